// The pool system and the list of pool tile objects, as far as the game
// cycle calls them; the grounds subsystem fills the tile objects.
#pragma once

#include "grounds/Pool.h"

class PoolTileList
{
public:
    void init() {}
    void clear() {}
};

inline PoolTileList pool_tile_list;
