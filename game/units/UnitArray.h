// Every unit of the game, guests and staff of every town, by stable 1-based
// number (0 = none): a unit's number is its name everywhere else (hands,
// items, doors, lifts, orders, opinions, saves). A freed number is given out
// again only after 300000 ms of game time. The list owns its units, makes
// them through the factory by the class id of their "unit" row and drives
// them: once per game tick and once per frame, from the last number down.
#pragma once

#include "ilib/Dynarrb.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Unit;

class UnitArray
{
public:
    static constexpr int32_t grow_step = 128;
    static constexpr uint32_t reuse_delay = 300000;
    static constexpr int32_t max_class_id = 26;
    // Groups, orders and the guests keep unit numbers in 16 bits.
    static constexpr int32_t max_number = 65535;

    UnitArray();
    ~UnitArray();
    UnitArray(const UnitArray&) = delete;
    UnitArray& operator=(const UnitArray&) = delete;

    // Game init: nothing to do.
    void init() {}
    // A new unit of the kind of the row's class id, constructed only; none
    // for a row outside the table or a class id outside 1..26.
    static Unit* create_unit(int32_t row);
    // The saved size of that kind's record (the base 1855 and its block).
    static int32_t record_size_of_class(int32_t class_id);
    // Makes, lists, numbers and initialises a unit of the row; its number,
    // 0 when the row makes none or no number below 65536 is free.
    int32_t add_unit(int32_t row, int32_t sql);
    // Lists a unit made elsewhere (a saved game's loader, fixtures) and gives
    // it its number; the list owns it from now on. 0 as add_unit refuses.
    int32_t append(Unit* unit);
    // Appends an empty slot (a saved list's gap).
    void add_blank();
    // A shown unit leaves its floor's unit counters first; then it is
    // deleted and its number freed. An empty slot is left alone.
    void remove_unit(int32_t n);
    // Deletes every unit from the last number down and empties the list.
    void free_all();
    // Each unit's tick, last number first, then its last-tick stamp.
    void tick_all();
    // Each unit's per-frame held-item update, last number first.
    void step_all(void* frame);

    // Unit n; none for 0, a number past the count or a free one.
    Unit* get(int32_t n) const;
    template <class T = Unit> T* get_as(int32_t n) const { return static_cast<T*>(get(n)); }
    int32_t count() const { return list_.count(); }
    Dynarrb& array() { return list_; }

    // The numbers of the listed units whose floor is floor_number, lowest
    // first: a floor's display walks its own units, not the whole list.
    std::vector<int32_t> units_on_floor(int32_t floor_number) const;
    // Listed unit n has gone from one floor to another (0: none).
    void unit_changed_floor(int32_t n, int32_t from, int32_t to);

private:
    Dynarrb list_; // Unit pointers
    // Unit numbers by floor, each sorted; kept where a listed unit changes
    // floor, is listed, loaded or deleted.
    std::unordered_map<int32_t, std::vector<int32_t>> by_floor_;
};

extern UnitArray unit_array;
