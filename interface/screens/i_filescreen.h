// What the file and system screens share: their texts by section and key,
// the one modal count each screen or box holds while it is shown, the one
// pause that every stopping screen shares, and leaving the floor editor
// when a screen opens over it.
#pragma once

#include <cstddef>
#include <cstdint>

// The dialog text of section and key; empty when there is none.
const char* screen_text(const char* section, const char* key);

// One open modal screen (GameSys::modal_menus) held by its owner's own
// flag: raised once when it becomes visible and lowered once when it
// ceases, so that a screen never lowers what it did not raise.
class ModalHold
{
public:
    uint8_t held = 0;

    ~ModalHold() { lower(); }
    void raise();
    void lower();
};

// The game's stop while file screens are shown. Nested screens and boxes
// share one depth: the first keeps the speed (as it was, fractions too) and
// stops the game, the last one closing puts the speed back.
class PauseHold
{
public:
    uint8_t held = 0;

    ~PauseHold() { lower(); }
    void raise();
    void lower();

    // The depth and the kept speed of every hold together.
    static int32_t depth();
    static float kept_speed();
};

// The floor editor, when there is one, out of its edit mode, and the
// normal pointer.
void leave_floor_editing();

// A file's saving time (a Windows file time, UTC) as a row shows it: the
// local date in the second pattern without weekday, and "%d:%.2d" for the
// hours and minutes, in the two buffers.
void file_time_texts(uint64_t file_time, char* date, size_t date_size, char* clock,
                     size_t clock_size);

// The last part of a file path: after the last '\' or '/'.
const char* file_name_part(const char* path);

// A row's text into a column buffer, bounded by it; none gives the empty text.
void copy_text(char* out, size_t size, const char* text);

// A control enabled or disabled, when it exists.
void enable_control(uint32_t control, bool on);

// Keeps a box's text entry its input while the box is shown.
void keep_box_input(uint32_t box, uint32_t entry);

// A file row's button: a click marks the row and selects its entry, a
// double-click is kept for the screen's pass; a row that is not the
// selected one loses its mark.
void file_row_input(uint32_t button, int32_t entry, int32_t& selected, int32_t& double_clicked);
void mark_file_row(uint32_t button, bool on);

// The controls every file screen looks up by its own name: the list's
// group with its window, slider and arrows, and the delete, act, new,
// exit and close buttons.
struct FileScreenControls
{
    uint32_t panel_group = 0, window = 0, slider = 0, up = 0, down = 0;
    uint32_t delete_button = 0, act_button = 0, new_button = 0, exit_button = 0;
    uint32_t close_button = 0;

    void find_controls(uint32_t dialog, const char* screen, const char* act, const char* make_new);
    void clear_controls() { *this = FileScreenControls(); }
    // Delete and act enabled by a valid selection.
    void enable_by_selection(bool valid) const;
};
