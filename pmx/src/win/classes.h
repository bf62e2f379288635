// classes.h - the window classes every pmx process has from the start, as PM's public classes.
//
// Their procedures live with their controls; classes.cpp lists them in one table, which the
// runtime registers when it is created. A new public class is one line there and its
// procedure's declaration here.
#pragma once

#include <os2.h>

#include <span>

namespace pmx::win {

struct PreregisteredClass {
    const char *name; // "#3" for WC_BUTTON and the like
    PFNWP proc;
    ULONG style;
    ULONG cbWindowData;
};

// Every preregistered class.
std::span<const PreregisteredClass> preregisteredClasses();

} // namespace pmx::win

namespace pmx::controls {
MRESULT EXPENTRY buttonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_BUTTON
MRESULT EXPENTRY staticWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_STATIC
MRESULT EXPENTRY entryFieldWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_ENTRYFIELD
MRESULT EXPENTRY listBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_LISTBOX
MRESULT EXPENTRY comboBoxWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_COMBOBOX
MRESULT EXPENTRY spinButtonWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_SPINBUTTON
MRESULT EXPENTRY sliderWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_SLIDER
MRESULT EXPENTRY notebookWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_NOTEBOOK
} // namespace pmx::controls

namespace pmx::controls::menu {
MRESULT EXPENTRY menuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2); // WC_MENU
} // namespace pmx::controls::menu
