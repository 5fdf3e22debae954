// Visibility, plane collection (detail level, animation and skin, sprite
// quads, morphs), the light choice and the drawing of one actor.
#include "en3d/Actor.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en3d/ActorDef.h"
#include "en3d/Actor_local.h"
#include "en3d/AnimDef.h"
#include "en3d/GameObject.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Morph.h"
#include "en3d/SceneSector.h"
#include "en3d/Skin.h"
#include "en3d/SpriteDef.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace actor_detail;

namespace {

// Reports the rejection to the owner and hands back the owner's answer, which becomes the result
// of test_visible. Without an owner the result is 0.
int culled(Actor& a)
{
    return a.owner ? a.owner->on_culled(0) : 0;
}

// Height is left out on purpose of the measure: only x and y count, so an actor high above the
// camera can still be at distance 0. Compare it with squared ranges.
float ground_distance_sq(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The result is only a wish: the plane may lack that level, and level_plane settles which one is
// really used.
int level_for(const Plane& p, const Camera* camera)
{
    switch (camera->level_mode) {
    case 0:
        return p.select_lod(camera);
    case 1:
        return camera->forced_level;
    default:
        return 0;
    }
}

// The plane drawn at level l (stepping down to an existing one) and its level.
Plane* level_plane(Plane* p, int& l)
{
    if (l <= 0) {
        l = 0;
        return p;
    }
    Plane* lp = p->get_lod(l, true);
    if (!lp) {
        l = 0;
        return p;
    }
    return lp;
}

// A software-skinned plane whose shared vertices another actor of the model
// has deformed since: its cached pose is put back without a new evaluation.
bool lost_pose(const Skin& s, const Plane& p)
{
    return p.vertex_format != 7 && !s.posed_for(&p);
}

bool sprite_model(const ActorDef* d)
{
    return d && d->model && d->model->sprite;
}

} // namespace

// One slot that reaches its limit is enough, and a limit of 0 switches its slot off. With limits 0
// and 3, a second value of 4 passes; with both limits 0 nothing does. A multi-part actor is judged
// by part 0 alone.
bool Actor::passes_level_filter(const Camera* camera) const
{
    const Plane* p = multi_part ? part_planes[0] : main_plane;
    if (!p) {
        return false;
    }
    for (int slot = 0; slot < 2; ++slot) {
        const int32_t t = camera->get_level_limit(slot);
        if (t != 0 && p->part_values[slot] >= t) {
            return true;
        }
    }
    return false;
}

bool Actor::is_drawable() const
{
    if ((owner && !owner->is_shown()) || !shown) {
        return false;
    }
    if (!multi_part) {
        return main_plane && main_plane->is_drawable();
    }
    for (const Plane* p : part_planes) {
        if (p && p->is_drawable()) {
            return true;
        }
    }
    return false;
}

bool Actor::has_glow(const Camera*) const
{
    if (!multi_part) {
        return main_plane && group_a(*main_plane);
    }
    for (const Plane* p : part_planes) {
        if (p && group_a(*p)) {
            return true;
        }
    }
    return false;
}

// Pass 1 does the whole test and stores the outcome in visible; the other passes reuse it, so pass
// 1 has to run first for the same camera. In pass 3 of the glow render, actors without a glowing
// plane are dropped as well.
int Actor::test_visible(Camera* camera, int pass)
{
    if (pass == 2) {
        return visible;
    }
    if (pass == 3 && render_mode() == 2) {
        return has_glow(camera) ? visible : 0;
    }
    if (pass != 1) {
        return visible;
    }
    const bool shadow = shadow_camera(camera);
    // Cleared before the tests, so an early return leaves the actor hidden for the later passes
    // too.
    visible = 0;
    if (!shown) {
        // With fading at 0, the next distance test sets alpha at once to 0 or 255 instead of
        // stepping towards it. A shadow camera leaves the field alone, because the fade belongs to
        // the normal view.
        if (!shadow) {
            fading = 0;
        }
        return culled(*this);
    }
    if (camera->level_filter && !passes_level_filter(camera)) {
        return culled(*this);
    }
    if (owner && !owner->visible_in_pass(camera, pass)) {
        return culled(*this);
    }
    D3DVECTOR c;
    float r = 0.0f;
    get_bounding_sphere(c, r, true);
    if (sphere_test(camera, c, r) == 0 || sphere_occluded(camera, c, r)) {
        if (!shadow) {
            fading = 0;
        }
        return culled(*this);
    }
    if (shadow) {
        const float range = static_cast<float>(shadow_range(camera));
        // A shadow_level of 0 casts nothing, and the effect_a setting must reach the actor's
        // level: level 2 with a setting of 1 stays out. This rejection returns 0 directly, without
        // calling the owner.
        const bool casts = shadow_range(camera) >= 1 && shadow_level >= 1 &&
                           ground_distance_sq(c, camera_position(camera)) - r * r < range * range &&
                           game_settings.cfg.effect_a >= shadow_level;
        if (!casts) {
            return 0;
        }
    }
    float d = 0.0f;
    // An owner that supplies its own view distance replaces the camera's far test; d is filled in
    // by this call and used further down.
    const bool has_distance = owner && owner->view_distance(camera, d) != 0;
    if (!has_distance && far_test_on(camera) && !sphere_within_far(camera, c, r)) {
        return culled(*this);
    }
    if (!is_drawable()) {
        if (!shadow) {
            fading = 0;
        }
        return culled(*this);
    }
    camera_distance = near_distance(camera, c);
    if (has_distance) {
        const D3DVECTOR& e = camera_position(camera);
        const float dx = c.x - e.x, dy = c.y - e.y, dz = c.z - e.z;
        // Distance to the near side of the sphere, plus the camera's bias. A centre 50 away with
        // radius 5 and bias 0 gives 45, which is out of range for a view distance of 40.
        const float rr = std::sqrt(dx * dx + dy * dy + dz * dz) + distance_bias(camera) - r;
        const uint32_t now = game_sys.total_real_time;
        if (rr > d) {
            // Beyond the distance, the actor first uses up its grace, one count per test, and
            // stays visible meanwhile. This keeps an actor that hovers around the limit from
            // starting to fade at each crossing.
            if (view_grace > 0) {
                --view_grace;
            } else if (shadow) {
                return culled(*this);
            } else {
                // The stamp allows one fade step per time value, so several cameras testing the
                // actor at the same time do not speed the fade up. At 15 per step, going from 255
                // to 0 takes 17 steps, and max stops it below 0.
                if (fade_stamp != now) {
                    fade_stamp = now;
                    if (!fading) {
                        fading = 1;
                        set_alpha(0, 2);
                    } else if (alpha_2 != 0) {
                        set_alpha(static_cast<uint8_t>(std::max(alpha_2 - 15, 0)), 2);
                    }
                }
                if (alpha_2 == 0) {
                    return culled(*this);
                }
            }
        } else {
            // Back in range, the grace is refilled in full. The render and batch code compares it
            // with view_grace_frames to count only units within their distance, not those
            // lingering beyond it.
            view_grace = view_grace_frames;
            if (!shadow && fade_stamp != now) {
                fade_stamp = now;
                if (!fading) {
                    fading = 1;
                    set_alpha(255, 2);
                } else if (alpha_2 != 255) {
                    set_alpha(static_cast<uint8_t>(std::min(alpha_2 + 15, 255)), 2);
                }
            }
        }
    }
    // The owner's answer is returned but not stored: visible is 1 for the later passes whatever
    // on_culled(1) gives back.
    visible = 1;
    if (sector) {
        sector->actor_made_visible(this);
    }
    return owner ? owner->on_culled(1) : 1;
}

// Order matters here: the fade step and collect settle the planes and their pose, then lights and
// shadow bytes are set, and drawing comes last.
void Actor::render(Camera* camera, int pass)
{
    // Leaving before collect saves posing a plane that has nothing to draw in pass 2.
    if (pass == 2 && !multi_part && main_plane && is_opaque(*main_plane)) {
        return;
    }
    if (pass == 1 && owner && owner->kind == GameObject::kind_unit &&
        view_grace == view_grace_frames) {
        count_visible_owner(camera);
    }
    if (fade_speed != 0.0f) {
        fade_step();
    }
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    collect(camera, pass, list, count, f);
    if (owner) {
        owner->reserved18();
    }
    choose_lights();
    if (multi_part) {
        draw_parts_grouped(camera, pass, list, count);
        return;
    }
    if (count < 1 || !list[0]) {
        return;
    }
    Plane* p = list[0];
    // Asked again because collect may have picked a lower detail plane, which has an opaque value
    // of its own.
    if (pass == 2 && is_opaque(*p)) {
        return;
    }
    apply_shadow_level(camera, p);
    p->draw(camera, pass, nullptr);
}

void Actor::queue_batches(Reorder* reorder, Camera* camera, int pass)
{
    if (pass == 2 && !multi_part && main_plane && is_opaque(*main_plane)) {
        return;
    }
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    collect(camera, pass, list, count, f);
    for (int i = 0; i < count; ++i) {
        if (list[i]) {
            list[i]->queue_batches(reorder, camera, pass);
        }
    }
}

// The callback runs after the planes are posed and before they are drawn. It receives the list,
// the count and the frame; batch_actor calls the same callback with a null list and a count of 0.
void Actor::collect(Camera* camera, int pass, Plane**& list, int& count, Frame*& out_frame)
{
    collect_planes(camera, pass, list, count, out_frame);
    if (collect_callback) {
        collect_callback(this, camera, pass, list, count, out_frame);
    }
}

// Tries the cases in a fixed order: sprites, an animated single plane, animated parts, then
// unanimated planes. The list points at the actor's own array, so the next collect on this actor
// overwrites it.
void Actor::collect_planes(Camera* camera, int, Plane**& list, int& count, Frame*& out_frame)
{
    const uint32_t now = clock_now();
    list = collected;
    out_frame = nullptr;
    count = 0;
    // During the glow render the two multi-part branches below leave out parts that are not in
    // group a.
    const bool glow_only = render_mode() == 2;

    bool sprite = false;
    if (multi_part) {
        for (const ActorDef* d : part_defs) {
            // One sprite part sends the whole actor down the sprite path, where parts with other
            // models are passed over.
            sprite = sprite || sprite_model(d);
        }
    } else {
        sprite = sprite_model(def);
    }

    if (sprite) {
        auto build = [&](Plane* p, const ActorDef* d, int32_t index, int part) {
            SpriteDef* s = d->model->sprite;
            // A sprite without directions counts as having one, which keeps the modulo below from
            // dividing by zero.
            const int n = s->picture_directions ? s->picture_directions : 1;
            const float turn = (view_angle_1(camera) - angles[0]) / (2.0f * 3.14159265f);
            // Rounds the angle between view and actor to the nearest picture direction. With 8
            // directions, a quarter turn gives floor(2 + 0.5) = 2. Minus an eighth gives floor(-1
            // + 0.5) = -1, which the remainder keeps negative, so 8 is added to make 7.
            int dir = static_cast<int>(std::floor(turn * static_cast<float>(n) + 0.5f)) % n;
            if (dir < 0) {
                dir += n;
            }
            advance_anim_time(now);
            uint8_t mirrored = 0;
            int16_t sub = 0;
            const int f = s->get_frame(index, dir, anim_time, &mirrored, &sub);
            // A negative picture number skips the rebuild, but the plane is still collected with
            // the contents it had.
            if (f >= 0) {
                D3DMATRIX m;
                // An unrolled camera lends its world matrix directly. Otherwise a matrix is built
                // from heading and pitch alone, so the roll does not reach the sprite. In both
                // cases the position is then replaced by the actor's.
                if (view_value_3(camera) == 0.0f) {
                    m = camera->get_world_matrix();
                } else {
                    matrix_orbit_view(m, view_angle_1(camera), view_angle_2(camera), 0.0f, 0.0f);
                }
                D3DVECTOR pos;
                get_position(pos);
                matrix_set_pos(m, pos);
                if (part >= 0) {
                    s->build_plane(p, f, sub, &m, mirrored, scale, part_colour_overrides[part],
                                   part_override_counts[part]);
                } else {
                    s->build_plane_plain(p, f, sub, &m, mirrored, scale);
                }
            }
            collected[count++] = p;
        };
        if (multi_part) {
            for (int n = 0; n < max_parts; ++n) {
                if (part_planes[n] && sprite_model(part_defs[n])) {
                    build(part_planes[n], part_defs[n], part_anim_index[n], n);
                }
            }
        } else if (main_plane) {
            build(main_plane, def, anim_index, -1);
        }
        if (!multi_part && count) {
            last_plane = collected[0];
        }
        return;
    }

    if (anim && !multi_part) {
        if (!main_plane) {
            return;
        }
        int l = level_for(*main_plane, camera);
        // level_plane changes l to the level really used, so the choice of skin and the check for
        // a new evaluation both follow the plane that is drawn.
        Plane* p = level_plane(main_plane, l);
        Skin* model_skin = def && def->model ? def->model->skin : nullptr;
        Skin* s = model_skin && l > 0 ? model_skin->lod(l) : model_skin;
        // The callback comes first, so it can still act before the time moves on. Then the bones
        // are posed, and the skin deforms the vertices from them. With a cached pose only the
        // deform may be needed, when another actor has used the shared vertices.
        if (needs_eval(*this, now, l)) {
            if (pre_anim_callback) {
                pre_anim_callback(this, camera);
            }
            advance_anim_time(now);
            anim->apply(*p, anim_index, static_cast<int16_t>(anim_linked),
                        static_cast<float>(anim_time), anim_loop != 0,
                        def ? def->bone_map : nullptr, def ? def->bone_map_size : 0,
                        blend_on ? blend_states : nullptr, static_cast<float>(blend_time),
                        &cursor_owner, key_cursors);
            if (s) {
                s->deform(p);
            }
            eval_stamp = now;
            eval_lod = static_cast<uint8_t>(l);
        } else if (s && lost_pose(*s, *p)) {
            s->deform(p);
        }
        collected[count++] = p;
        // Morphs come after the skin so that they work on the deformed vertices, and they run on
        // each collect, even when the pose was cached.
        for (int i = 0; i < morph_count; ++i) {
            morphs[i]->apply(*p, s);
        }
        last_plane = p;
        return;
    }

    // The first part collected picks the detail level and is the one the animation is applied to.
    // The parts after it reuse that level and that decision, with no evaluation of their own.
    if (anim && multi_part) {
        bool first = true;
        bool eval = false;
        int l = 0;
        for (int n = 0; n < max_parts; ++n) {
            Plane* part = part_planes[n];
            const ActorDef* d = part_defs[n];
            if (!part || !d || (glow_only && !group_a(*part))) {
                continue;
            }
            if (first) {
                l = level_for(*part, camera);
            }
            // Each part steps down from the shared level by itself. If level 2 is chosen and a
            // part stops at 1, that part uses plane and skin 1 while the others stay at 2.
            int pl = l;
            Plane* p = level_plane(part, pl);
            Skin* model_skin = d->model ? d->model->skin : nullptr;
            Skin* s = model_skin && pl > 0 ? model_skin->lod(pl) : model_skin;
            if (first) {
                // l is the level asked for, before any stepping down, and eval_lod stores the same
                // value, so a part that lacks the level does not cause a new evaluation on each
                // collect.
                eval = needs_eval(*this, now, l) || force_eval;
                if (eval) {
                    if (pre_anim_callback) {
                        pre_anim_callback(this, camera);
                    }
                    advance_anim_time(now);
                    anim->apply(*p, anim_index, static_cast<int16_t>(anim_linked),
                                static_cast<float>(anim_time), anim_loop != 0, d->bone_map,
                                d->bone_map_size, blend_on ? blend_states : nullptr,
                                static_cast<float>(blend_time), &cursor_owner, key_cursors);
                }
                eval_stamp = now;
                eval_lod = static_cast<uint8_t>(l);
                force_eval = 0;
            }
            // After an evaluation the first part is deformed whatever its format, the others only
            // if their format is not 7. Without one, a part is deformed only if its shared
            // vertices now hold another actor's pose.
            if (s && (eval ? first || p->vertex_format != 7 : lost_pose(*s, *p))) {
                s->deform(p);
            }
            first = false;
            collected[count++] = pl > 0 ? p : part;
        }
        return;
    }

    if (!multi_part) {
        if (!main_plane) {
            return;
        }
        int l = level_for(*main_plane, camera);
        Plane* p = level_plane(main_plane, l);
        collected[count++] = p;
        // There is no skin on this path, so the morphs get null in its place.
        for (int i = 0; i < morph_count; ++i) {
            morphs[i]->apply(*p, nullptr);
        }
        last_plane = p;
        return;
    }
    // Parts without an animation are collected at full detail; no level is chosen for them.
    for (Plane* part : part_planes) {
        if (part && !(glow_only && !group_a(*part))) {
            collected[count++] = part;
        }
    }
}

// Poses the alternate plane of the first part that has one, or of the single plane. A frame is
// returned only for an actor without an animation; when nothing is found, both results stay null
// and last_plane is untouched.
void Actor::collect_alternate(Plane*& out_plane, Frame*& out_frame)
{
    const uint32_t now = clock_now();
    out_plane = nullptr;
    out_frame = nullptr;
    Plane* p = nullptr;
    const ActorDef* d = nullptr;
    if (multi_part) {
        for (int n = 0; n < max_parts; ++n) {
            if (part_planes[n] && part_planes[n]->skinned_plane()) {
                p = part_planes[n];
                d = part_defs[n];
                break;
            }
        }
    } else if (main_plane && main_plane->skinned_plane()) {
        p = main_plane;
        d = def;
    }
    if (!p) {
        return;
    }
    Plane* a = p->skinned_plane();
    if (anim) {
        // The alternate plane has its own stamp, since the main plane may already be posed for
        // this clock value while this one is not.
        if (now != alt_eval_stamp) {
            Skin* s = d && d->model && d->model->skin ? d->model->skin->alternate() : nullptr;
            advance_anim_time(now);
            // Null cursors are passed, so this evaluation leaves the actor's key cursors, which
            // the main evaluation uses, as they were.
            anim->apply(*a, anim_index, static_cast<int16_t>(anim_linked),
                        static_cast<float>(anim_time), anim_loop != 0, d ? d->bone_map : nullptr,
                        d ? d->bone_map_size : 0, blend_on ? blend_states : nullptr,
                        static_cast<float>(blend_time), nullptr, nullptr);
            if (s) {
                s->deform(a);
            }
            alt_eval_stamp = now;
        }
        out_plane = a;
    } else {
        out_plane = a;
        out_frame = frame;
    }
    last_plane = out_plane;
}

// Draws equal materials of different parts together to save state changes. If one part has
// materials x and y and the next has x, the order is x, x, y.
void Actor::draw_parts_grouped(Camera* camera, int pass, Plane** list, int count)
{
    struct Entry
    {
        Plane* plane;
        int material;
        PlaneMaterial copy;
        bool drawn;
    };
    // Grows with the parts: a pass may take more materials than any fixed table.
    std::vector<Entry> table;
    for (int k = 0; k < count; ++k) {
        Plane* p = list[reverse_parts ? count - 1 - k : k];
        if (!p) {
            continue;
        }
        for (int32_t m = 0; m < p->material_count; ++m) {
            const PlaneMaterial& mat = p->materials[m];
            // Pass 3 also takes glow materials that are assigned to another pass.
            if (mat.pass == pass || (pass == 3 && in_group_a(mat))) {
                Entry e{p, m, mat, false};
                // Textures are cleared in the copy alone, so materials that differ just in their
                // textures compare as equal and fall into one group. Drawing still uses the
                // plane's own material, through its index.
                for (Texture*& t : e.copy.textures) {
                    t = nullptr;
                }
                table.push_back(e);
            }
        }
    }
    bool start = true;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].drawn) {
            continue;
        }
        apply_shadow_level(camera, table[i].plane);
        table[i].plane->draw_range(camera, pass, table[i].material, nullptr, start);
        start = false;
        table[i].drawn = true;
        Plane* previous = table[i].plane;
        for (size_t j = i + 1; j < table.size(); ++j) {
            if (table[j].drawn || !table[j].copy.equals(table[i].copy)) {
                continue;
            }
            // The last argument tells whether the plane differs from the one drawn just before.
            // previous must therefore be updated after each draw in the group.
            table[j].plane->draw_material_textures(camera, pass, table[j].material,
                                                   table[j].plane != previous);
            previous = table[j].plane;
            table[j].drawn = true;
        }
    }
}

// Measures along the ground from the near side of the sphere. A centre 12 away with radius 3 is 9
// away and so within a range of 10. Outside the range both bytes become 0, which also clears what
// another actor left on a shared batch plane.
void Actor::apply_shadow_level(const Camera* camera, Plane* plane) const
{
    const int32_t range = shadow_range(camera);
    bool near = false;
    if (range > 0) {
        D3DVECTOR c;
        float r = 0.0f;
        get_bounding_sphere(c, r, true);
        near = std::sqrt(ground_distance_sq(c, camera_position(camera))) - r <
               static_cast<float>(range);
    }
    plane->min_setting_a = near ? static_cast<int8_t>(shadow_level) : 0;
    plane->min_setting_b = near ? static_cast<int8_t>(shadow_level_2) : 0;
}

// Picks max_lights lights for the actor and switches on those that are enabled. The device holds
// one choice at a time, so this has to run before each actor is drawn.
void Actor::choose_lights()
{
    if (!sector || !dynamic_lighting(sector)) {
        return;
    }
    const int n = sector_light_count(sector);
    // With fewer lights than the limit there is nothing to choose, and the lights stay as they
    // are. Zeroing the count makes a later rise to the limit trigger a new sort.
    if (n < max_lights) {
        light_count_cache = 0;
        return;
    }
    if (!light_choice) {
        light_choice = static_cast<ActorLightChoice*>(MEM_GET_CLEAR(
            Mem::array_bytes(max_lights, sizeof(ActorLightChoice), __FILE__, __LINE__)));
    }
    // The choice is kept between calls and holds indices into the sector's lights. Lights that
    // move or change places without altering the count are noticed only once light_resort is set.
    if (light_resort || light_count_cache != static_cast<uint8_t>(n)) {
        light_count_cache = static_cast<uint8_t>(n);
        D3DVECTOR c;
        float r = 0.0f;
        get_bounding_sphere(c, r, true);
        // As many entries as the sector has lights: no fixed sort table.
        std::vector<ActorLightChoice> all(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Light* l = sector_light(sector, i);
            ActorLightChoice& e = all[static_cast<size_t>(i)];
            e.index = i;
            e.type = light_type(l);
            e.enabled = light_enabled(l) ? 1 : 0;
            D3DVECTOR p;
            // A light without a frame keeps distance 0 and so ranks as nearest among lights of its
            // kind.
            e.distance_sq = 0.0f;
            if (light_position(l, p)) {
                const float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
                e.distance_sq = dx * dx + dy * dy + dz * dz;
            }
        }
        // Enabled lights come first, then type 1, then type 2, and distance decides only within
        // those groups. An enabled type 2 light 100 away beats a type 3 light 5 away. The stable
        // sort keeps ties in sector order, so equal lights do not swap places between sorts.
        std::stable_sort(all.begin(), all.end(),
                         [](const ActorLightChoice& a, const ActorLightChoice& b) {
                             if (a.enabled != b.enabled) {
                                 return a.enabled > b.enabled;
                             }
                             if ((a.type == 1) != (b.type == 1)) {
                                 return a.type == 1;
                             }
                             if ((a.type == 2) != (b.type == 2)) {
                                 return a.type == 2;
                             }
                             return a.distance_sq < b.distance_sq;
                         });
        // The early return above guarantees at least max_lights entries, so this copy stays inside
        // the vector.
        std::copy(all.begin(), all.begin() + max_lights, light_choice);
        light_resort = 0;
    }
    // Done even when the cached choice is reused, because the actor drawn before may have left its
    // own lights on.
    sector_lights_off(sector);
    for (int i = 0; i < max_lights; ++i) {
        if (light_choice[i].enabled) {
            light_turn_on(sector_light(sector, light_choice[i].index));
        }
    }
}
