// Seam: the world around the shell's frame: the world view's input mode,
// the towns' frame steps, the layouts' ratings and the firms' ratings of
// the fast-forward step. Empty until the world is built.
#pragma once

namespace world_seams {

void view_input_update();
void towns_frame_step();
void towns_frame_customers();
void layouts_refresh_ratings();
void firms_update_ratings();

} // namespace world_seams
