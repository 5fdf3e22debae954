/*
 * Supplies the default clock, the alertable sleep and the timeout message box for the wait
 * template, the first two through replaceable function pointers.
 */
#include "enfx/ResWait.h"

#include "ilib/ErrorHandler.h"
#include "win32/Clock.h"
#include "win32/Sync.h"

namespace res_wait {

namespace {

void alertable_sleep(uint32_t ms)
{
    plat::sleep_ex(ms, true);
}

} // namespace

uint32_t (*clock)() = plat::get_tick_count;
void (*nap)(uint32_t) = alertable_sleep;

void report_timeout(const char* what)
{
    error_handler.error_box("Loading %s did not finish in time.", what ? what : "");
}

} // namespace res_wait
