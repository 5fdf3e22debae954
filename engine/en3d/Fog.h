// The fog state of one camera: colour, linear start and end, and whether
// this object switched the device's fog on. Render states go through the
// device's caches. Only kind 2 (linear table fog) works; kinds 4 and 8 name
// fog through lookup textures that are never made, so they change nothing.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Camera;
class Texture;

class Fog
{
public:
    static constexpr int kind_table = 2;
    static constexpr int kind_lookup1 = 4;
    static constexpr int kind_lookup2 = 8;

    Fog();
    ~Fog();
    Fog(const Fog&) = delete;
    Fog& operator=(const Fog&) = delete;

    Texture* lookup2;
    int32_t lookup2_height, lookup2_width;
    int32_t lookup2_ready;
    uint32_t height_colour;
    float height_a, height_b, height_c;
    float height_min, height_max, height_span;
    float lookup2_key;
    Texture* lookup1;
    int32_t lookup1_height, lookup1_width;
    int32_t lookup1_ready;
    uint32_t colour; // A8R8G8B8
    uint8_t changed;
    uint8_t on; // this object switched the device's fog on
    float start;
    float end;

    void init();
    // Start and end reach the device at once, the colour at the next apply.
    void set_colour_range(uint32_t colour, float start, float end);
    void set_height_params(uint32_t colour, float a, float b, float c, const D3DVECTOR& p0,
                           const D3DVECTOR& p1);
    // Mask of the kinds the device can do.
    static int supported_kinds();
    // The further arguments serve the lookup kinds only.
    void apply(int kind, int stage, const Camera* camera = nullptr, const Camera* other = nullptr,
               float view = 0.0f);
    // Fog off, when this object had switched it on.
    void disable();
    // At the start of a camera pass: the device's fog switch made to agree with on.
    void refresh();
    void release();
};
