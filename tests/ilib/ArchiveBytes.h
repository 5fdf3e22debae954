// Exact bytes of the archives and record tables the readers take, built by
// hand in the tests: an indexed archive (int32 count, 38-byte entries), an
// older archive (int16 count, 13-byte entries) and a dBase III table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace archive_bytes {

using Entries = std::vector<std::pair<std::string, std::string>>; // name, data

inline std::string le32(int32_t v)
{
    std::string s(4, 0);
    std::memcpy(s.data(), &v, 4);
    return s;
}

inline std::string le16(int16_t v)
{
    std::string s(2, 0);
    std::memcpy(s.data(), &v, 2);
    return s;
}

// An entry of name_size name bytes (zero-filled) and an offset.
inline std::string entry(const std::string& name, int name_size, int pad, int32_t offset)
{
    std::string e(static_cast<size_t>(name_size + pad), 0);
    std::memcpy(e.data(), name.data(), std::min<size_t>(name.size(), e.size()));
    return e + le32(offset);
}

inline std::string reslx(const Entries& entries)
{
    const int32_t n = static_cast<int32_t>(entries.size());
    int32_t offset = 4 + 38 * (n + 1);
    std::string index, data;
    for (const auto& [name, bytes] : entries) {
        index += entry(name, 33, 1, offset);
        data += bytes;
        offset += static_cast<int32_t>(bytes.size());
    }
    index += entry("", 33, 1, offset);
    return le32(n) + index + data;
}

inline std::string resx(const Entries& entries)
{
    const int32_t n = static_cast<int32_t>(entries.size());
    int32_t offset = 2 + 13 * (n + 1);
    std::string index, data;
    for (const auto& [name, bytes] : entries) {
        index += entry(name, 9, 0, offset);
        data += bytes;
        offset += static_cast<int32_t>(bytes.size());
    }
    index += entry("", 9, 0, offset);
    return le16(static_cast<int16_t>(n)) + index + data;
}

struct Field
{
    std::string name;
    char type;
    int length;
    int decimals;
};

// A table whose rows are the given field texts (each padded with blanks to
// the row width); displacements follow the fields in order.
inline std::string db(const std::vector<Field>& fields, const std::vector<std::string>& rows)
{
    int32_t r = 1;
    std::string descriptors;
    for (const Field& f : fields) {
        std::string d(32, 0);
        std::memcpy(d.data(), f.name.data(), std::min<size_t>(f.name.size(), 11));
        d[11] = f.type;
        std::memcpy(d.data() + 12, &r, 4);
        if (f.type == 'N') {
            d[16] = static_cast<char>(f.length);
            d[17] = static_cast<char>(f.decimals);
        } else {
            d[16] = static_cast<char>(f.length & 0xFF);
            d[17] = static_cast<char>(f.length >> 8);
        }
        descriptors += d;
        r += f.length;
    }
    const int32_t h = 32 + 32 * static_cast<int32_t>(fields.size()) + 1;
    std::string head(32, 0);
    head[0] = 3;
    int32_t count = static_cast<int32_t>(rows.size());
    std::memcpy(head.data() + 4, &count, 4);
    head[8] = static_cast<char>(h & 0xFF);
    head[9] = static_cast<char>(h >> 8);
    head[10] = static_cast<char>(r & 0xFF);
    head[11] = static_cast<char>(r >> 8);
    std::string out = head + descriptors + "\r";
    for (std::string row : rows) {
        row.resize(static_cast<size_t>(r - 1), ' ');
        out += " " + row;
    }
    return out + "\x1a";
}

} // namespace archive_bytes
