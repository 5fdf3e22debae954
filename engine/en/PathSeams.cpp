/*
 * Both calls only report their names to the trace hook.
 */
#include "en/PathSeams.h"

#include "en/SeamTrace.h"

namespace path_seams {

void navmesh_init_table()
{
    seam_trace("navmesh.init_table");
}
void navmesh_free_table()
{
    seam_trace("navmesh.free_table");
}

} // namespace path_seams
