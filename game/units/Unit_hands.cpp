// The unit's side of its hands: whether an item's interaction may be taken,
// taking it into a slot (alone or with a partner), and the situation that
// the states of its scripts test.
#include "units/Unit.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "tables/InteractionScriptRes.h"

#include "en/GameSys.h"

bool Unit::hand_process(int32_t item, int32_t interaction, int32_t) const
{
    const Item* it = item_array.get(item);
    return it && it->interact_target(interaction);
}

// Returns 0 for a slot n that does not exist, before anything changes; an item number that does
// not resolve is still written to the slot.
int Unit::take_item(int32_t item, int32_t interaction, int32_t n)
{
    UnitHand* h = UnitHand::slot(*this, n);
    if (!h)
        return 0;
    if (Item* it = item_array.get(item))
        it->occupy_interaction(interaction);
    h->item = item;
    h->interaction = static_cast<int16_t>(interaction);
    // A slot dropped while it ran keeps its stage; the new script begins
    // at its first one.
    h->stage = 0;
    h->state = 0;
    return 1;
}

int Unit::take_item_with(int32_t item, int32_t interaction, int32_t partner, int32_t n)
{
    // The base take: a kind that adds to its own take does so once.
    if (!Unit::take_item(item, interaction, n))
        return 0;
    UnitHand::bind_partner(*this, partner, n);
    return 1;
}

int Unit::hand_state(InteractionRef& out, int32_t n)
{
    // Cleared first, so that a failing call leaves no old values in out.
    out.clear();
    UnitHand* h = UnitHand::slot(*this, n);
    if (!h)
        return 0;
    if (UnitHand::kind_valid(n))
        if (Item* it = item_array.get(h->item))
            it->store_pick_mask(&out);
    // A start of 0 means idling without an end. Otherwise it ends once the clock passes start plus
    // countdown: with 1000 and 500 it still holds at 1500 and ends at 1501.
    if (h->idle_enabled) {
        if (h->idle_countdown_start == 0) {
            out.idle = 1;
        } else if (h->idle_countdown_start + static_cast<uint32_t>(h->idle_countdown) <
                   game_sys.total_game_time) {
            h->idle_enabled = 0;
            h->idle_countdown_start = 0;
            h->idle_countdown = 0;
        } else {
            out.idle = 1;
        }
    }
    // The first hand's type wins; the second shows when the first is empty.
    const int32_t shown = carried_type[0] ? carried_type[0] : carried_type[1];
    if (const ItemDef* d = shown ? item_res.row(shown) : nullptr) {
        out.carried_item = static_cast<uint32_t>(shown);
        out.carried_class = static_cast<uint32_t>(d->class_id);
        out.carried_type = static_cast<uint32_t>(d->type_id);
    }
    int32_t carried = 0;
    // Classes 7, 8, 11 and 43 have numbers of their own, 11 by its type; another class gives 3
    // when its group and the running interaction allow it, and 0 otherwise. With hands[2] not busy
    // the result is 0 too.
    if (const Item* held = hand2_busy() ? item_array.get(hands[2].item) : nullptr) {
        const int32_t c = held->class_id();
        const ItemDef* d = held->def();
        if (c == 7)
            carried = 1;
        else if (c == 8)
            carried = 4;
        else if (c == 11)
            carried = held->type_id() == 29 ? 4 : 3;
        else if (c == 43)
            carried = 2;
        else if (ItemRes::class_uses_group2(c) && d &&
                 d->interaction_is_kind2(hands[2].interaction))
            carried = 3;
    }
    out.set_unit_state(4, carried);
    const char g = gender();
    out.set_unit_state(3, g == 'M' ? 1 : g == 'F' ? 2 : 0);
    out.set_unit_state(2, shows_hand_item() ? 1 : 0);
    return 1;
}

void Unit::settle_loaded_hands()
{
    for (int32_t n = 0; n < UnitHand::count; ++n) {
        UnitHand& h = hands[n];
        // Slot 0's item is checked against the script count before script_record is asked about
        // the slot.
        if (n == 0 && (h.item < 0 || h.item > interaction_script_res.count))
            h.item = 0;
        const InteractionScript* s = UnitHand::script_record(*this, n);
        // Stage comes before state, because the number of states depends on the stage. Without a
        // script both limits are 0, so positive values are cleared.
        if (h.stage > (s ? s->stage_count() : 0))
            h.stage = 0;
        if (h.state > (s ? s->state_count(h.stage) : 0))
            h.state = 0;
    }
    switch (door_state) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
        break;
    // Door states other than 0 to 4 and 8 restart from 0.
    default:
        door_state = 0;
    }
}
