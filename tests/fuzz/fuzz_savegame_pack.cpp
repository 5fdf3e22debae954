// A saved game's bytes loaded by path as the starts and the load screen load
// it, over the demo pack's tables, world maps and models with the game's own
// services, on the null device. What loads is saved; that save must load and
// save to the same bytes. The loaded game then runs a few frames, a noon, a
// new day and a new month, and must still save.
#include "FuzzPack.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/FirmServices.h"
#include "en/services/FloorServices.h"
#include "en/services/GameFlowServices.h"
#include "en/services/ItemServices.h"
#include "en/services/PathServices.h"
#include "en/services/RoomServices.h"
#include "en/services/SceneServices.h"
#include "en/services/TableServices.h"
#include "en/services/TownServices.h"
#include "en/services/WorldServices.h"
#include "enpath/EnpathServices.h"
#include "firms/GameFirmServices.h"
#include "floors/GameFloorServices.h"
#include "flow/Game.h"
#include "flow/GameFlowSupplier.h"
#include "grounds/GameTownServices.h"
#include "ilib/Date.h"
#include "ilib/File.h"
#include "items/GameItemServices.h"
#include "rooms/GameRoomServices.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "savegame/GameSaveServices.h"
#include "support/NullSys3D.h"
#include "tables/GameTableServices.h"
#include "win32/Clock.h"
#include "world/GameWorldServices.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string bytes_of(const std::string& host_path)
{
    std::ifstream in(host_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void install_game_services()
{
    install_scene_services(&scene_services_3d);
    install_table_services(&game_table_services);
    install_item_services(&game_item_services);
    install_world_services(&game_world_services);
    install_floor_services(&game_floor_services);
    install_path_services(&enpath_services);
    install_room_services(&game_room_services);
    install_firm_services(&game_firm_services);
    install_town_services(&game_town_services);
    install_game_flow_services(&game_flow_supplier);
    install_save_services(&game_save_services);
}

bool save(const std::string& path)
{
    GameFile e;
    e.set_path(path.c_str());
    return e.save();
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
        // Held, so that two saves of one game are the same bytes.
        plat::set_file_time_override([] { return uint64_t{125911584000000000}; });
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
        if (!save(again))
            std::abort();
        const std::string first = bytes_of(again);
        if (!load_game_file(again.c_str()) || !save(again))
            std::abort(); // our own save did not read again
        if (bytes_of(again) != first)
            std::abort();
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
        if (!save(again))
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
