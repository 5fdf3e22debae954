// The device layer's reflection mode: set around the render of a planar
// reflection, whose mirrored view turns every triangle's winding round.
#include "en3d/Sys3D.h"

void Sys3D::set_reflection_pass(bool on)
{
    set_mirrored(on ? 1 : 0);
}
