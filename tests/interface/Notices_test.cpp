// The full-satisfaction and award notices on a dialog store and units made
// in the test: the guest queue's minute per guest, skipped guests, the view
// button without a firm, the guest's texts and turning picture, the award's
// text and the award box's minute.
#include "MenuFixture.h"

#include "en/GameSys.h"
#include "en2d/DialogText.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "flow/FlowTables.h"
#include "menu/i_awardbox.h"
#include "menu/i_satisfaction100dialog.h"
#include "support/NullSys3D.h"
#include "support/TestParty.h"
#include "support/TestUnits.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <cstring>
#include <string>

namespace {

using namespace menu_test;

// The fixture fills the dialog store but leaves menu_manager.init() to each test, so a test can
// add its units, texts and award rows first. The boxes are then built from descriptions that are
// already complete.
class NoticesTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("Satisfaction100Dialog",
              {"Satisfaction100Dialog_OKButton", "Satisfaction100Dialog_ViewButton",
               "Satisfaction100Dialog_Customer_Name_Text",
               "Satisfaction100Dialog_Customer_Detail_Text", "Satisfaction100Dialog_Room_Text",
               "Satisfaction100Dialog_ModelShow"},
              600, 100, 300, 200);
        add(1, "Satisfaction100Dialog_OKButton", 10, 150, 80, 40);
        add(1, "Satisfaction100Dialog_ViewButton", 110, 150, 80, 40);
        add(3, "Satisfaction100Dialog_Customer_Name_Text", 10, 10, 200, 30);
        add(3, "Satisfaction100Dialog_Customer_Detail_Text", 10, 40, 200, 30);
        add(3, "Satisfaction100Dialog_Room_Text", 10, 70, 200, 30);
        // A child's place is relative to its group. The show stands at 600 + 210 = 810 across and
        // 100 + 10 = 110 down, which the picture test relies on for its rectangle.
        add(1, "Satisfaction100Dialog_ModelShow", 210, 10, 80, 120);
        group("AwardBox", {"AwardBoxCloseButton", "AwardBox_Top_Text"}, 600, 400, 300, 120);
        add(1, "AwardBoxCloseButton", 10, 80, 80, 30);
        add(3, "AwardBox_Top_Text", 10, 10, 280, 60);
        // The window that View opens. It has no children because the tests read just its
        // visibility and its shown_unit.
        group("UnitDetail", {}, 0, 100, 400, 400);
    }
    // The menus go first, while the units and firms they refer to still exist. The lists and the
    // frame time are global, so whatever is left in them would reach the next test.
    void TearDown() override
    {
        menu_manager.release();
        clear_town_customers();
        clear_test_units();
        firm_list.clear();
        award_res.unload();
        game_sys.frame_real_time = 0;
        MenuTest::TearDown();
    }
    NullSys3D device; // the guest's turning picture renders on it
    Satisfaction100Dialog& box() { return set().satisfaction100_dialog; }
    AwardBox& award() { return set().award_box; }
    // Returns the number the unit array gives the new guest, which is what the queue holds and
    // front() reports. Firm 0 means no firm, so the view button is hidden for such a guest.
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
    // An unknown handle gives "?", so a missing text control fails the comparison instead of
    // dereferencing a null pointer.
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
        // Read again on each pass, because the minute starts anew when the next guest reaches the
        // front. The first pass has a at the front and waits for b, the second has b and waits for
        // c.
        const uint32_t start = box().shown_time;
        // The step is worked out from the clock's present value, since the frames run so far may
        // have moved it. A fixed skip of 59,999 could overshoot the edge being tested.
        frames.skip(start + 59999 - FrameDriver::now());
        frames.frame();
        EXPECT_NE(box().front(), want) << "the same guest at +59,999";
        frames.skip(start + 60000 - FrameDriver::now());
        frames.frame();
        EXPECT_EQ(box().front(), want) << "the next at +60,000";
        EXPECT_TRUE(box().is_visible());
    }
    // Guest c has just come to the front, so a full minute from here ends its turn with nobody
    // behind it.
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
    // The number stays in the queue after its unit is gone. The box has to notice this by itself,
    // without a click and long before the minute is up.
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
    // The refresh comes before the click is read, so the button still has the state it had for a.
    // One more frame refreshes it for b, who has no firm.
    frames.frame();
    EXPECT_FALSE(Menu::object_of(box().view_button)->is_shown()) << "no firm, no view button";
}

TEST_F(NoticesTest, ViewOpensTheGuestsWindowOnTheGuestAtTheFront)
{
    Firm* firm = new Firm();
    const int32_t n = firm_list.append(firm);
    // The firm carries its own place in the list, the same number both guests hold.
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
    // The click is taken up by the frame that follows it, so each click in these tests needs a
    // frame before its effect can be checked.
    ASSERT_TRUE(frames.click("Satisfaction100Dialog_OKButton"));
    frames.frame();
    EXPECT_FALSE(box().is_visible());
    // Shown with nothing queued: hidden the next frame.
    menu_manager.show_menu(21);
    frames.frame();
    EXPECT_FALSE(box().is_visible());
}

// A guest of a unit row of its own (another model) or of the shared one,
// with a customer of the sex and age.
int32_t customer_guest(bool own_row, const char* name, char sex, int16_t age)
{
    constexpr int32_t guest_class = 1;
    if (own_row)
        add_test_unit_row(name, guest_class);
    // A row just added is the last one, so unit_res.count is its number. Otherwise the unit takes
    // the row shared by its class, and two such guests have the same model.
    Unit& u = own_row ? add_test_unit(unit_res.count) : add_test_unit_of_class(guest_class);
    // The cast to a reference throws if the class does not make a guest, so a wrong class number
    // stops the test here.
    auto& g = dynamic_cast<UnitGuest&>(u);
    // Dressed: the picture's copy of the guest wears the same.
    g.clothes_row = 1;
    // The record is zero-filled and sits at index 1 to match clothes_row. A row number without a
    // record behind it would leave the copy nothing to wear.
    g.clothes_records[1] = new uint8_t[Unit::clothes_record_size]();
    Customer* c = town_customer(1, give_test_customer(g));
    std::snprintf(c->name, sizeof c->name, "%s", name);
    c->sex = sex;
    c->age = age;
    return g.unit_number;
}

TEST_F(NoticesTest, TheFrontGuestsNameSexAndAgeAndNoRoomLine)
{
    // The first number is the sex and the second the age: 'F' gives 2 and 'M' gives 1, so a woman
    // of 31 reads "kind 2 age 31".
    text("Satisfaction", "Detail", "kind %1d age %2d");
    const int32_t a = customer_guest(false, "Ada Moss", 'F', 31);
    const int32_t b = customer_guest(false, "Ben Lark", 'M', 58);
    menu_manager.init();
    satisfied(a);
    satisfied(b);
    const struct
    {
        const char *name, *detail;
    } shown[] = {{"Ada Moss", "kind 2 age 31"}, {"Ben Lark", "kind 1 age 58"}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.name);
        frames.frame();
        EXPECT_EQ(text_of(box().name_text), s.name);
        EXPECT_EQ(text_of(box().detail_text), s.detail);
        EXPECT_FALSE(Menu::object_of(box().room_text)->is_shown()) << "a guest without a room";
        // OK brings the second guest forward for the next pass. On the last pass it empties the
        // queue.
        ASSERT_TRUE(frames.click("Satisfaction100Dialog_OKButton"));
        frames.frame();
    }
}

TEST_F(NoticesTest, TheGuestsPictureStandsInTheShowAndTurnsAFullCircleIn24Seconds)
{
    ASSERT_TRUE(device.ok());
    const int32_t a = customer_guest(false, "Ada Moss", 'F', 31);
    const int32_t b = customer_guest(true, "Ben Lark", 'M', 58);
    menu_manager.init();
    satisfied(a);
    satisfied(b);
    game_sys.frame_real_time = 0;
    // The box is updated directly rather than through a frame, so the picture turns by exactly the
    // frame time set here. With zero it is made and stays at its starting heading.
    box().update();
    ASSERT_NE(box().preview, nullptr);
    PreviewObjectUnit* first = box().preview.get();
    // The model show at 810, 110 of 80 x 120, five pixels in on every side.
    EXPECT_EQ(first->rect[0], 815);
    EXPECT_EQ(first->rect[1], 115);
    EXPECT_EQ(first->rect[2], 885);
    EXPECT_EQ(first->rect[3], 225);
    EXPECT_EQ(first->unit_type, unit_array.get(a)->unit_type);
    CameraView v{};
    first->get_camera_state(v);
    EXPECT_FLOAT_EQ(v.focus.z, 40.0f);
    // The angles are in radians: the heading starts at 135 degrees and the pitch is 30 degrees.
    EXPECT_FLOAT_EQ(v.heading, 2.3561945f);
    EXPECT_FLOAT_EQ(v.pitch, 0.5235988f);
    EXPECT_FLOAT_EQ(v.distance, 150.0f);
    // Twenty-four frames of a second each: one full turn.
    game_sys.frame_real_time = 1000;
    // Each update turns the picture by 15 degrees. The heading is not wrapped, so a full circle
    // reads as the start plus two pi and not as the start again.
    for (int i = 0; i < 24; ++i)
        box().update();
    first->get_camera_state(v);
    EXPECT_NEAR(v.heading, 2.3561945f + 6.2831856f, 1e-4f);
    EXPECT_EQ(box().preview.get(), first) << "the same guest keeps the picture";
    EXPECT_NE(Menu::object_of(box().model_show)->images[0][0], nullptr) << "shown in the frame";
    // The next guest is of another model: a picture of its own, from the start.
    game_sys.frame_real_time = 0;
    // The pointer in first is not used after this, since the picture it points to may be replaced.
    box().advance();
    box().update();
    ASSERT_NE(box().preview, nullptr);
    EXPECT_EQ(box().preview->unit_type, unit_array.get(b)->unit_type);
    box().preview->get_camera_state(v);
    EXPECT_FLOAT_EQ(v.heading, 2.3561945f);
}

TEST_F(NoticesTest, TheAwardBoxNamesTheAwardAndClosesItselfAfterAMinute)
{
    award_res.loaded = 1;
    // The first row appended is award 1. The table hands it back as raw bytes, hence the cast.
    auto* r = reinterpret_cast<AwardRow*>(award_res.append(nullptr, 0, 0));
    std::strncpy(r->text3, "Best new hotel", sizeof r->text3);
    menu_manager.init();
    // A known text is put in beforehand, so that a box which leaves the control alone can be told
    // from one which clears it.
    Menu::set_control_text(award().top_text, "before");
    menu_services().show_award(5); // no such row
    frames.frame();
    // The number is stored even though no row matches it.
    EXPECT_EQ(award().award, 5);
    EXPECT_EQ(text_of(award().top_text), "before") << "no row, no text";
    menu_services().show_award(1);
    frames.frame();
    EXPECT_EQ(text_of(award().top_text), "Best new hotel");
    const uint32_t shown = award().shown_time;
    // Unlike the guest queue, which moves on at exactly 60,000, the award box is still open at
    // that moment and closes on the first frame after it.
    frames.skip(shown + 60000 - FrameDriver::now());
    frames.frame();
    EXPECT_TRUE(award().is_visible()) << "at the minute";
    frames.frame();
    EXPECT_FALSE(award().is_visible()) << "past it";
}

TEST_F(NoticesTest, TheAwardBoxsCloseButtonHidesIt)
{
    menu_manager.init();
    // No award row exists here. The box opens all the same, which is enough to try its button.
    menu_services().show_award(1);
    frames.frame();
    ASSERT_TRUE(frames.click("AwardBoxCloseButton"));
    frames.frame();
    EXPECT_FALSE(award().is_visible());
}

} // namespace
