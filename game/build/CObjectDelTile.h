// The cursors that remove pool and pathway tiles: the player drags a
// rectangle of tiles and the release removes them. No preview is shown;
// the deleting twins of CObjectAddTile.h on the same base.
#pragma once

#include "build/CObjectAddTile.h"

#include <cstdint>

class CObjectDelTile : public CObjectTile
{
public:
    explicit CObjectDelTile(const TileSide& s) : CObjectTile(s) {}

    int32_t follow_mouse() override;
    int32_t can_place() override;
    int32_t place(int32_t value) override;
    void validate() override;

protected:
    // Owners are taken when they exist; nothing is made.
    bool makes_owner() const override { return false; }
};

class CObjectDelPoolTile : public CObjectDelTile
{
public:
    CObjectDelPoolTile() : CObjectDelTile(pool_tile_side()) {}
};

class CObjectDelPathTile : public CObjectDelTile
{
public:
    CObjectDelPathTile() : CObjectDelTile(path_tile_side()) {}
};
