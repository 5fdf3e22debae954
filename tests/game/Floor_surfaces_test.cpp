// The surfaces of a floor's tiles as their meshes hold them: which cells,
// where in the floor's frame, texture coordinates with and without a
// texture, the alternating diagonals, the openings of doors, lift doors and
// windows, outer faces and the overlay, materials, refilling in place, the
// index limit, rebuilding an area, re-texturing and the texture sets.
#include "FloorViewFixture.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Model.h"

#include <cmath>
#include <functional>

namespace {

using namespace floor_view_test;

// Adds nothing to the fixture; it gives these tests a suite name of their own. They mostly build
// single tiles directly and read the vertices back, without showing the floor.
class FloorSurfacesTest : public FloorViewFixture
{};

TEST_F(FloorSurfacesTest, TheSecondTileColumnOfA40WideFloor)
{
    // With 40 cells the floor's centre is at grid x = 20, so a grid point's local x is (x - 20) *
    // 32. With 10 rows, local y is (y - 5) * 32.
    size(40, 10);
    floor->direction = 1.5707964f; // a quarter turn: the world correction differs
    FloorSector& t = build(1, 0);
    ASSERT_EQ(quads(t, FloorSector::floor_tiles), 8 * 10) << "cells 32..39 of 10 rows";
    float lo = 1e9f, hi = -1e9f;
    const Plane& p = *t.mesh(FloorSector::floor_tiles);
    // The extremes stay 384 and 640 despite the quarter turn: vertices are kept in the floor's
    // unturned frame, and the actor's angle does the turning.
    for (int32_t i = 0; i < p.vertex_count; ++i) {
        lo = std::min(lo, v1(p)[i].pos.x);
        hi = std::max(hi, v1(p)[i].pos.x);
    }
    EXPECT_EQ(lo, (32 - 20) * 32.0f);
    EXPECT_EQ(hi, (40 - 20) * 32.0f);
    // The definition was made around the local position before the correction.
    const float* sphere = t.actor_defs[FloorSector::floor_tiles]->model->sphere;
    // The centre is that of a full tile of 32 by 32 cells, although only 8 columns and 10 rows
    // exist here: grid point (48, 16) gives 28 * 32 = 896 and 11 * 32 = 352.
    EXPECT_EQ(sphere[0], ((32 + 16) - 20) * 32.0f);
    EXPECT_EQ(sphere[1], (16 - 5) * 32.0f);
    // Half the diagonal of a full tile: its side is 32 * 32 = 1024 and 1024 / sqrt(2) is about
    // 724.
    EXPECT_NEAR(sphere[3], 1024.0f / std::sqrt(2.0f), 0.01f);
    EXPECT_EQ(t.actor_defs[FloorSector::ceiling_tiles]->model->sphere[2], 160.0f);
    // After it, the world point of grid point (48, 16) less the floor's position.
    EXPECT_NEAR(t.local_position.x, -(16 - 5) * 32.0f, 0.01f);
    // A quarter turn takes (x, y) to (-y, x), so the local (896, 352) becomes (-352, 896).
    EXPECT_NEAR(t.local_position.y, ((32 + 16) - 20) * 32.0f, 0.01f);
    EXPECT_EQ(t.built, 1);
    EXPECT_FLOAT_EQ(t.actors[FloorSector::floor_tiles]->get_angle_1(), floor->direction);
}

TEST_F(FloorSurfacesTest, HorizontalTextureCoordinatesFollowTheTexelSize)
{
    size(40, 4);
    floor_row().floor_texture = lent.texture(0, 128, 64, "F");
    // 48 does not divide evenly by the cell size of 32, so a tile's first cell need not start on a
    // whole repeat. The second tile below depends on that.
    floor_row().ceiling_texture = lent.texture(4, 48, 48, "C");
    FloorSector& t = build();
    // A 128-wide texture repeats every 4 cells: cell 5 starts at 0.25.
    const auto c = quad(t, FloorSector::floor_tiles, 5);
    // 5 * 32 / 128 is 1.25 and the whole repeat is dropped, leaving 0.25. The far corner adds one
    // cell, 32 / 128, to give 0.5.
    EXPECT_FLOAT_EQ(c[0].u, 0.25f);
    EXPECT_FLOAT_EQ(c[1].u, 0.5f);
    EXPECT_FLOAT_EQ(c[0].v, 0.0f);
    EXPECT_FLOAT_EQ(c[3].v, 0.5f) << "64 high: a cell adds a half";
    EXPECT_EQ(c[0].x, (5 - 20) * 32.0f);
    EXPECT_EQ(c[2].x, (6 - 20) * 32.0f);
    EXPECT_EQ(c[0].z, 0.0f);
    // The next tile starts where its first cell's place puts it.
    FloorSector& second = build(1, 0);
    const auto s = quad(second, FloorSector::ceiling_tiles, 0);
    // The second tile begins at cell 32: 32 * 32 / 48 = 21.333, and the fraction is a third, or 16
    // / 48. Starting at 0 instead would leave a visible seam between the two tiles.
    EXPECT_NEAR(s[0].u, 16.0f / 48.0f, 1e-6f) << "the fraction of 32 x 32 / 48";
    // The far corner adds the cell's 32 / 48 to the start without being wrapped, so it reaches 1.0
    // here. Wrapping it to 0 would run the texture backwards across the cell.
    EXPECT_NEAR(s[1].u - s[0].u, 32.0f / 48.0f, 1e-6f);
    EXPECT_EQ(s[0].z, 160.0f);
}

TEST_F(FloorSurfacesTest, WithoutATextureRecordTheCoordinatesRepeatEveryFewCells)
{
    size(20, 12);
    floor_row().floor_texture = 77; // names no row
    walls_at({{10, 10}});
    FloorSector& t = build();
    const auto c = quad(t, FloorSector::floor_tiles, 11); // cell (11, 0)
    // Without a record a floor texture repeats every 8 cells, and 11 modulo 8 is 3. The
    // neighbouring corner is at 4 / 8.
    EXPECT_FLOAT_EQ(c[0].u, 3.0f / 8.0f);
    EXPECT_FLOAT_EQ(c[1].u, 4.0f / 8.0f);
    EXPECT_EQ(t.mesh(FloorSector::floor_tiles)->materials[0].textures[0], nullptr);
    // Walls repeat every two cells: side 0 of cell (10, 10) follows y = 10.
    const auto w = quad(t, FloorSector::wall_faces, 0);
    // 10 modulo 2 is 0, so the cell starts a repeat and its far end is half way through it.
    EXPECT_FLOAT_EQ(w[0].u, 0.0f);
    EXPECT_FLOAT_EQ(w[1].u, 0.5f);
}

TEST_F(FloorSurfacesTest, NeighbouringCellsSplitOnOtherDiagonals)
{
    size(4, 4);
    FloorSector& t = build();
    // Returns the three vertex numbers of triangle n. A cell has four vertices and two triangles,
    // so cell (1, 0) owns vertices 4 to 7 and triangles 2 and 3.
    const auto tri = [](const Plane& p, int32_t n) {
        const PlanePrimitive& x = p.indices[n];
        return std::array<int, 3>{x.a, x.b, x.c};
    };
    const Plane& f = *t.mesh(FloorSector::floor_tiles);
    // Cell (0, 0) is cut from corner 0 to corner 2, its neighbour from corner 1 to corner 3.
    EXPECT_EQ(tri(f, 0), (std::array<int, 3>{0, 1, 2})) << "cell (0, 0)";
    EXPECT_EQ(tri(f, 1), (std::array<int, 3>{0, 2, 3}));
    EXPECT_EQ(tri(f, 2), (std::array<int, 3>{4, 5, 7})) << "cell (1, 0)";
    EXPECT_EQ(tri(f, 3), (std::array<int, 3>{5, 6, 7}));
    const Plane& c = *t.mesh(FloorSector::ceiling_tiles);
    // The ceiling uses the same diagonals as the floor but lists the corners in the opposite
    // order, which turns the winding round. Its normal must point down to match.
    EXPECT_EQ(tri(c, 0), (std::array<int, 3>{0, 2, 1})) << "facing down";
    EXPECT_EQ(tri(c, 1), (std::array<int, 3>{0, 3, 2}));
    EXPECT_EQ(tri(c, 2), (std::array<int, 3>{4, 7, 5}));
    EXPECT_EQ(tri(c, 3), (std::array<int, 3>{5, 7, 6}));
    EXPECT_EQ(v1(f)[0].normal.z, 1.0f);
    EXPECT_EQ(v1(c)[0].normal.z, -1.0f);
    EXPECT_EQ(v1(f)[0].color, 0xFFF0F0F0u);
}

TEST_F(FloorSurfacesTest, WallsDoorsLiftDoorsAndWindowsLeaveTheirOpenings)
{
    // Supplies the door, lift door and window definitions whose heights the cases expect: 100, 96,
    // and 40 to 120. Without them the same cells come out as plain walls.
    add_fallback_openings(tables);
    // A wall of 160 is cut into eight bands of 20. A cell with an opening instead gets one
    // undivided band for each solid part.
    const std::vector<std::pair<float, float>> plain = {
        {0, 20}, {20, 40}, {40, 60}, {60, 80}, {80, 100}, {100, 120}, {120, 140}, {140, 160}};
    struct Case
    {
        const char* what;
        std::function<void(FloorGridCell&)> make;
        // Bottom and top height of each quad on one side, from the floor upwards. The test expects
        // the same list four times over, once per side.
        std::vector<std::pair<float, float>> per_side; // the bands of each of the four sides
    };
    const Case cases[] = {
        {"a wall: eight bands", [](FloorGridCell& c) { c.set_kind(FloorGridCell::kind_wall); },
         plain},
        {"a door 100 high: the wall above it",
         [](FloorGridCell& c) {
             c.set_kind(FloorGridCell::kind_wall);
             c.raise(FloorGridCell::door);
         },
         {{100, 160}}},
        {"a window 40 / 120: below and above its band",
         [](FloorGridCell& c) { c.set_kind(FloorGridCell::kind_window_first); },
         {{0, 40}, {120, 160}}},
        {"a lift door 96 high",
         [](FloorGridCell& c) { c.raise(FloorGridCell::lift_door); },
         {{96, 160}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case on its own grid. The lift door case sets no kind, so a window kind left
        // over from the case before would get in its way.
        size(16, 16);
        // Cell (8, 8) is well inside the grid, so its four sides face open cells and none becomes
        // an outer face.
        c.make(cell(8, 8));
        FloorSector& t = build();
        const auto got = bands(t, FloorSector::wall_faces);
        // A fatal check, because the loop below uses the count to match each band with its place
        // in the list.
        ASSERT_EQ(got.size(), 4 * c.per_side.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.per_side[i % c.per_side.size()]) << i;
        // v is 1 at the floor, 0 at the storey's top.
        const auto q = quad(t, FloorSector::wall_faces, 0);
        // Corner 0 is at the bottom and corner 2 at the top. Above a door the bottom is at 100, so
        // v is 1 - 100 / 160 = 0.375: the texture keeps its place on the storey and is not
        // squeezed into the remaining strip.
        EXPECT_FLOAT_EQ(q[0].v, 1.0f - q[0].z / 160.0f);
        EXPECT_FLOAT_EQ(q[2].v, 1.0f - q[2].z / 160.0f);
    }
}

TEST_F(FloorSurfacesTest, AWallFaceRunsItsTextureAlongTheWall)
{
    size(32, 32);
    walls_at({{5, 5}});
    // A texture 64 wide covers two cells. Cell 5 starts at 5 * 32 / 64 = 2.5, so its u runs from
    // 0.5 to 1.0.
    floor_row().inner_wall_texture = lent.texture(1, 64, 64, "W");
    FloorSector& t = build();
    ASSERT_EQ(quads(t, FloorSector::wall_faces), 4 * 8);
    // Bottom corners first; u follows y on sides 0 and 2, x on 1 and 3,
    // with corners 0 and 3 at the far end on sides 1 and 2.
    const struct
    {
        // Corners 0 and 1 are the two ends of the face's bottom edge. The cell spans -352 to -320
        // on both axes, since (5 - 16) * 32 = -352.
        int side;
        float x0, y0, x1, y1, u0, u1, nx, ny;
    } cases[] = {
        {0, -320, -352, -320, -320, 0.5f, 1.0f, 1, 0},
        {1, -320, -320, -352, -320, 1.0f, 0.5f, 0, 1},
        {2, -352, -320, -352, -352, 1.0f, 0.5f, -1, 0},
        {3, -352, -352, -320, -352, 0.5f, 1.0f, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // Sides follow one another with eight bands each, so side * 8 is the lowest band of a
        // side. In vertices that is side * 32, used for the normal below.
        const auto q = quad(t, FloorSector::wall_faces, c.side * 8);
        EXPECT_EQ(q[0].x, c.x0);
        EXPECT_EQ(q[0].y, c.y0);
        EXPECT_EQ(q[1].x, c.x1);
        EXPECT_EQ(q[1].y, c.y1);
        EXPECT_EQ(q[2].x, c.x1) << "corner 2 above corner 1";
        EXPECT_EQ(q[3].y, c.y0) << "corner 3 above corner 0";
        EXPECT_FLOAT_EQ(q[0].u, c.u0);
        EXPECT_FLOAT_EQ(q[1].u, c.u1);
        EXPECT_FLOAT_EQ(q[2].u, c.u1);
        EXPECT_FLOAT_EQ(q[3].u, c.u0);
        const PlaneVertex1& v = v1(*t.mesh(FloorSector::wall_faces))[c.side * 32];
        EXPECT_EQ(v.normal.x, c.nx);
        EXPECT_EQ(v.normal.y, c.ny);
    }
}

TEST_F(FloorSurfacesTest, AMissingFallbackDefinitionGivesPlainWalls)
{
    size(32, 32);
    walls_at({{10, 10}, {20, 20}});
    // The door keeps its wall kind and the window has a kind of its own, so the two cells reach
    // the fallback by different routes.
    cell(10, 10).raise(FloorGridCell::door);
    cell(20, 20).set_kind(FloorGridCell::kind_window_first);
    // No "Door_Cla01" and no "TESTWINDOW": each side a plain wall.
    FloorSector& t = build();
    // Two cells with four sides of eight bands make 64 quads. An opening cut without a definition
    // would lower this number.
    EXPECT_EQ(quads(t, FloorSector::wall_faces), 2 * 4 * 8);
    for (const auto& b : bands(t, FloorSector::wall_faces))
        EXPECT_EQ(b.second - b.first, 20.0f);
}

TEST_F(FloorSurfacesTest, OuterFacesWallTopsAndTheOverlay)
{
    size(8, 8);
    // The cell touches only the left edge, so one side has the grid's outside next to it. A corner
    // cell would have two such sides.
    walls_at({{0, 3}});
    floor_row().outer_wall_texture = lent.texture(2, 32, 32, "O");
    floor_row().wall_top_texture = lent.texture(3, 32, 32, "T");
    FloorSector& t = build();
    // The wall at the grid's left edge faces outwards on side 2 only.
    ASSERT_EQ(quads(t, FloorSector::outer_wall_faces), 1);
    const auto o = quad(t, FloorSector::outer_wall_faces, 0);
    // An outer face is one quad over the full 160, where an inner face has eight bands.
    EXPECT_EQ(o[0].z, 0.0f);
    EXPECT_EQ(o[2].z, 160.0f);
    // The left edge of an 8-cell floor: (0 - 4) * 32.
    EXPECT_EQ(o[0].x, -128.0f);
    EXPECT_EQ(v1(*t.mesh(FloorSector::outer_wall_faces))[0].color, 0xFFC0C0C0u);
    ASSERT_EQ(quads(t, FloorSector::wall_tops), 1);
    EXPECT_EQ(quad(t, FloorSector::wall_tops, 0)[0].z, 160.0f);
    // The overlay lies over every floor tile, grey 160 at alpha 80,
    // its coordinates repeating every 10 cells.
    EXPECT_EQ(quads(t, FloorSector::highlight_overlay), quads(t, FloorSector::floor_tiles));
    const Plane& ov = *t.mesh(FloorSector::highlight_overlay);
    EXPECT_EQ(ov.vertex_format, 4);
    EXPECT_EQ(v4(ov)[0].color, 0x50A0A0A0u);
    // Quads follow the cells row by row, so number 7 is the last cell of row 0. The wall in row 3
    // comes later and cannot shift it.
    const auto q = quad(t, FloorSector::highlight_overlay, 7); // cell (7, 0)
    EXPECT_FLOAT_EQ(q[0].u, 0.7f);
    EXPECT_FLOAT_EQ(q[1].u, 0.8f);
    // One unit above the floor tiles at 0, since two surfaces at equal depth would fight for the
    // same pixels.
    EXPECT_EQ(q[0].z, 1.0f);
    const PlaneMaterial& m = ov.materials[0];
    EXPECT_EQ(m.shading_kind, 0x20011);
    EXPECT_EQ(m.blend_mode, 15);
    EXPECT_EQ(m.pass, 2);
    EXPECT_EQ(m.options & 0x100, 0x100);
    EXPECT_EQ(ov.opaque, 0) << "drawn in the translucent pass";
}

TEST_F(FloorSurfacesTest, MaterialsTexturesAndTheFloorActorsMarks)
{
    size(8, 8);
    // Only this image is registered. The ceiling's record names one that is not, so the ceiling
    // has a size to scale by but nothing to draw.
    Texture* image = named_texture("FLOORIMG");
    floor_row().floor_texture = lent.texture(0, 64, 64, "FLOORIMG");
    floor_row().ceiling_texture = lent.texture(4, 64, 64, "NOIMAGE");
    FloorSector& t = build();
    const PlaneMaterial& f = t.mesh(FloorSector::floor_tiles)->materials[0];
    EXPECT_EQ(t.mesh(FloorSector::floor_tiles)->material_count, 1);
    EXPECT_EQ(f.textures[0], image);
    EXPECT_EQ(f.shading_kind, 1);
    EXPECT_EQ(f.blend_mode, 14);
    const PlaneMaterial& c = t.mesh(FloorSector::ceiling_tiles)->materials[0];
    EXPECT_EQ(c.textures[0], nullptr) << "an image that does not load: no texture";
    // 32 / 64 = 0.5 at cell 1. Without a record the step would be a fraction set by the repeat in
    // cells, so this tells a missing image from a missing record.
    EXPECT_FLOAT_EQ(quad(t, FloorSector::ceiling_tiles, 1)[0].u, 0.5f) << "the record's size still";
    const Actor& a = *t.actors[FloorSector::floor_tiles];
    EXPECT_EQ(a.owner, &t);
    // The actor carries the number of its floor texture row, next to a pointer back to its tile.
    EXPECT_EQ(a.owner_tag, int32_t{floor_row().floor_texture});
    EXPECT_EQ(a.stencil_mark, 1);
    EXPECT_EQ(a.shadow_level, 0);
    EXPECT_EQ(a.shadow_level_2, 10);
    EXPECT_EQ(t.actors[FloorSector::ceiling_tiles]->stencil_mark, 0);
    // The buffers come with the first draw.
    Plane& mesh = *t.mesh(FloorSector::floor_tiles);
    // Building fills only the mesh's own arrays and marks the vertices as changed. The vertex and
    // index buffers are made by the explicit call below.
    EXPECT_NE(mesh.dirty & Plane::changed_vertices, 0u);
    mesh.create_buffers();
    EXPECT_NE(mesh.vertex_buffer, nullptr);
    EXPECT_NE(mesh.index_buffer, nullptr);
}

TEST_F(FloorSurfacesTest, BuildingAgainRefillsInPlaceAndDropsWhatCameOutEmpty)
{
    size(16, 16);
    walls_at({{5, 5}});
    FloorSector& t = build();
    // The actor and its definition are remembered because a refill must keep both; anything
    // holding the old pointers would otherwise point at deleted objects.
    Actor* floor_actor = t.actors[FloorSector::floor_tiles];
    ActorDef* floor_def = t.actor_defs[FloorSector::floor_tiles];
    ASSERT_NE(t.actors[FloorSector::wall_faces], nullptr);
    // The only wall is opened, so the second build finds no wall faces and no wall tops.
    cell(5, 5).set_kind(FloorGridCell::kind_open);
    build();
    EXPECT_EQ(t.actors[FloorSector::floor_tiles], floor_actor);
    EXPECT_EQ(t.actor_defs[FloorSector::floor_tiles], floor_def);
    // 256 quads, one per cell. Appending to the old contents instead of refilling would give about
    // twice as many.
    EXPECT_EQ(quads(t, FloorSector::floor_tiles), 16 * 16);
    EXPECT_EQ(t.mesh(FloorSector::floor_tiles)->material_count, 1) << "one range, not two";
    // A surface that comes out empty loses its actor and its definition together, so later code
    // must check for null before using a surface.
    EXPECT_EQ(t.actors[FloorSector::wall_faces], nullptr);
    EXPECT_EQ(t.actor_defs[FloorSector::wall_faces], nullptr);
    EXPECT_EQ(t.actors[FloorSector::wall_tops], nullptr);
}

TEST_F(FloorSurfacesTest, AFullTileKeepsItsIndicesWithinTheMesh)
{
    // A checkerboard of walls inside a larger grid: 512 walls of four faces
    // of eight quads are 65536 vertices, one quad more than 16-bit indices
    // can name. The last one is left out.
    size(96, 96);
    for (int32_t y = 0; y < 96; ++y)
        for (int32_t x = 0; x < 96; ++x)
            if ((x + y) % 2 == 0)
                cell(x, y).set_kind(FloorGridCell::kind_wall);
    // Tile (1, 1) covers cells 32 to 63 both ways and lies inside the grid, so each of its 512
    // walls has four open neighbours and reaches the full four faces.
    FloorSector& t = build(1, 1);
    const Plane& p = *t.mesh(FloorSector::wall_faces);
    // 16383 quads of four vertices. The next quad would bring the count to 65536, and the build
    // stops short of it.
    EXPECT_EQ(p.vertex_count, 65532);
    // Four vertices carry two triangles, hence half as many triangles as vertices.
    EXPECT_EQ(p.primitive_count, 65532 / 2);
    bool inside = true;
    for (int32_t i = 0; i < p.primitive_count; ++i)
        inside = inside && p.indices[i].a < p.vertex_count && p.indices[i].b < p.vertex_count &&
                 p.indices[i].c < p.vertex_count;
    EXPECT_TRUE(inside);
}

TEST_F(FloorSurfacesTest, RebuildingAnAreaBuildsTheBuiltTilesItMeets)
{
    // Two tile columns and three rows. Only the first two rows are built, which leaves tile (0, 2)
    // to show that a rebuild does not build what was not there.
    size(64, 96);
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i)
            build(i, j);
    auto mark = [&](int32_t i, int32_t j) {
        // 99 is no coordinate a build would produce here, so a tile whose first vertex still has
        // it was not rebuilt.
        static_cast<PlaneVertex1*>(tile(i, j).mesh(0)->vertex_array(1))[0].u = 99.0f;
    };
    auto marked = [&](int32_t i, int32_t j) { return v1(*tile(i, j).mesh(0))[0].u == 99.0f; };
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i)
            mark(i, j);
    floor->set_world_sector(ws);
    floor->highlighted = 1;
    // Divided by 32, columns 10 to 40 fall in tiles 0 and 1, rows 10 to 20 in tile 0 alone. The
    // upper row of tiles keeps its marks.
    floor->rebuild_area(10, 10, 40, 20);
    EXPECT_FALSE(marked(0, 0));
    EXPECT_FALSE(marked(1, 0)) << "its first column lies in 10..40";
    EXPECT_TRUE(marked(0, 1));
    EXPECT_TRUE(marked(1, 1));
    EXPECT_EQ(tile(0, 2).built, 0) << "a tile not built stays so";
    EXPECT_EQ(quads(tile(0, 2), 0), 0);
    EXPECT_EQ(tile(0, 0).scene_sector, outdoor) << "put back into the scene";
    EXPECT_EQ(tile(0, 0).actors[FloorSector::highlight_overlay]->shown, 1)
        << "highlight re-applied";
    // A single cell at the very corner of its tile: 31 / 32 is 0 and 63 / 32 is 1. Rounding up at
    // the edge would rebuild tile (1, 1) as well.
    floor->rebuild_area(31, 63, 31, 63); // the start lies in tile (0, 1)
    EXPECT_FALSE(marked(0, 1));
    EXPECT_TRUE(marked(1, 1));
}

TEST_F(FloorSurfacesTest, ReTexturingRescalesInPlace)
{
    size(8, 8);
    const int32_t wide = lent.texture(0, 256, 256, "WIDE");
    const int32_t narrow = lent.texture(0, 128, 256, "NARROW");
    Texture* narrow_image = named_texture("NARROW");
    floor_row().floor_texture = wide;
    FloorSector& t = build();
    Plane& p = *t.mesh(FloorSector::floor_tiles);
    std::vector<std::pair<float, float>> before;
    // The coordinates are saved first because re-texturing writes over them in this same vertex
    // array.
    for (int32_t i = 0; i < p.vertex_count; ++i)
        before.emplace_back(v1(p)[i].u, v1(p)[i].v);
    floor->set_floor_texture(narrow);
    EXPECT_EQ(floor->floor_texture, narrow);
    EXPECT_EQ(&p, t.mesh(FloorSector::floor_tiles)) << "the same mesh";
    for (int32_t i = 0; i < p.vertex_count; ++i) {
        // Only the width changed. Half as many texels across means twice as many repeats, so u is
        // scaled by 256 / 128 = 2 and v by 256 / 256 = 1.
        EXPECT_FLOAT_EQ(v1(p)[i].u, before[static_cast<size_t>(i)].first * 2.0f);
        EXPECT_FLOAT_EQ(v1(p)[i].v, before[static_cast<size_t>(i)].second);
    }
    EXPECT_EQ(p.materials[0].textures[0], narrow_image);
    // The same choice again changes nothing; 0 goes back to the row's.
    floor->set_floor_texture(narrow);
    // Scaling multiplies what is already in the mesh, so repeating it for the same texture would
    // give four times the first value instead of two.
    EXPECT_FLOAT_EQ(v1(p)[1].u, before[1].first * 2.0f);
    floor->set_floor_texture(0);
    EXPECT_EQ(floor->floor_texture, 0);
    // The row's texture is 256 wide again, so u is multiplied by 128 / 256 and returns to its
    // first value.
    EXPECT_FLOAT_EQ(v1(p)[1].u, before[1].first);

    // Outer walls and wall tops take the texture without a new scale.
    walls_at({{0, 0}});
    floor_row().wall_top_texture = lent.texture(3, 64, 64, "TOP1");
    // Built again so that the new wall gets its top. The tile is refilled in place, so t is still
    // valid.
    build();
    Texture* top2 = named_texture("TOP2");
    const float u = v1(*t.mesh(FloorSector::wall_tops))[1].u;
    floor->set_wall_top_texture(lent.texture(3, 32, 32, "TOP2"));
    EXPECT_EQ(t.mesh(FloorSector::wall_tops)->materials[0].textures[0], top2);
    // The new texture is 32 wide where the old one was 64. A rescale would have doubled u, but
    // only the material changes.
    EXPECT_FLOAT_EQ(v1(*t.mesh(FloorSector::wall_tops))[1].u, u);
}

TEST_F(FloorSurfacesTest, TextureSetsAndTheChoices)
{
    // The type numbers match texture_id below: 4 for the ceiling, 1 for the inner walls, 0 for the
    // floor. The 30 given to f1 comes back as a gloss of 0.3 once that texture is chosen.
    const int32_t c1 = lent.texture(4, 32, 32), w1 = lent.texture(1, 32, 32),
                  f1 = lent.texture(0, 32, 32, "", 30);
    const int32_t c2 = lent.texture(4, 32, 32), f2 = lent.texture(0, 32, 32);
    floor_row().ceiling_texture = c2;
    floor_row().inner_wall_texture = w1;
    floor_row().floor_texture = f2;
    // No choice has been made yet, so the numbers come from the floor's row.
    EXPECT_EQ(floor->texture_id(0), f2);
    EXPECT_EQ(floor->texture_id(1), w1);
    EXPECT_EQ(floor->texture_id(4), c2);
    EXPECT_EQ(floor->texture_id(2), 0) << "other types have none";
    // Shares only the inner wall with the floor's present textures. All three must agree for a set
    // to match.
    lent.set(c1, w1, f1);
    EXPECT_EQ(floor->texture_set_row(), 0) << "no row matches";
    const int32_t a = lent.set(c2, w1, f2);
    // Differs from the set before it in the ceiling alone, so it must not be taken for a match.
    lent.set(c1, w1, f2);
    const int32_t b = lent.set(c2, w1, f2);
    EXPECT_EQ(floor->texture_set_row(), b) << "the last of two";
    EXPECT_NE(a, b);
    // Set 0 leaves the choices at 0, and the floor goes on using its row's textures.
    floor->apply_texture_set(0);
    EXPECT_EQ(floor->floor_texture, 0);
    floor->apply_texture_set(1);
    EXPECT_EQ(floor->floor_texture, f1);
    EXPECT_EQ(floor->ceiling_texture, c1);
    EXPECT_EQ(floor->inner_wall_texture, w1);
    EXPECT_FLOAT_EQ(floor->gloss(), 0.3f);
    // The lookup now sees the chosen textures instead of the row's and finds the first set again.
    EXPECT_EQ(floor->texture_set_row(), 1);
    floor->apply_texture_set(99); // no such row: nothing
    EXPECT_EQ(floor->floor_texture, f1);
}

} // namespace
