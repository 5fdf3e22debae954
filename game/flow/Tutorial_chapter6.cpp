// Chapter 6: the hotel details of the information menu; chapter 7: a
// message of two pages.
#include "en/GameSys.h"
#include "flow/TutorialChapters.h"

using namespace tutorial_pages;

namespace {

using A = MenuAnchor;

// Row 2 has 0 for its window letter, so that page shows neither Next nor Close and ends only when
// goal6 finds tab 4 open.
constexpr TutorialRow rows6[] = {
    {'N', none, none}, // 1
    {0, none, none},   // 2
    {'N', none, none}, // 3
    {'N', none, none}, // 4
    {'C', none, none}, // 5
};

constexpr TutorialRow rows7[] = {
    {'N', none, none}, // 1
    {'C', none, none}, // 2
};

// Worked out anew at each call, so the target moves on as the player opens the information menu,
// its tab 2 and then the tab wanted.
TutorialTarget details_tab(int32_t tab)
{
    return info_page_tab(menu_duzav_details, A::duzav_details_tab, MenuState::duzav_details_tab,
                         tab, 2);
}

bool details_show(int32_t tab)
{
    return visible(menu_duzav_details) && menu_state(MenuState::duzav_details_tab) == tab;
}

void start(Tutorial&)
{
    game_sys.set_speed(1.0f);
}

bool goal6(Tutorial& t)
{
    switch (t.step) {
    case 1:
        if (!t.next_clicked())
            return false;
        menu_services().hide(menu_room_detail);
        return true;
    case 2:
        return details_show(4);
    case 4:
        return next_then_hide_all(t);
    case 5:
        return false; // Close ends the chapter
    default:
        return t.next_clicked();
    }
}

// True holds the input back, so a menu that must still work on such a page is processed here by
// hand; false lets the input through.
bool filter6(Tutorial& t)
{
    switch (t.step) {
    case 1:
        t.bytes.allow_room_detail = 1;
        run_first_visible({menu_room_detail});
        return true;
    case 2:
        return pass_only(details_tab(4));
    case 3:
        if (details_show(4))
            menu_services().process_menu(menu_duzav_details);
        return true;
    case 4:
        // Once tab 6 is open its menu is run here; before that only the way to the tab passes.
        if (details_show(6)) {
            menu_services().process_menu(menu_duzav_details);
            return true;
        }
        return pass_only(details_tab(6));
    default:
        return true;
    }
}

// Takes its targets from the same calls as filter6, so the arrows point at what the filter lets
// through.
bool arrows6(Tutorial& t, int32_t (&rect)[4])
{
    if (t.step == 2)
        return rect_of(details_tab(4), rect);
    if (t.step == 4)
        return rect_of(details_tab(6), rect);
    return false;
}

} // namespace

const TutorialScript tutorial_chapter6{
    rows6, int32_t(std::size(rows6)), start, nullptr, goal6, filter6, arrows6};
const TutorialScript tutorial_chapter7{rows7, int32_t(std::size(rows7)), start};
