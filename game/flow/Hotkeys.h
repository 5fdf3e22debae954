// The keyboard shortcuts of the game screen: speeds, time advance, views,
// floor display modes, build-mode lists, menus and screens, photos, and in
// cheat mode the Ctrl keys that give money, medals and unlocks. The shell's
// per-frame input step runs hotkey_dispatch once, after the tutorial.
#pragma once

#include <cstdint>

// Key codes of the frame's key: characters as themselves, function and
// paging keys as their scan code × 256.
namespace HotkeyCode {
inline constexpr int32_t backspace = 8;
inline constexpr int32_t tab = 9;
inline constexpr int32_t enter = 13;
inline constexpr int32_t f1 = 0x3b00;
inline constexpr int32_t f4 = 0x3e00;
inline constexpr int32_t f5 = 0x3f00;
inline constexpr int32_t f6 = 0x4000;
inline constexpr int32_t f7 = 0x4100;
inline constexpr int32_t f8 = 0x4200;
inline constexpr int32_t f9 = 0x4300;
inline constexpr int32_t f10 = 0x4400;
inline constexpr int32_t f11 = 0x5700;
inline constexpr int32_t f12 = 0x5800;
inline constexpr int32_t page_up = 0x4900;
inline constexpr int32_t page_down = 0x5100;
} // namespace HotkeyCode

// Runs the shortcut of the frame's key, then the cheat keys.
void hotkey_dispatch();
// The game screen, and while a modal menu is up only with the information
// menu showing.
bool hotkey_guard();
// The game screen without a modal menu.
bool hotkey_capture_allowed();
// Ctrl with the letter (Shift ignored, Alt not held), in cheat mode only;
// true when one acted.
bool hotkey_cheats();

void hotkey_news_box();
void hotkey_apply_item();
void hotkey_item_menu();
void hotkey_open_item_menu();
// With a bought land selected, or a land floor focused: the land mode menu.
void hotkey_land_mode();
void hotkey_apply_layout();
void hotkey_view_duzav();
void hotkey_toggle_bottom_menu();
void hotkey_load_game();
void hotkey_message_log();
void hotkey_options();
void hotkey_capture();
void hotkey_view_outside();
void hotkey_floor_mode(int32_t mode);
void hotkey_save_game();
void hotkey_view_floor();
void hotkey_info_menu();
// The information menu on the score and goals (page 1) or score (page 0); not in a sandbox.
void hotkey_score_page(int8_t page);
// The information menu on the current hotel's details, the hotel at the camera
// chosen first in the town view.
void hotkey_duzav_info();
void hotkey_market_research();
void hotkey_select_duzav();
// The lists of the current hotel's guests, staff and rooms.
void hotkey_customer_list();
void hotkey_staff_list();
void hotkey_room_list();
void hotkey_focus_duzav();
// The system menu's save-layout and load-layout screens.
void hotkey_save_layout();
void hotkey_load_layout();
// The week skip: every firm's staff check and floor steps, the remedied
// opinions dropped, then the time advance to seven days on.
void hotkey_time_advance();
// The floor edit's selection (its room area, else its layout, else its
// floor) steps the texture of surface 0, 1 or 4, or its texture set, to the
// previous (-1) or next (+1) allowed row.
void hotkey_cycle_surface(int32_t kind, int32_t direction);
void hotkey_surface_action(int32_t direction);
// The last (-1) or first (+1) guest of the focused floor's hotel in the unit
// detail window, while that window is closed.
void hotkey_step_unit(int32_t direction);
// The selection's (a room area's, else a layout's) three textures become the
// defaults of its room kind, with a notice.
void hotkey_default_texture();
