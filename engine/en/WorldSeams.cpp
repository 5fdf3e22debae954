/*
 * Each per-frame or rating step passes its name to seam_trace and returns, so no state changes
 * here and call order has no effect on this code.
 */
#include "en/WorldSeams.h"

#include "en/SeamTrace.h"

namespace world_seams {

void view_input_update()
{
    seam_trace("view_input.update");
}
void towns_frame_step()
{
    seam_trace("towns.frame_step");
}
void towns_frame_customers()
{
    seam_trace("towns.frame_customers");
}
void layouts_refresh_ratings()
{
    seam_trace("layouts.refresh_ratings");
}
void firms_update_ratings()
{
    seam_trace("firms.update_ratings");
}

} // namespace world_seams
