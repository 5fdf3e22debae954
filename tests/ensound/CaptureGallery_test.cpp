/*
 * Drives the global capture_video through the life of a recording folder: opening it, naming and
 * listing recordings, deleting them, and copying the folder when a game is saved under another
 * name. The tests put real files into the user folder and compare the disk with the entry list.
 * The gallery keeps its folder with backslashes, while the tests look at the disk with forward
 * slashes. A refused name must leave the open folder, its list and the disk as they were.
 */
#include "PhotoFixture.h"

#include "ensound/CaptureVideo.h"

#include <algorithm>
#include <chrono>

using namespace photo_test;

namespace {

class Gallery : public UserFolderTest
{
protected:
    // The gallery is a global that outlives each test, so its entries and folder are emptied
    // before the base class finishes its own teardown.
    void TearDown() override
    {
        capture_video.clear();
        capture_video.folder.clear();
        UserFolderTest::TearDown();
    }
    // A recording file with a modification time n minutes ago.
    void recording(const std::string& rel, int minutes_ago)
    {
        // Write first, then set the time: writing would otherwise stamp the file with the current
        // time and spoil the newest-first order.
        dir.write(rel, "wmv");
        std::filesystem::last_write_time(at(rel), std::filesystem::file_time_type::clock::now() -
                                                      std::chrono::minutes(minutes_ago));
    }
    // Keeps the gallery's own order, which the sorting tests rely on.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : capture_video.entries)
            out.push_back(e->name);
        return out;
    }
    // The capture screen's part: name, entry, pictures.
    CaptureVideoEntry* record()
    {
        // The name is a full path with extension, and an empty one means that no number is free.
        // add_new reduces it to the bare name, such as V000.
        const std::string name = capture_video.next_file_name();
        if (name.empty())
            return nullptr;
        CaptureVideoEntry* e = capture_video.add_new(name);
        // The path is put together again from the folder and the bare name, then turned to forward
        // slashes to reach the file on disk. The file is written before the pictures are taken.
        std::string rel = capture_video.folder + "/" + e->name + ".WMV";
        std::replace(rel.begin(), rel.end(), '\\', '/');
        dir.write(rel, "wmv");
        e->take_shots();
        return e;
    }
};

TEST_F(Gallery, ANewGameEmptiesItsFolderAndNamesTheFirstRecordingV000)
{
    recording("VIDEO/INTERFACE/NEWGAME/V007.WMV", 5);
    dir.write("VIDEO/INTERFACE/NEWGAME/V007.JPG", "jpg");
    dir.write("VIDEO/INTERFACE/NEWGAME/NOTES.DOC", "not ours");
    // Opening NEWGAME deletes recordings and their pictures but leaves files of other kinds, so
    // the numbering starts again at V000.
    ASSERT_TRUE(capture_video.open_folder("NEWGAME"));
    EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\NEWGAME");
    EXPECT_EQ(capture_video.count(), 0);
    EXPECT_FALSE(exists("VIDEO/INTERFACE/NEWGAME/V007.WMV"));
    EXPECT_FALSE(exists("VIDEO/INTERFACE/NEWGAME/V007.JPG"));
    EXPECT_TRUE(exists("VIDEO/INTERFACE/NEWGAME/NOTES.DOC"));
    EXPECT_EQ(capture_video.next_file_name(), "VIDEO\\INTERFACE\\NEWGAME\\V000.WMV");
    CaptureVideoEntry* e = record();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "V000");
    EXPECT_EQ(e->thumb_name, "V000s");
    const Jpeg shot = read_jpeg(at("VIDEO/INTERFACE/NEWGAME/V000.JPG"));
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    const Jpeg thumb = read_jpeg(at("VIDEO/INTERFACE/NEWGAME/V000s.JPG"));
    // The thumbnail is a 512 by 512 square, which the 4:3 picture does not fill; one pixel is
    // tested inside the picture and one in the unused part.
    ASSERT_EQ(thumb.width, 512);
    ASSERT_EQ(thumb.height, 512);
    EXPECT_GT(thumb.red(100, 100), 200); // the picture
    EXPECT_LT(thumb.red(450, 350), 30);  // the black rest
}

TEST_F(Gallery, TheFirstFreeNumberIsTakenAgainAfterADelete)
{
    ASSERT_TRUE(capture_video.open_folder("NEWGAME"));
    ASSERT_NE(record(), nullptr);
    ASSERT_NE(record(), nullptr);
    capture_video.scan();
    ASSERT_EQ(capture_video.count(), 2);
    // delete_entry counts from 1 while entries is indexed from 0. The two files were written
    // moments apart, so the test looks up where V000 stands instead of relying on the order.
    capture_video.delete_entry(capture_video.entries[0]->name == "V000" ? 1 : 2);
    EXPECT_FALSE(exists("VIDEO/INTERFACE/NEWGAME/V000.WMV"));
    EXPECT_FALSE(exists("VIDEO/INTERFACE/NEWGAME/V000.JPG"));
    EXPECT_FALSE(exists("VIDEO/INTERFACE/NEWGAME/V000s.JPG"));
    EXPECT_EQ(names(), std::vector<std::string>{"V001"});
    EXPECT_EQ(capture_video.next_file_name(), "VIDEO\\INTERFACE\\NEWGAME\\V000.WMV");
    // A file on disk that the list does not hold is not overwritten.
    dir.write("VIDEO/INTERFACE/NEWGAME/V000.WMV", "someone else's");
    // A name must be free both in the list and on disk: V000 is now taken by the file and V001 by
    // the list, which leaves V002.
    EXPECT_EQ(capture_video.next_file_name(), "VIDEO\\INTERFACE\\NEWGAME\\V002.WMV");
}

TEST_F(Gallery, WithAllThousandNamesTakenThereIsNoRecording)
{
    ASSERT_TRUE(capture_video.open_folder("NEWGAME"));
    // Fills V000 to V999 through the list alone; the names count as taken although the test writes
    // no files for them.
    for (int i = 0; i < 1000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "V%03d", i);
        capture_video.add_new(name);
    }
    EXPECT_EQ(capture_video.next_file_name(), "");
}

TEST_F(Gallery, ASavedGameListsNewestFirstAndSavingAsCopiesAndSwitches)
{
    recording("VIDEO/INTERFACE/Duzav1/V000.WMV", 30);
    recording("VIDEO/INTERFACE/Duzav1/V001.WMV", 10);
    recording("VIDEO/INTERFACE/Duzav1/V002.WMV", 20);
    dir.write("VIDEO/INTERFACE/Duzav1/V001.JPG", "jpg");
    dir.write("VIDEO/INTERFACE/Duzav1/V001s.JPG", "jpg");
    recording("VIDEO/INTERFACE/Duzav2/OLD.WMV", 1);
    // The folder name comes from the save file's name, without its path and extension. Ages of 10,
    // 20 and 30 minutes then give V001, V002, V000.
    ASSERT_TRUE(capture_video.open_folder_for_save("SAVE\\Duzav1.sav"));
    EXPECT_EQ(names(), (std::vector<std::string>{"V001", "V002", "V000"}));
    // number is the place in the list, counted from 1, and not the number in the name: V000 is
    // third here.
    EXPECT_EQ(capture_video.entries[0]->number, 1);
    EXPECT_EQ(capture_video.entries[2]->number, 3);

    // The target is emptied first, so OLD.WMV disappears. The recordings and pictures are then
    // copied, the source stays whole, and the gallery continues in the new folder.
    capture_video.copy_folder_for_save("SAVE\\Duzav2.sav");
    EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\Duzav2");
    EXPECT_EQ(capture_video.count(), 3);
    EXPECT_FALSE(exists("VIDEO/INTERFACE/Duzav2/OLD.WMV"));
    for (const char* f : {"V000.WMV", "V001.WMV", "V002.WMV", "V001.JPG", "V001s.JPG"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(exists(std::string("VIDEO/INTERFACE/Duzav2/") + f));
        EXPECT_TRUE(exists(std::string("VIDEO/INTERFACE/Duzav1/") + f));
    }
    EXPECT_EQ(names()[0], "V001"); // file times travel with the copies
}

TEST_F(Gallery, SavingUnderTheCurrentNameOnlyRescans)
{
    recording("VIDEO/INTERFACE/Duzav1/V000.WMV", 3);
    ASSERT_TRUE(capture_video.open_folder("Duzav1"));
    // Written after the folder was opened, so it shows up in the list only if the save scans
    // again.
    recording("VIDEO/INTERFACE/Duzav1/V001.WMV", 1);
    // Another path and other letter case still mean the same folder. Taken for a different one, it
    // would be emptied as a copy target and lose its own recordings.
    capture_video.copy_folder_for_save("C:\\SAVES\\DUZAV1.SAV");
    EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\Duzav1");
    EXPECT_EQ(names(), (std::vector<std::string>{"V001", "V000"}));
}

TEST_F(Gallery, TrailingBlanksAreDroppedAndNamesThatAreNoFileNamesRefused)
{
    ASSERT_TRUE(capture_video.open_folder("Duzav2 "));
    EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\Duzav2");
    EXPECT_TRUE(std::filesystem::is_directory(at("VIDEO/INTERFACE/Duzav2")));
    recording("VIDEO/INTERFACE/Duzav2/V000.WMV", 1);
    // Empty, dotted, separated and drive-qualified names could lead to the parent folder or out of
    // it. Each is refused and the folder already open stays current.
    for (const char* bad : {"", " ", ".", "..", "..\\..", "a\\b", "a/b", "C:x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(capture_video.open_folder(bad));
        EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\Duzav2");
    }
    // Without path and extension these leave nothing, a blank or only dots, so both opening and
    // copying must refuse them.
    for (const char* bad : {"SAVE\\.SAV", "SAVE\\", "SAVE\\ .SAV", "SAVE\\...SAV"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(capture_video.open_folder_for_save(bad));
        capture_video.copy_folder_for_save(bad);
        EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\Duzav2");
    }
    EXPECT_TRUE(exists("VIDEO/INTERFACE/Duzav2/V000.WMV"));
    // Exactly one entry beside the recordings' parent proves that no refused name created a folder
    // on the way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(at("VIDEO/INTERFACE")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(Gallery, APathTooLongForTheFileLayerFailsItsOperation)
{
    // A folder name of 240 characters can still be created through the filesystem library, but
    // with the gallery's own folders and file name added the path gets too long for the file
    // layer.
    const std::string deep = dir.path() + "/" + std::string(240, 'd');
    std::filesystem::create_directories(deep);
    std::snprintf(user_folder, sizeof user_folder, "%s/", deep.c_str());
    capture_video.open_folder("NEWGAME");
    EXPECT_EQ(capture_video.next_file_name(), "");
    // An entry can still be added, since that needs no path. Its video_path is empty, and
    // take_shots reports the failure with 1.
    CaptureVideoEntry* e = capture_video.add_new("V000");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->video_path(), "");
    EXPECT_EQ(e->take_shots(), 1); // nothing saved
}

} // namespace
