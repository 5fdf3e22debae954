// What a unit carries or wears as an item of its own, hung on a bone of its
// actor: four slots, each wanting the item type its hands or its row give;
// a job replaces what is out of date, loads the new items' models and hangs
// them, or all of it at once.
#include "units/Unit.h"

#include "floors/Floor.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "units/UnitTables.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "enfx/AnimGrp.h"

namespace {

constexpr int32_t slots = 4;

const BoneTree* tree_of(const ActorDef* d)
{
    return d && d->model ? d->model->bone_tree : nullptr;
}

// The frame of a bone of the unit's actor, or the actor's root frame when
// the actor has no skeleton or the bone is not in it.
Frame* bone_frame(Actor& a, int32_t bone)
{
    const BoneTree* tree = nullptr;
    if (a.multi_part) {
        // Parts are searched from the last down, and the first skeleton met is used.
        for (int p = Actor::max_parts - 1; p >= 0 && !tree; --p)
            tree = tree_of(a.part_defs[p]);
    } else {
        tree = tree_of(a.def);
    }
    const int32_t i = tree ? tree->find_bone(bone) : BoneTree::none;
    if (i >= 0) {
        // The index must also fit the frames that exist: a multi-part actor keeps them in bones, a
        // single one in its main plane.
        if (a.multi_part && a.bones && i < a.bone_count)
            return &a.bones[i];
        if (!a.multi_part && a.main_plane && a.main_plane->frames && i < a.main_plane->frame_count)
            return &a.main_plane->frames[i];
    }
    return a.scale_frame ? a.scale_frame : a.frame;
}

// Where the item's actor sits on the bone, by the item's kind.
void place_on_bone(const Unit& u, Item& it)
{
    Actor* a = it.actor;
    if (!a)
        return;
    const int32_t type = it.type_id();
    const int32_t cls = it.class_id();
    // Writes the translation of the local matrix and marks the frame dirty, as the matrix is
    // changed directly.
    auto offset = [&](float x, float y, float z) {
        a->get_frame()->local._41 = x;
        a->get_frame()->local._42 = y;
        a->get_frame()->local._43 = z;
        a->get_frame()->dirty = 1;
    };
    // For units of class 4 only items of class 96 are placed; others keep the position they have.
    if (u.class_id() == 4) {
        if (cls == 96) {
            a->set_angle_3(-1.5707964f);
            // Passing the frame's own _43 keeps its z as it was.
            offset(5.0f, 1.0f, a->get_frame()->local._43);
        }
        return;
    }
    if (type == 412 || type == 414) {
        a->set_angle_1(1.1808897f);
        a->set_angle_2(-0.046425756f);
        offset(3.05f, 2.1f, -3.19f);
    } else if (type == 413) {
        a->set_angles(0.7853982f, -0.2617994f, 0.5235988f);
        offset(6.854f, 3.389f, 0.0f);
    } else if (cls == 96) {
        a->set_angle_3(-1.5707964f);
        offset(5.0f, 1.0f, a->get_frame()->local._43);
    }
}

// Only on a floor with a reflection texture; it reaches items that have an actor, so it runs after
// the models are loaded.
void floor_part_flag(const Unit& u)
{
    const Floor* f = u.floor_of();
    if (!f || !f->reflection_texture)
        return;
    for (const UnitAttachment& s : u.attachments)
        if (Item* it = item_array.get(s.item); it && it->actor)
            it->actor->set_part_value(1, 1, false);
}

} // namespace

// The type a slot should hold now, 0 for nothing. Sources 2 and 3 read the type row's weapons for
// slots 0 and 1 only; lower ones give the carried types there and the extra type in slot 2. A
// source above 3 empties all slots.
int32_t Unit::attachment_type(int32_t slot) const
{
    if (slot < 0 || slot >= slots || attachment_source > 3)
        return 0;
    if (attachment_source == 2 || attachment_source == 3) {
        const UnitRow* r = type_row();
        return r && slot < 2 ? r->weapons[slot] : 0;
    }
    if (slot < 2)
        return carried_type[slot];
    return slot == 2 ? extra_attachment_type : 0;
}

void Unit::set_attachment_type(int32_t slot, int32_t type)
{
    // Holds until the next replacement, which sets wanted_type afresh from attachment_type.
    if (slot >= 0 && slot < slots)
        attachments[slot].wanted_type = type;
}

// Compares with what attachment_type gives now, not with the stored wanted_type. An empty slot
// counts as changed only if something is wanted in it.
bool Unit::attachment_changed(int32_t slot) const
{
    if (!actor || slot < 0 || slot >= slots)
        return false;
    const Item* it = item_array.get(attachments[slot].item);
    const int32_t wanted = attachment_type(slot);
    return it ? it->def_number != wanted : wanted != 0;
}

// One slot out of date starts the job for all four; a job under way is left to finish.
void Unit::check_attachments()
{
    if (!attach_job_idle())
        return;
    for (int32_t s = 0; s < slots; ++s)
        if (attachment_changed(s)) {
            attach_job = 1;
            return;
        }
}

void Unit::replace_attachment(int32_t slot)
{
    UnitAttachment& a = attachments[slot];
    if (Item* it = item_array.get(a.item)) {
        // An item already of the wanted type stays as it is, so a job started for one slot doesn't
        // rebuild the others.
        if (it->def_number == a.wanted_type)
            return;
        // Unhung while it can still be looked up; after remove_item its frame could no longer be
        // taken off the bone through its number.
        unhang_item(a.item);
        item_array.remove_item(a.item);
    }
    a.item = 0;
    if (a.wanted_type == 0)
        return;
    a.item = item_array.add_item(a.wanted_type);
    if (Item* it = item_array.get(a.item))
        it->owner_unit = unit_number;
}

// Takes the item out of the scene and off the bone but leaves it in the item array; removing it is
// up to the caller.
void Unit::unhang_item(int32_t item)
{
    Item* it = item_array.get(item);
    if (!it)
        return;
    it->detach_scene(nullptr);
    if (it->actor && it->actor->get_frame())
        it->actor->get_frame()->set_parent(nullptr);
}

// Puts the item on its bone and into the unit's world, sector and scene, the last two only if the
// unit has them. Does nothing while the unit has no actor.
void Unit::hang_item(int32_t item)
{
    Item* it = item_array.get(item);
    if (!it || !actor)
        return;
    const ItemDef* d = item_res.row(it->def_number);
    // An item type without a row asks for bone 0; bone_frame falls back to the actor's own frame
    // if that isn't found.
    Frame* bone = bone_frame(*actor, d ? d->attach_bone : 0);
    place_on_bone(*this, *it);
    if (it->actor && it->actor->get_frame())
        it->actor->get_frame()->set_parent(bone);
    it->set_world(world);
    if (WorldSector* s = sector_link.sector)
        s->add_object(it);
    if (it->actor && scene_sector)
        it->set_scene(scene_sector);
}

void Unit::remove_attachments()
{
    for (UnitAttachment& a : attachments) {
        if (item_array.get(a.item)) {
            unhang_item(a.item);
            item_array.remove_item(a.item);
        }
        // Also clears numbers whose item is no longer in the array.
        a.item = 0;
    }
}

void Unit::cancel_attach_job()
{
    if (attach_job_idle())
        return;
    // All four slots are emptied, including items the job had kept or already hung, so a later
    // check_attachments finds the wanted ones missing and starts again.
    remove_attachments();
    attach_job = 0;
}

// One stage per call: 1 replaces items, 2 requests models, 3 loads them, 4 hangs them, 5 sets the
// floor flag, and 10 returns to 0 on the call after. Stage 3 repeats as long as a model is
// loading.
void Unit::attach_job_step()
{
    switch (attach_job) {
    case 0:
        return;
    case 1:
        for (int32_t s = 0; s < slots; ++s) {
            attachments[s].wanted_type = attachment_type(s);
            replace_attachment(s);
        }
        attach_job = 2;
        return;
    case 2:
        for (const UnitAttachment& a : attachments)
            if (Item* it = item_array.get(a.item)) {
                it->set_model_level(it->class_value_1());
                it->request_model();
            }
        attach_job = 3;
        return;
    case 3: {
        bool stepped = false;
        for (const UnitAttachment& a : attachments)
            if (Item* it = item_array.get(a.item); it && !it->model_idle()) {
                it->model_step();
                stepped = true;
            }
        // Moves on only in a call that found no model left to step, so hanging starts with each of
        // them idle.
        if (!stepped)
            attach_job = 4;
        return;
    }
    case 4: {
        // New items join the row the unit already plays, from its start time, so they keep in step
        // with it.
        const AnimMember* row = anim_row_at(anim_row);
        for (const UnitAttachment& a : attachments) {
            Item* it = item_array.get(a.item);
            if (!it)
                continue;
            hang_item(a.item);
            AnimDef* anims = it->actor && it->actor->def ? it->actor->def->anim : nullptr;
            if (!anims || !row)
                continue;
            if (anims->find_index(row->anim))
                it->actor->attach_anim(anims, row->anim, anim_start_time,
                                       anim_loops(activity_state) ? 1 : 0, 0, 0);
            else
                it->actor->attach_anim(anims, "default", anim_start_time, 0, 0, 0);
        }
        attach_job = 5;
        return;
    }
    case 5:
        floor_part_flag(*this);
        attach_job = 10;
        return;
    default:
        attach_job = 0;
        return;
    }
}

// Does the job's work in one call, with load_model in place of request and steps. It leaves
// attach_job as it is and starts no animation on the items.
void Unit::attach_items_now()
{
    for (int32_t s = 0; s < slots; ++s) {
        attachments[s].wanted_type = attachment_type(s);
        replace_attachment(s);
        if (Item* it = item_array.get(attachments[s].item)) {
            it->set_model_level(it->class_value_1());
            it->load_model();
            hang_item(attachments[s].item);
        }
    }
    floor_part_flag(*this);
}
