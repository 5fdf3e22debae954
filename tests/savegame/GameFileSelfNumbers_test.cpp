// Every list record holds its own number, which the lists find and remove
// their objects by: a file whose record names another slot than its own is
// refused, and the game freed after the refusal ends (a stair whose number
// was not its slot kept its firm's free looping for ever). Rooms and their
// areas take no number from their records: they keep their slot's.
#include "PackGame.h"

#include "floors/Stair.h"
#include "flow/Game.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using save_test::PackGame;
using save_test::PackSaveTest;

class GameFileSelfNumbersTest : public PackSaveTest
{};

// The first live object of a list whose number field f gives.
template <class List, class Field> std::function<int32_t*()> first(List& list, Field f)
{
    return [&list, f]() -> int32_t* {
        for (int32_t n = 1; n <= list.count(); ++n)
            if (auto* o = list.get(n))
                return f(*o);
        return nullptr;
    };
}

struct Row
{
    const char* list;
    std::function<int32_t*()> number;
    bool refused = true; // false: the record loads under its slot's number
};

TEST_F(GameFileSelfNumbersTest, ARecordWithAnotherSlotsNumberIsRefusedAndTheGameStillFrees)
{
    auto num = [](auto& o) { return &o.number; };
    const std::vector<Row> rows = {
        {"stairs", first(stair_list, num)},
        {"lifts", first(lift_list, num)},
        {"floors", first(floor_list, num)},
        {"rooms", first(room_list, num), false},
        {"room areas", first(room_area_list, num), false},
        {"layouts", first(layout_list, num)},
        {"layout areas", first(layout_area_list, num)},
        {"items", first(item_array, num)},
        {"item sets", first(item_set_array, num)},
        {"units", first(unit_array, [](Unit& u) { return &u.unit_number; })},
        {"groups", first(group_list, num)},
        {"staff", first(staff_list, num)},
        {"towns", first(town_array, [](Town& t) { return &t.index; })},
        {"firms", first(firm_list, num)},
        {"performances", first(performance_list, num)},
        {"opinions", [] { return OpinionList::count() ? &OpinionList::get(1)->number : nullptr; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.list);
        const PackGame g = build_pack_game();
        // A stair of the inn's first floor: the firm's free removes it by
        // its number.
        Stair* s = stair_list.get(stair_list.add_new());
        ASSERT_NE(s, nullptr);
        s->floor = g.floor;
        // A lift of two floors, standing at the lower one.
        Lift* l = lift_list.get(lift_list.add_new(2));
        ASSERT_NE(l, nullptr);
        l->first_floor = l->current_floor = 1;
        l->last_floor = 2;
        const std::string path = user_path("SELF.SAV");
        save_to(path);
        ASSERT_TRUE(reload(path)) << game_file_list.last_error;

        int32_t* number = r.number();
        ASSERT_NE(number, nullptr);
        const int32_t own = *number;
        *number = own + 7;
        save_to(path);
        *number = own;

        if (r.refused) {
            EXPECT_FALSE(reload(path));
            EXPECT_STREQ(game_file_list.last_error, "Error loading file.");
        } else {
            EXPECT_TRUE(reload(path)) << game_file_list.last_error;
            ASSERT_NE(r.number(), nullptr);
            EXPECT_EQ(*r.number(), own);
        }
        // What the refusal left is freed; the next row starts afresh.
        game.free_systems();
        game.init_systems();
        start_game();
    }
}

} // namespace
