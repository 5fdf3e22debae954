// Water on the null device: pools stamped wet, stepped against heights and
// velocities worked out by hand, droplets, the tile borders, the world's
// water going see-through near the camera, and the shared reflection targets.
#include "enfx/Water.h"

#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/services/WorldServices.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "support/NullSys3D.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float level = 100.0f;
constexpr int32_t tile_span = 50 * 32; // a pool tile in world units

class WaterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.ok());
        game_settings.cfg.water_quality = 0;
        game_settings.cfg.bump_water = 0;
        game_sys.frame_game_time = 45;
        install_world_services(&world);
    }
    void TearDown() override
    {
        water_array.clear();
        water_array.clear_slots();
        install_world_services(nullptr);
        game_sys.frame_game_time = 0;
    }

    SceneSector* sector(float x0, float y0, float x1, float y1)
    {
        SceneSector* s = scene.new_sector();
        s->set_box(Box3{{x0, y0, 0.0f}, {x1, y1, level}});
        return s;
    }

    // A pool of tiles_x x 1 tiles, 8 cells a wet square; the first tile's
    // sector given, the others added when with_all.
    Water& pool(int tiles_x, bool with_all = true)
    {
        WaterDef def{};
        def.corner1 = {0.0f, 0.0f, 0.0f};
        def.corner2 = {static_cast<float>(tiles_x * tile_span), static_cast<float>(tile_span),
                       level};
        def.sector = sector(0, 0, tile_span, tile_span);
        def.interactive = 1;
        def.cells_per_grid = 8;
        Water& w = *water_array.get(water_array.add(def));
        for (int c = 1; with_all && c < tiles_x; ++c)
            EXPECT_EQ(w.add_tile_sector(sector(static_cast<float>(c * tile_span), 0,
                                               static_cast<float>((c + 1) * tile_span), tile_span)),
                      1);
        return w;
    }

    static int stamp(Water& w, int x0, int y0, int x1, int y1, bool wet)
    {
        std::vector<uint8_t> mask(static_cast<size_t>((x1 - x0 + 1) * 8 * (y1 - y0 + 1) * 8), 1);
        return w.set_area(x0, y0, x1, y1, wet ? 1 : 0, wet ? mask.data() : nullptr,
                          (x1 - x0 + 1) * 8, (y1 - y0 + 1) * 8);
    }

    static PlaneVertex2& vertex(Water& w, int tile, int i, int j)
    {
        int32_t width, height;
        PlaneVertex2* v = w.tile_vertices(tile, width, height);
        return v[j * width + i];
    }
    static float& velocity(Water& w, int tile, int i, int j)
    {
        return w.velocities[static_cast<size_t>(tile)][static_cast<size_t>(j * 51 + i)];
    }
    static bool wet(Water& w, int tile, int i, int j)
    {
        return (vertex(w, tile, i, j).color >> 24) != 0;
    }

    NullSys3D device;
    Scene scene;
    ServiceLog log;
    RecordingWorldServices world{log, world_services()};
};

TEST_F(WaterTest, SetUpMakesTilesAndKeepsOwnTextureNames)
{
    Water& w = pool(2);
    EXPECT_EQ(w.tiles_x, 2);
    EXPECT_EQ(w.tiles_y, 1);
    EXPECT_EQ(w.grid_w, 12);
    EXPECT_EQ(w.cell, 32);
    EXPECT_STREQ(w.texture, "WaterBump");
    EXPECT_STREQ(w.sphere_map, "spheremap2");
    int32_t width, height;
    ASSERT_NE(w.tile_vertices(1, width, height), nullptr);
    EXPECT_EQ(width, 51);
    EXPECT_EQ(height, 51);
    EXPECT_FLOAT_EQ(vertex(w, 1, 0, 0).pos.x, 1600.0f) << "tiles share their border column";
    EXPECT_EQ(vertex(w, 0, 5, 5).pos.z, level);
    EXPECT_FALSE(wet(w, 0, 5, 5));
    // One material per tile: alpha-blended, pass 2, the pool's untinted blend.
    const Plane* p = w.tile_plane(1);
    ASSERT_EQ(p->material_count, 1);
    EXPECT_EQ(w.material_slots[1], 0);
    EXPECT_EQ(p->materials[0].pass, 2);
    EXPECT_EQ(p->materials[0].blend_mode, 10);
    EXPECT_EQ(p->primitive_count, 2 * 50 * 50);
    EXPECT_EQ(vertex(w, 1, 3, 3).color & 0x00FFFFFFu, (65u << 16) | (80u << 8) | 51u)
        << "light mode 0: the untinted colour";
    EXPECT_EQ(w.add_tile_sector(sector(0, 0, tile_span, tile_span)), 0) << "tile taken";
    EXPECT_EQ(w.add_tile_sector(sector(5 * tile_span, 0, 6 * tile_span, tile_span)), 0);
    EXPECT_EQ(w.add_tile_sector(nullptr), 0);

    WaterDef def{};
    def.corner2 = {100, 100, 0};
    def.texture = "NONE";
    def.sphere_map = "env";
    def.texture_width = 64;
    def.texture_height = 32;
    Water& own = *water_array.get(water_array.add(def));
    EXPECT_STREQ(own.texture, "NONE");
    EXPECT_STREQ(own.sphere_map, "env");
    EXPECT_EQ(own.texture_width, 64);
    EXPECT_EQ(own.texture_height, 32);
}

TEST_F(WaterTest, StampingWetAndDry)
{
    Water& w = pool(1);
    Plane* p = w.tile_plane(0);
    EXPECT_FALSE(p->in_sector) << "no wet square, not drawn";
    ASSERT_EQ(stamp(w, 1, 1, 2, 2, true), 1);
    EXPECT_EQ(w.wet_count, 4);
    EXPECT_TRUE(p->in_sector);
    EXPECT_TRUE(wet(w, 0, 9, 9));
    EXPECT_TRUE(wet(w, 0, 23, 16));
    EXPECT_EQ(vertex(w, 0, 9, 9).color >> 24, 160u) << "light mode 0";
    // The water cells along the edges keep their outer vertices, corners
    // too, and nothing past them is wet.
    EXPECT_TRUE(wet(w, 0, 8, 16));
    EXPECT_TRUE(wet(w, 0, 16, 8));
    EXPECT_TRUE(wet(w, 0, 24, 24));
    EXPECT_TRUE(wet(w, 0, 8, 24));
    EXPECT_FALSE(wet(w, 0, 7, 16));
    EXPECT_FALSE(wet(w, 0, 16, 25));
    EXPECT_FALSE(wet(w, 0, 25, 25));
    // Squares whose last cell column is dry: beside dry water the edge
    // stays dry, beside wet water it joins it.
    std::vector<uint8_t> rim(64, 1);
    for (int r = 0; r < 8; ++r)
        rim[static_cast<size_t>(r * 8 + 7)] = 0;
    ASSERT_EQ(w.set_area(4, 1, 4, 1, 1, rim.data(), 8, 8), 1);
    EXPECT_TRUE(wet(w, 0, 39, 12));
    EXPECT_FALSE(wet(w, 0, 40, 12));
    ASSERT_EQ(w.set_area(3, 1, 3, 1, 1, rim.data(), 8, 8), 1);
    EXPECT_TRUE(wet(w, 0, 32, 12)) << "square 4's first vertex is wet";
    EXPECT_TRUE(wet(w, 0, 24, 12));

    // Refusals change nothing.
    const uint8_t one = 1;
    struct Case
    {
        const char* what;
        int x0, y0, x1, y1, wet;
        const uint8_t* mask;
        int mw, mh;
    } cases[] = {
        {"mask of the wrong size", 0, 0, 0, 0, 1, &one, 1, 1},
        {"no mask", 0, 0, 0, 0, 1, nullptr, 8, 8},
        {"inverted", 2, 0, 1, 0, 0, nullptr, 0, 0},
        {"outside the grid", 0, 0, 6, 0, 0, nullptr, 0, 0},
        {"negative", -1, 0, 0, 0, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w.set_area(c.x0, c.y0, c.x1, c.y1, c.wet, c.mask, c.mw, c.mh), 0);
        EXPECT_EQ(w.wet_count, 6);
        EXPECT_TRUE(wet(w, 0, 9, 9));
    }

    // The last dry square detaches the plane; a wet one attaches it again.
    ASSERT_EQ(stamp(w, 1, 1, 4, 2, false), 1);
    EXPECT_EQ(w.wet_count, 0);
    EXPECT_FALSE(p->in_sector);
    EXPECT_FALSE(wet(w, 0, 16, 16));
    ASSERT_EQ(stamp(w, 4, 4, 4, 4, true), 1);
    EXPECT_TRUE(p->in_sector);
}

// Along the surface's own border a corner of the stamp has water on one
// side only: it joins that water as an edge vertex would.
TEST_F(WaterTest, ACornerOnTheSurfacesBorderJoinsTheWaterBesideIt)
{
    Water& w = pool(1);
    ASSERT_EQ(stamp(w, 1, 0, 1, 0, true), 1);
    ASSERT_TRUE(wet(w, 0, 15, 0));
    ASSERT_TRUE(wet(w, 0, 16, 0));
    // The next square along the bottom row, its first cell column dry.
    std::vector<uint8_t> mask(64, 1);
    for (int r = 0; r < 8; ++r)
        mask[static_cast<size_t>(r * 8)] = 0;
    ASSERT_EQ(w.set_area(2, 0, 2, 0, 1, mask.data(), 8, 8), 1);
    EXPECT_TRUE(wet(w, 0, 16, 0)) << "the corner on the border";
    EXPECT_TRUE(wet(w, 0, 16, 4)) << "the edge";
    EXPECT_TRUE(wet(w, 0, 24, 0)) << "the far corner, by its own cell";
    EXPECT_FALSE(wet(w, 0, 25, 0));
}

TEST_F(WaterTest, WetStampOverAMissingTileIsRefused)
{
    Water& w = pool(2, false);
    const float z = vertex(w, 0, 40, 10).pos.z;
    EXPECT_EQ(stamp(w, 5, 1, 6, 1, true), 0) << "square 6 lies on the second tile";
    EXPECT_EQ(w.wet_count, 0);
    EXPECT_FALSE(wet(w, 0, 45, 10));
    EXPECT_EQ(vertex(w, 0, 40, 10).pos.z, z);
    Box3 box;
    ASSERT_TRUE(w.find_free_tile(5, 1, 6, 1, box));
    EXPECT_EQ(box.min.x, 1600.0f);
    EXPECT_EQ(box.max.x, 3200.0f);
    EXPECT_FALSE(w.find_free_tile(0, 0, 0, 0, box)) << "its tile has a sector";
}

TEST_F(WaterTest, TwoStepsAgainstHandWorkedHeights)
{
    Water& w = pool(1);
    ASSERT_EQ(stamp(w, 1, 1, 2, 2, true), 1);
    w.set_active(1);
    velocity(w, 0, 16, 16) = -4.0f;
    // 45 ms: the constants of 30 ms, c^2 = 0.0324 and damping 0.96.
    w.process();
    EXPECT_FLOAT_EQ(vertex(w, 0, 16, 16).pos.z, 96.0f);
    EXPECT_FLOAT_EQ(velocity(w, 0, 16, 16), (-4.0f + (400.0f - 384.0f) * 0.0324f) * 0.96f);
    EXPECT_FLOAT_EQ(velocity(w, 0, 17, 16), (396.0f - 400.0f) * 0.0324f * 0.96f);
    EXPECT_EQ(velocity(w, 0, 18, 16), 0.0f);
    w.process();
    EXPECT_FLOAT_EQ(vertex(w, 0, 16, 16).pos.z, 96.0f - 3.342336f);
    EXPECT_FLOAT_EQ(vertex(w, 0, 17, 16).pos.z, 100.0f - 0.124416f);
    // Normals lean away from the dip.
    EXPECT_LT(vertex(w, 0, 17, 16).normal.x, 0.0f);
    EXPECT_GT(vertex(w, 0, 15, 16).normal.x, 0.0f);

    // A shorter frame slows the wave: c = 0.18 x 15 / 30.
    Water& slow = pool(1);
    ASSERT_EQ(stamp(slow, 1, 1, 2, 2, true), 1);
    slow.set_active(1);
    velocity(slow, 0, 16, 16) = -4.0f;
    game_sys.frame_game_time = 15;
    slow.process();
    EXPECT_FLOAT_EQ(velocity(slow, 0, 16, 16), (-4.0f + 16.0f * 0.09f * 0.09f) * (1.0f - 0.02f));
}

TEST_F(WaterTest, HeightLimitAndBoundaries)
{
    Water& w = pool(1);
    ASSERT_EQ(stamp(w, 1, 1, 2, 2, true), 1);
    w.set_active(1);
    velocity(w, 0, 16, 16) = -25.0f;
    // On the edge, beside the dry vertex outside: the rest level stands in
    // and nothing damps.
    velocity(w, 0, 8, 16) = 1.0f;
    w.process();
    EXPECT_EQ(vertex(w, 0, 16, 16).pos.z, level - 10.0f);
    EXPECT_FLOAT_EQ(velocity(w, 0, 16, 16),
                    ((level - 10.0f) - level + 400.0f * 0.0324f - 90.0f * 4 * 0.0324f) * 0.96f);
    // 8,16: height 101, left dry (level), right 100, down and up 100.
    EXPECT_FLOAT_EQ(velocity(w, 0, 8, 16), 1.0f + (400.0f - 404.0f) * 0.0324f);

    // Switching off flattens at once.
    w.set_active(0);
    EXPECT_EQ(vertex(w, 0, 16, 16).pos.z, level);
    EXPECT_EQ(velocity(w, 0, 16, 16), 0.0f);
    w.process();
    EXPECT_EQ(vertex(w, 0, 16, 16).pos.z, level) << "no simulation while inactive";
}

TEST_F(WaterTest, TileBordersAreComputedOnceAndCopied)
{
    Water& w = pool(2);
    ASSERT_EQ(stamp(w, 5, 1, 7, 2, true), 1);
    EXPECT_TRUE(wet(w, 0, 50, 16));
    EXPECT_TRUE(wet(w, 1, 0, 16)) << "both copies of the border vertex";
    w.set_active(1);
    velocity(w, 0, 50, 16) = -2.0f;
    w.process();
    EXPECT_FLOAT_EQ(vertex(w, 0, 50, 16).pos.z, 98.0f);
    EXPECT_FLOAT_EQ(vertex(w, 1, 0, 16).pos.z, 98.0f);
    EXPECT_EQ(velocity(w, 1, 0, 16), velocity(w, 0, 50, 16));
    // The east tile's column 1 feels the border vertex.
    EXPECT_FLOAT_EQ(velocity(w, 1, 1, 16), -2.0f * 0.0324f * 0.96f);
    EXPECT_FLOAT_EQ(velocity(w, 0, 49, 16), -2.0f * 0.0324f * 0.96f);
}

TEST_F(WaterTest, Droplets)
{
    Water& w = pool(1);
    w.droplet_at_cell(16, 16, 0.0f, 3.0f, 5.0f, 3);
    for (float v : w.velocities[0])
        ASSERT_EQ(v, 0.0f) << "no wet vertex, no change";

    ASSERT_EQ(stamp(w, 1, 1, 2, 2, true), 1);
    // The centre lies half a cell past the point: (16.5, 16.5).
    w.droplet_at_cell(16, 16, 0.0f, 3.0f, 5.0f, 3);
    EXPECT_EQ(velocity(w, 0, 16, 16), -5.0f);
    EXPECT_EQ(velocity(w, 0, 18, 16), 5.0f);
    EXPECT_EQ(velocity(w, 0, 20, 16), 0.0f) << "3.5 cells out, beyond the radius";
    EXPECT_EQ(velocity(w, 0, 19, 19), 0.0f);

    Water& round = pool(1);
    ASSERT_EQ(stamp(round, 1, 1, 2, 2, true), 1);
    round.droplet_at_cell(16, 16, 0.0f, 2.0f, 1.0f, 0);
    // d = sqrt(0.5): t = 1 - d / 2.
    const float t = 1.0f - std::sqrt(0.5f) / 2.0f;
    EXPECT_NEAR(velocity(round, 0, 16, 16), std::cos((1 - t * t) * 4.712389f + 3.14159265f) - 1,
                1e-5f);

    Water& wedge = pool(1);
    ASSERT_EQ(stamp(wedge, 1, 1, 2, 2, true), 1);
    wedge.droplet_at_cell(16, 16, 0.0f, 3.0f, 3.0f, 2); // towards +x only
    EXPECT_EQ(velocity(wedge, 0, 18, 16), 2.0f);
    EXPECT_EQ(velocity(wedge, 0, 15, 16), 0.0f);
    EXPECT_EQ(velocity(wedge, 0, 16, 18), 0.0f);
}

TEST_F(WaterTest, WorldWaterTurnsSeeThroughNearTheCamera)
{
    WaterDef def{};
    def.corner2 = {25600, 25600, level};
    def.sector = sector(0, 0, 25600, 25600);
    Water& w = *water_array.get(water_array.add(def));
    ASSERT_EQ(w.cell, 512);
    EXPECT_EQ(vertex(w, 0, 20, 20).color >> 24, 255u);

    world.has_view = true;
    world.view_position[0] = 10240.0f - 2000.0f;
    world.view_position[1] = 10240.0f;
    world.view_position[2] = level + 200.0f; // R = 3000
    water_array.process();
    EXPECT_EQ(vertex(w, 0, 20, 20).color >> 24, 207u) << "2000 away: 1000 x 95 / 2000 + 160";
    EXPECT_EQ(vertex(w, 0, 16, 20).color >> 24, 160u) << "48 away";
    EXPECT_EQ(vertex(w, 0, 22, 20).color >> 24, 255u) << "3024 away, past R";

    // A camera that stands still writes nothing.
    vertex(w, 0, 20, 20).color = 0x07000000u;
    water_array.process();
    EXPECT_EQ(vertex(w, 0, 20, 20).color, 0x07000000u);
    // One unit across runs the pass again.
    world.view_position[0] += 1.0f;
    water_array.process();
    EXPECT_EQ(vertex(w, 0, 20, 20).color >> 24, 207u);
    // Far away everything goes back to opaque.
    world.view_position[0] = 90000.0f;
    water_array.process();
    EXPECT_EQ(vertex(w, 0, 16, 20).color >> 24, 255u);
}

TEST_F(WaterTest, ReflectionTargetsAreSharedByHeight)
{
    int32_t a, b, c;
    Texture* ta = water_array.get_target(100.0f, a);
    Texture* tb = water_array.get_target(108.0f, b);
    Texture* tc = water_array.get_target(115.0f, c);
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(ta, tb);
    EXPECT_EQ(a, b);
    EXPECT_NE(tc, ta);
    EXPECT_EQ(water_array.slots[a]->uses, 2);
    water_array.release_target(b);
    EXPECT_EQ(water_array.slots[a]->uses, 1);
    water_array.release_target(a);
    EXPECT_EQ(water_array.slots[a], nullptr);

    // All 64 slots serving other heights: none, and the slot says so.
    std::vector<int32_t> taken;
    for (int i = 0; water_array.get_target(200.0f + 20.0f * static_cast<float>(i), c); ++i)
        taken.push_back(c);
    EXPECT_EQ(taken.size() + 1, 64u) << "115 holds one slot";
    EXPECT_EQ(water_array.get_target(-500.0f, c), nullptr);
    EXPECT_EQ(c, -1);
    water_array.release_target(-1); // nothing to give back
}

TEST_F(WaterTest, NumbersSurviveRemoval)
{
    pool(1);
    pool(1);
    pool(1);
    water_array.remove(2);
    water_array.remove(7);
    EXPECT_EQ(water_array.get(2), nullptr);
    ASSERT_NE(water_array.get(3), nullptr);
    EXPECT_EQ(water_array.get(3)->number, 3);
    EXPECT_EQ(water_array.find_at({100, 100, 0}, 0.0f), 3);
    EXPECT_EQ(water_array.find_at({-100, 100, 0}, 50.0f), 0);
    EXPECT_EQ(water_array.find_at({-100, 100, 0}, 100.0f), 3);
}

} // namespace
