// One light of a 3D scene: ambient, directional, spot or point. Its owner
// writes the settings fields directly and then calls mark_dirty; the light
// rebuilds its D3DLIGHT9 record lazily and switches itself on and off on the
// device. Ambient lights are summed into D3DRS_AMBIENT through a shared list
// of 16; the other kinds take one of the device's eight light slots. A light
// owns its frame and, unless it is a copy, its shadow-map resources.
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/Color.h"

#include <cstdint>

class Camera;
class Frame;
class Texture;

class Light
{
public:
    enum Type : uint32_t
    {
        type_ambient = 1,
        type_directional = 2,
        type_spot = 3,
        type_point = 4
    };

    static constexpr int max_ambient = 16;

    Light();
    ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    uint32_t type;
    Frame* frame; // spot and point lights only

    // ---- the settings block: position through shadow_camera
    D3DVECTOR position;
    float heading;
    float pitch;
    float distance;
    float theta;
    float phi;
    float range;
    float intensity;
    Color colour;
    D3DVECTOR world_position;
    float base_range;
    float attenuation0;
    float attenuation1;
    float attenuation2;
    uint8_t enabled;
    uint8_t forced; // is_enabled answers forced_value
    uint8_t forced_value;
    int32_t shadow_level; // 0 none; n casts a map from shadow detail n on
    uint8_t sun;
    D3DMATRIX shadow_view;
    D3DMATRIX shadow_projection;
    uint8_t shadow_rendered;
    uint8_t on;
    Texture* shadow_map;
    Texture* shadow_map2;
    Camera* shadow_camera;
    // ---- end of the settings block

    uint32_t dirty;
    D3DLIGHT9 d3d;
    int32_t slot; // device light slot, -1 none
    // Set by copy: the shadow references are the source's, never released here.
    uint8_t shadow_borrowed;

    // Gives every setting the kind's start value; once, before any frame exists.
    void set_type(uint32_t t);
    void mark_dirty() { dirty = 1; }
    static void on_frame_changed(void* light);
    Frame* get_frame() const { return frame; }
    // 1 when d3d was rebuilt.
    int update();
    bool is_enabled() const;
    void turn_on();
    void turn_off();
    // The summed colour of the ambient lights that are on.
    static Color ambient_colour();
    // The lights that are on, by kind: the ambient list and the device slots.
    static int ambient_count();
    static Light* ambient_light(int n);

    void copy(const Light& src);
    bool same_settings(const Light& other) const;
    bool shadow_skipped(const Camera* camera) const;
    bool create_shadow_map(int size, int format);
    bool create_shadow_map2(int size, int format);
    void release_shadow_map();
    void release_shadow_map2();
    // Turns the light off, then frees its frame and its own shadow resources.
    void release();
};
