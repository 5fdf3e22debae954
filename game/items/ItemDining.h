// Dining, coffee and restaurant tables.
//
// A table stands in an item set with its seats. It is laid when a party
// sits down (its seats get a serving order), carries the dishes staff bring
// in its pickable groups (group i for seat i), and after the meal asks the
// room's staff to clear it. Seats are 1..4; a seat outside reads 0 and
// takes nothing.
#pragma once

#include "items/Item.h"

#include <cstdint>

class ItemDiningTable : public Item
{
public:
    static constexpr int32_t max_seats = 4;
    static constexpr int32_t block_size = 18;
    static constexpr int32_t seat_class = 11; // one seat
    static constexpr int32_t bench_class = 8; // two seats, with the bench type
    static constexpr int32_t bench_type = 25;
    static constexpr int32_t saucer_dish_type = 413; // dishes served with a saucer

    uint8_t laid = 0;                   // a party uses the table
    uint8_t needs_clearing = 0;         // from the end of a meal until the tableware is reset
    uint8_t seat_order[max_seats] = {}; // seat numbers in serving order
    uint16_t dishes[max_seats] = {};    // definition numbers by seat, 0 none
    uint8_t seat_values[max_seats] = {};

    void refresh_children() override;
    // Not while laid.
    bool is_available() override;
    int save(File& file) override;
    int load(File& file) override;

    // Laid with a new serving order that pairs seats across the table;
    // dishes and seat values cleared.
    virtual void lay();
    virtual void finish_meal();

    bool is_laid() const { return laid != 0; }
    bool is_clean() const { return needs_clearing == 0; }
    // Clean again: every group slot gets its default item back.
    void reset_tableware();
    void set_entry(int32_t seat, int32_t def);
    int32_t entry(int32_t seat) const;
    void clear_entries();
    void set_seat_value(int32_t seat, int32_t value);
    int32_t get_seat_value(int32_t seat) const;
    void clear_seat_values();
    // The seat served k-th, k from 0; 0 outside.
    int32_t seat_in_order(int32_t k) const;
    // The seats of the set's members, at most four.
    int32_t seat_count() const;
    bool any_seat_in_use() const;
    int32_t seat_item(int32_t n) const;
    // Every pickable slot not holding the definition gets it; unless it is
    // 0, each change is booked as an expense of the firm and of its group.
    void set_all_tableware(int32_t def);

    // Serves each seat's dish into slot 1 of its group; with saucers, a
    // "CoffeePlate" in slot 3 beside each saucer dish.
    void serve_dishes(bool saucers);
    // The first position of the interaction type whose cells hold the
    // unit's cell, for a unit with its second hand busy; 0 otherwise.
    int32_t place_of_unit_type(int32_t unit, int32_t type) const;

protected:
    ItemDiningTable() = default;
    // The seat values and dish codes into the interaction record.
    void store_seat_states(InteractionRef* record);
    // Asks the room's staff to clear the table while it needs clearing and
    // its room is of that kind.
    void call_staff_in_kind(int32_t kind);
};

// The table of the rooms of room kind 4.
class ItemDiningTableB : public ItemDiningTable
{
public:
    void refresh_attachments() override;
    void on_use_changed(int32_t) override {}
    void store_pick_mask(InteractionRef* record) override;
    // Code 1 resets the tableware, 2 serves the dishes.
    void script_command(uint8_t code, const uint8_t* data) override;
    int save(File& file) override;
    int load(File& file) override;

    int32_t place_of_unit(int32_t unit) const { return place_of_unit_type(unit, 6); }
};

// The coffee table of the rooms of room kind 3.
class ItemCoffeeTable : public ItemDiningTable
{
public:
    static constexpr int32_t lamp_type = 58;

    void refresh_attachments() override;
    void on_use_changed(int32_t) override {}
    void store_pick_mask(InteractionRef* record) override;
    // Code 1 resets the tableware, 2 serves the dishes with their saucers,
    // 3 switches on the lamp in slot 2 of group data[1].
    void script_command(uint8_t code, const uint8_t* data) override;
    int save(File& file) override;
    int load(File& file) override;

    int32_t place_of_unit(int32_t unit) const { return place_of_unit_type(unit, 6); }
    int32_t place_of_unit_kind8(int32_t unit) const { return place_of_unit_type(unit, 8); }
};

// The restaurant's table: each seat's ordered food, glasses, plates and
// drinks in slots 1 and 2 of the seat's group.
class ItemRestaurantTable : public ItemDiningTable
{
public:
    static constexpr int32_t block_size = 9;

    uint8_t glasses = 0;            // the glasses are laid
    uint16_t foods[max_seats] = {}; // "food" records by seat, 0 none

    void refresh_attachments() override;
    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    void store_pick_mask(InteractionRef* record) override;
    // Data byte 0: 1 resets the tableware, 2 serves plates and drinks, 3
    // lays the glasses.
    void script_command(uint8_t code, const uint8_t* data) override;
    // Its slots change only by serving, never by a refresh.
    bool has_pickables() override { return false; }
    void lay() override;
    int save(File& file) override;
    int load(File& file) override;

    void set_seat(int32_t seat, int32_t food);
    int32_t seat_food(int32_t seat) const;
    // The plate definition of the seat's food; 0 without food or plate.
    int32_t seat_tableware(int32_t seat) const;
    bool seat_needs_glass(int32_t seat) const;
    void serve_plates();
    void serve_drinks();
    void lay_glasses();
    bool glasses_laid() const { return glasses != 0; }
    // A position of interaction type 1 for the seat: with 4 seats the
    // seat's, with 2 one of its two at random; 0 otherwise.
    int32_t seat_position(int32_t seat) const;
    int32_t place_of_unit_kind5(int32_t unit) const { return place_of_unit_type(unit, 5); }
    int32_t place_of_unit_kind7(int32_t unit) const { return place_of_unit_type(unit, 7); }
};
