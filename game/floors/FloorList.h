// Every floor of every firm, by stable 1-based number (0 = none): a freed
// number is given out again only after the reuse delay. The list's
// constructor registers the four callbacks through which the path finder
// reads a floor's cells.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class Floor;

class FloorList
{
public:
    static constexpr int32_t grow_step = 16;
    static constexpr uint32_t reuse_delay = 300000;

    FloorList();
    ~FloorList();
    FloorList(const FloorList&) = delete;
    FloorList& operator=(const FloorList&) = delete;

    // Game init: nothing to do.
    void init() {}
    // A floor of the row's kind, listed, numbered and set up; its number,
    // 0 when the row makes no floor.
    int32_t add_new(int32_t row);
    // Lists a floor made elsewhere (the save game's loader, fixtures) and
    // gives it its number; the list owns it from now on. 0 for none.
    int32_t append(Floor* floor);
    // Appends an empty slot (a saved list's gap).
    void add_blank();
    // Destroys floor n and frees its number.
    void remove(int32_t n);
    // Destroys every floor from the last number down and empties the list.
    void free();
    // Floor n; none for 0, a number past the count or a freed one.
    Floor* get(int32_t n) const;
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

private:
    PtrArray list_;
};

extern FloorList floor_list;
// The floor the render passes are drawn for; 0 or a missing floor: none.
extern int32_t pass_floor_number;
