// The demo world DEMOW drawn through the real world view on the gl device
// (Mesa's llvmpipe) in a 1024 x 768 window under Xvfb, frame after frame as
// the game does it (the world view's update with drawing, then the present):
// the ground alone, and the ground with 100 placed items. Beside them the
// idle frame: the world view's frame over an empty scene against the
// device's own clear and present made directly, and the present alone.
// Real time a frame; the counter gives frames a second. Run it alone:
// llvmpipe uses every core.
#include "d3d9/Backends.h"
#include "en/DisplayModes.h"
#include "en/EngineDevice.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/UserFolder.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/GameObject.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/SysenDevice.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "en3d/VideoConfig.h"
#include "enfx/ModelRes.h"
#include "ilib/AsyncFile.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "support/Xvfb.h"
#include "win32/MsgBox.h"
#include "window/Window.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int width = 1024, height = 768;
constexpr int items = 100;

int quiet_box(const char*, const char*, uint32_t style)
{
    return plat::default_answer(style);
}

// One X server, window and gl device for the whole run.
class GlWorld
{
public:
    Xvfb x;
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    TempDir user;
    plat::WindowHandle window = nullptr;
    World* world = nullptr;
    std::string why;

    GlWorld()
    {
        if (!x.ok()) {
            why = "no Xvfb";
            return;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("TAVRIN_USER_DIR", user.path().c_str(), 1);
        make_user_folder(nullptr);
        // The device reads its shaders from the install folder.
        fs::current_path(pack.path());
        video_config = VideoConfig{VideoConfig::zero_fill};
        video_config.windowed = 1;
        plat::set_box_answer_hook(quiet_box);
        plat::set_window_opengl(true);
        window = plat::create_window("world view bench", width, height, nullptr);
        if (!window) {
            why = "no SDL window with OpenGL";
            return;
        }
        game_sys.window = window;
        d3d9_force_backend(D3D9Backend::gl);
        install_engine_device();
        display_modes.select(2);
        if (!engine_device.init_device()) {
            why = "the gl back end cannot make a device here";
            return;
        }
        async_io.mode = 0;
        async_io.init();
        tex_dir.init();
        texture_mgr.init();
        game_settings.cfg.view_distance = 8000;
        game_sys.frame_real_time = 16;
        game_sys.frame_game_time = 16;
        camera_limits.min_pitch = 10.0f * 0.0174533f;
        camera_limits.max_pitch = 85.0f * 0.0174533f;
        camera_limits.min_zoom_ext = 600.0f;
        camera_limits.max_zoom_ext = 6000.0f;
        // The pack's items fade beyond these.
        object_view_distances = {20000.0f, 20000.0f, 20000.0f, false};
        world_array.init_state();
        const int32_t i = world_array.add_new();
        world = world_array.get(i);
        world->load(0, "DEMOW", nullptr);
        world_array.set_current(i);
        world_view.reset();
        world_view.set_view(WorldView::view_overview);
        view_input.set_mode(ViewInput::mode_overview_map);
        CameraView v = world_view.camera(3)->target;
        v.focus = {4096.0f, 4096.0f, 0.0f};
        world_view.camera(3)->init_states(v, v);
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* depth = nullptr;
        sys3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        sys3d.device->GetDepthStencilSurface(&depth);
        world_view.camera3d->set_viewport(back, depth, 0, 0, width - 1, height - 1);
        if (back) {
            back->Release();
        }
        if (depth) {
            depth->Release();
        }
        frame(); // streams S00 in
        if (world->get_sector(1)->load_state != WorldSector::active) {
            why = "DEMOW's sector did not activate";
        }
    }
    ~GlWorld()
    {
        if (engine_device.ready()) {
            world_view.free_cameras();
            view_input.free_tools();
            world_array.free_all();
            item_array.clear();
            texture_mgr.free();
            tex_dir.free();
            async_io.shutdown();
            async_io.mode = -1;
            engine_device.release_device();
        }
        reset_engine_device();
        d3d9_force_backend(D3D9Backend::automatic);
        game_sys.window = nullptr;
        if (window) {
            plat::destroy_window(window);
        }
        plat::set_window_opengl(false);
        plat::set_box_answer_hook(nullptr);
        object_view_distances = {};
    }

    // The game's frame: the world view's step with drawing, then the present.
    void frame()
    {
        world_view.update_mode();
        world_view.update(true);
        engine_device.present();
        ++game_sys.total_real_time;
    }

    // 100 items of one definition around the focus, with the pack's box model.
    bool place_items()
    {
        const std::string box = "ITEM/DEMO/BOX.SMO";
        if (!fs::exists(box)) {
            fs::create_directories("ITEM/DEMO");
            fs::copy_file(std::string(TAVRIN_DEMO_PACK_DIR) + "/MODEL/BOX.SMO", box);
        }
        item_res.open();
        item_res.loaded = 1;
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d->head.name, sizeof d->head.name, "BENCHBOX");
        d->item_number = 1;
        d->type_id = 1;
        d->class_id = 1;
        d->lod_mask = ItemDef::lod_all;
        ItemDefParts& p = item_res.parts_for(d->head.number);
        p.model_folder = "ITEM\\DEMO\\";
        p.model_file = "BOX.SMO";
        item_res.after_load_row(*d);
        WorldSector& s = *world->get_sector(1);
        for (int n = 0; n < items; ++n) {
            Item* item = item_array.get(item_array.add_item(d->head.number));
            if (!item) {
                return false;
            }
            item->set_world(world);
            s.add_object(item);
            item->set_position(3600.0f + 100.0f * float(n % 10), 3600.0f + 100.0f * float(n / 10),
                               0.0f);
            item->load_model();
            if (!item->actor) {
                return false;
            }
        }
        return true;
    }
};

std::unique_ptr<GlWorld> world_for_run;

GlWorld* the_world()
{
    if (!world_for_run) {
        world_for_run = std::make_unique<GlWorld>();
    }
    return world_for_run.get();
}

bool ready(benchmark::State& state, GlWorld* w)
{
    if (!w->why.empty()) {
        state.SkipWithError(w->why.c_str());
        return false;
    }
    return true;
}

void report(benchmark::State& state)
{
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WorldViewGround(benchmark::State& state)
{
    GlWorld* w = the_world();
    if (!ready(state, w)) {
        return;
    }
    for (auto _ : state) {
        w->frame();
    }
    report(state);
}
BENCHMARK(BM_WorldViewGround)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorldViewGroundAnd100Items(benchmark::State& state)
{
    GlWorld* w = the_world();
    if (!ready(state, w)) {
        return;
    }
    static const bool placed = w->place_items();
    if (!placed) {
        state.SkipWithError("the items did not get their models");
        return;
    }
    for (auto _ : state) {
        w->frame();
    }
    int shown = 0;
    for (Item* i = w->world->get_sector(1)->objects[0].head; i; i = i->sector_link.next) {
        shown += i->actor && i->actor->visible;
    }
    state.counters["items_in_view"] = double(shown);
    report(state);
}
BENCHMARK(BM_WorldViewGroundAnd100Items)->Unit(benchmark::kMillisecond)->UseRealTime();

// The world view's frame over an empty scene: its camera's clear and
// states, then the present.
void BM_IdleFrameWorldView(benchmark::State& state)
{
    GlWorld* w = the_world();
    if (!ready(state, w)) {
        return;
    }
    World* current = world_array.current;
    world_array.current = nullptr;
    Scene empty;
    world_view.camera3d->set_render_list(&empty);
    for (auto _ : state) {
        world_view.update_mode();
        world_view.update(true);
        engine_device.present();
    }
    world_view.camera3d->set_render_list(current->scene);
    world_array.current = current;
    report(state);
}
BENCHMARK(BM_IdleFrameWorldView)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the device's own clear (target, depth and stencil, as the
// camera clears) and present, made directly; and each of the two alone.
void device_idle(benchmark::State& state, bool clear, bool present)
{
    GlWorld* w = the_world();
    if (!ready(state, w)) {
        return;
    }
    for (auto _ : state) {
        if (clear) {
            sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                0xFF000000u, 1.0f, 0);
        }
        if (present) {
            sys3d.device->Present(nullptr, nullptr, nullptr, nullptr);
        }
    }
    report(state);
}
void BM_IdleFrameDeviceClearPresent(benchmark::State& state)
{
    device_idle(state, true, true);
}
void BM_IdleFrameDevicePresentOnly(benchmark::State& state)
{
    device_idle(state, false, true);
}
BENCHMARK(BM_IdleFrameDeviceClearPresent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdleFrameDevicePresentOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The world and its X server go before the program ends: the exit handlers
// of the gl driver would otherwise talk to a server that is gone.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    world_for_run.reset();
    std::fflush(nullptr);
    std::_Exit(0);
}
