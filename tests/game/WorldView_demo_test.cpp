// The world view over the demo world DEMOW on the built pack, headless:
// from a reset with the overview and its input mode, scripted input frames
// (wheel, right-button drag, arrow) zoom, turn and pan the camera over the
// ground with S00 active; the sectors
// stream with the view distance and stay until 4000 units farther; an item
// of the pack placed in the town is drawn, not faded out. On the gl device
// frames of the overview are drawn, read back and kept as PNGs in the test
// output folder: the ground, the town's own sky and the placed item.
#include "PackTables.h"
#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/UserFolder.h"
#include "en2d/WheelOwner.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/GameObject.h"
#include "en3d/QuadChainFx.h"
#include "en3d/Scene.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "enfx/EffectServicesFx.h"
#include "ilib/AsyncFile.h"
#include "ilib/Gameset.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "support/GlEngineDevice.h"
#include "support/NullSys3D.h"
#include "support/PngFile.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "units/UnitTables.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float deg = 0.01745329238474369f;

class WorldViewDemoTest : public ::testing::Test
{
protected:
    // A test that draws on the null device makes it; it outlives the tear-down.
    std::unique_ptr<NullSys3D> null_device;
    IDirect3DSurface9* null_back = nullptr;
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    TempDir user;
    std::string saved_folder = fs::current_path().string();
    GameConfigRecord saved_config = game_settings.cfg;
    CameraLimits saved_limits = camera_limits;
    World* world = nullptr;

    void SetUp() override
    {
        ::setenv("TAVRIN_USER_DIR", user.path().c_str(), 1);
        make_user_folder(nullptr);
        fs::current_path(pack.path());
        game_settings.cfg.view_distance = 8000;
        game_settings.cfg.mouse_value = 1.5f;    // zoom speed
        game_settings.cfg.camera_input_b = 1.5f; // scroll speed
        game_settings.cfg.camera_input_c = 1.5f; // rotation speed
        game_settings.cfg.camera_input_a = 0.0f; // no camera lock
        game_sys.frame_real_time = 20;
        game_sys.frame_game_time = 20;
        // The pack's CAMERA values.
        camera_limits.min_pitch = 10.0f * deg;
        camera_limits.max_pitch = 85.0f * deg;
        camera_limits.min_zoom_ext = 600.0f;
        camera_limits.max_zoom_ext = 6000.0f;
        camera_limits.zoom_rate_ext = 200.0f;
        display_modes.select(2);
        dialog_manager.root.flags = DialogManager::root_flags;
        clear_input();
        world_array.init_state();
        const int32_t i = world_array.add_new();
        world = world_array.get(i);
        world->load(0, "DEMOW", nullptr);
        world_array.set_current(i);
        // The game start: the overview with its input mode.
        world_view.reset();
        world_view.set_view(WorldView::view_overview);
        view_input.set_mode(ViewInput::mode_overview_map);
        CameraView v = world_view.camera(3)->target;
        v.focus = {4096.0f, 4096.0f, 0.0f};
        world_view.camera(3)->init_states(v, v);
    }
    void TearDown() override
    {
        item_array.clear();
        item = nullptr;
        world_view.free_cameras();
        view_input.free_tools();
        view_input.mode = 0;
        world_array.free_all();
        if (tables_loaded)
            pack_tables::free();
        object_view_distances = {};
        if (null_back)
            null_back->Release();
        game_settings.cfg = saved_config;
        camera_limits = saved_limits;
        clear_input();
        fs::current_path(saved_folder);
        ::unsetenv("TAVRIN_USER_DIR");
    }

    WorldSector& s00() { return *world->get_sector(1); }

    // The pack's tables from their caches and its models, as the game's
    // start and data load make them.
    void load_pack_items()
    {
        pack_tables::load();
        tables_loaded = true;
    }
    // The pack's front desk placed at (x, y) on the ground of the town,
    // with the sector active, as the game places an item.
    Item* place_desk(float x, float y)
    {
        const int32_t type = item_res.find("DEMO\\FDESK01");
        EXPECT_GT(type, 0);
        item = item_array.get(item_array.add_item(type));
        if (!item)
            return nullptr;
        item->set_world(world);
        item->relocate(x, y, 0.0f);
        return item;
    }
    Item* item = nullptr;
    bool tables_loaded = false;
    static void clear_input()
    {
        input.x = 512;
        input.y = 384;
        input.dx = input.dy = input.dz = 0;
        input.right = 0;
        input.arrows = 0;
        input.modifiers = 0;
        wheel_owned_by_interface = 0;
    }
    // The shell's input step, then the game step.
    static void frame(bool draw = false)
    {
        view_input.update();
        world_view.update_mode();
        world_view.update(draw);
    }
};

TEST_F(WorldViewDemoTest, ScriptedFramesZoomTurnAndPanOverTheGround)
{
    frame();
    ASSERT_EQ(s00().load_state, WorldSector::active);
    const CameraView first = world_view.camera3d->get_view();
    EXPECT_FLOAT_EQ(first.distance, 2000.0f);
    EXPECT_EQ(world_view.camera3d->scene, world->scene);
    const float ground = first.focus.z;

    // Three wheel notches in: 200 a notch at zoom speed 1.5.
    for (int i = 0; i < 3; ++i) {
        input.dz = 120;
        frame();
    }
    clear_input();
    frame();
    EXPECT_FLOAT_EQ(world_view.camera3d->get_view().distance, 1100.0f);

    // A right-button drag turns the camera.
    for (int i = 0; i < 5; ++i) {
        input.right = 2;
        input.dx = 20;
        frame();
    }
    clear_input();
    frame();
    const float turned = world_view.camera3d->get_view().heading - first.heading;
    EXPECT_LT(turned, -0.1f);

    // The Up arrow pans along the heading for a second.
    for (int i = 0; i < 50; ++i) {
        input.arrows = 0x4;
        frame();
    }
    clear_input();
    frame();
    const CameraView panned = world_view.camera3d->get_view();
    const float moved = std::hypot(panned.focus.x - first.focus.x, panned.focus.y - first.focus.y);
    EXPECT_GT(moved, 100.0f);
    EXPECT_EQ(s00().load_state, WorldSector::active);
    // The focus stays on the ground and inside the band 3500 off the scene's edge.
    EXPECT_LT(std::fabs(panned.focus.z - ground), 1000.0f);
    const float* b = world->scene->bounds;
    EXPECT_GE(panned.focus.x, b[0] + 3500.0f);
    EXPECT_LE(panned.focus.x, b[3] - 3500.0f);
    EXPECT_GE(panned.focus.y, b[1] + 3500.0f);
    EXPECT_LE(panned.focus.y, b[4] - 3500.0f);
    EXPECT_TRUE(world_view.camera3d->is_fog_enabled());
}

TEST_F(WorldViewDemoTest, SectorsLoadWithinTheViewDistanceAndStayUntilFourThousandFarther)
{
    // The free view has no clamps: its focus goes where it is put.
    world_view.set_view(WorldView::view_free);
    auto put = [](float x) {
        CameraView v = world_view.camera(2)->target;
        v.focus = {x, 4096.0f, 0.0f};
        world_view.camera(2)->init_states(v, v);
        frame();
    };
    const float edge = s00().box.max.x;
    put(4096.0f);
    ASSERT_EQ(s00().load_state, WorldSector::active);
    put(edge + 11000.0f); // beyond the view distance, within the keep box
    EXPECT_EQ(s00().load_state, WorldSector::active);
    put(edge + 12500.0f);
    EXPECT_EQ(s00().load_state, WorldSector::inactive);
    put(edge + 11000.0f); // kept boxes do not load
    EXPECT_EQ(s00().load_state, WorldSector::inactive);
    put(edge + 7900.0f);
    EXPECT_EQ(s00().load_state, WorldSector::active);
}

// An item of the pack placed in the town is drawn: its actor is not faded
// out however near the camera stands.
TEST_F(WorldViewDemoTest, APlacedItemOfThePackIsDrawnNotFadedOut)
{
    null_device = std::make_unique<NullSys3D>();
    ASSERT_TRUE(null_device->ok());
    ASSERT_EQ(sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &null_back), D3D_OK);
    world_view.camera3d->set_viewport(null_back, nullptr, 0, 0, 639, 479);
    load_pack_items();
    frame();
    ASSERT_EQ(s00().load_state, WorldSector::active);
    Item* desk = place_desk(4096.0f, 4096.0f);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(desk->actor, nullptr);
    for (int i = 0; i < 5; ++i) {
        ++game_sys.total_real_time;
        frame(true);
    }
    EXPECT_EQ(object_view_distances.object, 8000.0f);
    EXPECT_EQ(desk->actor->alpha_2, 255);
}

// The overview drawn on the gl device through the world view's own frame.
class WorldViewDemoGlTest : public WorldViewDemoTest
{
protected:
    GlEngineDevice gl;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;

    void SetUp() override
    {
        // The device reads its shaders from the install folder.
        fs::current_path(pack.path());
        if (const std::string why = gl.open("world view"); !why.empty()) {
            GTEST_SKIP() << why;
        }
        async_io.mode = 0;
        async_io.init();
        tex_dir.init();
        texture_mgr.init();
        WorldViewDemoTest::SetUp();
    }
    void TearDown() override
    {
        if (gl.started()) {
            WorldViewDemoTest::TearDown();
            if (back)
                back->Release();
            if (depth)
                depth->Release();
            texture_mgr.free();
            tex_dir.free();
            async_io.shutdown();
            async_io.mode = -1;
        }
        gl.close();
    }

    // The world view's camera on the back buffer.
    void draw_to_back_buffer()
    {
        ASSERT_EQ(sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        sys3d.device->GetDepthStencilSurface(&depth);
        back->GetDesc(&desc);
        world_view.camera3d->set_viewport(back, depth, 0, 0, int32_t(desc.Width) - 1,
                                          int32_t(desc.Height) - 1);
        sys3d.device->SetRenderTarget(0, back);
    }
    // The frame drawn last, read back and kept under the name.
    void shoot(const char* name)
    {
        uint32_t width = 0;
        pixels = GlEngineDevice::read_back(back, width);
        ASSERT_FALSE(pixels.empty());
        const fs::path out(TAVRIN_TEST_OUTPUT_DIR);
        std::error_code ec;
        fs::create_directories(out, ec);
        EXPECT_TRUE(png_file::write((out / name).string(), desc.Width, desc.Height, pixels));
    }
    // Red, green and blue of the pixel at (x, y) of the last shot.
    std::array<int, 3> rgb(uint32_t x, uint32_t y) const
    {
        const uint32_t c = pixels[size_t(y) * desc.Width + x];
        return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
    }

    D3DSURFACE_DESC desc{};
    std::vector<uint32_t> pixels;
};

TEST_F(WorldViewDemoGlTest, AFrameOfTheOverviewIsDrawnAndKept)
{
    draw_to_back_buffer();
    frame();
    ASSERT_EQ(s00().load_state, WorldSector::active);
    ++game_sys.total_real_time;
    frame(true);
    shoot("world_view_overview.png");

    // The focus is in the middle of the screen, on the grass.
    const auto c = rgb(desc.Width / 2, desc.Height / 2);
    EXPECT_GT(c[1], 20) << "the ground is drawn";
    EXPECT_GT(c[1], c[0]);
    EXPECT_GT(c[1], c[2]);

    // With the screen glow option the frame makes its glow chain once.
    EXPECT_EQ(world_view.quad_fx, nullptr);
    game_settings.cfg.world_view_option = 1;
    frame(true);
    QuadChainFx* glow = world_view.quad_fx;
    EXPECT_NE(glow, nullptr);
    frame(true);
    EXPECT_EQ(world_view.quad_fx, glow);
}

// The town seen low: its own sky above the horizon, the ground below and
// the pack's front desk at the focus, drawn through the world view.
TEST_F(WorldViewDemoGlTest, TheTownShowsItsSkyTheGroundAndAPlacedItem)
{
    draw_to_back_buffer();
    load_pack_items();
    frame();
    ASSERT_NE(place_desk(4096.0f, 4096.0f), nullptr);
    CameraView v = world_view.camera(3)->target;
    v.focus = {4096.0f + 48.0f, 4096.0f + 16.0f, 20.0f};
    v.pitch = 15.0f * deg;
    v.distance = 700.0f;
    world_view.camera(3)->init_states(v, v);
    for (int i = 0; i < 3; ++i) {
        ++game_sys.total_real_time;
        frame(true);
    }
    shoot("world_view_town.png");

    const auto sky = rgb(desc.Width / 2, 4);
    EXPECT_GT(sky[2], 180) << "the sky's own blue, not the clear colour";
    EXPECT_GT(sky[2], sky[0]);
    const auto ground = rgb(desc.Width / 2, desc.Height - 4);
    EXPECT_GT(ground[1], ground[0]) << "the grass";
    EXPECT_GT(ground[1], ground[2]);
    const auto desk = rgb(desc.Width / 2, desc.Height / 2);
    EXPECT_GT(desk[0], 120) << "the desk's orange at the focus";
    EXPECT_GT(desk[0], desk[1]);
    EXPECT_GT(desk[1], desk[2]);
}

} // namespace
