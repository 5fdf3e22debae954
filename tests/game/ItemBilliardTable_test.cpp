// Pool and snooker tables: starting, joining and leaving a game, turns, the
// shot sounds, the game ending by itself, the heading and the saved block.
#include "ItemPlaceFixture.h"
#include "ItemSaveFile.h"

#include "items/ItemLeisure.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "flow/TriggerList.h"
#include "ilib/ArchiveBytes.h"
#include "items/ItemArray.h"
#include "support/SfxRow.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TestParty.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using item_place_test::ItemPlaceFixture;

// Sets up one pool and one snooker definition, and offers helpers that place tables and create
// guests. Tests keep unit numbers rather than pointers and look the units up again through unit().
class BilliardTest : public ItemPlaceFixture
{
protected:
    int32_t pool_def = 0;
    int32_t snooker_def = 0;

    void SetUp() override
    {
        ItemPlaceFixture::SetUp();
        pool_def = add_def(36, 122);
        snooker_def = add_def(36, 123);
    }
    void TearDown() override
    {
        // Triggers, customers and the game clock are globals that outlive the fixture, so they are
        // reset here or they would leak into the next test.
        trigger_list.free_all();
        clear_town_customers();
        game_sys.total_game_time = 0;
        ItemPlaceFixture::TearDown();
    }

    // Each call places another table, a pool table when def is 0. The cast to a reference throws
    // if the definition produced some other class, so a wrong setup fails at once.
    ItemBilliardTable& table(int32_t def = 0)
    {
        Item& it = place_at(def ? def : pool_def, 10, 10);
        return dynamic_cast<ItemBilliardTable&>(it);
    }
    // A guest with a room unless it waits for one; a leader has a companion.
    int32_t guest(bool leader = false, bool waits = false)
    {
        auto& g = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
        g.block.room = waits ? 0 : 1;
        // A leader costs two units: the companion is created here too, and only the leader's
        // number is returned.
        if (leader)
            make_test_party(g, {&dynamic_cast<UnitGuest&>(add_test_unit_of_class(1))});
        return g.unit_number;
    }
    // The lookup result is dereferenced straight away, so n must be the number of an existing
    // unit.
    static Unit& unit(int32_t n) { return *unit_array.get_as<Unit>(n); }
};

TEST_F(BilliardTest, ALeaderOrAGuestOnItsOwnStartsAGameAndACompanionDoesNot)
{
    struct Case
    {
        bool leader, waits, companion, started;
    } cases[] = {{true, false, false, true},
                 {false, true, false, true},
                 {true, true, false, true},
                 {false, false, false, true},
                 {false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leader << c.waits << c.companion);
        // Every case gets a new table, so a game started in one case cannot make the next start
        // fail.
        ItemBilliardTable& t = table();
        // Left over from an earlier game: a start clears it either way.
        t.team2[0] = 99, t.team2_count = 1, t.shots = 3;
        int32_t starter = guest(c.leader, c.waits);
        // Here the starter becomes the companion in another guest's party, the one case that is
        // refused. The sides and shots must be cleared even then.
        if (c.companion) {
            auto& lead = dynamic_cast<UnitGuest&>(add_test_unit_of_class(1));
            make_test_party(lead, {&dynamic_cast<UnitGuest&>(unit(starter))});
        }
        EXPECT_EQ(t.start(starter), c.started);
        EXPECT_EQ(t.running, c.started ? 1 : 0);
        EXPECT_EQ(t.team2_count, 0);
        EXPECT_EQ(t.team2[0], 0);
        EXPECT_EQ(t.shots, 0);
    }
    ItemBilliardTable& t = table();
    EXPECT_FALSE(t.start(12345)); // no such unit

    ASSERT_TRUE(t.start(guest(true)));
    ASSERT_TRUE(t.join(guest()));
    // Unlike the refused companion above, a start refused because a game is running must clear
    // nothing.
    EXPECT_FALSE(t.start(guest(true))); // a game runs: its sides stay
    // Starting puts nobody on a side: after one start and one join the count is 1.
    EXPECT_EQ(t.team1_count, 1);
}

TEST_F(BilliardTest, FourPlayersJoinTwoSidesAndAFifthIsRefused)
{
    ItemBilliardTable& t = table();
    const int32_t first = guest();
    EXPECT_FALSE(t.join(first)); // no game yet
    // A refused join must not send the guest to the table; only a successful one sets target_item.
    EXPECT_EQ(unit(first).target_item, 0);

    ASSERT_TRUE(t.start(guest(true)));
    std::vector<int32_t> players;
    // The guest who started the game holds no place, so all four places are still free.
    for (int i = 0; i < 4; ++i) {
        players.push_back(guest());
        EXPECT_TRUE(t.join(players.back()));
        EXPECT_EQ(unit(players.back()).target_item, t.number);
    }
    // The first side fills up before the second gets anyone: guests 0 and 1 go to team1, guests 2
    // and 3 to team2.
    EXPECT_EQ(t.team1[0], players[0]);
    EXPECT_EQ(t.team1[1], players[1]);
    EXPECT_EQ(t.team2[0], players[2]);
    EXPECT_EQ(t.team2[1], players[3]);

    const int32_t fifth = guest();
    EXPECT_FALSE(t.join(fifth));
    EXPECT_EQ(unit(fifth).target_item, 0);
    EXPECT_EQ(t.team1_count, 2);
    EXPECT_EQ(t.team2_count, 2);
    EXPECT_FALSE(t.join(999)); // no such unit

    EXPECT_TRUE(t.in_team1(players[1]));
    EXPECT_FALSE(t.in_team1(players[2]));
    EXPECT_TRUE(t.in_team2(players[3]));
    EXPECT_FALSE(t.in_team2(players[0]));
}

TEST_F(BilliardTest, LeavingMovesTheFirstSideUpAndPassesTheTurn)
{
    ItemBilliardTable& t = table();
    ASSERT_TRUE(t.start(guest(true)));
    const int32_t a = guest(), b = guest(), c = guest();
    // The comma operator runs the joins from left to right, so a and b are certain to form the
    // first side and c the second.
    t.join(a), t.join(b), t.join(c);

    t.next_turn();
    // current_player is a place on the first side, not a unit number: 1 means b.
    EXPECT_EQ(t.current_player, 1);
    t.leave(b); // the current player leaves: the turn goes back to the first
    EXPECT_EQ(t.team1[0], a);
    EXPECT_EQ(t.team1[1], 0);
    EXPECT_EQ(t.team1_count, 1);
    EXPECT_EQ(t.current_player, 0);
    EXPECT_FALSE(t.in_team1(b));

    t.leave(c); // the second side is not searched
    EXPECT_EQ(t.team2_count, 1);
    EXPECT_TRUE(t.in_team2(c));

    // The first side has a free place again, so b goes there although the second side has one too.
    t.join(b);  // back on the first side, behind a
    t.leave(a); // the first place leaves: b moves up
    // Players stay packed from place 0. Without the move up, a count of 1 would point at an
    // emptied place.
    EXPECT_EQ(t.team1[0], b);
    EXPECT_EQ(t.team1[1], 0);
    EXPECT_EQ(t.team1_count, 1);
    EXPECT_EQ(t.current_player, 0);
    // The turn wraps at the size of the first side, so with one player it goes from 0 back to 0.
    t.next_turn(); // one player: the turn stays with it
    EXPECT_EQ(t.current_player, 0);
}

TEST_F(BilliardTest, GameEndsWhenNoFirstSidePlayerHeadsForTheTable)
{
    ItemBilliardTable& t = table();
    ASSERT_TRUE(t.start(guest(true)));
    const int32_t a = guest(), b = guest(), c = guest();
    t.join(a), t.join(b), t.join(c);

    // Losing one of two first-side players is not enough to end the game.
    unit(a).set_target_item(0);
    t.refresh_attachments(); // b still comes
    EXPECT_EQ(t.running, 1);

    // A second table gives b a target that is not zero but is not this table either, so the check
    // has to compare numbers.
    ItemBilliardTable& other = table();
    unit(b).set_target_item(other.number);
    // c still heads here but plays on the second side, which does not keep a game alive.
    t.refresh_attachments();
    EXPECT_EQ(t.running, 0);
    EXPECT_EQ(t.team1_count, 0);
    EXPECT_EQ(t.team2_count, 0);
    EXPECT_EQ(t.team1[1], 0);
    // Only units still heading here lose their target.
    EXPECT_EQ(unit(b).target_item, other.number);
    EXPECT_EQ(unit(c).target_item, 0);
}

// The shot sounds; the listener stands at the table.
class BilliardSoundTest : public BilliardTest
{
protected:
    void SetUp() override
    {
        BilliardTest::SetUp();
        no_sound = 0;
        sound3d.init();
        // The tests move the listener about, so they cannot go on without one.
        ASSERT_NE(sound3d.listener, nullptr);
        // Each shot's row plays a short tone of the effects archive.
        archive_bytes::Entries tones;
        std::vector<std::string> rows;
        for (const char* kind : {"PLAYPOOL", "PLAYSNOOKER"}) {
            for (int i = 1; i <= 5; ++i) {
                // The row and the tone share a name, PLAYPOOL1 to PLAYPOOL5 and PLAYSNOOKER1 to
                // PLAYSNOOKER5, ten of each.
                const std::string name = kind + std::to_string(i);
                rows.push_back(sfx_row(name));
                tones.push_back({name, sound_files::wav(100)});
            }
        }
        // The path is relative and lands in the temporary folder, which in_sounds has already made
        // current. The archive is written before sound_fx.init() runs.
        sounds.write("RESOURCE/SFX.RES", archive_bytes::reslx(tones));
        sound_fx.init();
        std::vector<const char*> texts;
        std::vector<int32_t> sizes;
        for (const std::string& r : rows) {
            // These pointers refer to the strings held in rows, so rows must neither grow nor go
            // away before load_rows has returned.
            texts.push_back(r.data());
            sizes.push_back(static_cast<int32_t>(r.size()));
        }
        sound_table.load_rows(texts.data(), sizes.data(), static_cast<int32_t>(rows.size()));
    }
    void TearDown() override
    {
        sound_fx.shutdown();
        sound_table.free();
        sound3d.shutdown();
        BilliardTest::TearDown();
    }
    // Must stay declared before in_sounds: members are built in this order, so the folder exists
    // when its path is taken, and they are destroyed in reverse, so the folder goes last.
    TempDir sounds;
    ScopedChdir in_sounds{sounds.path()};

    ItemBilliardTable& heard_table(int32_t def)
    {
        ItemBilliardTable& t = table(def);
        // Set by hand, as no model is loaded here. The listener is then put 100 units away, near
        // enough for shots to be queued.
        t.model_loaded = 1;
        sound3d.listener->set_position({t.position.x + 100.0f, t.position.y, t.position.z});
        return t;
    }
};

TEST_F(BilliardSoundTest, ShotsCycleOneToFiveAndTheFifthSoundsAtOnce)
{
    for (int32_t def : {pool_def, snooker_def}) {
        const char* kind = def == pool_def ? "PLAYPOOL" : "PLAYSNOOKER";
        SCOPED_TRACE(kind);
        // Drops the triggers of the previous table kind, so that the count of six and the
        // positions 1 to 6 hold for both.
        trigger_list.free_all();
        ItemBilliardTable& t = heard_table(def);
        // With the clock at 10000, a shot's sound is due 2000 ms later, at 12000, except the
        // fifth, which is due at 10000.
        game_sys.total_game_time = 10000;
        // Six shots go once round the five sounds and show the return to the first.
        for (int shot = 1; shot <= 6; ++shot) {
            t.script_command(1, nullptr);
        }
        t.script_command(2, nullptr); // not a shot
        ASSERT_EQ(trigger_list.count(), 6);
        const int names[] = {1, 2, 3, 4, 5, 1};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // The list counts from 1, hence i + 1.
            const Trigger& trig = *trigger_list.get(i + 1);
            const std::string name = kind + std::to_string(names[i]);
            // The unary plus gives the macro a plain value instead of a reference to the trigger's
            // member.
            EXPECT_EQ(+trig.source_number, sound_table.find(name.c_str()));
            // If both sides of the line above were 0 they would compare equal, so the row must
            // also be a real one.
            EXPECT_NE(+trig.source_number, 0);
            const uint32_t when = names[i] == 5 ? 10000u : 12000u;
            EXPECT_EQ(+trig.start_time, when);
            EXPECT_EQ(+trig.end_time, when);
            EXPECT_EQ(+trig.kind, 32);
            EXPECT_EQ(+trig.source_type, 4);
            EXPECT_EQ(+trig.target_type, 2);
            EXPECT_EQ(+trig.target_number, t.number);
            EXPECT_EQ(+trig.aux_flag, 1);
            EXPECT_EQ(+trig.pending, 1);
            EXPECT_FLOAT_EQ(+trig.range, 500.0f);
            EXPECT_FLOAT_EQ(+trig.position[0], t.position.x);
        }
        // The sixth shot took the counter from 5 back to 1, and command 2 left it alone.
        EXPECT_EQ(t.shots, 1);
    }
}

// Channels playing the sound row.
int playing(int32_t row)
{
    int n = 0;
    // Channels are numbered from 1 up to and including channel_count; each match adds 1.
    for (int c = 1; c <= SoundFx::channel_count; ++c)
        n += sound_fx.channel(c).sound == row;
    return n;
}

TEST_F(BilliardSoundTest, AShotSoundsOnceAtItsTimeAndNotAtAnotherSpeedOrWithoutItsTable)
{
    struct Case
    {
        const char* what;
        float speed;
        bool table_gone;
        bool heard;
    } cases[] = {
        {"normal", 1.0f, false, true}, {"fast", 2.0f, false, false}, {"gone", 1.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trigger_list.free_all();
        sound_fx.stop_all();
        ItemBilliardTable& t = heard_table(pool_def);
        game_sys.total_game_time = 10000;
        t.script_command(1, nullptr); // the first shot sounds at 12000
        ASSERT_EQ(trigger_list.count(), 1);
        // Read now, because the purge that handles the trigger also takes it off the list.
        const int32_t row = trigger_list.get(1)->source_number;
        game_sys.speed = c.speed;
        // One millisecond early, the trigger has to stay and keep silent, whatever the speed.
        trigger_list.purge_at(11999, 16);
        EXPECT_EQ(trigger_list.count(), 1);
        EXPECT_EQ(playing(row), 0);
        // The table goes while its shot is already waiting, so the check has to happen when the
        // sound falls due.
        if (c.table_gone)
            item_array.remove_item(t.number);
        trigger_list.purge_at(12000, 16);
        // The trigger is used up in all three cases, heard or not; a dropped shot is not kept for
        // later.
        EXPECT_EQ(trigger_list.count(), 0);
        const int channels = playing(row);
        EXPECT_EQ(channels > 0, c.heard);
        // Gone: the next frame plays nothing more.
        trigger_list.purge_at(12016, 16);
        // Compared with the earlier count and not with zero, since the tone may still be sounding;
        // a second start would raise the number.
        EXPECT_EQ(playing(row), channels);
        // The speed is global and neither the loop nor TearDown resets it elsewhere.
        game_sys.speed = 1.0f;
    }
}

TEST_F(BilliardSoundTest, APurgeKeepsTheWaitingTriggersInTheirOrder)
{
    ItemBilliardTable& t = heard_table(pool_def);
    trigger_list.free_all();
    // Start and end are the same moment and the last argument makes the trigger one-shot. The row
    // numbers 1 to 4 used in this test are among the ten loaded in SetUp.
    auto add = [&](int32_t row, uint32_t at) {
        trigger_list.add(Trigger::play_sound, Trigger::sound, row, Trigger::item, t.number, 1,
                         t.position.x, t.position.y, t.position.z, 500.0f, 0, at, at, 1);
    };
    add(1, 20000); // A waits
    add(2, 9000);  // B is due: it sounds and goes
    add(3, 30000); // C waits
    trigger_list.purge_at(10000, 16);
    // Removing B from the middle must close the gap without swapping A and C, so the rows left are
    // 1 and 3 in that order.
    ASSERT_EQ(trigger_list.count(), 2);
    EXPECT_EQ(+trigger_list.get(1)->source_number, 1);
    EXPECT_EQ(+trigger_list.get(2)->source_number, 3);
    EXPECT_GT(playing(2), 0);
    EXPECT_EQ(playing(1) + playing(3), 0);
    // A trigger that is not one-shot and whose end passed in the frame
    // before lapses unheard.
    trigger_list.add(Trigger::play_sound, Trigger::sound, 4, Trigger::item, t.number, 1, 0, 0, 0,
                     500.0f, 0, 9000, 9990, 0);
    // The frame reaches back to 10010 - 16 = 9994, and the end at 9990 lies before that. The count
    // of 2 is A and C, still waiting.
    trigger_list.purge_at(10010, 16);
    EXPECT_EQ(trigger_list.count(), 2);
    EXPECT_EQ(playing(4), 0);
}

TEST_F(BilliardSoundTest, OutOfHearingTheShotsOnlyCount)
{
    ItemBilliardTable& t = heard_table(pool_def);
    // At 321 units the shot is out of hearing, although the triggers of audible shots carry a
    // range of 500.
    sound3d.listener->set_position({t.position.x + 321.0f, t.position.y, t.position.z});
    t.script_command(1, nullptr);
    t.script_command(1, nullptr);
    EXPECT_EQ(trigger_list.count(), 0);
    // The counter moves on unheard, so a listener who comes back hears the cycle further along and
    // not from the first sound.
    EXPECT_EQ(t.shots, 2);
}

TEST(BilliardHeading, EveryQuadrantAndAxis)
{
    ItemBilliardTable t;
    t.position = {100.0f, 200.0f, 0.0f};
    struct Case
    {
        // Degrees give the direction from the point to the table: 0 is towards larger x, 90
        // towards larger y. From (0, 100) the table at (100, 200) is 100 away on both axes, so 45.
        // The last case uses 100 times the root of 3 along x, so its tangent is 1 / 1.732 and the
        // angle 30, which a test of diagonals alone would not cover.
        float x, y, degrees;
    } cases[] = {
        {50.0f, 200.0f, 0.0f},    // the table's y, smaller x
        {150.0f, 200.0f, 180.0f}, // larger x
        {100.0f, 150.0f, 90.0f},  // the table's x, smaller y
        {100.0f, 250.0f, 270.0f}, // larger y
        {100.0f, 200.0f, 270.0f}, // on the table itself
        {0.0f, 100.0f, 45.0f},    // table up and right
        {200.0f, 100.0f, 135.0f}, // up and left
        {200.0f, 300.0f, 225.0f}, // down and left
        {0.0f, 300.0f, 315.0f},   // down and right
        {100.0f - 173.20508f, 100.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Results run from 0 upwards and are not negative: straight towards smaller y is 270 and
        // not -90. A point on the table itself has no direction and gets that same 270.
        EXPECT_NEAR(t.heading_from(c.x, c.y), c.degrees, 1e-3f);
    }
}

class BilliardSaveTest : public BilliardTest
{
protected:
    ItemSaveFile file{"TABLE.SAV"};
};

TEST_F(BilliardSaveTest, GameRoundTrips)
{
    ItemBilliardTable& t = table();
    ASSERT_TRUE(t.start(guest(true)));
    const int32_t a = guest(), b = guest(), c = guest();
    t.join(a), t.join(b), t.join(c);
    // Moves the turn to 1, so that a field left at its starting value after loading would be
    // noticed.
    t.next_turn();
    t.shots = 4;
    file.write(t);

    // A fresh table that was never placed, so whatever it holds afterwards came from the file.
    ItemBilliardTable back;
    ASSERT_EQ(file.read(back), 1);
    EXPECT_EQ(back.running, 1);
    EXPECT_EQ(back.shots, 4);
    EXPECT_EQ(back.team1[0], a);
    EXPECT_EQ(back.team1[1], b);
    EXPECT_EQ(back.team1_count, 2);
    EXPECT_EQ(back.team2[0], c);
    EXPECT_EQ(back.team2_count, 1);
    EXPECT_EQ(back.current_player, 1);
}

TEST_F(BilliardSaveTest, ImpossibleSidesLoadAsAnIdleTable)
{
    struct Case
    {
        // A side may count 0 to 2, and the turn must be below the first side's count, or 0 when
        // that side is empty. So {1, 0, 1} is refused because place 1 is empty, {0, 0, 1} because
        // nobody is there, while {1, 2, 0} and {0, 0, 0} are kept.
        int32_t count1, count2, current;
        bool kept;
    } cases[] = {
        {3, 0, 0, false}, {2, 3, 0, false}, {-1, 0, 0, false}, {0, -2, 0, false},
        {1, 0, 1, false}, {2, 0, 2, false}, {2, 0, -1, false}, {0, 0, 1, false},
        {2, 2, 1, true},  {1, 2, 0, true},  {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count1 << " " << c.count2 << " " << c.current);
        ItemBilliardTable t;
        t.running = 1;
        t.shots = 2;
        // The places are filled whatever the counts say, so a refused block must visibly clear
        // them too. Loading keeps these numbers although the test creates no units for them.
        t.team1[0] = 7, t.team1[1] = 9, t.team2[0] = 11;
        t.team1_count = c.count1;
        t.team2_count = c.count2;
        t.current_player = c.current;
        file.write(t);
        ItemBilliardTable back;
        // Impossible numbers do not make the read fail: it still returns 1 and the table is simply
        // idle.
        ASSERT_EQ(file.read(back), 1);
        EXPECT_EQ(back.running, c.kept ? 1 : 0);
        // A refusal resets the whole game and not just the bad number: shots falls from 2 to 0
        // even when only the turn was wrong.
        EXPECT_EQ(back.shots, c.kept ? 2 : 0);
        EXPECT_EQ(back.team1[0], c.kept ? 7 : 0);
        EXPECT_EQ(back.team2[0], c.kept ? 11 : 0);
        EXPECT_EQ(back.team1_count, c.kept ? c.count1 : 0);
        EXPECT_EQ(back.current_player, c.kept ? c.current : 0);
    }
}

} // namespace
