// The room placement cursor: carries a whole room of a layout, for a new
// room of it (floor editing mode 5) or for a room being moved (mode 7). It
// shows the room's rectangle, the footprint of the layout's items and an
// arrow at each of the room's own doors, turns in quarter turns, and on a
// quick click adds or moves the room through the floor.
#pragma once

#include "build/CObject.h"
#include "items/Item.h"

#include <cstdint>
#include <memory>
#include <vector>

class Room;

class CObjectRoom : public CObject
{
public:
    static constexpr int32_t arrow_grow = 8;
    static constexpr int32_t guest_room_type = 1;

    int32_t layout_to_place = 0;
    int32_t moved_room = 0;
    std::vector<std::unique_ptr<Item>> arrows;

    CObjectRoom() = default;
    ~CObjectRoom() override;

    void deinit() override;
    int32_t turn() override;
    int32_t handle_click() override;
    int32_t can_place() override;
    // 1 after a move or a guest room, 2 after a room of another type, 0
    // without a floor.
    int32_t place(int32_t value) override;
    void validate() override;
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}
    virtual void set_layout(int32_t layout_number, int32_t unused);

    int32_t arrow_count() const { return static_cast<int32_t>(arrows.size()); }

private:
    // A room of the layout that no list holds, at the rectangle's first
    // cell with the cursor's heading.
    void make_probe(Room& probe) const;
    Item* add_door_arrow(int32_t arrow_def, const Item& door);
};
