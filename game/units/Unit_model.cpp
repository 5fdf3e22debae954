// A unit's model: a shared model of its row (kinds 3 and 4) or three
// clothes parts (kinds 1 and 2) with the row's animation group, loaded by a
// job that the streaming sector or the unit's tick steps a state a call, or
// at once. The actor takes the customer's body through the row's bone
// scales, the part textures, the row's light and its effect. A second job
// swaps the parts of a living actor when the clothes change.
#include "units/Unit.h"

#include "floors/Floor.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "tables/UnitModelTables.h"
#include "tables/ViewHooks.h"
#include "units/UnitLog.h"
#include "units/UnitModel.h"
#include "units/UnitTables.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/SceneSector.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "enfx/AnimGrp.h"
#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "enfx/ResWait.h"
#include "firms/Customer.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Model job states.
enum : int32_t
{
    // The order of these numbers matters: cancel_model_job compares them with < and > to tell
    // which references the job holds by then. A new state needs a number that fits what has been
    // taken when it is reached.
    job_idle = 0,
    job_requested = 1,
    job_start = 10,
    job_anims = 11,
    job_refs = 20,
    job_parts = 21,
    job_actor = 22,
    job_actor_spare = 23,
    job_settle1 = 40,
    job_settle2 = 41,
    job_settle3 = 42,
    job_settle4 = 50,
    job_attach = 60,
    job_attach_wait = 61,
    job_enter = 70,
};

// Checked before a load step begins, not during it, so one long step can still overrun the 5 ms.
constexpr uint32_t step_budget_ms = 5;
constexpr uint8_t drawing_level = 10;
constexpr float radians_per_degree = 0.017453292f;

int32_t kind_of(const Unit& u)
{
    const UnitRow* r = u.type_row();
    return r ? r->unit_class : 0;
}

bool is_parts_kind(int32_t k)
{
    return k == 1 || k == 2;
}

bool is_shared_kind(int32_t k)
{
    return k == 3 || k == 4;
}

// Groups count from 1; a row with 0 or a number past the last group has no animation group.
AnimGrp* group_of_row(const UnitRow* r)
{
    if (!r || r->anim_group <= 0 || r->anim_group > anim_res.group_count())
        return nullptr;
    return anim_res.group(r->anim_group);
}

ActorDef* def_of_slot(int32_t slot)
{
    ModelSlot* s = slot > 0 ? model_res.get(slot) : nullptr;
    return s ? s->def.get() : nullptr;
}

bool floor_has_texture_surface(const Unit& u)
{
    const Floor* f = u.floor_of();
    return f && f->reflection_texture;
}

// The actor leaves its sector before it is destroyed, so that the sector keeps no pointer to it.
// The caller's pointer is passed by reference and ends up null.
void delete_actor(Actor*& a)
{
    if (!a)
        return;
    if (a->sector)
        a->sector->remove_actor(a);
    a->deinit();
    delete a;
    a = nullptr;
}

// Clothes records are raw byte blocks read as UnitClothesRecord. Rows run from 1 to clothes_rows,
// and a row that was not yet worn may have no block, which gives null.
UnitClothesRecord* clothes_of(Unit& u, int32_t row)
{
    return row >= 1 && row <= Unit::clothes_rows && u.clothes_records[row]
               ? reinterpret_cast<UnitClothesRecord*>(u.clothes_records[row])
               : nullptr;
}

UnitPartTextures* textures_of(Unit& u, int32_t p)
{
    return u.part_textures[p] ? reinterpret_cast<UnitPartTextures*>(u.part_textures[p]) : nullptr;
}

// A model file of a unit model, from the user data folder when flagged.
int32_t register_model_of(int32_t model, int32_t variant, int16_t group)
{
    // A model without a name gives slot 0, which the part code reads as "no part".
    const char* name = unit_model_res.model_name(model, variant);
    if (!name)
        return 0;
    const char* folder = unit_model_res.model_is_user(model, variant) ? "USERDATA\\" : "UNIT\\";
    return model_res.register_model(folder, name, group);
}

} // namespace

// ---- requests and the job

void Unit::request_model()
{
    // Asks for the model without loading anything; the work is done by later calls of
    // model_job_step. A second request is ignored until model_wanted is cleared again.
    if (model_wanted)
        return;
    model_wanted = 1;
    model_job = job_requested;
    if (model_progress == 0)
        model_progress = 1;
}

int32_t Unit::anim_group_number() const
{
    const UnitRow* r = type_row();
    return r ? r->anim_group : 0;
}

// Does the work of one state and sets the next, so that loading spreads over many calls. Parts
// kinds go 1, 10, 11, 20, 21, 22, then 40 to 42, 50, 60, 61, 70 and back to 0; shared kinds jump
// from 11 to 22, because UnitModel loads their model.
void Unit::model_job_step()
{
    const UnitRow* r = type_row();
    const int32_t k = kind_of(*this);
    switch (model_job) {
    case job_idle:
        return;
    case job_requested:
        model_job = job_start;
        return;
    case job_start:
        // A living actor is kept: it is moved to the unit's present place and the job goes
        // straight on to the attachments.
        if (actor) {
            actor->set_position(position);
            actor->set_angle_1(angle1);
            actor->set_scale(scale);
            model_job = job_attach;
        } else if (is_parts_kind(k)) {
            // Parts kinds hold their own references. The one taken on the group here is given back
            // by cancel_model_job or release_actor.
            part_loaded[0] = part_loaded[1] = part_loaded[2] = 0;
            resolve_part_models(part_loaded);
            anim_group = group_of_row(r);
            if (anim_group)
                anim_group->add_ref();
            model_job = job_anims;
        } else if (is_shared_kind(k)) {
            UnitModel::load_async(unit_type);
            model_job = job_anims;
        } else {
            // No kind to load: the job ends instead of waiting for ever.
            if (unit_log_first((uint64_t(3) << 56) | uint32_t(unit_type)))
                unit_log("unit row %d has model kind %d; its units have no model", unit_type, k);
            model_job = job_idle;
            model_progress = 0;
        }
        return;
    case job_anims:
        if (is_parts_kind(k)) {
            if (anim_group)
                anim_group->load_step();
            // A row without an animation group goes on at once instead of waiting for one.
            if (!anim_group || anim_group->is_ready())
                model_job = job_refs;
        } else {
            UnitModel::step(unit_type);
            // The group pointer of a shared kind is borrowed: no reference is added here, and
            // cancel_model_job and release_actor clear it without a release.
            if (UnitModel::is_idle(unit_type)) {
                anim_group = group_of_row(r);
                model_job = job_actor;
            }
        }
        return;
    case job_refs:
        // Slot 0 is an absent part. Once this state has passed, the job owns one reference for
        // each loaded slot, which is why cancel_model_job tests for a state above job_refs.
        for (int16_t slot : part_loaded)
            if (slot)
                model_res.add_ref(slot);
        model_job = job_parts;
        return;
    case job_parts: {
        const uint32_t began = res_wait::clock();
        bool done = true;
        for (int16_t slot : part_loaded) {
            if (!slot || model_res.is_idle(slot))
                continue;
            // When the budget is spent the remaining slots are not stepped, but they still count
            // as unfinished below, so the state repeats on the next call.
            if (res_wait::clock() - began < step_budget_ms)
                model_res.load_step(slot);
            done = done && model_res.is_idle(slot);
        }
        if (done)
            model_job = job_actor;
        return;
    }
    case job_actor:
        // Animation starts after the actor has its definitions and parts; until this state the job
        // has loaded resources without creating an actor.
        create_actor(1);
        start_anim();
        if (actor && floor_has_texture_surface(*this))
            actor->set_part_value(1, 1, false);
        model_job = job_settle1;
        return;
    case job_actor_spare:
        model_job = job_settle1;
        return;
    // The settle states do nothing but pass one call each, so four calls lie between the creation
    // of the actor and the start of the attachments.
    case job_settle1:
        model_job = job_settle2;
        return;
    case job_settle2:
        model_job = job_settle3;
        return;
    case job_settle3:
        model_job = job_settle4;
        return;
    case job_settle4:
        model_job = job_attach;
        return;
    case job_attach:
        attach_job = 1;
        model_job = job_attach_wait;
        return;
    case job_attach_wait:
        // Unlike the model's own loading, the attachment job is run to its end within this one
        // call.
        while (!attach_job_idle())
            attach_job_step();
        // 100 marks the model as loaded: load_model_sync returns at once for a value above 99.
        model_progress = 100;
        model_job = job_enter;
        return;
    case job_enter:
        // The effect comes last because create_type_effect hands actor->sector to the emitter
        // list, so the unit enters its scene first.
        apply_type_lighting();
        enter_scene(scene_at_position());
        create_type_effect();
        model_job = job_idle;
        return;
    default:
        model_job = job_idle;
        return;
    }
}

// Undoes a job at whatever state it has reached and gives back the references that state implies.
// With no job running it does nothing, so a finished model is left alone.
void Unit::cancel_model_job()
{
    if (model_job == job_idle)
        return;
    const int32_t s = model_job;
    const int32_t k = kind_of(*this);
    // From job_enter on the attachments are complete and are removed; in the two states before it
    // their own job may still be running and is cancelled.
    if (s >= job_enter)
        remove_attachments();
    else if (s >= job_attach)
        cancel_attach_job();
    // The actor goes before the models, because its definitions belong to the slots released
    // below.
    delete_actor(actor);
    if (is_shared_kind(k)) {
        if (s >= job_refs)
            anim_group = nullptr;
        // load_async is called in job_start, so there is a model to release from the next state
        // on.
        if (s > job_start)
            unit_res.release_model(unit_type);
    } else if (is_parts_kind(k)) {
        if (s > job_refs)
            for (int16_t& slot : part_loaded) {
                if (slot)
                    model_res.release(slot);
                // Cleared so that a later pass over the slots cannot release the same reference
                // twice.
                slot = 0;
            }
        if (s > job_start && anim_group) {
            anim_group->release();
            anim_group = nullptr;
        }
    }
    model_progress = 0;
    model_job = job_idle;
}

// Removes the effect, then the actor, and then gives back the references that the actor's model
// holds.
void Unit::release_actor()
{
    if (ActiveEmitter* e = particle_emitter_list.get(effect); e)
        particle_emitter_list.remove(effect);
    effect = 0;
    if (actor) {
        delete_actor(actor);
        // Releases depend on there having been an actor. A job that has not made one yet holds its
        // references itself, and cancel_model_job returns them.
        const int32_t k = kind_of(*this);
        if (is_shared_kind(k)) {
            unit_res.release_model(unit_type);
        } else if (is_parts_kind(k)) {
            for (int16_t& slot : part_loaded) {
                if (slot)
                    model_res.release(slot);
                slot = 0;
            }
            if (anim_group)
                anim_group->release();
        }
    }
    anim_group = nullptr;
    model_progress = 0;
}

// Takes the whole model down and allows a new request. The jobs are cancelled first, so that none
// of them goes on working with an actor that is about to go; without a model_wanted there is
// nothing to do.
void Unit::drop_model()
{
    if (!model_wanted)
        return;
    cancel_attach_job();
    cancel_parts_job();
    cancel_model_job();
    model_wanted = 0;
    model_busy = 1;
    // The effect may point at the actor as its carrier or its target; both links are cut while the
    // actor still exists.
    if (ActiveEmitter* e = particle_emitter_list.get(effect); e && actor) {
        if (e->attached_actor == actor)
            e->attach_actor(nullptr, nullptr);
        if (e->target == actor)
            e->set_target(nullptr);
    }
    // The unit leaves the scene first, then loses its attachments, and the actor is deleted last.
    set_scene(nullptr);
    remove_attachments();
    release_actor();
    stop_row_sound(0);
    model_busy = 0;
}

// Returns with the model loaded or given up. A job already under way is driven to its end; a unit
// nobody requested, or whose request has not begun, is loaded directly by load_model_sync.
bool Unit::load_model_now()
{
    // A request still in its first state has taken no references, so clearing the three fields is
    // enough to withdraw it.
    if (model_job == job_requested && model_progress == 1) {
        model_job = 0;
        model_progress = 0;
        model_wanted = 0;
    }
    // A job that does not end must not hold the game: it is given up.
    const uint32_t began = res_wait::clock();
    // Both waits measure from the same start, so together they share one limit instead of getting
    // one each.
    auto wait = [&](auto idle, auto step) {
        while (!idle()) {
            if (res_wait::clock() - began >= UnitModel::wait_limit_ms)
                return false;
            res_wait::nap(res_wait::nap_ms);
            step();
        }
        return true;
    };
    // The parts job is waited for after the model job has ended; if the first wait fails, the
    // second is not tried.
    if (!wait([&] { return model_job_idle(); }, [&] { model_job_step(); }) ||
        !wait([&] { return parts_job_idle(); }, [&] { parts_job_step(1); })) {
        unit_log("the model of unit %d did not load in %u ms; it stays without one", unit_number,
                 UnitModel::wait_limit_ms);
        cancel_parts_job();
        cancel_attach_job();
        cancel_model_job();
        return false;
    }
    // Still wanted here means that the job has done the loading and the scene entry, so nothing is
    // repeated.
    if (model_wanted)
        return true;
    model_wanted = 1;
    // model_busy stays set while the actor is made, gets its items and enters the scene.
    model_busy = 1;
    load_model_sync();
    attach_items_now();
    enter_scene(scene_at_position());
    model_busy = 0;
    create_type_effect();
    update_visibility();
    return actor != nullptr;
}

void Unit::load_model_sync()
{
    if (model_progress > 99)
        return;
    // Half-done jobs give back what they took before the direct path takes its own references;
    // otherwise some would be held twice.
    cancel_parts_job();
    cancel_attach_job();
    cancel_model_job();
    const UnitRow* r = type_row();
    const int32_t k = kind_of(*this);
    if (!actor) {
        part_loaded[0] = part_loaded[1] = part_loaded[2] = 0;
        if (is_parts_kind(k)) {
            resolve_part_models(part_loaded);
            anim_group = group_of_row(r);
            // acquire stands here where the stepped job uses add_ref followed by load_step calls.
            if (anim_group)
                anim_group->acquire();
            for (int16_t slot : part_loaded)
                if (slot)
                    model_res.acquire(slot);
            create_actor(0);
        } else if (is_shared_kind(k)) {
            UnitModel::load(unit_type);
            anim_group = group_of_row(r);
            create_actor(0);
        } else {
            if (unit_log_first((uint64_t(3) << 56) | uint32_t(unit_type)))
                unit_log("unit row %d has model kind %d; its units have no model", unit_type, k);
            return;
        }
    }
    // A living actor skips the loading above, but gets its floor setting, animation and shape
    // again.
    if (actor && floor_has_texture_surface(*this))
        actor->set_part_value(1, 1, false);
    start_anim();
    apply_type_lighting();
    model_progress = 100;
}

// ---- the actor

float Unit::body_weight(const Customer* c)
{
    // Weight 0 at a bmi of 20, 0.5 at 27.5 and 1 at 35, with no upper limit: 50 gives 2. The
    // negated test also sends a NaN to 0, which a plain bmi < 20 would let through.
    if (!c || !(c->bmi >= 20.0f))
        return 0.0f;
    return (c->bmi - 20.0f) / 15.0f;
}

void Unit::apply_bone_scales(float w)
{
    const UnitRow* r = type_row();
    const BoneScaleRow* b = r ? bone_scale_res.row(r->bone_scale) : nullptr;
    if (!b || !actor)
        return;
    for (int32_t i = 0; i < int32_t(b->bone_count); ++i) {
        BoneScaleEntry e{};
        if (!bone_scale_res.bone_entry(r->bone_scale, i, &e))
            break;
        // Blends from 1 to the row's scale by w: a scale of 1.4 with w 0.5 gives 0.4 * 0.5 + 1 =
        // 1.2, and w 0 leaves the bone at 1. The offsets below are applied in full whatever w is.
        actor->set_bone_scale(e.bone_id, (e.scale[0] - 1.0f) * w + 1.0f,
                              (e.scale[1] - 1.0f) * w + 1.0f, (e.scale[2] - 1.0f) * w + 1.0f, 2);
        actor->set_bone_offset(e.bone_id, e.translate[0], e.translate[1], e.translate[2]);
    }
}

// Builds the actor from slots that are already loaded; it takes no model references itself. The
// definitions are set before build_parts, and the scales and textures, which work on the built
// actor, follow it.
void Unit::create_actor(int32_t texture_flag)
{
    const UnitRow* r = type_row();
    const int32_t k = kind_of(*this);
    actor = new Actor;
    ActorDef* last = nullptr;
    if (is_shared_kind(k)) {
        actor->def = r ? def_of_slot(r->model_slot) : nullptr;
        last = actor->def;
    } else {
        // Any of the three parts may be missing; its definition is then null.
        actor->multi_part = 1;
        for (int p = 0; p < 3; ++p) {
            actor->part_defs[p] = def_of_slot(part_loaded[p]);
            if (actor->part_defs[p])
                last = actor->part_defs[p];
        }
    }
    actor->owner = this;
    actor->build_parts();
    // The slot that belongs to the last definition supplies the texture effect for the whole
    // actor. Slots 12, 9, 0 take it from 9, and slots 12, 0, 15 from 15.
    const int32_t last_slot =
        is_shared_kind(k) ? (r ? r->model_slot : 0)
                          : (part_loaded[2] ? part_loaded[2]
                                            : (part_loaded[1] ? part_loaded[1] : part_loaded[0]));
    if (last)
        if (const ModelSlot* s = model_res.get(last_slot); s && s->effect)
            actor->set_texture_effect(s->effect, Actor::all_parts);
    actor->set_position(position);
    kind = kind_unit;
    actor->set_angle_1(angle1);
    actor->set_scale(scale);
    actor->set_collect_callback(actor_collect_hook);
    actor->shadow_level = drawing_level;
    actor->set_shadow_option(1);
    apply_bone_scales(body_weight(get_customer()));
    apply_part_textures(texture_flag);
    if (hidden)
        actor->shown = 0;
    update_visibility();
}

// Puts the texture names chosen by load_clothes_models on the materials of the parts. A name that
// is empty, fails to load or is meant for a material the plane lacks is skipped, and that material
// keeps the texture it has.
void Unit::apply_part_textures(int32_t texture_flag)
{
    if (!actor || !is_parts_kind(kind_of(*this)))
        return;
    for (int p = 0; p < 3; ++p) {
        const UnitPartTextures* t = textures_of(*this, p);
        Plane* plane = actor->part_planes[p];
        if (!t || !plane || !plane->materials)
            continue;
        for (int32_t j = 0; j < t->count && j < 4; ++j) {
            const char* name = part_texture_names[p][j];
            const int32_t slot = t->slots[j];
            if (!name || !name[0] || slot < 0 || slot >= plane->material_count)
                continue;
            Texture* tex = texture_mgr.load(name, 1, texture_flag, 0);
            if (!tex)
                continue;
            plane->materials[slot].set_texture(0, tex);
            // Pairs with the load above, so this method keeps no hold of its own on the texture.
            texture_mgr.release(tex);
        }
    }
}

// False while the first texture of some part material is still loading. Without an actor, or for a
// kind without parts, there is nothing to wait for and the answer is true.
bool Unit::part_textures_ready() const
{
    if (!actor || !is_parts_kind(kind_of(*this)))
        return true;
    for (int p = 0; p < 3; ++p) {
        const Plane* plane = actor->part_planes[p];
        if (!plane || !plane->materials)
            continue;
        for (int32_t i = 0; i < plane->material_count; ++i)
            if (const Texture* t = plane->materials[i].textures[0]; t && t->is_loading())
                return false;
    }
    return true;
}

void Unit::apply_type_lighting()
{
    const UnitRow* r = type_row();
    if (!r || !actor)
        return;
    // The row's shape words are packed: copied out, never pointed into.
    const auto* row = reinterpret_cast<const char*>(r);
    // Copies n floats from one offset of the row, so the fields after the first must follow it
    // without a gap. The shape is zeroed first, because a box fills 6 floats and a sphere 4, and
    // old values would otherwise stay behind.
    auto take = [&](int8_t mode, size_t at, size_t n) {
        actor->shape_kind = mode;
        std::memset(actor->shape, 0, sizeof actor->shape);
        std::memcpy(actor->shape, row + at, n * sizeof(float));
    };
    switch (r->collision_type) {
    // A row without a shape of its own borrows the sphere of the model, which for a multi-part
    // actor is that of the first part.
    case UnitRow::collision_none: {
        const ActorDef* d = actor->multi_part ? actor->part_defs[0] : actor->def;
        const Model* m = d ? d->model : nullptr;
        if (m && m->plane) {
            actor->shape_kind = 1;
            std::memset(actor->shape, 0, sizeof actor->shape);
            std::memcpy(actor->shape, m->sphere, sizeof m->sphere);
        } else {
            actor->shape_kind = 0;
        }
        break;
    }
    case UnitRow::collision_sphere:
        take(1, offsetof(UnitRow, sphere_centre), 4);
        break;
    case UnitRow::collision_box:
        take(2, offsetof(UnitRow, box_min), 6);
        break;
    case UnitRow::collision_cylinder:
        take(3, offsetof(UnitRow, cylinder_centre), 5);
        break;
    // An unknown type leaves the actor's present shape alone.
    default:
        break;
    }
}

void Unit::create_type_effect()
{
    const UnitRow* r = type_row();
    // A non-zero effect means one is already running, so repeated calls do not start a second.
    if (!r || !actor || r->particles == 0 || effect != 0)
        return;
    if (!pemi_res.get_system(r->particles))
        return;
    D3DVECTOR offset;
    std::memcpy(&offset, reinterpret_cast<const char*>(r) + offsetof(UnitRow, emitter_offset),
                sizeof offset);
    // The row's direction is in degrees and the unit's angle in radians: 90 becomes about 1.571
    // before angle1 is added.
    const float heading = r->emitter_direction * radians_per_degree + angle1;
    effect = particle_emitter_list.create(actor->sector, pemi_res.system_of(r->particles), offset,
                                          position, r->emitter_lock, heading, 0, 0, nullptr);
    // A locked emitter is tied to the actor; an unlocked one is not attached here.
    if (effect && r->emitter_lock)
        if (ActiveEmitter* e = particle_emitter_list.get(effect))
            e->attach_actor(actor, nullptr);
}

// ---- part models

void Unit::resolve_part_models(int16_t* slots)
{
    // Turns part_choice into model slots. The clothes are loaded first because they fill
    // part_choice, which the loop then reads.
    slots[0] = slots[1] = slots[2] = 0;
    load_clothes_models();
    const int16_t group = static_cast<int16_t>(anim_group_number());
    for (int p = 0; p < 3; ++p) {
        int32_t slot = 0;
        // A positive choice is the slot itself, 0 picks a random model from set 1, and a negative
        // one leaves the slot at 0, so that part stays empty.
        if (part_choice[p] > 0) {
            slot = part_choice[p];
        } else if (part_choice[p] == 0) {
            const int32_t m = unit_model_set_res.part_model(1, p + 1);
            const int32_t n = unit_model_res.model_count(m);
            // A unit model without names gives no part.
            if (m > 0 && n > 0)
                slot = register_model_of(m, misc.random(n), group);
        }
        slots[p] = static_cast<int16_t>(slot);
        if (slot)
            model_res.set_slot_info(slot, 1, 1, 0, type_row() ? type_row()->load_lod : 0);
    }
}

void Unit::load_clothes_models()
{
    // Without a record for the worn row the choices stay as they are, and resolve_part_models
    // falls back on them.
    UnitClothesRecord* c = clothes_of(*this, clothes_row);
    if (!c)
        return;
    const int16_t group = static_cast<int16_t>(anim_group_number());
    for (int p = 0; p < 3; ++p) {
        UnitPartChoice& part = c->parts[p];
        UnitPartTextures* t = textures_of(*this, p);
        const int32_t m = part.model;
        const int32_t n = unit_model_res.model_count(m);
        // -1 differs from 0 on purpose: 0 would make resolve_part_models pick a random model for
        // the part.
        if (m == 0 || n == 0) {
            // No part; and a unit model without names has none to show.
            part_choice[p] = -1;
            if (t)
                t->count = 0;
            continue;
        }
        // Clamped and stored back in the record, since a saved number may exceed the present list:
        // variant 7 of 5 becomes 4.
        part.variant = std::max(std::min(int32_t(part.variant), n - 1), 0);
        const int32_t slot = register_model_of(m, part.variant, group);
        part_choice[p] = static_cast<int16_t>(slot ? slot : -1);
        if (!t)
            continue;
        const int32_t set = model_texture_res.find(unit_model_res.model_name(m, part.variant));
        const ModelTextureRow* row = model_texture_res.row(set);
        // Set to 0 before the row is tested, so that a model without texture data does not keep
        // the count of the one before it.
        t->count = 0;
        if (!row)
            continue;
        t->count = std::min(int32_t(row->material_count), int32_t(ModelTextureRow::max_materials));
        for (int32_t j = 0; j < t->count; ++j) {
            const ModelTextureMaterial& mat = row->materials[j];
            t->slots[j] = mat.index;
            // A slot without textures is skipped.
            if (mat.texture_count <= 0) {
                // apply_part_textures skips a null name, so the entry keeps its place in the list
                // without changing the material.
                part_texture_names[p][j] = nullptr;
                continue;
            }
            // The texture number gets the same clamping as the variant: 6 with 4 textures becomes
            // 3.
            part.textures[j] =
                std::max(std::min(int32_t(part.textures[j]), int32_t(mat.texture_count) - 1), 0);
            const char* const* names = model_texture_res.texture_names(set, j);
            part_texture_names[p][j] = names ? names[part.textures[j]] : nullptr;
        }
    }
}

// ---- clothes

int16_t Unit::season_climate() const
{
    const Town* t = town_array.get(town);
    const TownRecord* r = t ? t->row() : nullptr;
    const int32_t month = game_clock.month;
    const WeatherRecord* w = r && town_res.weather ? town_res.weather->row(r->weather) : nullptr;
    // Months count from 1 and the table from 0, so month 12 reads entry 11. Without a town, a
    // weather row or a valid month the result is 0.
    return w && month >= 1 && month <= 12 ? w->season[month - 1] : 0;
}

// Puts on a clothes row, choosing models for it when it has none or is marked for a new choice.
// False means that the unit keeps what it wears.
bool Unit::set_clothes(int32_t row, int32_t remember)
{
    if (row < 1 || row > clothes_rows) {
        // The tag 4 in the top byte separates these keys from those of other messages. The 32-bit
        // cast keeps a negative row out of that byte: -1 gives 0x04000000FFFFFFFF.
        if (unit_log_first((uint64_t(4) << 56) | uint32_t(row)))
            unit_log("clothes row %d is not one of 1..%d; unit %d keeps its clothes", row,
                     clothes_rows, unit_number);
        return false;
    }
    // Kept so that a failed choice further down can put both rows back.
    const int32_t old_row = clothes_row;
    const int32_t old_previous = previous_clothes_row;
    if (row != clothes_row) {
        // Going back to the remembered row uses up the memory. From row 1, changing to 3 with
        // remember stores 1; changing to 1 again clears it to 0.
        if (row == previous_clothes_row)
            previous_clothes_row = 0;
        else if (remember)
            previous_clothes_row = clothes_row;
        clothes_row = row;
    }
    if (!clothes_records[row]) {
        // The parentheses zero the block, and the code below relies on it: model_set 0 and model 0
        // mean "not chosen yet".
        clothes_records[row] = new uint8_t[clothes_record_size]();
        clothes_slots[row] = 1;
    }
    for (int p = 0; p < 3; ++p)
        if (!part_textures[p]) {
            part_textures[p] = new uint8_t[part_texture_size]();
            part_texture_slots[p] = 1;
        }
    UnitClothesRecord& c = *clothes_of(*this, row);
    // If a repeated choice fails, the set chosen earlier stays in use; without an earlier set the
    // change is undone.
    if (c.model_set == 0 || c.choose_again) {
        int32_t clothes = 0, set = 0;
        if (unit_clothes_res.choose_model_set(row, static_cast<uint8_t>(gender()), class_id(),
                                              season_climate(), &clothes, &set)) {
            c.clothes = clothes;
            c.model_set = set;
        } else if (c.model_set == 0) {
            // Nothing to put on: the unit keeps the clothes it wears.
            clothes_row = old_row;
            previous_clothes_row = old_previous;
            return false;
        }
    }
    auto empty = [](const UnitPartChoice& p) { return p.model == 0; };
    if (Customer* cu = get_customer()) {
        // A customer's first part is kept in the Customer and copied into whichever row is put on,
        // so it stays the same across changes of clothes. It is chosen once, when still empty.
        auto* own = reinterpret_cast<UnitPartChoice*>(cu->clothes_part0);
        if (empty(*own))
            unit_clothes_res.choose_part(*own, c.model_set, 1, staff_record);
        c.parts[0] = *own;
    } else if (empty(c.parts[0])) {
        unit_clothes_res.choose_part(c.parts[0], c.model_set, 1, staff_record);
    }
    // The second and third parts are chosen anew when the row is marked; the first is chosen when
    // it is empty and otherwise stays.
    for (int p = 1; p < 3; ++p)
        if (empty(c.parts[p]) || c.choose_again)
            unit_clothes_res.choose_part(c.parts[p], c.model_set, p + 1, staff_record);
    // Cleared after the parts have been chosen, since the loop above still reads it.
    c.choose_again = 0;
    redress();
    return true;
}

// Applies the worn record to the actor before returning. If start_parts_job declines, for example
// without an actor, the loop does not run and the choices remain in part_choice for a later load.
void Unit::redress()
{
    load_clothes_models();
    start_parts_job();
    while (!parts_job_idle())
        parts_job_step(0);
}

void Unit::set_clothes_colour(int32_t value)
{
    UnitClothesRecord* c = clothes_of(*this, clothes_row);
    if (!c)
        return;
    c->parts[0].textures[0] = value;
    // The customer's copy must change too, because set_clothes copies it over the first part of
    // the record.
    if (Customer* cu = get_customer())
        cu->clothes_part0[2] = value;
    redress();
}

// Copies the records by content, so each unit owns its blocks; rows the other unit lacks are freed
// here. The actor is not changed: the caller has to redress or load it.
void Unit::copy_clothes_from(const Unit& other)
{
    clothes_row = other.clothes_row;
    for (int32_t i = 1; i <= clothes_rows; ++i) {
        if (other.clothes_records[i]) {
            if (!clothes_records[i])
                clothes_records[i] = new uint8_t[clothes_record_size];
            std::memcpy(clothes_records[i], other.clothes_records[i], clothes_record_size);
        } else {
            delete[] clothes_records[i];
            clothes_records[i] = nullptr;
        }
        clothes_slots[i] = clothes_records[i] ? 1 : 0;
    }
    for (int p = 0; p < 3; ++p)
        if (!part_textures[p]) {
            part_textures[p] = new uint8_t[part_texture_size]();
            part_texture_slots[p] = 1;
        }
}

// Compares the worn row byte by byte, so a difference in any field counts, the choose_again mark
// included. A missing record on either side gives false.
bool Unit::same_clothes(const Unit& other) const
{
    const int32_t r = clothes_row;
    if (r != other.clothes_row || r < 1 || r > clothes_rows)
        return false;
    const uint8_t* a = clothes_records[r];
    const uint8_t* b = other.clothes_records[r];
    return a && b && std::memcmp(a, b, clothes_record_size) == 0;
}

// Sets a mark and nothing more; the new choice is made when set_clothes next puts on that row.
// Rows without daily_change keep their models.
void Unit::mark_clothes_refresh()
{
    for (int32_t i = 1; i <= clothes_rows; ++i) {
        UnitClothesRecord* c = clothes_of(*this, i);
        const UnitClothesRow* row = c ? unit_clothes_res.row(c->clothes) : nullptr;
        if (row && row->daily_change)
            c->choose_again = 1;
    }
}

// ---- the clothes-part job

void Unit::start_parts_job()
{
    // Both jobs work on part_loaded, so the swap does not start while the model job or an earlier
    // swap is running.
    if (!actor || !is_parts_kind(kind_of(*this)) || !parts_job_idle() || !model_job_idle())
        return;
    // Three zeros mean that no choice is waiting to be applied.
    if (part_choice[0] || part_choice[1] || part_choice[2])
        parts_job = 1;
}

// Swaps the parts of the actor in four states: resolve the slots, take references, load, and
// exchange. The old parts stay on the actor until the new ones have loaded.
void Unit::parts_job_step(int32_t texture_flag)
{
    // A part is left alone when its slot is unchanged and no choice is pending; the later states
    // use the same test, so references taken and released match.
    auto same = [&](int p) { return part_wanted[p] == part_loaded[p] && part_choice[p] == 0; };
    switch (parts_job) {
    case 1:
        resolve_part_models(part_wanted);
        parts_job = 2;
        return;
    case 2:
        // The new reference is taken long before the old one is released in state 4, so a slot
        // that is both old and new stays held throughout.
        for (int p = 0; p < 3; ++p)
            if (part_wanted[p] && !same(p))
                model_res.add_ref(part_wanted[p]);
        parts_job = 3;
        return;
    case 3: {
        const uint32_t began = res_wait::clock();
        bool done = true;
        for (int p = 0; p < 3; ++p) {
            const int16_t slot = part_wanted[p];
            if (!slot || same(p) || model_res.is_idle(slot))
                continue;
            if (res_wait::clock() - began < step_budget_ms)
                model_res.load_step(slot);
            done = done && model_res.is_idle(slot);
        }
        if (done)
            parts_job = 4;
        return;
    }
    case 4:
        for (int p = 0; p < 3; ++p) {
            if (same(p))
                continue;
            if (part_loaded[p])
                model_res.release(part_loaded[p]);
            if (actor)
                actor->set_part(p, def_of_slot(part_wanted[p]));
            // The reference taken in state 2 now belongs to part_loaded, and the zeroed choice
            // marks the part as done.
            part_loaded[p] = part_wanted[p];
            part_choice[p] = 0;
        }
        apply_part_textures(texture_flag);
        parts_job = 0;
        return;
    default:
        parts_job = 0;
        return;
    }
}

void Unit::cancel_parts_job()
{
    // References exist from state 3 on; before that there is nothing to return.
    if (parts_job >= 3)
        for (int p = 0; p < 3; ++p) {
            // The opposite of the test in parts_job_step, so the slots released are those that
            // state 2 took.
            if (part_wanted[p] && (part_wanted[p] != part_loaded[p] || part_choice[p] != 0))
                model_res.release(part_wanted[p]);
            part_wanted[p] = 0;
            part_choice[p] = 0;
        }
    parts_job = 0;
}

// ---- the tick's model checks

void Unit::model_checks()
{
    // The jobs of the model itself are stepped by whoever streams it.
    if (!actor || !model_job_idle())
        return;
    // The check comes first, so that a job it starts gets its first step in the same call; later
    // calls add one step each.
    check_attachments();
    if (!attach_job_idle())
        attach_job_step();
}

// Drops the route together with the moving flag, so that the unit is not left moving without a
// path.
void Unit::stop_path_search()
{
    route.reset();
    moving = 0;
}
