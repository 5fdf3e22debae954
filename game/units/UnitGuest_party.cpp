// A guest's party as its customer lists it (its leading customer and the
// companions in party order) and the walking group a party forms: the
// leader holds up to three members sorted by their place in the party, and
// every member holds a copy of the leader's group block.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitArray.h"
#include "units/UnitHand.h"

#include "en/GameSys.h"

#include <algorithm>
#include <utility>

namespace {

UnitGuest* guest_at(int32_t unit)
{
    return dynamic_cast<UnitGuest*>(unit_array.get(unit));
}

} // namespace

bool UnitGuest::has_party_list() const
{
    const Customer* c = get_customer();
    return c && c->party_size() > 0;
}

bool UnitGuest::is_leader() const
{
    return has_party_list();
}

bool UnitGuest::is_companion() const
{
    const Customer* c = get_customer();
    return c && c->lead_customer() != nullptr;
}

bool UnitGuest::travels_alone() const
{
    return get_customer() && !is_leader() && !is_companion();
}

UnitGuest* UnitGuest::leader() const
{
    const Customer* c = get_customer();
    const Customer* lead = c ? c->lead_customer() : nullptr;
    return lead ? guest_at(lead->unit) : nullptr;
}

int32_t UnitGuest::leader_number() const
{
    const UnitGuest* l = leader();
    return l ? l->unit_number : 0;
}

int32_t UnitGuest::companion_count() const
{
    const Customer* c = get_customer();
    if (!c)
        return 0;
    if (const Customer* lead = c->lead_customer())
        return lead->party_size();
    return c->party_size();
}

int32_t UnitGuest::member_index() const
{
    const UnitGuest* ref = is_companion() ? leader() : this;
    if (!ref)
        return -1;
    if (ref == this)
        return 0;
    const Customer* lead = ref->get_customer();
    const int32_t n = lead ? lead->party_size() : 0;
    for (int32_t i = n; i >= 1; --i)
        if (lead->member_number(i - 1) == customer)
            return i;
    return -1;
}

UnitGuest* UnitGuest::party_member(int32_t n) const
{
    const Customer* c = get_customer();
    if (!c)
        return nullptr;
    const Customer* lead = c->lead_customer() ? c->lead_customer() : c;
    const Customer* m = lead->member(n);
    return m ? guest_at(m->unit) : nullptr;
}

UnitGuest* UnitGuest::companion_by_relation(int32_t r) const
{
    const Customer* c = get_customer();
    const Customer* lead = c && c->lead_customer() ? c->lead_customer() : c;
    if (!lead || !lead->party || r < 1 || r > 8)
        return nullptr;
    for (int32_t i = 0; i < lead->party_size(); ++i)
        if (lead->party->members[i].kind == r)
            return party_member(i);
    return nullptr;
}

int32_t UnitGuest::relation() const
{
    const Customer* c = get_customer();
    const Customer* lead = c ? c->lead_customer() : nullptr;
    if (!lead || !lead->party)
        return 0;
    for (int32_t i = 0; i < lead->party_size(); ++i)
        if (lead->party->members[i].number == c->number)
            return lead->party->members[i].kind;
    return 0;
}

UnitGuest* UnitGuest::companion() const
{
    if (!get_customer())
        return nullptr;
    if (is_leader()) {
        UnitGuest* p = companion_by_relation(1);
        return p ? p : companion_by_relation(7);
    }
    const int32_t r = relation();
    UnitGuest* p = r == 1   ? leader()
                   : r == 4 ? companion_by_relation(5)
                   : r == 5 ? companion_by_relation(4)
                            : nullptr;
    // Two men are not taken for a couple.
    if (p && gender() == 'M' && p->gender() == 'M')
        return nullptr;
    return p;
}

// ---- walking group

bool UnitGuest::follows_group() const
{
    return group_leader != 0 && group_leader != static_cast<uint16_t>(unit_number);
}

bool UnitGuest::leads_group() const
{
    return group_leader != 0 && group_leader == static_cast<uint16_t>(unit_number);
}

int32_t UnitGuest::group_member_count() const
{
    if (group_leader == 0)
        return 0;
    int32_t n = 0;
    for (uint16_t m : group_members)
        if (m != 0 && unit_array.get(m))
            ++n;
    return n;
}

void UnitGuest::clear_group()
{
    group_start_time = 0;
    group_leader = 0;
    std::fill(std::begin(group_members), std::end(group_members), uint16_t{0});
}

void UnitGuest::copy_group_to_member(int32_t i)
{
    if (!leads_group() || i < 0 || i >= 3)
        return;
    UnitGuest* m = guest_at(group_members[i]);
    if (!m || m == this)
        return;
    m->group_start_time = group_start_time;
    m->group_leader = group_leader;
    std::copy(std::begin(group_members), std::end(group_members), m->group_members);
}

void UnitGuest::copy_group_to_members()
{
    for (int32_t i = 0; i < 3; ++i)
        copy_group_to_member(i);
}

void UnitGuest::stamp_group_time()
{
    group_start_time = game_sys.total_game_time;
    if (leads_group())
        copy_group_to_members();
}

void UnitGuest::clear_group_time()
{
    group_start_time = 0;
    if (leads_group())
        copy_group_to_members();
}

bool UnitGuest::group_time_passed(uint32_t ms) const
{
    return group_start_time == 0 || group_start_time + ms < game_sys.total_game_time;
}

void UnitGuest::start_group()
{
    if (!is_leader() || in_customer_group())
        return;
    group_leader = static_cast<uint16_t>(unit_number);
    stamp_group_time();
}

void UnitGuest::join_group(int32_t leader_unit)
{
    if (!is_companion() || in_customer_group())
        return;
    UnitGuest* l = guest_at(leader_unit);
    if (l && l->in_customer_group())
        l->add_group_member(unit_number);
}

void UnitGuest::leave_group()
{
    if (!is_companion() || !in_customer_group())
        return;
    if (UnitGuest* l = guest_at(group_leader))
        l->remove_group_member(unit_number);
}

void UnitGuest::add_group_member(int32_t unit)
{
    if (!leads_group() || unit <= 0 || unit > 0xFFFF)
        return;
    uint16_t* slot = std::find(std::begin(group_members), std::end(group_members), uint16_t{0});
    if (slot == std::end(group_members))
        return;
    *slot = static_cast<uint16_t>(unit);
    // Party order, by neighbouring exchanges over the members there are.
    auto place = [](uint16_t m) {
        const UnitGuest* g = guest_at(m);
        return g ? g->member_index() : -1;
    };
    for (int32_t pass = 0; pass < 3; ++pass)
        for (int32_t i = 0; i + 1 < 3; ++i)
            if (group_members[i] && group_members[i + 1] &&
                place(group_members[i]) > place(group_members[i + 1]))
                swap_group_members(i, i + 1);
    copy_group_to_members();
}

void UnitGuest::remove_group_member(int32_t unit)
{
    if (!leads_group())
        return;
    uint16_t* slot =
        std::find(std::begin(group_members), std::end(group_members), static_cast<uint16_t>(unit));
    if (unit <= 0 || slot == std::end(group_members))
        return;
    if (UnitGuest* m = guest_at(*slot); m && m != this)
        m->clear_group();
    std::move(slot + 1, std::end(group_members), slot);
    group_members[2] = 0;
    copy_group_to_members();
}

void UnitGuest::swap_group_members(int32_t i, int32_t j)
{
    if (i >= 0 && i < 3 && j >= 0 && j < 3)
        std::swap(group_members[i], group_members[j]);
}

void UnitGuest::disband_group()
{
    if (!leads_group())
        return;
    for (uint16_t m : group_members)
        if (UnitGuest* g = guest_at(m); g && g != this)
            g->clear_group();
    clear_group();
}

void UnitGuest::quit_group()
{
    if (leads_group()) {
        disband_group();
    } else if (follows_group()) {
        if (UnitGuest* l = guest_at(group_leader); l && l->leads_group())
            l->remove_group_member(unit_number);
    }
    clear_group();
}

void UnitGuest::group_start_action(int32_t kind, int32_t target, int32_t value)
{
    if (!has_party_list())
        return;
    for (int32_t n = 0; n < companion_count(); ++n)
        if (UnitGuest* m = party_member(n)) {
            m->finish_action(0);
            m->start_action(kind, target, value);
        }
}

// ---- running an activity at once

int32_t UnitGuest::settle_hands()
{
    for (int32_t n = 0; n < UnitHand::count; ++n) {
        if (!UnitHand::is_busy(*this, n))
            continue;
        const InteractionScript* sc = UnitHand::script_record(*this, n);
        // Each pass enters one stage: a script ends within its stages, and
        // a stage that never plays the state gives up instead of trying
        // for ever.
        const int32_t passes = (sc ? sc->stage_count() : 0) + 2;
        for (int32_t i = 0; i < passes && UnitHand::is_busy(*this, n); ++i) {
            const int32_t s = activity_state;
            if (!UnitHand::release_if_allowed(*this, s, n) &&
                !UnitHand::release_if_durational(*this, s, n)) {
                if (UnitHand::skip_to_last_stage(*this, s, n)) {
                    if (!UnitHand::can_put(*this, n))
                        return 0;
                } else if (!UnitHand::release_by_kind(*this, s, n)) {
                    continue;
                }
            }
            if (!UnitHand::can_put(*this, n))
                return 0;
            UnitHand::update(*this, 1, n);
        }
        return UnitHand::is_busy(*this, n) ? 0 : 1;
    }
    return 0;
}

void UnitGuest::finish_activity_now()
{
    if (action.kind == 0)
        return;
    const int32_t was = action.step;
    activity_step();
    const int32_t now = action.step;
    if (action.kind == 4) {
        if (was == 9 && now == 9) {
            // The wait of the step is over.
            action.start_ms = game_sys.total_game_time - 1001;
        } else if ((was == 9 && now == 10) || (was == 10 && now == 11)) {
            // The walk is done at once: point by point to its end.
            for (int32_t i = 0; has_path() && !route.finished() && i <= route.count(); ++i) {
                const D3DVECTOR p = route.current_point();
                set_position(p.x, p.y, p.z);
                route.advance();
            }
            block.outdoor_walk = 0;
            route.reset();
            walking = 0;
            start_idle(0, -1);
        }
    }
    if (!order_queue)
        return;
    if ((action.kind == 42 || (action.kind == 62 && was == 21 && now == 21)) &&
        !order_queue->busy())
        order_queue->run(*this);
    if (!order_queue->busy())
        return;
    if (order_queue->current.progress == 1) {
        if (jump_to_target())
            order_queue->start_current(*this);
        return;
    }
    if (order_queue->current.progress == 4 && jump_to_target()) {
        order_queue->run(*this);
        if (settle_hands())
            order_queue->start_current(*this);
    }
    order_queue->start_current(*this);
}

void UnitGuest::fast_forward_activity(int32_t kind, int32_t step, int32_t count)
{
    if (kind == 0)
        return;
    for (int32_t pass = 0; pass < 50 && count > 0 && action.kind != 0; ++pass) {
        const bool at = action.kind == kind && action.step == step;
        finish_activity_now();
        for (int32_t i = companion_count() - 1; i >= 0; --i)
            if (UnitGuest* m = party_member(i); m && m != this)
                m->finish_activity_now();
        if (at)
            --count;
    }
}
