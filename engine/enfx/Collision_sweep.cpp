// Swept spheres and upright cylinders against planes, rings, boxes,
// oriented boxes, spheres and other cylinders.
#include "enfx/Collision.h"

bool sweep_sphere_plane(float&, Sphere3, D3DVECTOR, D3DXPLANE)
{
    return false;
}

bool sweep_sphere_ring(float&, D3DVECTOR, D3DVECTOR, float, float, float, float, float)
{
    return false;
}

bool sweep_sphere_box(float&, Sphere3, D3DVECTOR, Box3)
{
    return false;
}

bool sweep_sphere_oriented_box(float&, Sphere3, D3DVECTOR, const OrientedBox&)
{
    return false;
}

bool sweep_sphere_cylinder(float&, Sphere3, D3DVECTOR, Cylinder3)
{
    return false;
}

bool sweep_cylinder_box(float&, Cylinder3, D3DVECTOR, Box3)
{
    return false;
}

bool sweep_cylinder_oriented_box(float&, Cylinder3, D3DVECTOR, const OrientedBox&)
{
    return false;
}

bool sweep_box_cylinder(float&, Box3, D3DVECTOR, Cylinder3)
{
    return false;
}

bool sweep_oriented_box_cylinder(float&, const OrientedBox&, D3DVECTOR, Cylinder3)
{
    return false;
}

bool sweep_cylinder_sphere(float&, Cylinder3, D3DVECTOR, Sphere3)
{
    return false;
}

bool sweep_oriented_box_sphere(float&, const OrientedBox&, D3DVECTOR, Sphere3)
{
    return false;
}

bool sweep_box_sphere(float&, Box3, D3DVECTOR, Sphere3)
{
    return false;
}

bool sweep_cylinder_cylinder(float&, Cylinder3, D3DVECTOR, Cylinder3)
{
    return false;
}
