#include "screens/i_listwindow.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/FirmList.h"
#include "ilib/FormatText.h"

#include <string>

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

bool FirmListWindow::create_window(const char* name, uint32_t parent, RowFactory factory)
{
    release();
    if (!create_dialog(name, parent))
        return false;
    const std::string n = name;
    panel_group = find_in(dialog, (n + "PanelGroup").c_str());
    list.init(factory, find_in(panel_group, (n + "PanelGroupWindow").c_str()),
              find_in(panel_group, (n + "PanelGroupSlider").c_str()),
              find_in(panel_group, (n + "PanelGroupUp").c_str()),
              find_in(panel_group, (n + "PanelGroupDown").c_str()), 0, 0, 0);
    close_button = find_in(dialog, (n + "CloseButton").c_str());
    title_text = find_in(dialog, (n + "TitleText").c_str());
    entries.clear();
    return true;
}

void FirmListWindow::release()
{
    panel_group = close_button = title_text = 0;
    list.release();
    Menu::release();
    entries.clear();
    listed_firm = 0;
}

void FirmListWindow::refresh(const char* section, const char* title_key)
{
    if (firm_list.get(listed_firm)) {
        list.set_row_count(static_cast<int32_t>(entries.size()));
        list.tick(this);
    }
    const char* title = section_text(section, title_key);
    set_control_text(title_text,
                     format_text(title ? title : "", static_cast<int32_t>(entries.size())));
}

bool FirmListRow::create_row(const char* name, uint32_t parent)
{
    if (!create_row_dialog(name, parent))
        return false;
    ListRecord::create(parent);
    background = find_in(dialog, (std::string(name) + "_BG").c_str());
    return true;
}

void FirmListRow::release()
{
    background = 0;
    ListRecord::release();
}

bool FirmListRow::take_double_press()
{
    DialogObject* bg = object_of(background);
    if (!is_visible() || !bg)
        return false;
    const bool pressed = bg->left_double_press();
    if (bg->mouse_over())
        highlight_on();
    else
        highlight_off();
    return pressed;
}

void FirmListRow::highlight_on()
{
    if (DialogObject* bg = object_of(background))
        bg->set_option_flag1(true);
}

void FirmListRow::highlight_off()
{
    if (DialogObject* bg = object_of(background))
        bg->set_option_flag1(false);
}

void FirmListRow::set_text_look(uint32_t control, uint32_t set)
{
    DialogText* t = nullptr;
    if (dialog_manager.find_text(control, t))
        t->set_active_set(set);
}
