// The label messages give a room: its name alone when the name holds its
// type's name in any case, else the type's name before it; none for a
// number that names no room.
#include "support/TestRoom.h"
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
    // A room is named by its layout; a room without one names nothing.
    Room& bare = add_test_room(0, 0, 0, 3, 3);
    Room& r = add_test_room(0, 0, 0, 3, 3);
    Layout& l = *layout_list.get(layout_list.add());
    l.set_name("Lobby");
    r.layout = l.number;
    const int32_t n = r.number;
    EXPECT_STREQ(room_message_label(static_cast<uint16_t>(n)), "Lobby");
    EXPECT_EQ(room_message_label(static_cast<uint16_t>(bare.number)), nullptr);
    EXPECT_EQ(room_message_label(0), nullptr);
    EXPECT_EQ(room_message_label(static_cast<uint16_t>(n + 1)), nullptr);
    // A name of 100 characters has no NUL of its own in the record.
    l.set_name(std::string(100, 'y').c_str());
    EXPECT_EQ(std::string(room_message_label(static_cast<uint16_t>(n))), std::string(100, 'y'));
    free_test_rooms();
}

} // namespace
