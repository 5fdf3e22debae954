// What the purpose handlers of a simulated party share: its persons, served
// from the last member to the lead customer, and the users a layout counts.
#pragma once

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "rooms/Layout.h"

#include <algorithm>
#include <cstdint>

namespace duzav_party {

// The requirement code of the whole layout as a place.
constexpr int32_t whole_area_class = 17;
constexpr int32_t washroom_male = 18;
constexpr int32_t washroom_female = 19;

inline int32_t persons_of(const Customer& c)
{
    return std::max(c.person_count(), 0);
}

// Person p of the party: 0 the lead customer, then its members.
inline const Customer& person_at(const Customer& c, int32_t p)
{
    const Customer* m = p > 0 ? c.member(p - 1) : nullptr;
    return m ? *m : c;
}

inline int32_t users_today(const Layout& l)
{
    const int32_t used = l.daily_uses[0]; // -1: no day yet; a packed field
    return used > 0 ? used : 0;
}

inline void add_users(Layout& l, int32_t n)
{
    l.daily_uses[0] = users_today(l) + n;
}

// The layout (into l) and its first room as kind R, for a visit; null when
// either is missing, the room is of another kind, or the whole layout's
// requirement check reports.
template <class R> R* room_to_visit(Firm& firm, int32_t layout, Layout*& l)
{
    l = layout_list.get(layout);
    R* room = l ? dynamic_cast<R*>(l->get_room(1)) : nullptr;
    if (!room || firm.check_requirement(7, whole_area_class, layout, 0, 0))
        return nullptr;
    return room;
}

} // namespace duzav_party
