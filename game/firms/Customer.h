// The people of a town as the units read them: a town's customers (the
// guests' records) and the staff list (the staff members' records). The
// firms subsystem fills them; until then no town lists a customer and the
// staff list is empty, so every look-up finds none.
#pragma once

#include <cstdint>

struct Customer
{
    uint8_t gender = 'M'; // 'M' or 'F'
    uint8_t kind = 0;
    float body_mass_index = 0.0f;
    // Its own part-0 clothes: unit model, model variant, four texture variants.
    int32_t clothes_part0[6] = {};
};

struct StaffMember
{
    uint8_t gender = 'M';
    int32_t firm = 0; // the firm it works for
};

// Entry n of town t's customer list; none when either is missing.
Customer* town_customer(int32_t town, int32_t n);
// Entry n of the staff list; none when missing.
StaffMember* staff_member(int32_t n);
// The record number of the firm's casual outfit; 0 without one.
int32_t casual_outfit_id(int32_t firm);
