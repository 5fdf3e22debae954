#include "SoundFixture.h"

#include "ensound/VideoStream.h"

#include "en/GameSys.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "platform/media/MediaFiles.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "win32/Module.h"
#include "win32/MsgBox.h"

#include <deque>
#include <fstream>
#include <string>
#include <vector>

using namespace sound_test;

namespace {

// What the scripted reader offers and what it was told.
struct Script
{
    struct Stream
    {
        uint16_t number;
        uint32_t major;
        wm::MediaType type;
    };
    struct Sample
    {
        uint16_t stream;
        uint32_t time_ms;
        std::vector<uint8_t> bytes;
    };
    std::vector<Stream> streams;
    std::deque<Sample> samples;
    std::vector<uint64_t> range_starts;
    int samples_read = 0;
    bool open_fails = false;
};

Script* script = nullptr;

class Bytes final : public wm::Buffer
{
public:
    std::vector<uint8_t> bytes;
    wm::Result get_buffer_and_length(uint8_t** data, uint32_t* length) override
    {
        *data = bytes.data();
        *length = static_cast<uint32_t>(bytes.size());
        return wm::ok;
    }
    void release() override { delete this; }
};

class ScriptedReader final : public wm::SyncReader
{
public:
    wm::Result open(const char16_t*) override { return script->open_fails ? wm::fail : wm::ok; }
    wm::Result stream_count(uint32_t* n) override
    {
        *n = static_cast<uint32_t>(script->streams.size());
        return wm::ok;
    }
    wm::Result stream_info(uint32_t i, uint16_t* number, uint32_t* major) override
    {
        *number = script->streams[i].number;
        *major = script->streams[i].major;
        return wm::ok;
    }
    wm::Result output_for_stream(uint16_t number, uint32_t* output) override
    {
        *output = number;
        return wm::ok;
    }
    wm::Result get_output_type(uint32_t output, wm::MediaType* type) override
    {
        for (const auto& s : script->streams)
            if (s.number == output)
                *type = s.type;
        return wm::ok;
    }
    wm::Result get_output_format_count(uint32_t, uint32_t* n) override
    {
        *n = 0;
        return wm::ok;
    }
    wm::Result get_output_format(uint32_t, uint32_t, wm::MediaType*) override { return wm::fail; }
    wm::Result set_output_type(uint32_t, const wm::MediaType&) override { return wm::ok; }
    wm::Result set_range(uint64_t start, int64_t) override
    {
        script->range_starts.push_back(start);
        return wm::ok;
    }
    wm::Result get_next_sample(uint16_t, wm::Buffer** sample, uint64_t* time, uint64_t*, uint32_t*,
                               uint32_t*, uint16_t* number) override
    {
        if (script->samples.empty())
            return wm::no_more_samples;
        auto* b = new Bytes;
        b->bytes = std::move(script->samples.front().bytes);
        *sample = b;
        *time = uint64_t(script->samples.front().time_ms) * 10000u;
        *number = script->samples.front().stream;
        script->samples.pop_front();
        ++script->samples_read;
        return wm::ok;
    }
    void release() override { delete this; }
};

wm::Result make_scripted(void*, uint32_t, wm::SyncReader** out)
{
    *out = new ScriptedReader;
    return wm::ok;
}

wm::MediaType picture_type(int32_t w, int32_t h)
{
    wm::MediaType t{};
    t.major = wm::major_video;
    t.subtype = wm::subtype_rgb565;
    t.format_type = wm::format_video_info;
    t.video.target = {0, 0, w, h};
    return t;
}

wm::MediaType sound_type(uint16_t channels, uint16_t bits, uint32_t rate)
{
    wm::MediaType t{};
    t.major = wm::major_audio;
    t.subtype = wm::subtype_pcm;
    t.format_type = wm::format_wave_format_ex;
    t.audio = {1, channels, rate, 0, 0, bits};
    return t;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t fake_now = 5000;
std::vector<uint32_t> sleeps;
int boxes = 0;

class Video : public SoundOn
{
protected:
    void SetUp() override
    {
        SoundOn::SetUp();
        script = &s;
        fake_now = 5000;
        sleeps.clear();
        boxes = 0;
        VideoStream::reader_factory = make_scripted;
        VideoStream::clock = [] { return fake_now; };
        VideoStream::sleep = [](uint32_t ms) { sleeps.push_back(ms); };
        plat::set_box_answer_hook([](const char*, const char*, uint32_t) {
            ++boxes;
            return 1;
        });
        source = sound3d.new_source();
    }
    void TearDown() override
    {
        stream.close();
        VideoStream::reader_factory = nullptr;
        VideoStream::clock = nullptr;
        VideoStream::sleep = nullptr;
        VideoStream::runtime_missing = false;
        VideoStream::runtime_name = "wmvcore.dll";
        plat::set_box_answer_hook(nullptr);
        game_sys.video_library = 0;
        plat::set_module_folder("");
        script = nullptr;
        SoundOn::TearDown();
    }
    // Frames of 320 x 240 filled with their 1-based number, 30 a second,
    // and sound in samples of 50 ms.
    void script_file(int frames, int sound_ms, uint16_t channels = 2, uint16_t bits = 16,
                     uint32_t rate = 44100)
    {
        if (frames > 0)
            s.streams.push_back({1, wm::major_video, picture_type(320, 240)});
        if (sound_ms > 0)
            s.streams.push_back({2, wm::major_audio, sound_type(channels, bits, rate)});
        const uint32_t block = rate / 20 * channels * bits / 8;
        int f = 0, a = 0;
        while (f < frames || a * 50 < sound_ms) {
            if (f < frames && (a * 50 >= sound_ms || f * 100 / 3 <= a * 50)) {
                std::vector<uint8_t> px(320 * 240 * 2);
                for (size_t i = 0; i < px.size(); i += 2)
                    px[i] = uint8_t(f + 1);
                s.samples.push_back({1, uint32_t(f * 100 / 3), std::move(px)});
                ++f;
            } else {
                s.samples.push_back({2, uint32_t(a * 50), std::vector<uint8_t>(block, 0)});
                ++a;
            }
        }
    }
    uint16_t texel(int x, int y)
    {
        D3DLOCKED_RECT r{};
        EXPECT_EQ(stream.picture->texture->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        const uint16_t v = *reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(r.pBits) +
                                                              y * r.Pitch + x * 2);
        stream.picture->texture->UnlockRect(0);
        return v;
    }

    NullSys3D device;
    Script s;
    VideoStream stream;
    SoundSource* source = nullptr;
};

TEST_F(Video, TheFirstUpdateQueuesThreeHundredMsOfSoundAndCopiesOnlyTheFirstFrame)
{
    script_file(30, 1000);
    stream.open("CLIP.WMV", &source);
    ASSERT_TRUE(stream.opened);
    ASSERT_TRUE(stream.has_picture());
    ASSERT_TRUE(stream.has_sound_source());
    EXPECT_EQ(stream.update(0), 1); // the last sample read was sound
    EXPECT_GE(stream.last_audio_ms, 300u);
    EXPECT_LE(stream.last_audio_ms, 350u);
    EXPECT_GE(source->queued_count(), 7); // 0 to 300 ms in 50 ms samples
    EXPECT_EQ(texel(0, 0), 1);            // frame 1, not a later one
    EXPECT_NE(source->state(), SoundSource::playing);
    fake_now += 100;
    stream.update(100);
    EXPECT_EQ(source->state(), SoundSource::playing); // t reached 100
}

TEST_F(Video, PrimingSleepsForTheLengthOfSilenceItQueued)
{
    struct Case
    {
        uint16_t channels, bits;
        uint32_t rate, sleep;
    };
    for (const Case c : {Case{2, 16, 44100, 9}, Case{1, 8, 22050, 39}}) {
        SCOPED_TRACE(c.sleep);
        s.streams = {{2, wm::major_audio, sound_type(c.channels, c.bits, c.rate)}};
        sleeps.clear();
        stream.open("MUSIC.WMA", &source);
        ASSERT_TRUE(stream.opened);
        EXPECT_EQ(sleeps, std::vector<uint32_t>{c.sleep});
        EXPECT_EQ(source->queued_count(), 0);
    }
}

TEST_F(Video, ThePictureTextureFollowsTheDevicesSizeRules)
{
    struct Case
    {
        uint32_t caps;
        int32_t w, h;
    };
    for (const Case c : {Case{0, 320, 240}, Case{D3DPTEXTURECAPS_POW2, 512, 256},
                         Case{D3DPTEXTURECAPS_POW2 | 0x20, 512, 512}}) {
        SCOPED_TRACE(c.caps);
        sys3d.caps.TextureCaps = c.caps;
        s.streams = {{1, wm::major_video, picture_type(320, 240)}};
        std::vector<uint8_t> px(320 * 240 * 2, 0xFF);
        s.samples = {{1, 0, px}};
        stream.open("CLIP.WMV", &source);
        ASSERT_TRUE(stream.has_picture());
        EXPECT_EQ(stream.picture->width, c.w);
        EXPECT_EQ(stream.picture->height, c.h);
        EXPECT_EQ(stream.width, 320);
        stream.update(0);
        EXPECT_EQ(texel(319, 239), 0xFFFF);
        if (c.w > 320) {
            EXPECT_EQ(texel(320, 0), 0); // only the picture's rectangle is written
        }
        if (c.h > 240) {
            EXPECT_EQ(texel(0, 240), 0);
        }
    }
}

TEST_F(Video, RowsArriveBottomUpAndAShortFrameIsSkipped)
{
    s.streams = {{1, wm::major_video, picture_type(320, 240)}};
    std::vector<uint8_t> px(320 * 240 * 2, 0);
    px[0] = 7; // the sample's first row is the picture's last
    s.samples = {{1, 5, px}, {1, 40, std::vector<uint8_t>(100, 9)}};
    stream.open("CLIP.WMV", &source);
    EXPECT_EQ(stream.update(0), 2);
    EXPECT_EQ(texel(0, 239), 7);
    EXPECT_EQ(texel(0, 0), 0);
    EXPECT_EQ(stream.update(40), 2); // read, but too short to copy
    EXPECT_EQ(texel(0, 239), 7);
    EXPECT_EQ(stream.update(60), 4);
}

TEST_F(Video, SeekingSetsTheRangeInHundredNanosecondsAndRestartsTheClock)
{
    script_file(30, 1000);
    stream.open("CLIP.WMV", &source);
    stream.update(0);
    stream.seek(5000);
    EXPECT_EQ(s.range_starts.back(), 50000000u);
    EXPECT_EQ(stream.start_tick, 0u);
    EXPECT_EQ(stream.last_video_ms, 0u);
    fake_now = 9000;
    stream.update(40);
    EXPECT_EQ(stream.start_tick, 9000u - 40u);
}

TEST_F(Video, SoundOnlyKeepsAboutTwoHundredMsQueuedThenEnds)
{
    script_file(0, 1000);
    stream.open("MUSIC.WMA", &source);
    ASSERT_TRUE(stream.opened);
    EXPECT_FALSE(stream.has_picture());
    EXPECT_EQ(stream.update(0), 1);
    EXPECT_EQ(stream.last_audio_ms, 200u);
    EXPECT_EQ(source->state(), SoundSource::playing);
    fake_now += 300;
    EXPECT_EQ(stream.update(300), 1);
    EXPECT_EQ(stream.last_audio_ms, 500u); // 300 + 200
    int32_t r = 1;
    for (int i = 0; i < 20 && r == 1; ++i) {
        fake_now += 100;
        r = stream.update(0); // the sound's clock wins over the caller's time
    }
    EXPECT_EQ(r, 3);
}

TEST_F(Video, WithoutASourceTheSoundIsIgnoredAndThePictureStillOpens)
{
    script_file(3, 200);
    SoundSource* none = nullptr;
    stream.open("CLIP.WMV", &none);
    ASSERT_TRUE(stream.opened);
    EXPECT_TRUE(stream.has_picture());
    EXPECT_FALSE(stream.has_audio_stream());
    EXPECT_TRUE(sleeps.empty());
    stream.open("CLIP.WMV", nullptr);
    EXPECT_TRUE(stream.opened);
}

TEST_F(Video, UnusableFormatsOpenAsNothing)
{
    struct Case
    {
        const char* what;
        wm::MediaType type;
    };
    wm::MediaType not_pcm = sound_type(2, 16, 44100);
    not_pcm.audio.format_tag = 2;
    wm::MediaType mpeg2 = picture_type(64, 64);
    mpeg2.format_type = wm::format_none;
    for (const Case& c :
         {Case{"six channels", sound_type(6, 16, 44100)}, Case{"24 bits", sound_type(2, 24, 44100)},
          Case{"rate 0", sound_type(2, 16, 0)}, Case{"not PCM", not_pcm},
          Case{"no size", picture_type(0, 240)}, Case{"too wide", picture_type(5000, 240)},
          Case{"unknown format", mpeg2}}) {
        SCOPED_TRACE(c.what);
        s.streams = {{1, c.type.major, c.type}};
        stream.open("BAD.WMV", &source);
        EXPECT_FALSE(stream.opened);
        EXPECT_EQ(stream.picture, nullptr);
        EXPECT_EQ(stream.reader, nullptr);
        EXPECT_EQ(stream.update(0), 0);
    }
    s.streams.clear();
    s.open_fails = true;
    stream.open("MISSING.WMV", &source);
    EXPECT_FALSE(stream.opened);
    EXPECT_EQ(boxes, 0); // a missing file is silent
}

TEST_F(Video, AMissingRuntimeIsToldOnceAndAProbeThatSaysNoIsSilent)
{
    TempDir empty;
    VideoStream::reader_factory = nullptr;
    plat::set_module_folder(empty.path().c_str());
    game_sys.video_library = -1;
    stream.open("CLIP.WMV", &source);
    EXPECT_FALSE(stream.opened);
    EXPECT_EQ(boxes, 0);
    game_sys.video_library = 1;
    VideoStream::runtime_module = nullptr;
    // The loader also searches the test program's run path, where the
    // runtime lies: a name that is nowhere stands for the missing runtime.
    VideoStream::runtime_name = "wmvnotthere.dll";
    stream.open("CLIP.WMV", &source);
    stream.open("CLIP.WMV", &source);
    EXPECT_FALSE(stream.opened);
    EXPECT_EQ(boxes, 1);
}

// The real runtime on a file FFmpeg made.
class VideoFile : public Video
{
protected:
    void SetUp() override
    {
        Video::SetUp();
        VideoStream::reader_factory = nullptr;
        game_sys.video_library = 0;
        plat::set_module_folder(TAVRIN_MEDIA_DIR);
    }
    TempDir dir;
};

TEST_F(VideoFile, AColourBarClipPlaysItsFramesAndItsSound)
{
    ASSERT_TRUE(media_files::write(dir / "BARS.WMV", {}));
    stream.open((dir / "BARS.WMV").c_str(), &source);
    ASSERT_TRUE(stream.opened);
    ASSERT_TRUE(stream.has_picture());
    ASSERT_TRUE(stream.has_sound_source());
    EXPECT_EQ(stream.width, 320);
    EXPECT_EQ(stream.height, 240);
    EXPECT_EQ(stream.channels, 2);
    EXPECT_EQ(stream.rate, 44100u);
    std::vector<uint32_t> frames;
    uint32_t sound_bytes = 0;
    int32_t last = 0;
    for (int i = 0; i < 2000; ++i) {
        uint32_t ms = 0;
        const int32_t r = stream.read_sample(0, &ms, i == 0);
        if (r == 0)
            break;
        if (r == 1)
            frames.push_back(ms);
        last = r;
    }
    (void)last;
    for (int16_t i = 0; i < sound3d.buffer_count; ++i)
        if (sound3d.buffers[i]->use_count > 0)
            sound_bytes += sound3d.buffers[i]->size;
    EXPECT_NEAR(sound_bytes / (44100.0 * 4) * 1000.0, 1000.0, 50.0);
    ASSERT_GE(frames.size(), 29u);
    ASSERT_LE(frames.size(), 31u);
    EXPECT_EQ(frames.front(), 0u);
    EXPECT_NEAR(double(frames.back()), 967.0, 40.0);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i], frames[i - 1]);
    // White top-left, in R5G6B5, within the codec's error.
    const uint16_t tl = texel(2, 2);
    EXPECT_GE(tl >> 11, 26);
    EXPECT_GE((tl >> 5) & 63, 52);
    EXPECT_GE(tl & 31, 26);
    const uint16_t bl = texel(2, 237); // the blue strip at the bottom
    EXPECT_LE(bl >> 11, 6);
    EXPECT_GE(bl & 31, 16);
}

// For many widths (62 among them) the scaler writes past a row's end; each
// row keeps its own pixels, the left edge as well.
TEST_F(VideoFile, ClipsOfOddWidthsKeepTheirRowsWhole)
{
    for (const int width : {100, 62}) {
        media_files::Options o;
        o.width = width;
        o.height = 60;
        o.frames = 2;
        o.audio_ms = 0;
        ASSERT_TRUE(media_files::write(dir / "ODD.WMV", o));
        stream.open((dir / "ODD.WMV").c_str(), &source);
        ASSERT_TRUE(stream.opened);
        ASSERT_EQ(stream.width, width);
        uint32_t ms = 0;
        ASSERT_EQ(stream.read_sample(0, &ms, true), 1);
        for (int y = 0; y < 60; ++y) {
            if (y >= 36 && y < 44)
                continue; // the codec blurs the edge of the strip
            const uint16_t left = texel(0, y), right = texel(width - 1, y);
            if (y < 40) {
                EXPECT_GE(left >> 11, 26) << width << " row " << y << " starts white";
                EXPECT_LE(right >> 11, 6) << width << " row " << y << " ends black";
            } else {
                EXPECT_LE(left >> 11, 6) << width << " row " << y << " starts blue";
                EXPECT_GE(left & 31, 16) << width << " row " << y << " starts blue";
            }
        }
        stream.close();
    }
}

TEST_F(VideoFile, PlayingThroughQueuesTheWholeSoundAndEndsWithAPicture)
{
    ASSERT_TRUE(media_files::write(dir / "BARS.WMV", {}));
    stream.open((dir / "BARS.WMV").c_str(), &source);
    ASSERT_TRUE(stream.opened);
    ASSERT_TRUE(stream.has_sound_source());
    int32_t r = stream.update(0);
    EXPECT_GE(stream.last_audio_ms, 300u);
    for (int i = 0; i < 200 && r != 3 && r != 4; ++i) {
        fake_now += 33;
        r = stream.update(0);
    }
    EXPECT_EQ(r, 4);
    EXPECT_NEAR(double(stream.last_audio_ms), 1000.0, 60.0);
}

TEST_F(VideoFile, SoundOnlyWmaPlaysToItsEnd)
{
    media_files::Options o;
    o.frames = 0;
    ASSERT_TRUE(media_files::write(dir / "SONG.WMA", o));
    stream.open((dir / "SONG.WMA").c_str(), &source);
    ASSERT_TRUE(stream.opened);
    EXPECT_FALSE(stream.has_picture());
    int32_t r = stream.update(0);
    EXPECT_EQ(r, 1);
    for (int i = 0; i < 100 && r == 1; ++i) {
        fake_now += 50;
        r = stream.update(0);
    }
    EXPECT_EQ(r, 3);
}

// A stream whose sound turns from two channels to one halfway, as a spliced
// or damaged file gives it: the frames after the change are converted for
// their own channels (a converter made for two would read a second channel
// they do not have), and the sound plays to its end.
TEST_F(VideoFile, SoundThatLosesAChannelMidwayPlaysToItsEnd)
{
    ASSERT_TRUE(media_files::write_mp2(dir / "MONO.MP2", 1, 500));
    ASSERT_TRUE(media_files::write_mp2(dir / "STEREO.MP2", 2, 500));
    dir.write("SPLICED.MP2", read_file(dir / "STEREO.MP2") + read_file(dir / "MONO.MP2"));
    stream.open((dir / "SPLICED.MP2").c_str(), &source);
    ASSERT_TRUE(stream.opened);
    EXPECT_FALSE(stream.has_picture());
    int32_t r = stream.update(0);
    for (int i = 0; i < 200 && r == 1; ++i) {
        fake_now += 50;
        r = stream.update(0);
    }
    EXPECT_EQ(r, 3);
    EXPECT_NEAR(double(stream.last_audio_ms), 1000.0, 80.0);
}

TEST_F(VideoFile, DamagedOrTruncatedClipsOpenAsNothingOrEndPlayback)
{
    media_files::Options o;
    o.frames = 10;
    o.audio_ms = 300;
    ASSERT_TRUE(media_files::write(dir / "BARS.WMV", o));
    const std::string good = read_file(dir / "BARS.WMV");
    std::vector<std::string> bad;
    for (size_t cut : {size_t(0), size_t(16), size_t(100), size_t(1000), good.size() / 3,
                       good.size() / 2, good.size() - 10})
        bad.push_back(good.substr(0, cut));
    TestRandom random(31);
    for (int i = 0; i < 12; ++i) {
        std::string b = good;
        for (int k = 0; k < 40; ++k)
            b[random() % b.size()] = char(random());
        bad.push_back(b);
    }
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        dir.write("BAD.WMV", bad[i]);
        stream.open((dir / "BAD.WMV").c_str(), &source);
        int32_t r = 0;
        int updates = 0;
        for (; updates < 300; ++updates) {
            fake_now += 40;
            r = stream.update(uint32_t(updates) * 40u);
            ASSERT_GE(r, 0);
            ASSERT_LE(r, 4);
            if (r == 0 || r == 3 || r == 4)
                break;
        }
        EXPECT_LT(updates, 300);
        EXPECT_TRUE(r == 0 ? !stream.opened || !stream.reader : stream.opened);
        stream.close();
    }
}

} // namespace
