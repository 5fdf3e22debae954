// Guests in a party as their customers list it: each guest gets a customer
// of town 1 of its own (unless it has one there), the first leads and the
// others follow in the order given. clear_town_customers takes them back,
// and the town too when these helpers made it.
#pragma once

#include "firms/Customer.h"
#include "grounds/Town.h"
#include "units/UnitGuest.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

inline bool& test_town_made()
{
    static bool made = false;
    return made;
}

inline Town& test_party_town()
{
    if (!town_array.get(1)) {
        town_array.add_empty();
        test_town_made() = true;
    }
    return *town_array.get(1);
}

inline int32_t give_test_customer(UnitGuest& g)
{
    Town& t = test_party_town();
    if (g.town != 1 || !t.customers.get(g.customer)) {
        g.town = 1;
        g.customer = t.customers.add();
        t.customers.get(g.customer)->town = 1;
    }
    t.customers.get(g.customer)->unit = g.unit_number;
    return g.customer;
}

inline void make_test_party(UnitGuest& leader, std::initializer_list<UnitGuest*> members)
{
    Customer* lead = town_customer(1, give_test_customer(leader));
    if (!lead->party)
        lead->party = std::make_unique<CustomerParty>();
    for (UnitGuest* m : members) {
        Customer* c = town_customer(1, give_test_customer(*m));
        c->leader = lead->number;
        if (lead->party->count < Customer::max_members) {
            CustomerParty::Member& slot = lead->party->members[lead->party->count++];
            slot.kind = 0;
            slot.number = c->number;
        }
    }
}

inline void clear_town_customers()
{
    if (test_town_made()) {
        town_array.clear();
        test_town_made() = false;
    } else if (Town* t = town_array.get(1)) {
        t->customers.clear();
    }
}
