// mkstartsave: the start saves of the demo pack, made by the game itself.
// It runs the game in the install folder, headless on the null device and
// without sound; once the main menu stands it starts a game in the demo town
// and writes it through the game's own save, under the name the sandbox row
// gives. The clocks are held, so that a rebuild writes the same header.
//
//   mkstartsave <install folder> <module folder>
#include "Entry.h"
#include "Services.h"

#include "en/GameSys.h"
#include "en/services/GameFlowServices.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "win32/Clock.h"
#include "win32/Module.h"
#include "window/Window.h"
#include "window/WindowMsg.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* usage = "usage: mkstartsave <install folder> <module folder>\n";
constexpr const char* town = "Lakeport";
constexpr const char* save_file = "DEMOSBX1.SAV";
constexpr const char* save_name = "Lakeport";

uint64_t held_time()
{
    return 128752416000000000ull; // 2009-01-01 00:00 UTC, the game's start year
}

// The game's own flow, with the start and the save run from its frames.
class ScriptedFlow final : public GameFlowServices
{
public:
    explicit ScriptedFlow(GameFlowServices& inner) : inner_(inner) {}

    bool saved = false;

    void game_init() override { inner_.game_init(); }
    void game_run() override { inner_.game_run(); }
    void game_deinit() override { inner_.game_deinit(); }
    void game_step() override
    {
        inner_.game_step();
        if (done_)
            return;
        // The first frame has the main menu up; the next ones the new game.
        ++frames_;
        if (frames_ == 1) {
            const int32_t row = town_res.find(town);
            if (row == 0) {
                std::fprintf(stderr, "mkstartsave: the pack has no town %s\n", town);
                finish();
                return;
            }
            game.free_systems();
            game.init_systems();
            game_sys.set_screen(GameSys::screen_game);
            game.new_game_in_town(row);
        } else if (frames_ == 3) {
            GameFile e;
            e.set_path(save_file);
            e.set_name(save_name);
            saved = e.save();
            if (!saved)
                std::fprintf(stderr, "mkstartsave: %s: %s\n", save_file, game_file_list.last_error);
            finish();
        }
    }
    void game_tick() override { inner_.game_tick(); }
    void on_noon() override { inner_.on_noon(); }
    void on_new_day() override { inner_.on_new_day(); }
    void on_new_month() override { inner_.on_new_month(); }
    void on_new_year() override { inner_.on_new_year(); }
    bool tutorial_input() override { return inner_.tutorial_input(); }
    void shortcuts() override { inner_.shortcuts(); }
    void set_help_text(const char* text) override { inner_.set_help_text(text); }
    void check_end() override { inner_.check_end(); }
    bool profile_load(const char* name) override { return inner_.profile_load(name); }
    void profile_init_empty() override { inner_.profile_init_empty(); }
    void profile_free() override { inner_.profile_free(); }

private:
    void finish()
    {
        done_ = true;
        plat::post_message(game_sys.window, plat::wm_close, 0, 0);
    }

    GameFlowServices& inner_;
    int frames_ = 0;
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) {
        std::fprintf(stderr, "mkstartsave: cannot enter %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    // A build step shows nothing and keeps out of the builder's own files:
    // the user folder is a fresh one, removed afterwards.
    setenv("TAVRIN_HEADLESS", "1", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("TZ", "UTC", 1);
    tzset();
    std::filesystem::path user = std::filesystem::temp_directory_path(ec) / "mkstartsave-XXXXXX";
    std::string user_text = user.string();
    if (ec || !mkdtemp(user_text.data())) {
        std::fputs("mkstartsave: cannot make a user folder\n", stderr);
        return 1;
    }
    setenv("TAVRIN_USER_DIR", user_text.c_str(), 1);
    plat::set_module_folder(argv[2]);
    plat::set_file_time_override(held_time);

    std::filesystem::remove(save_file, ec);
    install_services();
    ScriptedFlow flow(game_flow_services());
    install_game_flow_services(&flow);
    const char* const args[] = {"tavrin", "-sound", "0"};
    const int result = tavrin_entry(3, args);
    install_game_flow_services(nullptr);
    std::filesystem::remove_all(user_text, ec);
    if (result != 0 || !flow.saved) {
        std::fprintf(stderr, "mkstartsave: no start save written (the game ended with %d)\n",
                     result);
        std::filesystem::remove(save_file, ec);
        return 1;
    }
    return 0;
}
