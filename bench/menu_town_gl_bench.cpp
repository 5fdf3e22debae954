// The main menu and the town view on the gl device (Mesa's llvmpipe) in a
// 1024 x 768 window under Xvfb, in-process as the program runs on the demo
// pack: the program's own frame (measure, process, input, tick and draw,
// present) in rounds of 20, each followed by 20 bare frames of the same
// view, which draw the world's scene once through the view's camera after
// one clear and the menus' 2D layer over it, with no post effect and no
// other target, then present. The
// counters are the rounds' medians: frames a second of both, their ratio,
// and the main thread's own processor time a program frame (main_ms), which
// leaves out the driver's drawing threads. A program of its own, as SDL
// picks its video driver once a process; menu_town_gl.sh runs it with eight
// drawing threads and on one core.
#include "LobbyFrames.h"
#include "d3d9/D3D9.h"
#include "en/services/MenuServices.h"
#include "en/services/Ui2dServices.h"
#include "en3d/Camera.h"
#include "en3d/Sys3D.h"
#include "support/Xvfb.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr int frames_a_round = 20;

double thread_ms()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double wall_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One clear of the back buffer, the world's scene drawn once by the view's
// camera (no shadow maps, no glow), the menus' 2D layer over it, then the
// present.
void bare_frame()
{
    Camera* c = world_view.camera3d;
    if (!c || !sys3d.device)
        return;
    const uint8_t clear_target = c->clear_target, clear_depth = c->clear_depth;
    sys3d.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                        0xFF000000u, 1.0f, 0);
    c->clear_target = c->clear_depth = 0;
    c->render(1);
    c->clear_target = clear_target;
    c->clear_depth = clear_depth;
    menu_services().update();
    ui2d_services().view_prepare();
    sys3d.device->Present(nullptr, nullptr, nullptr, nullptr);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Each iteration one round: the program's frames, then as many bare frames;
// the counters are the medians of the rounds.
void time_rounds(benchmark::State& state)
{
    lobby_frames::settle();
    std::vector<double> game_ms, bare_ms, main_ms, ratio;
    for (auto _ : state) {
        double t = wall_ms();
        const double cpu = thread_ms();
        for (int i = 0; i < frames_a_round; ++i)
            lobby_frames::frame();
        const double g = (wall_ms() - t) / frames_a_round;
        main_ms.push_back((thread_ms() - cpu) / frames_a_round);
        t = wall_ms();
        for (int i = 0; i < frames_a_round; ++i)
            bare_frame();
        const double b = (wall_ms() - t) / frames_a_round;
        game_ms.push_back(g);
        bare_ms.push_back(b);
        ratio.push_back(g / b);
    }
    state.counters["fps"] = 1000.0 / median(game_ms);
    state.counters["bare_fps"] = 1000.0 / median(bare_ms);
    state.counters["ratio"] = median(ratio);
    state.counters["main_ms"] = median(main_ms);
}

void BM_MainMenuGl(benchmark::State& state)
{
    Xvfb server;
    if (!server.ok()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    auto prepare = [](const TestInstall& dir) {
        dir.write("user/My Games/Tavrin/VCONFIG.DAT", main_menu_bench::video_settings_1024());
        ::setenv("TAVRIN_USER_DIR", (dir / "user").c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
    };
    const bool ran = main_menu_bench::run_to_main_menu(prepare, [&] {
        time_rounds(state);
        return true;
    });
    ::unsetenv("TAVRIN_USER_DIR");
    if (!ran)
        state.SkipWithError("the program did not reach its main menu");
}
BENCHMARK(BM_MainMenuGl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Over the town, the camera aimed at the player's new inn.
void BM_TownGl(benchmark::State& state)
{
    Xvfb server;
    if (!server.ok()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    if (!lobby_frames::in_lobby(true, false, [&] { time_rounds(state); }))
        state.SkipWithError("the town with the inn was not reached");
}
BENCHMARK(BM_TownGl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
