/*
 * Forwards each 2D service call to the shared view2d, the help texts, the global font functions or
 * a private view, keeping no state of its own. On the way it converts what the interface passes:
 * raw colour words become Color records, sprite set values become resource objects, and Camera
 * pointers become the View2D they were created as. Drawing calls only queue work in a layer;
 * view_prepare, or effect_view_begin_frame for a private view, puts it on the screen and empties
 * the layers.
 */
#include "en2d/Ui2dServices2d.h"

#include "en2d/BmpRes.h"
#include "en2d/Font2D.h"
#include "en2d/Help.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"

namespace {

Color record(uint32_t raw)
{
    Color c;
    color_set_raw(c, raw);
    return c;
}

// A value outside the three sets yields null, which find_sprite turns into "no sprite" instead of
// dereferencing it.
BmpRes* set_of(Ui2dSpriteSet set)
{
    switch (set) {
    case Ui2dSpriteSet::tutorial:
        return &bmp_res_tutorial;
    case Ui2dSpriteSet::interface:
        return &bmp_res_interface;
    case Ui2dSpriteSet::flares:
        return &bmp_res_flares;
    }
    return nullptr;
}

// The cast is unchecked, so it holds only for cameras that effect_view_create returned.
View2D* effect_view(Camera* c)
{
    return static_cast<View2D*>(c);
}

} // namespace

void Ui2dServices2d::view_start()
{
    view2d.start();
}

void Ui2dServices2d::view_stop()
{
    view2d.stop();
}

void Ui2dServices2d::view_prepare()
{
    view2d.prepare();
}

int32_t Ui2dServices2d::view_width()
{
    return View2D::screen_width();
}

int32_t Ui2dServices2d::view_height()
{
    return View2D::screen_height();
}

void Ui2dServices2d::draw_quad(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               uint32_t colour)
{
    // Coordinates are cut to 16 bits, so they must lie within -32768..32767. Layer 10 is drawn
    // first, which puts this quad behind whatever layers 1 to 9 hold.
    view2d.draw_quad(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom), 10,
                     record(colour));
}

void Ui2dServices2d::draw_texture(void* texture, int32_t left, int32_t top, int32_t right,
                                  int32_t bottom)
{
    const Color white{255, 255, 255, 255};
    view2d.draw_texture(int16_t(left), int16_t(top), 10, static_cast<Texture*>(texture), white, 0,
                        0, 0, -1, -1, -1, -1, 0.0f, int16_t(right), int16_t(bottom));
}

// The leading :: selects the global function; without it the name would find this member again and
// recurse without end.
void Ui2dServices2d::fonts_init_all(const char* system_font, const char* extension, int a, int b,
                                    int c)
{
    ::fonts_init_all(system_font, extension, a, b, c);
}

void Ui2dServices2d::fonts_free_all()
{
    ::fonts_free_all();
}

void Ui2dServices2d::help_load(const char* name)
{
    help.load(name);
}

void Ui2dServices2d::help_free()
{
    help.free();
}

D3DMATRIX Ui2dServices2d::view2d_projection_matrix()
{
    return view2d.current_projection_matrix();
}

D3DMATRIX Ui2dServices2d::view2d_view_matrix()
{
    return view2d.current_view_matrix();
}

const Ui2dSprite* Ui2dServices2d::find_sprite(Ui2dSpriteSet set, const char* name)
{
    const BmpRes* r = set_of(set);
    return r ? r->find_sprite(name) : nullptr;
}

int Ui2dServices2d::draw_sprite(int16_t x, int16_t y, int layer, const char* name,
                                Ui2dSpriteSet set, uint32_t colour, int16_t blend,
                                int16_t colour_op, int16_t alpha_op, int16_t filter, int16_t sx0,
                                int16_t sy0, int16_t sx1, int16_t sy1, float angle, int16_t x1,
                                int16_t y1)
{
    return view2d.draw_sprite(x, y, layer, name, set_of(set), record(colour), blend, colour_op,
                              alpha_op, filter, sx0, sy0, sx1, sy1, angle, x1, y1);
}

int Ui2dServices2d::draw_layer_quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer,
                                    uint32_t colour, Texture* texture, int16_t blend,
                                    int16_t colour_op, int16_t alpha_op, int16_t filter,
                                    int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1, float angle)
{
    return view2d.draw_quad(x0, y0, x1, y1, layer, record(colour), texture, blend, colour_op,
                            alpha_op, filter, sx0, sy0, sx1, sy1, angle);
}

// The caller owns the result and gives it back through effect_view_destroy, which knows the real
// type to delete.
Camera* Ui2dServices2d::effect_view_create()
{
    auto* v = new View2D();
    v->start();
    return v;
}

void Ui2dServices2d::effect_view_destroy(Camera* view)
{
    if (!view)
        return;
    View2D* v = effect_view(view);
    // The destructor calls destroy again; that second pass finds the layers and scene already null
    // and frees nothing twice.
    v->destroy();
    delete v;
}

int Ui2dServices2d::effect_view_add_model(Camera* view, int16_t x, int16_t y, Actor* actor,
                                          float angle_x, float angle_y, float angle_z, float scale)
{
    if (!view)
        return 0;
    // The address of the local parameter is enough here, because add_model reads the pointer at
    // once and stores the actor itself.
    return effect_view(view)->add_model(x, y, 0, &actor, angle_x, angle_y, angle_z, scale);
}

bool Ui2dServices2d::effect_view_is_ready(Camera* view)
{
    return view && effect_view(view)->is_ready();
}

// Flushes what was added since the last call, so models for a frame must be added before it.
void Ui2dServices2d::effect_view_begin_frame(Camera* view)
{
    if (view)
        effect_view(view)->begin_frame();
}
