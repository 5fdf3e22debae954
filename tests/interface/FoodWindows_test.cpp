// The food detail and food menu windows on a dialog store, on the null
// device, over a restaurant room and food rows made in the test: which
// dishes a course lists, the wrap of the dish buttons, the course buttons,
// the prices, the way back to the menu's page, and the book's pages,
// arrows and selection.
#include "MenuFixture.h"

#include "detail/i_fooddetail.h"
#include "detail/i_foodmenu.h"
#include "detail/i_roomdetail.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"
#include "support/NullSys3D.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "tables/FoodTables.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The food windows work on the room held by the room detail window, so SetUp makes a restaurant,
// points that window at it and leaves both food windows closed. Clicks are written straight into
// the controls and each window is stepped by hand, so no mouse position or frame loop is involved.
class FoodWindowsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // If this fails, gtest skips the test body but still runs TearDown, which therefore has to
        // cope with a half-finished SetUp.
        ASSERT_TRUE(device.ok());
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("FoodDetail",
              {"FoodDetailBreakfastButton", "FoodDetailAppetizersButton", "FoodDetailSoupsButton",
               "FoodDetailMainCoursesButton", "FoodDetailDessertsButton", "FoodDetailPrevButton",
               "FoodDetailNextButton", "FoodDetailAddRemoveButton", "FoodDetailCloseButton",
               "FoodDetailNameText"},
              0, 100, 400, 400);
        int x = 0;
        for (const char* b :
             {"FoodDetailBreakfastButton", "FoodDetailAppetizersButton", "FoodDetailSoupsButton",
              "FoodDetailMainCoursesButton", "FoodDetailDessertsButton", "FoodDetailPrevButton",
              "FoodDetailNextButton", "FoodDetailAddRemoveButton", "FoodDetailCloseButton"}) {
            add(1, b, x, 0, 30, 30);
            x += 32;
        }
        add(3, "FoodDetailNameText", 0, 40, 200, 20);
        std::vector<std::string> pages;
        group("FoodMenu",
              {"FoodMenuPrevButton", "FoodMenuNextButton", "FoodMenuViewDetailsButton",
               "FoodMenuRemoveCourseButton", "FoodMenuAddCourseButton", "FoodMenuPageLeft",
               "FoodMenuPageRight"},
              400, 100, 600, 400);
        x = 0;
        for (const char* b :
             {"FoodMenuPrevButton", "FoodMenuNextButton", "FoodMenuViewDetailsButton",
              "FoodMenuRemoveCourseButton", "FoodMenuAddCourseButton"}) {
            add(1, b, x, 0, 30, 30);
            x += 32;
        }
        // Both pages share their descriptions; each record is a button.
        group("FoodMenuPageLeft",
              {"FoodMenuPageRecord01", "FoodMenuPageRecord02", "FoodMenuPageRecord03"}, 0, 40, 300,
              300);
        group("FoodMenuPageRight",
              {"FoodMenuPageRecord01", "FoodMenuPageRecord02", "FoodMenuPageRecord03"}, 300, 40,
              300, 300);
        // One set of three records serves both page groups. The names run from 01 to 03 at heights
        // 0, 40 and 80, and the book reaches each copy through records[page][row], with page 0 on
        // the left.
        for (int j = 0; j < 3; ++j) {
            char name[32];
            std::snprintf(name, sizeof name, "FoodMenuPageRecord%02d", j + 1);
            add(2, name, 0, 40 * j, 280, 36, {"FoodMenuPageRecordNameText"});
        }
        add(3, "FoodMenuPageRecordNameText", 0, 0, 200, 20);

        // The tables point straight into the fixture's vectors, so these must not be resized
        // afterwards without setting the pointers again. Two cuisines and six course types are the
        // upper limits that the dish reference test checks against.
        cuisine_rows.resize(2);
        cuisine_res.records = reinterpret_cast<uint8_t*>(cuisine_rows.data());
        cuisine_res.count = 2;
        type_rows.resize(6);
        food_type_res.records = reinterpret_cast<uint8_t*>(type_rows.data());
        food_type_res.count = 6;

        Firm* f = &add_test_firm();
        firm = f->number;
        floor = add_test_floor();
        // Layout and room are both made with kind 2, the restaurant kind that the food windows
        // accept. The kind 1 room of a later test is refused.
        layout = layout_list.add_new(2, firm);
        Room& r = add_test_room(floor, 0, 0, 3, 3, 2);
        r.layout = layout;
        room = r.number;
        // Checked once here because restaurant() dereferences the same cast without a test of its
        // own.
        ASSERT_NE(dynamic_cast<RoomKind2*>(&r), nullptr);
        // Cuisine 1 matches bit 1 of the mask that dish() gives by default, so plain dishes belong
        // to this restaurant.
        restaurant().cuisine = 1;
        menu_manager.init();
        // The room detail window shows the restaurant.
        set().room_detail.room = room;
        set().room_detail.flags |= Menu::flag_visible;
    }
    void TearDown() override
    {
        // The windows are released before the room, floor and firm they show are freed.
        menu_manager.release();
        free_test_rooms();
        floor_list.free();
        firm_list.clear();
        clear_test_firm_rows();
        // The tables are global while their rows and texts belong to this fixture, so pointers,
        // counts and texts are reset before the vectors go away.
        food_res.records = nullptr, food_res.count = 0;
        food_res.texts.clear();
        cuisine_res.records = nullptr, cuisine_res.count = 0;
        food_type_res.records = nullptr, food_type_res.count = 0;
        MenuTest::TearDown();
    }

    // A dish of the course for the cuisine mask, enabled unless told, named
    // in table order ("D01", "D02" ...) so that menus keep that order.
    int32_t dish(int32_t course, uint32_t cuisines = 1u << 1, bool enabled = true)
    {
        // The row starts zeroed, so only the fields set here differ from zero. The number returned
        // is the dish's place in the table counted from one, as zero stands for no dish.
        FoodRow r{};
        r.type = static_cast<uint16_t>(course);
        r.cuisine_mask = cuisines;
        r.base_price = 15.0f;
        r.on_menu = enabled ? 1 : 0;
        food_rows.push_back(r);
        // Adding a row can move the vector's storage, so the table's pointer is set again after
        // each one.
        food_res.records = reinterpret_cast<uint8_t*>(food_rows.data());
        food_res.count = static_cast<int32_t>(food_rows.size());
        // Adding 100 keeps the names equally long, so sorting them as text gives the table order:
        // the first is D101, and D109 comes before D110, where D9 would come after D10.
        names.push_back("D" + std::to_string(100 + food_res.count));
        // All texts are set again, not just the new one: when the vector grows its strings move,
        // and a short string may keep its characters inside itself, so the earlier pointers could
        // be stale.
        for (int32_t n = 1; n <= food_res.count; ++n)
            food_res.texts.at(n, 0) = names[static_cast<size_t>(n - 1)].c_str();
        return food_res.count;
    }
    // The room is looked up by number at each call, so no pointer to it is kept in the fixture.
    RoomKind2& restaurant() { return *dynamic_cast<RoomKind2*>(room_list.get(room)); }
    FoodDetail& detail() { return set().food_detail; }
    FoodMenu& book() { return set().food_menu; }
    static void click(uint32_t control)
    {
        // This is the state of a button just let go, which the window reads as a click in its next
        // process call.
        Menu::object_of(control)->buttons[0] = DialogObject::bits_released;
    }
    static void unclick(uint32_t control) { Menu::object_of(control)->buttons[0] = 0; }
    template <class W> static void press(W& w, uint32_t control)
    {
        // The state is cleared after one process call, or the next one would take it for a second
        // click. Nothing here asks whether the control is shown or active; tests check that
        // separately with active().
        click(control);
        w.process();
        unclick(control);
    }
    static bool active(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        // A missing control counts as inactive.
        return o && o->is_active();
    }
    // Menu pages: n dishes on course 1 give ceil(n / 3) pages.
    void menu_of(int32_t dishes_on_course1, int32_t dishes_on_course2 = 0)
    {
        // Each call makes new dishes, numbered on from those already in the table, with course 1
        // before course 2. menu_of(4, 1) on an empty table gives course 1 the dishes 1 to 4 and
        // course 2 the dish 5.
        for (int i = 0; i < dishes_on_course1; ++i)
            restaurant().add_food_to_menu(dish(1));
        for (int i = 0; i < dishes_on_course2; ++i)
            restaurant().add_food_to_menu(dish(2));
    }

    NullSys3D device;
    // These vectors own the memory behind the global food tables and must live until TearDown has
    // reset them.
    std::vector<CuisineRow> cuisine_rows;
    std::vector<FoodTypeRow> type_rows;
    std::vector<FoodRow> food_rows;
    std::vector<std::string> names;
    int32_t firm = 0, floor = 0, layout = 0, room = 0;
};

// ---- the food detail window

TEST_F(FoodWindowsTest, TheDishButtonsWrapAroundTheCourse)
{
    // The dishes get the numbers 1, 2 and 3. The course 2 dish made next is number 4 and must stay
    // out of the list.
    const int32_t a = dish(1), b = dish(1), c = dish(1);
    dish(2);
    menu_manager.show_menu(38);
    ASSERT_TRUE(detail().is_visible());
    EXPECT_EQ(detail().dishes, (std::vector<uint16_t>{uint16_t(a), uint16_t(b), uint16_t(c)}));
    // Positions count from one, so 3 is the last: next goes round to 1, and prev from there goes
    // back to 3.
    detail().select_dish(3);
    press(detail(), detail().next_button);
    EXPECT_EQ(detail().position, 1);
    EXPECT_EQ(detail().dish, a);
    press(detail(), detail().prev_button);
    EXPECT_EQ(detail().position, 3);
    EXPECT_EQ(detail().dish, c);
}

TEST_F(FoodWindowsTest, AnEmptyCourseHasNoDishAndNoButton)
{
    dish(1);
    menu_manager.show_menu(38);
    // The buttons count from zero and the courses from one, so button 2 opens course 3.
    press(detail(), detail().course_buttons[2]); // soups: none
    EXPECT_EQ(detail().course, 3);
    EXPECT_TRUE(detail().dishes.empty());
    // With no dishes the wrap has nowhere to go, so position and dish must stay 0 in both
    // directions.
    press(detail(), detail().prev_button);
    EXPECT_EQ(detail().position, 0);
    EXPECT_EQ(detail().dish, 0);
    press(detail(), detail().next_button);
    EXPECT_EQ(detail().position, 0);
    detail().update();
    EXPECT_FALSE(Menu::object_of(detail().add_remove_button)->is_shown());
    EXPECT_EQ(detail().preview, nullptr);
}

TEST_F(FoodWindowsTest, DisabledAndOtherCuisinesDishesAreNeverListed)
{
    const int32_t own = dish(1);
    dish(1, 1u << 1, false);
    const int32_t foreign = dish(1, 1u << 2);
    // On the menu of another cuisine it still does not show here.
    restaurant().cuisine = 2;
    // The cuisine is switched to 2 just for this call, so the dish goes on the menu under its own
    // cuisine. Back under cuisine 1 the window must list only the first dish: the second is
    // disabled and the third has only bit 2 in its mask.
    restaurant().add_food_to_menu(foreign);
    restaurant().cuisine = 1;
    menu_manager.show_menu(38);
    EXPECT_EQ(detail().dishes, (std::vector<uint16_t>{uint16_t(own)}));
}

TEST_F(FoodWindowsTest, ACourseSixDishSelectsNoCourseButton)
{
    dish(1);
    // There are six course types but only five course buttons, so a dish of course 6 can be shown
    // while no button stands for its course.
    const int32_t late = dish(6);
    menu_manager.show_menu(38);
    EXPECT_TRUE(Menu::object_of(detail().course_buttons[0])->state_bit());
    detail().show_dish(1, 6, late);
    EXPECT_EQ(detail().course, 6);
    EXPECT_EQ(detail().dish, late);
    for (uint32_t b : detail().course_buttons)
        EXPECT_FALSE(Menu::object_of(b)->state_bit());
    // A dish outside the table is ignored.
    detail().show_dish(1, 1, 99);
    // Dish 99 lies past the two rows of the table. The call also names course 1, so a course still
    // at 6 shows that nothing of it was taken over.
    EXPECT_EQ(detail().course, 6);
}

TEST_F(FoodWindowsTest, PricesShowTwoDecimalsOnlyBelowAThousand)
{
    struct Case
    {
        float price;
        const char* text;
    };
    // 999.99 lies just under the limit and keeps its decimals, while 1234.5 loses its fraction,
    // gains a comma and becomes 1,234, not 1,235.
    for (const Case& k : {Case{1234.5f, "1,234"}, Case{12.5f, "12.50"}, Case{999.99f, "999.99"},
                          Case{0.0f, "0.00"}})
        EXPECT_STREQ(FoodDetail::price_text_of(k.price), k.text) << k.price;
}

TEST_F(FoodWindowsTest, AWindowOverAnotherRoomStaysShut)
{
    Room& other = add_test_room(floor, 5, 5, 7, 7, 1);
    other.layout = layout_list.add_new(1, firm);
    set().room_detail.room = other.number;
    // The room detail window still counts as visible, so it is the kind of its room that keeps
    // both food windows shut.
    menu_manager.show_menu(38);
    EXPECT_FALSE(detail().is_visible());
    menu_manager.show_menu(39);
    EXPECT_FALSE(book().is_visible());
}

TEST_F(FoodWindowsTest, AddingFromTheBookReturnsToItsPage)
{
    // Seven dishes at three a page make pages of 3, 3 and 1, so page 3 is the left page of the
    // second spread.
    menu_of(7); // three pages
    menu_manager.show_menu(39);
    ASSERT_TRUE(book().is_visible());
    book().set_page(3);
    press(book(), book().add_button);
    EXPECT_TRUE(detail().is_visible());
    EXPECT_EQ(detail().from_menu, 1);
    // The detail window remembers the page the book was on. Closing it reopens the book there and
    // clears from_menu, so a later opening from elsewhere does not lead back to the book.
    EXPECT_EQ(detail().return_page, 3);
    press(detail(), detail().close_button);
    EXPECT_FALSE(detail().is_visible());
    EXPECT_TRUE(book().is_visible());
    EXPECT_EQ(book().left_page, 3);
    EXPECT_EQ(detail().from_menu, 0);
}

// ---- the food menu

TEST_F(FoodWindowsTest, LeftPagesAreOddAndTheArrowsFollowThePageCount)
{
    struct Case
    {
        int32_t dishes;
        int32_t pages;
        std::vector<int32_t> left_pages; // reached by Next from page 1
    };
    // Twelve dishes give the spreads 1-2 and 3-4. Fifteen give a fifth page that stands alone on
    // the left. An empty menu has no pages, and its left page is 0, not 1.
    for (const Case& k : {Case{12, 4, {1, 3}}, Case{15, 5, {1, 3, 5}}, Case{0, 0, {0}}}) {
        SCOPED_TRACE(k.dishes);
        // The dishes of earlier rounds stay in the food table, so the menu is emptied by going
        // through all their numbers. By the last round some are already off the menu, and removing
        // them again must do no harm.
        for (int32_t n = food_res.count; n >= 1; --n)
            restaurant().remove_food_from_menu(n);
        menu_of(k.dishes);
        // The book still stands on the last spread of the round before, so it is closed and opened
        // again to start from the first page.
        menu_manager.hide_menu(39);
        menu_manager.show_menu(39);
        ASSERT_TRUE(book().is_visible());
        EXPECT_EQ(book().page_count(), k.pages);
        std::vector<int32_t> seen;
        for (;;) {
            // The arrows are brought up to date by update, so it runs before each look at the next
            // button. The walk ends when that button goes inactive.
            book().update();
            seen.push_back(book().left_page);
            const bool next = active(book().next_button);
            if (!next)
                break;
            press(book(), book().next_button);
        }
        EXPECT_EQ(seen, k.left_pages);
        book().update();
        // The walk ends on the last spread, so the way back is open only when there is more than
        // one spread, which takes at least three pages.
        EXPECT_EQ(active(book().prev_button), k.pages > 2);
        if (k.pages == 5) {
            // The right page past the last is empty.
            for (int j = 0; j < 3; ++j)
                EXPECT_FALSE(Menu::object_of(book().records[1][j])->is_shown()) << j;
        }
    }
}

TEST_F(FoodWindowsTest, FourDishesFillTwoPagesAndTheNextCourseStartsAfter)
{
    menu_of(4, 1);
    menu_manager.show_menu(39);
    EXPECT_EQ(book().page_count(), 3);
    book().update();
    // slot_refs[0] is the left page and slot_refs[1] the right. Page 1 holds dishes 1 to 3 and
    // page 2 only dish 4, with dish number 0 marking its empty slots.
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(book().slot_refs[0][j].dish, j + 1) << j;
    EXPECT_EQ(book().slot_refs[1][0].dish, 4);
    EXPECT_EQ(book().slot_refs[1][1].dish, 0);
    // Dish 5 would still fit on page 2, but a course always starts on a new page, so it comes
    // first on page 3.
    book().set_page(3);
    book().update();
    EXPECT_EQ(book().slot_refs[0][0].course, 2);
    EXPECT_EQ(book().slot_refs[0][0].dish, 5);
}

TEST_F(FoodWindowsTest, RemovingTheLastPagesOnlyDishGoesBackToTheLastOddPage)
{
    menu_of(9, 1); // course 1 on pages 1..3, course 2 on page 4
    menu_manager.show_menu(39);
    book().set_page(3);
    book().update();
    // The lone dish of page 4, on the right.
    press(book(), book().records[1][0]);
    ASSERT_EQ(book().selection.dish, 10);
    book().update();
    press(book(), book().remove_button);
    EXPECT_FALSE(restaurant().has_food_on_menu(10));
    // Dish 10 was alone on page 4. Without it three pages remain, and page 3 is still a valid left
    // page, so the book stays there and only the selection is cleared.
    EXPECT_EQ(book().page_total, 3);
    EXPECT_EQ(book().left_page, 3);
    EXPECT_FALSE(book().selection.is_valid());

    // With three pages left, removing page 3's dishes goes back to page 1.
    for (int32_t d : {7, 8})
        restaurant().remove_food_from_menu(d);
    // Dishes 7 and 8 were taken off through the room and not the window, so update has to lay out
    // the page again before dish 9 is found in its first slot.
    book().update();
    press(book(), book().records[0][0]);
    ASSERT_EQ(book().selection.dish, 9);
    book().update();
    press(book(), book().remove_button);
    // Removing dish 9 leaves six dishes on two pages, so the left page drops from 3 to 1.
    EXPECT_EQ(book().left_page, 1);
}

TEST_F(FoodWindowsTest, ClickingTheSelectedDishClearsTheSelection)
{
    menu_of(2);
    menu_manager.show_menu(39);
    book().update();
    EXPECT_FALSE(active(book().view_button));
    // records[0][1] is the second row of the left page, which holds dish 2.
    press(book(), book().records[0][1]);
    EXPECT_EQ(book().selection.dish, 2);
    // The selection changes within the click, but the view and remove buttons follow it only in
    // update.
    book().update();
    EXPECT_TRUE(active(book().view_button));
    EXPECT_TRUE(active(book().remove_button));
    press(book(), book().records[0][1]);
    EXPECT_FALSE(book().selection.is_valid());
    book().update();
    EXPECT_FALSE(active(book().view_button));
    EXPECT_FALSE(active(book().remove_button));
    // Another dish takes the selection over.
    press(book(), book().records[0][0]);
    EXPECT_EQ(book().selection.dish, 1);
    press(book(), book().records[0][1]);
    EXPECT_EQ(book().selection.dish, 2);
}

TEST_F(FoodWindowsTest, ADishReferenceIsValidOnlyWithinTheTables)
{
    dish(1);
    struct Case
    {
        MenuDishRef ref;
        bool valid;
    };
    // The three numbers are cuisine, course and dish, each counted from one. With two cuisines,
    // six courses and one dish, cuisine 3, course 7 and dish 2 are each one past the end, and 0 is
    // refused for cuisine and course.
    for (const Case& k : {Case{{1, 1, 1}, true}, Case{{0, 1, 1}, false}, Case{{3, 1, 1}, false},
                          Case{{1, 7, 1}, false}, Case{{1, 1, 2}, false}, Case{{1, 0, 1}, false}})
        EXPECT_EQ(k.ref.is_valid(), k.valid)
            << k.ref.cuisine << " " << k.ref.course << " " << k.ref.dish;
}

} // namespace
