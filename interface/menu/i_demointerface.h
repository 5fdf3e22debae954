// Menu 1, the developer's panel: three pages behind tabs; the first shows
// the device's texture memory, the frame rate and time, the game speed and
// engine switches and values, and steps them by mouse. Nothing in the game
// opens it; only a show of menu 1 through the menu manager does.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class DemoInterface : public Menu
{
public:
    static constexpr int row_count = 23;
    // The speed steps stay within the game's own range.
    static constexpr float max_speed = 10.0f;

    // The first page's controls, "DebugText01" .. "DebugField23" at [0..22].
    uint32_t rows[row_count] = {};
    uint32_t tabs[3] = {};  // "DemoButton01" .. "DemoButton03"
    uint32_t pages[3] = {}; // "DebugInterface", "MiniMap", "DemoGroup03"
    uint32_t close_button = 0;
    uint32_t minimap_map = 0; // "MiniMap_Map" in the second page

    // The mesh drawing's debug switch (rows 07 and 16): the 3D code rebuilds
    // the tangents of bumped planes every pass while on.
    uint8_t tangent_switch = 0;

    DemoInterface();
    ~DemoInterface() override;

    bool create(uint32_t parent) override;
    void release() override;
    // The first page refreshed while it is shown.
    void tick(void* context) override;
    void process() override;

    // The row's control by its number 1..23; 0 outside.
    uint32_t row(int n) const { return n >= 1 && n <= row_count ? rows[n - 1] : 0; }

private:
    void show_page(int page);
    void process_first_page();
};
