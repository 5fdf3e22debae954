// The unlock browser on a dialog store and item tables made in the test: what
// each mode lists against the profile's two lists, which part a class with
// one or two types opens, sets before items, the cost and code order, a click
// that spends a medal or only starts over, the captions of classes and
// items, and the keys that close it.
#include "MenuFixture.h"
#include "UnlockListTree.h"

#include "en2d/DialogText.h"
#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_unlockitemlist.h"
#include "support/ProfileUnlocks.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

constexpr int scan_escape = 0x01;

// Fixture over global tables and the global profile, so both SetUp and TearDown put them back to a
// known state. A test fills the tables with classes_and_types(), item() and item_set(), calls
// reindex(), and only then collects lists or calls open(). Row numbers start at 1 and follow the
// order of creation, which is why the tests name items by plain numbers.
class UnlockItemListTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ObjectRes::create_registry();
        item_res.open();
        // No table file is read; the rows are appended by hand, so the loaded marks are set by
        // hand too.
        item_res.loaded = 1;
        item_set_res.loaded = 1;
        profile.init();
        describe();
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the panel goes first, while the tables and the
        // dialog store it was built on still exist, and the base fixture goes last.
        panel.release();
        profile.init();
        item_set_res.unload();
        item_res.unload();
        ObjectRes::destroy_registry();
        MenuTest::TearDown();
    }

    void describe()
    {
        group("Host", {"UnlockItemList"}, 0, 0, 1024, 768);
        describe_unlock_list(store);
        // The %1s is where the style word lands, giving texts such as "Style: Modern" in the
        // caption test.
        text("UnlockItemList", "Style", "Style: %1s");
    }
    // Classes and types 1..n: class c holds type c unless a test moves it.
    static void classes_and_types(int n)
    {
        for (int c = 1; c <= n; ++c) {
            auto& r = *reinterpret_cast<ItemClassRow*>(item_res.item_class->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "CLASS%d", c);
            std::snprintf(r.display_name, sizeof r.display_name, "Class %d", c);
            r.summary_a = ItemClassRow::a_needs_unlock | ItemClassRow::a_extra_guest_room;
        }
        for (int t = 1; t <= n; ++t) {
            auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "TYPE%d.X", t);
            std::snprintf(r.display_name, sizeof r.display_name, "Type %d", t);
            // A test that moves a type to another class must do it before creating items or sets
            // of that type, because item() and item_set() copy the class from the type row when
            // called.
            r.class_id = static_cast<int16_t>(t);
            r.summary = ItemTypeRow::has_definition | ItemTypeRow::needs_unlock |
                        ItemTypeRow::extra_guest_room;
        }
        item_res.item_class->loaded = item_res.item_type->loaded = 1;
    }
    // Appends an item that needs an unlock, so by default mode 1 lists it until the profile holds
    // its code. Callers change other fields through the returned reference in the same statement.
    // No display name is set, which the caption test relies on.
    static ItemDef& item(const char* name, int32_t t, int32_t cost, uint8_t style = 0)
    {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.type_id = static_cast<int16_t>(t);
        d.class_id = item_res.item_type->row(t)->class_id;
        d.cost = cost;
        d.style = style;
        d.need_unlock = 1;
        d.light_time_number = -1;
        return d;
    }
    // Members are item numbers, and a repeated number is stored as a separate member: {4, 4} makes
    // two members and counts item 4's cost twice.
    static ItemSetRow& item_set(const char* name, int32_t t, std::initializer_list<int32_t> members)
    {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "%s", name);
        r.type_id = t;
        r.class_id = item_res.item_type->row(t)->class_id;
        r.need_unlock = 1;
        for (int32_t m : members)
            r.members[r.member_count++].def = m;
        return r;
    }
    // Every test calls this after its last append and before it reads a list. In each table the
    // indexes are rebuilt before the names are sorted.
    static void reindex()
    {
        item_res.rebuild_indexes();
        item_res.sort_name_index();
        item_set_res.rebuild_indexes();
        item_set_res.sort_name_index();
        item_res.item_class->rebuild_indexes();
        item_res.item_class->sort_name_index();
        item_res.item_type->rebuild_indexes();
        item_res.item_type->sort_name_index();
    }
    // The mode has to be set before show(), which fills the lists from it. A failed ASSERT here
    // leaves only this helper, not the calling test. The host's id is kept so that a test opening
    // several panels can remove it.
    void open(int32_t mode)
    {
        host_id = dialog_manager.create_from_desc("Host", 0);
        ASSERT_NE(host_id, 0u);
        ASSERT_TRUE(panel.create(host_id));
        panel.unlock_mode = mode;
        panel.show();
    }
    // A control without an object counts as not shown.
    static bool shown(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        return o && o->is_active();
    }
    // The entries of a manager's list in use.
    template <class M> static std::vector<int32_t> entries(const M* m)
    {
        // A null manager gives an empty vector, the same as a manager without entries.
        std::vector<int32_t> v;
        for (int32_t i = 0; m && i < m->count(); ++i)
            v.push_back(m->entry(i));
        return v;
    }
    static std::string text_of(uint32_t control)
    {
        DialogText* t = nullptr;
        if (!dialog_manager.find_text(control, t))
            return "<none>";
        return t->get_text() ? t->get_text() : "";
    }
    // Finds the entry by its value, not its place, so tests don't depend on the sort order. It
    // returns right after the click, since a click can refill the very list being walked. A value
    // that isn't there fails the test but doesn't stop it.
    template <class M> static void click(M* m, int32_t value)
    {
        for (int32_t i = 0; i < m->count(); ++i)
            if (m->entry(i) == value) {
                m->current_list()->click(i);
                return;
            }
        ADD_FAILURE() << "no entry " << value;
    }

    UnlockItemList panel;
    uint32_t host_id = 0;
};

using Values = std::vector<int32_t>;

// Modes 1 and 2 go by need_unlock and profile.unlocks, modes 3 and 4 by extra_guest_room and
// profile.extra_unlocks. The odd mode of each pair lists what the profile lacks, the even one what
// it holds; 0 and 5 list nothing.
TEST_F(UnlockItemListTest, EachModeListsWhatTheProfileLacksOrHoldsOfItsOwnFlag)
{
    classes_and_types(2);
    item("LOCKED", 1, 10);
    item("GUEST", 2, 10).need_unlock = 0;
    item_res.row(2)->extra_guest_room = 1;
    // Carries neither flag, so class 2 can be listed only on account of GUEST.
    item("PLAIN", 2, 10).need_unlock = 0;
    reindex();
    struct Case
    {
        int32_t mode;
        Values classes;
    };
    const Case before[] = {{1, {1}}, {2, {}}, {3, {2}}, {4, {}}, {0, {}}, {5, {}}};
    for (const Case& c : before) {
        int32_t out[unlock_lists::max_values];
        const int32_t n = unlock_lists::collect_classes(c.mode, out);
        EXPECT_EQ(Values(out, out + n), c.classes) << c.mode;
    }
    // Lower case on purpose: the unlock must still match the item's code LOCKED.
    add_unlock(profile.unlocks, "locked", UnlockEntry::kind_item);
    add_unlock(profile.extra_unlocks, "GUEST", UnlockEntry::kind_item);
    const Case after[] = {{1, {}}, {2, {1}}, {3, {}}, {4, {2}}};
    for (const Case& c : after) {
        int32_t out[unlock_lists::max_values];
        const int32_t n = unlock_lists::collect_classes(c.mode, out);
        EXPECT_EQ(Values(out, out + n), c.classes) << c.mode;
    }
}

// Classes fill from the profile's lists looked up a fill at a time: with
// many entries in either case and an item and a set of one code kept apart,
// each class is listed exactly when the profile's own answer for its
// members says so.
TEST_F(UnlockItemListTest, ClassesFollowTheProfilesAnswerOverManyUnlocksInAnyCase)
{
    constexpr int n = 60;
    classes_and_types(n);
    for (int c = 1; c <= n; ++c)
        item(("Item" + std::to_string(c)).c_str(), c, 10);
    // Set 1 shares item 1's code; only the set's unlock covers it.
    item_set("ITEM1", 2, {2});
    reindex();
    // Unlocks 20 of the 60 items. Odd numbers are written "ITEM3", even ones "item6", while the
    // tables say "Item3" and "Item6", so no spelling matches exactly.
    for (int c = 3; c <= n; c += 3)
        add_unlock(profile.unlocks, (c % 2 ? "ITEM" : "item") + std::to_string(c),
                   UnlockEntry::kind_item);
    // Covers set 1 but not item 1 of the same code: class 1 stays locked in mode 1, and class 2,
    // which owns the set, shows up in mode 2.
    add_unlock(profile.unlocks, "item1", UnlockEntry::kind_item_set);
    for (int32_t mode : {1, 2}) {
        Values want;
        for (int c = 1; c <= n; ++c) {
            bool listed = false;
            // The expected list is worked out the slow way, by asking about each item and each set
            // in turn.
            for (int32_t i = 1; i <= item_res.count; ++i)
                listed |= item_res.row(i)->class_id == c && unlock_lists::item_listed(mode, i);
            for (int32_t i = 1; i <= item_set_res.count; ++i)
                listed |= item_set_res.row(i)->class_id == c && unlock_lists::set_listed(mode, i);
            if (listed)
                want.push_back(c);
        }
        int32_t out[unlock_lists::max_values];
        const int32_t got = unlock_lists::collect_classes(mode, out);
        // Classes come in their codes' order; compare as sets.
        Values v(out, out + got);
        // Codes sort as text, so CLASS10 comes before CLASS2; the expected list is in number
        // order.
        std::sort(v.begin(), v.end());
        EXPECT_EQ(v, want) << mode;
        // Fixed counts keep the two sides from agreeing on a wrong answer. Mode 1 gives 60 - 20 =
        // 40 classes; mode 2 gives the 20 unlocked ones plus class 2 for its set, 21.
        EXPECT_EQ(v.size(), mode == 1 ? size_t(n - n / 3) : size_t(n / 3 + 1)) << mode;
    }
}

TEST_F(UnlockItemListTest, WithEverythingUnlockedTheClassListIsEmptyAndTheOtherPartsHidden)
{
    classes_and_types(1);
    item("A", 1, 10);
    reindex();
    add_unlock(profile.unlocks, "A", UnlockEntry::kind_item);
    open(1);
    EXPECT_TRUE(entries(panel.class_lists.get()).empty());
    EXPECT_TRUE(shown(panel.class_part));
    EXPECT_FALSE(shown(panel.type_part));
    EXPECT_FALSE(shown(panel.list_one));
    EXPECT_FALSE(shown(panel.list_two));
}

TEST_F(UnlockItemListTest, AClassOfOneTypeOpensListTwoAndOneOfTwoTypesTheTypeListThenListOne)
{
    classes_and_types(3);
    // This leaves class 3 without a type, so it drops out of the class list below.
    item_res.item_type->row(3)->class_id = 2; // class 2 holds types 2 and 3
    item("ONE", 1, 10);
    item("TWO", 2, 10);
    item("THREE", 3, 10);
    reindex();
    open(1);
    EXPECT_EQ(entries(panel.class_lists.get()), (Values{1, 2}));

    click(panel.class_lists.get(), 1);
    EXPECT_EQ(panel.chosen_class, 1);
    EXPECT_FALSE(shown(panel.type_part));
    EXPECT_TRUE(shown(panel.list_two));
    EXPECT_EQ(entries(panel.two_lists.get()), (Values{1}));

    // Class 2 is picked while class 1's list two is still open, so this also checks that the old
    // part is hidden.
    click(panel.class_lists.get(), 2);
    EXPECT_TRUE(shown(panel.type_part));
    EXPECT_FALSE(shown(panel.list_two));
    EXPECT_FALSE(shown(panel.list_one)) << "no type chosen yet";
    EXPECT_EQ(entries(panel.type_lists.get()), (Values{2, 3}));
    click(panel.type_lists.get(), 3);
    EXPECT_TRUE(shown(panel.list_one));
    EXPECT_EQ(entries(panel.one_lists.get()), (Values{3}));
}

TEST_F(UnlockItemListTest, ATypeWithSetsShowsOnlyTheSetsAndEqualCostsGoByCodeInAnyCase)
{
    classes_and_types(2);
    item("b-item", 1, 5);        // 1
    item("A-ITEM", 1, 5);        // 2
    item("C-ITEM", 1, 1);        // 3
    item("MEMBER", 2, 7);        // 4
    item("ALONE", 2, 1);         // 5
    item_set("zset", 2, {4, 4}); // cost 14
    item_set("Yset", 2, {5});    // cost 1
    item_set("xset", 2, {5});    // cost 1
    reindex();
    int32_t items[unlock_lists::max_values], sets[unlock_lists::max_values], ni = 0, ns = 0;
    unlock_lists::collect_entries(1, 1, items, ni, sets, ns);
    // C-ITEM leads with cost 1; the two items of cost 5 follow by code, A-ITEM before b-item.
    EXPECT_EQ(Values(items, items + ni), (Values{3, 2, 1}));
    EXPECT_EQ(ns, 0);
    open(1);
    click(panel.class_lists.get(), 2);
    EXPECT_EQ(panel.two_lists->list_kind, UnlockItemLineLists::kind_sets);
    // xset and Yset both cost 1 and zset costs 7 + 7 = 14. A case-sensitive order would put Yset
    // before xset and give 2, 3, 1. MEMBER and ALONE are locked too, but don't appear beside the
    // sets.
    EXPECT_EQ(entries(panel.two_lists.get()), (Values{3, 2, 1}));
}

TEST_F(UnlockItemListTest, AClickSpendsAMedalInModeOneAndOnlyStartsOverOtherwise)
{
    classes_and_types(1);
    item("A", 1, 10);
    item("B", 1, 20);
    reindex();
    struct Case
    {
        int32_t mode;
        int32_t medals;
        bool unlocked;
    };
    // Only the first case may unlock: the second has no medal, and the last two have five that
    // must stay unspent.
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {2, 5, false}, {4, 5, false}};
    for (const Case& c : cases) {
        profile.init();
        if (c.mode == 2)
            add_unlock(profile.unlocks, "A", UnlockEntry::kind_item);
        if (c.mode == 4) {
            // The flag stays on the row after this turn, which is harmless as mode 4 comes last.
            item_res.row(1)->extra_guest_room = 1;
            add_unlock(profile.extra_unlocks, "A", UnlockEntry::kind_item);
        }
        profile.medals = c.medals;
        // Taken after the setup above, so the item granted for mode 2 is already counted.
        const int32_t held = profile.unlock_count();
        open(c.mode);
        click(panel.class_lists.get(), 1);
        ASSERT_FALSE(entries(panel.two_lists.get()).empty()) << c.mode;
        click(panel.two_lists.get(), 1);
        SCOPED_TRACE(c.mode);
        // In mode 2 the item was held before the click and must still be held after it.
        EXPECT_EQ(profile.has_item(1), c.unlocked || c.mode == 2);
        EXPECT_EQ(profile.unlock_count(), held + (c.unlocked ? 1 : 0));
        EXPECT_EQ(profile.medals_used, c.unlocked ? 1 : 0);
        // Every click starts over from no class.
        EXPECT_EQ(panel.chosen_class, 0);
        EXPECT_EQ(panel.two.item, 0);
        EXPECT_FALSE(shown(panel.list_two));
        if (c.unlocked) {
            click(panel.class_lists.get(), 1);
            EXPECT_EQ(entries(panel.two_lists.get()), (Values{2})) << "the unlocked one left";
        }
        // Each turn opens a new host, so the panel is released and its host removed before the
        // next one.
        panel.release();
        dialog_manager.remove(host_id);
    }
}

TEST_F(UnlockItemListTest, ClassCaptionsHideTheStyleLineAndItemCaptionsShowTheStyleWord)
{
    classes_and_types(1);
    // Costs rise with the item numbers, so the sorted list keeps the creation order and line i
    // holds item i + 1. Styles run from 0 to 3, and 3 has no word, which leaves the bare "Style:
    // ".
    item("PLAIN", 1, 1, 0);
    item("MOD", 1, 2, 1);
    item("CLA", 1, 3, 2);
    item("WEST", 1, 4, 3);
    reindex();
    open(1);
    UnlockItemListLineList* classes = panel.class_lists->current_list();
    ASSERT_NE(classes, nullptr);
    classes->hover(0);
    EXPECT_EQ(text_of(classes->caption), "Type 1") << "a class of one usable type is named by it";
    EXPECT_FALSE(shown(classes->more_captions[0]));
    EXPECT_TRUE(shown(classes->more_captions[1]));
    EXPECT_FALSE(shown(classes->more_captions[2]));

    click(panel.class_lists.get(), 1);
    UnlockItemListLineList* items = panel.two_lists->current_list();
    ASSERT_NE(items, nullptr);
    const char* const words[] = {"Style: Common", "Style: Modern", "Style: Classic", "Style: "};
    for (int i = 0; i < 4; ++i) {
        items->hover(i);
        EXPECT_EQ(text_of(items->more_captions[0]), words[i]);
        EXPECT_EQ(panel.two.hover_item, i + 1);
    }
    EXPECT_EQ(text_of(items->caption), "Type 1") << "an item without a name of its own";
    EXPECT_TRUE(shown(items->more_captions[0]));
    EXPECT_FALSE(shown(items->more_captions[1]));
    EXPECT_TRUE(shown(items->more_captions[2]));
    // Leaving a line empties the captions and sets hover_item back to 0, which stands for no item
    // since numbers start at 1.
    items->leave();
    EXPECT_EQ(text_of(items->caption), "");
    EXPECT_EQ(text_of(items->more_captions[0]), "");
    EXPECT_EQ(panel.two.hover_item, 0);
}

TEST_F(UnlockItemListTest, EscapeClosesTheListAndIsConsumed)
{
    classes_and_types(1);
    item("A", 1, 10);
    reindex();
    open(1);
    click(panel.class_lists.get(), 1);
    // The panel is processed inside the menu pass, so the key set next reaches it when the frame
    // runs.
    in_menu_pass([this] { panel.process(); });
    frames.key(scan_escape);
    frames.frame();
    EXPECT_FALSE(panel.is_visible());
    // The key is cleared once the panel has acted on it, so code reading it later finds none.
    EXPECT_EQ(input.ev_key, 0);
    EXPECT_EQ(panel.two.item, 0);
}

} // namespace
