// The plot cursor: marks one plot of a place's land for purchase. The
// purchase menus hand it the place and the plot and ask it to buy; it
// follows no mouse and a click on the view never buys.
#pragma once

#include "build/CObjectAddBase.h"

#include <cstdint>

class CObjectAddPlace : public CObjectAddBase
{
public:
    int32_t plot = 0;

    CObjectAddPlace() = default;
    ~CObjectAddPlace() override;

    int32_t follow_mouse() override { return 1; }
    int32_t can_place() override;
    int32_t place(int32_t value) override;
    void validate() override;
    void reserved38(int32_t) override {}
    void reserved39() override {}
    void reserved40() override {}
    virtual void setup(int32_t p, int32_t plot_number);
};
