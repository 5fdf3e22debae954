// What the texture and sprite code needs of parts built later: the plane
// code's writing of a sprite's quads into a plane. Each hook has an empty
// default until its owner installs the real one at start-up (tests install
// their own and put the defaults back with reset()).
#pragma once

class Plane;
struct SpriteMesh;

namespace texture_seams {

struct Hooks
{
    // Clears the plane (engine vertex format 1) and fills it with the mesh:
    // its materials, each taking a counted reference to its texture, its
    // vertices and triangles; then marks it built, invalidates everything
    // derived and sorts by material.
    void (*write_sprite_plane)(Plane* plane, const SpriteMesh& mesh);
};

extern Hooks hooks;

// Puts every hook back to its empty default.
void reset();

} // namespace texture_seams
