/*
 * Lets the player give a firm its name, typed or picked from a list of unused ones. show fills the
 * box and proposes a name, process reads keys and clicks, and confirm checks the field's text and
 * stores it in the firm before hiding the menu. The firm number has to be set after create, which
 * clears it, and before show, which takes the firm's class from it. While the notice about a taken
 * name is up, the rest of the menu gets no input.
 */
#include "menu/i_firmname.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "ilib/Misc.h"

#include <cstring>

namespace {

constexpr int32_t key_enter = 13;

} // namespace

FirmNameMenu::FirmNameMenu() = default;

FirmNameMenu::~FirmNameMenu()
{
    combo.clear();
    Menu::release();
}

ListRecord* FirmNameMenu::make_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    // The row needs its name for create and its table for tick, so both are set here. show ticks
    // the box with the menu as context; the row keeps that pointer as owner and passes it to the
    // click callback, which leads to choose_row.
    r->set_dialog_name("FirmNameMenuDefaultNameComboBoxR");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<FirmNameMenu, &FirmNameMenu::choose_row>;
    return r;
}

void FirmNameMenu::choose_row(int32_t row)
{
    combo.select(row);
}

bool FirmNameMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    if (!create_dialog("FirmNameMenu", parent)) {
        release();
        return false;
    }
    confirm_button = find_in(dialog, "FirmNameMenuConfirmButton");
    name_text = find_in(dialog, "FirmNameMenuNameInputText");
    combo_group = find_in(dialog, "FirmNameMenuDefaultNameComboBoxGroup");
    const uint32_t list = find_in(combo_group, "FirmNameMenuDefaultNameComboBox");
    // The inner list is the box that opens and closes. The outer combo_group is kept apart, so
    // that show can hide the whole control, button included, when there is no free name.
    combo.init(make_row, list, find_in(combo_group, "FirmNameMenuDefaultNameComboBoxB"),
               find_in(combo_group, "FirmNameMenuDefaultNameComboBoxBText"),
               find_in(list, "FirmNameMenuDefaultNameComboBoxWindow"),
               find_in(list, "FirmNameMenuDefaultNameComboBoxSlider"),
               find_in(list, "FirmNameMenuDefaultNameComboBoxButtonUp"),
               find_in(list, "FirmNameMenuDefaultNameComboBoxButtonDown"));
    return true;
}

void FirmNameMenu::release()
{
    combo_group = confirm_button = name_text = spare = 0;
    popup.release();
    combo.clear();
    // Menus are released open when the display mode changes or a game ends.
    modal.lower();
    Menu::release();
    firm = 0;
}

void FirmNameMenu::set_name_text(const char* text)
{
    set_control_text(name_text, text ? text : "");
}

// The pointers lead into the name table itself, so they hold as long as its rows stay loaded.
// Without a firm, or with one of type 0, the list is empty.
std::vector<const char*> FirmNameMenu::free_names() const
{
    std::vector<const char*> out;
    const Firm* f = firm_list.get(firm);
    const int32_t type = f ? f->type_id() : 0;
    if (type == 0)
        return out;
    const int32_t rows = firm_name_res.count;
    // The sort index holds record numbers counted from 1, so without one the loop's i becomes i +
    // 1.
    const uint16_t* order =
        firm_name_res.index_count >= 1 ? firm_name_res.indexes[0].numbers : nullptr;
    for (int32_t i = 0; i < rows; ++i) {
        const FirmNameRow* r = firm_name_res.row(order ? order[i] : i + 1);
        if (!r || r->firm_type != type)
            continue;
        // The row's name slot may lack its terminator.
        const char* name = r->head.name;
        // A length equal to the slot size means that no terminator was found. Such a name is
        // skipped, because its users read it as a C string.
        if (strnlen(name, sizeof r->head.name) == sizeof r->head.name)
            continue;
        if (firm_named(name) == 0)
            out.push_back(name);
    }
    return out;
}

int32_t FirmNameMenu::firm_named(const char* text) const
{
    for (int32_t n = firm_list.count(); n >= 1; --n) {
        const Firm* other = firm_list.get(n);
        // The firm itself is passed over, so it can keep the name it has. Two names of 40
        // characters that agree in the first 32 count as the same.
        if (other && n != firm && Misc::compare_nocase_n(other->name, text, name_chars) == 0)
            return n;
    }
    return 0;
}

std::string FirmNameMenu::cleaned_name(const char* typed)
{
    std::string out;
    // The cast keeps letters above 0x7F, which a signed char would make negative and so drop. A
    // tab typed between A and B goes, leaving AB.
    for (const char* p = typed ? typed : ""; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x20)
            out.push_back(*p);
    return out;
}

void FirmNameMenu::show()
{
    combo.item_count = 0;
    const std::vector<const char*> names = free_names();
    for (const char* n : names)
        combo.add_item(n);
    combo.tick(this);
    // The closed box starts on the first free name, while the name field gets one picked at random
    // from at most the first 100.
    combo.selection = 1;
    const int32_t candidates =
        std::min<int32_t>(static_cast<int32_t>(names.size()), max_candidates);
    const char* proposed = "";
    if (candidates > 0) {
        show_control(combo_group);
        proposed = names[misc.random(candidates)];
    } else {
        hide_control(combo_group);
    }
    set_name_text(proposed);
    modal.raise();
    Menu::show();
}

void FirmNameMenu::hide()
{
    modal.lower();
    Menu::hide();
}

void FirmNameMenu::update()
{
    if (!is_visible() || !dialog)
        return;
    DialogObject* box = object_of(dialog);
    DialogObject* entry = object_of(name_text);
    // The keyboard is given to the name field on each update, except while the notice's dialog
    // exists, from which it would take the focus.
    if (box && entry && !popup.dialog) {
        dialog_manager.focus_dialog(box);
        DialogGroup* g = nullptr;
        if (dialog_manager.find_group(dialog, g))
            g->set_input_child(entry);
    }
    popup.update();
    combo.update();
}

void FirmNameMenu::confirm()
{
    DialogText* t = nullptr;
    const std::string typed =
        cleaned_name(dialog_manager.find_text(name_text, t) ? t->get_text() : "");
    // A name of nothing but blanks would stand as nothing in the lists.
    if (typed.find_first_not_of(' ') == std::string::npos)
        return;
    // The name is refused even if the notice cannot be created; the menu stays open either way.
    if (firm_named(typed.c_str())) {
        if (popup.create(0)) {
            popup.mode = PopupDialog::mode_notice;
            if (const char* text = section_text("FIRMNAME", "DuplicateFirmName"))
                popup.set_text(text);
        }
        return;
    }
    if (Firm* f = firm_list.get(firm))
        f->set_name(typed.c_str());
    hide();
}

void FirmNameMenu::process()
{
    if (!is_visible() || !dialog)
        return;
    // The notice is modal: it takes the frame's keys and clicks first.
    if (popup.dialog && popup.is_visible()) {
        popup.process();
        popup.poll_result();
        // The closed notice is released at once, since update leaves the name field without focus
        // as long as the notice still has a dialog.
        if (!popup.is_visible())
            popup.release();
        return;
    }
    if (GameSys::current_key(input) == key_enter || clicked(confirm_button)) {
        // The key is used up here, so that code reading it later in the frame does not act on the
        // same Enter.
        input.ev_char = 0;
        confirm();
        if (!is_visible())
            return;
    }
    if (const int32_t n = combo.process_choice()) {
        // The list is built again in the same order as in show, so row n is names[n - 1]; the
        // range check covers a list that has come out shorter.
        const std::vector<const char*> names = free_names();
        if (n >= 1 && n <= static_cast<int32_t>(names.size()))
            set_name_text(names[n - 1]);
    }
}
