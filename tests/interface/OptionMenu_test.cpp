// The options menu on a dialog store made in the test, over the live
// settings and a recording device: the snapshot with Apply, OK and Cancel
// (the files written, the device's gamma, the main menu on the front end),
// the quality boxes and what turns them to "custom", the rows the device
// allows, the sliders' mappings, and the gameplay tab's default textures.
#include "MenuFixture.h"

#include "en/UserFolder.h"
#include "en2d/DialogText.h"
#include "en3d/Sys3D.h"
#include "en3d/VideoConfig.h"
#include "rooms/RoomTables.h"
#include "screens/i_optionmenu.h"
#include "support/RecordingDevice.h"
#include "support/TempDir.h"
#include "tables/TextureRes.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The key goes in as a scan code. The menus see it as character 27 in ev_char.
constexpr int scan_esc = 0x01;

// SetUp gives each key itself as its text, so a row read back from a box shows which key the menu
// asked for, such as "Trilinear".
const char* const option_keys[] = {
    "Low",           "Medium",        "high",          "veryhigh",
    "custom",        "1280x1024",     "1024x768",      "Trilinear",
    "Anisotropic2x", "Anisotropic4x", "Anisotropic8x", "Anisotropic16x",
    "AntiAliasOff",  "AntiAlias2x",   "AntiAlias4x",   "AntiAlias8x",
    "Off",           "low",           "None",          "Brief",
    "Detailed",      "SaveFailed"};

// The order sets the place in the grid: the first four boxes fill the top line and the fifth
// starts the second.
const char* const video_boxes[] = {
    "OptionMenu_OverallQualityComboBox",     "OptionMenu_ScreenResolutionComboBox",
    "OptionMenu_IntGraphicsQualityComboBox", "OptionMenu_ExtGraphicsQualityComboBox",
    "OptionMenuFilteringComboBox",           "OptionMenuAntiAliasComboBox",
    "OptionMenuFloorReflectionComboBox",     "OptionMenuIntShadowQualityComboBox",
    "OptionMenuObjectGlowComboBox",          "OptionMenuShaderQualityComboBox",
    "OptionMenuExtShadowQualityComboBox"};

// Binary mode keeps line ends as they are, so the sizes compared in the tests are the real file
// sizes. A file that can't be opened gives an empty string.
std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The menu works on global settings, tables and device state. The fixture saves the settings, puts
// known values in their place and restores them afterwards. Unlike a test that calls init()
// itself, each test here starts with the menus already built, so anything it changes must take
// effect when the menu opens or later.
class OptionMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        install_recording_engine_device();
        recording_device.caps.ps_major = 2;
        saved_cfg_ = game_settings.cfg;
        saved_gs_ = game_settings.gs;
        // Copied as raw bytes and put back the same way in TearDown.
        std::memcpy(static_cast<void*>(&saved_video_), &video_config, sizeof saved_video_);
        saved_ms_levels_ = sys3d.ms_levels;
        sys3d.ms_levels = 5;
        game_settings.reset();
        // Preset 2 is the starting point the tests count on: the detail and effects levels are
        // both 2, and a quality box that turns to custom shows up as 4.
        game_settings.apply_preset(2, nullptr);
        video_config.reset();
        video_config.width = 1024;
        video_config.height = 768;
        // Settings files land in the test's own folder. The slash at the end is needed because
        // file names such as CONFIG.DAT are joined straight onto this text.
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());

        describe();
        for (const char* k : option_keys)
            text("OPTION", k, k);
        rooms.assign(3, RoomRow{});
        for (int32_t n = 1; n <= 3; ++n) {
            // Numbers start at 1 and the vector at 0, so room type 2 is rooms[1].
            RoomRow& r = rooms[size_t(n - 1)];
            r.head.number = static_cast<uint16_t>(n);
            std::snprintf(r.name, sizeof r.name, "Room %d", n);
        }
        // Only room type 2 has textures of its own. The test of the previews without a stored
        // default reads them back.
        rooms[1].ceiling_texture = 1;
        rooms[1].wall_texture = 3;
        rooms[1].floor_texture = 5;
        // The table points straight into the vector's memory. The vector must not grow or be
        // cleared while the menus are alive.
        room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
        room_res.count = 3;
        // Ceilings 1, 2; walls 3, 4; floors 5, 6; 2, 4 and 6 for room type 1
        // only, the others for any.
        textures.assign(6, TextureRow{});
        for (int32_t n = 1; n <= 6; ++n) {
            TextureRow& t = textures[size_t(n - 1)];
            t.head.number = static_cast<uint16_t>(n);
            std::snprintf(t.code, sizeof t.code, "TEX%d", n);
            std::snprintf(t.label, sizeof t.label, "Texture %d", n);
            // The surface codes are 4 for a ceiling, 1 for a wall and 0 for a floor, so textures 1
            // and 2 get 4, 3 and 4 get 1, and 5 and 6 get 0.
            t.surface = n <= 2 ? 4 : n <= 4 ? 1 : 0;
            const int16_t only = n % 2 == 0 ? 1 : room_type_any;
            // Writes the first entry of the room type list. For texture 4 that is room type 1, for
            // texture 3 it is the value that stands for any room.
            std::memcpy(reinterpret_cast<char*>(&t) + offsetof(TextureRow, room_types), &only,
                        sizeof only);
        }
        texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
        texture_res.count = 6;
        // Each texture code gets a bitmap entry of the same name, so a preview can show it and the
        // test can read the name back.
        for (int32_t n = 1; n <= 6; ++n)
            dialog_res_sets.bitmaps.add_entry(
                dialog_res_sets.intern(keep("TEX" + std::to_string(n))),
                dialog_res_sets.intern("atlas"), 0, 0, 8, 8);

        menu_manager.init();
        // The front end is where OK and Cancel lead back to the main menu. That menu is hidden
        // after this, so a test can see it come back.
        game_sys.screen = GameSys::screen_front_end;
        set().main_menu.hide();
    }
    // The order matters. Releasing an open menu writes its snapshot into the settings and sets the
    // device's gamma, so it has to happen before the saved settings return and before the device
    // is reset. The tables let go of the vectors' memory before the fixture destroys it.
    void TearDown() override
    {
        menu_manager.release();
        room_res.records = nullptr;
        room_res.count = 0;
        texture_res.records = nullptr;
        texture_res.count = 0;
        game_settings.cfg = saved_cfg_;
        game_settings.gs = saved_gs_;
        std::memcpy(static_cast<void*>(&video_config), &saved_video_, sizeof saved_video_);
        sys3d.ms_levels = saved_ms_levels_;
        user_folder[0] = 0;
        reset_engine_device();
        game_sys.screen = GameSys::screen_shutdown;
        MenuTest::TearDown();
    }

    // The store gets bare pointers, so the strings must outlive it. Adding to the end of a deque
    // does not move the elements already there, so earlier pointers stay good. In a vector, growth
    // would move short strings along with their characters.
    const char* keep(const std::string& s) { return names_.emplace_back(s).c_str(); }

    void describe_combo(const char* name, int slot, bool room_box)
    {
        describe_drop_down(name, room_box ? "Std_ComboBoxStyle01Size03" : "Std_ComboBoxStyle01",
                           10 + (slot % 4) * 250, (slot / 4) * 150, 120);
    }
    void describe_choice(const char* name, int slot)
    {
        // The four child names are the same for each on/off group. They are described once in
        // describe(), and their places are relative to whichever group uses them.
        group(
            name,
            {"OptionMenuOnButton", "OptionMenuOnText", "OptionMenuOffButton", "OptionMenuOffText"},
            10 + slot * 250, 460, 240, 20);
    }
    void describe_slider(const char* name, int slot)
    {
        // Laid out like the boxes, four to a line but 40 apart downwards. The slider and crop
        // group are shared names too.
        group(name, {"OptionMenuSlider", "OptionMenuCropGroup"}, 10 + (slot % 4) * 250,
              500 + (slot / 4) * 40, 220, 20);
    }
    // Builds the whole tree: the menu, its four tabs, the controls on each tab, and the record
    // templates for list rows. Children are linked by name, so a parent can list a child that is
    // described further down.
    void describe()
    {
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("STD_Scroll_Space", {}, 0, 0, 200, 0);
        describe_popup();
        const char* tabs[] = {"OptionMenuVideoTabGroup", "OptionMenuAudioTabGroup",
                              "OptionMenuInterfaceTabGroup", "OptionMenuGameplayTabGroup"};
        const char* tab_buttons[] = {"OptionMenuVideoButton", "OptionMenuAudioButton",
                                     "OptionMenuInterfaceButton", "OptionMenuGameplayButton"};
        const char* actions[] = {"OptionMenuAutodetectButton", "OptionMenuApplyButton",
                                 "OptionMenuOKButton", "OptionMenuCancelButton"};
        // The reference is still used after many more descriptions have been added, so the store
        // has to keep each description where it is.
        DialogDesc& menu = group("OptionMenu", {}, 0, 0, 1024, 768);
        // The three arrays run in step: index i is a tab, the button that opens it and one of the
        // bottom actions. The action has nothing to do with the tab; it just shares the loop.
        for (int i = 0; i < 4; ++i) {
            menu.add_child(dialog_res_sets.intern(tabs[i]));
            menu.add_child(dialog_res_sets.intern(tab_buttons[i]));
            menu.add_child(dialog_res_sets.intern(actions[i]));
            add(1, tab_buttons[i], i * 100, 0, 90, 25);
            add(1, actions[i], 400 + i * 150, 730, 140, 30);
        }
        DialogDesc& video = group(tabs[0], {}, 0, 30, 1024, 690);
        int slot = 0;
        for (const char* b : video_boxes) {
            video.add_child(dialog_res_sets.intern(b));
            describe_combo(b, slot++, false);
        }
        video.add_child(dialog_res_sets.intern("OptionMenuScreenResolutionT"));
        add(3, "OptionMenuScreenResolutionT", 760, 300, 200, 20);
        slot = 0;
        for (const char* c :
             {"OptionMenuCameraOnFlyButtonGroup", "OptionMenuFullSceneGlowButtonGroup",
              "OptionMenuShowExteriorButtonGroup", "OptionMenuDynamicLightingButtonGroup"}) {
            video.add_child(dialog_res_sets.intern(c));
            describe_choice(c, slot++);
        }
        // These four serve all the on/off groups above. A row is 50 wide with a gap of 10, so they
        // start at 0, 60, 120 and 180.
        add(1, "OptionMenuOnButton", 0, 0, 50, 20);
        add(3, "OptionMenuOnText", 60, 0, 50, 20);
        add(1, "OptionMenuOffButton", 120, 0, 50, 20);
        add(3, "OptionMenuOffText", 180, 0, 50, 20);
        slot = 0;
        for (const char* s :
             {"OptionMenuUserGammaGroup", "OptionMenuDrawDistanceGroup",
              "OptionMenuDefaultLightingGroup", "OptionMenuFullSceneGlowIntensityGroup"}) {
            video.add_child(dialog_res_sets.intern(s));
            describe_slider(s, slot++);
        }
        add(7, "OptionMenuSlider", 0, 0, 220, 20);
        group("OptionMenuCropGroup", {}, 0, 0, 220, 20);

        DialogDesc& audio = group(tabs[1], {}, 0, 30, 1024, 690);
        slot = 0;
        for (const char* s : {"OptionMenuMusicVolumeGroup", "OptionMenuSoundVolumeGroup"}) {
            audio.add_child(dialog_res_sets.intern(s));
            describe_slider(s, slot++);
        }
        DialogDesc& ui = group(tabs[2], {"OptionMenuContextHelpComboBox"}, 0, 30, 1024, 690);
        describe_combo("OptionMenuContextHelpComboBox", 0, false);
        slot = 0;
        for (const char* s :
             {"OptionMenuMouseSensitivityGroup", "OptionMenuMouseScrollSpeedGroup"}) {
            ui.add_child(dialog_res_sets.intern(s));
            describe_slider(s, slot++);
        }
        group(tabs[3],
              {"OptionMenuRoomIdSelectComboBox", "OptionMenuSelectedTextureGroup",
               "OptionMenuTexturePanelGroup", "OptionMenuCeilingsButton", "OptionMenuWallsButton",
               "OptionMenuFloorsButton"},
              0, 30, 1024, 690);
        describe_combo("OptionMenuRoomIdSelectComboBox", 0, true);
        group("OptionMenuSelectedTextureGroup",
              {"OptionMenuCeilingTexture", "OptionMenuWallTexture", "OptionMenuWallTexture2",
               "OptionMenuFloorTexture"},
              260, 0, 280, 60);
        int x = 0;
        // Each preview is 60 wide with a gap of 10, so they start at 0, 70, 140 and 210 and fit in
        // the group's 280.
        for (const char* p : {"OptionMenuCeilingTexture", "OptionMenuWallTexture",
                              "OptionMenuWallTexture2", "OptionMenuFloorTexture"}) {
            add(1, p, x, 0, 60, 60);
            x += 70;
        }
        group("OptionMenuTexturePanelGroup",
              {"OptionMenuTexturePanelGroupWindow", "OptionMenuTexturePanelGroupSlider",
               "OptionMenuTexturePanelGroupUp", "OptionMenuTexturePanelGroupDown"},
              260, 80, 400, 300);
        group("OptionMenuTexturePanelGroupWindow", {"STD_Scroll_Space"}, 0, 0, 360, 300);
        add(7, "OptionMenuTexturePanelGroupSlider", 370, 20, 20, 260).size2 = {0, 0};
        add(1, "OptionMenuTexturePanelGroupUp", 370, 0, 20, 20);
        add(1, "OptionMenuTexturePanelGroupDown", 370, 280, 20, 20);
        add(1, "OptionMenuCeilingsButton", 700, 0, 100, 30);
        add(1, "OptionMenuWallsButton", 700, 40, 100, 30);
        add(1, "OptionMenuFloorsButton", 700, 80, 100, 30);

        // Templates for the rows of the drop-down boxes, in two sizes. The child names are put
        // together at run time, so they go through keep() to stay alive.
        for (const char* r : {"OptionMenuComboBoxRecord", "OptionMenuComboBoxRecordsize02"}) {
            const std::string n = r;
            group(r, {keep(n + "Texture"), keep(n + "Text")}, 0, 0, 200, 20);
            add(1, keep(n + "Texture"), 0, 0, 200, 20);
            store.add(3, keep(n + "Text"), 0, 0, 200, 20, 0x062002F6);
        }
        group("OptionMenuTexturePanelRecord", {"OptionMenuTexturePanelRecord_BG"}, 0, 0, 360, 20);
        group("OptionMenuTexturePanelRecord_BG", {"OptionMenuTexturePanelRecordTextureName"}, 0, 0,
              360, 20);
        store.add(3, "OptionMenuTexturePanelRecordTextureName", 0, 0, 300, 20, 0x062002F6);
    }

    OptionMenu& menu() { return set().option_menu; }

    // Opened as its callers open it: shown, then open.
    void open()
    {
        // Whatever the settings are at this point is what Cancel returns to, so tests set their
        // starting values before calling it. The frame afterwards lets the controls settle before
        // a click.
        menu().show();
        menu().open();
        frames.frame();
    }
    // A click on the control's centre in the next frame.
    void click(uint32_t control)
    {
        const DialogObject* o = Menu::object_of(control);
        // A failed assertion leaves just this helper. The test itself goes on and will most likely
        // fail at its next check.
        ASSERT_NE(o, nullptr);
        // A control from 10 to 90 across is clicked at 50. Press and release both go in before the
        // one frame, which sees a whole click.
        frames.move((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
        frames.press();
        frames.release();
        frames.frame();
    }
    // Row r of the box picked as the player does: open it, click the row.
    void pick(int box, int32_t r)
    {
        ComboBox& b = menu().combos[box];
        // This click runs a frame of its own, so the list is open before its row is clicked.
        click(b.open_button);
        ListRecord* row = nullptr;
        // Rows are counted from 1 here, as in the box's selection, but from 0 in get_row. Picking
        // row 1 asks for index 0.
        ASSERT_TRUE(b.get_row(r - 1, row));
        click(static_cast<ComboBoxRecord*>(row)->texture_control);
    }
    std::vector<std::string> rows_of(int box)
    {
        std::vector<std::string> out;
        ComboBox& b = menu().combos[box];
        for (int32_t i = 0; i < b.row_count(); ++i) {
            ListRecord* r = nullptr;
            b.get_row(i, r);
            const char* t = static_cast<ComboBoxRecord*>(r)->get_text();
            // A row without text becomes an empty string, because a std::string can't be built
            // from a null pointer.
            out.emplace_back(t ? t : "");
        }
        return out;
    }
    // The player drags slider n to the fraction.
    void drag(int n, float f)
    {
        // Moving the slider does not change the setting at once. The menu reads the new fraction
        // in the frame that follows.
        menu().sliders[n].set_fraction(f);
        frames.frame();
    }
    void click_named(const char* name)
    {
        ASSERT_TRUE(frames.click(name));
        frames.frame();
    }
    std::string file(const char* name) const { return read_bytes(dir / name); }

    TempDir dir;
    std::vector<RoomRow> rooms;
    std::vector<TextureRow> textures;

private:
    std::deque<std::string> names_;
    GameConfigRecord saved_cfg_{};
    GameSettingsRecord saved_gs_{};
    VideoConfig saved_video_{VideoConfig::zero_fill};
    uint32_t saved_ms_levels_ = 0;
};

TEST_F(OptionMenuTest, CancelAfterApplyReturnsToTheAppliedGammaAndAppliesIt)
{
    open();
    drag(OptionMenu::slider_gamma, 0.75f);
    // The gamma is twice the fraction, so 0.75 gives 1.5 and 0.25 gives 0.5. The plus sign hands
    // the check a copy of the value rather than a reference to the field, and turns byte-sized
    // fields into integers that print as numbers.
    EXPECT_FLOAT_EQ(+game_settings.cfg.gamma, 1.5f);
    click_named("OptionMenuApplyButton");
    EXPECT_EQ(+game_settings.cfg.gamma, +menu().snapshot.cfg.gamma);

    drag(OptionMenu::slider_gamma, 0.25f);
    EXPECT_FLOAT_EQ(+game_settings.cfg.gamma, 0.5f);
    // Counted after the drag, so any increase comes from Cancel itself.
    const int sets = recording_device.gamma_sets;
    click_named("OptionMenuCancelButton");
    // Back to the applied 1.5, not to the 1.0 the menu was opened with: Apply had moved the
    // snapshot forward.
    EXPECT_FLOAT_EQ(+game_settings.cfg.gamma, 1.5f);
    EXPECT_GT(recording_device.gamma_sets, sets);
    EXPECT_FALSE(menu().is_visible());
    EXPECT_TRUE(set().main_menu.is_visible());
}

TEST_F(OptionMenuTest, OkWritesBothFilesWholeAndLeavesForTheMainMenu)
{
    open();
    drag(OptionMenu::slider_music, 0.2f);
    click_named("OptionMenuOKButton");
    const std::string config = file("CONFIG.DAT");
    ASSERT_EQ(config.size(), 2741u);
    EXPECT_EQ(std::memcmp(config.data(), &game_settings.cfg, sizeof game_settings.cfg), 0);
    // The second record starts at byte 166 of the file. The 2,741 bytes hold more than these two
    // records, so the whole size is checked separately.
    EXPECT_EQ(std::memcmp(config.data() + 166, &game_settings.gs, sizeof game_settings.gs), 0);
    const std::string video = file("VCONFIG.DAT");
    ASSERT_EQ(video.size(), 29u);
    EXPECT_EQ(std::memcmp(video.data(), &video_config, 29), 0);
    EXPECT_FALSE(menu().is_visible());
    EXPECT_TRUE(set().main_menu.is_visible());
}

TEST_F(OptionMenuTest, InAGameOkAndCancelOnlyClose)
{
    // During a game there is no main menu to go back to, so both buttons just close this one.
    game_sys.screen = GameSys::screen_game;
    for (const char* button : {"OptionMenuOKButton", "OptionMenuCancelButton"}) {
        SCOPED_TRACE(button);
        open();
        click_named(button);
        EXPECT_FALSE(menu().is_visible());
        EXPECT_FALSE(set().main_menu.is_visible());
    }
}

TEST_F(OptionMenuTest, AFailedWriteSaysSoAndOkKeepsTheMenuOpen)
{
    open();
    // The folder does not exist, so the files can't be created. It is set after opening, and the
    // failure therefore comes from OK alone.
    std::snprintf(user_folder, sizeof user_folder, "%s/missing/", dir.path().c_str());
    click_named("OptionMenuOKButton");
    EXPECT_TRUE(menu().is_visible());
    EXPECT_TRUE(menu().popup.is_visible());
    EXPECT_EQ(menu().popup.mode, PopupDialog::mode_notice);
}

TEST_F(OptionMenuTest, EscIsCancelAndIsConsumed)
{
    open();
    click_named("OptionMenuAudioButton");
    drag(OptionMenu::slider_sound, 0.9f);
    EXPECT_FLOAT_EQ(+game_settings.cfg.sound_volume, 90.0f);
    // Stays at -1 if the hook is not run, which would otherwise be hard to tell from a key that
    // was already consumed.
    int32_t seen = -1;
    // The hook sees the character during the menu pass, before the menu has dealt with it. By the
    // end of the frame the menu has set it to 0, so nothing later can act on the same key.
    in_menu_pass([&] { seen = input.ev_char; });
    frames.key(scan_esc);
    frames.frame();
    EXPECT_EQ(seen, 27);
    EXPECT_EQ(input.ev_char, 0);
    EXPECT_FALSE(menu().is_visible());
    EXPECT_FLOAT_EQ(+game_settings.cfg.sound_volume, 50.0f);
}

TEST_F(OptionMenuTest, AutodetectThenCancelRestoresEverySettingItChanged)
{
    // Each value here differs from what autodetection will set, so a setting that Cancel forgets
    // can't pass by chance. The music volume, for one, goes from 20 to 50 and back to 20.
    game_settings.apply_preset(0, nullptr);
    game_settings.cfg.gamma = 1.4f;
    game_settings.cfg.music_volume = 20.0f;
    game_settings.cfg.sound_volume = 70.0f;
    game_settings.cfg.mouse_value = 1.9f;
    game_settings.cfg.camera_input_b = 1.1f;
    game_settings.cfg.help_tips = 0;
    game_settings.gs.minimap_option = 0;
    game_settings.gs.room_brightness = 0.4f;
    const GameConfigRecord before = game_settings.cfg;
    const GameSettingsRecord before_gs = game_settings.gs;
    open();
    // Rates as an adapter for preset 2.
    recording_device.caps.ps_major = recording_device.caps.vs_major = 3;
    // One gigabyte, which is 1,073,741,824 and fits in 32 unsigned bits.
    recording_device.caps.texture_memory_bytes = 1024u << 20;
    click_named("OptionMenuAutodetectButton");
    EXPECT_EQ(+game_settings.cfg.preset, 2);
    EXPECT_EQ(+game_settings.cfg.music_volume, 50.0f);
    EXPECT_EQ(+game_settings.cfg.help_tips, 2);
    EXPECT_EQ(+game_settings.gs.minimap_option, 1);
    // Rows start at 1 and presets at 0, so preset 2 is the third row.
    EXPECT_EQ(menu().combos[OptionMenu::box_overall].selection, 3);
    click_named("OptionMenuCancelButton");
    const GameConfigRecord& c = game_settings.cfg;
    const GameSettingsRecord& g = game_settings.gs;
    // Compared one by one, so that a failure names the setting that was not restored.
    EXPECT_EQ(+c.preset, +before.preset);
    EXPECT_EQ(+g.detail_level, +before_gs.detail_level);
    EXPECT_EQ(+g.effects_level, +before_gs.effects_level);
    EXPECT_EQ(+c.filter_mode, +before.filter_mode);
    EXPECT_EQ(+c.anisotropy, +before.anisotropy);
    EXPECT_EQ(+c.view_distance, +before.view_distance);
    EXPECT_EQ(+c.half_view_distance, +before.half_view_distance);
    EXPECT_EQ(+c.world_view_option, +before.world_view_option);
    EXPECT_EQ(+c.gamma, +before.gamma);
    EXPECT_EQ(+c.music_volume, +before.music_volume);
    EXPECT_EQ(+c.sound_volume, +before.sound_volume);
    EXPECT_EQ(+c.mouse_value, +before.mouse_value);
    EXPECT_EQ(+c.camera_input_b, +before.camera_input_b);
    EXPECT_EQ(+c.help_tips, +before.help_tips);
    EXPECT_EQ(+g.minimap_option, +before_gs.minimap_option);
    EXPECT_EQ(+g.room_brightness, +before_gs.room_brightness);
    EXPECT_EQ(+g.room_shading, +before_gs.room_shading);
    EXPECT_EQ(+g.indoor_effect, +before_gs.indoor_effect);
    EXPECT_EQ(+g.outdoor_effect, +before_gs.outdoor_effect);
}

TEST_F(OptionMenuTest, CancelPutsBackTheGlowIntensityTheFilterLevelAndTheAdaptersRating)
{
    game_settings.cfg.shading_scale = 0.8f;
    // An arbitrary rating. The check after autodetection makes sure it was really replaced, or the
    // one after Cancel would prove nothing.
    game_settings.cfg.hardware_score = 12;
    game_settings.cfg.filter_mode = 1;
    game_settings.cfg.anisotropy = 0;
    open();
    drag(OptionMenu::slider_glow_intensity, 1.0f);
    ASSERT_FLOAT_EQ(game_settings.cfg.shading_scale, 2.0f);
    // Row 1 is trilinear and row 2 the first anisotropic level, so this changes both the mode and
    // the level.
    pick(OptionMenu::box_filter, 2); // anisotropic
    ASSERT_EQ(+game_settings.cfg.filter_mode, 2);
    ASSERT_NE(+game_settings.cfg.anisotropy, 0);
    recording_device.caps.ps_major = recording_device.caps.vs_major = 3;
    recording_device.caps.texture_memory_bytes = 1024u << 20;
    click_named("OptionMenuAutodetectButton");
    ASSERT_NE(game_settings.cfg.hardware_score, 12);
    // A fresh log just before Cancel, so the shader update counted below can't come from the drag
    // or from autodetection.
    recording.emplace();
    click_named("OptionMenuCancelButton");
    EXPECT_FLOAT_EQ(game_settings.cfg.shading_scale, 0.8f);
    EXPECT_EQ(game_settings.cfg.hardware_score, 12);
    EXPECT_EQ(+game_settings.cfg.filter_mode, 1);
    EXPECT_EQ(+game_settings.cfg.anisotropy, 0);
    EXPECT_GE(recording->log.count("scene.shader_globals"), 1) << "the intensity applied";
}

TEST_F(OptionMenuTest, ShowingTheVideoTabMovesNoSetting)
{
    // A slider that wrote its position back merely by being shown could round such values or turn
    // the preset to custom. Three more frames give it time to do so.
    game_settings.cfg.view_distance = 14000;
    game_settings.cfg.gamma = 0.77f;
    open();
    frames.frame(3);
    EXPECT_EQ(+game_settings.cfg.view_distance, 14000);
    EXPECT_EQ(+game_settings.cfg.gamma, 0.77f);
    EXPECT_EQ(+game_settings.cfg.preset, 2);
}

TEST_F(OptionMenuTest, SlidersMapTheirFractions)
{
    struct Case
    {
        // Each case names the tab to open, the slider, the fraction to drag to and the setting it
        // should give. The draw distance appears twice because it writes two settings: half way
        // gives 12,000 and half of that, 6,000.
        int tab, slider;
        float f;
        float expected;
        float (*read)();
    };
    const Case cases[] = {
        {0, OptionMenu::slider_gamma, 0.5f, 1.0f, [] { return game_settings.cfg.gamma; }},
        {0, OptionMenu::slider_draw_distance, 0.5f, 12000.0f,
         [] { return float(+game_settings.cfg.view_distance); }},
        {0, OptionMenu::slider_draw_distance, 0.5f, 6000.0f,
         [] { return float(+game_settings.cfg.half_view_distance); }},
        {0, OptionMenu::slider_default_lighting, 0.25f, 0.25f,
         [] { return game_settings.gs.room_brightness; }},
        {0, OptionMenu::slider_glow_intensity, 0.5f, 1.3f,
         [] { return game_settings.cfg.shading_scale; }},
        {1, OptionMenu::slider_music, 0.3f, 30.0f, [] { return game_settings.cfg.music_volume; }},
        {1, OptionMenu::slider_sound, 0.6f, 60.0f, [] { return game_settings.cfg.sound_volume; }},
        {2, OptionMenu::slider_mouse_sensitivity, 0.75f, 1.75f,
         [] { return game_settings.cfg.mouse_value; }},
        {2, OptionMenu::slider_scroll_speed, 0.25f, 1.25f,
         [] { return game_settings.cfg.camera_input_b; }},
    };
    const char* tab_buttons[] = {"OptionMenuVideoButton", "OptionMenuAudioButton",
                                 "OptionMenuInterfaceButton"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        open();
        click_named(tab_buttons[c.tab]);
        drag(c.slider, c.f);
        EXPECT_NEAR(c.read(), c.expected, 0.02f);
        // Closes without Cancel, so the changed settings stay. The next case is not disturbed,
        // since it drags its own slider before reading.
        menu().hide();
    }
}

TEST_F(OptionMenuTest, CustomStoresFourAndChangesNothingElse)
{
    open();
    const GameConfigRecord before = game_settings.cfg;
    const GameSettingsRecord before_gs = game_settings.gs;
    // Row 5 is "custom" and stores 4, following the same rule of row minus one as the presets.
    pick(OptionMenu::box_overall, 5);
    EXPECT_EQ(+game_settings.cfg.preset, 4);
    GameConfigRecord now = game_settings.cfg;
    // The fields allowed to differ are made equal first. The comparison of raw bytes then covers
    // all the rest of the record.
    now.preset = before.preset;
    now.water_quality = before.water_quality; // light mode 1 while open
    EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0);
    EXPECT_EQ(std::memcmp(&game_settings.gs, &before_gs, sizeof before_gs), 0);
}

TEST_F(OptionMenuTest, APresetRowSetsItsLevelsAndTheBoxesFollow)
{
    open();
    pick(OptionMenu::box_overall, 1);
    EXPECT_EQ(+game_settings.cfg.preset, 0);
    EXPECT_EQ(+game_settings.gs.detail_level, 0);
    EXPECT_EQ(+game_settings.gs.effects_level, 0);
    EXPECT_EQ(+game_settings.cfg.view_distance, 9000);
    // The boxes show the level plus one: level 0 selects row 1, and level 3 further down selects
    // row 4.
    EXPECT_EQ(menu().combos[OptionMenu::box_interior].selection, 1);
    EXPECT_EQ(menu().combos[OptionMenu::box_reflection].selection, 1);
    pick(OptionMenu::box_overall, 4);
    EXPECT_EQ(+game_settings.gs.detail_level, 3);
    EXPECT_EQ(menu().combos[OptionMenu::box_exterior].selection, 4);
}

TEST_F(OptionMenuTest, DetailedControlsTurnTheirQualityBoxesToCustom)
{
    struct Case
    {
        int box;
        int32_t row;
        // Whether the interior or exterior box should also turn to custom. The overall box turns
        // in all of these cases, so it needs no field.
        bool interior, exterior;
    };
    const Case cases[] = {
        {OptionMenu::box_filter, 2, false, false},
        {OptionMenu::box_antialias, 2, false, false},
        {OptionMenu::box_reflection, 1, true, false},
        {OptionMenu::box_interior_shadow, 1, true, false},
        {OptionMenu::box_object_glow, 1, false, true},
        {OptionMenu::box_shader, 1, false, true},
        {OptionMenu::box_exterior_shadow, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // The case before left the preset at custom. Without this the check for 4 would pass even
        // if the pick did nothing.
        game_settings.apply_preset(2, nullptr);
        open();
        pick(c.box, c.row);
        EXPECT_EQ(+game_settings.cfg.preset, 4);
        EXPECT_EQ(+game_settings.gs.detail_level, c.interior ? 4 : 2);
        EXPECT_EQ(+game_settings.gs.effects_level, c.exterior ? 4 : 2);
        menu().hide();
    }
    struct Choice
    {
        int choice;
        bool overall, interior;
    };
    for (const Choice& c : {Choice{OptionMenu::choice_camera_fly, false, false},
                            Choice{OptionMenu::choice_full_glow, true, false},
                            Choice{OptionMenu::choice_show_exterior, true, true},
                            Choice{OptionMenu::choice_dynamic_lighting, true, true}}) {
        SCOPED_TRACE(c.choice);
        game_settings.apply_preset(2, nullptr);
        open();
        OnOffButtons& b = menu().choices[c.choice];
        // Clicks the button for the other state, so the choice really changes whichever way the
        // preset had set it.
        click(b.value ? b.off_button : b.on_button);
        EXPECT_EQ(+game_settings.cfg.preset, c.overall ? 4 : 2);
        EXPECT_EQ(+game_settings.gs.detail_level, c.interior ? 4 : 2);
        EXPECT_EQ(+game_settings.gs.effects_level, 2);
        menu().hide();
    }
    // The draw distance is detailed; gamma and the volumes are not.
    game_settings.apply_preset(2, nullptr);
    open();
    drag(OptionMenu::slider_gamma, 0.9f);
    EXPECT_EQ(+game_settings.cfg.preset, 2);
    // Affects just the overall preset. The detail level stays at 2, since the draw distance
    // belongs to no quality box.
    drag(OptionMenu::slider_draw_distance, 0.9f);
    EXPECT_EQ(+game_settings.cfg.preset, 4);
    EXPECT_EQ(+game_settings.gs.detail_level, 2);
}

TEST_F(OptionMenuTest, CustomSurvivesARestart)
{
    open();
    pick(OptionMenu::box_reflection, 1);
    click_named("OptionMenuOKButton");
    // A second settings object reads the file, so the check is of what was written and not of what
    // is still in memory.
    GameSettings next;
    next.reset();
    ASSERT_EQ(next.load_file("CONFIG.DAT"), 1);
    EXPECT_EQ(+next.cfg.preset, 4);
    EXPECT_EQ(+next.gs.detail_level, 4);
    // The loaded values replace the live ones as after a new start, and the reopened menu should
    // show row 5, which is level 4 plus one.
    game_settings.cfg = next.cfg;
    game_settings.gs = next.gs;
    open();
    EXPECT_EQ(menu().combos[OptionMenu::box_overall].selection, 5);
    EXPECT_EQ(menu().combos[OptionMenu::box_interior].selection, 5);
}

TEST_F(OptionMenuTest, TheDeviceLimitsTheFilterAndShaderRows)
{
    // Set after the menus were built but before opening, so the rows must follow the device as it
    // is when the menu opens. A limit of 4 leaves out the 8x and 16x rows.
    recording_device.caps.max_anisotropy = 4;
    recording_device.caps.ps_major = 1;
    recording_device.caps.ps_minor = 3;
    game_settings.set_mode(2, 2);
    open();
    EXPECT_EQ(rows_of(OptionMenu::box_filter),
              (std::vector<std::string>{"Trilinear", "Anisotropic2x", "Anisotropic4x"}));
    EXPECT_EQ(menu().combos[OptionMenu::box_filter].selection, 2);
    EXPECT_EQ(rows_of(OptionMenu::box_shader), (std::vector<std::string>{"Low"}));
    // A stored level the device does not offer keeps the previous selection.
    game_settings.cfg.anisotropy = 8;
    menu().refresh_controls();
    EXPECT_EQ(menu().combos[OptionMenu::box_filter].selection, 2);
}

TEST_F(OptionMenuTest, TheLightModeStaysOneWhileOpen)
{
    game_settings.set_effects_level(3, nullptr);
    // Makes sure the level really asked for 3. Otherwise finding 1 after opening would not show
    // that the menu changed it.
    ASSERT_EQ(+game_settings.cfg.water_quality, 3);
    open();
    EXPECT_EQ(+game_settings.cfg.water_quality, 1);
}

int display_queries = 0;

TEST_F(OptionMenuTest, AnAntiAliasingChangeReappliesTheDisplayOnceOnApply)
{
    display_queries = 0;
    // Replaces the device's answer with the size already in use, so nothing but the anti-aliasing
    // differs. The count stands for the number of times the display was reapplied. The counter is
    // global, so the lambda needs no capture.
    engine_device.video_settings = [](int32_t* w, int32_t* h, uint8_t* windowed) {
        ++display_queries;
        *w = 1024, *h = 768, *windowed = 1;
    };
    open();
    click_named("OptionMenuApplyButton");
    EXPECT_EQ(display_queries, 0);
    pick(OptionMenu::box_antialias, 3);
    EXPECT_EQ(+video_config.ms_type, 1);
    EXPECT_EQ(+video_config.ms_level, 2);
    EXPECT_EQ(+game_settings.cfg.preset, 4);
    click_named("OptionMenuApplyButton");
    EXPECT_EQ(display_queries, 1);
    // Apply copies the new level into the snapshot. The next Apply then finds no difference, so
    // the count stays at 1.
    EXPECT_EQ(+menu().snapshot.video.ms_level, 2);
    click_named("OptionMenuApplyButton");
    EXPECT_EQ(display_queries, 1);
}

TEST_F(OptionMenuTest, InAGameTheResolutionBoxIsHidden)
{
    for (uint8_t screen : {GameSys::screen_front_end, GameSys::screen_game}) {
        // The plus sign makes the byte an integer, so the trace prints a number and not a
        // character.
        SCOPED_TRACE(+screen);
        game_sys.screen = screen;
        open();
        const DialogObject* box = Menu::object_of(menu().resolution_group);
        const DialogObject* label = Menu::object_of(menu().resolution_text);
        ASSERT_TRUE(box && label);
        EXPECT_EQ(box->is_shown(), screen == GameSys::screen_front_end);
        EXPECT_EQ(label->is_shown(), screen == GameSys::screen_front_end);
        menu().hide();
    }
}

TEST_F(OptionMenuTest, ReleaseWhileOpenRestoresAndAppliesGamma)
{
    open();
    // This sets the gamma to 0.2. Releasing the menu without OK or Cancel has to count as a
    // cancel, for the setting and for the device.
    drag(OptionMenu::slider_gamma, 0.1f);
    const int sets = recording_device.gamma_sets;
    menu().release();
    EXPECT_FLOAT_EQ(+game_settings.cfg.gamma, 1.0f);
    EXPECT_GT(recording_device.gamma_sets, sets);
}

TEST_F(OptionMenuTest, TheTextureListHoldsTheSurfaceAndRoomTypesTextures)
{
    open();
    click_named("OptionMenuGameplayButton");
    // The tab opens on room type 1 and ceilings. Texture 2 is for that room type alone, so it
    // drops out of the list when type 2 is picked below, while texture 1 fits any.
    EXPECT_EQ(menu().textures, (std::vector<int32_t>{1, 2})); // room type 1: ceilings
    pick(OptionMenu::box_room_type, 2);
    EXPECT_EQ(menu().textures, (std::vector<int32_t>{1}));
    click_named("OptionMenuWallsButton");
    EXPECT_EQ(menu().textures, (std::vector<int32_t>{3}));
    click_named("OptionMenuFloorsButton");
    EXPECT_EQ(menu().textures, (std::vector<int32_t>{5}));
}

TEST_F(OptionMenuTest, ASurfaceChangeShowsTheStoredDefaultAndCopiesNothing)
{
    open();
    click_named("OptionMenuGameplayButton");
    ListRecord* row = nullptr;
    // Index 1 is the second row, which holds texture 2.
    ASSERT_TRUE(menu().texture_list.get_row(1, row));
    click(static_cast<OptionMenuTexturePanelRecord*>(row)->background);
    EXPECT_EQ(menu().selected_texture, 2);
    EXPECT_EQ(menu().default_texture(1, OptionMenu::surface_ceiling), 2);
    // Room type 1 uses row 2; the ceiling is the row's third place.
    EXPECT_EQ(+game_settings.gs.room_textures[2][2], 2);
    click_named("OptionMenuWallsButton");
    // The selection now shows the wall's own stored default, which is 0 for none. The 2 chosen for
    // the ceiling must not be carried over.
    EXPECT_EQ(menu().selected_texture, 0);
    EXPECT_EQ(menu().default_texture(1, OptionMenu::surface_wall), 0);
    EXPECT_EQ(+game_settings.gs.room_textures[2][1], 0);
}

TEST_F(OptionMenuTest, WithoutADefaultThePreviewsShowTheRoomsTextures)
{
    open();
    click_named("OptionMenuGameplayButton");
    pick(OptionMenu::box_room_type, 2);
    frames.frame();
    // The ceiling, the wall twice and the floor of room type 2, as given in SetUp. Both wall
    // previews show the same texture because the room has one wall texture.
    const char* expected[] = {"TEX1", "TEX3", "TEX3", "TEX5"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DialogObject* o = Menu::object_of(menu().previews[i]);
        ASSERT_NE(o, nullptr);
        // Starts as null pointers, so a preview without an image stops at the check below instead
        // of going into the string comparison.
        const char* names[4] = {};
        o->get_state_images(0, names);
        ASSERT_NE(names[0], nullptr);
        EXPECT_STREQ(names[0], expected[i]);
    }
}

} // namespace
