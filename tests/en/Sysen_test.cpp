/*
 * Drives the one global game_sys object through window messages, focus changes and the start and
 * stop of its resources, and checks what it leaves in the other globals. A recording device layer
 * replaces the entries of engine_device, and its calls go to the log that the recording services
 * use, so one list shows the order across both. The replaced entries read file-level flags when
 * they are called, which lets a test turn a step into a failure after the layer is installed.
 * Because nearly all state here is global, each fixture sets it before a test and puts most of it
 * back afterwards. The last two tests need no fixture and call free functions and the screenshot
 * naming directly.
 */
#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/KeyFocusChain.h"
#include "en/KeyState.h"
#include "en/Mousecr.h"
#include "en/UserFolder.h"
#include "ilib/AsyncFile.h"
#include "ilib/Gameset.h"
#include "ilib/TxtRes.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "win32/MsgBox.h"
#include "window/WindowMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The device's calls go to the same log as the services' calls.
ServiceLog* device_log = nullptr;
// Calls are dropped while device_log is null. That is the case in the window procedure tests,
// which install the same device layer but keep no log.
void record(const char* call)
{
    if (device_log)
        device_log->add(call);
}

// Read by the device entries at each call, not when they are installed, so a test can change them
// between two starts. They outlive a test, so the fixtures set the ones they depend on again in
// SetUp.
bool device_windowed = false;
bool device_up = true;
int buffers_result = 1;

// A device layer that only says what is asked of it.
void install_recording_device()
{
    // The table is reset first, so an entry that a test replaced itself, such as save_screen or
    // ready, does not stay behind when the recorder is installed again.
    reset_engine_device();
    engine_device.init_device = [] {
        record("device.init");
        return device_up;
    };
    engine_device.release_device = [] { record("device.release_device"); };
    engine_device.bind_display = [](const char*) { record("display.bind"); };
    engine_device.attach_buffers = [] {
        record("buffers.attach");
        return buffers_result;
    };
    engine_device.release_display = [] { record("display.release"); };
    engine_device.textures_init = [] { record("textures.init"); };
    engine_device.textures_free = [] { record("textures.free"); };
    engine_device.hdr_supported = [] { return true; };
    engine_device.windowed = [] { return device_windowed; };
    engine_device.save_video_settings = [] { record("video.save"); };
}

// ---- the window procedure

struct Received
{
    std::vector<int> messages;
} received;

// Keeps the message number alone; the tests compare which messages arrived and in what order, not
// their parameters.
void receiver_callback(void*, int32_t msg, intptr_t, intptr_t)
{
    received.messages.push_back(msg);
}

// Puts one receiver with the focus into the global key_focus_chain and sends messages straight to
// game_sys.window_proc. No real window exists, so what a message did is read from the return
// value, from the receiver's list and from game_sys.
class WindowProcTest : public testing::Test
{
protected:
    void SetUp() override
    {
        install_recording_device();
        device_windowed = false;
        received.messages.clear();
        receiver.init(receiver_callback, nullptr);
        key_focus_chain.add(&receiver);
        key_focus_chain.set_focus(&receiver);
        // Cleared a second time, after joining the chain, so that anything delivered by add or
        // set_focus is not counted as the result of a test's message.
        received.messages.clear();
        key_state.clear();
        game_sys.close_requested = 0;
        // -1 marks that no volume is saved. Deactivating replaces it with the current volume and
        // activating sets it back to -1, so a test must begin from -1 to see either happen.
        game_sys.saved_music_volume = game_sys.saved_sound_volume = -1.0f;
    }
    void TearDown() override
    {
        // The focus is dropped before the receiver leaves the chain. The receiver is a member of
        // the fixture and dies with it, so the global chain must hold no pointer to it after this.
        key_focus_chain.set_focus(nullptr);
        key_focus_chain.remove(&receiver);
        game_sys.close_requested = 0;
        game_sys.active = game_sys.inactive = 0;
        game_sys.saved_music_volume = game_sys.saved_sound_volume = -1.0f;
        reset_engine_device();
    }
    plat::LResult send(uint32_t msg, plat::WParam w = 0, plat::LParam l = 0, bool to_window = true)
    {
        // The address of window_stand_in serves only as a window handle that is not null; with
        // to_window false the handle is null, for the messages that are treated differently
        // without a window.
        return game_sys.window_proc(to_window ? &window_stand_in : nullptr, msg, w, l);
    }

    int window_stand_in = 0;
    KeyFocusReceiver receiver;
};

TEST_F(WindowProcTest, KeysReachTheKeyStateThenTheFocusRingAndGoOn)
{
    // The counter is global and clearing the key state need not set it to zero, so the test
    // compares it with its value before the key.
    const uint32_t before = key_state.event_count();
    EXPECT_EQ(send(plat::wm_keydown, 'A', 1), 0);
    EXPECT_GT(key_state.event_count(), before);
    EXPECT_EQ(received.messages, std::vector<int>({2}));
}

std::vector<std::string> saved_screens;

// The Print key sends only its release; that takes a screenshot into the
// next free name.
TEST_F(WindowProcTest, PrintKeyTakesAScreenshot)
{
    TempDir dir;
    ScopedChdir here(dir.path());
    saved_screens.clear();
    // Replaces the saving itself, so no picture is written. The list records the chosen name and
    // the format, for example "ScreenShot\Tavrin-000.JPG jpeg".
    engine_device.save_screen = [](const char* file, bool bmp) {
        saved_screens.push_back(std::string(file) + (bmp ? " bmp" : " jpeg"));
        return true;
    };
    // Three messages, one picture: the release of Print takes it, while a press of Print and the
    // release of another key must add nothing to the list.
    send(plat::wm_keyup, plat::vk_snapshot);
    send(plat::wm_keydown, plat::vk_snapshot);
    send(plat::wm_keyup, 'A');
    EXPECT_EQ(saved_screens, std::vector<std::string>({"ScreenShot\\Tavrin-000.JPG jpeg"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ScreenShot"));
}

TEST_F(WindowProcTest, CloseOnlyRequestsAndStopsThere)
{
    EXPECT_EQ(send(plat::wm_close), 0);
    EXPECT_EQ(game_sys.close_requested, 1);
    EXPECT_EQ(game_sys.quit, 0);
    EXPECT_EQ(game_sys.window, nullptr); // nothing destroyed
    EXPECT_TRUE(received.messages.empty());
}

TEST_F(WindowProcTest, CopyAndCutNeedAWindowAndStopAfterTheRing)
{
    // Without a window the message ends before the focus ring and answers 0, so the receiver sees
    // nothing.
    EXPECT_EQ(send(plat::wm_copy, 0, 0, false), 0);
    EXPECT_TRUE(received.messages.empty());
    EXPECT_EQ(send(plat::wm_copy), 1);
    EXPECT_EQ(received.messages, std::vector<int>({5}));
    received.messages.clear();
    // One cut message reaches the receiver as two, 5 and then 6. The 5 is the number a copy sends,
    // so the receiver is told to copy before it is told to cut.
    EXPECT_EQ(send(plat::wm_cut), 1);
    EXPECT_EQ(received.messages, std::vector<int>({5, 6}));
}

TEST_F(WindowProcTest, AltMenuIsSwallowedOtherCommandsPassOn)
{
    EXPECT_EQ(send(plat::wm_syscommand, 0xF100), 1);
    EXPECT_EQ(send(plat::wm_syscommand, 0xF020), 0);
}

TEST_F(WindowProcTest, ActivationInAWindowIsTheGameObjectsElseTheBaseWindows)
{
    // Windowed: the game object takes it and answers 1.
    device_windowed = true;
    // A zero parameter means the program loses the activation, a one that it gains it. The flags
    // active and inactive are checked as a pair and must swap each time.
    EXPECT_EQ(send(plat::wm_activateapp, 0), 1);
    EXPECT_EQ(game_sys.active, 0);
    EXPECT_EQ(game_sys.inactive, 1);
    EXPECT_NE(game_sys.saved_music_volume, -1.0f); // the system object's deactivate ran
    EXPECT_EQ(send(plat::wm_activateapp, 1), 1);
    EXPECT_EQ(game_sys.active, 1);
    EXPECT_EQ(game_sys.inactive, 0);
    EXPECT_EQ(game_sys.saved_music_volume, -1.0f);

    // Full screen: it reaches the base window, which answers as the default.
    device_windowed = false;
    // Set to 0 first, so that the 1 found at the end can only come from the full-screen messages
    // sent in between.
    game_sys.repaint = 0;
    EXPECT_EQ(send(plat::wm_activateapp, 0), 0);
    EXPECT_EQ(game_sys.inactive, 1);
    EXPECT_EQ(send(plat::wm_activateapp, 1), 0);
    EXPECT_EQ(game_sys.inactive, 0);
    EXPECT_EQ(game_sys.repaint, 1);
}

TEST_F(WindowProcTest, LosingTheFocusTwiceSavesTheVolumesOnceAndRestoresWholeNumbers)
{
    // The settings record is packed: its floats are read by value.
    auto music = [] { return float{game_settings.cfg.music_volume}; };
    auto sound = [] { return float{game_settings.cfg.sound_volume}; };
    // 42.7 tells cutting off from rounding: it must come back as 42, where rounding would give 43.
    // 13.2 would give 13 either way.
    game_settings.cfg.music_volume = 42.7f;
    game_settings.cfg.sound_volume = 13.2f;
    game_sys.deactivate();
    // The first call saved 42.7 and set the volume to 0. Were the second to save again, it would
    // store that 0 and the music would stay silent after the focus returns.
    game_sys.deactivate();
    EXPECT_EQ(music(), 0.0f);
    EXPECT_FLOAT_EQ(game_sys.saved_music_volume, 42.7f);
    game_sys.activate();
    EXPECT_EQ(music(), 42.0f);
    EXPECT_EQ(sound(), 13.0f);
    EXPECT_EQ(game_sys.saved_music_volume, -1.0f);
    // Nothing is saved any more (-1), so a second gain must leave the volume at 42 and not write
    // the mark into the settings.
    game_sys.activate();
    EXPECT_EQ(music(), 42.0f);
}

// ---- the engine resources

// The demo pack's start-up files in a temporary install folder, with every
// service and the device recorded in one log.
class ResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Works on a copy, since the tests rename and overwrite files in RESOURCE. The working
        // folder is already the temporary one here, because in_dir is a member and is built before
        // SetUp runs.
        std::filesystem::copy(std::string(TAVRIN_DEMO_PACK_DIR) + "/RESOURCE", dir / "RESOURCE",
                              std::filesystem::copy_options::recursive);
        std::memcpy(saved_folder_, user_folder, sizeof saved_folder_);
        // The trailing slash is needed: file names are appended to user_folder directly, as in
        // user_folder + "CONFIG.DAT".
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        install_recording_device();
        device_up = true;
        buffers_result = 1;
        device_log = &log;
        // Runs when a call is logged and asks the matching watches about the state at that moment.
        // A finished step gives, for instance, "ui2d.help_load after the cursor", an unfinished
        // one "ui2d.help_load before the cursor".
        log.on_call = [this](const std::string& call) {
            for (const Watch& w : watches)
                if (w.call == call)
                    noted.push_back(call + (w.done() ? " after " : " before ") + w.step);
        };
    }
    void TearDown() override
    {
        // Cleared because it points into services, a member that is destroyed with the fixture.
        device_log = nullptr;
        reset_engine_device();
        std::memcpy(user_folder, saved_folder_, sizeof saved_folder_);
    }

    // At a call, whether one of the engine's own steps has been done.
    struct Watch
    {
        std::string call;
        std::string step;
        std::function<bool()> done;
    };

    // The order of these members matters. in_dir is built from dir and destroyed before it, so the
    // program has left the folder by the time dir goes; log is a reference into services and must
    // follow it.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    char saved_folder_[sizeof user_folder] = {};
    RecordingServices services;
    ServiceLog& log = services.log;
    std::vector<Watch> watches;
    std::vector<std::string> noted;
};

using ResourcesDeathTest = ResourcesTest;

TEST_F(ResourcesTest, StartAndStopRunInTheirFixedOrders)
{
    // These steps make no logged call of their own, so the list of calls cannot place them. Each
    // watch ties one to the next logged call that must come after it.
    watches = {
        {"ui2d.fonts_init_all", "the basic texts", [] { return basic_texts.loaded == 1; }},
        {"ui2d.help_load", "the cursor",
         [] { return mousecr.shape_count == Mousecr::shape_last_tool; }},
        {"effect.tex_effects_init", "the standard set", [] { return gameset.set_open == 1; }},
    };
    ASSERT_EQ(game_sys.start_resources(), 1);
    EXPECT_EQ(async_io.initialized, 1u);
    EXPECT_EQ(basic_texts.loaded, 1);
    // current_set counts from 1, so the set's entry is at current_set - 1.
    EXPECT_STREQ(gameset.set_list[gameset.current_set - 1].name, "STD");
    // The demo pack's own words and cursors.
    EXPECT_STREQ(basic_texts.am(), "am");
    EXPECT_STREQ(basic_texts.date_text_alt(24, 12, 2009), "24.12.2009");
    EXPECT_EQ(mousecr.shape_count, Mousecr::shape_last_tool);
    const std::vector<std::string> start = {"device.init",
                                            "display.bind",
                                            "buffers.attach",
                                            "textures.init",
                                            "scene.reset_scene",
                                            "scene.create_camera",
                                            "scene.hdr_init",
                                            "ui2d.view_start",
                                            "sound.sound3d_init",
                                            "sound.music_init",
                                            "sound.music_change_volume",
                                            "sound.sound_fx_set_volume",
                                            "ui2d.fonts_init_all",
                                            "ui2d.help_load",
                                            "effect.tex_effects_init",
                                            "effect.model_dirs_init",
                                            "scene.bone_names_init",
                                            "effect.particles_models_anims_init",
                                            "table.create_registry",
                                            "table.register_unit_animations",
                                            "table.load_level",
                                            "sound.sound_table_load",
                                            "effect.animation_res_init",
                                            "path.navmesh_init_table",
                                            "effect.effects_lists_init"};
    // The whole list is compared, so a call that is missing, added, repeated or moved fails the
    // test. A new start-up step has to be entered here at its place.
    EXPECT_EQ(log.calls, start);
    EXPECT_EQ(log.texts_of("ui2d.fonts_init_all"),
              std::vector<std::string>({"font_verdana_10_bold"}));
    EXPECT_EQ(log.texts_of("ui2d.help_load"), std::vector<std::string>({"HELP.RES"}));
    EXPECT_EQ(noted, std::vector<std::string>({"ui2d.fonts_init_all after the basic texts",
                                               "ui2d.help_load after the cursor",
                                               "effect.tex_effects_init after the standard set"}));

    log.clear();
    noted.clear();
    // The watches now ask for the undoing: a step is done when its state is gone or, for the
    // settings, when the file is on disk.
    watches = {
        {"ui2d.help_free", "the set archives", [] { return gameset.ready == 0; }},
        {"ui2d.fonts_free_all", "the cursor", [] { return mousecr.shape_count == 0; }},
        {"video.save", "the settings",
         [] { return std::filesystem::exists(std::string(user_folder) + "CONFIG.DAT"); }},
        {"sound.music_shutdown", "the loader", [] { return async_io.initialized == 0u; }},
    };
    game_sys.stop_resources();
    // Mostly the start in reverse, but not exactly: the sound table is freed before the animation
    // resources although it was also loaded before them, and release_camera_and_scene is called
    // twice, before and after the HDR and texture release. The device goes last, after everything
    // that was built on it.
    const std::vector<std::string> stop = {"effect.effects_lists_free",
                                           "path.navmesh_free_table",
                                           "sound.sound_table_free",
                                           "effect.animation_res_free",
                                           "table.unload",
                                           "effect.particles_models_anims_free",
                                           "scene.bone_names_free",
                                           "effect.model_dirs_free",
                                           "effect.tex_effects_free",
                                           "ui2d.help_free",
                                           "ui2d.fonts_free_all",
                                           "video.save",
                                           "game_flow.profile_free",
                                           "ui2d.view_stop",
                                           "scene.release_camera_and_scene",
                                           "scene.hdr_release",
                                           "textures.free",
                                           "scene.release_camera_and_scene",
                                           "display.release",
                                           "sound.music_shutdown",
                                           "sound.sound3d_shutdown",
                                           "device.release_device"};
    EXPECT_EQ(log.calls, stop);
    EXPECT_EQ(noted,
              std::vector<std::string>(
                  {"ui2d.help_free after the set archives", "ui2d.fonts_free_all after the cursor",
                   "video.save after the settings", "sound.music_shutdown after the loader"}));
    EXPECT_EQ(async_io.initialized, 0u);
    EXPECT_EQ(gameset.ready, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "CONFIG.DAT"));
}

TEST_F(ResourcesTest, NoDeviceOrNoScreenBufferStopsTheStart)
{
    device_up = false;
    EXPECT_EQ(game_sys.start_resources(), 0);
    EXPECT_EQ(log.calls, std::vector<std::string>({"device.init"}));

    device_up = true;
    // The device comes up this time, but attaching the buffers answers 0. That must be the last
    // call made, and the loader must not have been initialised.
    buffers_result = 0;
    log.clear();
    EXPECT_EQ(game_sys.start_resources(), 0);
    EXPECT_EQ(log.calls.back(), "buffers.attach");
    EXPECT_EQ(async_io.initialized, 0u);
}

TEST_F(ResourcesDeathTest, MissingBasicTextsOrStandardSetEndTheStartNamingFileAndFolder)
{
    struct Case
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"RESOURCE/T_BASIC.TXR", "T_BASIC\\.TXR \\(looked in "},
        {"RESOURCE/STD.SET", "RESOURCE\\\\STD\\.SET \\(looked in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::path moved = dir / "moved";
        std::filesystem::rename(dir / c.file, moved);
        // The start ends the process, so it runs in a child process and this one goes on to the
        // next case. The file is moved away before the child begins, so the child finds it
        // missing. The text is a regular expression, hence the escaped dots, brackets and
        // backslashes.
        EXPECT_EXIT(game_sys.start_resources(), testing::ExitedWithCode(254),
                    std::string(c.message) + dir.path() + "\\)\\.");
        std::filesystem::rename(moved, dir / c.file);
    }
}

// Boxes the start showed, by their text.
std::vector<std::string> start_boxes;
// Answers with the default for the box's style, so the start continues without anyone to press a
// button.
int collect_start_box(const char* text, const char*, uint32_t style)
{
    start_boxes.emplace_back(text);
    return plat::default_answer(style);
}

// A damaged cursor image file is said once, at the start, and the start goes
// on with what the file holds; the pack's own file says nothing.
TEST_F(ResourcesTest, ADamagedCursorImageFileIsReportedAtTheStart)
{
    plat::set_box_answer_hook(collect_start_box);
    struct Case
    {
        const char* what;
        std::string bytes; // empty: the pack's own file
        const char* box;   // the box's text, null when none
    };
    TestRandom random(48);
    std::string noise(3000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random.below(256));
    const Case cases[] = {
        {"the pack's file", "", nullptr},
        {"random bytes", noise,
         "Damaged file RESOURCE\\I_CURSOR.RES: cursor shape 1 has no "
         "whole image."},
        {"cut short", "", "Damaged file RESOURCE\\I_CURSOR.RES: cursor shape "},
    };
    const std::filesystem::path file = dir / "RESOURCE/I_CURSOR.RES";
    // Read once before the loop, because each case overwrites the file.
    const std::string pack = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_boxes.clear();
        std::string bytes = c.bytes;
        // Empty bytes cover two cases. With a box expected, the first half of the pack's file is
        // written, which cuts it short; with none expected, the line below writes the whole file.
        if (c.box && bytes.empty())
            bytes = pack.substr(0, pack.size() / 2);
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the start reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << (c.box ? bytes : pack);
        ASSERT_EQ(game_sys.start_resources(), 1);
        EXPECT_EQ(mousecr.initialised, 1);
        if (!c.box) {
            // The text after the check is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(start_boxes.empty()) << start_boxes.front();
        } else {
            ASSERT_EQ(start_boxes.size(), 1u);
            // Finding the text at position 0 means the box begins with it. The whole box is not
            // compared, because the cut-short case does not fix which shape is named.
            EXPECT_EQ(start_boxes[0].rfind(c.box, 0), 0u) << start_boxes[0];
        }
        // A focus gain of a ready device builds the cursor again, silently.
        engine_device.ready = [] { return true; };
        engine_device.back_buffer_count = [] { return 1u; };
        // Losing the focus drops the cursor and gaining it builds it again from the same file,
        // damaged or not. The count of boxes must stay what it was after the start.
        game_sys.deactivate();
        EXPECT_EQ(mousecr.initialised, 0);
        game_sys.activate();
        // Puts the recorder back, so that the stop below and the next case's start do not run with
        // the ready and back_buffer_count set above.
        install_recording_device();
        EXPECT_EQ(mousecr.initialised, 1);
        EXPECT_EQ(start_boxes.size(), c.box ? 1u : 0u);
        game_sys.stop_resources();
    }
    plat::set_box_answer_hook(nullptr);
}

TEST(EngineCallbacks, ReflectionDistanceAndModelKeys)
{
    // The distance is already squared: 4000000 is 2000 times 2000.
    EXPECT_EQ(reflection_max_distance_sq(), 4000000.0f);
    // Starts at 7 so that the 0 found afterwards shows that the call wrote it, even though it
    // returned null.
    int16_t slot = 7;
    EXPECT_EQ(acquire_model_by_name(nullptr, "chair", &slot), nullptr);
    EXPECT_EQ(slot, 0); // no model resource yet
    D3DVECTOR p{1, 2, 3};
    current_camera_position(&p);
    EXPECT_EQ(p.x, 0.0f);
    // A null target is accepted; the check is simply that the call returns.
    current_camera_position(nullptr);
}

TEST(Screenshots, NextFreeNumberPerFormat)
{
    TempDir dir;
    ScopedChdir here(dir.path());
    // Numbers 000 to 004 are taken, so the next JPG must be 005. The names are relative, which is
    // why the working folder is changed first.
    for (int i = 0; i < 5; ++i)
        dir.write("ScreenShot/Tavrin-00" + std::to_string(i) + ".JPG", "x");
    char name[300];
    ASSERT_TRUE(Sysen::screenshot_name(name, sizeof name, false));
    EXPECT_STREQ(name, "ScreenShot\\Tavrin-005.JPG");
    // The formats are numbered apart: five JPG files leave the first BMP at 000.
    ASSERT_TRUE(Sysen::screenshot_name(name, sizeof name, true));
    EXPECT_STREQ(name, "ScreenShot\\Tavrin-000.BMP");
}

} // namespace
