// A camera's screen grab on the null device: made at the viewport's size on
// first use, switched, drawn only while on, and gone with the camera's
// release; the grab's switch reaches the private view camera's draws.
#include "NullSys3DFixture.h"

#include "en3d/Camera.h"
#include "en3d/ScreenGrabFx.h"
#include "support/RecordingServices.h"

#include <algorithm>

namespace {

class CameraGrab : public NullSys3DTest
{
protected:
    RecordingServices services;
    Camera view; // the grab's private 2D view camera

    size_t count(const char* call) const
    {
        return static_cast<size_t>(
            std::count(services.log.calls.begin(), services.log.calls.end(), call));
    }
};

TEST_F(CameraGrab, SwitchingOnMakesTheGrabAtTheViewportSize)
{
    services.ui2d.effect_view = &view;
    Camera c;
    c.enable_screen_grab(false); // off without a grab makes nothing
    EXPECT_EQ(c.grab, nullptr);
    EXPECT_EQ(c.get_screen_grab_texture(), nullptr);
    c.set_viewport(nullptr, nullptr, 0, 0, 799, 599);
    c.enable_screen_grab(true);
    ASSERT_NE(c.grab, nullptr);
    EXPECT_EQ(c.grab->width, 800);
    EXPECT_EQ(c.grab->height, 600);
    EXPECT_TRUE(c.grab->is_active());
    EXPECT_EQ(c.get_screen_grab_texture(), c.grab->grab_tex);
    // The switch is the view camera's extra feature flags.
    EXPECT_EQ(view.get_shading_flags() & 1u, 1u);

    ScreenGrabFx* made = c.grab;
    c.create_screen_grab();
    EXPECT_EQ(c.grab, made);
    c.enable_screen_grab(false);
    EXPECT_EQ(c.grab, made); // kept, only inactive
    EXPECT_FALSE(c.grab->is_active());
    EXPECT_EQ(view.get_shading_flags() & 1u, 0u);

    c.release();
    EXPECT_EQ(c.grab, nullptr);
    EXPECT_EQ(count("ui2d.effect_view_destroy"), 1u);
    c.release(); // harmless twice
}

TEST_F(CameraGrab, OnlyAGrabSwitchedOnIsDrawnAtTheEnd)
{
    services.ui2d.effect_view = &view;
    Camera c;
    c.set_viewport(nullptr, nullptr, 0, 0, 63, 47);
    EXPECT_EQ(c.begin_screen_grab(), nullptr); // no grab: nothing
    EXPECT_EQ(c.grab_active, 0);
    EXPECT_EQ(c.end_screen_grab(), nullptr);

    c.enable_screen_grab(true);
    EXPECT_EQ(c.begin_screen_grab(), &c);
    EXPECT_EQ(c.grab_active, 1);
    reset_stats();
    EXPECT_EQ(c.end_screen_grab(), &c);
    EXPECT_EQ(c.grab_active, 0);
    EXPECT_EQ(stats().stretch_rects, 1u);
    EXPECT_EQ(count("ui2d.effect_view_add_model"), 1u);

    c.enable_screen_grab(false);
    c.begin_screen_grab();
    EXPECT_EQ(c.grab_active, 0);
    c.end_screen_grab();
    EXPECT_EQ(stats().stretch_rects, 1u); // not drawn while off
}

} // namespace
