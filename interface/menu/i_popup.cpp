#include "menu/i_popup.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/KeyState.h"
#include "en2d/DialogText.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* default_name = "PopupDialog";
constexpr uint16_t key_escape = 27;
constexpr uint16_t key_enter = 13;

} // namespace

PopupDialog::PopupDialog()
{
    PopupDialog::release();
}

PopupDialog::~PopupDialog()
{
    PopupDialog::release();
}

void PopupDialog::close_modal()
{
    if (!counted)
        return;
    counted = 0;
    if (game_sys.modal_menus > 0)
        --game_sys.modal_menus;
}

bool PopupDialog::create(uint32_t parent)
{
    release();
    const char* n = name[0] ? name : default_name;
    dialog = dialog_manager.create_from_desc(n, parent);
    flags |= flag_own_dialog;
    if (!dialog) {
        release();
        return false;
    }
    auto control = [&](uint32_t in, const char* suffix) {
        char full[name_size + 32];
        std::snprintf(full, sizeof full, "%s%s", n, suffix);
        return find_in(in, full);
    };
    yes_no_group = control(dialog, "YesNoGroup");
    ok_group = control(dialog, "OkGroup");
    yes_button = control(yes_no_group, "YesButton");
    no_button = control(yes_no_group, "NoButton");
    ok_button = control(ok_group, "OkButton");
    description_text = control(dialog, "DescriptionText");
    description_text2 = control(dialog, "DescriptionText2");
    edit_text = control(dialog, "EditText");
    edit_comments_text = control(dialog, "Edit_Comments_Text");
    texture = control(dialog, "Texture01");
    ++game_sys.modal_menus;
    counted = 1;
    return true;
}

void PopupDialog::release()
{
    close_modal();
    yes_no_group = ok_group = yes_button = no_button = ok_button = 0;
    description_text = description_text2 = edit_text = edit_comments_text = texture = 0;
    result = 0;
    edit_shown = 0;
    Menu::release();
}

void PopupDialog::hide()
{
    close_modal();
    Menu::hide();
}

void PopupDialog::update()
{
    if (!is_visible() || !dialog)
        return;
    if (mode == mode_question) {
        hide_control(ok_group);
        show_control(yes_no_group);
    } else if (mode == mode_notice) {
        show_control(ok_group);
        hide_control(yes_no_group);
    }
    if (!edit_shown) {
        hide_control(edit_text);
        hide_control(edit_comments_text);
        return;
    }
    DialogObject* box = object_of(dialog);
    DialogObject* entry = object_of(edit_text);
    if (box && entry) {
        dialog_manager.focus_dialog(box);
        DialogGroup* group = nullptr;
        if (dialog_manager.find_group(dialog, group))
            group->set_input_child(entry);
    }
    show_control(edit_text);
    show_control(edit_comments_text);
}

void PopupDialog::process()
{
    if (!is_visible() || !dialog)
        return;
    if (clicked(yes_button)) {
        result = result_yes;
        hide();
    } else if (clicked(no_button)) {
        result = result_no;
        hide();
    } else if (clicked(ok_button)) {
        hide();
    }
    // Esc and Enter answer in either mode, after a button of the same frame.
    if (input.ev_char == key_escape) {
        result = result_no;
        hide();
        input.ev_char = 0;
    } else if (input.ev_char == key_enter) {
        result = result_yes;
        hide();
        input.ev_char = 0;
        key_state.reset();
    }
}

int PopupDialog::poll_result()
{
    if (!is_visible() || !dialog)
        return 0;
    process();
    return mode == mode_notice ? 0 : result;
}

void PopupDialog::set_text(const char* text)
{
    set_control_text(description_text, text);
}

void PopupDialog::set_text2(const char* text)
{
    set_control_text(description_text2, text);
}

void PopupDialog::set_texture(const char* picture)
{
    if (DialogObject* o = object_of(texture))
        o->set_picture_by_name(picture);
}

void PopupDialog::set_edit_text(const char* text)
{
    edit_shown = 1;
    set_control_text(edit_text, text);
}

const char* PopupDialog::get_edit_text() const
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(edit_text, t) ? t->get_text() : nullptr;
}

void PopupDialog::set_dialog_name(const char* description)
{
    std::snprintf(name, sizeof name, "%s", description ? description : "");
}
