#include "PlayShell.h"

#include "Entry.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/services/GameFlowServices.h"
#include "r3u/R3u.h"
#include "win32/Clock.h"
#include "win32/Module.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

void post_close_request();

namespace play {

uint32_t PlayShell::frame_step_ms = 1000;

namespace {

uint32_t clock_offset = 0;
uint64_t calendar_moment = 0;

uint32_t test_ticks()
{
    using namespace std::chrono;
    const auto real = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(real) + clock_offset;
}

uint64_t test_calendar()
{
    return calendar_moment;
}

// 29 bytes of "VCONFIG.DAT": adapter 0, 1024 x 768, 32 bits, 60 Hz, no
// multisampling, windowed.
std::string video_settings()
{
    std::string b;
    for (int32_t v : {0, 1024, 768, 32, 60, 0, 0})
        for (int i = 0; i < 4; ++i)
            b += char((uint32_t(v) >> (8 * i)) & 0xFF);
    b += char(1);
    return b;
}

} // namespace

void PlayShell::SetUp()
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
    pack.write("user/My Games/Tavrin/VCONFIG.DAT", video_settings());
    game_sys.quit = 0;
    game_sys.close_requested = 0;
    install_services();
    inner_flow_ = &game_flow_services();
    flow_.emplace(flow_log_, *inner_flow_);
    install_game_flow_services(&*flow_);
    player() = Player();
    frame_wait() = FrameWait();
}

void PlayShell::TearDown()
{
    install_game_flow_services(inner_flow_);
    flow_.reset();
    plat::set_tick_override(nullptr);
    plat::set_file_time_override(nullptr);
    r3u_unload();
    plat::set_module_folder("");
    ::unsetenv("TAVRIN_USER_DIR");
}

int PlayShell::run(Script script, int max_frames)
{
    clock_offset = 0;
    calendar_moment = calendar_seed;
    plat::set_tick_override(test_ticks);
    plat::set_file_time_override(test_calendar);
    bool started = false, closing = false;
    Player& p = player();
    flow_log_.on_call = [&](const std::string& call) {
        if (call != "game_flow.game_step")
            return;
        flow_log_.clear();
        clock_offset += frame_step_ms;
        ++p.frame;
        if (closing)
            return;
        if (!started) {
            started = true;
            script.start();
        } else {
            frame_wait().frame();
        }
        if (script.done() || p.frame >= max_frames) {
            if (!script.done())
                p.fail("the play-through did not end within " + std::to_string(max_frames) +
                       " frames");
            closing = true;
            post_close_request();
        }
    };
    const char* args[] = {"tavrin", "-sound", "0"};
    const int r = tavrin_entry(3, args);
    flow_log_.on_call = nullptr;
    if (!started)
        p.fail("the program ran no game step");
    return r;
}

} // namespace play
