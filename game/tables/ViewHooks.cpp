/*
 * Fills in view-dependent state from game data: unit look-at, cached water cameras, a scattering
 * colour and the framing of the shadow view. The functions are independent of each other and take
 * what they need from the shared globals for floors, pools, lights, camera limits and the world
 * view. The colour and shadow functions write their results through the pointer they are given.
 * Whether a floor is in focus decides which zoom limits and shadow angles apply.
 */
#include "tables/ViewHooks.h"

#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Color.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Scene.h"
#include "enfx/LightSys.h"
#include "enfx/Water.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "ilib/Misc.h"
#include "units/Unit.h"
#include "world/CamLimits.h"
#include "world/WorldView.h"

#include <cmath>

namespace {

constexpr int32_t scattering_sky = 23;
constexpr float scatter_distance = 2000.0f;
constexpr float rayleigh_phase = 5.9683104f; // 100 x 3 / (16 pi)
constexpr float mie_phase = 7.957747f;       // 100 / (4 pi)
constexpr float floor_shadow_heading = 1.0471976f;
constexpr float floor_shadow_pitch = 0.6981317f;

Floor* current_floor()
{
    return floor_list.get(world_view.focus_floor);
}

// Equal ends give the first value: the settings may hold one factor for
// every zoom.
float lerp(float x, float x0, float x1, float y0, float y1)
{
    // The result is not clamped, so x outside x0..x1 extrapolates: with x0 = 10, x1 = 20, y0 = 1,
    // y1 = 3, an x of 15 gives 2 and 25 gives 4.
    if (x1 == x0) {
        return y0;
    }
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

uint8_t colour_byte(float v)
{
    const float b = v * 255.0f;
    // The negated test also catches NaN, which fails every comparison and must not reach the cast.
    // The cast truncates: 0.5 becomes 127.
    if (!(b > 0.0f)) { // below 0, and what no light gives
        return 0;
    }
    return b > 255.0f ? 255 : static_cast<uint8_t>(b);
}

bool scene_has_scattering_sky(const Camera& camera)
{
    // Only the sky's first material decides.
    const Plane* sky = camera.scene ? camera.scene->sky_plane : nullptr;
    return sky && sky->material_count > 0 && sky->materials &&
           sky->materials[0].shading_kind == scattering_sky;
}

} // namespace

void actor_collect_hook(Actor* actor, Camera*, int, Plane**, int, Frame*)
{
    GameObject* owner = actor ? actor->owner : nullptr;
    // The kind test spares other owners the cast.
    if (!owner || owner->kind != GameObject::kind_unit) {
        return;
    }
    if (auto* unit = dynamic_cast<Unit*>(owner)) {
        unit->update_look_at();
    }
}

void view_water_hook(Camera*)
{
    for (int32_t n = 1; n <= pool_sys.count(); ++n) {
        const Pool* pool = pool_sys.get(n);
        if (Water* w = pool ? pool->get_water() : nullptr)
            w->near_camera_valid = 0;
    }
    // The focused floor names its own pool, looked up apart from the loop; clearing the flag twice
    // does no harm.
    if (Floor* floor = current_floor(); floor) {
        const Pool* pool = pool_sys.get(floor->pool);
        if (Water* w = pool ? pool->get_water() : nullptr)
            w->near_camera_valid = 0;
    }
}

void view_scatter_colour_hook(Camera* camera, Color* colour)
{
    if (!colour) {
        return;
    }
    *colour = Color{0, 0, 0, 0};
    // Leaving here keeps the colour at zero with alpha 0; a computed colour has alpha 255.
    if (!camera || !scene_has_scattering_sky(*camera)) {
        return;
    }
    const D3DMATRIX& world = camera->get_world_matrix();
    D3DVECTOR v{world._31, world._32, 0.0f};
    vector_normalize_copy(v, v);

    // The offsets below index one flat float array, so they must change together with its layout.
    const float* p = light_sys.current.scatter.v;
    const float* A = p + 3;
    const float* B = p + 6;
    const float* C = p + 9;
    const float* S = p + ScatterParams::sun_dir;
    const float* sun = p + ScatterParams::sun_colour;
    const float intensity1 = p[ScatterParams::sun_intensity];
    const float kR = p[19], kM = p[20], intensity2 = p[21], g = p[22], kE = p[23];

    const float c = v.x * S[0] + v.y * S[1] + v.z * S[2];
    const double phase_base = (1.0f + g) + 2.0f * g * c;
    const float mie_shape = static_cast<float>((1.0f - g * g) / std::pow(phase_base, 1.5));
    float out[3];
    for (int i = 0; i < 3; ++i) {
        const float beta_r = A[i] * 100.0f * kR;
        // C adds only to the extinction, while B also feeds the scattered light. The factor 100
        // here is already inside the two phase constants used below.
        const float beta_m = (B[i] + C[i]) * 100.0f * kM;
        const float e = (beta_r + beta_m) * kE;
        const float rayleigh = A[i] * rayleigh_phase * kR * (1.0f + c * c);
        const float mie = B[i] * mie_phase * kM * mie_shape;
        // Without extinction the light gathers over the whole distance.
        const float gathered =
            e != 0.0f ? (1.0f - std::exp(-e * scatter_distance)) / e : scatter_distance;
        out[i] = (rayleigh + mie) * gathered * sun[i] * intensity1 * intensity2;
    }
    colour->r = colour_byte(out[0]);
    colour->g = colour_byte(out[1]);
    colour->b = colour_byte(out[2]);
    colour->a = 255;
}

void view_shadow_hook(Camera* camera, Camera*, CameraView* shadow_view)
{
    if (!camera || !shadow_view) {
        return;
    }
    const CameraView& state = camera->get_view();
    const CameraLimits& l = camera_limits;
    const bool on_floor = current_floor() != nullptr;
    // Tested first, so floor walking gets a fixed scale whatever the camera's kind.
    if (world_view.current_view() == WorldView::view_floor_walk) {
        shadow_view->ortho_scale = 1.0f;
    } else if (state.kind == 1) {
        const float zoom = state.ortho_scale;
        // Outside, the interpolated factor multiplies the zoom: a factor of 1.5 at zoom 2 gives 3.
        shadow_view->ortho_scale = on_floor ? zoom
                                            : lerp(zoom, l.topdown_min_zoom, l.topdown_max_zoom,
                                                   l.topdown_shadow_min, l.topdown_shadow_max) *
                                                  zoom;
    } else {
        const float d = state.distance;
        const float factor =
            on_floor ? lerp(d, l.min_zoom_int, l.max_zoom_int, l.shadow_min_int, l.shadow_max_int)
                     : lerp(d, l.min_zoom_ext, l.max_zoom_ext, l.shadow_min, l.shadow_max);
        // Unlike the branches above, this scales the value already in the shadow view, so the
        // caller must have set it, and a second call would scale it again.
        shadow_view->ortho_scale *= factor;
    }
    if (on_floor) {
        shadow_view->heading = floor_shadow_heading;
        shadow_view->pitch = floor_shadow_pitch;
    } else {
        shadow_view->heading = Misc::round_to_decimals(shadow_view->heading, 3, 0);
    }
}
