// The economy index: its walk back towards the middle of its band, the band
// kept over a long run, and its saved value.
#include "SavedBytes.h"

#include "flow/EconomyIndex.h"
#include "ilib/Misc.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(EconomyIndexTest, TheEdgesOfTheBandPushTheIndexBackInside)
{
    EconomyIndex e;
    int rose = 0, fell = 0;
    TestRandom rnd(55);
    for (int i = 0; i < 200; ++i) {
        misc.set_seed(rnd.next());
        e.index = EconomyIndex::low;
        e.random_walk();
        rose += e.index > EconomyIndex::low;
        EXPECT_GE(e.index, EconomyIndex::low);
        e.index = EconomyIndex::high;
        e.random_walk();
        fell += e.index < EconomyIndex::high;
        EXPECT_LE(e.index, EconomyIndex::high);
    }
    // Only a draw of exactly 0 (or 100) keeps an edge.
    EXPECT_GE(rose, 190);
    EXPECT_GE(fell, 190);
}

TEST(EconomyIndexTest, AHundredThousandStepsStayWithinThreeAndSeventeen)
{
    EconomyIndex e;
    e.reset();
    EXPECT_FLOAT_EQ(e.index, 10.0f);
    misc.set_seed(TestRandom(1955).next());
    float lo = e.index, hi = e.index;
    for (int i = 0; i < 100000; ++i) {
        e.step();
        lo = std::min(lo, e.index);
        hi = std::max(hi, e.index);
    }
    EXPECT_GE(lo, 3.0f);
    EXPECT_LE(hi, 17.0f);
    // It moves: a walk that never leaves the start is broken too.
    EXPECT_LT(lo, 9.0f);
    EXPECT_GT(hi, 11.0f);
}

TEST(EconomyIndexTest, TheSavedValueComesBackAndAValueOutsideTheBandIsRefused)
{
    SavedBytes io;
    EconomyIndex e;
    e.index = 12.5f;
    const std::vector<uint8_t> bytes = io.written(e);
    EconomyIndex back;
    ASSERT_EQ(io.read(back, bytes), 1);
    EXPECT_FLOAT_EQ(back.index, 12.5f);

    for (float bad : {2.0f, 17.5f, std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + b.size() - 4, &bad, 4);
        EXPECT_EQ(io.read(back, b), 0);
        EXPECT_FLOAT_EQ(back.index, 12.5f) << "kept";
    }
}

} // namespace
