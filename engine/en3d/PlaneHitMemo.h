// Hit tests asked again every frame with the same segment (the ground under
// the pointer, the ground under the camera): each plane's answer is kept with
// what it was worked out from, and given again while the segment, the plane's
// geometry version, its arrays and its placement are unchanged.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <vector>

class Plane;

class PlaneHitMemo
{
public:
    // Plane::hit_test's answer, worked out anew only when something it reads
    // changed since the plane was last asked here.
    int hit_test(const Plane& plane, float& t, const D3DVECTOR& start, const D3DVECTOR& end,
                 uint8_t two_sided);
    // How many answers were worked out rather than kept (for tests).
    uint64_t tests_run() const { return tests_run_; }
    void clear() { kept_.clear(); }

private:
    struct Answer
    {
        const Plane* plane = nullptr;
        const Plane* geometry = nullptr;
        uint64_t version = 0, geometry_version = 0;
        const void* vertices = nullptr;
        const void* indices = nullptr;
        int32_t vertex_count = 0, primitive_count = 0;
        int8_t format = 0;
        int32_t world_space = 0;
        bool placed = false; // tested through its first frame's world matrix
        D3DMATRIX world{};
        D3DVECTOR start{}, end{};
        uint8_t two_sided = 0;
        int result = 0;
        float t = 0.0f;
    };
    static Answer key_of(const Plane& plane, const D3DVECTOR& start, const D3DVECTOR& end,
                         uint8_t two_sided);
    static bool same(const Answer& a, const Answer& b);

    std::vector<Answer> kept_;
    uint64_t tests_run_ = 0;
};
