// What a guest asks of its customer when it looks for somewhere to carry
// out its activity: a room layout of a room kind of a firm (the firm may
// change), another firm of a firm kind, a hotel firm, and whether a guest
// room fits the party.
#pragma once

#include "firms/Customer.h"
#include "rooms/Layout.h"

#include <cstdint>

// The layout chosen; 0 when none.
inline int32_t customer_choose_room(Customer& c, int32_t room_kind, int32_t& firm, int32_t flag)
{
    int32_t price = 0;
    return c.choose_room(room_kind, 0, Customer::booking_walk_in, firm, price, flag);
}
// The chosen firm's first outdoor floor; 0 when none.
inline int32_t customer_choose_firm(Customer& c, int32_t firm_kind, int32_t current, int32_t extra)
{
    int32_t value = 0;
    return c.choose_firm(firm_kind, current, value, extra);
}
// The chosen hotel's first floor; 0 when none.
inline int32_t customer_choose_duzav(Customer& c, int32_t firm_kind)
{
    int32_t firm = 0, value = 0;
    return c.choose_duzav(firm_kind, firm, value);
}
// Does the guest-room layout fit the customer (0 no, 1 fits, 5 exactly);
// 0 for no layout.
inline int32_t customer_check_layout(const Customer& c, int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    return l ? c.check_layout(*l) : 0;
}
