/*
 * Builds a glow from the finished back buffer. The picture is shrunk through t4 into t0, then one
 * quad is redrawn with changing materials from t0 into t1, t2 and t3, and t3 is laid over the
 * screen. draw calls setup itself, so the textures, the private view and the quad are made on
 * first use and stay until destroy. The device's render target and depth surface are borrowed for
 * the passes and put back before the overlay is drawn.
 */
#include "en3d/QuadChainFx.h"

#include "en/services/Ui2dServices.h"
#include "en3d/Camera.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/VShader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t back_buffer_code = 0;
// The scattering record's sun colour: the three values the overlay follows.
constexpr int sun_colour = 15;

// Null is accepted, and the pointer is cleared, so a surface that was not obtained can be passed
// too.
void release_surface(IDirect3DSurface9*& s)
{
    if (s) {
        s->Release();
        s = nullptr;
    }
}

void set_material(EffectQuad& q, int i, uint32_t shading, int32_t pass, Texture* t)
{
    if (PlaneMaterial* m = q.material(i)) {
        m->shading_kind = shading;
        m->pass = pass;
    }
    q.set_all_slots(i, t);
}

} // namespace

// A value of 1.0 gives 50 and -1.0 gives 250; 0.6 truncates to 0 and leaves 150; 2.0 would give
// -50 and is held at 0. Without values the result is 0x80969696.
uint32_t QuadChainFx::overlay_colour(const float* scatter)
{
    uint32_t c = 128u << 24;
    for (int i = 0; i < 3; ++i) {
        int32_t v = 150;
        if (scatter) {
            // Large values would wrap a byte: the colour stays within 0..255.
            const double t = std::trunc(static_cast<double>(scatter[i]));
            v = static_cast<int32_t>(std::clamp(150.0 + t * (150.0 - 250.0), 0.0, 255.0));
        }
        // Value 0 lands in the lowest byte, value 2 just below the alpha.
        c |= static_cast<uint32_t>(v) << (8 * i);
    }
    return c;
}

void QuadChainFx::setup()
{
    // A failed build also sets ready, so it is not tried again each frame; destroy clears both
    // flags and allows a new attempt.
    if (ready) {
        return;
    }
    bool ok = true;
    bool made = false;
    for (Texture** t : {&t0, &t1, &t2, &t3}) {
        *t = make_target(size, size, back_buffer_code, &made);
        // Making the texture comes before the test, so the rest are still attempted after one has
        // failed.
        ok = ok && made;
    }
    t4 = make_target(2 * size, 2 * size, back_buffer_code, &made);
    ok = ok && made;
    broken = ok ? 0 : 1;
    if (broken) {
        std::fprintf(stderr, "Screen glow: a render texture could not be made; no glow drawn\n");
    }

    view = ui2d_services().effect_view_create();
    if (view) {
        // The last column is 255 and the last row 256 * 3 / 4 - 1 = 191.
        view->set_viewport(sys3d.back_buffer, sys3d.depth_surface, 0, 0, size - 1,
                           size * 3 / 4 - 1);
        // Each pass's target is cleared whole before its quad, not by the
        // view: its rows below the viewport are black as well, and the
        // software rasterizer fills part of a target on the calling thread,
        // after waiting for its drawing, where a whole one costs nothing.
        view->set_pass(0, 0, Color{0, 0, 0, 255});
        view->invalidate_matrices();
    }

    quad.build(size, size * 3 / 4, 0.75f, 2, size / 2.0f, size / 2.0f);
    const uint32_t modes[2] = {0x3000001, 0x3000002};
    for (int i = 0; i < 2; ++i) {
        if (PlaneMaterial* m = quad.material(i)) {
            m->pass = 1;
            m->blend_mode = 32;
            m->filter_group = 0;
            m->shading_kind = modes[i];
        }
        quad.set_all_slots(i, t1);
    }
    if (PlaneMaterial* m = quad.material(0)) {
        m->options = 2;
    }

    Texture* const all[5] = {t0, t1, t2, t3, t4};
    const uint32_t black[5] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    clear_targets(all, black, 5);
    ready = 1;
}

void QuadChainFx::destroy()
{
    if (!ready) {
        return;
    }
    for (Texture** t : {&t0, &t1, &t2, &t3, &t4}) {
        give_back(*t);
    }
    quad.destroy();
    ui2d_services().effect_view_destroy(view);
    view = nullptr;
    broken = 0;
    ready = 0;
}

void QuadChainFx::draw()
{
    setup();
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev || broken) {
        return;
    }
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;
    // Both getters add a reference to what they return, hence the releases at the end.
    dev->GetRenderTarget(0, &back);
    dev->GetDepthStencilSurface(&depth);
    IDirect3DSurface9* s[5] = {target_surface(t0), target_surface(t1), target_surface(t2),
                               target_surface(t3), target_surface(t4)};

    // The back buffer goes into the upper 512 x 384 of t4. Halving the whole of t4 then puts the
    // picture in the upper 256 x 192 of t0, the part the viewport covers.
    const RECT big{0, 0, 2 * size, 2 * size * 3 / 4};
    const RECT small{0, 0, size, size};
    if (back && s[4] && s[0]) {
        dev->StretchRect(back, nullptr, s[4], &big, D3DTEXF_NONE);
        dev->StretchRect(s[4], nullptr, s[0], &small, D3DTEXF_NONE);
    }

    // The target set takes the whole of it as viewport.
    auto into = [dev, this](IDirect3DSurface9* target) {
        dev->SetRenderTarget(0, target);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        quad.draw(view);
    };

    // Bright pass.
    set_material(quad, 0, 32, 1, t0);
    // Material 1 keeps its shading kind but moves to pass 0, while material 0 is in pass 1. The
    // blur steps return both to pass 1.
    set_material(quad, 1, quad.material(1) ? quad.material(1)->shading_kind : 0, 0, t0);
    dev->SetDepthStencilSurface(nullptr);
    into(s[1]);

    // Horizontal, then vertical blur.
    const uint32_t n = static_cast<uint32_t>(size) << 8;
    // The size sits from bit 8 up: 256 << 8 is 0x10000, so the first code is 0x3010001.
    set_material(quad, 0, 0x3000000u | n | 1u, 1, t1);
    set_material(quad, 1, 0x3000000u | n | 2u, 1, t1);
    into(s[2]);
    set_material(quad, 0, 0x3000000u | n | 3u, 1, t2);
    set_material(quad, 1, 0x3000000u | n | 4u, 1, t2);
    into(s[3]);

    // Must precede the overlay, which would otherwise land in t3, the texture it reads.
    dev->SetRenderTarget(0, back);
    dev->SetDepthStencilSurface(depth);

    const VShader* vs = sys3d.vshader;
    const uint32_t colour = overlay_colour(vs ? &vs->scatter.v[sun_colour] : nullptr);
    Ui2dServices& ui = ui2d_services();
    const int16_t w = static_cast<int16_t>(ui.view_width() - 1);
    const int16_t h = static_cast<int16_t>(ui.view_height() - 1);
    // Reads rows 0 to 191 of t3, leaving out the black rows beneath the picture.
    ui.draw_layer_quad(0, 0, w, h, 10, colour, t3, 8, 2, 0, 1, 0, 0, size - 1, size * 3 / 4 - 1,
                       0.0f);

    for (IDirect3DSurface9*& x : s) {
        release_surface(x);
    }
    release_surface(back);
    release_surface(depth);
}
