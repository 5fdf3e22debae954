// Operations on the whole geometry of a plane: vertex-format conversion,
// appending another plane, strip data, sorting by material with the
// material ranges, and moving the vertices into world space.
#include "en3d/Plane.h"

#include "en3d/Math3D.h"
#include "en3d/Skin.h"
#include "en3d/Sys3D.h"
#include "en3d/VecMath.h"
#include "ilib/Mem.h"

#include <cstring>
#include <vector>

namespace {

// The comparison is exact, so a matrix off by one rounding step counts as not identity; that costs
// bake_one a needless transform, never a wrong result.
bool is_identity(const D3DMATRIX& m)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m.m[i][j] != (i == j ? 1.0f : 0.0f)) {
                return false;
            }
        }
    }
    return true;
}

// Positions as points, normals (when the format has them) as directions.
void transform_vertices(uint8_t* base, int32_t count, int format, const D3DMATRIX& m)
{
    const VertexFormatInfo& info = vertex_format_info(format);
    // A null base makes the whole call do nothing, so callers may pass the result of vertex_array
    // unchecked.
    for (int32_t i = 0; base && i < count; ++i) {
        uint8_t* v = base + static_cast<size_t>(i) * info.stride;
        D3DVECTOR p;
        // The position is read from the first bytes of the vertex. It goes through a local copy
        // because v is only a byte pointer with a stride that varies by format.
        std::memcpy(&p, v, sizeof p);
        vecmath::point_transform(p, m);
        std::memcpy(v, &p, sizeof p);
        // Offset 0 belongs to the position, so a zero normal_offset also means that there is no
        // normal to turn.
        if (!info.no_normal && info.normal_offset) {
            std::memcpy(&p, v + info.normal_offset, sizeof p);
            vecmath::vector_transform(p, m);
            std::memcpy(v + info.normal_offset, &p, sizeof p);
        }
    }
}

// Converts n vertices one by one from format from to format to. A pair of formats without a branch
// here writes nothing, so the caller must hand in a cleared buffer: such vertices then read as
// zeros rather than leftover memory.
void fill_converted(void* out, const void* in, int to, int from, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        switch (to) {
        case 1: {
            auto& d = static_cast<PlaneVertex1*>(out)[i];
            if (from == 2) {
                const auto& s = static_cast<const PlaneVertex2*>(in)[i];
                d = {s.pos, s.normal, s.color, s.uv[0][0], s.uv[0][1]};
            } else if (from == 5) {
                const auto& s = static_cast<const PlaneVertex5*>(in)[i];
                d = {s.pos, s.normal, s.color, s.u, s.v};
            } else if (from == 9) {
                const auto& s = static_cast<const PlaneVertex9*>(in)[i];
                d = {s.pos, s.normal, s.color, s.u, s.v};
            } else if (from == 8) {
                const auto& s = static_cast<const PlaneVertex8*>(in)[i];
                d = {s.pos, s.normal, s.color, s.u, s.v};
            }
            break;
        }
        case 2: {
            auto& d = static_cast<PlaneVertex2*>(out)[i];
            float u = 0.0f, v = 0.0f;
            if (from == 1) {
                const auto& s = static_cast<const PlaneVertex1*>(in)[i];
                d.pos = s.pos, d.normal = s.normal, d.color = s.color, u = s.u, v = s.v;
            } else if (from == 5) {
                const auto& s = static_cast<const PlaneVertex5*>(in)[i];
                d.pos = s.pos, d.normal = s.normal, d.color = s.color, u = s.u, v = s.v;
            } else {
                break;
            }
            // The source has one coordinate pair, so each pair of the format-2 vertex starts as a
            // copy of it.
            for (auto& pair : d.uv) {
                pair[0] = u, pair[1] = v;
            }
            break;
        }
        case 4:
            if (from == 1) {
                const auto& s = static_cast<const PlaneVertex1*>(in)[i];
                static_cast<PlaneVertex4*>(out)[i] = {s.pos, s.color, s.u, s.v};
            }
            break;
        case 5: {
            auto& d = static_cast<PlaneVertex5*>(out)[i];
            // The last three vectors start at zero; convert_one fills them afterwards with
            // build_tangents, except for a format-7 source that comes without a skin.
            const D3DVECTOR zero{0.0f, 0.0f, 0.0f};
            if (from == 1) {
                const auto& s = static_cast<const PlaneVertex1*>(in)[i];
                d = {s.pos, s.normal, s.color, s.u, s.v, zero, zero, zero};
            } else if (from == 2) {
                const auto& s = static_cast<const PlaneVertex2*>(in)[i];
                d = {s.pos, s.normal, s.color, s.uv[0][0], s.uv[0][1], zero, zero, zero};
            } else if (from == 7) {
                const auto& s = static_cast<const PlaneVertex7*>(in)[i];
                // Only the first of the two influence positions is carried over and the normal is
                // zero. These are placeholders until convert_one lets the skin deform the plane.
                d = {s.pos[0], zero, s.color, s.u, s.v, zero, zero, zero};
            }
            break;
        }
        case 8:
            if (from == 1) {
                const auto& s = static_cast<const PlaneVertex1*>(in)[i];
                static_cast<PlaneVertex8*>(out)[i] = {s.pos, 1.0f, s.normal, s.color, s.u, s.v};
            }
            break;
        case 9:
            if (from == 1) {
                const auto& s = static_cast<const PlaneVertex1*>(in)[i];
                static_cast<PlaneVertex9*>(out)[i] = {s.pos, s.normal,           s.color,     s.u,
                                                      s.v,   {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f}};
            }
            break;
        default:
            return; // formats 3, 6 and 7 are not filled
        }
    }
}

} // namespace

// Tells whether a draw of this kind would find any material. Without materials the primitives fall
// to the default material, which counts as kind 1. A material with the glow flag answers to kind 3
// as well as to its own pass.
bool Plane::has_material_kind(int kind) const
{
    if (material_count == 0) {
        return primitive_count > 0 && kind == 1;
    }
    for (int32_t i = 0; i < material_count; ++i) {
        const PlaneMaterial& m = materials[i];
        if (m.pass == kind || (kind == 3 && (m.material_flags & PlaneMaterial::flag_glow_pass))) {
            return true;
        }
    }
    return false;
}

// The public entry: the plane must own its geometry before convert_one frees and replaces the
// vertex array, or a plane sharing that array would lose it.
void Plane::convert_format(int8_t format, Skin* skin)
{
    unshare();
    touch_geometry();
    convert_one(format, skin);
}

// Swaps the vertex array for one in the new format and passes the change on to the detail levels.
// It expects geometry that is already unshared, and may settle on another format than the one
// asked for, or on no change.
void Plane::convert_one(int8_t format, Skin* skin)
{
    const int from = vertex_format;
    int to = format;
    if (to == from) {
        return;
    }
    // With tangents not allowed, a request for 5 falls back: a format-1 plane becomes format 2,
    // and any other keeps its format.
    if (to == 5 && !sys3d.tangent_format_allowed) {
        if (from == 1) {
            to = 2;
        } else {
            return; // format 2 stays; other formats are left as they are
        }
    }
    // The format indexes vertices as format - 1, so only 1 to 9 may go further.
    if (to < 1 || to > 9) {
        return;
    }
    // Sized by capacity, not count, so vertex_capacity stays true for the new array. A plane with
    // no capacity gets a null array but still changes format.
    const uint32_t size = static_cast<uint32_t>(vertex_capacity) * vertex_format_info(to).stride;
    void* fresh = size ? MEM_GET_CLEAR(size) : nullptr;
    void* old = vertex_array(from);
    if (fresh && old) {
        fill_converted(fresh, old, to, from, vertex_count);
    }
    if (old) {
        MEM_DEL(old);
        // Each format has its own slot; the old one is cleared so that no pointer to freed memory
        // stays behind.
        vertices[from - 1] = nullptr;
    }
    vertices[to - 1] = fresh;
    vertex_format = static_cast<int8_t>(to);
    // The tests use from, the format before the change, since vertex_format already holds the new
    // one.
    if (to == 5 && (from == 1 || from == 2)) {
        build_tangents();
    } else if (to == 5 && from == 7 && skin) {
        // The order matters: the converted vertices have no normals or tangents yet, so the skin
        // deforms the plane first, the tangents are built from that result and handed to the skin,
        // and a second deform runs with them in place.
        skin->deform(this);
        build_tangents();
        add_skin_tangents(skin);
        skin->deform(this);
    } else if (to == 7) {
        // fill_converted writes no format-7 vertices, so the plane starts empty, with its capacity
        // kept for vertices added later.
        vertex_count = 0;
    }
    // The levels get to, the format settled on above, so they match this plane even after a
    // fallback. They go through convert_format because each may share geometry of its own.
    for (Plane* l : lod_planes) {
        if (l) {
            l->convert_format(static_cast<int8_t>(to), nullptr);
        }
    }
}

// Adds the other plane's materials, vertices and primitives behind this plane's own, renumbering
// corners and materials on the way. The only refusal comes before the first change, so a false
// result leaves the plane as it was.
bool Plane::append_plane(const Plane& other, bool keep_coordinates, int material_mode)
{
    // A sharing clone's geometry is its source's.
    const Plane& g = other.shares_source && other.source ? *other.source : other;
    // Counted through geometry(), because a sharing plane takes on its source's vertices when it
    // is unshared below. Example: 65000 vertices plus 600 make 65600, above 65535, and are
    // refused.
    const Plane& own = geometry();
    // Corner numbers are 16-bit and 0xFFFF is no vertex.
    if (int64_t(own.vertex_count) + g.vertex_count > 0xFFFF) {
        return false;
    }
    unshare();
    // Maps each material number of the other plane to its number in this one.
    std::vector<uint16_t> map(static_cast<size_t>(other.material_count));
    const int32_t before = material_count;
    for (int32_t i = 0; i < other.material_count; ++i) {
        int32_t found = -1;
        // Mode 1 looks for an equal material only among those present before the call, mode 2 also
        // among those just added, and any other mode always adds. If the other plane brings two
        // equal materials new to this one, mode 2 adds one and the other modes add two.
        const int32_t search = material_mode == 1   ? before
                               : material_mode == 2 ? material_count
                                                    : 0;
        for (int32_t j = 0; j < search && found < 0; ++j) {
            if (materials[j].equals(other.materials[i])) {
                found = j;
            }
        }
        if (found < 0) {
            found = add_materials(1);
            materials[found].copy(other.materials[i]);
        }
        map[static_cast<size_t>(i)] = static_cast<uint16_t>(found);
    }
    if (vertex_format != g.vertex_format) {
        convert_format(g.vertex_format, nullptr);
    }
    const int32_t first = add_vertices(g.vertex_count, 31);
    const uint32_t stride = vertex_format_info(vertex_format).stride;
    // Fetched only now, since the conversion above may have replaced the array.
    auto* base = static_cast<uint8_t*>(vertex_array(vertex_format));
    const void* from = g.vertex_array(g.vertex_format);
    // The formats are compared again because convert_format may have settled on a different one,
    // and a raw byte copy needs the same layout on both sides.
    if (base && from && g.vertex_format == vertex_format && g.vertex_count > 0) {
        std::memcpy(base + static_cast<size_t>(first) * stride, from,
                    static_cast<size_t>(g.vertex_count) * stride);
    }
    if (!keep_coordinates) {
        // m first takes the other plane's local space to the world, then the world to this plane's
        // local space. A plane already in world space skips its step. The placement comes from
        // other, not from g, because a sharing clone has its own frames.
        D3DMATRIX m = matrix_identity();
        bool applied = false;
        if (!other.world_space && other.frames) {
            Frame& f = other.frames[0];
            f.update(true);
            vecmath::matrix_multiply(m, f.world);
            applied = true;
        }
        if (!world_space && frames) {
            frames[0].update(true);
            D3DMATRIX inv;
            // If this plane's matrix has no inverse, the step is left out and the new vertices
            // stay in world coordinates.
            if (vecmath::matrix_inverse(inv, frames[0].world)) {
                vecmath::matrix_multiply(m, inv);
                applied = true;
            }
        }
        if (applied && base) {
            // Only the vertices just appended are moved; the plane's own are already in its space.
            transform_vertices(base + static_cast<size_t>(first) * stride, g.vertex_count,
                               vertex_format, m);
        }
    }
    const int32_t first_primitive = add_triangles(g.primitive_count, 7);
    for (int32_t i = 0; i < g.primitive_count; ++i) {
        PlanePrimitive p = g.indices[i];
        for (uint16_t* k : {&p.a, &p.b, &p.c}) {
            // Real corners shift by the number of the first appended vertex: with first at 100,
            // corner 5 becomes 105. The 0xFFFF of lines and points is not below the vertex count
            // and so stays unchanged.
            if (*k < g.vertex_count) {
                *k = static_cast<uint16_t>(*k + first);
            }
        }
        indices[first_primitive + i] = p;
        const uint16_t mat = g.primitive_materials[i];
        // A number past the other's materials keeps meaning the default material.
        primitive_materials[first_primitive + i] =
            mat < other.material_count ? map[mat] : no_vertex;
    }
    has_lines = static_cast<int8_t>(has_lines | g.has_lines);
    if (vertex_format == 5 && sys3d.bump_mapping) {
        flags = static_cast<uint8_t>((flags & ~0x04) | (other.flags & 0x04));
    }
    // These flag bits and the tint are taken over from the other plane, not merged, and from here
    // on hold for the whole plane.
    flags = static_cast<uint8_t>((flags & ~0x50) | (other.flags & 0x50));
    tint = other.tint;
    invalidate(0xFFFFFFFF);
    return true;
}

// Copies the strip data alone. The strips refer to vertices and materials by number, so they fit
// only a plane whose geometry is numbered like the other's.
void Plane::copy_strips(const Plane& other)
{
    unshare();
    use_strips = other.use_strips;
    has_strips = other.has_strips;
    strip_info = other.strip_info;
    if (other.strip_lengths && other.strip_indices) {
        strip_lengths = mem_resize(strip_lengths, material_capacity);
        // Cleared first, so materials past those the other plane covers have strip length 0.
        std::memset(strip_lengths, 0, static_cast<size_t>(material_capacity) * 2);
        // The smaller of the two bounds keeps the copy inside both arrays.
        const int32_t n =
            material_count < other.material_capacity ? material_count : other.material_capacity;
        std::memcpy(strip_lengths, other.strip_lengths, static_cast<size_t>(n) * 2);
    }
    if (other.strip_indices && other.strip_index_capacity > 0) {
        strip_index_capacity = other.strip_index_capacity;
        strip_index_count = other.strip_index_count;
        strip_indices = mem_resize(strip_indices, strip_index_capacity);
        std::memcpy(strip_indices, other.strip_indices,
                    static_cast<size_t>(strip_index_capacity) * 2);
    } else {
        // No list to go with a copied capacity: keep the plane consistent.
        mem_free(strip_indices);
        strip_index_capacity = strip_index_count = 0;
    }
}

// Fills material_ends and material_vertex_ranges, and with sort set first regroups the primitives
// by material. It is a counting sort, so primitives of one material keep their order.
void Plane::sort_by_material(bool sort)
{
    touch_geometry();
    // One primitive or one material needs no ranges; freeing them keeps stale ones from being
    // used.
    if (primitive_count <= 1 || material_count <= 1) {
        mem_free(material_vertex_ranges);
        mem_free(material_ends);
        return;
    }
    const int32_t mc = material_count;
    auto bucket = [mc](uint16_t m) { return m < mc ? m : mc; }; // strays sort last
    if (sort) {
        // One counter for each material and one more for the strays.
        std::vector<int32_t> pos(static_cast<size_t>(mc) + 1, 0);
        for (int32_t p = 0; p < primitive_count; ++p) {
            ++pos[bucket(primitive_materials[p])];
        }
        int32_t sum = 0;
        // Turns the counts into start positions. Example: materials 1, 0, 1 with two materials
        // give counts 1, 2, 0 and starts 0, 1, 3.
        for (int32_t& c : pos) {
            const int32_t n = c;
            c = sum;
            sum += n;
        }
        auto* idx =
            static_cast<PlanePrimitive*>(MEM_GET(static_cast<uint32_t>(primitive_count) * 6));
        auto* mat = static_cast<uint16_t*>(MEM_GET(static_cast<uint32_t>(primitive_count) * 2));
        for (int32_t p = 0; p < primitive_count; ++p) {
            // Each placement moves its bucket's position on, so after the loop pos[m] is the end
            // of material m. The example above ends with 1 and 3, which become material_ends.
            const int32_t at = pos[bucket(primitive_materials[p])]++;
            idx[at] = indices[p];
            mat[at] = primitive_materials[p];
        }
        mem_free(material_ends);
        material_ends = mem_resize(material_ends, mc);
        for (int32_t m = 0; m < mc; ++m) {
            material_ends[m] = static_cast<uint16_t>(pos[static_cast<size_t>(m)]);
        }
        mem_free(indices);
        mem_free(primitive_materials);
        indices = idx;
        primitive_materials = mat;
        // The new arrays hold exactly the present primitives, so the spare capacity is gone.
        primitive_capacity = primitive_count;
    } else {
        // Without sorting, the end is one past the material's last primitive, wherever it lies,
        // and 0 for an unused material. Materials 0, 0, 2 of three give ends 2, 0, 3.
        material_ends = mem_resize(material_ends, mc);
        std::memset(material_ends, 0, static_cast<size_t>(mc) * 2);
        for (int32_t p = 0; p < primitive_count; ++p) {
            if (primitive_materials[p] < mc) {
                material_ends[primitive_materials[p]] = static_cast<uint16_t>(p + 1);
            }
        }
    }
    material_vertex_ranges = mem_resize(material_vertex_ranges, mc * 2);
    for (int32_t m = 0; m < mc; ++m) {
        // Low starts at the last vertex and high at 0, so the corners pull them into place: with
        // 100 vertices, corners 20, 7 and 31 turn 99 and 0 into 7 and 31. A material without
        // primitives keeps the starting pair.
        material_vertex_ranges[m * 2] = static_cast<uint16_t>(vertex_count - 1);
        material_vertex_ranges[m * 2 + 1] = 0;
    }
    for (int32_t p = 0; p < primitive_count; ++p) {
        const uint16_t m = primitive_materials[p];
        if (m >= mc) {
            continue;
        }
        uint16_t& lo = material_vertex_ranges[m * 2];
        uint16_t& hi = material_vertex_ranges[m * 2 + 1];
        for (uint16_t k : {indices[p].a, indices[p].b, indices[p].c}) {
            // Counting the missing corner of a line or point would push high to 65535.
            if (k == no_vertex) {
                continue;
            }
            lo = k < lo ? k : lo;
            hi = k > hi ? k : hi;
        }
    }
}

// Moves one plane's vertices by its first frame. The mark is set even when there are no frames, as
// the vertices then already stand where they belong. Callers test world_space first, since a
// second run would apply the matrix twice.
void Plane::bake_one()
{
    world_space = 1;
    if (!frames) {
        return;
    }
    // Brings the world matrix up to date before it is copied.
    frames[0].update(true);
    const D3DMATRIX m = frames[0].world;
    if (!is_identity(m)) {
        transform_vertices(static_cast<uint8_t*>(vertex_array(vertex_format)), vertex_count,
                           vertex_format, m);
    }
}

void Plane::bake_transform()
{
    unshare();
    touch_geometry();
    if (world_space) {
        return;
    }
    // A detail level hands the work to its owner, which bakes all levels together, so that none is
    // left in another space than the rest.
    if (lod_index && lod_owner) {
        lod_owner->bake_transform();
        return;
    }
    // Level 0 is this plane and level n is lod_planes[n - 1]. Empty slots and levels already in
    // world space are passed over.
    for (int level = max_lod; level >= 0; --level) {
        Plane* p = level ? lod_planes[level - 1] : this;
        if (p && !p->world_space) {
            p->unshare();
            p->bake_one();
        }
    }
    // The linked skinned plane is outside the levels and needs its own step, under the same rule
    // against baking twice.
    if (skinned_plane_link && !skinned_plane_link->world_space) {
        skinned_plane_link->unshare();
        skinned_plane_link->bake_one();
    }
}
