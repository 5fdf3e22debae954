// A scene: everything one camera can draw. Its sectors (box-shaped cells
// joined by portals), scene-wide lights, billboards, two camera-following
// sky planes, free actors that belong to no sector, occluder records, and
// the per-frame lists that visibility and drawing fill. The scene owns its
// sectors, lights, sky, tail, lead and occluder planes and registered
// billboards. Main thread only.
#pragma once

#include "d3dx9/D3DX9Math.h"
#include "en3d/Math3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Actor;
class Billboard;
class Camera;
class Light;
class Plane;
class Reorder;
class SceneSector;

// A quad that hides what lies behind it, filled by the world's map loader;
// the camera writes its planes when it selects it.
struct SceneOccluder
{
    D3DVECTOR corners[4];
    int32_t world_words[2];
    D3DXPLANE planes[5];
    int32_t plane_count;
    int32_t world_words_2[2];
};

// A node of the bounding-box tree over the sectors.
struct SceneTreeNode
{
    SceneTreeNode* parent = nullptr;
    int32_t axis = 3; // 0 x, 1 y, 2 z; 3 before the node is built
    SceneTreeNode* first = nullptr;
    SceneTreeNode* second = nullptr;
    Box3 box{};
    D3DVECTOR centre{0.0f, 0.0f, 0.0f};
    SceneSector* sector = nullptr; // of a leaf

    // Appends every sector of the leaves whose boxes the segment crosses.
    void collect_segment(const Segment3& segment, std::vector<SceneSector*>& out) const;
    // Appends every enabled sector of the leaves in the camera's view.
    void collect_visible(Camera* camera, std::vector<SceneSector*>& out) const;
    void collect_box(const Box3& box, std::vector<SceneSector*>& out) const;
};

// What the dominant-light selection finds.
struct SunRecord
{
    int32_t count;
    int32_t counter;
    float best_distance;
    float second_distance;
    D3DVECTOR direction;
    float colour[4];
};

// Starts sun afresh and lets the enabled directional lights of the list
// compete: the one most across the camera's view direction wins.
void choose_sun(SunRecord& sun, Camera& camera, const std::vector<Light*>& lights);

// The glow effect's pass while it renders (2: the glow mask pass), else 0.
extern int32_t scene_glow_pass;

class Scene
{
public:
    static constexpr uint32_t option_stencil_mark = 0x10;
    using VisibleSort = void (*)(Scene* scene, SceneSector** list, int count,
                                 const D3DXPLANE& view_plane);

    Scene() = default;
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The sky is drawn unless the world view shows one floor alone.
    static bool sky_enabled;
    // Without it the sky plane's colour is not taken for the clear.
    static bool sky_fog_enabled;
    // Detail planes and sector actors are drawn only with it.
    static bool detail_planes_enabled;

    // ---- life cycle
    void reset();
    void clear() { release(); }
    void release();
    // Takes everything down; the bounds are copied when given.
    void free_all(const float* bounds);
    void set_sky_plane(Plane* plane);
    void set_sky_plane_2(Plane* plane);
    void set_tail_plane(Plane* plane);
    void set_lead_plane(Plane* plane);
    void free_tail_plane();
    void free_lead_plane();

    // ---- sectors
    SceneSector* new_sector();
    void delete_sector(SceneSector* sector);
    // 1-based; none out of range.
    SceneSector* get_sector(int n) const;
    int sector_count() const { return static_cast<int>(sectors.size()); }
    int visible_count() const { return static_cast<int>(visible.size()); }
    void enable_all_sectors(uint8_t flag);
    void build_sector_tree();
    // Drops the sector tree (after an owner moved a sector's box).
    void destroy();
    // Every sector whose box overlaps the box, into the caller's list (emptied
    // first); the count.
    int find_sectors(const Box3& box, std::vector<SceneSector*>& out);
    // The sectors the tree walk finds in the camera's view, into the caller's list.
    int find_visible_sectors(Camera* camera, std::vector<SceneSector*>& out);
    // The sectors whose boxes the segment crosses.
    int find_sectors_on_segment(const Segment3& segment, std::vector<SceneSector*>& out);

    // ---- lights
    Light* new_light();
    void delete_light(Light* light);
    void delete_all_lights();
    // 0-based; none out of range.
    Light* get_light(int n) const;
    int light_count() const { return static_cast<int>(lights.size()); }
    void suspend_lights();
    void restore_lights();
    void reset_lights();
    void reset_lights_limited(int level);
    void set_light_set(Light* light);

    // ---- free actors
    void add_actor(Actor* actor);
    void remove_actor(Actor* actor);
    void clear_actors();
    int actor_count() const { return static_cast<int>(actors.size()); }
    // 1-based; none out of range.
    Actor* get_actor(int n) const;

    // ---- billboards
    // The 1-based index, the existing one when registered already.
    int add_billboard(Billboard* billboard);
    void remove_billboard(Billboard* billboard);
    void free_billboards();
    void insert_billboard_sorted(Billboard* billboard);

    // ---- occluders
    // A zeroed record; its 0-based index.
    int add_item();
    int item_count() const { return static_cast<int>(occluders.size()); }
    SceneOccluder* get_item_record(int n);
    void remove_item(int n);
    void cull_items(Camera* camera);
    void clear_selected_items() { selected_occluders = 0; }
    int selected_item_count() const { return selected_occluders; }
    void set_occluder_plane_switch(int32_t on) { occluder_plane_switch = on; }
    void set_occluder_culling(int32_t on) { occluder_culling = on; }

    // ---- options
    void set_multipass(int32_t on) { multipass = on; }
    bool is_multipass() const { return multipass != 0; }
    void set_option_bit4(bool on);
    bool get_option_bit4() const { return (options & option_stencil_mark) != 0; }
    uint32_t get_options() const { return options; }
    bool is_ready() const { return true; }

    // ---- drawing
    // Every pass of the scene for the camera.
    virtual void render(Camera* camera);
    void update_visibility(Camera* camera);
    void draw_sky(Camera* camera);
    void draw_sky_plane(Camera* camera, Plane* plane);
    void draw_sky_billboards(Camera* camera);
    void draw_billboards(Camera* camera);
    void draw_passes(Camera* camera, int pass);
    void draw_sectors(Camera* camera, int pass, int group, int mode);
    // The batched opaque pass through the camera's batcher.
    void draw_visible(Reorder* batcher, Camera* camera);
    void sort_visible(const D3DXPLANE& view_plane);
    void reset_group_counters();
    void render_reflections(Camera* camera);
    void select_sun(Camera* camera);
    SunRecord* sun_record() { return &sun; }
    // False in the glow mask pass.
    static bool visibility_enabled();

    // ---- fields
    float bounds[6] = {};
    Plane* sky_plane = nullptr;
    Plane* sky_plane_2 = nullptr;
    int32_t multipass = 0;
    std::vector<SceneSector*> sectors;
    std::vector<SceneTreeNode> tree; // empty when dropped
    std::vector<SceneSector*> visible;
    VisibleSort visible_sort = nullptr;
    std::vector<Light*> lights;
    std::vector<uint8_t> saved_light_states; // one per light
    std::vector<SceneOccluder> occluders;
    int32_t selected_occluders = 0;
    int32_t occluder_plane_switch = 0;
    int32_t occluder_culling = 1;
    uint8_t lights_suspended = 0;
    Plane* tail_plane = nullptr;
    Plane* lead_plane = nullptr;
    std::vector<Actor*> actors; // free actors
    Plane* occluder_plane = nullptr;
    SunRecord sun{};
    Light* sun_light = nullptr;
    uint32_t options = 0;
    std::vector<Billboard*> billboard_draw_list;
    std::vector<Billboard*> billboards;
    std::vector<Actor*> sort_buffer;
    uint16_t draw_stamp = 0;
    // The frame render is drawing, 0 outside it: a sector's pass-1 walk
    // serves the pass-2 walks of the same frame.
    uint32_t render_frame = 0;
    uint32_t render_frames = 0;

private:
    // Clip planes, scene-light suspension and sector lights around a sector's draw.
    void enter_sector(Camera* camera, SceneSector* s);
    void leave_sector(Camera* camera, SceneSector* s);
    void drop_tree();
    SceneTreeNode* build_node(std::vector<SceneSector*>& scratch, std::size_t first,
                              std::size_t end, std::size_t& next);
};
