// The tagged plane layout that world-sector files embed: frames, materials
// with their textures by kind and name, vertices in the plane's own format,
// triangles and strips, each part behind a four-character tag. Materials are
// written field by field: the run-time references of the material (texture
// slots, extension block) go out as zeros and are ignored on read. The data
// read is untrusted: counts are checked against the bytes left, every
// triangle and strip index against the vertices, every material number
// against the materials; a refused read leaves the plane empty.
#include "en3d/Plane.h"

#include "en3d/PlaneReader.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VertexFormat.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"

#include <cstring>
#include <vector>

namespace {

// The first character lands in the lowest byte, so on a little-endian machine the four characters
// stand in the file in reading order: "PMAT" becomes 0x54414D50. Going through uint8_t keeps a
// negative char from spreading its sign bit over the other bytes.
constexpr int32_t tag(const char (&t)[5])
{
    return int32_t(uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 |
                   uint32_t(uint8_t(t[2])) << 16 | uint32_t(uint8_t(t[3])) << 24);
}

// Also the base of the count check on read, so it has to stay equal to the size of the packed
// struct below.
constexpr int64_t material_image_bytes = 88;
// Every stored name takes this full width, zero-padded, so the reader can take it without a length
// in front.
constexpr int32_t texture_name_bytes = 65;

#pragma pack(push, 1)
// The material as stored: 83 bytes of the record and 5 zero bytes.
struct MaterialImage
{
    uint32_t diffuse, ambient, specular, emissive;
    float power;
    uint32_t overlay_color;
    float overlay_alpha;
    uint32_t tint;
    int32_t options;
    uint32_t texture_refs[5]; // run-time: zeros
    int32_t shading_kind, blend_mode, filter_group, pass;
    uint32_t extension_ref; // run-time: zero
    int16_t texture_control, alpha_source, lightmap_index;
    uint8_t material_flags;
    uint8_t unused[5];
};
static_assert(sizeof(MaterialImage) == material_image_bytes);
#pragma pack(pop)

// The value initialisation is what puts zeros into texture_refs, extension_ref and the unused
// bytes; no pointer value reaches the file. A field added here needs its counterpart in
// take_image.
MaterialImage image_of(const PlaneMaterial& m)
{
    MaterialImage i{};
    i.diffuse = m.diffuse;
    i.ambient = m.ambient;
    i.specular = m.specular;
    i.emissive = m.emissive;
    i.power = m.power;
    i.overlay_color = m.overlay_color;
    i.overlay_alpha = m.overlay_alpha;
    i.tint = m.tint;
    i.options = m.options;
    i.shading_kind = m.shading_kind;
    i.blend_mode = m.blend_mode;
    i.filter_group = m.filter_group;
    i.pass = m.pass;
    i.texture_control = m.texture_control;
    i.alpha_source = m.alpha_source;
    i.lightmap_index = m.lightmap_index;
    i.material_flags = m.material_flags;
    return i;
}

// Leaves the texture slots and the extension of m as they are, so the caller has to bring those
// into a known state first.
void take_image(PlaneMaterial& m, const MaterialImage& i)
{
    m.diffuse = i.diffuse;
    m.ambient = i.ambient;
    m.specular = i.specular;
    m.emissive = i.emissive;
    m.power = i.power;
    m.overlay_color = i.overlay_color;
    m.overlay_alpha = i.overlay_alpha;
    m.tint = i.tint;
    m.options = i.options;
    m.shading_kind = i.shading_kind;
    m.blend_mode = i.blend_mode;
    m.filter_group = i.filter_group;
    m.pass = i.pass;
    m.texture_control = i.texture_control;
    m.alpha_source = i.alpha_source;
    m.lightmap_index = i.lightmap_index;
    m.material_flags = i.material_flags;
}

// Writes the fixed image, then for each texture slot a kind and, if the kind is not zero, a name.
// read_material relies on this exact order.
bool write_material(File& file, const PlaneMaterial& m)
{
    const MaterialImage image = image_of(m);
    if (!file.write(&image, sizeof image)) {
        return false;
    }
    for (const Texture* t : m.textures) {
        // An empty slot and a texture without a name both go out as kind 0, which tells the reader
        // that no name follows.
        const int32_t kind = t && t->name[0] ? t->kind : 0;
        if (!file.write(&kind, 4)) {
            return false;
        }
        if (kind) {
            char name[texture_name_bytes] = {};
            // The length is bounded by name_size, so a name that fills its array without a closing
            // zero is not read past its end; the rest of the buffer stays zero.
            std::memcpy(name, t->name, strnlen(t->name, Texture::name_size));
            if (!file.write(name, sizeof name)) {
                return false;
            }
        }
    }
    return true;
}

// Returns false only when the data runs out. A texture that fails to load leaves its slot as init
// set it, and reading goes on.
bool read_material(PlaneReader& r, PlaneMaterial& m, int async_textures)
{
    MaterialImage image{};
    if (!r.take(&image, sizeof image)) {
        return false;
    }
    // init comes before take_image so that the stored values have the last word.
    m.init();
    take_image(m, image);
    for (int slot = 0; slot < PlaneMaterial::texture_slots; ++slot) {
        int32_t kind = 0;
        if (!r.int32(kind)) {
            return false;
        }
        if (!kind) {
            continue;
        }
        char name[texture_name_bytes] = {};
        if (!r.take(name, sizeof name)) {
            return false;
        }
        // The stored name need not contain a zero, so one is forced before the name is used as a
        // string.
        name[Texture::name_size] = 0;
        if (Texture* t = texture_mgr.load(name, kind, async_textures, 0)) {
            m.set_texture(slot, t);
            // Gives back the reference gained by load; from here on the slot is the holder of the
            // texture.
            texture_mgr.release(t);
        }
    }
    return true;
}

// Uses up four bytes even when the tag is wrong, so a caller cannot try a second tag at the same
// place.
bool expect_tag(PlaneReader& r, int32_t wanted)
{
    int32_t t = 0;
    return r.int32(t) && t == wanted;
}

} // namespace

// Vertices, triangles and strips come from geometry(), while the frames, materials and vertex
// format are this plane's own. Returns 1 on success and 0 at the first failed write, which leaves
// the parts already written in the file.
int Plane::write(File& file)
{
    const Plane& g = geometry();
    bool ok = true;
    // A failure sticks: once ok is false nothing more is written. A block of zero bytes counts as
    // written without a call, so its pointer may be null.
    auto put = [&](const void* data, int64_t n) {
        ok = ok && (n == 0 || file.write(data, static_cast<int32_t>(n)) != 0);
        return ok;
    };
    auto put32 = [&](int32_t v) { return put(&v, 4); };
    const int32_t stride =
        g.vertex_count > 0 ? int32_t(vertex_format_info(vertex_format).stride) : 0;

    // Without a frame array the count goes out as 0, in step with the loop below, which then
    // writes no matrices.
    if (!put32(vertex_format) || !put32(frames ? frame_count : 0)) {
        return 0;
    }
    for (int i = 0; frames && i < frame_count; ++i) {
        if (!put(&frames[i].local, sizeof(D3DMATRIX))) {
            return 0;
        }
    }
    if (!put32(tag("PMAT")) || !put32(material_count)) {
        return 0;
    }
    for (int32_t i = 0; i < material_count; ++i) {
        if (!write_material(file, materials[i])) {
            return 0;
        }
    }
    if (!put32(tag("PVTX")) || !put32(world_space) || !put32(g.vertex_count) ||
        !put(g.vertex_array(vertex_format), int64_t(g.vertex_count) * stride)) {
        return 0;
    }
    // Per triangle 6 bytes of indices and 2 bytes of material number, stored as two separate
    // arrays: first all the indices, then all the materials.
    if (!put32(tag("PTRI")) || !put32(has_lines) || !put32(g.primitive_count) ||
        !put(g.indices, int64_t(g.primitive_count) * 6) ||
        !put(g.primitive_materials, int64_t(g.primitive_count) * 2)) {
        return 0;
    }
    // The strip part is written when both the flag and the length table are there; otherwise the
    // word after the tag is 0 and the next tag follows directly.
    const int32_t strips = g.has_strips && g.strip_lengths ? 1 : 0;
    if (!put32(tag("PSTP")) || !put32(strips)) {
        return 0;
    }
    if (strips) {
        if (!put32(g.strip_info) || !put(g.strip_lengths, int64_t(material_count) * 2) ||
            !put32(g.strip_index_count) ||
            !put(g.strip_indices, int64_t(g.strip_index_count) * 2) || !put32(g.use_strips)) {
            return 0;
        }
    }
    // Both extra parts are written empty, as a tag and a zero word. The reader skips the word and
    // insists on the closing tag.
    return put32(tag("PEX1")) && put32(0) && put32(tag("PEX2")) && put32(0) && put32(tag("PEND"))
               ? 1
               : 0;
}

// Reads the parts in the order write puts them out and fills the plane as it goes, so a refusal
// can come when much is already in place; refuse then drops all of it. Returns 1 or 0.
int Plane::read_from_file(Filemem& file, int async_textures)
{
    PlaneReader r(file);
    auto refuse = [this] {
        free_lods();
        clear();
        return 0;
    };
    int32_t format = 0, f = 0;
    if (!r.int32(format) || format < 1 || format > 9 || !r.count(f, 64) || f > 255) {
        // The plane is set up with one frame before refuse clears it, because the normal init
        // below has not run yet on this path.
        init(0, 0, 0, 1);
        return refuse();
    }
    init(0, 0, 0, f);
    for (int32_t i = 0; i < f; ++i) {
        if (!r.take(&frames[i].local, sizeof(D3DMATRIX))) {
            return refuse();
        }
    }
    int32_t m_count = 0;
    // Each material needs at least its 88-byte image and 20 bytes of texture kinds, so a count of
    // 10 is accepted only with 1080 bytes left.
    if (!expect_tag(r, tag("PMAT")) || !r.count(m_count, material_image_bytes + 20) ||
        m_count > plane_max_count) {
        return refuse();
    }
    const int32_t first_material = add_materials(m_count);
    for (int32_t i = 0; i < m_count; ++i) {
        if (!read_material(r, materials[first_material + i], async_textures)) {
            return refuse();
        }
    }
    // Done before any vertex is added, so there are no records to convert at this point.
    convert_format(static_cast<int8_t>(format));
    if (vertex_format != format) {
        // The device does not draw the stored format (tangent vertices):
        // the records are read as stored and converted after.
        mem_free(vertices[vertex_format - 1]);
        vertex_format = static_cast<int8_t>(format);
        // The array for the other format is gone, so its capacity must not be counted when
        // add_vertices makes room for the stored format.
        vertex_capacity = 0;
    }
    // Taken from the format in the file, since the bytes are read in that layout whatever the
    // device can draw.
    const int64_t stride = vertex_format_info(format).stride;
    int32_t options = 0, v_count = 0;
    if (!expect_tag(r, tag("PVTX")) || !r.int32(options) || !r.count(v_count, stride) ||
        v_count > plane_max_count) {
        return refuse();
    }
    world_space = options;
    const int32_t first_vertex = add_vertices(v_count, 0);
    if (!r.take(static_cast<uint8_t*>(vertex_array(format)) + first_vertex * stride,
                v_count * stride)) {
        return refuse();
    }
    // Has to wait until the records are in, as they were read with the stride of format 5.
    if (format == 5 && !sys3d.tangent_format_allowed) {
        convert_format(2);
    }
    int32_t primitive_option = 0, n = 0;
    // The 8 bytes per triangle are the 6 of its indices and the 2 of its material number.
    if (!expect_tag(r, tag("PTRI")) || !r.int32(primitive_option) || !r.count(n, 8) ||
        n > plane_max_count) {
        return refuse();
    }
    has_lines = static_cast<int8_t>(primitive_option);
    // Indices and materials go to temporary arrays first, so each triangle is checked before
    // set_triangle hands it to the plane.
    std::vector<PlanePrimitive> tri(static_cast<size_t>(n));
    std::vector<uint16_t> mat(static_cast<size_t>(n));
    if (!r.take(tri.data(), int64_t(n) * 6) || !r.take(mat.data(), int64_t(n) * 2)) {
        return refuse();
    }
    const int32_t first_triangle = add_triangles(n, 0);
    for (int32_t i = 0; i < n; ++i) {
        const PlanePrimitive& t = tri[size_t(i)];
        // With 4 vertices the indices 0 to 3 pass and 4 is refused; with none, any triangle is
        // refused. The values are unsigned 16-bit, so there is no lower bound to test.
        if (t.a >= v_count || t.b >= v_count || t.c >= v_count || mat[size_t(i)] >= m_count) {
            return refuse();
        }
        set_triangle(first_triangle + i, mat[size_t(i)], t.a, t.b, t.c);
    }
    int32_t strips = 0;
    if (!expect_tag(r, tag("PSTP")) || !r.int32(strips) || strips < 0 || strips > 1) {
        return refuse();
    }
    if (strips) {
        int32_t total = 0, c = 0, mode = 0;
        std::vector<uint16_t> lengths(static_cast<size_t>(m_count));
        // total is read to move past its word and is not used further.
        if (!r.int32(total) || !r.take(lengths.data(), int64_t(m_count) * 2)) {
            return refuse();
        }
        int64_t occupied = 0;
        for (uint16_t len : lengths) {
            // A strip that is not empty takes two index places beyond its length: lengths of 5, 0
            // and 3 occupy 7 + 0 + 5 = 12, and c must then be 12.
            occupied += len ? len + 2 : 0;
        }
        // This equality ties the number of indices read below to the lengths from which the room
        // is reserved.
        if (!r.count(c, 2) || c != occupied) {
            return refuse();
        }
        for (int32_t j = 0; j < m_count; ++j) {
            if (lengths[size_t(j)]) {
                reserve_strip(first_material + j, lengths[size_t(j)]);
            }
        }
        // The indices go straight into the plane's own array and are checked afterwards; nothing
        // may draw from it before the loop below has passed.
        if (!r.take(strip_indices, int64_t(c) * 2) || !r.int32(mode)) {
            return refuse();
        }
        for (int32_t i = 0; i < c; ++i) {
            if (strip_indices[i] >= v_count) {
                return refuse();
            }
        }
        // With all lengths zero there is no strip to draw, so the stored mode is ignored.
        if (c > 0) {
            set_use_strips(mode != 0);
        }
    }
    int32_t unused = 0;
    if (!expect_tag(r, tag("PEX1")) || !r.int32(unused) || !expect_tag(r, tag("PEX2")) ||
        !r.int32(unused) || !expect_tag(r, tag("PEND"))) {
        return refuse();
    }
    invalidate(0xFFFFFFFF);
    return 1;
}
