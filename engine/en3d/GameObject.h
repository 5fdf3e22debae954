// The root of every object that stands in the world and owns an actor:
// an object kind, a position, three angles and a scale, and the table of
// operations its actor calls while it culls and draws. The root answers
// plainly; kinds of object override what they need.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Camera;

// The camera's distances for game objects: the object view distance and the
// near and far unit view distances with the switch that picks between them.
// The main view sets them; every camera reads the same ones.
struct ObjectViewDistances
{
    float object = 0.0f;
    float unit_near = 0.0f;
    float unit_far = 0.0f;
    bool unit_far_on = false;
};
extern ObjectViewDistances object_view_distances;

// Objects of kind 7 are shown only while this is on.
extern bool kind7_shown;

class GameObject
{
public:
    // Kinds the engine itself looks at.
    static constexpr int32_t kind_real_time = -1; // its actors run on the real-time clock
    static constexpr int32_t kind_item = 1;
    static constexpr int32_t kind_particles = 2;
    static constexpr int32_t kind_switched = 7; // shown by the global switch, never distance culled
    static constexpr int32_t kind_unit = 8;     // the camera counts visible ones
    static constexpr int32_t kind_floor_sector = 13;
    static constexpr int32_t kind_room_sector = 15;
    static constexpr int32_t kind_area_sector = 17;
    static constexpr int32_t kind_cursor = 19;
    static constexpr int32_t kind_place = 20;
    static constexpr int32_t kind_first_person = 23; // shown only in the first-person view
    static constexpr int32_t first_person_view = 5;

    int32_t kind = 0;
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    float angle1 = 0.0f; // heading
    float angle2 = 0.0f;
    float angle3 = 0.0f;
    float scale = 0.0f;

    GameObject() = default;
    // Only the object's own deinit runs at the end, as its last act.
    virtual ~GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The 22 operations, in table order.
    virtual void reserved0() {}
    virtual void deinit() {}
    virtual void reserved2(int32_t) {}
    virtual void reserved3(int32_t) {}
    // 1, 2 or 3: the object's group in the translucent pass.
    virtual int category() const;
    virtual void set_position(float x, float y, float z);
    virtual D3DVECTOR get_position() const { return position; }
    virtual void relocate(float x, float y, float z);
    virtual float get_direction() const { return angle1; }
    virtual void set_direction(float angle) { angle1 = angle; }
    virtual float get_angle2() const { return angle2; }
    virtual void set_angle2(float angle) { angle2 = angle; }
    virtual float get_angle3() const { return angle3; }
    virtual void set_angle3(float angle) { angle3 = angle; }
    virtual float get_scale() const { return scale; }
    virtual void set_scale(float s) { scale = s; }
    // Non-zero when distance culling applies; the distance is written
    // either way.
    virtual int view_distance(const Camera* camera, float& distance);
    virtual bool is_shown() const;
    // After each plane collection of the object's actor.
    virtual void reserved18() {}
    // The outcome of the actor's visibility test; the result replaces it.
    virtual int on_culled(int visible) { return visible; }
    virtual void reserved20(int32_t) {}
    virtual bool visible_in_pass(const Camera*, int) { return true; }

    // Ends an object: the root's deinit runs (subclasses have already
    // released theirs).
    void destroy() { GameObject::deinit(); }

    // The signed angle, -pi..pi, from the heading to the point in the x/y
    // plane; a missing position or heading is the object's own.
    float angle_to_xy(const D3DVECTOR& point, const D3DVECTOR* from = nullptr,
                      const float* heading = nullptr) const;
    // The same in the x/z plane against the second angle.
    float angle_to_xz(const D3DVECTOR& point, const D3DVECTOR* from = nullptr,
                      const float* angle = nullptr) const;
};
