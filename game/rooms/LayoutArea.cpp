// Layout areas: the record, its textures and daily uses, the global list
// and their saved form.
#include "rooms/LayoutArea.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "rooms/RoomWork.h"

#include "firms/Opinion.h"
#include "tables/TextureRes.h"

#include "ilib/File.h"

#include <algorithm>

// Keeps the layout areas in one global numbered list and carries each change of an area's textures
// over to its copies in the rooms built from the layout. An area knows its layout only by number
// and looks it up in layout_list on each use, so a layout that isn't found simply ends the work.
// Adding to the list gives an area its number, which links it to its layout, its room copies and
// its saved slot. Removal undoes these links before the slot is freed.
LayoutAreaList layout_area_list;

void LayoutArea::init(int32_t layout_number, int32_t area_kind)
{
    kind = area_kind;
    layout = layout_number;
    const RoomRow* r = room_res.row(area_kind);
    price = r ? r->default_price : 0;
    // Two-user areas start with each option at level 2, other kinds at 0.
    std::fill(std::begin(options), std::end(options),
              static_cast<uint8_t>(area_kind == RoomArea::kind_two_users ? 2 : 0));
    reset_daily_uses();
    // On a fresh record the texture fields are 0, so texture_of yields the kind's default; kind
    // must therefore be set before these lines.
    floor_texture = texture_of(0);
    ceiling_texture = texture_of(4);
    wall_texture = texture_of(1);
}

Layout* LayoutArea::layout_of() const
{
    return layout_list.get(layout);
}

void LayoutArea::unlink()
{
    // Number 0 means the area was never listed, so no layout can hold it.
    if (Layout* l = number ? layout_of() : nullptr)
        l->drop_area_number(number);
}

int32_t LayoutArea::texture_of(int32_t surface) const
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
    // A stored 0 stands for "no texture of its own" and is replaced by the default on reading.
    return own ? own : default_room_texture(kind, surface);
}

namespace {

// The room areas of this layout area in every room of its layout, from the
// last room; in each the last one found.
template <class F> void for_each_room_area(const LayoutArea& a, F f)
{
    Layout* l = a.layout_of();
    for (int32_t n = l ? l->room_count() : 0; n >= 1; --n)
        if (Room* r = l->get_room(n))
            if (RoomArea* ra = r->find_area(a.number))
                f(*ra);
}

} // namespace

void LayoutArea::set_floor_texture(int32_t t)
{
    if (t == floor_texture)
        return;
    for_each_room_area(*this, [t](RoomArea& ra) { ra.set_floor_texture(t); });
    floor_texture = t;
    // Runs only once the copies carry the new texture, and refreshes each area of these rooms, not
    // just the copies of this one.
    Layout* l = layout_of();
    for (int32_t n = l ? l->room_count() : 0; n >= 1; --n) {
        Room* r = l->get_room(n);
        for (int32_t k = r ? r->area_count() : 0; k >= 1; --k)
            if (RoomArea* ra = r->get_area(k))
                ra->refresh_reflection(1);
    }
}

void LayoutArea::set_ceiling_texture(int32_t t)
{
    if (t == ceiling_texture)
        return;
    for_each_room_area(*this, [t](RoomArea& ra) { ra.set_ceiling_texture(t); });
    ceiling_texture = t;
}

void LayoutArea::set_wall_texture(int32_t t)
{
    if (t == wall_texture)
        return;
    for_each_room_area(*this, [t](RoomArea& ra) { ra.set_wall_texture(t); });
    wall_texture = t;
}

void LayoutArea::apply_texture_set(int32_t row)
{
    room_work::apply_texture_set(*this, row);
}

int32_t LayoutArea::texture_set_row() const
{
    return room_work::texture_set_row(*this);
}

void LayoutArea::reset_daily_uses()
{
    // Today starts at 0 uses; -1 keeps days that don't exist yet apart from days without uses.
    daily_uses[0] = 0;
    for (int i = 1; i < day_count; ++i)
        daily_uses[i] = -1;
}

int32_t LayoutArea::average_daily_uses() const
{
    return room_work::average_daily_uses(*this);
}

int32_t LayoutArea::price_level() const
{
    const RoomRow* r = room_res.row(kind);
    if (!r || r->max_price == 0)
        return 0;
    // Percent of the kind's maximum price: 150 of 200 gives 75, while 200 of 200 gives 95 because
    // of the cap. The product is 64-bit, since price * 100 leaves 32 bits above 21474836.
    return std::clamp(static_cast<int32_t>(int64_t(price) * 100 / r->max_price), 0, 95);
}

int LayoutArea::save(File& file) const
{
    // The object's memory is the file format, so a new field or a virtual method would change the
    // saved record.
    return file.write(this, sizeof(LayoutArea)) ? 1 : 0;
}

int LayoutArea::load(File& file)
{
    // Read into a local first, so a refused record leaves this area unchanged.
    LayoutArea image;
    if (!room_work::read_block(file, &image, sizeof image))
        return 0;
    if (image.x1 < 0 || image.y1 < 0 || image.x1 > image.x2 || image.y1 > image.y2 ||
        image.x2 >= Floor::max_side || image.y2 >= Floor::max_side)
        return 0;
    // In a list the record must be the one of its slot.
    const int32_t own = number;
    if (own && image.number != own)
        return 0;
    *this = image;
    // An unlisted area has number 0 and takes the one from the record.
    number = own ? own : image.number;
    floor_texture = room_work::checked_texture(floor_texture, 0);
    ceiling_texture = room_work::checked_texture(ceiling_texture, 4);
    wall_texture = room_work::checked_texture(wall_texture, 1);
    return 1;
}

// ---- the list

LayoutAreaList::LayoutAreaList() : list_(grow_step, 0, PtrArray::kind_of<LayoutArea>()) {}

LayoutAreaList::~LayoutAreaList()
{
    free();
}

int32_t LayoutAreaList::add_new()
{
    return list_.add_new();
}

int32_t LayoutAreaList::add(LayoutArea* area)
{
    if (!area)
        return 0;
    const int32_t n = list_.add(&area);
    area->number = n;
    return n;
}

void LayoutAreaList::add_blank()
{
    list_.add_blank(1);
}

void LayoutAreaList::remove(int32_t n)
{
    if (LayoutArea* a = get(n)) {
        // Opinions and the layout's list are both cleared by the area's number, so this comes
        // before the slot is released.
        OpinionList::on_layout_area_removed(a->layout, a->number);
        a->destroy();
    }
    list_.remove(n);
}

void LayoutAreaList::free()
{
    for (int32_t n = count(); n >= 1; --n)
        remove(n);
    list_.free();
}

int LayoutAreaList::save(File& file) const
{
    return room_work::save_slots<LayoutArea>(file, list_, [](const LayoutArea&) { return 1; });
}

int LayoutAreaList::load(File& file)
{
    return room_work::load_slots<LayoutArea>(
        file, list_,
        [this](int32_t marker) -> LayoutArea* {
            if (marker != 1)
                return nullptr;
            // Listed before its record is read, so that load can compare numbers: a record
            // numbered 5 arriving in slot 3 is refused.
            auto* a = new LayoutArea();
            add(a);
            return a;
        },
        [](const LayoutArea&, int32_t) { return true; }, [](LayoutArea&) {});
}
