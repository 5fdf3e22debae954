#include "en3d/HdrFx.h"

#include "en/services/Ui2dServices.h"
#include "en3d/Camera.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

HdrFx hdr_fx;

namespace {

void release_surface(IDirect3DSurface9*& s)
{
    if (s) {
        s->Release();
        s = nullptr;
    }
}

D3DFORMAT first_format(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT adapter, uint32_t usage,
                       std::initializer_list<D3DFORMAT> list)
{
    if (!d3d) {
        return D3DFMT_UNKNOWN;
    }
    for (D3DFORMAT f : list) {
        if (SUCCEEDED(d3d->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, adapter, usage,
                                             D3DRTYPE_TEXTURE, f))) {
            return f;
        }
    }
    return D3DFMT_UNKNOWN;
}

int32_t level0_width(Texture* t)
{
    return t ? t->width : 0;
}
int32_t level0_height(Texture* t)
{
    return t ? t->height : 0;
}

} // namespace

D3DFORMAT HdrFx::pick_filter_format(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format)
{
    return first_format(d3d, caps, format, D3DUSAGE_QUERY_FILTER,
                        {D3DFMT_A32B32G32R32F, D3DFMT_A16B16G16R16F, D3DFMT_A8R8G8B8});
}

D3DFORMAT HdrFx::pick_target_format(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format)
{
    return first_format(d3d, caps, format, D3DUSAGE_RENDERTARGET,
                        {D3DFMT_A32B32G32R32F, D3DFMT_A16B16G16R16F, D3DFMT_A8R8G8B8});
}

D3DFORMAT HdrFx::pick_luminance_format(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format)
{
    return first_format(d3d, caps, format, D3DUSAGE_RENDERTARGET,
                        {D3DFMT_G32R32F, D3DFMT_G16R16F, D3DFMT_A8R8G8B8});
}

bool HdrFx::check_support(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format)
{
    if (caps.PixelShaderVersion < 0xFFFF0200u) {
        return false;
    }
    HdrFx& h = hdr_fx;
    h.filter_format = pick_filter_format(d3d, caps, format);
    h.target_format = pick_target_format(d3d, caps, format);
    if (h.target_format != h.filter_format) {
        h.target_format = h.filter_format;
    }
    h.luminance_format = pick_luminance_format(d3d, caps, format);
    return h.filter_format != D3DFMT_UNKNOWN && h.target_format != D3DFMT_UNKNOWN &&
           h.luminance_format != D3DFMT_UNKNOWN;
}

float HdrFx::gauss(float x, float mean, float deviation)
{
    const float d = x - mean;
    const float e = static_cast<float>(std::exp(-(d * d) / (2.0f * deviation * deviation)));
    const float k = static_cast<float>(
        1.0 / std::sqrt(static_cast<double>(6.2831855f * deviation * deviation)));
    return e * k;
}

void HdrFx::init()
{
    if (state == 0) {
        luminance_on = 1;
        lum_step = 0;
        exposure = 0.6f;
        bright_pass_threshold = 1.0f;
        gaussian_scalar = 0.4f;
        spare_flag = 0;
        cycle = 0;
        for (int i = 0; i < pass_count; ++i) {
            shader_index[i] = -1;
            draw_switch[i] = 1;
        }
        for (int i = 0; i < 9; ++i) {
            h_bloom_weights[i] = h_bloom_offsets[i] = 0.0f;
            v_bloom_weights[i] = v_bloom_offsets[i] = 0.0f;
        }
        for (auto& v : down_sample_offsets) {
            for (float& f : v) {
                f = 0.0f;
            }
        }
        for (auto& v : down_sample_offsets2) {
            for (float& f : v) {
                f = 0.0f;
            }
        }
        for (auto& set : lum_offsets) {
            for (auto& v : set) {
                for (float& f : v) {
                    f = 0.0f;
                }
            }
        }
    }
    state = 1;
}

void HdrFx::release_textures()
{
    give_back(scene_tex);
    give_back(bright_tex);
    give_back(reduced_tex);
    give_back(hblur_tex);
    give_back(bloom_tex);
    for (Texture*& t : lum_tex) {
        give_back(t);
    }
    give_back(adapted_tex);
    give_back(previous_adapted_tex);
    give_back(fixed_lum_tex);
}

void HdrFx::release()
{
    if (state <= 0) {
        return;
    }
    ui2d_services().effect_view_destroy(view);
    view = nullptr;
    for (Quad& q : quads) {
        q.quad.destroy();
    }
    quad_count = 0;
    release_textures();
    unusable = 0;
    state = 0;
}

void HdrFx::resize_if_needed()
{
    if (!view || !sys3d.device || !sys3d.back_buffer) {
        return;
    }
    D3DSURFACE_DESC desc{};
    if (FAILED(sys3d.back_buffer->GetDesc(&desc))) {
        return;
    }
    if (static_cast<int32_t>(desc.Width) != view->width ||
        static_cast<int32_t>(desc.Height) != view->height) {
        release();
        init();
    }
}

void HdrFx::set_luminance(uint8_t on)
{
    luminance_on = on;
    if (!on || !sys3d.device || !sys3d.d3d) {
        return;
    }
    D3DDISPLAYMODE mode{};
    sys3d.device->GetDisplayMode(0, &mode);
    const D3DCAPS9& caps = sys3d.caps;
    const D3DFORMAT f = first_format(sys3d.d3d, caps, mode.Format, D3DUSAGE_RENDERTARGET,
                                     {D3DFMT_G32R32F, D3DFMT_G16R16F});
    if (f == D3DFMT_UNKNOWN) {
        luminance_on = 0;
    } else {
        luminance_format = f;
    }
}

void HdrFx::create_view()
{
    D3DSURFACE_DESC desc{};
    if (!sys3d.back_buffer || FAILED(sys3d.back_buffer->GetDesc(&desc))) {
        return;
    }
    view = ui2d_services().effect_view_create();
    if (!view) {
        return;
    }
    const int32_t w = static_cast<int32_t>(desc.Width), h = static_cast<int32_t>(desc.Height);
    view->set_viewport(sys3d.back_buffer, sys3d.depth_surface, 0, 0, w - 1, h - 1);
    view->set_pass(1, 0, Color{0, 0, 0, 255});
    view->invalidate_matrices();
    view->set_hdr(1);
    view->set_pass(0, 0, Color{0, 0, 0, 255});
}

int HdrFx::create_textures()
{
    D3DSURFACE_DESC desc{};
    if (!sys3d.back_buffer || FAILED(sys3d.back_buffer->GetDesc(&desc))) {
        return 1;
    }
    const int32_t w = static_cast<int32_t>(desc.Width), h = static_cast<int32_t>(desc.Height);
    const int32_t w8 = w / 8 * 8, h8 = h / 8 * 8;
    const int32_t code = TextureTarget::code_of_format(target_format);
    const int32_t lum_code = TextureTarget::code_of_format(luminance_format);
    struct Want
    {
        Texture** slot;
        int32_t w, h, code;
    };
    const Want wants[] = {
        {&scene_tex, w, h, code},
        {&bright_tex, w8 / 2, h8 / 2, code},
        {&reduced_tex, w8 / 8, h8 / 8, code},
        {&hblur_tex, w8 / 8, h8 / 8, code},
        {&bloom_tex, w8 / 8, h8 / 8, code},
        {&lum_tex[0], 1, 1, lum_code},
        {&lum_tex[1], 3, 3, lum_code},
        {&lum_tex[2], 9, 9, lum_code},
        {&lum_tex[3], 27, 27, lum_code},
        {&lum_tex[4], 81, 81, lum_code},
        {&lum_tex[5], 243, 243, lum_code},
        {&adapted_tex, 1, 1, lum_code},
        {&previous_adapted_tex, 1, 1, lum_code},
        {&fixed_lum_tex, 1, 1, lum_code},
    };
    for (const Want& want : wants) {
        bool made = false;
        *want.slot = make_target(want.w, want.h, want.code, &made);
        if (!made) {
            return 1;
        }
    }
    clear_textures();
    return 0;
}

void HdrFx::clear_textures()
{
    if (!hblur_tex) {
        return;
    }
    Texture* const all[] = {scene_tex,  bright_tex,  reduced_tex,          hblur_tex,    bloom_tex,
                            lum_tex[0], lum_tex[1],  lum_tex[2],           lum_tex[3],   lum_tex[4],
                            lum_tex[5], adapted_tex, previous_adapted_tex, fixed_lum_tex};
    const uint32_t black = 0xFF000000u;
    const uint32_t colours[] = {black, black, black, black, black,       black,       black,
                                black, black, black, black, 0xFF000080u, 0xFF000080u, 0xFF808080u};
    clear_targets(all, colours, static_cast<int>(std::size(all)));
}

void HdrFx::setup_bloom()
{
    if (!hblur_tex || !reduced_tex) {
        return;
    }
    const float wr = static_cast<float>(level0_width(reduced_tex));
    const float hh = static_cast<float>(level0_height(hblur_tex));
    if (wr <= 0.0f || hh <= 0.0f) {
        return;
    }
    for (int i = 0; i < 9; ++i) {
        const float x = static_cast<float>(i - 4) / 4.0f;
        h_bloom_offsets[i] = static_cast<float>(i - 4) * (1.0f / wr);
        v_bloom_offsets[i] = static_cast<float>(i - 4) * (1.0f / hh);
        h_bloom_weights[i] = v_bloom_weights[i] = gauss(x, 0.0f, 0.8f) * gaussian_scalar;
    }
}

void HdrFx::compute_offsets()
{
    const int32_t sw = level0_width(scene_tex), sh = level0_height(scene_tex);
    if (sw > 0 && sh > 0) {
        const float tu = 1.0f / static_cast<float>(sw), tv = 1.0f / static_cast<float>(sh);
        const float d[4][2] = {{-0.5f * tu, 0.5f * tv},
                               {0.5f * tu, 0.5f * tv},
                               {-0.5f * tu, -0.5f * tv},
                               {0.5f * tu, -0.5f * tv}};
        for (int i = 0; i < 4; ++i) {
            down_sample_offsets[i][0] = d[i][0];
            down_sample_offsets[i][1] = d[i][1];
            down_sample_offsets[i][2] = down_sample_offsets[i][3] = 0.0f;
        }
    }
    const int32_t bw = level0_width(bright_tex), bh = level0_height(bright_tex);
    if (bw > 0 && bh > 0) {
        int n = 0;
        for (int j = -2; j <= 1; ++j) {
            for (int k = -2; k <= 1; ++k, ++n) {
                down_sample_offsets2[n][0] =
                    (static_cast<float>(j) + 0.5f) / static_cast<float>(bw);
                down_sample_offsets2[n][1] =
                    (static_cast<float>(k) + 0.5f) / static_cast<float>(bh);
                down_sample_offsets2[n][2] = down_sample_offsets2[n][3] = 0.0f;
            }
        }
    }
    for (int i = 0; i < lum_count; ++i) {
        const int32_t lw = level0_width(lum_tex[i]), lh = level0_height(lum_tex[i]);
        if (lw <= 0 || lh <= 0) {
            continue;
        }
        int n = 0;
        for (int m = -1; m <= 1; ++m) {
            for (int l = -1; l <= 1; ++l, ++n) {
                lum_offsets[i][n][0] = static_cast<float>(m) / static_cast<float>(lw);
                lum_offsets[i][n][1] = static_cast<float>(l) / static_cast<float>(lh);
                lum_offsets[i][n][2] = lum_offsets[i][n][3] = 0.0f;
            }
        }
    }
}

EffectQuad* HdrFx::get_quad(int32_t w, int32_t h)
{
    for (int i = 0; i < quad_count; ++i) {
        if (quads[i].quad.width == w && quads[i].quad.height == h) {
            return &quads[i].quad;
        }
    }
    if (quad_count >= quad_room) {
        return nullptr;
    }
    EffectQuad& q = quads[quad_count++].quad;
    q.build(w, h, 1.0f, 1, static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f);
    if (PlaneMaterial* m = q.material(0)) {
        m->pass = 1;
        m->blend_mode = 35;
        m->shading_kind = 40;
        m->filter_group = 2;
        m->options = 2;
    }
    return &q;
}

void HdrFx::set_view_size(int32_t w, int32_t h)
{
    if (view) {
        view->set_viewport(nullptr, nullptr, 0, 0, w - 1, h - 1);
        view->invalidate_matrices();
    }
}

void HdrFx::setup()
{
    create_view();
    if (create_textures() != 0) {
        // The passes would draw from empty textures: the chain stays off.
        unusable = 1;
        std::fprintf(stderr, "HDR: a texture of the chain could not be made; HDR stays off\n");
    }
    setup_bloom();
    compute_offsets();
    state = 2;
}

void HdrFx::draw_pass(int32_t number, IDirect3DSurface9* target, int32_t w, int32_t h,
                      uint32_t blend, uint32_t shading, uint32_t filter_group, Texture* slot0,
                      Texture* slot1, Texture* slot2)
{
    pass = number;
    if (sys3d.device && target) {
        sys3d.device->SetRenderTarget(0, target);
    }
    set_view_size(w, h);
    EffectQuad* q = get_quad(w, h);
    if (!q) {
        return;
    }
    if (PlaneMaterial* m = q->material(0)) {
        m->blend_mode = blend;
        m->shading_kind = shading;
        m->filter_group = filter_group;
        m->pass = 1;
    }
    q->set_slots(0, slot0, slot1, slot2, nullptr);
    if (!view) {
        return;
    }
    Ui2dServices& ui = ui2d_services();
    ui.effect_view_add_model(view, 0, 0, q->actor, 0.0f, 0.0f, 0.0f, 1.0f);
    if (ui.effect_view_is_ready(view) && draw_switch[number]) {
        ui.effect_view_begin_frame(view);
    }
}

void HdrFx::render(Camera* camera, int32_t final_flag)
{
    if (state == 1) {
        setup();
    }
    if (!camera || !sys3d.hdr_supported) {
        return;
    }
    if (unusable || state != 2) {
        // The world view draws normally.
        camera->draw(final_flag);
        return;
    }
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev) {
        return;
    }
    IDirect3DSurface9* saved_target = nullptr;
    IDirect3DSurface9* saved_depth = nullptr;
    dev->GetRenderTarget(0, &saved_target);
    dev->GetDepthStencilSurface(&saved_depth);

    auto surface = [](Texture* t) { return target_surface(t); };
    IDirect3DSurface9* s = surface(scene_tex);
    dev->SetRenderTarget(0, s);
    pass = 1;
    camera->draw(0);
    release_surface(s);

    const int32_t bw = level0_width(bright_tex), bh = level0_height(bright_tex);
    const int32_t rw = level0_width(reduced_tex), rh = level0_height(reduced_tex);
    if (bloom_on) {
        s = surface(bright_tex);
        dev->SetDepthStencilSurface(nullptr);
        draw_pass(2, s, bw, bh, 35, 40, 2, scene_tex);
        release_surface(s);

        s = surface(reduced_tex);
        dev->SetRenderTarget(0, s);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        draw_pass(3, s, rw, rh, 36, 41, 2, bright_tex);
        sys3d.state_changed = 1;
        release_surface(s);

        s = surface(hblur_tex);
        draw_pass(4, s, rw, rh, 37, 42, 2, reduced_tex);
        release_surface(s);

        s = surface(bloom_tex);
        draw_pass(5, s, rw, rh, 38, 43, 2, hblur_tex);
        release_surface(s);
    }
    if (luminance_on) {
        dev->SetDepthStencilSurface(nullptr);
        s = surface(lum_tex[5]);
        draw_pass(7, s, 243, 243, 39, 44, 2, scene_tex);
        release_surface(s);
        for (int step = 5; step >= 1; --step) {
            lum_step = step;
            s = surface(lum_tex[step - 1]);
            const int32_t side = level0_width(lum_tex[step - 1]);
            draw_pass(8, s, side, side, 39, 44, 2, lum_tex[step]);
            release_surface(s);
        }
        lum_step = 0;
        std::swap(adapted_tex, previous_adapted_tex);
        s = surface(adapted_tex);
        draw_pass(9, s, 1, 1, 39, 44, 2, previous_adapted_tex, lum_tex[0]);
        release_surface(s);
    }

    dev->SetDepthStencilSurface(nullptr);
    const int32_t sw = level0_width(scene_tex), sh = level0_height(scene_tex);
    draw_pass(10, saved_target, sw, sh, 40, 45, 1, scene_tex,
              luminance_on ? adapted_tex : fixed_lum_tex, bloom_on ? bloom_tex : nullptr);

    dev->SetRenderTarget(0, saved_target);
    dev->SetDepthStencilSurface(saved_depth);
    pass = 0;
    release_surface(saved_target);
    release_surface(saved_depth);
    if (final_flag) {
        camera->render_late_pass();
    }
}
