// Overlap tests at rest: cylinders, spheres, boxes and cylinder sectors.
#include "enfx/Collision.h"

bool overlap_cylinder_cylinder(Cylinder3, Cylinder3)
{
    return false;
}

bool overlap_cylinder_sphere(Cylinder3, Sphere3)
{
    return false;
}

bool overlap_cylinder_box(Cylinder3, Box3)
{
    return false;
}

bool overlap_sphere_sphere(Sphere3, Sphere3)
{
    return false;
}

bool overlap_sphere_box(Sphere3, Box3)
{
    return false;
}

bool overlap_sector_cylinder(const CylinderSector&, Cylinder3)
{
    return false;
}

bool overlap_sector_sphere(const CylinderSector&, Sphere3)
{
    return false;
}

bool overlap_sector_box(const CylinderSector&, Box3)
{
    return false;
}
