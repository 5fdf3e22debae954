/*
 * Carries out an iterator's text operations through the code-page table. A null source is mostly
 * replaced by a static empty text before it reaches the table, while a null destination makes a
 * copy do nothing or return null. Searches by set share one loop, on which the spans and
 * next_token rest. Room at the destination is not checked, so the caller has to provide it.
 */
#include "ilib/TextIter.h"

#include <cstring>

namespace {

// An empty text in every mode (two zero bytes end a 16-bit text).
const char empty_text[4] = {0, 0, 0, 0};

inline const char* text_or_empty(const TextIter& t)
{
    return t.ptr() ? t.ptr() : empty_text;
}

void put_terminator(char* p)
{
    // Zeroes a whole character, since one zero byte would not end a 16-bit text.
    std::memset(p, 0, static_cast<size_t>(code_page.char_width));
}

} // namespace

void TextIter::copy_from(const TextIter& src) const
{
    if (p_)
        code_page.ops.copy(p_, text_or_empty(src));
}

TextIter TextIter::copy_text(const TextIter& src) const
{
    if (!p_)
        return TextIter();
    const char* s = text_or_empty(src);
    int32_t n = code_page.ops.byte_length(s);
    code_page.ops.copy(p_, s);
    return TextIter(p_ + n);
}

TextIter TextIter::copy_range(const TextIter& begin, const TextIter& end) const
{
    if (end.is_null())
        return copy_text(begin);
    if (!p_)
        return TextIter();
    // An end at or before begin gives n 0, so only a terminator is written. memmove lets the range
    // overlap the destination.
    size_t n =
        (begin.ptr() && end.ptr() > begin.ptr()) ? static_cast<size_t>(end.ptr() - begin.ptr()) : 0;
    std::memmove(p_, begin.ptr(), n);
    put_terminator(p_ + n);
    return TextIter(p_ + n);
}

void TextIter::copy_text_n(const TextIter& src, int32_t n) const
{
    if (p_)
        code_page.ops.copy_n(p_, text_or_empty(src), n < 0 ? 0 : n);
}

void TextIter::copy_bytes_n(const TextIter& src, int32_t n) const
{
    if (p_)
        code_page.ops.copy_bytes(p_, text_or_empty(src), n < 0 ? 0 : n);
}

void TextIter::append_text(const TextIter& src) const
{
    if (p_)
        code_page.ops.append(p_, text_or_empty(src));
}

void TextIter::append_text_n(const TextIter& src, int32_t n) const
{
    if (p_)
        code_page.ops.append_n(p_, text_or_empty(src), n < 0 ? 0 : n);
}

void TextIter::append_bytes_n(const TextIter& src, int32_t n) const
{
    if (p_)
        code_page.ops.append_bytes(p_, text_or_empty(src), n < 0 ? 0 : n);
}

void TextIter::copy_field_trimmed(const TextIter& src, int32_t n) const
{
    if (!p_)
        return;
    const char* s = text_or_empty(src);
    const CodePageOps& ops = code_page.ops;
    const char* blanks = nullptr; // start of the current run of blanks
    const char* p = s;
    // n limits bytes, while each step is one character. In a single-byte field of "AB", two
    // blanks, "CD" and three blanks with n 9, the run at 2 is forgotten at "C" and the next starts
    // at 6, so 6 bytes are kept. A field of blanks alone keeps 0.
    while (p - s < n) {
        uint32_t c = ops.current(p);
        if (c == 0)
            break;
        if (c == ' ') {
            if (!blanks)
                blanks = p;
        } else {
            blanks = nullptr;
        }
        p = ops.advance(const_cast<char*>(p));
    }
    if (blanks) {
        size_t k = static_cast<size_t>(blanks - s);
        std::memmove(p_, s, k);
        put_terminator(p_ + k);
    } else {
        ops.copy_bytes(p_, s, n < 0 ? 0 : n);
    }
}

TextIter TextIter::find_char(uint32_t c) const
{
    return p_ ? TextIter(code_page.ops.find_char(p_, c)) : TextIter();
}

TextIter TextIter::find_last_char(uint32_t c) const
{
    return p_ ? TextIter(code_page.ops.find_last(p_, c)) : TextIter();
}

TextIter TextIter::find_text(const TextIter& t) const
{
    return p_ ? TextIter(code_page.ops.find_text(p_, text_or_empty(t))) : TextIter();
}

namespace {

// The first position whose character's presence in the set equals in_set.
TextIter first_by_set(TextIter it, const TextIter& set, bool in_set, int32_t* count)
{
    char* s = const_cast<char*>(text_or_empty(set));
    int32_t n = 0;
    // it is a copy, so the caller's position stays. The terminator ends the loop without being
    // looked up in the set, and the count is then the whole length: with the set ",",
    // span_excluding gives 2 for "ab,c" and 3 for "abc".
    for (uint32_t c; (c = it.current()) != 0; it.advance(), ++n) {
        if ((code_page.ops.find_char(s, c) != nullptr) == in_set) {
            if (count)
                *count = n;
            return it;
        }
    }
    if (count)
        *count = n;
    return TextIter();
}

} // namespace

TextIter TextIter::find_first_of(const TextIter& set) const
{
    return first_by_set(*this, set, true, nullptr);
}

TextIter TextIter::find_first_not_of(const TextIter& set) const
{
    return first_by_set(*this, set, false, nullptr);
}

int32_t TextIter::span_excluding(const TextIter& set) const
{
    int32_t n = 0;
    first_by_set(*this, set, true, &n);
    return n;
}

int32_t TextIter::span_including(const TextIter& set) const
{
    int32_t n = 0;
    first_by_set(*this, set, false, &n);
    return n;
}

TextIter TextIter::next_token(const TextIter& delimiters)
{
    if (!p_)
        return TextIter();
    // Leading delimiters are skipped, so a run of them gives no empty tokens. "a,,b" split at ","
    // returns "a" and leaves this iterator at "b"; the next call returns "b" and clears it, and
    // the one after returns null.
    TextIter start = find_first_not_of(delimiters);
    if (start.is_null()) {
        clear();
        return TextIter();
    }
    TextIter end = start.find_first_of(delimiters);
    if (end.is_null()) {
        clear();
        return start;
    }
    // The rest is found before the delimiter is overwritten.
    *this = end.advanced(1).find_first_not_of(delimiters);
    // The terminator goes into the text being split, which must therefore be writable and stays
    // altered.
    end.put(0);
    return start;
}

int32_t TextIter::compare(const TextIter& o) const
{
    // A null iterator equals an empty text here, unlike in operator==, which compares positions.
    return code_page.ops.compare(text_or_empty(*this), text_or_empty(o));
}

int32_t TextIter::compare_nocase(const TextIter& o) const
{
    return code_page.ops.compare_nocase(text_or_empty(*this), text_or_empty(o));
}

int32_t TextIter::compare_n(const TextIter& o, int32_t n) const
{
    // n goes to the table as given; a negative one is not raised to 0 as in the copies.
    return code_page.ops.compare_n(text_or_empty(*this), text_or_empty(o), n);
}

int32_t TextIter::compare_bytes_n(const TextIter& o, int32_t n) const
{
    return code_page.ops.compare_bytes(text_or_empty(*this), text_or_empty(o), n);
}

int32_t TextIter::collate(const TextIter& o) const
{
    return code_page.ops.collate(text_or_empty(*this), text_or_empty(o));
}

int32_t TextIter::collate_n(const TextIter& o, int32_t n) const
{
    return code_page.ops.collate_n(text_or_empty(*this), text_or_empty(o), n);
}

int32_t TextIter::collate_nocase(const TextIter& o) const
{
    return code_page.ops.collate_nocase(text_or_empty(*this), text_or_empty(o));
}

int32_t TextIter::collate_nocase_n(const TextIter& o, int32_t n) const
{
    return code_page.ops.collate_nocase_n(text_or_empty(*this), text_or_empty(o), n);
}

void TextIter::to_lower() const
{
    // A null is skipped rather than replaced, as the shared empty text is constant and must not be
    // written.
    if (p_)
        code_page.ops.lower_text(p_);
}

void TextIter::to_upper() const
{
    if (p_)
        code_page.ops.upper_text(p_);
}
