#include "firms/Firm.h"

#include <cstddef>

namespace {

int32_t level_floor(const std::vector<int32_t>& list, int32_t level)
{
    if (level < 1 || level > static_cast<int32_t>(list.size()))
        return 0;
    return list[static_cast<std::size_t>(level - 1)];
}

} // namespace

int32_t Firm::get_floor(int32_t level) const
{
    return level_floor(floors, level);
}

int32_t Firm::get_outdoor_floor(int32_t level) const
{
    return level_floor(outdoor_floors, level);
}

void Firm::set_state(int32_t level)
{
    previous_level = shown_level;
    shown_level = level;
}

void Firm::set_state2(int32_t level)
{
    previous_outdoor_level = shown_outdoor_level;
    shown_outdoor_level = level;
}

void Firm::rebuild_entrances() {}
