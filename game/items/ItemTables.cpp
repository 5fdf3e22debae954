/*
 * Turns fixed-column text rows into packed records, replaces the codes in them by record numbers,
 * and moves the item records to and from a binary cache. Strings, codes and arrays of an item live
 * beside its record in parts_, found by record number, while the pointer slots inside the record
 * stay 0. Linking an item also sets summary flags on its class and type and adds its cost to the
 * type's totals. Averages are computed from those totals, and qualities from the averages, so the
 * three steps must run in that order.
 */
#include "items/ItemTables.h"

#include "items/ItemGrid.h"
#include "rooms/RoomTables.h"
#include "tables/DyeTables.h"
#include "tables/InteractionScriptRes.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"
#include "tables/TmChangeRes.h"
#include "units/UnitGuest.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

ItemMlRes item_ml_res;
ItemRes item_res;
ItemSetRes item_set_res;
ItemPickGrpRes item_pick_grp_res;

namespace {

// Columns without their trailing blanks, cut to fit.
template <size_t N> void copy_columns(char (&out)[N], const char* row, int width)
{
    Misc::field_copy(out, row, width);
}

void lower_case(char* text)
{
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // unsigned cast.
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

} // namespace

// ---- "itemityp"

void ItemInteractTypeRes::parse_row(const char* row, ItemInteractTypeRow& r)
{
    copy_columns(r.head.name, row, 32);
    char kind[9];
    copy_columns(kind, row + 32, 8);
    static const char* const kinds[] = {"NONE", "STAFF", "ADDSTAFF"};
    // The default stands when the word matches none of the three. Otherwise the word's place in
    // the list is the stored value, so STAFF gives 1 and the order of the list matters.
    r.staff_kind = ItemInteractTypeRow::no_staff;
    for (uint8_t k = 0; k < 3; ++k)
        if (Misc::compare_nocase(kind, kinds[k]) == 0)
            r.staff_kind = k;
}

// ---- "itemclas"

void ItemClassRes::parse_row(const char* row, ItemClassRow& r)
{
    copy_columns(r.head.name, row, 8);
    copy_columns(r.display_name, row + 8, 32);
    // The high characters are mapped before the lower-case copy is taken, so both names hold the
    // same mapped text.
    map_high_chars(r.display_name, static_cast<int32_t>(std::strlen(r.display_name)));
    std::memcpy(r.display_lower, r.display_name, sizeof r.display_lower);
    lower_case(r.display_lower);
    const int32_t maintenance = misc.field_to_int(row + 40, 2);
    std::memcpy(&r.maintenance, &maintenance, 4);
    // A single digit column: '3' gives 3, while a blank gives 32 - 48 = -16, so the field has to
    // stay signed.
    r.requirement = static_cast<int8_t>(row[42] - '0');
}

// ---- "itemtype"

bool ItemTypeRes::cache_usable()
{
    // The cached rows hold room kinds as numbers. They are reused only when the room table came
    // from its cache too, so that the numbers still match.
    return room_res.cache_loaded && is_bin_fresh();
}

void ItemTypeRes::unload()
{
    RecordTable::unload();
    codes_.clear();
    // With 0 here in_order answers 0 until add_indexes has run again.
    order_index = 0;
}

int ItemTypeRes::add_indexes()
{
    order_index = add_index(compare_order, compare_order_key);
    return 1;
}

namespace {

int compare_rows(const ItemTypeRow& a, const ItemTypeRow& b)
{
    // The fields of a packed record may be unaligned, so they are copied out. Class comes first,
    // then order, then name: class 2 with order 900 stands before class 3 with order 1. Comparing
    // instead of subtracting avoids overflow.
    uint16_t ca, cb;
    std::memcpy(&ca, &a.class_id, 2);
    std::memcpy(&cb, &b.class_id, 2);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    int32_t oa, ob;
    std::memcpy(&oa, &a.order, 4);
    std::memcpy(&ob, &b.order, 4);
    if (oa != ob)
        return oa < ob ? -1 : 1;
    return Misc::compare_nocase(a.head.name, b.head.name);
}

const ItemTypeRow* type_row_of(const void* number)
{
    // The index holds 16-bit record numbers, and the comparison gets no table with them.
    // current_table must therefore be this table whenever the index is sorted or searched.
    uint16_t n;
    std::memcpy(&n, number, 2);
    return reinterpret_cast<const ItemTypeRow*>(ObjectRes::current_table->record(n));
}

} // namespace

int ItemTypeRes::compare_order(const void* a, const void* b)
{
    const ItemTypeRow* ra = type_row_of(a);
    const ItemTypeRow* rb = type_row_of(b);
    // Numbers without a row sort before those with one; two of them count as equal.
    if (!ra || !rb)
        return ra ? 1 : rb ? -1 : 0;
    return compare_rows(*ra, *rb);
}

int ItemTypeRes::compare_order_key(const void* key, const void* number)
{
    const ItemTypeRow* r = type_row_of(number);
    // The key counts as greater than a missing row, matching compare_order. If the two disagreed,
    // a search would turn the wrong way.
    if (!r)
        return 1;
    return compare_rows(*static_cast<const ItemTypeRow*>(key), *r);
}

int32_t ItemTypeRes::in_order(int32_t position) const
{
    // Positions and index numbers both count from 1. Index 1 is refused, since the order index is
    // a further one; a bad position or an index not yet built gives 0.
    if (order_index < 2 || order_index > index_count || position < 1 || position > count ||
        !indexes_ready)
        return 0;
    return indexes[order_index - 1].numbers[position - 1];
}

void ItemTypeRes::parse_row(const char* row, ItemTypeRow& r)
{
    Codes& c = words_of(codes_, r.head.number);
    // Class and light-time codes are kept outside the record until link_row2 turns them into
    // numbers.
    c.class_code = row_word(row, 8);
    copy_columns(r.name_copy, row + 8, 32);
    std::memcpy(r.head.name, r.name_copy, sizeof r.head.name);
    copy_columns(r.display_name, row + 40, 32);
    map_high_chars(r.display_name, static_cast<int32_t>(std::strlen(r.display_name)));
    // A type without a display name is sorted by its own name instead.
    std::memcpy(r.sort_name, r.display_name[0] ? r.display_name : r.name_copy, sizeof r.sort_name);
    lower_case(r.sort_name);
    const int32_t order = misc.field_to_int(row + 72, 3);
    std::memcpy(&r.order, &order, 4);
    r.placement = row[75];
    r.flags = 0;
    // Columns 76 to 78 become bits 0 to 2, so "YNY" gives 1 + 4 = 5. A character other than a
    // capital Y leaves its bit clear.
    for (int b = 0; b < 3; ++b)
        if (row[76 + b] == 'Y')
            r.flags = static_cast<uint8_t>(r.flags | (1 << b));
    r.column79 = row[79] == 'Y' ? 1 : 0;
    r.number = static_cast<uint8_t>(misc.field_to_int(row + 80, 2));
    r.requirement = static_cast<int8_t>(row[82] - '0');
    c.light_time_code = row_word(row + 83, 32);
    for (int i = 0; i < ItemTypeRow::room_kinds; ++i) {
        // Eight columns and the terminator. The third room word, i = 2, starts at column 115 + 16
        // = 131.
        char word[9];
        copy_columns(word, row + 115 + 8 * i, 8);
        const int16_t kind = room_type_of_word(word);
        // Written through a byte offset because the array may sit unaligned in the packed record.
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + offsetof(ItemTypeRow, rooms) + 2 * i, &kind,
                    2);
    }
}

void ItemTypeRes::link_row2(ItemTypeRow& r)
{
    const Codes& c = words_of(codes_, r.head.number);
    const int16_t class_id = item_res.item_class && c.class_code
                                 ? static_cast<int16_t>(item_res.item_class->find(c.class_code))
                                 : int16_t(0);
    std::memcpy(&r.class_id, &class_id, 2);
    // Without a class the type is reported and the rest of its links are left undone. A model list
    // or light time that is not found passes without a message.
    if (!class_id) {
        error_handler.error_box("Invalid item class code: %s", c.class_code ? c.class_code : "");
        return;
    }
    const int16_t model_list = static_cast<int16_t>(item_ml_res.find(r.head.name));
    std::memcpy(&r.model_list, &model_list, 2);
    const int16_t light_time = c.light_time_code
                                   ? static_cast<int16_t>(light_time_res.find(c.light_time_code))
                                   : int16_t(0);
    std::memcpy(&r.light_time, &light_time, 2);
}

bool ItemTypeRes::io_row(File& file, ItemTypeRow& r, bool writing)
{
    return io_without_slots(file, r, writing);
}

// ---- "itemml"

void ItemMlRes::parse_row(const char* row, ItemMlRow& r)
{
    copy_columns(r.head.name, row, 32);
    for (int i = 0; i < ItemMlRow::positions; ++i) {
        // One digit per position; a blank or another character counts as 0.
        const char c = row[32 + i];
        r.values[i] = c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : 0;
    }
}

// ---- "item"

void ItemRes::open()
{
    if (loaded)
        return;
    open_sub(item_interact_type);
    // The classes open before the types because ItemTypeRes::link_row2 looks its class codes up in
    // item_class. Both must be there before the items link.
    open_sub(item_class);
    open_sub(item_type);
}

void ItemRes::unload()
{
    release_kept_models();
    drop_sub(item_interact_type);
    drop_sub(item_class);
    drop_sub(item_type);
    ObjectResText::unload();
    parts_.clear();
    // The guests' lists of room item types name rows of this table.
    UnitGuest::forget_room_item_types();
}

ItemRes::~ItemRes()
{
    // A virtual call from the base destructor would not reach this override, so the unload is made
    // here.
    ItemRes::unload();
}

bool ItemRes::cache_usable()
{
    // Cached items hold row numbers of the grid and texture change tables. If either was parsed
    // anew its numbers may have moved, and the items must be parsed again as well.
    return item_grid_res.cache_loaded && tm_change_res.cache_loaded && is_bin_fresh();
}

const ItemDefParts& ItemRes::parts(int32_t n) const
{
    // One shared empty entry answers for numbers out of range or without parts, so callers get
    // null pointers and empty lists and need no test of their own.
    static const ItemDefParts none;
    return n >= 1 && n <= count && static_cast<size_t>(n) < parts_.size()
               ? parts_[static_cast<size_t>(n)]
               : none;
}

ItemDefParts& ItemRes::parts_for(int32_t n)
{
    return words_of(parts_, n);
}

void ItemRes::release_row(ItemDef& r)
{
    // The number may lie past parts_, as for a record that never had any parts stored.
    if (r.head.number < 1 || static_cast<size_t>(r.head.number) >= parts_.size())
        return;
    ItemDefParts& p = parts_[r.head.number];
    // This just forgets the pointers; the strings are not freed here.
    for (int i = 0; i < ItemDefParts::levels; ++i)
        p.level_models[i] = p.level_anims[i] = nullptr;
    for (int i = 0; i < ItemDefParts::emitters; ++i)
        p.emitter_names[i] = nullptr;
    p.description = nullptr;
    p.default_action = nullptr;
}

void ItemRes::free_records()
{
    RecordTable::free_records();
    // The parts are found by record number, so they must go with the records, or a later load
    // would meet the old ones.
    parts_.clear();
}

namespace {

// The record's image as cached: every slot 0, whatever memory holds.
void clear_slots(ItemDef& r)
{
    // The pointers in use are those in ItemDefParts. io_row zeroes the slots both when writing and
    // after reading, so an address from an earlier run is never carried over.
    r.class_code_slot = r.type_code_slot = 0;
    r.model_folder_slot = r.model_file_slot = 0;
    r.display_name_slot = r.message_name_slot = r.description_slot = 0;
    for (int i = 0; i < ItemDef::max_levels; ++i)
        r.level_model_slots[i] = r.level_anim_slots[i] = 0;
    r.road_slot = 0;
    for (int i = 0; i < ItemDef::emitters; ++i)
        r.emitter_name_slots[i] = r.emitter_prefix_slots[i] = r.emitter_suffix_slots[i] = 0;
    r.light_slot = 0;
    r.interacts_slot = r.pickables_slot = r.groups_slot = r.restrict_slot = 0;
    r.texture_change_code_slot = r.light_time_code_slot = r.default_action_slot = 0;
}

// Entries without slots.
void clear_entry_slots(void*, int32_t) {}
// The overload is picked by the entry's type, and types without one fall to the empty version
// above. A new entry type with slots needs its own overload, or its slots reach the file as they
// are.
void clear_entry_slots(ItemInteract* a, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        a[i].type_code = a[i].script_code = 0;
}
void clear_entry_slots(ItemPickable* a, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        a[i].code = 0;
}
void clear_entry_slots(ItemRoadLane* a, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        a[i].from = a[i].to = a[i].speed = a[i].lights = 0;
}

void clear_entry_slots(ItemRoadBlock* b, int32_t)
{
    b->points = b->lanes = b->lights = 0;
}
void clear_entry_slots(ItemRestrictBlock* b, int32_t)
{
    b->x1 = b->y1 = b->x2 = b->y2 = b->type = 0;
}

// An array of count entries: none for a count of 0 or less, else all of them.
template <class T> bool write_entries(File& file, const T* entries, int32_t count)
{
    // A positive count with no entries is written as an empty array, which read_entries then
    // refuses.
    if (count <= 0 || !entries)
        return SaveBlock::write_array(file, nullptr, 0, sizeof(T)) != 0;
    // The slots are cleared in a copy, so saving leaves the live table as it is.
    std::vector<T> image(entries, entries + count);
    clear_entry_slots(image.data(), count);
    return SaveBlock::write_array(file, image.data(), count, sizeof(T)) != 0;
}

template <class T> bool read_entries(ObjectRes& table, File& file, T*& entries, int32_t count)
{
    void* where = nullptr;
    // A negative count is read as 0 here and then passes the test below, so callers that take
    // counts from the file check for negatives first.
    if (!SaveBlock::read_array(table, file, &where, count > 0 ? count : 0, sizeof(T)))
        return false;
    entries = static_cast<T*>(where);
    // A count needs its entries, and entries their count.
    if ((count > 0) != (entries != nullptr))
        return false;
    clear_entry_slots(entries, count);
    return true;
}

template <class T> bool write_block(File& file, const T* block)
{
    // A missing block is written with length 0, so its place in the sequence is kept.
    if (!block)
        return SaveBlock::write(file, nullptr, 0) != 0;
    T image = *block;
    clear_entry_slots(&image, 1);
    return SaveBlock::write(file, &image, sizeof image) != 0;
}

template <class T> bool read_block(ObjectRes& table, File& file, T*& block)
{
    void* where = nullptr;
    if (!SaveBlock::read_pooled(table, file, &where, sizeof(T)))
        return false;
    // The slots stay as read; io_row clears them for the road and restriction blocks.
    block = static_cast<T*>(where);
    return true;
}

bool in_range(int32_t v, int32_t low, int32_t high)
{
    return v >= low && v <= high;
}

} // namespace

bool ItemRes::io_row(File& file, ItemDef& r, bool writing)
{
    // Reading, the record's position is its number; the framework checks
    // the stored number after this.
    const int32_t n = writing ? r.head.number
                              : static_cast<int32_t>((reinterpret_cast<uint8_t*>(&r) - records) /
                                                     static_cast<int32_t>(sizeof(ItemDef))) +
                                    1;
    if (writing) {
        const ItemDefParts& p = parts(n);
        ItemDef image = r;
        clear_slots(image);
        const ItemRoadParts& road = p.road;
        const ItemRestrictAreas& areas = p.restrict_areas;
        // The file has no tags, so this sequence is the format. The reading half below must name
        // the same parts in the same order, and a part added to one must be added to the other.
        // The chain stops at the first failed write.
        bool ok = SaveBlock::write(file, &image, sizeof image) &&
                  SaveBlock::write_string(file, p.display_name) &&
                  SaveBlock::write_string(file, p.message_name) &&
                  SaveBlock::write_string(file, p.description) &&
                  SaveBlock::write_string_array(file, p.level_models, ItemDefParts::levels) &&
                  SaveBlock::write_string_array(file, p.level_anims, ItemDefParts::levels) &&
                  write_block(file, road.block) &&
                  SaveBlock::write_string_array(file, p.emitter_names, ItemDefParts::emitters) &&
                  SaveBlock::write_string_array(file, p.emitter_prefixes, ItemDefParts::emitters) &&
                  SaveBlock::write_string_array(file, p.emitter_suffixes, ItemDefParts::emitters) &&
                  write_block(file, p.light) &&
                  write_entries(file, p.interacts, r.interact_count) &&
                  write_entries(file, p.pickables, r.pickable_count) &&
                  write_entries(file, p.groups, r.group_count) && write_block(file, areas.block) &&
                  SaveBlock::write_name(file, p.model_file) &&
                  SaveBlock::write_name(file, p.model_folder) &&
                  SaveBlock::write_string(file, p.default_action);
        // The road arrays follow the block because their lengths stand in it, and the arrays of
        // each lane follow the lanes for the same reason.
        if (ok && road.block) {
            const ItemRoadBlock& b = *road.block;
            ok = write_entries(file, road.points, b.point_count) &&
                 write_entries(file, road.lanes, b.lane_count) &&
                 write_entries(file, road.lights, b.light_count);
            // Testing ok in the loop condition ends the loop at the first lane that fails.
            for (int32_t j = 0; ok && j < b.lane_count; ++j) {
                const ItemRoadLane& lane = road.lanes[j];
                const ItemLaneArrays& a = road.lane_arrays[j];
                ok = write_entries(file, a.from, lane.point_count) &&
                     write_entries(file, a.to, lane.point_count) &&
                     write_entries(file, a.speed, lane.point_count) &&
                     write_entries(file, a.lights, lane.light_count);
            }
        }
        if (ok && areas.block) {
            const int32_t c = areas.block->count;
            ok = write_entries(file, areas.x1, c) && write_entries(file, areas.y1, c) &&
                 write_entries(file, areas.x2, c) && write_entries(file, areas.y2, c) &&
                 write_entries(file, areas.type, c);
        }
        return ok;
    }

    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    clear_slots(r);
    // These counts come from the file and are tested before arrays are read by them; a count out
    // of range makes the whole row fail.
    if (!in_range(r.model_levels, 0, ItemDef::max_levels) ||
        !in_range(r.blur_vertex_count, 0, ItemDef::max_blur_vertices) ||
        !in_range(r.pickable_count, 0, ItemDef::max_pickables) ||
        !in_range(r.group_count, 0, ItemDef::max_pickables))
        return false;
    ItemDefParts& p = parts_for(n);
    // Starts from empty parts so nothing of an earlier load remains. The class, type and other
    // look-up codes are not in the cache; what comes back are the numbers they were resolved to.
    p = ItemDefParts{};
    ItemRoadParts& road = p.road;
    ItemRestrictAreas& areas = p.restrict_areas;
    if (!SaveBlock::read_string(file, &p.display_name) ||
        !SaveBlock::read_string(file, &p.message_name) ||
        !SaveBlock::read_string(file, &p.description) ||
        !SaveBlock::read_string_array(file, p.level_models, ItemDefParts::levels) ||
        !SaveBlock::read_string_array(file, p.level_anims, ItemDefParts::levels) ||
        !read_block(*this, file, road.block) ||
        !SaveBlock::read_string_array(file, p.emitter_names, ItemDefParts::emitters) ||
        !SaveBlock::read_string_array(file, p.emitter_prefixes, ItemDefParts::emitters) ||
        !SaveBlock::read_string_array(file, p.emitter_suffixes, ItemDefParts::emitters) ||
        !read_block(*this, file, p.light) ||
        !read_entries(*this, file, p.interacts, r.interact_count) ||
        !read_entries(*this, file, p.pickables, r.pickable_count) ||
        !read_entries(*this, file, p.groups, r.group_count) ||
        !read_block(*this, file, areas.block) || !SaveBlock::read_string(file, &p.model_file) ||
        !SaveBlock::read_string(file, &p.model_folder) ||
        !SaveBlock::read_string(file, &p.default_action))
        return false;
    if (road.block) {
        ItemRoadBlock& b = *road.block;
        clear_entry_slots(&b, 1);
        // A negative count would otherwise pass read_entries as an empty array and stay in the
        // block.
        if (b.point_count < 0 || b.lane_count < 0 || b.light_count < 0 ||
            !read_entries(*this, file, road.points, b.point_count) ||
            !read_entries(*this, file, road.lanes, b.lane_count) ||
            !read_entries(*this, file, road.lights, b.light_count))
            return false;
        if (b.lane_count > 0) {
            void* where = nullptr;
            alloc_block(&where, b.lane_count * static_cast<int32_t>(sizeof(ItemLaneArrays)));
            road.lane_arrays = static_cast<ItemLaneArrays*>(where);
            // The allocated block is raw memory. Emptying the entries before any lane is read
            // leaves the later lanes with null arrays if one in the middle fails.
            for (int32_t j = 0; j < b.lane_count; ++j)
                road.lane_arrays[j] = ItemLaneArrays{};
        }
        for (int32_t j = 0; j < b.lane_count; ++j) {
            const ItemRoadLane& lane = road.lanes[j];
            ItemLaneArrays& a = road.lane_arrays[j];
            if (lane.point_count < 0 || lane.light_count < 0 ||
                !read_entries(*this, file, a.from, lane.point_count) ||
                !read_entries(*this, file, a.to, lane.point_count) ||
                !read_entries(*this, file, a.speed, lane.point_count) ||
                !read_entries(*this, file, a.lights, lane.light_count))
                return false;
        }
    }
    if (areas.block) {
        clear_entry_slots(areas.block, 1);
        // One count serves the five parallel arrays, so area j is described by element j of each.
        const int32_t c = areas.block->count;
        if (c < 0 || !read_entries(*this, file, areas.x1, c) ||
            !read_entries(*this, file, areas.y1, c) || !read_entries(*this, file, areas.x2, c) ||
            !read_entries(*this, file, areas.y2, c) || !read_entries(*this, file, areas.type, c))
            return false;
    }
    return true;
}

// ---- ItemDef

const ItemDefParts& ItemDef::parts() const
{
    // The parts are found by number and not by address, so a copy of a definition reaches the same
    // ones.
    return item_res.parts(head.number);
}

const ItemInteract* ItemDef::interact(int32_t i) const
{
    const ItemDefParts& p = parts();
    // The index counts from 0. A missing array gives null even if the count says otherwise.
    return p.interacts && i >= 0 && i < interact_count ? &p.interacts[i] : nullptr;
}

const ItemPickable* ItemDef::pickable(int32_t i) const
{
    const ItemDefParts& p = parts();
    return p.pickables && i >= 0 && i < pickable_count ? &p.pickables[i] : nullptr;
}

const ItemPickable* ItemDef::group(int32_t i) const
{
    const ItemDefParts& p = parts();
    return p.groups && i >= 0 && i < group_count ? &p.groups[i] : nullptr;
}

// ---- links and statistics

void ItemRes::mark_class_summary(ItemClassRow& c, uint8_t style, uint8_t need_unlock,
                                 uint8_t extra_guest_room)
{
    // Flags are added and not taken away, so opposite ones can stand together. A class with a
    // modern item that needs no unlock and a classic one that does ends with both style bits and
    // both unlock bits.
    uint8_t a = c.summary_a | ItemClassRow::a_has_definition;
    if (style == ItemDef::style_none)
        a |= ItemClassRow::a_style_none;
    else if (style == ItemDef::style_modern)
        a |= ItemClassRow::a_style_modern;
    else if (style == ItemDef::style_classic)
        a |= ItemClassRow::a_style_classic;
    a |= need_unlock ? ItemClassRow::a_needs_unlock : ItemClassRow::a_no_unlock;
    if (extra_guest_room)
        a |= ItemClassRow::a_extra_guest_room;
    else
        c.summary_b |= ItemClassRow::b_not_extra_guest_room;
    c.summary_a = a;
}

void ItemRes::mark_type_summary(ItemTypeRow& t, ItemClassRow* c, uint8_t style, uint8_t need_unlock,
                                uint8_t extra_guest_room)
{
    uint8_t s = t.summary | ItemTypeRow::has_definition;
    // One defined type without flag1 is enough to set this on the class, whatever its other types
    // have.
    if (c && !(t.flags & ItemTypeRow::flag1))
        c->summary_a |= ItemClassRow::a_type_flag1_clear;
    if (style == ItemDef::style_none)
        s |= ItemTypeRow::style_none;
    else if (style == ItemDef::style_modern)
        s |= ItemTypeRow::style_modern;
    else if (style == ItemDef::style_classic)
        s |= ItemTypeRow::style_classic;
    s |= need_unlock ? ItemTypeRow::needs_unlock : ItemTypeRow::no_unlock;
    s |= extra_guest_room ? ItemTypeRow::extra_guest_room : ItemTypeRow::not_extra_guest_room;
    t.summary = s;
}

namespace {

bool is_none(const char* code)
{
    // A null code is not "None"; the light-time link below depends on that difference.
    return code && Misc::compare_nocase(code, "None") == 0;
}

int32_t find_in(const ObjectRes* table, const char* code)
{
    // A table that is not open and a null or empty code both give 0, the number for no record.
    return table && code && *code ? table->find(code) : 0;
}

} // namespace

void ItemRes::link_row2(ItemDef& r)
{
    const ItemDefParts& p = parts(r.head.number);
    const int16_t class_id = static_cast<int16_t>(find_in(item_class, p.class_code));
    r.class_id = class_id;
    // Without a class nothing further is linked, and the item adds nothing to any type's totals.
    if (!class_id) {
        error_handler.error_box("Cannot find item class_id, invalid class code: %s",
                                p.class_code ? p.class_code : "");
        return;
    }
    // The class also gives the monthly maintenance rate, in hundredths of the cost: a cost of 1250
    // at 3 gives 3750 / 100 = 37. The product is taken in 64 bits because a large cost would
    // overflow 32.
    ItemClassRow& c = *item_class->row(class_id);
    mark_class_summary(c, r.style, r.need_unlock, r.extra_guest_room);
    // Whole money units a month: the quotient is truncated.
    r.maintenance = static_cast<int32_t>(int64_t(r.cost) * int64_t(c.maintenance) / 100);

    const int16_t type_id = static_cast<int16_t>(find_in(item_type, p.type_code));
    r.type_id = type_id;
    // The class flags and the maintenance are already set at this point; the item merely stays out
    // of the cost averages.
    if (!type_id) {
        error_handler.error_box("Cannot find item type_id, invalid type code: %s",
                                p.type_code ? p.type_code : "");
        return;
    }
    ItemTypeRow& t = *item_type->row(type_id);
    mark_type_summary(t, &c, r.style, r.need_unlock, r.extra_guest_room);
    // Count and sum grow with each link, so linking the same record twice would weigh it twice in
    // the average.
    t.definition_count = t.definition_count + 1;
    t.cost_sum = t.cost_sum + static_cast<float>(r.cost);

    r.grid_row = item_grid_res.find(r.head.name);
    for (int32_t i = 0; p.interacts && i < r.interact_count; ++i) {
        const size_t k = static_cast<size_t>(i);
        ItemInteract& a = p.interacts[i];
        // The code list may be shorter than the count; entries beyond its end get 0.
        a.type = k < p.interact_type_codes.size()
                     ? find_in(item_interact_type, p.interact_type_codes[k])
                     : 0;
        a.script = k < p.interact_script_codes.size()
                       ? find_in(&interaction_script_res, p.interact_script_codes[k])
                       : 0;
    }
    for (int32_t i = 0; p.pickables && i < r.pickable_count; ++i) {
        const size_t k = static_cast<size_t>(i);
        const char* code = k < p.pickable_codes.size() ? p.pickable_codes[k] : nullptr;
        // The codes name items of this same table, so the named item must already be in it. "None"
        // is sorted out first and is not looked up.
        p.pickables[i].number = is_none(code) ? 0 : find_in(this, code);
    }
    for (int32_t i = 0; p.groups && i < r.group_count; ++i) {
        const size_t k = static_cast<size_t>(i);
        const char* code = k < p.group_codes.size() ? p.group_codes[k] : nullptr;
        p.groups[i].number = is_none(code) ? 0 : find_in(&item_pick_grp_res, code);
    }
    if (p.texture_change_code)
        r.texture_change = find_in(&tm_change_res, p.texture_change_code);
    // No code at all gives -1, while "None" and a code that is not found both give 0.
    if (!p.light_time_code)
        r.light_time_number = -1;
    else if (is_none(p.light_time_code))
        r.light_time_number = 0;
    else
        r.light_time_number = find_in(&light_time_res, p.light_time_code);
}

ItemDef* ItemRes::add_user_type(Filetxt& text, int32_t pack)
{
    // The link step looks codes up in this table while the new record is
    // counted but not yet indexed: the name index would be searched past
    // the records it holds. Without it the look-ups read every record; the
    // append builds it anew.
    free_indexes();
    ItemDef* r = reinterpret_cast<ItemDef*>(append_parsed(text, 1, 1));
    r->user_pack = pack;
    return r;
}

int32_t ItemRes::quality_for(int32_t cost, float average)
{
    // A type whose items all cost nothing has an average of 0, which the division below could not
    // take; the lowest quality stands in.
    if (average == 0.0f)
        return 20;
    // An item at the average rates 50, and each 1 percent of difference moves it by 0.7. With an
    // average of 200, a cost of 300 gives 100 * 70 / 200 + 50 = 85, a cost of 100 gives 15 and is
    // raised to 20, and 400 gives 120 and is cut to 100.
    const float q = (static_cast<float>(cost) - average) * 70.0f / average + 50.0f;
    // Truncated toward zero and kept within 20..100; the clamp first keeps
    // the conversion defined for any cost.
    return static_cast<int32_t>(std::clamp(q, 20.0f, 100.0f));
}

void ItemRes::compute_averages()
{
    if (!item_type)
        return;
    for (int32_t n = item_type->count; n >= 1; --n) {
        ItemTypeRow& t = *item_type->row(n);
        // Four items with a sum of 1000 give 250. A type without items is skipped, which also
        // avoids dividing by 0.
        if (t.definition_count != 0)
            t.average_cost = t.cost_sum / static_cast<float>(t.definition_count);
    }
}

namespace {

template <class Row> void widen_quality_range(Row& row, int32_t q)
{
    // A lowest quality of 0 means none was seen yet. Real qualities start at 20, so the two cannot
    // be confused; a first value of 50 becomes both ends of the range.
    if (row.lowest_quality == 0 || row.lowest_quality > q)
        row.lowest_quality = q;
    if (row.highest_quality < q)
        row.highest_quality = q;
}

} // namespace

void ItemRes::compute_quality()
{
    for (int32_t n = count; n >= 1; --n) {
        ItemDef& d = *row(n);
        ItemTypeRow* t = item_type ? item_type->row(d.type_id) : nullptr;
        ItemClassRow* c = item_class ? item_class->row(d.class_id) : nullptr;
        // A definition whose type did not link has no average to rate against.
        if (!t)
            continue;
        // Relies on compute_averages having run, since the type's average is read here as it
        // stands.
        const int32_t q = quality_for(d.cost, t->average_cost);
        d.quality = q;
        if (c)
            widen_quality_range(*c, q);
        widen_quality_range(*t, q);
    }
}

void ItemRes::count_room_kinds()
{
    // The counts start from 0, so a repeated call gives the same result instead of adding to the
    // last one.
    for (int32_t& k : room_kind_counts)
        k = 0;
    if (!item_type)
        return;
    for (int32_t n = item_type->count; n >= 1; --n) {
        const ItemTypeRow& t = *item_type->row(n);
        if (t.definition_count == 0)
            continue;
        // The marks are collected per type first, so a type that reaches a room kind by several
        // ways still counts once for it. One that lists kind 2 twice and an area whose parents are
        // 2 and 5 adds 1 to kind 2 and 1 to kind 5.
        bool marks[room_kinds] = {};
        auto mark_kind = [&marks](int32_t k) {
            if (k == ItemTypeRow::room_any) {
                for (bool& m : marks)
                    m = true;
            } else if (k >= 1 && k <= room_kinds) {
                // Kinds count from 1 and the array from 0. Numbers outside the range, such as 0,
                // are passed over unless they are the value for any room.
                marks[k - 1] = true;
            }
        };
        for (int i = 0; i < ItemTypeRow::room_kinds; ++i) {
            const int16_t r = t.rooms[i];
            // Numbers above the room kinds are records of the room table. The parents are read up
            // to the record's count but not past the size of its list.
            if (r > room_kinds) {
                // An area kind counts for the room kinds that may hold it.
                if (const RoomRow* area = room_res.row(r))
                    for (int p = 0; p < area->parent_count && p < RoomRow::list_size; ++p)
                        mark_kind(area->parents[p]);
            } else {
                mark_kind(r);
            }
        }
        for (int k = 0; k < room_kinds; ++k)
            if (marks[k])
                ++room_kind_counts[k];
    }
}
