// Menu 17, the time-advance box: the date, the time and the month while the
// fastest speed runs under the application's key pause. The input step ends
// it (any key but "3", or a click) and puts the speed back to normal.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class TimeAdvancedDialog : public Menu
{
public:
    uint32_t time_text = 0;
    uint32_t month_text = 0;

    TimeAdvancedDialog();
    ~TimeAdvancedDialog() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override {}
    void update();
};
