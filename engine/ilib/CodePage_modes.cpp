#include "ilib/CodePage_modes.h"

#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Shared pieces

inline uint32_t byte_at(const char* p)
{
    return static_cast<uint8_t>(*p);
}

inline int32_t sign_of(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

inline int32_t order(uint32_t x, uint32_t y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

inline int32_t clen(const char* s)
{
    return static_cast<int32_t>(std::strlen(s));
}

// A character of one or two bytes: two when the first is a lead byte in the
// given table and a byte other than the terminator follows.
inline int32_t dbcs_size(const uint8_t* lead, const char* p)
{
    return (lead[byte_at(p)] && p[1] != 0) ? 2 : 1;
}

inline uint32_t dbcs_current(const uint8_t* lead, const char* p)
{
    uint32_t b = byte_at(p);
    if (lead[b] && p[1] != 0)
        return (b << 8) | byte_at(p + 1);
    return b;
}

char* dbcs_put(char* p, uint32_t c)
{
    if (c > 0xFF) {
        p[0] = static_cast<char>(c >> 8);
        p[1] = static_cast<char>(c);
        return p + 2;
    }
    p[0] = static_cast<char>(c);
    return p + 1;
}

// Walking text of one or two byte characters; modes 1 and 3 differ only in
// the lead-byte table of the code page they read.
template <uint8_t (CodePage::*Lead)[256]> struct Dbcs
{
    static int32_t size(const char* p) { return dbcs_size(code_page.*Lead, p); }

    static uint32_t current(const char* p) { return dbcs_current(code_page.*Lead, p); }

    static char* advance(char* p) { return p + size(p); }

    static char* advance_n(char* p, int32_t n)
    {
        for (; n > 0 && *p; --n)
            p += size(p);
        return p;
    }

    static int32_t length(const char* s)
    {
        int32_t n = 0;
        for (; *s; s += size(s))
            ++n;
        return n;
    }

    static char* find_char(char* s, uint32_t c)
    {
        for (;; s += size(s)) {
            uint32_t v = current(s);
            if (v == c)
                return s;
            if (v == 0)
                return nullptr;
        }
    }

    static char* find_last(char* s, uint32_t c)
    {
        char* found = nullptr;
        for (;; s += size(s)) {
            uint32_t v = current(s);
            if (v == c)
                found = s;
            if (v == 0)
                return found;
        }
    }
};

// ---------------------------------------------------------------------------
// Mode 0: single bytes, the single-byte string functions of the C locale

uint32_t sb_current(const char* p)
{
    return byte_at(p);
}

char* sb_advance(char* p)
{
    return p + 1;
}

char* sb_advance_n(char* p, int32_t n)
{
    for (; n > 0 && *p; --n)
        ++p;
    return p;
}

char* sb_put(char* p, uint32_t c)
{
    *p = static_cast<char>(c);
    return p + 1;
}

int32_t sb_length(const char* s)
{
    return clen(s);
}

void sb_copy(char* dst, const char* src)
{
    std::memmove(dst, src, std::strlen(src) + 1);
}

// strncpy: at most n bytes, the rest of the n filled with zeros; no
// terminator when the source is n bytes or longer.
void sb_copy_bytes(char* dst, const char* src, int32_t n)
{
    int32_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = 0;
}

void sb_append(char* dst, const char* src)
{
    sb_copy(dst + std::strlen(dst), src);
}

// strncat: at most n bytes, then a terminator.
void sb_append_bytes(char* dst, const char* src, int32_t n)
{
    dst += std::strlen(dst);
    int32_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

char* sb_find_char(char* s, uint32_t c)
{
    if (c > 0xFF)
        return nullptr;
    return std::strchr(s, static_cast<int>(c));
}

char* sb_find_last(char* s, uint32_t c)
{
    if (c > 0xFF)
        return nullptr;
    return std::strrchr(s, static_cast<int>(c));
}

char* sb_find_text(char* s, const char* t)
{
    return std::strstr(s, t);
}

int32_t sb_compare(const char* a, const char* b)
{
    return sign_of(std::strcmp(a, b));
}

int32_t sb_compare_n(const char* a, const char* b, int32_t n)
{
    return n > 0 ? sign_of(std::strncmp(a, b, static_cast<size_t>(n))) : 0;
}

int32_t sb_compare_nocase_n(const char* a, const char* b, int32_t n)
{
    for (; n > 0; --n, ++a, ++b) {
        uint32_t x = ascii_lower(byte_at(a)), y = ascii_lower(byte_at(b));
        if (x != y)
            return order(x, y);
        if (!x)
            return 0;
    }
    return 0;
}

int32_t sb_compare_nocase(const char* a, const char* b)
{
    return sb_compare_nocase_n(a, b, INT32_MAX);
}

uint32_t sb_to_lower_char(uint32_t c)
{
    return ascii_lower(c);
}

uint32_t sb_to_upper_char(uint32_t c)
{
    return ascii_upper(c);
}

void sb_lower_text(char* s)
{
    for (; *s; ++s)
        *s = static_cast<char>(ascii_lower(byte_at(s)));
}

void sb_upper_text(char* s)
{
    for (; *s; ++s)
        *s = static_cast<char>(ascii_upper(byte_at(s)));
}

// ---------------------------------------------------------------------------
// Mode 1: multibyte text of the active code page

using Mb = Dbcs<&CodePage::mb_lead>;

constexpr auto mb_size = Mb::size;
constexpr auto mb_current = Mb::current;

// Copies up to n characters, stopping at the source's end, and moves dst past
// them; gives the number copied.
int32_t mb_put_chars(char*& dst, const char* src, int32_t n)
{
    int32_t done = 0;
    for (; done < n && *src; ++done) {
        int32_t k = mb_size(src);
        std::memcpy(dst, src, static_cast<size_t>(k));
        dst += k;
        src += k;
    }
    return done;
}

// Copies the whole characters that fit in n bytes, stopping at the source's
// end; gives the bytes copied.
int32_t mb_put_bytes(char* dst, const char* src, int32_t n)
{
    int32_t i = 0;
    while (i < n && src[i]) {
        int32_t k = mb_size(src + i);
        if (i + k > n)
            break;
        std::memcpy(dst + i, src + i, static_cast<size_t>(k));
        i += k;
    }
    return i;
}

// _mbsncpy: at most n characters; a zero byte for each character the source
// lacks; no terminator when the source has n characters or more.
void mb_copy_n(char* dst, const char* src, int32_t n)
{
    for (n -= mb_put_chars(dst, src, n); n > 0; --n)
        *dst++ = 0;
}

// _mbsnbcpy: at most n bytes, never half a character (a character that does
// not fit leaves a zero), the rest of the n bytes filled with zeros.
void mb_copy_bytes(char* dst, const char* src, int32_t n)
{
    for (int32_t i = mb_put_bytes(dst, src, n); i < n; ++i)
        dst[i] = 0;
}

// _mbsncat: at most n characters, then a terminator.
void mb_append_n(char* dst, const char* src, int32_t n)
{
    dst += std::strlen(dst);
    mb_put_chars(dst, src, n);
    *dst = 0;
}

// _mbsnbcat: at most n bytes, never half a character, then a terminator.
void mb_append_bytes(char* dst, const char* src, int32_t n)
{
    dst += std::strlen(dst);
    dst[mb_put_bytes(dst, src, n)] = 0;
}

// _mbsstr: matches start on character boundaries only.
char* mb_find_text(char* s, const char* t)
{
    size_t n = std::strlen(t);
    for (;; s += mb_size(s)) {
        if (std::strncmp(s, t, n) == 0)
            return s;
        if (!*s)
            return nullptr;
    }
}

uint32_t mb_to_lower_char(uint32_t c)
{
    return c <= 0xFF ? code_page.mb_lower[c] : c;
}

uint32_t mb_to_upper_char(uint32_t c)
{
    return c <= 0xFF ? code_page.mb_upper[c] : c;
}

int32_t mb_compare_chars(const char* a, const char* b, int32_t n, bool fold)
{
    for (; n > 0; --n) {
        uint32_t x = mb_current(a), y = mb_current(b);
        if (fold) {
            x = mb_to_lower_char(x);
            y = mb_to_lower_char(y);
        }
        if (x != y)
            return order(x, y);
        if (!x)
            return 0;
        a += mb_size(a);
        b += mb_size(b);
    }
    return 0;
}

int32_t mb_compare(const char* a, const char* b)
{
    return mb_compare_chars(a, b, INT32_MAX, false);
}

int32_t mb_compare_nocase(const char* a, const char* b)
{
    return mb_compare_chars(a, b, INT32_MAX, true);
}

int32_t mb_compare_n(const char* a, const char* b, int32_t n)
{
    return mb_compare_chars(a, b, n, false);
}

int32_t mb_compare_nocase_n(const char* a, const char* b, int32_t n)
{
    return mb_compare_chars(a, b, n, true);
}

// Single-byte characters change in place; double-byte ones stay.
void mb_lower_text(char* s)
{
    for (; *s; s += mb_size(s))
        if (mb_size(s) == 1)
            *s = static_cast<char>(code_page.mb_lower[byte_at(s)]);
}

void mb_upper_text(char* s)
{
    for (; *s; s += mb_size(s))
        if (mb_size(s) == 1)
            *s = static_cast<char>(code_page.mb_upper[byte_at(s)]);
}

// ---------------------------------------------------------------------------
// Mode 2: 16-bit units. The units may sit at any address, so they are read
// and written byte-wise.

inline uint16_t unit(const char* p)
{
    uint16_t u;
    std::memcpy(&u, p, 2);
    return u;
}

inline void set_unit(char* p, uint16_t u)
{
    std::memcpy(p, &u, 2);
}

inline int32_t units(const char* s)
{
    int32_t n = 0;
    while (unit(s + 2 * n))
        ++n;
    return n;
}

uint32_t w_current(const char* p)
{
    return (byte_at(p) << 8) | byte_at(p + 1);
}

char* w_advance(char* p)
{
    return p + 2;
}

char* w_advance_n(char* p, int32_t n)
{
    for (; n > 0 && unit(p); --n)
        p += 2;
    return p;
}

char* w_put(char* p, uint32_t c)
{
    p[0] = static_cast<char>(c >> 8);
    p[1] = static_cast<char>(c);
    return p + 2;
}

int32_t w_length(const char* s)
{
    return units(s);
}

int32_t w_byte_length(const char* s)
{
    return 2 * units(s);
}

void w_copy(char* dst, const char* src)
{
    std::memmove(dst, src, 2 * static_cast<size_t>(units(src)) + 2);
}

// wcsncpy: at most n units, zero units for the rest of the n.
void w_copy_n(char* dst, const char* src, int32_t n)
{
    int32_t i = 0;
    for (; i < n && unit(src + 2 * i); ++i)
        set_unit(dst + 2 * i, unit(src + 2 * i));
    for (; i < n; ++i)
        set_unit(dst + 2 * i, 0);
}

void w_copy_bytes(char* dst, const char* src, int32_t n)
{
    w_copy_n(dst, src, n / 2);
}

void w_append(char* dst, const char* src)
{
    w_copy(dst + 2 * units(dst), src);
}

// wcsncat: at most n units, then a zero unit.
void w_append_n(char* dst, const char* src, int32_t n)
{
    dst += 2 * units(dst);
    int32_t i = 0;
    for (; i < n && unit(src + 2 * i); ++i)
        set_unit(dst + 2 * i, unit(src + 2 * i));
    set_unit(dst + 2 * i, 0);
}

void w_append_bytes(char* dst, const char* src, int32_t n)
{
    w_append_n(dst, src, n / 2);
}

char* w_find_char(char* s, uint32_t c)
{
    if (c > 0xFFFF)
        return nullptr;
    for (;; s += 2) {
        uint16_t u = unit(s);
        if (u == c)
            return s;
        if (!u)
            return nullptr;
    }
}

char* w_find_last(char* s, uint32_t c)
{
    if (c > 0xFFFF)
        return nullptr;
    char* found = nullptr;
    for (;; s += 2) {
        uint16_t u = unit(s);
        if (u == c)
            found = s;
        if (!u)
            return found;
    }
}

char* w_find_text(char* s, const char* t)
{
    int32_t n = units(t);
    for (;; s += 2) {
        int32_t i = 0;
        while (i < n && unit(s + 2 * i) == unit(t + 2 * i))
            ++i;
        if (i == n)
            return s;
        if (!unit(s))
            return nullptr;
    }
}

int32_t w_compare_units(const char* a, const char* b, int32_t n, bool fold)
{
    for (; n > 0; --n, a += 2, b += 2) {
        uint32_t x = unit(a), y = unit(b);
        if (fold) {
            x = ascii_lower(x);
            y = ascii_lower(y);
        }
        if (x != y)
            return order(x, y);
        if (!x)
            return 0;
    }
    return 0;
}

int32_t w_compare(const char* a, const char* b)
{
    return w_compare_units(a, b, INT32_MAX, false);
}

int32_t w_compare_nocase(const char* a, const char* b)
{
    return w_compare_units(a, b, INT32_MAX, true);
}

int32_t w_compare_n(const char* a, const char* b, int32_t n)
{
    return w_compare_units(a, b, n, false);
}

int32_t w_compare_bytes(const char* a, const char* b, int32_t n)
{
    return w_compare_units(a, b, n / 2, false);
}

int32_t w_compare_nocase_n(const char* a, const char* b, int32_t n)
{
    return w_compare_units(a, b, n, true);
}

void w_change_case(char* s, uint32_t (*change)(uint32_t))
{
    for (; unit(s); s += 2)
        set_unit(s, static_cast<uint16_t>(change(unit(s))));
}

void w_lower_text(char* s)
{
    w_change_case(s, ascii_lower);
}

void w_upper_text(char* s)
{
    w_change_case(s, ascii_upper);
}

// ---------------------------------------------------------------------------
// Mode 3: our own double-byte rules on the lead-byte table

using Db = Dbcs<&CodePage::lead_bytes>;

constexpr auto db_size = Db::size;
constexpr auto db_current = Db::current;

// Bytes of the first n characters of s, stopping at its end.
int32_t db_bytes_of(const char* s, int32_t n)
{
    return static_cast<int32_t>(Db::advance_n(const_cast<char*>(s), n) - s);
}

// Up to n characters, stopping at the source's end, then a terminator.
void db_copy_n(char* dst, const char* src, int32_t n)
{
    int32_t k = db_bytes_of(src, n);
    std::memmove(dst, src, static_cast<size_t>(k));
    dst[k] = 0;
}

void db_append_n(char* dst, const char* src, int32_t n)
{
    sb_append_bytes(dst, src, db_bytes_of(src, n));
}

// 0 when the first n characters are equal (or both texts end together
// before), else 1.
int32_t db_equal_n(const char* a, const char* b, int32_t n, bool fold)
{
    for (; n > 0; --n) {
        uint32_t x = db_current(a), y = db_current(b);
        if (fold) {
            x = ascii_lower(x);
            y = ascii_lower(y);
        }
        if (x != y)
            return 1;
        if (!x)
            return 0;
        a += db_size(a);
        b += db_size(b);
    }
    return 0;
}

// The difference of the first two differing character values.
int32_t db_difference(const char* a, const char* b, bool fold)
{
    for (;;) {
        uint32_t x = db_current(a), y = db_current(b);
        if (fold) {
            x = ascii_lower(x);
            y = ascii_lower(y);
        }
        if (x != y)
            return static_cast<int32_t>(x) - static_cast<int32_t>(y);
        if (!x)
            return 0;
        a += db_size(a);
        b += db_size(b);
    }
}

int32_t db_compare_n(const char* a, const char* b, int32_t n)
{
    return db_equal_n(a, b, n, false);
}

int32_t db_collate(const char* a, const char* b)
{
    return db_difference(a, b, false);
}

int32_t db_collate_nocase(const char* a, const char* b)
{
    return db_difference(a, b, true);
}

int32_t db_collate_nocase_n(const char* a, const char* b, int32_t n)
{
    return db_equal_n(a, b, n, true);
}

// Changed characters are written back with put, so each keeps its bytes.
void db_change_case(char* s, uint32_t (*change)(uint32_t))
{
    while (*s) {
        uint32_t c = db_current(s);
        uint32_t d = change(c);
        if (d != c)
            dbcs_put(s, d);
        s += db_size(s);
    }
}

void db_lower_text(char* s)
{
    db_change_case(s, ascii_lower);
}

void db_upper_text(char* s)
{
    db_change_case(s, ascii_upper);
}

} // namespace

constexpr CodePageOps code_page_mode_ops[4] = {
    // Mode 0
    {sb_current,      sb_advance,        sb_advance_n,        sb_put,           sb_length,
     sb_length,       sb_copy,           sb_copy_bytes,       sb_copy_bytes,    sb_append,
     sb_append_bytes, sb_append_bytes,   sb_find_char,        sb_find_last,     sb_find_text,
     sb_compare,      sb_compare_nocase, sb_compare_n,        sb_compare_n,     sb_compare,
     sb_compare_n,    sb_compare_nocase, sb_compare_nocase_n, sb_to_lower_char, sb_to_upper_char,
     sb_lower_text,   sb_upper_text},
    // Mode 1
    {Mb::current,   Mb::advance,       Mb::advance_n,       dbcs_put,         Mb::length,
     sb_length,     sb_copy,           mb_copy_n,           mb_copy_bytes,    sb_append,
     mb_append_n,   mb_append_bytes,   Mb::find_char,       Mb::find_last,    mb_find_text,
     mb_compare,    mb_compare_nocase, mb_compare_n,        sb_compare_n,     mb_compare,
     mb_compare_n,  mb_compare_nocase, mb_compare_nocase_n, mb_to_lower_char, mb_to_upper_char,
     mb_lower_text, mb_upper_text},
    // Mode 2
    {w_current,
     w_advance,
     w_advance_n,
     w_put,
     w_length,
     w_byte_length,
     w_copy,
     w_copy_n,
     w_copy_bytes,
     w_append,
     w_append_n,
     w_append_bytes,
     w_find_char,
     w_find_last,
     w_find_text,
     w_compare,
     w_compare_nocase,
     w_compare_n,
     w_compare_bytes,
     w_compare,
     w_compare_n,
     w_compare_nocase,
     w_compare_nocase_n,
     sb_to_lower_char,
     sb_to_upper_char,
     w_lower_text,
     w_upper_text},
    // Mode 3
    {Db::current,   Db::advance,       Db::advance_n,       dbcs_put,         Db::length,
     sb_length,     sb_copy,           db_copy_n,           sb_copy_bytes,    sb_append,
     db_append_n,   sb_append_bytes,   Db::find_char,       Db::find_last,    sb_find_text,
     sb_compare,    sb_compare_nocase, db_compare_n,        sb_compare_n,     db_collate,
     db_compare_n,  db_collate_nocase, db_collate_nocase_n, sb_to_lower_char, sb_to_upper_char,
     db_lower_text, db_upper_text},
};

namespace {

constexpr CodePage start_up_state()
{
    CodePage cp{};
    cp.char_width = 1;
    cp.number = 1252;
    cp.mode = 0;
    cp.ops = code_page_mode_ops[0];
    cp.mb_code_page = 1252;
    for (uint32_t i = 0; i < 256; ++i) {
        cp.mb_lower[i] = static_cast<uint8_t>(ascii_lower(i));
        cp.mb_upper[i] = static_cast<uint8_t>(ascii_upper(i));
    }
    return cp;
}

} // namespace

// Constant-initialised, so texts may be walked during any start-up code.
constinit CodePage code_page = start_up_state();
