// What the game, firm and layout file screens share: a scroll list of file
// rows, a selection, the double-click kept for the screen's pass, a popup
// that asks before an act, and the modal hold while the screen is shown.
// A row is a button over its columns; a click selects the row's entry.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "menu/i_scrolllist.h"
#include "screens/i_filescreen.h"

#include <cstdint>

class FileListScreen : public Menu, public FileScreenControls
{
public:
    enum : uint8_t
    {
        pending_none = 0,
        pending_delete = 1,
        pending_act = 2, // load, or overwrite
    };

    ScrollList list;
    PopupDialog popup;
    uint8_t pending = pending_none;
    int32_t selected = 0; // entry number, 0 none
    // A double-click on a row, acted on after the list's pass: 0 none.
    int32_t double_clicked = 0;
    ModalHold modal;

    ~FileListScreen() override;

    void release() override;
    // A selection of an entry of the list.
    virtual bool valid_selection() const = 0;
    // While shown: delete and act enabled by the selection, the popup
    // refreshed.
    void update();

protected:
    // The screen's dialog, its controls and the list by the screen's names.
    bool create_list(uint32_t parent, const char* screen, const char* act, const char* make_new,
                     RowFactory factory);
    // Delete and act enabled by the selection, the popup refreshed.
    void update_controls();
    // The popup's question (or a notice), its answer for what.
    void ask_text(uint8_t what, const char* text, bool question = true);
    // The list of count rows made again; every change clears the selection,
    // so that no button acts on another entry.
    void rows_changed(int32_t count);
};

class FileListRecord : public ListRecord
{
public:
    const char* prefix = nullptr; // the row's description name
    uint32_t button = 0;

    explicit FileListRecord(const char* row_name) : prefix(row_name) {}

    void release() override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;

    // The entry the row shows, 0 none.
    virtual int32_t entry() const = 0;
    // The screen whose selection the row's clicks change; none before the
    // first tick.
    virtual FileListScreen* screen() const = 0;

protected:
    // Marked while its entry is the screen's selection.
    void mark_if_selected();
};
