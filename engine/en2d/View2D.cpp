#include "en2d/View2D.h"

#include "en/services/Ui2dServices.h"

View2D view2d;

PointS PointS::from_floats(float, float)
{
    return {};
}
PointS PointS::from_point_f(const PointF&)
{
    return *this;
}
RectS RectS::from_floats(float, float, float, float)
{
    return {};
}
RectS RectS::from_rect_f(const RectF&)
{
    return *this;
}
PointF PointF::from_ints(int32_t, int32_t)
{
    return {};
}
PointF PointF::from_point_i(const PointS&)
{
    return *this;
}
RectF RectF::from_rect_s(const RectS&)
{
    return *this;
}
RectF RectF::from_packed(uint32_t, uint32_t)
{
    return {};
}

View2D::View2D() = default;
View2D::~View2D() = default;
void View2D::init() {}
void View2D::destroy() {}
int View2D::start()
{
    return 0;
}
int View2D::stop()
{
    return 1;
}
bool View2D::is_ready() const
{
    return false;
}
int View2D::render_layers()
{
    return 1;
}
int View2D::clear_layers()
{
    return 1;
}
int View2D::prepare()
{
    return 1;
}
int View2D::set_clip_rect(int, int, int, int)
{
    return 1;
}
int View2D::begin_clip(int, int, int, int)
{
    return 1;
}
int View2D::get_viewport(int& x0, int& y0, int& x1, int& y1) const
{
    x0 = viewport_[0];
    y0 = viewport_[1];
    x1 = viewport_[2];
    y1 = viewport_[3];
    return 1;
}
int View2D::scale_rect(int16_t, int16_t, int16_t, int16_t, float&, float&, int16_t&, int16_t&,
                       int16_t&, int16_t&, int16_t, int16_t)
{
    return 1;
}
int View2D::scale_rect_by(int16_t, int16_t, int16_t, int16_t, float, float, int16_t&, int16_t&,
                          int16_t&, int16_t&)
{
    return 1;
}
int View2D::scale_rect_centered(int16_t, int16_t, int16_t, int16_t, float&, float&, int16_t&,
                                int16_t&, int16_t&, int16_t&)
{
    return 1;
}
int View2D::scale_triangle(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float&, float&,
                           int16_t[6])
{
    return 1;
}
int View2D::add_model(int16_t, int16_t, int, Actor**, float, float, float, float)
{
    return 1;
}
Plane* View2D::layer(int n) const
{
    return n >= 1 && n <= layer_count ? layers_[n - 1] : nullptr;
}
int32_t View2D::screen_width()
{
    return 0;
}
int32_t View2D::screen_height()
{
    return 0;
}
