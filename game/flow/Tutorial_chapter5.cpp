// Chapter 5: a room's rates and fees, an item's table items and the
// company information.
#include "en/GameSys.h"
#include "flow/TutorialChapters.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

using namespace tutorial_pages;

namespace {

using A = MenuAnchor;

// Runs four pages on rates and fees, table items and the company windows. The rows hold no
// targets, so filter and arrows work them out in code; on pages 1 and 2 filter also passes the
// input on to the open detail window itself. goal moves on with Next and closes the window the
// finished page used.
constexpr TutorialRow rows[] = {
    {'N', none, none}, // 1
    {'N', none, none}, // 2
    {'N', none, none}, // 3
    {'C', none, none}, // 4
};

TutorialTarget company_tab()
{
    return info_page_tab(menu_company_info, A::company_info_tab, MenuState::company_info_tab, 4, 3);
}

TutorialTarget details_tab()
{
    return info_page_tab(menu_duzav_details, A::duzav_details_tab, MenuState::duzav_details_tab, 5,
                         2);
}

void start(Tutorial&)
{
    game_sys.set_speed(1.0f);
}

bool goal(Tutorial& t)
{
    // Page 4 is tested first, so Next is not even asked for there.
    if (t.step == 4 || !t.next_clicked())
        return false; // Close ends the chapter
    MenuServices& m = menu_services();
    if (t.step == 1)
        m.hide(menu_room_detail);
    else if (t.step == 2)
        m.hide(menu_item_detail);
    else if (t.step == 3)
        m.hide_all_menus();
    return true;
}

bool filter(Tutorial& t)
{
    MenuServices& m = menu_services();
    switch (t.step) {
    case 1:
        t.bytes.allow_room_detail = 1;
        if (visible(menu_room_detail)) {
            // The area's kind picks the handler: rates, fees, or the room's own.
            const RoomArea* a = room_area_list.get(menu_state(MenuState::room_detail_area));
            const Room* r = room_list.get(menu_state(MenuState::room_detail_room));
            if (a && a->kind == 30)
                m.menu_act(MenuAct::room_detail_step_rate, 0);
            else if (a && a->kind == 31)
                m.menu_act(MenuAct::room_detail_step_fee, 0);
            else if (!a && r && r->type_code == 6)
                m.menu_act(MenuAct::room_detail_refresh, 0);
        }
        return true;
    case 2:
        if (visible(menu_item_detail))
            m.menu_act(MenuAct::item_detail_table_items, 0);
        else
            t.bytes.allow_item_detail = 0;
        return true;
    case 3:
        return pass_only(company_tab());
    case 4:
        return pass_only(details_tab());
    default:
        return true;
    }
}

bool arrows(Tutorial& t, int32_t (&rect)[4])
{
    // Only page 3 has arrows; page 4 lets its tab through in filter without pointing at it.
    return t.step == 3 && rect_of(company_tab(), rect);
}

} // namespace

const TutorialScript tutorial_chapter5{
    rows, int32_t(std::size(rows)), start, nullptr, goal, filter, arrows};
