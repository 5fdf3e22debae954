// The item sets: up to 16 items placed and turned as one, and their table.
// A set record ("itemset") names its build-menu class and type, its size in
// cells and, per member, an item definition with its place and direction in
// the set. A placed set keeps the numbers of its member items but does not
// own them: removing a set leaves its items in the item list.
#pragma once

#include "en3d/GameObject.h"
#include "ilib/PtrArray.h"
#include "tables/ObjectRes.h"
#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class File;
class Filetxt;
struct ItemDef;

#pragma pack(push, 1)
// One member of a set record.
struct ItemSetMember
{
    uint32_t code_slot; // 0: slot, 0
    int32_t def;        // 4: "item" record
    int32_t x;          // 8: cell offsets within the set
    int32_t y;          // 12
    int32_t z;          // 16: world units above the floor
    float direction;    // 20: radians
};
static_assert(sizeof(ItemSetMember) == 24, "set members are 24 bytes");

struct ItemSetRow
{
    static constexpr int32_t max_members = 16;

    RecordHeader head;                  // 0: name = the set's code
    uint32_t type_code_slot;            // 35: slot, 0
    uint32_t class_code_slot;           // 39: slot, 0
    int32_t type_id;                    // 43: "itemtype" record
    int32_t class_id;                   // 47: "itemclas" record
    int32_t head_number;                // 51: the number after the first token
    char display_name[33];              // 55
    int32_t width;                      // 88: cells
    int32_t height;                     // 92
    uint8_t style;                      // 96: as ItemDef::style
    int32_t member_count;               // 97: 1..16
    ItemSetMember members[max_members]; // 101
    uint8_t need_unlock;                // 485
    uint8_t extra_guest_room;           // 486

    // The members the record holds: its count within 0..16.
    int32_t members_held() const
    {
        const int32_t n = member_count;
        return n < 0 ? 0 : n > max_members ? max_members : n;
    }
    // The member, 0-based; null outside the record's count.
    const ItemSetMember* member(int32_t i) const
    {
        return i >= 0 && i < members_held() ? &members[i] : nullptr;
    }
};
static_assert(sizeof(ItemSetRow) == 487, "itemset records are 487 bytes");
static_assert(offsetof(ItemSetRow, members) == 101, "members at 101");
#pragma pack(pop)

using ItemSetRecord = ItemSetRow;
class ItemSetRes final : public RecordTable<ItemSetRow, ObjectResText>
{
public:
    const char* table_name() override { return "itemset"; }
    const char* folder() override { return "ITEM\\"; }
    // Usable when the item definitions came from their cache and this cache is fresh.
    bool cache_usable() override;
    void before_load() override { codes_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, ItemSetRow& r) override;
    // Resolves the codes and marks the class and type summary flags as a
    // definition of the set's style, unlock and guest-room flags would.
    void link_row2(ItemSetRow& r) override;
    bool io_row(File& file, ItemSetRow& r, bool writing) override;

    // A set text of a user data pack, parsed, linked and indexed; the new record.
    ItemSetRow* add_user_row(Filetxt& text);

    // Set s's width in cells when the direction (radians) is 0 or 180
    // degrees as a one-byte angle, else its height; 0 for no set.
    int32_t width_for_dir(int32_t s, float direction) const;
    // The other one.
    int32_t height_for_dir(int32_t s, float direction) const;
    // The display name of set s's item type, else the type's name; "" without one.
    const char* type_name(int32_t s) const;
    // Stepping by step through the name index from set s, with wrap, the
    // next set of s's item type that firm type firm_type's styles allow and
    // the profile has unlocked (and, for room kinds 1 and 16, holds as an
    // extra guest-room set when it is one); s itself when none; 0 for an s
    // that is not in the index.
    int32_t next_set(int32_t s, int32_t firm_type, int32_t step, int32_t room_kind) const;

private:
    struct Codes
    {
        std::string class_code;
        std::string type_code;
        std::vector<std::string> members;
    };
    std::vector<Codes> codes_; // by record number, until the links ran
};

// One placed set. Its saved data is the block after the operations table,
// 136 bytes: the root's fields, then the fields below in this order.
class ItemSet : public GameObject
{
public:
    static constexpr int32_t max_members = ItemSetRow::max_members;
    static constexpr int32_t block_size = 136;

    int32_t number = 0; // own 1-based number in the set list
    int32_t layout = 0;
    int32_t room_area = 0;
    int32_t floor = 0;
    int32_t layout_source = 0;
    int32_t def_number = 0; // "itemset" record
    int32_t x1 = 0;         // cell rectangle, inclusive, on the floor grid
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t items[max_members] = {}; // member item numbers, 0 = none

    ItemSet() = default;
    ~ItemSet() override = default;

    // The root's operations that sets replace.
    void deinit() override {}
    // Stores the position and relocates to it.
    void set_position(float x, float y, float z) override;
    void relocate(float, float, float) override {}

    // Its deinit, then the root's.
    void destroy();
    // Set definition number def; scale 1.
    void init(int32_t def);
    // Member i (from 0) is item n; nothing outside 0..15.
    void set_item(int32_t i, int32_t n);
    // Stores the rectangle, moves the set to its middle and places every
    // member in it by the set's quarter turn relative to its floor.
    void set_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Loads the model of every member item the record has.
    void load_models();
    // Store the floor (room area) and give it to every existing member.
    void set_floor_all(int32_t floor_number);
    void set_area_all(int32_t area);
    // Gives the room to every existing member; the set keeps none.
    void set_room_all(int32_t room);

    // The member's cells for the set's rectangle at relative quarter turn
    // rel (a one-byte angle); the member's direction is not applied.
    static void member_cells(const ItemSetMember& m, const ItemDef& d, int32_t x1, int32_t y1,
                             int32_t x2, int32_t y2, uint8_t rel, int32_t& out_x1, int32_t& out_y1,
                             int32_t& out_x2, int32_t& out_y2);

    // The 136-byte block; 1 on success, 0 on a failed write or read (a
    // failed read leaves the set as it was).
    int save(File& file) const;
    int load(File& file);

private:
    void place_member(int32_t i);
};

// Every placed set, 1-based; it owns its sets.
class ItemSetArray
{
public:
    static constexpr int32_t grow_step = 100;

    ItemSetArray();
    ~ItemSetArray();
    ItemSetArray(const ItemSetArray&) = delete;
    ItemSetArray& operator=(const ItemSetArray&) = delete;

    // Nothing to do at game start.
    void init() {}
    // A new set of set definition def, numbered and initialised; its number.
    int32_t add_set(int32_t def);
    // The same without init.
    int32_t add_set_plain();
    // Deinit, destroy and free set n and its number; nothing for no set.
    void remove_set(int32_t n);
    // Every set from the last to the first, then the list emptied.
    void clear();

    ItemSet* get(int32_t n) const { return sets_.get_as<ItemSet>(n); }
    int32_t count() const { return sets_.count(); }
    // The slots themselves, for the saved game's list pass.
    PtrArray& array() { return sets_; }

private:
    PtrArray sets_;
};

extern ItemSetArray item_set_array;
