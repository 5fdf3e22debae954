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
#include "en3d/VertexFormat.h"
#include "support/Recording3D.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class ReorderTest : public NullSys3DTest
{
protected:
    void TearDown() override
    {
        // The buffers and the message hook go before the base fixture's teardown, so neither is
        // carried into the next test.
        sys3d.release_dynamic_buffers();
        plat::set_box_answer_hook(nullptr);
        NullSys3DTest::TearDown();
    }
};

// A buffer of another device: the null device refuses to bind it.
class ForeignVertexBuffer final : public IDirect3DVertexBuffer9
{
public:
    HRESULT QueryInterface(const IID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on the test's stack, so the reference counts are constant and Release()
    // deletes nothing.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice9** out) override
    {
        *out = nullptr;
        return D3DERR_INVALIDCALL;
    }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(uint32_t, uint32_t, void**, uint32_t) override { return D3DERR_INVALIDCALL; }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC*) override { return D3DERR_INVALIDCALL; }
};

// Two calls with the same blend must give the same bytes, since the batcher decides by bytes
// whether a material already has a slot.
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
    // A negative list number falls back to list 0.
    r.select_list(-5);
    EXPECT_EQ(r.current_list(), 0);
    const int32_t a = r.find_or_add_material(0, material(3));
    const int32_t b = r.find_or_add_material(0, material(3)); // bytewise equal
    const int32_t c = r.find_or_add_material(a, material(7));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    const uint16_t idx[3] = {0, 1, 2};
    std::vector<uint8_t> verts(3 * vertex_format_info(1).stride);
    sys3d.create_dynamic_buffers();
    // The materials are mixed on purpose: four ranges must end in two batches of two, whatever
    // order they come in.
    const int32_t order[] = {c, a, a, c};
    for (int32_t m : order) {
        Reorder::BatchKey& k = r.batch_key();
        // Clearing the whole key first keeps a field left from the previous batch from making an
        // otherwise equal key differ in the byte comparison.
        k = {};
        k.light_set = 1;
        k.vertex_format = 1;
        k.material = m;
        k.primitive_type = 4;
        r.find_or_add_batch(0);
        r.add_triangle_range(verts.data(), 3, 1, 0, idx, 0, 3, 1, nullptr,
                             0); // range from the indices
    }
    const auto& batches = r.list(0).batches;
    ASSERT_EQ(batches.size(), 2u);
    // Strictly less, so the keys are in order and no key occurs twice.
    EXPECT_LT(std::memcmp(&batches[0].key, &batches[1].key, sizeof(Reorder::BatchKey)), 0);
    int ranges = 0;
    for (const Reorder::IndexedRange* x = batches[0].first_indexed; x; x = x->next) {
        ++ranges;
        // The range was passed as zeros; indices 0, 1, 2 give the lowest vertex 0 and a count of 2
        // - 0 + 1 = 3.
        EXPECT_EQ(x->low_vertex, 0);
        EXPECT_EQ(x->vertex_count, 3);
    }
    EXPECT_EQ(ranges, 2);

    r.flush(nullptr, nullptr, 1);
    EXPECT_EQ(r.last_flush().batches, 2);
    EXPECT_EQ(r.last_flush().material_changes, 2);
    // Ranges that share a batch are still drawn one by one: 2 batches x 2 ranges = 4 draws.
    EXPECT_EQ(r.last_flush().draws, 4);

    // Unused for four frames: the batches go, their ranges to the pools.
    for (int f = 0; f < 4; ++f) {
        // The test steps the frame counter by hand before each begin_frame(), because nothing else
        // advances it here.
        ++sys3d.frame_count;
        r.begin_frame();
        r.end_frame();
    }
    EXPECT_TRUE(r.list(0).batches.empty());
    // One range for each of the four add_triangle_range() calls; they are kept for reuse until the
    // last user of the pools releases them.
    EXPECT_EQ(Reorder::pooled_indexed_ranges(), 4);
    r.release();
    EXPECT_EQ(Reorder::pool_users(), 0);
    EXPECT_EQ(Reorder::pooled_indexed_ranges(), 0);
}

TEST_F(ReorderTest, CameraBatchingMakesOneBatcherAndFreesIt)
{
    Camera c;
    c.set_batching(true);
    // The pointer is kept to show that switching batching on again reuses the batcher instead of
    // replacing it.
    Reorder* first = c.reorder;
    c.set_batching(true);
    EXPECT_EQ(c.reorder, first);
    c.set_batching(false);
    EXPECT_EQ(c.reorder, nullptr);
    // Switching off twice must not release the pools a second time; the user count stays at 0.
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
    // The two weights of vertex 1 add up to 1, so its result is a plain average of the two bones'
    // results.
    skin.add_bone(1, 1, {0, 1, 0}, {1, 0, 0}, 0.5f);
    p->frames[0].local = matrix_identity();
    p->frames[0].local._41 = 10.0f; // bone 0 moved 10 along x
    p->frames[1].local = matrix_identity();
    matrix_rotation_z(p->frames[1].local, 1.5707963f); // bone 1 turned a quarter about z
    // The local matrices were written directly, so the frames are marked dirty by hand for the new
    // values to be taken up.
    p->frames[0].dirty = p->frames[1].dirty = 1;
    skin.deform(p.get());
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(p->get_vertex(&stride));
    // A format 1 vertex starts with three floats of position and three of normal; memcpy reads
    // them from the raw bytes without an aliasing cast.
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
    // The logarithm is log2(1) = 0 here, so even an offset of length 3 gives no reach.
    EXPECT_EQ(one.reach, 0.0f); // bone 0 alone
}

TEST_F(ReorderTest, SubSkinsMoveBetweenOwners)
{
    Skin a, b;
    // With a null second argument the call still returns a sub-skin, which slot 2 then holds.
    Skin* s = a.set_sub_skin(2, nullptr);
    EXPECT_EQ(a.get_sub_skin(2), s);
    s->attach(&a, 2); // the same owner: nothing
    EXPECT_EQ(a.get_sub_skin(2), s);
    // Attaching to another owner also empties the slot of the old one, so two owners never hold
    // the same sub-skin.
    s->attach(&b, 3);
    EXPECT_EQ(a.get_sub_skin(2), nullptr);
    EXPECT_EQ(b.get_sub_skin(3), s);
    EXPECT_EQ(a.get_sub_skin(0), nullptr);
}

// One batch of format 1 triangles in material slot m.
void open_batch(Reorder& r, int32_t material, uint8_t format = 1)
{
    // batch_key() gives the batcher's own working key by reference. find_or_add_batch() looks that
    // key up, and the ranges added afterwards go into the batch it found or made, so this must run
    // before any add call.
    Reorder::BatchKey& k = r.batch_key();
    k = {};
    k.vertex_format = format;
    k.material = material;
    k.primitive_type = 4;
    r.find_or_add_batch(0);
}

TEST_F(ReorderTest, FlushDrawsRangesFromBuffersAndFromMemory)
{
    sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
    sys3d.create_dynamic_buffers();
    const uint32_t stride = vertex_format_info(1).stride;
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(dev->CreateVertexBuffer(10 * stride, D3DUSAGE_WRITEONLY, vertex_format_info(1).fvf,
                                      D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(dev->CreateIndexBuffer(12 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                     &ib, nullptr),
              D3D_OK);
    std::vector<uint8_t> verts(6 * stride);
    // These use only vertices 3 to 5 of the six, in an order that shows whether each index is
    // rebased on its own.
    const uint16_t idx[3] = {3, 5, 4};

    Reorder r;
    r.init();
    r.select_list(0);
    open_batch(r, r.find_or_add_material(0, material(3)));
    // The bounds are first and end: vertices 4 to 6 make one triangle.
    r.add_buffer_range(vb, 10, 4, 7, 1, nullptr, 0);
    // Indices 3 to 8 are six indices, hence two triangles over vertices 2 to 5.
    r.add_indexed_range(vb, 10, 2, 6, ib, 3, 9, 2, nullptr, 0);
    r.add_triangle_range(verts.data(), 6, 1, 0, idx, 0, 3, 1, nullptr, 0);

    std::vector<std::string> log;
    null_device_log_calls(dev, &log);
    dev->BeginScene();
    reset_stats();
    // The counter runs on across flushes, so only its growth is compared: 1 + 2 + 1 = 4
    // primitives.
    const uint32_t primitives_before = sys3d.stats_frame[0];
    r.flush(nullptr, nullptr, 1);
    const NullDeviceStats st = stats();
    dev->EndScene();
    // The device holds a pointer to the local log, so logging stops before the log is read and
    // goes out of scope.
    null_device_log_calls(dev, nullptr);

    EXPECT_EQ(r.last_flush().draws, 3);
    EXPECT_EQ(st.draw_calls, 3u);
    EXPECT_EQ(st.draw_errors, 0u);
    EXPECT_EQ(sys3d.stats_frame[0] - primitives_before, 4u);
    std::vector<std::string> draws;
    for (const std::string& e : log) {
        // rfind() from position 0 is a prefix test; the log's other calls are left out.
        if (e.rfind("Draw", 0) == 0) {
            draws.push_back(e);
        }
    }
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0], "DrawPrimitive 4");        // the buffer's own vertices
    EXPECT_EQ(draws[1], "DrawIndexedPrimitive 3"); // the buffers' first index
    // From memory: vertices 3..5 written, the indices rebased to them.
    const NullDrawRecord& d = st.last_draw;
    EXPECT_TRUE(d.indexed);
    EXPECT_EQ(d.num_vertices, 3u);
    EXPECT_EQ(d.primitive_count, 1u);
    EXPECT_EQ(d.vertex_buffer, sys3d.vertex_buffers[1]);
    EXPECT_EQ(d.index_buffer, sys3d.index_buffer);
    void* data = nullptr;
    // The draw's start counts 16-bit indices while Lock() takes bytes, hence start * 2 and 6 bytes
    // for three indices.
    ASSERT_EQ(sys3d.index_buffer->Lock(d.start * 2, 6, &data, D3DLOCK_READONLY), D3D_OK);
    uint16_t written[3];
    std::memcpy(written, data, sizeof written);
    sys3d.index_buffer->Unlock();
    // The lowest vertex used, 3, is taken off each index: 3, 5, 4 become 0, 2, 1.
    EXPECT_EQ(written[0], 0);
    EXPECT_EQ(written[1], 2);
    EXPECT_EQ(written[2], 1);
    // The batcher drops its ranges before the buffers they point to are released.
    r.release();
    ib->Release();
    vb->Release();
}

TEST_F(ReorderTest, SkinnedRangesSendTheirBonesInGroupsOf24)
{
    sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
    sys3d.create_dynamic_buffers();
    RecordingVShader vshader;
    vshader.current = &vshader.record;
    sys3d.vshader = &vshader;
    std::vector<Frame> bones(30);
    for (int i = 0; i < 30; ++i) {
        bones[static_cast<std::size_t>(i)].world = matrix_identity();
        // Each bone's x translation is its own number, so a constant found in the record tells
        // which bone it came from.
        bones[static_cast<std::size_t>(i)].world._41 = static_cast<float>(i);
        // Not dirty, so that the world matrices set here stand and are not worked out again from
        // the local ones.
        bones[static_cast<std::size_t>(i)].dirty = 0;
    }
    std::vector<uint8_t> verts7(3 * vertex_format_info(7).stride);
    std::vector<uint8_t> verts1(3 * vertex_format_info(1).stride);

    Reorder r;
    r.init();
    r.select_list(0);
    const int32_t m = r.find_or_add_material(0, material(3));
    open_batch(r, m, 7);
    r.add_vertex_range(verts7.data(), 3, 0, 3, 1, bones.data(), 30);
    open_batch(r, m, 1);
    r.add_vertex_range(verts1.data(), 3, 0, 3, 1, &bones[5], 1);
    dev->BeginScene();
    r.flush(nullptr, nullptr, 1);
    dev->EndScene();

    // Both uploads belong to the format 7 range; the format 1 range sends no bone constants.
    ASSERT_EQ(vshader.constants.size(), 2u);
    const RecordingVShader::Constants& a = vshader.constants[0];
    const RecordingVShader::Constants& b = vshader.constants[1];
    EXPECT_EQ(a.kind, 13);
    EXPECT_EQ(a.first, 0);
    // A bone takes three rows of four floats: 24 bones fill 72 registers, and the other 6 fill 18,
    // starting at register 72.
    EXPECT_EQ(a.count, 72);
    EXPECT_EQ(b.first, 72);
    EXPECT_EQ(b.count, 18);
    // Transposed: a bone's translation ends its first row.
    EXPECT_EQ(a.data[3 * 4 + 3], 1.0f);  // bone 1
    // The second group starts at bone 24, so its entry 1 is bone 25. Float 3 * 4 + 3 = 15 is the
    // end of that bone's first row.
    EXPECT_EQ(b.data[3 * 4 + 3], 25.0f); // bone 25
    EXPECT_EQ(b.data[0], 1.0f);
    // Format 1 is placed by its frame instead.
    EXPECT_EQ(sys3d.world_matrix._41, 5.0f);
    EXPECT_EQ(r.last_flush().draws, 2);
    r.release();
    sys3d.vshader = nullptr;
}

TEST_F(ReorderTest, ARefusedBufferIsReportedAndTheOtherRangesStillDraw)
{
    sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
    sys3d.create_dynamic_buffers();
    // Static, so that the hook can write to it without a capture and it still exists while the
    // hook is set; cleared because it outlives one run.
    static std::string box;
    box.clear();
    plat::set_box_answer_hook([](const char* text, const char*, uint32_t) {
        box = text;
        return plat::id_ok;
    });
    ForeignVertexBuffer foreign;
    std::vector<uint8_t> verts(3 * vertex_format_info(1).stride);

    Reorder r;
    r.init();
    r.select_list(0);
    open_batch(r, r.find_or_add_material(0, material(3)));
    // The refused range is added first, so the draw after it shows that the flush goes on past the
    // failure.
    r.add_buffer_range(&foreign, 3, 0, 3, 1, nullptr, 0);
    r.add_vertex_range(verts.data(), 3, 0, 3, 1, nullptr, 0);
    dev->BeginScene();
    reset_stats();
    testing::internal::CaptureStderr();
    r.flush(nullptr, nullptr, 1);
    testing::internal::GetCapturedStderr();
    const uint32_t draws = stats().draw_calls;
    dev->EndScene();

    // Only the start of the text is compared, since what follows the bracket depends on the error.
    EXPECT_EQ(box.rfind("Cannot set vertex buffer (", 0), 0u) << box;
    EXPECT_EQ(draws, 1u);
    // The refused range counts as a draw neither in the device's statistics nor in the flush's
    // own.
    EXPECT_EQ(r.last_flush().draws, 1);
    EXPECT_EQ(stats().last_draw.vertex_buffer, sys3d.vertex_buffers[1]);
    r.release();
}

} // namespace
