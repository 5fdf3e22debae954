// Oriented boxes swept against boxes and each other, and their overlap.
#include "enfx/Collision.h"

bool sweep_oriented_box_pass(float&, const OrientedBox&, D3DVECTOR, Box3, bool)
{
    return false;
}

bool sweep_oriented_box_box(float&, const OrientedBox&, D3DVECTOR, Box3)
{
    return false;
}

bool sweep_box_oriented_box(float&, Box3, D3DVECTOR, const OrientedBox&)
{
    return false;
}

bool sweep_oriented_boxes(float&, const OrientedBox&, D3DVECTOR, const OrientedBox&)
{
    return false;
}

bool sweep_oriented_box_face(float&, const OrientedBox&, D3DVECTOR, D3DXPLANE, D3DVECTOR)
{
    return false;
}

bool oriented_box_meets_face(const OrientedBox&, D3DXPLANE, D3DVECTOR)
{
    return false;
}

bool oriented_box_meets_box(const OrientedBox&, Box3)
{
    return false;
}

bool overlap_oriented_box_box(const OrientedBox&, Box3)
{
    return false;
}
