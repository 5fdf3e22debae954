#include "en3d/GlowFx.h"

#include "en/services/Ui2dServices.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "ilib/ErrorHandler.h"

#include <cmath>
#include <cstdio>

GlowShared glow_shared;

namespace {

constexpr int32_t kind_argb = 1; // D3DFMT_A8R8G8B8
constexpr int32_t kind_a8 = 9;   // D3DFMT_A8

void release_surface(IDirect3DSurface9*& s)
{
    if (s) {
        s->Release();
        s = nullptr;
    }
}

void set_material(EffectQuad& q, uint32_t shading, uint32_t blend, Texture* slot0,
                  Texture* slot1 = nullptr)
{
    PlaneMaterial* m = q.material(0);
    if (!m) {
        return;
    }
    m->shading_kind = shading;
    m->blend_mode = blend;
    m->filter_group = 1;
    m->pass = 1;
    q.set_slots(0, slot0, slot1);
}

void set_plane_colour(EffectQuad& q, uint32_t colour)
{
    if (q.plane) {
        q.plane->flags |= Plane::flag_tint;
        q.plane->tint = colour;
    }
}

void make_glow_quad(EffectQuad& q, int32_t w, int32_t h)
{
    q.build(w, h, 0.75f, 1, static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
    PlaneMaterial* m = q.material(0);
    if (m) {
        m->pass = 1;
        m->blend_mode = 43;
        m->shading_kind = 56;
        m->filter_group = 1;
        m->options = 2;
    }
}

} // namespace

float glow_gauss(float x, float mean, float deviation)
{
    const float d = x - mean;
    const float e = static_cast<float>(std::exp(-(d * d) / (2.0f * deviation * deviation)));
    const float k = static_cast<float>(
        1.0 / std::sqrt(static_cast<double>(6.2831855f * deviation * deviation)));
    return e * k;
}

GlowFx::GlowFx()
{
    scene_glow_pass = glow_idle;
    glow_shared.period = 2;
    glow_shared.countdown = glow_shared.period;
}

bool GlowFx::set_enabled(bool on)
{
    if ((enabled != 0) == on) {
        return true;
    }
    if (on) {
        if (!sys3d.glow_support) {
            return false;
        }
        setup();
        glow_shared.countdown = glow_shared.period;
    }
    enabled = on ? 1 : 0;
    return true;
}

bool GlowFx::targets_made() const
{
    return mask && tex_a && tex_b && tex_c && tex_d && tex_e && !broken;
}

void GlowFx::setup()
{
    if (ready) {
        return;
    }
    width = 256;
    height = 192;
    bool ok = true;
    bool made = false;
    Texture** five[5] = {&tex_a, &tex_c, &tex_d, &tex_e, &tex_b};
    for (Texture** t : five) {
        *t = make_target(256, 256, kind_argb, &made);
        ok = ok && made;
    }
    D3DSURFACE_DESC desc{};
    if (!sys3d.back_buffer || FAILED(sys3d.back_buffer->GetDesc(&desc))) {
        release();
        return;
    }
    mask = make_target(static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height), kind_a8,
                       &made);
    ok = ok && made;
    screen_width = static_cast<int16_t>(desc.Width);
    screen_height = static_cast<int16_t>(desc.Height);
    broken = ok ? 0 : 1;
    if (broken) {
        std::fprintf(stderr, "Object glow: a render texture could not be made; no glow drawn\n");
    }

    view = ui2d_services().effect_view_create();
    if (view) {
        view->set_viewport(sys3d.back_buffer, sys3d.depth_surface, 0, 0, 255, 191);
        view->set_pass(1, 0, Color{0, 0, 0, 255});
        view->invalidate_matrices();
    }
    make_glow_quad(blur_quad, 256, 192);
    make_glow_quad(composite_quad, screen_width, screen_height);
    set_plane_colour(composite_quad, colour);

    Texture* const all[6] = {mask, tex_a, tex_b, tex_c, tex_d, tex_e};
    const uint32_t black[6] = {0xFF000000u, 0xFF000000u, 0xFF000000u,
                               0xFF000000u, 0xFF000000u, 0xFF000000u};
    clear_targets(all, black, 6);

    for (int i = 0; i < 9; ++i) {
        glow_shared.h_offsets[i] = glow_shared.h_weights[i] = 0.0f;
        glow_shared.v_offsets[i] = glow_shared.v_weights[i] = 0.0f;
    }
    glow_shared.mean = 0.0f;
    glow_shared.deviation = 0.8f;
    glow_shared.scale = 0.45f;
    compute_blur_tables();
    ready = 1;
}

void GlowFx::release()
{
    give_back(mask);
    give_back(tex_a);
    give_back(tex_b);
    give_back(tex_c);
    give_back(tex_d);
    give_back(tex_e);
    blur_quad.destroy();
    composite_quad.destroy();
    ui2d_services().effect_view_destroy(view);
    view = nullptr;
    release_surface(depth);
    depth_width = depth_height = 0;
    broken = 0;
    ready = 0;
}

void GlowFx::set_period(int16_t n)
{
    glow_shared.period = n;
    glow_shared.countdown = n;
}

void GlowFx::request_recreate(int value)
{
    glow_shared.recreate = static_cast<uint8_t>(value);
}

void GlowFx::recreate_if_requested()
{
    if (!glow_shared.recreate) {
        return;
    }
    release();
    setup();
    glow_shared.recreate = 0;
}

void GlowFx::compute_blur_tables()
{
    if (!tex_d || !tex_e || !tex_a || tex_a->width <= 0 || tex_d->height <= 0) {
        return;
    }
    const float w = static_cast<float>(tex_a->width);
    const float h = static_cast<float>(tex_d->height);
    for (int i = 0; i < 9; ++i) {
        const float x = static_cast<float>(i - 4) / 4.0f;
        glow_shared.h_offsets[i] = static_cast<float>(i - 4) * (1.0f / w);
        glow_shared.v_offsets[i] = static_cast<float>(i - 4) * (1.0f / h);
        const float g = glow_gauss(x, glow_shared.mean, glow_shared.deviation) * glow_shared.scale;
        glow_shared.h_weights[i] = glow_shared.v_weights[i] = g;
    }
}

void GlowFx::set_blur_params(float mean, float deviation, float scale, bool recompute)
{
    glow_shared.mean = mean;
    glow_shared.deviation = deviation;
    glow_shared.scale = scale;
    if (recompute) {
        compute_blur_tables();
    }
}

void GlowFx::set_blur_mean(float v, bool recompute)
{
    set_blur_params(v, glow_shared.deviation, glow_shared.scale, recompute);
}

void GlowFx::set_blur_deviation(float v, bool recompute)
{
    set_blur_params(glow_shared.mean, v, glow_shared.scale, recompute);
}

void GlowFx::set_blur_scale(float v, bool recompute)
{
    set_blur_params(glow_shared.mean, glow_shared.deviation, v, recompute);
}

void GlowFx::set_colour_alpha(uint8_t alpha)
{
    colour = (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
}

void GlowFx::create_depth_surface(int32_t w, int32_t h)
{
    if (!sys3d.device) {
        return;
    }
    // A surface held before is let go, not leaked.
    release_surface(depth);
    depth_width = depth_height = 0;
    const HRESULT hr = sys3d.device->CreateDepthStencilSurface(
        static_cast<uint32_t>(w), static_cast<uint32_t>(h), sys3d.depth_format, D3DMULTISAMPLE_NONE,
        0, 1, &depth, nullptr);
    if (FAILED(hr)) {
        depth = nullptr;
        error_handler.error_box("CreateDepthStencilSurface fails (%s)", d3d_error_text(hr));
        return;
    }
    depth_width = w;
    depth_height = h;
}

void GlowFx::mask_pass(Camera* camera, int32_t argument, IDirect3DSurface9* mask_surface)
{
    Sys3D& s = sys3d;
    if (s.device && mask_surface) {
        s.device->SetRenderTarget(0, mask_surface);
    }
    const int32_t fog = camera->fog_enabled;
    const int32_t l = camera->left, t = camera->top, r = camera->right, b = camera->bottom;
    const uint8_t clear_depth = camera->clear_depth;
    const int slots[3] = {rs_lighting, rs_separatealphablendenable, rs_alphablendenable};
    uint32_t saved[3];
    uint8_t known[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = s.rs_cache[slots[i]];
        known[i] = s.rs_known[slots[i]];
    }
    s.set_rs_colorwriteenable(8);
    s.set_rs_lighting(0);
    if (saved[1] != state_unknown) {
        s.set_rs_separatealphablendenable(0);
    }
    s.set_rs_alphablendenable(0);
    camera->fog_enabled = 0;
    camera->clear_depth = 0;
    const int32_t mw = mask ? mask->width : screen_width;
    const int32_t mh = mask ? mask->height : screen_height;
    camera->set_viewport(nullptr, nullptr, 0, 0, mw - 1, mh - 1);

    // The planes hand the phase to the device as the blend override, and
    // no draw of the mask takes a pixel shader.
    const int32_t override_value = s.blend_override_value;
    const uint32_t extra = camera->extra_flags;
    s.blend_override_value = glow_mask;
    camera->extra_flags |= 0x10000u;
    scene_glow_pass = glow_mask;
    camera->render(argument);
    camera->extra_flags = extra;
    s.blend_override_value = override_value;

    camera->clear_depth = clear_depth;
    camera->set_viewport(nullptr, nullptr, l, t, r, b);
    camera->fog_enabled = fog;
    for (int i = 0; i < 3; ++i) {
        if (known[i]) {
            s.set_rs(slots[i], saved[i]);
        } else {
            // What the device had is not known: the next set sends again.
            s.rs_cache[slots[i]] = saved[i];
            s.rs_known[slots[i]] = 0;
            s.note_cache_written();
        }
    }
    s.set_rs_colorwriteenable(15);
}

void GlowFx::render(Camera* camera, int32_t argument)
{
    if (!camera) {
        return;
    }
    if (!enabled || !ready || !targets_made()) {
        camera->draw_scene(argument);
        return;
    }
    Sys3D& s = sys3d;
    IDirect3DDevice9* dev = s.device;
    IDirect3DSurface9* surfaces[6] = {target_surface(mask),  target_surface(tex_a),
                                      target_surface(tex_b), target_surface(tex_c),
                                      target_surface(tex_d), target_surface(tex_e)};
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth_stencil = nullptr;
    if (dev) {
        dev->GetRenderTarget(0, &back);
        dev->GetDepthStencilSurface(&depth_stencil);
    }
    auto finish = [&]() {
        for (IDirect3DSurface9*& x : surfaces) {
            release_surface(x);
        }
        release_surface(back);
        release_surface(depth_stencil);
        scene_glow_pass = glow_idle;
    };

    scene_glow_pass = glow_scene;
    camera->glow_count = 0;
    camera->draw_scene(argument);
    if (camera->glow_count == 0 || !(GlowShared::opacity > 0.0f)) {
        finish();
        return;
    }

    if (glow_shared.countdown == glow_shared.period) {
        recreate_if_requested();
        // A re-creation made new textures.
        IDirect3DSurface9* now[6] = {target_surface(mask),  target_surface(tex_a),
                                     target_surface(tex_b), target_surface(tex_c),
                                     target_surface(tex_d), target_surface(tex_e)};
        for (int i = 0; i < 6; ++i) {
            release_surface(surfaces[i]);
            surfaces[i] = now[i];
        }
        if (!ready || !targets_made()) {
            finish();
            return;
        }
        mask_pass(camera, argument, surfaces[0]);
        if (dev) {
            dev->SetDepthStencilSurface(nullptr);
        }
        if (view) {
            view->set_viewport(nullptr, nullptr, 0, 0, width - 1, height - 1);
            view->clear_target = 1;
        }
        scene_glow_pass = glow_combine;
        const RECT reduced{0, 0, width, height};
        if (dev && back) {
            dev->StretchRect(back, nullptr, surfaces[2], &reduced, D3DTEXF_LINEAR);
            dev->StretchRect(surfaces[0], nullptr, surfaces[1], &reduced, D3DTEXF_LINEAR);
        }
        set_plane_colour(blur_quad, 0);
        set_material(blur_quad, 57, 44, tex_a, tex_b);
        if (dev) {
            dev->SetRenderTarget(0, surfaces[3]);
        }
        blur_quad.draw(view);

        scene_glow_pass = glow_hblur;
        set_material(blur_quad, 58, 45, tex_c);
        if (dev) {
            dev->SetRenderTarget(0, surfaces[4]);
        }
        blur_quad.draw(view);

        scene_glow_pass = glow_vblur;
        set_material(blur_quad, 59, 46, tex_d);
        if (dev) {
            dev->SetRenderTarget(0, surfaces[5]);
        }
        blur_quad.draw(view);
        glow_shared.countdown = 1;
    } else {
        glow_shared.countdown = static_cast<int16_t>(glow_shared.countdown + 1);
    }

    scene_glow_pass = glow_composite;
    composite_on = 1;
    set_material(composite_quad, 60, 47, tex_e);
    set_colour_alpha(static_cast<uint8_t>(GlowShared::opacity * 255.0f));
    set_plane_colour(composite_quad, colour);
    if (dev) {
        dev->SetRenderTarget(0, back);
    }
    if (view) {
        view->clear_target = 0;
        view->set_viewport(nullptr, nullptr, 0, 0, screen_width - 1, screen_height - 1);
    }
    composite_quad.draw(view);

    if (dev) {
        dev->SetRenderTarget(0, back);
        dev->SetDepthStencilSurface(depth_stencil);
    }
    finish();
}
