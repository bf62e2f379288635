// modal.cpp - modal dialogs: WinProcessDlg's own message loop (the owner disabled, every
// message of the thread still dispatched), WinDismissDlg and WinDlgBox.
#include "dialog/dialog.h"

#include "win/input.h"
#include "win/runtime.h"

namespace pmx::dialog {

namespace {

// Shows a dialog that is about to run, on top, with the focus on its first control.
void showDialog(HWND hwnd, const DialogState &state)
{
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    HWND target = focus && (focus == hwnd || WinIsChild(focus, hwnd)) ? focus : state.initialFocus;
    if (!target || !win::Runtime::get().find(target)) target = hwnd;
    WinSetFocus(HWND_DESKTOP, target);
}

} // namespace

} // namespace pmx::dialog

using namespace pmx::dialog;

extern "C" {

ULONG APIENTRY WinProcessDlg(HWND hwndDlg)
{
    pmx::win::Runtime &rt = pmx::win::Runtime::get();
    auto state = stateOf(hwndDlg);
    if (!state || !rt.find(hwndDlg) || !rt.currentQueue()) return DID_ERROR;
    if (state->dismissed) return state->result;

    const HWND owner = WinQueryWindow(hwndDlg, QW_OWNER);
    if (owner && WinIsWindowEnabled(owner)) {
        WinEnableWindow(owner, FALSE);
        state->ownerDisabled = owner;
        setState(hwndDlg, *state);
    }
    showDialog(hwndDlg, *state);

    const HAB hab = WinQueryAnchorBlock(hwndDlg);
    QMSG qmsg;
    for (;;) {
        state = stateOf(hwndDlg);
        if (!state || !rt.find(hwndDlg)) return DID_ERROR; // destroyed while it ran
        if (state->dismissed) return state->result;
        if (!WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
            // WM_QUIT ends the dialog and stays for the program's own loop.
            WinDismissDlg(hwndDlg, DID_CANCEL);
            WinPostQueueMsg(HMQ_CURRENT, WM_QUIT, qmsg.mp1, qmsg.mp2);
            state = stateOf(hwndDlg);
            return state ? state->result : DID_ERROR;
        }
        WinDispatchMsg(hab, &qmsg);
    }
}

BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG ulResult)
{
    auto state = stateOf(hwndDlg);
    if (!state) return FALSE;
    const bool wasDismissed = state->dismissed;
    state->result = ulResult & 0xFFFF;
    state->dismissed = true;
    const HWND owner = state->ownerDisabled;
    state->ownerDisabled = NULLHANDLE;
    setState(hwndDlg, *state);
    if (wasDismissed) return TRUE;

    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    const bool hadFocus = focus && (focus == hwndDlg || WinIsChild(focus, hwndDlg));
    if (owner) WinEnableWindow(owner, TRUE);
    WinShowWindow(hwndDlg, FALSE);
    // The focus goes back to the owner, as PM activates it when a modal dialog ends.
    if (hadFocus) {
        const HWND back = WinQueryWindow(hwndDlg, QW_OWNER);
        const HWND top = back ? pmx::win::input::topLevelOf(back) : NULLHANDLE;
        if (top && WinIsWindowVisible(top))
            WinSetActiveWindow(HWND_DESKTOP, top);
        else
            WinSetFocus(HWND_DESKTOP, NULLHANDLE);
    }
    // Wakes the modal loop if the call came from another thread.
    WinPostMsg(hwndDlg, WM_NULL, nullptr, nullptr);
    return TRUE;
}

ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams)
{
    HWND hwnd = WinLoadDlg(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!hwnd) return DID_ERROR;
    const ULONG result = WinProcessDlg(hwnd);
    WinDestroyWindow(hwnd);
    forget(hwnd); // also when the dialog procedure kept WM_DESTROY from WinDefDlgProc
    return result;
}

} // extern "C"
