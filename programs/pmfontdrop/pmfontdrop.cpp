// pmfontdrop: drops a font on the window at a screen point, as dragging it from PM's font
// palette does. The point is in PM screen coordinates (origin lower left).
//   pmfontdrop x y "10.Helv"
#define INCL_WIN
#include <os2.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pmfontdrop x y font (e.g. 10.Helv)\n");
        return 2;
    }
    HAB hab = WinInitialize(0);
    if (!WinQueryDesktopWindow(hab, NULLHANDLE)) {
        std::fprintf(stderr, "pmfontdrop: no display\n");
        return 1;
    }
    POINTL ptl = {(LONG)std::atol(argv[1]), (LONG)std::atol(argv[2])};
    HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &ptl, TRUE);
    if (!hwnd || !PmxDropFont(hwnd, argv[3])) {
        std::fprintf(stderr, "pmfontdrop: no window takes a font at %ld %ld\n", (long)ptl.x, (long)ptl.y);
        return 1;
    }
    WinTerminate(hab);
    return 0;
}
