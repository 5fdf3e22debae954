// A screen quad of the screen effects: a plane of vertex format 4 with four
// vertices and its materials, wrapped in an actor definition and an actor,
// drawn through a private 2D view.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

class Actor;
class ActorDef;
class Camera;
class Plane;
struct PlaneMaterial;
class Texture;

struct EffectQuad
{
    // The actor's plane, the one that draws; its materials and colour are
    // the quad's. The vertices and triangles are in geometry, the model's.
    Plane* plane = nullptr;
    Plane* geometry = nullptr;
    ActorDef* def = nullptr;
    Actor* actor = nullptr;
    int32_t width = 0, height = 0;

    EffectQuad() = default;
    ~EffectQuad() { destroy(); }
    EffectQuad(const EffectQuad&) = delete;
    EffectQuad& operator=(const EffectQuad&) = delete;

    // w x h pixels from (-0.5, -0.5); v runs to v_max. Each material covers
    // both triangles and starts as given. The bounding sphere's centre is
    // (centre_x, centre_y, 0), its radius 1000.
    void build(int32_t w, int32_t h, float v_max, int materials, float centre_x, float centre_y);
    void destroy();
    bool built() const { return actor != nullptr; }
    PlaneMaterial* material(int i) const;
    // Texture slots 0 to 3 of a material; the rest of slots stay empty.
    void set_slots(int material_index, Texture* t0, Texture* t1 = nullptr, Texture* t2 = nullptr,
                   Texture* t3 = nullptr);
    void set_all_slots(int material_index, Texture* t);
    // Through the view at (0, 0), unturned, scale 1; rendered when the view is ready.
    void draw(Camera* view) const;
};

// The level-0 surface of a render texture, with a reference; none otherwise.
IDirect3DSurface9* target_surface(Texture* t);
// Clears each render texture's level 0 to colour, with no depth-stencil
// surface bound; the device's target 0 and depth-stencil surface come back.
void clear_targets(Texture* const* textures, const uint32_t* colours, int n);
// A render texture of one level made through the texture manager (code: a
// target-format code). ok tells whether the device made it; the texture is
// kept either way.
Texture* make_target(int32_t w, int32_t h, int32_t code, bool* ok = nullptr);
// Gives a texture back to the manager and clears the reference.
void give_back(Texture*& t);
