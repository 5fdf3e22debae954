// Misc: the global object, fixed-width fields and plain texts; the other
// parts are in Misc_*.cpp by aspect.
#include "ilib/Misc.h"

#include "ilib/Misc_local.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Cuts, trims, searches, compares and hashes NUL-terminated texts and fixed-width fields padded
// with blanks. The field readers take a length from field_span and have put_text make a terminated
// copy, so that strtoll and strtod stop at the field's end. field_copy_trim, field_to_int and
// field_to_float share scratch_, so a pointer from the first holds its text only until the next
// call of one of the three. The other methods here are static and work on the caller's buffers
// alone. The object is constinit, so constructors of other globals can use it whatever the
// start-up order.
constinit Misc misc;

using namespace misc_local;

// ---------------------------------------------------------------------------
// Fixed-width fields

char* Misc::field_copy_trim(const char* src, int n)
{
    int len = field_span(src, std::min(n, field_max));
    while (len > 0 && src[len - 1] == ' ')
        --len;
    put_text(scratch_, sizeof scratch_, src ? src : "", static_cast<size_t>(len));
    return scratch_;
}

// Does not touch scratch_, so neither the 120-character limit nor the overwriting of an earlier
// field_copy_trim result applies here.
void Misc::field_copy(char* dst, size_t dst_size, const char* src, int n)
{
    int len = field_span(src, n);
    while (len > 0 && src[len - 1] == ' ')
        --len;
    put_text(dst, dst_size, src ? src : "", static_cast<size_t>(len));
}

// strtoll skips leading white space and stops at the first character that is no digit: "  42x7"
// gives 42, "99999999999" gives 2147483647, and a field without a number gives 0.
int32_t Misc::field_to_int(const char* src, int n)
{
    int len = field_span(src, std::min(n, field_max));
    put_text(scratch_, sizeof scratch_, src ? src : "", static_cast<size_t>(len));
    // As the 32-bit run time did: out-of-range values stop at the limits.
    long long v = std::strtoll(scratch_, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Parsed as a double and then narrowed; a field that does not start with a number gives 0.
float Misc::field_to_float(const char* src, int n)
{
    int len = field_span(src, std::min(n, field_max));
    put_text(scratch_, sizeof scratch_, src ? src : "", static_cast<size_t>(len));
    return static_cast<float>(std::strtod(scratch_, nullptr));
}

namespace {
// The n characters from the 1-based position, cut at the text's end.
const char* field_at(const char* text, int position, int* n)
{
    if (!text) {
        *n = 0;
        return "";
    }
    size_t len = std::strlen(text);
    // A position below 1 counts as 1; one past the end is pulled back to the NUL, which leaves an
    // empty field.
    size_t start = position > 1 ? static_cast<size_t>(position - 1) : 0;
    if (start > len)
        start = len;
    size_t rest = len - start;
    // n goes back to the caller corrected: "abcdef" from position 5 with n 4 has 2 characters
    // left, so n becomes 2. The callers index up to n without looking for a NUL, so they rely on
    // this cut.
    if (*n < 0 || static_cast<size_t>(*n) > rest)
        *n = static_cast<int>(rest);
    return text + start;
}
} // namespace

int Misc::field_length(const char* text, int position, int n)
{
    const char* f = field_at(text, position, &n);
    int len = n;
    while (len > 0 && f[len - 1] == ' ')
        --len;
    return len;
}

// The blanks are counted from the front, so the result is the length from the first other
// character on: "  42" with n 4 gives 2, and an all-blank field gives 0.
int Misc::field_length_lead(const char* text, int position, int n)
{
    const char* f = field_at(text, position, &n);
    int lead = 0;
    while (lead < n && f[lead] == ' ')
        ++lead;
    return n - lead;
}

int Misc::mid(char* dst, size_t dst_size, const char* src, int position, int n)
{
    const char* f = field_at(src, position, &n);
    put_text(dst, dst_size, f, static_cast<size_t>(n));
    return 1;
}

int Misc::find_char(const char* text, char c, int position, int limit)
{
    if (!text)
        return 0;
    int len = static_cast<int>(std::strlen(text));
    // last never passes the text's length, so the terminating NUL is not found even when c is 0. A
    // limit of 0 finds nothing.
    int last = (limit < 0 || limit > len) ? len : limit;
    for (int i = std::max(position, 1); i <= last; ++i) {
        if (text[i - 1] == c)
            return i;
    }
    return 0;
}

int Misc::find_text(const char* text, const char* part, int position, int length)
{
    if (!text || !part)
        return 0;
    int len = static_cast<int>(std::strlen(text));
    int end = (length < 0 || length > len) ? len : length;
    int plen = static_cast<int>(std::strlen(part));
    // The whole part must fit before end, which also keeps memcmp inside the text. In "banana",
    // "na" from position 4 is found at 5, but with length 5 the result is 0.
    for (int i = std::max(position, 1); i - 1 + plen <= end; ++i) {
        if (std::memcmp(text + i - 1, part, static_cast<size_t>(plen)) == 0)
            return i;
    }
    return 0;
}

void Misc::cut_at_word(char* dst, size_t dst_size, const char* src, int n)
{
    if (!dst || dst_size == 0)
        return;
    if (!src)
        src = "";
    if (n < 0)
        n = 0;
    // n must shrink to what dst can hold before the copy: src[n] is tested below as the first
    // character left out.
    if (static_cast<size_t>(n) > dst_size - 1)
        n = static_cast<int>(dst_size - 1);
    int len = field_span(src, n);
    put_text(dst, dst_size, src, static_cast<size_t>(len));
    // Only a word that really goes on past the cut is dropped.
    if (len == n && src[n] != 0 && src[n] != ' ') {
        // "hello world" cut at 8 gives "hello wo" and then "hello"; cut at 5 the next character is
        // a blank and nothing is dropped. A single word longer than n has no blank and stays cut.
        char* blank = std::strrchr(dst, ' ');
        if (blank)
            *blank = 0;
    }
}

// ---------------------------------------------------------------------------
// Plain texts

char* Misc::trim_right(char* text)
{
    if (!text)
        return text;
    size_t len = std::strlen(text);
    while (len > 0 && text[len - 1] == ' ')
        --len;
    text[len] = 0;
    return text;
}

char* Misc::trim_left(char* text)
{
    if (!text)
        return text;
    size_t lead = 0;
    while (text[lead] == ' ')
        ++lead;
    // Source and destination overlap, hence memmove; the extra byte moves the NUL along.
    if (lead)
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    return text;
}

char* Misc::first_word(char* text)
{
    if (!text)
        return text;
    // Leading blanks must go first, or strchr would find one of them and leave an empty text.
    trim_left(text);
    if (char* blank = std::strchr(text, ' '))
        *blank = 0;
    return text;
}

void Misc::copy_trim_right(char* dst, size_t dst_size, const char* src)
{
    if (!src)
        src = "";
    size_t len = std::strlen(src);
    while (len > 0 && src[len - 1] == ' ')
        --len;
    put_text(dst, dst_size, src, len);
}

void Misc::copy_trim_left(char* dst, size_t dst_size, const char* src)
{
    if (!src)
        src = "";
    while (*src == ' ')
        ++src;
    put_text(dst, dst_size, src, std::strlen(src));
}

void Misc::copy_first_word(char* dst, size_t dst_size, const char* src)
{
    if (!src)
        src = "";
    while (*src == ' ')
        ++src;
    put_text(dst, dst_size, src, std::strcspn(src, " "));
}

void Misc::blanks(char* dst, size_t dst_size, int n)
{
    if (!dst || dst_size == 0)
        return;
    size_t len = n > 0 ? std::min(static_cast<size_t>(n), dst_size - 1) : 0;
    std::memset(dst, ' ', len);
    dst[len] = 0;
}

// A null text counts as blank. With n above 0 the text must really have n blanks: "  " is blank
// for n 2 but not for n 3.
bool Misc::is_blank(const char* text, int n)
{
    if (!text)
        return true;
    if (n == 0) {
        for (; *text; ++text) {
            if (*text != ' ')
                return false;
        }
        return true;
    }
    for (int i = 0; i < n; ++i) {
        if (text[i] != ' ') // the end of the text is no blank
            return false;
    }
    return true;
}

void Misc::pad(char* text, size_t text_size, int width, char c)
{
    if (!text || text_size == 0)
        return;
    if (width < 0)
        width = 0;
    if (static_cast<size_t>(width) > text_size - 1)
        width = static_cast<int>(text_size - 1);
    // The text may fill its buffer without a NUL: look no further than the width.
    int start = field_span(text, width);
    // Only the part before the width is searched for c. "ab;cd" with width 6 and c ';' starts at 2
    // and becomes "ab" and four blanks.
    if (c != 0) {
        if (const void* at = std::memchr(text, c, static_cast<size_t>(start)))
            start = static_cast<int>(static_cast<const char*>(at) - text);
    }
    for (int i = start; i < width; ++i)
        text[i] = ' ';
    text[width] = 0;
}

// ASCII letters only, whatever the locale; other bytes pass unchanged.
char Misc::upper_char(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char Misc::lower_char(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Misc::is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == ':' || c == '\\' || c == '_';
}

bool Misc::field_equals(const char* text, const char* key)
{
    if (!text || !key)
        return false;
    size_t n = std::strlen(key);
    // A match proves that text has at least n characters, so text[n] may be read. Key "gold" fits
    // "gold 5" but not "golden".
    if (std::strncmp(text, key, n) != 0)
        return false;
    return text[n] == 0 || text[n] == ' ';
}

// Null equals only null, not an empty text.
bool Misc::text_equals(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

bool Misc::text_equals_nocase(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    for (;; ++a, ++b) {
        if (lower_char(*a) != lower_char(*b))
            return false;
        // The two characters are equal here, so testing a alone finds the end of both.
        if (!*a)
            return true;
    }
}

// Neither text may be null. The unsigned bytes make characters above 127 sort behind ASCII where
// char is signed too.
int32_t Misc::compare_nocase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        auto x = static_cast<unsigned char>(lower_char(*a));
        auto y = static_cast<unsigned char>(lower_char(*b));
        if (x != y || !x)
            return int32_t(x) - int32_t(y);
    }
}

int32_t Misc::compare_nocase_n(const char* a, const char* b, size_t n)
{
    for (; n > 0; --n, ++a, ++b) {
        auto x = static_cast<unsigned char>(lower_char(*a));
        auto y = static_cast<unsigned char>(lower_char(*b));
        if (x != y || !x)
            return int32_t(x) - int32_t(y);
    }
    return 0;
}

// The running sum is part of each factor, so the order of characters counts: "ab" gives 97 x 1 =
// 97, then 97 + 98 x (1 + 97 + 1) = 9799.
int32_t Misc::text_hash(const char* text, int n)
{
    if (!text)
        return 0;
    int len = n < 0 ? static_cast<int>(std::strlen(text)) : field_span(text, n);
    uint32_t sum = 0; // wraps as the 32-bit sum did
    for (int i = 0; i < len; ++i) {
        // Bytes from 0x80 up count as negative on every platform, so the hash does not depend on
        // whether char is signed.
        int32_t c = static_cast<int8_t>(text[i]);
        sum += static_cast<uint32_t>(c) * (static_cast<uint32_t>(i) + sum + 1);
    }
    return static_cast<int32_t>(sum);
}
