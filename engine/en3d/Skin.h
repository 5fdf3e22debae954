// The skin of a skinned plane: per vertex the bones that move it and how
// much (table A for positions and normals, B and C for the two tangent-space
// vectors of format-5 vertices), and the bounds the skinned reader gives.
// The plane readers fill it; the software deform and the reach estimate are
// the skinning code's.
#pragma once

#include "d3d9/D3D9Types.h"
#include "r3u/R3uTypes.h"

#include <cstdint>
#include <vector>

class Plane;

class Skin
{
public:
    Skin() = default;
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    std::vector<SkinVertex> vertices;   // table A
    std::vector<SkinVertex> vertices_2; // table B
    std::vector<SkinVertex> vertices_3; // table C
    D3DVECTOR centre{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    uint8_t bounds_given = 0; // set by the skinned reader

    // Releases every skin vertex of the three tables.
    void clear();
    void set_bounds(const D3DVECTOR& c, float r);
    // Appends n skin vertices; the index of the first.
    int add_vertices(int n) { return add_to(vertices, n); }
    int add_vertices_2(int n) { return add_to(vertices_2, n); }
    int add_vertices_3(int n) { return add_to(vertices_3, n); }
    // One more influence of vertex n (at most four).
    void add_bone(int vertex, int bone, const D3DVECTOR& offset, const D3DVECTOR& normal,
                  float weight)
    {
        add_bone_to(vertices, vertex, bone, offset, normal, weight);
    }
    void add_bone_2(int vertex, int bone, const D3DVECTOR& offset, const D3DVECTOR& normal,
                    float weight)
    {
        add_bone_to(vertices_2, vertex, bone, offset, normal, weight);
    }
    void add_bone_3(int vertex, int bone, const D3DVECTOR& offset, const D3DVECTOR& normal,
                    float weight)
    {
        add_bone_to(vertices_3, vertex, bone, offset, normal, weight);
    }
    // Scales the weights of vertex n to a sum of 1.
    void normalize_vertex(int vertex);

    int vertex_count() const { return static_cast<int>(vertices.size()); }
    // Influences of vertex n of table A (0 outside the table) and influence
    // k of it (all zero outside).
    int influence_count(int vertex) const;
    const SkinInfluence& influence(int vertex, int k) const;

    // The skins of detail levels 1 to 4 and of the "#S" plane, owned.
    // copy_as_lod gives the level a new skin (deleting the one it had);
    // none outside 1 to 4. set_alternate takes the skin over.
    Skin* copy_as_lod(int level);
    Skin* lod(int level) const { return level >= 1 && level <= 4 ? lods[level - 1] : nullptr; }
    void set_lod_count(int count) { lod_count = count; }
    int get_lod_count() const { return lod_count; }
    void set_alternate(Skin* skin);
    Skin* alternate() const { return alternate_skin; }

    // Positions and normals of the plane's vertices from the bone frames.
    void deform(Plane* plane);
    // The reach values after a read.
    void compute_range();

private:
    Skin* lods[4] = {};
    int lod_count = 0;
    Skin* alternate_skin = nullptr;

    static int add_to(std::vector<SkinVertex>& table, int n);
    static void add_bone_to(std::vector<SkinVertex>& table, int vertex, int bone,
                            const D3DVECTOR& offset, const D3DVECTOR& normal, float weight);
};
