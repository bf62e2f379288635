// The test harness: a private X server per test binary, real child processes, waits on
// conditions, and an X client that observes the screen and drives it through XTEST like a user.
// Test code only; it talks to the X server directly through xcb.
//
// An X server test links pmx_testing_main (a main() that registers XServerEnvironment), writes
// plain TEST()s and is registered with gtest_discover_tests(... PROPERTIES LABELS x11).
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace pmx::testing {

// Polls cond every pollMs until it returns true (then true) or timeoutMs passed (then false).
// cond is always tried once more at the deadline.
bool waitUntil(std::function<bool()> cond, int timeoutMs = 10000, int pollMs = 10);

// Environment overrides for a child: a value sets the variable, std::nullopt removes it.
using EnvOverrides = std::map<std::string, std::optional<std::string>>;

// A child process in its own process group, stdin from /dev/null, stdout and stderr captured to
// files. Move-only; the destructor stops a still-running child (SIGTERM to the group, SIGKILL
// after a grace period), kills what is left of its group and reaps it.
class Process {
public:
    // Starts argv (argv[0] is looked up on PATH unless it contains a '/'), with the environment
    // of this process changed by env, in cwd (empty: this process's directory).
    // Throws std::runtime_error when the program cannot be started.
    static Process start(std::vector<std::string> argv, EnvOverrides env = {}, std::string cwd = "");

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // The child's process id (also its process group id).
    pid_t pid() const { return pid_; }
    // True while the child has not exited.
    bool running();
    // Waits up to timeoutMs for the child to exit. Returns its exit status, 128 + signal number
    // when a signal ended it, or nullopt when it is still running at the deadline.
    std::optional<int> wait(int timeoutMs);
    // Sends sig to the child (not to its group).
    void kill(int sig = SIGTERM);
    // Everything the child wrote so far to stdout / stderr.
    std::string stdoutText() const;
    std::string stderrText() const;
    // How many whole lines of stdout so far are exactly line.
    int countLines(const std::string& line) const;
    // Waits up to timeoutMs until stdout has more than `before` lines that are exactly line.
    bool waitForLine(const std::string& line, int before = 0, int timeoutMs = 15000) const;

private:
    friend class XServer;
    Process() = default;
    // start(), with inheritFd (when >= 0) left open across exec under the same number, and,
    // with dieWithParent, SIGTERM to the child when this process dies without cleaning up.
    static Process launch(std::vector<std::string> argv, const EnvOverrides& env,
                          const std::string& cwd, int inheritFd, bool dieWithParent);
    bool poll();  // records the exit status if the child exited; never reaps
    void release();

    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string dir_;  // temporary directory with the captured output
};

// Absolute path of a program built by this project (the build's bin directory).
std::string programPath(const std::string& name);

// A private Xvfb (1024x768x24, XTEST, no TCP, up to 512 clients) on a display number it picks itself.
// Throws std::runtime_error when it does not come up. The destructor stops it.
class XServer {
public:
    explicit XServer(int timeoutMs = 30000);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":N"
    const std::string& display() const { return display_; }
    pid_t pid() const { return process_.pid(); }

private:
    Process process_;
    std::string display_;
};

// Starts one XServer for the test binary and points DISPLAY at it before any test runs, so child
// processes and in-process X clients use it. Installs ScreenshotOnFailure.
class XServerEnvironment : public ::testing::Environment {
public:
    XServerEnvironment();
    ~XServerEnvironment() override;
    void SetUp() override;
    void TearDown() override;
    // The running server's display, or "" before SetUp.
    std::string display() const;

private:
    std::optional<XServer> server_;
    std::string runtimeDir_;  // this binary's XDG_RUNTIME_DIR
};

// The display of the registered XServerEnvironment (":N"). Fails the test when there is none.
std::string display();

// Saves <test-binary-dir>/failures/<Suite>.<Test>.png at the first failure of a test.
class ScreenshotOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestPartResult(const ::testing::TestPartResult& result) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;

private:
    std::string test_;  // "<Suite>.<Test>" of the running test, "" outside tests
    bool saved_ = false;
};

// A window rectangle in root coordinates (X: origin top left, y down), inside the border.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int screenHeight = 0;
    // The bottom edge in PM coordinates (origin bottom left, y up).
    int pmY() const { return screenHeight - y - height; }
};

// An XKB bell as announced by XkbBellNotify.
struct Bell {
    int pitch = 0;     // Hz
    int duration = 0;  // ms
    int percent = 0;
};

// An X client of its own for observing and driving the display like a user.
// Input goes through XTEST; every input call returns after the server processed it.
class Client {
public:
    // Connects to display (default: the test display). Throws std::runtime_error on failure.
    explicit Client(const std::string& display = pmx::testing::display());
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    xcb_connection_t* connection() const { return conn_; }
    uint32_t root() const { return root_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // The atom for name (interned, cached).
    uint32_t atom(const std::string& name);

    // Viewable windows at any depth whose _NET_WM_NAME or WM_NAME equals title, topmost first.
    std::vector<uint32_t> findWindows(const std::string& title);
    // The topmost such window, waiting up to timeoutMs for one to appear; 0 on timeout.
    uint32_t waitForWindow(const std::string& title, int timeoutMs = 10000);
    // The window's rectangle in root coordinates; nullopt when it does not exist.
    std::optional<Geometry> geometry(uint32_t win);
    // True when the window exists and is viewable (mapped with all its ancestors).
    bool viewable(uint32_t win);
    // _NET_WM_NAME when set, else WM_NAME; "" when none or the window is gone.
    std::string name(uint32_t win);
    // The bytes of an 8-bit property of any type; "" when unset or the window is gone.
    std::string propertyString(uint32_t win, const std::string& atomName);
    // The values of a 32-bit property of any type; empty when unset or the window is gone.
    std::vector<uint32_t> propertyCardinals(uint32_t win, const std::string& atomName);

    // Pointer and keyboard through XTEST (X root coordinates, keysyms from X11/keysymdef.h).
    void movePointer(int x, int y);
    void buttonDown(int button);
    void buttonUp(int button);
    void click(int x, int y, int button = 1);
    // A keysym no key produces is bound to a spare keycode first. keyDown/keyUp/key/type
    // return false (and send nothing) when that is impossible.
    bool keyDown(uint32_t keysym);
    bool keyUp(uint32_t keysym);
    // Presses the modifiers in order, taps keysym (with Shift when its key needs it), releases
    // the modifiers in reverse order.
    bool key(uint32_t keysym, const std::vector<uint32_t>& modifiers = {});
    // Types UTF-8 text; '\n' is Return, '\t' is Tab.
    bool type(const std::string& text);

    // The root image's colour at (x, y) as 0x00RRGGBB.
    uint32_t pixel(int x, int y);
    // The colours of the root image's rectangle at (x, y), w by h, row by row, as pixel() gives them.
    std::vector<uint32_t> pixels(int x, int y, int w, int h);
    // Writes the whole screen to a PNG file; false on failure.
    bool screenshot(const std::string& path);

    // Selects XkbBellNotify on this connection; bells rung after this call are reported.
    void startBellWatch();
    // The next bell since startBellWatch, waiting up to timeoutMs; nullopt on timeout.
    std::optional<Bell> waitForBell(int timeoutMs = 10000);

private:
    struct KeyStroke {
        uint8_t keycode = 0;
        bool shift = false;
    };
    void sync();
    // Sends one XTEST event and waits until the server has processed it.
    void fakeInput(uint8_t type, uint8_t detail, int x = 0, int y = 0);
    // Queues one XTEST event; it goes with the next sync.
    void queueInput(uint8_t type, uint8_t detail, int x = 0, int y = 0);
    bool keyEvent(uint8_t type, uint32_t keysym);
    void loadKeyboardMapping();
    std::optional<KeyStroke> keyFor(uint32_t keysym);

    xcb_connection_t* conn_ = nullptr;
    uint32_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::map<std::string, uint32_t> atoms_;
    uint8_t minKeycode_ = 0;
    int keysymsPerKeycode_ = 0;
    std::vector<uint32_t> keymap_;
    uint8_t xkbFirstEvent_ = 0;
    bool bellWatch_ = false;
};

}  // namespace pmx::testing
