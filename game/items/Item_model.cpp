// The item's model: taken from its definition's model cache at once or by a
// job that advances a step a frame, shown through an actor that is set up
// once the model is there, and given back exactly once. An item holds a
// use of its variant while it has an actor or while its job waits for the
// model (state 2); a model that did not load leaves no actor and no use.
#include "items/Item.h"

#include "items/ItemArray.h"
#include "items/ItemTables.h"

#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "enfx/ResWait.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Model.h"
#include "ensound/SoundTable.h"
#include "floors/Floor.h"
#include "ilib/Misc.h"
#include "tables/ViewHooks.h"

#include <cstring>
#include <string>

namespace {

// Model job states.
enum : int32_t
{
    // The values are ordered, and code compares them. States 1 to 8 belong to the item's own model
    // and run in model_job_step(); from job_place (10) on, the job places the item and serves its
    // children. Cancelling tests for states above job_waiting and above job_attachments, so a new
    // state must take a number on the correct side of these bounds.
    job_idle = 0,
    job_requested = 1,
    job_waiting = 2,
    job_built = 3,
    job_attachments = 5,
    job_floor_light = 6,
    job_floor_light2 = 7,
    job_set_up = 8,
    job_place = 10,
    job_children = 11,
    job_children_wait = 12,
    job_finished = 20,
};

// The share of a frame the held items' jobs get in one step.
constexpr uint32_t children_budget_ms = 5;
constexpr uint8_t drawing_level = 10;

uint32_t now()
{
    return game_sys.total_game_time;
}

const ItemDef* def_of(const Item& it)
{
    return item_res.row(it.def_number);
}

bool has_anims(const AnimDef* a)
{
    return a && !a->records.empty();
}

// The animations of the variant's model; none for a model without. The
// model's own come first: its bones were matched to them.
AnimDef* anim_group(const Item& it)
{
    if (it.actor && it.actor->def && has_anims(it.actor->def->anim)) {
        return it.actor->def->anim;
    }
    const ItemDef* d = item_res.row(it.def_number);
    const AnimEntry* e =
        d ? anim_res.get_slot(d->level_anim_entries[ItemDef::level_index(it.model_variant)])
          : nullptr;
    // An entry without records counts as no animations, so callers need just a null test.
    return e && has_anims(e->def.get()) ? e->def.get() : nullptr;
}

// The items this one carries: its pickables, then its groups' slots.
template <class F> void each_child(Item& it, F f)
{
    // Entries hold item numbers, looked up on each visit. A number that yields no item is skipped,
    // so f gets a real item.
    for (int32_t i = 0; it.pickables && i < it.pickable_count; ++i) {
        if (Item* c = item_array.get(it.pickables[i].item)) {
            f(*c);
        }
    }
    for (int32_t g = 0; it.pick_groups && g < it.pick_group_count; ++g) {
        const PickGroupEntry& e = it.pick_groups[g];
        for (int32_t i = 0; e.slots && i < e.slot_count; ++i) {
            if (Item* c = item_array.get(e.slots[i].item)) {
                f(*c);
            }
        }
    }
}

void shadow_off(Actor& a)
{
    a.shadow_level = 0;
    a.set_shadow_option(0);
}

// Writes shadow_level_2, not the shadow_level that shadow_off() clears, so build_actor() can apply
// both to one actor.
void stencil_on(Actor& a)
{
    a.shadow_level_2 = drawing_level;
    a.set_stencil_mark(true);
}

bool one_of(int32_t v, std::initializer_list<int32_t> list)
{
    for (int32_t x : list) {
        if (x == v) {
            return true;
        }
    }
    return false;
}

void apply_floor_light(Item& it)
{
    const Floor* f = it.floor_of();
    if (f && f->reflection_texture && it.actor) {
        it.actor->set_part_value(1, 1, false);
    }
}

} // namespace

// Follows the chain from definition to type row to model list row. A missing link anywhere gives
// 0. itempick_set_model_level() passes the result on as a model variant.
int32_t Item::class_value(int32_t position) const
{
    const ItemDef* d = def_of(*this);
    const ItemTypeRow* t = d && item_res.item_type ? item_res.item_type->row(d->type_id) : nullptr;
    const ItemMlRow* m = t ? item_ml_res.row(t->model_list) : nullptr;
    return m ? m->value(position) : 0;
}

// Takes no use of the variant itself: the caller must hold one and have no actor yet, because the
// pointer is overwritten. When the model is not loaded the actor stays null, and the caller then
// gives the use back.
void Item::build_actor()
{
    const ItemDef* d = def_of(*this);
    if (!d || !d->model_loaded(model_variant)) {
        return;
    }
    const ModelSlot* s = model_res.get(d->model_entry(model_variant));
    actor = new Actor;
    actor->def = s->def.get();
    // The def must be set before this line, since anim_group() looks at actor->def first.
    actor->anim = anim_group(*this);
    actor->build_parts();
    actor->owner = this;
    kind = kind_item;
    actor->set_texture_effect(s->effect, Actor::all_parts);
    actor->set_texture_control(texture_control);
    actor->set_position(position);
    actor->set_scale(scale);
    actor->set_angles(angle1, angle2, angle3);
    actor->set_collect_callback(actor_collect_hook);
    // Every item starts with its shadow on. The tests below by type, class and placement can take
    // it away but never give it back, so one match is enough. Type 186, for example, gets the
    // stencil mark and keeps its shadow unless its class or placement removes it.
    actor->shadow_level = drawing_level;
    actor->set_shadow_option(1);

    const int32_t type = d->type_id;
    if (one_of(type, {186, 189, 190, 191, 192})) {
        stencil_on(*actor);
    } else if (type == 188) {
        stencil_on(*actor);
        shadow_off(*actor);
    } else if (one_of(type, {7, 37, 40, 95, 155, 285, 348, 394, 396})) {
        shadow_off(*actor);
    }
    const int32_t cls = d->class_id;
    if (cls == 9 || cls == 97) {
        stencil_on(*actor);
        shadow_off(*actor);
    } else if (one_of(cls, {7, 16, 17, 24, 26, 55})) {
        shadow_off(*actor);
    }
    const ItemTypeRow* t = item_res.item_type ? item_res.item_type->row(type) : nullptr;
    // strchr also finds the terminating zero, so without the test of t->placement a row with no
    // placement would match and lose its shadow.
    if (t && t->placement && std::strchr("CDIOW", t->placement)) {
        shadow_off(*actor);
    }
    if (cls == 56) {
        actor->set_reflection_texture("env-reflection2", true);
    }
}

void Item::setup_collision()
{
    if (!actor) {
        return;
    }
    const ItemDef* d = def_of(*this);
    const Model* m = actor->def ? actor->def->model : nullptr;
    // The fallback is kind 1 with the model's own sphere, or zeros without a model. It stands when
    // the definition gives none of the three kinds below.
    actor->shape_kind = 1;
    // The copies below take the size of their source, so clearing first leaves no values of an
    // earlier shape in the rest of the array.
    std::memset(actor->shape, 0, sizeof actor->shape);
    if (m) {
        std::memcpy(actor->shape, m->sphere, sizeof m->sphere);
    }
    const int32_t kind_given = d ? d->collision_type : 0;
    if (kind_given == ItemDef::collision_sphere) {
        std::memcpy(actor->shape, d->sphere, sizeof d->sphere);
    } else if (kind_given == ItemDef::collision_box) {
        std::memcpy(actor->shape, d->box, sizeof d->box);
    } else if (kind_given == ItemDef::collision_cylinder) {
        std::memcpy(actor->shape, d->cylinder, sizeof d->cylinder);
    } else {
        return;
    }
    actor->shape_kind = static_cast<int8_t>(kind_given);
}

// Gives a new actor its animation. Without a stored name the definition's default action, or
// "default", starts afresh with its sound. With a stored name the animation is attached with its
// old start time, so it goes on where it would have been, without the sound.
void Item::restore_anim()
{
    const ItemDef* d = def_of(*this);
    AnimDef* group = anim_group(*this);
    if (!group || !actor) {
        return;
    }
    const uint8_t mode = d->type_id == 122 || d->type_id == 123 ? 0 : 1;
    if (!anim_name || !anim_name[0]) {
        const char* given = d->parts().default_action;
        const char* name = given && given[0] ? given : "default";
        int32_t linked = 0;
        group->lookup(name, anim_id, linked);
        uint32_t offset = 0;
        if (d->has_flag(ItemDef::random_start_animation)) {
            const AnimRecord* r = group->anim_record(anim_id, linked);
            const int32_t length = r ? static_cast<int32_t>(r->end - r->start) : 0;
            // A record from 100 to 400 has length 300 and asks for random(301). A missing or empty
            // record asks for random(0).
            offset = static_cast<uint32_t>(misc.random(length > 0 ? length + 1 : 0));
        }
        // The start is moved into the past: at time 5000 with an offset of 120 it becomes 4880, so
        // the animation begins 120 units in. The name is not stored here, so a later restore takes
        // this branch again.
        anim_start = now() - offset;
        actor->attach_anim(group, name, anim_start, mode, 0, 0);
        play_anim_sound(name);
    } else {
        actor->attach_anim(group, anim_name.get(), anim_start, mode, 0, 0);
        anim_id = group->lookup_index(anim_name.get());
    }
}

void Item::play_default_anim()
{
    play_anim("default", 1, true);
}

// The name and start time are kept even when there is no actor, so restore_anim() can pick the
// animation up once one is built. A null name is stored as an empty string, which restore_anim()
// treats as no name.
void Item::play_anim(const char* name, uint8_t mode, bool recollect)
{
    anim_start = now();
    alloc_anim_name();
    std::snprintf(anim_name.get(), anim_name_size, "%.32s", name ? name : "");
    anim_id = 0;
    if (actor) {
        if (AnimDef* group = anim_group(*this)) {
            anim_id = group->lookup_index(anim_name.get());
            actor->attach_anim(group, anim_name.get(), anim_start, mode, 0, 0);
            play_anim_sound(anim_name.get());
        }
        if (recollect) {
            actor->eval_stamp = 0;
        }
    }
}

// Reads the actor's own animation state, not the item's anim_id and anim_start. With a length of
// 300 and 750 elapsed, a looping animation has 150 left of its current round (750 % 300 = 150),
// and one that does not loop has 0.
uint32_t Item::anim_time_left() const
{
    if (!actor || !actor->anim) {
        return 0;
    }
    const AnimRecord* r = actor->anim->anim_record(actor->anim_index, actor->anim_linked);
    // Also keeps the length above zero for the modulo below.
    if (!r || r->end <= r->start) {
        return 0;
    }
    const uint32_t length = static_cast<uint32_t>(r->end - r->start);
    uint32_t elapsed = now() - actor->anim_start;
    if (actor->anim_loop) {
        elapsed %= length;
    }
    return length > elapsed ? length - elapsed : 0;
}

void Item::play_anim_sound(const char* anim)
{
    const ItemDef* d = def_of(*this);
    if (!d) {
        return;
    }
    const char* code = d->head.name;
    const char* slash = std::strrchr(code, '\\');
    // The sound is named after the last part of the definition's name and the animation: "a\lamp"
    // with "default" gives "lamp_default".
    const std::string name = std::string(slash ? slash + 1 : code) + "_" + (anim ? anim : "");
    play_sound(sound_table.find(name.c_str()));
}

void Item::alloc_anim_name()
{
    if (!anim_name) {
        anim_name = std::make_unique<char[]>(anim_name_size);
    }
}

// With the name gone, the next restore_anim() starts the default action.
void Item::free_anim_name()
{
    anim_name.reset();
}

// ---- the model's life

void Item::request_model()
{
    // model_loaded is set when the model is asked for, not when it has arrived, so a second
    // request changes nothing.
    if (model_loaded) {
        return;
    }
    model_job_state = job_requested;
    model_loaded = 1;
    // Others of the definition show this variant already: no frame to wait.
    const ItemDef* d = def_of(*this);
    if (!actor && d && d->level_uses[ItemDef::level_index(model_variant)] > 0 &&
        d->model_ready(model_variant)) {
        // This step takes the use and moves the job to state 2; the following step builds the
        // actor.
        model_step();
    }
}

// Handles one state per call. The usual path is 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 20 and back to 0.
// States 2 and 12 can last many calls, while the model loads or the children work. An item without
// a definition goes from 1 straight to 3.
void Item::model_step()
{
    switch (model_job_state) {
    case job_idle:
        return;
    case job_place:
        set_scene(scene_of());
        on_model_placed();
        model_job_state = job_children;
        return;
    case job_children:
        each_child(*this, [](Item& c) { c.request_model(); });
        model_job_state = job_children_wait;
        return;
    case job_children_wait: {
        const uint32_t began = res_wait::clock();
        // A child stepped in this pass counts as busy even if that step ended its job, so the job
        // finishes on a later pass that finds all of them idle. Running out of time also counts as
        // busy, since the remaining children were not looked at.
        bool all_idle = true;
        for (int32_t i = 0; pickables && i < pickable_count; ++i) {
            if (res_wait::clock() - began > children_budget_ms) {
                all_idle = false;
                break;
            }
            Item* c = item_array.get(pickables[i].item);
            if (c && !c->model_idle()) {
                all_idle = false;
                c->model_step();
            }
        }
        for (int32_t g = 0; pick_groups && g < pick_group_count; ++g) {
            const PickGroupEntry& e = pick_groups[g];
            for (int32_t i = 0; e.slots && i < e.slot_count; ++i) {
                // This break leaves just the current group. The next group with slots meets the
                // same test at its first slot and stops too. The clock is read before a child's
                // step, so one long step can exceed the budget.
                if (res_wait::clock() - began > children_budget_ms) {
                    all_idle = false;
                    break;
                }
                Item* c = item_array.get(e.slots[i].item);
                if (c && !c->model_idle()) {
                    all_idle = false;
                    c->model_step();
                }
            }
        }
        if (all_idle) {
            model_job_state = job_finished;
        }
        return;
    }
    case job_finished:
        model_job_state = job_idle;
        return;
    default:
        if (model_job_state > job_idle && model_job_state < job_place) {
            model_job_step();
        }
        return;
    }
}

void Item::model_job_step()
{
    ItemDef* d = item_res.row(def_number);
    switch (model_job_state) {
    case job_requested:
        // An actor that is already there has its use, so no second one is taken; the job goes on
        // to light, colours and effects.
        if (actor) {
            model_job_state = job_attachments;
        } else if (d) {
            d->request_model(model_variant);
            model_job_state = job_waiting;
        } else {
            model_job_state = job_built; // nothing to show
        }
        return;
    case job_waiting:
        if (!d) {
            model_job_state = job_built;
            return;
        }
        d->poll_models();
        // The job stays in state 2 for as long as the load takes. Giving up is left to the callers
        // that wait through res_wait::until_idle().
        if (!d->model_ready(model_variant)) {
            return;
        }
        build_actor();
        if (!actor) {
            // The model did not load: nothing is held without an actor.
            item_res.release_model(def_number, model_variant);
        } else if (hidden) {
            actor->shown = 0;
        }
        restore_anim();
        setup_collision();
        update_glow();
        // The job goes on without an actor too, so the item is still placed and its children still
        // get their requests.
        model_job_state = job_built;
        return;
    case job_built:
        model_job_state = job_attachments;
        return;
    case job_attachments:
        create_light();
        itemdye_apply_colours();
        refresh_appearance();
        create_effects();
        model_job_state = job_floor_light;
        return;
    case job_floor_light:
    case job_floor_light2:
        apply_floor_light(*this);
        // Relies on states 6, 7 and 8 being consecutive: the floor light is applied in two
        // successive steps, then job_set_up follows.
        ++model_job_state;
        return;
    case job_set_up:
        model_job_state = job_place;
        return;
    default:
        return;
    }
}

bool Item::model_idle()
{
    return model_job_state == job_idle;
}

void Item::model_job_cancel()
{
    if (model_job_state == job_idle) {
        return;
    }
    // State 5 creates the light and effects and then moves on, so a job still at 5 has made none.
    if (model_job_state > job_attachments) {
        release_effects();
        release_light();
    }
    // The use is given back by one branch or the other: together with the actor after state 2, or
    // alone while the job waits. In state 1 the job has taken nothing, and an actor that was there
    // before is left alone.
    if (actor && model_job_state > job_waiting) {
        actor->deinit(); // leaves its scene sector
        delete actor;
        actor = nullptr;
        item_res.release_model(def_number, model_variant);
    } else if (model_job_state == job_waiting) {
        item_res.release_model(def_number, model_variant);
    }
    model_job_state = job_idle;
}

void Item::cancel_model()
{
    if (model_job_state == job_idle) {
        return;
    }
    // From job_place on, the item's own model is complete and stays; just the children's jobs are
    // stopped. Cancelled in state 7 the item loses its actor, in state 12 it keeps it.
    // model_loaded is not touched here, so callers clear it where needed.
    if (model_job_state < job_place) {
        model_job_cancel();
    }
    each_child(*this, [](Item& c) { c.cancel_model(); });
    model_job_state = job_idle;
}

void Item::wait_model_ready()
{
    // A job that never ends is given up after the wait's cap.
    if (!res_wait::until_idle([&] { return model_idle(); }, [&] { model_step(); },
                              "an item model")) {
        cancel_model();
    }
    if (!actor) {
        // One direct attempt, reached when no job ran or the job left no actor. load_model() takes
        // a use, which goes back if no actor comes of it.
        if (ItemDef* d = item_res.row(def_number)) {
            d->load_model(model_variant);
            build_actor();
            if (!actor) {
                item_res.release_model(def_number, model_variant);
            }
        }
    }
    if (hidden && actor) {
        actor->shown = 0;
    }
    apply_floor_light(*this);
    restore_anim();
    setup_collision();
    update_glow();
    create_light();
    itemdye_apply_colours();
    refresh_appearance();
    create_effects();
}

void Item::load_model()
{
    if (model_job_state == job_requested) {
        // Requested, not started: nothing is held yet.
        cancel_model();
        // request_model() has set this already. Left at 1, it would make the test below return
        // before a model was loaded.
        model_loaded = 0;
    }
    // A job already under way is run to its end here instead of being started again; model_loaded
    // is still set then, and the function returns below.
    if (!res_wait::until_idle([&] { return model_job_state == job_idle; }, [&] { model_step(); },
                              "an item model")) {
        cancel_model();
    }
    if (model_loaded) {
        return;
    }
    model_loaded = 1;
    wait_model_ready();
    set_scene(scene_of());
    each_child(*this, [](Item& c) { c.load_model(); });
    const ItemDef* d = def_of(*this);
    if (d && d->self_illumination == 1 && actor) {
        actor->set_marked_shading(1);
    }
    on_model_placed();
}

// Gives back the use of the current model_variant, so the variant must not change between building
// the actor and this call.
void Item::release_actor()
{
    release_effects();
    release_light();
    if (actor) {
        actor->deinit();
        delete actor;
        actor = nullptr;
        item_res.release_model(def_number, model_variant);
    }
}

void Item::unload_model()
{
    if (!model_loaded) {
        return;
    }
    // Comes first because a job waiting in state 2 holds a use without an actor, which
    // release_actor() below would not give back.
    cancel_model();
    model_loaded = 0;
    on_model_unload();
    release_effects();
    each_child(*this, [](Item& c) { c.unload_model(); });
    stop_sound(false);
    detach_scene(nullptr);
    release_actor();
}

void Item::set_model_level(int32_t variant)
{
    if (variant == model_variant) {
        return;
    }
    ItemDef* d = item_res.row(def_number);
    if (d && d->model_entry(variant) == d->model_entry(model_variant)) {
        // The same model: the held use moves to the new variant, so that
        // the one given back later is one that was taken.
        if (actor || model_job_state == job_waiting) {
            // The new use is taken in the form the old one had: loaded for an actor, requested for
            // a waiting job, which goes on polling for it. It is taken before the old one is
            // released, so the shared model stays in use throughout.
            if (actor) {
                d->load_model(variant);
            } else {
                d->request_model(variant);
            }
            item_res.release_model(def_number, model_variant);
        }
        model_variant = variant;
        return;
    }
    // Must run while model_variant still names the old variant, whose use it gives back. Nothing
    // is loaded again here; that is up to the caller, as in itempick_set_model_level().
    unload_model();
    model_variant = variant;
}
