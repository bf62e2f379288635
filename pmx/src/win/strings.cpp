// strings.cpp - WinCompareStrings: the collating order PM sorts list items in. Letters
// compare without regard to case first, so "apple" comes before "Banana"; strings that differ
// only in case are ordered by their bytes.
#include <os2.h>

#include <cctype>

extern "C" {

ULONG APIENTRY WinCompareStrings(HAB, ULONG, ULONG, PSZ psz1, PSZ psz2, ULONG)
{
    if (!psz1 || !psz2) return WCS_ERROR;
    const auto *a = reinterpret_cast<const unsigned char *>(psz1);
    const auto *b = reinterpret_cast<const unsigned char *>(psz2);
    int byCase = 0;
    for (;; ++a, ++b) {
        const int ca = std::tolower(*a), cb = std::tolower(*b);
        if (ca != cb) return ca < cb ? WCS_LT : WCS_GT;
        if (!byCase && *a != *b) byCase = *a < *b ? -1 : 1;
        if (!*a) break;
    }
    return byCase < 0 ? WCS_LT : byCase > 0 ? WCS_GT : WCS_EQ;
}

} // extern "C"
