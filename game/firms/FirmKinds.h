// The firm kinds that the firm type id of a firm row makes (Firm::create):
// 1 the spa centre, 2..6 the hotels, 7 the outdoor kind, 8 the plain Firm.
// FirmKindUnused exists beside them but no type id makes it. Each is the
// firm record with its own table of operations (the hotel kind adds one
// byte, saved with the record); until the customers' stays and the guests'
// judgement give the kinds their own operations, every kind runs the
// firm's.
#pragma once

#include "firms/Firm.h"

#include <cstdint>

class SpaFirm : public Firm
{};

class DuzavFirm : public Firm
{
public:
    uint8_t extra = 0; // serves no operation; saved after the record

    int32_t extra_size() const override { return 1; }
    void write_extra(uint8_t* out) const override { out[0] = extra; }
    void read_extra(const uint8_t* in) override { extra = in[0]; }
};

class FirmKind7 : public Firm
{};

class FirmKindUnused : public Firm
{};
