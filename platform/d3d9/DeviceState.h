// The state every back end's device keeps the same way: render, stage and
// sampler states, transforms, lights, the material, clip planes, the
// viewport, the gamma ramp, the creation parameters, the vertex format, the
// scene and the cursor's visibility, each with its Set and Get. A back end derives from it and
// hears of every accepted Set through a hook (a renderer marks what it must send again, the null
// device counts).
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>
#include <map>

// What a back end accepts beyond the interface's own bounds.
struct DeviceStateLimits
{
    uint32_t world_matrices;        // kept from D3DTS_WORLD on
    uint32_t last_light;            // highest light index accepted
    bool directional_range_checked; // a directional light's range may not be negative
};

class DeviceState : public IDirect3DDevice9
{
public:
    DeviceState(const D3DDEVICE_CREATION_PARAMETERS& creation, const DeviceStateLimits& limits);

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params) override;
    bool ShowCursor(bool show) override;
    void SetGammaRamp(uint32_t swap_chain, uint32_t flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(uint32_t swap_chain, D3DGAMMARAMP* ramp) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) override;
    HRESULT GetLight(uint32_t index, D3DLIGHT9* light) override;
    HRESULT LightEnable(uint32_t index, bool enable) override;
    HRESULT GetLightEnable(uint32_t index, bool* enable) override;
    HRESULT SetClipPlane(uint32_t index, const float* plane) override;
    HRESULT GetClipPlane(uint32_t index, float* plane) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 uint32_t value) override;
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 uint32_t* value) override;
    HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
    HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) override;
    HRESULT GetFVF(uint32_t* fvf) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;

    // Debug hook: what TestCooperativeLevel answers.
    HRESULT forced_level = D3D_OK;

protected:
    struct Light
    {
        D3DLIGHT9 light{};
        bool enabled = false;
    };

    // Device defaults for every kept state; the viewport, the vertex format
    // and the scene are the back end's.
    void reset_states(bool auto_depth);

    // Whether the viewport fits what the device draws into.
    virtual bool viewport_fits(const D3DVIEWPORT9& viewport) const = 0;
    // Called after every accepted Set (and BeginScene, ShowCursor), whether
    // or not the value changed; previous: the value before.
    virtual void on_render_state(D3DRENDERSTATETYPE, uint32_t /*previous*/) {}
    virtual void on_stage_state(uint32_t, D3DTEXTURESTAGESTATETYPE, uint32_t /*previous*/) {}
    virtual void on_sampler_state(uint32_t, D3DSAMPLERSTATETYPE) {}
    virtual void on_transform(D3DTRANSFORMSTATETYPE) {}
    virtual void on_viewport() {}
    virtual void on_material() {}
    virtual void on_light(uint32_t) {}
    virtual void on_light_enable(uint32_t, bool /*previous*/) {}
    virtual void on_clip_plane(uint32_t) {}
    virtual void on_gamma_ramp() {}
    virtual void on_show_cursor(bool) {}
    virtual void on_begin_scene() {}

    D3DDEVICE_CREATION_PARAMETERS creation_{};
    D3DCAPS9 caps_{};
    uint32_t rs_[d3d9_render_state_count] = {};
    uint32_t tss_[d3d9_max_texture_stages][d3d9_stage_state_count] = {};
    uint32_t samp_[d3d9_max_samplers][d3d9_sampler_state_count] = {};
    static constexpr uint32_t world_slots = 256; // D3DTS_WORLD + 0..255
    D3DMATRIX view_{}, proj_{}, world_[world_slots] = {}, texm_[d3d9_max_texture_stages] = {};
    std::map<uint32_t, Light> lights_; // absent: never set nor enabled
    D3DMATERIAL9 material_{};
    D3DVIEWPORT9 viewport_{};
    float clip_planes_[d3d9_max_clip_planes][4] = {};
    D3DGAMMARAMP gamma_{};
    uint32_t fvf_ = 0;
    bool in_scene_ = false;
    bool cursor_shown_ = false;

private:
    D3DMATRIX* transform(uint32_t state);

    DeviceStateLimits limits_;
};
