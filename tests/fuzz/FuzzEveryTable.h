// Every definition table of the game in one list, in the order the cache
// build takes them: the unit animations, the game's tables and the
// sub-tables their opening registers. The fuzz target and its seed writer
// number the tables by this list.
#pragma once

#include "tables/GameTables.h"
#include "tables/ObjectRes.h"

#include <vector>

namespace fuzz {

// A fresh registry with every table registered and opened.
inline std::vector<ObjectRes*> open_every_table()
{
    ObjectRes::create_registry();
    register_unit_animations(2);
    register_game_tables();
    // Read the count again each time: an open may register sub-tables.
    for (int32_t n = 1; n <= ObjectRes::level_count(2); ++n)
        ObjectRes::level_get(n, 2)->open();
    std::vector<ObjectRes*> tables;
    for (int32_t n = 1; n <= ObjectRes::level_count(2); ++n)
        tables.push_back(ObjectRes::level_get(n, 2));
    return tables;
}

// Every table of the registry dropped whole, whether or not its records
// were read, then the registry; the parents' unload deletes the sub-tables
// they opened.
inline void close_every_table()
{
    for (int32_t n = 1; n <= ObjectRes::level_count(2); ++n)
        ObjectRes::level_get(n, 2)->loaded = 1;
    ObjectRes::destroy_registry();
}

} // namespace fuzz
