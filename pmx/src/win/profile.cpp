// profile.cpp - the user and system profiles (PrfWriteProfileData, PrfQueryProfileData,
// PrfQueryProfileSize).
//
// A PM session here is one X display, so its profiles live on the display: each key is a
// property of the root window, named after the profile, the application and the key, holding
// the value's bytes. Every program of the session reads and writes the same values, they
// outlive any program that wrote them, and they are gone when the display ends. A value is
// sent at once, in request order with everything else the process sends: whatever the process
// sends after a write reaches the server after it, even if the process dies in between.
// Values are what any client of the display may have written: callers check what they read.
#include <os2.h>

#include "win/runtime.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

using namespace pmx::win;

namespace {

constexpr size_t kMaxName = 255;     // characters of an application or key name
constexpr size_t kMaxValue = 65535;  // bytes of a value

// The root property that holds a key of a profile, or 0 for a bad handle or name. The lengths
// in the name keep "a_b"/"c" and "a"/"b_c" apart.
uint32_t keyProperty(HINI hini, PCSZ app, PCSZ key)
{
    const char *profile = hini == HINI_USERPROFILE ? "USER" : hini == HINI_SYSTEMPROFILE ? "SYSTEM" : nullptr;
    if (!profile || !app || !key) return 0;
    const size_t cchApp = strnlen(app, kMaxName + 1), cchKey = strnlen(key, kMaxName + 1);
    if (cchApp == 0 || cchApp > kMaxName || cchKey == 0 || cchKey > kMaxName) return 0;
    Runtime &rt = Runtime::get();
    if (!rt.ensureDisplay()) return 0;
    const std::string name = std::string("_PMX_PROFILE_") + profile + "_" + std::to_string(cchApp) + "_" +
                             std::string(app, cchApp) + "_" + std::string(key, cchKey);
    return rt.display().atom(name.c_str());
}

uint32_t valueType()
{
    return Runtime::get().display().atom("_PMX_PROFILE");
}

// The value of a key; HINI_PROFILE looks in the user profile, then in the system profile.
std::optional<std::string> readValue(HINI hini, PCSZ app, PCSZ key)
{
    if (hini == HINI_PROFILE) {
        if (auto value = readValue(HINI_USERPROFILE, app, key)) return value;
        return readValue(HINI_SYSTEMPROFILE, app, key);
    }
    const uint32_t property = keyProperty(hini, app, key);
    if (!property) return std::nullopt;
    Runtime &rt = Runtime::get();
    return rt.display().getBytes(rt.desktop(), property, valueType(), kMaxValue);
}

} // namespace

extern "C" {

BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen)
{
    const uint32_t property = keyProperty(hini, pszApp, pszKey);
    if (!property || (pData && cchDataLen > kMaxValue)) return FALSE;
    Runtime &rt = Runtime::get();
    if (!pData)
        rt.display().deleteProperty(rt.desktop(), property);
    else
        rt.display().setBytes(rt.desktop(), property, valueType(), pData, cchDataLen);
    rt.display().flush();
    return TRUE;
}

BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferLength)
{
    if (!pulBufferLength || (!pBuffer && *pulBufferLength)) return FALSE;
    auto value = readValue(hini, pszApp, pszKey);
    if (!value) {
        *pulBufferLength = 0;
        return FALSE;
    }
    const size_t copied = std::min<size_t>(value->size(), *pulBufferLength);
    if (copied) std::memcpy(pBuffer, value->data(), copied);
    *pulBufferLength = static_cast<ULONG>(copied);
    return copied == value->size();
}

BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen)
{
    if (!pulReqLen) return FALSE;
    auto value = readValue(hini, pszApp, pszKey);
    *pulReqLen = value ? static_cast<ULONG>(value->size()) : 0;
    return value.has_value();
}

} // extern "C"
