// A camera's screen grab: copies the current render target into a render
// texture and draws it back as a textured quad of the grabbed size through
// a private 2D view. The switch value is also the extra draw-feature flags
// of that view's camera. Textures are square: width x width.
#pragma once

#include "en3d/EffectQuad.h"

#include <cstdint>

class Camera;
class Texture;

class ScreenGrabFx
{
public:
    ScreenGrabFx() = default;
    ~ScreenGrabFx() { release(); }
    ScreenGrabFx(const ScreenGrabFx&) = delete;
    ScreenGrabFx& operator=(const ScreenGrabFx&) = delete;

    uint8_t ready = 0;
    int32_t switch_value = 0; // 0 off
    Camera* view = nullptr;   // the private 2D view, none without a 2D layer
    EffectQuad quad;          // the grabbed size, its one material on the texture
    Texture* grab_tex = nullptr;
    Texture* aux_tex = nullptr; // never used by the drawing
    int32_t width = -1, height = -1;
    int32_t aux_width = -1, aux_height = -1;

    // Once: the texture, the view and the quad; nothing when ready.
    void setup(int32_t w, int32_t h);
    void release();
    void set_switch(int32_t value);
    int32_t get_switch() const { return switch_value; }
    bool is_active() const { return ready && switch_value != 0; }
    // Grabs the current render target and draws it back; the caller checks is_active.
    void draw();
    void after_draw() {}

    void create_texture(int32_t w, int32_t h);
    void release_texture();
    void clear_texture();
    // Takes over the caller's reference.
    void set_texture(Texture* texture);
    void create_aux_texture(int32_t w, int32_t h);
    void release_aux_texture();
    void clear_aux_texture();
    // Takes over the caller's reference; the one held before is released.
    void set_aux_texture(Texture* texture);
};
