// mkstartsave: the start saves of the demo pack, made by the game itself.
// It runs the game in the install folder, headless on the null device and
// without sound; once the main menu stands it starts each game in the demo
// town and writes it through the game's own save, under the name its
// sandbox or scenario row gives: the sandbox's bare town, and for the
// tutorial chapters the inn with a guest room and a restaurant (chapter 8
// starts on unbought land). The clocks are held, so that a rebuild writes
// the same header.
//
//   mkstartsave <install folder> <module folder>
#include "Entry.h"
#include "Services.h"

#include "en/GameSys.h"
#include "en/services/GameFlowServices.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "flow/EndCon.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "rooms/Layout.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "tables/FirmDefTables.h"
#include "win32/Clock.h"
#include "win32/Module.h"
#include "window/Window.h"
#include "window/WindowMsg.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace {

constexpr const char* usage = "usage: mkstartsave <install folder> <module folder>\n";
constexpr const char* town = "Lakeport";
constexpr const char* hotel = "DEMOINN";

struct StartSave
{
    const char* file;
    const char* name;
    int32_t scenario; // 0 for the sandbox
    bool with_hotel;
};

constexpr StartSave start_saves[] = {
    {"DEMOSBX1.SAV", "Lakeport", 0, false}, {"TUTOR1.SAV", "Tutorial 1", 1, true},
    {"TUTOR2.SAV", "Tutorial 2", 2, true},  {"TUTOR3.SAV", "Tutorial 3", 3, true},
    {"TUTOR4.SAV", "Tutorial 4", 4, true},  {"TUTOR5.SAV", "Tutorial 5", 5, true},
    {"TUTOR6.SAV", "Tutorial 6", 6, true},  {"TUTOR7.SAV", "Tutorial 7", 7, true},
    {"TUTOR8.SAV", "Tutorial 8", 8, false}, {"TUTOR9.SAV", "Tutorial 9", 9, true},
};
constexpr int32_t start_save_count = static_cast<int32_t>(std::size(start_saves));

// A room of the kind and size on the floor, at the first place it fits.
bool add_room(Floor& floor, const Firm& firm, int32_t kind, int32_t width, int32_t height)
{
    Layout* l = layout_list.get(layout_list.add_new(kind, firm.number));
    if (!l)
        return false;
    l->width = width, l->height = height;
    for (int32_t y = 0; y < floor.height; ++y)
        for (int32_t x = 0; x < floor.width; ++x)
            if (floor.check_new_room(x, y, 0.0f, l->number))
                return floor.add_room_from_layout(x, y, 0.0f, l->number) != 0;
    return false;
}

// A free game in the demo town with the inn built on the land the game
// picks, a guest room and a restaurant on its upper floor; false with a
// message when one of them fails.
bool build_hotel(int32_t town_row)
{
    const int32_t kept_choice = duzav_type_choice;
    const int32_t kept_count = Game::town_count;
    duzav_type_choice = duzav_type_to_index(FirmType::id_of(firm_res.find(hotel)));
    Game::town_count = 1;
    game.new_game();
    duzav_type_choice = kept_choice;
    Game::town_count = kept_count;
    const Town* t = town_array.current_town();
    Firm* inn = nullptr;
    for (int32_t n = 1; n <= firm_list.count() && !inn; ++n)
        if (Firm* f = firm_list.get(n); f && FirmType::is_duzav_type(f->firm_row))
            inn = f;
    Floor* floor = inn ? inn->get_floor(inn->floor_count()) : nullptr;
    if (!t || t->town_row != town_row || !floor) {
        std::fprintf(stderr, "mkstartsave: no %s could be built in %s\n", hotel, town);
        return false;
    }
    if (!add_room(*floor, *inn, 1, 6, 5) || !add_room(*floor, *inn, 2, 8, 6)) {
        std::fprintf(stderr, "mkstartsave: the %s has no room for its rooms: %s\n", hotel,
                     game.help_text);
        return false;
    }
    return true;
}

uint64_t held_time()
{
    return 128752416000000000ull; // 2009-01-01 00:00 UTC, the game's start year
}

// The game's own flow, with the start and the save run from its frames.
class ScriptedFlow final : public GameFlowServices
{
public:
    explicit ScriptedFlow(GameFlowServices& inner) : inner_(inner) {}

    bool saved = false; // every start save written

    void game_init() override { inner_.game_init(); }
    void game_run() override { inner_.game_run(); }
    void game_deinit() override { inner_.game_deinit(); }
    void game_step() override
    {
        inner_.game_step();
        if (done_)
            return;
        // The first frame has the main menu up; then each game is started
        // in one frame and saved two frames later.
        const int32_t phase = frames_ % 3;
        const StartSave& s = start_saves[frames_ / 3];
        ++frames_;
        if (phase == 0 && !start(s)) {
            saved = false;
            finish();
        } else if (phase == 2) {
            GameFile e;
            e.set_path(s.file);
            e.set_name(s.name);
            saved = e.save();
            if (!saved)
                std::fprintf(stderr, "mkstartsave: %s: %s\n", s.file, game_file_list.last_error);
            if (!saved || frames_ / 3 == start_save_count)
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
    static bool start(const StartSave& s)
    {
        const int32_t row = town_res.find(town);
        if (row == 0) {
            std::fprintf(stderr, "mkstartsave: the pack has no town %s\n", town);
            return false;
        }
        game.free_systems();
        game.init_systems();
        game_sys.set_screen(GameSys::screen_game);
        if (s.with_hotel) {
            if (!build_hotel(row))
                return false;
        } else {
            game.new_game_in_town(row);
        }
        if (s.scenario != 0) {
            game.select_scenario(s.scenario);
            if (game.scenario != s.scenario) {
                std::fprintf(stderr, "mkstartsave: the pack has no scenario %d\n", s.scenario);
                return false;
            }
        }
        return true;
    }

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

    for (const StartSave& s : start_saves)
        std::filesystem::remove(s.file, ec);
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
        for (const StartSave& s : start_saves)
            std::filesystem::remove(s.file, ec);
        return 1;
    }
    return 0;
}
