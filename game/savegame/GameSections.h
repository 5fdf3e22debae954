// The sections of the saved game's body whose passes live with the save
// game: the application state, the game record and the economy index, and
// the slot passes of the lists whose objects save only themselves.
#pragma once

#include <cstdint>

class File;

bool save_app_state(File& file);
bool load_app_state(File& file);
bool save_game_record(File& file);
bool load_game_record(File& file);
bool save_economy(File& file);
bool load_economy(File& file);
bool save_towns(File& file);
bool load_towns(File& file);
bool save_items(File& file);
bool load_items(File& file);
bool save_lifts(File& file);
bool load_lifts(File& file);
bool save_stairs(File& file);
bool load_stairs(File& file);
bool save_item_sets(File& file);
bool load_item_sets(File& file);
bool save_floors(File& file);
bool load_floors(File& file);
bool save_firms(File& file);
bool load_firms(File& file);
bool save_groups(File& file);
bool load_groups(File& file);
bool save_units(File& file);
bool load_units(File& file);
bool save_staff(File& file);
bool load_staff(File& file);

namespace game_sections {
constexpr int32_t count = 31;
// Section n (1-based) alone, without its separator: for tests and tools.
bool save_section(int32_t n, File& file);
bool load_section(int32_t n, File& file);
} // namespace game_sections
