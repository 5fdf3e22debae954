// The interaction scripts from texts written here, through their cache:
// stages, states, actions and random lists come back whole with their
// links; situations match the first fitting state; weighted picks follow
// the stored sums; each malformed script is refused naming its fault.
#include "TableBuild.h"

#include "tables/InteractionScriptRes.h"
#include "units/UnitTables.h"

#include "enfx/PEmiRes.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stage 1: a conditional list; stage 2 loops; stage 3 closes.
const std::string bed =
    "Code BedUse\r\n"
    "InteractionStageBegin\r\n"
    "IfInteractionState ItemState1 3 UnitState2 18\r\n"
    "  UnitAnimation Sit UnitMove 1.5 -2 0 UnitRotate 90\r\n"
    "ElseIfInteractionState ItemPickableItem 0 UnitAnimationIdle 1\r\n"
    "  UnitAnimation NoItemAnimation Lie ItemReaction 2 5 7\r\n"
    "ElseIfInteractionState Default\r\n"
    "  UnitAnimation Random Stand 1 Sit 1 Lie 2 RandomEnd UnitAnimation2 Stand\r\n"
    "InteractionStateEnd\r\n"
    "NextInteractionStage\r\n"
    "InteractionFlag Continuous ReCheckState\r\n"
    "  UnitAnimation Lie UnitAniIdle CountDownDisable 1.5 3 UnitGrid HIDE\r\n"
    "  UnitAction CloseEye StartSleeping ActionEnd UnitPoolAction WATER ADD_DROPLET\r\n"
    "  UnitChangeItemML PickableGroupNoAndItemLabel 2 wine2 Special1\r\n"
    "NextInteractionStage\r\n"
    "InteractionFlag Destructor\r\n"
    "  UnitGrid UNHIDE UnitChangeItem PickableItemNo 4 none UnitClothes Restore\r\n"
    "  ItemParticle STOPEXTRA2 UnitControlItem 2 Interaction Other\r\n"
    "InteractionStageEnd\r\n"
    "Anything after the end is not read\r\n";

// The plain case beside the long script above: one stage with no condition, no flag and no line
// breaks, so its single state has to match without any If clause.
const std::string door = "Code DoorUse InteractionStageBegin UnitAnimation Stand "
                         "InteractionStageEnd";

// Fixture that carries script texts through the whole path: write_scripts packs them into the
// archive, build adds the animation table and reloads both resources from their files, and script
// looks a result up by its code. The build must come first, as nothing is found before it.
class InteractionScriptTest : public test_tables::InstallFolderTest
{
protected:
    // Texts become members S0.TXT, S1.TXT and so on, and their order gives the record numbers
    // counted from 1: texts[0] is script 1. The limits check at the end of this file relies on
    // that order.
    void write_scripts(const std::vector<std::string>& texts)
    {
        archive_bytes::Entries members;
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"S" + std::to_string(i) + ".TXT", texts[i]});
        dir.write("SCRIPT/inscr.res", archive_bytes::reslx(members));
    }
    // Writes a complete set of tables whose m_type rows are 33 bytes wide: a name padded to 32 and
    // one more byte. The row order makes Stand 1, Sit 2 and Lie 3, the numbers that the animation
    // checks below expect.
    void build(const std::vector<std::string>& texts)
    {
        write_standard_set(
            {{"M_TYPE",
              33,
              {test_tables::pad("Stand", 32) + "A", test_tables::pad("Sit", 32) + "A",
               test_tables::pad("Lie", 32) + "A"}}});
        // The archive has to be in the folder before the reload below, which reads it.
        write_scripts(texts);
        // The registry is emptied before the two resources are built again. Both are named
        // together because the animation names in the scripts resolve to m_type record numbers.
        ObjectRes::destroy_registry();
        build_and_reload({&m_type_res, &interaction_script_res});
    }
    // Goes from code to record number to linked script. The code has to be one that the last build
    // wrote; its letter case does not matter, as DOORUSE finds DoorUse.
    const InteractionScript& script(const char* code)
    {
        const InteractionScript* s =
            interaction_script_res.script(interaction_script_res.find(code));
        EXPECT_NE(s, nullptr);
        return *s;
    }
};

using InteractionScriptDeathTest = InteractionScriptTest;

// The seed after which random_unit() draws r / 32768.
uint32_t seed_drawing(uint32_t r)
{
    // Multiplier of the generator's step, seed * a + 1, whose bits from 16 up give the draw. To
    // force a draw the step is run backwards, which needs the inverse of a modulo 2^32; it exists
    // because a is odd.
    const uint32_t a = 22695477u;
    // An odd number is its own inverse modulo 8, so this start is already right in its lowest 3
    // bits.
    uint32_t inverse = a;
    // Each Newton step doubles the number of correct low bits: 3, 6, 12, 24, 48. Four steps would
    // cover the 32 bits, and a further one changes nothing, since a * inverse is then 1.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - a * inverse;
    // Solves seed * a + 1 = r << 16 for the seed. For r = 0 the subtraction wraps to 0xFFFFFFFF,
    // which is right in unsigned arithmetic. r has to stay below 32768 to come back as the draw r
    // / 32768.
    return ((r << 16) - 1u) * inverse;
}

// "ItemParticle" names a particle script of "RESOURCE\\PSCRIPT.RES" by its
// name without ".TXT": the action keeps its entry number, offset, angle and
// lock; a name the resource lacks is refused (below).
TEST_F(InteractionScriptTest, AParticleIsNamedByItsScriptInTheParticleResource)
{
    // Two members, with the wanted one second, so that the number 2 expected below cannot come
    // from a default or from always taking the first entry.
    dir.write("RESOURCE/PSCRIPT.RES", archive_bytes::reslx({{"FIRE.TXT", "// fire\r\n"},
                                                            {"SPARKLES.TXT", "// sparks\r\n"}}));
    // The particle list has to be loaded before the build, because the script's particle name is
    // looked up in it and a name that is not found ends the build.
    pemi_res.init();
    // After the name come the offset 1.5, -2, 40, the angle 90 and the lock 0. The name is written
    // in another letter case than its archive member.
    build({"Code Shine InteractionStageBegin UnitAnimation Sit "
           "ItemParticle Sparkles 1.5 -2 40 90 0 InteractionStageEnd"});
    const InteractionState& st = *script("Shine").stage_state(1, 1);
    const InteractionAction* particle = nullptr;
    // The action is searched by type instead of by a fixed index, so the test depends only on the
    // particle being present in the state.
    for (int i = 0; i < st.count_of_actions(); ++i)
        if (st.action(i)->type == InteractionAction::item_particle)
            particle = st.action(i);
    ASSERT_NE(particle, nullptr);
    // get<T>(n) counts bytes from the start of the action, where the payload begins at 8. The
    // entry number therefore fills bytes 8 to 11 and the three floats of the offset follow at 12,
    // 16 and 20.
    EXPECT_EQ(particle->get<int32_t>(8), 2) << "the second script of the resource";
    EXPECT_FLOAT_EQ(particle->get<float>(12), 1.5f);
    EXPECT_FLOAT_EQ(particle->get<float>(16), -2.0f);
    EXPECT_FLOAT_EQ(particle->get<float>(20), 40.0f);
    EXPECT_EQ(particle->get<int16_t>(24), 90);
    EXPECT_EQ(particle->get<uint8_t>(27), 1) << "a name starts the effect";
    // The test loaded this list itself, outside build, so it also releases it.
    pemi_res.free();
}

TEST_F(InteractionScriptTest, ScriptsComeBackWholeFromTheirCache)
{
    build({bed, door});
    ASSERT_EQ(interaction_script_res.count, 2);
    // The stored row is looked at apart from the linked script. The unary plus hands EXPECT_EQ a
    // copy of the value instead of a reference to the member.
    const InteractionScriptRec& r =
        *interaction_script_res.row(interaction_script_res.find("beduse"));
    EXPECT_EQ(+r.stage_count2, 3);
    EXPECT_EQ(+r.stages, 0u);
    const InteractionScript& s = script("BedUse");
    ASSERT_EQ(s.stage_count(), 3);
    // The live count leaves out the destructor stage: three stages are stored, and the third
    // carries the Destructor flag.
    EXPECT_EQ(s.stage_count_live(), 2);
    // Stages are numbered from 1, so both 0 and the number after the last give null.
    EXPECT_EQ(s.stage(0), nullptr);
    EXPECT_EQ(s.stage(4), nullptr);
    EXPECT_EQ(s.state_count(1), 3);
    EXPECT_EQ(s.first_continuous_stage(), 2);
    // No stage of this script has the Durational flag, and 0 stands for none, which cannot be
    // confused with a stage number.
    EXPECT_EQ(s.first_durational_stage(), 0);
    EXPECT_EQ(s.stage_rechecks_state(2), 1);
    EXPECT_EQ(s.stage_is_destructor(3), 1);
    EXPECT_EQ(s.has_destructor(), 1);
    EXPECT_EQ(s.has_durational_stage(), 0);

    // Conditions: state 1 of the item is 3; unit state 2 keeps the low bits of 18.
    const InteractionState& first = *s.stage_state(1, 1);
    EXPECT_EQ(first.conditions.item_state(1), 3);
    // Unit states are packed two to a byte, the even one in the high half. 18 is 0x12, its low
    // four bits are 2, and as unit state 2 it lands in the high half of byte 0: 0x20.
    EXPECT_EQ(+first.conditions.unit_states[0], 0x20);
    const InteractionState& second = *s.stage_state(1, 2);
    EXPECT_EQ(+second.conditions.pickable_mask, 0x80000000u); // item 0 is bit 31
    EXPECT_EQ(+second.conditions.idle, 1u);

    // Actions and their links ("m_type": Stand 1, Sit 2, Lie 3).
    ASSERT_EQ(first.count_of_actions(), 3);
    // The word at 16 holds the animation's linked m_type number, here 2 for Sit.
    EXPECT_EQ(first.animation_action()->get<uint32_t>(16), 2u);
    EXPECT_EQ(first.action(1)->type, InteractionAction::unit_move);
    EXPECT_FLOAT_EQ(first.action(1)->get<float>(8), 1.5f);
    EXPECT_FLOAT_EQ(first.action(1)->get<float>(12), -2.0f);
    EXPECT_EQ(first.action(2)->get<uint16_t>(8), 90);
    // Actions are counted from 0, unlike stages and states, so index 3 is the first one past the
    // end of three.
    EXPECT_EQ(first.action(3), nullptr);
    EXPECT_EQ(first.animation_action2(), nullptr);
    // The optional word before the animation name is kept at 8, apart from the linked number at
    // 16.
    EXPECT_EQ(second.animation_action()->get<uint32_t>(8), InteractionAction::no_item_animation);
    const InteractionAction& reaction = *second.action(1);
    // The three arguments of ItemReaction are stored as single bytes in the order written.
    EXPECT_EQ(reaction.payload[0], 2);
    EXPECT_EQ(reaction.payload[1], 5);
    EXPECT_EQ(reaction.payload[2], 7);

    const InteractionState& third = *s.stage_state(1, 3);
    const InteractionAction& random = *third.animation_action();
    ASSERT_TRUE(random.is_random());
    ASSERT_EQ(random.entry_count(), 3u);
    // The weights 1, 1 and 2 are divided by their total of 4 and summed as they go: 1/4, 2/4, 4/4.
    // The last sum has to be 1 so that a draw below 1 always finds an entry.
    EXPECT_FLOAT_EQ(random.entries[0].cumulative, 0.25f);
    EXPECT_FLOAT_EQ(random.entries[1].cumulative, 0.5f);
    EXPECT_FLOAT_EQ(random.entries[2].cumulative, 1.0f);
    EXPECT_EQ(random.entries[2].animation, 3u);
    // The digit in the keyword counts from 1 and the stored target from 0, so UnitAnimation2 gives
    // target 1.
    EXPECT_EQ(third.animation_action2()->target, 1u);
    EXPECT_EQ(third.animation_action2()->get<uint32_t>(16), 1u);
    // A random list counts as having each animation in it, so Lie is found although it is only one
    // of three choices. The second animation is Stand alone, so asking it for Sit fails.
    EXPECT_TRUE(third.has_animation(3));
    EXPECT_FALSE(third.has_animation2(2));

    const InteractionState& loop = *s.stage_state(2, 1);
    EXPECT_EQ(loop.action(1)->get<uint32_t>(8), 2u);
    // The script gives seconds and the action keeps milliseconds: 1.5 becomes 1500 and 3 becomes
    // 3000.
    EXPECT_EQ(loop.action(1)->get<uint32_t>(12), 1500u);
    EXPECT_EQ(loop.action(1)->get<uint32_t>(16), 3000u);
    EXPECT_EQ(loop.action(2)->get<uint32_t>(8), 1u);
    // The names between UnitAction and ActionEnd are combined into one word, one bit for each
    // flag.
    EXPECT_EQ(loop.action(3)->get<uint32_t>(8), 0x2u | 0x4u);
    EXPECT_EQ(loop.action(4)->payload[0], 1);
    EXPECT_EQ(loop.action(4)->payload[1], 1);
    EXPECT_EQ(loop.action(5)->get<uint16_t>(10), 2);
    // The label is written "wine2" in the script and still finds its number, so labels are
    // compared without regard to case.
    EXPECT_EQ(loop.action(5)->get<uint16_t>(14), 7); // "Wine2"
    EXPECT_EQ(loop.action(5)->get<uint16_t>(16), 2); // Special1

    const InteractionState& last = *s.stage_state(3, 1);
    // A destructor stage may have no animation, so its first action is the UnitGrid one, and
    // UNHIDE is stored as 0 where HIDE above gave 1.
    EXPECT_EQ(last.animation_action(), nullptr);
    EXPECT_EQ(last.action(0)->get<uint32_t>(8), 0u);
    EXPECT_EQ(last.action(1)->get<uint16_t>(14), 4);
    EXPECT_EQ(last.action(2)->payload[0], 1);
    // STOPEXTRA2 is kept as -2 in the field that holds a positive entry number for a named
    // particle. Byte 27, which a name sets to 1, stays 0 here; the payload starts at byte 8, hence
    // the subtraction.
    EXPECT_EQ(last.action(3)->get<int32_t>(8), -2);
    EXPECT_EQ(last.action(3)->payload[27 - 8], 0);
    EXPECT_EQ(last.action(4)->get<uint16_t>(8), 0x2);

    const InteractionScript& d = script("DOORUSE");
    EXPECT_EQ(d.stage_count_live(), 1);
    // A null situation is treated as one with all fields zero, and the state without conditions
    // accepts it.
    EXPECT_EQ(d.stage_state_match(1, nullptr), 1); // matches the all-zero situation
    EXPECT_EQ(d.pick_animation(1, nullptr), 1u);
}

TEST_F(InteractionScriptTest, CountDownSecondsBecomeMillisecondsHeldWithinTheirField)
{
    // The expected values are the seconds times 1000, cut to the range of the unsigned 32-bit
    // field. 4294968 seconds make 4294968000, which is 704 above 2^32 and so held at the top.
    // Not-a-number and negative values become 0.
    const struct
    {
        const char* code;
        const char* seconds;
        uint32_t minimum, maximum;
    } cases[] = {
        {"SHORT", "0.7 3", 700u, 3000u}, // truncated after the product in single precision
        {"BELOW", "-2 0", 0u, 0u},
        {"FAR", "1e30 4294968", UINT32_MAX, UINT32_MAX},
        {"NONUMBER", "nan inf", 0u, UINT32_MAX},
        {"NEGINF", "-inf 2", 0u, 2000u},
    };
    std::vector<std::string> texts;
    // Each case becomes a script of its own, named by its code, so a single build serves the whole
    // table.
    for (const auto& c : cases)
        texts.push_back(std::string("Code ") + c.code +
                        " InteractionStageBegin UnitAnimation Stand UnitAniIdle CountDownDisable " +
                        c.seconds + " InteractionStageEnd");
    build(texts);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Action 0 is the Stand animation, which a stage has to have; the count-down is action 1.
        const InteractionAction* idle = script(c.code).stage_state(1, 1)->action(1);
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->get<uint32_t>(8), 2u);
        EXPECT_EQ(idle->get<uint32_t>(12), c.minimum);
        EXPECT_EQ(idle->get<uint32_t>(16), c.maximum);
    }
}

TEST_F(InteractionScriptTest, TheFirstStateWhoseConditionsHoldIsChosen)
{
    // Six states, each holding under a different kind of condition and none of them Default, so a
    // situation may match nothing. Pickable item n sets mask bit n - 1: item 1 is 0x1 and item 3
    // is 0x4.
    const std::string text =
        "Code M InteractionStageBegin\r\n"
        "IfInteractionState ItemState1 3 UnitAnimation Sit\r\n"
        "ElseIfInteractionState ItemState4 2 ItemState3 1 UnitAnimation Sit\r\n"
        "ElseIfInteractionState ItemPickableItem 1 UnitAnimation Sit\r\n"
        "ElseIfInteractionState ItemPickableItem 3 UnitAnimation Sit\r\n"
        "ElseIfInteractionState UnitAnimationIdle 1 UnitAnimation Sit\r\n"
        "ElseIfInteractionState UnitPickingItemClass X UnitAnimation Sit\r\n"
        "InteractionStateEnd InteractionStageEnd";
    build({text});
    const InteractionScript& s = script("M");
    // The scripts are handed out as const, so the cast is needed to put a class number into the
    // linked state.
    InteractionStage& stage = const_cast<InteractionStage&>(*s.stage(1));
    // The class condition holds a record number once linked; give it one.
    InteractionState& by_class = const_cast<InteractionState&>(*stage.state(6));
    // With 9 here, the situation below that carries 0x50009 matches, because only its low 16 bits,
    // 0x0009, are compared.
    by_class.conditions.carried_class = 9;
    // Starts from an all-zero situation and lets the caller set only the fields its case is about.
    auto situation = [](auto fill) {
        InteractionRef r{};
        fill(r);
        return r;
    };
    // In state 2 both conditions share byte 1: item state 3 is 1 in the low half and item state 4
    // is 2 in the high half, so 0x21 matches and 0x20 does not. A mask needs only one common bit;
    // 0x1 | 0x4 fits states 3 and 4, and the earlier one wins.
    const struct
    {
        const char* what;
        InteractionRef s;
        // The number of the state expected to match, counted from 1, or 0 when none does.
        int32_t state;
    } cases[] = {
        {"item state 1 is 3", situation([](InteractionRef& r) { r.set_item_state(1, 3); }), 1},
        {"other states do not matter", situation([](InteractionRef& r) {
             r.set_item_state(1, 3);
             r.set_item_state(2, 9);
             r.set_unit_state(4, 1);
         }),
         1},
        {"high and low halves of byte 1", situation([](InteractionRef& r) {
             r.set_item_state(3, 1);
             r.set_item_state(4, 2);
         }),
         2},
        {"only the high half", situation([](InteractionRef& r) { r.set_item_state(4, 2); }), 0},
        {"a shared mask bit", situation([](InteractionRef& r) { r.pickable_mask = 0x1 | 0x4; }), 3},
        {"mask bit 2 only", situation([](InteractionRef& r) { r.pickable_mask = 0x4; }), 4},
        {"idle", situation([](InteractionRef& r) { r.idle = 1; }), 5},
        {"the low 16 bits of the class",
         situation([](InteractionRef& r) { r.carried_class = 0x50009; }), 6},
        {"item state 1 is 4", situation([](InteractionRef& r) { r.set_item_state(1, 4); }), 0},
        {"nothing", InteractionRef{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The four queries have to agree on the same state. Every state plays Sit, so a match
        // gives animation 2 whichever state it was, and no match gives null, 0 and false.
        EXPECT_EQ(s.stage_state_match(1, &c.s), c.state);
        EXPECT_EQ(s.matching_state(1, &c.s), c.state ? stage.state(c.state) : nullptr);
        EXPECT_EQ(s.pick_animation(1, &c.s), c.state ? 2u : 0u);
        EXPECT_EQ(s.state_has_animation(1, 2, &c.s), c.state != 0);
    }
    // Asking for a stage that does not exist gives 0, the same answer as no match.
    EXPECT_EQ(s.stage_state_match(2, nullptr), 0);
}

TEST_F(InteractionScriptTest, AWeightedPickTakesTheFirstSumAboveTheDraw)
{
    build({bed});
    // The third state of stage 1 holds Stand, Sit and Lie with the sums 0.25, 0.5 and 1.
    const InteractionAction& random = *script("BedUse").stage_state(1, 3)->animation_action();
    const struct
    {
        // The cases sit on both sides of a sum: 8191 / 32768 is 0.24997 and picks Stand, while
        // 8192 / 32768 is exactly 0.25 and moves on to Sit.
        uint32_t r; // the draw is r / 32768
        uint32_t animation;
    } cases[] = {
        {3277, 1},  // 0.1
        {8191, 1},  // just below 0.25
        {8192, 2},  // 0.25 is not above the first sum
        {16384, 3}, // 0.5
        {32767, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        // The seed is set again before each pick, because a draw moves the generator on.
        misc.set_seed(seed_drawing(c.r));
        EXPECT_EQ(InteractionScript::pick_weighted(random), c.animation);
    }
    EXPECT_TRUE(InteractionScript::animation_listed(random, 2));
    EXPECT_FALSE(InteractionScript::animation_listed(random, 4));
    // The count-down lies between its bounds; other modes give 0.
    const InteractionAction& idle = *script("BedUse").stage_state(2, 1)->action(1);
    // The lowest draw has to give the minimum itself.
    misc.set_seed(seed_drawing(0));
    EXPECT_EQ(InteractionScript::idle_countdown(idle), 1500);
    // The highest draw has to reach the maximum. 1500 + 1500 * 32767 / 32768 is about 2999.95, so
    // simply cutting off the fraction would give 2999.
    misc.set_seed(seed_drawing(32767));
    EXPECT_EQ(InteractionScript::idle_countdown(idle), 3000);
    // This action is the Sit animation, which has no count-down.
    EXPECT_EQ(InteractionScript::idle_countdown(*script("BedUse").stage_state(1, 1)->action(0)), 0);
}

TEST_F(InteractionScriptTest, KeywordsTakeATargetDigitAndAnUnknownCodeLinksToNothing)
{
    build({"Code K InteractionStageBegin UnitAnimationX Nowhere UnitAnimation2 Lie "
           "InteractionStageEnd"});
    // The X after the first keyword leaves it the first animation, and the 2 makes the other one
    // the second. They have different targets, so they do not count as a repeated unit animation.
    const InteractionState& s = *script("K").stage_state(1, 1);
    ASSERT_EQ(s.count_of_actions(), 2);
    EXPECT_EQ(s.animation_action()->get<uint32_t>(16), 0u); // "Nowhere" is no animation
    EXPECT_EQ(s.animation_action2()->get<uint32_t>(16), 3u);
}

TEST_F(InteractionScriptDeathTest, EachMalformedScriptIsRefusedNamingTheFault)
{
    // Most texts below stop right after their fault, since the reader ends at the first one and
    // never gets to the missing end.
    const std::string head = "Code X InteractionStageBegin ";
    // Builds a state with n actions: the animation it must have, then n - 1 reactions, which
    // unlike animations may be repeated.
    auto grids = [&](int n) {
        std::string s = head + "UnitAnimation Sit";
        for (int i = 1; i < n; ++i)
            s += " ItemReaction 0";
        return s + " InteractionStageEnd";
    };
    // All n states are Default, which keeps the text valid apart from their number.
    auto states = [&](int n) {
        std::string s = head + "IfInteractionState Default UnitAnimation Sit";
        for (int i = 1; i < n; ++i)
            s += " ElseIfInteractionState Default UnitAnimation Sit";
        return s + " InteractionStateEnd InteractionStageEnd";
    };
    // NextInteractionStage goes between the stages only, so n stages need n - 1 of them.
    auto stages = [&](int n) {
        std::string s = head;
        for (int i = 0; i < n; ++i)
            s += std::string(i ? " NextInteractionStage " : "") + "UnitAnimation Sit";
        return s + " InteractionStageEnd";
    };
    auto random = [&](int n) {
        std::string s = head + "UnitAnimation Random";
        for (int i = 0; i < n; ++i)
            s += " Sit 1";
        return s + " RandomEnd InteractionStageEnd";
    };
    const struct
    {
        std::string text;
        // A regular expression searched for in what the child prints, which is why the full stops
        // are escaped.
        const char* message;
    } cases[] = {
        {grids(17), "Exceed 16 interactions in an interaction state\\."},
        {states(9), "Exceed 8 interaction states in an interaction stage\\."},
        {stages(17), "Exceed 16 interaction stages in the whole interaction\\."},
        {random(9), "Exceed 8 random interactions"},
        {head + "UnitAnimation Random RandomEnd", "No random interactions"},
        {head + "UnitAnimation Random Sit 0 RandomEnd", "probability is not positive"},
        {head + "InteractionFlag Continuous Continuous", "More than one continuous flag"},
        {head + "InteractionFlag Continuous Durational UnitAnimation Sit",
         "Cannot enable both continuous flag and durational flag"},
        {head + "InteractionFlag ReCheckState UnitAnimation Sit",
         "Cannot enable re-check state flag without loop flag"},
        {head + "InteractionFlag Destructor Continuous UnitGrid HIDE",
         "Cannot enable destructor flag and other non-destructor flag together"},
        {head + "InteractionFlag Destructor Destructor", "More than one destructor flag"},
        {head + "InteractionFlag Sometimes", "Invalid interaction flag \"Sometimes\""},
        {head + "IfInteractionState ItemState9 1", "Invalid state \"ItemState9\""},
        {head + "IfInteractionState UnitState5 1", "Invalid state \"UnitState5\""},
        {head + "IfInteractionState ItemState2 1 ItemState2 1",
         "More than one ItemState2 condition"},
        {head + "IfInteractionState ItemPickableItem 32",
         "Pickable Item No must be between 0 and 31"},
        {head + "IfInteractionState UnitAnimationIdle 2", "Unit Animation Idle must be between"},
        {head + "IfInteractionState ItemState1 1 Default", "Other conditions in a default"},
        {head + "IfInteractionState Default ItemState1 1", "Other conditions in a default"},
        {head + "IfInteractionState UnitAnimation Sit", "No condition in a default"},
        {head + "IfInteractionState Default UnitAnimation Sit InteractionStageEnd",
         "Invalid script syntax\\."},
        {head + "UnitAnimation Sit Banana", "Invalid script syntax\\."},
        {head + "UnitAnimation Sit UnitAnimation Lie", "More than one unit animation"},
        {head + "UnitAnimation Sit UnitMove 0 0 0 UnitMoveBy 0 0 0", "More than one unit move"},
        {head + "UnitAnimation Sit UnitRotate 1 UnitRotate 2", "More than one unit rotate"},
        {head + "UnitAnimation Sit UnitGrid hide", "Invalid code \"hide\""},
        {head + "InteractionFlag Destructor UnitAnimation Sit", "Cannot have unit animation"},
        {head + "UnitGrid HIDE InteractionStageEnd", "No unit animation in an interaction stage"},
        {head + "InteractionStageEnd", "No interaction in an interaction stage"},
        {head + "InteractionFlag Destructor UnitGrid HIDE NextInteractionStage",
         "Destructor interaction stage must be the last stage\\."},
        {head + "UnitAnimation Sit ItemReaction 4", "4 is not in range between 0 and 3\\."},
        {head + "UnitAnimation Sit UnitAction ActionEnd", "No unit action flag"},
        {head + "UnitAnimation Sit UnitAction Jump", "Invalid unit action flag"},
        {head + "UnitAnimation Sit UnitAction Reached Reached",
         "More than one unit action \"Reached\""},
        {head + "UnitAnimation Sit UnitAction OpenEye CloseEye", "\"CloseEye\" flag conflicts"},
        {head + "UnitAnimation Sit UnitControlItem 2 Animation Animation",
         "More than one control item animation flag"},
        {head + "UnitAnimation Sit UnitPoolAction SKY", "Invalid go to flag \"SKY\""},
        {head + "UnitAnimation Sit UnitPoolAction GROUND WET", "Invalid droplet flag \"WET\""},
        {head + "UnitAnimation Sit UnitChangeItemML 1 Best", "Cannot find model level code"},
        {head + "UnitAnimation Sit ItemParticle EXTRA3", "Invalid Item extra particle\\."},
        {head + "UnitAnimation Sit ItemParticle Smoke", "Invalid Item particle name Smoke\\."},
        {head + "UnitAnimation Sit UnitRotate 70000", "70000 is not in range"},
        {"Code X UnitAnimation Sit", "Cannot find string \"InteractionStageBegin\""},
        {head + "UnitAnimation Sit", "Invalid end of file\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The build runs in a child process, so its exit leaves the test running. Both the code
        // 254 and the message have to match, so a child that ends for some other reason does not
        // pass.
        EXPECT_EXIT(build({c.text}), testing::ExitedWithCode(254), c.message);
    }
    // The limits themselves are allowed.
    build({grids(16), states(8), stages(16), random(8)});
    // The four texts all carry the code X, so they are reached by record number, in the order they
    // were passed to build, and not through script().
    EXPECT_EQ(interaction_script_res.script(1)->stage_state(1, 1)->count_of_actions(), 16);
    EXPECT_EQ(interaction_script_res.script(2)->state_count(1), 8);
    EXPECT_EQ(interaction_script_res.script(3)->stage_count(), 16);
    EXPECT_EQ(
        interaction_script_res.script(4)->stage_state(1, 1)->animation_action()->entry_count(), 8u);
}

} // namespace
