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
