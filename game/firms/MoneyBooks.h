// What a firm and its group book alike: the clock's month slot, a month's
// expense out of its categories, and the 30- and 365-day figures that
// blend in the part of last month or last year still inside the window.
#pragma once

#include <cstdint>

namespace money_books {

constexpr int32_t months = 12;
constexpr int32_t categories = 9;

// The slot of the clock's month, 0..11.
int32_t month_slot();
// Every category but income (0) and the two that are no expense (6, 7).
float expense_of(const float (&c)[categories]);
// Within the game's first 30 (365) days only the figure so far counts.
float estimate_30(float now, float last);
float estimate_365(float now, float last);

} // namespace money_books
