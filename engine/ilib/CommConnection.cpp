/*
 * Readies a raw CommConnection record for use, whatever its memory held.
 */
#include "ilib/CommConnection.h"

#include "win32/Clock.h"

#include <cstring>

void CommConnection::clear()
{
    std::memset(this, 0, sizeof *this);
    queue.clear();
    store.clear();
    last_send = last_completion = plat::get_tick_count();
}
