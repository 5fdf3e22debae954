// Actors that share a definition, queued per detail level and drawn back to
// back through one batch plane per level: only the per-instance data (world
// matrix or bone frames, materials, lights, shadow bytes) changes between
// instances.
#include "en3d/ActorDef.h"

#include "en3d/Actor.h"
#include "en3d/Actor_local.h"
#include "en3d/AnimDef.h"
#include "en3d/GameObject.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "ilib/Mem.h"

using namespace actor_detail;

namespace {

// Of the two model kinds that can be batched, this is the one that passes bone frames per
// instance; the other is kind_static, which passes a matrix. A model without a plane gives false.
// The model pointer itself must not be null, so callers test it first.
bool skinned_by_shader(const Model* m)
{
    return m->kind == Model::kind_skinned && m->plane && m->plane->vertex_format == 7;
}

// get_lod may move the level it is given to one that exists. Only an exact match is accepted here,
// so a level the model lacks yields null and gets no batch plane, instead of a second copy of its
// neighbour.
Plane* level_source(Plane* main, int l)
{
    if (l == 0) {
        return main;
    }
    int level = l;
    Plane* p = main->get_lod(level, false);
    return level == l ? p : nullptr;
}

} // namespace

// Does its work once and then returns at the flag. A level is usable afterwards only if it has
// both a plane and a capacity above 0, which is what batch_actor tests.
void ActorDef::build_batches()
{
    if (batches_built) {
        return;
    }
    // Set ahead of the model checks, so a definition that cannot be batched is not examined again
    // for each actor queued.
    batches_built = 1;
    for (int l = 0; l < levels; ++l) {
        delete batch_plane[l];
        batch_plane[l] = nullptr;
        batch_capacity[l] = 0;
        batch_count[l] = 0;
    }
    if (batch_matrices) {
        MEM_DEL(batch_matrices);
        batch_matrices = nullptr;
    }
    if (!model || !model->plane) {
        return;
    }
    const bool shader_skinned = skinned_by_shader(model);
    const bool is_static = model->kind == Model::kind_static;
    if (!shader_skinned && !is_static) {
        return;
    }
    for (int l = 0; l < levels; ++l) {
        Plane* src = level_source(model->plane, l);
        if (!src || (is_static && src->vertex_format == 7)) {
            continue;
        }
        // The batch draws through a clone, so flush_batches can swap its frames, owner and
        // matrices while the model's own plane keeps its fields.
        batch_plane[l] = Plane::clone(*src, 1);
        batch_capacity[l] = batch_size;
    }
    // One block serves all levels: instance n of level l sits at l * batch_size + n. If batch_size
    // were 32, instance 3 of level 1 would be slot 35. batch_actor and flush_batches must use the
    // same formula.
    if (is_static) {
        batch_matrices = static_cast<D3DMATRIX*>(MEM_GET_CLEAR(
            Mem::array_bytes(levels * batch_size, sizeof(D3DMATRIX), __FILE__, __LINE__)));
    }
}

// Does nothing when the definition is in no list. A null neighbour means this is the head or the
// tail, so the list's first or last pointer moves instead.
void ActorDef::unlink_pending()
{
    if (!pending_list) {
        return;
    }
    if (pending_prev) {
        pending_prev->pending_next = pending_next;
    } else {
        pending_list->first = pending_next;
    }
    if (pending_next) {
        pending_next->pending_prev = pending_prev;
    } else {
        pending_list->last = pending_prev;
    }
    pending_list = nullptr;
    pending_prev = pending_next = nullptr;
}

// Returns 1 when the actor needs nothing more in this pass, either because it was queued or
// because there is nothing to draw, and 0 when it cannot go through the batch.
int ActorDef::batch_actor(Actor* a, Camera* camera, int pass, PendingBatchList* list)
{
    if (a->translucent || a->alpha_override) {
        return a->alpha_2 == 0 ? 1 : 0;
    }
    if (a->alt_shading || !model || !a->main_plane) {
        return 0;
    }
    const bool shader_skinned = skinned_by_shader(model);
    const bool is_static = model->kind == Model::kind_static;
    if (!shader_skinned && !is_static) {
        return 0;
    }
    // Fades are stepped in Actor::render and morphs applied in Actor::collect_planes. Neither runs
    // on this path, so actors that need them are turned away.
    if (a->main_plane->changed || a->fade_speed != 0.0f || a->morph_count > 0) {
        return 0;
    }
    build_batches();
    int l = 0;
    if (camera->level_mode == 0) {
        l = a->main_plane->select_lod(camera);
    } else if (camera->level_mode == 1) {
        l = camera->forced_level;
    }
    // get_lod may lower l to a level the actor's plane has; with no such plane the full detail
    // level is used. The batch arrays are indexed with the adjusted l.
    if (l > 0) {
        if (!a->main_plane->get_lod(l, true)) {
            l = 0;
        }
    }
    // A forced level comes straight from the camera, so the range is checked before l indexes the
    // arrays.
    if (l < 0 || l >= levels || !batch_plane[l] || batch_capacity[l] == 0) {
        return 0;
    }
    Plane* p = l == 0 ? a->main_plane : a->main_plane->get_lod(l, true);
    if (!p) {
        return 0;
    }
    // Nothing of this static plane belongs to the pass, so the actor is reported as done without
    // taking a slot.
    if (is_static && !p->has_material_kind(pass)) {
        if (p->has_material_kind(3)) {
            count_glow(camera);
        }
        return 1;
    }
    if (batch_count[l] >= batch_capacity[l]) {
        flush_batches(camera, pass, l);
    }
    const int n = batch_count[l];
    if (shader_skinned) {
        const uint32_t now = a->clock_now();
        // The pose is computed in pass 1, once per clock value; other passes queue the frames as
        // they stand. A stamp of 0 forces it even while the clock reads 0.
        if (pass == 1 && (now != a->eval_stamp || a->eval_stamp == 0) && a->anim) {
            a->advance_anim_time(now);
            a->anim->apply(*p, a->anim_index, static_cast<int16_t>(a->anim_linked),
                           static_cast<float>(a->anim_time), a->anim_loop != 0, bone_map,
                           bone_map_size, a->blend_on ? a->blend_states : nullptr,
                           static_cast<float>(a->blend_time), &a->cursor_owner, a->key_cursors);
            a->eval_stamp = now;
            if (a->collect_callback) {
                a->collect_callback(a, camera, pass, nullptr, 0, nullptr);
            }
        }
        // Pointers are queued, not copies, so the actor's frames must stay alive and keep their
        // pose until the flush.
        batch_frames_a[l][n] = p->frames;
        batch_frames_b[l][n] = p->adjust_frames;
        batch_frames_c[l][n] = p->compensation_frames;
    } else {
        // Here the matrix is copied, after update has refreshed it, so moving the actor before the
        // flush does not alter the queued instance. Planes in world space or without frames get
        // the identity.
        D3DMATRIX& slot = batch_matrices[l * batch_size + n];
        if (!p->world_space && p->frames) {
            p->frames[0].update(true);
            slot = p->frames[0].world;
        } else {
            slot = matrix_identity();
        }
        if (a->collect_callback) {
            a->collect_callback(a, camera, pass, nullptr, 0, nullptr);
        }
    }
    batch_actors[l][n] = a;
    batch_count[l] = static_cast<uint8_t>(n + 1);
    // A definition sits in at most one pending list. Changing lists unlinks it first and then puts
    // it at the head; a null list just removes it.
    if (pending_list != list) {
        unlink_pending();
        if (list) {
            pending_list = list;
            pending_prev = nullptr;
            pending_next = list->first;
            if (list->first) {
                list->first->pending_prev = this;
            } else {
                list->last = this;
            }
            list->first = this;
        }
    }
    if (batch_count[l] >= batch_capacity[l]) {
        flush_batches(camera, pass, l);
    }
    a->last_plane = batch_plane[l];
    if (a->owner) {
        a->owner->reserved18();
    }
    return 1;
}

// A level of 0 or more draws that one queue, and -1 draws them all. Lights, owner and shadow bytes
// are set again before each instance, since the batch plane still holds those of the one before.
void ActorDef::flush_batches(Camera* camera, int pass, int level)
{
    const bool shader_skinned = model && skinned_by_shader(model);
    for (int l = 0; l < levels; ++l) {
        if ((level >= 0 && l != level) || !batch_plane[l] || batch_count[l] == 0) {
            continue;
        }
        Plane* b = batch_plane[l];
        const int n = batch_count[l];
        if (shader_skinned) {
            // The clone's own frame pointers are put back after the loop, so it does not go on
            // pointing at the last actor's bones.
            Frame* own_a = b->frames;
            Frame* own_b = b->adjust_frames;
            Frame* own_c = b->compensation_frames;
            b->frame_mode = 4;
            for (int i = 0; i < n; ++i) {
                Actor* a = batch_actors[l][i];
                a->choose_lights();
                b->set_owner(a);
                b->frames = batch_frames_a[l][i];
                b->adjust_frames = batch_frames_b[l][i];
                b->compensation_frames = batch_frames_c[l][i];
                a->apply_shadow_level(camera, b);
                // The short call draws just one material, so it serves repeats of planes with
                // fewer than two. The first instance, and planes with more materials, take the
                // full draw.
                if (i > 0 && b->material_count < 2) {
                    b->draw_first_material(camera, pass, 0);
                } else {
                    b->draw(camera, pass, a->main_plane->materials);
                }
                if (pass == 1 && a->owner && a->owner->kind == GameObject::kind_unit &&
                    a->view_grace == Actor::view_grace_frames) {
                    count_visible_owner(camera);
                }
            }
            b->frame_mode = 0;
            b->set_owner(nullptr);
            b->frames = own_a;
            b->adjust_frames = own_b;
            b->compensation_frames = own_c;
        } else {
            b->frame_mode = 4;
            // Materials form the outer loop. With two materials and three actors, material 0 is
            // drawn for all three, the first by draw_range and two by the quick call, before
            // material 1 starts.
            for (int32_t j = 0; j < b->material_count; ++j) {
                for (int k = 0; k < n; ++k) {
                    Actor* a = batch_actors[l][k];
                    a->choose_lights();
                    b->set_owner(a);
                    if (b->frames) {
                        b->frames[0].local = batch_matrices[l * batch_size + k];
                        frame_changed(b->frames[0]);
                    }
                    a->apply_shadow_level(camera, b);
                    Plane* mine = a->main_plane;
                    // Materials come from the actor's own plane at this level, so instances keep
                    // their own look. If that plane has fewer materials than the batch plane, null
                    // is passed.
                    if (l > 0) {
                        int ll = l;
                        Plane* lp = a->main_plane->get_lod(ll, true);
                        mine = lp ? lp : a->main_plane;
                    }
                    const PlaneMaterial* m =
                        j < mine->material_count ? &mine->materials[j] : nullptr;
                    if (k > 0) {
                        b->draw_material_quick(camera, pass, j, m, 0);
                    } else {
                        b->draw_range(camera, pass, j, m, true);
                    }
                    // Tested at material 0 only, so an actor counts once however many materials it
                    // has.
                    if (pass == 1 && j == 0 && a->owner &&
                        a->owner->kind == GameObject::kind_unit &&
                        a->view_grace == Actor::view_grace_frames) {
                        count_visible_owner(camera);
                    }
                }
            }
            b->frame_mode = 0;
            b->set_owner(nullptr);
        }
        batch_count[l] = 0;
    }
    // Flushing a single level may leave actors queued in others, so the definition stays in the
    // list until a flush of all levels.
    if (level == -1) {
        unlink_pending();
    }
}
