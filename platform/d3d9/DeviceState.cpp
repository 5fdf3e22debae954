/*
 * Answers the state calls of a device from memory: a Set checks its arguments, stores the value
 * and then calls the matching hook, and a Get copies the stored value out. A refused call changes
 * nothing and reaches no hook. Because the store comes first, a hook reads the new value from the
 * fields; where the old one matters it is passed along. Defaults come from reset_states(), which
 * the constructor runs and a back end can run again, and which calls no hooks.
 */
#include "d3d9/DeviceState.h"

#include "d3d9/D3D9Defaults.h"

#include <algorithm>
#include <cstring>

namespace {

// The braces zero all sixteen floats first, so that setting the diagonal is enough.
D3DMATRIX identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

} // namespace

DeviceState::DeviceState(const D3DDEVICE_CREATION_PARAMETERS& creation,
                         const DeviceStateLimits& limits)
    : creation_(creation), limits_(limits)
{
    // transform() checks world indices against this limit alone, so it must not exceed the array:
    // a back end asking for 300 matrices gets 256.
    limits_.world_matrices = std::min(limits_.world_matrices, world_slots);
    // Linear ramp over the full 16-bit range: 257 = 65535 / 255, so 0 gives 0, 128 gives 32896 and
    // 255 gives exactly 65535.
    for (uint32_t i = 0; i < 256; ++i)
        gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = uint16_t(i * 257);
    // Safe to call during construction since it calls no virtual function. The Z test starts off
    // here; a back end with a depth buffer calls it again with true.
    reset_states(false);
}

// Leaves the gamma ramp, the cursor flag and forced_level as they were. No hook runs, so a back
// end that tracks what to send must mark everything itself afterwards.
void DeviceState::reset_states(bool auto_depth)
{
    d3d9_default_render_states(rs_, auto_depth);
    for (uint32_t s = 0; s < d3d9_max_texture_stages; ++s)
        d3d9_default_stage_states(s, tss_[s]);
    for (uint32_t s = 0; s < d3d9_max_samplers; ++s)
        d3d9_default_sampler_states(samp_[s]);
    view_ = proj_ = identity();
    std::fill(std::begin(world_), std::end(world_), identity());
    std::fill(std::begin(texm_), std::end(texm_), identity());
    // Forgets the lights altogether instead of disabling them: GetLight fails again for each index
    // until it is set or enabled anew.
    lights_.clear();
    material_ = D3DMATERIAL9{};
    std::memset(clip_planes_, 0, sizeof clip_planes_);
}

HRESULT DeviceState::TestCooperativeLevel()
{
    return forced_level;
}

HRESULT DeviceState::GetDeviceCaps(D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HRESULT DeviceState::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    *params = creation_;
    return D3D_OK;
}

void DeviceState::SetGammaRamp(uint32_t swap_chain, uint32_t, const D3DGAMMARAMP* ramp)
{
    // There is no result to report a refusal with, so a bad call is dropped silently. The flags
    // argument is ignored.
    if (swap_chain != 0 || !ramp)
        return;
    gamma_ = *ramp;
    on_gamma_ramp();
}

void DeviceState::GetGammaRamp(uint32_t swap_chain, D3DGAMMARAMP* ramp)
{
    if (swap_chain == 0 && ramp)
        *ramp = gamma_;
}

D3DMATRIX* DeviceState::transform(uint32_t state)
{
    if (state == D3DTS_VIEW)
        return &view_;
    if (state == D3DTS_PROJECTION)
        return &proj_;
    // The first test keeps the unsigned subtraction from wrapping for states below D3DTS_WORLD.
    // With a limit of 4, D3DTS_WORLD + 3 is kept and D3DTS_WORLD + 4 ends at the null return.
    if (state >= D3DTS_WORLD && state - D3DTS_WORLD < limits_.world_matrices)
        return &world_[state - D3DTS_WORLD];
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        return &texm_[state - D3DTS_TEXTURE0];
    return nullptr;
}

HRESULT DeviceState::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    // The lookup does not touch the matrix argument, so one test can cover both a null matrix and
    // an unknown state.
    D3DMATRIX* slot = transform(state);
    if (!matrix || !slot)
        return D3DERR_INVALIDCALL;
    *slot = *matrix;
    on_transform(state);
    return D3D_OK;
}

HRESULT DeviceState::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    const D3DMATRIX* slot = transform(state);
    if (!matrix || !slot)
        return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

HRESULT DeviceState::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (!viewport || !viewport_fits(*viewport))
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    on_viewport();
    return D3D_OK;
}

HRESULT DeviceState::GetViewport(D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT DeviceState::SetMaterial(const D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    material_ = *material;
    on_material();
    return D3D_OK;
}

HRESULT DeviceState::GetMaterial(D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = material_;
    return D3D_OK;
}

HRESULT DeviceState::SetLight(uint32_t index, const D3DLIGHT9* light)
{
    // The type check also refuses a zero-filled light, whose type lies below D3DLIGHT_POINT.
    if (!light || index > limits_.last_light || light->Type < D3DLIGHT_POINT ||
        light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    if (light->Range < 0.0f &&
        (light->Type != D3DLIGHT_DIRECTIONAL || limits_.directional_range_checked))
        return D3DERR_INVALIDCALL;
    // Creates the entry if the index is new, disabled at first; an existing light keeps its
    // enabled flag.
    lights_[index].light = *light;
    on_light(index);
    return D3D_OK;
}

HRESULT DeviceState::GetLight(uint32_t index, D3DLIGHT9* light)
{
    // No check against last_light is needed: an index beyond it is not found in the map.
    auto it = lights_.find(index);
    if (!light || it == lights_.end())
        return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT DeviceState::LightEnable(uint32_t index, bool enable)
{
    if (index > limits_.last_light)
        return D3DERR_INVALIDCALL;
    auto it = lights_.find(index);
    // This also happens when enable is false, so disabling an unknown light makes it readable
    // through GetLight.
    if (it == lights_.end()) {
        // A light enabled before it was set is the default one: white,
        // directional, pointing along +z.
        Light l;
        l.light.Type = D3DLIGHT_DIRECTIONAL;
        l.light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        l.light.Direction = {0.0f, 0.0f, 1.0f};
        it = lights_.emplace(index, l).first;
    }
    // Taken before the store, so that the hook can tell a real change from a repeat; false for a
    // light just created.
    const bool previous = it->second.enabled;
    it->second.enabled = enable;
    on_light_enable(index, previous);
    return D3D_OK;
}

HRESULT DeviceState::GetLightEnable(uint32_t index, bool* enable)
{
    auto it = lights_.find(index);
    if (!enable || it == lights_.end())
        return D3DERR_INVALIDCALL;
    *enable = it->second.enabled;
    return D3D_OK;
}

HRESULT DeviceState::SetClipPlane(uint32_t index, const float* plane)
{
    if (!plane || index >= d3d9_max_clip_planes)
        return D3DERR_INVALIDCALL;
    // Copies four floats, so the caller's pointer must reach that many.
    std::memcpy(clip_planes_[index], plane, sizeof clip_planes_[index]);
    on_clip_plane(index);
    return D3D_OK;
}

HRESULT DeviceState::GetClipPlane(uint32_t index, float* plane)
{
    if (!plane || index >= d3d9_max_clip_planes)
        return D3DERR_INVALIDCALL;
    std::memcpy(plane, clip_planes_[index], sizeof clip_planes_[index]);
    return D3D_OK;
}

HRESULT DeviceState::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value)
{
    if (state >= d3d9_render_state_count)
        return D3DERR_INVALIDCALL;
    // Only the state number is checked; the value is stored as given, even if it has no meaning
    // for that state.
    const uint32_t previous = rs_[state];
    rs_[state] = value;
    on_render_state(state, previous);
    return D3D_OK;
}

HRESULT DeviceState::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value)
{
    if (!value || state >= d3d9_render_state_count)
        return D3DERR_INVALIDCALL;
    *value = rs_[state];
    return D3D_OK;
}

HRESULT DeviceState::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                          uint32_t value)
{
    if (stage >= d3d9_max_texture_stages || type >= d3d9_stage_state_count)
        return D3DERR_INVALIDCALL;
    const uint32_t previous = tss_[stage][type];
    tss_[stage][type] = value;
    on_stage_state(stage, type, previous);
    return D3D_OK;
}

HRESULT DeviceState::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                          uint32_t* value)
{
    if (!value || stage >= d3d9_max_texture_stages || type >= d3d9_stage_state_count)
        return D3DERR_INVALIDCALL;
    *value = tss_[stage][type];
    return D3D_OK;
}

HRESULT DeviceState::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value)
{
    if (sampler >= d3d9_max_samplers || type >= d3d9_sampler_state_count)
        return D3DERR_INVALIDCALL;
    samp_[sampler][type] = value;
    on_sampler_state(sampler, type);
    return D3D_OK;
}

HRESULT DeviceState::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value)
{
    if (!value || sampler >= d3d9_max_samplers || type >= d3d9_sampler_state_count)
        return D3DERR_INVALIDCALL;
    *value = samp_[sampler][type];
    return D3D_OK;
}

HRESULT DeviceState::GetFVF(uint32_t* fvf)
{
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = fvf_;
    return D3D_OK;
}

HRESULT DeviceState::BeginScene()
{
    if (in_scene_)
        return D3DERR_INVALIDCALL;
    in_scene_ = true;
    on_begin_scene();
    return D3D_OK;
}

HRESULT DeviceState::EndScene()
{
    if (!in_scene_)
        return D3DERR_INVALIDCALL;
    in_scene_ = false;
    return D3D_OK;
}

bool DeviceState::ShowCursor(bool show)
{
    const bool was = cursor_shown_;
    cursor_shown_ = show;
    // Runs even if the visibility stays the same; the caller gets the earlier visibility back.
    on_show_cursor(show);
    return was;
}
