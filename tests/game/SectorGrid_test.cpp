/*
 * Builds ground grids in memory, plain and layered, reads them through a Filemem and checks what
 * arrives. A case changes a few bytes of a valid grid, and the result lands in two places: the
 * ground keeps the texture names, the repeat and the texture index, while the load holds heights,
 * blends, cells and patches. The load has to be prepared for the grid's size and kind before each
 * full read. The last test fills a layered cell by hand and checks its weights without a file.
 */
#include "world/SectorGrid.h"

#include "GroundFiles.h"
#include "en3d/SceneSector.h"
#include "ilib/Filemem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using ground_files::Grid;

namespace {

// The site has 2 x 2 cells and therefore 3 x 3 points, so every plane of a grid holds nine values.
// The points of the last row and column only close the cells before them.
class SectorGridTest : public ::testing::Test
{
protected:
    SceneSector ground_scene;
    SceneSector default_scene;
    GroundSite site;
    SectorGround ground;
    GridLoad load;

    void SetUp() override
    {
        // The expected positions follow from these numbers: row 1 starts at x = 1000 + 1 x 100 =
        // 1100, column 1 at y = 2100.
        site.sector_name = "S00";
        site.origin_x = 1000;
        site.origin_y = 2000;
        site.cell_size = 100;
        site.rows = 2;
        site.columns = 2;
        site.scene_sectors = {{&ground_scene, "Ground"}, {&default_scene, "Default scene sector"}};
    }

    // The grid's own layered flag picks both the preparation and the reader, which must agree. The
    // bytes are a named local declared before the file, so the buffer outlives the file that reads
    // from it.
    int read(const Grid& grid)
    {
        load.prepare(site.rows, site.columns, grid.layered);
        const std::string bytes = grid.bytes();
        Filemem file;
        file.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
        return grid.layered ? ground.read_layered_grid(file, site, load)
                            : ground.read_grid(file, site, load);
    }
    // Takes raw bytes instead of a Grid, so that damaged input can be fed in; the caller says
    // which reader gets it.
    int read_bytes(const std::string& bytes, bool layered)
    {
        load.prepare(site.rows, site.columns, layered);
        Filemem file;
        file.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
        return layered ? ground.read_layered_grid(file, site, load)
                       : ground.read_grid(file, site, load);
    }
    // A row of the index has one entry more than there are columns: with 2 columns, point (2, 2)
    // is entry 2 x 3 + 2 = 8, the last of nine.
    int16_t index_at(int r, int c) const
    {
        return ground.texture_index[size_t(r * (ground.index_columns + 1) + c)];
    }
};

TEST_F(SectorGridTest, ReadsPointsHeightsBlendsAndTexturesOfEveryPoint)
{
    Grid grid;
    grid.repeat = 0;
    grid.height(1, 2, 350);
    // Byte 4 of a point is its blend. The point lies in the last row, where no cell starts, and
    // its value must still be read.
    grid.set8(2, 1, 4, 77);
    // Texture numbers count from 1 with 0 for none, so 2 is "sand". The index grid counts from 0,
    // which makes "grass" 0 there.
    grid.set16(0, 1, 13, 2); // a second texture
    ASSERT_EQ(read(grid), 1);

    EXPECT_EQ(ground.texture_repeat, 1); // raised from 0
    ASSERT_EQ(ground.textures.size(), 2u);
    EXPECT_STREQ(ground.textures[1].name, "sand");
    EXPECT_EQ(load.heights.get(1, 2), 350);
    EXPECT_EQ(load.blends.get(2, 1), 77);
    EXPECT_STREQ(load.cell(0, 0).texture1_name, "grass");
    EXPECT_STREQ(load.cell(0, 1).texture2_name, "sand");
    EXPECT_STREQ(load.cell(0, 0).texture2_name, "");
    ASSERT_EQ(load.patches.size(), 4u);
    for (const GridPatch& p : load.patches) {
        EXPECT_EQ(p.scene, &ground_scene);
    }
    // The index grid: the first texture at patch points, -1 with a second
    // one, 0 where no cell starts.
    EXPECT_EQ(index_at(0, 0), 0);
    EXPECT_EQ(index_at(0, 1), -1);
    EXPECT_EQ(index_at(2, 2), 0);
    // Here x picks the row and y the column: (1050, 2150) falls on point (0, 1), whose -1 gives an
    // empty name.
    EXPECT_STREQ(ground.ground_texture_at(site, 1050.0f, 2050.0f), "grass");
    EXPECT_STREQ(ground.ground_texture_at(site, 1050.0f, 2150.0f), "");
    EXPECT_STREQ(ground.ground_texture_at(site, -1e6f, -1e6f), "grass"); // clamped to (0, 0)
}

TEST_F(SectorGridTest, PatchBoxesReachAThousandBelowAndAboveTheCellsCorners)
{
    Grid grid;
    // Points (1, 1) and (2, 2) are opposite corners of the last cell. Its box runs from the lowest
    // corner less 1000, -30 - 1000 = -1030, to the highest plus 1000, 40 + 1000 = 1040.
    grid.height(1, 1, 40);
    grid.height(2, 2, -30);
    ASSERT_EQ(read(grid), 1);
    ASSERT_EQ(load.patches.size(), 4u);
    // Patches come row by row, so cell (1, 1) is the fourth.
    const GridPatch& last = load.patches[3];
    EXPECT_EQ(last.row, 1);
    EXPECT_EQ(last.column, 1);
    EXPECT_FLOAT_EQ(last.box.min.x, 1100.0f);
    EXPECT_FLOAT_EQ(last.box.max.x, 1200.0f);
    EXPECT_FLOAT_EQ(last.box.min.y, 2100.0f);
    EXPECT_FLOAT_EQ(last.box.max.y, 2200.0f);
    EXPECT_FLOAT_EQ(last.box.min.z, -1030.0f);
    EXPECT_FLOAT_EQ(last.box.max.z, 1040.0f);
}

TEST_F(SectorGridTest, NumbersOutsideTheirTablesReadZeroAndTheLastRowAndColumnStartNoCell)
{
    Grid grid;
    grid.scenes = {"Ground", "Nowhere"};
    // Byte 0 marks a point that starts a patch. Set where no cell can start, it must read back as
    // 0 and add no patch to the four.
    grid.set8(2, 0, 0, 1);   // last row
    grid.set8(0, 2, 0, 1);   // last column
    // Scene numbers count from 1 as well. A number outside the table falls back to the default
    // scene, but a valid number whose name the site lacks leaves the patch without one.
    grid.set16(0, 0, 9, 9);  // scene past the table: the default
    grid.set16(0, 1, 9, 2);  // a name the sector does not have: none
    grid.set16(1, 0, 9, -3); // negative: the default
    grid.set16(1, 1, 11, 3); // texture past the table: none
    grid.set16(1, 0, 13, -1);
    ASSERT_EQ(read(grid), 1);

    ASSERT_EQ(load.patches.size(), 4u);
    EXPECT_EQ(load.patches[0].scene, &default_scene);
    EXPECT_EQ(load.patches[1].scene, nullptr);
    EXPECT_EQ(load.patches[2].scene, &default_scene);
    EXPECT_EQ(int(load.cell(1, 1).texture1), 0);
    EXPECT_STREQ(load.cell(1, 1).texture1_name, "");
    EXPECT_EQ(int(load.cell(1, 0).texture2), 0);
    EXPECT_EQ(load.cell(2, 0).patch, 0);
    EXPECT_EQ(load.cell(0, 2).patch, 0);
}

TEST_F(SectorGridTest, ABrokenGridIsRefusedWholeAndChangesNothing)
{
    // A first good read, so that there is something to lose.
    Grid good;
    // Repeat 6, two textures and nine index entries are what each refused read below must leave
    // standing.
    good.repeat = 6;
    ASSERT_EQ(read(good), 1);

    const std::string whole = good.bytes();
    const std::string head = good.head();
    struct Case
    {
        const char* what;
        std::function<std::string()> bytes;
        bool layered;
    };
    // The layered cases start with a 16-bit header size, low byte first: 9, then 32767 with only
    // 40 bytes behind it, then 10 with a single one. Their strings are given a length because they
    // contain zero bytes.
    const Case cases[] = {
        {"rows not the script's",
         [] {
             // A whole and valid grid in itself, refused only because the site has 2 rows.
             Grid g(3, 2);
             return g.bytes();
         },
         false},
        {"header cut", [&] { return whole.substr(0, 10); }, false},
        {"names past the end",
         [&] {
             // The count of names follows the first 12 bytes of the header. Here it promises 1000
             // names with only 64 bytes behind it.
             std::string b = head.substr(0, 12);
             ground_files::put32(b, 1000);
             return b + std::string(64, 'n');
         },
         false},
        {"textures past the end", [&] { return head.substr(0, head.size() - 10); }, false},
        {"negative count",
         [&] {
             std::string b = head.substr(0, 12);
             ground_files::put32(b, -1);
             return b;
         },
         false},
        {"planes cut", [&] { return whole.substr(0, whole.size() - 3); }, false},
        {"a plane too short",
         [&] {
             // Sixteen planes that unpack to 8 values each, one short of the nine points; the next
             // case has one too many.
             std::string b = head;
             for (int i = 0; i < 16; ++i) {
                 b += ground_files::rle(std::vector<uint8_t>(8, 1));
             }
             return b;
         },
         false},
        {"a plane too long",
         [&] {
             std::string b = head;
             for (int i = 0; i < 16; ++i) {
                 b += ground_files::rle(std::vector<uint8_t>(10, 1));
             }
             return b;
         },
         false},
        {"layered header size below 10",
         [] { return std::string("\x09\x00", 2) + std::string(40, 0); }, true},
        {"layered header size past the end",
         [] { return std::string("\xff\x7f", 2) + std::string(40, 0); }, true},
        {"layered header short", [] { return std::string("\x0a\x00\x01", 3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_bytes(c.bytes(), c.layered), 0);
        // The load is not preserved as the ground is: a refused read leaves it without patches.
        EXPECT_TRUE(load.patches.empty());
        EXPECT_EQ(ground.texture_repeat, 6);
        EXPECT_EQ(ground.textures.size(), 2u);
        EXPECT_EQ(ground.texture_index.size(), 9u);
    }
}

TEST_F(SectorGridTest, HeaderOnlyKeepsTheRepeat)
{
    Grid grid;
    grid.repeat = -5;
    const std::string bytes = grid.bytes();
    Filemem file;
    file.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    // The header alone needs neither a site nor a prepared load, and it leaves the texture table
    // empty.
    EXPECT_EQ(ground.read_grid_header(file), 1);
    EXPECT_EQ(ground.texture_repeat, 1);
    EXPECT_TRUE(ground.textures.empty());
}

// Layered points: weights per corner, with stored byte 19 + k = 255 - w2.
struct LayeredCase
{
    const char* what;
    // Numbers into the texture table from 1, bottom layer first; 0 is an empty slot.
    int16_t textures[4];
    uint8_t w2, w3, w4; // the layer weights at every corner
    int16_t cleaned[4];
    uint8_t bytes[3]; // bytes 19, 23 and 27 after the clean-up
    // The one remaining texture counted from 0, or -1 when several layers are left.
    int16_t index;    // the texture index grid's entry
};

TEST_F(SectorGridTest, LayersHiddenAtEveryCornerGoAndTheRestMovesDown)
{
    // In the second case layer 3 at 255 hides layers 1 and 2 and becomes the bottom one. Layer 4
    // moves to second place with its weight of 60, stored as 255 - 60 = 195. In the last case
    // texture 9 reads as 0 and nothing moves down, but the index counts only the layers before
    // that gap.
    const LayeredCase cases[] = {
        {"layer 3 full everywhere", {1, 2, 3, 0}, 100, 255, 0, {3, 0, 0, 0}, {255, 0, 0}, 2},
        {"layer 3 full, layer 4 above", {1, 2, 3, 4}, 100, 255, 60, {3, 4, 0, 0}, {195, 0, 0}, -1},
        {"layer 2 full", {1, 2, 0, 0}, 255, 0, 0, {2, 0, 0, 0}, {255, 0, 0}, 1},
        {"nothing hidden", {1, 2, 3, 0}, 100, 50, 0, {1, 2, 3, 0}, {155, 50, 0}, -1},
        {"an empty layer in the middle", {1, 2, 3, 0}, 0, 80, 0, {1, 3, 0, 0}, {175, 0, 0}, -1},
        {"texture past the table ends the list",
         {1, 9, 3, 0},
         100,
         80,
         0,
         {1, 0, 3, 0},
         {155, 80, 0},
         0},
    };
    for (const LayeredCase& lc : cases) {
        SCOPED_TRACE(lc.what);
        Grid grid(2, 2, true);
        grid.textures = {"a", "b", "c", "d"};
        // k serves as slot and as corner: the four texture numbers take two bytes each from 11,
        // while each layer's weights take one byte per corner.
        for (int k = 0; k < 4; ++k) {
            grid.set16(0, 0, 11 + 2 * k, lc.textures[k]);
            grid.set8(0, 0, 19 + k, uint8_t(255 - lc.w2));
            grid.set8(0, 0, 23 + k, lc.w3);
            grid.set8(0, 0, 27 + k, lc.w4);
        }
        ASSERT_EQ(read(grid), 1);
        const LayeredGridCell& cell = load.layered_cell(0, 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(int(cell.textures[k]), lc.cleaned[k]) << "slot " << k;
            EXPECT_EQ(cell.weights[0][k], lc.bytes[0]) << "corner " << k;
            EXPECT_EQ(cell.weights[1][k], lc.bytes[1]) << "corner " << k;
            EXPECT_EQ(cell.weights[2][k], lc.bytes[2]) << "corner " << k;
        }
        EXPECT_EQ(index_at(0, 0), lc.index);
        // Empties the ground so that the next case does not start from this one's textures.
        ground.release();
    }
}

TEST(LayeredGridCellTest, LayerWeightsShareTheCornerAmongTheLayers)
{
    LayeredGridCell cell{};
    cell.textures[0] = 5;
    cell.textures[1] = 6;
    cell.textures[2] = 7;
    cell.textures[3] = 8;
    // Only corner 1 is filled, the corner asked for below.
    cell.weights[0][1] = 255 - 100; // w2 = 100
    cell.weights[1][1] = 60;        // w3: keeps 0.7647 of the layers below
    cell.weights[2][1] = 90;        // w4: keeps 0.6471
    struct Case
    {
        int layers;
        int16_t texture;
        int32_t expected;
    };
    // Each product is cut to a whole number: with four layers texture 6 gets 100 x 0.7647 x 0.6471
    // = 49.5, so 49. The four weights therefore add up to 253 rather than 255.
    const Case cases[] = {
        {1, 5, 255}, {2, 5, 155}, {2, 6, 100}, {3, 5, 118}, // 0.7647 x 155, truncated
        {3, 6, 76},  {3, 7, 60},  {4, 5, 76},               // 0.7647 x 155 x 0.6471
        {4, 6, 49},  {4, 7, 38},  {4, 8, 90},  {4, 9, 0},   // not in the cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers << " layers, texture " << c.texture);
        LayeredGridCell n = cell;
        // Only the texture numbers are cleared. The weights of the removed layers stay set and
        // must be ignored, so a single layer gets 255 although w2 is still 100.
        for (int i = c.layers; i < 4; ++i) {
            n.textures[i] = 0;
        }
        EXPECT_EQ(n.layer_weight(c.texture, 1), c.expected);
    }
}

} // namespace
