// What the windows that turn an item, an item set or a building in a model
// show share: the show's rectangle inside its frame, and how far an item or
// a set stands from the camera before a window's own factor.
#pragma once

#include <cstdint>
#include <memory>

class PreviewObject;
class PreviewObjectUnit;
class Unit;

namespace preview_show {

// The windows' models turn by 15 degrees a second of the frame's real time.
constexpr float turn_per_ms = 0.2617994f / 1000.0f;

// The control's screen rectangle shrunk by the frame on every side; false
// without a laid-out control.
bool rect(uint32_t control, int32_t out[4]);
// An item definition's height (0 for none).
float item_height(int32_t def);
// The distance that shows the whole item or set, 150 to 600; 0 for none.
float item_reach(int32_t def);
float set_reach(int32_t set);
// One frame of a turning model: the heading advanced by the frame's real
// time, the model drawn and shown as the control's first picture.
void turn(PreviewObject& preview, uint32_t control);

// The camera a unit's model is looked at from: the point looked at above
// its feet, the heading, the pitch and the distance.
struct UnitView
{
    float height, heading, pitch, distance;
};
// One frame of the unit's model turning in the control: the preview made
// anew, seen from the view, when it shows another unit type or other
// clothes; none while the control has no place on the screen.
void turn_unit(std::unique_ptr<PreviewObjectUnit>& preview, const Unit& u, uint32_t control,
               const UnitView& view);

} // namespace preview_show
