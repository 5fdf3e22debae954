/*
 * Keeps the firm's current inside and outdoor levels with the ones before them, turns levels into
 * floors and tests whether a point lies on the firm. Both floor lists hold numbers that floor_list
 * resolves, so a lookup can come back null.
 */
#include "firms/Firm.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"

#include <cstddef>

namespace {

Floor* floor_of_level(const std::vector<int32_t>& list, int32_t level)
{
    // Levels count from 1, so level 1 reads list[0]; 0, negatives and levels past the end give
    // null.
    if (level < 1 || level > static_cast<int32_t>(list.size()))
        return nullptr;
    return floor_list.get(list[static_cast<std::size_t>(level - 1)]);
}

} // namespace

void Firm::set_state(int32_t level)
{
    // Saved before the overwrite; setting the same level twice makes both fields equal.
    previous_inside_level = inside_level;
    inside_level = level;
}

void Firm::set_state2(int32_t level)
{
    previous_outdoor_level = outdoor_level;
    outdoor_level = level;
}

Floor* Firm::get_floor(int32_t level) const
{
    return floor_of_level(floors, level);
}

Floor* Firm::get_outdoor_floor(int32_t level) const
{
    return floor_of_level(outdoor_floors, level);
}

bool Firm::floor_hit(const D3DVECTOR& p) const
{
    // On a floor: inside its grid and no more than one storey above it.
    auto on = [&p](int32_t n) {
        const Floor* f = floor_list.get(n);
        // The height band has one unit of slack at each end.
        if (!f || p.z < f->position.z - 1.0f || p.z > f->position.z + Floor::storey_height + 1.0f)
            return false;
        int32_t cx = 0, cy = 0;
        f->world_to_grid(p.x, p.y, cx, cy);
        return cx >= 0 && cy >= 0 && cx < f->width && cy < f->height;
    };
    for (int32_t n : floors)
        if (on(n))
            return true;
    for (int32_t n : outdoor_floors)
        if (on(n))
            return true;
    return false;
}
