#include "Road.h"

#include "PlayInput.h"

#include "detail/i_unitdetail.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex.h"
#include "menu/i_itemlistex_lists.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "rooms/Room.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "win32/Path.h"
#include "world/WorldView.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace play::road {

namespace {

Group* player_group()
{
    return group_list.get(group_list.player_group_number);
}

ItemListEx& browser()
{
    return menu_manager.menu_set->item_list_ex;
}

// The browser's column's entry whose name is the one asked: a class or a
// type by its code, an item by its record code; -1 when it has none.
int32_t column_index(ItemListExBrowserLists* column, int kind, const std::string& name)
{
    if (!column)
        return -1;
    for (int32_t i = 0; i < column->count(); ++i) {
        const int32_t e = column->entry(i);
        const char* n = nullptr;
        if (kind == 0) {
            const ItemClassRow* r = item_res.class_row(e);
            n = r ? r->head.name : nullptr;
        } else if (kind == 1) {
            const ItemTypeRow* r = item_res.type_row(e);
            n = r ? r->head.name : nullptr;
        } else {
            // A type of item sets lists its sets instead of its items.
            const auto* items = dynamic_cast<const ItemListExItemLineLists*>(column);
            n = items && items->mode == ItemListExItemLineLists::mode_sets
                    ? item_set_res.record_name(e)
                    : item_res.record_name(e);
        }
        if (n && name == n)
            return i;
    }
    return -1;
}

bool item_shown_in(ItemListExBrowserLists* c, const std::string& code)
{
    const int32_t i = column_index(c, 2, code);
    return i >= 0 && c->button(i) && c->button(i)->is_shown();
}

ItemListExManyLineList* scrolling_list(ItemListExBrowserLists& column)
{
    return dynamic_cast<ItemListExManyLineList*>(column.current_list());
}

Script pick_in_column(Player& p, int kind, std::string name)
{
    ItemListEx& b = browser();
    auto column = [&b, kind, &name]() -> ItemListExBrowserLists* {
        switch (kind) {
        case 0:
            return b.class_lists.get();
        case 1:
            return b.type_lists.get();
        default:
            // Items stand in the first or, for some classes, the second list.
            if (item_shown_in(b.list_one.get(), name))
                return b.list_one.get();
            return b.list_two.get();
        }
    };
    auto found = [&] {
        ItemListExBrowserLists* c = column();
        const int32_t i = column_index(c, kind, name);
        // A long column scrolls: its buttons outside the window are hidden.
        return i >= 0 && c->button(i) &&
               (c->button(i)->is_shown() || scrolling_list(*c) != nullptr);
    };
    PLAY(p.wait_for(found, 10, "\"" + name + "\" in the item browser"));
    ItemListExBrowserLists* c = column();
    const int32_t i = column_index(c, kind, name);
    PLAY(browser_button_into_view(p, *c, i));
    PLAY(p.click_object(c->button(i)));
}

// The view panned, as the pointer at the screen's lower edge pans it,
// until the floor's cell shows clear of the windows.
Script bring_into_view(Player& p, int32_t x, int32_t y)
{
    Floor* f = viewed_floor();
    int32_t w = 0, h = 0;
    screen_size(w, h);
    auto clear = [&] {
        int32_t sx = 0, sy = 0;
        return f && screen_of_cell(*f, float(x) + 0.5f, float(y) + 0.5f, sx, sy) &&
               !covered(sx, sy) && sy < h - 140;
    };
    for (int i = 0; i < 400 && !clear(); ++i) {
        int32_t sx = 0, sy = 0;
        screen_of_cell(*f, float(x) + 0.5f, float(y) + 0.5f, sx, sy);
        // The edge the cell must move away from: it moves up and right.
        pointer_to(sx < w / 2 ? 0 : w / 2, h - 1);
        co_await frames(1);
    }
    PLAY_REQUIRE(clear(), "cell " << x << ", " << y << " panned into view");
    pointer_to(w / 2, h / 2);
    co_await frames(2);
}

} // namespace

Script browser_button_into_view(Player& p, ItemListExBrowserLists& column, int32_t index)
{
    // Whole inside the window: a button half out of it takes no click.
    auto in_view = [&] {
        const DialogObject* b = column.button(index);
        ItemListExManyLineList* many = scrolling_list(column);
        DialogObject* w = nullptr;
        return b && b->is_shown() &&
               (!many || !dialog_manager.find(many->scroll.parent, w) ||
                (b->rect.y1 >= w->rect.y1 && b->rect.y2 <= w->rect.y2));
    };
    for (int step = 0; step < 20 && !in_view(); ++step) {
        ItemListExManyLineList* many = scrolling_list(column);
        const DialogObject* b = column.button(index);
        DialogObject* arrow = nullptr;
        DialogObject* w = nullptr;
        PLAY_REQUIRE(many && b && dialog_manager.find(many->scroll.parent, w) &&
                         dialog_manager.find(b->rect.y1 < w->rect.y1 ? many->scroll.up_button
                                                                     : many->scroll.down_button,
                                             arrow),
                     "the arrows of the browser's column");
        PLAY(p.click_object(arrow));
    }
    PLAY_REQUIRE(in_view(), "button " << index << " of the browser's column in view");
}

bool covered(int32_t x, int32_t y)
{
    int32_t w = 0, h = 0;
    screen_size(w, h);
    if (x < 8 || y < 8 || x > w - 8 || y > h - 8)
        return true;
    DialogGroup& root = dialog_manager.root;
    for (uint32_t i = 0; i < root.member_count(); ++i) {
        const DialogObject* m = root.member_at(i);
        if (!m || !m->is_shown())
            continue;
        const DialogRect& r = m->rect;
        if (r.x1 <= 0 && r.y1 <= 0 && r.x2 >= w && r.y2 >= h)
            continue;
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2)
            return true;
    }
    return false;
}

int32_t unit_detail_unit()
{
    return menu_manager.menu_set->unit_detail.shown_unit;
}

bool item_shown(const std::string& code)
{
    return item_shown_in(browser().list_one.get(), code) ||
           item_shown_in(browser().list_two.get(), code);
}

std::string day_figures()
{
    const Town* t = town_array.current_town();
    const Firm* inn = player_inn();
    int32_t booked = 0, lodged = 0, refused = 0;
    int32_t reasons[sizeof(Customer::refusals)] = {};
    for (int32_t n = 1; t && n <= t->customers.count(); ++n) {
        const Customer* c = t->customers.get(n);
        if (!c || c->leader)
            continue;
        booked += inn && c->booked_firm == inn->number;
        lodged += inn && c->lodging_firm == inn->number;
        refused += c->has_refusal();
        for (size_t r = 0; r < std::size(reasons); ++r)
            reasons[r] += c->refusals[r] != 0;
    }
    // Which of the choice's refusals turned them away, by its number.
    std::string why;
    for (size_t r = 0; r < std::size(reasons); ++r)
        if (reasons[r])
            why +=
                (why.empty() ? " (" : ", ") + std::to_string(r) + ": " + std::to_string(reasons[r]);
    if (!why.empty())
        why += ")";
    const Group* g = player_group();
    return "cash " + std::to_string(int64_t(g ? g->cash : 0.0f)) + ", booked " +
           std::to_string(booked) + ", lodged " + std::to_string(lodged) + ", customers refused " +
           std::to_string(refused) + why + ", guests this month " +
           std::to_string(inn ? inn->guests_this_month : 0);
}

Firm* player_inn()
{
    for (int32_t n = 1; n <= firm_list.count(); ++n) {
        Firm* f = firm_list.get(n);
        if (f && f->group == group_list.player_group_number && FirmType::is_duzav_type(f->firm_row))
            return f;
    }
    return nullptr;
}

Room* room_at(const Floor& f, int32_t x, int32_t y)
{
    for (int32_t n = 1; n <= room_list.count(); ++n) {
        Room* r = room_list.get(n);
        if (r && r->floor == f.number && x >= r->x && x <= r->last_column() && y >= r->y &&
            y <= r->last_row())
            return r;
    }
    return nullptr;
}

Script start_a_game(Player& p)
{
    PLAY(p.wait_for([] { return shown("MainMenuStartGameButton"); }, 100, "the main menu"));
    PLAY(p.click("MainMenuStartGameButton"));
    PLAY(p.wait_for([] { return game_sys.screen == GameSys::screen_game; }, 200, "the game"));
    co_await frames(10); // the bars take their state
    p.note("a new game in " + text_of("TopMenuTownText"));
}

Script buy_plot(Player& p)
{
    const Group* g = player_group();
    PLAY_REQUIRE(g, "the player's company");
    const float cash = g->cash;
    PLAY(p.click("BuyLandButton"));
    PLAY(p.click_nth("BuyLandListPanelRecord", 0));
    PLAY(p.click("BuyLandListConfirmButton"));
    PLAY(p.wait_for([&] { return player_group()->cash < cash; }, 10, "the plot paid"));
    p.note("a plot bought for " + std::to_string(int64_t(cash - player_group()->cash)));
    PLAY(p.click("BuyLandListCancelButton"));
}

Script click_bought_plot(Player& p)
{
    // The building follows the pointer: a click on the middle of the plot
    // the player bought builds it there.
    D3DVECTOR plot{};
    PLAY_REQUIRE(bought_land(plot), "the player's plot");
    int32_t sx = 0, sy = 0;
    PLAY_REQUIRE(screen_of(plot, sx, sy), "the plot is on the screen");
    PLAY(p.hover_world(sx, sy));
    PLAY(p.click_world(sx, sy));
    PLAY(p.wait_for([] { return shown("FirmNameMenu"); }, 30, "the new firm's name box"));
}

Script build_inn(Player& p, std::string name)
{
    PLAY(p.click("CreateBuildingButton"));
    PLAY(p.click("LandModeMenuAddFirmButton"));
    PLAY(p.click("LandModeMenuInnMenuButton"));
    PLAY(p.click("LandFirmMenuFirmGroupButton"));
    PLAY(click_bought_plot(p));
    // The proposed name goes and the player's own is typed.
    for (int i = 0; i < 40; ++i)
        PLAY(p.press(SDL_SCANCODE_BACKSPACE));
    PLAY(p.type(name));
    PLAY(p.click("FirmNameMenuConfirmButton"));
    PLAY(p.wait_for([] { return !shown("FirmNameMenu"); }, 10, "the name taken"));
    const Firm* inn = player_inn();
    PLAY_REQUIRE(inn, "the inn stands");
    PLAY_REQUIRE(name == inn->name,
                 "the inn is called \"" << name << "\", not \"" << inn->name << "\"");
    p.note(std::string("the inn \"") + inn->name + "\" built");
}

Script enter_inn(Player& p)
{
    PLAY(p.click("TopMenuEnterFirmButton"));
    PLAY(p.wait_for([] { return viewed_floor() != nullptr; }, 30, "the lobby in view"));
    // Rooms are drawn and clicked into with their walls down.
    PLAY(p.click("FloorOnlyButton"));
    p.note("inside the inn's lobby");
}

Script new_inn(Player& p, std::string name)
{
    PLAY(start_a_game(p));
    PLAY(stop_time(p));
    PLAY(buy_plot(p));
    PLAY(build_inn(p, name));
    PLAY(enter_inn(p));
}

Script click_cell(Player& p, float x, float y)
{
    Floor* f = viewed_floor();
    int32_t sx = 0, sy = 0;
    PLAY_REQUIRE(f && screen_of_cell(*f, x, y, sx, sy),
                 "cell " << x << ", " << y << " of the viewed floor is on the screen");
    PLAY(p.click_world(sx, sy));
}

namespace {

// The room type list's row of that name while it lies whole inside the
// list's window, where it takes a click; none otherwise.
const DialogObject* room_type_row(const std::string& type_name)
{
    const DialogObject* window = shown_control("RoomTypeListPanelGroupWindow");
    for (DialogObject* t : shown_named("RoomListPanelTypeText")) {
        DialogText* text = nullptr;
        DialogObject* r = nullptr;
        if (window && dialog_manager.find_text(t->id, text) && text->get_text() &&
            text->get_text() == type_name && dialog_manager.find(t->get_parent_id(), r) &&
            r->rect.y1 >= window->rect.y1 && r->rect.y2 <= window->rect.y2)
            return r;
    }
    return nullptr;
}

// The room type list of the floor selected, its row of that name clicked;
// a row below the list's window is brought into it by the down arrow.
Script choose_room_type(Player& p, const std::string& type_name)
{
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    if (browser().is_visible())
        PLAY(p.click("ItemListExCloseButton"));
    if (!shown("ItemMenu"))
        PLAY(p.click("ItemButton"));
    // The floor selected offers its room types.
    PLAY(click_cell(p, float(f->width) - 2.5f, float(f->height) / 2.0f));
    PLAY(p.click("ItemMenuRoomButton"));
    for (int i = 0; i < 10 && !room_type_row(type_name); ++i)
        co_await frames(1);
    for (int i = 0; i < 20 && !room_type_row(type_name) && shown("RoomTypeListPanelGroupDown"); ++i)
        PLAY(p.click("RoomTypeListPanelGroupDown"));
    const DialogObject* row = room_type_row(type_name);
    PLAY_REQUIRE(row, "\"" << type_name << "\" in the room types");
    PLAY(p.click_object(row));
}

} // namespace

Script draw_room(Player& p, std::string type_name, Cells c)
{
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    PLAY(choose_room_type(p, type_name));
    PLAY(p.click("RoomIDListNewRoomB"));
    const int32_t rooms = room_list.count();
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    PLAY_REQUIRE(screen_of_cell(*f, float(c.x1) + 0.5f, float(c.y1) + 0.5f, ax, ay) &&
                     screen_of_cell(*f, float(c.x2) + 0.5f, float(c.y2) + 0.5f, bx, by),
                 "the room's corners are on the screen");
    PLAY(p.drag_world(ax, ay, bx, by));
    PLAY(p.wait_for([&] { return room_list.count() > rooms; }, 10,
                    type_name + " drawn at " + std::to_string(c.x1) + ", " + std::to_string(c.y1)));
    PLAY(p.click("RoomDetailCloseButton"));
    p.note(type_name + " drawn");
}

Script pick_item(Player& p, std::string class_code, std::string type_code, std::string item_code)
{
    if (!item_shown(item_code)) {
        PLAY(pick_in_column(p, 0, class_code));
        // A class of one type shows its items at once.
        co_await frames(2);
    }
    if (!item_shown(item_code))
        PLAY(pick_in_column(p, 1, type_code));
    PLAY(pick_in_column(p, 2, item_code));
}

Script place_item(Player& p, std::string class_code, std::string type_code, std::string item_code,
                  int32_t x, int32_t y, int turns)
{
    PLAY(place_item_from(p, x, y, class_code, type_code, item_code, x, y, turns));
}

Script place_item_from(Player& p, int32_t sx0, int32_t sy0, std::string class_code,
                       std::string type_code, std::string item_code, int32_t x, int32_t y,
                       int turns)
{
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    if (!shown("ItemMenu"))
        PLAY(p.click("ItemButton"));
    // The browser may lie over the cell: put away, it comes back for what
    // the click selects, its room or the floor.
    if (browser().is_visible())
        PLAY(p.click("ItemListExCloseButton"));
    PLAY(bring_into_view(p, sx0, sy0));
    PLAY(click_cell(p, float(sx0) + 0.5f, float(sy0) + 0.5f));
    if (!browser().is_visible())
        PLAY(p.click("ItemMenuObjectButton"));
    PLAY(pick_item(p, class_code, type_code, item_code));
    // The turn key 'A' turns the item a quarter; 'D', the other way, also
    // steps the selection's texture set.
    for (int i = 0; i < turns; ++i)
        PLAY(p.type("a"));
    const Group* g = player_group();
    const float cash = g ? g->cash : 0.0f;
    PLAY(bring_into_view(p, x, y));
    int32_t sx = 0, sy = 0;
    PLAY_REQUIRE(screen_of_cell(*f, float(x) + 0.5f, float(y) + 0.5f, sx, sy),
                 "cell " << x << ", " << y << " is on the screen");
    PLAY(p.hover_world(sx, sy));
    PLAY(p.click_world(sx, sy));
    PLAY(p.wait_for([&] { return player_group()->cash < cash; }, 10,
                    item_code + " placed at " + std::to_string(x) + ", " + std::to_string(y)));
    // Done with the browser: a right click puts the item down.
    PLAY(p.click_world(sx, sy, 1));
    p.note(item_code + " placed");
}

Script guest_room(Player& p, Cells c, bool door_below)
{
    PLAY(draw_room(p, "Guest room", c));
    // A wall cell selects the floor: the room is chosen from inside, and the
    // door takes the wall's direction.
    const int32_t mx = (c.x1 + c.x2) / 2;
    PLAY(place_item_from(p, mx, (c.y1 + c.y2) / 2, "DOOR", "DOOR", "DEMO\\DOOR01", mx,
                         door_below ? c.y1 : c.y2));
    const int32_t bed_y = door_below ? c.y2 - 3 : c.y1 + 2;
    PLAY(place_item(p, "BED", "DOUBLEBED", "DEMO\\DBLBED01", c.x1 + 2, bed_y));
    PLAY(place_item(p, "BED", "SINGLEBED", "DEMO\\BED01", c.x2 - 2, bed_y));
}

Script copy_room(Player& p, std::string type_name, Cells c)
{
    Floor* f = viewed_floor();
    PLAY_REQUIRE(f, "a floor in view");
    PLAY(choose_room_type(p, type_name));
    // The list of the type's layouts: the first one, placed by a click at
    // the middle of the new room's cells.
    PLAY(p.click_nth("RoomIDListPanelRecord", 0));
    const int32_t rooms = room_list.count();
    const int32_t mx = (c.x1 + c.x2) / 2, my = (c.y1 + c.y2) / 2;
    PLAY(bring_into_view(p, mx, my));
    int32_t sx = 0, sy = 0;
    PLAY_REQUIRE(screen_of_cell(*f, float(mx) + 0.5f, float(my) + 0.5f, sx, sy),
                 "the room's middle is on the screen");
    PLAY(p.hover_world(sx, sy));
    PLAY(p.click_world(sx, sy));
    PLAY(
        p.wait_for([&] { return room_list.count() > rooms; }, 10,
                   type_name + " copied at " + std::to_string(c.x1) + ", " + std::to_string(c.y1)));
    // Done placing copies: a right click leaves the mode.
    PLAY(p.click_world(sx, sy, 1));
    if (shown("RoomDetailCloseButton"))
        PLAY(p.click("RoomDetailCloseButton"));
    p.note(type_name + " copied");
}

Script front_desk(Player& p, int32_t x, int32_t y)
{
    PLAY(place_item(p, "FRONTDSK", "FDESK", "DEMO\\FDESK01", x, y));
}

Script furnish_hotel(Player& p)
{
    // Three rooms along the back wall and one before the third, doors on
    // their lower walls: one room furnished, the others copies of its
    // layout. The desk faces the lobby door.
    PLAY(guest_room(p, {2, 19, 10, 27}, true));
    PLAY(copy_room(p, "Guest room", {12, 19, 20, 27}));
    PLAY(copy_room(p, "Guest room", {22, 19, 30, 27}));
    PLAY(copy_room(p, "Guest room", {22, 8, 30, 16}));
    PLAY(front_desk(p, 18, 8));
}

Script stop_time(Player& p)
{
    PLAY(p.click("TopMenuStopButton"));
    PLAY(p.wait_for([] { return game_sys.speed == 0.0f; }, 5, "the clock stopped"));
}

Script save_game(Player& p, std::string name, std::string& file)
{
    file.clear();
    const int32_t saves = game_file_list.count();
    // The new save is the entry of a path not listed before: an older save
    // may bear the same name.
    std::vector<std::string> listed;
    for (int32_t i = 1; i <= saves; ++i)
        if (const GameFile* e = game_file_list.entry(i))
            listed.emplace_back(e->path);
    PLAY(p.press(SDL_SCANCODE_ESCAPE));
    PLAY(p.click("GameMenuSaveGameButton"));
    PLAY(p.click("SaveGameMenuSaveNewButton"));
    PLAY(p.type(name));
    PLAY(p.click("SaveGameBoxSaveButton"));
    PLAY(p.wait_for([&] { return game_file_list.count() > saves; }, 20, "the save written"));
    for (int32_t i = 1; i <= game_file_list.count(); ++i)
        if (const GameFile* e = game_file_list.entry(i);
            e && name == e->name &&
            std::find(listed.begin(), listed.end(), e->path) == listed.end())
            file = plat::resolve_path(e->path);
    PLAY(p.click("SaveGameMenuExitButton"));
    p.note("saved as \"" + name + "\"");
}

Script quit_to_main_menu(Player& p)
{
    PLAY(p.press(SDL_SCANCODE_ESCAPE));
    PLAY(p.click("GameMenuEscToMainButton"));
    PLAY(p.click("PopupDialogYesButton"));
    PLAY(p.wait_for([] { return shown("MainMenuLoadGameButton"); }, 100, "the main menu"));
}

Script pick_save(Player& p, std::string name)
{
    co_await frames(5); // the list fills
    const DialogObject* row = nullptr;
    PLAY(p.wait_for(
        [&] {
            for (DialogObject* t : shown_named("LoadGameMenuPanelRecordGameNameText")) {
                DialogText* text = nullptr;
                DialogObject* button = nullptr;
                if (dialog_manager.find_text(t->id, text) && text->get_text() == name &&
                    dialog_manager.find(t->get_parent_id(), button)) {
                    row = button;
                    return true;
                }
            }
            return false;
        },
        20, "the save \"" + name + "\" in the load screen"));
    PLAY(p.click_object(row));
}

Script load_game(Player& p, std::string name)
{
    PLAY(p.click("MainMenuLoadGameButton"));
    PLAY(pick_save(p, name));
    PLAY(p.click("LoadGameMenuLoadButton"));
    PLAY(
        p.wait_for([] { return game_sys.screen == GameSys::screen_game && !shown("LoadGameMenu"); },
                   200, "the game loaded"));
    co_await frames(10);
    p.note("loaded \"" + name + "\"");
}

Script run_days(Player& p, int days)
{
    const int32_t end = game_clock.day + days;
    PLAY(run_until(
        p, [end] { return game_clock.day >= end; }, days,
        std::to_string(days) + " days at the fastest speed"));
}

Script run_until(Player& p, std::function<bool()> done, int max_days, std::string what)
{
    PLAY(p.click("TopMenuFast2SpeedButton"));
    int32_t logged = game_clock.day;
    // A game day at this speed is about a hundred frames.
    PLAY(p.wait_for(
        [&] {
            if (game_clock.day != logged) {
                logged = game_clock.day;
                p.note(day_figures());
            }
            return done();
        },
        max_days * 400 + 200, what));
    PLAY(p.press(SDL_SCANCODE_SPACE));
    PLAY(p.wait_for([] { return game_sys.speed == 1.0f; }, 10, "the normal speed back"));
}

Script open_hotel(Player& p)
{
    PLAY(p.click("OpenFirmButton"));
    PLAY(p.wait_for([] { return player_inn() && player_inn()->is_open(); }, 10, "the inn open"));
    p.note("the inn is open");
}

// The land of the player's bought plot and the world point at the middle
// of the plot's cells; none when the player has no plot.
const Land* bought_land(D3DVECTOR& middle)
{
    for (int32_t n = 1; n <= place_list.count(); ++n) {
        const Place* pl = place_list.get(n);
        const Land* land = pl ? pl->get_land() : nullptr;
        for (int32_t k = 1; land && k <= land->plot_count; ++k) {
            const LandPlot* plot = land->get_plot(k);
            int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
            if (!plot || !plot->bought || plot->group != group_list.player_group_number ||
                !land->plot_bounds(k, i0, j0, i1, j1))
                continue;
            float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
            land->cell_to_world(i0, j0, ax, ay);
            land->cell_to_world(i1 + 1, j1 + 1, bx, by);
            middle = {(ax + bx) / 2.0f, (ay + by) / 2.0f, pl->box_min.z};
            return land;
        }
    }
    return nullptr;
}

} // namespace play::road
