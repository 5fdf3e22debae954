// Layouts: the record, its reference lists, textures, the global list and
// their saved form.
#include "rooms/Layout.h"
#include "rooms/LayoutItemGrid.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "rooms/RoomWork.h"

#include "en/GameClock.h"
#include "firms/Opinion.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "tables/TextureRes.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <cstring>

LayoutList layout_list;

// ---- the record

Layout::Layout()
{
    // Only the plain saved part is zeroed. The list pointers lie outside it and start empty by
    // themselves; a memset over the whole object would write over them.
    std::memset(static_cast<LayoutImage*>(this), 0, sizeof(LayoutImage));
}

Layout::~Layout() = default;

void Layout::make_lists()
{
    // A list that exists is kept with its entries, so the call may be repeated.
    for (auto* list : {&areas, &rooms, &items, &item_sets})
        if (!*list)
            *list = std::make_unique<Dynarr>(4, list_grow_step);
}

void Layout::init(int32_t room_kind)
{
    kind = room_kind;
    make_lists();
    const RoomRow* r = room_res.row(room_kind);
    price = r ? r->default_price : 0;
    // A kind without a table row gets price 0 and counts as walled.
    enclosure = r && r->enclosures == RoomRow::open ? open : walled;
    created_ticks = Misc::get_ticks();
    created_day = game_clock.day;
    reset_daily_uses();
    // Each reads the fields still 0, so the effective default is stored.
    floor_texture = texture_of(0);
    ceiling_texture = texture_of(4);
    wall_texture = texture_of(1);
}

void Layout::clear()
{
    // The contents go first, while the lists still name them; after the resets nothing could be
    // found any more.
    room_work::remove_contents(*this);
    areas.reset();
    rooms.reset();
    items.reset();
    item_sets.reset();
    release_pool();
}

void Layout::set_name(const char* text)
{
    // All 100 bytes may hold the name: it needs no terminating zero.
    std::memset(name, 0, sizeof name);
    // strnlen limits the copy to the field, so a longer name is cut at 100 bytes and a shorter one
    // is followed by zeros. Null leaves the name empty.
    if (text)
        std::memcpy(name, text, strnlen(text, sizeof name));
}

std::string Layout::name_text() const
{
    // The length is bounded again, because a name that fills the field has no zero to stop at.
    return std::string(name, strnlen(name, sizeof name));
}

namespace {

int32_t entry(const std::unique_ptr<Dynarr>& list, int32_t n)
{
    return Floor::list_entry(list.get(), n);
}

} // namespace

int32_t Layout::area_count() const
{
    return Floor::list_count(areas.get());
}
int32_t Layout::room_count() const
{
    return Floor::list_count(rooms.get());
}
int32_t Layout::item_count() const
{
    return Floor::list_count(items.get());
}
int32_t Layout::item_set_count() const
{
    return Floor::list_count(item_sets.get());
}
int32_t Layout::area_number(int32_t n) const
{
    return entry(areas, n);
}
int32_t Layout::room_number(int32_t n) const
{
    return entry(rooms, n);
}
int32_t Layout::item_number(int32_t n) const
{
    return entry(items, n);
}
int32_t Layout::item_set_number(int32_t n) const
{
    return entry(item_sets, n);
}

LayoutArea* Layout::get_area(int32_t n) const
{
    // The layout's lists hold numbers into the global lists, not pointers. A number may no longer
    // find anything, which is why the loops over these getters test for null.
    return layout_area_list.get(area_number(n));
}
Room* Layout::get_room(int32_t n) const
{
    return room_list.get(room_number(n));
}
Item* Layout::get_item(int32_t n) const
{
    return item_array.get(item_number(n));
}
ItemSet* Layout::get_item_set(int32_t n) const
{
    return item_set_array.get(item_set_number(n));
}

void Layout::add_area_number(int32_t n)
{
    room_work::list_add(areas, n);
}
void Layout::add_room_number(int32_t n)
{
    room_work::list_add(rooms, n);
}
void Layout::add_item_number(int32_t n)
{
    room_work::list_add(items, n);
}
void Layout::add_item_set_number(int32_t n)
{
    room_work::list_add(item_sets, n);
}
void Layout::drop_area_number(int32_t n)
{
    room_work::list_drop(areas.get(), n);
}
void Layout::drop_room_number(int32_t n)
{
    room_work::list_drop(rooms.get(), n);
}
void Layout::drop_item_number(int32_t n)
{
    room_work::list_drop(items.get(), n);
    // What placing_ remembers about the items is out of date once one has left the list.
    items_moved();
}
void Layout::items_moved()
{
    // placing_ may not exist, and then there is nothing to forget.
    if (placing_)
        placing_->forget();
}
void Layout::drop_item_set_number(int32_t n)
{
    room_work::list_drop(item_sets.get(), n);
}

int32_t Layout::find_item_number(int32_t n) const
{
    return room_work::list_find_last(items.get(), n);
}

void Layout::on_firm_closed()
{
    // Guest rooms are left out of both the closing and the opening, so the two tests must stay
    // alike.
    if (kind == guest_room)
        return;
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->on_firm_closed();
}

void Layout::on_firm_opened()
{
    if (kind == guest_room)
        return;
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->on_firm_opened();
}

int32_t Layout::source_item_of(const Item& copy) const
{
    // The item may be the layout's own, and then it is its own source. Otherwise, a copy numbered
    // 57 with layout_placed 12 gives 12 as long as the layout still lists item 12.
    if (copy.number && find_item_number(copy.number))
        return copy.number;
    // A room's copy keeps the number of the layout item it copies.
    const int32_t source = copy.layout_placed;
    // A source that has left the layout gives 0, not its old number.
    return source && find_item_number(source) ? source : 0;
}

int32_t Layout::source_set_of(const ItemSet& copy) const
{
    if (copy.number && room_work::list_find_last(item_sets.get(), copy.number))
        return copy.number;
    // Sets follow the same rule as items, but keep the number of their source in layout_source.
    const int32_t source = copy.layout_source;
    return source && room_work::list_find_last(item_sets.get(), source) ? source : 0;
}

// ---- textures

int32_t Layout::texture_of(int32_t surface) const
{
    int32_t own = 0;
    switch (surface) {
    case 0:
        own = floor_texture;
        break;
    case 1:
        own = wall_texture;
        break;
    case 4:
        own = ceiling_texture;
        break;
    default:
        return 0;
    }
    // A stored 0 means no choice of its own, and the default for the room kind takes its place.
    // Surfaces other than 0, 1 and 4 have returned 0 before this.
    return own ? own : default_room_texture(kind, surface);
}

void Layout::set_floor_texture(int32_t t)
{
    if (t == floor_texture)
        return;
    // The rooms take the new texture while the layout's field still holds the old one.
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->apply_floor_texture(t);
    // The field has to change before the second pass, so that the reflections are refreshed with
    // the new texture in place.
    floor_texture = t;
    // The floor texture gives the gloss.
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->refresh_reflection(1);
}

void Layout::set_ceiling_texture(int32_t t)
{
    if (t == ceiling_texture)
        return;
    // The order is that of the floor texture: first the rooms, then the field. No reflection pass
    // follows.
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->apply_ceiling_texture(t);
    ceiling_texture = t;
}

void Layout::set_wall_texture(int32_t t)
{
    if (t == wall_texture)
        return;
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->apply_wall_texture(t);
    wall_texture = t;
}

void Layout::apply_texture_set(int32_t row)
{
    room_work::apply_texture_set(*this, row);
}

int32_t Layout::texture_set_row() const
{
    return room_work::texture_set_row(*this);
}

// ---- saved form

int Layout::save(File& file) const
{
    // save is const, so the marks that tell which lists exist are set in a copy of the plain part.
    LayoutImage image = *this;
    image.areas_slot = areas ? 1 : 0;
    image.rooms_slot = rooms ? 1 : 0;
    image.items_slot = items ? 1 : 0;
    image.item_sets_slot = item_sets ? 1 : 0;
    if (!file.write(&image, sizeof image))
        return 0;
    // Only existing lists are written, in the order areas, rooms, items, item sets; load reads
    // them in the same order and relies on the marks to know which ones follow.
    for (const auto* list : {&areas, &rooms, &items, &item_sets})
        if (*list && !(*list)->save(file))
            return 0;
    return 1;
}

int Layout::load(File& file)
{
    // Everything is read into locals first, so a failed read or check leaves this layout as it
    // was.
    LayoutImage image{};
    if (!room_work::read_block(file, &image, sizeof image))
        return 0;
    // today must lie within the ring of days, and the sides must not exceed the largest floor; a
    // record outside these bounds is refused.
    if (image.today < 0 || image.today >= ring_days ||
        (image.enclosure != walled && image.enclosure != open) || image.width < 0 ||
        image.height < 0 || image.width > Floor::max_side || image.height > Floor::max_side)
        return 0;
    std::unique_ptr<Dynarr> lists[4];
    const uint32_t slots[4] = {image.areas_slot, image.rooms_slot, image.items_slot,
                               image.item_sets_slot};
    for (int i = 0; i < 4; ++i) {
        // A mark of 0 means that the file has no data for this list, so nothing may be read and
        // the pointer stays empty.
        if (!slots[i])
            continue;
        lists[i] = std::make_unique<Dynarr>(4, list_grow_step);
        if (!room_work::load_list(file, *lists[i]))
            return 0;
    }
    // In a list the record must be the one of its slot.
    const int32_t own = number;
    // A layout in slot 5 refuses a record numbered 7, while one with number 0, in no list, accepts
    // it and becomes 7.
    if (own && image.number != own)
        return 0;
    static_cast<LayoutImage&>(*this) = image;
    number = own ? own : image.number;
    // The textures are checked after the record was copied in; 0, 4 and 1 are the surface numbers
    // that texture_of uses.
    floor_texture = room_work::checked_texture(floor_texture, 0);
    ceiling_texture = room_work::checked_texture(ceiling_texture, 4);
    wall_texture = room_work::checked_texture(wall_texture, 1);
    // The old lists are released by these moves, which come only when nothing can fail any more.
    areas = std::move(lists[0]);
    rooms = std::move(lists[1]);
    items = std::move(lists[2]);
    item_sets = std::move(lists[3]);
    return 1;
}

// ---- the list

LayoutList::LayoutList() : list_(grow_step, 0, PtrArray::kind_of<Layout>()) {}

LayoutList::~LayoutList()
{
    free();
}

int32_t LayoutList::add()
{
    return list_.add_new();
}

int32_t LayoutList::add_new(int32_t room_kind, int32_t firm)
{
    const int32_t n = add();
    // The firm is set after init, which does not touch it.
    if (Layout* l = get(n)) {
        l->init(room_kind);
        l->firm = firm;
    }
    return n;
}

int32_t LayoutList::append(Layout* layout)
{
    if (!layout)
        return 0;
    // The list takes the address of the pointer and returns the position, which becomes the
    // layout's number. From then on remove clears and destroys the layout.
    const int32_t n = list_.add(&layout);
    layout->number = n;
    return n;
}

void LayoutList::add_blank()
{
    // A blank slot takes up a number without a layout, so loops over the list must expect null.
    list_.add_blank(1);
}

void LayoutList::remove(int32_t n)
{
    if (Layout* l = get(n)) {
        // The opinions hear of it while the layout is still whole.
        OpinionList::on_layout_removed(l->number);
        // The contents go before the object and the object before its slot. The slot is removed
        // even when it holds no layout.
        l->clear();
        l->destroy();
    }
    list_.remove(n);
}

void LayoutList::free()
{
    // Going from the end means that no removal affects a slot still to be visited.
    for (int32_t n = count(); n >= 1; --n)
        remove(n);
    list_.free();
}

void LayoutList::refresh_all_ratings()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Layout* l = get(n))
            l->refresh_ratings();
}

int32_t LayoutList::find_by_kind_and_name(int32_t room_kind, const char* text) const
{
    // Case does not matter, and when several layouts match, the one with the highest number is
    // found.
    for (int32_t n = count(); n >= 1; --n) {
        const Layout* l = get(n);
        if (l && l->kind == room_kind && Misc::compare_nocase(l->name_text().c_str(), text) == 0)
            return n;
    }
    return 0;
}

int32_t LayoutList::find_by_name(const char* text) const
{
    for (int32_t n = count(); n >= 1; --n) {
        const Layout* l = get(n);
        if (l && Misc::compare_nocase(l->name_text().c_str(), text) == 0)
            return n;
    }
    return 0;
}

bool LayoutList::has_kind_with_rooms(int32_t room_kind, int32_t rooms_wanted) const
{
    for (int32_t n = count(); n >= 1; --n) {
        const Layout* l = get(n);
        // The rooms of one layout must reach the number by themselves: two layouts with 2 rooms
        // each do not satisfy a wish for 3.
        if (l && l->kind == room_kind && l->room_count() >= rooms_wanted)
            return true;
    }
    return false;
}

std::string LayoutList::unique_name(const char* base) const
{
    const std::string b = base ? base : "";
    // With "Suite" as the base and Suite1 taken, the result is Suite2. When 1 to 100 are all taken
    // the bare base is returned, which may itself be in use.
    for (int i = 1; i <= 100; ++i) {
        const std::string candidate = b + std::to_string(i);
        if (!find_by_name(candidate.c_str()))
            return candidate;
    }
    return b;
}

namespace {

// Kind 11 stands for the kinds 11 to 14.
bool kind_matches(int32_t layout_kind, int32_t wanted)
{
    // Wanting 11 accepts a layout of kind 13, while wanting 13 accepts only 13.
    return wanted == 11 ? layout_kind >= 11 && layout_kind <= 14 : layout_kind == wanted;
}

} // namespace

float LayoutList::total_revenue(int32_t room_kind) const
{
    float sum = 0.0f;
    // A layout without rooms adds nothing, even if its kind matches.
    for (int32_t n = count(); n >= 1; --n)
        if (const Layout* l = get(n); l && l->room_count() > 0 && kind_matches(l->kind, room_kind))
            sum += l->month_revenue();
    return sum;
}

float LayoutList::total_margin(int32_t room_kind) const
{
    float sum = 0.0f;
    for (int32_t n = count(); n >= 1; --n)
        if (const Layout* l = get(n); l && l->room_count() > 0 && kind_matches(l->kind, room_kind))
            sum += l->month_revenue() - l->month_costs();
    return sum;
}

float LayoutList::average_revenue(int32_t room_kind) const
{
    // The average is per layout, not per room: layouts with revenues of 300 and 100 give 200,
    // however many rooms each has.
    int32_t counted = 0;
    for (int32_t n = count(); n >= 1; --n)
        if (const Layout* l = get(n); l && l->room_count() > 0 && kind_matches(l->kind, room_kind))
            ++counted;
    // The count uses the same condition as total_revenue; if one changed alone, the average would
    // divide by the wrong number. No match gives 0 and avoids a division by zero.
    return counted ? total_revenue(room_kind) / static_cast<float>(counted) : 0.0f;
}

float LayoutList::average_margin(int32_t room_kind) const
{
    // Counted as in average_revenue, and bound in the same way to the condition in total_margin.
    int32_t counted = 0;
    for (int32_t n = count(); n >= 1; --n)
        if (const Layout* l = get(n); l && l->room_count() > 0 && kind_matches(l->kind, room_kind))
            ++counted;
    return counted ? total_margin(room_kind) / static_cast<float>(counted) : 0.0f;
}

int LayoutList::save(File& file) const
{
    // Each layout is written with the marker 1, the only one that load accepts.
    return room_work::save_slots<Layout>(file, list_, [](const Layout&) { return 1; });
}

int LayoutList::load(File& file)
{
    return room_work::load_slots<Layout>(
        file, list_,
        [this](int32_t marker) -> Layout* {
            if (marker != 1)
                return nullptr;
            // append gives the layout its number before its record is read, which is what lets
            // Layout::load compare the record with the slot.
            auto* l = new Layout();
            append(l);
            return l;
        },
        [](const Layout&, int32_t) { return true; }, [](Layout&) {});
}
