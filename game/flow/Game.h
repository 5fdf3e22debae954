// The game's definition data, loaded at every game start and freed at its
// end. The engine start has made the table registry and read level 1.
#pragma once

class Game
{
public:
    // The game texts, the definition tables of level 2 in their order read
    // from their caches, then the item statistics that need every table and
    // every appended definition: average costs, qualities, room-kind counts.
    static void load_data();
    // Every table level unloaded, and the registry with them.
    static void free_data();
};
