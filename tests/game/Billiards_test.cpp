// Pool and snooker: who plays and who looks on, the turns, the game's
// length from the starter's first shot, the onlooker's wander, the cue's
// fetching and its limit, the walk aside at the end and what the table
// and the guests are left with.
#include "UnitHandFixture.h"

#include "activities/GuestActivityTable.h"
#include "firms/Opinion.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "rooms/Layout.h"
#include "rooms/RoomKinds.h"
#include "support/SharedRandomDraw.h"
#include "support/TestParty.h"
#include "units/OrderQueue.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using unit_test::HandTest;

// A room with one pool and one snooker table, and helpers that drop a guest into a chosen step of
// the game and run one step at a time. The step numbers recur in every test: 3 picks a table, 4
// waits for a cue, 7 stands at the table, 8 is the shot, 9 puts the cue back, 10 steps aside and
// waits, 11 ends normally and 12 ends after a failure.
class BilliardsTest : public HandTest
{
public:
    RoomKind4* room = nullptr;
    ItemBilliardTable* pool = nullptr;
    ItemBilliardTable* snooker = nullptr;

    void SetUp() override
    {
        HandTest::SetUp();
        room = &dynamic_cast<RoomKind4&>(add_room(4, 4, 20, 20, 4));
        Layout* layout = layout_list.get(layout_list.add_new(4, 0));
        room->layout = layout->number;
        std::vector<ItemInteract> shots{position(1, 1, -cell, 0, -cell, cell),
                                        position(1, 1, cell, 0, cell, cell)};
        pool = table(122, 12, 12, shots);
        snooker = table(123, 16, 16, shots);
    }
    void TearDown() override
    {
        OpinionList::clear();
        HandTest::TearDown();
    }
    // The spots come in by value and are moved into the definition, so SetUp can hand the same
    // shots vector to both tables.
    ItemBilliardTable* table(int32_t type, int32_t x, int32_t y, std::vector<ItemInteract> spots)
    {
        auto* it = make<ItemBilliardTable>(add_def(36, type, std::move(spots)), at(x), at(y));
        it->room = room->number;
        it->set_rect_fields(x, y, x, y);
        add_test_room_item(*room, it->number);
        return it;
    }
    UnitGuest& guest(int32_t cx = 8, int32_t cy = 8)
    {
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(cx, cy, 3));
        g.block.room = 1;
        return g;
    }
    // Forces the step right after the action starts, so nothing the skipped steps would have done
    // has happened: a test that begins past step 3 must start and join the table itself. The value
    // is the game's length in game minutes. A failed assertion here leaves only this helper, not
    // the calling test.
    static void play(UnitGuest& g, ActivityNumber game, int32_t step, int32_t value = 30)
    {
        ASSERT_EQ(g.start_action(game, g.room_at_position(), value), 1);
        g.action.step = step;
    }
    // Emptying the queue first means that whatever it holds afterwards was ordered by this one
    // step, which is what walk_of relies on.
    static void tick(UnitGuest& g)
    {
        g.order_queue->destroy();
        g.activity_step();
    }
    // Moves the clock only; no guest acts until its next tick.
    static void pass(uint32_t ms) { game_sys.total_game_time += ms; }
    // Orders are numbered from 1. Gives the first walk, or null when there is none; the order
    // belongs to the guest's queue, so read it before the next tick empties that queue.
    static const Order* walk_of(const UnitGuest& g)
    {
        for (int32_t n = 1; n <= g.order_queue->count(); ++n)
            if (g.order_queue->get(n)->type == ORDER_WALK)
                return g.order_queue->get(n);
        return nullptr;
    }
};

TEST_F(BilliardsTest, TwoPlayThenTwoLookOnAndAFifthIsRefused)
{
    UnitGuest& lead = guest();
    std::vector<UnitGuest*> mates{&guest(9, 8), &guest(10, 8), &guest(11, 8)};
    make_test_party(lead, {mates[0], mates[1], mates[2]});
    play(lead, ACT_PLAY_POOL, 3);
    tick(lead);
    EXPECT_EQ(lead.action.step, 4);
    EXPECT_EQ(lead.target_item, pool->number);
    // The order of joining decides the roles: the leader and mates[0] fill team1, then mates[1]
    // and mates[2] fill team2.
    for (UnitGuest* m : mates) {
        play(*m, ACT_PLAY_POOL, 3);
        tick(*m);
        EXPECT_EQ(m->action.step, 4);
    }
    EXPECT_TRUE(pool->in_team1(lead.unit_number) && pool->in_team1(mates[0]->unit_number));
    EXPECT_TRUE(pool->in_team2(mates[1]->unit_number) && pool->in_team2(mates[2]->unit_number));
    // A companion of another party that came to the same table.
    UnitGuest& other = guest(12, 8);
    UnitGuest& fifth = guest(13, 8);
    make_test_party(other, {&fifth});
    // The other leader is put at the table by hand without joining it, so the four guests seated
    // above are the ones that fill it when the fifth tries.
    play(other, ACT_PLAY_POOL, 4);
    other.set_target_item(pool->number);
    play(fifth, ACT_PLAY_POOL, 3);
    tick(fifth);
    EXPECT_EQ(fifth.action.step, 12);
    EXPECT_EQ(fifth.target_item, 0);
    // Onlookers need no cue; a companion without its leader's game fails.
    tick(*mates[1]);
    // One tick takes a team2 guest past step 4, where a player without a cue would stay and keep
    // looking.
    EXPECT_EQ(mates[1]->action.step, 5);
    lead.end_all_actions();
    play(*mates[2], ACT_PLAY_POOL, 3);
    tick(*mates[2]);
    EXPECT_EQ(mates[2]->action.step, 12);
}

TEST_F(BilliardsTest, OnlyTheCurrentPlayerShootsAndTurnsGoRoundThePlayers)
{
    UnitGuest& a = guest();
    UnitGuest& b = guest(9, 9);
    UnitGuest& c = guest(10, 9);
    make_test_party(a, {&b, &c});
    // Starting a game and joining it are separate calls, and the starter joins as well. Joining in
    // the order a, b, c puts a at player index 0, b at 1 and c among the onlookers.
    ASSERT_TRUE(pool->start(a.unit_number));
    for (UnitGuest* u : {&a, &b, &c})
        ASSERT_TRUE(pool->join(u->unit_number));
    play(a, ACT_PLAY_POOL, 7);
    play(b, ACT_PLAY_POOL, 7);
    play(c, ACT_PLAY_POOL, 7);
    tick(b);
    EXPECT_EQ(b.action.step, 7) << "not its turn";
    tick(a);
    EXPECT_EQ(a.action.step, 8);
    tick(a);
    EXPECT_EQ(a.action.step, 7) << "back to the table after the shot";
    EXPECT_EQ(pool->current_player, 1);
    seed_next_draw(20000); // the onlooker keeps its place
    tick(c);
    EXPECT_EQ(c.action.step, 7);
    tick(b);
    EXPECT_EQ(b.action.step, 8);
    tick(b);
    EXPECT_EQ(pool->current_player, 0) << "the turn wraps to the first player";
    // The current player leaves: the turn passes on to the next.
    pool->current_player = 0;
    // The check goes through current_player instead of a fixed slot, so it holds whether b moves
    // down to the freed place or the index moves on to b.
    pool->leave(a.unit_number);
    EXPECT_EQ(pool->team1[pool->current_player], b.unit_number);
}

TEST_F(BilliardsTest, TheGameLastsFromTheStartersFirstTurnAndEndsTheCompanionsToo)
{
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 9);
    make_test_party(lead, {&mate});
    ASSERT_TRUE(pool->start(lead.unit_number));
    ASSERT_TRUE(pool->join(lead.unit_number));
    ASSERT_TRUE(pool->join(mate.unit_number));
    play(lead, ACT_PLAY_POOL, 7, 2);
    // Gives the turn to the companion, so the leader cannot shoot and leaves step 7 only when its
    // time is up.
    pool->current_player = 1;
    // Time spent before the first tick at step 7 must not count: these 100000 ms are far more than
    // the whole game of 2 game minutes, which is 5000 ms at 2500 ms each.
    pass(100000);
    tick(lead);
    const uint32_t first = lead.action.start_ms;
    EXPECT_EQ(first, game_sys.total_game_time) << "the clock starts at the first turn";
    pass(5000); // two game minutes exactly: not yet over
    tick(lead);
    EXPECT_EQ(lead.action.step, 7);
    // The limit is strict: 5000 ms elapsed still plays, 5001 ms ends the game.
    pass(1);
    tick(lead);
    EXPECT_EQ(lead.action.step, 9);
    play(mate, ACT_PLAY_POOL, 7, 0);
    // The turn goes back to the leader's slot, so the companion has no shot to take and can only
    // follow the leader out.
    pool->current_player = 0;
    tick(mate);
    EXPECT_EQ(mate.action.step, 9) << "the leader is at 9";
}

TEST_F(BilliardsTest, AnOnlookerWandersOnlyAtTheLowestDraw)
{
    UnitGuest& lead = guest();
    UnitGuest& p = guest(9, 9);
    UnitGuest& o = guest(10, 9);
    make_test_party(lead, {&p, &o});
    ASSERT_TRUE(pool->start(lead.unit_number));
    for (UnitGuest* u : {&lead, &p, &o})
        ASSERT_TRUE(pool->join(u->unit_number));
    play(lead, ACT_PLAY_POOL, 9);
    // The draws sit on both sides of the cut: 32 still walks and 33 does not. With 32767 as the
    // highest draw, that is 33 values in 32768, about one in a thousand.
    for (const auto& [draw, walks] : {std::pair{0u, true}, std::pair{32u, true},
                                      std::pair{33u, false}, std::pair{32767u, false}}) {
        play(o, ACT_PLAY_POOL, 7);
        // The leader has to be back at step 7, because a companion whose leader is at 9 goes on to
        // 9 itself instead of looking on.
        lead.action.step = 7;
        seed_next_draw(draw);
        tick(o);
        EXPECT_EQ(walk_of(o) != nullptr, walks) << draw;
        EXPECT_EQ(o.action.step, 7);
        o.end_all_actions();
    }
}

TEST_F(BilliardsTest, AtTheEndACompanionStepsAsideByTheGamesRadius)
{
    for (const auto& [game, table, radius] :
         {std::tuple{ACT_PLAY_SNOOKER, snooker, 0}, std::tuple{ACT_PLAY_POOL, pool, 2}}) {
        SCOPED_TRACE(game);
        float farthest = 0.0f;
        int32_t walks = 0;
        // The place to step to can differ from round to round, so six rounds gather the farthest
        // walk and the number of walks, and the radius is judged on the sum of them.
        for (int32_t k = 0; k < 6; ++k) {
            UnitGuest& lead = guest();
            UnitGuest& mate = guest(9, 9);
            make_test_party(lead, {&mate});
            // The rounds share one table, and the game of the round before has not been closed by
            // its leader, so it is cleared before the next start.
            table->reset();
            ASSERT_TRUE(table->start(lead.unit_number));
            ASSERT_TRUE(table->join(lead.unit_number));
            ASSERT_TRUE(table->join(mate.unit_number));
            play(lead, game, 10);
            play(mate, game, 10);
            tick(mate);
            EXPECT_EQ(mate.action.step, 10) << "waits for its leader";
            // The own cell is taken by the guest itself: no walk at all.
            if (const Order* w = walk_of(mate)) {
                ++walks;
                // Distances are in cells and taken per axis, so the radius bounds a square around
                // the guest, not a circle.
                const float dx = std::fabs(static_cast<float>(w->p[0]) - mate.position.x) / cell;
                const float dy = std::fabs(static_cast<float>(w->p[1]) - mate.position.y) / cell;
                farthest = std::max({farthest, dx, dy});
            }
            lead.action.step = 11;
            tick(mate);
            EXPECT_EQ(mate.action.step, 11);
            mate.end_all_actions();
            lead.end_all_actions();
            clear_town_customers();
        }
        // Half a cell of slack allows for where in a cell the guest stands and the walk ends: pool
        // may reach 2.5 cells. For snooker no walk is expected, so the farthest stays 0 and the
        // next check is the one that tells.
        EXPECT_LE(farthest, static_cast<float>(radius) + 0.5f);
        EXPECT_EQ(walks > 0, radius > 0);
    }
}

TEST_F(BilliardsTest, TheCueIsLookedForEvery3000MsAndMoreThanTenTriesFail)
{
    UnitGuest& g = guest();
    play(g, ACT_PLAY_POOL, 3);
    tick(g);
    ASSERT_EQ(g.action.step, 4);
    int32_t looks = 0;
    const uint32_t begun = game_sys.total_game_time;
    // The cap of 400 rounds of 100 ms, 40000 ms in all, only stops a guest that never gives up.
    for (int32_t t = 0; t < 400 && g.action.step == 4; ++t) {
        const int32_t before = g.action.tries;
        tick(g);
        // A look shows as a changed try count or, for the last one, as leaving step 4.
        looks += g.action.tries != before || g.action.step != 4 ? 1 : 0;
        pass(100);
    }
    // Eleven looks have ten gaps of 3000 ms, so the last falls at 30000 ms; the loop then adds its
    // 100 ms, giving 30100, inside the bounds below.
    EXPECT_EQ(looks, 11);
    EXPECT_EQ(g.action.step, 12);
    EXPECT_FALSE(pool->in_team1(g.unit_number)) << "it left the players";
    EXPECT_GE(game_sys.total_game_time - begun, 30000u) << "a look every 3000 ms";
    EXPECT_LT(game_sys.total_game_time - begun, 30000u + 200u);
}

TEST_F(BilliardsTest, LeavingResetsTheStartersTableAndEmptiesTheHands)
{
    // The normal end and the failed one must clean up alike.
    for (const int32_t step : {11, 12}) {
        SCOPED_TRACE(step);
        UnitGuest& lead = guest();
        UnitGuest& mate = guest(9, 9);
        make_test_party(lead, {&mate});
        pool->reset();
        ASSERT_TRUE(pool->start(lead.unit_number));
        ASSERT_TRUE(pool->join(lead.unit_number));
        ASSERT_TRUE(pool->join(mate.unit_number));
        play(mate, ACT_PLAY_POOL, step);
        mate.carried_type[0] = 5;
        // The companion goes first, while the game is still running; once the starter leaves, the
        // table is reset and its teams are empty.
        tick(mate);
        EXPECT_EQ(mate.target_item, 0);
        EXPECT_EQ(mate.carried_type[0], 0);
        EXPECT_FALSE(pool->in_team1(mate.unit_number));
        EXPECT_EQ(pool->running, 1) << "a companion leaves the game running";
        EXPECT_FALSE(mate.has_action(ACT_PLAY_POOL));
        play(lead, ACT_PLAY_POOL, step);
        lead.carried_type[1] = 5;
        tick(lead);
        EXPECT_EQ(pool->running, 0);
        EXPECT_EQ(pool->team1_count + pool->team2_count, 0);
        EXPECT_EQ(lead.carried_type[1], 0);
        EXPECT_EQ(lead.target_item, 0);
        clear_town_customers();
    }
}

TEST_F(BilliardsTest, TheLeaderWaitsForPlayingCompanionsButNotForOneThatLeftTheGame)
{
    UnitGuest& lead = guest();
    UnitGuest& mate = guest(9, 9);
    make_test_party(lead, {&mate});
    ASSERT_TRUE(pool->start(lead.unit_number));
    ASSERT_TRUE(pool->join(lead.unit_number));
    ASSERT_TRUE(pool->join(mate.unit_number));
    play(lead, ACT_PLAY_POOL, 10);
    play(mate, ACT_PLAY_POOL, 9);
    tick(lead);
    EXPECT_EQ(lead.action.step, 10) << "the companion still puts its cue back";
    // The companion is still in the party; the leader stops waiting because its action is gone.
    mate.end_all_actions();
    tick(lead);
    EXPECT_EQ(lead.action.step, 11);
}

TEST_F(BilliardsTest, AGuestOutsideAnyRoomEndsTheGameInsteadOfWaiting)
{
    // Placed directly, since guest() would write room 1 into the block.
    auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(30, 30, 3));
    ASSERT_EQ(g.room_at_position(), 0);
    ASSERT_EQ(g.start_action(ACT_PLAY_SNOOKER, 0, 10), 1);
    // No step is forced here: the game runs from its own beginning, and three ticks must be enough
    // for it to give up and remove its action.
    for (int32_t t = 0; t < 3; ++t)
        tick(g);
    EXPECT_FALSE(g.has_action(ACT_PLAY_SNOOKER));
}

} // namespace
