/* menu_ids.h - resource and item ids of the menu tests. */
#define ID_POPUP 300
#define IDM_FIRST 301
#define IDM_SECOND 302
#define IDM_DISABLED 303
#define IDM_CHECKED 304
#define IDM_MORE 305
#define IDM_INNER 306
#define IDM_QUIT 307
