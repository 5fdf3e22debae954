/*
 * Runs the 2D camera: its start and stop, the matrices that map one world unit to one pixel, the
 * per-frame flush of the layers, clipping, and the scaling of rectangles from a design size to the
 * screen. start must succeed before anything is collected; then drawing fills the layers, and
 * prepare either renders and empties them or, when the device can't draw, just empties them.
 * Changing the viewport marks the matrices stale, and they are made again at the next use.
 * Viewport and rectangle edges are inclusive throughout, hence the many +1 and -1 terms.
 */
#include "en2d/View2D.h"

#include "d3dx9/D3DX9Math.h"
#include "en/DisplayModes.h"
#include "en3d/Actor.h"
#include "en3d/Color.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>

View2D view2d;

namespace {

constexpr float first_angle = 1.5707964f;
constexpr float layer_far = 16385.0f;
constexpr float layer_near = 1.0f;

// Goes through 32 bits first so that a value beyond 16 bits wraps: 3.9 gives 3, -3.9 gives -3 and
// 70000 gives 4464.
int16_t narrow(float v)
{
    return static_cast<int16_t>(static_cast<int32_t>(v));
}

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5)
// alone would give -2.
double round_half_away(double v)
{
    return v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

} // namespace

PointS PointS::from_floats(float x, float y)
{
    return {narrow(x), narrow(y)};
}

// Overwrites the object it is called on and also returns a copy of it; the other from_ methods
// that end in *this do the same.
PointS PointS::from_point_f(const PointF& p)
{
    *this = from_floats(p.x, p.y);
    return *this;
}

RectS RectS::from_floats(float x0, float y0, float x1, float y1)
{
    return {narrow(x0), narrow(y0), narrow(x1), narrow(y1)};
}

RectS RectS::from_rect_f(const RectF& r)
{
    *this = from_floats(r.x0, r.y0, r.x1, r.y1);
    return *this;
}

PointF PointF::from_ints(int32_t x, int32_t y)
{
    return {float(x), float(y)};
}

PointF PointF::from_point_i(const PointS& p)
{
    *this = from_ints(p.x, p.y);
    return *this;
}

RectF RectF::from_rect_s(const RectS& r)
{
    *this = {float(r.x0), float(r.y0), float(r.x1), float(r.y1)};
    return *this;
}

RectF RectF::from_packed(uint32_t top_left, uint32_t bottom_right)
{
    // The cast to int16_t restores the sign: 0xFFFF0005 unpacks to x = 5, y = -1.
    auto lo = [](uint32_t w) { return float(static_cast<int16_t>(w & 0xFFFF)); };
    auto hi = [](uint32_t w) { return float(static_cast<int16_t>(w >> 16)); };
    return {lo(top_left), hi(top_left), lo(bottom_right), hi(bottom_right)};
}

View2D::View2D()
{
    init();
}

View2D::~View2D()
{
    destroy();
}

// Meant for a view that holds nothing yet: it drops own_scene without deleting it, so calling it
// after start would leak the scene.
void View2D::init()
{
    own_scene = nullptr;
    hl_left_width = hl_right_width = 0;
}

void View2D::destroy()
{
    stop();
}

int32_t View2D::screen_width()
{
    return display_modes.current().width;
}

int32_t View2D::screen_height()
{
    return display_modes.current().height;
}

int View2D::start()
{
    CameraView v = CameraView::defaults();
    v.kind = 1;
    v.heading = first_angle;
    v.pitch = -first_angle;
    // A distance of 3 puts world z = 0, the front of layer 1, at depth 3, beyond the near plane at
    // 1.
    v.distance = layer_near + 2.0f;
    v.ortho_scale = 1.0f;
    copy_view(v);
    pos2d_ = {0.0f, 0.0f, 0.0f};
    const int32_t w = screen_width(), h = screen_height();
    set_viewport(sys3d.back_buffer, sys3d.depth_surface, 0, 0, w - 1, h - 1);
    set_pass(0, 0, background);
    matrices_stale_ = true;
    // A refusal leaves before the scene and layers are made and leaves started_ as it was, though
    // the view and viewport have already been set.
    if (!on_start())
        return 0;
    if (!own_scene) {
        own_scene = new Scene();
        scene = own_scene;
    }
    clear_models();
    // Planes are made on the first start only; a repeated start, for instance after a change of
    // display mode, keeps them and just empties them.
    for (int i = 0; i < layer_count; ++i) {
        if (!layers_[i]) {
            layers_[i] = new Plane(4, 1);
            layers_[i]->init(0, 0, 0, 1);
            layers_[i]->frame_mode = 8;
        }
        layers_[i]->clear();
    }
    // The layers' depth slabs, layer 1 nearest; only the order of drawing
    // depends on them.
    const float step = (layer_far - layer_near) / float(layer_count);
    // The step is 16384 / 10 = 1638.4, so layer 1 spans 0 to 1638.4 and layer 10 spans 14745.6 to
    // 16384.
    float lo = 0.0f, hi = step;
    for (int i = 0; i < layer_count; ++i) {
        slab_[i][0] = lo;
        slab_[i][1] = hi;
        lo += step;
        hi += step;
    }
    started_ = true;
    return 1;
}

// May be called repeatedly or without a start: deleted pointers are set to null, so a second call
// has nothing left to free. Only the on_stop hook runs again.
int View2D::stop()
{
    on_stop();
    clear_models();
    for (Plane*& p : layers_) {
        delete p;
        p = nullptr;
    }
    if (own_scene) {
        // The camera's scene pointer is cleared only if it is the owned one, so it never dangles
        // and a scene set from outside stays in place.
        if (scene == own_scene)
            scene = nullptr;
        delete own_scene;
        own_scene = nullptr;
    }
    started_ = false;
    return 1;
}

bool View2D::is_ready() const
{
    if (!started_ || !sys3d.device)
        return false;
    // An empty clip rectangle ends up here as right = left - 1, and a device viewport can't have
    // that size.
    if (right < left || bottom < top)
        return false;
    // Anything but D3D_OK means that the device is lost or waiting for a reset, and drawing has to
    // wait.
    return sys3d.device->TestCooperativeLevel() == D3D_OK;
}

void View2D::compute_matrices()
{
    const float vw = float(right - left + 1);
    const float vh = float(bottom - top + 1);
    const float d = view.distance;
    // Looks along +z from z = -d with world +y pointing down the screen.
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._22 = -1.0f;
    // A world point becomes (x - pos.x, pos.y - y, z + d), so the point at pos2d_ falls in the
    // middle of the viewport.
    m._41 = -pos2d_.x;
    m._42 = pos2d_.y;
    m._43 = d;
    view2d_matrix_ = m;
    D3DXMATRIX p;
    // The view volume is as wide and high as the viewport in pixels, which is what keeps the scale
    // at one to one.
    D3DXMatrixOrthoLH(&p, vw, vh, layer_near, layer_far);
    proj2d_matrix_ = p;
    matrices_stale_ = false;
    matrices_width_ = right - left + 1;
    matrices_height_ = bottom - top + 1;
}

const D3DMATRIX& View2D::current_view_matrix()
{
    if (!matrices_fit())
        compute_matrices();
    return view2d_matrix_;
}

const D3DMATRIX& View2D::current_projection_matrix()
{
    if (!matrices_fit())
        compute_matrices();
    return proj2d_matrix_;
}

void View2D::apply_to_device()
{
    if (!matrices_fit())
        compute_matrices();
    Sys3D& s = sys3d;
    D3DVIEWPORT9 vp{};
    // The viewport fields are unsigned, so a negative edge would otherwise turn into a huge
    // offset.
    vp.X = static_cast<uint32_t>(std::max(left, 0));
    vp.Y = static_cast<uint32_t>(std::max(top, 0));
    vp.Width = static_cast<uint32_t>(right - left + 1);
    vp.Height = static_cast<uint32_t>(bottom - top + 1);
    vp.MinZ = 0.0f;
    vp.MaxZ = 1.0f;
    s.device->SetViewport(&vp);
    // The matrices are stored in sys3d as well as sent to the device, so code reading them from
    // there sees this view's.
    s.view_matrix = view2d_matrix_;
    s.projection_matrix = proj2d_matrix_;
    s.set_transform(D3DTS_VIEW, view2d_matrix_);
    s.set_transform(D3DTS_PROJECTION, proj2d_matrix_);
}

// Uses the device without checking it; prepare calls this only after is_ready has confirmed it.
int View2D::render_layers()
{
    apply_to_device();
    Sys3D& s = sys3d;
    if (clear_target || clear_depth) {
        const uint32_t flags =
            (clear_target ? D3DCLEAR_TARGET : 0) | (clear_depth ? D3DCLEAR_ZBUFFER : 0);
        s.device->Clear(0, nullptr, flags, color_to_argb(background), 1.0f, 0);
    }
    // BeginScene fails when a scene is already open. The layers are then drawn into that outer
    // scene, and EndScene is left to whoever opened it.
    const bool in_scene = s.device->BeginScene() == D3D_OK;
    // The farthest slab first: layer 1 covers layer 10.
    for (int i = layer_count - 1; i >= 0; --i) {
        Plane* p = layers_[i];
        if (p && p->primitive_count > 0)
            p->draw(this, 2);
        // Models come after the plane of layer 1, the last one drawn, and so after all the 2D
        // layers.
        if (i == 0) {
            for (int m = 0; m < model_count_; ++m) {
                models_[m]->render(this, 1);
                models_[m]->render(this, 2);
            }
        }
    }
    if (in_scene)
        s.device->EndScene();
    // The layers hold one frame's work; left in place, it would be drawn again and added to by the
    // next frame.
    clear_layers();
    return 1;
}

int View2D::clear_layers()
{
    if (!started_)
        return 1;
    for (Plane* p : layers_)
        if (p)
            p->clear();
    clear_models();
    return 1;
}

// Discarding when not ready keeps vertices from piling up while the device is lost, and drops
// actor pointers that may not outlive the frame.
int View2D::prepare()
{
    if (is_ready())
        return render_layers();
    return clear_layers();
}

int View2D::begin_frame()
{
    return prepare();
}

int View2D::set_clip_rect(int x0, int y0, int x1, int y1)
{
    const int32_t w = screen_width(), h = screen_height();
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    if (x1 >= w)
        x1 = w - 1;
    if (y1 >= h)
        y1 = h - 1;
    // Moves the camera to the rectangle's centre so that pixels stay put. On a screen 800 wide,
    // clipping to 0..399 gives 200 - 400 = -200; the world x of pixel 0, -400, then lands at -200,
    // the left edge of a view 400 wide.
    pos2d_.x = float(x0 + x1 + 1) / 2.0f - float(w / 2);
    pos2d_.y = float(y0 + y1 + 1) / 2.0f - float(h / 2);
    set_viewport_rect(x0, y0, x1, y1);
    return 1;
}

// Flushes first, because a viewport applies to a whole flush: what was drawn earlier must go out
// under the old rectangle.
int View2D::begin_clip(int x0, int y0, int x1, int y1)
{
    prepare();
    const int32_t w = screen_width(), h = screen_height();
    // Kept inside the back buffer: a viewport outside it is refused by the
    // device. The camera still moves to the rectangle's centre, so every
    // pixel keeps its place.
    x0 = std::clamp(x0, 0, std::max(w - 1, 0));
    y0 = std::clamp(y0, 0, std::max(h - 1, 0));
    // The lower bound x0 - 1 turns a reversed rectangle into an empty one: 100..50 becomes
    // 100..99, is_ready then fails and the next flush discards the drawing. Since x0 is already at
    // most w - 1, the bounds given to clamp stay in order.
    x1 = std::clamp(x1, x0 - 1, w - 1);
    y1 = std::clamp(y1, y0 - 1, h - 1);
    pos2d_.x = (float(x0 + x1 + 1) - float(w)) / 2.0f;
    pos2d_.y = (float(y0 + y1 + 1) - float(h)) / 2.0f;
    set_viewport_rect(x0, y0, x1, y1);
    return 1;
}

void View2D::set_viewport_rect(int x0, int y0, int x1, int y1)
{
    set_viewport(target, depth_target, x0, y0, x1, y1);
    matrices_stale_ = true;
}

int View2D::get_viewport(int& x0, int& y0, int& x1, int& y1) const
{
    x0 = left;
    y0 = top;
    x1 = right;
    y1 = bottom;
    return 1;
}

int View2D::scale_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float& sx, float& sy,
                       int16_t& ox0, int16_t& oy0, int16_t& ox1, int16_t& oy1, int16_t design_w,
                       int16_t design_h)
{
    sx = float(screen_width()) / float(design_w);
    sy = float(screen_height()) / float(design_h);
    return scale_rect_by(x0, y0, x1, y1, sx, sy, ox0, oy0, ox1, oy1);
}

// Scales the start and the pixel count separately, so the size doesn't depend on the position.
// With a factor of 2, 10..19 is 10 pixels wide and becomes 20..39, which is 20 pixels.
int View2D::scale_rect_by(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float sx, float sy,
                          int16_t& ox0, int16_t& oy0, int16_t& ox1, int16_t& oy1)
{
    auto axis = [](int16_t a0, int16_t a1, double s, int16_t& o0, int16_t& o1) {
        const double w = double(a1) - double(a0) + 1.0;
        const double n0 = round_half_away(s * (w / 2.0 + a0) - s * w / 2.0);
        o0 = static_cast<int16_t>(n0);
        o1 = static_cast<int16_t>(n0 + round_half_away(s * w) - 1.0);
    };
    axis(x0, x1, sx, ox0, ox1);
    axis(y0, y1, sy, oy0, oy1);
    return 1;
}

// Finds where the scaled rectangle would lie, then centres the original size in it; sx and sy are
// still returned. On a 1280 wide screen 10..19 scales to 20..39, and (19 - 9) / 2 = 5 gives
// 25..34.
int View2D::scale_rect_centered(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float& sx,
                                float& sy, int16_t& ox0, int16_t& oy0, int16_t& ox1, int16_t& oy1)
{
    sx = float(screen_width()) / 640.0f;
    sy = float(screen_height()) / 480.0f;
    int16_t X0, Y0, X1, Y1;
    scale_rect_by(x0, y0, x1, y1, sx, sy, X0, Y0, X1, Y1);
    // The unscaled rectangle keeps its full width, centred in its place.
    ox0 = static_cast<int16_t>(X0 + ((X1 - X0) - (x1 - x0)) / 2);
    oy0 = static_cast<int16_t>(Y0 + ((Y1 - Y0) - (y1 - y0)) / 2);
    ox1 = static_cast<int16_t>(ox0 + (x1 - x0));
    oy1 = static_cast<int16_t>(oy0 + (y1 - y0));
    return 1;
}

// Scales the bounding box in 640 by 480 units and places each corner at the same fraction of the
// scaled box, so the triangle fits a rectangle scaled the same way.
int View2D::scale_triangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           float& sx, float& sy, int16_t out[6])
{
    const float xs[3] = {float(x0), float(x1), float(x2)};
    const float ys[3] = {float(y0), float(y1), float(y2)};
    const float minx = std::min({xs[0], xs[1], xs[2]}), maxx = std::max({xs[0], xs[1], xs[2]});
    const float miny = std::min({ys[0], ys[1], ys[2]}), maxy = std::max({ys[0], ys[1], ys[2]});
    int16_t a0, b0, a1, b1;
    scale_rect(narrow(minx), narrow(miny), narrow(maxx), narrow(maxy), sx, sy, a0, b0, a1, b1, 640,
               480);
    // Corners on the box's edge take the scaled edge exactly. Testing lo first also catches a box
    // of no width, which would divide by zero below. With a factor of 2, the box 0..20 becomes
    // 0..41 and a corner at 10 becomes 20.5, cut to 20.
    auto map = [](float v, float lo, float hi, int16_t slo, int16_t shi) -> int16_t {
        if (v == lo)
            return slo;
        if (v == hi)
            return shi;
        return narrow(float(slo) + (v - lo) / (hi - lo) * float(shi - slo));
    };
    for (int i = 0; i < 3; ++i) {
        out[2 * i] = map(xs[i], minx, maxx, a0, a1);
        out[2 * i + 1] = map(ys[i], miny, maxy, b0, b1);
    }
    return 1;
}

// Only the pointer is kept, so the actor must live until the next flush. The result is 1 even if
// there is no actor or the view isn't started.
int View2D::add_model(int16_t x, int16_t y, int, Actor** holder, float ax, float ay, float az,
                      float scale)
{
    Actor* actor = holder ? *holder : nullptr;
    if (!actor || !started_)
        return 1;
    actor->set_scale(scale);
    const float vw = float(right - left + 1);
    const float vh = float(bottom - top + 1);
    // The middle of layer 1's slab, 819.2.
    const float z = (slab_[0][0] + slab_[0][1]) / 2.0f;
    actor->set_position_xyz(float(x) - vw / 2.0f, float(y) - vh / 2.0f, z);
    actor->set_angles(ax, ay, az);
    // Past 64 models an actor is still scaled and placed, but not drawn.
    if (model_count_ < max_models)
        models_[model_count_++] = actor;
    return 1;
}

void View2D::clear_models()
{
    model_count_ = 0;
}

// Layers count from 1 while the array counts from 0. The result is also null for a valid n before
// the first start and after stop.
Plane* View2D::layer(int n) const
{
    return n >= 1 && n <= layer_count ? layers_[n - 1] : nullptr;
}
