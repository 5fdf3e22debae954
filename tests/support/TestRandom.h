// The one source of randomness for tests: seeded, so a failing case comes back
// on every run and every machine. The draws are computed here rather than by
// the standard distributions, whose results differ between libraries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

class TestRandom
{
public:
    explicit TestRandom(uint32_t seed) : gen(seed) {}

    uint32_t next() { return static_cast<uint32_t>(gen()); }
    uint32_t operator()() { return next(); }

    // A whole number in lo..hi, both included.
    int32_t range(int32_t lo, int32_t hi)
    {
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        return static_cast<int32_t>(lo + static_cast<int64_t>(next() % span));
    }

    // A number below n (n > 0).
    uint32_t below(uint32_t n) { return next() % n; }

    // A real number in lo..hi.
    float real(float lo, float hi)
    {
        const double unit = next() / 4294967296.0;
        return static_cast<float>(lo + (hi - lo) * unit);
    }

    bool coin() { return (next() & 1u) != 0; }

    template <class It> void shuffle(It first, It last)
    {
        const auto n = std::distance(first, last);
        for (auto i = n - 1; i > 0; --i)
            std::swap(first[i], first[static_cast<std::ptrdiff_t>(below(uint32_t(i + 1)))]);
    }

private:
    std::mt19937 gen;
};
