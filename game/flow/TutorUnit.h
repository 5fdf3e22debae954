// The unit kind of class ids 9, 11, 12, 16..19 and 22: the staff the
// tutorial and the staffed items place (greeters, stand and stage staff).
// Its one word after the base record is the item it works at; it has no
// behaviour of its own (no frame step, no activity).
#pragma once

#include "units/UnitClasses.h"

#include <cstdint>

struct TutorUnitBlock
{
    int32_t work_item;
};
static_assert(sizeof(TutorUnitBlock) == 4);

class TutorUnit final : public UnitWithBlock<TutorUnitBlock>
{
public:
    ~TutorUnit() override { deinit(); }

protected:
    int32_t* work_item_word() override { return &block.work_item; }
};
