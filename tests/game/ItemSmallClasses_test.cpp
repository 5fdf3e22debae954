// Item classes 7, 15, 25, 36, 71 and 81: the script flags and the bits
// they put into the interaction record, the switched device and its
// texture keys, the night lamp, the answers of the pair and pickable
// classes, and their saved blocks.
#include "ItemListFixture.h"
#include "ItemSaveFile.h"
#include "TableBuild.h"

#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "support/TestUnits.h"
#include "tables/InteractionScriptRes.h"
#include "tables/TmChangeRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "en/GameClock.h"
#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using item_test::ItemTables;

class SmallClassTest : public ::testing::Test
{
public:
    ItemTables tables;
    // Owns the position lists. item_res gets only a pointer to each, so a list must live as long
    // as its definition is in use.
    std::vector<std::vector<ItemInteract>> positions;

    SmallClassTest() { positions.reserve(16); }
    // Runs before the fixture's members are destroyed, so the position lists are still there while
    // the tables are taken back.
    void TearDown() override
    {
        tables.take_back();
        clear_test_units();
    }

    // A definition with positions of these groups.
    int32_t add_def(int32_t class_id, int32_t type_id, std::vector<int32_t> groups = {})
    {
        ItemDef& d = tables.add_def("DEMO\\SMALL", class_id, type_id);
        std::vector<ItemInteract> list;
        for (int32_t g : groups) {
            ItemInteract p{};
            p.group = g;
            list.push_back(p);
            // Group g takes bit g - 1, so groups 1 and 3 give 0b101. Groups start at 1; a 0 would
            // shift by a negative count.
            d.group_mask |= 1u << (g - 1);
        }
        // The list is moved to its final place first and its address taken afterwards, so the
        // stored pointer refers to the list the fixture keeps.
        positions.push_back(std::move(list));
        d.interact_count = static_cast<int32_t>(groups.size());
        item_res.parts_for(d.head.number).interacts = positions.back().data();
        return d.head.number;
    }
};

// ---- class 7

TEST_F(SmallClassTest, ScriptFlagsOfClass7)
{
    ItemClass7 item;
    struct Case
    {
        uint8_t code, which, value;
        uint8_t flag1, flag2;
    };
    // The cases run on one item and the flags carry over. Only code 2 acts, and which 1 or 2 picks
    // the flag that takes the value as it is. After the third case the flags are 0 and 1, and the
    // last four, with another code or flag number, must leave them so.
    const Case cases[] = {
        {2, 1, 5, 5, 0}, {2, 2, 1, 5, 1}, {2, 1, 0, 0, 1}, {2, 3, 9, 0, 1},
        {1, 1, 7, 0, 1}, {3, 2, 0, 0, 1}, {2, 0, 4, 0, 1},
    };
    for (const Case& c : cases) {
        const uint8_t data[2] = {c.which, c.value};
        item.script_command(c.code, data);
        EXPECT_EQ(item.flag1, c.flag1) << int(c.code) << " " << int(c.which);
        EXPECT_EQ(item.flag2, c.flag2) << int(c.code) << " " << int(c.which);
    }
    // A command without data must be ignored.
    item.script_command(2, nullptr);

    // Bits 0 and 4 of the record's first byte, whatever it held.
    const struct
    {
        // Any flag other than 0 counts as one bit: 3 in flag1 gives 0x01 and 9 in flag2 gives
        // 0x10, not a copy of the value.
        uint8_t flag1, flag2, byte0;
    } masks[] = {{0, 0, 0x00}, {3, 0, 0x01}, {0, 1, 0x10}, {1, 9, 0x11}};
    for (const auto& m : masks) {
        item.flag1 = m.flag1;
        item.flag2 = m.flag2;
        InteractionRef r{};
        // 0xEE has bits 0 and 4 clear and the rest set. A result of 0x00 shows that the whole byte
        // is written anew, not joined with the old one.
        r.item_states[0] = 0xEE;
        item.store_pick_mask(&r);
        EXPECT_EQ(r.item_states[0], m.byte0) << int(m.flag1) << " " << int(m.flag2);
    }
    item.store_pick_mask(nullptr);

    // The last case left 1 and 9 in the flags, so the zeros below come from this call.
    item.refresh_children();
    EXPECT_EQ(item.flag1, 0);
    EXPECT_EQ(item.flag2, 0);
}

TEST_F(SmallClassTest, Class7KeepsItsAnimationWhileAFlagIsSet)
{
    ItemClass7 item;
    item.def_number = add_def(7, 21, {1});
    item.play_anim("Open", 0, false);
    item.flag1 = 1;
    // Either flag alone is enough to keep "Open", both when a group is released and when the
    // default animation is asked for directly. With both at 0 the release goes back to "default".
    item.release_interaction(1);
    EXPECT_STREQ(item.anim_name.get(), "Open");
    item.flag1 = 0;
    item.flag2 = 1;
    item.play_default_anim();
    EXPECT_STREQ(item.anim_name.get(), "Open");
    item.flag2 = 0;
    item.release_interaction(1);
    EXPECT_STREQ(item.anim_name.get(), "default");
}

TEST_F(SmallClassTest, Class7UseKindWhenAllGroupsAreTaken)
{
    // The occupied and reserved groups together must equal the definition's mask exactly. 0x1 and
    // 0x4 make 0x5 and count as full; 0x7 has a bit too many and gives 0. When full, types 21 to
    // 23 answer 2, type 24 answers 1 and type 25 still 0.
    struct Case
    {
        int32_t type;
        uint32_t occupied, reserved;
        int32_t kind;
    };
    // Groups 1 and 3 make the mask 0b101.
    const Case cases[] = {
        {21, 0x5, 0, 2}, {22, 0x1, 0x4, 2}, {23, 0, 0x5, 2}, {24, 0x5, 0, 1},
        {25, 0x5, 0, 0}, {21, 0x1, 0, 0},   {24, 0x7, 0, 0}, {24, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ItemClass7 item;
        item.def_number = add_def(7, c.type, {1, 3});
        item.occupied_groups = c.occupied;
        item.reserved_groups = c.reserved;
        EXPECT_EQ(item.full_use_kind(), c.kind) << c.type << " " << c.occupied << " " << c.reserved;
        EXPECT_EQ(item.type_is_24(), c.type == 24);
        EXPECT_EQ(item.type_in_21_23(), c.type >= 21 && c.type <= 23);
    }
    // Without positions the empty masks match the empty mask.
    ItemClass7 bare;
    bare.def_number = add_def(7, 24);
    EXPECT_EQ(bare.full_use_kind(), 1);
    // Without a definition there is no type to go by, so the answer is 0.
    bare.def_number = 0;
    EXPECT_EQ(bare.full_use_kind(), 0);
}

// ---- class 15

// Counts the appearance refreshes.
class CountingDevice : public ItemClass15
{
public:
    int refreshed = 0;
    void refresh_appearance() override { ++refreshed; }
};

TEST_F(SmallClassTest, Class15SwitchesAndRefusesOtherStates)
{
    CountingDevice item;
    item.switch_on();
    // Switching on what is already on refreshes again, so the count reaches 2 while the state
    // stays 1. A refused state neither changes anything nor refreshes.
    item.switch_on();
    EXPECT_EQ(item.state, 1);
    EXPECT_EQ(item.refreshed, 2);
    EXPECT_FALSE(item.set_state(2));
    EXPECT_FALSE(item.set_state(-1));
    EXPECT_EQ(item.state, 1);
    EXPECT_EQ(item.refreshed, 2);

    const uint8_t off[1] = {0};
    const uint8_t on[1] = {3};
    // The command code plays no part, as 0 and 7 both work. The first data byte decides, and any
    // value but 0 means on: 3 becomes state 1.
    item.script_command(0, off);
    EXPECT_EQ(item.state, 0);
    item.script_command(7, on);
    EXPECT_EQ(item.state, 1);
    item.refresh_children();
    EXPECT_EQ(item.state, 0);
}

TEST_F(SmallClassTest, Class15SwitchesOnOnItsHolder)
{
    const struct
    {
        // A holder of type 402 or 168 turns the device on at its next step; under another type it
        // stays off and isn't refreshed.
        int32_t holder_type;
        bool on;
    } cases[] = {{402, true}, {168, true}, {167, false}, {0, false}};
    for (const auto& c : cases) {
        const int32_t holder = item_array.add_item(add_def(14, c.holder_type));
        CountingDevice item;
        item.holder = holder;
        item.refresh_attachments();
        EXPECT_EQ(item.state, c.on ? 1 : 0) << c.holder_type;
        EXPECT_EQ(item.refreshed, c.on ? 1 : 0) << c.holder_type;
        // Once on, every step refreshes its look.
        item.refresh_attachments();
        EXPECT_EQ(item.refreshed, c.on ? 2 : 0) << c.holder_type;
        item_array.remove_item_now(holder);
    }
    CountingDevice loose;
    // A holder number without an item must be taken as no holder of those types.
    loose.holder = 500; // no such item
    loose.refresh_attachments();
    EXPECT_EQ(loose.state, 0);
}

class DeviceTextureTest : public test_tables::InstallFolderTest
{};

TEST_F(DeviceTextureTest, OnAndOffPickTheirTextures)
{
    // The text counts change and material from 1 while the plane counts from 0, so this entry is
    // seen in materials[0].textures[0]. The texture names must match those given to the two
    // textures below.
    dir.write("RESOURCE/tmchange.res",
              archive_bytes::reslx({{"LAMP.TXT", "Code LAMP\r\nChangeNumber 1 MaterialID 1\r\n"
                                                 "ChangeCode On TextureType Bitmap TextureName "
                                                 "lamp_on ChangeCodeEnd\r\n"
                                                 "ChangeCode Off TextureType Bitmap TextureName "
                                                 "lamp_off ChangeCodeEnd\r\n"
                                                 "ChangeNumberEnd\r\nEnd\r\n"}}));
    build_and_reload({&tm_change_res});
    TextureBasic* lit = texture_mgr.create_basic();
    lit->set_name("lamp_on");
    TextureBasic* dark = texture_mgr.create_basic();
    dark->set_name("lamp_off");
    item_res.loaded = 1;
    reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0))->texture_change =
        tm_change_res.find("LAMP");

    Plane plane;
    plane.init(0, 0, 1, 1);
    Actor actor;
    {
        ItemClass15 item;
        item.def_number = 1;
        item.switch_on(); // no actor: nothing to change
        item.actor = &actor;
        // The state has been on since the first call. The later calls change the texture all the
        // same because switch_on refreshes every time, so a plane that arrives late still gets its
        // look.
        item.switch_on(); // no display plane
        EXPECT_EQ(plane.materials[0].textures[0], nullptr);
        actor.main_plane = &plane;
        item.switch_on();
        EXPECT_EQ(plane.materials[0].textures[0], lit);
        item.switch_off();
        EXPECT_EQ(plane.materials[0].textures[0], dark);
        // Taken away before the item is destroyed at the end of the block, so its destructor finds
        // no actor to work on.
        item.actor = nullptr;
    }
    // The plane still refers to the dark texture, so it lets go before the textures are released.
    plane.release();
    texture_mgr.release(lit);
    texture_mgr.release(dark);
    item_res.unload();
}

// ---- class 25

TEST_F(SmallClassTest, Class25GlowsFromSixInTheEveningToSixInTheMorning)
{
    // The clock is shared by the whole program, so its minute is put back at the end.
    const float saved = game_clock.minute;
    ItemClass25 item;
    item.def_number = add_def(25, 90);
    item.night_light_check(); // no actor: nothing
    // Midnight is within the lit hours, so it is the missing actor that keeps the light off here.
    game_clock.minute = 0.0f;
    item.night_light_check();
    EXPECT_FALSE(item.use_effect_on(1));

    Actor actor;
    item.actor = &actor;
    const struct
    {
        // Minutes of the day: 18 * 60 = 1080 and 6 * 60 = 360. The light is on above 1080 and up
        // to and including 360, so 1080 is dark, 1080.5 lit, 360 lit and 361 dark.
        float minute;
        bool lit;
    } steps[] = {{720.0f, false}, {1080.0f, false}, {1081.0f, true}, {1439.0f, true},
                 {0.0f, true},    {360.0f, true},   {361.0f, false}, {1080.5f, true}};
    for (const auto& s : steps) {
        game_clock.minute = s.minute;
        item.refresh_attachments();
        EXPECT_EQ(item.use_effect_on(1), s.lit) << s.minute;
    }
    // The last step left the light on. Creating the effects by day must end with it off.
    game_clock.minute = 700.0f;
    item.create_effects();
    EXPECT_FALSE(item.use_effect_on(1));
    item.release_effects();
    item.actor = nullptr;
    game_clock.minute = saved;
}

// ---- class 36

TEST_F(SmallClassTest, Class36IsFreeOnlyWhileNoUnitHoldsAPickable)
{
    ItemClass36 item;
    item.def_number = add_def(36, 121);
    // An item without pickables has none that could be held, so it counts as free.
    EXPECT_TRUE(item.is_available()); // no pickables
    item.pickable_count = 2;
    item.pickables = std::make_unique<PickableEntry[]>(2);
    item.pickables[0].current_def = item.pickables[1].current_def = 1;
    EXPECT_TRUE(item.is_available());

    const int32_t u = add_test_unit_of_class().unit_number;
    const struct
    {
        int32_t unit1, unit2;
        bool available;
        // Bit 0 stands for the first slot being free and bit 4 for the second. The mask goes by
        // the stored unit number, while is_available also asks whether that unit exists; for u + 5
        // the two therefore differ.
        uint8_t byte0;
    } cases[] = {{0, 0, true, 0x11},
                 {u, 0, false, 0x10},
                 {0, u, false, 0x01},
                 {u, u, false, 0x00},
                 // A unit gone leaves the item usable; its slot stays taken for the scripts.
                 {u + 5, 0, true, 0x10}};
    for (const auto& c : cases) {
        item.pickables[0].unit = c.unit1;
        item.pickables[1].unit = c.unit2;
        EXPECT_EQ(item.is_available(), c.available) << c.unit1 << " " << c.unit2;
        InteractionRef r{};
        r.item_states[0] = 0xEE;
        item.store_pick_mask(&r);
        EXPECT_EQ(r.item_states[0], c.byte0) << c.unit1 << " " << c.unit2;
    }
    item.holder = item_array.add_item(add_def(0, 0));
    // Both slots are emptied, so the holder is the only reason left for the refusal.
    item.pickables[0].unit = item.pickables[1].unit = 0;
    EXPECT_FALSE(item.is_available()); // held itself
    item.holder = 0;
    // Array and count are cleared together, so the item doesn't end with a count of entries that
    // are gone.
    item.pickables.reset();
    item.pickable_count = 0;
}

// ---- class 71

TEST_F(SmallClassTest, Class71DrawsOneOfTenVariants)
{
    ItemClass71 item;
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        InteractionRef r{};
        // The low half starts at 15, which is no variant, so it must be replaced, while the high
        // half, 0xA, must be kept.
        r.item_states[0] = 0xAF;
        item.store_pick_mask(&r);
        EXPECT_EQ(r.item_states[0] & 0xF0, 0xA0);
        seen.insert(r.item_states[0] & 0x0F);
    }
    // Ten different values with 9 as the greatest can only be 0 to 9. With even chances, one being
    // missed in 400 draws is practically impossible.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.rbegin(), 9);
    item.store_pick_mask(nullptr);
}

// ---- class 81

TEST_F(SmallClassTest, Class81PairIsFreeWhileItsFirstGroupIs)
{
    // A pair needs exactly two positions, and only the group of the first is looked at: with
    // groups 1 and 2, 0x2 leaves it free and 0x1 does not. Group 3 is bit 2, so 0x4 takes the pair
    // {3, 3}.
    const struct
    {
        std::vector<int32_t> groups;
        uint32_t occupied;
        bool free;
    } cases[] = {
        {{1, 2}, 0, true}, {{1, 2}, 0x2, true},   {{1, 2}, 0x1, false}, {{3, 3}, 0x4, false},
        {{1}, 0, false},   {{1, 2, 3}, 0, false}, {{}, 0, false},
    };
    for (const auto& c : cases) {
        ItemClass81 item;
        item.def_number = add_def(81, 297, c.groups);
        item.occupied_groups = c.occupied;
        EXPECT_EQ(item.pair_free(), c.free) << c.groups.size() << " " << c.occupied;
        EXPECT_TRUE(item.type_flag());
    }
}

// ---- saved blocks

class SmallClassSaveTest : public SmallClassTest, public ItemSaveFile
{
public:
    SmallClassSaveTest() : ItemSaveFile("small.sav") {}
};

TEST_F(SmallClassSaveTest, EachClassWritesItsBlock)
{
    ItemClass7 seven;
    seven.flag1 = 1, seven.flag2 = 4;
    write(seven);
    // The common item body takes 316 bytes, and the class adds a block of its own with one byte
    // for each flag.
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 2}));
    ItemClass7 seven_back;
    ASSERT_EQ(read(seven_back), 1);
    EXPECT_EQ(seven_back.flag1, 1);
    EXPECT_EQ(seven_back.flag2, 4);

    ItemClass15 fifteen;
    fifteen.state = 1;
    write(fifteen);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 1}));
    ItemClass15 fifteen_back;
    ASSERT_EQ(read(fifteen_back), 1);
    EXPECT_EQ(fifteen_back.state, 1);

    ItemClass25 c25;
    ItemClass36 c36;
    ItemClass71 c71;
    ItemClass81 c81;
    // These four have no data of their own, yet each writes a block of length 0 after the body.
    // The list type is spelled out because pointers to different classes give no common type by
    // themselves.
    for (Item* item : std::initializer_list<Item*>{&c25, &c36, &c71, &c81}) {
        item->creation_day = 33;
        write(*item);
        EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 0}));
        ASSERT_EQ(read(*item), 1);
        EXPECT_EQ(item->creation_day, 33);
    }
}

TEST_F(SmallClassSaveTest, ShortFileFailsTheLoad)
{
    Item plain;
    write(plain); // the body alone: no class block follows
    ItemClass7 seven;
    seven.flag1 = 3;
    // The body can be read, but the class block is missing, so the load answers 0 and flag1 keeps
    // its value.
    EXPECT_EQ(read(seven), 0);
    EXPECT_EQ(seven.flag1, 3);
    ItemClass15 fifteen;
    EXPECT_EQ(read(fifteen), 0);
    ItemClass71 c71;
    // Class 71 stores nothing in its block and fails all the same: the empty block still has to be
    // there.
    EXPECT_EQ(read(c71), 0);
}

} // namespace
