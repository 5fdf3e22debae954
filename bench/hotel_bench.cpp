// The game work of a frame in a full hotel, in-process on the demo pack and
// the null device: a new game in the demo town, the inn built on its land
// and entered, guest rooms of the pack's door and bed drawn on each of its
// floors as the room tool draws them, the inn opened; then 1,000, 10,000 or
// 50,000 guests, each a customer of the town booked into a room in turn and
// lodged in it (the rooms share them), a dozen walking in from the
// entrance; what they do then the game chooses. After four hours of the
// game at a fast pace each iteration is one frame without its input and its
// drawing: the game step (units' frame step, the viewed floor's loading,
// the view) and the game tick (units, firms, items, lifts). Counters: game
// ticks a second, the memory the guests took per guest (with their
// customers) and how many guests are at each activity.
#include "LobbyFrames.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"

#include "en/GameClock.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float quarter = 1.5707964f;
// Guests that walk in from the entrance; the entrance cell counts up to 15.
constexpr int32_t arrivals = 12;
constexpr int settle_frames = 1200;

// The bytes the allocator has handed out and not had back: unlike the
// resident size, blind to what an earlier run left free.
double allocated_bytes()
{
    return static_cast<double>(mallinfo2().uordblks);
}

// An item of the pack put into the room at cell (x, y) as the item cursor
// puts it; 0 when refused.
int32_t place(Floor& f, const Room& r, const char* code, int32_t x, int32_t y, float dir)
{
    const int32_t d = item_res.find(code);
    std::unique_ptr<Item> t(ItemArray::create_item(d));
    if (!t)
        return 0;
    t->init(d);
    t->floor = f.number;
    t->set_rect_fields(x, y, x, y);
    f.grid_to_world(static_cast<float>(x), static_cast<float>(y), t->position.x, t->position.y);
    t->position.z = f.position.z;
    t->angle1 = dir;
    if (!f.check_item_with_room(*t, r.layout, 0, false, false))
        return 0;
    return f.place_item_checked(*t, r.number);
}

// Guest rooms of 6 x 5 cells, each of a layout of its own, with a door
// onto the corridor and a double bed, wherever the floor takes one in a
// pass over its cells; their numbers are added to rooms. A room whose door
// is refused goes again.
void guest_rooms(Firm& inn, Floor& floor, std::vector<int32_t>& rooms)
{
    Layout* l = nullptr;
    for (int32_t y = 1; y < floor.height; ++y)
        for (int32_t x = 1; x < floor.width; ++x) {
            if (!l) {
                l = layout_list.get(inn.new_layout(1));
                l->width = 6, l->height = 5;
            }
            // Turned with the floor, as the room tool draws on it.
            const float dir = floor.direction;
            if (!floor.check_new_room(x, y, dir, l->number))
                continue;
            Room* r = room_list.get(floor.add_room_from_layout(x, y, dir, l->number));
            if (!r)
                continue;
            if (place(floor, *r, "DEMO\\DOOR01", r->x + 2, r->y, dir + quarter) &&
                place(floor, *r, "DEMO\\BED01", r->x + 2, r->y + 2, dir)) {
                rooms.push_back(r->number);
                l = nullptr;
            } else {
                floor.remove_room(*r);
            }
        }
}

// A guest of the customer lodged in the room on a cell of its own when the
// room has one free, as a check-in lodges it; in a full room it stands on
// the inner cell of its turn with the others there, lodged the same way.
bool lodge(Firm& inn, Customer& c, const Room& r, int32_t turn)
{
    c.lodging_firm = inn.number;
    if (c.spawn_in_room(r.number, 0))
        return true;
    Floor* f = floor_list.get(r.floor);
    auto* g = unit_array.get_as<UnitGuest>(
        inn.create_unit(unit_res.find(c.sex == 'M' ? "GUEST_M" : "GUEST_F")));
    if (!f || !g)
        return false;
    const int32_t cx = r.x + 1 + turn % (r.width - 2),
                  cy = r.y + 1 + turn / (r.width - 2) % (r.height - 2);
    float x = 0.0f, y = 0.0f;
    f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), x, y);
    g->set_position(x, y, f->position.z);
    g->set_floor_index(f->number);
    g->set_activity_state(Unit::state_idle);
    g->home_firm = g->firm = inn.number;
    g->block.room = r.number;
    g->block.admitted = 1;
    g->customer = c.number;
    c.unit = g->unit_number;
    g->release_order(c.nights);
    g->update_ratings();
    g->sum_moods();
    g->update_satisfaction();
    g->choose_carry_item_spot();
    return true;
}

// The guests, each a customer of the town booked into a room of the inn in
// turn for three nights and lodged there; the first dozen walk in from the
// entrance instead. False when the town or the inn refuses them.
bool fill(Firm& inn, const std::vector<int32_t>& rooms, int32_t guests)
{
    Town* town = town_array.current_town();
    if (!town)
        return false;
    for (int32_t n = 0; n < guests; ++n) {
        const Room& r = *room_list.get(rooms[static_cast<size_t>(n) % rooms.size()]);
        Customer& c = *town->customers.get(town->customers.add());
        c.town = town_array.current;
        c.sex = n % 2 ? 'F' : 'M';
        c.nights = 3;
        c.first_day = game_clock.day;
        c.booked_firm = inn.number;
        c.booked_layout = r.layout;
        if (n < arrivals ? !c.enter_firm(inn.number)
                         : !lodge(inn, c, r, n / static_cast<int32_t>(rooms.size())))
            return false;
    }
    return true;
}

// Every guest's position, by unit number.
std::vector<D3DVECTOR> guest_positions()
{
    std::vector<D3DVECTOR> out(static_cast<size_t>(unit_array.count()) + 1);
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        if (const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n)))
            out[static_cast<size_t>(n)] = g->position;
    return out;
}

// How many guests are at each activity, as "kind:count" words.
std::string activities()
{
    std::map<int32_t, int32_t> kinds;
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        if (const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(n)))
            ++kinds[g->action.kind];
    std::string out;
    for (const auto& [kind, count] : kinds)
        out += (out.empty() ? "" : " ") + std::to_string(kind) + ":" + std::to_string(count);
    return out;
}

// The frame without its input and its drawing, of frame_ms of game time
// whatever the bench's own pace (17: a sixtieth of a second at the normal
// speed).
[[gnu::noinline]] void game_work(uint32_t frame_ms = 17)
{
    game_sys.frame_real_time = frame_ms;
    game_sys.frame_game_time = frame_ms;
    game_sys.total_real_time += frame_ms;
    game_sys.total_game_time += frame_ms;
    game_sys.process();
    game_sys.advance();
}

void BM_HotelFrameGameWork(benchmark::State& state)
{
    const auto guests = static_cast<int32_t>(state.range(0));
    bool filled = false;
    double per_guest = 0.0;
    int32_t floors = 0;
    const bool ok = lobby_frames::in_lobby(false, true, [&] {
        lobby_frames::settle();
        Floor* lobby = floor_list.get(world_view.focus_floor);
        Firm* inn = lobby ? firm_list.get(lobby->firm) : nullptr;
        if (!inn)
            return;
        std::vector<int32_t> rooms;
        for (int32_t n = 1; n <= inn->floor_count(); ++n)
            if (Floor* f = inn->get_floor(n))
                guest_rooms(*inn, *f, rooms);
        floors = inn->floor_count();
        if (rooms.empty())
            return;
        inn->state = Firm::state_open;
        game_sys.set_speed(1.0f);
        const double before = allocated_bytes();
        filled = fill(*inn, rooms, guests);
        per_guest = (allocated_bytes() - before) / guests;
        if (!filled)
            return;
        // Four hours of the game at a fast pace: the guests go their ways.
        for (int i = 0; i < settle_frames; ++i)
            game_work(500);
        const std::vector<D3DVECTOR> from = guest_positions();
        const float minute = game_clock.minute;
        for (auto _ : state)
            game_work();
        const std::vector<D3DVECTOR> to = guest_positions();
        int32_t moved = 0;
        for (size_t n = 0; n < from.size() && n < to.size(); ++n)
            moved += from[n].x != to[n].x || from[n].y != to[n].y;
        state.counters["rooms"] = static_cast<double>(rooms.size());
        state.counters["moved"] = moved;
        state.counters["game_minutes"] = game_clock.minute - minute;
        state.SetLabel("activities " + activities());
    });
    if (!ok || !filled) {
        state.SkipWithError("the inn was not built or its guests not made");
        return;
    }
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes_per_guest"] = per_guest;
    state.counters["floors"] = floors;
}
BENCHMARK(BM_HotelFrameGameWork)->Arg(1000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelFrameGameWork)->Arg(10000)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelFrameGameWork)->Arg(50000)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
