// The limits of every player-driven camera, read once during game data
// loading from the section "CAMERA" of the game-play settings: how near and
// far, how steep, how fast the wheel zooms, the shadow scale by zoom and
// the fixed rotating camera of the title screens. Angles are kept in
// radians, distances in world units.
#pragma once

struct CameraLimits
{
    float max_pitch;             // "MF_MAXV"
    float min_pitch;             // "MF_MINV"
    float max_pitch_addfirm;     // "MF_MAXV_ADDFIRM"
    float min_pitch_addfirm;     // "MF_MINV_ADDFIRM"
    float max_zoom_ext;          // "MF_MAXZOOMD_EXT"
    float min_zoom_ext;          // "MF_MINZOOMD_EXT"
    float max_zoom_addfirm;      // "MF_MAXZOOMD_ADDFIRM"
    float min_zoom_addfirm;      // "MF_MINZOOMD_ADDFIRM"
    float default_zoom_ext;      // "MF_DEFAULT_EXT_ZOOMD"
    float zoom_rate_ext;         // "MF_ZOOMRATE_EXT"
    float max_zoom_int;          // "MF_MAXZOOMD_INT"
    float min_zoom_int;          // "MF_MINZOOMD_INT"
    float default_zoom_int;      // "MF_DEFAULT_INT_ZOOMD"
    float zoom_rate_int;         // "MF_ZOOMRATE_INT"
    float min_pitch_change_dist; // "MF_MINV_START_CHANGE_DIST"
    float topdown_max_zoom;      // "MP_TOPDOWN_MAX_ZOOM"
    float topdown_min_zoom;      // "MP_TOPDOWN_MIN_ZOOM"
    float topdown_zoom_rate;     // "MP_TOPDOWN_ZOOMRATE"
    float topdown_shadow_max;    // "MP_TOPDOWN_SHADOWMAXMOD1"
    float topdown_shadow_min;    // "MP_TOPDOWN_SHADOWMINMOD1"
    float shadow_max;            // "SHADOWMAXMOD1"
    float shadow_min;            // "SHADOWMINMOD1"
    float shadow_max_int;        // "SHADOWMAXMOD_INT1"
    float shadow_min_int;        // "SHADOWMINMOD_INT1"
    float rotating_x;            // "FIXED_POS_ROTATING_CAM_POS_X"
    float rotating_y;            // "FIXED_POS_ROTATING_CAM_POS_Y"
    float rotating_z;            // "FIXED_POS_ROTATING_CAM_POS_Z"
    float rotating_pitch;        // "FIXED_POS_ROTATING_CAM_V_DIR"
    float rotating_yaw;          // "FIXED_POS_ROTATING_CAM_H_DIR"
    float rotating_distance;     // "FIXED_POS_ROTATING_CAM_DIST"
};

// One key of the section, in reading order: degree keys turn into radians;
// a key the section lacks takes its default (as given, before conversion).
struct CameraLimitKey
{
    const char* key;
    float CameraLimits::*value;
    bool degrees;
    float fallback;
};

constexpr int camera_limit_count = 30;
extern const CameraLimitKey camera_limit_keys[camera_limit_count];

// The values in use; the defaults until camera_limits_load runs.
extern CameraLimits camera_limits;

// Fills camera_limits from one value text per key of camera_limit_keys (none
// for a missing key: its default, logged). Text that is no number reads 0.
void camera_limits_read(const char* const (&texts)[camera_limit_count]);
// The section "CAMERA" of the game-play settings through camera_limits_read.
void camera_limits_load();
