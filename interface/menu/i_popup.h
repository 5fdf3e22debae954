// The game's message box: a description text and a second one, an optional
// picture, an optional text entry with a comment field, and Yes and No
// buttons (mode 1) or an OK button (mode 2). Menu 64 is the one shared
// popup; most windows hold their own. An open popup counts as a modal
// window (GameSys::modal_menus): the world view's input, the shortcuts and
// the screen capture wait until it closes.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class PopupDialog : public Menu
{
public:
    static constexpr int name_size = 32;
    static constexpr uint8_t mode_question = 1;
    static constexpr uint8_t mode_notice = 2;
    static constexpr uint8_t result_yes = 1;
    static constexpr uint8_t result_no = 2;

    uint8_t mode = 0;
    uint8_t result = 0; // the last answer: 1 Yes or Enter, 2 No or Esc
    uint8_t edit_shown = 0;
    char name[name_size + 1] = {}; // empty: "PopupDialog"
    uint32_t yes_no_group = 0, ok_group = 0, yes_button = 0, no_button = 0, ok_button = 0;
    uint32_t description_text = 0, description_text2 = 0, edit_text = 0, edit_comments_text = 0;
    uint32_t texture = 0;
    // Set while this popup holds one of the modal count: a popup that never
    // opened lowers nothing.
    uint8_t counted = 0;

    PopupDialog();
    ~PopupDialog() override;

    // Opens the popup under the parent: false, and no modal window, when
    // its description is missing.
    bool create(uint32_t parent) override;
    // Closes it; mode and name stay.
    void release() override;
    void process() override;
    void hide() override;
    // The groups of the mode and the keyboard to the text entry.
    void update();
    // The answer of this frame: 0 while none, and always 0 in mode 2.
    int poll_result();
    void set_text(const char* text);
    void set_text2(const char* text);
    // The picture of "Texture01", by its bitmap name.
    void set_texture(const char* picture);
    // Shows the text entry with the text.
    void set_edit_text(const char* text);
    // The text entry's string, none without one.
    const char* get_edit_text() const;
    // At most 32 characters; none or empty for the default description.
    void set_dialog_name(const char* description);

private:
    void close_modal();
};
