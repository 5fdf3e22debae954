// A saved game's bytes loaded by path as the starts and the load screen load
// it, over the demo pack's tables, world maps and models with the game's own
// services, on the null device. What loads is saved; that save must load and
// save to the same bytes. The loaded game then runs a few frames, a noon, a
// new day and a new month, and must still save.
#include "FuzzGameFile.h"
#include "FuzzPack.h"

#include "Services.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/MenuServices.h"
#include "en/services/SoundServices.h"
#include "en/services/Ui2dServices.h"
#include "flow/Game.h"
#include "ilib/Date.h"
#include "ilib/File.h"
#include "savegame/GameFileList.h"
#include "services/DetailServices.h"
#include "services/ScreenServices.h"
#include "support/NullSys3D.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The program's own services, but for the interface's and the sound's:
// there are no dialogs and no sound device here.
void install_game_services()
{
    install_services();
    install_ui2d_services(nullptr);
    install_sound_services(nullptr);
    install_menu_services(nullptr);
    install_detail_services(nullptr);
    install_screen_services(nullptr);
}

// Frames of the game's and the engine's steps, as the main loop runs them.
void frames(int n)
{
    for (int i = 0; i < n; ++i) {
        game_sys.frame_game_time = 2500;
        game_sys.process();
        game_sys.frame_update(nullptr);
    }
}

// The clock at the last day of its month, so that the next day starts one.
void to_month_end()
{
    while (game_clock.day < Date::last_day - 1 &&
           date.part(game_clock.day + 1, 'M') == game_clock.month) {
        ++game_clock.day;
        game_clock.weekday = game_clock.day % 7;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static NullSys3D device;
    static bool ready = false;
    if (!ready) {
        fuzz::load_pack_tables();
        install_game_services();
        std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
        fuzz::hold_file_clock();
        game.init_systems();
        ready = true;
    }
    const std::string path = fuzz::put("user/IN.SAV", data, size);
    fuzz::guarded([&] {
        game_file_list.clear_last_error();
        game_sys.speed = 1.0f;
        game_sys.set_screen(GameSys::screen_game);
        if (!load_game_file(path.c_str())) {
            // A refusal always says why.
            if (!game_file_list.last_error[0])
                std::abort();
            return;
        }
        const std::string again = path + ".1";
        fuzz::must_save_the_same_twice(
            again, [](const std::string& p) { return load_game_file(p.c_str()); });
        // The game runs on from what it loaded.
        game_sys.speed = 1.0f;
        frames(3);
        game_clock.on_noon();
        frames(1);
        game_clock.new_day();
        frames(1);
        to_month_end();
        game_clock.new_day();
        frames(2);
        if (!fuzz::save_game(again))
            std::abort();
    });
    // Each input starts from an empty game, and none is left for the exit,
    // whose order of destruction knows no game.
    fuzz::guarded([] {
        game.free_systems();
        game.init_systems();
    });
    return 0;
}
