// The saved game's file: the header's bytes and its refusals, the body's
// round trip through every section with the lists' gaps and free lists, the
// user-data check, and what a refused or cut file leaves behind.
#include "SaveFixture.h"

#include "firms/Group.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/TutorUnit.h"
#include "ilib/ErrorHandler.h"
#include "savegame/GameSections.h"
#include "support/TestUnits.h"
#include "units/UnitArray.h"
#include "win32/FileIo.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using save_test::SaveTest;

using save_test::header_size;

std::vector<uint8_t> block(const void* p, uint16_t n)
{
    std::vector<uint8_t> out{uint8_t(n), uint8_t(n >> 8)};
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
    return out;
}

class GameFileTest : public save_test::SmallGameTest
{
protected:
    std::string path = user_path("SAVE\\GAME\\TEST0000.SAV");
};

TEST_F(GameFileTest, AnEmptyGamesHeaderIs213BytesThenTheFirstSeparator)
{
    const std::vector<uint8_t> bytes = save_to(path);
    ASSERT_GT(bytes.size(), header_size + 6);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
              std::vector<uint8_t>({4, 0, 'R', 'S', 'a', 'v'}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + header_size, bytes.begin() + header_size + 6),
              std::vector<uint8_t>({4, 0, 0xEF, 0xBE, 0xAD, 0xDE}));
    // Flags 0, then the first three characters of the path.
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], uint8_t(path[0]));

    // Read back: the times held, the name, no code lists.
    File f;
    ASSERT_TRUE(f.try_open(path.c_str(), 1));
    GameFile e;
    EXPECT_TRUE(e.peek(f));
    EXPECT_EQ(e.save_time, save_test::file_clock);
    EXPECT_STREQ(e.get_name(), "fixture");
    EXPECT_EQ(e.item_code_count, 0);
    EXPECT_EQ(f.tell(), int32_t(header_size));
}

TEST_F(GameFileTest, CodeListsAddOneBlockEachAndALongListUsesTheZeroLength)
{
    struct Case
    {
        int32_t items;
        int32_t sets;
        std::vector<uint8_t> first_length; // of the block after the item count
    } cases[] = {
        {1, 0, {0x81, 0x00}},
        {508, 0, {0xFC, 0xFF}}, // 65532 bytes still fit the length
        {509, 0, {0x00, 0x00}},
        {0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        GameFile out;
        out.set_path(path.c_str());
        out.item_code_count = c.items;
        out.item_codes = std::make_unique<char[]>(size_t(c.items) * 129 + 1);
        for (int32_t i = 0; i < c.items; ++i)
            std::snprintf(out.item_codes.get() + i * 129, 129, "CODE%d", i);
        out.set_code_count = c.sets;
        out.set_codes = std::make_unique<char[]>(size_t(c.sets) * 33 + 1);
        for (int32_t i = 0; i < c.sets; ++i)
            std::snprintf(out.set_codes.get() + i * 33, 33, "SET%d", i);
        {
            File f;
            ASSERT_TRUE(f.try_create_safe(path.c_str(), 1));
            ASSERT_TRUE(out.write_header(f));
            ASSERT_TRUE(f.commit());
        }
        const std::vector<uint8_t> bytes = bytes_of(path);
        const size_t extra =
            (c.items ? 2 + size_t(c.items) * 129 : 0) + (c.sets ? 2 + size_t(c.sets) * 33 : 0);
        EXPECT_EQ(bytes.size(), header_size + extra);
        if (!c.first_length.empty())
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 207, bytes.begin() + 209),
                      c.first_length);
        File f;
        ASSERT_TRUE(f.try_open(path.c_str(), 1));
        GameFile in;
        EXPECT_TRUE(in.peek(f));
        EXPECT_EQ(in.item_code_count, c.items);
        EXPECT_EQ(in.set_code_count, c.sets);
        if (c.items)
            EXPECT_STREQ(in.item_type_code(c.items), out.item_type_code(c.items));
        if (c.sets)
            EXPECT_STREQ(in.item_set_code(2), "SET1");
        EXPECT_STREQ(in.item_type_code(c.items + 1), "");
    }
}

// A header built by hand: magic, a flags record of any length, and the
// other fields, code counts last.
std::vector<uint8_t> hand_header(uint32_t magic, std::vector<uint8_t> flags, int32_t items,
                                 int32_t sets)
{
    std::vector<uint8_t> out;
    auto add = [&](std::vector<uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); };
    add(block(&magic, 4));
    add(block(flags.data(), uint16_t(flags.size())));
    uint8_t zeros[128] = {};
    for (int n : {8, 8, 1, 1, 4, 4, 4, 128, 4, 4, 1})
        add(block(zeros, uint16_t(n)));
    add(block(&items, 4));
    if (items > 0) {
        std::vector<uint8_t> codes(size_t(items) * 129, 0);
        add(block(codes.data(), uint16_t(codes.size())));
    }
    add(block(&sets, 4));
    return out;
}

TEST_F(GameFileTest, HeaderCasesAndTheTextEachLeaves)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool peeks;
        const char* text;
    } cases[] = {
        {"a one-byte flags record", hand_header(GameFile::magic, {0}, 0, 0), true, ""},
        {"flags bit 7", hand_header(GameFile::magic, {0x80, 'x', 'y', 'z'}, 0, 0), false, ""},
        {"a bad magic", hand_header(0x12345678, {0, 0, 0, 0}, 0, 0), false, "Invalid file format."},
        {"more item codes than bytes", hand_header(GameFile::magic, {0}, 100000, 0), false,
         "Error loading file."},
        {"a negative set count", hand_header(GameFile::magic, {0}, 0, -1), false,
         "Error loading file."},
        {"nothing at all", {}, false, "Error loading file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(path, c.bytes);
        game_file_list.clear_last_error();
        File f;
        ASSERT_TRUE(f.try_open(path.c_str(), 1));
        GameFile e;
        EXPECT_EQ(e.peek(f), c.peeks);
        EXPECT_STREQ(game_file_list.last_error, c.text);
    }
    // A code that fills its entry without a terminator is refused.
    std::vector<uint8_t> bytes = hand_header(GameFile::magic, {0}, 1, 0);
    bytes[bytes.size() - 7] = 'X'; // the entry's last byte, before the set count block
    write_bytes(path, bytes);
    File f;
    ASSERT_TRUE(f.try_open(path.c_str(), 1));
    GameFile e;
    EXPECT_FALSE(e.peek(f));
}

TEST_F(GameFileTest, AGameSavedLoadedAndSavedAgainGivesTheSameBytes)
{
    build_fixture();
    const std::vector<uint8_t> first = save_to(path);
    ASSERT_FALSE(first.empty());
    const int32_t freed_units = unit_array.array().free_count();
    const uint32_t group_release = group_list.array().free_entries()[0].time;

    ASSERT_TRUE(reload(path)) << game_file_list.last_error;
    EXPECT_STREQ(game_file_list.last_error, "");
    // The gaps come back blank and the numbers stay.
    EXPECT_EQ(group_list.count(), 3);
    ASSERT_NE(group_list.get(1), nullptr);
    EXPECT_EQ(group_list.get(2), nullptr);
    ASSERT_NE(group_list.get(3), nullptr);
    EXPECT_STREQ(group_list.get(3)->name, "Third");
    EXPECT_EQ(group_list.player_group_number, 3);
    ASSERT_EQ(group_list.array().free_count(), 1);
    EXPECT_EQ(group_list.array().free_entries()[0].index, 2);
    EXPECT_EQ(group_list.array().free_entries()[0].time, group_release);
    EXPECT_EQ(unit_array.count(), 3);
    EXPECT_EQ(unit_array.get(2), nullptr);
    ASSERT_NE(unit_array.get(3), nullptr);
    EXPECT_EQ(unit_array.array().free_count(), freed_units);
    EXPECT_EQ(stair_list.count(), 1);
    EXPECT_EQ(lift_list.count(), 1);
    EXPECT_EQ(game.souvenirs, 12);

    const std::vector<uint8_t> second = save_to(path);
    ASSERT_EQ(first.size(), second.size());
    size_t at = 0;
    while (at < first.size() && first[at] == second[at])
        ++at;
    EXPECT_EQ(at, first.size()) << "first difference";
}

TEST_F(GameFileTest, EachSectionReadsBackWhatItWrote)
{
    // Every section alone: what it writes is read whole, with nothing left.
    build_fixture();
    const std::string sec = user_path("section.bin");
    for (int32_t n = 1; n <= game_sections::count; ++n) {
        SCOPED_TRACE(n);
        {
            File f;
            ASSERT_TRUE(f.try_create_safe(sec.c_str(), 1));
            ASSERT_TRUE(game_sections::save_section(n, f));
            ASSERT_TRUE(f.commit());
        }
        const std::vector<uint8_t> written = bytes_of(sec);
        // Each list section reads into an empty list: a fresh game.
        game.free_systems();
        game.init_systems();
        {
            File f;
            ASSERT_TRUE(f.try_open(sec.c_str(), 1));
            EXPECT_TRUE(game_sections::load_section(n, f)) << game_file_list.last_error;
            EXPECT_EQ(f.tell(), f.size());
        }
        {
            File f;
            ASSERT_TRUE(f.try_create_safe(sec.c_str(), 1));
            ASSERT_TRUE(game_sections::save_section(n, f));
            ASSERT_TRUE(f.commit());
        }
        EXPECT_TRUE(bytes_of(sec) == written);
        // The next section finds the fixture again.
        game.free_systems();
        game.init_systems();
        build_fixture();
    }
}

TEST_F(GameFileTest, TheUnitSectionCarriesTheTutorUnitsExtraValue)
{
    // Class 9 keeps the item it works at behind its record; class 21 has
    // no such value.
    Unit& tutor = add_test_unit_of_class(9);
    ASSERT_NE(dynamic_cast<TutorUnit*>(&tutor), nullptr);
    static_cast<TutorUnit&>(tutor).block.work_item = 7;
    const std::string sec = user_path("section.bin");
    auto section_bytes = [&] {
        File f;
        EXPECT_TRUE(f.try_create_safe(sec.c_str(), 1));
        EXPECT_TRUE(game_sections::save_section(24, f));
        EXPECT_TRUE(f.commit());
        return bytes_of(sec);
    };
    const size_t with_tutor = section_bytes().size();
    game.free_systems();
    game.init_systems();
    {
        File f;
        ASSERT_TRUE(f.try_open(sec.c_str(), 1));
        ASSERT_TRUE(game_sections::load_section(24, f)) << game_file_list.last_error;
    }
    auto* back = dynamic_cast<TutorUnit*>(unit_array.get(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->block.work_item, 7);

    game.free_systems();
    game.init_systems();
    add_test_unit_of_class(21);
    EXPECT_EQ(unit_array.get(1)->block_size(), 0);
    EXPECT_EQ(section_bytes().size() + 2 + 4, with_tutor); // the block and its length
}

TEST_F(GameFileTest, ARefusedLoadPutsTheRunningGameBack)
{
    build_fixture();
    const std::vector<uint8_t> before = save_to(user_path("before.bin"));
    const std::vector<uint8_t> whole = save_to(path);
    const std::string cut = user_path("SAVE\\GAME\\CUT.SAV");
    write_bytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)));
    const std::vector<std::string> files_before = files_below(dir.path());
    EXPECT_FALSE(game.load_keeping_game(cut.c_str()));
    EXPECT_STREQ(game_file_list.last_error, "Error loading file.");
    EXPECT_EQ(group_list.count(), 3);
    EXPECT_EQ(unit_array.count(), 3);
    // The running game was kept in memory: the disk holds what it held.
    EXPECT_EQ(files_below(dir.path()), files_before);
    const std::vector<uint8_t> after = save_to(user_path("after.bin"));
    ASSERT_EQ(after.size(), before.size());
    size_t at = 0;
    while (at < after.size() && after[at] == before[at])
        ++at;
    EXPECT_EQ(at, after.size()) << "first difference";
    EXPECT_EQ(bytes_of(cut).size(), whole.size() / 2);

    // A file that is not there: the game stays without being rebuilt.
    game_file_list.clear_last_error();
    EXPECT_FALSE(game.load_saved(user_path("SAVE\\GAME\\NONE.SAV").c_str()));
    EXPECT_STREQ(game_file_list.last_error, "Error opening file.");
    EXPECT_EQ(group_list.count(), 3);

    // A whole file marked not to be loaded is refused with a word too.
    std::vector<uint8_t> locked = whole;
    locked[8] |= 0x80; // the flags byte, behind the magic's block
    const std::string locked_path = user_path("SAVE\\GAME\\LOCKED.SAV");
    write_bytes(locked_path, locked);
    {
        File f;
        ASSERT_TRUE(f.try_open(locked_path.c_str(), 1));
        GameFile header;
        ASSERT_TRUE(header.load_header(f));
        ASSERT_NE(header.flags & 0x80, 0);
    }
    game_file_list.clear_last_error();
    EXPECT_FALSE(game.load_saved(locked_path.c_str()));
    EXPECT_STREQ(game_file_list.last_error, "Error loading file.");
    EXPECT_EQ(group_list.count(), 3);
}

// The new file already stands in the old one's place when the disk fails to
// sync the folder that records the rename: the save is in the list and
// loads, and the player is told the disk did not confirm it.
TEST_F(GameFileTest, AFolderSyncTheDiskFailsAfterTheRenameIsSavedButUnconfirmed)
{
    build_fixture();
    static int error = 0;
    static std::vector<std::string> boxes;
    plat::set_folder_flush_observer([](const char*) { return error; });
    error_handler.catcher = [](const char* text) { boxes.emplace_back(text); };
    struct Case
    {
        int error;
        bool unconfirmed;
    } cases[] = {{EIO, true}, {ENOSPC, true}, {EINVAL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        error = c.error;
        boxes.clear();
        save_test::file_clock += 1000;
        const int16_t n = game_file_list.save_game(0, "SYNC", "synced");
        ASSERT_GT(n, 0) << game_file_list.last_error;
        const GameFile* e = game_file_list.entry(n);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->save_time, save_test::file_clock);
        EXPECT_STREQ(e->name, "synced");
        const std::vector<std::string> told =
            c.unconfirmed ? std::vector<std::string>{GameFile::unconfirmed_text}
                          : std::vector<std::string>{};
        EXPECT_EQ(boxes, told);
        EXPECT_STREQ(game_file_list.last_error, c.unconfirmed ? GameFile::unconfirmed_text : "");
        error = 0;
        const std::string saved = e->path;
        EXPECT_TRUE(reload(saved)) << game_file_list.last_error;
        EXPECT_EQ(group_list.count(), 3);
    }
    error_handler.catcher = nullptr;
    plat::set_folder_flush_observer(nullptr);
}

TEST_F(GameFileTest, AFailedSaveLeavesTheOldFileAsItWas)
{
    build_fixture();
    const std::vector<uint8_t> old = save_to(path);
    group_list.add_new("Fourth", "FOURTH", 1.0f);
    // The temporary file cannot be made beside a target whose folder is gone.
    GameFile e;
    e.set_path(user_path("SAVE\\NOWHERE\\X0000.SAV").c_str());
    game_file_list.clear_last_error();
    EXPECT_FALSE(e.save());
    EXPECT_STREQ(game_file_list.last_error, "Error creating file.");
    EXPECT_EQ(e.save_time, 0u); // the entry's header stays as it was
    // A save given up before its commit (a crash, a killed program) leaves
    // the old file byte for byte.
    {
        File f;
        ASSERT_TRUE(f.try_create_safe(path.c_str(), 1));
        GameFile fresh;
        fresh.fill_header();
        ASSERT_TRUE(fresh.write_header(f));
        ASSERT_TRUE(game_body_save(f));
    }
    EXPECT_TRUE(bytes_of(path) == old);
}

TEST_F(GameFileTest, TheUserDataCheckListsMissingCodesOnceAndSetsOnlyAfterItems)
{
    // No tables are loaded: every code is unknown.
    auto entry = [](std::vector<const char*> items, std::vector<const char*> sets) {
        auto e = std::make_unique<GameFile>();
        e->item_code_count = int32_t(items.size());
        e->item_codes = std::make_unique<char[]>(items.size() * 129 + 1);
        for (size_t i = 0; i < items.size(); ++i)
            std::snprintf(e->item_codes.get() + i * 129, 129, "%s", items[i]);
        e->set_code_count = int32_t(sets.size());
        e->set_codes = std::make_unique<char[]>(sets.size() * 33 + 1);
        for (size_t i = 0; i < sets.size(); ++i)
            std::snprintf(e->set_codes.get() + i * 33, 33, "%s", sets[i]);
        return e;
    };
    struct Case
    {
        const char* what;
        std::unique_ptr<GameFile> file;
        bool result;
        std::vector<int32_t> items;
        std::vector<int32_t> sets;
    };
    Case cases[] = {
        {"six missing codes list five",
         entry({"A", "B", "C", "D", "E", "F"}, {"S"}),
         false,
         {1, 2, 3, 4, 5},
         {}},
        {"a type used thrice is listed once",
         entry({"CHAIR", "chair", "Chair", "DESK"}, {}),
         false,
         {1, 4},
         {}},
        {"sets are looked at once every item is known", entry({}, {"S1", "S2"}), false, {}, {1, 2}},
        {"nothing to check", entry({}, {}), true, {}, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t items[5] = {}, sets[5] = {};
        int32_t n_items = -1, n_sets = -1;
        EXPECT_EQ(c.file->check_user_data(items, n_items, sets, n_sets), c.result);
        EXPECT_EQ(std::vector<int32_t>(items, items + n_items), c.items);
        EXPECT_EQ(std::vector<int32_t>(sets, sets + n_sets), c.sets);
    }
    // An unloadable file lists nothing.
    auto locked = entry({"A"}, {});
    locked->flags = GameFile::not_loadable;
    int32_t items[5], sets[5], n_items = 0, n_sets = 0;
    EXPECT_FALSE(locked->check_user_data(items, n_items, sets, n_sets));
    EXPECT_EQ(n_items, 0);
}

} // namespace
