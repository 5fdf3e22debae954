// Seam: what the main loop and the entry ask of the firm exchange client
// and server (the host switch of the command line is FirmClientSeams.h).
// Until they are built the polls do no work and no restart is asked.
#pragma once

#include <cstdint>

namespace firm_seams {

// Each serves its transport for at most ms; true when it did work.
bool server_poll(uint32_t ms);
bool client_poll(uint32_t ms);
// True when a fetched firm needs a new game.
bool restart_requested();
void client_close();

} // namespace firm_seams
