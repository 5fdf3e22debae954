// A saved game's bytes seen as the save file lays them out: the header,
// then the sections, each after its separator block; where two saves
// first differ, named by section; and a save's file read and written whole.
#pragma once

#include "support/Bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace save_bytes {

constexpr size_t header_size = 213;

// The file's bytes; none when it cannot be read.
inline std::vector<uint8_t> of_file(const std::string& path)
{
    const std::string bytes = contents(path);
    return {bytes.begin(), bytes.end()};
}

// The bytes as the whole file, its folders made first.
inline void to_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The offsets of the body's sections: the byte after each separator.
inline std::vector<size_t> section_starts(const std::vector<uint8_t>& b)
{
    const uint8_t sep[6] = {4, 0, 0xEF, 0xBE, 0xAD, 0xDE};
    std::vector<size_t> out;
    for (size_t i = header_size; i + 6 <= b.size(); ++i)
        if (std::equal(sep, sep + 6, b.begin() + long(i))) {
            out.push_back(i + 6);
            i += 5;
        }
    return out;
}

// Where two saves first differ, as "section n, byte k of it" (the
// sections found by their separator blocks); "" when they are equal.
inline std::string first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "";
    int32_t section = 0;
    size_t start = 0;
    for (size_t s : section_starts(a))
        if (s <= at) {
            ++section;
            start = s;
        }
    std::string around;
    for (size_t i = at >= 8 ? at - 8 : 0; i < at + 8 && i < a.size() && i < b.size(); ++i) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s%02x/%02x", i == at ? " [" : " ", a[i], b[i]);
        around += hex;
    }
    return "section " + std::to_string(section) + ", byte " + std::to_string(at - start) +
           " of it (file byte " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + "):" + around;
}

} // namespace save_bytes
