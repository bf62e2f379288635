/* fields.h - ids of the fields test program's dialog; read by pmxrc and by the program. */
#ifndef CONTROLS_FIELDS_H
#define CONTROLS_FIELDS_H

#define IDD_CONTROLS  4300
#define IDC_OPTIONS   200
#define IDC_CHECK     201
#define IDC_OFF       202
#define IDC_AFTER     203
#define IDC_NAME      210
#define IDC_SHOWN     211
#define IDC_LIST      220
#define IDC_STICKY    230
#define IDC_COLOR     231

#endif
