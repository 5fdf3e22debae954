// Sets the game's shared generator so that its next 15-bit draw is r: the
// seed whose successor carries r in bits 16..30. Tests that need one exact
// pick of a weighted draw use it instead of searching for a seed; when
// other draws come first, seed_draw_after lets that many go by.
#pragma once

#include "ilib/Misc.h"

#include <cstdint>

inline void seed_draw_after(int32_t skipped, uint32_t r)
{
    constexpr uint32_t a = 22695477u;
    uint32_t inverse = a; // Newton's steps double the bits right each time
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - a * inverse;
    uint32_t seed = (r & 0x7FFFu) << 16;
    for (int32_t i = 0; i <= skipped; ++i)
        seed = (seed - 1u) * inverse;
    misc.set_seed(seed);
}

inline void seed_next_draw(uint32_t r)
{
    seed_draw_after(0, r);
}
