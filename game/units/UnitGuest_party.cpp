// A guest's party as its customer lists it (its leading customer and the
// companions in party order) and the walking group a party forms: the
// leader holds up to three members sorted by their place in the party, and
// every member holds a copy of the leader's group block.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "units/UnitArray.h"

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
