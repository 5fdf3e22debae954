/*
 * Reads an area's kind from area_kinds, which runs parallel to areas; 0 when missing.
 */
#include "rooms/Room.h"

#include <cstddef>

int32_t Room::area_kind(int32_t area_number) const
{
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (areas[i].number == area_number) {
            return i < area_kinds.size() ? area_kinds[i] : 0;
        }
    }
    return 0;
}
