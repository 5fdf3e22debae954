/*
 * Reads the game clock to pick a history slot and to fill a 30- or 365-day window from two
 * periods' figures.
 */
#include "firms/MoneyBooks.h"

#include "en/GameClock.h"

#include <algorithm>

namespace money_books {

int32_t month_slot()
{
    return std::clamp(game_clock.month_mod12, 0, months - 1);
}

float expense_of(const float (&c)[categories])
{
    return c[1] + c[2] + c[3] + c[4] + c[5] + c[8];
}

float estimate_30(float now, float last)
{
    if (game_clock.day - game_clock.first_day < 30)
        return now;
    const int32_t d = std::min(game_clock.month_day, 30);
    // On month day 12 with last 300, 300 * 18 / 30 = 180 is added to now.
    return now + last * static_cast<float>(30 - d) / 30.0f;
}

float estimate_365(float now, float last)
{
    if (game_clock.day - game_clock.first_day < 365)
        return now;
    const int32_t y = std::min(game_clock.year_day, 365);
    return now + last * static_cast<float>(365 - y) / 365.0f;
}

} // namespace money_books
