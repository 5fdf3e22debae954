// The build browser's fills over tables made from the input: item classes,
// types, items and item sets with random flags, styles, place codes, kind
// bits and members (record numbers in and out of range), a random firm
// style and the profile's unlock lists; then the texture list's fills over
// textures and texture sets (texture numbers in and out of range) with its
// rows, and menu 24's class, type and item lists. Every fill must end, list
// at most 120 values of a kind (menu 24 its 20, 20 and 41), each a record of
// its table (0 only as the light sets' empty first place), and read nothing
// past a table.
#include "FuzzSupport.h"

#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_itemclasslist.h"
#include "menu/i_itemlistex_lists.h"
#include "menu/i_texturelistpanel.h"
#include "support/ProfileUnlocks.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace item_browser;

// Deals the fuzzer's input out in small numbers. Once the input is used up every read gives 0 and
// the index stops moving, so a short or empty input still builds well-defined tables, only with
// zeroes in the rest.
class Bytes
{
public:
    Bytes(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t u8() { return i_ < n_ ? d_[i_++] : 0; }
    int16_t s16() { return static_cast<int16_t>(u8() | (u8() << 8)); }
    int32_t s32() { return static_cast<int32_t>(u8() | (u8() << 8) | (u8() << 16) | (u8() << 24)); }

private:
    const uint8_t* d_;
    size_t n_;
    size_t i_ = 0;
};

// Fills the global item, type, class, set and firm tables by hand instead of from files, which is
// why the loaded flags are set here. The registry is created before any table is opened, and
// drop() takes it down last. Row numbers start at 1, as the names written into the rows show.
void build(Bytes& b)
{
    ObjectRes::create_registry();
    item_res.open();
    item_res.loaded = 1;
    firm_res.open();
    firm_res.loaded = 1;
    item_set_res.loaded = 1;
    auto& firm = *reinterpret_cast<FirmTypeRow*>(firm_res.firm_type->append(nullptr, 0, 0));
    firm.style_flags = b.u8();
    firm_res.firm_type->loaded = 1;

    // One byte each, read in this order, gives at most 255 classes, 510 types, 1020 items and 510
    // sets. Any of them may be 0, so empty tables are tried too.
    const int classes = b.u8(), types = b.u8() * 2, items = b.u8() * 4, sets = b.u8() * 2;
    // Class 112 is the light class: the table reaches it when the input asks.
    const int class_rows = (b.u8() & 1) ? std::max(classes, 112) : classes;
    // Rows added only to reach 112 use up no input: with classes = 5 and an odd byte after the
    // counts, rows 6 to 112 get a summary of 0.
    for (int c = 1; c <= class_rows; ++c) {
        auto& r = *reinterpret_cast<ItemClassRow*>(item_res.item_class->append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "C%d", c);
        r.summary_a = c <= classes ? b.u8() : 0;
    }
    for (int t = 1; t <= types; ++t) {
        auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "T%d.%d", t, b.u8());
        // Taken as it comes, so it may be negative, 0 or past the last class; the fills have to
        // cope with a type whose class does not exist.
        r.class_id = b.s16();
        r.summary = b.u8();
        r.number = b.u8();
        int16_t rooms[ItemTypeRow::room_kinds] = {};
        // Only the first three places are drawn and the others stay 0. The byte is sign-extended
        // so that the negative place codes can occur: 0xFE becomes -2.
        for (int k = 0; k < 3; ++k)
            rooms[k] = static_cast<int16_t>(static_cast<int8_t>(b.u8()));
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(ItemTypeRow, rooms), rooms,
                    sizeof rooms);
    }
    item_res.item_class->loaded = item_res.item_type->loaded = 1;
    for (int i = 1; i <= items; ++i) {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s%d",
                      i == 1 && (b.u8() & 1) ? "LightSetDummy" : "I", i);
        d.type_id = b.s16();
        d.class_id = b.s16();
        d.cost = b.s32();
        d.style = b.u8();
        // One byte carries four independent choices. With f = 5 the item needs an unlock and is in
        // profile.unlocks; with f = 1 it needs one that this step does not add.
        const uint8_t f = b.u8();
        d.need_unlock = f & 1;
        d.extra_guest_room = (f >> 1) & 1;
        d.light_time_number = -1;
        if (f & 4)
            add_unlock(profile.unlocks, d.head.name, UnlockEntry::kind_item);
        if (f & 8)
            add_unlock(profile.extra_unlocks, d.head.name, UnlockEntry::kind_item);
    }
    for (int s = 1; s <= sets; ++s) {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "S%d", s);
        r.type_id = b.s16();
        r.class_id = b.s16();
        r.style = b.u8();
        // Runs from -128 to 127 whatever the number of member slots, while the loop below fills
        // every slot. A reader of the set cannot take this count as a valid bound.
        r.member_count = static_cast<int8_t>(b.u8());
        for (int m = 0; m < ItemSetRow::max_members; ++m)
            r.members[m].def = b.s16();
        const uint8_t f = b.u8();
        r.need_unlock = f & 1;
        r.extra_guest_room = (f >> 1) & 1;
        if (f & 4)
            add_unlock(profile.unlocks, r.head.name, UnlockEntry::kind_item_set);
    }
    // The rows get their names only after they are appended, so the indexes are made once all of
    // them are complete.
    item_res.rebuild_indexes();
    item_res.sort_name_index();
    item_set_res.rebuild_indexes();
    item_set_res.sort_name_index();
}

// Undoes build() for the next input: the fuzzer calls the entry point many times in one process,
// and the tables and the profile are globals. The registry goes after the tables have been
// unloaded.
void drop()
{
    profile.init();
    item_set_res.unload();
    item_res.unload();
    firm_res.unload();
    ObjectRes::destroy_registry();
}

// Accepts record numbers from 1 to rows; zero_first lets a 0 through at index 0 but nowhere else.
// The count is tested first, so the loop never reads past a buffer of max_values.
void check(const int32_t* v, int32_t n, int32_t rows, bool zero_first = false)
{
    if (n < 0 || n > max_values)
        std::abort();
    for (int32_t i = 0; i < n; ++i)
        if (v[i] < (zero_first && i == 0 ? 0 : 1) || v[i] > rows)
            std::abort();
}

// Textures and texture sets from the input, lent to their tables.
void build_textures(Bytes& b, std::vector<TextureRow>& textures, std::vector<SetTRow>& sets)
{
    textures.resize(b.u8());
    for (size_t i = 0; i < textures.size(); ++i) {
        TextureRow& r = textures[i];
        r.head.number = static_cast<uint16_t>(i + 1);
        std::snprintf(r.code, sizeof r.code, "TEX%zu", i + 1);
        r.surface = b.u8() % 6;
        r.style = b.u8();
        int16_t rooms[TextureRow::room_words] = {};
        for (int k = 0; k < 3; ++k)
            rooms[k] = static_cast<int16_t>(static_cast<int8_t>(b.u8()));
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(TextureRow, room_types), rooms,
                    sizeof rooms);
    }
    sets.resize(b.u8());
    for (size_t i = 0; i < sets.size(); ++i) {
        SetTRow& r = sets[i];
        r.head.number = static_cast<uint16_t>(i + 1);
        // The three texture numbers cover the whole 16-bit range while there are at most 255
        // textures, so many sets point at none.
        r.ceiling_texture = b.s16();
        r.wall_texture = b.s16();
        r.floor_texture = b.s16();
        r.style = b.u8();
        int16_t rooms[TextureRow::room_words] = {};
        rooms[0] = static_cast<int16_t>(static_cast<int8_t>(b.u8()));
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(SetTRow, room_types), rooms,
                    sizeof rooms);
    }
    // The tables only borrow these rows; the caller's vectors own them. The vectors must not be
    // resized or destroyed while the tables still point at them.
    texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
    texture_res.count = static_cast<int32_t>(textures.size());
    set_t_res.records = reinterpret_cast<uint8_t*>(sets.data());
    set_t_res.count = static_cast<int32_t>(sets.size());
}

// Having no more entries than the table has rows also catches some repeats: for 2 rows, {1, 2, 2}
// aborts, though {1, 1} passes.
void check_list(const std::vector<int32_t>& v, int32_t rows)
{
    if (static_cast<int32_t>(v.size()) > rows)
        std::abort();
    for (int32_t n : v)
        if (n < 1 || n > rows)
            std::abort();
}

// Every surface and the sets, filtered and not, for a few selection codes;
// each list's rows filled from the panel as the scroll list would.
void fill_textures(Bytes& b)
{
    // One panel serves every combination, so entries left over from an earlier fill would show up
    // in the checks.
    TextureListPanel panel;
    TextureListPanelFloorRecord plain;
    TextureListPanelSetRecord set_row;
    for (uint8_t filter : {uint8_t(0), uint8_t(1)})
        for (int32_t code : {-1, -2, 1, static_cast<int32_t>(static_cast<int8_t>(b.u8()))})
            for (uint8_t surface = 0; surface < TextureListPanel::surface_count; ++surface) {
                panel.filter = filter;
                panel.selection_code = code;
                panel.surface = surface;
                panel.fill();
                check_list(panel.textures, texture_res.count);
                check_list(panel.sets, set_t_res.count);
                const size_t n = surface == TextureListPanel::surface_set ? panel.sets.size()
                                                                          : panel.textures.size();
                // Three entries share a row and the last row may be partly filled: 7 entries need
                // 3 rows, none need 0.
                if (panel.lists[surface].row_count() != static_cast<int32_t>((n + 2) / 3))
                    std::abort();
                TextureListPanelRecord& row = surface == TextureListPanel::surface_set
                                                  ? static_cast<TextureListPanelRecord&>(set_row)
                                                  : plain;
                // Goes one past the last row on purpose: a row record must also cope with an index
                // that has nothing behind it.
                for (int32_t i = 0; i <= panel.lists[surface].row_count(); ++i) {
                    row.set_index(i);
                    row.tick(&panel);
                }
            }
}

// Menu 24 for a few floor kinds, down through every class and type listed.
void fill_menu_24(Bytes& b)
{
    ItemClassList classes;
    for (int32_t kind : {-2, -3, 1, static_cast<int32_t>(static_cast<int8_t>(b.u8()))}) {
        classes.refresh(kind);
        if (classes.entries.size() > static_cast<size_t>(ItemClassList::max_entries))
            std::abort();
        check_list(classes.entries, item_res.item_class->count);
        ItemTypeList& types = classes.type_list;
        // refresh() below is given only the class, so the floor kind is handed over through this
        // field first.
        types.floor_kind = kind;
        for (int32_t c : classes.entries) {
            types.refresh(c);
            if (types.entries.size() > static_cast<size_t>(ItemTypeList::max_entries))
                std::abort();
            check_list(types.entries, item_res.item_type->count);
            for (int32_t t : types.entries) {
                types.item_list.refresh(t);
                // The item list may hold one entry more than max_entries.
                if (types.item_list.entries.size() > static_cast<size_t>(ItemList::max_entries) + 1)
                    std::abort();
                // An entry's number counts in the item table when its kind is 0 and in the item
                // set table otherwise, so the bound is chosen per entry.
                for (const ItemListEntry& e : types.item_list.entries)
                    if (e.number < 1 ||
                        e.number > (e.kind == 0 ? item_res.count : item_set_res.count))
                        std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    Bytes b(data, size);
    build(b);
    const int32_t class_rows = item_res.item_class->count, type_rows = item_res.item_type->count;
    const int32_t dummy = item_res.find("LightSetDummy");
    int32_t out[max_values], items[max_values], sets[max_values];
    // Six codes by three contexts make 18 places, and each takes one more byte for the last field
    // of Place. The sixth code is read once, before the loop starts.
    for (int32_t code : {-4, -3, -2, 1, 16, static_cast<int32_t>(static_cast<int8_t>(b.u8()))})
        for (int32_t context : {1, 2, 4}) {
            const Place p{code, context, b.u8() & 1 ? 1 : 0};
            int32_t classes[max_values];
            const int32_t nc = collect_classes(p, classes);
            check(classes, nc, class_rows);
            // The listed classes and the ones past either end.
            classes[std::min(nc, max_values - 2)] = 0;
            // The two extra classes need two slots. With nc = 5 they land at 5 and 6 and seven
            // classes are tried; with a full list they replace the last two listed, so the buffer
            // is never overrun.
            classes[std::min(nc, max_values - 2) + 1] = class_rows + 1;
            for (int32_t k = 0; k < std::min(nc, max_values - 2) + 2; ++k) {
                const int32_t c = classes[k];
                const int32_t nt = collect_types(p, c, out);
                check(out, nt, type_rows);
                const int32_t single = single_type(c, p);
                // Tries the single type, the first and last listed, and one past the table. An
                // empty list gives 0, which is no record either.
                for (int32_t t : {single, nt ? out[0] : 0, nt ? out[nt - 1] : 0, type_rows + 1}) {
                    int32_t ni = 0, ns = 0;
                    collect_items(p, t, items, ni, sets, ns);
                    check(items, ni, item_res.count);
                    check(sets, ns, item_set_res.count);
                    // The cost itself is not used; the call is there to walk the set's members,
                    // whose item numbers may be out of range.
                    for (int32_t i = 0; i < ns; ++i)
                        set_cost(sets[i]);
                }
            }
            check(out, collect_light_sets(p, dummy, out), item_res.count, true);
        }
    fill_menu_24(b);
    std::vector<TextureRow> textures;
    std::vector<SetTRow> texture_sets;
    build_textures(b, textures, texture_sets);
    fill_textures(b);
    // The vectors die when this function returns, so the global tables must let go of their rows
    // here; drop() does not touch these two tables.
    texture_res.records = set_t_res.records = nullptr;
    texture_res.count = set_t_res.count = 0;
    drop();
    return 0;
}
