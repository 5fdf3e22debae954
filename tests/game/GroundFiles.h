// Writers of the ground's files for the tests, independent of the game's
// readers: grid files (".gri", 16 bytes a point; ".gr2", 32 bytes a point)
// with each plane run-length coded by the test's own coder (escape 255).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ground_files {

// The cast to uint32_t makes the shifts well defined for a negative v, and the low byte goes
// first: 300 (0x12C) is written as 2C 01 00 00.
inline void put32(std::string& out, int32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out += char(uint32_t(v) >> (8 * i) & 0xFF);
    }
}

// Adds exactly width bytes whatever the name's length, so the fields after it keep their offsets.
// A name of width letters or more is cut and leaves no terminating zero in its field.
inline void put_name(std::string& out, const std::string& name, size_t width)
{
    std::string field = name.substr(0, width);
    field.resize(width, '\0');
    out += field;
}

// Escape 255: a literal, a run (255, n, value), the end (255, 0).
inline std::string rle(const std::vector<uint8_t>& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        size_t run = 1;
        // The count goes out as one byte, so a longer run is split: 300 equal bytes become a run
        // of 255 and a run of 45.
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 255) {
            ++run;
        }
        // Two equal bytes are shorter as literals, but the value 255 takes the run form even when
        // alone, or it would read as an escape. {5, 5, 5, 255, 7} becomes 255 3 5, 255 1 255, 7,
        // then 255 0.
        if (run >= 3 || bytes[i] == 255) {
            out += char(255);
            out += char(run);
            out += char(bytes[i]);
        } else {
            for (size_t k = 0; k < run; ++k) {
                out += char(bytes[i]);
            }
        }
        i += run;
    }
    out += char(255);
    out += char(0);
    return out;
}

// A grid's points as raw records; fields by their byte offsets.
struct Grid
{
    int32_t rows = 2;
    int32_t columns = 2;
    int32_t repeat = 4;
    bool layered = false;
    std::vector<std::string> scenes{"Ground"};
    std::vector<std::string> textures{"grass", "sand"};
    std::vector<std::vector<uint8_t>> points;

    Grid(int32_t r = 2, int32_t c = 2, bool layered_grid = false)
        : rows(r), columns(c), layered(layered_grid)
    {
        // Points are the corners of the cells, one more each way: a 2 by 2 grid has 9. at() steps
        // by columns + 1, so rows and columns must keep the values they were constructed with.
        points.assign(size_t((rows + 1) * (columns + 1)),
                      std::vector<uint8_t>(layered ? 32 : 16, 0));
        for (int rr = 0; rr <= rows; ++rr) {
            for (int cc = 0; cc <= columns; ++cc) {
                set8(rr, cc, 1, 255);
                set8(rr, cc, 2, 255);
                set8(rr, cc, 3, 255);
                set16(rr, cc, 9, 1);
                set16(rr, cc, 11, 1);
                // Points of the last row and column start no cell, so their byte 0 stays 0: in a 2
                // by 2 grid four of the nine points get the 1.
                if (rr < rows && cc < columns) {
                    set8(rr, cc, 0, 1);
                }
                if (layered) {
                    for (int k = 0; k < 4; ++k) {
                        set8(rr, cc, 19 + k, 255);
                    }
                }
            }
        }
    }

    std::vector<uint8_t>& at(int r, int c) { return points[size_t(r * (columns + 1) + c)]; }
    void set8(int r, int c, int offset, uint8_t v) { at(r, c)[size_t(offset)] = v; }
    void set16(int r, int c, int offset, int16_t v)
    {
        at(r, c)[size_t(offset)] = uint8_t(uint16_t(v) & 0xFF);
        at(r, c)[size_t(offset + 1)] = uint8_t(uint16_t(v) >> 8);
    }
    void height(int r, int c, int16_t h) { set16(r, c, 7, h); }

    // The plane of byte i, as it goes to the file.
    std::vector<uint8_t> plane(size_t i) const
    {
        std::vector<uint8_t> p;
        for (const auto& point : points) {
            p.push_back(point[i]);
        }
        return p;
    }

    std::string head() const
    {
        std::string out;
        if (layered) {
            out += char(10);
            out += char(0);
            out += std::string(8, '\0');
        }
        put32(out, rows);
        put32(out, columns);
        put32(out, repeat);
        put32(out, int32_t(scenes.size()));
        for (const auto& s : scenes) {
            put_name(out, s, 32);
        }
        put32(out, int32_t(textures.size()));
        for (const auto& t : textures) {
            put_name(out, t, 32);
            out += std::string(32, 'x');
        }
        return out;
    }

    std::string bytes() const
    {
        std::string out = head();
        const size_t n = layered ? 32 : 16;
        for (size_t i = 0; i < n; ++i) {
            // Each plane is coded by itself and closed with its own end mark, so a run never
            // crosses from one plane into the next.
            out += rle(plane(i));
        }
        return out;
    }
};

} // namespace ground_files
