#include "tables/ViewHooks.h"

#include "en3d/Actor.h"
#include "units/Unit.h"

void actor_collect_hook(Actor* actor, Camera*, int, Plane**, int, Frame*)
{
    GameObject* owner = actor ? actor->owner : nullptr;
    if (!owner || owner->kind != GameObject::kind_unit) {
        return;
    }
    if (auto* unit = dynamic_cast<Unit*>(owner)) {
        unit->update_look_at();
    }
}

void view_water_hook(Camera*) {}

void view_scatter_colour_hook(Camera*, Color*) {}

void view_shadow_hook(Camera*, Camera*, CameraView*) {}
