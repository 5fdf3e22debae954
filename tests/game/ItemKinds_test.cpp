// Item kinds A to D: the two-position check, the staffed kind that keeps
// its staff's needs, the pool stirring and its timing, the signal lamp's
// colours, and their saved blocks.
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"

#include "grounds/Pool.h"
#include "support/TestRoom.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/Water.h"
#include "support/NullSys3D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using item_test::StaffTest;

// The cases move the global game clock to fixed times. It goes back to zero before the base
// fixture cleans up, since a leftover time would carry over into whichever test runs next.
class KindTest : public StaffTest
{
public:
    void TearDown() override
    {
        game_sys.total_game_time = 0;
        StaffTest::TearDown();
    }
};

// ---- kind A

TEST_F(KindTest, KindAIsFreeWithTwoPositionsAndItsFirstGroupFree)
{
    struct Case
    {
        std::vector<int32_t> groups;
        uint32_t occupied;
        bool free;
    };
    // Bit g - 1 of the occupied mask stands for group g. With groups {1, 2}, mask 0x2 takes group
    // 2 and the item stays free, while 0x1 takes group 1 and it does not. The row {3, 3} with 0x4
    // shows that the group tested is the first position's own, not number 1. Rows with none, one
    // or three positions are not free even with an empty mask.
    const Case cases[] = {
        {{1, 2}, 0, true}, {{1, 2}, 0x2, true},   {{1, 2}, 0x1, false}, {{3, 3}, 0x4, false},
        {{1}, 0, false},   {{1, 2, 3}, 0, false}, {{}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<ItemInteract> list;
        for (int32_t g : c.groups) {
            list.push_back(position(1, g, 0, 0, 32, 32));
        }
        ItemKindA* item = make<ItemKindA>(add_def(81, 299, list));
        ASSERT_NE(item, nullptr);
        item->occupied_groups = c.occupied;
        EXPECT_EQ(item->group_free(), c.free) << c.groups.size() << " occupied " << c.occupied;
        EXPECT_TRUE(item->type_flag());
        item_array.remove_item_now(item->number);
    }
}

// ---- kind B

TEST_F(KindTest, KindBKeepsItsStaffsNeedsAtARefresh)
{
    add_test_unit_row("STAFF19", 19);
    ItemKindB* item = make<ItemKindB>(
        add_def(81, 301, {position(1, 1, 0, 0, 32, 32), position(17, 1, 32, 0, 64, 32)}));
    item->add_staff();
    // Two positions give one staff member here. The check is an assertion because the next line
    // reads staff[0], which means nothing when no staff was added.
    ASSERT_EQ(item->staff_count, 1);
    Unit* u = unit(item->staff[0].unit);
    EXPECT_EQ(u->work_item(), item->number);
    // Marker values in two separate arrays of the unit. A refresh that reset the staff would wipe
    // at least one of them, so both are compared afterwards.
    u->needs[0] = 3;
    u->carried_type[1] = 5;
    item->refresh_children();
    EXPECT_EQ(u->needs[0], 3);
    EXPECT_EQ(u->carried_type[1], 5);
}

// ---- kind C

TEST_F(KindTest, KindCStirsEveryThreeSecondsInTheFirstHalfOfEachHalfMinute)
{
    struct Case
    {
        uint32_t last, now;
        bool acts;
    };
    // The rows follow two tests joined by "and": now % 30000 is below 15000, and now - last, as an
    // unsigned difference, is at least 3000. For 40000 and 43000 the phase is 13000 and the gap
    // 3000, so it acts; at 42999 the gap is 2999 and it does not. For 0 and 15000 the gap is ample
    // but the phase has just left the first half.
    const Case cases[] = {
        {11000, 14999, true},
        {11000, 14000, true},
        {11000, 13999, false},
        {0, 15000, false},
        {0, 29999, false},
        {0, 30000, true},
        {0, 2999, false},
        {0, 3000, true},
        {40000, 43000, true},
        {40000, 42999, false},
        {0, 60000 + 14999, true},
        // Across the counter's end, and with a last time ahead of the clock.
        {0xFFFFFFFFu - 1000u, 5000, true},
        {0xFFFFFFFFu - 1000u, 1000, false},
        {20000, 14999, true},
    };
    ItemKindC* item = make<ItemKindC>(add_def(81, 302, {}));
    for (const Case& c : cases) {
        item->last_disturb = c.last;
        game_sys.total_game_time = c.now;
        item->refresh_attachments();
        // The stored time doubles as the sign that the item acted. It must stay put on a refused
        // call, or frequent refreshes would keep pushing the next stirring away.
        EXPECT_EQ(item->last_disturb, c.acts ? c.now : c.last) << c.last << " at " << c.now;
    }
    // The last row left 14999 in the field, so a zero here can come only from the refresh. After
    // it the item may stir as soon as the clock passes both timing tests again.
    item->refresh_children();
    EXPECT_EQ(item->last_disturb, 0u);
    EXPECT_TRUE(item->type_flag());
}

// Kind C over a real pool surface on the null device.
class KindPoolTest : public KindTest
{
public:
    static constexpr float level = 50.0f;

    // Declared before the scene, so it is destroyed after it.
    NullSys3D device;
    Scene scene;

    void SetUp() override
    {
        KindTest::SetUp();
        ASSERT_TRUE(device.ok());
        // The floor's position is its middle: half of width x 32 and of height x 32. With
        // direction zero this puts the corner of cell (0, 0) at the world origin, so cell (3, 5)
        // has its centre at (112, 176). The droplets placed by hand below rely on that.
        floor->position = {16.0f * floor->width, 16.0f * floor->height, floor->position.z};
        floor->direction = 0.0f;
    }
    void TearDown() override
    {
        // Surfaces, pools and rooms sit in global lists that outlive the fixture, so they are
        // emptied here, ahead of the base fixture's own cleaning.
        water_array.clear();
        water_array.clear_slots();
        pool_sys.free();
        pool_tile_list.clear();
        free_test_rooms();
        KindTest::TearDown();
    }
    // A pool whose first 32 x 32 cells are wet; its number.
    int32_t wet_pool()
    {
        WaterDef def{};
        def.corner1 = {0.0f, 0.0f, 0.0f};
        def.corner2 = {1600.0f, 1600.0f, level};
        SceneSector* s = scene.new_sector();
        s->set_box(Box3{{0.0f, 0.0f, 0.0f}, {1600.0f, 1600.0f, level}});
        def.sector = s;
        def.interactive = 1;
        def.cells_per_grid = 8;
        const int32_t w = water_array.add(def);
        std::vector<uint8_t> mask(32 * 32, 1);
        // Grids 0 to 3 on both axes at 8 cells per grid make 32 x 32 cells, the size of the mask.
        // The two must agree, so a change of cells_per_grid or of the corners needs a new mask
        // size.
        EXPECT_EQ(water_array.get(w)->set_area(0, 0, 3, 3, 1, mask.data(), 32, 32), 1);
        Pool* p = pool_sys.get(pool_sys.add_pool(0, 0, 0));
        // The pool reaches its surface through the linked number. The pool's own number is what a
        // floor or a room stores. Pools made here all have the same shape, so their velocities can
        // be compared element by element.
        p->water_link.water = w;
        return p->number;
    }
    static const std::vector<float>& velocities(int32_t pool)
    {
        // A reference to the live buffer, not a copy, so each call shows the water as it is at
        // that moment. It goes through the pool's link and needs that link to be set.
        return water_array.get(pool_sys.get(pool)->water_link.water)->velocities[0];
    }
};

// Three equal pools are compared: one stirred by the item, one by direct calls and one left alone
// at first. The clock then moves in steps of 3000 up to 12000, which keeps every refresh inside
// the acting half and just past the required gap.
TEST_F(KindPoolTest, KindCDisturbsTheWaterUnderEachOfItsCells)
{
    const int32_t stirred = wet_pool();
    const int32_t by_hand = wet_pool();
    const int32_t other = wet_pool();
    ItemKindC* item = make<ItemKindC>(add_def(81, 302, {}));
    // Both ends count: columns 3 to 5 and rows 5 to 6 make six cells, hence six droplets.
    item->set_rect_fields(3, 5, 5, 6);
    // The droplets by hand use the floor's height and the angle 0.5, so the item must carry the
    // same two values for the results to match.
    item->position.z = floor->position.z;
    item->angle1 = 0.5f;
    floor->pool = stirred;
    game_sys.total_game_time = 3000;
    item->refresh_attachments();

    // The same droplets by hand at the cells' centres.
    Pool* hand = pool_sys.get(by_hand);
    for (int32_t y = 5; y <= 6; ++y) {
        for (int32_t x = 3; x <= 5; ++x) {
            hand->disturb_water(x * 32.0f + 16.0f, y * 32.0f + 16.0f, floor->position.z, 0.5f,
                                48.0f, 15.0f, 1);
        }
    }
    // The comparison is exact, without a tolerance, which works because both pools receive the
    // same calls. The check against the untouched pool guards against a match where neither was
    // stirred at all.
    EXPECT_EQ(velocities(stirred), velocities(by_hand));
    EXPECT_NE(velocities(stirred), velocities(other));

    // In a room the room's pool is stirred, not the floor's.
    Room* room = &add_test_room(0, 0, 0, 3, 3);
    room->pool = other;
    item->room = room->number;
    game_sys.total_game_time = 6000;
    item->refresh_attachments();
    // The other pool was still until now, so one stirring brings it level with the pool by hand.
    // The first pool must not have received a second one.
    EXPECT_EQ(velocities(other), velocities(by_hand));
    EXPECT_EQ(velocities(stirred), velocities(by_hand)) << "the floor's pool stays";

    // A room that does not exist, or a pool without a surface, stirs nothing.
    item->room = 99;
    game_sys.total_game_time = 9000;
    item->refresh_attachments();
    // The time moves on although no water was touched. This shows that the refresh got past the
    // timing tests and that the unchanged velocities are due to the missing room.
    EXPECT_EQ(item->last_disturb, 9000u);
    EXPECT_EQ(velocities(stirred), velocities(by_hand));
    item->room = 0;
    Pool* dry = pool_sys.get(stirred);
    // The surface's number is kept before the link is cut, because velocities() finds the water
    // through that link.
    const int32_t surface = dry->water_link.water;
    dry->water_link.water = 0;
    game_sys.total_game_time = 12000;
    item->refresh_attachments();
    EXPECT_EQ(item->last_disturb, 12000u);
    EXPECT_EQ(water_array.get(surface)->velocities[0], velocities(by_hand));
}

// ---- kind D

class SignalTest : public KindTest
{
public:
    static constexpr uint32_t red = 0x000000FF; // red and blue exchanged
    static constexpr uint32_t yellow = 0x0000FFFF;
    static constexpr uint32_t green = 0x0000FF00;
    static constexpr uint32_t black = 0;
    // Differs from all four lamp colours, black included, so a lamp painted dark can be told from
    // one that was never painted.
    static constexpr uint32_t model = 0x00123456; // the model's own colour

    Plane plane;
    Actor actor;
    ItemKindD lamp;

    void SetUp() override
    {
        KindTest::SetUp();
        // Six materials: number 0 is the housing and 1 to 5 are the lamps.
        plane.init(0, 0, 6, 1);
        actor.main_plane = &plane;
        lamp.actor = &actor;
        repaint();
    }
    void TearDown() override
    {
        // The lamp merely borrows the fixture's actor and must let go of it before the plane
        // behind it is released.
        lamp.actor = nullptr;
        plane.release();
        KindTest::TearDown();
    }
    void repaint()
    {
        for (int32_t i = 0; i < plane.material_count; ++i) {
            plane.materials[i].ambient = plane.materials[i].emissive = model;
            plane.materials[i].diffuse = model;
        }
        // Clearing the marks after painting means that a mark found later was set by the lamp and
        // not by this setup.
        plane.changed = 0;
        plane.dirty = 0;
    }
    // The lamps' colours, materials 1..5; the ambient and emissive ones agree.
    std::vector<uint32_t> lamps() const
    {
        std::vector<uint32_t> out;
        for (int32_t i = 1; i < plane.material_count; ++i) {
            EXPECT_EQ(plane.materials[i].ambient, plane.materials[i].emissive) << i;
            // Diffuse must still hold the model's colour, as a signal recolours the ambient and
            // emissive parts alone.
            EXPECT_EQ(plane.materials[i].diffuse, model) << i;
            out.push_back(plane.materials[i].ambient);
        }
        return out;
    }
};

TEST_F(SignalTest, KindsAndPhasesGiveTheirColours)
{
    using V = std::vector<uint32_t>;
    struct Case
    {
        uint8_t kind;
        int32_t state;
        V lamps;
    };
    // Kind 1 drives all five lamps, kind 2 the first two, leaving materials 3 to 5 in the model's
    // colour. States 5 and 0 have no colours of their own: they are stored and the materials are
    // marked as changed, yet nothing is repainted. State 4 is absent because it is a request to
    // reapply, not a phase.
    const Case cases[] = {
        {1, 1, {green, black, black, black, red}},   {1, 2, {black, red, black, yellow, black}},
        {1, 3, {black, red, green, black, black}},   {2, 1, {black, red, model, model, model}},
        {2, 2, {green, black, model, model, model}}, {2, 3, {green, black, model, model, model}},
        {1, 5, {model, model, model, model, model}}, {1, 0, {model, model, model, model, model}},
    };
    for (const Case& c : cases) {
        repaint();
        lamp.signal_kind = c.kind;
        // A state equal to the stored one is skipped, so the field is first set to a value that
        // differs from every row.
        lamp.signal_state = 9; // none of the cases
        lamp.set_signal(c.state);
        EXPECT_EQ(lamp.signal_state, static_cast<uint8_t>(c.state));
        EXPECT_EQ(lamps(), c.lamps) << int(c.kind) << " state " << c.state;
        EXPECT_EQ(plane.materials[0].ambient, model) << "the housing keeps its colour";
        EXPECT_NE(plane.dirty & Plane::changed_materials, 0u);
    }
}

TEST_F(SignalTest, SameStateOnceAndFourReapplies)
{
    lamp.signal_kind = 1;
    lamp.set_signal(2);
    repaint();
    lamp.set_signal(2); // unchanged: nothing recoloured
    EXPECT_EQ(lamps(), std::vector<uint32_t>(5, model));
    EXPECT_EQ(plane.dirty, 0u);

    lamp.refresh_appearance(); // 4: the stored state again
    // The request 4 is not stored itself; otherwise the phase to show again would be lost.
    EXPECT_EQ(lamp.signal_state, 2);
    EXPECT_EQ(lamps(), (std::vector<uint32_t>{black, red, black, yellow, black}));

    // Kind 0 stores the state and leaves the model's colours.
    repaint();
    lamp.signal_kind = 0;
    lamp.set_signal(3);
    EXPECT_EQ(lamp.signal_state, 3);
    EXPECT_EQ(lamps(), std::vector<uint32_t>(5, model));
    // Kind 0 leaves the plane unmarked, unlike an unknown state of kind 1, which still marks its
    // materials.
    EXPECT_EQ(plane.dirty, 0u);

    // Without an actor or a plane only the state is kept.
    lamp.signal_kind = 1;
    lamp.actor = nullptr;
    lamp.set_signal(1);
    EXPECT_EQ(lamp.signal_state, 1);
    lamp.actor = &actor;
    actor.main_plane = nullptr;
    lamp.set_signal(2);
    EXPECT_EQ(lamp.signal_state, 2);
    actor.main_plane = &plane;
    // Both states were stored without being drawn. Setting state 2 again would now count as
    // unchanged, so a plane that arrives late needs refresh_appearance to show it.
    EXPECT_EQ(lamps(), std::vector<uint32_t>(5, model));
}

TEST_F(SignalTest, APlaneWithFewerMaterialsKeepsToThem)
{
    Plane small;
    // Room for the housing and two lamps, while kind 1 has colours for five. The painting has to
    // stop at the plane's own material count.
    small.init(0, 0, 3, 1);
    for (int32_t i = 0; i < 3; ++i) {
        small.materials[i].ambient = small.materials[i].emissive = model;
    }
    actor.main_plane = &small;
    lamp.signal_kind = 1;
    lamp.set_signal(1);
    EXPECT_EQ(small.materials[0].ambient, model);
    EXPECT_EQ(small.materials[1].ambient, green);
    EXPECT_EQ(small.materials[2].emissive, black);

    Plane bare;
    bare.init(0, 0, 1, 1);
    bare.materials[0].ambient = model;
    actor.main_plane = &bare;
    lamp.set_signal(2);
    EXPECT_EQ(bare.materials[0].ambient, model);
    // Points the actor back at the fixture's plane before the two local planes are released and go
    // out of scope.
    actor.main_plane = &plane;
    small.release();
    bare.release();
}

// ---- saved blocks

class KindSaveTest : public KindTest, public ItemSaveFile
{
public:
    KindSaveTest() : ItemSaveFile("kinds.sav") {}
};

TEST_F(KindSaveTest, BlocksRoundTrip)
{
    ItemKindA a;
    a.creation_day = 12;
    write(a);
    // The first length is the common item body and the second the kind's own block. Kind A has
    // nothing to add, but its empty block is still written.
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 0}));
    ItemKindA a_back;
    ASSERT_EQ(read(a_back), 1);
    EXPECT_EQ(a_back.creation_day, 12);

    ItemKindC c;
    // Four different bytes, so a swapped or shortened value would not read back equal.
    c.last_disturb = 0x89ABCDEF;
    write(c);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 4}));
    ItemKindC c_back;
    ASSERT_EQ(read(c_back), 1);
    EXPECT_EQ(c_back.last_disturb, 0x89ABCDEFu);

    // The signal lamp saves the body alone; its bytes are set again by its road.
    ItemKindD d;
    d.signal_kind = 2;
    d.creation_day = 5;
    write(d);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316}));
    ItemKindD d_back;
    ASSERT_EQ(read(d_back), 1);
    EXPECT_EQ(d_back.creation_day, 5);
    // The kind that was written as 2 comes back as the default.
    EXPECT_EQ(d_back.signal_kind, 0);

    Item plain;
    write(plain);
    ItemKindC short_c;
    short_c.last_disturb = 7;
    // A plain item writes a body with no second block, so the read fails and the field keeps its
    // earlier value. Kind A refuses the same file, although the block it wants would be empty.
    EXPECT_EQ(read(short_c), 0);
    EXPECT_EQ(short_c.last_disturb, 7u);
    ItemKindA short_a;
    EXPECT_EQ(read(short_a), 0);
}

} // namespace
