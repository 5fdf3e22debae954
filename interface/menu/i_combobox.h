// Combo boxes: ComboBox drops a box of rows down from a button and shows the
// chosen row's text and picture in its closed form; ComboBoxLong is an open
// list of long texts with a current choice. The owner adds the item texts,
// then ticks the box with itself as context, and each row copies its text
// at that tick. The texts of all drop-down boxes share one table of 64-
// character slots, those of all open boxes one of 512-character slots, each
// box writing from slot 0: a box's texts stay in the table only until the
// next box of its kind is filled. A box holds at most 256 items.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_scrolllist.h"

#include <cstdint>

constexpr int32_t combo_box_slots = 256;
constexpr int32_t combo_box_text_size = 64;
constexpr int32_t combo_box_long_text_size = NamedRecord::text_size;

extern char combo_box_texts[combo_box_slots][combo_box_text_size];
extern char combo_box_long_texts[combo_box_slots][combo_box_long_text_size];
// Both tables empty again.
void reset_combo_box_texts();

// The row of the drop-down boxes: a picture, a selected look, a second
// picture and a text, named by the row's description name followed by
// "Texture", "TextureSelected", "Texture2" and "Text".
class ComboBoxRecord : public ListRecord
{
public:
    using TextSlot = char[combo_box_text_size];

    RowSelectedFn is_selected = nullptr;
    void* owner = nullptr;
    RowClickFn on_click = nullptr;
    const TextSlot* texts = nullptr;
    const char* dialog_name = nullptr;
    uint32_t texture_control = 0, selected_texture_control = 0, picture_control = 0;
    uint32_t text_control = 0;

    void set_dialog_name(const char* name) { dialog_name = name; }
    void set_user_data(const TextSlot* table) { texts = table; }

    bool create(uint32_t parent) override;
    void release() override;
    // A null context keeps the owner, the text and the picture.
    void tick(void* context) override;
    void process() override;
    void set_width(int32_t value, bool relative) override;
    const char* get_text() const;
    // The picture control's normal picture name, none without one.
    const char* get_picture() const;
};

class ComboBox : public ScrollList
{
public:
    int32_t item_count = 0;
    uint8_t open = 0;      // the box group is shown
    int32_t changed = 0;   // the item chosen in this frame, 1-based; 0 none
    int32_t selection = 0; // the chosen item, 1-based; 0 none
    uint32_t box_group = 0, open_button = 0, selection_text = 0;

    bool init(RowFactory factory, uint32_t box, uint32_t button, uint32_t text,
              uint32_t parent_group, uint32_t vertical, uint32_t up, uint32_t down);
    void clear();
    // At most 64 characters into the next slot; past the 256th nothing.
    void add_item(const char* text);
    // The choice of this frame; 0 keeps the selection.
    void select(int32_t n);
    // The rows take the items' texts; the box closes.
    void tick(void* context) override;
    // The item chosen in this frame (1-based), 0 for none.
    int32_t process_choice();
    void update();

private:
    uint8_t overflow_logged_ = 0;
};

class ComboBoxLong : public ScrollList
{
public:
    int32_t item_count = 0;
    int32_t changed = 0;
    int32_t selection = 0;

    bool init(RowFactory factory, uint32_t parent_group, uint32_t vertical, uint32_t up,
              uint32_t down);
    void clear();
    // The box stays bound until its clear.
    void release() override {}
    // At most 512 characters into the next slot; past the 256th nothing.
    void add_item(const char* text);
    void select(int32_t n);
    void tick(void* context) override;
    int32_t process_choice();

private:
    uint8_t overflow_logged_ = 0;
};
