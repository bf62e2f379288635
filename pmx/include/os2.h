/*
 * os2.h - the one public header of pmx.
 *
 * Types, structures, constants and the Dos*, Win*, Gpi* and Dev* calls of the
 * OS/2 Control Program and Presentation Manager, as far as pmx implements them.
 * Names, values, field order and signatures are PM's, so PM C++ source compiles
 * against this header unchanged. The INCL_* defines are accepted; every part is
 * always declared.
 *
 * Differences forced by a 64-bit Linux host:
 *   - ULONG/LONG are 32 bits (uint32_t/int32_t), as in PM; pointers are 64 bits,
 *     so MPARAM, MRESULT and structures with pointers are wider than PM's.
 *   - Handles are 32-bit; an HWND is the X window id.
 */
#ifndef PMX_OS2_H
#define PMX_OS2_H

#include <stdint.h>
#include <stddef.h>

#ifdef __cplusplus
/* Marks a single declaration as having C linkage when the header is read by a C++ compiler, and
   expands to nothing in C, where that linkage is already the rule. C linkage keeps the symbol name
   free of C++ mangling, so C and C++ code link to the same entry. */
#define PMX_EXTERN_C extern "C"
/* Opens a linkage block that PMX_END_DECLS has to close. In C++ the pair carries the braces, so a
   begin without its end leaves a brace open across the rest of the including source; in C both are
   empty and the same slip goes unnoticed. */
#define PMX_BEGIN_DECLS extern "C" {
#define PMX_END_DECLS }
#else
#define PMX_EXTERN_C
#define PMX_BEGIN_DECLS
#define PMX_END_DECLS
#endif

#define APIENTRY
#define EXPENTRY
#define _System
/* Default visibility keeps a symbol in the dynamic symbol table even when a module is built with
   hidden visibility. A lookup by name at run time depends on that, so an entry or table to be
   found by DosQueryProcAddr needs this mark as well as C linkage. */
#define PMX_EXPORT __attribute__((visibility("default")))

/* A module's data shared by every process that loads it (DATA SINGLE SHARED).
 * Mark each shared variable PMX_SHARED, e.g.  PMX_SHARED static HWND hwndNotify;
 * DosLoadModule maps the module's "pmx_shared" section onto one shared-memory
 * file per module, user and X display; the first process to load the module
 * starts it from the module's initial values. The mapping works on whole pages,
 * so every PMX_SHARED object starts a page, and the asm statement below ends
 * every translation unit's part of the section on a page boundary (it goes into
 * the section's last subsection, which the assembler places after all others):
 * no other data ever shares a page with shared data. A module whose section is
 * not laid out in whole pages is refused by DosLoadModule.
 *
 * Ordinals: DosQueryProcAddr(hmod, n, ...) with n > 0 looks the entry up by
 * name in the module's optional exported table
 *     extern "C" PMX_EXPORT const char* const pmx_ordinals[] = { "FIRST", "SECOND", NULL };
 * a NULL-terminated list where index i names the entry of ordinal i + 1 (write
 * extern "C" directly on it, not in an extern "C" { } block: a const table at
 * namespace scope is otherwise internal and cannot be found). */
#define PMX_SHARED __attribute__((section("pmx_shared"), aligned(4096)))
#if defined(__GNUC__) && defined(__ELF__)
/* The push and pop leave the compiler in the section it was using, so including the header does
   not disturb the code around it. For a shared object of 32 bytes at the start of a page, such as
   eight 32-bit words, the alignment adds 4064 bytes. In a source file without shared variables the
   offset is 0 and no padding is added. The section is writable and holds file data, because the
   initial values come from there. */
__asm__(".pushsection pmx_shared,\"aw\",@progbits\n.subsection 8191\n.balign 4096\n.popsection");
#endif

/* ---- basic types ---------------------------------------------------------- */
typedef uint32_t ULONG;
/* Not the same as the host's long, which has 64 bits on 64-bit Linux. Passing a LONG to a printf
   format such as %ld therefore needs a cast to long, and a pointer to LONG must not be handed to
   code that expects a pointer to long. */
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef char CHAR;
/* A 32-bit integer and not the C++ bool, so a value keeps its bits when stored: 4 stays 4. Such a
   value counts as true in a condition but is not equal to TRUE, which is 1. Test for zero or
   nonzero instead of comparing with TRUE. */
typedef uint32_t BOOL;
typedef uint32_t BOOL32;
typedef void VOID;
typedef ULONG APIRET;
typedef ULONG ERRORID;
typedef ULONG LHANDLE;
/* All these names are aliases of one 32-bit integer type. The compiler accepts an HPS where an
   HWND is wanted, and two C++ overloads that differ just in the kind of handle would be the same
   function. Keeping the kinds apart is up to the caller. */
typedef LHANDLE HWND, HAB, HMQ, HPS, HDC, HBITMAP, HMODULE, HPOINTER, HACCEL, HENUM,
    HSWITCH, HPROGRAM, HQUEUE, HFILE, HMF, HRGN, HPAL;
typedef ULONG PID, TID;
typedef ULONG HMTX, HEV, HMUX;
typedef LHANDLE HINI;
/* Signed, because the special colours and the system colours below are negative numbers while
   palette indexes and RGB values are zero or positive. Holding one in an unsigned variable turns
   -20 into 4294967276 and upsets comparisons by size. */
typedef LONG COLOR;
/* A pointer type, so that it can carry either an address or a packed integer. Arithmetic on it is
   not meaningful; build and read values through the MPFROM and FROMMP macros, which go through
   uintptr_t and so convert between the 32-bit and the 64-bit width explicitly. */
typedef void *MPARAM;
typedef void *MRESULT;
/* The target is not const, so C++ does not convert a string literal to it and callers write a
   cast, as in (PSZ) "PmMany". The cast does not make the literal writable: a call that fills its
   PSZ argument needs a real buffer. */
typedef char *PSZ;
typedef const char *PCSZ;
typedef char *PCH;
typedef char *PCHAR;
typedef char STR8[8];
/* Points at a whole array of eight characters, so adding 1 moves on by eight bytes. A name of
   eight characters fills the array and leaves no room for a terminating zero; string functions
   that look for one are unsuitable here. */
typedef STR8 *PSTR8;
typedef void *PVOID;
typedef PVOID *PPVOID;
typedef ULONG *PULONG;
typedef LONG *PLONG;
typedef USHORT *PUSHORT;
typedef SHORT *PSHORT;
typedef BYTE *PBYTE;
typedef UCHAR *PUCHAR;
typedef BOOL *PBOOL;
typedef HWND *PHWND;
typedef HMODULE *PHMODULE;
typedef HMTX *PHMTX;
typedef HQUEUE *PHQUEUE;
typedef PID *PPID;
typedef TID *PTID;
/* A neutral carrier for procedure addresses of differing signatures, as used by DosQueryProcAddr
   and WinSetHook. Cast it back to the procedure's true type before a call: calling through this
   type would pass no arguments and is undefined when the signatures differ. */
typedef int (*PFN)(void);
typedef MRESULT(EXPENTRY *PFNWP)(HWND, ULONG, MPARAM, MPARAM);
/* The thread receives one 32-bit value. A pointer has 64 bits on this host and does not fit, so
   data for a new thread has to be handed over in another way, for example as an index or handle. */
typedef VOID(APIENTRY *PFNTHREAD)(ULONG);

#define TRUE 1
#define FALSE 0
#define NULLHANDLE ((LHANDLE)0)
#ifndef NULL
#define NULL 0
#endif

/* Puts l in bits 0 to 15 and h in bits 16 to 31: MAKEULONG(0x1234, 0x5678) gives 0x56781234.
   Cutting l to USHORT first stops a negative value from filling the upper half, so MAKEULONG(-1,
   2) gives 0x0002FFFF. Widening h before the shift avoids overflowing a signed int when its top
   bit is set. */
#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
/* Places l in the low byte and h in the next: MAKEUSHORT(0x12, 0x34) gives 0x3412. The arguments
   are cut to 16 bits and not to 8, so both have to be in the range 0 to 255, or the bits of l run
   into those of h. */
#define MAKEUSHORT(l, h) (((USHORT)(l)) | ((USHORT)(h)) << 8)
#define LOUCHAR(w) ((UCHAR)(w))
#define HIUCHAR(w) ((UCHAR)(((USHORT)(w) >> 8) & 0xff))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l) >> 16) & 0xffff))

/* ---- message parameter packing -------------------------------------------- */
#define MPVOID ((MPARAM)0)
/* Keeps all 64 bits of the address, and PVOIDFROMMP gives them back. LONGFROMMP on such a
   parameter would return just the lower 32 bits, so sender and receiver must agree on which
   parameter holds a pointer. */
#define MPFROMP(p) ((MPARAM)(void *)(p))
#define MPFROMHWND(hwnd) ((MPARAM)(uintptr_t)(ULONG)(hwnd))
#define MPFROMCHAR(ch) ((MPARAM)(uintptr_t)(USHORT)(ch))
/* The value is widened without its sign: -1 becomes 0xFFFF. A receiver that expects negative
   numbers takes SHORT1FROMMP and casts the result to SHORT, which restores -1; without the cast it
   sees 65535. */
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)MAKEULONG(s1, s2))
/* Packs s into bits 0 to 15, uch1 into 16 to 23 and uch2 into 24 to 31, to be read back with
   SHORT1FROMMP, CHAR3FROMMP and CHAR4FROMMP. With s = 0x0004, uch1 = 1 and uch2 = 99 the result is
   0x63010004. This is the shape of the first WM_CHAR parameter, from which the hotkey hook takes
   flags and scan code. */
#define MPFROMSH2CH(s, uch1, uch2) ((MPARAM)(uintptr_t)MAKEULONG(s, MAKEUSHORT(uch1, uch2)))
/* The step through ULONG clears the upper 32 bits of the pointer-sized result, so -1 travels as
   0x00000000FFFFFFFF and not as all ones. Comparing the parameter itself with (MPARAM)-1 fails for
   that reason; extract it with LONGFROMMP first. */
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((VOID *)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp)))
#define CHAR2FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 24))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(uintptr_t)(mp) >> 16))
/* Gives an unsigned ULONG in spite of its name. For a signed quantity assign the result to a LONG
   before testing it: 0xFFFFFFFF is then -1, while the unexamined ULONG is greater than zero. */
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))

#define MRFROMP(p) ((MRESULT)(void *)(p))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(uintptr_t)MAKEULONG(s1, s2))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define PVOIDFROMMR(mr) ((VOID *)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(ULONG)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((ULONG)(uintptr_t)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))

/* ---- geometry -------------------------------------------------------------- */
typedef struct _POINTL { LONG x; LONG y; } POINTL, *PPOINTL;
typedef struct _POINTS { SHORT x; SHORT y; } POINTS, *PPOINTS;
/* PM measures y upwards from the lower edge, so in an ordered rectangle yTop is the larger of the
   two y values. A client area of 200 by 120 is {0, 0, 200, 120}; the height is yTop - yBottom. The
   second member is the bottom and not the top, which matters when a rectangle is initialised by
   position. */
typedef struct _RECTL { LONG xLeft; LONG yBottom; LONG xRight; LONG yTop; } RECTL, *PRECTL;
typedef struct _SIZEL { LONG cx; LONG cy; } SIZEL, *PSIZEL;


/* ---- more scalar types ------------------------------------------------------ */
typedef LONG FIXED;
typedef FIXED *PFIXED;
typedef struct _SIZEF { FIXED cx; FIXED cy; } SIZEF, *PSIZEF;
typedef HPS *PHPS;
typedef HDC *PHDC;
typedef HEV *PHEV;
typedef HSWITCH *PHSWITCH;
typedef HBITMAP *PHBITMAP;
typedef COLOR *PCOLOR;
typedef PSZ *PPSZ;

/* A fixed-point number has its whole part in the upper 16 bits and sixty-five-thousandths of a
   unit in the lower 16, hence the swapped arguments to MAKELONG. MAKEFIXED(1, 0x8000) is
   0x00018000, which stands for 1.5. */
#define MAKEFIXED(intpart, fractpart) MAKELONG(fractpart, intpart)
/* The whole part is signed and the fraction is not, so a negative number is taken apart towards
   minus infinity: -1.5 is 0xFFFE8000, and yields -2 here and 0x8000, a positive half, from
   FIXEDFRAC. Adding the two gives the number back. */
#define FIXEDINT(fx) ((SHORT)HIUSHORT(fx))
#define FIXEDFRAC(fx) (LOUSHORT(fx))
#define MPFROM2CHAR(ch1, ch2) ((MPARAM)(uintptr_t)MAKEUSHORT(ch1, ch2))
/* The severity goes to the upper half and the code to the lower. MAKEERRORID(SEVERITY_ERROR,
   0x1001) is 0x00081001. Compare ERRORIDERROR of an id with a PMERR code; the whole id also
   contains the severity and does not match. */
#define MAKEERRORID(sev, error) ((ERRORID)(MAKEULONG((error), (sev))))
#define ERRORIDERROR(errid) (LOUSHORT(errid))
#define ERRORIDSEV(errid) (HIUSHORT(errid))

/* ---- sizes of names ---------------------------------------------------------- */
#define MAXNAMEL 60
#define CCHMAXPATH 260
#define CCHMAXPATHCOMP 256
#define FACESIZE 32

/* ---- pseudo window handles, window query codes, window words ---------------- */
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
/* HWND_TOP and HWND_BOTTOM are positions in the stacking order and are meant for an insert-behind
   argument. They share the HWND type with real windows, so the compiler does not object when one
   is passed as the window to act on. */
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)
#define HWND_THREADCAPTURE ((HWND)5)
#define HMQ_CURRENT ((HMQ)1)

#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

#define QWL_USER 0
#define QWL_STYLE (-2)
/* A window procedure's address has 64 bits here, so this index belongs with WinQueryWindowPtr and
   WinSetWindowPtr. The ULong functions carry 32 bits and would lose half of it. The letters after
   QW in these names tell the width: L for ULONG, S for USHORT, P for pointer. */
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)
#define QWL_HWNDFOCUSSAVE 0x0018
#define QWL_DEFBUTTON 0x0040
#define QWS_USER 0
#define QWS_ID (-1)
#define QWS_FLAGS 0x0008
#define QWS_RESULT 0x000A
/* From here to QWS_YMINIMIZE the offsets rise by 2, one 16-bit word for each coordinate or size.
   Read them with WinQueryWindowUShort and cast positions to SHORT, since a window to the left of
   or below the screen has a negative coordinate. */
#define QWS_XRESTORE 0x000C
#define QWS_YRESTORE 0x000E
#define QWS_CXRESTORE 0x0010
#define QWS_CYRESTORE 0x0012
#define QWS_XMINIMIZE 0x0014
#define QWS_YMINIMIZE 0x0016

/* Frame flags in QWS_FLAGS. */
#define FF_FLASHWINDOW 0x0001    /* (?) */
#define FF_ACTIVE 0x0002         /* (?) */
#define FF_FLASHHILITE 0x0004    /* (?) */
#define FF_OWNERHIDDEN 0x0008    /* (?) */
#define FF_DLGDISMISSED 0x0010
#define FF_OWNERDISABLED 0x0020  /* (?) */
#define FF_SELECTED 0x0040       /* (?) */
#define FF_NOACTIVATESWP 0x0080  /* (?) */

/* ---- frame control ids ------------------------------------------------------- */
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

/* ---- system values (WinQuerySysValue) --------------------------------------- */
#define SV_SWAPBUTTON 0
#define SV_DBLCLKTIME 1
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_ALARM 6               /* (?) */
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXVSCROLL 22
#define SV_CYHSCROLL 23
#define SV_CXBORDER 26
#define SV_CYBORDER 27
#define SV_CXDLGFRAME 28
#define SV_CYDLGFRAME 29
#define SV_CYTITLEBAR 30
#define SV_CXMINMAXBUTTON 33
#define SV_CYMINMAXBUTTON 34
#define SV_CYMENU 35
#define SV_CXFULLSCREEN 36
#define SV_CYFULLSCREEN 37
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CXPOINTER 40
#define SV_CYPOINTER 41
#define SV_CMOUSEBUTTONS 43
#define SV_MOUSEPRESENT 48
#define SV_CXMOTIONSTART 73
#define SV_CYMOTIONSTART 74

/* ---- window messages ---------------------------------------------------------- */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
#define WM_CALCVALIDRECTS 0x0009
#define WM_SETWINDOWPARAMS 0x000A
#define WM_QUERYWINDOWPARAMS 0x000B
#define WM_HITTEST 0x000C
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_SETSELECTION 0x0010
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_SEM1 0x0025
#define WM_SEM2 0x0026           /* (?) */
#define WM_SEM3 0x0027           /* (?) */
#define WM_SEM4 0x0028           /* (?) */
#define WM_CLOSE 0x0029
/* WinGetMsg returns FALSE when it takes this message from the queue, and that is what ends a
   message loop such as the one in pmmany. Closing a window does not stop the loop in itself: the
   program has to post this message, as pmmany does once its count of open frames reaches zero. */
#define WM_QUIT 0x002A
#define WM_SYSCOLORCHANGE 0x002B
#define WM_PRESPARAMCHANGED 0x002F
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_DRAWITEM 0x0036
#define WM_MEASUREITEM 0x0037
#define WM_CONTROLPOINTER 0x0038
#define WM_QUERYDLGCODE 0x003A
#define WM_INITDLG 0x003B
#define WM_MATCHMNEMONIC 0x003D
#define WM_SAVEAPPLICATION 0x003E
#define WM_FLASHWINDOW 0x0040
#define WM_FORMATFRAME 0x0041
#define WM_UPDATEFRAME 0x0042
#define WM_FOCUSCHANGE 0x0043
#define WM_SETBORDERSIZE 0x0044
#define WM_TRACKFRAME 0x0045
#define WM_MINMAXFRAME 0x0046
#define WM_SETICON 0x0047
#define WM_QUERYICON 0x0048
#define WM_TRANSLATEACCEL 0x004B
#define WM_QUERYTRACKINFO 0x004C
#define WM_QUERYBORDERSIZE 0x004D
#define WM_ERASEBACKGROUND 0x004F
#define WM_QUERYFRAMEINFO 0x0050
#define WM_QUERYFOCUSCHAIN 0x0051
#define WM_OWNERPOSCHANGE 0x0052
#define WM_CALCFRAMERECT 0x0053
#define WM_WINDOWPOSCHANGED 0x0055
#define WM_ADJUSTFRAMEPOS 0x0056
#define WM_QUERYFRAMECTLCOUNT 0x0059
#define WM_REALIZEPALETTE 0x005E
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_MOUSEFIRST 0x0070     /* (?) */
#define WM_MOUSELAST 0x0079      /* (?) */
#define WM_CHAR 0x007A
#define WM_VIOCHAR 0x007B
#define WM_MSGBOXINIT 0x010E
#define WM_MSGBOXDISMISS 0x010F
/* The click, chord and motion messages sit in a range of their own, 0x0410 to 0x0419, away from
   the basic mouse messages at 0x0070 to 0x0079. A range filter over the basic messages alone lets
   these through untested. */
#define WM_CHORD 0x0410
#define WM_BUTTON1MOTIONSTART 0x0411
#define WM_BUTTON1MOTIONEND 0x0412
#define WM_BUTTON1CLICK 0x0413
#define WM_BUTTON2MOTIONSTART 0x0414
#define WM_BUTTON2MOTIONEND 0x0415
#define WM_BUTTON2CLICK 0x0416
#define WM_BUTTON3MOTIONSTART 0x0417
#define WM_BUTTON3MOTIONEND 0x0418
#define WM_BUTTON3CLICK 0x0419
#define WM_EXTMOUSEFIRST 0x0410  /* (?) */
#define WM_EXTMOUSELAST 0x0419   /* (?) */
#define WM_BEGINDRAG 0x0420
#define WM_ENDDRAG 0x0421
#define WM_SINGLESELECT 0x0422
#define WM_OPEN 0x0423
#define WM_CONTEXTMENU 0x0424
/* First number free for a program's own messages. Numbers below it belong to the system or to
   controls, for example the 0x0353 to 0x0366 range of the notebook, so a private message defined
   lower could be taken for one of those. */
#define WM_USER 0x1000

/* ---- message parameter codes: hit tests, commands, scrolling, focus ---------- */
#define HT_NORMAL 0
/* Negative results travel in an MRESULT. Through MRFROMLONG this one becomes 0x00000000FFFFFFFF on
   a 64-bit host, so the caller has to convert the low 32 bits to LONG before comparing with these
   names. */
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)

#define CMDSRC_OTHER 0
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3

#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_LINELEFT 1            /* (?) */
#define SB_LINERIGHT 2           /* (?) */
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_PAGELEFT 3            /* (?) */
#define SB_PAGERIGHT 4           /* (?) */
#define SB_SLIDERTRACK 5
#define SB_SLIDERPOSITION 6
#define SB_ENDSCROLL 7

#define FC_NOSETFOCUS 0x0001
#define FC_NOLOSEFOCUS 0x0002
#define FC_NOSETACTIVE 0x0004
#define FC_NOLOSEACTIVE 0x0008
#define FC_NOSETSELECTION 0x0010
#define FC_NOLOSESELECTION 0x0020

#define CVR_ALIGNLEFT 0x0004     /* (?) */
#define CVR_ALIGNBOTTOM 0x0008   /* (?) */
#define CVR_ALIGNRIGHT 0x0010    /* (?) */
#define CVR_ALIGNTOP 0x0020      /* (?) */
#define CVR_REDRAW 0x0040        /* (?) */

#define QFC_NEXTINCHAIN 0x0001   /* (?) */
#define QFC_ACTIVE 0x0002        /* (?) */
#define QFC_FRAME 0x0003         /* (?) */
#define QFC_SELECTACTIVE 0x0004  /* (?) */
#define QFC_PARTOFCHAIN 0x0005   /* (?) */

#define FI_FRAME 0x0001          /* (?) */
#define FI_OWNERHIDE 0x0002      /* (?) */
#define FI_ACTIVATEOK 0x0004     /* (?) */
#define FI_NOMOVEWITHOWNER 0x0008 /* (?) */

#define TID_CURSOR 0xFFFF
#define TID_SCROLL 0xFFFE
#define TID_FLASHWINDOW 0xFFFD
/* Upper limit for the timer ids a program chooses. The system's own timers above use ids from
   0xFFFD to 0xFFFF and reach windows by the same WM_TIMER message, so a procedure should act on
   the ids it knows and pass others on. */
#define TID_USERMAX 0x7FFF

/* WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS: which WNDPARAMS fields are used. */
#define WPM_TEXT 0x0001          /* (?) */
#define WPM_CTLDATA 0x0002       /* (?) */
#define WPM_PRESPARAMS 0x0004    /* (?) */
#define WPM_CCHTEXT 0x0008       /* (?) */
#define WPM_CBCTLDATA 0x0010     /* (?) */
#define WPM_CBPRESPARAMS 0x0020  /* (?) */

/* ---- window positioning: SWP_* and AWP_* ------------------------------------- */
#define SWP_SIZE 0x0001
/* Each flag says which arguments of WinSetWindowPos count: this one x and y, SWP_SIZE cx and cy,
   SWP_ZORDER the insert-behind window. The hook library raises the pager with four zeros and no
   move or size flag, and so leaves its place and size alone. Adding SWP_MOVE there would send it
   to the lower left corner. */
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000
#define SWP_NOAUTOCLOSE 0x8000

/* These flags begin at bit 16, above the highest SWP flag 0x8000, so both kinds can be combined in
   one 32-bit word without colliding. */
#define AWP_MINIMIZED 0x00010000
#define AWP_MAXIMIZED 0x00020000
#define AWP_RESTORED 0x00040000
#define AWP_ACTIVATE 0x00080000
#define AWP_DEACTIVATE 0x00100000

/* ---- keyboard: KC_* flags and VK_* virtual keys ------------------------------- */
#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
/* Says that the scan code field of WM_CHAR holds a value. The hotkey hook adds it to the modifiers
   it requires: Ctrl and Alt make 0x30, with this bit 0x34. Flags of 0x36 contain all of those bits
   and pass; 0x14 lacks Alt and is refused. */
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
/* Press and release of a key arrive as the same WM_CHAR message and this bit marks the release.
   Code that acts on a keystroke without looking at it acts twice for each tap. */
#define KC_KEYUP 0x0040
/* Set when the key was already down before this message, as happens when a held key repeats. It
   separates the first press from the repeats; a toggle that ignores it flips again and again while
   the key is held. */
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800
#define KC_TOGGLE 0x1000
#define KC_INVALIDCHAR 0x2000

#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_MENU VK_F10

/* ---- frame creation flags, frame/window/class styles -------------------------- */
#define FCF_TITLEBAR 0x00000001
#define FCF_SYSMENU 0x00000002
#define FCF_MENU 0x00000004
#define FCF_SIZEBORDER 0x00000008
#define FCF_MINBUTTON 0x00000010
#define FCF_MAXBUTTON 0x00000020
/* The union of the minimise and maximise bits, 0x10 and 0x20. Since it is two bits, a test with &
   alone is true when just one button is asked for; compare the masked value with 0x30 to require
   both. */
#define FCF_MINMAX 0x00000030
#define FCF_VERTSCROLL 0x00000040
#define FCF_HORZSCROLL 0x00000080
#define FCF_DLGBORDER 0x00000100
#define FCF_BORDER 0x00000200
#define FCF_SHELLPOSITION 0x00000400
#define FCF_TASKLIST 0x00000800
#define FCF_NOBYTEALIGN 0x00001000
#define FCF_NOMOVEWITHOWNER 0x00002000
#define FCF_ICON 0x00004000
#define FCF_ACCELTABLE 0x00008000
#define FCF_SYSMODAL 0x00010000
#define FCF_SCREENALIGN 0x00020000
#define FCF_MOUSEALIGN 0x00040000
#define FCF_HIDEBUTTON 0x01000000
#define FCF_HIDEMAX 0x01000020
#define FCF_CLOSEBUTTON 0x04000000
#define FCF_AUTOICON 0x40000000
/* Made up of 0x003F (title bar, system menu, menu, sizing border, minimise and maximise), 0x0C00
   (shell position, task list) and 0xC000 (icon, accelerators). The menu, icon and accelerator
   parts call for resources in the program. A frame without resources lists its own flags, as
   pmmany does with a sum of 0x080B. */
#define FCF_STANDARD 0x0000CC3F

#define FS_ICON 0x00000001
#define FS_ACCELTABLE 0x00000002
#define FS_SHELLPOSITION 0x00000004
/* The frame styles are numbered apart from the creation flags: the task list is 0x0008 here and
   0x0800 as FCF_TASKLIST. Using a name of one family where the other is expected compiles and
   selects a different feature; 0x0008 among creation flags is the sizing border. */
#define FS_TASKLIST 0x00000008
#define FS_NOBYTEALIGN 0x00000010
#define FS_NOMOVEWITHOWNER 0x00000020
#define FS_SYSMODAL 0x00000040
#define FS_DLGBORDER 0x00000080
#define FS_BORDER 0x00000100
#define FS_SCREENALIGN 0x00000200
#define FS_MOUSEALIGN 0x00000400
#define FS_SIZEBORDER 0x00000800
#define FS_AUTOICON 0x00001000
#define FS_STANDARD 0x0000000F

#define WS_VISIBLE 0x80000000
#define WS_DISABLED 0x40000000
#define WS_CLIPCHILDREN 0x20000000
#define WS_CLIPSIBLINGS 0x10000000
#define WS_PARENTCLIP 0x08000000
#define WS_SAVEBITS 0x04000000
#define WS_SYNCPAINT 0x02000000
#define WS_MINIMIZED 0x01000000
#define WS_MAXIMIZED 0x00800000
#define WS_ANIMATE 0x00400000
/* Generic styles stay in bits 16 and up, which leaves the lower 16 bits to the window's class.
   That is why values such as BS_DEFAULT and ES_UNREADABLE can be combined with WS_GROUP, and why
   the low bits cannot be understood without knowing the class. */
#define WS_GROUP 0x00010000
#define WS_TABSTOP 0x00020000
#define WS_MULTISELECT 0x00040000

#define CS_MOVENOTIFY 0x00000001
/* The whole window is to be repainted when its size changes, where otherwise the part that was
   already visible can be kept. Painting that depends on the window's size, such as centred
   content, needs it. From CS_SYNCPAINT on, the bits equal those of the window styles of the same
   names. */
#define CS_SIZEREDRAW 0x00000004
#define CS_HITTEST 0x00000008
#define CS_PUBLIC 0x00000010
#define CS_FRAME 0x00000020
#define CS_SYNCPAINT 0x02000000
#define CS_SAVEBITS 0x04000000
#define CS_PARENTCLIP 0x08000000
#define CS_CLIPSIBLINGS 0x10000000
#define CS_CLIPCHILDREN 0x20000000

/* ---- system commands (WM_SYSCOMMAND, system and min/max menu items) ----------- */
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_NEXT 0x8005
#define SC_APPMENU 0x8006
#define SC_SYSMENU 0x8007
#define SC_RESTORE 0x8008
#define SC_NEXTFRAME 0x8009
#define SC_NEXTWINDOW 0x8010
#define SC_TASKMANAGER 0x8011
#define SC_HIDE 0x802A

/* ---- tracking (WinTrackRect, WM_TRACKFRAME) ------------------------------------ */
#define TF_LEFT 0x0001
#define TF_TOP 0x0002
#define TF_RIGHT 0x0004
#define TF_BOTTOM 0x0008
/* Moving is expressed as tracking all four sides together: 0x1 | 0x2 | 0x4 | 0x8 is 0xF. A test
   for one side with & is therefore also true during a move, so look for the full value first. */
#define TF_MOVE 0x000F
#define TF_SETPOINTERPOS 0x0010
#define TF_GRID 0x0020
#define TF_STANDARD 0x0040
#define TF_ALLINBOUNDARY 0x0080
#define TF_VALIDATETRACKRECT 0x0100
#define TF_PARTINBOUNDARY 0x0200

/* Title-bar control messages (WC_TITLEBAR). */
#define TBM_SETHILITE 0x01E3
#define TBM_QUERYHILITE 0x01E4

/* ---- preregistered window classes (integer atoms as pseudo-pointers) ---------- */
#define WC_FRAME ((PSZ)(uintptr_t)0xFFFF0001u)
/* An integer dressed as a string pointer: the value is 0x00000000FFFF0002 on a 64-bit host and no
   string is stored there. Code that takes a class name has to recognise these values before it
   reads a character, since following such a pointer is an invalid memory access. */
#define WC_COMBOBOX ((PSZ)(uintptr_t)0xFFFF0002u)
#define WC_BUTTON ((PSZ)(uintptr_t)0xFFFF0003u)
#define WC_MENU ((PSZ)(uintptr_t)0xFFFF0004u)
#define WC_STATIC ((PSZ)(uintptr_t)0xFFFF0005u)
#define WC_ENTRYFIELD ((PSZ)(uintptr_t)0xFFFF0006u)
#define WC_LISTBOX ((PSZ)(uintptr_t)0xFFFF0007u)
#define WC_SCROLLBAR ((PSZ)(uintptr_t)0xFFFF0008u)
#define WC_TITLEBAR ((PSZ)(uintptr_t)0xFFFF0009u)
#define WC_MLE ((PSZ)(uintptr_t)0xFFFF000Au)
#define WC_APPSTAT ((PSZ)(uintptr_t)0xFFFF0010u)
#define WC_KBDSTAT ((PSZ)(uintptr_t)0xFFFF0011u)
#define WC_PECIC ((PSZ)(uintptr_t)0xFFFF0012u)
#define WC_DBE_KKPOPUP ((PSZ)(uintptr_t)0xFFFF0013u)
#define WC_SPINBUTTON ((PSZ)(uintptr_t)0xFFFF0020u)
#define WC_CONTAINER ((PSZ)(uintptr_t)0xFFFF0025u)
#define WC_SLIDER ((PSZ)(uintptr_t)0xFFFF0026u)
#define WC_VALUESET ((PSZ)(uintptr_t)0xFFFF0027u)
#define WC_NOTEBOOK ((PSZ)(uintptr_t)0xFFFF0028u)
#define WC_CIRCULARSLIDER ((PSZ)(uintptr_t)0xFFFF0041u)

/* ---- static controls ---------------------------------------------------------- */
#define SS_TEXT 0x0001
#define SS_GROUPBOX 0x0002
/* The static types from SS_TEXT to SS_SYSICON are consecutive numbers and not bits; 3 here is also
   1 | 2. Mask out the type and compare for equality. Testing & SS_TEXT would be true for an icon
   as well. */
#define SS_ICON 0x0003
#define SS_BITMAP 0x0004
#define SS_FGNDRECT 0x0005
#define SS_HALFTONERECT 0x0006
#define SS_BKGNDRECT 0x0007
#define SS_FGNDFRAME 0x0008
#define SS_HALFTONEFRAME 0x0009
#define SS_BKGNDFRAME 0x000A
#define SS_SYSICON 0x000B
#define SS_AUTOSIZE 0x0040
#define SM_SETHANDLE 0x0100
#define SM_QUERYHANDLE 0x0101

/* ---- buttons ------------------------------------------------------------------ */
#define BS_PUSHBUTTON 0x0000
#define BS_CHECKBOX 0x0001
#define BS_AUTOCHECKBOX 0x0002
/* The kinds of button are numbers in the lowest four bits, so a button has one kind and two of
   them must not be combined: BS_CHECKBOX | BS_AUTOCHECKBOX is 3, a radio button. From BS_TEXT on
   the values are separate bits which may be added to a kind. */
#define BS_RADIOBUTTON 0x0003
#define BS_AUTORADIOBUTTON 0x0004
#define BS_3STATE 0x0005
#define BS_AUTO3STATE 0x0006
#define BS_USERBUTTON 0x0007
#define BS_PRIMARYSTYLES 0x000F  /* (?) */
#define BS_TEXT 0x0010
#define BS_MINIICON 0x0020
#define BS_BITMAP 0x0040
#define BS_ICON 0x0080
#define BS_HELP 0x0100
#define BS_SYSCOMMAND 0x0200
#define BS_DEFAULT 0x0400
#define BS_NOPOINTERFOCUS 0x0800
#define BS_NOBORDER 0x1000
#define BS_NOCURSORSELECT 0x2000
#define BS_AUTOSIZE 0x4000

#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

/* Notification codes are unique just within one class of control: 1 is also LN_SELECT, SLN_CHANGE
   and CBN_EFCHANGE. A WM_CONTROL handler has to look at the control's id before it interprets the
   code. */
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

/* USERBUTTON.fsState / fsStateOld */
#define BDS_HILITED 0x0100       /* (?) */
#define BDS_DISABLED 0x0200      /* (?) */
#define BDS_DEFAULT 0x0400       /* (?) */

/* ---- entry fields ------------------------------------------------------------- */
#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_AUTOSCROLL 0x0004
#define ES_MARGIN 0x0008
#define ES_AUTOTAB 0x0010
#define ES_READONLY 0x0020
#define ES_COMMAND 0x0040
#define ES_UNREADABLE 0x0080
#define ES_AUTOSIZE 0x0200

#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C

#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020
#define EN_INSERTMODETOGGLE 0x0040

/* ---- list boxes ----------------------------------------------------------------- */
#define LS_MULTIPLESEL 0x0001
#define LS_OWNERDRAW 0x0002
#define LS_NOADJUSTPOS 0x0004
#define LS_HORZSCROLL 0x0008
#define LS_EXTENDEDSEL 0x0010

#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016A
#define LM_SEARCHSTRING 0x016B
#define LM_SETITEMHEIGHT 0x016C
#define LM_QUERYTOPINDEX 0x016D
#define LM_DELETEALL 0x016E

#define LIT_CURSOR (-4)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)
/* Shares -1 with LIT_FIRST and LIT_END; which is meant depends on the place. As a result it says
   that no item is selected, as a search start it means from the beginning, and as an insert
   position it means after the last item. Results come back as 16 bits, 0xFFFF, and need sign
   extension before this comparison. */
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)

#define LSS_SUBSTRING 0x0001
#define LSS_PREFIX 0x0002
#define LSS_CASESENSITIVE 0x0004

#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

/* ---- combo boxes ---------------------------------------------------------------- */
#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0004

#define CBM_SHOWLIST 0x0170
#define CBM_HILITE 0x0171
#define CBM_ISLISTSHOWING 0x0172

#define CBID_LIST 0x029A
#define CBID_EDIT 0x029B

#define CBN_EFCHANGE 1
#define CBN_EFSCROLL 2
#define CBN_MEMERROR 3
#define CBN_LBSELECT 4
#define CBN_LBSCROLL 5
/* Carries the value 6 in the notification half of WM_CONTROL, next to the codes for the entry
   field and the list of the same combo box. One handler thus receives events of both parts under a
   single control id. */
#define CBN_SHOWLIST 6
#define CBN_ENTER 7

/* ---- spin buttons --------------------------------------------------------------- */
#define SPBS_ALLCHARACTERS 0x00000000
#define SPBS_NUMERICONLY 0x00000001
#define SPBS_READONLY 0x00000002
#define SPBS_JUSTRIGHT 0x00000004
#define SPBS_JUSTLEFT 0x00000008
/* Equal to the right and left bits together, 0x4 | 0x8. Alignment is a two-bit field, so mask with
   0xC and compare: a test for SPBS_JUSTLEFT with & alone is also true for a centred field. */
#define SPBS_JUSTCENTER 0x0000000C
#define SPBS_SERVANT 0x00000000
#define SPBS_MASTER 0x00000010
#define SPBS_NOBORDER 0x00000020
#define SPBS_PADWITHZEROS 0x00000080
#define SPBS_FASTSPIN 0x00000100

#define SPBM_OVERRIDESETLIMITS 0x0200
#define SPBM_QUERYLIMITS 0x0201
#define SPBM_SETTEXTLIMIT 0x0202
#define SPBM_SPINUP 0x0203
#define SPBM_SPINDOWN 0x0204
#define SPBM_QUERYVALUE 0x0205
#define SPBM_SETARRAY 0x0206
#define SPBM_SETLIMITS 0x0207
#define SPBM_SETCURRENTVALUE 0x0208
#define SPBM_SETMASTER 0x0209

#define SPBQ_UPDATEIFVALID 0
#define SPBQ_ALWAYSUPDATE 1
#define SPBQ_DONOTUPDATE 3

#define SPBN_UPARROW 0x020A
#define SPBN_DOWNARROW 0x020B
#define SPBN_ENDSPIN 0x020C
#define SPBN_CHANGE 0x020D
#define SPBN_SETFOCUS 0x020E
#define SPBN_KILLFOCUS 0x020F

/* ---- sliders -------------------------------------------------------------------- */
#define SLS_HORIZONTAL 0x00000000
#define SLS_VERTICAL 0x00000001
#define SLS_CENTER 0x00000000
#define SLS_BOTTOM 0x00000002
#define SLS_TOP 0x00000004
/* Has the same value as SLS_BOTTOM, as SLS_RIGHT has that of SLS_TOP. The SLS_VERTICAL bit decides
   which reading applies, so a change of orientation also changes what the alignment and button
   bits mean. */
#define SLS_LEFT 0x00000002
#define SLS_RIGHT 0x00000004
#define SLS_SNAPTOINCREMENT 0x00000008
#define SLS_BUTTONSBOTTOM 0x00000010
#define SLS_BUTTONSTOP 0x00000020
#define SLS_BUTTONSLEFT 0x00000010
#define SLS_BUTTONSRIGHT 0x00000020
#define SLS_OWNERDRAW 0x00000040
#define SLS_READONLY 0x00000080
#define SLS_RIBBONSTRIP 0x00000100
#define SLS_HOMEBOTTOM 0x00000000
#define SLS_HOMETOP 0x00000200
#define SLS_HOMELEFT 0x00000000
#define SLS_HOMERIGHT 0x00000200
#define SLS_PRIMARYSCALE1 0x00000000
#define SLS_PRIMARYSCALE2 0x00000400

#define SLM_ADDDETENT 0x0369
#define SLM_QUERYDETENTPOS 0x036A
#define SLM_QUERYSCALETEXT 0x036B
#define SLM_QUERYSLIDERINFO 0x036C
#define SLM_QUERYTICKPOS 0x036D
#define SLM_QUERYTICKSIZE 0x036E
#define SLM_REMOVEDETENT 0x036F
#define SLM_SETSCALETEXT 0x0370
#define SLM_SETSLIDERINFO 0x0371
#define SLM_SETTICKSIZE 0x0372

#define SMA_SHAFTDIMENSIONS 0x0000
#define SMA_SHAFTPOSITION 0x0001
#define SMA_SLIDERARMDIMENSIONS 0x0002
#define SMA_SLIDERARMPOSITION 0x0003
/* The SMA names form two groups that both begin at 0. The first selects a part of the slider, the
   second the unit of the value, so SMA_SHAFTDIMENSIONS and SMA_RANGEVALUE are one number. Their
   position in the message parameter is what gives them meaning. */
#define SMA_RANGEVALUE 0x0000
#define SMA_INCREMENTVALUE 0x0001
#define SMA_SCALE1 0x0001
#define SMA_SCALE2 0x0002
#define SMA_SETALLTICKS 0xFFFF

#define SLN_CHANGE 1
#define SLN_SLIDERTRACK 2
#define SLN_SETFOCUS 3
#define SLN_KILLFOCUS 4

/* ---- notebooks ------------------------------------------------------------------ */
#define BKS_BACKPAGESBR 0x00000001
#define BKS_BACKPAGESBL 0x00000002
#define BKS_BACKPAGESTR 0x00000004
#define BKS_BACKPAGESTL 0x00000008
#define BKS_MAJORTABRIGHT 0x00000010
#define BKS_MAJORTABLEFT 0x00000020
#define BKS_MAJORTABTOP 0x00000040
#define BKS_MAJORTABBOTTOM 0x00000080
#define BKS_SQUARETABS 0x00000000
#define BKS_ROUNDEDTABS 0x00000100
#define BKS_POLYGONTABS 0x00000200
#define BKS_SOLIDBIND 0x00000000
#define BKS_SPIRALBIND 0x00000400
#define BKS_STATUSTEXTLEFT 0x00000000
#define BKS_STATUSTEXTRIGHT 0x00001000
#define BKS_STATUSTEXTCENTER 0x00002000
#define BKS_TABTEXTLEFT 0x00000000
#define BKS_TABTEXTRIGHT 0x00004000
#define BKS_TABTEXTCENTER 0x00008000
/* Same bit as BKS_POLYGONTABS. The number by itself cannot tell which of the two was intended, so
   code that examines notebook styles has to use the rest of the style word to decide. */
#define BKS_BUTTONAREA 0x00000200
#define BKS_TABBEDDIALOG 0x00000800

#define BKM_CALCPAGERECT 0x0353
#define BKM_DELETEPAGE 0x0354
#define BKM_INSERTPAGE 0x0355
#define BKM_INVALIDATETABS 0x0356
#define BKM_TURNTOPAGE 0x0357
#define BKM_QUERYPAGECOUNT 0x0358
#define BKM_QUERYPAGEID 0x0359
#define BKM_QUERYPAGEDATA 0x035A
#define BKM_QUERYPAGEWINDOWHWND 0x035B
#define BKM_QUERYTABBITMAP 0x035C
#define BKM_QUERYTABTEXT 0x035D
#define BKM_SETDIMENSIONS 0x035E
#define BKM_SETPAGEDATA 0x035F
#define BKM_SETPAGEWINDOWHWND 0x0360
#define BKM_SETSTATUSLINETEXT 0x0361
#define BKM_SETTABBITMAP 0x0362
#define BKM_SETTABTEXT 0x0363
#define BKM_SETNOTEBOOKCOLORS 0x0364
#define BKM_QUERYPAGESTYLE 0x0365
#define BKM_QUERYSTATUSLINETEXT 0x0366

/* Page order */
#define BKA_LAST 0x0002
/* The BKA values are reused from group to group: 0x0004 is also BKA_TAB, for deleting, and 0x0002
   is BKA_LAST, BKA_MINORTAB and BKA_SINGLE. Check that a name comes from the group its message
   takes; the compiler cannot notice a mix-up. */
#define BKA_FIRST 0x0004
#define BKA_NEXT 0x0008
#define BKA_PREV 0x0010
#define BKA_TOP 0x0020
/* Page style */
#define BKA_STATUSTEXTON 0x0001
#define BKA_MAJOR 0x0040
#define BKA_MINOR 0x0080
#define BKA_AUTOPAGESIZE 0x0100
#define BKA_END 0x0200
/* Dimensions */
#define BKA_MAJORTAB 0x0001
#define BKA_MINORTAB 0x0002
#define BKA_PAGEBUTTON 0x0100
/* Deletion */
#define BKA_SINGLE 0x0002
#define BKA_TAB 0x0004
#define BKA_ALL 0x0001
/* Tab type */
#define BKA_TEXT 0x0400
#define BKA_BITMAP 0x0800

#define BKN_PAGESELECTED 0x0082
#define BKN_NEWPAGESIZE 0x0083
#define BKN_HELP 0x0084
#define BKN_PAGEDELETED 0x0085
#define BKN_PAGESELECTEDPENDING 0x0086

#define BOOKERR_INVALID_PARAMETERS (-1)

/* ---- menus ---------------------------------------------------------------------- */
#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_OWNERDRAW 0x0008
#define MIS_SUBMENU 0x0010
#define MIS_MULTMENU 0x0020
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIS_BUTTONSEPARATOR 0x0200
#define MIS_BREAK 0x0400
#define MIS_BREAKSEPARATOR 0x0800
#define MIS_GROUP 0x1000
#define MIS_SINGLE 0x2000

#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
/* The attribute bits are changed with a mask and a value, so one can be altered while the others
   stay. They occupy the high bits of a 16-bit word; keep them in a USHORT, as a SHORT holding this
   one is negative. */
#define MIA_HILITED 0x8000

#define MS_ACTIONBAR 0x00000001
#define MS_TITLEBUTTON 0x00000002
#define MS_VERTICALFLIP 0x00000004
#define MS_CONDITIONALCASCADE 0x00000040

#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)
/* The positions below zero are requests and not indexes, since items count from 0. MIT_END shares
   -1 with the error results, so a returned -1 means failure or nothing found, while the same
   number passed in as a position asks for the end of the menu. */
#define MIT_FIRST (-2)
#define MIT_LAST (-3)
#define MID_NONE MIT_NONE
#define MID_ERROR (-1)

#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191
#define MM_SETITEMATTR 0x0192
#define MM_ISITEMVALID 0x0193
#define MM_QUERYITEMRECT 0x0194
#define MM_QUERYDEFAULTITEMID 0x0431
#define MM_SETDEFAULTITEMID 0x0432

/* WinPopupMenu flags: placement, initial state, allowed input. */
#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_NONE 0x0000
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
/* Equals the values for buttons 1 and 2 combined, 0x08 | 0x10. The initially pressed button is
   thus a two-bit field that names one button. The later values without DOWN are separate bits and
   may be added up to allow several buttons. */
#define PU_MOUSEBUTTON3DOWN 0x0018
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_MOUSEBUTTON3 0x0100
#define PU_KEYBOARD 0x0200

/* ---- scroll bars ---------------------------------------------------------------- */
#define SBS_HORZ 0
#define SBS_VERT 1
#define SBM_SETSCROLLBAR 0x01A0
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_QUERYRANGE 0x01A3

/* ---- dialogs -------------------------------------------------------------------- */
#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200
#define DLGC_MLE 0x0400

#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

#define EDI_FIRSTTABITEM 0
#define EDI_LASTTABITEM 1
#define EDI_NEXTTABITEM 2
#define EDI_PREVTABITEM 3
#define EDI_FIRSTGROUPITEM 4
#define EDI_LASTGROUPITEM 5
#define EDI_NEXTGROUPITEM 6
#define EDI_PREVGROUPITEM 7

/* ---- message boxes -------------------------------------------------------------- */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
/* A message box style is a sum of fields: buttons in the lowest hex digit, icon in the next,
   default button in the third, and behaviour in the fourth. MB_YESNO | MB_QUERY | MB_DEFBUTTON2 is
   0x0114. Take one value from each of the first three fields: question | exclamation is 0x30, the
   information icon. */
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_CUANOTIFICATION 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_CUAWARNING 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_CUACRITICAL 0x0040
#define MB_QUERY MB_ICONQUESTION
#define MB_WARNING MB_CUAWARNING
#define MB_INFORMATION MB_ICONASTERISK
#define MB_CRITICAL MB_CUACRITICAL
#define MB_ERROR MB_CRITICAL
#define MB_CUSTOMICON 0x0080
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000
#define MB_NONMODAL 0x8000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
/* A result of 0x0000FFFF in the ULONG that WinMessageBox returns, which is not the same as
   (ULONG)-1. Comparing with -1 misses it. Test for the expected button ids and treat anything else
   as no answer. */
#define MBID_ERROR 0xFFFF

/* ---- presentation parameters ---------------------------------------------------- */
#define PP_FOREGROUNDCOLOR 1
/* Many colours come as a pair of ids, one for an RGB value and one for a colour index. The number
   stored is read according to the id: the value 2 is red as an index but an almost black blue as
   RGB. */
#define PP_FOREGROUNDCOLORINDEX 2
#define PP_BACKGROUNDCOLOR 3
#define PP_BACKGROUNDCOLORINDEX 4
#define PP_HILITEFOREGROUNDCOLOR 5
#define PP_HILITEFOREGROUNDCOLORINDEX 6
#define PP_HILITEBACKGROUNDCOLOR 7
#define PP_HILITEBACKGROUNDCOLORINDEX 8
#define PP_DISABLEDFOREGROUNDCOLOR 9
#define PP_DISABLEDFOREGROUNDCOLORINDEX 10
#define PP_DISABLEDBACKGROUNDCOLOR 11
#define PP_DISABLEDBACKGROUNDCOLORINDEX 12
#define PP_BORDERCOLOR 13
#define PP_BORDERCOLORINDEX 14
/* The value is text, a point size and a face name, and its length includes the terminating zero,
   unlike the four-byte colours. PmxDropFont below sets this parameter on a window and so causes a
   WM_PRESPARAMCHANGED. */
#define PP_FONTNAMESIZE 15
#define PP_FONTHANDLE 16
#define PP_ACTIVECOLOR 18
#define PP_ACTIVECOLORINDEX 19
#define PP_INACTIVECOLOR 20
#define PP_INACTIVECOLORINDEX 21
#define PP_ACTIVETEXTFGNDCOLOR 22
#define PP_ACTIVETEXTFGNDCOLORINDEX 23
#define PP_ACTIVETEXTBGNDCOLOR 24
#define PP_ACTIVETEXTBGNDCOLORINDEX 25
#define PP_INACTIVETEXTFGNDCOLOR 26
#define PP_INACTIVETEXTFGNDCOLORINDEX 27
#define PP_INACTIVETEXTBGNDCOLOR 28
#define PP_INACTIVETEXTBGNDCOLORINDEX 29
#define PP_SHADOW 30
#define PP_MENUFOREGROUNDCOLOR 31
#define PP_MENUFOREGROUNDCOLORINDEX 32
#define PP_MENUBACKGROUNDCOLOR 33
#define PP_MENUBACKGROUNDCOLORINDEX 34
#define PP_MENUHILITEFGNDCOLOR 35
#define PP_MENUHILITEFGNDCOLORINDEX 36
#define PP_MENUHILITEBGNDCOLOR 37
#define PP_MENUHILITEBGNDCOLORINDEX 38
#define PP_MENUDISABLEDFGNDCOLOR 39
#define PP_MENUDISABLEDFGNDCOLORINDEX 40
#define PP_MENUDISABLEDBGNDCOLOR 41
#define PP_MENUDISABLEDBGNDCOLORINDEX 42
#define PP_USER 0x8000

#define QPF_NOINHERIT 0x0001
#define QPF_ID1COLORINDEX 0x0002
#define QPF_ID2COLORINDEX 0x0004
#define QPF_PURERGBCOLOR 0x0008

/* ---- system pointers and alarms ------------------------------------------------- */
#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9
#define SPTR_APPICON 10
#define SPTR_ICONINFORMATION 11
#define SPTR_ICONQUESTION 12
#define SPTR_ICONERROR 13
#define SPTR_ICONWARNING 14
#define SPTR_ILLEGAL 18

#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

/* ---- text drawing (WinDrawText) and border drawing (WinDrawBorder) ------------- */
#define DT_LEFT 0x00000000
#define DT_QUERYEXTENT 0x00000002
#define DT_UNDERSCORE 0x00000010
#define DT_STRIKEOUT 0x00000020
#define DT_TEXTATTRS 0x00000040
#define DT_EXTERNALLEADING 0x00000080
#define DT_CENTER 0x00000100
#define DT_RIGHT 0x00000200
#define DT_TOP 0x00000000
/* Left and top are both 0 and are what you get when no other alignment is named, so they cannot be
   tested for with &. Horizontal and vertical choices are separate bits; centred in both directions
   is DT_CENTER | DT_VCENTER, 0x0500. */
#define DT_VCENTER 0x00000400
#define DT_BOTTOM 0x00000800
#define DT_HALFTONE 0x00001000
#define DT_MNEMONIC 0x00002000
#define DT_WORDBREAK 0x00004000
#define DT_ERASERECT 0x00008000

#define DB_PATCOPY 0x0000        /* (?) */
#define DB_PATINVERT 0x0001      /* (?) */
#define DB_DESTINVERT 0x0002     /* (?) */
#define DB_AREAMIXMODE 0x0003    /* (?) */
#define DB_ROP 0x0007            /* (?) */
#define DB_INTERIOR 0x0008       /* (?) */
#define DB_AREAATTRS 0x0010      /* (?) */
#define DB_STANDARD 0x0100       /* (?) */
#define DB_DLGBORDER 0x0200      /* (?) */

/* ---- colour indexes, system colours, RGB values -------------------------------- */
#define CLR_ERROR (-255)
#define CLR_NOINDEX (-254)
#define CLR_FALSE (-5)
#define CLR_TRUE (-4)
#define CLR_DEFAULT (-3)
#define CLR_WHITE (-2)
#define CLR_BLACK (-1)
#define CLR_BACKGROUND 0
#define CLR_BLUE 1
#define CLR_RED 2
#define CLR_PINK 3
#define CLR_GREEN 4
#define CLR_CYAN 5
#define CLR_YELLOW 6
#define CLR_NEUTRAL 7
#define CLR_DARKGRAY 8
#define CLR_DARKBLUE 9
#define CLR_DARKRED 10
#define CLR_DARKPINK 11
#define CLR_DARKGREEN 12
#define CLR_DARKCYAN 13
#define CLR_BROWN 14
#define CLR_PALEGRAY 15

#define RGB_ERROR (-255)         /* (?) */
#define RGB_BLACK 0x00000000
#define RGB_BLUE 0x000000FF
#define RGB_GREEN 0x0000FF00
/* RGB values are 0x00RRGGBB, with red in bits 16 to 23. Stored in memory on a little-endian
   machine the bytes come out as blue, green, red, zero, which is the member order of RGB2 below. */
#define RGB_RED 0x00FF0000
#define RGB_WHITE 0x00FFFFFF

#define SYSCLR_APPWORKSPACE (-13)
/* System colours are negative and start below the CLR special values, which end at -5 apart from
   the two near -255. Palette indexes and RGB values are not negative, so one LONG can hold any of
   these kinds and still be told apart by its range. */
#define SYSCLR_INACTIVEBORDER (-14)
#define SYSCLR_ACTIVEBORDER (-15)
#define SYSCLR_TITLETEXT (-16)
#define SYSCLR_WINDOWTEXT (-17)
#define SYSCLR_MENUTEXT (-18)
#define SYSCLR_WINDOWFRAME (-19)
#define SYSCLR_WINDOW (-20)
#define SYSCLR_MENU (-21)
#define SYSCLR_INACTIVETITLE (-22)
#define SYSCLR_ACTIVETITLE (-23)
#define SYSCLR_BACKGROUND (-24)
#define SYSCLR_WINDOWSTATICTEXT (-26)
#define SYSCLR_OUTPUTTEXT (-27)
#define SYSCLR_ACTIVETITLETEXT (-28)
#define SYSCLR_INACTIVETITLETEXT (-29)
#define SYSCLR_HILITEBACKGROUND (-32)
#define SYSCLR_HILITEFOREGROUND (-33)
#define SYSCLR_DIALOGBACKGROUND (-34)
#define SYSCLR_ICONTEXT (-35)
#define SYSCLR_SHADOW (-36)
#define SYSCLR_BUTTONDEFAULT (-38)
#define SYSCLR_BUTTONDARK (-39)
#define SYSCLR_BUTTONMIDDLE (-40)
#define SYSCLR_BUTTONLIGHT (-41)
#define SYSCLR_FIELDBACKGROUND (-42)
#define SYSCLR_PAGEBACKGROUND (-43)
#define SYSCLR_MENUHILITEBGND (-44)
#define SYSCLR_MENUHILITE (-45)
#define SYSCLR_MENUDISABLEDTEXT (-46)
#define SYSCLR_ENTRYFIELD (-47)
#define SYSCLR_CSYSCOLORS 41

/* ---- fonts: FATTRS and FONTMETRICS flags, GpiQueryFonts options ----------------- */
#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_OUTLINE 0x0008
#define FATTR_SEL_STRIKEOUT 0x0010
#define FATTR_SEL_BOLD 0x0020
#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0004
#define FATTR_FONTUSE_TRANSFORMABLE 0x0008
#define FM_TYPE_FIXED 0x0001
/* Equal to FM_TYPE_FIXED and FM_SEL_ITALIC, because each belongs to another field of FONTMETRICS:
   fsDefn, fsType and fsSelection. The FM prefix is also used for the foreground mixes further
   down, where 1 is FM_OR. */
#define FM_DEFN_OUTLINE 0x0001
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_BOLD 0x0020
#define QF_PUBLIC 0x0001
#define QF_PRIVATE 0x0002

#define FONT_DEFAULT 1
#define FONT_MATCH 2
#define LCID_DEFAULT 0
#define LCID_ERROR (-1)
#define LCID_ALL (-1)

/* ---- device contexts (DevOpenDC, DevQueryCaps) ---------------------------------- */
#define OD_SCREEN 0
#define OD_QUEUED 2
#define OD_DIRECT 5
#define OD_INFO 6
#define OD_METAFILE 7
#define OD_MEMORY 8
#define DEV_ERROR 0
#define DEV_OK 1

/* The capability numbers are positions in one long table, and DevQueryCaps copies a run of
   neighbours. Starting at 4 with a count of 2 delivers width and height into two array elements.
   The array needs room for the count requested, including any entries between the ones of
   interest. */
#define CAPS_WIDTH 4
#define CAPS_HEIGHT 5
#define CAPS_HORIZONTAL_RESOLUTION 8
#define CAPS_VERTICAL_RESOLUTION 9
#define CAPS_COLORS 14
#define CAPS_COLOR_PLANES 15
#define CAPS_COLOR_BITCOUNT 16
#define CAPS_BITMAP_FORMATS 23

/* ---- presentation spaces (GpiCreatePS) ----------------------------------------- */
#define PU_ARBITRARY 0x0004
#define PU_PELS 0x0008
#define PU_LOMETRIC 0x000C
#define PU_HIMETRIC 0x0010
#define PU_LOENGLISH 0x0014
#define PU_HIENGLISH 0x0018
#define PU_TWIPS 0x001C
#define GPIF_DEFAULT 0
#define GPIF_SHORT 0x0100
#define GPIF_LONG 0x0200
/* The options of GpiCreatePS are added from fields: page unit, storage format, type and
   association. Pels with a micro presentation space associated with its device context is 0x0008 |
   0x1000 | 0x4000 = 0x5008. The zero names say which default is meant without changing the sum. */
#define GPIT_NORMAL 0
#define GPIT_MICRO 0x1000
#define GPIA_NOASSOC 0
#define GPIA_ASSOC 0x4000

/* ---- GPI results ---------------------------------------------------------------- */
#define GPI_ERROR 0
#define GPI_OK 1
#define GPI_HITS 2
#define GPI_ALTERROR (-1)        /* (?) */
/* As an HBITMAP this is 0xFFFFFFFF and so not zero. A check against NULLHANDLE or a plain if
   treats it as a bitmap, so the error has to be compared for by name. */
#define HBM_ERROR ((HBITMAP)-1)

/* ---- drawing: primitives, mixes, colour tables ----------------------------------- */
#define DRO_FILL 1
#define DRO_OUTLINE 2
#define DRO_OUTLINEFILL 3

#define FM_DEFAULT 0
#define FM_OR 1
#define FM_OVERPAINT 2
#define FM_XOR 4
#define FM_LEAVEALONE 5
#define FM_AND 6
#define FM_SUBTRACT 7
#define FM_MASKSRCNOT 8
#define FM_ZERO 9
#define FM_NOTMERGESRC 10
#define FM_NOTXORSRC 11
#define FM_INVERT 12
#define FM_MERGESRCNOT 13
#define FM_NOTCOPYSRC 14
#define FM_MERGENOTSRC 15
#define FM_NOTMASKSRC 16
#define FM_ONE 17
#define FM_ERROR (-1)
#define BM_DEFAULT 0
#define BM_OR 1
#define BM_OVERPAINT 2
#define BM_XOR 4
#define BM_LEAVEALONE 5
#define BM_ERROR (-1)

#define LCOL_RESET 0x0001
#define LCOL_REALIZABLE 0x0002   /* (?) */
#define LCOL_PURECOLOR 0x0004    /* (?) */
#define LCOLF_DEFAULT 0          /* (?) */
#define LCOLF_INDRGB 1           /* (?) */
#define LCOLF_CONSECRGB 2        /* (?) */
/* Makes later colour numbers on the presentation space be read as RGB values instead of palette
   indexes. The CLR indexes then no longer give their named colours: CLR_RED is 2, which as RGB is
   nearly black. Code that draws in this mode should use the RGB form throughout. */
#define LCOLF_RGB 3

/* GpiQueryTextBox corners */
#define TXTBOX_TOPLEFT 0         /* (?) */
#define TXTBOX_BOTTOMLEFT 1      /* (?) */
#define TXTBOX_TOPRIGHT 2        /* (?) */
#define TXTBOX_BOTTOMRIGHT 3     /* (?) */
#define TXTBOX_CONCAT 4          /* (?) */
/* Number of points in a full answer of GpiQueryTextBox, four corners and the point where following
   text would start. Use it as the array size and as the count, so that the index names above stay
   within the array. */
#define TXTBOX_COUNT 5

/* ---- bitmaps and bit-block transfers -------------------------------------------- */
#define CBM_INIT 0x0004
#define BCA_UNCOMP 0

#define ROP_SRCCOPY 0x00CC
#define ROP_SRCPAINT 0x00EE
#define ROP_SRCAND 0x0088
/* The low byte of a raster operation is its truth table, found by applying the wanted formula to
   pattern 0xF0, source 0xCC and destination 0xAA. Exclusive or of source and destination is 0xCC ^
   0xAA = 0x66, and ROP_SRCAND is 0xCC & 0xAA = 0x88. The same method checks the other values here. */
#define ROP_SRCINVERT 0x0066
#define ROP_SRCERASE 0x0044
#define ROP_NOTSRCCOPY 0x0033
#define ROP_NOTSRCERASE 0x0011
#define ROP_MERGECOPY 0x00C0
#define ROP_MERGEPAINT 0x00BB
#define ROP_PATCOPY 0x00F0
#define ROP_PATPAINT 0x00FB
#define ROP_PATINVERT 0x005A
#define ROP_DSTINVERT 0x0055
#define ROP_ZERO 0x0000
#define ROP_ONE 0x00FF

#define BBO_OR 0
#define BBO_AND 1
#define BBO_IGNORE 2
#define BBO_PAL_COLORS 4
#define BBO_NO_COLOR_INFO 8

/* ---- threads, processes and priorities ------------------------------------------ */
#define CREATE_READY 0
#define CREATE_SUSPENDED 1
#define STACK_SPARSE 0
#define STACK_COMMITTED 2
#define EXIT_THREAD 0
#define EXIT_PROCESS 1

#define PRTYS_PROCESS 0
#define PRTYS_PROCESSTREE 1
#define PRTYS_THREAD 2
#define PRTYC_NOCHANGE 0
#define PRTYC_IDLETIME 1
#define PRTYC_REGULAR 2
#define PRTYC_TIMECRITICAL 3
#define PRTYC_FOREGROUNDSERVER 4
#define PRTYD_MINIMUM (-31)
#define PRTYD_MAXIMUM 31

/* ---- semaphores and queues ------------------------------------------------------ */
#define DC_SEM_SHARED 0x01
#define SEM_IMMEDIATE_RETURN 0
/* The largest 32-bit value, 0xFFFFFFFF, which a timeout argument takes as no limit. Do not do
   arithmetic on it: adding even 1 wraps to 0, which asks for an immediate return, the opposite
   effect. */
#define SEM_INDEFINITE_WAIT ((ULONG)-1)

#define QUE_FIFO 0
#define QUE_LIFO 1
#define QUE_PRIORITY 2
#define QUE_NOCONVERT_ADDRESS 0
#define QUE_CONVERT_ADDRESS 4
#define DCWW_WAIT 0
/* In a queue call the value 1 means do not wait. The argument is typed BOOL32, so a caller who
   passes TRUE intending to wait gets an immediate return; using the DCWW names avoids the
   confusion. */
#define DCWW_NOWAIT 1

/* ---- memory allocation flags (DosAllocSharedMem, DosGiveSharedMem) -------------- */
#define PAG_READ 0x0001          /* (?) */
#define PAG_WRITE 0x0002         /* (?) */
#define PAG_EXECUTE 0x0004       /* (?) */
#define PAG_GUARD 0x0008         /* (?) */
#define PAG_COMMIT 0x0010        /* (?) */
#define OBJ_GETTABLE 0x0100      /* (?) */
#define OBJ_GIVEABLE 0x0200      /* (?) */

/* ---- Control Program return codes ----------------------------------------------- */
#define NO_ERROR 0
/* Dos calls report success as 0 and failure as one of these numbers, while a BOOL result of a Win
   or Gpi call is nonzero for success. A condition copied from one family to the other has to be
   inverted. */
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_BAD_FORMAT 11
#define ERROR_INVALID_ACCESS 12
#define ERROR_BAD_LENGTH 24
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INTERRUPT 95
#define ERROR_TOO_MANY_SEM_REQUESTS 103
#define ERROR_SEM_OWNER_DIED 105
#define ERROR_PROTECTION_VIOLATION 115
#define ERROR_INVALID_NAME 123
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_MAX_THRDS_REACHED 164
#define ERROR_INVALID_ORDINAL 182
#define ERROR_SEM_NOT_FOUND 187
#define ERROR_INVALID_MODULETYPE 190
#define ERROR_BAD_EXE_FORMAT 193
#define ERROR_DUPLICATE_NAME 285
#define ERROR_NOT_OWNER 288
#define ERROR_TOO_MANY_HANDLES 290
#define ERROR_TOO_MANY_OPENS 291
#define ERROR_INIT_ROUTINE_FAILED 295
#define ERROR_SEM_BUSY 301
#define ERROR_INVALID_PROCID 303
#define ERROR_INVALID_PDELTA 304
#define ERROR_NOT_DESCENDANT 305
#define ERROR_INVALID_PCLASS 307
#define ERROR_INVALID_SCOPE 308
#define ERROR_INVALID_THREADID 309
#define ERROR_QUE_PROC_NOT_OWNED 330
#define ERROR_QUE_DUPLICATE 332
#define ERROR_QUE_ELEMENT_NOT_EXIST 333
#define ERROR_QUE_NO_MEMORY 334
#define ERROR_QUE_INVALID_NAME 335
#define ERROR_QUE_INVALID_PRIORITY 336
#define ERROR_QUE_INVALID_HANDLE 337
#define ERROR_QUE_EMPTY 342
#define ERROR_QUE_NAME_NOT_EXIST 343
#define ERROR_INVALID_FREQUENCY 395
#define ERROR_QUE_INVALID_WAIT 433
#define ERROR_TIMEOUT 640
#define ERROR_ENTRY_IS_CALLGATE 65079

/* ---- PM error ids (WinGetLastError): severity and codes ------------------------- */
#define SEVERITY_NOERROR 0x0000
#define SEVERITY_WARNING 0x0004
#define SEVERITY_ERROR 0x0008
#define SEVERITY_SEVERE 0x000C
#define SEVERITY_UNRECOVERABLE 0x0010
#define PMERR_OK 0x0000
#define PMERR_INVALID_HWND 0x1001              /* (?) */
#define PMERR_INVALID_HMQ 0x1002               /* (?) */
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003    /* (?) */
#define PMERR_RESOURCE_NOT_FOUND 0x100A        /* (?) */
#define PMERR_INVALID_FLAG 0x1019              /* (?) */

/* ---- message queue access and hooks --------------------------------------------- */
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_MODEL_1X 0
#define PM_MODEL_2X 1

#define HK_SENDMSG 0
/* Each hook kind has its own procedure signature: the input hook returns a BOOL that can consume
   the message, the send-message hook returns nothing. WinSetHook takes both as PFN, so the
   compiler cannot catch a procedure installed under the wrong number. */
#define HK_INPUT 1
#define HK_MSGFILTER 2
#define HK_JOURNALRECORD 3
#define HK_JOURNALPLAYBACK 4
#define HK_HELP 5
#define HK_LOADER 6
#define HK_REGISTERUSERMSG 7
#define HK_MSGCONTROL 8
#define HK_PLIST_ENTRY 9
#define HK_PLIST_EXIT 10
#define HK_FINDWORD 11
#define HK_CODEPAGECHANGED 12
#define HK_CALLHOOK 13
#define HK_WINDOWDC 15
#define HK_DESTROYWINDOW 16
#define HK_CHECKMSGFILTER 20
#define HK_MSGINPUT 21
#define HK_LOCKUP 23
#define HK_FLUSHBUF 24

#define MSGF_DIALOGBOX 1
#define MSGF_MESSAGEBOX 2        /* (?) */
#define MSGF_DDEPOSTMSG 3        /* (?) */
#define MSGF_TRACK 8
#define MSGF_DRAG 0x0010         /* (?) */

/* ---- string comparison (WinCompareStrings) -------------------------------------- */
#define WCS_ERROR 0              /* (?) */
#define WCS_EQ 1                 /* (?) */
#define WCS_LT 2                 /* (?) */
#define WCS_GT 3                 /* (?) */

/* ---- switch list ---------------------------------------------------------------- */
#define SWL_INVISIBLE 0x01
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
/* Visibility and jumpability are kept in separate SWCNTRL members, so SWL_INVISIBLE and
   SWL_NOTJUMPABLE can both be 1. Setting one in the wrong member gives a valid but different
   choice. */
#define SWL_NOTJUMPABLE 0x01
#define SWL_JUMPABLE 0x02

#define PROG_DEFAULT 0
#define PROG_FULLSCREEN 1
#define PROG_WINDOWABLEVIO 2
#define PROG_PM 3
#define PROG_VDM 4
#define PROG_WINDOWEDVDM 7

/* ---- profiles (Prf*): the user and system profiles of the session ---------------- */
#define HINI_PROFILE ((HINI)0)              /* queries: the user profile, then the system profile */
#define HINI_USERPROFILE ((HINI)-1)
/* HINI is unsigned, so the two real profiles are 0xFFFFFFFF and 0xFFFFFFFE. HINI_PROFILE is 0 and
   covers both for queries; a write has to name one profile, because the combined handle does not
   say where the value should go. */
#define HINI_SYSTEMPROFILE ((HINI)-2)
#define HINI_USER HINI_USERPROFILE
#define HINI_SYSTEM HINI_SYSTEMPROFILE

/* ---- window and message structures --------------------------------------------- */
typedef struct _SWP {
    /* The members stand in the reverse of the argument order of WinSetWindowPos: height before
       width and y before x. Fill the structure by member name, because an initialiser written in
       the order x, y, cx, cy compiles and scrambles the geometry. The flags decide which of the
       other members count. */
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
} SWP, *PSWP;

typedef struct _QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    /* A 32-bit count of milliseconds that wraps after about 49.7 days. Take the unsigned
       difference of two times to measure an interval, since that stays right across the wrap;
       comparing two times by size does not. */
    ULONG time;
    POINTL ptl;
    ULONG reserved;
} QMSG, *PQMSG;

/* The send-message hook's view of a message (mp2 first, as in PM). */
typedef struct _SMHSTRUCT {
    /* With mp2 in front, the members run opposite to the parameters of a window procedure. The
       send-message hook reads msg, hwnd and the parameters from here by name, so a positional copy
       into a QMSG would exchange them. */
    MPARAM mp2;
    MPARAM mp1;
    ULONG msg;
    HWND hwnd;
    ULONG model;
} SMHSTRUCT, *PSMHSTRUCT;

/* mp2 of WM_CREATE: the WinCreateWindow arguments in reverse order. */
typedef struct _CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PSZ pszText;
    /* Receives the class argument of WinCreateWindow, which may be one of the WC values and then
       is no address of text. Compare with those before using it as a string. */
    PSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

/* WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS; fsStatus holds WPM_* bits. */
typedef struct _WNDPARAMS {
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

typedef struct _TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    /* TF flags that select which sides follow the pointer and how the limits apply. rclTrack is
       both the starting rectangle and the place of the result, so save the old one first if a
       cancelled operation has to be undone. */
    ULONG fs;
} TRACKINFO, *PTRACKINFO;

/* Overlays of the WM_CHAR and mouse-message parameters (low 32 bits of mp1, mp2). */
typedef struct _CHRMSG {
    /* On a little-endian machine the first four bytes match the lower half of mp1: from 0x63010004
       come fs = 0x0004, cRepeat = 1 and scancode = 99. chr and vkey match the lower half of mp2.
       As each MPARAM has 64 bits here, the eight bytes cannot be laid over two adjacent
       parameters; copy 32 bits from each. */
    USHORT fs;
    UCHAR cRepeat;
    UCHAR scancode;
    USHORT chr;
    USHORT vkey;
} CHRMSG, *PCHRMSG;

typedef struct _MSEMSG {
    /* Signed, because a window that has captured the mouse also hears of positions outside itself.
       A pointer just left of the window gives -1; read as USHORT that would be 65535, far to the
       right. */
    SHORT x;
    SHORT y;
    USHORT codeHitTest;
    USHORT fsInp;
} MSEMSG, *PMSEMSG;

/* mp2 of WM_DRAWITEM. */
typedef struct _OWNERITEM {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    ULONG fsAttribute;
    /* The state before the change, next to the present one in fsState. Comparing the two tells an
       owner-drawn item whether just its highlight changed or whether all of it has to be drawn. */
    ULONG fsStateOld;
    ULONG fsAttributeOld;
    RECTL rclItem;
    LONG idItem;
    ULONG hItem;
} OWNERITEM, *POWNERITEM;

/* ---- presentation parameter blocks ---------------------------------------------- */
typedef struct _PARAM {
    ULONG id;
    ULONG cb;
    /* Stands for cb bytes of data that follow the two header words. sizeof(PARAM) is 12, one data
       byte and three of padding, so it is not the size of a real entry: that is offsetof(PARAM,
       ab) + cb, for example 8 + 4 = 12 for a colour and 8 + 10 = 18 for ten bytes of text. */
    BYTE ab[1];
} PARAM, *PPARAM;

typedef struct _PRESPARAMS {
    ULONG cb;
    PARAM aparam[1];
} PRESPARAMS, *PPRESPARAMS;

/* ---- control data structures ----------------------------------------------------- */
#pragma pack(push, 2)
typedef struct _FRAMECDATA {
    /* Packing to 2 bytes puts the following ULONG at offset 2 and makes the structure 10 bytes
       long. With natural alignment the ULONG would move to offset 4 and the size to 12, and the
       layout check further down would stop the build. */
    USHORT cb;
    ULONG flCreateFlags;
    /* Two bytes, while an HMODULE has four: a module handle fits in here unchanged just up to
       0xFFFF. The same limit holds for the resource id, which is a ULONG where WinCreateStdWindow
       takes it. */
    USHORT hmodResources;
    USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;

typedef struct _MENUITEM {
    /* An index counted from 0, or one of the negative MIT requests such as MIT_END when the item
       is being inserted. It is signed for that reason. */
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
} MENUITEM, *PMENUITEM;

typedef struct _ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
    PVOID pHWXCtlData;
} ENTRYFDATA, *PENTRYFDATA;

typedef struct _BTNCDATA {
    USHORT cb;
    USHORT fsCheckState;
    USHORT fsHiliteState;
    /* Lies at offset 6 because of the packing, so it is not aligned to its own size. Read and
       write it through the structure; a plain PULONG to it would promise the compiler an alignment
       that it does not have. */
    LHANDLE hImage;
} BTNCDATA, *PBTNCDATA;
#pragma pack(pop)

/* mp2 of BN_PAINT for BS_USERBUTTON. */
typedef struct _USERBUTTON {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    ULONG fsStateOld;
} USERBUTTON, *PUSERBUTTON;

typedef struct _SLDCDATA {
    ULONG cbSize;
    USHORT usScale1Increments;
    USHORT usScale1Spacing;
    USHORT usScale2Increments;
    USHORT usScale2Spacing;
} SLDCDATA, *PSLDCDATA;

typedef struct _SPBCDATA {
    ULONG cbSize;
    ULONG ulTextLimit;
    LONG lLowerLimit;
    LONG lUpperLimit;
    ULONG idMasterSpb;
    PVOID pHWXCtlData;
} SPBCDATA, *PSPBCDATA;

/* mp2 of BKN_PAGESELECTED and BKN_PAGESELECTEDPENDING. */
typedef struct _PAGESELECTNOTIFY {
    HWND hwndBook;
    ULONG ulPageIdCur;
    ULONG ulPageIdNew;
} PAGESELECTNOTIFY, *PPAGESELECTNOTIFY;

/* mp2 of BKM_QUERYTABTEXT and BKM_QUERYSTATUSLINETEXT. */
typedef struct _BOOKTEXT {
    PSZ pString;
    ULONG textLen;
} BOOKTEXT, *PBOOKTEXT;

/* mp2 of BKN_PAGEDELETED. */
typedef struct _DELETENOTIFY {
    HWND hwndBook;
    HWND hwndPage;
    /* Page data has 32 bits, too few for an address on this host. Keep an index or a handle here
       and look up the object it belongs to. */
    ULONG ulAppPageData;
    HBITMAP hbmTab;
} DELETENOTIFY, *PDELETENOTIFY;

/* ---- font structures ------------------------------------------------------------- */
typedef struct _FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    /* Ties the request to one particular font when it is taken from the lMatch of a FONTMETRICS
       entry found by GpiQueryFonts. Zero leaves the choice to the matching by name, size and
       attributes. A stored number is no lasting name for a font, since the set of fonts can change
       between runs. */
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
} FATTRS, *PFATTRS;

typedef struct _PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
    BYTE fbPassedISO;
    BYTE fbFailedISO;
} PANOSE, *PPANOSE;

typedef struct _FONTMETRICS {
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    /* Full height of the font from the lowest descender to the highest ascender, without the gap
       between lines. Lines of text set this far apart do not overlap; adding lExternalLeading
       gives the recommended distance. */
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    /* In tenths of a point, so a 12-point font has 120. Divide by 10 before building a size and
       name text for PP_FONTNAMESIZE, which is written in whole points. */
    SHORT sNominalPointSize;
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
    LONG FamilyNameAtom;
    LONG FaceNameAtom;
    PANOSE panose;
} FONTMETRICS, *PFONTMETRICS;

/* ---- bitmap structures ----------------------------------------------------------- */
typedef struct _RGB2 {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
    BYTE fcOptions;
} RGB2, *PRGB2;

/* The fields shared by BITMAPINFOHEADER2 and BITMAPINFO2, in PM order. */
#define PMX_BITMAPINFOHEADER2_FIELDS \
    ULONG cbFix; \
    ULONG cx; \
    ULONG cy; \
    USHORT cPlanes; \
    USHORT cBitCount; \
    ULONG ulCompression; \
    ULONG cbImage; \
    ULONG cxResolution; \
    ULONG cyResolution; \
    ULONG cclrUsed; \
    ULONG cclrImportant; \
    USHORT usUnits; \
    USHORT usReserved; \
    USHORT usRecording; \
    USHORT usRendering; \
    ULONG cSize1; \
    ULONG cSize2; \
    ULONG ulColorEncoding; \
    ULONG ulIdentifier;

typedef struct _BITMAPINFOHEADER2 {
    PMX_BITMAPINFOHEADER2_FIELDS
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;

typedef struct _BITMAPINFO2 {
    PMX_BITMAPINFOHEADER2_FIELDS
    RGB2 argbColor[1];
} BITMAPINFO2, *PBITMAPINFO2;

/* ---- device open data (DevOpenDC) ------------------------------------------------ */
typedef struct _DRIVDATA {
    LONG cb;
    LONG lVersion;
    CHAR szDeviceName[32];
    /* First byte of driver data of open length. The fixed members end at offset 40 and the
       structure is padded to 44, so compute a size from the offset of this member plus the real
       data length, and store the total in cb. */
    CHAR abGeneralData[1];
} DRIVDATA, *PDRIVDATA;

typedef struct _DEVOPENSTRUC {
    PSZ pszLogAddress;
    PSZ pszDriverName;
    PDRIVDATA pdriv;
    PSZ pszDataType;
    PSZ pszComment;
    PSZ pszQueueProcName;
    PSZ pszQueueProcParams;
    PSZ pszSpoolerParams;
    PSZ pszNetworkParams;
} DEVOPENSTRUC, *PDEVOPENSTRUC;
/* DevOpenDC takes the open data as an array of pointers with a count. DEVOPENSTRUC consists
   entirely of pointers, so its address can be cast to this type, and a smaller count leaves out
   the members at its end. Inserting a member of another size or changing the order would break
   that view. */
typedef PSZ *PDEVOPENDATA;

/* ---- Control Program structures -------------------------------------------------- */
typedef struct _REQUESTDATA {
    PID pid;
    /* Receives the request value that the writer passed to DosWriteQueue, while pid identifies the
       writing process. Writer and reader agree privately on what the number means. */
    ULONG ulData;
} REQUESTDATA, *PREQUESTDATA;

typedef struct _TIB2 {
    ULONG tib2_ultid;
    ULONG tib2_ulpri;
    ULONG tib2_version;
    USHORT tib2_usMCCount;
    USHORT tib2_fMCForceFlag;
} TIB2, *PTIB2;

typedef struct _TIB {
    PVOID tib_pexchain;
    PVOID tib_pstack;
    PVOID tib_pstacklimit;
    /* The thread id is one step further on: DosGetInfoBlocks delivers the TIB, and tib2_ultid is
       reached through this pointer. The process id is in the other block, as pib_ulpid. */
    PTIB2 tib_ptib2;
    ULONG tib_version;
    ULONG tib_ordinal;
} TIB, *PTIB;

typedef struct _PIB {
    ULONG pib_ulpid;
    ULONG pib_ulppid;
    ULONG pib_hmte;
    PCHAR pib_pchcmd;
    PCHAR pib_pchenv;
    ULONG pib_flstatus;
    ULONG pib_ultype;
} PIB, *PPIB;

/* ---- switch list structures ------------------------------------------------------- */
typedef struct _SWCNTRL {
    HWND hwnd;
    HWND hwndIcon;
    HPROGRAM hprog;
    PID idProcess;
    ULONG idSession;
    ULONG uchVisibility;
    ULONG fbJump;
    /* Room for 60 characters plus four more bytes, 64 in all. Seven 32-bit members come before it,
       which gives the checked offset 28; with the final ULONG the structure has 28 + 64 + 4 = 96
       bytes. Limit a copied title to the array and keep the terminating zero. */
    CHAR szSwtitle[MAXNAMEL + 4];
    ULONG bProgType;
} SWCNTRL, *PSWCNTRL;

typedef struct _SWENTRY {
    HSWITCH hswitch;
    SWCNTRL swctl;
} SWENTRY, *PSWENTRY;

typedef struct _SWBLOCK {
    ULONG cswentry;
    /* First of cswentry entries. A list of n needs 4 + n * 100 bytes, so five entries take 504,
       while sizeof(SWBLOCK) is 104 and covers one. The list may grow between asking for its length
       and fetching it, so rely on the stored count and not on the earlier one. */
    SWENTRY aswentry[1];
} SWBLOCK, *PSWBLOCK;

/* ---- layout checks for the pointer-free structures -------------------------------- */
#ifdef __cplusplus
#define PMX_STATIC_ASSERT(e, m) static_assert(e, m)
#else
#define PMX_STATIC_ASSERT(e, m) _Static_assert(e, m)
#endif
/* These checks stop the build when a type or the packing changes a layout. The types used have
   fixed widths, so the sizes are the same in 32-bit and 64-bit builds. A program and a library
   compiled with differing layouts would otherwise read each other's members at wrong places
   without any message. */
PMX_STATIC_ASSERT(sizeof(RECTL) == 16, "RECTL layout");
PMX_STATIC_ASSERT(sizeof(SWP) == 36, "SWP layout");
PMX_STATIC_ASSERT(sizeof(TRACKINFO) == 76, "TRACKINFO layout");
PMX_STATIC_ASSERT(sizeof(CHRMSG) == 8, "CHRMSG layout");
PMX_STATIC_ASSERT(sizeof(MSEMSG) == 8, "MSEMSG layout");
PMX_STATIC_ASSERT(sizeof(OWNERITEM) == 48, "OWNERITEM layout");
PMX_STATIC_ASSERT(sizeof(FRAMECDATA) == 10, "FRAMECDATA layout");
PMX_STATIC_ASSERT(sizeof(MENUITEM) == 16, "MENUITEM layout");
PMX_STATIC_ASSERT(sizeof(BTNCDATA) == 10, "BTNCDATA layout");
PMX_STATIC_ASSERT(sizeof(SLDCDATA) == 12, "SLDCDATA layout");
PMX_STATIC_ASSERT(sizeof(FATTRS) == 56, "FATTRS layout");
PMX_STATIC_ASSERT(sizeof(FONTMETRICS) == 228, "FONTMETRICS layout");
/* The size check alone would not notice two members of equal width changing places; an offset
   check does for the member it names. Here two names of 32 bytes, two USHORTs and eight LONGs come
   first: 64 + 4 + 32 = 100. */
PMX_STATIC_ASSERT(offsetof(FONTMETRICS, lAveCharWidth) == 100, "FONTMETRICS layout");
PMX_STATIC_ASSERT(offsetof(FONTMETRICS, lMaxBaselineExt) == 112, "FONTMETRICS layout");
PMX_STATIC_ASSERT(offsetof(FONTMETRICS, fsSelection) == 148, "FONTMETRICS layout");
PMX_STATIC_ASSERT(offsetof(FONTMETRICS, lMatch) == 204, "FONTMETRICS layout");
PMX_STATIC_ASSERT(sizeof(BITMAPINFOHEADER2) == 64, "BITMAPINFOHEADER2 layout");
PMX_STATIC_ASSERT(sizeof(RGB2) == 4, "RGB2 layout");
PMX_STATIC_ASSERT(offsetof(BITMAPINFO2, argbColor) == 64, "BITMAPINFO2 layout");
PMX_STATIC_ASSERT(sizeof(REQUESTDATA) == 8, "REQUESTDATA layout");
PMX_STATIC_ASSERT(sizeof(TIB2) == 16, "TIB2 layout");
PMX_STATIC_ASSERT(sizeof(SWCNTRL) == 96, "SWCNTRL layout");
PMX_STATIC_ASSERT(offsetof(SWCNTRL, szSwtitle) == 28, "SWCNTRL layout");
PMX_STATIC_ASSERT(sizeof(SWENTRY) == 100, "SWENTRY layout");
PMX_STATIC_ASSERT(sizeof(PAGESELECTNOTIFY) == 12, "PAGESELECTNOTIFY layout");

/* ---- Control Program calls --------------------------------------------------------- */
/* Names passed in (semaphores, queues, modules, entries) are const: a string
 * literal may be passed directly. */
PMX_BEGIN_DECLS

/* Threads, processes and timing */
PMX_EXPORT APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack);
PMX_EXPORT VOID APIENTRY DosExit(ULONG action, ULONG result);
PMX_EXPORT APIRET APIENTRY DosSleep(ULONG msec);
PMX_EXPORT APIRET APIENTRY DosBeep(ULONG freq, ULONG dur);
PMX_EXPORT APIRET APIENTRY DosSetPriority(ULONG scope, ULONG ulClass, LONG delta, ULONG PorTid);
PMX_EXPORT APIRET APIENTRY DosGetInfoBlocks(PTIB *pptib, PPIB *pppib);

/* Mutex semaphores */
PMX_EXPORT APIRET APIENTRY DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL32 fState);
PMX_EXPORT APIRET APIENTRY DosOpenMutexSem(PCSZ pszName, PHMTX phmtx);
/* A thread that already owns the semaphore may request it again without blocking, and then has to
   release it once for each request. An early return between request and release leaves the
   semaphore owned and the other threads waiting. */
PMX_EXPORT APIRET APIENTRY DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout);
PMX_EXPORT APIRET APIENTRY DosReleaseMutexSem(HMTX hmtx);
PMX_EXPORT APIRET APIENTRY DosCloseMutexSem(HMTX hmtx);

/* Queues */
PMX_EXPORT APIRET APIENTRY DosCreateQueue(PHQUEUE phq, ULONG priority, PCSZ pszName);
PMX_EXPORT APIRET APIENTRY DosOpenQueue(PPID ppid, PHQUEUE phq, PCSZ pszName);
PMX_EXPORT APIRET APIENTRY DosWriteQueue(HQUEUE hq, ULONG request, ULONG cbData, PVOID pbData, ULONG priority);
PMX_EXPORT APIRET APIENTRY DosReadQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PPVOID ppbuf,
                                        ULONG element, BOOL32 wait, PBYTE ppriority, HEV hsem);
/* Differs from DosReadQueue in leaving the element in the queue, and in taking the element number
   by address, so that it can be moved on to the next element. Reading takes the number by value.
   The addresses of the result variables are otherwise passed in the same order. */
PMX_EXPORT APIRET APIENTRY DosPeekQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PPVOID ppbuf,
                                        PULONG element, BOOL32 nowait, PBYTE ppriority, HEV hsem);
PMX_EXPORT APIRET APIENTRY DosPurgeQueue(HQUEUE hq);
PMX_EXPORT APIRET APIENTRY DosQueryQueue(HQUEUE hq, PULONG pcbEntries);
PMX_EXPORT APIRET APIENTRY DosCloseQueue(HQUEUE hq);

/* Modules */
PMX_EXPORT APIRET APIENTRY DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod);
/* With ordinal 0 the entry is found by pszName, with a larger one through the module's table. The
   address comes back as a PFN whatever the entry's signature is, so the caller casts it to the
   matching type, and gets no warning if that type is out of date. */
PMX_EXPORT APIRET APIENTRY DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN *ppfn);
/* Addresses obtained from the module are invalid once it is unloaded. Release hooks whose
   procedures live in it and drop stored procedure pointers before this call. */
PMX_EXPORT APIRET APIENTRY DosFreeModule(HMODULE hmod);
PMX_EXPORT APIRET APIENTRY DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);

/* Shared memory */
PMX_EXPORT APIRET APIENTRY DosAllocSharedMem(PPVOID ppb, PSZ pszName, ULONG cb, ULONG flag);
PMX_EXPORT APIRET APIENTRY DosGiveSharedMem(PVOID pb, PID pid, ULONG flag);
PMX_EXPORT APIRET APIENTRY DosFreeMem(PVOID pb);

PMX_END_DECLS

/* ---- PM window manager calls ------------------------------------------------------- */
PMX_BEGIN_DECLS

/* Anchor blocks, message queues and messages */
PMX_EXPORT HAB APIENTRY WinInitialize(ULONG flOptions);
PMX_EXPORT BOOL APIENTRY WinTerminate(HAB hab);
PMX_EXPORT HAB APIENTRY WinQueryAnchorBlock(HWND hwnd);
/* Comes after WinInitialize and before the thread creates windows, since their messages need a
   queue. pmmany treats NULLHANDLE as no usable display and stops there. At the end the order is
   reversed: windows, queue, then WinTerminate. */
PMX_EXPORT HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg);
PMX_EXPORT BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);
PMX_EXPORT BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                                   ULONG msgFilterLast);
PMX_EXPORT BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
                                    ULONG msgFilterLast, ULONG fl);
PMX_EXPORT MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg);
/* Puts the message in the queue and returns at once, with no answer from the window. Data that a
   parameter points to must therefore still exist when the message is handled later; the address of
   a local variable does not qualify. WinSendMsg waits for the procedure and returns its result. */
PMX_EXPORT BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PMX_EXPORT BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
PMX_EXPORT MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PMX_EXPORT MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
PMX_EXPORT BOOL APIENTRY WinQueryMsgPos(HAB hab, PPOINTL pptl);
PMX_EXPORT ULONG APIENTRY WinQueryMsgTime(HAB hab);
PMX_EXPORT ERRORID APIENTRY WinGetLastError(HAB hab);
PMX_EXPORT ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
PMX_EXPORT BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
PMX_EXPORT ULONG APIENTRY WinRequestMutexSem(HMTX hmtx, ULONG ulTimeout);

/* Window classes, creation and destruction */
PMX_EXPORT BOOL APIENTRY WinRegisterClass(HAB hab, PSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                                          ULONG cbWindowData);
/* The thirteen arguments appear in CREATESTRUCT in the opposite order, from pPresParams to
   hwndParent. The procedure of the new window runs for WM_CREATE before this call returns, so it
   cannot use a variable that is still to receive the handle. */
PMX_EXPORT HWND APIENTRY WinCreateWindow(HWND hwndParent, PSZ pszClass, PSZ pszName, ULONG flStyle, LONG x,
                                         LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                                         ULONG id, PVOID pCtlData, PVOID pPresParams);
/* Returns the frame and delivers the client window through phwndClient, so two handles come from
   one call. Without WS_VISIBLE in flStyle the frame stays hidden; pmmany relies on this to give it
   a place and size first and show it in the same WinSetWindowPos. */
PMX_EXPORT HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                                            PSZ pszClientClass, PSZ pszTitle, ULONG styleClient,
                                            HMODULE hmod, ULONG idResources, PHWND phwndClient);
PMX_EXPORT BOOL APIENTRY WinDestroyWindow(HWND hwnd);
/* Returns the procedure that was in charge before. Keep it and call it for messages the new
   procedure does not handle, or the control loses its own behaviour. Restore it before the code of
   the new procedure goes away. */
PMX_EXPORT PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
PMX_EXPORT BOOL APIENTRY WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);

/* Position, size, visibility and enabling */
PMX_EXPORT BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy,
                                         ULONG fl);
PMX_EXPORT BOOL APIENTRY WinSetMultWindowPos(HAB hab, PSWP pswp, ULONG cswp);
PMX_EXPORT BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp);
PMX_EXPORT BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
PMX_EXPORT BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow);
PMX_EXPORT BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable);
PMX_EXPORT BOOL APIENTRY WinIsWindowEnabled(HWND hwnd);
PMX_EXPORT BOOL APIENTRY WinIsWindowVisible(HWND hwnd);
PMX_EXPORT BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
PMX_EXPORT BOOL APIENTRY WinLockWindowUpdate(HWND hwndDesktop, HWND hwndLockUpdate);
/* Converts points in place from one window's coordinates to another's. A RECTL has the layout of
   two POINTLs, lower left and upper right, so its address can be cast and passed with a count of
   2. */
PMX_EXPORT BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
PMX_EXPORT BOOL APIENTRY WinTrackRect(HWND hwnd, HPS hps, PTRACKINFO pti);

/* Window relationships and enumeration */
PMX_EXPORT HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd);
PMX_EXPORT HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id);
PMX_EXPORT HWND APIENTRY WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren);
PMX_EXPORT HWND APIENTRY WinQueryDesktopWindow(HAB hab, HDC hdc);
PMX_EXPORT HWND APIENTRY WinQueryObjectWindow(HWND hwndDesktop);
/* Starts a walk over the child windows of hwnd, and the handle it returns goes to WinGetNextWindow
   until that gives NULLHANDLE. End each walk with WinEndEnumWindows, also when leaving the loop
   early, as the enumeration holds resources until then. */
PMX_EXPORT HENUM APIENTRY WinBeginEnumWindows(HWND hwnd);
PMX_EXPORT HWND APIENTRY WinGetNextWindow(HENUM henum);
PMX_EXPORT BOOL APIENTRY WinEndEnumWindows(HENUM henum);
PMX_EXPORT BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);
PMX_EXPORT BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent);
PMX_EXPORT BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
PMX_EXPORT BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner);
PMX_EXPORT BOOL APIENTRY WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);

/* Window text, class and window words */
PMX_EXPORT LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
/* Counts the characters without the terminating zero, so a buffer for WinQueryWindowText needs one
   more. The text can change between the two calls when another thread owns the window; the buffer
   size passed to the second call is what limits the copy. */
PMX_EXPORT LONG APIENTRY WinQueryWindowTextLength(HWND hwnd);
PMX_EXPORT BOOL APIENTRY WinSetWindowText(HWND hwnd, PSZ pszText);
PMX_EXPORT LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);
PMX_EXPORT ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index);
PMX_EXPORT USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index);
PMX_EXPORT PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index);
PMX_EXPORT BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
PMX_EXPORT BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
PMX_EXPORT BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);

/* Presentation parameters */
PMX_EXPORT BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
PMX_EXPORT ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf,
                                            PVOID pbBuf, ULONG fs);
PMX_EXPORT BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id);

/* Activation, focus, capture and pointer */
PMX_EXPORT HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop);
PMX_EXPORT BOOL APIENTRY WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
PMX_EXPORT BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
PMX_EXPORT HWND APIENTRY WinQueryFocus(HWND hwndDesktop);
PMX_EXPORT BOOL APIENTRY WinFocusChange(HWND hwndDesktop, HWND hwndSetFocus, ULONG flFocusChange);
PMX_EXPORT BOOL APIENTRY WinSetCapture(HWND hwndDesktop, HWND hwnd);
PMX_EXPORT HWND APIENTRY WinQueryCapture(HWND hwndDesktop);
PMX_EXPORT BOOL APIENTRY WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
PMX_EXPORT BOOL APIENTRY WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);
PMX_EXPORT HPOINTER APIENTRY WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad);
PMX_EXPORT BOOL APIENTRY WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
PMX_EXPORT HPOINTER APIENTRY WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
PMX_EXPORT BOOL APIENTRY WinDestroyPointer(HPOINTER hptr);
PMX_EXPORT BOOL APIENTRY WinAlarm(HWND hwndDesktop, ULONG rgfType);

/* Painting */
PMX_EXPORT BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
PMX_EXPORT BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
PMX_EXPORT BOOL APIENTRY WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
PMX_EXPORT BOOL APIENTRY WinUpdateWindow(HWND hwnd);
/* Pairs with WinEndPaint inside WM_PAINT. Beginning to paint also marks the damaged area as dealt
   with; a procedure that returns from WM_PAINT without doing so leaves the area invalid and is
   asked to paint again and again. WinGetPS does not have this effect and pairs with WinReleasePS. */
PMX_EXPORT HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
PMX_EXPORT BOOL APIENTRY WinEndPaint(HPS hps);
PMX_EXPORT HPS APIENTRY WinGetPS(HWND hwnd);
PMX_EXPORT BOOL APIENTRY WinReleasePS(HPS hps);
PMX_EXPORT HDC APIENTRY WinOpenWindowDC(HWND hwnd);
PMX_EXPORT HWND APIENTRY WinWindowFromDC(HDC hdc);
PMX_EXPORT BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor);
/* A length of -1 says that the text ends with a zero. The result is the number of characters
   placed, so a paragraph is drawn by repeating the call with the rest of the text and a lower
   rectangle. With DT_QUERYEXTENT the rectangle is changed to the space needed and nothing is
   drawn. */
PMX_EXPORT LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCH lpchText, PRECTL prcl, LONG clrFore,
                                     LONG clrBack, ULONG flCmd);
PMX_EXPORT BOOL APIENTRY WinDrawBorder(HPS hps, PRECTL prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack,
                                       ULONG flCmd);

/* System values and colours */
PMX_EXPORT LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
PMX_EXPORT BOOL APIENTRY WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue);
PMX_EXPORT LONG APIENTRY WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);
PMX_EXPORT BOOL APIENTRY WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat, LONG clrFirst,
                                         ULONG cclr, PLONG pclr);

/* Resources, strings and menus */
PMX_EXPORT LONG APIENTRY WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
PMX_EXPORT ULONG APIENTRY WinCompareStrings(HAB hab, ULONG idcp, ULONG idcc, PSZ psz1, PSZ psz2,
                                            ULONG reserved);
PMX_EXPORT HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
PMX_EXPORT HWND APIENTRY WinCreateMenu(HWND hwndParent, PVOID lpmt);
PMX_EXPORT BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y,
                                      LONG idItem, ULONG fs);

/* Dialogs and message boxes */
PMX_EXPORT ULONG APIENTRY WinMessageBox(HWND hwndParent, HWND hwndOwner, PSZ pszText, PSZ pszCaption,
                                        ULONG idWindow, ULONG flStyle);
PMX_EXPORT ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                                    ULONG idDlg, PVOID pCreateParams);
PMX_EXPORT HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                                    ULONG idDlg, PVOID pCreateParams);
/* Runs the dialog's own message loop until WinDismissDlg is called and returns the result given
   there. A dialog from WinLoadDlg still exists afterwards and needs WinDestroyWindow; WinDlgBox
   performs the loading, processing and destroying in one call. */
PMX_EXPORT ULONG APIENTRY WinProcessDlg(HWND hwndDlg);
PMX_EXPORT BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult);
PMX_EXPORT MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
PMX_EXPORT MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
PMX_EXPORT ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText);
PMX_EXPORT BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PSZ pszText);
PMX_EXPORT BOOL APIENTRY WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned);
PMX_EXPORT BOOL APIENTRY WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);
PMX_EXPORT HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);
PMX_EXPORT BOOL APIENTRY WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);

/* Hooks and system lock-up */
PMX_EXPORT BOOL APIENTRY WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
/* Pass the same queue, hook number, procedure and module as to WinSetHook: together they identify
   the hook to remove. For a system-wide hook this belongs before the module is freed. */
PMX_EXPORT BOOL APIENTRY WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
PMX_EXPORT BOOL APIENTRY WinLockupSystem(HAB hab);
PMX_EXPORT BOOL APIENTRY WinUnlockSystem(HAB hab, PSZ pszPassword);

/* Switch list */
PMX_EXPORT HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid);
PMX_EXPORT ULONG APIENTRY WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl);
PMX_EXPORT ULONG APIENTRY WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG usDataLength);
PMX_EXPORT HSWITCH APIENTRY WinAddSwitchEntry(PSWCNTRL pswctl);
PMX_EXPORT ULONG APIENTRY WinChangeSwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl);
PMX_EXPORT ULONG APIENTRY WinRemoveSwitchEntry(HSWITCH hswitch);
PMX_EXPORT ULONG APIENTRY WinSwitchToProgram(HSWITCH hswitch);

/* The window manager of the X display (a pmx extension). PM's window manager is part of PM;
 * on an X display one program of the session, its shell, takes that role with this call, and
 * its calling thread (which must have a message queue) then owns the frames of the X programs.
 * hwndDesktop, the shell's desktop window (or NULLHANDLE), is the desktop for every window
 * manager: call this before showing it. Returns PMXWM_MANAGING, PMXWM_BESIDE when another window
 * manager runs (pmx then works beside it), or PMXWM_NONE when there is no display or queue. */
#define PMXWM_NONE 0
#define PMXWM_MANAGING 1
/* Nonzero like PMXWM_MANAGING, so a plain truth test does not tell whether this program became the
   window manager. Compare with PMXWM_MANAGING before taking on the duties of one. */
#define PMXWM_BESIDE 2
PMX_EXPORT ULONG APIENTRY WinManageDisplay(HAB hab, HWND hwndDesktop);

PMX_END_DECLS

/* ---- PM convenience macros over the calls above --------------------------------- */
/* Result conversions that may be discarded without a warning when a macro is used as a statement. */
static inline ULONG PmxULongFromMR(MRESULT mr) { return (ULONG)(uintptr_t)mr; }
/* Takes the low 16 bits and extends their sign, so the list box answer 0xFFFF becomes -1 and can
   be compared with LIT_NONE. The price is the range: 32767 is the largest count or index that
   comes through, and 0x8000 turns into -32768. */
static inline LONG PmxShortFromMR(MRESULT mr) { return (LONG)(SHORT)(USHORT)(uintptr_t)mr; }
/* Compares the whole pointer-sized result with zero and returns 1 or 0. Cutting the result to 32
   bits first would make a value with bits just in its upper half look false. */
static inline BOOL PmxBoolFromMR(MRESULT mr) { return mr != 0; }

#define WinCheckButton(hwndDlg, id, usChkstate) \
    PmxULongFromMR(WinSendDlgItemMsg(hwndDlg, id, BM_SETCHECK, MPFROMSHORT(usChkstate), MPVOID))
#define WinQueryButtonCheckstate(hwndDlg, id) \
    PmxULongFromMR(WinSendDlgItemMsg(hwndDlg, id, BM_QUERYCHECK, MPVOID, MPVOID))
#define WinEnableControl(hwndDlg, id, fEnable) WinEnableWindow(WinWindowFromID(hwndDlg, id), fEnable)
#define WinIsControlEnabled(hwndDlg, id) ((BOOL)WinIsWindowEnabled(WinWindowFromID(hwndDlg, id)))
#define WinQueryDlgItemTextLength(hwndDlg, id) ((SHORT)WinQueryWindowTextLength(WinWindowFromID(hwndDlg, id)))

#define WinDeleteLboxItem(hwndLbox, index) \
    PmxShortFromMR(WinSendMsg(hwndLbox, LM_DELETEITEM, MPFROMLONG(index), MPVOID))
#define WinInsertLboxItem(hwndLbox, index, psz) \
    PmxShortFromMR(WinSendMsg(hwndLbox, LM_INSERTITEM, MPFROMLONG(index), MPFROMP(psz)))
#define WinQueryLboxCount(hwndLbox) PmxShortFromMR(WinSendMsg(hwndLbox, LM_QUERYITEMCOUNT, MPVOID, MPVOID))
/* Index and buffer size share one parameter, 16 bits each: item 3 with a buffer of 64 travels as
   0x00400003. Larger numbers are cut without warning, so a size of 65536 arrives as 0. */
#define WinQueryLboxItemText(hwndLbox, index, psz, cchMax) \
    PmxShortFromMR(WinSendMsg(hwndLbox, LM_QUERYITEMTEXT, MPFROM2SHORT(index, cchMax), MPFROMP(psz)))
#define WinQueryLboxItemTextLength(hwndLbox, index) \
    ((SHORT)PmxShortFromMR(WinSendMsg(hwndLbox, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(index), MPVOID)))
#define WinSetLboxItemText(hwndLbox, index, psz) \
    PmxBoolFromMR(WinSendMsg(hwndLbox, LM_SETITEMTEXT, MPFROMLONG(index), MPFROMP(psz)))
/* Searches from the start and gives the first selected item, or LIT_NONE. In a list box with
   several selections, send LM_QUERYSELECTION again with the index found in order to get the next
   one. */
#define WinQueryLboxSelectedItem(hwndLbox) \
    PmxShortFromMR(WinSendMsg(hwndLbox, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID))

/* The second parameter holds a mask in its low half and the new bits in its high half. Checking
   sends 0x20002000 and unchecking 0x00002000, so the mask confines the change to the check mark.
   The TRUE beside the id extends the search to submenus. */
#define WinCheckMenuItem(hwndMenu, id, fcheck)                                       \
    PmxBoolFromMR(WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),      \
                             MPFROM2SHORT(MIA_CHECKED, (fcheck) ? MIA_CHECKED : 0)))
#define WinIsMenuItemChecked(hwndMenu, id) \
    PmxBoolFromMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMLONG(MIA_CHECKED)))
/* The sense is turned round, because the attribute records disabling: enabling sends 0 under the
   mask MIA_DISABLED, disabling sends the bit. fEnable is evaluated once and any nonzero value
   counts as true. */
#define WinEnableMenuItem(hwndMenu, id, fEnable)                                     \
    PmxBoolFromMR(WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),      \
                             MPFROM2SHORT(MIA_DISABLED, (fEnable) ? 0 : MIA_DISABLED)))
#define WinIsMenuItemEnabled(hwndMenu, id) \
    (!PmxBoolFromMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMLONG(MIA_DISABLED))))
#define WinSetMenuItemText(hwndMenu, id, psz) \
    PmxBoolFromMR(WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROMLONG(id), MPFROMP(psz)))
#define WinIsMenuItemValid(hwndMenu, id) \
    PmxBoolFromMR(WinSendMsg(hwndMenu, MM_ISITEMVALID, MPFROM2SHORT(id, TRUE), MPFROMLONG(FALSE)))

/* ---- GPI and device context calls ---------------------------------------------------- */
PMX_BEGIN_DECLS

/* Device contexts */
PMX_EXPORT HDC APIENTRY DevOpenDC(HAB hab, LONG lType, PSZ pszToken, LONG lCount, PDEVOPENDATA pdopData,
                                  HDC hdcComp);
/* Returns an HMF because closing a metafile device context is what yields the finished metafile.
   For other kinds the number tells success or failure. Detach or destroy the presentation space
   that uses the context first. */
PMX_EXPORT HMF APIENTRY DevCloseDC(HDC hdc);
PMX_EXPORT BOOL APIENTRY DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

/* Presentation spaces */
PMX_EXPORT HPS APIENTRY GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
PMX_EXPORT BOOL APIENTRY GpiDestroyPS(HPS hps);
PMX_EXPORT BOOL APIENTRY GpiAssociate(HPS hps, HDC hdc);
PMX_EXPORT BOOL APIENTRY GpiErase(HPS hps);

/* Bitmaps and bit-block transfers */
PMX_EXPORT BOOL APIENTRY GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray);
PMX_EXPORT HBITMAP APIENTRY GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER2 pbmpNew, ULONG flOptions,
                                            PBYTE pbInitData, PBITMAPINFO2 pbmiInfoTable);
PMX_EXPORT BOOL APIENTRY GpiDeleteBitmap(HBITMAP hbm);
/* Selects a bitmap into a memory presentation space and returns the one selected before. A bitmap
   is to be taken out again, by selecting another or NULLHANDLE, before GpiDeleteBitmap is called
   for it. */
PMX_EXPORT HBITMAP APIENTRY GpiSetBitmap(HPS hps, HBITMAP hbm);
/* Each row in the buffer is padded to a multiple of four bytes and the bottom row comes first. Ten
   pixels of 24 bits are 30 bytes and take 32; in general (bits * width + 31) / 32 * 4 with
   whole-number division. Rows packed without padding come out slanted. */
PMX_EXPORT LONG APIENTRY GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
                                          PBITMAPINFO2 pbmiInfoTable);
/* The point array begins with the two corners of the target, followed by the lower left corner of
   the source. With a count of 3 the picture keeps its size; a fourth point gives the source's
   other corner, and the picture is stretched or shrunk if the two areas differ. */
PMX_EXPORT LONG APIENTRY GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
                                   ULONG flOptions);
PMX_EXPORT LONG APIENTRY GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, PPOINTL aptlPoints,
                                     LONG lRop, ULONG flOptions);

/* Colours and mixes */
PMX_EXPORT BOOL APIENTRY GpiSetColor(HPS hps, LONG lColor);
PMX_EXPORT LONG APIENTRY GpiQueryColor(HPS hps);
PMX_EXPORT BOOL APIENTRY GpiSetBackColor(HPS hps, LONG lColor);
PMX_EXPORT LONG APIENTRY GpiQueryBackColor(HPS hps);
PMX_EXPORT BOOL APIENTRY GpiSetMix(HPS hps, LONG lMixMode);
PMX_EXPORT LONG APIENTRY GpiQueryMix(HPS hps);
PMX_EXPORT BOOL APIENTRY GpiSetBackMix(HPS hps, LONG lMixMode);
PMX_EXPORT LONG APIENTRY GpiQueryBackMix(HPS hps);
PMX_EXPORT BOOL APIENTRY GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart,
                                                LONG lCount, PLONG alTable);

/* Lines, boxes and the current position */
PMX_EXPORT BOOL APIENTRY GpiMove(HPS hps, PPOINTL pptlPoint);
PMX_EXPORT BOOL APIENTRY GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint);
PMX_EXPORT BOOL APIENTRY GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
PMX_EXPORT LONG APIENTRY GpiLine(HPS hps, PPOINTL pptlEndPoint);
PMX_EXPORT LONG APIENTRY GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints);
/* Draws from the current position to the opposite corner given, so a GpiMove to the first corner
   has to come before it. The drawing state is kept in the presentation space, and a call inserted
   between the two may move that position. */
PMX_EXPORT LONG APIENTRY GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);

/* Text and fonts */
PMX_EXPORT LONG APIENTRY GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString);
PMX_EXPORT LONG APIENTRY GpiCharString(HPS hps, LONG lCount, PCH pchString);
PMX_EXPORT BOOL APIENTRY GpiQueryTextBox(HPS hps, LONG lCount1, PCH pchString, LONG lCount2,
                                         PPOINTL aptlPoints);
/* FONT_DEFAULT and FONT_MATCH are both nonzero, so success alone does not mean that the requested
   font was found; compare with FONT_MATCH to know. The local id becomes effective with
   GpiSetCharSet. Before GpiDeleteSetId removes it, select LCID_DEFAULT so that the font is no
   longer in use. */
PMX_EXPORT LONG APIENTRY GpiCreateLogFont(HPS hps, PSTR8 pName, LONG lLcid, PFATTRS pfatAttrs);
PMX_EXPORT BOOL APIENTRY GpiSetCharSet(HPS hps, LONG llcid);
PMX_EXPORT BOOL APIENTRY GpiDeleteSetId(HPS hps, LONG lLcid);
PMX_EXPORT BOOL APIENTRY GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
/* plReqFonts holds the capacity of the array on entry and the number delivered on return; the
   result tells how many fonts did not fit. A first call with capacity 0 thus finds the count.
   lMetricsLength is the distance between entries, so pass sizeof(FONTMETRICS), which is 228. */
PMX_EXPORT LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PSZ pszFacename, PLONG plReqFonts,
                                       LONG lMetricsLength, PFONTMETRICS afmMetrics);
PMX_EXPORT BOOL APIENTRY GpiSetCharBox(HPS hps, PSIZEF psizfxBox);

/* Profiles. The user and system profiles of a session live on its display, where every
   program of the session finds them, for as long as the display runs; they are not files.
   An application or key name is 1 to 255 characters; a value holds at most 65535 bytes.
   Profiles opened from files (PrfOpenProfile) are not provided. */
/* Writes the value of pszKey under pszApp; pData NULL deletes the key. FALSE for a NULL or
   over-long name, a value too large, or a handle other than the user or system profile. */
PMX_EXPORT BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData,
                                             ULONG cchDataLen);
/* Copies the value into pBuffer, at most *pulBufferLength bytes, and sets *pulBufferLength to
   the bytes copied. FALSE when there is no such key, or (after copying what fits) when the
   value is longer than the buffer (?). HINI_PROFILE looks in the user profile first. */
PMX_EXPORT BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                                             PULONG pulBufferLength);
/* The length of the value in *pulReqLen; FALSE when there is no such key. */
PMX_EXPORT BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

/* ---- pmx extensions (not PM) ------------------------------------------------ */
/* Drops a font on a window as PM's font palette does: the window's owner sets
   PP_FONTNAMESIZE on it, which sends WM_PRESPARAMCHANGED. Any process's window. */
PMX_EXPORT BOOL APIENTRY PmxDropFont(HWND hwndTarget, PSZ pszFontNameSize);

/* Whether another client of the X display holds a key combination for itself. Under PM the
   input hook sees every keystroke; on X a window manager (or any program) can take a
   combination for its own key binding, and its keystrokes then reach no PM window.
   fsModifiers: the KC_CTRL, KC_SHIFT and KC_ALT flags held with the key; ulScan: the key's
   PM hardware scan code (as WM_CHAR reports it). TRUE when another client holds exactly that
   combination; FALSE when it is free, for a key the keyboard does not have, and without a
   display. hwndDesktop: HWND_DESKTOP. */
PMX_EXPORT BOOL APIENTRY PmxQueryKeyHeld(HWND hwndDesktop, ULONG fsModifiers, ULONG ulScan);

/* Whether windows can be moved beyond the edges of the screen. PM leaves a window where it is
   put; a window manager on X may keep every window at least partly on the screen. The call
   asks the window manager with a window of its own (mapped for a moment, transparent, no
   focus, not listed) and can take a few seconds when the manager is slow to answer.
   hwndDesktop: HWND_DESKTOP. */
#define PMXOFFSCREEN_YES 1     /* windows go where they are put (also with no window manager) */
#define PMXOFFSCREEN_NO 0      /* the window manager keeps windows on the screen */
/* Nonzero like PMXOFFSCREEN_YES, although it means that nothing was learned. Compare the result
   with the named values; a plain truth test would treat silence from the window manager as
   permission. */
#define PMXOFFSCREEN_UNKNOWN 2 /* no answer: no display, or the manager did not answer in time */
PMX_EXPORT ULONG APIENTRY PmxQueryOffScreenMoves(HWND hwndDesktop);

PMX_END_DECLS

#endif /* PMX_OS2_H */
