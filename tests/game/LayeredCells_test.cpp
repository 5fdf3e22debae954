/*
 * Checks how terrain cells with several texture layers turn into a draw order, blend alphas and
 * triangles. The first two tests call the terrain functions directly, on hand-built cells and on a
 * plane with one vertex. The fixture tests build a whole 2 by 2 ground from a Grid and look at the
 * finished plane, where the same work comes together: layers become materials, and a corner uses
 * its lattice vertex or a copy with another alpha. Texture numbers in a cell count from 1, and 0
 * means no layer.
 */
#include "world/LayeredCells.h"

#include "GroundFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using ground_files::Grid;

namespace {

LayeredGridCell cell_of(std::initializer_list<int16_t> textures, uint8_t w2, uint8_t w3, uint8_t w4)
{
    LayeredGridCell cell{};
    int i = 0;
    for (int16_t t : textures) {
        cell.textures[i++] = t;
    }
    for (int k = 0; k < 4; ++k) {
        // The first stored weight belongs to the bottom layer, so it is the complement of w2: with
        // w2 = 100 the cell stores 155. The four corners get equal weights, which lets one
        // expected alpha per layer serve for all of them.
        cell.weights[0][k] = uint8_t(255 - w2);
        cell.weights[1][k] = w3;
        cell.weights[2][k] = w4;
    }
    return cell;
}

TEST(LayeredCellsTest, DrawingAlphasGiveEachLayerItsOwnWeightOverTheOnesBelow)
{
    struct Case
    {
        const char* what;
        LayeredGridCell cell;
        int layers;
        int16_t order[4];
        int32_t alpha[4]; // layers 1..3; -1: within one of alpha_near
        int32_t alpha_near;
    };
    // In the four-layer case 9 lies under 8, so its share is 50 * (255 - 40) / 255 = 42, and that
    // is its alpha once it is drawn last. Layer 8 then needs 40 * 255 / (255 - 42) = 47 to end
    // with its own share of 40.
    const Case cases[] = {
        // B over A with w2, then C with w3, up to truncation.
        {"three layers", cell_of({1, 2, 3}, 100, 60, 0), 3, {1, 2, 3, 0}, {0, -1, 60, 0}, 100},
        {"the first two by texture number",
         cell_of({5, 3}, 100, 0, 0),
         2,
         {3, 5, 0, 0},
         {0, 155, 0, 0},
         0},
        {"the same pair the other way",
         cell_of({3, 5}, 155, 0, 0),
         2,
         {3, 5, 0, 0},
         {0, 155, 0, 0},
         0},
        {"the last two by texture number",
         cell_of({1, 2, 9, 8}, 100, 50, 40),
         4,
         {1, 2, 8, 9},
         {0, 98, 47, 42},
         0},
        // A texture twice in the cell: the weight found divides past a byte.
        {"clamped to 255",
         cell_of({1, 2, 2, 3}, 255, 0, 65),
         4,
         {1, 2, 2, 3},
         {0, 255, 253, 65},
         0},
        {"one layer", cell_of({4}, 0, 0, 0), 1, {4, 0, 0, 0}, {0, 0, 0, 0}, 0},
        {"no layer", cell_of({}, 0, 0, 0), 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t order[4];
        int32_t alpha[4][4];
        ASSERT_EQ(terrain::drawing_alphas(c.cell, order, alpha), c.layers);
        // Four slots are compared whatever the layer count, so unused ones must come back as 0.
        // The alpha of layer 0 is not looked at, as the loop below starts at 1.
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(order[j], c.order[j]) << "slot " << j;
        }
        for (int j = 1; j < c.layers; ++j) {
            for (int k = 0; k < 4; ++k) {
                if (c.alpha[j] < 0) {
                    EXPECT_LE(std::abs(alpha[j][k] - c.alpha_near), 1) << "layer " << j;
                } else {
                    EXPECT_EQ(alpha[j][k], c.alpha[j]) << "layer " << j;
                }
            }
        }
    }
}

TEST(LayeredCellsTest, AVertexWithinFourOfTheAlphaIsReusedElseAnAlphaCopyIsMade)
{
    Plane plane(1, 0);
    plane.init(1, 0, 0, 1);
    auto* v = static_cast<PlaneVertex1*>(plane.vertex_array(1));
    v[0] = {{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, 0x64112233u, 0.25f, 0.5f}; // alpha 100
    terrain::VertexVariants list;
    // Slot 0 holds the vertex itself. The first step's list shows that the other two slots start
    // at -1, which marks them as empty.
    list.vertex[0] = 0;

    struct Step
    {
        uint8_t alpha;
        int32_t vertex; // the answer
        int32_t count;  // vertices afterwards
        int32_t list[3];
    };
    // 105 is five away from 100, so it gets a copy, vertex 1; 109 is four away from that copy and
    // shares it. Each 50 makes another vertex, since the three slots are taken by then.
    const Step steps[] = {
        {104, 0, 1, {0, -1, -1}}, {96, 0, 1, {0, -1, -1}}, {105, 1, 2, {0, 1, -1}},
        {109, 1, 2, {0, 1, -1}},  {200, 2, 3, {0, 1, 2}},  {50, 3, 4, {0, 1, 2}},
        {50, 4, 5, {0, 1, 2}}, // the full list keeps no copy
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "alpha " << int(s.alpha));
        EXPECT_EQ(terrain::vertex_with_alpha(plane, list, s.alpha), s.vertex);
        EXPECT_EQ(plane.vertex_count, s.count);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list.vertex[i], s.list[i]);
        }
    }
    // The vertex array has grown and may have moved, so the pointer is fetched again. Vertex 2
    // keeps the colour of vertex 0 below the alpha byte, and 200 is 0xC8.
    v = static_cast<PlaneVertex1*>(plane.vertex_array(1));
    EXPECT_EQ(v[2].color, 0xC8112233u);
    EXPECT_FLOAT_EQ(v[2].pos.y, 2.0f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f);
}

class LayeredTerrainTest : public GroundTest
{
protected:
    Texture* a = nullptr;
    Texture* b = nullptr;
    Texture* c = nullptr;

    void SetUp() override
    {
        GroundTest::SetUp();
        a = make_texture("grass");
        b = make_texture("sand");
        c = make_texture("rock");
    }
    Grid layered_grid()
    {
        Grid grid(2, 2, true);
        // The order of the names gives the numbers used in the cells: 1 is grass, 2 is sand, 3 is
        // rock.
        grid.textures = {"grass", "sand", "rock"};
        return grid;
    }
};

TEST_F(LayeredTerrainTest, OneLayerCellsDrawWithOneOpaqueMaterialOfTheStandardOnes)
{
    ASSERT_EQ(build(layered_grid()), 1);
    const Plane* p = scenes[0]->plane;
    ASSERT_NE(p, nullptr);
    // Two by two cells have 3 * 3 lattice points, and each cell gives two triangles.
    EXPECT_EQ(p->vertex_count, 9);
    EXPECT_EQ(p->primitive_count, 8);
    // The standard materials: opaque ones in table order, then the overlays.
    ASSERT_EQ(p->material_count, 6);
    Texture* order[] = {a, b, c, a, b, c};
    for (int i = 0; i < 6; ++i) {
        const PlaneMaterial& m = p->materials[i];
        EXPECT_EQ(m.textures[0], order[i]) << i;
        EXPECT_EQ(m.blend_mode, i < 3 ? 0 : 10) << i;
        EXPECT_EQ((m.options & 0x100) != 0, i >= 3) << i;
        EXPECT_EQ(m.filter_group, i < 3 ? 1 : 2) << i;
        EXPECT_EQ(m.shading_kind, 0x20000) << i;
    }
    for (int32_t t = 0; t < p->primitive_count; ++t) {
        EXPECT_EQ(p->primitive_materials[t], 0);
    }
}

TEST_F(LayeredTerrainTest, FurtherLayersDrawBlendedAfterEveryOpaqueMaterial)
{
    Grid grid = layered_grid();
    // Cell (1, 1): sand over grass with 100, rock over both with 60.
    grid.set16(1, 1, 13, 2);
    grid.set16(1, 1, 15, 3);
    for (int k = 0; k < 4; ++k) {
        grid.set8(1, 1, 19 + k, 155);
        grid.set8(1, 1, 23 + k, 60);
    }
    // Cell (0, 1) has no layer: it is left out.
    grid.set16(0, 1, 11, 0);
    ASSERT_EQ(build(grid), 1);
    const Plane* p = scenes[0]->plane;
    ASSERT_NE(p, nullptr);
    // The two untouched cells give two triangles each, and cell (1, 1) gives two for its base and
    // two for its overlay.
    EXPECT_EQ(p->primitive_count, 2 + 2 + 4);

    bool blended_seen = false;
    int base = -1, overlay = -1;
    for (int32_t i = 0; i < p->material_count; ++i) {
        const PlaneMaterial& m = p->materials[i];
        if (m.blend_mode == 10) {
            blended_seen = true;
        } else {
            EXPECT_FALSE(blended_seen) << "opaque material " << i << " after a blended one";
        }
        if (m.shading_kind == 24 && m.textures[0] == a && m.textures[1] == b) {
            base = i;
        }
        if (m.blend_mode == 10 && m.textures[0] == c) {
            overlay = i;
        }
    }
    ASSERT_GE(base, 0);
    ASSERT_GE(overlay, 0);
    // The base blends with about w2 = 100: the lattice vertex of point
    // (1, 1) (alpha 255 - 155) serves, the other corners (alpha 0) get
    // copies. The overlay's corners are copies with alpha 60.
    int base_triangles = 0, overlay_triangles = 0;
    bool lattice_used = false;
    for (int32_t t = 0; t < p->primitive_count; ++t) {
        const PlanePrimitive& tri = p->indices[t];
        for (uint16_t v : {tri.a, tri.b, tri.c}) {
            const int alpha = int(colour(*p, v) >> 24);
            if (p->primitive_materials[t] == overlay) {
                EXPECT_EQ(alpha, 60);
                EXPECT_GE(v, 9);
            } else if (p->primitive_materials[t] == base) {
                EXPECT_LE(std::abs(alpha - 100), 1);
                // Vertices 0 to 8 are the lattice, row by row, so point (1, 1) is 1 * 3 + 1 = 4.
                lattice_used = lattice_used || v == 4;
            }
        }
        base_triangles += p->primitive_materials[t] == base;
        overlay_triangles += p->primitive_materials[t] == overlay;
    }
    EXPECT_TRUE(lattice_used);
    EXPECT_EQ(base_triangles, 2);
    EXPECT_EQ(overlay_triangles, 2);
    // Nine lattice points, three copies for the base and four for the overlay, whose two triangles
    // share vertices among their six corners.
    EXPECT_EQ(p->vertex_count, 9 + 3 + 4);
}

} // namespace
