// Menu 65, the help box: when the pointer has rested 300 ms on a control
// with a help text, a title (and a description below a line) beside the
// pointer, kept inside the right and bottom edges of the screen. Its own
// update opens and closes it; no other screen shows it.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class DialogObject;

class HelpBoxDialog : public Menu
{
public:
    static constexpr uint32_t rest_ms = 300;

    uint32_t title_text = 0, desc_text = 0, title_body = 0, desc_body = 0, line = 0;
    uint32_t hover_id = 0;    // the help target reported last
    uint32_t hover_since = 0; // the millisecond clock when it changed

    HelpBoxDialog();
    ~HelpBoxDialog() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override {}
    // Every frame, shown or not.
    void update();

private:
    // The title and its body; false when the box ends here.
    void show_title(DialogObject& target, int32_t pointer_y);
    void show_description(DialogObject& target, int32_t pointer_y);
    // Moves the box up so that the body's bottom lies at the pointer when
    // the body reaches the bottom edge.
    void keep_above_bottom(uint32_t body, int32_t pointer_y);
};
