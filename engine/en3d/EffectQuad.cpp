/*
 * Builds a textured rectangle for screen effects and provides helpers for the render textures it
 * works with. The build step fills a plane, wraps it in a definition and an actor, and keeps the
 * actor's own plane for later material changes. Textures are then set per material, and drawing
 * hands the actor to a 2D view. The quad must be built before its materials can be reached or
 * anything is drawn. The target helpers work on the global device and texture manager.
 */
#include "en3d/EffectQuad.h"

#include "en/services/Ui2dServices.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"

namespace {

constexpr uint32_t default_colour = 0xFFF0F0F0u;

} // namespace

void EffectQuad::build(int32_t w, int32_t h, float v_max, int materials, float centre_x,
                       float centre_y)
{
    // Frees an earlier build first, so the quad can be rebuilt at another size without leaking.
    destroy();
    width = w;
    height = h;
    geometry = new Plane(4, 0);
    geometry->init(0, 0, 0, 1);
    const int32_t first = geometry->add_vertices(4, 31);
    auto* v = static_cast<PlaneVertex4*>(geometry->vertex_array(4)) + first;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift lines texels up
    // with pixels. A width of 256 runs from -0.5 to 255.5.
    v[0] = PlaneVertex4{{-0.5f, -0.5f, 0.0f}, default_colour, 0.0f, 0.0f};
    v[1] = PlaneVertex4{{fw - 0.5f, -0.5f, 0.0f}, default_colour, 1.0f, 0.0f};
    v[2] = PlaneVertex4{{fw - 0.5f, fh - 0.5f, 0.0f}, default_colour, 1.0f, v_max};
    v[3] = PlaneVertex4{{-0.5f, fh - 0.5f, 0.0f}, default_colour, 0.0f, v_max};
    const uint16_t f = static_cast<uint16_t>(first);
    // Materials share the four vertices, and each adds two triangles of its own, 0-3-1 and 1-3-2
    // when first is 0. Both wind the same way, so culling treats them alike.
    for (int i = 0; i < materials; ++i) {
        const int32_t m = geometry->add_materials(1);
        geometry->materials[m].init();
        const int32_t t = geometry->add_triangles(2, 0);
        geometry->set_triangle(t, static_cast<uint16_t>(m), f, static_cast<uint16_t>(f + 3),
                               static_cast<uint16_t>(f + 1));
        geometry->set_triangle(t + 1, static_cast<uint16_t>(m), static_cast<uint16_t>(f + 1),
                               static_cast<uint16_t>(f + 3), static_cast<uint16_t>(f + 2));
    }
    geometry->invalidate(0xFFFFFFFFu);
    geometry->sort_by_material(true);
    // The actor's copy binds these buffers; nothing else would make them.
    if (sys3d.device) {
        geometry->create_buffers();
    }

    // The actor draws a copy of the finished plane with materials of its
    // own: the passes set their modes and textures on that copy.
    def = new ActorDef();
    const float sphere[4] = {centre_x, centre_y, 0.0f, 1000.0f};
    def->create_from_plane(geometry, sphere);
    actor = new Actor();
    actor->def = def;
    actor->build_parts();
    // Borrowed from the actor: destroy clears this pointer but does not delete it.
    plane = actor->main_plane;
}

void EffectQuad::destroy()
{
    // The actor goes first because it points to the definition.
    if (actor) {
        actor->deinit();
        delete actor;
        actor = nullptr;
    }
    if (def) {
        // A definition that made its model took the plane over with it.
        const bool plane_taken = def->model != nullptr;
        def->destroy();
        delete def;
        def = nullptr;
        if (!plane_taken) {
            delete geometry;
        }
    } else {
        delete geometry;
    }
    geometry = nullptr;
    plane = nullptr;
    width = height = 0;
}

PlaneMaterial* EffectQuad::material(int i) const
{
    // Gives null before build and for an index out of range, which lets set_slots skip such calls.
    return plane && i >= 0 && i < plane->material_count ? &plane->materials[i] : nullptr;
}

void EffectQuad::set_slots(int material_index, Texture* t0, Texture* t1, Texture* t2, Texture* t3)
{
    PlaneMaterial* m = material(material_index);
    if (!m) {
        return;
    }
    // Null is written like any other texture, so arguments left at their defaults empty slots 1 to
    // 3.
    m->set_texture(0, t0);
    m->set_texture(1, t1);
    m->set_texture(2, t2);
    m->set_texture(3, t3);
}

void EffectQuad::set_all_slots(int material_index, Texture* t)
{
    set_slots(material_index, t, t, t, t);
}

void EffectQuad::draw(Camera* view) const
{
    if (!view || !actor) {
        return;
    }
    Ui2dServices& ui = ui2d_services();
    ui.effect_view_add_model(view, 0, 0, actor, 0.0f, 0.0f, 0.0f, 1.0f);
    if (ui.effect_view_is_ready(view)) {
        ui.effect_view_begin_frame(view);
    }
}

IDirect3DSurface9* target_surface(Texture* t)
{
    // A null pointer or a texture that is not a render target comes out of the cast as null, and
    // so does the result. GetSurfaceLevel adds a reference that the caller must release.
    auto* target = dynamic_cast<TextureTarget*>(t);
    IDirect3DSurface9* s = nullptr;
    if (target && target->texture) {
        target->texture->GetSurfaceLevel(0, &s);
    }
    return s;
}

void clear_targets(Texture* const* textures, const uint32_t* colours, int n)
{
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev) {
        return;
    }
    IDirect3DSurface9* kept_target = nullptr;
    IDirect3DSurface9* kept_depth = nullptr;
    // Both getters add a reference, which the releases at the end balance.
    dev->GetRenderTarget(0, &kept_target);
    dev->GetDepthStencilSurface(&kept_depth);
    // Direct3D 9 wants a depth surface at least as large as the target; with none bound, targets
    // of any size can be cleared.
    dev->SetDepthStencilSurface(nullptr);
    for (int i = 0; i < n; ++i) {
        IDirect3DSurface9* s = target_surface(textures[i]);
        if (!s) {
            continue;
        }
        // Setting the target also resets the viewport to its full size, so the clear covers the
        // whole surface.
        dev->SetRenderTarget(0, s);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, colours[i], 1.0f, 0);
        s->Release();
    }
    dev->SetDepthStencilSurface(kept_depth);
    dev->SetRenderTarget(0, kept_target);
    if (kept_depth) {
        kept_depth->Release();
    }
    if (kept_target) {
        kept_target->Release();
    }
}

Texture* make_target(int32_t w, int32_t h, int32_t code, bool* ok)
{
    TextureTarget* t = texture_mgr.create_target();
    // When creation fails the texture is still returned, so the caller must hand it back with
    // give_back in either case.
    const bool made = t && t->create(w, h, 1, code);
    if (ok) {
        *ok = made;
    }
    return t;
}

void give_back(Texture*& t)
{
    if (t) {
        texture_mgr.release(t);
        // Clearing the caller's pointer makes a second call harmless.
        t = nullptr;
    }
}
