// The light system of the world's scene: named light sets, a day cycle of
// periods that blend the lighting towards their sets, and the sun and moon
// billboards. The world loads it with its scene and frees it with it; the
// engine steps it once a frame and the world view moves the sky with its
// camera. One global object; main thread only.
#pragma once

#include "d3d9/D3D9Types.h"
#include "enfx/LightSet.h"

#include <cstdint>
#include <vector>

class Billboard;
class Camera;
class Light;
class Scene;

// One running transition: per-minute changes, minutes left and the share of
// each change that is applied.
struct LightBlend
{
    LightSet delta;
    float remaining;
    float weight;
};

class LightSys
{
public:
    static constexpr float day_minutes = 1440.0f;

    LightSys();
    ~LightSys();
    LightSys(const LightSys&) = delete;
    LightSys& operator=(const LightSys&) = delete;

    // Reads the common and special sets and the world's day file, creates
    // the scene lights and starts the current period's blend. archive may be
    // null: the world's name serves.
    void load(const char* world, Scene* scene, const char* archive);
    // Back to empty; the billboards leave the scene and are deleted.
    void free(Scene* scene);
    // Per frame: blends by the game minutes since the last call.
    void process();
    // Per frame with the world view's camera: sun, moon, second sky plane.
    void create_sky_billboards(Camera* camera);

    // "MAP\<name>.lgt" and ".sca" as the common sets.
    void read_sets(const char* name);
    void read_special_sets();
    void load_day(const char* world, const char* archive);
    // The sets and periods of parsed files, as the readers above apply them.
    void set_day(const DayFile& day);

    // Blends from the current lighting to common set k (1-based) over m
    // minutes. An unknown set keeps the lighting as it is; m <= 0 snaps.
    void begin_day_blend(int k, float minutes);
    void advance_day_blend(float minutes);
    // Special set k (0-based, as find_special_set answers) with weight g.
    void begin_special_blend(int k, float minutes, float weight);
    void apply_lights();
    // Common set k into current; an unknown set changes nothing.
    void copy_set(int k);
    // 1-based, 0 none.
    int find_set(const char* name) const;
    // 0-based, -1 none.
    int find_special_set(const char* name) const;
    void snap_to_time();
    void delete_scene_lights(Camera* camera);
    float brightness() const;
    bool point_visible(Camera* camera, const D3DVECTOR& point) const;
    void on_new_day() {}

    // ---- state
    std::vector<LightSet> sets;
    std::vector<LightSet> special_sets;
    LightSet current{};
    LightBlend day_blend{};
    LightBlend special_blend{};
    float last_time = 0.0f;
    int16_t period = 0; // 1-based
    std::vector<DayPeriod> periods;
    char day_name2[64] = {};
    char day_name3[64] = {};
    char sky_model[64] = {}; // "none": no sky model
    float day_value1 = 0.0f, day_value2 = 0.0f, day_value3 = 0.0f, day_value4 = 0.0f;
    Billboard* moon = nullptr;
    Billboard* sun = nullptr;
    int16_t light_count = 0;
    int16_t special_light_count = 0;
    Light* scene_lights[LightSet::max_lights] = {};
    int scene_light_count = 0;

private:
    void clear_blend(LightBlend& blend, bool keep_weight);
    // s minutes of a blend: colours by s x weight, angles by s.
    void step_blend(LightBlend& blend, float s, bool angles);
    void make_billboard(Billboard*& b, Camera* camera, const D3DVECTOR& at, float size,
                        const char* texture);
};

extern LightSys light_sys;
