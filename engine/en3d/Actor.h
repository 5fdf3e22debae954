// An instance of a model placed in the scene: its own frame, its own copies
// of the definition's planes (one main plane, or up to ten part planes that
// share one set of bone frames), its animation clock, morphs, appearance
// switches and its links to a scene sector and an owning game object.
// Plain record: the creator sets def (or multi_part and part_defs), calls
// build_parts, and deinit before deleting it.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <vector>

class ActorDef;
class AnimDef;
class Camera;
class Frame;
class GameObject;
class Morph;
class Plane;
class Reorder;
class Scene;
class SceneSector;
class Skin;
struct AnimKey;
struct SpriteColorOverride;

// One of the eight lights an actor keeps on in a sector with many.
struct ActorLightChoice
{
    int32_t index;
    float distance_sq;
    uint8_t enabled;
    uint8_t type;
};

class Actor
{
public:
    static constexpr int max_parts = 10;
    static constexpr int all_parts = 10; // the part argument meaning every part
    static constexpr int max_lights = 8;
    static constexpr int view_grace_frames = 10;

    using CollectCallback = void (*)(Actor* actor, Camera* camera, int pass, Plane** list,
                                     int count, Frame* frame);
    using DeinitCallback = void (*)(Actor* actor);
    using AnimCallback = void (*)(Actor* actor, AnimDef* anim, int16_t number, int16_t linked);
    using PreAnimCallback = void (*)(Actor* actor, Camera* camera);

    // def_mode values: what the actor owns besides its planes.
    enum : int32_t
    {
        def_shared = 0,
        def_billboard = 1,
        def_emitter = 2,
        def_owned = 3,
    };

    ActorDef* def = nullptr;
    AnimDef* anim = nullptr;
    GameObject* owner = nullptr;
    int32_t def_mode = 0;
    void* follow_source = nullptr; // billboard, or an emitter's position record
    int32_t owner_tag = 0;
    uint8_t kind = 0; // 0 static, 1 animated, 2 sprite
    SceneSector* sector = nullptr;
    Scene* scene = nullptr;
    float scale = 1.0f;
    int32_t texture_effect = 0;
    float fade_speed = 0.0f; // alpha units a second; 0 no fade
    uint32_t fade_start = 0;
    int32_t texture_control = 0;
    int32_t anim_index = 0;
    int32_t part_anim_index[max_parts] = {};
    int32_t anim_linked = 0;
    uint32_t anim_start = 0;
    uint32_t anim_last = 0;
    uint32_t anim_time = 0;
    float anim_speed = 1.0f;
    uint32_t eval_stamp = 0; // 0 forces a new evaluation
    uint32_t alt_eval_stamp = 0;
    AnimKey* blend_states = nullptr;
    uint32_t blend_time = 0;
    const AnimDef* cursor_owner = nullptr;
    int32_t* key_cursors = nullptr;
    Frame* frame = nullptr;
    Frame* scale_frame = nullptr;
    Plane* main_plane = nullptr;
    Plane* last_plane = nullptr;
    uint8_t eval_lod = 0;
    uint8_t fade_base_alpha = 0;
    uint8_t anim_loop = 0;
    uint8_t blend_on = 0;
    uint8_t marked_shading = 0;
    uint8_t alt_shading = 0;
    uint8_t visible = 0;
    float camera_distance = 0.0f;
    uint16_t morph_capacity = 0;
    uint16_t morph_count = 0;
    Morph** morphs = nullptr;
    uint8_t translucent = 0;
    uint8_t alpha_override = 0;
    uint8_t stencil_mark = 0;
    uint8_t shadow_option = 0;
    ActorLightChoice* light_choice = nullptr;
    uint8_t part_tint_shading[max_parts] = {};
    int32_t view_grace = 0;
    uint8_t alpha_2 = 0;
    uint8_t alpha_1 = 0;
    uint8_t alpha_0 = 0;
    uint8_t multi_part = 0;
    uint8_t reverse_parts = 0;
    ActorDef* part_defs[max_parts] = {};
    Plane* part_planes[max_parts] = {};
    Frame* bones = nullptr;
    uint8_t bones_private = 0;
    Frame* bone_scale_frames = nullptr;
    Frame* bone_inverse_frames = nullptr;
    uint8_t light_count_cache = 0;
    int32_t bone_count = 0; // multi-part: the shared bone frames
    D3DVECTOR centre{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    D3DVECTOR box_min{0.0f, 0.0f, 0.0f};
    D3DVECTOR box_max{0.0f, 0.0f, 0.0f};
    Plane* collected[max_parts] = {};
    CollectCallback collect_callback = nullptr;
    DeinitCallback deinit_callback = nullptr;
    AnimCallback anim_callback = nullptr;
    PreAnimCallback pre_anim_callback = nullptr;
    SpriteColorOverride* part_colour_overrides[max_parts] = {};
    int32_t part_override_counts[max_parts] = {};
    uint8_t group_b_on = 0;
    uint8_t group_a_on = 0;
    uint8_t group_b_level = 0;
    uint8_t group_a_alpha = 0;
    uint8_t light_resort = 0;
    uint8_t force_eval = 0;
    float angles[3] = {0.0f, 0.0f, 0.0f};
    // The frame's rotation is the one built from angles: setting an angle
    // to its value again (units face their heading every tick) leaves it.
    uint8_t rotation_built = 0;
    uint8_t shown = 1;
    uint8_t head_control = 0; // the owner turns a head bone each frame
    uint8_t fading = 0;
    uint32_t fade_stamp = 0;
    uint8_t shadow_level = 0;
    uint8_t shadow_level_2 = 0;

    // ---- what the scene keeps in the actor
    Actor* sector_next = nullptr;
    Actor* sector_prev = nullptr;
    uint16_t draw_stamp = 0;
    uint8_t draw_alone = 0;
    int32_t sort_key = 0;
    float depth = 0.0f;
    uint8_t excluded = 0;
    uint8_t options[2] = {};
    // The skinned figures posed for the figure tests, each with the bone
    // placements it was posed at.
    struct PosedFigure
    {
        const Plane* plane = nullptr;
        const Skin* skin = nullptr;
        std::vector<D3DMATRIX> bones;
        std::vector<D3DVECTOR> points;
    };
    std::vector<PosedFigure> posed_figures;
    // Collision shape: 0 none, 1 sphere, 2 box, 3 upright cylinder; its
    // floats in actor units (sphere centre, radius; box min, max; cylinder
    // centre, radius, height).
    int8_t shape_kind = 0;
    float shape[6] = {};

    Actor() = default;
    ~Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // ---- life cycle
    void build_parts();
    void deinit();
    // The definition (or every part's) is loaded.
    bool is_ready() const;

    // ---- transforms and bounds
    void set_position(const D3DVECTOR& v);
    void set_position_xyz(float x, float y, float z) { set_position({x, y, z}); }
    void get_position(D3DVECTOR& out) const;
    void get_rotation_matrix(D3DMATRIX& out) const;
    void set_angle_1(float a);
    void set_angle_2(float a);
    void set_angle_3(float a);
    void set_angles(float a1, float a2, float a3);
    float get_angle_1() const { return angles[0]; }
    float get_angle_2() const { return angles[1]; }
    float get_angle_3() const { return angles[2]; }
    void get_angles(float& a1, float& a2, float& a3) const;
    void set_scale(float s);
    // Centre and radius, in world space when world is set.
    void get_bounding_sphere(D3DVECTOR& centre_out, float& radius_out, bool world) const;
    void get_world_matrix(D3DMATRIX& out) const;
    void set_rotation_matrix(const D3DMATRIX& m);
    // Two corners, in world space when world is set (sprites face the camera).
    D3DVECTOR* get_bounding_box(D3DVECTOR box[2], bool world, const Camera* camera) const;
    Frame* get_frame() const { return frame; }
    // The nearest triangle of the segment on the actor's figure where it
    // stands now: its main plane, or without one each part; t and a
    // triangle number (1-based within its plane), 0 when none is met.
    int hit_test(float& t, const D3DVECTOR& start, const D3DVECTOR& end, uint8_t two_sided);
    // The same on one of its planes (the main plane or a part), for the
    // tests that look at many actors every frame: a software-skinned figure
    // is posed for this actor into points of its own, again only once its
    // bones stand otherwise, and the vertices its model's actors share are
    // left as the draw posed them.
    int figure_hit_test(Plane& plane, float& t, const D3DVECTOR& start, const D3DVECTOR& end,
                        uint8_t two_sided);
    // The posed figure of a plane that goes.
    void forget_figure(const Plane* plane);

    // ---- scene links
    void set_sector(SceneSector* s);
    void set_scene_direct(Scene* s);
    void set_scene(Scene* s) { set_scene_direct(s); }

    // ---- plain accessors
    ActorDef* get_def() const { return def; }
    void set_stencil_mark(bool on) { stencil_mark = on ? 1 : 0; }
    bool get_stencil_mark() const { return stencil_mark != 0; }
    void set_shadow_option(uint8_t v) { shadow_option = v; }
    uint8_t get_shadow_option() const { return shadow_option; }
    void set_collect_callback(CollectCallback cb) { collect_callback = cb; }
    void set_deinit_callback(DeinitCallback cb) { deinit_callback = cb; }
    void set_anim_callback(AnimCallback cb) { anim_callback = cb; }
    void set_pre_anim_callback(PreAnimCallback cb) { pre_anim_callback = cb; }
    void reserved_1() {}
    void reserved_2(int32_t) {}
    int get_bone_count() const;
    // The actor's clock: real time for owners of kind -1, else game time.
    uint32_t clock_now() const;

    // ---- drawing and plane collection
    int test_visible(Camera* camera, int pass);
    int draw(Camera* camera, int pass) { return test_visible(camera, pass); }
    bool is_drawable() const;
    bool has_glow(const Camera* camera) const;
    bool passes_level_filter(const Camera* camera) const;
    void render(Camera* camera, int pass);
    void queue_batches(Reorder* reorder, Camera* camera, int pass);
    void collect(Camera* camera, int pass, Plane**& list, int& count, Frame*& out_frame);
    void collect_planes(Camera* camera, int pass, Plane**& list, int& count, Frame*& out_frame);
    void collect_alternate(Plane*& out_plane, Frame*& out_frame);
    void draw_parts_grouped(Camera* camera, int pass, Plane** list, int count);
    void apply_shadow_level(const Camera* camera, Plane* plane) const;
    void choose_lights();

    // ---- appearance
    void set_alpha(uint8_t value, int channel);
    void restore_opaque();
    void set_translucent(uint8_t on, uint32_t colour);
    // The level form the scene's callers use: 1 translucent in the colour.
    void set_lod(int level, uint32_t colour) { set_translucent(level ? 1 : 0, colour); }
    int get_lod() const { return translucent; }
    void fade_step();
    void set_texture_effect(int32_t n, int part = all_parts);
    void set_texture_control(int32_t t);
    void set_marked_shading(uint8_t on);
    void set_alt_shading(uint8_t on);
    void set_cel_shading(uint8_t on);
    void set_part_tint_shading(uint8_t on, int part);
    void set_part_tint(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int part);
    void switch_group_a(uint8_t on, int part);
    int group_a_state(int part) const;
    void set_group_a_alpha(uint8_t alpha);
    void switch_group_b(uint8_t on);
    int group_b_state() const;
    void set_group_b_level(uint8_t level);
    void set_reflection_texture(const char* name, bool also_def);
    void set_uv_animation(int32_t index, int part);
    int32_t get_uv_animation(int part) const;
    void set_uv_animation_by_name(const char* name);
    void reset_uv_animation();
    void set_part_value(int slot, int32_t value, bool reset);

    // ---- parts, bones, animations and morphs
    void set_part(int n, ActorDef* d);
    void remove_part(int n);
    void resize_part_overrides(int n, int count);
    void set_part_override(int n, int index, const SpriteColorOverride& entry);
    void set_bone_scale(int bone, float sx, float sy, float sz, int compensate);
    void set_bone_offset(int bone, float x, float y, float z);
    void set_bone_angles(int bone, float a1, float a2, float a3);
    void attach_anim(AnimDef* a, const char* name, uint32_t start, uint8_t loop, uint8_t blend,
                     uint32_t blend_ms);
    void set_anim_index(int32_t index, uint32_t start, uint8_t loop);
    void set_part_anim_index(int32_t index, int part, uint32_t start, uint8_t loop);
    void set_anim_speed(float f)
    {
        if (f >= 0.0f)
            anim_speed = f;
    }
    float get_anim_speed() const { return anim_speed; }
    // anim_time from the clock now.
    void advance_anim_time(uint32_t now);
    Morph* add_morph(const char* morph_name, const char* folder, const char* file,
                     const D3DMATRIX* placement);
    Morph* find_morph(const char* morph_name) const;
    void attach_morph_anim(const char* morph_name, const char* folder, const char* anim_name);
    int get_morph_count() const { return morph_count; }
    Morph* add_morph_copy(const Morph& morph, const D3DMATRIX* placement);
    void set_morph_target(const char* morph_name, const char* target);
    void blend_morph_to_target(const char* morph_name, const char* target, uint32_t duration);
    void blend_morph_to_target_at(const char* morph_name, const char* target, uint32_t start,
                                  uint32_t duration);

private:
    void rebuild_rotation();
    void set_angle(int n, float a);
    void append_morph(Morph* m);
    // The definition plane of the main plane (part -1) or of part n.
    Plane* def_plane_of(int part) const;
};

// Process-wide on/off switches by key; all on at start.
void actor_switch_set(int key, int on);
int actor_switch_get(int key);
