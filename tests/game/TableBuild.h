// The build path and the game's load for a few tables of level 2: their
// caches built from the sources of the current folder in a fresh registry,
// then read back in another, as the game reads them. The tables stay
// loaded until the registry is destroyed.
#pragma once

#include "tables/CacheBuild.h"
#include "tables/ObjectRes.h"

#include <initializer_list>

inline void build_and_reload(std::initializer_list<ObjectRes*> tables)
{
    ObjectRes::create_registry();
    for (ObjectRes* t : tables)
        ObjectRes::register_table(t, 2);
    build_level_caches(2);
    ObjectRes::destroy_registry();
    ObjectRes::create_registry();
    for (ObjectRes* t : tables)
        ObjectRes::register_table(t, 2);
    ObjectRes::load_level(2);
}
