/*
 * Prepares a 3D actor for drawing in the 2D pass by rewriting the blend, shading and pass of its
 * materials. The actor comes from load, which builds it from files, or from set_actor, which
 * adopts one; destroy tears down either kind. Both entry points overwrite the held pointer, so a
 * previous actor must be destroyed or cleared first.
 */
#include "en2d/ModelView2D.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/SceneSector.h"

namespace {

constexpr int32_t blend_alpha = 3;
constexpr int32_t pass_2d = 2;

// The shading word a loaded model's first material keeps for the 2D pass.
int32_t shading_for_2d(int32_t s)
{
    // Only modes 1 and 2 and alpha bits 0x10 or 0x20 survive, each alone: 0x20012 stays as it is,
    // while 0x20033 becomes 0x20000.
    if (s & 0x20000) {
        const int32_t mode = s & 3;
        int32_t out = 0x20000 | (mode == 1 || mode == 2 ? mode : 0);
        const int32_t alpha = s & 0x30;
        if (alpha == 0x10 || alpha == 0x20)
            out |= alpha;
        return out;
    }
    if (!(s & 0x10000))
        return 0x10002;
    return s;
}

} // namespace

void ModelView2D::load(const char* model_name, const char* anim_name)
{
    actor = new Actor();
    actor->def = new ActorDef();
    if (anim_name) {
        actor->anim = new AnimDef();
        // The animation is loaded first because the model's load takes it as an argument.
        actor->anim->load("ANIM\\", anim_name, false);
        actor->def->load("MODEL\\", model_name, 0, anim_name, actor->anim, 0);
    } else {
        actor->def->load("MODEL\\", model_name, 0, nullptr, nullptr, 0);
    }
    actor->build_parts();
    actor->options[0] = actor->options[1] = 0;
    Plane* plane = actor->main_plane;
    // The actor stays held even on this early return, so destroy is still needed.
    if (!plane || plane->material_count < 1 || !plane->materials)
        return; // a model that did not load has nothing to prepare
    PlaneMaterial& m = plane->materials[0];
    m.blend_mode = blend_alpha;
    m.shading_kind = shading_for_2d(m.shading_kind);
    m.pass = pass_2d;
    plane->invalidate(1);
}

void ModelView2D::set_actor(Actor* a)
{
    actor = a;
    Plane* plane = a ? a->main_plane : nullptr;
    if (!plane || !plane->materials)
        return;
    for (int32_t i = 0; i < plane->material_count; ++i) {
        PlaneMaterial& m = plane->materials[i];
        // Materials with another blend mode keep all their settings, including their pass.
        if (m.blend_mode != 0 && m.blend_mode != 10)
            continue;
        m.blend_mode = blend_alpha;
        m.shading_kind = 0x10022;
        m.pass = pass_2d;
        plane->invalidate(1);
    }
}

void ModelView2D::attach_anim(const char* name, uint32_t start, uint8_t loop, uint8_t blend,
                              uint32_t blend_ms)
{
    if (actor)
        actor->attach_anim(actor->anim, name, start, loop, blend, blend_ms);
}

void ModelView2D::destroy()
{
    if (!actor)
        return;
    // Both definitions are deleted with the actor, so an adopted actor must not share them with
    // one still in use. Clearing the pointers leaves deinit no dangling ones.
    if (actor->anim) {
        actor->anim->unload(false);
        delete actor->anim;
        actor->anim = nullptr;
    }
    if (actor->def) {
        actor->def->destroy();
        delete actor->def;
        actor->def = nullptr;
    }
    if (actor->sector)
        actor->sector->remove_actor(actor);
    actor->deinit();
    delete actor;
    actor = nullptr;
}
