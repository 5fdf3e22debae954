#include "rooms/Room.h"

#include <cstddef>

std::vector<std::vector<int8_t>> Room::type_base_kinds;

const std::vector<int8_t>& Room::base_kinds_of_type(int32_t room_type)
{
    static const std::vector<int8_t> none;
    return room_type >= 1 && static_cast<size_t>(room_type) < type_base_kinds.size()
               ? type_base_kinds[static_cast<size_t>(room_type)]
               : none;
}
