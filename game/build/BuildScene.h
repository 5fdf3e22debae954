// What the build cursors and editors ask of the world under the mouse: the
// current world's scene, rays through screen points under the 3D camera, the
// first sector plane a ray meets and the nearest actor it meets.
#pragma once

#include "en3d/Math3D.h"

#include <cstdint>
#include <functional>

class Actor;
class GameObject;
class Group;
class Item;
class Scene;
class SceneSector;

namespace build_scene {

// The current world's scene while it has one.
Scene* current();
// The ray under the screen point; false off the 3D camera's viewport.
bool ray_at(int32_t x, int32_t y, Segment3& ray);
// The current view's target widened by half each way.
Box3 around_focus(float half);
// The fraction along the segment of the first sector plane it meets.
bool first_plane_hit(const Segment3& seg, float& t);
// The sector plane's point under the screen point.
bool plane_point_at(int32_t x, int32_t y, D3DVECTOR& out);

struct Hit
{
    Actor* actor = nullptr;
    GameObject* object = nullptr;
    float t = 0.0f; // along the ray
};
// The nearest shown actor with a main plane in the box's sectors that the
// ray meets and wanted accepts; only enabled sectors when asked.
Hit nearest_actor(const Segment3& ray, const Box3& box, bool enabled_sectors_only,
                  const std::function<bool(const Actor&, const GameObject&)>& wanted);

// Before a floor's, room's or area's scene sector goes: the items of the
// floor and land editors' cursors let go of it.
void let_go_of_sector(const SceneSector* s);

// The item's particle effects made anew where it now stands, so that a
// ghost's loose emitters go with it.
void refresh_effects(Item& it);

// The placement letter of the item's type.
char placement_letter(const Item& it);
Group* player_group();

} // namespace build_scene
