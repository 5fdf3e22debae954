// The game's definition data, loaded at every game start and freed at its
// end. The engine start has made the table registry and read level 1.
#pragma once

#include <cstdint>

class Game
{
public:
    static constexpr int32_t help_text_size = 1024;
    // The company name and code the player chose for the game; the front
    // end sets them, empty until then.
    static char company_name[31];
    static char company_code[9];
    // The sentence the build-mode interface shows at the cursor: why the
    // last check refused.
    static char help_text[help_text_size + 1];
    // Copies at most help_text_size characters; null empties it.
    static void set_help_text(const char* text);
    // The in-use sentence of code 5..10 of section "HELPMESSAGE"; other
    // codes change nothing.
    static void show_in_use_help(int32_t code);
    // An item's help of section "HELPMESSAGE": code 3 "DuplicatedItemType"
    // with the label of the room area's kind (the room's kind without an
    // area) and the item type's name, code 4 "NotFacingAnotherItem"; other
    // codes change nothing.
    static void show_item_help(int32_t code, int32_t item_def, int32_t room, int32_t room_area);

    // The game texts, the definition tables of level 2 in their order read
    // from their caches, then the item statistics that need every table and
    // every appended definition: average costs, qualities, room-kind counts.
    static void load_data();
    // Every table level unloaded, and the registry with them.
    static void free_data();

    // Every game system initialised in its fixed order (the menu manager
    // second), and freed in about the reverse order. The game cycle builds
    // them; until then they do nothing.
    static void init_systems() {}
    static void free_systems() {}
    // The room kinds the player must still unlock, and unlocking one (with
    // payment when asked). The game's rules fill them; until then every
    // kind is unlocked.
    static bool is_room_type_locked(int32_t) { return false; }
    static void unlock_room_type(int32_t, bool) {}
    // A new game on 1 January 2009 at 08:00 in the town of that table row.
    static void new_game_in_town(int32_t town_row) { (void)town_row; }
};
