// What an actor is made of and how it moves: the parts of a multi-part
// actor and their colour overrides, single bones, animations by name with
// an optional blend from the current pose, the animation clock, morphs.
#include "en3d/Actor.h"

#include "en/GameSys.h"
#include "en3d/ActorDef.h"
#include "en3d/Actor_local.h"
#include "en3d/AnimDef.h"
#include "en3d/AnimKey.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Morph.h"
#include "en3d/SpriteDef.h"
#include "en3d/VecMath.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>

using namespace actor_detail;

namespace {

float distance(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A model's sphere holds the centre in its first three values and the radius in the fourth. m must
// not be null, which callers ensure with has_model.
D3DVECTOR model_centre(const Model* m)
{
    return {m->sphere[0], m->sphere[1], m->sphere[2]};
}

bool has_model(const ActorDef* d)
{
    return d && d->model;
}

} // namespace

// Replaces whatever the slot held. The definition is stored even when no plane can be built, for
// instance while the actor has no bones, and its model still counts towards the sphere.
void Actor::set_part(int n, ActorDef* d)
{
    if (n < 0 || n >= max_parts) {
        return;
    }
    // forget_figure gets the plane before the delete, while the pointer is still valid.
    forget_figure(part_planes[n]);
    delete part_planes[n];
    part_planes[n] = nullptr;
    part_defs[n] = d;
    if (bones && d && d->model && d->model->plane) {
        Plane* p = Plane::clone(*d->model->plane, 1);
        p->frame_mode = 4;
        p->set_owner(this);
        p->changed = 0;
        // The clone's own frames have to go before the pointer is replaced, or they could no
        // longer be reached. From here on the plane uses the actor's bones together with their
        // scale and inverse frames, so a change to a bone moves all parts.
        p->free_frames();
        p->frames = bones;
        p->adjust_frames = bone_scale_frames;
        p->compensation_frames = bone_inverse_frames;
        // The plane's count has 8 bits, so an actor with more than 255 bones would get a wrong
        // count here.
        p->frame_count = static_cast<uint8_t>(bone_count);
        // Marks the frames as not the plane's own, since they are shared with the other parts. The
        // sphere calculation below tests this flag as well.
        p->owns_frames = 0;
        part_planes[n] = p;
    }
    // The sphere from the parts, each centre moved through its plane's
    // first bone when the plane moves its own frames.
    D3DVECTOR centres[max_parts];
    bool used[max_parts] = {};
    D3DVECTOR sum{0.0f, 0.0f, 0.0f};
    int count = 0;
    // Leads from world space back into the actor's space. It stays the identity for an actor
    // without a frame; otherwise the frame is updated first so that its world matrix is current.
    D3DMATRIX inverse = matrix_identity();
    if (frame) {
        frame->update(true);
        vecmath::matrix_inverse(inverse, frame->world);
    }
    for (int k = 0; k < max_parts; ++k) {
        if (!has_model(part_defs[k])) {
            continue;
        }
        D3DVECTOR c = model_centre(part_defs[k]->model);
        const Plane* p = part_planes[k];
        if (p && p->owns_frames && p->frames && p->frame_count > 0) {
            p->frames[0].update(true);
            // The first bone takes the centre into world space and the inverse brings it back to
            // the actor's, so centres from different parts can be averaged.
            vecmath::point_transform(c, p->frames[0].world);
            vecmath::point_transform(c, inverse);
        }
        centres[k] = c;
        used[k] = true;
        sum.x += c.x;
        sum.y += c.y;
        sum.z += c.z;
        ++count;
    }
    // With no model in any part there is nothing to average, and the previous sphere is kept.
    if (!count) {
        return;
    }
    // The centre is the plain average, and the radius grows until each part's sphere fits inside.
    // Parts at x = 0 with radius 2 and x = 10 with radius 4 give centre 5 and radius 9, the larger
    // of 5 + 2 and 5 + 4.
    centre = {sum.x / float(count), sum.y / float(count), sum.z / float(count)};
    radius = 0.0f;
    for (int k = 0; k < max_parts; ++k) {
        if (used[k]) {
            radius =
                std::max(radius, distance(centre, centres[k]) + part_defs[k]->model->sphere[3]);
        }
    }
}

void Actor::remove_part(int n)
{
    if (n < 0 || n >= max_parts) {
        return;
    }
    // The definition is cleared before the sphere is worked out again, so the removed part no
    // longer counts.
    part_defs[n] = nullptr;
    forget_figure(part_planes[n]);
    delete part_planes[n];
    part_planes[n] = nullptr;
    D3DVECTOR sum{0.0f, 0.0f, 0.0f};
    int count = 0;
    for (const ActorDef* d : part_defs) {
        if (has_model(d)) {
            // Centres are used as the models give them here, without the move through a plane's
            // first bone that set_part makes.
            const D3DVECTOR c = model_centre(d->model);
            sum.x += c.x;
            sum.y += c.y;
            sum.z += c.z;
            ++count;
        }
    }
    // Removing the last part with a model leaves an empty sphere at the origin and avoids a
    // division by zero.
    if (!count) {
        centre = {0.0f, 0.0f, 0.0f};
        radius = 0.0f;
        return;
    }
    centre = {sum.x / float(count), sum.y / float(count), sum.z / float(count)};
    radius = 0.0f;
    for (const ActorDef* d : part_defs) {
        if (has_model(d)) {
            radius =
                std::max(radius, distance(centre, model_centre(d->model)) + d->model->sphere[3]);
        }
    }
}

// A count of zero or less frees the table. The new table starts cleared, so going from 4 to 6
// entries copies four and leaves the last two zeroed.
void Actor::resize_part_overrides(int n, int count)
{
    if (n < 0 || n >= max_parts) {
        return;
    }
    if (count <= 0) {
        if (part_colour_overrides[n]) {
            MEM_DEL(part_colour_overrides[n]);
            part_colour_overrides[n] = nullptr;
        }
        part_override_counts[n] = 0;
        return;
    }
    const int old = part_override_counts[n];
    auto* table = static_cast<SpriteColorOverride*>(
        MEM_GET_CLEAR(Mem::array_bytes(count, sizeof(SpriteColorOverride), __FILE__, __LINE__)));
    // Growing keeps every entry; shrinking keeps the first count.
    if (part_colour_overrides[n]) {
        // The copy must come before the old table is freed, and the smaller count keeps it inside
        // both tables.
        std::copy_n(part_colour_overrides[n], std::min(old, count), table);
        MEM_DEL(part_colour_overrides[n]);
    }
    part_colour_overrides[n] = table;
    part_override_counts[n] = count;
}

// The table has to be sized with resize_part_overrides first; an index outside it is ignored.
void Actor::set_part_override(int n, int index, const SpriteColorOverride& entry)
{
    if (n < 0 || n >= max_parts || index < 0 || index >= part_override_counts[n] ||
        !part_colour_overrides[n]) {
        return;
    }
    part_colour_overrides[n][index] = entry;
}

namespace {

void set_diagonal(Frame& f, float x, float y, float z)
{
    f.local._11 = x;
    f.local._22 = y;
    f.local._33 = z;
}

} // namespace

// A single-plane actor leaves the work to its plane. Otherwise each bone gets a scale frame above
// it and an inverse frame below it, and the scale is written to these and not to the bone's own
// matrix, which keeps its pose.
void Actor::set_bone_scale(int bone, float sx, float sy, float sz, int compensate)
{
    if (!multi_part) {
        if (main_plane) {
            main_plane->set_bone_scale(bone, sx, sy, sz, compensate);
        }
        eval_stamp = 0;
        return;
    }
    if (!bones || !bone_scale_frames || !bone_inverse_frames || bone < 0 || bone >= bone_count) {
        return;
    }
    // Done once, for all bones together; a second run would put the same frames into the chain
    // again. Each bone ends up as old parent, scale frame, bone, inverse frame, old children. The
    // result does not depend on whether a parent or its child comes first in the array.
    if (!bones_private) {
        for (int k = 0; k < bone_count; ++k) {
            Frame& b = bones[k];
            Frame& s = bone_scale_frames[k];
            Frame& c = bone_inverse_frames[k];
            s.local = matrix_identity();
            c.local = matrix_identity();
            s.set_parent(b.parent);
            b.set_parent(&s);
            // Each set_parent takes the first child away from the bone, which is what ends the
            // loop. The inverse frame must join the bone only afterwards, or it would be among the
            // children being moved and would become its own parent.
            while (b.first_child) {
                b.first_child->set_parent(&c);
            }
            c.set_parent(&b);
        }
        bones_private = 1;
    }
    Frame& s = bone_scale_frames[bone];
    // Only the diagonal is written, so an offset set earlier on this bone survives a new scale.
    set_diagonal(s, sx, sy, sz);
    frame_changed(s);
    Frame& c = bone_inverse_frames[bone];
    // The reciprocal keeps the bone's children at their own size: a scale of 2, 4, 1 is followed
    // by 0.5, 0.25, 1. A zero factor has no reciprocal, so the inverse frame is then left neutral,
    // as it is without compensation.
    if (compensate && sx != 0.0f && sy != 0.0f && sz != 0.0f) {
        set_diagonal(c, 1.0f / sx, 1.0f / sy, 1.0f / sz);
        c.inherit_mode = Frame::inherit_carried;
    } else {
        set_diagonal(c, 1.0f, 1.0f, 1.0f);
        c.inherit_mode = Frame::inherit_world;
    }
    frame_changed(c);
    eval_stamp = 0;
}

void Actor::set_bone_offset(int bone, float x, float y, float z)
{
    if (!multi_part) {
        if (main_plane) {
            main_plane->set_bone_offset(bone, x, y, z);
        }
        eval_stamp = 0;
        return;
    }
    // A neutral scale is set just to build the chain of frames. It is skipped when the chain
    // exists, because it would overwrite the bone's present scale.
    if (!bones_private) {
        set_bone_scale(bone, 1.0f, 1.0f, 1.0f, 1);
    }
    // The call above may have built nothing, for example without bones, and with an existing chain
    // the bone number has not been checked yet.
    if (!bones_private || bone < 0 || bone >= bone_count) {
        return;
    }
    Frame& s = bone_scale_frames[bone];
    matrix_set_pos(s.local, {x, y, z});
    frame_changed(s);
    eval_stamp = 0;
}

void Actor::set_bone_angles(int bone, float a1, float a2, float a3)
{
    if (!multi_part) {
        if (main_plane) {
            main_plane->set_bone_angles(bone, a1, a2, a3);
        }
        eval_stamp = 0;
        return;
    }
    if (!bones_private) {
        set_bone_scale(bone, 1.0f, 1.0f, 1.0f, 1);
    }
    if (!bones_private || bone < 0 || bone >= bone_count) {
        return;
    }
    Frame& s = bone_scale_frames[bone];
    // The scale has to be read before the rotation is copied, since that overwrites the diagonal
    // it is stored in.
    const float sx = s.local._11, sy = s.local._22, sz = s.local._33;
    D3DMATRIX r;
    matrix_from_angles(r, a1, a2, a3);
    matrix_copy_rotation(s.local, r);
    // The diagonal keeps the bone's scale.
    s.local._11 = sx;
    s.local._22 = sy;
    s.local._33 = sz;
    frame_changed(s);
    eval_stamp = 0;
}

// Starts an animation by name and sets index, clock, loop and blend in one go. One sprite part
// makes the whole actor count as a sprite; names are then looked up in the sprites, while anim
// stays as it was and no blend is started.
void Actor::attach_anim(AnimDef* a, const char* name, uint32_t start, uint8_t loop, uint8_t blend,
                        uint32_t blend_ms)
{
    bool sprite = false;
    if (multi_part) {
        for (const ActorDef* d : part_defs) {
            sprite = sprite || (has_model(d) && d->model->sprite);
        }
    } else {
        sprite = has_model(def) && def->model->sprite;
    }
    // Both stay 0 when there is no animation set to search.
    int32_t number = 0, linked = 0;
    if (!sprite) {
        anim = a;
        if (a) {
            a->lookup(name, number, linked);
        }
        anim_index = static_cast<int16_t>(number);
        anim_linked = static_cast<int8_t>(linked & 0xFF);
    } else if (multi_part) {
        for (int n = 0; n < max_parts; ++n) {
            const ActorDef* d = part_defs[n];
            const int i =
                has_model(d) && d->model->sprite ? d->model->sprite->find_animation(name) : 0;
            // A name not found in a part's sprite, or a part without a sprite, falls back to
            // animation 0.
            part_anim_index[n] = i < 0 ? 0 : i;
        }
    } else {
        const int i = def->model->sprite->find_animation(name);
        // A negative result has bit 15 set, so -1 becomes animation 0.
        anim_index = (i & 0x8000) ? 0 : i;
    }
    set_uv_animation_by_name(name);
    anim_start = start;
    anim_last = clock_now();
    // A start in the past begins partway in: with the clock at 1000 and a start of 900 the
    // animation time is 100.
    anim_time = anim_last - start;
    anim_loop = loop;
    Frame* pose = multi_part ? bones : (main_plane ? main_plane->frames : nullptr);
    const int n = multi_part ? bone_count : (main_plane ? main_plane->frame_count : 0);
    // The blend starts from the pose the bones have at this moment, so it is saved now, before the
    // new animation moves them. blend_states needs room for as many entries as there are frames.
    if (!sprite && blend && blend_states && pose) {
        for (int k = 0; k < n; ++k) {
            blend_states[k].set_from_matrix(0.0f, pose[k].local);
        }
        blend_on = blend;
        blend_time = blend_ms;
    } else {
        // Also ends a blend left over from an earlier animation, whose saved pose no longer
        // applies.
        blend_on = 0;
    }
    // Comes last, so the callback finds index, clock and blend already set.
    if (anim_callback) {
        anim_callback(this, a, static_cast<int16_t>(anim_index), static_cast<int16_t>(anim_linked));
    }
}

// Skips the lookup by name, so the texture animation is left alone and the callback is not called.
// The index is taken without a check, and a running blend ends at once.
void Actor::set_anim_index(int32_t index, uint32_t start, uint8_t loop)
{
    anim_index = index;
    anim_linked = 0;
    anim_start = start;
    anim_last = clock_now();
    anim_time = anim_last - start;
    anim_loop = loop;
    blend_on = 0;
}

// Only the index belongs to the part; start, time and loop are shared, so this restarts the clock
// for the other parts too.
void Actor::set_part_anim_index(int32_t index, int part, uint32_t start, uint8_t loop)
{
    if (part < 0 || part >= max_parts) {
        return;
    }
    part_anim_index[part] = index;
    anim_linked = 0;
    anim_start = start;
    anim_last = clock_now();
    anim_time = anim_last - start;
    anim_loop = loop;
    blend_on = 0;
}

void Actor::advance_anim_time(uint32_t now)
{
    if (now < anim_start) {
        anim_time = 0;
    } else {
        const float t =
            static_cast<float>(anim_time) + static_cast<float>(now - anim_last) * anim_speed;
        anim_time = static_cast<uint32_t>(t);
    }
    // Updated while waiting as well, so the wait before the start is not added in one jump later.
    anim_last = now;
}

// ---- morphs

void Actor::append_morph(Morph* m)
{
    // The table grows by two entries at a time and only its pointers move. The morphs stay where
    // they are, so pointers returned earlier remain valid.
    if (morph_count == morph_capacity) {
        const int capacity = morph_capacity + 2;
        auto** table = static_cast<Morph**>(
            MEM_GET_CLEAR(Mem::array_bytes(capacity, sizeof(Morph*), __FILE__, __LINE__)));
        std::copy_n(morphs, morph_count, table);
        if (morphs) {
            MEM_DEL(morphs);
        }
        morphs = table;
        morph_capacity = static_cast<uint16_t>(capacity);
    }
    morphs[morph_count++] = m;
}

// The returned pointer is the one kept in the actor's table, so a caller that deleted it would
// leave a dangling entry. Names are not checked for duplicates.
Morph* Actor::add_morph(const char* morph_name, const char* folder, const char* file,
                        const D3DMATRIX* placement)
{
    auto* m = new Morph;
    m->load(morph_name, folder, file, placement);
    append_morph(m);
    return m;
}

Morph* Actor::add_morph_copy(const Morph& morph, const D3DMATRIX* placement)
{
    auto* m = new Morph;
    m->copy_from(morph, placement);
    append_morph(m);
    return m;
}

// Upper and lower case are treated alike. The first match wins, so a later morph with the same
// name can't be reached by name.
Morph* Actor::find_morph(const char* morph_name) const
{
    for (int i = 0; i < morph_count; ++i) {
        if (Misc::compare_nocase(morphs[i]->name, morph_name) == 0) {
            return morphs[i];
        }
    }
    return nullptr;
}

void Actor::attach_morph_anim(const char* morph_name, const char* folder, const char* anim_name)
{
    Morph* m = find_morph(morph_name);
    if (!m) {
        return;
    }
    // A second animation replaces the first.
    delete m->animation;
    m->animation = new MorphAnim;
    // The animation is loaded against the morph it will drive, so the morph has to be added to the
    // actor first.
    m->animation->load(folder, anim_name, *m);
    m->animation_start = game_sys.total_game_time;
    m->animated = 1;
}

// An unknown morph name is ignored without any sign to the caller, as in the two blend calls
// below.
void Actor::set_morph_target(const char* morph_name, const char* target)
{
    if (Morph* m = find_morph(morph_name)) {
        m->set_target(target);
    }
}

void Actor::blend_morph_to_target(const char* morph_name, const char* target, uint32_t duration)
{
    if (Morph* m = find_morph(morph_name)) {
        m->blend_to_target(target, duration);
    }
}

// Unlike the call above, the caller gives the start time, so several blends can be given the same
// one.
void Actor::blend_morph_to_target_at(const char* morph_name, const char* target, uint32_t start,
                                     uint32_t duration)
{
    if (Morph* m = find_morph(morph_name)) {
        m->blend_to_target_at(target, start, duration);
    }
}
