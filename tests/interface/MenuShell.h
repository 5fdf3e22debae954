// The whole program in-process on the demo pack with a video setting of its
// own, for the menus' tests: the pack linked into a temporary install, the
// user folder with "VCONFIG.DAT", the program's services installed and
// recorded, and a hook on each frame's game step (before the frame's input)
// and game tick (after its drawing, before the present). The program's clock
// gains a frame's time at each game step on top of the machine's, so that
// however fast a headless frame runs, steps some frames apart stand as far
// apart as on a slow display (two clicks ten frames apart are never a
// double click).
#pragma once

#include "Entry.h"
#include "Services.h"
#include "d3d9/gl/GlHooks.h"
#include "en/GameSys.h"
#include "r3u/R3u.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "win32/Clock.h"
#include "win32/Module.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

void post_close_request();

namespace menu_shell {

// The 29 bytes of "VCONFIG.DAT": adapter 0, the size, 32 bits, 60 Hz, no
// multisampling, windowed.
inline std::string video_settings(int32_t width, int32_t height)
{
    std::string b;
    auto i32 = [&b](int32_t v) {
        for (int i = 0; i < 4; ++i)
            b += char((uint32_t(v) >> (8 * i)) & 0xFF);
    };
    for (int32_t v : {0, width, height, 32, 60, 0, 0})
        i32(v);
    b += char(1);
    return b;
}

// The milliseconds each game step adds to the program's clock.
constexpr uint32_t frame_step_ms = 40;

inline uint32_t& clock_offset()
{
    static uint32_t offset = 0;
    return offset;
}

inline uint32_t stepped_ticks()
{
    using namespace std::chrono;
    const auto real = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(real) + clock_offset();
}

class MenuShell : public testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        pack.write("SKIPAVI.SYS");
        for (const char* m : {"R3U_87.DLL", "R3U_SSE.DLL", "R3U_K3D.DLL", "R3U_X87.DLL"}) {
            const std::string file = plat::module_file_name(m);
            pack.remove(file);
            fs::create_symlink(std::string(TAVRIN_TEST_MODULE_DIR) + "/" + file, pack / file);
        }
        plat::set_module_folder(pack.path().c_str());
        ::setenv("TAVRIN_USER_DIR", (pack / "user").c_str(), 1);
        user.write("My Games/Tavrin/VCONFIG.DAT", video_settings(1024, 768));
        game_sys.quit = 0;
        game_sys.close_requested = 0;
        install_services();
        services.emplace();
        clock_offset() = 0;
        plat::set_tick_override(stepped_ticks);
        services->log.on_call = [this](const std::string& call) {
            if (call == "game_flow.game_step")
                clock_offset() += frame_step_ms;
            if (call == "game_flow.game_step" && on_step)
                on_step(++steps);
            if (call == "game_flow.game_step" && pictured)
                d3d9_gl_draw_back_buffer(near_picture(steps));
            if (call == "game_flow.game_tick" && on_drawn)
                on_drawn(steps);
        };
    }
    void TearDown() override
    {
        d3d9_gl_draw_back_buffer(true);
        plat::set_tick_override(nullptr);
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

    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    ScopedChdir in_pack{pack.path()};
    struct User
    {
        const TestInstall& pack;
        void write(const std::string& rel, const std::string& bytes) const
        {
            pack.write("user/" + rel, bytes);
        }
    } user{pack};
    std::optional<RecordingServices> services;
    int steps = 0;
    // Each frame's game step, with the frame's number from 1.
    std::function<void(int frame)> on_step;
    // After the frame was drawn, before it is presented.
    std::function<void(int frame)> on_drawn;
    // The frames a run on the gl device pictures. Once it is set, only they
    // and the few before each draw their back buffer: the others make their
    // draws' checks and state, but nobody reads their pixels.
    std::optional<std::vector<int>> pictured;

private:
    bool near_picture(int frame) const
    {
        for (int p : *pictured)
            if (frame <= p && frame >= p - 3)
                return true;
        return false;
    }
};

} // namespace menu_shell
