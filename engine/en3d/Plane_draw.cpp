// Drawing a plane for a camera in a render pass: its runs of one material,
// each with the material's states handed to the device layer and applied in
// one step, then one draw call (or one per point group and line of a
// dynamic plane with lines). Also the queries the scene asks first.
#include "en3d/Plane_draw.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/services/EffectServices.h"
#include "en/services/MenuServices.h"
#include "en/services/Ui2dServices.h"
#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VShader.h"
#include "en3d/VecMath.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The comparison is bit for bit with no tolerance: 0.0 against -0.0 counts as a difference and
// costs one extra upload, while a NaN with the same bits counts as the same.
bool same_matrix(const D3DMATRIX& a, const D3DMATRIX& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Shader constants that follow the transforms.
constexpr uint32_t stale_world = 0x100;
constexpr uint32_t stale_projection = 0x80;
constexpr uint32_t stale_view = 0x40;

// Texture-effect kinds: top byte 0x01, effect number in the low word.
bool is_effect_kind(int32_t kind)
{
    // Only the top byte is tested: 0x01020005 is an effect kind whatever its second byte holds,
    // while 0x02000005 is not.
    return (static_cast<uint32_t>(kind) >> 24) == 0x01;
}

// Where the base name occurs in the current name, without regard to case
// (the texture manager matches names that way).
const char* find_name(const char* text, const char* part)
{
    // tolower is defined only for unsigned char values and EOF, and a plain char above 127 may be
    // negative, so the cast must stay.
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (const char* p = text; *p; ++p) {
        size_t i = 0;
        while (part[i] && p[i] && lower(p[i]) == lower(part[i])) {
            ++i;
        }
        // The part is used up, so it matches here. An empty part matches at the first character,
        // but an empty text gives null because the loop never starts.
        if (!part[i]) {
            return p;
        }
    }
    return nullptr;
}

} // namespace

// ---- runs and the sharing clone's borrowed fields

namespace {

// Both ends are inclusive. The ranges are stored as pairs, so material 3 reads entries 6 and 7; a
// material without an entry gets the range of the whole plane.
inline void range_of(const Plane& p, int material, uint16_t& low, uint16_t& high)
{
    if (p.material_vertex_ranges && material >= 0 && material < p.material_count) {
        low = p.material_vertex_ranges[2 * material];
        high = p.material_vertex_ranges[2 * material + 1];
    } else {
        low = 0;
        high = static_cast<uint16_t>(p.vertex_count > 0 ? p.vertex_count - 1 : 0);
    }
}

// The run rules, inline for the draw loop; run_at answers the same.
inline Plane::Run run_from(const Plane& p, int32_t start)
{
    Plane::Run r;
    r.start = start;
    r.material = p.primitive_materials[start];
    const int32_t m = r.material;
    // A material past the count (drawn with the default material) has no
    // entries in the per-material arrays.
    const bool known = m < p.material_count;
    // With at most one primitive or one material there is nothing to split, so the run reaches the
    // end of the plane without a scan.
    if (p.primitive_count < 2 || p.material_count < 2) {
        r.end = p.primitive_count;
    } else if (p.material_ends && known && p.material_ends[m] > start) {
        // With material_ends of 4 and 9, a start of 4 in material 1 gives the end 9 at once. The
        // minimum keeps a stored end from running past the primitives there are.
        r.end = std::min<int32_t>(p.material_ends[m], p.primitive_count);
    } else {
        // Without a usable end the run is scanned. It covers at least one primitive, so a loop
        // that continues from the end moves forward.
        r.end = start + 1;
        while (r.end < p.primitive_count && p.primitive_materials[r.end] == m) {
            ++r.end;
        }
    }
    range_of(p, m, r.low, r.high);
    return r;
}

} // namespace

Plane::Run Plane::run_at(int32_t start) const
{
    return run_from(*this, start);
}

// Only the pointers and counts are taken over, not the arrays, so the draw steps can read a
// clone's fields as if it were an ordinary plane. Materials and frames stay the clone's own. Each
// call needs return_source_fields after the draw.
void Plane::borrow_source_fields()
{
    if (!shares_source || !source) {
        return;
    }
    vertex_count = source->vertex_count;
    primitive_count = source->primitive_count;
    indices = source->indices;
    primitive_materials = source->primitive_materials;
    strip_info = source->strip_info;
    strip_lengths = source->strip_lengths;
    strip_index_count = source->strip_index_count;
    material_ends = source->material_ends;
    material_vertex_ranges = source->material_vertex_ranges;
}

// The fields go back to empty instead of to saved values, so a clone keeps no pointer into its
// source's arrays between draws. It tests the same condition as the borrow, so the source must not
// be changed in between.
void Plane::return_source_fields()
{
    if (!shares_source || !source) {
        return;
    }
    vertex_count = 0;
    primitive_count = 0;
    strip_index_count = 0;
    indices = nullptr;
    primitive_materials = nullptr;
    strip_info = 0;
    strip_lengths = nullptr;
    material_ends = nullptr;
    material_vertex_ranges = nullptr;
}

// Null means that this plane is drawn itself. Level mode 0 chooses by the camera, mode 1 takes the
// camera's forced level, and other modes stay at level 0; without a camera the mode is 0.
Plane* Plane::lod_for(const Camera* camera) const
{
    if (lod_count < 1) {
        return nullptr;
    }
    const int mode = (camera ? camera->level_mode : 0);
    int level = mode == 0   ? select_lod(camera)
                : mode == 1 ? (camera ? camera->forced_level : 0)
                            : 0;
    return level != 0 ? get_lod(level, true) : nullptr;
}

void Plane::refresh_tangents(int pass)
{
    if (!world_space || !(flags & flag_bump) || pass != 1) {
        return;
    }
    if (menu_services().debug_tangent_switch()) {
        flags &= static_cast<uint8_t>(~flag_tangents_built);
        build_tangents();
    } else {
        flags |= flag_tangents_built;
    }
}

// ---- queries

bool Plane::is_drawable() const
{
    // A sharing clone's own counts are zero between draws, so the counts are asked of geometry(),
    // while the materials below are the plane's own.
    const Plane& p = geometry();
    if (p.vertex_count <= 0 || p.primitive_count <= 0) {
        return false;
    }
    if (p.texture_control_set == 0) {
        return true;
    }
    // One effect material whose texture control is not shown hides the whole plane, not just the
    // runs of that material.
    for (int32_t i = 0; i < p.material_count; ++i) {
        const PlaneMaterial& m = p.materials[i];
        if (is_effect_kind(m.shading_kind) && m.texture_control != 0 &&
            !effect_services().texture_control_is_shown(m.texture_control,
                                                        m.shading_kind & 0xFFFF)) {
            return false;
        }
    }
    return true;
}

// Either of the two limits is enough. A limit of 0 or less is no limit, and reaching it already
// counts: level 3 is over a limit of 3, level 2 is not.
bool Plane::over_level_limit(const Camera* camera) const
{
    for (int i = 0; i < 2; ++i) {
        const int32_t limit = (camera ? camera->get_level_limit(i) : 0);
        if (limit > 0 && levels[i] >= limit) {
            return true;
        }
    }
    return false;
}

// ---- the shared steps

namespace plane_draw {

// A material is drawn in its own pass and, with flag_glow_pass, in pass 3 as well. The four
// shading kinds listed below join pass 3 only when they also have a light map.
bool in_pass(const PlaneMaterial& m, int pass)
{
    if (m.pass == pass) {
        return true;
    }
    if (pass != 3 || !(m.material_flags & PlaneMaterial::flag_glow_pass)) {
        return false;
    }
    switch (m.shading_kind) {
    case 12:
    case 13:
    case 17:
    case 18:
        return (m.material_flags & PlaneMaterial::flag_light_map) != 0;
    default:
        return true;
    }
}

// Zero and values above 0x3000000 mean no filter, so every kind is drawn. A negative value still
// counts as a filter.
bool filter_active(int32_t filter)
{
    return filter != 0 && filter <= 0x3000000;
}

// Below 0x10000 the filter must equal the kind. From there on it stands for the whole upper group:
// a filter of 0x1000000 also accepts the kind 0x01020005.
bool kind_matches(int32_t kind, int32_t filter)
{
    return filter < 0x10000 ? kind == filter : kind >= 0x10000;
}

// False tells the caller to skip the plane. When it returns true in a shadow pass the scene's
// lights are suspended, and every way out of the caller must then go through restore_lights.
bool shadow_rule(const Plane& p, Camera* camera, bool& lights_suspended)
{
    lights_suspended = false;
    if (!(camera && camera->in_shadow_pass)) {
        return true;
    }
    // The plane takes part in a shadow pass only from a certain setting on: with min_setting_a 2
    // it needs effect_a 2 or more, and with 0 it takes no part at all.
    if (p.min_setting_a == 0 || p.min_setting_a > game_settings.cfg.effect_a) {
        return false;
    }
    SceneSector::suspend_lights(camera ? camera->scene : nullptr);
    lights_suspended = true;
    return true;
}

void restore_lights(Camera* camera, bool& lights_suspended)
{
    // The flag is cleared after the restore, so a second call does nothing and the lights are
    // given back once per suspension.
    if (lights_suspended) {
        SceneSector::restore_lights(camera ? camera->scene : nullptr);
        lights_suspended = false;
    }
}

void vertex_range(const Plane& p, int material, uint16_t& low, uint16_t& high)
{
    range_of(p, material, low, high);
}

// The run is written only on success. It finds one material's run without walking the plane, which
// relies on the primitives being sorted by material.
bool material_run(const Plane& p, int material, Plane::Run& run)
{
    if (material < 0 || material >= p.material_count) {
        return false;
    }
    // Without the ends there is no telling where a later material begins, so only material 0,
    // taken to start at primitive 0, can be answered.
    if (material != 0 && !p.material_ends) {
        return false;
    }
    if (p.material_ends && p.material_ends[material] == 0) {
        return false;
    }
    // A material starts where the one before it ends: with ends 4 and 9, material 1 covers
    // primitives 4 to 8.
    const int32_t start = material == 0 ? 0 : p.material_ends[material - 1];
    if (start >= p.primitive_count) {
        return false;
    }
    // An empty material of a sorted plane would take the next material's run.
    if (p.material_ends && p.primitive_materials[start] != material) {
        return false;
    }
    run = p.run_at(start);
    return true;
}

void set_world_transform(const Plane& p, Camera* camera, bool screen_projection, bool second_matrix)
{
    Sys3D& s = sys3d;
    if (p.frames) {
        // The frame must be brought up to date before its world matrix is read below, or the plane
        // would be drawn where it was before.
        p.frames[0].update(true);
    }
    // Read in place: a copy on the stack read back in wider pieces than it
    // was written waits on the copy.
    static const D3DMATRIX identity = matrix_identity();
    const D3DMATRIX& frame_world = p.frames ? p.frames[0].world : identity;
    if (p.world_space) {
        // State 1 records that the identity is loaded, so world-space planes drawn one after
        // another upload it once. The plane's own matrix still goes into object_matrix.
        if (s.world_matrix_state != 1) {
            s.world_matrix = matrix_identity();
            s.set_transform(D3DTS_WORLD, s.world_matrix);
            s.world_matrix_state = 1;
            vshader_mark_stale(stale_world);
        }
        s.object_matrix = frame_world;
    } else {
        // State 2 means a plane's own matrix is loaded. The upload is skipped only if the matrix
        // is also unchanged, as for several range draws of one plane.
        if (s.world_matrix_state != 2 || !same_matrix(s.world_matrix, frame_world)) {
            s.world_matrix = frame_world;
            s.set_transform(D3DTS_WORLD, frame_world);
            vshader_mark_stale(stale_world);
        }
        s.world_matrix_state = 2;
        s.object_matrix = frame_world;
        // These matrices replace the camera's for this plane only; draw_with puts the camera's
        // back through restore_camera_matrices under the same conditions, which must be kept in
        // step with these.
        if (screen_projection && p.frame_mode == 6 && !(camera && camera->direct_matrix)) {
            // The 2D layer's scale without its offsets: the plane is placed
            // in screen units by its own frame.
            const D3DMATRIX view2d_proj = ui2d_services().view2d_projection_matrix();
            const D3DMATRIX view2d_view = ui2d_services().view2d_view_matrix();
            D3DMATRIX proj = matrix_identity();
            proj._11 = view2d_proj._11;
            proj._22 = view2d_proj._22;
            D3DMATRIX view = matrix_identity();
            view._22 = view2d_view._22;
            s.projection_matrix = proj;
            s.view_matrix = view;
            s.set_transform(D3DTS_PROJECTION, proj);
            s.set_transform(D3DTS_VIEW, view);
            vshader_mark_stale(stale_projection | stale_view);
            s.set_rs_zenable(1);
            s.set_rs_zwriteenable(1);
        }
    }
    // The second blend matrix is sent only if the device can blend two. A plane with a single
    // frame gets the identity, so no matrix of an earlier plane is left in that place.
    if (second_matrix && p.vertex_format == 8 && s.caps.MaxVertexBlendMatrices >= 2) {
        const bool two = p.frames && p.frame_count >= 2;
        if (two) {
            p.frames[1].update(true);
        }
        s.set_transform(D3DTS_WORLD1, two ? p.frames[1].world : matrix_identity());
        vshader_mark_stale(stale_world);
    }
}

// Called after a plane with frame_mode 6, whose screen matrices would otherwise stay in place for
// the planes drawn next. The camera must not be null.
void restore_camera_matrices(Camera* camera)
{
    Sys3D& s = sys3d;
    s.projection_matrix = camera->get_projection_matrix();
    s.view_matrix = camera->get_view_matrix();
    s.set_transform(D3DTS_PROJECTION, s.projection_matrix);
    s.set_transform(D3DTS_VIEW, s.view_matrix);
    vshader_mark_stale(stale_projection | stale_view);
}

void send_stencil_mark(const Plane& p, Camera* camera)
{
    Sys3D& s = sys3d;
    if (s.stencil_bits < 4 || !(camera && camera->scene && camera->scene->get_option_bit4()) ||
        !s.device) {
        return;
    }
    // A plane that belongs to an actor takes the actor's mark, and its own stencil_mark is then
    // ignored.
    const bool marked = p.actor ? p.actor->get_stencil_mark() : p.stencil_mark != 0;
    // The mark is the top stencil bit alone: with 8 stencil bits the reference value is 128 for a
    // marked plane and 0 for others.
    s.device->SetRenderState(D3DRS_STENCILREF, marked ? 1u << (s.stencil_bits - 1) : 0u);
}

void set_d3d_material(const PlaneMaterial& m)
{
    // Runs one after another mostly share their colours: the last
    // conversion is kept.
    struct Converted
    {
        uint32_t diffuse, ambient, specular, emissive;
        float power;
        D3DMATERIAL9 d3d;
    };
    // All zero: what the conversion makes of zero colours and power.
    static Converted last{};
    // The power is compared by its bits, so a NaN equals itself and does not force a new
    // conversion for each run.
    if (m.diffuse != last.diffuse || m.ambient != last.ambient || m.specular != last.specular ||
        m.emissive != last.emissive || std::memcmp(&m.power, &last.power, sizeof m.power) != 0) {
        last.diffuse = m.diffuse;
        last.ambient = m.ambient;
        last.specular = m.specular;
        last.emissive = m.emissive;
        last.power = m.power;
        m.to_d3d_material(last.d3d);
    }
    // Only the conversion is saved by the kept copy; the material is handed to the device on every
    // call.
    if (sys3d.device) {
        sys3d.device->SetMaterial(&last.d3d);
    }
}

void set_stage_textures(const PlaneMaterial& m)
{
    Sys3D& s = sys3d;
    for (int i = 0; i < PlaneMaterial::texture_slots; ++i) {
        IDirect3DBaseTexture9* t = m.textures[i] ? m.textures[i]->base : nullptr;
        // The device is called only for stages that change. Code that sets a texture past this
        // function must update stage_texture too, or a needed change would be skipped here.
        if (s.stage_texture[i] != t) {
            s.stage_texture[i] = t;
            if (s.device) {
                s.device->SetTexture(static_cast<uint32_t>(i), t);
            }
        }
    }
}

void request_tint(const Plane& p, const PlaneMaterial& m)
{
    if (!(p.flags & Plane::flag_tint)) {
        return;
    }
    uint32_t c = 0;
    // Each of the four channels is multiplied on its own, with 255 as one: 0x80 times 0x80 gives
    // 16384 / 255 = 64, which is 0x40. Since the product never exceeds 255, no channel spills into
    // the next.
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (m.tint >> shift) & 0xFF;
        const uint32_t b = (p.tint >> shift) & 0xFF;
        c |= (a * b / 255) << shift;
    }
    sys3d.set_texture_factor(c);
}

// Gives the texture stage for the material's projected overlay, or -1 if there is none. The
// material bounds are tested before the per-material array is read.
int overlay_stage(const Plane& p, const PlaneMaterial& m, int material)
{
    const int mode = game_settings.cfg.shadow_mode;
    if ((mode != 2 && mode != 3) || !(m.overlay_alpha > 0.0f) || !p.texture_matrix_stages ||
        material < 0 || material >= p.material_count) {
        return -1;
    }
    const int32_t d = p.texture_matrix_stages[material];
    // Stages are 0 to 7; -1 is none.
    return d >= 0 && d < 8 ? d : -1;
}

void set_overlay(const Plane& p, int material, int stage)
{
    Sys3D& s = sys3d;
    s.set_transform(D3DTS_TEXTURE0 + static_cast<uint32_t>(stage), p.texture_matrices[material]);
    // The coordinates are generated from the camera-space position, transformed to four components
    // by the texture matrix and divided by the last one, which makes it a projection. The
    // vertices' own coordinates are not used for this stage.
    s.ttf_override[stage] = D3DTTFF_COUNT4 | D3DTTFF_PROJECTED;
    s.set_tss_texcoordindex(stage, static_cast<uint32_t>(stage) | D3DTSS_TCI_CAMERASPACEPOSITION);
}

// Undoes all three settings of set_overlay. Left in place, they would make the next run that uses
// this stage project its texture too.
void clear_overlay(int stage)
{
    Sys3D& s = sys3d;
    s.set_transform(D3DTS_TEXTURE0 + static_cast<uint32_t>(stage), matrix_identity());
    s.ttf_override[stage] = 0;
    s.set_tss_texcoordindex(stage, static_cast<uint32_t>(stage));
}

void send_shader_constants(const Plane& p, Camera* camera)
{
    if (p.vertex_format == 7) {
        p.upload_bones();
    }
    if (p.vertex_format != 8 || !p.frames || !sys3d.vshader || !camera ||
        !(camera->in_shadow_pass || camera->shadow_receiving)) {
        return;
    }
    for (int f = 0; f < 2; ++f) {
        // A plane of one frame has no frame 1: the identity stands in.
        D3DMATRIX m = f < p.frame_count ? p.frames[f].world : matrix_identity();
        // The transpose works in place, which is why the frame's matrix was copied first. It moves
        // the translation into the fourth element of the first three rows.
        vecmath::matrix_transpose(m);
        sys3d.vshader->set_constants(14 + f, 0, 3, &m._11);
    }
}

// The primitives run from s up to but not including e, with three index entries each, so primitive
// 10 starts at index 30.
void draw_primitives(const Plane& p, int32_t s, int32_t e, uint16_t low, uint16_t high)
{
    Sys3D& d = sys3d;
    if (e <= s) {
        return;
    }
    if (!p.dynamic) {
        // The range is inclusive: vertices 20 to 59 make 40. A reversed range gives zero instead
        // of wrapping around.
        const uint32_t vertices = high >= low ? static_cast<uint32_t>(high - low) + 1 : 0;
        d.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, low, vertices,
                                       static_cast<uint32_t>(3 * s), static_cast<uint32_t>(e - s));
        d.stats_frame[0] += static_cast<uint32_t>(e - s);
        return;
    }
    if (!p.has_lines) {
        d.draw_indexed(4, static_cast<uint32_t>(3 * s), static_cast<uint32_t>(e - s));
        return;
    }
    // Primitives are grouped only while neighbours have the same type, so they are still drawn in
    // their stored order.
    for (int32_t i = s; i < e;) {
        const int type = p.primitive_type(i);
        int32_t j = i + 1;
        while (j < e && p.primitive_type(j) == type) {
            ++j;
        }
        if (type == 1) {
            // Points whose vertices follow each other go in one call.
            for (int32_t g = i; g < j;) {
                int32_t h = g + 1;
                // Points with the vertices 5, 6, 7 and 9 become two calls, one of three points
                // from vertex 5 and one of a single point at vertex 9.
                while (h < j && p.indices[h].a == p.indices[h - 1].a + 1) {
                    ++h;
                }
                d.draw_primitives(1, p.indices[g].a, static_cast<uint32_t>(h - g));
                g = h;
            }
        } else if (type == 2) {
            // A line also takes up three index entries, so the pairs of two lines do not follow
            // each other and each line needs its own call.
            for (int32_t n = i; n < j; ++n) {
                d.draw_indexed(2, static_cast<uint32_t>(3 * n), 1);
            }
        } else {
            d.draw_indexed(4, static_cast<uint32_t>(3 * i), static_cast<uint32_t>(j - i));
        }
        i = j;
    }
}

// Moves each animated stage on by at most one frame per call; the current frame is not stored but
// read back from the number at the end of the texture's name.
void step_texture_effect(const Plane& p, Camera* camera, PlaneMaterial& m, int32_t kind)
{
    if (is_effect_kind(kind)) {
        const int effect = kind & 0xFFFF;
        const int sub = (kind >> 16) & 0xFF;
        const uint32_t now = game_sys.total_real_time;
        const int stages = std::min(effect_services().effect_stage_count(effect, sub),
                                    PlaneMaterial::texture_slots);
        for (int i = 0; i < stages; ++i) {
            const int32_t frames = effect_services().effect_frame_count(effect, sub, i);
            const char* base = effect_services().effect_base_name(effect, sub, i);
            // A stage with at most one frame keeps its texture.
            if (frames <= 1 || !base || !base[0]) {
                continue;
            }
            const char* current = m.textures[i] ? m.textures[i]->name : base;
            // For the base "fire", the name "fire12" gives frame 12. A name without the base or
            // without a number gives frame 1.
            int32_t f = 1;
            if (const char* at = find_name(current, base)) {
                // A number past the last frame counts as the last frame: the
                // durations are kept for the stage's frames only.
                const long n = std::strtol(at + std::strlen(base), nullptr, 10);
                f = static_cast<int32_t>(std::clamp<long>(n, 1, frames));
            }
            const uint32_t start = m.effect_slots ? m.effect_slots[i] : 0;
            // The subtraction is unsigned, so the elapsed time stays right when the clock wraps
            // around. A stage never stepped before counts from time 0.
            const float elapsed = static_cast<float>(now - start);
            const float duration = effect_services().effect_frame_duration(effect, sub, i, f);
            if (elapsed < duration) {
                continue;
            }
            char next[64];
            // After the last frame comes frame 1 again: with three frames, fire3 is followed by
            // fire1. At most 32 characters of the base are used, which leaves the number ample
            // room in the buffer.
            std::snprintf(next, sizeof next, "%.32s%d", base, f >= frames ? 1 : f + 1);
            // A frame nobody has loaded yet is read from its file only after
            // a longer wait, so that slow loads do not stall the animation.
            if (!texture_mgr.find(next) && elapsed < std::min(10.0f * duration, 500.0f)) {
                continue;
            }
            Texture* t = texture_mgr.load(
                next, p.reflection_mode == 2 ? TextureMgr::load_bump : TextureMgr::load_plain, 0,
                0);
            const int32_t saved_age = texture_mgr.initial_age;
            // initial_age belongs to the texture manager and is shared, so the changed value holds
            // for this one set_texture and is put back at once.
            texture_mgr.initial_age = -5000;
            m.set_texture(i, t);
            texture_mgr.initial_age = saved_age;
            texture_mgr.release(t);
            if (!m.effect_slots) {
                m.effect_slots = static_cast<uint32_t*>(MEM_GET_CLEAR(5 * sizeof(uint32_t)));
            }
            // The next frame is timed from now, not from when this one was due, so a delay is not
            // made up by rushing through frames.
            m.effect_slots[i] = now;
        }
    }
    if (p.reflection_mode == 2) {
        // The plane's centre is taken into the camera's space and its height is mirrored. The
        // camera must not be null here.
        const D3DMATRIX inverse = camera->get_inverse_world_matrix();
        D3DVECTOR point;
        vecmath::point_transform(point, p.centre, inverse);
        point.y = -point.y;
        sys3d.reflection_point = point;
    }
}

DefaultMaterial::~DefaultMaterial()
{
    // The material was built by hand in raw storage, so nothing releases its textures unless it is
    // done here; if get() was never called there is nothing to release.
    if (material_) {
        material_->release_textures();
    }
}

// Built on the first request only, so a draw whose runs all have a known material never pays for
// it.
PlaneMaterial& DefaultMaterial::get()
{
    if (!material_) {
        material_ = new (storage_) PlaneMaterial;
        material_->init();
    }
    return *material_;
}

} // namespace plane_draw

// ---- the draw

namespace {

using namespace plane_draw;

// One run with its material's states: states gives everything but the
// textures and the texture effect's slots, which come from textured.
void draw_run(Plane& p, Camera* camera, const Plane::Run& run, const PlaneMaterial& states,
              PlaneMaterial& textured, uint32_t plane_flags, const Plane::DrawMode& mode)
{
    Sys3D& s = sys3d;
    const bool is_range = mode.kind == Plane::DrawMode::range;
    // In range mode the asked material is used for the animation and overlay lookups, whatever
    // number the run carries.
    const int m = is_range ? mode.material : run.material;

    set_d3d_material(states);
    set_stage_textures(textured);
    s.set_blend_mode(static_cast<uint32_t>(states.blend_mode));
    s.set_shading_mode(static_cast<uint32_t>(states.shading_kind));
    // The step through 16 bits drops a sign extension: -1 is passed on as 0xFFFF, not 0xFFFFFFFF.
    s.set_texture_control(static_cast<uint32_t>(static_cast<uint16_t>(states.texture_control)));
    s.set_filter_group(static_cast<uint32_t>(states.filter_group));
    request_tint(p, states);
    s.set_shading_flags(s.filter_shading_flags(states.reflect_flags(camera) | plane_flags));
    s.set_material_flags(static_cast<uint32_t>(states.options));
    s.set_blend_override(sys3d.blend_override_value);

    s.light_map_requested =
        (p.flags2 & 0x02) && (states.material_flags & PlaneMaterial::flag_light_map) ? 1 : 0;
    // A light map needs the plane's flag, the material's flag and the device layer's permission. A
    // difference from the applied value marks the state as changed, so that the following apply
    // takes it up.
    s.light_map = s.light_map_requested & s.light_map_allowed;
    if (s.light_map != s.light_map_applied) {
        s.state_changed = 1;
    }

    // Most planes have no UV animation, texture effect or mirror point:
    // those steps are skipped without a call.
    if (p.uv_animation > 0) {
        p.apply_uv_animation(m);
    } else {
        s.clear_stage_animations();
    }
    if (s.vshader && vshader_current()) {
        // Kind 33 is scaled by the camera's depth scale: 1000 gives 0.5. Other kinds set 1.0
        // again, so the value of an earlier run does not carry over.
        sys3d.vshader->set_material_scale(
            states.shading_kind == 33 ? (camera ? camera->depth_scale : 0.0f) / 2000.0f : 1.0f);
    }
    if (is_effect_kind(states.shading_kind) || p.reflection_mode == 2) {
        step_texture_effect(p, camera, textured, states.shading_kind);
    }

    const int overlay = overlay_stage(p, states, m);
    if (overlay >= 0 && !is_range) {
        set_overlay(p, m, overlay);
    }
    // Kept to see whether apply_states switches a shader; if it does, the fog is set up again
    // below even for a range draw that leaves the transforms alone.
    const int32_t vs_before = s.vs_applied;
    const int32_t ps_before = s.ps_applied;
    s.apply_states();
    if (overlay >= 0 && mode.kind == Plane::DrawMode::full) {
        // The state apply may have replaced them.
        set_overlay(p, m, overlay);
    }
    const bool shader_changed = s.vs_applied != vs_before || s.ps_applied != ps_before;
    if (!is_range || mode.set_transforms || shader_changed) {
        const uint32_t f = s.applied.feature_flags;
        if ((f & (0x0E | dff_fog_off)) && !(f & dff_shadow_render)) {
            camera->apply_fog(s.fog_stage_applied);
        } else {
            camera->disable_fog();
        }
    }
    camera->apply_clip_planes();
    // A range draw sets its overlay only here, after the states, so apply_states cannot replace
    // it.
    if (overlay >= 0 && is_range) {
        set_overlay(p, m, overlay);
    }
    if (p.vertex_format == 7 || p.vertex_format == 8) {
        send_shader_constants(p, camera);
    }
    draw_primitives(p, run.start, run.end, run.low, run.high);
    if (overlay >= 0) {
        clear_overlay(overlay);
    }
}

// A camera pass counts the glowing materials it meets: the glow draws its
// mask only when there are some.
void count_glowing(const Plane& p, Camera* camera, int pass, const Plane::DrawMode& mode)
{
    // The glow pass itself and shadow passes add nothing, so the count reflects only what the
    // camera's ordinary passes met.
    if (!camera || pass == 3 || camera->in_shadow_pass) {
        return;
    }
    if (mode.kind == Plane::DrawMode::range) {
        if (mode.material >= 0 && mode.material < p.material_count &&
            in_pass(p.materials[mode.material], 3)) {
            ++camera->glow_count;
        }
        return;
    }
    for (int32_t i = 0; i < p.material_count; ++i) {
        if (in_pass(p.materials[i], 3)) {
            ++camera->glow_count;
        }
    }
}

bool some_material_matches(const Plane& p, int32_t filter)
{
    for (int32_t i = 0; i < p.material_count; ++i) {
        if (kind_matches(p.materials[i].shading_kind, filter)) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

// A plane's draw reads a few small blocks of its own that live apart in
// memory (materials, frames, run arrays, buffers); asked for together up
// front, their loads overlap instead of waiting on each other in turn.
void prefetch_draw_data(const Plane& p)
{
    // A sharing clone's run arrays are its source's, so their addresses come from geometry(); at
    // this point the clone's own pointers are still empty.
    const Plane& g = p.geometry();
    __builtin_prefetch(g.primitive_materials);
    __builtin_prefetch(g.material_ends);
    __builtin_prefetch(g.material_vertex_ranges);
    if (p.frames) {
        __builtin_prefetch(p.frames);
        __builtin_prefetch(reinterpret_cast<const char*>(p.frames) + 64);
    }
    if (p.materials) {
        // At most four materials are fetched, in steps of 64 bytes, which keeps the cost small for
        // a plane with many.
        const int n = p.material_count < 4 ? p.material_count : 4;
        const auto* m = reinterpret_cast<const char*>(p.materials);
        for (size_t b = 0; b < n * sizeof(PlaneMaterial); b += 64) {
            __builtin_prefetch(m + b);
        }
    }
    __builtin_prefetch(p.vertex_buffer);
    __builtin_prefetch(p.index_buffer);
}

} // namespace

void Plane::draw(Camera* camera, int pass, PlaneMaterial* given)
{
    prefetch_draw_data(*this);
    draw_with(camera, pass, given, DrawMode{});
}

// The cheap rejections come first, then the choice of a detail level, then buffers, transforms and
// runs. Once shadow_rule has passed, each way out must give the lights back.
void Plane::draw_with(Camera* camera, int pass, PlaneMaterial* given, const DrawMode& mode)
{
    const bool is_range = mode.kind == DrawMode::range;
    const bool is_kind = mode.kind == DrawMode::shading_kind;
    const bool filtering = is_kind && filter_active(mode.kind_filter);

    if (pass == 2 && opaque == 1) {
        return;
    }
    count_glowing(*this, camera, pass, mode);
    if (filtering && !some_material_matches(*this, mode.kind_filter)) {
        return;
    }
    if (!is_kind) {
        if (!has_material_kind(pass)) {
            return;
        }
        if (flags2 & 0x01) {
            camera->count_plane();
        }
    }
    bool suspended = false;
    if (!shadow_rule(*this, camera, suspended)) {
        return;
    }
    if (use_strips) {
        // Strips are never drawn: the index buffer is rebuilt from the index array.
        use_strips = 0;
        // Without the buffer, create_buffers finds it missing and builds a new one, even if the
        // primitives have not changed.
        if (index_buffer) {
            index_buffer->Release();
            index_buffer = nullptr;
        }
    }
    // The lights are given back before the call, because the chosen level runs shadow_rule again
    // and suspends them itself. Materials passed in by the caller go along only in shading-kind
    // mode.
    if (Plane* lod = lod_for(camera)) {
        restore_lights(camera, suspended);
        lod->draw_with(camera, pass, is_kind ? given : nullptr, mode);
        return;
    }
    create_buffers();
    refresh_tangents(pass);
    if (is_kind && !has_material_kind(pass)) {
        restore_lights(camera, suspended);
        return;
    }
    PlaneMaterial* mats = given && !is_range ? given : materials;
    if (pass == 1 && reflection_mode == 1) {
        reflection_step();
    }

    // From here to return_source_fields there must be no early return, or a clone would keep its
    // source's pointers.
    borrow_source_fields();
    if (!is_range || mode.set_transforms) {
        set_world_transform(*this, camera, mode.kind == DrawMode::full, true);
    }
    bind_buffers();
    send_stencil_mark(*this, camera);
    const uint32_t plane_flags =
        shading_flags(camera) | (camera ? camera->get_shading_flags() : 0u);

    DefaultMaterial fallback;
    if (is_range) {
        Run run{};
        if (material_run(*this, mode.material, run)) {
            PlaneMaterial& own = materials[mode.material];
            // An override replaces the states and decides the pass, while the textures and effect
            // timing still come from the plane's own material.
            const PlaneMaterial& states = mode.override_material ? *mode.override_material : own;
            if (in_pass(states, pass)) {
                draw_run(*this, camera, run, states, own, plane_flags, mode);
            }
        }
    } else {
        for (int32_t s = 0; s < primitive_count;) {
            const Run run = run_from(*this, s);
            // The position moves on before the tests below, so a skipped run cannot make the loop
            // repeat forever.
            s = run.end;
            // Given materials are indexed like the plane's own, so the caller's array needs
            // material_count entries.
            PlaneMaterial& m = run.material < material_count ? mats[run.material] : fallback.get();
            if (!in_pass(m, pass) ||
                (filtering && !kind_matches(m.shading_kind, mode.kind_filter))) {
                continue;
            }
            draw_run(*this, camera, run, m, m, plane_flags, mode);
        }
    }
    return_source_fields();

    if (mode.kind == DrawMode::full && frames && frame_mode == 6 &&
        !(camera && camera->direct_matrix)) {
        restore_camera_matrices(camera);
    }
    restore_lights(camera, suspended);
}
