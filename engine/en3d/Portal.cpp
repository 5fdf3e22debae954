/*
 * Drops a portal's two sector pointers on request; the other methods give fixed answers and change
 * nothing.
 */
#include "en3d/Portal.h"

void Portal::unlink()
{
    // The destructor comes through here as well, so a second call must do no harm: it just nulls
    // the pointers again.
    sector_a = nullptr;
    sector_b = nullptr;
}

void Portal::set_corners(const D3DVECTOR&, const D3DVECTOR&, const D3DVECTOR&, const D3DVECTOR&) {}
bool Portal::link(SceneSector*, uint8_t, SceneSector*, uint8_t)
{
    return false;
}
SceneSector* Portal::other_sector(const SceneSector*) const
{
    return nullptr;
}
bool Portal::faces(const SceneSector*, Camera*) const
{
    return false;
}
bool Portal::in_camera(Camera*) const
{
    return false;
}
bool Portal::all_in_front(const D3DXPLANE*, int) const
{
    return true;
}
bool Portal::clip_planes(const SceneSector*, Camera*, const D3DXPLANE*, int, D3DXPLANE*, int&) const
{
    return false;
}
bool Portal::pass(const SceneSector*, Camera*, Camera*) const
{
    return false;
}
