// The units of a firm, as its items look them up.
#include "firms/Firm.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <cstddef>

Unit* Firm::get_unit(int32_t n) const
{
    if (n < 1 || n > unit_count()) {
        return nullptr;
    }
    return unit_array.get_as<Unit>(units[static_cast<std::size_t>(n - 1)]);
}
