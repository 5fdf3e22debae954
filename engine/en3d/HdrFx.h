// The HDR chain of the 3D view: the camera's scene goes into a float
// texture of back-buffer size; a bright pass, two down-samplings and a
// nine-tap blur make the bloom; 3 x 3 reductions down to one texel measure
// the luminance, adapted from frame to frame; the tone map writes the final
// image into the target that was current. One instance for the program.
// The current pass is read by the pixel-shader manager, which records per
// pass the index of the shader it loaded.
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/EffectQuad.h"

#include <cstdint>

class Camera;
class Texture;

class HdrFx
{
public:
    static constexpr int pass_count = 11;
    static constexpr int lum_count = 6;
    static constexpr int quad_room = 10;

    // A screen quad built for exactly width x height.
    struct Quad
    {
        EffectQuad quad;
    };

    HdrFx() = default;
    ~HdrFx() { release(); }
    HdrFx(const HdrFx&) = delete;
    HdrFx& operator=(const HdrFx&) = delete;

    int32_t pass = 0;
    int32_t shader_index[pass_count] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t draw_switch[pass_count] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t state = 0; // 0 nothing made, 1 set-up requested, 2 ready
    uint8_t spare_flag = 0;
    uint8_t luminance_on = 1;
    uint8_t bloom_on = 0;
    int32_t cycle = 0;
    float exposure = 0.6f;
    float bright_pass_threshold = 1.0f;
    float gaussian_scalar = 0.4f;
    float h_bloom_weights[9] = {};
    float h_bloom_offsets[9] = {};
    float v_bloom_weights[9] = {};
    float v_bloom_offsets[9] = {};
    Camera* view = nullptr; // private 2D view; none without a 2D layer
    Quad quads[quad_room];
    int32_t quad_count = 0;
    D3DFORMAT target_format = D3DFMT_UNKNOWN;
    D3DFORMAT filter_format = D3DFMT_UNKNOWN;
    Texture* scene_tex = nullptr;
    Texture* bright_tex = nullptr;
    Texture* reduced_tex = nullptr;
    Texture* hblur_tex = nullptr;
    Texture* bloom_tex = nullptr;
    float down_sample_offsets[4][4] = {};
    float down_sample_offsets2[16][4] = {};
    D3DFORMAT luminance_format = D3DFMT_UNKNOWN;
    Texture* lum_tex[lum_count] = {};
    Texture* adapted_tex = nullptr;
    Texture* previous_adapted_tex = nullptr;
    Texture* fixed_lum_tex = nullptr;
    int32_t lum_step = 0;
    float lum_offsets[lum_count][9][4] = {};
    // A texture of the chain could not be made: nothing draws through it
    // until it is set up again.
    uint8_t unusable = 0;

    // Whether the device can run the chain in the display format; keeps the formats.
    static bool check_support(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format);
    static D3DFORMAT pick_filter_format(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format);
    static D3DFORMAT pick_target_format(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format);
    static D3DFORMAT pick_luminance_format(IDirect3D9* d3d, const D3DCAPS9& caps, D3DFORMAT format);
    static float gauss(float x, float mean, float deviation);

    void init();
    void release();
    // Released and set up again when the back buffer changed size.
    void resize_if_needed();
    void render(Camera* camera, int32_t final_flag);
    void set_option(uint8_t on) { bloom_on = on; }
    void set_luminance(uint8_t on);
    void setup_bloom();
    void compute_offsets();
    void clear_textures();
    void set_spare_flag(uint8_t v) { spare_flag = v; }
    void step_cycle() { cycle = (cycle + 1) % 3; }
    EffectQuad* get_quad(int32_t w, int32_t h);
    // Whether the world view may draw through the chain now.
    bool usable() const { return unusable == 0; }

    // The set-up steps.
    void create_view();
    int create_textures();
    void set_view_size(int32_t w, int32_t h);

private:
    void setup();
    // One quad pass into a texture's level 0 (or the given surface).
    void draw_pass(int32_t number, IDirect3DSurface9* target, int32_t w, int32_t h, uint32_t blend,
                   uint32_t shading, uint32_t filter_group, Texture* slot0,
                   Texture* slot1 = nullptr, Texture* slot2 = nullptr);
    void release_textures();
};

extern HdrFx hdr_fx;
