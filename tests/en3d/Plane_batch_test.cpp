// Plane draw batching on the null device: which list, key, material handles
// and ranges a plane hands to the batching object, its batch slots, and the
// frames that go with the ranges.
#include "en3d/Plane.h"

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "en3d/Actor.h"
#include "en3d/TextureMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace plane_test;

namespace {

using Call = RecordingReorder::Call;

// Short names for the current test's recorder and camera. SetUp points them at fixture members and
// TearDown clears them, so they are valid just while a test runs.
RecordingReorder* reorder = nullptr;
Camera* camera = nullptr;

// Fixture that runs planes against the null device and records what they hand to the batching
// object. It does not derive from PlaneTest, so it resets the plane globals and frees the texture
// manager itself.
class PlaneBatchTest : public NullSys3DTest
{
protected:
    RecordingReorder recorder;
    TestView view;
    Actor actor;
    // Alias of the recorder's log. Clearing it between calls to queue_batches separates one frame
    // or case from the next.
    std::vector<Call>& calls = recorder.calls;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        reset_plane_globals();
        reorder = &recorder;
        camera = &view.camera;
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
        // A handle that names the material's diffuse colour.
        recorder.material_handle = [](int32_t, const PlaneMaterial& m) {
            // Diffuse 3 gives 1030. The low byte keeps handles within 1000 to 3550, so none can be
            // mistaken for 0, the value of an empty slot.
            return static_cast<int32_t>(m.diffuse & 0xFF) * 10 + 1000;
        };
    }

    void TearDown() override
    {
        // Planes are destroyed before the base fixture shuts down and before texture_mgr is freed,
        // so their destructors still find both in place.
        planes.clear();
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        NullSys3DTest::TearDown();
        reset_plane_globals();
        texture_mgr.free();
        reorder = nullptr;
        camera = nullptr;
    }

    // Owns the planes of a test. They are allocated one by one, so a reference returned by plane()
    // stays valid when the vector grows.
    std::vector<std::unique_ptr<Plane>> planes;

    // nm materials with diffuse colours 0..nm-1, all in pass 1.
    Plane& plane(int nv, int nt, int nm, int8_t dynamic = 0)
    {
        // Format 1 with one frame; triangle t gets material t % nm, so with several materials
        // neighbouring triangles never share one.
        Plane* p = make_plane(1, nv, nt, nm);
        p->dynamic = dynamic;
        for (int i = 0; i < nm; ++i) {
            // Small colours make the handles predictable: material i is answered with 1000 + 10 *
            // i by the recorder.
            p->materials[i].diffuse = static_cast<uint32_t>(i);
        }
        planes.emplace_back(p);
        return *p;
    }

    std::vector<Call> of_kind(Call::Kind k) const { return recorder.of_kind(k); }
};

TEST_F(PlaneBatchTest, BatchSlotsInlineUpToFourMaterialsThenOnTheHeap)
{
    // Four is the largest count that fits the inline slots and five the first that needs the heap.
    // With nm triangles on nm materials, every material is looked up exactly once per frame.
    for (int nm : {4, 5}) {
        SCOPED_TRACE(nm);
        calls.clear();
        Plane& p = plane(8, nm, nm);
        ASSERT_EQ(p.batch_slots, nullptr);
        p.queue_batches(reorder, camera, 1);
        EXPECT_EQ(p.batch_slots_valid, 1);
        const int32_t* slots = nm > 4 ? p.batch_slots : p.batch_slots_inline;
        ASSERT_NE(slots, nullptr);
        EXPECT_EQ(p.batch_slots != nullptr, nm > 4);
        // Every slot was cleared before its first look-up, then kept the handle.
        const std::vector<Call> first = of_kind(Call::material);
        ASSERT_EQ(first.size(), size_t(nm));
        for (int m = 0; m < nm; ++m) {
            EXPECT_EQ(first[m].value, 0) << "material " << m;
            EXPECT_EQ(slots[m], 1000 + 10 * m);
        }

        // The next frame hands each material its handle back.
        calls.clear();
        p.queue_batches(reorder, camera, 1);
        const std::vector<Call> second = of_kind(Call::material);
        ASSERT_EQ(second.size(), size_t(nm));
        for (int m = 0; m < nm; ++m) {
            EXPECT_EQ(second[m].value, 1000 + 10 * m);
        }
    }
}

TEST_F(PlaneBatchTest, SlotsSurviveGrowingPastFourMaterials)
{
    Plane& p = plane(8, 4, 4);
    p.queue_batches(reorder, camera, 1);
    // The fifth material no longer fits inline, so the heap slots must exist right after this
    // call, before anything is queued again.
    p.add_materials(1);
    p.materials[4].diffuse = 4;
    ASSERT_NE(p.batch_slots, nullptr);
    calls.clear();
    p.queue_batches(reorder, camera, 1);
    // The four known handles moved to the heap; the new material starts empty.
    EXPECT_EQ(p.batch_slots[0], 1000);
    EXPECT_EQ(p.batch_slots[3], 1030);
    const std::vector<Call> m = of_kind(Call::material);
    ASSERT_EQ(m.size(), 4u); // material 4 has no primitive yet
    EXPECT_EQ(m[0].value, 1000);
    EXPECT_EQ(m[3].value, 1030);
}

TEST_F(PlaneBatchTest, ListIsTheFrameModeOrTheActorsBoneList)
{
    struct Case
    {
        int frame_mode;
        bool with_actor;
        int bones;
        int list;
    } const cases[] = {
        {4, true, 20, 31}, {4, true, 0, 4}, {4, false, 20, 4}, {2, true, 20, 2}, {6, false, 0, 6}};
    // Mode 4 goes to list 31 if there is an actor with bones. Without the actor, without bones or
    // in another mode, the list number equals the frame mode.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.frame_mode << " bones " << c.bones);
        calls.clear();
        actor.bone_count = c.bones;
        Plane& p = plane(4, 2, 1);
        p.frame_mode = c.frame_mode;
        p.actor = c.with_actor ? &actor : nullptr;
        p.queue_batches(reorder, camera, 1);
        const std::vector<Call> lists = of_kind(Call::list);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].value, c.list);
        ASSERT_FALSE(of_kind(Call::batch).empty());
        EXPECT_EQ(of_kind(Call::batch)[0].key.vertex_format, 1);
    }
}

TEST_F(PlaneBatchTest, WorldSpacePlanesHandNoFrames)
{
    for (int world : {0, 1}) {
        SCOPED_TRACE(world);
        calls.clear();
        // Dynamic, so the ranges arrive as Call::triangles. The four triangles alternate between
        // materials 0 and 1, which leaves no neighbours to merge.
        Plane& p = plane(6, 4, 2, 1);
        p.world_space = world;
        p.queue_batches(reorder, camera, 1);
        const std::vector<Call> ranges = of_kind(Call::triangles);
        ASSERT_EQ(ranges.size(), 4u); // unsorted: one run per primitive
        for (const Call& c : ranges) {
            // World-space vertices are handed over without any frame matrices: a null pointer and
            // a count of 0. Otherwise the plane passes its own frame array.
            EXPECT_EQ(c.frames, world ? nullptr : p.frames);
            EXPECT_EQ(c.frame_count, world ? 0 : p.frame_count);
        }
    }
}

TEST_F(PlaneBatchTest, StaticPlaneQueuesRangesOfItsOwnBuffers)
{
    // Materials (0, 0, 1, 1, 1) sorted: runs 0-1 and 2-4 with their vertex ranges.
    Plane& p = plane(8, 5, 2);
    // Replaces the alternating materials from make_plane with two solid blocks.
    for (int t = 0; t < 5; ++t) {
        p.primitive_materials[t] = t < 2 ? 0 : 1;
    }
    p.sort_by_material(true);
    p.queue_batches(reorder, camera, 1);
    ASSERT_NE(p.vertex_buffer, nullptr);
    ASSERT_NE(p.index_buffer, nullptr);
    const std::vector<Call> ranges = of_kind(Call::indexed);
    ASSERT_EQ(ranges.size(), 2u);
    // Primitive numbers with an exclusive end. Run 1 covers triangles 2 to 4, so its indices go
    // from 6 up to 15 and its count is 3.
    const int32_t firsts[] = {0, 2}, ends[] = {2, 5};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const Call& c = ranges[r];
        EXPECT_EQ(c.vertex_source, p.vertex_buffer);
        EXPECT_EQ(c.index_source, p.index_buffer);
        EXPECT_EQ(c.vertex_count, 8);
        EXPECT_EQ(c.first_vertex, p.material_vertex_ranges[2 * r]);
        // The stored range ends with its last vertex, the queued one just past it. Triangles 2 to
        // 4 use vertices 2 to 6, so the queued end is 7.
        EXPECT_EQ(c.end_vertex, p.material_vertex_ranges[2 * r + 1] + 1);
        EXPECT_EQ(c.first_index, 3 * firsts[r]);
        EXPECT_EQ(c.end_index, 3 * ends[r]);
        EXPECT_EQ(c.count, ends[r] - firsts[r]);
        // Primitive types are D3DPRIMITIVETYPE values: 4 is a triangle list, 2 a line list and 1 a
        // point list.
        EXPECT_EQ(c.key.primitive_type, 4u);
        EXPECT_EQ(c.key.material, 1000 + 10 * r);
        EXPECT_EQ(c.key.vertex_format, 1);
    }
    // Unsorted, with several materials: the empty range lets the batch compute it.
    calls.clear();
    Plane& q = plane(8, 3, 2);
    q.queue_batches(reorder, camera, 1);
    const std::vector<Call> unsorted = of_kind(Call::indexed);
    ASSERT_EQ(unsorted.size(), 3u);
    // An empty range has its first vertex at or past its end: here it starts at the vertex count,
    // 8, and ends at 1.
    EXPECT_EQ(unsorted[1].first_vertex, 8);
    EXPECT_EQ(unsorted[1].end_vertex, 1);
    // One material: all vertices.
    calls.clear();
    Plane& one = plane(7, 3, 1);
    one.queue_batches(reorder, camera, 1);
    ASSERT_EQ(of_kind(Call::indexed).size(), 1u);
    EXPECT_EQ(of_kind(Call::indexed)[0].first_vertex, 0);
    EXPECT_EQ(of_kind(Call::indexed)[0].end_vertex, 7);
    EXPECT_EQ(of_kind(Call::indexed)[0].end_index, 9);
}

TEST_F(PlaneBatchTest, DynamicPlaneWithLinesAndPointsQueuesThemOneByOne)
{
    // One material: triangle, triangle, line, line, point 3, point 5, triangle.
    Plane& p = plane(8, 7, 1, 1);
    p.set_line(2, 0, 1, 2);
    p.set_line(3, 0, 4, 6);
    p.set_point(4, 0, 3);
    p.set_point(5, 0, 5);
    ASSERT_EQ(p.has_lines, 1);
    p.queue_batches(reorder, camera, 1);

    std::vector<Call> ranges;
    std::vector<uint32_t> batch_types;
    for (const Call& c : calls) {
        if (c.kind == Call::batch) {
            batch_types.push_back(c.key.primitive_type);
        } else if (c.kind == Call::triangles || c.kind == Call::vertices) {
            ranges.push_back(c);
        }
    }
    // Neighbours of the same type share a batch, so the two lines open one and so do the two
    // points. The last triangle needs a new batch because other types came in between.
    EXPECT_EQ(batch_types, (std::vector<uint32_t>{4, 2, 1, 4}));
    // Only the two leading triangles merge into one range; the lines, points and last triangle add
    // five more.
    ASSERT_EQ(ranges.size(), 6u);
    const void* records = p.get_vertex();
    for (const Call& c : ranges) {
        EXPECT_EQ(c.vertex_source, records);
        EXPECT_EQ(c.vertex_count, 8);
    }
    // The two triangles with the plane's whole range.
    EXPECT_EQ(ranges[0].kind, Call::triangles);
    EXPECT_EQ(ranges[0].first_index, 0);
    EXPECT_EQ(ranges[0].end_index, 6);
    EXPECT_EQ(ranges[0].count, 2);
    EXPECT_EQ(ranges[0].first_vertex, 0);
    EXPECT_EQ(ranges[0].end_vertex, 8);
    // Two lines: two indices each, with the empty vertex range.
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        // Ranges 1 and 2 belong to primitives 2 and 3. A line still occupies a full three-index
        // record but uses its first two, so primitive 2 queues indices 6 up to 8.
        const int n = k + 1;
        EXPECT_EQ(ranges[k].kind, Call::triangles);
        EXPECT_EQ(ranges[k].index_source, static_cast<const void*>(p.indices));
        EXPECT_EQ(ranges[k].first_index, 3 * n);
        EXPECT_EQ(ranges[k].end_index, 3 * n + 2);
        EXPECT_EQ(ranges[k].count, 1);
        EXPECT_GE(ranges[k].first_vertex, ranges[k].end_vertex);
        EXPECT_EQ(ranges[k].first_vertex, 8);
    }
    // Points: one vertex each.
    EXPECT_EQ(ranges[3].kind, Call::vertices);
    // For points the range counts vertices, not indices: the point on vertex 3 runs from 3 up to
    // 4.
    EXPECT_EQ(ranges[3].first_vertex, 3);
    EXPECT_EQ(ranges[3].end_vertex, 4);
    EXPECT_EQ(ranges[3].count, 1);
    EXPECT_EQ(ranges[4].first_vertex, 5);
    EXPECT_EQ(ranges[4].end_vertex, 6);
    // And the last triangle.
    EXPECT_EQ(ranges[5].first_index, 18);
    // Primitive 6 starts at index 3 * 6 = 18.
    EXPECT_EQ(ranges[5].end_index, 21);
    EXPECT_EQ(ranges[5].count, 1);
}

TEST_F(PlaneBatchTest, DynamicTrianglesQueueTheirIndexArray)
{
    Plane& p = plane(6, 4, 1, 1);
    p.queue_batches(reorder, camera, 1);
    const std::vector<Call> ranges = of_kind(Call::triangles);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].vertex_source, p.get_vertex());
    EXPECT_EQ(ranges[0].index_source, static_cast<const void*>(p.indices));
    EXPECT_EQ(ranges[0].first_index, 0);
    EXPECT_EQ(ranges[0].end_index, 12);
    EXPECT_EQ(ranges[0].count, 4);
    EXPECT_EQ(ranges[0].key.primitive_type, 4u);
    // A dynamic plane is drawn from its own memory, so queueing must not create a vertex buffer
    // for it.
    EXPECT_EQ(p.vertex_buffer, nullptr);
}

TEST_F(PlaneBatchTest, PassesDecideWhatIsQueued)
{
    // Material 0 opaque, material 1 alpha-blended, material 2 glowing in pass 1.
    Plane& p = plane(8, 3, 3);
    p.materials[1].pass = 2;
    p.materials[2].material_flags |= PlaneMaterial::flag_glow_pass;
    // The materials were edited directly, so the plane's opaque flag has to be recomputed before
    // queueing relies on it.
    p.update_alpha_flag();
    ASSERT_EQ(p.opaque, 0);
    struct Case
    {
        int pass;
        std::vector<int32_t> handles;
    } const cases[] = {{1, {1000, 1020}}, {2, {1010}}, {3, {1020}}};
    // The glowing material appears twice, in pass 1 with the opaque one and again in pass 3. The
    // blended one shows up in pass 2 alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        calls.clear();
        p.queue_batches(reorder, camera, c.pass);
        std::vector<int32_t> got;
        for (const Call& r : of_kind(Call::indexed)) {
            got.push_back(r.key.material);
        }
        EXPECT_EQ(got, c.handles);
    }
    // An opaque plane queues nothing in pass 2, not even a list.
    calls.clear();
    Plane& q = plane(4, 2, 1);
    q.update_alpha_flag();
    q.queue_batches(reorder, camera, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlaneBatchTest, StrayMaterialsUseOneDefaultMaterialHandle)
{
    // Material numbers (0, 7, 7, 9) on a plane of two materials: runs 0, 1-2 and 3.
    Plane& p = plane(6, 4, 2);
    p.primitive_materials[0] = 0;
    p.primitive_materials[1] = 7;
    p.primitive_materials[2] = 7;
    p.primitive_materials[3] = 9;
    p.queue_batches(reorder, camera, 1);
    PlaneMaterial fallback;
    fallback.init();
    // The default diffuse 0xFFF0F0F0 has the low byte 240, so this handle is 3400.
    const int32_t fallback_handle = static_cast<int32_t>(fallback.diffuse & 0xFF) * 10 + 1000;
    const std::vector<Call> m = of_kind(Call::material);
    // One look-up per run, not per material number: 7 and 9 are separate runs but share the
    // default material's handle, so the third look-up already carries it.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].value, 0);
    // The default material's local handle starts at 0 and is passed on.
    EXPECT_EQ(m[1].value, 0);
    EXPECT_EQ(m[2].value, fallback_handle);
    const std::vector<Call> ranges = of_kind(Call::indexed);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[1].key.material, fallback_handle);
    EXPECT_EQ(ranges[1].count, 2);
    EXPECT_EQ(ranges[2].key.material, fallback_handle);
    EXPECT_EQ(p.batch_slots_inline[0], 1000);
    EXPECT_EQ(p.batch_slots_inline[1], 0) << "stray numbers never touch the slots";
}

TEST_F(PlaneBatchTest, DetailLevelIsQueuedInstead)
{
    Plane& p = plane(6, 4, 1);
    // The coarser level has one triangle and a diffuse of 5, against four triangles and a diffuse
    // of 0 on p, so the queued range shows which of them was drawn.
    Plane* lod = p.copy_as_lod(2, nullptr);
    lod->init(3, 1, 1, 0);
    lod->set_triangle(0, 0, 0, 1, 2);
    lod->materials[0].diffuse = 5;
    p.set_lod_levels(2, 1.0f);
    view.camera.level_mode = 1;
    view.camera.forced_level = 3;
    p.queue_batches(reorder, camera, 1);
    const std::vector<Call> ranges = of_kind(Call::indexed);
    ASSERT_EQ(ranges.size(), 1u);
    // 5 * 10 + 1000 = 1050 is the level's material; p's own would give 1000 and an end index of
    // 12.
    EXPECT_EQ(ranges[0].key.material, 1050);
    EXPECT_EQ(ranges[0].end_index, 3);
    EXPECT_EQ(p.batch_slots_valid, 0) << "the plane itself queued nothing";
}

TEST_F(PlaneBatchTest, TangentBasisOfWorldSpaceBumpPlanesInPassOne)
{
    Plane& p = plane(6, 4, 1);
    p.world_space = 1;
    p.flags |= Plane::flag_bump;
    p.queue_batches(reorder, camera, 2);
    // Pass 2 must leave the flag clear even though the plane is a world-space bump plane, so the
    // check after pass 1 shows that this pass set it.
    EXPECT_FALSE(p.flags & Plane::flag_tangents_built);
    p.queue_batches(reorder, camera, 1);
    EXPECT_TRUE(p.flags & Plane::flag_tangents_built) << "marked built without work";
}

} // namespace
