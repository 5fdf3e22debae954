// The worlds the items stand in, as far as the items use them: a world is
// cut into sectors, each with its scene, an active flag and two object
// lists (the items that are saved, and the others). The world subsystem
// fills the rest.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <vector>

class Item;
class SceneSector;
class WorldSector;

// Where an object stands in its sector's object list.
struct WorldLink
{
    WorldSector* sector = nullptr;
    Item* previous = nullptr;
    Item* next = nullptr;
};

class WorldSector
{
public:
    uint8_t active = 0; // its items hold their models only while set
    SceneSector* scene = nullptr;
    // The ground it covers: x1 <= x < x2, y1 <= y < y2.
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    Item* first[2] = {}; // heads of the saved items' list and of the others'

    // Into the first list when the item is saved, else the second; out of
    // its previous sector first; nothing when it is here already.
    void add_object(Item* item);
    void remove_object(Item* item);
    bool covers(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

class World
{
public:
    std::vector<WorldSector*> sectors; // not owned

    // The sector and scene under a point; both stay as they are where no
    // sector covers it.
    void find_sector_at(WorldSector*& sector, SceneSector*& scene, const D3DVECTOR& p) const;
};
