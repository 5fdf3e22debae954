// Menu 52, the information menu's hotel list: every firm of the game with its
// town, name, kind and guest room count, a town filter and a group filter, and
// three panels about the row clicked last. The same dialog in every layout.
#pragma once

#include "menu/i_combobox.h"
#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

class InfoSubMenuDuzavList;

class InfoSubMenuDuzavListListRecord : public ListRecord
{
public:
    InfoSubMenuDuzavList* owner = nullptr;
    uint32_t texture = 0, texture_selected = 0, thumbnail = 0, star = 0;
    uint32_t location_text = 0, name_text = 0, group_text = 0, occupancy_text = 0;
    uint32_t room_count_text = 0;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the owning menu.
    void tick(void* context) override;
    void process() override;
};

class InfoSubMenuDuzavList : public Menu
{
public:
    ScrollList list;
    ComboBox town_filter;
    ComboBox group_filter;
    uint8_t filter_changed = 0;
    // The group filter's choices: it offers "All" alone and filters nothing.
    std::vector<int32_t> group_list;
    // The town table rows the town filter offers as its items 2, 3, ...
    std::vector<int32_t> town_list;
    // The firms shown, row n showing entry n.
    std::vector<int32_t> duzav_list;
    int32_t selected_firm = 0;
    uint32_t list_group = 0, town_combo_group = 0, group_combo_group = 0;
    uint32_t location_map = 0, location_info = 0, graph = 0;

    InfoSubMenuDuzavList();
    ~InfoSubMenuDuzavList() override;

    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
    void show() override;
    void update();

    // The firms of the chosen town, in firm number order; clears the selection.
    void rebuild_list();
    // The firm of row n; 0 when the row shows none.
    int32_t firm_at(int32_t row) const;

    static ListRecord* make_row(Menu& list);
    static ListRecord* make_town_filter_row(Menu& list);
    static ListRecord* make_group_filter_row(Menu& list);
    void on_town_filter_pick(int32_t item);
    void on_group_filter_pick(int32_t item);

private:
    void fill();
};
