/*
 * Builds ground planes from small patch grids and checks the points, triangles, normals and
 * materials that come out. The first tests fill a Grid, pass it to the fixture's build and read
 * the plane that a scene sector then holds. Another hands planes made directly to
 * adapt_terrain_materials and compares their modes and textures afterwards. The last fixture goes
 * the whole way through an archive on disk and the plane cache. The lightmap and specular
 * overrides and user_folder are shared by the whole program, so values set in one test can reach
 * the next.
 */
#include "GroundFixture.h"
#include "world/WorldSector.h"

#include "en/UserFolder.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Reslx.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

using ground_files::Grid;

namespace {

using Triangle = std::array<int32_t, 3>;

// A set, because the order in which the triangles are stored does not matter here. The order of
// the three corners does: the same corners starting from another one, or turned around, make a
// different entry.
std::set<Triangle> triangles_of(const Plane& p)
{
    std::set<Triangle> out;
    for (int32_t t = 0; t < p.primitive_count; ++t) {
        out.insert({p.indices[t].a, p.indices[t].b, p.indices[t].c});
    }
    return out;
}

class TerrainPlaneTest : public GroundTest
{
protected:
    WorldSector owner;
    void SetUp() override
    {
        GroundTest::SetUp();
        site.owner = &owner;
    }
};

TEST_F(TerrainPlaneTest, ALatticeOfTheGroupsCellsInWorldSpaceWithAlternatingDiagonals)
{
    Grid grid;
    grid.set8(1, 2, 4, 55); // blend: alpha 200
    ASSERT_EQ(build(grid), 1);
    const Plane* p = scenes[0]->plane;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->vertex_count, 9);
    ASSERT_EQ(p->primitive_count, 8);

    int32_t v[3][3];
    for (int r = 0; r <= 2; ++r) {
        for (int c = 0; c <= 2; ++c) {
            // Vertices are looked up by world position, row r at x = 1000 + 100 * r and column c
            // at y = 2000 + 100 * c, so the test does not depend on their order. A negative result
            // means none stands there.
            v[r][c] = vertex_at(*p, 1000.0f + 100.0f * float(r), 2000.0f + 100.0f * float(c));
            ASSERT_GE(v[r][c], 0) << r << ", " << c;
        }
    }
    // Cell (0, 0) is even, (0, 1) and (1, 0) odd.
    const std::set<Triangle> tris = triangles_of(*p);
    // An even cell is cut from its first corner to the opposite one, an odd cell along the other
    // diagonal. So cell (0, 1) is cut between points (0, 2) and (1, 1).
    EXPECT_TRUE(tris.count({v[0][0], v[1][0], v[1][1]}));
    EXPECT_TRUE(tris.count({v[0][0], v[1][1], v[0][1]}));
    EXPECT_TRUE(tris.count({v[0][1], v[1][1], v[0][2]}));
    EXPECT_TRUE(tris.count({v[0][2], v[1][1], v[1][2]}));
    EXPECT_TRUE(tris.count({v[1][0], v[2][0], v[1][1]}));
    EXPECT_TRUE(tris.count({v[1][1], v[2][0], v[2][1]}));

    // Texture coordinates count down from the last row and column.
    struct Uv
    {
        int r, c;
        float u, t;
    };
    // One cell is a step of 0.25: u is (2 - c) / 4 and t is (2 - r) / 4, so point (0, 0) has 0.5
    // in both.
    for (const Uv& e : {Uv{2, 2, 0.0f, 0.0f}, Uv{0, 0, 0.5f, 0.5f}, Uv{1, 2, 0.0f, 0.25f},
                        Uv{2, 0, 0.5f, 0.0f}}) {
        float u = -1, t = -1;
        uv(*p, v[e.r][e.c], u, t);
        EXPECT_FLOAT_EQ(u, e.u) << e.r << ", " << e.c;
        EXPECT_FLOAT_EQ(t, e.t) << e.r << ", " << e.c;
    }
    // The 55 written at point (1, 2) becomes alpha 255 - 55 = 200, which is 0xC8; a point left
    // alone stays opaque.
    EXPECT_EQ(colour(*p, v[1][2]), 0xC8FFFFFFu);
    EXPECT_EQ(colour(*p, v[0][0]), 0xFFFFFFFFu);
    // The plane's centre is the middle of its box.
    EXPECT_FLOAT_EQ(scenes[0]->plane_centre.x, 1100.0f);
    EXPECT_FLOAT_EQ(scenes[0]->plane_centre.y, 2100.0f);
}

TEST_F(TerrainPlaneTest, VerticesStandOnTheGridAndBorderNormalsAreFlattened)
{
    Grid grid;
    // The height grows by 100 for each 100 along x and is constant along y, so a normal can lean
    // only in x.
    for (int c = 0; c <= 2; ++c) {
        grid.height(0, c, 0);
        grid.height(1, c, 100);
        grid.height(2, c, 200);
    }
    ASSERT_EQ(build(grid), 1);
    const Plane* p = scenes[0]->plane;
    ASSERT_NE(p, nullptr);
    for (int r = 0; r <= 2; ++r) {
        for (int c = 0; c <= 2; ++c) {
            const int32_t v =
                vertex_at(*p, 1000.0f + 100.0f * float(r), 2000.0f + 100.0f * float(c));
            ASSERT_GE(v, 0);
            EXPECT_FLOAT_EQ(position(*p, v).z, 100.0f * float(r));
            const D3DVECTOR& n = normal(*p, v);
            if (r == 1 && c == 1) {
                // The ground rises along x: the normal leans back, unit length.
                EXPECT_LT(n.x, -0.1f);
                EXPECT_NEAR(n.y, 0.0f, 1e-5f);
                EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f);
            } else {
                // Border points get the fixed normal (0, 0, 0.7) whatever the slope, and its
                // length is not 1.
                EXPECT_FLOAT_EQ(n.x, 0.0f);
                EXPECT_FLOAT_EQ(n.y, 0.0f);
                EXPECT_FLOAT_EQ(n.z, 0.7f);
            }
        }
    }
}

// Shading modes by lightmaps, second textures and the specular switch.
TEST_F(TerrainPlaneTest, ModesFollowLightmapsSecondTexturesAndSpecular)
{
    struct Case
    {
        const char* what;
        bool usable, default_lightmap, own_lightmap, specular;
        int8_t format;
        int32_t one, two; // the modes of a cell with one and with two textures
        // The texture stage where the lightmap is expected, or -1 for none.
        int lightmap_stage_one, lightmap_stage_two;
    };
    // Format 2 and modes 25, 26, 28 and 29 appear only where lightmaps are usable and a lightmap
    // texture exists; the first two rows each take away one of these conditions.
    const Case cases[] = {
        {"no lightmaps", false, true, true, false, 1, 0x20000, 24, -1, -1},
        {"usable, no lightmap textures", true, false, false, false, 1, 0x20000, 24, -1, -1},
        {"usable, the default lightmap", true, true, false, false, 2, 25, 26, 1, 2},
        {"usable, the sector's own lightmap", true, true, true, false, 2, 25, 26, 1, 2},
        {"specular without lightmaps", false, false, false, true, 1, 22, 27, -1, -1},
        {"specular with lightmaps", true, true, false, true, 2, 28, 29, 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All cases run within one test, so the fixture is torn down and set up again by hand. The
        // lists are emptied in between so that scenes[0] belongs to this case.
        TearDown();
        scenes.clear();
        scene_names.clear();
        SetUp();
        terrain::lightmaps_override = k.usable;
        terrain::specular_override = k.specular;
        Texture* grass = make_texture("grass");
        Texture* sand = make_texture("sand");
        Texture* fallback = k.default_lightmap ? make_texture("lightmap_default") : nullptr;
        Texture* own = k.own_lightmap ? make_texture("S00_Ground") : nullptr;
        Texture* lightmap = own ? own : fallback;

        Grid grid;
        grid.set16(1, 1, 13, 2); // one cell with sand over grass
        ASSERT_EQ(build(grid), 1);
        const Plane* p = scenes[0]->plane;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->vertex_format, k.format);
        EXPECT_EQ(p->owner_sector, &owner);
        EXPECT_EQ(p->min_setting_b, WorldSector::scenery_pass_level);
        EXPECT_EQ((p->flags & Plane::flag_specular) != 0, k.specular);
        // One material is for the three cells with grass only, the other for the cell with sand
        // over it.
        ASSERT_EQ(p->material_count, 2);
        for (int32_t i = 0; i < p->material_count; ++i) {
            const PlaneMaterial& m = p->materials[i];
            const bool two = m.textures[0] == grass && m.textures[1] == sand;
            EXPECT_EQ(m.textures[0], grass);
            EXPECT_EQ(m.shading_kind, two ? k.two : k.one);
            EXPECT_EQ(m.diffuse, 0xFFF0F0F0u);
            EXPECT_EQ(m.blend_mode, 0);
            const int stage = two ? k.lightmap_stage_two : k.lightmap_stage_one;
            // With two textures stage 1 holds the sand, so only a one-texture material must have
            // that stage empty.
            if (stage >= 0) {
                EXPECT_EQ(m.textures[stage], lightmap);
            } else if (!two) {
                EXPECT_EQ(m.textures[1], nullptr);
            }
            if (k.specular) {
                EXPECT_FLOAT_EQ(m.power, 20.0f);
                EXPECT_EQ(m.specular, 0xFFFFFFFFu);
            }
        }
    }
}

TEST_F(TerrainPlaneTest, PatchesOfEachSceneSectorMakeThatSectorsPlaneAndUnresolvedOnesAreLeftOut)
{
    SceneSector& road = add_scene("Road");
    Grid grid(2, 3);
    grid.scenes = {"Ground", "Road", "Gone"};
    // The last value counts from 1 into grid.scenes: 2 is "Road" and 3 is "Gone", while cells left
    // alone stay with "Ground".
    grid.set16(0, 2, 9, 2);
    grid.set16(1, 2, 9, 2);
    grid.set16(1, 1, 9, 3); // a scene sector the sector does not have
    ASSERT_EQ(build(grid), 2);

    const Plane* ground_plane = scenes[0]->plane;
    const Plane* road_plane = road.plane;
    ASSERT_NE(ground_plane, nullptr);
    ASSERT_NE(road_plane, nullptr);
    // Of six cells two go to the road and one is unresolved, which leaves three at two triangles
    // each.
    EXPECT_EQ(ground_plane->primitive_count, 2 * 3); // (0,0) (0,1) (1,0)
    EXPECT_EQ(road_plane->primitive_count, 2 * 2);
    // The road's lattice covers only its rows 0..1 and column 2: 3 x 2 points.
    EXPECT_EQ(road_plane->vertex_count, 6);
    EXPECT_EQ(ground_plane->material_count, 1); // equal materials merged
}

TEST_F(TerrainPlaneTest, ASectorWithoutPatchesBuildsNothingAndWritesNoCache)
{
    TempDir dir;
    Grid grid;
    for (int r = 0; r <= 2; ++r) {
        for (int c = 0; c <= 2; ++c) {
            grid.set8(r, c, 0, 0);
        }
    }
    const std::string cache = dir / "S00.pln";
    EXPECT_EQ(build(grid, cache.c_str()), 0);
    EXPECT_EQ(scenes[0]->plane, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(TerrainMaterialRulesTest, ModesAndStagesByLightmapsAndSpecular)
{
    struct Case
    {
        int32_t mode;
        bool usable, specular, stage1, stage2;
        int32_t expected;
        bool stage1_after, stage2_after;
        bool result;
    };
    // The lightmap sits at stage 1 in modes 25 and 28 and at stage 2 in 26 and 29. When lightmaps
    // are not usable that stage is emptied: 26 becomes 24 and keeps stage 1. The result is false
    // when lightmaps are not usable or a lightmap mode lacks its texture; the other cases give
    // true, even mode 1, which has none.
    const Case cases[] = {
        {25, true, false, true, false, 25, true, false, true},
        {28, true, false, true, false, 25, true, false, true},
        {25, false, false, true, false, 0x20000, false, false, false},
        {26, false, false, true, true, 24, true, false, false},
        {29, true, false, true, true, 26, true, true, true},
        {27, false, false, true, false, 24, true, false, false},
        {1, true, false, false, false, 0x20000, false, false, true},
        {0x20000, false, true, false, false, 22, false, false, false},
        {24, true, true, true, false, 27, true, false, true},
        {25, true, true, true, false, 28, true, false, true},
        {26, true, true, true, true, 29, true, true, true},
        // A lightmap mode without its lightmap gives lightmaps up.
        {25, true, true, false, false, 22, false, false, false},
        {26, true, true, true, false, 27, true, false, false},
    };
    Texture* a = texture_mgr.create_basic();
    Texture* b = texture_mgr.create_basic();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << k.mode << " usable " << k.usable << " specular " << k.specular);
        terrain::lightmaps_override = k.usable;
        terrain::specular_override = k.specular;
        Plane plane(1, 0);
        plane.init(0, 0, 1, 1);
        PlaneMaterial& m = plane.materials[0];
        m.shading_kind = k.mode;
        m.set_texture(1, k.stage1 ? a : nullptr);
        m.set_texture(2, k.stage2 ? b : nullptr);
        EXPECT_EQ(terrain::adapt_terrain_materials(plane), k.result);
        EXPECT_EQ(m.shading_kind, k.expected);
        EXPECT_EQ(m.textures[1] != nullptr, k.stage1_after);
        EXPECT_EQ(m.textures[2] != nullptr, k.stage2_after);
        if (k.specular) {
            EXPECT_FLOAT_EQ(m.power, 20.0f);
        }
    }
    texture_mgr.release(a);
    texture_mgr.release(b);
    // -1 is neither of the values the cases set, so later tests do not inherit the last case's
    // switches.
    terrain::lightmaps_override = -1;
    terrain::specular_override = -1;
}

} // namespace

namespace {

// The whole ground of an activation through the sector's archive: the
// member chosen, a refused grid, the plane cache written and read back.
class SectorGroundLoadTest : public GroundTest
{
protected:
    TempDir dir;
    // Declared after dir, whose path it needs, and therefore destroyed before it.
    ScopedChdir in_dir{dir.path()};
    std::string saved_user = user_folder;

    void SetUp() override
    {
        GroundTest::SetUp();
        std::snprintf(user_folder, sizeof user_folder, "%s", "USER\\");
        site.rows = 2;
        site.columns = 2;
    }
    void TearDown() override
    {
        std::snprintf(user_folder, sizeof user_folder, "%s", saved_user.c_str());
        GroundTest::TearDown();
    }
    // Writes the archive anew on each call, so its file time moves on as well. The -1 for an
    // archive that does not open cannot be mistaken for the 0 or 1 that the tests expect of
    // load_ground.
    int load_from(const archive_bytes::Entries& members)
    {
        dir.write("S00.res", archive_bytes::reslx(members));
        Reslx archive;
        if (!archive.open("S00.res", 0, 0)) {
            ADD_FAILURE() << "the archive does not open";
            return -1;
        }
        return ground.load_ground(archive, "S00.res", site);
    }
    std::string cache() const { return dir / "USER/CACHE/MAP/TESTW/S00.pln"; }
};

TEST_F(SectorGroundLoadTest, TheLayeredGridWinsAndTheCacheServesTheNextActivation)
{
    Grid layered(2, 2, true);
    Grid plain;
    plain.height(1, 1, 500);
    ASSERT_EQ(load_from({{"S00.GR2", layered.bytes()}, {"S00.GRI", plain.bytes()}}), 1);
    EXPECT_EQ(load.layered, 1);
    ASSERT_NE(scenes[0]->plane, nullptr);
    // The plain grid has height 500 at this point, so a z of 0 shows that the layered grid was
    // used.
    EXPECT_EQ(position(*scenes[0]->plane, vertex_at(*scenes[0]->plane, 1100.0f, 2100.0f)).z, 0.0f);
    ASSERT_TRUE(std::filesystem::is_regular_file(cache()));
    // Ending the load empties the patches. Were they filled again after the second load, the grid
    // would have been read instead of the cache.
    ground.end_load();
    EXPECT_TRUE(load.patches.empty());

    // Next activation: fresh scene sectors, the cache newer than the archive.
    const auto archive_time = std::filesystem::last_write_time(dir / "S00.res");
    // load_from rewrites the archive below, so the cache needs a time ahead of that too; five
    // seconds leave room for it.
    std::filesystem::last_write_time(cache(), archive_time + std::chrono::seconds(5));
    // The plane built first is taken away, so the one found afterwards can only come from the
    // second load.
    scenes[0]->set_plane(nullptr, {0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_EQ(load_from({{"S00.GR2", layered.bytes()}, {"S00.GRI", plain.bytes()}}), 1);
    EXPECT_TRUE(load.patches.empty()) << "nothing was read but the cache";
    ASSERT_NE(scenes[0]->plane, nullptr);
    EXPECT_EQ(scenes[0]->plane->vertex_count, 9);
}

TEST_F(SectorGroundLoadTest, ARefusedGridLeavesTheSectorWithoutGroundOrCache)
{
    Grid grid(3, 2); // not the script's size
    EXPECT_EQ(load_from({{"S00.GRI", grid.bytes()}}), 0);
    EXPECT_EQ(scenes[0]->plane, nullptr);
    EXPECT_FALSE(std::filesystem::exists(cache()));
    // Neither member: empty grids, nothing built.
    EXPECT_EQ(load_from({{"S00.STG", "x"}}), 1);
    EXPECT_EQ(scenes[0]->plane, nullptr);
}

} // namespace
