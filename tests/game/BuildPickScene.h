// A town of side x side scene sectors of 1024 units for the floor editor's
// pick: in each, small boxes of items and of room geometry (every third),
// seeded, under the world view's overview camera looking down over the
// middle at a 1024 x 768 viewport. Beside it the pick by testing every
// actor of every sector, which the editor's pick must agree with.
#pragma once

#include "en/DisplayModes.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "items/Item.h"
#include "rooms/RoomSector.h"
#include "support/BoxPlane.h"
#include "support/TestRandom.h"
#include "world/CamMan.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <memory>
#include <vector>

namespace build_pick {

constexpr float sector_size = 1024.0f;

// Builds the town and makes it the current world, with the shared world view aimed at it, then
// undoes that on destruction. The globals and the actors hold plain pointers into this object, so
// it has to stay at one address and outlive every pick made on it.
class PickScene
{
public:
    Scene scene;
    World world;
    World* saved_world = nullptr;
    // Stored row by row, x fastest, so sector (x, y) is at y * side + x; the actor placement
    // relies on this order.
    std::vector<SceneSector*> sectors;
    std::vector<std::unique_ptr<ActorDef>> defs;
    // Held by pointer so that an actor's address, which its sector and its item keep, survives
    // growth of the vector.
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<RoomSector>> rooms;
    std::vector<D3DVECTOR> tops; // the middle of each box's top

    PickScene(int side, int actor_count, uint32_t seed)
    {
        display_modes.select(2);
        world_view.reset();
        // The last two arguments are the last pixel's coordinates, so 1023 and 767 give 1024 x
        // 768.
        world_view.camera3d->set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
        world_view.view = WorldView::view_overview;
        world.scene = &scene;
        world.has_scene = 1;
        saved_world = world_array.current;
        world_array.current = &world;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                SceneSector* s = scene.new_sector();
                s->set_box(Box3{{x * sector_size, y * sector_size, -500.0f},
                                {(x + 1) * sector_size, (y + 1) * sector_size, 1500.0f}});
                sectors.push_back(s);
            }
        scene.destroy();
        TestRandom rng(seed);
        for (int i = 0; i < actor_count; ++i) {
            const D3DVECTOR p{rng.real(0.0f, side * sector_size),
                              rng.real(0.0f, side * sector_size), rng.real(0.0f, 40.0f)};
            // Truncation finds the sector holding the position: with side 4, p = (2500, 1100)
            // gives row 1, column 2 and k = 6.
            const int k =
                static_cast<int>(p.y / sector_size) * side + static_cast<int>(p.x / sector_size);
            GameObject* owner = nullptr;
            // Indices 2, 5, 8 and so on become geometry, so ten actors make seven items and three
            // rooms.
            if (i % 3 == 2) {
                rooms.push_back(std::make_unique<RoomSector>());
                rooms.back()->room = i;
                owner = rooms.back().get();
            } else {
                items.push_back(std::make_unique<Item>());
                items.back()->kind = GameObject::kind_item;
                items.back()->number = i;
                owner = items.back().get();
            }
            const float h = rng.real(8.0f, 24.0f);
            defs.push_back(std::make_unique<ActorDef>());
            // Centre and radius in the box's own space: h = 10 gives a top at 20 and a sphere of
            // radius 20 around height 10.
            const float sphere[4] = {0.0f, 0.0f, h, 2.0f * h};
            defs.back()->create_from_plane(box_plane(h, 2.0f * h), sphere);
            actors.push_back(std::make_unique<Actor>());
            Actor& a = *actors.back();
            a.def = defs.back().get();
            a.owner = owner;
            a.build_parts();
            a.set_position(p);
            tops.push_back({p.x, p.y, p.z + 2.0f * h});
            sectors[static_cast<size_t>(k)]->add_actor(&a);
            if (auto* it = dynamic_cast<Item*>(owner))
                it->actor = &a;
        }
        CameraView v = CameraView::defaults();
        // Float arithmetic, so an odd side still centres exactly: side 3 gives 1536.
        v.focus = {side * sector_size / 2, side * sector_size / 2, 0.0f};
        v.heading = 0.785398f;
        v.pitch = 0.9f;
        v.distance = 9000.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        world_view.camera3d->copy_view(v);
    }
    ~PickScene()
    {
        // Members die in reverse order of declaration, items and rooms before actors, actors
        // before definitions, so the links between them are cut here while both ends still exist.
        for (auto& it : items)
            it->actor = nullptr;
        for (auto& a : actors) {
            if (a->sector)
                a->sector->remove_actor(a.get());
            a->deinit();
        }
        world_array.current = saved_world;
        world.scene = nullptr;
        world.has_scene = 0;
        world_view.free_cameras();
    }

    // The nearest shown actor of an item or of geometry under the screen
    // point, testing every actor of every sector; none unless its object is
    // of the wanted kind.
    static GameObject* pick_every(const Scene& scene, int32_t x, int32_t y, int32_t kind)
    {
        Camera* camera = world_view.camera3d;
        int32_t vx = 0, vy = 0;
        if (!camera || !camera->screen_to_viewport(x, y, vx, vy))
            return nullptr;
        D3DVECTOR ends[2];
        camera->pick_ray(vx, vy, ends);
        GameObject* best = nullptr;
        float best_t = 0.0f;
        // Sector numbers start at 1 and the count itself is the last valid one.
        for (int32_t i = 1; i <= scene.sector_count(); ++i)
            for (Actor* a = scene.get_sector(i)->first(); a; a = a->sector_next) {
                GameObject* o = a->owner;
                if (!a->shown || !o || !a->main_plane)
                    continue;
                // Geometry is a candidate whichever kind is wanted, items only when items are
                // wanted. A wall can therefore hide an item, but an item never hides a wall from a
                // geometry pick.
                if (o->kind == GameObject::kind_item ? kind != GameObject::kind_item
                                                     : o->kind != GameObject::kind_room_sector)
                    continue;
                float t = 0.0f;
                if (a->main_plane->hit_test(t, ends[0], ends[1], 0) <= 0)
                    continue;
                // Every hit is measured along the same ray, so t compares directly; on a tie the
                // actor met first stays.
                if (!best || t < best_t)
                    best = o, best_t = t;
            }
        // With geometry at t = 0.4 before an item at 0.6, an item pick ends with the geometry as
        // best and returns null, while a geometry pick returns it.
        return best && best->kind == kind ? best : nullptr;
    }
};

} // namespace build_pick
