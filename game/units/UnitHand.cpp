// A unit's hand slots: their fields by slot number, what a slot holds and
// runs, the partner binding, the step through the script's stages and the
// stage tests that the animation step and the orders ask.
#include "units/UnitHand.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "tables/InteractionScriptRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitLog.h"

#include "en/GameSys.h"

namespace {

// Log keys of stages without a matching state: apart from the unit keys.
constexpr uint64_t no_state_key = 1ull << 63;

} // namespace

// ---- the fields by slot number

UnitHand* UnitHand::slot(Unit& u, int32_t n)
{
    // The range check the other methods rely on: a slot number outside 0 to count - 1 gives null,
    // which they turn into 0, false or no action.
    return n >= 0 && n < count ? &u.hands[n] : nullptr;
}

const UnitHand* UnitHand::slot(const Unit& u, int32_t n)
{
    return n >= 0 && n < count ? &u.hands[n] : nullptr;
}

// Generates a getter and a setter for one field. With a bad slot number the getter gives zero and
// the setter does nothing. The setter casts to the field's own type, so a value too wide for the
// field is cut down without notice.
#define UNIT_HAND_FIELD(get, setter, field, type)                                                  \
    type UnitHand::get(const Unit& u, int32_t n)                                                   \
    {                                                                                              \
        const UnitHand* h = slot(u, n);                                                            \
        return h ? static_cast<type>(h->field) : type{};                                           \
    }                                                                                              \
    void UnitHand::setter(Unit& u, type v, int32_t n)                                              \
    {                                                                                              \
        if (UnitHand* h = slot(u, n))                                                              \
            h->field = static_cast<decltype(h->field)>(v);                                         \
    }
// Some accessors go by another name than their field: flags is finish_request, value is duration,
// and the two countdown pairs are the idle countdown.
UNIT_HAND_FIELD(item_of, set_item, item, int32_t)
UNIT_HAND_FIELD(interaction_of, set_interaction, interaction, int32_t)
UNIT_HAND_FIELD(stage_of, set_stage, stage, int32_t)
UNIT_HAND_FIELD(state_of, set_state, state, int32_t)
UNIT_HAND_FIELD(cycle_mark_of, set_cycle_mark, cycle_mark, int32_t)
UNIT_HAND_FIELD(flags, set_flags, finish_request, int32_t)
UNIT_HAND_FIELD(stage_start_of, set_stage_start, stage_start, uint32_t)
UNIT_HAND_FIELD(value, set_value, duration, int32_t)
UNIT_HAND_FIELD(idle_enabled_of, set_idle_enabled, idle_enabled, int32_t)
UNIT_HAND_FIELD(countdown_start, set_countdown_start, idle_countdown_start, uint32_t)
UNIT_HAND_FIELD(countdown, set_countdown, idle_countdown, int32_t)
#undef UNIT_HAND_FIELD

int32_t UnitHand::partner_of(const Unit& u, int32_t n)
{
    // The partner has a getter only; changes go through bind_partner, which also updates the units
    // on the other side.
    const UnitHand* h = slot(u, n);
    return h ? h->partner : 0;
}

void UnitHand::set_script(Unit& u, int32_t script, int32_t n)
{
    // A slot without an item, such as slot 0, keeps its script number in the item field. In an
    // item slot this write would replace the held item, so the call is ignored there.
    if (!kind_valid(n))
        set_item(u, script, n);
}

// ---- what the slot holds and runs

int32_t UnitHand::script(const Unit& u, int32_t n)
{
    const UnitHand* h = slot(u, n);
    if (!h)
        return 0;
    // Slot 0 has the script number in the item field; other slots find it through the item's
    // definition and the interaction.
    if (!kind_valid(n))
        return h->item;
    const Item* it = item_array.get(h->item);
    const ItemDef* d = it ? it->def() : nullptr;
    // Interactions count from 1 and 0 means none, while the definition's list counts from 0:
    // interaction 3 reads entry 2.
    if (!d || h->interaction < 1 || h->interaction > it->interact_count())
        return 0;
    const ItemInteract* p = d->interact(h->interaction - 1);
    return p ? p->script : 0;
}

const InteractionScript* UnitHand::script_record(const Unit& u, int32_t n)
{
    const int32_t s = script(u, n);
    return s ? interaction_script_res.script(s) : nullptr;
}

bool UnitHand::is_busy(const Unit& u, int32_t n)
{
    const UnitHand* h = slot(u, n);
    return h && h->is_busy();
}

bool UnitHand::holds(const Unit& u, int32_t item, int32_t n)
{
    const UnitHand* h = slot(u, n);
    // An empty slot has item 0, so without the zero test a question about item 0 would be true for
    // every empty slot.
    return h && item != 0 && h->item == item;
}

bool UnitHand::holds_kind(const Unit& u, int32_t item, int32_t interaction, int32_t n)
{
    // Indexing directly is fine here because holds() has already checked the slot number.
    return holds(u, item, n) && u.hands[n].interaction == interaction;
}

// Puts a script in the slot and binds the partner; the stages start with the next update that has
// enter set. In an item slot the script number is ignored and the stage stays as it was, since the
// script there follows from the item.
int32_t UnitHand::start_script(Unit& u, int32_t script, int32_t partner, int32_t n)
{
    if (script == 0)
        return 0;
    set_script(u, script, n);
    if (UnitHand* h = slot(u, n); h && !kind_valid(n)) {
        // The new script begins at its first stage.
        h->stage = 0;
        h->state = 0;
    }
    bind_partner(u, partner, n);
    return 1;
}

// Keeps both sides in step: the old partner's partner_unit is cleared before the new one is
// pointed at this unit. Partner 0 unbinds. Naming the partner already bound changes nothing on
// either side.
void UnitHand::bind_partner(Unit& u, int32_t partner, int32_t n)
{
    UnitHand* h = slot(u, n);
    if (!h || h->partner == partner)
        return;
    if (Unit* old = unit_array.get(h->partner))
        old->partner_unit = 0;
    if (Unit* next = unit_array.get(partner))
        next->partner_unit = u.unit_number;
    h->partner = partner;
}

// For item slots only, since slot 0 has a script number in the item field. When the item is gone
// it returns 0 and leaves the fields alone; drop clears them in that case.
int32_t UnitHand::release_item(Unit& u, int32_t n)
{
    UnitHand* h = slot(u, n);
    Item* it = h ? item_array.get(h->item) : nullptr;
    if (!it)
        return 0;
    // The item needs the interaction number to free it, so this comes before the fields are
    // cleared.
    it->release_interaction(h->interaction);
    h->item = 0;
    h->interaction = 0;
    return 1;
}

// Tells whether the slot's interaction may run now: the item has no selected group, or this
// interaction is in it. A vanished item holds nothing up, and slot 0 has no item to wait for.
bool UnitHand::control_allows(const Unit& u, int32_t n)
{
    if (!kind_valid(n))
        return n == 0;
    const Item* it = item_array.get(u.hands[n].item);
    return !it || it->selected_group == 0 || it->interaction_is_selected(u.hands[n].interaction);
}

bool UnitHand::may_leave_spot(const Unit& u, int32_t n)
{
    if (n == 0)
        return true;
    return spot_clear(u, n);
}

// Tells whether the unit can step off the interaction's place. The slot must hold an item whose
// interaction is occupied; the types and classes listed, and kind 4 interactions, then pass
// without a look at the floor.
bool UnitHand::spot_clear(const Unit& u, int32_t n)
{
    if (!kind_valid(n))
        return false;
    const UnitHand& h = u.hands[n];
    const Item* it = item_array.get(h.item);
    if (!it || !it->interaction_occupied(h.interaction))
        return false;
    const int32_t type = it->type_id();
    const ItemDef* d = it->def();
    if ((type >= 67 && type <= 75) || it->class_id() == 66 || type == 297 || type == 299 ||
        type == 304 || type == 344 || type == 345 || (d && d->interaction_is_kind4(h.interaction)))
        return true;
    const Floor* f = floor_list.get(u.floor);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !it->interact_rect(h.interaction, u.floor, x1, y1, x2, y2))
        return false;
    // A unit already standing inside the rectangle passes without a blocked test. Otherwise the
    // corner cell x1, y1 alone decides: for a rectangle from 4, 7 to 5, 7 a unit at 5, 7 passes,
    // and one elsewhere needs 4, 7 to be there and unblocked.
    if (!u.off_floor_cells && u.cell_x >= x1 && u.cell_x <= x2 && u.cell_y >= y1 && u.cell_y <= y2)
        return true;
    const FloorGridCell* c = f->get_grid_cell(x1, y1);
    return c && !c->is_blocked();
}

// ---- the stages

int32_t UnitHand::choose_state(Unit& u, int32_t n)
{
    // Matches the unit's present situation against the stage's states and stores the number found;
    // 0 means none fits. If there is no stage record, the slot's old state stays.
    UnitHand* h = slot(u, n);
    const InteractionScript* s = script_record(u, n);
    const InteractionStage* st = s && h ? s->stage(h->stage) : nullptr;
    if (!st)
        return 0;
    InteractionRef situation{};
    u.hand_state(situation, n);
    h->state = static_cast<uint8_t>(st->match_state(&situation));
    return h->state;
}

const InteractionState* UnitHand::state_ops(const Unit& u, int32_t n)
{
    const UnitHand* h = slot(u, n);
    const InteractionScript* s = script_record(u, n);
    // Stages and states count from 1. Stage 0 is a script that is not running and state 0 a stage
    // without a match, so neither has actions.
    return s && h && h->stage && h->state ? s->stage_state(h->stage, h->state) : nullptr;
}

bool UnitHand::stage_rechecks(const Unit& u, int32_t n)
{
    const UnitHand* h = slot(u, n);
    const InteractionScript* s = script_record(u, n);
    return s && h && s->stage_rechecks_state(h->stage);
}

// The base of the tests below: the slot must be at stage k, have a matched state, and that state
// must list animation s in either of its two animation sets.
bool UnitHand::stage_plays(const Unit& u, int32_t s, int32_t k, int32_t n)
{
    const UnitHand* h = slot(u, n);
    if (!h || h->stage == 0 || h->stage != k || h->state == 0)
        return false;
    const InteractionState* st = state_ops(u, n);
    if (!st)
        return false;
    const uint32_t state = static_cast<uint32_t>(s);
    return st->has_animation(state) || st->has_animation2(state);
}

bool UnitHand::first_stage_plays(const Unit& u, int32_t s, int32_t n)
{
    return stage_plays(u, s, 1, n);
}

bool UnitHand::last_stage_plays(const Unit& u, int32_t s, int32_t n)
{
    const InteractionScript* sc = script_record(u, n);
    return sc && stage_plays(u, s, sc->stage_count_live(), n);
}

bool UnitHand::current_plays(const Unit& u, int32_t s, int32_t n)
{
    const UnitHand* h = slot(u, n);
    // Passing the slot's own stage as k makes the stage comparison true, which leaves the tests
    // for a running stage, a state and the animation.
    return h && stage_plays(u, s, h->stage, n);
}

bool UnitHand::continuous_plays(const Unit& u, int32_t s, int32_t n)
{
    const InteractionScript* sc = script_record(u, n);
    // script_record is null for a bad slot number, so reaching hands[n] means n is in range.
    return sc && current_plays(u, s, n) && sc->stage_is_continuous(u.hands[n].stage);
}

bool UnitHand::durational_plays(const Unit& u, int32_t s, int32_t n)
{
    const InteractionScript* sc = script_record(u, n);
    return sc && current_plays(u, s, n) && sc->stage_is_durational(u.hands[n].stage);
}

bool UnitHand::has_durational_stage(const Unit& u, int32_t n)
{
    const InteractionScript* sc = script_record(u, n);
    return sc && sc->has_durational_stage();
}

bool UnitHand::has_continuous_stage(const Unit& u, int32_t n)
{
    const InteractionScript* sc = script_record(u, n);
    return sc && sc->has_continuous_stage();
}

int32_t UnitHand::always_true(int32_t, int32_t)
{
    return 1;
}

int32_t UnitHand::release_if_allowed(const Unit& u, int32_t s, int32_t n)
{
    // Nothing is released in this or the next two methods; they answer 1 or 0 for the caller to
    // act on.
    return continuous_plays(u, s, n) ? 1 : 0;
}

int32_t UnitHand::release_if_durational(const Unit& u, int32_t s, int32_t n)
{
    return durational_plays(u, s, n) ? 1 : 0;
}

int32_t UnitHand::release_by_kind(const Unit& u, int32_t s, int32_t n)
{
    return current_plays(u, s, n) ? 1 : 0;
}

// Moves to the stage before the last, so that the next update with enter set steps into the last
// one. With 5 live stages, stage 2 becomes 4 and then 5. The state is not matched again until that
// update.
int32_t UnitHand::skip_to_last_stage(Unit& u, int32_t, int32_t n)
{
    UnitHand* h = slot(u, n);
    const InteractionScript* sc = script_record(u, n);
    const int32_t last = sc ? sc->stage_count_live() : 0;
    // A script not yet started or already at its last stage is left alone. Past this test last is
    // at least 2, so the stage set below is never 0, which would end the script.
    if (!h || h->stage == 0 || last <= h->stage)
        return 0;
    h->stage = static_cast<uint8_t>(last - 1);
    return 1;
}

int32_t UnitHand::can_put(const Unit& u, int32_t n)
{
    return may_leave_spot(u, n) ? 1 : 0;
}

namespace {

// Opcodes that work on the held item, which slot 0 has none of.
bool is_item_op(uint32_t op)
{
    return (op >= 5 && op <= 10) || op == 15 || op == 16 || op == 18 || op == 19;
}

} // namespace

// Runs one step of the slot's script. With enter set it moves to the next stage and runs all its
// actions; without, it repeats the light actions of the current stage. When the stage becomes 0
// the script is over and the slot is let go. A slot without a script is left untouched.
void UnitHand::update(Unit& u, int32_t enter, int32_t n)
{
    UnitHand* h = slot(u, n);
    if (!h)
        return;
    Item* item = kind_valid(n) ? item_array.get(h->item) : nullptr;
    Unit* partner = unit_array.get(h->partner);
    const int32_t number = script(u, n);
    const InteractionScript* s = number ? interaction_script_res.script(number) : nullptr;
    if (!s)
        return;
    // Stepping past the end gives 0: with 3 stages, entering from stage 3 makes 4, which becomes
    // 0.
    int32_t stage = enter ? h->stage + 1 : h->stage;
    if (stage > s->stage_count())
        stage = 0;
    h->stage = static_cast<uint8_t>(stage);
    if (stage != 0) {
        const InteractionStage* st = s->stage(stage);
        const uint32_t flags = st ? st->flags : 0;
        // The state is matched before the actions are fetched, because it selects them. Without
        // enter the earlier match stays unless the stage asks for a recheck.
        if (enter || (flags & InteractionStage::recheck_state))
            choose_state(u, n);
        const InteractionState* ops = state_ops(u, n);
        if (ops) {
            const OpContext c{u, partner, item, n, enter, flags};
            for (int32_t i = 0; i < ops->count_of_actions(); ++i) {
                const InteractionAction& a = *ops->action(i);
                // Action types 0 to 2 run on every update; from 3 up they run once, on entering
                // the stage, so a repeated update doesn't apply them again.
                if (a.type >= 3 && !enter)
                    continue;
                if (n == 0 && is_item_op(a.type))
                    continue;
                run_op(c, a);
            }
        } else if (enter && unit_log_first(no_state_key | (uint64_t(uint32_t(number)) << 8) |
                                           uint32_t(stage))) {
            // The stage does nothing and ends on its animation like any other.
            unit_log("interaction script %d has no state for stage %d", number, stage);
        }
        if (enter) {
            if (flags & InteractionStage::continuous)
                u.release_hand(n);
            if (flags & InteractionStage::durational)
                u.hand_hook2(n);
            // Such a stage still runs its actions, then ends the script in this same call through
            // the block below.
            if (flags & InteractionStage::destructor)
                h->stage = 0;
        }
    }
    // A call without enter on a slot still at stage 0 passes this test too, and its script is
    // ended.
    if (h->stage != 0)
        return;
    if (item) {
        // The item is tidied up while the slot still knows its interaction, since drop sets it to
        // 0.
        const int32_t k = h->interaction;
        item->play_default_anim();
        item->on_use_anim(k, 2, 1);
        if (item->interaction_in_stack(k))
            item->leave_interaction_group(k);
        // Clearing the selected group lets slots that control_allows held back for this item go
        // on.
        if (item->interaction_is_selected(k))
            item->set_selected_group(0);
    }
    u.return_hand(n);
    drop(u, n);
}

// Empties the slot, unbinds the partner, then gives both units something to do: their hand 2 if it
// is busy, else idling. Returns 0 only when the slot number is bad or the item was already gone.
int32_t UnitHand::drop(Unit& u, int32_t n)
{
    UnitHand* h = slot(u, n);
    if (!h)
        return 0;
    int32_t result = 1;
    if (kind_valid(n)) {
        result = release_item(u, n);
        // An item that vanished is let go as well: a slot left holding it
        // would keep every later order waiting.
        h->item = 0;
        h->interaction = 0;
    } else {
        h->item = 0;
    }
    h->stage_start = 0;
    // Kept aside because bind_partner sets the field to 0, and the old partner still has to be
    // restarted.
    const int32_t was = h->partner;
    bind_partner(u, 0, n);
    if (Unit* p = unit_array.get(was)) {
        // Only dropping slot 0 or 1 resumes hand 2. Dropping slot 2 takes the idle branch, so when
        // the resumed script ends and drops slot 2, that drop does not resume it again.
        if ((n == 0 || n == 1) && p->hand2_busy() && control_allows(*p, 2)) {
            // The mark is reset and the stage repeated without enter, so hand 2 continues where it
            // was and doesn't move on a stage.
            p->hands[2].cycle_mark = 0;
            update(*p, 0, 2);
        } else {
            p->start_idle(0, -1);
            p->start_state_anim();
        }
    }
    if ((n == 0 || n == 1) && u.hand2_busy()) {
        // Unlike the partner above, this unit does not start idling when its busy hand 2 has to
        // wait for the item; it is left as it is.
        if (!control_allows(u, 2))
            return result;
        u.hands[2].cycle_mark = 0;
        update(u, 0, 2);
    } else {
        u.start_idle(0, -1);
        u.start_state_anim();
    }
    return result;
}
