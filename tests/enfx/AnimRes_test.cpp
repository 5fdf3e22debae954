// Animation entries over the demo pack's animation: taking references with
// and without waiting, the stepwise load, cancelling by release, the look-
// ups, and the wait that gives up.
#include "FxResPack.h"

#include "enfx/ResWait.h"

#include "en3d/AnimDef.h"

namespace {

using fxres_test::boxed;
using fxres_test::FxResPackTest;

class AnimResTest : public FxResPackTest
{
protected:
    int32_t strip = 0;

    void SetUp() override
    {
        FxResPackTest::SetUp();
        write_set({});
        anim_res.init();
        strip = anim_res.add();
        anim_res.get_slot(strip)->init("ANIM\\", "STRIP");
    }

    void step_until_idle(int32_t n)
    {
        for (int i = 0; i < 100000 && !anim_res.is_idle(n); ++i) {
            res_wait::nap(1);
            anim_res.load_step(n);
        }
        ASSERT_TRUE(anim_res.is_idle(n));
    }
};

TEST_F(AnimResTest, EntriesAndLookUps)
{
    EXPECT_EQ(anim_res.count(), 1);
    const int32_t again = anim_res.add(anim_res.get_slot(strip));
    EXPECT_EQ(again, 2);
    // The last match wins; letter case does not count.
    EXPECT_EQ(anim_res.find("anim\\", "strip"), 2);
    EXPECT_EQ(anim_res.find("ANIM\\", "other"), 0);
    EXPECT_EQ(anim_res.find("MODEL\\", "STRIP"), 0);
    EXPECT_EQ(anim_res.get_slot(0), nullptr);
    EXPECT_EQ(anim_res.get_slot(3), nullptr);
    // No groups: no name is found.
    EXPECT_EQ(anim_res.find_name("HUMAN"), 0);
    EXPECT_EQ(anim_res.find_name(""), 0);
    // Texts are cut to their fields.
    AnimEntry e;
    e.init(std::string(300, 'f').c_str(), std::string(40, 'n').c_str());
    EXPECT_EQ(std::strlen(e.folder), 256u);
    EXPECT_EQ(std::strlen(e.name), 32u);
}

TEST_F(AnimResTest, AcquireLoadsOnceAndReleaseFrees)
{
    EXPECT_EQ(anim_res.acquire(strip), 1);
    AnimEntry& e = *anim_res.get_slot(strip);
    ASSERT_TRUE(e.def);
    EXPECT_EQ(e.def->level, 2);
    const AnimDef* first = e.def.get();
    EXPECT_EQ(anim_res.acquire(strip), 2);
    EXPECT_EQ(e.def.get(), first);
    EXPECT_EQ(anim_res.release(strip), 1);
    EXPECT_TRUE(e.def);
    EXPECT_EQ(anim_res.release(strip), 0);
    EXPECT_FALSE(e.def);
    // One release too many changes nothing.
    EXPECT_EQ(anim_res.release(strip), 0);
    EXPECT_EQ(e.refs, 0);
}

TEST_F(AnimResTest, StepwiseLoadAndAWaitingTakerShareOneLoad)
{
    EXPECT_EQ(anim_res.add_ref(strip), 1);
    EXPECT_EQ(anim_res.add_ref(strip), 2);
    AnimEntry& e = *anim_res.get_slot(strip);
    EXPECT_EQ(e.state, AnimEntry::wanted);
    anim_res.load_step(strip);
    EXPECT_EQ(e.state, AnimEntry::loading);
    ASSERT_TRUE(e.def);
    const AnimDef* started = e.def.get();
    // The waiting taker finishes that load, not a second one.
    EXPECT_EQ(anim_res.acquire(strip), 3);
    EXPECT_EQ(e.def.get(), started);
    EXPECT_TRUE(anim_res.is_idle(strip));
    EXPECT_EQ(e.def->level, 2);
}

TEST_F(AnimResTest, ReleaseWhileLoadingCancelsAndALaterTakeLoadsAgain)
{
    anim_res.add_ref(strip);
    anim_res.load_step(strip);
    AnimEntry& e = *anim_res.get_slot(strip);
    ASSERT_EQ(e.state, AnimEntry::loading);
    EXPECT_EQ(anim_res.release(strip), 0);
    EXPECT_EQ(e.state, AnimEntry::idle);
    EXPECT_FALSE(e.def);

    anim_res.add_ref(strip);
    step_until_idle(strip);
    ASSERT_TRUE(e.def);
    EXPECT_EQ(e.def->level, 2);
}

TEST_F(AnimResTest, AMissingBoneFileOrSourceIsNoEndOfTheGame)
{
    std::filesystem::remove("ANIM/STRIP.AM3");
    anim_res.acquire(strip);
    ASSERT_TRUE(anim_res.get_slot(strip)->def);
    EXPECT_EQ(anim_res.get_slot(strip)->def->level, 2);

    // No source: the definition reports it and stays empty, stepwise too.
    const int32_t gone = anim_res.add();
    anim_res.get_slot(gone)->init("ANIM\\", "GONE");
    anim_res.add_ref(gone);
    step_until_idle(gone);
    EXPECT_TRUE(boxed("GONE.AM2"));
    ASSERT_TRUE(anim_res.get_slot(gone)->def);
    EXPECT_EQ(anim_res.get_slot(gone)->def->level, 0);
}

TEST_F(AnimResTest, TheWaitGivesUpAfterTenSeconds)
{
    static uint32_t now;
    now = 0;
    const auto clock = res_wait::clock;
    const auto nap = res_wait::nap;
    res_wait::clock = [] { return now; };
    res_wait::nap = [](uint32_t ms) { now += ms; };
    int steps = 0;
    EXPECT_FALSE(res_wait::until_idle([] { return false; }, [&] { ++steps; }, "MODEL\\STUCK"));
    EXPECT_EQ(steps, 2000);
    EXPECT_TRUE(boxed("MODEL\\STUCK"));
    // A load that ends in time is waited for to its end.
    now = 0;
    steps = 0;
    EXPECT_TRUE(res_wait::until_idle([&] { return steps == 3; }, [&] { ++steps; }, "x"));
    res_wait::clock = clock;
    res_wait::nap = nap;
}

} // namespace
