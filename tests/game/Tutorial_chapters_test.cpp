// The chapter scripts page by page over the recording services, which give
// the menus' rectangles and states: each page's goal turns it (and what it
// does then), each page's filter passes only the click it names.
#include "flow/Tutorial.h"

#include "ItemListFixture.h"
#include "build/FloorEdit.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "support/RecordingServices.h"
#include "support/TestFloor.h"
#include "tables/FoodTables.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using A = MenuAnchor;

// A chapter text of n pages, each at (100, 100) and 400 wide.
std::vector<TutorialPage> pages_of(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "Position: 100, 100\nWidth: 400\nPage " + std::to_string(i) + "\n~end~\n";
    text += "~EOF~\n";
    std::vector<TutorialPage> pages;
    parse_tutorial_text(text.data(), text.size(), pages);
    return pages;
}

int32_t cursor_unit = 0;
std::vector<int32_t> guests;

class TutorialChapterTest : public testing::Test
{
public:
    RecordingServices rec;
    FloorEdit editor;

    void SetUp() override
    {
        tutorial.init();
        game_sys.modal_menus = 0;
        game_sys.speed = 1.0f;
        cursor_unit = 0;
        guests.clear();
        Tutorial::unit_under_cursor = [] { return cursor_unit; };
        Tutorial::unit_is_dressed = [](int32_t) { return false; };
        Tutorial::unit_is_guest = [](int32_t u) {
            return std::find(guests.begin(), guests.end(), u) != guests.end();
        };
        view_input.floor_edit = &editor;
    }
    void TearDown() override
    {
        tutorial.init();
        game.scenario = 0;
        game_sys.modal_menus = 0;
        view_input.floor_edit = nullptr;
        world_view.focus_floor = 0;
        world_view.focus_mode = 0;
        release_input();
        layout_area_list.free();
        layout_list.free();
        firm_list.clear();
        floor_list.free();
    }
    static void release_input()
    {
        input.ev_mouse = false;
        input.ev_key = 0;
        input.ev_char = 0;
        input.buttons[0] = {};
        input.left = 0;
        input.dz = 0;
    }

    // The chapter on that page, opened as the page before it turns.
    void open(int32_t chapter, int16_t page)
    {
        game.scenario = chapter;
        tutorial.pages = pages_of(Tutorial::chapter_pages[chapter]);
        tutorial.step = static_cast<int16_t>(page - 1);
        tutorial.next_page();
        ASSERT_EQ(tutorial.step, page);
        rec.log.clear();
    }
    // One input step with the mouse at (x, y), clicked or not; true when
    // the tutorial took the input.
    bool input_at(int32_t x, int32_t y, bool click = true)
    {
        input.ev_mouse = true;
        input.ev_kind = 0;
        input.buttons[0] = {};
        input.buttons[0].press_x = x, input.buttons[0].press_y = y;
        input.buttons[0].click_count = click ? 1 : 0;
        input.x = x, input.y = y;
        const bool took = tutorial.process_input();
        release_input();
        return took;
    }
    bool key(uint16_t c)
    {
        input.ev_key = c;
        input.ev_char = c;
        input.x = input.y = 5000;
        const bool took = tutorial.process_input();
        release_input();
        return took;
    }
    // A step with the mouse far from every control.
    bool idle() { return input_at(5000, 5000, false); }
    bool press_next() { return input_at(tutorial.next_button.x + 2, tutorial.next_button.y + 2); }
    // A control of 20 x 20 pixels at (x, y).
    void control(A a, int32_t index, int32_t x, int32_t y)
    {
        rec.menu.set_anchor(a, index, x, y, x + 19, y + 19);
    }
    void show(std::initializer_list<int> menus) { rec.menu.visible_menus = menus; }
    // A focused floor at that level with n rooms, of a new firm.
    Floor& focus_floor(int32_t level, int32_t rooms = 0)
    {
        auto* firm = new Firm;
        const int32_t f = firm_list.append(firm);
        auto* floor = new Floor;
        const int32_t n = add_test_floor(floor);
        floor->number = n;
        floor->level = level;
        floor->firm = f;
        for (int32_t r = 1; r <= rooms; ++r)
            floor->append_room(r);
        world_view.focus_floor = n;
        return *floor;
    }
};

// ---- chapter 1

TEST_F(TutorialChapterTest, ChapterOneStartsPausedWithTheBarsViewAndWallButtonsLocked)
{
    game.scenario = 1;
    tutorial.pages = pages_of(17);
    tutorial.reset_state();
    tutorial.next_page();
    tutorial.start_chapter();
    EXPECT_EQ(game_sys.speed, 0.0f);
    EXPECT_EQ(tutorial.bytes.lock_view_buttons, 1);
    EXPECT_EQ(tutorial.bytes.lock_wall_buttons, 1);
    // Locked, the bar's view button is held back; page 5 lets it through
    // for the rest of the chapter.
    show({18});
    control(A::bottom_view_button, 1, 600, 700);
    EXPECT_TRUE(input_at(605, 705));
    open(1, 5);
    tutorial.bytes.lock_view_buttons = tutorial.bytes.lock_wall_buttons = 1;
    EXPECT_TRUE(input_at(605, 705)) << "the page's own rule unlocks after the common start";
    EXPECT_EQ(tutorial.bytes.lock_view_buttons, 0);
    EXPECT_FALSE(input_at(605, 705));
    EXPECT_EQ(tutorial.step, 5);
}

// Pages whose goal is a state of the game: not met, nothing turns; met,
// the page turns.
TEST_F(TutorialChapterTest, ChapterOneGoalsTurnThePageOnlyWhenMet)
{
    const struct
    {
        int16_t page;
        const char* what;
        std::function<void(TutorialChapterTest&)> unmet, met;
    } cases[] = {
        {2, "inside a storey", [](auto& t) { t.focus_floor(0); },
         [](auto& t) { t.focus_floor(1); }},
        {6, "the unit detail shows a guest",
         [](auto& t) {
             t.show({28});
             t.rec.menu.set_state(MenuState::unit_detail_unit, 7); // staff
         },
         [](auto& t) {
             t.show({28});
             guests = {7};
             t.rec.menu.set_state(MenuState::unit_detail_unit, 7);
         }},
        {7, "a guest on the window's page 3",
         [](auto& t) {
             t.show({28});
             guests = {7};
             t.rec.menu.set_state(MenuState::unit_detail_unit, 7);
             t.rec.menu.set_state(MenuState::unit_detail_page, 2);
         },
         [](auto& t) {
             t.show({28});
             guests = {7};
             t.rec.menu.set_state(MenuState::unit_detail_unit, 7);
             t.rec.menu.set_state(MenuState::unit_detail_page, 3);
         }},
        {9, "the view's focus mode 1", [](auto&) { world_view.focus_mode = 2; },
         [](auto&) { world_view.focus_mode = 1; }},
        {10, "exactly normal speed", [](auto&) { game_sys.speed = 2.0f; },
         [](auto&) { game_sys.speed = 1.0f; }},
        {12, "the customer list shown", [](auto& t) { t.show({36}); },
         [](auto& t) { t.show({37}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(1, c.page);
        c.unmet(*this);
        idle();
        EXPECT_EQ(tutorial.step, c.page);
        rec.menu.visible_menus.clear();
        rec.menu.states.clear();
        c.met(*this);
        idle();
        EXPECT_EQ(tutorial.step, c.page + 1);
        rec.menu.visible_menus.clear();
        rec.menu.states.clear();
        guests.clear();
    }
}

TEST_F(TutorialChapterTest, ChapterOnePageSixOpensTheWindowForAGuestNotForStaff)
{
    open(1, 6);
    cursor_unit = 4; // staff
    EXPECT_TRUE(input_at(300, 300));
    EXPECT_EQ(tutorial.bytes.allow_unit_detail, 0);
    guests = {5};
    cursor_unit = 5;
    EXPECT_FALSE(input_at(300, 300)) << "the click reaches the guest";
    EXPECT_EQ(tutorial.bytes.allow_unit_detail, 1);
    cursor_unit = 0;
    EXPECT_TRUE(input_at(300, 300));
    EXPECT_EQ(tutorial.bytes.allow_unit_detail, 0);
}

TEST_F(TutorialChapterTest, ChapterOneNextPagesActWhenTheyTurn)
{
    // Page 1 holds the shortcuts off from the first step.
    open(1, 1);
    idle();
    EXPECT_EQ(game_sys.modal_menus, 1);
    EXPECT_TRUE(press_next());
    EXPECT_EQ(tutorial.step, 2);
    // Page 2: into the hotel lets the shortcuts go again.
    focus_floor(1);
    idle();
    EXPECT_EQ(tutorial.step, 3);
    EXPECT_EQ(game_sys.modal_menus, 0);
    // Page 13 and 16: Next hides the menus.
    for (int16_t page : {13, 16}) {
        open(1, page);
        idle();
        EXPECT_EQ(tutorial.step, page) << "only Next turns it";
        press_next();
        EXPECT_EQ(tutorial.step, page + 1);
        EXPECT_EQ(rec.log.count("menu.hide_all_menus"), 1) << page;
    }
    // Page 14 outside a storey holds the shortcuts, inside lets them go.
    open(1, 14);
    focus_floor(0);
    idle();
    EXPECT_EQ(game_sys.modal_menus, 1);
    focus_floor(2);
    idle();
    EXPECT_EQ(game_sys.modal_menus, 0);
    // Page 17 has only Close, which ends the chapter.
    open(1, 17);
    EXPECT_FALSE(tutorial.next_button.shown);
    ASSERT_TRUE(tutorial.close_button.shown);
    input_at(tutorial.close_button.x + 2, tutorial.close_button.y + 2);
    EXPECT_FALSE(tutorial.page_open());
}

// Each page's filter: a click on the named control passes (false), one
// beside it is held back (true).
TEST_F(TutorialChapterTest, ChapterOneFiltersPassOnlyTheNamedControl)
{
    const struct
    {
        int16_t page;
        A anchor;
        int32_t index;
        std::vector<int> menus;
    } cases[] = {
        {2, A::top_enter_firm, 0, {}},          {10, A::top_normal_speed, 0, {}},
        {12, A::bottom_customer, 0, {}},        {15, A::bottom_photo, 0, {}},
        {16, A::bottom_gallery, 0, {}},         {13, A::bottom_employee, 0, {}},
        {13, A::bottom_all_room_list, 0, {}},   {7, A::unit_detail_anchor_a, 0, {28}},
        {8, A::unit_detail_anchor, 4, {28}},    {9, A::unit_detail_anchor_d, 0, {28}},
        {11, A::unit_detail_anchor_c, 0, {28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " anchor " << int(c.anchor));
        game_sys.speed = 0.0f; // page 10 waits for normal speed
        open(1, c.page);
        rec.menu.anchors.clear();
        control(c.anchor, c.index, 500, 400);
        rec.menu.visible_menus = c.menus;
        EXPECT_FALSE(input_at(505, 405));
        EXPECT_TRUE(input_at(530, 405));
    }
    // Pages of reading only pass nothing.
    for (int16_t page : {1, 3, 4}) {
        open(1, page);
        control(A::top_enter_firm, 0, 500, 400);
        EXPECT_TRUE(input_at(505, 405)) << page;
    }
    // Page 14: the enter button outside a storey, the floor buttons inside.
    open(1, 14);
    control(A::top_enter_firm, 0, 500, 400);
    control(A::top_floor_buttons, 0, 600, 400);
    focus_floor(0);
    EXPECT_FALSE(input_at(505, 405));
    EXPECT_TRUE(input_at(605, 405));
    focus_floor(1);
    EXPECT_TRUE(input_at(505, 405));
    EXPECT_FALSE(input_at(605, 405));
    // The change-floor menu takes the input while it shows.
    show({15});
    EXPECT_TRUE(input_at(605, 405));
    EXPECT_EQ(rec.log.count("menu.process_menu"), 1);
    EXPECT_GE(rec.log.count("menu.hide"), 3) << "the three lists are hidden";
}

TEST_F(TutorialChapterTest, APageWhoseControlIsNotThereHoldsNothingBack)
{
    // The page names a control the menus do not give: the player keeps the
    // clicks, keys and menus, and the page still waits for its goal.
    const struct
    {
        int32_t chapter;
        int16_t page;
        std::vector<int> menus;
    } cases[] = {
        {1, 12, {}},  // the bar's customer button
        {1, 16, {}},  // the gallery button
        {1, 10, {}},  // the normal-speed button
        {1, 7, {28}}, // the unit detail's first anchor
        {2, 2, {}},   // the all-rooms list button
        {4, 4, {29}}, // the room detail's first anchor
        {8, 4, {}},   // the create-building and buy-land buttons
        {9, 8, {}},   // the information button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " page " << c.page);
        game_sys.speed = 0.0f;
        open(c.chapter, c.page);
        rec.menu.anchors.clear();
        rec.menu.visible_menus = c.menus;
        EXPECT_FALSE(input_at(505, 405));
        EXPECT_EQ(tutorial.step, c.page);
    }
    // A page that lets nothing through still holds everything back.
    open(1, 3);
    rec.menu.anchors.clear();
    EXPECT_TRUE(input_at(505, 405));
}

TEST_F(TutorialChapterTest, ChapterOnePageSeventeenLetsOnlyDAndFReachTheShortcuts)
{
    open(1, 17);
    for (uint16_t c : {'D', 'd', 'F', 'f'})
        EXPECT_FALSE(key(c)) << char(c);
    for (uint16_t c : {'G', 'e', ' ', '7', 'R'})
        EXPECT_TRUE(key(c)) << char(c);
}

TEST_F(TutorialChapterTest, ABlockingMenuPausesEveryGoalAndTheMenuStillRuns)
{
    open(1, 10);
    game_sys.speed = 1.0f;
    show({14});
    EXPECT_FALSE(idle());
    EXPECT_EQ(tutorial.step, 10);
    EXPECT_EQ(rec.log.count("menu.process_menu"), 1);
    show({});
    idle();
    EXPECT_EQ(tutorial.step, 11);
}

// ---- chapter 2

TEST_F(TutorialChapterTest, ChapterTwoPageFiveRemembersNoLessThanZeroRooms)
{
    const struct
    {
        int32_t rooms, remembered;
    } cases[] = {{1, 0}, {0, 0}, {2, 0}, {5, 3}};
    for (const auto& c : cases) {
        open(2, 5);
        Floor& f = focus_floor(1, c.rooms);
        show({19});
        idle();
        ASSERT_EQ(tutorial.step, 6) << c.rooms;
        EXPECT_EQ(int32_t{tutorial.bytes.room_count}, c.remembered) << c.rooms;
        // Page 6 turns once the floor holds that many rooms.
        show({});
        idle();
        EXPECT_EQ(tutorial.bytes.freeze_floor_pick, c.rooms == c.remembered ? 0 : 1);
        while (f.room_count() > c.remembered)
            f.rooms->remove(1);
        idle();
        EXPECT_EQ(tutorial.step, 7) << c.rooms;
        EXPECT_EQ(editor.highlighted_floor, f.number);
        EXPECT_EQ(editor.mode, FloorEdit::mode_select);
    }
}

TEST_F(TutorialChapterTest, ChapterTwoPageNineNeedsExactlyThreeLayoutsOfKindOne)
{
    for (int32_t n : {2, 4, 3}) {
        open(2, 9);
        Floor& f = focus_floor(1);
        Firm& firm = *firm_list.get(f.firm);
        int32_t third = 0;
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t l = layout_list.add_new(1, f.firm);
            firm.add_layout(l);
            if (i == 3)
                third = l;
        }
        firm.add_layout(layout_list.add_new(2, f.firm)); // another kind
        idle();
        EXPECT_EQ(tutorial.step, n == 3 ? 10 : 9) << n;
        if (n == 3)
            EXPECT_EQ(int32_t{tutorial.bytes.layout}, third);
    }
}

TEST_F(TutorialChapterTest, ChapterTwoPageThirteenNeedsAnAreaOfKindFifteen)
{
    open(2, 13);
    focus_floor(1);
    const int32_t l = layout_list.add_new(1, 1);
    tutorial.bytes.layout = l;
    Layout& layout = *layout_list.get(l);
    const int32_t other = layout_area_list.add_new();
    layout_area_list.get(other)->kind = 14;
    layout.add_area_number(other);
    idle();
    EXPECT_EQ(tutorial.step, 13);
    EXPECT_EQ(tutorial.bytes.freeze_floor_select, 1);
    const int32_t wanted = layout_area_list.add_new();
    layout_area_list.get(wanted)->kind = 15;
    layout.add_area_number(wanted);
    idle();
    EXPECT_EQ(tutorial.step, 14);
}

TEST_F(TutorialChapterTest, ChapterTwoMenuGoalsAndWhatTheyDoOnTurning)
{
    // Page 3: the focused floor's level 2, then the room list is hidden.
    open(2, 3);
    focus_floor(1);
    idle();
    EXPECT_EQ(tutorial.step, 3);
    focus_floor(2);
    idle();
    EXPECT_EQ(tutorial.step, 4);
    const std::pair<std::string, std::string> hidden{"menu.hide", "35"};
    EXPECT_NE(std::find(rec.log.texts.begin(), rec.log.texts.end(), hidden), rec.log.texts.end());
    // Page 4: the firm closed; meanwhile its close-down question runs.
    Floor& f = focus_floor(1);
    const long asked = rec.log.count("menu.close_firm_panel_step");
    idle();
    EXPECT_EQ(tutorial.step, 4);
    EXPECT_EQ(rec.log.count("menu.close_firm_panel_step"), asked + 1);
    firm_list.get(f.firm)->state = Firm::state_closed;
    idle();
    EXPECT_EQ(tutorial.step, 5);
    // Page 8: the sub-list shown with row 1 chosen.
    open(2, 8);
    rec.menu.set_state(MenuState::room_type_list_sub_list, 1);
    rec.menu.set_state(MenuState::room_type_list_chosen, 2);
    idle();
    EXPECT_EQ(tutorial.step, 8);
    rec.menu.set_state(MenuState::room_type_list_chosen, 1);
    idle();
    EXPECT_EQ(tutorial.step, 9);
    // Page 23 and 26, 27: Next chooses the tab and the pages.
    open(2, 23);
    press_next();
    EXPECT_EQ(rec.log.texts.back(), (std::pair<std::string, std::string>{"menu.menu_act", "1 3"}));
    for (int16_t page : {26, 27}) {
        open(2, page);
        press_next();
        EXPECT_EQ(rec.log.texts.back(), (std::pair<std::string, std::string>{
                                            "menu.menu_act", "2 " + std::to_string(page - 25)}));
    }
    // Page 25: the information menu on tab 4; page 29: closed.
    open(2, 25);
    rec.menu.set_state(MenuState::info_menu_tab, 3);
    idle();
    EXPECT_EQ(tutorial.step, 25);
    rec.menu.set_state(MenuState::info_menu_tab, 4);
    idle();
    EXPECT_EQ(tutorial.step, 26);
    open(2, 29);
    show({51});
    idle();
    EXPECT_EQ(tutorial.step, 29);
    show({});
    idle();
    EXPECT_EQ(tutorial.step, 30);
}

// The item list's pages pass the control of the part that shows: the
// first pair whose part shows names it, else the item menu's button.
TEST_F(TutorialChapterTest, ChapterTwoItemListPagesFollowTheListsParts)
{
    const struct
    {
        int16_t page;
        std::vector<int32_t> parts_shown; // 0..3 for a..d
        A anchor;
        int32_t index;
    } cases[] = {
        {11, {3, 2}, A::item_list_part, 2}, {11, {0}, A::item_list_row_a, 17},
        {12, {2, 1}, A::item_list_part, 1}, {12, {1, 0}, A::item_list_row_b, 22},
        {12, {0}, A::item_list_row_a, 7},   {16, {2, 1}, A::item_list_part, 1},
        {16, {1, 0}, A::item_list_part, 0}, {16, {0}, A::item_list_row_a, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " anchor " << int(c.anchor));
        open(2, c.page);
        rec.menu.anchors.clear();
        rec.menu.states.clear();
        show({25});
        for (int32_t p : c.parts_shown)
            rec.menu.set_state(MenuState::item_list_part_shown, 1, p);
        control(c.anchor, c.index, 500, 400);
        input.dz = 120;
        EXPECT_FALSE(input_at(505, 405)) << "the named control";
        control(A::item_list_row_a, 99, 700, 400); // a control no page names
        EXPECT_TRUE(input_at(705, 405));
    }
    // Without the list: the item menu's object button.
    open(2, 11);
    show({});
    rec.menu.anchors.clear();
    rec.menu.states.clear();
    control(A::item_menu_object, 0, 300, 300);
    EXPECT_FALSE(input_at(305, 305));
    show({25});
    EXPECT_TRUE(input_at(305, 305)) << "the list shows no part the page names";
}

TEST_F(TutorialChapterTest, ChapterTwoEditorButtonsAndThePagesThatOnlyRead)
{
    const struct
    {
        int16_t page;
        A anchor;
    } cases[] = {{17, A::item_menu_move_item},   {18, A::item_menu_delete_item},
                 {19, A::item_menu_move_layout}, {22, A::top_info},
                 {2, A::bottom_all_room_list},   {6, A::item_menu_delete_layout}};
    for (const auto& c : cases) {
        open(2, c.page);
        rec.menu.anchors.clear();
        control(c.anchor, 0, 500, 400);
        EXPECT_FALSE(input_at(505, 405)) << c.page;
        EXPECT_TRUE(input_at(560, 405)) << c.page;
    }
    for (int16_t page : {1, 14, 15, 21, 23, 24, 30}) {
        open(2, page);
        control(A::top_info, 0, 500, 400);
        EXPECT_TRUE(input_at(505, 405)) << page;
    }
    // Page 17 and 18 go back to the select mode when they turn.
    open(2, 17);
    editor.mode = FloorEdit::mode_place_item;
    press_next();
    EXPECT_EQ(tutorial.step, 18);
    EXPECT_EQ(editor.mode, FloorEdit::mode_select);
}

// ---- chapters 3 to 9

// Chapter 3 page 2 turns when the focused floor holds exactly two items of
// class 20, and closes the menus then.
TEST_F(TutorialChapterTest, ChapterThreePageTwoWantsExactlyTwoItemsOfClassTwenty)
{
    item_test::ItemTables items;
    items.add_def("CHAIR", 20);
    const int32_t chair = items.defs.back().head.number;
    items.add_def("LAMP", 5);
    const int32_t lamp = items.defs.back().head.number;
    const struct
    {
        int chairs, lamps;
        bool turns;
    } cases[] = {{1, 3, false}, {2, 0, true}, {2, 4, true}, {3, 0, false}, {0, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chairs << " chairs, " << c.lamps << " lamps");
        Floor& f = focus_floor(1);
        for (int i = 0; i < c.chairs + c.lamps; ++i) {
            const int32_t n = item_array.add_item(i < c.chairs ? chair : lamp);
            f.items->add(&n);
        }
        open(3, 2);
        idle();
        EXPECT_EQ(tutorial.step, c.turns ? 3 : 2);
        EXPECT_EQ(rec.log.count("menu.hide_all_menus"), c.turns ? 1 : 0);
    }
}

TEST_F(TutorialChapterTest, ChapterThreePageThreePassesAClickOnStaffOnly)
{
    open(3, 3);
    Tutorial::unit_is_dressed = [](int32_t u) { return u == 9; };
    cursor_unit = 4;
    EXPECT_TRUE(input_at(300, 300));
    EXPECT_EQ(tutorial.bytes.allow_unit_detail, 0);
    cursor_unit = 9;
    EXPECT_FALSE(input_at(300, 300));
    EXPECT_EQ(tutorial.bytes.allow_unit_detail, 1);
}

TEST_F(TutorialChapterTest, ChapterFourPageThreeShowsNextOnlyOnceARestaurantIsRemembered)
{
    open(4, 2);
    tutorial.remembered_room = 77;
    press_next();
    ASSERT_EQ(tutorial.step, 3);
    EXPECT_EQ(tutorial.remembered_room, 0) << "page 2 forgets the room";
    const struct
    {
        uint8_t type_code;
        int32_t area;
        int32_t number;
        bool remembered;
    } cases[] = {
        {3, 0, 5, false},  // not a restaurant
        {2, 1, 6, false},  // an area of it is chosen
        {2, 0, 200, true}, // above 127 it is remembered all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        open(4, 3);
        tutorial.remembered_room = 0;
        const int32_t n = room_list.append(new Room);
        Room& room = *room_list.get(n);
        room.number = c.number;
        room.type_code = c.type_code;
        rec.menu.set_state(MenuState::room_detail_room, n);
        int32_t area = 0;
        if (c.area)
            area = room_area_list.add(1);
        rec.menu.set_state(MenuState::room_detail_area, area);
        show({29});
        tutorial.frame();
        EXPECT_FALSE(tutorial.next_button.shown) << "hidden before the room is seen";
        idle();
        EXPECT_EQ(tutorial.remembered_room != 0, c.remembered);
        EXPECT_EQ(tutorial.bytes.allow_room_detail_close, c.remembered ? 0 : 1);
        tutorial.frame();
        EXPECT_EQ(tutorial.next_button.shown, c.remembered);
        if (c.remembered) {
            // The room stays remembered when the window closes; Next turns.
            show({});
            idle();
            EXPECT_EQ(tutorial.remembered_room, c.number);
            show({29});
            tutorial.frame();
            press_next();
            EXPECT_EQ(tutorial.step, 4);
        }
        rec.menu.states.clear();
        room_list.free();
        room_area_list.free();
    }
}

// Pages 3 and 8 act on the remembered restaurant when they turn: its menu
// card gets three dishes a course, then its layout's price level becomes 6.
// A remembered room of another kind, or one that is gone, is left alone.
TEST_F(TutorialChapterTest, ChapterFourFillsTheRestaurantsMenuThenSetsItsPrice)
{
    std::vector<FoodRow> foods(4);
    for (size_t i = 0; i < foods.size(); ++i) {
        foods[i].head.number = static_cast<uint16_t>(i + 1);
        std::snprintf(foods[i].head.name, sizeof foods[i].head.name, "F%zu", i);
        foods[i].type = 1;
        foods[i].cuisine_mask = 1u << 2;
        foods[i].on_menu = 1;
    }
    std::vector<CuisineRow> cuisines(5);
    food_res.records = reinterpret_cast<uint8_t*>(foods.data());
    food_res.count = static_cast<int32_t>(foods.size());
    cuisine_res.records = reinterpret_cast<uint8_t*>(cuisines.data());
    cuisine_res.count = 5;

    const int32_t kept_layout = layout_list.append(new Layout);
    layout_list.get(kept_layout)->price = 80;
    auto* other = new Room;
    other->type_code = 3;
    other->layout = kept_layout;
    const int32_t other_n = room_list.append(other);

    const int32_t layout = layout_list.append(new Layout);
    layout_list.get(layout)->price = 80;
    Room* made = Room::create(2);
    ASSERT_NE(dynamic_cast<RoomKind2*>(made), nullptr);
    made->reset();
    made->layout = layout;
    const int32_t n = room_list.append(made);
    made->number = n;
    auto& restaurant = static_cast<RoomKind2&>(*made);
    ASSERT_EQ(restaurant.menu_dish_count(), 0);
    ASSERT_EQ(restaurant.rent_level(), 5);

    open(4, 3);
    rec.menu.set_state(MenuState::room_detail_room, n);
    rec.menu.set_state(MenuState::room_detail_area, 0);
    show({29});
    idle();
    ASSERT_EQ(tutorial.remembered_room, n);
    EXPECT_EQ(restaurant.menu_dish_count(), 0) << "nothing before Next";
    tutorial.frame();
    press_next();
    ASSERT_EQ(tutorial.step, 4);
    EXPECT_EQ(restaurant.menu_dish_count(), 3) << "three of the course, not all four";
    EXPECT_EQ(restaurant.rent_level(), 2) << "the middle rent level goes to the second";
    // A restaurant at another rent level keeps it.
    restaurant.set_rent(7);
    tutorial.remembered_room = 0;
    open(4, 3);
    show({29});
    idle();
    tutorial.frame();
    press_next();
    EXPECT_EQ(restaurant.rent_level(), 7);

    // Page 8: the restaurant's price level is written as 6, then stepped by
    // the room's random rate step of 0..3; other rooms keep theirs.
    const struct
    {
        int32_t remembered, layout, low, high;
    } cases[] = {{n, layout, 6, 9},
                 {other_n, kept_layout, 80, 80},
                 {0, kept_layout, 80, 80},
                 {99, kept_layout, 80, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        layout_list.get(layout)->price = 80;
        open(4, 8);
        tutorial.remembered_room = c.remembered;
        show({29, 38, 39});
        tutorial.frame();
        press_next();
        EXPECT_EQ(tutorial.step, 9);
        EXPECT_GE(layout_list.get(c.layout)->price, c.low);
        EXPECT_LE(layout_list.get(c.layout)->price, c.high);
        for (const char* menu : {"29", "38", "39"}) {
            const std::pair<std::string, std::string> hidden{"menu.hide", menu};
            EXPECT_NE(std::find(rec.log.texts.begin(), rec.log.texts.end(), hidden),
                      rec.log.texts.end())
                << menu;
        }
    }
    rec.menu.states.clear();
    room_list.free();
    food_res.records = nullptr, food_res.count = 0;
    cuisine_res.records = nullptr, cuisine_res.count = 0;
}

TEST_F(TutorialChapterTest, ChapterEightPageTenTurnsAtOnceForACampaignPlayer)
{
    for (int32_t start : {0, 1, 8}) {
        open(8, 10);
        profile.campaign_start = start;
        idle();
        EXPECT_EQ(tutorial.step, start == 1 ? 11 : 10) << start;
    }
    profile.campaign_start = 0;
}

TEST_F(TutorialChapterTest, ChapterEightPageSixWaitsWhileTheFirmNameMenuIsOpen)
{
    open(8, 6);
    group_list.player_group_number = group_list.add_new("P", "P", 0.0f);
    idle();
    EXPECT_EQ(tutorial.step, 6) << "no firm yet";
    auto* firm = new Firm;
    firm->group = group_list.player_group_number;
    firm_list.append(firm);
    show({48});
    idle();
    EXPECT_EQ(tutorial.step, 6) << "the building's name is still asked";
    EXPECT_EQ(rec.log.count("menu.process_menu"), 1) << "the name menu takes the input";
    show({});
    idle();
    EXPECT_EQ(tutorial.step, 7);
    group_list.clear();
    group_list.player_group_number = 0;
}

TEST_F(TutorialChapterTest, ChapterNineKeepsThePlayerToOneHotelUntilTheTutorialStops)
{
    game.scenario = 9;
    tutorial.pages = pages_of(12);
    tutorial.reset_state();
    tutorial.next_page();
    tutorial.start_chapter();
    for (int16_t page = 1; page <= 11; ++page) {
        EXPECT_EQ(tutorial.bytes.lock_duzav_select, 1) << page;
        world_view.focus_floor = 0;
        Floor& f = focus_floor(1);
        world_view.focus_floor = 0;
        view_input.select_duzav(f.firm, true);
        EXPECT_EQ(world_view.focus_floor, 0) << "refused on page " << page;
        tutorial.next_page();
    }
    tutorial.stop();
    EXPECT_EQ(tutorial.bytes.lock_duzav_select, 0);
}

// The land pages of chapters 8 and 9 aim their arrows at the land mode
// control their state words name (LM n at (20 n, 20 n)), at the bar's
// building button while the menu is closed; their goals wait on words.
TEST_F(TutorialChapterTest, TheLandPagesAimWhereTheLandModeWordsLead)
{
    const struct
    {
        int32_t chapter;
        int16_t page;
        std::vector<int32_t> words;
        bool menu_up;
        int32_t missing; // an LM the menu does not give, 0 none
        int32_t aimed;   // LM n, 0 no arrows, -1 the bar's building button
    } cases[] = {
        {8, 5, {}, true, 0, 1},
        {8, 5, {1}, true, 0, 2},
        {8, 5, {}, false, 0, -1},
        {8, 6, {}, true, 0, 1},
        {8, 6, {1}, true, 0, 2},
        {8, 6, {1, 7}, true, 0, 3},
        {9, 2, {}, true, 0, 4},
        {9, 2, {}, false, 0, -1},
        {9, 3, {}, true, 0, 4},
        {9, 3, {3}, true, 0, 5},
        {9, 3, {3, 23}, true, 0, 7},
        {9, 3, {3, 23, 13}, true, 0, 6},
        {9, 4, {}, true, 0, 8},
        {9, 4, {5}, true, 0, 6},
        {9, 4, {5}, true, 6, 9},
        {9, 5, {}, true, 0, 10},
        {9, 5, {4}, true, 0, 11},
        {9, 6, {}, true, 0, 10},
        {9, 6, {4}, true, 0, 11},
        {9, 6, {16}, true, 0, 15},
        {9, 6, {16, 17}, true, 0, 17},
        {9, 6, {16, 17}, true, 17, 16},
        {9, 6, {16, 17, 18}, true, 0, 18},
        {9, 6, {16, 17, 18, 19}, true, 0, 0},
        {9, 6, {16, 17, 20}, true, 0, 0},
        {9, 6, {}, false, 0, 0},
        {9, 7, {}, true, 0, 15},
        {9, 7, {4}, true, 0, 12},
        {9, 7, {4, 16}, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chapter " << c.chapter << " page " << c.page << " words "
                     << testing::PrintToString(c.words) << (c.menu_up ? "" : ", the menu closed"));
        open(c.chapter, c.page);
        rec.menu.anchors.clear();
        rec.menu.states.clear();
        for (int32_t n = 1; n <= 18; ++n)
            if (n != c.missing)
                control(A::land_mode_anchor, n, 20 * n, 20 * n);
        control(A::bottom_create_building, 0, 900, 700);
        for (int32_t wd : c.words)
            rec.menu.set_state(MenuState::land_mode_word, 1, wd);
        show(c.menu_up ? std::initializer_list<int>{33} : std::initializer_list<int>{});
        int32_t rect[4] = {};
        const bool aimed = tutorial_script(c.chapter).arrows(tutorial, rect);
        if (c.aimed == 0) {
            EXPECT_FALSE(aimed);
            continue;
        }
        ASSERT_TRUE(aimed);
        EXPECT_EQ(rect[0], c.aimed < 0 ? 900 : 20 * c.aimed);
        EXPECT_EQ(rect[1], c.aimed < 0 ? 700 : 20 * c.aimed);
    }
    // The goals: chapter 8 page 5 waits for words 1 and 7 and chapter 9
    // page 2 for word 3, with the menu up; page 5 for word 16 alone.
    const struct
    {
        int32_t chapter;
        int16_t page;
        std::vector<int32_t> words, enough;
        bool needs_menu;
    } goals[] = {{8, 5, {1}, {1, 7}, true}, {9, 2, {}, {3}, true}, {9, 5, {4}, {16}, false}};
    for (const auto& g : goals) {
        SCOPED_TRACE(testing::Message() << "chapter " << g.chapter << " page " << g.page);
        open(g.chapter, g.page);
        rec.menu.states.clear();
        show({33});
        for (int32_t wd : g.words)
            rec.menu.set_state(MenuState::land_mode_word, 1, wd);
        idle();
        EXPECT_EQ(tutorial.step, g.page);
        for (int32_t wd : g.enough)
            rec.menu.set_state(MenuState::land_mode_word, 1, wd);
        show({});
        idle();
        EXPECT_EQ(tutorial.step, g.needs_menu ? g.page : g.page + 1) << "the menu closed";
        if (!g.needs_menu)
            continue;
        show({33});
        idle();
        EXPECT_EQ(tutorial.step, g.page + 1);
    }
}

TEST_F(TutorialChapterTest, ChapterNinePageThreeResetsTheItemCategoryOffTheList)
{
    open(9, 3);
    show({33});
    rec.menu.set_state(MenuState::land_mode_word, 1, 3);
    control(A::land_mode_anchor, 6, 400, 400);
    control(A::land_mode_anchor, 5, 400, 500);
    control(A::bottom_create_building, 0, 10, 700);
    control(A::bottom_buy_land, 0, 40, 700);
    EXPECT_FALSE(input_at(405, 405)) << "the item list";
    EXPECT_EQ(rec.log.count("menu.menu_act"), 0);
    EXPECT_FALSE(input_at(405, 505)) << "the sub-menu, the category reset meanwhile";
    EXPECT_EQ(rec.log.texts.back().first, "menu.anchor_rect");
    EXPECT_EQ(rec.log.count("menu.menu_act"), 1);
    EXPECT_TRUE(input_at(700, 700));
    EXPECT_EQ(rec.log.count("menu.menu_act"), 2);
    // Next closes the land menus and leaves the editor in its select mode.
    press_next();
    EXPECT_EQ(tutorial.step, 4);
    const std::pair<std::string, std::string> hidden{"menu.hide", "33"};
    EXPECT_NE(std::find(rec.log.texts.begin(), rec.log.texts.end(), hidden), rec.log.texts.end());
}

// Pages that wait on a menu: each turns only once that menu shows (or,
// for the last, is gone).
TEST_F(TutorialChapterTest, MenuGoalsOfTheLaterChapters)
{
    const struct
    {
        int32_t chapter;
        int16_t page;
        std::vector<int> menus;
    } cases[] = {
        {4, 4, {39}}, {4, 5, {38}}, {4, 9, {57}}, {8, 1, {32}},
        {8, 4, {33}}, {9, 1, {33}}, {9, 8, {51}}, {9, 9, {58}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " page " << c.page);
        open(c.chapter, c.page);
        show({});
        idle();
        EXPECT_EQ(tutorial.step, c.page);
        rec.menu.visible_menus = c.menus;
        idle();
        EXPECT_EQ(tutorial.step, c.page + 1);
    }
    // Chapter 6 page 2: the hotel details on their tab 4.
    open(6, 2);
    show({54});
    rec.menu.set_state(MenuState::duzav_details_tab, 3);
    idle();
    EXPECT_EQ(tutorial.step, 2);
    rec.menu.set_state(MenuState::duzav_details_tab, 4);
    idle();
    EXPECT_EQ(tutorial.step, 3);
}

// Pages of the later chapters that lead into the information menu: the
// page's tab while its page shows another, the information menu's tab on
// the way there, the top bar's button before that; nothing once it shows.
TEST_F(TutorialChapterTest, TheWayIntoAnInformationPageIsTheOnlyClickLetThrough)
{
    const struct
    {
        int32_t chapter;
        int16_t page;
        std::vector<int> menus;
        A anchor;
        int32_t index;
    } cases[] = {
        {5, 3, {}, A::top_info, 0},
        {5, 3, {51}, A::info_menu_tab, 3},
        {5, 3, {51, 55}, A::company_info_tab, 4},
        {5, 4, {51}, A::info_menu_tab, 2},
        {5, 4, {51, 54}, A::duzav_details_tab, 5},
        {6, 2, {51, 54}, A::duzav_details_tab, 4},
        {4, 9, {51}, A::info_menu_tab, 5},
        {4, 9, {}, A::top_info, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chapter " << c.chapter << " page " << c.page << " " << int(c.anchor));
        open(c.chapter, c.page);
        rec.menu.anchors.clear();
        rec.menu.visible_menus = c.menus;
        control(c.anchor, c.index, 500, 400);
        control(A::top_info, 1, 700, 400); // no page names it
        EXPECT_FALSE(input_at(505, 405));
        EXPECT_TRUE(input_at(705, 405));
    }
    // The company info already on tab 4: nothing is offered, Next turns.
    open(5, 3);
    show({51, 55});
    rec.menu.set_state(MenuState::company_info_tab, 4);
    control(A::company_info_tab, 4, 500, 400);
    EXPECT_TRUE(input_at(505, 405));
    press_next();
    EXPECT_EQ(tutorial.step, 4);
}

TEST_F(TutorialChapterTest, AStepPastTheLastPageEndsTheChapter)
{
    for (int32_t chapter = 1; chapter <= 9; ++chapter) {
        open(chapter, int16_t(Tutorial::chapter_pages[chapter]));
        tutorial.step = static_cast<int16_t>(Tutorial::chapter_pages[chapter] + 1);
        EXPECT_FALSE(idle()) << chapter;
        EXPECT_FALSE(tutorial.page_open()) << chapter;
    }
}

} // namespace
