// The camera's render driver: the path by shading level, the planar
// reflections near the eye, the device transforms and clears, and the
// scene's passes between BeginScene and EndScene.
#include "en/GameSettings.h"
#include "en/Sysen.h"
#include "en3d/Camera.h"
#include "en3d/Fog.h"
#include "en3d/GlowFx.h"
#include "en3d/Light.h"
#include "en3d/PShader.h"
#include "en3d/Plane.h"
#include "en3d/Reorder.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/ScreenGrabFx.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/VShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The shadow-rank limits of shading levels 0 to 5.
constexpr int32_t shadow_rank_limits[6] = {0, 10, 20, 30, 30, 0};

int shading_level()
{
    return game_settings.cfg.effect_level;
}

// Reads the camera's device_ fields, so update_matrices has to run first. The copies in sys3d must
// change together with the device, and the stale marks make the shader constants built from the
// two matrices be sent again.
void set_device_transforms(Camera& c)
{
    sys3d.set_transform(D3DTS_VIEW, c.device_view);
    sys3d.view_matrix = c.device_view;
    sys3d.set_transform(D3DTS_PROJECTION, c.device_projection);
    sys3d.projection_matrix = c.device_projection;
    vshader_mark_stale(VShader::stale_view | VShader::stale_projection);
    if (sys3d.device) {
        sys3d.device->SetViewport(&c.device_viewport);
    }
}

// The vertex shaders read the camera being drawn (shadow constants and the
// depth-map switch) between these two.
void set_shader_camera(Camera* c)
{
    if (sys3d.vshader) {
        sys3d.vshader->camera = c;
    }
    // The pixel-shader manager picks its shadow folder and textures by it.
    if (sys3d.pshader) {
        sys3d.pshader->set_camera(c);
    }
}

// A value of -1 means that no shader is applied. apply_clip_planes tests vs_applied >= 0 to pick
// its set of planes, so an index left over from the last frame would mislead it.
void reset_shader_caches()
{
    sys3d.vs_switches = 0;
    sys3d.ps_switches = 0;
    sys3d.vs_applied = -1;
    sys3d.ps_applied = -1;
}

// Stored reflection matrices of render-target textures drawn once: a
// texture made again (a new device object) is drawn again.
struct DrawnReflection
{
    const Texture* texture;
    const IDirect3DBaseTexture9* object;
    D3DMATRIX matrix;
};
// Shared by the cameras and kept from frame to frame. update_reflections adds an entry after a
// successful draw and afterwards copies the stored matrix instead of drawing.
std::vector<DrawnReflection> drawn_reflections;

// The result points into the vector, so it holds only until the next push_back; the caller copies
// the matrix at once.
DrawnReflection* find_drawn(const Texture* t)
{
    for (DrawnReflection& d : drawn_reflections) {
        if (d.texture == t && d.object == t->base) {
            return &d;
        }
    }
    return nullptr;
}

} // namespace

// Fog needs the camera's switch, a Fog object and at least one of the two tested kinds. If the
// object exists but another condition fails, it is disabled, so that fog set by an earlier draw
// does not stay on.
void Camera::apply_fog(int32_t stage)
{
    if (fog_enabled && fog && (Fog::supported_kinds() & (0x2 | 0x800))) {
        fog->apply(fog_mode, stage, this);
    } else if (fog) {
        fog->disable();
    }
}

void Camera::disable_fog()
{
    if (fog) {
        fog->disable();
    }
}

// Raises the clip state to pending, which makes the next apply_clip_planes upload the planes. A
// state already at or above pending is kept, so planes the device holds are not sent twice.
void Camera::begin_scene_states()
{
    if (device_clip_state < clip_state_pending && sys3d.user_clip_planes > 0) {
        device_clip_state = clip_state_pending;
    }
}

// Can be called before any draw: it uploads when the state is pending or when drawing has changed
// between fixed function and vertex shaders since the last upload.
void Camera::apply_clip_planes()
{
    if (device_clip_state < clip_state_pending || !sys3d.device) {
        return;
    }
    // Direct3D 9 takes clip planes in world space for the fixed pipeline but in clip space under a
    // vertex shader. The camera therefore keeps two sets, and a switch between the pipelines needs
    // a new upload.
    const bool shaders = sys3d.vs_applied >= 0;
    if ((device_clip_state == clip_state_fixed && !shaders) ||
        (device_clip_state == clip_state_shader && shaders)) {
        return;
    }
    for (int n = 0; n < max_clip_planes; ++n) {
        if (device_clip_mask & (1 << n)) {
            const D3DXPLANE& p = shaders ? device_clip_shader[n] : device_clip_world[n];
            sys3d.device->SetClipPlane(static_cast<uint32_t>(n), &p.a);
        }
    }
    // The mask has one bit per plane. With 5, the loop uploads planes 0 and 2, and the same value
    // enables just those two.
    sys3d.set_rs_clipplaneenable(static_cast<uint32_t>(device_clip_mask));
    device_clip_state = shaders ? clip_state_shader : clip_state_fixed;
}

// Turns off plane clipping for whatever is drawn next. State 0 records that no planes are in
// force, so a second call does nothing.
void Camera::end_scene_states()
{
    if (device_clip_state != 0 && sys3d.user_clip_planes > 0) {
        sys3d.set_rs_clipplaneenable(0);
        device_clip_state = 0;
    }
}

// A light casts when its rank is not zero and does not exceed the limit of the shading level. At
// level 1 the limit is 10, so rank 10 casts and rank 20 does not; at level 2 both do. The range
// test on the level also guards the table index.
bool Camera::light_casts_shadow(const Light* light) const
{
    const int level = shading_level();
    if (level <= 0 || level > 5 || no_shadows || !light) {
        return false;
    }
    return light->shadow_level != 0 && light->shadow_level <= shadow_rank_limits[level];
}

// A camera that owns a glow object hands it the whole frame, even when the glow has been switched
// off, since set_glow keeps the object.
void Camera::draw(int32_t with_billboards)
{
    if (glow) {
        glow->render(this, with_billboards);
        return;
    }
    draw_scene(with_billboards);
}

// Levels 1 to 4 take the shadow path. Level 0, level 5 and values outside the table take the plain
// one.
void Camera::draw_scene(int32_t with_billboards)
{
    const int level = shading_level();
    if (level >= 1 && level <= 4) {
        render_with_shadows(with_billboards);
    } else {
        render(with_billboards);
    }
}

// Steers the distance by the count of the previous frame, so both render paths call it before they
// set drawn_counted to zero. A count equal to the target leaves the distance alone.
void Camera::update_adaptive_distance()
{
    if (!adaptive_on) {
        return;
    }
    // Zero means not started yet, and the first call begins at the maximum.
    if (adaptive_distance == 0.0f) {
        adaptive_distance = adaptive_distance_max;
    } else if (drawn_counted < counted_target) {
        // Steps of 100 are clamped at both ends: with a maximum of 3000, 2950 grows to 3000 and
        // not 3050. In the branch below, 60 shrinks to 10 and not to -40.
        adaptive_distance = std::min(adaptive_distance + 100.0f, adaptive_distance_max);
    } else if (drawn_counted > counted_target) {
        adaptive_distance = std::max(adaptive_distance - 100.0f, 10.0f);
    }
}

bool Camera::reflections_due() const
{
    return reflections && scene_glow_pass != 2 && scene_glow_pass != 3;
}

namespace {

// Steps 2 to 8 of a frame: reflections, fog, transforms, fog colour, clear.
void prepare_frame(Camera& c, bool with_shadows)
{
    const int quality = game_settings.cfg.water_quality;
    if ((quality == 2 || quality == 3) && sys3d.depth_buffer.object && c.scene &&
        c.scene->is_ready()) {
        // The hook runs before reflections_due is asked, so a change it makes to the camera's
        // reflection settings counts in this frame.
        if (c.on_before_reflections) {
            c.on_before_reflections(&c);
        }
        if (c.reflections_due()) {
            c.update_reflections();
        }
    }
    // The reflections drew with their own cameras: every constant is resent.
    vshader_mark_stale(~0u);
    if (c.fog) {
        c.fog->refresh();
    }
    // Must come before set_device_transforms, which copies the matrices this call works out.
    c.update_matrices();
    set_device_transforms(c);
    // Without a hook the fog colour stays black with zero alpha.
    Color fog_colour{0, 0, 0, 0};
    if (c.on_fog_color) {
        c.on_fog_color(&c, &fog_colour);
    }
    c.set_fog_color(fog_colour);
    if (!(c.clear_target || c.clear_depth) || !sys3d.device) {
        return;
    }
    uint32_t flags = 0;
    D3DCOLOR colour = 0;
    if (c.clear_target) {
        flags |= D3DCLEAR_TARGET;
        Plane* sky = c.scene ? c.scene->sky_plane : nullptr;
        // The material count is tested first, because a sky plane without materials has no entry 0
        // to read.
        const bool sky_colour = Scene::sky_fog_enabled && sky && sky->material_count > 0 &&
                                sky->materials[0].shading_kind == 23;
        if (sky_colour && !with_shadows) {
            Color k = fog_colour;
            k.a = 0;
            colour = color_to_argb(k);
        } else {
            // Writes the alpha into the camera's own background, where it stays after the frame:
            // 255 on the shadow path with a sky plane, otherwise 0.
            c.background.a = with_shadows && c.scene && c.scene->sky_plane ? 255 : 0;
            // The record holds red first; the clear takes a packed colour.
            colour = color_to_argb(c.background);
        }
    }
    if (c.clear_depth) {
        flags |= D3DCLEAR_ZBUFFER;
        // Direct3D rejects a clear that asks for stencil when the depth buffer has no stencil
        // bits, and then nothing would be cleared.
        if (sys3d.stencil_bits > 0) {
            flags |= D3DCLEAR_STENCIL;
        }
    }
    // A null rectangle list clears the current viewport, which is why set_device_transforms has to
    // come earlier.
    sys3d.device->Clear(0, nullptr, flags, colour, 1.0f, 0);
}

} // namespace

// The plain path. Reflections and the clear are finished before BeginScene, since Direct3D scenes
// cannot nest. If the scene cannot begin, the clear has already happened but previous_view keeps
// its old value.
HRESULT Camera::render(int32_t with_billboards)
{
    update_adaptive_distance();
    drawn_counted = 0;
    reset_shader_caches();
    pass_count = 5;
    prepare_frame(*this, false);
    if (!scene || !scene->is_ready() || !sys3d.device || FAILED(sys3d.device->BeginScene())) {
        return D3DERR_INVALIDCALL;
    }
    // Held for the length of the scene and released after EndScene, in step with the other passes
    // here.
    matrices_locked = 1;
    set_shader_camera(this);
    scene->render(this);
    if (with_billboards == 1) {
        scene->draw_billboards(this);
    }
    set_shader_camera(nullptr);
    const HRESULT hr = sys3d.device->EndScene();
    previous_view = view;
    matrices_locked = 0;
    return hr;
}

void Camera::render_with_shadows(int32_t with_billboards)
{
    update_adaptive_distance();
    drawn_counted = 0;
    reset_shader_caches();
    // Asks for vertex shaders 1.1 and pixel shaders 1.4 or later. Pixel shader 1.3 fails the test,
    // while 2.0 passes on its major number alone.
    const bool shaders = sys3d.vs_major > 1 || (sys3d.vs_major == 1 && sys3d.vs_minor >= 1);
    const bool pixel = sys3d.ps_major > 1 || (sys3d.ps_major == 1 && sys3d.ps_minor >= 4);
    if (!sys3d.shadow_depth_buffer.object || !shaders || !pixel || !sys3d.vshader) {
        // The settings drop to the plain path; the next frame takes it.
        game_settings.select_mode(0);
        return;
    }
    prepare_frame(*this, true);
    set_shader_camera(this);
    // Without a gate the maps are drawn each frame. A gate that answers false skips the maps, but
    // the scene pass below still runs.
    if (!shadow_gate || shadow_gate(this)) {
        render_shadow_maps();
    }
    render_scene_with_shadows(with_billboards);
    set_shader_camera(nullptr);
    previous_view = view;
}

void Camera::render_shadow_maps()
{
    if (!scene) {
        return;
    }
    for (Light* l : scene->lights) {
        // light_casts_shadow also covers no_shadows and the shading level, so this loop need not
        // test them.
        if (l->is_enabled() && light_casts_shadow(l)) {
            render_shadow_map(l);
        }
    }
}

void Camera::render_scene_with_shadows(int32_t with_billboards)
{
    if (fog) {
        fog->refresh();
    }
    // render_shadow_map leaves both flags at 0, so receiving has to be switched on here, after the
    // maps. It is switched off again at the end even if the scene could not begin.
    in_shadow_pass = 0;
    shadow_receiving = 1;
    // Forces a full rebuild, and the transforms and viewport are then sent again, because the map
    // passes have used the device in between.
    invalidate_matrices();
    update_matrices();
    set_device_transforms(*this);
    if (scene && sys3d.device && SUCCEEDED(sys3d.device->BeginScene())) {
        matrices_locked = 1;
        scene->render(this);
        if (with_billboards == 1) {
            scene->draw_billboards(this);
        }
        sys3d.device->EndScene();
        matrices_locked = 0;
    }
    in_shadow_pass = 0;
    shadow_receiving = 0;
}

// Draws the billboards in a scene of their own. It neither clears nor sets transforms, so the
// target and matrices must already be in place.
HRESULT Camera::render_late_pass()
{
    if (!scene || !sys3d.device || FAILED(sys3d.device->BeginScene())) {
        return D3DERR_INVALIDCALL;
    }
    matrices_locked = 1;
    scene->draw_billboards(this);
    const HRESULT hr = sys3d.device->EndScene();
    matrices_locked = 0;
    return hr;
}

// Goes through the visible sectors near the eye and gives each qualifying plane material a
// reflection matrix, either freshly drawn or taken from drawn_reflections.
void Camera::update_reflections()
{
    if (!scene) {
        return;
    }
    std::vector<SceneSector*> sectors;
    if (scene->find_visible_sectors(this, sectors) == 0) {
        return;
    }
    const D3DVECTOR e = get_position();
    for (std::size_t k = sectors.size(); k-- > 0;) {
        SceneSector* s = sectors[k];
        if (!s->has_planes()) {
            continue;
        }
        const Box3& b = s->box;
        // An eye inside the box in x and y skips the distance test. Height is not looked at.
        if (e.x < b.min.x || e.x > b.max.x || e.y < b.min.y || e.y > b.max.y) {
            const float edges[4][4] = {{b.min.x, b.min.y, b.max.x, b.min.y},
                                       {b.max.x, b.min.y, b.max.x, b.max.y},
                                       {b.max.x, b.max.y, b.min.x, b.max.y},
                                       {b.min.x, b.max.y, b.min.x, b.min.y}};
            float d = 1e30f;
            for (const auto& g : edges) {
                // Takes the nearest of the four sides as a squared distance with the fraction cut
                // off. For a box from 0 to 10 on both axes and an eye at (13, 5), the result is 9,
                // and the limit must be greater than 9.
                d = std::min(d, std::trunc(segment_distance_sq(g[0], g[1], g[2], g[3], e.x, e.y)));
            }
            if (!(reflection_max_distance_sq() > d)) {
                continue;
            }
        }
        for (int i = 0; i < s->plane_count(); ++i) {
            Plane* p = s->get_plane(i);
            if (!p->is_drawable() || !p->has_alpha() ||
                (p->frame_mode == 3 && !Scene::detail_planes_enabled)) {
                continue;
            }
            for (int32_t m = p->material_count - 1; m >= 0; --m) {
                const PlaneMaterial& mat = p->materials[m];
                // Written as a negated test so that a NaN alpha is skipped as well.
                if (!(mat.overlay_alpha > 0.0f)) {
                    continue;
                }
                int stage = p->texture_matrix_stages && p->texture_matrix_stages[m] >= 0
                                ? p->texture_matrix_stages[m]
                                : 0;
                // With this bit set, the first slot holding a render target wins over the stored
                // stage. If no slot holds one, the earlier choice stands.
                if (mat.shading_kind & 0x1000000) {
                    for (int t = 0; t < PlaneMaterial::texture_slots; ++t) {
                        if (mat.textures[t] && mat.textures[t]->kind == Texture::kind_target) {
                            stage = t;
                            break;
                        }
                    }
                }
                Texture* tex = mat.textures[stage];
                if (!tex) {
                    continue;
                }
                // Materials that share a texture share one drawing: the later ones just copy its
                // matrix.
                if (const DrawnReflection* d = find_drawn(tex)) {
                    p->texture_matrices[m] = d->matrix;
                    p->texture_matrix_stages[m] = stage;
                    continue;
                }
                auto* target = static_cast<IDirect3DTexture9*>(tex->base);
                D3DMATRIX matrix;
                if (tex->kind == Texture::kind_target && target &&
                    p->render_reflection(m, this, target, matrix)) {
                    p->texture_matrices[m] = matrix;
                    p->texture_matrix_stages[m] = stage;
                    // Stored only after success, so a reflection that failed is tried again on the
                    // next call.
                    drawn_reflections.push_back({tex, tex->base, matrix});
                }
            }
        }
    }
}

void Camera::draw_batched()
{
    update_matrices();
    if (reorder && scene) {
        reorder->begin_frame();
        scene->draw_visible(reorder, this);
        reorder->end_frame();
    }
}

// The camera owns the Reorder object. Asking for the state it is already in does nothing, and
// draw_batched draws nothing while there is none.
void Camera::set_batching(bool on)
{
    if (on && !reorder) {
        reorder = new Reorder;
        reorder->acquire_pools();
    } else if (!on && reorder) {
        delete reorder;
        reorder = nullptr;
    }
}

// Creates the glow object even when asked to switch off, and from then on draw goes through it.
bool Camera::set_glow(uint8_t on)
{
    if (!glow) {
        glow = new GlowFx;
    }
    return glow->set_enabled(on != 0);
}

void Camera::create_screen_grab()
{
    if (!grab) {
        grab = new ScreenGrabFx;
        // The size is taken from the camera at creation; a later call finds the object and does
        // not set it up again.
        grab->setup(width, height);
    }
}

void Camera::enable_screen_grab(bool on)
{
    if (on && !grab) {
        create_screen_grab();
    }
    // Switching off a camera that never grabbed makes nothing.
    if (grab) {
        grab->set_switch(on ? 1 : 0);
    }
}

void* Camera::get_screen_grab_texture() const
{
    return grab ? grab->grab_tex : nullptr;
}

// Both answer none while there is no grabbed texture to work with.
Camera* Camera::begin_screen_grab()
{
    if (!grab || !grab->grab_tex) {
        return nullptr;
    }
    // Returns the camera without starting anything when the switch is off or a grab is already
    // running, so a repeated begin is harmless.
    if (!grab->get_switch() || grab_active) {
        return this;
    }
    grab_active = 1;
    return this;
}

Camera* Camera::end_screen_grab()
{
    if (!grab || !grab->grab_tex) {
        return nullptr;
    }
    if (!grab->get_switch()) {
        return this;
    }
    if (grab->is_active()) {
        grab->draw();
        grab->after_draw();
    }
    // Cleared even if the grab was not active and nothing was drawn, so that the next begin can
    // start afresh.
    grab_active = 0;
    return this;
}
