// The null scene services: none, 0, false. A supplier that makes only some
// operations real derives from it.
#pragma once

#include "en/services/SceneServices.h"

// Left open for derivation, unlike a final class: a supplier overrides some operations and
// inherits empty bodies for the rest. Nothing is stored here, so a getter and its setter should be
// overridden together.
class NullSceneServices : public SceneServices
{
public:
    void reset_scene() override {}
    void create_camera() override {}
    void release_camera_and_scene() override {}
    void hdr_init() override {}
    void hdr_release() override {}
    void bone_names_init() override {}
    void bone_names_free() override {}
    // Stays null even after set_current_camera(), so callers must check the result before using
    // it.
    Camera* current_camera() override { return nullptr; }
    void set_current_camera(Camera*) override {}
    void camera_rebind(Camera*) override {}
    void rebind_cameras() override {}
    // Fills all three elements without touching the camera, so a null camera is fine and out never
    // stays uninitialised.
    void camera_position(Camera*, float out[3]) override { out[0] = out[1] = out[2] = 0.0f; }
    // Setting the flag to 1 and reading it back still gives 0.
    uint8_t camera_room_shadow(Camera*) override { return 0; }
    void camera_set_room_shadow(Camera*, uint8_t) override {}
    uint8_t camera_water_shadow(Camera*) override { return 0; }
    void camera_set_water_shadow(Camera*, uint8_t) override {}
    void camera_set_shadow_map_size(Camera*, int32_t) override {}
    void set_video_filter(Camera*, int) override {}
    void vertex_shading(uint8_t, int) override {}
    void shader_globals(float, float) override {}
    uint8_t detail_shader_flag() override { return 0; }
    void set_detail_shader_flag(uint8_t) override {}
    void hdr_setup(uint8_t, float, float, float) override {}
};
