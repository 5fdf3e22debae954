#include "dialog/DialogModelView.h"

#include "en2d/View2D.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"

#include <algorithm>

namespace {

bool named(const char* s)
{
    return s && *s;
}

// The rectangle's centre on one axis as the 2D view counts it (0 at the
// screen's centre) plus the offset.
float centred(int16_t lo, int16_t hi, int32_t screen, float offset)
{
    return float(int32_t(lo) + int32_t(hi) - screen) / 2.0f + offset;
}

} // namespace

void DialogActorView::destroy()
{
    if (!actor)
        return;
    AnimDef* anim = actor->anim;
    ActorDef* def = actor->def;
    // The actor's planes are its own copies; it goes first so that nothing
    // of it points into the definitions while they are freed.
    actor->deinit();
    delete actor;
    actor = nullptr;
    if (def) {
        def->destroy();
        delete def;
    }
    if (anim) {
        anim->unload(false);
        delete anim;
    }
}

void DialogActorView::set_model(const char* model_name, const char* anim_name)
{
    destroy();
    if (!named(model_name))
        return;
    actor = new Actor();
    AnimDef* anim = nullptr;
    auto* def = new ActorDef();
    if (named(anim_name)) {
        anim = new AnimDef();
        anim->load("ANIM\\", anim_name, false);
        def->load("MODEL\\", model_name, 0, anim_name, anim, 0);
    } else {
        def->load("MODEL\\", model_name, 0, nullptr, nullptr, 0);
    }
    actor->def = def;
    actor->anim = anim;
    actor->build_parts();
    // Drawn in the 2D layers' pass, blended, texture and diffuse modulated.
    if (Plane* p = actor->main_plane) {
        for (int32_t i = 0; i < p->material_count; ++i) {
            PlaneMaterial& m = p->materials[i];
            m.shading_kind = 0x10022;
            m.blend_mode = 3;
            m.pass = 2;
        }
        p->invalidate(1);
    }
    update();
}

void DialogActorView::set_rect(uint32_t top_left, uint32_t bottom_right, uint32_t align_word)
{
    rect[0] = int16_t(top_left & 0xFFFF);
    rect[1] = int16_t(top_left >> 16);
    rect[2] = int16_t(bottom_right & 0xFFFF);
    rect[3] = int16_t(bottom_right >> 16);
    align_copy = align_word;
    update();
}

void DialogActorView::set_position(float x, float y, float z)
{
    position[0] = x;
    position[1] = y;
    position[2] = z;
    update();
}

void DialogActorView::set_direction(float x, float y, float z)
{
    direction[0] = x;
    direction[1] = y;
    direction[2] = z;
    update();
}

void DialogActorView::set_scale(float s)
{
    scale = s;
    update();
}

void DialogActorView::update()
{
    if (!actor)
        return;
    const float x = centred(rect[0], rect[2], View2D::screen_width(), position[0]);
    const float y = centred(rect[1], rect[3], View2D::screen_height(), position[1]);
    actor->set_position_xyz(x, y, position[2]);
    actor->set_angles(direction[0], direction[1], direction[2]);
    actor->set_scale(scale);
}

void DialogActorView::add_to_scene()
{
    if (!actor || !view2d.own_scene)
        return;
    D3DVECTOR at;
    actor->get_position(at);
    // A description's offset may be any float: the screen point is kept to
    // 16 bits before it is made whole.
    auto screen = [](float v, int32_t size) {
        float p = v + float(size / 2);
        if (!(p > -32768.0f)) // NaN too
            p = -32768.0f;
        return int16_t(std::min(p, 32767.0f));
    };
    const int16_t sx = screen(at.x, View2D::screen_width());
    const int16_t sy = screen(at.y, View2D::screen_height());
    view2d.add_model(sx, sy, 0, &actor, direction[0], direction[1], direction[2], scale);
    // The view placed it at whole pixels in its models' depth: keep that
    // depth and the exact place.
    D3DVECTOR placed;
    actor->get_position(placed);
    actor->set_position_xyz(at.x, at.y, placed.z);
}
