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
    // Number of world matrices SetTransform and GetTransform accept; the constructor lowers it to
    // world_slots if it is larger.
    uint32_t world_matrices;        // kept from D3DTS_WORLD on
    // Inclusive: 7 accepts the indices 0 to 7, which makes eight lights.
    uint32_t last_light;            // highest light index accepted
    // When false, SetLight takes a negative range on a directional light. Point and spot lights
    // are refused with one either way.
    bool directional_range_checked; // a directional light's range may not be negative
};

// Stays abstract: a back end supplies viewport_fits() and the calls not answered here, such as
// those in D3D9_BACK_END_DEVICE_CALLS. The kept values are protected so that its drawing code can
// read them directly, without going through the Get calls. Writing them directly skips both the
// checks and the hooks.
class DeviceState : public IDirect3DDevice9
{
public:
    // Copies both arguments, so neither has to outlive the call. caps_, viewport_ and fvf_ are
    // left at zero for the derived class to fill.
    DeviceState(const D3DDEVICE_CREATION_PARAMETERS& creation, const DeviceStateLimits& limits);

    // Reports forced_level as it stands; nothing about the window or the adapter is examined.
    HRESULT TestCooperativeLevel() override;
    // Copies caps_, so the answer is all zeros until the back end has filled it. A null pointer
    // gives D3DERR_INVALIDCALL, as in the other Get calls that return a result.
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* params) override;
    // Returns the visibility before the call, not a success flag.
    bool ShowCursor(bool show) override;
    // Only swap chain 0 has a ramp. The whole ramp is replaced, then on_gamma_ramp() runs.
    void SetGammaRamp(uint32_t swap_chain, uint32_t flags, const D3DGAMMARAMP* ramp) override;
    // Leaves the caller's ramp untouched when the swap chain is not 0, so a caller cannot tell a
    // refusal from the result.
    void GetGammaRamp(uint32_t swap_chain, D3DGAMMARAMP* ramp) override;

    // Accepts the view, the projection, the texture matrices and as many world matrices as the
    // limits allow; any other state gives D3DERR_INVALIDCALL.
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    // The back end's viewport_fits() decides, so the same viewport can be refused once the drawing
    // target is smaller.
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    // Sets the light's data without switching it on; that takes LightEnable. The two may come in
    // either order, and setting a light that is already on leaves it on.
    HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) override;
    HRESULT GetLight(uint32_t index, D3DLIGHT9* light) override;
    // Enabling an index that was not set creates a default light there, which a later SetLight
    // overwrites while it stays enabled.
    HRESULT LightEnable(uint32_t index, bool enable) override;
    // Fails for an index that was neither set nor enabled, instead of reporting it as off.
    HRESULT GetLightEnable(uint32_t index, bool* enable) override;
    // Stores the plane only. Which planes take part in clipping is a render state of its own,
    // D3DRS_CLIPPLANEENABLE.
    HRESULT SetClipPlane(uint32_t index, const float* plane) override;
    HRESULT GetClipPlane(uint32_t index, float* plane) override;
    // Accepts any number below d3d9_render_state_count, gaps in the enumeration included, since
    // rs_ has an entry for each.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
    // Both the stage and the type are bounds-checked, as they index tss_ directly.
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 uint32_t value) override;
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                 uint32_t* value) override;
    // Same scheme as the stage states, but the hook is not told the previous value.
    HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
    HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) override;
    // Answers from fvf_, which the back end maintains, as SetFVF is one of the calls it answers
    // itself.
    HRESULT GetFVF(uint32_t* fvf) override;
    // Scenes do not nest: a second BeginScene before EndScene fails and leaves the open scene as
    // it is.
    HRESULT BeginScene() override;
    // Fails without an open scene. There is no hook for it, so a back end with work to do at the
    // end of a scene has to override it and call this version.
    HRESULT EndScene() override;

    // Debug hook: what TestCooperativeLevel answers.
    HRESULT forced_level = D3D_OK;

protected:
    // One entry of lights_. The enabled flag is kept beside the D3DLIGHT9 because the interface
    // sets and reads the two by separate calls.
    struct Light
    {
        D3DLIGHT9 light{};
        // Off by default, so that SetLight on a new index does not light anything by itself.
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
    // The arguments are the stage and the state type. tss_ already holds the new value, so
    // comparing it with previous shows whether anything changed.
    virtual void on_stage_state(uint32_t, D3DTEXTURESTAGESTATETYPE, uint32_t /*previous*/) {}
    // The arguments are the sampler and the state type; the new value is in samp_. A back end that
    // wants to skip repeats needs its own copy of what it last sent.
    virtual void on_sampler_state(uint32_t, D3DSAMPLERSTATETYPE) {}
    // Gets the accepted state number, not the matrix: the new one is in view_, proj_, world_[state
    // - D3DTS_WORLD] or texm_[state - D3DTS_TEXTURE0].
    virtual void on_transform(D3DTRANSFORMSTATETYPE) {}
    // viewport_ has passed viewport_fits() by the time this runs.
    virtual void on_viewport() {}
    virtual void on_material() {}
    // Gets the light's index after SetLight, whether the light is on or off. It does not run for
    // the default light that LightEnable creates.
    virtual void on_light(uint32_t) {}
    // Gets the light's index; the new flag is in lights_. The light may have been created by this
    // very call, so a back end that sends light data from on_light() alone would miss the default
    // light's values.
    virtual void on_light_enable(uint32_t, bool /*previous*/) {}
    // Gets the plane's index, below d3d9_max_clip_planes.
    virtual void on_clip_plane(uint32_t) {}
    virtual void on_gamma_ramp() {}
    // Gets the visibility asked for, which cursor_shown_ already holds.
    virtual void on_show_cursor(bool) {}
    // Runs once for each accepted BeginScene, with in_scene_ already true.
    virtual void on_begin_scene() {}

    // As passed to the constructor; no call here changes it.
    D3DDEVICE_CREATION_PARAMETERS creation_{};
    // Filled by the back end. The limits in DeviceStateLimits are separate, so the two have to be
    // kept in agreement by whoever sets them.
    D3DCAPS9 caps_{};
    // Indexed by the state number itself, with no offset or packing; the same holds for the type
    // index of tss_ and samp_.
    uint32_t rs_[d3d9_render_state_count] = {};
    uint32_t tss_[d3d9_max_texture_stages][d3d9_stage_state_count] = {};
    uint32_t samp_[d3d9_max_samplers][d3d9_sampler_state_count] = {};
    static constexpr uint32_t world_slots = 256; // D3DTS_WORLD + 0..255
    // world_ has all its slots whatever the limit, but SetTransform reaches only the first
    // limits_.world_matrices; the others stay identity unless a back end writes them. texm_ needs
    // at least eight entries for D3DTS_TEXTURE0 to D3DTS_TEXTURE7.
    D3DMATRIX view_{}, proj_{}, world_[world_slots] = {}, texm_[d3d9_max_texture_stages] = {};
    // A map because indices may be sparse: a light at 1000 costs one entry, not 1001. Iteration
    // runs in rising index order.
    std::map<uint32_t, Light> lights_; // absent: never set nor enabled
    // All zero after reset_states(), so every colour is black until SetMaterial.
    D3DMATERIAL9 material_{};
    // All zero until the back end or SetViewport writes it. reset_states() leaves it alone, so
    // after a change of the target size the back end has to set it to fit.
    D3DVIEWPORT9 viewport_{};
    // The four coefficients of each plane, in the order the caller gave them.
    float clip_planes_[d3d9_max_clip_planes][4] = {};
    // Starts as the linear ramp and survives reset_states().
    D3DGAMMARAMP gamma_{};
    uint32_t fvf_ = 0;
    // Set by BeginScene, cleared by EndScene. reset_states() does not touch it, so a back end that
    // resets within a scene must clear it, or the next BeginScene fails.
    bool in_scene_ = false;
    // The last visibility asked for; it says nothing about whether a cursor image has been set.
    bool cursor_shown_ = false;

private:
    // Shared by SetTransform and GetTransform, so both accept exactly the same states. Returns a
    // pointer into this object, or null for a state that is not kept.
    D3DMATRIX* transform(uint32_t state);

    // Private, so a derived class cannot raise world_matrices past the array after the constructor
    // has bounded it.
    DeviceStateLimits limits_;
};

// The adapter calls each back end's Direct3D object answers, listed with
// D3D9_BACK_END_DIRECT3D_CALLS.
#define D3D9_BACK_END_DIRECT3D_CALLS                                                               \
    uint32_t GetAdapterCount() override                                                            \
    {                                                                                              \
        return 1;                                                                                  \
    }                                                                                              \
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER9* id)     \
        override;                                                                                  \
    uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT fmt) override;                        \
    HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT fmt, uint32_t mode, D3DDISPLAYMODE* out)  \
        override;                                                                                  \
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) override;                 \
    HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,              \
                            D3DFORMAT back_buffer_fmt, bool windowed) override;                    \
    HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,            \
                              uint32_t usage, D3DRESOURCETYPE rtype, D3DFORMAT check_fmt)          \
        override;                                                                                  \
    HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surface_fmt,   \
                                       bool windowed, D3DMULTISAMPLE_TYPE ms,                      \
                                       uint32_t* quality_levels) override;                         \
    HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapter_fmt,       \
                                   D3DFORMAT render_target_fmt, D3DFORMAT depth_fmt) override;     \
    HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;             \
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, plat::WindowHandle focus_window,       \
                         uint32_t behavior_flags, D3DPRESENT_PARAMETERS* pp,                       \
                         IDirect3DDevice9** out) override;

// The calls each back end answers itself: presentation, resources, targets,
// bindings, shaders and drawing. A back end's device class lists them with
// D3D9_BACK_END_DEVICE_CALLS.
#define D3D9_BACK_END_DEVICE_CALLS                                                                 \
    uint32_t GetAvailableTextureMem() override;                                                    \
    HRESULT GetDirect3D(IDirect3D9** out) override;                                                \
    HRESULT GetDisplayMode(uint32_t swap_chain, D3DDISPLAYMODE* mode) override;                    \
    HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override;                                             \
    HRESULT Present(const RECT* src, const RECT* dst, plat::WindowHandle dst_window,               \
                    const void* dirty_region) override;                                            \
    HRESULT GetBackBuffer(uint32_t swap_chain, uint32_t index, D3DBACKBUFFER_TYPE type,            \
                          IDirect3DSurface9** out) override;                                       \
    HRESULT SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface9* image)          \
        override;                                                                                  \
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;                         \
                                                                                                   \
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,        \
                          D3DFORMAT fmt, D3DPOOL pool, IDirect3DTexture9** out, void* shared)      \
        override;                                                                                  \
    HRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT fmt,       \
                              D3DPOOL pool, IDirect3DCubeTexture9** out, void* shared) override;   \
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,        \
                               IDirect3DVertexBuffer9** out, void* shared) override;               \
    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT fmt, D3DPOOL pool,        \
                              IDirect3DIndexBuffer9** out, void* shared) override;                 \
    HRESULT CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT fmt,                     \
                               D3DMULTISAMPLE_TYPE ms, uint32_t ms_quality, bool lockable,         \
                               IDirect3DSurface9** out, void* shared) override;                    \
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,              \
                                      D3DMULTISAMPLE_TYPE ms, uint32_t ms_quality, bool discard,   \
                                      IDirect3DSurface9** out, void* shared) override;             \
    HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,            \
                                        D3DPOOL pool, IDirect3DSurface9** out, void* shared)       \
        override;                                                                                  \
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,                             \
                                    IDirect3DVertexDeclaration9** out) override;                   \
    HRESULT CreateVertexShader(const uint32_t* function, IDirect3DVertexShader9** out) override;   \
    HRESULT CreatePixelShader(const uint32_t* function, IDirect3DPixelShader9** out) override;     \
                                                                                                   \
    HRESULT GetRenderTargetData(IDirect3DSurface9* render_target, IDirect3DSurface9* dst)          \
        override;                                                                                  \
    HRESULT StretchRect(IDirect3DSurface9* src, const RECT* src_rect, IDirect3DSurface9* dst,      \
                        const RECT* dst_rect, D3DTEXTUREFILTERTYPE filter) override;               \
    HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;      \
                                                                                                   \
    HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) override;                  \
    HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** out) override;                     \
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;                           \
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** out) override;                              \
                                                                                                   \
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,   \
                  uint32_t stencil) override;                                                      \
                                                                                                   \
    HRESULT SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture) override;                   \
    HRESULT GetTexture(uint32_t stage, IDirect3DBaseTexture9** out) override;                      \
                                                                                                   \
    HRESULT SetFVF(uint32_t fvf) override;                                                         \
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* decl) override;                      \
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** out) override;                      \
    HRESULT SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* vb, uint32_t offset,          \
                            uint32_t stride) override;                                             \
    HRESULT GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** out, uint32_t* offset,       \
                            uint32_t* stride) override;                                            \
    HRESULT SetIndices(IDirect3DIndexBuffer9* ib) override;                                        \
    HRESULT GetIndices(IDirect3DIndexBuffer9** out) override;                                      \
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;                              \
    HRESULT GetVertexShader(IDirect3DVertexShader9** out) override;                                \
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;                                \
    HRESULT GetPixelShader(IDirect3DPixelShader9** out) override;                                  \
    HRESULT SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) override;  \
    HRESULT SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count)          \
        override;                                                                                  \
    HRESULT SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count)          \
        override;                                                                                  \
    HRESULT SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) override;   \
    HRESULT SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) override; \
    HRESULT SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override; \
                                                                                                   \
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t start_vertex, uint32_t primitive_count)  \
        override;                                                                                  \
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t base_vertex, uint32_t min_index,   \
                                 uint32_t num_vertices, uint32_t start_index,                      \
                                 uint32_t primitive_count) override;                               \
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitive_count, const void* vertices, \
                            uint32_t stride) override;
