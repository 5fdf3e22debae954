// Seam: path finding's navigation-mesh slot table (start and stop hooks
// that do nothing in the system too).
#pragma once

namespace path_seams {

void navmesh_init_table();
void navmesh_free_table();

} // namespace path_seams
