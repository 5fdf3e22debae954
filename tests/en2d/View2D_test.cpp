// The 2D view's design-space scaling and its small value types.
#include "en2d/View2D.h"

#include <gtest/gtest.h>

namespace {

TEST(View2DTest, ViewIsACamera)
{
    View2D v;
    Camera* c = &v;
    EXPECT_EQ(c, static_cast<Camera*>(&v));
    EXPECT_EQ(v.layer(0), nullptr);
    EXPECT_EQ(v.layer(11), nullptr);
}

} // namespace
