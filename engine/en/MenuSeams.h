// Seam: the interface's menus (the menu manager, the menus' frame hooks of
// the detail windows and the front-end screens, and screen 3's pause
// toggle). Empty until the interface is built: no menu exists or shows.
#pragma once

#include <cstdint>

namespace menu_seams {

void update();
void tick(int value);
void process();
void init();
void release();
void show(int menu);
void hide(int menu);
bool visible(int menu);
void set_refresh(int menu);
// The frame hook of one menu (27, 28, 38, 25, 33, 60, 21, 30).
void frame_hook(int menu);
// The byte that screen 3's menu flips.
uint8_t screen3_pause_toggle();

} // namespace menu_seams
