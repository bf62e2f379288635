// config_fuzz.cpp - a libFuzzer target for the configuration reader: any bytes as
// ZEVRINDO.INI. The reader must take every file (it never fails on a file it can open), and
// afterwards every setting must lie in its range, every text field must end within its field,
// and the sticky list must hold no more than its capacity. A violation aborts, which libFuzzer
// reports with the input that caused it; AddressSanitizer and UndefinedBehaviorSanitizer catch
// what goes wrong on the way.
#include "config/configfile.h"
#include "config/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The program's directory: a fresh one of the fuzzer's own, where ZEVRINDO.INI is written;
// in memory (/dev/shm) where there is such a place, since every input is one file.
const std::string &programDir()
{
    static const std::string dir = [] {
        const char *tmp = std::getenv("TMPDIR");
        const char *base = tmp && *tmp ? tmp : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/zevrindo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        static const std::string removed = pattern;
        std::atexit([] {
            unlink((removed + "/" CONFIGFILENAME).c_str());
            rmdir(removed.c_str());
        });
        return pattern;
    }();
    return dir;
}

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "config_fuzz: %s\n", what);
        std::abort();
    }
}

bool within(LONG v, LONG low, LONG high) { return v >= low && v <= high; }

bool terminated(const CHAR *field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    screenCx = 1024;
    screenCy = 768;
    hwndFrame = NULLHANDLE;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string ini = programDir() + "/" CONFIGFILENAME;
    FILE *out = std::fopen(ini.c_str(), "wb");
    require(out != nullptr, "cannot write the input file");
    require(std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0, "cannot write the input file");

    require(readConfig((programDir() + "/Zevrindo").c_str()) == CONFIG_READ, "a readable file was not read");

    const SETTINGS &s = Settings;
    require(within(s.X_Desktops, 1, 9) && within(s.Y_Desktops, 1, 9), "desk counts out of range");
    require(within(s.X_Start, 1, s.X_Desktops) && within(s.Y_Start, 1, s.Y_Desktops), "start desk off the desktop");
    require(s.X_EdgeScroll <= 100 && s.Y_EdgeScroll <= 100, "edge scroll beyond a screen");
    require(panStepX == panStep(screenCx, s.X_EdgeScroll) && panStepY == panStep(screenCy, s.Y_EdgeScroll),
            "pan step does not follow the edge scroll");
    require(within(s.EdgePush, 1, 9) && within(s.SleepTime, 10, 500), "edge push out of range");
    require(within(s.Priority, 0, 31), "priority out of range");
    require(within(s.stickyCount, 0, MAX_STICKY), "sticky list beyond its capacity");
    for (LONG i = 0; i < s.stickyCount; ++i) require(terminated(s.StickyList[i], CCHTEXTFIELD), "sticky pattern unterminated");
    require(terminated(s.WPSName, sizeof s.WPSName) && terminated(s.Facename, sizeof s.Facename), "text unterminated");
    for (const CHAR *color : {s.ColorNormal, s.ColorCurrent, s.ColorDivider, s.ColorNormalApp, s.ColorCurrentApp,
                              s.ColorAppBorder})
        require(terminated(color, CCHCOLORNAME), "colour name unterminated");
    require((s.hotkeyMask & ~(KC_CTRL | KC_SHIFT | KC_ALT)) == 0, "hotkey mask holds other bits");
    return 0;
}
