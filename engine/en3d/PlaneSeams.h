// What the plane code needs of the scene, camera, actors, skins, vertex
// shaders, UV animations and of device switches that the device layer does
// not offer yet. Each is a hook with an empty body and a neutral answer
// until its owner installs the real one at start-up (tests install their
// own and put the defaults back with reset()).
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Actor;
class Filemem;
class Camera;
class Plane;
struct PlaneReadState;
class SceneSector;
class Skin;

struct PlaneHooks
{
    // Camera (scene): reflection switch, detail-level mode and forced level,
    // position, the shadow-map pass and the second shadow mode.
    bool (*camera_reflects)(const Camera*);
    int (*camera_level_mode)(const Camera*);
    int (*camera_forced_level)(const Camera*);
    D3DVECTOR (*camera_position)(const Camera*);
    bool (*camera_shadow_map)(const Camera*);
    bool (*camera_second_shadow_mode)(const Camera*);

    // Settings: effect values A and B.
    int (*settings_effect_a)();
    int (*settings_effect_b)();

    // Device layer switches not yet in Sys3D: tangent format allowed,
    // bump mapping on, the device mode word.
    bool (*tangent_format_allowed)();
    bool (*bump_mapping)();
    int (*device_mode)();

    // Actors and scene sectors.
    void (*actor_bounding_sphere)(Actor*, D3DVECTOR& centre, float& radius);
    void (*sector_add_plane)(SceneSector*, Plane*);
    void (*sector_remove_plane)(SceneSector*, Plane*);

    // Texture UV-animation resource: entry by name (0 none), its rows
    // (material, stage, value), and the device layer's stage slots and phase.
    int (*uv_animation_find)(const char* name, int flag);
    int (*uv_animation_row_count)(int entry);
    void (*uv_animation_row)(int entry, int row, int& material, int& stage, int32_t& value);
    void (*set_stage_uv_animation)(int stage, int32_t value);
    void (*set_uv_animation_phase)(int32_t phase);

    // Skins: deform a plane, read the influences of a skin vertex, grow the
    // second and third tables and add influences to them.
    void (*skin_deform)(Skin*, Plane*);
    int (*skin_vertex_count)(const Skin*);
    int (*skin_influence_count)(const Skin*, int vertex);
    void (*skin_influence)(const Skin*, int vertex, int k, int& bone, float& weight);
    int (*skin_add_vertices_2)(Skin*, int n);
    int (*skin_add_vertices_3)(Skin*, int n);
    void (*skin_add_bone_2)(Skin*, int vertex, int bone, const D3DVECTOR& offset,
                            const D3DVECTOR& normal, float weight);
    void (*skin_add_bone_3)(Skin*, int vertex, int bone, const D3DVECTOR& offset,
                            const D3DVECTOR& normal, float weight);

    // Skins as the skinned reader fills them: clear, bounding sphere, new
    // vertices (the first one's number), an influence, normalising a
    // vertex's weights, and the offset and normal of its influence k.
    void (*skin_clear)(Skin*);
    void (*skin_set_bounds)(Skin*, const D3DVECTOR& centre, float radius);
    int (*skin_add_vertices)(Skin*, int n);
    void (*skin_add_bone)(Skin*, int vertex, int bone, const D3DVECTOR& offset,
                          const D3DVECTOR& normal, float weight);
    void (*skin_normalize_vertex)(Skin*, int vertex);
    void (*skin_influence_offsets)(const Skin*, int vertex, int k, D3DVECTOR& offset,
                                   D3DVECTOR& normal);

    // Device switches: reflections and specular maps on; the screen
    // refresh between reading steps.
    bool (*reflections_on)();
    bool (*specular_maps_on)();
    void (*screen_refresh)();

    // Vertex shaders: whether one is current, and its constants.
    bool (*vshader_current)();
    void (*vshader_set_constants)(int kind, int first, int count, const float* data);

    // The device layer's reader of static plane data of versions 500 and
    // 501 (with vertex colours for 501): 1 read, 0 failed.
    int (*read_static_data)(Filemem&, Plane*, int async_textures, int with_colours);
    // Its stepwise counterpart: 1, 0 or -1 (not finished).
    int (*read_static_data_step)(Filemem&, Plane*, PlaneReadState&, int with_colours);

    // Camera and scene, shared by the draws and the reflections: the
    // camera's matrices brought up to date, and bit 0x10 of the render-option
    // word of the camera's scene.
    D3DMATRIX (*camera_world_matrix)(const Camera*);
    D3DMATRIX (*camera_view_matrix)(const Camera*);
    D3DMATRIX (*camera_projection_matrix)(const Camera*);
    bool (*scene_option_bit4)(const Camera*);
    void (*set_scene_option_bit4)(const Camera*, bool on);

    // ---- drawing hooks ----
    // Camera: one more counted plane; its part of the draw feature flags;
    // level limit 0 or 1; the direct-matrix switch; the depth scale value;
    // the inverse world matrix; its fog applied with the device's fog value,
    // or switched off; its user clip planes set on the device.
    void (*camera_count_plane)(Camera*);
    uint32_t (*camera_shading_flags)(const Camera*);
    int32_t (*camera_level_limit)(const Camera*, int i);
    bool (*camera_direct_matrix)(const Camera*);
    float (*camera_depth_scale)(const Camera*);
    D3DMATRIX (*camera_inverse_world_matrix)(const Camera*);
    void (*camera_apply_fog)(Camera*, int32_t fog_value);
    void (*camera_disable_fog)(Camera*);
    void (*camera_apply_clip_planes)(Camera*);
    // The lights of the camera's scene: all off (remembering which were
    // on), and the remembered ones back on.
    void (*scene_suspend_lights)(Camera*);
    void (*scene_restore_lights)(Camera*);
    // The stencil-mark switch of an actor (for the planes of actors).
    bool (*actor_stencil_mark)(const Actor*);

    // Texture-effect resource, per effect (1-based) and sub-effect: the
    // stage count; per stage the frame count, the base texture name (null
    // none) and the duration of frame f (1-based) in milliseconds.
    int (*effect_stage_count)(int effect, int sub);
    int32_t (*effect_frame_count)(int effect, int sub, int stage);
    const char* (*effect_base_name)(int effect, int sub, int stage);
    float (*effect_frame_duration)(int effect, int sub, int stage, int frame);
    // Texture-control record (1-based): 0 while its timing hides the
    // effect at the current time.
    int (*texture_control_is_shown)(int record, int effect);

    // The 2D layer's view: its projection and view matrices.
    D3DMATRIX (*view2d_projection_matrix)();
    D3DMATRIX (*view2d_view_matrix)();
    // The debug panel's tangent switch.
    bool (*debug_tangent_switch)();
    // The game settings' shadow mode.
    int (*settings_shadow_mode)();
    // The engine's global blend override value.
    int32_t (*blend_override_value)();
    // The current vertex shader's record (nothing without one): stale
    // constants (0x100 world, 0x80 projection, 0x40 view) and the material
    // scale value.
    void (*vshader_mark_stale)(uint32_t bits);
    void (*vshader_set_material_scale)(float scale);
    // ---- end of drawing hooks ----

    // ---- batching and reflection hooks ----
    // The draw-batching object's current key, filled field by field before
    // a batch is looked up (primitive type 4 triangles, 2 lines, 1 points).
    struct BatchKey
    {
        uint8_t vertex_format;
        uint32_t feature_flags;
        int32_t material; // handle in the batching material list
        uint32_t primitive_type;
    };
    // Draw batching (Reorder): select list n (clears the current batch), the
    // current key, the handle of an equal material (the given handle tried
    // first), the batch of the current key made current, and the three kinds
    // of range added to it. A first vertex at or above the end vertex asks
    // the batch to compute the range from the indices.
    void (*reorder_select_list)(class Reorder*, int list);
    BatchKey* (*reorder_batch_key)(class Reorder*);
    int32_t (*reorder_find_or_add_material)(class Reorder*, int32_t handle,
                                            const struct PlaneMaterial& material);
    void (*reorder_find_or_add_batch)(class Reorder*, int flags);
    void (*reorder_add_indexed_range)(class Reorder*, class IDirect3DVertexBuffer9*,
                                      int32_t vertex_count, int32_t first_vertex,
                                      int32_t end_vertex, class IDirect3DIndexBuffer9*,
                                      int32_t first_index, int32_t end_index, int32_t primitives,
                                      class Frame* frames, int32_t frame_count);
    void (*reorder_add_triangle_range)(class Reorder*, const void* vertices, int32_t vertex_count,
                                       int32_t first_vertex, int32_t end_vertex,
                                       const uint16_t* indices, int32_t first_index,
                                       int32_t end_index, int32_t primitives, class Frame* frames,
                                       int32_t frame_count);
    void (*reorder_add_vertex_range)(class Reorder*, const void* vertices, int32_t vertex_count,
                                     int32_t first_vertex, int32_t end_vertex, int32_t count,
                                     class Frame* frames, int32_t frame_count);
    // The bone count of the actor's skeleton data (0 without one).
    int (*actor_bone_count)(const Actor*);

    // A camera's view record: kind, the point it looks at, heading, pitch,
    // roll and three further values.
    struct CameraView
    {
        int32_t kind;
        D3DVECTOR point;
        float yaw;
        float pitch;
        float roll;
        float further[3];
    };
    // A plane a x + b y + c z + d.
    struct ClipPlane
    {
        float a, b, c, d;
    };
    // Mirror cameras: made (with its frame and fog; none when cameras cannot
    // be made), given the main camera's viewport, pass settings, render
    // list, projection settings and switch byte (the stencil mirror also its
    // clip distances and fog switch, colour and settings), destroyed.
    Camera* (*camera_create)();
    void (*camera_copy_setup)(Camera* mirror, const Camera* main, bool stencil_mirror);
    void (*camera_destroy)(Camera*);
    // View record, read and set (Camera::copy_view); the matrices recomputed.
    void (*camera_get_view)(const Camera*, CameraView& out);
    void (*camera_copy_view)(Camera*, const CameraView& view);
    void (*camera_update_matrices)(Camera*);
    bool (*camera_is_fog_enabled)(const Camera*);
    void (*camera_set_fog_enabled)(Camera*, bool on);
    // User clip plane n (world space and shader space), and one more plane.
    void (*camera_set_clip_plane)(Camera*, int slot, bool enabled, const ClipPlane& world,
                                  const ClipPlane& shader);
    void (*camera_add_clip_plane)(Camera*, const ClipPlane& plane);
    // The two level limits, the level filter and its reference height.
    void (*camera_set_level_limits)(Camera*, int32_t first, int32_t second);
    void (*camera_set_level_filter)(Camera*, bool on);
    void (*camera_set_reference_height)(Camera*, float height);
    // The projection distance of the oblique reflection projection.
    float (*camera_projection_distance)(const Camera*);
    // The camera's scene: ready (always so far), rendered for the camera.
    bool (*scene_is_ready)(const Camera*);
    void (*scene_render)(Camera*);
    // ---- end of batching and reflection hooks ----

    // ---- reading hooks ----
    // The skin's range values after a read.
    void (*skin_compute_range)(Skin*);
    // The millisecond clock that times the stepwise readers' slices (the
    // platform's tick count; tests put their own in).
    uint32_t (*read_clock)();
    // ---- end of reading hooks ----

    // Puts every hook back to its empty default.
    void reset();
};

extern PlaneHooks plane_hooks;
