/*
 * Steps an empty world three frames and checks the frame count.
 */
#include <gtest/gtest.h>
#include "support/TestWorld.h"
TEST(Smoke, Builds) { sky::test::TestWorld w; w.Step(3); EXPECT_EQ(w->time.frameCount, 3); }
