// A planar four-cornered opening between two scene sectors. The scene's
// visibility pass asks it which sector lies behind, whether the view may
// pass, whether it lies inside the clip planes gathered so far, and for the
// clip planes narrowed to its outline. It owns nothing; both sectors list it.
#pragma once

#include "d3d9/D3D9Types.h"
#include "d3dx9/D3DX9Math.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"

#include <cstdint>

class SceneSector;

class Portal
{
public:
    // Input plane sets hold at most six planes; the output of clip_planes
    // needs room for three more than the input (four with no input).
    static constexpr int max_in_planes = 6;
    static constexpr int max_out_planes = max_in_planes + 3;

    Portal() = default;
    ~Portal() { unlink(); }
    Portal(const Portal&) = delete;
    Portal& operator=(const Portal&) = delete;

    D3DVECTOR corners[4]{};
    D3DXPLANE plane{}; // front side positive
    Box3 box{};
    SceneSector* sector_a = nullptr; // on the plane's front side
    SceneSector* sector_b = nullptr;
    uint8_t enter_a = 0; // the view may pass from sector_b into sector_a
    uint8_t enter_b = 0; // the view may pass from sector_a into sector_b
    // Visibility-pass state, the pass's own.
    uint8_t visited = 0;
    uint8_t open = 0;
    int32_t entered_from_a = 0;

    // Forgets both sectors; their lists are not touched.
    void unlink();
    void reset() {}
    // Corners around the quad, in either direction.
    void set_corners(const D3DVECTOR& p0, const D3DVECTOR& p1, const D3DVECTOR& p2,
                     const D3DVECTOR& p3);
    // Enters the portal into both sectors' lists; enter_x: the view may
    // pass into x. False, nothing changed, when either is null.
    bool link(SceneSector* x, uint8_t enter_x, SceneSector* y, uint8_t enter_y);
    SceneSector* other_sector(const SceneSector* s) const;
    // The view coming from s may pass, and the portal is in the camera.
    bool faces(const SceneSector* s, Camera* camera) const;
    bool in_camera(Camera* camera) const;
    // False when the box lies wholly behind one of the planes.
    bool all_in_front(const D3DXPLANE* planes, int n) const;
    // The clip planes of the sector behind, narrowed to the outline; false
    // (out untouched) when the view cannot pass or n_in is above six.
    bool clip_planes(const SceneSector* s, Camera* camera, const D3DXPLANE* in, int n_in,
                     D3DXPLANE* out, int& n_out) const;
    // A copy of the camera narrowed to the opening by four clip planes.
    bool pass(const SceneSector* s, Camera* camera, Camera* copy) const;
};
