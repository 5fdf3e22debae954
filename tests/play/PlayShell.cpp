#include "PlayShell.h"

#include "Entry.h"
#include "Services.h"
#include "en/GameSys.h"
#include "en/services/GameFlowServices.h"
#include "ilib/AsyncFile.h"
#include "r3u/R3u.h"
#include "win32/Clock.h"
#include "win32/Module.h"

#include "ViewPicture.h"

#include "support/Xvfb.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

void post_close_request();

// The gl device's libraries keep memory to the process's end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n"
           "leak:libglapi\nleak:libdrm\nleak:libxcb\nleak:libX11\nleak:libEGL\nleak:libdbus\n";
}

namespace play {

uint32_t PlayShell::frame_step_ms = usual_frame_step_ms;
bool PlayShell::frame_clock = false;

namespace {

uint32_t clock_offset = 0;
uint64_t calendar_moment = 0;

// The clock runs this many times faster than the machine's, so that the
// main loop never waits long for its next frame.
constexpr int64_t time_scale = 20;

// The frame clock's own time: a millisecond more at each reading of the
// main thread since the last game step, so that waits for the next frame
// end; what a frame reads depends only on what it did since its game step,
// the same in every run; other threads read the clock as it stands. A
// reading from the game step to the frame's ticks costs a tenth of that:
// the step's loading slices share a few milliseconds a frame, and at a
// millisecond a reading the land owner's idle slice used them all, so that
// the player's building after it never got its turn, where a machine reads
// its clock in next to no time. With the frame clock the files are read on
// the main thread: a model that a loader thread brought in a frame sooner
// or later would change what its unit does.
std::atomic<uint32_t> frame_clock_reads{0};
std::atomic<uint32_t> game_step_reads{0};
std::atomic<bool> in_game_step{false};
constexpr uint32_t game_step_reads_per_ms = 10;
std::thread::id main_thread;

uint32_t frame_clock_now()
{
    return clock_offset + frame_clock_reads.load() +
           game_step_reads.load() / game_step_reads_per_ms;
}

uint32_t test_ticks()
{
    if (PlayShell::frame_clock) {
        if (std::this_thread::get_id() == main_thread)
            ++(in_game_step ? game_step_reads : frame_clock_reads);
        return frame_clock_now();
    }
    using namespace std::chrono;
    const auto real = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(real * time_scale / 1000) + clock_offset;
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
    frame_clock_reads = 0;
    game_step_reads = 0;
    in_game_step = false;
    main_thread = std::this_thread::get_id();
    calendar_moment = calendar_seed;
    plat::set_tick_override(test_ticks);
    plat::set_file_time_override(test_calendar);
    const int32_t io_mode = async_io.mode;
    if (frame_clock)
        async_io.mode = 0;
    bool started = false, closing = false;
    Player& p = player();
    flow_log_.on_call = [&](const std::string& call) {
        // The frame's ticks follow its game step.
        if (call == "game_flow.game_tick")
            in_game_step = false;
        if (call != "game_flow.game_step")
            return;
        flow_log_.clear();
        if (frame_clock) {
            // Twice the step: a frame measures more than the second a
            // frame's game time is capped at, however few readings the
            // frame before made after its game step.
            clock_offset += 2 * frame_step_ms;
            frame_clock_reads = 0;
            game_step_reads = 0;
            in_game_step = true;
        } else {
            clock_offset += frame_step_ms;
        }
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
    async_io.mode = io_mode;
    flow_log_.on_call = nullptr;
    if (!started)
        p.fail("the program ran no game step");
    return r;
}

bool PlayShell::run_on_gl(Script script, int max_frames, bool& skipped)
{
    skipped = false;
    Xvfb server;
    if (!server.ok()) {
        skipped = true;
        return false;
    }
    pack.write("output_bmp.sys");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("TAVRIN_HEADLESS");
        DrawnFrames::leave_undrawn();
        const int r = run(std::move(script), max_frames);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(r == 0 && player().ok ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> PlayShell::screenshot_files() const
{
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path folder = pack / "ScreenShot";
    for (int n = 0; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Tavrin-%03d.BMP", n);
        if (!fs::exists(folder / name))
            break;
        out.push_back((folder / name).string());
    }
    return out;
}

} // namespace play
