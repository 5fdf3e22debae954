// A sector of a scene: one box-shaped cell with the actors standing in it,
// its own lights, its static geometry plane, the portals that join it to
// other sectors and the clip planes that visibility gives it each frame.
// The sector owns its lights, planes and sector actor; portals belong to
// their owners and registered planes to themselves.
#pragma once

#include "d3dx9/D3DX9Math.h"
#include "en3d/Math3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Actor;
class Camera;
class Light;
class Plane;
class Portal;
class Reorder;
class Scene;
struct SceneTreeNode;
class WorldSector;

class SceneSector
{
public:
    static constexpr int max_clip_planes = 6;

    SceneSector() = default;
    ~SceneSector();
    SceneSector(const SceneSector&) = delete;
    SceneSector& operator=(const SceneSector&) = delete;

    // Releases the sector and takes the box; enabled, no planes.
    void set_box(const Box3& b);
    void release();
    // The sector's geometry, the old plane destroyed unless the same.
    void set_plane(Plane* p, const D3DVECTOR& centre, float radius);
    void set_detail_plane(Plane* p);
    // The sector's own actor, owned with its definition.
    void set_sector_actor(Actor* actor);

    // ---- actors standing in the sector
    void add_actor(Actor* actor);
    void remove_actor(Actor* actor);
    void clear_actors();
    Actor* first() const { return first_actor; }

    // ---- lights
    Light* new_light();
    void delete_light(Light* light);
    void delete_all_lights();
    // 0-based; none out of range.
    Light* get_light(int n) const;
    int light_count() const { return static_cast<int>(lights.size()); }
    void lights_on();
    void lights_off();

    bool is_enabled() const { return enabled != 0; }
    void set_enabled(uint8_t on) { enabled = on; }

    // ---- portals
    void add_portal(Portal* portal);
    // Destroys and deletes the portal.
    void delete_portal(Portal* portal);
    // Takes the portal out of the list without deleting it.
    void remove_portal(Portal* portal);
    int portal_count() const { return static_cast<int>(portals.size()); }

    // ---- clip planes that visibility gives the sector
    void set_clip_planes(const D3DXPLANE* planes, int count);
    int get_clip_plane_count() const { return clip_plane_count; }

    // ---- planes that register themselves
    void add_plane(Plane* p);
    void remove_plane(Plane* p);
    bool has_planes() const { return !planes.empty(); }
    int plane_count() const { return static_cast<int>(planes.size()); }
    Plane* get_plane(int n) const { return planes[static_cast<std::size_t>(n)]; }

    void reset_group_counters();

    // ---- drawing
    bool plane_visible(Camera* camera) const;
    bool fade_detail_plane(Camera* camera);
    bool fade_actor(Camera* camera);
    void draw(Camera* camera, int pass, int group, uint32_t shading_kind, bool count);
    void draw_simple(Camera* camera, int pass);
    void render_reflections(Camera* camera);
    void queue_batches(Reorder* batcher, Camera* camera, int pass);
    // Bakes the sector's static lights into the plane's vertex colours.
    void light_plane(Plane* p, uint32_t base_colour);
    void select_sun(Camera* camera);

    // Switches the scene's lights off and back on around the shadow-map pass.
    static void suspend_lights(Scene* scene);
    static void restore_lights(Scene* scene);

    // ---- fields
    Scene* scene = nullptr;
    SceneTreeNode* tree_node = nullptr;
    WorldSector* owner = nullptr; // the world's sector that made it, in a world's scene
    Box3 box{};
    Box3 pick_box{}; // the owner's; the scene never reads it
    Plane* plane = nullptr;
    D3DVECTOR plane_centre{0.0f, 0.0f, 0.0f};
    float plane_radius = 0.0f;
    Actor* sector_actor = nullptr;
    Plane* detail_plane = nullptr;
    std::vector<Portal*> portals;
    int32_t feeders = 0;
    uint8_t processed = 0;
    uint8_t reached = 0;
    D3DXPLANE clip_planes[max_clip_planes] = {};
    int32_t clip_plane_count = 0;
    int32_t draw_order = 0;
    Actor* first_actor = nullptr;
    Actor* last_actor = nullptr;
    std::vector<Light*> lights;
    uint8_t ignores_scene_lights = 0;
    uint8_t dynamic_lighting = 0; // the actors in it choose their lights each frame
    uint8_t enabled = 1;
    int32_t batch_slot = 0;
    std::vector<int32_t> light_batch_slots; // each light's slot in the batcher's light cache
    int32_t group_counters[3] = {};
    std::vector<Plane*> planes; // registered, not owned

    // What the pass-1 walk of a scene frame left for the pass-2 walks of the
    // same frame, so that the actor list is walked and culled once: the
    // actors it left visible, by group in list order, and every actor's
    // group count (a multipass scene's only). Any change to the list, or an actor made visible
    // outside the walk, forgets it and the pass-2 walks go through the list again.
    std::vector<Actor*> walk_visible[3];
    int32_t walk_group_counts[3] = {};
    uint32_t walk_frame = 0; // the scene frame it belongs to; 0 none
    Actor* walk_current = nullptr;
    uint8_t walk_spoiled = 0;
    uint8_t walk_counted = 0;
    // An actor of the sector became visible: outside the walk's own test of
    // it, what the walk recorded no longer holds.
    void actor_made_visible(const Actor* a)
    {
        if (a != walk_current) {
            walk_frame = 0;
            walk_spoiled = 1;
        }
    }
};
