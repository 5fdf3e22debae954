// The news boxes and the message log on a dialog store, with a firm, its
// floor and inbox made in the test: two boxes at once, sliding in from the
// right at 100 pixels a second whatever the frame rate, gone after 15 s;
// the log lists the inbox newest first and stops the boxes announcing it.
#include "MenuFixture.h"

#include "en/DisplayModes.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Message.h"
#include "flow/MessageInbox.h"
#include "screens/i_messagelogmenu.h"
#include "screens/i_messagenewsbox.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "world/WorldView.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

constexpr int32_t box_width = 300;
constexpr int type_plain = 1; // no action
constexpr int type_goals = 5; // opens the information menu: always a target
// Names a target that does not exist, so its messages have to come without an action button.
constexpr int type_guest = 6; // a guest that the test never makes

class NewsLogTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_focus_ = world_view.focus_floor;
        group("MainDummy", {}, 0, 0, 1024, 768);
        // name[14] is the digit after the 14 letters of the name: box 1 sits at y 100 and box 2 at
        // y 200, so boxes 90 high do not overlap. Both list the same four children, which are
        // added once below.
        for (const char* name : {"MessageNewsBox1", "MessageNewsBox2"})
            group(name,
                  {"MessageNewsBoxCloseB", "MessageNewsBoxActionB", "MessageNewsBoxDateT",
                   "MessageNewsBoxT"},
                  0, name[14] == '1' ? 100 : 200, box_width, 90);
        add(1, "MessageNewsBoxCloseB", 270, 5, 20, 20);
        add(1, "MessageNewsBoxActionB", 200, 60, 90, 25);
        add(3, "MessageNewsBoxDateT", 5, 5, 200, 20);
        add(3, "MessageNewsBoxT", 5, 30, 280, 25);
        group("MessageLogMenu", {"MessageLogMenuCloseButton", "MessageLogScrollGroup"}, 200, 100,
              600, 500);
        add(1, "MessageLogMenuCloseButton", 560, 5, 30, 30);
        group("MessageLogScrollGroup",
              {"MessageLogScrollWindow", "MessageLogScrollButtonUp", "MessageLogScrollButtonDown",
               "MessageLogScrollSlider"},
              0, 40, 600, 440);
        group("MessageLogScrollWindow", {}, 0, 0, 570, 440);
        add(1, "MessageLogScrollButtonUp", 575, 0, 20, 20);
        add(1, "MessageLogScrollButtonDown", 575, 420, 20, 20);
        add(7, "MessageLogScrollSlider", 575, 22, 20, 396);
        // The pattern for one row of the log. No group lists it as a child; the log's list makes
        // its rows from it.
        group("MessageLogScrollRecord",
              {"MessageLogScrollRecordDateT", "MessageLogScrollRecordT",
               "MessageLogScrollRecordActionB"},
              0, 0, 570, 40);
        add(3, "MessageLogScrollRecordDateT", 0, 0, 150, 20);
        add(3, "MessageLogScrollRecordT", 150, 0, 320, 20);
        add(1, "MessageLogScrollRecordActionB", 480, 5, 80, 30);
        group("InfoMenu", {}, 0, 0, 1024, 768);
    }
    void TearDown() override
    {
        // The menus go while the firms and floors they show still exist, and the focus is put back
        // before the floors are freed.
        menu_manager.release();
        world_view.focus_floor = saved_focus_;
        firm_list.clear();
        floor_list.free();
        clear_test_firm_rows();
        MenuTest::TearDown();
    }
    // A firm with one floor and an inbox; its number.
    int32_t firm()
    {
        Firm* f = &add_test_firm();
        const int32_t number = f->number;
        // The firm owns its inbox; inbox() and post() follow this pointer unchecked, so they may
        // only be given firms made here.
        f->inbox = std::make_unique<MessageInbox>();
        Floor* fl = new Floor();
        const int32_t fn = add_test_floor(fl);
        fl->firm = number;
        fl->level = 1;
        f->add_floor(fn);
        floors_.push_back(fn);
        return number;
    }
    // Finds the floor by the firm's number, which works as long as firms are numbered 1, 2 and so
    // on in the order they are made. at() throws for a number without a floor.
    void look_at(int32_t firm_number) { world_view.focus_floor = floors_.at(firm_number - 1); }
    static MessageInbox& inbox(int32_t firm_number) { return *firm_list.get(firm_number)->inbox; }
    static void post(int32_t firm_number, const char* text, int type = type_plain, int day = 0)
    {
        auto m = std::make_unique<Message>();
        m->set_text(type, text);
        m->day = day;
        // The ring takes the message over, so a test reaches it afterwards only through the inbox.
        inbox(firm_number).ring.push(std::move(m));
    }
    MessageNewsBox& news() { return set().message_news_box; }
    // Follows the handle unchecked, so it may only be used after menu_manager.init().
    DialogObject& box(int i) { return *Menu::object_of(news().slots[i].dialog); }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // A handle without a text gives "?", which no test posts, so a comparison fails instead of
        // crashing.
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    // Also false for a handle without an object, so a button that was not made counts as hidden.
    static bool shown(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        return o && o->is_shown();
    }
    void click_at(const DialogObject& o)
    {
        frames.move((o.rect.x1 + o.rect.x2) / 2, (o.rect.y1 + o.rect.y2) / 2);
        frames.press();
        frames.release();
        frames.frame();
    }
    // The shown rows' texts, top first.
    std::vector<std::string> log_rows() const
    {
        std::vector<std::string> out;
        // Rows that are hidden or have no dialog are left out, so the result holds just what a
        // player could read. The cast relies on this list holding only log records.
        for (ListRecord* r : log().list.rows)
            if (r->is_visible() && Menu::object_of(r->dialog) &&
                Menu::object_of(r->dialog)->is_shown())
                out.push_back(text_of(static_cast<MessageLogScrollRecord*>(r)->text));
        return out;
    }
    // set() is not const while log_rows() is. The fixture object itself is not const, so casting
    // it away is allowed.
    MessageLogMenu& log() const { return const_cast<NewsLogTest*>(this)->set().message_log_menu; }

    std::vector<int32_t> floors_;
    int32_t saved_focus_ = 0;
};

TEST_F(NewsLogTest, ThreeMessagesFillBothBoxesAndTheThirdWaitsForAFreeOne)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    post(f, "one");
    post(f, "two");
    post(f, "three");
    frames.frame();
    ASSERT_TRUE(box(0).is_shown());
    ASSERT_TRUE(box(1).is_shown());
    EXPECT_EQ(text_of(news().slots[0].text), "one");
    EXPECT_EQ(text_of(news().slots[1].text), "two");
    // ring.current is the place of the next message to announce, counted from 1: 3 once two of
    // three are taken, and 0 when none waits.
    EXPECT_EQ(inbox(f).ring.current, 3) << "the third waits";
    frames.frame(3);
    EXPECT_EQ(text_of(news().slots[1].text), "two");
    // Ten seconds at 100 pixels a second is 1000 pixels, more than the 300 a box has to travel, so
    // both boxes come to rest at the edge.
    game_sys.frame_real_time = 10000; // both in view
    news().update();

    click_at(*Menu::object_of(news().slots[0].close_button));
    // The click's own frame closes the box; this one gives the waiting message time to take the
    // free place.
    frames.frame();
    ASSERT_TRUE(box(0).is_shown());
    EXPECT_EQ(text_of(news().slots[0].text), "three");
    EXPECT_EQ(inbox(f).ring.current, 0);
}

TEST_F(NewsLogTest, BoxesSlideAHundredPixelsASecondAtAnyFrameRateAndStopAtTheEdge)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    post(f, "news");
    frames.frame();
    ASSERT_TRUE(box(0).is_shown());
    EXPECT_EQ(box(0).rect.x1, 1024) << "placed just outside the right edge";

    // 500 frames a second: 2 ms each, a fifth of a pixel a frame.
    game_sys.frame_real_time = 2;
    // 500 steps of 0.2 pixels make 100. Rounding to whole pixels at each step would leave the box
    // standing still, so the fraction has to be carried from frame to frame.
    for (int i = 0; i < 500; ++i)
        news().update();
    EXPECT_EQ(box(0).rect.x1, 1024 - 100);
    game_sys.frame_real_time = 1000;
    news().update();
    EXPECT_EQ(box(0).rect.x1, 1024 - 200);
    // This step would take the box 1000 pixels on from 824; it has to stop at 1024 - 300 = 724.
    game_sys.frame_real_time = 10000;
    news().update();
    EXPECT_EQ(box(0).rect.x1, 1024 - box_width) << "the right edge on the screen's";
    EXPECT_EQ(box(0).rect.x2, 1024);
    EXPECT_TRUE(box(0).is_shown());
}

TEST_F(NewsLogTest, ABoxGoesAfter15001Milliseconds)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    post(f, "news");
    frames.frame();
    const uint32_t at = news().slots[0].shown_at;
    // No time passes for the slide, so only the box's age, total_real_time less shown_at, decides.
    // At exactly 15000 ms it still stands; one more hides it.
    game_sys.frame_real_time = 0;
    game_sys.total_real_time = at + 15000;
    news().update();
    EXPECT_TRUE(box(0).is_shown());
    game_sys.total_real_time = at + 15001;
    news().update();
    EXPECT_FALSE(box(0).is_shown());
}

TEST_F(NewsLogTest, AnotherFirmsFloorHidesTheBoxesAndTheirMessagesStayAnnounced)
{
    const int32_t a = firm(), b = firm();
    look_at(a);
    menu_manager.init();
    post(a, "for a");
    frames.frame();
    ASSERT_TRUE(box(0).is_shown());
    look_at(b);
    frames.frame();
    EXPECT_FALSE(box(0).is_shown());
    EXPECT_FALSE(box(1).is_shown());
    EXPECT_EQ(news().firm, b);
    // Coming back must not show the message again: it was marked as announced when its box opened,
    // not when the box ran out.
    look_at(a);
    frames.frame();
    EXPECT_FALSE(box(0).is_shown()) << "already shown once";
    world_view.focus_floor = 0;
    post(a, "later");
    frames.frame();
    EXPECT_FALSE(box(0).is_shown()) << "no current floor";
    EXPECT_EQ(news().firm, 0);
}

TEST_F(NewsLogTest, HidingTheNewsMenuHidesBothBoxesAndLeavesTheRestWaiting)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    for (const char* t : {"a", "b", "c"})
        post(f, t);
    frames.frame();
    // "a" and "b" are in the boxes and "c" still waits. That slot 0 shows "c" afterwards proves
    // that the hidden two are not announced again.
    menu_services().hide(46); // the Backspace key
    EXPECT_FALSE(box(0).is_shown());
    EXPECT_FALSE(box(1).is_shown());
    frames.frame();
    ASSERT_TRUE(box(0).is_shown()) << "a free box takes the next message";
    EXPECT_EQ(text_of(news().slots[0].text), "c");
}

TEST_F(NewsLogTest, TheActionButtonOnlyForTypesWithALiveTarget)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    const struct
    {
        int type;
        bool button;
    } cases[] = {{type_plain, false}, {type_guest, false}, {type_goals, true}};
    for (const auto& c : cases)
        post(f, "m", c.type);
    // Opening the log also marks the three messages as announced, so after it closes only the two
    // posted below reach the boxes: the guest in slot 0, the goals in slot 1.
    menu_manager.show_menu(47);
    frames.frame();
    ASSERT_EQ(log().list.row_count(), 3);
    for (int i = 0; i < 3; ++i) {
        ListRecord* r = nullptr;
        ASSERT_TRUE(log().list.get_row(i, r));
        // Row 0 is the newest: the cases in reverse.
        EXPECT_EQ(shown(static_cast<MessageLogScrollRecord*>(r)->action_button),
                  cases[2 - i].button)
            << "type " << cases[2 - i].type;
    }
    menu_manager.hide_menu(47);
    post(f, "guest", type_guest);
    post(f, "goals", type_goals);
    frames.frame();
    EXPECT_FALSE(shown(news().slots[0].action_button));
    EXPECT_TRUE(shown(news().slots[1].action_button));

    // The box's action opens the information menu and the box stays.
    click_at(*Menu::object_of(news().slots[1].action_button));
    EXPECT_TRUE(set().info_menu.is_visible());
}

TEST_F(NewsLogTest, OpeningTheLogHidesTheBoxesAndClearsTheNewsIndex)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    for (const char* t : {"a", "b", "c"})
        post(f, t);
    frames.frame();
    ASSERT_TRUE(box(0).is_shown());
    menu_manager.show_menu(47);
    EXPECT_EQ(log().firm, f) << "opened on the current floor's firm";
    frames.frame();
    EXPECT_FALSE(box(0).is_shown());
    EXPECT_FALSE(box(1).is_shown());
    // "c" had not reached a box yet, but the log lists it, so it no longer waits either.
    EXPECT_EQ(inbox(f).ring.current, 0);
    EXPECT_EQ(log_rows(), (std::vector<std::string>{"c", "b", "a"}));

    frames.key(1); // Escape
    frames.frame();
    EXPECT_FALSE(log().is_visible());
    EXPECT_EQ(input.ev_char, 0u) << "consumed";
    frames.frame(2);
    EXPECT_FALSE(box(0).is_shown()) << "the listed messages are not announced again";
}

TEST_F(NewsLogTest, AFullInboxListsItsNewest200NewestFirst)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    for (int i = 1; i <= 230; ++i)
        post(f, std::to_string(i).c_str());
    menu_manager.show_menu(47);
    frames.frame();
    // Of 230 messages the newest 200 are listed, 230 down to 31, since 230 - 200 + 1 = 31.
    ASSERT_EQ(log().list.row_count(), 200);
    ListRecord* top = nullptr;
    ListRecord* bottom = nullptr;
    ASSERT_TRUE(log().list.get_row(0, top));
    ASSERT_TRUE(log().list.get_row(199, bottom));
    EXPECT_EQ(text_of(static_cast<MessageLogScrollRecord*>(top)->text), "230");
    EXPECT_EQ(text_of(static_cast<MessageLogScrollRecord*>(bottom)->text), "31");
}

TEST_F(NewsLogTest, TheLogsCloseButtonAndARowsActionCloseIt)
{
    const int32_t f = firm();
    look_at(f);
    menu_manager.init();
    post(f, "goals", type_goals);
    menu_manager.show_menu(47);
    frames.frame();
    click_at(*Menu::object_of(log().close_button));
    EXPECT_FALSE(log().is_visible());

    menu_manager.show_menu(47);
    frames.frame();
    // The row is fetched only after the log was opened again and a frame has run, so its button
    // handle belongs to the list now shown.
    ListRecord* r = nullptr;
    ASSERT_TRUE(log().list.get_row(0, r));
    click_at(*Menu::object_of(static_cast<MessageLogScrollRecord*>(r)->action_button));
    EXPECT_FALSE(log().is_visible());
    EXPECT_TRUE(set().info_menu.is_visible());
}

} // namespace
