// Staff of class 8 at a serving counter: serve the first guest listed at
// the counter and not yet marked (action 1), else now and then take a
// break at the counter (action 2) or wander along it.
#include "units/UnitStaff.h"

#include "floors/Floor.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitArray.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t wander_kind = 29;
constexpr int32_t break_group = 7;
constexpr int32_t max_break_places = 3;

ItemClass1* counter_of(int32_t n)
{
    return dynamic_cast<ItemClass1*>(item_array.get(n));
}

// Game minutes to milliseconds: 2500 a minute.
uint32_t minutes_ms(int32_t minutes)
{
    // For example, 5 minutes give 5 * 60000 / 24 = 12500. The product is formed in int32_t before
    // the cast, so it fits up to 35791 minutes.
    return static_cast<uint32_t>(minutes * 60000 / 24);
}

bool has_passed(uint32_t when)
{
    return game_sys.total_game_time >= when;
}

} // namespace

int UnitClass8::process()
{
    if (!unit_staff::idle(*this))
        return 0;
    ItemClass1* post = counter_of(block.post_item);
    if (!post)
        return 0;
    // A waiting guest comes before any roll.
    if (Unit* guest = unit_array.get(post->first_unmarked_unit())) {
        start_action(1, guest->unit_number, 0);
        return 0;
    }
    // One roll a pass: 1 tries a break, 2 to 4 try a wander, and the rest leave the unit where it
    // is.
    const int32_t r = misc.random_range(1, 100);
    if (r > 4)
        return 1;
    if (r == 1) {
        if (has_passed(block.next_break_time) && post->set_used_class2_count() == 0)
            start_action(2, 0, 0);
        return 0;
    }
    if (!has_passed(block.next_wander_time))
        return 1;
    const Floor* f = post->floor_of();
    // Places count from 1 and the first that fits is taken. If none fits, next_wander_time stays
    // as it was and a later roll searches again.
    for (int32_t n = 1; f && n <= post->interact_count(); ++n) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!post->interaction_has_kind(n, wander_kind) ||
            !post->interact_rect(n, post->floor, x1, y1, x2, y2))
            continue;
        float wx = 0.0f, wy = 0.0f;
        f->grid_to_world((x1 + x2) / 2.0f, (y1 + y2) / 2.0f, wx, wy);
        unit_staff::walk(*this, wx, wy, position.z, 0, post->interact_direction(n), 1);
        block.next_wander_time = game_sys.total_game_time + minutes_ms(misc.random_range(5, 10));
        break;
    }
    return 1;
}

int UnitClass8::hand_state(InteractionRef& record, int32_t hand)
{
    const int r = Unit::hand_state(record, hand);
    unit_staff::add_seat(*this, record, action.target, true);
    return r;
}

// Runs a step only while the order queue is free, so the walk ordered by one step is over before
// the next begins. activity_finish moves the step on; a step that returns without calling it runs
// again.
void UnitClass8::activity_step()
{
    if (action.kind == 0 || !order_queue || order_queue->busy())
        return;
    ItemClass1* post = counter_of(block.post_item);
    if (action.kind == 2) {
        if (action.step != 1)
            return;
        int32_t places[max_break_places];
        int32_t k = 0;
        const ItemDef* d = post ? post->def() : nullptr;
        // n is the place number that walk_to_item takes, from 1, while the definition counts its
        // entries from 0.
        for (int32_t n = 1; d && n <= post->interact_count() && k < max_break_places; ++n) {
            const ItemInteract* p = d->interact(n - 1);
            if (p && p->type == wander_kind && p->group == break_group)
                places[k++] = n;
        }
        if (k > 0) {
            walk_to_item(post->number, places[misc.random(k)], 0);
            block.next_break_time =
                game_sys.total_game_time + minutes_ms(misc.random_range(10, 15));
        }
        // The break has a single step: the action ends here while the walk is still queued. With
        // no place found, next_break_time is left unchanged.
        activity_finish(1);
        return;
    }
    if (action.kind != 1)
        return;
    Unit* guest = unit_array.get(action.target);
    // From an earlier step this jumps to step 5; the next pass fails the same test and ends the
    // action with 0, without reaching the switch.
    if (!guest || !post) {
        activity_finish(0);
        return;
    }
    const int32_t g = guest->unit_number;
    int32_t x = 0, y = 0;
    switch (action.step) {
    case 1: {
        // Giving the walk does not finish this step. The next free pass compares the cells again,
        // and walks anew if the unit stopped short of its place.
        if (!post->counter_place_of_unit(g, 2, x, y)) {
            activity_finish(0);
        } else if (cell_x == x && cell_y == y) {
            activity_finish(1);
        } else if (const Floor* f = post->floor_of()) {
            float wx = 0.0f, wy = 0.0f;
            f->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
            unit_staff::walk(*this, wx, wy, 0.0f, 0, 0, 0);
        }
        return;
    }
    case 2: {
        if (!post->has_member(g)) {
            activity_finish(0);
            return;
        }
        if (const int32_t n = post->counter_place_of_unit(g, 2, x, y))
            walk_to_item(post->number, n, 0);
        if (const int32_t n = post->interaction_at_unit(g, 3))
            guest->walk_to_item(post->number, n, 0);
        activity_finish(1);
        return;
    }
    case 3:
        if (const int32_t n = post->counter_place_of_unit(g, 4, x, y))
            walk_to_item(post->number, n, 0);
        activity_finish(1);
        return;
    case 4:
        post->mark_listed_unit(g);
        guest->served = 1;
        // The unit, not its staff record: the guest judges the unit that
        // served it, as it does after every other server.
        guest->served_by = unit_number;
        activity_finish(1);
        return;
    default:
        // Step 5 follows the marking, but also a failure in step 1 or 2, so a guest given up on
        // leaves the list too.
        post->remove_listed_unit(g);
        activity_finish(1);
        return;
    }
}

int UnitClass8::activity_finish(int32_t result)
{
    if (action.kind == 2 || (action.kind == 1 && action.step >= 5))
        return finish_action(static_cast<int8_t>(result));
    if (action.kind != 1)
        return 0;
    // At step 2 a success leads to 3 and a failure to 5. Step 5 then finishes with 1, so the
    // earlier 0 does not reach finish_action.
    unit_staff::go_to_step(*this, result ? action.step + 1 : 5);
    return 1;
}
