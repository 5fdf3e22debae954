// Fixed-width fields of game-set table rows: the text of a field with its
// trailing blanks trimmed, empty where the row is too short for it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace row_text {

inline std::string field(const char* row, int32_t row_size, int32_t offset, int32_t width)
{
    if (!row || offset >= row_size) {
        return {};
    }
    const int32_t n = offset + width > row_size ? row_size - offset : width;
    std::string s(row + offset, static_cast<size_t>(n));
    const size_t nul = s.find('\0');
    if (nul != std::string::npos) {
        s.resize(nul);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.pop_back();
    }
    return s;
}

inline int32_t integer(const char* row, int32_t row_size, int32_t offset, int32_t width)
{
    const std::string s = field(row, row_size, offset, width);
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

// Copies at most size - 1 characters and ends the text.
inline void copy(char* out, size_t size, const std::string& s)
{
    const size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

inline void copy(char* out, size_t size, const char* s)
{
    copy(out, size, std::string(s ? s : ""));
}

} // namespace row_text
