/*
 * Each call only hands its own name to seam_trace; the level arguments are unnamed and ignored.
 */
#include "en/TableSeams.h"

#include "en/SeamTrace.h"

namespace table_seams {

void create_registry()
{
    seam_trace("tables.create_registry");
}
void register_unit_animations(int)
{
    seam_trace("tables.register");
}
void load_level(int)
{
    seam_trace("tables.load_level");
}
void unload()
{
    seam_trace("tables.unload");
}

} // namespace table_seams
