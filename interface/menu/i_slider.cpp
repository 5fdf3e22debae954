/*
 * Keeps a crop group's width in step with a horizontal dialog slider. init stores the control ids
 * and sets the track limits; the other methods look the controls up again by id on each call, so
 * no pointer is kept between calls. For any other kind they return early.
 */
#include "menu/i_slider.h"

#include "dialog/DialogManager.h"
#include "dialog/DialogSlider.h"

namespace {

// The limit span as the dialog system's 16-bit rectangle gives it.
int32_t span_of(const DialogSlider& s)
{
    float x1, y1, x2, y2;
    s.get_limits(x1, y1, x2, y2);
    // Each end is cut to 16 bits before the subtraction, so limits of 0 and 200.7 give a span of
    // 200.
    return static_cast<int16_t>(static_cast<int32_t>(x2)) -
           static_cast<int16_t>(static_cast<int32_t>(x1));
}

} // namespace

bool SliderControl::init(uint32_t crop, uint32_t slider_control, uint8_t slider_kind,
                         int32_t thumb_width)
{
    crop_group = crop;
    slider = slider_control;
    kind = slider_kind;
    DialogSlider* s = nullptr;
    if (!dialog_manager.find_slider(slider, s))
        return false;
    if (kind == kind_horizontal) {
        int32_t w = 0, h = 0;
        s->get_size(w, h);
        // With limits of 0 to the width, the slider's x is a pixel offset that process can use
        // directly as a width.
        s->set_limits(0.0f, 0.0f, float(w), 0.0f);
        float px = 0.0f, py = 0.0f;
        s->get_page(px, py);
        s->set_page(float(thumb_width), py);
    }
    return true;
}

float SliderControl::get_fraction() const
{
    DialogSlider* s = nullptr;
    if (kind != kind_horizontal || !dialog_manager.find_slider(slider, s))
        return 0.0f;
    const int32_t span = span_of(*s);
    // An empty track would otherwise divide by zero.
    if (span == 0)
        return 0.0f;
    float x = 0.0f, y = 0.0f;
    s->get_value(x, y);
    return x / float(span);
}

void SliderControl::set_fraction(float f)
{
    DialogSlider* s = nullptr;
    if (kind != kind_horizontal || !dialog_manager.find_slider(slider, s))
        return;
    float x = 0.0f, y = 0.0f;
    s->get_value(x, y);
    // A fraction of 0.25 on a span of 200 sets x to 50; y is written back as read.
    s->set_value(f * float(span_of(*s)), y);
}

void SliderControl::process()
{
    DialogSlider* s = nullptr;
    DialogObject* crop = nullptr;
    if (kind != kind_horizontal || !dialog_manager.find_slider(slider, s) ||
        !dialog_manager.find(crop_group, crop))
        return;
    float x = 0.0f, y = 0.0f;
    s->get_value(x, y);
    int32_t w = 0, h = 0;
    crop->get_size(w, h);
    crop->set_size(static_cast<int16_t>(static_cast<int32_t>(x)), h);
}
