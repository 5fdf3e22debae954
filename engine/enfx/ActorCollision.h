// Whether the collision shapes of two actors touch: while both move by
// their displacements, or at rest. Each pair of shape kinds (1 sphere,
// 2 box, 3 upright cylinder) picks its test from the collision library
// after bringing both shapes into one frame: world space for spheres and
// cylinders, the box's own frame where a box takes part. Radii and heights
// grow with their actor's scale. Any other kind touches nothing.
#pragma once

#include "d3d9/D3D9Types.h"

class Actor;

// True with t in [0, 1] of first contact while a moves by da and b by db.
bool actor_pair_sweep(float& t, const Actor& a, const D3DVECTOR& da, const Actor& b,
                      const D3DVECTOR& db);
bool actor_pair_overlap(const Actor& a, const Actor& b);
