// The code-page layer: one table of text operations, filled once at start-up
// for the active code page, through which every character step, length,
// copy, search, comparison and case change of the engine goes (TextIter).
//
// Four ways of storing characters:
//   mode 0  single bytes;
//   mode 1  multibyte text of the active code page (one byte, or two after
//           a lead byte of that page);
//   mode 2  16-bit units; current and put read and write a unit high byte
//           first, the lengths, copies, searches, comparisons and case
//           changes work on the units in the processor's own order;
//   mode 3  one byte, or two after a byte flagged in our own lead-byte
//           table.
// A lead byte directly before the terminator is one single-byte character
// in modes 1 and 3, so no step ever goes past the end of a text.
//
// The multibyte routines are our own: the lead-byte rules of code pages
// 932, 936, 949 and 950 are built in, 1252 has none. Case folding is ASCII
// only, except that a 1252 locale also folds the Latin letters above 127.
// Collation is the plain character order (there is no collation data).
#pragma once

#include <cstdint>

// The operation table, in slot order. n counts characters, or bytes for the
// *_bytes slots.
struct CodePageOps
{
    uint32_t (*current)(const char* p);
    char* (*advance)(char* p);
    char* (*advance_n)(char* p, int32_t n);
    char* (*put)(char* p, uint32_t c);
    int32_t (*length)(const char* s);
    int32_t (*byte_length)(const char* s);
    void (*copy)(char* dst, const char* src);
    void (*copy_n)(char* dst, const char* src, int32_t n);
    void (*copy_bytes)(char* dst, const char* src, int32_t n);
    void (*append)(char* dst, const char* src);
    void (*append_n)(char* dst, const char* src, int32_t n);
    void (*append_bytes)(char* dst, const char* src, int32_t n);
    char* (*find_char)(char* s, uint32_t c);
    char* (*find_last)(char* s, uint32_t c);
    char* (*find_text)(char* s, const char* t);
    int32_t (*compare)(const char* a, const char* b);
    int32_t (*compare_nocase)(const char* a, const char* b);
    int32_t (*compare_n)(const char* a, const char* b, int32_t n);
    int32_t (*compare_bytes)(const char* a, const char* b, int32_t n);
    int32_t (*collate)(const char* a, const char* b);
    int32_t (*collate_n)(const char* a, const char* b, int32_t n);
    int32_t (*collate_nocase)(const char* a, const char* b);
    int32_t (*collate_nocase_n)(const char* a, const char* b, int32_t n);
    uint32_t (*to_lower_char)(uint32_t c);
    uint32_t (*to_upper_char)(uint32_t c);
    void (*lower_text)(char* s);
    void (*upper_text)(char* s);
};

// The code-page state, written only by set_code_page (and reset).
struct CodePage
{
    int32_t char_width;      // bytes of a text's terminator: 2 in mode 2, else 1
    uint32_t number;         // as last given to set_code_page
    uint32_t mode;           // the column the table holds
    uint8_t lead_bytes[256]; // mode 3: non-zero marks a lead byte
    CodePageOps ops;

    // The multibyte code page that mode 1 works with.
    uint32_t mb_code_page;
    uint8_t mb_lead[256];
    uint8_t mb_lower[256];
    uint8_t mb_upper[256];

    // Back to the start-up state: mode 0, width 1, code page 1252.
    void reset();

    // Bytes that put writes for the character value c.
    int32_t put_size(uint32_t c) const
    {
        if (char_width == 2)
            return 2;
        return (c > 0xFF && mode != 0) ? 2 : 1;
    }
};

extern CodePage code_page;

// Chooses the code page once at start-up, before any text is loaded. A
// locale name that is accepted (null: none; empty: the user's default)
// selects mode 1 on that locale's code page; otherwise the code page number
// is tried for mode 1, and when it is refused the box "Code Page %u not
// supported" is shown and the given mode is kept. lead_ranges (mode 3) is a
// list such as "81-9f,e0-fc".
void set_code_page(const char* locale, uint32_t number, uint32_t mode, const char* lead_ranges);

// Reads a code page file ("RESOURCE\CODEPAGE.RES": locale name, code page
// number, mode, lead-byte ranges, one a line) and calls set_code_page.
// False, with nothing changed, when the file does not exist.
bool load_code_page(const char* name);
