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

/* Window Information dialog (IDD_WINDOWINFO). */
#define IDC_INFO_VIEWX     251   /* viewX when the dialog opened */
#define IDC_INFO_VIEWY     252   /* viewY when the dialog opened */
#define IDC_INFO_LIST      253   /* one line per tracked window */
#define IDC_INFO_RECOVER   254
#define IDC_INFO_STICKY    255
#define IDC_INFO_KIND      256   /* kind label of the selected window */
#define IDC_INFO_CLASS     257   /* its class name */
#define IDC_INFO_POSITION  258   /* its last tracked position */

/* Settings notebook (IDD_SETTINGS) and its eight pages, in notebook order. */
#define IDC_NOTEBOOK       291
#define IDD_PAGE_MISC1     4102
#define IDD_PAGE_MISC2     4103
#define IDD_PAGE_DISPLAY   4104
#define IDD_PAGE_STICKY    4105
#define IDD_PAGE_COLORS1   4106
#define IDD_PAGE_COLORS2   4107
#define IDD_PAGE_PANNING   4108
#define IDD_PAGE_KEYBOARD  4109

/* Page 1, Misc1. */
#define IDC_DESKTOPSGROUP  301
#define IDC_XDESKTOPS      302
#define IDC_YDESKTOPS      303
#define IDC_XSTART         304
#define IDC_YSTART         305
#define IDC_MOUSEGROUP     306
#define IDC_EDGEPUSH       307
#define IDC_SLEEPTIME      308
#define IDC_REPOSITION     309
#define IDC_CLICKACTIVATE  310

/* Page 2, Misc2. */
#define IDC_WPSGROUP       351
#define IDC_HOLDWPS        352
#define IDC_WPSNAME        353
#define IDC_PRIORITYGROUP  354
#define IDC_PRIORITYVALUE  355
#define IDC_PRIORITY       356
#define IDC_SHUTDOWNGROUP  357
#define IDC_RECOVER        358
#define IDC_SWITCHGROUP    359
#define IDC_SWITCHTOFOCUS  360

/* Page 3, Display. */
#define IDC_DISPLAYGROUP   401
#define IDC_STARTMIN       402
#define IDC_SHOWTITLEBAR   403
#define IDC_FLOAT          404
#define IDC_FLASH          405
#define IDC_FLASHDELAY     406
#define IDC_FLASHVALUE     407
#define IDC_SHOWWINDOWS    408
#define IDC_SHOWTEXT       409
#define IDC_FACENAME       410

/* Page 4, Sticky. */
#define IDC_STICKYGROUP    451
#define IDC_STICKYLIST     452
#define IDC_STICKYADD      453
#define IDC_STICKYDELETE   454
#define IDC_WINDOWLIST     455
#define IDC_STICKYTAKE     456

/* Pages 5 and 6, Colors1 and Colors2. */
#define IDC_COLORNORMAL     501
#define IDC_COLORCURRENT    502
#define IDC_COLORDIVIDER    503
#define IDC_COLORNORMALAPP  551
#define IDC_COLORCURRENTAPP 552
#define IDC_COLORAPPBORDER  553

/* Page 7, Panning. */
#define IDC_PANGROUP       601
#define IDC_PANTOP         602
#define IDC_PANBOTTOM      603
#define IDC_PANLEFT        604
#define IDC_PANRIGHT       605
#define IDC_WRAPAROUND     606
#define IDC_XSCROLL        607
#define IDC_YSCROLL        608
#define IDC_XSCROLLPIXELS  609
#define IDC_YSCROLLPIXELS  610

/* Page 8, Keyboard. */
#define IDC_HOTKEYGROUP    651
#define IDC_HOTKEYCTRL     652
#define IDC_HOTKEYSHIFT    653
#define IDC_HOTKEYALT      654
#define IDC_PASSHOTKEYS    655
#define IDC_GRABFOCUS      656

#endif
