// Whether anything of the scene stands between a point and the camera's eye.
#include "enfx/LightSys.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"
#include "enfx/Collision.h"

#include <algorithm>
#include <vector>

namespace {

// Actors whose bounding sphere is no larger than this are not tested and so never hide the point.
constexpr float min_occluder_radius = 200.0f;
constexpr int32_t see_through_shading = 10;

// The actor's collision shape against the segment from p along d, both in
// the actor's own space.
bool shape_hit(const Actor& a, const D3DVECTOR& p, const D3DVECTOR& d)
{
    // How the numbers are used depends on the kind: a sphere takes four, a box six as two corners,
    // a cylinder five. Any other kind never hits.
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
        return false;
    }
}

// The actor's figure where it stands now.
bool plane_hides(Actor& a, Plane& plane, const D3DVECTOR& p, const D3DVECTOR& eye)
{
    float t;
    // Triangles count from 1 and 0 means no hit, hence the tri - 1 below. Without a material list,
    // or with an index out of range, the triangle counts as solid.
    const int tri = a.figure_hit_test(plane, t, p, eye, 1);
    if (!tri)
        return false;
    // Materials drawn see-through do not hide what lies behind them.
    if (plane.primitive_materials && tri <= plane.primitive_count) {
        const int m = plane.primitive_materials[tri - 1];
        if (m >= 0 && m < plane.material_count &&
            plane.materials[m].shading_kind == see_through_shading)
            return false;
    }
    return true;
}

} // namespace

// Tests the segment from the point to the eye against sector planes and large actors, and stops at
// the first thing that hides it. Without a camera or scene the point counts as visible.
bool LightSys::point_visible(Camera* camera, const D3DVECTOR& point) const
{
    if (!camera || !camera->scene)
        return true;
    const CameraView& v = camera->view;
    D3DMATRIX orbit;
    matrix_orbit_view(orbit, v.heading, v.pitch, v.roll, 0.0f);
    // The eye lies the view's distance back from the focus, along the third row of the orbit
    // matrix.
    const D3DVECTOR eye{v.focus.x - v.distance * orbit._31, v.focus.y - v.distance * orbit._32,
                        v.focus.z - v.distance * orbit._33};

    // Starts as the point alone and grows to take in the eye, so it encloses the whole segment.
    Box3 box{point, point};
    box_extend(box, eye);
    std::vector<SceneSector*> found;
    camera->scene->find_sectors(box, found);
    const Segment3 seg{point, eye};

    for (SceneSector* sector : found) {
        if (sector->plane && segment_box_hit(seg, sector->box)) {
            float t;
            // Tried in both directions; a hit found in just one of them is enough.
            if (sector->plane->hit_test(t, point, eye, 1) ||
                sector->plane->hit_test(t, eye, point, 1))
                return false;
        }
        for (Actor* a = sector->first(); a; a = a->sector_next) {
            // Actors at any detail level but 0 are passed over. One without a definition is still
            // tested.
            if (a->get_lod() != 0 || (a->def && a->def->kind() == ActorDef::kind_no_occluder))
                continue;
            Sphere3 sphere;
            a->get_bounding_sphere(sphere.centre, sphere.radius, true);
            // Written as a negated comparison so that a radius that is not a number is rejected
            // too.
            if (!(sphere.radius > min_occluder_radius) || !segment_sphere_hit(seg, sphere))
                continue;
            if (a->shape_kind > 0) {
                D3DMATRIX world, inv;
                a->get_world_matrix(world);
                // An actor whose matrix has no inverse cannot be tested and hides nothing.
                if (!vecmath::matrix_inverse(inv, world))
                    continue;
                D3DVECTOR lp, le;
                vecmath::point_transform(lp, point, inv);
                vecmath::point_transform(le, eye, inv);
                // The direction is the full way from the point to the eye, not a unit vector.
                if (shape_hit(*a, lp, D3DVECTOR{le.x - lp.x, le.y - lp.y, le.z - lp.z}))
                    return false;
            } else if (a->main_plane && plane_hides(*a, *a->main_plane, point, eye)) {
                return false;
            }
        }
    }
    return true;
}
