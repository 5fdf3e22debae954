// What a guest asks of its customer when it looks for somewhere to carry
// out its activity: a room layout of a room kind of a firm (the firm may
// change), another firm of a firm kind, a hotel firm. The customers' own
// choices answer them; until then none is found.
#pragma once

#include "firms/Customer.h"

#include <cstdint>

// The layout chosen; 0 when none.
inline int32_t customer_choose_room(Customer& c, int32_t room_kind, int32_t& firm, int32_t flag)
{
    (void)c, (void)room_kind, (void)firm, (void)flag;
    return 0;
}
// The firm chosen; 0 when none.
inline int32_t customer_choose_firm(Customer& c, int32_t firm_kind, int32_t current, int32_t extra)
{
    (void)c, (void)firm_kind, (void)current, (void)extra;
    return 0;
}
inline int32_t customer_choose_duzav(Customer& c, int32_t mode)
{
    (void)c, (void)mode;
    return 0;
}
// A guest-room layout satisfies the customer; every one does until the
// customers' wishes for their rooms are read.
inline int32_t customer_check_layout(const Customer& c, int32_t layout)
{
    (void)c, (void)layout;
    return 1;
}
