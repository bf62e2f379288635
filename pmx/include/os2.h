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
#define PMX_EXTERN_C extern "C"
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
#define PMX_EXPORT __attribute__((visibility("default")))

/* A module's data shared by every process that loads it (DATA SINGLE SHARED). */
#define PMX_SHARED __attribute__((section("pmx_shared"), aligned(4096)))

/* ---- basic types ---------------------------------------------------------- */
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef char CHAR;
typedef uint32_t BOOL;
typedef uint32_t BOOL32;
typedef void VOID;
typedef ULONG APIRET;
typedef ULONG ERRORID;
typedef ULONG LHANDLE;
typedef LHANDLE HWND, HAB, HMQ, HPS, HDC, HBITMAP, HMODULE, HPOINTER, HACCEL, HENUM,
    HSWITCH, HPROGRAM, HQUEUE, HFILE, HMF, HRGN, HPAL;
typedef ULONG PID, TID;
typedef ULONG HMTX, HEV, HMUX;
typedef LONG COLOR;
typedef void *MPARAM;
typedef void *MRESULT;
typedef char *PSZ;
typedef const char *PCSZ;
typedef char *PCH;
typedef char *PCHAR;
typedef char STR8[8];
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
typedef int (*PFN)(void);
typedef MRESULT(EXPENTRY *PFNWP)(HWND, ULONG, MPARAM, MPARAM);
typedef VOID(APIENTRY *PFNTHREAD)(ULONG);

#define TRUE 1
#define FALSE 0
#define NULLHANDLE ((LHANDLE)0)
#ifndef NULL
#define NULL 0
#endif

#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define MAKEUSHORT(l, h) (((USHORT)(l)) | ((USHORT)(h)) << 8)
#define LOUCHAR(w) ((UCHAR)(w))
#define HIUCHAR(w) ((UCHAR)(((USHORT)(w) >> 8) & 0xff))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l) >> 16) & 0xffff))

/* ---- message parameter packing -------------------------------------------- */
#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(void *)(p))
#define MPFROMHWND(hwnd) ((MPARAM)(uintptr_t)(ULONG)(hwnd))
#define MPFROMCHAR(ch) ((MPARAM)(uintptr_t)(USHORT)(ch))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)MAKEULONG(s1, s2))
#define MPFROMSH2CH(s, uch1, uch2) ((MPARAM)(uintptr_t)MAKEULONG(s, MAKEUSHORT(uch1, uch2)))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((VOID *)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp)))
#define CHAR2FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((ULONG)(uintptr_t)(mp) >> 24))
#define SHORT1FROMMP(mp) ((USHORT)(ULONG)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((ULONG)(uintptr_t)(mp) >> 16))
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
typedef struct _RECTL { LONG xLeft; LONG yBottom; LONG xRight; LONG yTop; } RECTL, *PRECTL;
typedef struct _SIZEL { LONG cx; LONG cy; } SIZEL, *PSIZEL;

