// module_test.cpp - modules: loading by bare name and by path, entries by
// name and by ordinal, module names, and a module's PMX_SHARED data seen by
// every process that loads it.
#include "dos_test_support.h"

#include <os2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using dostest::runHelper;

namespace {

std::string executableDir()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.rfind('/'));
}

ULONG callGetter(HMODULE hmod, const char* name)
{
    PFN pfn = nullptr;
    EXPECT_EQ(DosQueryProcAddr(hmod, 0, name, &pfn), NO_ERROR) << name;
    return pfn ? reinterpret_cast<ULONG (*)()>(pfn)() : 0;
}

} // namespace

TEST(Module, SharedDataWrittenInOneProcessIsReadInAnother)
{
    HMODULE hmod = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, "pmxtestmod", &hmod), NO_ERROR);
    // The first process to load it starts from the module's initial values.
    EXPECT_EQ(callGetter(hmod, "TESTGETSHARED"), 1234u);
    EXPECT_EQ(runHelper({ "module-get", "pmxtestmod" }), "0 1234 0 42 \n");

    // Another process writes; this one sees it, on the first and on a later page.
    EXPECT_EQ(runHelper({ "module-set", "pmxtestmod", "77" }), "0 \n");
    EXPECT_EQ(callGetter(hmod, "TESTGETSHARED"), 77u);
    EXPECT_EQ(callGetter(hmod, "TESTGETSHAREDTAIL"), 77u);
    EXPECT_EQ(callGetter(hmod, "TESTGETPRIVATE"), 42u); // ordinary data stay per process

    PFN set = nullptr;
    ASSERT_EQ(DosQueryProcAddr(hmod, 0, "TESTSETSHARED", &set), NO_ERROR);
    reinterpret_cast<void (*)(ULONG)>(reinterpret_cast<void (*)()>(set))(99);
    EXPECT_EQ(runHelper({ "module-get", "pmxtestmod" }), "0 99 99 42 \n");

    // A second load is the same module; the last free ends the shared data,
    // and the next first load starts afresh.
    HMODULE again = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, (executableDir() + "/pmxtestmod.so").c_str(), &again), NO_ERROR);
    EXPECT_EQ(again, hmod);
    EXPECT_EQ(DosFreeModule(again), NO_ERROR);
    EXPECT_EQ(callGetter(hmod, "TESTGETSHARED"), 99u);
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
    EXPECT_EQ(DosFreeModule(hmod), ERROR_INVALID_HANDLE);
    EXPECT_EQ(runHelper({ "module-get", "pmxtestmod" }), "0 1234 0 42 \n");
}

TEST(Module, EntriesByNameAndByOrdinal)
{
    HMODULE hmod = 0, plain = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, "PMXTESTMOD", &hmod), NO_ERROR); // names are found in lower case too
    ASSERT_EQ(DosLoadModule(nullptr, 0, "pmxtestplain", &plain), NO_ERROR); // shares nothing, loads all the same

    struct Case {
        HMODULE module;
        ULONG ordinal;
        const char* name;
        APIRET rc;
        const char* sameAs; // the entry expected, by name
    } cases[] = {
        { hmod, 0, "TESTANSWER", NO_ERROR, "TESTANSWER" },
        { hmod, 1, nullptr, NO_ERROR, "TESTANSWER" },
        { hmod, 3, "ignored", NO_ERROR, "TESTGETSHARED" },
        { hmod, 4, nullptr, ERROR_INVALID_ORDINAL, nullptr },
        { hmod, 0, "testanswer", ERROR_PROC_NOT_FOUND, nullptr },
        { plain, 0, "PLAINANSWER", NO_ERROR, "PLAINANSWER" },
        { plain, 1, nullptr, ERROR_INVALID_ORDINAL, nullptr },
        { 0, 0, "TESTANSWER", ERROR_INVALID_HANDLE, nullptr },
    };
    for (const Case& c : cases) {
        PFN pfn = nullptr, expected = nullptr;
        EXPECT_EQ(DosQueryProcAddr(c.module, c.ordinal, c.name, &pfn), c.rc) << c.ordinal << " " << (c.name ? c.name : "");
        if (c.sameAs) {
            ASSERT_EQ(DosQueryProcAddr(c.module, 0, c.sameAs, &expected), NO_ERROR);
            EXPECT_EQ(pfn, expected);
        }
    }
    PFN answer = nullptr;
    ASSERT_EQ(DosQueryProcAddr(hmod, 1, nullptr, &answer), NO_ERROR);
    EXPECT_EQ(reinterpret_cast<ULONG (*)()>(answer)(), 42u);
    EXPECT_EQ(DosFreeModule(plain), NO_ERROR);
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
}

TEST(Module, NamesAndFailures)
{
    HMODULE hmod = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, "pmxtestmod", &hmod), NO_ERROR);
    char name[4096];
    ASSERT_EQ(DosQueryModuleName(hmod, sizeof name, name), NO_ERROR);
    EXPECT_EQ(std::string(name), executableDir() + "/pmxtestmod.so");
    EXPECT_EQ(DosQueryModuleName(hmod, 5, name), ERROR_BAD_LENGTH);
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);

    // The program's own module.
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    ASSERT_EQ(DosQueryModuleName(pib->pib_hmte, sizeof name, name), NO_ERROR);
    EXPECT_EQ(std::string(name), executableDir() + "/dos_tests");

    struct Case {
        const char* module;
        APIRET rc;
    } cases[] = {
        { "pmxnosuchmodule", ERROR_FILE_NOT_FOUND },
        { "/nonexistent/dir/pmxtestmod.so", ERROR_FILE_NOT_FOUND },
        { "pmxtestbad", ERROR_INIT_ROUTINE_FAILED }, // shared data not in whole pages
    };
    for (const Case& c : cases) {
        char failName[16];
        std::memset(failName, 'x', sizeof failName);
        EXPECT_EQ(DosLoadModule(failName, sizeof failName, c.module, &hmod), c.rc) << c.module;
        EXPECT_EQ(std::string(failName), std::string(c.module).substr(0, sizeof failName - 1)) << c.module;
    }
    // A file that is there but is no module.
    std::string fake = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/fake.so";
    std::FILE* f = std::fopen(fake.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("not a module\n", f);
    std::fclose(f);
    char failName[4096];
    EXPECT_EQ(DosLoadModule(failName, sizeof failName, fake.c_str(), &hmod), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(std::string(failName), fake);
}
