/*
 * Bounded copying, appending, repeating and slicing for a fixed 401-byte text. Lengths come from a
 * search that stops at a limit, so a source without a NUL inside that limit can still be read. The
 * assign and append forms lead to assign_n and append_n, which do the cutting. Case copies,
 * substring and repeat use one file-wide scratch text, which two threads cannot use at once.
 */
#include "ilib/Text400.h"

#include "ilib/Misc.h"

#include <cctype>
#include <cstring>

namespace {

Text400 g_scratch;

// Length of s, but never more than limit (s need not be terminated after it).
int bounded_length(const char* s, int limit)
{
    if (!s)
        return 0;
    const void* end = std::memchr(s, 0, static_cast<size_t>(limit));
    return end ? static_cast<int>(static_cast<const char*>(end) - s) : limit;
}

char* case_copy(const char* text, int n, int (*change)(int))
{
    if (n < 0 || n > Text400::max_length)
        n = Text400::max_length;
    int len = bounded_length(text, n);
    // The source may already lie in the scratch text: len is fixed beforehand, and each byte is
    // read before its slot is overwritten. The cast keeps bytes above 127 from reaching toupper or
    // tolower as negative values, which they do not accept.
    for (int i = 0; i < len; ++i)
        g_scratch.text[i] = static_cast<char>(change(static_cast<unsigned char>(text[i])));
    g_scratch.text[len] = 0;
    g_scratch.text[Text400::max_length] = 0;
    return g_scratch.text;
}

} // namespace

int Text400::length() const
{
    return bounded_length(text, max_length);
}

char* Text400::clear()
{
    text[0] = 0;
    text[max_length] = 0;
    return text;
}

char* Text400::assign(const char* s)
{
    return assign_n(s, max_length);
}

char* Text400::assign_n(const char* s, int n)
{
    if (n < 0 || n > max_length)
        n = max_length;
    int len = bounded_length(s, n);
    // The source may be this very text.
    std::memmove(text, s ? s : "", static_cast<size_t>(len));
    text[len] = 0;
    text[max_length] = 0;
    return text;
}

char* Text400::copy(const Text400& other)
{
    std::memmove(text, other.text, sizeof text);
    text[max_length] = 0;
    return text;
}

char* Text400::copy_n(const Text400* other)
{
    return other ? copy(*other) : clear();
}

char* Text400::assign_int(int32_t value)
{
    return assign(Misc::int_to_text(value, 1));
}

char* Text400::append(const char* s)
{
    return append_n(s, max_length);
}

char* Text400::append_n(const char* s, int n)
{
    int have = length();
    // With 398 characters held, room is 2, so appending "abc" adds "ab"; at 400 nothing is added.
    int room = max_length - have;
    if (n < 0 || n > room)
        n = room;
    int len = bounded_length(s, n);
    std::memmove(text + have, s ? s : "", static_cast<size_t>(len));
    text[have + len] = 0;
    text[max_length] = 0;
    return text;
}

char* Text400::append_int(int32_t value)
{
    return append(Misc::int_to_text(value, 1));
}

char* Text400::append_char(char c)
{
    int have = length();
    if (have < max_length) {
        text[have] = c;
        text[have + 1] = 0;
    }
    text[max_length] = 0;
    return text;
}

char* Text400::repeat(int n)
{
    if (n < 2)
        return text;
    // The unit is kept apart because text grows on each pass. "ab" with n 3 is appended twice,
    // giving "ababab"; 150 characters with n 3 give 400, the last unit cut to 100.
    g_scratch.copy(*this);
    int unit = g_scratch.length();
    for (int i = 1; i < n && unit > 0 && length() < max_length; ++i)
        append(g_scratch.text);
    return text;
}

const char* Text400::substring(int start, int n) const
{
    int len = length();
    if (start < 0)
        start = 0;
    if (start >= len) {
        g_scratch.clear();
        return g_scratch.text;
    }
    // No cut is needed here, so the result points into this text and changes with it.
    if (n <= 0)
        return text + start;
    g_scratch.assign_n(text + start, n);
    return g_scratch.text;
}

char* upper_copy(const char* text, int n)
{
    return case_copy(text, n, [](int c) { return std::toupper(c); });
}

char* lower_copy(const char* text, int n)
{
    return case_copy(text, n, [](int c) { return std::tolower(c); });
}

int32_t find_substring(const char* text, const char* part)
{
    if (!text || !part)
        return -1;
    const char* hit = std::strstr(text, part);
    return hit ? static_cast<int32_t>(hit - text) : -1;
}
