// The in-game system menu through the whole program on the demo pack,
// headless: every control of its dialog is there, its options button opens
// the options, and retiring asks in the retire dialog, then leads through
// the end picture and the score sheet back to the main menu.
#include "MenuShell.h"
#include "PackShots.h"

#include "en/GameSys.h"
#include "en2d/DialogText.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "screens/i_endgamemenu.h"
#include "screens/i_gamemenu.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace menu_shell;
using namespace pack_shots;

// The numbers under which menu_manager.get_menu() finds each window. The steps below also use 16,
// the bar whose button opens the system menu.
constexpr int main_menu = 4, options = 11, system_menu = 14, end_picture = 62, final_score = 63;

// False both for a hidden window and for a number without a menu. A bare !up(n) would therefore
// pass for a window that does not exist, which is why the run sees each window open before it asks
// whether it has closed.
bool up(int n)
{
    Menu* m = nullptr;
    return menu_manager.get_menu(n, m) && m->is_visible();
}

// Clicks the middle of the control's rectangle. The result tells only that there was a shown
// control to click; what the click did is read by a later step.
bool click_control(uint32_t control)
{
    const DialogObject* o = Menu::object_of(control);
    if (!o || !o->is_shown())
        return false;
    click_at((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
    return true;
}

// What the run saw, frame by frame.
struct Seen
{
    bool menu_open = false;
    int controls_found = 0;
    bool options_open = false, menu_closed_for_options = false, options_closed = false;
    bool retire_shown = false, popup_open = false;
    std::string popup_text;
    bool end_picture_up = false, menu_closed = false, retired = false;
    // The speed and the end's reason start at -1 since 0 is what the test expects of both: a run
    // that missed the step at frame 100 would otherwise pass.
    float speed = -1.0f;
    int8_t end_by = -1;
    bool retirement_picture = false;
    bool score_sheet_up = false, main_menu_up = false;
    int screen = 0;
};

using SystemMenuPack = MenuShell;

TEST_F(SystemMenuPack, HeadlessTheMenuOpensTheOptionsAndRetiringEndsOnTheMainMenu)
{
    Seen seen;
    // The steps stand ten frames apart, so that each window has opened or
    // closed before the next click comes.
    on_step = [&seen](int frame) {
        GameMenu& gm = menu_manager.menu_set->game_menu;
        int32_t x = 0, y = 0;
        switch (frame) {
        case 4:
            // control_centre() fills x and y, so the click stands under its success; a button that
            // is not found means no click, and the next step's flags stay false.
            if (control_centre(main_menu, "MainMenuStartGameButton", x, y))
                click_at(x, y);
            break;
        // The menu is opened twice: at 30 for the pass through the options and at 70 for retiring,
        // because it closes when the options open.
        case 30:
        case 70:
            if (control_centre(16, "TopMenuMainMenuButton", x, y))
                click_at(x, y);
            break;
        case 40: {
            seen.menu_open = up(system_menu);
            // Counts the controls whose number is not 0, shown or hidden: 13 buttons and 6 labels
            // make the 19 expected below. A control added to this list changes that number too.
            for (uint32_t c :
                 {gm.save_layout_button, gm.load_layout_button, gm.save_firm_button,
                  gm.load_firm_button, gm.esc_to_main_button, gm.quit_game_button,
                  gm.continue_button, gm.save_game_button, gm.load_game_button, gm.option_button,
                  gm.retire_button, gm.restart_tutorial_button, gm.skip_tutorial_button,
                  gm.save_layout_text, gm.load_layout_text, gm.restart_tutorial_text,
                  gm.skip_tutorial_text, gm.save_game_text, gm.retire_text})
                seen.controls_found += c != 0 ? 1 : 0;
            // The result is not kept: if this click fails, options_open is still false at frame
            // 50.
            click_control(gm.option_button);
            break;
        }
        case 50:
            seen.options_open = up(options);
            seen.menu_closed_for_options = !up(system_menu);
            if (control_centre(options, "OptionMenuCancelButton", x, y))
                click_at(x, y);
            break;
        case 60:
            seen.options_closed = !up(options);
            break;
        case 80:
            seen.retire_shown = click_control(gm.retire_button);
            break;
        case 90:
            // The name is compared last, once the popup is known to be visible and to have a
            // dialog, so that a popup not yet made is not asked for its name.
            seen.popup_open = gm.popup.is_visible() && gm.popup.dialog != 0 &&
                              std::strcmp(gm.popup.name, "RetireDialog") == 0;
            // A cast of a null object gives null, so a missing description or one that is no text
            // leaves popup_text empty and the check for a text fails.
            if (const auto* t =
                    dynamic_cast<const DialogText*>(Menu::object_of(gm.popup.description_text)))
                seen.popup_text = t->get_text();
            click_control(gm.popup.yes_button);
            break;
        case 100: {
            const EndGameMenu& end = menu_manager.menu_set->end_game_menu;
            seen.end_picture_up = up(end_picture);
            seen.menu_closed = !up(system_menu);
            seen.speed = game_sys.speed;
            seen.end_by = end.end_by_conditions;
            // The pictures are indexed by the way the game ended, so this one being shown tells a
            // retirement from the other ends.
            const DialogObject* p = Menu::object_of(end.pictures[EndGameMenu::retirement]);
            seen.retirement_picture = p && p->is_shown();
            // A click on the sky, which no window takes.
            click_at(950, 60);
            break;
        }
        case 110:
            // Both halves are needed: the sheet has to be up and the picture before it gone.
            seen.score_sheet_up = up(final_score) && !up(end_picture);
            click_control(menu_manager.menu_set->final_score_menu.ok_button);
            break;
        case 120:
            seen.main_menu_up = up(main_menu) && !up(final_score);
            seen.screen = game_sys.screen;
            break;
        // The close request ends run(). It comes five frames after the last step, so the main menu
        // has been looked at by then.
        case 125:
            post_close_request();
            break;
        default:
            break;
        }
    };
    ASSERT_EQ(run(), 0);
    // A run that ended early would leave the later flags at their defaults; this tells that case
    // apart from a step that went wrong.
    ASSERT_GE(steps, 125);

    EXPECT_TRUE(seen.menu_open);
    EXPECT_EQ(seen.controls_found, 19) << "every button and label of the system menu";
    EXPECT_TRUE(seen.options_open);
    EXPECT_TRUE(seen.menu_closed_for_options);
    EXPECT_TRUE(seen.options_closed);
    EXPECT_TRUE(seen.retire_shown) << "a free game shows the retire button";
    EXPECT_TRUE(seen.popup_open) << "retiring asks in the retire dialog";
    EXPECT_FALSE(seen.popup_text.empty()) << "with the question's text";
    EXPECT_TRUE(seen.end_picture_up);
    EXPECT_TRUE(seen.menu_closed);
    EXPECT_EQ(seen.speed, 0.0f) << "the clock stops";
    EXPECT_EQ(seen.end_by, 0) << "ended by the player";
    EXPECT_TRUE(seen.retirement_picture);
    EXPECT_TRUE(seen.score_sheet_up);
    EXPECT_TRUE(seen.main_menu_up) << "a retired game's sheet leads to the main menu";
    EXPECT_EQ(seen.screen, 1);
}

} // namespace
