// Small scenes for the camera tests: quads facing a chosen point, sectors
// with a wall or a room of walls as their static geometry, and item actors
// whose definitions the test writes.
#pragma once

#include "ItemListFixture.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "items/Item.h"

#include <cmath>
#include <memory>
#include <vector>

namespace cam_test {

struct Quad
{
    D3DVECTOR p[4];
};

inline D3DVECTOR sub(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline D3DVECTOR cross(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float dot(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline D3DVECTOR unit(const D3DVECTOR& v)
{
    const float l = std::sqrt(dot(v, v));
    return {v.x / l, v.y / l, v.z / l};
}

// A plane of the quads, two triangles each; a quad faces `toward` (its
// front side, the side a one-sided hit test sees), or both ways.
inline Plane* make_quads(const std::vector<Quad>& quads, const D3DVECTOR& toward, bool both_sides)
{
    const int per = both_sides ? 4 : 2;
    auto* p = new Plane(1, 0);
    const int n = static_cast<int>(quads.size());
    p->init(4 * n, per * n, 1, 1);
    auto* v = static_cast<PlaneVertex1*>(p->vertex_array(1));
    for (int q = 0; q < n; ++q) {
        const Quad& k = quads[static_cast<size_t>(q)];
        for (int i = 0; i < 4; ++i) {
            v[4 * q + i] = {k.p[i], {0.0f, 0.0f, 1.0f}, 0xFFFFFFFFu, 0.0f, 0.0f};
        }
        const D3DVECTOR normal = cross(sub(k.p[1], k.p[0]), sub(k.p[2], k.p[0]));
        const bool flip = dot(normal, sub(toward, k.p[0])) < 0.0f;
        const auto b = static_cast<uint16_t>(4 * q);
        const uint16_t i1 = flip ? b + 2 : b + 1, i2 = flip ? b + 1 : b + 2;
        const uint16_t j1 = flip ? b + 3 : b + 2, j2 = flip ? b + 2 : b + 3;
        p->set_triangle(per * q, 0, b, i1, i2);
        p->set_triangle(per * q + 1, 0, b, j1, j2);
        if (both_sides) {
            p->set_triangle(per * q + 2, 0, b, i2, i1);
            p->set_triangle(per * q + 3, 0, b, j2, j1);
        }
    }
    return p;
}

// A square of side 2 h across the direction d, centred at c.
inline Quad square_across(const D3DVECTOR& c, const D3DVECTOR& d, float h)
{
    const D3DVECTOR z{0.0f, 0.0f, 1.0f};
    D3DVECTOR u = cross(d, z);
    if (dot(u, u) < 1e-6f) {
        u = {1.0f, 0.0f, 0.0f};
    }
    u = unit(u);
    const D3DVECTOR w = unit(cross(d, u));
    auto at = [&](float a, float b) {
        return D3DVECTOR{c.x + u.x * a + w.x * b, c.y + u.y * a + w.y * b, c.z + u.z * a + w.z * b};
    };
    return {{at(-h, -h), at(h, -h), at(h, h), at(-h, h)}};
}

// The six walls of a cube of half side h around c, facing inwards.
inline Plane* make_room(const D3DVECTOR& c, float h)
{
    std::vector<Quad> walls;
    const D3DVECTOR axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const D3DVECTOR& a : axes) {
        for (float s : {-1.0f, 1.0f}) {
            walls.push_back(
                square_across({c.x + a.x * s * h, c.y + a.y * s * h, c.z + a.z * s * h}, a, h));
        }
    }
    return make_quads(walls, c, false);
}

// The eye of an orbit view, as the 3D camera places it.
inline D3DVECTOR orbit_eye(const CameraView& v)
{
    D3DMATRIX m;
    matrix_orbit_view(m, v.heading, v.pitch, v.roll, v.distance);
    return {v.focus.x + m._41, v.focus.y + m._42, v.focus.z + m._43};
}

// A scene of sectors and the item actors standing in them; everything made
// is taken down with it.
class CamScene
{
public:
    Scene scene;
    item_test::ItemTables tables;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<ActorDef>> defs;
    std::vector<std::unique_ptr<Actor>> actors;

    ~CamScene()
    {
        for (auto& a : actors) {
            if (a->sector) {
                a->sector->remove_actor(a.get());
            }
            a->deinit();
        }
        actors.clear();
        items.clear();
        defs.clear();
    }

    SceneSector* sector(const Box3& box, Plane* geometry = nullptr)
    {
        SceneSector* s = scene.new_sector();
        s->set_box(box);
        if (geometry) {
            s->set_plane(geometry, {0.0f, 0.0f, 0.0f}, 0.0f);
        }
        scene.destroy(); // the box tree is built again on the next query
        return s;
    }

    // An item definition of the flags and "CanTransparent" percentage.
    int32_t item_def(uint8_t flags, int32_t transparency)
    {
        ItemDef& d = tables.add_def("CAMITEM");
        d.flags = flags;
        d.transparency = transparency;
        return d.head.number;
    }

    // An actor of the mesh (in its own space, placed at `at`) owned by an
    // item of definition `def` (0: an owner that is no item).
    Actor& item_actor(SceneSector* s, int32_t def, Plane* mesh, const D3DVECTOR& at, float radius)
    {
        defs.push_back(std::make_unique<ActorDef>());
        const float sphere[4] = {0.0f, 0.0f, 0.0f, radius};
        defs.back()->create_from_plane(mesh, sphere);
        items.push_back(std::make_unique<Item>());
        Item& item = *items.back();
        item.def_number = def;
        item.kind = def ? GameObject::kind_item : GameObject::kind_unit;
        actors.push_back(std::make_unique<Actor>());
        Actor& a = *actors.back();
        a.def = defs.back().get();
        a.owner = &item;
        a.build_parts();
        a.set_position(at);
        s->add_actor(&a);
        return a;
    }
};

} // namespace cam_test
