/*
 * Answers both polls and the restart question with false; closing only leaves a trace.
 */
#include "en/FirmSeams.h"

#include "en/SeamTrace.h"

namespace firm_seams {

bool server_poll(uint32_t)
{
    return false;
}
bool client_poll(uint32_t)
{
    return false;
}
bool restart_requested()
{
    return false;
}
void client_close()
{
    seam_trace("firm_client.close");
}

} // namespace firm_seams
