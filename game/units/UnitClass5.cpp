// The receptionists (unit types 5, 13, 14 and 15): staff without behaviour
// of their own, whose saved record carries eight bytes the kind never
// holds: they are written as zeros and read past.
#include "units/UnitStaff.h"

int UnitClass5::process()
{
    return unit_staff::idle(*this) ? 1 : 0;
}

int UnitClass5::save(File& file)
{
    const uint8_t zeros[saved_block] = {};
    return Unit::save(file) ? save_block(file, zeros, saved_block) : 0;
}

int UnitClass5::load(File& file)
{
    SavedUnit saved;
    uint8_t ignored[saved_block] = {};
    if (!read_saved(file, saved) || !load_block(file, ignored, saved_block))
        return 0;
    take_saved(saved);
    return 1;
}
