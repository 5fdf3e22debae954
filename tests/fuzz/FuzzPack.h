// What the targets that run on the demo pack share: every file of the built
// pack linked into the target's install folder, and the pack's tables read
// from it with the model folders and effect resources behind them, as the
// game's start makes them. Once per process.
#pragma once

#include "FuzzSupport.h"

#include "../game/PackTables.h"

#include <filesystem>
#include <system_error>

namespace fuzz {

inline void load_pack_tables()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    namespace fs = std::filesystem;
    const fs::path pack = TAVRIN_PACK_DIR;
    for (const auto& e : fs::recursive_directory_iterator(pack)) {
        if (!e.is_regular_file())
            continue;
        const fs::path to = fs::path(root_dir()) / fs::relative(e.path(), pack);
        fs::create_directories(to.parent_path());
        std::error_code ec;
        fs::create_symlink(fs::absolute(e.path()), to, ec);
    }
    pack_tables::load();
}

} // namespace fuzz
