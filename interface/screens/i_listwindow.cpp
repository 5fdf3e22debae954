#include "screens/i_listwindow.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

namespace {

constexpr int32_t key_escape = 27;

} // namespace

void process_list_window(Menu& window, ScrollList& list, uint32_t close_button)
{
    if (!window.is_visible())
        return;
    list.process();
    if (Menu::clicked(close_button)) {
        window.hide();
        return;
    }
    if (GameSys::current_key(input) == key_escape) {
        input.ev_char = 0;
        window.hide();
    }
}
