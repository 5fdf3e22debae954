// Room areas: the factory, the grid marks, lifting, the users and holders of
// kinds 15, 26, 27 and 30, the queries, wall decoration, the saved block and
// the global list.
#include "rooms/RoomArea.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomAreaSector.h"
#include "rooms/RoomWork.h"

#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "units/Unit.h"
#include "units/UnitGuest.h"

#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Keeps the areas of a room, each a rectangle of floor cells tied to a layout area, and the marks
// they leave on the floor grid. An area is made by the factory through the list, which numbers it,
// and setup then puts its wall ring and cover on the grid. Two flags carry the grid state:
// walls_counted while the ring is counted, border_reserved while a lifted area keeps its ring
// occupied instead. Methods for special kinds sit on the base class and find their data by
// dynamic_cast, so on another kind they refuse or do nothing. Saving and loading lean on rooms and
// layout areas, which must be in their lists first.
RoomAreaList room_area_list;

RoomArea::~RoomArea()
{
    release();
}

// The class fixes how many bytes of its own an area saves, so loading must make the same class as
// saving did. Kinds without data of their own share the base class.
RoomArea* RoomArea::create(int32_t area_kind)
{
    switch (area_kind) {
    case kind_two_users:
        return new RoomAreaKind15();
    case kind_held_a:
        return new RoomAreaKind26();
    case kind_held_b:
        return new RoomAreaKind27();
    case kind_served:
        return new RoomAreaKind30();
    default:
        return new RoomArea();
    }
}

Room* RoomArea::room_of() const
{
    return room_list.get(room);
}

Floor* RoomArea::floor_of() const
{
    const Room* r = room_of();
    return r ? r->floor_of() : nullptr;
}

LayoutArea* RoomArea::layout_area_of() const
{
    return layout_area_list.get(layout_area);
}

// ---- set-up and the grid

void RoomArea::setup(int32_t room_number, int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2,
                     int32_t layout_area_number)
{
    // Both numbers go in first: layout_area_of looks up by layout_area, and count_walls reaches
    // the floor through room.
    room = room_number;
    layout_area = layout_area_number;
    // Without its layout area the area keeps the kind it had.
    if (const LayoutArea* la = layout_area_of())
        kind = la->kind;
    set_rect(ax1, ay1, ax2, ay2);
    // A lifted area stays off the grid here; put_down counts its walls later, from the rectangle
    // set above.
    if (!lifted)
        count_walls();
    build_cell_table();
}

namespace {

// The four wall lines of an area: the two columns whole, then the rows
// between them, each cell once.
template <class F> void area_lines(const RoomArea& a, F step)
{
    // The columns take the corners, so the rows start one cell in. For x 2..6 and y 3..5 the steps
    // are column 2 and column 6 with three cells each, then rows 3 and 5 over x 3..5: twelve
    // cells, none twice.
    step(a.x1, a.y1, a.x1, a.y2);
    // An area one column wide has a single line here; a second step would count its cells twice.
    if (a.x2 != a.x1)
        step(a.x2, a.y1, a.x2, a.y2);
    // With two columns or fewer there is nothing between them, and x1 + 1 to x2 - 1 would run
    // backwards.
    if (a.x2 - a.x1 >= 2) {
        step(a.x1 + 1, a.y1, a.x2 - 1, a.y1);
        if (a.y2 != a.y1)
            step(a.x1 + 1, a.y2, a.x2 - 1, a.y2);
    }
}

} // namespace

void RoomArea::count_walls()
{
    Floor* f = floor_of();
    // The flag makes a repeated call harmless. Without a floor it stays 0, so a later call can
    // still count.
    if (walls_counted || !f)
        return;
    area_lines(*this, [f](int32_t a, int32_t b, int32_t c, int32_t d) {
        f->inc_area_wall_count(a, b, c, d);
    });
    // The cover count takes the whole rectangle, the wall count only the ring.
    f->inc_area_cover_count(x1, y1, x2, y2);
    f->mark_window_run(x1, y1);
    f->mark_window_run(x1, y2);
    f->mark_window_run(x2, y1);
    f->mark_window_run(x2, y2);
    walls_counted = 1;
}

void RoomArea::uncount_walls()
{
    Floor* f = floor_of();
    // The exact mirror of count_walls, the same calls on the same cells. The rectangle must
    // therefore not change while walls_counted is set, or the wrong cells are counted down.
    if (!walls_counted || !f)
        return;
    area_lines(*this, [f](int32_t a, int32_t b, int32_t c, int32_t d) {
        f->dec_area_wall_count(a, b, c, d);
    });
    f->dec_area_cover_count(x1, y1, x2, y2);
    f->unmark_window_run(x1, y1);
    f->unmark_window_run(x1, y2);
    f->unmark_window_run(x2, y1);
    f->unmark_window_run(x2, y2);
    walls_counted = 0;
}

void RoomArea::lift()
{
    if (lifted)
        return;
    Floor* f = floor_of();
    // This has to run before uncount_walls, which clears the flag tested here. The ring changes
    // from counted to occupied, so its cells stay taken while the area is up.
    if (walls_counted && !border_reserved && f) {
        area_lines(*this, [f](int32_t a, int32_t b, int32_t c, int32_t d) {
            f->occupy_cells(a, b, c, d);
        });
        border_reserved = 1;
    }
    uncount_walls();
    show_planes(false);
    lifted = 1;
}

void RoomArea::put_down()
{
    if (!lifted)
        return;
    Floor* f = floor_of();
    // The reverse of lift: the reserved cells are released first, then the ring is counted again.
    if (!walls_counted && border_reserved && f) {
        area_lines(*this, [f](int32_t a, int32_t b, int32_t c, int32_t d) {
            f->release_cells(a, b, c, d);
        });
        border_reserved = 0;
    }
    count_walls();
    lifted = 0;
}

void RoomArea::release_border()
{
    // Gives up the reserved ring alone: unlike put_down it neither counts the walls nor ends the
    // lift.
    Floor* f = floor_of();
    if (!border_reserved || !f)
        return;
    area_lines(*this,
               [f](int32_t a, int32_t b, int32_t c, int32_t d) { f->release_cells(a, b, c, d); });
    border_reserved = 0;
}

void RoomArea::release()
{
    release_display();
    free_cell_table();
    // lift has already taken a lifted area's walls off the grid.
    if (!lifted)
        uncount_walls();
    // The sector goes with the display (the 3D view of rooms).
    sector = nullptr;
    grey_light = spot_light = nullptr;
}

void RoomArea::set_world_sector(WorldSector* s)
{
    world_sector = s;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i)
            if (RoomAreaSector* c = cell_entry(i, j))
                c->set_world_sector(s);
}

// ---- kind 15

bool RoomArea::can_accept_user(int32_t unit) const
{
    const auto* k = dynamic_cast<const RoomAreaKind15*>(this);
    if (!k)
        return false;
    // An empty place holds 0, so without the test for 0 unit 0 would pass as a user already here.
    if (unit != 0 && (unit == k->user1 || unit == k->user2))
        return true;
    if (k->user1 && k->user2)
        return false;
    const Unit* u = room_work::unit_at(unit);
    if (!u)
        return false;
    // A unit that is no guest has no companion, so c stays 0: it can take an empty area but never
    // join a first user.
    const auto* g = dynamic_cast<const UnitGuest*>(u);
    const UnitGuest* partner = g ? g->companion() : nullptr;
    const int32_t c = partner ? partner->unit_number : 0;
    // The second place is for the first user's companion only. With user1 = 12, a guest whose
    // companion is 12 may join; one with companion 9, or none, is refused. Looking at user1 is
    // enough, because add_user fills it first and remove_user moves user2 up.
    if (k->user1 && (c == 0 || c != k->user1))
        return false;
    if (g) {
        // A companion is judged by its leader's party, a leader by its own.
        const UnitGuest* l = g->has_customer_room() ? g->leader() : g->is_leader() ? g : nullptr;
        if (l) {
            const int32_t leader = l->unit_number;
            // A party member standing in the area keeps the unit out, unless that member is the
            // unit itself or its companion. The leader is tested here, the others in the loop
            // below.
            if (leader != unit && holds(l->cell_x, l->cell_y) && (c == 0 || leader != c))
                return false;
            for (int32_t n = 0; n < l->companion_count(); ++n) {
                const UnitGuest* m = l->party_member(n);
                if (!m || m->unit_number == unit)
                    continue;
                if (holds(m->cell_x, m->cell_y) && (c == 0 || m->unit_number != c))
                    return false;
            }
        }
    }
    return true;
}

bool RoomArea::add_user(int32_t unit)
{
    auto* k = dynamic_cast<RoomAreaKind15*>(this);
    if (!k || !can_accept_user(unit))
        return false;
    // Adding a user twice succeeds without taking the second place.
    if (unit == k->user1 || unit == k->user2)
        return true;
    if (k->user1 == 0)
        k->user1 = unit;
    else
        k->user2 = unit;
    return true;
}

void RoomArea::remove_user(int32_t unit)
{
    auto* k = dynamic_cast<RoomAreaKind15*>(this);
    if (!k || unit == 0)
        return;
    if (k->user1 == unit) {
        // The remaining user moves up, so user2 is never set while user1 is 0.
        k->user1 = k->user2;
        k->user2 = 0;
    } else if (k->user2 == unit) {
        k->user2 = 0;
    }
}

// ---- kinds 26 and 27

bool RoomAreaKind26::take(int32_t customer)
{
    if (!can_take(customer))
        return false;
    holder = static_cast<uint16_t>(customer);
    // The count stops at the largest 16-bit value instead of wrapping to a negative one, which
    // take_own_bytes would refuse on loading. The take still succeeds.
    if (use_count < INT16_MAX)
        ++use_count;
    return true;
}

void RoomAreaKind26::release_holder()
{
    // Never below 0: a release too many must not keep the holder for ever.
    if (use_count > 0)
        --use_count;
    // The holder goes only with the last use: after two takes the first release leaves the count
    // at 1 and the holder in place, the second clears both.
    if (use_count == 0)
        holder = 0;
}

// ---- kind 30

int32_t RoomArea::can_serve_unit(int32_t unit)
{
    // Despite its name this changes the area: a leader becomes the holder, replacing any earlier
    // one. The answer is the holder's unit number, not a yes or no, so a guest who passes the test
    // without being leader gets the present holder.
    auto* k = dynamic_cast<RoomAreaKind30*>(this);
    const Unit* u = room_work::unit_at(unit);
    const auto* g = dynamic_cast<const UnitGuest*>(u);
    // Only a party's leader takes the area: not one travelling alone, not a
    // companion.
    if (!k || !g || !g->get_customer() || g->waits_for_room() || g->has_customer_room())
        return 0;
    if (g->is_leader())
        k->holder = unit;
    return k->holder;
}

bool RoomArea::holder_gone() const
{
    // An area of another kind also counts as having no holder.
    const auto* k = dynamic_cast<const RoomAreaKind30*>(this);
    return !k || !room_work::unit_at(k->holder);
}

bool RoomArea::is_held_by(int32_t unit) const
{
    const auto* k = dynamic_cast<const RoomAreaKind30*>(this);
    return k && !holder_gone() && k->holder == unit;
}

void RoomArea::reset_items()
{
    auto* k = dynamic_cast<RoomAreaKind30*>(this);
    if (!k)
        return;
    k->holder = 0;
    const Room* r = room_of();
    // Without a room the loop starts at 0 and never runs, so r is not used when null.
    for (int32_t n = r ? r->item_count() : 0; n >= 1; --n) {
        Item* it = r->get_item(n);
        // An item's room_area holds a layout area number, hence the comparison with layout_area
        // and not with number.
        if (!it || it->room_area != layout_area || it->class_id() != 31 || it->type_id() != 112)
            continue;
        for (int32_t i = 1; i <= it->pickable_count; ++i)
            it->itempick_set(i, 0);
    }
}

// ---- queries

int32_t RoomArea::choose_item() const
{
    const Room* r = room_of();
    if (!r)
        return 0;
    // Candidates are gathered from the room's last item down. Once max_choices are found, earlier
    // items are not considered.
    int32_t found[max_choices];
    int32_t n = 0;
    for (int32_t i = r->item_count(); i >= 1 && n < max_choices; --i) {
        const Item* it = r->get_item(i);
        const ItemDef* d = it ? it->def() : nullptr;
        if (!d || it->room_area != layout_area || d->type_id != 105)
            continue;
        if (const auto* bound = dynamic_cast<const ItemClass28*>(it); bound && bound->bound_unit)
            continue;
        // An item qualifies while some group is neither occupied nor reserved. With group_mask 3,
        // occupied 1 and reserved 2 make it full; occupied 1 alone leaves a group open.
        if ((it->occupied_groups | it->reserved_groups) != d->group_mask)
            found[n++] = it->number;
    }
    return n ? found[misc.random(n)] : 0;
}

bool RoomArea::random_free_position(D3DVECTOR& out) const
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    // Ten random tries inside the wall ring, not a search: false can come back although a free
    // cell exists, and out is then untouched.
    for (int i = 0; i < 10; ++i) {
        const int32_t cx = misc.random_range(x1 + 1, x2 - 1);
        const int32_t cy = misc.random_range(y1 + 1, y2 - 1);
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        if (!c || !c->is_free())
            continue;
        float wx = 0.0f, wy = 0.0f;
        f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
        out = {wx, wy, f->position.z};
        return true;
    }
    return false;
}

int32_t RoomArea::random_item_type()
{
    static const int32_t types[6] = {110, 111, 381, 57, 59, 156};
    return types[misc.random(6)];
}

uint8_t RoomArea::option_level(int32_t n) const
{
    // The options belong to the layout area, so all room areas naming it share one set. A number
    // out of range reads as 0.
    const LayoutArea* la = layout_area_of();
    return la && n >= 0 && n < LayoutArea::option_count ? la->options[n] : 0;
}

void RoomArea::set_option_level(int32_t n, uint8_t value)
{
    // Writes into the shared layout area, so the new level is seen by every room area that names
    // it.
    if (LayoutArea* la = layout_area_of(); la && n >= 0 && n < LayoutArea::option_count)
        la->options[n] = value;
}

// ---- wall decoration

void RoomArea::decorate_walls(int32_t def)
{
    Room* r = room_of();
    Floor* f = floor_of();
    if (!r || !f)
        return;
    if (def == 0) {
        for (int32_t n = r->item_count(); n >= 1; --n) {
            Item* it = r->get_item(n);
            if (it && it->type_id() == 101 && it->room_area == layout_area)
                f->remove_item(*it);
            // One removal may take several items off the list. If n is 8 and the count drops from
            // 8 to 5, n becomes 6 and the loop goes on at 5, the new last item.
            n = std::min(n, r->item_count() + 1);
        }
        return;
    }
    floor_work::TempItem temp(def);
    Item* t = temp.get();
    if (!t)
        return;
    t->floor = f->number;
    t->room_area = layout_area;
    const uint8_t base = room_work::steps_of(f->direction);
    // Quarter turns from the floor's direction, 64 of 256 steps each, opposite directions paired:
    // 0 and 2 go along the column walls, 1 and 3 along the row walls.
    static const int quarters[4] = {0, 2, 1, 3};
    for (int q : quarters) {
        t->angle1 = Angle8(base).add(Angle8(q * 64)).to_radians();
        decorate_pass(*t, q == 0 || q == 2);
    }
}

void RoomArea::decorate_pass(Item& templ, bool columns)
{
    Room* r = room_of();
    Floor* f = floor_of();
    // r and f are used unchecked below; decorate_walls has already made sure of both.
    const float tall = templ.def() ? templ.def()->tall : 0.0f;
    const int32_t lines[2] = {columns ? x1 : y1, columns ? x2 : y2};
    // A one-column or one-row area has one wall line only: one pass.
    const int32_t line_count = lines[0] == lines[1] ? 1 : 2;
    // Cells between the two corners. Fewer than 6 get nothing, 6 to 14 one item near the middle,
    // more get one per full 15. For c = 32 that is 2 slots with s = 10, starting 11 and 21 cells
    // from the first corner.
    const int32_t c = columns ? y2 - y1 - 1 : x2 - x1 - 1;
    int32_t slots = 0, s = 0;
    if (c > 14) {
        slots = c / 15;
        s = c / (slots + 1);
    } else if (c >= 6) {
        slots = 1;
        s = c / 2;
    }
    for (int32_t li = 0; li < line_count; ++li) {
        const int32_t line = lines[li];
        int32_t at = (columns ? y1 : x1) + 1 + s;
        for (int32_t k = 0; k < slots; ++k, at += s) {
            // Each slot tries s - 1 cells and stops at the first that is accepted. With s = 10 the
            // first slot covers offsets 11 to 19, so it never runs into the next one at 21.
            for (int32_t p = at; p <= at + s - 2; ++p) {
                const int32_t cx = columns ? line : p;
                const int32_t cy = columns ? p : line;
                templ.set_rect_fields(cx, cy, cx, cy);
                float wx = 0.0f, wy = 0.0f;
                f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
                templ.position = {wx, wy, f->position.z + tall};
                if (f->check_item_with_room(templ, r->layout, layout_area, false, false)) {
                    f->place_item_checked(templ, r->number);
                    break;
                }
            }
        }
    }
}

// ---- the saved block

namespace {

#pragma pack(push, 1)
// Packing keeps the integers directly behind the five single bytes. References take four bytes
// whatever the pointer size, so the block stays at 71 bytes.
struct AreaRecord
{
    uint8_t spare0;          // 0
    uint8_t lifted;          // 1
    uint8_t built;           // 2: run time
    uint8_t walls_counted;   // 3
    uint8_t border_reserved; // 4
    int32_t number;          // 5
    int32_t room;            // 9
    int32_t layout_area;     // 13
    int32_t kind;            // 17
    int32_t x1, y1, x2, y2;  // 21
    int32_t display_mode;    // 37
    uint8_t needs_relight;   // 41
    uint32_t world_sector;   // 42: run time
    uint8_t highlight;       // 46: run time
    uint32_t sector;         // 47: run time
    uint32_t grey_light;     // 51: run time
    uint32_t spot_light;     // 55: run time
    uint32_t cells;          // 59: run time
    int32_t columns, rows;   // 63: run time
};
#pragma pack(pop)
static_assert(sizeof(AreaRecord) == RoomArea::block_size, "room area blocks are 71 bytes");
static_assert(offsetof(AreaRecord, layout_area) == 13 && offsetof(AreaRecord, world_sector) == 42);
static_assert(offsetof(AreaRecord, sector) == 47 && offsetof(AreaRecord, columns) == 63);

} // namespace

int RoomArea::save(File& file) const
{
    AreaRecord r{};
    r.spare0 = spare0, r.lifted = lifted, r.walls_counted = walls_counted;
    r.border_reserved = border_reserved, r.number = number, r.room = room;
    r.layout_area = layout_area, r.kind = kind;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.display_mode = display_mode, r.needs_relight = needs_relight;
    // References and the run-time words (built, highlight, the cell table)
    // are written as 0: they mean nothing in a file.
    if (!file.write(&r, sizeof r))
        return 0;
    const int32_t own = own_size();
    if (own == 0)
        return 1;
    // Eight bytes hold the largest own block, the two users of kind 15. A kind with more needs a
    // larger buffer here and in load.
    uint8_t bytes[8] = {};
    own_bytes(bytes);
    return file.write(bytes, own) ? 1 : 0;
}

int RoomArea::load(File& file)
{
    AreaRecord r{};
    if (!room_work::read_block(file, &r, sizeof r))
        return 0;
    // An area lies in its room, on its floor.
    const Room* owner = room_list.get(r.room);
    // The room must already be loaded. The corners are inclusive and may lie on the room's outer
    // ring.
    if (!owner || r.x1 > r.x2 || r.y1 > r.y2 || r.x1 < owner->x || r.y1 < owner->y ||
        r.x2 > owner->last_column() || r.y2 > owner->last_row())
        return 0;
    uint8_t bytes[8] = {};
    const int32_t own = own_size();
    // Own bytes are read and checked before a field is assigned, so a refused block leaves the
    // area as it was.
    if (own != 0 && (!room_work::read_block(file, bytes, own) || !take_own_bytes(bytes)))
        return 0;
    // The number in the record is not taken, since the list gave the area its number.
    // walls_counted is restored as saved without calling count_walls, so loading adds nothing to
    // the floor's counts.
    spare0 = r.spare0, lifted = r.lifted, walls_counted = r.walls_counted;
    border_reserved = r.border_reserved, room = r.room;
    layout_area = r.layout_area, kind = r.kind;
    x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    display_mode = r.display_mode, needs_relight = r.needs_relight;
    world_sector = nullptr, sector = nullptr, grey_light = spot_light = nullptr;
    built = highlight = 0;
    cells = nullptr, columns = rows = 0;
    build_cell_table();
    return 1;
}

void RoomAreaKind15::own_bytes(uint8_t* out) const
{
    std::memcpy(out, &user1, 4);
    std::memcpy(out + 4, &user2, 4);
}

bool RoomAreaKind15::take_own_bytes(const uint8_t* in)
{
    std::memcpy(&user1, in, 4);
    std::memcpy(&user2, in + 4, 4);
    return true;
}

void RoomAreaKind26::own_bytes(uint8_t* out) const
{
    std::memcpy(out, &holder, 2);
    std::memcpy(out + 2, &use_count, 2);
}

bool RoomAreaKind26::take_own_bytes(const uint8_t* in)
{
    int16_t count = 0;
    std::memcpy(&count, in + 2, 2);
    // Checked before anything is stored. With a negative count release_holder would neither lower
    // it nor clear the holder.
    if (count < 0)
        return false;
    std::memcpy(&holder, in, 2);
    use_count = count;
    return true;
}

void RoomAreaKind30::own_bytes(uint8_t* out) const
{
    std::memcpy(out, &holder, 4);
}

bool RoomAreaKind30::take_own_bytes(const uint8_t* in)
{
    std::memcpy(&holder, in, 4);
    return true;
}

// ---- the list

namespace {

// How the list makes, deletes and numbers its entries. Deletion goes through a RoomArea pointer,
// so the kinds depend on a virtual destructor.
PtrArray::Kind area_kind()
{
    return PtrArray::Kind{
        []() -> void* { return new RoomArea(); },
        [](void* object) { delete static_cast<RoomArea*>(object); },
        [](void* object, int32_t n) { static_cast<RoomArea*>(object)->number = n; }};
}

} // namespace

RoomAreaList::RoomAreaList() : list_(grow_step, 0, area_kind()) {}

RoomAreaList::~RoomAreaList()
{
    free();
}

int32_t RoomAreaList::add(int32_t area_kind)
{
    return append(RoomArea::create(area_kind));
}

int32_t RoomAreaList::append(RoomArea* area)
{
    if (!area)
        return 0;
    // From here the list owns the area and deletes it through area_kind.
    const int32_t n = list_.add(&area);
    area->number = n;
    return n;
}

void RoomAreaList::add_blank()
{
    list_.add_blank(1);
}

void RoomAreaList::remove(int32_t n)
{
    list_.remove(n);
}

void RoomAreaList::free()
{
    list_.free();
}

int RoomAreaList::save(File& file) const
{
    // An area whose layout area is gone is saved as an empty slot.
    return room_work::save_slots<RoomArea>(file, list_, [](const RoomArea& a) {
        const LayoutArea* la = a.layout_area_of();
        if (!la)
            std::fprintf(stderr,
                         "Save: room area %d names layout area %d, which is gone; saved empty\n",
                         a.number, a.layout_area);
        // The slot's code is the layout area's kind, not the area's own field, because load makes
        // the class from it and compares it with the layout area again.
        return la ? la->kind : 0;
    });
}

int RoomAreaList::load(File& file)
{
    return room_work::load_slots<RoomArea>(
        file, list_,
        [this](int32_t kind) {
            // Listed before its record is read, so the area already has its number when load fills
            // it.
            RoomArea* a = RoomArea::create(kind);
            append(a);
            return a;
        },
        // The kind made the area's class: it must be its layout area's.
        [](const RoomArea& a, int32_t kind) {
            // A class of another kind would read a different number of own bytes and lose its
            // place in the file. The layout areas must therefore be loaded earlier.
            const LayoutArea* la = a.layout_area_of();
            return la && la->kind == kind;
        },
        // Nothing of the refused area counts on the grid.
        [](RoomArea& a) { a.walls_counted = 0; });
}
