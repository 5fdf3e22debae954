// The pool system and the list of pool tile objects, as far as the game
// cycle calls them; the pools themselves are still in pool_array. The
// grounds subsystem fills both.
#pragma once

class PoolSys
{
public:
    void init() {}
    void free() {}
    void frame_step() {}
};

class PoolTileList
{
public:
    void init() {}
    void clear() {}
};

inline PoolSys pool_sys;
inline PoolTileList pool_tile_list;
