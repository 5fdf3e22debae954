// The operations of an interaction state, one function per opcode. Each
// acts on its target unit (the slot's own unit or its partner) and the held
// item; a payload field is read at its offset from the operation's start.
#include "units/UnitHand.h"

#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemPickGroup.h"
#include "tables/InteractionScriptRes.h"
#include "units/Unit.h"

#include "en/GameSys.h"
#include "enfx/PEmiRes.h"
#include "ilib/Angle8.h"

namespace {

// Operations give angles in whole degrees, while item and unit directions are in radians: 90
// becomes about 1.5708.
constexpr float radians_per_degree = 0.017453292f;

// "RightHand" 1 and "LeftHand" 2 as hand-model sides; -1 for neither.
int32_t side_of(uint8_t hand)
{
    // The side indexes carried_type, so callers must turn -1 away first, as the take-up and
    // put-down operations do.
    return hand == 1 ? 0 : hand == 2 ? 1 : -1;
}

// The group slot an operation names: the slot given, else the group's slot
// of the pickable kind.
int32_t group_slot(Item& item, int32_t group, int32_t given, int32_t kind)
{
    // A given slot wins and its kind is then not looked at; 0 counts as no slot given and starts
    // the search by kind.
    return given ? given : PickableItemGroup::find_slot_of_kind(item, group, kind);
}

} // namespace

// Target 1 means the partner; any other value falls to the slot's own unit. When the partner is
// gone, an operation aimed at it is dropped whole, even one such as op_change_item that works on
// the item and never receives the unit.
void UnitHand::run_op(const OpContext& c, const InteractionAction& a)
{
    Unit* target = a.target == 1 ? c.partner : &c.self;
    if (!target)
        return;
    Unit& u = *target;
    switch (a.type) {
    case InteractionAction::unit_animation:
        return op_animation(c, a, u);
    case InteractionAction::unit_ani_idle:
        return op_ani_idle(c, a);
    case InteractionAction::unit_attach_item:
        return op_attach_item(c, a, u);
    case InteractionAction::unit_detach_item:
        return op_detach_item(c, a, u);
    case InteractionAction::unit_change_item:
        return op_change_item(c, a);
    case InteractionAction::unit_change_item_ml:
        return op_change_item_ml(c, a);
    case InteractionAction::unit_take_up_item:
        return op_take_up_item(c, a, u);
    case InteractionAction::unit_put_down_item:
        return op_put_down_item(c, a, u);
    case InteractionAction::item_reaction:
        return op_item_reaction(c, a);
    case InteractionAction::unit_control_item:
        return op_control_item(c, a);
    case InteractionAction::unit_action:
        return op_unit_action(c, a, u);
    case InteractionAction::unit_clothes:
        return op_clothes(c, a, u);
    case InteractionAction::unit_pool_action:
        return op_pool_action(c, a, u);
    // Both moves share one body; the last argument picks the base point, the item's position here
    // and the unit's own position for unit_move_by.
    case InteractionAction::unit_move:
        return op_move(c, a, u, false);
    case InteractionAction::unit_move_by:
        return op_move(c, a, u, true);
    case InteractionAction::unit_grid:
        return op_grid(c, a, u);
    case InteractionAction::unit_rotate:
        return op_rotate(c, a, u);
    case InteractionAction::item_particle:
        return op_particle(c, a);
    default:
        // 11 and anything past 19 name no operation.
        return;
    }
}

// The state is picked by weight on each run, so a refresh that picks another state than the unit
// is in restarts the animation, just as entering the stage does. A refresh that picks the same
// state lets it play on.
void UnitHand::op_animation(const OpContext& c, const InteractionAction& a, Unit& u)
{
    const int32_t e = static_cast<int32_t>(InteractionScript::pick_weighted(a));
    // A partner gets the animation alone. The early return keeps the slot's loop mark, its timing
    // and the item's animation tied to operations aimed at the own unit.
    if (&u != &c.self) {
        if (c.enter || u.activity_state != e) {
            u.set_state(e, 0, -1);
            u.start_state_anim();
        }
        return;
    }
    UnitHand& h = u.hands[c.n];
    if (c.enter || u.activity_state != e) {
        u.set_state(e, 0, -1);
        u.start_state_anim();
        // The mark is a loop count of the animation just replaced, so it has to start from 0 along
        // with the new one.
        h.cycle_mark = 0;
    }
    // The item plays along unless the operation forbids it or the item is in a group that this
    // interaction does not belong to.
    const uint32_t flags = a.get<uint32_t>(8);
    if (c.item && !(flags & InteractionAction::no_item_animation) &&
        (c.item->current_group == 0 || c.item->interaction_in_current_group(h.interaction)))
        c.item->hand_over_animation(h.interaction, h.stage, u.unit_number);
    // Continuous is tested first, so a stage with both flags counts as continuous and its start
    // time is left alone. Each run in such a stage, refreshes included, withdraws a pending finish
    // request.
    if (c.flags & InteractionStage::continuous)
        h.finish_request = 0;
    else if (c.flags & InteractionStage::durational) {
        // The time is taken only while the field is 0, so refreshes do not push the start forward
        // and the duration is measured from the first run.
        if (h.stage_start == 0)
            h.stage_start = unit_time_stamp(game_sys.total_game_time);
    } else {
        h.stage_start = 0;
    }
}

// This sets the idle state of the own unit's slot, even when the operation's target is the
// partner. Modes 0 and 1 act only on a change: asking for idle again while it is on leaves a
// running count-down untouched. Mode 2 needs idle to be on already.
void UnitHand::op_ani_idle(const OpContext& c, const InteractionAction& a)
{
    UnitHand& h = c.self.hands[c.n];
    switch (a.get<uint32_t>(8)) {
    case 0:
        if (!h.idle_enabled) {
            h.idle_enabled = 1;
            h.idle_countdown_start = 0;
            h.idle_countdown = 0;
        }
        return;
    case 1:
        if (h.idle_enabled) {
            h.idle_enabled = 0;
            h.idle_countdown_start = 0;
            h.idle_countdown = 0;
        }
        return;
    case 2:
        // Started once, a count-down runs on: it is not restarted.
        if (h.idle_enabled && h.idle_countdown_start == 0) {
            h.idle_countdown_start = unit_time_stamp(game_sys.total_game_time);
            h.idle_countdown = InteractionScript::idle_countdown(a);
        }
        return;
    default:
        return;
    }
}

// A hand whose field is 0 keeps what it carries. The pickable is registered for side 0 alone,
// whichever hands were given a row, and hold_pickable is called in either case: without an item or
// a pickable number it receives zeros.
void UnitHand::op_attach_item(const OpContext& c, const InteractionAction& a, Unit& u)
{
    const int32_t right = a.get<uint16_t>(12);
    const int32_t left = a.get<uint16_t>(18);
    const int32_t pickable = a.get<uint16_t>(20);
    if (right)
        u.set_carried_type(0, right);
    if (left)
        u.set_carried_type(1, left);
    if (c.item && pickable)
        u.hold_pickable(0, 1, c.item->number, pickable);
    else
        u.hold_pickable(0, 0, 0, 0);
}

void UnitHand::op_detach_item(const OpContext& c, const InteractionAction& a, Unit& u)
{
    const int32_t right = a.get<uint16_t>(12);
    const int32_t left = a.get<uint16_t>(18);
    const int32_t pickable = a.get<uint16_t>(20);
    // Item and pickable number are passed as a pair: pickable 5 without an item goes on as 0 and
    // 0, never as a number without its item.
    const int32_t item = c.item && pickable ? c.item->number : 0;
    if (right) {
        u.set_carried_type(0, 0);
        u.hold_pickable(0, 0, item, item ? pickable : 0);
    }
    if (left) {
        u.set_carried_type(1, 0);
        u.hold_pickable(1, 0, item, item ? pickable : 0);
    }
}

// A pickable number takes precedence over a group, and with both 0 nothing changes. The row is
// passed on even when it is 0, the value with which op_take_up_item clears a place.
void UnitHand::op_change_item(const OpContext& c, const InteractionAction& a)
{
    if (!c.item)
        return;
    const int32_t row = a.get<uint16_t>(12);
    const int32_t number = a.get<uint16_t>(14);
    const int32_t group = a.get<uint16_t>(16);
    if (number) {
        c.item->itempick_set(number, row);
    } else if (group) {
        const int32_t s = group_slot(*c.item, group, a.get<uint16_t>(18), a.get<uint16_t>(20));
        PickableItemGroup::set_slot(*c.item, group, s, row);
    }
}

// The choice between number and group is the same as in op_change_item, but the fields sit at
// other offsets: the number is at 8 here and at 14 there.
void UnitHand::op_change_item_ml(const OpContext& c, const InteractionAction& a)
{
    if (!c.item)
        return;
    const int32_t number = a.get<uint16_t>(8);
    const int32_t group = a.get<uint16_t>(10);
    const int32_t level = a.get<uint16_t>(16);
    if (number) {
        c.item->itempick_set_model_level(number, level);
    } else if (group) {
        const int32_t s = group_slot(*c.item, group, a.get<uint16_t>(12), a.get<uint16_t>(14));
        PickableItemGroup::set_model_level(*c.item, group, s, level);
    }
}

// Moves a pickable from the item into a hand. With the restore byte set, the item's place keeps
// its row and the hold is registered with 1; otherwise the place is set to 0. If place 3 has row
// 40, the hand carries 40 and place 3 ends at 40 or 0 accordingly.
void UnitHand::op_take_up_item(const OpContext& c, const InteractionAction& a, Unit& u)
{
    const int32_t side = side_of(a.payload[0]);
    if (!c.item || side < 0)
        return;
    Item& it = *c.item;
    const bool restore = a.payload[1] != 0;
    const int32_t number = a.get<uint16_t>(10);
    const int32_t group = a.get<uint16_t>(12);
    if (number) {
        // The row must be read before the place is cleared, and an empty place leaves the hand as
        // it was.
        const int32_t row = it.itempick_code(number);
        if (!row)
            return;
        u.set_carried_type(side, row);
        if (!restore)
            it.itempick_set(number, 0);
        u.hold_pickable(side, restore ? 1 : 0, it.number, number);
    } else if (group) {
        const int32_t s = group_slot(it, group, a.get<uint16_t>(14), a.get<uint16_t>(16));
        // The slot is tested by its item, but the hand receives the slot's code; both have to be
        // read before the slot is set to 0.
        if (!PickableItemGroup::slot_item(it, group, s))
            return;
        u.set_carried_type(side, PickableItemGroup::slot_code(it, group, s));
        if (!restore)
            PickableItemGroup::set_slot(it, group, s, 0);
        u.hold_group_pickable(side, restore ? 1 : 0, it.number, group, s);
    }
}

// The reverse of op_take_up_item: what the hand carries goes into the item's place, unless the
// restore byte says that the place kept its row.
void UnitHand::op_put_down_item(const OpContext& c, const InteractionAction& a, Unit& u)
{
    const int32_t side = side_of(a.payload[0]);
    if (!c.item || side < 0)
        return;
    Item& it = *c.item;
    const bool restore = a.payload[1] != 0;
    const int32_t number = a.get<uint16_t>(10);
    const int32_t group = a.get<uint16_t>(12);
    // Read up front, because the hand is emptied at the end and the place needs the row it
    // carried.
    const int32_t shown = u.carried_type[side];
    if (number) {
        u.hold_pickable(side, 0, it.number, number);
        if (!restore)
            it.itempick_set(number, shown);
    } else if (group) {
        const int32_t s = group_slot(it, group, a.get<uint16_t>(14), a.get<uint16_t>(16));
        u.hold_group_pickable(side, 0, it.number, group, s);
        if (!restore)
            PickableItemGroup::set_slot(it, group, s, shown);
    } else {
        // With neither a place nor a group named, the return comes before the hand is emptied, so
        // the unit keeps what it carries.
        return;
    }
    u.set_carried_type(side, 0);
}

void UnitHand::op_item_reaction(const OpContext& c, const InteractionAction& a)
{
    if (!c.item)
        return;
    // Commands above 3 run as 3, so 7 becomes 3; the bytes after the command number are handed on
    // unread.
    const uint8_t n = a.payload[0] <= 3 ? a.payload[0] : 3;
    c.item->script_command(n, a.payload + 1);
}

// The two flag bits are handled separately, and a clear bit undoes rather than meaning no change.
// Flags 1 enters the interaction's group and ends its selection; flags 0 leaves the group and ends
// the selection. The undoing is done only where this interaction is the one in the stack or
// selected, so another interaction's hold on the item stays.
void UnitHand::op_control_item(const OpContext& c, const InteractionAction& a)
{
    if (!c.item)
        return;
    const int32_t k = c.self.hands[c.n].interaction;
    const uint16_t flags = a.get<uint16_t>(8);
    if (flags & 0x1)
        c.item->enter_interaction_group(k);
    else if (c.item->interaction_in_stack(k))
        c.item->leave_interaction_group(k);
    if (flags & 0x2)
        c.item->select_interaction_group(k);
    else if (c.item->interaction_is_selected(k))
        c.item->set_selected_group(0);
}

// The flags form two independent choices, and in each the lowest set bit wins. Flags 0x5 sets
// clothes colour 0 on the target and moves a matching activity to step 2; flags 0x3 sets colour 0
// only.
void UnitHand::op_unit_action(const OpContext& c, const InteractionAction& a, Unit& u)
{
    const uint32_t flags = a.get<uint32_t>(8);
    if (flags & 0x1)
        u.set_clothes_colour(0);
    else if (flags & 0x2)
        u.set_clothes_colour(1);
    // The sleep and the reaching of a partner step the own unit's activity.
    UnitAction& act = c.self.action;
    constexpr int32_t go_to_bed = 18;
    if (flags & 0x4) {
        if (act.kind == go_to_bed)
            act.step = 2;
    } else if (flags & 0x8) {
        if (act.kind == go_to_bed)
            act.step = 3;
    } else if (flags & 0x10) {
        // Unlike the fixed steps above, this one counts up, so running the operation twice
        // advances the activity by two.
        if (act.kind == 27 || act.kind == 28)
            ++act.step;
    }
}

void UnitHand::op_clothes(const OpContext&, const InteractionAction& a, Unit& u)
{
    switch (a.payload[0]) {
    case 1:
        u.set_clothes(u.previous_clothes_row, 0);
        break;
    case 2:
        u.set_clothes(u.pending_clothes_row, 1);
        break;
    case 3:
        u.set_clothes(u.outfit_kind(), 1);
        break;
    // Any selector outside 1 to 3, 0 included, takes the row from the operation's second byte.
    default:
        u.set_clothes(a.payload[1], 1);
    }
}

void UnitHand::op_pool_action(const OpContext&, const InteractionAction& a, Unit& u)
{
    // Any value but 1 returns the unit to mode 0, one of the two modes for which path_request
    // demands a walkable goal cell.
    u.set_movement_mode(a.payload[0] == 1 ? u.random_2_or_3() : 0);
    if (a.payload[1] == 1)
        u.disturb_water(1, 1);
}

// A quarter turn is 64 steps of the angle. Adding 32 before dividing rounds to the nearest
// quarter, and the mask wraps a full turn to none: 70 gives 1 and turns (1, 0) into (0, 1), while
// 240 gives 4 and so 0.
void UnitHand::turn_offset(float direction, float& x, float& y)
{
    Angle8 a;
    a.from_radians(direction);
    // Items stand at right angles; any other direction takes the nearest.
    const int q = ((a.value() + 32) / 64) & 3;
    // The turns overwrite x before computing y, so both old values are needed.
    const float ox = x, oy = y;
    switch (q) {
    case 1:
        x = -oy, y = ox;
        break;
    case 2:
        x = -ox, y = -oy;
        break;
    case 3:
        x = oy, y = -ox;
        break;
    default:
        break;
    }
}

void UnitHand::op_move(const OpContext& c, const InteractionAction& a, Unit& u, bool from_unit)
{
    if (!c.item)
        return;
    float x = a.get<float>(8);
    float y = a.get<float>(12);
    const float z = a.get<float>(16);
    // The offset turns with the item for both kinds of move, also when it is added to the unit's
    // own position; z is not turned. An offset of (10, 0) at a quarter turn moves a unit from
    // (100, 50) to (100, 60).
    turn_offset(c.item->angle1, x, y);
    const D3DVECTOR base = from_unit ? u.position : c.item->position;
    u.set_position(base.x + x, base.y + y, base.z + z);
    // The footprint on the grid has to follow the new position, so the cell is worked out after
    // set_position; a unit without a floor has no footprint to move.
    if (Floor* f = u.floor_of()) {
        int32_t gx = u.cell_x, gy = u.cell_y;
        f->world_to_grid(u.position.x, u.position.y, gx, gy);
        f->move_unit_footprint(u.unit_number, gx, gy);
    }
}

void UnitHand::op_grid(const OpContext&, const InteractionAction& a, Unit& u)
{
    u.set_off_floor_cells(a.get<uint32_t>(8) == 1 ? 1 : 0);
}

void UnitHand::op_rotate(const OpContext& c, const InteractionAction& a, Unit& u)
{
    if (!c.item)
        return;
    // The sum is not wrapped here: an item at 270 degrees with 180 added passes on 450 degrees in
    // radians.
    const float angle = c.item->angle1 + a.get<uint16_t>(8) * radians_per_degree;
    u.set_direction(angle);
    // The target heading gets the same angle so that it agrees with the direction just set.
    u.target_heading = angle;
}

// The sign of the number picks the kind of effect: above 0 a particle system, below 0 the item's
// use effect of the negated number. A number of 0 prunes the item's effects whether or not the
// start byte is set, and a stop for a positive number does nothing.
void UnitHand::op_particle(const OpContext& c, const InteractionAction& a)
{
    if (!c.item)
        return;
    const int32_t particle = a.get<int32_t>(8);
    // The payload begins 8 bytes into the operation, so the byte at offset 27 is payload[19].
    const bool start = a.payload[27 - 8] != 0;
    const int8_t value = static_cast<int8_t>(a.payload[26 - 8]);
    if (start && particle > 0) {
        if (!pemi_res.get_system(particle))
            return;
        const D3DVECTOR offset{a.get<float>(12), a.get<float>(16), a.get<float>(20)};
        c.item->spawn_effect(pemi_res.system_of(particle), offset,
                             a.get<int16_t>(24) * radians_per_degree, 0, 0, value);
    } else if (start && particle < 0) {
        c.item->start_use_effect(-particle, value != 0);
    } else if (particle < 0) {
        c.item->stop_use_effect(-particle, false);
    } else if (particle == 0) {
        c.item->prune_effects();
    }
}
