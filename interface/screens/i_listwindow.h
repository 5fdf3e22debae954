// The input of a window that is one scroll list with a close button: the
// rows' input, then the close button or Esc (consumed) hides the window.
#pragma once

#include <cstdint>

class Menu;
class ScrollList;

void process_list_window(Menu& window, ScrollList& list, uint32_t close_button);
