// A unit's hands: the stages of a script stepped by the animation step by
// their kind, state re-checks, the durational timer, the idle count-down,
// the end of a script and what it leaves, the refresh of a carrying hand,
// a stage without a state, every operation on both targets, the offset
// turns, the situation record, the spot test and the bound-by word.
#include "AnimatedActor.h"
#include "UnitHandFixture.h"

#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "items/ItemPickGroup.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using unit_test::HandTest;

// A plain unit that notes the hand hooks it is given.
class HookUnit : public Unit
{
public:
    // Entries read "name n", in call order, so a test can check which hook ran, for which hand and
    // how often.
    std::vector<std::string> calls;

    // The three overrides record the call and return 0 without calling the base class, so whatever
    // Unit does in these hooks does not happen for a HookUnit.
    int release_hand(int32_t n) override { return note("release", n); }
    int hand_hook2(int32_t n) override { return note("hook2", n); }
    int return_hand(int32_t n) override { return note("return", n); }

private:
    int note(const char* what, int32_t n)
    {
        calls.push_back(std::string(what) + " " + std::to_string(n));
        return 0;
    }
};

// Shared ground for the hand tests: an item with one scripted position, a unit standing on that
// position, and a start that brings the hand into stage 1. Slots 1 and 2 hold an item and a
// position on it; slot 0 runs a script by itself, with a partner unit or none.
class UnitHandTest : public HandTest
{
public:
    // Cell (10, 10) is the item's; its position 1 is the cell east of it.
    static constexpr int32_t item_cell = 10;

    // Builds a new definition for each call, so every item has its own script. The box from 16 to
    // 48 in x and from -16 to 16 in y is relative to the item; with cells of 32 its middle lies
    // one cell east, so an item on cell (10, 10) has its spot on (11, 10).
    Item* item_with(int32_t script_number, int32_t class_id = 0, int32_t type_id = 0)
    {
        return make<Item>(add_def(class_id, type_id, {spot(script_number, 1, 16, -16, 48, 16)}),
                          at(item_cell), at(item_cell));
    }
    // Does by hand what a test needs from a placed unit, because the object has to be a HookUnit:
    // it enters the unit array, gets a freshly added unit type, then a position at the floor's
    // height and the floor's number.
    HookUnit& hook_unit(int32_t cx, int32_t cy)
    {
        auto* u = new HookUnit;
        unit_array.append(u);
        u->init(add_test_unit_of_class().unit_type, 0);
        u->set_position(at(cx), at(cy), floor->position.z);
        u->set_floor_index(floor->number);
        return *u;
    }
    // The unit takes position 1 of the item into hand n and enters stage 1.
    static void start(Unit& u, Item& it, int32_t n = 1)
    {
        // Taking the item leaves the slot at stage 0. The update with 1 as its second argument
        // then steps to the next stage; with 0 it refreshes the stage the slot is already in.
        u.take_item(it.number, 1, n);
        UnitHand::update(u, 1, n);
    }
};

TEST_F(UnitHandTest, StagesAdvanceOnTheirAnimationAndTheLastOneOnlyFromTheSpot)
{
    // Four stages, the fourth of them a destructor. That makes stage 3 the last one a unit can
    // stay in, and the one whose end depends on the spot.
    const int32_t s = script("Code Steps InteractionStageBegin UnitAnimation Stand "
                             "NextInteractionStage UnitAnimation Sit "
                             "NextInteractionStage UnitAnimation Lie "
                             "NextInteractionStage InteractionFlag Destructor "
                             "UnitAction OpenEye ActionEnd InteractionStageEnd");
    Item* it = item_with(s);
    HookUnit& u = hook_unit(item_cell + 1, item_cell);
    start(u, *it);
    EXPECT_EQ(u.hands[1].stage, 1);
    EXPECT_EQ(u.activity_state, stand);
    EXPECT_TRUE(it->interaction_occupied(1));
    // A plain stage needs nothing more than the end of its animation, so one step moves it on by
    // one stage.
    u.anim_step();
    EXPECT_EQ(u.hands[1].stage, 2);
    EXPECT_EQ(u.activity_state, sit);
    // The last live stage waits while the unit is off its spot.
    u.anim_step();
    ASSERT_EQ(u.hands[1].stage, 3);
    // Both changes are needed to hold the script back: a unit standing on its spot may leave even
    // if the cell is blocked, and a unit elsewhere may leave if the spot is free.
    floor->move_unit_footprint(u.unit_number, 20, 20);
    block(item_cell + 1, item_cell);
    u.anim_step();
    EXPECT_EQ(u.hands[1].stage, 3) << "the spot is blocked and the unit is elsewhere";
    // The cell stays blocked here. Being back on its own spot is enough for the unit to finish.
    floor->move_unit_footprint(u.unit_number, item_cell + 1, item_cell);
    u.anim_step();
    // The destructor ends the script: the item lets go, the hook runs, the unit idles.
    EXPECT_EQ(u.hands[1].item, 0);
    // The item number and the position number are cleared together; a slot with one of them left
    // would still point at a place the item has already given free.
    EXPECT_EQ(u.hands[1].interaction, 0);
    EXPECT_FALSE(it->interaction_occupied(1));
    // Comparing the whole list also proves that the hook ran once, for hand 1, and that none of
    // the plain stages called the release hook or hook2.
    EXPECT_EQ(u.calls, (std::vector<std::string>{"return 1"}));
    EXPECT_TRUE(Unit::is_busy_state(u.activity_state));
}

// A script that plays a standing motion itself ends when that motion's loop
// comes round, instead of the loop's end being taken for the idle's own and
// the unit drawing a new idle pose over the script for ever.
TEST_F(UnitHandTest, AScriptThatPlaysAnIdleMotionEndsOnItsLoop)
{
    // The one stage plays Stand, the same motion the idle uses, so the end of its loop could
    // belong to either. The hand has to claim it first.
    const int32_t s = script("Code Together InteractionStageBegin UnitAnimation Stand "
                             "InteractionStageEnd");
    // One loop of this clip lasts 400 ms; the start time set further down is chosen against that
    // length.
    item_test::AnimatedActor a({{"stand", 400.0f}});
    for (const int32_t pose : {0, 1}) {
        SCOPED_TRACE(pose ? "carrying: the idle pose is always the stand" : "empty-handed");
        Unit& u = unit_on_cell(5, 5);
        u.carry_pose = pose;
        // Slot 0 with no partner: the script runs without an item, so the unit needs no spot.
        UnitHand::start_script(u, s, 0, 0);
        UnitHand::update(u, 1, 0);
        ASSERT_EQ(u.hands[0].stage, 1);
        ASSERT_EQ(u.activity_state, stand);
        // The stand loops on the actor and has just come round once.
        u.actor = &a.actor;
        a.play("stand", 1);
        u.anim_row = 1;
        u.state_flags = 0;
        u.idle_timer = 0;
        // The mark says that no loop had been counted for this stage yet, so the one loop now done
        // is a new one and ends the stage.
        u.hands[0].cycle_mark = 0;
        // 500 ms into a clip of 400 ms is one whole loop and a quarter of the next, hence the
        // count of 1 checked below.
        a.actor.anim_start = game_sys.total_game_time - 500;
        ASSERT_EQ(u.anim_loops_done(), 1);
        u.anim_step();
        EXPECT_FALSE(u.hands[0].is_busy()) << "state " << u.activity_state;
        // The unit stays on the floor after this test body, while the actor is a local of it, so
        // the pointer must be taken back before the actor is gone.
        u.actor = nullptr;
        u.anim_row = 0;
    }
}

TEST_F(UnitHandTest, AScriptEndsPastItsLastStageAndATakenSlotOnAnyRefresh)
{
    // With a single stage, the next advance already leads past the end of the script.
    const int32_t s = script("Code Short InteractionStageBegin UnitAnimation Sit "
                             "InteractionStageEnd");
    Item* it = item_with(s);
    HookUnit& u = hook_unit(item_cell + 1, item_cell);
    start(u, *it);
    ASSERT_EQ(u.hands[1].stage, 1);
    // Stage 1 is the last, so stepping from it finds no stage 2. The script ends without a
    // destructor stage and still calls the return hook.
    UnitHand::update(u, 1, 1);
    EXPECT_FALSE(u.hands[1].is_busy()) << "past its last stage";
    EXPECT_EQ(u.calls, (std::vector<std::string>{"return 1"}));

    // Taken, not started: a refresh has no stage to refresh and ends it.
    u.calls.clear();
    // The slot is taken again but not advanced, so it sits at stage 0. The list was emptied first
    // so that the hook found below belongs to this second ending.
    u.take_item(it->number, 1, 1);
    UnitHand::update(u, 0, 1);
    EXPECT_FALSE(u.hands[1].is_busy());
    EXPECT_EQ(u.calls, (std::vector<std::string>{"return 1"}));

    // Dropped while it ran, the slot takes its next item from the first stage.
    start(u, *it);
    ASSERT_EQ(u.hands[1].stage, 1);
    // The drop comes in the middle of stage 1. If the stage number survived it, the next item
    // would enter its script at stage 2 and, with one stage, end at once.
    UnitHand::drop(u, 1);
    u.take_item(it->number, 1, 1);
    EXPECT_EQ(u.hands[1].stage, 0);
    UnitHand::update(u, 1, 1);
    EXPECT_EQ(u.hands[1].stage, 1);
    EXPECT_EQ(u.activity_state, sit);
    // Frees hand 1 for the item without a script.
    UnitHand::drop(u, 1);

    // No script at all: nothing changes.
    Item* bare = make<Item>(add_def(0, 0, {spot(0, 1, 16, -16, 48, 16)}), at(4), at(4));
    // Script number 0 stands for no script. The hand still holds the item and its position, and an
    // advance neither moves the stage nor ends the hold.
    u.take_item(bare->number, 1, 1);
    UnitHand::update(u, 1, 1);
    EXPECT_TRUE(u.hands[1].is_busy());
    EXPECT_EQ(u.hands[1].stage, 0);
}

TEST_F(UnitHandTest, ReCheckedStagesFollowTheSituationOthersKeepTheirState)
{
    // Stages 2 and 3 offer the same two states and differ in the ReCheckState flag alone, so a
    // different result in stage 3 can come from nothing else.
    const int32_t s = script("Code Table InteractionStageBegin UnitAnimation Stand "
                             "NextInteractionStage InteractionFlag Continuous ReCheckState "
                             "IfInteractionState ItemPickableItem 1 UnitAnimation Sit "
                             "ElseIfInteractionState Default UnitAnimation Lie "
                             "InteractionStateEnd "
                             "NextInteractionStage InteractionFlag Continuous "
                             "IfInteractionState ItemPickableItem 1 UnitAnimation Sit "
                             "ElseIfInteractionState Default UnitAnimation Lie "
                             "InteractionStateEnd InteractionStageEnd");
    Item* it = item_with(s);
    // Any definition number other than 0 fills a pickable place; 0 marks it empty. The condition
    // on pickable 1 reads just that.
    const int32_t cup = tables.add_def("CUP", 0, 0).head.number;
    it->pickables.reset(new PickableEntry[1]{});
    it->pickable_count = 1;
    it->pickables[0].current_def = static_cast<uint16_t>(cup);
    Unit& u = unit_on_cell(item_cell + 1, item_cell);
    start(u, *it);
    // The first branch matches while the cup is there, so entering stage 2 picks state 1. States
    // are counted from 1 in the order of the script, and the Default branch is state 2.
    UnitHand::update(u, 1, 1);
    ASSERT_EQ(u.hands[1].stage, 2);
    EXPECT_EQ(u.hands[1].state, 1);
    EXPECT_EQ(u.activity_state, sit);
    it->pickables[0].current_def = 0; // the cup is taken
    // A refresh, not an advance: the state is chosen anew and its animation played while the stage
    // number stays at 2.
    UnitHand::update(u, 0, 1);
    EXPECT_EQ(u.hands[1].state, 2);
    EXPECT_EQ(u.activity_state, lie) << "the state's animation switched in the stage";
    EXPECT_EQ(u.hands[1].stage, 2);

    // Without the flag the state chosen on entry stays.
    it->pickables[0].current_def = static_cast<uint16_t>(cup);
    // The cup is back before stage 3 is entered, so the choice on entry is state 1 again. Taking
    // it away afterwards would give state 2 if the stage looked again.
    UnitHand::update(u, 1, 1);
    ASSERT_EQ(u.hands[1].stage, 3);
    ASSERT_EQ(u.hands[1].state, 1);
    it->pickables[0].current_def = 0;
    UnitHand::update(u, 0, 1);
    EXPECT_EQ(u.hands[1].state, 1);
    EXPECT_EQ(u.activity_state, sit);
}

TEST_F(UnitHandTest, ADurationalStageTimesFromItsFirstAnimationAndHooksItsHand)
{
    // One stage of each kind in a row: durational, continuous, plain. Each treats the timer and
    // the hand hooks in its own way, which the steps below follow one by one.
    const int32_t s = script("Code Rest InteractionStageBegin InteractionFlag Durational "
                             "UnitAnimation Sit NextInteractionStage InteractionFlag Continuous "
                             "UnitAnimation Lie NextInteractionStage UnitAnimation Stand "
                             "InteractionStageEnd");
    Item* it = item_with(s);
    HookUnit& u = hook_unit(item_cell + 1, item_cell);
    u.take_item(it->number, 1, 1);
    // The length of the durational stage, in the units of the game clock. It is given after the
    // take and before the first update, so stage 1 already starts with it.
    UnitHand::set_value(u, 5000, 1);
    const uint32_t t0 = game_sys.total_game_time;
    UnitHand::update(u, 1, 1);
    EXPECT_EQ(u.hands[1].stage_start, t0);
    EXPECT_EQ(u.calls, (std::vector<std::string>{"hook2 1"}));
    // One short of the 5000 that were set. The animation ends here too, but in a durational stage
    // that refreshes the stage instead of leaving it.
    game_sys.total_game_time += 4999;
    u.anim_step();
    EXPECT_EQ(u.hands[1].stage, 1) << "its time is not up";
    EXPECT_EQ(u.hands[1].stage_start, t0) << "kept across refreshes";
    // The clock now stands exactly 5000 after the start, and that is enough: the limit itself
    // counts as time up.
    game_sys.total_game_time += 1;
    u.anim_step();
    ASSERT_EQ(u.hands[1].stage, 2);
    EXPECT_EQ(u.calls.back(), "release 1") << "a continuous stage lets the hand go";
    EXPECT_EQ(u.hands[1].stage_start, t0) << "a continuous stage does not touch the timer";
    // The loop stage waits for a finish request.
    for (int i = 0; i < 3; ++i)
        u.anim_step();
    EXPECT_EQ(u.hands[1].stage, 2);
    // Raises the finish request of hand 1. Without it the three steps above each came round to
    // stage 2 again.
    UnitHand::set_flags(u, 1, 1);
    u.anim_step();
    ASSERT_EQ(u.hands[1].stage, 3);
    // The start time of the first stage outlived the continuous one and is removed on entering a
    // plain stage, so a later durational stage would not count from an old start.
    EXPECT_EQ(u.hands[1].stage_start, 0u) << "a plain stage clears it";
    EXPECT_EQ(u.hands[1].finish_request, 1) << "only a continuous stage's animation clears it";
}

TEST_F(UnitHandTest, ACountDownStartedOnceRunsOnAndThenEndsTheIdleCondition)
{
    // State 1 holds while the idle flag is set, and its own countdown clears that flag.
    // ReCheckState is what lets the stage notice and fall to the Default state.
    const int32_t s = script("Code Idle InteractionStageBegin InteractionFlag Continuous "
                             "ReCheckState "
                             "IfInteractionState UnitAnimationIdle 1 UnitAnimation Sit "
                             "UnitAniIdle CountDownDisable 2 5 "
                             "ElseIfInteractionState Default UnitAnimation Stand "
                             "InteractionStateEnd InteractionStageEnd");
    Item* it = item_with(s);
    Unit& u = unit_on_cell(item_cell + 1, item_cell);
    u.take_item(it->number, 1, 1);
    // The flag must be set before the first update, or the stage would start in the Default state
    // and the countdown would not begin.
    UnitHand::set_idle_enabled(u, 1, 1);
    UnitHand::update(u, 1, 1);
    ASSERT_EQ(u.activity_state, sit);
    const uint32_t started = u.hands[1].idle_countdown_start;
    const int32_t length = u.hands[1].idle_countdown;
    EXPECT_EQ(started, game_sys.total_game_time);
    // The script's 2 and 5 are seconds and the length is drawn between them in milliseconds, so
    // the test checks the range and then works with the length it got.
    EXPECT_GE(length, 2000);
    EXPECT_LE(length, 5000);
    // 1000 is below the shortest possible length of 2000, so the countdown cannot be over here
    // whatever was drawn. The refresh runs the state's operations again, which must not move the
    // start.
    game_sys.total_game_time += 1000;
    UnitHand::update(u, 0, 1);
    EXPECT_EQ(u.hands[1].idle_countdown_start, started) << "not restarted";
    EXPECT_EQ(u.activity_state, sit);
    // One past the drawn length. The single refresh that follows has to do both things: end the
    // countdown with its idle flag, and then choose the state by the cleared flag.
    game_sys.total_game_time = started + uint32_t(length) + 1;
    UnitHand::update(u, 0, 1);
    EXPECT_EQ(u.hands[1].idle_enabled, 0);
    EXPECT_EQ(u.hands[1].idle_countdown_start, 0u);
    EXPECT_EQ(u.activity_state, stand) << "the idle state no longer matches";
}

TEST_F(UnitHandTest, DroppingTheUsingHandRefreshesTheCarryingHand)
{
    // The carrying script has one continuous stage, so hand 2 stays in it for as long as the unit
    // holds the tray and can be refreshed at any time.
    const int32_t carry = script("Code Carry InteractionStageBegin InteractionFlag Continuous "
                                 "UnitAnimation Walk InteractionStageEnd");
    const int32_t use = script("Code Use InteractionStageBegin UnitAnimation Sit "
                               "InteractionStageEnd");
    Item* tray = item_with(carry);
    // The chair's box is centred on the item, so its spot is the chair's own cell, away from the
    // tray's.
    Item* chair = make<Item>(add_def(0, 0, {spot(use, 1, -16, -16, 16, 16)}), at(4), at(4));
    Unit& u = unit_on_cell(item_cell + 1, item_cell);
    start(u, *tray, 2);
    ASSERT_EQ(u.activity_state, walk);
    // An arbitrary value other than 0, so that the 0 found after the drop proves that hand 2 was
    // refreshed and its loop count begun again.
    u.hands[2].cycle_mark = 9;
    start(u, *chair, 1);
    ASSERT_EQ(u.activity_state, sit);
    // The result 1 says that something was let go. Compare the item that has vanished, where a
    // drop gives 0.
    EXPECT_EQ(UnitHand::drop(u, 1), 1);
    EXPECT_EQ(u.activity_state, walk) << "back to carrying, not idle";
    EXPECT_EQ(u.hands[2].cycle_mark, 0);
    EXPECT_TRUE(u.hands[2].is_busy());

    // With the tray's control elsewhere the unit keeps what it plays.
    start(u, *chair, 1);
    // The tray's position belongs to group 1. Once group 7 is selected the position is no longer
    // in control, so the drop leaves hand 2 unrefreshed and the sitting goes on.
    tray->set_selected_group(7);
    UnitHand::drop(u, 1);
    EXPECT_EQ(u.activity_state, sit);
}

TEST_F(UnitHandTest, AHandWhoseItemVanishedIsLetGo)
{
    const int32_t s = script("Code Sit InteractionStageBegin UnitAnimation Sit "
                             "InteractionStageEnd");
    Item* it = item_with(s);
    Unit& u = unit_on_cell(item_cell + 1, item_cell);
    start(u, *it);
    // The slot still holds the number of the item, but the number no longer leads to one.
    // Everything that looks the item up has to cope with that.
    item_array.remove_item(it->number);
    // The script is found through the item, so it is gone as well and the answer is 0.
    EXPECT_EQ(UnitHand::script(u, 1), 0);
    UnitHand::update(u, 1, 1);
    EXPECT_TRUE(u.hands[1].is_busy()) << "with no script there is nothing to step";
    // The return value speaks of the item, not of the slot: with no item to release it is 0, yet
    // the slot is cleared and the unit sent into an idle state.
    EXPECT_EQ(UnitHand::drop(u, 1), 0) << "nothing was released";
    EXPECT_FALSE(u.hands[1].is_busy()) << "but the hand is free again";
    EXPECT_TRUE(Unit::is_busy_state(u.activity_state));
}

TEST_F(UnitHandTest, AStageWithoutAMatchingStateDoesNothingAndEndsOnItsAnimation)
{
    // The first stage has one condition and no Default branch, so a unit that does not meet it has
    // no state to run.
    const int32_t s = script("Code Picky InteractionStageBegin "
                             "IfInteractionState UnitState1 5 UnitAnimation Sit "
                             "InteractionStateEnd NextInteractionStage UnitAnimation Lie "
                             "InteractionStageEnd");
    Item* it = item_with(s);
    Unit& u = unit_on_cell(item_cell + 1, item_cell);
    // Wave appears nowhere in the script. If it is still playing after the stage was entered, no
    // operation of the stage has touched the unit.
    u.set_state(wave, 1, -1);
    u.start_state_anim();
    start(u, *it);
    EXPECT_EQ(u.hands[1].stage, 1);
    // State 0 means that no branch matched, as states count from 1. The stage is entered all the
    // same, and the script goes on to stage 2 instead of hanging.
    EXPECT_EQ(u.hands[1].state, 0);
    EXPECT_EQ(u.activity_state, wave) << "no operation ran";
    u.anim_step();
    EXPECT_EQ(u.hands[1].stage, 2) << "it ended on its animation";
    EXPECT_EQ(u.activity_state, lie);
}

TEST_F(UnitHandTest, PartnerOperationsNeedThePartnerTheOwnOnesRunWithout)
{
    // Operations ending in 2 are aimed at the partner. UnitAniIdle2 is the odd one: it needs the
    // partner to be there, but what it sets is the idle flag of the unit's own hand.
    const int32_t s = script("Code Pair InteractionStageBegin UnitAnimation Sit "
                             "UnitAnimation2 Wave UnitAniIdle2 Enable InteractionStageEnd");
    Unit& u = unit_on_cell(5, 5);
    Unit& p = unit_on_cell(6, 5);
    // Starting the script binds the partner at once, before any stage runs, which is why the
    // checks on p come ahead of the update.
    UnitHand::start_script(u, s, p.unit_number, 0);
    EXPECT_EQ(p.partner_unit, u.unit_number) << "bound by the slot";
    EXPECT_FALSE(p.set_state(stand, 0, -1)) << "a bound unit keeps out of idle poses";
    UnitHand::update(u, 1, 0);
    EXPECT_EQ(u.activity_state, sit);
    EXPECT_EQ(p.activity_state, wave);
    EXPECT_EQ(u.hands[0].idle_enabled, 1) << "UnitAniIdle acts on the own unit";
    // Dropping slot 0 ends the hold on both sides: the partner's binding is cleared and it leaves
    // the Wave for an idle state.
    UnitHand::drop(u, 0);
    EXPECT_EQ(p.partner_unit, 0);
    EXPECT_TRUE(Unit::is_busy_state(p.activity_state)) << "the partner idles";

    // The partner gone: its operations are skipped, the own ones run.
    Unit& q = unit_on_cell(7, 5);
    UnitHand::start_script(u, s, q.unit_number, 0);
    // The partner leaves between the start and the first stage, so the slot holds a number that
    // finds no unit when the operations run.
    unit_array.remove_unit(q.unit_number);
    // Takes the unit out of the Sit left by the first run, and the flag below goes back to 0, so
    // that both results come from the second run.
    u.set_state(stand, 1, -1);
    u.hands[0].idle_enabled = 0;
    UnitHand::update(u, 1, 0);
    EXPECT_EQ(u.activity_state, sit);
    EXPECT_EQ(u.hands[0].idle_enabled, 0) << "its target was the partner";
}

// ---- one operation at a time

class UnitHandOpTest : public UnitHandTest
{
public:
    // Everything but the opcode and the target is zero, so a case states just the values it needs.
    // Target 0 is the unit itself, 1 its partner.
    static InteractionAction op(uint32_t type, uint32_t target = 0)
    {
        InteractionAction a{};
        a.type = type;
        a.target = target;
        return a;
    }
};

// Runs each operation directly through run_op, without a script, once on the unit and once on its
// partner. Both start out alike, so one check serves for both targets, and the item they work on
// is the one held by the unit itself.
TEST_F(UnitHandOpTest, EachOperationActsOnItsTargetAndTheHeldItem)
{
    const int32_t cup = tables.add_def("CUP", 0, 0).head.number;
    const int32_t tray = tables.add_def("TRAY", 0, 0).head.number;
    struct Case
    {
        const char* what;
        InteractionAction a;
        // What the target and the item show afterwards.
        std::function<void(const Unit& t, const Item& it)> check;
    };
    // The checks capture the locals of this test by reference. That holds because cup and tray
    // live until the end of the test; the actions, whose blocks end earlier, are copied into the
    // cases.
    std::vector<Case> cases;
    {
        InteractionAction a = op(3);
        a.set<uint16_t>(12, uint16_t(tray));
        a.set<uint16_t>(20, 1);
        cases.push_back({"attach with a pickable", a, [&](const Unit& t, const Item& it) {
                             EXPECT_EQ(t.carried_type[0], tray);
                             EXPECT_EQ(t.held_item[0], it.number);
                             EXPECT_EQ(t.held_pickable[0], 1);
                         }});
    }
    {
        InteractionAction a = op(4);
        a.set<uint16_t>(18, uint16_t(tray));
        cases.push_back({"detach the left hand", a, [&](const Unit& t, const Item&) {
                             EXPECT_EQ(t.carried_type[1], 0);
                             EXPECT_EQ(t.held_item[1], 0);
                         }});
    }
    {
        // Changes the item alone: pickable 1 goes from the cup to the tray, and neither unit is
        // looked at. Pickables are counted from 1 here, while the array behind them starts at 0.
        InteractionAction a = op(5);
        a.set<uint16_t>(12, uint16_t(tray));
        a.set<uint16_t>(14, 1);
        cases.push_back({"change pickable 1", a, [&](const Unit&, const Item& it) {
                             EXPECT_EQ(it.itempick_code(1), tray);
                         }});
    }
    {
        // The way from the item to the hand: the cup moves out of pickable 1 into the left hand,
        // index 1 of the carried models, and leaves the place empty.
        InteractionAction a = op(7);
        a.payload[0] = 2; // left hand
        a.set<uint16_t>(10, 1);
        cases.push_back({"take up pickable 1", a, [&](const Unit& t, const Item& it) {
                             EXPECT_EQ(t.carried_type[1], cup);
                             EXPECT_EQ(it.itempick_code(1), 0) << "emptied without Restore";
                         }});
    }
    {
        // The way back: the tray both units carry in the right hand, index 0, replaces the cup in
        // pickable 1, and the hand ends up empty.
        InteractionAction a = op(8);
        a.payload[0] = 1;
        a.set<uint16_t>(10, 1);
        cases.push_back({"put down into pickable 1", a, [&](const Unit& t, const Item& it) {
                             EXPECT_EQ(it.itempick_code(1), tray) << "the right hand's row";
                             EXPECT_EQ(t.carried_type[0], 0);
                         }});
    }
    {
        // Position 1 has to be both on the item's stack and the selected one; being on the stack
        // alone would not give it control.
        InteractionAction a = op(10);
        a.set<uint16_t>(8, 3);
        cases.push_back({"take the item's controls", a, [&](const Unit&, const Item& it) {
                             EXPECT_TRUE(it.interaction_in_stack(1));
                             EXPECT_TRUE(it.interaction_is_selected(1));
                         }});
    }
    {
        InteractionAction a = op(14);
        a.payload[0] = 1;
        cases.push_back({"into the water", a, [&](const Unit& t, const Item&) {
                             EXPECT_TRUE(t.movement_mode == 2 || t.movement_mode == 3);
                         }});
    }
    {
        // An offset of 32 along x. The item stands at 90 degrees, so (32, 0) becomes (0, 32), and
        // a unit in row 5 ends in row 6.
        InteractionAction a = op(16);
        a.set<float>(8, 32.0f);
        cases.push_back(
            {"move by one cell, turned with the item", a, [&](const Unit& t, const Item&) {
                 EXPECT_FLOAT_EQ(t.position.y, at(5) + 32.0f) << "90 degrees: +y";
                 EXPECT_EQ(t.cell_y, 6) << "the footprint followed";
             }});
    }
    {
        // Leaves the unit where it is but takes it out of its cell, so the count of units on that
        // cell falls to 0.
        InteractionAction a = op(17);
        a.set<uint32_t>(8, 1);
        cases.push_back({"off the grid", a, [&](const Unit& t, const Item&) {
                             EXPECT_EQ(t.off_floor_cells, 1);
                             EXPECT_EQ(units_on(t.cell_x, t.cell_y), 0);
                         }});
    }
    {
        // The angle is relative to the item: its own 90 degrees plus 90 make 180, or pi. The
        // target heading has to follow, so that the two do not disagree after the turn.
        InteractionAction a = op(18);
        a.set<uint16_t>(8, 90);
        cases.push_back({"turn by the item", a, [&](const Unit& t, const Item&) {
                             EXPECT_NEAR(t.angle1, 3.1415927f, 1e-4f);
                             EXPECT_FLOAT_EQ(t.target_heading, t.angle1);
                         }});
    }
    for (const uint32_t target : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", target " << target);
            // Both units stand in row 5, so the checks on y hold for either target, and on cells
            // of their own, so a count of units on a cell concerns one of them.
            Unit& self = unit_on_cell(5, 5);
            Unit& partner = unit_on_cell(6, 5);
            Item* it =
                make<Item>(add_def(0, 0, {spot(0, 1, 16, -16, 48, 16)}), at(4), at(4), quarter);
            // The item is new for each case and holds one cup, because several operations empty or
            // change that place.
            it->pickables.reset(new PickableEntry[1]{});
            it->pickable_count = 1;
            it->pickables[0].current_def = static_cast<uint16_t>(cup);
            self.take_item(it->number, 1, 1);
            partner.set_carried_type(0, tray);
            self.set_carried_type(0, tray);
            // The case is shared by both rounds, so the target is set in a copy.
            InteractionAction a = c.a;
            a.target = target;
            const UnitHand::OpContext ctx{self, &partner, it, 1, 1, 0};
            UnitHand::run_op(ctx, a);
            c.check(target ? partner : self, *it);
            // The next case puts its units on the same cells. One left behind would spoil the
            // count of units on a cell.
            unit_array.remove_unit(self.unit_number);
            unit_array.remove_unit(partner.unit_number);
        }
    }
}

TEST_F(UnitHandOpTest, SlotZeroSkipsItemOperationsAndUnknownOpcodesAreSkipped)
{
    const int32_t tray = tables.add_def("TRAY", 0, 0).head.number;
    Unit& u = unit_on_cell(5, 5);
    Item* it = make<Item>(add_def(0, 0, {spot(0, 1, 16, -16, 48, 16)}), at(4), at(4));
    // For these opcodes run_op does nothing, neither to the unit nor to the item. The value 3 is
    // the one with which opcode 10 takes the item's controls, so a mix-up with that operation
    // would show on the item.
    for (uint32_t code : {11u, 20u, 255u}) {
        const UnitHand::OpContext ctx{u, nullptr, it, 1, 1, 0};
        InteractionAction a = op(code);
        a.set<uint16_t>(8, 3);
        UnitHand::run_op(ctx, a);
    }
    EXPECT_FALSE(it->interaction_in_stack(1));
    // A script in slot 0 with an item operation and a hand-model one.
    const int32_t s = script("Code Free InteractionStageBegin UnitAnimation Sit "
                             "UnitControlItem 1 Animation UnitRotate 90 "
                             "UnitAttachItem PickableItemNo 1 RightHand none "
                             "InteractionStageEnd");
    u.set_carried_type(0, tray);
    // Any angle that a turn by 90 degrees would visibly change.
    u.angle1 = 0.25f;
    UnitHand::start_script(u, s, 0, 0);
    // The operations meant for an item are passed over one by one, and the animation in the same
    // stage still runs: a missing item does not stop the stage.
    UnitHand::update(u, 1, 0);
    EXPECT_EQ(u.activity_state, sit);
    EXPECT_FLOAT_EQ(u.angle1, 0.25f) << "the rotation works on an item";
    EXPECT_EQ(u.carried_type[0], tray) << "a right row 0 keeps the model";
    EXPECT_EQ(u.held_pickable[0], 0) << "slot 0 holds no pickable";
}

TEST_F(UnitHandOpTest, AnItemReactionReachesTheItemWithItsValues)
{
    // A door shows a reaction plainly, since its state follows the second value of the operation:
    // 1 sets it opening, 2 opened.
    ItemDoor* door = make<ItemDoor>(add_def(17, 67, {spot(0, 1, 16, -16, 48, 16)}), at(4), at(4));
    Unit& u = unit_on_cell(5, 4);
    InteractionAction a = op(9);
    a.payload[0] = 1;
    a.payload[1] = 1; // opening
    UnitHand::run_op({u, nullptr, door, 1, 1, 0}, a);
    EXPECT_EQ(door->door_state, ItemDoor::state_opening);
    a.payload[1] = 2;
    // The value is already 2 here, so a door that stays at opening shows that the reaction goes to
    // the item of the context and to no other.
    UnitHand::run_op({u, nullptr, nullptr, 1, 1, 0}, a);
    EXPECT_EQ(door->door_state, ItemDoor::state_opening) << "no item held";
    UnitHand::run_op({u, nullptr, door, 1, 1, 0}, a);
    EXPECT_EQ(door->door_state, ItemDoor::state_opened);
}

// Each flag steps the activity only in certain kinds: 0x4 and 0x8 in kind 18, but 0x4 not in kind
// 12; 0x10 in kinds 27 and 28, but not in 18. Flags combine, so 0x5 still makes the step of 0x4.
TEST_F(UnitHandOpTest, UnitActionsStepTheSleepAndTheReachOfTheOwnActivity)
{
    const struct
    {
        uint32_t flags;
        int32_t kind, step_before, step_after;
    } cases[] = {
        {0x4, 18, 1, 2},  {0x8, 18, 2, 3},  {0x4, 12, 1, 1}, {0x10, 27, 4, 5},
        {0x10, 28, 1, 2}, {0x10, 18, 1, 1}, {0x5, 18, 1, 2}, // eyes too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " in " << c.kind);
        Unit& u = unit_on_cell(5, 5);
        Unit& p = unit_on_cell(6, 5);
        u.action.kind = c.kind;
        u.action.step = c.step_before;
        // The partner starts with the same kind and step as the unit, so a step made on the wrong
        // one would show in the last check.
        p.action.kind = c.kind;
        p.action.step = c.step_before;
        InteractionAction a = op(12, 1); // on the partner: the own activity still steps
        a.set<uint32_t>(8, c.flags);
        UnitHand::run_op({u, &p, nullptr, 0, 1, 0}, a);
        EXPECT_EQ(u.action.step, c.step_after);
        EXPECT_EQ(p.action.step, c.step_before);
    }
}

// A quarter turn takes (x, y) to (-y, x), so (3, 4) becomes (-4, 3). Angles between are rounded,
// not turned exactly: 80 degrees counts as 90 and 350 as a full turn, while -90 gives the same as
// 270.
TEST_F(UnitHandOpTest, OffsetsTurnWithTheItemToTheNearestQuarter)
{
    const struct
    {
        float degrees;
        float x, y;
    } cases[] = {{0, 3, 4},   {90, -4, 3},  {180, -3, -4}, {270, 4, -3},
                 {80, -4, 3}, {-90, 4, -3}, {350, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        float x = 3.0f, y = 4.0f;
        // The angle goes in as radians, and the two offsets are changed in place, which is why
        // they are set afresh in each round.
        UnitHand::turn_offset(c.degrees * 0.017453292f, x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

// ---- the situation and the spot

TEST_F(UnitHandTest, TheSituationRecordReadsTheItemTheHandsAndTheUnit)
{
    const int32_t shown = tables.add_def("SHOWN", 12, 34).head.number;
    Unit& u = unit_on_cell(5, 5);
    Item* it = make<Item>(add_def(0, 0, {spot(0, 1, 16, -16, 48, 16)}), at(4), at(4));
    // Places 1 and 3 are filled and 2 is empty, which gives the bits 101, or 0x5, in the mask:
    // place n sets bit n - 1.
    it->pickables.reset(new PickableEntry[3]{});
    it->pickable_count = 3;
    it->pickables[0].current_def = 1;
    it->pickables[2].current_def = 1;
    u.take_item(it->number, 1, 1);
    // Index 1 is the left hand. The right one is left empty so that the record has to fall back to
    // this model, whose class and type it then looks up.
    u.set_carried_type(1, shown);
    u.hands[1].idle_enabled = 1;
    InteractionRef r{};
    EXPECT_EQ(u.hand_state(r, 1), 1);
    EXPECT_EQ(+r.pickable_mask, 0x5u);
    EXPECT_EQ(+r.idle, 1u);
    EXPECT_EQ(+r.carried_item, uint32_t(shown)) << "the left model when the right is empty";
    EXPECT_EQ(+r.carried_class, 12u);
    EXPECT_EQ(+r.carried_type, 34u);
    EXPECT_EQ(r.unit_state(3), 1) << "'M'";
    EXPECT_EQ(r.unit_state(4), 0) << "nothing carried";
    UnitHand::drop(u, 1);

    // Unit state 4 by what hand 2 carries.
    const struct
    {
        // The class alone does not decide. Class 11 gives 3, but 4 with type 29; class 2 gives 3
        // on a position of kind 2 and 0 on kind 1; class 31 gives 0 even on kind 2.
        int32_t class_id, type_id, kind;
        int state;
    } carried[] = {{7, 0, 1, 1},  {8, 0, 1, 4}, {11, 0, 1, 3}, {11, 29, 1, 4},
                   {43, 0, 1, 2}, {2, 0, 2, 3}, {2, 0, 1, 0},  {31, 0, 2, 0}};
    for (const auto& c : carried) {
        SCOPED_TRACE(testing::Message() << c.class_id << "/" << c.type_id << " kind " << c.kind);
        Unit& v = unit_on_cell(6, 6);
        Item* held =
            make<Item>(add_def(c.class_id, c.type_id, {position(c.kind, 1, 0, 0, 32, 32)}));
        v.take_item(held->number, 1, 2);
        InteractionRef s{};
        // Asked for slot 0, the record still reads what hand 2 carries into unit state 4, but it
        // takes no pickables from any item.
        v.hand_state(s, 0);
        EXPECT_EQ(s.unit_state(4), c.state);
        EXPECT_EQ(+s.pickable_mask, 0u) << "slot 0 reads no item";
    }
}

// A unit on its spot may leave in any case, and one elsewhere may leave if the spot is free.
// Doors, facilities, type 345 and positions of kind 4 are let through even when blocked. A
// position the item does not count as occupied is not clear, even with the unit on it.
TEST_F(UnitHandTest, TheSpotIsClearWhereTheUnitMayLeaveIt)
{
    const struct
    {
        const char* what;
        int32_t class_id, type_id, kind;
        bool occupied;
        int32_t ux, uy; // the unit's cell; the spot is (11, 10)
        bool blocked;   // the spot's cell
        bool clear;
    } cases[] = {
        {"on the spot", 0, 0, 1, true, 11, 10, true, true},
        {"not occupied", 0, 0, 1, false, 11, 10, false, false},
        {"away, the spot free", 0, 0, 1, true, 3, 3, false, true},
        {"away, the spot blocked", 0, 0, 1, true, 3, 3, true, false},
        {"a door", 30, 70, 1, true, 3, 3, true, true},
        {"a facility", 66, 0, 1, true, 3, 3, true, true},
        {"type 345", 0, 345, 1, true, 3, 3, true, true},
        {"a kind 4 spot", 0, 0, 4, true, 3, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Item* it = make<Item>(
            add_def(c.class_id, c.type_id, {position(c.kind, 1, 16, -16, 48, 16)}), at(10), at(10));
        Unit& u = unit_on_cell(c.ux, c.uy);
        // The slot is filled directly and not by take_item, so that the case alone decides whether
        // the item counts the position as occupied.
        u.hands[1].item = it->number;
        u.hands[1].interaction = 1;
        if (c.occupied)
            it->occupy_interaction(1);
        if (c.blocked)
            block(11, 10);
        EXPECT_EQ(UnitHand::spot_clear(u, 1), c.clear);
        EXPECT_EQ(UnitHand::may_leave_spot(u, 1), c.clear);
        // The floor is shared by all cases, so the blocked cell is opened again; the kind and the
        // flag derived from it are set in turn, or the next case would still find it blocked.
        floor->get_grid_cell(11, 10)->set_kind(FloorGridCell::kind_open);
        floor->refresh_cell_flag(11, 10);
        u.hands[1] = UnitHand{};
        unit_array.remove_unit(u.unit_number);
    }
    Unit& free_hand = unit_on_cell(3, 3);
    // The two tests agree in every case above and part here: an empty hand has no spot that could
    // be clear, while slot 0 has none to wait for and may always leave.
    EXPECT_FALSE(UnitHand::spot_clear(free_hand, 1));
    EXPECT_TRUE(UnitHand::may_leave_spot(free_hand, 0)) << "slot 0 holds no spot";
}

TEST_F(UnitHandTest, StageTestsNameTheStageThatPlaysTheState)
{
    // Stage 1 can play Sit or Lie on the unit, drawn at random, and Wave on the partner. The
    // question is what the stage can play, not what was drawn, so all three must be found.
    const int32_t s = script("Code Tests InteractionStageBegin UnitAnimation Random Sit 1 "
                             "Lie 1 RandomEnd UnitAnimation2 Wave NextInteractionStage "
                             "InteractionFlag Continuous UnitAnimation Stand "
                             "NextInteractionStage InteractionFlag Destructor "
                             "UnitAction OpenEye ActionEnd InteractionStageEnd");
    Item* it = item_with(s);
    Unit& u = unit_on_cell(item_cell + 1, item_cell);
    start(u, *it);
    for (int32_t st : {sit, lie, wave})
        EXPECT_TRUE(UnitHand::first_stage_plays(u, st, 1)) << st;
    EXPECT_FALSE(UnitHand::first_stage_plays(u, stand, 1));
    // Stand does belong to the last live stage, but the slot is still in stage 1, and the test
    // asks about the stage being played.
    EXPECT_FALSE(UnitHand::last_stage_plays(u, stand, 1)) << "not in that stage yet";
    // Sit is played now, yet stage 1 is not continuous: the kind of the stage has to fit as well
    // as the state.
    EXPECT_FALSE(UnitHand::continuous_plays(u, sit, 1));
    UnitHand::update(u, 1, 1);
    EXPECT_TRUE(UnitHand::last_stage_plays(u, stand, 1)) << "the destructor does not count";
    EXPECT_TRUE(UnitHand::continuous_plays(u, stand, 1));
    EXPECT_FALSE(UnitHand::durational_plays(u, stand, 1));
    EXPECT_TRUE(UnitHand::has_continuous_stage(u, 1));
    EXPECT_FALSE(UnitHand::has_durational_stage(u, 1));
    EXPECT_FALSE(UnitHand::current_plays(u, stand, 0)) << "slot 0 runs nothing";
    // A slot number out of range is answered with false, so callers need not check it first.
    EXPECT_FALSE(UnitHand::current_plays(u, stand, 7)) << "no slot 7";
}

// Saves a unit with chosen slot values, loads it into a second one and compares. Numbers that do
// not fit the scripts are reset on loading, each as far as needed: a bad stage clears stage and
// state, a bad state just the state, a bad script the script and its stage.
TEST_F(UnitHandTest, ALoadedUnitsHandsStayWithinTheirScripts)
{
    // Two stages, the second with two states: the largest values that fit are stage 2 and state 2,
    // and the cases go up to these and one beyond.
    const int32_t s = script("Code Two InteractionStageBegin UnitAnimation Stand "
                             "NextInteractionStage IfInteractionState UnitState1 1 "
                             "UnitAnimation Sit ElseIfInteractionState Default UnitAnimation Lie "
                             "InteractionStateEnd InteractionStageEnd");
    Item* it = item_with(s);
    TempDir dir;
    const std::string path = dir / "unit.sav";
    const struct
    {
        // The first five values are written into the unit before saving; the ones ending in _after
        // are what the loaded unit must show.
        const char* what;
        int32_t stage1, state1, script0, stage0;
        int16_t passage;
        int32_t stage1_after, state1_after, script0_after, stage0_after;
        int16_t passage_after;
    } cases[] = {
        {"within", 2, 2, s, 1, 4, 2, 2, s, 1, 4},
        {"a stage past the script's", 3, 1, s, 1, 8, 0, 0, s, 1, 8},
        {"a state past the stage's", 2, 3, 0, 0, 2, 2, 0, 0, 0, 2},
        {"a script outside the table", 1, 1, 999, 1, 0, 1, 1, 0, 0, 0},
        {"a passage state it does not have", 1, 1, s, 2, 5, 1, 1, s, 2, 0},
        {"another", 1, 1, s, 0, -1, 1, 1, s, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& u = unit_on_cell(item_cell + 1, item_cell);
        u.take_item(it->number, 1, 1);
        u.hands[1].stage = uint8_t(c.stage1);
        u.hands[1].state = uint8_t(c.state1);
        // In slot 0 this field holds the number of a script, not of an item, so it is checked
        // against the script table: 999 is outside it and comes back as 0.
        u.hands[0].item = c.script0;
        u.hands[0].stage = uint8_t(c.stage0);
        u.door_state = c.passage;
        u.line_place = 300; // line fields come as stored
        {
            // The writing file lives in a block of its own, so it is gone before the same path is
            // opened for reading.
            File f;
            f.create(path.c_str(), 0, 1);
            ASSERT_EQ(u.save(f), 1);
        }
        // The loaded unit is held here and not entered in the unit array, so it takes no number
        // and no cell from the first.
        std::unique_ptr<Unit> back(UnitArray::create_unit(u.unit_type));
        File f;
        f.open(path.c_str(), 0, 1);
        ASSERT_EQ(back->load(f), 1);
        EXPECT_EQ(back->hands[1].item, it->number);
        EXPECT_EQ(back->hands[1].stage, c.stage1_after);
        EXPECT_EQ(back->hands[1].state, c.state1_after);
        EXPECT_EQ(back->hands[0].item, c.script0_after);
        EXPECT_EQ(back->hands[0].stage, c.stage0_after);
        EXPECT_EQ(back->door_state, c.passage_after);
        EXPECT_EQ(back->line_place, 300);
        // Both units now name the same item and position, but only u took them. The copy's slots
        // are simply blanked, and the release goes through u.
        back->hands[1] = UnitHand{};
        back->hands[0] = UnitHand{};
        UnitHand::drop(u, 1);
        // Slot 0 was filled by assignment and not by start_script, so it is blanked the same way
        // instead of being dropped.
        u.hands[0] = UnitHand{};
        unit_array.remove_unit(u.unit_number);
    }
}

} // namespace
