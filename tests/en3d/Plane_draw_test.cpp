// Plane draws on the null device: which runs of which pass are drawn and
// with what, the default material, texture-effect frames, the shadow-map
// rule, the draw calls of static and dynamic planes, sharing clones, the
// world transform, and the draw variants.
#include "en3d/Plane.h"

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "support/CallRecordingDevice.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace plane_test;

namespace {

// What the camera saw; its clip-plane step runs once per run, right before
// its draw call, so it also collects the draw of the run before.
struct Seen
{
    // The null device's counters and last draw record are read through this pointer. SetUp fills
    // it before the first draw, because collect() dereferences the stats without a check.
    IDirect3DDevice9* dev = nullptr;
    // Draw counter at the last collect(). A reset_stats() in the middle of a test does not touch
    // it: with 1 remembered, a reset followed by one draw gives 1 again and collect() records
    // nothing. Tests that reset between draws therefore read stats() directly.
    uint32_t draws_seen = 0;
    std::vector<NullDrawRecord> draws;
    std::vector<uint32_t> blend;   // pending blend mode per run
    std::vector<uint32_t> shading; // pending shading mode per run
    std::vector<IDirect3DBaseTexture9*> texture0;
    std::vector<D3DMATRIX> projection;
    std::vector<D3DMATRIX> view;
    // Sums the scene's lights_suspended value over the runs, so a plane with one run gives 1 if
    // the lights were off at its draw and 0 if they were on.
    int lights_off_at_draw = 0; // runs drawn while the scene's lights were off

    // The device keeps a record of its latest draw alone, so this has to run between any two draws
    // that matter. A run that takes several device calls, as dynamic points and lines do, leaves
    // just its last call here.
    void collect()
    {
        const NullDeviceStats& s = *null_device_stats(dev);
        if (s.draw_calls != draws_seen) {
            draws.push_back(s.last_draw);
            draws_seen = s.draw_calls;
        }
    }
};
// Reachable from callbacks that capture nothing, such as the one in ProjectedOverlayLastsOneRun.
// It points into the running fixture, so it is set in SetUp and null again after TearDown.
Seen* seen = nullptr;

// The fixture's camera as a plain pointer, so that the capture-free lambdas in the RepeatCase
// tables can switch its fog and reflections as well.
RecordingCamera* camera = nullptr;

// Builds a 2D matrix with x and y on the diagonal. The world transform test feeds it in as the 2D
// projection and view, then checks which of its elements reach the device.
D3DMATRIX scale_matrix(float x, float y)
{
    D3DMATRIX m = translation(0, 0, 0);
    m._11 = x;
    m._22 = y;
    m._41 = 7.0f; // an offset that the reduced matrices drop
    return m;
}

// Bitwise comparison with no tolerance: 0.0 and -0.0 count as different. That suits matrices that
// are expected to be passed on unchanged, not ones that went through arithmetic.
bool same(const D3DMATRIX& a, const D3DMATRIX& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PlaneDrawTest : public NullSys3DTest
{
protected:
    Seen s;
    TestView view;
    // Has to stay above the three references below, which bind to its parts: members are
    // initialised in the order of their declaration.
    RecordingServices services;
    RecordingEffectServices& effects = services.effect;
    RecordingUi2dServices& ui2d = services.ui2d;
    RecordingMenuServices& menu = services.menu;
    RecordingVShader vshader;
    int32_t saved_stencil_bits = 0;

    // The two-matrix blend case of WorldTransformOfEachKindOfPlane uses a second world matrix, so
    // the device must report room for more than one.
    void adjust_caps(D3DCAPS9& caps) override { caps.MaxVertexBlendMatrices = 4; }

    void SetUp() override
    {
        // The base class goes first because the lines below need its device. Then come the globals
        // and dynamic buffers, then the camera's recorder, and at the end the scene is opened.
        NullSys3DTest::SetUp();
        reset_plane_globals();
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
        sys3d.create_dynamic_buffers();
        sys3d.world_matrix_state = 0;
        sys3d.stats_frame[0] = 0;
        // StencilMarkOfTheMirrorScene overwrites this shared value, so it is kept here and put
        // back in TearDown, where it is restored even if an assertion stopped the test early.
        saved_stencil_bits = sys3d.stencil_bits;
        sys3d.light_map_requested = sys3d.light_map_allowed = 0;
        sys3d.light_map = sys3d.light_map_applied = 0;
        sys3d.reflection_point = {0, 0, 0};
        s.dev = dev;
        seen = &s;
        camera = &view.camera;
        // Each list grows by one entry per run, so blend[i], texture0[i] and projection[i]
        // describe run i. The draws lag behind: when this is called for run i, its own draw has
        // not been made yet, and the last run's draw is picked up by a closing collect().
        camera->on_clip_planes = [this] {
            seen->collect();
            seen->blend.push_back(sys3d.pending.blend_mode);
            seen->shading.push_back(sys3d.pending.shading_mode);
            seen->texture0.push_back(sys3d.stage_texture[0]);
            D3DMATRIX p{}, v{};
            // Projection and view are read back from the device, not from the pending state, so
            // they show what the draw call really runs under, including matrices that are set for
            // a single run.
            seen->dev->GetTransform(D3DTS_PROJECTION, &p);
            seen->dev->GetTransform(D3DTS_VIEW, &v);
            seen->projection.push_back(p);
            seen->view.push_back(v);
            seen->lights_off_at_draw += view.scene.lights_suspended;
        };
        // A builder without shaders, whose current record takes the stale bits.
        vshader.current = &vshader.record;
        sys3d.vshader = &vshader;
        // Direct3D 9 accepts draw calls only between BeginScene and EndScene. One scene stays open
        // for the whole test, and TearDown closes it.
        dev->BeginScene();
        // Comes last so that the calls of the set-up do not count; the counter then starts level
        // with draws_seen, which is 0.
        reset_stats();
    }

    void TearDown() override
    {
        // Undoes SetUp while the device still exists: the scene is closed and the dynamic buffers
        // are released before the base class takes its turn.
        dev->EndScene();
        sys3d.release_dynamic_buffers();
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.stencil_bits = saved_stencil_bits;
        seen = nullptr;
        camera = nullptr;
        NullSys3DTest::TearDown();
        reset_plane_globals();
        texture_mgr.free();
    }

    void draw(Plane& p, int pass, PlaneMaterial* materials = nullptr)
    {
        // The clip-plane callback leaves the last run's draw uncollected, so a collect() follows.
        // Tests that call Plane::draw directly must do this themselves before they look at runs().
        p.draw(camera, pass, materials);
        s.collect();
    }

    // Run starts (first index) and primitive counts of the draws seen.
    std::vector<std::pair<uint32_t, uint32_t>> runs() const
    {
        // The start is a position in the index buffer, not a triangle number. Triangle t of a list
        // begins at 3t, so {6, 1} stands for the third triangle alone and {0, 2} for the first
        // two.
        std::vector<std::pair<uint32_t, uint32_t>> r;
        for (const NullDrawRecord& d : s.draws)
            r.emplace_back(d.start, d.primitive_count);
        return r;
    }

    // A texture with a device texture behind it; the caller holds one reference.
    Texture* texture(const char* name)
    {
        TextureBasic* t = texture_mgr.create_basic();
        IDirect3DTexture9* d3d_texture = nullptr;
        EXPECT_EQ(
            dev->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &d3d_texture, nullptr),
            D3D_OK);
        // The reference from CreateTexture is released right after this call, which leaves the
        // texture object as the holder of the device texture. Later tests compare its base with
        // what is bound to a stage.
        t->set_base(d3d_texture, 4, 4, 1, Texture::kind_plain);
        d3d_texture->Release();
        t->set_name(name);
        return t;
    }
};

using Runs = std::vector<std::pair<uint32_t, uint32_t>>;

// Triangles of one strip over nv vertices with the given materials.
std::unique_ptr<Plane> plane_with_materials(const std::vector<uint16_t>& mats, int nm, int nv = 8,
                                            int8_t dynamic = 0)
{
    // Entry t of mats is the material of triangle t and may lie past nm, which is how the default
    // material gets tested. The plane comes back unsorted: callers that need one run per material,
    // or draw by material number, sort it first.
    std::unique_ptr<Plane> p(make_plane(1, nv, static_cast<int>(mats.size()), nm));
    p->dynamic = dynamic;
    for (size_t t = 0; t < mats.size(); ++t) {
        // The vertex numbers wrap at nv, so the strip may have more triangles than vertices allow:
        // with nv = 8, triangle 7 uses vertices 7, 0 and 1.
        p->set_triangle(static_cast<int32_t>(t), mats[t], static_cast<uint16_t>(t % nv),
                        static_cast<uint16_t>((t + 1) % nv), static_cast<uint16_t>((t + 2) % nv));
    }
    return p;
}

TEST_F(PlaneDrawTest, MaterialsTakePartInTheirPasses)
{
    // The three flags say whether the material is drawn in pass 1, 2 and 3. Bit 0x08 adds pass 3
    // to a material's own pass, as the kind 1 and kind 5 rows show. Kinds 12, 13 and 18 stay out
    // of pass 3 with 0x08 alone, and kinds 12 and 17 are in it once 0x10 is set too. A material
    // whose own pass is 3 is drawn there and in neither of the others.
    const struct
    {
        int pass;
        uint8_t flags;
        int kind;
        bool in1, in2, in3;
    } cases[] = {
        {1, 0, 1, true, false, false},     {2, 0x08, 1, false, true, true},
        {1, 0x08, 12, true, false, false}, // glow kinds need a light map too
        {1, 0x18, 12, true, false, true},  {1, 0x08, 13, true, false, false},
        {1, 0x18, 17, true, false, true},  {1, 0x08, 18, true, false, false},
        {1, 0x08, 5, true, false, true},   {3, 0, 1, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pass " << c.pass << " flags " << int(c.flags) << " kind " << c.kind);
        const bool expected[3] = {c.in1, c.in2, c.in3};
        for (int k = 1; k <= 3; ++k) {
            // A new plane for each pass, so nothing an earlier draw left in the plane can decide
            // the result of the next one.
            std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
            p->materials[0].pass = c.pass;
            p->materials[0].material_flags = c.flags;
            p->materials[0].shading_kind = c.kind;
            reset_stats();
            p->draw(camera, k);
            EXPECT_EQ(stats().draw_calls, expected[k - 1] ? 1u : 0u) << "pass kind " << k;
        }
    }
}

TEST_F(PlaneDrawTest, UnsortedPlaneDrawsOneRunPerChangeOfMaterial)
{
    // Triangles 0 and 1 share material 0 and go out in one call. Triangle 2 changes to material 1
    // and starts at index 6, triangle 3 changes back and starts at index 9. Material 0 thus takes
    // two runs, because an unsorted plane joins neighbours only.
    auto p = plane_with_materials({0, 0, 1, 0}, 2);
    draw(*p, 1);
    EXPECT_EQ(runs(), (Runs{{0, 2}, {6, 1}, {9, 1}}));
    EXPECT_EQ(stats().draw_errors, 0u);
    EXPECT_EQ(sys3d.stats_frame[0], 4u);
}

TEST_F(PlaneDrawTest, StaticPlaneDrawsEachRunFromItsBuffersWithItsVertexRange)
{
    std::unique_ptr<Plane> p(make_plane(1, 6, 3, 2));
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 1, 3, 4, 5);
    p->set_triangle(2, 0, 1, 2, 3);
    p->sort_by_material(true);
    draw(*p, 1);
    // Sorting brings triangles 0 and 2 together under material 0. They use vertices 0 to 3, hence
    // minimum 0, four vertices, start 0 and two triangles. Triangle 1 follows at index 6 with
    // vertices 3 to 5, hence minimum 3 and three vertices.
    const struct
    {
        uint32_t min_index, num_vertices, start, count;
    } expected[] = {{0, 4, 0, 2}, {3, 3, 6, 1}};
    ASSERT_EQ(s.draws.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const NullDrawRecord& d = s.draws[i];
        EXPECT_TRUE(d.indexed);
        EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
        EXPECT_EQ(d.base_vertex, 0);
        EXPECT_EQ(d.min_index, expected[i].min_index);
        EXPECT_EQ(d.num_vertices, expected[i].num_vertices);
        EXPECT_EQ(d.start, expected[i].start);
        EXPECT_EQ(d.primitive_count, expected[i].count);
        EXPECT_EQ(d.vertex_buffer, p->vertex_buffer);
        EXPECT_EQ(d.index_buffer, p->index_buffer);
    }
    EXPECT_EQ(sys3d.stats_frame[0], 3u);
}

TEST_F(PlaneDrawTest, MaterialPastTheCountDrawsWithTheDefaultMaterial)
{
    // The second triangle names material 4 of a plane that has two. Material 0 gets values unlike
    // the defaults, so a state carried over from the first run would show in the second.
    auto p = plane_with_materials({0, 4}, 2);
    p->materials[0].blend_mode = 10;
    p->materials[0].shading_kind = 3;
    p->materials[0].diffuse = 0xFF102030;
    draw(*p, 1);
    ASSERT_EQ(s.blend.size(), 2u);
    EXPECT_EQ(runs(), (Runs{{0, 1}, {3, 1}}));
    EXPECT_EQ(s.blend[0], 10u);
    EXPECT_EQ(s.blend[1], 0u);
    EXPECT_EQ(s.shading[1], 1u);
    D3DMATERIAL9 m{};
    // The device holds the material set last, which belongs to the second run. Red of 240/255 and
    // a power of 32 are therefore the default material's, not material 0's 0x10/255.
    dev->GetMaterial(&m);
    EXPECT_FLOAT_EQ(m.Diffuse.r, 240.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.Power, 32.0f);
    // It never joins the plane's materials.
    EXPECT_EQ(p->material_count, 2);
    EXPECT_EQ(p->materials[0].diffuse, 0xFF102030u);
}

// The device gets each draw's own colours, also when only one of them or
// the power changed since the draw before.
TEST_F(PlaneDrawTest, EachDrawSendsItsMaterialsCurrentColours)
{
    auto a = plane_with_materials({0}, 1);
    auto b = plane_with_materials({0}, 1);
    a->materials[0].diffuse = 0xFF336699;
    b->materials[0].diffuse = 0xFF996633;
    // Reads the material back from the device, so the checks see what the latest draw left there
    // even if that draw had no need to send it again.
    auto sent = [&] {
        D3DMATERIAL9 m{};
        dev->GetMaterial(&m);
        return m;
    };
    draw(*a, 1);
    EXPECT_FLOAT_EQ(sent().Diffuse.r, 0x33 / 255.0f);
    draw(*b, 1);
    EXPECT_FLOAT_EQ(sent().Diffuse.r, 0x99 / 255.0f);
    draw(*b, 1);
    EXPECT_FLOAT_EQ(sent().Diffuse.r, 0x99 / 255.0f);

    // Every row alters one value of b's material and checks that value on the device. Colours are
    // packed as alpha, red, green, blue, so 0x80FF0000 has to arrive as red 1 and green 0.
    const struct
    {
        const char* what;
        void (*change)(PlaneMaterial&);
        bool (*check)(const D3DMATERIAL9&);
    } changes[] = {
        {"ambient", [](PlaneMaterial& m) { m.ambient = 0x80FF0000; },
         [](const D3DMATERIAL9& d) { return d.Ambient.r == 1.0f && d.Ambient.g == 0.0f; }},
        {"specular", [](PlaneMaterial& m) { m.specular = 0xFF00FF00; },
         [](const D3DMATERIAL9& d) { return d.Specular.g == 1.0f && d.Specular.r == 0.0f; }},
        {"emissive", [](PlaneMaterial& m) { m.emissive = 0xFF0000FF; },
         [](const D3DMATERIAL9& d) { return d.Emissive.b == 1.0f; }},
        {"power", [](PlaneMaterial& m) { m.power = 7.5f; },
         [](const D3DMATERIAL9& d) { return d.Power == 7.5f; }},
    };
    // The changes pile up on b, since none is taken back. The diffuse check in each round makes
    // sure that sending one new value does not disturb the colour that stayed the same.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change(b->materials[0]);
        draw(*b, 1);
        EXPECT_TRUE(c.check(sent()));
        EXPECT_FLOAT_EQ(sent().Diffuse.r, 0x99 / 255.0f);
    }
    // Plane a never changed, but the device now holds b's power of 7.5 and its blue emissive. Both
    // have to be replaced by a's own values, not just the diffuse colour that tells the two planes
    // apart at the start.
    draw(*a, 1);
    const D3DMATERIAL9 back = sent();
    EXPECT_FLOAT_EQ(back.Diffuse.r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(back.Power, 32.0f);
    EXPECT_FLOAT_EQ(back.Emissive.b, 0.0f);
}

TEST_F(PlaneDrawTest, TextureEffectStepsThroughItsFrames)
{
    // The effect exists for number 7 with sub-number 2 alone and has one stage of four frames.
    // Frame f lasts 100 x f ms, so frames 3, 4 and 1 last 300, 400 and 100 ms and a wrong frame's
    // duration would shift the steps below.
    effects.stage_count = [](int effect, int sub) { return effect == 7 && sub == 2 ? 1 : 0; };
    effects.frame_count = [](int, int, int) { return 4; };
    effects.base_name = [](int, int, int) -> const char* { return "fire"; };
    effects.frame_duration = [](int, int, int, int f) { return 100.0f * f; };
    // Indexed by frame number, which starts at 1. Frame 2 has no texture on purpose. The names are
    // the effect's base name in capitals with the frame number behind it.
    Texture* frames[5] = {nullptr, texture("FIRE1"), nullptr, texture("FIRE3"), texture("FIRE4")};

    std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
    PlaneMaterial& m = p->materials[0];
    // Packs the effect reference into the shading kind: the low part is effect 7, the bits from 16
    // up are sub-number 2, and 0x1000000 marks the kind as an effect. The callbacks above answer
    // for exactly this pair.
    m.shading_kind = 0x1000000 | (2 << 16) | 7;
    m.set_texture(0, frames[3]);
    const struct
    {
        uint32_t now;
        Texture* shown;
        uint32_t stamp; // effect_slots[0] afterwards
    } steps[] = {
        {299, frames[3], 0},                          // frame 3 lasts 300 ms
        {300, frames[4], 300},                        // 3 -> 4
        {699, frames[4], 300}, {700, frames[1], 700}, // after the last frame, the first
        {899, frames[1], 700},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.now);
        game_sys.total_real_time = st.now;
        p->draw(camera, 1);
        EXPECT_EQ(m.textures[0], st.shown);
        // The slots may not exist before the first switch; that counts as a stamp of 0.
        EXPECT_EQ(m.effect_slots ? m.effect_slots[0] : 0u, st.stamp);
    }
    // Frame 2 is not held: it waits for min(10 x 100 ms, 500 ms), then the
    // load finds nothing and the stage is left empty.
    game_sys.total_real_time = 1199;
    p->draw(camera, 1);
    EXPECT_EQ(m.textures[0], frames[1]);
    // The switch at 700 plus the wait of 500 ms makes 1200, one millisecond after the check that
    // still found frame 1. The stamp moves on although no texture was found.
    game_sys.total_real_time = 1200;
    p->draw(camera, 1);
    EXPECT_EQ(m.textures[0], nullptr);
    EXPECT_EQ(m.effect_slots[0], 1200u);

    // Only the slot's references were given back.
    EXPECT_EQ(frames[1]->refs, 1);
    EXPECT_EQ(frames[3]->refs, 1);
    EXPECT_EQ(frames[4]->refs, 1);
    p.reset();
    for (Texture* t : frames)
        texture_mgr.release(t);
}

TEST_F(PlaneDrawTest, ShadowMapPassDrawsOnlyPlanesItsSettingAllows)
{
    // A plane is drawn into the shadow map if its min_setting_a is not 0 and effect_a has reached
    // it. The first row shows that 0 means never, even with a setting of 5; the next two show that
    // equal is enough and one less is not.
    const struct
    {
        int8_t min_a;
        int effect_a;
        bool drawn;
    } cases[] = {{0, 5, false}, {2, 1, false}, {2, 2, true}, {2, 3, true}};
    camera->in_shadow_pass = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.min_a) << " " << c.effect_a);
        std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
        p->min_setting_a = c.min_a;
        game_settings.cfg.effect_a = c.effect_a;
        s.lights_off_at_draw = 0;
        reset_stats();
        p->draw(camera, 1);
        EXPECT_EQ(stats().draw_calls, c.drawn ? 1u : 0u);
        EXPECT_EQ(s.lights_off_at_draw, c.drawn ? 1 : 0);
        EXPECT_EQ(view.scene.lights_suspended, 0); // back on after the draw
    }
}

TEST_F(PlaneDrawTest, DynamicPointsAreDrawnInGroupsOfConsecutiveVertices)
{
    std::unique_ptr<Plane> p(new Plane(1, 1));
    // Ten vertices, four primitives, one material, and a last argument of 1 for a dynamic plane,
    // whose vertices go through the shared dynamic buffer.
    p->init(10, 4, 1, 1);
    // A point list without indices can cover consecutive vertices only. Points 3, 4 and 5 make one
    // call of three, and the gap before 9 forces a second call of one, so two calls draw four
    // primitives.
    const uint16_t points[4] = {3, 4, 5, 9};
    for (int i = 0; i < 4; ++i)
        p->set_point(i, 0, points[i]);
    draw(*p, 1);
    EXPECT_EQ(stats().draw_calls, 2u);
    EXPECT_EQ(stats().primitives, 4u);
    const NullDrawRecord& d = stats().last_draw;
    EXPECT_FALSE(d.indexed);
    EXPECT_EQ(d.type, D3DPT_POINTLIST);
    // The plane's vertices begin at last_base_vertex in the shared buffer, so vertex 9 of the
    // plane is found 9 places after it.
    EXPECT_EQ(d.start, sys3d.last_base_vertex + 9);
    EXPECT_EQ(d.primitive_count, 1u);
    EXPECT_EQ(stats().draw_errors, 0u);
}

TEST_F(PlaneDrawTest, DynamicLinesAreDrawnOneByOneAndTrianglesTogether)
{
    std::unique_ptr<Plane> p(new Plane(1, 1));
    p->init(6, 5, 1, 1);
    p->set_line(0, 0, 0, 1);
    p->set_line(1, 0, 1, 2);
    p->set_triangle(2, 0, 2, 3, 4);
    p->set_triangle(3, 0, 3, 4, 5);
    p->set_line(4, 0, 4, 5);
    draw(*p, 1);
    EXPECT_EQ(stats().draw_calls, 4u);
    EXPECT_EQ(stats().primitives, 5u);
    const NullDrawRecord& d = stats().last_draw;
    EXPECT_EQ(d.type, D3DPT_LINELIST);
    // A line takes up three index places like a triangle, so primitive 4 starts at 4 x 3 = 12. A
    // line list over two neighbouring lines would read the spare third index, which is why each
    // one needs its own call.
    EXPECT_EQ(d.start, sys3d.last_first_index + 12);
    EXPECT_EQ(d.primitive_count, 1u);
    EXPECT_EQ(sys3d.stats_frame[0], 2u); // lines do not count as triangles
    EXPECT_EQ(stats().draw_errors, 0u);
}

TEST_F(PlaneDrawTest, SharingCloneDrawsItsSourceAndGivesTheFieldsBack)
{
    std::unique_ptr<Plane> src(make_plane(1, 6, 3, 2));
    src->sort_by_material(true);
    // The source is never drawn itself in this test, so its buffers are made here for the clone to
    // draw from.
    src->create_buffers();
    std::unique_ptr<Plane> clone(Plane::clone(*src, 1));
    ASSERT_EQ(clone->primitive_count, 0);
    draw(*clone, 1);
    EXPECT_EQ(runs(), (Runs{{0, 2}, {6, 1}}));
    EXPECT_EQ(stats().last_draw.vertex_buffer, src->vertex_buffer);
    // During the draw the clone works with its source's counts and arrays. Afterwards it must be
    // empty again: a pointer left in it would give the same array two owners.
    EXPECT_EQ(clone->vertex_count, 0);
    EXPECT_EQ(clone->primitive_count, 0);
    EXPECT_EQ(clone->indices, nullptr);
    EXPECT_EQ(clone->primitive_materials, nullptr);
    EXPECT_EQ(clone->material_ends, nullptr);
    EXPECT_EQ(clone->material_vertex_ranges, nullptr);
    EXPECT_NE(src->material_ends, nullptr);
    // The clone is destroyed before its source, which by then must still own its arrays.
    clone.reset();
    src.reset();
}

TEST_F(PlaneDrawTest, WorldTransformOfEachKindOfPlane)
{
    // Every matrix in this test differs from the others, so a comparison tells which one was used.
    // The 2D ones carry values that must not arrive: the offset in both and the 5 in the view.
    ui2d.projection = scale_matrix(2.0f, 3.0f);
    ui2d.view = scale_matrix(5.0f, -1.0f);
    camera->device_projection = translation(0, 0, 9);
    camera->device_view = translation(0, 8, 0);
    const D3DMATRIX placed = translation(1, 2, 3);
    const D3DMATRIX bone = translation(4, 5, 6);
    // What a screen plane should see: the 2D projection cut down to its two scales, and a view
    // that is the identity except for the -1 that flips y. With direct matrices the device keeps
    // what it had.
    D3DMATRIX screen_proj = translation(0, 0, 0);
    screen_proj._11 = 2.0f;
    screen_proj._22 = 3.0f;
    D3DMATRIX screen_view = translation(0, 0, 0);
    screen_view._22 = -1.0f;

    const struct
    {
        const char* name;
        int format;
        int32_t world_space;
        int32_t frame_mode;
        bool direct;
        int32_t state;
        bool screen; // projection and view of the 2D view during the draw
    } cases[] = {
        {"placed", 1, 0, 1, false, 2, false},
        {"world space", 1, 1, 1, false, 1, false},
        {"screen plane", 1, 0, 6, false, 2, true},
        {"screen plane, direct matrices", 1, 0, 6, true, 2, false},
        {"two-matrix blend", 8, 0, 1, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Plane> p(make_plane(c.format, 4, 2, 1, 2));
        p->world_space = c.world_space;
        p->frame_mode = c.frame_mode;
        p->frames[0].local = placed;
        p->frames[0].dirty = 1;
        p->frames[1].local = bone;
        p->frames[1].dirty = 1;
        camera->direct_matrix = c.direct;
        s.projection.clear();
        s.view.clear();
        // Cleared before each draw so that the bits found later come from it. Bits 0xC0 are raised
        // when projection and view were swapped for a screen plane, and 0x100 in every case here.
        vshader.dirty = 0;
        // The plane's own matrix serves as a marker in the projection. If the draw leaves the
        // projection alone, the marker is still there afterwards; a screen plane replaces it and
        // ends with the camera's projection, the translation by 9.
        dev->SetTransform(D3DTS_PROJECTION, &placed);
        sys3d.world_matrix_state = 0;
        p->draw(camera, 1);

        EXPECT_EQ(sys3d.world_matrix_state, c.state);
        EXPECT_TRUE(same(sys3d.object_matrix, placed));
        // A world-space plane still has its placement in object_matrix, but the device gets the
        // identity, since its vertices need no further move.
        EXPECT_TRUE(same(transform(D3DTS_WORLD), c.world_space ? translation(0, 0, 0) : placed));
        ASSERT_EQ(s.projection.size(), 1u);
        EXPECT_EQ(same(s.projection[0], screen_proj), c.screen);
        EXPECT_EQ(same(s.view[0], screen_view), c.screen);
        // The camera's own matrices come back after a screen plane.
        EXPECT_TRUE(same(transform(D3DTS_PROJECTION), c.screen ? translation(0, 0, 9) : placed));
        EXPECT_EQ(vshader.dirty & 0xC0u, c.screen ? 0xC0u : 0u);
        EXPECT_EQ(vshader.dirty & 0x100u, 0x100u);
        if (c.format == 8) {
            EXPECT_TRUE(same(transform(D3DTS_WORLD1), bone));
        }
    }
}

TEST_F(PlaneDrawTest, CountersLevelLimitsAndTextureControls)
{
    std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
    p->flags2 = 0x01;
    p->draw(camera, 1);
    p->draw_shading_kind(camera, 1, 0);
    EXPECT_EQ(camera->counted_planes, 1); // the shading-kind draw does not count
    EXPECT_EQ(p->is_counted(camera), 1);

    // A limit of 0 means no limit, so level 5 in the first slot passes. In the second slot level 1
    // is below the limit of 2, while level 2 counts as over it: reaching the limit is enough.
    camera->set_level_limits(0, 2);
    p->levels[0] = 5;
    p->levels[1] = 1;
    EXPECT_FALSE(p->over_level_limit(camera));
    p->levels[1] = 2;
    EXPECT_TRUE(p->over_level_limit(camera));

    EXPECT_TRUE(p->is_drawable());
    // The kind refers to effect 3 and the control to record 4, the one pair that is_shown answers
    // with 0. The plane is held back only after texture_control_set is raised as well. A plane
    // without triangles is not drawable in any case.
    p->materials[0].shading_kind = 0x1000003;
    p->materials[0].texture_control = 4;
    effects.is_shown = [](int record, int effect) { return record == 4 && effect == 3 ? 0 : 1; };
    EXPECT_TRUE(p->is_drawable()); // the actor set no texture control yet
    p->texture_control_set = 1;
    EXPECT_FALSE(p->is_drawable());
    std::unique_ptr<Plane> empty(make_plane(1, 4, 0, 1));
    EXPECT_FALSE(empty->is_drawable());
}

TEST_F(PlaneDrawTest, GlowingMaterialsCountForTheCamerasGlow)
{
    // The count goes up by one per plane draw if one of its materials glows, whether or not that
    // material takes part in the pass being drawn. In the third row a pass 1 material still counts
    // in a draw of pass 2.
    const struct
    {
        int pass;
        uint8_t flags;
        int draw_pass;
        uint8_t shadow;
        int counted;
    } cases[] = {
        {1, 0, 1, 0, 0},    {1, 0x08, 1, 0, 1},
        {1, 0x08, 2, 0, 1}, {3, 0, 1, 0, 1}, // drawn only in the mask, still counted
        {1, 0x08, 3, 0, 0},                  // the mask pass itself
        {1, 0x08, 1, 1, 0},                  // a shadow map
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pass " << c.pass << " flags " << int(c.flags) << " drawn in "
                     << c.draw_pass << " shadow " << int(c.shadow));
        std::unique_ptr<Plane> p(make_plane(1, 4, 2, 2));
        p->set_triangle(1, 1, 1, 2, 3);
        p->materials[0].pass = c.pass;
        p->materials[0].material_flags = c.flags;
        // The second material belongs to pass 2 and does not glow. Together with the cleared
        // opaque flag it gives the plane something to draw there, and the expected count stays the
        // first material's.
        p->materials[1].pass = 2;
        p->opaque = 0;
        p->min_setting_a = 1;
        camera->in_shadow_pass = c.shadow;
        camera->glow_count = 0;
        p->draw(camera, c.draw_pass);
        EXPECT_EQ(camera->glow_count, c.counted);
        // The camera is shared by all rows, so the shadow pass is switched off again before the
        // next one.
        camera->in_shadow_pass = 0;
    }
}

TEST_F(PlaneDrawTest, TangentSwitchRebuildsTheBasisOfWorldSpacePlanes)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        std::unique_ptr<Plane> p(make_plane(5, 4, 2, 1));
        p->world_space = 1;
        p->flags = Plane::flag_bump;
        menu.tangent_switch = on;
        float before[3];
        // Three floats from byte 36 of the first vertex serve as the sample of its basis. They
        // have to change if the switch is on and stay bit for bit the same if it is off, while the
        // built flag is set either way.
        std::memcpy(before, vertex_at(*p, 0) + 36, sizeof before);
        p->draw(camera, 1);
        EXPECT_TRUE(p->flags & Plane::flag_tangents_built);
        // Off: the basis is taken as built without work.
        EXPECT_EQ(std::memcmp(before, vertex_at(*p, 0) + 36, sizeof before) != 0, on);
    }
}

TEST_F(PlaneDrawTest, ProjectedOverlayLastsOneRun)
{
    static D3DMATRIX at_draw;
    static uint32_t tci_at_draw, ttf_at_draw;
    // Replaces the recorder from SetUp, so the lists in Seen stay empty in this test. The values
    // are taken inside the run because the overlay is gone by the time draw() returns.
    camera->on_clip_planes = [] {
        seen->dev->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + 2), &at_draw);
        seen->dev->GetTextureStageState(2, D3DTSS_TEXCOORDINDEX, &tci_at_draw);
        seen->dev->GetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS, &ttf_at_draw);
    };
    const D3DMATRIX overlay = translation(0.5f, 0.25f, 0);
    // Shadow mode 1 leaves the stage plain; modes 2 and 3 switch the overlay on. The stage number
    // comes from texture_matrix_stages, which sends matrix 0 to stage 2.
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        game_settings.cfg.shadow_mode = static_cast<uint8_t>(mode);
        std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
        p->materials[0].overlay_alpha = 0.5f;
        p->texture_matrix_stages[0] = 2;
        p->texture_matrices[0] = overlay;
        const D3DMATRIX none = translation(0, 0, 0);
        dev->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + 2), &none);
        p->draw(camera, 1);
        const bool on = mode != 1;
        EXPECT_EQ(same(at_draw, overlay), on);
        // With the overlay on, the stage takes the camera-space position as its coordinate, and
        // the overlay matrix turns it into a four-part coordinate that is divided by its last
        // part. If these states outlived the run, the next one would project its ordinary
        // coordinates too.
        EXPECT_EQ(tci_at_draw, on ? 2u | D3DTSS_TCI_CAMERASPACEPOSITION : 2u);
        EXPECT_EQ(ttf_at_draw, on ? uint32_t(D3DTTFF_COUNT4 | D3DTTFF_PROJECTED) : 0u);
        // Back to plain texture coordinates after the run.
        EXPECT_TRUE(same(transform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + 2)), none));
        EXPECT_EQ(tss(2, D3DTSS_TEXCOORDINDEX), 2u);
        EXPECT_EQ(sys3d.ttf_override[2], 0u);
    }
}

TEST_F(PlaneDrawTest, DetailLevelPlaneIsDrawnInstead)
{
    camera->level_mode = 1;
    std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
    p->set_lod_levels(2, 1.0f);
    Plane* lod = p->copy_as_lod(1, nullptr);
    // Gives the detail level its own small geometry: three vertices and one triangle against the
    // two of the full plane. The primitive count then shows which plane was drawn, next to the
    // vertex buffer.
    lod->init(3, 1, 1, 0);
    for (int i = 0; i < 3; ++i)
        fill_vertex(*lod, i);
    lod->set_triangle(0, 0, 0, 1, 2);
    const struct
    {
        int level;
        Plane* drawn;
        uint32_t primitives;
    } cases[] = {{0, p.get(), 2}, {1, lod, 1}, {2, lod, 1}}; // level 2 steps down to 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        camera->forced_level = static_cast<int16_t>(c.level);
        reset_stats();
        p->draw(camera, 1);
        EXPECT_EQ(stats().draw_calls, 1u);
        EXPECT_EQ(stats().last_draw.primitive_count, c.primitives);
        EXPECT_EQ(stats().last_draw.vertex_buffer, c.drawn->vertex_buffer);
    }
}

TEST_F(PlaneDrawTest, StencilMarkOfTheMirrorScene)
{
    Actor actor;
    // The mark is the top bit of the stencil buffer: 8 bits give 128 and 4 bits give 8. A single
    // bit is not used for it, and neither is a scene without the option. If the plane has an
    // actor, the actor's mark decides and the plane's own is ignored, as the last two rows show in
    // both directions.
    const struct
    {
        int32_t stencil_bits;
        bool scene;
        uint32_t own_mark;
        bool actor, actor_marked;
        uint32_t expected; // 99: left alone
    } cases[] = {
        {8, true, 1, false, false, 128}, {8, true, 0, false, false, 0},
        {4, true, 1, false, false, 8},   {1, true, 1, false, false, 99},
        {8, false, 1, false, false, 99}, {8, true, 0, true, true, 128},
        {8, true, 1, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stencil_bits << " " << c.scene << " " << c.own_mark << " " << c.actor);
        std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
        sys3d.stencil_bits = c.stencil_bits;
        view.scene.set_option_bit4(c.scene);
        actor.stencil_mark = c.actor_marked;
        p->stencil_mark = c.own_mark;
        p->actor = c.actor ? &actor : nullptr;
        // A value that no marked or unmarked draw sets, so that finding it again proves the draw
        // did not touch the reference.
        dev->SetRenderState(D3DRS_STENCILREF, 99);
        p->draw(camera, 1);
        EXPECT_EQ(rs(D3DRS_STENCILREF), c.expected);
        // Detaches the plane before it is destroyed at the end of the round, so its destructor
        // does not meet the actor.
        p->actor = nullptr;
    }
}

TEST_F(PlaneDrawTest, MirrorSetsTheReflectionPointInCameraSpace)
{
    camera->inverse_world = translation(10, 0, 0);
    std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
    p->centre = {1, 2, 3};
    sys3d.reflection_point = {0, 0, 0};
    p->draw(camera, 1);
    EXPECT_EQ(sys3d.reflection_point.x, 0.0f); // not a mirror
    p->reflection_mode = 2;
    p->draw(camera, 1);
    // The centre (1, 2, 3) is moved by the inverse world matrix to x = 1 + 10 = 11, and y comes
    // out with its sign turned. The draw before, without a reflection mode, left the point at
    // zero.
    EXPECT_FLOAT_EQ(sys3d.reflection_point.x, 11.0f);
    EXPECT_FLOAT_EQ(sys3d.reflection_point.y, -2.0f);
    EXPECT_FLOAT_EQ(sys3d.reflection_point.z, 3.0f);
}

TEST_F(PlaneDrawTest, FogFollowsTheAppliedFeatureFlags)
{
    // Either 0x02 or 0x800 applies the fog, and no such flag disables it. With 0x2000 added, 0x02
    // no longer counts and the fog is disabled. A range draw without transforms does neither, so
    // it relies on the fog state of the draw before it.
    const struct
    {
        uint32_t flags;
        bool range, set_transforms;
        int applied, disabled;
    } cases[] = {
        {0x02, false, false, 1, 0},   {0x800, false, false, 1, 0}, {0, false, false, 0, 1},
        {0x2002, false, false, 0, 1}, // not while rendering the shadow map
        {0x02, true, true, 1, 0},     {0x02, true, false, 0, 0}, // no transform, no new shader
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.range);
        std::unique_ptr<Plane> p(make_plane(1, 4, 2, 1));
        camera->fog_enabled = 1; // the flags come in as the fog mode
        camera->fog_mode = static_cast<int32_t>(c.flags);
        camera->fog_applied = camera->fog_disabled = 0;
        if (c.range)
            p->draw_range(camera, 1, 0, nullptr, c.set_transforms);
        else
            p->draw(camera, 1);
        EXPECT_EQ(camera->fog_applied, c.applied);
        EXPECT_EQ(camera->fog_disabled, c.disabled);
    }
}

TEST_F(PlaneDrawTest, PerRunRequestsOfLightMapShaderScaleAndBlendOverride)
{
    // A reference, not a copy, so each check below reads the value that the latest draw left in
    // the builder.
    const float& scale = vshader.scatter.v[23];
    camera->depth_scale = 4000.0f;
    sys3d.blend_override_value = 7;
    auto p = plane_with_materials({0, 1}, 2);
    // Sorted, so that material 1 makes the last run and its requests are what remains after the
    // draw. Its kind 33 gives 4000 / 2000 = 2, and once the kind is 1 again the scale has to
    // return to 1.
    p->sort_by_material(true);
    p->materials[1].shading_kind = 33;
    p->materials[1].material_flags = PlaneMaterial::flag_light_map;
    p->flags2 = 0x02;
    sys3d.light_map_allowed = 0;
    p->draw(camera, 1);
    EXPECT_FLOAT_EQ(scale, 2.0f); // the last run's kind 33: depth scale / 2000
    // The request follows the material flag alone. It becomes an active light map only if the
    // device layer allows it, as the second draw shows.
    EXPECT_EQ(sys3d.light_map_requested, 1);
    EXPECT_EQ(sys3d.light_map, 0); // not allowed by the device layer
    EXPECT_EQ(sys3d.blend_override_pending, 7);
    sys3d.light_map_allowed = 1;
    p->draw(camera, 1);
    EXPECT_EQ(sys3d.light_map, 1);
    p->materials[1].shading_kind = 1;
    p->draw(camera, 1);
    EXPECT_FLOAT_EQ(scale, 1.0f);
}

// ---- the variants

TEST_F(PlaneDrawTest, ShadingKindDrawKeepsTheRunsOfMatchingMaterials)
{
    // Filter 5 is compared with the whole kind, so 0x20005 does not match it. 0x2000000 picks the
    // kinds that have something above their low 16 bits, 0x10000 and 0x20005. 0 and 0x3000001 let
    // all four materials through, and 7 finds none.
    const struct
    {
        int32_t filter;
        Runs drawn;
    } cases[] = {
        {0x2000000, {{3, 1}, {6, 1}}},
        {5, {{0, 1}}},
        {0, {{0, 1}, {3, 1}, {6, 1}, {9, 1}}},
        {0x3000001, {{0, 1}, {3, 1}, {6, 1}, {9, 1}}},
        {7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        auto p = plane_with_materials({0, 1, 2, 3}, 4);
        p->materials[0].shading_kind = 5;
        p->materials[1].shading_kind = 0x10000;
        p->materials[2].shading_kind = 0x20005;
        p->materials[3].shading_kind = 1;
        p->sort_by_material(true);
        // Empties the list but keeps draws_seen, since the device's counter runs on through all
        // rows.
        s.draws.clear();
        p->draw_shading_kind(camera, 1, c.filter);
        s.collect();
        EXPECT_EQ(runs(), c.drawn);
    }
}

TEST_F(PlaneDrawTest, RangeDrawTakesTheOverridesStatesButItsOwnTextures)
{
    auto p = plane_with_materials({0, 1, 2}, 3);
    p->materials[2].pass = 2; // so that the plane has an alpha pass
    Texture* own[3] = {texture("A"), texture("B"), texture("C")};
    for (int i = 0; i < 3; ++i) {
        p->materials[i].set_texture(0, own[i]);
        // The material took its own reference in set_texture, so the test's can go at once.
        texture_mgr.release(own[i]);
    }
    p->sort_by_material(true);
    Texture* other = texture("O");
    PlaneMaterial o;
    o.init();
    o.blend_mode = 10;
    o.pass = 2;
    o.set_texture(0, other);

    // The override's pass decides whether anything is drawn, not that of material 1, which is in
    // pass 1.
    p->draw_range(camera, 1, 1, &o, true);
    EXPECT_EQ(stats().draw_calls, 0u); // the override belongs to pass 2
    p->draw_range(camera, 2, 1, &o, true);
    s.collect();
    EXPECT_EQ(runs(), (Runs{{3, 1}}));
    ASSERT_EQ(s.blend.size(), 1u);
    // The blend mode is the override's 10, while the texture on stage 0 is material 1's own and
    // not the override's.
    EXPECT_EQ(s.blend[0], 10u);
    EXPECT_EQ(s.texture0[0], own[1]->base);

    // This material belongs to no plane that would clean up after it, so its texture reference is
    // given back by hand before the test drops its own.
    o.release_textures();
    texture_mgr.release(other);
}

TEST_F(PlaneDrawTest, RangeDrawStartsWhereTheMaterialBeforeEnds)
{
    // Sorted, the materials end after triangles 2, 3 and 5. Material 1 therefore starts at
    // triangle 2, index 6, and material 2 at triangle 3, index 9, with 5 - 3 = 2 triangles.
    auto p = plane_with_materials({0, 0, 1, 2, 2}, 3);
    p->sort_by_material(true);
    const struct
    {
        int material;
        Runs drawn;
    } cases[] = {{0, {{0, 2}}}, {1, {{6, 1}}}, {2, {{9, 2}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        s.draws.clear();
        p->draw_range(camera, 1, c.material, nullptr, false);
        s.collect();
        EXPECT_EQ(runs(), c.drawn);
    }
}

TEST_F(PlaneDrawTest, RangeDrawOfAnEmptyMaterialDrawsNothing)
{
    // No triangle uses material 1, so its range ends where material 0's does and has a length of
    // 0. The draw has to stop there and not send a call without primitives.
    auto p = plane_with_materials({0, 2, 2}, 3);
    p->sort_by_material(true);
    p->draw_range(camera, 1, 1, nullptr, true);
    EXPECT_EQ(stats().draw_calls, 0u);
}

TEST_F(PlaneDrawTest, TextureDrawBindsOnlyWhenAsked)
{
    auto a = plane_with_materials({0, 1}, 2);
    auto b = plane_with_materials({0, 1}, 2);
    a->sort_by_material(true);
    b->sort_by_material(true);
    Texture* t = texture("T");
    b->materials[1].set_texture(0, t);
    texture_mgr.release(t);

    // Leaves a's buffers bound. The next draw, told not to bind, takes its range and texture from
    // b but its vertices from a, so a caller who passes false must have bound the right buffers
    // before.
    a->draw(camera, 1);
    b->draw_material_textures(camera, 1, 1, false);
    EXPECT_EQ(stats().last_draw.vertex_buffer, a->vertex_buffer);
    EXPECT_EQ(stats().last_draw.start, 3u);
    EXPECT_EQ(sys3d.stage_texture[0], t->base);
    b->draw_material_textures(camera, 1, 1, true);
    EXPECT_EQ(stats().last_draw.vertex_buffer, b->vertex_buffer);
    EXPECT_EQ(stats().draw_errors, 0u);
}

TEST_F(PlaneDrawTest, FirstMaterialDrawInTheShadowPassRestoresTheLights)
{
    auto p = plane_with_materials({0, 1, 1}, 2);
    p->sort_by_material(true);
    p->draw(camera, 1); // binds the buffers
    camera->in_shadow_pass = 1;
    game_settings.cfg.effect_a = 1;
    p->min_setting_a = 1;
    s.lights_off_at_draw = 0;
    reset_stats();
    // Draws the whole plane in one call from index 0, all three triangles of both materials, and
    // sets no material state. The counters after it stay at one call when the plane's setting goes
    // to 0 and shuts it out.
    p->draw_first_material(camera, 1, 0);
    EXPECT_EQ(stats().draw_calls, 1u);
    EXPECT_EQ(stats().last_draw.start, 0u);
    EXPECT_EQ(stats().last_draw.primitive_count, 3u);
    EXPECT_EQ(stats().material_sets, 0u); // no material states
    EXPECT_EQ(s.lights_off_at_draw, 1);
    EXPECT_EQ(view.scene.lights_suspended, 0);

    p->min_setting_a = 0;
    p->draw_first_material(camera, 1, 0);
    EXPECT_EQ(stats().draw_calls, 1u);
    EXPECT_EQ(s.lights_off_at_draw, 1);
}

TEST_F(PlaneDrawTest, QuickDrawSetsOnlyTheLightingMaterialAndTint)
{
    auto p = plane_with_materials({0, 1}, 2);
    p->sort_by_material(true);
    p->materials[1].diffuse = 0xFF00FF00;
    p->materials[1].blend_mode = 10;
    p->materials[1].tint = 0x80FFFFFF;
    p->flags |= Plane::flag_tint;
    p->tint = 0xFF808080;
    p->draw(camera, 1);
    // Set to a value other than the material's 10, so that a quick draw that did set the draw
    // words would be noticed.
    sys3d.pending.blend_mode = 0;
    p->tint = 0xFF404040;
    reset_stats();
    p->draw_material_quick(camera, 1, 1, nullptr, 0);
    EXPECT_EQ(stats().draw_calls, 1u);
    EXPECT_EQ(stats().last_draw.start, 3u);
    D3DMATERIAL9 m{};
    dev->GetMaterial(&m);
    EXPECT_FLOAT_EQ(m.Diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(m.Diffuse.r, 0.0f);
    // Material tint and plane tint are multiplied per channel: alpha 0x80 with 0xFF stays 0x80,
    // and 0xFF with 0x40 gives 0x40. The plane's tint was changed after the full draw, so the
    // quick draw has to read it anew.
    EXPECT_EQ(sys3d.pending.texture_factor, 0x80404040u);
    EXPECT_EQ(sys3d.pending.blend_mode, 0u); // no draw words
}

// ---- repeated draws

// A scene of planes drawn in some passes, with what it changes between two
// frames, and the device-layer switches it draws under.
struct RepeatCase
{
    const char* name;
    // For each pass in this order, all planes of the scene are drawn before the next pass begins.
    std::vector<int> passes;
    std::function<void(std::vector<std::unique_ptr<Plane>>&, Texture* a, Texture* b)> build;
    std::function<void(std::vector<std::unique_ptr<Plane>>&, Texture* a, Texture* b)> change;
    // Runs before every frame, as the last step of restart(), which clears the light-map switches.
    // What build sets happens once per set of planes.
    std::function<void()> switches;
    // The change shows in the device calls: the frame after it differs.
    bool changes_calls = false;
};

// Two run materials, the second alpha-tested, on planes placed apart.
std::unique_ptr<Plane> two_run_plane(float x)
{
    // After the sort, materials 0 and 1 have two triangles each, so the plane draws two runs.
    auto p = plane_with_materials({0, 1, 0, 1}, 2);
    p->sort_by_material(true);
    p->materials[1].blend_mode = 1;
    p->frames[0].local._41 = x;
    p->frames[0].dirty = 1;
    return p;
}

class PlaneRepeatDrawTest : public PlaneDrawTest
{
protected:
    // The device layer back at its start, as before a first frame.
    void restart(const RepeatCase& c)
    {
        // The start record reads the device's texture factor.
        dev->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
        // Every frame has to start from the same known state. If the states of the frame before
        // were still in force, calls that change nothing could be left out, and equal scenes would
        // give different logs.
        sys3d.reset_draw_state();
        sys3d.init_draw_state();
        sys3d.world_matrix_state = 0;
        sys3d.light_map_requested = sys3d.light_map_allowed = 0;
        sys3d.light_map = sys3d.light_map_applied = 0;
        camera->fog_applied = camera->fog_disabled = camera->clip_applies = 0;
        camera->counted_planes = camera->glow_count = 0;
        if (c.switches)
            c.switches();
    }

    // The device calls of one frame, then what the camera counted.
    std::vector<std::string> frame(CallRecordingDevice& rec,
                                   std::vector<std::unique_ptr<Plane>>& planes, const RepeatCase& c)
    {
        // The restart makes device calls of its own, so it comes before the log is emptied and
        // recording begins.
        restart(c);
        rec.clear();
        rec.recording = true;
        for (int pass : c.passes)
            for (auto& p : planes)
                p->draw(camera, pass);
        rec.recording = false;
        std::vector<std::string> log = rec.log;
        // The camera's counters are no device calls, so they go into the log as one extra line.
        // Comparing two logs then covers them too.
        log.push_back("camera " + std::to_string(camera->fog_applied) + " " +
                      std::to_string(camera->fog_disabled) + " " +
                      std::to_string(camera->clip_applies) + " " +
                      std::to_string(camera->counted_planes) + " " +
                      std::to_string(camera->glow_count));
        return log;
    }
};

TEST_F(PlaneRepeatDrawTest, RepeatedDrawsSendWhatFirstDrawsOfTheSameScenesSend)
{
    auto none = [](std::vector<std::unique_ptr<Plane>>&, Texture*, Texture*) {};
    const RepeatCase cases[] = {
        {"two runs a plane",
         {1},
         [](auto& ps, Texture*, Texture*) {
             for (int i = 0; i < 3; ++i)
                 ps.push_back(two_run_plane(float(i)));
         },
         none,
         nullptr},
        {"textures, colours, filters and options",
         {1, 2},
         [](auto& ps, Texture* a, Texture* b) {
             auto p = plane_with_materials({0, 0, 1, 0}, 2);
             p->materials[0].set_texture(0, a);
             p->materials[0].diffuse = 0xFF102030;
             p->materials[0].filter_group = 2;
             p->materials[0].options = 0x1011;
             p->materials[1].set_texture(1, b);
             p->materials[1].shading_kind = 3;
             p->materials[1].specular = 0x80808080;
             p->materials[1].power = 7.0f;
             ps.push_back(std::move(p));
             ps.push_back(two_run_plane(2.0f));
         },
         none,
         nullptr},
        {"tint, blending, glow and a counted light-mapped plane",
         {1, 2, 3},
         [](auto& ps, Texture* a, Texture*) {
             auto p = two_run_plane(1.0f);
             p->flags |= Plane::flag_tint;
             p->tint = 0xC0808080;
             p->materials[0].tint = 0x80FF40FF;
             p->materials[1].pass = 2;
             p->materials[1].blend_mode = 10;
             p->materials[1].material_flags = PlaneMaterial::flag_glow_pass;
             // The pass was changed after the plane was sorted, so its alpha flag is brought up to
             // date before it is drawn in pass 2.
             p->update_alpha_flag();
             ps.push_back(std::move(p));
             auto q = two_run_plane(3.0f);
             q->flags2 = 0x03;
             q->materials[0].material_flags = PlaneMaterial::flag_light_map;
             q->materials[1].set_texture(0, a);
             ps.push_back(std::move(q));
         },
         none,
         [] { sys3d.light_map_allowed = 1; }},
        {"a default material and a world-space plane",
         {1},
         [](auto& ps, Texture*, Texture*) {
             ps.push_back(plane_with_materials({0, 4}, 2));
             auto w = two_run_plane(5.0f);
             w->world_space = 1;
             ps.push_back(std::move(w));
             ps.push_back(two_run_plane(6.0f));
         },
         none,
         nullptr},
        {"plane and camera feature flags, fog and a blend override",
         {1},
         [](auto& ps, Texture*, Texture*) {
             auto p = two_run_plane(1.0f);
             p->flags |= 0x08 | 0x20;
             ps.push_back(std::move(p));
             ps.push_back(two_run_plane(2.0f));
         },
         none,
         [] {
             camera->set_fog_enabled(true);
             camera->set_fog_mode(0x0C);
             sys3d.blend_override_value = 2;
         }},
        {"materials changed between the frames",
         {1, 2},
         [](auto& ps, Texture* a, Texture*) {
             for (int i = 0; i < 3; ++i) {
                 ps.push_back(two_run_plane(float(i)));
                 ps.back()->materials[0].set_texture(0, a);
             }
         },
         [](auto& ps, Texture*, Texture* b) {
             ps[0]->materials[0].blend_mode = 10;
             ps[0]->materials[1].diffuse = 0xFF00FF00;
             ps[1]->materials[0].set_texture(0, b);
             ps[1]->materials[1].pass = 2;
             ps[1]->update_alpha_flag();
             ps[2]->materials[1].options = 0x0102;
             ps[2]->materials[0].shading_kind = 2;
         },
         nullptr,
         true},
        {"planes moved, tinted and rebuilt between the frames",
         {1},
         [](auto& ps, Texture*, Texture*) {
             for (int i = 0; i < 3; ++i)
                 ps.push_back(two_run_plane(float(i)));
         },
         [](auto& ps, Texture*, Texture*) {
             ps[0]->frames[0].local._42 = 4.0f;
             ps[0]->frames[0].dirty = 1;
             ps[1]->flags |= Plane::flag_tint;
             ps[1]->tint = 0x80FFFFFF;
             // Triangle 3 moves from material 1 to material 0, so the runs change from two and two
             // triangles to three and one. The sort afterwards renews the ranges that the draw
             // relies on.
             ps[2]->set_triangle(3, 0, 4, 5, 6);
             ps[2]->sort_by_material(true);
         },
         nullptr,
         true},
        // The planes stay as they are; what the draw reads around them
        // (fog, the blend override, the light-map switch, the advanced
        // shading option, the camera's reflections) changes.
        {"fog, overrides and switches changed between the frames",
         {1, 2},
         [](auto& ps, Texture* a, Texture*) {
             // These switches are shared and not part of the planes. The build step puts them back
             // first, because the scene is built a second time after the change step has already
             // turned them.
             camera->set_fog_enabled(false);
             camera->set_reflections(0);
             sys3d.blend_override_value = 0;
             sys3d.light_map_allowed = 0;
             sys3d.advanced_shading = 1;
             auto p = two_run_plane(1.0f);
             // Its tint stage is there only with the advanced shading.
             p->flags |= Plane::flag_tint;
             p->tint = 0xC0808080;
             p->materials[1].shading_kind = 12;
             p->materials[1].set_texture(0, a);
             ps.push_back(std::move(p));
             auto q = two_run_plane(2.0f);
             q->flags2 = 0x02;
             q->materials[0].material_flags = PlaneMaterial::flag_light_map;
             ps.push_back(std::move(q));
             ps.push_back(two_run_plane(3.0f));
         },
         [](auto&, Texture*, Texture*) {
             camera->set_fog_enabled(true);
             camera->set_fog_mode(0x0C);
             camera->set_reflections(1);
             sys3d.blend_override_value = 2;
             sys3d.light_map_allowed = 1;
             sys3d.advanced_shading = 0;
         },
         nullptr,
         true},
    };
    // Static, so that the builder callback can return its address without capturing it.
    static const VShaderEntry entry = {7, nullptr, nullptr};
    for (int shaders = 0; shaders < 3; ++shaders) {
        for (const RepeatCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", shader builder " << shaders);
            // None, one without shaders, one that answers a shader.
            sys3d.vshader = shaders == 0 ? nullptr : &vshader;
            vshader.entry = nullptr;
            if (shaders == 2)
                vshader.entry = [](uint8_t) { return &entry; };
            Texture* a = texture("first");
            Texture* b = texture("second");
            CallRecordingDevice rec(dev);
            // From here on the planes' device calls pass through the recorder. The real device has
            // to be back before the recorder goes out of scope at the end of the round.
            sys3d.device = &rec;

            // The warm planes are drawn before and after their change; the fresh ones get the same
            // build and change but are drawn for the first time afterwards. If a plane kept
            // something from its first draw that the change made stale, the two logs would differ.
            std::vector<std::unique_ptr<Plane>> warm, fresh;
            c.build(warm, a, b);
            const std::vector<std::string> before = frame(rec, warm, c);
            c.change(warm, a, b);
            const std::vector<std::string> again = frame(rec, warm, c);
            // Drawn again with no change in between, to check that reuse after the change gives
            // the same calls as well.
            const std::vector<std::string> third = frame(rec, warm, c);

            c.build(fresh, a, b);
            c.change(fresh, a, b);
            const std::vector<std::string> first = frame(rec, fresh, c);

            sys3d.device = dev;
            // The camera line is in the log in any case, so more than one entry means that the
            // scene really made device calls.
            EXPECT_GT(first.size(), 1u);
            EXPECT_EQ(again, first);
            EXPECT_EQ(third, first);
            if (c.changes_calls)
                EXPECT_NE(before, first);
            // The planes go before the test's two texture references do, and after the real device
            // has been put back.
            warm.clear();
            fresh.clear();
            texture_mgr.release(a);
            texture_mgr.release(b);
        }
    }
    // The loop and the last case leave shared settings changed; they are set back for the tests
    // that follow.
    sys3d.vshader = &vshader;
    sys3d.blend_override_value = 0;
    sys3d.advanced_shading = 1;
}

} // namespace
