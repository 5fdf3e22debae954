// The item and firm detail windows' frames over items made from the input:
// definitions of every tab's class (and of any other) with random type
// ids, flags, prices, upkeep, sizes and zoom, type rows with random
// placement letters, items with random purchase days, pictures, offsets,
// decorations, fees, stage performances and dyes, item sets naming any
// item, and frames of random keys. No frame may read past a list; the
// window's figures stay whole numbers and its cycles stay in their ranges.
#include "FuzzSupport.h"

#include "detail/i_firmdetail.h"
#include "detail/i_itemdetail.h"
#include "en/Input.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDecor.h"
#include "items/ItemDef.h"
#include "items/ItemDoors.h"
#include "items/ItemLeisure.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "tables/ObjectRes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the input as a stream that never ends: past the last byte u8 returns 0 and stays there, so
// short inputs still build a full case. An empty input gives one definition of class 3 and type 6,
// one item made from it and no sets.
class Bytes
{
public:
    Bytes(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t u8() { return i_ < n_ ? d_[i_++] : 0; }
    int16_t s16() { return static_cast<int16_t>(u8() | (u8() << 8)); }
    int32_t s32()
    {
        // The top byte is widened to unsigned first, because a byte of 128 or more shifted left by
        // 24 does not fit a signed int.
        return static_cast<int32_t>(u8() | (u8() << 8) | (u8() << 16) | (uint32_t{u8()} << 24));
    }
    float f32()
    {
        // Any bit pattern can come out, NaN and the infinities included.
        const int32_t v = s32();
        float f = 0.0f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t i_ = 0;
};

constexpr int16_t tab_classes[] = {3,  13, 14, 15, 16, 20, 24, 25, 26, 40,
                                   49, 61, 62, 63, 64, 66, 84, 97, 116};
constexpr int16_t tab_types[] = {6, 42, 45, 46, 47, 48, 51, 61, 63, 100, 144, 170, 209, 235, 411};
constexpr int32_t type_rows = 424;

// Aborts in every build, whereas an assert would vanish under NDEBUG.
void require(bool ok)
{
    if (!ok)
        std::abort();
}

// Fills the global tables by hand and marks them loaded. Rows hold raw input values, so the
// windows must cope with classes, types and sizes that do not fit together.
void build(Bytes& b)
{
    ObjectRes::create_registry();
    item_res.open();
    item_res.loaded = 1;
    item_set_res.loaded = 1;
    for (int t = 1; t <= type_rows; ++t) {
        auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "T%d", t);
        // Class 25 goes to types 100 and 235 and to the odd types from 301 to 423, so type 411 has
        // it too.
        r.class_id = t == 100 || t == 235 || (t > 300 && (t & 1)) ? 25 : 0;
        // The letter follows the remainder by five: type 5 gets G, type 411 gets W.
        r.placement = "GWCIO"[t % 5];
        r.summary = 1;
    }
    item_res.item_type->loaded = 1;
    // At least one definition is needed, since make_items takes a remainder by the table's count.
    const int defs = 1 + b.u8() % 24;
    for (int i = 1; i <= defs; ++i) {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "I%d", i);
        const uint8_t pick = b.u8();
        // 200 of the 256 byte values choose a listed class; the others take any 16-bit number,
        // negative ones included.
        d.class_id = pick < 200 ? tab_classes[pick % std::size(tab_classes)] : b.s16();
        const uint8_t tp = b.u8();
        d.type_id = tp < 160 ? tab_types[tp % std::size(tab_types)]
                             : static_cast<int16_t>(b.u8() % (type_rows + 2));
        d.flags = b.u8();
        d.cost = b.s32();
        d.maintenance = b.s32();
        d.camera_zoom = (b.u8() & 1) ? b.f32() : 0.0f;
        // The record is packed: its floats are written one by one.
        for (size_t k = 0; k < sizeof d.box / sizeof d.box[0]; ++k)
            d.box[k] = (b.u8() & 3) ? static_cast<float>(b.s16()) : b.f32();
        d.light_time_number = -1;
    }
    item_res.rebuild_indexes();
    item_res.sort_name_index();
    const int sets = b.u8() % 3;
    for (int s = 1; s <= sets; ++s) {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "S%d", s);
        r.type_id = b.s16();
        r.width = static_cast<int8_t>(b.u8());
        r.height = static_cast<int8_t>(b.u8());
        // This count is raw, from -128 to 127, and need not agree with the max_members slots
        // filled below.
        r.member_count = static_cast<int8_t>(b.u8());
        for (int m = 0; m < ItemSetRow::max_members; ++m)
            r.members[m].def = b.s16();
    }
}

// Makes one to six items. The casts set extra fields just on items whose definition produced that
// class, so the bytes consumed depend on the classes chosen in build.
void make_items(Bytes& b)
{
    const int count = 1 + b.u8() % 6;
    for (int i = 0; i < count; ++i) {
        const int32_t def = 1 + b.u8() % item_res.count;
        Item* it = item_array.get(item_array.add_item(def));
        if (!it)
            continue;
        it->creation_day = b.s32();
        it->room = b.u8() & 3;
        it->floor = b.u8() & 3;
        if (auto* p = dynamic_cast<ItemPainting*>(it))
            p->texture_number = static_cast<int8_t>(b.u8());
        if (auto* door = dynamic_cast<ItemLobbyDoor*>(it))
            door->texture_number = b.s32();
        if (auto* light = dynamic_cast<ItemLight*>(it)) {
            light->set_brightness(b.f32());
            light->set_radius(b.f32());
            light->vertical_offset = static_cast<float>(static_cast<int8_t>(b.u8()));
        }
        if (auto* stage = dynamic_cast<ItemStage*>(it))
            stage->performance_number = b.s16();
        it->set_price(b.s32());
    }
    for (int s = b.u8() % 3; s > 0; --s) {
        if (item_set_res.count == 0)
            break;
        ItemSet* set = item_set_array.get(item_set_array.add_set_plain());
        if (!set)
            break;
        set->def_number = b.s16();
        // The number runs from 0 to 7 while at most six items exist, so a set can name an item
        // that was never made.
        set->items[0] = b.u8() % 8;
    }
}

// Runs eight rounds over both windows. They are static and outlive the input, so the selection and
// previews are cleared at the end, before drop empties the tables.
void frames(Bytes& b)
{
    static ItemDetail window;
    static FirmDetail firm_window;
    window.outdoor_tab = b.s32();
    window.apply_option = b.u8();
    window.pending_decoration = b.s16();
    for (int f = 0; f < 8; ++f) {
        if (b.u8() & 1)
            window.set_item(b.u8() % 10);
        else
            window.set_item_object(b.u8() % 4);
        window.dye_switch = b.u8() & 1;
        window.show();
        // 27 is the Escape character, sent in about a quarter of the rounds.
        input.ev_char = (b.u8() & 3) == 0 ? 27 : 0;
        window.update();
        window.process();
        const int32_t step = (b.u8() & 1) ? 1 : -1;
        const int32_t next = window.next_decoration(step);
        // Stepping must end on no decoration (0) or on an existing definition of type 411.
        require(next == 0 || (item_res.row(next) && item_res.row(next)->type_id == 411));
        if (Item* it = window.current_item()) {
            const int32_t current = b.s32();
            const int32_t n = ItemDetail::texture_step(*it, current, step);
            // The starting number may be any 32-bit value, so a negative result is accepted just
            // when it is that number unchanged.
            require(n == current || n >= 0);
            int32_t lo = 0, hi = 0, st = 0;
            ItemDetail::fee_limits(*it, lo, hi, st);
            require(st == 1 || st == 10);
        }
        firm_window.set_firm(b.u8() % 3);
        firm_window.update();
        firm_window.process();
    }
    window.set_item(0);
    window.set_item_object(0);
    window.item_preview.reset();
    window.set_preview.reset();
    input.ev_char = 0;
}

// Sets and items go before the definition tables they refer to by number, and the registry made in
// build goes last.
void drop()
{
    item_set_array.clear();
    item_array.clear();
    item_set_res.unload();
    item_res.unload();
    ObjectRes::destroy_registry();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // One reader serves all three steps in turn, so reading one byte more or less in build changes
    // the meaning of everything after it, and stored inputs then replay as different cases.
    Bytes b(data, size);
    fuzz::guarded([&] {
        build(b);
        make_items(b);
        frames(b);
    });
    drop();
    return 0;
}
