// beep_test.cpp - DosBeep rings the X bell with its pitch and duration and
// leaves the server's default bell as it was.
#include "harness.h"

#include <os2.h>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

std::pair<int, int> defaultBell(xcb_connection_t* c)
{
    auto* reply = xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
    if (!reply)
        return { -1, -1 };
    std::pair<int, int> bell { reply->bell_pitch, reply->bell_duration };
    std::free(reply);
    return bell;
}

} // namespace

TEST(Beep, IsAnXBellWithPitchAndDuration)
{
    pmx::testing::Client client;
    client.startBellWatch();
    auto before = defaultBell(client.connection());

    ASSERT_EQ(DosBeep(500, 150), NO_ERROR);
    auto bell = client.waitForBell(10000);
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->pitch, 500);
    EXPECT_EQ(bell->duration, 150);
    EXPECT_EQ(defaultBell(client.connection()), before);

    EXPECT_EQ(DosBeep(36, 10), ERROR_INVALID_FREQUENCY);
    EXPECT_EQ(DosBeep(32768, 10), ERROR_INVALID_FREQUENCY);
}
