// A firm of the game, as the items use it: its firm type, its state and its
// scene. The firms subsystem fills the rest.
#pragma once

#include "d3d9/D3D9Types.h"
#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class Floor;
class SceneSector;
class Unit;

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

    int32_t type_code = 0; // its firm type's code: 1..6 hotels, 7, 8 (FirmType)
    // The uniform its staff wear: model and texture variants, 1-based.
    int32_t uniform_model_variant = 0;
    int32_t uniform_texture_variant = 0;
    // The inside and outdoor levels shown now and shown before, 0 none.
    int32_t inside_level = 0;
    int32_t previous_inside_level = 0;
    int32_t outdoor_level = 0;
    int32_t previous_outdoor_level = 0;
    std::vector<int32_t> floors;         // inside floor numbers, level 1 first
    std::vector<int32_t> outdoor_floors; // outdoor floor numbers, level 1 first
    // Remembers the shown level as previous, then shows the new one.
    void set_state(int32_t level);
    void set_state2(int32_t level);
    // The floor of a level (1-based); null outside the list.
    Floor* get_floor(int32_t level) const;
    Floor* get_outdoor_floor(int32_t level) const;
    void rebuild_entrances() {}
    // True when the point lies on one of its floors.
    bool floor_hit(const D3DVECTOR& p) const;

    int32_t town = 0;
    D3DVECTOR position{};
    SceneSector* building = nullptr; // the exterior building sector

    int16_t overbooking = 0; // percent of rooms its guest-room layouts may book beyond
    int32_t group = 0;       // its hotel group in group_array
    int32_t place = 0;       // the place it stands on
    // This month's expenses by money category (2 floor upkeep, 5 loss on removal).
    static constexpr int32_t expense_categories = 16;
    int64_t month_expenses[expense_categories] = {};
    // Books an expense of the current month; categories outside take nothing.
    void add_expense(int32_t category, int32_t amount);
    // Money kept by account; amount moves from account `from` into `to`.
    // Accounts outside 0..account_count - 1 take nothing.
    static constexpr int32_t account_count = 8;
    int64_t accounts[account_count] = {};
    void move_between_accounts(int32_t to, int32_t from, int32_t amount);

    std::vector<int32_t> units; // unit numbers of the firm's units
    int32_t unit_count() const { return static_cast<int32_t>(units.size()); }
    // The n-th unit (1-based); null where it names none.
    Unit* get_unit(int32_t n) const;

    int32_t type_class = 0; // of its firm type; read through type_class_value
    int32_t type_class_value() const { return type_class; }
};

// Every firm, 1-based.
extern PtrArray firm_array;
