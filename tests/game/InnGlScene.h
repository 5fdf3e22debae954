// The Demo Inn's scene for the tests that draw on the gl device in a window
// of a private X server: the demo town with the pack's tables, the world
// view's camera, a frame drawn into the back buffer, read back, kept as a
// PNG in the test output folder and sampled at points of the shown floor.
#pragma once

#include "PackTables.h"
#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/UserFolder.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "enfx/EffectServicesFx.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorSector.h"
#include "floors/FloorTables.h"
#include "ilib/AsyncFile.h"
#include "ilib/Gameset.h"
#include "support/GlEngineDevice.h"
#include "support/PngFile.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "support/Xvfb.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace inn_gl {

constexpr float deg = 0.01745329238474369f;

// The demo town with the pack's tables on the gl device, and a floor the
// test shows in it; the frame drawn, read back and kept as a picture.
class InnGlScene
{
public:
    GlEngineDevice gl;
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    TempDir user;
    std::string saved_folder = std::filesystem::current_path().string();
    GameConfigRecord saved_config = game_settings.cfg;
    GameSettingsRecord saved_game = game_settings.gs;
    CameraLimits saved_limits = camera_limits;
    World* world = nullptr;
    Floor* floor = nullptr;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;
    D3DSURFACE_DESC desc{};
    std::vector<uint32_t> pixels;
    bool started = false;

    // Empty when the scene is up, else why not.
    std::string open(const char* title)
    {
        // The device reads its shaders from the install folder.
        std::filesystem::current_path(pack.path());
        if (std::string why = gl.open(title, 640, 480, GlEngineDevice::Video::display);
            !why.empty())
            return why;
        started = true;
        async_io.mode = 0;
        async_io.init();
        tex_dir.init();
        texture_mgr.init();
        ::setenv("TAVRIN_USER_DIR", user.path().c_str(), 1);
        make_user_folder(nullptr);
        game_settings.cfg.view_distance = 8000;
        game_sys.frame_real_time = 20;
        game_sys.frame_game_time = 20;
        camera_limits.min_pitch = 10.0f * deg;
        camera_limits.max_pitch = 85.0f * deg;
        camera_limits.min_zoom_ext = 300.0f;
        camera_limits.max_zoom_ext = 6000.0f;
        display_modes.select(2);
        dialog_manager.root.flags = DialogManager::root_flags;
        world_array.init_state();
        const int32_t i = world_array.add_new();
        world = world_array.get(i);
        world->load(0, "DEMOW", nullptr);
        world_array.set_current(i);
        world_view.reset();
        world_view.set_view(WorldView::view_overview);
        view_input.set_mode(ViewInput::mode_overview_map);
        pack_tables::load();
        return {};
    }
    void close()
    {
        if (!started) {
            gl.close();
            return;
        }
        unit_array.free_all();
        floor_list.free();
        world_view.free_cameras();
        view_input.free_tools();
        view_input.mode = 0;
        world_array.free_all();
        pack_tables::free();
        object_view_distances = {};
        if (back)
            back->Release();
        if (depth)
            depth->Release();
        texture_mgr.free();
        tex_dir.free();
        async_io.shutdown();
        async_io.mode = -1;
        game_settings.cfg = saved_config;
        game_settings.gs = saved_game;
        camera_limits = saved_limits;
        std::filesystem::current_path(saved_folder);
        ::unsetenv("TAVRIN_USER_DIR");
        gl.close();
    }

    static void frame(bool draw)
    {
        input.x = 512, input.y = 384;
        input.dx = input.dy = input.dz = 0;
        view_input.update();
        world_view.update_mode();
        world_view.update(draw);
    }
    bool draw_to_back_buffer()
    {
        if (sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
            return false;
        sys3d.device->GetDepthStencilSurface(&depth);
        back->GetDesc(&desc);
        world_view.camera3d->set_viewport(back, depth, 0, 0, int32_t(desc.Width) - 1,
                                          int32_t(desc.Height) - 1);
        sys3d.device->SetRenderTarget(0, back);
        return true;
    }
    // The frame drawn last, read back and kept under the name.
    bool shoot(const char* name)
    {
        uint32_t width = 0;
        pixels = GlEngineDevice::read_back(back, width);
        const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        return !pixels.empty() &&
               png_file::write((out / name).string(), desc.Width, desc.Height, pixels);
    }
    // The colour that the frame shows at a point of the floor's frame (from
    // the grid's centre, z above the floor); none off the screen.
    std::array<int, 3> at(float lx, float ly, float z) const
    {
        int32_t x = -1, y = -1;
        const D3DVECTOR p{floor->position.x + lx, floor->position.y + ly, floor->position.z + z};
        if (!world_view.camera3d->world_to_screen(p, x, y) || x < 0 || y < 0 ||
            x >= int32_t(desc.Width) || y >= int32_t(desc.Height))
            return {-1, -1, -1};
        const uint32_t c = pixels[size_t(y) * desc.Width + size_t(x)];
        return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
    }

    // The inn's upper floor from the pack's row, in the town's first sector
    // and shown; empty when it is, else why not.
    std::string show_floor()
    {
        if (!draw_to_back_buffer())
            return "no back buffer";
        frame(false);
        floor = floor_list.get(floor_list.add_new(floor_res.find("INNFLOOR")));
        if (!floor || !floor->cells)
            return "no floor from the pack's row";
        floor->set_position(4096.0f, 4096.0f, floor->position.z);
        floor->set_world_sector(world->get_sector(1));
        world_view.focus_floor = floor->number;
        floor->show_now();
        game_settings.gs.room_brightness = 1.0f;
        floor->apply_brightness();
        return {};
    }
    // The overview camera in front of the floor and a little above, and
    // three frames drawn.
    static void look_from_front()
    {
        CameraView v = world_view.camera(WorldView::view_overview)->target;
        v.focus = {4096.0f, 4096.0f, 60.0f};
        v.heading = 90.0f * deg;
        v.pitch = 30.0f * deg;
        v.distance = 1400.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        draw_frames();
    }
    static void draw_frames()
    {
        for (int i = 0; i < 3; ++i) {
            ++game_sys.total_real_time;
            frame(true);
        }
    }
};

// Runs a scene in a child under a private X server (SDL picks its video
// driver once per process): the line its run gives must match the pattern.
template <class Scene> void expect_run_shows(const char* pattern)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to open a window on";
    EXPECT_EXIT(
        {
            std::string seen;
            {
                Scene scene;
                const std::string why = scene.open();
                seen = why.empty() ? scene.run() : "not up: " + why;
                scene.close();
            }
            std::fprintf(stderr, "%s\n", seen.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), pattern);
}

} // namespace inn_gl
