/*
 * Implements the float angle by bringing results back through wrap, so that comparing and stepping
 * can work on plain fractions. Vectors go through set_radians.
 */
#include "ilib/AngleF.h"

#include <cmath>

float AngleF::wrap(float f)
{
    float whole;
    // modf keeps the sign, so -1.25 leaves -0.25, which becomes 0.75.
    float frac = std::modf(f, &whole);
    if (frac < 0.0f) {
        frac += 1.0f;
        // A tiny negative fraction rounds up to a whole turn, which is 0.
        if (frac >= 1.0f)
            frac = 0.0f;
    }
    return frac;
}

AngleF& AngleF::set_radians(float r)
{
    f_ = wrap(static_cast<float>(r / 6.283185307179586));
    return *this;
}

AngleF& AngleF::set_degrees(float d)
{
    f_ = wrap(d / 360.0f);
    return *this;
}

int AngleF::to_direction8() const
{
    // The remainder folds the top half-sector back: 0.95 gives 8.1, floored to 8, then 0.
    return static_cast<int>(std::floor(f_ * 8.0f + 0.5f)) % 8;
}

AngleF& AngleF::add_assign(AngleF o)
{
    float whole;
    // Needs no correction for negatives as long as neither operand is negative.
    f_ = std::modf(f_ + o.f_, &whole);
    return *this;
}

float AngleF::distance(AngleF o) const
{
    float d = f_ > o.f_ ? f_ - o.f_ : o.f_ - f_;
    return d > 0.5f ? 1.0f - d : d;
}

bool AngleF::turn_towards(AngleF target, float step)
{
    const float t = target.f_;
    // Written as a negation so that a NaN distance also ends the turn on the target.
    if (!(distance(target) > step)) {
        f_ = t;
        return true;
    }
    bool up = f_ >= t ? f_ - t > 0.5f : !(t - f_ > 0.5f);
    f_ = wrap(up ? f_ + step : f_ - step);
    return false;
}

float AngleF::sin() const
{
    return std::sin(f_ * 6.2831855f);
}

float AngleF::cos() const
{
    return std::cos(f_ * 6.2831855f);
}

AngleF& AngleF::from_vector(float u, float v)
{
    return set_radians(std::atan2(v, u));
}
