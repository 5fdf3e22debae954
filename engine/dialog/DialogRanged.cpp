/*
 * Keeps a value and its limits for objects with a moving part, reached through part(), and passes
 * drawing and button releases on to that part after the base has had them. The value and limits
 * are stored here as given; the derived class has to bring them into range when it lays out its
 * part.
 */
#include "dialog/DialogRanged.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"

void DialogRanged::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    part().draw();
}

bool DialogRanged::on_mouse_up(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_up(e);
    part().on_mouse_up(e);
    return r;
}

void DialogRanged::get_value(float& x, float& y) const
{
    x = value[0];
    y = value[1];
}

void DialogRanged::get_limits(float& min_x, float& min_y, float& max_x, float& max_y) const
{
    min_x = limits[0];
    min_y = limits[1];
    max_x = limits[2];
    max_y = limits[3];
}

// part() is pure virtual here, so a derived destructor may still run this, but this class's own
// destructor could not.
void DialogRanged::reset_range()
{
    part().reset();
    DialogObject::reset();
    value[0] = value[1] = 0.0f;
    for (float& l : limits)
        l = 0.0f;
}

void DialogRanged::read_range(const DialogDesc& desc)
{
    value[0] = float(desc.offset2.x);
    value[1] = float(desc.offset2.y);
    limits[0] = float(desc.border2.left);
    limits[1] = float(desc.border2.top);
    limits[2] = float(desc.border2.right);
    limits[3] = float(desc.border2.bottom);
    dialog_parts::apply_extra_set(part(), desc, 1);
}

void DialogRanged::write_range(DialogDesc& desc) const
{
    // Fractions are cut off toward zero, so 2.75 is written as 2. The limits have to fit a signed
    // 16-bit field.
    desc.offset2 = {int32_t(value[0]), int32_t(value[1])};
    desc.border2 = {int16_t(limits[0]), int16_t(limits[1]), int16_t(limits[2]), int16_t(limits[3])};
    dialog_parts::store_extra_set(part(), desc, 1);
}

void DialogRanged::store_value(float x, float y)
{
    value[0] = x;
    value[1] = y;
}

void DialogRanged::store_limits(float min_x, float min_y, float max_x, float max_y)
{
    limits[0] = min_x;
    limits[1] = min_y;
    limits[2] = max_x;
    limits[3] = max_y;
}

bool DialogRanged::drag_step(const KeyStateEvent& e, int32_t& dx, int32_t& dy)
{
    if (!left_held())
        return false;
    // Both positions are pulled into rect before they are subtracted, so travel outside it does
    // not count. With x1 = 10 and x2 = 110, moving from 100 to 150 gives 10, going on to 160 gives
    // 0, and coming back to 105 gives -5.
    const int32_t x = dialog_parts::clamp(e.x, rect.x1, rect.x2);
    const int32_t y = dialog_parts::clamp(e.y, rect.y1, rect.y2);
    const int32_t px = dialog_parts::clamp(e.prev_x, rect.x1, rect.x2);
    const int32_t py = dialog_parts::clamp(e.prev_y, rect.y1, rect.y2);
    dx = x - px;
    dy = y - py;
    return true;
}
