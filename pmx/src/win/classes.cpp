// classes.cpp - the table of the preregistered window classes (see classes.h).
#include "win/classes.h"

#include "controls/parts.h"
#include "frame/frame.h"

namespace pmx::win {

namespace {

// Controls keep eight bytes of window words for their own state.
constexpr ULONG kControlWords = 8;

// Columns are name, procedure, class style and bytes of window words. The "#n" names have the form
// classNameOf() makes from a WC_ constant, so an entry spelled otherwise would not be found. A
// control that stores state at an offset beyond its byte count has the write refused by
// writeWord().
constexpr PreregisteredClass kClasses[] = {
    {frame::kFrameClass, frame::frameProc, CS_FRAME | CS_MOVENOTIFY, 0},
    {frame::kTitleBarClass, frame::titleBarProc, CS_SIZEREDRAW, 4},
    {frame::kIconTitleClass, frame::iconTitleProc, CS_SIZEREDRAW, 0},
    {frame::kSysMenuButtonClass, frame::sysMenuButtonProc, CS_SIZEREDRAW, 0},
    {frame::kMinMaxClass, frame::minMaxProc, CS_SIZEREDRAW, 4},
    {"#3", controls::buttonWndProc, 0, kControlWords},
    {"#4", controls::menu::menuProc, CS_SYNCPAINT | CS_SAVEBITS, 0},
    {"#5", controls::staticWndProc, 0, kControlWords},
    {"#6", controls::entryFieldWndProc, 0, controls::kStateWindowWords},
    {"#7", controls::listBoxWndProc, 0, controls::kStateWindowWords},
    {"#2", controls::comboBoxWndProc, 0, controls::kStateWindowWords},
    {"#32", controls::spinButtonWndProc, 0, controls::kStateWindowWords},
    {"#38", controls::sliderWndProc, 0, controls::kStateWindowWords},
    {"#40", controls::notebookWndProc, 0, controls::kStateWindowWords},
};

} // namespace

// The span refers to the constant table itself, which lasts as long as the program, so nothing is
// copied.
std::span<const PreregisteredClass> preregisteredClasses() { return kClasses; }

} // namespace pmx::win
