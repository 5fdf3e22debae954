// The definition tables of this folder: "itemityp", "itemclas", "itemtype", "itemml", "itemgrid",
// "item", "itemset", "itempickgrp". Records are read in place. "item" owns the interaction type,
// class and type tables and keeps the last model uses of 128 definitions. A parser that reads
// nothing yet leaves its records blank: their fields come with the code that uses them.
#pragma once

#include "items/ItemDef.h"
#include "items/ItemGrid.h"
#include "items/ItemPickGroup.h"
#include "items/ItemSet.h"
#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

class File;
class Filetxt;

#pragma pack(push, 1)
struct ItemInteractTypeRow
{
    enum : uint8_t
    {
        no_staff = 0,
        staff = 1,
        add_staff = 2,
    };
    RecordHeader head;  // 0: name = the type's name
    uint8_t staff_kind; // 35
};
static_assert(sizeof(ItemInteractTypeRow) == 36, "itemityp records are 36 bytes");

struct ItemClassRow
{
    // Summary flags of the definitions and sets of the class.
    enum : uint8_t
    {
        a_has_definition = 0x01,
        a_type_flag1_clear = 0x02, // one of its types lacks type flag bit 1
        a_style_none = 0x04,
        a_style_modern = 0x08,
        a_style_classic = 0x10,
        a_needs_unlock = 0x20,
        a_no_unlock = 0x40,
        a_extra_guest_room = 0x80,
        b_not_extra_guest_room = 0x01,
    };
    RecordHeader head;       // 0: name = the class code
    char display_name[33];   // 35
    char display_lower[33];  // 68
    int32_t lowest_quality;  // 101
    int32_t highest_quality; // 105
    int32_t maintenance;     // 109: percent of the cost a month
    int8_t requirement;      // 113: default requirement code
    uint8_t summary_a;       // 114
    uint8_t summary_b;       // 115
};
static_assert(sizeof(ItemClassRow) == 116, "itemclas records are 116 bytes");

struct ItemTypeRow
{
    static constexpr int room_kinds = 30;
    // Allowed room kinds that are no room record.
    static constexpr int16_t room_any = -1;
    static constexpr int16_t room_floor = -2;
    static constexpr int16_t room_ground = -3;
    static constexpr int16_t room_exterior = -4;

    // Summary flags of the definitions and sets of the type.
    enum : uint8_t
    {
        has_definition = 0x01,
        style_none = 0x02,
        style_modern = 0x04,
        style_classic = 0x08,
        needs_unlock = 0x10,
        no_unlock = 0x20,
        extra_guest_room = 0x40,
        not_extra_guest_room = 0x80,
    };
    static constexpr uint8_t flag1 = 0x02; // of `flags`: column 77

    RecordHeader head;             // 0: name = the type's name
    uint32_t class_code_slot;      // 35: slot, 0
    int16_t class_id;              // 39: "itemclas" record
    char name_copy[33];            // 41
    char display_name[33];         // 74
    char sort_name[33];            // 107: lower case
    char placement;                // 140: 'C', 'W', 'I', 'D', 'O' or another letter
    uint8_t column79;              // 141: 1 for 'Y' in column 79
    uint8_t flags;                 // 142: bits 0..2 for 'Y' in columns 76..78
    int32_t order;                 // 143: build-menu order within the class
    uint8_t number;                // 147
    int8_t requirement;            // 148: default requirement code
    uint32_t light_time_code_slot; // 149: slot, 0
    int16_t light_time;            // 153: "lighttime" record
    int16_t rooms[room_kinds];     // 155
    int32_t definition_count;      // 215
    float cost_sum;                // 219
    float average_cost;            // 223
    int32_t lowest_quality;        // 227
    int32_t highest_quality;       // 231
    int16_t model_list;            // 235: "itemml" record
    uint8_t summary;               // 237

    void clear_slots()
    {
        class_code_slot = 0;
        light_time_code_slot = 0;
    }
};
static_assert(sizeof(ItemTypeRow) == 238, "itemtype records are 238 bytes");

struct ItemMlRow
{
    static constexpr int positions = 6;
    RecordHeader head;         // 0: name = the item type's name
    uint8_t values[positions]; // 35

    // The variant for the position; 0 outside 0..5.
    uint8_t value(int32_t position) const
    {
        return position >= 0 && position < positions ? values[position] : 0;
    }
};
static_assert(sizeof(ItemMlRow) == 41, "itemml records are 41 bytes");
#pragma pack(pop)

using ItemInteractTypeRecord = ItemInteractTypeRow;
class ItemInteractTypeRes final : public RecordTable<ItemInteractTypeRow, ObjectResSet>
{
public:
    const char* table_name() override { return "itemityp"; }
    void parse_row(const char* row, ItemInteractTypeRow& r) override;
};

using ItemClassRecord = ItemClassRow;
class ItemClassRes final : public RecordTable<ItemClassRow, ObjectResSet>
{
public:
    const char* table_name() override { return "itemclas"; }
    void parse_row(const char* row, ItemClassRow& r) override;
};

using ItemTypeRecord = ItemTypeRow;
class ItemTypeRes final : public RecordTable<ItemTypeRow, ObjectResSet>
{
public:
    int32_t order_index = 0; // the extra index by class, order and name

    const char* table_name() override { return "itemtype"; }
    bool cache_usable() override;
    void before_load() override { codes_.clear(); }
    void unload() override;
    int add_indexes() override;
    void parse_row(const char* row, ItemTypeRow& r) override;
    void link_row2(ItemTypeRow& r) override;
    bool io_row(File& file, ItemTypeRow& r, bool writing) override;

    // The order index's callbacks: class id (unsigned 16-bit), order
    // number, then name without regard to case. The key is an ItemTypeRow.
    static int compare_order(const void* a, const void* b);
    static int compare_order_key(const void* key, const void* number);
    // Record numbers in build-menu order, position 1..count; 0 outside.
    int32_t in_order(int32_t position) const;

private:
    struct Codes
    {
        const char* class_code = nullptr;
        const char* light_time_code = nullptr;
    };
    std::vector<Codes> codes_; // by record number, until the links ran
};

using ItemMlRecord = ItemMlRow;
class ItemMlRes final : public RecordTable<ItemMlRow, ObjectResSet>
{
public:
    const char* table_name() override { return "itemml"; }
    void parse_row(const char* row, ItemMlRow& r) override;
};

using ItemRecord = ItemDef;
class ItemRes : public RecordTable<ItemDef, ObjectResText>
{
public:
    static constexpr int room_kinds = 14;
    static constexpr int keep_size = 128;

    struct Keep
    {
        int32_t definition = 0; // item definition number; 0 for an empty entry
        int32_t level = 0;
    };

    int32_t room_kind_counts[room_kinds] = {}; // entry k - 1 for room kind k
    ItemInteractTypeRes* item_interact_type = nullptr;
    ItemTypeRes* item_type = nullptr;
    ItemClassRes* item_class = nullptr;
    Keep keep_ring[keep_size] = {};
    int32_t keep_next = 0;

    const char* table_name() override { return "item"; }
    const char* folder() override { return "ITEM\\"; }
    const char* loose_folder() override { return "ITEM\\OBJECT\\"; }
    const char* loose_pattern() override { return "*_pro.res"; }
    void open() override;
    void unload() override;
    ~ItemRes() override;
    bool cache_usable() override;
    void before_load() override { parts_.clear(); }
    // The archive and loose archives of the kind, then loose "*.pro" texts.
    void load_source() override;
    void free_records() override;
    void parse_row(Filetxt& text, ItemDef& r) override;
    // Turns the definition's codes into record numbers and adds it to its
    // class's and type's statistics. An unknown class or type code is shown
    // and ends the step there; other unknown codes give 0.
    void link_row2(ItemDef& r) override;
    bool io_row(File& file, ItemDef& r, bool writing) override;
    void release_row(ItemDef& r) override;

    // The parts of record n; an empty set outside the records held.
    const ItemDefParts& parts(int32_t n) const;
    // Writable parts of record n (1..count), made on first use.
    ItemDefParts& parts_for(int32_t n);

    // Definition statistics.
    // Marks the summary flags of class c (and of type t and, by t's flag
    // bit 1, class c again) for a definition or set of that style and flags.
    static void mark_class_summary(ItemClassRow& c, uint8_t style, uint8_t need_unlock,
                                   uint8_t extra_guest_room);
    static void mark_type_summary(ItemTypeRow& t, ItemClassRow* c, uint8_t style,
                                  uint8_t need_unlock, uint8_t extra_guest_room);
    // A definition text of user data pack `pack`, parsed, linked and indexed;
    // the new record.
    ItemDef* add_user_type(Filetxt& text, int32_t pack);
    // After the tables and the user data packs, in this order: every used
    // type's average cost; every definition's quality with its class's and
    // type's quality ranges; the number of used types per room kind 1..14.
    void compute_averages();
    void compute_quality();
    void count_room_kinds();
    // The quality a cost gets against its type's average cost.
    static int32_t quality_for(int32_t cost, float average);

    // The build path from loose files: every "*.pro" text below the folder,
    // and every "*_pro.res" archive below it, one record per text.
    void scan_pro_files(const char* folder);
    void scan_pro_archives(const char* folder);
    // "modern" 1, "classic" 2, "western" 3, "oriental" 4, any other text 0.
    static uint8_t parse_style(const char* text);

    // Queries.
    // Item type t and item class c; null when none.
    const ItemTypeRow* type_row(int32_t t) const { return item_type ? item_type->row(t) : nullptr; }
    const ItemClassRow* class_row(int32_t c) const
    {
        return item_class ? item_class->row(c) : nullptr;
    }

    // False for the placement codes of wall, ceiling and other non-standing
    // types; otherwise whether the box rises above the floor.
    bool is_standing_item(int32_t def) const;
    bool is_placeable(int32_t def) const;
    bool is_class25_or_66_81(int32_t def) const;
    static bool class_uses_group2(int32_t class_id);
    static bool is_class89(int32_t class_id) { return class_id == 89; }
    static bool type_uses_group4(int32_t type_id);
    static bool is_tv_type(int32_t type_id) { return type_uses_group4(type_id); }
    static bool is_type_344_345(int32_t type_id) { return type_id == 344 || type_id == 345; }
    static bool is_type_49_50(int32_t type_id) { return type_id == 49 || type_id == 50; }
    static bool is_type_110_111(int32_t type_id) { return type_id == 110 || type_id == 111; }
    static bool is_type_105_111(int32_t type_id) { return type_id >= 105 && type_id <= 111; }
    static bool is_type_384_392_397(int32_t type_id);
    static bool is_type_235_424(int32_t type_id) { return type_id == 235 || type_id == 424; }
    // A type of the lamps' class 25 other than 235 and 424.
    bool is_light_type(int32_t type_id) const;
    // How much room kind k requires the type or class: a code 0..7; 0 for
    // an id that names no record.
    int32_t type_requirement(int32_t type_id, int32_t room_kind) const;
    int32_t class_requirement(int32_t class_id, int32_t room_kind) const;
    // The build menu's next variant of definition d: stepping by step
    // through the name index, with wrap, the next of d's type that firm
    // type firm_type's styles allow and the profile has unlocked (and,
    // for modes 1 and 16, holds as an extra guest-room item); d itself when
    // none; 0 for a d that is not in the index.
    int32_t next_of_same_type(int32_t d, int32_t firm_type, int32_t step, int32_t mode) const;

    // Model cache.
    // The main model's entry, registered from the model folder and file.
    void after_load_row(ItemDef& r) override;
    // One use of definition d's level given back; the last use of a
    // definition is kept in the ring instead.
    int32_t release_model(int32_t definition, int32_t level);
    // Puts a use into the ring, giving back the one it pushes out; 1.
    int32_t keep_model(int32_t definition, int32_t level);
    // Gives back every use the ring holds and empties it.
    void release_kept_models();

private:
    friend class ItemDefParser;
    std::vector<ItemDefParts> parts_; // by record number
};

// The main tables.
extern ItemMlRes item_ml_res;
extern ItemRes item_res;
extern ItemSetRes item_set_res;
extern ItemPickGrpRes item_pick_grp_res;
