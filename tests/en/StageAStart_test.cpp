// The whole program on the demo pack's stage (a) files, headless and under
// a private X server: start-up reaches an empty window through the tables'
// services in the pinned order, and each file start-up cannot do without
// ends it with a message naming that file.
#include "Entry.h"
#include "Services.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "en3d/Camera.h"
#include "en3d/Scene.h"
#include "en3d/SceneServices3d.h"
#include "enfx/AnimRes.h"
#include "enfx/AnimScr.h"
#include "enfx/ModelDir.h"
#include "enfx/ModelRes.h"
#include "ilib/Misc.h"
#include "r3u/R3u.h"
#include "support/RecordingServices.h"
#include "support/TestInstall.h"
#include "support/Xvfb.h"
#include "tables/ObjectRes.h"
#include "units/UnitTables.h"
#include "win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

void post_close_request();

namespace {

constexpr int frames_before_close = 3;

class StageAStart : public testing::Test
{
protected:
    void SetUp() override
    {
        pack.write("SKIPAVI.SYS");
        for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
            const std::string file = plat::module_file_name(m);
            pack.remove(file);
            fs::create_symlink(std::string(TAVRIN_TEST_MODULE_DIR) + "/" + file, pack / file);
        }
        plat::set_module_folder(pack.path().c_str());
        ::setenv("TAVRIN_USER_DIR", (pack / "user").c_str(), 1);
        game_sys.quit = 0;
        game_sys.close_requested = 0;
        install_services();
        services.emplace();
        services->log.on_call = [this](const std::string& call) {
            if (call == "game_flow.game_step" && ++steps == frames_before_close)
                post_close_request();
            // What the tables hold while the game runs.
            if (call == "game_flow.game_run") {
                animations_loaded = m_type_res.loaded;
                Camera* c = scene_services_3d.current_camera();
                camera_while_running = c != nullptr;
                // Once the game has reset its world view, the view's camera
                // is the one in use; it draws the current world, none before
                // a game starts.
                camera_bound = c && c->has_targets() && c->width > 0 && c->height > 0;
                look_at_dialogs();
                models_loaded = model_dir.loaded() && model_res.loaded() && anim_scr.loaded() &&
                                anim_res.loaded();
            }
        };
    }
    void TearDown() override
    {
        services.reset();
        r3u_unload();
        plat::set_module_folder("");
        ::unsetenv("TAVRIN_USER_DIR");
    }

    int run()
    {
        const char* args[] = {"tavrin"};
        return tavrin_entry(1, args);
    }
    size_t position(const std::string& call) { return services->log.position(call); }

    // The dialog store of the pack and what the manager makes of it. The
    // game cycle made the menus before the run; the backdrop made here adds
    // one dialog to theirs, a group over the whole screen.
    void look_at_dialogs()
    {
        dialogs_before = dialog_manager.object_count();
        DialogDesc* desc = nullptr;
        store_has_backdrop = dialog_res_sets.find_desc("MainDummy", desc) && desc->kind == 2 &&
                             (desc->flags & DialogObject::flag_mouse) != 0;
        store_descs = dialog_res_sets.desc_count();
        const uint32_t id = dialog_manager.create_from_desc("MainDummy", 0);
        DialogGroup* group = nullptr;
        if (dialog_manager.find_group(id, group)) {
            backdrop_rect = group->rect;
            root_rect = dialog_manager.root.rect;
        }
        dialogs_with_backdrop = dialog_manager.object_count();
        dialog_manager.remove(id);
    }

    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_pack{pack.path()};
    std::optional<RecordingServices> services;
    int steps = 0;
    uint8_t animations_loaded = 0;
    bool camera_while_running = false, camera_bound = false;
    uint32_t dialogs_before = 99, dialogs_with_backdrop = 0, store_descs = 0;
    bool store_has_backdrop = false;
    DialogRect backdrop_rect, root_rect;
    bool models_loaded = false;
};

using StageAStartDeathTest = StageAStart;

TEST_F(StageAStart, HeadlessTheGameRunsOnTheTablesAndEndsWithZero)
{
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(steps, frames_before_close + 1);
    EXPECT_EQ(animations_loaded, 1); // level 1 from its cache

    // The tables start inside the engine resources and stop inside them.
    const std::vector<std::string> order = {
        "scene.reset_scene",     "table.create_registry",     "table.register_unit_animations",
        "table.load_level",      "ui2d.dialog_res_sets_load", "game_flow.game_init",
        "game_flow.game_deinit", "effect.effects_lists_free", "table.unload",
        "sound.sound3d_shutdown"};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_LT(position(order[i]), services->log.calls.size());
        if (i > 0) {
            EXPECT_LT(position(order[i - 1]), position(order[i]));
        }
    }
    EXPECT_EQ(services->log.count("table.unload"), 1);
    EXPECT_FALSE(ObjectRes::registry_exists());
    EXPECT_EQ(m_type_res.loaded, 0);
}

TEST_F(StageAStart, TheDialogStoreLoadsAndTheBackdropAddsOneDialog)
{
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(store_has_backdrop);
    EXPECT_GE(store_descs, 1u) << "the store holds the later stages' descriptions too";
    EXPECT_GT(dialogs_before, 0u); // the menus'
    EXPECT_LT(services->log.position("menu.init"), services->log.position("game_flow.game_run"));
    EXPECT_EQ(dialogs_with_backdrop, dialogs_before + 1);
    EXPECT_EQ(backdrop_rect.x1, 0);
    EXPECT_EQ(backdrop_rect.y1, 0);
    EXPECT_GT(root_rect.x2, 0);
    EXPECT_EQ(backdrop_rect.x2, root_rect.x2);
    EXPECT_EQ(backdrop_rect.y2, root_rect.y2);
    // The frames drew the dialogs and fed them their input.
    EXPECT_GT(services->log.count("ui2d.layer_reset"), 0);
    EXPECT_GT(services->log.count("ui2d.dialog_process"), 0);
    // Freed with the shell.
    EXPECT_FALSE(dialog_res_sets.is_loaded());
    EXPECT_EQ(dialog_manager.object_count(), 0u);
}

TEST_F(StageAStart, TheEffectsStartAndStopAroundTheTablesAndSounds)
{
    ASSERT_EQ(run(), 0);
    // The models before the scripts that attach them; the animation groups
    // after the tables and sounds they look up; the stop the other way round.
    const std::vector<std::string> order = {"effect.tex_effects_init",
                                            "effect.model_dirs_init",
                                            "effect.particles_models_anims_init",
                                            "table.create_registry",
                                            "table.load_level",
                                            "sound.sound_table_load",
                                            "effect.animation_res_init",
                                            "effect.effects_lists_init",
                                            "game_flow.game_init",
                                            "game_flow.game_deinit",
                                            "effect.effects_lists_free",
                                            "sound.sound_table_free",
                                            "effect.animation_res_free",
                                            "table.unload",
                                            "effect.particles_models_anims_free",
                                            "effect.model_dirs_free",
                                            "effect.tex_effects_free"};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_LT(position(order[i]), services->log.calls.size());
        EXPECT_EQ(services->log.count(order[i]), 1);
        if (i > 0) {
            EXPECT_LT(position(order[i - 1]), position(order[i]));
        }
    }
    // The supplier's resources were up while the game ran, and are gone.
    EXPECT_TRUE(models_loaded);
    EXPECT_FALSE(model_dir.loaded());
    EXPECT_FALSE(model_res.loaded());
    EXPECT_FALSE(anim_scr.loaded());
    EXPECT_FALSE(anim_res.loaded());
}

TEST_F(StageAStart, TheCameraAndSceneAreMadeFirstAndReleasedLast)
{
    ASSERT_EQ(run(), 0);
    // Made before the 2D view and the tables; released after the 2D view,
    // and once more as the display goes.
    const std::vector<std::string> order = {
        "scene.reset_scene",     "scene.create_camera", "ui2d.view_start",
        "table.create_registry", "ui2d.view_stop",      "scene.release_camera_and_scene",
        "sound.sound3d_shutdown"};
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_LT(position(order[i]), services->log.calls.size());
        if (i > 0) {
            EXPECT_LT(position(order[i - 1]), position(order[i]));
        }
    }
    EXPECT_EQ(services->log.count("scene.create_camera"), 1);
    EXPECT_EQ(services->log.count("scene.release_camera_and_scene"), 2);
    EXPECT_TRUE(camera_while_running);
    EXPECT_TRUE(camera_bound); // to the screen buffers
    EXPECT_EQ(scene_services_3d.current_camera(), nullptr);
    EXPECT_EQ(scene_services_3d.default_scene()->sector_count(), 0);
}

TEST_F(StageAStartDeathTest, UnderAnXServerTheWindowOpensAndClosesWithZero)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    // In a child: the video back end is chosen once per process. A box
    // would wait for a click; the alarm ends such a run as a failure.
    EXPECT_EXIT(
        {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("TAVRIN_HEADLESS");
            ::alarm(120);
            const int result = run();
            std::fprintf(stderr, "steps %d loaded %d\n", steps, animations_loaded);
            std::fflush(stderr);
            std::_Exit(result);
        },
        testing::ExitedWithCode(0), "steps 4 loaded 1");
}

TEST_F(StageAStartDeathTest, EachFileStartUpNeedsEndsItNamingTheFile)
{
    const struct
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"RESOURCE/PAL_STD.RES", "PAL_STD\\.RES"},
        {"RESOURCE/T_BASIC.TXR", "T_BASIC\\.TXR"},
        {"RESOURCE/CURSOR.RES", "RESOURCE\\\\CURSOR\\.RES"},
        {"RESOURCE/I_CURSOR.RES", "I_CURSOR\\.RES"},
        {"RESOURCE/STD.SET", "STD\\.SET"},
        {"RESOURCE/m_type.bin", "m_type\\.bin"},
        {"RESOURCE/interface/DLGDESC.SET", "DLGDESC\\.SET"},
        {"RESOURCE/interface/main.dlg", "main\\.dlg"},
        {"RESOURCE/interface/fonts.dbf", "fonts\\.dbf"},
        {"RESOURCE/interface/bitmaps.dbf", "bitmaps\\.dbf"},
        {"RESOURCE/interface/texts.txt", "texts\\.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(pack.remove(c.file));
        EXPECT_EXIT(run(), testing::ExitedWithCode(254), c.message);
        fs::create_symlink(fs::path(TAVRIN_DEMO_PACK_DIR) / c.file, pack / c.file);
    }
}

} // namespace
