/* probe.h - ids of the dialog test program's resources; read by pmxrc and by the program. */
#ifndef DIALOG_PROBE_H
#define DIALOG_PROBE_H

#define ID_PROBEICON   4097
#define IDD_PROBE      4200
#define IDC_FIRST      101
#define IDC_SECOND     102
#define IDC_APPLY      103
#define IDC_WRAPPED    110
#define IDC_UNWRAPPED  111
#define IDC_RADIO1     121
#define IDC_RADIO2     122
#define IDC_RADIO3     123
#define IDD_PAGE       4201
#define IDC_PAGECHECK  131

#endif
