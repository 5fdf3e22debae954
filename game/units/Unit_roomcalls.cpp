// Neutral answers until the units subsystem gives its own.
#include "units/UnitRoomCalls.h"

#include "units/Unit.h"

int32_t unit_companion(const Unit&)
{
    return 0;
}

bool unit_has_customer_room(const Unit&)
{
    return false;
}

std::vector<int32_t> unit_customer_members(const Unit&)
{
    return {};
}

int32_t unit_customer_grade(const Unit&)
{
    return 77;
}

int32_t unit_type_code(const Unit&)
{
    return 0;
}

int32_t unit_category(const Unit&)
{
    return 0;
}
