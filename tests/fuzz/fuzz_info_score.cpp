// The score and goals and secret items pages over saved values: a game record
// as a saved game holds it (goal counts, types and targets, the sandbox row,
// the score history), the clock's day numbers, a frame width and the player's
// delighted-guest records of any town, customer and firm; every page filled,
// every goal row and guest row ticked, the graph planned. No dialogs exist,
// so only the look-ups, the arithmetic and the texts run.
#include "FuzzSupport.h"

#include "detail/i_infomenu.h"
#include "detail/i_infosubmenuscoreandgoal.h"
#include "detail/i_infosubmenusecretitem.h"
#include "en/GameClock.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "ilib/Date.h"
#include "ilib/Dynarr.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int32_t take(const uint8_t*& data, size_t& size)
{
    int32_t v = 0;
    const size_t n = std::min(size, sizeof v);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

// A day number the calendar can hold, as the clock's record keeps them.
int32_t day_of(int32_t v)
{
    const int64_t span = int64_t{Date::last_day} - Date::first_day + 1;
    return static_cast<int32_t>(Date::first_day + (int64_t{v} % span + span) % span);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static int32_t player = 0;
    if (player == 0) {
        player = group_list.add_new("Player", "PL", 0.0f);
        group_list.player_group_number = player;
    }
    auto image = std::make_unique<GameImage>();
    std::memset(image.get(), 0, sizeof *image);
    const size_t n = std::min(size, sizeof *image);
    std::memcpy(image.get(), data, n);
    data += n;
    size -= n;
    game.load_image(*image);
    game.deadline = take(data, size) & 1 ? 0 : day_of(game.deadline);
    game_clock.first_day = day_of(take(data, size));
    game_clock.day = day_of(take(data, size));
    const int32_t width = take(data, size);

    Group* g = group_list.get(player);
    g->awards->clear(0);
    while (size >= sizeof(GroupAward)) {
        GroupAward a{};
        std::memcpy(&a, data, sizeof a);
        data += sizeof a;
        size -= sizeof a;
        g->awards->add(&a);
    }

    fuzz::guarded([&] {
        InfoSubMenuScoreAndGoal score;
        score.goal_list = std::make_unique<Dynarr>(sizeof(int32_t), 30);
        for (int8_t p = -1; p <= 3; ++p)
            score.select_page(p, true);
        score.update();
        for (int32_t number = 0; number < 2 * Game::max_goals; ++number)
            score.goal_list->add(&number);
        for (int32_t i = 0; i < score.goal_list->count(); ++i) {
            InfoSubMenuScoreAndGoalGoalsGoalRecord row;
            row.set_index(i);
            row.tick(&score);
        }
        int64_t values[52];
        int64_t top = 0, bottom = 0;
        InfoSubMenuScoreAndGoal::score_graph(values, top, bottom);
        std::vector<AreaGraphColumn> columns;
        bool band = false;
        int32_t y1 = 0, y2 = 0;
        plan_area_graph(0, 0, 500, 280, values, 52, top, bottom, columns, band, y1, y2);
        int32_t w = 0;
        InfoSubMenuScoreAndGoal::time_bar_width(width, w);

        InfoSubMenuSecretItem secret;
        secret.select_page(0, true);
        secret.select_page(1, true);
        secret.update();
        for (int32_t i = 0; i <= InfoSubMenuSecretItem::record_count(); ++i) {
            InfoSubMenuSecretItemFullSatisfactionListRecord row;
            row.set_index(i);
            row.tick(&secret);
        }
    });
    return 0;
}
