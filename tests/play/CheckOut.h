// Steps of the play-throughs of a stay's end: a second front desk set up
// as the cashier, where parties check out and pay; the clock run at the
// fast speed while the player watches; and a watch over the inn's guests
// that sees each party check out at the desk, pay and leave.
#pragma once

#include "Player.h"
#include "Script.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace play::checkout {

// A front desk placed with its middle on the lobby's cell, double-clicked
// and set in its window to the role of that row (1 reception, 2 cashier).
Script desk_in_role(Player& p, int32_t x, int32_t y, int32_t role);

// The top bar's fast speed (not the fastest, which jumps the clock on)
// until the condition holds, at most that many frames; then the normal speed.
Script run_fast_until(Player& p, std::function<bool()> done, int max_frames, std::string what);

// The next day on which a stay of a party lodged in the player's inn ends
// (its first day plus its nights), today until the evening; 0 when none.
int32_t next_stay_end();

// What the watch saw of the inn's guests, frame by frame.
struct Departures
{
    struct Paid
    {
        int32_t unit = 0, amount = 0, bill = 0;
        // The group's cash rise and the money all guests paid in that frame.
        float cash_rise = 0.0f;
        int32_t paid_in_frame = 0;
        bool at_cashier = false, gone = false;
    };
    // Leads that paid while checking out.
    std::vector<Paid> paid;
    // Guests that began their check-out; leads gone after paying at the
    // cashier's desk; leads of lodged parties seen gone without a check-out
    // while watched closely.
    int32_t checking_out = 0, gone_after_paying = 0, gone_without = 0;
    // Guests checking out in the last frame watched.
    int32_t checking_out_now = 0;
    // Lead customers seen booked at and lodged in the inn.
    int32_t bookings = 0, arrivals = 0;
    float cash = 0.0f;
    // Set while the clock runs at a speed that shows every step of a
    // check-out (the fastest may jump over one).
    bool closely = false;

    // One frame's look at the inn's guests and the group's cash.
    void watch();
    // The figures for the log.
    std::string figures() const;

private:
    struct Seen
    {
        int32_t money = 0, bill = 0;
        bool lead = false, checking_out = false, at_cashier = false;
        int paid = -1; // its entry in paid
    };
    std::map<int32_t, Seen> guests_;
    std::map<int32_t, bool> booked_, lodged_;
    bool started_ = false;
};

} // namespace play::checkout
