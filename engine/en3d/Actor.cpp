/*
 * Builds an actor's own figure from its shared definition, places it in the world, measures it and
 * tests lines against it. build_parts clones the model's planes and hangs their root frames under
 * the actor's frame; deinit takes all that down in a fixed order. Position and rotation live in
 * that frame, while scale sits in a separate frame between it and its children. The transform
 * setters mark the frames changed and zero eval_stamp. The measuring functions and the hit test
 * update the frames they read from first. A small table of global switches closes the code.
 */
#include "en3d/Actor.h"

#include "en/GameSys.h"
#include "en3d/ActorDef.h"
#include "en3d/Actor_local.h"
#include "en3d/AnimKey.h"
#include "en3d/Billboard.h"
#include "en3d/GameObject.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Morph.h"
#include "en3d/Plane.h"
#include "en3d/Skin.h"
#include "en3d/VecMath.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cstring>

using namespace actor_detail;

namespace {

// Only the roots are attached; a frame that already has a parent keeps it, so the bone tree stays
// as cloned.
void parent_free_frames(Frame* frames, int count, Frame* to)
{
    if (!frames) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!frames[i].parent) {
            frames[i].set_parent(to);
        }
    }
}

D3DVECTOR model_centre(const Model* m)
{
    return {m->sphere[0], m->sphere[1], m->sphere[2]};
}

float distance(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Acts as a plain scale only while the other rotation cells are 0, as in a matrix that began as
// identity.
void set_diagonal(Frame& f, float x, float y, float z)
{
    f.local._11 = x;
    f.local._22 = y;
    f.local._33 = z;
}

// Ends only because set_parent takes the child out of the old list, so the target must not be the
// frame being emptied.
void move_children(Frame& from, Frame* to)
{
    while (from.first_child) {
        from.first_child->set_parent(to);
    }
}

} // namespace

// Actors whose owner is of the real-time kind run on real time; all others, ownerless ones
// included, follow the game clock.
uint32_t Actor::clock_now() const
{
    if (owner && owner->kind == GameObject::kind_real_time) {
        return game_sys.total_real_time;
    }
    return game_sys.total_game_time;
}

// Empty part slots do not count, so a multi-part actor with no definitions is ready, while a
// single one without a definition is not.
bool Actor::is_ready() const
{
    if (multi_part) {
        for (const ActorDef* d : part_defs) {
            if (d && !d->loaded) {
                return false;
            }
        }
        return true;
    }
    return def && def->loaded;
}

int Actor::get_bone_count() const
{
    return bone_count;
}

void Actor::build_parts()
{
    // The cached poses are found by plane address, and a new plane could get the address of an old
    // one.
    posed_figures.clear();
    if (!frame) {
        frame = new Frame;
        frame->local = matrix_identity();
        // The fresh identity matrix does not reflect the angles, so the next set_angle must
        // rebuild even for an unchanged value.
        rotation_built = 0;
        frame_changed(*frame);
    }
    if (multi_part) {
        centre = {0.0f, 0.0f, 0.0f};
        radius = 0.0f;
        int count = 0;
        Plane* first = nullptr;
        for (int n = 0; n < max_parts; ++n) {
            ActorDef* d = part_defs[n];
            if (!d || !d->model || !d->model->plane) {
                continue;
            }
            const Model* m = d->model;
            Plane* p = Plane::clone(*m->plane, 1);
            part_planes[n] = p;
            p->frame_mode = 4;
            p->set_owner(this);
            p->changed = 0;
            // The first part that has a plane supplies the skeleton for the whole actor. Its
            // frames are taken over by the actor, and clearing owns_frames keeps the plane from
            // deleting them too.
            if (!first) {
                first = p;
                bones = p->frames;
                bone_scale_frames = p->adjust_frames;
                bone_inverse_frames = p->compensation_frames;
                bone_count = p->frame_count;
                p->owns_frames = 0;
                kind = static_cast<uint8_t>(m->kind);
                parent_free_frames(bone_scale_frames, bone_count, frame);
                parent_free_frames(bones, bone_count, frame);
                box_min = {m->box[0], m->box[1], m->box[2]};
                box_max = {m->box[3], m->box[4], m->box[5]};
            } else {
                // Later parts give up their cloned frames and take over the first part's header,
                // so that one set of bones drives all parts. The boxes are merged into one that
                // encloses them all.
                p->free_frames();
                p->copy_header(*first);
                p->owns_frames = 0;
                box_min.x = std::min(box_min.x, m->box[0]);
                box_min.y = std::min(box_min.y, m->box[1]);
                box_min.z = std::min(box_min.z, m->box[2]);
                box_max.x = std::max(box_max.x, m->box[3]);
                box_max.y = std::max(box_max.y, m->box[4]);
                box_max.z = std::max(box_max.z, m->box[5]);
                group_b_level = group_a_alpha = alpha_byte(*m->plane);
                group_a_on = group_a(*m->plane) ? 1 : 0;
            }
            const D3DVECTOR c = model_centre(m);
            centre.x += c.x;
            centre.y += c.y;
            centre.z += c.z;
            ++count;
        }
        if (count) {
            // The centre is the mean of the part centres, and the radius needs a second pass
            // because it depends on that mean. Centres at x 0 and 4 with radii 1 and 3 give centre
            // 2 and radius 5, the larger of 2 + 1 and 2 + 3.
            centre.x /= static_cast<float>(count);
            centre.y /= static_cast<float>(count);
            centre.z /= static_cast<float>(count);
            for (const ActorDef* d : part_defs) {
                if (d && d->model && d->model->plane) {
                    radius = std::max(radius, distance(centre, model_centre(d->model)) +
                                                  d->model->sphere[3]);
                }
            }
        }
    } else if (def && def->model && def->model->plane) {
        const Model* m = def->model;
        kind = static_cast<uint8_t>(m->kind);
        main_plane = Plane::clone(*m->plane, kind == Model::kind_sprite ? 0 : 1);
        main_plane->frame_mode = 4;
        main_plane->set_owner(this);
        main_plane->changed = 0;
        parent_free_frames(main_plane->adjust_frames, main_plane->frame_count, frame);
        parent_free_frames(main_plane->frames, main_plane->frame_count, frame);
        box_min = {m->box[0], m->box[1], m->box[2]};
        box_max = {m->box[3], m->box[4], m->box[5]};
        group_b_on = group_b(*m->plane) ? 1 : 0;
        group_b_level = group_a_alpha = alpha_byte(*m->plane);
        group_a_on = group_a(*m->plane) ? 1 : 0;
    }
    cursor_owner = nullptr;
    // One entry for each frame of the figure; with no frames neither array is made.
    const int keys = multi_part ? bone_count : (main_plane ? main_plane->frame_count : 0);
    delete[] blend_states;
    blend_states = keys > 0 ? new AnimKey[keys]() : nullptr;
    blend_on = 0;
    if (key_cursors) {
        MEM_DEL(key_cursors);
        key_cursors = nullptr;
    }
    // Only skinned figures get cursors. The old array was released above, so building again does
    // not leak it.
    if (kind == Model::kind_skinned && keys > 0) {
        key_cursors = static_cast<int32_t*>(
            MEM_GET_CLEAR(Mem::array_bytes(keys, sizeof(int32_t), __FILE__, __LINE__)));
    }
    if (kind == Model::kind_sprite) {
        anim_index = 0;
        std::fill(std::begin(part_anim_index), std::end(part_anim_index), 0);
    } else {
        anim_index = 1;
    }
    anim_start = game_sys.total_game_time;
    scale = 1.0f;
    scale_frame = nullptr;
    fade_base_alpha = 255;
    shadow_option = 1;
    translucent = 0;
    shadow_level = 0;
    shadow_level_2 = 0;
    fading = 0;
    alpha_0 = alpha_1 = alpha_2 = 255;
    force_eval = 0;
}

// Takes down what build_parts made and what was attached later. Pointers are nulled and counts
// zeroed on the way, so a second call finds nothing left to free.
void Actor::deinit()
{
    posed_figures.clear();
    if (sector) {
        remove_from_sector(*this);
    }
    if (light_choice) {
        MEM_DEL(light_choice);
        light_choice = nullptr;
    }
    cursor_owner = nullptr;
    if (key_cursors) {
        MEM_DEL(key_cursors);
        key_cursors = nullptr;
    }
    blend_on = 0;
    delete[] blend_states;
    blend_states = nullptr;
    // Called while the planes, bones and frame still exist, but after the sector link, key cursors
    // and blend states are gone.
    if (deinit_callback) {
        deinit_callback(this);
    }
    if (multi_part) {
        // The planes go before the bones they use. Since owns_frames was cleared on them, the
        // three frame arrays are deleted once, below.
        for (Plane*& p : part_planes) {
            delete p;
            p = nullptr;
        }
        // Each frame is unlinked before its array is deleted, or its parent's child list would
        // still point into freed memory.
        for (int i = 0; i < bone_count; ++i) {
            if (bone_scale_frames) {
                bone_scale_frames[i].detach();
            }
            if (bone_inverse_frames) {
                bone_inverse_frames[i].detach();
            }
            if (bones) {
                bones[i].detach();
            }
        }
        delete[] bones;
        delete[] bone_scale_frames;
        delete[] bone_inverse_frames;
        bones = bone_scale_frames = bone_inverse_frames = nullptr;
        bone_count = 0;
        bones_private = 0;
    } else {
        delete main_plane;
        main_plane = nullptr;
    }
    last_plane = nullptr;
    if (scale_frame) {
        // The children go up to the parent while the scale frame still has one; detach would lose
        // it.
        move_children(*scale_frame, scale_frame->parent);
        scale_frame->detach();
        delete scale_frame;
        scale_frame = nullptr;
    }
    if (frame) {
        // Whatever still hangs on the actor's frame is let go, not deleted.
        while (frame->first_child) {
            frame->first_child->detach();
        }
        frame->detach();
        delete frame;
        frame = nullptr;
    }
    // A definition is deleted here only when it is not shared with other actors.
    if (def_mode != def_shared && def) {
        def->destroy();
        delete def;
        def = nullptr;
    }
    // Only in billboard mode does follow_source belong to the actor; in any other mode the pointer
    // is merely dropped.
    if (def_mode == def_billboard && follow_source) {
        // Its plane belonged to the definition, gone above.
        auto* b = static_cast<Billboard*>(follow_source);
        b->free_plane(true);
        delete b;
    }
    follow_source = nullptr;
    for (int i = 0; i < morph_count; ++i) {
        delete morphs[i];
    }
    if (morphs) {
        MEM_DEL(morphs);
        morphs = nullptr;
    }
    morph_count = morph_capacity = 0;
    collect_callback = nullptr;
    for (int n = 0; n < max_parts; ++n) {
        if (part_colour_overrides[n]) {
            MEM_DEL(part_colour_overrides[n]);
            part_colour_overrides[n] = nullptr;
        }
        part_override_counts[n] = 0;
    }
}

// ---- transforms

void Actor::set_position(const D3DVECTOR& v)
{
    if (!frame) {
        return;
    }
    matrix_set_pos(frame->local, v);
    frame_changed(*frame);
    // Under dynamic lighting the lights that count depend on the place, so the cached number is
    // dropped.
    if (sector && dynamic_lighting(sector)) {
        light_count_cache = 0;
    }
    eval_stamp = 0;
}

// This is the position within the parent frame, which equals the world position only when the
// frame has no parent. An actor without a frame reports the origin.
void Actor::get_position(D3DVECTOR& out) const
{
    if (!frame) {
        out = {0.0f, 0.0f, 0.0f};
        return;
    }
    matrix_get_pos(out, frame->local);
}

void Actor::get_rotation_matrix(D3DMATRIX& out) const
{
    out = frame ? frame->local : matrix_identity();
    matrix_set_pos(out, {0.0f, 0.0f, 0.0f});
}

// Only the rotation cells are replaced, so the position stays. rotation_built then says that the
// frame agrees with angles.
void Actor::rebuild_rotation()
{
    if (!frame) {
        return;
    }
    D3DMATRIX r;
    matrix_from_angles(r, angles[0], angles[1], angles[2]);
    matrix_copy_rotation(frame->local, r);
    rotation_built = 1;
    frame_changed(*frame);
}

void Actor::set_angle(int n, float a)
{
    // n must be 0 to 2. An unchanged angle skips the rebuild only if the frame was last built from
    // the angles and not from a matrix.
    const bool same = rotation_built && frame && angles[n] == a;
    angles[n] = a;
    if (!same)
        rebuild_rotation();
    eval_stamp = 0;
}

void Actor::set_angle_1(float a)
{
    set_angle(0, a);
}

void Actor::set_angle_2(float a)
{
    set_angle(1, a);
}

void Actor::set_angle_3(float a)
{
    set_angle(2, a);
}

void Actor::set_angles(float a1, float a2, float a3)
{
    angles[0] = a1;
    angles[1] = a2;
    angles[2] = a3;
    // One rebuild serves all three angles, where three single setters could need three.
    rebuild_rotation();
    eval_stamp = 0;
}

void Actor::get_angles(float& a1, float& a2, float& a3) const
{
    a1 = angles[0];
    a2 = angles[1];
    a3 = angles[2];
}

// The scale is kept out of the actor's own matrix, so position and rotation can be read and
// written without regard to it.
void Actor::set_scale(float s)
{
    scale = s;
    eval_stamp = 0;
    // Within 0.0001 of 1 or -1 the scale frame is taken out of the tree, which saves a matrix
    // step. The object itself is kept for the next scale.
    const bool unscaled = (s >= 0.9999f && s <= 1.0001f) || (s >= -1.0001f && s <= -0.9999f);
    if (unscaled) {
        if (scale_frame) {
            set_diagonal(*scale_frame, s, s, s);
            // Must come before detach, which clears the parent that the children are to return to.
            move_children(*scale_frame, scale_frame->parent);
            scale_frame->detach();
            frame_changed(*scale_frame);
            if (frame) {
                frame_changed(*frame);
            }
        }
        return;
    }
    if (!frame) {
        return;
    }
    if (!scale_frame) {
        scale_frame = new Frame;
        scale_frame->local = matrix_identity();
    }
    set_diagonal(*scale_frame, s, s, s);
    frame_changed(*scale_frame);
    // If the scale frame hangs somewhere else, it is first taken out there and its children are
    // left in its place.
    if (scale_frame->parent && scale_frame->parent != frame) {
        move_children(*scale_frame, scale_frame->parent);
        scale_frame->detach();
    }
    if (scale_frame->parent != frame) {
        // The children move before the scale frame joins, otherwise it would be among them and
        // become its own parent. This happens only on insertion, so a child attached straight to
        // the frame later is not scaled.
        move_children(*frame, scale_frame);
        scale_frame->set_parent(frame);
    }
    frame_changed(*scale_frame);
}

namespace {

// The matrix that places an actor's sphere centre and box corners.
D3DMATRIX placing_matrix(const Actor& a)
{
    if (!a.frame) {
        return matrix_identity();
    }
    // With a parent the world matrix has to be brought up to date first; without one the local
    // matrix already is the world matrix.
    if (a.frame->parent) {
        a.frame->update(true);
        return a.frame->world;
    }
    D3DMATRIX m = a.frame->local;
    // A unit keeps the rotation of its frame but takes its position from bone 1, so the bounds
    // follow the figure when an animation carries it away from the frame.
    if (a.owner && a.owner->kind == GameObject::kind_unit && a.bone_count > 1 && a.bones) {
        a.bones[1].update(true);
        D3DVECTOR p;
        matrix_get_pos(p, a.bones[1].world);
        matrix_set_pos(m, p);
    }
    return m;
}

} // namespace

// Without world the sphere is returned in model space, unscaled. An actor with no model yields a
// zero sphere, which is still moved into place when world is set.
void Actor::get_bounding_sphere(D3DVECTOR& c, float& r, bool world) const
{
    if (multi_part) {
        c = centre;
        r = radius;
    } else if (def && def->model) {
        c = model_centre(def->model);
        r = def->model->sphere[3];
    } else {
        c = {0.0f, 0.0f, 0.0f};
        r = 0.0f;
    }
    if (!world) {
        return;
    }
    const bool sprite = kind == Model::kind_sprite;
    // placing_matrix carries no scale, so it is applied here, before the move: centre (0, 2, 0)
    // and radius 3 at scale 2 become (0, 4, 0) and 6. Sprites keep the model's size.
    if (!sprite) {
        c.x *= scale;
        c.y *= scale;
        c.z *= scale;
    }
    // Such an actor is placed by the object it follows, not by its frame, so only an offset is
    // added and no rotation.
    if ((def_mode == def_billboard || def_mode == def_emitter) && follow_source) {
        const D3DVECTOR& p = def_mode == def_billboard
                                 ? static_cast<const Billboard*>(follow_source)->position
                                 : *static_cast<const D3DVECTOR*>(follow_source);
        c.x += p.x;
        c.y += p.y;
        c.z += p.z;
    } else {
        vecmath::point_transform(c, placing_matrix(*this));
    }
    if (!sprite) {
        r *= scale;
    }
}

void Actor::get_world_matrix(D3DMATRIX& out) const
{
    if (!frame) {
        out = matrix_identity();
        return;
    }
    if (frame->parent) {
        frame->update(true);
        out = frame->world;
        return;
    }
    out = frame->local;
}

void Actor::set_rotation_matrix(const D3DMATRIX& m)
{
    if (frame) {
        matrix_copy_rotation(frame->local, m);
        // The frame no longer comes from angles. With an owner they are worked out from the matrix
        // and passed on; without one they keep their old values, and the next set_angle builds
        // from those.
        rotation_built = 0;
        frame_changed(*frame);
    }
    if (owner) {
        matrix_to_angles(m, angles[0], angles[1], angles[2]);
        owner->set_direction(angles[0]);
        owner->set_angle2(angles[1]);
        owner->set_angle3(angles[2]);
    }
    eval_stamp = 0;
}

// Fills the caller's array and returns it. Only two opposite corners are transformed, so after a
// turn box[0] need not hold the smaller values: half a turn about y swaps the signs of x and z in
// both.
D3DVECTOR* Actor::get_bounding_box(D3DVECTOR box[2], bool world, const Camera* camera) const
{
    box[0] = box_min;
    box[1] = box_max;
    if (!world) {
        return box;
    }
    D3DMATRIX m;
    // A sprite faces the viewer, so its orientation comes from the camera's angles; without a
    // camera it is placed like any other figure.
    if (kind == Model::kind_sprite && camera) {
        matrix_orbit_view(m, view_angle_1(camera), view_angle_2(camera), 0.0f, 0.0f);
        m._11 *= scale;
        m._22 *= scale;
        m._33 *= scale;
        D3DVECTOR p;
        get_position(p);
        matrix_set_pos(m, p);
    } else {
        m = placing_matrix(*this);
    }
    vecmath::point_transform(box[0], m);
    vecmath::point_transform(box[1], m);
    return box;
}

// Returns the number of the triangle hit, or 0 for none. With several parts the nearest hit wins,
// and the number does not tell which part it belongs to.
int Actor::hit_test(float& t, const D3DVECTOR& start, const D3DVECTOR& end, uint8_t two_sided)
{
    if (main_plane) {
        return figure_hit_test(*main_plane, t, start, end, two_sided);
    }
    if (!multi_part) {
        return 0;
    }
    int best = 0;
    for (int n = 0; n < max_parts; ++n) {
        float f = 0.0f;
        const int tri =
            part_planes[n] ? figure_hit_test(*part_planes[n], f, start, end, two_sided) : 0;
        // The first hit is taken whatever t held before, and later ones only if nearer: 0.7 and
        // then 0.4 leaves t at 0.4. When all parts miss, t is not written.
        if (tri > 0 && (!best || f < t)) {
            t = f;
            best = tri;
        }
    }
    return best;
}

// Drops the stored pose of one plane, so the next hit test computes its points again.
void Actor::forget_figure(const Plane* plane)
{
    std::erase_if(posed_figures, [plane](const PosedFigure& f) { return f.plane == plane; });
}

// The actors of a skinned model share its vertices, which hold the pose of
// whichever was gathered last, skinned where it stood then. The figure
// tests skin this actor's own points from its bones as they stand now,
// once for each placement of the bones; a vertex-shader skinned plane is
// skinned by the test itself.
int Actor::figure_hit_test(Plane& plane, float& t, const D3DVECTOR& start, const D3DVECTOR& end,
                           uint8_t two_sided)
{
    // Finds the definition the plane was cloned from, because the skin hangs on the model and not
    // on the plane.
    const ActorDef* d = &plane == main_plane ? def : nullptr;
    for (int n = 0; !d && n < max_parts; ++n) {
        if (part_planes[n] == &plane) {
            d = part_defs[n];
        }
    }
    const Skin* s = d && d->model ? d->model->skin : nullptr;
    if (!s || plane.vertex_format == 7 || !plane.frames || plane.frame_count <= 0) {
        return plane.hit_test(t, start, end, two_sided);
    }
    // The world matrices must be current before they are compared, or an old pose would pass as
    // unchanged.
    for (int i = 0; i < plane.frame_count; ++i) {
        plane.frames[i].update(true);
    }
    auto kept = std::find_if(posed_figures.begin(), posed_figures.end(),
                             [&](const PosedFigure& f) { return f.plane == &plane; });
    if (kept == posed_figures.end()) {
        posed_figures.push_back(PosedFigure{&plane, nullptr, {}, {}});
        // Adding an element can move the vector's storage, so the iterator is taken again.
        kept = posed_figures.end() - 1;
    }
    // This is a count and hides the member array of the same name.
    const auto bones = static_cast<size_t>(plane.frame_count);
    // The stored points are reused only if the skin, the number of bones, the number of points and
    // each bone matrix, byte for byte, are as before. Any small difference just costs another
    // posing.
    bool same = kept->skin == s && kept->bones.size() == bones &&
                kept->points.size() == static_cast<size_t>(std::min<int32_t>(
                                           s->vertex_count(), plane.geometry().vertex_count));
    for (size_t i = 0; same && i < bones; ++i) {
        same = std::memcmp(&kept->bones[i], &plane.frames[i].world, sizeof(D3DMATRIX)) == 0;
    }
    if (!same) {
        kept->skin = s;
        kept->bones.resize(bones);
        for (size_t i = 0; i < bones; ++i) {
            kept->bones[i] = plane.frames[i].world;
        }
        s->pose_points(plane, kept->points);
    }
    return plane.hit_test_points(t, kept->points.data(), static_cast<int32_t>(kept->points.size()),
                                 start, end, two_sided);
}

// ---- scene links

void Actor::set_sector(SceneSector* s)
{
    sector = s;
    scene = s ? s->scene : nullptr;
    if (main_plane) {
        main_plane->set_sector(s);
    }
}

// For an actor that is in a scene but in no sector. deinit will then not call remove_from_sector,
// so leave a sector before calling this.
void Actor::set_scene_direct(Scene* s)
{
    sector = nullptr;
    scene = s;
}

// ---- the switch table

namespace {

constexpr int switch_count = 256;
// Static storage starts as zeros, so all switches are on before any code has run.
uint8_t switch_off[switch_count]; // stored inverted: 0 is on

} // namespace

void actor_switch_set(int key, int on)
{
    if (key < 0 || key >= switch_count) {
        return;
    }
    switch_off[key] = on ? 0 : 1;
}

int actor_switch_get(int key)
{
    // A key outside 0 to 255 reads as on, while setting one is ignored.
    if (key < 0 || key >= switch_count) {
        return 1;
    }
    return switch_off[key] == 0 ? 1 : 0;
}
