// main() of the X server test binaries: every test runs against the binary's own Xvfb.
#include "harness.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new pmx::testing::XServerEnvironment);
    return RUN_ALL_TESTS();
}
