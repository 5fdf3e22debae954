// The image widget on the recording 2D layer (sprite and text modes,
// faded alpha, clicks), the model holder's materials and ownership, and
// the widget list's order and walks.
#include "en2d/Image2D.h"

#include "FontFixture.h"
#include "WidgetSprites.h"
#include "en2d/Font2D.h"
#include "en2d/ModelView2D.h"
#include "en2d/WidgetList.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Plane.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Image2DTest : public ::testing::Test
{
protected:
    Recording2D rec{0};
    WidgetSprites sheet{rec, {{"A", 8, 8}, {"LONGNAME", 30, 12}}};

    void SetUp() override { reset_input(); }
    void TearDown() override { reset_input(); }
};

TEST_F(Image2DTest, SpriteTakesItsSizeAndFadesWithTheScale)
{
    Image2D im;
    EXPECT_EQ(im.mode, Image2D::mode_none);
    EXPECT_EQ(im.draw(1), 0);
    ASSERT_EQ(im.setup_sprite(10, 20, &sheet.res, "LONGNAME", 0x80FFFFFF, 3, 0, 2, 0, -1, -1, -1,
                              -1, 500, 500, 0, 1, 1),
              1);
    EXPECT_EQ(im.rect.x1, 39); // the sprite's size, not the corner given
    EXPECT_EQ(im.rect.y1, 31);
    im.scale = 0.5f;
    ASSERT_EQ(im.draw(6), 1);
    auto v = rec.vertices(6);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].colour, 0x40FFFFFFu);
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[2].x, 39.5f);
    EXPECT_FLOAT_EQ(v[0].u, sheet.left_u("LONGNAME"));
    // A second set-up is refused and changes nothing.
    EXPECT_EQ(
        im.setup_sprite(0, 0, &sheet.res, "A", 0, 3, 0, 2, 0, -1, -1, -1, -1, -1, -1, 0, 1, 1), 0);
    EXPECT_STREQ(im.sprite_name, "LONGNAME");
    // Released, it may be set up again; its corner is kept this time.
    im.release();
    EXPECT_EQ(im.draw(6), 0);
    ASSERT_EQ(im.setup_sprite(0, 0, &sheet.res, "A", 0xFFFFFFFF, 3, 0, 2, 0, -1, -1, -1, -1, 60, 70,
                              0, 1, 1),
              1);
    EXPECT_EQ(im.rect.x1, 60);
    EXPECT_EQ(im.rect.y1, 70);
}

TEST_F(Image2DTest, SpriteNamesThatDoNotFitAreRefused)
{
    Image2D im;
    EXPECT_EQ(im.setup_sprite(0, 0, &sheet.res, "SIXTEEN_CHARS_AB", 0, 3, 0, 2, 0, -1, -1, -1, -1,
                              -1, -1, 0, 1, 1),
              0);
    EXPECT_EQ(im.active, 0);
    EXPECT_EQ(im.setup_sprite(0, 0, &sheet.res, "FIFTEEN_CHARS_A", 0, 3, 0, 2, 0, -1, -1, -1, -1,
                              -1, -1, 0, 1, 1),
              1);
    // Not a sprite of the resource: no size to take, nothing drawn.
    EXPECT_EQ(im.rect.x1, -1);
    EXPECT_EQ(im.draw(2), 1);
    EXPECT_EQ(rec.total_vertices(), 0);
}

TEST_F(Image2DTest, TextStylesDrawWhereTheirFontOperationsPutThem)
{
    Font2D font;
    font_fixture::make_memory_font(font);
    font.texture = rec.texture("FONT.TGA", 1024, 16);
    const struct
    {
        int16_t style;
        bool draws;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Image2D im;
        ASSERT_EQ(im.setup_text(100, 100, &font, "HI", c.style, 0xFF00FF00, 0, 0, 2, 0, 1.0f, 1.0f,
                                0, 1, 1),
                  1);
        im.set_format(300, 200, 0, 0, 1, 1, -1);
        rec.view.clear_layers();
        EXPECT_EQ(im.draw(3), 1);
        EXPECT_EQ(rec.vertex_count(3) > 0, c.draws);
        if (!c.draws)
            continue;
        const auto v = rec.vertices(3);
        const float x = v[0].x;
        if (c.style == 0 || c.style == 3)
            EXPECT_NEAR(x, 100.0f, 2.0f); // from the left edge
        else if (c.style == 2)
            EXPECT_LT(x, 100.0f); // ends at x1
        else
            EXPECT_GT(x, 180.0f); // centred in 100 .. 300
        EXPECT_EQ(v[0].colour, 0xFF00FF00u);
    }
    // Empty texts leave the old copy.
    Image2D im;
    im.setup_text(0, 0, &font, "ONE", 0, 0xFFFFFFFF, 0, 0, 2, 0, 1.0f, 1.0f, 0, 1, 1);
    im.set_text("");
    im.set_text(nullptr);
    EXPECT_STREQ(im.text, "ONE");
    im.set_text("TWO");
    EXPECT_STREQ(im.text, "TWO");
    font.release();
}

TEST_F(Image2DTest, ClicksCountOnlyWhenShownAndEnabled)
{
    Image2D im;
    ASSERT_EQ(
        im.setup_sprite(10, 10, &sheet.res, "A", 0, 3, 0, 2, 0, -1, -1, -1, -1, -1, -1, 0, 1, 1),
        1);
    mouse_event(input_left_press, 12, 12, 1000);
    EXPECT_TRUE(im.is_clicked());
    im.enabled = 0;
    EXPECT_FALSE(im.is_clicked());
    im.enabled = 1;
    mouse_event(input_left_release, 13, 13, 1100);
    EXPECT_TRUE(im.is_clicked());
    mouse_event(input_left_press, 40, 40, 3000);
    EXPECT_FALSE(im.is_clicked());
    im.release();
    mouse_event(input_left_press, 12, 12, 5000);
    EXPECT_FALSE(im.is_clicked());
}

// An actor over a plane of three materials, as a caller builds one.
Actor* make_actor(Plane*& plane, const int32_t (&blends)[3])
{
    plane = new Plane(4, 0);
    plane->init(0, 0, 0, 1);
    const int32_t first = plane->add_materials(3);
    for (int i = 0; i < 3; ++i) {
        plane->materials[first + i].init();
        plane->materials[first + i].blend_mode = blends[i];
        plane->materials[first + i].shading_kind = 0x10000;
        plane->materials[first + i].pass = 1;
    }
    auto* a = new Actor();
    a->def = new ActorDef();
    const float sphere[4] = {0.0f, 0.0f, 0.0f, 10.0f};
    a->def->create_from_plane(plane, sphere);
    a->build_parts();
    return a;
}

TEST(ModelView2DTest, SetActorMovesPlainMaterialsToTheTwoDPass)
{
    NullSys3D device;
    Plane* plane = nullptr;
    Actor* a = make_actor(plane, {0, 10, 5});
    ModelView2D view;
    view.set_actor(a);
    ASSERT_EQ(view.actor, a);
    Plane* p = a->main_plane;
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->material_count, 3);
    const struct
    {
        int32_t blend, shading, pass;
    } want[] = {{3, 0x10022, 2}, {3, 0x10022, 2}, {5, 0x10000, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p->materials[i].blend_mode, want[i].blend);
        EXPECT_EQ(p->materials[i].shading_kind, want[i].shading);
        EXPECT_EQ(p->materials[i].pass, want[i].pass);
    }
    // The holder owns what it holds: destroy frees actor and definition
    // (the sanitizer run reports anything left).
    view.destroy();
    EXPECT_EQ(view.actor, nullptr);
    view.destroy(); // nothing held: nothing happens
    ModelView2D other;
    other.set_actor(nullptr);
    other.clear();
    EXPECT_EQ(other.actor, nullptr);
}

struct Visit : WidgetListItem
{
    std::string name;
    std::string* log;
    bool answer = false;
    bool* seen_so_far = nullptr;
    Visit(const char* n, std::string* l) : name(n), log(l) {}
    void list_draw() override { *log += name; }
    bool list_any(bool so_far) override
    {
        *log += name;
        if (seen_so_far)
            *seen_so_far = so_far;
        return answer;
    }
};

TEST(WidgetListTest, InsertsAroundReferencesAndWalksBackwards)
{
    std::string log;
    Visit a("A", &log), b("B", &log), c("C", &log), d("D", &log), e("E", &log);
    WidgetList list;
    WidgetListItem* first[2] = {&a, &b};
    list.items.add(&first[0]);
    list.items.add(&first[1]);
    list.insert_before(&c, &b);
    list.insert_after(&d, &a);
    list.insert_after(&e, nullptr); // not in the list: nothing
    list.insert_before(&e, &e);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.get(1), &a);
    EXPECT_EQ(list.get(2), &d);
    EXPECT_EQ(list.get(3), &c);
    EXPECT_EQ(list.get(4), &b);
    EXPECT_EQ(list.get(0), nullptr);
    EXPECT_EQ(list.get(5), nullptr);
    list.draw_all();
    EXPECT_EQ(log, "BCDA");

    // any: every element is asked, last first, and sees the answer so far.
    log.clear();
    bool a_saw = false;
    c.answer = true;
    a.seen_so_far = &a_saw;
    EXPECT_TRUE(list.any());
    EXPECT_EQ(log, "BCDA");
    EXPECT_TRUE(a_saw);
    c.answer = false;
    EXPECT_FALSE(list.any());

    // Removal takes the last occurrence.
    list.insert_after(&a, &b); // A D C B A
    EXPECT_EQ(list.index_of(&a), 5);
    list.remove(&a);
    EXPECT_EQ(list.index_of(&a), 1);
    list.remove(&e);
    EXPECT_EQ(list.count(), 4);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.index_of(&a), 0);
}

} // namespace
