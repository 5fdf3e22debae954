// The help box on a dialog store made in the test: the 300 ms rest on a
// control with help texts, the box's place at the right and bottom edges,
// the title it chooses and the heights of its bodies.
#include "MenuFixture.h"

#include "en2d/DialogText.h"
#include "screens/i_helpboxdialog.h"

#include <string>

namespace {

using namespace menu_test;

// The box and its parts take no pointer: they never hide their target.
constexpr uint32_t inert =
    0x062002F6 & ~(DialogObject::flag_mouse | DialogObject::flag_block_input);

class HelpBoxTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        store.add(2, "HelpBoxDialog", 0, 0, 100, 80, inert,
                  {"HelpBoxDialog_TitleBody", "HelpBoxDialog_DescBody", "HelpBoxDialog_Line",
                   "HelpBoxDialogTitle", "HelpBoxDialogDesc"});
        for (const char* n :
             {"HelpBoxDialog_TitleBody", "HelpBoxDialog_DescBody", "HelpBoxDialog_Line"})
            store.add(1, n, 0, 0, 100, 30, inert);
        store.add(3, "HelpBoxDialogTitle", 0, 0, 100, 20, inert);
        store.add(3, "HelpBoxDialogDesc", 0, 30, 100, 20, inert);
        add(1, "Target", 400, 300, 100, 40);
        add(3, "TargetText", 600, 300, 100, 40);
        text("helptextGroup", "Title", "Build");
        text("helptextGroup", "Desc", "Places a room.");
        text("helptextGroup", "OffTitle", "Not now");
        menu_manager.init();
        target = dialog_manager.create_from_desc("Target", 0);
        ASSERT_NE(target, 0u);
        Menu::object_of(target)->set_text_res("helptextGroup", "Title");
    }
    void TearDown() override
    {
        if (target)
            dialog_manager.remove(target);
        menu_manager.release();
        MenuTest::TearDown();
    }

    HelpBoxDialog& box() { return set().help_box_dialog; }
    DialogObject* object(uint32_t id) { return Menu::object_of(id); }
    // The pointer onto the point, then frames until ms have passed.
    void rest_at(int32_t x, int32_t y, uint32_t ms)
    {
        frames.move(x, y);
        frames.frame();
        const uint32_t start = game_sys.total_real_time;
        while (game_sys.total_real_time - start < ms)
            frames.frame();
    }
    int32_t box_x() { return object(box().dialog)->rect.x1; }
    int32_t box_y() { return object(box().dialog)->rect.y1; }

    uint32_t target = 0;
};

TEST_F(HelpBoxTest, TheBoxWaitsThreeHundredMillisecondsOnTheTarget)
{
    frames.move(450, 320);
    frames.frame();
    const uint32_t start = game_sys.total_real_time;
    while (game_sys.total_real_time - start < 290)
        frames.frame();
    EXPECT_FALSE(box().is_visible());
    while (game_sys.total_real_time - start < 300)
        frames.frame();
    frames.frame(); // the update that follows the 300th millisecond
    EXPECT_TRUE(box().is_visible());
    EXPECT_EQ(box_x(), 450);
    EXPECT_EQ(box_y(), 320);
    // Another object restarts the wait.
    frames.move(10, 10);
    frames.frame(2); // the pointer reaches the help query a frame later
    EXPECT_FALSE(box().is_visible());
}

TEST_F(HelpBoxTest, TheRightEdgeHoldsTheBox)
{
    object(target)->set_position(900, 300);
    object(target)->set_size(124, 40);
    rest_at(1000, 320, 320);
    ASSERT_TRUE(box().is_visible());
    EXPECT_EQ(box_x(), 924);
    // On the same target the box follows the pointer; 923 + 100 fits.
    frames.move(923, 320);
    frames.frame(2);
    EXPECT_EQ(box_x(), 923);
}

TEST_F(HelpBoxTest, NearTheBottomTheBoxShowsAboveThePointer)
{
    object(target)->set_position(400, 740);
    rest_at(450, 760, 320);
    ASSERT_TRUE(box().is_visible());
    int32_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(Menu::screen_rect(box().title_body, l, t, r, b));
    EXPECT_EQ(b, 760);
}

TEST_F(HelpBoxTest, TheTitleIsChosenByStateAndKindAndSizesItsBody)
{
    rest_at(450, 320, 320);
    DialogText* title = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(box().title_text, title));
    EXPECT_STREQ(title->get_text(), "Build");
    int32_t w = 0, h = 0;
    object(box().title_body)->get_size(w, h);
    EXPECT_EQ(h, title->get_text_extent().y + 16);
    EXPECT_FALSE(object(box().desc_body)->is_shown());
    EXPECT_TRUE(object(box().title_body)->is_shown());

    // Disabled with a disabled title: that one; enabled again: the plain one.
    object(target)->set_text_res3("helptextGroup", "OffTitle");
    object(target)->set_flags(DialogObject::flag_enabled, false);
    frames.frame();
    EXPECT_STREQ(title->get_text(), "Not now");
    object(target)->set_flags(DialogObject::flag_enabled, true);
    rest_at(450, 320, 320); // the target was lost while disabled: a new wait
    EXPECT_STREQ(title->get_text(), "Build");
}

TEST_F(HelpBoxTest, ATextWithoutHelpTitleShowsItsOwnText)
{
    const uint32_t t = dialog_manager.create_from_desc("TargetText", 0);
    DialogText* own = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(t, own));
    own->set_text("Cash");
    object(t)->set_text_res2("helptextGroup", "Desc");
    rest_at(650, 320, 320);
    DialogText* title = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(box().title_text, title));
    EXPECT_STREQ(title->get_text(), "Cash");
    // With a description: the line and the description body, no title body.
    EXPECT_TRUE(object(box().line)->is_shown());
    EXPECT_TRUE(object(box().desc_body)->is_shown());
    EXPECT_FALSE(object(box().title_body)->is_shown());
    dialog_manager.remove(t);
}

} // namespace
