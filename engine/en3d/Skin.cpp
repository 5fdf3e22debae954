#include "en3d/Skin.h"

#include "en3d/Plane.h"
#include "r3u/R3u.h"

#include <algorithm>
#include <cmath>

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
    destroy();
    if (owner) {
        owner->sub_skins[owner_slot - 1] = nullptr;
        owner = nullptr;
    }
}

void Skin::destroy()
{
    clear();
    for (int slot = 4; slot >= 1; --slot) {
        delete_sub_skin(slot);
    }
    level = 0;
    if (owner) {
        owner->sub_skins[owner_slot - 1] = nullptr;
        owner = nullptr;
        owner_slot = 0;
    }
}

Skin* Skin::set_sub_skin(int slot, Skin* skin)
{
    if (slot < 1 || slot > 4) {
        return nullptr;
    }
    if (sub_skins[slot - 1] != skin) {
        delete_sub_skin(slot);
    }
    if (!skin) {
        skin = new Skin;
    }
    skin->attach(this, slot);
    return skin;
}

void Skin::delete_sub_skin(int slot)
{
    if (slot < 1 || slot > 4) {
        return;
    }
    Skin* s = sub_skins[slot - 1];
    sub_skins[slot - 1] = nullptr;
    if (s) {
        s->owner = nullptr;
        delete s;
    }
}

void Skin::attach(Skin* new_owner, int slot)
{
    if (new_owner == owner && (!owner || slot == owner_slot)) {
        return;
    }
    if (owner) {
        owner->sub_skins[owner_slot - 1] = nullptr;
    }
    owner = nullptr;
    owner_slot = 0;
    if (new_owner && slot >= 1 && slot <= 4) {
        if (new_owner->sub_skins[slot - 1] && new_owner->sub_skins[slot - 1] != this) {
            new_owner->delete_sub_skin(slot);
        }
        new_owner->sub_skins[slot - 1] = this;
        owner = new_owner;
        owner_slot = slot;
    }
}

void Skin::set_linked(Skin* skin)
{
    if (skin == linked) {
        return;
    }
    if (linked) {
        linked->linked_by = nullptr;
    }
    linked = skin;
    if (linked) {
        linked->linked_by = this;
    }
}

void Skin::clear()
{
    release(vertices);
    release(vertices_2);
    release(vertices_3);
    if (linked) {
        Skin* l = linked;
        linked = nullptr;
        l->linked_by = nullptr;
        delete l;
    }
    if (linked_by) {
        linked_by->linked = nullptr;
        linked_by = nullptr;
    }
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

void Skin::normalize_in(std::vector<SkinVertex>& table, int vertex)
{
    if (in_table(table, vertex)) {
        table[static_cast<size_t>(vertex)].normalize();
    }
}

int Skin::bone_count() const
{
    int n = 0;
    for (const SkinVertex& v : vertices) {
        for (int k = 0; k < v.count; ++k) {
            n = std::max(n, v.influence[k].bone + 1);
        }
    }
    return n;
}

int Skin::max_influences() const
{
    int n = 0;
    for (const SkinVertex& v : vertices) {
        n = std::max(n, static_cast<int>(v.count));
    }
    return n;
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
