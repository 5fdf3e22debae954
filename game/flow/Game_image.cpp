// The game record to and from the save file's block.
#include "flow/Game.h"

#include <cstring>

namespace {

// Field by field: the block's fields lie unaligned.
template <class From, class To> void copy_goal(const From& f, To& t)
{
    t.type = f.type;
    t.optional = f.optional;
    t.param1 = f.param1;
    t.target = f.target;
    t.param2 = f.param2;
    t.active = f.active;
    t.points = f.points;
    // The size is the target's, so both sides must declare these arrays with equal lengths.
    std::memcpy(t.text, f.text, sizeof t.text);
    std::memcpy(t.title, f.title, sizeof t.title);
    std::memcpy(t.third_text, f.third_text, sizeof t.third_text);
}

// One list serves both directions: saving has Game as the source, loading has GameImage. A field
// added here travels both ways; one left out keeps its present value on loading.
template <class From, class To> void copy_record(const From& f, To& t)
{
    std::memcpy(t.help_text, f.help_text, sizeof t.help_text);
    std::memcpy(t.help_subtext, f.help_subtext, sizeof t.help_subtext);
    t.floor_display_mode = f.floor_display_mode;
    t.finished = f.finished;
    t.end_result = f.end_result;
    t.souvenirs = f.souvenirs;
    t.wishes_granted = f.wishes_granted;
    std::memcpy(t.room_unlocks, f.room_unlocks, sizeof t.room_unlocks);
    t.guests_moved = f.guests_moved;
    t.campaign_seed = f.campaign_seed;
    t.campaign_chapter = f.campaign_chapter;
    t.scenario = f.scenario;
    t.sandbox_row = f.sandbox_row;
    t.all_goals_required = f.all_goals_required;
    t.main_goal_count = f.main_goal_count;
    t.side_goal_count = f.side_goal_count;
    // All slots are copied whatever the counts say, so the block has the same extent for each
    // game.
    for (int i = 0; i < Game::max_goals; ++i) {
        copy_goal(f.main_goals[i], t.main_goals[i]);
        copy_goal(f.side_goals[i], t.side_goals[i]);
    }
    t.goal_period = f.goal_period;
    // load_saved replaces this value afterwards with a deadline counted from the loaded day.
    t.deadline = f.deadline;
    std::memcpy(t.rating_history, f.rating_history, sizeof t.rating_history);
}

} // namespace

void Game::save_image(GameImage& out) const
{
    copy_record(*this, out);
}

void Game::load_image(const GameImage& in)
{
    copy_record(in, *this);
}
