// strings.cpp - WinLoadString, and the '~' mnemonic convention of menu and control texts.
#include "res/resources.h"

#include <cctype>
#include <cstring>

namespace pmx::res {

char mnemonic(const char *text)
{
    if (!text) return 0;
    for (const char *p = text; *p; ++p) {
        if (*p != '~') continue;
        // A doubled tilde is skipped as a pair, so "A~~B~C" passes over both and yields 'C'.
        if (p[1] == '~') {
            ++p;
            continue;
        }
        // A tilde that ends the text gives the terminator, 0, the same answer as no mnemonic.
        return p[1];
    }
    return 0;
}

bool mnemonicIs(const char *text, int c)
{
    const char m = mnemonic(text);
    // Testing m first keeps c == 0 from matching a text without a mnemonic.
    return m && std::toupper(static_cast<unsigned char>(m)) == std::toupper(c);
}

} // namespace pmx::res

extern "C" LONG APIENTRY WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pszBuffer)
{
    if (!pszBuffer || cchMax <= 0) return 0;
    const char *text = pmx::res::findString(hmod, id);
    if (!text) {
        pszBuffer[0] = '\0';
        return 0;
    }
    size_t n = std::strlen(text);
    // Room for the terminator comes off cchMax: with 5, "Cancel" becomes "Canc".
    if (n > static_cast<size_t>(cchMax - 1)) n = static_cast<size_t>(cchMax - 1);
    std::memcpy(pszBuffer, text, n);
    pszBuffer[n] = '\0';
    return static_cast<LONG>(n);
}
