/*
 * Carries the common part of the file list screens: derived screens supply the row factory and the
 * test for a valid selection. Rows write clicks straight into the screen's selected and
 * double_clicked, and update() enables the buttons from the selection.
 */
#include "screens/i_filelistscreen.h"

FileListScreen::~FileListScreen()
{
    FileListScreen::release();
}

bool FileListScreen::create_list(uint32_t parent, const char* screen, const char* act,
                                 const char* make_new, RowFactory factory)
{
    if (!create_dialog(screen, parent))
        return false;
    find_controls(dialog, screen, act, make_new);
    list.init(factory, window, slider, up, down, 0, 0, 0);
    return true;
}

void FileListScreen::release()
{
    list.release();
    clear_controls();
    pending = pending_none;
    selected = 0;
    double_clicked = 0;
    modal.lower();
    Menu::release();
    popup.release();
}

void FileListScreen::update()
{
    if (!is_visible() || !dialog)
        return;
    update_controls();
}

void FileListScreen::rows_changed(int32_t count)
{
    // Cleared before the tick, so rows that compare themselves with the selection during it find
    // none.
    selected = 0;
    list.set_row_count(count);
    list.tick(this);
}

void FileListScreen::update_controls()
{
    enable_by_selection(valid_selection());
    popup.update();
}

void FileListScreen::ask_text(uint8_t what, const char* text, bool question)
{
    // Remembers what the question is about, since the popup's answer arrives in a later pass.
    pending = what;
    popup.create(0);
    popup.mode = question ? PopupDialog::mode_question : PopupDialog::mode_notice;
    popup.set_text(text);
}

void FileListRecord::release()
{
    button = 0;
    ListRecord::release();
}

void FileListRecord::process()
{
    FileListScreen* s = screen();
    if (!is_visible() || !s)
        return;
    file_row_input(button, entry(), s->selected, s->double_clicked);
}

void FileListRecord::highlight_on()
{
    mark_file_row(button, true);
}

void FileListRecord::highlight_off()
{
    mark_file_row(button, false);
}

void FileListRecord::mark_if_selected()
{
    // A row without a screen yet is drawn unmarked.
    const FileListScreen* s = screen();
    if (s && s->selected == entry())
        highlight_on();
    else
        highlight_off();
}
