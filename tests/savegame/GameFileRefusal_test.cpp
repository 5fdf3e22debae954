// What a damaged or hostile save leaves: a small save cut at every length,
// with bytes flipped or with counts no file could hold, is refused with the
// load's own text, without a crash and without an allocation the file could
// not explain; through the game's own load the running game and the disk
// stay as they were.
#include "SaveFixture.h"

#include "support/AllocCount.h"
#include "support/TestRandom.h"

#include <cstring>

namespace {

using save_test::first_difference;
using save_test::SmallGameTest;

using save_test::header_size;
using save_test::section_starts;

class GameFileRefusalTest : public SmallGameTest
{
protected:
    struct Loaded
    {
        bool ok = false;
        size_t largest = 0; // bytes of the largest allocation of the load
    };

    // The small game's image, and the largest allocation its own load makes.
    std::vector<uint8_t> whole;
    size_t whole_largest = 0;

    void SetUp() override
    {
        build_fixture();
        GameFile keep;
        ASSERT_TRUE(keep.save_image(whole));
        const Loaded back = load_fresh(whole);
        ASSERT_TRUE(back.ok) << game_file_list.last_error;
        whole_largest = back.largest;
    }

    // The bytes loaded into freshly initialised systems.
    Loaded load_fresh(std::vector<uint8_t> bytes)
    {
        game.free_systems();
        game.init_systems();
        game_file_list.clear_last_error();
        // The services' record keeps its room: it is the test's, not the load's.
        recording.log.clear();
        GameFile e;
        alloc_count::start();
        Loaded out;
        out.ok = e.load_image(std::move(bytes));
        alloc_count::stop();
        out.largest = alloc_count::largest.load();
        return out;
    }

    // A hostile count may make the load keep a slot per 4 bytes the file
    // holds; nothing beyond that and what the whole save needs.
    size_t allocation_bound() const { return whole_largest + 4 * whole.size(); }

    // The load's text; an owner that names its own source comes first.
    void expect_refused(const std::vector<uint8_t>& bytes)
    {
        const Loaded r = load_fresh(bytes);
        EXPECT_FALSE(r.ok);
        const std::string text = game_file_list.last_error;
        if (bytes.size() < header_size || text.rfind("File name : ", 0) != 0)
            EXPECT_EQ(text, "Error loading file.");
        EXPECT_LE(r.largest, allocation_bound());
    }
};

// The cut lengths in eight runs, so that no run takes long.
class GameFileCutTest : public GameFileRefusalTest, public testing::WithParamInterface<int32_t>
{};
constexpr int32_t cut_runs = 8;

TEST_P(GameFileCutTest, EveryShorterFileIsRefused)
{
    const size_t per_run = (whole.size() + cut_runs - 1) / cut_runs;
    const size_t first = per_run * size_t(GetParam());
    for (size_t n = first; n < first + per_run && n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        expect_refused(std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)));
    }
}
INSTANTIATE_TEST_SUITE_P(Suite, GameFileCutTest, testing::Range(0, cut_runs));

TEST_F(GameFileRefusalTest, BytesAfterTheLastSectionAreRefused)
{
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    expect_refused(longer);
}

TEST_F(GameFileRefusalTest, CountsNoFileCouldHoldAreRefused)
{
    // Each list's slot count (the first plain int of its section), the
    // towns' count behind the current town, the messages' count behind
    // the started flag.
    const std::vector<size_t> starts = section_starts(whole);
    ASSERT_EQ(starts.size(), 31u);
    struct Field
    {
        int32_t section;
        size_t offset;
        int32_t width;
    };
    std::vector<Field> fields = {{6, 4, 4}, {27, 0, 4}, {28, 4, 2}};
    for (int32_t s : {7, 8, 9, 11, 12, 13, 14, 15, 19, 20, 22, 23, 24, 25, 26, 29})
        fields.push_back({s, 0, 4});
    for (const Field& f : fields) {
        const size_t at = starts[size_t(f.section - 1)] + f.offset;
        const auto left = int32_t(whole.size() - at);
        const std::vector<int32_t> hostile =
            f.width == 4
                ? std::vector<int32_t>{-1, INT32_MAX, (1 << 20) + 1, INT16_MAX, left / 4 + 1}
                : std::vector<int32_t>{-1, INT16_MAX};
        for (int32_t v : hostile) {
            SCOPED_TRACE(testing::Message() << "section " << f.section << " count " << v);
            std::vector<uint8_t> bytes = whole;
            std::memcpy(bytes.data() + at, &v, size_t(f.width));
            expect_refused(bytes);
        }
    }
}

TEST_F(GameFileRefusalTest, FlippedBytesLoadOrAreRefusedWithoutACrash)
{
    TestRandom random(63);
    for (int32_t round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bytes = whole;
        const int32_t flips = random.range(1, 4);
        for (int32_t i = 0; i < flips; ++i)
            bytes[random.below(uint32_t(bytes.size()))] ^= uint8_t(1u << random.below(8));
        const Loaded r = load_fresh(bytes);
        // A flip in a value nothing checks may load; a refusal says so.
        if (!r.ok)
            EXPECT_STRNE(game_file_list.last_error, "");
        EXPECT_LE(r.largest, allocation_bound());
    }
}

TEST_F(GameFileRefusalTest, TheGamesOwnLoadKeepsTheRunningGameAndTheDisk)
{
    // The running game: the small game loaded back.
    ASSERT_TRUE(load_fresh(whole).ok);
    std::vector<uint8_t> before;
    GameFile keep;
    ASSERT_TRUE(keep.save_image(before));
    const std::string bad = user_path("SAVE\\GAME\\BAD.SAV");
    TestRandom random(6300);
    // Cuts through the header and through several sections, and flips.
    std::vector<std::vector<uint8_t>> files;
    for (size_t n : {size_t(0), size_t(5), header_size - 1, header_size + 3, whole.size() / 3,
                     whole.size() / 2, whole.size() - 1})
        files.emplace_back(whole.begin(), whole.begin() + long(n));
    for (int32_t i = 0; i < 6; ++i) {
        std::vector<uint8_t> bytes = whole;
        bytes[header_size + random.below(uint32_t(whole.size() - header_size))] ^= 0xFF;
        files.push_back(bytes);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        write_bytes(bad, files[i]);
        const std::vector<std::string> disk = files_below(dir.path());
        game_file_list.clear_last_error();
        if (game.load_keeping_game(bad.c_str())) {
            // A flip nothing checks: the file was a game, so start again.
            ASSERT_GE(i, 7u);
            ASSERT_TRUE(load_fresh(whole).ok);
            continue;
        }
        EXPECT_STRNE(game_file_list.last_error, "");
        EXPECT_EQ(files_below(dir.path()), disk);
        std::vector<uint8_t> after;
        ASSERT_TRUE(keep.save_image(after));
        EXPECT_EQ(first_difference(before, after), "");
    }
}

} // namespace
