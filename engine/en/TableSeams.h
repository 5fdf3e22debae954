// Seam: the game's definition tables (the registry of three levels, the
// unit animation table at level 1). Empty until the tables are built.
#pragma once

namespace table_seams {

void create_registry();
void register_unit_animations(int level);
void load_level(int level);
void unload();

} // namespace table_seams
