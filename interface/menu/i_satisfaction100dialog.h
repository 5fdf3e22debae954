// Menu 21, the full-satisfaction notice: the guest's name, sex and age and
// room, a turning picture of the guest, and a button to look at the guest.
// Guests who reach full satisfaction while it is open wait in a queue; each
// is shown for up to a minute from when it came to the front.
#pragma once

#include "build/PreviewObject.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <memory>

class Dynarr;
class Unit;

class Satisfaction100Dialog : public Menu
{
public:
    static constexpr uint32_t shown_ms = 60000;
    // The guest's picture: the look-at height, yaw, pitch and distance.
    static constexpr float preview_height = 40.0f;
    static constexpr float preview_heading = 2.3561945f;
    static constexpr float preview_pitch = 0.5235988f;
    static constexpr float preview_distance = 150.0f;

    uint32_t ok_button = 0, view_button = 0, name_text = 0, detail_text = 0, room_text = 0;
    uint32_t model_show = 0;
    uint32_t shown_time = 0;
    std::unique_ptr<Dynarr> queue;              // unit numbers, the one shown first
    std::unique_ptr<PreviewObjectUnit> preview; // the front guest's model, or none

    Satisfaction100Dialog();
    ~Satisfaction100Dialog() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void update();
    // The per-frame hook of the open detail and list menus.
    void frame_hook() {}

    void add_guest(int32_t unit);
    // The next guest to the front; hidden once none is left.
    void advance();
    int32_t front() const;

private:
    void update_preview(const Unit& u);
};
