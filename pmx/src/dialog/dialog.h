// dialog.h - the dialog manager inside pmx: what a dialog window is made of (a description
// in pels, built from a compiled template or at run time for message boxes), the state
// pmx keeps per dialog, and keyboard navigation.
#pragma once

#include <os2.h>

#include <optional>
#include <string>
#include <vector>

namespace pmx::dialog {

// One control of a dialog, in pels relative to the dialog window's lower-left corner.
struct ItemSpec {
    PSZ pszClass = nullptr;   // WC_* pseudo-pointer or a registered class name
    std::string text;
    ULONG style = 0;
    ULONG id = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;
    const void *ctlData = nullptr;
    std::vector<BYTE> presParams; // a PRESPARAMS block, empty for none
};

// Where a dialog goes on the screen.
enum class Placement {
    Template, // x, y relative to the owner (FS_SCREENALIGN: the screen; FS_MOUSEALIGN: the pointer)
    Centred,  // centred on the owner's top-level window, or on the screen without an owner
};

// A whole dialog: its frame and its items, in dialog order.
struct DialogSpec {
    std::string title;
    ULONG style = 0;      // WS_* | FS_*
    ULONG frameFlags = 0; // FCF_*
    ULONG id = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0; // pels
    Placement placement = Placement::Template;
    std::vector<BYTE> presParams;
    std::vector<ItemSpec> items;
    HMODULE hmod = NULLHANDLE; // where "#id" icons of SS_ICON items come from
};

// A PRESPARAMS block from (id, bytes) pairs.
std::vector<BYTE> presParamsBlock(const std::vector<std::pair<ULONG, std::vector<BYTE>>> &params);

// Creates a dialog window: a WC_FRAME window with the description's frame controls, subclassed with
// dlgProc, holding the items; sends WM_INITDLG and shows it if the description has WS_VISIBLE.
// NULLHANDLE if the frame cannot be created.
HWND createDialog(HWND hwndParent, HWND hwndOwner, PFNWP dlgProc, const DialogSpec &desc, PVOID createParams);

// ---- per-dialog state ----
struct DialogState {
    PFNWP frameProc = nullptr; // the frame class procedure WinDefDlgProc passes on to
    ULONG result = 0;
    bool dismissed = false;
    HWND ownerDisabled = NULLHANDLE; // the owner WinProcessDlg disabled, to enable again
    HWND initialFocus = NULLHANDLE;  // where the focus goes when the dialog is shown
};
// The state of a dialog window; nullopt for a window that is not one.
std::optional<DialogState> stateOf(HWND hwndDlg);
void setState(HWND hwndDlg, const DialogState &state);
void forget(HWND hwndDlg);

// ---- keyboard ----
// Tab, arrows, Enter, Esc and mnemonics for a WM_CHAR that reached the dialog; true if used.
bool handleDialogKey(HWND hwndDlg, MPARAM mp1, MPARAM mp2);

} // namespace pmx::dialog
