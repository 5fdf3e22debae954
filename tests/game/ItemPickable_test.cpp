// An item's pickable sub-items: real items of the list made from the
// definition's pickable records, placed on the holder at each quarter turn,
// kept or replaced when a slot is set, hidden while a unit holds one, gone
// with the holder; and the holder's saved entries.
#include "items/Item.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// The case table multiplies this float by 2 and 3, and the rounded products must still be taken as
// straight turns, while half of it must not.
constexpr float quarter = 1.5707964f;

struct Pick
{
    int32_t def;
    float x = 0.0f;
    float y = 0.0f;
    float direction = 0.0f;
};

// Each test adds definitions to the global item_res, makes holders through item_array and then
// checks the itempick calls on them. The pickable records belong to the fixture and are merely
// lent to item_res, so they have to outlive the definitions that point at them.
class PickableTest : public ::testing::Test
{
protected:
    // One vector per set_picks call. Adding to the end of a deque leaves the earlier vectors in
    // place, so the data pointers already handed to item_res stay valid. A second set_picks for
    // the same definition adds a new block and leaves the old one unused until the fixture goes.
    std::deque<std::vector<ItemPickable>> records;

    // The definitions are appended by hand, so the table is marked as loaded here instead of by
    // reading a resource.
    void SetUp() override { item_res.loaded = 1; }
    void TearDown() override
    {
        // Items go first, while the definitions they name still exist. The records are a member of
        // the fixture, so they are destroyed after this function and item_res never holds a
        // pointer to freed records.
        item_array.clear();
        item_res.unload();
        clear_test_units();
        // The clock is global, and the fade test moves it to 5000; without the reset a later test
        // would start from that time.
        game_sys.total_real_time = 0;
    }

    // A definition of the class and type, its height and pickables.
    int32_t add_def(const std::vector<Pick>& picks = {}, int16_t class_id = 0, int16_t type_id = 0,
                    float tall = 0.0f)
    {
        // The pointer is used for this one record and not handed out: a later append may move the
        // records. Callers get the number instead.
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        d->class_id = class_id;
        d->type_id = type_id;
        d->tall = tall;
        // -1 leaves the light time to the item's type, whereas 0 would be a light time of its own.
        d->light_time_number = -1;
        const int32_t n = d->head.number;
        std::snprintf(d->head.name, sizeof d->head.name, "DEF%d", n);
        set_picks(n, picks);
        return n;
    }
    void set_picks(int32_t n, const std::vector<Pick>& picks)
    {
        std::vector<ItemPickable>& r = records.emplace_back();
        for (const Pick& p : picks)
            r.push_back(ItemPickable{0, p.def, p.x, p.y, p.direction});
        // The count and the pointer belong together: the count says how many records may be read
        // behind the pointer set on the next line, which is null when the count is 0.
        item_res.row(n)->pickable_count = static_cast<int32_t>(r.size());
        item_res.parts_for(n).pickables = r.empty() ? nullptr : r.data();
    }
    static Item& item(int32_t n) { return *item_array.get(n); }
    // Slots count from 1. The result is dereferenced unchecked, so this is for filled slots; an
    // empty one has item number 0.
    static Item& held(Item& holder, int32_t i) { return item(holder.itempick_item_of(i)); }
    static Unit& add_unit(int32_t& number)
    {
        Unit& u = add_test_unit_of_class();
        number = u.unit_number;
        return u;
    }
};

TEST_F(PickableTest, TheDefinitionsPickablesBecomeItemsHeldByTheItemOnce)
{
    const int32_t cup = add_def();
    // Slot 1 holds a cup with an offset, slot 2 is empty and slot 3 holds a cup without one. The
    // empty slot in the middle shows that later slots keep their numbers.
    const int32_t table = add_def({{cup, 1.0f, 2.0f}, {0}, {cup}});
    const int32_t bare = add_def();

    Item& t = item(item_array.add_item(table));
    ASSERT_EQ(t.pickable_count, 3);
    EXPECT_EQ(t.pickables_built, 1);
    for (int32_t i : {1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.itempick_default(i), cup);
        EXPECT_EQ(t.itempick_code(i), cup);
        EXPECT_TRUE(t.itempick_present(i));
        Item& c = held(t, i);
        EXPECT_EQ(c.def_number, cup);
        EXPECT_EQ(c.holder, t.number);
        EXPECT_FALSE(c.is_available()); // carried by its holder
    }
    // Two slots with the same definition get two separate items.
    EXPECT_NE(t.itempick_item_of(1), t.itempick_item_of(3));
    // A "None" slot starts empty.
    EXPECT_EQ(t.itempick_code(2), 0);
    EXPECT_EQ(t.itempick_item_of(2), 0);
    EXPECT_FALSE(t.itempick_present(2));

    // Built once: a second init makes nothing new.
    const int32_t first = t.itempick_item_of(1);
    // The count is taken before the second init, so an item made and then forgotten would show
    // even if slot 1 kept its number.
    const int32_t items = item_array.count();
    t.itempick_init();
    EXPECT_EQ(t.itempick_item_of(1), first);
    EXPECT_EQ(item_array.count(), items);

    Item& b = item(item_array.add_item(bare));
    // The flag records that building was done, not that it made something: it is 1 here with no
    // entries and a null array.
    EXPECT_EQ(b.pickables_built, 1);
    EXPECT_EQ(b.pickable_count, 0);
    EXPECT_EQ(b.pickables, nullptr);

    // Numbers outside the slots answer nothing.
    for (int32_t i : {0, 4, -1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.itempick_get(i), nullptr);
        EXPECT_EQ(t.itempick_code(i), 0);
        EXPECT_EQ(t.itempick_item_of(i), 0);
        EXPECT_FALSE(t.itempick_present(i));
        // Setting reports a slot that does not exist with false. Emptying a real slot with 0
        // returns true, so the two can be told apart.
        EXPECT_FALSE(t.itempick_set(i, cup));
    }
}

TEST_F(PickableTest, APickableStandsAtItsOffsetTurnedByTheHoldersQuarterTurn)
{
    const int32_t cup = add_def();
    const int32_t plain = add_def({{cup, 10.0f, 3.0f, 0.5f}});
    // Type 402 carries on top, so the height counts: 7 + 42.5 gives z = 49.5. The plain holder
    // leaves z at 7.
    const int32_t stacking = add_def({{cup, 10.0f, 3.0f, 0.5f}}, 0, 402, 42.5f);
    // The holder stands at (100, 200) and the offset is (10, 3). One quarter turn maps (x, y) to
    // (-y, x), so the offset becomes (-3, 10) and the place (97, 210). Two turns give (-10, -3)
    // and (90, 197), three give (3, -10) and (103, 190).
    const struct
    {
        int32_t holder;
        float direction;
        float x, y, z;
    } cases[] = {
        {plain, 0.0f, 110.0f, 203.0f, 7.0f},
        {plain, quarter, 97.0f, 210.0f, 7.0f},
        {plain, 2 * quarter, 90.0f, 197.0f, 7.0f},
        {plain, 3 * quarter, 103.0f, 190.0f, 7.0f},
        // Off the quarter turns the pickable stands on the holder's point.
        {plain, quarter / 2, 100.0f, 200.0f, 7.0f},
        // Tables and the like carry theirs on top.
        {stacking, quarter, 97.0f, 210.0f, 49.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holder << " at " << c.direction);
        Item& h = item(item_array.add_item(c.holder));
        // The turn is set before the move, so the move places the pickable with the holder's final
        // direction.
        h.set_direction(c.direction);
        h.set_position(100.0f, 200.0f, 7.0f);
        const Item& p = held(h, 1);
        EXPECT_FLOAT_EQ(p.position.x, c.x);
        EXPECT_FLOAT_EQ(p.position.y, c.y);
        EXPECT_FLOAT_EQ(p.position.z, c.z);
        // The record's own 0.5 is added to the holder's direction in every case, also off the
        // quarter turns, where the offset is dropped.
        EXPECT_FLOAT_EQ(p.angle1, c.direction + 0.5f);
    }
}

TEST_F(PickableTest, APickableTakesTheHoldersPlaceNumbers)
{
    const int32_t cup = add_def();
    Item& h = item(item_array.add_item(add_def({{cup}})));
    // These are plain field writes that notify nobody; the set_position below is what has to hand
    // them on to the pickable.
    h.firm = 3, h.floor = 4, h.room = 5, h.room_area = 6;
    h.set_position(1.0f, 2.0f, 3.0f);
    const Item& p = held(h, 1);
    EXPECT_EQ(p.firm, 3);
    EXPECT_EQ(p.floor, 4);
    EXPECT_EQ(p.room, 5);
    EXPECT_EQ(p.room_area, 6);
}

TEST_F(PickableTest, PickablesGoWithTheirHolderFromWorldToWorld)
{
    World world;
    WorldSector& here = *world.get_sector(world.add_sectors(1));
    here.box = {{0.0f, 0.0f, -5000.0f}, {1000.0f, 1000.0f, 10000.0f}}; // inactive: no models
    const int32_t cup = add_def();
    const int32_t h = item_array.add_item(add_def({{cup, 1.0f, 1.0f}}));
    Item& holder = item(h);
    // The world comes before the position, so that the move can find the sector. Both the holder
    // at (10, 10) and the pickable at (11, 11) lie inside its box.
    holder.set_world(&world);
    holder.set_position(10.0f, 10.0f, 0.0f);
    Item& c = held(holder, 1);
    EXPECT_EQ(c.world, &world);
    EXPECT_EQ(c.sector_link.sector, &here);

    // Leaving the world takes the pickable out of the sector as well.
    holder.set_world(nullptr);
    EXPECT_EQ(c.world, nullptr);
    EXPECT_EQ(c.sector_link.sector, nullptr);
    // An empty list head shows that neither the holder nor the pickable is left in the sector.
    EXPECT_EQ(here.objects[0].head, nullptr);
}

TEST_F(PickableTest, HoldersThatCarryOnTop)
{
    // Either the class or the type is enough, the other being 0 in the accepted rows. Types 3 and
    // 401 are direct neighbours of listed ids, so a range in place of a list would fail here.
    const struct
    {
        int16_t class_id;
        int16_t type_id;
        bool stacks;
    } cases[] = {
        {14, 0, true},   {29, 0, true},  {93, 0, true},   {0, 2, true},   {0, 64, true},
        {0, 82, true},   {0, 112, true}, {0, 167, true},  {0, 168, true}, {0, 402, true},
        {13, 46, false}, {0, 3, false},  {0, 401, false}, {0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.class_id << "/" << c.type_id);
        EXPECT_EQ(Item::itempick_stacks_on(add_def({}, c.class_id, c.type_id)), c.stacks);
    }
    // Number 0 and the number after the last record name no definition, and the answer is false
    // instead of a read outside the table.
    EXPECT_FALSE(Item::itempick_stacks_on(0));
    EXPECT_FALSE(Item::itempick_stacks_on(item_res.count + 1));
}

TEST_F(PickableTest, SettingASlotKeepsReplacesOrRemovesItsItem)
{
    const int32_t cup = add_def();
    const int32_t glass = add_def();
    Item& h = item(item_array.add_item(add_def({{cup, 5.0f, 0.0f}})));
    h.set_position(10.0f, 10.0f, 0.0f);
    const int32_t first = h.itempick_item_of(1);

    // The same definition keeps the same item.
    EXPECT_TRUE(h.itempick_set(1, cup));
    EXPECT_EQ(h.itempick_item_of(1), first);

    // Another one replaces it with a new item, placed and held.
    EXPECT_TRUE(h.itempick_set(1, glass));
    EXPECT_EQ(item_array.get(first), nullptr);
    EXPECT_EQ(h.itempick_code(1), glass);
    // The default still comes from the definition. Setting a slot changes its code and item, which
    // is what lets the refill further down find the cup again.
    EXPECT_EQ(h.itempick_default(1), cup);
    Item& g = held(h, 1);
    EXPECT_EQ(g.def_number, glass);
    EXPECT_EQ(g.holder, h.number);
    EXPECT_FLOAT_EQ(g.position.x, 15.0f);

    // 0 empties the slot.
    const int32_t second = h.itempick_item_of(1);
    EXPECT_TRUE(h.itempick_set(1, 0));
    EXPECT_EQ(item_array.get(second), nullptr);
    EXPECT_EQ(h.itempick_item_of(1), 0);
    EXPECT_FALSE(h.itempick_present(1));

    // The refill brings the default back.
    h.refresh_children();
    EXPECT_EQ(h.itempick_code(1), cup);
    ASSERT_NE(item_array.get(h.itempick_item_of(1)), nullptr);
    EXPECT_EQ(held(h, 1).def_number, cup);
    EXPECT_TRUE(h.itempick_present(1));
}

TEST_F(PickableTest, AHeldPickableIsHiddenUntilItIsPutBack)
{
    const int32_t cup = add_def();
    Item& h = item(item_array.add_item(add_def({{cup}, {cup}})));
    Item& c = held(h, 1);
    // The actor is lent from the stack, to observe what hiding and showing do to it.
    Actor actor;
    c.actor = &actor;

    // Nobody of that number: nothing changes.
    h.itempick_set_holder(1, 7);
    EXPECT_TRUE(h.itempick_present(1));
    EXPECT_EQ(c.hidden, 0);

    int32_t u = 0;
    add_unit(u);
    h.itempick_set_holder(1, u);
    // The unit's number is kept in the slot while the item lives on hidden, so present means both
    // filled and not in a unit's hands.
    EXPECT_EQ(h.itempick_get(1)->unit, u);
    EXPECT_FALSE(h.itempick_present(1));
    EXPECT_EQ(c.hidden, 1);
    EXPECT_EQ(actor.shown, 0);
    EXPECT_EQ(h.itempick_count_free(), 1);

    // Put back keeping its animation: shown, the actor untouched.
    h.itempick_clear_holder(1, true);
    EXPECT_TRUE(h.itempick_present(1));
    EXPECT_EQ(c.hidden, 0);
    EXPECT_EQ(actor.shown, 1);
    EXPECT_EQ(actor.fade_speed, 0.0f);

    // Put back plainly: it fades in from the current frame on.
    h.itempick_set_holder(1, u);
    // A clock value other than 0 shows that fade_start is taken at the moment of putting back.
    game_sys.total_real_time = 5000;
    h.itempick_clear_holder(1, false);
    EXPECT_TRUE(h.itempick_present(1));
    EXPECT_EQ(actor.fade_speed, 120.0f);
    EXPECT_EQ(actor.fade_base_alpha, 0);
    EXPECT_EQ(actor.fade_start, 5000u);
    EXPECT_EQ(h.itempick_count_free(), 2);
    // The item stays in the list until TearDown, after this local actor is gone, so the pointer
    // has to be dropped here.
    c.actor = nullptr;
}

TEST_F(PickableTest, TheHoldersGoingTakesItsPickablesAndEmptiesTheUnitsHands)
{
    const int32_t cup = add_def();
    const int32_t h = item_array.add_item(add_def({{cup}, {cup}}));
    // Numbers are kept instead of references, because the items are removed with the holder and
    // can then be looked up but not touched.
    const int32_t c1 = item(h).itempick_item_of(1);
    const int32_t c2 = item(h).itempick_item_of(2);
    int32_t u = 0;
    Unit& unit = add_unit(u);
    unit.needs[0] = unit.needs[1] = 4;
    // Both entries carry the cup's definition, and both must be cleared, though the unit is
    // entered as holder in slot 2 alone.
    unit.carried_type[0] = unit.carried_type[1] = cup;
    item(h).itempick_set_holder(2, u);

    item_array.remove_item(h);
    EXPECT_EQ(item_array.get(c1), nullptr);
    EXPECT_EQ(item_array.get(c2), nullptr);
    EXPECT_EQ(unit.needs[0], 0);
    EXPECT_EQ(unit.needs[1], 0);
    EXPECT_EQ(unit.carried_type[0], 0);
    EXPECT_EQ(unit.carried_type[1], 0);
}

TEST_F(PickableTest, ReleasingLeavesTheItemWithoutPickablesToBuildAgain)
{
    const int32_t cup = add_def();
    Item& h = item(item_array.add_item(add_def({{cup}})));
    const int32_t c = h.itempick_item_of(1);
    h.itempick_release();
    EXPECT_EQ(item_array.get(c), nullptr);
    EXPECT_EQ(h.pickables, nullptr);
    EXPECT_EQ(h.pickable_count, 0);
    // With the flag back at 0 the next init builds afresh; left at 1 it would do nothing and the
    // slots would stay gone.
    EXPECT_EQ(h.pickables_built, 0);
    h.itempick_init();
    ASSERT_NE(item_array.get(h.itempick_item_of(1)), nullptr);
    // Releasing twice is harmless.
    h.itempick_release();
    h.itempick_release();
    EXPECT_EQ(h.pickable_count, 0);
}

// A loaded holder may keep more entries than its definition lists now: the
// extra entries are not placed, and nothing is read past the records.
TEST_F(PickableTest, EntriesBeyondTheDefinitionsPickablesAreNotPlaced)
{
    const int32_t cup = add_def();
    Item& h = item(item_array.add_item(add_def({{cup, 5.0f, 0.0f}})));
    const int32_t stray = item_array.add_item(cup);
    item(stray).set_position(-1.0f, -1.0f, -1.0f);
    // The new entries start zeroed, so the middle one, which is never assigned, is an empty slot.
    auto entries = std::make_unique<PickableEntry[]>(3);
    entries[0] = h.pickables[0];
    // This third entry has no record behind it, as the definition lists one pickable. It names a
    // real item, so a wrong placement would show as a change of the stray's position from -1.
    entries[2] = {static_cast<uint16_t>(cup), static_cast<uint16_t>(cup), stray, 0};
    h.pickables = std::move(entries);
    h.pickable_count = 3;

    h.set_position(50.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(held(h, 1).position.x, 55.0f);
    EXPECT_FLOAT_EQ(item(stray).position.x, -1.0f);
    // The slot exists by the item's own count, so setting succeeds and keeps the stray, yet there
    // is no offset to place it by.
    EXPECT_TRUE(h.itempick_set(3, cup));
    EXPECT_FLOAT_EQ(item(stray).position.x, -1.0f);
}

TEST_F(PickableTest, ADefinitionListingItselfMakesNoEndlessItems)
{
    // A definition needs the number of the one it lists, so a is made bare, b lists a, and then a
    // is given itself and b.
    const int32_t a = add_def();
    const int32_t b = add_def({{a}});
    set_picks(a, {{a}, {b}});

    Item& h = item(item_array.add_item(a));
    // The first level is made; where a definition would repeat inside its
    // own making, the slot stays empty.
    Item& self = held(h, 1);
    EXPECT_EQ(self.def_number, a);
    EXPECT_EQ(self.itempick_item_of(1), 0);
    EXPECT_EQ(self.itempick_code(1), 0);
    Item& other = held(h, 2);
    EXPECT_EQ(other.def_number, b);
    EXPECT_EQ(held(other, 1).def_number, a);
    // The exact number is left open; the bound just proves that the making ended.
    EXPECT_LT(item_array.count(), 20);
}

// ---- the saved entries

class PickableSaveTest : public PickableTest
{
protected:
    TempDir dir;
    std::string path() const { return dir / "item.sav"; }

    int write(Item& item)
    {
        File f;
        f.create(path().c_str(), 0, 1);
        return item.save(f);
    }
    // Loads into an item that need not be in the item list, and returns the item's own verdict, 1
    // or 0.
    int read(Item& item)
    {
        File f;
        f.open(path().c_str(), 0, 1);
        return item.load(f);
    }
};

TEST_F(PickableSaveTest, ABuiltHoldersEntriesComeBackWhole)
{
    const int32_t cup = add_def();
    Item& h = item(item_array.add_item(add_def({{cup}, {0}, {cup}})));
    int32_t u = 0;
    add_unit(u);
    h.itempick_set_holder(3, u);
    ASSERT_EQ(write(h), 1);

    Item loaded;
    ASSERT_EQ(read(loaded), 1);
    EXPECT_EQ(loaded.pickables_built, 1);
    ASSERT_EQ(loaded.pickable_count, 3);
    // Comparing the raw bytes covers each entry whole: default, code, item number and unit.
    EXPECT_EQ(std::memcmp(loaded.pickables.get(), h.pickables.get(), 3 * sizeof(PickableEntry)), 0);
    EXPECT_EQ(loaded.pickables[2].unit, u);
    // Its entries name items; loading makes none and builds nothing again.
    const int32_t items = item_array.count();
    loaded.itempick_init();
    EXPECT_EQ(item_array.count(), items);
    loaded.pickables.reset(); // the items belong to the holder still in the list
    loaded.pickable_count = 0;
}

TEST_F(PickableSaveTest, CountsBeyondWhatADefinitionHoldsAreRefused)
{
    // Each count may be at most 32: the first row sits on the limit with all three, the others
    // break one at a time. 255 is the most the one-byte slot_count can hold.
    const struct
    {
        int pickables;
        int groups;
        int slots;
        int result;
    } cases[] = {
        {32, 32, 32, 1}, {33, 0, 0, 0}, {0, 33, 1, 0}, {0, 1, 33, 0}, {1, 2, 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pickables << " " << c.groups << " " << c.slots);
        Item saved;
        saved.def_number = 5;
        saved.pickable_count = static_cast<uint16_t>(c.pickables);
        if (c.pickables > 0)
            saved.pickables = std::make_unique<PickableEntry[]>(size_t(c.pickables));
        saved.pick_group_count = static_cast<uint16_t>(c.groups);
        if (c.groups > 0) {
            saved.pick_groups = std::make_unique<PickGroupEntry[]>(size_t(c.groups));
            PickGroupEntry& last = saved.pick_groups[size_t(c.groups - 1)];
            last.slot_count = static_cast<uint8_t>(c.slots);
            last.slots = std::make_unique<PickableEntry[]>(size_t(c.slots));
            // A mark in the very last slot of the last group comes back right only if the loader
            // stepped correctly over everything before it.
            last.slots[size_t(c.slots - 1)].unit = 9;
        }
        // Writing accepts counts above the limit; the refusal is up to load.
        ASSERT_EQ(write(saved), 1);

        Item loaded;
        // The number and the dye are marks: a refused load must leave both, so nothing may be
        // overwritten before the counts have been checked.
        loaded.def_number = 99;
        loaded.dye = std::make_unique<ItemDyeRecord>(ItemDyeRecord{1, 2, 3, 4});
        EXPECT_EQ(read(loaded), c.result);
        if (c.result) {
            EXPECT_EQ(loaded.def_number, 5);
            EXPECT_EQ(loaded.pickable_count, c.pickables);
            ASSERT_EQ(loaded.pick_group_count, c.groups);
            EXPECT_EQ(loaded.pick_groups[size_t(c.groups - 1)].slots[size_t(c.slots - 1)].unit, 9);
        } else {
            // The item stays as it was.
            EXPECT_EQ(loaded.def_number, 99);
            ASSERT_NE(loaded.dye, nullptr);
            EXPECT_EQ(loaded.dye->number, 1);
            EXPECT_EQ(loaded.pickables, nullptr);
            EXPECT_EQ(loaded.pick_groups, nullptr);
        }
    }
}

} // namespace
