// An item's dye over a "dyecolor" table built from rows written here: which
// numbers change it, white for 0, clamped colours, and the dyeable materials
// of its actor's mesh taking the colour.
#include "TableBuild.h"

#include "items/Item.h"
#include "tables/DyeTables.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using test_tables::pad;

std::string dye_row(const std::string& code, int r, int g, int b)
{
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, "%4d%4d%4d", r, g, b);
    return pad(code, 32) + pad(code, 32) + numbers;
}

struct Colour
{
    int32_t r, g, b;
    bool operator==(const Colour&) const = default;
};

class ItemDyeTest : public test_tables::InstallFolderTest
{
protected:
    Item item;

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        write_standard_set(
            {{"DYECOLOR", 76, {dye_row("RED", 200, 10, 20), dye_row("SKY", 90, 160, 255)}}});
        build_and_reload({&dye_color_res});
        ASSERT_EQ(dye_color_res.count, 2);
    }
    void TearDown() override
    {
        item.actor = nullptr;
        InstallFolderTest::TearDown();
    }
    Colour colour() const
    {
        Colour c{-1, -1, -1};
        EXPECT_TRUE(item.itemdye_get_colour(c.r, c.g, c.b));
        return c;
    }
};

TEST_F(ItemDyeTest, NumbersOutsideTheTableOrEqualToTheCurrentChangeNothing)
{
    for (int32_t n : {0, 3, -1, 40000}) {
        item.itemdye_apply(n);
        EXPECT_FALSE(item.itemdye_has()) << n;
    }
    int32_t r = 7, g = 7, b = 7;
    EXPECT_FALSE(item.itemdye_get_colour(r, g, b));
    EXPECT_EQ(r, 7);
    EXPECT_FALSE(item.itemdye_set_colour(1, 2, 3));

    item.itemdye_apply(1);
    ASSERT_TRUE(item.itemdye_has());
    EXPECT_EQ(item.itemdye_current(), 1);
    EXPECT_EQ(colour(), (Colour{200, 10, 20}));
    item.itemdye_set_colour(1, 2, 3);
    item.itemdye_apply(1); // the current one: the colour stays as set
    EXPECT_EQ(colour(), (Colour{1, 2, 3}));
    item.itemdye_apply(3);
    EXPECT_EQ(item.itemdye_current(), 1);

    item.itemdye_apply(2);
    EXPECT_EQ(item.itemdye_current(), 2);
    EXPECT_EQ(colour(), (Colour{90, 160, 255}));

    // 0 keeps the record, white.
    item.itemdye_apply(0);
    ASSERT_TRUE(item.itemdye_has());
    EXPECT_EQ(item.itemdye_current(), 0);
    EXPECT_EQ(colour(), (Colour{255, 255, 255}));

    item.itemdye_release();
    EXPECT_FALSE(item.itemdye_has());
    EXPECT_EQ(item.itemdye_current(), 0);
}

TEST_F(ItemDyeTest, ColoursAreClampedAndANewRecordIsGreen)
{
    item.itemdye_create();
    EXPECT_EQ(item.itemdye_current(), 0);
    EXPECT_EQ(colour(), (Colour{0, 255, 0}));
    item.itemdye_set_colour(255, 2, 3);
    item.itemdye_create(); // there is one: kept
    EXPECT_EQ(colour(), (Colour{255, 2, 3}));
    const struct
    {
        Colour in, kept;
    } cases[] = {
        {{-5, 300, 128}, {0, 255, 128}},
        {{256, -1, 0}, {255, 0, 0}},
        {{-100000, 100000, 255}, {0, 255, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(item.itemdye_set_colour(c.in.r, c.in.g, c.in.b));
        EXPECT_EQ(colour(), c.kept);
    }
}

TEST_F(ItemDyeTest, OnlyDyeableMaterialsTakeTheColour)
{
    Plane mesh;
    mesh.add_materials(4);
    const uint8_t flags[] = {0x04, 0x00, 0x05, 0xfb}; // bit 2 alone marks a dyeable one
    for (int i = 0; i < 4; ++i) {
        mesh.materials[i].material_flags = flags[i];
        mesh.materials[i].diffuse = 0x11223344u;
        mesh.materials[i].tint = 0x55667788u;
    }
    Actor actor;
    actor.main_plane = &mesh;
    item.actor = &actor;
    item.itemdye_apply(1);
    const uint8_t red_bytes[] = {20, 10, 200, 255}; // blue, green, red, alpha in memory
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        uint8_t bytes[4];
        std::memcpy(bytes, &mesh.materials[i].diffuse, 4);
        // The tint is what a dyeable (tinted) material is drawn in.
        if (flags[i] & 0x04) {
            EXPECT_EQ(std::memcmp(bytes, red_bytes, 4), 0);
            EXPECT_EQ(mesh.materials[i].tint, mesh.materials[i].diffuse);
        } else {
            EXPECT_EQ(mesh.materials[i].diffuse, 0x11223344u);
            EXPECT_EQ(mesh.materials[i].tint, 0x55667788u);
        }
    }
    EXPECT_NE(mesh.changed & Plane::changed_materials, 0);

    // Without a mesh the number is still kept.
    actor.main_plane = nullptr;
    item.itemdye_apply(2);
    EXPECT_EQ(item.itemdye_current(), 2);
    EXPECT_EQ(mesh.materials[0].diffuse & 0xffffffu, 0xc80a14u); // still red
    actor.main_plane = &mesh;
    item.itemdye_apply_colours();
    EXPECT_EQ(mesh.materials[0].diffuse, 0xff5aa0ffu);
    EXPECT_EQ(mesh.materials[0].tint, 0xff5aa0ffu);
    // No dye (0) is white: the texture as it is.
    item.itemdye_apply(0);
    EXPECT_EQ(mesh.materials[2].tint, 0xffffffffu);
}

// Items of one model each draw their own copy of its materials: dyeing one
// leaves the others and the model itself as they were.
TEST_F(ItemDyeTest, ItemsOfOneModelAreDyedEachOnItsOwn)
{
    Plane model(1, 0);
    model.init(0, 0, 2, 1);
    model.materials[0].material_flags = 0x04;
    model.materials[1].material_flags = 0x00;
    const PlaneMaterial own = model.materials[0];
    Actor actors[2];
    Item other;
    Item* items[2] = {&item, &other};
    for (int i = 0; i < 2; ++i) {
        actors[i].main_plane = Plane::clone(model, 1);
        ASSERT_EQ(actors[i].main_plane->material_count, 2);
        ASSERT_NE(actors[i].main_plane->materials, model.materials);
        items[i]->actor = &actors[i];
    }
    item.itemdye_apply(1);
    other.itemdye_apply(2);
    other.itemdye_apply(0);
    EXPECT_EQ(actors[0].main_plane->materials[0].tint, 0xffc80a14u);
    EXPECT_EQ(actors[1].main_plane->materials[0].tint, 0xffffffffu);
    EXPECT_EQ(model.materials[0].tint, own.tint);
    EXPECT_EQ(model.materials[0].diffuse, own.diffuse);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(actors[i].main_plane->materials[1].tint, own.tint) << i;
        items[i]->actor = nullptr;
        delete actors[i].main_plane;
        actors[i].main_plane = nullptr;
    }
}

TEST_F(ItemDyeTest, SettingsCopyTheOtherItemsDye)
{
    Item other;
    other.itemdye_apply(2);
    EXPECT_EQ(item.copy_settings_from(&other, 0), 1);
    EXPECT_FALSE(item.itemdye_has());
    EXPECT_EQ(item.copy_settings_from(&other, Item::settings_dye), 1);
    EXPECT_EQ(item.itemdye_current(), 2);
    EXPECT_EQ(colour(), (Colour{90, 160, 255}));
    EXPECT_EQ(item.copy_settings_from(nullptr, Item::settings_dye), 0);
    EXPECT_EQ(item.itemdye_current(), 2);

    item.itemdye_set_colour(1, 1, 1);
    EXPECT_EQ(item.apply_settings(Item::settings_dye),
              1); // its own number again: nothing to change
    EXPECT_EQ(colour(), (Colour{1, 1, 1}));
}

} // namespace
