// The screenshot tour's legs: each runs twice, headless, where it shows
// that each screen opens from its control, and on the gl device, where each
// screen is pictured and read back (TourSteps.h).
#pragma once

#include "PlayShell.h"
#include "TourSteps.h"

#include <gtest/gtest.h>

#include <functional>

namespace play {

// The legs run on the frame clock.
class Tour : public FrameClockShell
{
protected:
    void TearDown() override
    {
        tour::pictures = false;
        FrameClockShell::TearDown();
    }

    void by_controls(std::function<Script(Player&)> leg, int max_frames)
    {
        Player& p = player();
        EXPECT_EQ(run(leg(p), max_frames), 0);
        EXPECT_TRUE(p.ok);
    }

    void pictured(std::function<Script(Player&)> leg, int max_frames)
    {
        tour::pictures = true;
        bool skipped = false;
        const bool done = run_on_gl(leg(player()), max_frames, skipped);
        if (skipped)
            GTEST_SKIP() << "no Xvfb";
        EXPECT_TRUE(done);
    }
};

// A leg's two tests: the screens reached headless, and pictured on gl.
#define TOUR_LEG(name, leg, max_frames)                                                            \
    TEST_F(Tour, name##ByControls)                                                                 \
    {                                                                                              \
        by_controls(leg, max_frames);                                                              \
    }                                                                                              \
    TEST_F(Tour, name##Pictures)                                                                   \
    {                                                                                              \
        pictured(leg, max_frames);                                                                 \
    }

} // namespace play
