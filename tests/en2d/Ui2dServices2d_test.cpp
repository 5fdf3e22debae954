// The 2D services as the lower layers reach them: the global view started,
// flushed and stopped, quads and sprites on its layers, its matrices, and
// the screen effects' private views.
#include "en2d/Ui2dServices2d.h"

#include "en2d/BmpRes.h"
#include "en2d/SpriteTableBytes.h"
#include "en2d/View2D.h"
#include "ilib/Db.h"
#include "support/Recording2D.h"
#include "support/Ui2dServices2dOnly.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs the 2D services against a recording view and device. The first test goes through the
// installed interface, the other two call this object directly. Each builds its Recording2D first
// and then reads back what the calls left there: vertices and materials by layer, or the device's
// counters. The installed services and the flare table outlive a test, so the test that sets one
// also clears it.
Ui2dServices2dOnly ui2d_services_2d;

TEST(Ui2dServices2dTest, TheGlobalViewAnswersThroughTheServices)
{
    Recording2D rec;
    install_ui2d_services(&ui2d_services_2d);
    Ui2dServices& s = ui2d_services();
    EXPECT_EQ(s.view_width(), 640);
    EXPECT_EQ(s.view_height(), 480);
    // This call names no layer; its four vertices turn up on layer 10.
    s.draw_quad(0, 0, 639, 479, 0xFF000000u);
    EXPECT_EQ(rec.vertex_count(10), 4);
    EXPECT_EQ(
        s.draw_layer_quad(5, 5, 9, 9, 3, 0xFF0000FFu, nullptr, 3, 1, 1, 1, -1, -1, -1, -1, 0.0f),
        1);
    // The colour goes in with red in its lowest byte and is stored as 0xAARRGGBB, so 0xFF0000FF
    // comes back as 0xFFFF0000.
    EXPECT_EQ(rec.vertices(3)[0].colour, 0xFFFF0000u); // the record's red
    const D3DMATRIX p = s.view2d_projection_matrix();
    EXPECT_FLOAT_EQ(p._11, 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(s.view2d_view_matrix()._22, -1.0f);
    s.view_prepare();
    EXPECT_EQ(rec.total_vertices(), 0);
    s.view_stop();
    EXPECT_EQ(rec.view.layer(1), nullptr);
    s.view_start();
    EXPECT_NE(rec.view.layer(1), nullptr);
    install_ui2d_services(nullptr);
}

TEST(Ui2dServices2dTest, SpritesAreFoundAndDrawnFromTheirSet)
{
    Recording2D rec;
    Texture* t = rec.texture("FLARE.TGA", 64, 64);
    const std::string image =
        sprite_table_bytes::table({sprite_table_bytes::row("RING", "FLARE.TGA",
                                                           "   0   0  31  31"
                                                           "2"
                                                           "  32  32")});
    Db db;
    ASSERT_EQ(db.open_memory(image.data(), int32_t(image.size()), 0), 1);
    ASSERT_TRUE(bmp_res_flares.read_rows(db));
    Ui2dServices2d& s = ui2d_services_2d;
    // The lower-case name finds the row "RING": the lookup ignores case.
    const Ui2dSprite* sp = s.find_sprite(Ui2dSpriteSet::flares, "ring");
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->flag, 2);
    EXPECT_EQ(s.find_sprite(Ui2dSpriteSet::tutorial, "RING"), nullptr);
    // Corners 100 and 163 are both inside, which makes the quad 64 pixels wide, twice the sprite's
    // 32. The sprite ends at texel 31 of 64, so its right edge has u = 32 / 64 = 0.5.
    EXPECT_EQ(s.draw_sprite(100, 100, 9, "RING", Ui2dSpriteSet::flares, 0xFFFFFFFFu, 5, 3, 3, 1, -1,
                            -1, -1, -1, 0.0f, 163, 163),
              1);
    const auto v = rec.vertices(9);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[2].x - v[0].x, 64.0f);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    EXPECT_EQ(rec.material(9, 0).blend_mode, 5);
    EXPECT_EQ(s.draw_sprite(0, 0, 9, "NONE", Ui2dSpriteSet::flares, 0xFFFFFFFFu, 5, 3, 3, 1, -1, -1,
                            -1, -1, 0.0f, -1, -1),
              0);
    bmp_res_flares.free();
    // The quad on layer 9 was drawn from this texture, so the layers are emptied before it is
    // released.
    rec.view.clear_layers();
    texture_mgr.release(t);
}

TEST(Ui2dServices2dTest, EffectViewsAreCamerasOfTheirOwn)
{
    Recording2D rec;
    Ui2dServices2d& s = ui2d_services_2d;
    Camera* c = s.effect_view_create();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, static_cast<Camera*>(&view2d));
    // Corners are inclusive: 0 to 255 is 256 pixels, hence the 2 / 256 in the projection below.
    c->set_viewport(nullptr, nullptr, 0, 0, 255, 191);
    c->set_pass(1, 0, Color{0, 0, 0, 255});
    EXPECT_TRUE(s.effect_view_is_ready(c));
    EXPECT_EQ(s.effect_view_add_model(c, 0, 0, nullptr, 0, 0, 0, 1.0f), 1);
    null_device_reset_stats(rec.device.dev);
    s.effect_view_begin_frame(c);
    const NullDeviceStats* st = null_device_stats(rec.device.dev);
    EXPECT_EQ(st->clears, 1u); // its own pass switches
    EXPECT_EQ(st->draw_calls, 0u);
    EXPECT_FLOAT_EQ(static_cast<View2D*>(c)->current_projection_matrix()._11, 2.0f / 256.0f);
    s.effect_view_destroy(c);
    // Null is accepted by all three calls: nothing to destroy, not ready, no model added.
    s.effect_view_destroy(nullptr);
    EXPECT_FALSE(s.effect_view_is_ready(nullptr));
    EXPECT_EQ(s.effect_view_add_model(nullptr, 0, 0, nullptr, 0, 0, 0, 1.0f), 0);
}

} // namespace
