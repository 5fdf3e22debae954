// The random campaign: ten free games whose difficulty rises from 1 to the
// chosen level, each set up again identically from the campaign seed.
#include "flow/EndCon.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"

#include "en/GameSettings.h"
#include "en/services/MenuServices.h"
#include "firms/FirmType.h"
#include "ilib/Misc.h"
#include "tables/FirmDefTables.h"

#include <algorithm>
#include <cmath>
#include <strings.h>
#include <vector>

// Derives a campaign from three values: the level, the seed and the chapter number. Starting one
// draws the seed; each chapter's goals and hotel row are then worked out from that seed whenever
// they are asked for, so neither is kept in a list. SeedHold wraps both derivations, so the shared
// generator afterwards continues as if nothing had been drawn. Choosing a scenario goes its own
// way and takes its goals from a table row.
int32_t Game::campaign_level = 1;

namespace {

constexpr int32_t menu_campaign = 9;

// The generator's state, kept and given back.
class SeedHold
{
public:
    explicit SeedHold(uint32_t seed) : kept_(misc.get_seed()) { misc.set_seed(seed); }
    ~SeedHold() { misc.set_seed(kept_); }
    SeedHold(const SeedHold&) = delete;
    SeedHold& operator=(const SeedHold&) = delete;

private:
    uint32_t kept_;
};

bool hotel_row(int32_t row)
{
    const FirmDefRow* r = firm_res.row(row);
    return r && strncasecmp(r->head.name, "Test", 4) != 0 && FirmType::is_duzav_type(row);
}

} // namespace

void Game::start_random_campaign(int32_t level)
{
    // Passing -1 keeps the level of the campaign before.
    if (level != -1)
        campaign_level = level;
    const int32_t s = misc.random_step();
    campaign_seed = s > 0 ? s : -s;
    campaign_chapter = 1;
    duzav_type_choice = 1 + misc.random(5);
}

int32_t Game::chapter_difficulty(int32_t level, int32_t chapter)
{
    // Level 8, chapter 5 of ten: 7 * 4 / 9 + 1 = 4.11, so difficulty 4; chapter 1 gives 1 at every
    // level.
    const float d = static_cast<float>(level - 1) * static_cast<float>(chapter - 1) /
                        static_cast<float>(chapter_count - 1) +
                    1.0f;
    return std::clamp(static_cast<int32_t>(std::round(d)), 1, 8);
}

void Game::setup_campaign_chapter(int32_t chapter)
{
    const int32_t d = chapter_difficulty(campaign_level, chapter);
    SeedHold hold(static_cast<uint32_t>(campaign_seed));
    // One step is thrown away per earlier chapter, so each chapter draws from its own point of the
    // sequence.
    for (int32_t i = 1; i < chapter; ++i)
        misc.random_step();
    // The order matters: the first call draws the goal types, the second reads them back and
    // generates them again for difficulty d.
    set_goals(-1);
    set_goals(d);
}

void Game::next_campaign_chapter()
{
    // Without a win the number stays, and the same chapter is set up again.
    if (end_result > 0)
        ++campaign_chapter;
    setup_campaign_chapter(campaign_chapter);
    menu_services().show(menu_campaign);
}

int32_t Game::pick_distinct_randoms(int32_t count)
{
    SeedHold hold(static_cast<uint32_t>(campaign_seed));
    const int32_t rows = firm_res.count;
    std::vector<int32_t> hotels;
    for (int32_t r = 1; r <= rows; ++r)
        if (hotel_row(r))
            hotels.push_back(r);
    // Without a hotel row nothing can be drawn; with fewer rows than
    // chapters the draws repeat once every row was taken.
    if (hotels.empty())
        return 0;
    std::vector<int32_t> drawn;
    int32_t last = 0;
    // The draws of the earlier chapters are replayed, since only they tell which rows are already
    // taken; the last draw is this chapter's.
    for (int32_t i = 0; i < count; ++i) {
        // Without this the loop below would never find a free row once all were drawn.
        if (drawn.size() == hotels.size())
            drawn.clear();
        int32_t r = 0;
        do
            r = 1 + misc.random(rows);
        while (!hotel_row(r) || std::find(drawn.begin(), drawn.end(), r) != drawn.end());
        drawn.push_back(r);
        last = r;
    }
    return last;
}

void Game::select_scenario(int32_t number)
{
    const ScenarioRow* r = scenario_res.find(number);
    if (!r)
        return;
    scenario = number;
    const int32_t d = r->difficulty;
    const uint32_t kept = misc.get_seed();
    misc.randomize();
    // 0 leaves the number of towns to the difficulty; a negative count stands for its magnitude,
    // so -2 gives 2.
    if (r->town_count == 0)
        town_count = town_count_of(d);
    else
        town_count = r->town_count < 0 ? -r->town_count : r->town_count;
    clear_goals();
    game_settings.cfg.difficulty = static_cast<uint8_t>(d);
    // Sets goal_period, which update_deadline reads, so it has to come first.
    goals_from_scenario(r);
    update_deadline();
    misc.set_seed(kept);
}
