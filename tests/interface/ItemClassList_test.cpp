// Menu 24's chain of lists on the build fixture's floor: the classes a floor
// kind admits, the item list's cut at 40 items and one set, a click that
// places or only closes, the chosen class clicked again, and one right
// double click closing the chain.
#include "ReleaseOver.h"
#include "game/BuildFixture.h"

#include "build/CObjectItem.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en2d/DialogText.h"
#include "menu/i_itemclasslist.h"
#include "support/DialogStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t flags = 0x062002F6 | 0x1000;

class ItemClassListTest : public build_test::BuildFixture
{
public:
    // Held as an optional so that SetUp can build it after the base fixture is ready and TearDown
    // can drop it before the base fixture goes.
    std::optional<DialogStore> store;
    // Backing storage for class_table.records, which is a bare pointer into this vector. Resizing
    // it after SetUp would leave the table pointing at freed memory.
    std::vector<ItemClassRow> class_rows;
    ItemClassRes class_table;
    ItemClassList classes;
    // A deque, because adding at its end never moves the strings already there. The pointers
    // keep() hands out therefore stay valid, where a growing vector would move short strings and
    // break them.
    std::deque<std::string> names;

    void SetUp() override
    {
        BuildFixture::SetUp();
        store.emplace(2);
        for (const char* l : {"ItemClassList", "ItemTypeList", "ItemList"})
            describe(l);
        store->add(2, "STD_Scroll_Space", 0, 0, 260, 0, flags);
        store->add(3, "ListPanelText", 0, 0, 260, 20, flags);
        class_rows.assign(4, ItemClassRow{});
        // Classes are numbered from one, so row 0 is named CLASS1 and stands for class 1.
        for (size_t c = 0; c < class_rows.size(); ++c) {
            std::snprintf(class_rows[c].head.name, sizeof class_rows[c].head.name, "CLASS%zu",
                          c + 1);
            class_rows[c].summary_a = ItemClassRow::a_has_definition;
        }
        class_table.records = reinterpret_cast<uint8_t*>(class_rows.data());
        class_table.count = static_cast<int32_t>(class_rows.size());
        item_res.item_class = &class_table;
        edit();
        ASSERT_TRUE(classes.create(0));
        classes.show();
    }
    void TearDown() override
    {
        // The lists are released while their descriptions still exist. Then the table borrowed by
        // item_res is unhooked, as its rows die with this fixture while item_res lives on.
        classes.release();
        store.reset();
        item_res.item_class = nullptr;
        class_table.records = nullptr;
        class_table.count = 0;
        // The input state is global. The double click test leaves these fields set, and a later
        // test would otherwise start with a click pending.
        input.ev_mouse = false;
        input.ev_kind = 0;
        input.buttons[1].click_count = 0;
        BuildFixture::TearDown();
    }
    const char* keep(const std::string& s) { return names.emplace_back(s).c_str(); }
    // Describes one list of the chain by its base name: the window, its panel group, and the
    // group's scroll window, slider and two buttons. "ItemList" thus gives
    // "ItemListPanelGroupWindow" and so on. The record is described apart from this tree, as no
    // parent names it as a child.
    void describe(const std::string& l)
    {
        const std::string g = l + "PanelGroup";
        store->add(2, keep(l), 0, 0, 300, 500, flags, {keep(g)});
        store->add(2, keep(g), 0, 0, 300, 500, flags,
                   {keep(g + "Window"), keep(g + "Slider"), keep(g + "Up"), keep(g + "Down")});
        store->add(2, keep(g + "Window"), 0, 0, 260, 500, flags, {"STD_Scroll_Space"});
        DialogDesc& slider = store->add(7, keep(g + "Slider"), 270, 20, 20, 460, flags);
        slider.size2 = {0, 0};
        store->add(1, keep(g + "Up"), 270, 0, 20, 20, flags);
        store->add(1, keep(g + "Down"), 270, 480, 20, 20, flags);
        store->add(2, keep(l + "PanelRecord"), 0, 0, 260, 20, flags, {"ListPanelText"});
    }
    // Type t of class c, allowed at the room kind codes.
    ItemTypeRow& typed(int32_t t, int32_t c, int16_t code)
    {
        ItemTypeRow& r = type(t, c, 'G');
        r.rooms[0] = code;
        return r;
    }
    // Null when the list has no row i. The cast is unchecked, so the caller must name the record
    // type that this list really makes.
    template <class Row, class List> Row* row(List& l, int32_t i)
    {
        ListRecord* r = nullptr;
        return l.list.get_row(i, r) ? static_cast<Row*>(r) : nullptr;
    }
    // The click lands on the record, but the menu that processes it is the caller's choice. The
    // tests pass the class list even for rows of the lists below it, so the click has to travel
    // down the chain.
    static void click(ListRecord* r, Menu& m)
    {
        release_over(r->dialog, [&m] { m.process(); });
    }
};

// Class 3's type carries code -1 and turns up for both floor kinds, while codes -2 and 5 match
// only their own kind.
TEST_F(ItemClassListTest, OnlyClassesWithATypeTheFloorKindAdmitsAreListed)
{
    typed(1, 1, -2);
    typed(2, 2, 5);
    typed(3, 3, -1);
    classes.refresh(-2);
    EXPECT_EQ(classes.entries, (std::vector<int32_t>{1, 3}));
    classes.refresh(5);
    EXPECT_EQ(classes.entries, (std::vector<int32_t>{2, 3}));

    // The chosen class no longer admitted: its lists close.
    classes.chosen_class = 2;
    // Puts the type list by hand into the state of an open class 2 on a floor of kind 5, so that
    // the refresh for kind -2 has something to close.
    classes.type_list.floor_kind = 5;
    classes.type_list.refresh(2);
    classes.type_list.show();
    classes.refresh(-2);
    EXPECT_EQ(classes.chosen_class, 0);
    EXPECT_FALSE(classes.type_list.is_visible());
}

TEST_F(ItemClassListTest, FortyFiveItemsAndTwoSetsListFortyItemsAndOneSet)
{
    typed(1, 1, -1);
    for (int i = 0; i < 45; ++i)
        def(1);
    lend_pair_set(1);
    set_rows.push_back(set_rows[0]);
    std::snprintf(set_rows[1].head.name, sizeof set_rows[1].head.name, "PAIR2");
    for (ItemSetRow& s : set_rows)
        s.type_id = 1;
    // The pointer is taken after push_back, which may have moved the rows.
    item_set_res.records = reinterpret_cast<uint8_t*>(set_rows.data());
    item_set_res.count = 2;
    classes.type_list.item_list.refresh(1);
    const auto& e = classes.type_list.item_list.entries;
    // 40 items at 0 to 39, then one set at 40; its number 1 shows that the first of the two sets
    // was kept.
    ASSERT_EQ(e.size(), 41u);
    EXPECT_EQ(e[39].kind, 0);
    EXPECT_EQ(e[40].kind, 1);
    EXPECT_EQ(e[40].number, 1);
}

TEST_F(ItemClassListTest, ClicksWalkDownTheChainAndAnItemStartsPlacingIt)
{
    typed(1, 1, -1);
    const int32_t d = def(1);
    classes.refresh(-2);
    auto* c = row<ItemClassListPanelRecord>(classes, 0);
    ASSERT_NE(c, nullptr);
    click(c, classes);
    EXPECT_EQ(classes.chosen_class, 1);
    EXPECT_TRUE(classes.type_list.is_visible());
    EXPECT_EQ(classes.type_list.entries, (std::vector<int32_t>{1}));

    // The chosen class again: the type list is not filled again.
    classes.type_list.entries.push_back(99);
    click(c, classes);
    EXPECT_EQ(classes.type_list.entries, (std::vector<int32_t>{1, 99}));
    // Drops the marker again before the type's row is clicked.
    classes.type_list.refresh(1);

    auto* t = row<ItemTypeListPanelRecord>(classes.type_list, 0);
    ASSERT_NE(t, nullptr);
    click(t, classes);
    ASSERT_TRUE(classes.type_list.item_list.is_visible());
    auto* i = row<ItemListPanelRecord>(classes.type_list.item_list, 0);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->entry.number, d);
    click(i, classes);
    EXPECT_EQ(edit().mode, FloorEdit::mode_place_item);
    auto* cursor = dynamic_cast<CObjectItem*>(edit().cursor);
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->ghost_item(), nullptr);
    EXPECT_EQ(cursor->ghost_item()->def_number, d);
    EXPECT_FALSE(classes.is_visible());
    EXPECT_FALSE(classes.type_list.is_visible());
    EXPECT_FALSE(classes.type_list.item_list.is_visible());
    // Ends the placing started by the click, so the cursor does not outlast the test.
    edit().set_mode(0);
}

TEST_F(ItemClassListTest, AFloorRefusingItemsOnlyClosesTheLists)
{
    typed(1, 1, -1);
    def(1);
    classes.refresh(-2);
    classes.chosen_class = 1;
    classes.type_list.floor_kind = -2;
    classes.type_list.chosen_type = 1;
    classes.type_list.refresh(1);
    classes.type_list.item_list.refresh(1);
    classes.type_list.show();
    classes.type_list.item_list.show();
    // With focus floor 0 the same click on an item leaves the edit mode at 0, yet still hides the
    // lists.
    world_view.focus_floor = 0;
    auto* i = row<ItemListPanelRecord>(classes.type_list.item_list, 0);
    ASSERT_NE(i, nullptr);
    click(i, classes);
    EXPECT_EQ(edit().mode, 0);
    EXPECT_FALSE(classes.is_visible());
    EXPECT_FALSE(classes.type_list.item_list.is_visible());
}

TEST_F(ItemClassListTest, OneRightDoubleClickHidesTheWholeChain)
{
    classes.type_list.show();
    classes.type_list.item_list.show();
    input.ev_mouse = true;
    input.ev_kind = 1;
    input.buttons[1].click_count = 2;
    EXPECT_EQ(input.double_click(1), 2);
    EXPECT_EQ(input.double_click(0), 0);
    // Only buttons[1] was given a double click, yet argument 2 reports it as well, while argument
    // 0 does not.
    EXPECT_EQ(input.double_click(2), 2);
    // A single call on the top list has to hide all three levels.
    classes.process();
    EXPECT_FALSE(classes.is_visible());
    EXPECT_FALSE(classes.type_list.is_visible());
    EXPECT_FALSE(classes.type_list.item_list.is_visible());
}

} // namespace
