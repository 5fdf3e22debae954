// A firm's holiday package, as the firm's package list and its advertising
// use it: its number in that list, its firm, and the awareness campaigns
// raise. The packages subsystem fills the rest (its name, price, entries and
// what customers make of it); until then a package is only these.
#pragma once

#include <cstdint>

class Package
{
public:
    int16_t number = 0;
    int16_t firm = 0;
    int16_t awareness = 0; // 0..100

    // The list's start hook; an empty package of the firm.
    void init(int32_t firm_number) { firm = static_cast<int16_t>(firm_number); }
};
