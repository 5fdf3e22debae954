// The sound table "SOUND" of the game set: one row per sound effect,
// sorted by name (case-insensitive) and numbered 1..count in that order.
// A row's sample is loaded from its archive on first use and kept. A sample
// that cannot be loaded marks its row missing: it is reported once and not
// looked for again until the table is loaded anew.
#pragma once

#include <cstdint>

class SoundBuffer;

struct SoundRow
{
    int16_t id = 0; // its row number
    char name[49] = {};
    char archive[17] = {}; // under "RESOURCE\"
    char file[49] = {};    // entry name pattern
    float volume = 0;
    float reference_distance = 0;
    float max_distance = 0;
    float rolloff = 0;
    uint8_t flags = 0; // bit 0 looping, bit 2 a kept flag
    uint8_t missing = 0;
    SoundBuffer* buffer = nullptr;

    // A sound loops until stopped when its flags masked with 3 are non-zero.
    bool loops() const { return (flags & 3) != 0; }
    // The loaded sample; loads it first when missing. None when sound is off
    // or the sample cannot be loaded.
    SoundBuffer* get_buffer();
    void release_buffer();
};

class SoundTable
{
public:
    // Bytes of a row's field text.
    static constexpr int row_text_size = 171;

    SoundRow* rows = nullptr;
    int16_t count = 0;
    // Counts the loads and frees, so that a caller holding row numbers
    // knows when to look them up again.
    uint32_t changes = 0;

    SoundTable() = default;
    ~SoundTable() { free(); }
    SoundTable(const SoundTable&) = delete;
    SoundTable& operator=(const SoundTable&) = delete;

    // Reads "SOUND" from the open game set.
    void load();
    // The rows from field texts of row_text_size bytes (shorter texts are
    // read as blank past their end).
    void load_rows(const char* const* texts, const int32_t* sizes, int32_t n);
    void free();
    // Row number of that name, 0 when none.
    int16_t find(const char* name) const;
    SoundRow* find_row(const char* name) const;
    // Row n (1-based), none outside 1..count.
    SoundRow* row(int32_t n) const { return n >= 1 && n <= count ? &rows[n - 1] : nullptr; }
};

extern SoundTable sound_table;
