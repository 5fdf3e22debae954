// An angle in one byte, 256 units to the turn, as units, items and the
// camera store their headings. Every operation wraps modulo 256; sine and
// cosine come from a quarter-wave table, so they cost no floating-point call.
// Also here: the compass code (8 or 16 ways) from one grid point to another.
#pragma once

#include <cstdint>

class Angle8
{
public:
    Angle8() = default; // no initial value
    Angle8(int value) : a_(static_cast<uint8_t>(value)) {}

    void set(int value) { a_ = static_cast<uint8_t>(value); }
    uint8_t value() const { return a_; }

    // t turns, truncated toward zero.
    Angle8& from_turns(float t);
    float to_turns() const { return a_ / 256.0f; }
    // Rounded half away from zero.
    Angle8& from_radians(float r);
    float to_radians() const;
    // Truncated toward zero, so 360 degrees wraps to 0.
    Angle8& set_degrees(float d);
    float to_degrees() const { return a_ * 1.40625f; }
    Angle8& set_direction8(int n)
    {
        a_ = static_cast<uint8_t>(n * 32);
        return *this;
    }
    // The nearest of the 8 main directions (0 = towards -y, clockwise).
    int to_direction8() const { return ((a_ + 15) & 0xFF) >> 5; }

    Angle8 negate() const { return Angle8(256 - a_); }
    Angle8 add(Angle8 o) const { return Angle8(a_ + o.a_); }
    Angle8 sub(Angle8 o) const { return Angle8(a_ - o.a_); }
    Angle8& add_assign(int8_t step)
    {
        a_ = static_cast<uint8_t>(a_ + step);
        return *this;
    }
    Angle8& sub_assign(int8_t step)
    {
        a_ = static_cast<uint8_t>(a_ - step);
        return *this;
    }

    bool equals(Angle8 o) const { return a_ == o.a_; }
    bool not_equals(Angle8 o) const { return a_ != o.a_; }
    bool less(Angle8 o) const { return a_ < o.a_; }
    bool greater(Angle8 o) const { return a_ > o.a_; }
    bool not_less(Angle8 o) const { return a_ >= o.a_; }
    bool not_greater(Angle8 o) const { return a_ <= o.a_; }

    // Size of the angle either way round, 0 to 128.
    int magnitude() const { return a_ <= 128 ? a_ : 256 - a_; }
    // Shortest difference to another angle, 0 to 128.
    int distance(Angle8 o) const
    {
        const int d = a_ > o.a_ ? a_ - o.a_ : o.a_ - a_;
        return d > 128 ? 256 - d : d;
    }
    // Steps towards target the short way round; true (and exactly on target)
    // once it is within one step.
    bool turn_towards(Angle8 target, uint8_t step);

    float sin() const;
    float cos() const;
    // The nearest of 0 to 32 units (0 to 45 degrees) whose tangent is x.
    Angle8& from_tangent(float x);
    Angle8& from_vector(float u, float v);

    static constexpr int sine_entries = 65;    // sin of 0..64 units; 64 is exactly 1
    static constexpr int tangent_entries = 33; // tan of 0..32 units; 32 is exactly 1
    static const float* sine_table();
    static const float* tangent_table();

private:
    uint8_t a_;
};

static_assert(sizeof(Angle8) == 1, "stored as one byte");

// Direction from (x1, y1) to (x2, y2): 0 = -y, 1 = +x -y, 2 = +x, 3 = +x +y,
// 4 = +y, 5 = -x +y, 6 = -x, 7 = -x -y. Equal points give 0.
uint8_t direction8(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// As direction8, plus 8 to 15 for a main direction leaning by at least a
// fifth towards a side: 8 = -y leaning +x, 9 = +x leaning -y, 10 = +x
// leaning +y, 11 = +y leaning +x, 12 = +y leaning -x, 13 = -x leaning +y,
// 14 = -x leaning -y, 15 = -y leaning -x. Equal points give 8.
uint8_t direction16(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
