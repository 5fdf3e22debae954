// A town table row as the world view reads it: the start camera that the
// view takes when the player enters the town. The town subsystem fills the
// rows from its table; until then the rows are what callers put there.
#pragma once

#include <cstdint>
#include <vector>

struct TownTypeInfo
{
    // Focus x, y, z, yaw, pitch, distance.
    float start_camera[6] = {};
    int16_t climate = 0; // its weather row, whose words give the seasons
};

// The town table rows, row n at n - 1.
extern std::vector<TownTypeInfo> town_type_rows;
// Row n; null outside the rows.
const TownTypeInfo* town_type_info(int32_t row);
