/*
 * Implements the byte angle's conversions, table lookups and stepping, and the compass codes
 * between grid points. Sine and cosine share one quarter-wave table and from_tangent searches the
 * tangent table, both built together on first use. The direction functions use integers alone and
 * do not touch the tables.
 */
#include "ilib/Angle8.h"

#include <cmath>

namespace {

constexpr float two_pi_f = 6.2831855f;

struct Tables
{
    float sine[Angle8::sine_entries];
    float tangent[Angle8::tangent_entries];

    Tables()
    {
        constexpr double unit = 2.0 * 3.14159265358979323846 / 256.0;
        for (int i = 0; i < 64; ++i)
            sine[i] = static_cast<float>(std::sin(i * unit));
        // Entry 64 lets the falling quadrants read 64 - i even for i = 0, and is set by hand to be
        // exact.
        sine[64] = 1.0f;
        for (int i = 0; i < 32; ++i)
            tangent[i] = static_cast<float>(std::tan(i * unit));
        tangent[32] = 1.0f;
    }
};

// Built on first use and kept for the program's life.
const Tables& tables()
{
    static const Tables t;
    return t;
}

int64_t abs64(int64_t v)
{
    return v < 0 ? -v : v;
}

} // namespace

const float* Angle8::sine_table()
{
    return tables().sine;
}

const float* Angle8::tangent_table()
{
    return tables().tangent;
}

Angle8& Angle8::from_turns(float t)
{
    // Going through a 64-bit integer makes negative and large values wrap: -0.25 turns gives -64,
    // stored as 192. A direct cast of such a float to a byte would be undefined.
    a_ = static_cast<uint8_t>(static_cast<int64_t>(t * 256.0f));
    return *this;
}

Angle8& Angle8::from_radians(float r)
{
    float c = r * 256.0f / two_pi_f;
    a_ = static_cast<uint8_t>(std::llround(c));
    return *this;
}

float Angle8::to_radians() const
{
    return a_ * two_pi_f / 256.0f;
}

Angle8& Angle8::set_degrees(float d)
{
    // The factor is 256 / 360: 100 degrees gives 71.1, stored as 71, and -10 gives -7, stored as
    // 249.
    a_ = static_cast<uint8_t>(static_cast<int64_t>(d * 0.7111111f));
    return *this;
}

bool Angle8::turn_towards(Angle8 target, uint8_t step)
{
    const int t = target.a_;
    const int b = a_;
    if (distance(target) <= step) {
        a_ = target.a_;
        return true;
    }
    // Up is also right when the way down is longer than half a turn: from 250 to 10 in steps of 5
    // it goes 255, 4, 9, then 10. At exactly half a turn it moves towards the target's plain
    // value.
    bool up = b < t ? t - b <= 128 : b - t > 128;
    a_ = static_cast<uint8_t>(up ? b + step : b - step);
    return false;
}

float Angle8::sin() const
{
    const float* s = tables().sine;
    int i = a_ & 0x3F;
    // The top two bits choose the quadrant, the low six the place in it. For 80, i is 16 and the
    // result is s[48], the sine of 67.5 degrees, equal to that of 112.5.
    switch (a_ & 0xC0) {
    case 0x00:
        return s[i];
    case 0x40:
        return s[64 - i];
    case 0x80:
        return -s[i];
    default:
        return -s[64 - i];
    }
}

float Angle8::cos() const
{
    const float* s = tables().sine;
    int i = a_ & 0x3F;
    switch (a_ & 0xC0) {
    case 0x00:
        return s[64 - i];
    case 0x40:
        return -s[i];
    case 0x80:
        return -s[64 - i];
    default:
        return s[i];
    }
}

Angle8& Angle8::from_tangent(float x)
{
    const float* t = tables().tangent;
    int lo = 0;
    int hi = 32;
    // Narrows to two neighbouring entries, then takes the one with the closer tangent, the lower
    // on a tie. 0.5 lies between entries 18 and 19 and gives 19; x below 0 gives 0, above 1 gives
    // 32.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (x > t[mid])
            lo = mid;
        else
            hi = mid;
    }
    a_ = static_cast<uint8_t>(t[hi] - x >= x - t[lo] ? lo : hi);
    return *this;
}

Angle8& Angle8::from_vector(float u, float v)
{
    return from_radians(std::atan2(v, u));
}

// Offsets are taken in 64 bits so that distant 32-bit coordinates cannot overflow.
uint8_t direction8(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int64_t dx = abs64(int64_t(x2) - x1);
    const int64_t dy = abs64(int64_t(y2) - y1);
    const int64_t m = dx > dy ? dx : dy;
    // An axis wins when the other offset is at most half as large: (3, -10) gives 0, while (6, 10)
    // gives the diagonal 3.
    if (x2 == x1 || 2 * dx <= m)
        return y2 > y1 ? 4 : 0;
    if (2 * dy <= m)
        return x2 > x1 ? 2 : 6;
    if (x2 > x1)
        return y2 > y1 ? 3 : 1;
    return y2 > y1 ? 5 : 7;
}

uint8_t direction16(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int64_t ex = int64_t(x2) - x1;
    const int64_t ey = int64_t(y2) - y1;
    const int64_t ax = abs64(ex);
    const int64_t ay = abs64(ey);
    // Here an axis wins from a ratio of 3 to 2, so (6, 10) is no diagonal but 11. Equal points
    // also enter this branch and leave with 8.
    if (2 * ay >= 3 * ax) {
        if (ey <= 0) {
            // Leaning means the side offset is at least a fifth of the main one: (1, -4) passes as
            // -5 <= -4 and gives 8, (0, -4) fails both tests and gives 0.
            if (-5 * ex <= ey)
                return 8;
            if (5 * ex <= ey)
                return 15;
            return 0;
        }
        if (5 * ex >= ey)
            return 11;
        if (-5 * ex >= ey)
            return 12;
        return 4;
    }
    if (2 * ax >= 3 * ay) {
        if (ex <= 0) {
            if (-5 * ey <= ex)
                return 13;
            if (5 * ey <= ex)
                return 14;
            return 6;
        }
        if (5 * ey >= ex)
            return 10;
        if (-5 * ey >= ex)
            return 9;
        return 2;
    }
    if (ex > 0)
        return ey > 0 ? 3 : 1;
    return ey > 0 ? 5 : 7;
}
