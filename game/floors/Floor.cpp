#include "floors/Floor.h"

#include "ilib/Angle8.h"

#include <cmath>

PtrArray floor_array(20, 0, PtrArray::kind_of<Floor>());
int32_t pass_floor_number = 0;

namespace {

// The floor's rotation in quarter turns, 0..3.
int quarter_turns(float angle)
{
    Angle8 a;
    a.from_radians(angle);
    return ((a.value() + 32) & 0xFF) >> 6;
}

// Grid offsets (u, v) turned into world offsets.
void turn(int q, float u, float v, float& x, float& y)
{
    switch (q) {
    case 1:
        x = -v, y = u;
        break;
    case 2:
        x = -u, y = -v;
        break;
    case 3:
        x = v, y = -u;
        break;
    default:
        x = u, y = v;
        break;
    }
}

} // namespace

void Floor::world_to_grid(float wx, float wy, int32_t& cx, int32_t& cy) const
{
    // The inverse turn: quarter turns back.
    float u = 0.0f;
    float v = 0.0f;
    turn((4 - quarter_turns(angle)) & 3, wx - position.x, wy - position.y, u, v);
    cx = static_cast<int32_t>(std::floor(u / cell_size));
    cy = static_cast<int32_t>(std::floor(v / cell_size));
}

void Floor::grid_to_world(int32_t cx, int32_t cy, float& wx, float& wy) const
{
    grid_to_world_xz(static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f, wx, wy);
}

void Floor::grid_to_world_xz(float cx, float cy, float& wx, float& wy) const
{
    float x = 0.0f;
    float y = 0.0f;
    turn(quarter_turns(angle), cx * cell_size, cy * cell_size, x, y);
    wx = position.x + x;
    wy = position.y + y;
}
