// The detail windows' frames over a hotel made from the input. The room
// window (29): room table rows with random bounds, thresholds and lists,
// layouts of random kinds with rooms, room areas, prices, amenity levels,
// staff counts, money and services, opinions with random categories,
// types, places and states, frames of random selections, pages and keys,
// with rooms and areas deleted between frames. The item (27) and firm (30)
// windows: definitions of every tab's class (and of any other) with random
// type ids, flags, prices, upkeep, sizes and zoom, type rows with random
// placement letters, items with random purchase days, pictures, offsets,
// decorations, fees, stage performances and dyes, item sets naming any
// item, and frames of random keys. No frame may read past a list; the
// stepping rules answer none or a number of the list they step through,
// the figures stay whole numbers and the cycles stay in their ranges.
#include "FuzzSupport.h"

#include "detail/i_firmdetail.h"
#include "detail/i_itemdetail.h"
#include "detail/i_roomdetail.h"
#include "en/Input.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDecor.h"
#include "items/ItemDef.h"
#include "items/ItemDoors.h"
#include "items/ItemLeisure.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"
#include "tables/ObjectRes.h"

#include "support/TestFloor.h"
#include "support/TestRoom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using fuzz::Bytes;

// Aborts instead of throwing, so no catch handler can swallow a failed check, and unlike assert it
// stays active when NDEBUG is defined.
void require(bool ok)
{
    if (!ok)
        std::abort();
}

namespace rooms {
constexpr int32_t kinds = 34;

// Backing store for room_res.records, which points straight into this buffer. Growing or
// reassigning it while room_res is in use could leave that pointer dangling; drop() sets the
// pointer back to null.
std::vector<RoomRow> rows;
Firm* firm = nullptr;
// Filled from floor_list by each build(); drop() empties that list, so the pointers are good only
// between the two calls.
std::vector<Floor*> floors;

void build(Bytes& b)
{
    // Starts from blank rows each time, so no value from an earlier input leaks into this one.
    rows.assign(kinds, RoomRow{});
    for (int32_t n = 1; n <= kinds; ++n) {
        RoomRow& r = rows[static_cast<size_t>(n - 1)];
        r.head.number = static_cast<uint16_t>(n);
        std::snprintf(r.name, sizeof r.name, "Kind %d", n);
        std::snprintf(r.title, sizeof r.title, "Title %d", n);
        r.min_price = b.s32() % 1000;
        // The added part runs from -100 to 920, so the maximum can lie below the minimum: a
        // minimum of 200 and a byte of 10 give 200 + 40 - 100 = 140.
        r.max_price = r.min_price + b.u8() * 4 - 100;
        r.grade_a = b.s16();
        r.grade_b = b.s16();
        r.firm_type_count = b.u8() % 12; // past the list's size too
        // The whole array is filled whatever the count says, so a row uses up the same number of
        // input bytes in every case.
        for (auto& t : r.firm_types)
            t = b.u8() % 4;
        r.parent_count = b.u8() % 12;
        for (auto& p : r.parents)
            p = static_cast<int8_t>(b.u8() % 8);
    }
    room_res.records = reinterpret_cast<uint8_t*>(rows.data());
    room_res.count = kinds;

    firm = firm_list.get(firm_list.append(new Firm()));
    floors.clear();
    for (int f = 0; f < 2; ++f) {
        Floor* fl = floor_list.get(add_test_floor());
        fl->firm = (b.u8() & 3) ? firm->number : 0;
        fl->level = b.s16();
        floors.push_back(fl);
    }
    for (int l = 1 + b.u8() % 5; l > 0; --l) {
        // Gives 0 to 35 while the table has rows for 1 to 34, so a layout may have a kind just
        // outside either end.
        const int32_t kind = b.u8() % (kinds + 2);
        Layout& lay = *layout_list.get(layout_list.add_new(kind, firm->number));
        firm->add_layout(lay.number);
        lay.price = b.s32();
        lay.total_rating = b.f32();
        // A packed record: its fields are written one by one.
        for (size_t d = 0; d < size_t{LayoutImage::day_count}; ++d)
            lay.daily_uses[d] = b.s32();
        for (int r = b.u8() % 4; r > 0; --r) {
            Room& room = add_test_room(floors[b.u8() & 1]->number, 0, 0, 3, 3, kind);
            // In 15 of 16 byte values the room points back to its layout; otherwise it gets an
            // arbitrary number. The layout lists the room below in both cases, so the two
            // directions can disagree.
            room.layout = b.u8() & 15 ? lay.number : b.s32();
            room.number_on_floor = b.u8();
            room.occupied = b.u8() & 1;
            room.guest_unit = b.s32() % 4;
            for (float& m : room.month_stats)
                m = b.f32();
            if (auto* k2 = dynamic_cast<RoomKind2*>(&room)) {
                k2->cuisine = b.s32();
                k2->service_level = b.s32();
                k2->staff_count_a = b.u8() % 3;
                k2->staff_count_b = b.u8() % 7;
            }
            if (auto* sk = dynamic_cast<RoomStaffedKind*>(&room)) {
                sk->service_level = b.s32();
                sk->staff_count = 0;
            }
            lay.add_room_number(room.number);
            // The probe only serves as a pattern: add_area_copy answers the number of the area it
            // made, and the values are then set on the area found under that number. Kinds run
            // from 15 to 34, the last row of the table.
            for (int a = b.u8() % 3; a > 0; --a) {
                LayoutArea probe;
                probe.init(lay.number, 15 + b.u8() % 20);
                probe.set_rect(0, 0, 1, 1);
                const int32_t la_number = lay.add_area_copy(probe);
                if (LayoutArea* la = layout_area_list.get(la_number)) {
                    la->price = b.s32();
                    for (size_t o = 0; o < size_t{LayoutArea::option_count}; ++o)
                        la->options[o] = b.u8() % 6;
                }
            }
        }
    }
    for (int s = b.u8() % 15; s > 0; --s)
        firm->add_service(s);
    for (int o = b.u8() % 40; o > 0; --o) {
        // The small ranges for firm, layout and area let many opinions hit something that exists
        // while others name nothing. Ownership passes to merge, so op is null afterwards.
        auto op = std::make_unique<Opinion>();
        op->type = 14 + b.u8() % 2;
        op->category = (b.u8() & 1) ? 'C' : 'N';
        op->firm = b.u8() % 3;
        op->layout = b.u8() % 6;
        op->area = b.u8() % 6;
        op->code = b.s32();
        op->expiry = b.u8() & 1;
        OpinionList::merge(std::move(op));
    }
}

void frames(Bytes& b)
{
    // Built on the first call and reused for later inputs, which is why the selection is cleared
    // at the end of this function, before drop() empties the lists it refers to.
    static RoomDetail window;
    for (int f = 0; f < 10; ++f) {
        // Each of the low five bits switches one change on independently: 9 sets a new room and
        // page but leaves the area, floor and combo alone.
        const uint8_t pick = b.u8();
        if (pick & 1)
            window.set_room(b.u8() % 12);
        if (pick & 2)
            window.set_area(b.u8() % 12);
        if (pick & 4)
            window.set_floor(b.u8() % 4);
        if (pick & 8)
            window.page = b.u8() % 6;
        if (pick & 16)
            window.fill_room_type_combo();
        window.show();
        input.ev_char = (b.u8() & 7) == 0 ? 27 : 0;
        window.update();
        window.process();
        require(window.complaint_count >= 0 && window.need_count >= 0);
        const int32_t step = (b.u8() & 1) ? 1 : -1;
        if (const Layout* l = window.shown_layout()) {
            const int32_t r = window.next_room(step);
            // Zero means no room to step to. Any other answer must be in the layout's own list,
            // which is numbered from 1: with rooms 4 and 9 listed, 0, 4 and 9 pass and 7 aborts.
            bool listed = r == 0;
            for (int32_t i = 1; i <= l->room_count(); ++i)
                listed = listed || l->room_number(i) == r;
            require(listed);
            const int32_t n = window.next_layout(step);
            // The layout must still exist and be of the shown kind, since stepping may not cross
            // to another kind.
            require(n == 0 || (layout_list.get(n) && layout_list.get(n)->kind == l->kind));
        }
        if (const Room* r = window.shown_room()) {
            const int32_t a = window.next_area(step);
            bool listed = a == 0;
            for (int32_t i = 1; i <= r->area_count(); ++i)
                listed = listed || r->area_number(i) == a;
            require(listed);
        }
        // Something goes between frames.
        const uint8_t drop = b.u8();
        // The window is not told and keeps the removed number, so the next frame has to cope with
        // a selection that no longer resolves, unless its pick byte replaces it.
        if (drop == 1 && room_list.get(window.room))
            room_list.remove(window.room);
        if (drop == 2)
            if (RoomArea* a = room_area_list.get(window.area)) {
                // The owner forgets the area first, while the area's room and number can still be
                // read; after the removal the pointer must not be used.
                if (Room* owner = room_list.get(a->room))
                    owner->forget_area(a->number);
                room_area_list.remove(a->number);
            }
    }
    window.set_room(0);
    window.set_area(0);
    window.set_floor(0);
    input.ev_char = 0;
}

void drop()
{
    OpinionList::clear();
    free_test_rooms();
    floor_list.free();
    firm_list.clear();
    room_res.records = nullptr;
    room_res.count = 0;
}

} // namespace rooms

namespace items {
// Classes favoured for definitions. A pick below 200 is taken modulo the 19 entries, so 45 selects
// index 7, class 25; a higher pick takes any 16-bit class instead.
constexpr int16_t tab_classes[] = {3,  13, 14, 15, 16, 20, 24, 25, 26, 40,
                                   49, 61, 62, 63, 64, 66, 84, 97, 116};
constexpr int16_t tab_types[] = {6, 42, 45, 46, 47, 48, 51, 61, 63, 100, 144, 170, 209, 235, 411};
// Enough rows to give every number in tab_types a type row, the highest being 411.
constexpr int32_t type_rows = 424;

void build(Bytes& b)
{
    ObjectRes::create_registry();
    item_res.open();
    // Marked loaded by hand, because the rows are appended here rather than read from a file.
    item_res.loaded = 1;
    item_set_res.loaded = 1;
    for (int t = 1; t <= type_rows; ++t) {
        auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "T%d", t);
        // Types 100, 235 and the odd ones above 300 get class 25: 301 and 411 do, 302 does not.
        r.class_id = t == 100 || t == 235 || (t > 300 && (t & 1)) ? 25 : 0;
        // The letter follows the type number in a cycle of five: 5 gives G, 6 gives W, 411 gives W
        // again.
        r.placement = "GWCIO"[t % 5];
        r.summary = 1;
    }
    item_res.item_type->loaded = 1;
    // At least one definition is needed, as make_items() takes a remainder by item_res.count and
    // would divide by zero on an empty table.
    const int defs = 1 + b.u8() % 24;
    for (int i = 1; i <= defs; ++i) {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "I%d", i);
        const uint8_t pick = b.u8();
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
    // Done after the last append, so the indexes are built over the full set of definitions.
    item_res.rebuild_indexes();
    item_res.sort_name_index();
    const int sets = b.u8() % 3;
    for (int s = 1; s <= sets; ++s) {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "S%d", s);
        r.type_id = b.s16();
        r.width = static_cast<int8_t>(b.u8());
        r.height = static_cast<int8_t>(b.u8());
        // The count may be negative or disagree with the list, while every member slot is filled
        // and may name a definition that does not exist.
        r.member_count = static_cast<int8_t>(b.u8());
        for (int m = 0; m < ItemSetRow::max_members; ++m)
            r.members[m].def = b.s16();
    }
}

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
            // The byte is read as signed, so the offset can be negative: 200 becomes -56.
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
        // Numbers run from 0 to 7 but at most six items are added, so a set can refer to an item
        // that is not there.
        set->items[0] = b.u8() % 8;
    }
}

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
        input.ev_char = (b.u8() & 3) == 0 ? 27 : 0;
        window.update();
        window.process();
        const int32_t step = (b.u8() & 1) ? 1 : -1;
        const int32_t next = window.next_decoration(step);
        // Stepping through decorations may only answer 0 or an existing definition of type 411.
        require(next == 0 || (item_res.row(next) && item_res.row(next)->type_id == 411));
        if (Item* it = window.current_item()) {
            const int32_t current = b.s32();
            const int32_t n = ItemDetail::texture_step(*it, current, step);
            // An unchanged value passes even when negative, since current is arbitrary: from -5,
            // the answers -5 and 0 pass but -1 aborts.
            require(n == current || n >= 0);
            int32_t lo = 0, hi = 0, st = 0;
            ItemDetail::fee_limits(*it, lo, hi, st);
            require(st == 1 || st == 10);
        }
        firm_window.set_firm(b.u8() % 3);
        firm_window.update();
        firm_window.process();
    }
    // The window is static and outlives this input, so its selections and previews are released
    // before drop() clears the items and definitions.
    window.set_item(0);
    window.set_item_object(0);
    window.item_preview.reset();
    window.set_preview.reset();
    input.ev_char = 0;
}

// Undoes the setup from the users down: sets and items go before the tables that define them, and
// the registry goes last.
void drop()
{
    item_set_array.clear();
    item_array.clear();
    item_set_res.unload();
    item_res.unload();
    ObjectRes::destroy_registry();
}

} // namespace items

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    // One reader feeds every builder and frame loop in turn, so adding, removing or reordering a
    // single draw shifts the meaning of all later bytes and of any saved input.
    Bytes b(data, size);
    fuzz::guarded([&] {
        rooms::build(b);
        items::build(b);
        items::make_items(b);
        // The firm window finds the rooms' firm among its numbers.
        items::frames(b);
        rooms::frames(b);
    });
    // Kept outside the guarded body, so that when the guard absorbs an early end the global lists
    // are still emptied for the next input.
    items::drop();
    rooms::drop();
    return 0;
}
