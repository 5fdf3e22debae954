// The firm cursor: a new firm building on land the player's group owns,
// shown as a stack of ghost models (base, one outside wall a floor, top)
// on land cells, snapped to the land grid in one of four directions,
// coloured by the land's fit test and explained on the help line; a quick
// click has the group build it. The land's fit test reports to it through
// its placement state: 1 general, 2 too small a land, 3 no cash, 4
// occupied, 5 not available, 6 not facing a street, 7 fits.
#pragma once

#include "build/CObjectAddBase.h"
#include "items/Item.h"

#include <cstdint>
#include <memory>
#include <vector>

class World;

class CObjectAddFirm : public CObjectAddBase
{
public:
    enum State : int32_t
    {
        state_general = 1,
        state_too_small = 2,
        state_no_cash = 3,
        state_occupied = 4,
        state_not_available = 5,
        state_not_facing_street = 6,
        state_fits = 7,
    };

    int32_t state = 0;
    int32_t firm_type = 0; // "firm" row
    std::vector<std::unique_ptr<Item>> extras;

    CObjectAddFirm();
    ~CObjectAddFirm() override;

    void deinit() override;
    int32_t handle_click() override;
    int32_t can_place() override;
    int32_t place(int32_t value) override;
    void move_to(float x, float y, float z, uint8_t keep_height) override;
    void set_angles(float a1, float a2, float a3) override;
    void validate() override;
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}
    virtual void setup(int32_t p, int32_t firm_row, World* world);

    // The help line for the current state and the row's firm kind.
    void place_help_text(int32_t firm_row);
    // The key of the place text of a firm row's kind.
    static const char* kind_key(int32_t firm_row);
    // The cells a firm of w x d land cells covers around cell (cx, cy) at a
    // right-angle direction (a one-byte angle); false at another angle.
    static bool span(int32_t cx, int32_t cy, int32_t w, int32_t d, uint8_t direction, int32_t& x1,
                     int32_t& y1, int32_t& x2, int32_t& y2);

private:
    Item* ghost_item() const { return static_cast<Item*>(ghost); }
};

// The firm cursor the land tool shows; none while it shows none.
inline CObjectAddFirm* add_firm_cursor = nullptr;
