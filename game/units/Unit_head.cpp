// A unit's head: bone 1 of its actor, turned within fixed limits towards
// the point it looks at, which follows a looked-at unit or item.
#include "units/Unit.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/UnitArray.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "ilib/Misc.h"

namespace {

constexpr int32_t head_bone = 1;
constexpr float unit_eye_height = 64.0f;

} // namespace

// Finds head_bone in the model's bone tree and returns the frame of the same index: from
// actor->bones for a multi-part actor, from the main plane's frames otherwise. Null when a link is
// missing or the index lies past the count, so callers test the result.
Frame* Unit::head_frame() const
{
    if (!actor)
        return nullptr;
    // A multi-part actor's head is its second part's.
    const ActorDef* d = actor->multi_part ? actor->part_defs[1] : actor->def;
    const BoneTree* tree = d && d->model ? d->model->bone_tree : nullptr;
    const int32_t i = tree ? tree->find_bone(head_bone) : BoneTree::none;
    if (i < 0)
        return nullptr;
    if (actor->multi_part)
        return actor->bones && i < actor->bone_count ? &actor->bones[i] : nullptr;
    const Plane* p = actor->main_plane;
    return p && p->frames && i < p->frame_count ? &p->frames[i] : nullptr;
}

bool Unit::head_angles_now(float& a1, float& a2, float& a3) const
{
    Frame* f = head_frame();
    if (!f)
        return false;
    // The frame is brought up to date before its matrix is read.
    f->update(true);
    matrix_to_angles(f->local, a1, a2, a3);
    return true;
}

bool Unit::head_position(D3DVECTOR& out) const
{
    Frame* f = head_frame();
    if (!f)
        return false;
    f->update(true);
    // The fourth row of the world matrix holds the translation.
    out = {f->world._41, f->world._42, f->world._43};
    return true;
}

// Adds the three turns to the head's present angles and clamps each sum, so repeated small turns
// stop at the limits: 0.9 + 0.3 on the second angle gives 1.0. Three zeros leave everything as it
// is.
void Unit::turn_head(float d1, float d2, float d3)
{
    if (!actor || (d1 == 0.0f && d2 == 0.0f && d3 == 0.0f))
        return;
    Frame* f = head_frame();
    if (!f)
        return;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    matrix_to_angles(f->local, a1, a2, a3);
    a1 = static_cast<float>(Misc::clamp_double(a1 + d1, -0.4, 0.4));
    a2 = static_cast<float>(Misc::clamp_double(a2 + d2, -1.0, 1.0));
    a3 = static_cast<float>(Misc::clamp_double(a3 + d3, -0.9, 0.9));
    D3DMATRIX m;
    matrix_from_angles(m, a1, a2, a3);
    matrix_copy_rotation(f->local, m);
    // The local matrix was written directly, so the frame is marked as changed and its callback is
    // told.
    f->dirty = 1;
    if (f->callback)
        f->callback(f->user_data);
    head_angles[0] = a1;
    head_angles[1] = a2;
    head_angles[2] = a3;
}

void Unit::look_at_point(const D3DVECTOR& point)
{
    // Repeating the same point while the head is already controlled returns here, so it does not
    // clear the release flags.
    if (actor && actor->head_control && point.x == look_point[0] && point.y == look_point[1] &&
        point.z == look_point[2])
        return;
    look_point[0] = point.x;
    look_point[1] = point.y;
    look_point[2] = point.z;
    look_active = 1;
    look_release = 0;
    look_release2 = 0;
    if (actor)
        actor->head_control = 1;
}

void Unit::look_at_object(GameObject* object)
{
    if (!object)
        return;
    D3DVECTOR at = object->position;
    // The kind is tested before the downcast; other kinds return with the old target kept.
    if (object->kind == kind_item) {
        look_target_kind = 1;
        look_target = static_cast<Item*>(object)->number;
    } else if (object->kind == kind_unit) {
        look_target_kind = 0;
        look_target = static_cast<Unit*>(object)->unit_number;
        at.z += unit_eye_height;
    } else {
        return;
    }
    look_at_point(at);
}

void Unit::look_at_unit(int32_t unit)
{
    if (unit == unit_number)
        return;
    if (Unit* u = unit_array.get(unit))
        look_at_object(u);
}

void Unit::look_at_item(int32_t item)
{
    if (Item* it = item_array.get(item))
        look_at_object(it);
}

// The target is kept as a number and looked up on each call, so one that is gone is noticed here
// and the looking stops.
GameObject* Unit::look_target_object()
{
    GameObject* o = look_target_kind == 0 ? static_cast<GameObject*>(unit_array.get(look_target))
                                          : static_cast<GameObject*>(item_array.get(look_target));
    if (!o)
        stop_looking();
    return o;
}

int32_t Unit::refresh_look_point()
{
    GameObject* o = look_target_object();
    if (!o)
        return 0;
    // Written straight to look_point, not through look_at_point, so the release flags stay as they
    // are.
    look_point[0] = o->position.x;
    look_point[1] = o->position.y;
    look_point[2] = o->position.z + (look_target_kind == 0 ? unit_eye_height : 0.0f);
    return 1;
}
