// The constants of the current vertex shader: one kind's registers at a
// time, and the per-draw update from the device state. The dirty bits keep
// the expensive groups (transforms, scattering, fog, directional order)
// from being sent when nothing changed.
#include "en/GameSettings.h"
#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/VShader.h"
#include "en3d/VertexFormat.h"
#include "ilib/ErrorHandler.h"

#include "d3dx9/D3DX9Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// At most eight lights a draw: a plain insertion sort.
template <class T, class Less> void insertion_sort(T* items, int n, Less less)
{
    // Each item moves down past those it must precede. With a strict comparison equal items keep
    // their order; for n of 0 or 1 nothing is done.
    for (int i = 1; i < n; ++i) {
        const T item = items[i];
        int j = i;
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

D3DMATRIX identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// Direct3D multiplies row vectors from the left, so a is applied first and b second: mul(world,
// view) takes a point from object to eye space.
D3DMATRIX mul(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DXMATRIX out, x(a), y(b);
    D3DXMatrixMultiply(&out, &x, &y);
    return out;
}

// Written out: every draw sends a dozen matrices.
D3DMATRIX transposed(const D3DMATRIX& m)
{
    D3DMATRIX out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = m.m[j][i];
    return out;
}

D3DMATRIX inverse(const D3DMATRIX& m)
{
    D3DXMATRIX out, x(m);
    // A matrix with no inverse, such as one with a zero scale, gives the identity, so the shader
    // still gets finite numbers.
    if (!D3DXMatrixInverse(&out, nullptr, &x)) {
        return identity();
    }
    return out;
}

// Direct3D hands float render states back as raw bits in an integer. 0x3F800000 must become 1.0,
// whereas a plain conversion would give 1065353216.
float from_bits(uint32_t v)
{
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

// The four floats of one shader register.
struct Vec4
{
    float v[4];
};

Vec4 colour4(const D3DCOLORVALUE& c)
{
    return {{c.r, c.g, c.b, c.a}};
}

Vec4 vec4(const D3DVECTOR& p, float w)
{
    return {{p.x, p.y, p.z, w}};
}

// Shared by all builders and not reset here, so the missing-light message appears once a run and
// not at each draw.
bool dot3_box_shown = false;

} // namespace

// The other methods here send their constants through this one. It looks up where the record's
// shader keeps the kind and drops the call when the kind is unused, so callers can offer constants
// without asking first. The data must match the kind's register set: the bits go through
// unconverted, so an integer kind has to be given int32_t values.
void VShader::write(const VShaderRecord& r, int kind, int first, int n, const void* data)
{
    if (kind < 0 || kind >= vshader_kind_count || first < 0 || n <= 0 || !data) {
        return;
    }
    const int reg = r.registers[kind];
    const VShaderConstantKind& k = vshader_kinds[kind];
    if (reg < 0 || first >= k.count) {
        return;
    }
    // A kind of 4 registers written from first = 2 with n = 4 is cut to 2, which protects the
    // registers of the next kind. The test above has already ruled out a result below 1.
    n = std::min(n, k.count - first);
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev) {
        return;
    }
    const uint32_t start = static_cast<uint32_t>(reg + first);
    const uint32_t count = static_cast<uint32_t>(n);
    registers_sent += count;
    switch (k.set) {
    case vs_set_bool: {
        // The data holds four values a register; a bool register takes the first.
        int32_t flags[VShader::list_room];
        const int32_t* in = static_cast<const int32_t*>(data);
        for (int i = 0; i < n && i < VShader::list_room; ++i) {
            flags[i] = in[4 * i];
        }
        dev->SetVertexShaderConstantB(start, flags, count);
        break;
    }
    case vs_set_int:
        dev->SetVertexShaderConstantI(start, static_cast<const int32_t*>(data), count);
        break;
    default:
        dev->SetVertexShaderConstantF(start, static_cast<const float*>(data), count);
        break;
    }
}

// Each register receives one column of m, so the translation _41, _42, _43 ends up in the last
// component of the first three registers. A kind with just three registers loses the fourth
// column.
void VShader::write_matrix(const VShaderRecord& r, int kind, const D3DMATRIX& m)
{
    const D3DMATRIX t = transposed(m);
    write(r, kind, 0, 4, &t._11);
}

void VShader::set_constants(int kind, int first, int n, const float* data)
{
    if (current) {
        write(*current, kind, first, n, data);
    }
}

// Runs the numbered groups for one record. The clip plane, cube axes, material, dot3 light and
// texture matrices are sent at each call; the other groups look at the dirty bits. A bit is
// cleared once its group has been handled, so a fog or scattering change waits until a draw whose
// shader uses it.
void VShader::update_constants(VShaderRecord& r)
{
    const int f = r.format->format;
    const uint32_t m = r.shading_mode;
    IDirect3DDevice9* dev = sys3d.device;
    if (!dev) {
        return;
    }

    // 1. The user clip plane, for the skinned formats on devices that
    // clip only through the shader.
    if ((f == 7 || f == 8) && sys3d.user_clip_planes == 0 && sys3d.ps_major > 0) {
        Vec4 plane{{0, 0, 0, 0}};
        uint32_t enabled = 0;
        dev->GetRenderState(D3DRS_CLIPPLANEENABLE, &enabled);
        // Just one plane fits, and the lowest enabled one wins: a mask of 0x6 sends plane 1. With
        // none enabled the plane stays all zero, which gives each vertex a distance of 0.
        for (uint32_t i = 0; i < 6; ++i) {
            if (enabled & (1u << i)) {
                dev->GetClipPlane(i, plane.v);
                break;
            }
        }
        write(r, vk_clip_plane, 0, 1, plane.v);
    }

    // 2. Cube-map coordinates turn back from eye space into the cube's axes.
    static constexpr uint32_t cube_modes[] = {9, 14, 15, 16, 17, 18, 46, 47, 48, 49, 50, 55};
    if (std::find(std::begin(cube_modes), std::end(cube_modes), m) != std::end(cube_modes)) {
        D3DMATRIX v = sys3d.view_matrix;
        // Directions must not move with the camera, so the translation goes and the rotation
        // stays; the transpose of a pure rotation is its inverse.
        v._41 = v._42 = v._43 = 0.0f;
        D3DMATRIX axes{};
        // Maps a world direction (x, y, z) to (-z, x, -y), so (1, 2, 3) becomes (-3, 1, -2). The
        // outer transpose below is needed because write, unlike write_matrix, sends the rows as
        // they are.
        axes._12 = 1.0f;
        axes._23 = -1.0f;
        axes._31 = -1.0f;
        axes._44 = 1.0f;
        const D3DMATRIX c = transposed(mul(transposed(v), axes));
        write(r, vk_cube_mapping_transform, 0, 3, &c._11);
    }

    // 3. Material.
    static constexpr float constant_values[4] = {0.0f, 0.5f, 1.0f, 1.442695f};
    static constexpr float constant_values2[4] = {2.0f, 0.0f, 0.0f, 0.0f};
    write(r, vk_constant_values, 0, 1, constant_values);
    write(r, vk_constant_values2, 0, 1, constant_values2);
    D3DMATERIAL9 mat{};
    dev->GetMaterial(&mat);
    write(r, vk_material_ambient, 0, 1, &mat.Ambient);
    write(r, vk_material_diffuse, 0, 1, &mat.Diffuse);
    write(r, vk_material_specular, 0, 1, &mat.Specular);
    write(r, vk_material_emissive, 0, 1, &mat.Emissive);
    const float power[4] = {mat.Power, mat.Power, mat.Power, mat.Power};
    write(r, vk_material_specular_power, 0, 1, power);

    // 4. Transforms.
    upload_transforms(r);

    // 5. Scattering.
    if (r.features & 0x0840) {
        upload_scatter(r);
    }

    // 6. The dot3 light.
    if (f == 5) {
        // The scene's sun comes first; the device slot is the fallback, and its range check also
        // covers -1 for none.
        const Light* l = camera && camera->scene ? camera->scene->sun_light : nullptr;
        if (!l && dot3_light >= 0 && dot3_light < draw_stage_count) {
            l = sys3d.light_slots[dot3_light];
        }
        if (l) {
            // The light's direction is turned round to point towards the light: one shining
            // straight down, (0, -1, 0), is sent as (0, 1, 0).
            const Vec4 dir{{-l->d3d.Direction.x, -l->d3d.Direction.y, -l->d3d.Direction.z, 0}};
            const Vec4 diffuse{{l->d3d.Diffuse.r, l->d3d.Diffuse.g, l->d3d.Diffuse.b, 1.0f}};
            write(r, vk_dot3_light_direction, 0, 1, dir.v);
            write(r, vk_dot3_light_diffuse, 0, 1, diffuse.v);
        } else if (!dot3_box_shown) {
            dot3_box_shown = true;
            error_handler.error_box("No Dot3 light assigned for dot3 vertex!");
        }
    }

    // 7. Lights.
    if (r.lit) {
        upload_lights(r);
    }

    // 8. Fog.
    if ((r.features & 0x0802) && (dirty & stale_fog)) {
        uint32_t sb = 0, eb = 0;
        dev->GetRenderState(D3DRS_FOGSTART, &sb);
        dev->GetRenderState(D3DRS_FOGEND, &eb);
        const float start = from_bits(sb), end = from_bits(eb);
        const float span = end - start;
        // Precomputed so that a distance needs one multiply and one add. Start 100 and end 500
        // give 0.0025 and -0.25, and a distance of 300 then yields 0.5. An empty range sends zeros
        // and avoids a division by zero.
        const float fog[4] = {start, end, span != 0.0f ? 1.0f / span : 0.0f,
                              span != 0.0f ? -start / span : 0.0f};
        write(r, vk_fog_constant, 0, 1, fog);
        dirty &= ~stale_fog;
    }

    // These bits are cleared last because upload_lights still reads stale_view after
    // upload_transforms has used it.
    dirty &= ~(stale_view | stale_projection | stale_world);
}

void VShader::upload_transforms(VShaderRecord& r)
{
    const int f = r.format->format;
    IDirect3DDevice9* dev = sys3d.device;
    const D3DMATRIX& v = sys3d.view_matrix;
    // This block looks at stale_world alone, so a change of view or projection has to mark the
    // world stale too if the combined matrices are to follow it.
    if (dirty & stale_world) {
        // Formats 7 and 8 use an identity world matrix, so sys3d.world_matrix has no effect on
        // them and the view alone is their world-view matrix.
        const bool skinned = f == 7 || f == 8;
        const D3DMATRIX w = skinned ? identity() : sys3d.world_matrix;
        const D3DMATRIX wv = skinned ? v : mul(w, v);
        write_matrix(r, vk_worldviewproj, mul(wv, sys3d.projection_matrix));
        write_matrix(r, vk_worldview, wv);
        write_matrix(r, vk_world, w);
        write_matrix(r, vk_model_to_world, sys3d.object_matrix);
        // inverse() does not transpose; the one transpose comes from write_matrix, so the
        // registers hold the rows of the transposed inverse.
        write_matrix(r, vk_worldviewit, inverse(wv));
    }
    if (dirty & stale_view) {
        // The last row of the inverted view is the camera's place in the world. An unrotated view
        // with _43 = 5 gives an eye at z = -5.
        const D3DMATRIX iv = inverse(v);
        const float eye[4] = {iv._41, iv._42, iv._43, 1.0f};
        write(r, vk_eye, 0, 1, eye);
    }
    // A stage without a transform takes the identity, its own transpose.
    static const D3DMATRIX none = identity();
    // Stage s uses kind 53 + s, so the texture kinds must stay consecutive: stage 3 is kind 56,
    // and kind 61 already belongs to the clip plane.
    for (int s = 0; s < draw_stage_count; ++s) {
        const uint32_t flags = sys3d.stage_state[s].v[ss_texturetransformflags];
        if (flags == 0 || flags == 0xFFFFFFFFu) {
            write(r, vk_texture_transform_0 + s, 0, 4, &none._11);
            continue;
        }
        D3DMATRIX t = identity();
        dev->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + s), &t);
        // Together with the transpose in write_matrix this cancels out, so mode 54 receives the
        // rows of the device's matrix instead of its columns.
        if (r.shading_mode == 54) {
            t = transposed(t);
        }
        write_matrix(r, vk_texture_transform_0 + s, t);
    }
    // The shader makes the coordinates; the fixed stages must pass them on.
    for (int s = 0; s < 6; ++s) {
        sys3d.set_tss_texcoordindex(s, static_cast<uint32_t>(s));
        sys3d.set_tss_texturetransformflags(s, 0);
    }
    upload_shadow(r);
}

void VShader::upload_shadow(VShaderRecord& r)
{
    if (!camera || !camera->scene || !camera->is_ready() || !(r.features & 0x6000)) {
        return;
    }
    const int f = r.format->format;
    const D3DMATRIX b = (f == 7 || f == 8) ? identity() : sys3d.world_matrix;
    const std::vector<Light*>& lights = camera->scene->lights;
    // Takes a vertex through the world matrix, the light's view and the light's projection, in
    // that order; b is the identity for the skinned formats, as in upload_transforms.
    auto light_matrix = [&](const Light& l) {
        write_matrix(r, vk_worldviewproj_light, mul(mul(b, l.shadow_view), l.shadow_projection));
    };
    // The shadow-map pass takes the first light with shadow_rendered set, or the last of the list
    // when there is none. The empty test has to come first, since back() needs at least one
    // element.
    if (r.features & 0x2000) {
        if (lights.empty()) {
            return;
        }
        const Light* l = lights.back();
        for (const Light* c : lights) {
            if (c->shadow_rendered) {
                l = c;
                break;
            }
        }
        light_matrix(*l);
        const D3DMATRIX& p = l->shadow_projection;
        const float size = l->shadow_map ? static_cast<float>(l->shadow_map->width) : 0.0f;
        // For an orthographic projection 2 / _11 is the width of the view; divided by the map's
        // width it is the size of one texel, and _33 turns that into depth. With _11 = 0.02, a
        // 1024 map and _33 = 0.001 the result is about 0.0000977. Without a map it is 0 and the
        // constant 0.001 remains.
        const float s = p._11 != 0.0f && size > 0.0f ? 2.0f / p._11 / size * p._33 : 0.0f;
        const float bias[4] = {s, s, 0.001f, 0.0f};
        write(r, vk_shadow_slope_bias, 0, 1, bias);
        const Vec4 dir = vec4(l->d3d.Direction, 0.0f);
        write(r, vk_shadow_light_direction, 0, 1, dir.v);
    }
    if (r.features & 0x4000) {
        // Each light that passes the test writes the same registers, so the last one in the list
        // is what the shader sees. If none passes, the registers keep their old contents.
        for (Light* l : lights) {
            if (!l->is_enabled() || l->shadow_skipped(camera)) {
                continue;
            }
            light_matrix(*l);
            l->update();
            const Vec4 diffuse = colour4(l->d3d.Diffuse);
            const Vec4 specular = colour4(l->d3d.Specular);
            const Vec4 dir = vec4(l->d3d.Direction, 0.0f);
            write(r, vk_shadow_light_diffuse, 0, 1, diffuse.v);
            write(r, vk_shadow_light_specular, 0, 1, specular.v);
            write(r, vk_shadow_light_direction, 0, 1, dir.v);
        }
    }
}

void VShader::upload_lights(VShaderRecord& r)
{
    IDirect3DDevice9* dev = sys3d.device;
    const bool lighting = sys3d.rs_known[rs_lighting] && sys3d.rs_cache[rs_lighting] != 0;
    if (!r.format->no_normal && lighting) {
        struct Keyed
        {
            int slot;
            float key;
        };
        Keyed points[draw_stage_count], directionals[draw_stage_count];
        int np = 0, nd = 0;
        const D3DVECTOR at{sys3d.world_matrix._41, sys3d.world_matrix._42, sys3d.world_matrix._43};
        const D3DMATRIX& v = sys3d.view_matrix;
        const bool directional_due = (dirty & (stale_directional | stale_view)) != 0;
        // Limits the scan to the size of the two local arrays, so neither can overflow even if all
        // the lights are of one type.
        const int used = std::min(sys3d.light_slots_used, static_cast<int32_t>(draw_stage_count));
        for (int s = 0; s < used; ++s) {
            const Light* l = sys3d.light_slots[s];
            if (!l || !l->on) {
                continue;
            }
            if (l->d3d.Type == D3DLIGHT_POINT) {
                const float dx = l->d3d.Position.x - at.x, dy = l->d3d.Position.y - at.y,
                            dz = l->d3d.Position.z - at.z;
                // The squared distance from the object's origin orders the lights as well as the
                // true one and needs no square root: an offset of (3, 4, 0) gives 25.
                points[np++] = {s, dx * dx + dy * dy + dz * dz};
            } else if (l->d3d.Type == D3DLIGHT_DIRECTIONAL && directional_due) {
                const D3DVECTOR& d = l->d3d.Direction;
                // The key is the z part of the direction in eye space. With an identity view, a
                // light along (0, 0, 1) has key 1 and one along (0, -1, 0) has key 0.
                directionals[nd++] = {s, d.x * v._31 + d.y * v._32 + d.z * v._33};
            }
        }
        // Equal distances keep the slot order, so the choice is stable
        // from draw to draw.
        insertion_sort(points, np, [](const Keyed& a, const Keyed& b) {
            return a.key < b.key || (a.key == b.key && a.slot < b.slot);
        });
        if (nd >= 2 && (dirty & stale_directional)) {
            insertion_sort(directionals, nd, [](const Keyed& a, const Keyed& b) {
                return a.key > b.key || (a.key == b.key && a.slot < b.slot);
            });
        }
        // There is no limit on j here because write ignores registers beyond the kind's count. As
        // the nearest lights come first, it is the far ones that are dropped.
        for (int j = 0; j < np; ++j) {
            const D3DLIGHT9& d = sys3d.light_slots[points[j].slot]->d3d;
            const Vec4 pos = vec4(d.Position, 1.0f);
            const float att[4] = {d.Attenuation0, d.Attenuation1, d.Attenuation2, d.Range};
            write(r, vk_point_light_position, j, 1, pos.v);
            write(r, vk_point_light_attenuation, j, 1, att);
            write(r, vk_point_light_diffuse, j, 1, &d.Diffuse);
            write(r, vk_point_light_specular, j, 1, &d.Specular);
        }
        const bool bump = game_settings.cfg.detail_shading > 0;
        for (int q = 0; q < nd; ++q) {
            const D3DLIGHT9& d = sys3d.light_slots[directionals[q].slot]->d3d;
            const Vec4 dir = vec4(d.Direction, 0.0f);
            Vec4 diffuse = colour4(d.Diffuse);
            // That light is applied per pixel on dot3 vertices.
            if (bump && (r.features & 0x0001) && r.format->format == 5 &&
                directionals[q].slot == dot3_light) {
                // Just the colour goes black; the light keeps its place in the array and the
                // count, and its direction and specular colour are still sent.
                diffuse.v[0] = diffuse.v[1] = diffuse.v[2] = 0.0f;
            }
            write(r, vk_directional_light_direction, q, 1, dir.v);
            write(r, vk_directional_light_diffuse, q, 1, diffuse.v);
            write(r, vk_directional_light_specular, q, 1, &d.Specular);
        }
        // An integer loop constant: iterations, start value, step. Six lights with room for four
        // give {4, 0, 1, 0}, so the shader does not loop over registers that were never written.
        const int32_t point_count[4] = {
            std::min<int32_t>(np, vshader_kinds[vk_point_light_position].count), 0, 1, 0};
        write(r, vk_account_point_light, 0, 1, point_count);
        // When no directional light was due, nd is 0 although some may be on; sending it then
        // would switch them off, so the count is sent just when the bit is set.
        if (dirty & stale_directional) {
            const int32_t dir_count[4] = {
                std::min<int32_t>(nd, vshader_kinds[vk_directional_light_direction].count), 0, 1,
                0};
            write(r, vk_account_directional_light, 0, 1, dir_count);
        }
        static constexpr int32_t spot_count[4] = {0, 0, 1, 0};
        write(r, vk_account_spot_light, 0, 1, spot_count);
        // Clears the first attenuation register, which may still hold a light from an earlier
        // draw.
        if (np == 0) {
            static constexpr float none[4] = {0, 0, 0, 0};
            write(r, vk_point_light_attenuation, 0, 1, none);
        }
    }
    if (dirty & stale_ambient) {
        uint32_t a = 0;
        dev->GetRenderState(D3DRS_AMBIENT, &a);
        // The render state packs the colour as 0xAARRGGBB, so 0x00FF8000 becomes about (1.0,
        // 0.502, 0.0). The alpha byte is ignored and the fourth value is 0.
        const float ambient[4] = {static_cast<float>((a >> 16) & 0xFF) / 255.0f,
                                  static_cast<float>((a >> 8) & 0xFF) / 255.0f,
                                  static_cast<float>(a & 0xFF) / 255.0f, 0.0f};
        write(r, vk_ambient_light_color, 0, 1, ambient);
    }
    dirty &= ~(stale_ambient | stale_directional | stale_spot | stale_point);
}

void VShader::upload_scatter(const VShaderRecord& r)
{
    if (!(dirty & stale_scatter)) {
        return;
    }
    const float* s = scatter.v;
    // The stored vector is reversed and brought to length 1: (0, -2, 0) becomes (0, 1, 0). One of
    // zero length is sent undivided.
    float sun[3] = {-s[12], -s[13], -s[14]};
    const float len = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]);
    if (len > 0.0f) {
        sun[0] /= len, sun[1] /= len, sun[2] /= len;
    }
    const float sun_direction[4] = {sun[0], sun[1], sun[2], 0.0f};
    write(r, vk_sun_direction, 0, 1, sun_direction);
    write(r, vk_sun_color, 0, 1, s + 15);
    const float g = s[22];
    // Terms that depend on g alone, worked out once here: g = 0.5 gives 0.75, 1.25 and 1.0.
    const float f_hg[4] = {1.0f - g * g, 1.0f + g * g, 2.0f * g, 0.0f};
    write(r, vk_f_hg, 0, 1, f_hg);
    float sum[4] = {}, reciprocal[4] = {}, dash1[4] = {}, dash2[4] = {};
    for (int i = 0; i < 3; ++i) {
        const float br = 100.0f * s[19] * s[3 + i];
        const float bm = 100.0f * s[20] * (s[6 + i] + s[9 + i]);
        // The material scale in element 23 affects the sum but not the reciprocal. With br = 0.2,
        // bm = 0.3 and a scale of 2 the sum is 1.0 while the reciprocal is 2.0. A channel without
        // extinction gets a reciprocal of 0 instead of a division by zero.
        sum[i] = (br + bm) * s[23];
        reciprocal[i] = br + bm != 0.0f ? 1.0f / (br + bm) : 0.0f;
        dash1[i] = s[19] * 5.9683104f * s[3 + i];
        dash2[i] = s[20] * 7.957747f * s[6 + i];
    }
    write(r, vk_beta1_plus_beta2, 0, 1, sum);
    write(r, vk_one_over_beta1_plus_beta2, 0, 1, reciprocal);
    write(r, vk_beta_dash_1, 0, 1, dash1);
    write(r, vk_beta_dash_2, 0, 1, dash2);
    // One register takes four floats, so elements 0 to 2 are followed by element 3, the first
    // value of the next group.
    write(r, vk_terrain_reflectance, 0, 1, s);
    const float terms[4] = {0.0f, s[21], 0.0f, 0.0f};
    write(r, vk_term_multipliers, 0, 1, terms);
    static constexpr float fog[4] = {8000.0f, 0.0f, 0.0f, 0.0f};
    write(r, vk_scattering_fog_constant, 0, 1, fog);
    dirty &= ~stale_scatter;
}
