// Numbered texts in named groups, read from a ".TXR" text file, filled with
// arguments by the positional formatter (FormatText.h). Group names match
// without regard to case; text n of a group is its n-th text in number
// order. Texts of every text resource live in one shared pool, which free
// empties for all of them.
//
// .TXR file (CRLF): a first line that is not read, the record count, any
// header lines up to one that begins with "#", then one text a line up to
// an empty line or the end: id|group|number|text, at most 511 characters.
// Lines without three "|" or with a group name of more than 8 characters
// are left out; a number outside its group gives the empty text.
#pragma once

#include "ilib/FormatText.h"

#include <cstdint>

class TxtRes
{
public:
    static constexpr int32_t group_name_size = 9;
    static constexpr int32_t line_max = 511;
    static constexpr int32_t group_grow = 10;

    struct Record
    {
        int32_t id;
        int32_t number;
        char group[group_name_size];
        const char* text; // in the shared pool
    };

    struct Group
    {
        char name[group_name_size];
        int32_t first; // 0-based index of its first record
        int32_t count; // records of the group
    };

    uint8_t loaded = 0;
    int32_t record_count = 0; // records read
    Record* records = nullptr;
    Group* groups = nullptr;
    int32_t group_count = 0;
    int32_t group_capacity = 0;

    TxtRes() = default;
    ~TxtRes() { free(); }
    TxtRes(const TxtRes&) = delete;
    TxtRes& operator=(const TxtRes&) = delete;

    // A missing file or a line of 512 characters or more is fatal.
    void load(const char* name);
    // Text n of the group formatted with the arguments (a text of the
    // formatter's result ring); the empty text when there is none.
    const char* get_a(const char* group, int32_t number, FmtArgs args) const;
    template <class... A> const char* get(const char* group, int32_t number, const A&... args) const
    {
        if constexpr (sizeof...(A) == 0) {
            return get_a(group, number, FmtArgs{});
        } else {
            const FmtArg list[] = {FmtArg(args)...};
            return get_a(group, number, FmtArgs{list, static_cast<int32_t>(sizeof...(A))});
        }
    }
    // The stored text, unformatted; the empty text when there is none.
    const char* get_raw(const char* group, int32_t number) const;
    // Also empties the shared pool: the texts of every text resource end.
    void free();

    // Blocks of the shared pool in use.
    static int32_t pool_blocks();

private:
    const Group* find_group(const char* name) const;
    void build_groups();
    void drop_records();
};

// The engine's own words, from "RESOURCE\T_BASIC.TXR".
class BasicTexts : public TxtRes
{
public:
    static constexpr const char* file_name = "RESOURCE\\T_BASIC.TXR";

    void load() { TxtRes::load(file_name); }

    // "DATE" 1 and 2 with day, month, year.
    const char* date_text_alt(int32_t day, int32_t month, int32_t year) const;
    const char* date_text(int32_t day, int32_t month, int32_t year) const;
    // "DATE" 3 when flag is set, else 4.
    const char* date_word(int32_t n, int32_t flag) const;
    // "DATE" 5 when flag is set, else 6.
    const char* day_word(int32_t n, int32_t flag) const;
    const char* am() const;
    const char* pm() const;
    const char* year_word() const;
    const char* name_word(int32_t n) const;
    const char* popup_word(int32_t n) const;
    // "TSA", "T-A", "TS" or "T" with hours, minutes, seconds; with parts
    // the text number follows which parts are above 0.
    const char* time_span_words(int32_t hours, int32_t minutes, int32_t seconds, int32_t with_parts,
                                int32_t short_form) const;
    // "DSA", "D-A", "DS" or "D" with years, months, days.
    const char* span_text(int32_t days, int32_t months, int32_t years, int32_t with_parts,
                          int32_t short_form) const;
    // The span between two day numbers.
    const char* duration_text(int32_t day_a, int32_t day_b, int32_t with_parts,
                              int32_t short_form) const;
    // The span between two times in minutes.
    const char* time_span_text(double minutes_a, double minutes_b, int32_t with_parts,
                               int32_t short_form) const;
};

extern BasicTexts basic_texts;
