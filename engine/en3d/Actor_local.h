// What the actor's own sources share: the plane flags they read and write,
// and the few camera and sector calls they make, in one place.
#pragma once

#include "en3d/Actor.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"

#include <cmath>

namespace actor_detail {

// The animation is evaluated anew when the clock or the detail level moved
// on, and after a reset of the stamp to 0, which must force it even while
// the clock itself reads 0.
inline bool needs_eval(const Actor& a, uint32_t now, int level)
{
    return a.eval_stamp == 0 || now != a.eval_stamp || level != a.eval_lod;
}

// Plane flags as the actor sees them.
inline bool group_a(const Plane& p)
{
    return (p.flags2 & 0x01) != 0;
}
inline bool group_b(const Plane& p)
{
    return (p.flags2 & 0x02) != 0;
}
inline void set_group_a(Plane& p, bool on)
{
    p.flags2 = static_cast<uint8_t>(on ? (p.flags2 | 0x01) : (p.flags2 & ~0x01));
}
inline void set_group_b(Plane& p, bool on)
{
    p.flags2 = static_cast<uint8_t>(on ? (p.flags2 | 0x02) : (p.flags2 & ~0x02));
}
inline void set_alpha_override(Plane& p, bool on)
{
    p.flags =
        static_cast<uint8_t>(on ? (p.flags | Plane::flag_tint) : (p.flags & ~Plane::flag_tint));
}
inline void set_cel_shade(Plane& p, bool on)
{
    p.flags = static_cast<uint8_t>(on ? (p.flags | 0x20) : (p.flags & ~0x20));
}
inline uint8_t alpha_byte(const Plane& p)
{
    return static_cast<uint8_t>(p.tint >> 24);
}
inline bool is_opaque(const Plane& p)
{
    return p.opaque == 1;
}
// Marker bits of a material.
inline bool in_group_a(const PlaneMaterial& m)
{
    constexpr uint8_t both = PlaneMaterial::flag_glow_pass | PlaneMaterial::flag_light_map;
    switch (m.shading_kind) {
    case 12:
    case 13:
    case 17:
    case 18:
        return (m.material_flags & both) == both;
    default:
        return (m.material_flags & PlaneMaterial::flag_glow_pass) != 0;
    }
}
inline bool in_group_b(const PlaneMaterial& m)
{
    return (m.material_flags & PlaneMaterial::flag_light_map) != 0;
}

inline void frame_changed(Frame& f)
{
    f.dirty = 1;
    if (f.callback) {
        f.callback(f.user_data);
    }
}

// ---- the camera, as the actor reads it
inline bool shadow_camera(const Camera* c)
{
    return c->in_shadow_pass != 0;
}
inline int32_t shadow_range(const Camera* c)
{
    return c->shadow_caster_range;
}
inline const D3DVECTOR& camera_position(const Camera* c)
{
    return c->get_position();
}
inline float view_angle_1(const Camera* c)
{
    return c->view.heading;
}
inline float view_angle_2(const Camera* c)
{
    return c->view.pitch;
}
inline float view_value_3(const Camera* c)
{
    return c->view.roll;
}
// 0 outside, 1 crossing, 2 inside.
inline int sphere_test(Camera* c, const D3DVECTOR& centre, float radius)
{
    return c->test_sphere(centre, radius);
}
inline bool sphere_occluded(const Camera* c, const D3DVECTOR& centre, float radius)
{
    return c->sphere_occluded(Sphere3{centre, radius}, 0.0f);
}
inline bool far_test_on(const Camera* c)
{
    return c->distance_cull != 0;
}
inline bool sphere_within_far(Camera* c, const D3DVECTOR& centre, float radius)
{
    return c->sphere_within_cull_distance(Sphere3{centre, radius});
}
inline float distance_bias(const Camera* c)
{
    return c->distance_bias;
}
// Signed distance of a point from the near plane (frustum plane 0).
inline float near_distance(Camera* c, const D3DVECTOR& p)
{
    const D3DXPLANE& n = c->frustum_planes[0];
    return n.a * p.x + n.b * p.y + n.c * p.z + n.d;
}
inline void count_visible_owner(Camera* c)
{
    ++c->drawn_counted;
}
inline void count_glow(Camera* c)
{
    ++c->glow_count;
}
// 2 while the glow texture renders.
inline int render_mode()
{
    return scene_glow_pass;
}

// ---- the sector
inline bool dynamic_lighting(const SceneSector* s)
{
    return s->dynamic_lighting != 0;
}
inline int sector_light_count(const SceneSector* s)
{
    return s->light_count();
}
inline void remove_from_sector(Actor& a)
{
    a.sector->remove_actor(&a);
    a.set_sector(nullptr);
}
inline Light* sector_light(const SceneSector* s, int n)
{
    return s->get_light(n);
}
inline void sector_lights_off(SceneSector* s)
{
    s->lights_off();
}

// ---- lights
inline bool light_enabled(const Light* l)
{
    return l && l->is_enabled();
}
inline uint8_t light_type(const Light* l)
{
    return l ? static_cast<uint8_t>(l->type) : 0;
}
// False for a light without a frame.
inline bool light_position(const Light* l, D3DVECTOR& out)
{
    if (!l || !l->frame) {
        return false;
    }
    l->frame->update(true);
    out = {l->frame->world._41, l->frame->world._42, l->frame->world._43};
    return true;
}
inline void light_turn_on(Light* l)
{
    if (l) {
        l->turn_on();
    }
}

} // namespace actor_detail
