/*
 * Keeps a value pair and the size of an inner bar in step, one axis for x and one for y. Setters
 * go from value to bar through update_bar; the mouse handlers resize the bar first, derive the
 * value from it in value_from_bar, and finish in update_bar as well. The value is thus clamped to
 * its limits and the bar to the rectangle, whichever side changed.
 */
#include "dialog/DialogProgressBar.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"

#include <algorithm>

namespace {

constexpr uint32_t drag_bits = 0x2000 | 0x4000 | 0x8000 | 0x10000;

} // namespace

DialogProgress::DialogProgress()
{
    kind = kind_progress;
}

DialogProgress::~DialogProgress()
{
    DialogProgress::reset();
}

void DialogProgress::create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right)
{
    // Only the flags pass to the bar's description; its place and size come from update_bar.
    DialogDesc part;
    part.flags = desc.flags;
    bar.create(part, 0, 0);
    DialogObject::create(desc, top_left, bottom_right);
    // Directly: drags inside change the value, they never move or resize.
    flags &= ~drag_bits;
}

void DialogProgress::reset()
{
    reset_range();
}

void DialogProgress::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    read_range(desc);
}

void DialogProgress::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    write_range(desc);
}

bool DialogProgress::on_mouse_move(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_move(e);
    int32_t dx, dy;
    if (drag_step(e, dx, dy) && (dx != 0 || dy != 0)) {
        // Screen y grows downwards but the bar's height upwards, so a drag with dy = -5 adds 5 to
        // the height.
        bar.set_size(bar.size[0] + dx, bar.size[1] - dy);
        value_from_bar();
    }
    bar.on_mouse_move(e);
    return r;
}

bool DialogProgress::on_mouse_down(const KeyStateEvent& e)
{
    const bool r = DialogObject::on_mouse_down(e);
    if (left_held()) {
        // The bar jumps to the pointer: in a rectangle starting at x = 100, a press at 150 makes
        // it 50 wide. Height is counted from the bottom edge.
        bar.set_size(e.x - rect.x1, rect.y2 - e.y);
        value_from_bar();
        bar.on_mouse_move(e);
    }
    bar.on_mouse_down(e);
    return r;
}

void DialogProgress::relayout()
{
    DialogObject::relayout();
    update_bar();
}

void DialogProgress::set_value(float x, float y)
{
    store_value(x, y);
    update_bar();
}

void DialogProgress::set_limits(float min_x, float min_y, float max_x, float max_y)
{
    store_limits(min_x, min_y, max_x, max_y);
    update_bar();
}

void DialogProgress::set_all(float x, float y, float min_x, float min_y, float max_x, float max_y)
{
    // Value and limits are both stored before the update, so the new value is never clamped
    // against the old limits.
    store_value(x, y);
    store_limits(min_x, min_y, max_x, max_y);
    update_bar();
}

void DialogProgress::update_bar()
{
    const int32_t full[2] = {rect.x2 - rect.x1, rect.y2 - rect.y1};
    const int32_t least[2] = {border[0] + border[2], border[1] + border[3]};
    int32_t fill[2];
    for (int a = 0; a < 2; ++a) {
        const float lo = limits[a];
        // A reference, so a maximum below the minimum is raised to it in the stored limits too.
        float& hi = limits[a + 2];
        if (hi < lo)
            hi = lo;
        if (value[a] < lo)
            value[a] = lo;
        if (value[a] > hi)
            value[a] = hi;
        // An empty range leaves the bar full on that axis. Otherwise limits 0 to 100, value 25 and
        // width 200 give 50.
        int32_t n = full[a];
        if (hi - lo > 0.0f)
            n = int16_t(int32_t((value[a] - lo) * float(full[a]) / (hi - lo)));
        // The bar is never smaller than its two borders, unless the rectangle itself is: the full
        // size wins.
        fill[a] = std::min(std::max(n, least[a]), full[a]);
    }
    bar.set_geometry(0x99, dialog_parts::pack(rect.x1, rect.y1),
                     dialog_parts::pack(rect.x2, rect.y2), 0, 0, fill[0], fill[1],
                     dialog_parts::pack(border[0], border[1]),
                     dialog_parts::pack(border[2], border[3]));
}

void DialogProgress::value_from_bar()
{
    const int32_t full[2] = {rect.x2 - rect.x1, rect.y2 - rect.y1};
    const int32_t least[2] = {border[0] + border[2], border[1] + border[3]};
    for (int a = 0; a < 2; ++a) {
        const float lo = limits[a];
        float& hi = limits[a + 2];
        if (hi < lo)
            hi = lo;
        const int32_t n = std::min(std::max(bar.size[a], least[a]), full[a]);
        // The inverse of update_bar's scaling: 50 of 200 pixels over limits 0 to 100 gives 25. An
        // axis without extent skips the division.
        value[a] = full[a] > 0 ? float(n) * (hi - lo) / float(full[a]) + lo : 0.0f;
    }
    // Lays the bar out again from the value, which pulls back a size dragged beyond the rectangle.
    update_bar();
}
