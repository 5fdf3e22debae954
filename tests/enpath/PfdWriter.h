// ".pfd" members for tests: a writer value by value from the format's
// table, and a builder that writes a mesh from its points and polygons,
// linking every edge two polygons share.
#pragma once

#include "enpath/NavMesh.h"
#include "ilib/Filemem.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Collects the bytes in call order; each writer returns the object so that calls chain. Nothing
// checks the sequence, so the caller must write the sections in the order the loader reads them.
class Pfd
{
public:
    Pfd& i32(int32_t v)
    {
        // Low byte first, whatever the byte order of the host. The cast to unsigned keeps sign
        // bits out of the shifts.
        for (int i = 0; i < 4; ++i)
            bytes_ += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
        return *this;
    }
    Pfd& i16(int16_t v)
    {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>((v >> 8) & 0xFF);
        return *this;
    }
    // The count, then 128 filler bytes for each header. n must not be negative, since it is
    // converted to size_t before the multiplication.
    Pfd& headers(int32_t n)
    {
        i32(n);
        bytes_ += std::string(static_cast<size_t>(n) * 128, 'h');
        return *this;
    }
    Pfd& points(std::vector<std::array<int32_t, 3>> pts)
    {
        i32(static_cast<int32_t>(pts.size()));
        for (auto& p : pts)
            i32(p[0]).i32(p[1]).i32(p[2]);
        return *this;
    }
    // Writes the kind, seven zero values, the corner count and the corners, so a polygon with
    // three corners takes (1 + 7 + 1 + 3) * 4 = 48 bytes.
    Pfd& triangle(int32_t kind, std::vector<int32_t> corners)
    {
        i32(kind);
        for (int i = 0; i < 7; ++i)
            i32(0);
        i32(static_cast<int32_t>(corners.size()));
        for (int32_t c : corners)
            i32(c);
        return *this;
    }
    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads the mesh straight from the string's memory through a Filemem and hands on the loader's
// result; load_into takes 1 as success.
inline int load(NavMesh& mesh, const std::string& bytes)
{
    Filemem in;
    in.attach_memory(bytes.data(), static_cast<int32_t>(bytes.size()), 0, 0);
    return mesh.load(in);
}

// Points and counterclockwise polygons (1-based point numbers); polygons
// sharing an edge are linked both ways. An optional height grid serves the
// grid-surface polygons (kind 0).
struct MeshBuilder
{
    struct Polygon
    {
        int32_t kind;
        std::vector<int32_t> corners;
    };
    std::vector<std::array<int32_t, 3>> points;
    std::vector<Polygon> polygons;
    int32_t grid_w = 0, grid_h = 0, cell = 0;
    std::vector<int16_t> heights; // (grid_h + 1) rows of grid_w + 1

    // Returns the number of the new point. Taking the size after the push makes it 1-based, as the
    // corners of polygon() expect.
    int32_t point(int32_t x, int32_t y, int32_t z = 0)
    {
        points.push_back({x, y, z});
        return static_cast<int32_t>(points.size());
    }
    int32_t polygon(std::vector<int32_t> corners, int32_t kind = NavTriangle::surface_plane)
    {
        polygons.push_back({kind, std::move(corners)});
        return static_cast<int32_t>(polygons.size());
    }
    // values must run row by row and hold (h + 1) * (w + 1) heights, one for each cell corner; the
    // number is not checked here.
    void grid(int32_t w, int32_t h, int32_t cell_size, std::vector<int16_t> values)
    {
        grid_w = w;
        grid_h = h;
        cell = cell_size;
        heights = std::move(values);
    }

    // Writes headers, points, polygons, links and the grid section in that order. The builder is
    // left unchanged, so it can be extended and written again.
    std::string bytes() const
    {
        Pfd m;
        m.headers(0).points(points).i32(static_cast<int32_t>(polygons.size()));
        for (const Polygon& p : polygons)
            m.triangle(p.kind, p.corners);
        // Maps a directed edge, as a pair of point numbers, to the polygon and edge that own it,
        // both counted from 1.
        std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> edges;
        std::vector<std::array<int32_t, 4>> links;
        for (size_t t = 0; t < polygons.size(); ++t) {
            const auto& c = polygons[t].corners;
            for (size_t i = 0; i < c.size(); ++i) {
                const int32_t a = c[i], b = c[(i + 1) % c.size()];
                // Counterclockwise neighbours run along their shared edge in opposite directions,
                // so the partner is found under the reversed pair. With polygons {1,2,3} and
                // {3,2,4}, the first stores 2-3 as (1, 2); the second's first edge, 3-2, finds it
                // and yields the link 1, 2, 2, 1. Polygons with mixed winding would not be linked.
                auto back = edges.find({b, a});
                if (back != edges.end())
                    links.push_back({back->second.first, back->second.second,
                                     static_cast<int32_t>(t + 1), static_cast<int32_t>(i + 1)});
                else
                    edges[{a, b}] = {static_cast<int32_t>(t + 1), static_cast<int32_t>(i + 1)};
            }
        }
        m.i32(static_cast<int32_t>(links.size()));
        for (const auto& l : links)
            m.i32(l[0]).i32(l[1]).i32(l[2]).i32(l[3]);
        // A grid_w of 0 means no grid was set, and a single zero takes the place of the grid
        // section.
        if (grid_w == 0) {
            m.i32(0);
            return m.str();
        }
        // The sizes written count grid corners, not cells: a grid of 4 by 3 cells is written as 5
        // and 4, followed by 20 heights of 16 bits.
        m.i32(2).i32(0).i32(0).i32(grid_w + 1).i32(grid_h + 1).i32(cell).i32(cell);
        for (int16_t v : heights)
            m.i16(v);
        m.i32(0);
        return m.str();
    }
    bool load_into(NavMesh& mesh) const { return load(mesh, bytes()) == 1; }
};
