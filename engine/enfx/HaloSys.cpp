/*
 * Keeps the list of halos, fades them by the game clock and draws them as tinted billboards.
 * HaloSys::process first fades every halo by the result of its last sight test, then looks for one
 * halo worth testing, starting at next_test. That test casts a segment from the halo to the
 * camera's eye against sector planes and actors and stores the result in seen. HaloSys::draw later
 * turns each alpha into the tint of the billboard's plane, so process should run before it in a
 * frame.
 */
#include "enfx/HaloSys.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Billboard.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"
#include "enfx/Collision.h"

#include <algorithm>
#include <cmath>
#include <vector>

HaloSys halo_sys;

namespace {

// At this rate a full fade from 0 to 1 takes about 143 ms.
constexpr float fade_per_ms = 0.007f;
constexpr float near_distance = 1000.0f;
constexpr float far_distance = 2500.0f;
// Actors whose bounding radius is 200 or less are ignored as occluders.
constexpr float min_occluder_radius = 200.0f;
constexpr int8_t skinned_format = 7;

float distance_to_focus(const Camera* camera, float x, float y, float z)
{
    const D3DVECTOR& f = camera->view.focus;
    const float dx = x - f.x, dy = y - f.y, dz = z - f.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The actor's collision shape swept along d from p, both in its own frame.
// A shape of no known kind hides the halo.
bool shape_hides(const Actor& a, const D3DVECTOR& p, const D3DVECTOR& d)
{
    // The meaning of the floats depends on the kind: centre and radius for a sphere, six floats
    // for a box, and five for a cylinder.
    const float* s = a.shape;
    float t;
    switch (a.shape_kind) {
    case 1:
        return sweep_point_sphere(t, p, d, Sphere3{{s[0], s[1], s[2]}, s[3]});
    case 2:
        return sweep_point_box(t, p, d, Box3{{s[0], s[1], s[2]}, {s[3], s[4], s[5]}});
    case 3:
        return sweep_point_cylinder(t, p, d, Cylinder3{{s[0], s[1], s[2]}, s[3], s[4]});
    default:
        return true;
    }
}

// Tests run from cheap to dear: flags, then the bounding sphere, and only then the collision shape
// or the mesh itself.
bool actor_hides(Actor& a, const Segment3& seg)
{
    if (a.excluded || (a.def && a.def->kind() == ActorDef::kind_no_occluder))
        return false;
    Sphere3 sphere;
    a.get_bounding_sphere(sphere.centre, sphere.radius, true);
    if (!(sphere.radius > min_occluder_radius) || !segment_sphere_hit(seg, sphere))
        return false;
    Plane* mesh = a.main_plane;
    // Meshes of this format are tested by the actor's collision shape instead of their triangles.
    // The shape is stored in the actor's frame, so both ends of the segment are brought there by
    // the inverse world matrix. If the matrix has no inverse the actor hides nothing.
    if (mesh && mesh->vertex_format == skinned_format) {
        D3DMATRIX world, inv;
        a.get_world_matrix(world);
        if (!vecmath::matrix_inverse(inv, world))
            return false;
        D3DVECTOR p, e;
        vecmath::point_transform(p, seg.start, inv);
        vecmath::point_transform(e, seg.end, inv);
        return shape_hides(a, p, D3DVECTOR{e.x - p.x, e.y - p.y, e.z - p.z});
    }
    float t;
    return mesh && a.figure_hit_test(*mesh, t, seg.start, seg.end, 1) != 0;
}

} // namespace

// ---- Halo

Halo::~Halo()
{
    // The plane has to be given up while the billboard still exists; the unique_ptr deletes the
    // billboard right after this body.
    if (billboard)
        billboard->free_plane(false);
}

// Full up to 1000, then a straight fall to 0 at 2500: a distance of 1750 gives 1 - 750 / 1500 =
// 0.5.
float Halo::target_for_distance(float d)
{
    if (d > far_distance)
        return 0.0f;
    if (d > near_distance)
        return 1.0f - (d - near_distance) / (far_distance - near_distance);
    return 1.0f;
}

bool Halo::update(Camera* camera, bool test)
{
    const uint32_t now = game_sys.total_game_time;
    // The unsigned difference stays right even when the millisecond clock wraps past its maximum.
    const float dt = static_cast<float>(now - last_update);
    target_alpha = camera ? target_for_distance(distance_to_focus(camera, x, y, z)) : 0.0f;
    auto rise = [&] {
        // Rising is gradual, but an alpha above the target drops to it at once, so a halo that
        // moves away follows the distance curve. A 10 ms step adds at most 0.07.
        alpha =
            alpha >= target_alpha ? target_alpha : std::min(alpha + dt * fade_per_ms, target_alpha);
    };
    auto fall = [&] {
        if (alpha > 0.0f)
            alpha = std::max(alpha - dt * fade_per_ms, 0.0f);
    };
    bool counted = false;
    if (!test) {
        if (seen)
            rise();
        else
            fall();
    } else if (target_alpha != 0.0f && billboard) {
        // A blocked halo counts too, since the costly sight test has been spent on it. Halos out
        // of range or without a billboard do not count, and process goes on to the next.
        counted = true;
        if (line_of_sight(camera)) {
            rise();
            seen = 1;
        } else {
            fall();
            seen = 0;
        }
    } else {
        fall();
        seen = 0;
    }
    // The halo tested in process was already updated in the fade pass. With the clock unchanged
    // between the two, dt is 0 here and the halo does not fade twice in one frame.
    last_update = now;
    return counted;
}

bool Halo::line_of_sight(Camera* camera) const
{
    if (!camera)
        return false;
    const D3DVECTOR here{x, y, z};
    if (!camera->test_sphere(here, 0.0f) || distance_to_focus(camera, x, y, z) > far_distance)
        return false;
    const CameraView& v = camera->view;
    D3DMATRIX orbit;
    matrix_orbit_view(orbit, v.heading, v.pitch, v.roll, 0.0f);
    // The eye lies behind the focus along the third row of the orbit matrix. With a distance of
    // 500 and the row (0, 0, 1), it is at focus.z - 500.
    const D3DVECTOR eye{v.focus.x - v.distance * orbit._31, v.focus.y - v.distance * orbit._32,
                        v.focus.z - v.distance * orbit._33};
    if (!camera->scene)
        return true;
    // The box around both ends of the segment picks the candidate sectors. A sector's plane is
    // tested only if the segment crosses the sector's box, but its actors are tested regardless.
    Box3 box{here, here};
    box_extend(box, eye);
    std::vector<SceneSector*> found;
    camera->scene->find_sectors(box, found);
    const Segment3 seg{here, eye};
    for (SceneSector* sector : found) {
        if (sector->plane && segment_box_hit(seg, sector->box)) {
            float t;
            if (sector->plane->hit_test(t, here, eye, 1))
                return false;
        }
        for (Actor* a = sector->first(); a; a = a->sector_next) {
            if (actor_hides(*a, seg))
                return false;
        }
    }
    return true;
}

// ---- HaloSys

HaloSys::~HaloSys()
{
    clear();
}

int32_t HaloSys::add(int32_t owner, float px, float py, float pz, int32_t value1, int32_t value2,
                     int32_t value3, float size, const char* texture_name)
{
    auto h = std::make_unique<Halo>();
    h->owner = owner;
    h->owner_values[0] = value1;
    h->owner_values[1] = value2;
    h->owner_values[2] = value3;
    h->x = px;
    h->y = py;
    h->z = pz;
    h->size = size;
    h->billboard = std::make_unique<Billboard>();
    h->billboard->init(px, py, pz, size, size, texture_name, 0, 0xFFFFFFFFu, 0, 0.0f, 0.0f, 0.0f,
                       0.0f, 23, 1, 2);
    if (Plane* p = h->billboard->get_plane()) {
        if (p->material_count > 0)
            p->materials[0].options = 0x100;
        // The plane's own colour carries the fade.
        p->flags |= Plane::flag_tint;
        // The options and the flag were changed behind the plane's back, so it is told that its
        // materials and vertices are out of date.
        p->invalidate(Plane::changed_materials | Plane::changed_vertices);
    }
    h->last_update = game_sys.total_game_time;
    if (halos.capacity() == 0)
        halos.reserve(20);
    halos.push_back(std::move(h));
    // The number is taken after the push, so it equals the new count and the first halo is 1.
    halos.back()->number = count();
    return count();
}

void HaloSys::remove(int32_t number)
{
    if (number < 1 || number > count())
        return;
    halos.erase(halos.begin() + (number - 1));
}

void HaloSys::clear()
{
    while (!halos.empty())
        halos.pop_back();
    next_test = 1;
}

void HaloSys::process(Camera* camera)
{
    const int32_t n = count();
    if (n == 0)
        return;
    // Halos may have been removed since the last call, so the saved position is brought back into
    // 1..n before it is used.
    if (next_test > n)
        next_test = n;
    if (next_test < 1)
        next_test = 1;
    for (int32_t i = n; i >= 1; --i)
        get(i)->update(camera, false);
    // Goes round the list from next_test until one update counts, at most n tries. With three
    // halos and next_test 3 the order is 3, 1, 2; if 1 counts, the next call starts at 2. If none
    // counts, it starts at 3 again.
    int32_t i = next_test;
    for (int32_t tried = 0; tried < n; ++tried) {
        const bool counted = get(i)->update(camera, true);
        if (counted)
            break;
        if (tried + 1 < n)
            i = i >= n ? 1 : i + 1;
    }
    next_test = i >= n ? 1 : i + 1;
}

void HaloSys::draw(Camera* camera)
{
    for (int32_t i = count(); i >= 1; --i) {
        Halo* h = get(i);
        if (!h->billboard || !h->billboard->get_plane())
            continue;
        Plane* p = h->billboard->get_plane();
        const float a = std::clamp(h->alpha, 0.0f, 1.0f) * 255.0f;
        // The alpha goes into the top byte over white: 0.5 becomes 127, a tint of 0x7FFFFFFF.
        p->tint = (static_cast<uint32_t>(a) << 24) | 0x00FFFFFFu;
        h->billboard->draw(camera);
        p->draw(camera, 2);
    }
}

Halo* HaloSys::get(int32_t number) const
{
    return number >= 1 && number <= count() ? halos[static_cast<size_t>(number - 1)].get()
                                            : nullptr;
}
