#include "tables/RoomLabel.h"

#include "rooms/Room.h"
#include "rooms/RoomTables.h"

#include "ilib/Text400.h"

#include <string>

namespace {

Text400& label_buffer()
{
    static Text400 label = [] {
        Text400 t;
        t.clear();
        return t;
    }();
    return label;
}

} // namespace

const char* room_label_of(const char* room_name, const char* type_name)
{
    Text400& label = label_buffer();
    label.assign(type_name);
    const std::string name = upper_copy(room_name ? room_name : "", 100);
    const std::string type = upper_copy(label.text);
    if (name.find(type) != std::string::npos)
        return room_name;
    label.append(", ");
    label.append(room_name);
    return label.text;
}

const char* room_message_label(uint16_t n)
{
    const Room* room = room_array.get_as<Room>(n);
    if (!room)
        return nullptr;
    return room_label_of(room->name, room_res.type_key(room->room_type));
}
