// A unit fades in and out, and shows the hover shading, with the actors of
// the items it carries.
#include "units/Unit.h"

#include "items/Item.h"
#include "items/ItemArray.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Color.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t opaque_white = 0xFFFFFFFFu;

// Null when the plane, its materials or their count is missing, so callers test one pointer.
const PlaneMaterial* first_material(const Plane* p)
{
    return p && p->materials && p->material_count > 0 ? &p->materials[0] : nullptr;
}

// The colour of the actor's main material, or of its first part that has one.
uint32_t colour_of(const Actor& a)
{
    if (!a.multi_part) {
        const PlaneMaterial* m = first_material(a.main_plane);
        return m ? m->tint : 0;
    }
    for (const Plane* p : a.part_planes)
        if (const PlaneMaterial* m = first_material(p))
            return m->tint;
    return 0;
}

// Calls f for the unit's own actor, then for the actor of each attached item, skipping numbers
// that do not resolve and items without an actor.
template <class F> void each_actor(Unit& u, F f)
{
    if (u.actor)
        f(*u.actor);
    for (const UnitAttachment& s : u.attachments)
        if (Item* it = item_array.get(s.item); it && it->actor)
            f(*it->actor);
}

} // namespace

// The highest alpha among the actor's materials looked at, 0 to 255, so one opaque part is enough
// to give 255; no actor or no material gives 0.
int32_t Unit::actor_alpha() const
{
    if (!actor)
        return 0;
    if (!actor->multi_part) {
        const PlaneMaterial* m = first_material(actor->main_plane);
        return m ? int32_t(m->tint >> 24) : 0;
    }
    int32_t best = 0;
    for (const Plane* p : actor->part_planes)
        if (const PlaneMaterial* m = first_material(p))
            best = std::max(best, int32_t(m->tint >> 24));
    return best;
}

void Unit::fade_out(int32_t rate)
{
    // Read once, so that the unit and its items share one start time.
    const uint32_t now = game_sys.total_real_time;
    each_actor(*this, [&](Actor& a) {
        // With colour_fade the timed fields stay untouched: the tint goes to set_lod with its red
        // and blue bytes swapped.
        if (game_sys.colour_fade) {
            const uint32_t c = colour_of(a);
            uint8_t in[4], out[4];
            std::memcpy(in, &c, 4);
            color_swap_rb(out, in);
            uint32_t swapped;
            std::memcpy(&swapped, out, 4);
            a.set_lod(1, swapped);
            return;
        }
        // The sign of the speed gives the direction. The fade starts from the tint's alpha, its
        // top byte: 0x80FFFFFF gives 128.
        a.fade_speed = -static_cast<float>(rate);
        a.fade_base_alpha = static_cast<uint8_t>(colour_of(a) >> 24);
        a.fade_start = now;
    });
}

void Unit::fade_in(int32_t rate, int32_t from_transparent)
{
    const uint32_t now = game_sys.total_real_time;
    each_actor(*this, [&](Actor& a) {
        if (game_sys.colour_fade) {
            a.fade_speed = 0.0f;
            a.set_lod(0, opaque_white);
            return;
        }
        a.fade_speed = static_cast<float>(rate);
        // A non-zero from_transparent starts at alpha 0; otherwise the fade goes on from the alpha
        // the tint holds.
        a.fade_base_alpha = from_transparent ? 0 : static_cast<uint8_t>(colour_of(a) >> 24);
        a.fade_start = now;
    });
}

void Unit::set_alt_shading(bool on)
{
    each_actor(*this, [&](Actor& a) { a.set_alt_shading(on ? 1 : 0); });
}
