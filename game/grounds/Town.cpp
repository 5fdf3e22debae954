#include "grounds/Town.h"

#include <cstddef>

std::vector<TownTypeInfo> town_type_rows;
TownArray town_array;

const TownTypeInfo* town_type_info(int32_t row)
{
    if (row < 1 || row > static_cast<int32_t>(town_type_rows.size()))
        return nullptr;
    return &town_type_rows[static_cast<std::size_t>(row - 1)];
}
