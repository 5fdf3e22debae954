/*
 * Checks what Plane does to its own geometry: changing the vertex format, appending another plane,
 * sorting by material, baking a frame's matrix and copying strips. Each test builds small planes
 * with make_plane, whose arguments are format, vertices, primitives and materials, and reads the
 * outcome from the plane's fields. Vertex i lies at (i, 2i, 3i), so an expected position also
 * tells which source vertex landed in a slot. Levels of detail, skinned planes and sharing clones
 * come in where an operation has to reach them or read through them.
 */
#include "PlaneTestPlanes.h"

#include "en3d/Skin.h"

#include "ilib/Mem.h"

#include <memory>
#include <string>

namespace {

using namespace plane_test;
using PlanePtr = std::unique_ptr<Plane>;

// The tolerance is absolute and per component. Near 10, neighbouring floats lie about 1e-6 apart,
// so 1e-5 leaves room for a few rounding steps in a matrix product without hiding a wrong result.
void expect_vec(const D3DVECTOR& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5);
    EXPECT_NEAR(v.y, y, 1e-5);
    EXPECT_NEAR(v.z, z, 1e-5);
}

// ---- format conversion

TEST_F(PlaneTest, ConvertFormatTable)
{
    // Needed for the rows that end in format 5. With the switch off a request for 5 ends in format
    // 2, as the next test shows, and the format check below would fail.
    sys3d.tangent_format_allowed = 1;
    struct Case
    {
        int from, to;
    } cases[] = {{2, 1}, {5, 1}, {8, 1}, {9, 1}, {1, 2}, {5, 2},
                 {1, 4}, {1, 5}, {2, 5}, {1, 8}, {1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        PlanePtr p(make_plane(c.from, 3, 1, 1));
        // Read before the conversion, which replaces the vertex array but has to keep room for as
        // many vertices as before.
        const int32_t capacity = p->vertex_capacity;
        p->convert_format(int8_t(c.to));
        EXPECT_EQ(p->vertex_format, c.to);
        EXPECT_EQ(p->vertex_array(c.from), nullptr);
        ASSERT_NE(p->vertex_array(c.to), nullptr);
        EXPECT_EQ(p->vertex_capacity, capacity);
        EXPECT_EQ(p->vertex_count, 3);
        // Vertex 2 is checked rather than vertex 0, whose position and texture coordinates are
        // zero and would also match a cleared array. Coordinates are (0.1i, 0.2i), hence 0.2 and
        // 0.4 below.
        expect_vec(position(*p, 2), 2, 4, 6);
        EXPECT_EQ(colour(*p, 2), 0x80102032u);
        float uv[2];
        std::memcpy(uv, vertex_at(*p, 2) + uv_offset(c.to), sizeof uv);
        EXPECT_FLOAT_EQ(uv[0], 0.2f);
        EXPECT_FLOAT_EQ(uv[1], 0.4f);
        const VertexFormatInfo& info = vertex_format_info(c.to);
        // The normal's offset is only used for formats that have a normal, so the format table is
        // asked first.
        if (!info.no_normal) {
            D3DVECTOR n;
            std::memcpy(&n, vertex_at(*p, 2) + info.normal_offset, sizeof n);
            expect_vec(n, 0, 0, 1);
        }
        // Format 2 holds five coordinate pairs. A source with one pair has it repeated in each of
        // them, so vertex 2 shows 0.4 five times.
        if (c.to == 2) {
            const auto* v = static_cast<PlaneVertex2*>(p->vertex_array(2));
            for (int k = 0; k < 5; ++k)
                EXPECT_FLOAT_EQ(v[2].uv[k][1], 0.4f) << k;
        }
        if (c.to == 5) {
            EXPECT_TRUE(p->flags & Plane::flag_tangents_built);
        }
        if (c.to == 8) {
            EXPECT_FLOAT_EQ(static_cast<PlaneVertex8*>(p->vertex_array(8))[1].weight, 1.0f);
        }
        if (c.to == 9) {
            const auto& v = static_cast<PlaneVertex9*>(p->vertex_array(9))[1];
            EXPECT_FLOAT_EQ(v.uvw[0], 1.0f);
            EXPECT_FLOAT_EQ(v.uvw[1] + v.uvw[2] + v.extra[0] + v.extra[1], 0.0f);
        }
    }
}

TEST_F(PlaneTest, ConvertWithoutTheTangentFormat)
{
    PlanePtr p(make_plane(1, 3, 1, 1));
    // The level stays a bare pointer that is not deleted here, because it hangs on p. Converting p
    // must convert the level as well.
    Plane* lod = p->copy_as_lod(1, nullptr);
    lod->init(2, 0, 0, 0);
    // This test leaves the tangent switch alone and relies on it being off when the test starts.
    p->convert_format(5);
    EXPECT_EQ(p->vertex_format, 2); // format 5 not allowed: format 2 instead
    const auto* v = static_cast<PlaneVertex2*>(p->vertex_array(2));
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(v[1].uv[k][0], 0.1f);
    EXPECT_EQ(lod->vertex_format, 2); // levels follow
    // The plane is in format 2 already, so the fallback leads to the format it has. The vertex
    // array must survive that.
    p->convert_format(5);
    EXPECT_EQ(p->vertex_format, 2);
    EXPECT_NE(p->vertex_array(2), nullptr);
}

TEST_F(PlaneTest, ConvertSkinnedToTangentFormat)
{
    sys3d.tangent_format_allowed = 1;
    Skin skin;
    skin.add_vertices(2);
    skin.add_bone(1, 0, {1, 2, 3}, {0, 1, 0}, 1.0f);
    PlanePtr p(new Plane(7, 0));
    p->init(2, 0, 1, 1);
    auto* v = static_cast<PlaneVertex7*>(p->vertex_array(7));
    v[1] = {};
    v[1].pos[0] = {1, 2, 3};
    // The second position differs from the first, so the (1, 2, 3) expected after conversion shows
    // that the first one is taken and the two are not blended.
    v[1].pos[1] = {7, 7, 7};
    v[1].normal[0] = {0, 1, 0};
    v[1].color = 0xFF00FF00;
    v[1].u = 0.5f;
    p->convert_format(5, &skin);
    EXPECT_EQ(p->vertex_format, 5);
    // The skin follows the new tangent space.
    EXPECT_EQ(skin.vertices_2.size(), 2u);
    // Only vertex 1 was given a bone above, with a single influence, and the rebuilt second set
    // must show the same count.
    EXPECT_EQ(skin.vertices_2[1].count, 1);
    const auto& w = static_cast<PlaneVertex5*>(p->vertex_array(5))[1];
    expect_vec(w.pos, 1, 2, 3);
    EXPECT_EQ(w.color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(w.u, 0.5f);
    // Any format to 7 keeps no vertices.
    PlanePtr q(make_plane(1, 3, 0, 1));
    q->convert_format(7);
    EXPECT_EQ(q->vertex_format, 7);
    EXPECT_EQ(q->vertex_count, 0);
}

// ---- appending

TEST_F(PlaneTest, AppendMapsMaterialsByMode)
{
    // Mode 0 puts the two new materials behind p's four, so 0 and 1 become 4 and 5. Mode 1 finds
    // both equal to p's material 3 through blend mode 7 and adds none. Mode 2 adds one copy,
    // number 4, and uses it twice.
    struct Case
    {
        int mode;
        int32_t materials_after;
        uint16_t first, second; // material of the two appended primitives
    } cases[] = {{0, 6, 4, 5}, {1, 4, 3, 3}, {2, 5, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PlanePtr p(make_plane(1, 4, 2, 4));
        p->materials[3].blend_mode = 7;
        PlanePtr o(make_plane(1, 3, 2, 2));
        o->materials[0].blend_mode = 7;
        o->materials[1].blend_mode = 7;
        if (c.mode == 2) {
            // Equal to each other but to nothing of p: the second reuses the first's copy.
            o->materials[0].blend_mode = o->materials[1].blend_mode = 8;
        }
        p->append_plane(*o, true, c.mode);
        EXPECT_EQ(p->material_count, c.materials_after);
        // Primitives 0 and 1 are p's own, so the appended ones start at 2.
        EXPECT_EQ(p->primitive_materials[2], c.first);
        EXPECT_EQ(p->primitive_materials[3], c.second);
    }
}

TEST_F(PlaneTest, AppendRenumbersVerticesAndKeepsMarks)
{
    PlanePtr p(make_plane(1, 4, 1, 1));
    PlanePtr o(make_plane(1, 3, 3, 1));
    // A line leaves the last corner at 0xFFFF and a point the last two. Appending adds p's four
    // vertices to real corners only: 2 becomes 6, while a mark raised by 4 would wrap to 3 and
    // name a real vertex.
    o->set_line(1, 0, 1, 2);
    o->set_point(2, 0, 2);
    o->tint = 0x12345678;
    o->flags = 0x50 | 0x04;
    p->append_plane(*o, true, 0);
    EXPECT_EQ(p->vertex_count, 7);
    EXPECT_EQ(p->primitive_count, 4);
    EXPECT_EQ(p->indices[1].a, 4);
    EXPECT_EQ(p->indices[1].c, 6);
    EXPECT_EQ(p->indices[2].b, 6);
    EXPECT_EQ(p->indices[2].c, 0xFFFF);
    EXPECT_EQ(p->indices[3].a, 6);
    EXPECT_EQ(p->indices[3].b, 0xFFFF);
    EXPECT_EQ(p->has_lines, 1);
    EXPECT_EQ(p->tint, 0x12345678u);
    EXPECT_EQ(p->flags, 0x50); // the bump bit needs format 5 and bump mapping
    expect_vec(position(*p, 6), 2, 4, 6);
    EXPECT_EQ(p->dirty & 7u, 7u);
}

TEST_F(PlaneTest, AppendMovesIntoThisPlanesFrame)
{
    PlanePtr p(make_plane(4, 1, 0, 1));
    PlanePtr o(make_plane(1, 2, 1, 1));
    o->frames[0].local = translation(10, 0, 0);
    // Set after the local matrix is written by hand, so that what is derived from it is worked out
    // again.
    o->frames[0].dirty = 1;
    p->frames[0].local = translation(1, 0, 0);
    p->frames[0].dirty = 1;
    PlanePtr kept(make_plane(4, 1, 0, 1));
    kept->append_plane(*o, true, 0);
    p->append_plane(*o, false, 0);
    EXPECT_EQ(p->vertex_format, 1); // converted to the other's format
    // Slot 2 holds the other plane's vertex 1, at x = 1. Its frame at 10 puts it at 11 in the
    // world, and this plane's frame at 1 makes that 10. With the second argument true, as for
    // kept, the coordinates go over unchanged.
    expect_vec(position(*p, 2), 1 + 9, 2, 3);
    expect_vec(position(*kept, 2), 1, 2, 3);
    // World-space planes take no frame.
    PlanePtr w(make_plane(1, 1, 0, 1));
    w->world_space = 1;
    w->frames[0].local = translation(5, 0, 0);
    w->frames[0].dirty = 1;
    o->world_space = 1;
    w->append_plane(*o, false, 0);
    expect_vec(position(*w, 2), 1, 2, 3);
}

// 16-bit corner numbers with 0xFFFF for none: 65535 vertices at most. A
// larger result is refused and the plane left as it was.
TEST_F(PlaneTest, AppendRefusesAResultPast65535Vertices)
{
    // 65000 + 535 gives 65535 vertices with 65534 as the highest number, so 0xFFFF stays free as
    // the mark. One more vertex would use it up.
    struct Case
    {
        int32_t own, other;
        bool fits;
    } cases[] = {{65000, 535, true}, {65000, 536, false}, {1, 65535, false}, {1, 65534, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " + " << c.other);
        PlanePtr p(make_plane(4, c.own, 1, 1));
        PlanePtr o(make_plane(4, c.other, 2, 2));
        const int32_t materials = p->material_count;
        EXPECT_EQ(p->append_plane(*o, true, 0), c.fits);
        EXPECT_EQ(p->vertex_count, c.fits ? c.own + c.other : c.own);
        EXPECT_EQ(p->primitive_count, c.fits ? 3 : 1);
        EXPECT_EQ(p->material_count, c.fits ? materials + 2 : materials);
        // Every corner has to name an existing vertex after a refusal too. The planes here hold
        // full triangles, since a 0xFFFF mark would fail this check.
        for (int32_t i = 0; i < p->primitive_count; ++i)
            for (uint16_t k : {p->indices[i].a, p->indices[i].b, p->indices[i].c})
                EXPECT_LT(int32_t(k), p->vertex_count);
    }
    // A sharing clone counts its source's vertices.
    PlanePtr s(make_plane(4, 65000, 1, 1));
    PlanePtr shared(Plane::clone(*s, 1));
    PlanePtr o(make_plane(4, 600, 1, 1));
    // 65000 + 600 is too many. The refusal must come before the clone takes its own copy of the
    // geometry, so it still shares afterwards.
    EXPECT_FALSE(shared->append_plane(*o, true, 0));
    EXPECT_EQ(shared->shares_source, 1);
}

TEST_F(PlaneTest, AppendFromASharingClone)
{
    PlanePtr s(make_plane(1, 3, 1, 1));
    PlanePtr c(Plane::clone(*s, 1));
    PlanePtr p(make_plane(1, 2, 0, 1));
    // The clone's vertices and corners have to be read through its source. Behind p's two
    // vertices, corner 0 becomes 2.
    p->append_plane(*c, true, 1);
    EXPECT_EQ(p->vertex_count, 5);
    EXPECT_EQ(p->primitive_count, 1);
    EXPECT_EQ(p->indices[0].a, 2);
}

// ---- sorting

TEST_F(PlaneTest, SortByMaterial)
{
    for (bool sort : {true, false}) {
        SCOPED_TRACE(sort);
        PlanePtr p(make_plane(1, 8, 4, 3));
        const uint16_t mats[4] = {2, 0, 2, 1};
        const uint16_t corners[4][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 0}, {5, 0xFFFF, 0xFFFF}};
        for (int t = 0; t < 4; ++t)
            p->set_triangle(t, mats[t], corners[t][0], corners[t][1], corners[t][2]);
        p->sort_by_material(sort);
        ASSERT_NE(p->material_ends, nullptr);
        ASSERT_NE(p->material_vertex_ranges, nullptr);
        // Sorted, the ends are running totals of one, one and two primitives: 1, 2, 4. Unsorted,
        // each is one past the material's last primitive, so material 1, used by primitive 3, ends
        // at 4, and material 2, last used by primitive 2, ends at 3.
        const uint16_t want_ends[2][3] = {{1, 2, 4}, {2, 4, 3}};
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(p->material_ends[m], want_ends[sort ? 0 : 1][m]) << m;
        if (sort) {
            const uint16_t want_first[4] = {3, 5, 0, 6}; // the two material-2 ones keep their order
            for (int t = 0; t < 4; ++t) {
                EXPECT_EQ(p->indices[t].a, want_first[t]) << t;
                EXPECT_EQ(p->primitive_materials[t], t == 0 ? 0 : t == 1 ? 1 : 2);
            }
            EXPECT_EQ(p->primitive_capacity, 4);
        } else {
            EXPECT_EQ(p->indices[0].a, 0);
        }
        // Lowest and highest vertex per material, both included. Material 1 has only the point at
        // 5, whose 0xFFFF marks must not count, and material 2 joins (0, 1, 2) with (6, 7, 0).
        const uint16_t want_ranges[3][2] = {{3, 5}, {5, 5}, {0, 7}};
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(p->material_vertex_ranges[m * 2], want_ranges[m][0]) << m;
            EXPECT_EQ(p->material_vertex_ranges[m * 2 + 1], want_ranges[m][1]) << m;
        }
    }
    // With one material, or with one primitive, there is nothing to sort and both tables stay
    // null.
    for (int materials : {1, 3}) {
        PlanePtr p(make_plane(1, 3, materials == 1 ? 4 : 1, materials));
        p->sort_by_material(true);
        EXPECT_EQ(p->material_ends, nullptr);
        EXPECT_EQ(p->material_vertex_ranges, nullptr);
    }
}

TEST_F(PlaneTest, SortKeepsStrayMaterialNumbersLast)
{
    PlanePtr p(make_plane(1, 4, 3, 2));
    // Number 9 is past the two materials and has no slot in the ends table, so its primitive goes
    // behind the sorted ones and the ends count only the other two.
    p->set_triangle(0, 9, 0, 1, 2);
    p->sort_by_material(true);
    EXPECT_EQ(p->primitive_materials[2], 9);
    EXPECT_EQ(p->material_ends[0], 1);
    EXPECT_EQ(p->material_ends[1], 2);
}

// ---- baking

TEST_F(PlaneTest, BakeTransformMovesPositionsAndTurnsNormals)
{
    PlanePtr p(make_plane(1, 3, 1, 1));
    // Row vectors: x' = 10 - y and y' = x. Vertex 1 at (1, 2, 3) therefore goes to (8, 1, 3).
    D3DMATRIX m{};
    m._12 = 1;  // x -> y
    m._21 = -1; // y -> -x
    m._33 = m._44 = 1;
    m._41 = 10;
    p->frames[0].local = m;
    p->frames[0].dirty = 1;
    Plane* lod = p->copy_as_lod(2, nullptr);
    lod->init(2, 0, 0, 0);
    for (int i = 0; i < 2; ++i)
        fill_vertex(*lod, i);
    // The plane handed over is not deleted here, as p keeps it from now on.
    p->set_skinned_plane(make_plane(4, 2, 0, 1));
    p->skinned_plane()->copy_header(*p);
    lod->bake_transform(); // forwards to the owner
    EXPECT_EQ(p->world_space, 1);
    EXPECT_EQ(lod->world_space, 1);
    expect_vec(position(*p, 1), 10 - 2, 1, 3);
    expect_vec(position(*lod, 1), 10 - 2, 1, 3);
    expect_vec(position(*p->skinned_plane(), 1), 10 - 2, 1, 3);
    // A second pass over (8, 1, 3) would give (9, 8, 3), so the unchanged position shows that the
    // world-space mark stops it.
    p->bake_transform(); // once only
    expect_vec(position(*p, 1), 10 - 2, 1, 3);
    // Normals turn but do not move.
    m._41 = 0;
    PlanePtr q(make_plane(1, 2, 0, 1));
    q->frames[0].local = m;
    q->frames[0].dirty = 1;
    q->vertex_array(1);
    static_cast<PlaneVertex1*>(q->vertex_array(1))[0].normal = {1, 0, 0};
    q->bake_transform();
    expect_vec(static_cast<PlaneVertex1*>(q->vertex_array(1))[0].normal, 0, 1, 0);
}

// ---- strips and material kinds

TEST_F(PlaneTest, CopyStripsAndMaterialKinds)
{
    PlanePtr o(make_plane(1, 3, 1, 2));
    o->has_strips = 1;
    o->use_strips = 1;
    o->strip_info = 5;
    // One 16-bit length per material slot, counted by capacity and not by the materials in use.
    // The arrays are handed to the plane and not freed here.
    o->strip_lengths = static_cast<uint16_t*>(MEM_GET_CLEAR(2 * o->material_capacity));
    o->strip_lengths[1] = 3;
    o->strip_index_capacity = 8;
    o->strip_index_count = 5;
    o->strip_indices = static_cast<uint16_t*>(MEM_GET_CLEAR(16));
    o->strip_indices[4] = 44;
    PlanePtr p(make_plane(1, 3, 1, 2));
    p->copy_strips(*o);
    EXPECT_EQ(p->has_strips, 1);
    EXPECT_EQ(p->strip_info, 5);
    EXPECT_EQ(p->strip_lengths[1], 3);
    EXPECT_EQ(p->strip_index_count, 5);
    EXPECT_EQ(p->strip_indices[4], 44);
    // Clones copy strips with the geometry.
    PlanePtr c(Plane::clone(*o, 0));
    EXPECT_EQ(c->strip_indices[4], 44);
    // The clone needs an array of its own, as each plane keeps and frees its strips separately.
    EXPECT_NE(c->strip_indices, o->strip_indices);
    PlanePtr s(Plane::clone(*o, 1));
    // Writing a triangle makes the sharing clone take its own geometry, and the strips must come
    // along.
    s->set_triangle(0, 0, 0, 1, 2);
    EXPECT_EQ(s->strip_indices[4], 44);
    EXPECT_EQ(s->strip_lengths[1], 3);

    // A plane without materials still answers yes to kind 1 and no to kind 2.
    PlanePtr none(make_plane(1, 3, 1, 0));
    EXPECT_TRUE(none->has_material_kind(1));
    EXPECT_FALSE(none->has_material_kind(2));
    o->materials[1].pass = 2;
    EXPECT_TRUE(o->has_material_kind(1));
    EXPECT_TRUE(o->has_material_kind(2));
    EXPECT_FALSE(o->has_material_kind(3));
    // Kind 3 comes from a flag and not from the pass number, so it can hold beside the other
    // kinds.
    o->materials[0].material_flags = PlaneMaterial::flag_glow_pass;
    EXPECT_TRUE(o->has_material_kind(3));
}

} // namespace
