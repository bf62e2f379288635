/* fixture.h - ids of the resource-compiler test fixture; read by pmxrc and by the tests. */
#ifndef RES_FIXTURE_H
#define RES_FIXTURE_H

#define ID_BASE      0x100
#define ID_APP       4097
#define ID_ARROW     (ID_APP + 1)
#define ID_LONG      ID_APP + 2   /* no parentheses: used as written */
#define ID_EMPTY     4200
#define ID_COND      4201
#define ID_MENU      4099
#define ID_DLG       4098
#define ID_NODATA    4300
#define ID_MODULE_DLG 4400

#define IDM_OPEN     (ID_BASE + 1)
#define IDM_SAVE     (ID_BASE + 2)
#define IDM_MORE     (ID_BASE | 0x10)
#define IDM_X        ((IDM_MORE << 1) - 1)
#define IDM_DEEP     0x0200
#define IDM_LEAF     (IDM_DEEP + 1)
#define IDM_QUIT     1008

#define IDC_SLIDER   0x74
#define IDC_OFFSET   -(3 * 2)

#if defined(RC_INVOKED) && !defined(__cplusplus)
#define FIXTURE_SEEN_BY_RC 1
#else
/* C code in a header is skipped by the resource compiler. */
struct FixtureRecord { int a; char b[4]; };
static inline int fixtureValue(void) { return 'x'; }
#endif

#endif
