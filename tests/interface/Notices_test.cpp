// The full-satisfaction and award notices on a dialog store and units made
// in the test: the guest queue's minute per guest, skipped guests, the view
// button without a firm, the award's text and the award box's minute.
#include "MenuFixture.h"

#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "flow/FlowTables.h"
#include "menu/i_awardbox.h"
#include "menu/i_satisfaction100dialog.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <cstring>
#include <string>

namespace {

using namespace menu_test;

class NoticesTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("Satisfaction100Dialog",
              {"Satisfaction100Dialog_OKButton", "Satisfaction100Dialog_ViewButton",
               "Satisfaction100Dialog_Customer_Name_Text", "Satisfaction100Dialog_Room_Text"},
              600, 100, 300, 200);
        add(1, "Satisfaction100Dialog_OKButton", 10, 150, 80, 40);
        add(1, "Satisfaction100Dialog_ViewButton", 110, 150, 80, 40);
        add(3, "Satisfaction100Dialog_Customer_Name_Text", 10, 10, 200, 30);
        add(3, "Satisfaction100Dialog_Room_Text", 10, 50, 200, 30);
        group("AwardBox", {"AwardBoxCloseButton", "AwardBox_Top_Text"}, 600, 400, 300, 120);
        add(1, "AwardBoxCloseButton", 10, 80, 80, 30);
        add(3, "AwardBox_Top_Text", 10, 10, 280, 60);
        group("UnitDetail", {}, 0, 100, 400, 400);
    }
    void TearDown() override
    {
        menu_manager.release();
        unit_array.free_all();
        firm_list.clear();
        award_res.unload();
        MenuTest::TearDown();
    }
    Satisfaction100Dialog& box() { return set().satisfaction100_dialog; }
    AwardBox& award() { return set().award_box; }
    int32_t guest(int32_t firm = 0)
    {
        auto* g = new UnitGuest();
        g->firm = firm;
        return unit_array.append(g);
    }
    // As the guest code does: the box shown, then the guest queued.
    void satisfied(int32_t unit)
    {
        menu_manager.show_menu(21);
        menu_services().satisfaction_add_guest(unit);
    }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
};

TEST_F(NoticesTest, EachGuestIsShownForAMinuteFromReachingTheFront)
{
    const int32_t a = guest(), b = guest(), c = guest();
    menu_manager.init();
    satisfied(a);
    frames.skip(5000);
    satisfied(b); // restarts the front guest's minute
    satisfied(c);
    frames.frame();
    ASSERT_EQ(box().front(), a);
    // Frames run at the driver's clock: step to just before and at the minute.
    for (int32_t want : {b, c}) {
        const uint32_t start = box().shown_time;
        frames.skip(start + 59999 - FrameDriver::now());
        frames.frame();
        EXPECT_NE(box().front(), want) << "the same guest at +59,999";
        frames.skip(start + 60000 - FrameDriver::now());
        frames.frame();
        EXPECT_EQ(box().front(), want) << "the next at +60,000";
        EXPECT_TRUE(box().is_visible());
    }
    frames.skip(60000);
    frames.frame();
    EXPECT_FALSE(box().is_visible()) << "the last one gone, the box closes";
    EXPECT_EQ(box().queue->count(), 0);
}

TEST_F(NoticesTest, AGuestWhoLeftIsSkippedTheNextFrame)
{
    const int32_t a = guest(), b = guest();
    menu_manager.init();
    satisfied(a);
    satisfied(b);
    unit_array.remove_unit(a);
    frames.frame();
    EXPECT_EQ(box().front(), b);
    EXPECT_TRUE(box().is_visible());
}

TEST_F(NoticesTest, ViewOnAGuestWhoseFirmIsGoneSkipsWithoutTheGuestsWindow)
{
    Firm* firm = new Firm();
    const int32_t a = guest(firm_list.append(firm)), b = guest();
    menu_manager.init();
    satisfied(a);
    satisfied(b);
    frames.frame();
    EXPECT_TRUE(Menu::object_of(box().view_button)->is_shown());
    // The firm goes after the frame's refresh, before the box reads the click.
    in_menu_pass([] { firm_list.clear(); });
    ASSERT_TRUE(frames.click("Satisfaction100Dialog_ViewButton"));
    frames.frame();
    EXPECT_EQ(box().front(), b);
    EXPECT_FALSE(set().unit_detail.is_visible());
    recording.reset();
    frames.frame();
    EXPECT_FALSE(Menu::object_of(box().view_button)->is_shown()) << "no firm, no view button";
}

TEST_F(NoticesTest, ViewOpensTheGuestsWindowOnTheGuestAtTheFront)
{
    Firm* firm = new Firm();
    const int32_t n = firm_list.append(firm);
    firm->number = n;
    const int32_t a = guest(n), b = guest(n);
    menu_manager.init();
    satisfied(a);
    satisfied(b);
    frames.frame();
    ASSERT_TRUE(frames.click("Satisfaction100Dialog_ViewButton"));
    frames.frame();
    EXPECT_TRUE(set().unit_detail.is_visible());
    EXPECT_EQ(set().unit_detail.shown_unit, a);
}

TEST_F(NoticesTest, OkMovesOnAndAnEmptyQueueHidesTheBox)
{
    const int32_t a = guest();
    menu_manager.init();
    satisfied(a);
    frames.frame();
    ASSERT_TRUE(frames.click("Satisfaction100Dialog_OKButton"));
    frames.frame();
    EXPECT_FALSE(box().is_visible());
    // Shown with nothing queued: hidden the next frame.
    menu_manager.show_menu(21);
    frames.frame();
    EXPECT_FALSE(box().is_visible());
}

TEST_F(NoticesTest, TheAwardBoxNamesTheAwardAndClosesItselfAfterAMinute)
{
    award_res.loaded = 1;
    auto* r = reinterpret_cast<AwardRow*>(award_res.append(nullptr, 0, 0));
    std::strncpy(r->text3, "Best new hotel", sizeof r->text3);
    menu_manager.init();
    Menu::set_control_text(award().top_text, "before");
    menu_services().show_award(5); // no such row
    frames.frame();
    EXPECT_EQ(award().award, 5);
    EXPECT_EQ(text_of(award().top_text), "before") << "no row, no text";
    menu_services().show_award(1);
    frames.frame();
    EXPECT_EQ(text_of(award().top_text), "Best new hotel");
    const uint32_t shown = award().shown_time;
    frames.skip(shown + 60000 - FrameDriver::now());
    frames.frame();
    EXPECT_TRUE(award().is_visible()) << "at the minute";
    frames.frame();
    EXPECT_FALSE(award().is_visible()) << "past it";
}

TEST_F(NoticesTest, TheAwardBoxsCloseButtonHidesIt)
{
    menu_manager.init();
    menu_services().show_award(1);
    frames.frame();
    ASSERT_TRUE(frames.click("AwardBoxCloseButton"));
    frames.frame();
    EXPECT_FALSE(award().is_visible());
}

} // namespace
