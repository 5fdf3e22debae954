/*
 * Lets the player write a firm into a firm file: a list screen picks what to delete, overwrite or
 * add, and a box over it takes the description and does the write. The screen hands the box a firm
 * and a target file, and the box passes them on with the typed text when Save is clicked. The
 * screen runs the box from its own process and update, and reads its list again once the box has
 * closed. A yes to a question is carried out according to pending, which remembers what was asked.
 */
#include "screens/i_savefirmmenu.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/FirmFile.h"

namespace {

constexpr uint32_t key_esc = 27;
constexpr const char* section = "SAVEFIRM";

const char* text_of(const char* key)
{
    return screen_text(section, key);
}

} // namespace

// ---- SaveFirmBox

SaveFirmBox::SaveFirmBox()
{
    SaveFirmBox::release();
}

SaveFirmBox::~SaveFirmBox()
{
    SaveFirmBox::release();
}

bool SaveFirmBox::create(uint32_t parent)
{
    release();
    failure.hide();
    if (!create_dialog("SaveFirmBox", parent))
        return false;
    save_button = find_in(dialog, "SaveFirmBoxSaveButton");
    exit_button = find_in(dialog, "SaveFirmBoxExitButton");
    comment_input = find_in(dialog, "SaveFirmBoxCommentInputText");
    // The dialog can count as shown without show having been called, so the modal hold is taken
    // here as well.
    if (is_visible())
        modal.raise();
    return true;
}

void SaveFirmBox::release()
{
    save_button = exit_button = comment_input = 0;
    firm = target = 0;
    modal.lower();
    Menu::release();
    failure.release();
}

void SaveFirmBox::show()
{
    modal.raise();
    Menu::show();
}

void SaveFirmBox::hide()
{
    modal.lower();
    Menu::hide();
}

void SaveFirmBox::update()
{
    if (failure.dialog && failure.is_visible())
        failure.update();
    if (!is_visible() || !dialog)
        return;
    // The entry is kept as the input only while no failure notice lies over the box.
    if (!failure.dialog || !failure.is_visible())
        keep_box_input(dialog, comment_input);
}

void SaveFirmBox::set_comment(const char* text)
{
    set_control_text(comment_input, text ? text : "");
}

const char* SaveFirmBox::comment() const
{
    DialogText* t = nullptr;
    // A control that is not found, or has no text, gives an empty string, so callers never get
    // null.
    return dialog_manager.find_text(comment_input, t) && t->get_text() ? t->get_text() : "";
}

bool SaveFirmBox::save()
{
    return firm_file_library.save_firm(firm, comment(), target);
}

void SaveFirmBox::process()
{
    if (!is_visible() || !dialog)
        return;
    // While the notice is up the box reads neither Esc nor its buttons; only the notice is polled.
    if (failure.dialog && failure.is_visible()) {
        failure.poll_result();
        return;
    }
    if (input.ev_char == key_esc) {
        hide();
        // The key is used up here because SaveFirmMenu::process tests it again after running the
        // box, and would close the screen on the same press.
        input.ev_char = 0;
        return;
    }
    if (clicked(save_button)) {
        if (save()) {
            hide();
            return;
        }
        // Nothing was written: the box stays with what the player typed.
        failure.create(0);
        failure.mode = PopupDialog::mode_notice;
        failure.set_text(text_of("FirmSaveFailed"));
    } else if (clicked(exit_button)) {
        hide();
    }
}

// ---- SaveFirmMenu

SaveFirmMenu::SaveFirmMenu()
{
    SaveFirmMenu::release();
}

SaveFirmMenu::~SaveFirmMenu()
{
    SaveFirmMenu::release();
}

ListRecord* SaveFirmMenu::make_row(Menu&)
{
    return new FirmFileRecord("SaveFirmMenuPanelRecord", true);
}

bool SaveFirmMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    const bool made =
        create_screen(parent, "SaveFirmMenu", "SaveButton", "SaveNewButton", make_row);
    // The screen's own release made the box count as shown again.
    box.hide();
    return made;
}

void SaveFirmMenu::release()
{
    box.release();
    FirmFileScreen::release();
}

void SaveFirmMenu::update()
{
    box.update();
    FirmFileScreen::update();
}

int32_t SaveFirmMenu::entry_at(int32_t n) const
{
    // List positions count from 0 and files from 1: with 3 files, position 0 gives 1, position 2
    // gives 3, and position 3 gives 0 for no file.
    return n >= 0 && n < firm_file_library.count() ? n + 1 : 0;
}

void SaveFirmMenu::refresh_list()
{
    rows_changed(firm_file_library.count());
}

void SaveFirmMenu::open_box(int32_t target_file)
{
    // Creating the box releases it first, which sets firm and target to 0, so both are filled in
    // afterwards.
    box.create(0);
    box.target = target_file;
    box.firm = firm;
}

void SaveFirmMenu::process()
{
    if (!is_visible() || !dialog) {
        // A box left open over the closed screen still answers.
        box.process();
        return;
    }
    // Cleared before the rows run, so a double click left from an earlier call is not taken for a
    // new one.
    double_clicked = 0;
    list.process();
    const bool box_was = box.dialog && box.is_visible();
    box.process();
    // The box closed during its process, by a save or by a cancel; the list is read again in both
    // cases.
    if (box_was != (box.dialog && box.is_visible()))
        refresh_list();
    if (double_clicked) {
        selected = double_clicked;
        double_clicked = 0;
        if (firm_exists())
            ask(pending_act, "Overwrite");
    }
    if (clicked(delete_button) && valid_selection()) {
        ask(pending_delete, "Delete");
    } else if (clicked(act_button) && valid_selection() && firm_exists()) {
        ask(pending_act, "Overwrite");
    } else if (clicked(new_button) && firm_exists()) {
        open_box(0);
    } else if (clicked(exit_button) || clicked(close_button)) {
        hide();
        return;
    }
    if (popup.dialog && popup.is_visible()) {
        const int answer = popup.poll_result();
        if (answer != 0) {
            const uint8_t what = pending;
            // Cleared before acting, so one answer is carried out once.
            pending = pending_none;
            if (answer == PopupDialog::result_yes && what == pending_delete) {
                if (valid_selection())
                    firm_file_library.delete_entry(selected);
                refresh_list();
            } else if (answer == PopupDialog::result_yes && what == pending_act &&
                       valid_selection()) {
                const FirmFile* e = firm_file_library.get(selected);
                const int32_t file = selected;
                open_box(file);
                // The overwritten file's description is the starting text; it has to wait until
                // open_box has made the entry.
                box.set_comment(e ? e->description : "");
            }
        }
        return;
    }
    if (input.ev_char == key_esc) {
        hide();
        input.ev_char = 0;
    }
}
