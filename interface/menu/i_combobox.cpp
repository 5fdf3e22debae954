/*
 * Keeps the item texts of the boxes and turns a scrolling list into a choice. The owner's add_item
 * calls put texts into the slots, tick hands them to the rows, and process_choice runs the rows,
 * whose clicks come back through the owner's callback into select. From there changed tells of
 * this frame's choice and selection keeps the lasting one; both count from 1, while slots and row
 * indexes count from 0. ComboBox::update then draws the closed form from the chosen row.
 */
#include "menu/i_combobox.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"

#include <cstdio>
#include <cstring>

char combo_box_texts[combo_box_slots][combo_box_text_size];
char combo_box_long_texts[combo_box_slots][combo_box_long_text_size];

namespace {

// One item text into a slot, cut to its width (a full slot keeps no
// terminator: readers take at most the width).
template <size_t Width> void store_item(char (&slot)[Width], const char* text)
{
    // A null text gives an empty slot. A text of 70 characters keeps its first 64 in a
    // 64-character slot, and clearing the slot first leaves no tail of a longer earlier text.
    const size_t n = text ? strnlen(text, Width) : 0;
    std::memset(slot, 0, Width);
    if (n)
        std::memcpy(slot, text, n);
}

// A box that is full takes nothing more and says so once per fill.
bool table_full(int32_t count, uint8_t& logged)
{
    // With 255 items the last slot, number 255, is still free; with 256 the next write would land
    // past the table.
    if (count < combo_box_slots)
        return false;
    if (!logged)
        std::fprintf(stderr, "Combo box: more than %d items, the rest left out\n", combo_box_slots);
    logged = 1;
    return true;
}

} // namespace

void reset_combo_box_texts()
{
    std::memset(combo_box_texts, 0, sizeof combo_box_texts);
    std::memset(combo_box_long_texts, 0, sizeof combo_box_long_texts);
}

// ---- ComboBoxRecord

bool ComboBoxRecord::create(uint32_t parent)
{
    if (!create_row_dialog(dialog_name, parent))
        return false;
    ListRecord::create(parent);
    texture_control = named_control(dialog_name, "Texture");
    selected_texture_control = named_control(dialog_name, "TextureSelected");
    picture_control = named_control(dialog_name, "Texture2");
    text_control = named_control(dialog_name, "Text");
    return true;
}

// The dialog name, the table and the callbacks go too, so the row has to be set up again, as its
// factory does, before another create.
void ComboBoxRecord::release()
{
    texture_control = selected_texture_control = text_control = 0;
    dialog_name = nullptr;
    texts = nullptr;
    on_click = nullptr;
    is_selected = nullptr;
    ListRecord::release();
}

void ComboBoxRecord::tick(void* context)
{
    if (!context)
        return;
    owner = context;
    hide_control(selected_texture_control);
    show_control(text_control);
    if (!texts || index < 0 || index >= combo_box_slots)
        return;
    // The slot may be full and unterminated, hence the explicit width here and the extra byte in
    // the buffer below, which ends a 64-character name. The item's text doubles as the name of its
    // picture.
    set_control_text(text_control, texts[index], combo_box_text_size);
    if (DialogObject* picture = object_of(picture_control)) {
        char name[combo_box_text_size + 1] = {};
        std::memcpy(name, texts[index], combo_box_text_size);
        picture->set_picture_by_name(name);
    }
}

void ComboBoxRecord::process()
{
    if (!is_visible() || !object_of(dialog))
        return;
    // The callbacks take row numbers from 1, so index 0 reports row 1. A click on a row that is
    // already selected reports nothing; without is_selected there is no such check.
    const int32_t row = index + 1;
    if (clicked(texture_control)) {
        const bool already = is_selected && is_selected(owner, row);
        if (!already && on_click)
            on_click(owner, row);
    }
    // The look is asked for after the click, so a choice made just now already counts.
    DialogText* text = nullptr;
    if (is_selected && dialog_manager.find_text(text_control, text))
        text->set_active_set(is_selected(owner, row) ? 1 : 0);
}

void ComboBoxRecord::set_width(int32_t value, bool relative)
{
    ListRecord::set_width(value, relative);
    // The second picture is not in this list and keeps its own width.
    for (uint32_t c : {texture_control, selected_texture_control, text_control})
        resize_axis(c, 0, value, relative);
}

const char* ComboBoxRecord::get_text() const
{
    DialogText* text = nullptr;
    return dialog_manager.find_text(text_control, text) ? text->get_text() : nullptr;
}

const char* ComboBoxRecord::get_picture() const
{
    DialogObject* o = object_of(picture_control);
    if (!o)
        return nullptr;
    const char* names[4] = {};
    o->get_state_images(0, names);
    return names[0];
}

// ---- ComboBox

bool ComboBox::init(RowFactory factory, uint32_t box, uint32_t button, uint32_t text,
                    uint32_t parent_group, uint32_t vertical, uint32_t up, uint32_t down)
{
    ScrollList::init(factory, parent_group, vertical, up, down, 0, 0, 0);
    box_group = box;
    open_button = button;
    selection_text = text;
    set_style(style_vertical_bar);
    return true;
}

void ComboBox::clear()
{
    ScrollList::clear();
    item_count = 0;
    open = 0;
    changed = 0;
    selection = 0;
    selection_text = 0;
    overflow_logged_ = 0;
}

void ComboBox::add_item(const char* text)
{
    // The first item of a fill re-arms the overflow message, also for an owner that restarts by
    // setting item_count to 0 instead of calling clear.
    if (item_count == 0)
        overflow_logged_ = 0;
    if (table_full(item_count, overflow_logged_))
        return;
    store_item(combo_box_texts[item_count], text);
    ++item_count;
}

void ComboBox::select(int32_t n)
{
    // select(3) sets both fields to 3; a later select(0) clears changed and leaves selection at 3.
    if (n > 0)
        selection = n;
    changed = n;
}

void ComboBox::tick(void* context)
{
    // The row count is set first, so that the tick finds as many rows as there are items.
    set_row_count(item_count);
    ScrollList::tick(context);
    open = 0;
    fit_rows_to_slider();
}

int32_t ComboBox::process_choice()
{
    // The last choice is cleared before the rows run, since a click sets it anew through select. A
    // choice closes the box, the button toggles it, and a left release or right press elsewhere
    // than on the box group closes it.
    select(0);
    ScrollList::process();
    if (changed)
        open = 0;
    if (clicked(open_button)) {
        open = open ? 0 : 1;
    } else if (!clicked(box_group) &&
               (dialog_manager.root_left_released() || dialog_manager.root_right_pressed())) {
        open = 0;
    }
    return changed;
}

void ComboBox::update()
{
    if (DialogObject* box = object_of(box_group)) {
        if (open) {
            box->show();
            box->bring_to_front();
        } else {
            box->hide();
        }
    }
    DialogText* text = nullptr;
    ListRecord* r = nullptr;
    // Selection 3 is read from row 2. The text comes from the row's control and not from the
    // shared table, which another box may have refilled since the tick.
    if (!dialog_manager.find_text(selection_text, text) || selection == 0 ||
        !get_row(selection - 1, r))
        return;
    const auto* row = dynamic_cast<const ComboBoxRecord*>(r);
    const char* shown = row ? row->get_text() : nullptr;
    text->set_text(shown ? shown : "");
    const bool chosen_look =
        row && row->is_selected && row->owner && row->is_selected(row->owner, selection);
    text->set_active_set(chosen_look ? 1 : 0);
    if (const char* picture = row ? row->get_picture() : nullptr)
        text->set_picture_by_name(picture);
}

// ---- ComboBoxLong

bool ComboBoxLong::init(RowFactory factory, uint32_t parent_group, uint32_t vertical, uint32_t up,
                        uint32_t down)
{
    ScrollList::init(factory, parent_group, vertical, up, down, 0, 0, 0);
    return true;
}

void ComboBoxLong::clear()
{
    ScrollList::clear();
    item_count = 0;
    changed = 0;
    selection = 0;
    overflow_logged_ = 0;
}

void ComboBoxLong::add_item(const char* text)
{
    if (item_count == 0)
        overflow_logged_ = 0;
    if (table_full(item_count, overflow_logged_))
        return;
    store_item(combo_box_long_texts[item_count], text);
    ++item_count;
}

void ComboBoxLong::select(int32_t n)
{
    if (n > 0)
        selection = n;
    changed = n;
}

void ComboBoxLong::tick(void* context)
{
    set_row_count(item_count);
    ScrollList::tick(context);
}

int32_t ComboBoxLong::process_choice()
{
    // Works as in the drop-down box, but there is no open state to change: a choice leaves the
    // list on view.
    select(0);
    ScrollList::process();
    return changed;
}
