/*
 * Exercises the plane operations that change its state in memory: blending and restoring of
 * materials, sector and plane links, UV animation, shading flags, vertex colours, bone adjustment
 * and tangent building. Tests build a small plane, call one operation and read the fields it
 * changed. Where the effect lands outside the plane, they look at shared state such as sys3d or at
 * recording services that log the calls. Several operations work only once or depend on an earlier
 * call, so the order of calls within a test is part of what it checks.
 */
#include "PlaneTestPlanes.h"

#include "en3d/SceneSector.h"
#include "en3d/Skin.h"
#include "en3d/TexTran.h"
#include "support/RecordingServices.h"

#include "en3d/Math3D.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace plane_test;
using PlanePtr = std::unique_ptr<Plane>;

// ---- alpha and restore

struct AlphaCase
{
    int32_t kind, blend;
    // An expected pass of 2 also marks the material as one that set_alpha must change; 1 means it
    // is left alone.
    int32_t want_kind, want_blend, want_pass;
};

TEST_F(PlaneTest, AlphaSwitchesMaterialsToBlending)
{
    // Blend modes 20 and 21 end as 21, and the other changed ones as 10. Kinds 14, 12 and 18 fall
    // back to 1 while 19 stays. Kind 56 is skipped, and so is the kind 1 row with blend bit
    // 0x10000; bit 0x20000 on kind 18 gives no such exemption.
    const AlphaCase cases[] = {
        {1, 0, 1, 10, 2},  {14, 20, 1, 21, 2},          {12, 21, 1, 21, 2},      {19, 5, 19, 10, 2},
        {56, 0, 56, 0, 1}, {1, 0x10005, 1, 0x10005, 1}, {18, 0x20000, 1, 10, 2},
    };
    const int n = int(std::size(cases));
    PlanePtr p(make_plane(1, 3, 1, n));
    for (int i = 0; i < n; ++i) {
        p->materials[i].shading_kind = cases[i].kind;
        p->materials[i].blend_mode = cases[i].blend;
        p->materials[i].material_flags = 0x08;
        p->materials[i].options = 0x1F01;
    }
    Plane* lod = p->copy_as_lod(1, nullptr);
    // Leaves the level with one material and no geometry, enough to see set_alpha reach it through
    // the parent plane.
    lod->init(0, 0, 1, 0);
    p->set_lod_levels(1, 1.0f);
    p->set_alpha(0x40);
    EXPECT_EQ(p->tint >> 24, 0x40u);
    EXPECT_TRUE(p->flags & Plane::flag_tint);
    EXPECT_EQ(p->opaque, 0);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const PlaneMaterial& m = p->materials[i];
        EXPECT_EQ(m.shading_kind, cases[i].want_kind);
        EXPECT_EQ(m.blend_mode, cases[i].want_blend);
        EXPECT_EQ(m.pass, cases[i].want_pass);
        const bool touched = cases[i].want_pass == 2;
        EXPECT_EQ(m.material_flags, touched ? 0 : 0x08);
        // Only the bits 0x0E00 are removed: 0x1F01 becomes 0x1101.
        EXPECT_EQ(m.options, touched ? 0x1101 : 0x1F01);
    }
    EXPECT_EQ(lod->materials[0].pass, 2);
    EXPECT_EQ(lod->tint >> 24, 0x40u);
}

TEST_F(PlaneTest, RestoreUndoesAlpha)
{
    PlanePtr s(make_plane(1, 3, 1, 3));
    const int32_t kinds[] = {14, 12, 1};
    for (int i = 0; i < 3; ++i) {
        s->materials[i].shading_kind = kinds[i];
        s->materials[i].blend_mode = 3 + i;
        s->materials[i].options = 0x2;
        s->materials[i].material_flags = i == 1 ? 0x08 : 0x18; // kind 12 needs both
    }
    s->flags2 = 0x01;
    PlanePtr c(Plane::clone(*s, 1));
    // The clone is altered while the source stays as it was, because restore_materials copies the
    // values back from that source.
    c->set_alpha(10);
    c->restore_materials(*s, false);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c->materials[i].shading_kind, s->materials[i].shading_kind);
        EXPECT_EQ(c->materials[i].blend_mode, s->materials[i].blend_mode);
        EXPECT_EQ(c->materials[i].pass, s->materials[i].pass);
        EXPECT_EQ(c->materials[i].options, s->materials[i].options);
    }
    EXPECT_EQ(c->materials[0].material_flags & 0x08, 0x08);
    // The source had 0x08 but not 0x10 here, so the bit is dropped; material 0, with 0x18, keeps
    // it.
    EXPECT_EQ(c->materials[1].material_flags & 0x08, 0); // kind 12 without a light map
    EXPECT_EQ(c->tint >> 24, 0xFFu);
    EXPECT_TRUE(c->flags & Plane::flag_tint); // from the source's counted bit
    EXPECT_EQ(c->opaque, 1);
    // Other counts take the first material.
    PlanePtr d(make_plane(1, 3, 1, 2));
    // Two materials against three in the source, so they are not matched by index: material 1
    // receives kind 14 and blend 3 from the first, not 12 and 4 from the second.
    d->restore_materials(*s, true);
    EXPECT_EQ(d->materials[1].shading_kind, 14);
    EXPECT_EQ(d->materials[1].blend_mode, 3);
}

TEST_F(PlaneTest, AlphaQueries)
{
    PlanePtr p(make_plane(1, 3, 1, 0));
    // With no materials there is nothing to blend, so the plane counts as opaque.
    p->update_alpha_flag();
    EXPECT_EQ(p->opaque, 1);
    EXPECT_FALSE(p->has_alpha());
    p->add_materials(2);
    // One material with an overlay alpha below 1 is enough, even if it is not the first.
    p->materials[1].overlay_alpha = 0.5f;
    EXPECT_TRUE(p->has_alpha());
    p->materials[0].pass = 2;
    p->update_alpha_flag();
    EXPECT_EQ(p->opaque, 0);
}

// ---- links, sectors, levels

TEST_F(PlaneTest, SectorRegistrationIsIdempotent)
{
    // Declared before the plane so that it is destroyed after it: freeing a registered plane edits
    // the sector's list.
    SceneSector sector;
    PlanePtr p(make_plane(1, 3, 1, 1));
    p->sector_attach();
    EXPECT_EQ(p->in_sector, 0); // no sector
    p->set_sector(&sector);
    // Both calls return the plane, which allows the chaining; the second attach must not add a
    // second entry.
    p->sector_attach()->sector_attach();
    EXPECT_EQ(sector.planes, std::vector<Plane*>{p.get()});
    EXPECT_EQ(p->in_sector, 1);
    p->sector_detach()->sector_detach();
    EXPECT_TRUE(sector.planes.empty());
    p->sector_attach();
    EXPECT_EQ(sector.planes.size(), 1u);
    p.reset(); // freeing a registered plane unregisters it
    EXPECT_TRUE(sector.planes.empty());
}

TEST_F(PlaneTest, LinkedPlanesPointBack)
{
    PlanePtr p(make_plane(1, 3, 1, 1));
    // A raw pointer, because the plane it is linked to takes it over; k2 is handed over further
    // down by release for the same reason.
    Plane* k1 = make_plane(1, 3, 1, 1);
    PlanePtr k2(make_plane(1, 3, 1, 1));
    p->set_skinned_plane(k1);
    EXPECT_EQ(k1->link_back, p.get());
    p->skinned_plane_link = nullptr; // take k1 back before relinking
    p->set_skinned_plane(k1);
    p->set_untextured_copy(k2.release());
    EXPECT_EQ(p->untextured_copy()->link_back, p.get());
    EXPECT_EQ(p->skinned_plane(), k1);
}

TEST_F(PlaneTest, CullLevelsAndPartValues)
{
    Plane p;
    p.init(0, 0, 0, 1);
    EXPECT_EQ(p.set_cull_level(1, 5, false), 1);
    EXPECT_EQ(p.levels[0], 1);
    EXPECT_EQ(p.levels[1], 5);
    // The second argument lands in levels[1] either way, while levels[0] reads 1 after a call with
    // false and 0 after one with true.
    p.set_cull_level(1, 3, true);
    EXPECT_EQ(p.levels[0], 0);
    EXPECT_EQ(p.levels[1], 3);
    p.set_part_value(0, 0, true);
    p.set_part_value(1, 1, false);
    EXPECT_EQ(p.part_values[0], 0);
    EXPECT_EQ(p.part_values[1], 1);
}

// ---- UV animation

TEST_F(PlaneTest, UvAnimationIsLookedUpOnce)
{
    RecordingServices services;
    RecordingEffectServices& effects = services.effect;
    effects.uv_entries = {{"A", {}}, {"B", {}}, {"WAVE", {}}};
    PlanePtr p(make_plane(1, 3, 1, 1));
    // An empty name leaves the field at 0, so a later call may still look a name up.
    EXPECT_EQ(p->set_uv_animation("", 0), 0);
    EXPECT_EQ(p->uv_animation, 0);
    // A name that is not found is remembered as -1, although the call itself returns 0. That
    // blocks later lookups, which is why asking for WAVE afterwards changes nothing.
    EXPECT_EQ(p->set_uv_animation("NONE", 0), 0);
    EXPECT_EQ(p->uv_animation, -1);
    p->set_uv_animation("WAVE", 0);
    EXPECT_EQ(p->uv_animation, -1);
    EXPECT_EQ(effects.uv_names_asked.size(), 1u);
    PlanePtr q(make_plane(1, 3, 1, 1));
    // Results count from 1, so the third entry gives 3 and 0 stays free to mean not set.
    EXPECT_EQ(q->set_uv_animation("WAVE", 0), 3);
    EXPECT_EQ(q->uv_animation, 3);
    // A plane without materials ignores even a known name and keeps 0.
    PlanePtr none(make_plane(1, 3, 1, 0));
    none->set_uv_animation("WAVE", 0);
    EXPECT_EQ(none->uv_animation, 0);
}

TEST_F(PlaneTest, UvAnimationRowsOfTheMaterialReachTheStages)
{
    RecordingServices services;
    RecordingEffectServices& effects = services.effect;
    const TexTran one, two, three, stray;
    // A row holds material, stage and transform. For material 0 the first and third rows apply,
    // filling stages 1 and 3; the middle row belongs to material 1.
    effects.uv_entries = {{"A", {}}, {"B", {{0, 1, &one}, {1, 2, &two}, {0, 3, &three}}}};
    PlanePtr p(make_plane(1, 3, 1, 2));
    // Counted from 1, so 2 selects entry B.
    p->uv_animation = 2;
    p->uv_animation_phase = 9;
    // A stage left over from the previous material is taken off.
    sys3d.set_stage_animation(5, &stray);
    p->apply_uv_animation(0);
    const TexTran* want[8] = {nullptr, &one, nullptr, &three, nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sys3d.anim_pending[i], want[i]) << i;
    EXPECT_EQ(sys3d.anim_start_time, 9u);
    // A material number of -1 matches no row and clears the stages.
    p->apply_uv_animation(-1);
    for (const TexTran* a : sys3d.anim_pending)
        EXPECT_EQ(a, nullptr);
}

// ---- draw feature flags

TEST_F(PlaneTest, ShadingFlags)
{
    // These are the levels that the minimum settings of a plane are measured against: a minimum of
    // 2 for a passes and 3 does not, a minimum of 1 for b passes and 2 does not.
    game_settings.cfg.effect_a = 2;
    game_settings.cfg.effect_b = 1;
    sys3d.device_mode = 2;
    struct Case
    {
        bool shadow_map, second;
        int8_t a, b;
        uint8_t flags, flags2;
        uint32_t want;
    } cases[] = {
        {false, false, 0, 0, 0x04, 0, 0x1},
        {false, false, 0, 0, 0x08 | 0x10 | 0x20 | 0x40, 0, 0x40 | 0x80 | 0x200 | 0x800},
        {false, false, 0, 0, 0, 0x01, 0x10000},
        {true, false, 2, 0, 0x10, 0, 0x2000}, // the shadow-map bit hides the tint bit
        {true, false, 3, 0, 0x10, 0, 0x80},
        {true, true, 0, 1, 0, 0, 0},
        {false, true, 0, 1, 0, 0, 0x4000},
        {false, true, 0, 2, 0, 0, 0},
    };
    Plane p;
    for (const Case& c : cases) {
        view.camera.in_shadow_pass = c.shadow_map;
        view.camera.shadow_receiving = c.second;
        p.min_setting_a = c.a;
        p.min_setting_b = c.b;
        p.flags = c.flags;
        p.flags2 = c.flags2;
        EXPECT_EQ(p.shading_flags(camera), c.want) << std::hex << c.want;
    }
}

TEST_F(PlaneTest, VertexColourKeepsAlpha)
{
    // Formats 3 and 9 are the ones expected to stay as they were.
    for (int f : {1, 2, 4, 5, 8, 3, 9}) {
        SCOPED_TRACE(f);
        PlanePtr p(make_plane(f, 3, 1, 1));
        p->set_vertex_colour(0x00AABBCC);
        const bool changes = f != 3 && f != 9;
        // The top byte 0x80 comes from the vertex and not from the 0x00 passed in; only the lower
        // three bytes are replaced.
        EXPECT_EQ(colour(*p, 2), changes ? 0x80AABBCCu : 0x80102032u);
    }
}

// ---- bones

TEST_F(PlaneTest, BoneScaleWithAndWithoutCompensation)
{
    for (int compensate : {1, 0}) {
        SCOPED_TRACE(compensate);
        PlanePtr p(make_plane(8, 3, 1, 1, 3));
        // The bones must form a chain first, since the helper frames are spliced into the existing
        // parent links.
        p->frames[1].set_parent(&p->frames[0]);
        p->frames[2].set_parent(&p->frames[1]);
        p->set_bone_scale(1, 2, 2, 2, compensate);
        const Frame& adj = p->adjust_frames[1];
        const Frame& comp = p->compensation_frames[1];
        EXPECT_FLOAT_EQ(adj.local._11, 2.0f);
        EXPECT_FLOAT_EQ(adj.local._33, 2.0f);
        // The compensation frame holds the inverse, 1 / 2 = 0.5, so that child bones do not
        // inherit the scale; without compensation it stays at 1.
        EXPECT_FLOAT_EQ(comp.local._22, compensate ? 0.5f : 1.0f);
        EXPECT_EQ(comp.inherit_mode, compensate ? 2 : 0);
        EXPECT_EQ(adj.dirty, 1u);
        // The chain: parent, adjust, bone, compensation, former children.
        EXPECT_EQ(p->adjust_frames[1].parent, &p->compensation_frames[0]);
        EXPECT_EQ(p->frames[1].parent, &p->adjust_frames[1]);
        EXPECT_EQ(p->compensation_frames[1].parent, &p->frames[1]);
        // Bone 2 was not scaled, yet its helpers are linked too: the first adjustment links the
        // frames of the whole plane.
        EXPECT_EQ(p->adjust_frames[2].parent, &p->compensation_frames[1]);
        EXPECT_EQ(p->adjust_frames_linked, 1u);
    }
}

TEST_F(PlaneTest, BoneOffsetAndAngles)
{
    PlanePtr p(make_plane(1, 3, 1, 1, 2));
    // A leftover scale of 5, planted to show that setting an offset starts again from a scale of
    // 1.
    p->adjust_frames[1].local._11 = 5.0f;
    p->set_bone_offset(1, 1, 2, 3);
    EXPECT_EQ(p->adjust_frames_linked, 1u);
    EXPECT_FLOAT_EQ(p->adjust_frames[1].local._11, 1.0f); // scale reset first
    // Translation sits in the fourth row of the matrix, so _42 is the y offset.
    EXPECT_FLOAT_EQ(p->adjust_frames[1].local._42, 2.0f);
    EXPECT_EQ(p->compensation_frames[1].inherit_mode, 2);
    // The scale goes in before the angles, because the point is that set_bone_angles leaves the
    // diagonal alone and writes only the other rotation terms, taken unscaled from the angle
    // matrix.
    p->set_bone_scale(0, 1.5f, 2.5f, 3.5f, 0);
    p->set_bone_angles(0, 0.3f, 1.1f, -0.7f);
    const D3DMATRIX& m = p->adjust_frames[0].local;
    EXPECT_EQ(m._11, 1.5f);
    EXPECT_EQ(m._22, 2.5f);
    EXPECT_EQ(m._33, 3.5f);
    D3DMATRIX r;
    matrix_from_angles(r, 0.3f, 1.1f, -0.7f);
    EXPECT_FLOAT_EQ(m._12, r._12);
    EXPECT_FLOAT_EQ(m._31, r._31);
}

TEST_F(PlaneTest, BonesUploadInBatchesOfForty)
{
    RecordingVShader vshader;
    sys3d.vshader = &vshader;
    const std::vector<RecordingVShader::Constants>& calls = vshader.constants;
    // One bone more than a batch of 40, so a second upload with a single bone is needed.
    PlanePtr p(make_plane(7, 3, 1, 1, 41));
    p->frames[0].world = translation(4, 5, 6);
    p->frames[40].world = translation(7, 8, 9);
    p->upload_bones();
    EXPECT_TRUE(calls.empty()); // no vertex shader current
    vshader.current = &vshader.record;
    p->upload_bones();
    // The shader is a local object, so the global pointer is cleared before the ASSERT below,
    // which would leave the function at once on failure.
    sys3d.vshader = nullptr;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, 13);
    EXPECT_EQ(calls[0].first, 0);
    // Each bone takes three constants: 40 * 3 = 120. The last bone therefore starts at constant
    // 120 and uses 3.
    EXPECT_EQ(calls[0].count, 120);
    EXPECT_FLOAT_EQ(calls[0].data[3], 4.0f); // row 0 of the transpose ends in x
    EXPECT_EQ(calls[1].first, 120);
    EXPECT_EQ(calls[1].count, 3);
    EXPECT_FLOAT_EQ(calls[1].data[3], 7.0f);
}

// ---- tangent space

Plane* quad5(float u_scale)
{
    // Ownership passes to the caller. Scaling the texture coordinates by 0 puts all four corners
    // on one point, which gives a mapping without direction.
    auto* p = new Plane(5, 0);
    p->init(4, 2, 1, 1);
    auto* v = static_cast<PlaneVertex5*>(p->vertex_array(5));
    const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        v[i] = {};
        v[i].pos = {xy[i][0], xy[i][1], 0};
        v[i].normal = {0, 0, 2}; // normalised by the build
        v[i].u = xy[i][0] * u_scale;
        v[i].v = xy[i][1] * u_scale;
    }
    p->set_triangle(0, 0, 0, 1, 2);
    // Shares the diagonal from corner 0 to corner 2 with the first triangle, so those two vertices
    // receive contributions from both.
    p->set_triangle(1, 0, 0, 2, 3);
    return p;
}

void expect_vec(const D3DVECTOR& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5);
    EXPECT_NEAR(v.y, y, 1e-5);
    EXPECT_NEAR(v.z, z, 1e-5);
}

TEST_F(PlaneTest, TangentBasisOfAMappedQuad)
{
    PlanePtr p(quad5(1.0f));
    EXPECT_EQ(p->build_tangents(), 1);
    const auto* v = static_cast<PlaneVertex5*>(p->vertex_array(5));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expect_vec(v[i].tangent, 1, 0, 0);
        expect_vec(v[i].normal2, 0, 0, 1);
        // B along +v: the handedness keeps it on the binormal side.
        expect_vec(v[i].binormal, 0, -1, 0);
    }
    EXPECT_TRUE(p->flags & Plane::flag_tangents_built);
    // Built once.
    auto* w = static_cast<PlaneVertex5*>(p->vertex_array(5));
    // A marker value; a second build that did any work would turn it back into (1, 0, 0).
    w[0].tangent = {9, 9, 9};
    p->build_tangents();
    expect_vec(w[0].tangent, 9, 9, 9);
}

TEST_F(PlaneTest, DegenerateMappingFallsBackToOneOneOne)
{
    PlanePtr p(quad5(0.0f));
    p->build_tangents();
    const auto* v = static_cast<PlaneVertex5*>(p->vertex_array(5));
    const float k = 1.0f / std::sqrt(2.0f);
    // Removing the z part leaves (1, 1, 0) with length sqrt(2), so both components become about
    // 0.7071.
    expect_vec(v[0].tangent, k, k, 0); // (1, 1, 1) made perpendicular to z
}

TEST_F(PlaneTest, SkinTangentsFollowTheInfluences)
{
    // Four skin vertices, the second with two influences; tables B and C
    // already hold 100 and 200.
    Skin skin;
    skin.add_vertices(4);
    for (int v = 0; v < 4; ++v) {
        for (int k = 0; k < (v == 1 ? 2 : 1); ++k)
            skin.add_bone(v, v * 10 + k, {1, 1, 1}, {0, 0, 1}, 0.5f);
    }
    // The tables start at different sizes so that the new vertices must be addressed from each
    // table's own end, 100 and 200, and not from 0.
    skin.add_vertices_2(100);
    skin.add_vertices_3(200);
    PlanePtr p(quad5(1.0f));
    EXPECT_EQ(p->add_skin_tangents(&skin), 0); // no tangents yet
    p->build_tangents();
    EXPECT_EQ(p->add_skin_tangents(nullptr), 0);
    EXPECT_EQ(p->add_skin_tangents(&skin), 1);
    ASSERT_EQ(skin.vertices_2.size(), 104u);
    ASSERT_EQ(skin.vertices_3.size(), 204u);
    int influences = 0;
    for (int v = 0; v < 4; ++v)
        influences += skin.vertices_2[100 + v].count + skin.vertices_3[200 + v].count;
    // The vertices have 1, 2, 1 and 1 influences, 5 in all, and each of the two tables receives
    // them: 10.
    EXPECT_EQ(influences, 10);
    const SkinInfluence& b0 = skin.vertices_2[100].influence[0];
    const SkinInfluence& c0 = skin.vertices_3[200].influence[0];
    expect_vec(b0.position, 0, 0, 0);
    // The second table carries the tangent in its normal field and the third the binormal, while
    // weights and bones are taken over from the skin.
    expect_vec(b0.normal, 1, 0, 0);
    expect_vec(c0.normal, 0, -1, 0);
    EXPECT_FLOAT_EQ(b0.weight, 0.5f);
    EXPECT_EQ(skin.vertices_2[101].influence[1].bone, 11);
    EXPECT_EQ(p->add_skin_tangents(&skin), 0); // once
}

TEST_F(PlaneTest, TriangleTangent)
{
    PlaneVertex1 a{{0, 0, 0}, {0, 0, 1}, 0, 0, 0};
    PlaneVertex1 b{{2, 0, 1}, {0, 0, 1}, 0, 1, 0};
    PlaneVertex1 c{{0, 3, 0}, {0, 0, 1}, 0, 0, 1};
    D3DVECTOR t;
    Plane::triangle_tangent(t, a, b, c);
    // Not the direction of growing u, which follows the edge from a to b, (2, 0, 1). The result
    // has unit length and points against growing v, like the binormal of the mapped quad.
    expect_vec(t, 0, -1, 0);
}

} // namespace
