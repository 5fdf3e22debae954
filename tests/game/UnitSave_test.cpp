// A unit in a saved game: the record's fields at their offsets, every kind
// saved, loaded and saved again to the same bytes, the words a load clears,
// the loads refused whole, the guest's extras and the world it belongs to.
#include "UnitFixture.h"

#include "flow/TutorUnit.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "support/TempDir.h"
#include "units/UnitClasses.h"
#include "units/UnitGuest.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using unit_test::UnitTest;

// Passes units through a real file in a temporary folder. Because save returns the bytes and load
// takes bytes, a test can change, cut or lengthen a record between the two.
class UnitSaveTest : public UnitTest
{
public:
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string path = dir / "unit.sav";

    // The inner scope destroys the File before the stream opens the same path to read it back. The
    // check is an EXPECT because an ASSERT cannot stand in a function that returns a value.
    std::vector<uint8_t> save(Unit& u)
    {
        {
            File f;
            f.create(path.c_str(), 0, 1);
            EXPECT_EQ(u.save(f), 1);
        }
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Returns what the unit's load returns: 1 when the record is taken, 0 when it is refused.
    int load(Unit& u, const std::vector<uint8_t>& bytes)
    {
        {
            // Truncating matters because the tests reuse one path: a shorter record must not keep
            // the tail of a longer one written before it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        File f;
        f.open(path.c_str(), 0, 1);
        return u.load(f);
    }
    // A unit of each part of the record set to something.
    static void fill(Unit& u, int32_t salt)
    {
        // The salt changes the x position and the customer, so that kinds can be told apart: kind
        // 24 gets x 34 and customer 31. The other values are the same for all kinds.
        u.position = {10.0f + salt, 20.0f, 30.0f};
        u.angle1 = 0.5f;
        u.customer = 7 + salt;
        u.floor = 0;
        u.cell_x = 3, u.cell_y = 4;
        u.hidden = 1;
        u.target_item = 0x01020304;
        u.served = 1;
        u.money = -55;
        u.needs[1] = 9;
        u.line_head_y = -3;
        // Nine different values, so that a swapped pair of fields changes the saved bytes. Saved,
        // the action takes 29 bytes, with the tries (4) at byte 12 and the value (30) at byte 21.
        u.action = {12, 13, 2, 4, 5, 1, 600, 30, 700};
        u.suspended_actions[0] = {3, 1, 2, 0, 0, 0, 0, 0, 0};
        u.suspended_count = 1;
        u.finish_count[78] = 2;
        u.last_finish_day[0] = 4;
        u.hands[1].item = 99;
        u.hands[2].idle_countdown = 77;
        u.partner_unit = 0;
        u.group_leader = 5;
        u.group_members[2] = 6;
        u.movement_mode = 3;
        u.attachments[3] = {8, 9};
        u.clothes_row = 2;
        u.look_point[1] = 1.5f;
        u.head_turn_rate = 0.01f;
        // Emptied first, so that the route holds exactly one point whatever the unit had before.
        u.route.reset();
        u.route.add_point(1.0f, 2.0f, 3.0f);
        u.path.wait_ticks = 2;
        // The trailing parentheses zero the new record, so the saved bytes do not depend on what
        // the memory held. The unit owns the record from here on.
        u.clothes_records[2] = new uint8_t[Unit::clothes_record_size]();
        u.clothes_records[2][80] = 0xAB;
        // The unit must already have an order queue, which a bare Unit made without the unit array
        // does not bring along.
        u.order_queue->add(&u, ORDER_WALK, 1, 0, 100, 200, 0, 10, 0, 0);
    }
    // Copies the value out instead of casting a pointer, as many offsets, such as 191 or 263, are
    // not aligned for their type. The value must lie wholly inside b: there is no range check.
    template <class T> static T at(const std::vector<uint8_t>& b, size_t offset)
    {
        T v{};
        std::memcpy(&v, b.data() + offset, sizeof v);
        return v;
    }
};

TEST_F(UnitSaveTest, TheRecordHoldsEachFieldAtItsOffset)
{
    Unit& u = add_test_unit(3);
    fill(u, 0);
    const std::vector<uint8_t> b = save(u);
    // An ASSERT, since the offsets below mean nothing if the record does not begin with its 2-byte
    // length.
    ASSERT_EQ(at<uint16_t>(b, 0), 1855) << "one block of the whole record first";
    const size_t r = 2; // the record after its length word
    EXPECT_FLOAT_EQ(at<float>(b, r + 4), 10.0f);
    EXPECT_FLOAT_EQ(at<float>(b, r + 16), 0.5f);
    EXPECT_EQ(at<int32_t>(b, r + 32), 3) << "its row";
    EXPECT_EQ(at<int32_t>(b, r + 44), u.unit_number);
    EXPECT_EQ(at<int32_t>(b, r + 48), 7);
    EXPECT_EQ(at<int32_t>(b, r + 100), 9);
    EXPECT_EQ(at<int16_t>(b, r + 186), -3);
    EXPECT_EQ(b[r + 190], 1);
    EXPECT_EQ(at<int32_t>(b, r + 191), 0x01020304);
    EXPECT_EQ(at<int32_t>(b, r + 247), 3);
    EXPECT_EQ(at<int32_t>(b, r + 255), -55);
    // A pointer is saved as a word that is 1 when the thing it points to is written after the
    // record and 0 when there is none.
    EXPECT_EQ(at<uint32_t>(b, r + 263), 1u) << "the queue follows";
    EXPECT_EQ(at<int32_t>(b, r + 267), 12);
    EXPECT_EQ(at<uint16_t>(b, r + 279), 4) << "tries";
    EXPECT_EQ(at<int32_t>(b, r + 267 + 21), 30) << "value";
    // The suspended actions begin where the current one ends: 267 + 29 = 296. Five of them fill
    // the space up to their count at 441.
    EXPECT_EQ(at<int32_t>(b, r + 296), 3);
    EXPECT_EQ(at<int32_t>(b, r + 441), 1);
    // The finish counts take 4 bytes each, so number 78 lies at 451 + 312 = 763, and the finish
    // days begin right after it at 767.
    EXPECT_EQ(at<int32_t>(b, r + 451 + 78 * 4), 2);
    EXPECT_EQ(at<int32_t>(b, r + 767), 4);
    EXPECT_EQ(at<uint32_t>(b, r + 1432 + 12), 1u) << "the point list follows";
    EXPECT_EQ(at<int32_t>(b, r + 1432 + 32), 2);
    // Hands lie 34 bytes apart: hand 1 begins at 1512 + 34, hand 2 at 1512 + 68, and the idle
    // countdown is 30 bytes into a hand.
    EXPECT_EQ(at<int32_t>(b, r + 1512 + 34), 99);
    EXPECT_EQ(at<int32_t>(b, r + 1512 + 68 + 30), 77);
    EXPECT_EQ(at<uint16_t>(b, r + 1635), 5);
    EXPECT_EQ(at<uint16_t>(b, r + 1641), 6);
    EXPECT_EQ(at<int32_t>(b, r + 1643), 3);
    // An attachment is a pair of 4-byte numbers, so attachment 3 begins 24 bytes into the list.
    EXPECT_EQ(at<int32_t>(b, r + 1651 + 24), 8);
    EXPECT_EQ(at<int32_t>(b, r + 1732), 2);
    // The four-byte words of the clothes records lie side by side: record 1 at 1744 is empty,
    // record 2 at 1748 was filled.
    EXPECT_EQ(at<uint32_t>(b, r + 1748), 1u) << "clothes record 2 follows";
    EXPECT_EQ(at<uint32_t>(b, r + 1744), 0u);
    EXPECT_FLOAT_EQ(at<float>(b, r + 1831), 1.5f);
    EXPECT_FLOAT_EQ(at<float>(b, r + 1839), 0.01f);
    EXPECT_EQ(at<uint32_t>(b, r + 1683), 0u) << "no actor is kept";
}

TEST_F(UnitSaveTest, AUnitWithNothingOwnedWritesRecordRouteAndWorld)
{
    // Made directly and not through the unit array, so it has no order queue, clothes or world
    // that would add blocks to the file.
    auto u = std::make_unique<Unit>();
    u->unit_type = 3;
    const std::vector<uint8_t> b = save(*u);
    // Three blocks, each after a 2-byte length: the record of 1855 bytes, the route of 48 and the
    // world number of 4, together 1913 bytes.
    ASSERT_EQ(b.size(), 2u + 1855 + 2 + 48 + 2 + 4);
    EXPECT_EQ(at<uint16_t>(b, 2 + 1855), 48);
    EXPECT_EQ(at<uint16_t>(b, 2 + 1855 + 2 + 48), 4);
    EXPECT_EQ(at<int32_t>(b, 2 + 1855 + 2 + 48 + 2), 0) << "no world";
}

TEST_F(UnitSaveTest, EveryKindSavesLoadsAndSavesTheSameBytes)
{
    struct Case
    {
        int32_t class_id;
        // The bytes that the class adds to the common record of 1855: kind 1 comes to 2202, while
        // kind 10 adds nothing.
        int32_t block;
    };
    const Case cases[] = {{1, 347}, {2, 4},  {3, 4},  {4, 4},  {5, 8},  {6, 4},
                          {7, 8},   {8, 16}, {10, 0}, {11, 4}, {20, 4}, {24, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.class_id);
        // Adds a new row at the end of the table for this case, so the count read next is its
        // number.
        add_test_unit_row("KIND", c.class_id);
        const int32_t row = unit_res.count;
        Unit& u = *unit_array.get(unit_array.add_unit(row, 0));
        EXPECT_EQ(u.block_size(), c.block);
        EXPECT_EQ(UnitArray::record_size_of_class(c.class_id), 1855 + c.block);
        fill(u, c.class_id);
        u.set_work_item(40 + c.class_id);
        const std::vector<uint8_t> first = save(u);

        // The test owns this unit. It is created from the same row, so that its class reads the
        // same extra block that the saved unit wrote.
        std::unique_ptr<Unit> back(UnitArray::create_unit(row));
        ASSERT_EQ(load(*back, first), 1);
        // Compared with what the saved unit reports and not with 40 + class_id, so that the check
        // also holds for a kind that does not keep the number.
        EXPECT_EQ(back->work_item(), u.work_item());
        EXPECT_EQ(back->customer, 7 + c.class_id);
        EXPECT_EQ(back->action.value, 30);
        EXPECT_EQ(back->hands[2].idle_countdown, 77);
        EXPECT_EQ(back->route.count(), 1);
        ASSERT_NE(back->clothes_records[2], nullptr);
        EXPECT_EQ(back->clothes_records[2][80], 0xAB);
        ASSERT_NE(back->order_queue, nullptr);
        EXPECT_EQ(back->order_queue->count(), 1);
        // The queue's array comes back with its current index at 1; from
        // then on the bytes stay.
        const std::vector<uint8_t> second = save(*back);
        // A third unit is needed because the first two saves may differ in the queue's index: the
        // second save is the one that must repeat exactly.
        std::unique_ptr<Unit> again(UnitArray::create_unit(row));
        ASSERT_EQ(load(*again, second), 1);
        EXPECT_EQ(save(*again), second);
        back->clothes_records[2][80] = 0; // what the unit owns goes with it
    }
}

TEST_F(UnitSaveTest, SaveLoadSaveIsExactForAFreshUnit)
{
    // No order is added here, so even the first save must come back byte for byte, without the
    // extra round that a filled queue needs.
    Unit& u = add_test_unit(3);
    u.cell_x = 9;
    u.target_heading = 1.25f;
    const std::vector<uint8_t> first = save(u);
    std::unique_ptr<Unit> back(UnitArray::create_unit(3));
    ASSERT_EQ(load(*back, first), 1);
    EXPECT_EQ(save(*back), first);
}

TEST_F(UnitSaveTest, ALoadClearsTheRunTimeWords)
{
    Unit& u = add_test_unit(3);
    // All of these are set to something other than 0 in the unit that is saved, so a 0 in the
    // loaded one shows that the value did not come through.
    u.nav_region_hint = 4;
    u.walk_runtime[4] = 5;
    u.model_wanted = 1;
    u.model_progress = 100;
    u.parts_job = 2;
    u.effect = 3;
    u.part_wanted[1] = 2;
    u.part_choice[2] = -1;
    u.path.search_word = 9;
    // 7 sets bits 0, 1 and 2; with bits 1 and 2 cleared, 1 is left.
    u.state_flags = 7;
    u.part_textures[1] = new uint8_t[Unit::part_texture_size]();
    // A mark in the old contents: the loaded unit must have a record in this place, but with a 0
    // here.
    u.part_textures[1][3] = 5;
    std::unique_ptr<Unit> back(UnitArray::create_unit(3));
    ASSERT_EQ(load(*back, save(u)), 1);
    EXPECT_EQ(back->nav_region_hint, 0);
    EXPECT_EQ(back->walk_runtime[4], 0);
    EXPECT_EQ(back->model_wanted, 0);
    EXPECT_EQ(back->model_progress, 0);
    EXPECT_EQ(back->parts_job, 0);
    EXPECT_EQ(back->effect, 0);
    EXPECT_EQ(back->part_wanted[1], 0);
    EXPECT_EQ(back->part_choice[2], 0);
    EXPECT_EQ(back->path.search_word, 0u);
    EXPECT_EQ(back->state_flags, 1u) << "bits 1 and 2 go, bit 0 stays";
    ASSERT_NE(back->part_textures[1], nullptr) << "a part record is made again";
    EXPECT_EQ(back->part_textures[1][3], 0) << "empty until the models load";
    EXPECT_EQ(back->part_textures[0], nullptr);
}

TEST_F(UnitSaveTest, ARefusedRecordLeavesTheUnitAsItWas)
{
    Unit& u = add_test_unit(3);
    fill(u, 0);
    const std::vector<uint8_t> good = save(u);
    struct Case
    {
        const char* what;
        // Counted from the start of the file, so the 2-byte length before the record is included.
        size_t offset;
        int32_t value;
    };
    const size_t r = 2;
    // The values lie outside what the table or the field can hold, for example six suspended
    // actions where there is room for five. The kind of -1 goes into the fifth suspended slot, at
    // 296 + 116, although one action is suspended: unused slots are checked too.
    const Case cases[] = {
        {"a row the table lacks", r + 32, 999},
        {"six suspended", r + 441, 6},
        {"suspended below 0", r + 441, -1},
        {"current kind 80", r + 267, 80},
        {"suspended kind -1", r + 296 + 29 * 4, -1},
        {"movement mode 6", r + 1643, 6},
        {"clothes row 8", r + 1732, 8},
        {"previous clothes row -1", r + 1736, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        Unit& target = add_test_unit(3);
        // Differs from the 7 in the record, so a load that copies fields before it has checked
        // them all is caught. The route is a second sign: the record has one point, the target
        // none.
        target.customer = 123;
        EXPECT_EQ(load(target, bad), 0);
        EXPECT_EQ(target.customer, 123);
        EXPECT_EQ(target.route.count(), 0);
    }
    // Cut anywhere, the unit stays as it was too.
    for (size_t cut : {size_t(100), good.size() - 3, good.size() - 60}) {
        // 100 bytes end inside the main record. The other two cuts leave that record whole and
        // break off later, so the unit may not take anything until the last part has been read.
        SCOPED_TRACE(cut);
        Unit& target = add_test_unit(3);
        target.customer = 123;
        const std::vector<uint8_t> shortened(good.begin(), good.begin() + long(cut));
        EXPECT_EQ(load(target, shortened), 0);
        EXPECT_EQ(target.customer, 123);
    }
}

// A queue's saved capacity past its growth is taken while enough of the file
// follows; the unit's own save must then read again at the end of a file.
TEST_F(UnitSaveTest, AQueueTakenWithALargeCapacitySavesWhatReadsAgain)
{
    Unit& u = add_test_unit(3);
    fill(u, 0);
    std::vector<uint8_t> b = save(u);
    const size_t capacity_at = 2 + 1855 + 2; // the queue's header after its block length
    // Makes sure that the word about to be overwritten really is the capacity.
    ASSERT_EQ(at<int32_t>(b, capacity_at), u.order_queue->orders.capacity());
    const int32_t large = 200;
    std::memcpy(b.data() + capacity_at, &large, 4);
    // Room for 250 orders, more than the 200 claimed, so that the large capacity is believed on
    // this load.
    b.resize(b.size() + sizeof(Order) * 250, 0);
    std::unique_ptr<Unit> back(UnitArray::create_unit(3));
    ASSERT_EQ(load(*back, b), 1);
    EXPECT_EQ(back->order_queue->count(), 1);
    // This file has no padding. If the capacity of 200 were written out again for a single order,
    // too few bytes would follow it and the next load would refuse it.
    const std::vector<uint8_t> again = save(*back);
    std::unique_ptr<Unit> twice(UnitArray::create_unit(3));
    ASSERT_EQ(load(*twice, again), 1) << "nothing follows it now";
    EXPECT_EQ(save(*twice), again);
}

TEST_F(UnitSaveTest, TheUnitJoinsTheWorldOfItsNumber)
{
    world_array.init_state();
    const int32_t w = world_array.add_new();
    World* world = world_array.get(w);
    Unit& u = add_test_unit_of_class(); // a plain unit: the world's word ends it
    u.set_world(world);
    std::vector<uint8_t> b = save(u);
    // The world is saved by its number, not by an address, and the load looks that number up in
    // the list again.
    EXPECT_EQ(at<int32_t>(b, b.size() - 4), w) << "its slot in the list";
    std::unique_ptr<Unit> back(UnitArray::create_unit(u.unit_type));
    ASSERT_EQ(load(*back, b), 1);
    EXPECT_EQ(back->world, world);

    // A number the list does not hold: no world, the unit loads all the same.
    const int32_t missing = 40;
    std::memcpy(b.data() + b.size() - 4, &missing, 4);
    std::unique_ptr<Unit> none(UnitArray::create_unit(u.unit_type));
    ASSERT_EQ(load(*none, b), 1);
    EXPECT_EQ(none->world, nullptr);
    // Both units leave the world before the list is freed, since back lives on until the end of
    // the test and must not hold a freed world.
    u.set_world(nullptr);
    back->set_world(nullptr);
    world_array.free_all();
}

TEST_F(UnitSaveTest, AGuestKeepsItsBlockItsActivityRecordAndItsOpinions)
{
    auto g = std::make_unique<UnitGuest>();
    g->unit_type = 3;
    g->block.room = 12;
    g->block.dishes[5] = {44, 12.5f};
    g->block.moods[17] = -30.0f;
    g->block.wish_state = 2;
    // Room for 30 numbers of 4 bytes; the damaged lists further down are measured against these
    // two figures.
    g->opinions = std::make_unique<Dynarr>(4, 30);
    const int32_t opinion = 17;
    g->opinions->add(&opinion);
    // Afterwards the guest has an activity record whose history covers two days, which the size
    // check on the loaded guest confirms.
    g->release_order(2);
    g->activity_record->code = 35;
    g->activity_record->history.back().result = 0x5A; // the history's last byte
    const std::vector<uint8_t> first = save(*g);
    // The block's pointer words read 1 where their part follows.
    const size_t block_at = first.size() - (2 + 32 + 2 + 4) - (2 + 1440) - (2 + 48) - 347;
    EXPECT_EQ(at<uint32_t>(first, block_at + 90), 0u);
    EXPECT_EQ(at<uint32_t>(first, block_at + 323), 1u);
    EXPECT_EQ(at<uint32_t>(first, block_at + 339), 1u);
    EXPECT_EQ(at<int32_t>(first, block_at + 4), 12);

    UnitGuest back;
    ASSERT_EQ(load(back, first), 1);
    EXPECT_EQ(+back.block.room, 12);
    EXPECT_EQ(+back.block.dishes[5].food, 44);
    ASSERT_NE(back.opinions, nullptr);
    // List elements count from 1, so this is the first and only opinion.
    EXPECT_EQ(*static_cast<int32_t*>(back.opinions->element(1)), 17);
    ASSERT_NE(back.activity_record, nullptr);
    EXPECT_EQ(back.activity_record->code, 35);
    ASSERT_EQ(back.activity_record->history.size(), 2u * ActivityRecord::day_entries);
    // The last byte of the history proves that all of it was read, not just its beginning.
    EXPECT_EQ(back.activity_record->history.back().result, 0x5A);
    EXPECT_EQ(save(back), first);

    // A history the day count cannot be, an opinion list that is not one
    // of 4-byte numbers or holds more than 65536: refused, nothing taken.
    const size_t record = block_at + 347;
    // Skips the activity record and the history with their lengths, and then the list's own
    // length, to reach the header: capacity at 0, count at 12, element size at 16.
    const size_t list = record + (2 + 48) + (2 + 1440) + 2;
    struct Bad
    {
        const char* what;
        size_t at;
        int32_t value;
        // How many of the value's low bytes are written. The day count is a 2-byte field, so
        // writing four would also damage the length of the history after it.
        int32_t bytes;
    };
    const Bad bad[] = {{"days -1", record + 2 + 46, -1, 2},
                       {"days 9000", record + 2 + 46, 9000, 2},
                       {"element size 8", list + 16, 8, 4},
                       {"capacity above 65536", list + 0, 70000, 4},
                       {"count above capacity", list + 12, 31, 4}};
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = first;
        std::memcpy(b.data() + c.at, &c.value, static_cast<size_t>(c.bytes));
        UnitGuest refused;
        // Differs from the saved 12, so it shows whether a refused load has already taken the
        // block.
        refused.block.room = 5;
        EXPECT_EQ(load(refused, b), 0);
        EXPECT_EQ(+refused.block.room, 5);
        EXPECT_EQ(refused.activity_record, nullptr);
        EXPECT_EQ(refused.opinions, nullptr);
    }
}

TEST_F(UnitSaveTest, AGuestsSavedRouteIsReadAndDropped)
{
    UnitGuest g;
    g.unit_type = 3;
    g.block.room = 3;
    g.block.route_first = 2;
    g.block.route_end = 9;
    // A route of node pointers as another build of the game wrote it.
    {
        File f;
        f.create(path.c_str(), 0, 1);
        // The qualified call writes just the common part of the unit, so that the test can write
        // the guest's block and the route behind it by hand.
        ASSERT_EQ(g.Unit::save(f), 1);
        // A copy, so that g itself never has a route word and can serve for the comparison at the
        // end.
        UnitGuestBlock b = g.block;
        // A word other than 0 says that a route follows, even when it is not the 1 that a save
        // writes.
        b.route = 0xDEADBEEF;
        ASSERT_TRUE(f.write(&b, sizeof b));
        Dynarr nodes(4, 16);
        const int32_t node = 0x1234;
        nodes.add(&node);
        nodes.add(&node);
        ASSERT_EQ(nodes.save(f), 1);
    }
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    UnitGuest back;
    ASSERT_EQ(load(back, bytes), 1);
    EXPECT_EQ(+back.block.route, 0u);
    EXPECT_EQ(+back.block.route_first, 0);
    EXPECT_EQ(+back.block.route_end, 0);
    EXPECT_EQ(+back.block.room, 3);
    // The load clears the two route positions, so g must lose them as well before both can save
    // the same bytes.
    g.block.route_first = g.block.route_end = 0;
    EXPECT_EQ(save(back), save(g));
}

TEST_F(UnitSaveTest, AGuestsLoadedNumbersAreHeldToTheirRanges)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    UnitGuest g;
    g.unit_type = 3;
    // Every comparison with a NaN is false, so plain limits would not reliably catch it. A rating
    // that is NaN loads as 0, while a mood becomes no_mood; finite values go to the nearest limit,
    // as 250 to 100 and -300 to -100.
    g.block.ratings[0] = nan;
    g.block.ratings[1] = 250.0f;
    g.block.overall_rating = -inf;
    g.block.moods[0] = nan;
    g.block.moods[1] = -300.0f;
    // Marks a missing mood and must come through unchanged.
    g.block.moods[2] = UnitGuest::no_mood;
    // An infinite sum is not held to a limit but starts again from 0, as the infinite overall
    // rating does.
    g.block.mood_sum = inf;
    g.block.satisfaction = 140.0f;
    // A wish state of 2 is kept, as the guest test above shows; 3 and -1 lie on either side of the
    // range and load as 0.
    g.block.wish_state = 3;
    UnitGuest back;
    ASSERT_EQ(load(back, save(g)), 1);
    EXPECT_EQ(+back.block.ratings[0], 0.0f);
    EXPECT_EQ(+back.block.ratings[1], 100.0f);
    EXPECT_EQ(+back.block.overall_rating, 0.0f);
    EXPECT_EQ(+back.block.moods[0], UnitGuest::no_mood);
    EXPECT_EQ(+back.block.moods[1], -100.0f);
    EXPECT_EQ(+back.block.moods[2], UnitGuest::no_mood);
    EXPECT_EQ(+back.block.mood_sum, 0.0f);
    EXPECT_EQ(+back.block.satisfaction, 100.0f);
    EXPECT_EQ(+back.block.wish_state, 0);
    g.block.wish_state = -1;
    ASSERT_EQ(load(back, save(g)), 1);
    EXPECT_EQ(+back.block.wish_state, 0);
}

} // namespace
