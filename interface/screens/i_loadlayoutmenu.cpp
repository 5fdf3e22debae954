/*
 * Lists the library's layout files that suit a firm and a room type filter, and copies the layouts
 * of a chosen file into that firm. Rows reach the library through entries, which maps a row to a
 * library number counted from 1, with 0 for none; the selection holds such a number too. Loading
 * runs layout by layout and stops whenever a question is needed: load_step stores the position,
 * asks and returns, process polls the popup, and answer resumes with a mode that says which checks
 * are settled. The firm must be set after create, since create releases the screen and that clears
 * it.
 */
#include "screens/i_loadlayoutmenu.h"

#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "ilib/FormatText.h"
#include "rooms/LayoutLibrary.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t key_esc = 27;
constexpr const char* section = "SAVELAY";

const char* text_of(const char* key)
{
    return screen_text(section, key);
}

const RoomRow* kind_row(int32_t kind)
{
    // Kinds count from 1; callers take null as no such kind and show an empty text or their
    // default.
    if (kind < 1 || kind > LayoutFileScreen::room_kinds)
        return nullptr;
    return room_res.row(kind);
}

// The firm's layout style mask; none without the firm or its type.
bool firm_style_mask(int32_t firm, uint32_t& mask)
{
    const Firm* f = firm_list.get(firm);
    if (!f)
        return false;
    const FirmTypeRow* t = f->type_record();
    // A firm without a type record still succeeds with mask 0, and refresh_list then accepts just
    // the files whose style is 0.
    mask = t ? t->style_flags : 0;
    return true;
}

} // namespace

const char* layout_kind_code(int32_t kind, char (&out)[9])
{
    out[0] = '\0';
    // At most 8 characters are copied, which leaves the ninth byte of the buffer for the
    // terminator.
    if (const RoomRow* r = kind_row(kind))
        std::snprintf(out, sizeof out, "%.8s", r->head.name);
    return out;
}

const char* layout_kind_name(int32_t kind)
{
    // The text lives in one static buffer that the next call overwrites, so a caller must use or
    // copy it before asking for another kind.
    static char name[RoomRow::text_size];
    name[0] = '\0';
    if (const RoomRow* r = kind_row(kind))
        std::snprintf(name, sizeof name, "%.*s", int(sizeof r->name - 1), r->name);
    return name;
}

void layout_row_texts(const LayoutFile& file, bool kind_by_name, LayoutRowTexts& out)
{
    const bool one_kind = file.layout_type != 0;
    if (one_kind) {
        // A file with an empty kind list gets kind 0, for which both text functions give an empty
        // string.
        const int32_t kind = file.kinds.empty() ? 0 : file.kinds.front();
        char code[9];
        const char* shown = kind_by_name ? layout_kind_name(kind) : layout_kind_code(kind, code);
        copy_text(out.kind, sizeof out.kind, format_text(text_of("LayoutTypeOne"), shown));
    } else {
        copy_text(out.kind, sizeof out.kind, format_text(text_of("LayoutTypeAll"), file.count));
    }
    copy_text(out.file, sizeof out.file,
              format_text(text_of("FileName"), file_name_part(file.path)));
    copy_text(out.name, sizeof out.name, file.name);
    copy_text(out.name_label, sizeof out.name_label,
              text_of(one_kind ? "LayoutNameStatic" : "DuzavName"));
    char day[96], clock[32];
    file_time_texts(file.time, day, sizeof day, clock, sizeof clock);
    copy_text(out.time, sizeof out.time, format_text(text_of("SaveTime"), day, clock));
    copy_text(out.description, sizeof out.description,
              format_text(text_of("Description"), file.description));
    // Bit 2 is tested first and wins over bit 4: a style of 6 shows 2, a style of 4 shows 1, and a
    // style with neither bit leaves the text empty.
    const int32_t style = (file.firm_style & 2) ? 2 : (file.firm_style & 4) ? 1 : 0;
    copy_text(out.style, sizeof out.style, style ? format_text(text_of("Style"), style) : "");
}

// ---- LayoutFileRecord

LayoutFileRecord::~LayoutFileRecord()
{
    // The class is named because a virtual call made in a destructor cannot reach an override of a
    // derived class.
    LayoutFileRecord::release();
}

int32_t LayoutFileRecord::entry() const
{
    // Gives 0 before the first tick has set the owner and for a row past the filtered entries.
    return owner ? owner->entry_at(index) : 0;
}

FileListScreen* LayoutFileRecord::screen() const
{
    return owner;
}

bool LayoutFileRecord::create(uint32_t parent)
{
    if (!create_row_dialog(prefix, parent))
        return false;
    ListRecord::create(parent);
    button = named_control(prefix, "Button");
    const std::string p = prefix;
    // The column controls are named by the row's prefix plus a suffix and are looked up under the
    // button, so the button must be found first.
    auto column = [&](const char* suffix) { return find_in(button, (p + suffix).c_str()); };
    kind_text = column("LayoutTypeText");
    file_text = column("FileNameText");
    name_text = column("LayoutNameText");
    time_text = column(time_suffix);
    description_text = column("DescriptionText");
    name_label_text = column("LayoutNameStaticText");
    style_text = column("StyleText");
    return true;
}

void LayoutFileRecord::release()
{
    owner = nullptr;
    kind_text = file_text = name_text = time_text = 0;
    description_text = name_label_text = style_text = 0;
    FileListRecord::release();
}

void LayoutFileRecord::tick(void* context)
{
    // A null context keeps the owner from an earlier tick. The owner is needed before entry is
    // called, because the row number alone does not name a library file.
    if (context)
        owner = static_cast<LayoutFileScreen*>(context);
    const LayoutFile* e = layout_library.get(entry());
    if (!e)
        return;
    LayoutRowTexts t;
    layout_row_texts(*e, save_row, t);
    set_control_text(kind_text, t.kind);
    set_control_text(file_text, t.file);
    set_control_text(name_text, t.name);
    set_control_text(time_text, t.time);
    set_control_text(description_text, t.description);
    set_control_text(name_label_text, t.name_label);
    set_control_text(style_text, t.style);
    mark_if_selected();
}

// ---- LayoutFileScreen

LayoutFileScreen::~LayoutFileScreen()
{
    LayoutFileScreen::release();
}

bool LayoutFileScreen::create_screen(uint32_t parent, const char* screen, const char* act,
                                     const char* make_new, const char* combo_name,
                                     const char* combo_down_name, RowFactory rows,
                                     RowFactory combo_rows)
{
    // The list part comes first because it makes the dialog in which the combo box controls are
    // looked up.
    if (!create_list(parent, screen, act, make_new, rows))
        return false;
    combo_group = find_in(dialog, combo_name);
    combo_button = find_in(combo_group, "Std_ComboBoxStyle01Size04Button");
    combo_text = find_in(combo_group, "Std_ComboBoxStyle01Size04ButtonText");
    combo_list = find_in(combo_group, "Std_ComboBoxStyle01Size04ComboBoxList");
    combo_window = find_in(combo_list, "Std_ComboBoxStyle01Size04Window");
    combo_slider = find_in(combo_list, "Std_ComboBoxStyle01Size04Slider");
    combo_up = find_in(combo_list, "Std_ComboBoxStyle01Size04ButtonUp");
    combo_down = find_in(combo_list, combo_down_name);
    combo.init(combo_rows, combo_list, combo_button, combo_text, combo_window, combo_slider,
               combo_up, combo_down);
    filter = filter_all;
    // fill_combo does nothing without a dialog, so a screen that was already visible before this
    // point gets its combo items here.
    if (is_visible())
        LayoutFileScreen::show();
    return true;
}

void LayoutFileScreen::release()
{
    combo.clear();
    entries.clear();
    combo_group = combo_button = combo_text = combo_list = 0;
    combo_window = combo_slider = combo_up = combo_down = 0;
    // With no firm, refresh_list returns early and load_step loads nothing until a firm is set
    // again.
    firm = 0;
    pause.lower();
    FileListScreen::release();
}

void LayoutFileScreen::tick(void*)
{
    if (is_visible() && dialog)
        show_control(combo_group);
}

void LayoutFileScreen::show()
{
    modal.raise();
    pause.raise();
    leave_floor_editing();
    Menu::show();
    fill_combo();
}

void LayoutFileScreen::hide()
{
    modal.lower();
    pause.lower();
    Menu::hide();
}

void LayoutFileScreen::fill_combo()
{
    if (!dialog)
        return;
    // The rows stay; only the items are made again.
    combo.item_count = 0;
    // The order of the items is what filter_of_item and item_of_filter count on: item 1 is
    // everything, item 2 the files with layout type 0, and item k + 2 is room kind k.
    combo.add_item(text_of("RTypeALL"));
    combo.add_item(text_of("RTypeALLLayout"));
    for (int32_t k = 1; k <= room_kinds; ++k)
        combo.add_item(format_text(text_of("RTypeALLRoom"), layout_kind_name(k)));
    combo.tick(this);
}

int32_t LayoutFileScreen::filter_of_item(int32_t item)
{
    // An item that maps to no room row also falls back to showing everything. Item 5 is kind 3 and
    // gives the number stored in that kind's row, which may differ from 3.
    if (item <= 1)
        return filter_all;
    if (item == 2)
        return 0;
    // Files name their kind by its record, as the rooms do.
    const RoomRow* r = kind_row(item - 2);
    return r ? r->head.number : filter_all;
}

int32_t LayoutFileScreen::item_of_filter(int32_t value)
{
    // The inverse of filter_of_item; a value that matches no item gives 0.
    if (value == filter_all)
        return 1;
    if (value == 0)
        return 2;
    for (int32_t k = 1; k <= room_kinds; ++k)
        if (const RoomRow* r = kind_row(k); r && r->head.number == value)
            return k + 2;
    return 0;
}

void LayoutFileScreen::on_room_type_pick(int32_t item)
{
    // Marks the choice and no more; process_lists picks it up through process_choice, then changes
    // the filter and rebuilds the rows.
    combo.select(item);
}

void LayoutFileScreen::refresh_list()
{
    uint32_t mask = 0;
    // Without a firm the old entries and rows stay as they are.
    if (!firm_style_mask(firm, mask))
        return;
    entries.clear();
    for (int32_t n = 1; n <= layout_library.count(); ++n) {
        const LayoutFile* e = layout_library.get(n);
        const uint32_t style = static_cast<uint32_t>(e->firm_style);
        // Each style bit of the file must be in the firm's mask: a mask of 2 accepts styles 0 and
        // 2 but not 6, and a mask of 6 accepts all of these.
        if ((filter == filter_all || filter == e->layout_type) && (mask & style) == style)
            entries.push_back(n);
    }
    rows_changed(static_cast<int32_t>(entries.size()));
}

int32_t LayoutFileScreen::entry_at(int32_t n) const
{
    // Rows count from 0 and the stored numbers from 1. With entries 2 and 5, row 1 gives 5 and row
    // 2 gives 0.
    return n >= 0 && n < static_cast<int32_t>(entries.size()) ? entries[size_t(n)] : 0;
}

bool LayoutFileScreen::valid_selection() const
{
    // The selection is a library number and not a row, so it is checked against the whole library
    // rather than the filtered entries.
    return selected > 0 && selected <= layout_library.count();
}

bool LayoutFileScreen::firm_has_layouts() const
{
    const Firm* f = firm_list.get(firm);
    return f && f->layout_count() > 0;
}

void LayoutFileScreen::update()
{
    if (!is_visible() || !dialog)
        return;
    update_controls();
    // The shown item is derived from the filter on every update, so the filter is the one value to
    // change.
    combo.selection = item_of_filter(filter);
    combo.update();
}

void LayoutFileScreen::ask(uint8_t what, const char* text, bool question)
{
    ask_text(what, text, question);
}

void LayoutFileScreen::process_lists()
{
    // Cleared before the lists run, so that a value found afterwards comes from this pass and one
    // double click does not start a second load.
    double_clicked = 0;
    list.process();
    if (const int32_t item = combo.process_choice(); item > 0) {
        filter = filter_of_item(item);
        refresh_list();
    }
}

// ---- LoadLayoutMenu

LoadLayoutMenu::LoadLayoutMenu()
{
    LoadLayoutMenu::release();
}

LoadLayoutMenu::~LoadLayoutMenu()
{
    LoadLayoutMenu::release();
}

ListRecord* LoadLayoutMenu::make_row(Menu&)
{
    return new LayoutFileRecord("LoadLayoutMenuPanelRecord", false);
}

ListRecord* LoadLayoutMenu::make_room_type_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("LoadLayoutRoomTypeComboBoxRecord");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<LayoutFileScreen, &LayoutFileScreen::on_room_type_pick>;
    return r;
}

bool LoadLayoutMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    return create_screen(parent, "LoadLayoutMenu", "LoadButton", "LoadNewButton",
                         "LoadLayoutRoomTypeComboBoxGroup", "Std_ComboBoxStyle01Size04ButtonDown",
                         make_row, make_room_type_row);
}

void LoadLayoutMenu::release()
{
    position = loaded = unlock_cost = 0;
    LayoutFileScreen::release();
}

void LoadLayoutMenu::start_load()
{
    // Mode 0 from position 1 runs all checks on the first layout.
    position = 1;
    loaded = 0;
    load_step(0);
}

void LoadLayoutMenu::load_step(int32_t mode)
{
    const LayoutFile* e = layout_library.get(selected);
    if (!e || !firm_list.get(firm))
        return;
    char name[LayoutFile::text_size + 1] = {};
    // The mode applies to the layout at position alone; later ones get every check. Say layout 2
    // of 3 has a name the firm already uses: layout 1 loads, position becomes 2 and the question
    // is asked. Yes resumes with mode 1, which skips the name check for layout 2, and layout 3 is
    // then checked in full.
    for (int32_t i = position < 1 ? 1 : position; i <= e->count; ++i) {
        const bool first = i == position;
        bool accept = first && mode == 3;
        if (!accept) {
            // Modes settle the checks in turn: 0 none, 1 the name, 2 the name and the locked
            // items, 3 everything. A layout that fails all three checks is therefore asked about
            // three times, one question per popup.
            const bool check_name = !first || mode == 0;
            const bool check_items = !first || mode == 0 || mode == 1;
            const char* question = nullptr;
            uint8_t what = pending_none;
            name[0] = '\0';
            if (check_name && layout_library.firm_has_layout(firm, selected, i, name) != 0) {
                question = format_text(text_of("LoadExist"), name);
                what = pending_exists;
            } else if (check_items && layout_library.layout_uses_locked_items(firm, selected, i)) {
                question = format_text(text_of("NoUnLockItem"), name);
                what = pending_locked_items;
            } else if (layout_library.layout_locked_area_cost(firm, selected, i, unlock_cost)) {
                question = format_text(text_of("NoUnLockRoom"), name, unlock_cost);
                what = pending_locked_kind;
            }
            if (question) {
                // The loop cannot wait for the popup, so the place is stored and the call ends;
                // answer continues from here.
                position = i;
                ask(what, question);
                return;
            }
        }
        int32_t layout = 0;
        if (!layout_library.load_into_firm(firm, selected, i, layout))
            // A file that holds fewer layouts than its header says ends here.
            break;
        ++loaded;
        // The library may have been rescanned by the read: keep the entry.
        e = layout_library.get(selected);
        if (!e)
            break;
    }
    // The run is over, either after the last layout or at a failed read, and the notice reports
    // what was loaded up to then.
    position = 0;
    if (loaded > 0)
        ask(pending_none, format_text(text_of("LayoutLoadOK"), loaded, loaded), false);
    else
        ask(pending_none, text_of("NoLayoutLoad"), false);
}

void LoadLayoutMenu::skip()
{
    // Refusing the last layout moves the position past the count, so load_step goes straight to
    // the closing notice with the layouts loaded before.
    ++position;
    load_step(0);
}

void LoadLayoutMenu::answer(int result)
{
    // Copied and cleared first, because the branches below may ask the next question; clearing
    // afterwards would wipe its code.
    const uint8_t what = pending;
    pending = pending_none;
    const bool yes = result == PopupDialog::result_yes;
    switch (what) {
    case pending_delete:
        // The selection is checked again because the library may have changed while the question
        // was open.
        if (yes && valid_selection())
            layout_library.remove(selected);
        // The entries hold library numbers, which a removal can make stale, so the rows are made
        // again.
        refresh_list();
        break;
    case pending_exists:
        yes ? load_step(1) : skip();
        break;
    case pending_locked_items:
        yes ? load_step(2) : skip();
        break;
    case pending_locked_kind:
        if (!yes) {
            skip();
        } else {
            // The cash is that of the player's group, not of the firm; an amount equal to the cost
            // is enough. When it falls short, a notice follows, and closing it skips this layout.
            const Group* g = group_list.get(group_list.player_group_number);
            if (g && g->cash >= static_cast<float>(unlock_cost))
                load_step(3);
            else
                ask(pending_no_money, text_of("NoMoney"), false);
        }
        break;
    case pending_no_money:
        skip();
        break;
    default:
        break;
    }
}

void LoadLayoutMenu::process()
{
    if (!is_visible() || !dialog)
        return;
    process_lists();
    // The double-clicked file becomes the selection first, because load_step reads the selection.
    if (double_clicked) {
        selected = double_clicked;
        double_clicked = 0;
        start_load();
    }
    if (clicked(delete_button) && valid_selection()) {
        ask(pending_delete, text_of("Delete"));
    } else if (clicked(act_button)) {
        start_load();
    } else if (clicked(exit_button) || clicked(close_button)) {
        hide();
        return;
    }
    // While the popup stays open, each pass ends here, so Esc does not close the screen beneath
    // it. A question raised earlier in this pass is polled at once.
    if (popup.dialog && popup.is_visible()) {
        int result = popup.poll_result();
        // The notice that cash is short answers by closing.
        if (pending == pending_no_money && !popup.is_visible())
            result = PopupDialog::result_yes;
        // A result of 0 means that there is no answer yet.
        if (result != 0)
            answer(result);
        return;
    }
    if (input.ev_char == key_esc) {
        hide();
        // The key is consumed so that code reading it later in the same pass does not act on it as
        // well.
        input.ev_char = 0;
    }
}
