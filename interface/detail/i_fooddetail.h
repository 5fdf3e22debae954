// Menu 38, the food detail window: a restaurant's dishes browsed course by
// course for its cuisine, each turning as a model with its name, price and
// whether it is on the menu, put on or taken off the menu. It opens over
// the room detail window of a restaurant. Dialog "FoodDetail".
#pragma once

#include "build/PreviewObject.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <memory>
#include <vector>

class RoomKind2;

class FoodDetail : public Menu
{
public:
    static constexpr int32_t courses = 6;
    static constexpr float preview_heading = 2.3561945f;
    static constexpr float preview_pitch = 0.5235988f;
    static constexpr float preview_distance = 30.0f;

    uint8_t from_menu = 0;   // set by the food menu's add button
    int32_t return_page = 0; // the food menu page to go back to
    uint32_t course_buttons[5] = {};
    uint32_t prev_button = 0, next_button = 0, add_remove_button = 0, close_button = 0;
    uint32_t name_text = 0, price_text = 0, in_menu_text = 0, top_text = 0, model_show = 0;
    std::unique_ptr<PreviewObjectItem> preview;
    uint8_t plate = 0;
    int32_t position = 0; // 1-based into dishes
    int32_t dish = 0;     // food record, 0 none
    int32_t model_type = 0;
    int32_t cuisine = 0;
    int32_t course = 0;
    int32_t room = 0;
    std::vector<uint16_t> dishes;

    FoodDetail();
    ~FoodDetail() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // Only over the room detail window of a restaurant.
    void show() override;
    void update();
    void frame_hook() {}

    void set_room(int32_t n) { room = n; }
    RoomKind2* restaurant() const;
    void collect_dishes();
    void select_dish(int32_t n);
    void set_course(int32_t c);
    void refresh_course_buttons();
    void show_dish(int32_t cuisine, int32_t course, int32_t dish);
    // The price as the window writes it: two decimals below 1000.
    static const char* price_text_of(float price);

private:
    void update_preview();
};
