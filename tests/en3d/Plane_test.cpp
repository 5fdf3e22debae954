/*
 * Builds small planes with make_plane, changes them through their own methods and then reads the
 * fields directly to pin down counts, capacities, dirty bits and ownership. Cloning is the main
 * thread: a full clone owns its copies at once, while a sharing clone reads through its source
 * until an edit needs storage of its own. Detail levels follow, which borrow the frames of their
 * owner. The tests share the global allocator and texture manager, so they compare block and
 * reference counts and give back the texture references they took. The last part counts references
 * on Direct3D buffers made by the fixture's device.
 */
#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"

#include "en3d/Actor.h"

#include "ilib/Mem.h"

#include <memory>

namespace {

using namespace plane_test;
using PlanePtr = std::unique_ptr<Plane>;

TEST_F(PlaneTest, NewPlaneAfterInit)
{
    Plane p(1, 0);
    EXPECT_EQ(p.opaque, 255);
    p.init(0, 0, 0, 1);
    for (void* v : p.vertices)
        EXPECT_EQ(v, nullptr);
    EXPECT_EQ(p.opaque, 255);
    EXPECT_EQ(p.levels[0], 1);
    EXPECT_EQ(p.levels[1], 0);
    EXPECT_EQ(p.part_values[0], 1);
    EXPECT_EQ(p.part_values[1], 0);
    EXPECT_EQ(p.tint, 0xFFFFFFFFu);
    EXPECT_EQ(p.restorer.callback, &Plane::on_device_restore);
    EXPECT_EQ(p.restorer.owner, nullptr);
    EXPECT_EQ(p.frame_count, 1);
    EXPECT_EQ(p.owns_frames, 1);
    EXPECT_EQ(p.adjust_frames[0].inherit_mode, 1);
    EXPECT_EQ(p.compensation_frames[0].inherit_mode, 2);
    // n = 0 allocates nothing; the first growth adds the spare.
    EXPECT_EQ(p.add_vertices(0, 31), 0);
    EXPECT_EQ(p.vertices[0], nullptr);
    // The first growth makes room for 2 + 31 = 33 vertices. The next call fills exactly the 31
    // places left and returns 2, the index of its first new vertex. One more vertex makes 34, so
    // the array grows to 34 + 31 = 65.
    EXPECT_EQ(p.add_vertices(2, 31), 0);
    EXPECT_EQ(p.vertex_capacity, 33);
    EXPECT_EQ(p.add_vertices(31, 31), 2);
    EXPECT_EQ(p.vertex_capacity, 33);
    EXPECT_EQ(p.add_vertices(1, 31), 33);
    EXPECT_EQ(p.vertex_capacity, 65);
}

TEST_F(PlaneTest, BuildsInEveryVertexFormat)
{
    for (int f = 0; f <= 9; ++f) {
        SCOPED_TRACE(f);
        PlanePtr p(make_plane(f, 4, 2, 1));
        int32_t stride = -1;
        void* v = p->get_vertex(&stride);
        EXPECT_EQ(p->vertex_count, 4);
        // The 4 vertices plus a spare of 31. Format 0 counts vertices and capacity the same way
        // although it has no vertex array, as the null pointer and zero stride below show.
        EXPECT_EQ(p->vertex_capacity, 35);
        for (int g = 1; g <= 9; ++g)
            EXPECT_EQ(p->vertex_array(g) != nullptr, g == f) << g;
        if (f == 0) {
            EXPECT_EQ(v, nullptr);
            EXPECT_EQ(stride, 0);
            continue;
        }
        EXPECT_EQ(v, p->vertex_array(f));
        EXPECT_EQ(uint32_t(stride), vertex_format_info(f).stride);
        // Asks the allocator for the real block size, so the spare vertices are known to be
        // allocated and not merely counted in vertex_capacity.
        EXPECT_EQ(mem.get_mem_size(v), 35 * vertex_format_info(f).stride);
        EXPECT_FLOAT_EQ(position(*p, 3).z, 9.0f);
        EXPECT_EQ(colour(*p, 3), 0x80102033u);
        EXPECT_EQ(p->primitive_capacity, 2 + 7);
        EXPECT_EQ(p->material_capacity, 2);
    }
}

TEST_F(PlaneTest, PrimitiveKinds)
{
    PlanePtr p(make_plane(1, 8, 3, 1));
    p->set_point(0, 0, 5);
    EXPECT_EQ(p->has_lines, 1);
    p->set_line(1, 0, 5, 6);
    p->set_triangle(2, 0, 5, 6, 7);
    EXPECT_EQ(p->primitive_type(0), 1);
    EXPECT_EQ(p->primitive_type(1), 2);
    EXPECT_EQ(p->primitive_type(2), 4);
    // 0xFFFF fills a corner the primitive does not have: b for the point, which uses a alone, and
    // c for the line, which uses a and b.
    EXPECT_EQ(p->indices[0].b, 0xFFFF);
    EXPECT_EQ(p->indices[1].c, 0xFFFF);
}

TEST_F(PlaneTest, InvalidateDropsRangesOnlyForPrimitives)
{
    PlanePtr p(make_plane(1, 6, 4, 2));
    p->sort_by_material(true);
    ASSERT_NE(p->material_ends, nullptr);
    // Building and sorting the plane may have set both fields already. Zeroing them makes the
    // checks below show the effect of the invalidate calls alone.
    p->changed = 0;
    p->dirty = 0;
    EXPECT_EQ(p->invalidate(2), 2u);
    EXPECT_NE(p->material_ends, nullptr);
    EXPECT_NE(p->material_vertex_ranges, nullptr);
    EXPECT_EQ(p->changed, 1);
    p->changed = 0;
    // Bit 8 is still recorded in dirty, as the last check shows, but it is neither returned nor
    // counted as a change.
    EXPECT_EQ(p->invalidate(8), 0u);
    EXPECT_EQ(p->changed, 0);
    p->invalidate(1);
    // The result holds the bit passed in, not everything gathered so far: dirty already has 1, 2
    // and 8 here, yet 4 comes back. This bit also drops both material range tables, which bit 2
    // left in place.
    EXPECT_EQ(p->invalidate(4), 4u);
    EXPECT_EQ(p->material_ends, nullptr);
    EXPECT_EQ(p->material_vertex_ranges, nullptr);
    EXPECT_EQ(p->dirty, 1u | 2u | 4u | 8u);
}

TEST_F(PlaneTest, CloneCopiesEverything)
{
    PlanePtr s(make_plane(1, 5, 3, 2, 2));
    Texture* t = texture_mgr.create_basic();
    s->materials[1].set_texture(0, t);
    s->sort_by_material(false);
    s->frames[1].local = translation(1, 2, 3);
    s->frames[1].dirty = 1;
    s->reflection_mode = 2;
    s->flags = 0xFF;
    PlanePtr c(Plane::clone(*s, 0));
    EXPECT_EQ(c->source, s.get());
    EXPECT_EQ(c->shares_source, 0);
    EXPECT_EQ(c->flags, 0xFC); // all but the tangent bits
    EXPECT_EQ(c->vertex_count, 5);
    EXPECT_EQ(c->primitive_count, 3);
    EXPECT_NE(c->vertex_array(1), s->vertex_array(1));
    // The sizes are 5 vertices of 36 bytes, 3 primitives of three 16-bit indices, and 3 material
    // numbers of 16 bits.
    EXPECT_EQ(std::memcmp(c->vertex_array(1), s->vertex_array(1), 5 * 36), 0);
    EXPECT_EQ(std::memcmp(c->indices, s->indices, 3 * 6), 0);
    EXPECT_EQ(std::memcmp(c->primitive_materials, s->primitive_materials, 3 * 2), 0);
    ASSERT_NE(c->material_ends, nullptr);
    EXPECT_EQ(c->material_ends[1], s->material_ends[1]);
    EXPECT_EQ(c->materials[1].textures[0], t);
    // One reference each for the creator, the source's material and the clone's material.
    // Destroying the clone must give back its own, which leaves 2.
    EXPECT_EQ(t->refs, 3);
    EXPECT_EQ(c->reflection_mode, 2);
    EXPECT_FLOAT_EQ(c->frames[1].local._42, 2.0f);
    EXPECT_NE(c->frames, s->frames);
    c.reset();
    EXPECT_EQ(t->refs, 2);
    texture_mgr.release(t);
}

TEST_F(PlaneTest, SharingCloneCopiesAtItsFirstEdit)
{
    PlanePtr s(make_plane(5, 4, 2, 1));
    s->sort_by_material(true);
    PlanePtr c(Plane::clone(*s, 1));
    EXPECT_EQ(c->shares_source, 1);
    // While the clone shares, its own vertex and primitive counts stay 0 and get_vertex hands out
    // the source's array. The material count is filled in from the start.
    EXPECT_EQ(c->vertex_count, 0);
    EXPECT_EQ(c->primitive_count, 0);
    EXPECT_EQ(c->get_vertex(), s->vertex_array(5));
    EXPECT_EQ(c->material_count, 1);
    // A clone of the clone copies the original.
    PlanePtr cc(Plane::clone(*c, 1));
    EXPECT_EQ(cc->source, s.get());

    c->dirty = 0;
    // Gives primitive 1 the corners 3, 2, 1. The whole geometry has to be copied before this
    // write: otherwise the clone would lack primitive 0, or the triangle would change in the
    // source as well.
    c->set_triangle(1, 0, 3, 2, 1);
    EXPECT_EQ(c->shares_source, 0);
    EXPECT_EQ(c->vertex_count, 4);
    EXPECT_EQ(c->primitive_count, 2);
    EXPECT_NE(c->get_vertex(), s->vertex_array(5));
    EXPECT_EQ(std::memcmp(c->get_vertex(), s->vertex_array(5), 4 * 72), 0);
    EXPECT_EQ(c->indices[0].a, s->indices[0].a);
    EXPECT_EQ(c->indices[1].a, 3);
    EXPECT_EQ(s->indices[1].a, 1); // the source is untouched
    EXPECT_EQ(c->dirty & 7u, 7u);
    // An edit that needs no room leaves a sharing plane sharing.
    PlanePtr d(Plane::clone(*s, 1));
    EXPECT_EQ(d->add_vertices(0, 0), 0);
    EXPECT_EQ(d->shares_source, 1);
    // The result 4 shows the order: the source's four vertices are copied in first, and the new
    // one is numbered behind them. Numbered before the copy, it would have become vertex 0.
    EXPECT_EQ(d->add_vertices(1, 0), 4); // growth copies first
    EXPECT_EQ(d->shares_source, 0);
    EXPECT_EQ(d->vertex_count, 5);
}

TEST_F(PlaneTest, CloneMirrorsTheFrameHierarchy)
{
    PlanePtr s(make_plane(1, 3, 1, 1, 3));
    s->frames[1].set_parent(&s->frames[0]);
    s->frames[2].set_parent(&s->frames[1]);
    s->set_bone_scale(1, 2, 2, 2, 1);
    PlanePtr c(Plane::clone(*s, 0));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Maps a frame of the source to the frame at the same place in the clone. A pointer that
        // is none of the source's nine frames, such as a null parent, comes back unchanged, so the
        // clone must hold that same value.
        auto mirror = [&](const Frame* f) -> const Frame* {
            for (int j = 0; j < 3; ++j) {
                if (f == &s->frames[j])
                    return &c->frames[j];
                if (f == &s->adjust_frames[j])
                    return &c->adjust_frames[j];
                if (f == &s->compensation_frames[j])
                    return &c->compensation_frames[j];
            }
            return f;
        };
        EXPECT_EQ(c->frames[i].parent, mirror(s->frames[i].parent));
        EXPECT_EQ(c->adjust_frames[i].parent, mirror(s->adjust_frames[i].parent));
        EXPECT_EQ(c->compensation_frames[i].parent, mirror(s->compensation_frames[i].parent));
    }
}

// A clone of bones whose adjust frames are linked is linked too, with the
// same adjustments: its next bone setter gives what the source's gives and
// makes no frame its own parent.
TEST_F(PlaneTest, CloneOfLinkedBonesKeepsTheLinkAndTheAdjustments)
{
    PlanePtr s(make_plane(1, 3, 1, 1, 3));
    s->frames[1].set_parent(&s->frames[0]);
    s->frames[2].set_parent(&s->frames[1]);
    s->frames[2].local = translation(0, 1, 0);
    s->frames[2].dirty = 1;
    s->set_bone_scale(1, 2, 2, 2, 1);
    s->set_bone_offset(1, 5, 0, 0);
    PlanePtr c(Plane::clone(*s, 0));
    ASSERT_EQ(c->adjust_frames_linked, 1u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            std::memcmp(&c->adjust_frames[i].local, &s->adjust_frames[i].local, sizeof(D3DMATRIX)),
            0);
        EXPECT_EQ(std::memcmp(&c->compensation_frames[i].local, &s->compensation_frames[i].local,
                              sizeof(D3DMATRIX)),
                  0);
        EXPECT_EQ(c->compensation_frames[i].inherit_mode, s->compensation_frames[i].inherit_mode);
    }
    // Both planes get the same further edit. A clone that lost its link state or an earlier
    // adjustment would build different world matrices from it, even if the matrices compared above
    // were equal.
    for (Plane* p : {s.get(), c.get()}) {
        p->set_bone_scale(2, 3, 3, 3, 0);
        for (int i = 0; i < 3; ++i) {
            for (Frame* f : {&p->frames[i], &p->adjust_frames[i], &p->compensation_frames[i]}) {
                // Checked before the update, because a frame that is its own parent has no root
                // from which its world matrix could be worked out.
                EXPECT_NE(f->parent, f);
                f->update(true);
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A byte comparison allows no rounding difference, so both planes must reach each matrix
        // by equivalent steps.
        EXPECT_EQ(std::memcmp(&c->frames[i].world, &s->frames[i].world, sizeof(D3DMATRIX)), 0);
    }
}

TEST_F(PlaneTest, FifthMaterialMovesTheBatchSlots)
{
    PlanePtr p(make_plane(1, 3, 1, 4));
    // The values 10 to 13 make the old slots recognisable. Four fit in the inline array; the fifth
    // material needs the allocated one, and the first four values must be carried over to it.
    p->batch_slots_valid = 1;
    for (int i = 0; i < 4; ++i)
        p->batch_slots_inline[i] = 10 + i;
    EXPECT_EQ(p->add_materials(1), 4);
    ASSERT_NE(p->batch_slots, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->batch_slots[i], 10 + i);
    EXPECT_EQ(p->batch_slots[4], 0);
    // New entries need their own starting values, since zeroed memory would give stage 0 instead
    // of -1 and a matrix that is not the identity.
    EXPECT_EQ(p->texture_matrix_stages[4], -1);
    EXPECT_FLOAT_EQ(p->texture_matrices[4]._11, 1.0f);
    EXPECT_TRUE(p->materials[4].equals(p->materials[0]));
}

TEST_F(PlaneTest, ClearKeepsTheMemory)
{
    PlanePtr p(make_plane(1, 10, 6, 3));
    Texture* t = texture_mgr.create_basic();
    p->materials[2].set_texture(1, t);
    void* v = p->vertex_array(1);
    const int32_t blocks = mem.block_count();
    p->clear();
    // The material's reference is gone after the clear, though the material array itself stays
    // allocated. The one left belongs to the test and is released at the end.
    EXPECT_EQ(t->refs, 1);
    EXPECT_EQ(p->vertex_count + p->primitive_count + p->material_count, 0);
    p->add_vertices(10, 31);
    p->add_triangles(6, 7);
    p->add_materials(3);
    // The refill asks for the same amounts as the first build, so the kept arrays are large enough
    // and no block is added.
    EXPECT_EQ(mem.block_count(), blocks);
    EXPECT_EQ(p->vertex_array(1), v);
    texture_mgr.release(t);
}

// Strip data is emptied with its totals, so a refill counts from zero.
TEST_F(PlaneTest, ClearEmptiesTheStripsAndTheirTotals)
{
    PlanePtr p(make_plane(1, 10, 6, 3));
    p->reserve_strip(0, 4);
    p->reserve_strip(2, 3);
    ASSERT_EQ(p->strip_info, 7);
    // A strip of n triangles takes n + 2 indices: 6 for the 4 triangles of material 0 and 5 for
    // the 3 of material 2. strip_info holds the triangle total, 4 + 3.
    ASSERT_EQ(p->strip_index_count, 6 + 5);
    ASSERT_EQ(p->set_use_strips(true), p.get());
    uint16_t* strips = p->strip_indices;
    p->clear();
    EXPECT_EQ(p->strip_info, 0);
    EXPECT_EQ(p->strip_index_count, 0);
    EXPECT_EQ(p->has_strips, 0) << "an emptied plane has no strips";
    EXPECT_EQ(p->use_strips, 0);
    EXPECT_EQ(p->set_use_strips(true), nullptr) << "nor can it draw any";
    // Runs to the capacity because material_count is 0 after the clear, and a stale length behind
    // it would come back to life when materials are added.
    for (int i = 0; i < p->material_capacity; ++i)
        EXPECT_EQ(p->strip_lengths[i], 0) << i;
    EXPECT_EQ(p->strip_indices, strips); // kept allocated
    p->add_materials(1);
    EXPECT_EQ(p->reserve_strip(0, 2), 0);
    EXPECT_EQ(p->has_strips, 1);
    EXPECT_EQ(p->strip_info, 2);
    EXPECT_EQ(p->strip_index_count, 4);
}

// Kept strip lengths grow with the materials while the plane has no
// strips, so that a refill with more materials places its strips inside
// them (the address sanitizer sees any write past them), and a plane that
// never had strips still gets none from a clear.
TEST_F(PlaneTest, ARefillWithMoreMaterialsKeepsItsStripLengthsInStep)
{
    PlanePtr p(make_plane(1, 10, 6, 2));
    p->reserve_strip(1, 3);
    p->clear();
    p->add_materials(40); // far past the old capacity
    ASSERT_GE(p->material_capacity, 40);
    EXPECT_EQ(p->reserve_strip(39, 4), 0);
    EXPECT_EQ(p->reserve_strip(0, 2), 0) << "the strips before it start at 0";
    // The returned position counts from the start of all strips. Material 0 holds 2 + 2 = 4
    // indices and material 39 already has 4 + 2 = 6, so the addition starts at 10.
    EXPECT_EQ(p->reserve_strip(39, 1), 4 + 6) << "behind material 0's strip and its own";
    EXPECT_EQ(p->strip_info, 7);
    for (int i = 1; i < 39; ++i)
        EXPECT_EQ(p->strip_lengths[i], 0) << i;
    p->clear(); // clears every kept length, none past the array
    for (int i = 0; i < p->material_capacity; ++i)
        ASSERT_EQ(p->strip_lengths[i], 0) << i;

    PlanePtr plain(make_plane(1, 3, 1, 1));
    plain->clear();
    EXPECT_EQ(plain->has_strips, 0);
    EXPECT_EQ(plain->strip_lengths, nullptr);
}

TEST_F(PlaneTest, FreeAllAndReleaseHandleLevelsAndLinks)
{
    // Taken before the inner scope and compared after it, when the plane's destructor has run too,
    // so a block lost on the way would show.
    const int32_t blocks = mem.block_count();
    {
        PlanePtr p(make_plane(1, 4, 2, 1));
        // Level n sits in lod_planes[n - 1], so level 2 is found at index 1. It uses its owner's
        // frames without owning them, and must not free them.
        Plane* lod = p->copy_as_lod(2, nullptr);
        lod->init(3, 1, 1, 0);
        EXPECT_EQ(lod->frames, p->frames);
        EXPECT_EQ(lod->owns_frames, 0);
        // The plane takes over both raw pointers. free_all deletes these helpers, but it empties a
        // level and keeps the object, so lod may still be read afterwards.
        p->set_skinned_plane(make_plane(1, 3, 1, 1));
        p->set_untextured_copy(make_plane(4, 3, 1, 1));
        p->free_all();
        EXPECT_EQ(p->lod_planes[1], lod); // level memory stays
        EXPECT_EQ(lod->vertex_count, 0);
        EXPECT_EQ(lod->frames, nullptr);
        EXPECT_EQ(p->skinned_plane(), nullptr);
        EXPECT_EQ(p->untextured_copy(), nullptr);
        p->release();
        EXPECT_EQ(p->lod_planes[1], nullptr);
        // A level released alone empties its slot.
        Plane* l3 = p->copy_as_lod(3, nullptr);
        delete l3;
        EXPECT_EQ(p->lod_planes[2], nullptr);
    }
    EXPECT_EQ(mem.block_count(), blocks);
}

// ---- detail levels

TEST_F(PlaneTest, SelectLodByDistance)
{
    PlanePtr p(make_plane(1, 3, 1, 1));
    p->set_lod_levels(4, 10.0f);
    struct Case
    {
        float distance;
        int want;
    } cases[] = {{80, 4}, {79.9f, 3}, {40, 3}, {39.9f, 2}, {20, 2}, {10, 1}, {9.9f, 0}, {0, 0}};
    for (const Case& c : cases) {
        view.camera.eye = {c.distance, 0, 0};
        EXPECT_EQ(p->select_lod(camera), c.want) << c.distance;
    }
    view.camera.level_mode = 1;
    view.camera.forced_level = 2;
    view.camera.eye = {0, 0, 0};
    EXPECT_EQ(p->select_lod(camera), 2);
    // The forced level 2 is still set here, so the result 0 shows that a plane without levels
    // ignores it.
    p->set_lod_levels(0, 10.0f);
    EXPECT_EQ(p->select_lod(camera), 0);
    // Actor planes measure from the actor's sphere.
    view.camera.level_mode = 0;
    p->set_lod_levels(4, 10.0f);
    p->frame_mode = 4;
    Actor actor;
    actor.multi_part = 1;
    actor.centre = {100, 0, 0};
    actor.radius = 1;
    p->actor = &actor;
    EXPECT_EQ(p->select_lod(camera), 4);
    // The actor is declared after the plane and is therefore destroyed first. Clearing the pointer
    // keeps the plane's destructor from seeing a dead actor.
    p->actor = nullptr;
}

TEST_F(PlaneTest, GetLodStepsDown)
{
    PlanePtr p(make_plane(1, 3, 1, 1));
    int level = 3;
    EXPECT_EQ(p->get_lod(level, true), nullptr);
    EXPECT_EQ(level, 0);
    Plane* l1 = p->copy_as_lod(1, nullptr);
    level = 3;
    EXPECT_EQ(p->get_lod(level, false), nullptr);
    // Level 3 is missing, so with true the search steps down to level 1 and writes that number
    // back. When nothing is found, as above, the level becomes 0.
    EXPECT_EQ(p->get_lod(level, true), l1);
    EXPECT_EQ(level, 1);
}

TEST_F(PlaneTest, LodOwnersAndCopies)
{
    PlanePtr a(make_plane(1, 3, 1, 1));
    PlanePtr b(make_plane(1, 3, 1, 1));
    a->flags = 0xFF;
    a->flags2 = 0xFF;
    a->uv_animation = 7;
    Plane* l = a->copy_as_lod(2, nullptr);
    // The result is 0xBC: bits 0x01, 0x02 and 0x40 of the owner's flags are not passed on. From
    // flags2 the two lowest bits remain.
    EXPECT_EQ(l->flags, 0x04 | 0x08 | 0x10 | 0x20 | 0x80);
    EXPECT_EQ(l->flags2, 0x03);
    EXPECT_EQ(l->uv_animation, 7);
    EXPECT_EQ(l->lod_owner, a.get());
    // The move must empty the slot in the old owner, or both planes would later free the same
    // level.
    l->set_lod_owner(b.get(), 2);
    EXPECT_EQ(a->lod_planes[1], nullptr);
    EXPECT_EQ(b->lod_planes[1], l);
    l->copy_header(*b);
    EXPECT_EQ(l->frames, b->frames);
    EXPECT_EQ(l->owns_frames, 0);
    // The owner's actor reaches its levels.
    b->set_lod_levels(2, 1.0f);
    b->set_owner(reinterpret_cast<Actor*>(b.get()));
    EXPECT_EQ(l->actor, reinterpret_cast<Actor*>(b.get()));
    b->set_owner(nullptr);
    // Clones bring their own levels that use the clone's frames.
    PlanePtr c(Plane::clone(*b, 0));
    ASSERT_NE(c->lod_planes[1], nullptr);
    EXPECT_NE(c->lod_planes[1], l);
    // A copied level still pointing at the frames of b would follow the wrong plane, and would
    // dangle once b is gone.
    EXPECT_EQ(c->lod_planes[1]->frames, c->frames);
    EXPECT_EQ(c->lod_count, 2);
    b->free_lods();
    EXPECT_EQ(b->lod_planes[1], nullptr);
    EXPECT_EQ(b->lod_count, 0);
}

} // namespace

namespace {

class PlaneBufferTest : public NullSys3DTest
{};

// Release returns the count that remains, so a matching AddRef and Release read the count without
// changing it.
uint32_t refs_of(IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

TEST_F(PlaneBufferTest, SharingClonesHoldTheSourcesBuffers)
{
    PlanePtr s(make_plane(1, 4, 2, 1));
    // The buffers are put straight into the source, which does not enter it in the restore list.
    // That is why the list is empty further down once the clones are gone.
    ASSERT_EQ(dev->CreateVertexBuffer(4 * 36, 0, vertex_format_info(1).fvf, D3DPOOL_DEFAULT,
                                      &s->vertex_buffer, nullptr),
              D3D_OK);
    ASSERT_EQ(dev->CreateIndexBuffer(2 * 6, 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &s->index_buffer,
                                     nullptr),
              D3D_OK);
    IDirect3DVertexBuffer9* vb = s->vertex_buffer;
    vb->AddRef(); // keep it alive for the counts below
    // One reference is the source's and one the test's. A sharing clone adds a third and gives it
    // back at its first edit or when it is destroyed.
    EXPECT_EQ(refs_of(vb), 2u);
    PlanePtr c(Plane::clone(*s, 1));
    EXPECT_EQ(c->vertex_buffer, vb);
    EXPECT_EQ(refs_of(vb), 3u);
    EXPECT_EQ(c->restorer.owner, &sys3d);
    EXPECT_EQ(sys3d.restore_tail, &c->restorer);
    c->set_triangle(0, 0, 0, 1, 2); // copy on write gives the buffers back
    EXPECT_EQ(c->vertex_buffer, nullptr);
    EXPECT_EQ(c->index_buffer, nullptr);
    EXPECT_EQ(c->restorer.owner, nullptr);
    EXPECT_EQ(refs_of(vb), 2u);
    PlanePtr d(Plane::clone(*s, 1));
    d.reset(); // freeing unlinks and releases too
    EXPECT_EQ(sys3d.restore_head, nullptr);
    s.reset();
    // The test's own reference must be the last one, so a reference leaked by either clone would
    // show here as a count above 0.
    EXPECT_EQ(vb->Release(), 0u);
}

} // namespace
