// Lamps and the light switch: the setters' ranges and the defaults by type,
// the scene light and the shade's glow with the room's lights, wall lamps
// raised and lowered, settings applied and copied, the switch toggling its
// room, the item lights switched through the services, and the saved
// blocks with damaged values.
#include "ItemListFixture.h"
#include "ItemSaveFile.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/GameItemServices.h"
#include "items/ItemClasses.h"
#include "rooms/Room.h"
#include "support/TestFloor.h"

#include "en/GameSettings.h"
#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "enfx/LFlare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using item_test::ItemTables;

// Comparisons with NaN are false, so a plain pair of limit tests would let it through. The setters
// and the loading turn it into 0.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Four lamp definitions of one class differ in their type, which decides the default radius, its
// limit and whether the lamp can be raised. One actor is shared, so a test shows a single lamp at
// a time and reads its glow from the plane's materials.
class LampTest : public ::testing::Test
{
public:
    static constexpr int32_t floor_type = 99;
    static constexpr int32_t wall_type = 101;

    ItemTables tables;
    ItemLightBlock block{};
    SceneSector sector;
    Frame actor_frame;
    Actor actor;
    Plane plane;
    Room* room = nullptr;
    Floor* floor = nullptr;
    int32_t wide = 0, small = 0, standing = 0, wall = 0, switch_def = 0;

    void SetUp() override
    {
        tables.pad_types(wall_type);
        for (int32_t t : {98, floor_type, 100, wall_type}) {
            tables.types[size_t(t - 1)].class_id = 25;
        }
        // The placement letter is what makes this type a wall lamp. The other three keep theirs
        // and ignore vertical offsets.
        tables.types[size_t(wall_type - 1)].placement = 'W';
        tables.types[size_t(ItemClass22::switch_type - 1)].class_id = 22;
        wide = lamp_def(98);
        small = lamp_def(100);
        standing = lamp_def(floor_type);
        wall = lamp_def(wall_type);
        tables.defs[size_t(wall - 1)].tall = 100.0f;
        // The standing lamp is as tall as the wall lamp, so its refusal to move cannot be put down
        // to a different height.
        tables.defs[size_t(standing - 1)].tall = 100.0f;
        switch_def = tables.add_def("DEMO\\SWITCH", 22, ItemClass22::switch_type).head.number;

        // The radius of 250 and the attenuations of 0.5 differ from the lamps' own defaults. A
        // light that shows 240 and 0.02 has therefore taken its values from the lamp and not from
        // this block.
        block.type = 3; // a point light
        block.radius = 250.0f;
        block.att0 = block.att1 = block.att2 = 0.5f;
        for (int32_t d : {wide, small, standing, wall}) {
            item_res.parts_for(d).light = &block;
        }
        // A global setting; TearDown sets it back to 0.
        game_settings.cfg.item_lights = 1;

        plane.init(0, 0, 2, 1);
        actor.frame = &actor_frame;
        actor.main_plane = &plane;
        sector.add_actor(&actor);
        floor = floor_list.get(add_test_floor());
        floor->position.z = 40.0f;
        room = room_array.get_as<Room>(room_array.add_new());
        room->scene = &sector;
        room->floor = floor->number;
    }
    void TearDown() override
    {
        // Item numbers run from 1 to the count inclusive, and empty slots give null. Lights are
        // released and actors let go first, while the sector, frame and plane they refer to still
        // exist.
        for (int32_t n = 1; n <= item_array.count(); ++n) {
            if (Item* i = item_array.get(n)) {
                i->release_light();
                i->actor = nullptr;
            }
        }
        lflare_list.clear();
        sector.remove_actor(&actor);
        actor.main_plane = nullptr;
        actor.frame = nullptr;
        plane.release();
        tables.take_back();
        room_array.free();
        floor_list.free();
        game_settings.cfg.item_lights = 0;
    }

    int32_t lamp_def(int32_t type)
    {
        char name[32];
        std::snprintf(name, sizeof name, "DEMO\\LAMP%d", type);
        return tables.add_def(name, 25, type).head.number;
    }
    // A lamp of the definition in the room, with the actor when it shows.
    ItemLight& lamp(int32_t def, bool shown = true)
    {
        auto* l = dynamic_cast<ItemLight*>(item_array.get(item_array.add_item(def)));
        EXPECT_NE(l, nullptr);
        l->floor = floor->number;
        l->room = room->number;
        // The room reaches its lamps through this list, so setting the lamp's room number alone
        // would not let the room's switching find it.
        room->items.push_back(l->number);
        if (shown) {
            l->actor = &actor;
        }
        return *l;
    }
    uint32_t emissive(int i) const { return plane.materials[i].emissive; }
    void set_emissive(uint32_t c) { plane.materials[0].emissive = plane.materials[1].emissive = c; }
};

TEST_F(LampTest, DefaultsByTypeAndTheSettersRanges)
{
    const struct
    {
        int32_t def;
        float radius;
    } defaults[] = {{wide, 240.0f}, {small, 160.0f}, {standing, 200.0f}};
    for (const auto& d : defaults) {
        ItemLight& l = lamp(d.def, false);
        // The values are there without any setter having been called: they come with the creation
        // from a definition. The lamp built directly below has no definition and stays at zero.
        EXPECT_EQ(l.get_brightness(), 1.0f);
        EXPECT_EQ(l.get_radius(), d.radius);
        EXPECT_EQ(l.attenuation1, 0.02f);
        EXPECT_EQ(l.attenuation2, 0.000001f);
        EXPECT_EQ(l.vertical_offset, 0.0f);
    }
    ItemLight fresh;
    EXPECT_EQ(fresh.brightness, 0.0f);
    EXPECT_EQ(fresh.radius, 0.0f);

    ItemLight& big = lamp(wide, false);
    ItemLight& little = lamp(small, false);
    // Brightness is held to 0 to 1 and the radius to 0 to 500 for the wide lamp, 0 to 300 for the
    // small one. An input of 400 thus gives 1, 400 and 300. Positive infinity stops at the upper
    // limit, negative infinity and NaN at 0.
    const struct
    {
        float in, brightness, radius_wide, radius_small;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f},       {1.5f, 1.0f, 1.5f, 1.5f},        {-0.2f, 0.0f, 0.0f, 0.0f},
        {nan, 0.0f, 0.0f, 0.0f},        {inf, 1.0f, 500.0f, 300.0f},     {-inf, 0.0f, 0.0f, 0.0f},
        {400.0f, 1.0f, 400.0f, 300.0f}, {1000.0f, 1.0f, 500.0f, 300.0f},
    };
    for (const auto& c : cases) {
        big.set_brightness(c.in);
        big.set_radius(c.in);
        little.set_radius(c.in);
        EXPECT_EQ(big.get_brightness(), c.brightness) << c.in;
        EXPECT_EQ(big.get_radius(), c.radius_wide) << c.in;
        EXPECT_EQ(little.get_radius(), c.radius_small) << c.in;
        // The attenuation ranges are one value each.
        big.set_attenuation1(c.in);
        big.set_attenuation2(c.in);
        EXPECT_EQ(big.attenuation1, 0.02f) << c.in;
        EXPECT_EQ(big.attenuation2, 0.000001f) << c.in;
    }
}

TEST_F(LampTest, TheLightTakesTheLampsSettingsAndTheShadeGlows)
{
    ItemLight& l = lamp(wide);
    // Set before the light exists; create_light then carries the lamp's values over, so no
    // separate update is needed.
    l.set_brightness(0.5f);
    l.create_light();
    Light* light = l.light();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->intensity, 0.5f);
    EXPECT_EQ(light->range, 240.0f);
    EXPECT_EQ(light->base_range, 240.0f);
    EXPECT_EQ(light->attenuation0, 0.01f);
    EXPECT_EQ(light->attenuation1, 0.02f);
    EXPECT_EQ(light->attenuation2, 0.000001f);
    // 0.5 x 255 x 0.8 = 102 = 0x66, under alpha 204.
    EXPECT_EQ(emissive(0), 0xCC666666u);
    EXPECT_EQ(emissive(1), 0xCC666666u);
    EXPECT_EQ(room->relight, 1);

    // Full brightness gives 255 x 0.8 = 204 = 0xCC, and a quarter gives 51 = 0x33. The alpha of
    // 0xCC does not depend on the brightness, so a lamp dimmed to 0 shows 0xCC000000 and not plain
    // zero.
    const struct
    {
        float brightness;
        uint32_t glow;
    } glows[] = {{1.0f, 0xCCCCCCCCu}, {0.0f, 0xCC000000u}, {0.25f, 0xCC333333u}};
    for (const auto& g : glows) {
        l.set_brightness(g.brightness);
        EXPECT_TRUE(l.update_light(false));
        EXPECT_EQ(emissive(0), g.glow) << g.brightness;
        EXPECT_EQ(light->intensity, g.brightness);
    }

    // Nothing changed: the light and the shade stay untouched.
    light->dirty = 0;
    room->relight = 0;
    set_emissive(0x12345678u);
    EXPECT_FALSE(l.update_light(false));
    EXPECT_EQ(light->dirty, 0u);
    EXPECT_EQ(emissive(0), 0x12345678u);
    EXPECT_EQ(room->relight, 0);
    // Forced, it does it all again.
    EXPECT_TRUE(l.update_light(true));
    EXPECT_EQ(light->dirty, 1u);
    EXPECT_EQ(emissive(0), 0xCC333333u);
    EXPECT_EQ(room->relight, 1);

    // Without a light the shade goes dark.
    l.release_light();
    set_emissive(0x12345678u);
    EXPECT_FALSE(l.update_light(true));
    // Here the alpha is gone too, unlike the glow of a lit lamp at brightness 0. The update
    // returns false even when forced, as there is no light to change.
    EXPECT_EQ(emissive(0), 0u);
    EXPECT_EQ(emissive(1), 0u);
}

TEST_F(LampTest, LampsFollowTheirRoomsLights)
{
    ItemLight& l = lamp(wide);
    l.create_light();
    Light* light = l.light();
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(emissive(0), 0xCCCCCCCCu);

    room->set_lights(false);
    EXPECT_EQ(light->on, 0);
    // Switching the room goes straight through to the shade. The light object stays and is merely
    // turned off, so turning it on again needs no new one.
    EXPECT_EQ(emissive(0), 0u);
    // Already off: an unforced update leaves it.
    light->dirty = 0;
    EXPECT_FALSE(l.update_light(false));
    EXPECT_EQ(light->dirty, 0u);

    room->set_lights(true);
    EXPECT_EQ(light->on, 1);
    EXPECT_EQ(emissive(0), 0xCCCCCCCCu);

    // A lamp outside any room keeps its light's state.
    l.room = 0;
    // With no room to ask, the light's own state decides. The update still returns true because
    // the brightness changed, but the shade stays dark since the light is off.
    light->on = 0;
    l.set_brightness(0.5f);
    EXPECT_TRUE(l.update_light(false));
    EXPECT_EQ(light->on, 0);
    EXPECT_EQ(emissive(0), 0u);
}

TEST_F(LampTest, OnlyWallLampsMoveUpAndDown)
{
    ItemLight& w = lamp(wall, false);
    w.position = {64.0f, 96.0f, 0.0f};
    const struct
    {
        // Offsets are held to 20 either way. 30 is stored as 20 and puts the lamp at 40 + 100 + 20
        // = 160; -25 becomes -20 and gives 120.
        float offset, stored;
    } cases[] = {{10.0f, 10.0f}, {30.0f, 20.0f}, {-25.0f, -20.0f}, {nan, 0.0f}, {-inf, -20.0f}};
    for (const auto& c : cases) {
        w.set_vertical_offset(c.offset);
        EXPECT_EQ(w.vertical_offset, c.stored) << c.offset;
        // Floor height 40 and the definition's height 100.
        EXPECT_EQ(w.position.z, 140.0f + c.stored) << c.offset;
        EXPECT_EQ(w.position.x, 64.0f);
        EXPECT_EQ(w.position.y, 96.0f);
    }
    w.floor = 0;
    w.set_vertical_offset(5.0f);
    // Without a floor its height counts as 0, which leaves 100 + 5.
    EXPECT_EQ(w.position.z, 105.0f);

    ItemLight& f = lamp(standing, false);
    f.position = {64.0f, 96.0f, 7.0f};
    f.set_vertical_offset(10.0f);
    EXPECT_EQ(f.vertical_offset, 0.0f);
    EXPECT_EQ(f.position.z, 7.0f);
}

TEST_F(LampTest, SettingsAppliedAndCopied)
{
    ItemLight& from = lamp(wide, false);
    from.set_brightness(0.25f);
    from.set_radius(450.0f);
    // Written directly, since the setter ignores the value for a lamp that does not hang on a
    // wall.
    from.vertical_offset = 12.0f;
    ItemLight& to = lamp(small);
    to.create_light();
    ItemLight& wall_lamp = lamp(wall, false);

    EXPECT_EQ(to.copy_settings_from(nullptr, Item::settings_light), 0);
    Item plain;
    // A plain item is refused just like a null source: there are no lamp settings to take from it.
    EXPECT_EQ(to.copy_settings_from(&plain, Item::settings_light), 0);

    // The light flag copies the light's settings through the setters: the
    // small lamp stops at 300. The offset flag alone leaves them.
    EXPECT_EQ(to.copy_settings_from(&from, Item::settings_offset), 1);
    EXPECT_EQ(to.get_brightness(), 1.0f);
    EXPECT_EQ(to.copy_settings_from(&from, Item::settings_light), 1);
    EXPECT_EQ(to.get_brightness(), 0.25f);
    EXPECT_EQ(to.get_radius(), 300.0f);
    EXPECT_EQ(to.vertical_offset, 0.0f);
    EXPECT_EQ(to.light()->intensity, 1.0f); // not pushed yet
    // Copying fills the lamp's fields; this second step carries them to the scene light. Leaving
    // it out would keep the old light on screen.
    EXPECT_EQ(to.apply_settings(Item::settings_light), 1);
    EXPECT_EQ(to.light()->intensity, 0.25f);
    EXPECT_EQ(to.light()->range, 300.0f);

    // The offset flag copies the offset, for a wall lamp only.
    EXPECT_EQ(wall_lamp.copy_settings_from(&from, Item::settings_offset), 1);
    EXPECT_EQ(wall_lamp.vertical_offset, 12.0f);
    EXPECT_EQ(wall_lamp.get_brightness(), 1.0f);
    EXPECT_EQ(to.copy_settings_from(&from, Item::settings_offset), 1);
    EXPECT_EQ(to.vertical_offset, 0.0f);
}

TEST_F(LampTest, SwitchingTheItemLightsUpdatesTheLamps)
{
    ItemLight& l = lamp(wide);
    l.set_brightness(0.5f);
    // The lamp has no light before this call; the service creates it with the lamp's own settings.
    // Switching off releases it again, whereas a room's switch keeps the light and turns it off.
    game_item_services.items_switch_lights(1);
    ASSERT_TRUE(l.has_light());
    EXPECT_EQ(l.light()->intensity, 0.5f);
    EXPECT_EQ(l.light()->range, 240.0f);
    EXPECT_EQ(emissive(0), 0xCC666666u);

    game_item_services.items_switch_lights(0);
    EXPECT_FALSE(l.has_light());
    EXPECT_EQ(emissive(0), 0u);
}

// ---- the light switch

TEST_F(LampTest, TheSwitchTogglesItsRoom)
{
    auto* s = dynamic_cast<ItemClass22*>(item_array.get(item_array.add_item(switch_def)));
    ASSERT_NE(s, nullptr);
    ItemLight& l = lamp(wide);
    l.create_light();
    s->room = room->number;
    room->items.push_back(s->number);

    // The command number and its data play no part in these calls: 0 with null data turns the
    // lights off, and 5 with two bytes turns them on again.
    s->script_command(0, nullptr);
    EXPECT_EQ(room->lights_on, 0);
    EXPECT_EQ(l.light()->on, 0);
    const uint8_t data[2] = {1, 1};
    s->script_command(5, data);
    EXPECT_EQ(room->lights_on, 1);
    EXPECT_EQ(l.light()->on, 1);

    s->room = 0; // outside a room it does nothing
    s->script_command(1, data);
    EXPECT_EQ(room->lights_on, 1);
}

TEST_F(LampTest, ASwitchInUseBlocksTheOthersOfItsRoom)
{
    std::vector<ItemInteract> place(1);
    place[0].group = 1;
    place[0].type = 5;
    // The lamp gets the same interaction place as the switch. When its occupied group blocks
    // nobody, the reason is its class and not a missing place.
    for (int32_t d : {switch_def, wide}) {
        ItemDef& def = tables.defs[size_t(d - 1)];
        def.interact_count = 1;
        def.group_mask = 1;
        item_res.parts_for(d).interacts = place.data();
    }
    auto make_switch = [&] {
        auto* s = dynamic_cast<ItemClass22*>(item_array.get(item_array.add_item(switch_def)));
        s->room = room->number;
        room->items.push_back(s->number);
        return s;
    };
    ItemClass22* a = make_switch();
    ItemClass22* b = make_switch();
    ItemLight& other = lamp(wide, false); // not a switch: never blocks

    // The result is the number of the place found, or 0 when none is open or none has the wanted
    // type, as with 6 below.
    EXPECT_EQ(a->pick_interaction(5), 1);
    EXPECT_EQ(b->pick_interaction(5), 1);
    EXPECT_EQ(a->pick_interaction(6), 0);
    other.set_group_occupied(1);
    EXPECT_EQ(a->pick_interaction(5), 1);
    b->set_group_occupied(1);
    EXPECT_EQ(a->pick_interaction(5), 0);
    EXPECT_EQ(b->pick_interaction(5), 0);
    b->clear_group_occupied(1);
    // A reservation blocks the room's other switch just as an occupied place does, so two units
    // cannot set out for the two switches at once.
    a->set_group_reserved(1);
    EXPECT_EQ(b->pick_interaction(5), 0);
    a->clear_group_reserved(1);
    EXPECT_EQ(b->pick_interaction(5), 1);

    // Outside a room only its own place counts.
    b->set_group_occupied(1);
    a->room = 0;
    EXPECT_EQ(a->pick_interaction(5), 1);
}

// ---- saved blocks

class LampSaveTest : public LampTest, public ItemSaveFile
{
public:
    LampSaveTest() : ItemSaveFile("lamp.sav") {}
};

TEST_F(LampSaveTest, LampsAndSwitchesRoundTrip)
{
    ItemLight& l = lamp(wall, false);
    l.set_brightness(0.75f);
    l.set_radius(321.0f);
    // Stored directly, as the position is of no interest here, and within the limit of 20 so that
    // loading leaves it alone.
    l.vertical_offset = -7.5f;
    write(l);
    // The second block is 20 bytes: brightness, radius, two attenuations and the offset at 4 bytes
    // each. A new field in it would change this length.
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 20}));
    ItemLight back;
    ASSERT_EQ(read(back), 1);
    EXPECT_EQ(back.def_number, wall);
    EXPECT_EQ(back.brightness, 0.75f);
    EXPECT_EQ(back.radius, 321.0f);
    EXPECT_EQ(back.attenuation1, 0.02f);
    EXPECT_EQ(back.attenuation2, 0.000001f);
    EXPECT_EQ(back.vertical_offset, -7.5f);

    ItemClass22 s;
    write(s);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 0}));
    ItemClass22 s_back;
    EXPECT_EQ(read(s_back), 1);

    // A body without its block is refused.
    Item body;
    write(body);
    ItemLight short_one;
    EXPECT_EQ(read(short_one), 0);
}

TEST_F(LampSaveTest, DamagedValuesLoadInsideTheirRanges)
{
    // The fields are written past the setters, so the file really holds values out of range. The
    // load succeeds and limits them by the loaded definition: 1000 becomes 300 for the small lamp,
    // infinity 500 for the wide one. Offsets are limited to 20 either way but not cleared,
    // although neither definition is a wall lamp.
    const struct
    {
        int32_t def;
        float brightness, radius, att1, att2, offset;
        float want_brightness, want_radius, want_offset;
    } cases[] = {
        {small, nan, 1000.0f, 7.0f, nan, -100.0f, 0.0f, 300.0f, -20.0f},
        {wide, 3.0f, -1.0f, nan, -1.0f, nan, 1.0f, 0.0f, 0.0f},
        {wide, -inf, inf, inf, 0.0f, inf, 0.0f, 500.0f, 20.0f},
    };
    for (const auto& c : cases) {
        ItemLight& l = lamp(c.def, false);
        l.brightness = c.brightness;
        l.radius = c.radius;
        l.attenuation1 = c.att1;
        l.attenuation2 = c.att2;
        l.vertical_offset = c.offset;
        write(l);
        ItemLight back;
        ASSERT_EQ(read(back), 1);
        EXPECT_EQ(back.brightness, c.want_brightness) << c.brightness;
        EXPECT_EQ(back.radius, c.want_radius) << c.radius;
        EXPECT_EQ(back.attenuation1, 0.02f);
        EXPECT_EQ(back.attenuation2, 0.000001f);
        EXPECT_EQ(back.vertical_offset, c.want_offset) << c.offset;
    }
}

} // namespace
