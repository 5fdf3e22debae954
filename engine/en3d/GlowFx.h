// The object glow of a camera: after the camera has drawn its scene, the
// glowing materials are drawn again into an alpha-only mask, the mask picks
// the glowing parts of the image, these are blurred at 256 x 192 with the
// object-glow blur shaders and laid translucently over the screen. The
// expensive part runs every period-th frame; the composite every frame.
// The effect's phase is scene_glow_pass (Scene.h).
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/EffectQuad.h"

#include <cstdint>

class Camera;
class Texture;

// The values all glows share.
struct GlowShared
{
    static constexpr float opacity = 0.8f;

    int16_t period = 2;    // frames per full update
    int16_t countdown = 2; // frames since the last full update
    float h_offsets[9] = {};
    float h_weights[9] = {};
    float v_offsets[9] = {};
    float v_weights[9] = {};
    float mean = 0.0f;
    float deviation = 0.8f;
    float scale = 0.45f;
    uint8_t recreate = 0;
};

extern GlowShared glow_shared;

// Phases of the glow's work (scene_glow_pass).
enum GlowPhase : int32_t
{
    glow_idle = 0,
    glow_scene = 1,
    glow_mask = 2,
    glow_combine = 3,
    glow_hblur = 4,
    glow_vblur = 5,
    glow_composite = 6,
};

// exp(-(x - mean)^2 / (2 deviation^2)) x 1 / sqrt(2 pi deviation^2), each
// factor rounded to single precision before the product.
float glow_gauss(float x, float mean, float deviation);

class GlowFx
{
public:
    GlowFx();
    ~GlowFx() { release(); }
    GlowFx(const GlowFx&) = delete;
    GlowFx& operator=(const GlowFx&) = delete;

    uint8_t enabled = 0;
    uint8_t ready = 0;
    Camera* view = nullptr; // private 2D view; none without a 2D layer
    EffectQuad blur_quad;
    int16_t width = 256, height = 192;
    EffectQuad composite_quad;
    int16_t screen_width = 0, screen_height = 0;
    Texture* mask = nullptr;
    IDirect3DSurface9* depth = nullptr;
    int32_t depth_width = 0, depth_height = 0;
    Texture* tex_a = nullptr;      // the reduced mask
    Texture* tex_b = nullptr;      // the reduced image
    Texture* tex_c = nullptr;      // the combined glow
    Texture* tex_d = nullptr;      // after the horizontal blur
    Texture* tex_e = nullptr;      // after the vertical blur
    uint32_t colour = 0x64FAFAFAu; // the composite quad's plane colour
    uint8_t composite_on = 0;
    // A target that could not be made: the effect draws only the camera.
    uint8_t broken = 0;

    // false when switching on a device without glow support.
    bool set_enabled(bool on);
    void setup();
    void release();
    void render(Camera* camera, int32_t argument);
    static void set_period(int16_t n);
    static void request_recreate(int value);
    void recreate_if_requested();
    void compute_blur_tables();
    void set_blur_params(float mean, float deviation, float scale, bool recompute);
    void set_blur_mean(float v, bool recompute);
    void set_blur_deviation(float v, bool recompute);
    void set_blur_scale(float v, bool recompute);
    void set_colour_alpha(uint8_t alpha);
    void create_depth_surface(int32_t w, int32_t h);

private:
    bool targets_made() const;
    void mask_pass(Camera* camera, int32_t argument, IDirect3DSurface9* mask_surface);
};
