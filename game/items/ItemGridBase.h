// Items that hire their own staff: the staff entries and the base that keeps them.
#pragma once

#include "items/Item.h"

#include <cstdint>

class Unit;

// One staff member of a staffed item: its unit and the interaction position
// (1-based) it works at.
struct StaffEntry
{
    int32_t unit = 0;
    int32_t place = 0;
};

// An item that hires its staff through the firm of its floor, keeps them at
// their places, hides them while the firm is closed and dismisses them when
// it goes. Each class hires in its `add_staff`; until it does, nobody.
class ItemGridBase : public Item
{
public:
    static constexpr int32_t max_staff = 2;
    static constexpr int32_t block_size = 24;

    // Saved as one block, packed from the first entry.
    StaffEntry staff[max_staff] = {};
    int32_t staff_count = 0;
    int32_t staff_word = 0; // always 0

    ~ItemGridBase() override;
    void deinit() override;
    void init(int32_t def) override;
    void refresh_children() override;
    bool is_available() override;
    void on_firm_closed() override;
    void on_firm_opened() override;
    void replace_staff() override;
    void load_model() override;
    void unload_model() override;
    // The block is refused when its count exceeds the entries.
    int save(File& file) override;
    int load(File& file) override;
    // The other position of the definition in the group of the first staff
    // member's own position; 0 without staff or such a position.
    virtual int32_t partner_place();

    // The first position of that interaction type no staff member uses; 0 when none.
    int32_t free_staff_place(int32_t interact_type) const;
    // Hires one member of the unit class for position n through the floor's
    // firm; the new unit's number, 0 when nobody was hired.
    int32_t hire_staff_at(int32_t n, int32_t unit_class);
    void dismiss_all_staff();
    // The member hired last; the item must have staff.
    void dismiss_last_staff();
    // That unit when it is listed; the later entries move up.
    void dismiss_staff_unit(int32_t unit);
    // Whether the detail window may dismiss the unit (0: the one hired last).
    bool staff_may_leave(int32_t unit, bool allow_last) const;
    // The first member in position n's group that serves nobody; 0 when none.
    int32_t free_staff_for(int32_t n) const;
    // Where position n puts a unit of that type row: its world point, its
    // facing (radians) and the position's first cell.
    struct StaffPlace
    {
        float x = 0.0f;
        float y = 0.0f;
        float facing = 0.0f;
        int32_t cell_x = 0;
        int32_t cell_y = 0;
    };
    bool staff_place_of(int32_t n, int32_t type_row, StaffPlace& place) const;

protected:
    ItemGridBase() = default;
};
