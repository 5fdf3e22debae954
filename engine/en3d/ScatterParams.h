// The atmospheric-scattering values the vertex shaders take: 25 floats,
// copied whole. The vertex-shader builder keeps one record and the light
// system fills it by the time of day (12..24; 24 holds its sun angle in
// degrees).
#pragma once

struct ScatterParams
{
    static constexpr int count = 25;
    static constexpr int sun_dir = 12;
    static constexpr int sun_colour = 15;
    static constexpr int sun_intensity = 18;
    static constexpr int rayleigh = 19; // 19..23: the five blended factors
    static constexpr int extinction = 23;
    static constexpr int sun_angle = 24;

    float v[count];

    // Elements 0 to 23 to their defaults; 24 is left as it is.
    void init();
    void reset() { init(); }
};
static_assert(sizeof(ScatterParams) == 100);
