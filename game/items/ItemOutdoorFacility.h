// The item of a pool tile: the swimmers' places, its pool's price and
// usage record, and the tile number on its model.
#pragma once

#include "items/Item.h"

#include <cstdint>

class Pool;

// Places are its interaction positions, 1..32: bit n - 1 of the place mask
// is place n. A claimed group (bit g - 1) holds the floor's occupancy count
// on the cells of group g, which deinit gives back. Only a saved game sets
// either mask; units free places.
class ItemOutdoorFacility : public Item
{
public:
    static constexpr int32_t block_size = 9;
    static constexpr int32_t max_places = 32;

    uint32_t place_mask = 0;
    uint32_t claimed_groups = 0;
    uint8_t tile_number = 0;

    ~ItemOutdoorFacility() override;
    void deinit() override;
    bool type_flag() override { return false; }
    UsageRecord* linked_object() override;
    int32_t price() override;
    // 1 when the pool took the price, 0 without a pool.
    int32_t set_price(int32_t value) override;
    void refresh_appearance() override;
    int save(File& file) override;
    int load(File& file) override;

    // Place n outside 1..32 is neither free nor taken.
    bool is_place_free(int32_t n) const;
    bool is_place_taken(int32_t n) const;
    void free_place(int32_t n);
    // Place n and its partner (1 with 2, 3 with 4, ...) both start on a cell
    // of the item's floor that no item counter blocks.
    bool pair_free(int32_t n) const;
    // The room's pool when the item stands in a room, else its floor's; 0 when neither.
    int32_t pool_number() const;
    Pool* pool() const;
    void set_number(int32_t number, bool refresh);
};
