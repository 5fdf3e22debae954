// An item's particle effects over a script archive written in the test, its
// light with the lens-flare object, its ambient sound on the null OpenAL
// output and the glow its model takes from a light-time programme.
#include "ItemListFixture.h"
#include "TableBuild.h"

#include "items/GameItemServices.h"
#include "items/Item.h"
#include "tables/DyeTables.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "en/services/ItemServices.h"
#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/SceneSector.h"
#include "enfx/LFlare.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/ArchiveBytes.h"
#include "rooms/Room.h"
#include "support/SoundFiles.h"
#include "support/TestFloor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using item_test::ItemTables;

// Both scripts in the archive use this text, so effects made from them differ by script number and
// not by behaviour.
const std::string steady = "ParticleSystem \"test\" 1.00 {\nEventSequence \"s\" {\n"
                           "LIFETIME = 0.5\nEMITRATE = 30\nNUMPARTICLES = 20\n"
                           "INITIAL SIZE = 1\n}\n}\n";

// An item of definition 1 with an actor in a scene sector, outside the list.
class ItemEffectsTest : public test_tables::InstallFolderTest
{
public:
    ItemTables tables;
    // `sector` is the scene the item starts in; `other` is where a test moves its effects.
    SceneSector sector, other;
    Frame actor_frame;
    // The item merely points at this actor, its frame and the sector. They belong to the fixture,
    // so TearDown() takes the pointers away before any of them is destroyed.
    Actor actor;
    Item item;

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        dir.write("RESOURCE/PSCRIPT.RES",
                  archive_bytes::reslx({{"SMOKE.TXT", steady}, {"FIRE.TXT", steady}}));
        // The archive holds two scripts, which the tests address by the numbers 1 and 2.
        pemi_res.init();
        // The item's record is the second: packed records lie unaligned.
        tables.add_def("DEMO\\FIRST");
        tables.add_def("DEMO\\LAMP");
        actor.frame = &actor_frame;
        // The actor stands in the same sector the item names as its scene.
        sector.add_actor(&actor);
        item.def_number = 2;
        item.position = {100.0f, 200.0f, 0.0f};
        item.actor = &actor;
        item.scene = &sector;
        game_sys.total_game_time = 1000;
    }
    void TearDown() override
    {
        // Effects and light are released while the item still has its actor and scene, which they
        // are tied to. The pointers are cleared after that, and the global lists are emptied last
        // so that the next test starts without emitters or lights.
        item.release_effects();
        item.release_light();
        item.actor = nullptr;
        item.scene = nullptr;
        sector.remove_actor(&actor);
        actor.frame = nullptr;
        particle_emitter_list.free();
        lflare_list.clear();
        pemi_res.free();
        tables.take_back();
        InstallFolderTest::TearDown();
    }
    // Definition numbers start at 1, so the item's definition 2 is element 1.
    ItemDef& def() { return tables.defs[1]; }
    // Definition effect k: script, variant mask, lock type, offset, degrees.
    void set_effect(int k, int32_t script, uint16_t mask, int8_t lock = 0, float dx = 0.0f,
                    float degrees = 0.0f)
    {
        // Indices 0 and 1 are the effects shown by variant, 2 and 3 are use effects 1 and 2. The
        // item's own emitter slots follow the same order, with slots 4 and 5 left for spawned
        // effects.
        def().emitter_handles[k] = script;
        def().emitter_model_masks[k] = mask;
        def().emitter_lock_types[k] = lock;
        def().emitter_positions[k][0] = dx;
        // The definition keeps degrees, while a running emitter keeps its angle in radians.
        def().emitter_directions[k] = degrees;
    }
    ActiveEmitter* emitter(int slot) const
    {
        return particle_emitter_list.get(item.emitters[slot]);
    }
};

TEST_F(ItemEffectsTest, DefinitionEffectsShowAtTheirVariants)
{
    set_effect(0, 1, 0x01, 1, 10.0f, 90.0f); // variant 0 only, attached
    set_effect(1, 2, 0x06);                  // variants 1 and 2, loose
    // Bit v of the mask stands for variant v: 0x06 is 2 + 4, so variants 1 and 2 match. The
    // variants 3, 6 and -1 match neither mask, and suppression wins over a variant that would
    // match.
    const struct
    {
        int32_t variant;
        bool suppressed;
        bool first, second;
    } cases[] = {
        {0, false, true, false},  {1, false, false, true},  {2, false, false, true},
        {3, false, false, false}, {6, false, false, false}, {-1, false, false, false},
        {0, true, false, false},  {1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "variant " << c.variant << " suppressed " << c.suppressed);
        item.model_variant = c.variant;
        item.effects_suppressed = c.suppressed;
        item.create_effects();
        EXPECT_EQ(item.emitters[0] != 0, c.first);
        EXPECT_EQ(item.emitters[1] != 0, c.second);
        if (c.first) {
            const ActiveEmitter* e = emitter(0);
            // Lock type 1 ties the emitter to the item's actor; with lock type 0, as in the second
            // effect, it stays loose.
            EXPECT_EQ(e->attached_actor, &actor);
            EXPECT_NEAR(e->angle, 1.5707963f, 1e-5f);
            EXPECT_FLOAT_EQ(e->offset.x, 10.0f);
            EXPECT_EQ(e->system.id, 1);
            // The emitter has an actor of its own, which must be put into the item's scene.
            EXPECT_EQ(e->system.actor->sector, &sector);
        }
        if (c.second) {
            EXPECT_EQ(emitter(1)->attached_actor, nullptr);
            EXPECT_EQ(emitter(1)->system.id, 2);
        }
        EXPECT_EQ(item.emitters[2] + item.emitters[3], 0); // use effects wait for their units
        // Released effects go at once, without fading, so the count is 0 and the next case starts
        // with empty slots.
        item.release_effects();
        EXPECT_EQ(particle_emitter_list.emitter_count(), 0);
    }
    item.actor = nullptr;
    item.create_effects();
    EXPECT_EQ(item.emitters[0], 0);
}

TEST_F(ItemEffectsTest, UseEffectsStartOnceStopAndPrune)
{
    set_effect(2, 1, 0x01); // use effect 1
    // Use effect n sits in slot index n + 1, here 2. The second argument asks for a restart: with
    // false a running effect is kept and its number returned, with true it is replaced.
    const int32_t first = item.start_use_effect(1, false);
    ASSERT_NE(first, 0);
    EXPECT_EQ(item.emitters[2], first);
    EXPECT_TRUE(item.use_effect_on(1));
    EXPECT_FALSE(item.use_effect_on(2));
    EXPECT_EQ(item.start_use_effect(1, false), first);
    EXPECT_EQ(particle_emitter_list.emitter_count(), 1);

    // Equal or different numbers would not prove whether the emitter is new if the list used a
    // number again. A changed time scale does, because a new emitter starts at 1.
    emitter(2)->time_scale = 5.0f; // marks the first emitter
    const int32_t again = item.start_use_effect(1, true);
    ASSERT_NE(again, 0);
    EXPECT_FLOAT_EQ(emitter(2)->time_scale, 1.0f) << "a new emitter";
    EXPECT_EQ(particle_emitter_list.emitter_count(), 1);

    // Use effect 2 has no script: flagged, nothing made.
    EXPECT_EQ(item.start_use_effect(2, false), 0);
    EXPECT_TRUE(item.use_effect_on(2));
    // Use effects are numbered 1 and 2. Starting 3 or stopping 0 returns 0 and sets no flag.
    EXPECT_EQ(item.start_use_effect(3, false), 0);
    EXPECT_EQ(item.stop_use_effect(0, true), 0);
    EXPECT_FALSE(item.use_effect_on(3));

    // Left to fade: it emits no more, ends by itself, and the prune clears it.
    game_sys.total_game_time = 5000;
    // Stopping with false turns the flag off but keeps the number in its slot, and sets the
    // emitter's expiry to the current time, 5000. The slot therefore stays taken until the emitter
    // has ended and a prune has run.
    EXPECT_EQ(item.stop_use_effect(1, false), 1);
    EXPECT_FALSE(item.use_effect_on(1));
    EXPECT_EQ(item.emitters[2], again);
    EXPECT_EQ(emitter(2)->expiry_time, 5000u);
    item.prune_effects();
    EXPECT_EQ(item.emitters[2], again); // still fading
    // Stands in for the moment when the last particles are gone.
    emitter(2)->deactivate();
    item.prune_effects();
    EXPECT_EQ(item.emitters[2], 0);
    // The slot is already empty and the flag off, so there is nothing to stop and the result is 0.
    EXPECT_EQ(item.stop_use_effect(1, false), 0);

    // Pruning a finished use effect also clears its flag.
    item.start_use_effect(1, false);
    // This time the effect ends while its flag is still on, as a script that runs out by itself
    // would.
    emitter(2)->deactivate();
    item.prune_effects();
    EXPECT_FALSE(item.use_effect_on(1));
    EXPECT_TRUE(item.use_effect_on(2)); // no emitter: its flag stays

    item.start_use_effect(1, false);
    // Stopping with true does not wait for a fade: the slot is empty straight away, with no prune
    // between.
    EXPECT_EQ(item.stop_use_effect(1, true), 1);
    EXPECT_EQ(item.emitters[2], 0);

    item.actor = nullptr;
    // Without an actor no emitter can be made, yet the flag is still set. A result of 0 therefore
    // does not mean that the use effect is off.
    EXPECT_EQ(item.start_use_effect(1, false), 0);
    EXPECT_TRUE(item.use_effect_on(1));
}

TEST_F(ItemEffectsTest, AThirdSpawnedEffectReplacesTheOlder)
{
    // The script's system has to be there before system_of() is asked for it.
    ASSERT_TRUE(pemi_res.get_system(1));
    ParticleEmitter* smoke = pemi_res.system_of(1);
    std::vector<int32_t> made;
    for (uint32_t t : {100u, 200u, 300u, 400u}) {
        game_sys.total_game_time = t;
        // The last argument ties the effect to the actor; here just the first of the four is tied.
        made.push_back(item.spawn_effect(smoke, {1.0f, 2.0f, 3.0f}, 0.5f, 0, 0, t == 100));
        ASSERT_NE(made.back(), 0);
        // Finds the slot that was taken by comparing numbers, then marks the emitter with its
        // start time. The marks tell later which effect is left in which slot.
        emitter(made.back() == item.emitters[4] ? 4 : 5)->time_scale = float(t);
    }
    // 300 took the place of 100 (slot 5), 400 the place of 200 (slot 6).
    EXPECT_FLOAT_EQ(emitter(4)->time_scale, 300.0f);
    EXPECT_FLOAT_EQ(emitter(5)->time_scale, 400.0f);
    EXPECT_EQ(particle_emitter_list.emitter_count(), 2);
    EXPECT_FLOAT_EQ(emitter(4)->offset.z, 3.0f);

    // An expired one goes first, whatever its age.
    emitter(4)->start_time = 10;
    // Slot 5 is now past its expiry, 1 against a clock of 500, while slot 4 has the older start,
    // 10. By age alone slot 4 would be replaced.
    emitter(5)->expiry_time = 1;
    game_sys.total_game_time = 500;
    item.spawn_effect(smoke, {}, 0.0f, 0, 0, 1);
    EXPECT_FLOAT_EQ(emitter(4)->time_scale, 300.0f);
    // The mark of 400 is gone and the default of 1 is back, so this slot holds the new effect.
    EXPECT_FLOAT_EQ(emitter(5)->time_scale, 1.0f);
    EXPECT_EQ(emitter(5)->attached_actor, &actor);

    // Released: they fade on their own, let go of the actor, keep their slots.
    game_sys.total_game_time = 600;
    item.release_spawned_effects();
    EXPECT_EQ(emitter(5)->attached_actor, nullptr);
    // The expiry becomes the current time, so the emitter stops emitting but stays in the list
    // while it fades; the count below is still 2.
    EXPECT_EQ(emitter(5)->expiry_time, 600u);
    EXPECT_EQ(emitter(4)->expiry_time, 600u);
    EXPECT_EQ(particle_emitter_list.emitter_count(), 2);

    item.actor = nullptr;
    EXPECT_EQ(item.spawn_effect(smoke, {}, 0.0f, 0, 0, 0), 0);
}

TEST_F(ItemEffectsTest, EffectsFollowTheItemIntoAnotherScene)
{
    // One effect of each kind is started: by variant in slot 0, by use in slot 2 and spawned in
    // slot 4. A kind left out of the move would show up by its slot.
    set_effect(0, 1, 0x01);
    set_effect(2, 2, 0x01);
    item.create_effects();
    item.start_use_effect(1, false);
    ASSERT_TRUE(pemi_res.get_system(1));
    item.spawn_effect(pemi_res.system_of(1), {}, 0.0f, 0, 0, 0);
    const int slots[] = {0, 2, 4};
    // Moves the emitters' actors alone. The item's own scene pointer is set separately by the
    // test, before and after the call with null.
    item.set_effects_scene(&other);
    for (int s : slots)
        EXPECT_EQ(emitter(s)->system.actor->sector, &other) << "slot " << s + 1;
    item.scene = &other;
    // Null takes the emitters out of their scene but keeps them alive in their slots.
    item.set_effects_scene(nullptr);
    for (int s : slots)
        EXPECT_EQ(emitter(s)->system.actor->sector, nullptr) << "slot " << s + 1;
    item.scene = &sector;
    // Unlike release_spawned_effects(), this ends spawned effects as well and empties their slots.
    item.release_effects();
    for (int32_t n : item.emitters)
        EXPECT_EQ(n, 0);
    EXPECT_EQ(particle_emitter_list.emitter_count(), 0);
}

// ---- light

class ItemLightTest : public ItemEffectsTest
{
protected:
    // The definition's parts point straight at this block, so a test can change a field and the
    // next create_light() sees it.
    ItemLightBlock block{};

    void SetUp() override
    {
        // Has to run first: it adds definition 2, whose parts receive the block below.
        ItemEffectsTest::SetUp();
        block.attenuation = ItemLightBlock::linear_attenuation;
        block.red = 10;
        block.green = 20;
        block.blue = 30;
        block.alpha = 40;
        block.x = 1.0f;
        block.y = 2.0f;
        block.z = 3.0f;
        block.h_angle = 0.25f;
        block.v_angle = 0.5f;
        block.att0 = 0.1f;
        block.att1 = 0.2f;
        block.att2 = 0.3f;
        block.radius = 250.0f;
        // The number must be the item's def_number, as the light is looked up through the
        // definition.
        item_res.parts_for(2).light = &block;
        game_settings.cfg.item_lights = 1;
    }
    void TearDown() override
    {
        // The base releases a light that is still there, and a release marks the lighting of the
        // item's floor. The floors are therefore freed after it.
        ItemEffectsTest::TearDown();
        game_settings.cfg.item_lights = 0;
        floor_list.free();
    }
};

TEST_F(ItemLightTest, TheLightTakesTheBlockOneTypeUpAndMovesWithTheActor)
{
    // A block type from 0 to 3 becomes the light type one higher. Values outside that range, 4 and
    // -1 here, still make a light, but of type 0.
    const struct
    {
        int8_t type;
        uint32_t light_type;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        block.type = c.type;
        item.create_light();
        ASSERT_TRUE(item.has_light());
        // The number is the light's place in the list counted from 1, so 0 can mean no light.
        EXPECT_EQ(item.light_number, lflare_list.count());
        const LFlareObj* flare = lflare_list.get(item.light_number);
        EXPECT_EQ(flare->attenuation_kind, LFlareObj::kind_linear);
        Light* l = item.light();
        ASSERT_NE(l, nullptr);
        // The item keeps no second light of its own: light() returns the one inside the flare
        // object.
        EXPECT_EQ(flare->get_light(1), l);
        EXPECT_EQ(l->type, c.light_type);
        EXPECT_EQ(l->colour.r, 10);
        EXPECT_EQ(l->colour.a, 40);
        EXPECT_FLOAT_EQ(l->heading, 0.25f);
        EXPECT_FLOAT_EQ(l->pitch, 0.5f);
        EXPECT_FLOAT_EQ(l->position.z, 3.0f);
        EXPECT_FLOAT_EQ(l->attenuation0, 0.1f);
        EXPECT_FLOAT_EQ(l->attenuation2, 0.3f);
        EXPECT_FLOAT_EQ(l->range, 250.0f);
        EXPECT_EQ(l->enabled, 1);
        EXPECT_EQ(l->on, 1);
        if (l->frame) {
            EXPECT_EQ(l->frame->parent, &actor_frame);
        }
        // Light types 3 and 4 get a frame, a child of the actor's frame, so they follow the actor
        // when it moves. Types 0, 1 and 2 have none.
        EXPECT_EQ(l->frame != nullptr, c.light_type == 3 || c.light_type == 4);
        // Counts the pointer, so a light registered twice in the sector would fail too.
        EXPECT_EQ(std::count(sector.lights.begin(), sector.lights.end(), l), 1);

        item.create_light(); // one light only
        EXPECT_EQ(lflare_list.count(), 1);

        // Undoes the whole of create_light(): the flare leaves the list, the light leaves the
        // sector and the number returns to 0, which leaves the next case a clean start.
        item.release_light();
        EXPECT_FALSE(item.has_light());
        EXPECT_EQ(item.light_number, 0);
        EXPECT_EQ(item.light(), nullptr);
        EXPECT_EQ(lflare_list.count(), 0);
        EXPECT_TRUE(sector.lights.empty());
        item.release_light(); // nothing left to release
    }
}

TEST_F(ItemLightTest, NoLightWithoutSwitchActorBlockOrScene)
{
    const struct
    {
        const char* missing;
        // The lambdas capture nothing and so convert to a plain function pointer; the fixture
        // reaches them as the argument.
        void (*take)(ItemLightTest&);
    } cases[] = {
        {"switch", [](ItemLightTest&) { game_settings.cfg.item_lights = 0; }},
        {"actor", [](ItemLightTest& t) { t.item.actor = nullptr; }},
        {"block", [](ItemLightTest&) { item_res.parts_for(2).light = nullptr; }},
        {"scene", [](ItemLightTest& t) { t.item.scene = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        c.take(*this);
        item.create_light();
        EXPECT_FALSE(item.has_light());
        EXPECT_EQ(lflare_list.count(), 0);
        EXPECT_TRUE(sector.lights.empty());
        // The four conditions are put back after each case, so the next one lacks exactly one of
        // them.
        game_settings.cfg.item_lights = 1;
        item.actor = &actor;
        item_res.parts_for(2).light = &block;
        item.scene = &sector;
    }
}

TEST_F(ItemLightTest, LightChangesMarkTheLightingOfTheSmallestPlace)
{
    auto* f = static_cast<Floor*>(floor_list.get(add_test_floor()));
    auto* r = static_cast<Room*>(room_array.get(room_array.add_new()));
    r->areas.push_back(RoomArea{});
    // The area's number is 2, so the case that asks for area 3 finds none and must fall back to
    // the room.
    r->areas.back().number = 2;
    // Taken after the push_back, because adding another area could move this one and leave the
    // reference and the pointers in `cases` dangling.
    RoomArea& area = r->areas.back();
    const struct
    {
        const char* where;
        int32_t room, room_area;
        // `marked` is the flag that has to be set, `others` are the two that must stay 0.
        const uint8_t *marked, *others[2];
    } cases[] = {
        {"floor", 0, 0, &f->sector_lights_dirty, {&r->relight, &area.needs_relight}},
        {"room", r->number, 0, &r->relight, {&f->sector_lights_dirty, &area.needs_relight}},
        {"room without that area",
         r->number,
         3,
         &r->relight,
         {&f->sector_lights_dirty, &area.needs_relight}},
        {"area", r->number, 2, &area.needs_relight, {&f->sector_lights_dirty, &r->relight}},
    };
    item.floor = f->number;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        item.room = c.room;
        item.room_area = c.room_area;
        // Step 0 switches the light on and step 1 off; the lighting changes both times, so both
        // must mark the place.
        for (int step = 0; step < 2; ++step) {
            // Cleared before each step, or the mark left by the creation would pass for one made
            // by the release.
            f->sector_lights_dirty = r->relight = area.needs_relight = 0;
            if (step == 0)
                item.create_light();
            else
                item.release_light();
            EXPECT_EQ(*c.marked, 1);
            EXPECT_EQ(*c.others[0] + *c.others[1], 0);
        }
    }
    // The item has no light by now, so the tear-down has no lighting to mark in a room that is
    // gone.
    room_array.free();
}

// The settings' switch reaches every item of the list through the
// installed services.
TEST_F(ItemLightTest, TheSettingsSwitchCreatesAndReleasesEveryLight)
{
    // The settings know items just through these services, so without them the switch would not
    // reach the list. They are taken out again at the end of the test.
    install_item_services(&game_item_services);
    // SetUp() turned the lights on; starting from off makes the call with 1 below a real change.
    game_settings.cfg.item_lights = 0;
    for (int i = 0; i < 3; ++i) {
        // Definition 2 is the one that has a light block.
        Item* it = item_array.get(item_array.add_item(2));
        it->actor = &actor;
        it->scene = &sector;
    }
    // Leaves a gap between items 1 and 3, which keep their numbers. The walk over the list has to
    // step over it, so two lights are expected from three added items.
    item_array.remove_item(2);
    game_settings.set_light_option(1);
    EXPECT_EQ(lflare_list.count(), 2);
    EXPECT_TRUE(item_array.get(1)->has_light());
    EXPECT_TRUE(item_array.get(3)->has_light());
    // Both items share the fixture's sector, and the fixture's own item is not in the list, so it
    // adds no light.
    EXPECT_EQ(sector.lights.size(), 2u);
    game_settings.set_light_option(0);
    EXPECT_EQ(lflare_list.count(), 0);
    EXPECT_FALSE(item_array.get(1)->has_light());
    EXPECT_TRUE(sector.lights.empty());
    // The actor and sector belong to the fixture, so the listed items must let go of them before
    // the test ends.
    for (int32_t n : {1, 3}) {
        item_array.get(n)->actor = nullptr;
        item_array.get(n)->scene = nullptr;
    }
    install_item_services(nullptr);
}

// ---- glow

TEST_F(ItemEffectsTest, TheModelGlowsByTheLightTimeZone)
{
    // Zone times are written as hours and minutes: 1800 is minute 18 * 60 = 1080 and 1900 is
    // minute 1140. The glow level is the mean of the three colour parts, (30 + 60 + 90) / 3 = 60
    // at the start.
    dir.write("RESOURCE/lighttime.res",
              archive_bytes::reslx({{"L.TXT", "Code EVENING ZoneCount 1\r\n"
                                              "ZoneStartTime 1800 ZoneStartColor 30 60 90\r\n"
                                              "ZoneEndTime 1900 ZoneEndColor 90 60 31\r\n"}}));
    build_and_reload({&light_time_res});
    // Gives type 1 the same programme, for the case where the definition names none itself.
    tables.add_type(0).light_time = 1;
    actor.multi_part = 1; // a bare actor keeps the switches it is given
    item.number = 4;
    const struct
    {
        const char* what;
        // A light time of -1 in the definition hands the choice to its type, which is why that
        // case alone sets type_id to 1. An item number of 0 marks an item outside the list.
        int32_t def_light_time, type_id, number;
        float minute;
        bool on;
        uint8_t level;
    } cases[] = {
        {"in the zone", 1, 0, 4, 1080.0f, true, 60},
        {"at its end", 1, 0, 4, 1140.0f, true, 60}, // (90 + 60 + 31) / 3
        {"outside it", 1, 0, 4, 1200.0f, false, 0},
        {"the type's", -1, 1, 4, 1080.0f, true, 60},
        {"not in the list", 1, 0, 0, 1080.0f, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        actor.group_a_on = actor.group_b_on = 7; // untouched unless called
        def().light_time_number = c.def_light_time;
        def().type_id = static_cast<int16_t>(c.type_id);
        item.number = c.number;
        game_clock.minute = c.minute;
        item.update_glow();
        // Outside the zone, and for an item outside the list, the glow is switched off and not
        // left at the 7 set above.
        EXPECT_EQ(actor.group_b_on, c.on ? 1 : 0);
        EXPECT_EQ(actor.group_b_level, c.level);
        EXPECT_EQ(actor.group_a_alpha, c.level);
    }
    for (int32_t none : {0, 2}) { // "None", and a programme that does not exist
        def().light_time_number = none;
        actor.group_b_on = 7;
        item.update_glow();
        // Programme 0 returns without touching the actor, so the 7 stays. Programme 2 has no row,
        // and the glow is switched off.
        EXPECT_EQ(actor.group_b_on, none == 0 ? 7 : 0);
    }
    // The clock is global, so it is put back for the tests that follow.
    game_clock.minute = 0.0f;
    actor.multi_part = 0;
}

// ---- sound

std::string sound_row(const std::string& name, bool loops)
{
    // Fills with blanks up to n, and cuts a longer text to n, so the columns after it stay in
    // place.
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    std::string r = pad(name, 48) + pad("SFX.RES", 16) + pad("TONE", 48) + " 1  1.00" +
                    pad("", 10) + "  100.00 5000.00   1.00" + pad("", 5) + (loops ? "Y" : "N") +
                    "N" + pad("", 11);
    // A wrong column width shows here and not as an odd value after loading. It is an EXPECT
    // because ASSERT returns without a value, which this function cannot do.
    EXPECT_EQ(r.size(), size_t(SoundTable::row_text_size));
    return r;
}

// Sound rows 1 "hum" (looping) and 2 "knock" (once), played on the null
// output; the listener stands at the origin.
class ItemSoundTest : public ItemEffectsTest
{
protected:
    void SetUp() override
    {
        ItemEffectsTest::SetUp();
        // Both sound rows name this one tone; they differ in name and in whether they loop.
        dir.write("RESOURCE/SFX.RES", archive_bytes::reslx({{"TONE", sound_files::wav(300)}}));
        no_sound = 0;
        game_settings.cfg.sound_fx = 1;
        sound3d.init();
        // Stops the set-up when no output could be opened, as the channel checks of the tests
        // would mean nothing then.
        ASSERT_TRUE(sound3d.on());
        const std::string rows[] = {sound_row("hum", true), sound_row("knock", false)};
        // The rows go in as pointers with sizes, so `rows` has to stay alive until load_rows()
        // returns.
        const char* texts[] = {rows[0].data(), rows[1].data()};
        const int32_t sizes[] = {int32_t(rows[0].size()), int32_t(rows[1].size())};
        sound_table.load_rows(texts, sizes, 2);
        sound_fx.init();
        sound_fx.set_volume(80.0f);
        // With the listener at the origin, the length of the item's position is its distance.
        sound3d.listener->set_position({0.0f, 0.0f, 0.0f});
        item.model_loaded = 1;
        item.position = {320.0f, 0.0f, 0.0f};
    }
    void TearDown() override
    {
        // The item gives up its channel while the channels still exist; the rest is then shut down
        // in the reverse order of SetUp().
        item.stop_sound(true);
        sound_fx.shutdown();
        sound_table.free();
        sound3d.shutdown();
        game_settings.cfg.sound_fx = 0;
        ItemEffectsTest::TearDown();
    }
    bool playing(int32_t row) const
    {
        // Channel 0 means none, so it is checked before the lookup. The row is compared as well,
        // since a channel may by now play something else.
        return item.sound_channel && sound_fx.channel(item.sound_channel).sound == row;
    }
};

TEST_F(ItemSoundTest, HearingRangeIs320Units)
{
    // The item stands exactly 320 away, so the limit itself is still in range.
    EXPECT_TRUE(item.in_hearing_range());
    item.position = {0.0f, 0.0f, 320.5f};
    EXPECT_FALSE(item.in_hearing_range());
    // 192² + 256² = 36864 + 65536 = 102400 = 320², so the range is a true distance and not a limit
    // per axis.
    item.position = {192.0f, 256.0f, 0.0f}; // 320 away
    EXPECT_TRUE(item.in_hearing_range());
    // The position is still in range; a model that is not loaded is enough to make the item
    // silent.
    item.model_loaded = 0;
    EXPECT_FALSE(item.in_hearing_range());
}

TEST_F(ItemSoundTest, TheAmbientSoundStartsOnceInRange)
{
    def().sounds[0] = 1;
    item.position = {321.0f, 0.0f, 0.0f};
    // Out of range by one unit: the sound is noted in `sound` but gets no channel, and
    // current_sound() reports what is playing, so it gives 0.
    item.update_ambient_sound();
    EXPECT_EQ(item.sound, 1); // remembered
    EXPECT_EQ(item.sound_channel, 0);
    EXPECT_EQ(item.current_sound(), 0);

    item.position = {320.0f, 0.0f, 0.0f};
    item.update_ambient_sound();
    ASSERT_TRUE(playing(1));
    EXPECT_EQ(item.current_sound(), 1);
    const int32_t channel = item.sound_channel;
    item.update_ambient_sound(); // still playing: left alone
    EXPECT_EQ(item.sound_channel, channel);

    // A looping sound whose channel was stopped starts again.
    sound_fx.stop_channel(static_cast<int16_t>(channel));
    EXPECT_EQ(item.current_sound(), 0);
    item.update_ambient_sound();
    EXPECT_TRUE(playing(1));

    // Unloading keeps the sound; deinit forgets it.
    item.stop_sound(false);
    EXPECT_EQ(item.sound, 1);
    EXPECT_EQ(item.sound_channel, 0);
    // A channel with no sound holds -1, as 0 and above are not free to mean that here.
    EXPECT_EQ(sound_fx.channel(channel).sound, -1);
    item.stop_sound(true);
    EXPECT_EQ(item.sound, 0);
}

TEST_F(ItemSoundTest, AOneShotPlaysOnce)
{
    def().sounds[0] = 2;
    item.update_ambient_sound();
    ASSERT_TRUE(playing(2));
    // Stopping the channel imitates a sound that has run to its end.
    sound_fx.stop_channel(static_cast<int16_t>(item.sound_channel)); // it has ended
    item.update_ambient_sound();
    EXPECT_EQ(item.sound_channel, 0);
    // Zero or a negative value both pass: what matters is that no positive row number is left that
    // would start the sound again.
    EXPECT_LE(item.sound, 0);
    // Further updates in range must stay silent, where a looping sound would have been started
    // again.
    for (int frame = 0; frame < 3; ++frame)
        item.update_ambient_sound();
    EXPECT_EQ(item.sound_channel, 0) << "not repeated";
    EXPECT_LE(item.sound, 0);
}

TEST_F(ItemSoundTest, PlaySoundReplacesTheCurrentOne)
{
    // The result is 1 when the sound was changed and 0 when nothing new was started.
    EXPECT_EQ(item.play_sound(1), 1);
    ASSERT_TRUE(playing(1));
    const int32_t channel = item.sound_channel;
    EXPECT_EQ(item.play_sound(1), 0); // already playing
    EXPECT_EQ(item.play_sound(2), 1);
    EXPECT_TRUE(playing(2));
    // Compared with 1 and not with -1, because the second sound may have been given the channel
    // that was just freed.
    EXPECT_NE(sound_fx.channel(channel).sound, 1) << "the first was stopped";
    EXPECT_EQ(item.play_sound(0), 1); // silence
    EXPECT_EQ(item.sound, 0);
    EXPECT_EQ(item.sound_channel, 0);

    item.position = {400.0f, 0.0f, 0.0f};
    // Out of range nothing starts and the result is 0, but the sound is still remembered, as with
    // the ambient sound.
    EXPECT_EQ(item.play_sound(1), 0);
    EXPECT_EQ(item.sound, 1);
    EXPECT_EQ(item.sound_channel, 0);
}

} // namespace
