// Positions and edits in a code-page text shared by the one-line text box
// and the text area: character indices, byte offsets, and the replacement
// of a byte span inside a buffer of fixed size.
#pragma once

#include "ilib/CodePage.h"
#include "ilib/TextIter.h"

#include <cstdint>
#include <cstring>

namespace text_edit2d {

inline int32_t char_count(const char* text)
{
    return TextIter(text).length();
}

inline int32_t byte_count(const char* text)
{
    return TextIter(text).byte_length();
}

// Byte offset of character index i (stops at the terminator).
inline int32_t offset_of(const char* text, int32_t i)
{
    return int32_t(TextIter(text).advanced(i).ptr() - text);
}

// Characters in the bytes [from, to) of a text.
inline int32_t chars_between(const char* text, int32_t from, int32_t to)
{
    int32_t n = 0;
    TextIter it(text + from);
    while (it.current() && it.ptr() < text + to) {
        it.advance();
        ++n;
    }
    return n;
}

// The code of the character at byte offset `at`, 0 at the end.
inline uint32_t char_at(const char* text, int32_t at)
{
    return TextIter(text + at).current();
}

// Replaces bytes [from, to) of a terminated text by n bytes of `insert`.
// The caller has checked that the result fits in the buffer.
inline void replace(char* text, int32_t from, int32_t to, const char* insert, int32_t n)
{
    const int32_t tail = byte_count(text) - to + code_page.char_width;
    std::memmove(text + from + n, text + to, size_t(tail));
    if (n > 0)
        std::memcpy(text + from, insert, size_t(n));
}

} // namespace text_edit2d
