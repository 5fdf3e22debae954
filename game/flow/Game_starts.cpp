// The game starts: the date, the new game's picture folders, the player's
// group and towns, the first hotel, the money and the camera.
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "flow/Tutorial.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/services/MenuServices.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "flow/EconomyIndex.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "ilib/Date.h"
#include "ilib/Misc.h"
#include "services/ScreenServices.h"
#include "tables/FirmDefTables.h"
#include "win32/Clock.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <vector>

namespace {

constexpr int32_t start_year = 2009;
constexpr float start_minute = 480.0f;
constexpr float day_minutes = 1440.0f;
constexpr int32_t view_town = 3;
constexpr int32_t input_town = 2;

constexpr int32_t menu_top = 16;
constexpr int32_t menu_bottom = 18;
// The hotel view: 45 degrees around, 50 down.
constexpr float hotel_heading = 0.7854f;
constexpr float hotel_pitch = 0.8727f;
// Credited before the first hotel is bought so that the purchase never
// fails for money; corrected to the start money after.
constexpr float building_allowance = 25266366.0f;
constexpr uint32_t max_combination_tests = 100000;

constexpr float start_money_table[9] = {7400000.0f, 5000000.0f, 4600000.0f, 4200000.0f, 3800000.0f,
                                        3400000.0f, 3000000.0f, 2600000.0f, 2400000.0f};

// The new game's picture folders.
void open_new_folders()
{
    snapshots.open_folder("NEWGAME");
    album.open_folder("NEWGAME");
    capture_video.open_folder("NEWGAME");
}

// The clock on the start date, and the new game's picture folders.
void date_and_folders(int32_t year, int32_t month, int32_t day, bool economy)
{
    const int32_t first = date.to_day(year, month, day);
    game_clock.init(year, month, day, 0.0f, first, 0.0f, day_minutes);
    game_clock.minute = start_minute;
    open_new_folders();
    if (economy)
        economy_index.reset();
}

void view_to_town()
{
    world_view.reset();
    world_view.set_view(view_town);
    view_input.set_mode(input_town);
}

Group* player()
{
    return group_list.get(group_list.player_group_number);
}

void look_at(const D3DVECTOR& p)
{
    CamMan* m = world_view.camera(world_view.view);
    if (!m)
        return;
    CameraView t;
    m->get_target_state(t);
    t.focus = p;
    t.heading = hotel_heading;
    t.pitch = hotel_pitch;
    t.distance = camera_limits.max_zoom_ext;
    m->set_target_state(t);
}

void look_at_first_place()
{
    if (const Place* p = place_list.get(1))
        look_at(p->get_position());
}

// Start money is no income: it goes to the cash and equity accounts alone,
// as the money key's does, so that a game opens with no profit or loss.
void credit_start_money(Group& g, float x)
{
    g.add_to_account(0, x);
    g.add_to_account(5, x);
}

// The group's money made the start money, the difference charged to the
// firm's cash as well.
void correct_money(Group& g, Firm* firm, float money)
{
    const float d = g.cash - money;
    credit_start_money(g, -d);
    if (firm)
        firm->add_to_account(0, -d);
}

void unlock_scenario_rooms(const ScenarioRow& r)
{
    if (r.unlock_count == ScenarioRow::every) {
        for (int32_t k = 1; k <= Game::room_kinds; ++k)
            game.unlock_room_type(k, 0);
        return;
    }
    if (const ScenarioLists* l = scenario_res.lists(r))
        for (int16_t k : l->unlocks)
            if (k != 0)
                game.unlock_room_type(k, 0);
}

// The land's plots, bought where the group can afford them, and a firm of
// the row on a spot they give; its number, 0 when none was built.
int32_t build_on(Group& g, Land& land, int32_t row, const int32_t* plots, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (g.can_afford_plot(land.index, plots[i]))
            g.buy_plot(land.index, plots[i]);
    int32_t x = 0, y = 0, direction = 0;
    if (!land.random_firm_spot(row, plots, count, x, y, direction))
        return 0;
    return g.build_firm(town_array.current, row, land.index, x, y, direction);
}

// A firm of the row on plot 1 of the place's land, bought when the group
// can afford it, at the land's corner facing 270 degrees; its number, 0
// when the place, its land or the plot is not there.
int32_t build_on_first_plot(Group& g, int32_t place, int32_t row)
{
    const Place* p = place_list.get(place);
    Land* land = p ? p->get_land() : nullptr;
    if (!land || !g.can_afford_plot(land->index, 1))
        return 0;
    g.buy_plot(land->index, 1);
    return g.build_firm(town_array.current, row, land->index, 0, 0, 270);
}

// Whether the place's land lies in the current town's world.
bool in_current_town(const Place& p)
{
    const Town* t = town_array.current_town();
    return t && p.world && p.world == world_array.get(t->world);
}

// A fresh message centre, and an inbox for every firm that keeps one.
void restart_messages()
{
    message_center.free();
    message_center.init();
    for (int32_t n = firm_list.count(); n >= 1; --n)
        if (Firm* f = firm_list.get(n))
            if (f->inbox)
                f->inbox->init(n);
}

} // namespace

// ---- combinations of k plot numbers out of n, in lexicographic order

namespace {

struct Combinations
{
    int32_t n = 0, k = 0;
    uint64_t count = 0, index = 0;
    int32_t items[Game::max_site_plots] = {};
} combinations;

} // namespace

void combination_start(int32_t n, int32_t k)
{
    Combinations& c = combinations;
    c.n = std::clamp(n, 0, Game::max_site_plots);
    c.k = std::clamp(k, 0, c.n);
    // 64 bits: C(20, 10) already exceeds what the multiplication in 32
    // bits keeps.
    uint64_t count = 1;
    for (int32_t i = 1; i <= c.k; ++i)
        count = count * static_cast<uint64_t>(c.n - c.k + i) / static_cast<uint64_t>(i);
    c.count = count;
    c.index = 0;
    for (int32_t i = 0; i < c.k; ++i)
        c.items[i] = i + 1;
}

uint64_t combination_count()
{
    return combinations.count;
}

void combination_next()
{
    Combinations& c = combinations;
    if (++c.index >= c.count) {
        combination_start(c.n, c.k);
        return;
    }
    int32_t i = c.k - 1;
    while (i >= 0 && c.items[i] == c.n - c.k + i + 1)
        --i;
    if (i < 0)
        return;
    ++c.items[i];
    for (int32_t j = i + 1; j < c.k; ++j)
        c.items[j] = c.items[j - 1] + 1;
}

int32_t combination_get(int32_t i)
{
    return i >= 0 && i < combinations.k ? combinations.items[i] : 0;
}

void combination_copy(int32_t* out)
{
    std::copy(combinations.items, combinations.items + combinations.k, out);
}

float Game::start_money(int32_t difficulty)
{
    return start_money_table[std::clamp(difficulty, 0, 8)];
}

int32_t Game::random_duzav_type()
{
    std::vector<int32_t> rows;
    for (int32_t r = 1; r <= firm_res.count; ++r) {
        const FirmDefRow* d = firm_res.row(r);
        if (d && strncasecmp(d->head.name, "Test", 4) != 0 && duzav_type_choice != 0 &&
            FirmType::is_duzav_type(r) && FirmType::id_of(r) - 1 == duzav_type_choice)
            rows.push_back(r);
    }
    if (rows.empty())
        return 0;
    const int32_t n = rows.size() == 1 ? 1 : 1 + misc.random(static_cast<int32_t>(rows.size()));
    return rows[rows.size() - static_cast<size_t>(n)];
}

bool Game::find_duzav_site(int32_t firm_row, int32_t& place, int32_t* plots, int32_t& plot_count)
{
    struct Candidate
    {
        int32_t place = 0, k = 0;
        std::vector<std::array<int32_t, max_site_plots>> sets;
    };
    const FirmDefRow* def = firm_res.row(firm_row);
    if (!town_array.current_town() || !def)
        return false;
    const int32_t area = def->land_width * def->land_height;
    std::vector<Candidate> found;
    // Every place is bounded: the smallest plot count that fits ends it,
    // and so does the test budget when nothing fits.
    uint32_t budget = max_combination_tests;
    for (int32_t n = place_list.count(); n >= 1 && found.size() < max_site_places; --n) {
        const Place* p = place_list.get(n);
        Land* land = p ? p->get_land() : nullptr;
        if (!land || !in_current_town(*p))
            continue;
        const int32_t plots_there = std::min<int32_t>(land->plot_count, max_site_plots);
        // Plots with fewer cells together than the firm covers cannot hold
        // it: such sets are not tested.
        std::array<int32_t, max_site_plots + 1> cells{};
        for (int32_t k = 0; k < land->cell_count; ++k)
            if (const LandCell* cell = land->get_cell_by_index(k);
                cell && cell->plot() >= 1 && cell->plot() <= plots_there)
                ++cells[static_cast<size_t>(cell->plot())];
        for (int32_t k = 1; k <= plots_there && budget > 0; ++k) {
            Candidate c{n, k, {}};
            combination_start(plots_there, k);
            const uint64_t total = combination_count();
            for (uint64_t i = 0; i < total && budget > 0; ++i) {
                std::array<int32_t, max_site_plots> set{};
                combination_copy(set.data());
                combination_next();
                int32_t covered = 0;
                for (int32_t m = 0; m < k; ++m)
                    covered += cells[static_cast<size_t>(set[static_cast<size_t>(m)])];
                if (covered < area)
                    continue;
                --budget;
                if (land->plots_fit_firm(firm_row, set.data(), k) && c.sets.size() < max_site_sets)
                    c.sets.push_back(set);
            }
            if (!c.sets.empty()) {
                found.push_back(std::move(c));
                break;
            }
        }
    }
    if (found.empty())
        return false;
    const Candidate& c =
        found[static_cast<size_t>(misc.random(static_cast<int32_t>(found.size())))];
    const auto& set = c.sets[static_cast<size_t>(misc.random(static_cast<int32_t>(c.sets.size())))];
    place = c.place;
    plot_count = c.k;
    std::copy(set.begin(), set.begin() + c.k, plots);
    return true;
}

Firm* Game::build_first_hotel(int32_t firm_row, int32_t level)
{
    Group* g = player();
    if (!g)
        return nullptr;
    credit_start_money(*g, building_allowance);
    int32_t place = 0, count = 0;
    int32_t plots[max_site_plots] = {};
    Firm* firm = nullptr;
    if (find_duzav_site(firm_row, place, plots, count))
        if (Land* land = place_list.get(place)->get_land())
            firm = firm_list.get(build_on(*g, *land, firm_row, plots, count));
    if (firm)
        correct_money(*g, firm, start_money(level));
    else
        // No site, no hotel: the allowance goes back, whatever plots it paid
        // for staying the player's.
        credit_start_money(*g, -building_allowance);
    return firm;
}

void Game::new_game()
{
    date_and_folders(start_year, 1, 1, true);
    update_deadline();
    group_list.player_group();
    town_array.choose_towns(town_count);
    if (town_array.count() >= 1)
        town_array.set_current(1);
    view_to_town();

    int32_t t = 0;
    if (campaign_chapter != 0)
        t = pick_distinct_randoms(campaign_chapter);
    else if (duzav_type_choice != 0)
        t = random_duzav_type();
    Group* g = player();
    if (t != 0 && g) {
        const int32_t level = campaign_chapter != 0
                                  ? chapter_difficulty(campaign_level, campaign_chapter)
                                  : static_cast<int8_t>(game_settings.cfg.difficulty);
        if (Firm* firm = build_first_hotel(t, level)) {
            firm->random_name();
            look_at(firm->position);
        } else {
            look_at_first_place();
        }
    } else {
        if (const Town* town = town_array.current_town())
            world_view.camera_to_town_start(town->town_row);
        look_at_first_place();
    }
    world_view.update_mode();
    screen_services().loading_push_range(95);
    world_view.update(true);
    screen_services().loading_pop_range();
}

void Game::new_game_in_town(int32_t town_row)
{
    date_and_folders(start_year, 1, 1, true);
    set_goals(-1);
    group_list.player_group();
    // One town: a backdrop game left behind is put away first.
    town_array.set_current(0);
    town_array.clear();
    town_array.set_current(town_array.add_town(town_row));
    view_to_town();
    // The developers' town: two test firms on its first two places.
    const TownRecord* row = town_res.row(town_row);
    Group* g = player();
    if (row && strcasecmp(row->head.name, "test") == 0 && town_array.current_town() && g) {
        credit_start_money(*g, building_allowance);
        const struct
        {
            const char* firm;
            int32_t place;
        } tests[] = {{"TEST2", 2}, {"TEST", 1}};
        bool built_one = false;
        for (const auto& t : tests)
            if (const int32_t firm_row = firm_res.find(t.firm))
                if (const int32_t built = build_on_first_plot(*g, t.place, firm_row)) {
                    correct_money(*g, firm_list.get(built),
                                  start_money(static_cast<int8_t>(game_settings.cfg.difficulty)));
                    built_one = true;
                }
        // Neither firm built: the allowance goes back.
        if (!built_one)
            credit_start_money(*g, -building_allowance);
    }
    world_view.camera_to_town_start(town_row);
    world_view.update_mode();
    wait_for_async_loads();
    world_view.update(true);
}

int32_t Game::new_scenario_game(int32_t town_row, int32_t place, int32_t firm_row)
{
    date_and_folders(start_year, 1, 1, true);
    set_goals(-1);
    group_list.player_group();
    town_array.set_current(town_array.add_town(town_row));
    view_to_town();
    int32_t built = 0;
    Group* g = player();
    if (town_array.current_town() && g) {
        credit_start_money(*g, building_allowance);
        built = build_on_first_plot(*g, place, firm_row);
        correct_money(*g, firm_list.get(built),
                      start_money(static_cast<int8_t>(game_settings.cfg.difficulty)));
    }
    world_view.update_mode();
    world_view.update(true);
    return built;
}

void Game::start_scenario()
{
    const ScenarioRow* r = scenario != 0 ? scenario_res.find(scenario) : nullptr;
    if (r)
        date_and_folders(r->start_date[0], r->start_date[1], r->start_date[2], true);
    else
        date_and_folders(start_year, 1, 1, true);
    update_deadline();
    group_list.player_group();
    const ScenarioLists* l = r ? scenario_res.lists(*r) : nullptr;
    if (l && !l->towns.empty()) {
        std::vector<int32_t> rows(l->towns.begin(), l->towns.end());
        town_array.choose_towns(town_count, rows.data(), static_cast<int32_t>(rows.size()));
    } else {
        town_array.choose_towns(town_count);
    }
    if (r)
        unlock_scenario_rooms(*r);
    if (town_array.count() >= 1)
        town_array.set_current(1);
    view_to_town();
    if (Group* g = player(); g && r)
        credit_start_money(*g, r->init_player_cash - g->cash);
    if (const Town* town = town_array.current_town())
        world_view.camera_to_town_start(town->town_row);
    menu_services().show(menu_top);
    menu_services().show(menu_bottom);
    if (tutorial.is_active())
        tutorial.start();
    else
        tutorial.stop();
}

bool Game::load_saved(const char* path)
{
    if (!load_game_file(path))
        return false;
    if (const ScenarioRow* r = scenario != 0 ? scenario_res.find(scenario) : nullptr)
        unlock_scenario_rooms(*r);
    open_new_folders();
    if (const ScenarioRow* r = scenario != 0 ? scenario_res.find(scenario) : nullptr)
        goals_from_scenario(r);
    // The loaded day starts the game's time and its deadline.
    game_clock.first_day = game_clock.day;
    game_clock.real_stamp = plat::calendar_time();
    game_clock.play_time = 0;
    update_deadline();
    if (tutorial.is_active())
        tutorial.start();
    else
        tutorial.stop();
    if (Group* g = player())
        g->set_code_and_name(company_code, company_name);
    restart_messages();
    return true;
}

bool Game::start_sandbox(int32_t row)
{
    const SandboxRow* r = row != 0 ? sandbox_res.row(row) : nullptr;
    if (!r || !Misc::is_plain_name(r->save))
        return false;
    if (!load_game_file(r->save))
        return false;
    open_new_folders();
    sandbox_row = static_cast<int8_t>(row);
    restart_messages();
    return true;
}
