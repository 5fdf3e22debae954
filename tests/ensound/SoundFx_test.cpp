/*
 * Plays sounds by name, row and position through the effects mixer, and checks both its channel
 * records and the state of the OpenAL sources behind them. The fixture writes a small archive into
 * a temporary folder, opens the device, loads a table of rows that point into the archive and then
 * starts the mixer. Playing a row loads its sample, which the row keeps, and returns a channel
 * number from 1 to 12, or 0 when nothing plays. Channels are freed or resumed by update, so
 * several tests change something first and call it afterwards.
 */
#include "SoundFixture.h"

#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"

#include "ilib/ArchiveBytes.h"
#include "support/TempDir.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace sound_test;

namespace {

// One row's 171 characters of field text.
std::string row(const std::string& name, const std::string& file, float volume = 1.0f,
                float ref = 100.0f, float max = 5000.0f, bool loops = false,
                const std::string& archive = "SFX.RES")
{
    // Fills with blanks up to the column width and also cuts longer text, so one long value cannot
    // shift the columns after it.
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    auto num = [](float v, int width) {
        char b[32];
        // The star takes the width from the argument, so numbers are right-aligned: 5000 in a
        // width of 8 becomes one blank and "5000.00". The cut below keeps a number that is too
        // long inside its column.
        std::snprintf(b, sizeof b, "%*.2f", width, double(v));
        return std::string(b).substr(0, size_t(width));
    };
    // The fields are found by position, so the widths must add up: 48 + 16 + 48 + 2 + 6 + 10 + 8 +
    // 8 + 7 + 5 + 1 + 1 + 11 = 171.
    std::string r = pad(name, 48) + pad(archive, 16) + pad(file, 48) + " 1" + num(volume, 6) +
                    pad("", 10) + num(ref, 8) + num(max, 8) + num(1.0f, 7) + pad("", 5) +
                    (loops ? "Y" : "N") + "N" + pad("", 11);
    EXPECT_EQ(r.size(), size_t(SoundTable::row_text_size));
    return r;
}

void load(const std::vector<std::string>& rows)
{
    std::vector<const char*> texts;
    std::vector<int32_t> sizes;
    // The loop must go by reference. The pointers collected here lead into the caller's strings,
    // which live until load_rows returns, while a copy would die at the end of each pass.
    for (const std::string& r : rows) {
        texts.push_back(r.data());
        sizes.push_back(int32_t(r.size()));
    }
    sound_table.load_rows(texts.data(), sizes.data(), int32_t(rows.size()));
}

class Effects : public SoundOn
{
protected:
    void SetUp() override
    {
        // The path is relative and lands in the temporary folder because in_dir has already
        // changed the working directory. BROKEN is cut to 50 bytes and ADPCM has an unsupported
        // format, so both are found but cannot be used.
        dir.write("RESOURCE/SFX.RES", archive_bytes::reslx({{"TONE", wav(300)},
                                                            {"CLICK", wav(300)},
                                                            {"HUM1", wav(300)},
                                                            {"BROKEN", wav(300).substr(0, 50)},
                                                            {"ADPCM", wav(100, 2)}}));
        SoundOn::SetUp();
        // The rows are out of order on purpose for the sorting test. "flat" has no distances,
        // "absent" names an entry the archive lacks, and "lost" names an archive that does not
        // exist.
        load({row("tone", "TONE", 0.5f), row("click", "DEFAULT"),
              row("hum", "HUM%1d", 1.0f, 100.0f, 5000.0f, true),
              row("flat", "TONE", 1.0f, 0.0f, 0.0f), row("broken", "BROKEN"), row("adpcm", "ADPCM"),
              row("absent", "NOSUCH"),
              row("lost", "TONE", 1.0f, 100.0f, 5000.0f, false, "NOSUCH.RES")});
        sound_fx.init();
        sound_fx.set_volume(80.0f);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the mixer and the table let go of their
        // sources and buffers while the device that owns them is still open.
        sound_fx.shutdown();
        sound_table.free();
        SoundOn::TearDown();
    }
    const SoundSource* source(int n) const { return sound_fx.channel(n).source; }

    // Must stay declared before in_dir, whose initialiser needs the path. Destruction runs the
    // other way round, so the working directory is left before the folder object goes.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

TEST_F(Effects, TheTableIsSortedByNameAndFoundInAnyCase)
{
    ASSERT_EQ(sound_table.count, 8);
    // The strict comparison also rules out two rows with the same name.
    for (int16_t i = 1; i < sound_table.count; ++i)
        EXPECT_LT(std::string(sound_table.rows[i - 1].name), std::string(sound_table.rows[i].name));
    EXPECT_EQ(sound_table.find("TONE"), sound_table.find("tone"));
    EXPECT_EQ(sound_table.row(sound_table.find("Tone"))->id, sound_table.find("tone"));
    // 0 means not found, so it can never be the id of a row. Other calls rely on this and ignore
    // row 0.
    EXPECT_EQ(sound_table.find("nothing"), 0);
    EXPECT_EQ(std::string(sound_table.find_row("click")->file), "click"); // DEFAULT
    EXPECT_TRUE(sound_table.find_row("hum")->loops());
    EXPECT_FLOAT_EQ(sound_table.find_row("tone")->volume, 0.5f);
}

TEST_F(Effects, APlayedRowSetsGainPositionDistancesAndTheModel)
{
    const D3DVECTOR at{300.0f, 20.0f, -4.0f};
    const int16_t n = sound_fx.play_named("tone", at);
    ASSERT_EQ(n, 1);
    const SoundSource* s = source(n);
    EXPECT_EQ(s->state(), SoundSource::playing);
    EXPECT_EQ(sound_fx.channel(n).sound, sound_table.find("tone"));
    // The row's factor times the master volume in percent: 0.5 * 80 * 0.01 = 0.4.
    EXPECT_FLOAT_EQ(source_float(s, AL_GAIN), 0.5f * 80.0f * 0.01f);
    EXPECT_FLOAT_EQ(source_float(s, AL_REFERENCE_DISTANCE), 100.0f);
    EXPECT_FLOAT_EQ(source_float(s, AL_MAX_DISTANCE), 5000.0f);
    EXPECT_EQ(source_vector(s, AL_POSITION).x, 300.0f);
    EXPECT_EQ(distance_model(), AL_INVERSE_DISTANCE_CLAMPED);
    EXPECT_TRUE(sound_fx.key_playing(sound_table.find("tone")));
    EXPECT_TRUE(sound_fx.name_playing("TONE"));

    // A row without distances switches the whole mixer off attenuation and back.
    EXPECT_EQ(sound_fx.play_named("flat", at), 2);
    // OpenAL has one distance model for the whole context, so starting "flat" also changes how the
    // "tone" already playing is heard, until a row with distances starts.
    EXPECT_EQ(distance_model(), AL_NONE);
    EXPECT_EQ(sound_fx.play_named("click", at), 3);
    EXPECT_EQ(distance_model(), AL_INVERSE_DISTANCE_CLAMPED);

    // The master volume reaches a playing sound without its row's factor.
    sound_fx.set_volume(0.0f);
    // The new gain is 50 * 0.01 = 0.5; with the row's factor it would be 0.25. Passing through 0
    // first shows that the gain is worked out anew, since scaling the old gain could never leave
    // 0.
    sound_fx.set_volume(50.0f);
    EXPECT_FLOAT_EQ(source_float(s, AL_GAIN), 0.5f);
}

TEST_F(Effects, EntryNamesComeFromThePatternInUpperCase)
{
    EXPECT_GT(sound_fx.play("click"), 0); // "DEFAULT": the name, as "CLICK"
    EXPECT_GT(sound_fx.play("hum"), 0);   // "HUM%1d": "HUM1"
    EXPECT_NE(sound_table.find_row("click")->buffer, nullptr);
    EXPECT_NE(sound_table.find_row("hum")->buffer, nullptr);
}

TEST_F(Effects, ASampleThatCannotLoadMarksItsRowAndKeepsNoBuffer)
{
    for (const char* name : {"broken", "adpcm", "absent", "lost"}) {
        SCOPED_TRACE(name);
        // Loading makes the buffer before the sample is known to be good, so a failed load has to
        // delete it again or the pool would grow with each bad row.
        const int16_t buffers = sound3d.buffer_count;
        EXPECT_EQ(sound_fx.play(name), 0);
        const SoundRow* r = sound_table.find_row(name);
        EXPECT_EQ(r->buffer, nullptr);
        EXPECT_EQ(r->missing, 1);
        EXPECT_EQ(sound3d.buffer_count, buffers); // the empty buffer went
        // Later plays do not look again.
        std::remove("RESOURCE/SFX.RES");
        EXPECT_EQ(sound_fx.play(name), 0);
    }
    // A loaded one stays loaded without its archive.
    sound_table.free();
}

TEST_F(Effects, TheThirteenthSoundTakesTheFarthestChannel)
{
    const int16_t tone = sound_table.find("hum"); // loops: every channel stays busy
    for (int i = 1; i <= 12; ++i) {
        // Channel 7 is put at 9000 while the next farthest, channel 12, is at 120, so the choice
        // is clear and is neither the first nor the last channel.
        const float x = i == 7 ? 9000.0f : float(i) * 10.0f;
        EXPECT_EQ(sound_fx.play_index(tone, {x, 0, 0}), i);
    }
    const int16_t click = sound_table.find("click");
    EXPECT_EQ(sound_fx.play_index(click, {1, 1, 1}), 7);
    EXPECT_EQ(sound_fx.channel(7).sound, click); // the earlier caller's row no longer matches
    EXPECT_EQ(sound_fx.channel(6).sound, tone);
}

TEST_F(Effects, StopKeyStopsOnlyTheLowerChannelOfARow)
{
    const int16_t hum = sound_table.find("hum");
    EXPECT_EQ(sound_fx.play_index(hum, {0, 0, 0}), 1);
    EXPECT_EQ(sound_fx.play_index(hum, {0, 0, 0}), 2);
    sound_fx.stop_key(hum);
    // A sound of -1 marks an idle channel. The second copy of the row plays on, so a caller that
    // wants silence has to repeat stop_key until key_playing is false.
    EXPECT_EQ(sound_fx.channel(1).sound, -1);
    EXPECT_EQ(sound_fx.channel(2).sound, hum);
    EXPECT_TRUE(sound_fx.key_playing(hum));
    // Row 0 is what a failed name lookup returns, so stopping or asking about an unknown name has
    // no effect.
    sound_fx.stop_key(0); // nothing
    EXPECT_FALSE(sound_fx.key_playing(0));
    sound_fx.stop_channel(2);
    EXPECT_FALSE(sound_fx.key_playing(hum));
}

TEST_F(Effects, ChannelNumbersOutsideOneToTwelveGiveAnIdleRecord)
{
    // One busy channel is needed so that the last check can show that no number out of range was
    // mapped onto channel 1.
    sound_fx.play("hum");
    for (int n : {0, -1, 13, 1000}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(sound_fx.channel(n).source, nullptr);
        EXPECT_EQ(sound_fx.channel(n).sound, -1);
        sound_fx.stop_channel(int16_t(n)); // ignored
    }
    EXPECT_EQ(sound_fx.channel(1).sound, sound_table.find("hum"));
}

TEST_F(Effects, UpdateCullsFarSoundsButNeverOnesAtTheOrigin)
{
    sound_fx.range_culling = 1;
    const int16_t hum = sound_table.find("hum");
    const D3DVECTOR far{sound3d.listener->position.x + 5000.0f, 0, 0};
    const int16_t culled = sound_fx.play_index(hum, far);
    const int16_t origin = sound_fx.play_index(hum, {0, 0, 0});
    // The listener moves after both sounds have started, leaving the first 995100 away and the
    // second 1000000. The farther one survives, so a position of exactly zero is exempt from
    // culling, not merely near enough.
    sound3d.listener->set_position({1e6f, 0, 0});
    sound_fx.update();
    EXPECT_EQ(sound_fx.channel(culled).sound, -1);
    EXPECT_EQ(sound_fx.channel(origin).sound, hum);
}

TEST_F(Effects, PausedChannelsResumeAtTheNextUpdate)
{
    const int16_t n = sound_fx.play("hum");
    sound_fx.pause_all();
    EXPECT_EQ(source(n)->state(), SoundSource::paused);
    // A pause lasts only until the next update, so a caller that wants the sounds to stay paused
    // must not call update in the meantime.
    sound_fx.update();
    EXPECT_EQ(source(n)->state(), SoundSource::playing);
}

TEST_F(Effects, AnEndedSoundFreesItsChannelAndALoopingOneKeepsIt)
{
    const int16_t once = sound_fx.play("tone");
    const int16_t loops = sound_fx.play("hum");
    // Stopping the source behind the mixer's back leaves the channel record untouched, so the
    // mixer finds out in update. The cast is needed because the fixture hands out read-only
    // sources.
    const_cast<SoundSource*>(source(once))->stop(); // as when its sample ended
    const_cast<SoundSource*>(source(loops))->stop();
    sound_fx.update();
    EXPECT_EQ(sound_fx.channel(once).sound, -1);
    // The finished sample must also be off the queue, or its buffer would still count as in use.
    EXPECT_EQ(source(once)->queued_count(), 0);
    EXPECT_EQ(sound_fx.channel(loops).sound, sound_table.find("hum"));
}

TEST_F(Effects, EmittersPlayOnceWhereTheyAreAndNotOutOfHearing)
{
    const int16_t hum = sound_table.find("hum");
    const D3DVECTOR e = sound3d.listener->position;
    ASSERT_EQ(sound_fx.play("click"), 1); // so that an answer of 1 is not a channel
    const int16_t n = sound_fx.play_emitter(hum, e, 50.0f, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(sound_fx.channel(n).emitter_position.x, e.x);
    // The same row at the same position is recognised by the emitter position kept in the channel,
    // so calling this again and again does not stack copies of the sound.
    EXPECT_EQ(sound_fx.play_emitter(hum, e, 50.0f, 0), 1); // already there
    const D3DVECTOR away{e.x + 100.0f, e.y, e.z};
    const int16_t before = sound3d.source_count;
    // The emitter is 100 away with a hearing distance of 50. The answer is 1 here as well, so 1
    // can mean that nothing was started, and the source count below confirms it.
    EXPECT_EQ(sound_fx.play_emitter(hum, away, 50.0f, 5), 1); // out of hearing
    EXPECT_EQ(sound3d.source_count, before);
}

TEST_F(Effects, TheVoicePlaysRelativeToTheListenerWithoutAttenuation)
{
    // The backslash has to be accepted as a folder separator, since the fixture wrote the same
    // file with a forward slash.
    sound_fx.play_voice("RESOURCE\\SFX.RES", "TONE", 1);
    EXPECT_TRUE(sound_fx.voice_playing());
    EXPECT_EQ(distance_model(), AL_NONE);
    ALint relative = 0;
    // With this flag OpenAL reads the source's position as an offset from the listener, so the
    // voice stays with the listener when the camera moves.
    alGetSourcei(sound_fx.voice_source->name, AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_TRUE);
    sound_fx.stop_voice();
    EXPECT_FALSE(sound_fx.voice_playing());
    EXPECT_EQ(sound_fx.voice_buffer, nullptr);
    sound_fx.play_voice("RESOURCE\\SFX.RES", "NOSUCH", 1);
    // An entry that is not found leaves no buffer behind, the same state as after stop_voice.
    EXPECT_EQ(sound_fx.voice_buffer, nullptr);
}

TEST(SoundFx, TsNamesAndPlaysWithSoundOff)
{
    const struct
    {
        const char* name;
        // The prefix is three characters long, counts the underscore and ignores case. "T" and the
        // empty name are shorter than it, so the comparison has to end with the name.
        bool ts;
    } cases[] = {{"TS_door", true}, {"ts_x", true}, {"Ts_", true},  {"TSX", false},
                 {"T", false},      {"", false},    {"xTS_", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SoundFx::is_ts_name(c.name), c.ts);
    }
    // This test opens no device and loads no table. Both play calls must then answer 0, as they do
    // for a sound that cannot be played, so callers need no separate check for sound being off.
    EXPECT_FALSE(sound3d.on());
    EXPECT_EQ(sound_fx.play("anything"), 0);
    EXPECT_EQ(sound_fx.play_index(1, {0, 0, 0}), 0);
    EXPECT_EQ(sound_table.find("anything"), 0); // an empty table
}

} // namespace
