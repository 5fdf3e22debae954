// Rooms: sizes by direction, the conversions between layout and floor
// cells, the factory and the list, door numbers, cell predicates,
// occupancy, statistics and the saved form of rooms and room areas.
#include "RoomFixture.h"
#include "SavedListFile.h"

#include "items/ItemDoors.h"
#include "rooms/RoomKinds.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <fstream>
#include <iterator>

namespace {

using room_test::quarter;
using room_test::RoomFixture;

// An empty layer over the shared fixture. It gives the tests below their suite name and is the
// base that RoomSaveTest joins with a save file.
class RoomTest : public RoomFixture
{};

TEST_F(RoomTest, SizesFollowTheDirectionAndTheLayoutConvertsOntoTheRoom)
{
    Layout& l = layout(guest, 5, 3);
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        // The corners lie 8 cells apart, x = 2, 10, 18 and 26, so four rooms of at most 5 cells a
        // side stand on one floor without touching.
        Room& r = room(l, 2 + 8 * q, 4, q);
        const bool turned = q % 2 == 1;
        // The unary plus hands the macro a copy of the field instead of a reference to it. A 5 by
        // 3 layout gives a 3 by 5 room at the odd quarters.
        EXPECT_EQ(+r.width, turned ? 3 : 5);
        EXPECT_EQ(+r.height, turned ? 5 : 3);
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float a = 0.0f;
        // The whole layout, cells 0..4 by 0..2, has to cover exactly the room's rectangle at each
        // direction. With a layout angle of 0 the floor angle is the room's own direction: 64
        // steps a quarter, 256 a full turn.
        ASSERT_EQ(r.layout_to_floor(0, 0, 4, 2, 0.0f, x1, y1, x2, y2, a), 1);
        EXPECT_EQ(x1, +r.x);
        EXPECT_EQ(y1, +r.y);
        EXPECT_EQ(x2, r.last_column());
        EXPECT_EQ(y2, r.last_row());
        EXPECT_EQ(room_work::steps_of(a), q * 64);
        // And back again.
        const int32_t rect[4] = {1, 0, 3, 1};
        // The rectangle is off centre on both axes, so a mirrored or swapped axis shows up. At q =
        // 3 with 192 steps the two angles add up to 384, more than a full turn, and the way back
        // must still read 192.
        for (int32_t steps : {0, 64, 192}) {
            float turned_angle = 0.0f, back = 0.0f;
            int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
            r.layout_to_floor(rect[0], rect[1], rect[2], rect[3], room_work::radians_of(steps), x1,
                              y1, x2, y2, turned_angle);
            // A turn changes which corner is the lower one, so the conversion has to hand the
            // corners back in ascending order.
            EXPECT_LE(x1, x2);
            EXPECT_LE(y1, y2);
            ASSERT_EQ(r.floor_to_layout(x1, y1, x2, y2, turned_angle, lx1, ly1, lx2, ly2, back), 1);
            EXPECT_EQ(lx1, rect[0]);
            EXPECT_EQ(ly1, rect[1]);
            EXPECT_EQ(lx2, rect[2]);
            EXPECT_EQ(ly2, rect[3]);
            EXPECT_EQ(room_work::steps_of(back), steps);
        }
    }
}

TEST_F(RoomTest, AQuarterTurnTakesTheLayoutsXOntoTheFloorsY)
{
    Layout& l = layout(guest, 6, 4);
    Room& r = room(l, 10, 20, 1); // 4 wide, 6 deep
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float a = 0.0f;
    // The room covers x 10..13 and y 20..25. Layout x = 1 becomes y = 20 + 1 = 21, and layout y =
    // 0 counts back from the far side: x = 10 + 4 - 1 - 0 = 13.
    r.layout_to_floor(1, 0, 1, 0, 0.0f, x1, y1, x2, y2, a);
    EXPECT_EQ(x1, 13);
    EXPECT_EQ(y1, 21);
    EXPECT_NEAR(a, quarter, 1e-5f);
}

TEST_F(RoomTest, OtherAnglesConvertNothing)
{
    Layout& l = layout(guest, 4, 4);
    Room& r = room(l, 2, 2);
    // 0.3 radians is no multiple of a quarter turn, so no mapping of cells onto cells exists and
    // both conversions have to return 0.
    r.direction = 0.3f;
    // Both calls share these outputs. Four nines add up to the 36 checked below, which shows that
    // a refused conversion writes nothing.
    int32_t x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    float a = 5.0f;
    EXPECT_EQ(r.layout_to_floor(0, 0, 1, 1, 0.0f, x1, y1, x2, y2, a), 0);
    EXPECT_EQ(r.floor_to_layout(0, 0, 1, 1, 0.0f, x1, y1, x2, y2, a), 0);
    EXPECT_EQ(x1 + y1 + x2 + y2, 36) << "outputs untouched";
    EXPECT_EQ(a, 5.0f);
    // A floor turned by a quarter: the room's direction counts against it.
    floor->direction = quarter;
    r.direction = quarter;
    EXPECT_EQ(r.relative_direction(), 0);
    floor->direction = 0.0f;
}

TEST_F(RoomTest, TheFactoryMakesTheKindOfEachCode)
{
    // Codes can share a class: 22 and 29 make the same one as 5, and 14 the same as 11. The codes
    // paired with "room" have no class of their own and give a plain Room.
    const struct
    {
        int32_t code;
        const char* kind;
    } cases[] = {{1, "1"},    {2, "2"},    {3, "3"},    {4, "4"},     {5, "5"},     {22, "5"},
                 {29, "5"},   {7, "7"},    {8, "8"},    {10, "10"},   {11, "11"},   {14, "11"},
                 {0, "room"}, {6, "room"}, {9, "room"}, {15, "room"}, {21, "room"}, {30, "room"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<Room> r(Room::create(c.code));
        // The room keeps the code it was asked for even where the class is shared, so 22 stays 22
        // in a RoomKind5.
        EXPECT_EQ(+r->type_code, +c.code);
        std::string got = "room";
        // The first cast that succeeds names the class, and "room" stays when none does.
        if (dynamic_cast<RoomKind1*>(r.get()))
            got = "1";
        else if (dynamic_cast<RoomKind2*>(r.get()))
            got = "2";
        else if (dynamic_cast<RoomKind3*>(r.get()))
            got = "3";
        else if (dynamic_cast<RoomKind4*>(r.get()))
            got = "4";
        else if (dynamic_cast<RoomKind5*>(r.get()))
            got = "5";
        else if (dynamic_cast<RoomKind7*>(r.get()))
            got = "7";
        else if (dynamic_cast<RoomKind8*>(r.get()))
            got = "8";
        else if (dynamic_cast<RoomKind10*>(r.get()))
            got = "10";
        else if (dynamic_cast<RoomKind11*>(r.get()))
            got = "11";
        EXPECT_EQ(got, +c.kind);
    }
}

TEST_F(RoomTest, AFreedNumberIsGivenOutAtOnce)
{
    const int32_t a = room_list.create(1), b = room_list.create(1), c = room_list.create(2);
    // Removing the middle of three leaves a gap between used numbers. The next create has to fill
    // it instead of adding a number at the end.
    room_list.remove(b);
    EXPECT_EQ(room_list.get(b), nullptr);
    // The freed number belonged to a room of code 1 and goes to one of code 3, so reuse does not
    // depend on the kind.
    EXPECT_EQ(room_list.create(3), b);
    EXPECT_EQ(+room_list.get(b)->number, b);
    EXPECT_NE(a, c);
    room_list.remove(999); // nothing there
}

TEST_F(RoomTest, DoorsShowTheRoomsNumberOnItsFloor)
{
    type(67, 17, 'D');
    type(68, 17, 'D');
    const int32_t swing = def(67), plain = def(68);
    Layout& l = layout(guest, 5, 5);
    LayoutArea& a = area_in(l, bath, 2, 2, 4, 4);
    // The order of these calls gives the items their numbers in the layout: this door becomes 1
    // and the one in the area 2, which is how they are looked up below.
    add_to(l, swing, 2, 0, 2, 0);
    add_to(l, swing, 4, 3, 4, 3, 0, a.number);
    add_to(l, plain, 1, 0, 1, 0);
    Room& r = room(l, 3, 3);
    // The number is set once the room has its copies of the layout's items, so it has to reach
    // doors that already exist.
    r.set_number_on_floor(7);
    // The layout's item is only the key here; copy_of finds this room's own copy of it, and that
    // copy carries the number.
    auto* door = dynamic_cast<ItemDoor*>(r.copy_of(l.item_number(1)));
    auto* in_area = dynamic_cast<ItemDoor*>(r.copy_of(l.item_number(2)));
    ASSERT_NE(door, nullptr);
    ASSERT_NE(in_area, nullptr);
    EXPECT_EQ(+door->texture_number, 7);
    // A door of the room itself also takes the floor's level as its style.
    EXPECT_EQ(+door->style, +floor->level);
    EXPECT_NE(+in_area->texture_number, 7) << "a door of an area keeps its own";
}

TEST_F(RoomTest, CellsOfTheRoomsSurfaces)
{
    Layout& l = layout(guest, 6, 6);
    // The room covers floor cells 2..7 both ways. The area's layout cells 2..4 therefore land on
    // 4..6, which makes (4, 4) its corner wall and (5, 5) its one inside cell. The area is added
    // after the room, and the room's answers have to take it in.
    Room& r = room(l, 2, 2);
    area_in(l, bath, 2, 2, 4, 4);
    // Floor and ceiling: outside areas or on an area's wall.
    EXPECT_TRUE(r.cell_has_floor_tile(3, 3));
    EXPECT_TRUE(r.cell_has_floor_tile(4, 4)) << "the area's wall";
    EXPECT_FALSE(r.cell_has_floor_tile(5, 5)) << "the area's inside";
    EXPECT_FALSE(r.cell_has_ceiling_tile(5, 5));
    // A pool basin takes away the floor tile but leaves the ceiling above it, so the two
    // predicates may differ on the same cell.
    cell(3, 3).put(FloorGridCell::pool, FloorGridCell::pool_basin);
    EXPECT_FALSE(r.cell_has_floor_tile(3, 3));
    EXPECT_TRUE(r.cell_has_ceiling_tile(3, 3));
    EXPECT_FALSE(r.cell_has_cover_tile(2, 2)) << "a wall";
    EXPECT_TRUE(r.cell_has_cover_tile(3, 3));
    // Wall faces: towards an open cell of the room.
    EXPECT_EQ(r.wall_face_kind(2, 3, 0), 1);
    EXPECT_EQ(r.wall_face_kind(2, 3, 2), 0) << "outside the room";
    EXPECT_EQ(r.wall_face_kind(3, 3, 0), 0) << "no wall";
    // A door in the same wall cell changes the answer for the same side from 1 to 3.
    cell(2, 3).put(FloorGridCell::door, 1);
    EXPECT_EQ(r.wall_face_kind(2, 3, 0), 3);
}

TEST_F(RoomTest, OccupancyAndStatistics)
{
    Layout& l = layout(guest, 4, 4);
    Room& r = room(l, 2, 2);
    // The booking comes before the guest moves in. Once the room is occupied, day 0 has to show
    // one occupied and none reserved, so that the booking does not count twice.
    l.book(0, 1);
    r.set_occupied(1);
    EXPECT_EQ(+r.occupied, 1);
    EXPECT_EQ(+l.day_entry(0).occupied, 1);
    EXPECT_EQ(+l.day_entry(0).reserved, 0);
    // Both fields get values first, so that the zeros after clear_occupancy prove something.
    r.guest_unit = 5, r.customer = 6;
    r.clear_occupancy();
    EXPECT_EQ(r.occupied + r.guest_unit + r.customer, 0);

    r.add_to_account(0, 10.0f, false);
    // With the last argument true, an amount for a figure other than 0 goes to the layout's
    // revenue and leaves the room's figure alone.
    r.add_to_account(2, 4.0f, true); // only income: figure 0 alone would grow
    r.add_to_account(3, 1.0f, false);
    EXPECT_FLOAT_EQ(+r.month_stats[0], 10.0f);
    EXPECT_FLOAT_EQ(+r.month_stats[2], 0.0f);
    EXPECT_FLOAT_EQ(+r.month_stats[3], 1.0f);
    // All three amounts count as revenue, 10 + 4 + 1 = 15, although figure 2 stayed at 0.
    EXPECT_FLOAT_EQ(+l.revenue_month, 15.0f);
    // Pairs of the number passed in and the month_stats index it lands on: 1 goes to 2 and 2 to 3,
    // while 4 and 5 keep their place.
    const int32_t mapped[][2] = {{1, 2}, {2, 3}, {4, 4}, {5, 5}};
    for (const auto& m : mapped)
        r.add_to_statistic(m[0], 1.0f, true);
    r.add_to_statistic(3, 1.0f, true); // mapped to none
    EXPECT_FLOAT_EQ(+r.month_stats[2], 1.0f);
    // Figure 3 already held 1 from add_to_account, and statistic 2 adds another 1 to it.
    EXPECT_FLOAT_EQ(+r.month_stats[3], 2.0f);
    EXPECT_FLOAT_EQ(+r.month_stats[4], 1.0f);
    EXPECT_FLOAT_EQ(+r.month_stats[5], 1.0f);
    // Four mapped amounts and the unmapped one make 5: an amount without a figure in the room
    // still counts as a cost of the layout.
    EXPECT_FLOAT_EQ(+l.costs_month, 5.0f);
    // The figures are copied first because rolling moves them to last month and clears the current
    // ones.
    float before[Room::stat_count];
    std::memcpy(before, r.month_stats, sizeof before);
    r.roll_statistics();
    EXPECT_EQ(std::memcmp(r.last_month_stats, before, sizeof before), 0);
    for (float v : r.month_stats)
        EXPECT_EQ(v, 0.0f);
}

TEST_F(RoomTest, DyeReachesTheAreasRecord)
{
    Layout& l = layout(guest, 6, 6);
    Room& r = room(l, 2, 2);
    LayoutArea& a = area_in(l, bath, 1, 1, 3, 3);
    r.set_dye(4, a.number);
    EXPECT_EQ(+r.dye, 4);
    EXPECT_EQ(+a.dye, 4);
    // Area number 0 does not match this area, so the new dye must not spill over into its record.
    r.set_dye(2, 0);
    EXPECT_EQ(+a.dye, 4) << "another area";
}

// ---- saved form

class RoomSaveTest : public RoomTest, public SavedListFile
{
protected:
    RoomSaveTest() : SavedListFile("rooms.sav") {}
    // The rooms and areas leave their lists without taking anything down.
    static void forget_all()
    {
        // Numbers start at 1, and count() takes in slots whose room was removed, hence the null
        // test. The marks must be cleared before free(), or the rooms would take their walls off
        // the grid as they go.
        for (int32_t n = 1; n <= room_list.count(); ++n)
            if (Room* r = room_list.get(n))
                r->built = 0, r->walls_counted = 0;
        for (int32_t n = 1; n <= room_area_list.count(); ++n)
            if (RoomArea* a = room_area_list.get(n))
                a->walls_counted = 0;
        room_list.free();
        room_area_list.free();
    }
};

TEST_F(RoomSaveTest, RoomsAndTheirKindsRoundTripByteExact)
{
    Layout& g = layout(guest, 5, 4);
    Layout& b = layout(bar, 4, 4);
    Layout& r3 = layout(3, 4, 4);
    type(2, 5, 'G');
    add_to(g, def(2), 2, 2, 2, 2);
    area_in(g, 15, 1, 1, 3, 3);
    // The rooms get the numbers 1 to 4 in order of creation: this turned one is 1, the bar room 3.
    Room& a = room(g, 2, 2, 1);
    room(g, 10, 2);
    Room& bar_room = room(b, 18, 2);
    room(r3, 24, 2);
    // A cast to a reference throws when the type does not fit, so a bar room of the wrong class
    // ends the test here.
    auto& menus = dynamic_cast<RoomKind2&>(bar_room).menu;
    menus[7] = std::make_unique<Dynarr>(4, 30);
    const int32_t dish = 33;
    menus[7]->add(&dish);
    dynamic_cast<RoomKind2&>(bar_room).update_menu_rows(2);
    a.month_stats[3] = 2.5f;
    room_list.remove(2); // a blank slot and a freed number
    save(room_list);
    // The bytes are kept before the lists are emptied. They are both what load reads and the
    // measure for the second save.
    const std::string first = bytes();
    forget_all();
    ASSERT_EQ(load(room_list), 1);
    // The blank slot has to survive as a blank. If it closed up, the rooms after it would move to
    // other numbers, and the bar room is looked up as 3 below.
    EXPECT_EQ(room_list.get(2), nullptr);
    Room& back = *room_list.get(1);
    EXPECT_TRUE(dynamic_cast<RoomKind1*>(&back));
    // The 5 by 4 layout at one quarter turn is 4 cells wide.
    EXPECT_EQ(+back.width, 4);
    EXPECT_EQ(back.item_count(), 1);
    EXPECT_EQ(back.area_count(), 1);
    EXPECT_FLOAT_EQ(+back.month_stats[3], 2.5f);
    EXPECT_EQ(+back.built, 1) << "grid flags as saved";
    auto& back_menus = dynamic_cast<RoomKind2&>(*room_list.get(3)).menu;
    ASSERT_NE(back_menus[7], nullptr);
    EXPECT_EQ(Floor::list_entry(back_menus[7].get(), 1), 33);
    ASSERT_NE(back_menus[6], nullptr) << "reset makes every list";
    EXPECT_EQ(back_menus[6]->count(), 0);
    save(room_list);
    // Comparing whole files also covers the fields that none of the checks above names.
    EXPECT_EQ(bytes(), first);
    EXPECT_EQ(room_list.create(1), 2) << "the free list came back";
}

TEST_F(RoomSaveTest, RoomAreasComeBackOfTheirLayoutAreasKind)
{
    Layout& g = layout(guest, 8, 8);
    area_in(g, 15, 1, 1, 3, 3);
    area_in(g, 26, 4, 4, 6, 6);
    area_in(g, bath, 4, 1, 6, 3);
    Room& r = room(g, 2, 2);
    // The room holds its areas in the reverse order of the layout: the first one laid out is
    // number 3 here, and the one of kind 26 is number 2.
    auto* pair = dynamic_cast<RoomAreaKind15*>(r.get_area(3));
    auto* held = dynamic_cast<RoomAreaKind26*>(r.get_area(2));
    ASSERT_NE(pair, nullptr);
    ASSERT_NE(held, nullptr);
    pair->user1 = 12;
    held->holder = 4, held->use_count = 2;
    // free() destroys the areas, so their numbers are noted now; the old pointers may not be used
    // after it.
    const int32_t pair_number = pair->number, held_number = held->number;
    save(room_area_list);
    const std::string first = bytes();
    // None of the three areas was removed, so no slot is empty and no null test is needed.
    for (int32_t n = 1; n <= room_area_list.count(); ++n)
        room_area_list.get(n)->walls_counted = 0;
    room_area_list.free();
    ASSERT_EQ(load(room_area_list), 1);
    auto* pair_back = dynamic_cast<RoomAreaKind15*>(room_area_list.get(pair_number));
    ASSERT_NE(pair_back, nullptr);
    EXPECT_EQ(+pair_back->user1, 12);
    // The mark was cleared only after the save, so the 1 comes from the file. The sector pointer,
    // by contrast, has to come back as null.
    EXPECT_EQ(+pair_back->walls_counted, 1);
    EXPECT_EQ(pair_back->world_sector, nullptr);
    auto* held_back = dynamic_cast<RoomAreaKind26*>(room_area_list.get(held_number));
    ASSERT_NE(held_back, nullptr);
    EXPECT_EQ(+held_back->use_count, 2);
    save(room_area_list);
    EXPECT_EQ(bytes(), first);
}

TEST_F(RoomSaveTest, ARoomMustLieOnItsFloorWithItsLayoutsTurnedSize)
{
    Layout& g = layout(guest, 5, 4);
    room(g, 2, 2);
    save(room_list);
    const std::string good = bytes();
    // Count, code, then the record's block length: the image starts at 10.
    const size_t base = 10;
    const struct
    {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {{"no such floor", 8, 77},      {"no such layout", 4, 77}, {"off the grid", 33, 30},
                 {"a negative corner", 37, -1}, {"the wrong size", 25, 4}, {"a width of 0", 25, 0}};
    RecordingServices services;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the good bytes again, so exactly one field is wrong at a time.
        std::string b = good;
        std::memcpy(&b[base + c.at], &c.value, 4);
        write(b);
        // The list is emptied first, so that a room found at number 1 could only have come from
        // the damaged file.
        forget_all();
        services.log.clear();
        // A refused record has to fail the load, leave no room behind and report exactly one
        // error.
        EXPECT_EQ(load(room_list), 0);
        EXPECT_EQ(room_list.get(1), nullptr);
        EXPECT_EQ(services.log.texts_of("save.set_last_error").size(), 1u);
    }
    std::string off_angle = good;
    const float odd = 0.4f;
    // The direction stands at 21 in the record, before the width at 25. 0.4 radians is no quarter
    // turn.
    std::memcpy(&off_angle[base + 21], &odd, 4);
    write(off_angle);
    forget_all();
    EXPECT_EQ(load(room_list), 0) << "no right angle";
    std::string short_record = good;
    // Byte 8, after the count and the code, is the low byte of the block length. It goes from 180
    // to 179 while the high byte stays 0.
    short_record[8] = static_cast<char>(179);
    write(short_record);
    forget_all();
    EXPECT_EQ(load(room_list), 0) << "a block of 179 bytes";
}

TEST_F(RoomSaveTest, AMisSizedKindBlockOrABadAreaFails)
{
    Layout& b = layout(3, 4, 4);
    room(b, 2, 2);
    save(room_list);
    std::string bad = bytes();
    // The kind's block follows the 180-byte record and the room's three lists.
    const std::string good = bad;
    // The block's length word (32) before the block of a room without
    // staff at service level 5, the last such.
    std::string block(32, '\0');
    block[28] = 5;
    size_t at = std::string::npos;
    // Each candidate takes 34 bytes: a length word of 32, low byte first, then the 32-byte block.
    // The loop bound keeps all the indexing inside the string, and the last match wins.
    for (size_t p = 0; p + 34 <= good.size(); ++p)
        if (good[p] == 32 && good[p + 1] == 0 && good.compare(p + 2, 32, block) == 0)
            at = p;
    ASSERT_NE(at, std::string::npos);
    // Only the length word changes. The block itself is intact, so the size check alone has to
    // fail the load.
    bad[at] = 31;
    write(bad);
    forget_all();
    EXPECT_EQ(load(room_list), 0);

    Layout& g = layout(guest, 8, 8);
    // The earlier layout had no areas, so this one is the first entry of the saved list and base
    // points at its record.
    area_in(g, bath, 1, 1, 3, 3);
    room(g, 10, 10);
    save(room_area_list);
    const std::string areas = bytes();
    const size_t base = 4 + 4 + 2; // count, kind, block length
    // Pairs of an offset in the area's record and a value to put there. The field at 21 is tried
    // with two bad values, those at 29 and 9 with one each.
    for (const auto& [off, value] :
         std::vector<std::pair<size_t, int32_t>>{{21, 30}, {21, 9}, {29, 40}, {9, 99}}) {
        std::string a = areas;
        std::memcpy(&a[base + off], &value, 4);
        write(a);
        for (int32_t n = 1; n <= room_area_list.count(); ++n)
            if (RoomArea* ra = room_area_list.get(n))
                ra->walls_counted = 0;
        room_area_list.free();
        EXPECT_EQ(load(room_area_list), 0) << off << " " << value;
    }
}

TEST_F(RoomSaveTest, AKindCodeNotOfItsLayoutIsRefusedAndTakesNothingDown)
{
    Layout& g = layout(guest, 5, 4);
    area_in(g, bath, 1, 1, 2, 2);
    room(g, 2, 2);
    save(room_list);
    const std::string rooms = bytes();
    save(room_area_list);
    const std::string areas = bytes();
    // The cells are copied while the room still stands: (2, 2) is the room's corner and (3, 3) the
    // area's. Both lie on walls that a failed load could take off the grid.
    const FloorGridCell wall_cell = cell(2, 2), area_cell = cell(3, 3);
    RecordingServices services;
    // The code stands after the slot count; each would make another class
    // (or the same one) than the one the record was saved from.
    for (const int32_t code : {5, 999, -3}) {
        SCOPED_TRACE(code);
        std::string b = rooms;
        std::memcpy(&b[4], &code, 4);
        write(b);
        forget_all();
        services.log.clear();
        EXPECT_EQ(load(room_list), 0);
        EXPECT_EQ(room_list.get(1), nullptr);
        EXPECT_EQ(services.log.texts_of("save.set_last_error").size(), 1u);
        // Whatever was made for the refused record is gone by now. Had it taken its walls down on
        // the way, this cell would differ from the copy.
        EXPECT_EQ(std::memcmp(&cell(2, 2), &wall_cell, sizeof wall_cell), 0)
            << "the walls stay counted";
    }
    // The good rooms are loaded again, so that the area records below are read with their room in
    // place.
    forget_all();
    write(rooms);
    ASSERT_EQ(load(room_list), 1);
    for (const int32_t kind : {17, 15, 999}) {
        SCOPED_TRACE(kind);
        std::string b = areas;
        // The kind follows the 4-byte count, just as the code does in the list of rooms.
        std::memcpy(&b[4], &kind, 4);
        write(b);
        for (int32_t n = 1; n <= room_area_list.count(); ++n)
            if (RoomArea* ra = room_area_list.get(n))
                ra->walls_counted = 0;
        room_area_list.free();
        EXPECT_EQ(load(room_area_list), 0);
        EXPECT_EQ(room_area_list.get(1), nullptr);
        EXPECT_EQ(std::memcmp(&cell(3, 3), &area_cell, sizeof area_cell), 0);
    }
}

TEST_F(RoomSaveTest, AListsSpareRoomIsNotKeptSoTheRoomReadsBackWhereverItStands)
{
    Layout& g = layout(guest, 5, 4);
    type(2, 5, 'G');
    add_to(g, def(2), 2, 2, 2, 2);
    room(g, 2, 2);
    save(room_list);
    std::string b = bytes();
    // The items list's header block follows the 180-byte record: its
    // capacity first. A thousand entries of room, which only a file with
    // that much behind the list may claim.
    const size_t capacity_at = 4 + 4 + 2 + 180 + 2;
    const int32_t big = 1000;
    std::memcpy(&b[capacity_at], &big, 4);
    write(b + std::string(8000, '\0'));
    forget_all();
    ASSERT_EQ(load(room_list), 1);
    const Room& back = *room_list.get(1);
    // The file claimed 1000 entries of capacity but holds one item, and the loaded list keeps room
    // for just that one.
    EXPECT_EQ(back.items->capacity(), 1);
    EXPECT_EQ(back.item_count(), 1);
    // This save has no padding behind it. Had the capacity of 1000 been kept, the file would claim
    // more than it holds and the next load would fail.
    save(room_list);
    forget_all();
    EXPECT_EQ(load(room_list), 1) << "saved again, the room reads back";
    EXPECT_EQ(room_list.get(1)->item_count(), 1);
}

} // namespace
