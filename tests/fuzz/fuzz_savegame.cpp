// A saved game's bytes loaded into freshly initialised systems on the null
// services, as the load screen and the starts read them. What loads is saved
// again; that save must load and save to the same bytes.
#include "FuzzGameFile.h"
#include "FuzzSupport.h"

#include "en/UserFolder.h"
#include "flow/Game.h"
#include "ilib/File.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "savegame/GameSaveServices.h"

#include <cstdio>
#include <string>

namespace {

bool load(const std::string& path)
{
    game.free_systems();
    game.init_systems();
    GameFile e;
    e.set_path(path.c_str());
    return e.load();
}

// Whether the header, read as the loader reads it (a block may be longer
// than asked and its rest skipped), marks the file not to be loaded.
bool marked_not_loadable(const std::string& path)
{
    File f;
    GameFile header;
    return f.try_open(path.c_str(), 1) && header.load_header(f) && (header.flags & 0x80);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static bool ready = false;
    if (!ready) {
        install_save_services(&game_save_services);
        std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
        fuzz::hold_file_clock();
        game.init_systems();
        ready = true;
    }
    const std::string path = fuzz::put("user/IN.SAV", data, size);
    fuzz::guarded([&] {
        game_file_list.clear_last_error();
        if (!load(path)) {
            // A refusal always says why.
            if (!game_file_list.last_error[0] && !marked_not_loadable(path))
                std::abort();
            return;
        }
        // The header holds the path: both saves go to the same one.
        fuzz::must_save_the_same_twice(path + ".1", load);
    });
    return 0;
}
