/*
 * Checks how objects in the global lflare_list drive attenuation1 of the lights added to them, and
 * how an LFlareTable fades and places its sprites. Time is moved by hand: linear mode steps by
 * game_sys.frame_game_time and random mode reads game_sys.total_real_time, so a test sets the
 * clock before it calls process. List and clocks outlive a test, so the fixture resets them first.
 * Drawing goes to a recording UI service, whose entries are compared with coordinates worked out
 * from an 800 by 600 screen.
 */
#include "enfx/LFlare.h"

#include "en/GameSys.h"
#include "en/services/Ui2dServices_null.h"
#include "en3d/Light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class LFlareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lflare_list.clear();
        game_sys.total_real_time = 1;
        game_sys.frame_game_time = 0;
    }
    void TearDown() override { lflare_list.clear(); }
};

TEST_F(LFlareTest, ParseAttenuation)
{
    // Case is ignored but the whole word counts: "LINEAR" without its suffix falls back to 0, as
    // empty and null text do.
    const std::pair<const char*, int32_t> cases[] = {
        {"NONE", 0},  {"RANDOM_ATTENUATION", 1}, {"linear_attenuation", 2}, {"LINEAR", 0}, {"", 0},
        {nullptr, 0},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(parse_attenuation(text), kind) << (text ? text : "null");
}

TEST_F(LFlareTest, LinearRampsBetweenTheLimitsAndTurns)
{
    Light a, b;
    a.attenuation1 = b.attenuation1 = 0.0f;
    LFlareObj* o = lflare_list.get(lflare_list.create());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->direction, 1);
    o->set_mode(LFlareObj::kind_linear);
    o->set_range(0.0f, 1.0f, 0.5f);
    EXPECT_EQ(o->add_light(&a), 1);
    EXPECT_EQ(o->add_light(&b), 2);
    game_sys.frame_game_time = 100;
    a.dirty = 0;
    lflare_list.process();
    // A speed of 0.5 a second over 100 ms gives 0.05. Both lights get it from the same pass.
    EXPECT_NEAR(a.attenuation1, 0.05f, 1e-6f);
    EXPECT_NEAR(b.attenuation1, 0.05f, 1e-6f);
    EXPECT_EQ(a.dirty, 1u);
    // Nineteen more passes make 20 * 0.05 = 1.0, but only up to float rounding.
    for (int i = 1; i < 20; ++i)
        lflare_list.process();
    EXPECT_NEAR(a.attenuation1, 1.0f, 1e-5f);
    a.attenuation1 = 1.0f; // exactly at the limit, as the clamp leaves it
    lflare_list.process();
    // The pass that finds the light at the limit turns and already steps down: 1.0 - 0.05 = 0.95.
    EXPECT_EQ(o->direction, -1);
    EXPECT_NEAR(a.attenuation1, 0.95f, 1e-5f);
}

TEST_F(LFlareTest, RandomFlickerStaysInItsLimits)
{
    Light l;
    LFlareObj* o = lflare_list.get(lflare_list.create());
    o->set_mode(LFlareObj::kind_random);
    o->set_range(0.1f, 0.5f, 0.4f);
    o->add_light(&l);
    game_sys.total_real_time = 1000;
    lflare_list.process();
    // The first phase rises from amplitude 0: every light at the lower limit.
    EXPECT_EQ(o->direction, 1);
    EXPECT_EQ(o->phase_start, 1000u);
    EXPECT_FLOAT_EQ(l.attenuation1, 0.1f);
    // Base length 1000 ms, between 0.875 and 1.375 times that.
    EXPECT_GE(o->phase_length, 875u);
    EXPECT_LE(o->phase_length, 1375u);
    // The first phase ends by 2375 at the latest, so the run also covers what follows it.
    for (uint32_t t = 1000; t < 6000; t += 37) {
        game_sys.total_real_time = t;
        lflare_list.process();
        ASSERT_GE(l.attenuation1, 0.1f);
        ASSERT_LE(l.attenuation1, 0.5f);
    }
}

TEST_F(LFlareTest, RandomWithoutSpeedOrSpanHoldsTheLowerLimit)
{
    // Lower limit, upper limit, speed: a zero speed, a negative speed, and limits with no span
    // between them.
    const float ranges[][3] = {{0.2f, 0.6f, 0.0f}, {0.2f, 0.6f, -1.0f}, {0.3f, 0.3f, 1.0f}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r[0] << " " << r[1] << " " << r[2]);
        Light l;
        // Outside all the ranges, so a light that process failed to write would show.
        l.attenuation1 = 9.0f;
        LFlareObj o;
        o.reserved0();
        o.set_mode(LFlareObj::kind_random);
        o.set_range(r[0], r[1], r[2]);
        o.add_light(&l);
        for (uint32_t t = 1; t < 5000; t += 250) {
            game_sys.total_real_time = t;
            o.process();
            ASSERT_FLOAT_EQ(l.attenuation1, r[0]);
        }
    }
}

TEST_F(LFlareTest, LightsAndTheListsRemoval)
{
    Light a, b, c;
    const int32_t n = lflare_list.create();
    LFlareObj* o = lflare_list.get(n);
    o->set_mode(LFlareObj::kind_linear);
    o->add_light(&a);
    o->add_light(&b);
    // A light may be entered twice. The entries are now a, b, a, and numbers count from 1.
    o->add_light(&a);
    o->remove_light(&a); // the last entry of it
    EXPECT_EQ(o->light_count(), 2);
    EXPECT_EQ(o->get_light(1), &a);
    EXPECT_EQ(o->get_light(2), &b);
    EXPECT_EQ(o->get_light(3), nullptr);
    EXPECT_EQ(o->get_light(0), nullptr);
    o->remove_light(&c);
    // Entry 1 is gone after this: b takes its number and is the only light left, so removing entry
    // 1 below empties the object.
    o->reserved2(1);
    EXPECT_EQ(o->get_light(1), &b);
    lflare_list.create(); // a second object that never gets a light
    // Process drops objects that hold no light, here the second one and later the emptied first.
    lflare_list.process();
    EXPECT_EQ(lflare_list.count(), 1);
    o->remove_light_at(1);
    lflare_list.process();
    EXPECT_EQ(lflare_list.count(), 0);
}

// Owners keep the numbers of their objects: a removal moves no other one.
TEST_F(LFlareTest, RemovalKeepsTheOtherNumbers)
{
    Light a, b, c;
    Light* lights[] = {&a, &b, &c};
    // Each object needs a light, or the process call below would drop it and spoil the counts.
    for (Light* l : lights)
        lflare_list.get(lflare_list.create())->add_light(l);
    lflare_list.remove(1);
    EXPECT_EQ(lflare_list.get(1), nullptr);
    EXPECT_EQ(lflare_list.get(2)->get_light(1), &b);
    EXPECT_EQ(lflare_list.get(3)->get_light(1), &c);
    lflare_list.process(); // passes over the empty slot
    // The count is the highest slot in use, not the number of objects: slot 1 is empty and still
    // counted.
    EXPECT_EQ(lflare_list.count(), 3);
    lflare_list.remove(3);
    EXPECT_EQ(lflare_list.count(), 2);
    lflare_list.remove(2); // the empty slots at the end go with it
    EXPECT_EQ(lflare_list.count(), 0);
    EXPECT_EQ(lflare_list.create(), 1);
}

class FlareUi : public NullUi2dServices
{
public:
    struct Drawn
    {
        int16_t x0, y0, x1, y1;
        uint32_t colour;
        std::string name;
        int layer;
    };
    std::vector<Drawn> drawn;
    int32_t view_width() override { return 800; }
    int32_t view_height() override { return 600; }
    // Keeps both corners, and copies the name so that the record doesn't depend on the caller's
    // text.
    int draw_sprite(int16_t x, int16_t y, int layer, const char* name, Ui2dSpriteSet set,
                    uint32_t colour, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                    int16_t, float, int16_t x1, int16_t y1) override
    {
        EXPECT_EQ(set, Ui2dSpriteSet::flares);
        drawn.push_back({x, y, x1, y1, colour, name, layer});
        return 1;
    }
};

TEST_F(LFlareTest, TableFadeAndElementPlaces)
{
    LFlareTable t;
    // Fade distance, smallest and largest fade, then the centre. The share is one minus the fade:
    // 100 pixels off the left edge out of 200 gives 0.5.
    t.init(200, 0.0f, 1.0f, 400, 300);
    EXPECT_FLOAT_EQ(t.visible_share(-100, 300, 800, 600), 0.5f);
    EXPECT_FLOAT_EQ(t.visible_share(400, 900, 800, 600), 0.0f);
    EXPECT_FLOAT_EQ(t.visible_share(400, 300, 800, 600), 1.0f);
    t.init(200, 0.25f, 1.0f, 400, 300);
    // On the screen the smallest fade still applies: 1 - 0.25.
    EXPECT_FLOAT_EQ(t.visible_share(10, 10, 800, 600), 0.75f);
    t.init(0, 0.25f, 0.5f, 400, 300); // no fade distance: the largest fade at once
    EXPECT_FLOAT_EQ(t.visible_share(-1, 10, 800, 600), 0.5f);

    FlareUi ui;
    install_ui2d_services(&ui);
    t.init(200, 0.0f, 1.0f, 400, 300);
    t.add_element(0xFF112233u, 20, 1.0f, "glow");
    t.add_element(0x80FFFFFFu, 11, -1.0f, "ring");
    t.add_element(0xFFFFFFFFu, 10, 5.0f, "far"); // beyond the screen's corner
    // The result counts all three elements, though "far" is not drawn: its place is 400 + 5 * 100
    // = 900 across and 300 + 5 * 100 = 800 down.
    EXPECT_EQ(t.draw(500, 400, 1.0f), 3);
    ASSERT_EQ(ui.drawn.size(), 2u);
    EXPECT_EQ(ui.drawn[0].name, "glow");
    EXPECT_EQ(ui.drawn[0].layer, 9);
    EXPECT_EQ(ui.drawn[0].x0, 490);
    // The far corner is inclusive: 20 pixels from 490 end at 509.
    EXPECT_EQ(ui.drawn[0].x1, 509);
    EXPECT_EQ(ui.drawn[0].colour, 0xFF112233u);
    // Mirrored through the centre: (300, 200), size 11 with integer halving.
    EXPECT_EQ(ui.drawn[1].x0, 295);
    EXPECT_EQ(ui.drawn[1].y0, 195);
    EXPECT_EQ(ui.drawn[1].x1, 305);
    EXPECT_EQ(ui.drawn[1].colour, 0x80FFFFFFu);
    ui.drawn.clear();
    t.elements.pop_back();
    // The ring's centre is now 400 + 0.5 * (-100 - 400) = 150, so its left edge is 150 - 5 = 145.
    t.elements[1].position = 0.5f;
    // Half off the screen and at half intensity: a quarter of the alpha.
    t.draw(-100, 300, 0.5f);
    ASSERT_EQ(ui.drawn.size(), 1u); // the glow square lies wholly left of the screen
    EXPECT_EQ(ui.drawn[0].name, "ring");
    // 0x80 is 128, and 128 * 0.5 * 0.5 = 32, which is 0x20.
    EXPECT_EQ(ui.drawn[0].colour >> 24, 0x20u);
    EXPECT_EQ(ui.drawn[0].x0, 145);
    // The service is a local of this test, so it is uninstalled before it goes out of scope.
    install_ui2d_services(nullptr);
    t.free();
    EXPECT_TRUE(t.elements.empty());
}

} // namespace
