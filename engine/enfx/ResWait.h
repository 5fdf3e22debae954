// The wait of the shared resources' blocking takes: 5 ms alertable sleeps
// with one load step each until the slot is idle, for at most 10 s, so a
// load that never ends cannot hang the game.
#pragma once

#include <cstdint>

namespace res_wait {

constexpr uint32_t nap_ms = 5;
constexpr uint32_t cap_ms = 10000;

// The clock and the sleep of the waits (tests put theirs in).
extern uint32_t (*clock)();
extern void (*nap)(uint32_t ms);

void report_timeout(const char* what);

// Steps until idle() holds; false after the cap, with an error box naming
// what was being loaded.
template <class Idle, class Step> bool until_idle(Idle idle, Step step, const char* what)
{
    const uint32_t began = clock();
    while (!idle()) {
        if (clock() - began >= cap_ms) {
            report_timeout(what);
            return false;
        }
        nap(nap_ms);
        step();
    }
    return true;
}

} // namespace res_wait
