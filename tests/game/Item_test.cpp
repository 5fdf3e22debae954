// The item base: following its sector in and out of active sectors, the
// scene it belongs to, the saved/unsaved split, the rectangles and
// footprints turned with it, and its saved record.
#include "items/Item.h"
#include "support/TestFloor.h"

#include "ItemModelFixture.h"
#include "TableBuild.h"

#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/SceneSector.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemGrid.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "support/TestRoom.h"
#include "world/World.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float pi = 3.14159265f;

uint32_t le32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The cast to uint8_t comes first because a plain char may be signed, and a byte from 0x80
        // up would fill the higher bits with ones. Reading byte by byte also works at offsets that
        // are not multiples of four, such as 181 in the saved record.
        v |= uint32_t(static_cast<uint8_t>(b[at + i])) << (8 * i);
    }
    return v;
}
uint32_t le16(const std::string& b, size_t at)
{
    return uint32_t(static_cast<uint8_t>(b[at])) | uint32_t(static_cast<uint8_t>(b[at + 1])) << 8;
}

// An item whose model operations only count, so the base's choice shows.
class ProbeItem : public Item
{
public:
    int loads = 0;
    int unloads = 0;
    void load_model() override
    {
        // The flag is set as a real load would set it, because the base looks at model_loaded to
        // decide whether a load is due. Without it, each move within an active sector would ask
        // for another load.
        ++loads;
        model_loaded = 1;
    }
    void unload_model() override
    {
        ++unloads;
        model_loaded = 0;
    }
};

// The size of a test definition: by default a footprint of one 32-unit cell and a height of 10.
// The footprint lies centred on the item's position, so 32 wide reaches 16 to either side.
struct Box
{
    float lower_z = 0.0f;
    float upper_x = 32.0f;
    float upper_y = 32.0f;
    float upper_z = 10.0f;
};

template <class T> T* add(PtrArray& list, int32_t& number)
{
    number = list.add_new();
    return list.get_as<T>(number);
}
Floor* add_floor(int32_t& number)
{
    number = add_test_floor();
    return floor_list.get(number);
}

// A definition of that class and type; its 1-based number.
int32_t add_def(int16_t class_id, int16_t type_id, const Box& box = {})
{
    // Appends an empty row and fills in what these tests read. Numbers start at 1, so the count
    // after the append is the new row's number.
    auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
    d->class_id = class_id;
    d->type_id = type_id;
    d->box[2] = box.lower_z;
    d->box[3] = box.upper_x;
    d->box[4] = box.upper_y;
    d->box[5] = box.upper_z;
    return item_res.count;
}

class ItemTest : public ::testing::Test
{
protected:
    // The storage behind the restrict areas. The definition receives pointers into these members,
    // not copies, so they have to live until TearDown has unloaded the definitions.
    std::vector<float> area_x1, area_y1, area_x2, area_y2;
    ItemRestrictBlock area_block{};

    // Marks the definition table as loaded, since its rows are made by hand and no file is read.
    void SetUp() override { item_res.loaded = 1; }
    void TearDown() override
    {
        // The tables and lists are global, so each is emptied for numbering to start afresh in the
        // next test. The pass floor is a plain global number and goes back to 0, meaning none.
        item_res.unload();
        free_test_rooms();
        floor_list.free();
        firm_list.clear();
        item_array.clear();
        pass_floor_number = 0;
    }

    // One restrict area on definition n, in world units around the item.
    void add_area(int32_t n, float x1, float y1, float x2, float y2)
    {
        // Each vector holds one value because the block's count is 1. The pointers are taken after
        // the assignments, which may move a vector's storage. A second call replaces the first
        // area, for any definition that was given it.
        area_x1 = {x1}, area_y1 = {y1}, area_x2 = {x2}, area_y2 = {y2};
        area_block.count = 1;
        ItemRestrictAreas& a = item_res.parts_for(n).restrict_areas;
        a.block = &area_block;
        a.x1 = area_x1.data(), a.y1 = area_y1.data();
        a.x2 = area_x2.data(), a.y2 = area_y2.data();
    }
};

// ---- world sectors

// A world sector over x1..x2, y 0..100 with one scene sector over all of it.
void place_sector(WorldSector& s, float x1, float x2, uint8_t on, SceneSector& scene)
{
    // The height range is wide enough that z does not matter in these tests. The scene sector gets
    // the same box, so a position found in the world sector is also found in its scene.
    s.box = {{x1, 0.0f, -5000.0f}, {x2, 100.0f, 10000.0f}};
    s.load_state = on ? WorldSector::active : WorldSector::inactive;
    scene.pick_box = s.box;
    s.scene_sectors = {&scene};
}

class ItemSectorTest : public ItemTest
{
protected:
    World world;
    SceneSector scene_a;
    SceneSector scene_b;
    // The initializers run in the order of declaration. This one adds both sectors to the empty
    // world and takes the first; the next can then fetch number 2. Swapping the two lines would
    // ask for a sector that is not there yet.
    WorldSector& active = *world.get_sector(world.add_sectors(2));
    WorldSector& inactive = *world.get_sector(2);

    void SetUp() override
    {
        ItemTest::SetUp();
        // The two sectors meet at x = 100. A move from 50 to 150 therefore goes from the active
        // sector to the inactive one, and 500 lies outside both.
        place_sector(active, 0.0f, 100.0f, 1, scene_a);
        place_sector(inactive, 100.0f, 200.0f, 0, scene_b);
    }
};

TEST_F(ItemSectorTest, FollowsTheActiveFlagOfTheSectorUnderIt)
{
    ProbeItem item;
    item.def_number = add_def(1, 1);
    item.set_world(&world);

    // set_position does the whole job in one call: it finds the sector, links the item at the head
    // of its list and, as that sector is active and the item has no model, loads it.
    item.set_position(50.0f, 50.0f, 0.0f);
    EXPECT_EQ(item.sector_link.sector, &active);
    EXPECT_EQ(active.objects[0].head, &item);
    EXPECT_EQ(item.sector_list, 1);
    EXPECT_EQ(item.loads, 1);
    EXPECT_TRUE(item.model_loaded);

    // Within the same active sector: loaded already, the scene is taken.
    item.set_position(60.0f, 50.0f, 0.0f);
    EXPECT_EQ(item.loads, 1);
    EXPECT_EQ(item.scene, &scene_a);

    // Going into an inactive sector has two effects: the item changes lists, and its model is
    // unloaded because the new sector is not active.
    item.set_position(150.0f, 50.0f, 0.0f);
    EXPECT_EQ(item.sector_link.sector, &inactive);
    EXPECT_EQ(active.objects[0].head, nullptr);
    EXPECT_EQ(inactive.objects[0].head, &item);
    EXPECT_EQ(item.unloads, 1);
    EXPECT_FALSE(item.model_loaded);

    item.set_position(50.0f, 50.0f, 0.0f);
    EXPECT_EQ(item.loads, 2);
    EXPECT_EQ(inactive.objects[0].head, nullptr);

    // Off every sector: it stays in the last one.
    item.set_position(500.0f, 50.0f, 0.0f);
    EXPECT_EQ(item.sector_link.sector, &active);
    EXPECT_EQ(item.loads, 2);
    EXPECT_EQ(item.unloads, 1);
}

TEST_F(ItemSectorTest, AnItemOfAFirmTakesItsSceneInsteadOfLoading)
{
    ProbeItem item;
    item.def_number = add_def(1, 1);
    // append returns the new firm's number, which is stored in the item and used at once to fetch
    // the pointer.
    Firm* firm = firm_list.get(item.firm = firm_list.append(new Firm()));
    SceneSector firm_scene;
    firm->exterior_sector = &firm_scene;
    item.set_world(&world);
    item.set_position(50.0f, 50.0f, 0.0f);
    // The sector is active, which alone would mean a load. Belonging to a firm wins: the item
    // takes the firm's exterior sector as its scene and its own model is left alone.
    EXPECT_EQ(item.loads, 0);
    EXPECT_EQ(item.scene, &firm_scene);
}

TEST_F(ItemSectorTest, SectorListsKeepTheirOrderAsItemsLeave)
{
    ProbeItem a, b, c;
    for (ProbeItem* i : {&a, &b, &c}) {
        i->def_number = add_def(1, 1);
        i->set_world(&world);
        i->set_position(10.0f, 10.0f, 0.0f);
    }
    // Newest first.
    EXPECT_EQ(active.objects[0].head, &c);
    EXPECT_EQ(c.sector_link.next, &b);
    EXPECT_EQ(b.sector_link.next, &a);

    // b leaves from the middle, so its neighbours must be joined in both directions: c's next and
    // a's previous.
    b.set_position(150.0f, 10.0f, 0.0f);
    EXPECT_EQ(c.sector_link.next, &a);
    EXPECT_EQ(a.sector_link.previous, &c);
    // A null world takes the item out of its list. As c was the head, the head moves on to a,
    // whose previous link must become null. sector_list 0 means that the item is in neither list.
    c.set_world(nullptr);
    EXPECT_EQ(active.objects[0].head, &a);
    EXPECT_EQ(a.sector_link.previous, nullptr);
    EXPECT_EQ(c.sector_link.sector, nullptr);
    EXPECT_EQ(c.sector_list, 0);
}

TEST_F(ItemSectorTest, ACarriedItemFollowsItsHolderInstead)
{
    ProbeItem item;
    item.def_number = add_def(1, 1);
    item.holder = item_array.add_item(item.def_number);
    item.set_world(&world);
    item.set_position(50.0f, 50.0f, 0.0f);
    // The sector link follows the position as for any other item, but the active sector does not
    // load the model, because that is left to the holder.
    EXPECT_EQ(item.loads, 0);
    EXPECT_EQ(item.sector_link.sector, &active);

    item.holder += 1; // names no item: as good as none
    item.set_position(55.0f, 50.0f, 0.0f);
    // Both positions lie in the same sector, so the load comes not from changing sectors but from
    // the item having no model and no holder that exists.
    EXPECT_EQ(item.loads, 1);
}

TEST_F(ItemSectorTest, TheSameWorldAgainChangesNothing)
{
    ProbeItem item;
    item.def_number = add_def(1, 1);
    item.set_world(&world);
    item.set_position(50.0f, 50.0f, 0.0f);
    // Linking the item a second time would put it in front of itself and turn the list into a
    // loop, so setting the world it already has must do nothing.
    item.set_world(&world);
    EXPECT_EQ(item.world, &world);
    EXPECT_EQ(item.sector_link.sector, &active);
    EXPECT_EQ(active.objects[0].head, &item);
}

TEST_F(ItemSectorTest, DeinitLeavesEverythingAndMayRunAgain)
{
    auto item = std::make_unique<ProbeItem>();
    item->def_number = add_def(1, 1);
    item->set_world(&world);
    item->set_position(50.0f, 50.0f, 0.0f);
    // Fills blocks the item owns and a sound, so the checks below can tell a real clearing from
    // fields that were empty all along.
    item->dye = std::make_unique<ItemDyeRecord>();
    item->anim_name = std::make_unique<char[]>(Item::anim_name_size);
    item->pickable_count = 2;
    item->pickables = std::make_unique<PickableEntry[]>(2);
    item->sound = 4;

    item->deinit();
    EXPECT_EQ(active.objects[0].head, nullptr);
    EXPECT_EQ(item->world, nullptr);
    EXPECT_EQ(item->scene, nullptr);
    EXPECT_EQ(item->dye, nullptr);
    EXPECT_EQ(item->anim_name, nullptr);
    EXPECT_EQ(item->pickables, nullptr);
    EXPECT_EQ(item->pickable_count, 0);
    EXPECT_EQ(item->sound, 0);
    EXPECT_EQ(item->unloads, 1);
    // The second run meets null pointers and zero counts throughout and must cope with them. In
    // the destructor the ProbeItem part is already gone, so a virtual call made there reaches
    // Item's own unload_model and not the counting one.
    item->deinit();
    item.reset(); // the destructor runs it a third time
}

TEST_F(ItemSectorTest, UnsavedItemsGoToTheSecondList)
{
    struct Row
    {
        int16_t class_id;
        int16_t type_id;
        bool saved;
    };
    // Only class 56 together with type 188 or 190 is unsaved. The neighbours 189 and 191, and
    // class 55 with type 188, show that both numbers have to match.
    const Row rows[] = {
        {56, 188, false}, {56, 190, false}, {56, 189, true}, {56, 191, true},
        {55, 188, true},  {1, 1, true},     {0, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.class_id << "/" << r.type_id);
        ProbeItem item;
        item.def_number = add_def(r.class_id, r.type_id);
        EXPECT_EQ(item.is_saveable(), r.saved);
        item.set_world(&world);
        // The sector is inactive, so nothing is loaded. sector_list counts from 1 while objects
        // counts from 0: a saved item has 1 and hangs on objects[0], an unsaved one has 2 and
        // hangs on objects[1].
        item.set_position(150.0f, 10.0f, 0.0f);
        EXPECT_EQ(item.sector_list, r.saved ? 1 : 2);
        EXPECT_EQ(inactive.objects[r.saved ? 0 : 1].head, &item);
    }
    // Each item was destroyed at the end of its round, so both lists must be empty again.
    EXPECT_EQ(inactive.objects[0].head, nullptr);
    EXPECT_EQ(inactive.objects[1].head, nullptr);
}

// With real models: the sector's flag loads and drops the actor.
class ItemSectorModelTest : public item_model_test::ItemModelTest
{
protected:
    // The same pair of sectors as in ItemSectorTest, repeated because this fixture comes from
    // another base, the one that can supply real model files.
    World world;
    SceneSector scene_a;
    SceneSector scene_b;
    WorldSector& active = *world.get_sector(world.add_sectors(2));
    WorldSector& inactive = *world.get_sector(2);

    void SetUp() override
    {
        ItemModelTest::SetUp();
        place_sector(active, 0.0f, 100.0f, 1, scene_a);
        place_sector(inactive, 100.0f, 200.0f, 0, scene_b);
    }
    void TearDown() override
    {
        item_array.clear();
        ItemModelTest::TearDown();
    }
};

TEST_F(ItemSectorModelTest, TheModelComesAndGoesWithTheSectorsFlag)
{
    // Inside a test of this class the name add_def finds the fixture's member, which takes a code
    // and a model. It hides this file's free function that takes a class and a type.
    const int32_t d = add_def("DEMO\\SHOWN", "BOX.SMO");
    {
        // The inner scope destroys the item before the last two checks, which look at what it
        // leaves behind in the scene and in the sector.
        Item item;
        item.init(d);
        item.set_world(&world);
        item.set_position(50.0f, 50.0f, 0.0f);
        ASSERT_NE(item.actor, nullptr);
        EXPECT_EQ(item.model_loaded, 1);
        EXPECT_EQ(item.actor->sector, &scene_a);
        EXPECT_EQ(item.scene, &scene_a);

        item.set_position(150.0f, 50.0f, 0.0f);
        EXPECT_EQ(item.actor, nullptr);
        EXPECT_EQ(item.model_loaded, 0);
        // The scene keeps its own list of actors, so unloading has to take the actor out of it as
        // well as clear the item's pointer.
        EXPECT_EQ(scene_a.first_actor, nullptr);

        item.set_position(50.0f, 50.0f, 0.0f);
        ASSERT_NE(item.actor, nullptr);
        EXPECT_EQ(item.actor->sector, &scene_a);
        EXPECT_EQ(scene_a.first_actor, item.actor);
    }
    // Gone with the item.
    EXPECT_EQ(scene_a.first_actor, nullptr);
    EXPECT_EQ(active.objects[0].head, nullptr);
}

// ---- the scene an item belongs to

TEST_F(ItemSectorTest, SceneOfTakesTheFirstThatExists)
{
    SceneSector area_scene, room_scene, floor_scene, firm_scene;
    ProbeItem item;
    item.def_number = add_def(1, 1);
    item.set_world(&world);
    // Written directly, not through set_position, so the item has neither a sector link nor a
    // scene and scene_of has to work from the fields alone.
    item.position = {150.0f, 50.0f, 0.0f};

    Room* room = &add_test_room(0, 0, 0, 3, 3);
    item.room = room->number;
    // The new floor's number goes straight into item.floor, so the item stands on that floor from
    // here on.
    Floor* floor = add_floor(item.floor);
    Firm* firm = firm_list.get(item.firm = firm_list.append(new Firm()));
    add_test_area(*room, 7, 0, 0, 1, 1).sector = &area_scene;
    item.room_area = 7;
    room->sector = &room_scene;
    floor->sector = &floor_scene;
    firm->exterior_sector = &firm_scene;

    // The order is room area, room, floor, firm, the scene under the position, and last the item's
    // own. Each following step takes the current winner away, so the next in line has to answer.
    EXPECT_EQ(item.scene_of(), &area_scene);
    item.room_area = 8; // the room has no such area
    EXPECT_EQ(item.scene_of(), &room_scene);
    room->sector = nullptr; // the room falls back on its own floor, none here
    EXPECT_EQ(item.scene_of(), &floor_scene);
    item.floor = 0;
    EXPECT_EQ(item.scene_of(), &firm_scene);
    item.firm = 0;
    EXPECT_EQ(item.scene_of(), &scene_b); // under its position
    item.world = nullptr;
    item.scene = &scene_a;
    EXPECT_EQ(item.scene_of(), &scene_a); // its own
}

// ---- culling

TEST_F(ItemTest, ViewDistanceAndPasses)
{
    object_view_distances = {500.0f, 120.0f, 900.0f, true};
    Item item;
    float d = 0.0f;
    // The answer is 1 and the distance comes back through d. No camera is needed. An ordinary item
    // gets 500 here, one with near_cull set gets 120.
    EXPECT_EQ(item.view_distance(nullptr, d), 1);
    EXPECT_EQ(d, 500.0f);
    item.near_cull = 1;
    EXPECT_EQ(item.view_distance(nullptr, d), 1);
    EXPECT_EQ(d, 120.0f); // the near one, whatever the switch
    // The distances are global, so they go back to their defaults as soon as the checks are done.
    object_view_distances = {};

    Camera camera;
    int32_t pass_floor = 0;
    add_floor(pass_floor);
    int32_t own_floor = 0;
    add_floor(own_floor);
    struct Row
    {
        uint8_t floor_pass;
        int32_t pass_floor;
        int16_t type_id;
        int32_t item_floor;
        bool visible;
    };
    // Outside a floor pass, or in one whose floor number is 0 or names no floor, nothing is
    // hidden. In a real floor pass type 191 is hidden even with a floor of its own, and other
    // types are hidden unless the item's floor exists: 0 and 42 name none, own_floor does.
    const Row rows[] = {
        {0, pass_floor, 191, 0, true},
        {1, 0, 191, 0, true},
        {1, 99, 191, 0, true},
        {1, pass_floor, 191, own_floor, false},
        {1, pass_floor, 5, 0, false},
        {1, pass_floor, 5, 42, false},
        {1, pass_floor, 5, own_floor, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        camera.floor_pass = r.floor_pass;
        pass_floor_number = r.pass_floor;
        item.def_number = add_def(1, r.type_id);
        item.floor = r.item_floor;
        EXPECT_EQ(item.visible_in_pass(&camera, 0), r.visible);
    }
}

TEST_F(ItemTest, NotOppositeTo)
{
    Item item;
    // The other item has to be in item_array because the method takes its number, not a reference.
    const int32_t n = item_array.add_item(add_def(1, 1));
    Item* other = item_array.get(n);
    ASSERT_NE(other, nullptr);
    // The answer 0 covers two cases: the items face opposite ways, or there is no such item. The
    // caller cannot tell them apart by this value.
    EXPECT_EQ(item.not_opposite_to(0), 0);
    EXPECT_EQ(item.not_opposite_to(n + 1), 0);
    struct Row
    {
        float a, b;
        int answer;
    };
    // 0 means half a turn apart, whichever of the two has the larger angle. 10 and 180 are 170
    // apart, which does not count. The radians are rounded, so the comparison has to allow a small
    // error.
    const Row rows[] = {
        {90.0f, 270.0f, 0}, {270.0f, 90.0f, 0}, {0.0f, 180.0f, 0},  {45.0f, 225.0f, 0},
        {0.0f, 90.0f, 1},   {0.0f, 0.0f, 1},    {10.0f, 180.0f, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.a << " " << r.b);
        item.angle1 = r.a * pi / 180.0f;
        other->angle1 = r.b * pi / 180.0f;
        EXPECT_EQ(item.not_opposite_to(n), r.answer);
    }
}

// ---- rectangles and footprints

TEST_F(ItemTest, AreaRectTurnsWithTheItem)
{
    Item item;
    item.def_number = add_def(1, 1);
    // The area lies off centre on purpose, from -32 to 64 in x and from -64 to 32 in y, so that
    // each quarter turn gives a different rectangle.
    add_area(item.def_number, -32.0f, -64.0f, 64.0f, 32.0f);
    item.position = {320.0f, 640.0f, 0.0f};
    struct Row
    {
        float degrees;
        int32_t x1, y1, x2, y2;
    };
    // Cells are 32 units and the last one is included. Unturned, x runs from 320 - 32 = 288 to
    // 384, which is cells 9 to 11, and y from 576 to 672, cells 18 to 20. A quarter turn maps (x,
    // y) to (-y, x), so y becomes 608 to 704, cells 19 to 21.
    const Row rows[] = {
        {0.0f, 9, 18, 11, 20},
        {90.0f, 9, 19, 11, 21},
        {180.0f, 8, 19, 10, 21},
        {270.0f, 8, 18, 10, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.degrees);
        item.angle1 = r.degrees * pi / 180.0f;
        int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        EXPECT_EQ(item.area_rect(0, 0, x1, y1, x2, y2), 1);
        EXPECT_EQ(x1, r.x1);
        EXPECT_EQ(y1, r.y1);
        EXPECT_EQ(x2, r.x2);
        EXPECT_EQ(y2, r.y2);
    }

    // On a floor whose grid starts at (64, 32): cells count from there.
    int32_t floor_number = 0;
    add_floor(floor_number)->position = {64.0f, 32.0f, 0.0f};
    item.angle1 = 0.0f;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The floor's origin is taken off before dividing: (288 - 64) / 32 = 7 and (576 - 32) / 32 =
    // 17.
    item.area_rect(0, floor_number, x1, y1, x2, y2);
    EXPECT_EQ(x1, 7);
    EXPECT_EQ(y1, 17);
    EXPECT_EQ(x2, 9);
    EXPECT_EQ(y2, 19);

    // In a layout the centre comes from the cell rectangle.
    item.layout = layout_list.add();
    item.position = {0.0f, 0.0f, 0.0f};
    // Cells 9 to 10 span 288 to 352 and cells 19 to 20 span 608 to 672, so the centre is (320,
    // 640), the same as the first position. The zero position must play no part until
    // layout_placed is set.
    item.set_rect_fields(9, 19, 10, 20);
    item.area_rect(0, 0, x1, y1, x2, y2);
    EXPECT_EQ(x1, 9);
    EXPECT_EQ(y1, 18);
    item.layout_placed = 1; // placed: its position again
    item.area_rect(0, 0, x1, y1, x2, y2);
    // From position 0 the low corner is (-32, -64), which has to give cells -1 and -2.
    EXPECT_EQ(x1, -1);
    EXPECT_EQ(y1, -2);

    // An area the definition does not have.
    x1 = 123;
    EXPECT_EQ(item.area_rect(1, 0, x1, y1, x2, y2), 0);
    EXPECT_EQ(item.area_rect(-1, 0, x1, y1, x2, y2), 0);
    EXPECT_EQ(x1, 123);
}

TEST_F(ItemTest, UseStateWithoutGridIsThreeEverywhere)
{
    Item item;
    item.def_number = add_def(1, 1);
    item.set_rect_fields(2, 3, 4, 5);
    EXPECT_FALSE(item.has_use_grid());
    // The loops run well outside the item's rectangle too: with no grid the cell asked for makes
    // no difference.
    for (int32_t x = 0; x < 8; ++x) {
        for (int32_t y = 0; y < 8; ++y) {
            EXPECT_EQ(item.use_state(x, y), 3);
        }
    }
}

class ItemUseGridTest : public test_tables::InstallFolderTest
{
protected:
    void SetUp() override
    {
        InstallFolderTest::SetUp();
        // Top row first: (0, 1) = 1, (1, 1) = 2, (0, 0) = 4, (1, 0) = 0.
        dir.write("ITEM/itemgrid.res",
                  archive_bytes::reslx(
                      {{"G.TXT", "Code SQUARE\r\nGridWidth 2\r\nGridHeight 2\r\n1 2\r\n4 0\r\n"}}));
        // Builds the grid table from the text just written and loads it again, so the test reads
        // the codes as the game's table holds them.
        build_and_reload({&item_grid_res});
        item_res.loaded = 1;
    }
    void TearDown() override
    {
        item_res.unload();
        floor_list.free();
        InstallFolderTest::TearDown();
        item_grid_res.unload();
    }
};

TEST_F(ItemUseGridTest, UseStateReadsTheGridTurnedWithTheItem)
{
    ASSERT_EQ(item_grid_res.count, 1);
    Item item;
    item.def_number = add_def(1, 1);
    // Grid rows count from 1, so 1 names the only grid, and setting it is what gives the
    // definition a use grid.
    item_res.row(item.def_number)->grid_row = 1;
    ASSERT_TRUE(item.has_use_grid());
    item.set_rect_fields(5, 10, 6, 11);
    int32_t floor_number = 0;
    Floor* floor = add_floor(floor_number);

    struct Row
    {
        float item_degrees;
        float floor_degrees;
        int codes[4]; // cells (5, 10), (6, 10), (5, 11), (6, 11)
    };
    // The code 4 starts in the low corner (5, 10). A quarter turn takes it to (6, 10), a half turn
    // to (6, 11) and three quarters to (5, 11). An item at 180 on a floor at 90 reads like one at
    // 90.
    const Row rows[] = {
        {0.0f, 0.0f, {4, 0, 1, 2}},   {90.0f, 0.0f, {1, 4, 2, 0}},   {180.0f, 0.0f, {2, 1, 0, 4}},
        {270.0f, 0.0f, {0, 2, 4, 1}}, {180.0f, 90.0f, {1, 4, 2, 0}}, // relative to the floor
        {45.0f, 0.0f, {4, 4, 4, 4}}, // off the quarter turns: the first cell
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.item_degrees << " on " << r.floor_degrees);
        item.angle1 = r.item_degrees * pi / 180.0f;
        floor->direction = r.floor_degrees * pi / 180.0f;
        item.floor = r.floor_degrees != 0.0f ? floor_number : 0;
        EXPECT_EQ(item.use_state(5, 10), r.codes[0]);
        EXPECT_EQ(item.use_state(6, 10), r.codes[1]);
        EXPECT_EQ(item.use_state(5, 11), r.codes[2]);
        EXPECT_EQ(item.use_state(6, 11), r.codes[3]);
    }

    // A rectangle larger than its grid reads 3 beyond it.
    item.angle1 = 0.0f;
    item.floor = 0;
    item.set_rect_fields(5, 10, 7, 11);
    // The rectangle is three cells wide and the grid two, so cell 7 is column 2, which the grid
    // lacks. It gets the same 3 as an item without any grid.
    EXPECT_EQ(item.use_state(7, 10), 3);
}

TEST_F(ItemTest, FootprintsOverlapWithTheirMargin)
{
    Item a, b;
    a.def_number = add_def(1, 1); // 32 by 32
    b.def_number = a.def_number;
    struct Row
    {
        float bx, by;
        bool overlap;
    };
    // Two halves of 16 meet at a distance of 32, and merely touching does not count as overlap; 31
    // does. Both axes must overlap, so 31 in x does not help when y is 40 apart. The test runs
    // both ways round because the answer may not depend on who asks.
    const Row rows[] = {
        {32.0f, 0.0f, false}, {30.0f, 0.0f, true},  {0.0f, 32.0f, false},  {0.0f, 31.0f, true},
        {-31.0f, 0.0f, true}, {31.0f, 31.0f, true}, {31.0f, 40.0f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.bx << "," << r.by);
        b.position = {r.bx, r.by, 0.0f};
        EXPECT_EQ(a.overlaps_item(b), r.overlap);
        EXPECT_EQ(b.overlaps_item(a), r.overlap);
    }

    // A long item turned a quarter takes its length along y.
    Item long_item;
    long_item.def_number = add_def(1, 1, Box{0.0f, 96.0f, 32.0f, 10.0f});
    b.position = {40.0f, 0.0f, 0.0f};
    // The long item reaches 48 along x and b another 16, so at a distance of 40 they overlap.
    // After the quarter turn it reaches only 16 along x, and 16 + 16 is less than 40.
    EXPECT_TRUE(long_item.overlaps_item(b));
    long_item.angle1 = pi / 2;
    EXPECT_FALSE(long_item.overlaps_item(b));
    b.position = {0.0f, 40.0f, 0.0f};
    EXPECT_TRUE(long_item.overlaps_item(b));
}

TEST_F(ItemTest, HeightsDecideTheSecondOverlap)
{
    struct Row
    {
        float lower, upper;
        bool overlap;
    };
    // The first item stands from 0 to 10. Unlike footprints, heights that just touch do count, so
    // 10 to 20 overlaps and 10.5 to 20 does not. A range wholly inside or wholly around the other
    // counts as well.
    const Row rows[] = {
        {10.0f, 20.0f, true},                      // touching heights count
        {10.5f, 20.0f, false},                     // above
        {-5.0f, 0.0f, true},   {2.0f, 3.0f, true}, // within
        {-5.0f, 50.0f, true},                      // around
    };
    Item a, b;
    a.def_number = add_def(1, 1, Box{0.0f, 32.0f, 32.0f, 10.0f});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lower);
        b.def_number = add_def(1, 1, Box{r.lower, 32.0f, 32.0f, r.upper});
        b.position = {10.0f, 0.0f, 0.0f};
        EXPECT_EQ(a.overlaps_item2(b), r.overlap);
        EXPECT_EQ(b.overlaps_item2(a), r.overlap);
        b.position = {40.0f, 0.0f, 0.0f}; // apart on the ground
        // The heights have not changed, but 40 is more than the 32 at which the footprints meet.
        // Both conditions have to hold.
        EXPECT_FALSE(a.overlaps_item2(b));
    }
}

TEST_F(ItemTest, InsideTests)
{
    Item small, big;
    small.def_number = add_def(1, 1, Box{0.0f, 32.0f, 32.0f, 10.0f});
    big.def_number = add_def(1, 1, Box{0.0f, 96.0f, 64.0f, 10.0f});
    // The small item's far edges are 32 + 16 = 48 in x and 16 + 16 = 32 in y, exactly the big
    // one's half sizes. Moved to 33 it reaches 49 and sticks out.
    small.position = {32.0f, 16.0f, 0.0f};
    big.position = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(small.footprint_inside(big)); // touching the edge
    EXPECT_FALSE(big.footprint_inside(small));
    EXPECT_TRUE(big.footprint_inside(big));
    small.position.x = 33.0f;
    EXPECT_FALSE(small.footprint_inside(big));

    // These are cell rectangles, as x1, y1, x2, y2, and equal edges count as inside. Lowering the
    // small one's y1 to 1 puts it one row outside the big one, which starts at 2.
    small.set_rect_fields(2, 2, 3, 3);
    big.set_rect_fields(1, 2, 5, 3);
    EXPECT_TRUE(small.rect_inside(small));
    EXPECT_TRUE(small.rect_inside(big));
    EXPECT_FALSE(big.rect_inside(small));
    small.set_rect_fields(2, 1, 3, 3);
    EXPECT_FALSE(small.rect_inside(big));
}

// ---- placing a layout's item in a room

TEST_F(ItemTest, LayoutItemCopiedIntoARoom)
{
    int32_t floor_number = 0;
    Floor* floor = add_floor(floor_number);
    floor->position = {100.0f, 200.0f, 50.0f};
    floor->position.z = 50.0f;
    Room* room = &add_test_room(floor_number, 0, 0, 9, 9);
    const int32_t room_number = room->number;

    Item layout_item;
    layout_item.def_number = add_def(1, 1);
    layout_item.room_area = 3;
    layout_item.set_rect_fields(1, 2, 2, 2);
    layout_item.angle1 = pi / 2;
    layout_item.position = {0.0f, 0.0f, 4.0f};
    // The layout item's firm and the copy's old number are set to odd values so that the checks
    // below can see both reset to 0: the copy belongs to no firm yet and has no place in the item
    // list.
    layout_item.firm = 9;

    Item copy;
    copy.number = 12;
    copy.init_from_record(layout_item, *room);
    EXPECT_EQ(copy.def_number, layout_item.def_number);
    EXPECT_EQ(copy.room_area, 3);
    EXPECT_EQ(copy.room, room_number);
    EXPECT_EQ(copy.floor, floor_number);
    EXPECT_EQ(copy.firm, 0);
    EXPECT_EQ(copy.number, 0);
    EXPECT_NEAR(copy.angle1, pi / 2, 1e-5f);
    // Cells 1..2 by 2..2: corners (1, 2) and (3, 3) of the grid.
    EXPECT_FLOAT_EQ(copy.position.x, 100.0f + 64.0f);
    EXPECT_FLOAT_EQ(copy.position.y, 200.0f + 80.0f);
    EXPECT_FLOAT_EQ(copy.position.z, 54.0f);
    // The rectangle stays in grid cells and is not moved by the floor's position.
    EXPECT_EQ(copy.rect_x2, 2);
}

// ---- the saved record

class ItemSaveTest : public ItemTest
{
protected:
    TempDir dir;
    std::string path() const { return dir / "item.sav"; }

    // An item with every field and every block set.
    static void fill(Item& item)
    {
        // Nearly every number differs from its neighbours, so two fields swapped between save and
        // load would show up in the checks.
        item.kind = 1;
        item.position = {1.5f, 2.5f, 3.5f};
        item.angle1 = 0.25f, item.angle2 = 0.5f, item.angle3 = 0.75f, item.scale = 1.25f;
        item.def_number = 7, item.number = 8, item.firm = 9, item.layout = 10;
        item.room_area = 11, item.floor = 12, item.room = 13, item.item_set = 14;
        item.layout_placed = 1, item.near_cull = 1, item.place = 16;
        // Both values have bits at the top and at the bottom of the word, so a field read back too
        // narrow would lose some.
        item.occupied_groups = 0x80000001u, item.reserved_groups = 0x40000002u;
        item.idle_state = 3, item.current_group = 4, item.selected_group = 5;
        item.group_stack[0] = 6, item.group_stack[1] = 7, item.group_stack[2] = 8;
        item.dye = std::make_unique<ItemDyeRecord>(ItemDyeRecord{4, 10, 20, 30});
        item.holder = 17;
        item.pickables_built = 1;
        item.pickable_count = 2;
        item.pickables = std::make_unique<PickableEntry[]>(2);
        item.pickables[0] = {1, 2, 3, 4};
        item.pickables[1] = {5, 6, 7, 8};
        item.pick_group_count = 2;
        item.pick_groups = std::make_unique<PickGroupEntry[]>(2);
        item.pick_groups[0].holder_def = 7, item.pick_groups[0].group = 1;
        item.pick_groups[0].slot_count = 3;
        item.pick_groups[0].slots = std::make_unique<PickableEntry[]>(3);
        item.pick_groups[0].slots[2] = {9, 10, 11, 12};
        item.pick_groups[1].holder_def = 7, item.pick_groups[1].group = 2;
        // A slot count without a slot array, to show that the count is saved with the entry while
        // the slots get no block of their own.
        item.pick_groups[1].slot_count = 4; // no slots made
        for (int i = 0; i < 66; ++i) {
            item.spare115[i] = static_cast<uint8_t>(i + 1);
        }
        item.set_rect_fields(-1, -2, 3, 4);
        item.creation_day = 77;
        item.spare201[0] = 9;
        item.picked_up = 1, item.cells_reserved = 2, item.cells_marked = 1;
        item.model_variant = 3, item.anim_id = 21, item.anim_start = 123456u;
        item.anim_name = std::make_unique<char[]>(Item::anim_name_size);
        std::strcpy(item.anim_name.get(), "default");
        item.hidden = 1, item.texture_control = 5, item.traffic_value = 0.125f;
        item.effects_suppressed = 1, item.use_effect_flags[1] = 1, item.spare283 = 4;
        item.sound = 22, item.sound_channel = 23;
        // Run-time state the record does not carry over.
        item.light_number = 15;
        // These are set to non-zero so that the checks after loading can tell a field that was
        // cleared from one that never had a value.
        item.model_loaded = 1, item.model_word236 = 2, item.model_job_state = 20;
        item.emitters[0] = 31, item.emitters[5] = 36;
        item.sector_list = 0;
    }
    void write(Item& item)
    {
        // The file is local, so it is finished with before read opens the same path.
        File f;
        f.create(path().c_str(), 0, 1);
        ASSERT_EQ(item.save(f), 1);
    }
    int read(Item& item)
    {
        // Passes on what load returns instead of checking it here, because some tests expect the 0
        // of a record that cannot be read.
        File f;
        f.open(path().c_str(), 0, 1);
        return item.load(f);
    }
};

TEST_F(ItemSaveTest, RoundTrip)
{
    Item saved;
    fill(saved);
    write(saved);

    Item loaded;
    ASSERT_EQ(read(loaded), 1);
    EXPECT_EQ(loaded.kind, 1);
    EXPECT_EQ(loaded.position.z, 3.5f);
    EXPECT_EQ(loaded.angle3, 0.75f);
    EXPECT_EQ(loaded.scale, 1.25f);
    EXPECT_EQ(loaded.def_number, 7);
    EXPECT_EQ(loaded.item_set, 14);
    EXPECT_EQ(loaded.near_cull, 1);
    EXPECT_EQ(loaded.place, 16);
    EXPECT_EQ(loaded.occupied_groups, 0x80000001u);
    EXPECT_EQ(loaded.reserved_groups, 0x40000002u);
    EXPECT_EQ(loaded.group_stack[2], 8);
    EXPECT_EQ(loaded.selected_group, 5);
    EXPECT_EQ(loaded.holder, 17);
    EXPECT_EQ(loaded.pickables_built, 1);
    EXPECT_EQ(std::memcmp(loaded.spare115, saved.spare115, 66), 0);
    EXPECT_EQ(loaded.rect_x1, -1);
    EXPECT_EQ(loaded.rect_y1, -2);
    EXPECT_EQ(loaded.rect_x2, 3);
    EXPECT_EQ(loaded.rect_y2, 4);
    EXPECT_EQ(loaded.creation_day, 77);
    EXPECT_EQ(loaded.picked_up, 1);
    EXPECT_EQ(loaded.cells_reserved, 2);
    EXPECT_EQ(loaded.cells_marked, 1);
    EXPECT_EQ(loaded.model_variant, 3);
    EXPECT_EQ(loaded.anim_id, 21);
    EXPECT_EQ(loaded.anim_start, 123456u);
    EXPECT_EQ(loaded.hidden, 1);
    EXPECT_EQ(loaded.texture_control, 5);
    EXPECT_EQ(loaded.traffic_value, 0.125f);
    EXPECT_EQ(loaded.use_effect_flags[1], 1);
    EXPECT_EQ(loaded.spare283, 4);
    EXPECT_EQ(loaded.sound_channel, 23);

    ASSERT_NE(loaded.dye, nullptr);
    EXPECT_EQ(loaded.dye->number, 4);
    EXPECT_EQ(loaded.dye->blue, 30);
    ASSERT_EQ(loaded.pickable_count, 2);
    EXPECT_EQ(loaded.pickables[1].unit, 8);
    // An entry's four numbers run default_def first, item third and unit last, as the 1, 11 and 8
    // from fill show here and in the slots below.
    EXPECT_EQ(loaded.pickables[0].default_def, 1);
    ASSERT_EQ(loaded.pick_group_count, 2);
    EXPECT_EQ(loaded.pick_groups[0].group, 1);
    ASSERT_NE(loaded.pick_groups[0].slots, nullptr);
    EXPECT_EQ(loaded.pick_groups[0].slots[2].item, 11);
    // A group keeps its slot count of 4 even though no slots were saved, so code that walks the
    // slots has to test the pointer and not just the count.
    EXPECT_EQ(loaded.pick_groups[1].slot_count, 4);
    EXPECT_EQ(loaded.pick_groups[1].slots, nullptr);
    ASSERT_NE(loaded.anim_name, nullptr);
    EXPECT_STREQ(loaded.anim_name.get(), "default");

    // Nothing of the saved game's run time comes back.
    EXPECT_EQ(loaded.light_number, 0);
    EXPECT_EQ(loaded.model_loaded, 0);
    EXPECT_EQ(loaded.model_word236, 0);
    EXPECT_EQ(loaded.model_job_state, 0);
    EXPECT_EQ(loaded.emitters[0], 0);
    EXPECT_EQ(loaded.emitters[5], 0);
    EXPECT_EQ(loaded.spare201[0], 0);
    EXPECT_EQ(loaded.world, nullptr);
    EXPECT_EQ(loaded.actor, nullptr);
}

TEST_F(ItemSaveTest, RecordLayout)
{
    World world;
    Item saved;
    fill(saved);
    // Set directly and without linking the item. It is cleared in the same way after the save, so
    // that the destructor has no world to leave.
    saved.world = &world; // pointers are written as block flags only
    saved.sector_list = 2;
    write(saved);
    saved.world = nullptr;

    const std::string bytes = contents(path());
    // Blocks: body, dye, pickables, group entries, one group's slots, name.
    const size_t sizes[] = {316, 8, 24, 16, 36, 33};
    size_t total = 0;
    for (size_t s : sizes) {
        total += 2 + s;
    }
    ASSERT_EQ(bytes.size(), total);
    EXPECT_EQ(le16(bytes, 0), 316);
    const std::string body = bytes.substr(2, 316);
    // An offset into the body and the 32-bit value expected there. The rectangle lies at 181 to
    // 193 in the order x1, x2, y1, y2, which is not the order of set_rect_fields; -1 and -2 appear
    // as ~0u and ~1u.
    struct Word
    {
        int offset;
        uint32_t value;
    };
    // The run-time words a load clears (the light number at 72, the words
    // at 201, the model job at 232..243, the effects at 256..279) are
    // written as the load leaves them: 0.
    const Word words[] = {
        {0, 1},    {32, 7},  {36, 8},  {60, 14},   {72, 0},  {80, 0x80000001u}, {94, 1},
        {98, 17},  {107, 1}, {111, 1}, {181, ~0u}, {185, 3}, {189, ~1u},        {193, 4},
        {197, 77}, {201, 0}, {205, 0}, {212, 0},   {216, 3}, {220, 21},         {228, 1},
        {232, 0},  {236, 0}, {240, 0}, {248, 5},   {256, 0}, {276, 0},          {284, 22},
        {288, 23}, {292, 0}, {296, 0}, {300, 0},   {304, 0}, {308, 0},          {312, 2},
    };
    for (const Word& w : words) {
        SCOPED_TRACE(w.offset);
        EXPECT_EQ(le32(body, static_cast<size_t>(w.offset)), w.value);
    }
    EXPECT_EQ(static_cast<uint8_t>(body[88]), 3);  // idle state
    EXPECT_EQ(static_cast<uint8_t>(body[102]), 1); // pickables built
    // The counts are 16 bits wide and follow each other: the pickables at 103 and the pick groups
    // at 105.
    EXPECT_EQ(le16(body, 103), 2);
    EXPECT_EQ(le16(body, 105), 2);
    EXPECT_EQ(static_cast<uint8_t>(body[115]), 1);
    EXPECT_EQ(static_cast<uint8_t>(body[209]), 1); // picked up
    EXPECT_EQ(static_cast<uint8_t>(body[282]), 1); // second use effect
}

TEST_F(ItemSaveTest, APlainItemWritesItsBodyAlone)
{
    Item saved;
    saved.def_number = 3;
    saved.pickable_count = 5; // a count without its array writes none
    write(saved);
    EXPECT_EQ(contents(path()).size(), 2u + 316u);
    Item loaded;
    ASSERT_EQ(read(loaded), 1);
    EXPECT_EQ(loaded.def_number, 3);
    // The pickable count comes back as 0 because its array was not saved, unlike a group's slot
    // count, which is kept.
    EXPECT_EQ(loaded.pickable_count, 0);
    EXPECT_EQ(loaded.pickables, nullptr);
}

TEST_F(ItemSaveTest, ACutRecordLeavesTheItemAsItWas)
{
    Item saved;
    fill(saved);
    write(saved);
    const std::string bytes = contents(path());
    // Cuts inside the body, the dye, the pickables, the group entries, the
    // group's slots and the name.
    for (size_t cut : {size_t(0), size_t(100), size_t(318), size_t(325), size_t(340), size_t(360),
                       size_t(400), bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        dir.write("item.sav", bytes.substr(0, cut));
        Item loaded;
        // The old number and dye serve as marks. They survive only if load reads every block to
        // the end before it changes the item, and blocks read before the cut must not be attached
        // either.
        loaded.def_number = 99;
        loaded.dye = std::make_unique<ItemDyeRecord>(ItemDyeRecord{1, 2, 3, 4});
        EXPECT_EQ(read(loaded), 0);
        EXPECT_EQ(loaded.def_number, 99);
        ASSERT_NE(loaded.dye, nullptr);
        EXPECT_EQ(loaded.dye->number, 1);
        EXPECT_EQ(loaded.pickables, nullptr);
        EXPECT_EQ(loaded.pick_groups, nullptr);
        EXPECT_EQ(loaded.anim_name, nullptr);
    }
}

TEST_F(ItemSaveTest, AnUnterminatedNameIsCutToItsBlock)
{
    Item saved;
    saved.anim_name = std::make_unique<char[]>(Item::anim_name_size);
    // Fills all 33 bytes and leaves no terminator. Loading must end the name inside its block,
    // which costs the last character: 32 remain.
    std::memset(saved.anim_name.get(), 'a', Item::anim_name_size);
    write(saved);
    Item loaded;
    ASSERT_EQ(read(loaded), 1);
    EXPECT_EQ(std::strlen(loaded.anim_name.get()), size_t(Item::anim_name_size - 1));
}

} // namespace
