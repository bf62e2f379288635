/* book.h - ids of the notebook test program's resources; read by pmxrc and by the program. */
#ifndef CONTROLS_BOOK_H
#define CONTROLS_BOOK_H

#define IDD_BOOK       4301
#define IDC_NOTEBOOK   291
#define IDD_PAGE1      4302
#define IDD_PAGE2      4303
#define IDD_PAGE3      4304
#define IDD_PAGE4      4305
#define IDD_PAGE5      4306
#define IDD_PAGE6      4307
#define IDD_PAGE7      4308
#define IDD_PAGE8      4309

#define IDC_SPINX      302
#define IDC_SPINY      303
#define IDC_SPINEDGE   307
#define IDC_PAGE1CHECK 309
#define IDC_PRIORITY   356
#define IDC_PRIOFIELD  355
#define IDC_PAGE2CHECK 358
#define IDC_FLASHDELAY 406
#define IDC_PAGE3CHECK 402
#define IDC_PERCENT    607
#define IDC_VERTICAL   457
#define IDC_HOURS      660
#define IDC_MINUTES    661

#endif
