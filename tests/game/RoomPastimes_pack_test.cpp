// The demo pack's share of the room pastimes: the interaction scripts the
// pastimes and the party play by name, and the task table's group of room
// pastimes that the own-room stay draws from.
#include "PackTablesTest.h"

#include "activities/ActivityTypes.h"
#include "tables/InteractionScriptRes.h"
#include "tables/TaskRes.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class RoomPastimePackTest : public pack_tables::PackTablesTest
{};

// Each script runs one stage whatever the situation, playing motions the
// units have.
TEST_F(RoomPastimePackTest, ThePastimeScriptsPlayKnownMotionsInAnySituation)
{
    for (const char* name : {"MobilePhone", "UsePDA", "ReadBook", "EatSnack", "DrinkDrink",
                             "TakeRest", "z00TakeRest2", "Talk", "Talk2", "Hug"}) {
        SCOPED_TRACE(name);
        const int32_t n = interaction_script_res.find(name);
        ASSERT_NE(n, 0);
        const InteractionScript* s = interaction_script_res.script(n);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(s->stage_count(), 1);
        for (int32_t k = 1; k <= s->stage_count(); ++k) {
            const InteractionStage* st = s->stage(k);
            EXPECT_NE(st->match_state(&no_interaction_ref), 0) << "a default state";
            for (int32_t j = 1; j <= st->count_of_states(); ++j)
                for (int32_t a = 0; a < st->state(j)->count_of_actions(); ++a) {
                    const InteractionAction& op = *st->state(j)->action(a);
                    if (op.type != InteractionAction::unit_animation)
                        continue;
                    const uint32_t e = InteractionScript::pick_weighted(op);
                    EXPECT_TRUE(e >= 1 && int32_t(e) <= m_type_res.count) << e;
                }
        }
    }
}

// Seated or in bed the guest plays the one-person pastimes in its seat's
// or bed's motion, which its seat or bed leaves it in.
TEST_F(RoomPastimePackTest, TheOnePersonPastimesPlayInTheSeatOrBed)
{
    const uint32_t sit = m_type_res.find("Sit"), lie = m_type_res.find("Lie"),
                   stand = m_type_res.find("Stand");
    ASSERT_NE(sit, 0u);
    for (const char* name : {"MobilePhone", "UsePDA", "ReadBook", "EatSnack", "DrinkDrink"}) {
        SCOPED_TRACE(name);
        const InteractionScript* s =
            interaction_script_res.script(interaction_script_res.find(name));
        ASSERT_NE(s, nullptr);
        const InteractionStage* st = s->stage(1);
        // Unit state 4 is what hand 2 holds: 1 a bed, 2 an armchair, 3 and 4 chairs.
        for (int32_t held = 0; held <= 4; ++held) {
            InteractionRef at{};
            at.set_unit_state(4, held);
            const int32_t k = st->match_state(&at);
            ASSERT_NE(k, 0) << held;
            const uint32_t wanted = held == 0 ? stand : held == 1 ? lie : sit;
            EXPECT_TRUE(st->state(k)->has_animation(wanted)) << held;
        }
    }
}

// Group 1 is the room pastimes, each with a weight and an interval; those
// that take their minutes from the stay get 5 to 20 of them.
TEST_F(RoomPastimePackTest, TheRoomPastimesAreGroupOneWithWeightsAndIntervals)
{
    std::set<int32_t> wanted = {ACT_AREA15_CLOTHES_ROUTINE};
    for (int32_t n = ACT_OWN_AREA15_VISIT; n <= ACT_USE_ROOM_ITEM_A; ++n)
        wanted.insert(n);
    for (int32_t n = ACT_USE_ROOM_ITEM_B; n <= ACT_ROOM_PASTIME_CHOICE; ++n)
        wanted.insert(n);
    const TaskGroup* g = task_res.group(1);
    ASSERT_NE(g, nullptr);
    std::set<int32_t> rows(g->rows, g->rows + g->count);
    EXPECT_EQ(rows, wanted);
    int32_t sum = 0;
    for (int32_t n : rows) {
        SCOPED_TRACE(n);
        const TaskRow* r = task_res.row(n);
        ASSERT_NE(r, nullptr);
        EXPECT_GT(+r->weight, 0);
        EXPECT_GT(+r->min_interval, 0);
        EXPECT_GT(+r->max_uses, 0);
        sum += r->weight;
    }
    EXPECT_EQ(g->weight_sum, sum);
    for (int32_t n : {ACT_OWN_AREA15_VISIT, ACT_PHONE_CALL, ACT_USE_ROOM_FIXTURE,
                      ACT_USE_ROOM_ITEM_A, ACT_USE_ROOM_ITEM_B, ACT_ROOM_PASTIME_CHOICE}) {
        const TaskRow* r = task_res.row(n);
        EXPECT_EQ(+r->min_duration, 5) << n;
        EXPECT_EQ(+r->max_duration, 20) << n;
    }
    for (int32_t n : {ACT_EQUIPMENT_USE, ACT_PLAY_TYPE35_ITEM, ACT_READ_SHELF_BOOK}) {
        const TaskRow* r = task_res.row(n);
        EXPECT_GT(+r->min_duration, 0) << n;
        EXPECT_GE(+r->max_duration, +r->min_duration) << n;
    }
}

} // namespace
