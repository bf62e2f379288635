// parser.h - the statements of a PM .rc file.
//
// Top level: ICON (or POINTER) id "file.png"; STRINGTABLE; MENU with MENUITEM,
// MENUITEM SEPARATOR and SUBMENU; DLGTEMPLATE holding one DIALOG with
// PRESPARAMS and its controls: CONTROL, LTEXT, CTEXT, RTEXT, GROUPBOX, ICON,
// PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX, RADIOBUTTON,
// AUTORADIOBUTTON, ENTRYFIELD, LISTBOX, COMBOBOX, SPINBUTTON, SLIDER,
// NOTEBOOK, MLE, each optionally followed by PRESPARAMS and CTLDATA lines.
// CODEPAGE and the load options (PRELOAD, LOADONCALL, MOVEABLE, ...) are
// accepted and have no effect. BEGIN/END and { } are interchangeable.
//
// Style names and class names are whatever os2.h and the included headers
// #define; the default style of each control statement is written with PM's
// names and evaluated against those defines too.
#pragma once

#include "model.h"
#include "tokenstream.h"

namespace pmxrc {

// Reads every statement; throws Error on the first problem.
Resources parseResources(TokenStream &ts, const MacroTable &macros);

} // namespace pmxrc
