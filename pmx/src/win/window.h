// window.h - the record pmx keeps for each PM window of this process.
//
// A PM window is a real X window; HWND is its X id. The record holds what PM
// keeps per window (class, procedure, style, id, owner, text, position in PM
// coordinates relative to the parent, window words, presentation parameters)
// plus the backing store it draws into. Windows of other processes and foreign
// X programs have no record here: they are answered from the X server.
//
// The record belongs to the thread that created the window (`thread`): only that
// thread changes it, and calls made on other threads that change it or reach the
// window procedure are carried out on it (see docs/threads.md). hwnd, thread,
// queue, className, classStyle, isObjectWindow and internal are set before the
// record is published and never change, so any thread may read them.
#pragma once

#include <os2.h>

#include "gpi/surface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pmx::win {

class MessageQueue;

struct WindowClass {
    std::string name;     // "#1" for WC_FRAME and the like
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG cbWindowData = 0;
};

struct Window {
    HWND hwnd = 0;
    HWND parent = 0;      // the X parent: the root for top-level windows, or the object holder
    HWND owner = 0;
    std::string className;
    PFNWP proc = nullptr;
    ULONG classStyle = 0;
    ULONG style = 0;      // WS_* and class-specific bits
    USHORT id = 0;
    std::string text;
    LONG x = 0, y = 0, cx = 0, cy = 0; // PM coordinates relative to the parent
    std::vector<BYTE> words;           // application window words (QWL_USER...)
    std::map<ULONG, std::vector<BYTE>> presParams;
    std::shared_ptr<MessageQueue> queue; // the owner thread's queue; outlives WinDestroyMsgQueue
    std::thread::id thread;
    std::shared_ptr<Surface> surface;
    RECTL update{0, 0, 0, 0};          // pending update rectangle, empty when none
    bool updateLocked = false;         // WinEnableWindowUpdate(FALSE)
    RECTL heldBack{0, 0, 0, 0};        // changed pixels not sent while updateLocked (top-left origin)
    bool destroying = false;
    bool isObjectWindow = false;       // a child of HWND_OBJECT
    bool internal = false;             // pmx infrastructure
    std::vector<HWND> children;        // bottom to top
    // Geometry we asked X for and whose ConfigureNotify has not come back yet (X coordinates),
    // so that only changes made by others are reported as such.
    struct Expected { int x, y, w, h; };
    std::vector<Expected> expectedConfigures;
    // Notes a geometry (X coordinates) that we asked for. X never has an empty window: a 0 size
    // comes back as 1. The owner matches the notifications when it reads them from its queue, so
    // a thread busy with a flood of messages may have asked for many before it sees the first:
    // the list keeps enough that none of ours is taken for someone else's.
    void expectConfigure(int ex, int ey, int ew, int eh)
    {
        expectedConfigures.push_back({ex, ey, ew < 1 ? 1 : ew, eh < 1 ? 1 : eh});
        if (expectedConfigures.size() > kMaxExpected) expectedConfigures.erase(expectedConfigures.begin());
    }
    static constexpr size_t kMaxExpected = 4096;
    // Frames: the frame's own state, kept here so all frame code shares it.
    ULONG frameFlags = 0;              // FCF_* of the controls present
    bool minimized = false;
    bool maximized = false;
    LONG restoreX = 0, restoreY = 0, restoreCx = 0, restoreCy = 0;
    LONG minX = -1, minY = -1;
    HWND iconTitle = 0;
    HPOINTER icon = 0;
    HWND focusSave = 0;                // the frame's last focus window
    bool borderSizeSet = false;        // WM_SETBORDERSIZE gave borderSize in place of the FCF_* one
    POINTL borderSize{0, 0};
    // Switch list entry (FCF_TASKLIST frames).
    bool hasSwitchEntry = false;
    std::string switchTitle;
    ULONG switchVisibility = SWL_VISIBLE;
    ULONG switchJump = SWL_JUMPABLE;
    // The frame of an X program (pmx managing the display): its client is that program's own
    // X window, not a window of this process; the frame answers for it (class, text).
    HWND foreignClient = 0;
    std::string foreignClass;
};

} // namespace pmx::win
