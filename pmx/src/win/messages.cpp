// messages.cpp - anchor blocks, message queues, posting, sending and dispatching.
//
// WinPostMsg to a window of this process goes straight onto its owner's queue;
// to any other window it becomes an X ClientMessage (msg, mp1, mp2 as three
// 32-bit words) that the owning process's pump turns back into a posted message.
#include <os2.h>

#include "win/dispatch.h"
#include "win/hooks.h"
#include "win/input.h"
#include "win/internal.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <chrono>

using pmx::win::Runtime;

namespace pmx::win {

namespace {

ULONG msClock()
{
    using namespace std::chrono;
    return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QMSG makeQmsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    q.time = msClock();
    q.ptl = input::lastPointer();
    return q;
}

// The pointer position and time of the message this thread retrieved last (WinQueryMsgPos).
thread_local POINTL retrievedPos{};
thread_local bool haveRetrievedPos = false;
thread_local ULONG retrievedMsg = 0;
thread_local bool retrievedFromPointer = false;

void noteRetrieved(const QMSG &q, bool fromPointer)
{
    if (q.msg == WM_PAINT || q.msg == WM_TIMER) return; // generated, not posted: no position of their own
    retrievedPos = q.ptl;
    haveRetrievedPos = true;
    retrievedMsg = q.msg;
    retrievedFromPointer = fromPointer;
}

HAB habOfCurrentThread()
{
    MessageQueue *q = Runtime::get().currentQueue();
    return q ? q->hab() : 1;
}

MRESULT callProc(const std::shared_ptr<Window> &w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    PFNWP proc = w->proc;
    if (!proc) return nullptr;
    return proc(w->hwnd, msg, mp1, mp2);
}

// How many owners deep a message that no window handles is passed up; owners may form a ring.
constexpr int kMaxOwnerDepth = 32;
thread_local int ownerDepth = 0;

// Passes a message that w does not handle up to its owner, as PM does. A frame hands
// WM_COMMAND and WM_HELP down to its client, so the client does not hand them back up.
MRESULT passToOwner(const std::shared_ptr<Window> &w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!w || !w->owner || !Runtime::get().find(w->owner) || ownerDepth >= kMaxOwnerDepth) return nullptr;
    if ((msg == WM_COMMAND || msg == WM_HELP) && WinWindowFromID(w->owner, FID_CLIENT) == w->hwnd) return nullptr;
    ++ownerDepth;
    MRESULT r = WinSendMsg(w->owner, msg, mp1, mp2);
    --ownerDepth;
    return r;
}

} // namespace

ULONG lastRetrievedMsg() { return retrievedMsg; }

bool lastRetrievedFromPointer() { return retrievedFromPointer; }

MRESULT deliverSent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return nullptr;
    if (w->queue && w->thread != std::this_thread::get_id())
        return w->queue->sendAndWait(hwnd, msg, mp1, mp2, Runtime::get().currentQueue());
    SMHSTRUCT smh{mp2, mp1, msg, hwnd, PM_MODEL_2X};
    hooks::sendMsg(habOfCurrentThread(), &smh, FALSE);
    return callProc(w, smh.msg, smh.mp1, smh.mp2);
}

MRESULT deliverPosted(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return nullptr;
    return callProc(w, msg, mp1, mp2);
}

// Posts to a window of this process or, through X, of any other.
bool postMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Runtime &rt = Runtime::get();
    if (auto w = rt.find(hwnd)) {
        if (!w->queue) return false;
        w->queue->post(makeQmsg(hwnd, msg, mp1, mp2));
        return true;
    }
    if (!rt.connected() || hwnd == 0) return false;
    const uint32_t words[5] = {msg, static_cast<uint32_t>(LONGFROMMP(mp1)), static_cast<uint32_t>(LONGFROMMP(mp2)),
                               0, 0};
    return rt.display().postMessage(hwnd, rt.display().atoms().PMX_POST, words);
}

} // namespace pmx::win

using namespace pmx::win;

extern "C" {

HAB APIENTRY WinInitialize(ULONG)
{
    Runtime::get().ensureDisplay();
    return 1;
}

BOOL APIENTRY WinTerminate(HAB)
{
    // Everything this process asked of the X server (posts to other processes above all) is
    // carried out before it goes: a server that finds a client gone drops its unread requests.
    Runtime &rt = Runtime::get();
    if (rt.connected()) rt.display().sync();
    return TRUE;
}

HAB APIENTRY WinQueryAnchorBlock(HWND) { return 1; }

HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG)
{
    Runtime &rt = Runtime::get();
    if (!rt.ensureDisplay()) return NULLHANDLE;
    return rt.createQueue(hab ? hab : 1)->handle();
}

BOOL APIENTRY WinDestroyMsgQueue(HMQ)
{
    Runtime &rt = Runtime::get();
    MessageQueue *q = rt.currentQueue();
    if (!q) return FALSE;
    rt.destroyQueue(q);
    rt.display().sync();
    return TRUE;
}

BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return postMessage(hwnd, msg, mp1, mp2) ? TRUE : FALSE;
}

BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    MessageQueue *q = Runtime::get().currentQueue();
    if (!q || (hmq != HMQ_CURRENT && hmq != q->handle())) return FALSE;
    q->post(makeQmsg(0, msg, mp1, mp2));
    return TRUE;
}

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) {
        // A window of another process: PM would block until it answered. Over X there is no
        // synchronous call, so the message is posted and the result is 0.
        postMessage(hwnd, msg, mp1, mp2);
        return nullptr;
    }
    if (w->thread == std::this_thread::get_id() || !w->queue) return deliverSent(hwnd, msg, mp1, mp2);
    return w->queue->sendAndWait(hwnd, msg, mp1, mp2, rt.currentQueue());
}

BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast)
{
    MessageQueue *q = Runtime::get().currentQueue();
    if (!q || !pqmsg) return FALSE;
    bool fromPointer = false;
    for (;;) {
        q->next(pqmsg, hwndFilter, msgFirst, msgLast, true, true);
        if (handleInternal(*pqmsg)) continue;
        retargetKeyboardInput(*pqmsg, q);
        fromPointer = pqmsg->reserved == PMX_POINTER_INPUT;
        retargetPointerInput(*pqmsg, q);
        if (pqmsg->msg == WM_PAINT) {
            if (paintable(pqmsg->hwnd)) break;
            q->painted(pqmsg->hwnd); // until it is shown
            continue;
        }
        if (!hooks::input(hab, pqmsg, PM_REMOVE)) break;
    }
    noteRetrieved(*pqmsg, fromPointer);
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl)
{
    MessageQueue *q = Runtime::get().currentQueue();
    if (!q || !pqmsg) return FALSE;
    for (;;) {
        if (!q->next(pqmsg, hwndFilter, msgFirst, msgLast, (fl & PM_REMOVE) != 0, false)) return FALSE;
        if (pqmsg->msg == WM_PAINT && !paintable(pqmsg->hwnd)) {
            q->painted(pqmsg->hwnd); // until it is shown
            continue;
        }
        if (pqmsg->msg >= PMXM_FIRST && pqmsg->msg <= PMXM_LAST) {
            QMSG internal = *pqmsg;
            if (!(fl & PM_REMOVE)) q->next(&internal, hwndFilter, msgFirst, msgLast, true, false);
            handleInternal(internal);
            continue;
        }
        retargetKeyboardInput(*pqmsg, q);
        const bool fromPointer = pqmsg->reserved == PMX_POINTER_INPUT;
        retargetPointerInput(*pqmsg, q);
        if (pqmsg->msg == WM_PAINT || !hooks::input(hab, pqmsg, fl & PM_REMOVE)) {
            if (fl & PM_REMOVE) noteRetrieved(*pqmsg, fromPointer);
            return TRUE;
        }
        if (!(fl & PM_REMOVE)) {
            // A swallowed message that was only peeked at is taken out all the same.
            QMSG drop;
            q->next(&drop, hwndFilter, msgFirst, msgLast, true, false);
        }
    }
}

MRESULT APIENTRY WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (!pqmsg || !pqmsg->hwnd) return nullptr;
    return deliverPosted(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

BOOL APIENTRY WinQueryMsgPos(HAB, PPOINTL pptl)
{
    if (!pptl) return FALSE;
    *pptl = haveRetrievedPos ? retrievedPos : input::lastPointer();
    return TRUE;
}

ULONG APIENTRY WinQueryMsgTime(HAB) { return input::lastTime(); }

ULONG APIENTRY WinStartTimer(HAB, HWND hwnd, ULONG idTimer, ULONG dtTimeout)
{
    MessageQueue *q = hwnd ? Runtime::get().queueOf(hwnd) : Runtime::get().currentQueue();
    if (!q) return 0;
    return q->startTimer(hwnd, idTimer, dtTimeout);
}

BOOL APIENTRY WinStopTimer(HAB, HWND hwnd, ULONG idTimer)
{
    MessageQueue *q = hwnd ? Runtime::get().queueOf(hwnd) : Runtime::get().currentQueue();
    return q && q->stopTimer(hwnd, idTimer) ? TRUE : FALSE;
}

MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    switch (msg) {
    case WM_CLOSE:
        if (w && w->queue) w->queue->post(makeQmsg(0, WM_QUIT, nullptr, nullptr));
        return nullptr;
    case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        input::defaultButtonDown(hwnd);
        return MRFROMLONG(TRUE);
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
    case WM_BUTTON1CLICK:
    case WM_BUTTON2CLICK:
    case WM_BUTTON3CLICK:
    case WM_BUTTON1MOTIONSTART:
    case WM_BUTTON2MOTIONSTART:
    case WM_BUTTON3MOTIONSTART:
    case WM_BUTTON1MOTIONEND:
    case WM_BUTTON2MOTIONEND:
    case WM_BUTTON3MOTIONEND:
    case WM_CHORD:
    case WM_BEGINDRAG:
    case WM_ENDDRAG:
    case WM_CONTEXTMENU:
        return nullptr;
    case WM_CHAR:
    case WM_HELP:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
        return passToOwner(w, msg, mp1, mp2);
    case WM_MOUSEMOVE:
        return MRFROMLONG(TRUE);
    case WM_CONTROLPOINTER:
        return mp2;
    case WM_HITTEST:
        if (w && (w->style & WS_DISABLED)) return MRFROMLONG(HT_ERROR);
        return MRFROMLONG(HT_NORMAL);
    case WM_WINDOWPOSCHANGED: {
        auto *swp = static_cast<PSWP>(PVOIDFROMMP(mp1));
        if (!swp) return nullptr;
        if (swp[0].fl & SWP_SIZE && (swp[0].cx != swp[1].cx || swp[0].cy != swp[1].cy))
            WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(swp[1].cx, swp[1].cy), MPFROM2SHORT(swp[0].cx, swp[0].cy));
        if (swp[0].fl & (SWP_MOVE | SWP_SIZE) && w && (w->classStyle & CS_MOVENOTIFY))
            WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
        if (swp[0].fl & SWP_SHOW) WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(TRUE), nullptr);
        if (swp[0].fl & SWP_HIDE) WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(FALSE), nullptr);
        return nullptr;
    }
    case WM_SETWINDOWPARAMS: {
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (!w || !wp) return MRFROMLONG(FALSE);
        if (wp->fsStatus & WPM_TEXT) setWindowTextRecord(*w, wp->pszText ? wp->pszText : "");
        return MRFROMLONG(TRUE);
    }
    case WM_QUERYWINDOWPARAMS: {
        auto *wp = static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1));
        if (!w || !wp) return MRFROMLONG(FALSE);
        if (wp->fsStatus & WPM_CCHTEXT) wp->cchText = static_cast<ULONG>(w->text.size());
        if (wp->fsStatus & WPM_TEXT && wp->pszText && wp->cchText) {
            size_t n = std::min<size_t>(w->text.size(), wp->cchText - 1);
            w->text.copy(wp->pszText, n);
            wp->pszText[n] = '\0';
        }
        return MRFROMLONG(TRUE);
    }
    case WM_MENUSELECT:
        // A chosen menu item goes ahead (posts its command) unless the owner says otherwise.
        return MRFROMLONG(TRUE);
    case WM_QUERYTRACKINFO:
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(FALSE);
    default:
        return nullptr;
    }
}

} // extern "C"
