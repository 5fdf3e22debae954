// The room-area drawing cursor: the rectangle becomes a room area of its
// kind inside the room of the cursor's layout that holds it.
#pragma once

#include "build/CObjectNewLayout.h"

#include <cstdint>

class CObjectRoomArea : public CObjectRectDraw
{
public:
    int32_t area_kind = 0;

    // The number of the room that takes the area, 0 refused.
    int32_t can_place() override;
    // The room's number from the check.
    int32_t place(int32_t room) override;

protected:
    void shown_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const override;
};
