// controls.cpp - creating a frame's controls from its FCF_* flags.
//
// The controls are real child windows of the frame, owned by it, with PM's
// FID_* ids. They are created hidden and at zero size: the first formatting
// (format.cpp) places and shows them.
#include "frame/frame.h"

#include "win/runtime.h"

namespace pmx::frame {

void createControls(HWND frame, ULONG fcf)
{
    if (fcf & FCF_SYSMENU) createSysMenu(frame, fcf);
    if (fcf & FCF_TITLEBAR)
        WinCreateWindow(frame, WC_TITLEBAR, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_TITLEBAR, nullptr,
                        nullptr);
    if (fcf & (FCF_MINBUTTON | FCF_MAXBUTTON | FCF_HIDEBUTTON | FCF_CLOSEBUTTON))
        WinCreateWindow(frame, const_cast<PSZ>(kMinMaxClass), nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, FID_MINMAX,
                        nullptr, nullptr);
}

} // namespace pmx::frame
