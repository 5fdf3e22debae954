// The popup: answers by button and key, once; the modal count it keeps;
// its description name; and the shared popup that was never opened.
#include "MenuFixture.h"

#include "en/Input.h"
#include "en/KeyState.h"
#include "en2d/DialogText.h"
#include "menu/i_popup.h"

namespace {

using namespace menu_test;

// Fixture for the popup tests: SetUp adds a description under the name PopupDialog, the prefix of
// the names the cases click, and own() puts a popup in the menus' pass, so each frame run
// afterwards adds one entry to answers. Tests that call update() or poll_result() themselves need
// no own().
class PopupTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        describe("PopupDialog");
    }
    // A popup description: its two button groups, the texts, the entry.
    void describe(const std::string& n)
    {
        // The names live in names_, a deque, because emplace_back there leaves earlier strings in
        // place. In a vector, growth would move them, and the pointer of a short string already
        // handed out would dangle.
        auto c = [&](const char* suffix) { return names_.emplace_back(n + suffix).c_str(); };
        const char* yes_no = c("YesNoGroup");
        const char* ok = c("OkGroup");
        const char* yes = c("YesButton");
        const char* no = c("NoButton");
        const char* okb = c("OkButton");
        const char* text = c("DescriptionText");
        const char* entry = c("EditText");
        group(n.c_str(), {yes_no, ok, text, entry}, 300, 200, 400, 300);
        group(yes_no, {yes, no}, 0, 200, 400, 100);
        group(ok, {okb}, 0, 200, 400, 100);
        add(1, yes, 20, 20, 100, 40);
        add(1, no, 200, 20, 100, 40);
        add(1, okb, 150, 20, 100, 40);
        add(3, text, 10, 10, 380, 40);
        // The one object of the description with flag_keyboard; the text entry test expects the
        // focus to land on it.
        add(3, entry, 10, 60, 380, 30).flags |= DialogObject::flag_keyboard;
    }
    // The popup refreshed and polled in the menus' pass, as its owner does.
    void own(PopupDialog& p)
    {
        // The pass holds p by reference, so the popup must outlive the frames run after this.
        in_menu_pass([this, &p] {
            p.update();
            if (key)
                input.ev_char = key;
            // The key goes in after update() and just before the poll, so this poll is the one
            // that meets it. What remains in ev_char afterwards tells whether the popup used the
            // key up: 0 when it did.
            answers.push_back(p.poll_result());
            key_left = input.ev_char;
        });
    }
    uint16_t key = 0, key_left = 0;
    std::deque<std::string> names_;
    std::vector<int> answers;
    PopupDialog popup;
};

TEST_F(PopupTest, AButtonOrKeyAnswersOnceAndClosesThePopup)
{
    // Mode 1 asks yes or no, mode 2 is a notice with OK alone. A notice polls as 0 however it is
    // closed, so only result tells Esc (2) from Enter (1) and from the button (0). In "yes and
    // Esc" both arrive in one frame and the key wins: 2, not 1.
    const struct
    {
        const char* name;
        uint8_t mode;
        const char* click;
        uint16_t key;
        int answer;
        uint8_t result;
    } cases[] = {
        {"yes", 1, "PopupDialogYesButton", 0, 1, 1},
        {"no", 1, "PopupDialogNoButton", 0, 2, 2},
        {"yes and Esc", 1, "PopupDialogYesButton", 27, 2, 2},
        {"Enter", 1, nullptr, 13, 1, 1},
        {"ok", 2, "PopupDialogOkButton", 0, 0, 0},
        {"Esc on a notice", 2, nullptr, 27, 0, 2},
        {"Enter on a notice", 2, nullptr, 13, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        ASSERT_TRUE(popup.create(0));
        // Set after create() and before the first frame, whose update() lays the groups out for
        // it.
        popup.mode = c.mode;
        EXPECT_EQ(game_sys.modal_menus, 1);
        own(popup);
        key = 0;
        frames.frame(); // laid out for its mode
        if (c.click) {
            ASSERT_TRUE(frames.click(c.click));
        }
        key = c.key;
        frames.frame();
        // Read before the third frame, whose pass overwrites key_left.
        const uint16_t left = key_left;
        key = 0;
        frames.frame();
        // One entry per frame: nothing yet, the answer, then nothing again. "no" gives 0, 2, 0; a
        // popup that repeated its answer would give 0, 2, 2.
        EXPECT_EQ(answers, (std::vector<int>{0, c.answer, 0})) << "answered once";
        EXPECT_EQ(popup.result, c.result);
        EXPECT_FALSE(popup.is_visible());
        EXPECT_EQ(game_sys.modal_menus, 0);
        if (c.key) {
            EXPECT_EQ(left, 0) << "the key is used up";
        }
        popup.release();
    }
}

TEST_F(PopupTest, EnterResetsTheFramesKeyboardState)
{
    ASSERT_TRUE(popup.create(0));
    popup.mode = 1;
    // Puts an event in the queue, so that the zero count after Enter shows a reset and not a queue
    // that was empty from the start.
    key_state.push_char('x', 1);
    ASSERT_GT(key_state.event_count(), 0u);
    input.ev_char = 13;
    EXPECT_EQ(popup.poll_result(), 1);
    EXPECT_EQ(key_state.event_count(), 0u);
    EXPECT_EQ(input.ev_char, 0);
}

TEST_F(PopupTest, TheModalCountFollowsOpenPopupsOnlyAndNeverGoesBelowZero)
{
    PopupDialog other;
    ASSERT_TRUE(popup.create(0));
    ASSERT_TRUE(other.create(0));
    EXPECT_EQ(game_sys.modal_menus, 2);
    // The count goes from 2 to 1 as the old popup closes and back to 2 as the new one opens.
    ASSERT_TRUE(popup.create(0)) << "opened again: the old one closes first";
    EXPECT_EQ(game_sys.modal_menus, 2);
    popup.hide();
    popup.hide();
    // Three closings in a row, yet the count drops by one, from 2 to 1: the one left belongs to
    // the other popup.
    popup.release();
    EXPECT_EQ(game_sys.modal_menus, 1) << "closed once";
    other.release();
    EXPECT_EQ(game_sys.modal_menus, 0);

    // A popup that never opened lowers nothing: its owner's hide, its
    // release and a failed create leave another open popup counted.
    ASSERT_TRUE(other.create(0));
    PopupDialog never;
    never.hide();
    never.release();
    // No description has this name, so create() fails, dialog stays 0 and the count stays at the
    // other popup's 1.
    never.set_dialog_name("NoSuchPopup");
    EXPECT_FALSE(never.create(0));
    EXPECT_EQ(never.dialog, 0u);
    EXPECT_EQ(game_sys.modal_menus, 1);
    other.release();
    game_sys.modal_menus = 0;
    popup.hide();
    EXPECT_EQ(game_sys.modal_menus, 0) << "not below 0";
}

TEST_F(PopupTest, TheSharedPopupTakesNoKeyUntilItIsOpened)
{
    menu_manager.init();
    game_sys.screen = GameSys::screen_game;
    PopupDialog& shared = set().popup;
    Menu* game_menu = nullptr;
    ASSERT_TRUE(menu_manager.get_menu(14, game_menu));
    // Being visible is therefore not enough to take keys: if the unopened popup took the Esc
    // below, the game menu would stay closed.
    EXPECT_TRUE(shared.is_visible()) << "it counts as visible from construction";
    EXPECT_FALSE(game_menu->is_visible());
    // Esc that no window takes opens the game menu.
    frames.key(0x01);
    frames.frame();
    EXPECT_TRUE(game_menu->is_visible());
    EXPECT_EQ(shared.result, 0);
    EXPECT_EQ(game_sys.modal_menus, 1) << "the game menu's own";

    // Opened as a notice it takes the Esc, after every other screen.
    game_menu->hide();
    menu_services().show_notice("Done");
    ASSERT_NE(shared.dialog, 0u);
    EXPECT_EQ(shared.mode, PopupDialog::mode_notice);
    DialogText* t = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(shared.description_text, t));
    EXPECT_STREQ(t->get_text(), "Done");
    EXPECT_EQ(game_sys.modal_menus, 1);
    frames.key(0x01);
    frames.frame();
    EXPECT_FALSE(shared.is_visible());
    EXPECT_EQ(shared.result, PopupDialog::result_no);
    EXPECT_EQ(game_sys.modal_menus, 0);
    // The notice used the Esc up; otherwise the same key would have opened the game menu, as it
    // did above.
    EXPECT_FALSE(game_menu->is_visible());
}

TEST_F(PopupTest, TheTextEntryTakesTheKeyboardAndALongNameIsCut)
{
    ASSERT_TRUE(popup.create(0));
    popup.mode = 1;
    popup.set_edit_text("Inn");
    popup.update();
    DialogGroup* box = nullptr;
    ASSERT_TRUE(dialog_manager.find_group(popup.dialog, box));
    DialogObject* entry = Menu::object_of(popup.edit_text);
    ASSERT_NE(entry, nullptr);
    // The focus is a chain of child slots: the root points to the popup's group, and the group to
    // the entry.
    EXPECT_EQ(dialog_manager.root.focus, box->get_child_slot());
    EXPECT_EQ(box->focus, entry->get_child_slot());
    EXPECT_TRUE(entry->is_shown());
    EXPECT_STREQ(popup.get_edit_text(), "Inn");
    EXPECT_TRUE(dialog_manager.wants_keyboard());

    const std::string forty(40, 'P');
    popup.set_dialog_name(forty.c_str());
    EXPECT_EQ(std::string(popup.name), std::string(32, 'P'));
    // The description is registered under the cut name, with the suffixes added after the 32
    // characters. A yes button that is found shows that the controls are looked up from the cut
    // name too.
    describe(std::string(32, 'P'));
    EXPECT_TRUE(popup.create(0)) << "made from the first 32 characters";
    EXPECT_NE(popup.yes_button, 0u);
    // A null name is accepted and leaves the name empty.
    popup.set_dialog_name(nullptr);
    EXPECT_STREQ(popup.name, "");
}

} // namespace
