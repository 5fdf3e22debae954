// Bytes for tests: a file's whole contents, listed bytes, a repeatable
// pattern, and a check that memory holds one value throughout.
#pragma once

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <string>

// Read at once: a character at a time costs seconds for a screenshot in the
// test build's own code, which is not optimized.
inline std::string contents(const std::string& p)
{
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size < 0)
        return {};
    std::string s(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(s.data(), std::streamsize(s.size()));
    return s;
}

inline std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

inline std::string pattern(int n, int seed = 1)
{
    std::string s(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>(seed + i * 7);
    return s;
}

inline bool filled_with(const void* p, size_t n, unsigned char v)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != v)
            return false;
    return true;
}
