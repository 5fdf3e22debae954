// The batcher on the null device: keys sorted byte by byte, equal materials
// sharing a slot and a batch, stale batches leaving after four frames, and
// the ranges pooled between frames.
#include "en3d/Reorder.h"

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "en3d/Frame.h"
#include "en3d/Plane.h"
#include "en3d/Skin.h"
#include "en3d/Sys3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class ReorderTest : public NullSys3DTest
{};

PlaneMaterial material(int blend)
{
    PlaneMaterial m;
    m.init();
    m.blend_mode = blend;
    m.pass = 1;
    return m;
}

TEST_F(ReorderTest, BatchesStaySortedAndEqualMaterialsShareOne)
{
    Reorder r;
    EXPECT_EQ(r.acquire_pools(), 1);
    EXPECT_EQ(Reorder::pool_users(), 1);
    r.select_list(-5);
    EXPECT_EQ(r.current_list(), 0);
    const int32_t a = r.find_or_add_material(0, material(3));
    const int32_t b = r.find_or_add_material(0, material(3)); // bytewise equal
    const int32_t c = r.find_or_add_material(a, material(7));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const uint16_t idx[3] = {0, 1, 2};
    const int32_t order[] = {c, a, a, c};
    for (int32_t m : order) {
        Reorder::BatchKey& k = r.batch_key();
        k = {};
        k.light_set = 1;
        k.vertex_format = 1;
        k.material = m;
        k.primitive_type = 4;
        r.find_or_add_batch(0);
        r.add_triangle_range(nullptr, 3, 1, 0, idx, 0, 3, 1, nullptr, 0); // range from the indices
    }
    const auto& batches = r.list(0).batches;
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_LT(std::memcmp(&batches[0].key, &batches[1].key, sizeof(Reorder::BatchKey)), 0);
    int ranges = 0;
    for (const Reorder::IndexedRange* x = batches[0].first_indexed; x; x = x->next) {
        ++ranges;
        EXPECT_EQ(x->low_vertex, 0);
        EXPECT_EQ(x->vertex_count, 3);
    }
    EXPECT_EQ(ranges, 2);

    r.flush(nullptr, nullptr, 1);
    EXPECT_EQ(r.last_flush().batches, 2);
    EXPECT_EQ(r.last_flush().material_changes, 2);
    EXPECT_EQ(r.last_flush().draws, 4);

    // Unused for four frames: the batches go, their ranges to the pools.
    for (int f = 0; f < 4; ++f) {
        ++sys3d.frame_count;
        r.begin_frame();
        r.end_frame();
    }
    EXPECT_TRUE(r.list(0).batches.empty());
    EXPECT_EQ(Reorder::pooled_indexed_ranges(), 4);
    r.release();
    EXPECT_EQ(Reorder::pool_users(), 0);
    EXPECT_EQ(Reorder::pooled_indexed_ranges(), 0);
}

TEST_F(ReorderTest, CameraBatchingMakesOneBatcherAndFreesIt)
{
    Camera c;
    c.set_batching(true);
    Reorder* first = c.reorder;
    c.set_batching(true);
    EXPECT_EQ(c.reorder, first);
    c.set_batching(false);
    EXPECT_EQ(c.reorder, nullptr);
    c.set_batching(false);
    EXPECT_EQ(Reorder::pool_users(), 0);
}

TEST_F(ReorderTest, SkinningMovesVerticesByTheirWeightedBones)
{
    std::unique_ptr<Plane> p(plane_test::make_plane(1, 2, 1, 1, 2));
    Skin skin;
    skin.add_vertices(2);
    // Vertex 0: one unit along x from bone 0; vertex 1: half bone 0, half bone 1.
    skin.add_bone(0, 0, {1, 0, 0}, {0, 0, 1}, 1.0f);
    skin.add_bone(1, 0, {0, 1, 0}, {1, 0, 0}, 0.5f);
    skin.add_bone(1, 1, {0, 1, 0}, {1, 0, 0}, 0.5f);
    p->frames[0].local = matrix_identity();
    p->frames[0].local._41 = 10.0f; // bone 0 moved 10 along x
    p->frames[1].local = matrix_identity();
    matrix_rotation_z(p->frames[1].local, 1.5707963f); // bone 1 turned a quarter about z
    p->frames[0].dirty = p->frames[1].dirty = 1;
    skin.deform(p.get());
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(p->get_vertex(&stride));
    float v0[6], v1[6];
    std::memcpy(v0, base, sizeof v0);
    std::memcpy(v1, base + stride, sizeof v1);
    EXPECT_NEAR(v0[0], 11.0f, 1e-5f);
    EXPECT_NEAR(v0[1], 0.0f, 1e-5f);
    EXPECT_NEAR(v0[5], 1.0f, 1e-5f); // normal (0, 0, 1) unmoved by a translation
    // (0.5 x (10, 1, 0) + 0.5 x (-1, 0, 0)) = (4.5, 0.5, 0)
    EXPECT_NEAR(v1[0], 4.5f, 1e-5f);
    EXPECT_NEAR(v1[1], 0.5f, 1e-5f);
    // normal 0.5 x (1, 0, 0) + 0.5 x (0, 1, 0)
    EXPECT_NEAR(v1[3], 0.5f, 1e-5f);
    EXPECT_NEAR(v1[4], 0.5f, 1e-5f);
    EXPECT_EQ(p->world_space, 1);

    skin.compute_range();
    EXPECT_NEAR(skin.reach, 1.0f, 1e-5f); // sqrt(1) x log2(2)
    Skin one;
    one.add_vertices(1);
    one.add_bone(0, 0, {3, 0, 0}, {}, 1.0f);
    one.compute_range();
    EXPECT_EQ(one.reach, 0.0f); // bone 0 alone
}

TEST_F(ReorderTest, SubSkinsMoveBetweenOwners)
{
    Skin a, b;
    Skin* s = a.set_sub_skin(2, nullptr);
    EXPECT_EQ(a.get_sub_skin(2), s);
    s->attach(&a, 2); // the same owner: nothing
    EXPECT_EQ(a.get_sub_skin(2), s);
    s->attach(&b, 3);
    EXPECT_EQ(a.get_sub_skin(2), nullptr);
    EXPECT_EQ(b.get_sub_skin(3), s);
    EXPECT_EQ(a.get_sub_skin(0), nullptr);
}

} // namespace
