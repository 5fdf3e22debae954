// An angle as a float fraction of a turn, kept in [0, 1) by wrapping after
// every operation, for headings that need more than a byte's resolution.
#pragma once

#include <cstdint>

class AngleF
{
public:
    AngleF() = default; // no initial value
    AngleF(float fraction) : f_(wrap(fraction)) {}

    void set(float fraction) { f_ = wrap(fraction); }
    float value() const { return f_; }

    AngleF& set_radians(float r);
    float to_radians() const { return f_ * 6.2831855f; }
    AngleF& set_degrees(float d);
    float to_degrees() const { return f_ * 360.0f; }
    // n eighths of a turn; not wrapped.
    AngleF& set_direction8(int8_t n)
    {
        f_ = n * 0.125f;
        return *this;
    }
    // The nearest of the 8 main directions, 0 to 7.
    int to_direction8() const;

    AngleF negate() const { return AngleF(-f_); }
    AngleF add(AngleF o) const { return AngleF(f_ + o.f_); }
    AngleF sub(AngleF o) const { return AngleF(f_ - o.f_); }
    AngleF& add_assign(AngleF o);
    AngleF& sub_assign(AngleF o)
    {
        f_ = wrap(f_ - o.f_);
        return *this;
    }

    bool equals(AngleF o) const { return f_ == o.f_; }
    bool not_equals(AngleF o) const { return f_ != o.f_; }
    bool less(AngleF o) const { return f_ < o.f_; }
    bool greater(AngleF o) const { return f_ > o.f_; }
    bool not_less(AngleF o) const { return f_ >= o.f_; }
    bool not_greater(AngleF o) const { return f_ <= o.f_; }

    // Size of the angle either way round, 0 to 0.5.
    float magnitude() const { return f_ > 0.5f ? 1.0f - f_ : f_; }
    // Shortest difference to another angle, 0 to 0.5.
    float distance(AngleF o) const;
    // Steps towards target the short way round; true (and exactly on target)
    // once it is within one step.
    bool turn_towards(AngleF target, float step);

    float sin() const;
    float cos() const;
    AngleF& from_vector(float u, float v);

    // The fractional part, moved up by one turn when negative.
    static float wrap(float f);

private:
    float f_;
};

static_assert(sizeof(AngleF) == 4, "stored as one float");
