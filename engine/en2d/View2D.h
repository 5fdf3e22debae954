// The 2D view: an orthographic camera over a scene of its own whose ten
// sectors are the ten 2D layers. Drawing operations append vertices,
// triangles and materials to a layer's plane during a frame; prepare renders
// the layers over the current picture and empties them. Layer 1 covers
// layer 10. Screen pixels map to world points (x - W/2, y - H/2, 0).
#pragma once

#include "en3d/Camera.h"
#include "en3d/Color.h"

#include <cstdint>

class Actor;
class BmpRes;
class Plane;
class Scene;
class Texture;
struct PlaneMaterial;
struct PlaneVertex4;
struct Ui2dSprite;
using SpriteRecord = Ui2dSprite;

struct PointF;
struct RectF;

struct PointS
{
    int32_t x = 0, y = 0;

    // Each value truncated toward zero, then narrowed to 16 bits.
    static PointS from_floats(float x, float y);
    PointS from_point_f(const PointF& p);
};

struct RectS
{
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static RectS from_floats(float x0, float y0, float x1, float y1);
    RectS from_rect_f(const RectF& r);
};

struct PointF
{
    float x = 0.0f, y = 0.0f;

    static PointF from_ints(int32_t x, int32_t y);
    PointF from_point_i(const PointS& p);
};

struct RectF
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;

    RectF from_rect_s(const RectS& r);
    // Each word holds x in its low and y in its high signed 16 bits.
    static RectF from_packed(uint32_t top_left, uint32_t bottom_right);
};

class View2D : public Camera
{
public:
    static constexpr int layer_count = 10;
    static constexpr int32_t max_layer_vertices = 0x3000;
    static constexpr int32_t max_layer_triangles = 0x1555;

    Scene* own_scene = nullptr; // owned, also the render list; none until the first start
    int32_t hl_left_width = 0;
    int32_t hl_right_width = 0;

    View2D();
    ~View2D() override;

    void init();
    void destroy();
    int start();
    int stop();
    bool is_ready() const;
    int render_layers();
    int clear_layers();
    // The per-frame flush: rendered when ready, else discarded.
    int prepare();
    // The screen effects' flush of a private view: its pass switches apply.
    int begin_frame();
    // The matrices the layers are drawn with, brought up to date.
    const D3DMATRIX& current_view_matrix();
    const D3DMATRIX& current_projection_matrix();
    int set_clip_rect(int x0, int y0, int x1, int y1);
    int begin_clip(int x0, int y0, int x1, int y1);
    int get_viewport(int& x0, int& y0, int& x1, int& y1) const;
    static int scale_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float& sx, float& sy,
                          int16_t& ox0, int16_t& oy0, int16_t& ox1, int16_t& oy1, int16_t design_w,
                          int16_t design_h);
    static int scale_rect_by(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float sx, float sy,
                             int16_t& ox0, int16_t& oy0, int16_t& ox1, int16_t& oy1);
    static int scale_rect_centered(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float& sx,
                                   float& sy, int16_t& ox0, int16_t& oy0, int16_t& ox1,
                                   int16_t& oy1);
    static int scale_triangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2,
                              int16_t y2, float& sx, float& sy, int16_t out[6]);
    // Places the actor in layer 1 at screen point (x, y) until the next flush.
    int add_model(int16_t x, int16_t y, int unused, Actor** holder, float ax, float ay, float az,
                  float scale);

    // The plane of layer n (1..10), or none.
    Plane* layer(int n) const;
    // The screen size the mapping uses: the current display mode's.
    static int32_t screen_width();
    static int32_t screen_height();

    // ---- drawing primitives
    int draw_point(int16_t x, int16_t y, int layer, const Color& colour);
    int draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer, const Color& c0,
                  const Color& c1);
    int draw_triangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int layer, const Color& c0, const Color& c1, const Color& c2);
    int draw_quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer, const Color& colour,
                  Texture* texture = nullptr, int16_t blend = 3, int16_t colour_op = 1,
                  int16_t alpha_op = 1, int16_t filter = 1, int16_t sx0 = -1, int16_t sy0 = -1,
                  int16_t sx1 = -1, int16_t sy1 = -1, float angle = 0.0f);
    int draw_outline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer, const Color& colour,
                     int16_t thickness, Texture* texture, int16_t colour_op, int16_t alpha_op,
                     int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1,
                     float angle);
    int draw_texture(int16_t x, int16_t y, int layer, Texture* texture, const Color& colour,
                     int16_t colour_op, int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0,
                     int16_t sx1, int16_t sy1, float angle, int16_t x1 = -1, int16_t y1 = -1);
    int draw_sprite(int16_t x, int16_t y, int layer, const char* name, const BmpRes* res,
                    const Color& colour, int16_t blend, int16_t colour_op, int16_t alpha_op,
                    int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1, float angle,
                    int16_t x1 = -1, int16_t y1 = -1);
    int draw_sprite_def(int16_t x, int16_t y, int layer, const SpriteRecord* sprite,
                        Texture* texture, const Color& colour, int16_t blend, int16_t colour_op,
                        int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                        int16_t sy1, float angle, int16_t x1 = -1, int16_t y1 = -1);
    int draw_sprite_scaled(int16_t x, int16_t y, int layer, const char* name, const BmpRes* res,
                           const Color& colour, int16_t colour_op, int16_t alpha_op, int16_t filter,
                           int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1, float angle,
                           int16_t x1, int16_t y1, int16_t design_w, int16_t design_h);
    int draw_nine_patch(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer, const char* base,
                        const BmpRes* res, const Color& colour, int16_t colour_op, int16_t alpha_op,
                        int16_t filter, float angle);
    int draw_thick_line(float x0, float y0, float x1, float y1, float width, int layer,
                        const Color& colour, Texture* texture, int16_t blend, int16_t colour_op,
                        int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                        int16_t sy1);
    int draw_polyline(const float* xs, const float* ys, uint32_t n, float width, int layer,
                      const Color& colour, Texture* texture, int16_t blend, int16_t colour_op,
                      int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                      int16_t sy1);
    int draw_pie(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float start, float end, int layer,
                 const Color& colour, Texture* texture, int16_t blend, int16_t colour_op,
                 int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                 int16_t sy1);
    static void make_transform(D3DMATRIX& out, int16_t x, int16_t y, float angle, uint8_t mirror,
                               float scale);
    int draw_transformed(const D3DMATRIX* matrix, int16_t x, int16_t y, int layer, Texture* texture,
                         const Color& colour, int16_t blend, int16_t colour_op, int16_t alpha_op,
                         int16_t filter, int16_t sx, int16_t sy, int16_t w, int16_t h);
    void draw_frame_panel(int x, int y, int width, int height, int style, int layer);
    int draw_highlight_bar(int16_t x, int16_t y, int16_t width, int16_t height);

protected:
    // Hooks around start and stop; kinds of view may refuse.
    virtual bool on_start() { return true; }
    virtual bool on_stop() { return true; }

private:
    static constexpr int max_models = 64;

    // What one drawing operation was given room for in a layer.
    struct Added
    {
        Plane* plane = nullptr;
        uint16_t material = 0;
        int32_t first_vertex = 0, first_primitive = 0;
        PlaneVertex4* vertices = nullptr;
        void triangle(int32_t i, int a, int b, int c) const;
    };
    bool reserve(int layer, int32_t nv, int32_t nt, const PlaneMaterial& m, Added& out);
    void segment_quad(const Added& a, int32_t first, float x0, float y0, float x1, float y1,
                      float width, uint32_t colour, const float (&uv)[4]);
    // The sprite's source rectangle with the caller's relative one applied.
    static bool sprite_source(const SpriteRecord* s, const Texture* t, int16_t& sx0, int16_t& sy0,
                              int16_t& sx1, int16_t& sy1);

    void compute_matrices();
    void apply_to_device();
    void set_viewport_rect(int x0, int y0, int x1, int y1);
    void clear_models();

    Plane* layers_[layer_count] = {};
    float slab_[layer_count][2] = {};
    // Where the camera looks from and its matrices: screen pixels map to
    // world points one to one.
    D3DVECTOR pos2d_{0.0f, 0.0f, 0.0f};
    D3DMATRIX view2d_matrix_{};
    D3DMATRIX proj2d_matrix_{};
    bool started_ = false;
    bool matrices_stale_ = true;
    // The viewport size the matrices were made for: a size set through the
    // camera's own viewport makes them again.
    int32_t matrices_width_ = 0, matrices_height_ = 0;
    bool matrices_fit() const
    {
        return !matrices_stale_ && matrices_width_ == right - left + 1 &&
               matrices_height_ == bottom - top + 1;
    }
    // Actors entered into layer 1 until the next flush.
    Actor* models_[max_models] = {};
    int model_count_ = 0;
};

// The interface's view, and the bitmap resources it draws from.
extern View2D view2d;
