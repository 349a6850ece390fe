#include <gtest/gtest.h>
#include "Codecs.h"
TEST(Smoke, Works) { EXPECT_EQ(TrackName(7), "007"); }
