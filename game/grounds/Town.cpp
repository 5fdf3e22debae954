/*
 * Runs the towns of a game, from choosing their rows to saving them. A town keeps its hotels as
 * firm numbers and looks each one up in firm_list when needed, so a number may outlive its firm
 * and lookups test for that. TownArray creates the towns, gives them their index and then binds
 * them to a row, which fills in customers and a world. Changing the current town goes through
 * TownArray::set_current, which has the old town leave before the new one enters. The array's step
 * methods pass game events on to the towns, whose demand sets the amounts handed to the customer
 * list.
 */
#include "grounds/Town.h"

#include "build/LandEdit.h"
#include "firms/Customer.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "firms/SavedImage.h"
#include "floors/Floor.h"
#include "grounds/GroundTables.h"
#include "grounds/Place.h"
#include "tables/FirmDefTables.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "ensound/GameMusic.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

TownArray town_array;

namespace {

// Tells the pointer array how to create, delete and number a town. The number lands in
// Town::index, which customers and firms store as their town.
PtrArray::Kind town_kind()
{
    return PtrArray::Kind{[]() -> void* { return new Town(); },
                          [](void* t) { delete static_cast<Town*>(t); },
                          [](void* t, int32_t n) { static_cast<Town*>(t)->index = n; }};
}

} // namespace

// ---- set-up

const TownRecord* Town::row() const
{
    return town_res.row(town_row);
}

// Index must already be set, because create_customers copies it into the customers. The row is
// stored first, since the later steps look it up through row().
void Town::init(int32_t r)
{
    town_row = r;
    const TownRecord* t = row();
    country = t ? t->country : 0;
    customers.init();
    draw_economy();
    reset_history();
    monthly_statistics();
    create_customers();
    create_world();
    // Element 8 is what has_start_camera tests, so a new town has no start camera until
    // set_start_camera gives one with a value above 0 there.
    start_camera[8] = 0.0f;
}

void Town::create_customers()
{
    const TownRecord* t = row();
    const int32_t volume = t ? static_cast<int32_t>(t->visitor_volume) : 0;
    // One customer for each 10000 of visitor volume, kept within 500 and 1000. A volume of 7500000
    // gives 750, and 2000000 gives 200, which is raised to 500. A missing row counts as 0 and also
    // gives 500.
    const int32_t n = std::clamp(volume / 10000, 500, 1000);
    customer_system.generate_many(n, customers, town_row);
    for (int32_t k = customers.count(); k >= 1; --k) {
        Customer* c = customers.get(k);
        if (!c)
            continue;
        c->town = index;
        c->generate();
        c->reset_stay();
    }
}

void Town::create_world()
{
    world = world_array.add_new();
    World* w = world_array.get(world);
    const TownRecord* t = row();
    if (w && t) {
        // The extra zero byte ends the string even when the name fills the record's whole field,
        // which need not hold a terminator.
        char name[sizeof t->world_name + 1] = {};
        std::memcpy(name, t->world_name, sizeof t->world_name);
        w->load(static_cast<int16_t>(world), name, name);
    }
}

void Town::free_world()
{
    if (!world_array.get(world)) {
        world = 0;
        return;
    }
    // The world is deselected before it is removed, so that world_array does not keep a removed
    // world as its current one.
    if (world_array.current_index == world)
        world_array.set_current(0);
    world_array.remove(world);
    world = 0;
}

// The order matters: leave and delete_hotels still need the firms, and the firms were placed in
// this town's world, so the world goes after them. The destructor calls this too.
void Town::free()
{
    leave();
    delete_hotels();
    free_world();
    hotels.clear(1);
    customers.clear();
}

void Town::set_start_camera(const float (&camera)[camera_floats])
{
    std::memcpy(start_camera, camera, sizeof start_camera);
}

// ---- the saved image

namespace {

// These two lists drive both save and load, so a field added here is written and read back alike.
// It must have the same name in Town and TownImage. Arrays are listed apart because they are
// copied with memcpy. The hotel and customer words are left out, as they only mark the lists that
// follow the record.
#define TOWN_SCALARS(X)                                                                            \
    X(index)                                                                                       \
    X(town_row)                                                                                    \
    X(country)                                                                                     \
    X(base_demand)                                                                                 \
    X(world)                                                                                       \
    X(selected_duzav)                                                                              \
    X(population)                                                                                  \
    X(upper_share)                                                                                 \
    X(income)                                                                                      \
    X(economy_state)                                                                               \
    X(wage_index)                                                                                  \
    X(spending_index)                                                                              \
    X(unemployment)
#define TOWN_ARRAYS(X)                                                                             \
    X(wish_table_a)                                                                                \
    X(wish_table_b)                                                                                \
    X(population_history)                                                                          \
    X(volume_history)                                                                              \
    X(previous_volume_history)                                                                     \
    X(population_growth_history)                                                                   \
    X(growth_history)                                                                              \
    X(unemployment_history)                                                                        \
    X(start_camera)

} // namespace

int Town::save(File& file) const
{
    TownImage image{};
#define COPY_SCALAR(f) image.f = f;
#define COPY_ARRAY(f) std::memcpy(image.f, f, sizeof image.f);
    TOWN_SCALARS(COPY_SCALAR)
    TOWN_ARRAYS(COPY_ARRAY)
#undef COPY_ARRAY
#undef COPY_SCALAR
    image.hotels = image.customers = 1;
    // The record, the hotel list and the customer list go out in the order load reads them, and
    // the first failure stops the rest.
    return file.write(&image, sizeof image) &&
                   saved_image::save_list(file, const_cast<Dynarr&>(hotels)) && customers.save(file)
               ? 1
               : 0;
}

int Town::load(File& file)
{
    constexpr const char* name = "town";
    TownImage image{};
    // The two list words must be 1 and the economy state within 0 to 4, or the image is refused
    // before any member is touched.
    if (!saved_image::read(file, &image, sizeof image, name) ||
        !saved_image::check(image.hotels, 1, 1, name, "hotel list") ||
        !saved_image::check(image.customers, 1, 1, name, "customer list") ||
        !saved_image::check(image.economy_state, 0, 4, name, "economy state"))
        return 0;
    // Hotels are read into a temporary list, so a failure here leaves the town's own list alone.
    // The customer load is the last step that can fail, and the scalars, arrays and hotels are
    // replaced only after it.
    Dynarr read_hotels(sizeof(int32_t), 30);
    if (!saved_image::read_list(file, read_hotels, sizeof(int32_t), 0, name) ||
        !customers.load(file))
        return 0;
#define COPY_SCALAR(f) f = image.f;
#define COPY_ARRAY(f) std::memcpy(f, image.f, sizeof image.f);
    // Index and world are restored as plain numbers. No world is created here, so the saved number
    // has to match the one in world_array.
    TOWN_SCALARS(COPY_SCALAR)
    TOWN_ARRAYS(COPY_ARRAY)
#undef COPY_ARRAY
#undef COPY_SCALAR
    // The room the list had, so that the game saves again as it was saved.
    hotels.clear(0);
    hotels.set_capacity(read_hotels.capacity());
    for (int32_t n = 1; n <= read_hotels.count(); ++n)
        hotels.add(read_hotels.element(n));
    return 1;
}

// ---- hotels

int32_t Town::hotel_at(int32_t n) const
{
    const auto* e = static_cast<const int32_t*>(hotels.element(n));
    return e ? *e : 0;
}

// Gives null both for an entry outside the list and for a number whose firm no longer exists, so
// callers test the result.
Firm* Town::get_duzav(int32_t n) const
{
    return firm_list.get(hotel_at(n));
}

void Town::append_duzav(int32_t firm)
{
    hotels.add(&firm);
}

void Town::remove_duzav_number(int32_t firm)
{
    // Going from the last entry down, a removal cannot disturb the numbers of the entries still to
    // be visited.
    for (int32_t n = hotels.count(); n >= 1; --n)
        if (hotel_at(n) == firm)
            hotels.remove(n);
}

void Town::delete_hotels()
{
    for (int32_t n = hotels.count(); n >= 1; --n) {
        const int32_t firm = hotel_at(n);
        if (firm_list.get(firm))
            firm_list.remove(firm);
        // This drops every equal entry, even when the firm itself was already gone. With the list
        // 7, 7 the first pass empties it, and hotel_at then gives 0 for the remaining n.
        remove_duzav_number(firm);
    }
}

int32_t Town::add_duzav(int32_t firm_row, int32_t group, int32_t place, float x, float y, float z,
                        float direction)
{
    const int32_t n = firm_list.add_new(firm_row);
    Firm* f = firm_list.get(n);
    if (!f)
        return 0;
    // The firm joins the list before update_base_demand runs, because base_demand depends on the
    // town having a hotel.
    append_duzav(n);
    f->town = index;
    f->place = place;
    f->viewed_floor = 0;
    f->group = group;
    // World, position and direction are set before build_structure, so the structure is built with
    // them in place.
    f->set_world(world_array.get(world));
    f->set_position(x, y, z);
    f->set_direction(direction);
    f->build_structure();
    update_base_demand();
    const FirmDefRow* r = firm_res.row(firm_row);
    const float cost = r ? r->setup_cost : 0.0f;
    // The same set-up cost goes to the group and to the firm. A missing group skips only its own
    // booking, and a missing row makes the cost 0.
    if (Group* g = group_list.get(group))
        g->move_money(2, 0, cost);
    f->move_between_accounts(2, 0, cost);
    if (r)
        f->set_name(r->head.name);
    return n;
}

int32_t Town::add_duzav_at_place(int32_t firm_row, int32_t group, int32_t place)
{
    // An unknown place is refused before any firm is created, so there is nothing to undo.
    const Place* p = place_list.get(place);
    if (!p)
        return 0;
    const D3DVECTOR at = p->get_position();
    return add_duzav(firm_row, group, place, at.x, at.y, at.z, p->get_direction());
}

// Can be lower than hotel_count(), which counts every entry, including firms of type 7 or 8 and
// numbers without a firm.
int32_t Town::count_hotels() const
{
    int32_t n = 0;
    for (int32_t k = 1; k <= hotels.count(); ++k)
        if (const Firm* f = get_duzav(k); f && !FirmType::is_type7_or_8(f->firm_row))
            ++n;
    return n;
}

int32_t Town::count_hotels_of_group(int32_t group) const
{
    int32_t n = 0;
    for (int32_t k = 1; k <= hotels.count(); ++k)
        if (const Firm* f = get_duzav(k);
            f && f->group == group && !FirmType::is_type7_or_8(f->firm_row))
            ++n;
    return n;
}

// Turns a firm number into its 1-based entry, the reverse of hotel_at. The first match wins, and 0
// means the firm is not in this town.
int32_t Town::hotel_position(int32_t firm) const
{
    for (int32_t k = 1; k <= hotels.count(); ++k)
        if (hotel_at(k) == firm)
            return k;
    return 0;
}

bool Town::skips_arrows(int32_t firm) const
{
    const Firm* f = firm_list.get(firm);
    return !f || FirmType::is_type7_or_8(f->firm_row);
}

void Town::next_duzav(int32_t step)
{
    const int32_t count = hotels.count();
    if (count == 0)
        return;
    // With no selection, or one that is not in the list, the walk starts from entry 1. That entry
    // is the starting point and not the result, so a step of 1 tries entry 2 first.
    int32_t s = selected_duzav ? hotel_position(selected_duzav) : 0;
    if (s == 0)
        s = 1;
    int32_t p = s;
    // The bound is needed because a larger step may never return to s. With 4 entries, s = 2 and
    // step 2, p goes 4, 1, 3, 1 and so on without meeting 2.
    for (int32_t walked = 0; walked <= count; ++walked) {
        p += step;
        if (p > count)
            p = 1;
        else if (p < 1)
            p = count;
        // A full round without another hotel keeps the selection, and the camera is still sent to
        // the hotel already selected.
        if (p == s)
            break;
        if (skips_arrows(hotel_at(p)))
            continue;
        selected_duzav = hotel_at(p);
        break;
    }
    const Firm* f = firm_list.get(selected_duzav);
    if (!f)
        return;
    if (view_input.land_edit)
        view_input.land_edit->deselect_place();
    if (!world_view.cameras)
        return;
    CamMan& m = world_view.cameras[world_view.view];
    // The target state is read first, so whatever is not set below keeps its value.
    CameraView t;
    m.get_target_state(t);
    t.focus = f->position;
    // The heading is pi / 4, or 45 degrees, and the pitch is 50 degrees in radians.
    t.heading = 0.7853982f;
    t.pitch = 0.8726646f;
    t.distance = camera_limits.max_zoom_ext;
    m.set_target_state(t);
}

// The same wrapping walk as next_duzav, but it changes neither the selection nor the camera. It
// returns 0 when the walk comes back to its start, so a lone hotel has no successor.
int32_t Town::duzav_after(int32_t firm, int32_t step) const
{
    const int32_t count = hotels.count();
    if (count == 0 || firm == 0)
        return 0;
    int32_t s = hotel_position(firm);
    if (s == 0)
        s = 1;
    int32_t p = s;
    for (int32_t walked = 0; walked <= count; ++walked) {
        p += step;
        if (p > count)
            p = 1;
        else if (p < 1)
            p = count;
        if (p == s)
            return 0;
        if (!skips_arrows(hotel_at(p)))
            return hotel_at(p);
    }
    return 0;
}

float Town::customer_share(int32_t group) const
{
    int32_t total = 0, count = 0;
    for (int32_t n = 1; n <= customers.count(); ++n) {
        const Customer* c = customers.get(n);
        // Customers with a leader are passed over, so a party counts once in both the total and
        // the count.
        if (!c || c->leader != 0)
            continue;
        ++total;
        const Firm* booked = firm_list.get(c->booked_firm);
        const Firm* current = firm_list.get(c->lodging_firm);
        // A booking outweighs the present lodging. A lead customer lodged with group 1 but booked
        // with group 2 counts for group 2 only, so nobody is counted for two groups.
        if ((booked && booked->group == group) || (!booked && current && current->group == group))
            ++count;
    }
    // With 30 of 200 lead customers this gives 15. Without lead customers it gives 0 and avoids a
    // division by zero.
    return total ? static_cast<float>(count) * 100.0f / static_cast<float>(total) : 0.0f;
}

float Town::firm_customer_share(int32_t firm) const
{
    int32_t total = 0, count = 0;
    for (int32_t n = 1; n <= customers.count(); ++n) {
        const Customer* c = customers.get(n);
        if (!c || c->leader != 0)
            continue;
        ++total;
        // Unlike customer_share, booking and lodging count equally here. Someone lodged in one
        // firm and booked at another counts for both, so the shares of several firms can add up to
        // more than 100.
        if (c->booked_firm == firm || c->lodging_firm == firm)
            ++count;
    }
    return total ? static_cast<float>(count) * 100.0f / static_cast<float>(total) : 0.0f;
}

// ---- current town and steps

void Town::enter()
{
    // The town's world becomes the current one before its firms rebuild their entrances.
    world_array.set_current(world);
    for (int32_t n = hotels.count(); n >= 1; --n)
        if (Firm* f = get_duzav(n))
            f->rebuild_entrances();
}

void Town::leave()
{
    for (int32_t n = hotels.count(); n >= 1; --n) {
        Firm* f = get_duzav(n);
        if (!f)
            continue;
        f->deactivate_floors();
        f->leave_scene();
        if (f->viewed_floor != 0) {
            // The floor is looked up before viewed_floor is cleared, since the number is needed to
            // find it. The view's focus is dropped only if it is on that very floor, so a focus
            // elsewhere stays.
            const Floor* shown = f->get_floor(f->viewed_floor);
            f->viewed_floor = 0;
            if (shown && world_view.focus_floor == shown->number)
                world_view.set_focus_floor(0);
        }
    }
}

void Town::frame_step()
{
    // The product is cut to a whole number, so a demand of 25 passes 150.
    customers.hourly_step(static_cast<int32_t>(6.0f * static_cast<float>(demand())));
}

void Town::daily_customers()
{
    const int32_t v = demand();
    PtrArray& firms = firm_list.array();
    // Walks all firms of the game and picks those with this town's index, rather than using the
    // hotel list. The counters are cleared before the daily customer update.
    for (int32_t n = firms.count(); n >= 1; --n)
        if (Firm* f = firms.get_as<Firm>(n); f && f->town == index)
            f->guests_today_count = 0;
    // Fractions are dropped: a demand of 12 gives 4.8 and passes 4.
    customers.daily_update(static_cast<int32_t>(0.4f * static_cast<float>(v)));
}

void Town::daily_step()
{
    // Spreads the monthly statistics over the days by town number: town 3 has its turn on day 3,
    // town 4 on day 4.
    if (game_clock.month_day % 30 == index % 30)
        monthly_statistics();
    for (int32_t n = hotels.count(); n >= 1; --n)
        if (Firm* f = get_duzav(n))
            f->daily_step();
}

// ---- the array

TownArray::TownArray() : list_(10, 0, town_kind()) {}

void TownArray::clear()
{
    // Deleting a town runs Town::free, which also removes its firms and its world. Current is
    // reset directly, without set_current, so no town is entered and the music is not restarted.
    list_.free();
    current = 0;
}

int32_t TownArray::add_town(int32_t row)
{
    // The town must be in the list before init, which hands its index on to the customers.
    const int32_t n = list_.add_new();
    if (Town* t = get(n))
        t->init(row);
    return n;
}

Town* TownArray::add_empty()
{
    return get(list_.add_new());
}

void TownArray::choose_towns(int32_t n)
{
    choose_towns(n, nullptr, 0);
}

void TownArray::choose_towns(int32_t n, const int32_t* scenario, int32_t scenario_count)
{
    const int32_t rows = town_res.count;
    int32_t next_entry = 0;
    // Candidates can be refused again and again, so the attempts are limited, and the result may
    // be fewer than n towns. Towns already in the array count towards n.
    for (int32_t attempt = 0; attempt < choose_attempts; ++attempt) {
        if (count() >= n || count() >= max_chosen)
            return;
        int32_t candidate = 0;
        bool random_draw = false;
        if (scenario && next_entry < scenario_count) {
            // Each scenario entry is used up even if it is then refused. Once the list is spent,
            // the chosen town applies only while the array is still empty, and after that the draw
            // is random.
            candidate = scenario[next_entry++];
        } else if (const int32_t chosen = game_settings.gs.town_choice;
                   count() == 0 && chosen != 0) {
            // The inner max keeps the upper bound at 1 or more, because clamp needs bounds in
            // order even when there are no rows.
            candidate = std::clamp(chosen, 1, std::max(rows, 1));
        }
        // An entry of 0 asks for a random row. Rows are numbered from 1, hence the added 1.
        if (candidate == 0) {
            candidate = misc.random(rows) + 1;
            random_draw = true;
        }
        if (!town_res.is_playable(candidate))
            continue;
        bool used = false, near = false;
        const TownRecord* c = town_res.row(candidate);
        for (int32_t k = 1; k <= count(); ++k) {
            const Town* t = get(k);
            if (!t)
                continue;
            used = used || t->town_row == candidate;
            const TownRecord* o = t->row();
            // Distance matters only for random draws, so scenario towns and the chosen town may
            // lie close to others. A row already in use is refused in every case.
            if (random_draw && o) {
                const int32_t lat = std::abs(c->latitude - o->latitude);
                const int32_t lon = std::abs(c->longitude - o->longitude);
                // Longitude wraps round the globe. For 170 and -175 the plain difference is 345,
                // so 360 - 345 = 15 is used. With a latitude difference of 4 the sum is 19 and the
                // town is too near, while with 5 it is 20 and accepted.
                near = near || lat + std::min(lon, 360 - lon) < 20;
            }
        }
        if (used || near)
            continue;
        add_town(candidate);
    }
}

void TownArray::set_current(int32_t n)
{
    // Choosing the current town again does nothing, so its firms are not taken out of the scene
    // and the music plays on.
    if (n == current)
        return;
    if (Town* t = current_town())
        t->leave();
    // The old town leaves while current still names it. A number without a town leaves no current
    // town, and the music restarts all the same.
    current = n;
    if (Town* t = current_town())
        t->enter();
    game_music.restart();
}

void TownArray::frame_step()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Town* t = get(n))
            t->frame_step();
}

void TownArray::daily_step()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Town* t = get(n))
            t->daily_step();
}

void TownArray::daily_customers()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Town* t = get(n))
            t->daily_customers();
}

void TownArray::roll_history_all()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Town* t = get(n))
            t->roll_history();
}

// Calls the customer lists directly. It is separate from frame_step, which hands each list an
// amount drawn from the town's demand.
void TownArray::frame_customers()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Town* t = get(n))
            t->customers.frame_step();
}

Customer* town_customer(int32_t town, int32_t n)
{
    const Town* t = town_array.get(town);
    return t ? t->customers.get(n) : nullptr;
}
