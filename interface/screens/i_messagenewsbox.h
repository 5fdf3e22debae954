// Menu 46, the news boxes: up to two small boxes that slide in from the
// right edge when a message arrives for the firm of the current floor, stay
// 15 seconds and go. Each box is a dialog of its own ("MessageNewsBox1",
// "MessageNewsBox2"); the menu has none, and its update and process run in
// every frame whatever its visible flag.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class MessageNewsBox : public Menu
{
public:
    static constexpr int32_t slot_count = 2;
    static constexpr uint32_t stay_ms = 15001;
    static constexpr float slide_per_ms = 0.1f; // 100 pixels a second

    struct Slot
    {
        uint32_t dialog = 0;
        int32_t message = 0;   // inbox number of the message shown
        uint32_t shown_at = 0; // frame clock, ms
        float x = 0.0f;        // kept in fractions so that short frames still move it
        uint32_t close_button = 0, action_button = 0, date_text = 0, text = 0;
    };

    Slot slots[slot_count];
    int32_t firm = 0; // whose messages the boxes showed last; 0 none

    MessageNewsBox() = default;
    ~MessageNewsBox() override { MessageNewsBox::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // Both boxes; the menu's visible flag stays as it is.
    void show() override;
    void hide() override;
    void update();

private:
    void hide_slots();
    void step_slot(Slot& s);
};
