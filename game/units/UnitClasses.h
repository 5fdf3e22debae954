// The unit kinds of the factory besides the guest: the staff kinds
// (UnitStaff.h) and the town walker, each with the fields it adds after the
// base record (saved as one block).
#pragma once

#include "units/UnitStaff.h"
#include "units/UnitWithBlock.h"

#include <cstdint>

struct UnitClass24Block
{
    uint8_t bytes[27];
};
static_assert(sizeof(UnitClass24Block) == 27);

class UnitClass24 final : public UnitWithBlock<UnitClass24Block>
{
public:
    ~UnitClass24() override { deinit(); }
};
