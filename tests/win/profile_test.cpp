// The session's profiles: values written by one program are read by another of the same
// display, and whatever another client left on the display under a profile's name is read
// only when it has the form of a value.
#include <os2.h>

#include "harness.h"

#include <xcb/xcb.h>

#include <cstring>
#include <string>

using namespace pmx::testing;

namespace {

HAB pm()
{
    static HAB hab = WinInitialize(0);
    return hab;
}

TEST(Profile, ValuesAreWrittenReadSizedAndDeleted)
{
    ASSERT_NE(pm(), NULLHANDLE);
    char value[] = "\x01\x00\x02 binary";
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Test", "Key", value, sizeof value));
    ULONG cb = 0;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "Test", "Key", &cb));
    EXPECT_EQ(cb, sizeof value);
    char read[64] = {};
    cb = sizeof read;
    EXPECT_TRUE(PrfQueryProfileData(HINI_USERPROFILE, "Test", "Key", read, &cb));
    EXPECT_EQ(cb, sizeof value);
    EXPECT_EQ(std::memcmp(read, value, sizeof value), 0);
    // HINI_PROFILE finds a user value; the system profile is another one.
    cb = sizeof read;
    EXPECT_TRUE(PrfQueryProfileData(HINI_PROFILE, "Test", "Key", read, &cb));
    EXPECT_FALSE(PrfQueryProfileSize(HINI_SYSTEMPROFILE, "Test", "Key", &cb));
    ASSERT_TRUE(PrfWriteProfileData(HINI_SYSTEMPROFILE, "Test", "Other", value, 3));
    cb = sizeof read;
    EXPECT_TRUE(PrfQueryProfileData(HINI_PROFILE, "Test", "Other", read, &cb));
    EXPECT_EQ(cb, 3u);
    // Names with the separator in them stay apart.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Test_Key", "A", value, 1));
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Test", "Key_A", value, 2));
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "Test_Key", "A", &cb));
    EXPECT_EQ(cb, 1u);
    // A buffer too small gets what fits, and FALSE.
    cb = 4;
    EXPECT_FALSE(PrfQueryProfileData(HINI_USERPROFILE, "Test", "Key", read, &cb));
    EXPECT_EQ(cb, 4u);
    // Deleted: gone for every reader.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Test", "Key", nullptr, 0));
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "Test", "Key", &cb));
    EXPECT_EQ(cb, 0u);
}

TEST(Profile, BadNamesHandlesAndSizesAreRefused)
{
    ASSERT_NE(pm(), NULLHANDLE);
    char value[4] = {1, 2, 3, 4};
    const std::string longName(256, 'n');
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, nullptr, "Key", value, 4));
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "Test", "", value, 4));
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, longName.c_str(), "Key", value, 4));
    EXPECT_FALSE(PrfWriteProfileData(HINI_PROFILE, "Test", "Key", value, 4));
    EXPECT_FALSE(PrfWriteProfileData(static_cast<HINI>(0x1234), "Test", "Key", value, 4));
    static char big[65536];
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "Test", "Big", big, sizeof big));
    EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Test", "Big", big, sizeof big - 1));
    ULONG cb = 0;
    EXPECT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, "Test", "Big", &cb));
    EXPECT_EQ(cb, sizeof big - 1);
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "Test", "Key", nullptr));
}

// Another client replaces a value with one of another type or format, or one far too long:
// the key then reads as missing.
TEST(Profile, ForeignPropertiesOfAnotherFormReadAsMissing)
{
    ASSERT_NE(pm(), NULLHANDLE);
    char value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "Hostile", "Key", value, 4));
    ULONG cb = 0;
    ASSERT_TRUE(waitUntil([&] { return PrfQueryProfileSize(HINI_USERPROFILE, "Hostile", "Key", &cb); }));
    Client client;
    xcb_connection_t *c = client.connection();
    const auto sync = [&] { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); };
    const uint32_t property = client.atom("_PMX_PROFILE_USER_7_Hostile_Key");
    const uint32_t words[2] = {1, 2};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, client.root(), property, client.atom("_PMX_PROFILE"), 32, 2, words);
    sync();
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "Hostile", "Key", &cb));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, client.root(), property, XCB_ATOM_STRING, 8, 4, value);
    sync();
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "Hostile", "Key", &cb));
    static char huge[200000];
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, client.root(), property, client.atom("_PMX_PROFILE"), 8,
                        sizeof huge, huge);
    sync();
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "Hostile", "Key", &cb));
}

}  // namespace
