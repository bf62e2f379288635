// track.cpp - WinTrackRect: moving or sizing a rectangle with the mouse and keyboard.
//
// Tracking runs its own message loop on the calling thread: pointer and key
// messages drive the rectangle, every other message is dispatched as usual so
// that the program keeps working. The pointer and keyboard are grabbed for the
// duration. A button release or Enter accepts, Esc cancels. The pointer
// position of each mouse message is the one recorded with it, so tracking is
// exact even when the messages were queued before the grab began.
#include "frame/outline.h"
#include "frame/track_math.h"

#include "win/dispatch.h"
#include "win/input.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <atomic>
#include <deque>

namespace {

std::atomic<bool> tracking{false};

bool isMouseMessage(ULONG msg)
{
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_EXTMOUSEFIRST && msg <= WM_EXTMOUSELAST);
}

bool isButtonUp(ULONG msg) { return msg == WM_BUTTON1UP || msg == WM_BUTTON2UP || msg == WM_BUTTON3UP; }

// Puts the pointer on a PM screen point.
void warpTo(const POINTL &p)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    rt.display().warpPointer(p.x, rt.screenCy() - 1 - p.y);
}

RECTL offset(const RECTL &r, const POINTL &by)
{
    return RECTL{r.xLeft + by.x, r.yBottom + by.y, r.xRight + by.x, r.yTop + by.y};
}

enum class KeyResult { None, Accept, Cancel, Moved };

// An arrow key moves the virtual pointer by the keyboard step; with no side yet chosen it picks one.
KeyResult onKey(const QMSG &m, const TRACKINFO &ti, ULONG &sides, POINTL &pointer)
{
    const USHORT fs = SHORT1FROMMP(m.mp1);
    if (fs & KC_KEYUP || !(fs & KC_VIRTUALKEY)) return KeyResult::None;
    const USHORT vk = SHORT2FROMMP(m.mp2);
    const LONG kx = ti.cxKeyboard > 0 ? ti.cxKeyboard : 1, ky = ti.cyKeyboard > 0 ? ti.cyKeyboard : 1;
    switch (vk) {
    case VK_ESC: return KeyResult::Cancel;
    case VK_NEWLINE:
    case VK_ENTER: return KeyResult::Accept;
    case VK_LEFT:
        if (!sides) sides = TF_LEFT;
        pointer.x -= kx;
        return KeyResult::Moved;
    case VK_RIGHT:
        if (!sides) sides = TF_RIGHT;
        pointer.x += kx;
        return KeyResult::Moved;
    case VK_UP:
        if (!sides) sides = TF_TOP;
        pointer.y += ky;
        return KeyResult::Moved;
    case VK_DOWN:
        if (!sides) sides = TF_BOTTOM;
        pointer.y -= ky;
        return KeyResult::Moved;
    default: return KeyResult::None;
    }
}

} // namespace

extern "C" BOOL APIENTRY WinTrackRect(HWND hwnd, HPS, PTRACKINFO pti)
{
    using namespace pmx::win;
    if (!pti) return FALSE;
    if (pti->fs & TF_VALIDATETRACKRECT) {
        pti->rclTrack = pmx::frame::validatedRect(*pti, pti->rclTrack);
        return TRUE;
    }
    Runtime &rt = Runtime::get();
    if (!rt.connected() || !rt.currentQueue() || input::capture()) return FALSE;
    POINTL origin{0, 0};
    if (hwnd && !rt.isDesktop(hwnd) && !screenOrigin(hwnd, origin)) return FALSE;
    // A press that no pointer made (posted by some program) while no button is held: no
    // release would ever end the tracking, so there is nothing to track.
    const ULONG started = lastRetrievedMsg();
    const bool byMouse = isMouseMessage(started) && started != WM_MOUSEMOVE;
    if (byMouse && !lastRetrievedFromPointer() && !rt.display().pointerButtonDown()) return FALSE;
    if (tracking.exchange(true)) return FALSE; // one tracking operation at a time
    struct Done {
        ~Done() { tracking = false; }
    } done;

    const HAB hab = WinQueryAnchorBlock(hwnd);
    const TRACKINFO ti = *pti;
    ULONG sides = ti.fs & TF_MOVE;
    const RECTL start = ti.rclTrack;
    RECTL current = start;
    // Our own pointer warps come back as WM_MOUSEMOVE, maybe after keys typed meanwhile: such
    // an echo is counted already and must not undo the steps of those keys.
    std::deque<POINTL> warps;
    auto warp = [&](const POINTL &p) {
        warps.push_back(p);
        warpTo(p);
    };
    auto isEcho = [&](const POINTL &p) {
        auto it = std::find_if(warps.begin(), warps.end(), [&](const POINTL &w) { return w.x == p.x && w.y == p.y; });
        if (it == warps.end()) {
            warps.clear();
            return false;
        }
        warps.erase(warps.begin(), it + 1);
        return true;
    };
    POINTL anchor{};
    if ((ti.fs & TF_SETPOINTERPOS) && sides) {
        anchor = pmx::frame::pointerAnchor(offset(start, origin), sides);
        warp(anchor);
    } else {
        WinQueryMsgPos(hab, &anchor);
    }
    POINTL pointer = anchor;

    pmx::frame::TrackOutline outline(ti.cxBorder, ti.cyBorder);
    outline.show(offset(current, origin));
    if (HWND grab = outline.grabWindow()) {
        // A drag started by a press whose button is up already ends with the release waiting
        // in the queue: no grab then, so that no later click is taken by a finished drag.
        if (!byMouse || rt.display().pointerButtonDown()) input::setCapture(grab);
        rt.display().grabKeyboard(grab);
        // Named only once the grabs are in place, so an observer knows tracking has begun.
        rt.display().setTitle(grab, "pmx tracking");
        rt.display().flush();
    }

    auto follow = [&] {
        if (!sides) return;
        current = pmx::frame::trackedRect(ti, start, sides, pointer.x - anchor.x, pointer.y - anchor.y);
        outline.show(offset(current, origin));
    };

    bool accepted = false;
    for (;;) {
        QMSG m;
        if (!WinGetMsg(hab, &m, NULLHANDLE, 0, 0)) {
            WinPostQueueMsg(HMQ_CURRENT, WM_QUIT, nullptr, nullptr); // for the program's own loop
            break;
        }
        if (isMouseMessage(m.msg)) {
            if (m.msg == WM_MOUSEMOVE && isEcho(m.ptl)) continue;
            if (m.msg == WM_MOUSEMOVE || isButtonUp(m.msg)) {
                pointer = m.ptl;
                follow();
            }
            if (isButtonUp(m.msg)) {
                accepted = true;
                break;
            }
            continue;
        }
        if (m.msg == WM_CHAR) {
            KeyResult k = onKey(m, ti, sides, pointer);
            if (k == KeyResult::Cancel) break;
            if (k == KeyResult::Accept) {
                accepted = true;
                break;
            }
            if (k == KeyResult::Moved) {
                warp(pointer);
                follow();
            }
            continue;
        }
        WinDispatchMsg(hab, &m);
    }

    rt.display().ungrabKeyboard();
    if (input::capture() == outline.grabWindow()) input::setCapture(0);
    if (accepted) pti->rclTrack = current;
    return accepted ? TRUE : FALSE;
}
