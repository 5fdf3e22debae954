// The list of every item of the running game. An item's number is its
// 1-based place in the list; other objects store that number. A freed number
// waits reuse_delay ticks of the game's running counter before it names a
// new item, so that a stale number finds nothing rather than a stranger.
// The list owns its items and runs their per-frame update.
#pragma once

#include "ilib/Dynarrb.h"

#include <cstdint>

class Item;
struct ItemClassRow;
struct ItemTypeRow;

class ItemArray
{
public:
    static constexpr int32_t grow_step = 20;
    static constexpr uint32_t reuse_delay = 300000;

    ItemArray();
    virtual ~ItemArray();
    ItemArray(const ItemArray&) = delete;
    ItemArray& operator=(const ItemArray&) = delete;

    // The list is built with the program; nothing to do at game start.
    virtual void init() {}
    // Makes an item of the definition's class, numbers it and runs its init;
    // returns its number.
    virtual int32_t add_item(int32_t def);
    // Every item's per-frame update, from the last number to the first.
    virtual void process();
    // While process runs, the number of its pass (never 0); 0 outside it.
    // Units do not move during a pass, so what items learn of them in a
    // pass holds for the rest of it.
    uint32_t update_pass() const { return update_pass_; }

    // A new item of the class the definition's class and type choose,
    // constructed only: not initialised and not in any list.
    static Item* create_item(int32_t def);

    // Deletes the item and frees its number; a free number is left alone.
    void remove_item(int32_t n);
    // As remove_item, and the number waits no longer than from time 0.
    void remove_item_now(int32_t n);
    // From the last item down, the first whose definition has that name in
    // any case; 0 for none.
    int32_t find_by_name(const char* name) const;
    // Deletes every item from the last number down and empties the list.
    void clear();

    // Item n, or none for a free or out-of-range number.
    Item* get(int32_t n) const;
    // The highest number handed out so far.
    int32_t count() const { return items_.count(); }
    // The slots themselves, for the saved game's list pass.
    Dynarrb& array() { return items_; }

private:
    Dynarrb items_; // Item pointers
    uint32_t update_pass_ = 0;
    uint32_t passes_ = 0;
};

extern ItemArray item_array;

// Item types in use (bit 0 of their summary flags) by item class.
int32_t item_class_type_count(int32_t item_class);
bool item_class_has_type(int32_t item_class);
// The class's one type in use; 0 for none or more than one.
int32_t item_class_first_type(int32_t item_class);
// Types in use whose mask number shares a bit with kind_mask and that the
// room kind allows.
int32_t item_class_count_types(int32_t item_class, int32_t room_kind, int32_t kind_mask);
// The type when item_class_count_types finds exactly one, else 0.
int32_t item_class_for_floor(int32_t item_class, int32_t room_kind, int32_t kind_mask);
// True when one of the type's room kinds is "ANY" or the room kind.
bool item_type_allows_room(const ItemTypeRow& type, int32_t room_kind);
// True when a type of the class in use is allowed in the room kind.
bool item_class_any_allows_floor(const ItemClassRow& item_class, int32_t room_kind);
