#include "ilib/Transl.h"

#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>

Transl transl;

namespace {
constexpr char cr = 13;
constexpr char lf = 10;
constexpr char end_mark = 0x1A;

// Code page 850 to 1252 for 0x80..0xFF; '?' where 1252 has no equivalent.
constexpr uint8_t high_table[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, // 80
    0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, // 88
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, // 90
    0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83, // 98
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, // A0
    0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, // A8
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1, 0xC2, 0xC0, // B0
    0xA9, 0x3F, 0x3F, 0x3F, 0x3F, 0xA2, 0xA5, 0x3F, // B8
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xE3, 0xC3, // C0
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xA4, // C8
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x27, 0xCD, 0xCE, // D0
    0xCF, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xCC, 0x3F, // D8
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xDE, // E0
    0xFE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0x3F, 0xB4, // E8
    0xB7, 0xB1, 0x3D, 0xBE, 0xB6, 0xA7, 0xF7, 0x3F, // F0
    0xB0, 0xA8, 0x3F, 0xB9, 0xB3, 0xB2, 0x3F, 0x3F, // F8
};

bool line_end(char c)
{
    return c == cr || c == lf || c == end_mark;
}
} // namespace

void map_high_chars(char* text, int32_t length)
{
    if (!text)
        return;
    for (int32_t i = 0; i < length && text[i]; ++i) {
        auto b = static_cast<uint8_t>(text[i]);
        if (b < 0x80)
            continue;
        uint8_t m = high_table[b - 0x80];
        if (m != '?')
            text[i] = static_cast<char>(m);
    }
}

void Transl::load()
{
    const char* name = file_name;
    free();
    if (!misc.file_exists(name))
        return;
    File f;
    f.open(name, 1, 0);
    int32_t size = std::max<int32_t>(f.size(), 0);
    // One byte more than the file, so the last text always ends.
    buffer = static_cast<char*>(MEM_GET_CLEAR(uint32_t(size) + 1));
    if (size > 0 && !f.read(buffer, size)) {
        f.close();
        free();
        return;
    }
    f.close();
    char* end = buffer + size;
    if (char* mark = static_cast<char*>(std::memchr(buffer, end_mark, size_t(size))))
        end = mark;

    // One entry a line; a line needs a source, one '|' and then a '~'. The
    // lines are walked twice: once to count the entries the content really
    // holds (the '|' count alone can claim far more), once to cut them out.
    auto walk = [&](auto&& take) {
        for (char* p = buffer; p < end;) {
            char* eol = p;
            while (eol < end && !line_end(*eol))
                ++eol;
            char* bar = std::find(p, eol, '|');
            char* tilde = std::find(p, eol, '~');
            if (bar != p && bar < tilde && tilde < eol && std::find(bar + 1, tilde, '|') == tilde)
                take(p, bar, tilde);
            p = eol;
            if (p < end && *p == cr)
                ++p;
            if (p < end && *p == lf)
                ++p;
        }
    };
    int64_t count = 0;
    walk([&](char*, char*, char*) { ++count; });
    if (count > 0) {
        // Sized in 64 bits: a file of short entries can ask for more than
        // a 32-bit block, which is as good as out of memory.
        uint64_t bytes = uint64_t(count) * sizeof(Entry);
        if (bytes > UINT32_MAX)
            error_handler.out_of_memory();
        entries = static_cast<Entry*>(MEM_GET_CLEAR(uint32_t(bytes)));
        walk([&](char* source, char* bar, char* tilde) {
            *bar = 0;
            *tilde = 0;
            entries[entry_count++] = Entry{source, bar + 1};
        });
    }

    std::sort(entries, entries + entry_count,
              [](const Entry& a, const Entry& b) { return std::strcmp(a.source, b.source) < 0; });
    int32_t last = 0;
    for (int32_t i = 0; i < entry_count; ++i) {
        int32_t b = static_cast<uint8_t>(entries[i].source[0]);
        if (b > last) {
            first_index[b] = i + 1;
            last = b;
        }
    }
    loaded = 1;
}

const char* Transl::translate(const char* text) const
{
    if (!loaded || !text)
        return text;
    auto first = static_cast<uint8_t>(text[0]);
    int32_t at = first_index[first];
    if (at == 0)
        return text;
    for (int32_t i = at - 1; i < entry_count; ++i) {
        const Entry& e = entries[i];
        if (static_cast<uint8_t>(e.source[0]) != first)
            break;
        if (std::strcmp(e.source, text) == 0)
            return e.replacement;
    }
    return text;
}

void Transl::free()
{
    if (buffer)
        MEM_DEL(buffer);
    if (entries)
        MEM_DEL(entries);
    buffer = nullptr;
    entries = nullptr;
    entry_count = 0;
    std::fill(std::begin(first_index), std::end(first_index), 0);
    loaded = 0;
}
