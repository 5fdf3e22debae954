/*
 * Pins down how GameSettings is stored in CONFIG.DAT, how loaded values are checked, and what
 * presets, copies and names do to it. The fixture points the global user_folder at a temporary
 * folder, so save() and load_file() work on a real file there. Most load tests follow one path:
 * save the defaults, patch bytes at a fixed offset, load them into a second object, save again and
 * compare the bytes. The others call the setters and look at cfg, gs or what the recording device
 * and services were given.
 */
#include "en/GameSettings.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "ilib/File.h"
#include "support/RecordingDevice.h"
#include "support/RecordingServices.h"

#include "support/TempDir.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A file that can't be opened gives an empty string and no error, so a test has to know that the
// save worked before it reads at an offset.
std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's fields are packed, for instance a float at offset 11, so memcpy is used where a cast
// pointer would be misaligned. Nothing checks the bounds: offset plus sizeof(T) must lie within
// bytes.
template <typename T> T get_at(const std::string& bytes, size_t offset)
{
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Callers name T because it decides how many bytes change. With a plain 2 it would be deduced as
// int, and a write to the one-byte field at 66 would also overwrite 67 to 69.
template <typename T> void put_at(std::string& bytes, size_t offset, T v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

class GameSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install_recording_engine_device();
        std::memcpy(saved_folder_, user_folder, sizeof saved_folder_);
        // The closing slash lets a file name follow the folder directly, which is what makes
        // save() land on config_path().
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        s.reset();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so these globals go back to their old state
        // even when a test stops early.
        std::memcpy(user_folder, saved_folder_, sizeof saved_folder_);
        // A constructed GameSys holds -1 in its saved volumes. Left at the 70 and 20 of the
        // background test, they would be written by the next test's save() in place of that test's
        // own volumes.
        game_sys.saved_music_volume = -1.0f;
        game_sys.saved_sound_volume = -1.0f;
        reset_engine_device();
    }

    RecordingServices services;
    // Both references point into services, which therefore has to be declared before them.
    RecordingSceneServices& scene = services.scene;
    RecordingTableServices& tables = services.table;

    std::string config_path() const { return dir / "CONFIG.DAT"; }
    // Compares raw bytes, so a NaN equals an identical NaN, while 0.0f and -0.0f differ. Anything
    // an object holds outside cfg and gs is not compared.
    bool same_state(const GameSettings& a, const GameSettings& b) const
    {
        return std::memcmp(&a.cfg, &b.cfg, sizeof a.cfg) == 0 &&
               std::memcmp(&a.gs, &b.gs, sizeof a.gs) == 0;
    }

    TempDir dir;
    GameSettings s;

private:
    char saved_folder_[sizeof user_folder] = {};
};

// The offsets are written out by hand on purpose of the format: inserting or resizing a field
// shifts those behind it and fails here, because existing files would then be misread.
TEST_F(GameSettingsTest, DefaultsLieAtTheirOffsets)
{
    ASSERT_EQ(s.save(), 1);
    std::string b = read_bytes(config_path());
    // Fatal on mismatch, since the reads below go up to offset 640 without a bounds check.
    ASSERT_EQ(b.size(), 2741u);
    EXPECT_EQ(get_at<uint8_t>(b, 0), 1);
    EXPECT_EQ(get_at<uint8_t>(b, 5), 2);
    EXPECT_EQ(get_at<uint8_t>(b, 7), 1);
    EXPECT_EQ(get_at<uint8_t>(b, 9), 1);
    EXPECT_FLOAT_EQ(get_at<float>(b, 11), 50.0f);
    EXPECT_FLOAT_EQ(get_at<float>(b, 19), 39.0f);
    EXPECT_FLOAT_EQ(get_at<float>(b, 23), 100.0f);
    EXPECT_FLOAT_EQ(get_at<float>(b, 31), 1.5f);
    EXPECT_EQ(get_at<int32_t>(b, 52), 9000);
    EXPECT_EQ(get_at<int32_t>(b, 56), 2500);
    EXPECT_EQ(get_at<int32_t>(b, 60), 4500);
    EXPECT_EQ(get_at<uint8_t>(b, 64), 1);
    EXPECT_EQ(get_at<uint8_t>(b, 65), 2);
    EXPECT_EQ(get_at<uint8_t>(b, 66), 1); // preset 0: trilinear
    EXPECT_EQ(get_at<uint8_t>(b, 68), 1);
    EXPECT_FLOAT_EQ(get_at<float>(b, 73), 1.0f);
    EXPECT_FLOAT_EQ(get_at<float>(b, 81), 1.0f);
    EXPECT_EQ(get_at<uint8_t>(b, 85), 1);
    EXPECT_EQ(get_at<uint8_t>(b, 88), 1);
    EXPECT_EQ(get_at<uint8_t>(b, 89), 1);
    EXPECT_FLOAT_EQ(get_at<float>(b, 93), 0.8f);
    EXPECT_EQ(get_at<int32_t>(b, 103), 5);
    EXPECT_EQ(get_at<int32_t>(b, 107), 0);
    EXPECT_EQ(get_at<uint8_t>(b, 125), 1); // feature 2 keeps its default
    EXPECT_FLOAT_EQ(get_at<float>(b, 130), 1.0f);
    EXPECT_EQ(get_at<uint8_t>(b, 146), 1);
    EXPECT_FLOAT_EQ(get_at<float>(b, 149), 1.5f);
    EXPECT_FLOAT_EQ(get_at<float>(b, 157), 0.4f);
    EXPECT_EQ(get_at<int32_t>(b, 161), 3);
    EXPECT_EQ(get_at<uint8_t>(b, 165), 1);
    // Game part.
    EXPECT_EQ(get_at<int32_t>(b, 174), 44);
    EXPECT_EQ(get_at<int32_t>(b, 178), 52);
    EXPECT_EQ(get_at<int32_t>(b, 182), 3);
    // A room type takes three four-byte textures, twelve bytes in all. So 186 opens the second
    // triple, which repeats the first one's 44, and 198 opens the third, which starts at zero.
    EXPECT_EQ(get_at<int32_t>(b, 186), 44);
    EXPECT_EQ(get_at<int32_t>(b, 198), 0);
    EXPECT_EQ(get_at<uint8_t>(b, 584), 1);
    EXPECT_EQ(get_at<int32_t>(b, 585), 1);
    EXPECT_EQ(get_at<int32_t>(b, 593), 1);
    EXPECT_EQ(std::string(b.data() + 601), "Tavrin Duzav-Gruppe");
    // The short name has eight bytes from 632 and "Tavrin D" fills them all. This read therefore
    // ends only at the separate terminator at 640, checked next. The group name works the same
    // way, with 30 bytes from 601 and its terminator at 631.
    EXPECT_EQ(std::string(b.data() + 632), "Tavrin D");
    EXPECT_EQ(get_at<uint8_t>(b, 640), 0);
}

TEST_F(GameSettingsTest, GoalClassFollowsTheDifficulty)
{
    const int32_t classes[] = {1, 1, 1, 2, 2, 2, 3, 3};
    for (int d = 1; d <= 8; d++) {
        SCOPED_TRACE(d);
        // The number goes in first and the class is read after set_defaults(). The class steps up
        // at 4 and at 7: 3 still gives 1, 4 gives 2, 6 still gives 2 and 7 gives 3.
        s.set_byte4(d);
        s.set_defaults();
        // The unary plus gives gtest a promoted temporary rather than a reference to the field,
        // and makes a byte-sized field print as a number instead of a character.
        EXPECT_EQ(+s.gs.goal_class, classes[d - 1]);
    }
}

TEST_F(GameSettingsTest, FileRoundTripsByteForByte)
{
    std::string b(2741, '\0');
    // Because 37 is odd, the pattern runs through all 256 byte values before it repeats, starting
    // 11, 48, 85. A field that is shifted, skipped or swapped thus shows up even if this test
    // never names it.
    for (size_t i = 0; i < b.size(); i++)
        b[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    // Values inside their ranges, so that nothing is clamped.
    put_at<uint8_t>(b, 0, 3);
    put_at<uint8_t>(b, 5, 1);
    put_at<int32_t>(b, 48, 2);
    put_at<uint8_t>(b, 66, 2);
    put_at<uint8_t>(b, 85, 0);
    put_at<uint8_t>(b, 89, 2);
    put_at<uint8_t>(b, 90, 1);
    put_at<uint8_t>(b, 101, 1);
    put_at<int32_t>(b, 103, 4);
    put_at<uint8_t>(b, 123, 2);
    put_at<int8_t>(b, 166, 1);
    put_at<uint8_t>(b, 167, 2);
    put_at<uint8_t>(b, 168, 3);
    // The pattern would make many of these 96 values negative, and loading turns negative textures
    // into 0, which would break the comparison.
    for (int t = 0; t < 96; t++)
        put_at<int32_t>(b, 174 + 4 * t, t * 7);
    put_at<int8_t>(b, 582, 2);
    put_at<uint8_t>(b, 583, 1);
    put_at<uint8_t>(b, 631, 0);
    put_at<uint8_t>(b, 640, 0);
    put_at<int32_t>(b, 52, 12000);
    put_at<uint8_t>(b, 67, 8);
    put_at<int32_t>(b, 60, 6000);
    // Arbitrary pattern bytes could form floats beyond the limits, so the range-checked ones get
    // exact values inside them. Other floats, such as the one at 23, keep their pattern bytes and
    // must come back unchanged.
    const std::pair<size_t, float> floats[] = {
        {11, 60.5f}, {15, 0.25f}, {19, 99.0f}, {31, 2.5f},   {35, 0.75f}, {39, 3.5f}, {81, 1.25f},
        {93, 1.5f},  {97, 0.3f},  {149, 2.0f}, {153, 0.75f}, {157, 0.5f}, {170, 0.5f}};
    for (const auto& [offset, value] : floats)
        put_at<float>(b, offset, value);
    dir.write("CONFIG.DAT", b);

    ASSERT_EQ(s.load_file("CONFIG.DAT"), 1);
    EXPECT_EQ(+s.cfg.preset, 2);
    // Triple 1, part 2 is value 1 * 3 + 2 = 5 in the file, and 5 * 7 = 35.
    EXPECT_EQ(+s.gs.room_textures[1][2], 35);
    // Without this, a save() that wrote nothing would still pass, because the input file would be
    // compared with itself.
    std::filesystem::remove(config_path());
    ASSERT_EQ(s.save(), 1);
    EXPECT_EQ(read_bytes(config_path()), b);
}

TEST_F(GameSettingsTest, MissingOrWrongSizeFileKeepsTheDefaults)
{
    GameSettings defaults;
    defaults.reset();

    EXPECT_EQ(s.load_file("CONFIG.DAT"), 0);
    EXPECT_TRUE(same_state(s, defaults));

    // The size must match exactly: 2740 and 2742 miss it by one byte either way. The fill byte 5
    // differs from defaults such as the 1 at offset 0, so a load that copied fields before
    // refusing the file would show up in same_state.
    for (size_t size : {size_t(0), size_t(166), size_t(2740), size_t(2742)}) {
        SCOPED_TRACE(size);
        dir.write("CONFIG.DAT", std::string(size, '\x05'));
        EXPECT_EQ(s.load_file("CONFIG.DAT"), 0);
        EXPECT_TRUE(same_state(s, defaults));
        EXPECT_EQ(+s.cfg.first_start, 1);
    }
}

TEST_F(GameSettingsTest, LoadingClearsTheFirstStartFlag)
{
    // The flag is 1 in the file as well as in the reset object, so the 0 at the end can only come
    // from load_file() itself.
    ASSERT_EQ(s.save(), 1); // the defaults, first-start flag set
    GameSettings other;
    other.reset();
    EXPECT_EQ(+other.cfg.first_start, 1);
    ASSERT_EQ(other.load_file("CONFIG.DAT"), 1);
    EXPECT_EQ(+other.cfg.first_start, 0);
}

TEST_F(GameSettingsTest, ValuesThatIndexTablesAreClamped)
{
    struct Case
    {
        // Fields are named by offset alone. That works because the result is read from a second
        // save and not from a member.
        size_t offset;
        int width; // bytes
        int32_t bad, expected;
    };
    // A value outside its range goes to the nearer limit: at 48, -5 becomes 0 and 99 becomes 4.
    // The bytes at 631 and 640 end the names, so their one allowed value is 0. Offset 174 + 380 is
    // the last of the 96 room textures.
    const Case cases[] = {
        {0, 1, 0, 1},        {0, 1, 200, 8},        {5, 1, 9, 2},      {48, 4, -5, 0},
        {48, 4, 99, 4},      {66, 1, 7, 3},         {89, 1, 250, 3},   {90, 1, 4, 3},
        {101, 1, 3, 2},      {103, 4, -1, 0},       {103, 4, 6, 5},    {123, 1, 5, 2},
        {166, 1, -3, 0},     {166, 1, 5, 4},        {167, 1, 9, 3},    {168, 1, 5, 4},
        {174 + 4, 4, -7, 0}, {174 + 380, 4, -1, 0}, {582, 1, 127, 4},  {583, 1, 200, 4},
        {631, 1, 'x', 0},    {640, 1, 'y', 0},      {52, 4, -1, 8000}, {52, 4, 99999, 16000},
        {60, 4, 0, 4000},    {67, 1, 255, 16},
    };
    ASSERT_EQ(s.save(), 1);
    const std::string good = read_bytes(config_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Starting from the good file again keeps one bad field per case, so no case can hide or
        // cause another's result.
        std::string b = good;
        if (c.width == 1)
            put_at<uint8_t>(b, c.offset, static_cast<uint8_t>(c.bad));
        else
            put_at<int32_t>(b, c.offset, c.bad);
        dir.write("CONFIG.DAT", b);
        GameSettings loaded;
        ASSERT_EQ(loaded.load_file("CONFIG.DAT"), 1);
        ASSERT_EQ(loaded.save(), 1);
        std::string out = read_bytes(config_path());
        // Byte 166 is signed. The -3 is written as 253, and reading it back signed makes a failed
        // clamp report -3.
        int32_t got = c.width == 1 ? (c.offset == 166 ? get_at<int8_t>(out, c.offset)
                                                      : get_at<uint8_t>(out, c.offset))
                                   : get_at<int32_t>(out, c.offset);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(GameSettingsTest, CustomLevelsSurviveARestart)
{
    // Level 4 lies past the rows 0 to 3 that the preset test covers, but it is a value that must
    // be kept. The load limit for these three fields is therefore 4; lowering it to 3 would lose
    // the player's custom choice.
    s.apply_preset(4, nullptr);
    s.set_detail_level(4, nullptr);
    s.set_effects_level(4, nullptr);
    ASSERT_EQ(s.save(), 1);
    GameSettings next;
    next.reset();
    ASSERT_EQ(next.load_file("CONFIG.DAT"), 1);
    EXPECT_EQ(+next.cfg.preset, 4);
    EXPECT_EQ(+next.gs.detail_level, 4);
    EXPECT_EQ(+next.gs.effects_level, 4);
}

TEST_F(GameSettingsTest, FloatsReadFromTheFileAreClamped)
{
    struct Case
    {
        size_t offset;
        float bad, expected;
    };
    const float nan = __builtin_nanf("");
    // Numbers go to the nearer limit, but NaN compares false with both limits and needs a fallback
    // of its own. At offset 11, 3e38 becomes 100, -5 becomes 0 and NaN becomes 50, the default.
    const Case cases[] = {
        {39, nan, 1.5f},    {39, 3e38f, 10.0f},  {97, nan, 0.0f},      {97, -3e38f, 0.0f},
        {149, nan, 1.5f},   {149, 3e38f, 16.0f}, {153, nan, 0.5f},     {153, -1.0f, 0.0f},
        {157, nan, 0.4f},   {157, 1e30f, 16.0f}, {11, 3e38f, 100.0f},  {11, -5.0f, 0.0f},
        {11, nan, 50.0f},   {15, nan, 50.0f},    {15, 101.0f, 100.0f}, {19, -3e38f, 0.0f},
        {31, 3e38f, 10.0f}, {31, nan, 1.5f},     {31, -1.0f, 0.0f},    {35, 1e9f, 10.0f},
        {81, 3e38f, 2.0f},  {81, nan, 1.0f},     {81, -2.0f, 0.0f},    {93, 0.0f, 0.6f},
        {93, nan, 0.8f},    {170, nan, 0.0f},    {170, 3e38f, 1.0f},   {170, -1.0f, 0.0f},
    };
    ASSERT_EQ(s.save(), 1);
    const std::string good = read_bytes(config_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << ": " << c.bad);
        std::string b = good;
        put_at<float>(b, c.offset, c.bad);
        dir.write("CONFIG.DAT", b);
        GameSettings loaded;
        ASSERT_EQ(loaded.load_file("CONFIG.DAT"), 1);
        ASSERT_EQ(loaded.save(), 1);
        // Exact comparison is right here: a clamp stores the limit itself, and a NaN that got
        // through would be unequal to any expected value.
        EXPECT_EQ(get_at<float>(read_bytes(config_path()), c.offset), c.expected);
        loaded.apply(nullptr); // nothing converts an unchecked value
    }
}

// Every value the game reads from the file, with its range; a save after any
// load must give back only these.
struct RangeCheck
{
    size_t offset;
    char kind; // 'b' byte, 's' signed byte, 'i' int32, 'f' float
    double lo, hi;
};
// Limits are held as double, and 0.6f widens to about 0.60000002, so the lowest value allowed at
// 93 still passes the lower bound of 0.6. A checked field has to be entered here by hand, or no
// test of random files will look at it.
constexpr RangeCheck read_ranges[] = {
    {0, 'b', 1, 8},    {5, 'b', 0, 2},         {11, 'f', 0, 100},     {15, 'f', 0, 100},
    {19, 'f', 0, 100}, {31, 'f', 0, 10},       {35, 'f', 0, 10},      {39, 'f', 0, 10},
    {48, 'i', 0, 4},   {52, 'i', 8000, 16000}, {60, 'i', 4000, 8000}, {66, 'b', 0, 3},
    {67, 'b', 0, 16},  {81, 'f', 0, 2},        {89, 'b', 0, 3},       {90, 'b', 0, 3},
    {93, 'f', 0.6, 2}, {97, 'f', 0, 2},        {101, 'b', 0, 2},      {103, 'i', 0, 5},
    {123, 'b', 0, 2},  {149, 'f', 0, 16},      {153, 'f', 0, 16},     {157, 'f', 0, 16},
    {166, 's', 0, 4},  {167, 'b', 0, 3},       {168, 'b', 0, 4},      {170, 'f', 0, 1},
    {582, 's', 0, 4},  {583, 'b', 0, 4},       {631, 'b', 0, 0},      {640, 'b', 0, 0},
};

void expect_in_range(const std::string& bytes)
{
    for (const RangeCheck& r : read_ranges) {
        SCOPED_TRACE(r.offset);
        // Bytes, int32 and float all convert to double without loss, so one pair of comparisons
        // serves every kind.
        double v = 0;
        switch (r.kind) {
        case 'b':
            v = get_at<uint8_t>(bytes, r.offset);
            break;
        case 's':
            v = get_at<int8_t>(bytes, r.offset);
            break;
        case 'i':
            v = get_at<int32_t>(bytes, r.offset);
            break;
        default:
            v = get_at<float>(bytes, r.offset);
            // NaN would fail both comparisons below as well; this check makes the reason plain in
            // the output.
            EXPECT_TRUE(std::isfinite(v)) << v;
        }
        EXPECT_GE(v, r.lo);
        EXPECT_LE(v, r.hi);
    }
    // Textures have just a lower limit here. Whether a number exists and suits its place depends
    // on the texture table, which check_unlock_lists() consults.
    for (int t = 0; t < 96; t++)
        EXPECT_GE(get_at<int32_t>(bytes, 174 + 4 * t), 0) << t;
}

TEST_F(GameSettingsTest, NothingOutOfRangeSurvivesASave)
{
    TestRandom random(48);
    std::vector<std::pair<std::string, std::string>> files;
    // Filled with 0xFF, a float field is NaN, an int32 or signed byte is -1 and an unsigned byte
    // is 255, so one file tries several kinds of bad value at once.
    files.emplace_back("all 0xFF", std::string(2741, '\xFF'));
    for (int n = 0; n < 20; n++) {
        std::string b(2741, '\0');
        for (char& c : b)
            c = static_cast<char>(random.below(256));
        files.emplace_back("random " + std::to_string(n), b);
    }
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        dir.write("CONFIG.DAT", bytes);
        GameSettings loaded;
        // Bad contents don't make a load fail: with the right size it returns 1 and repairs the
        // fields.
        ASSERT_EQ(loaded.load_file("CONFIG.DAT"), 1);
        // Both calls come before the save because they can change settings themselves, as
        // check_graphics() does with the anisotropy. Their results then go through the range check
        // too.
        loaded.apply(nullptr);
        loaded.check_graphics();
        ASSERT_EQ(loaded.save(), 1);
        const std::string out = read_bytes(config_path());
        expect_in_range(out);
        // What the device was handed is in range too.
        for (const RecordingDevice::Sampler& sampler : recording_device.samplers) {
            // The stored anisotropy may be 0, but what reaches a sampler must be at least 1.
            EXPECT_GE(sampler.anisotropy, 1);
            EXPECT_LE(sampler.anisotropy, recording_device.caps.max_anisotropy);
        }
        EXPECT_TRUE(std::isfinite(recording_device.gamma));
    }
}

TEST_F(GameSettingsTest, AnisotropyStopsAtTheDevicesMaximum)
{
    recording_device.caps.max_anisotropy = 4;
    for (int wanted : {2, 4, 8, 16, 255}) {
        SCOPED_TRACE(wanted);
        // Every round starts from a newly saved default file. The lambda uses EXPECT because a
        // fatal ASSERT needs a function returning void, and this one returns a string.
        std::string b = [&] {
            EXPECT_EQ(s.save(), 1);
            return read_bytes(config_path());
        }();
        // Filter mode 2 is the mode that goes with an anisotropy in the preset rows; the default
        // mode 1 has 0 there.
        put_at<uint8_t>(b, 66, 2);
        put_at<uint8_t>(b, 67, static_cast<uint8_t>(wanted));
        dir.write("CONFIG.DAT", b);
        GameSettings loaded;
        ASSERT_EQ(loaded.load_file("CONFIG.DAT"), 1);
        loaded.apply_filter();
        // Two limits apply in turn: 255 is cut to 16 by the load and to 4 by the device, while 2
        // passes both.
        EXPECT_EQ(recording_device.samplers[0].anisotropy, std::min(wanted, 4));
        loaded.check_graphics();
        EXPECT_EQ(+loaded.cfg.anisotropy, std::min(wanted, 4));

        // set_mode() gets the raw number, without the load's limit of 16 before it, so it has to
        // come down to the device's 4 by itself.
        loaded.set_mode(2, wanted);
        EXPECT_EQ(+loaded.cfg.anisotropy, std::min(wanted, 4));
    }
}

TEST_F(GameSettingsTest, LongNamesStayTerminated)
{
    s.set_name("A group name far longer than thirty characters", "Longer than eight");
    // The field holds exactly 30 characters and no terminator; the zero sits in group_name_end
    // behind it. Hence the explicit lengths here and for the short name.
    EXPECT_EQ(std::string(s.gs.group_name, 30), "A group name far longer than t");
    EXPECT_EQ(+s.gs.group_name_end, 0);
    EXPECT_EQ(std::string(s.gs.short_name, 8), "Longer t");
    EXPECT_EQ(+s.gs.short_name_end, 0);
}

// A write that stops half-way.
class BrokenWrite : public GameSettings
{
public:
    // Puts four bytes into the file before reporting failure, so save() has to deal with a file
    // already begun and not just with one never opened.
    int write(File& file) override
    {
        file.write("half", 4);
        return 0;
    }
};

TEST_F(GameSettingsTest, FailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(s.save(), 1);
    const std::string old = read_bytes(config_path());
    BrokenWrite broken;
    broken.reset();
    EXPECT_EQ(broken.save(), 0);
    // New data may replace CONFIG.DAT only once write() has succeeded, and the half-written
    // temporary file must be gone afterwards.
    EXPECT_EQ(read_bytes(config_path()), old);
    EXPECT_FALSE(std::filesystem::exists(config_path() + ".tmp"));

    // A folder where no file can be made (here the temporary name is taken
    // by a folder, which stops the owner too): quietly nothing, the old file
    // kept.
    std::filesystem::create_directory(config_path() + ".tmp");
    EXPECT_EQ(s.save(), 0);
    EXPECT_EQ(read_bytes(config_path()), old);
    std::filesystem::remove(config_path() + ".tmp");

    // A user folder that is gone: no file, no fatal box.
    std::snprintf(user_folder, sizeof user_folder, "%s/gone/", dir.path().c_str());
    EXPECT_EQ(s.save(), 0);
    // save() must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST_F(GameSettingsTest, SavingInTheBackgroundKeepsThePlayersVolumes)
{
    game_sys.saved_music_volume = 70.0f;
    game_sys.saved_sound_volume = 20.0f;
    // These zeros stand for the silence in the background, while the player's real volumes wait in
    // game_sys. The file must get 70 and 20.
    s.cfg.music_volume = 0.0f;
    s.cfg.sound_volume = 0.0f;
    ASSERT_EQ(s.save(), 1);
    std::string b = read_bytes(config_path());
    EXPECT_FLOAT_EQ(get_at<float>(b, 11), 70.0f);
    EXPECT_FLOAT_EQ(get_at<float>(b, 15), 20.0f);
    // The substitution is for the written bytes only; cfg keeps its zeros.
    EXPECT_EQ(+s.cfg.music_volume, 0.0f);
    EXPECT_EQ(+s.cfg.sound_volume, 0.0f);
}

TEST_F(GameSettingsTest, CopyTakesTheEnginePartOnly)
{
    GameSettings other;
    other.reset();
    other.cfg.gamma = 1.7f;
    other.cfg.view_distance = 12345;
    // The detail level and names belong to gs, so they must not come across: s keeps level 0 and
    // its default group name.
    other.gs.detail_level = 3;
    other.set_name("Other", "Oth");
    s.copy(other);
    EXPECT_EQ(std::memcmp(&s.cfg, &other.cfg, sizeof s.cfg), 0);
    EXPECT_EQ(+s.gs.detail_level, 0);
    EXPECT_STREQ(s.gs.group_name, "Tavrin Duzav-Gruppe");
}

TEST_F(GameSettingsTest, PresetsSetTheirRows)
{
    struct Case
    {
        int preset;
        int detail, effects, filter, anisotropy, video_filter, world_view, distance;
        // Through the detail and effects rows.
        int room_shading, detail_value, water, vertex_shading, detail_shading, outdoor;
        int shadow, effect_level, effect_a;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, -1, 0, 9000, 0, 0, 0, 0, 0, 0, 1, 0, 0},
        {1, 1, 1, 2, 2, -1, 1, 11000, 1, 0, 1, 1, 1, 0, 2, 0, 0},
        {2, 2, 2, 2, 4, -1, 1, 14000, 2, 1, 2, 1, 2, 2, 2, 2, 20},
        {3, 3, 3, 2, 4, 2, 1, 16000, 3, 1, 3, 1, 2, 3, 3, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        install_recording_engine_device().caps.max_anisotropy = 4;
        // A marker for "not touched": rows 0 to 2 expect it unchanged, and only preset 3 sets the
        // scene's video filter, to 2.
        scene.video_filter = -1;
        s.reset();
        s.set_preset(c.preset, nullptr);
        EXPECT_EQ(+s.cfg.preset, c.preset);
        EXPECT_EQ(+s.gs.detail_level, c.detail);
        EXPECT_EQ(+s.gs.effects_level, c.effects);
        EXPECT_EQ(+s.cfg.filter_mode, c.filter);
        EXPECT_EQ(+s.cfg.anisotropy, c.anisotropy);
        EXPECT_EQ(scene.video_filter, c.video_filter);
        EXPECT_EQ(+s.cfg.world_view_option, c.world_view);
        EXPECT_EQ(+s.cfg.view_distance, c.distance);
        // The half distance has to follow the full one, so 11000 gives 5500.
        EXPECT_EQ(+s.cfg.half_view_distance, c.distance / 2);
        EXPECT_EQ(+s.gs.room_shading, c.room_shading);
        EXPECT_EQ(+s.gs.detail_value, c.detail_value);
        // Takes the detail number itself, so it needs no column of its own.
        EXPECT_EQ(+s.gs.indoor_effect, c.detail);
        EXPECT_EQ(+s.cfg.item_lights, 1);
        EXPECT_EQ(+s.cfg.water_quality, c.water);
        EXPECT_EQ(+s.cfg.vertex_shading, c.vertex_shading);
        EXPECT_EQ(+s.cfg.detail_shading, c.detail_shading);
        EXPECT_EQ(+s.gs.outdoor_effect, c.outdoor);
        EXPECT_EQ(+s.cfg.shadow_mode, c.shadow);
        // No firm in view: the outdoor level is the effect level.
        EXPECT_EQ(+s.cfg.effect_level, c.effect_level);
        EXPECT_EQ(+s.cfg.effect_a, c.effect_a);
        if (c.filter == 2) {
            EXPECT_EQ(recording_device.samplers[7].anisotropy, c.anisotropy);
        }
    }

    // A number outside the table is stored and nothing else changes.
    s.reset();
    GameSettings before;
    before.cfg = s.cfg;
    before.gs = s.gs;
    s.set_preset(7, nullptr);
    EXPECT_EQ(+s.cfg.preset, 7);
    // The stored number is the one permitted difference. Putting it back to 0 lets the raw
    // comparison cover everything else.
    s.cfg.preset = 0;
    EXPECT_TRUE(same_state(s, before));
}

TEST_F(GameSettingsTest, RoomTexturesOfTheWrongKindAreCleared)
{
    // Texture numbers start at 1, so number n uses entry n - 1. That makes 1 and 5 walls (kind 0),
    // 2 and 4 floors (kind 1), and 3 and 6 ceilings (kind 4).
    tables.texture_kinds = {0, 1, 4, 1, 0, 4};
    // Room type r is kept in triple r + 1, so two types mean that triples 2 and 3 are checked.
    tables.room_types = 2;
    auto set = [&](int t, int32_t wall, int32_t floor, int32_t ceiling) {
        s.gs.room_textures[t][0] = wall;
        s.gs.room_textures[t][1] = floor;
        s.gs.room_textures[t][2] = ceiling;
    };
    set(2, 1, 2, 3); // room type 1: all of their kinds
    set(3, 2, 7, 6); // room type 2: a floor as wall, beyond the table, a ceiling
    set(4, 9, 9, 9); // room type 3: not a room type of the tables
    s.check_unlock_lists();
    // Triples 0 and 1 keep 44 and 52 although the table has six textures, since they belong to no
    // checked room type. In triple 3, only the 6 is a ceiling in the ceiling's place and stays.
    const int32_t expected[][3] = {{44, 52, 3}, {44, 52, 3}, {1, 2, 3}, {0, 0, 6}, {9, 9, 9}};
    for (int t = 0; t < 5; t++) {
        SCOPED_TRACE(t);
        for (int p = 0; p < 3; p++)
            EXPECT_EQ(+s.gs.room_textures[t][p], expected[t][p]);
    }

    // More room types than triples: the last triple is the last checked.
    tables.room_types = 40;
    set(31, 5, 5, 5);
    // Forty types would reach triple 41, but the array ends at 31. Texture 5 is a wall, so it
    // stays in the first place and is cleared from the other two.
    s.check_unlock_lists();
    EXPECT_EQ(+s.gs.room_textures[31][0], 5);
    EXPECT_EQ(+s.gs.room_textures[31][1], 0);
    EXPECT_EQ(+s.gs.room_textures[31][2], 0);
}

} // namespace
