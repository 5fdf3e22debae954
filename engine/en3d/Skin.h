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
    void normalize_vertex(int vertex) { normalize_in(vertices, vertex); }
    void normalize_vertex_2(int vertex) { normalize_in(vertices_2, vertex); }
    void normalize_vertex_3(int vertex) { normalize_in(vertices_3, vertex); }

    int vertex_count() const { return static_cast<int>(vertices.size()); }
    // Influences of vertex n of table A (0 outside the table) and influence
    // k of it (all zero outside).
    int influence_count(int vertex) const;
    const SkinInfluence& influence(int vertex, int k) const;
    // Highest bone number of table A plus one; 0 for an empty table.
    int bone_count() const;
    int max_influences() const;

    // Clears the tables, deletes the sub-skins (4 down to 1) and leaves the owner.
    void destroy();
    // The skin of a detail level's copy (slots 1 to 4), owned. A new skin
    // when none is given; the skin in the slot is deleted first.
    Skin* set_sub_skin(int slot, Skin* skin);
    void delete_sub_skin(int slot);
    Skin* get_sub_skin(int slot) const
    {
        return slot >= 1 && slot <= 4 ? sub_skins[slot - 1] : nullptr;
    }
    // Moves the skin into the owner's slot, emptying its old owner's slot.
    void attach(Skin* new_owner, int slot);
    Skin* get_owner() const { return owner; }
    void set_level(uint8_t l) { level = l; }
    uint8_t get_level() const { return level; }
    // The skin that moves with this one, owned; the old one's back link is cleared.
    void set_linked(Skin* skin);
    Skin* get_linked() const { return linked; }
    Skin* get_linked_by() const { return linked_by; }

    // The model reader's names for the same links.
    Skin* copy_as_lod(int l) { return l >= 1 && l <= 4 ? set_sub_skin(l, nullptr) : nullptr; }
    Skin* lod(int l) const { return get_sub_skin(l); }
    void set_lod_count(int count) { set_level(static_cast<uint8_t>(count)); }
    int get_lod_count() const { return level; }
    void set_alternate(Skin* skin) { set_linked(skin); }
    Skin* alternate() const { return linked; }

    // Positions and normals of the plane's vertices from the bone frames.
    void deform(Plane* plane);
    // Whether the vertices were last deformed for this plane. The actors
    // of a model share its vertices, so an actor whose pose is cached
    // deforms them again once another actor has used them.
    bool posed_for(const Plane* plane) const { return posed == plane; }
    // The positions of the plane's vertices from its bone frames as they
    // stand (brought up to date first), into out; the vertices the model's
    // actors share are left as the last draw posed them.
    void pose_points(Plane& plane, std::vector<D3DVECTOR>& out) const;
    // The reach estimate after a read.
    void compute_range();
    float reach = 0.0f;

private:
    Skin* sub_skins[4] = {};
    uint8_t level = 0;
    Skin* owner = nullptr;
    int owner_slot = 0;
    Skin* linked = nullptr;
    Skin* linked_by = nullptr;
    const Plane* posed = nullptr;

    static int add_to(std::vector<SkinVertex>& table, int n);
    static void add_bone_to(std::vector<SkinVertex>& table, int vertex, int bone,
                            const D3DVECTOR& offset, const D3DVECTOR& normal, float weight);
    static void normalize_in(std::vector<SkinVertex>& table, int vertex);
};
