// The model reader on the demo pack's models, which mkpack writes from
// their geometry with writers of its own.
#include "PlaneTestPlanes.h"

#include "en3d/BoneTree.h"
#include "en3d/Model.h"
#include "en3d/ModelDefaults.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Skin.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Reslx.h"
#include "support/Bytes.h"
#include "support/NullSys3D.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace plane_test;

// Loads static, skinned and sprite models through Model and checks the planes, bounds and
// companions that result. Most tests run the same load twice, at once and step by step, because
// the two ways share most results but differ in a few that are pinned down here. Geometry is
// compared by corner values, and the size of a box tells which file a plane was read from. The
// fixture starts the global services a load relies on and stops them afterwards, so each test
// begins from the same state. Inputs are demo pack files, or files copied, written or built by the
// recipe tool in a temporary directory.
const std::string models = std::string(TAVRIN_DEMO_PACK_DIR) + "/MODEL/";

// Counts calls of error_handler.before_box. SetUp clears it once per test, so a test that counts
// reports for several loads must set it back to 0 before each of them.
int boxes_shown = 0;

// A triangle by its corners' positions and normals, so that readers that
// number vertices differently still compare equal.
using Corners = std::array<float, 18>;

// Two planes give equal lists when they hold the same triangles in whatever order. The floats are
// compared exactly, so readers must agree to the last bit.
std::vector<Corners> corners(const Plane& p)
{
    std::vector<Corners> out;
    const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
    for (int32_t t = 0; t < p.primitive_count; ++t) {
        Corners c{};
        // Runs from 0 to 17 within one triangle: three corners of six floats each, which fills the
        // array exactly.
        size_t k = 0;
        for (uint16_t i : {p.indices[t].a, p.indices[t].b, p.indices[t].c})
            for (float f :
                 {v[i].pos.x, v[i].pos.y, v[i].pos.z, v[i].normal.x, v[i].normal.y, v[i].normal.z})
                c[k++] = f;
        out.push_back(c);
    }
    // Sorting removes the triangle order, but not the order of corners inside a triangle: (a, b,
    // c) and (b, c, a) stay different entries. A reader that starts a triangle at another corner
    // would therefore compare unequal.
    std::sort(out.begin(), out.end());
    return out;
}

// Serves as a fingerprint of the source file: the demo boxes are centred on the origin and differ
// in size, BOX.SMO reaching 1, BOX#2.SMO 2, BOX#3.SMO 3 and so on. A plane without vertices gives
// 0.
float largest_coordinate(const Plane& p)
{
    float m = 0;
    const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
    for (int32_t i = 0; i < p.vertex_count; ++i)
        m = std::max({m, std::fabs(v[i].pos.x), std::fabs(v[i].pos.y), std::fabs(v[i].pos.z)});
    return m;
}

// Drives a stepwise load to its end, as the frame loop does.
int load_stepwise(Model& m, const std::string& path, int16_t kind, int16_t variants)
{
    m.start_load(path.c_str(), kind, 0, variants);
    int steps = 0;
    // The step limit keeps a load that never becomes ready from hanging the test run; the caller's
    // check of loaded then fails instead. A load that fails also ends the loop, since is_ready()
    // means finished, not successful.
    while (!m.is_ready() && steps < 100000) {
        m.load_step();
        ++steps;
    }
    return steps;
}

// A load at once or stepwise.
void load_either(Model& m, const std::string& path, int16_t kind, int16_t variants, bool stepwise)
{
    if (stepwise)
        load_stepwise(m, path, kind, variants);
    else
        m.load(path.c_str(), kind, 0, variants);
}

// Models are locals of the test bodies, so they are destroyed before TearDown stops the services,
// while the device and the temporary directory live on as members until the fixture itself goes.
class ModelTest : public PlaneTest
{
protected:
    void SetUp() override
    {
        PlaneTest::SetUp();
        // Set anew for every test so that no change carries over. The first value, 1000, is the
        // one the detail level test finds again in lod_radius.
        model_defaults = {1000.0f, 4000, 1};
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        boxes_shown = 0;
        // The lambda needs no capture because the counter is at namespace scope. It must be
        // removed in TearDown, as error_handler outlives the test.
        error_handler.before_box = [] { ++boxes_shown; };
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The hook goes first, so nothing reported while the
        // services stop is counted.
        error_handler.before_box = nullptr;
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
        PlaneTest::TearDown();
    }
    // The demo files copied under other names.
    std::string copy(const std::string& from, const std::string& to)
    {
        // Overwriting matters where the target exists already: the test of unreadable models
        // writes BAD.SMO and then copies a good box over it, and copy_file would throw there
        // without this option.
        std::filesystem::copy_file(models + from, dir / to,
                                   std::filesystem::copy_options::overwrite_existing);
        return dir / to;
    }
    NullSys3D device;
    TempDir dir;
};

TEST_F(ModelTest, EveryStaticVersionOfTheBoxReadsAsTheSameBox)
{
    // The reference is first checked against the geometry of a cube from -1 to 1, and then becomes
    // the standard for the other versions. BOX.SMO is in that list again so that its stepwise load
    // is compared too.
    Model reference;
    reference.load((models + "BOX.SMO").c_str(), Model::kind_static, 0, 0);
    ASSERT_EQ(reference.loaded, 1);
    ASSERT_NE(reference.plane, nullptr);
    const Plane& p = *reference.plane;
    EXPECT_EQ(p.material_count, 6);
    ASSERT_EQ(p.primitive_count, 12);
    EXPECT_STREQ(reference.name, "BOX");
    // Every triangle lies on its face, facing out, and covers half of it.
    const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
    for (int32_t t = 0; t < p.primitive_count; ++t) {
        const PlaneVertex1& a = v[p.indices[t].a];
        const PlaneVertex1& b = v[p.indices[t].b];
        const PlaneVertex1& c = v[p.indices[t].c];
        const D3DVECTOR n = a.normal;
        // On a cube of half size 1, a point of a face has dot product 1 with that face's outward
        // normal: corner (1, 1, -1) with normal (1, 0, 0) gives 1. An inward normal would give -1.
        // The first corner's normal is used for all three, so a triangle across two faces fails.
        for (const PlaneVertex1* x : {&a, &b, &c})
            EXPECT_FLOAT_EQ(x->pos.x * n.x + x->pos.y * n.y + x->pos.z * n.z, 1.0f);
        const D3DVECTOR e1{b.pos.x - a.pos.x, b.pos.y - a.pos.y, b.pos.z - a.pos.z};
        const D3DVECTOR e2{c.pos.x - a.pos.x, c.pos.y - a.pos.y, c.pos.z - a.pos.z};
        const D3DVECTOR cr{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                           e1.x * e2.y - e1.y * e2.x};
        // Half the length of the cross product is the triangle's area. A face is 2 x 2 = 4, so
        // each of its two triangles must cover 2.
        EXPECT_FLOAT_EQ(std::sqrt(cr.x * cr.x + cr.y * cr.y + cr.z * cr.z) / 2, 2.0f);
    }
    EXPECT_EQ(reference.sphere_from_vertices, 1);
    // The sphere is held as centre x, y, z and then radius. The farthest point of the cube is a
    // corner such as (1, 1, 1), at a distance of sqrt(3), about 1.732.
    EXPECT_NEAR(reference.sphere[3], std::sqrt(3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(reference.sphere[0], 0.0f);
    const std::vector<Corners> want = corners(p);

    for (const char* file : {"BOX.SMO", "BOX_V0.SMO", "BOX_V50.SMO", "BOX_V501.SMO"}) {
        SCOPED_TRACE(file);
        Model once;
        once.load((models + file).c_str(), Model::kind_static, 0, 0);
        ASSERT_EQ(once.loaded, 1);
        EXPECT_EQ(corners(*once.plane), want);
        EXPECT_EQ(once.plane->changed, 0);
        Model stepped;
        load_stepwise(stepped, models + file, Model::kind_static, 0);
        ASSERT_EQ(stepped.loaded, 1);
        EXPECT_EQ(corners(*stepped.plane), want);
        EXPECT_FLOAT_EQ(stepped.sphere[3], once.sphere[3]);
        EXPECT_EQ(stepped.files[0], nullptr); // closed at the end
        EXPECT_EQ(stepped.static_state, nullptr);
    }
}

// A recipe's box between two corners: every triangle on a face of the box,
// facing out, the faces covering its whole surface.
TEST_F(ModelTest, ARecipeBoxSpansItsCornersFacingOut)
{
    // The six numbers are two opposite corners, (0, -8, 4) and (96, 32, 40), which return below as
    // lo and hi. The box is deliberately not centred, so mixed-up axes or signs show.
    dir.write("boxes.mdl", "# a desk\nbox DESK.SMO 0 -8 4 96 32 40 DESK.TGA\n");
    // The / binds tighter than +, so the recipe's full path is formed before it is joined in. The
    // quotes keep a directory name with spaces as one argument to the shell.
    const std::string cmd =
        std::string(TAVRIN_MKPACK) + " model '" + dir.path() + "' '" + dir / "boxes.mdl" + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Model m;
    m.load((dir / "DESK.SMO").c_str(), Model::kind_static, 0, 0);
    ASSERT_EQ(m.loaded, 1);
    ASSERT_NE(m.plane, nullptr);
    const Plane& p = *m.plane;
    ASSERT_EQ(p.primitive_count, 12);
    const float lo[3] = {0, -8, 4}, hi[3] = {96, 32, 40};
    float area = 0;
    const auto* v = static_cast<const PlaneVertex1*>(p.vertex_array(1));
    for (int32_t t = 0; t < p.primitive_count; ++t) {
        const PlaneVertex1& a = v[p.indices[t].a];
        const PlaneVertex1& b = v[p.indices[t].b];
        const PlaneVertex1& c = v[p.indices[t].c];
        const float n[3] = {a.normal.x, a.normal.y, a.normal.z};
        // Picks the axis the face is perpendicular to, which relies on normals along one axis. For
        // normal (0, -1, 0) the axis is 1 and the sign is negative, so all three corners must have
        // y = lo[1] = -8.
        const int axis = n[0] != 0 ? 0 : n[1] != 0 ? 1 : 2;
        for (const PlaneVertex1* x : {&a, &b, &c}) {
            const float pos[3] = {x->pos.x, x->pos.y, x->pos.z};
            EXPECT_FLOAT_EQ(pos[axis], n[axis] > 0 ? hi[axis] : lo[axis]);
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(pos[i], lo[i]);
                EXPECT_LE(pos[i], hi[i]);
            }
        }
        const D3DVECTOR e1{b.pos.x - a.pos.x, b.pos.y - a.pos.y, b.pos.z - a.pos.z};
        const D3DVECTOR e2{c.pos.x - a.pos.x, c.pos.y - a.pos.y, c.pos.z - a.pos.z};
        const D3DVECTOR cr{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                           e1.x * e2.y - e1.y * e2.x};
        // Counter-clockwise seen from outside: the cross product points out.
        EXPECT_GT(cr.x * n[0] + cr.y * n[1] + cr.z * n[2], 0.0f) << t;
        area += std::sqrt(cr.x * cr.x + cr.y * cr.y + cr.z * cr.z) / 2;
    }
    // The sides are 96, 40 and 36 long, so the surface is 2 x (3840 + 3456 + 1440) = 17472.
    // Together with the checks that each corner lies on its face, a missing or degenerate triangle
    // shows up as too small a sum.
    EXPECT_FLOAT_EQ(area, 2 * (96 * 40 + 96 * 36 + 40 * 36));
}

// A recipe's dyebox reads as the same box with every material dyeable;
// a plain box has none that takes a dye.
TEST_F(ModelTest, ARecipeDyeboxHasOnlyDyeableMaterials)
{
    // Both boxes have the same corners and texture, so a difference in the flags can come only
    // from the keyword.
    dir.write("boxes.mdl", "box PLAIN.SMO -8 -8 0 8 8 8 DESK.TGA\n"
                           "dyebox SOFA.SMO -8 -8 0 8 8 8 DESK.TGA\n");
    const std::string cmd =
        std::string(TAVRIN_MKPACK) + " model '" + dir.path() + "' '" + dir / "boxes.mdl" + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* file : {"PLAIN.SMO", "SOFA.SMO"}) {
        SCOPED_TRACE(file);
        const bool dyeable = std::strcmp(file, "SOFA.SMO") == 0;
        Model m;
        m.load((dir / file).c_str(), Model::kind_static, 0, 0);
        ASSERT_EQ(m.loaded, 1);
        ASSERT_NE(m.plane, nullptr);
        const Plane& p = *m.plane;
        EXPECT_EQ(p.primitive_count, 12);
        ASSERT_EQ(p.material_count, 6);
        // Checked in both directions: bit 0x04 must be set on all six materials of SOFA.SMO and
        // clear on all six of PLAIN.SMO.
        for (int32_t i = 0; i < p.material_count; ++i)
            EXPECT_EQ((p.materials[i].material_flags & 0x04) != 0, dyeable) << i;
    }
}

// Bit l - 1 of the variants asks for level l, which is read from the file numbered l + 1. So 0x0A,
// binary 1010, asks for levels 2 and 4, and these come from BOX#3.SMO and BOX#5.SMO.
TEST_F(ModelTest, DetailLevelFilesByVariantFlags)
{
    struct Case
    {
        int16_t variants;
        std::vector<int> levels; // present, 1 to 4
    };
    const Case cases[] = {{0x0F, {1, 2, 3, 4}}, {0x02, {2}}, {0x0A, {2, 4}}, {0x00, {}}};
    for (const Case& c : cases) {
        for (bool stepwise : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.variants << (stepwise ? " stepwise" : ""));
            Model m;
            load_either(m, models + "BOX.SMO", Model::kind_static, c.variants, stepwise);
            ASSERT_EQ(m.loaded, 1);
            // This is the number of levels present, not the highest one: 0x0A gives 2 although the
            // last filled slot is the fourth.
            EXPECT_EQ(m.plane->lod_count, int(c.levels.size()));
            EXPECT_FLOAT_EQ(m.plane->lod_radius, 1000.0f); // radius 1.7 is below it
            for (int l = 1; l <= 4; ++l) {
                // Level l sits in slot l - 1 and a level that was not asked for leaves its slot
                // null, so the slots can have gaps and a loop over them must test each pointer.
                const Plane* lp = m.plane->lod_planes[l - 1];
                const bool want = std::find(c.levels.begin(), c.levels.end(), l) != c.levels.end();
                ASSERT_EQ(lp != nullptr, want) << "level " << l;
                if (!lp)
                    continue;
                EXPECT_FLOAT_EQ(largest_coordinate(*lp), float(1 + l));
                // The same pointer, not an equal copy: a level uses the frames of the main plane
                // and moves with them.
                EXPECT_EQ(lp->frames, m.plane->frames);
                EXPECT_EQ(lp->primitive_count, 12);
            }
            // The main plane's sphere does not follow its levels.
            EXPECT_NEAR(m.sphere[3], std::sqrt(3.0f), 1e-5f);
        }
    }
}

TEST_F(ModelTest, AHashInTheNameIsTheBaseLevelOnlyAtOnce)
{
    copy("BOX#3.SMO", "CHAIR#3.SMO");
    copy("BOX#4.SMO", "CHAIR#4.SMO");
    copy("BOX#5.SMO", "CHAIR#5.SMO");
    // Level file 2 is provided on purpose. The empty first slot below then shows that a level
    // finer than the base is skipped, not that its file was missing.
    copy("BOX#2.SMO", "CHAIR#2.SMO");
    const std::string path = dir / "CHAIR#3.SMO";
    Model once;
    once.load(path.c_str(), Model::kind_static, 0, 0x0F);
    ASSERT_EQ(once.loaded, 1);
    EXPECT_STREQ(once.name, "CHAIR");
    // The size 3 shows that CHAIR#3 became the main plane. Its own level is not loaded a second
    // time, hence the empty second slot, and the files 4 and 5 fill slots 2 and 3.
    EXPECT_FLOAT_EQ(largest_coordinate(*once.plane), 3.0f);
    EXPECT_EQ(once.plane->lod_planes[0], nullptr);
    EXPECT_EQ(once.plane->lod_planes[1], nullptr);
    ASSERT_NE(once.plane->lod_planes[2], nullptr);
    EXPECT_FLOAT_EQ(largest_coordinate(*once.plane->lod_planes[2]), 4.0f);
    ASSERT_NE(once.plane->lod_planes[3], nullptr);
    EXPECT_EQ(once.plane->lod_count, 2);

    // Stepwise the whole file name is the name, and its levels are
    // CHAIR#3#2 .. CHAIR#3#5, which do not exist.
    Model stepped;
    load_stepwise(stepped, path, Model::kind_static, 0x0F);
    ASSERT_EQ(stepped.loaded, 1);
    EXPECT_STREQ(stepped.name, "CHAIR#3");
    EXPECT_EQ(stepped.plane->lod_count, 0);
    for (const Plane* l : stepped.plane->lod_planes)
        EXPECT_EQ(l, nullptr);
}

TEST_F(ModelTest, LevelsOfTheBaseFileCountOnlyStepwise)
{
    // PLANE.SMO holds one detail level of its own.
    Model once;
    once.load((models + "PLANE.SMO").c_str(), Model::kind_static, 0, 0);
    ASSERT_EQ(once.loaded, 1);
    ASSERT_NE(once.plane->lod_planes[0], nullptr);
    // After a load at once, the level held in the file sits in slot 0 but is not counted. Code
    // that goes by lod_count alone would pass over it.
    EXPECT_EQ(once.plane->lod_count, 0);
    Model stepped;
    load_stepwise(stepped, models + "PLANE.SMO", Model::kind_static, 0);
    ASSERT_EQ(stepped.loaded, 1);
    EXPECT_EQ(stepped.plane->lod_count, 1);
    EXPECT_EQ(corners(*stepped.plane), corners(*once.plane));
    EXPECT_EQ(corners(*stepped.plane->lod_planes[0]), corners(*once.plane->lod_planes[0]));
    EXPECT_EQ(stepped.plane->lod_planes[0]->primitive_count, 2);
    EXPECT_EQ(once.plane->primitive_count, 8);
}

TEST_F(ModelTest, AlternateAndShadowVolumeCompanions)
{
    const std::string path = copy("BOX.SMO", "CRATE.SMO");
    // The larger box stands in for the alternate plane, so that its size, 2 against 1, tells it
    // from the main plane.
    copy("BOX#2.SMO", "CRATE#S.SMO");
    copy("BOX.SMO", "CRATE#V.SMO");
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        boxes_shown = 0;
        Model m;
        // The two bits of 0x300 ask for both companions in one load, #S for skinned_plane() and #V
        // for untextured_copy().
        load_either(m, path, Model::kind_static, 0x300, stepwise);
        ASSERT_EQ(m.loaded, 1);
        const Plane* alt = m.plane->skinned_plane();
        ASSERT_NE(alt, nullptr);
        EXPECT_FLOAT_EQ(largest_coordinate(*alt), 2.0f);
        EXPECT_EQ(alt->dynamic, 1);
        EXPECT_EQ(alt->frames, m.plane->frames);
        // Six materials: reported, and used all the same.
        const Plane* sv = m.plane->untextured_copy();
        ASSERT_NE(sv, nullptr);
        EXPECT_EQ(boxes_shown, 1);
        ASSERT_EQ(sv->material_count, 6);
        for (int32_t i = 0; i < sv->material_count; ++i) {
            EXPECT_EQ(sv->materials[i].blend_mode, 24);
            EXPECT_EQ(sv->materials[i].shading_kind, 1);
            for (const Texture* t : sv->materials[i].textures)
                EXPECT_EQ(t, nullptr);
        }
    }
    // Without the flags the companions are not read.
    Model plain;
    plain.load(path.c_str(), Model::kind_static, 0, 0);
    EXPECT_EQ(plain.plane->skinned_plane(), nullptr);
    EXPECT_EQ(plain.plane->untextured_copy(), nullptr);
}

TEST_F(ModelTest, AModelThatDoesNotReadStaysEmpty)
{
    const std::string box = contents(models + "BOX.SMO");
    struct Case
    {
        const char* what;
        std::string data;
    };
    // The second case replaces the first four bytes of a good file. Its length is given because
    // the literal contains zero bytes, at the first of which a plain conversion from a C string
    // would stop.
    const Case cases[] = {
        {"cut short", box.substr(0, box.size() / 2)},
        {"unknown version", std::string("\x07\0\0\0", 4) + box.substr(4)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("BAD.SMO", c.data);
        const std::string path = dir / "BAD.SMO";
        boxes_shown = 0;
        Model once;
        // Four detail levels are asked for as well, yet exactly one report is expected, the one
        // for the base file.
        once.load(path.c_str(), Model::kind_static, 0, 0x0F);
        EXPECT_EQ(once.loaded, 0);
        EXPECT_EQ(once.plane, nullptr);
        EXPECT_EQ(boxes_shown, 1); // "Error loading 3D Model : ..."
        Model stepped;
        load_stepwise(stepped, path, Model::kind_static, 0x0F);
        EXPECT_TRUE(stepped.is_ready());
        EXPECT_EQ(stepped.loaded, 0);
        EXPECT_EQ(stepped.plane, nullptr);
        // A later load reads the files again.
        copy("BOX.SMO", "BAD.SMO");
        // Uses the same Model object and the same path that has just failed, so neither may hold
        // on to the failure.
        stepped.load(path.c_str(), Model::kind_static, 0, 0);
        EXPECT_EQ(stepped.loaded, 1);
    }
    // A detail file that does not read is left out, without a message.
    const std::string path = copy("BOX.SMO", "CUT.SMO");
    dir.write("CUT#2.SMO", box.substr(0, 40));
    copy("BOX#3.SMO", "CUT#3.SMO");
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        boxes_shown = 0;
        Model m;
        // 0x03 asks for levels 1 and 2. CUT#2.SMO is only 40 bytes of a box and leaves slot 0
        // empty, while CUT#3.SMO still loads into slot 1, so the count is 1.
        load_either(m, path, Model::kind_static, 0x03, stepwise);
        ASSERT_EQ(m.loaded, 1);
        EXPECT_EQ(m.plane->lod_planes[0], nullptr);
        EXPECT_NE(m.plane->lod_planes[1], nullptr);
        EXPECT_EQ(m.plane->lod_count, 1);
        EXPECT_EQ(boxes_shown, 0);
    }
}

TEST_F(ModelTest, CancelledAndDestroyedStepwiseLoadsLeaveNothingBehind)
{
    // Breaks the load off after 0 to 11 steps, to stop it in different stages. Odd counts cancel
    // explicitly; even counts leave an unfinished load to the destructor at the end of the round.
    for (int steps = 0; steps < 12; ++steps) {
        SCOPED_TRACE(steps);
        Model m;
        m.start_load((models + "STRIP.AM1").c_str(), Model::kind_skinned, 0, 0x3FF);
        for (int k = 0; k < steps && !m.is_ready(); ++k)
            m.load_step();
        if (steps % 2)
            m.cancel_load();
        // For even counts nothing has been cancelled at this point, so this also requires that a
        // load still under way does not show a plane or skin before it is complete.
        if (!m.loaded) {
            EXPECT_EQ(m.plane, nullptr);
            EXPECT_EQ(m.skin, nullptr);
        }
    }
}

TEST_F(ModelTest, SkinnedStripWithItsBones)
{
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        Model m;
        load_either(m, models + "STRIP.AM1", Model::kind_skinned, 0, stepwise);
        ASSERT_EQ(m.loaded, 1);
        ASSERT_NE(m.skin, nullptr);
        EXPECT_EQ(m.plane->frame_count, 2);
        EXPECT_EQ(m.plane->primitive_count, 4);
        EXPECT_EQ(m.plane->dynamic, 1); // skinned by the processor
        EXPECT_EQ(m.sphere_from_vertices, 0);
        EXPECT_FLOAT_EQ(m.sphere[2], 1.0f);
        EXPECT_FLOAT_EQ(m.sphere[3], 1.5f);
        ASSERT_EQ(m.skin->vertex_count(), 6);
        EXPECT_EQ(m.skin->influence_count(2), 2);

        // The missing file is tried first, while the model has no tree yet, so the null check
        // shows that a failed read does not create one.
        EXPECT_EQ(m.read_bone_tree_file((dir / "NONE.AM3").c_str()), 0);
        EXPECT_EQ(m.bone_tree, nullptr);
        ASSERT_EQ(m.read_bone_tree_file((models + "STRIP.AM3").c_str()), 1);
        ASSERT_NE(m.bone_tree, nullptr);
        EXPECT_EQ(m.bone_tree->count, 2);
        EXPECT_EQ(m.bone_tree->parent(1), 0);
        EXPECT_EQ(m.bone_tree->bones[0].name_id, 6); // "bip01"
        EXPECT_EQ(m.bone_tree->find_bone_by_name("BIP01 SPINE1"), 1);

        // A tree of three bones does not fit the model's two: the copy returns 0 and changes
        // nothing. A tree with the same bones is accepted.
        BoneTree other;
        other.create(3);
        EXPECT_EQ(m.copy_bone_tree(other), 0);
        EXPECT_EQ(m.bone_tree->count, 2); // left as it was
        BoneTree same;
        same.copy_from(*m.bone_tree);
        EXPECT_EQ(m.copy_bone_tree(same), 1);

        EXPECT_EQ(m.link_bones(), 1);
        EXPECT_EQ(m.bones_linked, 1);
        EXPECT_EQ(m.plane->frames[1].parent, &m.plane->frames[0]);
        EXPECT_EQ(m.plane->frames[0].parent, nullptr);
        // The link is broken by hand to tell the two calls apart. With bones_linked set,
        // link_bones() still returns 1 but does not put the parent back.
        m.plane->frames[1].set_parent(nullptr);
        EXPECT_EQ(m.link_bones(), 1); // once only
        EXPECT_EQ(m.plane->frames[1].parent, nullptr);
    }
    // A refused bone file leaves no tree.
    dir.write("BAD.AM3", std::string("\xff\xff\xff\xff", 4));
    Model m;
    m.load((models + "STRIP.AM1").c_str(), Model::kind_skinned, 0, 0);
    EXPECT_EQ(m.read_bone_tree_file((dir / "BAD.AM3").c_str()), 0);
    EXPECT_EQ(m.bone_tree, nullptr);
}

TEST_F(ModelTest, ClonesAndPlanesGivenByTheCaller)
{
    Model src;
    src.load((models + "BOX.SMO").c_str(), Model::kind_static, 0, 0);
    Model clone;
    // The path supplies just the name and no such file exists; the geometry comes from the plane
    // passed in. Folder, extension and the part from # on are cut off, which leaves COPY.
    clone.load_clone("FOLDER/COPY#2.SMO", Model::kind_static, *src.plane);
    ASSERT_EQ(clone.loaded, 1);
    EXPECT_STREQ(clone.name, "COPY");
    // The clone has a Plane object of its own, and its geometry is compared through
    // source_plane().
    EXPECT_NE(clone.plane, src.plane);
    EXPECT_EQ(corners(*clone.source_plane()), corners(*src.plane));
    EXPECT_NEAR(clone.sphere[3], std::sqrt(3.0f), 1e-5f);

    Model given;
    Plane* p = make_plane(1, 4, 2, 1);
    const float sphere[4] = {1, 2, 3, 4};
    // The plane is taken over rather than copied: the same pointer comes back, and the test does
    // not delete it.
    EXPECT_EQ(given.create_from_plane(p, sphere), p);
    EXPECT_EQ(given.loaded, 1);
    EXPECT_FLOAT_EQ(given.sphere[3], 4.0f);
    // Set to 1 even though the caller supplied the sphere, so the flag alone does not tell a
    // computed sphere from a given one.
    EXPECT_EQ(given.sphere_from_vertices, 1);
    Model computed;
    computed.create_from_plane(make_plane(1, 3, 1, 1), nullptr);
    // Vertices (i, 2i, 3i) for i = 0..2: centre (1, 2, 3).
    EXPECT_FLOAT_EQ(computed.sphere[1], 2.0f);
    // With no sphere given it is computed. The end vertices (0, 0, 0) and (2, 4, 6) are equally
    // far from the centre: sqrt(1 + 4 + 9), about 3.742.
    EXPECT_FLOAT_EQ(computed.sphere[3], std::sqrt(14.0f));
}

TEST_F(ModelTest, FilesTheModelDirectoryArchivesComeFromTheArchive)
{
    // The archive holds the model as GEM.SMO and its second level; no loose
    // file of either exists. The bone file is archived too.
    dir.write("MODELS.RES", archive_bytes::reslx({{"GEM.SMO", contents(models + "BOX.SMO")},
                                                  {"GEM#2.SMO", contents(models + "BOX#2.SMO")},
                                                  {"GEM.AM3", contents(models + "STRIP.AM3")}}));
    Reslx archive;
    ASSERT_TRUE(archive.open((dir / "MODELS.RES").c_str(), 0, 0));
    RecordingServices services;
    ModelDirEntry gem{}, level{};
    gem.archive[0] = 3; // .smo
    // Member numbers count from 1 in the order the files were put into the archive: GEM.SMO is 1,
    // GEM#2.SMO is 2 and GEM.AM3 is 3. The index of the slot selects the file type, so one entry
    // serves both the model and its bone file.
    gem.member[0] = 1;
    gem.archive[3] = 3; // .am3
    gem.member[3] = 3;
    level.archive[0] = 3;
    level.member[0] = 2;
    // GEM#3.SMO contains neither pattern and gets null, which is how the second level asked for
    // below ends up neither archived nor loose.
    services.effect.model_dir = [&](const char* path) -> const ModelDirEntry* {
        const std::string p = path;
        if (p.find("GEM#2.SMO") != std::string::npos)
            return &level;
        return p.find("GEM.") != std::string::npos ? &gem : nullptr;
    };
    services.effect.model_archive = [&](int32_t n) { return n == 3 ? &archive : nullptr; };
    const std::string path = dir / "GEM.SMO";
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        Model m;
        load_either(m, path, Model::kind_static, 0x03, stepwise);
        ASSERT_EQ(m.loaded, 1);
        EXPECT_FLOAT_EQ(largest_coordinate(*m.plane), 1.0f);
        ASSERT_NE(m.plane->lod_planes[0], nullptr);
        EXPECT_FLOAT_EQ(largest_coordinate(*m.plane->lod_planes[0]), 2.0f);
        EXPECT_EQ(m.plane->lod_planes[1], nullptr); // neither archived nor loose
        EXPECT_EQ(m.read_bone_tree_file((dir / "GEM.AM3").c_str()), 1);
        EXPECT_EQ(m.bone_tree->count, 2);
    }
    // Confirms that the directory was really consulted, so the results above did not come about
    // some other way.
    EXPECT_GT(services.log.count("effect.model_dir_get_entry"), 0);
}

TEST_F(ModelTest, SpritesBecomeAFlatPlaneWithTheirBounds)
{
    dir.write("SIGN.SPR", "sprite sign {\r\n  animated yes bitmap_dir 1 pixel_length 0.5\r\n  "
                          "animation wave 1000 loop\r\n}\r\n"
                          "frame { animation wave anim_time 0 texture SHEET rect 0 0 16 16 "
                          "hotspot 8 16 }\r\n");
    const std::string path = dir / "SIGN.SPR";
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        Model m;
        load_either(m, path, Model::kind_sprite, 0, stepwise);
        ASSERT_EQ(m.loaded, 1);
        ASSERT_NE(m.sprite, nullptr);
        EXPECT_EQ(m.plane->vertex_count, 4);
        EXPECT_EQ(m.plane->primitive_count, 2);
        // The sphere does not come from the plane's vertices. Its radius is the distance from the
        // hotspot to the farthest corner of the 16 x 16 rectangle: sqrt(8 x 8 + 16 x 16) =
        // sqrt(320), about 17.9.
        EXPECT_EQ(m.sphere_from_vertices, 0);
        // The rectangle (-8, -16) to (8, 0), unscaled for the sphere.
        EXPECT_FLOAT_EQ(m.sphere[3], std::sqrt(320.0f));
        // Unlike the sphere, the box is scaled by pixel_length 0.5: x from -8 to 8 becomes -4 to
        // 4, and y from -16 to 0 becomes -8 to 0. Both z values are 1 because the plane is flat.
        const float box[6] = {-4, -8, 1, 4, 0, 1};
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(m.box[i], box[i]) << i;
    }
    // A text that is no sprite leaves the model empty.
    dir.write("NONE.SPR", "nothing here\r\n");
    Model bad;
    bad.load((dir / "NONE.SPR").c_str(), Model::kind_sprite, 0, 0);
    EXPECT_EQ(bad.loaded, 0);
    EXPECT_EQ(bad.plane, nullptr);
}

} // namespace
