// Every definition table of the game in one list: the unit animations, the
// game's tables and the sub-tables their opening registers, ordered by the
// path of their cache, so that a table keeps its place however often the
// registry is rebuilt or a parent opens its sub-tables anew. The fuzz
// target and its seed writer number the tables by this list.
#pragma once

#include "tables/GameTables.h"
#include "tables/ObjectRes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fuzz {

// Every table of the registry, each opened (which may register sub-tables).
inline std::vector<ObjectRes*> every_table()
{
    for (int32_t n = 1; n <= ObjectRes::level_count(2); ++n)
        ObjectRes::level_get(n, 2)->open();
    std::vector<ObjectRes*> tables;
    for (int32_t n = 1; n <= ObjectRes::level_count(2); ++n)
        tables.push_back(ObjectRes::level_get(n, 2));
    std::stable_sort(tables.begin(), tables.end(), [](ObjectRes* a, ObjectRes* b) {
        return std::string(a->cache_path()) < std::string(b->cache_path());
    });
    return tables;
}

// A fresh registry with every table registered and opened.
inline std::vector<ObjectRes*> open_every_table()
{
    ObjectRes::create_registry();
    register_unit_animations(2);
    register_game_tables();
    return every_table();
}

// Every table of the registry emptied, whether or not its records were
// read; a parent's unload deletes the sub-tables it opened (every_table
// opens them again), and with no table holding names the name stores go.
inline void empty_every_table()
{
    for (int32_t n = ObjectRes::level_count(2); n >= 1;
         n = std::min(n - 1, ObjectRes::level_count(2))) {
        ObjectRes* t = ObjectRes::level_get(n, 2);
        t->loaded = 1;
        t->unload();
    }
    ObjectRes::transient_names.free();
    ObjectRes::persistent_names.free();
}

// Every table of the registry dropped whole, then the registry.
inline void close_every_table()
{
    for (int32_t n = 1; n <= ObjectRes::level_count(2); ++n)
        ObjectRes::level_get(n, 2)->loaded = 1;
    ObjectRes::destroy_registry();
}

} // namespace fuzz
