// The information menu's hotel comparison on a dialog store, towns and firms
// made in the test: the columns the options leave, the window that previous
// and next move, the cells of every category, the sort orders and the option
// panel's okay and cancel.
#include "MenuFixture.h"

#include "detail/i_infosubmenuduzavcomparison.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "support/TestFirm.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

constexpr const char* P = "InfoSubMenuDuzavComparison";

std::string name(const char* suffix)
{
    return std::string(P) + suffix;
}

// The fixture registers the dialog descriptions and texts by hand. A test adds its towns and firms
// next, then calls open(), which builds the menus from the descriptions, and after that it clicks
// controls or calls the page directly.
class InfoComparisonTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        std::vector<std::string> top;
        // The five header names go in first, because the loop that places the header buttons takes
        // them as top[0] to top[4].
        for (int i = 1; i <= 5; ++i)
            top.push_back(name(("CategoryButton0" + std::to_string(i)).c_str()));
        for (const char* s : {"CategoryButtonPrev", "CategoryButtonNext", "CategoryButtonOption",
                              "List", "OptionPanel"})
            top.push_back(name(s));
        DialogDesc& d = group(P, {}, 0, 60, 1024, 700);
        for (const std::string& c : top)
            d.add_child(dialog_res_sets.intern(c.c_str()));
        for (int i = 0; i < 5; ++i)
            add(3, top[static_cast<size_t>(i)].c_str(), 60 + 180 * i, 10, 170, 30);
        add(1, name("CategoryButtonPrev").c_str(), 10, 10, 30, 30);
        add(1, name("CategoryButtonNext").c_str(), 960, 10, 30, 30);
        add(3, name("CategoryButtonOption").c_str(), 860, 650, 140, 30);
        group(name("List").c_str(),
              {name("ListWindow").c_str(), name("ListSlider").c_str(), name("ListButtonUp").c_str(),
               name("ListButtonDown").c_str()},
              0, 50, 1000, 500);
        group(name("ListWindow").c_str(), {"STD_Scroll_Space"}, 0, 0, 960, 500);
        group("STD_Scroll_Space", {}, 0, 0, 960, 0);
        add(7, name("ListSlider").c_str(), 965, 20, 15, 460);
        add(1, name("ListButtonUp").c_str(), 965, 0, 15, 20);
        add(1, name("ListButtonDown").c_str(), 965, 480, 15, 20);
        // This reference is used again after add() has registered further descriptions, so group()
        // has to return one that stays valid while the store grows.
        DialogDesc& panel = group(name("OptionPanel").c_str(), {}, 300, 80, 400, 420);
        // Button k switches category k, so button 05 reads "on Class". Category 0, the name, has
        // no button and cannot be switched off here. The tenth button ends at 10 + 32 * 9 + 28 =
        // 326, above the two buttons at 370.
        for (int k = 1; k <= 10; ++k) {
            char n[64];
            std::snprintf(n, sizeof n, "%sButtonOption%02d", P, k);
            add(3, n, 20, 10 + 32 * (k - 1), 360, 28);
            panel.add_child(dialog_res_sets.intern(n));
        }
        for (const char* s : {"OptionButtonOkay", "OptionButtonCancel"})
            panel.add_child(dialog_res_sets.intern(name(s).c_str()));
        add(1, name("OptionButtonOkay").c_str(), 40, 370, 140, 30);
        add(1, name("OptionButtonCancel").c_str(), 220, 370, 140, 30);
        DialogDesc& row = group(name("ListRecord").c_str(), {}, 0, 0, 960, 30);
        for (int i = 1; i <= 5; ++i) {
            char n[64];
            std::snprintf(n, sizeof n, "%sListRecordText%02d", P, i);
            store.add(3, n, 180 * (i - 1), 0, 170, 30, 0x062002F6);
            row.add_child(dialog_res_sets.intern(n));
        }
        text("ISM_02", "Invalid", "Invalid");
        // A category asks for alternative category + 1: 0 gives Name and 10 gives Date. An empty
        // column, -1, asks for alternative 0 and gets the last one, None.
        text("ISM_02", "CateName",
             "%1j{Name|Type|Town|Kind|Customers|Class|Rooms|Floors|"
             "Occupancy|Result|Date|None}");
        // The firm type is the alternative's number as it stands, counted from 1: type 2 reads
        // Motel and type 3 reads Inn.
        text("ISM_02", "FirmType", "%1j{Spa|Motel|Inn|Hotel|Grand|Resort|Shop|Other|None}");
        text("ISM_02", "CateOn", "on %1s");
        text("ISM_02", "CateOff", "off %1s");
        // These three formats hold no placeholder, so their cells read as one fixed word whatever
        // figures the page passes in.
        text("ISM_FORMAT", "customer", "customer");
        text("ISM_FORMAT", "occupancy", "occupancy");
        text("ISM_FORMAT", "date", "date");
    }
    void TearDown() override
    {
        // The menus go first, since the page holds the numbers of firms in the lists that are
        // emptied next.
        menu_manager.release();
        firm_list.clear();
        town_array.clear();
        clear_test_firm_rows();
        MenuTest::TearDown();
    }
    // Towns named "T1".."Tn" in their first name field.
    static Firm& add_firm(int32_t town, const char* firm_name, int32_t type, float rating)
    {
        Firm* f = new Firm();
        // The list gives out the number, so the firms of a test are 1, 2, 3 in the order they were
        // added. Expected orders such as {2, 3, 1} rest on that.
        f->number = firm_list.append(f);
        f->firm_row = add_test_firm_row(type);
        f->town = town;
        f->overall_rating = rating;
        std::snprintf(f->name, sizeof f->name, "%s", firm_name);
        return *f;
    }
    static InfoSubMenuDuzavComparison& page() { return set().info_sub_menu_duzav_comparison; }
    void open()
    {
        menu_manager.init();
        page().show();
        frames.frame();
    }
    void click(const std::string& control)
    {
        // A failed ASSERT leaves only this helper. The test itself goes on and reports what
        // follows from the missing click as well.
        ASSERT_TRUE(frames.click(control.c_str())) << control;
        frames.frame(2);
    }
    static std::vector<int32_t> columns()
    {
        return {page().columns, page().columns + InfoSubMenuDuzavComparison::column_count};
    }
    // The texts of the n-th row's cells (rows share their names: the n-th found).
    static std::vector<std::string> row(int n)
    {
        std::vector<std::string> cells;
        for (int i = 1; i <= 5; ++i) {
            char c[64];
            std::snprintf(c, sizeof c, "%sListRecordText%02d", P, i);
            std::vector<DialogObject*> found;
            collect(&dialog_manager.root, c, found);
            // A row that does not exist reads "?" in every cell, so a comparison fails with a
            // readable text instead of indexing past the end of found.
            cells.push_back(
                static_cast<size_t>(n) < found.size()
                    ? static_cast<DialogText*>(found[static_cast<size_t>(n)])->get_text()
                    : "?");
        }
        return cells;
    }
    // Walks the tree depth first and lists a group before its members, so the n-th match is the
    // n-th row as the groups hold them. Objects may have no name and groups may have empty places;
    // both are passed over.
    static void collect(DialogObject* o, const char* n, std::vector<DialogObject*>& out)
    {
        if (o->name && std::strcmp(o->name, n) == 0)
            out.push_back(o);
        if (o->kind != DialogGroup::kind_group)
            return;
        auto* g = static_cast<DialogGroup*>(o);
        for (uint32_t i = 0; i < g->member_count(); ++i)
            if (DialogObject* m = g->member_at(i))
                collect(m, n, out);
    }
    static std::string text_of(const std::string& control)
    {
        DialogObject* o = named(control.c_str());
        return o && o->kind == 3 ? static_cast<DialogText*>(o)->get_text() : "?";
    }
    // Three firms: class 40, 0 and 80.
    void three_firms()
    {
        // A firm's town is a place in town_array, and town_row points from there to a name, both
        // counted from 1. Town 1 is thus Lakeport and town 2 Ashford. The class is not the rating
        // itself: 50 gives 40, 10 gives 0 and 80 gives 80.
        towns({{"Lakeport", "w"}, {"Ashford", "w"}});
        town_array.add_empty()->town_row = 1;
        town_array.add_empty()->town_row = 2;
        add_firm(1, "Moss Inn", 3, 50.0f);
        add_firm(2, "birch hall", 4, 10.0f);
        add_firm(1, "Cedar Court", 2, 80.0f);
    }
};

// Column 0 keeps the name and the other four show the categories from first_column on. With ten
// categories the last full window is 7 to 10, reached after six clicks; the other two of the eight
// must change nothing.
TEST_F(InfoComparisonTest, WithEveryCategoryOnNextMovesTheWindowUpToSevenAndPreviousBackToOne)
{
    three_firms();
    open();
    EXPECT_EQ(columns(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(text_of(name("CategoryButton01")), "Name");
    EXPECT_EQ(text_of(name("CategoryButton05")), "Customers");
    EXPECT_EQ(row(0), (std::vector<std::string>{"Moss Inn", "", "Lakeport", "Inn", "customer"}));
    for (int i = 0; i < 8; ++i)
        click(name("CategoryButtonNext"));
    EXPECT_EQ(page().first_column, 7);
    EXPECT_EQ(columns(), (std::vector<int32_t>{0, 7, 8, 9, 10}));
    EXPECT_EQ(text_of(name("CategoryButton05")), "Date");
    EXPECT_EQ(row(0)[2], "occupancy");
    for (int i = 0; i < 8; ++i)
        click(name("CategoryButtonPrev"));
    EXPECT_EQ(page().first_column, 1);
    EXPECT_EQ(columns(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// cell_text() is called directly, without opening the page, so it has to work from the firm and
// category numbers alone.
TEST_F(InfoComparisonTest, EachCategoryWritesItsCell)
{
    three_firms();
    Firm& f = *firm_list.get(1);
    set_test_floors(f, {4, 5, 6});
    f.last_month[0] = 1000.0f;
    // The result is income less expenses: 1000 - 3000 = -2000, shown in brackets as ($2,000).
    f.last_month[1] = 3000.0f; // wages: an expense
    // The last cases go out of range on each side: the categories run from 0 to 10, so -1 and 11
    // are Invalid, as are firm 0 and firm 9, which do not exist.
    struct Case
    {
        int32_t category;
        int32_t firm;
        const char* cell;
    } cases[] = {
        {0, 1, "Moss Inn"},  {2, 2, "Ashford"},  {3, 3, "Motel"},   {4, 1, "customer"},
        {5, 1, "40"},        {5, 3, "80"},       {6, 1, "0"},       {7, 1, "3"},
        {8, 1, "occupancy"}, {9, 1, "($2,000)"}, {10, 1, "date"},   {-1, 1, "Invalid"},
        {11, 1, "Invalid"},  {0, 9, "Invalid"},  {9, 0, "Invalid"},
    };
    std::string out;
    for (const Case& c : cases) {
        InfoSubMenuDuzavComparison::cell_text(c.category, c.firm, out);
        EXPECT_EQ(out, c.cell) << c.category << " of firm " << c.firm;
    }
    InfoSubMenuDuzavComparison::category_name(-1, out);
    EXPECT_EQ(out, "None") << "an empty column asks for alternative 0";
}

TEST_F(InfoComparisonTest, OnlyNameAndClassLeaveThreeInvalidColumnsAndNextDoesNothing)
{
    three_firms();
    open();
    click(name("CategoryButtonOption"));
    ASSERT_TRUE(named(name("OptionPanel").c_str())->is_active());
    EXPECT_EQ(text_of(name("ButtonOption05")), "on Class");
    // Switches off every category but 5. The name stays without an option, so two columns remain
    // and the other three become -1.
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        char n[64];
        std::snprintf(n, sizeof n, "ButtonOption%02d", k);
        click(name(n));
    }
    EXPECT_EQ(text_of(name("ButtonOption01")), "off Type");
    EXPECT_EQ(columns(), (std::vector<int32_t>{0, 1, 2, 3, 4})) << "the panel works on a copy";
    click(name("OptionButtonOkay"));
    EXPECT_FALSE(named(name("OptionPanel").c_str())->is_shown());
    EXPECT_EQ(columns(), (std::vector<int32_t>{0, 5, -1, -1, -1}));
    EXPECT_EQ(row(0),
              (std::vector<std::string>{"Moss Inn", "40", "Invalid", "Invalid", "Invalid"}));
    EXPECT_EQ(text_of(name("CategoryButton03")), "None");
    // One category fits in the window of four, so there is nothing to move to and first_column
    // stays at 1.
    click(name("CategoryButtonNext"));
    EXPECT_EQ(page().first_column, 1);
    EXPECT_EQ(columns(), (std::vector<int32_t>{0, 5, -1, -1, -1}));
}

TEST_F(InfoComparisonTest, CancelKeepsTheColumnsAndTheOptions)
{
    three_firms();
    open();
    click(name("CategoryButtonOption"));
    click(name("ButtonOption01"));
    click(name("ButtonOption02"));
    click(name("OptionButtonCancel"));
    EXPECT_FALSE(named(name("OptionPanel").c_str())->is_shown());
    EXPECT_EQ(columns(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // The two clicks changed only pending; cancel must leave enabled, from which the columns are
    // made, as it was.
    EXPECT_NE(page().enabled[1], 0);
    // The panel opens again on the options in force, not on the dropped choice.
    click(name("CategoryButtonOption"));
    EXPECT_NE(page().pending[1], 0);
}

TEST_F(InfoComparisonTest, HeaderClicksSortUpThenDownAndAnEmptyColumnUnsorts)
{
    three_firms();
    open();
    auto order = [] { return page().firms; };
    // A second click on the same header turns the order round, while a click on another header
    // starts ascending again. Header 03 stands for category 2 because the window still starts at
    // 1.
    struct Step
    {
        const char* header; // clicked
        std::vector<int32_t> firms;
        uint8_t category;
        uint8_t descending;
    } steps[] = {
        // names without case: birch hall, Cedar Court, Moss Inn
        {"CategoryButton01", {2, 3, 1}, 0, 0},
        {"CategoryButton01", {1, 3, 2}, 0, 1},
        {"CategoryButton03", {2, 1, 3}, 2, 0}, // Ashford, then Lakeport in the order it had
    };
    for (const Step& s : steps) {
        click(name(s.header));
        EXPECT_EQ(order(), s.firms) << s.header;
        EXPECT_EQ(page().sort_category, s.category);
        EXPECT_EQ(page().sort_descending, s.descending);
    }
    EXPECT_EQ(row(0)[0], "birch hall") << "the rows follow the sort";

    // Class, twice, through a window that shows it in column 1.
    page().set_sort(5);
    // The classes are 40, 0 and 80 for firms 1, 2 and 3, so ascending gives 2, 1, 3.
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 3}));
    page().set_sort(5);
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 1, 2}));

    // An empty column: the sort is cleared and the order stays.
    page().columns[4] = -1;
    click(name("CategoryButton05"));
    EXPECT_EQ(page().sort_category, InfoSubMenuDuzavComparison::no_sort);
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 1, 2}));

    // A reopen starts unsorted, in firm order.
    page().show();
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(InfoComparisonTest, ARemovedFirmSortsLastInBothOrdersAndKeylessCategoriesKeepTheOrder)
{
    three_firms();
    add_firm(2, "Alder Lodge", 3, 30.0f);
    open();
    // The page's list still holds number 1 after the firm is gone. Descending is therefore not
    // just ascending reversed: the missing firm has to stay last both ways.
    firm_list.remove(1);
    for (int8_t c : {0, 5}) {
        page().set_sort(c);
        EXPECT_EQ(page().firms.back(), 1) << "ascending " << int{c};
        page().set_sort(c);
        EXPECT_EQ(page().firms.back(), 1) << "descending " << int{c};
    }
    const std::vector<int32_t> before = page().firms;
    // These categories give the sort nothing to compare, so neither a first nor a repeated sort
    // may move a firm.
    for (int8_t c : {4, 8, 10}) {
        page().set_sort(c);
        EXPECT_EQ(page().firms, before) << int{c};
    }
}

TEST_F(InfoComparisonTest, OneFirmSortsToItselfAndEscapeHidesThePage)
{
    towns({{"Lakeport", "w"}});
    town_array.add_empty()->town_row = 1;
    add_firm(1, "Moss Inn", 3, 50.0f);
    open();
    page().set_sort(0);
    EXPECT_EQ(page().firms, std::vector<int32_t>{1});
    frames.key(0x01);
    frames.frame();
    EXPECT_FALSE(page().is_visible());
}

} // namespace
