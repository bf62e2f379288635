// A test binary that fails on purpose, started by the harness self-test to see the
// screenshot the harness saves on a failure.
#include "harness.h"

TEST(Probe, Fails)
{
    ADD_FAILURE() << "failing on purpose";
}
