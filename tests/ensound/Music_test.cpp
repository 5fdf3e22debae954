/*
 * Tests music in two halves. The Music fixture runs MusicPlayer and VideoStream on a sound device
 * with small wave files and a clock that moves only when a test moves it, so fades and ends of
 * pieces fall on known updates. The Playlist fixture switches sound off and feeds game_music rows,
 * a town and a firm through recording services, then looks at which entry becomes current. Slots
 * count from 0, while playlist numbers count from 1 and 0 stands for no piece.
 */
#include "SoundFixture.h"

#include "ensound/GameMusic.h"
#include "ensound/GameMusicRecord.h"
#include "ensound/MusicPlayer.h"
#include "ensound/VideoStream.h"

#include "ilib/Misc.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "win32/Module.h"

#include <cstring>
#include <set>
#include <string>

using namespace sound_test;

namespace {

// Milliseconds, read by tracks and streams through test_clock.
uint32_t test_now = 1000;
uint32_t test_clock()
{
    return test_now;
}

class Music : public SoundOn
{
protected:
    // The files and clocks are in place before the sound system and the player start.
    void SetUp() override
    {
        dir.write("MUSIC/ONE.WAV", wav(400));
        dir.write("MUSIC/TWO.WAV", wav(400));
        dir.write("MUSIC/SONG.WMA", "not a wave");
        MusicTrack::clock = test_clock;
        VideoStream::clock = test_clock;
        // Waits return at once; only test_now moves time on.
        VideoStream::sleep = [](uint32_t) {};
        plat::set_module_folder(TAVRIN_MEDIA_DIR);
        test_now = 1000;
        SoundOn::SetUp();
        player.init();
        player.set_volume(100.0f);
    }
    // The player shuts down while the base fixture's sound system is still up. The hooks are
    // static and would otherwise carry over into later tests.
    void TearDown() override
    {
        player.shutdown();
        MusicTrack::clock = nullptr;
        VideoStream::clock = nullptr;
        VideoStream::sleep = nullptr;
        plat::set_module_folder("");
        SoundOn::TearDown();
    }
    // Time moves before each update, so n updates cover n * step_ms milliseconds.
    void updates(int n, uint32_t step_ms = 1)
    {
        for (int i = 0; i < n; ++i) {
            test_now += step_ms;
            player.update();
        }
    }

    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    MusicPlayer player;
};

TEST_F(Music, TheVolumeIsClampedToZeroToHundred)
{
    const struct
    {
        float in, out;
    } cases[] = {{-5.0f, 0.0f}, {120.0f, 100.0f}, {0.0f, 0.0f}, {42.5f, 42.5f}, {100.0f, 100.0f}};
    for (const auto& c : cases) {
        player.set_volume(c.in);
        EXPECT_EQ(player.volume, c.out);
    }
    player.set_volume(30.0f);
    player.change_volume(20.0f);
    // 30 + 20: change_volume adds to the current value.
    EXPECT_EQ(player.volume, 50.0f);
}

// The fade rises by 1 per update and the start itself counts as a step, so 49 updates give 50 and
// 99 give 100. The gain is volume * fade / 10000, for example 51 * 50 * 0.0001 = 0.255 halfway.
TEST_F(Music, ANewPieceFadesInOverAHundredUpdates)
{
    EXPECT_EQ(player.pick_slot("ONE.WAV", 1), 0);
    MusicTrack* t = player.tracks[0];
    ASSERT_NE(t->stream, nullptr);
    EXPECT_EQ(t->fade, 1.0f); // the start's own step
    EXPECT_EQ(t->source->state(), SoundSource::playing);
    updates(49);
    EXPECT_FLOAT_EQ(t->fade, 50.0f);
    EXPECT_FLOAT_EQ(t->volume, 51.0f); // the volume moves towards the player's too
    EXPECT_NEAR(source_float(t->source, AL_GAIN), 51.0f * 50.0f * 0.0001f, 1e-5f);
    updates(50);
    EXPECT_FLOAT_EQ(t->fade, 100.0f);
    EXPECT_NEAR(source_float(t->source, AL_GAIN), 1.0f, 1e-5f);
    ALint relative = 0;
    alGetSourcei(t->source->name, AL_SOURCE_RELATIVE, &relative);
    // Positions count from the listener, so the music does not change as the listener moves.
    EXPECT_EQ(relative, AL_TRUE);
}

// pick_slot still returns the slot it tried. A track object stays there without stream or source,
// free_slot offers the slot again, and update passes over it.
TEST_F(Music, AFileThatDoesNotOpenLeavesItsSlotFree)
{
    for (const char* file : {"SONG.WMA", "MISSING.WAV"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(player.pick_slot(file, 1), 0);
        EXPECT_EQ(player.tracks[0]->stream, nullptr);
        EXPECT_EQ(player.tracks[0]->source, nullptr);
        EXPECT_EQ(player.free_slot(), 0);
        updates(3); // skipped
    }
}

TEST_F(Music, WithBothSlotsActiveTheNewPieceCutsSlotZero)
{
    EXPECT_EQ(player.pick_slot("ONE.WAV", 1), 0);
    EXPECT_EQ(player.pick_slot("TWO.WAV", 1), 1);
    // -1 means that no slot is free.
    EXPECT_EQ(player.free_slot(), -1);
    EXPECT_EQ(player.pick_slot("TWO.WAV", 0), 0);
    EXPECT_EQ(std::string(player.tracks[0]->file_name), "TWO.WAV");
    EXPECT_EQ(player.tracks[0]->loop, 0);
}

// At its end the piece without loop turns to stopping and loses its fade step by step; the looping
// one begins again without touching its fade.
TEST_F(Music, AnEndedPieceFadesOutAndGoesALoopingOneRestartsAtFullFade)
{
    player.pick_slot("ONE.WAV", 0);
    player.pick_slot("TWO.WAV", 1);
    updates(100);
    test_now += 500; // both pieces are past their end
    player.update();
    ASSERT_NE(player.tracks[0], nullptr);
    EXPECT_TRUE(player.tracks[0]->stopping());
    EXPECT_EQ(player.tracks[1]->fade, 100.0f); // restarted, no fade-in
    EXPECT_FALSE(player.tracks[1]->stopping());
    // The fade-out takes about as many updates as the fade-in: the track is still there after 99
    // more and gone after 101, its slot set to null by the player.
    updates(99);
    ASSERT_NE(player.tracks[0], nullptr);
    updates(2);
    EXPECT_EQ(player.tracks[0], nullptr); // faded out and deleted
}

TEST_F(Music, ChangingATrackVolumeMovesFromTheCurrentFade)
{
    player.pick_slot("ONE.WAV", 1);
    updates(30);
    player.change_track_volume(10.0f, 0);
    // The start and 30 updates make a fade of 31, and the change of 10 is added to that.
    EXPECT_FLOAT_EQ(player.tracks[0]->fade_target, 41.0f); // 31 + 10, not the old target
    player.set_track_volume(5.0f, 1);                      // no track there
}

// update returns 1 while the stream runs, 3 once it has ended and 0 if there is nothing to play.
// The same stream object is opened again for each file.
TEST_F(Music, AStreamQueuesAheadAndEndsAtItsLength)
{
    VideoStream stream;
    SoundSource* source = sound3d.new_source();
    stream.open("MUSIC\\ONE.WAV", &source);
    ASSERT_TRUE(stream.opened);
    EXPECT_FALSE(stream.has_picture());
    EXPECT_EQ(stream.update(0), 1);
    EXPECT_GT(source->queued_count(), 0);
    test_now += 1000;
    int32_t r = 1;
    // The bound turns a stream that never ends into a failed check instead of an endless loop.
    for (int i = 0; i < 100 && r == 1; ++i)
        r = stream.update(1000);
    EXPECT_EQ(r, 3);
    SoundSource* none = nullptr;
    stream.open("MUSIC\\TWO.WAV", &none);
    EXPECT_EQ(stream.update(0), 0); // nothing to play on
    stream.open("MUSIC\\SONG.WMA", &source);
    EXPECT_FALSE(stream.opened);
    EXPECT_EQ(stream.update(0), 0);
}

// The playlist, with the device off: a chosen file that cannot open still
// becomes the current entry.
class Playlist : public testing::Test
{
protected:
    // Sound is switched off before init. The fixed seed makes the random choices the same in each
    // run.
    void SetUp() override
    {
        no_sound = 1;
        game_music.init();
        misc.set_seed(12345);
    }
    void TearDown() override
    {
        game_music.shutdown();
        no_sound = 0;
    }
    // Row numbers follow the order of adding, from 1. conditions tells which of town and firm_type
    // count for the row; with 0 neither does. The record starts zeroed, so names shorter than 32
    // characters stay terminated.
    void add(const char* file, int16_t town, int16_t firm, uint32_t conditions)
    {
        GameMusicRecord r{};
        r.record_number = uint16_t(rec.table.game_music.size() + 1);
        std::strncpy(r.name, file, 32);
        std::strncpy(r.file_name, file, 32);
        r.loop = 1;
        r.town = town;
        r.firm_type = firm;
        r.conditions = conditions;
        rec.table.game_music.push_back(r);
    }
    // The view in a town (0 none) on a floor of a firm of that type (0 none).
    void view(int32_t town, int32_t firm_type)
    {
        rec.town.town = town;
        // Floor 4 and firm 9 are arbitrary; they only have to link up. The view's floor leads to
        // its owner, and the owner to the firm type.
        rec.world.floor = firm_type ? 4 : 0;
        rec.floor.owners[4] = 9;
        rec.firm.firm_types[9] = firm_type;
    }
    // restart comes before update so that the view is judged afresh. current is a number from 1,
    // hence the - 1 for the index; 0 gives an empty string.
    std::string chosen(int32_t town, int32_t firm_type)
    {
        view(town, firm_type);
        game_music.restart();
        game_music.update();
        if (game_music.current == 0)
            return "";
        return (*game_music.playlist)[size_t(game_music.current - 1)].file_name;
    }

    RecordingServices rec;
    static constexpr uint32_t town = GameMusicRecord::town_applies;
    static constexpr uint32_t firm = GameMusicRecord::firm_type_applies;
};

// A row takes part if each of its conditions holds: town -1 asks for no town, and firm type 0 with
// the firm condition accepts any firm. Rows without conditions stay in the draw beside the
// specific ones, so town 3 with firm type 2 can give four different files.
TEST_F(Playlist, TownAndFirmRulesPickTheMostSpecificRows)
{
    add("ANY.WMA", 0, 0, 0);
    add("NOTOWN.WMA", -1, 0, town);
    add("TOWN3.WMA", 3, 0, town);
    add("HOTEL.WMA", 3, 2, town | firm);
    add("ANYFIRM.WMA", 0, 0, firm);
    struct Case
    {
        int32_t town, firm_type;
        std::set<std::string> allowed;
    } cases[] = {
        {0, 0, {"ANY.WMA", "NOTOWN.WMA"}},
        {3, 0, {"ANY.WMA", "TOWN3.WMA"}},
        {5, 0, {"ANY.WMA"}},
        {3, 2, {"ANY.WMA", "TOWN3.WMA", "HOTEL.WMA", "ANYFIRM.WMA"}},
        {5, 7, {"ANY.WMA", "ANYFIRM.WMA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.town << "/" << c.firm_type);
        std::set<std::string> seen;
        // Enough draws for each of at most four candidates to turn up.
        for (int i = 0; i < 60; ++i) {
            // Clearing both makes each draw start without a current piece or a remembered
            // situation.
            game_music.current = 0;
            game_music.state = MusicSituation{};
            seen.insert(chosen(c.town, c.firm_type));
        }
        if (c.town == 0 && c.firm_type == 0)
            EXPECT_EQ(seen, std::set<std::string>{""}); // the cleared state is the situation
        else
            EXPECT_EQ(seen, c.allowed);
    }
}

// Conditions weigh first, then the town: A has none, D and B have the town condition with towns 2
// and 5, and C has both conditions and comes last although its town is 3.
TEST_F(Playlist, ThePlaylistIsSortedByConditionsTownAndFirmType)
{
    add("C.WMA", 3, 2, town | firm);
    add("A.WMA", 0, 0, 0);
    add("B.WMA", 5, 0, town);
    add("D.WMA", 2, 0, town);
    game_music.update();
    ASSERT_NE(game_music.playlist, nullptr);
    std::string order;
    for (const MusicEntry& e : *game_music.playlist)
        order += e.file_name[0];
    EXPECT_EQ(order, "ADBC");
    EXPECT_EQ((*game_music.playlist)[3].number, 4);
    // The result is a number from 1, so 3 means B. C behind it wants town 3 and does not match.
    EXPECT_EQ(game_music.find_last_match({1, 5, 0}), 3);
}

// Twelve rows match, one plain and eleven with both conditions. The plain one sorts first, so the
// last ten are numbers 3 to 12.
TEST_F(Playlist, OnlyTheLastTenMatchesCanBeChosen)
{
    add("PLAIN.WMA", 0, 0, 0);
    for (int i = 0; i < 11; ++i) {
        const std::string f = "BOTH" + std::to_string(i) + ".WMA";
        add(f.c_str(), 3, int16_t(2), town | firm);
    }
    game_music.update();
    const MusicSituation s{3, 3, 2};
    std::set<int32_t> numbers;
    // 400 draws over ten candidates, so that each one is practically certain to appear.
    for (int i = 0; i < 400; ++i)
        numbers.insert(game_music.choose(s));
    EXPECT_EQ(numbers.size(), 10u);
    EXPECT_EQ(numbers.count(1), 0u); // the unconditioned row
    EXPECT_EQ(numbers.count(2), 0u); // the first of the eleven
}

// The choice is compared by file name, not by row, so moving to town 4 leaves the first row
// current.
TEST_F(Playlist, TheSameFileChosenAgainPlaysOn)
{
    add("SAME.WMA", 3, 0, town);
    add("SAME.WMA", 4, 0, town);
    EXPECT_EQ(chosen(3, 0), "SAME.WMA");
    const int32_t first = game_music.current;
    EXPECT_EQ(chosen(4, 0), "SAME.WMA");
    EXPECT_EQ(game_music.current, first); // no cross-fade to the other row
}

TEST_F(Playlist, NoMatchStopsTheCurrentPieceAndStoppingTwiceDoesNothing)
{
    add("TOWN3.WMA", 3, 0, town);
    EXPECT_EQ(chosen(3, 0), "TOWN3.WMA");
    const int32_t n = game_music.current;
    EXPECT_EQ(chosen(7, 0), "TOWN3.WMA"); // current still names it
    // -1 means that the entry has no track; stopping it again leaves that as it is.
    EXPECT_EQ((*game_music.playlist)[size_t(n - 1)].track_slot, -1);
    game_music.stop_track(n);
    EXPECT_EQ((*game_music.playlist)[size_t(n - 1)].track_slot, -1);
}

TEST_F(Playlist, WithTheNullServicesNothingIsChosen)
{
    RecordingServices inner; // answers nothing: no rows, no town, no floor
    game_music.restart();
    game_music.update();
    // With no rows the playlist stays null, so code that reads it must check first. The row count
    // was asked for once.
    EXPECT_EQ(game_music.playlist, nullptr);
    EXPECT_EQ(game_music.current, 0);
    EXPECT_EQ(inner.log.count("table.game_music_count"), 1);
}

} // namespace
