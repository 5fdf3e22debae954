// A lift of a firm's building: its car item moved from floor to floor, one
// lift-door item per floor, the stop requests of its riders and the calls
// of units waiting on a floor, eight rider places and the units stepping
// out. Every lift lives in lift_list. Levels are the firm's floors, 1 the
// ground floor; the per-floor arrays are indexed by level - 1.
//
// The saved record is 123 bytes in the field order below (its three array
// slots written as 1 or 0), followed by the arrays whose slots are set.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class File;
class Floor;
class ItemLiftDoor;

class Lift
{
public:
    static constexpr int32_t record_size = 123;
    static constexpr int32_t places = 8;
    static constexpr int32_t max_floors = 255;
    enum : uint8_t
    {
        idle = 0,
        going_up = 1,
        going_down = 2,
    };
    enum : uint8_t
    {
        doors_opening = 0,
        doors_open = 1,
        doors_closing = 2,
        doors_closed = 3,
    };

    int32_t number = 0;
    int32_t firm = 0;
    int32_t car_item = 0;
    int32_t* door_items = nullptr;
    int32_t floor_count = 0;
    int32_t first_floor = 0;
    int32_t last_floor = 0;
    int32_t current_floor = 0;
    float car_height = 0.0f;
    uint8_t motion = idle;
    uint8_t doors = doors_opening;
    uint8_t last_motion = idle;
    uint8_t* stop_requests = nullptr;
    uint8_t* calls = nullptr;
    uint32_t door_timer = 0;
    int32_t rider_count = 0;
    int32_t riders[places] = {};
    int32_t leaving_count = 0;
    int32_t leaving[places] = {};

    Lift() = default;
    ~Lift() { free(); }
    Lift(const Lift&) = delete;
    Lift& operator=(const Lift&) = delete;

    void init(int32_t floors);
    // The arrays, and the car item out of the item list.
    void free();
    void set_floors(int32_t first, int32_t last);
    void set_door_item(int32_t level, int32_t item);
    void arrive_at(int32_t level);
    void step();
    void refresh();
    void set_stop_request(int32_t level, uint8_t flag);
    void set_call(int32_t level, uint8_t flag);
    bool has_call(int32_t level) const;
    void open_at_current_floor();
    int32_t board(int32_t unit);
    bool remove_rider(int32_t unit);
    // False when the unit is there already or all eight places are taken.
    bool add_leaving(int32_t unit);
    bool remove_leaving(int32_t unit);
    bool rider_position(int32_t place, float& wx, float& wy) const;
    bool is_near_car(float x, float y, float z) const;
    bool random_exit_position(float& wx, float& wy) const;
    bool door_interact_position(int32_t level, float& wx, float& wy, int32_t& direction) const;
    bool carries_followed_unit() const;

    // 1 on success; 0 on a failed write or a refused read (the lift then
    // keeps what it had).
    int save(File& file) const;
    int load(File& file);

    // The parts of a step, in the step's order.
    void choose_direction();
    void move_up();
    void move_down();
    void handle_open_doors();
    void carry_riders();

    Floor* floor_at(int32_t level) const;
    ItemLiftDoor* door_at(int32_t level) const;
    bool wants_car(int32_t level) const;
    // The car's cells on its floor (minimum and maximum corners).
    bool car_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    bool in_box(float x, float y, float z, int32_t grow) const;

private:
    bool level_ok(int32_t level) const { return level >= 1 && level <= floor_count; }
    void trade_places();
};

// Every lift, 1-based.
class LiftList
{
public:
    LiftList();
    void init() {}
    // A new lift of that many floors; its number.
    int32_t add_new(int32_t floors);
    void remove(int32_t n);
    void free() { list_.free(); }
    void step_all();
    void refresh_all();
    Lift* get(int32_t n) const { return list_.get_as<Lift>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

private:
    PtrArray list_;
};

extern LiftList lift_list;
