// presparams.cpp - presentation parameters: WinSetPresParam, WinQueryPresParam,
// WinRemovePresParam, and the platform's font-drop path.
//
// Parameters are kept on the window record; a query looks at the window and
// then up its parent chain unless QPF_NOINHERIT. A change sends
// WM_PRESPARAMCHANGED to the window and to the children that inherit it.
//
// Dropping a font (PM's font palette drag) is PmxDropFont: for a window of
// another process the font name goes into the target's _PMX_FONTDROP property
// and a ClientMessage tells the owner, which sets PP_FONTNAMESIZE itself.
#include <os2.h>

#include "gpi/color.h"
#include "win/dispatch.h"
#include "win/ops.h"
#include "win/runtime.h"

#include <cstring>

using namespace pmx::win;

namespace {

void notifyChange(HWND hwnd, ULONG id, bool self)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w) return;
    if (!self && w->presParams.count(id)) return; // has its own value: does not inherit
    deliverSent(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
    for (HWND c : std::vector<HWND>(w->children)) notifyChange(c, id, false);
}

bool isIndexParam(ULONG id)
{
    switch (id) {
    case PP_FOREGROUNDCOLORINDEX: case PP_BACKGROUNDCOLORINDEX: case PP_HILITEFOREGROUNDCOLORINDEX:
    case PP_HILITEBACKGROUNDCOLORINDEX: case PP_DISABLEDFOREGROUNDCOLORINDEX:
    case PP_DISABLEDBACKGROUNDCOLORINDEX: case PP_BORDERCOLORINDEX: case PP_ACTIVECOLORINDEX:
    case PP_INACTIVECOLORINDEX: case PP_ACTIVETEXTFGNDCOLORINDEX: case PP_ACTIVETEXTBGNDCOLORINDEX:
    case PP_INACTIVETEXTFGNDCOLORINDEX: case PP_INACTIVETEXTBGNDCOLORINDEX: case PP_MENUFOREGROUNDCOLORINDEX:
    case PP_MENUBACKGROUNDCOLORINDEX: case PP_MENUHILITEFGNDCOLORINDEX: case PP_MENUHILITEBGNDCOLORINDEX:
    case PP_MENUDISABLEDFGNDCOLORINDEX: case PP_MENUDISABLEDBGNDCOLORINDEX:
        return true;
    default:
        return false;
    }
}

// Finds id on hwnd (or, inheriting, on its parents); copies its bytes.
bool lookup(HWND hwnd, ULONG id, bool inherit, std::vector<BYTE> &out)
{
    Runtime &rt = Runtime::get();
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        auto w = rt.find(hwnd);
        if (!w) return false;
        auto it = w->presParams.find(id);
        if (it != w->presParams.end()) {
            out = it->second;
            return true;
        }
        if (!inherit) return false;
        hwnd = w->parent;
    }
    return false;
}

} // namespace

extern "C" {

BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
    Runtime &rt = Runtime::get();
    auto w = rt.find(hwnd);
    if (!w || (cbParam && !pbParam)) return FALSE;
    const BYTE *p = static_cast<const BYTE *>(pbParam);
    w->presParams[id].assign(p, p + cbParam);
    notifyChange(hwnd, id, true);
    return TRUE;
}

BOOL APIENTRY WinRemovePresParam(HWND hwnd, ULONG id)
{
    auto w = Runtime::get().find(hwnd);
    if (!w || !w->presParams.erase(id)) return FALSE;
    notifyChange(hwnd, id, true);
    return TRUE;
}

ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs)
{
    const bool inherit = !(fs & QPF_NOINHERIT);
    const ULONG ids[2] = {id1, id2};
    for (int i = 0; i < 2; ++i) {
        if (!ids[i]) continue;
        std::vector<BYTE> value;
        if (!lookup(hwnd, ids[i], inherit, value)) continue;
        const bool asIndex = (i == 0 && (fs & QPF_ID1COLORINDEX)) || (i == 1 && (fs & QPF_ID2COLORINDEX));
        if (asIndex && isIndexParam(ids[i]) && value.size() >= 4) {
            LONG index;
            std::memcpy(&index, value.data(), 4);
            ULONG rgb = pmx::gpi::colorToRgb(index);
            value.assign(reinterpret_cast<BYTE *>(&rgb), reinterpret_cast<BYTE *>(&rgb) + 4);
        }
        if (pulId) *pulId = ids[i];
        ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(value.size()));
        if (pbBuf && n) std::memcpy(pbBuf, value.data(), n);
        return n;
    }
    if (pulId) *pulId = 0;
    return 0;
}

BOOL APIENTRY PmxDropFont(HWND hwndTarget, PSZ pszFontNameSize)
{
    if (!pszFontNameSize || !*pszFontNameSize || std::strlen(pszFontNameSize) > 255) return FALSE;
    Runtime &rt = Runtime::get();
    if (!rt.ensureDisplay()) return FALSE;
    if (rt.find(hwndTarget))
        return WinSetPresParam(hwndTarget, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(pszFontNameSize) + 1),
                               pszFontNameSize);
    if (!rt.display().exists(hwndTarget)) return FALSE;
    rt.display().setString(hwndTarget, rt.display().atoms().PMX_FONTDROP, pszFontNameSize);
    const uint32_t words[5] = {};
    return rt.display().postMessage(hwndTarget, rt.display().atoms().PMX_FONTDROP, words) ? TRUE : FALSE;
}

} // extern "C"
