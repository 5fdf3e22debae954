// The item list: numbers handed out again only after the delay (or at once
// from time 0), the factory's choice of class for every class and type id,
// the look-up by definition name and the class and type queries of the
// build menus.
#include "ItemListFixture.h"

#include "items/Item.h"
#include "items/ItemClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace {

using item_test::ItemTables;

// Gives each test two definitions to make items from, and a game clock that it sets by hand. The
// waiting time of freed numbers is measured on that clock, so the tests step over its edges
// exactly.
class ItemArrayTest : public testing::Test
{
protected:
    ItemTables tables;

    void SetUp() override
    {
        // Definitions are numbered from 1 in the order added: the chair is 1 and the lamp 2. Those
        // a test adds itself therefore start at 3.
        tables.add_def("DEMO\\CHAIR");
        tables.add_def("DEMO\\Lamp");
    }
    // Runs even when a failed ASSERT has ended the test early, so the tables are taken back either
    // way.
    void TearDown() override { tables.take_back(); }
    void at(uint32_t t) { game_sys.total_game_time = t; }
};

TEST_F(ItemArrayTest, AddedItemsKnowTheirNumberAndDefinition)
{
    // The first number handed out is 1, which leaves 0 free to mean no item.
    const int32_t a = item_array.add_item(1), b = item_array.add_item(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ASSERT_NE(item_array.get(b), nullptr);
    EXPECT_EQ(item_array.get(b)->number, 2);
    EXPECT_EQ(item_array.get(b)->def_number, 2);
    EXPECT_FLOAT_EQ(item_array.get(b)->scale, 1.0f); // init ran
    // Zero, a number past the end and a negative one all give null.
    EXPECT_EQ(item_array.get(0), nullptr);
    EXPECT_EQ(item_array.get(3), nullptr);
    EXPECT_EQ(item_array.get(-1), nullptr);

    // create_item only makes the object: it does not enter the list, so it gets no number and the
    // count below stays at 2. The caller owns it, hence the unique_ptr.
    std::unique_ptr<Item> loose(ItemArray::create_item(2));
    EXPECT_EQ(loose->number, 0); // constructed only
    EXPECT_EQ(loose->def_number, 0);
    EXPECT_EQ(item_array.count(), 2);
}

TEST_F(ItemArrayTest, FreedNumbersWaitForTheDelayOldestFirst)
{
    at(1000);
    for (int i = 0; i < 3; ++i)
        item_array.add_item(1);
    // Number 2 is freed at 1000 and number 1 at 2000, so the order of release differs from the
    // order of the numbers.
    item_array.remove_item(2);
    at(2000);
    item_array.remove_item(1);
    EXPECT_EQ(item_array.get(2), nullptr);
    EXPECT_NE(item_array.get(3), nullptr);

    // One tick before number 2 has waited its 300000, so the list grows to 4 instead.
    at(1000 + 299999);
    EXPECT_EQ(item_array.add_item(1), 4);
    // At 301000 the wait of number 2 is exactly over, and the limit itself counts as waited.
    at(1000 + 300000);
    EXPECT_EQ(item_array.add_item(1), 2);
    EXPECT_EQ(item_array.get(2)->number, 2);
    EXPECT_EQ(item_array.add_item(1), 5); // 1 waits until 302000
    at(2000 + 300000);
    EXPECT_EQ(item_array.add_item(1), 1);
}

TEST_F(ItemArrayTest, NumberRemovedNowWaitsOnlyFromTimeZero)
{
    at(1000);
    for (int i = 0; i < 3; ++i)
        item_array.add_item(1);
    // Freed in the ordinary way at 1000, so number 1 comes back at 301000.
    item_array.remove_item(1);
    at(2000);
    // Removed later than number 1, yet its wait is counted from time 0 instead of 2000. It is due
    // at 300000 and goes ahead of number 1.
    item_array.remove_item_now(3);
    EXPECT_EQ(item_array.get(3), nullptr);

    // Even a number removed this way is held back until the clock reaches 300000; one tick earlier
    // a new one is made.
    at(299999);
    EXPECT_EQ(item_array.add_item(1), 4);
    at(300000);
    EXPECT_EQ(item_array.add_item(1), 3); // before 1, which waits until 301000
    EXPECT_EQ(item_array.add_item(1), 5);
    at(301000);
    EXPECT_EQ(item_array.add_item(1), 1);
}

TEST_F(ItemArrayTest, RemovingAFreeNumberDoesNotQueueItTwice)
{
    item_array.add_item(1);
    item_array.add_item(1);
    item_array.remove_item(1);
    // The slot is already empty, so this call and the two after it must leave the queue as it is.
    item_array.remove_item(1);
    item_array.remove_item(7); // out of range
    item_array.remove_item_now(1);
    // Late enough for a second entry of number 1, had one been queued, to be due as well.
    at(400000);
    EXPECT_EQ(item_array.add_item(2), 1);
    // A doubled entry would hand out 1 again and put a new item in the place of the one just
    // added. The list grows to 3 instead.
    EXPECT_EQ(item_array.add_item(2), 3); // 1 is not handed out a second time
    EXPECT_EQ(item_array.get(1)->def_number, 2);
}

TEST_F(ItemArrayTest, ClearEmptiesTheListAndNumbersStartAgain)
{
    item_array.add_item(1);
    item_array.add_item(2);
    // Leaves a number waiting when the list is cleared, so that the queue is covered as well as
    // the items.
    item_array.remove_item(1);
    item_array.clear();
    EXPECT_EQ(item_array.count(), 0);
    EXPECT_EQ(item_array.get(2), nullptr);
    // Number 1 comes back at once, without the delay, because clearing also forgets the numbers
    // that were waiting.
    EXPECT_EQ(item_array.add_item(2), 1);
}

TEST_F(ItemArrayTest, FindByNameTakesTheLastInAnyCase)
{
    // Items 1 and 3 are lamps, 2 and 4 chairs. With 4 removed, the search has to pass over its
    // empty slot and settle on chair 2, while for the lamp the later item 3 wins over 1.
    item_array.add_item(2);
    item_array.add_item(1);
    item_array.add_item(2);
    item_array.add_item(1);
    item_array.remove_item(4);
    EXPECT_EQ(item_array.find_by_name("demo\\lamp"), 3);
    EXPECT_EQ(item_array.find_by_name("DEMO\\CHAIR"), 2);
    // The whole name has to match; the beginning of one finds nothing.
    EXPECT_EQ(item_array.find_by_name("DEMO\\CHAI"), 0);
    EXPECT_EQ(item_array.find_by_name(""), 0);
}

// The per-frame update reaches every item, from the last number down: the
// ambient sound each takes from its definition shows it ran. A build
// cursor's ghost in the list is left alone.
TEST_F(ItemArrayTest, ProcessUpdatesEveryItemAndSkipsFreeNumbersAndGhosts)
{
    // The vector counts from 0 and the definitions from 1, so defs[0] is definition 1.
    tables.defs[0].sounds[0] = 7;
    tables.defs[1].sounds[0] = 9;
    // Items 1 and 3 get the sound 7 and items 2 and 4 would get 9. Removing 2 leaves a gap in the
    // middle that the update has to step over.
    for (int d : {1, 2, 1, 2})
        item_array.add_item(d);
    item_array.remove_item(2);
    // Marked before the update runs, so item 4 should keep the sound 0 it was made with.
    item_array.get(4)->ghost = 1;
    item_array.process();
    EXPECT_EQ(item_array.get(1)->sound, 7);
    EXPECT_EQ(item_array.get(3)->sound, 7);
    EXPECT_EQ(item_array.get(4)->sound, 0) << "the ghost takes up no sound";
}

// ---- the factory

class ItemFactoryTest : public ItemArrayTest
{};

TEST_F(ItemFactoryTest, EachClassAndTypeGetsItsClass)
{
    // The rows have to reach 424, the highest type marked next, and type t is stored at index t -
    // 1.
    tables.pad_types(424);
    for (int t : {110, 150, 235, 424})
        tables.types[t - 1].class_id = 25; // the light test reads the type's class
    // Some classes decide alone and others look at the type too. Where a type is not one that its
    // class knows, the factory falls back to a plain Item, as for class 3 with type 7.
    const struct
    {
        int32_t cls, type;
        // type_index wraps a type_info so that it can be stored in a table and compared.
        std::type_index made;
        bool staffed; // built on ItemGridBase
    } cases[] = {
        {1, 0, typeid(ItemClass1), true},
        {2, 3, typeid(ItemClass2), false},
        {3, 6, typeid(ItemBath), false},
        {3, 7, typeid(Item), false},
        {6, 20, typeid(ItemClass6), true},
        {6, 21, typeid(Item), false},
        {7, 0, typeid(ItemClass7), false},
        {10, 5, typeid(ItemClass10), true},
        {13, 42, typeid(ItemPainting), false},
        {13, 45, typeid(ItemPainting), false},
        {13, 43, typeid(Item), false},
        {14, 46, typeid(ItemRestaurantTable), false},
        {14, 47, typeid(ItemDiningTableB), false},
        {14, 48, typeid(ItemCoffeeTable), false},
        {14, 49, typeid(Item), false},
        {15, 55, typeid(ItemClass15), false},
        {15, 58, typeid(ItemClass15), false},
        {15, 229, typeid(ItemClass15b), true},
        {15, 51, typeid(ItemTv), false},
        {15, 61, typeid(ItemTv), false},
        {15, 63, typeid(ItemTv), false},
        {15, 339, typeid(ItemTv), false},
        {15, 56, typeid(Item), false}, // no TV type
        {16, 0, typeid(ItemLiftDoor), false},
        {24, 9, typeid(ItemLiftDoor), false},
        {17, 67, typeid(ItemDoor), false},
        {20, 0, typeid(ItemFrontDesk), true},
        {22, 86, typeid(ItemClass22), false},
        {22, 87, typeid(Item), false},
        {25, 110, typeid(ItemLight), false},
        {25, 150, typeid(ItemLight), false},
        {25, 235, typeid(ItemClass25), false},
        {25, 424, typeid(ItemClass25), false},
        {25, 111, typeid(ItemClass25), false}, // a type of another class
        {26, 0, typeid(ItemLobbyDoor), true},
        {28, 105, typeid(ItemClass28), false},
        {28, 106, typeid(Item), false},
        {29, 0, typeid(ItemClass29), false},
        {30, 0, typeid(ItemClass30), true},
        {31, 114, typeid(ItemClass31), false},
        {31, 112, typeid(ItemClass31b), false},
        {31, 113, typeid(Item), false},
        {33, 0, typeid(ItemClass33), false},
        {36, 121, typeid(ItemClass36), false},
        {36, 122, typeid(ItemBilliardTable), false},
        {36, 123, typeid(ItemBilliardTable), false},
        {36, 124, typeid(Item), false},
        {39, 0, typeid(ItemClass39), true},
        {40, 0, typeid(ItemClass39), true},
        {53, 0, typeid(ItemClass53), false},
        {54, 0, typeid(ItemClass54), true},
        {56, 188, typeid(ItemRoad), false},
        {56, 189, typeid(ItemClass56b), false},
        {56, 194, typeid(ItemKindD), false},
        {56, 191, typeid(Item), false},
        {66, 209, typeid(ItemOutdoorFacility), false},
        {66, 210, typeid(Item), false},
        {71, 270, typeid(ItemClass71), false},
        {71, 271, typeid(Item), false},
        {80, 82, typeid(ItemClass80), true},
        {80, 83, typeid(Item), false},
        {81, 297, typeid(ItemClass81), false},
        {81, 298, typeid(ItemClass81), false},
        {81, 304, typeid(ItemClass81), false},
        {81, 299, typeid(ItemKindA), false},
        {81, 301, typeid(ItemKindB), true},
        {81, 302, typeid(ItemKindC), false},
        {81, 300, typeid(Item), false},
        {84, 0, typeid(ItemClass84), true},
        {89, 343, typeid(ItemClass89), false},
        {89, 344, typeid(Item), false},
        {93, 394, typeid(ItemClass93), true},
        {93, 395, typeid(Item), false},
        {97, 0, typeid(ItemStage), false},
        {116, 0, typeid(ItemClass116), false},
        {0, 0, typeid(Item), false},
        {115, 0, typeid(Item), false},
        {117, 0, typeid(Item), false},
    };
    // The shared name does no harm, since the items are made by definition number.
    for (const auto& c : cases)
        tables.add_def("D", c.cls, c.type);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "class " << c.cls << " type " << c.type);
        // The fixture's chair and lamp are definitions 1 and 2, so case i is definition i + 3.
        std::unique_ptr<Item> item(ItemArray::create_item(static_cast<int32_t>(i) + 3));
        // typeid gives the class an object was really made as only when applied to the object, not
        // to a pointer to it.
        const Item& made = *item;
        EXPECT_EQ(std::type_index(typeid(made)), c.made);
        // The cast succeeds for classes built on ItemGridBase at whatever depth, which the exact
        // comparison above cannot show.
        EXPECT_EQ(dynamic_cast<ItemGridBase*>(item.get()) != nullptr, c.staffed);
    }
    // A definition number outside the table still gives an object, a plain Item, and not null.
    for (int32_t def : {0, -1, 10000}) {
        std::unique_ptr<Item> none(ItemArray::create_item(def));
        const Item& made = *none;
        EXPECT_EQ(std::type_index(typeid(made)), std::type_index(typeid(Item)));
    }
}

TEST_F(ItemFactoryTest, TheTablesAreDiningTables)
{
    tables.add_def("T", 14, 46);
    tables.add_def("T", 14, 48);
    for (int32_t def : {3, 4}) {
        // The comparison in the test above is exact, so the shared base of these two table classes
        // is checked here with a cast.
        std::unique_ptr<Item> item(ItemArray::create_item(def));
        EXPECT_NE(dynamic_cast<ItemDiningTable*>(item.get()), nullptr);
    }
}

// ---- class and type queries

class ItemClassQueryTest : public ItemArrayTest
{};

TEST_F(ItemClassQueryTest, TypesInUseCountByClassRoomAndMask)
{
    // Class 5: type 1 (mask 1, any room), 2 (mask 2, rooms 3 and 7), 3
    // (unused), 4 (mask 3, floor only). Class 6: type 5 alone. Class 8: two.
    ItemTypeRow& t1 = tables.add_type(5);
    // number serves as a bit mask and is not the record number, which follows from the order of
    // adding. The fourth row gets 3, so it answers to bit 1 and to bit 2.
    t1.number = 1;
    t1.rooms[0] = ItemTypeRow::room_any;
    ItemTypeRow& t2 = tables.add_type(5);
    t2.number = 2;
    t2.rooms[0] = 3;
    // Nothing is set here between the first entry and this last one, so the search must go through
    // the whole list to find room 7.
    t2.rooms[29] = 7;
    tables.add_type(5, false).number = 3;
    ItemTypeRow& t4 = tables.add_type(5);
    t4.number = 3;
    t4.rooms[1] = ItemTypeRow::room_floor;
    tables.add_type(6).number = 1;
    // Two types in use for one class, so that asking for its first type is ambiguous.
    tables.add_type(8);
    tables.add_type(8);

    // Types 1, 2 and 4 count; type 3 belongs to the class but is not in use.
    EXPECT_EQ(item_class_type_count(5), 3);
    EXPECT_EQ(item_class_type_count(6), 1);
    EXPECT_EQ(item_class_type_count(7), 0);
    EXPECT_TRUE(item_class_has_type(8));
    EXPECT_FALSE(item_class_has_type(7));
    // The answer is the type's record number, given only when the class has exactly one type in
    // use.
    EXPECT_EQ(item_class_first_type(6), 5);
    EXPECT_EQ(item_class_first_type(8), 0); // two in use
    EXPECT_EQ(item_class_first_type(7), 0);

    const struct
    {
        // for_floor is the number of the one type that fits, or 0 when none or several do. For the
        // floor with mask 2, type 1 fails as 1 & 2 is 0 and type 4 fits as 3 & 2 is 2, so the
        // result is 4.
        int32_t room, mask, count, for_floor;
    } cases[] = {
        {3, 0xff, 2, 0},                       // types 1 and 2
        {7, 2, 1, 2},                          // type 2 through its last entry
        {7, 1, 1, 1},                          // type 1 is allowed anywhere
        {9, 0xff, 1, 1},                       // only type 1
        {ItemTypeRow::room_floor, 2, 1, 4},    // type 4 by its floor entry
        {ItemTypeRow::room_floor, 0xff, 2, 0}, // types 1 and 4
        {3, 0, 0, 0},                          // no mask bit shared
        {3, 4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << " mask " << c.mask);
        EXPECT_EQ(item_class_count_types(5, c.room, c.mask), c.count);
        EXPECT_EQ(item_class_for_floor(5, c.room, c.mask), c.for_floor);
    }
}

TEST_F(ItemClassQueryTest, RoomKindsAllowExactly)
{
    ItemTypeRow& any = tables.add_type(5);
    any.rooms[0] = ItemTypeRow::room_any;
    ItemTypeRow& some = tables.add_type(6);
    some.rooms[0] = 3;
    some.rooms[1] = ItemTypeRow::room_ground;
    tables.add_type(6, false).rooms[0] = 9; // unused: it allows nothing for its class
    // The any entry covers ordinary rooms and the special kinds alike.
    for (int32_t room : {1, 3, 14, int32_t(ItemTypeRow::room_exterior)})
        EXPECT_TRUE(item_type_allows_room(tables.types[0], room));
    EXPECT_TRUE(item_type_allows_room(tables.types[1], 3));
    EXPECT_TRUE(item_type_allows_room(tables.types[1], ItemTypeRow::room_ground));
    EXPECT_FALSE(item_type_allows_room(tables.types[1], 4));
    // Any works as a wildcard only in a type's list. Asked for as a room, it has to be listed
    // itself.
    EXPECT_FALSE(item_type_allows_room(tables.types[1], ItemTypeRow::room_any));

    // A class row with nothing but its number is enough, as the types are found by that number.
    ItemClassRow cls{};
    cls.head.number = 6;
    EXPECT_TRUE(item_class_any_allows_floor(cls, 3));
    // Room 9 stands only in the unused type of class 6.
    EXPECT_FALSE(item_class_any_allows_floor(cls, 9));
    cls.head.number = 5;
    EXPECT_TRUE(item_class_any_allows_floor(cls, 9));
    // A class without types allows no room.
    cls.head.number = 7;
    EXPECT_FALSE(item_class_any_allows_floor(cls, 9));
}

} // namespace
