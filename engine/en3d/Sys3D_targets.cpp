// The shared render targets of Sys3D (the extra depth buffer, the shadow-map
// texture and its depth buffer) across device resets, and the gamma ramp of
// the player's brightness, contrast and gamma.
#include "d3dx9/D3DX9Tex.h"
#include "en3d/Sys3D.h"
#include "ilib/ErrorHandler.h"

#include <cmath>

// ---- Render targets

void Sys3D::create_depth_buffer(int32_t width, int32_t height)
{
    if (!device)
        return;
    IDirect3DSurface9* surface = nullptr;
    // The buffer is made without multisampling and with discard on, so its depth is not kept once
    // another depth surface is set.
    HRESULT hr = device->CreateDepthStencilSurface(static_cast<uint32_t>(width),
                                                   static_cast<uint32_t>(height), depth_format,
                                                   D3DMULTISAMPLE_NONE, 0, true, &surface, nullptr);
    // A failed create only reports and returns, so the slot keeps whatever it held before.
    if (FAILED(hr) || !surface) {
        error_handler.error_box("CreateDepthStencilSurface fails (%s)", d3d_error_text(hr));
        return;
    }
    depth_buffer = {surface, width, height};
}

void Sys3D::create_shadow_texture(int32_t width, int32_t height)
{
    if (!device)
        return;
    IDirect3DTexture9* texture = nullptr;
    // One mip level in the back buffer's current format. A texture recreated after a mode change
    // therefore takes the new format, not the one it had when noted.
    HRESULT hr = D3DXCreateTexture(device, static_cast<uint32_t>(width),
                                   static_cast<uint32_t>(height), 1, D3DUSAGE_RENDERTARGET,
                                   present_params.BackBufferFormat, D3DPOOL_DEFAULT, &texture);
    if (FAILED(hr) || !texture) {
        error_handler.error_box("CreateTexture fails (%s)", d3d_error_text(hr));
        return;
    }
    // The slot takes over the reference from the create call and remembers the size asked for,
    // which note() reads back before a reset.
    shadow_texture = {texture, width, height};
}

void Sys3D::create_shadow_depth_buffer(int32_t width, int32_t height)
{
    if (!device)
        return;
    IDirect3DSurface9* surface = nullptr;
    // Direct3D 9 accepts a depth surface beside a render target only if it is at least as large
    // and multisampled alike, so keep this size in step with the shadow texture.
    HRESULT hr = device->CreateDepthStencilSurface(static_cast<uint32_t>(width),
                                                   static_cast<uint32_t>(height), depth_format,
                                                   D3DMULTISAMPLE_NONE, 0, true, &surface, nullptr);
    if (FAILED(hr) || !surface) {
        error_handler.error_box(
            "CreateDepthStencilSurface fails (%s) for shadow_map_render_depth_buffer",
            d3d_error_text(hr));
        return;
    }
    shadow_depth_buffer = {surface, width, height};
}

namespace {

// Gives up the slot's reference and clears its size too, so a second call finds no object and does
// nothing. Anyone who needs the size must note it first.
template <class T> void release_target(RenderTarget<T>& target)
{
    if (!target.object)
        return;
    target.object->Release();
    target = RenderTarget<T>{};
}

template <class T> NotedTarget note(const RenderTarget<T>& target)
{
    NotedTarget n{};
    n.exists = target.object ? 1 : 0;
    n.width = target.width;
    n.height = target.height;
    return n;
}

} // namespace

void Sys3D::release_depth_buffer()
{
    release_target(depth_buffer);
}

void Sys3D::release_shadow_texture()
{
    release_target(shadow_texture);
}

void Sys3D::release_shadow_depth_buffer()
{
    release_target(shadow_depth_buffer);
}

// Default-pool objects must be gone before a device reset, so this runs ahead of it. Index 0 is
// the depth buffer, 1 the shadow texture and 2 the shadow depth buffer; recreate_noted_targets
// reads them by the same index.
void Sys3D::note_and_release_targets()
{
    // A note lasts until a reset that succeeds uses it: after a failed one
    // the targets are gone, and the next attempt must not forget them.
    const NotedTarget now[3] = {note(depth_buffer), note(shadow_texture),
                                note(shadow_depth_buffer)};
    for (int i = 0; i < 3; ++i)
        if (now[i].exists)
            noted_targets[i] = now[i];
    release_shadow_depth_buffer();
    release_depth_buffer();
    release_shadow_texture();
}

// Call this only after the reset has succeeded: the notes are cleared at the end whatever the
// create calls achieved.
void Sys3D::recreate_noted_targets()
{
    if (noted_targets[0].exists)
        create_depth_buffer(noted_targets[0].width, noted_targets[0].height);
    if (noted_targets[1].exists)
        create_shadow_texture(noted_targets[1].width, noted_targets[1].height);
    if (noted_targets[2].exists)
        create_shadow_depth_buffer(noted_targets[2].width, noted_targets[2].height);
    for (NotedTarget& n : noted_targets)
        n = NotedTarget{};
}

// Leaves noted_targets alone, so targets released this way are not noted for recreation.
void Sys3D::release_all_targets()
{
    release_depth_buffer();
    release_shadow_texture();
    release_shadow_depth_buffer();
}

// ---- Gamma ramp

namespace {

// Below low or not a number gives low.
float clamp_setting(float v, float low, float high)
{
    if (!(v >= low))
        return low;
    return v > high ? high : v;
}

} // namespace

// The setters only store a clamped value; the screen changes when apply_gamma_ramp runs.
void Sys3D::set_brightness(float value)
{
    brightness = clamp_setting(value, -1.0f, 1.0f);
}

void Sys3D::set_contrast(float value)
{
    contrast = clamp_setting(value, 0.01f, 3.0f);
}

void Sys3D::set_gamma(float value)
{
    // The lower bound keeps 1.0 / gamma finite in compute_gamma_ramp, at most about 100.
    gamma = clamp_setting(value, 0.01f, 6.0f);
}

void Sys3D::set_colour_offsets(int32_t red, int32_t green, int32_t blue)
{
    auto clamp = [](int32_t v) { return v < -255 ? -255 : (v > 255 ? 255 : v); };
    colour_offsets[0] = clamp(red);
    colour_offsets[1] = clamp(green);
    colour_offsets[2] = clamp(blue);
}

void Sys3D::compute_gamma_ramp(D3DGAMMARAMP* ramp) const
{
    uint16_t* channels[3] = {ramp->red, ramp->green, ramp->blue};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i) {
            // With contrast 1, gamma 1 and no offset, brightness 1 adds 128, so entry 127 already
            // reaches 255 and yields 65535; brightness -1 turns entries 0 to 128 black.
            float v = static_cast<float>(i + colour_offsets[c]) * contrast + 128.0f * brightness;
            // A negative base with a fractional exponent would make pow return not a number.
            if (v < 0.0f)
                v = 0.0f;
            v = v / 255.0f;
            v = static_cast<float>(std::pow(static_cast<double>(v), 1.0 / gamma));
            v = v * 65535.0f;
            uint16_t entry;
            // Written as a negated test so that not a number also ends up as 0. Bright settings
            // can exceed full scale, and converting such a value to 16 bits unclamped would be
            // undefined.
            if (!(v >= 0.0f))
                entry = 0;
            else if (v > 65535.0f)
                entry = 65535;
            else
                entry = static_cast<uint16_t>(v);
            channels[c][i] = entry;
        }
    }
}

void Sys3D::apply_gamma_ramp()
{
    D3DGAMMARAMP ramp;
    compute_gamma_ramp(&ramp);
    if (device)
        device->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
}

// Sends a straight ramp without touching the stored settings, so apply_gamma_ramp can bring the
// player's values back.
void Sys3D::reset_gamma_ramp()
{
    D3DGAMMARAMP ramp;
    // 65535 / 255 is exactly 257, so the steps are even: entry 128 gives 32896 and entry 255 gives
    // 65535.
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 65535 / 255);
    if (device)
        device->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
}
