// The item-set cursor: a ghost set of one item-set row, up to 16 ghost
// items laid out relative to each other, placed in one click; otherwise an
// item cursor with its footprint and group copies.
#pragma once

#include "build/CObjectItem.h"

#include <cstdint>
#include <vector>

class ItemSet;

class CObjectItemSet : public CObjectItem
{
public:
    int32_t moved_set = 0;             // the placed set being moved; 0 for a new one
    std::vector<int32_t> copy_members; // the ghost member each copy hangs on

    CObjectItemSet() = default;
    ~CObjectItemSet() override;

    void deinit() override;
    void set_floor(int32_t f) override;
    void set_area(int32_t a) override;
    int32_t follow_mouse() override;
    void set_by_code(World* world, const char* code) override;
    int32_t can_place() override;
    int32_t place(int32_t value) override;
    void move_to(float x, float y, float z, uint8_t keep_height) override;
    void validate() override;
    void set_type(int32_t row, World* world) override;
    void set_tag(int32_t tag) override;

    ItemSet* ghost_set() const;
    // On '[' or ']', the set before or after the ghost's among those of its
    // kind that the floor's hotel and room kind room_kind take; 0 without
    // the key, a floor or another set.
    int32_t next_set_on_key(int32_t room_kind) const;
    // A copy of carried relative to member i of the placed set, standing
    // for source and hung on ghost member i.
    void add_member_copy(int32_t i, Item& member, Item& carried, int32_t source);

protected:
    const Item* copy_anchor(size_t i) const override;
};
