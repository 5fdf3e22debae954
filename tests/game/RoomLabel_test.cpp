// The label messages give a room: its name alone when the name holds its
// type's name in any case, else the type's name before it; none for a
// number that names no room.
#include "rooms/Room.h"
#include "tables/RoomLabel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(RoomLabel, TheTypeLeadsUnlessTheNameHoldsIt)
{
    const struct
    {
        const char* name;
        const char* type;
        const char* label;
    } cases[] = {
        {"Suite 12", "suite", "Suite 12"}, {"My SUITE", "suite", "My SUITE"},
        {"Blue", "bar", "bar, Blue"},      {"Barn", "bar", "Barn"},
        {"Blue", nullptr, "Blue"},         {"", "bar", "bar, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(room_label_of(c.name, c.type), c.label);
    }
    // Only the first 100 characters of the name are searched.
    const std::string long_name = std::string(100, 'x') + "bar";
    EXPECT_STREQ(room_label_of(long_name.c_str(), "bar"), ("bar, " + long_name).c_str());
}

TEST(RoomLabel, ARoomOfTheListIsLabelledByItsNumber)
{
    const int32_t n = room_array.add_new();
    ASSERT_GT(n, 0);
    std::strcpy(room_array.get_as<Room>(n)->name, "Lobby");
    const char* own = room_message_label(static_cast<uint16_t>(n));
    EXPECT_STREQ(own, "Lobby");
    EXPECT_EQ(own, room_array.get_as<Room>(n)->name); // the room's own text
    EXPECT_EQ(room_message_label(0), nullptr);
    EXPECT_EQ(room_message_label(static_cast<uint16_t>(n + 1)), nullptr);
    room_array.free();
}

} // namespace
