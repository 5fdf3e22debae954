// The demo pack's pathway and pool tiles through the game's own tables:
// every model the tile catalogues can name has its item and its cell
// bitmap, a pool tile's item is the pool's outdoor facility, the fence item
// is there, and the bitmaps read as their grids draw them.
#include "PackTablesTest.h"

#include "grounds/PathwayTileRes.h"
#include "grounds/Pathways.h"
#include "grounds/PoolSys.h"
#include "grounds/PoolTileRes.h"
#include "grounds/TileModel.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include <gtest/gtest.h>

namespace {

class GroundsPackTest : public pack_tables::PackTablesTest
{};

TEST_F(GroundsPackTest, EveryTileModelHasItsItemAndItsBitmap)
{
    EXPECT_EQ(pathway_tile_res.count, 23);
    EXPECT_EQ(pool_tile_res.count, 23);
    for (int32_t n = 1; n <= 23; ++n) {
        char path[16], pool[16];
        tile_model_code(path, "path", n);
        tile_model_code(pool, "pool", n);
        SCOPED_TRACE(n);
        EXPECT_NE(PathTileModel::item_type(n), 0) << path;
        EXPECT_NE(PoolTileModel::item_type(n), 0) << pool;
        // The facility whose window sets the pool's fee (class 66, type 209).
        const ItemDef* d = item_res.row(PoolTileModel::item_type(n));
        EXPECT_TRUE(d && d->class_id == 66 && d->type_id == 209) << pool;
        EXPECT_NE(pathway_tile_res.kind_map(pathway_tile_res.find_bitmap(path)), nullptr);
        EXPECT_NE(pool_tile_res.cells(pool_tile_res.find_bitmap(pool)), nullptr);
    }
    EXPECT_NE(item_res.find("poolfence"), 0);
    // Whatever the catalogues answer lies in 1..23 (0 keeps a model).
    for (int32_t kind = 0; kind <= 7; ++kind)
        for (int32_t shape = 0; shape <= 7; ++shape)
            for (int32_t variant = 0; variant <= 5; ++variant) {
                EXPECT_LE(PathwayTileRes::tile_model(kind, shape, variant), 23);
                EXPECT_LE(PoolTileRes::model_number(kind, shape, variant), 23);
            }
}

TEST_F(GroundsPackTest, TheBitmapsReadAsTheirGridsDrawThem)
{
    // pool0002, a lone tile: a rim around water.
    const uint8_t* c = pool_tile_res.cells(pool_tile_res.find_bitmap("pool0002"));
    ASSERT_NE(c, nullptr);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(c[i], 1) << "the bottom row: rim";
        EXPECT_EQ(c[56 + i], 1) << "the top row: rim";
    }
    EXPECT_EQ(c[8], 1);
    EXPECT_EQ(c[9], 2);
    EXPECT_EQ(c[8 * 4 + 4], 2);
    // path0007, a corner tile: path on every cell.
    const uint8_t* m = pathway_tile_res.kind_map(pathway_tile_res.find_bitmap("path0007"));
    ASSERT_NE(m, nullptr);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], 2) << i;
}

} // namespace
