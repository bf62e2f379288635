/*
 * resource.h - ids of the program's resources and of its menu commands;
 * read by the resource compiler and by the program.
 */
#ifndef ZEVRINDO_RESOURCE_H
#define ZEVRINDO_RESOURCE_H

#define ID_PAGER       4097   /* the icon, and the title string of the pager */
#define IDD_ABOUT      4098   /* About dialog */
#define IDM_POPUP      4099   /* the pager's popup menu */
#define IDD_WINDOWINFO 4100   /* Window Information dialog */
#define IDD_SETTINGS   4101   /* settings notebook; its pages are 4102 to 4109 */

/* Menu commands of the popup menu and of the frame's system menu. */
#define IDM_ABOUT      1001
#define IDM_CONFIGURE  1002
#define IDM_WINDOWINFO 1003
#define IDM_RECOVER    1004
#define IDM_LOADCONFIG 1005
#define IDM_SAVECONFIG 1006
#define IDM_MINIMIZE   1007
#define IDM_QUIT       1008

#endif
