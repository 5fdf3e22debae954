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

    // Puts every hook back to its empty default.
    void reset();
};

extern PlaneHooks plane_hooks;
