// Menu 39, the food menu: a restaurant's printed menu as an open book, one
// course of its cuisine a page with up to three dishes and their prices;
// pages turned, a dish selected, removed or opened in the food detail
// window, and the book's style and fonts switched. Dialog "FoodMenu".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class RoomKind2;

// One dish of a restaurant's menu: cuisine, course and food record.
struct MenuDishRef
{
    int32_t cuisine = 0;
    int32_t course = 0;
    int32_t dish = 0;

    void clear() { cuisine = course = dish = 0; }
    void set(int32_t c, int32_t t, int32_t d)
    {
        cuisine = c;
        course = t;
        dish = d;
    }
    void assign(const MenuDishRef& o) { *this = o; }
    // Every value within its table.
    bool is_valid() const;
    bool equals(const MenuDishRef& o) const
    {
        return cuisine == o.cuisine && course == o.course && dish == o.dish;
    }
};
static_assert(sizeof(MenuDishRef) == 12, "menu dish references are 12 bytes");

class FoodMenu : public Menu
{
public:
    static constexpr int32_t sides = 2;
    static constexpr int32_t slots = 3;

    uint32_t title_font_button = 0, content_font_button = 0, style_button = 0;
    uint32_t view_button = 0, add_button = 0, remove_button = 0;
    uint32_t prev_button = 0, next_button = 0, close_button = 0, title = 0;
    uint32_t pages[sides] = {}, page_texture[sides] = {}, page_title[sides] = {};
    uint32_t records[sides][slots] = {}, name_texts[sides][slots] = {},
             price_texts[sides][slots] = {};
    int32_t room = 0;
    int32_t left_page = 0;
    int32_t page_total = 0;
    int32_t applied_style = 0, applied_title_font = 0, applied_content_font = 0;
    int32_t name_font = 0, price_font = 0, highlight_font = 0;
    MenuDishRef slot_refs[sides][slots];
    MenuDishRef selection;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // Only over the room detail window of a restaurant.
    void show() override;
    void hide() override;
    void update();

    void set_room(int32_t n) { room = n; }
    RoomKind2* restaurant() const;
    int32_t page_count() const;
    int32_t set_page(int32_t p);
    int32_t current_style() const;
    void refresh_style(int32_t s);
    void apply_style(int32_t s);
    void cycle_style();
    int32_t current_font(bool title_font) const;
    void refresh_fonts(int32_t t, int32_t c);
    void apply_fonts(int32_t t, int32_t c);
    void cycle_font(bool title_font, bool content_font);
    void refresh_buttons();
    bool get_anchor_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
};
