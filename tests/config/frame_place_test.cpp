// The writer stores the pager frame's real place: a window on a private X
// server stands for the pager frame.
#include "config_test_support.h"

#include "harness.h"

namespace {

// Messages all go to the default procedure, because the tests need only a window whose place can
// be set and queried.
MRESULT EXPENTRY frameWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Gives each test a real window at 30,40 sized 200 by 150. SetUp leaves hwndFrame alone, so the
// code under test sees the window only once a test assigns it.
class FramePlace : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        // Static, so the first SetUp in the process makes the anchor and queue and later ones
        // reuse them. The queue has to exist before the window is created.
        static HAB hab = WinInitialize(0);
        static HMQ hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, NULLHANDLE);
        WinRegisterClass(hab, (PSZ) "ConfigFrame", frameWndProc, 0, 0);
        frame = WinCreateWindow(HWND_DESKTOP, (PSZ) "ConfigFrame", (PSZ) "config frame", WS_VISIBLE,
                                30, 40, 200, 150, NULLHANDLE, HWND_TOP, 1, NULL, NULL);
        ASSERT_NE(frame, NULLHANDLE);
    }
    void TearDown() override
    {
        // Cleared before the window goes, so the global never holds a destroyed handle.
        hwndFrame = NULLHANDLE;
        WinDestroyWindow(frame);
    }
    HWND frame = NULLHANDLE;
};

// The four pager lines of a written file.
std::string pagerLines(const std::string &file)
{
    const size_t from = file.find("Pager_X=");
    const size_t to = file.find("ColorNormal=");
    // A missing marker gives an empty string, which fails the caller's comparison instead of
    // making substr throw.
    return from == std::string::npos || to == std::string::npos ? "" : file.substr(from, to - from);
}

TEST_F(FramePlace, WriterRecordsWhereTheFrameIsNow)
{
    ConfigDir dir;
    ASSERT_EQ(readConfig(dir.program().c_str()), CONFIG_CREATED); // no frame yet: the defaults
    const LONG bx = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG by = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    EXPECT_EQ(pagerLines(readFile(dir.ini())),
              "Pager_X=" + std::to_string(bx) + "\r\nPager_Y=" + std::to_string(by) +
                  "\r\nPager_X_Size=" + std::to_string(184 + bx) +
                  "\r\nPager_Y_Size=" + std::to_string(199 + by) + "\r\n");

    hwndFrame = frame;
    ASSERT_EQ(writeConfig(), 1);
    EXPECT_EQ(pagerLines(readFile(dir.ini())),
              "Pager_X=30\r\nPager_Y=40\r\nPager_X_Size=200\r\nPager_Y_Size=150\r\n");
    EXPECT_EQ(Settings.Pager_X, 30);
    EXPECT_EQ(Settings.Pager_Y_Size, 150);

    // A second place shows that each write queries the window anew.
    ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 300, 250, 120, 90, SWP_MOVE | SWP_SIZE));
    ASSERT_EQ(writeConfig(), 1);
    EXPECT_EQ(pagerLines(readFile(dir.ini())),
              "Pager_X=300\r\nPager_Y=250\r\nPager_X_Size=120\r\nPager_Y_Size=90\r\n");
}

TEST_F(FramePlace, LoadingAfterTheFileWasDeletedWritesTheFramePlaceAndTheStickyList)
{
    ConfigDir dir;
    writeFile(dir.ini(), "X-Desktops=5\r\nSticky=Clock\r\nSticky=Notes\r\n");
    ASSERT_EQ(readConfig(dir.program().c_str()), CONFIG_READ);
    hwndFrame = frame;
    std::filesystem::remove(dir.ini());

    ASSERT_EQ(readConfig(dir.program().c_str()), CONFIG_CREATED);

    // The 5 read earlier has given way to the default, while the sticky list in memory survives.
    EXPECT_EQ(Settings.X_Desktops, 3);
    const std::string file = readFile(dir.ini());
    EXPECT_EQ(pagerLines(file), "Pager_X=30\r\nPager_Y=40\r\nPager_X_Size=200\r\nPager_Y_Size=150\r\n");
    EXPECT_NE(file.find("X-Desktops=3\r\n"), std::string::npos);
    // Taking the rest of the file also checks that nothing follows the sticky entries.
    EXPECT_EQ(file.substr(file.find("Sticky=")), "Sticky=Clock\r\nSticky=Notes\r\n");
}

} // namespace
