// Parent-relative keys, key reduction and the pose of a mesh at one time.
#include "en3d/AnimDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Frame.h"
#include "en3d/Plane.h"
#include "en3d/PlaneReader.h"
#include "en3d/VecMath.h"

#include <algorithm>
#include <cmath>

namespace {

D3DMATRIX key_matrix(const AnimKey& k)
{
    D3DMATRIX m;
    return k.to_matrix(m);
}

} // namespace

// Changes the tracks in place with the settings valid at this moment, so they have to be set
// before the load.
void AnimDef::reduce_all()
{
    for (AnimTrack& t : tracks) {
        t.reduce(anim_settings.reduction_window, anim_settings.rotation_tolerance,
                 anim_settings.translation_tolerance);
    }
}

// Each key is multiplied by the inverse of the parent's pose at the same time. The parent's keys
// must still be absolute, so children are converted before their parent. Both cursors are members,
// so an incremental call resumes where the last one stopped; they have to be reset before another
// bone begins, which only the direct mode does here. A bone with nothing to convert counts as
// done.
bool AnimDef::make_relative(int32_t bone, bool incremental, uint32_t began)
{
    if (!bones || bone < 0 || bone >= bones->count || bone >= track_count) {
        return true;
    }
    const int32_t parent = bones->parent(bone);
    if (!incremental) {
        key_cursor = 0;
        parent_cursor = 1;
    }
    // A parent without keys (or beyond the tracks) leaves the child as it is.
    if (parent < 0 || parent >= track_count || tracks[size_t(parent)].keys.empty()) {
        return true;
    }
    AnimTrack& track = tracks[size_t(bone)];
    const std::vector<AnimKey>& pk = tracks[size_t(parent)].keys;
    const int32_t pcount = int32_t(pk.size());
    int32_t budget = 100;
    for (; key_cursor < track.count(); ++key_cursor) {
        AnimKey& r = track.keys[size_t(key_cursor)];
        // A parent with a single key holds that pose for all times.
        AnimKey p = pk[0];
        if (pcount >= 2) {
            if (parent_cursor < 1) {
                parent_cursor = 1;
            }
            // The parent's cursor only moves forward, which needs both key lists in ascending
            // time. With parent keys at 0, 100 and 200 and a child key at 150, it moves from 1 to
            // 2 and f becomes 0.5. Before the first parent key or after the last, that end key is
            // used as it is.
            while (r.time > pk[size_t(parent_cursor)].time && parent_cursor + 1 < pcount) {
                ++parent_cursor;
            }
            const AnimKey& s = pk[size_t(parent_cursor - 1)];
            const AnimKey& n = pk[size_t(parent_cursor)];
            // Two parent keys at the same time would divide by zero; the earlier one is taken
            // instead.
            const float f = n.time != s.time ? (r.time - s.time) / (n.time - s.time) : 0.0f;
            p = f <= 0.001f ? s : f >= 0.999f ? n : AnimKey::interpolate(s, n, f);
        }
        D3DMATRIX inverse;
        const D3DMATRIX pm = key_matrix(p);
        // Where the parent's matrix has no inverse, the key is left as it was.
        if (vecmath::matrix_inverse(inverse, pm)) {
            D3DMATRIX m = key_matrix(r);
            vecmath::matrix_multiply(m, inverse);
            r.set_from_matrix(r.time, m);
        }
        // The clock is read once per 100 keys to keep its cost down, so a slice can run somewhat
        // over its limit.
        if (incremental && --budget == 0) {
            budget = 100;
            if (clock() - began > slice_ms) {
                // The return skips the loop's own increment; without this one the key would be
                // converted a second time on the next call.
                ++key_cursor;
                return key_cursor >= track.count();
            }
        }
    }
    return true;
}

void AnimDef::collect_subtree(int32_t bone)
{
    // The recursion comes before the push, so a bone enters the order after its whole subtree.
    for (int32_t c = bones->last_child(bone); c >= 0; c = bones->previous_sibling(bone, c)) {
        collect_subtree(c);
    }
    bone_order.push_back(bone);
}

// Appends to bone_order, so several roots can be gathered one after the other; clearing it is up
// to the caller.
void AnimDef::collect_order(int32_t bone)
{
    if (bones && bone >= 0 && bone < bones->count) {
        collect_subtree(bone);
    }
}

void AnimDef::make_relative_all()
{
    // A second pass would apply the parents' inverse to keys that are already relative.
    if (relative || !bones) {
        return;
    }
    // Children before their parent, so that the parent's keys are still
    // absolute while its children use them.
    bone_order.clear();
    for (int32_t b = 0; b < bones->count; ++b) {
        if (bones->parent(b) == -1) {
            collect_order(b);
        }
    }
    for (int32_t b : bone_order) {
        make_relative(b, false);
    }
    bone_order.clear();
    relative = 1;
}

void AnimDef::apply(Plane& mesh, int32_t number, int32_t linked_position, float t, bool loop,
                    const int32_t* bone_map, int32_t bone_map_size, const AnimKey* blend_keys,
                    float blend_time, const AnimDef** cursor_owner, int32_t* cursors)
{
    // The linked definition gets position 0 so that the number is taken from its own records; an
    // unknown link leaves the mesh untouched.
    if (linked_position != 0) {
        if (AnimDef* d = linked_def(linked_position)) {
            d->apply(mesh, number, 0, t, loop, bone_map, bone_map_size, blend_keys, blend_time,
                     cursor_owner, cursors);
        }
        return;
    }
    // A definition holding only its header is loaded in full here, within the call. If that fails,
    // its records are gone and the range test below ends the call.
    if (level == 1) {
        load(folder, name, false);
    }
    if (number < 1 || number > int32_t(records.size())) {
        return;
    }
    const AnimRecord& rec = records[size_t(number - 1)];
    const float start = rec.start, end = rec.end, duration = end - start;
    bool in_range = true;
    float time;
    // For a record from 1000 to 1500 and t = 700, the single run stops at 1500, while the loop
    // gives 700 mod 500 + 1000 = 1200. in_range is then false, so a loop blends only during its
    // first round.
    if (!loop) {
        time = std::fmin(std::fmax(start + t, start), end);
    } else {
        in_range = t < duration;
        // An animation of no length stays at its start.
        time = duration > 0.0f ? std::fmod(t, duration) + start : start;
    }
    // The cursors are positions in one definition's tracks. When another definition wrote them
    // last, the search starts from -1 instead.
    const bool own_cursors = cursor_owner && *cursor_owner == this && cursors;
    // The map is sized by the bones of the animation's skeleton, which its
    // track file need not match: a track past the map has no bone.
    const int32_t mapped = bone_map ? std::min(int32_t(tracks.size()), std::max(bone_map_size, 0))
                                    : int32_t(tracks.size());
    for (int32_t i = 0; i < mapped; ++i) {
        const int32_t j = bone_map ? bone_map[i] : i;
        if (j < 0 || j >= mesh.frame_count || !mesh.frames) {
            continue;
        }
        const AnimTrack& track = tracks[size_t(i)];
        int32_t cursor = own_cursors ? cursors[j] : -1;
        const AnimKey* k0 = nullptr;
        const AnimKey* k1 = nullptr;
        float f = track.keys_at(time, k0, k1, cursor);
        if (cursor_owner && cursors) {
            cursors[j] = cursor;
        }
        if (!k0) {
            continue;
        }
        // Declared outside the block because k0 and k1 may point to them until the pose is built.
        AnimKey from{}, to{};
        // Blending runs from the caller's pose to this track's own pose at blend_time after the
        // start, or at the end if the animation is no longer than that. With start 1000, b.time
        // 1200 and time 1050, f is 50 / 200 = 0.25. From b.time on, the track's own keys are used.
        if (blend_keys && in_range) {
            int32_t probe = cursor;
            const AnimKey* b0 = nullptr;
            const AnimKey* b1 = nullptr;
            AnimKey b;
            if (duration > blend_time) {
                const float g = track.keys_at(start + blend_time, b0, b1, probe);
                b = !b1 || g <= 0.0f ? *b0 : AnimKey::interpolate(*b0, *b1, g);
            } else {
                const float g = track.keys_at(end, b0, b1, probe);
                b = !b1 || g < 0.25f ? *b0 : AnimKey::interpolate(*b0, *b1, g);
            }
            if (time < b.time) {
                from = blend_keys[j];
                from.time = start;
                to = b;
                k0 = &from;
                k1 = &to;
                f = b.time != start ? (time - start) / (b.time - start) : 0.0f;
            }
        }
        const AnimKey pose = k1 ? AnimKey::interpolate(*k0, *k1, f) : *k0;
        Frame& frame = mesh.frames[j];
        pose.to_matrix(frame.local);
        frame.dirty = 1;
        // The callback runs after the new local matrix is in place and the frame is marked.
        if (frame.callback) {
            frame.callback(frame.user_data);
        }
    }
    if (cursor_owner) {
        *cursor_owner = this;
    }
    if (!colour_tracks.empty() || !alpha_tracks.empty()) {
        for (int32_t m = 0; m < material_count && m < mesh.material_count; ++m) {
            PlaneMaterial& mat = mesh.materials[m];
            // Opaque white is the default, so a material lacking a colour or alpha track keeps 255
            // in those channels.
            uint32_t r = 255, g = 255, b = 255, a = 255;
            if (!colour_tracks.empty() && colour_tracks[size_t(m)].count() > 0) {
                const ColourKey* c0 = nullptr;
                const ColourKey* c1 = nullptr;
                const float cf = colour_tracks[size_t(m)].keys_at(time, c0, c1);
                const ColourKey c = c1 ? ColourKey::interpolate(*c0, *c1, cf) : *c0;
                r = colour_byte(c.red);
                g = colour_byte(c.green);
                b = colour_byte(c.blue);
            }
            if (!alpha_tracks.empty() && alpha_tracks[size_t(m)].count() > 0) {
                const AlphaKey* a0 = nullptr;
                const AlphaKey* a1 = nullptr;
                const float af = alpha_tracks[size_t(m)].keys_at(time, a0, a1);
                a = colour_byte(a1 ? AlphaKey::interpolate(*a0, *a1, af).alpha : a0->alpha);
                mat.pass = 2;
                // Only the four bits of the mask are replaced; the other options stay.
                mat.options = (mat.options & ~0xF00) | 0x100;
                // None of the new modes is itself one of the tested values, so posing the mesh
                // again does not change the mode a second time.
                if (mat.blend_mode == 0) {
                    mat.blend_mode = 10;
                } else if (mat.blend_mode == 14) {
                    mat.blend_mode = 15;
                } else if (mat.blend_mode == 20) {
                    mat.blend_mode = 21;
                }
            }
            // Alpha takes the top byte, then red, green and blue: 255, 128, 0 with alpha 255 gives
            // 0xFFFF8000.
            mat.tint = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    mesh.flags |= Plane::flag_tint;
    mesh.invalidate(1);
}
