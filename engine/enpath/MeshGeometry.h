// Plane geometry shared by the navigation mesh, its search, its point lists
// and its builder: integer and float 2D vectors, segment crossings and
// distances.
#pragma once

#include <cstdint>

// A number held to the 32-bit range before it becomes an integer (NaN is
// 0): values from files and far positions must not overflow the cast.
inline int32_t clamp_to_int(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

struct IntVec2
{
    int32_t x, y;
};

struct FloatVec2
{
    float x, y;
};

IntVec2 vec2_add(IntVec2 a, IntVec2 b);
IntVec2 vec2_sub(IntVec2 a, IntVec2 b);
// Each product truncated toward 0.
IntVec2 vec2_scale(IntVec2 a, float f);
int64_t vec2_dot(IntVec2 a, IntVec2 b);
int64_t vec2_length_sq(IntVec2 a);

// Per axis the distance to the nearer bound when outside, 0 inside.
int64_t box_distance_sq_2d_int(IntVec2 p, IntVec2 lo, IntVec2 hi);
float box_distance_sq_2d(float px, float py, float x0, float y0, float x1, float y1);
float box_distance_sq_3d(const float p[3], const float lo[3], const float hi[3]);

// Lines A-B and C-D: the crossing lies at q / p along A-B and r / p along
// C-D, with p made non-negative; true when p is not 0.
bool segment_intersect_int(IntVec2 a, IntVec2 b, IntVec2 c, IntVec2 d, int64_t& p, int64_t& q,
                           int64_t& r);
bool segment_intersect_float(FloatVec2 a, FloatVec2 b, FloatVec2 c, FloatVec2 d, float& p, float& q,
                             float& r);
// The same for the line A-B and the segment C-D; returns the denominator.
int64_t line_crossing_int(IntVec2 a, IntVec2 b, IntVec2 c, IntVec2 d, int64_t& q, int64_t& r);
float line_crossing_float(FloatVec2 a, FloatVec2 b, FloatVec2 c, FloatVec2 d, float& q, float& r);
// The sign of a / b - c / d for positive b and d.
int compare_fractions(int64_t a, int64_t b, int64_t c, int64_t d);
// Squared distance from p to the segment A-B.
float segment_distance_sq_float(FloatVec2 a, FloatVec2 b, FloatVec2 p);
