// Registration of the game's definition tables in their load order, the one
// list that the game's data load and the cache build both use, so the two
// cannot drift apart. Sub-tables are registered by their parents' open.
#pragma once

// The unit animations "m_type" at that level (level 1 at engine start).
void register_unit_animations(int level);
// The person names, then the game's 55 tables at level 2, the texture
// sets last under the name "SET_T".
void register_game_tables();
