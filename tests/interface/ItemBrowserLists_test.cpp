// What the item browser offers for a place, over tables filled here: the
// firm's style, the profile's two unlock lists, guest rooms, the kind bits
// and place codes of types, the cost order of items and sets, the light
// sets with and without their dummy, and the picture keys.
#include "menu/i_itemlistex_lists.h"

#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "support/ProfileUnlocks.h"
#include "tables/FirmDefTables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace item_browser;

// These are row numbers in the firm type table, not flags. They hold because SetUp appends the row
// with flag 0x2 first and the one with 0x4 second, so its loop order must stay as it is.
constexpr int32_t firm_modern = 1;  // style flag 2 only
constexpr int32_t firm_classic = 2; // style flag 4 only

class ItemBrowserListsTest : public testing::Test
{
protected:
    // Sets up empty item, class, type and set tables and two firm types. The loaded marks are set
    // by hand since the rows come from the tests.
    void SetUp() override
    {
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        firm_res.open();
        firm_res.loaded = 1;
        for (uint32_t flags : {0x2u, 0x4u}) {
            auto& r = *reinterpret_cast<FirmTypeRow*>(firm_res.firm_type->append(nullptr, 0, 0));
            r.style_flags = flags;
        }
        firm_res.firm_type->loaded = 1;
        item_set_res.loaded = 1;
    }
    void TearDown() override
    {
        // The profile is global and some tests add unlocks to it. Without this reset an item
        // unlocked in one test would be on offer in the next.
        profile.init();
        item_set_res.unload();
        item_res.unload();
        firm_res.unload();
        ObjectRes::destroy_registry();
    }

    // Classes and types up to n, unlisted and disabled until a test says.
    static void classes_and_types(int n)
    {
        // The bare rows only take up the numbers 1 to n, so that a test can address a class or
        // type by number; offer() then opens single ones.
        for (int c = 1; c <= n; ++c) {
            auto& r = *reinterpret_cast<ItemClassRow*>(item_res.item_class->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "CLASS%d", c);
            std::snprintf(r.display_name, sizeof r.display_name, "Class %d", c);
        }
        for (int t = 1; t <= n; ++t) {
            auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "TYPE%d.X", t);
        }
        item_res.item_class->loaded = item_res.item_type->loaded = 1;
    }
    // Class c listed for every style; type t of it enabled for every style
    // on floors (kind 1) at the given place codes.
    static ItemTypeRow& offer(int32_t c, int32_t t, std::initializer_list<int16_t> codes = {-1},
                              uint8_t kinds = 1)
    {
        // Bit 0x02 lists the class at all and the other three admit the styles; a class with 0x02
        // alone is not offered. The assignment replaces the whole field, so a test that wants
        // further bits must add them after this call.
        item_res.item_class->row(c)->summary_a = 0x02 | 0x04 | 0x08 | 0x10;
        ItemTypeRow& r = *item_res.item_type->row(t);
        r.class_id = static_cast<int16_t>(c);
        r.summary = 0x01 | 0x02 | 0x04 | 0x08;
        // In spite of its name this field holds the kind bits: 1 for floors, 2 for room layouts.
        r.number = kinds;
        // The record is packed: the codes are copied in.
        int16_t rooms[ItemTypeRow::room_kinds] = {};
        // The places not given stay zero. The list must not have more than room_kinds codes. A
        // code of -1 admits the type at every place, while 5 admits it at place code 5 only.
        int i = 0;
        for (int16_t k : codes)
            rooms[i++] = k;
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(ItemTypeRow, rooms), rooms,
                    sizeof rooms);
        return r;
    }
    // The class is taken from the type's row at this moment, so offer() has to come before item(),
    // or the item keeps the class the row had until then. The returned record lets a test set an
    // unlock flag in the same statement.
    static ItemDef& item(const char* name, int32_t t, int32_t cost, uint8_t style = 0)
    {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.type_id = static_cast<int16_t>(t);
        d.class_id = item_res.item_type->row(t) ? item_res.item_type->row(t)->class_id : 0;
        d.cost = cost;
        d.style = style;
        d.light_time_number = -1;
        return d;
    }
    // Members are item numbers, so the items must be appended first. The type's row has to exist,
    // as it is read without a check.
    static ItemSetRow& set(const char* name, int32_t t, std::initializer_list<int32_t> members)
    {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "%s", name);
        r.type_id = t;
        r.class_id = item_res.item_type->row(t)->class_id;
        for (int32_t m : members)
            r.members[r.member_count++].def = m;
        return r;
    }
    // Has to run after the last append and before the first query, since the lists and lookups go
    // through the indexes. Unlocks belong to the profile and can be added afterwards without
    // another call.
    static void reindex()
    {
        item_res.rebuild_indexes();
        item_res.sort_name_index();
        item_set_res.rebuild_indexes();
        item_set_res.sort_name_index();
    }
    // Returns the codes in the order offered, items first and then sets. Sets carry the prefix
    // "set:", so one that turns up unexpectedly breaks the comparison and can't be taken for an
    // item.
    static std::vector<std::string> item_names(const Place& p, int32_t t)
    {
        int32_t items[max_values], sets[max_values], ni = 0, ns = 0;
        collect_items(p, t, items, ni, sets, ns);
        std::vector<std::string> out;
        for (int32_t i = 0; i < ni; ++i)
            out.emplace_back(item_res.record_name(items[i]));
        for (int32_t i = 0; i < ns; ++i)
            out.emplace_back(std::string("set:") + item_set_res.record_name(sets[i]));
        return out;
    }
    static std::vector<int32_t> classes(const Place& p)
    {
        int32_t out[max_values];
        const int32_t n = collect_classes(p, out);
        return {out, out + n};
    }
};

using Names = std::vector<std::string>;

TEST_F(ItemBrowserListsTest, TheFirmsStyleAdmitsModernWesternOrientalAndUnstyledButNotClassic)
{
    // The costs rise in the order of appending, so the expected lists are also in cost order.
    // Style 0 means no style, and 9 is a value that neither firm admits.
    classes_and_types(3);
    offer(1, 1);
    item("NONE", 1, 10, 0);
    item("MODERN", 1, 20, 1);
    item("CLASSIC", 1, 30, 2);
    item("WESTERN", 1, 40, 3);
    item("ORIENTAL", 1, 50, 4);
    item("ODD", 1, 60, 9);
    reindex();
    // A place is written as place code, kind bit and firm type. Code -2 is neither a guest room
    // nor one of the codes that the types here name, so only types open to every place match it.
    EXPECT_EQ(item_names({-2, 1, firm_modern}, 1),
              (Names{"NONE", "MODERN", "WESTERN", "ORIENTAL"}));
    EXPECT_EQ(item_names({-2, 1, firm_classic}, 1),
              (Names{"NONE", "CLASSIC", "WESTERN", "ORIENTAL"}));
    // No firm: nothing at all.
    EXPECT_TRUE(item_names({-2, 1, 0}, 1).empty());
    EXPECT_STREQ(style_suffix(firm_modern), "_Mod");
    EXPECT_STREQ(style_suffix(firm_classic), "_Cla");
}

TEST_F(ItemBrowserListsTest, UnlockListsGateItemsAndGuestRoomsWantTheSecondList)
{
    classes_and_types(3);
    offer(1, 1);
    item("PLAIN", 1, 1);
    item("NeedUnlock", 1, 2).need_unlock = 1;
    item("ExtraGuestRoomItem", 1, 3).extra_guest_room = 1;
    reindex();
    // The two flags work differently. need_unlock hides the item at every place until it is in the
    // first list; extra_guest_room hides it only at the guest room codes 1 and 16, so at -2 it is
    // offered without any unlock.
    EXPECT_EQ(item_names({-2, 1, firm_modern}, 1), (Names{"PLAIN", "ExtraGuestRoomItem"}));
    for (int32_t guest : {1, 16})
        EXPECT_EQ(item_names({guest, 1, firm_modern}, 1), (Names{"PLAIN"})) << guest;
    // The entry is in lower case while the item is "NeedUnlock": unlocks are matched without
    // regard to case.
    add_unlock(profile.unlocks, "needunlock", UnlockEntry::kind_item);
    add_unlock(profile.extra_unlocks, "EXTRAGUESTROOMITEM", UnlockEntry::kind_item);
    EXPECT_EQ(item_names({1, 1, firm_modern}, 1),
              (Names{"PLAIN", "NeedUnlock", "ExtraGuestRoomItem"}));
}

TEST_F(ItemBrowserListsTest, ATypeWithSetsOffersItsSetsByTheirMembersCost)
{
    classes_and_types(3);
    offer(1, 1);
    // Number of the first item appended next, so A, B and C become a, a + 1 and a + 2.
    const int32_t a = item_res.count + 1;
    item("A", 1, 100);
    item("B", 1, 250);
    item("C", 1, 5);
    set("TWO", 1, {a, a + 1}); // 350
    set("ONE", 1, {a + 2});    // 5
    reindex();
    int32_t items[max_values], sets[max_values], ni = 0, ns = 0;
    // The dearer set was appended first, so the order below can come only from sorting by the sum
    // of the members' costs: 5 for ONE, 100 + 250 = 350 for TWO. The three items remain on offer
    // beside the sets.
    collect_items({-2, 1, firm_modern}, 1, items, ni, sets, ns);
    EXPECT_EQ(ni, 3);
    ASSERT_EQ(ns, 2);
    EXPECT_STREQ(item_set_res.record_name(sets[0]), "ONE");
    EXPECT_STREQ(item_set_res.record_name(sets[1]), "TWO");
    EXPECT_EQ(set_cost(sets[1]), 350);
}

TEST_F(ItemBrowserListsTest, EqualCostsFollowTheCodeWithoutRegardToCase)
{
    classes_and_types(3);
    offer(1, 1);
    // The two items at cost 7 show the tie rule. By plain character codes "Banana" would come
    // before "apple", as capitals sort below small letters.
    item("Banana", 1, 7);
    item("apple", 1, 7);
    item("cherry", 1, 3);
    item("Date", 1, 9);
    reindex();
    EXPECT_EQ(item_names({-2, 1, firm_modern}, 1), (Names{"cherry", "apple", "Banana", "Date"}));
}

TEST_F(ItemBrowserListsTest, ClassesNeedAnAllowedTypeAndTheLightClassIsAlwaysThere)
{
    // The light class is number 112, so the table must reach that far. It is expected in the lists
    // although no type of it is offered.
    classes_and_types(112);
    offer(1, 1);          // anywhere on floors
    offer(2, 2, {5});     // only at place code 5
    offer(3, 3, {-1}, 2); // only in room layouts
    offer(4, 4);          // needs a usable member
    // Bit 0x20 makes the class wait for a member that can be used. Its only item is locked, so
    // class 4 appears only once that item is unlocked further down.
    item_res.item_class->row(4)->summary_a |= 0x20;
    item("LOCKED", 4, 1).need_unlock = 1;
    item_res.item_class->row(5)->summary_a = 0x02; // no style bit
    offer(6, 6);
    item_res.item_class->row(6)->summary_a &= static_cast<uint8_t>(~0x02); // not offered
    reindex();
    EXPECT_EQ(classes({-2, 1, firm_modern}), (std::vector<int32_t>{1, 112}));
    EXPECT_EQ(classes({5, 1, firm_modern}), (std::vector<int32_t>{1, 2, 112}));
    // The kind bit shuts out classes 1 and 2, whose types are for floors only, and lets in class
    // 3, which is for layouts.
    EXPECT_EQ(classes({5, 2, firm_modern}), (std::vector<int32_t>{3, 112}));
    add_unlock(profile.unlocks, "locked", UnlockEntry::kind_item);
    EXPECT_EQ(classes({-2, 1, firm_modern}), (std::vector<int32_t>{1, 4, 112}));
    // Nothing to furnish, or no firm: no classes.
    EXPECT_TRUE(classes({0, 1, firm_modern}).empty());
    EXPECT_TRUE(classes({-2, 1, 0}).empty());
    // Gives the type's number when the place admits it and 0 when not: type 2 is bound to code 5,
    // so code 6 gives 0.
    EXPECT_EQ(single_type(2, {5, 1, firm_modern}), 2);
    EXPECT_EQ(single_type(2, {6, 1, firm_modern}), 0);
}

TEST_F(ItemBrowserListsTest, GuestRoomClassesAndTypesWantAnExtraUnlockedMember)
{
    classes_and_types(3);
    offer(1, 1);
    // These two bits, one on the class and one on the type, ask for an extra-unlocked member, but
    // only at the guest room codes. At -2 both are offered before the unlock. The light class is
    // missing from the results because this table ends at class 3.
    item_res.item_class->row(1)->summary_a |= 0x80;
    item_res.item_type->row(1)->summary |= 0x40;
    item("BED", 1, 1).extra_guest_room = 1;
    reindex();
    int32_t out[max_values];
    EXPECT_EQ(classes({1, 1, firm_modern}), (std::vector<int32_t>{}));
    EXPECT_EQ(collect_types({1, 1, firm_modern}, 1, out), 0);
    EXPECT_EQ(classes({-2, 1, firm_modern}), (std::vector<int32_t>{1}));
    EXPECT_EQ(collect_types({-2, 1, firm_modern}, 1, out), 1);
    add_unlock(profile.extra_unlocks, "bed", UnlockEntry::kind_item);
    EXPECT_EQ(classes({16, 1, firm_modern}), (std::vector<int32_t>{1}));
    EXPECT_EQ(collect_types({16, 1, firm_modern}, 1, out), 1);
    EXPECT_EQ(out[0], 1);
}

TEST_F(ItemBrowserListsTest, LightSetsTestBothUnlocksEverywhereAndKeepAMissingDummyFirst)
{
    classes_and_types(class_light);
    offer(class_light, type_light_set);
    // LIGHT_B gets this number and LIGHT_A the next, so the sorted order is the reverse of the
    // order of appending.
    const int32_t first = item_res.count + 1;
    item("LIGHT_B", type_light_set, 30);
    item("LIGHT_A", type_light_set, 10);
    // This item is left out even though the place is no guest room: for light sets the second
    // unlock list counts everywhere, unlike in collect_items.
    item("EXTRA", type_light_set, 1).extra_guest_room = 1;
    item("LOCKED", type_light_set, 1).need_unlock = 1;
    item("LightSetDummy", 1, 50);
    reindex();
    int32_t out[max_values];
    // Without the dummy its place stays first, empty.
    int32_t n = collect_light_sets({-2, 1, firm_modern}, 0, out);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_STREQ(item_res.record_name(out[1]), "LIGHT_A");
    EXPECT_STREQ(item_res.record_name(out[2]), "LIGHT_B");
    // With it, the dummy is sorted by its cost among the sets.
    const int32_t dummy = item_res.find("LightSetDummy");
    // The dummy costs 50, so it now comes last, after LIGHT_A at 10 and LIGHT_B at 30. The empty
    // first place is gone, and the count is still three.
    n = collect_light_sets({-2, 1, firm_modern}, dummy, out);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0], first + 1);
    EXPECT_EQ(out[1], first);
    EXPECT_EQ(out[2], dummy);
}

TEST_F(ItemBrowserListsTest, MoreThanAListHoldsIsCutToTheFirstInNameOrder)
{
    classes_and_types(3);
    offer(1, 1);
    char name[16];
    for (int i = 0; i < max_values + 15; ++i) {
        std::snprintf(name, sizeof name, "I%03d", i);
        // Costs fall as the names rise, so the cheapest items are the last by name. The cut is
        // made in name order before the sort by cost: I120 to I134 are cheaper than I119 and still
        // missing.
        item(name, 1, max_values + 15 - i);
    }
    reindex();
    const Names n = item_names({-2, 1, firm_modern}, 1);
    ASSERT_EQ(n.size(), static_cast<size_t>(max_values));
    // I119 is the cheapest taken; I120 and beyond never were.
    EXPECT_EQ(n.front(), "I119");
    EXPECT_EQ(n.back(), "I000");
}

TEST_F(ItemBrowserListsTest, StemsStopAtTheFirstDotAndTheBuffer)
{
    char out[8];
    stem_of("DESK.MODERN", out, sizeof out);
    EXPECT_STREQ(out, "DESK");
    // Seven characters and the closing zero fill the buffer of eight.
    stem_of("ABCDEFGHIJ", out, sizeof out);
    EXPECT_STREQ(out, "ABCDEFG");
    stem_of(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "");
    char wide[100];
    // The buffer has room for all 90 characters, so here the cut comes from max_stem, a limit that
    // holds whatever size the caller passes.
    const std::string long_code(90, 'x');
    stem_of(long_code.c_str(), wide, sizeof wide);
    EXPECT_EQ(std::strlen(wide), static_cast<size_t>(max_stem));
}

} // namespace
