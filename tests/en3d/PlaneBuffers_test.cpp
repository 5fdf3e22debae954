// Plane device buffers on the null device: what is created (size, usage,
// format, contents), when it is refilled or replaced, binding, the restore
// list around a device reset, sharing clones, dynamic planes and release.
#include "en3d/Plane.h"

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "en3d/Math3D.h"
#include "en3d/Skin.h"
#include "en3d/TextureMgr.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace plane_test;

namespace {

class PlaneBuffersTest : public NullSys3DTest
{
protected:
    uint32_t base_live = 0;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        reset_plane_globals();
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.vertex_buffer_usage = sys3d.index_buffer_usage =
            D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
        sys3d.create_dynamic_buffers();
        base_live = null_device_live_default_resources(dev);
    }

    void TearDown() override
    {
        EXPECT_EQ(sys3d.restore_head, nullptr) << "a plane is still in the restore list";
        sys3d.release_dynamic_buffers();
        for (IDirect3DSurface9** s : {&sys3d.back_buffer, &sys3d.depth_surface}) {
            if (*s) {
                (*s)->Release();
                *s = nullptr;
            }
        }
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        NullSys3DTest::TearDown();
        reset_plane_globals();
        texture_mgr.free();
    }

    uint32_t live() { return null_device_live_default_resources(dev) - base_live; }

    template <class B> static std::vector<uint8_t> contents(B* buffer, uint32_t size)
    {
        void* data = nullptr;
        std::vector<uint8_t> out;
        if (SUCCEEDED(buffer->Lock(0, size, &data, 0)) && data) {
            out.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            buffer->Unlock();
        }
        return out;
    }

    static std::vector<uint8_t> bytes(const void* p, size_t n)
    {
        return {static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n};
    }

    static void expect_buffers_hold(Plane& p)
    {
        ASSERT_NE(p.vertex_buffer, nullptr);
        ASSERT_NE(p.index_buffer, nullptr);
        const uint32_t vsize = p.vertex_count * vertex_format_info(p.vertex_format).stride;
        const uint32_t isize = p.primitive_count * 6;
        EXPECT_EQ(contents(p.vertex_buffer, vsize), bytes(p.get_vertex(), vsize));
        EXPECT_EQ(contents(p.index_buffer, isize), bytes(p.indices, isize));
    }
};

} // namespace

TEST_F(PlaneBuffersTest, StaticPlaneGetsBothBuffersOnce)
{
    std::unique_ptr<Plane> p(make_plane(1, 10, 4, 2));
    EXPECT_EQ(p->opaque, 255);
    EXPECT_EQ(p->create_buffers(), 1);
    EXPECT_EQ(p->dirty, 0u);
    EXPECT_NE(p->opaque, 255); // the alpha flag was computed
    EXPECT_EQ(p->restorer.owner, &sys3d);
    EXPECT_EQ(live(), 2u);

    D3DVERTEXBUFFER_DESC vd{};
    ASSERT_EQ(p->vertex_buffer->GetDesc(&vd), D3D_OK);
    EXPECT_EQ(vd.Size, 360u);
    EXPECT_EQ(vd.Format, D3DFMT_VERTEXDATA);
    EXPECT_EQ(vd.Usage, D3DUSAGE_WRITEONLY); // the dynamic bit is the ring buffers' own
    EXPECT_EQ(vd.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(vd.FVF, 0x152u);
    NullLockRecord lock{};
    ASSERT_TRUE(null_buffer_last_lock(p->vertex_buffer, &lock));
    EXPECT_EQ(lock.offset, 0u);
    EXPECT_EQ(lock.size, 360u);
    EXPECT_EQ(lock.flags, D3DLOCK_NOSYSLOCK);

    D3DINDEXBUFFER_DESC id{};
    ASSERT_EQ(p->index_buffer->GetDesc(&id), D3D_OK);
    EXPECT_EQ(id.Size, 24u);
    EXPECT_EQ(id.Format, D3DFMT_INDEX16);
    EXPECT_EQ(id.Usage, D3DUSAGE_WRITEONLY);
    EXPECT_EQ(id.Pool, D3DPOOL_DEFAULT);
    ASSERT_TRUE(null_buffer_last_lock(p->index_buffer, &lock));
    EXPECT_EQ(lock.size, 24u);
    EXPECT_EQ(lock.flags, D3DLOCK_NOSYSLOCK);
    expect_buffers_hold(*p);

    // Nothing changed: no work, the same buffers.
    IDirect3DVertexBuffer9* vb = p->vertex_buffer;
    EXPECT_EQ(p->create_buffers(), 0);
    EXPECT_EQ(p->vertex_buffer, vb);
    EXPECT_EQ(live(), 2u);
    // A material change leaves the buffers and its change bit alone.
    p->invalidate(Plane::changed_materials);
    EXPECT_EQ(p->create_buffers(), 0);
    EXPECT_EQ(p->dirty, Plane::changed_materials);

    p.reset();
    EXPECT_EQ(live(), 0u);
}

TEST_F(PlaneBuffersTest, FormatsChooseFvfAndUsage)
{
    const struct
    {
        int format;
        uint32_t fvf;
        uint32_t usage;
    } cases[] = {
        {1, 0x152, D3DUSAGE_WRITEONLY},   {2, 0x552, D3DUSAGE_WRITEONLY},
        {3, 0x10142, D3DUSAGE_WRITEONLY}, {4, 0x142, D3DUSAGE_WRITEONLY},
        {5, 0, D3DUSAGE_WRITEONLY},       {6, 0x62, D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS},
        {7, 0, D3DUSAGE_WRITEONLY},       {8, 0x156, D3DUSAGE_WRITEONLY},
        {9, 0x40252, D3DUSAGE_WRITEONLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::unique_ptr<Plane> p(make_plane(c.format, 5, 3, 1));
        ASSERT_EQ(p->create_buffers(), 1);
        D3DVERTEXBUFFER_DESC vd{};
        ASSERT_EQ(p->vertex_buffer->GetDesc(&vd), D3D_OK);
        EXPECT_EQ(vd.Size, 5 * vertex_format_info(c.format).stride);
        EXPECT_EQ(vd.FVF, c.fvf);
        EXPECT_EQ(vd.Usage, c.usage);
        D3DINDEXBUFFER_DESC id{};
        ASSERT_EQ(p->index_buffer->GetDesc(&id), D3D_OK);
        EXPECT_EQ(id.Usage, D3DUSAGE_WRITEONLY); // never the point bit
        expect_buffers_hold(*p);
    }
}

TEST_F(PlaneBuffersTest, GrowingReplacesShrinkingKeeps)
{
    std::unique_ptr<Plane> p(make_plane(4, 6, 4, 1));
    ASSERT_EQ(p->create_buffers(), 1);

    // More vertices and triangles than the buffers hold: new, larger ones.
    const int32_t first = p->add_vertices(10, 0);
    for (int i = first; i < p->vertex_count; ++i) {
        fill_vertex(*p, i);
    }
    const int32_t t = p->add_triangles(2, 0);
    p->set_triangle(t, 0, 14, 15, 0);
    p->set_triangle(t + 1, 0, 1, 15, 14);
    p->invalidate(Plane::changed_vertices | Plane::changed_primitives);
    ASSERT_EQ(p->create_buffers(), 1);
    D3DVERTEXBUFFER_DESC vd{};
    p->vertex_buffer->GetDesc(&vd);
    EXPECT_EQ(vd.Size, 16u * 24);
    D3DINDEXBUFFER_DESC id{};
    p->index_buffer->GetDesc(&id);
    EXPECT_EQ(id.Size, 6u * 6);
    expect_buffers_hold(*p);
    EXPECT_EQ(live(), 2u);

    // Fewer: the larger buffers stay and take the new data.
    IDirect3DVertexBuffer9* vb = p->vertex_buffer;
    IDirect3DIndexBuffer9* ib = p->index_buffer;
    p->vertex_count = 3;
    p->primitive_count = 1;
    p->set_triangle(0, 0, 2, 1, 0);
    p->invalidate(Plane::changed_vertices | Plane::changed_primitives);
    ASSERT_EQ(p->create_buffers(), 1);
    EXPECT_EQ(p->vertex_buffer, vb);
    EXPECT_EQ(p->index_buffer, ib);
    p->vertex_buffer->GetDesc(&vd);
    EXPECT_EQ(vd.Size, 16u * 24);
    NullLockRecord lock{};
    ASSERT_TRUE(null_buffer_last_lock(p->vertex_buffer, &lock));
    EXPECT_EQ(lock.size, 3u * 24);
    expect_buffers_hold(*p);
}

// What each kind of change writes: moved vertices refill the vertex buffer
// alone, changed triangles the index buffer alone, and a buffer made anew is
// always filled; afterwards both hold the plane's arrays.
TEST_F(PlaneBuffersTest, EachChangeRefillsTheBuffersItTouches)
{
    struct Case
    {
        const char* what;
        uint32_t change;
        bool drop_index_buffer;
        bool vertices_written, indices_written;
    };
    const Case cases[] = {
        {"moved vertices", Plane::changed_vertices, false, true, false},
        {"changed triangles", Plane::changed_primitives, false, false, true},
        {"both", Plane::changed_vertices | Plane::changed_primitives, false, true, true},
        {"moved vertices, index buffer dropped", Plane::changed_vertices, true, true, true},
        {"index buffer dropped alone", 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Plane> p(make_plane(1, 10, 4, 2));
        ASSERT_EQ(p->create_buffers(), 1);
        // A mark lock on each buffer: a refill replaces it as the last lock.
        void* data = nullptr;
        ASSERT_EQ(p->vertex_buffer->Lock(4, 4, &data, D3DLOCK_READONLY), D3D_OK);
        p->vertex_buffer->Unlock();
        ASSERT_EQ(p->index_buffer->Lock(2, 2, &data, D3DLOCK_READONLY), D3D_OK);
        p->index_buffer->Unlock();
        if (c.change & Plane::changed_vertices)
            static_cast<PlaneVertex1*>(p->get_vertex())[3].pos.x += 1.5f;
        if (c.change & Plane::changed_primitives)
            p->set_triangle(1, 0, 3, 2, 1);
        if (c.drop_index_buffer) {
            p->index_buffer->Release();
            p->index_buffer = nullptr;
        }
        p->invalidate(c.change);
        ASSERT_EQ(p->create_buffers(), 1);
        NullLockRecord lock{};
        ASSERT_TRUE(null_buffer_last_lock(p->vertex_buffer, &lock));
        EXPECT_EQ(lock.flags == D3DLOCK_NOSYSLOCK, c.vertices_written);
        ASSERT_TRUE(null_buffer_last_lock(p->index_buffer, &lock));
        EXPECT_EQ(lock.flags == D3DLOCK_NOSYSLOCK, c.indices_written);
        expect_buffers_hold(*p);
    }
}

TEST_F(PlaneBuffersTest, FramesAreBroughtUpToDateFirst)
{
    std::unique_ptr<Plane> p(make_plane(1, 3, 1, 1, 2));
    p->frames[1].set_parent(&p->frames[0]);
    p->frames[0].local = translation(1, 2, 3);
    p->frames[0].dirty = 1;
    p->frames[1].dirty = 1;
    p->create_buffers();
    EXPECT_EQ(p->frames[1].dirty, 0u);
    EXPECT_FLOAT_EQ(p->frames[1].world._43, 3.0f);

    // Once linked, the compensation frames are the ones kept up to date.
    p->adjust_frames_linked = 1;
    p->compensation_frames[1].set_parent(&p->frames[1]);
    p->compensation_frames[1].dirty = 1;
    p->frames[0].local = translation(0, 0, 7);
    p->frames[0].dirty = 1;
    p->frames[1].dirty = 1;
    EXPECT_EQ(p->create_buffers(), 0); // no geometry work
    EXPECT_EQ(p->compensation_frames[1].dirty, 0u);
    EXPECT_FLOAT_EQ(p->frames[1].world._43, 7.0f);
}

TEST_F(PlaneBuffersTest, BindingSetsStreamIndicesAndFormat)
{
    std::unique_ptr<Plane> p(make_plane(2, 5, 3, 1));
    ASSERT_EQ(p->create_buffers(), 1);
    sys3d.applied.vertex_format = 1;
    sys3d.state_changed = 0;
    p->bind_buffers();
    IDirect3DVertexBuffer9* vb = nullptr;
    uint32_t offset = 99, stride = 0;
    ASSERT_EQ(dev->GetStreamSource(0, &vb, &offset, &stride), D3D_OK);
    EXPECT_EQ(vb, p->vertex_buffer);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(stride, 68u);
    if (vb)
        vb->Release();
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(dev->GetIndices(&ib), D3D_OK);
    EXPECT_EQ(ib, p->index_buffer);
    if (ib)
        ib->Release();
    EXPECT_EQ(sys3d.pending.vertex_format, 2);
    EXPECT_EQ(sys3d.state_changed, 1);
}

TEST_F(PlaneBuffersTest, DynamicPlaneOwnsNoBuffersAndWritesTheRings)
{
    std::unique_ptr<Plane> p(make_plane(4, 6, 3, 1));
    p->dynamic = 1;
    EXPECT_EQ(p->create_buffers(), 0); // nothing changed, and no buffers to miss
    p->invalidate(Plane::changed_primitives);
    EXPECT_EQ(p->create_buffers(), 1); // new geometry, accepted as dynamic
    EXPECT_EQ(p->dirty, 0u);
    EXPECT_EQ(p->create_buffers(), 0);
    EXPECT_EQ(p->vertex_buffer, nullptr);
    EXPECT_EQ(p->index_buffer, nullptr);
    EXPECT_EQ(p->restorer.owner, nullptr);
    EXPECT_EQ(live(), 0u);

    sys3d.write_vertices(4, std::vector<uint8_t>(24 * 2).data(), 2); // something before it
    p->bind_buffers();
    EXPECT_EQ(sys3d.last_vertex_format, 4);
    EXPECT_EQ(sys3d.last_base_vertex, 2u);
    EXPECT_EQ(sys3d.last_vertex_count, 6u);
    EXPECT_EQ(sys3d.last_index_count, 9u);
    std::vector<uint8_t> ring = contents(sys3d.vertex_buffers[4], 8 * 24);
    ring.erase(ring.begin(), ring.begin() + 2 * 24);
    EXPECT_EQ(ring, bytes(p->get_vertex(), 6 * 24));
    const std::vector<uint8_t> idx = contents(sys3d.index_buffer, sys3d.last_first_index * 2 + 18);
    EXPECT_EQ(std::vector<uint8_t>(idx.end() - 18, idx.end()), bytes(p->indices, 18));

    // A sharing clone of a dynamic plane writes its source's geometry.
    std::unique_ptr<Plane> c(Plane::clone(*p, 1));
    c->bind_buffers();
    EXPECT_EQ(sys3d.last_vertex_count, 6u);
    EXPECT_EQ(sys3d.last_index_count, 9u);
}

TEST_F(PlaneBuffersTest, ResetReleasesAndRebuildsThroughTheRestoreList)
{
    std::unique_ptr<Plane> a(make_plane(1, 8, 5, 1));
    std::unique_ptr<Plane> b(make_plane(6, 4, 2, 1));
    ASSERT_EQ(a->create_buffers(), 1);
    ASSERT_EQ(b->create_buffers(), 1);
    std::unique_ptr<Plane> clone(Plane::clone(*a, 1));
    ASSERT_EQ(clone->vertex_buffer, a->vertex_buffer); // shares with a reference
    EXPECT_EQ(clone->restorer.owner, &sys3d);
    // A clone made before its source had buffers takes them at its first bind.
    std::unique_ptr<Plane> early_src(make_plane(4, 3, 1, 1));
    std::unique_ptr<Plane> early(Plane::clone(*early_src, 1));
    EXPECT_EQ(early->restorer.owner, nullptr);
    ASSERT_EQ(early_src->create_buffers(), 1);
    early->bind_buffers();
    EXPECT_EQ(early->vertex_buffer, early_src->vertex_buffer);
    EXPECT_EQ(early->restorer.owner, &sys3d);
    EXPECT_EQ(live(), 6u);

    // The last plane bound is still on the device's stream: the reset
    // unbinds it before it resets the device.
    a->bind_buffers();
    sys3d.reset();
    EXPECT_EQ(stats().resets, 1u);
    // Nothing kept the device from resetting.
    EXPECT_EQ(stats().reset_live_default_resources, 0u);

    // The planes that own buffers have them again, with their data.
    expect_buffers_hold(*a);
    expect_buffers_hold(*b);
    expect_buffers_hold(*early_src);
    D3DVERTEXBUFFER_DESC vd{};
    b->vertex_buffer->GetDesc(&vd);
    EXPECT_EQ(vd.Usage, D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS);
    // The clones have none until they draw.
    EXPECT_EQ(clone->vertex_buffer, nullptr);
    EXPECT_EQ(clone->index_buffer, nullptr);
    EXPECT_EQ(clone->create_buffers(), 0);
    EXPECT_EQ(clone->vertex_buffer, nullptr);
    clone->bind_buffers();
    EXPECT_EQ(clone->vertex_buffer, a->vertex_buffer);
    EXPECT_EQ(clone->index_buffer, a->index_buffer);

    // Freed planes leave the list and give their buffers back.
    clone.reset();
    early.reset();
    a.reset();
    b.reset();
    early_src.reset();
    EXPECT_EQ(sys3d.restore_head, nullptr);
    dev->SetStreamSource(0, nullptr, 0, 0);
    dev->SetIndices(nullptr);
    sys3d.release_dynamic_buffers();
    EXPECT_EQ(null_device_live_default_resources(dev), 0u);
}

TEST_F(PlaneBuffersTest, EditingAClonedPlaneGivesItBuffersOfItsOwn)
{
    std::unique_ptr<Plane> src(make_plane(1, 4, 2, 1));
    ASSERT_EQ(src->create_buffers(), 1);
    std::unique_ptr<Plane> c(Plane::clone(*src, 1));
    EXPECT_EQ(c->create_buffers(), 0); // a sharing plane builds nothing
    c->set_triangle(1, 0, 3, 2, 1);    // its first edit copies the geometry
    ASSERT_EQ(c->shares_source, 0);
    EXPECT_EQ(c->create_buffers(), 1);
    ASSERT_NE(c->vertex_buffer, nullptr);
    EXPECT_NE(c->vertex_buffer, src->vertex_buffer);
    expect_buffers_hold(*c);
    EXPECT_EQ(live(), 4u);
}

TEST_F(PlaneBuffersTest, EmptyStaticPlaneMakesNoBuffer)
{
    // A device refuses buffers of no length; an empty plane must not end the game.
    std::unique_ptr<Plane> p(make_plane(1, 0, 0, 1));
    EXPECT_EQ(p->create_buffers(), 1);
    EXPECT_EQ(p->vertex_buffer, nullptr);
    EXPECT_EQ(p->index_buffer, nullptr);
    EXPECT_EQ(live(), 0u);
    p->bind_buffers();
    std::unique_ptr<Plane> screen(make_plane(0, 4, 2, 1)); // format 0 has no vertices of its own
    EXPECT_EQ(screen->create_buffers(), 1);
    EXPECT_EQ(screen->vertex_buffer, nullptr);
    EXPECT_NE(screen->index_buffer, nullptr);
}

TEST_F(PlaneBuffersTest, DeviceFailuresAreFatal)
{
    std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
    sys3d.vertex_buffer_usage = D3DUSAGE_RENDERTARGET; // a usage no buffer may have
    EXPECT_EXIT(p->create_buffers(), testing::ExitedWithCode(254),
                "Cannot create vertex buffer \\(D3DERR_INVALIDCALL\\)");
    sys3d.vertex_buffer_usage = D3DUSAGE_WRITEONLY;
    sys3d.index_buffer_usage = D3DUSAGE_RENDERTARGET;
    EXPECT_EXIT(p->create_buffers(), testing::ExitedWithCode(254),
                "Cannot create index buffer \\(D3DERR_INVALIDCALL\\)");
}

TEST_F(PlaneBuffersTest, SkinnedPlaneKeepsItsBuffersFrameAfterFrame)
{
    // Two twins skinned by one skin through random bone poses: one deformed
    // as now, one with its buffers dropped before each deform as the skin
    // once did. The kept buffers must hold what a new pair would.
    constexpr int vertices = 40, bones = 4;
    TestRandom rnd(4901);
    std::unique_ptr<Plane> kept(make_plane(1, vertices, 30, 2, bones));
    std::unique_ptr<Plane> remade(make_plane(1, vertices, 30, 2, bones));
    Skin skin;
    skin.add_vertices(vertices);
    for (int v = 0; v < vertices; ++v) {
        const int n = rnd.range(1, 4);
        for (int k = 0; k < n; ++k) {
            skin.add_bone(v, rnd.range(0, bones - 1),
                          {rnd.real(-5, 5), rnd.real(-5, 5), rnd.real(-5, 5)},
                          {rnd.real(-1, 1), rnd.real(-1, 1), rnd.real(-1, 1)}, rnd.real(0.1f, 1));
        }
        skin.normalize_vertex(v);
    }
    ASSERT_EQ(kept->create_buffers(), 1);
    ASSERT_EQ(remade->create_buffers(), 1);
    IDirect3DVertexBuffer9* vb = kept->vertex_buffer;
    IDirect3DIndexBuffer9* ib = kept->index_buffer;
    reset_stats();
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        for (int b = 0; b < bones; ++b) {
            D3DMATRIX m{};
            matrix_rotation_z(m, rnd.real(-3, 3));
            m._41 = rnd.real(-20, 20);
            m._42 = rnd.real(-20, 20);
            m._43 = rnd.real(-20, 20);
            for (Plane* p : {kept.get(), remade.get()}) {
                p->frames[b].local = m;
                p->frames[b].dirty = 1;
            }
        }
        skin.deform(kept.get());
        remade->vertex_buffer->Release();
        remade->vertex_buffer = nullptr;
        remade->index_buffer->Release();
        remade->index_buffer = nullptr;
        skin.deform(remade.get());
        EXPECT_EQ(kept->create_buffers(), 1);
        EXPECT_EQ(remade->create_buffers(), 1);
        EXPECT_EQ(kept->vertex_buffer, vb);
        EXPECT_EQ(kept->index_buffer, ib);
        const uint32_t vsize = vertices * vertex_format_info(1).stride;
        EXPECT_EQ(contents(kept->vertex_buffer, vsize), contents(remade->vertex_buffer, vsize));
        EXPECT_EQ(contents(kept->index_buffer, 180), contents(remade->index_buffer, 180));
        expect_buffers_hold(*kept);
        EXPECT_EQ(kept->world_space, 1);
    }
    // Only the twin that dropped its buffers made new ones.
    EXPECT_EQ(stats().buffers_created, 24u);
    EXPECT_EQ(live(), 4u);
}
