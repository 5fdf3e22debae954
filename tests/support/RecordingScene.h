// Scene and table services for the settings' tests: the scene keeps the
// detail-shading flag, the HDR set-up and the video filter it was handed; the
// tables answer from a texture-kind list a test sets. Install with
// install_scene_services / install_table_services, and put the null ones
// back with nullptr.
#pragma once

#include "en/services/SceneServices.h"
#include "en/services/TableServices.h"

#include <vector>

class RecordingScene final : public SceneServices
{
public:
    uint8_t detail_flag = 0;
    uint8_t hdr_option = 0;
    float hdr_values[3] = {};
    int hdr_setups = 0;
    int video_filter = -1;

    Camera* current_camera() override { return nullptr; }
    uint8_t camera_room_shadow(Camera*) override { return 0; }
    void camera_set_room_shadow(Camera*, uint8_t) override {}
    uint8_t camera_water_shadow(Camera*) override { return 0; }
    void camera_set_water_shadow(Camera*, uint8_t) override {}
    void camera_set_shadow_map_size(Camera*, int32_t) override {}
    void set_video_filter(Camera*, int level) override { video_filter = level; }
    void pixel_shaders_release() override {}
    void vertex_shaders_destroy() override {}
    void vertex_shading(uint8_t, int) override {}
    void shader_globals(float, float) override {}
    uint8_t detail_shader_flag() override { return detail_flag; }
    void set_detail_shader_flag(uint8_t flag) override { detail_flag = flag; }
    void hdr_setup(uint8_t option, float v1, float v2, float v3) override
    {
        hdr_option = option;
        hdr_values[0] = v1, hdr_values[1] = v2, hdr_values[2] = v3;
        ++hdr_setups;
    }
};

class RecordingTables final : public TableServices
{
public:
    std::vector<int32_t> texture_kinds; // kind of texture record n at [n - 1]
    int32_t room_types = 0;

    int32_t texture_count() override { return static_cast<int32_t>(texture_kinds.size()); }
    int32_t texture_kind(int32_t n) override
    {
        return n >= 1 && n <= texture_count() ? texture_kinds[static_cast<size_t>(n - 1)] : -1;
    }
    int32_t room_type_count() override { return room_types; }
};
