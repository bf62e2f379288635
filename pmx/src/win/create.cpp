// create.cpp - classes, window creation and destruction, window words, parents and owners.
#include <os2.h>

#include "win/dispatch.h"
#include "win/hooks.h"
#include "win/input.h"
#include "win/ops.h"
#include "win/runtime.h"
#include "x11/wm_hints.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace pmx::win;

namespace pmx::win {

// A class may be given as a number packed into the pointer: the low 32 bits start with 0xFFFF and
// nothing is set above them. 0xFFFF0003 thus becomes "#3". Other non-null values are read as a C
// string, and null gives an empty name.
std::string classNameOf(PCSZ pszClass)
{
    if (!pszClass) return {};
    auto value = reinterpret_cast<uintptr_t>(pszClass);
    if ((value & 0xFFFF0000u) == 0xFFFF0000u && value <= 0xFFFFFFFFu) return "#" + std::to_string(value & 0xFFFF);
    return pszClass;
}

bool isOwn(HWND hwnd) { return Runtime::get().find(hwnd) != nullptr; }

// The property is a snapshot of the record, in the fixed order flags, process, thread, style, id,
// owner. Code that changes the style, id, owner or minimized state has to call this again, or
// readers of the property keep seeing the old values.
void publishInfo(const Window &w)
{
    Runtime &rt = Runtime::get();
    uint32_t flags = pmx::x11::PMINFO_PM;
    if (w.internal) flags |= pmx::x11::PMINFO_INTERNAL;
    if (w.minimized) flags |= pmx::x11::PMINFO_MINIMIZED;
    if (w.style & WS_VISIBLE) flags |= pmx::x11::PMINFO_VISIBLE;
    rt.display().setCardinals(w.hwnd, rt.display().atoms().PMX_INFO,
                              {flags, static_cast<uint32_t>(getpid()), static_cast<uint32_t>(gettid()), w.style,
                               w.id, w.owner});
}

// The value is "visibility jump title". The title comes last because it may itself contain spaces.
// Without an entry the property is deleted, so that no earlier one lingers.
void publishSwitchEntry(const Window &w)
{
    Runtime &rt = Runtime::get();
    if (!w.hasSwitchEntry) {
        rt.display().deleteProperty(w.hwnd, rt.display().atoms().PMX_SWITCH);
        return;
    }
    rt.display().setString(w.hwnd, rt.display().atoms().PMX_SWITCH,
                           std::to_string(w.switchVisibility) + " " + std::to_string(w.switchJump) + " " +
                               w.switchTitle);
}

// Applies only to top-level windows that are not internal; others are left alone, so callers need
// not check first.
void keepAsPagersOwn(const Window &w)
{
    Runtime &rt = Runtime::get();
    if (!rt.isDesktop(w.parent) || w.internal) return;
    pmx::x11::keepAsPagersOwn(rt.display(), w.hwnd, (w.style & WS_VISIBLE) != 0);
}

void keepAllAsPagersOwn()
{
    Runtime &rt = Runtime::get();
    // The display's list may hold windows without a record here; find() returns null for those and
    // they are passed over.
    for (HWND h : rt.display().keptTopLevels().idsTopFirst())
        if (auto w = rt.find(h)) keepAsPagersOwn(*w);
    rt.display().flush();
}

// PM gives the lower-left corner measured from the parent's bottom, X the upper-left measured from
// its top. In a parent 768 high, a window 200 high at y 100 has its X top at 468. Windows that are
// not children of the desktop get no hints.
void publishPlacement(const Window &w)
{
    Runtime &rt = Runtime::get();
    if (!rt.isDesktop(w.parent)) return;
    pmx::x11::setPlacementHints(rt.display(), w.hwnd, w.x, flipY(parentHeight(w.parent), w.y, w.cy), w.cx, w.cy);
}

// Changes the record and the X title directly, without sending WM_SETWINDOWPARAMS as
// WinSetWindowText does, then has the window repainted so that it shows the new text.
void setWindowTextRecord(Window &w, const std::string &text)
{
    w.text = text;
    Runtime &rt = Runtime::get();
    rt.display().setTitle(w.hwnd, text);
    rt.display().flush();
    invalidate(w.hwnd, nullptr, false);
}

} // namespace pmx::win

namespace {

// The name the top-level cache holds for hwnd, once its properties were read.
bool cachedName(HWND hwnd, std::string &text)
{
    bool cached = false;
    // The name is copied inside the callback while the entry is at hand. If there is no entry or
    // its properties were not read, text stays untouched and the caller can ask the X server.
    Runtime::get().display().topLevels().read(hwnd, [&](const pmx::x11::TopLevelInfo &t) {
        if ((cached = t.propsRead)) text = t.name;
    });
    return cached;
}

// Fills in a record only: it has no window handle yet and the runtime does not know it until
// WinCreateWindow adds it. The window belongs to the calling thread and its current queue.
std::shared_ptr<Window> createRecord(HWND parent, const WindowClass &cls, const char *text, ULONG style, LONG x,
                                     LONG y, LONG cx, LONG cy, HWND owner, USHORT id)
{
    Runtime &rt = Runtime::get();
    auto w = std::make_shared<Window>();
    w->parent = parent;
    w->owner = owner;
    w->className = cls.name;
    w->proc = cls.proc;
    w->classStyle = cls.style;
    // Class style bits that match window style bits belong to every window of the class.
    w->style = style | (cls.style & (CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT));
    w->id = id;
    w->text = text ? text : "";
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    w->words.assign(cls.cbWindowData, 0);
    w->queue = rt.currentQueueShared();
    w->thread = std::this_thread::get_id();
    w->surface = std::make_shared<pmx::Surface>();
    // A negative size counts as empty for the surface, while the record keeps the numbers as they
    // were given.
    w->surface->resize(std::max<LONG>(cx, 0), std::max<LONG>(cy, 0), 0xFFFFFF);
    w->isObjectWindow = parent == rt.objectHolder();
    return w;
}

// The children list runs from bottom to top, so the last element is the topmost. With {A, B, C}
// and insertBehind C the result is {A, B, child, C}. An insertBehind that is not in the list puts
// the child on top. A parent without a record has no list, and nothing happens.
void linkChild(HWND parent, HWND child, HWND insertBehind)
{
    auto p = Runtime::get().find(parent);
    if (!p) return;
    std::lock_guard guard(Runtime::get().lock());
    auto &kids = p->children;
    // Removing the child first keeps it from being listed twice when it is linked again.
    std::erase(kids, child);
    if (insertBehind == HWND_BOTTOM) {
        kids.insert(kids.begin(), child);
        return;
    }
    auto it = std::find(kids.begin(), kids.end(), insertBehind);
    if (insertBehind != HWND_TOP && it != kids.end())
        kids.insert(it, child); // just below insertBehind
    else
        kids.push_back(child);
}

void unlinkChild(HWND parent, HWND child)
{
    auto p = Runtime::get().find(parent);
    if (!p) return;
    std::lock_guard guard(Runtime::get().lock());
    std::erase(p->children, child);
}

// After the total byte count come entries of a 4-byte id, a 4-byte length and the data; a total of
// 20 holds one entry with 12 data bytes. An entry that runs past the end stops the loop, and a
// repeated id replaces the earlier value.
void applyPresParams(Window &w, const void *pp)
{
    if (!pp) return;
    auto *block = static_cast<const PRESPARAMS *>(pp);
    const BYTE *p = reinterpret_cast<const BYTE *>(block->aparam);
    const BYTE *end = p + block->cb;
    while (p + 8 <= end) {
        ULONG id, cb;
        // Copied bytewise because data of odd length leaves the next entry unaligned.
        std::memcpy(&id, p, 4);
        std::memcpy(&cb, p + 4, 4);
        if (p + 8 + cb > end) break;
        w.presParams[id].assign(p + 8, p + 8 + cb);
        p += 8 + cb;
    }
}

// The window hears WM_DESTROY before its children and owned windows go, so its procedure can still
// use them. The record and the X window are removed last. The destroying flag ends the recursion
// if a handler destroys the same window again or two windows own each other.
void destroyTree(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w || w->destroying) return;
    w->destroying = true;
    deliverSent(hwnd, WM_DESTROY, nullptr, nullptr);
    // Iterates over a copy, since each child takes itself out of w->children through
    // unlinkChild().
    std::vector<HWND> kids = w->children;
    for (HWND child : kids) destroyTree(child);
    // Windows owned by this one go with it, as PM destroys owned frame controls and dialogs.
    std::vector<HWND> owned;
    {
        // The lock covers only the collecting. It is released before the recursion, which runs
        // window procedures and takes the lock itself in unlinkChild(). Only windows of the same
        // queue are considered, and direct children are left out because the loop above handled
        // them.
        std::lock_guard guard(rt.lock());
        for (auto &candidate : rt.windowsOfQueue(w->queue.get()))
            if (candidate->owner == hwnd && candidate->parent != hwnd) owned.push_back(candidate->hwnd);
    }
    for (HWND o : owned) destroyTree(o);
    // Focus and captures are given up while the record still exists, so that none of them is left
    // naming a dead handle.
    if (input::focus() == hwnd) input::setFocus(0);
    if (input::capture() == hwnd) input::setCapture(0);
    if (input::keyCapture() == hwnd) input::setKeyCapture(0);
    unlinkChild(w->parent, hwnd);
    if (w->queue) w->queue->forget(hwnd);
    rt.remove(hwnd);
    rt.display().destroyWindow(hwnd);
}

// Application window words: a value of type T at a byte offset, if it lies inside them.
template <typename T> bool readWord(const Window &w, LONG index, T &out)
{
    // The whole value has to fit: with 8 bytes of words a 4-byte value may start at offset 4 (4 +
    // 4 = 8) but not at 5. On failure out keeps the caller's initial value, which is why the query
    // functions start from 0.
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w.words.size()) return false;
    std::memcpy(&out, &w.words[static_cast<size_t>(index)], sizeof(T));
    return true;
}

template <typename T> bool writeWord(Window &w, LONG index, const T &value)
{
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w.words.size()) return false;
    std::memcpy(&w.words[static_cast<size_t>(index)], &value, sizeof(T));
    return true;
}

} // namespace

extern "C" {

// The name goes through classNameOf() just as in WinCreateWindow, so both sides look up the same
// key. A class without a procedure gets WinDefWindowProc.
BOOL APIENTRY WinRegisterClass(HAB, PSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData)
{
    if (!pszClassName) return FALSE;
    WindowClass cls;
    cls.name = classNameOf(pszClassName);
    cls.proc = pfnWndProc ? pfnWndProc : WinDefWindowProc;
    cls.style = flStyle;
    cls.cbWindowData = cbWindowData;
    return Runtime::get().registerClass(cls) ? TRUE : FALSE;
}

// The order matters: the record and X window are made and registered first, so the WM_CREATE
// handler can already use its handle, and the window is mapped only once that handler has accepted
// it.
HWND APIENTRY WinCreateWindow(HWND hwndParent, PSZ pszClass, PSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                              LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                              PVOID pPresParams)
{
    Runtime &rt = Runtime::get();
    if (!rt.ensureDisplay()) return NULLHANDLE;
    auto cls = rt.findClass(classNameOf(pszClass));
    if (!cls) return NULLHANDLE;
    HWND parent = rt.resolve(hwndParent ? hwndParent : HWND_DESKTOP);
    const bool topLevel = parent == rt.desktop();
    // Apart from the desktop and the object holder, a parent must have a record in this process.
    if (!topLevel && !rt.find(parent) && parent != rt.objectHolder()) return NULLHANDLE;
    HWND owner = hwndOwner == HWND_DESKTOP ? NULLHANDLE : hwndOwner;
    auto w = createRecord(parent, *cls, pszName, flStyle, x, y, cx, cy, owner, static_cast<USHORT>(id));
    // Done before WM_CREATE, so the handler can already find its presentation parameters in the
    // record.
    applyPresParams(*w, pPresParams);

    const LONG pcy = parentHeight(parent);
    w->hwnd = rt.display().createWindow(parent, x, flipY(pcy, y, cy), cx, cy, topLevel && rt.pmxManagesDisplay());
    rt.display().setTitle(w->hwnd, w->text);
    rt.display().setString(w->hwnd, rt.display().atoms().PMX_CLASS, w->className);
    if (topLevel) {
        // For a window manager that is not pmx's own: the program's name as its class, no
        // decoration (PM draws the frame), and the place PM put it at.
        const std::string program = program_invocation_short_name;
        std::string cls = program;
        // The class is the program name with a capital first letter, "clock" giving "Clock", as is
        // usual for WM_CLASS.
        if (!cls.empty()) cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
        rt.display().setWmClass(w->hwnd, program, cls);
        pmx::x11::askNoDecoration(rt.display(), w->hwnd);
        if (hooks::installsSystemHooks()) keepAsPagersOwn(*w);
    }
    publishInfo(*w);
    rt.add(w);
    linkChild(parent, w->hwnd, hwndInsertBehind ? hwndInsertBehind : HWND_TOP);
    if (topLevel || parent == rt.objectHolder()) {
        // X stacks a new window on top of its siblings; keep PM's insert-behind order.
        if (hwndInsertBehind == HWND_BOTTOM) rt.display().configure(w->hwnd, {}, {}, {}, {}, pmx::x11::Stack::Bottom);
    } else if (hwndInsertBehind == HWND_BOTTOM) {
        rt.display().configure(w->hwnd, {}, {}, {}, {}, pmx::x11::Stack::Bottom);
    } else if (hwndInsertBehind && hwndInsertBehind != HWND_TOP && rt.find(hwndInsertBehind)) {
        // A sibling without a record is ignored and the window stays on top, where linkChild()
        // also puts it.
        rt.display().configure(w->hwnd, {}, {}, {}, {}, pmx::x11::Stack::Below, hwndInsertBehind);
    }
    // A restack is reported with the geometry of the moment: ours, even when it comes back late.
    if (hwndInsertBehind && hwndInsertBehind != HWND_TOP)
        w->expectConfigure(x, flipY(pcy, y, cy), cx, cy);

    // The handler sees the resolved parent and the owner with HWND_DESKTOP already turned into
    // none, but the style as the caller passed it, without the bits added from the class.
    CREATESTRUCT cs{};
    cs.pPresParams = pPresParams;
    cs.pCtlData = pCtlData;
    cs.id = id;
    cs.hwndInsertBehind = hwndInsertBehind;
    cs.hwndOwner = owner;
    cs.cy = cy;
    cs.cx = cx;
    cs.y = y;
    cs.x = x;
    cs.flStyle = flStyle;
    cs.pszText = pszName;
    cs.pszClass = pszClass;
    cs.hwndParent = parent;
    // A nonzero answer to WM_CREATE refuses the window. It is then destroyed the regular way, so
    // the procedure gets WM_DESTROY too.
    if (deliverSent(w->hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs))) {
        WinDestroyWindow(w->hwnd);
        return NULLHANDLE;
    }
    // The handler may have destroyed its own window and still returned 0.
    if (!rt.find(w->hwnd)) return NULLHANDLE;
    // Tests the record's style, not flStyle, because the handler may have changed it. The
    // placement hints go out before the mapping, since a window manager reads them when the window
    // is mapped.
    if (w->style & WS_VISIBLE) {
        publishPlacement(*w);
        rt.display().mapWindow(w->hwnd);
        publishInfo(*w);
    }
    invalidate(w->hwnd, nullptr, false);
    rt.display().flush();
    return w->hwnd;
}

BOOL APIENTRY WinDestroyWindow(HWND hwnd)
{
    Runtime &rt = Runtime::get();
    if (!rt.find(hwnd)) return FALSE;
    destroyTree(hwnd);
    rt.display().flush();
    return TRUE;
}

// Returns the replaced procedure so that the new one can pass messages on to it. A null pfnwp
// changes nothing.
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    auto w = Runtime::get().find(hwnd);
    if (!w || !pfnwp) return nullptr;
    PFNWP old = w->proc;
    w->proc = pfnwp;
    return old;
}

BOOL APIENTRY WinSetWindowText(HWND hwnd, PSZ pszText)
{
    Runtime &rt = Runtime::get();
    if (rt.find(hwnd)) {
        // For a window of this process the text travels as a message, so its procedure decides
        // what to do with it. For other windows only the X title is set.
        WNDPARAMS wp{};
        wp.fsStatus = WPM_TEXT;
        wp.pszText = pszText;
        wp.cchText = pszText ? static_cast<ULONG>(std::strlen(pszText)) : 0;
        return WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(&wp), nullptr) ? TRUE : FALSE;
    }
    if (!rt.connected() || !rt.display().exists(hwnd)) return FALSE;
    rt.display().setTitle(hwnd, pszText ? pszText : "");
    rt.display().flush();
    return TRUE;
}

LONG APIENTRY WinQueryWindowTextLength(HWND hwnd)
{
    // The length is found by fetching the text, so 1023 is the largest result.
    char buf[1024];
    return WinQueryWindowText(hwnd, sizeof buf, buf);
}

LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer)
{
    if (!pchBuffer || cchBufferMax <= 0) return 0;
    pchBuffer[0] = '\0';
    Runtime &rt = Runtime::get();
    std::string text;
    if (rt.find(hwnd)) {
        // The buffer starts zero-filled, so a procedure that writes nothing leaves an empty text.
        std::vector<char> buf(4096);
        WNDPARAMS wp{};
        wp.fsStatus = WPM_TEXT;
        wp.cchText = static_cast<ULONG>(buf.size());
        wp.pszText = buf.data();
        WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), nullptr);
        text = buf.data();
    } else if (cachedName(hwnd, text)) {
    } else if (rt.connected()) {
        // The cache had no answer, so the server is asked, first for the UTF-8 name and then for
        // the older WM_NAME.
        auto name = rt.display().getString(hwnd, rt.display().atoms().NET_WM_NAME);
        if (!name) name = rt.display().getString(hwnd, rt.display().atoms().WM_NAME);
        text = name.value_or(std::string());
    }
    size_t n = std::min<size_t>(text.size(), static_cast<size_t>(cchBufferMax - 1));
    text.copy(pchBuffer, n);
    pchBuffer[n] = '\0';
    return static_cast<LONG>(n);
}

LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch)
{
    if (!pch || cchMax <= 0) return 0;
    Runtime &rt = Runtime::get();
    std::string name;
    if (auto w = rt.find(hwnd)) {
        // The frame of an X program answers with the program's class.
        name = w->foreignClient ? w->foreignClass : w->className;
    } else if (rt.isDesktop(hwnd)) {
        name = "#32766";
    } else if (auto t = rt.display().topLevels().find(hwnd); t && t->propsRead) {
        name = (t->pmFlags & pmx::x11::PMINFO_PM) ? t->pmClass : t->resClass;
    } else if (rt.connected()) {
        name = rt.display().getString(hwnd, rt.display().atoms().PMX_CLASS).value_or(std::string());
        if (name.empty()) {
            auto cls = rt.display().getString(hwnd, rt.display().atoms().WM_CLASS).value_or(std::string());
            size_t nul = cls.find('\0');
            // WM_CLASS holds instance and class, each ended by a zero byte. For "xterm\0XTerm\0"
            // the first zero is at 5 and the second at 11, so 5 characters from position 6 give
            // "XTerm". If the second zero is absent, the rest of the string is taken.
            if (nul != std::string::npos) name = cls.substr(nul + 1, cls.find('\0', nul + 1) - nul - 1);
        }
    }
    size_t n = std::min<size_t>(name.size(), static_cast<size_t>(cchMax - 1));
    name.copy(pch, n);
    pch[n] = '\0';
    return static_cast<LONG>(n);
}

// Named indices come from the record; other values are byte offsets into the window words. 0 is
// also the answer for an unknown window or an offset outside the words.
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return 0;
    switch (index) {
    case QWL_STYLE: return w->style;
    case QWL_HWNDFOCUSSAVE: return w->focusSave;
    default: break;
    }
    ULONG v = 0;
    readWord(*w, index, v);
    return v;
}

BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return FALSE;
    if (index == QWL_STYLE) {
        // Only the record and the published info change; setting WS_VISIBLE this way neither maps
        // nor unmaps the window.
        w->style = ul;
        publishInfo(*w);
        return TRUE;
    }
    if (index == QWL_HWNDFOCUSSAVE) {
        w->focusSave = ul;
        return TRUE;
    }
    return writeWord(*w, index, ul) ? TRUE : FALSE;
}

USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) {
        // For a window without a record only the id can be answered, from the top-level cache.
        if (index == QWS_ID) {
            if (auto t = Runtime::get().display().topLevels().find(hwnd)) return static_cast<USHORT>(t->pmId);
        }
        return 0;
    }
    switch (index) {
    case QWS_ID: return w->id;
    // Negative positions come back as their 16-bit pattern: -10 reads as 65526. WinSetWindowUShort
    // casts through SHORT to restore the sign, while sizes stay unsigned.
    case QWS_XRESTORE: return static_cast<USHORT>(w->restoreX);
    case QWS_YRESTORE: return static_cast<USHORT>(w->restoreY);
    case QWS_CXRESTORE: return static_cast<USHORT>(w->restoreCx);
    case QWS_CYRESTORE: return static_cast<USHORT>(w->restoreCy);
    case QWS_XMINIMIZE: return static_cast<USHORT>(w->minX);
    case QWS_YMINIMIZE: return static_cast<USHORT>(w->minY);
    default: break;
    }
    USHORT v = 0;
    readWord(*w, index, v);
    return v;
}

BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return FALSE;
    switch (index) {
    case QWS_ID: w->id = us; publishInfo(*w); return TRUE;
    case QWS_XRESTORE: w->restoreX = static_cast<SHORT>(us); return TRUE;
    case QWS_YRESTORE: w->restoreY = static_cast<SHORT>(us); return TRUE;
    case QWS_CXRESTORE: w->restoreCx = us; return TRUE;
    case QWS_CYRESTORE: w->restoreCy = us; return TRUE;
    case QWS_XMINIMIZE: w->minX = static_cast<SHORT>(us); return TRUE;
    case QWS_YMINIMIZE: w->minY = static_cast<SHORT>(us); return TRUE;
    default: break;
    }
    return writeWord(*w, index, us) ? TRUE : FALSE;
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return nullptr;
    if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(w->proc);
    PVOID v = nullptr;
    // Needs sizeof(PVOID) bytes of window words from index on, or the result stays null.
    readWord(*w, index, v);
    return v;
}

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return FALSE;
    if (index == QWP_PFNWP) {
        w->proc = reinterpret_cast<PFNWP>(p);
        return TRUE;
    }
    return writeWord(*w, index, p) ? TRUE : FALSE;
}

BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner)
{
    auto w = Runtime::get().find(hwnd);
    if (!w) return FALSE;
    // The desktop as owner means no owner, the same rule as in WinCreateWindow.
    w->owner = hwndNewOwner == HWND_DESKTOP ? NULLHANDLE : hwndNewOwner;
    publishInfo(*w);
    return TRUE;
}

BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return FALSE;
    HWND parent = rt.resolve(hwndNewParent);
    if (parent == w->parent) return TRUE;
    // Has to run while w->parent still names the old parent, whose list is being changed.
    unlinkChild(w->parent, hwnd);
    w->parent = parent;
    w->isObjectWindow = parent == rt.objectHolder();
    linkChild(parent, hwnd, HWND_TOP);
    // The position stays the same relative to the new parent.
    rt.display().reparent(hwnd, parent, w->x, flipY(parentHeight(parent), w->y, w->cy));
    if (w->style & WS_VISIBLE && !w->isObjectWindow) rt.display().mapWindow(hwnd);
    if (fRedraw) invalidate(hwnd, nullptr, true);
    rt.display().flush();
    return TRUE;
}

} // extern "C"
