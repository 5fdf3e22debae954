// How an actor looks: alpha channels, translucency, fades, texture effects
// and controls, shading switches, material groups and UV animations, on the
// actor's own planes (and their detail levels), restored from the
// definition's planes when switched off.
#include "en3d/Actor.h"

#include "en/GameSys.h"
#include "en/services/EffectServices.h"
#include "en3d/ActorDef.h"
#include "en3d/Actor_local.h"
#include "en3d/Model.h"
#include "en3d/TextureMgr.h"

using namespace actor_detail;

namespace {

// Tints are packed with alpha in the top byte, then red, green and blue. This neutral value is
// what a plane gets when its translucency ends.
constexpr uint32_t opaque_white = 0xFFFFFFFFu;

// Each level plane of p that exists.
template <typename F> void for_levels(Plane& p, F&& f)
{
    for (Plane* l : p.lod_planes) {
        if (l) {
            f(*l);
        }
    }
}

// Only the top byte changes and the colour stays: tint 0x80102030 with a = 0xFF becomes
// 0xFF102030.
void set_packed_alpha(PlaneMaterial& m, uint8_t a)
{
    m.set_color((m.tint & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24));
}

// The counterpart of set_packed_alpha: alpha stays and the three colour bytes all become v, so
// 0xAA102030 with v = 0x40 becomes 0xAA404040.
void set_packed_grey(PlaneMaterial& m, uint8_t v)
{
    const uint32_t g = v;
    m.set_color((m.tint & 0xFF000000u) | (g << 16) | (g << 8) | g);
}

} // namespace

// A negative part means the actor's own definition, and an index past the last part gives null.
// The result is also null when the definition, its model or the model's plane is missing, so
// callers must test it.
Plane* Actor::def_plane_of(int part) const
{
    const ActorDef* d = part < 0 ? def : (part < max_parts ? part_defs[part] : nullptr);
    return d && d->model ? d->model->plane : nullptr;
}

namespace {

// The actor's planes an operation works on, with their definition planes:
// the main plane, part n, or every part for all_parts; nothing for other parts.
template <typename F> void each_plane(Actor& a, int part, F&& f)
{
    // A single-plane actor ignores part altogether, and f receives -1 as the index. The definition
    // plane handed to f may be null, so an f that reads from it has to check first.
    if (!a.multi_part) {
        if (a.main_plane) {
            f(*a.main_plane, a.def && a.def->model ? a.def->model->plane : nullptr, -1);
        }
        return;
    }
    for (int n = 0; n < Actor::max_parts; ++n) {
        if ((part == Actor::all_parts || part == n) && a.part_planes[n]) {
            const ActorDef* d = a.part_defs[n];
            f(*a.part_planes[n], d && d->model ? d->model->plane : nullptr, n);
        }
    }
}

} // namespace

// A channel other than 0 or 1 is stored as the third one. The channels act as independent factors,
// so a caller can change its own without knowing the others.
void Actor::set_alpha(uint8_t value, int channel)
{
    if (channel == 0) {
        alpha_0 = value;
    } else if (channel == 1) {
        alpha_1 = value;
    } else {
        alpha_2 = value;
    }
    // Dividing by 255 * 255 brings the product back to 0..255: channels 128, 128 and 255 give 64.
    // The result is 255 only when all three channels are 255, since a single 254 already gives
    // 254. The largest product, 255 cubed, still fits in 32 bits.
    const uint32_t p = uint32_t(alpha_0) * alpha_1 * alpha_2 / 65025u;
    if (p == 255) {
        restore_opaque();
        return;
    }
    const auto a = static_cast<uint8_t>(p);
    // With the override already in force the materials are prepared, so only the alpha byte of the
    // tint is replaced. The detail levels take over the plane's whole tint, colour included.
    if (alpha_override) {
        each_plane(*this, all_parts, [&](Plane& pl, Plane*, int) {
            pl.tint = (pl.tint & 0x00FFFFFFu) | (uint32_t(a) << 24);
            for_levels(pl, [&](Plane& l) { l.tint = pl.tint; });
        });
        return;
    }
    // The first value below 255 goes through Plane::set_alpha. The flag set here sends later calls
    // down the shorter branch above, and restore_opaque relies on it to know there is something to
    // undo.
    alpha_override = 1;
    each_plane(*this, all_parts, [&](Plane& pl, Plane*, int) { pl.set_alpha(a); });
}

// Does nothing unless set_alpha has an override in force, so repeated calls with full alpha cost
// little. A plane without a definition plane keeps its present materials, because there is nothing
// to copy from.
void Actor::restore_opaque()
{
    if (!alpha_override) {
        return;
    }
    alpha_override = 0;
    each_plane(*this, all_parts, [&](Plane& pl, Plane* d, int) {
        if (d) {
            pl.restore_materials(*d, translucent != 0);
        }
    });
    // Put the group states back over the restored materials: the setters
    // skip a state they think is already set, so flip it first.
    each_plane(*this, all_parts, [&](Plane& pl, Plane*, int) {
        // Only a plane whose restored state disagrees with the remembered one needs work. Flag and
        // level are saved first because the calls below work through the same fields.
        if (group_b(pl) != (group_b_on != 0)) {
            const uint8_t on = group_b_on, level = group_b_level;
            group_b_on = on ? 0 : 1;
            switch_group_b(on);
            // Adding one makes the stored level differ from the wanted one, even for 255, which
            // wraps to 0. Without this set_group_b_level would return at once and leave the
            // materials alone.
            group_b_level = static_cast<uint8_t>(level + 1);
            set_group_b_level(level);
            // Both fields are written back by hand because the setters can return before storing,
            // for example when the definition has no group b.
            group_b_on = on;
            group_b_level = level;
        }
        // The same flip and write back for group a, whose switch also takes a part and is given
        // all of them here.
        if (group_a(pl) != (group_a_on != 0)) {
            const uint8_t on = group_a_on, alpha = group_a_alpha;
            group_a_on = on ? 0 : 1;
            switch_group_a(on, all_parts);
            group_a_on = on;
            group_a_alpha = static_cast<uint8_t>(alpha + 1);
            set_group_a_alpha(alpha);
            group_a_alpha = alpha;
        }
    });
}

// Switching off while set_alpha still holds an override takes the first branch too, so the planes
// stay blended and get the given colour. The restoring branch does not use colour.
void Actor::set_translucent(uint8_t on, uint32_t colour)
{
    translucent = on;
    if (translucent || alpha_override) {
        auto make = [&](Plane& p) {
            set_alpha_override(p, true);
            for (int32_t i = 0; i < p.material_count; ++i) {
                PlaneMaterial& m = p.materials[i];
                // Modes 20 and 21 both end as 21 and the rest as 10, so repeating the call gives
                // the same result. The definition's values are not lost, since the restoring
                // branch reads them from its plane.
                m.blend_mode = (m.blend_mode == 20 || m.blend_mode == 21) ? 21 : 10;
                m.pass = 2;
                // Bits 8 to 11 are replaced as one field and the others stay: 0xF34 becomes 0x134.
                m.options = (m.options & ~0xF00) | 0x100;
            }
            p.update_alpha_flag();
        };
        each_plane(*this, all_parts, [&](Plane& pl, Plane*, int) {
            make(pl);
            for_levels(pl, [&](Plane& l) {
                make(l);
                l.tint = colour;
            });
            pl.tint = colour;
        });
        return;
    }
    // Copies back the three material fields that the branch above changes. When the counts differ,
    // indices can't be matched, so each material takes the definition's first one: with five
    // materials here and three there, all five copy material 0.
    auto restore = [&](Plane& p, const Plane* d) {
        set_alpha_override(p, false);
        if (d && d->material_count > 0) {
            const bool same = p.material_count == d->material_count;
            for (int32_t i = 0; i < p.material_count; ++i) {
                const PlaneMaterial& s = d->materials[same ? i : 0];
                p.materials[i].blend_mode = s.blend_mode;
                p.materials[i].pass = s.pass;
                p.materials[i].options = s.options;
            }
        }
        p.update_alpha_flag();
    };
    each_plane(*this, all_parts, [&](Plane& pl, Plane* d, int) {
        restore(pl, d);
        pl.tint = opaque_white;
        // Detail levels are restored from the definition's main plane, not from its own levels,
        // which is why the case of differing counts matters.
        for_levels(pl, [&](Plane& l) { restore(l, d); });
    });
}

// Alpha is worked out from the start of the fade and not from the previous step, so the number of
// steps per second does not change the result. The speed is in alpha units per 1000 units of the
// clock: base 0, speed 510 and 250 elapsed give 127. A speed of zero means no fade is running.
void Actor::fade_step()
{
    if (fade_speed == 0.0f) {
        return;
    }
    const float elapsed = static_cast<float>(game_sys.total_real_time - fade_start);
    const auto a =
        static_cast<int32_t>(static_cast<float>(fade_base_alpha) + elapsed * fade_speed / 1000.0f);
    // The fade ends only above 255; at exactly 255 the actor is still drawn as translucent for
    // that step. Clearing the speed turns later calls into no-ops.
    if (a > 255) {
        fade_speed = 0.0f;
        set_translucent(0, opaque_white);
        return;
    }
    // A fade going down is held at 0. Without the clamp -1 would turn into alpha 255 once shifted
    // into the top byte.
    const uint32_t alpha = a < 0 ? 0u : static_cast<uint32_t>(a);
    set_translucent(1, (alpha << 24) | 0x00FFFFFFu);
}

// Number 0 only clears the stored value, after which set_texture_control ignores its calls. An
// unknown number is stored but changes no material.
void Actor::set_texture_effect(int32_t n, int part)
{
    texture_effect = n;
    if (n == 0) {
        return;
    }
    const TextureEffect* e = effect_services().texture_effect(static_cast<uint32_t>(n));
    if (!e) {
        return;
    }
    each_plane(*this, part, [&](Plane& pl, Plane* d, int) {
        // Variants name their material counting from 1, so variant material m belongs to index m -
        // 1 and a variant with material 0 matches nothing. The first matching variant wins.
        for (int32_t m = pl.material_count; m >= 1; --m) {
            int slot = -1;
            for (int j = 0; j < texture_effect_variant_count; ++j) {
                if (e->variants[j].material == m) {
                    slot = j;
                    break;
                }
            }
            if (slot < 0) {
                continue;
            }
            const TextureEffectVariant& v = e->variants[slot];
            PlaneMaterial& mine = pl.materials[m - 1];
            // The definition's material gets the same textures, shading kind and option. Later
            // restores that copy from the definition therefore bring the effect back instead of
            // removing it.
            PlaneMaterial* theirs = d && m <= d->material_count ? &d->materials[m - 1] : nullptr;
            const int count = v.stage_count < texture_effect_stage_count
                                  ? v.stage_count
                                  : texture_effect_stage_count;
            // The count was limited to the size of the stage table, so k - 1 stays inside it. A
            // texture is released only after both materials have been given it.
            for (int k = count; k >= 1; --k) {
                Texture* t = texture_mgr.load(v.textures[k - 1], TextureMgr::load_plain, 0, 0);
                mine.set_texture(k - 1, t);
                if (theirs) {
                    theirs->set_texture(k - 1, t);
                }
                texture_mgr.release(t);
            }
            // Packs effect and variant into one shading kind: effect 5 with variant 2 gives
            // 0x1020005. The effect number must fit in 16 bits, or it would run into the variant.
            const int32_t mode = 0x1000000 + n + (slot << 16);
            mine.shading_kind = mode;
            mine.options |= 0x100;
            if (theirs) {
                theirs->shading_kind = mode;
                theirs->options |= 0x100;
            }
        }
    });
}

// Needs an effect set first, as the call is ignored while texture_effect is 0. For a multi-part
// actor, or for t = 0, the number is only remembered.
void Actor::set_texture_control(int32_t t)
{
    if (texture_effect == 0) {
        return;
    }
    texture_control = t;
    if (t == 0 || multi_part || !main_plane) {
        return;
    }
    Plane* d = def_plane_of(-1);
    // Actor and definition are kept in step, and a missing definition plane is skipped. The plane
    // holds the full number while the materials hold 16 bits of it.
    for (Plane* p : {main_plane, d}) {
        if (!p) {
            continue;
        }
        p->texture_control_set = t;
        for (int32_t i = 0; i < p->material_count; ++i) {
            p->materials[i].texture_control = static_cast<int16_t>(t);
        }
    }
}

// On the actor's main or part planes the mark is read from the definition's materials; on detail
// levels it is read from the level's own. Switching off copies the definition's shading kind back.
void Actor::set_marked_shading(uint8_t on)
{
    marked_shading = on;
    each_plane(*this, all_parts, [&](Plane& pl, Plane* d, int) {
        if (!d) {
            return;
        }
        for (int32_t i = 0; i < pl.material_count && i < d->material_count; ++i) {
            if (d->materials[i].material_flags & PlaneMaterial::flag_marked) {
                pl.materials[i].shading_kind = on ? 20 : d->materials[i].shading_kind;
            }
        }
        for_levels(pl, [&](Plane& l) {
            for (int32_t i = 0; i < l.material_count; ++i) {
                if (l.materials[i].material_flags & PlaneMaterial::flag_marked) {
                    // A level may have more materials than the definition's plane; those beyond
                    // its end have no kind to copy and get 20 either way.
                    l.materials[i].shading_kind =
                        on ? 20 : (i < d->material_count ? d->materials[i].shading_kind : 20);
                }
            }
        });
    });
}

// Kind 38 is what apply_tint_shading writes, and 39 stands in for it while this switch is on. A
// tint-shaded material thus goes 38, 39 and back to 38, while one of kind 5 goes to 21 and back to
// the definition's 5.
void Actor::set_alt_shading(uint8_t on)
{
    alt_shading = on;
    each_plane(*this, all_parts, [&](Plane& pl, Plane* d, int) {
        for (int32_t i = 0; i < pl.material_count; ++i) {
            int32_t& k = pl.materials[i].shading_kind;
            // Without a matching definition material the present kind serves as its own fallback,
            // so switching off leaves it unchanged.
            const int32_t dk = d && i < d->material_count ? d->materials[i].shading_kind : k;
            if (on) {
                k = (k == 38 || k == 39) ? 39 : 21;
            } else if (k == 39) {
                k = 38;
            } else {
                // A definition kind of 38 is not copied onto a material that is not tint-shaded
                // now; it gets 1 instead.
                k = dk == 38 && k != 38 ? 1 : dk;
            }
        }
        for_levels(pl, [&](Plane& l) {
            for (int32_t i = 0; i < l.material_count; ++i) {
                int32_t& k = l.materials[i].shading_kind;
                if (on) {
                    k = k == 38 ? 39 : 21;
                } else if (d && i < d->material_count) {
                    k = d->materials[i].shading_kind;
                }
            }
        });
    });
}

// Applies to multi-part actors alone. The texture is loaded once, put into slot 1 of the part
// planes' materials and released after the loop, when the last material has received it.
void Actor::set_cel_shading(uint8_t on)
{
    if (!multi_part) {
        return;
    }
    Texture* t = texture_mgr.load("celshade", TextureMgr::load_plain, 0, 0);
    for (Plane* p : part_planes) {
        if (!p) {
            continue;
        }
        set_cel_shade(*p, (on & 1) != 0);
        for (int32_t i = 0; i < p->material_count; ++i) {
            p->materials[i].shading_kind = 30;
            p->materials[i].set_texture(1, t);
        }
    }
    texture_mgr.release(t);
}

namespace {

// Both planes are required even for switching on, so a plane is not changed when there is no
// definition to return to. Switching off leaves materials beyond the definition's count as they
// are.
void apply_tint_shading(Plane* p, const Plane* d, bool on)
{
    if (!p || !d) {
        return;
    }
    auto one = [&](Plane& q) {
        for (int32_t i = 0; i < q.material_count; ++i) {
            if (on) {
                q.materials[i].shading_kind = 38;
            } else if (i < d->material_count) {
                q.materials[i].shading_kind = d->materials[i].shading_kind;
            }
        }
    };
    one(*p);
    for_levels(*p, one);
}

} // namespace

// A single-plane actor keeps its switch in entry 0 whatever part says. set_part_tint reads these
// entries later, so this call has to come first for a tint to show.
void Actor::set_part_tint_shading(uint8_t on, int part)
{
    if (!multi_part) {
        part_tint_shading[0] = on;
        apply_tint_shading(main_plane, def_plane_of(-1), on != 0);
        return;
    }
    if (part == all_parts) {
        for (int n = 0; n < max_parts; ++n) {
            part_tint_shading[n] = on;
            apply_tint_shading(part_planes[n], def_plane_of(n), on != 0);
        }
    } else if (part >= 0 && part < max_parts) {
        part_tint_shading[part] = on;
        apply_tint_shading(part_planes[part], def_plane_of(part), on != 0);
    }
}

// The part only decides whether a tint is applied; the colour itself goes to the whole actor
// through set_translucent. With all_parts one switched-on part is enough. If the switch is off the
// colour is ignored and translucency ends.
void Actor::set_part_tint(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int part)
{
    bool deciding = false;
    if (!multi_part) {
        deciding = part_tint_shading[0] != 0;
    } else if (part == all_parts) {
        for (uint8_t s : part_tint_shading) {
            if (s) {
                deciding = true;
                break;
            }
        }
    } else if (part >= 0 && part < max_parts) {
        deciding = part_tint_shading[part] != 0;
    } else {
        return;
    }
    if (deciding) {
        // Packs the four bytes with alpha on top: r 255, g 128, b 0 and a 64 give 0x40FF8000.
        set_translucent(1, (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
    } else {
        set_translucent(0, opaque_white);
    }
}

void Actor::switch_group_a(uint8_t on, int part)
{
    if (on == group_a_on) {
        return;
    }
    // With one plane concerned, a definition without group a refuses the switch before group_a_on
    // is touched. For all parts the same test is made per plane in the loop.
    if (!multi_part || part != all_parts) {
        const Plane* d = def_plane_of(multi_part ? part : -1);
        if (multi_part && (part < 0 || part >= max_parts)) {
            return;
        }
        if (!d || !group_a(*d)) {
            return;
        }
    }
    each_plane(*this, part, [&](Plane& pl, Plane* d, int) {
        if (!d || !group_a(*d)) {
            return;
        }
        // The alpha override follows the group's state on the plane and on its detail levels, so
        // the two are set together.
        auto one = [&](Plane& q) {
            set_alpha_override(q, on & 1);
            set_group_a(q, on & 1);
        };
        one(pl);
        for_levels(pl, one);
        if (group_a(pl) != group_a(*d)) {
            pl.changed = 1;
        }
    });
    group_a_on = on;
}

// Reads the planes themselves and not group_a_on, so it reports what is in force now. For
// all_parts one part with the group on is enough.
int Actor::group_a_state(int part) const
{
    if (!multi_part) {
        return main_plane && group_a(*main_plane) ? 1 : 0;
    }
    if (part == all_parts) {
        for (const Plane* p : part_planes) {
            if (p && group_a(*p)) {
                return 1;
            }
        }
        return 0;
    }
    if (part < 0 || part >= max_parts || !part_planes[part]) {
        return 0;
    }
    return group_a(*part_planes[part]) ? 1 : 0;
}

// A multi-part actor only remembers the value. When a single-plane actor can't apply it, the value
// is not stored, so a later call with the same alpha is tried again instead of being taken for a
// repeat.
void Actor::set_group_a_alpha(uint8_t alpha)
{
    if (alpha == group_a_alpha) {
        return;
    }
    if (!multi_part) {
        const Plane* d = def_plane_of(-1);
        if (!d || !group_a(*d) || !main_plane) {
            return;
        }
        auto one = [&](Plane& q) {
            for (int32_t i = 0; i < q.material_count; ++i) {
                if (in_group_a(q.materials[i])) {
                    set_packed_alpha(q.materials[i], alpha);
                }
            }
        };
        one(*main_plane);
        main_plane->changed = 1;
        for_levels(*main_plane, one);
    }
    group_a_alpha = alpha;
}

// Works on the main plane alone; a multi-part actor just records the flag. A refusal leaves
// group_b_on as it was, so the same request can be repeated later.
void Actor::switch_group_b(uint8_t on)
{
    if (on == group_b_on) {
        return;
    }
    if (multi_part) {
        group_b_on = on;
        return;
    }
    const Plane* d = def_plane_of(-1);
    if (!d || !group_b(*d) || !main_plane) {
        return;
    }
    auto one = [&](Plane& q) {
        set_alpha_override(q, on & 1);
        set_group_b(q, on & 1);
    };
    one(*main_plane);
    for_levels(*main_plane, one);
    if (group_b(*main_plane) != group_b(*d)) {
        main_plane->changed = 1;
    }
    group_b_on = on;
}

int Actor::group_b_state() const
{
    return !multi_part && main_plane && group_b(*main_plane) ? 1 : 0;
}

// The level becomes the red, green and blue of the group's materials, and their alpha is kept. As
// with group a, the level is stored only if it was applied or the actor is multi-part.
void Actor::set_group_b_level(uint8_t level)
{
    if (level == group_b_level) {
        return;
    }
    if (!multi_part) {
        const Plane* d = def_plane_of(-1);
        if (!d || !group_b(*d) || !main_plane) {
            return;
        }
        auto one = [&](Plane& q) {
            for (int32_t i = 0; i < q.material_count; ++i) {
                if (in_group_b(q.materials[i])) {
                    set_packed_grey(q.materials[i], level);
                }
            }
        };
        one(*main_plane);
        main_plane->changed = 1;
        for_levels(*main_plane, one);
    }
    group_b_level = level;
}

// With also_def the definition's plane changes as well, so the new texture is what anything
// reading that plane finds. A definition without a plane is passed over.
void Actor::set_reflection_texture(const char* name, bool also_def)
{
    if (multi_part || !main_plane) {
        return;
    }
    main_plane->set_reflection_texture(name);
    if (also_def) {
        if (Plane* d = def_plane_of(-1)) {
            d->set_reflection_texture(name);
        }
    }
}

void Actor::set_uv_animation(int32_t index, int part)
{
    each_plane(*this, part, [&](Plane& pl, Plane* d, int) {
        pl.uv_animation = index;
        // The plane is marked as changed only when it departs from its definition. Returning to
        // the definition's index does not clear a mark set earlier.
        if (d && d->uv_animation != index) {
            pl.changed = 1;
        }
    });
}

int32_t Actor::get_uv_animation(int part) const
{
    if (!multi_part) {
        return main_plane ? main_plane->uv_animation : 0;
    }
    if (part < 0 || part >= max_parts || !part_planes[part]) {
        return 0;
    }
    return part_planes[part]->uv_animation;
}

// Each part looks the name up through its own definition, so one name can give different indices
// on different parts. Parts without a texture animation table or a model keep what they were
// playing.
void Actor::set_uv_animation_by_name(const char* name)
{
    each_plane(*this, all_parts, [&](Plane& pl, Plane*, int n) {
        const ActorDef* d = n < 0 ? def : part_defs[n];
        if (!d || d->textran_index <= 0 || !d->model) {
            return;
        }
        const int32_t v =
            effect_services().textran_find_animation(d->textran_index, d->model->kind, name);
        pl.uv_animation = v;
        // The phase is the game time at which the animation was chosen, or 0 when the lookup gave
        // index 0.
        pl.uv_animation_phase = v ? static_cast<int32_t>(game_sys.total_game_time) : 0;
        pl.changed = 1;
    });
}

void Actor::reset_uv_animation()
{
    each_plane(*this, all_parts, [&](Plane& pl, Plane* d, int) {
        if (d) {
            pl.uv_animation = d->uv_animation;
        }
    });
}

// There are two slots, and a multi-part actor keeps both on part plane 0. With reset the other
// slot is cleared too: from 3 and 7, writing 9 to slot 1 gives 0 and 9, without reset 3 and 9.
void Actor::set_part_value(int slot, int32_t value, bool reset)
{
    // Without part plane 0 there is nothing to mark.
    Plane* p = multi_part ? part_planes[0] : main_plane;
    if (!p || slot < 0 || slot > 1) {
        return;
    }
    if (reset) {
        p->part_values[0] = p->part_values[1] = 0;
    }
    p->part_values[slot] = value;
}
