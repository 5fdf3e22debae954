// The video capture panel and the photo album on the gallery's dialog store
// and user folder: the flash pictures at any frame time, Esc and the double
// click while recording, the interface hidden by the first recording, a
// full video folder; the album's steps, texts and delete question.
#include "GalleryFixture.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "ensound/VideoCap.h"
#include "screens/i_capturevideomenu.h"
#include "screens/i_photoalbum.h"
#include "win32/Clock.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace gallery_test;

class CaptureMenuTest : public GalleryTest
{
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        group("CaptureVideoMenu",
              {"CaptureVideoMenuButtonRecord", "CaptureVideoMenuButtonStop",
               "CaptureVideoMenuButtonHideInterface", "CaptureVideoMenuButtonClose",
               "CaptureVideoMenuButtonRecordFlash1", "CaptureVideoMenuButtonRecordFlash2",
               "CaptureVideoMenuButtonRecordFlash3"},
              700, 600, 300, 60);
        int x = 0;
        for (const char* b :
             {"CaptureVideoMenuButtonRecord", "CaptureVideoMenuButtonStop",
              "CaptureVideoMenuButtonHideInterface", "CaptureVideoMenuButtonClose"}) {
            add(1, b, x, 10, 40, 40);
            x += 50;
        }
        for (const char* f :
             {"CaptureVideoMenuButtonRecordFlash1", "CaptureVideoMenuButtonRecordFlash2",
              "CaptureVideoMenuButtonRecordFlash3"})
            add(1, f, 0, 10, 40, 40);
        kept_screen = game_sys.screen;
        game_sys.set_screen(GameSys::screen_game);
        menu_manager.init();
        menu_manager.show_menu(59);
    }
    void TearDown() override
    {
        VideoCap::recording = 0;
        capture_video.hide_interface = 1;
        menu_manager.release();
        game_sys.set_screen(kept_screen);
        GalleryTest::TearDown();
    }
    CaptureVideoMenu& panel() { return set().capture_video_menu; }
    // Which flash picture shows: 1..3, 0 none, -1 more than one.
    int flash_shown()
    {
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (Menu::object_of(panel().flash[i])->is_active())
                shown = shown ? -1 : i + 1;
        return shown;
    }
    // A recording under way as Record leaves it, without the writer.
    void recording()
    {
        VideoCap::recording = 1;
        panel().saved_screen = GameSys::screen_game;
        game_sys.set_screen(3);
    }
    uint8_t kept_screen = 0;
};

TEST_F(CaptureMenuTest, TheFlashPicturesTakeTurnsEveryTwoHundredRealMilliseconds)
{
    recording();
    for (const uint32_t step : {7u, 50u, 199u, 250u}) {
        SCOPED_TRACE(step);
        panel().flash_time = 0;
        uint32_t t = 0;
        for (int i = 0; i < 40; ++i) {
            game_sys.frame_real_time = step;
            panel().update();
            t += step;
            ASSERT_EQ(flash_shown(), static_cast<int>(t % 600 / 200 + 1)) << t;
            EXPECT_FALSE(Menu::object_of(panel().record_button)->is_active());
        }
    }
    VideoCap::recording = 0;
    panel().update();
    EXPECT_EQ(flash_shown(), 0);
    EXPECT_TRUE(Menu::object_of(panel().record_button)->is_active());
}

TEST_F(CaptureMenuTest, EscapeStopsTheRecordingFirstAndClosesThePanelSecond)
{
    recording();
    frames.key(1);
    frames.frame();
    EXPECT_EQ(VideoCap::recording, 0);
    EXPECT_EQ(game_sys.screen, GameSys::screen_game);
    EXPECT_TRUE(panel().is_visible());
    EXPECT_EQ(input.ev_char, 0u);
    frames.key(1);
    frames.frame();
    EXPECT_FALSE(panel().is_visible());
}

TEST_F(CaptureMenuTest, ADoubleClickAnywhereStopsTheRecording)
{
    recording();
    // The game's own mouse events, one a frame: a click, then the second press.
    const uint32_t now = plat::get_tick_count();
    input.push_event(input_left_press, now, 0);
    input.push_event(input_left_release, now + 5, 0);
    input.push_event(input_left_press, now + 60, 0);
    frames.frame(3);
    EXPECT_EQ(VideoCap::recording, 0);
    EXPECT_TRUE(panel().is_visible());
}

TEST_F(CaptureMenuTest, TheFirstRecordingHidesTheInterfaceAndAFullFolderRecordsNothing)
{
    EXPECT_EQ(capture_video.hide_interface, 1);
    EXPECT_EQ(menu_services().screen3_pause_toggle(), 1);
    ASSERT_EQ(panel().start_recording(), 1);
    EXPECT_EQ(VideoCap::recording, 1);
    EXPECT_EQ(game_sys.screen, 3);
    ASSERT_EQ(capture_video.count(), 1);
    EXPECT_EQ(capture_video.get(1)->name, "V000");
    EXPECT_EQ(panel().start_recording(), 0); // one at a time
    // Stopping lists the recording on the gallery's video tab.
    Menu* g = nullptr;
    ASSERT_TRUE(menu_manager.get_menu(60, g));
    ASSERT_EQ(panel().stop_recording(), 1);
    EXPECT_EQ(game_sys.screen, GameSys::screen_game);
    EXPECT_EQ(set().gallery.tabs[2]->panel->refresh_pending, 1);
    EXPECT_EQ(panel().stop_recording(), 0);

    // The toggle shows in the button's picture set.
    frames.click("CaptureVideoMenuButtonHideInterface");
    frames.frame(2);
    EXPECT_EQ(capture_video.hide_interface, 0);
    EXPECT_EQ(Menu::object_of(panel().hide_interface_button)->get_active_texture_set(), 0u);

    for (int n = 1; n < 1000; ++n) {
        auto e = std::make_unique<CaptureVideoEntry>();
        char name[8];
        std::snprintf(name, sizeof name, "V%03d", n);
        e->name = name;
        capture_video.entries.push_back(std::move(e));
    }
    ASSERT_EQ(capture_video.count(), 1000);
    frames.click("CaptureVideoMenuButtonRecord");
    frames.frame();
    EXPECT_EQ(VideoCap::recording, 0);
    EXPECT_EQ(game_sys.screen, GameSys::screen_game);
    EXPECT_EQ(capture_video.count(), 1000);
}

class PhotoAlbumTest : public GalleryTest
{
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        group("PhotoAlbum",
              {"PhotoAlbumPhotoGroup", "PhotoAlbumPrevButton", "PhotoAlbumNextButton",
               "PhotoAlbumExitButton", "PhotoAlbumDelButton", "PhotoAlbumNumberText",
               "PhotoAlbumFileDateText", "PhotoAlbumFirmNameText", "PhotoAlbumFirmDescriptionText"},
              100, 50, 800, 450);
        group("PhotoAlbumPhotoGroup", {"PhotoAlbumPhoto"}, 0, 0, 400, 300);
        add(1, "PhotoAlbumPhoto", 0, 0, 400, 300);
        int y = 0;
        for (const char* b : {"PhotoAlbumPrevButton", "PhotoAlbumNextButton",
                              "PhotoAlbumExitButton", "PhotoAlbumDelButton"}) {
            add(1, b, 420, y, 60, 30);
            y += 40;
        }
        for (const char* t : {"PhotoAlbumNumberText", "PhotoAlbumFileDateText",
                              "PhotoAlbumFirmNameText", "PhotoAlbumFirmDescriptionText"}) {
            add(3, t, 500, y, 250, 30);
            y += 40;
        }
        text("PHOTO", "DelDesc", "Delete this photo from the album?");
        menu_manager.init();
        ASSERT_TRUE(album().create(0));
    }
    void TearDown() override
    {
        album().release(); // no menu pass reaches it, the release neither
        GalleryTest::TearDown();
    }
    PhotoAlbum& album() { return set().photo_album; }
    // A click on the control in a frame whose menu pass runs the album too.
    void press(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        ASSERT_NE(o, nullptr);
        in_menu_pass([this] { album().process(); });
        frames.move((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
        frames.press();
        frames.release();
        frames.frame();
        in_menu_pass(nullptr);
        album().update();
    }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    static bool shown(uint32_t handle) { return Menu::object_of(handle)->is_active(); }
};

TEST_F(PhotoAlbumTest, OnePhotoHidesTheArrowsAndNoneHidesThePhotoAndEmptiesTheTexts)
{
    album().update();
    EXPECT_FALSE(shown(album().photo));
    for (uint32_t t : {album().number_text, album().date_text, album().firm_name_text,
                       album().firm_description_text})
        EXPECT_EQ(text_of(t), "");
    take_photos(1);
    std::strcpy(snapshots.get(1)->description, "A quiet inn by the river");
    std::strcpy(snapshots.get(1)->duzav_name, "River Inn");
    album().update();
    EXPECT_TRUE(shown(album().photo));
    EXPECT_FALSE(shown(album().prev_button));
    EXPECT_FALSE(shown(album().next_button));
    EXPECT_EQ(text_of(album().number_text), "1/1");
    EXPECT_EQ(text_of(album().firm_name_text), "River Inn");
    EXPECT_EQ(text_of(album().firm_description_text), "A quiet inn by the river");
}

TEST_F(PhotoAlbumTest, TheStepsWrapAroundTheEnds)
{
    take_photos(3);
    Photos::set_current(1);
    album().update();
    EXPECT_TRUE(shown(album().prev_button));
    press(album().prev_button);
    EXPECT_EQ(Photos::current(), 3);
    EXPECT_EQ(text_of(album().number_text), "3/3");
    press(album().next_button);
    EXPECT_EQ(Photos::current(), 1);
    press(album().next_button);
    EXPECT_EQ(Photos::current(), 2);
}

TEST_F(PhotoAlbumTest, DeletingTheLastPhotoMovesToTheNewLastAndNoKeepsIt)
{
    take_photos(2);
    Photos::set_current(2);
    press(album().delete_button);
    ASSERT_TRUE(album().popup.is_visible());
    EXPECT_EQ(album().pending_delete, 2);
    press(album().popup.no_button);
    EXPECT_EQ(snapshots.count(), 2);
    EXPECT_EQ(album().pending_delete, 0);
    EXPECT_EQ(album().popup.dialog, 0u); // answered and closed

    for (int32_t expected : {1, 0}) {
        press(album().delete_button);
        press(album().popup.yes_button);
        EXPECT_EQ(Photos::current(), expected);
        EXPECT_EQ(snapshots.count(), expected);
    }
    EXPECT_FALSE(shown(album().photo));
    EXPECT_EQ(text_of(album().number_text), "");
    press(album().delete_button);        // nothing to delete: no question
    EXPECT_EQ(album().popup.dialog, 0u); // answered and closed
}

} // namespace
