/*
 * Turns the camera settings' texts into the numbers of camera_limits, driven by one table that
 * ties each key to a field, a unit and a default. The defaults are in place from program start;
 * camera_limits_load later looks up each key's text and passes them all to camera_limits_read,
 * which overwrites every field the table names. A new setting therefore needs a field, a table row
 * and a higher camera_limit_count.
 */
#include "world/CamLimits.h"

#include "flow/GamePlay.h"
#include "ilib/Degrees.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double degree_factor = static_cast<double>(radians_per_degree);

} // namespace

// The defaults fit the 8192-unit demo world; the settings normally give all.
const CameraLimitKey camera_limit_keys[camera_limit_count] = {
    {"MF_MAXV", &CameraLimits::max_pitch, true, 85.0f},
    {"MF_MINV", &CameraLimits::min_pitch, true, 10.0f},
    {"MF_MAXV_ADDFIRM", &CameraLimits::max_pitch_addfirm, true, 85.0f},
    {"MF_MINV_ADDFIRM", &CameraLimits::min_pitch_addfirm, true, 10.0f},
    {"MF_MAXZOOMD_EXT", &CameraLimits::max_zoom_ext, false, 6000.0f},
    {"MF_MINZOOMD_EXT", &CameraLimits::min_zoom_ext, false, 600.0f},
    {"MF_MAXZOOMD_ADDFIRM", &CameraLimits::max_zoom_addfirm, false, 6000.0f},
    {"MF_MINZOOMD_ADDFIRM", &CameraLimits::min_zoom_addfirm, false, 1500.0f},
    {"MF_DEFAULT_EXT_ZOOMD", &CameraLimits::default_zoom_ext, false, 2500.0f},
    {"MF_ZOOMRATE_EXT", &CameraLimits::zoom_rate_ext, false, 200.0f},
    {"MF_MAXZOOMD_INT", &CameraLimits::max_zoom_int, false, 2500.0f},
    {"MF_MINZOOMD_INT", &CameraLimits::min_zoom_int, false, 400.0f},
    {"MF_DEFAULT_INT_ZOOMD", &CameraLimits::default_zoom_int, false, 1500.0f},
    {"MF_ZOOMRATE_INT", &CameraLimits::zoom_rate_int, false, 100.0f},
    {"MF_MINV_START_CHANGE_DIST", &CameraLimits::min_pitch_change_dist, false, 1000.0f},
    {"MP_TOPDOWN_MAX_ZOOM", &CameraLimits::topdown_max_zoom, false, 4.0f},
    {"MP_TOPDOWN_MIN_ZOOM", &CameraLimits::topdown_min_zoom, false, 0.2f},
    {"MP_TOPDOWN_ZOOMRATE", &CameraLimits::topdown_zoom_rate, false, 0.1f},
    {"MP_TOPDOWN_SHADOWMAXMOD1", &CameraLimits::topdown_shadow_max, false, 1.0f},
    {"MP_TOPDOWN_SHADOWMINMOD1", &CameraLimits::topdown_shadow_min, false, 1.0f},
    {"SHADOWMAXMOD1", &CameraLimits::shadow_max, false, 1.0f},
    {"SHADOWMINMOD1", &CameraLimits::shadow_min, false, 1.0f},
    {"SHADOWMAXMOD_INT1", &CameraLimits::shadow_max_int, false, 1.0f},
    {"SHADOWMINMOD_INT1", &CameraLimits::shadow_min_int, false, 1.0f},
    {"FIXED_POS_ROTATING_CAM_POS_X", &CameraLimits::rotating_x, false, 4096.0f},
    {"FIXED_POS_ROTATING_CAM_POS_Y", &CameraLimits::rotating_y, false, 4096.0f},
    {"FIXED_POS_ROTATING_CAM_POS_Z", &CameraLimits::rotating_z, false, 0.0f},
    {"FIXED_POS_ROTATING_CAM_V_DIR", &CameraLimits::rotating_pitch, true, 30.0f},
    {"FIXED_POS_ROTATING_CAM_H_DIR", &CameraLimits::rotating_yaw, true, 45.0f},
    {"FIXED_POS_ROTATING_CAM_DIST", &CameraLimits::rotating_distance, false, 3000.0f},
};

namespace {

float convert(double v, bool degrees)
{
    return static_cast<float>(degrees ? v * degree_factor : v);
}

CameraLimits defaults()
{
    // Starts from zeros, so a field without a table row would stay 0.
    CameraLimits l{};
    for (const CameraLimitKey& k : camera_limit_keys) {
        l.*k.value = convert(k.fallback, k.degrees);
    }
    return l;
}

} // namespace

// Must stay below camera_limit_keys: objects of one file are initialised in order, and defaults
// reads the table.
CameraLimits camera_limits = defaults();

void camera_limits_read(const char* const (&texts)[camera_limit_count])
{
    for (int i = 0; i < camera_limit_count; ++i) {
        const CameraLimitKey& k = camera_limit_keys[i];
        // The fallback is still in the settings' unit here, so the message prints 85 for a pitch,
        // not its radians; the conversion below treats both sources alike.
        double v = k.fallback;
        if (texts[i]) {
            // Reads the leading number and ignores what follows it: "12abc" gives 12.
            v = std::strtod(texts[i], nullptr);
        } else {
            std::fprintf(stderr, "Camera settings lack the key %s; it takes %g\n", k.key, v);
        }
        camera_limits.*k.value = convert(v, k.degrees);
    }
}

void camera_limits_load()
{
    const GamePlaySection* section = game_play.find_section("CAMERA");
    // Starts as all null, and null is how camera_limits_read recognises a missing key. Each slot
    // has the same index as its key in the table.
    const char* texts[camera_limit_count] = {};
    for (int i = 0; i < camera_limit_count; ++i) {
        if (const GamePlayEntry* e = game_play.find_entry(section, camera_limit_keys[i].key)) {
            texts[i] = e->value;
        }
    }
    camera_limits_read(texts);
}
