// What the chapter scripts share: their targets, the view's questions they
// ask and the scripts themselves.
#pragma once

#include "en/services/MenuServices.h"
#include "flow/Tutorial.h"

class Floor;

namespace tutorial_pages {

constexpr TutorialTarget at(MenuAnchor a, int32_t index = 0)
{
    return {true, a, index};
}
constexpr TutorialTarget none{};

// Menus the chapters watch.
enum : int
{
    menu_change_floor = 15,
    menu_item = 19,
    menu_room_type_list = 23,
    menu_item_list = 25,
    menu_item_detail = 27,
    menu_unit_detail = 28,
    menu_room_detail = 29,
    menu_all_rooms = 35,
    menu_all_staff = 36,
    menu_all_customers = 37,
    menu_info = 51,
    menu_gallery = 60,
};

// The floor the view is focused on; none when that is no floor.
Floor* focused_floor();
// A focused floor on level 1 or above.
bool inside_storey();
bool visible(int menu);
// The first of the menus shown has its input run: true when one was.
bool run_first_visible(std::initializer_list<int> menus);
// The smallest rectangle around the targets the menus give; false for none.
bool union_rect(std::initializer_list<TutorialTarget> targets, int32_t (&rect)[4]);
// A list row passed: the wheel step goes so that the list does not scroll.
void clear_wheel();

} // namespace tutorial_pages

extern const TutorialScript tutorial_chapter1;
extern const TutorialScript tutorial_chapter2;
