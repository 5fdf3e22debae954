// The campaigns played through as a person plays them: learning chapters
// started from the campaign browser and played to their last page by the
// clicks their pages ask for, the sandbox started and a day played, and a
// hotel campaign's scenario started from its browser and lost when its time
// runs out, on to its score sheet.
#include "Campaign.h"
#include "PlayInput.h"
#include "PlayShell.h"
#include "Road.h"

#include "build/CObject.h"
#include "build/FloorEdit.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "items/Item.h"
#include "rooms/Room.h"
#include "savegame/HallOfFame.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

using namespace play;
namespace c = play::campaign;

class Campaign : public c::CampaignShell
{
protected:
    void plays_to_its_end(Script script)
    {
        EXPECT_EQ(run(std::move(script), 2000), 0);
        EXPECT_TRUE(player().ok);
    }
};

float group_cash()
{
    const Group* g = group_list.get(group_list.player_group_number);
    return g ? g->cash : 0.0f;
}

// A chapter whose pages are read with Next, its last one closed.
Script read_chapter(Player& p, int32_t chapter, int pages)
{
    PLAY(c::start_chapter(p, chapter));
    for (int page = 1; page < pages; ++page)
        PLAY(c::next(p, page));
    PLAY(c::close(p, pages));
}

Script chapter6(Player& p)
{
    PLAY(c::start_chapter(p, 6));
    PLAY(c::next(p, 1));
    // The information button, the hotel's page and its fourth tab.
    PLAY(c::follow(p, 2));
    PLAY(c::next(p, 3));
    PLAY(c::next(p, 4));
    PLAY(c::close(p, 5));
}

Script chapter3(Player& p)
{
    PLAY(c::start_chapter(p, 3));
    PLAY(c::next(p, 1));
    // A second front desk in the lobby: two of them. The page points the
    // way into the build mode; the lobby's floor clicked, on into the item
    // browser to the desks.
    PLAY(c::follow_until(
        p, 2, [] { return shown("ItemMenu"); }, "the item menu", 1));
    PLAY(road::click_cell(p, 12.5f, 8.5f));
    PLAY_REQUIRE(game_sys.speed == 0.0f, "the chapter's clock stands");
    PLAY(c::follow_until(
        p, 2, [] { return road::item_shown("DEMO\\FDESK01"); }, "the front desk in the browser",
        6));
    PLAY(road::pick_item(p, "FRONTDSK", "FDESK", "DEMO\\FDESK01"));
    const Floor* lobby = viewed_floor();
    PLAY_REQUIRE(lobby, "the lobby in view");
    int32_t x = 0, y = 0;
    PLAY_REQUIRE(screen_of_cell(*lobby, 20.5f, 6.5f, x, y), "the lobby's cell 20, 6 on the screen");
    const std::string cash_before = text_of("TopMenuCashText");
    const float group_before = group_cash();
    PLAY(p.hover_world(x, y));
    PLAY(p.click_world(x, y));
    p.note("front desks in the lobby: " + std::to_string(lobby->count_items_of_class(20)));
    co_await frames(2);
    p.note("the top bar's cash: " + cash_before + ", then " + text_of("TopMenuCashText") +
           "; the group's " + std::to_string(group_before) + ", then " +
           std::to_string(group_cash()));
    // The clock stands on this page, yet the desk is paid for at once.
    PLAY_REQUIRE(group_cash() < group_before && text_of("TopMenuCashText") != cash_before,
                 "the desk paid for while the game is paused");
    PLAY(c::page_opens(p, 3));
    PLAY(c::next(p, 3));
    PLAY(c::next(p, 4));
    PLAY(c::close(p, 5));
}

// The upper floor's restaurant double-clicked in the 3D view, its walls
// lowered first so that the click reaches its floor: its room window opens.
Script open_restaurant(Player& p)
{
    PLAY(p.click("FloorOnlyButton"));
    const Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    const Room* restaurant = nullptr;
    for (int32_t n = 1; n <= room_list.count() && !restaurant; ++n)
        if (const Room* r = room_list.get(n); r && r->floor == f->number && r->type_code == 2)
            restaurant = r;
    PLAY_REQUIRE(restaurant, "a restaurant on the viewed floor");
    // A person standing where the click lands takes it: the player tries
    // another spot of the room.
    const float spots[][2] = {{0.5f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.7f}};
    for (const auto& s : spots) {
        int32_t x = 0, y = 0;
        PLAY_REQUIRE(
            screen_of_cell(*f, static_cast<float>(restaurant->x) + restaurant->width * s[0],
                           static_cast<float>(restaurant->y) + restaurant->height * s[1], x, y),
            "the restaurant on the screen");
        PLAY(p.hover_world(x, y));
        PLAY(p.click_world(x, y, 0, 2));
        for (int k = 0; k < 10 && !shown_control("RoomDetailCloseButton"); ++k)
            co_await frames(1);
        if (shown_control("RoomDetailCloseButton"))
            break;
    }
    PLAY(p.wait_for([] { return shown("RoomDetailCloseButton"); }, 10,
                    "the restaurant's room window"));
}

Script chapter4(Player& p)
{
    PLAY(c::start_chapter(p, 4));
    PLAY(c::next(p, 1));
    PLAY(c::next(p, 2));
    PLAY(open_restaurant(p));
    PLAY(c::next(p, 3));
    // The food menu from the room window, then a dish's detail.
    PLAY(c::follow(p, 4, 2));
    PLAY(c::follow(p, 5, 2));
    for (int page = 6; page <= 8; ++page)
        PLAY(c::next(p, page));
    // The information bar's market research.
    PLAY(c::follow_until(
        p, 9, [] { return tutorial.step != 9; }, "the market research", 3));
    for (int page = 10; page <= 11; ++page)
        PLAY(c::next(p, page));
    PLAY(c::close(p, 12));
}

TEST_F(Campaign, ChapterFourIsPlayedToItsEnd)
{
    plays_to_its_end(chapter4(player()));
}

// Chapter 2's first pages: the room list opened and, while it stays open,
// the top bar's up button; the inn closed from the bottom bar, and the build
// mode opened on the floor above.
Script chapter2_to_the_build_mode(Player& p)
{
    PLAY(c::start_chapter(p, 2));
    PLAY(c::next(p, 1));
    PLAY(c::follow(p, 2, 1));
    PLAY(c::follow(p, 3, 1));
    // The bar's close button and its question answered yes.
    PLAY(c::follow_until(
        p, 4, [] { return shown("CloseFirmDialogYesB"); }, "the question", 1));
    PLAY(p.click("CloseFirmDialogYesB"));
    PLAY(c::follow(p, 5, 1));
    PLAY(c::page_opens(p, 6));
    const Floor* f = viewed_floor();
    PLAY_REQUIRE(f && f->level == 2, "the view on the floor above");
    const Firm* inn = road::player_inn();
    PLAY_REQUIRE(inn && inn->state == Firm::state_closed, "the inn closed");
    PLAY_REQUIRE(shown_control("ItemMenu"), "the build mode's item menu");
}

// The rooms of the floor in view of that layout, by number.
std::vector<int32_t> rooms_of_layout(const Floor& f, int32_t layout)
{
    std::vector<int32_t> rooms;
    for (int32_t n = 1; n <= room_list.count(); ++n)
        if (const Room* r = room_list.get(n); r && r->floor == f.number && r->layout == layout)
            rooms.push_back(n);
    return rooms;
}

// A point on the screen over the room's floor, inside its walls and clear
// of the windows, the middle first; false when none shows.
bool open_point_of(const Floor& f, const Room& r, int32_t& x, int32_t& y)
{
    const float mx = r.x + r.width / 2.0f, my = r.y + r.height / 2.0f;
    if (screen_of_cell(f, mx, my, x, y) && !road::covered(x, y))
        return true;
    for (int32_t v = r.y + 1; v < r.y + r.height - 1; ++v)
        for (int32_t u = r.x + 1; u < r.x + r.width - 1; ++u)
            if (screen_of_cell(f, u + 0.5f, v + 0.5f, x, y) && !road::covered(x, y))
                return true;
    return false;
}

// On to the second guest-room layout's two rooms removed with the item
// menu's delete-layout tool, a double click on each, and the room type
// list opened on its guest rooms.
Script chapter2_to_a_new_layout(Player& p)
{
    PLAY(chapter2_to_the_build_mode(p));
    const Floor* f = viewed_floor();
    const std::vector<int32_t> second = rooms_of_layout(*f, 2);
    PLAY_REQUIRE(second.size() == 2, "two rooms of the second layout on the floor");
    PLAY(c::follow_until(
        p, 6, [] { return view_input.floor_edit->mode == FloorEdit::mode_delete_room; },
        "the delete-layout tool", 1));
    // The walls lowered, so that the clicks reach the rooms' floors.
    PLAY(p.click("FloorOnlyButton"));
    for (int32_t n : second) {
        const Room* r = room_list.get(n);
        PLAY_REQUIRE(r, "the room still there");
        int32_t x = 0, y = 0;
        PLAY_REQUIRE(open_point_of(*f, *r, x, y), "the room shown clear of the windows");
        PLAY(p.hover_world(x, y));
        PLAY(p.click_world(x, y, 0, 2));
        co_await frames(2);
        p.note("rooms of the second layout left: " + std::to_string(rooms_of_layout(*f, 2).size()));
    }
    PLAY(c::page_opens(p, 7));
    PLAY(c::follow(p, 7, 1));
    PLAY(c::follow(p, 8, 1));
}

// The page's notice, when it shows, read and closed with its OK.
Script close_notice(Player& p, std::string& text)
{
    co_await frames(2);
    text.clear();
    if (!shown_control("PopupDialogOkButton"))
        co_return;
    text = text_of("PopupDialogDescriptionText");
    p.note("the notice says \"" + text + "\"");
    PLAY(p.click("PopupDialogOkButton"));
    PLAY(p.wait_for([] { return !shown_control("PopupDialogOkButton"); }, 10, "the notice closed"));
}

// A rectangle of the viewed floor's cells dragged with the room cursor.
Script drag_cells(Player& p, float x1, float y1, float x2, float y2)
{
    const Floor* f = viewed_floor();
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    PLAY_REQUIRE(f && screen_of_cell(*f, x1, y1, ax, ay) && screen_of_cell(*f, x2, y2, bx, by),
                 "the room's corners on the screen");
    PLAY(p.drag_world(ax, ay, bx, by));
}

// On to a room of a new guest-room layout from the room type list's
// new-room button: one ten cells square is refused with the page's notice,
// one of twenty cells square is the firm's third guest-room layout.
Script chapter2_draws_a_new_layout(Player& p, int32_t& layouts, std::string& refusal)
{
    PLAY(chapter2_to_a_new_layout(p));
    PLAY(c::click_on_page(p, 9, "RoomIDListNewRoomB"));
    // The button's own click draws no room: nothing to refuse yet.
    std::string text;
    PLAY(close_notice(p, text));
    PLAY_REQUIRE(text.empty(), "no notice before a room is drawn, it says \"" << text << "\"");
    const int32_t rooms = room_list.count();
    PLAY(drag_cells(p, 12.5f, 6.5f, 21.5f, 15.5f));
    PLAY(close_notice(p, refusal));
    PLAY_REQUIRE(room_list.count() == rooms && tutorial.step == 9,
                 "the small room refused, the page still open");
    PLAY(drag_cells(p, 12.5f, 6.5f, 31.5f, 25.5f));
    PLAY(c::page_opens(p, 10));
    layouts = road::player_inn()->count_layouts_of_kind(1);
}

TEST_F(Campaign, ChapterTwoDrawsARoomOfANewLayout)
{
    Player& p = player();
    int32_t layouts = 0;
    std::string refusal;
    EXPECT_EQ(run(chapter2_draws_a_new_layout(p, layouts, refusal), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(refusal, "This room is too small for the lesson. Draw it at least 20 by 20 squares.");
    EXPECT_EQ(layouts, 3);
}

// The room of the lesson's new layout on the floor in view; none without.
const Room* lesson_room()
{
    const Floor* f = viewed_floor();
    for (int32_t n = 1; f && n <= room_list.count(); ++n)
        if (const Room* r = room_list.get(n);
            r && r->floor == f->number && r->layout == tutorial.bytes.layout)
            return r;
    return nullptr;
}

// The ghost of the item in hand covers the cell.
bool ghost_covers(int32_t u, int32_t v)
{
    const CObject* cursor = view_input.floor_edit ? view_input.floor_edit->cursor : nullptr;
    const auto* it = dynamic_cast<const Item*>(cursor ? cursor->ghost : nullptr);
    return it && u >= std::min(it->rect_x1, it->rect_x2) &&
           u <= std::max(it->rect_x1, it->rect_x2) && v >= std::min(it->rect_y1, it->rect_y2) &&
           v <= std::max(it->rect_y1, it->rect_y2);
}

// The screen point of a floor cell's middle at a height above the floor.
bool screen_above_cell(const Floor& f, int32_t u, int32_t v, float above, int32_t& x, int32_t& y)
{
    D3DVECTOR w{0.0f, 0.0f, f.position.z + above};
    f.grid_point_to_world(u + 0.5f, v + 0.5f, w.x, w.y);
    return screen_of(w, x, y);
}

// The pointer moved over the cell, at the floor first and then over
// points higher above it, until the ghost of the item in hand covers it,
// as a person aims by the ghost (a wall item follows what the pointer
// meets first above the floor); false when it cannot be brought there
// clear of the windows.
Script aim_ghost(Player& p, int32_t u, int32_t v, bool wall, bool& on)
{
    on = false;
    const Floor* f = viewed_floor();
    const std::vector<float> heights =
        wall ? std::vector<float>{0.0f,   64.0f,  128.0f, 144.0f, 160.0f,
                                  176.0f, 192.0f, 224.0f, 256.0f}
             : std::vector<float>{0.0f};
    for (const float above : heights) {
        int32_t x = 0, y = 0;
        if (!f || !screen_above_cell(*f, u, v, above, x, y) || road::covered(x, y))
            continue;
        PLAY(p.hover_world(x, y));
        if (ghost_covers(u, v)) {
            on = true;
            co_return;
        }
    }
}

// The item in hand set down on the first of the cells the ghost can be
// brought to clear of the windows, tried in turn until `done` holds.
Script set_down_on(Player& p, const std::vector<std::pair<int32_t, int32_t>>& cells,
                   std::function<bool()> done, std::string what, bool wall = false)
{
    PLAY_REQUIRE(viewed_floor(), "a floor in view");
    for (const auto& [u, v] : cells) {
        if (done())
            break;
        bool on = false;
        PLAY(aim_ghost(p, u, v, wall, on));
        if (!on)
            continue;
        int32_t x = 0, y = 0;
        pointer_at(x, y);
        PLAY(p.click_world(x, y));
        co_await frames(2);
        if (done())
            p.note(what + " set down on cell " + std::to_string(u) + ", " + std::to_string(v));
    }
    PLAY(p.wait_for(done, 10, what + " set down on a cell in view"));
}

// The wall cells of a room, its corners left out: the lower wall first,
// then the upper, the left and the right one.
std::vector<std::pair<int32_t, int32_t>> wall_cells(const Room& r)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t u = r.x + 1; u < r.x + r.width - 1; ++u)
        cells.push_back({u, r.y + r.height - 1});
    for (int32_t u = r.x + 1; u < r.x + r.width - 1; ++u)
        cells.push_back({u, r.y});
    for (int32_t v = r.y + 1; v < r.y + r.height - 1; ++v)
        cells.push_back({r.x, v});
    for (int32_t v = r.y + 1; v < r.y + r.height - 1; ++v)
        cells.push_back({r.x + r.width - 1, v});
    return cells;
}

// The cells inside a room's walls, from its middle outwards by rows.
std::vector<std::pair<int32_t, int32_t>> inner_cells(const Room& r)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t v = r.y + 2; v < r.y + r.height - 2; ++v)
        for (int32_t u = r.x + 2; u < r.x + r.width - 2; ++u)
            cells.push_back({u, v});
    const float mx = r.x + r.width / 2.0f, my = r.y + r.height / 2.0f;
    std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
        return std::abs(a.first - mx) + std::abs(a.second - my) <
               std::abs(b.first - mx) + std::abs(b.second - my);
    });
    return cells;
}

// On from the new room to its door and bed, each picked in the item
// browser by the rows the page points at and set down in the 3D view.
Script chapter2_furnishes_the_room(Player& p)
{
    int32_t layouts = 0;
    std::string refusal;
    PLAY(chapter2_draws_a_new_layout(p, layouts, refusal));
    PLAY(c::follow(p, 10, 1));
    const Room* r = lesson_room();
    PLAY_REQUIRE(r, "the lesson's room on the floor");
    // Doors hang on walls: the walls raised again.
    PLAY(p.click("AllWallButton"));
    PLAY(c::follow_until(
        p, 11, [] { return road::item_shown("DEMO\\DOOR01"); }, "the door in the browser", 6));
    PLAY(road::pick_item(p, "DOOR", "DOOR", "DEMO\\DOOR01"));
    PLAY(set_down_on(
        p, wall_cells(*r), [] { return tutorial.step != 11; }, "the door", true));
    PLAY(c::page_opens(p, 12));
    PLAY(c::follow_until(
        p, 12, [] { return road::item_shown("DEMO\\DBLBED01"); }, "the bed in the browser", 6));
    PLAY(road::pick_item(p, "BED", "DOUBLEBED", "DEMO\\DBLBED01"));
    PLAY(set_down_on(
        p, inner_cells(*r), [] { return tutorial.step != 12; }, "the bed"));
    PLAY(c::page_opens(p, 13));
}

// The cells of a floor outside every room, row by row.
std::vector<std::pair<int32_t, int32_t>> open_cells(const Floor& f)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t y = 1; y < f.height - 1; ++y)
        for (int32_t x = 1; x < f.width - 1; ++x)
            if (!road::room_at(f, x, y))
                cells.push_back({x, y});
    return cells;
}

// The first of those cells that shows clear of the windows; false without.
bool open_floor_cell(const Floor& f, float& u, float& v)
{
    for (const auto& [x, y] : open_cells(f)) {
        int32_t sx = 0, sy = 0;
        if (screen_of_cell(f, x + 0.5f, y + 0.5f, sx, sy) && !road::covered(sx, sy)) {
            u = x + 0.5f, v = y + 0.5f;
            return true;
        }
    }
    return false;
}

// On from the furnished room to its sleeping area drawn inside it, the
// build menu's tools read, and the floor chosen by a click on it.
Script chapter2_draws_an_area(Player& p)
{
    PLAY(chapter2_furnishes_the_room(p));
    const Room* r = lesson_room();
    PLAY_REQUIRE(r, "the lesson's room on the floor");
    // The item menu's room button, then the list's sleeping area.
    PLAY(c::follow_until(
        p, 13, [] { return view_input.floor_edit->mode == FloorEdit::mode_new_layout_area; },
        "the area's drawing tool", 3));
    PLAY(drag_cells(p, r->x + 2.5f, r->y + 3.5f, r->x + 6.5f, r->y + 7.5f));
    PLAY(c::page_opens(p, 14));
    PLAY(c::next(p, 14));
    float u = 0.0f, v = 0.0f;
    PLAY_REQUIRE(viewed_floor() && open_floor_cell(*viewed_floor(), u, v),
                 "a cell of the floor outside the rooms in view");
    PLAY(road::click_cell(p, u, v));
    PLAY(c::page_opens(p, 16));
}

// On from the chosen floor to the end: a ceiling lamp from the rows the
// page points at hung over the floor outside the rooms, the build menu's
// tools and the rooms' list read, the information menu's pages and the
// score and goals' pages, and the menu closed again.
Script chapter2(Player& p)
{
    PLAY(chapter2_draws_an_area(p));
    // The object button and the lamps' row; the lamps' types are then
    // picked by name where the page lets the clicks through.
    PLAY(c::follow_until(
        p, 16, [] { return menu_services().menu_state(MenuState::item_list_part_shown, 1) != 0; },
        "the lamps' types in the browser", 3));
    PLAY(road::pick_item(p, "LAMP", "CEILLAMP", "DEMO\\CEILLAMP01"));
    const Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    PLAY(set_down_on(
        p, open_cells(*f), [] { return tutorial.step != 16; }, "the lamp"));
    for (int page = 17; page <= 21; ++page)
        PLAY(c::next(p, page));
    PLAY(c::follow(p, 22, 1));
    PLAY(c::next(p, 23));
    PLAY(c::next(p, 24));
    PLAY(c::follow(p, 25, 1));
    for (int page = 26; page <= 28; ++page)
        PLAY(c::next(p, page));
    PLAY(c::follow(p, 29, 1));
    PLAY(c::close(p, 30));
}

TEST_F(Campaign, ChapterTwoIsPlayedToItsEnd)
{
    plays_to_its_end(chapter2(player()));
}

TEST_F(Campaign, ChapterTwoRemovesTheSecondLayoutsRooms)
{
    plays_to_its_end(chapter2_to_a_new_layout(player()));
}

TEST_F(Campaign, ChapterTwoTakesTheFloorAboveWithTheRoomListOpen)
{
    plays_to_its_end(chapter2_to_the_build_mode(player()));
}

// Where the view looks and the lobby's corners in the world.
struct LessonView
{
    float x = 0.0f, y = 0.0f;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    int32_t level = 0;
};

// Chapter 1's first pages: the inn entered from the top bar, the camera's
// glide to the lesson's spot held inside the lobby, the pages of the
// paused clock and of the bar's view and wall buttons read, on to the page
// that asks for a guest.
Script chapter1_to_the_guests(Player& p, LessonView& seen)
{
    PLAY(c::start_chapter(p, 1));
    PLAY_REQUIRE(game_sys.speed == 0.0f, "the chapter starts paused");
    PLAY(c::next(p, 1));
    PLAY(c::follow(p, 2, 1));
    // The glide takes its time; the spot itself lies outside our town, so
    // the view stops where the lobby ends.
    co_await frames(60);
    CameraView v{};
    world_view.camera(world_view.current_view())->get_current_state(v);
    seen.x = v.focus.x, seen.y = v.focus.y;
    const Floor* lobby = viewed_floor();
    PLAY_REQUIRE(lobby, "the lobby in view");
    seen.level = lobby->level;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    lobby->grid_point_to_world(0.0f, 0.0f, ax, ay);
    lobby->grid_point_to_world(static_cast<float>(lobby->width), static_cast<float>(lobby->height),
                               bx, by);
    seen.x1 = std::min(ax, bx), seen.x2 = std::max(ax, bx);
    seen.y1 = std::min(ay, by), seen.y2 = std::max(ay, by);
    p.note("the camera looks at " + std::to_string(seen.x) + ", " + std::to_string(seen.y));
    for (int page = 3; page <= 5; ++page)
        PLAY(c::next(p, page));
    PLAY(c::page_opens(p, 6));
    PLAY_REQUIRE(game_sys.speed == 0.0f, "the clock waits for page 10");
}

TEST_F(Campaign, ChapterOneEntersTheInnAndKeepsTheLessonsViewInsideTheLobby)
{
    Player& p = player();
    LessonView seen;
    EXPECT_EQ(run(chapter1_to_the_guests(p, seen), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(seen.level, 1);
    EXPECT_GE(seen.x, seen.x1);
    EXPECT_LE(seen.x, seen.x2);
    EXPECT_GE(seen.y, seen.y1);
    EXPECT_LE(seen.y, seen.y2);
}

TEST_F(Campaign, ChapterThreeIsPlayedToItsEnd)
{
    plays_to_its_end(chapter3(player()));
}

// A player who learns from the start finds page 10 turned by itself.
Script chapter8(Player& p, bool from_the_start = false)
{
    PLAY(c::start_chapter(p, 8));
    // The buy-land button, and a plot bought from its list.
    PLAY(c::follow_until(
        p, 1, [] { return tutorial.step != 1; }, "the plot list", 1));
    PLAY(c::page_opens(p, 2));
    PLAY(p.click_nth("BuyLandListPanelRecord", 0));
    PLAY(p.click("BuyLandListConfirmButton"));
    PLAY(c::next(p, 3));
    // The create-building button, the land mode's hotels and the inn.
    PLAY(c::follow(p, 4, 1));
    PLAY(c::follow(p, 5));
    // The page points at the inns' panel: its inn.
    PLAY(c::click_on_page(p, 6, "LandFirmMenuFirmGroupButton"));
    PLAY(road::click_bought_plot(p));
    PLAY(p.click("FirmNameMenuConfirmButton"));
    // Into the new inn.
    PLAY(c::follow(p, 7, 1));
    for (int page = 8; page <= 11; ++page)
        if (!from_the_start || page != 10)
            PLAY(c::next(p, page, from_the_start && page == 9 ? 11 : 0));
    PLAY(c::close(p, 12));
}

TEST_F(Campaign, ChapterEightIsPlayedToItsEnd)
{
    plays_to_its_end(chapter8(player()));
}

TEST_F(Campaign, ChapterFiveIsReadToItsEnd)
{
    plays_to_its_end(read_chapter(player(), 5, 4));
}

TEST_F(Campaign, ChapterSixIsPlayedToItsEnd)
{
    plays_to_its_end(chapter6(player()));
}

TEST_F(Campaign, ChapterSevenIsReadToItsEnd)
{
    plays_to_its_end(read_chapter(player(), 7, 2));
}

std::string player_group_name;

// A chapter closed on its last page is won: its end picture, its score
// sheet and the hall of fame follow, and the chapter is marked finished.
Script won_chapter(Player& p, std::string& score, c::HallRow& first)
{
    PLAY(read_chapter(p, 7, 2));
    PLAY_REQUIRE(game.end_result == 1, "the chapter won");
    if (const Group* g = group_list.get(group_list.player_group_number))
        player_group_name = g->name;
    PLAY(c::end_screens(p, score));
    PLAY(c::hall_of_fame(p, first));
}

TEST_F(Campaign, AChapterReadToItsEndIsWonAndEntersTheHallOfFame)
{
    Player& p = player();
    std::string score;
    c::HallRow first;
    EXPECT_EQ(run(won_chapter(p, score, first), 2000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(score.empty());
    // The chapter's own company, whose save the chapter loads.
    EXPECT_EQ(first.name, player_group_name);
    EXPECT_EQ(first.score, score);
    EXPECT_FALSE(first.revenue.empty());
    // The finished chapter is kept on disk for the next run.
    HallOfFame kept;
    ASSERT_TRUE(kept.read());
    const int32_t entries = kept.record.scenario_count;
    EXPECT_EQ(kept.record.finished[7], 1);
    EXPECT_EQ(entries, 1);
}

// Chapter 9 from the learning campaign, its land pages played by the
// controls they point at, its secret items' page opened, to its end.
Script chapter9(Player& p)
{
    PLAY(c::start_chapter(p, 9));
    // The inn's land chosen from the land list, which brings the
    // building tools to its plot.
    PLAY(p.click("BuyLandButton"));
    PLAY(p.wait_for([] { return !shown_named("BuyLandListPanelRecord").empty(); }, 10,
                    "the land list"));
    PLAY(p.click_nth("BuyLandListPanelRecord", 0));
    PLAY(c::follow(p, 1, 2));
    PLAY(c::follow(p, 2, 3));
    PLAY(c::next(p, 3));
    PLAY(c::next(p, 4));
    PLAY(c::follow(p, 5, 6));
    PLAY(c::next(p, 6));
    PLAY(c::next(p, 7));
    PLAY(c::follow(p, 8, 1));
    PLAY(c::follow(p, 9, 1));
    PLAY(c::follow(p, 10, 1));
    PLAY(c::next(p, 11));
    PLAY(c::close(p, 12));
}

// The last chapter opens once the eight before it are finished: their
// marks are left in the hall of fame as the earlier chapters' runs leave
// them.
class CampaignLastChapter : public Campaign
{
protected:
    void SetUp() override
    {
        Campaign::SetUp();
        std::filesystem::create_directories(user_dir());
        char kept[sizeof user_folder];
        std::memcpy(kept, user_folder, sizeof kept);
        std::snprintf(user_folder, sizeof user_folder, "%s/", user_dir().c_str());
        HallOfFame h;
        for (int32_t s = 1; s <= 8; ++s)
            h.record.finished[s] = 1;
        h.record.open_chapters = 9;
        ASSERT_TRUE(h.write());
        std::memcpy(user_folder, kept, sizeof kept);
    }
};

TEST_F(CampaignLastChapter, ChapterNineIsPlayedToItsEnd)
{
    plays_to_its_end(chapter9(player()));
}

// The top bar's week skip, a week at a time, until the game ends.
Script skip_weeks_to_the_end(Player& p, int max_weeks)
{
    for (int w = 0; w < max_weeks && !shown_control("EndGameMenu"); ++w) {
        PLAY(p.click("TopMenuFast7DayButton"));
        PLAY(p.wait_for([] { return !game_sys.fast_forward; }, 400, "the week skipped"));
        co_await frames(2);
        p.note(road::day_figures());
    }
    PLAY(p.wait_for([] { return shown("EndGameMenu"); }, 10, "the game's end"));
    p.note(game.end_result == 1 ? "the game is won" : "the game is lost");
}

struct Ending
{
    int8_t result = 0;
    std::string score;
    int32_t days = 0;
};

Script lost_scenario(Player& p, Ending& e)
{
    PLAY(c::start_scenario(p, 12));
    const int32_t first = game_clock.day;
    PLAY(skip_weeks_to_the_end(p, 8));
    e.result = game.end_result;
    e.days = game_clock.day - first;
    PLAY(c::end_screens(p, e.score));
}

TEST_F(Campaign, AScenarioLostWhenItsMonthRunsOut)
{
    Player& p = player();
    Ending e;
    EXPECT_EQ(run(lost_scenario(p, e), 4000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(e.result, -1);
    EXPECT_GE(e.days, 28);
    EXPECT_FALSE(e.score.empty());
}

// The inn of the scenario's start welcomes its first guests at the fastest
// speed until the game is won, on to its score sheet and the hall of fame.
Script won_scenario(Player& p, Ending& e, c::HallRow& first)
{
    PLAY(c::start_scenario(p, 11));
    PLAY_REQUIRE(game.end_result == 0, "the scenario undecided at its start");
    const int32_t start = game_clock.day;
    PLAY(p.click("TopMenuFast2SpeedButton"));
    int32_t logged = start;
    PLAY(p.wait_for(
        [&] {
            if (game_clock.day != logged) {
                logged = game_clock.day;
                p.note(road::day_figures());
            }
            return shown("EndGameMenu");
        },
        6 * 400, "the game's end within six days"));
    e.result = game.end_result;
    e.days = game_clock.day - start;
    p.note(e.result == 1 ? "the game is won" : "the game is lost");
    if (const Group* g = group_list.get(group_list.player_group_number))
        player_group_name = g->name;
    PLAY(c::end_screens(p, e.score));
    PLAY(c::hall_of_fame(p, first));
}

TEST_F(Campaign, AScenarioWonWhenItsFirstGuestComesEntersTheHallOfFame)
{
    Player& p = player();
    Ending e;
    c::HallRow first;
    EXPECT_EQ(run(won_scenario(p, e, first), 4000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(e.result, 1);
    EXPECT_FALSE(e.score.empty());
    EXPECT_EQ(first.name, player_group_name);
    EXPECT_EQ(first.score, e.score);
    EXPECT_FALSE(first.revenue.empty());
    HallOfFame kept;
    ASSERT_TRUE(kept.read());
    const int32_t entries = kept.record.scenario_count;
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(kept.record.finished[11], 1);
    EXPECT_EQ(kept.record.scenario_games[0].scenario, 11);
}

Script sandbox(Player& p)
{
    PLAY(c::start_sandbox(p, "Lakeport"));
    PLAY(road::run_days(p, 1));
}

TEST_F(Campaign, TheSandboxIsListedStartedAndADayPlayed)
{
    Player& p = player();
    EXPECT_EQ(run(sandbox(p), 3000), 0);
    EXPECT_TRUE(p.ok);
}

// The top bar's week skip judges the goals once, at 08:00 of its last day:
// the scenario's "guests in a day" then counts only the guests welcomed since
// the noon before, so the week is won by those alone, never by a guest of an
// earlier day of the week.
Script week_skipped_scenario(Player& p, int32_t& month_guests, int32_t& today)
{
    PLAY(c::start_scenario(p, 11));
    PLAY_REQUIRE(game.end_result == 0, "the scenario undecided at its start");
    const int32_t start = game_clock.day;
    PLAY(p.click("TopMenuFast7DayButton"));
    PLAY(p.wait_for([&] { return game_sys.fast_forward == 0 && game_clock.day == start + 7; }, 400,
                    "the week skipped"));
    const Firm* inn = road::player_inn();
    PLAY_REQUIRE(inn, "the scenario's inn");
    month_guests = inn->guests_this_month;
    today = inn->guests_today();
    p.note(road::day_figures() + ", guests today " + std::to_string(today));
    int32_t frames = 0;
    PLAY(p.wait_for([&] { return ++frames > 20; }, 30, "twenty frames of play"));
    if (today >= 1) {
        PLAY_REQUIRE(shown("EndGameMenu"), "the end shown after the skip");
    } else {
        PLAY_REQUIRE(!shown("EndGameMenu"), "no end after the skip");
        PLAY_REQUIRE(shown("TopMenuFast7DayButton"), "the top bar back");
    }
}

TEST_F(Campaign, AWeekSkipJudgesTheDaysGoalByTheGuestsOfItsLastDayAlone)
{
    Player& p = player();
    int32_t month_guests = 0, today = -1;
    EXPECT_EQ(run(week_skipped_scenario(p, month_guests, today), 1000), 0);
    ASSERT_TRUE(p.ok);
    EXPECT_GE(month_guests, 1) << "a guest welcomed in the skipped week";
    EXPECT_GE(today, 0);
    EXPECT_EQ(game.end_result, today >= 1 ? 1 : 0);
}

// The learning campaign in its order, each chapter a run of its own: the
// hall of fame and the profile that the chapters before left (the first
// chapter's run, ChapterOne) are the player's, so the browser reaches the
// chapter only once they are won; it is played to its end and won, and the
// marks are kept for the next one.
class LearningInOrder : public Campaign
{
protected:
    void plays_after_the_others(int32_t chapter, Script script)
    {
        ASSERT_TRUE(c::take_learning(user_dir())) << "the marks of chapter " << chapter - 1;
        Player& p = player();
        EXPECT_EQ(run(won_in_order(p, chapter, std::move(script)), 3000), 0);
        ASSERT_TRUE(p.ok);
        HallOfFame kept;
        ASSERT_TRUE(kept.read());
        const int32_t finished = kept.record.finished[chapter], open = kept.record.open_chapters;
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(open, std::min(chapter + 1, 9));
        c::keep_learning(user_dir());
    }

private:
    static Script won_in_order(Player& p, int32_t chapter, Script script)
    {
        PLAY(script);
        PLAY_REQUIRE(game.end_result == 1, "chapter " << chapter << " won");
        PLAY(c::won_to_main_menu(p));
    }
};

class LearningChapter2 : public LearningInOrder
{};
class LearningChapter3 : public LearningInOrder
{};
class LearningChapter4 : public LearningInOrder
{};
class LearningChapter5 : public LearningInOrder
{};
class LearningChapter6 : public LearningInOrder
{};
class LearningChapter7 : public LearningInOrder
{};
class LearningChapter8 : public LearningInOrder
{};
class LearningChapter9 : public LearningInOrder
{};

TEST_F(LearningChapter2, OpensAfterTheFirstAndIsWon)
{
    plays_after_the_others(2, chapter2(player()));
}

TEST_F(LearningChapter3, OpensAfterTheSecondAndIsWon)
{
    plays_after_the_others(3, chapter3(player()));
}

TEST_F(LearningChapter4, OpensAfterTheThirdAndIsWon)
{
    plays_after_the_others(4, chapter4(player()));
}

TEST_F(LearningChapter5, OpensAfterTheFourthAndIsWon)
{
    plays_after_the_others(5, read_chapter(player(), 5, 4));
}

TEST_F(LearningChapter6, OpensAfterTheFifthAndIsWon)
{
    plays_after_the_others(6, chapter6(player()));
}

TEST_F(LearningChapter7, OpensAfterTheSixthAndIsWon)
{
    plays_after_the_others(7, read_chapter(player(), 7, 2));
}

TEST_F(LearningChapter8, OpensAfterTheSeventhAndIsWon)
{
    plays_after_the_others(8, chapter8(player(), true));
}

TEST_F(LearningChapter9, OpensAfterTheEighthAndIsWon)
{
    plays_after_the_others(9, chapter9(player()));
}

} // namespace
