/*
 * pmx_resources.h - the layout of compiled resource tables.
 *
 * pmxrc turns a program's .rc file into a C++ source file made of these
 * aggregates. That file registers its ResourceTable with pmx during static
 * initialisation, keyed by the module (executable or shared library) it is
 * linked into, and unregisters it when the module is unloaded. Programs do not
 * include this header; they reach their resources through WinLoadDlg,
 * WinDlgBox, WinLoadMenu, WinLoadString and WinLoadPointer.
 *
 * All texts are NUL-terminated and kept as written in the .rc file (menu and
 * control texts keep their '~' mnemonic markers). Positions and sizes of
 * dialogs and controls are in dialog units, origin at the lower left.
 */
#ifndef PMX_RESOURCES_H
#define PMX_RESOURCES_H

#include "os2.h"

#ifdef __cplusplus

#include <cstdint>

namespace pmx::res {

/* One presentation parameter of a dialog or control (PRESPARAMS id, value...). */
struct PresParamTemplate {
    ULONG id;           /* PP_* */
    ULONG cb;           /* bytes in data */
    const BYTE *data;   /* strings with their NUL, numbers as 4-byte little-endian LONGs */
};

/* One control of a dialog template. */
struct ControlTemplate {
    const char *className; /* "#5" for a preregistered class, else the registered name */
    ULONG classValue;      /* the WC_* value (0xFFFF00nn), or 0 for a class given by name */
    const char *text;      /* never NULL; "" for none; "#id" for an ICON statement */
    ULONG id;              /* 16-bit window id (65535 for -1) */
    LONG x, y, cx, cy;     /* dialog units */
    ULONG style;           /* WS_* | class style bits */
    const BYTE *ctlData;   /* CTLDATA bytes, NULL when none */
    ULONG cbCtlData;
    const PresParamTemplate *presParams;
    ULONG cPresParams;

    /* The class argument for WinCreateWindow: the WC_* pseudo-pointer or the name. */
    PSZ pszClass() const
    {
        return classValue ? reinterpret_cast<PSZ>(static_cast<uintptr_t>(classValue))
                          : const_cast<PSZ>(className);
    }
};

/* A dialog (DLGTEMPLATE ... DIALOG): the frame and its controls in template order. */
struct DialogTemplate {
    ULONG id;              /* resource id (DLGTEMPLATE) */
    ULONG windowId;        /* the id given on the DIALOG statement */
    const char *text;      /* title */
    LONG x, y, cx, cy;     /* dialog units */
    ULONG style;           /* WS_* | FS_* */
    ULONG frameFlags;      /* FCF_* frame controls */
    const PresParamTemplate *presParams;
    ULONG cPresParams;
    const ControlTemplate *controls;
    ULONG cControls;
};

struct MenuTemplate;

/* One menu item; a submenu item points at its pull-down. */
struct MenuItemTemplate {
    const char *text;            /* NULL for a separator */
    ULONG id;                    /* 16-bit item id */
    ULONG style;                 /* MIS_*; MIS_SUBMENU set when submenu != NULL */
    ULONG attribute;             /* MIA_* */
    const MenuTemplate *submenu; /* NULL unless a SUBMENU */
};

/* A menu: the resource itself (id = resource id) or a pull-down (id = its item's id). */
struct MenuTemplate {
    ULONG id;
    const MenuItemTemplate *items;
    ULONG cItems;
};

/* One STRINGTABLE entry. */
struct StringTemplate {
    ULONG id;
    const char *text;
};

/* An ICON (or POINTER) resource, decoded from its PNG at build time. */
struct IconTemplate {
    ULONG id;
    LONG cx, cy;
    const uint32_t *pixels; /* cx * cy pixels 0xAARRGGBB, top row first */
};

/* Everything one .rc file produced. */
struct ResourceTable {
    const StringTemplate *strings;
    ULONG cStrings;
    const IconTemplate *icons;
    ULONG cIcons;
    const MenuTemplate *menus;
    ULONG cMenus;
    const DialogTemplate *dialogs;
    ULONG cDialogs;
};

} // namespace pmx::res

extern "C" {
/* Registers a table for the module that contains `anchor` (any object of the
 * generated file); tables of the executable are found with hmod NULLHANDLE. */
PMX_EXPORT void pmx_register_resources(const void *anchor, const pmx::res::ResourceTable *table);
/* Forgets a table again (the module is being unloaded). */
PMX_EXPORT void pmx_unregister_resources(const pmx::res::ResourceTable *table);
}

#endif /* __cplusplus */
#endif /* PMX_RESOURCES_H */
