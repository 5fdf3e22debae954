// Light halos: glowing billboards at light sources that fade in when the
// light is near the camera's focus and fade out when something stands
// between the light and the eye. Fading follows the game clock; the
// line-of-sight test is dear, so one halo a frame is tested, in turn.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Billboard;
class Camera;

class Halo
{
public:
    Halo() = default;
    ~Halo();
    Halo(const Halo&) = delete;
    Halo& operator=(const Halo&) = delete;

    int32_t number = 0;
    int32_t owner = 0;
    int32_t owner_values[3] = {0, 0, 0};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float size = 0.0f;
    uint8_t seen = 0;
    float alpha = 0.0f;
    float target_alpha = 0.0f;
    uint32_t last_update = 0; // game ms
    std::unique_ptr<Billboard> billboard;

    // The target alpha at distance d from the camera's focus.
    static float target_for_distance(float d);
    // Fades by the time since the last update; with test the line of sight
    // is checked as well. True when the update counted as a test.
    bool update(Camera* camera, bool test);
    // Whether nothing hides the halo from the camera's eye.
    bool line_of_sight(Camera* camera) const;
};

class HaloSys
{
public:
    HaloSys() = default;
    ~HaloSys();
    HaloSys(const HaloSys&) = delete;
    HaloSys& operator=(const HaloSys&) = delete;

    // System start: the list is ready from construction.
    void init() {}
    // Returns the new count, the halo's number.
    int32_t add(int32_t owner, float x, float y, float z, int32_t value1, int32_t value2,
                int32_t value3, float size, const char* texture_name);
    void remove(int32_t number);
    // System stop, world release.
    void clear();
    void process(Camera* camera);
    void draw(Camera* camera);

    int32_t count() const { return static_cast<int32_t>(halos.size()); }
    // 1-based; none outside the list.
    Halo* get(int32_t number) const;

    std::vector<std::unique_ptr<Halo>> halos;
    int32_t next_test = 1;
};

extern HaloSys halo_sys;
