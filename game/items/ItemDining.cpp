// Dining tables: seats of the set, the serving order, dishes and seat
// values, the state record the scripts read, clearing and the coffee and
// restaurant tables.
#include "items/ItemDining.h"

#include "firms/Firm.h"
#include "firms/Group.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemPickGroup.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/RoomKinds.h"
#include "tables/FoodTables.h"
#include "tables/InteractionScriptRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t max_seats = ItemDiningTable::max_seats;
constexpr int32_t expense_account = 2;
constexpr int32_t cash_account = 0;

// The members of the item's set that exist, in set order; f returns false to stop.
template <class F> void for_each_member(const Item& item, F f)
{
    // An item without a set has no members, so f is never called. Set entries whose item no longer
    // exists are skipped and take up no place in the count.
    const ItemSet* set = item_set_array.get(item.item_set);
    if (!set) {
        return;
    }
    for (int32_t n : set->items) {
        if (Item* m = item_array.get(n)) {
            if (!f(*m)) {
                return;
            }
        }
    }
}

bool is_seat(const Item& m)
{
    return m.class_id() == ItemDiningTable::seat_class;
}

bool is_bench(const Item& m)
{
    return m.class_id() == ItemDiningTable::bench_class &&
           m.type_id() == ItemDiningTable::bench_type;
}

// The places a member adds to its table.
int32_t places_of(const Item& m)
{
    // A bench needs both the right class and the right type to count for two. Members such as the
    // table itself count for 0.
    return is_seat(m) ? 1 : is_bench(m) ? 2 : 0;
}

// The seats of the item's set; the seat order, dishes and values hold four.
int32_t set_seat_count(const Item& item)
{
    // The walk stops as soon as four places are reached. A bench after three single seats makes
    // the sum 5, so the result is still cut to 4.
    int32_t n = 0;
    for_each_member(item, [&n](const Item& m) {
        n += places_of(m);
        return n < max_seats;
    });
    return std::min(n, max_seats);
}

// Position n's cells on the item's floor hold the unit's cell.
bool position_holds(const Item& item, int32_t n, const Unit& u)
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Both edges belong to the position: a rectangle from x 3 to x 4 holds cells 3 and 4. A
    // position without a rectangle on this floor holds nobody.
    return item.interact_rect(n, item.floor, x1, y1, x2, y2) && u.cell_x >= x1 && u.cell_x <= x2 &&
           u.cell_y >= y1 && u.cell_y <= y2;
}

bool is_sitting_kind(const Item& item, int32_t n)
{
    const ItemDef* d = item.def();
    return d && d->interaction_is_kind3568(n);
}

bool valid_seat(int32_t seat)
{
    return seat >= 1 && seat <= max_seats;
}

int32_t dish_type(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    return d ? d->type_id : 0;
}

// Seat s (1..4) puts a nibble into byte (s - 1) / 2 of the record's four:
// odd seats the low half, even seats the high half.
void put_nibble(uint8_t* bytes, int32_t seat, int32_t value)
{
    // The other half of the byte is kept. Seat 4 with value 2 goes to the high half of byte 1 and
    // adds 0x20 there. Values above 15 lose their upper bits. The seat must be 1..4, which callers
    // ensure by looping up to the seat count.
    uint8_t& b = bytes[(seat - 1) / 2];
    const uint8_t v = static_cast<uint8_t>(value & 0x0F);
    b = seat % 2 ? static_cast<uint8_t>((b & 0xF0) | v) : static_cast<uint8_t>((b & 0x0F) | v << 4);
}

} // namespace

// ---- seats of the set

int32_t Item::set_seat_item(int32_t n, int32_t& side) const
{
    // Walks the set adding up places until the total reaches n, which counts from 1. With two
    // benches, seats 1 and 2 are sides 1 and 2 of the first, while seats 3 and 4 are sides 2 and 1
    // of the second. A single seat gives side 1. Past the last seat both the result and side are
    // 0.
    int32_t s = 0;
    int32_t found = 0;
    for_each_member(*this, [&](const Item& m) {
        s += places_of(m);
        if (s < n) {
            return true;
        }
        found = m.number;
        // Only totals of 2 and 4 are covered for benches. For a bench that ends on another total,
        // as after one single seat, side keeps the caller's value.
        if (!is_bench(m) || (s == 2 && n == 1) || (s == 4 && n == 4)) {
            side = 1;
        } else if ((s == 2 && n == 2) || (s == 4 && n == 3)) {
            side = 2;
        }
        return false;
    });
    if (!found) {
        side = 0;
    }
    return found;
}

// Returns the unit's rank among the sitting positions, not the position number itself: if only
// positions 2 and 5 are for sitting, a unit at 5 gets 2. Returns 0 for an unknown unit or one that
// sits at none of them.
int32_t Item::unit_interaction_slot(int32_t unit) const
{
    const Unit* u = unit_array.get_as<Unit>(unit);
    if (!u) {
        return 0;
    }
    int32_t rank = 0;
    for (int32_t n = 1; n <= interact_count(); ++n) {
        if (!is_sitting_kind(*this, n)) {
            continue;
        }
        ++rank;
        if (position_holds(*this, n, *u)) {
            return rank;
        }
    }
    return 0;
}

// Finds the member of the guest's party who sits opposite. The leader is tried first when the
// guest is a companion, then the companions from the last to the first. Units other than guests,
// and guests without anyone across, get 0.
int32_t Item::facing_partner(int32_t unit) const
{
    const auto* u = dynamic_cast<const UnitGuest*>(unit_array.get(unit));
    if (!u) {
        return 0;
    }
    const int32_t c = unit_interaction_slot(unit);
    const int32_t seats = set_seat_count(*this);
    // Both must sit at the table: a unit elsewhere has slot 0.
    auto across = [&](int32_t other) {
        const int32_t d = unit_interaction_slot(other);
        if (c == 0 || d == 0) {
            return false;
        }
        const int32_t gap = std::abs(d - c);
        // With four seats slots 1 and 3 or 2 and 4 face each other, with two seats slots 1 and 2.
        // Tables with one or three seats have no facing pair.
        return (seats == 4 && gap == 2) || (seats == 2 && gap == 1);
    };
    const UnitGuest* party = u;
    if (!u->is_leader() && !u->waits_for_room()) {
        party = u->leader();
        if (!party) {
            return 0;
        }
        if (party->unit_number != unit && across(party->unit_number)) {
            return party->unit_number;
        }
    }
    for (int32_t i = party->companion_count(); i >= 1; --i) {
        const UnitGuest* m = party->party_member(i - 1);
        if (m && m->unit_number != unit && across(m->unit_number)) {
            return m->unit_number;
        }
    }
    return 0;
}

// Gathers up to four positions of the given type that belong to the unit's seat and picks one at
// random, or returns 0 if there are none. For tables with neither two nor four seats all positions
// of the type qualify, even if the unit does not exist.
int32_t Item::place_for_unit(int32_t unit, int32_t type) const
{
    const ItemDef* d = def();
    if (!d) {
        return 0;
    }
    const int32_t seats = set_seat_count(*this);
    const Unit* u = unit_array.get_as<Unit>(unit);
    // Position j belongs to the seat of a position i the unit sits at: with
    // four seats their two lowest bits agree, with two the parity of i
    // differs from bit 1 of j - 1.
    auto belongs = [&](int32_t j) {
        if (seats != 4 && seats != 2) {
            return true;
        }
        if (!u) {
            return false;
        }
        for (int32_t i = 1; i <= interact_count(); ++i) {
            if (!is_sitting_kind(*this, i) || !position_holds(*this, i, *u)) {
                continue;
            }
            // With four seats a unit at position 2 may use 6 or 10, as the lowest two bits agree.
            // With two seats an odd position goes with 1, 2, 5 and 6, an even one with 3, 4, 7 and
            // 8.
            if (seats == 4 ? (i & 3) == (j & 3) : (i & 1) != (((j - 1) >> 1) & 1)) {
                return true;
            }
        }
        return false;
    };
    constexpr int32_t max_candidates = 4;
    int32_t candidates[max_candidates] = {};
    int32_t count = 0;
    for (int32_t j = 1; j <= interact_count() && count < max_candidates; ++j) {
        if (d->interaction_is_kind(j, type) && belongs(j)) {
            candidates[count++] = j;
        }
    }
    // The count is tested first, so a random pick is never asked for among zero candidates.
    return count ? candidates[misc.random(count)] : 0;
}

// ---- the table

void ItemDiningTable::refresh_children()
{
    // The meal's state goes back to empty before the base class does its own refresh: no order,
    // dishes or seat values remain.
    laid = needs_clearing = 0;
    std::memset(seat_order, 0, sizeof seat_order);
    clear_entries();
    clear_seat_values();
    Item::refresh_children();
}

bool ItemDiningTable::is_available()
{
    return Item::is_available() && !is_laid();
}

// Starts a meal by drawing a serving order in pairs: each first place is random and the place
// after it goes to that seat's partner. With four seats a draw of 2 is followed by 4, then 1 and 3
// in either order. With fewer seats the unused end of seat_order stays 0. Dishes and values of the
// last meal are dropped.
void ItemDiningTable::lay()
{
    laid = 1;
    const int32_t n = seat_count();
    std::memset(seat_order, 0, sizeof seat_order);
    uint8_t pool[max_seats] = {};
    int32_t left = n;
    for (int32_t i = 0; i < n; ++i) {
        pool[i] = static_cast<uint8_t>(i + 1);
    }
    // With four seats the partner sits across (1 with 3, 2 with 4), with
    // two or three beside.
    auto partners = [n](int32_t a, int32_t b) {
        if (n == 4) {
            return b == (a <= 2 ? a + 2 : a - 2);
        }
        return b == a - 1 || b == a + 1;
    };
    for (int32_t k = 0; k < n; ++k) {
        int32_t take = 0;
        if (k % 2 == 0) {
            take = misc.random(left);
        } else {
            for (int32_t i = 0; i < left; ++i) {
                if (partners(seat_order[k - 1], pool[i])) {
                    take = i;
                    break;
                }
            }
        }
        seat_order[k] = pool[take];
        // The last free seat fills the gap, so the first left entries are always the seats not yet
        // drawn. Taking 2 from 1 2 3 4 leaves 1 4 3.
        pool[take] = pool[left - 1];
        --left;
    }
    clear_entries();
    clear_seat_values();
}

// The table stays marked for clearing until reset_tableware() or refresh_children() removes the
// mark; lay() does not touch it.
void ItemDiningTable::finish_meal()
{
    laid = 0;
    needs_clearing = 1;
}

// Puts each slot of each pick group back to its default. Groups and slots count from 1, and a
// group that cannot be found is passed over by the test of g in the inner loop.
void ItemDiningTable::reset_tableware()
{
    needs_clearing = 0;
    for (int32_t i = 1; i <= pick_group_count; ++i) {
        const PickGroupEntry* g = PickableItemGroup::get(*this, i);
        for (int32_t j = 1; g && j <= g->slot_count; ++j) {
            PickableItemGroup::set_slot(*this, i, j, PickableItemGroup::slot_default(*this, i, j));
        }
    }
}

// A dish is held in 16 bits, with 0 for none. Seats outside 1..4 are ignored here and read as 0 in
// entry(), so callers need not check the number.
void ItemDiningTable::set_entry(int32_t seat, int32_t def)
{
    if (valid_seat(seat)) {
        dishes[seat - 1] = static_cast<uint16_t>(def);
    }
}

int32_t ItemDiningTable::entry(int32_t seat) const
{
    return valid_seat(seat) ? dishes[seat - 1] : 0;
}

void ItemDiningTable::clear_entries()
{
    std::memset(dishes, 0, sizeof dishes);
}

void ItemDiningTable::set_seat_value(int32_t seat, int32_t value)
{
    if (valid_seat(seat)) {
        seat_values[seat - 1] = static_cast<uint8_t>(value);
    }
}

int32_t ItemDiningTable::get_seat_value(int32_t seat) const
{
    return valid_seat(seat) ? seat_values[seat - 1] : 0;
}

void ItemDiningTable::clear_seat_values()
{
    std::memset(seat_values, 0, sizeof seat_values);
}

// k counts from 0, unlike the seat numbers it returns. The result is 0 outside the array and for
// places past the number of seats laid.
int32_t ItemDiningTable::seat_in_order(int32_t k) const
{
    return k >= 0 && k < max_seats ? seat_order[k] : 0;
}

int32_t ItemDiningTable::seat_count() const
{
    return set_seat_count(*this);
}

bool ItemDiningTable::any_seat_in_use() const
{
    bool used = false;
    for_each_member(*this, [&used](const Item& m) {
        const int32_t c = m.class_id();
        // Overwritten for each member, which works because the walk stops at the first seat in
        // use. Without a set or a seat the result stays false. Benches count by class alone here,
        // whatever their type.
        used = (c == seat_class || c == bench_class) && m.is_in_use();
        return !used;
    });
    return used;
}

int32_t ItemDiningTable::seat_item(int32_t n) const
{
    // Given a value up front because set_seat_item may leave it untouched; the side itself is not
    // needed.
    int32_t side = 0;
    return set_seat_item(n, side);
}

// Puts def on each place and pays its cost once per place changed. With four places, one of them
// already holding def, and a cost of 5, three payments of 5 are made. Clearing with 0 is free.
// Without a firm the places still change but nothing is paid.
void ItemDiningTable::set_all_tableware(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    const float price = d ? static_cast<float>(d->cost) : 0.0f;
    Firm* f = firm_of();
    Group* g = f ? group_list.get(f->group) : nullptr;
    for (int32_t i = 1; i <= pickable_count; ++i) {
        if (itempick_code(i) == def) {
            continue;
        }
        itempick_set(i, def);
        if (def == 0) {
            continue;
        }
        if (g) {
            g->move_money(expense_account, cash_account, price);
        }
        if (f) {
            f->move_between_accounts(expense_account, cash_account, price);
        }
    }
}

void ItemDiningTable::serve_dishes(bool saucers)
{
    // Seats and pick groups are matched by number, so only numbers that exist on both sides are
    // served. Four groups with two seats serve two.
    const int32_t n = std::min<int32_t>(pick_group_count, seat_count());
    const int32_t plate = saucers ? item_res.find("CoffeePlate") : 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t dish = entry(i);
        if (!dish) {
            continue;
        }
        PickableItemGroup::set_slot(*this, i, 1, dish);
        // The plate goes into slot 3 beside the dish in slot 1, and only for dishes of the saucer
        // type. Seats without a dish keep all their slots.
        if (saucers && dish_type(dish) == saucer_dish_type) {
            PickableItemGroup::set_slot(*this, i, 3, plate);
        }
    }
}

// Returns the first position of the type where the unit stands, but only while hand2_busy() holds
// for it; otherwise 0.
int32_t ItemDiningTable::place_of_unit_type(int32_t unit, int32_t type) const
{
    const Unit* u = unit_array.get_as<Unit>(unit);
    const ItemDef* d = def();
    if (!u || !u->hand2_busy() || !d) {
        return 0;
    }
    for (int32_t n = 1; n <= interact_count(); ++n) {
        if (d->interaction_is_kind(n, type) && position_holds(*this, n, *u)) {
            return n;
        }
    }
    return 0;
}

// Writes two nibbles for each seat: bytes 0 and 1 tell whether the seat value is nonzero, bytes 2
// and 3 hold 0 for no dish, 1 for a dish and 2 for one of the saucer type. A plain dish at seat 1
// and a saucer dish at seat 2 make byte 2 0x21. The record must not be null.
void ItemDiningTable::store_seat_states(InteractionRef* record)
{
    const int32_t n = seat_count();
    for (int32_t s = 1; s <= n; ++s) {
        put_nibble(record->item_states, s, get_seat_value(s) != 0 ? 1 : 0);
        const int32_t dish = entry(s);
        const int32_t code = !dish ? 0 : dish_type(dish) == saucer_dish_type ? 2 : 1;
        put_nibble(record->item_states + 2, s, code);
    }
}

// Does nothing for a clean table or in a room of another type code. The casts then find which room
// class the call goes to, as each has its own summon method.
void ItemDiningTable::call_staff_in_kind(int32_t kind)
{
    if (is_clean()) {
        return;
    }
    Room* r = room_of();
    if (!r || r->type_code != kind) {
        return;
    }
    // The serving rooms send their staff.
    if (auto* k2 = dynamic_cast<RoomKind2*>(r)) {
        k2->summon_staff_to_item(number);
    } else if (auto* k3 = dynamic_cast<RoomKind3*>(r)) {
        k3->summon_staff_to_item(number);
    } else if (auto* k4 = dynamic_cast<RoomKind4*>(r)) {
        k4->summon_staff_to_item(number);
    }
}

int ItemDiningTable::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // The layout is laid, needs_clearing, the order from byte 2, the dishes from 6 and the seat
    // values from 14. load() uses the same offsets, so a change in one must be made in both. The
    // block starts zeroed, so bytes not filled below are written as 0.
    uint8_t block[block_size] = {};
    block[0] = laid;
    block[1] = needs_clearing;
    std::memcpy(block + 2, seat_order, sizeof seat_order);
    std::memcpy(block + 6, dishes, sizeof dishes);
    std::memcpy(block + 14, seat_values, sizeof seat_values);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemDiningTable::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    // Read in full before a member is changed, so a failed read leaves the table's own fields as
    // they were.
    if (!file.read(block, block_size)) {
        return 0;
    }
    laid = block[0];
    needs_clearing = block[1];
    std::memcpy(seat_order, block + 2, sizeof seat_order);
    std::memcpy(dishes, block + 6, sizeof dishes);
    std::memcpy(seat_values, block + 14, sizeof seat_values);
    return 1;
}

// ---- the table of room kind 4

void ItemDiningTableB::refresh_attachments()
{
    Item::refresh_attachments();
    call_staff_in_kind(4);
}

// The null test is needed here because store_seat_states writes to the record without checking it.
void ItemDiningTableB::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    Item::store_pick_mask(record);
    store_seat_states(record);
}

void ItemDiningTableB::script_command(uint8_t code, const uint8_t*)
{
    if (code == 1) {
        reset_tableware();
    } else if (code == 2) {
        serve_dishes(false);
    }
}

// The empty block follows the table's data, and load() has to read the two in the same order.
int ItemDiningTableB::save(File& file)
{
    return ItemDiningTable::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemDiningTableB::load(File& file)
{
    return ItemDiningTable::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- the coffee table

void ItemCoffeeTable::refresh_attachments()
{
    Item::refresh_attachments();
    call_staff_in_kind(3);
}

void ItemCoffeeTable::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    Item::store_pick_mask(record);
    store_seat_states(record);
}

// Codes 1 and 2 match the table of room kind 4, except that dishes come with saucers. Code 3 takes
// a pick group number from data[1] and switches on the item in that group's slot 2, provided it
// has the lamp type and is a device of the expected class.
void ItemCoffeeTable::script_command(uint8_t code, const uint8_t* data)
{
    if (code == 1) {
        reset_tableware();
    } else if (code == 2) {
        serve_dishes(true);
    } else if (code == 3 && data) {
        Item* lamp = item_array.get(PickableItemGroup::slot_item(*this, data[1], 2));
        if (lamp && lamp->type_id() == lamp_type) {
            if (auto* device = dynamic_cast<ItemClass15*>(lamp)) {
                device->switch_on();
            }
        }
    }
}

int ItemCoffeeTable::save(File& file)
{
    return ItemDiningTable::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemCoffeeTable::load(File& file)
{
    return ItemDiningTable::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- the restaurant table

namespace {

// What a seat's food asks to eat with, for the scripts: 1 knife and fork
// (and for an empty seat), 2 fork alone, 3 spoon, 0 anything else.
int32_t food_code(int32_t food)
{
    if (!food) {
        return 1;
    }
    const FoodRow* r = food_res.row(food);
    const uint8_t f = r ? r->tableware : 0;
    // Both low bits must be tested before bit 0x1 alone, or knife and fork would come out as fork.
    // Flags 0x5 give 2, since the fork is tested before the spoon, and 0x2 by itself gives 0.
    if ((f & 0x3) == 0x3) {
        return 1;
    }
    if (f & 0x1) {
        return 2;
    }
    return f & 0x4 ? 3 : 0;
}

} // namespace

void ItemRestaurantTable::refresh_attachments()
{
    Item::refresh_attachments();
    call_staff_in_kind(2);
}

void ItemRestaurantTable::refresh_children()
{
    glasses = 0;
    std::memset(foods, 0, sizeof foods);
    ItemDiningTable::refresh_children();
}

// Uses the same four bytes as the other tables but with other meanings: the first two hold the
// food code in place of the seat value. The last two hold 2 or 1 for a drink as usual, and for a
// seat without one whether the glasses are laid.
void ItemRestaurantTable::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    Item::store_pick_mask(record);
    const int32_t n = seat_count();
    for (int32_t s = 1; s <= n; ++s) {
        put_nibble(record->item_states, s, food_code(seat_food(s)));
        const int32_t dish = entry(s);
        const int32_t drink = dish ? (dish_type(dish) == saucer_dish_type ? 2 : 1) : glasses_laid();
        put_nibble(record->item_states + 2, s, drink);
    }
}

// Here the command is the first data byte and the code argument is ignored, unlike in the other
// two tables; without data there is no command.
void ItemRestaurantTable::script_command(uint8_t, const uint8_t* data)
{
    if (!data) {
        return;
    }
    switch (data[0]) {
    case 1:
        reset_tableware();
        break;
    case 2:
        serve_plates();
        serve_drinks();
        break;
    case 3:
        lay_glasses();
        break;
    default:
        break;
    }
}

// The base lays the table and clears the dishes; foods and glasses belong to this class and have
// to be cleared here, or the new meal would begin with the old orders.
void ItemRestaurantTable::lay()
{
    ItemDiningTable::lay();
    std::memset(foods, 0, sizeof foods);
    glasses = 0;
}

void ItemRestaurantTable::set_seat(int32_t seat, int32_t food)
{
    if (valid_seat(seat)) {
        foods[seat - 1] = static_cast<uint16_t>(food);
    }
}

int32_t ItemRestaurantTable::seat_food(int32_t seat) const
{
    return valid_seat(seat) ? foods[seat - 1] : 0;
}

// The item that the seat's food is served on, or 0 if the food has no row.
int32_t ItemRestaurantTable::seat_tableware(int32_t seat) const
{
    const FoodRow* r = food_res.row(seat_food(seat));
    return r ? r->item : 0;
}

bool ItemRestaurantTable::seat_needs_glass(int32_t seat) const
{
    return seat_tableware(seat) != 0 || entry(seat) != 0;
}

void ItemRestaurantTable::serve_plates()
{
    const int32_t n = std::min<int32_t>(pick_group_count, seat_count());
    for (int32_t i = 1; i <= n; ++i) {
        if (const int32_t plate = seat_tableware(i)) {
            PickableItemGroup::set_slot(*this, i, 1, plate);
        }
    }
}

// An ordered drink goes into slot 2. A seat without one gets an empty glass only if its food comes
// with tableware, so seats with neither keep the slot as it is.
void ItemRestaurantTable::serve_drinks()
{
    glasses = 1;
    const int32_t n = std::min<int32_t>(pick_group_count, seat_count());
    const int32_t glass = item_res.find("ResGlass");
    for (int32_t i = 1; i <= n; ++i) {
        if (const int32_t dish = entry(i)) {
            PickableItemGroup::set_slot(*this, i, 2, dish);
        } else if (seat_needs_glass(i)) {
            PickableItemGroup::set_slot(*this, i, 2, glass);
        }
    }
}

// Gives a glass to seats with a drink too. serve_drinks() later puts the drink into the same slot
// 2 and so replaces that glass.
void ItemRestaurantTable::lay_glasses()
{
    glasses = 1;
    const int32_t n = std::min<int32_t>(pick_group_count, seat_count());
    const int32_t glass = item_res.find("ResGlass");
    for (int32_t i = 1; i <= n; ++i) {
        if (seat_needs_glass(i)) {
            PickableItemGroup::set_slot(*this, i, 2, glass);
        }
    }
}

// Finds a position of type 1 for the seat. With four seats, seat 3 takes the third such position.
// With two seats each has a pair to choose from at random: seat 1 the first or second, seat 2 the
// third or fourth. Other seat counts, or too few positions, give 0.
int32_t ItemRestaurantTable::seat_position(int32_t seat) const
{
    const ItemDef* d = def();
    const int32_t seats = seat_count();
    if (!d || seat < 1 || (seats != 4 && seats != 2)) {
        return 0;
    }
    // The wanted rank among the positions of interaction type 1.
    const int32_t rank = seats == 4 ? seat : 2 * seat - 1 + misc.random(2);
    int32_t k = 0;
    for (int32_t n = 1; n <= interact_count(); ++n) {
        // The order of the test matters: k grows only for positions of the right type, so it
        // counts ranks and not position numbers.
        if (d->interaction_is_kind1(n) && ++k == rank) {
            return n;
        }
    }
    return 0;
}

int ItemRestaurantTable::save(File& file)
{
    if (!ItemDiningTable::save(file)) {
        return 0;
    }
    // Byte 0 holds the glasses mark and the foods follow from byte 1. This block comes after the
    // one of the base class, and load() must read both in that order.
    uint8_t block[block_size] = {};
    block[0] = glasses;
    std::memcpy(block + 1, foods, sizeof foods);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemRestaurantTable::load(File& file)
{
    if (!ItemDiningTable::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    glasses = block[0];
    std::memcpy(foods, block + 1, sizeof foods);
    return 1;
}
