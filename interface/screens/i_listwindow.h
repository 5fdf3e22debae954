// What the hotel's list windows share. process_list_window is the input of
// a window that is one scroll list with a close button: the rows' input,
// then the close button or Esc (consumed) hides the window. FirmListWindow
// is such a window over one firm's objects, rebuilt in every visible frame,
// its controls named after its dialog; FirmListRow a row whose background
// takes the double click and the highlight.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <vector>

void process_list_window(Menu& window, ScrollList& list, uint32_t close_button);

class FirmListWindow : public Menu
{
public:
    ScrollList list;
    std::vector<int32_t> entries; // row n shows entry n
    uint32_t panel_group = 0, close_button = 0, title_text = 0;
    int32_t listed_firm = 0; // set by its opener; 0 none

    void release() override;
    void process() override { process_list_window(*this, list, close_button); }

protected:
    // The dialog of the name and its "PanelGroup" (with "Window", "Slider",
    // "Up" and "Down"), "CloseButton" and "TitleText".
    bool create_window(const char* name, uint32_t parent, RowFactory factory);
    // After the entries were rebuilt: the rows (only while the firm exists)
    // and the title with the count.
    void refresh(const char* section, const char* title_key);
};

class FirmListRow : public ListRecord
{
public:
    uint32_t background = 0;

    void release() override;
    void highlight_on() override;
    void highlight_off() override;

protected:
    // The row's dialog of the name and its background name + "_BG".
    bool create_row(const char* name, uint32_t parent);
    // True on a double press of the background; the highlight follows the
    // pointer in any case.
    bool take_double_press();
    // The text set a text control shows.
    static void set_text_look(uint32_t control, uint32_t set);
};
