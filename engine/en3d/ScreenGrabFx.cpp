#include "en3d/ScreenGrabFx.h"

#include "en/services/Ui2dServices.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"

namespace {

constexpr uint32_t default_colour = 0xFFF0F0F0u;
constexpr int texture_slots = 4;

void release_texture_ref(Texture*& t)
{
    if (t) {
        texture_mgr.release(t);
        t = nullptr;
    }
}

void create_square_target(Texture*& t, int32_t& width, int32_t& height, int32_t w, int32_t h)
{
    release_texture_ref(t);
    width = w;
    height = h;
    TextureTarget* target = texture_mgr.create_target();
    t = target;
    // Code 0: the back buffer's format. A failed creation leaves an empty texture.
    if (target) {
        target->create(w, w, 1, 0);
    }
}

// The level-0 surface of a render texture, with a reference; none for other kinds.
IDirect3DSurface9* surface_of(Texture* t)
{
    auto* target = dynamic_cast<TextureTarget*>(t);
    IDirect3DSurface9* s = nullptr;
    if (target && target->texture) {
        target->texture->GetSurfaceLevel(0, &s);
    }
    return s;
}

void clear_target(Texture* t)
{
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev) {
        return;
    }
    IDirect3DSurface9* surface = surface_of(t);
    if (!surface) {
        return;
    }
    IDirect3DSurface9* kept = nullptr;
    dev->GetRenderTarget(0, &kept);
    dev->SetRenderTarget(0, surface);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    dev->SetRenderTarget(0, kept);
    if (kept) {
        kept->Release();
    }
    surface->Release();
}

void set_slots(Plane* plane, Texture* t)
{
    if (!plane || plane->material_count < 1) {
        return;
    }
    for (int s = 0; s < texture_slots; ++s) {
        plane->materials[0].set_texture(s, t);
    }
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

    quad_plane = new Plane(4, 0);
    quad_plane->init(0, 0, 0, 1);
    quad = new Actor();
    quad_def = new ActorDef();
    const float sphere[4] = {static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, 0.0f,
                             1000.0f};
    quad_def->create_from_plane(quad_plane, sphere);
    quad->def = quad_def;
    quad->build_parts();

    const int32_t m = quad_plane->add_materials(1);
    PlaneMaterial& mat = quad_plane->materials[m];
    mat.init();
    mat.pass = 1;
    mat.blend_mode = 3;
    mat.shading_kind = 0x10022;
    mat.filter_group = 1;
    mat.options = 2;
    set_slots(quad_plane, grab_tex);

    const int32_t first = quad_plane->add_vertices(4, 31);
    auto* v = static_cast<PlaneVertex4*>(quad_plane->vertex_array(4)) + first;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // v stops at 0.75: a 4 : 3 viewport shows exactly the grabbed rectangle.
    v[0] = PlaneVertex4{{-0.5f, -0.5f, 0.0f}, default_colour, 0.0f, 0.0f};
    v[1] = PlaneVertex4{{fw - 0.5f, -0.5f, 0.0f}, default_colour, 1.0f, 0.0f};
    v[2] = PlaneVertex4{{fw - 0.5f, fh - 0.5f, 0.0f}, default_colour, 1.0f, 0.75f};
    v[3] = PlaneVertex4{{-0.5f, fh - 0.5f, 0.0f}, default_colour, 0.0f, 0.75f};
    const int32_t t = quad_plane->add_triangles(2, 0);
    const uint16_t f = static_cast<uint16_t>(first);
    quad_plane->set_triangle(t, static_cast<uint16_t>(m), f, static_cast<uint16_t>(f + 3),
                             static_cast<uint16_t>(f + 1));
    quad_plane->set_triangle(t + 1, static_cast<uint16_t>(m), static_cast<uint16_t>(f + 1),
                             static_cast<uint16_t>(f + 3), static_cast<uint16_t>(f + 2));
    quad_plane->invalidate(0xFFFFFFFFu);
    quad_plane->sort_by_material(true);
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
    if (quad) {
        quad->deinit();
        delete quad;
        quad = nullptr;
    }
    if (quad_def) {
        // A definition that made its model took the plane over with it.
        const bool plane_taken = quad_def->model != nullptr;
        quad_def->destroy();
        delete quad_def;
        quad_def = nullptr;
        if (!plane_taken) {
            delete quad_plane;
        }
    }
    quad_plane = nullptr;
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
    IDirect3DSurface9* surface = surface_of(grab_tex);
    if (picture && surface) {
        const RECT rect{0, 0, width, height};
        dev->StretchRect(picture, nullptr, surface, &rect, D3DTEXF_NONE);
    }
    set_slots(quad_plane, grab_tex);
    Ui2dServices& ui = ui2d_services();
    if (view && quad) {
        ui.effect_view_add_model(view, 0, 0, quad, 0.0f, 0.0f, 0.0f, 1.0f);
        if (ui.effect_view_is_ready(view)) {
            ui.effect_view_begin_frame(view);
        }
    }
    if (surface) {
        surface->Release();
    }
    if (picture) {
        picture->Release();
    }
}

void ScreenGrabFx::create_texture(int32_t w, int32_t h)
{
    create_square_target(grab_tex, width, height, w, h);
}

void ScreenGrabFx::release_texture()
{
    release_texture_ref(grab_tex);
}

void ScreenGrabFx::clear_texture()
{
    clear_target(grab_tex);
}

void ScreenGrabFx::set_texture(Texture* texture)
{
    release_texture();
    grab_tex = texture;
    set_slots(quad_plane, grab_tex);
}

void ScreenGrabFx::create_aux_texture(int32_t w, int32_t h)
{
    create_square_target(aux_tex, aux_width, aux_height, w, h);
}

void ScreenGrabFx::release_aux_texture()
{
    release_texture_ref(aux_tex);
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
