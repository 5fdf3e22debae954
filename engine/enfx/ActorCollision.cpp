/*
 * Tests two actors' collision shapes against each other, moving or at rest. Both entry points join
 * the two shape kinds into one switch key and call the matching library test. Spheres and
 * cylinders are compared in world space. When a box takes part, box_frame gives the way into that
 * box's frame, and the other shape, its size and any displacement are brought there, so that the
 * box stays aligned with its axes.
 */
#include "enfx/ActorCollision.h"

#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/VecMath.h"
#include "enfx/Collision.h"

namespace {

enum : int8_t
{
    // The values must stay within 1 to 3, because the switch keys below leave each kind only two
    // bits.
    shape_sphere = 1,
    shape_box = 2,
    shape_cylinder = 3,
};

D3DMATRIX world_matrix(const Actor& a)
{
    if (!a.frame) {
        return matrix_identity();
    }
    // The frame is brought up to date before its world matrix is read; an actor without a frame is
    // taken to stand at the origin, unturned.
    a.frame->update(true);
    return a.frame->world;
}

D3DVECTOR local_centre(const Actor& a)
{
    return {a.shape[0], a.shape[1], a.shape[2]};
}

D3DVECTOR world_centre(const Actor& a)
{
    D3DVECTOR c = local_centre(a);
    vecmath::point_transform(c, world_matrix(a));
    return c;
}

Box3 local_box(const Actor& a)
{
    // The box stays in the actor's own units, so no scale is applied here, unlike the radius and
    // height of the other shapes.
    return {{a.shape[0], a.shape[1], a.shape[2]}, {a.shape[3], a.shape[4], a.shape[5]}};
}

Sphere3 world_sphere(const Actor& a)
{
    return {world_centre(a), a.shape[3] * a.scale};
}

Cylinder3 world_cylinder(const Actor& a)
{
    return {world_centre(a), a.shape[3] * a.scale, a.shape[4] * a.scale};
}

// The frame of a box actor b into which the other shape is brought, and the
// factor that turns the other actor's world sizes into b's units. False
// when b's frame cannot be inverted or its scale is 0: no contact then.
struct BoxFrame
{
    D3DMATRIX into;
    float inverse_scale;
};

bool box_frame(BoxFrame& out, const Actor& b)
{
    // Tested first because the scale is divided by below.
    if (b.scale == 0.0f) {
        return false;
    }
    if (!vecmath::matrix_inverse(out.into, world_matrix(b))) {
        return false;
    }
    out.inverse_scale = 1.0f / b.scale;
    return true;
}

Sphere3 sphere_into(const Actor& a, const BoxFrame& f)
{
    Sphere3 s = world_sphere(a);
    vecmath::point_transform(s.centre, f.into);
    // The radius is in world units and has to shrink or grow with the box's frame: a radius of 2
    // at scale 3 is 6 in the world, and 3 in the frame of a box with scale 2.
    s.radius *= f.inverse_scale;
    return s;
}

Cylinder3 cylinder_into(const Actor& a, const BoxFrame& f)
{
    Cylinder3 c = world_cylinder(a);
    vecmath::point_transform(c.centre, f.into);
    c.radius *= f.inverse_scale;
    c.height *= f.inverse_scale;
    return c;
}

D3DVECTOR vector_into(const D3DVECTOR& d, const BoxFrame& f)
{
    // A displacement has no position, so it goes through vector_transform and not point_transform.
    D3DVECTOR out;
    vecmath::vector_transform(out, d, f.into);
    return out;
}

// a's box placed in b's frame (b's frame is f).
OrientedBox box_placed_in(const Actor& a, const BoxFrame& f)
{
    D3DMATRIX m;
    // The product leads from a's own space through the world into b's, so a's box is placed in one
    // step.
    vecmath::matrix_multiply(m, world_matrix(a), f.into);
    OrientedBox out;
    box_to_oriented_box(out, local_box(a), m);
    return out;
}

bool has_shape(const Actor& a)
{
    // Other kinds must be stopped before the switch, since their keys could match a valid pair:
    // kinds 1 and 6 give 1 * 4 + 6 = 10, the key of two boxes.
    return a.shape_kind >= shape_sphere && a.shape_kind <= shape_cylinder;
}

D3DVECTOR minus(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

bool actor_pair_sweep(float& t, const Actor& a, const D3DVECTOR& da, const Actor& b,
                      const D3DVECTOR& db)
{
    if (!has_shape(a) || !has_shape(b)) {
        return false;
    }
    // Only the relative movement matters, so one shape is held still. With da = (5, 0, 0) and db =
    // (2, 0, 0), a moves by (3, 0, 0) against b, or b by (-3, 0, 0) against a. The time t is the
    // same either way.
    const D3DVECTOR d = minus(da, db);  // a moving against b
    const D3DVECTOR d2 = minus(db, da); // b moving against a
    BoxFrame f;
    switch (a.shape_kind * 4 + b.shape_kind) {
    case shape_sphere * 4 + shape_sphere:
        return sweep_sphere_sphere(t, world_sphere(a), d, world_sphere(b));
    case shape_sphere * 4 + shape_box:
        // f is filled by box_frame, and the && keeps the test from running when that fails.
        return box_frame(f, b) &&
               sweep_sphere_box(t, sphere_into(a, f), vector_into(d, f), local_box(b));
    case shape_sphere * 4 + shape_cylinder:
        return sweep_sphere_cylinder(t, world_sphere(a), d, world_cylinder(b));
    case shape_box * 4 + shape_sphere:
        // Here a is the box and stands still, so b is brought into its frame and moves by d2.
        return box_frame(f, a) &&
               sweep_sphere_box(t, sphere_into(b, f), vector_into(d2, f), local_box(a));
    case shape_box * 4 + shape_box:
        // With two boxes b supplies the frame, and a becomes an oriented box inside it.
        return box_frame(f, b) &&
               sweep_oriented_box_box(t, box_placed_in(a, f), vector_into(d, f), local_box(b));
    case shape_box * 4 + shape_cylinder:
        return box_frame(f, a) &&
               sweep_cylinder_box(t, cylinder_into(b, f), vector_into(d2, f), local_box(a));
    case shape_cylinder * 4 + shape_sphere:
        // The library test takes the sphere as the moving shape. The sphere is b here, so the
        // arguments swap and the displacement turns round with them.
        return sweep_sphere_cylinder(t, world_sphere(b), d2, world_cylinder(a));
    case shape_cylinder * 4 + shape_box:
        return box_frame(f, b) &&
               sweep_cylinder_box(t, cylinder_into(a, f), vector_into(d, f), local_box(b));
    case shape_cylinder * 4 + shape_cylinder:
        return sweep_cylinder_cylinder(t, world_cylinder(a), d, world_cylinder(b));
    default:
        return false;
    }
}

bool actor_pair_overlap(const Actor& a, const Actor& b)
{
    if (!has_shape(a) || !has_shape(b)) {
        return false;
    }
    BoxFrame f;
    // Uses the same keys and the same choice of frame as the sweep, without displacements; a
    // change to the pairing in one switch belongs in the other too.
    switch (a.shape_kind * 4 + b.shape_kind) {
    case shape_sphere * 4 + shape_sphere:
        return overlap_sphere_sphere(world_sphere(a), world_sphere(b));
    case shape_sphere * 4 + shape_box:
        return box_frame(f, b) && overlap_sphere_box(sphere_into(a, f), local_box(b));
    case shape_sphere * 4 + shape_cylinder:
        // The overlap test takes the cylinder first, whereas the sweep takes the sphere first.
        return overlap_cylinder_sphere(world_cylinder(b), world_sphere(a));
    case shape_box * 4 + shape_sphere:
        return box_frame(f, a) && overlap_sphere_box(sphere_into(b, f), local_box(a));
    case shape_box * 4 + shape_box:
        return box_frame(f, b) && overlap_oriented_box_box(box_placed_in(a, f), local_box(b));
    case shape_box * 4 + shape_cylinder:
        return box_frame(f, a) && overlap_cylinder_box(cylinder_into(b, f), local_box(a));
    case shape_cylinder * 4 + shape_sphere:
        return overlap_cylinder_sphere(world_cylinder(a), world_sphere(b));
    case shape_cylinder * 4 + shape_box:
        return box_frame(f, b) && overlap_cylinder_box(cylinder_into(a, f), local_box(b));
    case shape_cylinder * 4 + shape_cylinder:
        return overlap_cylinder_cylinder(world_cylinder(a), world_cylinder(b));
    default:
        return false;
    }
}
