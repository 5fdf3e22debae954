// Rooms: the record, the factory, the conversions between layout and floor
// cells, door numbers, cell predicates, lights, dye, occupancy, statistics,
// the saved form and the global list.
#include "rooms/Room.h"
#include "rooms/Layout.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomWork.h"

#include "floors/FloorList.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

using room_work::steps_of;

// The list owns the rooms in it. Other objects name a room by its number here, and 0 stands for
// none.
RoomList room_list;

Room::Room() = default;

// A room destroyed through the list gets release() first and then this destructor, so
// release_base() runs twice and has to bear a second call.
Room::~Room()
{
    release_base();
}

// Makes just the lists that are missing, so a second call keeps the entries already there. The
// entries are 4 bytes wide, as they hold item, set and area numbers, not pointers.
void Room::make_lists()
{
    for (auto* list : {&items, &item_sets, &areas})
        if (!*list)
            *list = std::make_unique<Dynarr>(4, list_grow_step);
}

void Room::reset()
{
    make_lists();
    set_lights(true);
}

void Room::release()
{
    release_base();
}

namespace {

// Each item of the room, last first.
void tell_items(const Room& room, void (Item::*what)())
{
    for (int32_t n = room.item_count(); n >= 1; --n)
        if (Item* it = room.get_item(n))
            (it->*what)();
}

} // namespace

void Room::on_firm_closed()
{
    tell_items(*this, &Item::on_firm_closed);
}

void Room::on_firm_opened()
{
    tell_items(*this, &Item::on_firm_opened);
}

void Room::refresh_contents()
{
    tell_items(*this, &Item::refresh_children);
}

// ---- factory

Room* Room::create(int32_t code)
{
    Room* r = nullptr;
    switch (code) {
    case 1:
        r = new RoomKind1();
        break;
    case 2:
        r = new RoomKind2();
        break;
    case 3:
        r = new RoomKind3();
        break;
    case 4:
        r = new RoomKind4();
        break;
    case 5:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
        r = new RoomKind5();
        break;
    case 7:
        r = new RoomKind7();
        break;
    case 8:
        r = new RoomKind8();
        break;
    case 10:
        r = new RoomKind10();
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        r = new RoomKind11();
        break;
    default:
        r = new Room();
        break;
    }
    // Codes 22 to 29 share a class with 5, and 12 to 14 with 11, so the class alone does not tell
    // the code. It is kept here for that reason.
    r->type_code = static_cast<uint8_t>(code);
    return r;
}

Layout* Room::layout_of() const
{
    return layout_list.get(layout);
}

Floor* Room::floor_of() const
{
    return floor_list.get(floor);
}

// ---- conversions

void Room::set_direction(float dir)
{
    direction = dir;
    const Layout* l = layout_of();
    if (!l)
        return;
    const uint8_t r = relative_direction();
    if (r == 0 || r == 128) {
        width = l->width, height = l->height;
    } else {
        width = l->height, height = l->width;
    }
}

// A full turn is 256 steps, so 64 is a right angle and the byte wraps by itself: a room at 0 on a
// floor at 64 gives 192. A missing floor counts as angle 0.
uint8_t Room::relative_direction() const
{
    const Floor* f = floor_of();
    return static_cast<uint8_t>(steps_of(direction) - steps_of(f ? f->direction : 0.0f));
}

namespace {

// Goes through whole steps, so the result is rounded to 1/256 of a turn. The unturned case of the
// conversions passes the angle on untouched.
float turned(float angle, uint8_t steps)
{
    return Angle8(steps_of(angle)).add(Angle8(steps)).to_radians();
}

} // namespace

// Turns a rectangle of layout cells into floor cells. width and height are already the turned
// size. Take a 6 by 4 layout at 64, standing at x 10, y 20 with width 4 and height 6: layout cell
// (5, 1) lands on floor cell (10 + 4 - 1 - 1, 20 + 5) = (12, 25). Returns 0 and leaves the outputs
// alone when the room is not at a right angle to its floor.
int Room::layout_to_floor(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float angle, int32_t& ox1,
                          int32_t& oy1, int32_t& ox2, int32_t& oy2, float& out_angle) const
{
    const int32_t X = x, Y = y, W = width, H = height;
    switch (relative_direction()) {
    case 0:
        ox1 = X + x1, ox2 = X + x2, oy1 = Y + y1, oy2 = Y + y2;
        out_angle = angle;
        return 1;
    case 64:
        // Where an axis is mirrored, the second corner supplies the first output, so that ox1 <=
        // ox2 and oy1 <= oy2 still hold. The -1 is there because the corners are cells inside the
        // rectangle, not edges.
        ox1 = X + W - 1 - y2, ox2 = X + W - 1 - y1, oy1 = Y + x1, oy2 = Y + x2;
        out_angle = turned(angle, 64);
        return 1;
    case 128:
        ox1 = X + W - 1 - x2, ox2 = X + W - 1 - x1;
        oy1 = Y + H - 1 - y2, oy2 = Y + H - 1 - y1;
        out_angle = turned(angle, 128);
        return 1;
    case 192:
        ox1 = X + y1, ox2 = X + y2, oy1 = Y + H - 1 - x2, oy2 = Y + H - 1 - x1;
        out_angle = turned(angle, 192);
        return 1;
    default:
        return 0;
    }
}

// The exact inverse of layout_to_floor(), so a change to one needs the same change in the other.
// In the example there, floor cell (12, 25) gives back (25 - 20, 10 + 4 - 1 - 12) = (5, 1).
int Room::floor_to_layout(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float angle, int32_t& ox1,
                          int32_t& oy1, int32_t& ox2, int32_t& oy2, float& out_angle) const
{
    const int32_t X = x, Y = y, W = width, H = height;
    switch (relative_direction()) {
    case 0:
        ox1 = x1 - X, ox2 = x2 - X, oy1 = y1 - Y, oy2 = y2 - Y;
        out_angle = angle;
        return 1;
    case 64:
        ox1 = y1 - Y, ox2 = y2 - Y, oy1 = X + W - 1 - x2, oy2 = X + W - 1 - x1;
        // Undoes the turn of 64, since 64 + 192 is a full 256. Case 192 is undone by 64 in the
        // same way, and 128 is its own inverse.
        out_angle = turned(angle, 192);
        return 1;
    case 128:
        ox1 = X + W - 1 - x2, ox2 = X + W - 1 - x1;
        oy1 = Y + H - 1 - y2, oy2 = Y + H - 1 - y1;
        out_angle = turned(angle, 128);
        return 1;
    case 192:
        ox1 = Y + H - 1 - y2, ox2 = Y + H - 1 - y1, oy1 = x1 - X, oy2 = x2 - X;
        out_angle = turned(angle, 64);
        return 1;
    default:
        return 0;
    }
}

// ---- doors, cells, lights and dye

void Room::set_number_on_floor(int32_t n)
{
    number_on_floor = static_cast<uint8_t>(n);
    const Floor* f = floor_of();
    for (int32_t k = item_count(); k >= 1; --k) {
        auto* door = dynamic_cast<ItemDoor*>(get_item(k));
        // Doors inside an area are passed over, as the number belongs to the room's own doors. The
        // style shows the floor's level and the texture the number.
        if (!door || !room_work::door_marks_cells(door->type_id()) ||
            layout_area_list.get(door->room_area))
            continue;
        door->set_style(f ? f->level : 0, false);
        door->set_texture(n, true);
    }
}

bool Room::cell_has_floor_tile(int32_t cx, int32_t cy) const
{
    const Floor* f = floor_of();
    const FloorGridCell* c = f ? f->get_grid_cell(cx, cy) : nullptr;
    // An area's cover takes the place of the room's tile, except under the area's walls, where the
    // tile stays. Pool cells have no tile. The ceiling test below is the same without the pool.
    return c && (c->get(FloorGridCell::area_cover) == 0 || c->get(FloorGridCell::area_wall) != 0) &&
           c->get(FloorGridCell::pool) == 0;
}

bool Room::cell_has_ceiling_tile(int32_t cx, int32_t cy) const
{
    const Floor* f = floor_of();
    const FloorGridCell* c = f ? f->get_grid_cell(cx, cy) : nullptr;
    return c && (c->get(FloorGridCell::area_cover) == 0 || c->get(FloorGridCell::area_wall) != 0);
}

bool Room::cell_has_cover_tile(int32_t cx, int32_t cy) const
{
    const Floor* f = floor_of();
    const FloorGridCell* c = f ? f->get_grid_cell(cx, cy) : nullptr;
    return c && !c->is_wall() && !c->is_window() && c->kind() != 13;
}

// Tells what the wall in a cell shows to the neighbour on one side: 0 nothing, 1 plain wall, 2
// window, 3 door. Sides 0 to 3 look towards +x, +y, -x and -y.
int32_t Room::wall_face_kind(int32_t cx, int32_t cy, int32_t side) const
{
    const Floor* f = floor_of();
    const FloorGridCell* c = f ? f->get_grid_cell(cx, cy) : nullptr;
    // A cell can only be found through a floor, so f needs no test of its own after this line.
    if (!c || (c->get(FloorGridCell::room_wall) == 0 && c->get(FloorGridCell::area_wall) == 0))
        return 0;
    int32_t nx = cx, ny = cy;
    switch (side) {
    case 0:
        // The neighbour must lie within this room as well as on the floor; a wall's outer side
        // therefore gives 0.
        if (cx + 1 >= f->width || cx + 1 > last_column())
            return 0;
        ++nx;
        break;
    case 1:
        if (cy + 1 >= f->height || cy + 1 > last_row())
            return 0;
        ++ny;
        break;
    case 2:
        if (cx - 1 < x)
            return 0;
        --nx;
        break;
    case 3:
        if (cy - 1 < y)
            return 0;
        --ny;
        break;
    default:
        return 0;
    }
    const FloorGridCell* n = f->get_grid_cell(nx, ny);
    // A face is seen only from open ground inside a room. A neighbour that is a wall, lies outside
    // the rooms or is covered by an area has no use for it.
    if (!n || n->kind() != FloorGridCell::kind_open || n->get(FloorGridCell::room_wall) != 0 ||
        n->get(FloorGridCell::in_room) == 0 || n->get(FloorGridCell::area_cover) != 0)
        return 0;
    const uint8_t open_rooms = n->get(FloorGridCell::open_rooms);
    // Equal values mean that the rooms on that cell are all open ones, and an open room shows no
    // walls.
    if (open_rooms != 0 && open_rooms == n->get(FloorGridCell::in_room))
        return 0;
    // The door is asked first, so a cell marked as both door and window gives 3.
    if (c->get(FloorGridCell::door) != 0)
        return 3;
    if (c->is_window() && c->get(FloorGridCell::window_mark) == 0)
        return 2;
    return 1;
}

void Room::set_lights(bool on)
{
    const uint8_t v = on ? 1 : 0;
    // Without a change the lamps are left alone, so repeated calls cost nothing.
    if (lights_on == v)
        return;
    // The new state has to be stored before the lamps are updated, so that a lamp that asks its
    // room sees the new value.
    lights_on = v;
    for (int32_t n = item_count(); n >= 1; --n) {
        auto* lamp = dynamic_cast<ItemLight*>(get_item(n));
        if (lamp && item_res.is_light_type(lamp->type_id()))
            lamp->update_light(false);
    }
}

// Dyes the part of the room with the given area number, 0 being the part outside areas. Items
// qualify by their flag and by an exact match of room_area.
void Room::set_dye(int32_t new_dye, int32_t layout_area)
{
    dye = static_cast<uint8_t>(new_dye);
    if (LayoutArea* a = layout_area_list.get(layout_area))
        a->dye = static_cast<uint8_t>(new_dye);
    Layout* l = layout_of();
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        const ItemDef* d = it ? it->def() : nullptr;
        if (!d || !d->has_flag(ItemDef::has_dye) || it->room_area != layout_area)
            continue;
        const int32_t c = d->class_id, t = d->type_id;
        // These items take the dye directly, and this must come before the copy below, which reads
        // the settings from the item.
        if ((c == 3 && t == 6) || (c >= 61 && c <= 64) || (c == 49 && t == 170))
            it->itemdye_apply(new_dye);
        // The dye goes to the layout's item and so to the other rooms.
        if (Item* source = l ? item_array.get(l->source_item_of(*it)) : nullptr) {
            source->copy_settings_from(it, Item::settings_dye);
            l->apply_item_setting(*source, Item::settings_dye);
        }
    }
}

// ---- occupancy and statistics

void Room::set_occupied(uint8_t arrival)
{
    occupied = 1;
    // The layout keeps its own account of occupied rooms, so each call here should be matched by
    // clear_occupancy(), which calls release() on it.
    if (Layout* l = layout_of())
        l->occupy(arrival);
}

void Room::clear_occupancy()
{
    occupied = 0;
    guest_unit = 0;
    customer = 0;
    if (Layout* l = layout_of())
        l->release();
}

void Room::check_in()
{
    if (Layout* l = layout_of())
        l->check_in();
}

// Layout::update_rating() calls this, and it calls quality_rating() in turn. That works without a
// loop because quality_rating() never asks a room for its rating. A room with no layout rates 0.
float Room::layout_rating() const
{
    const Layout* l = layout_of();
    return l ? static_cast<float>(l->quality_rating()) : 0.0f;
}

// With only_income set, the room's own figures change just for stat_income. The layout's revenue
// takes the amount in each case, whatever the index.
void Room::add_to_account(int32_t index, float amount, bool only_income)
{
    if (!only_income) {
        if (index >= 0 && index < stat_count)
            month_stats[index] += amount;
    } else if (index == stat_income) {
        month_stats[stat_income] += amount;
    }
    if (Layout* l = layout_of())
        l->revenue_month += amount;
}

// With mapped set, kind is a cost code to be translated, such as 4 to stat_training; otherwise it
// is the index itself. A code without a case gives -1, which skips the room's figures while the
// layout's costs still grow.
void Room::add_to_statistic(int32_t kind, float amount, bool mapped)
{
    int32_t figure = kind;
    if (mapped) {
        switch (kind) {
        case 1:
            figure = stat_wages;
            break;
        case 2:
            figure = stat_costs;
            break;
        case 4:
            figure = stat_training;
            break;
        case 5:
            figure = stat_losses;
            break;
        default:
            figure = -1;
            break;
        }
    }
    if (figure >= 0 && figure < stat_count)
        month_stats[figure] += amount;
    if (Layout* l = layout_of())
        l->costs_month += amount;
}

void Room::roll_statistics()
{
    // The copy has to come before the clearing, or last month would be lost.
    std::memcpy(last_month_stats, month_stats, sizeof month_stats);
    std::memset(month_stats, 0, sizeof month_stats);
}

// ---- lists

int32_t Room::item_count() const
{
    return Floor::list_count(items.get());
}
int32_t Room::item_set_count() const
{
    return Floor::list_count(item_sets.get());
}
int32_t Room::area_count() const
{
    return Floor::list_count(areas.get());
}
// Places run from 1 to the count, as in the loops of this class. The entry is a number, which
// get_item() then looks up in the global array, so a listed item can still come back null.
int32_t Room::item_number(int32_t n) const
{
    return Floor::list_entry(items.get(), n);
}
int32_t Room::item_set_number(int32_t n) const
{
    return Floor::list_entry(item_sets.get(), n);
}
int32_t Room::area_number(int32_t n) const
{
    return Floor::list_entry(areas.get(), n);
}
Item* Room::get_item(int32_t n) const
{
    return item_array.get(item_number(n));
}
ItemSet* Room::get_item_set(int32_t n) const
{
    return item_set_array.get(item_set_number(n));
}
RoomArea* Room::get_area(int32_t n) const
{
    return room_area_list.get(area_number(n));
}
// Takes the number off this room's list; the item itself is not destroyed here.
void Room::forget_item(int32_t item)
{
    room_work::list_drop(items.get(), item);
}
void Room::forget_item_set(int32_t set)
{
    room_work::list_drop(item_sets.get(), set);
}
void Room::forget_area(int32_t area)
{
    room_work::list_drop(areas.get(), area);
}

// layout_placed links a room's item to the layout item it was made from. 0 is refused at once, or
// it would match items that come from no layout item. The search is linear, so calling it for each
// item of a layout takes the product of the two counts.
Item* Room::copy_of(int32_t layout_item) const
{
    if (layout_item == 0)
        return nullptr;
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n); it && it->layout_placed == layout_item)
            return it;
    return nullptr;
}

ItemSet* Room::set_copy_of(int32_t layout_set) const
{
    if (layout_set == 0)
        return nullptr;
    for (int32_t n = item_set_count(); n >= 1; --n)
        if (ItemSet* s = get_item_set(n); s && s->layout_source == layout_set)
            return s;
    return nullptr;
}

// ---- saved form

namespace {

#pragma pack(push, 1)
// The exact bytes of a room in a saved file. Packing is needed because guest_unit sits at the odd
// offset 13, which normal alignment would move to 16. Run-time fields keep their places so that
// the later offsets hold, and the asserts below stop the build if a field shifts.
struct RoomRecord
{
    int32_t number;          // 0
    int32_t layout;          // 4
    int32_t floor;           // 8
    uint8_t type_code;       // 12
    int32_t guest_unit;      // 13
    int32_t customer;        // 17
    float direction;         // 21
    int32_t width, height;   // 25
    int32_t x, y;            // 33
    uint8_t built;           // 41
    uint8_t lifted;          // 42
    uint8_t shown;           // 43: run time
    uint8_t walls_counted;   // 44
    uint8_t border_reserved; // 45
    uint8_t occupied;        // 46
    uint8_t number_on_floor; // 47
    uint8_t lights_on;       // 48
    uint8_t dye;             // 49
    float month_stats[6];    // 50
    int32_t spare74[4];      // 74
    float last_month[6];     // 90
    int32_t spare114[5];     // 114
    uint32_t sector;         // 134: run time
    uint32_t grey_light;     // 138: run time
    uint32_t spot_light;     // 142: run time
    uint8_t relight;         // 146
    uint32_t world_sector;   // 147: run time
    uint8_t highlight;       // 151: run time
    uint32_t cells;          // 152: run time
    int32_t columns, rows;   // 156: run time
    uint32_t items;          // 164: 1 while the list exists
    uint32_t item_sets;      // 168
    uint32_t areas;          // 172
    int32_t pool;            // 176
};
#pragma pack(pop)
static_assert(sizeof(RoomRecord) == Room::record_size, "room records are 180 bytes");
static_assert(offsetof(RoomRecord, dye) == 49 && offsetof(RoomRecord, month_stats) == 50);
static_assert(offsetof(RoomRecord, last_month) == 90 && offsetof(RoomRecord, sector) == 134);
static_assert(offsetof(RoomRecord, world_sector) == 147 && offsetof(RoomRecord, cells) == 152);
static_assert(offsetof(RoomRecord, items) == 164 && offsetof(RoomRecord, pool) == 176);

// The room's rectangle must lie on its floor's grid with its layout's size
// turned by its direction, at a right angle.
bool record_fits(const RoomRecord& r)
{
    const Floor* f = floor_list.get(r.floor);
    const Layout* l = layout_list.get(r.layout);
    if (!f || !l)
        return false;
    // Worked out from the record in the same way as relative_direction(), since the room's own
    // fields are not filled in yet.
    const uint8_t rel = static_cast<uint8_t>(steps_of(r.direction) - steps_of(f->direction));
    if (rel != 0 && rel != 64 && rel != 128 && rel != 192)
        return false;
    const bool turned = rel == 64 || rel == 192;
    if (r.width != (turned ? l->height : l->width) || r.height != (turned ? l->width : l->height))
        return false;
    // The sums are taken in 64 bits, as a large x from a file plus the width could overflow 32
    // bits and appear to fit.
    return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 &&
           int64_t(r.x) + r.width <= f->width && int64_t(r.y) + r.height <= f->height;
}

} // namespace

int Room::save(File& file)
{
    // The braces set each byte to 0, so fields not assigned below go out as 0 and not as stray
    // memory.
    RoomRecord r{};
    r.number = number, r.layout = layout, r.floor = floor, r.type_code = type_code;
    r.guest_unit = guest_unit, r.customer = customer, r.direction = direction;
    r.width = width, r.height = height, r.x = x, r.y = y;
    r.built = built, r.lifted = lifted, r.walls_counted = walls_counted;
    r.border_reserved = border_reserved, r.occupied = occupied;
    r.number_on_floor = number_on_floor, r.lights_on = lights_on, r.dye = dye;
    std::memcpy(r.month_stats, month_stats, sizeof r.month_stats);
    std::memcpy(r.spare74, spare74, sizeof r.spare74);
    std::memcpy(r.last_month, last_month_stats, sizeof r.last_month);
    std::memcpy(r.spare114, spare114, sizeof r.spare114);
    // References and the run-time words (shown, highlight, the cell table)
    // are written as 0: they mean nothing in a file.
    r.relight = relight;
    r.items = items ? 1 : 0, r.item_sets = item_sets ? 1 : 0, r.areas = areas ? 1 : 0;
    r.pool = pool;
    if (!file.write(&r, sizeof r))
        return 0;
    // The lists follow the record in this order, and load() reads them in the same order. A
    // missing list writes nothing, which its 0 in the record announces.
    for (const auto* list : {&items, &item_sets, &areas})
        if (*list && !(*list)->save(file))
            return 0;
    return 1;
}

// Reads and tests everything into locals first, so a failure leaves the room's own fields as they
// were. number and type_code are not taken from the record: they were set when the room was
// created and appended.
int Room::load(File& file)
{
    RoomRecord r{};
    if (!room_work::read_block(file, &r, sizeof r) || !record_fits(r))
        return 0;
    std::unique_ptr<Dynarr> lists[3];
    const uint32_t slots[3] = {r.items, r.item_sets, r.areas};
    for (int i = 0; i < 3; ++i) {
        // A list saved as missing stays null here, and the move below puts that null into the
        // room.
        if (!slots[i])
            continue;
        lists[i] = std::make_unique<Dynarr>(4, list_grow_step);
        if (!room_work::load_list(file, *lists[i]))
            return 0;
    }
    layout = r.layout, floor = r.floor;
    guest_unit = r.guest_unit, customer = r.customer, direction = r.direction;
    width = r.width, height = r.height, x = r.x, y = r.y;
    built = r.built, lifted = r.lifted, walls_counted = r.walls_counted;
    border_reserved = r.border_reserved, occupied = r.occupied;
    number_on_floor = r.number_on_floor, lights_on = r.lights_on, dye = r.dye;
    std::memcpy(month_stats, r.month_stats, sizeof month_stats);
    std::memcpy(spare74, r.spare74, sizeof spare74);
    std::memcpy(last_month_stats, r.last_month, sizeof last_month_stats);
    std::memcpy(spare114, r.spare114, sizeof spare114);
    relight = r.relight;
    pool = r.pool;
    // References read back mean nothing.
    sector = nullptr, grey_light = spot_light = nullptr, world_sector = nullptr;
    cells = nullptr, columns = rows = 0;
    shown = highlight = 0;
    items = std::move(lists[0]);
    item_sets = std::move(lists[1]);
    areas = std::move(lists[2]);
    // Comes last because the room's size, place and lists have to be in position before the table
    // is built.
    build_cell_table();
    return 1;
}

// ---- the list

namespace {

// Tells the pointer array how to make, destroy and number its objects. Blank slots get a plain
// Room. Since rooms of derived kinds are deleted through a Room pointer, Room's destructor has to
// be virtual.
PtrArray::Kind room_kind()
{
    return PtrArray::Kind{[]() -> void* { return new Room(); },
                          [](void* object) {
                              auto* r = static_cast<Room*>(object);
                              r->release();
                              delete r;
                          },
                          [](void* object, int32_t n) { static_cast<Room*>(object)->number = n; }};
}

} // namespace

RoomList::RoomList() : list_(grow_step, 0, room_kind()) {}

RoomList::~RoomList()
{
    free();
}

int32_t RoomList::create(int32_t code)
{
    return append(Room::create(code));
}

// Takes ownership of the room. The number is its place in the list, by which other objects find
// it, and 0 reports that nothing was added.
int32_t RoomList::append(Room* room)
{
    if (!room)
        return 0;
    const int32_t n = list_.add(&room);
    room->number = n;
    return n;
}

void RoomList::add_blank()
{
    list_.add_blank(1);
}

void RoomList::remove(int32_t n)
{
    list_.remove(n);
}

void RoomList::free()
{
    list_.free();
}

// The code written for each slot is the layout's kind, not the room's type_code, and 0 marks an
// empty slot. load() relies on this when it compares the two.
int RoomList::save(File& file) const
{
    // A room whose layout is gone is saved as an empty slot.
    return room_work::save_slots<Room>(file, list_, [](const Room& r) {
        const Layout* l = r.layout_of();
        if (!l)
            std::fprintf(stderr, "Save: room %d names layout %d, which is gone; saved empty\n",
                         r.number, r.layout);
        return l ? l->kind : 0;
    });
}

int RoomList::load(File& file)
{
    return room_work::load_slots<Room>(
        file, list_,
        [this](int32_t code) {
            // The room is created and appended before its record is read, because the code picks
            // the class and the place in the list gives the number.
            Room* r = Room::create(code);
            append(r);
            return r;
        },
        // The code made the room's kind: it must be its layout's.
        [](const Room& r, int32_t code) {
            const Layout* l = r.layout_of();
            return l && l->kind == code;
        },
        // Nothing the refused room names is taken off the world.
        [](Room& r) {
            // A refused room still goes through release_base() when it is destroyed. With the
            // marks at 0 and the lists gone, that step finds nothing of this room to undo.
            r.built = 0, r.walls_counted = 0;
            r.items.reset(), r.item_sets.reset(), r.areas.reset();
        });
}
