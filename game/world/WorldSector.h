// One rectangular area of a world with its scene and object lists.
#pragma once

#include <cstdint>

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
