// The camera manager of one view: where the running transition started,
// where it goes and where it is now, advanced once a frame by its owner,
// which gives the 3D camera the record "now". It also keeps the distance
// the player last chose and the test that pulls an orbiting camera in front
// of walls, furniture and water and fades furniture standing in the way.
// Main thread only; nothing here allocates per frame.
#pragma once

#include "en3d/Camera.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Scene;
class SceneSector;

class CamMan
{
public:
    enum : int32_t
    {
        mode_instant = 1,
        mode_linear = 2,
        mode_eased = 3,
        mode_callback = 4,
    };
    enum : int32_t
    {
        blend_linear = 1,
        blend_by_callback = 2,
    };
    // The saved form of a manager: 205 bytes, little-endian.
    static constexpr std::size_t record_size = 205;

    // Mode 4: the progress at elapsed milliseconds, 1.0 when done.
    using ProgressCallback = float (*)(uint32_t elapsed_ms, CamMan* manager);
    // Blend kind 2: writes the blended record at progress t into current.
    using BlendCallback = void (*)(CameraView* current, const CameraView* start,
                                   const CameraView* target, float t, CamMan* manager);

    CameraView start{};
    CameraView target{};
    CameraView current{};
    int32_t mode = mode_instant;
    uint32_t duration_ms = 1500;
    float ease_in = 0.05f;  // fraction of the duration accelerating (mode 3)
    float ease_out = 0.28f; // fraction of the duration decelerating (mode 3)
    int32_t blend_kind = blend_linear;
    // Functions are kept apart from the saved words: a file never holds one.
    ProgressCallback progress_callback = nullptr;
    BlendCallback blend_callback = nullptr;
    float progress = 1.0f; // 0 at the start of a transition, 1.0 idle
    uint32_t start_time = 0;
    float preferred_distance = 0.0f;

    CamMan();

    // Mode 1, 1500 ms, eased 0.05 and 0.28, the built-in blend.
    void set_defaults();
    // start = current = state, target = target; the same record twice jumps.
    void init_states(const CameraView& state, const CameraView& to);
    // Replays the transition from its start.
    void restart();
    // A new transition from where the camera is now to the target.
    void start_transition();
    void set_target_state(const CameraView& v) { target = v; }
    void set_current_state(const CameraView& v) { current = v; }
    void get_current_state(CameraView& out) const { out = current; }
    void get_target_state(CameraView& out) const { out = target; }

    // Advances the transition; 0 when it had already finished.
    int update();
    // Outside mode 1: 1 at once. Else the way from s's focus back to its eye
    // is tested against the scene's static geometry, the items standing
    // there and the town's pools; on a hit s and the target get the
    // shortened distance and the answer is 1; 0 when the way is clear.
    int avoid_obstruction(CameraView& s, Scene& scene);

    // ---- saved form; pointer words are written 0 and never read back
    void save_record(uint8_t (&out)[record_size]) const;
    // Mode 4 or blend kind 2 without this manager's own callback becomes 1.
    void load_record(const uint8_t (&in)[record_size]);

private:
    int32_t defaults_word_ = 0;       // 1 after set_defaults, kept in the record
    std::vector<SceneSector*> found_; // the scene's answer, reused each frame
};
