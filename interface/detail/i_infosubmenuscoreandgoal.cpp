/*
 * Shows the player's score, goals and scenario text as three pages of one menu. select_page()
 * fills a page and shows its group, update() refills pages 0 and 1 while the menu is visible, and
 * process() handles Escape, the tabs and the goal lists. Goals travel as plain numbers:
 * fill_goals() writes them to goal_list, and each row turns its position back into a goal through
 * goal_at() and goal_of(). Both scroll lists share that one array, so a list has to be ticked
 * before the array is refilled for the other. The score graph is painted separately, from the
 * dialog group's draw hook.
 */
#include "detail/i_infosubmenuscoreandgoal.h"
#include "detail/i_infopages.h"

#include "detail/i_infomenu.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogTextScroll.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/GamePlay.h"
#include "ilib/Date.h"
#include "ilib/Dynarr.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "ilib/TxtRes.h"
#include "win32/Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using info_pages::child;
using info_pages::show_when;
using info_pages::text_of;

constexpr int32_t key_escape = 27;
constexpr int32_t goal_grow_step = 30;
// The stored weeks plus one point for the rating as it stands now; score_graph() asserts that this
// makes 52, the size of the array it takes.
constexpr int32_t history_points = Game::rating_weeks + 1;

// Skips the formatting when the control doesn't exist. The arguments go into a text looked up at
// run time, so their order and types have to suit that entry.
template <class... A>
void set_formatted(uint32_t control, const char* section, const char* key, const A&... args)
{
    if (Menu::object_of(control))
        Menu::set_control_text(control, format_text(text_of(section, key), args...));
}

// Text set 1 shows a value below zero.
void set_signed_text(uint32_t control, const char* text, bool negative)
{
    DialogText* t = nullptr;
    if (!dialog_manager.find_text(control, t))
        return;
    t->set_active_set(negative ? 1 : 0);
    t->set_text(text);
}

void enable_when(uint32_t control, bool on)
{
    if (DialogObject* o = Menu::object_of(control)) {
        if (on)
            o->enable();
        else
            o->disable();
    }
}

// Converting a float outside the int32_t range is undefined in C++, so the value is clamped first.
// 2147483520 is the largest float below 2^31; INT32_MAX itself would round up to 2^31 and
// overflow. NaN and infinity give 0, and 12.9 gives 12.
int32_t truncated(float v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483520.0f, 2147483520.0f));
}

const SandboxRow* played_sandbox()
{
    return game.sandbox_row != 0 ? sandbox_res.row(game.sandbox_row) : nullptr;
}

const ScenarioRow* played_scenario()
{
    return game.scenario != 0 ? scenario_res.find(game.scenario) : nullptr;
}

// Copies a fixed-width text field that may fill its slot without a terminating zero. The length
// stops at width, so a full 4-byte slot "ABCD" gives four characters and reads nothing after it.
std::string bounded(const char* slot, size_t width)
{
    return std::string(slot, strnlen(slot, width));
}

} // namespace

// ---- goal rows

bool InfoSubMenuScoreAndGoalGoalsGoalRecord::create(uint32_t parent)
{
    char name[256];
    if (!create_row_dialog(layout_name("InfoSubMenuScoreAndGoalGoalsGoalRecord", name, sizeof name),
                           parent))
        return false;
    ListRecord::create(parent);
    // The order matters: tick() writes title, target, current value, achieved or not, and points
    // to these five by index.
    static constexpr const char* names[5] = {"InfoSubMenuScoreAndGoalGoalsGoalRecordText01",
                                             "InfoSubMenuScoreAndGoalGoalsGoalRecordText02",
                                             "InfoSubMenuScoreAndGoalGoalsGoalRecordText03",
                                             "InfoSubMenuScoreAndGoalGoalsGoalRecordText04",
                                             "InfoSubMenuScoreAndGoalGoalsGoalRecordText05"};
    for (int i = 0; i < 5; ++i)
        texts[i] = child(dialog, names[i]);
    alt_look_control = child(dialog, "InfoSubMenuScoreAndGoalGoalsGoalRecord_BG");
    return true;
}

void InfoSubMenuScoreAndGoalGoalsGoalRecord::release()
{
    std::fill(std::begin(texts), std::end(texts), 0u);
    owner = nullptr;
    ListRecord::release();
}

// The context has to be the menu that owns the list, since it is cast without a check. Rows count
// from 0 and goal_at() from 1, hence index + 1. A row whose number leads to no goal keeps its
// previous texts.
void InfoSubMenuScoreAndGoalGoalsGoalRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<InfoSubMenuScoreAndGoal*>(context);
    const GameGoal* g = InfoSubMenuScoreAndGoal::goal_of(owner->goal_at(index + 1));
    if (!g)
        return;
    // An unknown goal type leaves row null, and format_value() is then called with that null for
    // both the target and the current value.
    const EndConRow* row = EndCon::valid_type(g->type) ? end_con_res.row(g->type) : nullptr;
    set_control_text(texts[0], g->title, sizeof g->title);
    set_control_text(texts[1], EndCon::format_value(row, g->target));
    // Only the displayed number is halved; is_met() below gets the goal itself. The division drops
    // the remainder, so 7 shows as 3, and -1 becomes 0 and loses its negative look.
    int32_t v = EndCon::current_value(*g);
    // Their goals are met at twice the target: the row shows the half.
    if (g->type == 3 || g->type == 20)
        v /= 2;
    set_signed_text(texts[2], EndCon::format_value(row, v), v < 0);
    set_formatted(texts[3], "ISM_05_02", "ACHIEVEDYN", EndCon::is_met(*g) ? 1 : 2);
    set_control_text(texts[4], Misc::int_to_text(g->points, 1));
}

// ---- the menu

InfoSubMenuScoreAndGoal::InfoSubMenuScoreAndGoal()
{
    // The qualified name makes plain that this class's own release() runs, as virtual dispatch
    // doesn't reach a derived class during construction or destruction.
    InfoSubMenuScoreAndGoal::release();
}

InfoSubMenuScoreAndGoal::~InfoSubMenuScoreAndGoal()
{
    InfoSubMenuScoreAndGoal::release();
}

// The new row has no owner yet; it learns its menu from the context at its first tick().
ListRecord* InfoSubMenuScoreAndGoal::make_goal_row(Menu&)
{
    return new InfoSubMenuScoreAndGoalGoalsGoalRecord();
}

// Starts with release(), so a repeated call doesn't mix old control numbers with new ones. A
// failed layout releases again and leaves the menu empty.
bool InfoSubMenuScoreAndGoal::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("InfoSubMenuScoreAndGoal", parent)) {
        release();
        return false;
    }
    DialogGroup* g = nullptr;
    // The hook is a plain function that receives only the group, so draw_callback() has to find
    // the menu by itself.
    if (dialog_manager.find_group(dialog, g))
        g->draw_hook = &InfoSubMenuScoreAndGoal::draw_callback;
    static constexpr const char* button_names[page_count] = {
        "InfoSubMenuScoreAndGoalGameScoreButton", "InfoSubMenuScoreAndGoalGoalsButton",
        "InfoSubMenuScoreAndGoalScenarioDescriptionButton"};
    static constexpr const char* group_names[page_count] = {
        "InfoSubMenuScoreAndGoalGameScorePanelGroup", "InfoSubMenuScoreAndGoalGoalsPanelGroup",
        "InfoSubMenuScoreAndGoalScenarioDescriptionPanelGroup"};
    for (int p = 0; p < page_count; ++p) {
        page_buttons[p] = child(dialog, button_names[p]);
        page_groups[p] = child(dialog, group_names[p]);
    }
    score_texts = child(page_groups[0], "InfoSubMenuScoreAndGoalGameScoreTextGroup");
    for (int k = 0; k < categories; ++k) {
        char l[80], r[80];
        // Control names count from 01, so k = 0 looks up the line ending in L01 and its score in
        // R01.
        std::snprintf(l, sizeof l, "InfoSubMenuScoreAndGoalGameScoreTextL%02d", k + 1);
        std::snprintf(r, sizeof r, "InfoSubMenuScoreAndGoalGameScoreTextR%02d", k + 1);
        label_lines[k] = child(score_texts, l);
        score_lines[k] = child(score_texts, r);
    }
    total_label = child(score_texts, "InfoSubMenuScoreAndGoalGameScoreTextTotalL");
    total_score = child(score_texts, "InfoSubMenuScoreAndGoalGameScoreTextTotalR");
    graph_frame = child(page_groups[0], "InfoSubMenuScoreAndGoalGameScoreGraphGroup");
    graph = child(graph_frame, "InfoSubMenuScoreAndGoalGameScoreGraph_Graph");

    main_goals_group = child(page_groups[1], "InfoSubMenuScoreAndGoalGoalsMainGoalsGroup");
    side_goals_group = child(page_groups[1], "InfoSubMenuScoreAndGoalGoalsSideGoalsGroup");
    main_goals.init(
        make_goal_row, child(main_goals_group, "InfoSubMenuScoreAndGoalGoalsMainGoalsWindow"),
        child(main_goals_group, "InfoSubMenuScoreAndGoalGoalsMainGoalsSlider"),
        child(main_goals_group, "InfoSubMenuScoreAndGoalGoalsMainGoalsButtonUp"),
        child(main_goals_group, "InfoSubMenuScoreAndGoalGoalsMainGoalsButtonDown"), 0, 0, 0);
    main_goals.set_style(ScrollList::style_odd_rows);
    side_goals.init(
        make_goal_row, child(side_goals_group, "InfoSubMenuScoreAndGoalGoalsSideGoalsWindow"),
        child(side_goals_group, "InfoSubMenuScoreAndGoalGoalsSideGoalsSlider"),
        child(side_goals_group, "InfoSubMenuScoreAndGoalGoalsSideGoalsButtonUp"),
        child(side_goals_group, "InfoSubMenuScoreAndGoalGoalsSideGoalsButtonDown"), 0, 0, 0);
    side_goals.set_style(ScrollList::style_odd_rows);

    time_group = child(page_groups[1], "InfoSubMenuScoreAndGoalGoalsTimeLimitGroup");
    time_bar = child(time_group, "InfoSubMenuScoreAndGoalGoalsTimeLimitBar");
    time_bar_fill = child(time_bar, "InfoSubMenuScoreAndGoalGoalsTimeLimitBar_BlueBar");
    start_label = child(time_group, "InfoSubMenuScoreAndGoalGoalsTimeLimitGameStartedText");
    start_date = child(time_group, "InfoSubMenuScoreAndGoalGoalsTimeLimitGameStartedDateText");
    end_label = child(time_group, "InfoSubMenuScoreAndGoalGoalsTimeLimitGameEndText");
    end_date = child(time_group, "InfoSubMenuScoreAndGoalGoalsTimeLimitGameEndDateText");
    game_time = child(time_group, "InfoSubMenuScoreAndGoalGoalsTimeLimitGameTimeText");
    real_time = child(time_group, "InfoSubMenuScoreAndGoalGoalsTimeLimitRealTimeText");

    picture = child(page_groups[2], "InfoSubMenuScoreAndGoalScenarioDescriptionTextureGroup");
    description = child(page_groups[2], "InfoSubMenuScoreAndGoalScenarioDescriptionTextBlockGroup");
    title = child(page_groups[2], "InfoSubMenuScoreAndGoalScenarioDescriptionTextTitleGroup");
    // Holds goal numbers, not pointers, and grows by 30 at a time. Until it exists, goal_at()
    // answers -1 and fill_goals() leaves the lists alone.
    goal_list = std::make_unique<Dynarr>(sizeof(int32_t), goal_grow_step);
    return true;
}

void InfoSubMenuScoreAndGoal::release()
{
    std::fill(std::begin(page_buttons), std::end(page_buttons), 0u);
    std::fill(std::begin(page_groups), std::end(page_groups), 0u);
    std::fill(std::begin(label_lines), std::end(label_lines), 0u);
    std::fill(std::begin(score_lines), std::end(score_lines), 0u);
    score_texts = total_label = total_score = graph_frame = graph = 0;
    main_goals_group = side_goals_group = 0;
    time_group = time_bar = time_bar_fill = 0;
    start_label = start_date = end_label = end_date = game_time = real_time = 0;
    picture = description = title = 0;
    goal_list.reset();
    Menu::release();
    main_goals.release();
    side_goals.release();
}

// Forces page 0, because without force a menu reopened on the same page would not be filled again
// here.
void InfoSubMenuScoreAndGoal::show()
{
    Menu::show();
    select_page(0, true);
}

void InfoSubMenuScoreAndGoal::select_page(int8_t page, bool force)
{
    // Clicking the current tab changes nothing unless force is set. The description is filled only
    // here, since update() refreshes just pages 0 and 1.
    if (page >= 0 && page < page_count && (page != current_page || force)) {
        if (page == 0)
            fill_score();
        else if (page == 1)
            fill_goals();
        else
            fill_description();
    }
    // Outside 0..2 only the groups follow the page kept.
    if (page >= 0 && page < page_count)
        current_page = page;
    for (int p = 0; p < page_count; ++p)
        show_when(page_groups[p], p == current_page);
    mark_current_tab(page_buttons, page_count, current_page);
}

bool InfoSubMenuScoreAndGoal::get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                                           int n) const
{
    if (n < 0 || n >= page_count)
        return false;
    // A tab whose button is missing or inactive has no rectangle, and the outputs should not be
    // used when this returns false.
    const DialogObject* o = object_of(page_buttons[n]);
    if (!o || !o->is_active())
        return false;
    return screen_rect(page_buttons[n], x1, y1, x2, y2);
}

// Main goals use their index as number, side goals have side_goal_base added. The counts are
// clamped to the array size, so a bad count can't lead past the arrays; any other number gives
// null.
const GameGoal* InfoSubMenuScoreAndGoal::goal_of(int32_t number)
{
    if (number >= 0 && number < std::clamp(game.main_goal_count, 0, Game::max_goals))
        return &game.main_goals[number];
    const int32_t side = number - side_goal_base;
    if (side >= 0 && side < std::clamp(game.side_goal_count, 0, Game::max_goals))
        return &game.side_goals[side];
    return nullptr;
}

// n counts from 1, and the answer refers to whichever kind of goal fill_goals() stored last.
int32_t InfoSubMenuScoreAndGoal::goal_at(int32_t n) const
{
    if (!goal_list || n < 1 || n > goal_list->count())
        return -1;
    return *static_cast<const int32_t*>(goal_list->element(n));
}

void InfoSubMenuScoreAndGoal::update()
{
    if (!is_visible())
        return;
    for (uint32_t b : page_buttons)
        show_control(b);
    // The description needs a scenario or a sandbox to describe, while the goals page is closed in
    // a sandbox game.
    enable_when(page_buttons[2], game.scenario != 0 || game.sandbox_row != 0);
    enable_when(page_buttons[1], game.sandbox_row == 0);
    if (current_page == 0)
        fill_score();
    else if (current_page == 1)
        fill_goals();
}

void InfoSubMenuScoreAndGoal::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        // Clears the key so that code reading the input later doesn't act on the same Escape.
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    for (int p = 0; p < page_count; ++p)
        if (clicked(page_buttons[p])) {
            select_page(static_cast<int8_t>(p), false);
            return;
        }
    // The lists take input only while their page is shown.
    if (current_page == 1) {
        main_goals.process();
        side_goals.process();
    }
}

void InfoSubMenuScoreAndGoal::fill_score()
{
    static constexpr const char* labels[categories] = {"GS_AVG_S", "GS_AVG_H", "GS_REV",
                                                       "GS_PRO",   "GS_GOAL",  "GS_TIME"};
    float total = 0.0f;
    for (int k = 0; k < categories; ++k) {
        const int32_t c = k + 1;
        // Categories count from 1 in rating(). Its second argument selects the figure: 0 gives the
        // raw value for the label, 1 the score that is shown at the right and summed.
        const float raw = game_play.rating(c, 0);
        switch (c) {
        case 1:
            set_formatted(label_lines[k], "ISM_05_01", labels[k], truncated(raw));
            break;
        case 2:
            set_formatted(label_lines[k], "ISM_05_01", labels[k], static_cast<double>(raw),
                          truncated(raw));
            break;
        case 3:
        case 4:
            set_formatted(label_lines[k], "ISM_05_01", labels[k],
                          Misc::int_to_text(truncated(raw), 2));
            break;
        case 5:
            set_formatted(label_lines[k], "ISM_05_01", labels[k]);
            break;
        default:
            // The time penalty's own figure: the share of the time limit used.
            set_formatted(label_lines[k], "ISM_05_01", labels[k], static_cast<double>(raw));
            break;
        }
        const float s = game_play.rating(c, 1);
        total += s;
        set_signed_text(score_lines[k], Misc::money_to_text(s, 1), s < 0);
    }
    set_formatted(total_label, "ISM_05_01", "TOTAL_S");
    set_signed_text(total_score, Misc::money_to_text(total, 1), total < 0);
}

// Fills the weekly history followed by the current rating, and sets the vertical range. The range
// always includes zero and is never empty: all zeros give top 1 and bottom 0, while values from
// -300 to 500 give 501 and -300.
int32_t InfoSubMenuScoreAndGoal::score_graph(int64_t (&values)[52], int64_t& top, int64_t& bottom)
{
    static_assert(history_points == 52);
    // Rounds to whole units and then scales by 100, so 12.4 becomes 1200. The clamp keeps the
    // product at 1e14 at most, well inside int64_t; NaN and infinity count as 0.
    auto hundreds = [](float v) {
        const double r = std::round(static_cast<double>(v));
        return std::isfinite(r) ? static_cast<int64_t>(std::clamp(r, -1e12, 1e12)) * 100 : 0;
    };
    for (int32_t i = 0; i < Game::rating_weeks; ++i)
        values[i] = hundreds(game.rating_history[i]);
    values[Game::rating_weeks] = hundreds(game_play.rating(0, 1));
    const auto [lo, hi] = std::minmax_element(std::begin(values), std::end(values));
    top = *hi > 0 ? *hi + 1 : 1;
    bottom = *lo < 0 ? *lo : 0;
    return history_points;
}

bool InfoSubMenuScoreAndGoal::time_bar_width(int32_t w, int32_t& out)
{
    // Saved day numbers may lie anywhere: the differences are taken wide.
    const int64_t n = int64_t{game.deadline} - game_clock.first_day;
    // A game without a time limit (no deadline) or one that ends where it
    // starts has no share to show.
    if (game.deadline == 0 || n <= 0)
        return false;
    // Elapsed days are held between 0 and the full span, so a clock before the start or past the
    // deadline still gives a valid share.
    const int64_t e = std::clamp<int64_t>(int64_t{game_clock.day} - game_clock.first_day, 0, n);
    // The fill starts at 20 and stops at w - 7. With w = 207 and 100 days, day 0 gives 20, day 50
    // gives 120, and day 95 would give 210 but is cut to 200.
    const int64_t grown = 20 + (int64_t{w} - 7) * e / n;
    out = static_cast<int32_t>(
        std::clamp<int64_t>(std::min<int64_t>(grown, int64_t{w} - 7), INT32_MIN, INT32_MAX));
    return true;
}

void InfoSubMenuScoreAndGoal::fill_goals()
{
    set_formatted(start_label, "ISM_05_02", "G_START");
    set_formatted(end_label, "ISM_05_02", "G_END");
    set_control_text(start_date, date.to_text(game_clock.first_day, 0, 0));
    set_control_text(end_date, date.to_text(game.deadline, 0, 0));
    set_formatted(game_time, "ISM_05_02", "GAMETIME",
                  basic_texts.duration_text(game_clock.first_day, game_clock.day, 1, 0));
    // Adds the time since real_stamp to the stored play time, then divides by 60. A play_time of
    // 3600 and a stamp 600 seconds ago make 4200 seconds, shown as 70 minutes.
    const double minutes = static_cast<double>(int64_t{game_clock.play_time} +
                                               plat::calendar_time() - game_clock.real_stamp) /
                           60.0;
    set_formatted(real_time, "ISM_05_02", "REALTIME",
                  basic_texts.time_span_text(0.0, minutes, 1, 0));

    DialogObject* bar = object_of(time_bar);
    DialogObject* fill = object_of(time_bar_fill);
    int32_t w = 0, h = 0, fw = 0, fh = 0;
    if (bar && fill) {
        bar->get_size(w, h);
        // Reads the current size first because only the width changes. Without a usable time limit
        // the fill keeps the size it had.
        fill->get_size(fw, fh);
        if (time_bar_width(w, fw))
            fill->set_size(fw, fh);
    }

    // Main goals first, then side goals, through the same array. tick() must run before the next
    // pass clears it, or the main rows would look up side goals.
    for (int kind = 0; kind < 2; ++kind) {
        if (!goal_list)
            break;
        goal_list->clear(0);
        const int32_t count =
            std::clamp(kind == 0 ? game.main_goal_count : game.side_goal_count, 0, Game::max_goals);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t number = kind == 0 ? i : side_goal_base + i;
            goal_list->add(&number);
        }
        ScrollList& list = kind == 0 ? main_goals : side_goals;
        list.set_row_count(goal_list->count());
        list.tick(this);
    }
}

// A scenario takes precedence, and the sandbox is looked up only when no scenario row is found.
// With neither, text and heading are set empty.
void InfoSubMenuScoreAndGoal::fill_description()
{
    const ScenarioRow* s = played_scenario();
    const SandboxRow* b = s ? nullptr : played_sandbox();
    std::string text, heading;
    if (s) {
        if (const ScenarioLists* l = scenario_res.lists(*s))
            text = l->description;
        heading = bounded(s->title, sizeof s->title);
    } else if (b) {
        text = sandbox_res.description(*b);
        const std::string name = bounded(b->name, sizeof b->name);
        heading = format_text(text_of("HOTELCAMPAIGN", "SandBoxTitle"), int32_t{game.sandbox_row},
                              name.c_str());
    }
    DialogTextScroll* scroll = nullptr;
    // The description control may be a scrolling text or an ordinary one; both need a new layout
    // after the text changes.
    if (dialog_manager.find_text_scroll(description, scroll)) {
        scroll->set_text(text.c_str());
        scroll->relayout();
    } else {
        set_control_text(description, text.c_str());
        if (DialogObject* o = object_of(description))
            o->relayout();
    }
    set_control_text(title, heading.c_str());
    if (DialogObject* p = object_of(picture)) {
        if (s)
            p->set_picture_by_name(bounded(s->picture, sizeof s->picture).c_str());
        else if (b && b->image[0])
            p->set_picture_by_name(bounded(b->image, sizeof b->image).c_str());
    }
}

void InfoSubMenuScoreAndGoal::draw_graph()
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!screen_rect(graph, x1, y1, x2, y2))
        return;
    int64_t values[history_points];
    int64_t top = 1, bottom = 0;
    const int32_t n = score_graph(values, top, bottom);
    draw_area_graph(x1, y1, x2, y2, values, n, top, bottom);
}

// Runs whenever the group is drawn, so it checks for itself that the menu is visible and on the
// score page. The cast relies on menu 56 being this class.
void InfoSubMenuScoreAndGoal::draw_callback(DialogGroup&)
{
    Menu* m = nullptr;
    if (!menu_manager.get_menu(56, m) || !m)
        return;
    auto* self = static_cast<InfoSubMenuScoreAndGoal*>(m);
    if (self->is_visible() && self->current_page == 0)
        self->draw_graph();
}
