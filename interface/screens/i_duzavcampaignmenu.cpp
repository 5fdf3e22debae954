/*
 * Drives one browser for two campaigns, each with its own position; campaign_mode picks the one
 * that position() and current() give. create() starts both at the player's progress in the hall of
 * fame record, process() steps the chosen one, and refresh() redraws title, text and picture from
 * the scenario table. start() checks the scenario and the company name, then sets the game up from
 * the record or loads a saved game. Either way the menus are rebuilt on the way, so controls must
 * be read before that point.
 */
#include "screens/i_duzavcampaignmenu.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "ilib/FormatText.h"
#include "savegame/GameFileList.h"
#include "screens/i_filescreen.h"
#include "screens/i_setupscreen.h"

#include <cstdio>

int32_t all_scenarios_open = 0;

namespace {

constexpr int menu_campaign = 6;
constexpr int menu_main = 4;

HallOfFameRecord& progress()
{
    return game_file_list.hall_of_fame.record;
}

// A number outside the flag table counts as unfinished, so the searches below stop there instead
// of reading past the array.
bool finished(int32_t scenario)
{
    return scenario >= 0 && scenario < HallOfFameRecord::flag_count &&
           progress().finished[scenario] != 0;
}

} // namespace

DuzavCampaignMenu::DuzavCampaignMenu()
{
    DuzavCampaignMenu::release();
}

DuzavCampaignMenu::~DuzavCampaignMenu()
{
    DuzavCampaignMenu::release();
}

bool DuzavCampaignMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    const bool made = create_dialog("DuzavCampaignMenu", parent);
    // Making the menu drops a pending notice, so skip_notice has to be set after create() and
    // before show().
    skip_notice = 0;
    init_learning_index();
    init_campaign_index();
    if (!made)
        return false;
    start_button = find_in(dialog, "DuzavCampaignStartButton");
    cancel_button = find_in(dialog, "DuzavCampaignCancelButton");
    prev_button = find_in(dialog, "DuzavCampaign_PrevButton");
    next_button = find_in(dialog, "DuzavCampaign_NextButton");
    name_input = find_in(dialog, "DuzavCampaignMenuCompanyNameInputT");
    description = find_in(dialog, "DuzavCampaignMenuDescription");
    title = find_in(dialog, "DuzavCampaignMenuTitleText");
    picture = find_in(dialog, "DuzavCampaignMenu_body02");
    refresh();
    return true;
}

void DuzavCampaignMenu::release()
{
    start_button = cancel_button = prev_button = next_button = 0;
    name_input = description = title = picture = 0;
    Menu::release();
    popup.release();
}

void DuzavCampaignMenu::show()
{
    Menu::show();
    if (DialogObject* d = object_of(dialog))
        dialog_manager.focus_dialog(d);
    show_company_name(name_input);
    refresh();
    // The flag is cleared once the popup is made, so the notice comes up at one show and not at
    // the next.
    if (skip_notice) {
        popup.set_dialog_name("PopupBigDialog");
        popup.create(0);
        popup.mode = PopupDialog::mode_notice;
        popup.set_text(screen_text("HOTELCAMPAIGN", "SkipQuenloTutorialMsg"));
        skip_notice = 0;
    }
}

void DuzavCampaignMenu::set_learning_scenario(int32_t n)
{
    learning_index = n;
    // Progress is raised here and not lowered: with 5 chapters open, a call with 3 moves the
    // position to 3 and leaves 5 open.
    if (progress().open_chapters < n)
        progress().open_chapters = static_cast<int16_t>(n);
}

// Takes the highest of three positions: the first unfinished chapter, the highest opened one and
// the profile's start. With chapters 1 to 3 finished and 2 opened the search gives 4; with 6
// opened it gives 6; a campaign_start of 7 then moves it to 7 and opens the chapters up to it. The
// search stops at chapter 9 even when that one is finished.
void DuzavCampaignMenu::init_learning_index()
{
    int32_t p = 1;
    while (p < last_learning_scenario && finished(p))
        ++p;
    if (p < progress().open_chapters)
        p = progress().open_chapters;
    learning_index = p;
    if (p < profile.campaign_start)
        set_learning_scenario(profile.campaign_start);
}

// Stops at the table's count at the latest, so a player who has finished everything stands on the
// last scenario, not behind it.
void DuzavCampaignMenu::init_campaign_index()
{
    int32_t p = first_hotel_scenario;
    while (p < scenario_res.count && finished(p))
        ++p;
    campaign_index = p;
}

bool DuzavCampaignMenu::can_go_back() const
{
    return campaign_mode != 0 ? campaign_index > first_hotel_scenario : learning_index > 1;
}

// The open flag lifts the progress limit but not the end of the list. With open_scenarios at 12,
// scenario 11 can go forward and 12 cannot, unless all_scenarios_open is set.
bool DuzavCampaignMenu::can_go_forward() const
{
    if (campaign_mode != 0)
        return campaign_index < scenario_res.count &&
               (all_scenarios_open || campaign_index < progress().open_scenarios);
    return all_scenarios_open ? learning_index < last_learning_scenario
                              : learning_index < progress().open_chapters;
}

void DuzavCampaignMenu::refresh()
{
    const ScenarioRow* r = scenario_res.find(position());
    const ScenarioLists* l = r ? scenario_res.lists(*r) : nullptr;
    set_scroll_text(description, l ? l->description.c_str() : "");
    const char* format = section_text("HOTELCAMPAIGN", "Title");
    if (r && format) {
        // The hotel campaign is numbered from 1 for the player: scenario 10 is shown as 1,
        // scenario 14 as 5.
        const int32_t number = campaign_mode != 0 ? campaign_index - 9 : learning_index;
        // The title is an argument only: a table's text formats nothing.
        char name[ScenarioRow::text_size + 1] = {};
        // The precision bounds the read as well as the write, so a record field filled to its end
        // without a terminator is not read past.
        std::snprintf(name, sizeof name, "%.*s", ScenarioRow::text_size - 1, r->title);
        set_control_text(title, format_text(format, number, name));
    } else {
        set_control_text(title, "");
    }
    char image[ScenarioRow::text_size + 1] = {};
    if (r)
        std::snprintf(image, sizeof image, "%.*s", ScenarioRow::text_size - 1, r->picture);
    set_control_picture(picture, image);
}

void DuzavCampaignMenu::update()
{
    if (!is_visible())
        return;
    popup.update();
    give_entry_the_keys(dialog, name_input);
    set_control_shown(prev_button, can_go_back());
    set_control_shown(next_button, can_go_forward());
    refresh();
}

bool DuzavCampaignMenu::start()
{
    const int32_t n = position();
    const ScenarioRow* r = n != 0 ? scenario_res.find(n) : nullptr;
    if (!r || !entry_text(name_input)[0])
        return false;
    char save[ScenarioRow::text_size + 1] = {};
    std::snprintf(save, sizeof save, "%.*s", ScenarioRow::text_size - 1, r->start_save);
    // The typed name is taken before the rebuild, which makes this menu and its name entry again.
    take_company_name(name_input);
    begin_game_start();
    // An empty save name means the scenario is set up from its record. It is selected before the
    // rebuild and started after it.
    if (!save[0]) {
        game.select_scenario(n);
        rebuild_for_game();
        game.start_scenario();
        end_game_start(true);
        return true;
    }
    rebuild_for_game();
    const bool loaded = game.load_saved(save);
    end_game_start(false);
    if (!loaded) {
        // Back on the front end as it was: the rebuild made every menu
        // again, hidden; the load reported why.
        game_sys.set_screen(GameSys::screen_front_end);
        if (Menu* m = setup_menu<Menu>(menu_main))
            m->show();
        show();
    }
    return loaded;
}

void DuzavCampaignMenu::process()
{
    if (!is_visible())
        return;
    // An open notice takes the whole pass, so no button behind it acts until it is answered.
    if (popup.is_visible() && popup.dialog) {
        popup.poll_result();
        return;
    }
    if (clicked(start_button) && start()) {
        // The start made every menu again: nothing else of this frame.
        menu_manager.hide_menu(menu_main);
        hide();
        return;
    }
    if (clicked(cancel_button)) {
        hide();
        menu_manager.show_menu(menu_campaign);
    }
    // The step has no bound of its own. The range rests on update(), which shows Prev and Next by
    // can_go_back() and can_go_forward().
    if (clicked(prev_button)) {
        --current();
        refresh();
    }
    if (clicked(next_button)) {
        ++current();
        refresh();
    }
}
