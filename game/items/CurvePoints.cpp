/*
 * Moves a four-point window along a way and works out the curve between its middle points. The
 * valid flags decide what takes part: a tangent reaches only to valid neighbours, and the segment
 * is evaluated only when both its ends are valid. Tangents do not follow the points by themselves,
 * so they must be computed again after a point or flag changes.
 */
#include "items/CurvePoints.h"

#include <cstring>

void CurvePoints::clear()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void CurvePoints::compute_tangent(int k)
{
    if (k < 0 || k >= count) {
        return;
    }
    const int prev = k - 1 >= 0 && valid[k - 1] ? k - 1 : k;
    const int next = k + 1 < count && valid[k + 1] ? k + 1 : k;
    const D3DVECTOR& a = points[prev];
    const D3DVECTOR& b = points[next];
    tangents[k] = {(b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f, (b.z - a.z) * 0.5f};
}

void CurvePoints::shift()
{
    for (int i = 1; i < count; ++i) {
        points[i - 1] = points[i];
        tangents[i - 1] = tangents[i];
        valid[i - 1] = valid[i];
    }
    // The last slot stays invalid until the owner fills it. Tangent 2 is still the one computed
    // for the end point, so it needs computing again then.
    points[count - 1] = {};
    tangents[count - 1] = {};
    valid[count - 1] = 0;
}

bool CurvePoints::evaluate(float t, D3DVECTOR& position, D3DVECTOR& tangent) const
{
    if (!valid[1] || !valid[2]) {
        return false;
    }
    if (t <= 0.0f) {
        position = points[1];
        tangent = tangents[1];
        return true;
    }
    if (t >= 1.0f) {
        position = points[2];
        tangent = tangents[2];
        return true;
    }
    const float t2 = t * t;
    const float t3 = t2 * t;
    // At t = 0.5 the weights h00, h10, h01 and h11 are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    const float d00 = 6 * t2 - 6 * t, d10 = 3 * t2 - 4 * t + 1;
    const float d01 = -6 * t2 + 6 * t, d11 = 3 * t2 - 2 * t;
    const D3DVECTOR &p1 = points[1], &p2 = points[2], &m1 = tangents[1], &m2 = tangents[2];
    position = {h00 * p1.x + h10 * m1.x + h01 * p2.x + h11 * m2.x,
                h00 * p1.y + h10 * m1.y + h01 * p2.y + h11 * m2.y,
                h00 * p1.z + h10 * m1.z + h01 * p2.z + h11 * m2.z};
    tangent = {d00 * p1.x + d10 * m1.x + d01 * p2.x + d11 * m2.x,
               d00 * p1.y + d10 * m1.y + d01 * p2.y + d11 * m2.y,
               d00 * p1.z + d10 * m1.z + d01 * p2.z + d11 * m2.z};
    return true;
}
