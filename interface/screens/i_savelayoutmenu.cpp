/*
 * Writes a firm's layouts into layout files with two menus that take turns: a screen listing the
 * files, and a box listing the firm's layouts with an entry for the description. The screen gives
 * the box a firm and a target file and then hides; the box saves or cancels and brings the screen
 * back by its menu number. The box rebuilds its rows on each tick while shown, so the pick is kept
 * as a layout number and not as a row. Layout number 0 stands for all layouts in the rows, in
 * selected and in the save call.
 */
#include "screens/i_savelayoutmenu.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "ilib/FormatText.h"
#include "rooms/Layout.h"
#include "rooms/LayoutLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t key_esc = 27;
constexpr uint32_t key_enter = 13;
constexpr int menu_save_layout = 40;
constexpr const char* section = "SAVELAY";

const char* text_of(const char* key)
{
    return screen_text(section, key);
}

} // namespace

// ---- SaveLayoutBoxPanelRecord

SaveLayoutBoxPanelRecord::~SaveLayoutBoxPanelRecord()
{
    SaveLayoutBoxPanelRecord::release();
}

bool SaveLayoutBoxPanelRecord::create(uint32_t parent)
{
    if (!create_row_dialog("SaveLayoutBoxPanelRecord", parent))
        return false;
    ListRecord::create(parent);
    kind_text = named_control("SaveLayoutBoxPanelRecord", "LayoutTypeText");
    name_text = named_control("SaveLayoutBoxPanelRecord", "LayoutNameText");
    return true;
}

void SaveLayoutBoxPanelRecord::release()
{
    // A released row has no box until a tick passes one in again.
    owner = nullptr;
    kind_text = name_text = 0;
    ListRecord::release();
}

int32_t SaveLayoutBoxPanelRecord::layout() const
{
    // Row n stands for layouts[n - 1]: with layouts 7 and 3, row 1 gives 7 and row 2 gives 3. Row
    // 0 gives 0 for all, and so does a row beyond the end, such as row 3 here.
    if (!owner || index < 1 || index > static_cast<int32_t>(owner->layouts.size()))
        return 0;
    return owner->layouts[size_t(index - 1)];
}

void SaveLayoutBoxPanelRecord::tick(void* context)
{
    // The box passes itself through list.tick, and the cast relies on that; nothing else may be
    // given as context. A null context keeps the earlier owner.
    if (context)
        owner = static_cast<SaveLayoutBox*>(context);
    if (!owner)
        return;
    if (index == 0) {
        set_control_text(kind_text, text_of("AllLayouts"));
        set_control_text(name_text, text_of("AllLayoutsName"));
    } else {
        // A layout that is no longer found leaves both texts blank.
        const Layout* l = layout_list.get(layout());
        set_control_text(kind_text, l ? layout_kind_name(l->kind) : "");
        set_control_text(name_text, l ? l->name_text().c_str() : "");
    }
    // Compared by layout number, so the highlight follows the picked layout when a refill moves it
    // to another row.
    if (owner->selected == layout())
        highlight_on();
    else
        highlight_off();
}

void SaveLayoutBoxPanelRecord::process()
{
    if (!is_visible() || !owner)
        return;
    DialogObject* row = object_of(dialog);
    if (!row)
        return;
    // A click changes only the box's selection and this row's look; the row picked before loses
    // its highlight in its own process or tick.
    if (row->left_released()) {
        owner->selected = layout();
        highlight_on();
    } else if (row->mouse_over()) {
        highlight_on();
    } else if (owner->selected != layout()) {
        // When the mouse is elsewhere only a row that is not the picked one goes plain.
        highlight_off();
    }
}

void SaveLayoutBoxPanelRecord::set_look(uint32_t set)
{
    // Both texts switch together; set 1 is the highlighted look and set 0 the plain one.
    for (uint32_t c : {kind_text, name_text}) {
        DialogText* t = nullptr;
        if (dialog_manager.find_text(c, t))
            t->set_active_set(set);
    }
}

void SaveLayoutBoxPanelRecord::highlight_on()
{
    set_look(1);
}

void SaveLayoutBoxPanelRecord::highlight_off()
{
    set_look(0);
}

// ---- SaveLayoutBox

SaveLayoutBox::SaveLayoutBox()
{
    SaveLayoutBox::release();
}

SaveLayoutBox::~SaveLayoutBox()
{
    SaveLayoutBox::release();
}

ListRecord* SaveLayoutBox::make_row(Menu&)
{
    return new SaveLayoutBoxPanelRecord;
}

bool SaveLayoutBox::create(uint32_t parent)
{
    release();
    if (!create_dialog("SaveLayoutBox", parent))
        return false;
    panel_group = find_in(dialog, "SaveLayoutBoxPanelGroup");
    window = find_in(panel_group, "SaveLayoutBoxPanelGroupWindow");
    slider = find_in(panel_group, "SaveLayoutBoxPanelGroupSlider");
    up = find_in(panel_group, "SaveLayoutBoxPanelGroupUp");
    down = find_in(panel_group, "SaveLayoutBoxPanelGroupDown");
    save_button = find_in(dialog, "SaveLayoutBoxSaveButton");
    exit_button = find_in(dialog, "SaveLayoutBoxExitButton");
    comment_input = find_in(dialog, "SaveLayoutBoxCommentInputText");
    // The list works on the controls looked up above, so it is set up after them.
    list.init(make_row, window, slider, up, down, 0, 0, 0);
    if (is_visible()) {
        modal.raise();
        pause.raise();
    }
    return true;
}

void SaveLayoutBox::release()
{
    // The list goes first, while the dialog whose controls it was given still exists;
    // Menu::release comes last.
    list.release();
    layouts.clear();
    panel_group = window = slider = up = down = 0;
    save_button = exit_button = comment_input = 0;
    firm = selected = target = 0;
    modal.lower();
    pause.lower();
    Menu::release();
}

void SaveLayoutBox::show()
{
    modal.raise();
    pause.raise();
    Menu::show();
}

void SaveLayoutBox::hide()
{
    modal.lower();
    pause.lower();
    Menu::hide();
}

void SaveLayoutBox::tick(void*)
{
    if (is_visible() && dialog)
        refill();
}

void SaveLayoutBox::refill()
{
    // Starts from nothing each time: a firm that is not found leaves no layouts, and the list then
    // has only the row for all.
    layouts.clear();
    if (const Firm* f = firm_list.get(firm)) {
        // Each layout's key made once, in place; the sort moves only their
        // places in the key list.
        struct Key
        {
            int32_t kind, number;
            char name[Layout::name_size + 1];
        };
        std::vector<Key> keys;
        // A negative count is taken as 0, since turned into size_t it would ask for an enormous
        // reserve.
        keys.reserve(size_t(f->layout_count() > 0 ? f->layout_count() : 0));
        for (int32_t n = 1; n <= f->layout_count(); ++n) {
            const Layout* l = f->get_layout(n);
            if (!l)
                continue;
            Key& k = keys.emplace_back();
            k.kind = l->kind;
            k.number = l->number;
            size_t i = 0;
            // The name may fill its field without a terminator, so the loop also stops at the
            // field's width; the key has one byte more for the zero. Only A to Z are lowered,
            // other bytes stay as they are: "Shop 2" becomes "shop 2".
            for (; i < sizeof l->name && l->name[i]; ++i) {
                const char c = l->name[i];
                k.name[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            k.name[i] = '\0';
        }
        std::vector<int32_t> order(keys.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int32_t>(i);
        // Kind decides first, then the lowered name, then the number, so layouts of the same kind
        // and name keep one fixed order from refill to refill. Keys (2, "bar", 9), (1, "shop", 4),
        // (1, "bar", 6) give the places 2, 1, 0 and so the layouts 6, 4, 9.
        std::sort(order.begin(), order.end(), [&keys](int32_t a, int32_t b) {
            const Key& x = keys[size_t(a)];
            const Key& y = keys[size_t(b)];
            if (x.kind != y.kind)
                return x.kind < y.kind;
            if (const int c = std::strcmp(x.name, y.name); c != 0)
                return c < 0;
            return x.number < y.number;
        });
        layouts.reserve(order.size());
        for (int32_t i : order)
            layouts.push_back(keys[size_t(i)].number);
    }
    // One row more for all layouts: 3 layouts make 4 rows, and an empty firm still has row 0.
    list.set_row_count(static_cast<int32_t>(layouts.size()) + 1);
    // Ticks the rows at once, which gives them this box as owner and their new texts.
    list.tick(this);
}

void SaveLayoutBox::update()
{
    if (!is_visible() || !dialog)
        return;
    keep_box_input(dialog, comment_input);
}

void SaveLayoutBox::set_comment(int32_t file)
{
    const LayoutFile* e = layout_library.get(file);
    // File number 0 or an unknown file empties the entry.
    set_control_text(comment_input, e ? e->description : "");
}

const char* SaveLayoutBox::comment() const
{
    DialogText* t = nullptr;
    return dialog_manager.find_text(comment_input, t) && t->get_text() ? t->get_text() : "";
}

bool SaveLayoutBox::save()
{
    // With nothing picked, or a picked layout that is gone, kind and layout number both go out as
    // 0, which means all layouts.
    const Layout* l = selected ? layout_list.get(selected) : nullptr;
    return layout_library.save(l ? l->kind : 0, firm, l ? selected : 0, comment(), target);
}

void SaveLayoutBox::back_to_screen()
{
    // The screen pauses again before the box lets go of the game.
    menu_manager.show_menu(menu_save_layout);
    hide();
}

void SaveLayoutBox::process()
{
    if (!is_visible() || !dialog)
        return;
    // The rows run before Save is tested, so a row picked in this call is already the one saved.
    list.process();
    if (input.ev_char == key_esc) {
        // Used up before the screen returns: SaveLayoutMenu::process goes on after the box has
        // run, finds itself visible again and would hide on the same Esc.
        input.ev_char = 0;
        back_to_screen();
        return;
    }
    const bool enter = input.ev_char == key_enter;
    if (!enter && !clicked(save_button)) {
        if (clicked(exit_button))
            back_to_screen();
        return;
    }
    if (enter)
        input.ev_char = 0;
    save();
    back_to_screen();
}

// ---- SaveLayoutMenu

SaveLayoutMenu::SaveLayoutMenu()
{
    SaveLayoutMenu::release();
}

SaveLayoutMenu::~SaveLayoutMenu()
{
    SaveLayoutMenu::release();
}

ListRecord* SaveLayoutMenu::make_row(Menu&)
{
    return new LayoutFileRecord("SaveLayoutMenuPanelRecord", true);
}

ListRecord* SaveLayoutMenu::make_room_type_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("SaveLayoutRoomTypeComboBoxRecord");
    r->set_user_data(combo_box_texts);
    // The handler belongs to the base screen, so a picked room type is dealt with there.
    r->on_click = row_click<LayoutFileScreen, &LayoutFileScreen::on_room_type_pick>;
    return r;
}

bool SaveLayoutMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    // The save screen's combo box names its down arrow apart.
    const bool made = create_screen(
        parent, "SaveLayoutMenu", "SaveButton", "SaveNewButton", "SaveLayoutRoomTypeComboBoxGroup",
        "Std_ComboBoxStyle01Size0ButtonDown", make_row, make_room_type_row);
    // The screen's own release made the box count as shown again.
    box.hide();
    return made;
}

void SaveLayoutMenu::release()
{
    box.release();
    LayoutFileScreen::release();
}

void SaveLayoutMenu::update()
{
    box.update();
    LayoutFileScreen::update();
}

void SaveLayoutMenu::open_box(int32_t target_file)
{
    // The order matters: create resets firm, target and selected, refill needs the firm, and the
    // screen hides last so that the box is up and holding the game before the screen lets go.
    box.create(0);
    box.target = target_file;
    box.firm = firm;
    box.selected = 0;
    box.refill();
    hide();
}

void SaveLayoutMenu::process()
{
    // The box runs ahead of the screen's visibility test because the screen is hidden while the
    // box is open; after that test the box would get no input.
    const bool box_was = box.dialog && box.is_visible();
    box.process();
    if (box_was != (box.dialog && box.is_visible()))
        refresh_list();
    if (!is_visible() || !dialog)
        return;
    process_lists();
    if (double_clicked) {
        selected = double_clicked;
        double_clicked = 0;
        // For a firm without layouts the double click still selects the file, but no question
        // follows.
        if (firm_has_layouts())
            ask(pending_overwrite, text_of("Overwrite"));
    }
    if (clicked(delete_button) && valid_selection()) {
        ask(pending_delete, text_of("Delete"));
    } else if (clicked(act_button) && valid_selection() && firm_has_layouts()) {
        ask(pending_overwrite, text_of("Overwrite"));
    } else if (clicked(new_button) && firm_has_layouts()) {
        open_box(0);
        // The screen has just hidden itself, so nothing more is read for it.
        return;
    } else if (clicked(exit_button) || clicked(close_button)) {
        hide();
        return;
    }
    if (popup.dialog && popup.is_visible()) {
        const int answer = popup.poll_result();
        if (answer != 0) {
            const uint8_t what = pending;
            // Reset before the answer is acted on, so that it counts once.
            pending = pending_none;
            if (answer == PopupDialog::result_yes && what == pending_delete) {
                if (valid_selection())
                    layout_library.remove(selected);
                refresh_list();
            } else if (answer == PopupDialog::result_yes && what == pending_overwrite &&
                       valid_selection()) {
                // Kept aside so that both calls below mean the same file, whatever hiding the
                // screen does to selected.
                const int32_t file = selected;
                open_box(file);
                // Comes after open_box, which makes the entry this text goes into.
                box.set_comment(file);
            }
        }
        return;
    }
    if (input.ev_char == key_esc) {
        hide();
        input.ev_char = 0;
    }
}
