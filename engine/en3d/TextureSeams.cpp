/*
 * Holds the global hook table, filled with do-nothing functions until replaced.
 */
#include "en3d/TextureSeams.h"

namespace texture_seams {

namespace {

void no_plane(Plane*, const SpriteMesh&) {}

} // namespace

Hooks hooks = {no_plane};

void reset()
{
    hooks = Hooks{no_plane};
}

} // namespace texture_seams
