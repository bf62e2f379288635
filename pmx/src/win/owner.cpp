// owner.cpp - carrying a call out on the thread that owns a window.
//
// A window's record and procedure belong to the thread that created it. A call made on another
// thread that would change the record or reach the procedure is handed to the owner's queue
// and the caller waits for it, handling what is sent to its own queue meanwhile.
#include "win/dispatch.h"
#include "win/runtime.h"

namespace pmx::win {

bool onOwnerThread(HWND hwnd, const std::function<MRESULT()> &call, MRESULT &result)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w || !w->queue || w->thread == std::this_thread::get_id()) return false;
    result = w->queue->callAndWait(call, rt.currentQueue());
    return true;
}

} // namespace pmx::win
