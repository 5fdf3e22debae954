// The demo pack's floors through the game's own path: the floor table and
// its bitmaps read from their caches, the inn's floors made from their rows
// with their cells read from the bitmaps' archive.
#include "PackTablesTest.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "items/ItemTables.h"
#include "tables/ObjectRes.h"
#include "tables/TextureRes.h"

#include <gtest/gtest.h>

namespace {

// Loads the pack's tables, makes floors from their rows by name and compares the result with what
// the rows and bitmaps should give: grid sizes, cell kinds, item types and surface textures. A
// test looks up a row number in the floor table, hands it to the floor list and works on the floor
// that comes back. The list is shared, so it is emptied after each test.
class FloorPackTest : public pack_tables::PackLevelsTest
{
protected:
    // Floor rows refer to textures, the texture set and items by row number, so those tables are
    // loaded along with the floor table.
    void SetUp() override { load({}, {&texture_res, &set_t_res, &item_res, &floor_res}); }
    void TearDown() override
    {
        // The floors go before the base class tears down the tables they were made from.
        floor_list.free();
        PackLevelsTest::TearDown();
    }
};

TEST_F(FloorPackTest, TheInnsFloorsReadTheirCellsFromTheirBitmaps)
{
    // A name that is not found gives 0, so the three results are checked before a floor is made
    // from them.
    const int32_t lobby_row = floor_res.find("INNLOBBY");
    const int32_t upper_row = floor_res.find("INNFLOOR");
    const int32_t land_row = floor_res.find("LANDFLR");
    ASSERT_NE(lobby_row, 0);
    ASSERT_NE(upper_row, 0);
    ASSERT_NE(land_row, 0);
    // The unary plus makes a plain value of the row's field, so that the check does not bind a
    // reference to the field itself.
    EXPECT_EQ(+floor_res.row(land_row)->kind, FloorRow::kind_land);
    EXPECT_NE(+floor_res.row(lobby_row)->lobby_door_item, 0) << "DEMO\\LOBBYDR01";
    EXPECT_NE(+floor_res.row(lobby_row)->stair_item, 0) << "DEMO\\STAIR01";

    Floor& lobby = *floor_list.get(floor_list.add_new(lobby_row));
    ASSERT_NE(lobby.cells, nullptr);
    EXPECT_EQ(lobby.width, 40);
    EXPECT_EQ(lobby.height, 30);
    EXPECT_EQ(lobby.get_grid_cell(0, 0)->kind(), FloorGridCell::kind_wall);
    EXPECT_EQ(lobby.get_grid_cell(18, 1)->kind(), FloorGridCell::kind_clear)
        << "kept clear before the lobby door";
    EXPECT_EQ(lobby.get_grid_cell(2, 2)->kind(), FloorGridCell::kind_open) << "the lift shaft";
    EXPECT_EQ(lobby.tiles_across, 2);

    Floor& upper = *floor_list.get(floor_list.add_new(upper_row));
    ASSERT_NE(upper.cells, nullptr);
    // Row 29 is the last of the 30 rows, the back wall, and column 10 is where its window band
    // begins.
    EXPECT_EQ(upper.get_grid_cell(10, 29)->kind(), FloorGridCell::kind_window_first);
    // The bitmap only marks the cell as a window; the item type comes from the pack's item table,
    // and a cell without a window answers 0.
    EXPECT_EQ(upper.window_item_type_at(10, 29), item_res.find("TESTWINDOW"));
    EXPECT_EQ(upper.window_item_type_at(5, 5), 0);
    EXPECT_EQ(upper.get_grid_cell(3, 3)->kind(), FloorGridCell::kind_open);

    const int32_t land = floor_list.add_new(land_row);
    ASSERT_NE(land, 0);
    // A floor made from a land row has no cells yet, so code that reads the grid has to check the
    // pointer first.
    EXPECT_TRUE(floor_list.get(land)->is_land());
    EXPECT_EQ(floor_list.get(land)->cells, nullptr) << "the land's grid comes with its plot";
}

// The inn's floors name the pack's surface textures, the floor's with a
// gloss for the reflection, and the pack's texture set is theirs.
TEST_F(FloorPackTest, TheInnsFloorsNameTheirSurfaceTextures)
{
    Floor& upper = *floor_list.get(floor_list.add_new(floor_res.find("INNFLOOR")));
    // Each texture's own row has to name the surface it is used for. Surfaces 0, 1 and 4 are asked
    // for by number, while the outer wall (2) and the wall top (3) have calls of their own.
    const struct
    {
        int32_t id;
        const char* code;
        int32_t surface;
    } cases[] = {{upper.texture_id(0), "DEMOFLOOR", 0},
                 {upper.texture_id(1), "DEMOWALL", 1},
                 {upper.texture_id(4), "DEMOCEIL", 4},
                 {upper.outer_wall_texture_id(), "DEMOWALLO", 2},
                 {upper.wall_top_texture_id(), "DEMOTOP", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const TextureRow* t = texture_res.row(c.id);
        // An unknown id gives no row, so the test stops here before reading through the pointer.
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->code, c.code);
        EXPECT_EQ(+t->surface, c.surface);
        EXPECT_GT(+t->size_x, 0);
        EXPECT_GT(+t->size_y, 0);
    }
    EXPECT_GT(upper.gloss(), 0.0f);
    EXPECT_EQ(upper.texture_set_row(), 1);
}

} // namespace
