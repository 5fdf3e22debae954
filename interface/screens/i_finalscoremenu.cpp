/*
 * Works out and shows the score of an ended game, then leads the player on. update() rebuilds the
 * six category lines, the total, the scaled score, the dates and the time bar while the menu is
 * visible. process() handles OK: a retired game goes to the main menu, a score placed in the hall
 * of fame opens that table, and any other end asks a closing question. That question and the
 * meaning of its answer both depend on campaign_goes_on(), so the game's chapter and result must
 * not change between them.
 */
#include "screens/i_finalscoremenu.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en2d/DialogObject.h"
#include "ensound/SoundFx.h"
#include "flow/Game.h"
#include "flow/GamePlay.h"
#include "ilib/Date.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "ilib/TxtRes.h"
#include "savegame/GameFileList.h"
#include "screens/i_filescreen.h"
#include "screens/i_halloffamemenu.h"
#include "screens/i_setupscreen.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int menu_hall_of_fame = 13;
// Factors as whole percentages: the real factors are not exact in a float.
constexpr int32_t factor_percents[8] = {30, 45, 60, 80, 100, 120, 140, 170};
// Entry n - 1 belongs to rating category n, so the order is tied to the numbers game_play.rating()
// takes.
constexpr const char* category_keys[FinalScoreMenu::categories] = {
    "GS_AVG_S", "GS_AVG_H", "GS_REV", "GS_PRO", "GS_GOAL", "GS_TIME",
};

} // namespace

// Chapter 0 means no campaign is played. The last chapter goes on only after a loss, to be played
// again: with 9 chapters, chapter 9 with result 1 gives false and with result -1 gives true, while
// chapter 8 gives true either way.
bool campaign_goes_on()
{
    return game.campaign_chapter != 0 &&
           (game.campaign_chapter < Game::campaign_chapter_count() || game.end_result == -1);
}

const char* closing_question_key()
{
    if (!campaign_goes_on())
        return "ContinueGame";
    return game.end_result == 1 ? "NextScenario" : "SameScenario";
}

// Yes has two meanings. Where the campaign goes on it leads to next_campaign_chapter(), after a
// win and after a loss alike, and No marks the game finished. Elsewhere Yes marks it finished, so
// the player can stay in it, and No goes to the main menu.
void answer_closing_question(int answer)
{
    const bool yes = answer == PopupDialog::result_yes;
    if (campaign_goes_on()) {
        if (yes)
            game.next_campaign_chapter();
        else
            game.mark_finished();
    } else if (yes) {
        game.mark_finished();
    } else {
        game.return_to_main_menu();
    }
}

FinalScoreMenu::FinalScoreMenu()
{
    FinalScoreMenu::release();
}

FinalScoreMenu::~FinalScoreMenu()
{
    FinalScoreMenu::release();
}

bool FinalScoreMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    if (!create_layout_dialog("FinalScoreMenu", parent))
        return false;
    char name[64];
    auto find = [this](const char* plain) { return find_layout_control(plain); };
    auto under = [](uint32_t group, const char* plain) {
        char n[64];
        return find_in(group, layout_name(plain, n, sizeof n));
    };
    ok_button = find("FinalScoreMenuOkButton");
    for (int i = 0; i < categories; ++i) {
        std::snprintf(name, sizeof name, "FinalScoreTextL%02d", i + 1);
        left[i] = find(name);
        std::snprintf(name, sizeof name, "FinalScoreTextR%02d", i + 1);
        right[i] = find(name);
    }
    left_total = find("FinalScoreTextLTotal");
    right_total = find("FinalScoreTextRTotal");
    // Found before the four texts below, which are searched inside this group; the bar depends on
    // its background in the same way.
    time_group = find("FinalScoreTimeLimitGroup");
    start_date = under(time_group, "FinalScoreTimeLimitGameStartedDateText");
    game_time = under(time_group, "FinalScoreTimeLimitGameTimeText");
    real_time = under(time_group, "FinalScoreTimeLimitRealTimeText");
    end_date = under(time_group, "FinalScoreTimeLimitGameEndDateText");
    bar_background = find("FinalScoreMenu_bar_BG");
    bar = under(bar_background, "FinalScoreMenu_bar_BG_BlueBar");
    return true;
}

void FinalScoreMenu::release()
{
    ok_button = left_total = right_total = 0;
    for (int i = 0; i < categories; ++i)
        left[i] = right[i] = 0;
    time_group = start_date = game_time = real_time = end_date = 0;
    bar_background = bar = 0;
    popup.release();
    modal.lower();
    Menu::release();
    // The placing and the kind of end are cleared with the controls, and create() calls release(),
    // so both must be set after the menu is made.
    hall_placed = 0;
    end_by_conditions = 0;
}

void FinalScoreMenu::show()
{
    Menu::show();
    if (dialog)
        modal.raise();
}

void FinalScoreMenu::hide()
{
    modal.lower();
    Menu::hide();
}

// Only a won game is entered. A negative answer from add_entry() means it found no place, and OK
// then leads to the closing question instead of the table.
void FinalScoreMenu::record_hall_of_fame()
{
    if (game.end_result != 1)
        return;
    hall_placed = game_file_list.hall_of_fame.add_entry() >= 0 ? 1 : 0;
}

// Scenarios count in full whatever the difficulty. In a free game difficulty 1 gives 30, 3 gives
// 60 and 8 gives 170; a value outside 1 to 8 gives 0.
int32_t FinalScoreMenu::factor_percent(int32_t difficulty, int32_t scenario)
{
    if (scenario != 0)
        return 100;
    return difficulty >= 1 && difficulty <= 8 ? factor_percents[difficulty - 1] : 0;
}

// The bar's width for the part of the time limit used, or -1 when the bar is to be left as it is.
// A background of 207 has 200 inside: 50 of 100 days give 100 + 20 = 120, day 0 gives 20, and the
// full span gives 220, cut to 200. Days before the start or past the end are clamped first.
int32_t FinalScoreMenu::bar_width(int32_t background_width, int32_t elapsed, int32_t span)
{
    // No time limit (its end day 0, before the start) leaves it too.
    if (span <= 0)
        return -1;
    const int32_t inner = background_width - 7;
    const int32_t used = std::clamp(elapsed, 0, span);
    // Wide enough for a long game's days times the width.
    const auto w = static_cast<int32_t>(static_cast<int64_t>(inner) * used / span) + 20;
    return std::min(w, inner);
}

// Adds the points to total without clearing it, so the caller starts it at 0.
void FinalScoreMenu::fill_categories(float& total)
{
    for (int n = 1; n <= categories; ++n) {
        const float value = game_play.rating(n, 0);
        const float points = game_play.rating(n, 1);
        const char* format = screen_text("ISM_05_01", category_keys[n - 1]);
        const auto whole = static_cast<int32_t>(value);
        const char* line = format;
        // Each category's text is formatted with its own arguments, so a case and its text in the
        // table must change together. Category 2 takes the value twice, with its fraction and as a
        // whole number; 3 and 4 take it already made into text.
        switch (n) {
        case 1:
            line = format_text(format, whole);
            break;
        case 2:
            line = format_text(format, static_cast<double>(value), whole);
            break;
        case 3:
        case 4:
            line = format_text(format, Misc::int_to_text(whole, 2));
            break;
        case 5:
            line = format_text(format);
            break;
        default:
            line = format_text(format, 0);
            break;
        }
        set_control_text(left[n - 1], line);
        set_control_text(right[n - 1], Misc::money_to_text(points, 1));
        // Negative points switch the text to its second look; 0 keeps the first.
        set_control_text_set(right[n - 1], points < 0.0f ? 1 : 0);
        total += points;
    }
}

void FinalScoreMenu::update()
{
    if (!is_visible())
        return;
    popup.update();
    float total = 0.0f;
    fill_categories(total);
    const int32_t difficulty = game_settings.cfg.difficulty;
    // The score is scaled by scale_by_stars(), while the percentage printed beside the total comes
    // from factor_percent(). The two must agree, or the player sees a factor that does not explain
    // the score.
    const float final_score = game_play.scale_by_stars(total, difficulty);
    set_control_text(left_total, format_text(screen_text("FINALSCORE", "FinalScore"),
                                             static_cast<int32_t>(total),
                                             factor_percent(difficulty, game.scenario)));
    set_control_text(right_total, Misc::int_to_text(static_cast<int32_t>(final_score), 1));
    const int32_t first = game_clock.first_day;
    set_control_text(start_date, date.to_text(first, 0, 0));
    set_control_text(end_date, date.to_text(game.deadline, 0, 0));
    set_control_text(game_time,
                     format_text(screen_text("ISM_05_02", "GAMETIME"),
                                 basic_texts.duration_text(first, game_clock.day, 1, 0)));
    set_control_text(real_time,
                     format_text(screen_text("ISM_05_02", "REALTIME"),
                                 basic_texts.time_span_text(
                                     0.0, static_cast<double>(game_clock.play_time) / 60.0, 1, 0)));
    DialogObject* background = object_of(bar_background);
    DialogObject* b = object_of(bar);
    if (!background || !b)
        return;
    int32_t bw = 0, bh = 0, w = 0, h = 0;
    background->get_size(bw, bh);
    b->get_size(w, h);
    // Both distances count from the first day, so a deadline of 0 gives a span below 1 and the bar
    // keeps its size.
    const int32_t width = bar_width(bw, game_clock.day - first, game.deadline - first);
    if (width >= 0)
        b->set_size(width, h);
}

void FinalScoreMenu::process()
{
    if (!is_visible())
        return;
    if (popup.is_visible() && popup.dialog) {
        const int answer = popup.poll_result();
        // 0 means the question is still open; OK is not looked at until it is answered.
        if (answer == 0)
            return;
        // Hidden first, so the modal hold is given back before the answer changes the game or
        // leaves it.
        hide();
        answer_closing_question(answer);
        return;
    }
    if (!clicked(ok_button))
        return;
    if (end_by_conditions == 0) {
        hide();
        game.return_to_main_menu();
    } else if (hall_placed > 0) {
        sound_fx.play("HALL");
        // The table is chosen before the menu is shown: scenario 0, a free game, picks the random
        // one.
        if (auto* hall = setup_menu<HallofFameMenu>(menu_hall_of_fame))
            hall->random_table = game.scenario == 0 ? 1 : 0;
        menu_manager.show_menu(menu_hall_of_fame);
        hide();
    } else {
        // This menu stays visible under the question, because process() has to run to collect the
        // answer.
        popup.create(0);
        popup.mode = PopupDialog::mode_question;
        popup.set_text(screen_text("FINALSCORE", closing_question_key()));
    }
}
