#include "tables/RoomLabel.h"

#include "rooms/Layout.h"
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
    // A room is named by its layout's name and its layout's kind.
    const Room* room = room_list.get(n);
    const Layout* l = room ? room->layout_of() : nullptr;
    if (!l)
        return nullptr;
    // The label may be the name itself: it lives until the next call.
    static char name[Layout::name_size + 1];
    const std::string text = l->name_text();
    name[text.copy(name, Layout::name_size)] = 0;
    return room_label_of(name, room_res.type_key(l->kind));
}
