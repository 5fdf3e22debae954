// The base of the cursors that work on a place's land instead of a floor
// grid (the firm cursor and the plot cursor): the place, a normalised copy
// of the rectangle, a direction code, and a footprint on land cells of
// 1024 units, 15 units above the cursor.
#pragma once

#include "build/CObject.h"

#include <cstdint>

class Land;

class CObjectAddBase : public CObject
{
public:
    static constexpr float land_lift = 15.0f;

    int32_t land_place = 0; // the place; place() is the placing slot
    int32_t norm_rect[4] = {0, 0, 0, 0};
    int32_t direction_code = 0;

    void set_footprint(float x1, float y1, float x2, float y2, uint32_t colour) override;
    void add_footprint(float x1, float y1, float x2, float y2, uint32_t colour,
                       float lift) override;
    virtual void set_place(int32_t p, GameObject* g);
    void set_land_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void set_direction_code(int32_t c) { direction_code = c; }

protected:
    Land* land() const;
    bool land_corners(float x1, float y1, float x2, float y2, float& lx, float& ly, float& hx,
                      float& hy) const;
    // The middle of the world corners of cells (x1, y1) and (x2 + 1, y2 + 1).
    bool land_centre(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float& cx, float& cy) const;
};
