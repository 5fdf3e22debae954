/*
 * Runs the lifts: a car picks a direction, moves by whole levels, opens where it is wanted and
 * closes once its passengers have settled. LiftList steps its lifts, and step drives two linked
 * states: a direction is chosen only behind closed doors, and opening puts the motion back to
 * idle. Units enter through board, are carried in riders, and pass to leaving when the doors open
 * at their level. Levels and places count from 1, the arrays behind them from 0, and unit number 0
 * marks an empty place.
 */
#include "floors/Lift.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"

#include "en/GameSys.h"
#include "firms/FirmList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/WorldView.h"

#include "ilib/Angle8.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>
#include <memory>

LiftList lift_list;

LiftList::LiftList() : list_(16, 0, PtrArray::kind_of<Lift>()) {}

int32_t LiftList::add_new(int32_t floors)
{
    const int32_t n = list_.add_new();
    if (Lift* l = get(n))
        l->init(floors);
    return n;
}

void LiftList::remove(int32_t n)
{
    list_.remove(n);
}

void LiftList::step_all()
{
    for (int32_t n = list_.count(); n >= 1; --n)
        if (Lift* l = get(n))
            l->step();
}

void LiftList::refresh_all()
{
    for (int32_t n = list_.count(); n >= 1; --n)
        if (Lift* l = get(n))
            l->refresh();
}

// ---- life

void Lift::init(int32_t floors)
{
    // Frees first, so a lift can be set up again. With no floors the arrays stay null, which the
    // accessors below take as no doors and no requests.
    free();
    floor_count = std::clamp(floors, 0, max_floors);
    if (floor_count > 0) {
        door_items = new int32_t[static_cast<size_t>(floor_count)]();
        stop_requests = new uint8_t[static_cast<size_t>(floor_count)]();
        calls = new uint8_t[static_cast<size_t>(floor_count)]();
    }
    doors = doors_closed;
}

void Lift::free()
{
    delete[] door_items;
    delete[] stop_requests;
    delete[] calls;
    door_items = nullptr;
    stop_requests = calls = nullptr;
    // The car item goes with the lift unless the item array no longer has it. Clearing the number
    // and the pointers lets free run twice.
    if (car_item && item_array.get(car_item))
        item_array.remove_item(car_item);
    car_item = 0;
}

// Sets the current level without moving the car item or telling the doors. Levels are expected as
// 1 <= first <= last <= floor_count, the order load insists on.
void Lift::set_floors(int32_t first, int32_t last)
{
    first_floor = first;
    last_floor = last;
    current_floor = first;
}

ItemLiftDoor* Lift::door_at(int32_t level) const
{
    if (!level_ok(level) || !door_items)
        return nullptr;
    // The cast gives null both for a missing item and for one of another kind, so callers handle a
    // single case.
    return dynamic_cast<ItemLiftDoor*>(item_array.get(door_items[level - 1]));
}

void Lift::set_door_item(int32_t level, int32_t item)
{
    if (!level_ok(level) || !door_items)
        return;
    door_items[level - 1] = item;
    if (ItemLiftDoor* d = door_at(level))
        d->set_floor_number(current_floor, true);
}

void Lift::arrive_at(int32_t level)
{
    current_floor = level;
    for (int32_t i = 1; i <= floor_count; ++i)
        if (ItemLiftDoor* d = door_at(i))
            d->set_floor_number(level, true);
}

Floor* Lift::floor_at(int32_t level) const
{
    const Firm* f = firm_list.get(firm);
    return f ? f->get_floor(level) : nullptr;
}

bool Lift::wants_car(int32_t level) const
{
    if (!level_ok(level))
        return false;
    return (stop_requests && stop_requests[level - 1]) || (calls && calls[level - 1]);
}

void Lift::set_stop_request(int32_t level, uint8_t flag)
{
    if (level_ok(level) && stop_requests)
        stop_requests[level - 1] = flag;
}

void Lift::set_call(int32_t level, uint8_t flag)
{
    if (!level_ok(level) || !calls)
        return;
    // A call where the car already stands open, or idle and full with 8 riders, is dropped; if
    // kept, it would open the doors again after they close. Only a nonzero flag is filtered, so
    // open_at_current_floor can still clear a call while the doors are opening.
    if (flag && level == current_floor &&
        (doors == doors_open || doors == doors_opening || (rider_count > 7 && motion == idle)))
        return;
    calls[level - 1] = flag;
}

bool Lift::has_call(int32_t level) const
{
    return level_ok(level) && calls && calls[level - 1] != 0;
}

// ---- geometry

bool Lift::car_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    const Item* car = item_array.get(car_item);
    if (!car)
        return false;
    x1 = std::min(car->rect_x1, car->rect_x2);
    x2 = std::max(car->rect_x1, car->rect_x2);
    y1 = std::min(car->rect_y1, car->rect_y2);
    y2 = std::max(car->rect_y1, car->rect_y2);
    return true;
}

bool Lift::in_box(float x, float y, float z, int32_t grow) const
{
    const Floor* f = floor_at(current_floor);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !car_rect(x1, y1, x2, y2))
        return false;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    // The last cell counts in full, hence the + 1: cells 10 to 13 with grow 1 span grid points 9
    // to 15. The world corners are sorted below because a turned floor can swap them.
    f->grid_point_to_world(static_cast<float>(x1 - grow), static_cast<float>(y1 - grow), ax, ay);
    f->grid_point_to_world(static_cast<float>(x2 + 1 + grow), static_cast<float>(y2 + 1 + grow), bx,
                           by);
    return x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) &&
           y <= std::max(ay, by) && z >= f->position.z && z <= f->position.z + Floor::storey_height;
}

bool Lift::is_near_car(float x, float y, float z) const
{
    return in_box(x, y, z, 1);
}

namespace {

// The car's heading relative to the floor in 256 steps a turn, so a quarter is 64. The callers
// test for exact quarters and treat other values as unturned.
uint8_t relative_of(const Item& car, const Floor& f)
{
    Angle8 a;
    a.from_radians(car.angle1);
    Angle8 b;
    b.from_radians(f.direction);
    return a.sub(b).value();
}

float distance2(const Unit& u, float x, float y)
{
    const float dx = u.position.x - x;
    const float dy = u.position.y - y;
    return dx * dx + dy * dy;
}

} // namespace

// Places form two columns three cells apart and four rows deep, with places 1 and 2 nearest the
// side where random_exit_position looks. Place 4 gives p = 3, a = 1, b = 3, so x2 - 1 and y1 + 3
// in the default case. On false the outputs stay untouched, and carry_riders counts on that.
bool Lift::rider_position(int32_t place, float& wx, float& wy) const
{
    if (place < 1 || place > places)
        return false;
    const Floor* f = floor_at(current_floor);
    const Item* car = item_array.get(car_item);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !car || !car_rect(x1, y1, x2, y2))
        return false;
    const int32_t p = place - 1;
    const int32_t a = p / 2;
    const int32_t b = 3 * (p % 2);
    int32_t cx = 0, cy = 0;
    switch (relative_of(*car, *f)) {
    case 64:
        cx = x2 - b, cy = y2 - a;
        break;
    case 128:
        cx = x1 + a, cy = y2 - b;
        break;
    case 192:
        cx = x1 + b, cy = y1 + a;
        break;
    default:
        cx = x2 - a, cy = y1 + b;
        break;
    }
    f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
    return true;
}

bool Lift::random_exit_position(float& wx, float& wy) const
{
    const Floor* f = floor_at(current_floor);
    const Item* car = item_array.get(car_item);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !car || !car_rect(x1, y1, x2, y2))
        return false;
    // Keeps the car's width and puts the other axis 2 to 12 cells out in front. With x2 = 13 the
    // default case draws x from 15 to 25.
    int32_t ax1 = x1, ay1 = y1, ax2 = x2, ay2 = y2;
    switch (relative_of(*car, *f)) {
    case 64:
        ay1 = y2 + 2, ay2 = y2 + 12;
        break;
    case 128:
        ax1 = x1 - 12, ax2 = x1 - 2;
        break;
    case 192:
        ay1 = y1 - 12, ay2 = y1 - 2;
        break;
    default:
        ax1 = x2 + 2, ax2 = x2 + 12;
        break;
    }
    for (int i = 0; i < 100; ++i) {
        const int32_t x = misc.random_range(ax1, ax2);
        const int32_t y = misc.random_range(ay1, ay2);
        const FloorGridCell* c = f->get_grid_cell(x, y);
        if (c && c->is_walkable()) {
            f->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
            return true;
        }
    }
    return false;
}

bool Lift::door_interact_position(int32_t level, float& wx, float& wy, int32_t& direction) const
{
    const ItemLiftDoor* d = door_at(level);
    if (!d)
        return false;
    d->first_interaction_point(wx, wy, direction);
    return true;
}

bool Lift::carries_followed_unit() const
{
    const int32_t u = world_view.follow_unit;
    // Empty places hold 0 too, so following nobody must not match them.
    if (u == 0)
        return false;
    for (int32_t r : riders)
        if (r == u)
            return true;
    return false;
}

// ---- riders

int32_t Lift::board(int32_t unit)
{
    // Boarding needs fully open doors. A unit already aboard gets its present place again;
    // otherwise the first empty place is taken, and 0 means refused.
    if (doors != doors_open || unit == 0)
        return 0;
    for (int32_t i = 0; i < places; ++i)
        if (riders[i] == unit)
            return i + 1;
    if (rider_count >= places)
        return 0;
    for (int32_t i = 0; i < places; ++i)
        if (riders[i] == 0) {
            riders[i] = unit;
            ++rider_count;
            return i + 1;
        }
    return 0;
}

bool Lift::remove_rider(int32_t unit)
{
    for (int32_t i = 0; i < places; ++i) {
        // Unit 0 would match an empty place, so it is passed over. The other riders keep their
        // places, and the gap stays until board fills it.
        if (riders[i] != unit || unit == 0)
            continue;
        if (Unit* u = unit_array.get_as<Unit>(unit))
            u->lift = 0;
        riders[i] = 0;
        rider_count = std::max(rider_count - 1, 0);
        return true;
    }
    return false;
}

bool Lift::add_leaving(int32_t unit)
{
    // Unlike riders, this list has no gaps: its first leaving_count entries are in use, and a unit
    // is listed once.
    const int32_t n = std::clamp(leaving_count, 0, places);
    for (int32_t i = 0; i < n; ++i)
        if (leaving[i] == unit)
            return false;
    if (n >= places)
        return false;
    leaving[n] = unit;
    leaving_count = n + 1;
    return true;
}

bool Lift::remove_leaving(int32_t unit)
{
    const int32_t n = std::clamp(leaving_count, 0, places);
    for (int32_t i = 0; i < n; ++i) {
        if (leaving[i] != unit)
            continue;
        // Closes the gap: with n = 5 and i = 1 three entries move down by one. For the last entry
        // the size is 0.
        std::memmove(&leaving[i], &leaving[i + 1], static_cast<size_t>(n - i - 1) * 4);
        leaving[n - 1] = 0;
        leaving_count = n - 1;
        return true;
    }
    return false;
}

// ---- the step

void Lift::step()
{
    // Motion comes first, so doors told to open in this step are already handled below; refresh
    // comes last, to judge the car at its new height.
    switch (motion) {
    case idle:
        choose_direction();
        break;
    case going_up:
        move_up();
        break;
    case going_down:
        move_down();
        break;
    default:
        break;
    }
    handle_open_doors();
    ItemLiftDoor* d = door_at(current_floor);
    // The door item sets the pace: idle means shut, open means fully open, and in between the lift
    // waits. Without a door item the state changes at once.
    if (doors == doors_opening) {
        if (!d) {
            doors = doors_open;
        } else if (d->door_open()) {
            d->set_state(1);
            doors = doors_open;
        } else if (d->door_idle()) {
            d->play_open();
        }
    } else if (doors == doors_closing) {
        if (!d || d->door_idle())
            doors = doors_closed;
        else if (d->door_open())
            d->play_close();
    }
    refresh();
}

void Lift::choose_direction()
{
    if (doors != doors_closed)
        return;
    if (wants_car(current_floor)) {
        open_at_current_floor();
        return;
    }
    auto search_up = [&] {
        for (int32_t l = current_floor + 1; l <= last_floor; ++l)
            if (wants_car(l))
                return true;
        return false;
    };
    auto search_down = [&] {
        for (int32_t l = current_floor - 1; l >= first_floor; --l)
            if (wants_car(l))
                return true;
        return false;
    };
    uint8_t go = idle;
    // The car keeps its old direction while something is wanted there. After a stop at 4 on the
    // way down, with calls at 2 and 6, it serves 2 first; with no direction remembered it looks up
    // first.
    if (last_motion != going_down)
        go = search_up() ? going_up : search_down() ? going_down : idle;
    else
        go = search_down() ? going_down : search_up() ? going_up : idle;
    if (go != idle) {
        last_motion = motion;
        motion = go;
    }
}

namespace {

void place_car(Lift& l)
{
    if (Item* car = item_array.get(l.car_item))
        car->set_position(car->position.x, car->position.y, l.car_height);
}

float level_height(const Lift& l, int32_t level)
{
    const Floor* f = l.floor_at(level);
    return f ? f->position.z : l.car_height;
}

} // namespace

void Lift::move_up()
{
    if (current_floor < last_floor) {
        arrive_at(current_floor + 1);
        car_height = level_height(*this, current_floor);
        place_car(*this);
        if (current_floor == last_floor) {
            last_motion = motion;
            motion = idle;
        }
        // Riders are carried before the doors open, because opening takes those who get off here
        // out of riders and they would stay at the old height.
        carry_riders();
        if (wants_car(current_floor))
            open_at_current_floor();
    }
    place_car(*this);
    carry_riders();
}

void Lift::move_down()
{
    car_height = level_height(*this, current_floor);
    carry_riders();
    // Run for the level the car stands at and, if it moves on, for the one it reaches. True means
    // the doors are opening, so the car goes no further; at the first level the motion ends as
    // well.
    auto checks = [&] {
        if (current_floor == first_floor) {
            last_motion = motion;
            motion = idle;
        }
        if (wants_car(current_floor)) {
            open_at_current_floor();
            return true;
        }
        return false;
    };
    // A level is taken only in a frame in which game time passes.
    if (!checks() && current_floor != first_floor && game_sys.frame_game_time > 0) {
        arrive_at(current_floor - 1);
        car_height = level_height(*this, current_floor);
        checks();
    }
    place_car(*this);
    carry_riders();
}

void Lift::open_at_current_floor()
{
    // Kept for choose_direction, which goes on the same way after the stop, so it must be read
    // before motion becomes idle.
    last_motion = motion;
    motion = idle;
    doors = doors_opening;
    if (ItemLiftDoor* d = door_at(current_floor); d && d->door_idle())
        d->play_open();
    // Riders bound for this level pass to leaving. The number is read first, since remove_rider
    // clears the place.
    for (int32_t i = places - 1; i >= 0; --i) {
        const int32_t u = riders[i];
        const Unit* unit = unit_array.get_as<Unit>(u);
        if (unit && unit->lift_level == current_floor) {
            remove_rider(u);
            add_leaving(u);
        }
    }
    // Left standing, these requests would make choose_direction open the doors here again as soon
    // as they close.
    set_stop_request(current_floor, 0);
    set_call(current_floor, 0);
}

void Lift::trade_places()
{
    float px[places] = {};
    float py[places] = {};
    for (int32_t i = 0; i < places; ++i)
        rider_position(i + 1, px[i], py[i]);
    // Swaps entries in riders and moves no unit. A rider exactly one cell from its place, 32 * 32
    // = 1024, may find another within 2 units of that place; the two trade, so the one in the way
    // now belongs where it stands.
    for (int32_t i = places - 1; i >= 0; --i) {
        const Unit* u = unit_array.get_as<Unit>(riders[i]);
        if (!u || distance2(*u, px[i], py[i]) != 1024.0f)
            continue;
        for (int32_t j = places - 1; j >= 0; --j) {
            const Unit* o = unit_array.get_as<Unit>(riders[j]);
            if (j != i && o && distance2(*o, px[i], py[i]) <= 4.0f) {
                std::swap(riders[i], riders[j]);
                break;
            }
        }
    }
    int32_t on[places];
    for (int32_t i = 0; i < places; ++i) {
        on[i] = -1;
        const Unit* u = unit_array.get_as<Unit>(riders[i]);
        for (int32_t k = places - 1; u && k >= 0; --k)
            if (distance2(*u, px[k], py[k]) <= 4.0f) {
                on[i] = k;
                break;
            }
    }
    // Two riders standing on each other's places trade them. The search ends after one pair,
    // because the swap makes on out of date.
    for (int32_t i = places - 1; i >= 0; --i) {
        const int32_t k = on[i];
        if (riders[i] && k >= 0 && k != i && riders[k] && on[k] == i) {
            std::swap(riders[i], riders[k]);
            return;
        }
    }
}

void Lift::handle_open_doors()
{
    if (doors != doors_open)
        return;
    bool all_inside = true;
    bool all_placed = true;
    for (int32_t i = places - 1; i >= 0; --i) {
        if (!riders[i])
            continue;
        const Unit* u = unit_array.get_as<Unit>(riders[i]);
        if (!u) {
            riders[i] = 0;
            rider_count = std::max(rider_count - 1, 0);
            continue;
        }
        float x = 0.0f, y = 0.0f;
        rider_position(i + 1, x, y);
        if (!in_box(u->position.x, u->position.y, u->position.z, 0))
            all_inside = all_placed = false;
        else if (distance2(*u, x, y) > 4.0f)
            all_placed = false;
    }
    // Trading waits until the riders are all inside, as one still walking in is not yet near its
    // place.
    if (all_inside && !all_placed)
        trade_places();
    // Goes from the back because remove_leaving shifts the entries behind i. A leaving unit is let
    // go once it is more than a cell clear of the car; until then it holds the doors.
    for (int32_t i = std::clamp(leaving_count, 0, places) - 1; i >= 0; --i) {
        const Unit* u = unit_array.get_as<Unit>(leaving[i]);
        if (!u || !in_box(u->position.x, u->position.y, u->position.z, 1))
            remove_leaving(leaving[i]);
        else
            all_placed = false;
    }
    if (!all_placed) {
        door_timer = 0;
        return;
    }
    ItemLiftDoor* d = door_at(current_floor);
    // Without a door item the doorway is clear by itself: the doors still
    // close after the second, so that the car can leave.
    if (d) {
        // A nonzero b[4] in one cell of the door's rectangle is enough to hold the doors and
        // restart the wait.
        if (const Floor* f = floor_at(current_floor))
            for (int32_t y = d->rect_y1; y <= d->rect_y2; ++y)
                for (int32_t x = d->rect_x1; x <= d->rect_x2; ++x)
                    if (const FloorGridCell* c = f->get_grid_cell(x, y); c && c->b[4] != 0) {
                        door_timer = 0;
                        return;
                    }
    }
    const uint32_t now = game_sys.total_game_time;
    // 0 means the wait has not begun. The first clear step notes the time, and the obstacles above
    // set it back to 0, so the wait starts afresh.
    if (door_timer == 0) {
        door_timer = now;
        return;
    }
    // The wait grows with the game speed: 1000 of game time at speed 1, 2000 at speed 2. The sum
    // is taken in double and so cannot wrap at 32 bits.
    if (static_cast<double>(now) >= door_timer + static_cast<double>(game_sys.speed) * 1000.0) {
        doors = doors_closing;
        if (d) {
            d->set_state(0);
            if (d->door_open())
                d->play_close();
        }
        door_timer = 0;
    }
}

void Lift::carry_riders()
{
    const Floor* f = floor_at(current_floor);
    for (int32_t i = places - 1; i >= 0; --i) {
        Unit* u = unit_array.get_as<Unit>(riders[i]);
        if (!u)
            continue;
        float x = u->position.x;
        float y = u->position.y;
        rider_position(i + 1, x, y);
        u->set_position(x, y, car_height);
        if (!f || u->floor == f->number)
            continue;
        u->set_floor_index(f->number);
        // On a shown floor the rider enters its sector. On a hidden one it leaves the scene,
        // except while the followed unit is aboard, when refresh keeps the car visible too.
        if (f->shown) {
            u->set_floor(f->world_sector);
            u->set_position(x, y, car_height);
        } else if (!carries_followed_unit()) {
            u->set_floor(nullptr);
            u->drop_display();
        }
    }
}

void Lift::refresh()
{
    const Firm* f = firm_list.get(firm);
    Item* car = item_array.get(car_item);
    const Floor* shown = f && f->viewed_floor ? f->get_floor(f->viewed_floor) : nullptr;
    if (!shown || !car || !car->actor)
        return;
    // The car is visible while less than a storey above or below the viewed floor. Further away it
    // shows only with the followed unit aboard, and then in the viewed floor's own sector.
    const float dz = car->position.z - shown->position.z;
    if (dz > -Floor::storey_height && dz < Floor::storey_height) {
        car->set_hidden(false);
        car->floor = shown->number;
        car->set_position(car->position.x, car->position.y, car->position.z);
    } else if (carries_followed_unit()) {
        car->set_hidden(false);
        car->set_scene(shown->sector);
    } else {
        car->set_hidden(true);
    }
}

// ---- saved form

namespace {

#pragma pack(push, 1)
// The fixed part of a saved lift, in which the array pointers become flags telling whether an
// array follows. Unpadded, 59 bytes of single fields and two lists of 8 numbers at 32 bytes each
// make 123.
struct LiftRecord
{
    int32_t number, firm, car_item;
    uint32_t door_items;
    int32_t floor_count, first_floor, last_floor, current_floor;
    float car_height;
    uint8_t motion, doors, last_motion;
    uint32_t stop_requests, calls, door_timer;
    int32_t rider_count;
    int32_t riders[Lift::places];
    int32_t leaving_count;
    int32_t leaving[Lift::places];
};
#pragma pack(pop)
static_assert(sizeof(LiftRecord) == Lift::record_size, "lift records are 123 bytes");

} // namespace

int Lift::save(File& file) const
{
    LiftRecord r{};
    r.number = number, r.firm = firm, r.car_item = car_item;
    r.door_items = door_items ? 1 : 0;
    r.floor_count = floor_count, r.first_floor = first_floor, r.last_floor = last_floor;
    r.current_floor = current_floor, r.car_height = car_height;
    r.motion = motion, r.doors = doors, r.last_motion = last_motion;
    r.stop_requests = stop_requests ? 1 : 0, r.calls = calls ? 1 : 0;
    r.door_timer = door_timer, r.rider_count = rider_count, r.leaving_count = leaving_count;
    std::memcpy(r.riders, riders, sizeof riders);
    std::memcpy(r.leaving, leaving, sizeof leaving);
    if (!file.write(&r, sizeof r))
        return 0;
    // The arrays follow in the order load reads them, 4 bytes a level for the doors and 1 each for
    // stops and calls. Five levels with all three give 123 + 20 + 5 + 5 = 153 bytes.
    if (door_items && !file.write(door_items, floor_count * 4))
        return 0;
    if (stop_requests && !file.write(stop_requests, floor_count))
        return 0;
    if (calls && !file.write(calls, floor_count))
        return 0;
    return 1;
}

int Lift::load(File& file)
{
    LiftRecord r{};
    if (!file.read(&r, sizeof r))
        return 0;
    // Checked before floor_count sizes the arrays below. The levels must satisfy 1 <= first <=
    // current <= last <= floor_count.
    const bool sound = r.floor_count >= 1 && r.floor_count <= max_floors && r.first_floor >= 1 &&
                       r.first_floor <= r.current_floor && r.current_floor <= r.last_floor &&
                       r.last_floor <= r.floor_count && r.motion <= 2 && r.doors <= 3 &&
                       r.rider_count >= 0 && r.rider_count <= places && r.leaving_count >= 0 &&
                       r.leaving_count <= places;
    if (!sound)
        return 0;
    const size_t n = static_cast<size_t>(r.floor_count);
    // The arrays are read into temporaries, so a short file returns 0 and leaves the lift as it
    // was; its own arrays are deleted only after the last read.
    std::unique_ptr<int32_t[]> doors_(r.door_items ? new int32_t[n]() : nullptr);
    std::unique_ptr<uint8_t[]> stops(r.stop_requests ? new uint8_t[n]() : nullptr);
    std::unique_ptr<uint8_t[]> calls_(r.calls ? new uint8_t[n]() : nullptr);
    if ((doors_ && !file.read(doors_.get(), r.floor_count * 4)) ||
        (stops && !file.read(stops.get(), r.floor_count)) ||
        (calls_ && !file.read(calls_.get(), r.floor_count)))
        return 0;
    delete[] door_items;
    delete[] stop_requests;
    delete[] calls;
    number = r.number, firm = r.firm, car_item = r.car_item;
    floor_count = r.floor_count, first_floor = r.first_floor, last_floor = r.last_floor;
    current_floor = r.current_floor, car_height = r.car_height;
    motion = r.motion, doors = r.doors, last_motion = r.last_motion;
    door_timer = r.door_timer, rider_count = r.rider_count, leaving_count = r.leaving_count;
    std::memcpy(riders, r.riders, sizeof riders);
    std::memcpy(leaving, r.leaving, sizeof leaving);
    door_items = doors_.release();
    stop_requests = stops.release();
    calls = calls_.release();
    return 1;
}
