// Item sets: the "itemset" texts through their cache with their links and
// faults, a user pack's set, the width and height by direction, the next set
// of a type with its filters, member placement at four relative quarter
// turns with and without a floor, the set list, and the saved block.
#include "ItemTestData.h"

#include "firms/FirmTables.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Profile.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "support/ProfileUnlocks.h"
#include "support/TestFloor.h"
#include "tables/FirmDefTables.h"

#include "ilib/Angle8.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Factor from degrees to radians, pi / 180. The texts give angles in degrees while the records,
// sets and floors hold radians, so expected values are written as degrees times this.
constexpr float rad = 0.017453292f;

// Smallest definition text the tests load. Class and type are fixed, so both definitions written
// by build count towards "Chair type"; extra keys in body go in before END.
std::string pro(const std::string& code, const std::string& body = "")
{
    return "ITEMVERSION 1\r\nItemClass CHAIR\r\nItemType Chair type\r\nCode " + code +
           "\r\nModel m.SMO\r\nAttachBoneName none\r\nRemark x\r\n" + body + "END\r\n";
}

// A set text: the head with its class and type, then the body up to "END".
std::string set_text(const std::string& code, const std::string& body,
                     const std::string& item_class = "CHAIR",
                     const std::string& type = "Chair type")
{
    // The name, width and height are the same for every set made here, which is why the tests can
    // expect "Lounge", 3 and 2 without passing them in.
    return "ITEMSETVERSION 7\r\nItemSetClass " + item_class + "\r\nItemSetType " + type +
           "\r\nCode " + code + "\r\nName Lounge\r\nWidth 3\r\nHeight 2\r\n" + body + "END\r\n";
}

// One member as a single text line. The keys must keep this order: the reader ends the build when
// ItemLocY1 stands before ItemLocX1. The angle is written in whole degrees, so -45 goes in as
// "-45".
std::string member(const std::string& code, int x, int y, int z, int degrees)
{
    return "ItemCode " + code + " ItemLocX1 " + std::to_string(x) + " ItemLocY1 " +
           std::to_string(y) + " ItemLocZ1 " + std::to_string(z) + " ItemDir " +
           std::to_string(degrees) + "\r\n";
}

// Runs sets through the whole path from archive to cache to loaded table. The base class records
// the message boxes in boxes, which the tests compare with the faults they expect.
class ItemSetTableTest : public test_tables::BoxRecordingTest
{
protected:
    void TearDown() override
    {
        ObjectRes::destroy_registry();
        BoxRecordingTest::TearDown();
    }
    // Writes the class and type tables, two definitions and the given sets, then builds and
    // reloads them. The sets are numbered from 1 in the order given. With an empty list no
    // itemset.res is written at all.
    void build(const std::vector<std::string>& sets)
    {
        item_test::TypeRow chair = item_test::type_row("CHAIR", "Chair type");
        // Only "Chair type" gets these flags. "Sofa type" keeps the row's defaults, and the first
        // test finds that as a_type_flag1_clear on class SOFA.
        chair.flags = " Y ";
        item_test::write_item_set({{},
                                   {item_test::class_row("CHAIR"), item_test::class_row("SOFA")},
                                   {chair, item_test::type_row("SOFA", "Sofa type")},
                                   {},
                                   {}});
        // ARMCHAIR becomes definition 1 and TABLE definition 2; the test of unknown codes relies
        // on the 1.
        dir.write("ITEM/item.res",
                  archive_bytes::reslx({{"A.PRO", pro("ARMCHAIR")}, {"B.PRO", pro("TABLE")}}));
        archive_bytes::Entries members;
        for (size_t i = 0; i < sets.size(); ++i)
            members.push_back({"S" + std::to_string(i) + ".TXT", sets[i]});
        if (!members.empty())
            dir.write("ITEM/itemset.res", archive_bytes::reslx(members));
        // The old registry goes first, so a build starts from no registered tables. item_set_res
        // stands after item_res in the list because its rows hold numbers looked up in the item
        // tables.
        ObjectRes::destroy_registry();
        build_and_reload({&room_res, &item_ml_res, &item_res, &item_set_res});
    }
    // Finds a record by its code without regard to letter case: "lounge01" gives the set written
    // as LOUNGE01. The code is added to the failure message.
    static const ItemSetRow& set(const char* code)
    {
        const ItemSetRow* r = item_set_res.row(item_set_res.find(code));
        EXPECT_NE(r, nullptr) << code;
        return *r;
    }
    static const ItemClassRow& item_class(const char* code)
    {
        return *item_res.item_class->row(item_res.item_class->find(code));
    }
};

using ItemSetTableDeathTest = ItemSetTableTest;

TEST_F(ItemSetTableTest, ASetComesBackFromItsCacheLinked)
{
    // The unknown key "Junk 5" has to be passed over without a message, and "armchair" in small
    // letters has to find ARMCHAIR. The second set leaves out style, unlock and guest room keys,
    // so it shows the marks of a set with defaults.
    build(
        {set_text("LOUNGE01",
                  "Junk 5\r\nStyle classic\r\nItemCount 2\r\n" + member("armchair", 0, 1, 5, 90) +
                      member("TABLE", -2, 3, -4, -45) + "NeedUnlock 1\r\nExtraGuestRoomItem 1\r\n"),
         set_text("PLAIN", "ItemCount 1\r\n" + member("TABLE", 0, 0, 0, 0), "SOFA", "Sofa type")});
    EXPECT_TRUE(boxes.empty());
    const ItemSetRow& s = set("lounge01");
    // The unary plus hands the macro a copy of the value, so no reference to the record's own
    // field is bound. The same is done for the other number fields of the records.
    EXPECT_EQ(+s.head_number, 7);
    EXPECT_STREQ(s.display_name, "Lounge");
    EXPECT_EQ(+s.width, 3);
    EXPECT_EQ(+s.height, 2);
    EXPECT_EQ(+s.style, ItemDef::style_classic);
    EXPECT_EQ(+s.need_unlock, 1);
    EXPECT_EQ(+s.extra_guest_room, 1);
    EXPECT_EQ(+s.class_id, item_res.item_class->find("CHAIR"));
    EXPECT_EQ(+s.type_id, item_res.item_type->find("Chair type"));
    EXPECT_EQ(+s.type_code_slot, 0u);
    ASSERT_EQ(+s.member_count, 2);
    // Expected members after linking. Negative cells and heights come through unchanged, and the
    // angle is turned into radians but not wrapped: -45 degrees is about -0.785, not 315 degrees.
    const struct
    {
        const char* code;
        int32_t x, y, z;
        float direction;
    } members[] = {{"ARMCHAIR", 0, 1, 5, 90 * rad}, {"TABLE", -2, 3, -4, -45 * rad}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ItemSetMember& m = *s.member(i);
        EXPECT_EQ(+m.def, item_res.find(members[i].code));
        EXPECT_EQ(+m.x, members[i].x);
        EXPECT_EQ(+m.y, members[i].y);
        EXPECT_EQ(+m.z, members[i].z);
        EXPECT_FLOAT_EQ(+m.direction, members[i].direction);
        EXPECT_EQ(+m.code_slot, 0u);
    }
    // member answers null outside 0 to member_count - 1. Index 2 is refused here although the
    // record has room for 16 members.
    EXPECT_EQ(s.member(2), nullptr);
    EXPECT_EQ(s.member(-1), nullptr);

    // The set marks its class and type as a definition would; it is no
    // definition of the type.
    const ItemTypeRow& chair = *item_res.item_type->row(s.type_id);
    // The bits of all contributors are joined. Classic style, unlock and extra guest room come
    // from LOUNGE01; their opposites and style_none come from ARMCHAIR and TABLE, which name none
    // of these keys. So both bits of a pair can be set at once.
    EXPECT_EQ(+chair.summary, ItemTypeRow::has_definition | ItemTypeRow::style_classic |
                                  ItemTypeRow::needs_unlock | ItemTypeRow::no_unlock |
                                  ItemTypeRow::extra_guest_room |
                                  ItemTypeRow::not_extra_guest_room | ItemTypeRow::style_none);
    // ARMCHAIR and TABLE make 2. Had the set been counted as a definition this would be 3.
    EXPECT_EQ(+chair.definition_count, 2);
    EXPECT_EQ(+item_class("CHAIR").summary_a & ItemClassRow::a_style_classic,
              ItemClassRow::a_style_classic);
    // Type flag bit 1 of "Sofa type" is clear.
    EXPECT_EQ(+item_class("SOFA").summary_a,
              ItemClassRow::a_has_definition | ItemClassRow::a_type_flag1_clear |
                  ItemClassRow::a_style_none | ItemClassRow::a_no_unlock);
    EXPECT_EQ(+item_class("SOFA").summary_b, ItemClassRow::b_not_extra_guest_room);
    EXPECT_STREQ(item_set_res.type_name(item_set_res.find("PLAIN")), "Sofa type");
    // Number 0 stands for no record, and the answer is an empty text, not null.
    EXPECT_STREQ(item_set_res.type_name(0), "");
}

TEST_F(ItemSetTableTest, UnknownCodesAreShownAndStopTheLinksThere)
{
    // Three members with the unknown code in the middle, so the test can tell links made before
    // the fault from links never tried after it.
    const std::string two = "ItemCount 3\r\n" + member("ARMCHAIR", 0, 0, 0, 0) +
                            member("GHOST", 0, 0, 0, 0) + member("TABLE", 0, 0, 0, 0);
    // NOCLASS and NOTYPE also contain GHOST, yet each gives one message: linking goes class, type,
    // members, and ends for that set at the first code it can't find. The following sets are still
    // linked.
    build({set_text("NOCLASS", two, "NOPE"), set_text("NOTYPE", two, "CHAIR", "Nowhere"),
           set_text("NOMEMBER", two)});
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Cannot find item class_id, invalid class code: NOPE",
                         "Cannot find item type_id, invalid type code: Nowhere",
                         "Cannot find item id, invalid item code: GHOST",
                     }));
    const struct
    {
        const char* code;
        bool has_class, has_type;
        // ARMCHAIR is linked as definition 1 before GHOST is met. TABLE comes after it and stays
        // 0, although that definition exists.
        int32_t defs[3];
    } cases[] = {
        {"NOCLASS", false, false, {0, 0, 0}},
        {"NOTYPE", true, false, {0, 0, 0}},
        {"NOMEMBER", true, true, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const ItemSetRow& s = set(c.code);
        EXPECT_EQ(s.class_id != 0, c.has_class);
        EXPECT_EQ(s.type_id != 0, c.has_type);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(+s.members[i].def, c.defs[i]) << i;
    }
}

TEST_F(ItemSetTableTest, AUserPacksSetIsLinkedAndFoundByName)
{
    // This set comes from the archive and takes number 1, so the set added later has to become
    // number 2.
    build({set_text("FIRST", "ItemCount 1\r\n" + member("TABLE", 0, 0, 0, 0))});
    const std::string text =
        set_text("PACKSET", "ItemCount 1\r\n" + member("armchair", 1, 0, 0, 180));
    Filetxt t;
    t.open_memory(text.data(), int32_t(text.size()));
    // Reads one set straight from the open text, links it and adds it to the loaded table, with no
    // new build.
    const ItemSetRow* r = item_set_res.add_user_row(t);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(item_set_res.count, 2);
    // The test rebuilds no index itself, so add_user_row must have made the new name findable.
    EXPECT_EQ(item_set_res.find("packset"), 2);
    EXPECT_EQ(+r->members[0].def, item_res.find("ARMCHAIR"));
    EXPECT_EQ(+r->type_id, item_res.item_type->find("Chair type"));
    // Adding a row must leave the numbers of earlier records alone, since other records and sets
    // refer to them by number.
    EXPECT_EQ(item_set_res.find("FIRST"), 1);
}

// The build ends the process on such a text, so each case runs in a child process. The parent's
// tables stay untouched, and the next case writes the same archive names again with its own text.
TEST_F(ItemSetTableDeathTest, AMalformedSetEndsTheBuildWithItsMessage)
{
    const struct
    {
        // The reader lets counts from 0 to 16 through its range check. A count of 0 therefore
        // passes there and is refused by the later check for members, with the same message as a
        // text that has no ItemCount. -1 and 17 fail at the range check. The long code has 33
        // characters, one over the limit.
        const char* name;
        // An empty text marks the case whose members need a loop to write; the loop over the cases
        // puts the set of seventeen members in its place.
        std::string text;
        const char* message;
    } cases[] = {
        {"missing class key",
         "ITEMSETVERSION 7\r\nItemSetType Chair type\r\nCode A\r\nName B\r\nWidth 1\r\nHeight "
         "1\r\nItemCount 1\r\n" +
             member("TABLE", 0, 0, 0, 0) + "END\r\n",
         "Cannot find string \"ItemSetClass\""},
        {"more members than a record holds", "", "17 is not in range between 0 and 16"},
        {"no members", set_text("EMPTY", "ItemCount 0\r\n"), "No item element in item set: EMPTY"},
        {"no count", set_text("EMPTY", "Style modern\r\n"), "No item element in item set: EMPTY"},
        {"negative count", set_text("NEG", "ItemCount -1\r\n"), "-1 is not in range"},
        {"long code",
         set_text(std::string(33, 'C'), "ItemCount 1\r\n" + member("TABLE", 0, 0, 0, 0)),
         "exceeds 32 characters"},
        {"member key out of order",
         set_text("ODD", "ItemCount 1\r\nItemCode TABLE ItemLocY1 0 ItemLocX1 0 ItemLocZ1 0 "
                         "ItemDir 0\r\n"),
         "Cannot find string \"ItemLocX1\""},
        {"no end",
         "ITEMSETVERSION 7\r\nItemSetClass CHAIR\r\nItemSetType Chair type\r\nCode "
         "A\r\nName B\r\nWidth 1\r\nHeight 1\r\nItemCount 1\r\n" +
             member("TABLE", 0, 0, 0, 0),
         "Invalid end of file"},
    };
    // One member more than the 16 a record holds. The members are all written out, so the count is
    // the fault and not a text that ends early.
    std::string seventeen = "ItemCount 17\r\n";
    for (int i = 0; i < 17; ++i)
        seventeen += member("TABLE", i, 0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text.empty() ? set_text("BIG", seventeen) : c.text;
        // The exit code must be 254. The message is a pattern that may match anywhere in the error
        // output, so a part such as "-1 is not in range" is enough.
        EXPECT_EXIT(build({text}), testing::ExitedWithCode(254), c.message);
    }
}

// ---- sets held by the test

// Records appended by hand: types 1 and 2, firm types 1 modern, 2
// classic, 3 neither; definition 1 is 2 x 1 cells, 2 is 1 x 1.
class ItemSetTest : public ::testing::Test
{
protected:
    // Fills the tables without any files. The loaded marks are set by hand because the records are
    // appended directly and not read from a cache.
    void SetUp() override
    {
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        for (int t = 1; t <= 2; ++t) {
            auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "TYPE%d", t);
            r.class_id = 1;
        }
        // Class record 1, to which the class_id of both types points.
        item_res.item_class->append(nullptr, 0, 0);
        item_res.item_type->loaded = item_res.item_class->loaded = 1;
        add_def("WIDE", 64.0f, 32.0f);
        add_def("SMALL", 32.0f, 32.0f);
        // Names can be looked up once the indexes follow the appended records, so this comes after
        // the last add_def.
        item_res.rebuild_indexes();
        item_res.sort_name_index();
        firm_res.open();
        firm_res.loaded = 1;
        for (uint32_t flags : {0x2u, 0x4u, 0x1u}) {
            auto& r = *reinterpret_cast<FirmTypeRow*>(firm_res.firm_type->append(nullptr, 0, 0));
            r.style_flags = flags;
        }
        firm_res.firm_type->loaded = 1;
        item_set_res.loaded = 1;
    }
    // Sets and items go before the tables, since they refer to definitions by number. profile.init
    // drops the unlocks a test has added, so they can't reach the next test.
    void TearDown() override
    {
        item_set_array.clear();
        item_array.clear();
        floor_list.free();
        profile.init();
        item_set_res.unload();
        item_res.unload();
        firm_res.unload();
        ObjectRes::destroy_registry();
    }
    // Box entries 3 and 4 give the size in x and y at 32 units a cell, so 64 by 32 covers 2 by 1
    // cells.
    static void add_def(const char* name, float x, float y)
    {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.type_id = 1; // of no class: plain items
        d.box[3] = x;
        d.box[4] = y;
        d.light_time_number = -1;
    }
    // Further fields are set through the returned reference. A test that looks sets up by name or
    // steps through them calls reindex once all are added; the width test uses the record number
    // and doesn't need it.
    static ItemSetRow& add_set(const char* name, int32_t type_id, int32_t width = 3,
                               int32_t height = 2)
    {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "%s", name);
        r.type_id = type_id;
        r.width = width;
        r.height = height;
        return r;
    }
    static void reindex()
    {
        item_set_res.rebuild_indexes();
        item_set_res.sort_name_index();
    }
};

TEST_F(ItemSetTest, WidthAndHeightSwapAtTheSideTurns)
{
    add_set("S", 1, 3, 2);
    const struct
    {
        float degrees;
        int32_t width, height;
    } cases[] = {{0, 3, 2}, {90, 2, 3}, {180, 3, 2}, {270, 2, 3}, {-90, 2, 3}, {360, 3, 2}};
    // A side turn swaps the two sizes, whichever way it is reached: -90 acts as 270 and 360 as 0.
    // The angles are products with rad and so slightly rounded, which means the quarter turn must
    // be found without an exact match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(item_set_res.width_for_dir(1, c.degrees * rad), c.width);
        EXPECT_EQ(item_set_res.height_for_dir(1, c.degrees * rad), c.height);
    }
    // Numbers without a record, here 2 and 0, give a size of 0.
    EXPECT_EQ(item_set_res.width_for_dir(2, 0.0f), 0);
    EXPECT_EQ(item_set_res.height_for_dir(0, 0.0f), 0);
}

// Names in an order that differs from the record numbers; all of type 1
// but B1. Styles: c1 modern, F1 classic, G1 one no firm allows.
TEST_F(ItemSetTest, TheNextSetOfTheTypeWrapsFiltersAndFallsBackToItself)
{
    // Stepping follows the names without regard to case: a1, B1, c1, D1, E1, F1, G1, H1. The
    // record numbers run D1, a1, F1, B1 and so on, so a search by number would give other answers.
    add_set("D1", 1).need_unlock = 1;
    add_set("a1", 1);
    add_set("F1", 1).style = 2;
    add_set("B1", 2);
    add_set("E1", 1).extra_guest_room = 1;
    add_set("c1", 1).style = 1;
    add_set("G1", 1).style = 5;
    add_set("H1", 1).style = 4;
    reindex();
    // find takes either case, but the answer is the name as the record spells it and is compared
    // exactly. That is why a case may start from "A1" and must still expect "a1".
    auto next = [](const char* from, int32_t firm, int32_t step, int32_t kind) {
        return item_set_res.record_name(
            item_set_res.next_set(item_set_res.find(from), firm, step, kind));
    };
    // Numbers of the firm type records appended in SetUp.
    constexpr int32_t modern = 1, classic = 2, plain = 3;
    // For firm plain, step 1 and kind 1 from A1: B1 is of type 2, c1 is modern, D1 is locked, E1
    // is an extra not held, F1 is classic, G1 has a style no firm allows, so H1 is the answer.
    // Step 2 from B1 meets D1, F1 and H1, none of its type, and the search must still end with B1.
    const struct
    {
        const char* from;
        int32_t firm, step, kind;
        const char* to;
    } cases[] = {
        {"A1", modern, 1, 0, "c1"}, // B1 is of another type
        {"A1", plain, 1, 0, "E1"},  // c1 refused, D1 locked; kind 0 takes extras
        {"A1", plain, 1, 1, "H1"},  // E1 not held as an extra; F1, G1 refused
        {"A1", plain, 1, 16, "H1"},
        {"A1", plain, 1, 2, "E1"},    // other kinds take extras
        {"H1", plain, 1, 1, "a1"},    // round past the end
        {"A1", classic, -1, 0, "H1"}, // below the first to the last
        {"B1", modern, 1, 0, "B1"},   // the only one of its type
        {"B1", modern, 2, 0, "B1"},   // a step that never comes back
        {"a1", modern, 0, 0, "a1"},
        {"A1", 99, 1, 0, "E1"}, // an unknown firm type allows the common styles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " firm " << c.firm << " step " << c.step << " kind " << c.kind);
        EXPECT_STREQ(next(c.from, c.firm, c.step, c.kind), c.to);
    }
    // The entries are written in small letters and still free D1 and E1. D1 needs an entry in
    // unlocks; E1, for kinds 1 and 16, needs one in extra_unlocks.
    add_unlock(profile.unlocks, "d1", UnlockEntry::kind_item_set);
    add_unlock(profile.extra_unlocks, "e1", UnlockEntry::kind_item_set);
    // D1 now comes before E1, which was the answer to the same call while D1 was locked.
    EXPECT_STREQ(next("A1", plain, 1, 0), "D1");
    EXPECT_STREQ(next("D1", plain, 1, 1), "E1");
    EXPECT_STREQ(next("D1", plain, 1, 16), "E1");
    // From a number without a record there is nothing to fall back to, so the result is 0.
    EXPECT_EQ(item_set_res.next_set(0, modern, 1, 0), 0);
    EXPECT_EQ(item_set_res.next_set(99, modern, 1, 0), 0);
}

// A 3 x 2 set of a 2 x 1 member at (0, 0) facing 0 and a 1 x 1 member at
// (2, 1) facing 90 degrees, 5 above the floor; a third item it does not name.
class ItemSetPlacementTest : public ItemSetTest
{
protected:
    // Numbers in item_set_array and item_array, not pointers. The tests look the objects up anew
    // each time, which also lets them ask for one that has been removed.
    int32_t set = 0;
    int32_t wide = 0;
    int32_t small = 0;
    int32_t stray = 0;

    void SetUp() override
    {
        ItemSetTest::SetUp();
        ItemSetRow& r = add_set("PAIR", 1);
        r.member_count = 2;
        // After the first entry come the definition, the cell x and y, the height and the
        // direction.
        r.members[0] = ItemSetMember{0, 1, 0, 0, 0, 0.0f};
        r.members[1] = ItemSetMember{0, 2, 2, 1, 5, 90 * rad};
        // This slot names a valid definition and the set gets an item for it below, so placing by
        // filled slots instead of member_count would move the stray item.
        r.members[2] = ItemSetMember{0, 2, 0, 0, 0, 0.0f}; // past the count
        reindex();
        set = item_set_array.add_set(1);
        wide = item_array.add_item(1);
        small = item_array.add_item(2);
        stray = item_array.add_item(2);
        ItemSet& s = *item_set_array.get(set);
        s.set_item(0, wide);
        s.set_item(1, small);
        s.set_item(2, stray);
        s.set_item(16, stray); // no such member
        s.set_item(-1, stray);
    }
    ItemSet& the_set() { return *item_set_array.get(set); }
    static Item& item(int32_t n) { return *item_array.get(n); }
    // Both corners belong to the rectangle, so an item on a single cell has equal first and last
    // cells.
    static void expect_cells(const Item& i, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        EXPECT_EQ(i.rect_x1, x1);
        EXPECT_EQ(i.rect_y1, y1);
        EXPECT_EQ(i.rect_x2, x2);
        EXPECT_EQ(i.rect_y2, y2);
    }
    // Going through Angle8 lets a member at 90 degrees in a set turned by 270 compare as 0, not
    // 360.
    static float degrees_of(const Item& i)
    {
        return Angle8().from_radians(i.get_direction()).to_degrees();
    }
};

TEST_F(ItemSetPlacementTest, MembersTurnWithTheSetAtEachQuarterTurn)
{
    // The rectangle is 3 x 2 unturned and 2 x 3 at the side turns.
    const struct
    {
        int degrees;
        int32_t x2, y2;
        int32_t wide[4], small[4];
        float wide_dir, small_dir;
    } cases[] = {
        {0, 12, 21, {10, 20, 11, 20}, {12, 21, 12, 21}, 0, 90},
        {90, 11, 22, {11, 20, 11, 21}, {10, 22, 10, 22}, 90, 180},
        {180, 12, 21, {11, 21, 12, 21}, {10, 20, 10, 20}, 180, 270},
        {270, 11, 22, {10, 21, 10, 22}, {11, 20, 11, 20}, 270, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        ItemSet& s = the_set();
        // The direction goes in first, and set_rect then places the members for it. The same set
        // is used for all four turns, so no earlier placement may leave a trace.
        s.set_direction(static_cast<float>(c.degrees) * rad);
        s.set_rect(10, 20, c.x2, c.y2);
        EXPECT_EQ(s.x1, 10);
        EXPECT_EQ(s.y2, c.y2);
        // The middle of cells 10 to 12 is (10 + 12 + 1) / 2 cells, and at 32 units a cell that is
        // 23 * 16 = 368.
        EXPECT_FLOAT_EQ(s.position.x, (10 + c.x2 + 1) * 16.0f);
        EXPECT_FLOAT_EQ(s.position.y, (20 + c.y2 + 1) * 16.0f);
        EXPECT_FLOAT_EQ(s.position.z, 0.0f);
        expect_cells(item(wide), c.wide[0], c.wide[1], c.wide[2], c.wide[3]);
        expect_cells(item(small), c.small[0], c.small[1], c.small[2], c.small[3]);
        EXPECT_FLOAT_EQ(degrees_of(item(wide)), c.wide_dir);
        EXPECT_FLOAT_EQ(degrees_of(item(small)), c.small_dir);
        // Each member stands in the middle of its cells.
        for (int32_t n : {wide, small}) {
            const Item& i = item(n);
            EXPECT_FLOAT_EQ(i.position.x, (i.rect_x1 + i.rect_x2 + 1) * 16.0f);
            EXPECT_FLOAT_EQ(i.position.y, (i.rect_y1 + i.rect_y2 + 1) * 16.0f);
        }
        // Without a floor the member's height in the record is its whole z.
        EXPECT_FLOAT_EQ(item(small).position.z, 5.0f);
        EXPECT_FLOAT_EQ(item(wide).position.z, 0.0f);
    }
    // Only the record's members are placed.
    expect_cells(item(stray), 0, 0, 0, 0);
}

// A damaged save may give a rectangle anywhere in 32 bits: the set stands
// in its middle, and a member's cell past the range is held at its end.
TEST_F(ItemSetPlacementTest, ARectangleAtTheEndsOfTheRangePlacesTheSetAndItsMembers)
{
    const int32_t top = INT32_MAX, bottom = INT32_MIN;
    // In the first case the small member, two cells to the right, would start at top + 1 and is
    // held at top. The second has its corners the wrong way round, and members still count from
    // x1. The third spans the whole range, whose middle is 0.
    const struct
    {
        int32_t x1, y1, x2, y2;
        int32_t wide[4], small[4];
    } cases[] = {
        {top - 1, 0, top, 1, {top - 1, 0, top, 0}, {top, 1, top, 1}},
        {1635285091,
         0,
         1600073778,
         1,
         {1635285091, 0, 1635285092, 0},
         {1635285093, 1, 1635285093, 1}},
        {bottom,
         bottom,
         top,
         top,
         {bottom, bottom, bottom + 1, bottom},
         {bottom + 2, bottom + 1, bottom + 2, bottom + 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x1);
        ItemSet& s = the_set();
        s.set_direction(0.0f);
        s.set_rect(c.x1, c.y1, c.x2, c.y2);
        // The sum is made in 64 bits because two corners near INT32_MAX overflow 32: the first
        // case gives 4294967294.
        EXPECT_FLOAT_EQ(s.position.x, float(int64_t(c.x1) + c.x2 + 1) * 16.0f);
        EXPECT_FLOAT_EQ(s.position.y, float(int64_t(c.y1) + c.y2 + 1) * 16.0f);
        expect_cells(item(wide), c.wide[0], c.wide[1], c.wide[2], c.wide[3]);
        expect_cells(item(small), c.small[0], c.small[1], c.small[2], c.small[3]);
    }
}

TEST_F(ItemSetPlacementTest, OnATurnedFloorTheTurnIsRelativeToTheFloor)
{
    const int32_t f = add_test_floor();
    Floor& floor = *floor_list.get(f);
    floor.direction = 90 * rad;
    floor.position = {1000.0f, 2000.0f, 100.0f};
    ItemSet& s = the_set();
    // Placement depends on the floor's turn and position, so the floor is assigned before the
    // rectangle.
    s.set_floor_all(f);
    // A set facing 180 degrees on a floor turned by 90 stands a quarter turn to it.
    s.set_direction(180 * rad);
    s.set_rect(10, 20, 11, 22);

    // 180 - 90 leaves a quarter turn, and the cells equal those of the 90 degree case without a
    // floor. The directions below stay in world terms: 180 + 0 and 180 + 90.
    expect_cells(item(wide), 11, 20, 11, 21);
    expect_cells(item(small), 10, 22, 10, 22);
    EXPECT_FLOAT_EQ(degrees_of(item(wide)), 180);
    EXPECT_FLOAT_EQ(degrees_of(item(small)), 270);
    float ax, ay, bx, by;
    // The two opposite corners of cell (10, 22). Their midpoint is the middle of the cell however
    // the floor is turned, so the expected place needs no angle.
    floor.grid_point_to_world(10, 22, ax, ay);
    floor.grid_point_to_world(11, 23, bx, by);
    EXPECT_FLOAT_EQ(item(small).position.x, (ax + bx) / 2);
    EXPECT_FLOAT_EQ(item(small).position.y, (ay + by) / 2);
    // The floor's height of 100 plus the member's own 5.
    EXPECT_FLOAT_EQ(item(small).position.z, 105.0f);
    floor.grid_point_to_world(10, 20, ax, ay);
    // The far corner is one past the last cell: cells 10 to 11 and 20 to 22 end at grid point (12,
    // 23).
    floor.grid_point_to_world(12, 23, bx, by);
    EXPECT_FLOAT_EQ(s.position.x, (ax + bx) / 2);
    EXPECT_FLOAT_EQ(s.position.y, (ay + by) / 2);
    EXPECT_FLOAT_EQ(s.position.z, 100.0f);
}

TEST_F(ItemSetPlacementTest, FloorAreaAndRoomGoToEveryMemberThatExists)
{
    ItemSet& s = the_set();
    // The set keeps the number of the removed item, so the calls below meet a slot whose item is
    // gone.
    item_array.remove_item(wide);
    s.set_floor_all(4);
    s.set_area_all(5);
    s.set_room_all(6);
    EXPECT_EQ(s.floor, 4);
    EXPECT_EQ(s.room_area, 5);
    // The stray item sits in a slot past the record's member count and still gets the values:
    // these calls go by the set's own slots, while placing goes by the record.
    for (int32_t n : {small, stray}) {
        EXPECT_EQ(item(n).floor, 4);
        EXPECT_EQ(item(n).room_area, 5);
        EXPECT_EQ(item(n).room, 6);
    }
    // A missing member is skipped when placing too.
    s.set_rect(0, 0, 2, 1);
    expect_cells(item(small), 2, 1, 2, 1);
}

TEST_F(ItemSetPlacementTest, TheListOwnsItsSetsButNotTheirItems)
{
    EXPECT_FLOAT_EQ(the_set().scale, 1.0f);
    EXPECT_EQ(the_set().def_number, 1);
    EXPECT_EQ(the_set().number, set);
    // A plain set refers to no record and keeps a scale of 0, while add_set gives scale 1 and the
    // record's number.
    const int32_t plain = item_set_array.add_set_plain();
    EXPECT_EQ(plain, set + 1);
    EXPECT_EQ(item_set_array.get(plain)->def_number, 0);
    EXPECT_FLOAT_EQ(item_set_array.get(plain)->scale, 0.0f);

    // Removing a set leaves its items in item_array, so whoever wants them gone has to remove them
    // separately.
    item_set_array.remove_set(set);
    EXPECT_EQ(item_set_array.get(set), nullptr);
    for (int32_t n : {wide, small, stray})
        EXPECT_NE(item_array.get(n), nullptr) << n;
    item_set_array.remove_set(set); // a free number
    item_set_array.remove_set(99);
    EXPECT_NE(item_set_array.get(plain), nullptr);

    item_set_array.clear();
    EXPECT_EQ(item_set_array.count(), 0);
    EXPECT_NE(item_array.get(wide), nullptr);
}

// ---- the saved block

class ItemSetSaveTest : public ::testing::Test
{
protected:
    TempDir dir;
    std::string path() const { return dir / "set.sav"; }

    // Gives nearly every field a value of its own, so a field that is lost or swapped on the way
    // through the file shows up. These are 34 values, and 34 times four bytes is the block's 136.
    static void fill(ItemSet& s)
    {
        s.kind = 3;
        s.position = {1.5f, 2.5f, 3.5f};
        s.angle1 = 0.25f, s.angle2 = 0.5f, s.angle3 = 0.75f, s.scale = 1.25f;
        s.number = 8, s.layout = 9, s.room_area = 10, s.floor = 11, s.layout_source = 12;
        s.def_number = 13;
        s.x1 = -1, s.y1 = -2, s.x2 = 3, s.y2 = 4;
        for (int i = 0; i < ItemSet::max_members; ++i)
            s.items[i] = 100 + i;
    }
};

TEST_F(ItemSetSaveTest, TheSetIsOneBlockOf136BytesThatComesBackWhole)
{
    ItemSet saved;
    fill(saved);
    {
        // The inner block ends the life of this File before the size is measured and the file is
        // opened again.
        File f;
        f.create(path().c_str(), 0, 1);
        ASSERT_EQ(saved.save(f), 1);
    }
    // The block and its 16-bit length.
    EXPECT_EQ(std::filesystem::file_size(path()), 2u + 136u);

    ItemSet loaded;
    File f;
    f.open(path().c_str(), 0, 1);
    ASSERT_EQ(loaded.load(f), 1);
    EXPECT_EQ(loaded.kind, 3);
    EXPECT_EQ(loaded.position.y, 2.5f);
    EXPECT_EQ(loaded.angle1, 0.25f);
    EXPECT_EQ(loaded.angle3, 0.75f);
    EXPECT_EQ(loaded.scale, 1.25f);
    EXPECT_EQ(loaded.number, 8);
    EXPECT_EQ(loaded.layout, 9);
    EXPECT_EQ(loaded.room_area, 10);
    EXPECT_EQ(loaded.floor, 11);
    EXPECT_EQ(loaded.layout_source, 12);
    EXPECT_EQ(loaded.def_number, 13);
    EXPECT_EQ(loaded.x1, -1);
    EXPECT_EQ(loaded.y2, 4);
    for (int i = 0; i < ItemSet::max_members; ++i)
        EXPECT_EQ(loaded.items[i], 100 + i) << i;
}

TEST_F(ItemSetSaveTest, ACutBlockLeavesTheSetAsItWas)
{
    // The length says 136, the file ends 50 bytes in.
    std::string bytes = {char(136), char(0)};
    bytes += std::string(50, char(0x55));
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before it is opened for reading.
    std::ofstream(path(), std::ios::binary) << bytes;
    ItemSet s;
    fill(s);
    File f;
    f.open(path().c_str(), 0, 1);
    // Loading is all or nothing: a short block returns 0 and changes no field. Reading straight
    // into the set would have left some of the 0x55 bytes in it.
    EXPECT_EQ(s.load(f), 0);
    EXPECT_EQ(s.def_number, 13);
    EXPECT_EQ(s.items[15], 115);
    EXPECT_EQ(s.position.x, 1.5f);
    EXPECT_EQ(s.kind, 3);
}

} // namespace
