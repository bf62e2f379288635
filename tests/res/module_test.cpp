// module_test.cpp - resources of a module loaded with DosLoadModule, and of the program's own handle.
#include "res/resources.h"

#include "fixture.h"

#include <gtest/gtest.h>

TEST(ResourceModules, LoadedModuleHasItsOwnTables)
{
    char fail[256] = "";
    HMODULE hmod = NULLHANDLE;
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, "resmod", &hmod), NO_ERROR) << fail;

    // The same id names different resources in the program and in the module.
    char buf[64];
    EXPECT_EQ(WinLoadString(0, hmod, ID_APP, sizeof buf, buf), 6);
    EXPECT_STREQ(buf, "Module");
    EXPECT_EQ(WinLoadString(0, NULLHANDLE, ID_APP, sizeof buf, buf), 7);
    EXPECT_STREQ(buf, "Fixture");
    const pmx::res::DialogTemplate *d = pmx::res::findDialog(hmod, ID_MODULE_DLG);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->text, "Module Dialog");
    EXPECT_EQ(pmx::res::findDialog(NULLHANDLE, ID_MODULE_DLG), nullptr);
    EXPECT_EQ(pmx::res::findDialog(hmod, ID_DLG), nullptr);

    // A pointer keeps its image after its module is freed.
    HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, hmod, ID_APP);
    ASSERT_NE(hptr, NULLHANDLE);
    EXPECT_EQ(DosFreeModule(hmod), NO_ERROR);
    EXPECT_EQ(pmx::res::findString(hmod, ID_APP), nullptr);
    auto image = pmx::res::iconPixels(hptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels.at(0), 0xFFFF0000u);
    EXPECT_TRUE(WinDestroyPointer(hptr));

    // Loaded again, the module registers its tables again.
    HMODULE again = NULLHANDLE;
    ASSERT_EQ(DosLoadModule(fail, sizeof fail, "resmod", &again), NO_ERROR) << fail;
    EXPECT_STREQ(pmx::res::findString(again, ID_APP), "Module");
    EXPECT_EQ(DosFreeModule(again), NO_ERROR);
}

TEST(ResourceModules, ProgramHandleFindsTheProgramsTables)
{
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    ASSERT_NE(pib, nullptr);
    EXPECT_STREQ(pmx::res::findString(pib->pib_hmte, ID_APP), "Fixture");
    EXPECT_EQ(pmx::res::findString(0x4C00FFFFu, ID_APP), nullptr); // not a module handle
}
