// Performances: their time windows and grade, the stages that take a group,
// the hourly cost and its booking, performers on the stage, the rows of the
// four tables with their links, and the saved record.
#include "FirmFixture.h"
#include "PerfGRows.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "en/services/FirmServices.h"
#include "en/services/FloorServices.h"
#include "en/services/WorldServices.h"
#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "ensound/GameMusic.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "firms/GameFirmServices.h"
#include "firms/Performance.h"
#include "floors/Floor.h"
#include "floors/GameFloorServices.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Gameset.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemTables.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "support/TestUnits.h"
#include "tables/ObjectRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "world/CamMan.h"
#include "world/GameWorldServices.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// The smallest of the three stage types that the fit test below tells apart, 364 to 366, so a
// group made with it can go on each of them.
constexpr int32_t stage_type = 364;

// Each test adds its own group rows and then works on the global performance list, item array and
// clock. TearDown has to empty those, or a performance would carry over into the next test with
// its stage number.
class PerformanceTest : public FirmFixture
{
protected:
    PerfGRows rows;
    int32_t stage_def = 0;

    void SetUp() override
    {
        // The base comes first, since the item table must be ready before the stage definition is
        // added. Minute 0 lies outside the default window of 1080 to 1260, so no new performance
        // runs until a test moves the clock.
        FirmFixture::SetUp();
        stage_def = items.add_def("STAGE", 97, stage_type).head.number;
        game_clock.minute = 0.0f;
    }
    void TearDown() override
    {
        // Performances go before the items, because they refer to their stage by its item number.
        performance_list.clear();
        item_array.clear();
        game_clock.minute = 0.0f;
        FirmFixture::TearDown();
    }
    // The list hands out a number, and the reference comes from looking that number up, unchecked.
    // Tests keep the reference while they add more performances, so an entry must not move when
    // the list grows.
    PerformanceG& add(int32_t group, int32_t firm = 0)
    {
        return *performance_list.get(performance_list.add_new(group, firm));
    }
    // The stage is in the item array but on no floor, which is enough for binding and cost. The
    // reference cast throws std::bad_cast if the definition's type does not create an ItemStage.
    ItemStage& unplaced_stage()
    {
        return dynamic_cast<ItemStage&>(*item_array.get(item_array.add_item(stage_def)));
    }
    // Adds bare numbers; no units need to exist behind them, as the grade and save tests look only
    // at the list. The list must still be there: stop() and release_stage() leave it null.
    void add_performers(PerformanceG& p, std::initializer_list<int32_t> units)
    {
        for (int32_t u : units)
            p.performers->add(&u);
    }
};

TEST_F(PerformanceTest, TimesStayWithinNineAndMidnight)
{
    const int32_t g = rows.add_group(stage_type);
    // A window that sticks out is moved whole while it fits: 480..600 starts 60 too early and
    // becomes 540..660, and 1400..1500 moves back to 1340..1440. One longer than the 900 minutes
    // available, such as 300..1500, is cut at both ends. An end at or before the start becomes
    // start plus 60, so 700..650 gives 700..760.
    struct Case
    {
        float start, end, want_start, want_end;
    } cases[] = {
        {480, 600, 540, 660},   {1400, 1500, 1340, 1440}, {600, 600, 600, 660},
        {300, 1500, 540, 1440}, {700, 650, 700, 760},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        PerformanceG& p = add(g);
        p.set_times(c.start, c.end);
        EXPECT_EQ(p.start, c.want_start);
        EXPECT_EQ(p.end, c.want_end);
    }
    // No set_times() call has touched this one, so it shows the defaults.
    PerformanceG& p = add(g);
    EXPECT_EQ(p.start, 1080.0f) << "a new one plays from 18:00";
    EXPECT_EQ(p.end, 1260.0f);
    p.set_times(-1.0f, 1300.0f);
    EXPECT_EQ(p.start, 1080.0f) << "-1 keeps the start";
    EXPECT_EQ(p.end, 1300.0f);
}

TEST_F(PerformanceTest, GradeByLengthQualityAndPerformers)
{
    const int32_t g = rows.add_group(stage_type, 50.0f, 120.0f);
    PerformanceG& p = add(g);
    EXPECT_EQ(p.quality, 50.0f);
    EXPECT_EQ(p.cost_per_hour, 120.0f);
    // 180 minutes x 50 / 480 is 18.75, and the fraction is dropped, not rounded.
    EXPECT_EQ(p.grade(), 18) << "three hours of quality 50 by two or fewer";
    // The bonus for a larger group follows the performers in the group's rows, not the units on
    // stage, so these three change nothing.
    add_performers(p, {4, 5, 6});
    EXPECT_EQ(p.grade(), 18) << "three on stage of a group of none";
    for (int i = 0; i < 3; ++i)
        rows.add_performer(g, perf_performer(0, 0, 0, 0, 0.0f, 0));
    // With the stage list emptied, the rise can only come from the three rows: the quality counts
    // as 60 instead of 50, and 22.5 is cut to 22.
    p.performers->clear(0);
    EXPECT_EQ(p.grade(), 22) << "a group of three, 180 x 60 / 480, none on stage yet";
    p.quality = 100.0f;
    // The times are set directly. 900 minutes at quality 100 would give at least 187, which shows
    // the upper limit at work.
    p.start = 540.0f, p.end = 1440.0f;
    EXPECT_EQ(p.grade(), 100) << "held at 100";
    // set_times() would stretch this to an hour, so only a direct write can produce a window of no
    // length.
    p.end = p.start;
    EXPECT_EQ(p.grade(), 0);
}

TEST_F(PerformanceTest, LargerStagesHostTheSmallerOnesGroups)
{
    // A group fits its own stage type and the higher ones up to 366. Type 363 fits none of them,
    // so the rule is more than a plain comparison of numbers.
    struct Case
    {
        int32_t group_stage, stage;
        bool fits;
    } cases[] = {{364, 366, true},  {365, 366, true},  {366, 366, true},
                 {363, 366, false}, {364, 365, true},  {366, 365, false},
                 {364, 364, true},  {365, 364, false}, {366, 364, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group_stage << " on " << c.stage);
        const int32_t g = rows.add_group(c.group_stage);
        EXPECT_EQ(perf_g_row(g)->fits_stage(c.stage), c.fits);
        // accepts() says yes in all nine cases, also where fits_stage() says no, so one cannot
        // stand in for the other.
        EXPECT_TRUE(perf_g_row(g)->accepts(c.stage));
    }
}

TEST_F(PerformanceTest, RunsWhileItsFirmIsOpenInsideTheWindow)
{
    Firm& f = bare();
    PerformanceG& p = add(rows.add_group(stage_type), f.number);
    // Both ends of the window belong to it: 1080 and 1260 run, 1079 and 1261 do not. Inside the
    // window only the open state will do; a new firm holds the show back just as a closed one
    // does.
    struct Case
    {
        float minute;
        int32_t state;
        bool running;
    } cases[] = {{1079.0f, Firm::state_open, false},   {1080.0f, Firm::state_open, true},
                 {1260.0f, Firm::state_open, true},    {1261.0f, Firm::state_open, false},
                 {1200.0f, Firm::state_closed, false}, {1200.0f, Firm::state_new, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minute);
        game_clock.minute = c.minute;
        f.state = c.state;
        EXPECT_EQ(p.is_running(), c.running);
    }
    p.firm_number = 999; // a firm that is gone no longer holds it back
    game_clock.minute = 1100.0f;
    EXPECT_TRUE(p.is_running());
}

TEST_F(PerformanceTest, StageBindsOnlyAStageItemItCanSave)
{
    PerformanceG& p = add(rows.add_group(stage_type));
    // A real item of another kind, so the refusal here comes from what the item is and not from a
    // failed lookup.
    const int32_t plain = item_array.add_item(items.add_def("CHAIR").head.number);
    p.set_stage_item(plain);
    EXPECT_EQ(p.stage, 0) << "not a stage";
    p.set_stage_item(777);
    EXPECT_EQ(p.stage, 0) << "no such item";
    ItemStage& s = unplaced_stage();
    p.set_stage_item(s.number);
    EXPECT_EQ(p.stage, s.number);
    // A refused number must leave the earlier binding alone instead of clearing it.
    p.set_stage_item(40000);
    EXPECT_EQ(p.stage, s.number) << "a number past 16 bits is not bound";
    // Releasing does two things: it drops the stage number and it gives up the performer list, so
    // later code has to expect a null list.
    p.release_stage();
    EXPECT_EQ(p.stage, 0);
    EXPECT_EQ(p.performers, nullptr) << "released: stopped for good";
}

TEST_F(PerformanceTest, CostAccruesHourlyAndIsBookedAsWagesWhenItStops)
{
    Firm& f = bare();
    f.state = Firm::state_open;
    PerformanceG& p = add(rows.add_group(stage_type, 50.0f, 200.0f), f.number);
    ItemStage& s = unplaced_stage();
    // The binding is needed for any cost at all: frame_step() does nothing without a stage.
    p.set_stage_item(s.number);
    // Taken before the first step, so that each later check measures the total booked since then.
    const float cash = player().cash;

    game_clock.minute = 1080.0f;
    p.frame_step();
    EXPECT_EQ(p.accrued_cost, 200.0f) << "the first running step charges at once";
    EXPECT_EQ(p.flags & PerformanceG::flag_running, PerformanceG::flag_running);
    EXPECT_EQ(s.spare, 1) << "the stage's marker";
    // 59 minutes after the charge at 1080 nothing is due; the 60th minute, at 1140, brings the
    // second 200.
    game_clock.minute = 1139.0f;
    p.frame_step();
    EXPECT_EQ(p.accrued_cost, 200.0f);
    game_clock.minute = 1140.0f;
    p.frame_step();
    EXPECT_EQ(p.accrued_cost, 400.0f);
    EXPECT_EQ(player().cash, cash) << "nothing booked while it runs";

    // The first step past 1260 ends the show and books the whole 400 in one go, to the player and
    // to the firm alike, and then sets the accrued cost back to 0 so that it cannot be booked
    // twice.
    game_clock.minute = 1261.0f;
    p.frame_step();
    EXPECT_EQ(p.accrued_cost, 0.0f);
    EXPECT_EQ(player().cash, cash - 400.0f);
    EXPECT_EQ(player().this_month[1], 400.0f) << "category 1, wages";
    EXPECT_EQ(f.this_month[1], 400.0f);
    EXPECT_EQ(p.flags & PerformanceG::flag_running, 0);

    // Stopping books what accrued; a firm that is gone drops it.
    game_clock.minute = 1200.0f;
    // The stage is still bound after the window closed, so the show can run again at 1200. A last
    // charge at minute 0 is more than an hour back, so this step accrues 200, and stop() brings
    // the total booked to 600.
    p.last_charge = 0.0f;
    p.frame_step();
    p.stop();
    EXPECT_EQ(player().cash, cash - 600.0f);
    // This second stop() finds the performer list already gone and must still settle the cost.
    // With no firm to book to, the 50 is cleared and the cash stays where it was.
    p.accrued_cost = 50.0f;
    p.firm_number = 999;
    p.stop();
    EXPECT_EQ(p.accrued_cost, 0.0f);
    EXPECT_EQ(player().cash, cash - 600.0f);
}

TEST_F(PerformanceTest, PerformersComeOnStageWhileItRunsAndGoAfter)
{
    Firm& f = make(FirmText{});
    f.state = Firm::state_open;
    Floor& floor = *f.get_floor(1);
    const int32_t g = rows.add_group(stage_type);
    const int32_t chair = items.add_def("CHAIR").head.number;
    // The last two arguments are the idle and the running flag: 0 and 1 keep the chair away until
    // the show runs.
    const int32_t prop = rows.add_prop(g, perf_prop(chair, 10, 0, 0, 0.0f, 0, 1));
    const int32_t row = add_test_unit_row("PLAYER", 1).head.number;
    rows.add_performer(g, perf_performer(row, 10, 5, 0, 0.0f, prop));
    // Unit type 0 is an empty row. It belongs to the group but must not lead to a unit.
    rows.add_performer(g, perf_performer(0, 0, 0, 0, 0.0f, 0)); // no one
    // This item only serves as the pattern for placing and stays owned by the unique_ptr. The test
    // goes on with the item that the array holds under the number place_item() returns.
    std::unique_ptr<Item> made(ItemArray::create_item(stage_def));
    made->init(stage_def);
    made->set_position(100.0f, 100.0f, 0.0f);
    auto& stage = dynamic_cast<ItemStage&>(*item_array.get(floor.place_item(*made, 0)));
    PerformanceG& p = add(g, f.number);
    // Starting from the stage's side must set the performance's stage number too, which the next
    // line checks before anything relies on it.
    stage.start_show(p.number);
    ASSERT_EQ(p.stage, stage.number);
    EXPECT_EQ(stage.prop_count(), 0) << "the chair shows only while it plays";

    game_clock.minute = 1100.0f;
    p.frame_step();
    ASSERT_EQ(p.performer_count(), 1) << "a row of unit type 0 makes no performer";
    // Compared as a whole, so a further flag set by mistake would fail here as well.
    EXPECT_EQ(p.flags, PerformanceG::flag_running | PerformanceG::flag_performers);
    // Performers are counted from 1, not from 0.
    const Unit* u = p.get_performer(1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->floor_of(), &floor);
    // The row's offsets are added to the stage's position: 100 + 10 and 100 + 5.
    EXPECT_FLOAT_EQ(u->position.x, 110.0f);
    EXPECT_FLOAT_EQ(u->position.y, 105.0f);
    // The expected cell is worked out from the unit's own position, so the check holds whatever
    // the size of a grid cell.
    int32_t cx = -1, cy = -1;
    floor.world_to_grid(u->position.x, u->position.y, cx, cy);
    EXPECT_EQ(u->cell_x, cx) << "its cell is the one it stands on";
    EXPECT_EQ(u->cell_y, cy);
    EXPECT_EQ(u->town, f.town);
    EXPECT_EQ(stage.prop_count(), 1);
    // Looks the placed chair up by its row in the group's prop table; 0 would mean that this row
    // has no item on the stage.
    EXPECT_NE(stage.prop_of_row(prop), 0);

    // Read before the step that empties the list, since afterwards there is no first performer to
    // ask for a number.
    const int32_t unit = p.performer_number(1);
    game_clock.minute = 1300.0f;
    p.frame_step();
    EXPECT_EQ(p.performer_count(), 0);
    // Emptying the list alone would leave the unit in the array, so the unit itself is looked up
    // too.
    EXPECT_EQ(unit_array.get(unit), nullptr) << "the firm removed it";
    EXPECT_EQ(stage.prop_count(), 0);
    EXPECT_EQ(p.flags, 0);
}

// ---- the music of the nearest band

std::string music_row(const std::string& name)
{
    // Fills with blanks or cuts to exactly n characters, so a long name cannot push the later
    // columns out of place.
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    std::string r = pad(name, 48) + pad("SFX.RES", 16) + pad("TONE", 48) + " 1  1.00" +
                    pad("", 10) + "  100.00 5000.00   1.00" + pad("", 5) + "Y" + "N" + pad("", 11);
    // The columns are found by position, so a row of the wrong length would be read wrongly. The
    // check reports it here, at the source.
    EXPECT_EQ(r.size(), size_t(SoundTable::row_text_size));
    return r;
}

// Two bands with music rows 1 and 2 playing on stages of a viewed, open
// hotel, the sound on the null output, and a game music of one piece for
// every situation.
class PerformanceMusicTest : public PerformanceTest
{
protected:
    // The order of these two matters: in_dir is built from dir's path, and as members are
    // destroyed in reverse, it goes before the folder it points into.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    // The fixture owns the frames and actors and lends them to the stages, which gives the tests a
    // way to move a stage. TearDown has to take them back before the items go.
    Frame frames[2];
    Actor actors[2];
    ItemStage* stages[2] = {};
    PerformanceG* bands[2] = {};
    CamMan cameras[7];
    Firm* hotel = nullptr;

    void SetUp() override
    {
        PerformanceTest::SetUp();
        // The archive and entry names match the ones music_row() writes, so both bands find a
        // sample.
        dir.write("RESOURCE/SFX.RES", archive_bytes::reslx({{"TONE", sound_files::wav(300)}}));
        // Both switches are set before sound3d.init(). If the sound is still not on, the ASSERT
        // leaves SetUp early and gtest skips the test body but still runs TearDown, which is why
        // that checks each stage for null.
        no_sound = 0;
        game_settings.cfg.sound_fx = 1;
        sound3d.init();
        ASSERT_TRUE(sound3d.on());
        const std::string rows_[] = {music_row("band1"), music_row("band2")};
        // These point into rows_, which has to stay alive until load_rows() returns.
        const char* texts[] = {rows_[0].data(), rows_[1].data()};
        const int32_t sizes[] = {int32_t(rows_[0].size()), int32_t(rows_[1].size())};
        sound_table.load_rows(texts, sizes, 2);
        sound_fx.init();
        install_world_services(&game_world_services);
        install_floor_services(&game_floor_services);
        install_firm_services(&game_firm_services);
        game_music.init();
        MusicEntry piece;
        piece.number = 1;
        std::snprintf(piece.file_name, sizeof piece.file_name, "PIECE");
        game_music.playlist = new std::vector<MusicEntry>{piece};

        hotel = &make(FirmText{});
        hotel->state = Firm::state_open;
        Floor& floor = *hotel->get_floor(1);
        // The viewed floor has to be the one the stages are placed on, and view 0 selects
        // cameras[0], the one camera_at() moves.
        world_view.focus_floor = floor.number;
        world_view.cameras = cameras;
        world_view.view = 0;
        world_view.ready = 1;
        // Inside the default window of 1080 to 1260, so both bands run from the first step.
        game_clock.minute = 1100.0f;
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<Item> made(ItemArray::create_item(stage_def));
            made->init(stage_def);
            stages[i] = &dynamic_cast<ItemStage&>(*item_array.get(floor.place_item(*made, 0)));
            actors[i].frame = &frames[i];
            stages[i]->actor = &actors[i];
            // Sound rows count from 1, so band 0 gets row 1. The hourly cost is 0, which keeps
            // money out of these tests.
            const int16_t music = static_cast<int16_t>(i + 1);
            bands[i] = &add(rows.add_group(stage_type, 50.0f, 0.0f, music), hotel->number);
            stages[i]->start_show(bands[i]->number);
        }
    }
    void TearDown() override
    {
        // The bands go first, while the sound, the stages and the services they may still use are
        // all up.
        performance_list.clear();
        // The base TearDown clears the item array, and by then no stage may still hold an actor
        // that belongs to this fixture.
        for (ItemStage* s : stages)
            if (s)
                s->actor = nullptr;
        for (Actor& a : actors)
            a.frame = nullptr;
        world_view.ready = 0;
        world_view.cameras = nullptr;
        world_view.focus_floor = 0;
        // The music is shut down before the services are taken away, and the sound table before
        // the sound output it plays through.
        game_music.shutdown();
        install_firm_services(nullptr);
        install_floor_services(nullptr);
        install_world_services(nullptr);
        sound_fx.shutdown();
        sound_table.free();
        sound3d.shutdown();
        game_settings.cfg.sound_fx = 0;
        PerformanceTest::TearDown();
    }
    // Band i's stage at the squared distance from the camera at the origin,
    // along x then y.
    void stage_at(int i, float x, float y) { actors[i].set_position({x, y, 0.0f}); }
    void camera_at(float x, float y) { cameras[0].current.focus = {x, y, 0.0f}; }
    // Channel 0 means no music, so the channel is tested first and music_playing() is asked only
    // about a real one.
    bool plays(int i) const { return bands[i]->music_channel > 0 && bands[i]->music_playing(); }
};

TEST_F(PerformanceMusicTest, TheNearestBandWithinAThousandUnitsPlaysAndTheGameMusicWaits)
{
    camera_at(0.0f, 0.0f);
    stage_at(0, 60.0f, 20.0f);    // 4000
    stage_at(1, 1500.0f, 500.0f); // 2500000
    // The game's own piece is set playing first; otherwise its stop further down would prove
    // nothing.
    game_music.restart();
    game_music.update();
    ASSERT_EQ(game_music.current, 1) << "the game's music for the hotel";
    // One step of the list runs every performance and then settles which single band may be heard.
    performance_list.frame_step();
    EXPECT_TRUE(plays(0));
    EXPECT_EQ(bands[1]->music_channel, 0);
    EXPECT_EQ(performance_list.music_performance, bands[0]->number);
    EXPECT_EQ(sound_fx.channel(bands[0]->music_channel).sound, 1);
    EXPECT_EQ(game_music.current, 0) << "the game's own music stops";
    const int32_t channel = bands[0]->music_channel;
    performance_list.frame_step();
    EXPECT_EQ(bands[0]->music_channel, channel) << "it plays on, not again";

    // The other band comes nearer: its music takes over.
    stage_at(1, 30.0f, 40.0f); // 2500
    performance_list.frame_step();
    EXPECT_EQ(bands[0]->music_channel, 0);
    EXPECT_TRUE(plays(1));
    EXPECT_EQ(performance_list.music_performance, bands[1]->number);

    // Both a thousand units or more away: the bands fall silent and the
    // game chooses its own music again.
    stage_at(1, 1000.0f, 0.0f); // exactly 1000000
    stage_at(0, 0.0f, 1001.0f);
    performance_list.frame_step();
    EXPECT_EQ(bands[0]->music_channel, 0);
    EXPECT_EQ(bands[1]->music_channel, 0);
    EXPECT_EQ(performance_list.music_performance, 0);
    // No game_music.update() is called in between, so the list's own step must have set the piece
    // going.
    EXPECT_EQ(game_music.current, 1) << "the game music resumes";
}

TEST_F(PerformanceMusicTest, ABandStopsPlayingWhenItsShowEndsOrItsHotelCloses)
{
    camera_at(0.0f, 0.0f);
    stage_at(0, 60.0f, 20.0f);
    stage_at(1, 1500.0f, 500.0f);
    performance_list.frame_step();
    ASSERT_TRUE(plays(0));
    // Band 0 is still near and inside its window; the closed hotel alone has to silence it.
    hotel->state = Firm::state_closed;
    performance_list.frame_step();
    EXPECT_EQ(bands[0]->music_channel, 0);
    EXPECT_EQ(performance_list.music_performance, 0);
    EXPECT_EQ(game_music.current, 1);

    // The closing did not unbind the stage, so the same band starts again without a new
    // start_show().
    hotel->state = Firm::state_open;
    performance_list.frame_step();
    ASSERT_TRUE(plays(0));
    game_clock.minute = 1300.0f; // after the show
    performance_list.frame_step();
    EXPECT_EQ(bands[0]->music_channel, 0);
    EXPECT_EQ(bands[1]->music_channel, 0) << "the farther one has ended too";
    EXPECT_EQ(performance_list.music_performance, 0);
}

TEST_F(PerformanceTest, WithoutAStageTheStepDoesNothing)
{
    Firm& f = bare();
    f.state = Firm::state_open;
    // Firm, window and cost would all let this one run, which leaves the missing stage as the only
    // reason for nothing to happen.
    PerformanceG& p = add(rows.add_group(stage_type, 50.0f, 200.0f), f.number);
    game_clock.minute = 1100.0f;
    p.frame_step();
    EXPECT_EQ(p.accrued_cost, 0.0f);
    EXPECT_EQ(p.flags, 0);
}

TEST_F(PerformanceTest, ListFindsTheLastOfAGroupAndClearsFromTheLast)
{
    const int32_t a = rows.add_group(stage_type), b = rows.add_group(stage_type);
    const int32_t first = performance_list.add_new(a, 0);
    const int32_t second = performance_list.add_new(b, 0);
    const int32_t third = performance_list.add_new(a, 0);
    // Two performances share group a, and the later one wins. Once it is removed the search falls
    // back to the first, and 0 stands for none found.
    EXPECT_EQ(performance_list.find(a), third);
    EXPECT_EQ(performance_list.find(b), second);
    EXPECT_EQ(performance_list.find(99), 0);
    performance_list.remove(third);
    EXPECT_EQ(performance_list.get(third), nullptr);
    EXPECT_EQ(performance_list.find(a), first);
    performance_list.clear();
    EXPECT_EQ(performance_list.get(first), nullptr);
    EXPECT_EQ(performance_list.find(b), 0);
}

// ---- the tables

std::string padded(std::initializer_list<std::pair<int, const char*>> fields, size_t width)
{
    std::string row(width, ' ');
    for (const auto& [at, text] : fields)
        row.replace(static_cast<size_t>(at), std::strlen(text), text);
    return row;
}

TEST_F(PerformanceTest, RowsReadTheirColumns)
{
    // The record's name comes from column 8; column 0 holds the kind.
    PerfGRecord g{};
    perf_g_res.parse_row(padded({{0, "BAND"},
                                 {8, "DUO"},
                                 {16, "The duo"},
                                 {48, "   150.5"},
                                 {56, " 60"},
                                 {59, "TYPE0364"},
                                 {91, "not kept"},
                                 {115, "TUNE"}},
                                125)
                             .c_str(),
                         g);
    EXPECT_STREQ(g.head.name, "DUO");
    EXPECT_STREQ(g.name, "The duo");
    // EXPECT_EQ takes its arguments by reference; the unary plus hands it a temporary value
    // instead of the record's field itself.
    EXPECT_FLOAT_EQ(+g.cost_per_hour, 150.5f);
    EXPECT_EQ(+g.quality, 60.0f);
    // The group row says nothing about its size; the counts grow only as props and performers are
    // added to it.
    EXPECT_EQ(+g.prop_count, 0);
    EXPECT_EQ(+g.performer_count, 0);

    PerfGItemRecord prop{};
    rows.add_group(stage_type); // the sub-tables' parsers need no group
    PerfGItemRes item_table;
    item_table.parse_row(padded({{0, "CHAIR1"},
                                 {16, "DUO"},
                                 {24, "DEMO\\CHAIR01"},
                                 {44, "-40"},
                                 {47, " 12"},
                                 {50, "  3"},
                                 {53, "E"},
                                 {54, "y"},
                                 {55, "N"}},
                                56)
                             .c_str(),
                         prop);
    EXPECT_STREQ(prop.head.name, "CHAIR1");
    // Three columns with no gap between them, so "-40", " 12" and "  3" are told apart by width
    // alone.
    EXPECT_EQ(+prop.a, -40);
    EXPECT_EQ(+prop.b, 12);
    EXPECT_EQ(+prop.h, 3);
    EXPECT_NEAR(+prop.facing, 3.14159265f / 2.0f, 1e-4f);
    // A small y counts as yes, just like a capital one.
    EXPECT_EQ(+prop.shown_idle, 1);
    EXPECT_EQ(+prop.shown_running, 0);

    PerfGUnitRecord performer{};
    PerfGUnitRes unit_table;
    unit_table.parse_row(padded({{0, "DUO"},
                                 {8, "HOST_M"},
                                 {28, "columns nobody reads"},
                                 {68, "  5"},
                                 {71, " -6"},
                                 {74, "  7"},
                                 {77, "W"},
                                 {78, "CHAIR1"}},
                                98)
                             .c_str(),
                         performer);
    // Performer rows stay nameless, though the text holds both a group and a unit name.
    EXPECT_EQ(+performer.head.name[0], '\0');
    EXPECT_EQ(+performer.a, 5);
    EXPECT_EQ(+performer.b, -6);
    EXPECT_EQ(+performer.h, 7);
    EXPECT_NEAR(+performer.facing, 3.0f * 3.14159265f / 2.0f, 1e-4f);

    // A quarter turn for each letter from north through east. An unknown or blank letter gives 0,
    // the same as north.
    struct Facing
    {
        char letter;
        float degrees;
    } facings[] = {{'N', 0}, {'E', 90}, {'S', 180}, {'W', 270}, {'n', 0}, {'X', 0}, {' ', 0}};
    for (const Facing& f : facings)
        EXPECT_NEAR(perf_facing(f.letter), f.degrees * 3.14159265f / 180.0f, 1e-4f) << f.letter;
}

TEST_F(PerformanceTest, AGroupHoldsTenEntriesAndLeavesTheRestOut)
{
    const int32_t g = rows.add_group(stage_type);
    // Entries 11 and 12 are left out quietly: the first ten stay in order and the count stops at
    // 10.
    for (int32_t n = 1; n <= 12; ++n)
        rows.add_prop(g, perf_prop(n, 0, 0, 0, 0.0f, 1, 1));
    const PerfGRecord& r = *perf_g_row(g);
    EXPECT_EQ(+r.prop_count, 10);
    EXPECT_EQ(+r.item_row(10)->item, 10);
    // Entries are counted from 1, so 0 and anything past the count give null, not a neighbouring
    // entry.
    EXPECT_EQ(r.item_row(11), nullptr);
    EXPECT_EQ(r.item_row(0), nullptr);
    EXPECT_EQ(+r.performers[0], 0) << "the props stay out of the performer entries";
    // A copy, so the row in the table stays as it was. The flag picks the list: true adds a prop,
    // which is refused at ten, while false adds a performer, which has its own count and still has
    // room.
    PerfGRecord full = r;
    EXPECT_FALSE(PerfGRes::add_entry(full, true, 3));
    EXPECT_EQ(+full.prop_count, PerfGRecord::max_entries);
    EXPECT_TRUE(PerfGRes::add_entry(full, false, 3));
    EXPECT_EQ(+full.performer_count, 1);
    EXPECT_EQ(+full.performers[0], 3);
}

// ---- the saved record

class PerformanceSaveTest : public PerformanceTest
{
protected:
    std::vector<uint8_t> saved;

    // Also replaces saved, so a following load() reads the record that was imaged last.
    std::vector<uint8_t> image(const PerformanceG& p)
    {
        File out;
        EXPECT_EQ(out.create_memory(0), 1);
        EXPECT_EQ(p.save(out), 1);
        saved = out.take_bytes();
        return saved;
    }
    void write_bytes(const std::vector<uint8_t>& bytes) { saved = bytes; }
    int load(PerformanceG& p) const
    {
        File in;
        EXPECT_EQ(in.open_memory(saved, 0), 1);
        return p.load(in);
    }
};

TEST_F(PerformanceSaveTest, RecordAndPerformersRoundTripByteExact)
{
    PerformanceG& p = add(rows.add_group(stage_type, 40.0f, 90.0f), 3);
    p.set_times(600.0f, 720.0f);
    // Set straight into the field with no such item made: the record carries the number as it is,
    // and load() gives it back.
    p.stage = 12;
    p.flags = 3;
    p.last_charge = 610.0f;
    p.accrued_cost = 90.0f;
    p.music_channel = 4;
    // 70000 does not fit in 16 bits; cut short it would come back as 4464.
    add_performers(p, {70000, 8}); // numbers past 16 bits stay whole
    const std::vector<uint8_t> first = image(p);
    ASSERT_GE(first.size(), 41u);

    PerformanceG back;
    ASSERT_EQ(load(back), 1);
    EXPECT_EQ(back.group, p.group);
    EXPECT_EQ(back.firm_number, 3);
    EXPECT_EQ(back.stage, 12);
    EXPECT_EQ(back.end, 720.0f);
    EXPECT_EQ(back.accrued_cost, 90.0f);
    EXPECT_EQ(back.music_channel, 0) << "a channel of another run means nothing";
    ASSERT_EQ(back.performer_count(), 2);
    EXPECT_EQ(back.performer_number(1), 70000);
    // The images are compared byte for byte, so the copy, which is in no list, first takes over
    // p's number. That they match with channel 4 on one side and 0 on the other shows that the
    // channel does not reach the saved bytes.
    back.number = p.number;
    EXPECT_EQ(image(back), first);

    PerformanceG stopped;
    stopped.init(p.group, 0);
    // stop() drops the performer list, which leaves just the fixed part of the record. Loading it
    // must bring back a null list, not an empty one.
    stopped.stop();
    const std::vector<uint8_t> bare = image(stopped);
    EXPECT_EQ(bare.size(), 41u) << "no list, no list image";
    PerformanceG bare_back;
    ASSERT_EQ(load(bare_back), 1);
    EXPECT_EQ(bare_back.performers, nullptr);
}

TEST_F(PerformanceSaveTest, RefusedRecordsChangeNothing)
{
    PerformanceG& p = add(rows.add_group(stage_type));
    p.set_times(600.0f, 720.0f);
    const std::vector<uint8_t> good = image(p);
    // Patches n bytes of a good image at an offset. The fields lie at odd offsets, so they are
    // copied as bytes and not written through a typed pointer.
    auto with = [&](size_t at, const void* v, size_t n) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, v, n);
        return b;
    };
    // Only one group exists, so 2 names none. 500 and 1500 lie outside the 540 to 1440 that
    // set_times() keeps to, and a value that is not a number passes no range check.
    const int16_t no_group = 2, zero = 0;
    const float early = 500.0f, late = 1500.0f, nan = std::nanf("");
    const std::vector<std::vector<uint8_t>> bad = {
        with(2, &no_group, 2), with(2, &zero, 2),
        with(17, &early, 4),   with(21, &late, 4),
        with(29, &nan, 4),     std::vector<uint8_t>(good.begin(), good.begin() + 30)};
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        write_bytes(bad[i]);
        PerformanceG q;
        // Firm 5 and 800..900 differ from what the image holds, so a load that wrote some fields
        // before it refused would show.
        q.init(p.group, 5);
        q.set_times(800.0f, 900.0f);
        EXPECT_EQ(load(q), 0);
        EXPECT_EQ(q.firm_number, 5);
        EXPECT_EQ(q.start, 800.0f);
        EXPECT_NE(q.performers, nullptr);
    }
}

} // namespace

namespace {

// The demo pack's band through the game's own cache path.
class PerformancePackTest : public ::testing::Test
{
protected:
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    // Read while the fixture is being built, before SetUp changes the folder.
    std::string saved_folder = std::filesystem::current_path().string();

    void SetUp() override
    {
        // The folder is changed before any table loads, and the registry must exist before tables
        // can be registered. The groups come last because their entries hold row numbers of items
        // and units.
        std::filesystem::current_path(pack.path());
        ObjectRes::create_registry();
        for (ObjectRes* t : std::initializer_list<ObjectRes*>{&item_res, &unit_res, &perf_g_res})
            ObjectRes::register_table(t, 2);
        ObjectRes::load_level(2);
    }
    void TearDown() override
    {
        // Taken down in the reverse order. The old folder is restored while pack still exists, as
        // members are destroyed only after TearDown.
        ObjectRes::unload_all();
        ObjectRes::destroy_registry();
        std::filesystem::current_path(saved_folder);
    }
};

TEST_F(PerformancePackTest, TheDuoHasItsKindStagePropsAndPerformers)
{
    const PerfGRecord* duo = perf_g_row(perf_g_res.find("DUO"));
    ASSERT_NE(duo, nullptr);
    EXPECT_STREQ(duo->name, "The lobby duo");
    EXPECT_EQ(+duo->cost_per_hour, 200.0f);
    EXPECT_EQ(+duo->kind, perf_g_res.perf_g_type->find("BAND"));
    EXPECT_EQ(+duo->stage_type, 364);
    EXPECT_TRUE(duo->fits_stage(366));
    ASSERT_EQ(+duo->prop_count, 2);
    ASSERT_EQ(+duo->performer_count, 2);
    const int32_t chair = item_res.find("DEMO\\CHAIR01");
    // Needed before the comparison: with a missing item both sides could be 0 and still agree.
    ASSERT_NE(chair, 0);
    EXPECT_EQ(+duo->item_row(1)->item, chair);
    EXPECT_EQ(+duo->item_row(2)->shown_idle, 0);
    EXPECT_EQ(+duo->item_row(2)->shown_running, 1);
    EXPECT_EQ(+duo->unit_row(1)->unit_type, unit_res.find("HOST_M"));
    // The link holds the prop's row number in its table, as props[] does, and not its place within
    // the group.
    EXPECT_EQ(+duo->unit_row(2)->prop, duo->props[1]);
    EXPECT_EQ(+duo->unit_row(1)->a, -40);
}

TEST_F(PerformancePackTest, TheDuoPlaysItsOwnTuneFromThePacksSounds)
{
    const PerfGRecord* duo = perf_g_row(perf_g_res.find("DUO"));
    ASSERT_NE(duo, nullptr);
    gameset.init();
    // The set is opened before the sound table loads.
    gameset.open_set(gameset.find_set("STD"));
    sound_table.load();
    // Rules out 0, which two failed lookups would share and so compare equal.
    EXPECT_GT(+duo->music, 0);
    EXPECT_EQ(+duo->music, sound_table.find("DUO_TUNE"));
    SoundRow* tune = sound_table.row(duo->music);
    ASSERT_NE(tune, nullptr);
    EXPECT_TRUE(tune->loops()) << "it plays for as long as the show";
    no_sound = 0;
    game_settings.cfg.sound_fx = 1;
    sound3d.init();
    // The sample is asked for only once the output is on, and the table is freed before the output
    // is shut down.
    ASSERT_TRUE(sound3d.on());
    EXPECT_NE(tune->get_buffer(), nullptr) << "its sample is in the pack";
    sound_table.free();
    sound3d.shutdown();
    game_settings.cfg.sound_fx = 0;
    gameset.free();
}

TEST_F(PerformancePackTest, TheSmallStageIsAStageTheDuoFits)
{
    const int32_t def = item_res.find("DEMO\\STAGE01");
    ASSERT_NE(def, 0);
    const ItemDef* d = item_res.row(def);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(+d->type_id, 364);
    const std::unique_ptr<Item> stage(ItemArray::create_item(def));
    // The pointer cast gives null for another class, so a wrong type fails the check instead of
    // throwing.
    EXPECT_NE(dynamic_cast<ItemStage*>(stage.get()), nullptr);
    const PerfGRecord* duo = perf_g_row(perf_g_res.find("DUO"));
    ASSERT_NE(duo, nullptr);
    EXPECT_TRUE(duo->fits_stage(d->type_id));
}

} // namespace
