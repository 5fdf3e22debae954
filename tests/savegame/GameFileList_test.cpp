// The save-slot list: new names, the scan newest first with unreadable files
// left out (and left on the disk), finding by path, the folder steps, and a
// failed save that changes nothing.
#include "SaveFixture.h"

#include <filesystem>
#include <fstream>

namespace {

using save_test::SaveTest;

// Runs the save list against a real temporary user folder and checks both the entries in memory
// and the files on disk. Entries are numbered from 1, and a save, a scan or a sort puts the newest
// first, so a number names a place in the list that shifts as saves are added. The tests work on
// the shared game_file_list and steer its times through save_test::file_clock, which has to be
// moved on between saves whose order matters. Errors are read back from last_error, which keeps
// its first text until it is cleared.
class GameFileListTest : public SaveTest
{
protected:
    // Cuts the path after its last backslash. A number without an entry gives an empty name, so a
    // wrong count fails a comparison instead of dereferencing null.
    std::string file_name(int32_t n) const
    {
        const GameFile* e = game_file_list.entry(n);
        if (!e)
            return "";
        const char* slash = std::strrchr(e->path, '\\');
        return slash ? slash + 1 : e->path;
    }
};

TEST_F(GameFileListTest, NewSavesTakeTheFirstFreeNumberOfTheirPrefix)
{
    EXPECT_TRUE(std::filesystem::is_directory(dir / "SAVE/GAME"));
    EXPECT_EQ(game_file_list.save_game(0, "TAVRIN D", "one"), 1);
    // Equal times keep the order of adding, so without this step the second save would not be sure
    // of place 1.
    save_test::file_clock += 10;
    EXPECT_EQ(game_file_list.save_game(0, "TAVRIN D", "two"), 1); // newest first
    EXPECT_EQ(file_name(1), "TAVRIN D0001.SAV");
    EXPECT_EQ(file_name(2), "TAVRIN D0000.SAV");
    EXPECT_STREQ(game_file_list.entry(2)->get_name(), "one");
    // Entry 2 is the older save, number 0000. Its removal leaves a gap below 0001, and the third
    // save must fill that gap rather than take 0002.
    EXPECT_TRUE(game_file_list.delete_file(2));
    EXPECT_FALSE(std::filesystem::exists(dir / "SAVE/GAME/TAVRIN D0000.SAV"));
    EXPECT_EQ(game_file_list.count(), 1);
    save_test::file_clock += 10;
    game_file_list.save_game(0, "TAVRIN D", "three");
    EXPECT_EQ(file_name(1), "TAVRIN D0000.SAV");
    // Two entries are left, so 3 is just past the end and 0 just before the start.
    EXPECT_FALSE(game_file_list.delete_file(3));
    EXPECT_FALSE(game_file_list.delete_file(0));

    // Saving into entry n overwrites its file.
    save_test::file_clock += 10;
    // Entry 2 is now TAVRIN D0001.SAV, behind the newer "three". Overwriting it renews its time
    // and moves it to place 1, which is the number returned.
    EXPECT_EQ(game_file_list.save_game(2, "", "again"), 1);
    EXPECT_EQ(file_name(1), "TAVRIN D0001.SAV");
    EXPECT_STREQ(game_file_list.entry(1)->get_name(), "again");
    EXPECT_EQ(game_file_list.save_game(7, "", "nowhere"), -1);
}

TEST_F(GameFileListTest, ThePrefixNeverReachesThePathAsFolders)
{
    // Letters, digits, spaces, hyphens and underscores stay; the other characters tried here each
    // become one underscore. The six dots and backslashes before EVIL thus give six underscores
    // and no folder step.
    struct Case
    {
        const char* prefix;
        const char* name;
    } cases[] = {
        {"..\\..\\EVIL", "______EVIL0000.SAV"},
        {"a/b:c*", "a_b_c_0000.SAV"},
        {"Hotel-1_x y", "Hotel-1_x y0000.SAV"},
        {"", "0000.SAV"},
    };
    for (const Case& c : cases) {
        char out[GameFile::path_size + 1];
        ASSERT_TRUE(game_file_list.next_file_name(c.prefix, out));
        EXPECT_EQ(std::string(out), user_path(std::string("SAVE\\GAME\\") + c.name));
    }
}

TEST_F(GameFileListTest, TheScanListsReadableSavesNewestFirstAndKeepsTheRest)
{
    for (const char* name : {"A", "B", "C"}) {
        save_test::file_clock += 1000;
        game_file_list.save_game(0, name, name);
    }
    dir.write("SAVE/GAME/JUNK.SAV", "this is no saved game");
    // A file marked not loadable is left out too.
    std::vector<uint8_t> locked = bytes_of(user_path("SAVE\\GAME\\A0000.SAV"));
    // The copy differs from the readable A0000.SAV in this byte alone, so nothing else can be the
    // reason it is left out.
    locked[6] = 0x80;
    write_bytes(user_path("SAVE\\GAME\\LOCKED.SAV"), locked);

    game_file_list.scan("SAVE\\GAME\\", false);
    ASSERT_EQ(game_file_list.count(), 3);
    EXPECT_EQ(file_name(1), "C0000.SAV");
    EXPECT_EQ(file_name(2), "B0000.SAV");
    EXPECT_EQ(file_name(3), "A0000.SAV");
    // The index stored in an entry must follow its place after the sort.
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(game_file_list.entry(n)->index, n);
    EXPECT_STREQ(game_file_list.last_error, "");
    EXPECT_TRUE(std::filesystem::exists(dir / "SAVE/GAME/JUNK.SAV"));
    EXPECT_TRUE(std::filesystem::exists(dir / "SAVE/GAME/LOCKED.SAV"));

    // By path in any case, or by file name alone.
    EXPECT_EQ(game_file_list.find_by_path(user_path("save\\game\\b0000.sav").c_str()),
              game_file_list.entry(2));
    EXPECT_EQ(game_file_list.find_by_path("c0000.SAV"), game_file_list.entry(1));
    // A name with a folder is compared as a whole path; only a bare file name matches by itself.
    EXPECT_EQ(game_file_list.find_by_path("SAVE\\c0000.SAV"), nullptr);
    // The file is still on disk, but the search goes through the listed entries only.
    EXPECT_EQ(game_file_list.find_by_path("JUNK.SAV"), nullptr);

    game_file_list.free_entries();
    EXPECT_EQ(game_file_list.count(), 0);
}

// A save the program was killed in the middle of leaves its temporary file
// beside the saves; the next scan or start takes away such files of ours,
// and only those.
TEST_F(GameFileListTest, TheTemporaryFilesOfSavesCutOffAreRemovedByTheNextScanOrStart)
{
    game_file_list.save_game(0, "A", "A");
    const std::vector<uint8_t> whole = bytes_of(user_path("SAVE\\GAME\\A0000.SAV"));
    ASSERT_GT(whole.size(), 100u);
    const std::vector<uint8_t> half(whole.begin(), whole.begin() + long(whole.size() / 2));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool removed;
    };
    // Both name and content decide: the name must end in .SAV.tmp in any case, and the bytes must
    // be the start of a save, however short, even none. Foreign text under a matching name stays,
    // and so does half a save under another ending.
    const std::vector<Case> cases = {
        {"A0000.SAV.tmp", half, true},
        {"B0000.SAV.tmp", {}, true},
        {"C0000.SAV.tmp", {4, 0, 'R'}, true},
        {"notes.sav.tmp", half, true},
        {"OTHER.SAV.tmp", {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}, false},
        {"D0000.tmp", half, false},
        {"E0000.SAV.bak", half, false},
    };
    // The files are written anew for each round, as the round before has removed some of them.
    for (const bool start : {false, true}) {
        SCOPED_TRACE(start ? "start" : "scan");
        for (const Case& c : cases)
            write_bytes(user_path(std::string("SAVE\\GAME\\") + c.name), c.bytes);
        // A folder stays even when its name matches.
        std::filesystem::create_directories(dir / "SAVE/GAME/F0000.SAV.tmp");
        if (start)
            game_file_list.start();
        else
            game_file_list.scan("SAVE\\GAME\\", false);
        // Exactly one of "still exists" and "removed" may be true for each file.
        for (const Case& c : cases)
            EXPECT_NE(std::filesystem::exists(dir / ("SAVE/GAME/" + std::string(c.name))),
                      c.removed)
                << c.name;
        EXPECT_TRUE(std::filesystem::is_directory(dir / "SAVE/GAME/F0000.SAV.tmp"));
        // The save itself stays and is listed.
        ASSERT_EQ(game_file_list.count(), 1);
        EXPECT_EQ(bytes_of(user_path("SAVE\\GAME\\A0000.SAV")), whole);
    }
}

TEST_F(GameFileListTest, EqualTimesKeepTheOrderTheyWereAddedIn)
{
    game_file_list.free_entries();
    for (const char* p : {"x", "y", "z"}) {
        GameFile* e = game_file_list.entry(game_file_list.add_entry(nullptr, nullptr));
        ASSERT_NE(e, nullptr);
        e->set_path(p);
        e->save_time = 5;
    }
    // Times are now 5, 5, 6: z moves to the front, while x and y tie and must not change places.
    game_file_list.entry(3)->save_time = 6;
    game_file_list.sort_by_time();
    EXPECT_STREQ(game_file_list.path(1), "z");
    EXPECT_STREQ(game_file_list.path(2), "x");
    EXPECT_STREQ(game_file_list.path(3), "y");
    EXPECT_STREQ(game_file_list.path(4), "");
}

TEST_F(GameFileListTest, FolderStepsStayInsideTheUserFolder)
{
    dir.write("SAVE/TOP.SAV", "");
    struct Case
    {
        const char* from;
        const char* step;
        const char* folder;
    } cases[] = {
        {"SAVE\\GAME\\", "..\\", "SAVE\\"},
        {"SAVE\\", "..\\", ""},
        {"", "..\\", ""},
        {"SAVE\\", ".\\", "SAVE\\"},
        {"SAVE\\", "GAME\\", "SAVE\\GAME\\"},
    };
    // With false the text is the folder itself; with true it is a step from the folder scanned
    // last. Going up from the empty folder, the user folder itself, stays there.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + c.step);
        game_file_list.scan(c.from, false);
        game_file_list.scan(c.step, true);
        EXPECT_STREQ(game_file_list.folder, c.folder);
    }
}

TEST_F(GameFileListTest, AFailedNewSaveLeavesNoEntryAndSaysWhy)
{
    game_file_list.save_game(0, "OK", "kept");
    // The entry remains in the list, but no file can be created any more, so both kinds of save
    // fail.
    std::filesystem::remove_all(dir / "SAVE/GAME");
    game_file_list.clear_last_error();
    EXPECT_EQ(game_file_list.save_game(0, "NO", "lost"), -1);
    EXPECT_STREQ(game_file_list.last_error, "Error creating file.");
    EXPECT_EQ(game_file_list.count(), 1);
    // Saving over the entry fails alike and the entry keeps its name.
    game_file_list.clear_last_error();
    EXPECT_EQ(game_file_list.save_game(1, "", "renamed"), -1);
    EXPECT_STREQ(game_file_list.entry(1)->get_name(), "kept");
    EXPECT_STREQ(game_file_list.last_error, "Error creating file.");
    // The first failure of a series stays; an empty text changes nothing.
    game_file_list.set_last_error("later");
    game_file_list.set_last_error("");
    EXPECT_STREQ(game_file_list.last_error, "Error creating file.");
    game_file_list.clear_last_error();
    // The list was cleared just before, or the earlier error would stay; the 400 characters are
    // then cut to 255.
    game_file_list.set_last_error(std::string(400, 'x').c_str());
    EXPECT_EQ(std::strlen(game_file_list.last_error), 255u);
}

TEST_F(GameFileListTest, TheTenThousandthSaveOfAPrefixIsRefused)
{
    // Every number of the prefix taken: nothing is overwritten.
    for (int32_t n = 0; n <= GameFileList::max_number; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "FULL%04d.SAV", n);
        // Each file holds its own number, so an overwritten one would show.
        std::ofstream(std::filesystem::path(dir / "SAVE/GAME") / name) << n;
    }
    EXPECT_EQ(game_file_list.save_game(0, "FULL", "one more"), -1);
    EXPECT_STREQ(game_file_list.last_error, "Error creating file.");
    EXPECT_EQ(game_file_list.count(), 0);
    std::ifstream last(dir / "SAVE/GAME/FULL9999.SAV");
    // Starts at a value other than the expected 9999, so a missing file fails the check too.
    int32_t held = 0;
    last >> held;
    EXPECT_EQ(held, GameFileList::max_number);
    // Another prefix still saves.
    EXPECT_EQ(game_file_list.save_game(0, "OTHER", "fine"), 1);
}

} // namespace
