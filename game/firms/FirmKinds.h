// The firm kinds that the firm type id of a firm row makes (Firm::create):
// 1 the spa centre, 2..6 the hotels, 7 the outdoor kind, 8 the plain Firm.
// FirmKindUnused exists beside them but no type id makes it. Each is the
// firm record with its own table of operations (the hotel kind adds one
// byte, saved with the record, and runs the stays, DuzavFirm.h); the spa
// and outdoor kinds replace the operations below (FirmKinds.cpp).
#pragma once

#include "firms/DuzavFirm.h"
#include "firms/Firm.h"

#include <cstdint>

// Guests enter on a pass of this spa or pay the entry fee, and may buy a
// pass as they leave.
class SpaFirm : public Firm
{
public:
    int32_t admit_guest(int32_t unit) override;
    int32_t guest_leaves(int32_t unit, uint8_t bill) override;
};

// The outdoor kind: simulated visitors swim in its pool or use its items.
class FirmKind7 : public Firm
{
public:
    static constexpr int32_t item_user_limit = 30;

    int32_t customer_visit_step(int32_t customer) override;
    // A use of a random item of the type on the floor; 1 when used.
    int32_t item_outing(int32_t customer, int32_t floor, int32_t item_type);
    // The party's swim in the floor's pool; 1 when every person swam.
    int32_t pool_outing(int32_t customer, int32_t floor);
};

// Behaves as the spa; no firm type makes it.
class FirmKindUnused : public Firm
{
public:
    int32_t admit_guest(int32_t unit) override;
    int32_t guest_leaves(int32_t unit, uint8_t bill) override;
};
