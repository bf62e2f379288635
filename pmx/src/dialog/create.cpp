// create.cpp - making dialog windows: a WC_FRAME window subclassed with the dialog procedure
// and holding the items, from a compiled template (WinLoadDlg) or from a description built at
// run time (message boxes); placement on the screen, WM_INITDLG and the first focus.
#include "dialog/dialog.h"
#include "dialog/items.h"

#include "res/resources.h"
#include "win/input.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pmx::dialog {

namespace {

// A null handle counts as the desktop, so a missing parent or owner takes the same path as an
// explicit desktop handle.
bool isDesktop(HWND hwnd) { return hwnd == NULLHANDLE || win::Runtime::get().isDesktop(hwnd); }

// The lower bound wins if hi is below lo.
LONG clampTo(LONG v, LONG lo, LONG hi) { return std::max(lo, std::min(v, hi)); }

// The dialog's position in its parent's coordinates.
POINTL placeDialog(HWND parent, HWND owner, const DialogSpec &desc)
{
    win::Runtime &rt = win::Runtime::get();
    // Inside another window the described position is already relative to the parent, so it is
    // neither aligned nor clamped.
    if (!isDesktop(parent)) return POINTL{desc.x, desc.y};
    POINTL pos{desc.x, desc.y};
    if (desc.placement == Placement::Centred) {
        RECTL ref{0, 0, rt.screenCx(), rt.screenCy()};
        SWP swp;
        // Centring uses the owner's top-level window, not the owner itself, which may be a control
        // deep inside it. If that window is hidden or minimized, the whole screen is the
        // reference.
        const HWND top = isDesktop(owner) ? NULLHANDLE : win::input::topLevelOf(owner);
        if (top && WinQueryWindowPos(top, &swp) && !(swp.fl & (SWP_HIDE | SWP_MINIMIZE)))
            ref = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
        // On a 1024 x 768 screen, a 400 x 200 dialog lands at (312, 284).
        pos = POINTL{ref.xLeft + (ref.xRight - ref.xLeft - desc.cx) / 2, ref.yBottom + (ref.yTop - ref.yBottom - desc.cy) / 2};
    } else if (desc.style & FS_MOUSEALIGN) {
        POINTL ptr{};
        WinQueryPointerPos(HWND_DESKTOP, &ptr);
        pos = POINTL{ptr.x + desc.x, ptr.y + desc.y};
    } else if (!(desc.style & FS_SCREENALIGN) && !isDesktop(owner)) {
        // With neither mouse nor screen alignment, the position is an offset from the owner's
        // origin. If that origin cannot be found, it is used as a screen position.
        POINTL origin{};
        if (win::screenOrigin(owner, origin)) pos = POINTL{origin.x + desc.x, origin.y + desc.y};
    }
    // A top-level dialog stays whole on the screen.
    pos.x = clampTo(pos.x, 0, std::max<LONG>(0, rt.screenCx() - desc.cx));
    // The inner max keeps the limit from going negative: a dialog larger than the screen is put at
    // 0, which keeps its lower left corner visible.
    pos.y = clampTo(pos.y, 0, std::max<LONG>(0, rt.screenCy() - desc.cy));
    return pos;
}

// The mask drops style bits above the type, such as SS_AUTOSIZE, which would otherwise defeat the
// comparison. At least one character must follow the '#'.
bool isIconStatic(const ItemSpec &item)
{
    return win::classNameOf(item.pszClass) == "#5" && (item.style & 0x3F) == SS_ICON && item.text.size() > 1 &&
           item.text[0] == '#';
}

std::vector<BYTE> templatePresParams(const res::PresParamTemplate *params, ULONG count)
{
    std::vector<std::pair<ULONG, std::vector<BYTE>>> list;
    for (ULONG i = 0; i < count; ++i)
        list.emplace_back(params[i].id, std::vector<BYTE>(params[i].data, params[i].data + params[i].cb));
    return presParamsBlock(list);
}

// Sets a description's position and size in pels from a template rectangle in dialog units.
template <class Description> void placeInPels(Description &desc, LONG x, LONG y, LONG cx, LONG cy)
{
    // The edges are converted as one rectangle and the size is taken from their differences.
    // DialogSpec and ItemSpec share the field names, so one template serves both.
    const RECTL r = res::dialogRectToPixels(x, y, cx, cy);
    desc.x = r.xLeft;
    desc.y = r.yBottom;
    desc.cx = r.xRight - r.xLeft;
    desc.cy = r.yTop - r.yBottom;
}

DialogSpec specFromTemplate(const res::DialogTemplate &t, ULONG idDlg, HMODULE hmod)
{
    DialogSpec desc;
    desc.title = t.text ? t.text : "";
    desc.style = t.style;
    desc.frameFlags = t.frameFlags;
    // A template without a window id of its own takes the id it was looked up by.
    desc.id = t.windowId ? t.windowId : idDlg;
    placeInPels(desc, t.x, t.y, t.cx, t.cy);
    desc.presParams = templatePresParams(t.presParams, t.cPresParams);
    desc.hmod = hmod;
    for (ULONG i = 0; i < t.cControls; ++i) {
        const res::ControlTemplate &c = t.controls[i];
        ItemSpec item;
        item.pszClass = c.pszClass();
        item.text = c.text ? c.text : "";
        item.style = c.style;
        item.id = c.id;
        placeInPels(item, c.x, c.y, c.cx, c.cy);
        // Unlike the texts, the control data is carried as a pointer, so the template must stay
        // valid until createDialog has made the items.
        item.ctlData = c.ctlData;
        item.presParams = templatePresParams(c.presParams, c.cPresParams);
        desc.items.push_back(std::move(item));
    }
    return desc;
}

} // namespace

// Layout: a 4-byte total that does not count itself, then for each parameter its id, its data
// length and the data, without padding. One parameter with 5 bytes of data gives a total of 13 in
// a block of 17 bytes. No parameters give an empty vector, which createDialog passes on as a null
// pointer.
std::vector<BYTE> presParamsBlock(const std::vector<std::pair<ULONG, std::vector<BYTE>>> &params)
{
    if (params.empty()) return {};
    std::vector<BYTE> block(4, 0);
    for (const auto &[id, data] : params) {
        const ULONG cb = static_cast<ULONG>(data.size());
        const size_t at = block.size();
        // Grow first, then take addresses: resize may move the buffer.
        block.resize(at + 8 + cb);
        std::memcpy(&block[at], &id, 4);
        std::memcpy(&block[at + 4], &cb, 4);
        // With no data, at + 8 is the end of the block and must not be indexed.
        if (cb) std::memcpy(&block[at + 8], data.data(), cb);
    }
    const ULONG total = static_cast<ULONG>(block.size() - 4);
    std::memcpy(block.data(), &total, 4);
    return block;
}

HWND createDialog(HWND hwndParent, HWND hwndOwner, PFNWP dlgProc, const DialogSpec &desc, PVOID createParams)
{
    win::Runtime &rt = win::Runtime::get();
    const HWND parent = isDesktop(hwndParent) ? HWND_DESKTOP : hwndParent;
    const HWND owner = isDesktop(hwndOwner) ? NULLHANDLE : hwndOwner;
    const POINTL pos = placeDialog(parent, owner, desc);

    FRAMECDATA fcd{};
    fcd.cb = sizeof fcd;
    fcd.flCreateFlags = desc.frameFlags;
    fcd.hmodResources = static_cast<USHORT>(desc.hmod);
    fcd.idResources = static_cast<USHORT>(desc.id);
    // The frame is created hidden even if the style asks for WS_VISIBLE, so that it appears only
    // once its items exist and WM_INITDLG has run.
    const HWND hwnd = WinCreateWindow(parent, WC_FRAME, const_cast<PSZ>(desc.title.c_str()), desc.style & ~WS_VISIBLE,
                                      pos.x, pos.y, desc.cx, desc.cy, owner, HWND_TOP, desc.id, &fcd,
                                      desc.presParams.empty() ? nullptr : const_cast<BYTE *>(desc.presParams.data()));
    if (!hwnd) return NULLHANDLE;
    // Lays out the frame controls for the frame's size, as after any change of them.
    WinSendMsg(hwnd, WM_UPDATEFRAME, MPFROMLONG(desc.frameFlags), nullptr);

    DialogState state;
    // The frame's own procedure must be read before subclassing, since afterwards the query would
    // return the dialog procedure. The state is stored first too, so it is there for the first
    // message that procedure gets.
    state.frameProc = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWP_PFNWP));
    setState(hwnd, state);
    WinSubclassWindow(hwnd, dlgProc ? dlgProc : WinDefDlgProc);

    for (const ItemSpec &item : desc.items) {
        // The dialog is both parent and owner of its items. An item that cannot be created is
        // skipped and the dialog goes on without it.
        const HWND control =
            WinCreateWindow(hwnd, item.pszClass, const_cast<PSZ>(item.text.c_str()), item.style, item.x, item.y,
                            item.cx, item.cy, hwnd, HWND_TOP, item.id, const_cast<void *>(item.ctlData),
                            item.presParams.empty() ? nullptr : const_cast<BYTE *>(item.presParams.data()));
        // An icon named by a "#id" text comes from the dialog's own module.
        if (control && desc.hmod && isIconStatic(item)) {
            // While being created, the static looked the id up in the executable; this replaces
            // that handle with the module's icon. If the module has no such icon, the earlier
            // result stays.
            const ULONG iconId = std::strtoul(item.text.c_str() + 1, nullptr, 10);
            if (HPOINTER icon = WinLoadPointer(HWND_DESKTOP, desc.hmod, iconId))
                WinSendMsg(control, SM_SETHANDLE, MPFROMLONG(icon), nullptr);
        }
    }
    // The dialog procedure is already active while the items are made, so the window may have been
    // destroyed by now.
    if (!rt.find(hwnd)) return NULLHANDLE;

    const HWND firstTab = WinEnumDlgItem(hwnd, NULLHANDLE, EDI_FIRSTTABITEM);
    // Remembered so that a focus change made during WM_INITDLG can be told from a focus that was
    // already there.
    const HWND focusBefore = WinQueryFocus(HWND_DESKTOP);
    const bool focusSet = WinSendMsg(hwnd, WM_INITDLG, MPFROMHWND(firstTab), MPFROMP(createParams)) != nullptr;
    // Read again because the procedure may have changed the stored state, for example by
    // dismissing the dialog; the local copy above is out of date.
    auto after = stateOf(hwnd);
    if (!after || !rt.find(hwnd)) return rt.find(hwnd) ? hwnd : NULLHANDLE;
    const HWND focusNow = WinQueryFocus(HWND_DESKTOP);
    // A nonzero answer to WM_INITDLG claims that the procedure set the focus. It is believed only
    // if the focus really moved, and to a window inside the dialog; otherwise the first tab item
    // gets it, or the dialog itself when there is none.
    if (focusSet && focusNow != focusBefore && WinIsChild(focusNow, hwnd))
        after->initialFocus = focusNow;
    else
        after->initialFocus = firstTab ? firstTab : hwnd;
    setState(hwnd, *after);
    // A dialog dismissed during WM_INITDLG stays hidden, but its handle is still returned. Only a
    // dialog on the desktop takes the focus here; for one inside another window the choice is just
    // stored.
    if ((desc.style & WS_VISIBLE) && !after->dismissed) {
        WinShowWindow(hwnd, TRUE);
        if (isDesktop(parent)) WinSetFocus(HWND_DESKTOP, after->initialFocus);
    }
    return hwnd;
}

} // namespace pmx::dialog

using namespace pmx::dialog;

extern "C" {

HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams)
{
    const pmx::res::DialogTemplate *t = pmx::res::findDialog(hmod, idDlg);
    if (!t) return NULLHANDLE;
    // The temporary description lives until createDialog returns, which covers every use of its
    // strings and items.
    return createDialog(hwndParent, hwndOwner, pfnDlgProc, specFromTemplate(*t, idDlg, hmod), pCreateParams);
}

} // extern "C"
