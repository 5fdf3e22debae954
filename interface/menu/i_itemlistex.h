// Menu 25, the item browser of build mode. It follows the floor editor's
// place (a floor, a room layout or a layout area) and offers its item
// classes, then the types of the chosen class, then the items or item sets
// of the type, each under the pointer with a turning preview and its costs;
// a click starts the floor editor placing the choice. The light class (112)
// has a panel that relights the place with a light set, the pool class (66)
// the pool menu that starts laying or removing pool tiles. Space brings the
// last choices back after a placement.
#pragma once

#include "menu/i_itemlistex_lists.h"
#include "menu/i_itemlistex_preview.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <memory>

class ItemListEx : public Menu
{
public:
    static constexpr int32_t class_pool = item_browser::class_pool;
    static constexpr int32_t class_light = item_browser::class_light;
    static constexpr int32_t pool_button_count = 14;
    // The pool menu's buttons in the order of the handles: pool types 0..2,
    // shapes (straight, diagonal, tight, loose, ground), styles A 1..3, B 1..3.
    static constexpr int first_shape_button = 3;
    static constexpr int first_style_a_button = 8;
    static constexpr int first_style_b_button = 11;
    // The costs the pool menu shows for pool type 1 and 2.
    static constexpr int32_t pool_costs[2][2] = {{1000, 200}, {400, 80}};

    // The browser's panels, anchors and parts.
    enum Panel : int32_t
    {
        panel_class = 0,
        panel_type = 1,
        panel_list_one = 2,
        panel_list_two = 3,
    };

    uint32_t class_panel = 0, type_panel = 0, list_one_panel = 0, list_two_panel = 0,
             light_panel = 0, pool_menu = 0;
    uint32_t close_button = 0; // closes as Escape does
    uint32_t class_manager = 0, type_manager = 0, one_menu = 0, one_manager = 0, two_menu = 0,
             two_manager = 0, light_menu = 0, light_manager = 0;
    uint32_t pool_shape_menu = 0, pool_style_menu_a = 0, pool_costs_group = 0,
             pool_style_menu_b = 0;
    uint32_t pool_buttons[pool_button_count] = {};
    uint32_t pool_selected[pool_button_count] = {};
    uint32_t pool_cost_text = 0, pool_maintenance_text = 0;

    std::unique_ptr<ItemListExClassLineLists> class_lists;
    std::unique_ptr<ItemListExTypeLineLists> type_lists;
    std::unique_ptr<ItemListExItemLineListsOne> list_one;
    std::unique_ptr<ItemListExItemLineListsTwo> list_two;
    std::unique_ptr<ItemListExLightSetLineLists> light_lists;
    std::unique_ptr<ItemListExItemMenuA> menu_a;
    std::unique_ptr<ItemListExItemMenuB> menu_b;
    std::unique_ptr<ItemListExItemMenuC> menu_c;

    // The place copied from the floor editor.
    int32_t floor = 0, layout = 0, area = 0;
    int32_t place_code = 0;
    int32_t context = 0;

    // Choices (record numbers, 0 none).
    int32_t chosen_class = 0, chosen_type = 0;
    int32_t one_item = 0, one_set = 0, one_hover_item = 0, one_hover_set = 0;
    int32_t two_item = 0, two_set = 0, two_hover_item = 0, two_hover_set = 0;
    int32_t light_set = 0, hover_light_set = 0;
    int32_t pool_type = 0, pool_shape = 0, style_a = 0, style_b = 0, hover_pool = 0;

    // What reset remembered for Space.
    struct Remembered
    {
        int32_t item_class = 0, type = 0, one_item = 0, one_set = 0, two_item = 0, two_set = 0,
                light_set = 0, pool_type = 0, pool_shape = 0, style_a = 0, style_b = 0;
    };
    Remembered remembered;
    int32_t light_dummy = -1; // "LightSetDummy" in the item table; -1 before the look-up

    ItemListEx();
    ~ItemListEx() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}

    // Following the floor editor; true when the place changed.
    bool sync_context();
    void reset();
    void refresh_panels();
    void refresh_class_panel();
    void refresh_type_panel();
    void refresh_list_one_panel();
    void refresh_list_two_panel();
    void refresh_light_panel();

    void choose_class(int32_t c);
    void choose_type(int32_t t);
    void set_one_item(int32_t v) { set_list_item(1, v); }
    void set_one_set(int32_t v) { set_list_set(1, v); }
    void set_two_item(int32_t v) { set_list_item(2, v); }
    void set_two_set(int32_t v) { set_list_set(2, v); }
    void set_one_hover_item(int32_t v) { set_list_hover_item(1, v); }
    void set_one_hover_set(int32_t v) { set_list_hover_set(1, v); }
    void set_two_hover_item(int32_t v) { set_list_hover_item(2, v); }
    void set_two_hover_set(int32_t v) { set_list_hover_set(2, v); }
    // The same for list 1 or 2: of a list's item and set at most one is not
    // 0, and of its hovered pair; a hover change refreshes the list's menu.
    struct ListChoice
    {
        int32_t& item;
        int32_t& set;
        int32_t& hover_item;
        int32_t& hover_set;
    };
    ListChoice list_choice(int32_t list);
    void set_list_item(int32_t list, int32_t v);
    void set_list_set(int32_t list, int32_t v);
    void set_list_hover_item(int32_t list, int32_t v);
    void set_list_hover_set(int32_t list, int32_t v);
    void set_light_set(int32_t v) { light_set = v; }
    void set_hover_light_set(int32_t v);

    // The class's one type allowed here, else 0.
    int32_t single_type_of(int32_t item_class) const;
    item_browser::Place place() const;
    // The "firmtype" record of the firm that owns the place; 0 none.
    int32_t firm_type() const;
    int32_t light_set_dummy();
    // Where the floor editor would place: the place's numbers, as the
    // cursor takes them.
    void start_placing(int32_t item, int32_t item_set);
    void apply_light_set(int32_t item);
    // The room count of the layout being furnished, 1 otherwise.
    int32_t room_multiplier() const;

    // ---- the pool menu (i_itemlistex_pool.cpp)
    bool bind_pool_menu();
    // True when it acted this frame.
    bool process_pool_menu();
    void refresh_pool_costs();
    void reset_pool_menu();
    void restore_pool_menu(int32_t type, int32_t shape);
    void set_pool_type(int32_t t);
    void set_pool_shape(int32_t s);
    void set_hover_pool(int32_t h);
    void press_pool_button(int index);
    void update_shape_menu();
    void update_style_menu_a();
    void update_style_menu_b();
    void clear_pool_looks(int first, int count);
    void start_pool_tiles(int32_t shape, int32_t style);
    void start_pool_removal();

    // ---- tutorial anchors
    bool panel_visible(int32_t panel) const;
    bool class_entry_rect(int32_t value, int32_t rect[4]) const;
    bool type_entry_rect(int32_t value, int32_t rect[4]) const;
    // The shown list of the class panel, the type panel, list one or list two.
    bool list_rect(int32_t panel, int32_t rect[4]) const;

private:
    void clear_list_choices();
};
