// The item table's set tables from rows written here, through their caches:
// interaction types, classes, types with their room words, links and build
// menu order, and the model-list rows.
#include "ItemTestData.h"

#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/DyeTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using item_test::TypeRow;

class ItemTablesTest : public test_tables::BoxRecordingTest
{
protected:
    // The caller gives the five row lists by position, in the order interaction types, classes,
    // types, model lists, rooms. A list left empty still gets its table, with no rows.
    void build(const item_test::ItemSet& set)
    {
        item_test::write_item_set(set);
        // In this order DAY becomes programme 1 and NIGHT programme 2. The tests look at these
        // numbers alone, so the programmes need no zones.
        dir.write("RESOURCE/lighttime.res",
                  archive_bytes::reslx({{"A.TXT", "Code DAY ZoneCount 0\r\n"},
                                        {"B.TXT", "Code NIGHT ZoneCount 0\r\n"}}));
        // item_res comes last because its type rows refer by number to rows of the tables named
        // before it, such as a light-time programme or a model list.
        build_and_reload({&room_res, &item_ml_res, &light_time_res, &item_res});
    }
    static const ItemTypeRow& type(const char* name)
    {
        // The name has to be one of the rows just built, as the row is dereferenced without a
        // check.
        return *item_res.item_type->row(item_res.item_type->find(name));
    }
};

TEST_F(ItemTablesTest, InteractionTypesAndClassesComeBackFromTheirCaches)
{
    // The four staff texts cover a blank column, the exact word, a word in lower case, which still
    // matches, and STAFFX, which begins like STAFF but counts as no staff.
    build({{item_test::interact_type_row("Sit"), item_test::interact_type_row("Serve", "STAFF"),
            item_test::interact_type_row("Help", "addstaff"),
            item_test::interact_type_row("Odd", "STAFFX")},
           {item_test::class_row("CHAIR", "Wooden Chairs", 10, '2'),
            item_test::class_row("LAMP", "", 5, '0')},
           {},
           {},
           {}});
    const ItemInteractTypeRes& it = *item_res.item_interact_type;
    ASSERT_EQ(it.count, 4);
    const std::pair<const char*, uint8_t> kinds[] = {
        {"Sit", ItemInteractTypeRow::no_staff},
        {"Serve", ItemInteractTypeRow::staff},
        {"Help", ItemInteractTypeRow::add_staff},
        {"Odd", ItemInteractTypeRow::no_staff},
    };
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        // The unary plus passes a promoted copy, so the macro binds its reference to a temporary
        // int and not to the field itself.
        EXPECT_EQ(+it.row(it.find(name))->staff_kind, kind);
    }

    const ItemClassRow& chair = *item_res.item_class->row(item_res.item_class->find("chair"));
    EXPECT_STREQ(chair.head.name, "CHAIR");
    EXPECT_STREQ(chair.display_name, "Wooden Chairs");
    EXPECT_STREQ(chair.display_lower, "wooden chairs");
    EXPECT_EQ(+chair.maintenance, 10);
    // The column holds the digit character '2' and the row holds the number 2.
    EXPECT_EQ(+chair.requirement, 2);
    EXPECT_EQ(+chair.lowest_quality, 0);
    EXPECT_EQ(+item_res.item_class->row(2)->maintenance, 5);
}

TEST_F(ItemTablesTest, TypeRowsAreReadColumnByColumnAndLinked)
{
    TypeRow chair = item_test::type_row("CHAIR", "Chair type", 12, 'W');
    chair.display = "Oak Chairs";
    // The first letter sets bit 0 and the third bit 2, so YNY reads as 1 + 4 = 5.
    chair.flags = "YNY";
    chair.column79 = 'Y';
    chair.number = 42;
    chair.requirement = '3';
    chair.light_time = "NIGHT";
    chair.rooms = {"ANY", "FLOOR", "GROUND", "EXTERIOR", "any", "NOWHERE", ""};
    TypeRow door = item_test::type_row("LAMP", "Door", 7, 'O');
    door.light_time = "NOSUCH";
    // "Chair type" is the second model list, so the type must link to number 2 by its own name. No
    // room rows are written, so a room text that is not one of the four special words ends as 0.
    build({{},
           {item_test::class_row("CHAIR"), item_test::class_row("LAMP")},
           {chair, door},
           {item_test::model_list_row("Other", "000000"),
            item_test::model_list_row("Chair type", "102345")},
           {}});

    const ItemTypeRow& c = type("chair TYPE");
    EXPECT_STREQ(c.head.name, "Chair type");
    EXPECT_STREQ(c.name_copy, "Chair type");
    EXPECT_STREQ(c.display_name, "Oak Chairs");
    EXPECT_STREQ(c.sort_name, "oak chairs");
    // The link is the class's row number counted from 1, found from the code CHAIR.
    EXPECT_EQ(+c.class_id, 1);
    EXPECT_EQ(+c.order, 12);
    EXPECT_EQ(+c.placement, 'W');
    EXPECT_EQ(+c.flags, 0x5);
    EXPECT_EQ(+c.column79, 1);
    EXPECT_EQ(+c.number, 42);
    EXPECT_EQ(+c.requirement, 3);
    EXPECT_EQ(+c.light_time, 2);
    EXPECT_EQ(+c.model_list, 2);
    EXPECT_EQ(+c.class_code_slot, 0u);
    EXPECT_EQ(+c.light_time_code_slot, 0u);
    // "ANY" only in capitals; "any" is a room name like any other.
    const int16_t rooms[] = {ItemTypeRow::room_any,
                             ItemTypeRow::room_floor,
                             ItemTypeRow::room_ground,
                             ItemTypeRow::room_exterior,
                             0,
                             0,
                             0};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(+c.rooms[i], rooms[i]) << i;
    EXPECT_EQ(+c.definition_count, 0);

    const ItemTypeRow& d = type("Door");
    EXPECT_STREQ(d.sort_name, "door"); // the name when there is no display name
    EXPECT_EQ(+d.placement, 'O');
    EXPECT_EQ(+d.flags, 0);
    EXPECT_EQ(+d.column79, 0);
    EXPECT_EQ(+d.class_id, 2);
    // An unknown light-time code becomes 0 without a message; the empty `boxes` below covers this
    // and the unknown room names too, unlike an unknown class code.
    EXPECT_EQ(+d.light_time, 0);
    EXPECT_EQ(+d.model_list, 0);
    EXPECT_TRUE(boxes.empty());

    const ItemMlRow& ml = *item_ml_res.row(2);
    EXPECT_STREQ(ml.head.name, "Chair type");
    // Digit i of "102345" is the value of variant i.
    const int values[] = {1, 0, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ml.value(i), values[i]) << i;
    // An index outside 0 to 5 gives 0.
    EXPECT_EQ(ml.value(-1), 0);
    EXPECT_EQ(ml.value(6), 0);
}

TEST_F(ItemTablesTest, AnUnknownClassCodeIsShownAndStopsTheTypesLinks)
{
    TypeRow lost = item_test::type_row("NOPE", "Lost", 1);
    // DAY and the model list "Lost" both exist, so the zeros expected below can come only from
    // linking having stopped at the class code.
    lost.light_time = "DAY";
    build({{},
           {item_test::class_row("CHAIR")},
           {lost},
           {item_test::model_list_row("Lost", "1")},
           {}});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Invalid item class code: NOPE");
    const ItemTypeRow& t = type("Lost");
    EXPECT_EQ(+t.class_id, 0);
    EXPECT_EQ(+t.model_list, 0);
    EXPECT_EQ(+t.light_time, 0);
}

TEST_F(ItemTablesTest, TheOrderIndexSortsByClassThenOrderThenNameWithoutCase)
{
    // Class ids 2, 1, 1, 2, 1 in row order.
    build({{},
           {item_test::class_row("A"), item_test::class_row("B")},
           {item_test::type_row("B", "bench", 5), item_test::type_row("A", "Zebra", 3),
            item_test::type_row("A", "apple", 3), item_test::type_row("B", "Axe", 5),
            item_test::type_row("A", "last", -9)},
           {},
           {}});
    const ItemTypeRes& t = *item_res.item_type;
    ASSERT_GE(t.order_index, 2);
    std::vector<std::string> order;
    for (int32_t i = 1; i <= t.count; ++i)
        order.push_back(t.record_name(t.in_order(i)));
    // Class 1 holds last (-9), then apple and Zebra, both of order 3; comparing with case would
    // put Zebra first, as 'Z' is below 'a'. In class 2 Axe and bench share order 5, so the name
    // decides again.
    EXPECT_EQ(order, (std::vector<std::string>{"last", "apple", "Zebra", "Axe", "bench"}));
    // Positions run from 1 to the row count, here 5; one outside that range gives 0, which is no
    // row.
    EXPECT_EQ(t.in_order(0), 0);
    EXPECT_EQ(t.in_order(6), 0);

    // A search in this index needs just the three sort fields filled in. The capitals show that
    // the name is compared without case here too.
    ItemTypeRow key{};
    key.class_id = 2;
    key.order = 5;
    std::snprintf(key.head.name, sizeof key.head.name, "BENCH");
    EXPECT_EQ(t.find_in_index(&key, t.order_index), t.find("bench"));
}

} // namespace
