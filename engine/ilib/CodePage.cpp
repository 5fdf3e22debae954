#include "ilib/CodePage.h"

#include "ilib/CodePage_modes.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstring>

namespace {

// The multibyte code pages we know: their lead-byte ranges.
struct PageRule
{
    uint32_t number;
    uint8_t ranges[2][2]; // {first, last}; an empty range is {0, 0}
};

constexpr PageRule page_rules[] = {
    {1252, {{0, 0}, {0, 0}}},      {932, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {936, {{0x81, 0xFE}, {0, 0}}}, {949, {{0x81, 0xFE}, {0, 0}}},
    {950, {{0x81, 0xFE}, {0, 0}}},
};

const PageRule* find_page(uint32_t number)
{
    for (const PageRule& r : page_rules)
        if (r.number == number)
            return &r;
    return nullptr;
}

// The ANSI code page of the locales we accept, by language name or its
// abbreviation (before any "_country" or ".codepage").
struct LocaleName
{
    const char* name;
    uint32_t page;
};

constexpr LocaleName locale_names[] = {
    {"english", 1252},
    {"american", 1252},
    {"british", 1252},
    {"french", 1252},
    {"german", 1252},
    {"italian", 1252},
    {"spanish", 1252},
    {"dutch", 1252},
    {"portuguese", 1252},
    {"swedish", 1252},
    {"danish", 1252},
    {"norwegian", 1252},
    {"finnish", 1252},
    {"enu", 1252},
    {"eng", 1252},
    {"fra", 1252},
    {"deu", 1252},
    {"ita", 1252},
    {"esp", 1252},
    {"nld", 1252},
    {"ptg", 1252},
    {"sve", 1252},
    {"dan", 1252},
    {"nor", 1252},
    {"fin", 1252},
    {"japanese", 932},
    {"jpn", 932},
    {"chinese", 936},
    {"chinese-simplified", 936},
    {"chs", 936},
    {"chinese-traditional", 950},
    {"cht", 950},
    {"korean", 949},
    {"kor", 949},
};

bool equal_nocase(const char* a, size_t n, const char* b)
{
    if (std::strlen(b) != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (ascii_lower(static_cast<uint8_t>(a[i])) != static_cast<uint8_t>(b[i]))
            return false;
    return true;
}

// Decimal digits, saturating; *ok when at least one digit was read.
uint32_t read_decimal(const char* s, bool* ok)
{
    while (*s == ' ' || *s == '\t')
        ++s;
    uint64_t v = 0;
    *ok = false;
    for (; *s >= '0' && *s <= '9'; ++s) {
        *ok = true;
        v = v * 10 + static_cast<uint64_t>(*s - '0');
        if (v > UINT32_MAX)
            v = UINT32_MAX;
    }
    return static_cast<uint32_t>(v);
}

// What the C library would make of a locale name: accepted or not, its ANSI
// code page, and whether it folds the letters of that page (not "C").
struct LocaleInfo
{
    bool accepted = false;
    uint32_t page = 1252;
    bool folds = false;
};

LocaleInfo look_up_locale(const char* name, uint32_t number)
{
    LocaleInfo info;
    if (!name)
        return info;
    if (!*name) {
        // The user's default locale. There is no system code page here: the
        // one the data asks for stands in for it when we know it.
        info.accepted = true;
        if (find_page(number))
            info.page = number;
        info.folds = true;
        return info;
    }
    if (std::strcmp(name, "C") == 0) {
        info.accepted = true;
        return info;
    }
    size_t lang = std::strcspn(name, "_.");
    const char* dot = std::strchr(name, '.');
    if (lang > 0) {
        bool known = false;
        for (const LocaleName& l : locale_names)
            if (equal_nocase(name, lang, l.name)) {
                info.page = l.page;
                known = true;
                break;
            }
        if (!known)
            return info;
    } else if (!dot) {
        return info;
    }
    if (dot) {
        bool ok;
        uint32_t page = read_decimal(dot + 1, &ok);
        if (!ok || !find_page(page))
            return info;
        info.page = page;
    }
    info.accepted = true;
    info.folds = true;
    return info;
}

// The single-byte case tables of mode 1. 1252 folds its Latin letters
// (0xC0..0xDE with 0xE0..0xFE, leaving 0xD7 and 0xF7, and the four pairs
// among 0x8A..0x9F) when a locale is active; everything else is ASCII.
void set_case_tables(CodePage& cp, bool latin)
{
    for (uint32_t i = 0; i < 256; ++i) {
        cp.mb_lower[i] = static_cast<uint8_t>(ascii_lower(i));
        cp.mb_upper[i] = static_cast<uint8_t>(ascii_upper(i));
    }
    if (!latin)
        return;
    for (uint32_t i = 0xC0; i <= 0xDE; ++i) {
        if (i == 0xD7)
            continue;
        cp.mb_lower[i] = static_cast<uint8_t>(i + 0x20);
        cp.mb_upper[i + 0x20] = static_cast<uint8_t>(i);
    }
    const uint8_t pairs[][2] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (const auto& p : pairs) {
        cp.mb_lower[p[0]] = p[1];
        cp.mb_upper[p[1]] = p[0];
    }
}

// _setmbcp: false when the code page is not one we know.
bool set_multibyte_page(uint32_t number, bool locale_folds)
{
    const PageRule* rule = find_page(number);
    if (!rule)
        return false;
    CodePage& cp = code_page;
    cp.mb_code_page = number;
    std::memset(cp.mb_lead, 0, sizeof cp.mb_lead);
    for (const auto& r : rule->ranges)
        for (uint32_t b = r[0]; r[0] != 0 && b <= r[1]; ++b)
            cp.mb_lead[b] = 1;
    set_case_tables(cp, locale_folds && number == 1252);
    return true;
}

// One hexadecimal number as "%x" reads it; false when there is none.
bool read_hex(const char*& s, const char* end, uint32_t* value)
{
    while (s < end && (*s == ' ' || *s == '\t'))
        ++s;
    if (end - s > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s += 2;
    uint64_t v = 0;
    bool any = false;
    for (; s < end; ++s) {
        char c = *s;
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        any = true;
        v = v * 16 + d;
        if (v > UINT32_MAX)
            v = UINT32_MAX;
    }
    *value = static_cast<uint32_t>(v);
    return any;
}

// "81-9f,e0-fc": each item one byte or a range of bytes. Byte 0 is the
// terminator and is never a lead byte.
void parse_lead_ranges(const char* text)
{
    std::memset(code_page.lead_bytes, 0, sizeof code_page.lead_bytes);
    if (!text)
        return;
    const char* item = text;
    for (;;) {
        const char* end = std::strchr(item, ',');
        if (!end)
            end = item + std::strlen(item);
        const char* s = item;
        uint32_t first, last;
        if (read_hex(s, end, &first)) {
            last = first;
            if (s < end && *s == '-') {
                ++s;
                if (!read_hex(s, end, &last))
                    last = first;
            } else if (first > 0xFF) {
                last = 0; // one byte that does not exist
            }
            for (uint32_t b = first; b <= last && b <= 0xFF; ++b)
                if (b != 0)
                    code_page.lead_bytes[b] = 1;
        }
        if (!*end)
            break;
        item = end + 1;
    }
}

} // namespace

void CodePage::reset()
{
    char_width = 1;
    number = 1252;
    mode = 0;
    std::memset(lead_bytes, 0, sizeof lead_bytes);
    ops = code_page_mode_ops[0];
    mb_code_page = 1252;
    std::memset(mb_lead, 0, sizeof mb_lead);
    set_case_tables(*this, false);
}

void set_code_page(const char* locale, uint32_t number, uint32_t mode, const char* lead_ranges)
{
    LocaleInfo info = look_up_locale(locale, number);
    if (info.accepted) {
        set_multibyte_page(info.page, info.folds);
        mode = 1;
    } else if (set_multibyte_page(number, false)) {
        mode = 1;
    } else {
        error_handler.error_box("Code Page %u not supported", number);
    }

    code_page.number = number;
    if (mode > 3)
        return;
    code_page.mode = mode;
    code_page.char_width = mode == 2 ? 2 : 1;
    code_page.ops = code_page_mode_ops[mode];
    if (mode == 3)
        parse_lead_ranges(lead_ranges);
}

bool load_code_page(const char* name)
{
    if (!name || !Misc::file_exists(name))
        return false;
    Filetxt file;
    if (!file.open(name))
        return false;
    char locale[81], number[81], mode[81], ranges[121];
    file.read_line(locale, 80);
    file.read_line(number, 80);
    file.read_line(mode, 80);
    file.read_line(ranges, 120);
    file.free();
    bool ok;
    uint32_t n = read_decimal(number, &ok);
    uint32_t m = read_decimal(mode, &ok);
    set_code_page(locale, n, m, ranges);
    return true;
}
