// The tutorial's frame over texts made here: the page parser's lines and
// brackets, the window's layout and clamps, the permission bytes a page
// resets, the arrow phases, the two room checks of chapter 2, and the ends
// that leave the tutorial idle.
#include "flow/Tutorial.h"

#include "en/Input.h"
#include "flow/Game.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<TutorialPage> parse(const std::string& text, bool* ended = nullptr)
{
    std::vector<TutorialPage> pages;
    const bool e = parse_tutorial_text(text.data(), text.size(), pages);
    if (ended)
        *ended = e;
    return pages;
}

const std::string two_pages = "\r\n\r\nPosition: 10, 20 (30, 40)\r\n\r\nWidth: 300\r\n"
                              "First line\r\nsecond line\r\n~end~ of page one\r\n"
                              "Position: 5, 6\nWidth: 200 (250)\nOnly line\n~end~\n~EOF~\n";

class TutorialTest : public testing::Test
{
protected:
    RecordingServices rec;

    void SetUp() override
    {
        game.scenario = 0;
        tutorial.init();
    }
    void TearDown() override
    {
        tutorial.init();
        game.scenario = 0;
        input.ev_mouse = false;
        input.buttons[0] = {};
        input.left = 0;
    }
    // A left click at (x, y) as the frame's event, then the tutorial's input.
    bool click(int32_t x, int32_t y)
    {
        input.ev_mouse = true;
        input.ev_kind = 0;
        input.buttons[0] = {};
        input.buttons[0].press_x = x, input.buttons[0].press_y = y;
        input.buttons[0].click_count = 1;
        input.x = x, input.y = y;
        const bool took = tutorial.process_input();
        input.ev_mouse = false;
        input.buttons[0] = {};
        return took;
    }
    // The chapter running on that page of the two-page text.
    void open(int32_t chapter, int16_t step)
    {
        game.scenario = chapter;
        tutorial.pages = parse(two_pages);
        tutorial.step = step;
    }
};

TEST_F(TutorialTest, PagesTakeTheirModesValuesAndSkipEmptyLines)
{
    bool ended = false;
    const auto pages = parse(two_pages, &ended);
    EXPECT_TRUE(ended);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].x[0], 10);
    EXPECT_EQ(pages[0].y[0], 20);
    EXPECT_EQ(pages[0].x[1], 30);
    EXPECT_EQ(pages[0].y[1], 40);
    EXPECT_EQ(pages[0].width[0], 300);
    EXPECT_EQ(pages[0].width[1], 300); // no bracket: the first value
    EXPECT_EQ(pages[0].body, "First line\nsecond line");
    EXPECT_EQ(pages[1].x[1], 5); // no bracketed pair: the first pair
    EXPECT_EQ(pages[1].y[1], 6);
    EXPECT_EQ(pages[1].width[1], 250);
    EXPECT_EQ(pages[1].body, "Only line");
}

TEST_F(TutorialTest, ATextWithoutItsEndOrLinesStopsWhereItBreaks)
{
    const struct
    {
        const char* what;
        std::string text;
        size_t pages;
    } cases[] = {
        {"no ~EOF~", "Position: 1, 2\nWidth: 3\nbody\n~end~\n", 1},
        {"cut in a body", "Position: 1, 2\nWidth: 3\nbody", 0},
        {"no width line", "Position: 1, 2\nbody\n~end~\n~EOF~\n", 0},
        {"nothing", "", 0},
        {"no position line", "Width: 3\n~end~\n~EOF~\n", 0},
    };
    for (const auto& c : cases) {
        bool ended = true;
        EXPECT_EQ(parse(c.text, &ended).size(), c.pages) << c.what;
        EXPECT_FALSE(ended) << c.what;
    }
    // Numbers past int32 stay int32.
    const auto big = parse("Position: 99999999999, -5\nWidth: 7\n~end~\n~EOF~\n");
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].x[0], INT32_MAX);
    EXPECT_EQ(big[0].y[0], -5);
}

TEST_F(TutorialTest, TheWindowIsPlacedByModeAndPushedInsideTheRightAndBottomEdges)
{
    open(1, 1);
    tutorial.layout_window(true, 1024, 768, 2, 16);
    EXPECT_EQ(std::vector<int>({tutorial.x1, tutorial.y1, tutorial.x2, tutorial.y2}),
              std::vector<int>({10, 20, 309, 20 + 2 * 18 + 68 - 1}));
    tutorial.layout_window(false, 800, 600, 2, 16);
    EXPECT_EQ(tutorial.x1, 30);
    EXPECT_EQ(tutorial.y1, 40);
    // Past the edges: the last column and row, the size kept.
    tutorial.pages[0].x[1] = 700;
    tutorial.pages[0].y[1] = 590;
    tutorial.layout_window(false, 800, 600, 1, 16);
    EXPECT_EQ(tutorial.x2, 799);
    EXPECT_EQ(tutorial.x1, 799 - 299);
    EXPECT_EQ(tutorial.y2, 599);
    EXPECT_EQ(tutorial.y2 - tutorial.y1 + 1, 18 + 68);
    // Numbers far past any screen still end on its last column and row.
    tutorial.pages[0].x[0] = INT32_MAX;
    tutorial.pages[0].width[0] = INT32_MAX;
    tutorial.layout_window(true, 1024, 768, 1000000, 16);
    EXPECT_EQ(tutorial.x2, 1023);
    EXPECT_EQ(tutorial.y2, 767);
    EXPECT_LE(tutorial.x1, tutorial.x2);
    int32_t l = -20, t = 590, r = 80, b = 650;
    Tutorial::clamp_to_screen(l, t, r, b, 800, 600);
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({0, 539, 100, 599}));
    int32_t x = 0, y = 0;
    Tutorial::restore_button_at(1024, 768, x, y);
    EXPECT_EQ(x, 1024 - 57);
    EXPECT_EQ(y, 768 - 80);
}

TEST_F(TutorialTest, APageResetsItsPermissionsAndAChapterItsScratch)
{
    open(3, 1);
    std::memset(&tutorial.bytes, 1, sizeof tutorial.bytes);
    tutorial.window_flags = Tutorial::window_minimised;
    tutorial.next_page();
    EXPECT_EQ(tutorial.step, 2);
    EXPECT_EQ(tutorial.window_flags & Tutorial::window_minimised, 0); // a new page restores
    const auto* b = reinterpret_cast<const int8_t*>(&tutorial.bytes);
    const int8_t page[] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(b[i], page[i]) << i;
    for (int i = 10; i < 22; ++i)
        EXPECT_EQ(b[i], 1) << i;
    tutorial.reset_state();
    for (int i = 10; i < 22; ++i)
        EXPECT_EQ(b[i], 0) << i;
}

// The window at (100, 100)-(399, 299): its buttons, minimising, restoring,
// dragging and Next, on a chapter read with Next and closed on its last page.
TEST_F(TutorialTest, TheWindowsButtonsMinimiseRestoreDragAndTurn)
{
    open(7, 1);
    tutorial.x1 = 100, tutorial.y1 = 100, tutorial.x2 = 399, tutorial.y2 = 299;
    tutorial.layout_buttons(1024, 768);
    tutorial.show_buttons(true, false);
    EXPECT_EQ(tutorial.next_button.x, 399 - 135);
    EXPECT_EQ(tutorial.next_button.y, 299 - 55);
    EXPECT_EQ(tutorial.minimise_button.x, 115);
    // Minimise: only the restore button shows, at the screen's corner.
    EXPECT_TRUE(click(120, 250));
    EXPECT_TRUE(tutorial.window_flags & Tutorial::window_minimised);
    EXPECT_FALSE(tutorial.next_button.shown);
    EXPECT_TRUE(tutorial.restore_button.shown);
    // The window is not there to take it: no drag begins, though the page
    // still holds the click back from the game.
    EXPECT_TRUE(click(150, 150));
    EXPECT_FALSE(tutorial.window_flags & Tutorial::window_dragging);
    EXPECT_TRUE(click(1024 - 57 + 5, 768 - 80 + 5));
    EXPECT_FALSE(tutorial.window_flags & Tutorial::window_minimised);
    EXPECT_TRUE(tutorial.next_button.shown);
    // A drag that ends past the right edge keeps the window on the screen.
    EXPECT_TRUE(click(200, 120));
    EXPECT_TRUE(tutorial.window_flags & Tutorial::window_dragging);
    input.left = 1;
    EXPECT_TRUE(tutorial.process_input());
    input.left = 0;
    input.x = 1200, input.y = 130;
    EXPECT_TRUE(tutorial.process_input());
    EXPECT_FALSE(tutorial.window_flags & Tutorial::window_dragging);
    EXPECT_EQ(tutorial.x2, 1023);
    EXPECT_EQ(tutorial.x1, 1023 - 299);
    EXPECT_EQ(tutorial.y1, 110);
    EXPECT_EQ(tutorial.next_button.x, 1023 - 135);
    // Next turns the page; the last page closes the chapter.
    click(tutorial.next_button.x + 1, tutorial.next_button.y + 1);
    EXPECT_EQ(tutorial.step, 2);
    EXPECT_EQ(tutorial.x1, 5); // the new page's own place
    EXPECT_TRUE(tutorial.close_button.shown);
    EXPECT_FALSE(tutorial.next_button.shown);
    EXPECT_TRUE(click(tutorial.close_button.x + 1, tutorial.close_button.y + 1));
    EXPECT_FALSE(tutorial.page_open());
}

// With a blocking menu open the buttons and the window ignore the mouse.
TEST_F(TutorialTest, ABlockingMenuLeavesTheWindowAlone)
{
    open(7, 1);
    tutorial.x1 = 100, tutorial.y1 = 100, tutorial.x2 = 399, tutorial.y2 = 299;
    tutorial.layout_buttons(1024, 768);
    tutorial.show_buttons(true, false);
    rec.menu.visible_menus = {45};
    EXPECT_FALSE(tutorial.process_input()); // the filter marks the tutorial blocked
    EXPECT_EQ(tutorial.bytes.blocked, 1);
    EXPECT_FALSE(click(150, 150));
    EXPECT_FALSE(tutorial.window_flags & Tutorial::window_dragging);
    EXPECT_FALSE(click(tutorial.next_button.x + 1, tutorial.next_button.y + 1));
    EXPECT_EQ(tutorial.step, 1);
    EXPECT_FALSE(click(120, 250));
    EXPECT_FALSE(tutorial.window_flags & Tutorial::window_minimised);
}

TEST_F(TutorialTest, ArrowsStepThroughThreePhasesInOneAndAHalfSeconds)
{
    const struct
    {
        uint32_t ms;
        int32_t phase;
    } cases[] = {{0, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 3}, {1499, 3}, {1500, 1}, {4600, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Tutorial::arrow_phase(c.ms), c.phase) << c.ms;
}

// The page keeps the input from the menus, so its notice runs its own
// buttons: while it shows the tutorial takes every frame's input and the
// page stands; once the notice closed, the page works again.
TEST_F(TutorialTest, TheRoomTooSmallNoticeTakesItsOwnInputUntilClosed)
{
    open(2, 9);
    rec.menu.notice_showing = true;
    EXPECT_FALSE(tutorial.check_room_size(0, 0, 5, 5));
    rec.log.clear();
    EXPECT_TRUE(tutorial.process_input());
    EXPECT_EQ(rec.log.count("menu.notice_step"), 1);
    EXPECT_EQ(tutorial.step, 9);
    // Closed by its OK: the frame that closed it is still the notice's.
    rec.menu.notice_showing = false;
    EXPECT_TRUE(tutorial.process_input());
    EXPECT_FALSE(tutorial.notice_open);
    rec.log.clear();
    tutorial.process_input();
    EXPECT_EQ(rec.log.count("menu.notice_step"), 0);
    // Leaving the chapter forgets a notice still open.
    rec.menu.notice_showing = true;
    EXPECT_FALSE(tutorial.check_room_size(0, 0, 5, 5));
    tutorial.stop();
    EXPECT_FALSE(tutorial.notice_open);
}

TEST_F(TutorialTest, ChapterTwoChecksRoomSizeOnPageNineAndRemovalOnPageSix)
{
    open(2, 9);
    EXPECT_FALSE(tutorial.check_room_size(0, 0, 18, 39));
    EXPECT_EQ(rec.log.texts.back(),
              (std::pair<std::string, std::string>{"menu.show_notice", "RoomTooSmall"}));
    EXPECT_FALSE(tutorial.check_room_size(39, 18, 0, 0));
    rec.log.clear();
    EXPECT_TRUE(tutorial.check_room_size(0, 0, 19, 19));
    EXPECT_TRUE(tutorial.check_room_size(19, 19, 0, 0));
    EXPECT_TRUE(rec.log.texts.empty());
    EXPECT_TRUE(tutorial.allows_room_removal(5));
    for (auto [chapter, step] : {std::pair{2, 8}, {3, 9}, {2, 0}, {0, 9}}) {
        open(chapter, int16_t(step));
        EXPECT_TRUE(tutorial.check_room_size(0, 0, 0, 0)) << chapter << " " << step;
    }
    open(2, 6);
    EXPECT_TRUE(tutorial.allows_room_removal(2));
    EXPECT_FALSE(tutorial.allows_room_removal(1));
    EXPECT_FALSE(tutorial.allows_room_removal(3));
    open(1, 6);
    EXPECT_TRUE(tutorial.allows_room_removal(1));
}

TEST_F(TutorialTest, BlockingMenusRunAndTheInputGoesOn)
{
    open(5, 1);
    rec.menu.visible_menus = {11};
    EXPECT_FALSE(tutorial.input_allowed());
    EXPECT_FALSE(tutorial.process_input());
    EXPECT_EQ(tutorial.bytes.blocked, 1);
    EXPECT_EQ(rec.log.count("menu.process_menu"), 1);
    rec.menu.visible_menus = {};
    EXPECT_TRUE(tutorial.input_allowed());
    tutorial.process_input();
    EXPECT_EQ(tutorial.bytes.blocked, 0);
}

// Closing a chapter's last page wins it, as a won scenario ends; leaving
// before it or from the game menu does not, nor does a game already ended.
TEST_F(TutorialTest, TheLastPageClosedWinsTheChapter)
{
    const struct
    {
        const char* what;
        int16_t step;
        int8_t end_before;
        bool from_menu;
        int8_t result;
        long end_pictures;
    } cases[] = {
        {"closed on its last page", 2, 0, false, 1, 1},
        {"left from the game menu", 2, 0, true, 0, 0},
        {"closed once the game was lost", 2, -1, false, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.reset();
        game.end_result = c.end_before;
        open(7, c.step); // chapter 7 has two pages
        tutorial.x1 = 100, tutorial.y1 = 100, tutorial.x2 = 399, tutorial.y2 = 299;
        tutorial.layout_buttons(1024, 768);
        tutorial.show_buttons(false, true);
        rec.log.clear();
        if (c.from_menu)
            tutorial.stop();
        else
            EXPECT_TRUE(click(tutorial.close_button.x + 1, tutorial.close_button.y + 1));
        EXPECT_FALSE(tutorial.page_open());
        EXPECT_EQ(game.end_result, c.result);
        EXPECT_EQ(rec.log.count("menu.show_end_game"), c.end_pictures);
    }
    game.reset();
}

TEST_F(TutorialTest, PastTheLastPageStopAndAMissingSaveEndIdle)
{
    open(1, 2);
    tutorial.next_page(); // the text has two pages
    EXPECT_EQ(tutorial.step, 0);
    EXPECT_FALSE(tutorial.page_open());
    EXPECT_TRUE(tutorial.pages.empty());
    EXPECT_TRUE(tutorial.process_input() == false);
    open(1, 2);
    tutorial.stop();
    EXPECT_FALSE(tutorial.page_open());
    EXPECT_EQ(rec.log.texts.back(), (std::pair<std::string, std::string>{"menu.hide", "3"}));
    // No scenario table: reloading does nothing.
    open(1, 1);
    tutorial.reload_chapter();
    EXPECT_EQ(tutorial.step, 1);
    // Scenario numbers past 9 are no chapter.
    open(10, 1);
    EXPECT_FALSE(tutorial.page_open());
    EXPECT_TRUE(tutorial.check_room_size(0, 0, 0, 0));
}

} // namespace
