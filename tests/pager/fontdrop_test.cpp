// A font dropped on the pager through the platform's font-drop path (another process running
// pmfontdrop at a point over the pager client) becomes the pager's font and marks the
// configuration as changed.
#define INCL_WIN
#include <os2.h>

#include "harness.h"

#include "config/settings.h"
#include "pager/geometry.h"
#include "pager/render.h"
#include "state/state.h"

#include <cstring>

using namespace pmx::testing;

namespace {

MRESULT EXPENTRY clientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PRESPARAMCHANGED:
        pagerPresParamChanged(mp1);
        return 0;
    case WM_PAINT:
        paintPager(hwnd);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Dispatches this thread's messages until cond holds or the time is up.
bool pumpUntil(HAB hab, const std::function<bool()> &cond)
{
    return waitUntil([&] {
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
        return cond();
    });
}

} // namespace

TEST(FontDrop, ADroppedFontBecomesThePagerFontAndChangesTheConfiguration)
{
    screenCx = 1024;
    screenCy = 768;
    loadDefaults();
    pagerCx = 150;
    pagerCy = 120;
    computeCells();
    hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, NULLHANDLE);
    ASSERT_TRUE(WinRegisterClass(hab, (PSZ) "FontDropPager", clientProc, 0, 0));
    hwndClient = WinCreateWindow(HWND_DESKTOP, (PSZ) "FontDropPager", (PSZ) "", WS_VISIBLE, 100, 100, pagerCx,
                                 pagerCy, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(hwndClient, NULLHANDLE);
    createPagerGraphics(hwndClient);
    sizePager(MPFROM2SHORT(pagerCx, pagerCy));
    configChanged = FALSE;
    const std::string before = Settings.Facename;
    ASSERT_NE(before, "10.Helv");

    Client client;
    ASSERT_TRUE(waitUntil([&] { return client.viewable(hwndClient); }));
    Process drop = Process::start({pmx::testing::programPath("pmfontdrop"), "175", "160", "10.Helv"});
    ASSERT_EQ(drop.wait(10000), std::optional<int>(0)) << drop.stderrText();
    EXPECT_TRUE(pumpUntil(hab, [] { return configChanged == TRUE; }));
    EXPECT_STREQ(Settings.Facename, "10.Helv");


    destroyPagerGraphics();
    WinDestroyWindow(hwndClient);
    WinDestroyMsgQueue(hmq);
}
