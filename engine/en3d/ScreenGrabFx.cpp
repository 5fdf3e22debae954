/*
 * Copies the picture drawn so far into a texture, then draws that texture over the screen as a
 * quad. setup makes the texture, the view and the quad once, and draw then does the copy and the
 * redraw on each call. release undoes setup and clears the ready mark, so that setup can run again
 * with another size.
 */
#include "en3d/ScreenGrabFx.h"

#include "en/services/Ui2dServices.h"
#include "en3d/Camera.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"

namespace {

void create_square_target(Texture*& t, int32_t& width, int32_t& height, int32_t w, int32_t h)
{
    give_back(t);
    width = w;
    height = h;
    // Code 0: the back buffer's format. A failed creation leaves an empty texture.
    t = make_target(w, w, 0);
}

void clear_target(Texture* t)
{
    static constexpr uint32_t black = 0xFF000000u;
    clear_targets(&t, &black, 1);
}

} // namespace

void ScreenGrabFx::setup(int32_t w, int32_t h)
{
    if (ready) {
        return;
    }
    create_texture(w, h);

    view = ui2d_services().effect_view_create();
    if (view) {
        view->set_viewport(sys3d.back_buffer, sys3d.depth_surface, 0, 0, w - 1, h - 1);
        view->set_pass(1, 0, Color{0, 0, 0, 255});
        view->invalidate_matrices();
    }

    // v stops at 0.75: a 4 : 3 viewport shows exactly the grabbed rectangle.
    quad.build(w, h, 0.75f, 1, static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
    if (PlaneMaterial* m = quad.material(0)) {
        m->pass = 1;
        m->blend_mode = 3;
        m->shading_kind = 0x10022;
        m->filter_group = 1;
        m->options = 2;
    }
    quad.set_all_slots(0, grab_tex);
    ready = 1;
}

void ScreenGrabFx::release()
{
    if (!ready) {
        return;
    }
    release_texture();
    release_aux_texture();
    ui2d_services().effect_view_destroy(view);
    view = nullptr;
    quad.destroy();
    ready = 0;
}

void ScreenGrabFx::set_switch(int32_t value)
{
    switch_value = value;
    if (view) {
        view->extra_flags = static_cast<uint32_t>(value);
    }
}

void ScreenGrabFx::draw()
{
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev) {
        return;
    }
    IDirect3DSurface9* picture = nullptr;
    dev->GetRenderTarget(0, &picture);
    IDirect3DSurface9* surface = target_surface(grab_tex);
    if (picture && surface) {
        // Only the grabbed size is written, not the whole square. The copy must come before the
        // quad, which reads this texture while drawing to the same render target.
        const RECT rect{0, 0, width, height};
        dev->StretchRect(picture, nullptr, surface, &rect, D3DTEXF_NONE);
    }
    // create_texture can replace the texture without telling the quad, so the slot is set again
    // before each draw.
    quad.set_all_slots(0, grab_tex);
    quad.draw(view);
    if (surface) {
        surface->Release();
    }
    if (picture) {
        // GetRenderTarget added a reference, and keeping it would hold the surface alive.
        picture->Release();
    }
}

void ScreenGrabFx::create_texture(int32_t w, int32_t h)
{
    create_square_target(grab_tex, width, height, w, h);
}

void ScreenGrabFx::release_texture()
{
    give_back(grab_tex);
}

void ScreenGrabFx::clear_texture()
{
    clear_target(grab_tex);
}

void ScreenGrabFx::set_texture(Texture* texture)
{
    release_texture();
    grab_tex = texture;
    // The quad still points at the texture just given back, so it must be switched over.
    quad.set_all_slots(0, grab_tex);
}

void ScreenGrabFx::create_aux_texture(int32_t w, int32_t h)
{
    create_square_target(aux_tex, aux_width, aux_height, w, h);
}

void ScreenGrabFx::release_aux_texture()
{
    give_back(aux_tex);
}

void ScreenGrabFx::clear_aux_texture()
{
    clear_target(aux_tex);
}

void ScreenGrabFx::set_aux_texture(Texture* texture)
{
    // A texture held before would otherwise never be given back.
    if (texture != aux_tex) {
        release_aux_texture();
    }
    aux_tex = texture;
}
