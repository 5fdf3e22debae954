// The common fixed text: 400 characters and a NUL, kept inside records and
// on the stack, so it has no constructor (empty it with clear). Every
// operation cuts at 400 characters without saying so; text[400] is always
// NUL afterwards.
//
// upper_copy, lower_copy, substring and repeat share one scratch text: a
// result living there is valid only until the next of these calls.
#pragma once

#include <cstdint>

struct Text400
{
    static constexpr int max_length = 400;

    char text[max_length + 1];

    char* clear();
    // At most 400 characters of s (null: empty).
    char* assign(const char* s);
    // At most n characters of s, and never more than 400 (n below 0: all).
    char* assign_n(const char* s, int n);
    // The whole 401 bytes of another text; copy_n takes it by pointer.
    char* copy(const Text400& other);
    char* copy_n(const Text400* other);
    // The number in style 1: grouped by three with commas, negative in parentheses.
    char* assign_int(int32_t value);
    char* append(const char* s);
    // Appends at most n characters of s (n below 0: all).
    char* append_n(const char* s, int n);
    char* append_int(int32_t value);
    // A full text stays as it is.
    char* append_char(char c);
    // n copies of the text, as many as fit (n below 2: unchanged).
    char* repeat(int n);
    // At most n characters from the 0-based start (n of 0 or below: to the
    // end); the scratch text or a pointer into this text. A start at or after
    // the end gives an empty text.
    const char* substring(int start, int n) const;

    int length() const;
};
static_assert(sizeof(Text400) == 401, "a Text400 is copied and stored as 401 bytes");

// Upper- or lower-case copy of at most n characters of text (n below 0 or
// above 400: 400), in the scratch text.
char* upper_copy(const char* text, int n = -1);
char* lower_copy(const char* text, int n = -1);

// 0-based offset of the first occurrence of part in text, -1 when absent.
int32_t find_substring(const char* text, const char* part);
