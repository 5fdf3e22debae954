/*
 * Saves the running game under a typed name, as a new save or over one picked in the list. The
 * screen opens the box with a target number; the box writes through game_file_list and, once it
 * has the save's path, has the snapshot, album and video folders copied for it. While it is up the
 * box holds both the modal state and a pause, which hide and release give back. The screen runs
 * the box even when hidden itself, and while shown it reads its list again after the box closes.
 */
#include "screens/i_savegamemenu.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "firms/Group.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"

#include <cstdio>

namespace {

constexpr uint32_t key_esc = 27;
constexpr uint32_t key_enter = 13;

// The player's group code, the stem of a new save's file name.
void group_code(char (&out)[16])
{
    // Stays empty when the player has no group.
    out[0] = '\0';
    const Group* g = group_list.get(group_list.player_group_number);
    // The precision stops the read at the width of the code field, which therefore needs no
    // terminator; the output is cut to 15 characters and terminated.
    if (g)
        std::snprintf(out, sizeof out, "%.*s", int(sizeof g->code), g->code);
}

} // namespace

// ---- SaveGameBox

SaveGameBox::SaveGameBox()
{
    SaveGameBox::release();
}

SaveGameBox::~SaveGameBox()
{
    SaveGameBox::release();
}

bool SaveGameBox::create(uint32_t parent)
{
    release();
    if (!create_dialog("SaveGameBox", parent))
        return false;
    save_button = find_in(dialog, "SaveGameBoxSaveButton");
    exit_button = find_in(dialog, "SaveGameBoxExitButton");
    comment_input = find_in(dialog, "SaveGameBoxCommentInputText");
    // The dialog may be shown already at this point without a call to show, so both holds are
    // taken here too.
    if (is_visible()) {
        modal.raise();
        pause.raise();
    }
    return true;
}

void SaveGameBox::release()
{
    save_button = exit_button = comment_input = 0;
    target = 0;
    // The constructor comes through here before anything was raised, so lower has to be harmless
    // on a hold that is not held.
    modal.lower();
    pause.lower();
    Menu::release();
}

void SaveGameBox::show()
{
    modal.raise();
    pause.raise();
    Menu::show();
}

void SaveGameBox::hide()
{
    modal.lower();
    pause.lower();
    Menu::hide();
}

void SaveGameBox::update()
{
    if (!is_visible() || !dialog)
        return;
    keep_box_input(dialog, comment_input);
}

void SaveGameBox::set_comment(const char* text)
{
    set_control_text(comment_input, text ? text : "");
}

const char* SaveGameBox::comment() const
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(comment_input, t) && t->get_text() ? t->get_text() : "";
}

bool SaveGameBox::save()
{
    char code[16];
    group_code(code);
    const int16_t n = game_file_list.save_game(target, code, comment());
    // A number of 0 or less and an empty path both count as nothing written, and the copying below
    // is then skipped.
    const char* path = n > 0 ? game_file_list.path(n) : "";
    if (!path[0])
        return false;
    snapshots.copy_folder_for_save(path);
    album.copy_folder_for_save(path);
    capture_video.copy_folder_for_save(path);
    return true;
}

void SaveGameBox::process()
{
    if (!is_visible() || !dialog)
        return;
    if (input.ev_char == key_esc) {
        hide();
        // SaveGameMenu::process looks at the same key after the box has run; left in place, one
        // Esc would close the box and the screen.
        input.ev_char = 0;
        return;
    }
    const bool enter = input.ev_char == key_enter;
    if (!enter && !clicked(save_button)) {
        if (clicked(exit_button))
            hide();
        return;
    }
    // Used up whether or not the save works, so the same press is not seen again by code that runs
    // after the box.
    if (enter)
        input.ev_char = 0;
    // A failed write keeps the box open: the save list's error box told
    // the player why.
    if (save())
        hide();
}

// ---- SaveGameMenu

SaveGameMenu::SaveGameMenu()
{
    SaveGameMenu::release();
}

SaveGameMenu::~SaveGameMenu()
{
    SaveGameMenu::release();
}

ListRecord* SaveGameMenu::make_row(Menu&)
{
    return new GameFileRecord("SaveGameMenuPanelRecord");
}

bool SaveGameMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    box.hide();
    return create_screen(parent, "SaveGameMenu", "SaveButton", "SaveNewButton", make_row);
}

void SaveGameMenu::release()
{
    box.release();
    GameFileScreen::release();
}

void SaveGameMenu::show()
{
    show_screen(true);
    Menu::show();
}

void SaveGameMenu::update()
{
    box.update();
    GameFileScreen::update();
}

void SaveGameMenu::open_box(int32_t target_entry)
{
    // The target is set after create, whose release resets it to 0; set earlier, an overwrite
    // would turn into a new save.
    box.create(0);
    box.target = target_entry;
}

void SaveGameMenu::process()
{
    if (!is_visible()) {
        // A box left open over the closed screen still answers, or it
        // would hold the game and the count for good.
        box.process();
        return;
    }
    double_clicked = 0;
    list.process();
    if (double_clicked) {
        selected = double_clicked;
        double_clicked = 0;
        ask(pending_act, "Overwrite");
    }
    const bool box_was = box.dialog && box.is_visible();
    box.process();
    // Only a change in the box's visibility causes a reread, so the list is not rebuilt on every
    // call.
    if (box_was != (box.dialog && box.is_visible()))
        refresh_list();
    if (clicked(delete_button) && valid_selection()) {
        ask(pending_delete, "Delete");
    } else if (clicked(act_button) && valid_selection()) {
        ask(pending_act, "Overwrite");
    } else if (clicked(new_button)) {
        open_box(0);
    } else if (clicked(exit_button) || clicked(close_button)) {
        hide();
        return;
    }
    if (popup.dialog && popup.is_visible()) {
        const int answer = popup.poll_result();
        if (answer != 0) {
            const uint8_t what = pending;
            // The question is forgotten before its answer is acted on, so a yes cannot be applied
            // twice.
            pending = pending_none;
            if (answer == PopupDialog::result_yes && what == pending_delete) {
                // The selection was valid when the question was asked, but is checked again
                // because calls may have passed since then.
                if (valid_selection())
                    game_file_list.delete_file(selected);
                refresh_list();
            } else if (answer == PopupDialog::result_yes && what == pending_act &&
                       valid_selection()) {
                const GameFile* e = game_file_list.entry(selected);
                open_box(selected);
                // The old name is offered for editing; open_box makes the entry anew, so the text
                // goes in after it.
                box.set_comment(e ? e->name : "");
            }
        }
        return;
    }
    // Not reached while a question is up, so Esc does not close the screen under it.
    if (input.ev_char == key_esc) {
        hide();
        input.ev_char = 0;
    }
}
