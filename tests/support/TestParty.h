// Guests in a party as their customers list it: each guest gets a customer
// of town 1 of its own (unless it has one there), the first leads and the
// others follow in the order given. clear_town_customers takes them back.
#pragma once

#include "firms/Customer.h"
#include "units/UnitGuest.h"

#include <cstdint>
#include <initializer_list>

inline int32_t give_test_customer(UnitGuest& g)
{
    if (g.town != 1 || !town_customer(1, g.customer)) {
        Customer c;
        c.town = 1;
        g.town = 1;
        g.customer = town_customers(1)->add(c);
    }
    town_customer(1, g.customer)->unit = g.unit_number;
    return g.customer;
}

inline void make_test_party(UnitGuest& leader, std::initializer_list<UnitGuest*> members)
{
    Customer* lead = town_customer(1, give_test_customer(leader));
    for (UnitGuest* m : members) {
        const int32_t c = give_test_customer(*m);
        town_customer(1, c)->leader = lead->number;
        if (lead->member_count < Customer::max_members)
            lead->members[lead->member_count++] = c;
    }
}
