/*
 * Keeps the bone influences of a plane's vertices and poses those vertices in software from the
 * bone frames. The tables are filled by appending vertices, adding bones to them and normalizing
 * the weights; deform() then rewrites the plane's own vertex array in place, while pose_points()
 * puts positions alone into a caller's vector. Skins also own other skins, through four sub-skin
 * slots and one linked skin, and each such link has a back pointer. Both ends of a link have to
 * change together, because the destructor follows them.
 */
#include "en3d/Skin.h"

#include "en3d/Frame.h"
#include "en3d/Plane.h"
#include "en3d/VertexFormat.h"
#include "r3u/R3u.h"

#include <algorithm>
#include <cmath>

namespace {

// Each skin vertex gets its deinit() before the vector drops it, last one first.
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
    // A skin already in this slot is kept, since deleting it would hand attach() a dead pointer.
    // With no skin given, an occupied slot is emptied and then gets a fresh skin.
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
        // The slot is emptied and the back link cut before the delete, because the destructor runs
        // destroy(), which would otherwise write to the owner again.
        s->owner = nullptr;
        delete s;
    }
}

void Skin::attach(Skin* new_owner, int slot)
{
    if (new_owner == owner && (!owner || slot == owner_slot)) {
        return;
    }
    // The old slot is emptied first, so a move from slot 2 to slot 3 of one owner never leaves the
    // skin in both, where it would be deleted twice.
    if (owner) {
        owner->sub_skins[owner_slot - 1] = nullptr;
    }
    owner = nullptr;
    owner_slot = 0;
    // With a null owner or a slot outside 1 to 4 the skin just ends up detached, and whoever
    // detached it then has to delete it.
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
    posed = nullptr;
    release(vertices);
    release(vertices_2);
    release(vertices_3);
    if (linked) {
        // Both ends of the link are cut before the delete, so the linked skin's own clear() finds
        // no way back to this one.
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
    // With n of zero or less nothing is added and the result is the table's size. With 3 vertices
    // present, n = 2 returns 3 and leaves 5.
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
    // Static, so the reference handed out for a bad index outlives the call. A reference into the
    // table holds only until table A grows or is cleared.
    static const SkinInfluence none{};
    if (k < 0 || k >= influence_count(vertex)) {
        return none;
    }
    return vertices[static_cast<size_t>(vertex)].influence[k];
}

void Skin::pose_points(Plane& plane, std::vector<D3DVECTOR>& out) const
{
    out.clear();
    // Out is already empty here, so a format-7 plane or one without frames yields no points rather
    // than old ones.
    if (!plane.frames || plane.frame_count <= 0 || vertices.empty() || plane.vertex_format == 7) {
        return;
    }
    for (int i = 0; i < plane.frame_count; ++i) {
        plane.frames[i].update(true);
    }
    const int32_t count =
        std::min(static_cast<int32_t>(vertices.size()), plane.geometry().vertex_count);
    if (count <= 0) {
        return;
    }
    out.resize(static_cast<size_t>(count));
    // A normal stride of 0 sends every normal to this one vector, so just the positions are kept.
    D3DVECTOR normal{};
    skin_deform(count, out.data(), static_cast<int32_t>(sizeof(D3DVECTOR)), &normal, 0,
                vertices.data(), static_cast<int32_t>(sizeof(SkinVertex)), &plane.frames[0].world,
                static_cast<int32_t>(sizeof(Frame)), plane.frame_count);
}

void Skin::deform(Plane* plane)
{
    if (!plane) {
        return;
    }
    auto update_bones = [&] {
        for (int i = 0; i < plane->frame_count; ++i) {
            plane->frames[i].update(true);
        }
    };
    if (plane->vertex_format == 7) {
        // The vertex shader blends these; only the bone frames move.
        update_bones();
        return;
    }
    // The plane keeps its device buffers: the vertex change below has the
    // next draw refill them in place, the same bytes a new pair would get,
    // without creating and releasing two buffers a frame.
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(plane->get_vertex(&stride));
    if (!base || !plane->frames || plane->frame_count <= 0 || vertices.empty()) {
        return;
    }
    const VertexFormatInfo& info = vertex_format_info(plane->vertex_format);
    D3DVECTOR scratch{};
    D3DVECTOR* normals = &scratch;
    int32_t normal_stride = 0;
    if (!info.no_normal && info.normal_offset) {
        normals = reinterpret_cast<D3DVECTOR*>(base + info.normal_offset);
        normal_stride = stride;
    }
    // Has to run before skin_deform, which reads the world matrices straight out of the frames,
    // one sizeof(Frame) apart.
    update_bones();
    // A plane that shares its source's vertices is deformed in the source's
    // array, so the source bounds the count.
    const Plane* owner = &plane->geometry();
    const int32_t count = std::min(static_cast<int32_t>(vertices.size()), owner->vertex_count);
    const auto frame_stride = static_cast<int32_t>(sizeof(Frame));
    skin_deform(count, reinterpret_cast<D3DVECTOR*>(base), stride, normals, normal_stride,
                vertices.data(), static_cast<int32_t>(sizeof(SkinVertex)), &plane->frames[0].world,
                frame_stride, plane->frame_count);
    // The tangent-space vectors go through the normal output of skin_deform, at bytes 36 and 60 of
    // each vertex; the positions computed alongside fall on scratch with stride 0.
    if (plane->vertex_format == 5) {
        const int32_t n = owner->vertex_count;
        if (!vertices_2.empty()) {
            skin_deform(std::min(static_cast<int32_t>(vertices_2.size()), n), &scratch, 0,
                        reinterpret_cast<D3DVECTOR*>(base + 36), stride, vertices_2.data(),
                        static_cast<int32_t>(sizeof(SkinVertex)), &plane->frames[0].world,
                        frame_stride, plane->frame_count);
        }
        if (!vertices_3.empty()) {
            skin_deform(std::min(static_cast<int32_t>(vertices_3.size()), n), &scratch, 0,
                        reinterpret_cast<D3DVECTOR*>(base + 60), stride, vertices_3.data(),
                        static_cast<int32_t>(sizeof(SkinVertex)), &plane->frames[0].world,
                        frame_stride, plane->frame_count);
        }
    }
    posed = plane;
    plane->world_space = 1;
    // The value is put back after invalidate(2), so nothing that call does to this field lasts.
    const int8_t changed = plane->changed;
    plane->invalidate(2);
    plane->changed = changed;
    // The source's vertices moved too: what was kept about any plane that
    // shares them no longer holds.
    if (plane->shares_source && plane->source) {
        plane->source->touch_geometry();
    }
}

void Skin::compute_range()
{
    int highest = -1;
    float r2 = 0.0f;
    for (const SkinVertex& v : vertices) {
        for (int k = 0; k < v.count; ++k) {
            const SkinInfluence& in = v.influence[k];
            // The negated test skips a NaN weight as well as zero and negative ones.
            if (!(in.weight > 0.0f)) {
                continue;
            }
            highest = std::max(highest, static_cast<int>(in.bone));
            const D3DVECTOR& p = in.position;
            r2 = std::max(r2, p.x * p.x + p.y * p.y + p.z * p.z);
        }
    }
    const int n = std::max(1, highest + 1);
    centre = {0.0f, 0.0f, 0.0f};
    // Farthest weighted offset times log2 of the bone count: an offset of length 2 with highest
    // bone 7 gives n = 8 and a reach of 2 * 3 = 6.
    reach = std::sqrt(r2) * std::log2(static_cast<float>(n));
}
