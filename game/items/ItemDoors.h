// Swinging doors, lift doors and lobby doors.
#pragma once

#include "items/ItemGridBase.h"

#include <cstdint>

// The item's direction less its floor's rotation, as a one-byte angle
// (the item's own without a floor).
uint8_t relative_direction(const Item& item);

// A room's door. The swinging kinds open on their scripts' command, block
// the cells their leaf sweeps while it moves, free their own while they
// stand open and close by themselves once nobody uses them.
class ItemDoor : public Item
{
public:
    static constexpr int32_t block_size = 10;
    static constexpr uint8_t state_default = 0; // closed
    static constexpr uint8_t state_closing = 1;
    static constexpr uint8_t state_opened = 2;
    static constexpr uint8_t state_opening = 3;
    // The door's cell rectangles on its floor.
    enum Rect : int
    {
        rect_footprint = 0,
        rect_open_leaf = 1,
        rect_swing = 2,
    };

    // Saved as one block, in this order.
    uint8_t door_state = state_default;
    uint8_t use_cells_marked = 0;
    uint16_t users = 0;
    uint16_t last_user = 0;
    int16_t texture_number = 0; // the plate's number, 1 or more; 0 until a room sets it
    int16_t style = 0;          // the plate's style digit

    ~ItemDoor() override;
    // Gives back every cell its state holds beyond the footprint the
    // floor releases.
    void deinit() override;
    void refresh_attachments() override;
    void refresh_children() override;
    bool is_available() override;
    // Code 1 with byte 1 opens (Opening), with byte 2 stands it open.
    void script_command(uint8_t code, const uint8_t* data) override;
    void play_default_anim() override;
    // The plate of type 73: style, number / 10, number % 10.
    void refresh_appearance() override;
    void restore_anim() override;
    // A state outside 0..3 loads as closed.
    int save(File& file) override;
    int load(File& file) override;

    bool is_closed() const { return is_swing_door() && door_state == state_default; }
    bool is_closing() const { return is_swing_door() && door_state == state_closing; }
    // The marks follow the new state; a swinging door starts "Closing" or "Default".
    void set_state(uint8_t state);
    // No use cells marked, at most one registered unit, no unit in the swing cells.
    bool can_close() const;
    void add_user(int32_t unit);
    // Stops at 0.
    void remove_user(int32_t unit);
    int32_t user_count() const { return users; }
    void on_enter() {}
    void on_leave() {}
    bool is_free() const { return use_cells_marked == 0; }
    // The cells of every interaction position, on and off the floor.
    void mark_use_cells();
    void unmark_use_cells();
    // Numbers below 1 are ignored.
    void set_texture(int32_t number, bool refresh);
    void set_style(int32_t value, bool refresh);

    // The rectangle at the door's direction relative to its floor; false
    // for the leaf and swing rectangles off the quarter turns.
    bool door_rect(Rect which, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    // Whether the state keeps that rectangle marked.
    static bool state_marks(uint8_t state, Rect which);

private:
    void mark_rect(Rect which, bool on);
    bool anim_ran_out() const;
};

// The door of a lift shaft on one floor, driven by its lift: open, closed,
// the car's floor on its indicator or "OutOfService".
class ItemLiftDoor : public Item
{
public:
    static constexpr int32_t block_size = 7;

    // Saved as one block, in this order.
    uint8_t door_state = 0; // 0 closed, 1 open
    uint8_t in_service = 0;
    uint8_t floor_number = 0; // the car's, on the indicator
    int32_t texture_number = 0;

    void refresh_children() override;
    // The item's answer while the door is closed.
    bool type_flag() override;
    // Bit 2 copies the other door's texture number.
    int copy_settings_from(Item* item, uint32_t flags) override;
    void refresh_appearance() override;
    void restore_anim() override;
    // A state outside 0..1 loads as closed.
    int save(File& file) override;
    int load(File& file) override;

    // Marks the inner cells for 0 and releases them for any other state.
    void set_state(uint8_t state);
    void play_open();
    void play_close();
    // The animations show the door closed, or open; both without an actor.
    bool door_idle() const;
    bool door_open() const;
    void set_in_service(bool on, bool refresh);
    void set_floor_number(int32_t number, bool refresh);
    void set_texture(int32_t number, bool refresh);
    // The item's cell rectangle short of one cell at each end of its long side.
    void inner_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
};

// The automatic entrance door of a firm's lobby with its greeter. It opens
// for the firm's guests near it outside any room; a leader drives its
// follower (the second door of a wide entrance) through every change.
class ItemLobbyDoor : public ItemGridBase
{
public:
    static constexpr int32_t block_size = 15;
    static constexpr int32_t greeter_type = 23;  // interaction type of the greeter's place
    static constexpr int32_t greeter_class = 11; // unit class
    static constexpr int32_t zone_depth = 20;    // cells before and behind the door
    static constexpr uint8_t state_closed = 0;
    static constexpr uint8_t state_closing = 1;
    static constexpr uint8_t state_open = 2;
    static constexpr uint8_t state_opening = 3;

    // Saved as one block, in this order.
    uint8_t door_state = state_closed;
    int32_t greeter = 0;
    uint8_t follower = 0; // set by the firm on an entrance's second door
    int32_t partner = 0;  // the follower this door drives
    uint8_t partner_searched = 0;
    int32_t texture_number = 0;

    ~ItemLobbyDoor() override;
    // Keeps the greeter: the firm's entrance hires it again.
    void deinit() override;
    void init(int32_t def) override;
    void refresh_attachments() override;
    bool is_available() override;
    void add_staff() override;
    int copy_settings_from(Item* item, uint32_t flags) override;
    void play_default_anim() override;
    void refresh_appearance() override;
    void restore_anim() override;
    // A state outside 0..3 loads as closed.
    int save(File& file) override;
    int load(File& file) override;

    // Plays the state's door and greeter animations and passes it on to the partner.
    void set_state(uint8_t state);
    void open();
    void close();
    bool in_zone(int32_t x, int32_t y) const;
    // The named "m_type" animation on the greeter.
    void greeter_anim(const char* name);
    // Once: the first follower lobby door of the same firm.
    void find_partner();
    void set_texture(int32_t number, bool refresh);
    // The frame's look at the firm's units: one in the zone opens the door,
    // none closes it. In the item update the doors of a firm's floor share
    // one look at its guests, sorted by place, so that a door's cost does
    // not grow with the guests away from it.
    void zone_check();

    // The partner while it is another lobby door.
    ItemLobbyDoor* partner_door() const;
    // The door and greeter animations of a state; null past the states.
    static const char* door_anim_of(uint8_t state);
    static const char* greeter_anim_of(uint8_t state);

private:
    void choose_model_level();
    // The approach zone's cells x1..x2, y1..y2; false off the quarter turns.
    bool zone_box(int32_t& x1, int32_t& x2, int32_t& y1, int32_t& y2) const;
    // A counting unit in the zone, looked for through all the firm's units.
    bool counting_unit_by_scan(const Floor& f, const Firm& m) const;
    bool passing_ = false; // a change on its way to the partner
};
