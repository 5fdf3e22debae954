// The translation table: whole texts mapped to replacement texts, read from
// "RESOURCE\TRANSLAT.RES" when it exists. One entry a line:
// source|replacement~ and the rest of the line ignored. A text is looked up
// exactly (bytes, case counts); without an entry it is its own translation.
// Lines that are not of that form are left out.
//
// map_high_chars turns the upper half of a code page 850 text into code
// page 1252 in place.
#pragma once

#include <cstdint>

class Transl
{
public:
    static constexpr const char* file_name = "RESOURCE\\TRANSLAT.RES";

    struct Entry
    {
        const char* source;      // in the buffer
        const char* replacement; // in the buffer
    };

    uint8_t loaded = 0;
    int32_t entry_count = 0;
    char* buffer = nullptr;   // the file's bytes, cut into texts
    Entry* entries = nullptr; // sorted by source, bytewise
    // 1-based position of the first entry whose source begins with the
    // byte; 0 when none.
    int32_t first_index[256] = {};

    Transl() = default;
    ~Transl() { free(); }
    Transl(const Transl&) = delete;
    Transl& operator=(const Transl&) = delete;

    // No file: the table stays not loaded. A file that cannot be read is fatal.
    void load();
    const char* translate(const char* text) const;
    void free();
};

extern Transl transl;

// Each byte of 0x80 or more that code page 1252 has is replaced by it, for
// at most length bytes or up to the NUL; other bytes stay.
void map_high_chars(char* text, int32_t length);
