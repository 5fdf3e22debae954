/*
 * Shows the hall of fame, one of two tables from the shared game_file_list record. process only
 * flips random_table on a button click; update reads it and rewrites the rows, so the chosen table
 * appears with the next update. Going back leads straight to the main menu from the front end, and
 * elsewhere through a question in the popup, whose answer later process calls poll.
 */
#include "screens/i_halloffamemenu.h"

#include "en/GameSys.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "savegame/GameFileList.h"
#include "screens/i_filescreen.h"
#include "screens/i_finalscoremenu.h"
#include "screens/i_setupscreen.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int menu_main = 4;

} // namespace

HallofFameMenu::HallofFameMenu()
{
    HallofFameMenu::release();
}

HallofFameMenu::~HallofFameMenu()
{
    HallofFameMenu::release();
}

bool HallofFameMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    if (!create_dialog("HallofFameMenu", parent))
        return false;
    back_button = find_in(dialog, "HallofFameMenuBackButton");
    campaign_button = find_in(dialog, "HallofFameMenuCampaignButton");
    random_button = find_in(dialog, "HallofFameMenuRandomButton");
    // The dialog numbers its rows from 1, so p = 0 looks up HallofFameMenuRecord1. The controls
    // inside carry the same names in every row, so they must be searched for within the row's
    // group and not in the whole dialog.
    for (int32_t p = 0; p < places; ++p) {
        char name[40];
        std::snprintf(name, sizeof name, "HallofFameMenuRecord%d", p + 1);
        Row& r = rows[p];
        r.group = find_in(dialog, name);
        r.name = find_in(r.group, "HallofFameMenuRecordPlayerNameT");
        r.score = find_in(r.group, "HallofFameMenuRecordScoreTValue");
        r.duzav_label = find_in(r.group, "HallofFameMenuRecordDuzavCountT");
        r.duzav_count = find_in(r.group, "HallofFameMenuRecordDuzavCountTValue");
        r.room_label = find_in(r.group, "HallofFameMenuRecordRoomCountT");
        r.room_count = find_in(r.group, "HallofFameMenuRecordRoomCountTValue");
        r.revenue = find_in(r.group, "HallofFameMenuRecordRevenueTValue");
    }
    return true;
}

void HallofFameMenu::release()
{
    back_button = campaign_button = random_button = 0;
    popup.release();
    Menu::release();
}

void HallofFameMenu::update()
{
    if (!is_visible())
        return;
    popup.update();
    const HallOfFameRecord& h = game_file_list.hall_of_fame.record;
    // Table and count must come from the same choice, or rows past the table's filled part would
    // be shown.
    const HallOfFameEntry* table = random_table ? h.free_games : h.scenario_games;
    const int32_t count = random_table ? h.free_count : h.scenario_count;
    for (int32_t p = 0; p < places; ++p) {
        const Row& r = rows[p];
        if (!object_of(r.group))
            return;
        // With a count of 3, rows 0 to 2 are filled and the rest hidden. The row is shown again
        // further down because switching tables can raise the count.
        if (p >= count) {
            hide_control(r.group);
            continue;
        }
        show_control(r.group);
        const HallOfFameEntry& e = table[p];
        // Copied out of the packed record before they are passed on.
        const int32_t firms = e.firms, rooms = e.rooms;
        // A name that fills its field has no end mark.
        set_control_text(r.name, e.name, sizeof e.name);
        char score[16];
        std::snprintf(score, sizeof score, "%d", whole_number(e.score));
        set_control_text(r.score, score);
        set_control_text(r.duzav_label,
                         format_text(screen_text("HALLOFFAME", "DuzavCount"), firms));
        set_control_text(r.duzav_count, Misc::int_to_text(firms, 1));
        set_control_text(r.room_label, format_text(screen_text("HALLOFFAME", "RoomCount"), rooms));
        set_control_text(r.room_count, Misc::int_to_text(rooms, 1));
        set_control_text(r.revenue, Misc::int_to_text(whole_number(e.value), 2));
    }
}

void HallofFameMenu::process()
{
    if (!is_visible())
        return;
    if (popup.is_visible() && popup.dialog) {
        // Any answer closes the menu first; what yes or no then leads to is decided by
        // answer_closing_question.
        if (const int answer = popup.poll_result(); answer != 0) {
            hide();
            answer_closing_question(answer);
            return;
        }
    }
    if (clicked(back_button)) {
        // In the front end there is nothing to ask, so the main menu opens at once. On other
        // screens the menu stays open until the question is answered.
        if (game_sys.screen == GameSys::screen_front_end) {
            hide();
            menu_manager.show_menu(menu_main);
        } else {
            popup.create(0);
            popup.mode = PopupDialog::mode_question;
            popup.set_text(screen_text("FINALSCORE", closing_question_key()));
        }
    }
    if (clicked(campaign_button))
        random_table = 0;
    if (clicked(random_button))
        random_table = 1;
}
