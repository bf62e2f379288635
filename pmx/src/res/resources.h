// resources.h - what the rest of pmx uses of the compiled resource tables.
//
// Lookups by module and id over every table registered by generated code
// (pmx_resources.h), icon pointers created from ICON resources, mnemonic
// letters of "~" texts, and the dialog-unit rule.
#pragma once

#include <os2.h>
#include <pmx_resources.h>

#include <memory>
#include <vector>

namespace pmx::res {

// ---- lookup: hmod NULLHANDLE is the executable; the result lives as long as
// ---- the module stays loaded. nullptr when there is no such resource.
const DialogTemplate *findDialog(HMODULE hmod, ULONG id);
const MenuTemplate *findMenu(HMODULE hmod, ULONG id);
const IconTemplate *findIcon(HMODULE hmod, ULONG id);
const char *findString(HMODULE hmod, ULONG id);

// ---- pointers and icons (HPOINTER) ----
struct IconImage {
    LONG cx = 0, cy = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, top row first
};
// A new pointer handle owning a copy of the image (never NULLHANDLE).
HPOINTER createPointer(IconImage image);
// The image behind a pointer handle, nullptr when the handle is not valid.
std::shared_ptr<const IconImage> iconPixels(HPOINTER hptr);

// ---- mnemonics ----
// The character after the first single '~' of a menu or control text ("~~"
// is a literal tilde), 0 when the text has none.
char mnemonic(const char *text);
// True when the text's mnemonic is the character c (0 to 255), in either case.
bool mnemonicIs(const char *text, int c);

// ---- dialog units ----
// Average character width and height (max baseline extent) of the default
// dialog font, in pels: 1 horizontal unit is cxChar / 4, 1 vertical unit cyChar / 8.
struct DialogUnitScale {
    LONG cxChar;
    LONG cyChar;
};
// The scale of the system default font, 10-point System Proportional, as the
// GPI renders it here.
DialogUnitScale dialogUnitScale();
// Dialog units to pels and back (integer arithmetic truncating toward zero),
// with the default scale unless one is given.
POINTL dialogUnitsToPixels(POINTL du, DialogUnitScale scale = dialogUnitScale());
POINTL pixelsToDialogUnits(POINTL px, DialogUnitScale scale = dialogUnitScale());
// A template rectangle (x, y, cx, cy in dialog units) in pels: corners are
// converted, so adjacent rectangles stay adjacent.
RECTL dialogRectToPixels(LONG x, LONG y, LONG cx, LONG cy, DialogUnitScale scale = dialogUnitScale());

} // namespace pmx::res
