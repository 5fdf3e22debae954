// A simulated party's use of a hotel's spa (kind 5), its timed rooms (kinds
// 7, 8, 9 and 10) and the meeting areas of its kind-6 rooms: the checks of
// what each person meets there, the minutes spent, and the charges for
// them. Persons are served from the last member to the lead customer.
#include "firms/DuzavFirm.h"
#include "firms/DuzavFirmParty.h"

#include "activities/ActivityTables.h"
#include "firms/Customer.h"
#include "firms/FirmKinds.h"
#include "firms/FirmList.h"
#include "firms/Service.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomKinds.h"
#include "rooms/RoomTables.h"
#include "tables/TaskRes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using namespace duzav_party;

// These two kinds sit just below the spa's treatment areas, whose kinds run from 22 to 29.
// changing_room picks one of the two by the person's sex.
constexpr int32_t changing_male = 20;
constexpr int32_t changing_female = 21;
constexpr int32_t spa_budget_row = 44;
constexpr int32_t spa_task_group = 2;
constexpr int32_t washroom_task = 55;

// Adds n to the area's first daily count and does nothing when the area doesn't exist. A negative
// count is treated as zero first, so -1 plus 2 users gives 2, not 1.
void add_area_users(int32_t layout_area, int32_t n)
{
    if (LayoutArea* a = layout_area_list.get(layout_area)) {
        const int32_t used = a->daily_uses[0];
        a->daily_uses[0] = (used > 0 ? used : 0) + n;
    }
}

// Rounds to the nearest hour but never below one, so 0 or 20 minutes give 1 hour, 89 give 1 and 90
// give 2. Prices and price factors can therefore rely on at least one hour.
int32_t hours_of(int32_t minutes)
{
    return std::max(static_cast<int32_t>(std::lround(static_cast<double>(minutes) / 60.0)), 1);
}

// A duration from the task row's bounds; none without the row.
int32_t task_minutes(int32_t row)
{
    const TaskRow* r = task_res.row(row);
    return r ? random_between_row_bounds(*r) : 0;
}

// A missing row gives a budget of 0. spend then runs no step and returns 0, and hours_of still
// turns that into one hour.
int32_t activity_minutes(int32_t activity)
{
    const ActivityRow* row = activity_res.row(activity);
    return row ? row->hours * 60 : 0;
}

// Spends the budget in steps; the minutes spent. A step takes at least a
// minute, so a row of zero bounds cannot hold the game.
template <class Step> int32_t spend(int32_t budget, Step step)
{
    int32_t spent = 0;
    // The last step may run past the budget, and its full length counts: a budget of 60 with steps
    // of 25 ends after three steps with 75 spent.
    while (budget > 0) {
        const int32_t m = std::max(step(), 1);
        budget -= m;
        spent += m;
    }
    return spent;
}

// A task drawn from the group by weight; 0 when the group weighs nothing.
int32_t draw_task(const TaskGroup& g)
{
    // The guard also keeps misc.random from being called with a range of zero or less.
    if (g.weight_sum <= 0)
        return 0;
    int32_t left = misc.random(g.weight_sum);
    // Walks the rows, subtracting each weight until the draw goes below zero. With weights 3, 5
    // and 2, a draw of 4 leaves 1 after the first row and -4 after the second, so the second task
    // is chosen. A row without a table entry weighs nothing and can't be chosen.
    for (int32_t i = 0; i < std::min(g.count, TaskRes::group_rows); ++i) {
        const TaskRow* r = task_res.row(g.rows[i]);
        left -= r ? r->weight : 0;
        if (left < 0)
            return g.rows[i];
    }
    // Reached when the rows' weights add up to less than weight_sum and the draw falls in the gap.
    // The caller takes 0 as the end of the person's visit.
    return 0;
}

// The requirements every timed room and the spa judge on arrival.
void judge_room(Firm& firm, const Layout& l, int32_t layout)
{
    // The answers are not used: these two checks don't turn the party away, unlike the checks
    // whose result leads to a return.
    firm.check_requirement(10, l.kind, layout, 0, 0);
    firm.check_requirement(16, l.kind, layout, 0, 0);
}

// One person's charge in a timed room: its price for the minutes spent at
// the customer's price factor, and its cost.
template <class R>
void charge_timed(Firm& firm, const R& room, float factor, int32_t layout, int32_t spent)
{
    // The factor applies to the price alone, not to the cost. The cast drops the fraction, so a
    // price of 45 at factor 1.5 is paid as 67.
    firm.receive_payment(
        static_cast<int32_t>(
            static_cast<float>(room.layout_price(static_cast<int16_t>(layout), spent)) * factor),
        room.random_cost(spent), room.number);
}

// One person's charge for the hours in a meeting area, at the area's price.
void charge_meeting_area(Firm& firm, const Room& room, int32_t area, int32_t hours)
{
    // No customer price factor enters here. visit_area_kind31 needs one and so makes its own
    // payment.
    firm.receive_payment(room.meeting_area_price(static_cast<int16_t>(area), hours),
                         room.meeting_area_cost(area, hours), room.number);
}

// The first room area of the kind in the layout's first room; its layout
// area, 0 for none.
int32_t first_area_of_kind(const Room& room, int32_t kind)
{
    // Callers look the returned number up in layout_area_list and leave when the lookup gives
    // null, which is how a room without such an area ends the visit.
    const RoomArea* a = room.find_area_of_kind(kind);
    return a ? a->layout_area : 0;
}

} // namespace

// Checks what one person meets in a changing room. The spa calls it with deep false and the kind-9
// room with deep true, which adds requirement 4 to the three occasional chains. It returns
// nothing, so a failure here doesn't stop the caller's visit.
void DuzavFirm::changing_room(char sex, int32_t layout, bool deep)
{
    const Layout* l = layout_list.get(layout);
    // Any value other than 'M' leads to the female area.
    const int32_t kind = sex == 'M' ? changing_male : changing_female;
    if (!l || check_requirement(11, kind, layout, 0, 0))
        return;
    // An area is picked only after requirement 11 has passed for the kind, and a pick of 0 means
    // there is none to use.
    const int32_t a = l->pick_area_of_kind(kind);
    if (!a || check_requirement(7, whole_area_class, layout, a, 0))
        return;
    // Type 105 is checked on every visit that gets this far. The three types below are each
    // checked about one time in five, independently, so a visit may meet none or all of them.
    check_chain({3, 4, 1}, 105, layout, a);
    if (misc.random(5) == 0)
        deep ? check_chain({3, 4, 1}, 207, layout, a) : check_chain({3, 1}, 207, layout, a);
    if (misc.random(5) == 0)
        deep ? check_chain({3, 4, 1}, 216, layout, a) : check_chain({3, 1}, 216, layout, a);
    if (misc.random(5) == 0)
        deep ? check_chain({3, 4, 2, 1}, 148, layout, a) : check_chain({3, 2, 1}, 148, layout, a);
}

// Each person draws weighted tasks until a budget of minutes runs out. Every task either costs
// minutes or is marked as used so that its next draw costs 5, which is what brings the loop to an
// end. A treatment is paid for only after its area has passed all checks. The result is 1 once the
// room is found, even if nobody took a treatment.
int32_t DuzavFirm::visit_room_kind5(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const auto* room = room_to_visit<const RoomKind5>(*this, layout, l);
    if (!room)
        return 0;
    judge_room(*this, *l, layout);
    const TaskGroup* group = task_res.group(spa_task_group);
    for (int32_t p = persons_of(c) - 1; p >= 0; --p) {
        const char sex = person_at(c, p).sex;
        // The budget is drawn anew for each person. Without the row it is 0, and that person does
        // nothing.
        int32_t budget = task_minutes(spa_budget_row);
        // One mark for each row of the group, fresh for each person, so two persons can take the
        // same treatment but one person doesn't take it twice.
        std::array<bool, TaskRes::group_rows> used{};
        int32_t areas_used = 0;
        while (budget > 0 && group) {
            const int32_t task = draw_task(*group);
            if (task == 0)
                break;
            // draw_task returns a nonzero task only from the group's first group_rows entries, so
            // the search finds it and the index stays inside the array.
            const auto* at = std::find(group->rows, group->rows + TaskRes::group_rows, task);
            bool& mark = used[static_cast<size_t>(at - group->rows)];
            // A repeated draw costs 5 minutes. Once the useful tasks are used up, these small
            // costs still run the budget down.
            if (mark) {
                budget -= 5;
                continue;
            }
            mark = true;
            // A failure here ends the visit for this person only; the outer loop goes on with the
            // next one.
            if (check_requirement(7, 40, layout, 0, 0))
                break;
            if (task == washroom_task) {
                washroom_visit(sex, layout, washroom_male, washroom_female, {3, 1});
                budget -= 20;
                continue;
            }
            // Other tasks cost no minutes on their first draw. They are already marked, so drawing
            // them again costs 5.
            if (task < 47 || task > 54)
                continue;
            // Maps the eight treatment tasks to area kinds: 47 becomes 22 and 54 becomes 29.
            const int32_t kind = task - 25;
            if (check_requirement(11, kind, layout, 0, 0))
                continue;
            const int32_t a = l->pick_area_of_kind(kind);
            if (!a) {
                budget -= 5;
                continue;
            }
            // Guests change before their first area, and half the time
            // before their second.
            if (areas_used == 0 || (areas_used == 1 && misc.random(2) == 0)) {
                // The counter moves only when someone changes. After the first change it is 1, and
                // each later area tosses a coin until a second change makes it 2; from then on
                // there is no more changing.
                changing_room(sex, layout, false);
                ++areas_used;
            }
            if (check_requirement(7, whole_area_class, layout, a, 0))
                continue;
            // Any nonzero chain result counts as failed here, while the timed rooms below compare
            // with 1.
            int32_t failed = 0;
            switch (task) {
            case 47:
                failed = check_chain({7, 8, 5}, 6, layout, a);
                break;
            case 48:
                failed = check_chain({3, 4, 1}, 107, layout, a);
                break;
            case 49: {
                // Splits the treatment three ways: draws below 33 check type 205, 33 to 65 check
                // class 62 through the other chain, and 66 and up check type 199.
                const int32_t d = misc.random(100);
                failed = d < 33    ? check_chain({3, 4, 2, 1}, 205, layout, a)
                         : d >= 66 ? check_chain({3, 4, 2, 1}, 199, layout, a)
                                   : check_chain({7, 8, 6, 5}, 62, layout, a);
                break;
            }
            case 50:
                // The chain for 279 runs only when the one for 145 returns zero.
                failed =
                    check_chain({4, 3}, 145, layout, a) ? 1 : check_chain({3, 1}, 279, layout, a);
                break;
            case 51:
                failed = check_chain({3, 4, 1}, 6, layout, a);
                break;
            case 52:
                failed = check_chain({3, 4, 1}, 285, layout, a);
                break;
            case 53:
                failed = check_chain({3, 4, 1}, 229, layout, a);
                break;
            default:
                failed = check_chain({3, 4}, 233, layout, a);
                break;
            }
            // A failed treatment still costs 20 minutes, but brings no payment and doesn't count
            // as a use of the area.
            if (failed) {
                budget -= 20;
                continue;
            }
            add_area_users(a, 1);
            const int32_t minutes = task_minutes(task);
            const int32_t hours = hours_of(minutes);
            // The factor for the area's own kind comes first. Exactly 1.0 is taken as nothing
            // special there, and the factor for kind 5 is used instead.
            float factor = c.price_factor(kind, hours);
            if (factor == 1.0f)
                factor = c.price_factor(5, hours);
            const auto income = static_cast<int32_t>(
                static_cast<float>(room->layout_value(layout, a, hours)) * factor);
            receive_payment(income, room->area_charge(hours, a), room->number);
            // Each treatment takes 20 minutes beyond its own length, so one of 50 minutes uses 70.
            // The budget may go below zero, which simply ends the loop.
            budget -= minutes + 20;
        }
    }
    return 1;
}

// Each person picks orders from the room until the activity's minutes are used, then pays for the
// minutes actually spent, which can exceed the activity's length.
int32_t DuzavFirm::visit_room_kind7(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const auto* room = room_to_visit<const RoomKind7>(*this, layout, l);
    if (!room)
        return 0;
    judge_room(*this, *l, layout);
    const int32_t persons = persons_of(c);
    for (int32_t p = persons - 1; p >= 0; --p) {
        const int32_t spent = spend(activity_minutes(49), [&] {
            int32_t order = 0, type = 0, count = 0;
            room->pick_order(order, type, count);
            // A nonzero order is checked through chain 7, 5; otherwise the item type is checked
            // through 3, 1. A result of 1 costs 5 minutes either way, so the guest goes on to
            // another pick rather than leaving.
            if (order)
                return check_chain({7, 5}, order, layout, 0) == 1 ? 5 : misc.random_range(5, 10);
            if (check_chain({3, 1}, type, layout, 0) == 1)
                return 5;
            return type == 35 ? task_minutes(68) : misc.random_range(5, 10);
        });
        // The factor is looked up by rounded hours, while the price and cost use the exact
        // minutes.
        charge_timed(*this, *room, c.price_factor(7, hours_of(spent)), layout, spent);
    }
    // Users are added once for the whole party, after everyone has been served.
    add_users(*l, persons);
    return 1;
}

int32_t DuzavFirm::visit_room_kind8(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const auto* room = room_to_visit<const RoomKind8>(*this, layout, l);
    if (!room)
        return 0;
    judge_room(*this, *l, layout);
    const int32_t persons = persons_of(c);
    for (int32_t p = persons - 1; p >= 0; --p) {
        const int32_t spent = spend(activity_minutes(54), [&] {
            int32_t count = 0;
            const int32_t order = room->pick_order(count);
            // Order 36 needs two items, type 121 and either 122 or 123. Both chains run before the
            // results are compared, so a lack of the first doesn't hide a lack of the second. If
            // either returns 1 the step takes 10 minutes; otherwise the length comes from row 66
            // with 122 or row 67 with 123.
            if (order == 36) {
                const bool first = misc.random(2) == 0;
                const int32_t a = check_chain({3, 1}, first ? 122 : 123, layout, 0);
                const int32_t b = check_chain({3, 1}, 121, layout, 0);
                return a == 1 || b == 1 ? 10 : task_minutes(first ? 66 : 67);
            }
            // Order 91 is checked as type 351 through chain 3, 1; the other orders are checked
            // under their own number through chain 7, 5.
            const int32_t missing = order == 91 ? check_chain({3, 1}, 351, layout, 0)
                                                : check_chain({7, 5}, order, layout, 0);
            return missing == 1 ? 5 : misc.random_range(5, 10);
        });
        charge_timed(*this, *room, c.price_factor(8, hours_of(spent)), layout, spent);
    }
    add_users(*l, persons);
    return 1;
}

// The room chooses an action for each step, and the action decides both the checks and the
// minutes. The time spent affects the payment only through the price factor, because the layout
// price is asked for without minutes.
int32_t DuzavFirm::visit_room_kind10(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    auto* room = room_to_visit<RoomKind10>(*this, layout, l);
    if (!room)
        return 0;
    judge_room(*this, *l, layout);
    const int32_t persons = persons_of(c);
    for (int32_t p = persons - 1; p >= 0; --p) {
        const int32_t spent = spend(activity_minutes(48), [&] {
            // A simulated guest has no unit: the room only says which action.
            switch (room->start_unit_action(0, true)) {
            // The chain's result doesn't change the step's length.
            case 32:
                check_chain({3, 1}, 55, layout, 0);
                return task_minutes(32);
            case 69: {
                static constexpr int32_t types[] = {94, 95, 96};
                static constexpr int32_t classes[] = {11, 43, 103};
                // The type and the class below are drawn separately, so any of the nine pairs can
                // occur.
                const int32_t t = types[misc.random(3)];
                // A failure costs 10 minutes and skips both the check of requirement 1 and the
                // class chain for this step.
                if (check_requirement(3, t, layout, 0, 0))
                    return 10;
                check_requirement(1, t, layout, 0, 0);
                check_chain({7, 5}, classes[misc.random(3)], layout, 0);
                return task_minutes(35);
            }
            default:
                return 5;
            }
        });
        const float factor = c.price_factor(10, hours_of(spent));
        receive_payment(
            static_cast<int32_t>(
                static_cast<float>(room->layout_price(static_cast<int16_t>(layout))) * factor),
            static_cast<int32_t>(room->random_charge()), room->number);
    }
    add_users(*l, persons);
    return 1;
}

// Each person changes, makes a few random checks and pays a flat layout price with the customer's
// factor. The pool is looked at only after the changing room, so the first person's changing
// checks are made even when there is no usable pool.
int32_t DuzavFirm::visit_room_kind9(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const Room* room = room_to_visit<const Room>(*this, layout, l);
    if (!room)
        return 0;
    judge_room(*this, *l, layout);
    for (int32_t p = persons_of(c) - 1; p >= 0; --p) {
        changing_room(person_at(c, p).sex, layout, true);
        // A pool number of 0 means none. A missing pool or one without tiles ends the visit for
        // the whole party.
        const Pool* pool = room->pool ? pool_sys.get(room->pool) : nullptr;
        if (!pool || pool->tile_count <= 0)
            return 0;
        // These three checks depend on separate draws, with chances of one in two, one in three
        // and one in two. None of their results stops the swim or the payment.
        if (misc.random(2) == 0)
            check_chain({3, 4, 2, 1}, 223, layout, 0);
        if (misc.random(3) == 0)
            check_chain({3, 4, 1}, misc.random(100) >= 50 ? 297 : 304, layout, 0);
        if (misc.random(2) == 0)
            check_chain({3, 4, 1}, 299, layout, 0);
        const int32_t minutes = task_minutes(21);
        const float factor = c.price_factor(7, hours_of(minutes));
        receive_payment(
            static_cast<int32_t>(
                static_cast<float>(RoomKindC::layout_price(static_cast<int16_t>(layout))) * factor),
            static_cast<int32_t>(RoomKindC::random_charge(*room)), room->number);
        // Users are added person by person here, next to each payment, because the loop can return
        // early.
        add_users(*l, 1);
    }
    return 1;
}

// The checks before the loop decide for the whole party: a failure of requirement 7, 11 or 3
// returns 0 before anybody is charged. Requirements 16 and 12 are checked without affecting the
// outcome.
int32_t DuzavFirm::visit_area_kind31(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const Room* room = room_to_visit<const Room>(*this, layout, l);
    if (!room)
        return 0;
    check_requirement(16, l->kind, layout, 0, 0);
    if (check_requirement(7, 40, layout, 0, 0) || check_requirement(11, 31, layout, 0, 0))
        return 0;
    const int32_t a = first_area_of_kind(*room, 31);
    const LayoutArea* area = layout_area_list.get(a);
    if (!area || check_requirement(3, 70, layout, a, 0))
        return 0;
    check_requirement(12, 31, layout, 0, 0);
    const int32_t persons = persons_of(c);
    for (int32_t p = persons - 1; p >= 0; --p) {
        const int32_t spent = spend(activity_minutes(41), [&] {
            check_chain({3, 1}, 55, layout, a);
            return task_minutes(32);
        });
        // These three checks happen at most once for each person, after the time is spent, with
        // chances of 40, 20 and 20 in 100.
        if (misc.random(100) < 40)
            check_chain({3, 1}, 62, layout, a);
        if (misc.random(100) < 20)
            check_chain({3, 1}, 156, layout, a);
        if (misc.random(100) < 20)
            check_chain({7, 5}, 52, layout, a);
        // The better the area, the higher the service its guests expect.
        const RoomRow* row = room_res.row(area->kind);
        // A missing row gives a span of 0. The row is read below only when the span is positive,
        // so the division and the pointer are both covered by that one test.
        const int32_t span = row ? row->max_price - row->min_price : 0;
        // Places the area's price on a scale where the row's lowest price is 0 and its highest is
        // 5. With bounds of 100 and 200, a price of 170 gives 3.5, which calls for service 11. At
        // a level of 1 or less no service is expected.
        const float level = span > 0 ? static_cast<float>(area->price - row->min_price) /
                                           static_cast<float>(span) * 5.0f
                                     : 0.0f;
        const int32_t required = level > 4.0f   ? 12
                                 : level > 3.0f ? 11
                                 : level > 2.0f ? 10
                                 : level > 1.0f ? 9
                                                : 0;
        if (required) {
            bool any_open = false;
            // Any open service from the required number up to 12 will do, so a higher one can
            // stand in for a lower. Numbers beyond service_count() are not looked up and count as
            // not open.
            for (int32_t s = required; s <= 12; ++s)
                if (const Service* sv = s <= service_count() ? get_service(s) : nullptr)
                    any_open = any_open || sv->is_open();
            if (!any_open)
                check_requirement(15, required, 0, 0, 0);
        }
        const int32_t hours = hours_of(spent);
        const float factor = c.price_factor(31, spent);
        receive_payment(static_cast<int32_t>(static_cast<float>(room->meeting_area_price(
                                                 static_cast<int16_t>(a), hours)) *
                                             factor),
                        room->meeting_area_cost(a, hours), room->number);
    }
    add_area_users(a, persons);
    return 1;
}

// The chance of expecting service 13 grows with the area's price as a share of the row's highest
// price: from 0.7 it is certain, from 0.3 up to 0.7 it is even, and below that there is none. A
// price of 100 against a highest of 200 gives 0.5, a coin toss.
void DuzavFirm::service13_check(const LayoutArea& area)
{
    const RoomRow* row = room_res.row(area.kind);
    // Without a row or a positive highest price there is no share to compute, and nothing is
    // checked.
    if (!row || row->max_price <= 0)
        return;
    const float share = static_cast<float>(area.price) / static_cast<float>(row->max_price);
    if (share >= 0.7f || (share >= 0.3f && misc.random(2) == 0))
        check_requirement(15, 13, 0, 0, 0);
}

// Once the area has passed its checks, each person draws events until the activity's minutes are
// used and pays by the hour. Who is drawing matters, since one range of events is for the lead
// customer alone.
int32_t DuzavFirm::visit_area_kind30(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const Room* room = room_to_visit<const Room>(*this, layout, l);
    if (!room)
        return 0;
    check_requirement(16, l->kind, layout, 0, 0);
    if (check_requirement(7, 40, layout, 0, 0) || check_requirement(11, 30, layout, 0, 0))
        return 0;
    const int32_t a = first_area_of_kind(*room, 30);
    const LayoutArea* area = layout_area_list.get(a);
    if (!area || room->pick_free_meeting_area() == 0)
        return 0;
    if (check_requirement(3, 70, layout, a, 0) || check_requirement(3, 112, layout, a, 0))
        return 0;
    check_requirement(1, 112, layout, a, 0);
    // The room takes up to 20 uses for each meeting area. With three areas, a sum of 60 still lets
    // the party in and 61 turns it away.
    if (room->count_meeting_areas() * 20 < room->meeting_area_use_sum())
        return 0;
    check_requirement(12, 30, layout, 0, 0);
    const int32_t persons = persons_of(c);
    for (int32_t p = persons - 1; p >= 0; --p) {
        // Index 0 is the lead customer, who comes last in this loop.
        const bool lead = p == 0;
        const int32_t spent = spend(activity_minutes(30), [&] {
            const int32_t d = misc.random_range(1, 100);
            int32_t minutes = 0;
            // Draws 36 to 55 check a random item, 56 to 70 may check service 13, and 81 and up
            // belong to the lead. The rest, 1 to 35 and 71 to 80, only pass 5 to 10 minutes.
            if (d >= 36 && d <= 55) {
                check_chain({3, 1}, RoomArea::random_item_type(), layout, a);
                minutes = misc.random_range(5, 10);
            } else if (d >= 56 && d <= 70) {
                minutes = misc.random_range(5, 10);
                service13_check(*area);
            } else if (d >= 81) {
                // For anyone else this draw leaves minutes at 0, and spend counts the step as one
                // minute unless the extra check below adds 5. For the lead, both chains run before
                // either result is judged.
                if (lead) {
                    const int32_t x = check_chain({3, 1}, 114, layout, a);
                    const int32_t y = check_chain({3, 1}, 113, layout, a);
                    minutes = x == 1 || y == 1 ? 5 : task_minutes(37);
                }
            } else {
                minutes = misc.random_range(5, 10);
            }
            if (misc.random(100) < 5) {
                check_chain({7, 5}, 52, layout, a);
                minutes += 5;
            }
            return minutes;
        });
        charge_meeting_area(*this, *room, a, hours_of(spent));
    }
    // Made once for the party rather than for each person, with a service number drawn from 5 to
    // 8.
    if (misc.random(100) < 30)
        check_requirement(15, misc.random_range(5, 8), 0, 0, 0);
    add_area_users(a, persons);
    return 1;
}

// Works like the other two meeting areas but draws its events from a numbered list, and it makes
// no check of requirement 7.
int32_t DuzavFirm::visit_area_kind32(Customer& c, int32_t layout)
{
    Layout* l = nullptr;
    const Room* room = room_to_visit<const Room>(*this, layout, l);
    if (!room)
        return 0;
    check_requirement(16, l->kind, layout, 0, 0);
    if (check_requirement(11, 32, layout, 0, 0))
        return 0;
    const int32_t a = first_area_of_kind(*room, 32);
    const LayoutArea* area = layout_area_list.get(a);
    if (!area || check_requirement(3, 70, layout, a, 0))
        return 0;
    check_requirement(12, 32, layout, 0, 0);
    const int32_t persons = persons_of(c);
    for (int32_t p = persons - 1; p >= 0; --p) {
        // Class 43 is checked only when class 11 returns 1, so either one is enough to stay. When
        // both return 1 the visit ends with 0, for the persons still waiting too.
        if (check_chain({7, 5}, 11, layout, a) == 1 && check_chain({7, 5}, 43, layout, a) == 1)
            return 0;
        const int32_t spent = spend(activity_minutes(57), [&] {
            const int32_t d = misc.random_range(1, 57);
            // Events 12 and 13 come only from draws 1 and 2, about one time in 57 each. All other
            // draws pick again among events 1 to 11.
            const int32_t event = d == 1 ? 12 : d == 2 ? 13 : misc.random_range(1, 11);
            switch (event) {
            case 1:
                return misc.random_range(5, 8);
            case 4:
            // Events 4, 7 and 8 share the check of type 397 and the longer stay; only event 4 may
            // also ask for service 13.
            case 7:
            case 8:
                check_chain({3, 1}, 397, layout, a);
                if (event == 4)
                    service13_check(*area);
                return misc.random_range(15, 25);
            case 12:
                check_chain({3, 1}, 156, layout, a);
                return 5;
            case 13:
                check_chain({7, 5}, 52, layout, a);
                return 5;
            case 2:
                check_chain({3, 1}, 95, layout, a);
                break;
            case 3:
                check_chain({3, 1}, 96, layout, a);
                break;
            case 11:
                check_chain({3, 1}, 63, layout, a);
                break;
            default:
                break;
            }
            // Events 2, 3 and 11 arrive here after their check, and 5, 6, 9 and 10 without one.
            return misc.random_range(10, 25);
        });
        charge_meeting_area(*this, *room, a, hours_of(spent));
    }
    add_area_users(a, persons);
    return 1;
}

// Hands the outing to the firm that owns the floor. A missing floor, a missing firm or a firm of
// another class gives 0, since dynamic_cast returns null for a null pointer as well as for the
// wrong type.
int32_t DuzavFirm::outing_kind7(Customer& c, int32_t floor)
{
    const Floor* f = floor_list.get(floor);
    auto* outdoor = f ? dynamic_cast<FirmKind7*>(firm_list.get(f->firm)) : nullptr;
    return outdoor ? outdoor->pool_outing(c.number, floor) : 0;
}
