// A firm of the game, as the items use it: its firm type, its state and its
// scene. The firms subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class SceneSector;

class Firm
{
public:
    static constexpr int32_t state_open = 1;

    int32_t number = 0;
    int16_t firm_type = 0; // record of "firm"
    int32_t state = 0;
    SceneSector* scene = nullptr;

    struct StaffRecord
    {
        int32_t key = 0;
        int32_t unit = 0;
    };
    std::vector<StaffRecord> staff; // the roster
    int32_t last_staff_key = 0;

    bool is_open() const { return state == state_open; }
    // A new staff unit of the unit type row, enrolled; its number, 0 when the
    // row names no unit type.
    int32_t hire_staff(int32_t type_row);
    // Takes the record of that key off the roster; nothing when none has it.
    void dismiss_staff(int32_t key);
    bool has_staff_unit(int32_t unit) const;

    // (camman)

    // (vinput)

    // (wview)
    int32_t town = 0;
    float position[3] = {}; // x, y, z
    std::vector<int32_t> floors;         // inside floors by level, level 1 first
    std::vector<int32_t> outdoor_floors; // outdoor floors by level
    int32_t shown_level = 0;             // inside level shown, 0 none
    int32_t shown_outdoor_level = 0;
    int32_t previous_level = 0;
    int32_t previous_outdoor_level = 0;
    SceneSector* building = nullptr; // the exterior building sector
    // Firm type codes 1 to 6 are hotels; 7 and 8 are not shown as buildings.
    static bool is_duzav_kind(int32_t type) { return type >= 1 && type <= 6; }
    static bool is_type7_or_8(int32_t type) { return type == 7 || type == 8; }
    // The floor number of a level (1-based); 0 outside the list.
    int32_t get_floor(int32_t level) const;
    int32_t get_outdoor_floor(int32_t level) const;
    // Shows an inside or outdoor level, the shown one becoming the previous.
    void set_state(int32_t level);
    void set_state2(int32_t level);
    void rebuild_entrances();

    // (itable)

    // (idesk)

    // (idoor)

    // (iroad)

    // (ileis)
};

// Every firm, 1-based.
extern PtrArray firm_array;
