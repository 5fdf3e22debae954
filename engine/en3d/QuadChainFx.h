// The full-screen glow: each frame the finished back buffer is copied into
// small render textures, its bright parts kept, blurred horizontally and
// vertically with the glow-blur shader, and the result laid over the whole
// screen as a translucent quad of the 2D layer. The world view makes one
// while the screen-glow option is on.
#pragma once

#include "en3d/EffectQuad.h"

#include <cstdint>

class Camera;
class Texture;

class QuadChainFx
{
public:
    static constexpr int32_t size = 256; // working size N; 256 x 192 used

    QuadChainFx() = default;
    ~QuadChainFx() { destroy(); }
    QuadChainFx(const QuadChainFx&) = delete;
    QuadChainFx& operator=(const QuadChainFx&) = delete;

    uint8_t ready = 0;
    Camera* view = nullptr; // private 2D view; none without a 2D layer
    EffectQuad quad;        // two materials
    Texture* t0 = nullptr;
    Texture* t1 = nullptr;
    Texture* t2 = nullptr;
    Texture* t3 = nullptr;
    Texture* t4 = nullptr; // 512 x 512
    // A texture that could not be made: the chain draws nothing.
    uint8_t broken = 0;

    void setup();
    void draw();
    void destroy();

    // The overlay colour (a colour record, 0xAABBGGRR) from three
    // scattering values: 150 + trunc(s) x -100 each, kept within 0..255,
    // alpha 128; 150, 150, 150 without values.
    static uint32_t overlay_colour(const float* scatter);
};
