// Misc: the random numbers and chances.
#include "ilib/Misc.h"

#include "win32/Clock.h"

#include <cstdint>

uint32_t Misc::next_r()
{
    // The unsigned state wraps modulo 2^32 by design; bits 16 to 30 become the result, 0..32767.
    seed_ = seed_ * 22695477u + 1u;
    return (seed_ >> 16) & 0x7FFFu;
}

int32_t Misc::random(int32_t n)
{
    // Scales instead of taking a remainder: n = 100 and a draw of 16384 give 50. The result stays
    // below n while the product fits 32 bits, as it does up to n = 131072.
    return static_cast<int32_t>((static_cast<uint32_t>(n) * next_r()) >> 15);
}

int32_t Misc::random15()
{
    return static_cast<int32_t>(next_r());
}

int32_t Misc::random_step()
{
    next_r();
    return static_cast<int32_t>(seed_);
}

float Misc::random_unit()
{
    return static_cast<float>(next_r()) * (1.0f / 32768.0f);
}

float Misc::random_unit_closed()
{
    return static_cast<float>(next_r()) / 32767.0f;
}

int32_t Misc::random_range(int32_t a, int32_t b)
{
    double r = static_cast<double>(next_r());
    double span = static_cast<double>(b) - static_cast<double>(a);
    // Both ends can occur. Rounding to nearest gives each end about half the share of an inner
    // value.
    return static_cast<int32_t>(static_cast<int64_t>(a) +
                                static_cast<int64_t>(r / 32767.0 * span + 0.5));
}

float Misc::random_frange(float a, float b)
{
    return a + static_cast<float>(next_r()) / 32767.0f * (b - a);
}

void Misc::randomize()
{
    seed_ = static_cast<uint32_t>(plat::calendar_time());
}

int32_t Misc::start_chance()
{
    chance_threshold_ = random(100) + 1;
    chance_sum_ = 0;
    return chance_threshold_;
}

bool Misc::add_chance(int32_t n)
{
    chance_sum_ += n;
    // The sum must exceed the threshold: at 30, three adds of 10 fail and the fourth succeeds.
    return chance_sum_ > chance_threshold_;
}
