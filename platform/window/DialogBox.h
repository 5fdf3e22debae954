// A small modal dialog in its own SDL2 window, for the one place where a
// message box is not enough (text fields): static texts, push buttons and
// edit fields laid out in dialog units, drawn with our bitmap font.
//
// The owner's procedure gets dialog_init once the controls exist and
// dialog_command with the control id when a button is pressed (Enter
// presses the focused or the default button); closing the window or Escape
// sends dialog_command with dialog_id_cancel. The procedure ends the dialog
// with end(result).
#pragma once

#include "win32/Win32Types.h"
#include "window/TextField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class DialogKind
{
    text,
    text_centred,
    button,
    default_button,
    edit,
    edit_multiline,
};

struct DialogControl
{
    int id;
    DialogKind kind;
    int x, y, width, height; // dialog units
    int limit;               // edit fields: the most characters
};

constexpr uint32_t dialog_init = 0x0110;
constexpr uint32_t dialog_command = 0x0111;
constexpr int dialog_id_ok = 1;
constexpr int dialog_id_cancel = 2;

// Pixels per dialog unit.
constexpr int dialog_unit_x = 2;
constexpr int dialog_unit_y = 2;

class DialogBox
{
public:
    using Proc = void (*)(DialogBox& box, uint32_t message, int control, void* user);

    DialogBox() = default;
    ~DialogBox();
    DialogBox(const DialogBox&) = delete;
    DialogBox& operator=(const DialogBox&) = delete;

    // Shows the dialog until the procedure ends it: its result, or -1 when
    // no window could be opened.
    int run(const char* caption, int width, int height, const DialogControl* controls, int count,
            Proc proc, void* user);

    void set_text(int id, const char* text);
    // The control's text into out (size bytes with the zero); its length.
    int get_text(int id, char* out, int size) const;
    void set_focus(int id);
    void end(int result);
    bool ended() const { return ended_; }
    int result() const { return result_; }
    // The focused control's id, 0 when none has the focus.
    int focus() const;
    WindowHandle window() const { return window_; }

    // Not shown: the controls as run would make them, for tests.
    void set_controls(const DialogControl* controls, int count);
    // Typed text to the focused control, as the window's text input would.
    void type_text(const char* utf8);

private:
    struct Item
    {
        DialogControl control;
        std::string text;
        TextField field;
    };

    Item* find(int id);
    const Item* find(int id) const;
    bool is_edit(const Item& item) const;
    bool takes_focus(const Item& item) const;
    void move_focus(int step);
    void press(int id);
    void key_down(int key, bool shift);
    void click(int x, int y);
    void draw();

    std::vector<Item> items_;
    int focus_ = -1;
    bool ended_ = false;
    int result_ = 0;
    Proc proc_ = nullptr;
    void* user_ = nullptr;
    WindowHandle window_ = nullptr;
};

} // namespace plat
