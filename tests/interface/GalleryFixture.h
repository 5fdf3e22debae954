// The gallery on a dialog store made in the test, over a user folder in a
// temporary folder and a null device: photos taken with the device's white
// render target, recordings listed from their two pictures, and the panel
// rows of 400 x 300 that the grid scales down.
#pragma once

#include "MenuFixture.h"

#include "en/UserFolder.h"
#include "en2d/DialogText.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "screens/i_gallery.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace gallery_test {

using namespace menu_test;

// Builds a small gallery description by hand and points the program's global stores at a temporary
// folder, so each test works on its own photos and recordings. SetUp redirects the user folder,
// starts the texture managers, describes the dialogs and opens the three stores; TearDown undoes
// this in roughly the opposite order. A test fills the stores with take_photos and add_recording,
// calls open to show the menu, then looks at it through tab_of, panel_of and counter. The stores,
// managers and user folder are globals, so whatever TearDown left behind would reach the next
// test.
class GalleryTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Saved before any assertion below can end SetUp early: TearDown runs even then and copies
        // this back.
        std::memcpy(saved_, user_folder, sizeof saved_);
        // Must come before the open_folder calls, as the photo and video files are looked for
        // under dir. A path longer than the buffer would be cut short by snprintf.
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        tex_dir.init();
        texture_mgr.init();
        texture_mgr.mip_levels = 1;
        describe();
        ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
        ASSERT_TRUE(album.open_folder("NEWGAME"));
        ASSERT_TRUE(capture_video.open_folder("NEWGAME"));
    }
    void TearDown() override
    {
        // The menus go first, while the stores and textures behind their pictures still exist.
        menu_manager.release();
        snapshots.clear();
        album.clear();
        capture_video.clear();
        Photos::set_current(0);
        texture_mgr.free();
        tex_dir.free();
        std::memcpy(user_folder, saved_, sizeof saved_);
        MenuTest::TearDown();
    }

    // Groups name their children before those are described, so the order of the calls is free.
    // Sizes matter more: a record is 400 x 300, just what the panel's window holds at full size,
    // and the slider column starts at 410, clear of it.
    void describe()
    {
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("Gallery",
              {"GallerySubMenuPhoto", "GallerySubMenuCollection", "GallerySubMenuVideo",
               "GalleryGroupButton", "GalleryButtonClose"},
              50, 50, 900, 650);
        group("GalleryGroupButton",
              {"GalleryButtonPhoto", "GalleryButtonCollection", "GalleryButtonVideo"}, 0, 0, 600,
              40);
        add(1, "GalleryButtonPhoto", 0, 0, 100, 30);
        add(1, "GalleryButtonCollection", 110, 0, 100, 30);
        add(1, "GalleryButtonVideo", 220, 0, 100, 30);
        add(1, "GalleryButtonClose", 860, 5, 30, 30);
        tab("Photo", "GallerySubMenuPhotoButtonAddToCollection", nullptr);
        tab("Collection", nullptr, nullptr);
        tab("Video", "GallerySubMenuVideoButtonPlay", "GallerySubMenuVideoButtonStop");
        // The buttons beside the panel: its rows are not cropped here.
        add(1, "GallerySubMenuButtonPrev", 500, 0, 60, 30);
        add(1, "GallerySubMenuButtonNext", 500, 40, 60, 30);
        add(1, "GallerySubMenuButtonThumbnail", 500, 80, 60, 30);
        add(1, "GallerySubMenuButtonDelete", 500, 120, 60, 30);
        add(1, "GallerySubMenuPhotoButtonAddToCollection", 500, 160, 60, 30);
        add(1, "GallerySubMenuVideoButtonPlay", 500, 200, 60, 30);
        add(1, "GallerySubMenuVideoButtonStop", 500, 240, 60, 30);
        add(3, "GallerySubMenuTextElementCounter", 600, 0, 100, 30);
        for (const char* t : {"Photo", "Collection", "Video"})
            add(3, (std::string("GallerySubMenuTextTitle") + t).c_str(), 0, 0, 300, 30);
        group("GalleryPanel",
              {"GalleryPanelWindow", "GalleryPanelSliderDummy", "GalleryPanelLeftDummy",
               "GalleryPanelRightDummy", "GalleryPanelSlider", "GalleryPanelUp",
               "GalleryPanelDown"},
              0, 0, 440, 300);
        group("GalleryPanelWindow", {"STD_Scroll_Space"}, 0, 0, 400, 300);
        group("STD_Scroll_Space", {}, 0, 0, 400, 300);
        add(7, "GalleryPanelSliderDummy", 410, 20, 20, 260);
        add(1, "GalleryPanelLeftDummy", 410, 0, 20, 20);
        add(1, "GalleryPanelRightDummy", 410, 280, 20, 20);
        add(7, "GalleryPanelSlider", 410, 20, 20, 260);
        add(1, "GalleryPanelUp", 410, 0, 20, 20);
        add(1, "GalleryPanelDown", 410, 280, 20, 20);
        group("GalleryPanelRecord", {}, 0, 0, 400, 300);
        group("GalleryPanelRecordElementGroup",
              {"GalleryPanelRecordElementFrame", "GalleryPanelRecordElementContentGroup"}, 0, 0,
              400, 300);
        add(1, "GalleryPanelRecordElementFrame", 0, 0, 400, 300);
        // An 8 pixel border inside the frame on each side: 400 - 16 = 384 and 300 - 16 = 284.
        group("GalleryPanelRecordElementContentGroup", {}, 8, 8, 384, 284);
        add(1, "GalleryPanelRecordElementContentTexture", 0, 0, 384, 284);
        add(1, "GalleryPanelRecordElementContentVideo", 0, 0, 384, 284);
        describe_popup();
        text("GALLERY", "DelPhoto", "Delete this photo?");
        text("GALLERY", "DelVideo", "Delete this recording?");
    }
    // A tab group with its buttons, texts and list control.
    void tab(const char* kind, const char* extra1, const char* extra2)
    {
        // The kind completes the names, so it must match the spelling used in describe: "Video"
        // gives GallerySubMenuVideo, GallerySubMenuTextTitleVideo and GalleryPanelListVideo. A
        // null extra is skipped, which leaves Collection with the seven common children and Video
        // with nine.
        const std::string t = kind;
        std::vector<std::string> names = {
            "GallerySubMenuButtonPrev",      "GallerySubMenuButtonNext",
            "GallerySubMenuButtonThumbnail", "GallerySubMenuButtonDelete",
            "GallerySubMenuTextTitle" + t,   "GallerySubMenuTextElementCounter",
            "GalleryPanelList" + t};
        for (const char* e : {extra1, extra2})
            if (e)
                names.push_back(e);
        // Made without children, since the list is only known at run time; they are added one by
        // one below.
        DialogDesc& d = group(("GallerySubMenu" + t).c_str(), {}, 0, 40, 900, 600);
        for (const std::string& n : names)
            d.add_child(dialog_res_sets.intern(n.c_str()));
        group(("GalleryPanelList" + t).c_str(), {"GalleryPanel"}, 20, 20, 440, 300);
    }

    // n photos of the snapshots, numbered 1..n, small to be quick.
    void take_photos(int n)
    {
        // A failed assertion leaves only this helper; the calling test runs on unless it checks
        // for the failure.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(snapshots.take(128, 96, 40, 30), 1);
    }
    // A recording of the name with its two pictures (copied from a photo).
    void add_recording(const std::string& name)
    {
        // With no snapshots yet this leaves one behind, which a test counting photos must allow
        // for.
        if (snapshots.count() == 0)
            take_photos(1);
        // The first photo must still be on disk: copy_file throws when its source is missing.
        const std::string from = dir / "PHOTO/INTERFACE/S1/NEWGAME/XHOTO001.JPG";
        // For the name "A" the pictures are A.JPG and As.JPG. Overwriting lets a name be added
        // twice.
        for (const std::string& shot : {name, name + "s"})
            std::filesystem::copy_file(from, dir / ("VIDEO/INTERFACE/NEWGAME/" + shot + ".JPG"),
                                       std::filesystem::copy_options::overwrite_existing);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scan.
        std::ofstream(dir / ("VIDEO/INTERFACE/NEWGAME/" + name + ".WMV")) << "not a video";
        capture_video.scan();
    }

    Gallery& gallery() { return set().gallery; }
    // Neither the index nor the pointers are checked here or in panel_of, so the tab and its panel
    // must already exist.
    GallerySubMenu& tab_of(int t) { return *gallery().tabs[t]; }
    GalleryPanel& panel_of(int t) { return *tab_of(t).panel; }
    void open()
    {
        menu_manager.init();
        menu_manager.show_menu(60);
        frames.frame();
    }
    // The counter as the next frame's refresh writes it.
    std::string counter(int t)
    {
        // Each call advances the menus by one frame. A text that isn't found gives "?", which
        // fails a comparison instead of following a null pointer.
        frames.frame();
        DialogText* text = nullptr;
        return dialog_manager.find_text(tab_of(t).counter_text, text) ? text->get_text() : "?";
    }

    // As members, the device and the folder outlive TearDown, which still frees textures.
    NullSys3D device;
    TempDir dir;
    char saved_[sizeof user_folder] = {};
};

} // namespace gallery_test
