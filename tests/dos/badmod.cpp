// badmod.cpp - a module whose shared section is not laid out in whole pages
// (it does not use os2.h's PMX_SHARED), so other data share its page.
__attribute__((section("pmx_shared"))) int badShared = 1;
int badPrivate;

extern "C" __attribute__((visibility("default"))) int BADVALUE(void) { return badShared + badPrivate; }
