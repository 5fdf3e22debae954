/*
 * Tests the snapshot and album folders: taking photos, listing them, copying them to the album or
 * to a saved game, and the text sheets that go with them. Each photo is a picture, a thumbnail and
 * a sheet sharing one number in their names, and the tests check both the files on disk and the
 * list in memory. A folder must be opened before photos are taken or copied. snapshots and album
 * are globals, so the fixture empties them after each test.
 */
#include "PhotoFixture.h"

#include "ensound/Photos.h"

#include "en/GameSys.h"
#include "en/services/FirmServices.h"
#include "en/services/MenuServices.h"
#include "support/RecordingServices.h"

using namespace photo_test;

namespace {

class PhotoAlbum : public UserFolderTest
{
protected:
    void TearDown() override
    {
        // Both are cleared before the base class puts the real user folder back.
        snapshots.clear();
        album.clear();
        UserFolderTest::TearDown();
    }
    // A fact sheet of that number under the folder.
    void sheet(const std::string& rel, int number)
    {
        // Holds only a few of the fields, which is enough for a folder to list it.
        dir.write(rel, "Photo Number = " + std::to_string(number) +
                           "\nDuzav Name = H\nPhoto Width = 1024\n<end>\n");
    }
};

TEST_F(PhotoAlbum, TheFirstSnapshotOfANewGame)
{
    dir.write("PHOTO/INTERFACE/S1/NEWGAME/PHOTO004.JPG", "old");
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    // Opening NEWGAME empties it, so a new game starts without older photos and numbering begins
    // at 1.
    EXPECT_FALSE(exists("PHOTO/INTERFACE/S1/NEWGAME/PHOTO004.JPG"));
    EXPECT_EQ(snapshots.take(1024, 768, 400, 300), 1);
    for (const char* f : {"PHOTO001.JPG", "XHOTO001.JPG", "PHOTO001.TXT"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(exists(std::string("PHOTO/INTERFACE/S1/NEWGAME/") + f));
    }
    ASSERT_EQ(snapshots.count(), 1);
    EXPECT_EQ(snapshots.get(1)->number, 1);
    EXPECT_EQ(snapshots.get(1)->shot_width, 1024);
    // Like get, current counts from 1; a new photo becomes the current one.
    EXPECT_EQ(Photos::current(), 1);
    const Jpeg thumb = read_jpeg(at("PHOTO/INTERFACE/S1/NEWGAME/XHOTO001.JPG"));
    EXPECT_EQ(thumb.width, 512);
    // (10,10) lies inside the 400 x 300 given to take and shows the white screen, while (450,350)
    // lies outside it and is black.
    EXPECT_GT(thumb.red(10, 10), 200);
    EXPECT_LT(thumb.red(450, 350), 30);

    EXPECT_EQ(snapshots.take(1024, 768, 400, 300), 1);
    EXPECT_EQ(snapshots.get(2)->number, 2);
    EXPECT_TRUE(exists("PHOTO/INTERFACE/S1/NEWGAME/PHOTO002.JPG"));
    EXPECT_EQ(Photos::current(), 2);
}

// File names in the album follow its count, so the first copy is 000 and the second 001. The
// number inside the sheet is the snapshot's own and stays 1.
TEST_F(PhotoAlbum, ACopyIntoTheEmptyAlbumCountsFromZeroAndKeepsItsNumber)
{
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    ASSERT_TRUE(album.open_folder("NEWGAME"));
    ASSERT_EQ(snapshots.take(1024, 768, 400, 300), 1);
    ASSERT_TRUE(snapshots.copy_photo_to(1, album));
    ASSERT_EQ(album.count(), 1);
    for (const char* f : {"PHOTO000.JPG", "XHOTO000.JPG", "PHOTO000.TXT"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(exists(std::string("PHOTO/INTERFACE/S2/NEWGAME/") + f));
    }
    // rfind with position 0 only looks at the start, so the result 0 means that the text begins
    // with this line.
    EXPECT_EQ(
        read_text(at("PHOTO/INTERFACE/S2/NEWGAME/PHOTO000.TXT")).rfind("Photo Number = 1\n", 0),
        0u);
    ASSERT_TRUE(snapshots.copy_photo_to(1, album));
    EXPECT_TRUE(exists("PHOTO/INTERFACE/S2/NEWGAME/PHOTO001.TXT"));
    // There is no fifth snapshot, so nothing is copied.
    EXPECT_FALSE(snapshots.copy_photo_to(5, album));
}

// path has no extension; the sheet adds .TXT. The description may span lines, so it comes last and
// runs up to the <end> line.
TEST_F(PhotoAlbum, AFactSheetReadsBackWhatWasWritten)
{
    // Creates the folder P for the sheet to be written into.
    dir.write("P/.keep");
    PhotoSheet a;
    a.path = at("P/PHOTO001");
    a.number = 7;
    std::strcpy(a.duzav_name, "Grand Palace");
    std::strcpy(a.description, "Sunset over the pool\nwith guests");
    std::strcpy(a.place, "Lobby");
    a.shot_width = 1024;
    a.occupancy = 80;
    a.satisfaction = 0.5f;
    a.guest_room = 12;
    a.photo_class = 2.25f;
    ASSERT_EQ(a.write(), 1);
    const std::string text = read_text(at("P/PHOTO001.TXT"));
    EXPECT_NE(text.find("Duzav Name = Grand Palace\n"), std::string::npos);
    EXPECT_NE(text.find("Photo Description\nSunset over the pool\nwith guests\n<end>\n"),
              std::string::npos);
    PhotoSheet b;
    b.path = a.path;
    ASSERT_EQ(b.read(), 1);
    EXPECT_EQ(b.number, 7);
    EXPECT_STREQ(b.duzav_name, "Grand Palace");
    EXPECT_STREQ(b.description, "Sunset over the pool\nwith guests");
    EXPECT_STREQ(b.place, "Lobby");
    EXPECT_EQ(b.shot_width, 1024);
    EXPECT_EQ(b.occupancy, 80);
    EXPECT_FLOAT_EQ(b.satisfaction, 0.5f);
    EXPECT_EQ(b.guest_room, 12);
    EXPECT_FLOAT_EQ(b.photo_class, 2.25f);
    PhotoSheet none;
    none.path = at("P/PHOTO404");
    // Only a file that is not there makes read return 0; the next test shows that a damaged one
    // still gives 1.
    EXPECT_EQ(none.read(), 0);
}

// Fields that the file lacks stay 0 or empty. Longer ones are cut to what their arrays hold: a
// name of 300 characters to 80, a description of 500 to 100 and a place of 50 to at most 19.
TEST_F(PhotoAlbum, AShortOrOversizedSheetStaysWithinItsFields)
{
    struct Case
    {
        const char* what;
        std::string text;
        int number;
        size_t name_len, description_len;
    };
    const std::string long_name = "Duzav Name = " + std::string(300, 'n') + "\n";
    const std::string head = "Photo Number = 3\n" + long_name +
                             "Photo Width = 1\nPhoto Height = 1\nPhoto Room Number = 1\n"
                             "Photo Occupancy = 1\nPhoto Staff Number = 1\n"
                             "Photo Satisfaction = 1\nPhoto guest room = 1\n"
                             "Photo restaurant = 1\nPhoto place = " +
                             std::string(50, 'p') + "\nPhoto class = 1\nPhoto Description\n";
    // The binary text is built with an explicit length, because its first byte is a zero that
    // would otherwise end it.
    for (const Case& c :
         {Case{"cut after the number", "Photo Number = 5", 5, 0, 0}, Case{"empty", "", 0, 0, 0},
          Case{"long fields, no end line", head + std::string(500, 'd') + "\nmore", 3, 80, 100},
          Case{"binary", std::string("\0\xff\n\n\n", 5), 0, 0, 0}}) {
        SCOPED_TRACE(c.what);
        dir.write("P/PHOTO001.TXT", c.text);
        PhotoSheet s;
        s.path = at("P/PHOTO001");
        ASSERT_EQ(s.read(), 1);
        EXPECT_EQ(s.number, c.number);
        EXPECT_EQ(std::strlen(s.duzav_name), c.name_len);
        EXPECT_EQ(std::strlen(s.description), c.description_len);
        EXPECT_LE(std::strlen(s.place), 19u);
    }
}

// The limit of 100 applies to the names, before the sorting by number. PHOTO001 to PHOTO100 are
// kept with numbers 199 down to 100, so the first entry is PHOTO100 and the last is PHOTO001.
TEST_F(PhotoAlbum, AFolderListsAtMostAHundredByNameAndTheNextTakeIsRefused)
{
    for (int i = 1; i <= 120; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "PHOTO/INTERFACE/S1/Duzav1/PHOTO%03d.TXT", i);
        sheet(name, 200 - i); // numbers fall as the names rise
    }
    ASSERT_TRUE(snapshots.open_folder("Duzav1"));
    ASSERT_EQ(snapshots.count(), 100);
    EXPECT_EQ(snapshots.get(1)->number, 100); // PHOTO100, sorted by number
    EXPECT_EQ(snapshots.get(100)->number, 199);
    // Stored without an extension. The part under the user folder is joined with backslashes.
    EXPECT_EQ(snapshots.get(1)->thumb_path, dir.path() + "/PHOTO\\INTERFACE\\S1\\Duzav1\\XHOTO100");
    EXPECT_EQ(snapshots.get(0), nullptr);
    EXPECT_EQ(snapshots.get(101), nullptr);
    // A full list refuses the photo before any file is written.
    EXPECT_EQ(snapshots.take(1024, 768, 400, 300), 0);
    EXPECT_FALSE(exists("PHOTO/INTERFACE/S1/Duzav1/PHOTO121.JPG"));
}

TEST_F(PhotoAlbum, WithoutAPictureThereIsNoPhoto)
{
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    IDirect3DDevice9* dev = sys3d.device;
    sys3d.device = nullptr; // nothing to save
    EXPECT_EQ(snapshots.take(1024, 768, 400, 300), 0);
    // Put back before the checks, so the fixture's device is in place again when the test ends.
    sys3d.device = dev;
    EXPECT_EQ(snapshots.count(), 0);
    // No thumbnail or sheet may be left without its picture.
    EXPECT_TRUE(std::filesystem::is_empty(at("PHOTO/INTERFACE/S1/NEWGAME")));
}

TEST_F(PhotoAlbum, TheHotelNameAndADescriptionCompleteTheCurrentSheet)
{
    ServiceLog log;
    RecordingFirmServices firm(log, firm_services());
    install_firm_services(&firm);
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    ASSERT_EQ(snapshots.take(1024, 768, 400, 300), 1);
    EXPECT_STREQ(snapshots.get(1)->duzav_name, ""); // no current hotel
    firm.hotel_name = "Grand Palace";
    snapshots.describe_current("By the pool");
    // Removed before firm goes out of scope.
    install_firm_services(nullptr);
    // Reads the sheets from disk again, so the checks below see what was written and not what was
    // in memory.
    snapshots.rescan();
    EXPECT_STREQ(snapshots.get(1)->duzav_name, "Grand Palace");
    EXPECT_STREQ(snapshots.get(1)->description, "By the pool");
}

// The shutter runs frames; a photo asked for in one of them (the key held,
// a second press) would take the names of the one being taken.
TEST_F(PhotoAlbum, APhotoAskedForDuringTheShutterIsRefusedAndTheFirstStaysCurrent)
{
    ServiceLog log;
    RecordingMenuServices menus(log, menu_services());
    install_menu_services(&menus);
    // The screen is global state and is set back after the second photo.
    const uint8_t screen = game_sys.screen;
    game_sys.set_screen(GameSys::screen_game);
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    ASSERT_EQ(snapshots.take(1024, 768, 400, 300), 1);
    bool asked = false;
    int inner = -1;
    // Stands in for a second key press: the recorded menu update during the shutter asks for
    // another photo.
    log.on_call = [&](const std::string& call) {
        if (call == "menu.update" && !asked) {
            // Set before the inner take, so a menu update inside that call cannot ask yet again.
            asked = true;
            inner = snapshots.take(1024, 768, 400, 300);
        }
    };
    const int outer = snapshots.take(1024, 768, 400, 300);
    // The hook refers to local variables of this test, so it goes as soon as the photo is done.
    log.on_call = nullptr;
    game_sys.set_screen(screen);
    install_menu_services(nullptr);

    EXPECT_TRUE(asked);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, 1);
    ASSERT_EQ(snapshots.count(), 2);
    EXPECT_EQ(Photos::current(), 2);
    // The refused request used up no number.
    EXPECT_EQ(snapshots.get(2)->number, 2);
    EXPECT_TRUE(exists("PHOTO/INTERFACE/S1/NEWGAME/PHOTO002.TXT"));
    EXPECT_FALSE(exists("PHOTO/INTERFACE/S1/NEWGAME/PHOTO003.JPG"));
    // The refused one left nothing behind: the next take goes on normally.
    EXPECT_EQ(snapshots.take(1024, 768, 400, 300), 1);
    EXPECT_EQ(snapshots.count(), 3);
    EXPECT_EQ(Photos::current(), 3);
}

// The folder takes the save's file name without path and extension, so SAVE\Duzav3.SAV becomes
// Duzav3, and it is then the open folder. Deleting that save removes the folder and opens NEWGAME
// instead, which empties it.
TEST_F(PhotoAlbum, SavingCopiesTheFolderAndDeletingTheSaveFallsBackToNewGame)
{
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    ASSERT_EQ(snapshots.take(1024, 768, 400, 300), 1);
    snapshots.copy_folder_for_save("SAVE\\Duzav3.SAV");
    EXPECT_EQ(snapshots.folder, "PHOTO\\INTERFACE\\S1\\Duzav3");
    EXPECT_EQ(snapshots.count(), 1);
    EXPECT_TRUE(exists("PHOTO/INTERFACE/S1/Duzav3/PHOTO001.JPG"));
    EXPECT_TRUE(exists("PHOTO/INTERFACE/S1/Duzav3/XHOTO001.JPG"));
    EXPECT_EQ(snapshots.on_save_deleted("SAVE\\Duzav3.SAV"), 1);
    EXPECT_FALSE(exists("PHOTO/INTERFACE/S1/Duzav3"));
    EXPECT_EQ(snapshots.folder, "PHOTO\\INTERFACE\\S1\\NEWGAME");
    EXPECT_EQ(snapshots.count(), 0); // NEWGAME emptied as at a new game
    // A name must be a single folder name; the parent folder or a path with a backslash is
    // refused, and the open folder stays as it was.
    EXPECT_FALSE(snapshots.open_folder(".."));
    EXPECT_FALSE(snapshots.open_folder("S1\\x"));
    EXPECT_EQ(snapshots.folder, "PHOTO\\INTERFACE\\S1\\NEWGAME");
}

} // namespace
