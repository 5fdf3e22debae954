// Holds one 3D actor that the 2D view draws, and prepares its materials
// for the 2D pass. The holder owns the actor it holds: destroy deletes it
// with its model and animation definitions.
#pragma once

#include <cstdint>

class Actor;

class ModelView2D
{
public:
    Actor* actor = nullptr;

    ModelView2D() = default;
    ModelView2D(const ModelView2D&) = delete;
    ModelView2D& operator=(const ModelView2D&) = delete;

    // Forgets the actor without freeing it.
    void clear() { actor = nullptr; }
    // A new actor of the model in "MODEL\", with the animation of "ANIM\"
    // when one is named.
    void load(const char* model_name, const char* anim_name);
    // Takes the caller's actor; its untextured-blend materials go to the
    // 2D pass.
    void set_actor(Actor* a);
    void attach_anim(const char* name, uint32_t start, uint8_t loop, uint8_t blend,
                     uint32_t blend_ms);
    void destroy();
};
