// Menu 53, the information menu's hotel comparison: every firm of the game in
// a list of five columns. Column 0 is the name; columns 1 to 4 are a window,
// moved by previous and next, onto the categories switched on in an option
// panel. A header click sorts by its column, a second click reverses. The
// same dialog in every layout.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <string>
#include <vector>

class InfoSubMenuDuzavComparison;

class InfoSubMenuDuzavComparisonListRecord : public ListRecord
{
public:
    static constexpr int32_t column_count = 5;

    uint32_t texts[column_count] = {};

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row; the context is the owning menu.
    void tick(void* context) override;
    void process() override {}
};

class InfoSubMenuDuzavComparison : public Menu
{
public:
    static constexpr int32_t column_count = InfoSubMenuDuzavComparisonListRecord::column_count;
    static constexpr int32_t categories = 11;
    static constexpr int32_t option_count = 10; // categories 1..10; the name is always shown
    static constexpr uint8_t no_sort = 255;

    int32_t columns[column_count] = {}; // category of each column, -1 empty
    int32_t enabled[categories] = {};
    int32_t pending[categories] = {}; // the option panel's working copy
    int32_t category_list[categories] = {};
    int32_t category_count = 0;
    int32_t first_column = 1; // position in category_list shown in column 1
    uint8_t sort_category = no_sort;
    uint8_t sort_descending = 1;
    ScrollList list;
    uint32_t list_group = 0;
    std::vector<int32_t> firms; // row n shows entry n
    uint32_t option_panel = 0;
    uint32_t headers[column_count] = {};
    uint32_t prev_button = 0, next_button = 0, option_button = 0, okay_button = 0,
             cancel_button = 0;
    uint32_t option_buttons[option_count] = {};

    InfoSubMenuDuzavComparison();
    ~InfoSubMenuDuzavComparison() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override { Menu::hide(); }
    void update();

    // All categories on, the window at its start, the list unsorted.
    void reset_categories();
    // The columns from the switched-on categories and the window; the headers renamed.
    void apply_columns();
    // Every existing firm, in firm number order.
    void rebuild_firms();
    // Sorts by a category (0..10); a second call with it reverses; anything else unsorts.
    void set_sort(int8_t category);
    // The firm of entry n (1-based), 0 past the end.
    int32_t firm_at(int32_t n) const;
    static void cell_text(int32_t category, int32_t firm, std::string& out);
    static void category_name(int32_t category, std::string& out);

    static ListRecord* make_row(Menu& list);

private:
    void refill();
};
