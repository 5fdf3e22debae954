// The shadow map of one directional light: the scene drawn from the light
// with an orthographic camera of its own into the light's render target,
// then at shading level 3 and above a filtered copy that keeps, per texel,
// the largest of a few weighted taps. The pass saves and restores the
// device's targets, viewport and transforms, so it may run before the
// camera's own scene.
#include "en/GameSettings.h"
#include "en3d/Camera.h"
#include "en3d/Color.h"
#include "en3d/Light.h"
#include "en3d/PlaneVertex.h"
#include "en3d/SavedTargets.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/VShader.h"

#include "d3dx9/D3DX9Math.h"

#include <algorithm>
#include <cmath>

namespace {

// The least distance of the light camera from its focus, in world units.
constexpr float light_distance_floor = 2500.0f;
constexpr float shadow_range_factor = 1.0f;

// Engine target-format codes of the light maps.
constexpr int32_t format_g16r16 = 10;
constexpr int32_t format_depth = 4;
constexpr int32_t format_argb = 1;

// The cast is unchecked, so the texture passed in must really be a TextureTarget. Null gives null.
IDirect3DTexture9* target_texture(Texture* t)
{
    return t ? static_cast<TextureTarget*>(t)->texture : nullptr;
}

// Sends the two matrices and their sys3d copies but leaves the viewport alone; callers set or
// restore that themselves.
void set_device_matrices(const D3DMATRIX& view, const D3DMATRIX& projection)
{
    sys3d.set_transform(D3DTS_VIEW, view);
    sys3d.view_matrix = view;
    sys3d.set_transform(D3DTS_PROJECTION, projection);
    sys3d.projection_matrix = projection;
    vshader_mark_stale(VShader::stale_view | VShader::stale_projection);
}

// Setting the pointer to null makes a second call do nothing.
template <class T> void release_ref(T*& object)
{
    if (object) {
        object->Release();
    }
    object = nullptr;
}

// Creates the light's textures for this size and format, or drops them.
// False when the light has no shadow texture afterwards.
bool prepare_light_maps(Camera& m, Light& light, int32_t size)
{
    // The format is chosen in order: G16R16 if the device has it, else a depth texture, else plain
    // ARGB.
    const bool g16r16 = sys3d.g16r16_targets != 0;
    const bool depth_mode = !g16r16 && sys3d.d24x8_targets != 0;
    const int32_t format = g16r16 ? format_g16r16 : depth_mode ? format_depth : format_argb;
    // A map of another size is dropped first, so the block below makes a new one; a map of the
    // right size is reused from frame to frame.
    if (light.shadow_map && light.shadow_map->width != size) {
        light.release_shadow_map();
    }
    if (!light.shadow_map) {
        if (!light.create_shadow_map(size, format)) {
            light.shadow_map = nullptr;
        } else {
            ++m.pass_count;
        }
    }
    // The filtered copy exists only for G16R16 maps at level 3 and above. In the other cases it is
    // released, and render_shadow_map takes its absence as the sign to skip the filter.
    if (g16r16 && light.shadow_map && game_settings.cfg.effect_level >= 3) {
        if (!light.shadow_map2 && !light.create_shadow_map2(size, format_argb)) {
            light.shadow_map2 = nullptr;
        }
    } else {
        light.release_shadow_map2();
    }
    m.depth_shadow_mode = depth_mode ? 1 : 0;
    return light.shadow_map != nullptr;
}

// The light camera's view for the main camera's depth band, and how far
// its depth range reaches beyond the focus.
struct LightView
{
    CameraView view;
    // Added to the view's distance to give the light camera's far plane.
    float reach;
};

// Reads the width and height of the light camera, so its viewport must be set before this call.
LightView light_view(const Camera& m, const Light& light, const Camera& s)
{
    CameraView v = CameraView::defaults();
    v.kind = 1;
    v.focus = m.view.focus;
    v.heading = light.heading;
    v.pitch = light.pitch;
    const float n = m.near, f = m.far;
    float r1 = m.view.distance;
    // Keeps the near radius between 2% of the depth range and its middle. With near 100, far 10100
    // and a distance of 200, the lower bound is 98 + 202 = 300, so r1 becomes 300.
    if (r1 < 0.98f * n + 0.02f * f) {
        r1 = 0.98f * n + 0.02f * f;
    } else if (r1 > (n + f) / 2.0f) {
        r1 = (n + f) / 2.0f;
    }
    // Twice r1, but at least 20% into the range and at most the far plane. In the same example 600
    // is raised to 80 + 2020 = 2100.
    float r2 = 2.0f * r1;
    r2 = std::max(r2, 0.8f * n + 0.2f * f);
    r2 = std::min(r2, f);
    // The width seen at depth r2. For fov 1 it is 2 * 2100 * tan(22.5 degrees), about 1740, so the
    // 2100 of r2 decides the size of the map.
    const float w2 = m.view.kind == 0
                         ? 2.0f * r2 * std::tan(std::atan(m.view.fov) / 2.0f)
                         : static_cast<float>(std::max(m.width, m.height)) * m.view.ortho_scale;
    // The map covers max(w2, r2) world units across.
    const float across = static_cast<float>(std::max(s.width, s.height));
    // World units per pixel; the fallback of 1 avoids a division by zero when the viewport is
    // empty.
    v.ortho_scale = across > 0.0f ? std::max(w2, r2) / across : 1.0f;
    // In the example this is the largest of 300, 1800 and 870. The distance is raised to 2500, and
    // the caller's far plane ends up at 2500 + 1800 = 4300.
    const float b = std::max({r1, r2 - r1, w2 / 2.0f});
    v.distance = std::max(b, light_distance_floor);
    return {v, b};
}

// The filter quads over the whole target: own texel, the four neighbours
// (weight 64/255) and the four diagonals (37/255).
void draw_filter(Light& light, const Camera& m)
{
    IDirect3DDevice9* dev = sys3d.device;
    IDirect3DTexture9* filtered = target_texture(light.shadow_map2);
    IDirect3DTexture9* map = target_texture(light.shadow_map);
    if (!filtered || !map) {
        return;
    }
    SavedTargets saved;
    saved.save(dev);

    IDirect3DSurface9* level = nullptr;
    filtered->GetSurfaceLevel(0, &level);
    dev->SetRenderTarget(0, level);
    // The pass needs no depth test, and a bound depth surface smaller than the target would make
    // drawing invalid.
    dev->SetDepthStencilSurface(nullptr);
    D3DXMATRIX identity, ortho;
    D3DXMatrixIdentity(&identity);
    // The volume is 2 by 2 units with depth 4 to 8, so corners at -1 and 1 fill the target and the
    // quads at depth 5 lie inside.
    D3DXMatrixOrthoLH(&ortho, 2.0f, 2.0f, 4.0f, 8.0f);
    sys3d.set_transform(D3DTS_WORLD, identity);
    sys3d.world_matrix = identity;
    sys3d.world_matrix_state = 0;
    set_device_matrices(identity, ortho);
    const int32_t w = light.shadow_map2->width, h = light.shadow_map2->height;
    const D3DVIEWPORT9 viewport{0,    0,   static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                                0.0f, 1.0f};
    dev->SetViewport(&viewport);
    // Black is the neutral start for the maximum blend below: any tap is at least as large.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    dev->BeginScene();

    // Texture coordinates span 0 to 1, so one tap step is two texels; at width 1024 that is about
    // 0.00195.
    const float du = 2.0f / static_cast<float>(w), dv = 2.0f / static_cast<float>(h);
    PlaneVertex2 quads[12]{};
    static constexpr float corner_x[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static constexpr float corner_y[4] = {1.0f, -1.0f, 1.0f, -1.0f};
    // The weights travel as vertex colours: 0x40 is 64 and 0x25 is 37.
    static constexpr uint32_t colours[3] = {0xFFFFFFFFu, 0xFF404040u, 0xFF252525u};
    for (int q = 0; q < 3; ++q) {
        for (int c = 0; c < 4; ++c) {
            PlaneVertex2& vx = quads[q * 4 + c];
            vx.pos = {corner_x[c], corner_y[c], 5.0f};
            vx.normal = {0.0f, 0.0f, -1.0f};
            vx.color = colours[q];
            const float u = corner_x[c] < 0.0f ? 0.0f : 1.0f;
            const float v = corner_y[c] > 0.0f ? 0.0f : 1.0f;
            const float taps[3][4][2] = {
                {{u, v}, {u, v}, {u, v}, {u, v}},
                {{u - du, v}, {u, v - dv}, {u + du, v}, {u, v + dv}},
                {{u - du, v - dv}, {u + du, v - dv}, {u + du, v + dv}, {u - du, v + dv}}};
            for (int t = 0; t < 4; ++t) {
                vx.uv[t][0] = taps[q][t][0];
                vx.uv[t][1] = taps[q][t][1];
            }
        }
    }
    uint16_t indices[18];
    static constexpr uint16_t pattern[6] = {0, 1, 2, 2, 1, 3};
    for (int q = 0; q < 3; ++q) {
        for (int i = 0; i < 6; ++i) {
            // Quad 1 gets the indices 4, 5, 6, 6, 5, 7. Culling is switched off below, so the
            // winding does not matter.
            indices[q * 6 + i] = static_cast<uint16_t>(q * 4 + pattern[i]);
        }
    }
    // Level 3 draws the first two quads and leaves out the diagonals. All 12 vertices are written
    // either way; only the triangle count changes, from 6 to 4.
    const int quad_count = game_settings.cfg.effect_level >= 4 ? 3 : 2;

    D3DMATERIAL9 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = material.Specular = material.Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    dev->SetMaterial(&material);
    for (int s = 0; s < 4; ++s) {
        // stage_texture mirrors what the device has bound, so it is changed together with
        // SetTexture and spares repeated calls.
        if (sys3d.stage_texture[s] != map) {
            sys3d.stage_texture[s] = map;
            dev->SetTexture(static_cast<uint32_t>(s), map);
        }
    }
    if (sys3d.stage_texture[4]) {
        sys3d.stage_texture[4] = nullptr;
        dev->SetTexture(4, nullptr);
    }

    sys3d.set_blend_mode(48);
    sys3d.set_shading_mode(61);
    sys3d.set_material_flags(2);
    sys3d.set_texture_control(0);
    sys3d.set_filter_group(1);
    sys3d.set_shading_flags(0);
    sys3d.set_blend_override(0);
    sys3d.set_rs_lighting(0);
    sys3d.set_rs_zenable(0);
    sys3d.set_rs_zwriteenable(0);
    sys3d.set_rs_alphatestenable(0);
    sys3d.set_rs_specularenable(0);
    sys3d.set_rs_localviewer(0);
    sys3d.set_rs(rs_cullmode, D3DCULL_NONE);
    sys3d.set_rs(rs_depthbias, 0);
    sys3d.set_rs(rs_alpharef, 0x80);
    for (int s = 0; s < 4; ++s) {
        // Clamping keeps taps beyond the border on the edge texel instead of fetching from the
        // opposite side of the map.
        sys3d.set_samp_addressu(s, D3DTADDRESS_CLAMP);
        sys3d.set_samp_addressv(s, D3DTADDRESS_CLAMP);
        sys3d.set_sampler_filters(s, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1});
    }
    sys3d.set_rs_alphablendenable(1);
    sys3d.set_rs_srcblend(D3DBLEND_ONE);
    sys3d.set_rs_destblend(D3DBLEND_ONE);
    // The maximum ignores the blend factors, so the quads do not add up: the target keeps the
    // largest weighted tap.
    sys3d.set_rs_blendop(D3DBLENDOP_MAX);
    dev->SetRenderState(D3DRS_AMBIENT, 0xFF000000u);
    sys3d.set_rs_colorwriteenable(0xF);

    sys3d.write_vertices_format2(quads, 12);
    sys3d.write_indices(indices, 18, 0);
    sys3d.apply_states();
    sys3d.draw_indexed(4, 0, static_cast<uint32_t>(quad_count * 2));

    // Put back to addition at once, since later blended drawing would otherwise still take the
    // maximum.
    sys3d.set_rs_blendop(D3DBLENDOP_ADD);
    dev->EndScene();
    Camera& main = const_cast<Camera&>(m);
    set_device_matrices(main.get_view_matrix(), main.get_projection_matrix());
    saved.restore(dev);
    // GetSurfaceLevel added a reference. It is given up once the saved targets are back on the
    // device.
    release_ref(level);
    for (int s = 0; s < 4; ++s) {
        sys3d.set_samp_addressu(s, D3DTADDRESS_WRAP);
        sys3d.set_samp_addressv(s, D3DTADDRESS_WRAP);
    }
}

} // namespace

// Draws the map with a temporary camera that is created here and destroyed on each path out after
// that. The shadow flags are raised for the pass and lowered again before the function returns.
void Camera::render_shadow_map(Light* light)
{
    if (!light) {
        return;
    }
    light->shadow_rendered = 1;
    Camera* s = Camera::create();
    s->in_shadow_pass = 1;
    s->shadow_receiving = 0;
    in_shadow_pass = 1;
    shadow_receiving = 0;
    // Undoes the flags and the camera for the early exits. The normal end does the same by hand,
    // because the filter runs between the two steps.
    auto finish = [&] {
        light->shadow_rendered = 0;
        in_shadow_pass = 0;
        shadow_receiving = 0;
        s->destroy();
    };
    if (light->type != Light::type_directional) {
        finish();
        return;
    }

    const int32_t size = shadow_map_size;
    // A provisional far plane of 10000; it is replaced once light_view has worked out the distance
    // and reach.
    s->set_clip(near, far_perspective, 4.0f * light_distance_floor);
    s->set_viewport(nullptr, nullptr, 0, 0, size - 1, size - 1);
    s->set_render_list(scene);
    const LightView band = light_view(*this, *light, *s);
    CameraView v = band.view;
    s->set_clip(near, far_perspective, v.distance + band.reach);
    s->copy_view(v);
    s->update_matrices();
    // The hook gets a light camera whose matrices are up to date and may edit v. The copy after it
    // makes such edits take effect.
    if (on_shadow_view) {
        s->copy_view(v);
        on_shadow_view(this, s, &v);
    }
    s->copy_view(v);

    // For a map of 1024 this gives 1.5 * 1024 * 8 = 12288.
    shadow_caster_range = static_cast<int32_t>((shadow_range_factor + 0.5f) * size * 8.0f);
    // The actors test the range of the camera they are drawn for: the light's.
    s->shadow_caster_range = shadow_caster_range;

    // One depth buffer serves all lights and is remade when the size differs, since Direct3D needs
    // it to be at least as large as the target.
    RenderTarget<IDirect3DSurface9>& depth = sys3d.shadow_depth_buffer;
    if (!depth.object || depth.width != size || depth.height != size) {
        sys3d.release_shadow_depth_buffer();
        sys3d.create_shadow_depth_buffer(size, size);
    }
    if (!prepare_light_maps(*this, *light, size) || !sys3d.device) {
        finish();
        return;
    }

    // The view may have changed in the hook, so the matrices are rebuilt before the light takes
    // its copies; those must match what the map is drawn with.
    s->invalidate_matrices();
    s->update_matrices();
    s->set_frustum_device_clip_planes(true);
    light->shadow_view = s->get_view_matrix();
    light->shadow_projection = s->get_projection_matrix();

    IDirect3DDevice9* dev = sys3d.device;
    SavedTargets saved;
    saved.save(dev);
    IDirect3DSurface9* level = nullptr;
    target_texture(light->shadow_map)->GetSurfaceLevel(0, &level);
    dev->SetRenderTarget(0, level);
    // In depth mode the shared buffer is not attached.
    if (!depth_shadow_mode) {
        dev->SetDepthStencilSurface(depth.object);
    }
    const D3DVIEWPORT9 map_viewport{
        0, 0, static_cast<uint32_t>(size), static_cast<uint32_t>(size), 0.0f, 1.0f};
    // Set after SetRenderTarget, because that call resets the viewport.
    dev->SetViewport(&map_viewport);
    set_device_matrices(s->device_view, s->device_projection);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);

    // The shaders of the pass read this camera's shadow state, not the light's.
    VShader* vs = sys3d.vshader;
    // Remembers the shader camera of the caller, so that the pass can run inside a frame that has
    // already chosen one.
    Camera* held = vs ? vs->camera : nullptr;
    if (vs) {
        vs->camera = this;
    }
    s->matrices_locked = 1;
    dev->BeginScene();
    if (s->scene && s->scene->is_ready()) {
        s->scene->render(s);
    }
    dev->EndScene();
    s->matrices_locked = 0;
    if (vs) {
        vs->camera = held;
    }

    saved.restore(dev);
    set_device_matrices(get_view_matrix(), get_projection_matrix());
    release_ref(level);
    light->shadow_rendered = 0;
    in_shadow_pass = 0;
    shadow_receiving = 0;

    // Runs after EndScene and after the targets are restored, because the filter opens a scene and
    // saves the targets for itself.
    if (light->shadow_map2) {
        draw_filter(*light, *this);
    }
    s->destroy();
}
