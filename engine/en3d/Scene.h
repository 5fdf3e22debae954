// The scene a camera draws: its render-option word, its readiness and its
// render for a camera. The scene renderer fills the neutral render body;
// other kinds of scene override it.
#pragma once

#include <cstdint>

class Camera;

class Scene
{
public:
    static constexpr uint32_t option_stencil_mark = 0x10;

    Scene() = default;
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    uint32_t render_options = 0;
    // Set while SceneSector::suspend_lights holds the scene's lights off.
    uint8_t lights_suspended = 0;

    bool get_option_bit4() const { return (render_options & option_stencil_mark) != 0; }
    void set_option_bit4(bool on);
    bool is_ready() const { return true; }
    // Every pass of the scene for the camera.
    virtual void render(Camera* camera);
};
