// A PM program with a settings notebook of eight page dialogs, for the spin button, slider and
// notebook tests and the notebook benchmark. It prints what happens, one line each.
//   bookprobe book
//       runs the notebook dialog IDD_BOOK modally, set up as a PM program sets up its settings
//       notebook. Prints "tabs <cx> <cy>" (the major tab size it set), "ready", then
//       "page <n>" when page n (1 to 8) comes on top, "control <id> <what> <value>" for the
//       notifications of the pages' controls (spin buttons: up, down, endspin, change, setfocus,
//       killfocus with the value's index; sliders: change, track, setfocus, killfocus with the
//       arm's increment; check boxes: clicked with the check state), "slider <id> <x> <y> <cx>
//       <cy> <pels> <range>" (the arm's centre and size in X screen coordinates, the arm's pels
//       from home and the range) whenever a slider's page comes on top or its arm comes to rest,
//       and on OK the values: "query <id> <text> <valid>" (SPBM_QUERYVALUE into a text buffer),
//       "index <id> <n> <valid>" (into a number), "arm <id> <increment>"; then "result <n>".
//   bookprobe bench <times>
//       opens the notebook, lets it paint, closes it, <times> times; prints "open <ms>" each
//       time and "median <ms>" and "best <ms>".
#define INCL_WIN
#define INCL_GPI
#include <os2.h>

#include "book.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static bool quiet;
static HWND pages[8];
static ULONG pageIds[8];

static const char *tabTexts[8] = {"Misc~1", "Misc~2", "~Display", "~Sticky", "~Colors1", "C~olors2", "~Panning", "~Keyboard"};
static const char *statusTexts[8] = {"Miscellaneous Options - Part 1", "Miscellaneous Options - Part 2", "Display Options",
                                     "Sticky Windows", "Pager Colors - Part 1", "Pager Colors - Part 2",
                                     "Panning Options", "Keyboard Options"};

static char numberText[100][8];
static PSZ deskNumbers[9], edgeCounts[50], percentages[100];

static void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void say(const char *format, ...)
{
    if (quiet) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

static void makeArrays()
{
    for (int i = 0; i < 100; ++i) {
        std::snprintf(numberText[i], sizeof numberText[i], "%d", i + 1);
        percentages[i] = numberText[i];
        if (i < 50) edgeCounts[i] = numberText[i];
        if (i < 9) deskNumbers[i] = numberText[i];
    }
}

static bool isClass(HWND hwnd, const char *name)
{
    char cls[16];
    WinQueryClassName(hwnd, sizeof cls, cls);
    return std::strcmp(cls, name) == 0;
}

// The arm of a slider in X screen coordinates (top-left origin).
static void reportSlider(HWND page, ULONG id)
{
    HWND slider = WinWindowFromID(page, id);
    if (!slider || !WinIsWindowVisible(slider)) return;
    ULONG range = (ULONG)(uintptr_t)WinSendMsg(slider, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), 0);
    ULONG shaft = (ULONG)(uintptr_t)WinSendMsg(slider, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SHAFTPOSITION, 0), 0);
    ULONG arm = (ULONG)(uintptr_t)WinSendMsg(slider, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMDIMENSIONS, 0), 0);
    ULONG shaftDims = (ULONG)(uintptr_t)WinSendMsg(slider, SLM_QUERYSLIDERINFO, MPFROM2SHORT(SMA_SHAFTDIMENSIONS, 0), 0);
    LONG pels = (SHORT)(range & 0xFFFF), armCx = arm & 0xFFFF, armCy = arm >> 16;
    LONG shaftX = (SHORT)(shaft & 0xFFFF), shaftY = (SHORT)(shaft >> 16), breadth = shaftDims >> 16;
    POINTL centre = {shaftX + armCx / 2 + pels, shaftY + breadth / 2};
    WinMapWindowPoints(slider, HWND_DESKTOP, &centre, 1);
    LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    say("slider %lu %ld %ld %ld %ld %ld %lu", (unsigned long)id, (long)centre.x, (long)(screenCy - 1 - centre.y), (long)armCx,
        (long)armCy, (long)pels, (unsigned long)(range >> 16));
}

static const char *spinWhat(USHORT code)
{
    switch (code) {
    case SPBN_UPARROW: return "up";
    case SPBN_DOWNARROW: return "down";
    case SPBN_ENDSPIN: return "endspin";
    case SPBN_CHANGE: return "change";
    case SPBN_SETFOCUS: return "setfocus";
    case SPBN_KILLFOCUS: return "killfocus";
    default: return "other";
    }
}

static const char *sliderWhat(USHORT code)
{
    switch (code) {
    case SLN_CHANGE: return "change";
    case SLN_SLIDERTRACK: return "track";
    case SLN_SETFOCUS: return "setfocus";
    case SLN_KILLFOCUS: return "killfocus";
    default: return "other";
    }
}

static MRESULT EXPENTRY pageDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        switch (WinQueryWindowUShort(hwnd, QWS_ID)) {
        case IDD_PAGE1:
            WinSendDlgItemMsg(hwnd, IDC_SPINX, SPBM_SETARRAY, MPFROMP(deskNumbers), MPFROMLONG(9));
            WinSendDlgItemMsg(hwnd, IDC_SPINY, SPBM_SETARRAY, MPFROMP(deskNumbers), MPFROMLONG(9));
            WinSendDlgItemMsg(hwnd, IDC_SPINEDGE, SPBM_SETARRAY, MPFROMP(edgeCounts), MPFROMLONG(50));
            WinSendDlgItemMsg(hwnd, IDC_SPINX, SPBM_SETCURRENTVALUE, MPFROMLONG(2), 0);
            WinSendDlgItemMsg(hwnd, IDC_SPINY, SPBM_SETCURRENTVALUE, MPFROMLONG(2), 0);
            WinSendDlgItemMsg(hwnd, IDC_SPINEDGE, SPBM_SETCURRENTVALUE, MPFROMLONG(9), 0);
            break;
        case IDD_PAGE2:
            WinSendDlgItemMsg(hwnd, IDC_PRIORITY, SLM_SETTICKSIZE, MPFROM2SHORT(SMA_SETALLTICKS, 4), 0);
            WinSendDlgItemMsg(hwnd, IDC_PRIORITY, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                              MPFROMLONG(5));
            WinSetDlgItemText(hwnd, IDC_PRIOFIELD, (PSZ) "5");
            break;
        case IDD_PAGE3:
            WinSendDlgItemMsg(hwnd, IDC_FLASHDELAY, SLM_SETTICKSIZE, MPFROM2SHORT(SMA_SETALLTICKS, 4), 0);
            WinSendDlgItemMsg(hwnd, IDC_FLASHDELAY, SLM_SETSLIDERINFO,
                              MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(10));
            break;
        case IDD_PAGE7:
            WinSendDlgItemMsg(hwnd, IDC_PERCENT, SPBM_SETARRAY, MPFROMP(percentages), MPFROMLONG(100));
            // Not a position of the array: the spin button keeps its first item.
            WinSendDlgItemMsg(hwnd, IDC_PERCENT, SPBM_SETCURRENTVALUE, MPFROMLONG(-1), 0);
            break;
        default:
            break;
        }
        return (MRESULT)FALSE;
    case WM_CONTROL: {
        const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
        HWND control = WinWindowFromID(hwnd, id);
        if (isClass(control, "#32")) {
            LONG index = -1;
            WinSendMsg(control, SPBM_QUERYVALUE, MPFROMP(&index), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
            say("control %u %s %ld", id, spinWhat(code), (long)index);
        } else if (isClass(control, "#38")) {
            say("control %u %s %ld", id, sliderWhat(code), (long)LONGFROMMP(mp2));
            if (code == SLN_CHANGE) {
                LONG arm = (LONG)(uintptr_t)WinSendMsg(control, SLM_QUERYSLIDERINFO,
                                                       MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), 0);
                char text[16];
                std::snprintf(text, sizeof text, "%ld", (long)arm);
                if (id == IDC_PRIORITY) WinSetDlgItemText(hwnd, IDC_PRIOFIELD, text);
                reportSlider(hwnd, id);
            }
        } else {
            say("control %u clicked %lu", id, (unsigned long)WinQueryButtonCheckstate(hwnd, id));
        }
        return 0;
    }
    case WM_COMMAND:
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

static int pageNumber(ULONG id)
{
    for (int i = 0; i < 8; ++i)
        if (pageIds[i] == id) return i + 1;
    return 0;
}

static void reportValues(HWND hwnd)
{
    HWND page1 = pages[0];
    const ULONG spins[] = {IDC_SPINX, IDC_SPINY, IDC_SPINEDGE};
    for (ULONG id : spins) {
        char text[40] = "";
        BOOL valid = (BOOL)(uintptr_t)WinSendDlgItemMsg(page1, id, SPBM_QUERYVALUE, MPFROMP(text),
                                                        MPFROM2SHORT(sizeof text, SPBQ_UPDATEIFVALID));
        say("query %lu %s %d", (unsigned long)id, text, valid ? 1 : 0);
    }
    LONG index = -1;
    BOOL valid = (BOOL)(uintptr_t)WinSendDlgItemMsg(pages[6], IDC_PERCENT, SPBM_QUERYVALUE, MPFROMP(&index),
                                                    MPFROM2SHORT(0, SPBQ_UPDATEIFVALID));
    say("index %d %ld %d", IDC_PERCENT, (long)index, valid ? 1 : 0);
    LONG arm = (LONG)(uintptr_t)WinSendDlgItemMsg(pages[1], IDC_PRIORITY, SLM_QUERYSLIDERINFO,
                                                  MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), 0);
    say("arm %d %ld", IDC_PRIORITY, (long)arm);
    arm = (LONG)(uintptr_t)WinSendDlgItemMsg(pages[2], IDC_FLASHDELAY, SLM_QUERYSLIDERINFO,
                                             MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), 0);
    say("arm %d %ld", IDC_FLASHDELAY, (long)arm);
    (void)hwnd;
}

static MRESULT EXPENTRY bookDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: {
        FONTMETRICS fm;
        HPS hps = WinGetPS(hwnd);
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        WinReleasePS(hps);
        for (int i = 0; i < 8; ++i) pages[i] = WinLoadDlg(hwnd, hwnd, pageDlgProc, NULLHANDLE, IDD_PAGE1 + i, NULL);
        HWND book = WinWindowFromID(hwnd, IDC_NOTEBOOK);
        for (int i = 0; i < 8; ++i)
            pageIds[i] = (ULONG)(uintptr_t)WinSendMsg(
                book, BKM_INSERTPAGE, 0,
                MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, i == 0 ? BKA_FIRST : BKA_LAST));
        BOOL ok = pageIds[0] != 0;
        for (int i = 0; i < 8; ++i)
            ok = ok && WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(pageIds[i]), MPFROMP(statusTexts[i]));
        for (int i = 0; i < 8; ++i) ok = ok && WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(pageIds[i]), MPFROMP(tabTexts[i]));
        const LONG cx = 11 * fm.lAveCharWidth, cy = 2 * fm.lMaxBaselineExt;
        WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(cx, cy), MPFROMSHORT(BKA_MAJORTAB));
        for (int i = 0; i < 8; ++i) WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageIds[i]), MPFROMHWND(pages[i]));
        if (!ok) {
            WinDismissDlg(hwnd, 0);
            return (MRESULT)FALSE;
        }
        say("tabs %ld %ld", (long)cx, (long)cy);
        say("ready");
        return (MRESULT)FALSE;
    }
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == IDC_NOTEBOOK && SHORT2FROMMP(mp1) == BKN_PAGESELECTED) {
            const int n = pageNumber(((PPAGESELECTNOTIFY)PVOIDFROMMP(mp2))->ulPageIdNew);
            say("page %d", n);
            if (n == 2) reportSlider(pages[1], IDC_PRIORITY);
            if (n == 3) reportSlider(pages[2], IDC_FLASHDELAY);
        }
        return 0;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) reportValues(hwnd);
        WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

static double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Opens the notebook, lets everything in it paint, and closes it again, times times.
static int bench(HAB hab, int times)
{
    quiet = true;
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, bookDlgProc, NULLHANDLE, IDD_BOOK, NULL);
        if (!dlg) return 4;
        QMSG qmsg;
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
        ms.push_back(since(t0));
        std::printf("open %.2f\n", ms.back());
        WinDestroyWindow(dlg);
        while (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("median %.2f\nbest %.2f\n", ms[ms.size() / 2], ms.front());
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) return 2;
    makeArrays();
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) return 3;
    int rc = 0;
    if (!std::strcmp(argv[1], "book")) {
        ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, bookDlgProc, NULLHANDLE, IDD_BOOK, NULL);
        say("result %lu", (unsigned long)result);
    } else if (!std::strcmp(argv[1], "bench") && argc >= 3) {
        rc = bench(hab, std::max(1, std::atoi(argv[2])));
    } else {
        rc = 2;
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return rc;
}
