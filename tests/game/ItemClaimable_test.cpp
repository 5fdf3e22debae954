// Item classes 28, 29, 33 and 89: the claim that binds a unit and a class-28
// item both ways, the first two pickable places and the class-29 item they
// make usable, and the saved blocks.
#include "ItemListFixture.h"
#include "ItemSaveFile.h"

#include "items/ItemClasses.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using item_test::ItemTables;

class ClaimTest : public ::testing::Test
{
protected:
    ItemTables tables;
    int32_t claim_def = 0;

    void SetUp() override { claim_def = tables.add_def("DEMO\\LOUNGER", 28, 105).head.number; }
    void TearDown() override
    {
        tables.take_back();
        clear_test_units();
    }

    ItemClass28& add_claimable()
    {
        return dynamic_cast<ItemClass28&>(*item_array.get(item_array.add_item(claim_def)));
    }
    Unit& add_unit() { return add_test_unit_of_class(); }
};

TEST_F(ClaimTest, AClaimBindsBothSides)
{
    ItemClass28& a = add_claimable();
    ItemClass28& b = add_claimable();
    Unit& u = add_unit();
    EXPECT_TRUE(a.is_available());

    u.set_bound_item(a.number);
    EXPECT_EQ(u.bound_item, a.number);
    EXPECT_EQ(a.bound_unit, u.unit_number);
    EXPECT_FALSE(a.is_available());
    u.set_bound_item(a.number); // the same claim again keeps it
    EXPECT_EQ(u.bound_item, a.number);
    EXPECT_EQ(a.bound_unit, u.unit_number);

    // Moving on lets the old item go and takes the new one.
    u.set_bound_item(b.number);
    EXPECT_EQ(u.bound_item, b.number);
    EXPECT_EQ(a.bound_unit, 0);
    EXPECT_EQ(b.bound_unit, u.unit_number);
    EXPECT_TRUE(a.is_available());

    // Giving up the claim frees the item.
    u.set_bound_item(0);
    EXPECT_EQ(u.bound_item, 0);
    EXPECT_EQ(b.bound_unit, 0);
    EXPECT_TRUE(b.is_available());
}

TEST_F(ClaimTest, AnotherUnitsItemIsNamedButNotTaken)
{
    ItemClass28& a = add_claimable();
    Unit& holder = add_unit();
    Unit& late = add_unit();
    holder.set_bound_item(a.number);
    late.set_bound_item(a.number);
    EXPECT_EQ(late.bound_item, a.number);
    EXPECT_EQ(a.bound_unit, holder.unit_number);

    // Leaving it does not free it from its holder.
    late.set_bound_item(0);
    EXPECT_EQ(a.bound_unit, holder.unit_number);
    EXPECT_EQ(holder.bound_item, a.number);

    // Numbers that name no class-28 item are stored and bind nothing.
    const int32_t plain = item_array.add_item(tables.add_def("DEMO\\PLAIN", 0, 0).head.number);
    for (int32_t item : {plain, 999}) {
        late.set_bound_item(item);
        EXPECT_EQ(late.bound_item, item);
    }
    EXPECT_EQ(a.bound_unit, holder.unit_number);
}

TEST_F(ClaimTest, UnbindingClearsOnlyAUnitThatStillNamesTheItem)
{
    ItemClass28& a = add_claimable();
    ItemClass28& b = add_claimable();
    Unit& three = add_unit();
    Unit& five = add_unit();

    three.set_bound_item(a.number);
    a.set_bound_unit(five.unit_number); // replaces three, whose claim stays
    EXPECT_EQ(a.bound_unit, five.unit_number);
    EXPECT_EQ(three.bound_item, a.number);

    // Five never claimed it: unbinding leaves every unit as it is.
    a.set_bound_unit(0);
    EXPECT_EQ(a.bound_unit, 0);
    EXPECT_EQ(three.bound_item, a.number);
    EXPECT_EQ(five.bound_item, 0);

    // A unit that names the item loses its claim.
    five.set_bound_item(a.number);
    EXPECT_EQ(a.bound_unit, five.unit_number);
    a.set_bound_unit(0);
    EXPECT_EQ(five.bound_item, 0);

    // One that has moved on keeps its new claim.
    five.set_bound_item(b.number);
    a.bound_unit = five.unit_number;
    a.set_bound_unit(0);
    EXPECT_EQ(five.bound_item, b.number);
    EXPECT_EQ(b.bound_unit, five.unit_number);

    // A bound unit that has gone is simply let go.
    a.bound_unit = 4000;
    a.set_bound_unit(0);
    EXPECT_EQ(a.bound_unit, 0);
}

TEST_F(ClaimTest, RefreshAndAHolderEndTheAvailability)
{
    ItemClass28& a = add_claimable();
    Unit& u = add_unit();
    u.set_bound_item(a.number);
    a.refresh_children();
    EXPECT_EQ(a.bound_unit, 0);
    EXPECT_TRUE(a.is_available());
    a.holder = item_array.add_item(claim_def);
    EXPECT_FALSE(a.is_available());
}

// ---- the first two pickable places

class PickPlaceTest : public ::testing::Test
{
protected:
    ItemTables tables;
    int32_t cup_def = 0;
    int32_t shelf_def = 0;

    void SetUp() override
    {
        cup_def = tables.add_def("DEMO\\CUP").head.number;
        shelf_def = tables.add_def("DEMO\\SHELF", 29, 0).head.number;
    }
    void TearDown() override { tables.take_back(); }

    // A class-29 item in the list whose slots hold a cup where `filled` says.
    ItemClass29& shelf(std::initializer_list<bool> filled)
    {
        auto& it = dynamic_cast<ItemClass29&>(*item_array.get(item_array.add_item(shelf_def)));
        it.pickable_count = static_cast<uint16_t>(filled.size());
        it.pickables = filled.size() ? std::make_unique<PickableEntry[]>(filled.size()) : nullptr;
        int32_t i = 0;
        for (bool f : filled) {
            PickableEntry& e = it.pickables[i++];
            e.default_def = static_cast<uint16_t>(cup_def);
            if (f) {
                e.current_def = static_cast<uint16_t>(cup_def);
                e.item = item_array.add_item(cup_def);
            }
        }
        return it;
    }
};

TEST_F(PickPlaceTest, PlacesAreTheFirstTwoSlots)
{
    struct Case
    {
        std::initializer_list<bool> filled;
        bool free_place, empty;
    };
    const Case cases[] = {
        {{}, false, true},
        {{false}, true, true},
        {{true}, false, false}, // a second slot it does not have is no place
        {{false, false}, true, true},
        {{true, false}, true, false},
        {{false, true}, true, false},
        {{true, true}, false, false},
        {{false, false, true}, true, true},
        {{true, true, false}, false, false},
    };
    for (const Case& c : cases) {
        ItemClass29& it = shelf(c.filled);
        SCOPED_TRACE(testing::Message() << "slots " << it.pickable_count << ", first "
                                        << (it.pickable_count ? it.itempick_code(1) : -1));
        EXPECT_EQ(it.has_free_pickable_place(), c.free_place);
        EXPECT_EQ(it.pickable_places_empty(), c.empty);
        EXPECT_EQ(it.is_available(), c.empty);
    }
}

TEST_F(PickPlaceTest, ClearingTheFirstTwoMakesTheShelfUsableAgain)
{
    ItemClass29& it = shelf({false, true, true});
    const int32_t second = it.itempick_item_of(2);
    const int32_t third = it.itempick_item_of(3);
    EXPECT_FALSE(it.is_available());
    it.itempick_clear_first_two();
    EXPECT_TRUE(it.is_available());
    EXPECT_EQ(it.itempick_code(2), 0);
    EXPECT_EQ(item_array.get(second), nullptr); // the cup has left the list
    EXPECT_EQ(it.itempick_code(3), cup_def);    // the third slot is no place
    EXPECT_NE(item_array.get(third), nullptr);

    // Held by another item it stays unusable, places empty or not.
    it.holder = item_array.add_item(cup_def);
    EXPECT_FALSE(it.is_available());

    ItemClass29& bare = shelf({});
    bare.itempick_clear_first_two();
    EXPECT_EQ(bare.pickable_count, 0);
    EXPECT_TRUE(bare.is_available());
}

// ---- saved blocks

class ClaimSaveTest : public ClaimTest, public ItemSaveFile
{
public:
    ClaimSaveTest() : ItemSaveFile("claim.sav") {}
};

TEST_F(ClaimSaveTest, EachClassWritesItsBlock)
{
    ItemClass28 bound;
    bound.bound_unit = -7;
    write(bound);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 4}));
    ItemClass28 bound_back;
    ASSERT_EQ(read(bound_back), 1);
    EXPECT_EQ(bound_back.bound_unit, -7);

    ItemClass33 linked;
    linked.value = -123456;
    linked.linked_item = 81;
    write(linked);
    EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 8}));
    ItemClass33 linked_back;
    ASSERT_EQ(read(linked_back), 1);
    EXPECT_EQ(linked_back.value, -123456);
    EXPECT_EQ(linked_back.linked_item, 81);

    ItemClass29 c29;
    ItemClass89 c89;
    for (Item* item : std::initializer_list<Item*>{&c29, &c89}) {
        item->creation_day = 12;
        write(*item);
        EXPECT_EQ(lengths(), (std::vector<uint16_t>{316, 0}));
        item->creation_day = 0;
        ASSERT_EQ(read(*item), 1);
        EXPECT_EQ(item->creation_day, 12);
    }
}

TEST_F(ClaimSaveTest, AMissingBlockFailsAndKeepsTheFields)
{
    Item plain;
    write(plain);
    ItemClass28 bound;
    bound.bound_unit = 5;
    EXPECT_EQ(read(bound), 0);
    EXPECT_EQ(bound.bound_unit, 5);
    ItemClass33 linked;
    linked.value = 1;
    linked.linked_item = 2;
    EXPECT_EQ(read(linked), 0);
    EXPECT_EQ(linked.value, 1);
    EXPECT_EQ(linked.linked_item, 2);
    ItemClass89 c89;
    EXPECT_EQ(read(c89), 0);
}

} // namespace
