// A unit kind whose own fields are one block after the base record, saved
// and loaded behind it. A kind reads its block before the unit takes the
// base record, so that a refused read leaves the unit as it was.
#pragma once

#include "units/Unit.h"

#include <cstdint>

template <class B> class UnitWithBlock : public Unit
{
public:
    B block{};

    int32_t block_size() const override { return static_cast<int32_t>(sizeof(B)); }
    int save(File& file) override
    {
        return Unit::save(file) ? save_block(file, &block, sizeof(B)) : 0;
    }
    int load(File& file) override
    {
        SavedUnit saved;
        B read{};
        if (!read_saved(file, saved) || !load_block(file, &read, sizeof(B)))
            return 0;
        take_saved(saved);
        block = read;
        return 1;
    }
};
