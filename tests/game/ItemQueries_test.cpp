// The definition queries over tables filled here: every fixed list of class
// and type ids answers for exactly its ids; the requirement codes by room
// kind; footprints at the four turns; interaction kinds by position; the
// build menu's next variant with its wrap, style and unlock filters.
#include "TableBuild.h"

#include "items/Item.h"
#include "items/ItemTables.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "flow/Profile.h"
#include "ilib/ArchiveBytes.h"
#include "support/ProfileUnlocks.h"
#include "tables/FirmDefTables.h"
#include "tables/TmChangeRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

// The tables end at these ids, while the queries are asked up to 430, so ids past the last row are
// covered too.
constexpr int type_count = 424;
constexpr int class_count = 116;
// The two defaults differ, so a class answer of 1 cannot be mistaken for the type default of 4.
constexpr int8_t type_default = 4;
constexpr int8_t class_default = 1;

// Item types 1..424 of class 1 (those of class 25 as listed), classes
// 1..116, all with a default requirement; definitions added by each test.
class ItemQueriesTest : public testing::Test
{
protected:
    // Fills the type, class and firm type tables row by row without resource files. The registry
    // comes first and goes last in TearDown, around the life of the tables.
    void SetUp() override
    {
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        // Rows are appended in order from 1, so a row's number equals its id, which type() and the
        // tests rely on.
        for (int t = 1; t <= type_count; ++t) {
            auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "TYPE%d", t);
            // Five types get class 25. The light query is expected to accept 234, 236 and 300 of
            // them but not 235 and 424, so the class alone must not decide it.
            r.class_id = static_cast<int16_t>(
                t == 234 || t == 235 || t == 236 || t == 424 || t == 300 ? 25 : 1);
            r.requirement = type_default;
            r.placement = 'F';
        }
        for (int c = 1; c <= class_count; ++c) {
            auto& r = *reinterpret_cast<ItemClassRow*>(item_res.item_class->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "CLASS%d", c);
            r.requirement = class_default;
        }
        item_res.item_type->loaded = item_res.item_class->loaded = 1;
        firm_res.open();
        firm_res.loaded = 1;
        // Firm types: 1 modern, 2 classic, 3 neither.
        for (uint32_t flags : {0x2u, 0x4u, 0x1u}) {
            auto& r = *reinterpret_cast<FirmTypeRow*>(firm_res.firm_type->append(nullptr, 0, 0));
            r.style_flags = flags;
        }
        firm_res.firm_type->loaded = 1;
    }
    void TearDown() override
    {
        // The profile is global and one test adds unlocks to it; they must not reach the next
        // test.
        profile.init();
        item_res.unload();
        firm_res.unload();
        ObjectRes::destroy_registry();
    }

    // The reference holds until the next add, which may move the records. Set fields on it at
    // once, or fetch the row again when all definitions are in.
    ItemDef& add(const char* name, int16_t class_id, int16_t type_id)
    {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.class_id = class_id;
        d.type_id = type_id;
        d.light_time_number = -1;
        return d;
    }
    // Call this after the last add and before looking up names: the name index has to be sorted
    // over the finished set of records.
    static void reindex()
    {
        item_res.rebuild_indexes();
        item_res.sort_name_index();
    }
    ItemTypeRow& type(int t) { return *item_res.item_type->row(t); }
};

// Ids from lo to hi for which the query is true.
std::set<int32_t> answers(int32_t lo, int32_t hi, const std::function<bool(int32_t)>& query)
{
    // Collecting the accepted ids in a set lets one comparison catch both a missing id and one too
    // many.
    std::set<int32_t> out;
    for (int32_t id = lo; id <= hi; ++id)
        if (query(id))
            out.insert(id);
    return out;
}

// Both ends are included. For example range(384, 392, {397}) holds the nine ids 384 to 392 and
// also 397.
std::set<int32_t> range(int32_t lo, int32_t hi, std::initializer_list<int32_t> more = {})
{
    std::set<int32_t> out(more);
    for (int32_t id = lo; id <= hi; ++id)
        out.insert(id);
    return out;
}

TEST_F(ItemQueriesTest, EachFixedListAnswersForExactlyItsIds)
{
    // Most of these queries need no table and are passed as plain functions. The light query is a
    // member that needs item_res, hence the lambda.
    const struct
    {
        const char* name;
        std::function<bool(int32_t)> query;
        std::set<int32_t> ids;
    } id_lists[] = {
        {"class_uses_group2", ItemRes::class_uses_group2, {2, 7, 8, 11, 43}},
        {"is_class89", ItemRes::is_class89, {89}},
        {"type_uses_group4", ItemRes::type_uses_group4, {51, 61, 63, 339}},
        {"is_tv_type", ItemRes::is_tv_type, {51, 61, 63, 339}},
        {"is_type_344_345", ItemRes::is_type_344_345, {344, 345}},
        {"is_type_49_50", ItemRes::is_type_49_50, {49, 50}},
        {"is_type_110_111", ItemRes::is_type_110_111, {110, 111}},
        {"is_type_105_111", ItemRes::is_type_105_111, range(105, 111)},
        {"is_type_384_392_397", ItemRes::is_type_384_392_397, range(384, 392, {397})},
        {"is_type_235_424", ItemRes::is_type_235_424, {235, 424}},
        {"is_light_type", [](int32_t t) { return item_res.is_light_type(t); }, {234, 236, 300}},
    };
    for (const auto& l : id_lists) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(answers(-1, 430, l.query), l.ids);
    }

    // The definition's lists, over its class id with type 0 and over its
    // type id with class 0.
    const int32_t n = add("PROBE", 0, 0).head.number;
    reindex();
    // Turns a query without arguments into one by class id, by rewriting the single probe record
    // before each call. The query is captured by value because the parameter refers to a temporary
    // that is gone when the returned function runs; n can be captured by reference, as it lives as
    // long as the test.
    const auto by_class = [&](const std::function<bool()>& q) {
        return [&, q](int32_t c) {
            item_res.row(n)->class_id = static_cast<int16_t>(c);
            item_res.row(n)->type_id = 0;
            return q();
        };
    };
    // The class is set to 0 so that the class lists cannot answer for the type. Writing both
    // fields also wipes what the previous query left in the record.
    const auto by_type = [&](const std::function<bool()>& q) {
        return [&, q](int32_t t) {
            item_res.row(n)->class_id = 0;
            item_res.row(n)->type_id = static_cast<int16_t>(t);
            return q();
        };
    };
    // The row is looked up by number on each call, so these queries see the ids just written to
    // the probe.
    const auto placeable = [&] { return item_res.is_placeable(n); };
    const auto wall = [&] { return item_res.row(n)->check_with_wall_items(); };
    const auto ceiling = [&] { return item_res.row(n)->check_with_ceiling_items(); };
    const auto class_9_48 = [&] { return item_res.row(n)->is_class_9_48_or_type_156(); };
    const std::set<int32_t> wall_types = {1,   7,   21,  22,  24,  36,  37,  40,  82,  91,  94,
                                          95,  99,  113, 121, 145, 148, 152, 154, 155, 167, 171,
                                          227, 237, 242, 247, 253, 269, 285, 301, 348, 358, 359,
                                          371, 373, 378, 380, 393, 394, 396, 409, 410};
    // The first row is turned round: it lists the classes that is_placeable refuses, as the
    // accepted ones are nearly the whole range. The empty set for the ceiling check means that no
    // class calls for it, just types.
    const struct
    {
        const char* name;
        std::function<bool(int32_t)> query;
        std::set<int32_t> ids;
    } def_lists[] = {
        {"is_placeable refuses",
         [&](int32_t c) { return !by_class(placeable)(c); },
         {16, 45, 56, 66, 116}},
        {"wall check by class", by_class(wall), {12, 28, 34, 52, 53, 62, 91}},
        {"wall check by type", by_type(wall), wall_types},
        {"ceiling check by class", by_class(ceiling), {}},
        {"ceiling check by type", by_type(ceiling), {1, 82, 237, 304, 348, 378}},
        {"class 9 or 48", by_class(class_9_48), {9, 48}},
        {"type 156", by_type(class_9_48), {156}},
        {"class 66 or 81 with any type",
         by_class([&] { return item_res.is_class25_or_66_81(n); }),
         {66, 81}},
        {"class 25 with type 235 or 236",
         [&](int32_t t) {
             // by_type cannot serve here, since it sets class 0 and these types count with class
             // 25.
             item_res.row(n)->class_id = 25;
             item_res.row(n)->type_id = static_cast<int16_t>(t);
             return item_res.is_class25_or_66_81(n);
         },
         {235, 236}},
    };
    for (const auto& l : def_lists) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(answers(-1, 430, l.query), l.ids);
    }

    // The definition's opt-out flags clear the checks.
    ItemDef& p = *item_res.row(n);
    // Class 12 and type 1 both ask for the wall check, and type 1 also for the ceiling check, so
    // both are true before a flag is set.
    p.class_id = 12;
    p.type_id = 1;
    EXPECT_TRUE(p.check_with_wall_items());
    EXPECT_TRUE(p.check_with_ceiling_items());
    p.flags = ItemDef::no_check_with_wall_item;
    EXPECT_FALSE(p.check_with_wall_items());
    EXPECT_TRUE(p.check_with_ceiling_items());
    // Setting every bit except the opt-out shows that no other bit of the field switches the wall
    // check off.
    p.flags = static_cast<uint8_t>(~ItemDef::no_check_with_wall_item);
    p.flags2 = ItemDef::no_check_with_ceiling_item;
    EXPECT_TRUE(p.check_with_wall_items());
    EXPECT_FALSE(p.check_with_ceiling_items());

    // Numbers that name no definition.
    for (int32_t none : {0, n + 1, -3}) {
        // The numbers tried are 0, one past the last record and a negative one; each must give
        // false without reading a row.
        EXPECT_FALSE(item_res.is_placeable(none));
        EXPECT_FALSE(item_res.is_class25_or_66_81(none));
        EXPECT_FALSE(item_res.is_standing_item(none));
    }
}

TEST_F(ItemQueriesTest, RequirementsFollowTheRoomKindOrTheDefault)
{
    type(156).requirement = 1; // 156 at kind 0 is 6 whatever the default
    // A code of 4 is the default coming through, unless type 156 is asked. Neighbouring kinds mark
    // the edges: 156 gives 2 for kinds 30 to 32 but its own default of 1 at 29, and 148 gives 7 at
    // kind 15 but 4 at 16.
    const struct
    {
        int32_t id, kind, code;
    } types[] = {
        {156, 0, 6},
        {156, 31, 2},
        {156, 30, 2},
        {156, 32, 2},
        {156, 29, 1},
        {156, 5, 1},
        {35, 0, 4},
        {35, 1, 0},
        {35, 4, 2},
        {35, 7, 5},
        {35, 2, 4},
        {55, 1, 0},
        {58, 1, 0},
        {118, 1, 0},
        {205, 1, 0},
        {220, 1, 0},
        {351, 1, 0},
        {351, 2, 4},
        {59, 1, 3},
        {59, 30, 0},
        {59, 2, 4},
        {95, 10, 6},
        {96, 32, 3},
        {95, 1, 4},
        {148, 15, 7},
        {148, 16, 4},
        {339, 1, 7},
        {339, 3, 0},
        {51, 4, 0},
        {61, 15, 0},
        {63, 16, 0},
        {339, 26, 0},
        {51, 24, 2},
        {61, 32, 2},
        {63, 2, 4},
        {339, 0, 4},
        {49, 1, 3},
        {50, 22, 2},
        {49, 24, 2},
        {50, 25, 4},
        {49, 21, 4},
        {1, 1, 4},
        {424, 7, 4},
        // Ids that name no type.
        {0, 1, 0},
        {425, 1, 0},
        {-1, 0, 0},
    };
    for (const auto& c : types) {
        SCOPED_TRACE(testing::Message() << "type " << c.id << " kind " << c.kind);
        EXPECT_EQ(item_res.type_requirement(c.id, c.kind), c.code);
    }
    // Classes 11 and 43 look alike but differ: at kind 0, class 11 gives the default 1 and class
    // 43 gives 0; at kind 15, class 11 gives 7 and class 43 gives 0. Classes 0 and 117 have no row
    // and give 0.
    const struct
    {
        int32_t id, kind, code;
    } classes[] = {
        {43, 0, 0},  {11, 0, 1},   {12, 0, 1}, {11, 1, 7},  {11, 15, 7}, {11, 16, 7},
        {11, 2, 0},  {11, 17, 0},  {12, 4, 2}, {12, 7, 5},  {12, 1, 1},  {43, 1, 7},
        {43, 16, 7}, {43, 15, 0},  {43, 2, 0}, {53, 1, 0},  {62, 1, 0},  {53, 2, 1},
        {1, 1, 1},   {116, 16, 1}, {0, 1, 0},  {117, 1, 0},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(testing::Message() << "class " << c.id << " kind " << c.kind);
        EXPECT_EQ(item_res.class_requirement(c.id, c.kind), c.code);
    }
}

TEST_F(ItemQueriesTest, ExtentsSwapAxesUnlessTheDirectionIsZeroOrHalfATurn)
{
    ItemDef& d = add("TABLE", 1, 1);
    // The expected extents count in units of 32: 64 / 32 = 2 along x and 32 / 32 = 1 along y. The
    // scale multiplies them, so 1.5 gives 3 and 1.5.
    d.box[3] = 64.0f;
    d.box[4] = 32.0f;
    // A direction is a byte with 256 steps to the full turn, so 64 is a quarter and 128 a half.
    // Even a direction of 1 swaps the axes: the test is for exactly 0 or 128, not for the nearest
    // turn.
    const struct
    {
        uint8_t direction;
        float scale, x, y;
    } cases[] = {
        {0, 1.0f, 2.0f, 1.0f},   {64, 1.0f, 1.0f, 2.0f}, {128, 1.0f, 2.0f, 1.0f},
        {192, 1.0f, 1.0f, 2.0f}, {32, 1.0f, 1.0f, 2.0f}, // 45 degrees is no straight turn
        {1, 1.0f, 1.0f, 2.0f},   {0, 1.5f, 3.0f, 1.5f},
    };
    for (const auto& c : cases) {
        // The plus turns the byte into an int, so the trace prints a number and not a character.
        SCOPED_TRACE(+c.direction);
        EXPECT_FLOAT_EQ(d.extent_x(c.direction, c.scale), c.x);
        EXPECT_FLOAT_EQ(d.extent_y(c.direction, c.scale), c.y);
    }
}

TEST_F(ItemQueriesTest, InteractionKindsAreReadByOneBasedPosition)
{
    ItemDef& d = add("DESK", 1, 1);
    reindex();
    // The array is on the stack and lent to the table, so the pointer is taken back at the end of
    // the test, before unload could meet it.
    ItemInteract positions[4] = {};
    const int32_t kinds[4] = {1, 4, 5, 2};
    for (int i = 0; i < 4; ++i)
        positions[i].type = kinds[i];
    item_res.parts_for(d.head.number).interacts = positions;
    d.interact_count = 4;

    for (int32_t n = -1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // Positions count from 1, so position 2 reads kinds[1], which is 4. Outside 1 to 4 the
        // expected kind is 0.
        const int32_t kind = n >= 1 && n <= 4 ? kinds[n - 1] : 0;
        // The loop includes kind 0 on purpose: a position that does not exist must not match even
        // that.
        for (int32_t k = 0; k <= 9; ++k)
            EXPECT_EQ(d.interaction_is_kind(n, k), kind != 0 && kind == k) << k;
        EXPECT_EQ(d.interaction_is_kind1(n), kind == 1);
        EXPECT_EQ(d.interaction_is_kind2(n), kind == 2);
        EXPECT_EQ(d.interaction_is_kind4(n), kind == 4);
        // The negated queries are true for positions that do not exist, unlike the others, so a
        // true answer does not prove that there is a position.
        EXPECT_EQ(d.interaction_not_kind4(n), kind != 4);
        EXPECT_EQ(d.interaction_not_kind4b(n), kind != 4);
        EXPECT_EQ(d.interaction_is_kind3568(n), kind == 5);
    }
    EXPECT_TRUE(d.has_interaction_kind2());
    EXPECT_FALSE(d.has_interaction_kind3());
    EXPECT_TRUE(d.has_interaction_kind4());
    // A count above the positions held reads nothing past them.
    d.interact_count = 3;
    // Kind 2 stands in the fourth position alone, so with the count at 3 it is no longer found
    // although the array still holds it.
    EXPECT_FALSE(d.has_interaction_kind2());
    EXPECT_FALSE(d.interaction_is_kind(4, 2));
    item_res.parts_for(d.head.number).interacts = nullptr;
}

TEST_F(ItemQueriesTest, NamesLightTimesAndPlacementComeFromTheDefinitionOrItsType)
{
    std::snprintf(type(5).display_name, sizeof type(5).display_name, "Armchair");
    type(7).light_time = 12;
    // Types 10 to 15 take one letter each in this order, so type 14 is placed 'O' and type 15 'F';
    // the checks below use these numbers.
    const char* placements = "CWIDOF";
    for (int i = 0; i < 6; ++i)
        type(10 + i).placement = placements[i];
    type(51).placement = 'O';

    // Records may move while the table grows: take them once all are in.
    add("OWN", 1, 5);
    add("TYPED", 1, 5);
    add("PLAIN", 1, 6);
    add("LOST", 1, 0);
    reindex();
    ItemDef& own = *item_res.row(1);
    ItemDef& typed = *item_res.row(2);
    ItemDef& plain = *item_res.row(3);
    ItemDef& lost = *item_res.row(4);
    item_res.parts_for(own.head.number).display_name = "Red chair";
    item_res.parts_for(typed.head.number).display_name = "";
    EXPECT_STREQ(own.display_name(), "Red chair");
    EXPECT_STREQ(typed.display_name(), "Armchair");
    // Without a display name on the definition or on its type, the type's record name is shown.
    EXPECT_STREQ(plain.display_name(), "TYPE6");
    EXPECT_STREQ(lost.display_name(), "");

    own.type_id = 7;
    // add() left the definition's own light time at -1, so the 12 of type 7 comes through. Any
    // value from 0 up, 0 included, takes its place, as the next steps show.
    EXPECT_EQ(own.light_time(), 12);
    own.light_time_number = 0;
    EXPECT_EQ(own.light_time(), 0);
    own.light_time_number = 3;
    EXPECT_EQ(own.light_time(), 3);
    // Type 0 has no row to ask, so the light time is 0.
    EXPECT_EQ(lost.light_time(), 0);

    // Standing: no wall, ceiling or other placement, and a box above 0.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(placements[i]);
        plain.type_id = static_cast<int16_t>(10 + i);
        plain.box[5] = 40.0f;
        // Of the six letters just 'F' stands, and a box top of 0 rules out even that.
        EXPECT_EQ(item_res.is_standing_item(plain.head.number), placements[i] == 'F');
        plain.box[5] = 0.0f;
        EXPECT_FALSE(item_res.is_standing_item(plain.head.number));
    }

    // Open kinds: placed 'O', and a TV type or no interaction position.
    plain.type_id = 14;
    EXPECT_TRUE(plain.is_open_kind());
    plain.interact_count = 1;
    EXPECT_FALSE(plain.is_open_kind());
    // Type 51 is a TV type and was given 'O' above, so it stays open although the interaction
    // count is still 1.
    plain.type_id = 51;
    EXPECT_TRUE(plain.is_open_kind());
    // Type 15 is placed 'F', which is refused even with no interaction position.
    plain.type_id = 15;
    plain.interact_count = 0;
    EXPECT_FALSE(plain.is_open_kind());
    EXPECT_FALSE(lost.is_open_kind());
}

// Names in an order that differs from the record numbers; all of type 5
// but B1. Styles: C1 modern, F1 classic, G1 one that no firm allows.
class NextOfSameTypeTest : public ItemQueriesTest
{
protected:
    void SetUp() override
    {
        // The base has to fill the type and firm tables first. Sorted without regard to case, the
        // names below run a1, B1, c1, D1, E1, F1, G1, and that is the order the steps follow.
        ItemQueriesTest::SetUp();
        // D1 is passed over until the profile holds its unlock.
        add("D1", 1, 5).need_unlock = 1;
        add("a1", 1, 5);
        add("F1", 1, 5).style = 2;
        add("B1", 1, 6);
        // E1 is accepted freely in mode 0, but in modes 1 and 16 it needs an entry among the extra
        // unlocks.
        add("E1", 1, 5).extra_guest_room = 1;
        add("c1", 1, 5).style = 1;
        add("G1", 1, 5).style = 5;
        reindex();
    }
    static int32_t n(const char* name) { return item_res.find(name); }
    // Gives the name as stored in the record found, so a search that starts from "A1" and ends on
    // itself answers "a1".
    static const char* next(const char* from, int32_t firm, int32_t step, int32_t mode)
    {
        return item_res.record_name(item_res.next_of_same_type(n(from), firm, step, mode));
    }
};

TEST_F(NextOfSameTypeTest, TheNextAcceptedVariantWrapsAndFallsBackToItself)
{
    constexpr int32_t modern = 1, classic = 2, plain = 3;
    // From A1 with the modern firm, B1 fails on its type and c1 is taken for its style. With the
    // plain firm c1 fails as well, D1 is locked, and E1 is the answer. A step of 0 never leaves
    // the start and must still come to an end.
    const struct
    {
        const char* from;
        int32_t firm, step, mode;
        const char* to;
    } cases[] = {
        {"A1", modern, 1, 0, "c1"}, // B1 is of another type
        {"A1", plain, 1, 0, "E1"},  // c1's style refused, D1 locked; modes 0 take extras
        {"A1", plain, 1, 1, "a1"},  // E1 not held as an extra, F1 and G1 refused: itself
        {"A1", plain, 1, 16, "a1"},
        {"A1", classic, -1, 0, "F1"}, // below the first position to the last; G1 refused
        {"E1", classic, 1, 0, "F1"},
        {"F1", plain, 1, 0, "a1"},  // G1 refused, then round past the end
        {"B1", modern, 1, 0, "B1"}, // the only one of its type
        {"B1", modern, 2, 0, "B1"}, // a step that cycles without reaching it again
        {"a1", modern, 0, 0, "a1"},
        {"A1", 99, 1, 0, "E1"}, // a firm type that does not exist allows the common styles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from << " firm " << c.firm << " step " << c.step << " mode " << c.mode);
        EXPECT_STREQ(next(c.from, c.firm, c.step, c.mode), c.to);
    }

    // The unlocks are written in lower case and must still match D1 and E1. D1 then becomes the
    // next after A1, and E1 passes in modes 1 and 16.
    add_unlock(profile.unlocks, "d1", UnlockEntry::kind_item);
    add_unlock(profile.extra_unlocks, "e1", UnlockEntry::kind_item);
    EXPECT_STREQ(next("A1", plain, 1, 0), "D1");
    EXPECT_STREQ(next("D1", plain, 1, 1), "E1");
    EXPECT_STREQ(next("D1", plain, 1, 16), "E1");

    // A start that names no definition gives 0, not the start itself as when no other variant is
    // accepted.
    EXPECT_EQ(item_res.next_of_same_type(0, modern, 1, 0), 0);
    EXPECT_EQ(item_res.next_of_same_type(99, modern, 1, 0), 0);
}

// Changes come from "tmchange", built from a text here; the item's actor
// plane takes the definition's set.
class ItemTextureChangeTest : public test_tables::InstallFolderTest
{
protected:
    void TearDown() override
    {
        item_res.unload();
        InstallFolderTest::TearDown();
    }
};

TEST_F(ItemTextureChangeTest, TheDefinitionsSetGoesOnTheActorsPlane)
{
    // The set SIGN has one change, number 1, with one code, On, which puts the texture sign_on on
    // material 1. The checks below miss one of these at a time.
    dir.write("RESOURCE/tmchange.res",
              archive_bytes::reslx({{"SIGN.TXT", "Code SIGN\r\nChangeNumber 1 MaterialID 1\r\n"
                                                 "ChangeCode On TextureType Bitmap TextureName "
                                                 "sign_on ChangeCodeEnd\r\n"
                                                 "ChangeNumberEnd\r\nEnd\r\n"}}));
    build_and_reload({&tm_change_res});
    // The texture is made and named beforehand, so the change finds it by name without an image
    // file.
    TextureBasic* lit = texture_mgr.create_basic();
    lit->set_name("sign_on");

    // Definitions 1 with the set, 2 without one, 3 naming a set that is not there.
    item_res.loaded = 1;
    // find gives the set's number for definition 1. Definition 2 gets 0 for no set, and definition
    // 3 gets 7, which no set has.
    for (int32_t set : {tm_change_res.find("SIGN"), 0, 7})
        reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0))->texture_change = set;

    Plane plane;
    plane.init(0, 0, 1, 1);
    Actor actor;
    Item item;
    item.def_number = 1;
    item.apply_texture_change(1, "On"); // no actor
    item.actor = &actor;
    item.apply_texture_change(1, "On"); // no plane
    actor.main_plane = &plane;
    // Number 9 has no definition at all, so the lookup must stop one step earlier than for 2 and
    // 3.
    for (int32_t def : {2, 3, 9}) {
        item.def_number = def;
        item.apply_texture_change(1, "On");
    }
    EXPECT_EQ(plane.materials[0].textures[0], nullptr);
    item.def_number = 1;
    // The set has no change number 2 and no code Off, so both calls must leave the material
    // without a texture.
    item.apply_texture_change(2, "On");
    item.apply_texture_change(1, "Off");
    EXPECT_EQ(plane.materials[0].textures[0], nullptr);
    // The code is matched without regard to case, as the set spells it On.
    item.apply_texture_change(1, "on");
    EXPECT_EQ(plane.materials[0].textures[0], lit);

    // The item lets go of the local actor, and the plane is released before the texture its
    // material still points to.
    item.actor = nullptr;
    plane.release();
    texture_mgr.release(lit);
}

} // namespace
