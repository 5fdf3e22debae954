// What every mkpack command shares: reading sources, writing outputs, and
// little-endian integers. A command that fails ends the program with its
// reason (the pack build stops there).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace mkpack {

[[noreturn]] inline void fail(const std::string& text)
{
    std::cerr << "mkpack: " << text << "\n";
    std::exit(1);
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        fail("cannot write " + path);
}

inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Lines that are neither empty nor comments.
inline std::vector<std::string> content_lines(const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& l : lines_of(text))
        if (!l.empty() && l[0] != '#')
            out.push_back(l);
    return out;
}

inline std::string le16(uint16_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

inline std::string le32(uint32_t v)
{
    std::string s(4, 0);
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

inline std::string le_float(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return le32(v);
}

// A name field of size bytes: cut to fit, zero-padded.
inline std::string fixed_name(const std::string& name, size_t size)
{
    std::string s = name.substr(0, size);
    s.resize(size, '\0');
    return s;
}

} // namespace mkpack
