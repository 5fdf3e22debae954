#include "en3d/Skin.h"

#include "r3u/R3u.h"

namespace {

void release(std::vector<SkinVertex>& table)
{
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        it->deinit();
    }
    table.clear();
}

bool in_table(const std::vector<SkinVertex>& table, int vertex)
{
    return vertex >= 0 && static_cast<size_t>(vertex) < table.size();
}

} // namespace

Skin::~Skin()
{
    clear();
    for (Skin*& l : lods) {
        delete l;
        l = nullptr;
    }
    delete alternate_skin;
}

Skin* Skin::copy_as_lod(int level)
{
    if (level < 1 || level > 4) {
        return nullptr;
    }
    delete lods[level - 1];
    lods[level - 1] = new Skin;
    return lods[level - 1];
}

void Skin::set_alternate(Skin* skin)
{
    if (skin != alternate_skin) {
        delete alternate_skin;
        alternate_skin = skin;
    }
}

void Skin::clear()
{
    release(vertices);
    release(vertices_2);
    release(vertices_3);
}

void Skin::set_bounds(const D3DVECTOR& c, float r)
{
    centre = c;
    radius = r;
    bounds_given = 1;
}

int Skin::add_to(std::vector<SkinVertex>& table, int n)
{
    const int first = static_cast<int>(table.size());
    if (n <= 0) {
        return first;
    }
    table.resize(table.size() + static_cast<size_t>(n));
    for (size_t i = static_cast<size_t>(first); i < table.size(); ++i) {
        table[i].init();
    }
    return first;
}

void Skin::add_bone_to(std::vector<SkinVertex>& table, int vertex, int bone,
                       const D3DVECTOR& offset, const D3DVECTOR& normal, float weight)
{
    if (in_table(table, vertex)) {
        table[static_cast<size_t>(vertex)].add_bone(bone, &offset, &normal, weight);
    }
}

void Skin::normalize_vertex(int vertex)
{
    if (in_table(vertices, vertex)) {
        vertices[static_cast<size_t>(vertex)].normalize();
    }
}

int Skin::influence_count(int vertex) const
{
    return in_table(vertices, vertex) ? vertices[static_cast<size_t>(vertex)].count : 0;
}

const SkinInfluence& Skin::influence(int vertex, int k) const
{
    static const SkinInfluence none{};
    if (k < 0 || k >= influence_count(vertex)) {
        return none;
    }
    return vertices[static_cast<size_t>(vertex)].influence[k];
}

void Skin::deform(Plane*) {}

void Skin::compute_range() {}
