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

// A town of the game, as the groups build their firms in it; the town
// subsystem fills it and the town array, until then no town exists.
class Town
{
public:
    // A new firm of the row for the group on the place, at the position and
    // angle; its number, 0 when none was made.
    int32_t add_duzav(int32_t row, int32_t group, int32_t place, float x, float y, float z,
                      float angle)
    {
        (void)row, (void)group, (void)place, (void)x, (void)y, (void)z, (void)angle;
        return 0;
    }
};

class TownArray
{
public:
    // Town n; none.
    Town* get(int32_t) const { return nullptr; }
};

extern TownArray town_array;
