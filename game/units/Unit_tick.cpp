// A unit's step of every game tick, in its fixed order, with the animation
// and hand step, the turn to the target heading, the head's turn towards
// what it looks at, a guest's visibility and the splash of a swimmer.
#include "units/Unit.h"

#include "firms/Customer.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorTables.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Room.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitLog.h"
#include "units/UnitTables.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"

#include <cmath>
#include <type_traits>
#include <typeinfo>

namespace {

// UnitGuest is final, so the exact type answers what a cast would, without
// the cast's walk through the bases by name for every unit on every tick.
template <class U> auto guest_of(U& u)
{
    using Guest = std::conditional_t<std::is_const_v<U>, const UnitGuest, UnitGuest>;
    return typeid(u) == typeid(UnitGuest) ? static_cast<Guest*>(&u) : nullptr;
}

// A party's unit that waits for its group checks out once neither it nor
// any unit of its party has an activity, current or suspended.
void group_wait_step(Unit& u)
{
    auto* g = guest_of(u);
    if (!g || g->block.wait_for_group == 0 || g->action.kind != 0 || g->suspended_count != 0)
        return;
    const Customer* c = g->get_customer();
    if (!c)
        return;
    for (int32_t m = 0; m < c->party_size(); ++m) {
        const Customer* member = c->member(m);
        const Unit* mu = member ? unit_array.get(member->unit) : nullptr;
        if (mu && mu != g && (mu->action.kind != 0 || mu->suspended_count != 0))
            return;
    }
    g->end_all_actions();
    g->start_action(7, 0, 0);
    g->block.wait_for_group = 0;
}

} // namespace

int Unit::tick()
{
    model_checks();
    group_wait_step(*this);
    periodic_check();
    anim_step();
    update_sound();
    if (hidden)
        return 0;
    path_wait_step();
    face_target_direction();
    move_step();
    if (order_queue)
        order_queue->run(*this);
    choose_activity();
    activity_step();
    process();
    tidy_lists();
    update_needs();
    update_visibility();
    return 1;
}

int Unit::start_state_anim()
{
    if (state_flags == 0)
        return 0;
    const int32_t row = find_anim_row(0);
    int32_t loop = -1;
    if (state_flags & 4)
        loop = (state_flags & 2) ? 1 : 0;
    if (row == 0) {
        // A state its group has no row for plays nothing, once: a pending
        // flag kept for ever would hold the hands and the idles.
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(unit_type)) << 32) |
                             static_cast<uint32_t>(activity_state);
        if (unit_log_first(key))
            unit_log("unit row %d has no animation row for state %d", unit_type, activity_state);
        play_anim_row(0, game_sys.total_game_time, 0);
        state_flags = 0;
        return 1;
    }
    play_anim_row(row, game_sys.total_game_time, 0, loop);
    state_flags = 0;
    return 1;
}

namespace {

// The end of an animation run (or loop) in slot n: the stage advances or
// is refreshed by its kind, each only when the item's control allows it.
void step_hand(Unit& u, int32_t n)
{
    const InteractionScript* s = UnitHand::script_record(u, n);
    if (!s)
        return;
    const UnitHand& hand = u.hands[n];
    const int32_t k = hand.stage;
    const bool allowed = UnitHand::control_allows(u, n);
    // A stage without a state waits for its animation like any other.
    const bool belongs =
        k != 0 && (hand.state == 0 || UnitHand::current_plays(u, u.activity_state, n));
    bool advance = false;
    if (belongs) {
        if (s->stage_is_continuous(k)) {
            advance = hand.finish_request && UnitHand::may_leave_spot(u, n);
        } else if (s->stage_is_durational(k)) {
            advance = game_sys.total_game_time >= hand.stage_start + uint32_t(hand.duration) &&
                      UnitHand::may_leave_spot(u, n);
        } else if (k == s->stage_count_live()) {
            advance = UnitHand::may_leave_spot(u, n);
        } else {
            advance = true;
        }
    }
    if (allowed)
        UnitHand::update(u, advance ? 1 : 0, n);
}

} // namespace

int Unit::anim_step()
{
    const int started = start_state_anim();
    if (started == -1)
        return 0;
    // A script that plays an idle motion itself steps on the loop's end
    // below: a new idle pose drawn over it would hold its stage for good.
    bool script_plays = false;
    for (int32_t h = 0; h < UnitHand::count; ++h)
        if (hands[h].is_busy() && UnitHand::current_plays(*this, activity_state, h))
            script_plays = true;
    if (is_busy_state() && !script_plays) {
        if (idle_timer < anim_loops_done()) {
            start_idle(1, -1);
            start_state_anim();
            idle_timer = anim_loops_done();
            return 1;
        }
    }
    if (started == 1)
        return 1;
    const int32_t left = anim_time_left();
    const int32_t loops = actor && actor->anim_loop ? anim_loops_done() : 0;
    for (int32_t h = 0; h < UnitHand::count; ++h) {
        UnitHand& hand = hands[h];
        if (!hand.is_busy())
            continue;
        if (left <= 0 || hand.cycle_mark < loops)
            step_hand(*this, h);
        hand.cycle_mark = loops;
        return 0;
    }
    const bool run_out = left == 0;
    const MTypeRecord* m = m_type_res.row(activity_state);
    if (run_out && ((used_item || next_door_item) || (m && m->type == 'A') || activity_state == 17))
        start_idle(1, -1);
    return 0;
}

int Unit::face_target_direction()
{
    set_direction(target_heading);
    return 0;
}

int Unit::update_look_at()
{
    if (!look_active)
        return 0;
    // A target that is gone releases the head.
    if (!look_release && look_target)
        refresh_look_point();
    constexpr float threshold = 0.00001f;
    for (float& a : head_angles)
        if (a * a < threshold)
            a = 0.0f;
    float d[3] = {0.0f, 0.0f, 0.0f};
    if (look_release) {
        d[0] = -head_angles[0];
        d[2] = -head_angles[2];
    } else {
        const D3DVECTOR p{look_point[0], look_point[1], look_point[2]};
        d[0] = angle_to_xz(p) - head_angles[0];
        d[2] = head_angles[2] - angle_to_xy(p);
    }
    for (float& v : d)
        if (v * v < threshold)
            v = 0.0f;
    turn_head(d[0], d[1], d[2]);
    if (look_release && head_angles[0] == 0.0f && head_angles[1] == 0.0f &&
        head_angles[2] == 0.0f) {
        look_active = 0;
        look_release = 0;
        look_point[0] = look_point[1] = look_point[2] = 0.0f;
        if (actor)
            actor->head_control = 0;
        return 0;
    }
    return 1;
}

void Unit::update_visibility()
{
    if (!get_customer())
        return;
    bool draw = true;
    const Firm* f = firm_list.get(firm);
    const auto* guest = guest_of(*this);
    const bool on_route = guest && guest->block.outdoor_walk != 0;
    if (f && on_route && f->type_id() != 7 && f->type_id() != 8)
        draw = false;
    const Floor* fl = floor_of();
    if (fl && fl->row_kind() == FloorRow::kind_outdoor) {
        const FloorRow* r = fl->row_record();
        if (r && cell_x >= r->arrival_x1 && cell_x <= r->arrival_x2 && cell_y >= r->arrival_y1 &&
            cell_y <= r->arrival_y2)
            draw = false;
    }
    if (!fl && !f && !on_route)
        draw = false;
    if (actor)
        actor->shown = draw ? 1 : 0;
    for (const UnitAttachment& a : attachments)
        if (Item* it = item_array.get(a.item); it && it->actor)
            it->actor->shown = draw ? 1 : 0;
}

float Unit::splash_strength(int32_t strong, uint32_t tick_ms)
{
    if (strong)
        return 30.4f;
    const float f = tick_ms < 50 ? static_cast<float>(tick_ms) / 50.0f : 1.0f;
    return 0.3f * f;
}

void Unit::disturb_water(int32_t strong, int32_t splash)
{
    int32_t pool = 0;
    if (const Room* r = room_list.get(room_at_position()))
        pool = r->pool;
    else if (const Floor* f = floor_of())
        pool = f->pool;
    Pool* p = pool_sys.get(pool);
    if (!p)
        return;
    const float x = position.x + 32.0f * std::cos(angle1);
    const float y = position.y + 32.0f * std::sin(angle1);
    p->disturb_water(x, y, position.z, angle1, 85.0f,
                     splash_strength(strong, game_sys.frame_game_time), splash);
}
