// The whole program under a private X server on the gl device, on the demo
// pack: after the real start-up (its backdrop town put away) the game's
// steps make the demo world DEMOW current through the world view, place the
// pack's front desk at the focus and draw the town each frame. The frames
// show the ground, the town's own sky and the desk, and show them again
// after a display-mode change; left alone for sixty frames the camera does
// not move. The pictures are kept
// as "first_light_*.png" in the test output folder.
#include "Entry.h"
#include "Services.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "r3u/R3u.h"
#include "support/GlEngineDevice.h"
#include "support/PngFile.h"
#include "support/RecordingServices.h"
#include "support/TestInstall.h"
#include "support/Xvfb.h"
#include "tables/GameTables.h"
#include "tables/ObjectRes.h"
#include "win32/Module.h"
#include "win32/MsgBox.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

void post_close_request();

namespace {

constexpr float deg = 0.01745329238474369f;
// The frames the camera is left alone, then the frame of the mode change,
// the frame drawn after it and the one that asks to close.
constexpr int still_frames = 60;
constexpr int change_frame = still_frames + 1;
constexpr int after_frame = change_frame + 2;
constexpr int close_frame = after_frame + 1;

int boxes = 0;
int count_box(const char* text, const char*, uint32_t style)
{
    std::fprintf(stderr, "box: %s\n", text ? text : "");
    ++boxes;
    return plat::default_answer(style);
}

struct Rgb
{
    int r, g, b;
};

// What one frame of the town shows, read back from the screen.
struct Shot
{
    bool ground = false, sky = false, item = false;
    uint32_t width = 0, height = 0;

    static Shot take(const char* name)
    {
        Shot s;
        IDirect3DSurface9* back = nullptr;
        if (sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK)
            return s;
        D3DSURFACE_DESC d{};
        back->GetDesc(&d);
        uint32_t w = 0;
        const std::vector<uint32_t> px = GlEngineDevice::read_back(back, w);
        back->Release();
        if (px.empty())
            return s;
        s.width = d.Width;
        s.height = d.Height;
        const fs::path out(TAVRIN_TEST_OUTPUT_DIR);
        std::error_code ec;
        fs::create_directories(out, ec);
        png_file::write((out / name).string(), d.Width, d.Height, px);
        auto at = [&](uint32_t x, uint32_t y) {
            const uint32_t c = px[size_t(y) * w + x];
            return Rgb{int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
        };
        // The sky's own blue, brighter than the clear colour (41, 81, 132).
        const Rgb sky = at(d.Width / 2, 4);
        s.sky = sky.b > 180 && sky.b > sky.r;
        const Rgb ground = at(d.Width / 2, d.Height - 4);
        s.ground = ground.g > 60 && ground.g > ground.r && ground.g > ground.b;
        // The desk's orange at the focus.
        const Rgb desk = at(d.Width / 2, d.Height / 2);
        s.item = desk.r > 120 && desk.r > desk.g && desk.g > desk.b;
        return s;
    }
    std::string text() const
    {
        return "ground " + std::to_string(ground) + " sky " + std::to_string(sky) + " item " +
               std::to_string(item);
    }
};

bool same_view(const CameraView& a, const CameraView& b)
{
    return a.focus.x == b.focus.x && a.focus.y == b.focus.y && a.focus.z == b.focus.z &&
           a.heading == b.heading && a.pitch == b.pitch && a.distance == b.distance;
}

class FirstLight : public testing::Test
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
            if (call == "game_flow.game_step")
                step();
        };
    }
    void TearDown() override
    {
        services.reset();
        r3u_unload();
        plat::set_module_folder("");
        ::unsetenv("TAVRIN_USER_DIR");
    }

    // What the game's start would do: the definition tables, the town's
    // world made current, the world view at the overview and the front
    // desk placed at the camera's focus.
    void enter_town()
    {
        // The main menu's backdrop town goes first: its world is not ours.
        town_array.set_current(0);
        town_array.clear();
        register_game_tables();
        ObjectRes::load_level(2);
        world_array.init_state();
        World* world = world_array.get(world_array.add_new());
        world->load(0, "DEMOW", nullptr);
        world_array.set_current(world->array_index);
        world_view.reset();
        world_view.set_view(WorldView::view_overview);
        view_input.set_mode(ViewInput::mode_overview_map);
        CameraView v = world_view.camera(WorldView::view_overview)->target;
        v.focus = {4096.0f + 48.0f, 4096.0f + 16.0f, 0.0f};
        v.pitch = 15.0f * deg;
        v.distance = 700.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        frame(false); // the sector comes in
        const int32_t type = item_res.find("DEMO\\FDESK01");
        if (Item* desk = item_array.get(item_array.add_item(type))) {
            desk->set_world(world);
            desk->relocate(4096.0f, 4096.0f, 0.0f);
        }
    }
    void leave_town()
    {
        item_array.clear();
        world_view.free_cameras();
        view_input.free_tools();
        view_input.mode = 0;
        world_array.free_all();
    }
    // The game's input and world steps of a frame.
    static void frame(bool draw)
    {
        view_input.update();
        world_view.update_mode();
        world_view.update(draw);
    }

    void step()
    {
        ++steps;
        if (steps == 1) {
            enter_town();
            start_view = world_view.camera3d->get_view();
        }
        if (steps > close_frame)
            return;
        frame(true);
        if (steps == still_frames) {
            still = same_view(start_view, world_view.camera3d->get_view());
            before = Shot::take("first_light_town.png");
        } else if (steps == change_frame) {
            // To the other offered mode, as the options menu changes it.
            const int mode = display_modes.current().index == 2 ? 4 : 2;
            game_sys.change_mode(engine_device.windowed(), mode, false);
            changed_mode = display_modes.current().index == mode;
        } else if (steps == after_frame) {
            after = Shot::take("first_light_after_mode_change.png");
        } else if (steps == close_frame) {
            leave_town();
            post_close_request();
        }
    }

    int run()
    {
        const char* args[] = {"tavrin", "-sound", "0"};
        return tavrin_entry(3, args);
    }

    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_pack{pack.path()};
    std::optional<RecordingServices> services;
    int steps = 0;
    CameraView start_view{};
    bool still = false, changed_mode = false;
    Shot before, after;
};

using FirstLightDeathTest = FirstLight;

TEST_F(FirstLightDeathTest, TheTownShowsItsGroundSkyAndItemBeforeAndAfterAModeChange)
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
            ::setenv("LP_NUM_THREADS", "2", 0);
            plat::set_box_answer_hook(count_box);
            ::alarm(300);
            const int result = run();
            std::fprintf(stderr, "before: %s | still %d | mode changed %d | after: %s | boxes %d\n",
                         before.text().c_str(), still, changed_mode, after.text().c_str(), boxes);
            std::fflush(stderr);
            std::_Exit(result);
        },
        testing::ExitedWithCode(0),
        "before: ground 1 sky 1 item 1 \\| still 1 \\| mode changed 1 \\| after: ground 1 sky 1 "
        "item 1 \\| boxes 0");
}

} // namespace
