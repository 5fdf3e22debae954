// The item definitions' link step through the cache build and through user
// definitions appended later: the class and type summary flags, maintenance,
// the type's count and cost sum, the codes of the other tables, unknown class
// and type codes; then the statistics computed after the load (averages,
// qualities, room-kind counts) and the game's data load that runs them.
#include "ItemListFixture.h"
#include "ItemTestData.h"

#include "flow/Game.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/DyeTables.h"
#include "tables/GameTables.h"
#include "tables/InteractionScriptRes.h"
#include "tables/TmChangeRes.h"
#include "units/UnitTables.h"

#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using item_test::TypeRow;

// A definition text of that class and type; body keys go before "END".
std::string pro(const std::string& code, const std::string& item_class, const std::string& type,
                const std::string& body = "", int number = 1)
{
    // The body goes in as it stands, so each key line in it must bring its own line break, or END
    // would run on from the last value. The number becomes ITEMVERSION, which one test sets to
    // 10001.
    return "ITEMVERSION " + std::to_string(number) + "\r\nItemClass " + item_class +
           "\r\nItemType " + type + "\r\nCode " + code +
           "\r\nModel m.SMO\r\nAttachBoneName none\r\nRemark x\r\n" + body + "END\r\n";
}

// Wraps the fixture's helper of the same name and writes the flags column itself: a Y in the
// middle one of its three characters sets the first type flag, three blanks leave it clear. K0 and
// K4 rely on the blank form to get a_type_flag1_clear on their class.
TypeRow type_row(const std::string& item_class, const std::string& name, bool flag1 = false)
{
    TypeRow t = item_test::type_row(item_class, name);
    t.flags = flag1 ? " Y " : "   ";
    return t;
}

// The only member of tmchange.res, so SIGN is record 1 there, and a definition naming it in any
// letter case is expected to link to 1.
const std::string sign_change = "Code SIGN\r\nChangeNumber 1 MaterialID 1\r\n"
                                "ChangeCode Lit TextureType Bitmap TextureName sign_lit "
                                "ChangeCodeEnd\r\nChangeNumberEnd\r\nEnd\r\n";

class ItemLinkTest : public test_tables::BoxRecordingTest
{
protected:
    // The rows and texts that differ from test to test. Their order matters, as a row's place in
    // its table gives its record number, counted from 1.
    struct Tables
    {
        std::vector<std::string> classes;
        std::vector<TypeRow> types;
        std::vector<std::string> definitions;
    };

    void TearDown() override
    {
        // The registry goes first, before the base class takes its own set-up down.
        ObjectRes::destroy_registry();
        BoxRecordingTest::TearDown();
    }

    // The item tables and every table the link step reads, built from
    // their sources and read back from their caches.
    void build(const Tables& t)
    {
        std::vector<std::string> types;
        // The set writer takes finished text rows, so the type rows, kept as structs until here to
        // let tests set single columns, are rendered now.
        for (const TypeRow& r : t.types)
            types.push_back(r.text());
        // Each entry gives a table's name, its row width and its rows; M_TYPE shows the width, 32
        // padded characters and one letter making 33. SERVE is the second ITEMITYP row, which is
        // why an interact type of "serve" must link to 2. ITEMML and ROOM stay empty.
        write_standard_set({{"ITEMITYP",
                             40,
                             {item_test::interact_type_row("SIT"),
                              item_test::interact_type_row("SERVE", "STAFF")}},
                            {"ITEMCLAS", 43, t.classes},
                            {"ITEMTYPE", 355, types},
                            {"ITEMML", 38, {}},
                            {"ROOM", 32, {}},
                            {"M_TYPE", 33, {test_tables::pad("Stand", 32) + "A"}}});
        archive_bytes::Entries members;
        // Members are named D0.PRO, D1.PRO and so on, after their place in the list, so two
        // definitions never share a member name.
        for (size_t i = 0; i < t.definitions.size(); ++i)
            members.push_back({"D" + std::to_string(i) + ".PRO", t.definitions[i]});
        dir.write("ITEM/item.res", archive_bytes::reslx(members));
        // The one grid belongs to the code USERCHAIR. A definition gets a grid row by its own
        // code, not by a key in its text, so a definition under another code must end with
        // grid_row 0.
        dir.write("ITEM/itemgrid.res",
                  archive_bytes::reslx({{"G.TXT", "Code USERCHAIR\r\nGridWidth 1\r\nGridHeight "
                                                  "1\r\n1\r\n"}}));
        dir.write("RESOURCE/tmchange.res", archive_bytes::reslx({{"T.TXT", sign_change}}));
        // DAY is record 1 and NIGHT record 2, the numbers the light time checks expect.
        dir.write("RESOURCE/lighttime.res",
                  archive_bytes::reslx({{"A.TXT", "Code DAY ZoneCount 0\r\n"},
                                        {"B.TXT", "Code NIGHT ZoneCount 0\r\n"}}));
        // The script plays the animation Stand, the one name written to M_TYPE above.
        dir.write("SCRIPT/inscr.res",
                  archive_bytes::reslx({{"S.TXT", "Code DoorUse InteractionStageBegin "
                                                  "UnitAnimation Stand InteractionStageEnd"}}));
        ObjectRes::destroy_registry();
        // item_res stands last because its link step looks codes up in the tables listed before
        // it.
        build_and_reload({&m_type_res, &room_res, &item_ml_res, &item_grid_res, &tm_change_res,
                          &light_time_res, &interaction_script_res, &item_pick_grp_res, &item_res});
    }

    // A user definition appended as a data pack appends it.
    static ItemDef& add_user(const std::string& text, int32_t pack = 3)
    {
        // The reader works on the caller's text in memory, which lives until the call returns.
        // Tests finish with the returned reference before they append again, so none of them
        // relies on a record staying where it is.
        Filetxt t;
        t.open_memory(text.data(), int32_t(text.size()));
        return *item_res.add_user_type(t, pack);
    }
    // A pick group record of that name, as its table would hold it.
    static void add_pick_group(const char* name)
    {
        // The record is appended blank and named afterwards, so the name index has to be sorted
        // again before a search by that name can work. Numbers follow the order of the calls: TRAY
        // first is 1, PLATES second is 2.
        auto* r = reinterpret_cast<RecordHeader*>(item_pick_grp_res.append(nullptr, 0, 1));
        std::snprintf(r->name, sizeof r->name, "%s", name);
        item_pick_grp_res.sort_name_index();
    }

    // For codes the test has put into the table itself: the row is dereferenced without a check.
    static const ItemDef& def(const char* code) { return *item_res.row(item_res.find(code)); }
    static const ItemClassRow& item_class(const char* code)
    {
        return *item_res.item_class->row(item_res.item_class->find(code));
    }
    static const ItemTypeRow& type(const char* name)
    {
        return *item_res.item_type->row(item_res.item_type->find(name));
    }
};

// Every case has a class and a type of its own, so a flag set by one case cannot hide a flag
// missing in another. The checks compare whole bytes, which also catches a bit set too many.
TEST_F(ItemLinkTest, EachDefinitionMarksItsClassAndTypeByStyleUnlockAndGuestRoom)
{
    using C = ItemClassRow;
    using T = ItemTypeRow;
    // The bodies give one definition each; a and b are the class's two summary bytes, t is the
    // type's one. NeedUnlock 1 and 2 both count as needing an unlock, and a missing key counts as
    // 0.
    struct Case
    {
        const char* name;
        bool type_flag1;
        std::vector<std::string> bodies; // one definition each
        uint8_t a, b, t;
    } cases[] = {
        {"K0",
         false,
         {""},
         C::a_has_definition | C::a_type_flag1_clear | C::a_style_none | C::a_no_unlock,
         C::b_not_extra_guest_room,
         T::has_definition | T::style_none | T::no_unlock | T::not_extra_guest_room},
        {"K1",
         true,
         {"Style modern NeedUnlock 1\r\n"},
         C::a_has_definition | C::a_style_modern | C::a_needs_unlock,
         C::b_not_extra_guest_room,
         T::has_definition | T::style_modern | T::needs_unlock | T::not_extra_guest_room},
        {"K2",
         true,
         {"Style CLASSIC ExtraGuestRoomItem 1\r\n"},
         C::a_has_definition | C::a_style_classic | C::a_no_unlock | C::a_extra_guest_room,
         0,
         T::has_definition | T::style_classic | T::no_unlock | T::extra_guest_room},
        // Western and oriental set no style bit.
        {"K3",
         true,
         {"Style western NeedUnlock 2 ExtraGuestRoomItem 1\r\n"},
         C::a_has_definition | C::a_needs_unlock | C::a_extra_guest_room,
         0,
         T::has_definition | T::needs_unlock | T::extra_guest_room},
        {"K4",
         false,
         {"Style oriental\r\n"},
         C::a_has_definition | C::a_type_flag1_clear | C::a_no_unlock,
         C::b_not_extra_guest_room,
         T::has_definition | T::no_unlock | T::not_extra_guest_room},
        // Two definitions of one class and type add up.
        {"K5",
         true,
         {"Style modern NeedUnlock 1\r\n", "Style classic ExtraGuestRoomItem 1\r\n"},
         C::a_has_definition | C::a_style_modern | C::a_style_classic | C::a_needs_unlock |
             C::a_no_unlock | C::a_extra_guest_room,
         C::b_not_extra_guest_room,
         T::has_definition | T::style_modern | T::style_classic | T::needs_unlock | T::no_unlock |
             T::extra_guest_room | T::not_extra_guest_room},
    };
    Tables t;
    // A class and a type that no definition names. Their flags must still be 0 after the link,
    // which shows that the flags come from definitions and not from the mere rows.
    t.classes.push_back(item_test::class_row("UNUSED"));
    t.types.push_back(type_row("UNUSED", "Unused type"));
    for (const Case& c : cases) {
        t.classes.push_back(item_test::class_row(c.name));
        t.types.push_back(type_row(c.name, std::string(c.name) + " type", c.type_flag1));
        // Codes are the case's name and an index, such as K5_0 and K5_1, both of class K5 and type
        // "K5 type". Only K5 has two.
        for (size_t i = 0; i < c.bodies.size(); ++i)
            t.definitions.push_back(pro(std::string(c.name) + "_" + std::to_string(i), c.name,
                                        std::string(c.name) + " type", c.bodies[i]));
    }
    build(t);
    EXPECT_TRUE(boxes.empty());

    // What the cache build linked comes back from the caches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unary plus makes a promoted copy, so the check binds no reference to a field inside
        // a record and prints the flags as a number instead of a character. The other checks on
        // record fields use it for the same reasons.
        EXPECT_EQ(+item_class(c.name).summary_a, c.a);
        EXPECT_EQ(+item_class(c.name).summary_b, c.b);
        EXPECT_EQ(+type((std::string(c.name) + " type").c_str()).summary, c.t);
        const ItemDef& d = def((std::string(c.name) + "_0").c_str());
        // The ids must equal what a search by name gives, so the check holds whatever order the
        // records were stored in.
        EXPECT_EQ(+d.class_id, item_res.item_class->find(c.name));
        EXPECT_EQ(+d.type_id, item_res.item_type->find((std::string(c.name) + " type").c_str()));
    }
    EXPECT_EQ(+item_class("UNUSED").summary_a, 0);
    EXPECT_EQ(+item_class("UNUSED").summary_b, 0);
    EXPECT_EQ(+type("Unused type").summary, 0);
    EXPECT_EQ(+type("Unused type").definition_count, 0);
}

TEST_F(ItemLinkTest, MaintenanceIsTruncatedAndTheTypeCountsItsDefinitionsAndCosts)
{
    // The last argument of class_row is the maintenance rate in percent of the cost. Item A costs
    // 995 at 10 percent: 99.5, cut to 99. Item B costs 5: 0.5, cut to 0. Item C multiplies
    // 30000000 by 99 to 2970000000, above INT32_MAX, before the division by 100 brings it back to
    // 29700000.
    build({{item_test::class_row("TENTH", "", 10), item_test::class_row("MOST", "", 99),
            item_test::class_row("FREE", "", 0)},
           {type_row("TENTH", "Tenth"), type_row("MOST", "Most"), type_row("FREE", "Free")},
           {pro("A", "TENTH", "Tenth", "Cost 995\r\n"), pro("B", "TENTH", "Tenth", "Cost 5\r\n"),
            // The product is past 32 bits; the quotient is not.
            pro("C", "MOST", "Most", "Cost 30000000\r\n"),
            pro("D", "FREE", "Free", "Cost 700\r\n")}});
    const struct
    {
        const char* code;
        int32_t maintenance;
    } cases[] = {{"A", 99}, {"B", 0}, {"C", 29700000}, {"D", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(+def(c.code).maintenance, c.maintenance) << c.code;
    // Items A and B share this type, so it counts 2 and sums 995 + 5.
    EXPECT_EQ(+type("Tenth").definition_count, 2);
    EXPECT_EQ(+type("Tenth").cost_sum, 1000.0f);
    EXPECT_EQ(+type("Most").definition_count, 1);
    EXPECT_EQ(+type("Free").cost_sum, 700.0f);
    // Averages wait for the data load.
    EXPECT_EQ(+type("Tenth").average_cost, 0.0f);
}

// Codes are matched without regard to letter case: the text below writes chair, serve, DOORUSE,
// cup01, Saucer, plates and sign for names stored in other cases.
TEST_F(ItemLinkTest, CodesOfTheOtherTablesBecomeTheirRecordNumbers)
{
    build({{item_test::class_row("CHAIR")},
           {type_row("CHAIR", "Chair type")},
           {pro("CUP01", "CHAIR", "Chair type")}});
    add_pick_group("TRAY");
    add_pick_group("PLATES");
    // Taken before the pack is added, so that the check at the end measures only what the two user
    // definitions bring.
    const int32_t types_before = type("Chair type").definition_count;

    // An earlier definition of the same pack is found like any other, and
    // a code past every name is searched for before the new record is indexed.
    add_user(pro("SAUCER", "CHAIR", "Chair type"));
    // The text mixes codes that exist, the word NONE and codes no table has (LIE, NoScript, ZZZ,
    // GHOST), so the right and the empty results are checked side by side in one record.
    const ItemDef& d = add_user(
        pro("USERCHAIR", "chair", "Chair type",
            "Cost 40\r\n"
            "InteractCount 2\r\n"
            "InteractX1 0 InteractY1 0 InteractX2 1 InteractY2 1 InteractDir 0 InteractGroup 1 "
            "InteractType serve InteractScript DOORUSE\r\n"
            "InteractX1 0 InteractY1 0 InteractX2 1 InteractY2 1 InteractDir 0 InteractGroup 2 "
            "InteractType LIE InteractScript NoScript\r\n"
            "PickableItemCount 4\r\n"
            "PickableItemCode cup01 PickableItemX 0 PickableItemY 0\r\n"
            "PickableItemCode NONE PickableItemX 0 PickableItemY 0\r\n"
            "PickableItemCode ZZZ PickableItemX 0 PickableItemY 0\r\n"
            "PickableItemCode Saucer PickableItemX 0 PickableItemY 0\r\n"
            "PickableGroupCount 3\r\n"
            "PickableGroupCode plates PickableGroupX 0 PickableGroupY 0 PickableGroupHDir 0\r\n"
            "PickableGroupCode None PickableGroupX 0 PickableGroupY 0 PickableGroupHDir 0\r\n"
            "PickableGroupCode GHOST PickableGroupX 0 PickableGroupY 0 PickableGroupHDir 0\r\n"
            "TextureMaterialChange sign\r\n"
            "LightTimeCode NIGHT\r\n",
            10001),
        7);
    // Unknown codes of these tables give 0 without a message; only an unknown class or type shows
    // a box.
    EXPECT_TRUE(boxes.empty());

    EXPECT_EQ(item_res.find("userchair"), +d.head.number); // indexed again
    EXPECT_EQ(+d.user_pack, 7);
    EXPECT_STREQ(d.parts().model_folder, "USERDATA\\");
    // Found through the definition's own code, USERCHAIR, as the text has no grid key.
    EXPECT_EQ(+d.grid_row, 1);
    EXPECT_EQ(+d.texture_change, 1);
    EXPECT_EQ(+d.light_time_number, 2);
    EXPECT_EQ(+d.interact(0)->type, 2);
    EXPECT_EQ(+d.interact(0)->script, 1);
    EXPECT_EQ(+d.interact(1)->type, 0);
    EXPECT_EQ(+d.interact(1)->script, 0);
    // By position: cup01 is found in the cache, NONE and ZZZ both give 0, and Saucer is found
    // among the definitions appended a moment ago. An empty entry keeps its slot, so the later
    // ones do not move up.
    const int32_t pickables[] = {item_res.find("CUP01"), 0, 0, item_res.find("SAUCER")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(+d.pickable(i)->number, pickables[i]) << i;
    // PLATES was the second group appended, hence 2; None and GHOST both give 0.
    const int32_t groups[] = {2, 0, 0};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(+d.group(i)->number, groups[i]) << i;
    // The pack's definitions join the cached statistics.
    EXPECT_EQ(+type("Chair type").definition_count, types_before + 2);
    // CUP01 and SAUCER have no Cost key and add 0, so the 40 is USERCHAIR's alone.
    EXPECT_EQ(+type("Chair type").cost_sum, 40.0f);

    // Light time: -1 without a code, 0 for "None" or a code the table lacks.
    const struct
    {
        const char* body;
        int32_t light_time, texture_change;
    } cases[] = {
        {"", -1, 0},
        {"LightTimeCode none\r\n", 0, 0},
        {"LightTimeCode DUSK\r\nTextureMaterialChange NOSUCH\r\n", 0, 0},
        {"LightTimeCode day\r\n", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The code U is appended once per case, so a search by name could meet an earlier one. The
        // checks therefore use the returned record.
        const ItemDef& u = add_user(pro("U", "CHAIR", "Chair type", c.body));
        EXPECT_EQ(+u.light_time_number, c.light_time);
        EXPECT_EQ(+u.texture_change, c.texture_change);
        EXPECT_EQ(+u.grid_row, 0);
    }
}

// The two halves fix the order of the link step: the class first, then its flags and the
// maintenance, then the type, then the other tables. A failed lookup ends the step there but does
// not undo what came before it.
TEST_F(ItemLinkTest, AnUnknownClassOrTypeIsShownAndKeepsWhatWasLinkedBeforeIt)
{
    build({{item_test::class_row("CHAIR", "", 10), item_test::class_row("SPARE")},
           {type_row("CHAIR", "Chair type")},
           {pro("OK", "CHAIR", "Chair type", "Cost 100\r\n")}});
    // A copy, not a reference, so the old values are still there to compare with after the
    // appends.
    const ItemTypeRow before = type("Chair type");
    const std::string body = "Cost 200\r\nStyle classic\r\nLightTimeCode NIGHT\r\n";

    // The class is unknown: nothing else is looked up.
    const int32_t count = item_res.count;
    // USERCHAIR has a grid and NIGHT is record 2, so each 0 below shows a lookup that was not
    // reached. A light time of 0 also differs from the -1 that a finished link gives a text
    // without that key.
    const ItemDef& a = add_user(pro("USERCHAIR", "NOPE", "Chair type", body));
    ASSERT_EQ(boxes,
              std::vector<std::string>{"Cannot find item class_id, invalid class code: NOPE"});
    EXPECT_EQ(item_res.count, count + 1); // appended all the same
    EXPECT_EQ(item_res.find("USERCHAIR"), +a.head.number);
    EXPECT_EQ(+a.class_id, 0);
    EXPECT_EQ(+a.type_id, 0);
    EXPECT_EQ(+a.maintenance, 0);
    EXPECT_EQ(+a.grid_row, 0);
    EXPECT_EQ(+a.light_time_number, 0);
    // Neither class may pick up flags from the failed definition, not even the classic style its
    // body asks for.
    EXPECT_EQ(+item_class("SPARE").summary_a, 0);
    EXPECT_EQ(+item_class("CHAIR").summary_a & ItemClassRow::a_style_classic, 0);

    // The type is unknown: the class's statistics and maintenance stay.
    boxes.clear();
    // The box list was emptied above, so the comparison sees only this second message.
    const ItemDef& b = add_user(pro("USERCHAIR2", "CHAIR", "Nowhere", body));
    ASSERT_EQ(boxes,
              std::vector<std::string>{"Cannot find item type_id, invalid type code: Nowhere"});
    EXPECT_EQ(+b.class_id, item_res.item_class->find("CHAIR"));
    EXPECT_EQ(+b.type_id, 0);
    // 200 at the class's 10 percent. The value is there because maintenance needs the class only.
    EXPECT_EQ(+b.maintenance, 20);
    EXPECT_EQ(+b.light_time_number, 0);
    // The definition counts towards its class although its type was never found, while the type it
    // does not name keeps its flags, count and sum.
    EXPECT_NE(+item_class("CHAIR").summary_a & ItemClassRow::a_style_classic, 0);
    EXPECT_EQ(+type("Chair type").summary, +before.summary);
    EXPECT_EQ(+type("Chair type").definition_count, +before.definition_count);
    EXPECT_EQ(+type("Chair type").cost_sum, +before.cost_sum);
}

// ---- after the load

class ItemStatisticsTest : public ::testing::Test
{
protected:
    // Holds the definitions and types and lends them to item_res. Its destructor takes them back
    // after TearDown has run, so TearDown only has to undo the class table.
    item_test::ItemTables tables;
    std::vector<ItemClassRow> classes;
    ItemClassRes class_table;

    void SetUp() override
    {
        // The table keeps a bare pointer to the vector's storage. Room reserved up front means
        // that adding classes up to 16 would not move it.
        classes.reserve(16);
        classes.push_back(ItemClassRow{});
        // One blank class with number 1, the class id that add_type and add_def below give every
        // row.
        classes.back().head.number = 1;
        class_table.records = reinterpret_cast<uint8_t*>(classes.data());
        class_table.count = 1;
        item_res.item_class = &class_table;
    }
    void TearDown() override
    {
        // The vector owns the records. The pointers to them are dropped while it still exists, so
        // neither item_res nor the table is left pointing at freed memory.
        item_res.item_class = nullptr;
        class_table.records = nullptr;
        class_table.count = 0;
    }
    // A type of class 1 whose definitions cost in all `sum` over `count` of them.
    ItemTypeRow& add_type(int32_t count, float sum)
    {
        // Count and sum are set by hand, as the link step would leave them. They need not agree
        // with the definitions a test adds, so any average can be had without building matching
        // items.
        ItemTypeRow& t = tables.add_type(1);
        t.definition_count = count;
        t.cost_sum = sum;
        return t;
    }
    ItemDef& add_def(int32_t type_id, int32_t cost)
    {
        // A type id of 0 stands for a definition whose type was never linked.
        ItemDef& d = tables.add_def("D", 1, type_id);
        d.cost = cost;
        return d;
    }
};

TEST_F(ItemStatisticsTest, QualityRatesTheCostAgainstItsTypesAverage)
{
    // Type ids follow the order of these calls: 1 averages 400 / 4 = 100, 2 averages 0, 3 has a
    // count of 0 and must not be divided by it, 4 averages 1.
    add_type(4, 400.0f);
    add_type(2, 0.0f); // free definitions only
    add_type(0, 0.0f); // no definition: no average
    add_type(1, 1.0f);
    const struct
    {
        // For an average above 0 the expected values fit 50 + 70 * (cost / average - 1), cut to a
        // whole number and held within 20 to 100. At an average of 100, a cost of 150 gives 85, 71
        // gives 29.7 and so 29, 101 gives 50.7 and so 50, 0 gives -20 and so 20. With an average
        // of 0 the result is 20 at any cost.
        int32_t type, cost, quality;
    } cases[] = {
        {1, 150, 85},
        {1, 0, 20},
        {1, 400, 100},
        {1, 100, 50},
        {1, 101, 50},
        {1, 70, 29},
        {1, 71, 29},
        {2, 0, 20},
        {2, 99, 20},
        // Costs come from the texts: the extremes stay within the range.
        {4, INT32_MAX, 100},
        {4, INT32_MIN, 20},
    };
    for (const auto& c : cases)
        add_def(c.type, c.cost);
    // Averages come first, because the quality pass divides by them.
    item_res.compute_averages();
    EXPECT_EQ(+tables.types[0].average_cost, 100.0f);
    EXPECT_EQ(+tables.types[1].average_cost, 0.0f);
    EXPECT_EQ(+tables.types[2].average_cost, 0.0f);
    item_res.compute_quality();
    // Definitions were added in the order of the cases, so index i means the same item in both
    // arrays.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(+tables.defs[i].quality, cases[i].quality) << cases[i].cost;

    EXPECT_EQ(+tables.types[0].lowest_quality, 20);
    EXPECT_EQ(+tables.types[0].highest_quality, 100);
    EXPECT_EQ(+tables.types[1].lowest_quality, 20);
    EXPECT_EQ(+tables.types[1].highest_quality, 20);
    // The class gathers all four of its types, so its range covers the lowest and the highest of
    // them all.
    EXPECT_EQ(+classes[0].lowest_quality, 20);
    EXPECT_EQ(+classes[0].highest_quality, 100);
}

TEST_F(ItemStatisticsTest, QualityRangesOnlyWiden)
{
    // The reference stays good through the later calls because the fixture reserves its vectors in
    // advance.
    ItemTypeRow& t = add_type(1, 100.0f);
    t.lowest_quality = 40;
    t.highest_quality = 60;
    add_def(1, 150); // 85
    // A definition without a linked type is left alone.
    ItemDef& lost = add_def(0, 5);
    // A mark that the quality pass would overwrite if it rated this definition.
    lost.quality = 33;
    item_res.compute_averages();
    item_res.compute_quality();
    // 85 is not below 40, so the lower end stays, while the upper end rises from 60 to 85. A range
    // is never reset to what the present definitions span.
    EXPECT_EQ(+t.lowest_quality, 40);
    EXPECT_EQ(+t.highest_quality, 85);
    EXPECT_EQ(+classes[0].lowest_quality, 85); // 0 counts as unset
    EXPECT_EQ(+classes[0].highest_quality, 85);
    EXPECT_EQ(+tables.defs[1].quality, 33);
}

TEST_F(ItemStatisticsTest, EachUsedTypeCountsOncePerRoomKindItMayStandIn)
{
    // Room type 15 is an area kind of rooms of kinds 2 and 4; 16 of any kind.
    std::vector<RoomRow> kinds(16, RoomRow{});
    // Room type n lies at index n - 1, so these entries are types 15 and 16.
    kinds[14].parent_count = 2;
    kinds[14].parents[0] = 2, kinds[14].parents[1] = 4;
    kinds[15].parent_count = 1;
    kinds[15].parents[0] = RoomRow::parent_any;
    // room_res is shared with the other tests, and the vector lent to it ends with this one. The
    // checks in between are EXPECTs, which do not leave the function, so the lines at the end put
    // the old table back even after a failure.
    uint8_t* const kept_records = room_res.records;
    const int32_t kept_count = room_res.count;
    room_res.records = reinterpret_cast<uint8_t*>(kinds.data());
    room_res.count = static_cast<int32_t>(kinds.size());
    const struct
    {
        int32_t definitions;
        // Up to the type's list of rooms; entries not filled stay 0 and count for nothing.
        // Negative values other than -1, and 99, which lies past the 16 room types, must be passed
        // over too.
        std::vector<int16_t> rooms;
    } types[] = {
        {1, {-1, 3}},   // every kind once
        {2, {3, 3, 5}}, // 3 and 5
        {1, {15, 4}},   // 2 and 4
        {1, {-2, -3, -4, 0, 99}},
        {0, {-1}}, // no definition: not counted
        {1, {14, 1}},
        {1, {16}}, // every kind
    };
    for (const auto& t : types) {
        ItemTypeRow& row = add_type(t.definitions, 0.0f);
        for (size_t i = 0; i < t.rooms.size(); ++i)
            row.rooms[i] = t.rooms[i];
    }
    item_res.room_kind_counts[0] = 50; // from an earlier game
    // Two types allow every kind, which gives 2 throughout. Kinds 3 and 5 gain one from the second
    // type, 2 and 4 from the third, 14 and 1 from the sixth, so those six stand at 3.
    const int32_t expected[ItemRes::room_kinds] = {3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 3};
    // The second run must give the same numbers as the first: the counts start again from 0 and
    // neither the 50 nor an earlier run is added in.
    for (int run = 0; run < 2; ++run) {
        item_res.count_room_kinds();
        for (int k = 0; k < ItemRes::room_kinds; ++k)
            EXPECT_EQ(item_res.room_kind_counts[k], expected[k]) << "kind " << k + 1;
    }
    room_res.records = kept_records;
    room_res.count = kept_count;
}

// ---- the game's data load

// An install folder of every game table, empty but for the item tables.
class GameDataTest : public test_tables::BoxRecordingTest
{
protected:
    void SetUp() override
    {
        BoxRecordingTest::SetUp();
        ObjectRes::destroy_registry();
        // A first pass that only collects table names: register the game's tables, open them and
        // note each one that is an ObjectResSet. The set of files then follows the registered
        // tables, with no list to keep here. Several tables may share a name, which the set keeps
        // once.
        std::set<std::string> names;
        ObjectRes::create_registry();
        register_game_tables();
        sql_unit_res.open();
        for (int32_t n = 1; n <= ObjectRes::level_count(2); n++)
            ObjectRes::level_get(n, 2)->open();
        for (int32_t n = 1; n <= ObjectRes::level_count(2); n++)
            if (auto* s = dynamic_cast<ObjectResSet*>(ObjectRes::level_get(n, 2))) {
                std::string name = s->table_name();
                // Upper case, so that the names compare equal to the three tables written by hand
                // below.
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                names.insert(name);
            }
        ObjectRes::destroy_registry();
        TypeRow chair = item_test::type_row("CHAIR", "Chair type");
        // Allowed in any room, which is why every room kind must come out at 1 after the load.
        chair.rooms = {"ANY"};
        std::vector<SetTable> set = {{"M_TYPE", 33, {test_tables::pad("WALK", 32) + "A"}},
                                     {"ITEMCLAS", 43, {item_test::class_row("CHAIR")}},
                                     {"ITEMTYPE", 355, {chair.text()}}};
        // The three tables with rows are already in the list; the others are added without rows,
        // and the filter keeps a name from being written twice.
        for (const std::string& name : names)
            if (name != "ITEMCLAS" && name != "ITEMTYPE" && name != "M_TYPE")
                set.push_back({name, 40, {}});
        write_standard_set(set);
        dir.write("RESOURCE/sql.res",
                  archive_bytes::reslx(
                      {{"UNIT", "INSERT INTO `unit` VALUES\r\nUNLOCK TABLES;\r\n"},
                       {"UNITANIM", "INSERT INTO `unitanim` VALUES\r\nUNLOCK TABLES;\r\n"}}));
        dir.write(
            "ITEM/item.res",
            archive_bytes::reslx({{"A.PRO", pro("CHEAP", "CHAIR", "Chair type", "Cost 50\r\n")},
                                  {"B.PRO", pro("DEAR", "CHAIR", "Chair type", "Cost 150\r\n")}}));
        dir.write("RESOURCE/T_GAME.TXR", "Texts\r\n0\r\n#\r\n");
        dir.write("RESOURCE/GAMEPLAY.RES", archive_bytes::resx({{"CAMERA", "{CAMERA}\r\n~\r\n"}}));
        // The caches are built level by level: the unit animations first, then the game tables,
        // with the unit_anim table of sql_unit_res passed along. The registry is then replaced by
        // an empty one, so that the data load registers its tables itself and finds the caches
        // ready.
        ObjectRes::create_registry();
        register_unit_animations(1);
        build_level_caches(1);
        register_game_tables();
        sql_unit_res.open();
        build_level_caches(2, {sql_unit_res.unit_anim});
        ObjectRes::destroy_registry();
        ObjectRes::create_registry();
    }
};

TEST_F(GameDataTest, TheDataLoadComputesTheItemStatisticsEveryGame)
{
    // The second round shows that a load after free_data starts afresh: counts, qualities and
    // ranges must be the same, not doubled or widened.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game.load_data();
        EXPECT_TRUE(boxes.empty());
        const ItemTypeRow& t = *item_res.item_type->row(1);
        EXPECT_EQ(+t.definition_count, 2);
        // (50 + 150) / 2. CHEAP at half the average works out at 15 and is lifted to 20; DEAR at
        // one and a half times gives 85.
        EXPECT_EQ(+t.average_cost, 100.0f);
        EXPECT_EQ(+item_res.row(item_res.find("CHEAP"))->quality, 20);
        EXPECT_EQ(+item_res.row(item_res.find("DEAR"))->quality, 85);
        EXPECT_EQ(+t.lowest_quality, 20);
        EXPECT_EQ(+t.highest_quality, 85);
        for (int k = 0; k < ItemRes::room_kinds; ++k)
            EXPECT_EQ(item_res.room_kind_counts[k], 1) << k;
        game.free_data();
        EXPECT_FALSE(ObjectRes::registry_exists());
        // free_data destroys the registry, so the next round needs a new one before it can load.
        ObjectRes::create_registry();
    }
}

} // namespace
