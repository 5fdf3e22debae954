// What a unit plays: the animation row its state, mode, pose and variant find
// with the fallbacks; the state changes and their refusals; the random idle
// states by class; the row's time and loops; and the row's sound, scheduled
// as a trigger within hearing, pending beyond it, and restarted or forgotten
// by the tick's sound step.
#include "AnimatedActor.h"
#include "UnitFixture.h"

#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "enfx/AnimGrp.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "flow/TriggerList.h"
#include "ilib/ArchiveBytes.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using unit_test::UnitTest;

// A row of the animation group: mode, state, pose and variant.
AnimMember row(int32_t mode, int32_t state, int32_t pose = 0, int32_t variant = 0)
{
    AnimMember m;
    m.state_code = mode;
    m.model_type = state;
    m.prop_code = pose;
    m.default_code = variant;
    return m;
}

class UnitAnimTest : public UnitTest
{
public:
    std::deque<AnimGrp> groups;

    void SetUp() override
    {
        UnitTest::SetUp();
        // Motion types 1..20; 16 to 20 are of the letter 'A' but 19.
        m_type_res.loaded = 1;
        for (int32_t n = 1; n <= 20; ++n) {
            auto* m = reinterpret_cast<MTypeRecord*>(m_type_res.append(nullptr, 0, 0));
            std::snprintf(m->head.name, sizeof m->head.name, "M%d", n);
            m->type = n >= 16 && n != 19 ? 'A' : 'B';
        }
    }
    void TearDown() override
    {
        m_type_res.unload();
        UnitTest::TearDown();
    }
    // A unit of the class whose animation group holds the rows.
    Unit& unit_with(const std::vector<AnimMember>& rows, int32_t class_id = 10)
    {
        UnitRow& r = add_test_unit_row("ANIMATED", class_id);
        r.anim_group = 1;
        Unit& u = add_test_unit(unit_res.count);
        u.anim_group = &groups.emplace_back();
        u.anim_group->members = rows;
        return u;
    }
};

TEST_F(UnitAnimTest, TheLookUpFallsBackInItsOrder)
{
    const struct
    {
        const char* what;
        std::vector<AnimMember> rows;
        int32_t state, mode, pose, variant;
        int32_t found;
    } cases[] = {
        {"an idle state without a row plays plain idle", {row(0, 2), row(0, 5)}, 12, 0, 0, 0, 1},
        {"an idle state with its row", {row(0, 2), row(0, 12)}, 12, 0, 0, 0, 2},
        {"'A' above 16 falls to the nearest row below",
         {row(0, 16), row(0, 18), row(0, 2)},
         20,
         0,
         0,
         0,
         2},
        {"'A' above 16 with none between falls to 16", {row(0, 16), row(0, 2)}, 20, 0, 0, 0, 1},
        {"another letter does not fall", {row(0, 16), row(0, 2)}, 19, 0, 0, 0, 0},
        {"mode 1 without its rows reads mode 0", {row(0, 13), row(1, 14)}, 13, 1, 0, 0, 1},
        {"mode 1 with its row", {row(0, 14), row(1, 14)}, 14, 1, 0, 0, 2},
        {"10 without its row is plain idle", {row(0, 2), row(0, 3)}, 10, 0, 0, 0, 1},
        {"10 with its row", {row(0, 2), row(0, 10)}, 10, 0, 0, 0, 2},
        {"the variant before any", {row(0, 13, 0, 2), row(0, 13, 0, 0)}, 13, 0, 0, 2, 1},
        {"any variant for variant 0", {row(0, 13, 0, 2), row(0, 13, 0, 0)}, 13, 0, 0, 0, 2},
        {"any variant for another", {row(0, 13, 0, 2), row(0, 13, 0, 0)}, 13, 0, 0, 5, 2},
        {"the carry pose's row", {row(0, 15, 0), row(0, 15, 3)}, 15, 0, 3, 0, 2},
        {"pose 0 when the pose has none", {row(0, 15, 0), row(0, 15, 1)}, 15, 0, 3, 0, 1},
        {"no row of the state", {row(0, 13)}, 15, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& u = unit_with(c.rows);
        u.activity_state = c.state;
        u.anim_mode = c.mode;
        u.carry_pose = c.pose;
        u.anim_variant = c.variant;
        EXPECT_EQ(u.find_anim_row(0), c.found);
        EXPECT_EQ(u.find_anim_row(c.state), c.found) << "the state given";
    }
    // Without a group number in the row, no row at all.
    Unit& plain = add_test_unit_of_class();
    EXPECT_EQ(plain.find_anim_row(13), 0);
}

TEST_F(UnitAnimTest, StateChangesAndTheirRefusals)
{
    Unit& u = unit_with({row(0, 2), row(0, 13)});
    Unit& partner = unit_with({});
    const struct
    {
        const char* what;
        int32_t from, partner, to, force;
        bool done;
    } cases[] = {
        {"plain", 13, 0, 2, 0, true},
        {"out of 15: never", 15, 0, 13, 0, false},
        {"out of 15: forced", 15, 0, 2, 1, true},
        {"out of 16 to idle: never", 16, 0, 3, 0, false},
        {"out of 16 to walking", 16, 0, 13, 0, true},
        {"out of 16 to idle: forced", 16, 0, 3, 1, true},
        {"to idle with a partner", 13, 1, 11, 0, false},
        {"to walking with a partner", 2, 1, 13, 0, true},
        {"to idle with a partner: forced", 13, 1, 12, 1, true},
        // A companion only chosen, whose slots do not hold the unit.
        {"to idle with a partner not binding it", 13, 2, 2, 0, true},
        {"running to idle with a partner not binding it", 14, 2, 11, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        u.activity_state = c.from;
        u.state_flags = 0;
        u.partner_unit = c.partner ? partner.unit_number : 0;
        // 1: the partner's script slot binds the unit.
        partner.hands[0].item = c.partner == 1 ? 1 : 0;
        partner.hands[0].partner = c.partner == 1 ? u.unit_number : 0;
        EXPECT_EQ(u.set_state(c.to, c.force, -1), c.done);
        EXPECT_EQ(u.activity_state, c.done ? c.to : c.from);
        EXPECT_EQ(u.state_flags, c.done ? 1u : 0u) << "a refusal changes nothing";
    }
    u.partner_unit = 0;
    partner.hands[0] = {};
    // The start option gives the loop choice.
    for (auto [option, flags] : {std::pair{-1, 1u}, std::pair{0, 5u}, std::pair{1, 7u}}) {
        SCOPED_TRACE(option);
        u.activity_state = 13;
        ASSERT_TRUE(u.set_state(14, 0, option));
        EXPECT_EQ(u.state_flags, flags);
    }
    // Unchecked: stored, flag 1, no change for the same state.
    u.activity_state = 15;
    u.state_flags = 0;
    u.set_activity_state(2);
    EXPECT_EQ(u.activity_state, 2);
    EXPECT_EQ(u.state_flags, 1u);
    u.state_flags = 0;
    u.set_activity_state(2);
    EXPECT_EQ(u.state_flags, 0u);
}

TEST_F(UnitAnimTest, IdleStatesByClassForEveryDraw)
{
    // What each class makes of each number it draws.
    const std::vector<int32_t> wide = {7, 6, 5, 5, 4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const std::vector<int32_t> class19 = {3, 3, 2, 2, 2, 2, 2, 2, 2, 2};
    const std::vector<int32_t> other = {9, 8, 7, 6, 5, 4, 3, 2, 2, 2};
    const std::map<int32_t, const std::vector<int32_t>*> by_class = {
        {2, &wide},  {5, &wide},  {9, &wide},     {13, &wide},  {14, &wide},
        {15, &wide}, {22, &wide}, {19, &class19}, {10, &other}, {1, &other}};
    for (const auto& [class_id, table] : by_class) {
        SCOPED_TRACE(class_id);
        Unit& u = add_test_unit_of_class(class_id);
        const int32_t n = static_cast<int32_t>(table->size());
        std::vector<bool> seen(table->size(), false);
        for (uint32_t seed = 1; seed < 4000 && std::count(seen.begin(), seen.end(), false);
             ++seed) {
            Misc probe;
            probe.set_seed(seed);
            const int32_t r = probe.random(n);
            misc.set_seed(seed);
            u.activity_state = 13;
            u.idle_timer = 9;
            ASSERT_TRUE(u.start_idle(0, -1));
            EXPECT_EQ(u.activity_state, (*table)[size_t(r)]) << "draw " << r;
            EXPECT_EQ(u.idle_timer, 0) << "out of a state that is not idle";
            seen[size_t(r)] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << "every draw was met";
    }
    // Carrying something: plain idle, nothing drawn; from an idle state the
    // loop count stays.
    Unit& carrier = add_test_unit_of_class(2);
    carrier.carry_pose = 3;
    carrier.activity_state = 5;
    carrier.idle_timer = 4;
    misc.set_seed(99);
    ASSERT_TRUE(carrier.start_idle(0, 0));
    EXPECT_EQ(carrier.activity_state, 2);
    EXPECT_EQ(carrier.idle_timer, 4);
    EXPECT_EQ(carrier.state_flags, 5u);
    EXPECT_EQ(misc.get_seed(), 99u);
}

TEST_F(UnitAnimTest, ARowsTimeWithoutAnActorIsItsDurationAndNeverBelowNothing)
{
    AnimMember r = row(0, 13);
    r.value3 = 500;
    Unit& u = unit_with({r});
    u.activity_state = 13;
    u.play_anim_row(1, game_sys.total_game_time, 0);
    EXPECT_EQ(u.anim_row, 1);
    EXPECT_EQ(u.anim_start_time, game_sys.total_game_time);
    game_sys.total_game_time += 200;
    EXPECT_EQ(u.anim_time_left(), 300);
    // Playing the same row again while it runs changes nothing.
    u.play_anim_row(1, 0, 0);
    EXPECT_EQ(u.anim_start_time, game_sys.total_game_time - 200);
    game_sys.total_game_time += 100000;
    EXPECT_EQ(u.anim_time_left(), 0) << "long over";
    EXPECT_EQ(u.anim_loops_done(), 0);
    u.play_anim_row(0, 0, 0);
    EXPECT_EQ(u.anim_row, 0);
    EXPECT_EQ(u.anim_time_left(), 0);

    // In state 15 the start time is the one given; a stamp of 0 reads 1.
    u.activity_state = 15;
    u.play_anim_row(1, 0, 0);
    EXPECT_EQ(u.anim_start_time, 1u);
    u.play_anim_row(0, 0, 0);
    u.play_anim_row(1, 1234, 0);
    EXPECT_EQ(u.anim_start_time, 1234u);
}

TEST_F(UnitAnimTest, AnAnimationOfNoLengthHasNothingLeftAndNoLoops)
{
    Unit& u = unit_with({row(0, 13)});
    item_test::AnimatedActor a({{"none", 0.0f}, {"walk", 400.0f}});
    u.actor = &a.actor;
    u.anim_row = 1;
    a.play("none", 1);
    a.actor.anim_start = game_sys.total_game_time - 1000;
    EXPECT_EQ(u.anim_time_left(), 0);
    EXPECT_EQ(u.anim_loops_done(), 0);

    a.play("walk", 1);
    EXPECT_EQ(u.anim_time_left(), 200) << "1000 into loops of 400";
    EXPECT_EQ(u.anim_loops_done(), 2);
    a.actor.anim_loop = 0;
    EXPECT_EQ(u.anim_time_left(), 0) << "once through and over";
    EXPECT_EQ(u.anim_loops_done(), 0);
    u.actor = nullptr;
}

TEST_F(UnitAnimTest, LoopingFollowsOnePartnerOnly)
{
    Unit& a = unit_with({});
    Unit& b = unit_with({});
    Unit& c = unit_with({});
    for (int32_t s : {2, 9, 11, 13, 14})
        EXPECT_TRUE(a.anim_loops(s)) << s;
    for (int32_t s : {10, 12, 15, 16, 20})
        EXPECT_FALSE(a.anim_loops(s)) << s;
    a.anim_loop_lock = 1;
    EXPECT_TRUE(a.anim_loops(20));
    a.anim_loop_lock = 0;

    // a follows b, which is not bound back: b's answer.
    a.partner_unit = b.unit_number;
    b.anim_loop_lock = 1;
    EXPECT_TRUE(a.anim_loops(20));
    // b bound back to a: a's own rule.
    b.partner_unit = a.unit_number;
    EXPECT_FALSE(a.anim_loops(20));
    // A ring of three ends: b's own rule, not c's.
    b.partner_unit = c.unit_number;
    c.partner_unit = a.unit_number;
    c.anim_loop_lock = 1;
    b.anim_loop_lock = 0;
    EXPECT_FALSE(a.anim_loops(20));
    EXPECT_EQ(b.partner_unit, c.unit_number) << "the partner's partner is left as it was";
    // A partner that is gone is forgotten.
    a.partner_unit = 999;
    EXPECT_FALSE(a.anim_loops(20));
    EXPECT_EQ(a.partner_unit, 0);
}

TEST_F(UnitAnimTest, AStateWithoutARowPlaysNothingOnceAndIsNotLeftPending)
{
    Unit& u = unit_with({row(0, 2)});
    u.activity_state = 2;
    u.state_flags = 1;
    EXPECT_EQ(u.start_state_anim(), 1);
    EXPECT_EQ(u.anim_row, 1);
    EXPECT_EQ(u.state_flags, 0u);
    EXPECT_EQ(u.start_state_anim(), 0) << "nothing pending";

    // A state never met before in this program: the log notes each once.
    static int32_t fresh = 100;
    const int32_t none = ++fresh;
    const std::string noted = "state " + std::to_string(none);
    testing::internal::CaptureStderr();
    u.set_activity_state(none);
    EXPECT_EQ(u.start_state_anim(), 1);
    EXPECT_EQ(u.anim_row, 0) << "a zero-length one-shot";
    EXPECT_EQ(u.state_flags, 0u) << "not pending for ever";
    EXPECT_EQ(u.anim_time_left(), 0);
    u.set_activity_state(2);
    u.start_state_anim();
    u.set_activity_state(none);
    u.start_state_anim();
    const std::string log = testing::internal::GetCapturedStderr();
    const size_t first = log.find(noted);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(noted, first + 1), std::string::npos) << "logged once: " << log;
}

// ---- sounds

std::string sound_row(const std::string& name, bool loops)
{
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    std::string r = pad(name, 48) + pad("SFX.RES", 16) + pad("TONE", 48) + " 1  1.00" +
                    pad("", 10) + "  100.00 5000.00   1.00" + pad("", 5) + (loops ? "Y" : "N") +
                    "N" + pad("", 11);
    return r;
}

// Sound rows 1 "hum" (looping) and 2 "knock" (once); animation rows 1
// (state 13, the hum after 250 ms), 2 (state 14, the knock) and 3 (state 2,
// a sound the table lacks). The listener stands at the origin; the unit has
// an actor and is wanted.
class UnitSoundTest : public UnitAnimTest
{
public:
    SoundListener listener;
    item_test::AnimatedActor look{{{"walk", 400.0f}}};
    Unit* u = nullptr;

    void SetUp() override
    {
        UnitAnimTest::SetUp();
        const std::string rows[] = {sound_row("hum", true), sound_row("knock", false)};
        const char* texts[] = {rows[0].data(), rows[1].data()};
        const int32_t sizes[] = {int32_t(rows[0].size()), int32_t(rows[1].size())};
        sound_table.load_rows(texts, sizes, 2);
        sound3d.listener = &listener;
        AnimMember hum = row(0, 13), knock = row(0, 14), odd = row(0, 2);
        hum.sound1 = 1;
        hum.value4 = 250;
        knock.sound1 = 2;
        odd.sound1 = 9;
        u = &unit_with({hum, knock, odd});
        u->actor = &look.actor;
        u->model_wanted = 1;
        u->set_position(192.0f, 256.0f, 0.0f); // 320 away
        trigger_list.free_all();
    }
    void TearDown() override
    {
        u->actor = nullptr;
        for (SoundChannel& c : sound_fx.channels)
            c.sound = -1;
        sound3d.listener = nullptr;
        sound_table.free();
        UnitAnimTest::TearDown();
    }
};

TEST_F(UnitSoundTest, HearingReaches320Units)
{
    EXPECT_TRUE(u->can_hear());
    u->set_position(0.0f, 0.0f, 320.5f);
    EXPECT_FALSE(u->can_hear());
    u->set_position(0.0f, 0.0f, 0.0f);
    u->model_wanted = 0;
    EXPECT_FALSE(u->can_hear()) << "not wanted";
    u->model_wanted = 1;
    sound3d.listener = nullptr;
    EXPECT_FALSE(u->can_hear()) << "no listener";
}

TEST_F(UnitSoundTest, ARowsSoundIsATriggerWithinHearingAndPendingBeyond)
{
    ASSERT_EQ(u->find_anim_row(13), 1);
    u->play_row_sound(1);
    ASSERT_EQ(trigger_list.count(), 1);
    const Trigger& t = *trigger_list.get(1);
    EXPECT_EQ(+t.kind, 32);
    EXPECT_EQ(+t.source_type, 4);
    EXPECT_EQ(+t.source_number, 1);
    EXPECT_EQ(+t.target_type, 1);
    EXPECT_EQ(+t.target_number, u->unit_number);
    EXPECT_EQ(+t.aux_flag, 1);
    EXPECT_FLOAT_EQ(+t.position[0], 192.0f);
    EXPECT_FLOAT_EQ(+t.position[1], 256.0f);
    EXPECT_FLOAT_EQ(+t.range, 5000.0f);
    EXPECT_EQ(+t.follow, 0);
    EXPECT_EQ(+t.start_time, game_sys.total_game_time + 250);
    EXPECT_EQ(+t.end_time, t.start_time);
    EXPECT_EQ(+t.pending, 1);
    EXPECT_EQ(+t.params[0], 1) << "the animation row";
    EXPECT_EQ(u->pending_sound_row, 0);

    // Beyond hearing: pending, no trigger.
    u->set_position(321.0f, 0.0f, 0.0f);
    u->play_row_sound(2);
    EXPECT_EQ(trigger_list.count(), 1);
    EXPECT_EQ(u->pending_sound_row, 2);
    // A sound the table lacks, or no actor: nothing.
    u->set_position(0.0f, 0.0f, 0.0f);
    u->play_row_sound(3);
    EXPECT_EQ(trigger_list.count(), 1);
    u->actor = nullptr;
    u->play_row_sound(1);
    EXPECT_EQ(trigger_list.count(), 1);
    EXPECT_EQ(u->pending_sound_row, 0) << "stopped first";
    u->actor = &look.actor;

    // A change of state plays the new state's row sound.
    u->activity_state = 2;
    ASSERT_TRUE(u->set_state(13, 0, -1));
    EXPECT_EQ(trigger_list.count(), 2);
    ASSERT_TRUE(u->set_state(13, 0, -1));
    EXPECT_EQ(trigger_list.count(), 2) << "no change, no sound";
}

TEST_F(UnitSoundTest, TheTickRestartsALoopForgetsAOneShotAndPlaysAPendingRow)
{
    // The hum lost its channel: played again from the pending row.
    u->sound_id = 1;
    u->sound_channel = 4;
    u->pending_sound_row = 1;
    u->update_sound();
    EXPECT_EQ(trigger_list.count(), 1);
    EXPECT_EQ(trigger_list.get(trigger_list.count())->source_number, 1);
    EXPECT_EQ(u->sound_channel, 0);

    // The knock ended: forgotten.
    trigger_list.free_all();
    u->sound_id = 2;
    u->sound_channel = 4;
    u->pending_sound_row = 2;
    u->update_sound();
    EXPECT_EQ(trigger_list.count(), 0);
    EXPECT_EQ(u->sound_id, 0);
    EXPECT_EQ(u->pending_sound_row, 0);

    // Still playing: left alone.
    sound_fx.channels[3].sound = 2;
    u->sound_id = 2;
    u->sound_channel = 4;
    u->update_sound();
    EXPECT_EQ(u->sound_channel, 4);
    EXPECT_EQ(trigger_list.count(), 0);
    // Stopping ends the channel that plays its sound.
    u->stop_row_sound(1);
    EXPECT_EQ(sound_fx.channels[3].sound, -1);
    EXPECT_EQ(u->sound_channel, 0);
    EXPECT_EQ(u->sound_id, 0);

    // A pending row waits until the listener is in range.
    u->set_position(1000.0f, 0.0f, 0.0f);
    u->pending_sound_row = 2;
    u->update_sound();
    EXPECT_EQ(trigger_list.count(), 0);
    EXPECT_EQ(u->pending_sound_row, 2);
    u->set_position(100.0f, 0.0f, 0.0f);
    u->update_sound();
    ASSERT_EQ(trigger_list.count(), 1);
    EXPECT_EQ(+trigger_list.get(1)->source_number, 2);
}

// ---- timed triggers: the frame's purge fires and drops them

// Sound row 1 plays for real on the null output, from a tone in the test's
// own install folder.
class TriggerPurgeTest : public UnitSoundTest
{
public:
    TempDir dir;
    std::unique_ptr<ScopedChdir> in_dir;

    void SetUp() override
    {
        UnitSoundTest::SetUp();
        dir.write("RESOURCE/SFX.RES", archive_bytes::reslx({{"TONE", sound_files::wav(300)}}));
        in_dir = std::make_unique<ScopedChdir>(dir.path());
        no_sound = 0;
        game_settings.cfg.sound_fx = 1;
        sound3d.listener = nullptr;
        sound3d.init();
        ASSERT_TRUE(sound3d.on());
        sound_fx.init();
        sound_fx.set_volume(80.0f);
        sound3d.listener->set_position({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        sound_fx.shutdown();
        sound3d.shutdown();
        game_settings.cfg.sound_fx = 0;
        in_dir.reset();
        UnitSoundTest::TearDown();
    }
    // A one-shot sound trigger of row 1 for the unit, due at the time.
    int32_t shot(uint32_t at, int32_t target)
    {
        const int32_t params[4] = {7, 0, 0, 0};
        return trigger_list.add(Trigger::play_sound, Trigger::sound, 1, Trigger::unit, target, 1,
                                0.0f, 0.0f, 0.0f, 0.0f, 0, at, at, 1, 0, 0, params);
    }
};

TEST_F(TriggerPurgeTest, APendingSoundWaitsForItsTimeFiresOnceAndIsGone)
{
    const uint32_t now = game_sys.total_game_time;
    shot(now + 300, u->unit_number);
    for (uint32_t t = now; t < now + 300; t += 100) {
        trigger_list.purge_at(t, 100);
        ASSERT_EQ(trigger_list.count(), 1) << t;
        EXPECT_EQ(u->get_sound_id(), 0);
    }
    trigger_list.purge_at(now + 300, 100);
    EXPECT_EQ(trigger_list.count(), 0);
    EXPECT_EQ(u->get_sound_id(), 1);
    EXPECT_GT(u->get_sound_channel(), 0);
    EXPECT_EQ(u->get_sound_anim_row(), 7);
    // Nothing is left to fire a second time.
    u->set_sound_id(0);
    trigger_list.purge_at(now + 400, 100);
    EXPECT_EQ(u->get_sound_id(), 0);
}

TEST_F(TriggerPurgeTest, AtAnotherSpeedOrWithoutItsTargetTheSoundIsDroppedSilently)
{
    const uint32_t now = game_sys.total_game_time;
    struct Case
    {
        const char* what;
        float speed;
        int32_t target;
    } cases[] = {{"speed 2.0", 2.0f, u->unit_number},
                 {"speed 0.5", 0.5f, u->unit_number},
                 {"target gone", 1.0f, 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_sys.speed = c.speed;
        shot(now, c.target);
        trigger_list.purge_at(now, 100);
        EXPECT_EQ(trigger_list.count(), 0);
        EXPECT_EQ(u->get_sound_id(), 0);
        EXPECT_EQ(u->get_sound_channel(), 0);
    }
    game_sys.speed = 1.0f;
}

TEST_F(TriggerPurgeTest, PurgingKeepsTheSurvivorsInTheirOrder)
{
    const uint32_t now = game_sys.total_game_time;
    // Not pending: A and C wait for a later start, B lapsed before now.
    auto add = [&](const char* name, uint32_t start, uint32_t end) {
        trigger_list.add(Trigger::play_sound, Trigger::sound, 1, Trigger::unit, u->unit_number, 1,
                         0.0f, 0.0f, 0.0f, 0.0f, 0, start, end, 0, 0, 0, nullptr, name);
    };
    add("A", now + 500, now + 900);
    add("B", now - 300, now - 200);
    add("C", now + 600, now + 700);
    trigger_list.purge_at(now, 100);
    ASSERT_EQ(trigger_list.count(), 2);
    EXPECT_STREQ(trigger_list.get(1)->name, "A");
    EXPECT_STREQ(trigger_list.get(2)->name, "C");
    EXPECT_EQ(u->get_sound_id(), 0);
    // A's start has come: it plays and goes; C still waits.
    trigger_list.purge_at(now + 550, 100);
    ASSERT_EQ(trigger_list.count(), 1);
    EXPECT_STREQ(trigger_list.get(1)->name, "C");
    EXPECT_EQ(u->get_sound_id(), 1);
    // A frame that jumps past C's whole life drops it unplayed.
    u->set_sound_id(0);
    trigger_list.purge_at(now + 1000, 200);
    EXPECT_EQ(trigger_list.count(), 0);
    EXPECT_EQ(u->get_sound_id(), 0);
}

TEST_F(TriggerPurgeTest, AddCutsTheNameAndKeepsTheExtraValueOnlyForFades)
{
    const int32_t params[4] = {1, 2, 3, 4};
    const int32_t n =
        trigger_list.add(Trigger::fade_in, Trigger::sound, 1, 0, 0, 1, 1.0f, 2.0f, 3.0f, 50.0f, 0,
                         10, 20, 1, 77, 5, params, "a name of twenty letters");
    const Trigger& t = *trigger_list.get(n);
    EXPECT_STREQ(t.name, "a name of twent");
    EXPECT_EQ(+t.aux_value, 77);
    EXPECT_EQ(+t.aux_short, 5);
    EXPECT_EQ(+t.params[3], 4);
    EXPECT_FLOAT_EQ(+t.position[2], 3.0f);
    const int32_t m = trigger_list.add(Trigger::play_sound, Trigger::sound, 1, 0, 0, 1, 0.0f, 0.0f,
                                       0.0f, 0.0f, 0, 10, 20, 1, 77);
    EXPECT_EQ(+trigger_list.get(m)->aux_value, 0);
    trigger_list.remove(1);
    ASSERT_EQ(trigger_list.count(), 1);
    EXPECT_EQ(+trigger_list.get(1)->kind, Trigger::play_sound);
    trigger_list.free_all();
    EXPECT_EQ(trigger_list.count(), 0);
}

} // namespace
