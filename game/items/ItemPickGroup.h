// The pickable item groups: named layouts of up to 32 slots for small items
// (plates, glasses, cutlery, a laptop) on a bigger item, and their table.
// A definition lists the groups it carries and where each sits on it; every
// slot of a placed item holds a real item of the item list, kept in the
// same entry record as a pickable sub-item.
#pragma once

#include "tables/ObjectRes.h"
#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

class File;
class Filetxt;
class Item;
struct PickGroupEntry;
struct PickableEntry;

#pragma pack(push, 1)
// One slot of a group row.
struct PickableSlot
{
    uint8_t kind;       // 0: pickable_kind_code of its label
    uint32_t code_slot; // 1: slot, 0
    int32_t item;       // 5: "item" record of the code; 0 for "None" or unknown
    float x;            // 9: relative to the group
    float y;            // 13
    float direction;    // 17: radians
};
static_assert(sizeof(PickableSlot) == 21, "pickable slots are 21 bytes");

struct PickableGroupRow
{
    static constexpr int32_t max_slots = 32;

    RecordHeader head;   // 0: name = the group's code
    uint8_t slot_count;  // 35: 0..32
    uint32_t slots_slot; // 36: slot, 0; the slots are kept by the table

    // Slot n (1-based) of this record of item_pick_grp_res; null outside.
    const PickableSlot* slot(int32_t n) const;
    // Its fields; 0 outside.
    uint8_t slot_kind(int32_t n) const;
    int32_t slot_item(int32_t n) const;
    float slot_x(int32_t n) const;
    float slot_y(int32_t n) const;
    float slot_dir(int32_t n) const;
};
static_assert(sizeof(PickableGroupRow) == 40, "pickable group records are 40 bytes");
#pragma pack(pop)

using ItemPickGrpRecord = PickableGroupRow;
class ItemPickGrpRes final : public RecordTable<PickableGroupRow, ObjectResText>
{
public:
    const char* table_name() override { return "itempickgrp"; }
    const char* folder() override { return "ITEM\\"; }
    void before_load() override;
    void unload() override;
    // "Code", "PickableItemCount", then per slot "PickableItemLabel",
    // "PickableItemCode", "PickableItemX", "PickableItemY",
    // "PickableItemHDir" (degrees).
    void parse_row(Filetxt& text, PickableGroupRow& r) override;
    // Slot codes to "item" records.
    void link_row2(PickableGroupRow& r) override;
    // The record, then its slots as one array.
    bool io_row(File& file, PickableGroupRow& r, bool writing) override;
    // The slots belong to the table's pool.
    void release_row(PickableGroupRow&) override {}

    // Record n's slots (its slot_count of them); null for none.
    const PickableSlot* slots(int32_t n) const;

private:
    std::vector<PickableSlot*> slots_;            // by record number
    std::vector<std::vector<const char*>> codes_; // by record number, until the links ran
};

// The groups of a placed item (group i and slot j 1-based; out of range
// gives none, 0 or false). Every operation takes the holder.
class PickableItemGroup
{
public:
    // Builds the groups of the definition; run by Item::init after the
    // pickables.
    static void init(Item& item);
    // Every slot item leaves the item list, last first; the arrays go.
    static void release(Item& item);
    // Every slot gets its default definition back (when the item has
    // groups at all, its has_pick_groups slot).
    static void refresh_all(Item& item);
    // Every slot item placed again and put back by its unit, last first.
    static void replace_all(Item& item);

    static PickGroupEntry* get(Item& item, int32_t i);
    static PickableEntry* get_slot(Item& item, int32_t i, int32_t j);
    static int32_t slot_code(Item& item, int32_t i, int32_t j);
    static int32_t slot_default(Item& item, int32_t i, int32_t j);
    static int32_t slot_item(Item& item, int32_t i, int32_t j);
    // The slot holds an item no unit holds.
    static bool slot_present(Item& item, int32_t i, int32_t j);
    // The slot's item becomes one of definition d (0 empties it); true.
    static bool set_slot(Item& item, int32_t i, int32_t j, int32_t d);
    // The slot item's model variant for a position of "itemml".
    static void set_model_level(Item& item, int32_t i, int32_t j, int32_t position);
    // The first slot of group i's row with the kind; 0 for kind 0.
    static int32_t find_slot_of_kind(Item& item, int32_t i, int32_t kind);
    // The slot item at its place on the holder.
    static void place_slot(Item& item, int32_t i, int32_t j);
    // An offset (ox, oy) turned by a quarter turn of the direction
    // (radians) onto (x, y), as pickables and slots sit on their holder;
    // other directions add nothing.
    static void add_turned(float& x, float& y, float ox, float oy, float direction);
};
