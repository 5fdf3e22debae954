// A window of four consecutive points of a way and the smooth curve through
// the middle two: a cubic Hermite segment with Catmull-Rom tangents. The
// owner writes points, asks for tangents, evaluates the segment from P1
// (t = 0) to P2 (t = 1) and shifts the window at the segment's end. The
// record is 100 bytes as it is saved.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

#pragma pack(push, 1)
struct CurvePoints
{
    static constexpr int count = 4;

    D3DVECTOR points[count];
    D3DVECTOR tangents[count];
    uint8_t valid[count];

    // No point valid.
    void clear();
    // Nothing to free; the owner calls it at deinit.
    void release() {}
    // Tk from its neighbours; one without a valid neighbour on a side uses
    // itself there, so an end point gets half the one-sided difference. A
    // k outside 0..3 does nothing.
    void compute_tangent(int k);
    // Point, tangent and flag i move to i - 1; the last becomes zero.
    void shift();
    // The position and the derivative at t (t <= 0 gives P1, t >= 1 P2);
    // false, writing nothing, unless P1 and P2 are valid.
    bool evaluate(float t, D3DVECTOR& position, D3DVECTOR& tangent) const;
};
#pragma pack(pop)
static_assert(sizeof(CurvePoints) == 100, "the curve record is 100 bytes");
