// The pickable groups: the "itempickgrp" table from texts written here,
// through its cache, with its limits and format faults; and the groups of a
// placed item: slots made from the rows, placed by the holder's and the
// group's quarter turns, refilled, found by kind and gone with the holder.
#include "TableBuild.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemPickGroup.h"
#include "items/ItemTables.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "ilib/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A quarter turn and one degree, both in radians. Table texts give angles in degrees, while items
// and groups use radians, so 90 in a text is compared with quarter.
constexpr float quarter = 1.5707964f;
constexpr float degree = 0.017453292f;

struct Slot
{
    std::string label;
    std::string code;
    float x = 0.0f;
    float y = 0.0f;
    float degrees = 0.0f;
};

// Builds the text of one table row. A negative count writes the real number of slots; another
// value lets a test declare more slots than the text holds, as the malformed rows do.
std::string group_text(const std::string& code, const std::vector<Slot>& slots, int count = -1)
{
    std::string t = "Code " + code + "\r\nPickableItemCount " +
                    std::to_string(count < 0 ? static_cast<int>(slots.size()) : count) + "\r\n";
    for (const Slot& s : slots)
        t += "PickableItemLabel " + s.label + " PickableItemCode " + s.code + " PickableItemX " +
             std::to_string(s.x) + " PickableItemY " + std::to_string(s.y) + " PickableItemHDir " +
             std::to_string(s.degrees) + "\r\n";
    return t;
}

// One group as a definition lists it: the code of a table row, its offset from the holder, and a
// direction in radians, unlike the degrees of Slot.
struct Group
{
    std::string code;
    float x = 0.0f;
    float y = 0.0f;
    float direction = 0.0f;
};

class PickGroupTest : public test_tables::InstallFolderTest
{
protected:
    // Definitions point into these vectors, so they must live as long as the items made from them.
    // A deque keeps earlier elements in place when another is added.
    std::deque<std::vector<ItemPickable>> records;

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        item_res.loaded = 1;
    }
    void TearDown() override
    {
        // Items go first, while the definitions they were made from are still loaded.
        item_array.clear();
        clear_test_units();
        item_res.unload();
        InstallFolderTest::TearDown();
        item_pick_grp_res.unload();
    }

    // A definition named code, found by name from the next one on.
    int32_t add_def(const char* code, int16_t class_id = 0, float tall = 0.0f)
    {
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 1));
        // snprintf cuts a name that is too long and still ends it with a zero, so the fixed field
        // cannot overflow.
        std::snprintf(d->head.name, sizeof d->head.name, "%s", code);
        d->class_id = class_id;
        d->tall = tall;
        d->light_time_number = -1;
        // The name went in after the row was appended, so the index has to be sorted again before
        // a search by name can find it.
        item_res.sort_name_index();
        return d->head.number;
    }
    // The definition's groups, by group code of the table read.
    void set_groups(int32_t n, const std::vector<Group>& groups)
    {
        std::vector<ItemPickable>& r = records.emplace_back();
        for (const Group& g : groups)
            r.push_back(
                ItemPickable{0, item_pick_grp_res.find(g.code.c_str()), g.x, g.y, g.direction});
        item_res.row(n)->group_count = static_cast<int32_t>(r.size());
        // The pointer is taken once the vector is full; a later push_back could move the data and
        // leave the definition with a stale address. A definition without groups gets null.
        item_res.parts_for(n).groups = r.empty() ? nullptr : r.data();
    }
    void write_groups(const std::vector<std::string>& texts)
    {
        archive_bytes::Entries members;
        // One archive member per text, named G0.TXT, G1.TXT and so on, each giving one row.
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"G" + std::to_string(i) + ".TXT", texts[i]});
        dir.write("ITEM/itempickgrp.res", archive_bytes::reslx(members));
    }
    static const PickableGroupRow& row(const char* code)
    {
        // The code must exist in the table, as the row is dereferenced without a check.
        return *item_pick_grp_res.row(item_pick_grp_res.find(code));
    }
    static Item& item(int32_t n) { return *item_array.get(n); }
};

using PickGroupDeathTest = PickGroupTest;

TEST_F(PickGroupTest, RowsComeBackFromTheCacheWithKindsAndLinkedDefinitions)
{
    // Both definitions are added before the build, so that the item codes in the rows can be
    // linked to their numbers. The texts spell them in another case on purpose: "plate01" must
    // find PLATE01.
    const int32_t plate = add_def("PLATE01");
    const int32_t glass = add_def("Glass01");
    std::vector<Slot> many;
    for (int i = 0; i < 32; ++i)
        many.push_back({"Drink", "GLASS01", float(i)});
    write_groups({group_text("Setting", {{"plate", "plate01", 1.5f, -2.0f, 90.0f},
                                         {"WINE2", "glass01", 0.0f, 3.0f, -45.0f},
                                         {"Bogus", "NONE", 0.0f, 0.0f, 0.0f},
                                         {"None", "NoSuchItem", 0.0f, 0.0f, 0.0f}}),
                  group_text("Empty", {}), group_text("Full", many)});
    build_and_reload({&item_pick_grp_res});
    ASSERT_EQ(item_pick_grp_res.count, 3);

    const PickableGroupRow& s = row("SETTING");
    // The unary plus passes a plain value instead of a reference to the row's field, and makes a
    // one-byte count print as a number.
    ASSERT_EQ(+s.slot_count, 4);
    EXPECT_EQ(+s.slots_slot, 0u);
    const struct
    {
        uint8_t kind;
        int32_t item;
        float x, y, direction;
    } slots[] = {
        {1, plate, 1.5f, -2.0f, 90.0f * degree},
        {7, glass, 0.0f, 3.0f, -45.0f * degree},
        {0, 0, 0.0f, 0.0f, 0.0f}, // unknown label, "None" code
        {0, 0, 0.0f, 0.0f, 0.0f}, // unknown code
    };
    for (int32_t j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const auto& e = slots[j - 1];
        EXPECT_EQ(s.slot_kind(j), e.kind);
        EXPECT_EQ(s.slot_item(j), e.item);
        EXPECT_FLOAT_EQ(s.slot_x(j), e.x);
        EXPECT_FLOAT_EQ(s.slot_y(j), e.y);
        EXPECT_FLOAT_EQ(s.slot_dir(j), e.direction);
    }
    // Slots are numbered from 1, so 0 and 5 lie on either side of the four. There slot() gives
    // null, and the readers built on it give 0 instead of following the null.
    for (int32_t j : {0, 5}) {
        EXPECT_EQ(s.slot(j), nullptr);
        EXPECT_EQ(s.slot_item(j), 0);
        EXPECT_EQ(s.slot_x(j), 0.0f);
    }

    const PickableGroupRow& e = row("empty");
    EXPECT_EQ(+e.slot_count, 0);
    // A row without slots has no slot array at all, so callers get null rather than a pointer to
    // an empty one.
    EXPECT_EQ(item_pick_grp_res.slots(e.head.number), nullptr);
    EXPECT_EQ(e.slot(1), nullptr);

    const PickableGroupRow& f = row("FULL");
    ASSERT_EQ(+f.slot_count, 32);
    EXPECT_EQ(f.slot_item(32), glass);
    EXPECT_FLOAT_EQ(f.slot_x(32), 31.0f);
    // The three rows are numbered 1 to 3; 0 and 4 name none.
    EXPECT_EQ(item_pick_grp_res.slots(0), nullptr);
    EXPECT_EQ(item_pick_grp_res.slots(4), nullptr);
}

TEST_F(PickGroupDeathTest, AMalformedRowIsRefused)
{
    // A well-formed slot, so the rows that use it are refused for their count alone. With 33
    // declared and one present, the message is about the limit and not the end of the file, so the
    // count is checked before slots are read. 256 is stopped earlier still, by the range of the
    // number.
    const Slot one{"Plate", "X", 1, 2, 3};
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {group_text("G", {one}, 33), "The pickable item count is larger than 32\\."},
        {group_text("G", {}, 256), "256 is not in range between 0 and 255\\."},
        {group_text(std::string(33, 'A'), {}), "exceeds 32 characters\\."},
        {"Code G\r\nCount 1\r\n", "Cannot find string \"PickableItemCount\"\\."},
        {"Code G\r\nPickableItemCount 1\r\nPickableItemLabel Plate PickableItemCode X "
         "PickableItemY 1\r\n",
         "Cannot find string \"PickableItemX\"\\."},
        {group_text("G", {one}, 2), "Invalid end of file\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_groups({c.text});
        // The build runs in a child process, so its exit with 254 does not end the test program.
        // The messages are regular expressions, hence the escaped dots. The file is written
        // before, outside the child, which then reads it.
        EXPECT_EXIT(build_and_reload({&item_pick_grp_res}), testing::ExitedWithCode(254),
                    c.message);
    }
}

// ---- the groups of an item

class ItemGroupTest : public PickGroupTest
{
protected:
    int32_t plate = 0;
    int32_t fork = 0;
    int32_t glass = 0;

    void SetUp() override
    {
        PickGroupTest::SetUp();
        // Needed before the build, as the rows below refer to these definitions by code.
        plate = add_def("PLATE");
        fork = add_def("FORK");
        glass = add_def("GLASS");
        // The slots mix what a row may leave out: slot 2 has an item but no kind, slot 4 a kind
        // but no item. SETTING is used for placing, filling and searching in the tests below.
        write_groups({group_text("SETTING", {{"Plate", "PLATE", 0, 5, 0},
                                             {"None", "FORK", 2, 0, 90},
                                             {"Fork", "FORK", 0, 0, 0},
                                             {"Drink", "None", 0, 0, 0}}),
                      group_text("LAPTOP", {{"Laptop", "GLASS", 1, 1, 0}})});
        build_and_reload({&item_pick_grp_res});
    }
};

TEST_F(ItemGroupTest, EachGroupOfTheDefinitionGetsItsRowsSlotsAsItems)
{
    const int32_t table = add_def("TABLE");
    // The unknown code stands in the middle to show that it keeps its place: LAPTOP is still group
    // 3, not 2.
    set_groups(table, {{"SETTING"}, {"NOSUCH"}, {"LAPTOP"}});
    Item& t = item(item_array.add_item(table));
    ASSERT_EQ(t.pick_group_count, 3);
    for (int32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const PickGroupEntry* e = PickableItemGroup::get(t, i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->holder_def, table);
        EXPECT_EQ(e->group, i);
    }
    EXPECT_EQ(PickableItemGroup::get(t, 1)->slot_count, 4);
    // A group naming no row has no slots.
    EXPECT_EQ(PickableItemGroup::get(t, 2)->slot_count, 0);
    EXPECT_EQ(PickableItemGroup::get(t, 2)->slots, nullptr);
    EXPECT_EQ(PickableItemGroup::get_slot(t, 2, 1), nullptr);

    const struct
    {
        // Definition 0 marks slot 4 of group 1, whose code is "None": no item is made for it, and
        // it counts as not present.
        int32_t i, j, def;
    } slots[] = {{1, 1, plate}, {1, 2, fork}, {1, 3, fork}, {1, 4, 0}, {3, 1, glass}};
    for (const auto& s : slots) {
        SCOPED_TRACE(testing::Message() << s.i << "." << s.j);
        EXPECT_EQ(PickableItemGroup::slot_code(t, s.i, s.j), s.def);
        EXPECT_EQ(PickableItemGroup::slot_default(t, s.i, s.j), s.def);
        EXPECT_EQ(PickableItemGroup::slot_present(t, s.i, s.j), s.def != 0);
        const Item* it = item_array.get(PickableItemGroup::slot_item(t, s.i, s.j));
        ASSERT_EQ(it != nullptr, s.def != 0);
        if (it) {
            EXPECT_EQ(it->def_number, s.def);
            EXPECT_EQ(it->holder, t.number);
        }
    }
    // One step outside the range on both indexes: groups 0 and 4, slots 0 and 5. Reading gives
    // nothing and set_slot refuses.
    for (const auto& ij : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 5}}) {
        EXPECT_EQ(PickableItemGroup::get_slot(t, ij.first, ij.second), nullptr);
        EXPECT_EQ(PickableItemGroup::slot_item(t, ij.first, ij.second), 0);
        EXPECT_FALSE(PickableItemGroup::slot_present(t, ij.first, ij.second));
        EXPECT_FALSE(PickableItemGroup::set_slot(t, ij.first, ij.second, plate));
    }
    EXPECT_EQ(PickableItemGroup::get(t, 0), nullptr);

    const int32_t bare = add_def("BARE");
    Item& b = item(item_array.add_item(bare));
    EXPECT_EQ(b.pick_group_count, 0);
    EXPECT_EQ(b.pick_groups, nullptr);
}

TEST_F(ItemGroupTest, ASlotStandsAtTheGroupAndSlotOffsetsTurnedInTurn)
{
    // Slot 1 of SETTING sits at (0, 5) in the group, slot 2 at (2, 0)
    // turned by 90 degrees more.
    const struct
    {
        float holder_dir;
        float group_dir;
        int32_t j;
        float x, y, direction;
    } cases[] = {
        {0.0f, 0.0f, 1, 110.0f, 205.0f, 0.0f},
        {quarter, 0.0f, 1, 95.0f, 210.0f, quarter},
        {2 * quarter, 0.0f, 1, 90.0f, 195.0f, 2 * quarter},
        {3 * quarter, 0.0f, 1, 105.0f, 190.0f, 3 * quarter},
        // The slot's offset turns by the holder's and the group's turn together.
        {0.0f, quarter, 1, 105.0f, 200.0f, quarter},
        {quarter, quarter, 1, 100.0f, 205.0f, 2 * quarter},
        {0.0f, 0.0f, 2, 112.0f, 200.0f, quarter},
        // Off the quarter turns an offset adds nothing.
        {quarter / 2, 0.0f, 1, 100.0f, 200.0f, quarter / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holder_dir << " " << c.group_dir << " " << c.j);
        const int32_t d = add_def("T");
        set_groups(d, {{"SETTING", 10.0f, 0.0f, c.group_dir}});
        Item& h = item(item_array.add_item(d));
        h.set_direction(c.holder_dir);
        // The position is set after the direction, so the slots are laid out with both in force
        // before they are read.
        h.set_position(100.0f, 200.0f, 4.0f);
        const Item& s = item(PickableItemGroup::slot_item(h, 1, c.j));
        EXPECT_FLOAT_EQ(s.position.x, c.x);
        EXPECT_FLOAT_EQ(s.position.y, c.y);
        EXPECT_FLOAT_EQ(s.position.z, 4.0f);
        EXPECT_FLOAT_EQ(s.angle1, c.direction);
    }
}

TEST_F(ItemGroupTest, ASlotOnATableStandsOnTopAndTakesNoFirm)
{
    // With class 29 the height of 30 counts: the holder stands at z = 10, so the slot's item is at
    // 40.
    const int32_t d = add_def("DESK", 29, 30.0f);
    set_groups(d, {{"LAPTOP"}});
    Item& h = item(item_array.add_item(d));
    // The slot items exist already. These fields are set on the holder first and reach the slots
    // when set_position lays them out, except for the firm.
    h.firm = 2, h.floor = 3, h.room = 4, h.room_area = 5;
    h.set_position(0.0f, 0.0f, 10.0f);
    const Item& s = item(PickableItemGroup::slot_item(h, 1, 1));
    EXPECT_FLOAT_EQ(s.position.z, 40.0f);
    EXPECT_EQ(s.firm, 0);
    EXPECT_EQ(s.floor, 3);
    EXPECT_EQ(s.room, 4);
    EXPECT_EQ(s.room_area, 5);
}

TEST_F(ItemGroupTest, SlotsAreSetRefilledAndPutBackWhenTheHolderMoves)
{
    const int32_t d = add_def("T");
    set_groups(d, {{"SETTING"}});
    Item& h = item(item_array.add_item(d));
    const int32_t first = PickableItemGroup::slot_item(h, 1, 1);

    // Setting the definition a slot already has keeps the same item. A different one removes the
    // old item and makes another, while the slot's default stays as the row gave it.
    EXPECT_TRUE(PickableItemGroup::set_slot(h, 1, 1, plate));
    EXPECT_EQ(PickableItemGroup::slot_item(h, 1, 1), first);
    EXPECT_TRUE(PickableItemGroup::set_slot(h, 1, 1, glass));
    EXPECT_EQ(item_array.get(first), nullptr);
    EXPECT_EQ(item(PickableItemGroup::slot_item(h, 1, 1)).def_number, glass);
    EXPECT_EQ(PickableItemGroup::slot_default(h, 1, 1), plate);
    EXPECT_TRUE(PickableItemGroup::set_slot(h, 1, 1, 0));
    EXPECT_FALSE(PickableItemGroup::slot_present(h, 1, 1));
    // The empty fourth slot can be filled.
    EXPECT_TRUE(PickableItemGroup::set_slot(h, 1, 4, fork));
    EXPECT_TRUE(PickableItemGroup::slot_present(h, 1, 4));

    // Refilling goes back to the defaults: slot 1 gets its plate again, and the fork put into slot
    // 4 is removed, since that slot has none by default.
    h.refresh_children();
    EXPECT_EQ(item(PickableItemGroup::slot_item(h, 1, 1)).def_number, plate);
    EXPECT_EQ(PickableItemGroup::slot_item(h, 1, 4), 0);

    // A unit takes the plate; moving the table puts it back.
    const int32_t u = add_test_unit_of_class().unit_number;
    // A taken item is not removed. The entry records the unit, the item is hidden, and the slot
    // counts as not present, though slot_item still returns its number.
    Item::itempick_entry_set_holder(*PickableItemGroup::get_slot(h, 1, 1), u);
    EXPECT_FALSE(PickableItemGroup::slot_present(h, 1, 1));
    EXPECT_EQ(item(PickableItemGroup::slot_item(h, 1, 1)).hidden, 1);
    h.set_position(1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(PickableItemGroup::slot_present(h, 1, 1));
    EXPECT_EQ(item(PickableItemGroup::slot_item(h, 1, 1)).hidden, 0);
}

TEST_F(ItemGroupTest, SlotsAreFoundByKindButNeverByKindZero)
{
    const int32_t d = add_def("T");
    set_groups(d, {{"SETTING"}, {"LAPTOP"}});
    Item& h = item(item_array.add_item(d));
    // Kinds come from the table row, so slot 4 is found as kind 2 although it has no item. 0 means
    // not found, also for groups 0 and 3, which do not exist.
    const struct
    {
        int32_t i, kind, slot;
    } cases[] = {
        {1, 1, 1},
        {1, 4, 3},
        {1, 2, 4},
        {2, 10, 1},
        {1, 10, 0},
        // Slot 2 has kind 0, yet kind 0 finds nothing.
        {1, 0, 0},
        {0, 1, 0},
        {3, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " " << c.kind);
        EXPECT_EQ(PickableItemGroup::find_slot_of_kind(h, c.i, c.kind), c.slot);
    }
}

TEST_F(ItemGroupTest, TheHoldersGoingTakesEverySlotItem)
{
    const int32_t d = add_def("T");
    set_groups(d, {{"SETTING"}, {"LAPTOP"}});
    const int32_t h = item_array.add_item(d);
    std::vector<int32_t> slots;
    // Numbers are collected before the removal, because the entries that hold them go with the
    // holder. Slot 4 is left out, as it has no item.
    for (int32_t j = 1; j <= 3; ++j)
        slots.push_back(PickableItemGroup::slot_item(item(h), 1, j));
    slots.push_back(PickableItemGroup::slot_item(item(h), 2, 1));
    item_array.remove_item(h);
    for (int32_t n : slots)
        EXPECT_EQ(item_array.get(n), nullptr);
}

// A loaded item may keep more slots than the row has now: those are not
// placed, and nothing is read past the row's slots.
TEST_F(ItemGroupTest, SlotsBeyondTheRowAreNotPlaced)
{
    const int32_t d = add_def("T");
    set_groups(d, {{"LAPTOP"}});
    Item& h = item(item_array.add_item(d));
    const int32_t stray = item_array.add_item(fork);
    item(stray).set_position(-1.0f, -1.0f, -1.0f);
    PickGroupEntry& e = *PickableItemGroup::get(h, 1);
    // Stands in for a loaded item: LAPTOP has one slot in the table, but this entry claims two,
    // the second holding the stray fork.
    auto slots = std::make_unique<PickableEntry[]>(2);
    slots[0] = e.slots[0];
    slots[1] = {static_cast<uint16_t>(fork), static_cast<uint16_t>(fork), stray, 0};
    // The move frees the old array, so its first entry had to be copied before. The count is
    // raised with it, since it must match the new length.
    e.slots = std::move(slots);
    e.slot_count = 2;
    h.set_position(50.0f, 0.0f, 0.0f);
    // Slot 1 is still placed, at 50 plus its offset of 1, while the stray stays at the -1 given
    // above.
    EXPECT_FLOAT_EQ(item(PickableItemGroup::slot_item(h, 1, 1)).position.x, 51.0f);
    EXPECT_FLOAT_EQ(item(stray).position.x, -1.0f);
}

} // namespace
