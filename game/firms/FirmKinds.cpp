// The spa and outdoor kinds' own operations: admission on a pass or the
// entry fee, passes bought on the way out, and the simulated visits of the
// outdoor kind with their item and pool outings.
#include "firms/FirmKinds.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "firms/Customer.h"
#include "firms/TimedRecord.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "grounds/Town.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/UsageRecord.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <algorithm>

namespace {

constexpr int32_t item_pick_weight = 40;

// A current pass of this spa lets the customer in without the entry price being taken; everyone
// else is charged it. The result is 0 only when the number leads to no unit, or to a unit without
// a customer.
int32_t spa_admit(Firm& spa, int32_t unit)
{
    Unit* u = unit_array.get(unit);
    Customer* c = u ? u->get_customer() : nullptr;
    if (!c)
        return 0;
    // Only a pass owned by this very firm counts. The holder of another firm's pass keeps it and
    // pays like anyone else, while an expired pass of this firm is dropped before the entry price
    // is charged.
    if (c->pass && c->pass->owner == spa.number) {
        if (!c->pass->is_expired()) {
            c->pass->use();
            return 1;
        }
        c->drop_pass();
    }
    u->add_money(spa.entry_price, spa.number, 0, 0);
    // Units of other classes are charged just the same but have none of these figures to bring up
    // to date.
    if (auto* g = dynamic_cast<UnitGuest*>(u)) {
        g->update_ratings();
        g->sum_moods();
        g->update_satisfaction();
    }
    return 1;
}

int32_t spa_leave(Firm& spa, int32_t unit)
{
    Unit* u = unit_array.get(unit);
    Customer* c = u ? u->get_customer() : nullptr;
    // Whoever still holds a pass, of whatever firm, is not offered another.
    if (!c || c->pass)
        return 1;
    const auto* g = dynamic_cast<const UnitGuest*>(u);
    // A guest pleased enough for what it can spend buys a pass.
    const float satisfaction = g ? g->block.satisfaction : 0.0f;
    // With satisfaction 50 a wealth of 69 gives -19 and buys, while 70 gives exactly -20 and does
    // not. A unit that is no UnitGuest counts as satisfaction 0, so it buys only with a wealth
    // below 20.
    if (satisfaction - static_cast<float>(c->wealth()) > -20.0f)
        if (const TimedRecord* offered = Customer::random_firm_pass(spa.number))
            c->take_pass(*offered);
    c->reset_stay();
    return 1;
}

// The first day on which the fast-forward of abstract mode ends.
bool last_simulated_day()
{
    // Stays true on later days too, for as long as the fast-forward is switched on.
    return game_sys.fast_forward && game_clock.day >= game_sys.fast_forward_day;
}

// One more user in a usage record, with the price as its takings.
void count_use(UsageRecord* r, int32_t price)
{
    if (!r)
        return;
    // A negative count is taken as 0, so a use on top of -1 gives 1 and not 0.
    r->daily_users[0] = std::max(r->daily_users[0], 0) + 1;
    r->income_this_month += static_cast<float>(price);
}

} // namespace

int32_t SpaFirm::admit_guest(int32_t unit)
{
    return spa_admit(*this, unit);
}

int32_t SpaFirm::guest_leaves(int32_t unit, uint8_t)
{
    return spa_leave(*this, unit);
}

int32_t FirmKindUnused::admit_guest(int32_t unit)
{
    return spa_admit(*this, unit);
}

int32_t FirmKindUnused::guest_leaves(int32_t unit, uint8_t)
{
    return spa_leave(*this, unit);
}

// Runs the whole visit in one call. 1 means the visit is over, also for a customer that cannot be
// found; 0 leaves the customer untouched, with nothing counted and no stay reset.
int32_t FirmKind7::customer_visit_step(int32_t customer)
{
    Customer* c = town_customer(town, customer);
    if (!c)
        return 1;
    switch (c->visit_purpose) {
    case 3:
        if (last_simulated_day())
            return 0;
        if (outdoor_floor_count() > 0)
            pool_outing(customer, outdoor_floor_number(1));
        break;
    case 12:
        if (last_simulated_day())
            return 0;
        break;
    case 13:
        if (outdoor_floor_count() > 0)
            item_outing(customer, outdoor_floor_number(1), 314);
        break;
    default:
        break;
    }
    // The outings' results are not looked at: the whole party counts as guests even when the pool
    // was full or no item was found.
    const int32_t persons = std::max(c->person_count(), 0);
    guests_today_count += persons;
    guests_this_month = static_cast<uint16_t>(guests_this_month + persons);
    for (int32_t m = c->party_size() - 1; m >= 0; --m)
        if (Customer* member = c->member(m))
            member->reset_stay();
    c->reset_stay();
    return 1;
}

int32_t FirmKind7::item_outing(int32_t, int32_t floor, int32_t item_type)
{
    const Floor* f = floor_list.get(floor);
    if (!f)
        return 0;
    Item* it = item_array.get(f->choose_item_of_type(item_type, item_pick_weight));
    if (!it)
        return 0;
    UsageRecord* r = it->linked_object();
    const int32_t price = it->price();
    // The thirtieth use of the day is still let in and the next one refused. An item without a
    // usage record has no limit and is not counted, but its price is still received.
    if (r && r->daily_users[0] >= item_user_limit)
        return 0;
    count_use(r, price);
    if (price != 0)
        receive_payment(price, 0, 0);
    return 1;
}

int32_t FirmKind7::pool_outing(int32_t customer, int32_t floor)
{
    const Customer* c = town_customer(town, customer);
    const Floor* f = floor_list.get(floor);
    if (!c || !f)
        return 0;
    Pool* pool = f->pool ? pool_sys.get(f->pool) : nullptr;
    if (!pool)
        return 0;
    // Goes from the last person down to the customer itself: with three persons p runs 2, 1, 0,
    // which picks member(1), member(0) and then c. Each person pays separately, so a 0 returned
    // midway leaves the earlier payments and uses in place.
    for (int32_t p = std::max(c->person_count(), 0) - 1; p >= 0; --p) {
        const Customer* person = p == 0 ? c : c->member(p - 1);
        // A missing member is treated as having the customer's own sex.
        const char sex = person ? person->sex : c->sex;
        const int32_t cabin = sex == 'M' ? 344 : 345;
        if (check_requirement(3, cabin, 0, 0, 0))
            return 0;
        check_requirement(1, cabin, 0, 0, 0);
        if (pool->tile_count <= 0)
            return 0;
        // Asks the requirement types in the order given and stops at the first nonzero answer, so
        // a later type is tried only after the earlier ones gave 0.
        auto chain = [this](std::initializer_list<int32_t> types, int32_t code) {
            for (int32_t t : types)
                if (check_requirement(t, code, 0, 0, 0))
                    return;
        };
        if (misc.random(2) == 0) {
            static constexpr int32_t seats[3] = {6, 224, 223};
            chain({3, 4, 2, 1}, seats[misc.random(3)]);
        }
        if (misc.random(3) == 0)
            chain({3, 4, 1}, misc.random(2) == 0 ? 297 : 304);
        if (misc.random(2) == 0)
            chain({3, 4, 1}, 299);
        UsageRecord* day = pool->usage.get();
        // Half the tiles is the day's limit, rounded down: a pool of 9 tiles takes 4 users and
        // refuses the fifth. Without a usage record there is no limit.
        if (day && day->daily_users[0] >= pool->tile_count / 2)
            return 0; // the pool is full
        count_use(day, pool->price);
        if (pool->price != 0)
            receive_payment(pool->price, 0, 0);
    }
    return 1;
}
