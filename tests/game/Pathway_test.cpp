// Pathways on a firm's floor: the raster over the owner, previews laid,
// committed, paid for and removed, the shape rebuild giving each tile its
// look from its neighbours, the tile objects' items, the queries units
// make, and the saved images of both lists.
#include "FloorFixture.h"
#include "LandRows.h"
#include "TableBuild.h"
#include "TileRasterTest.h"

#include "grounds/Pathway.h"
#include "grounds/PathwayTileRes.h"
#include "grounds/Pathways.h"
#include "ilib/File.h"
#include "rooms/Layout.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class PathwayTest : public floor_test::FloorFixture
{
protected:
    Pathway* p = nullptr;
    int32_t fence_def = 0;

    void SetUp() override
    {
        make_floor(new Floor(), 50, 32);
        for (int32_t n = 1; n <= 23; ++n) {
            char code[16];
            std::snprintf(code, sizeof code, "path%04d", n);
            tables.add_def(code);
        }
        fence_def = tables.add_def("poolfence").head.number;
        floor->pathway = pathways.add_pathway(floor->number, 0, 0);
        p = pathways.get(floor->pathway);
        ASSERT_NE(p, nullptr);
    }
    void TearDown() override
    {
        pathways.free();
        path_tile_list.clear();
        floor->pathway = 0;
        firm->place = 0;
        land_rows::unload();
        place_list.clear();
        FloorFixture::TearDown();
    }

    // The firm on a land whose row has these street flags: after the last
    // column, before the first, after the last row, before the first.
    void streets(uint8_t last_column, uint8_t first_column, uint8_t last_row, uint8_t first_row)
    {
        if (!firm->place)
            firm->place = land_rows::place_with_land(1, 1).number;
        LandRecord& r = *land_res.row(land_res.count);
        r.street_0 = last_column;
        r.street_180 = first_column;
        r.street_90 = last_row;
        r.street_270 = first_row;
    }
    // A layout's pathway of w x h cells.
    static Pathway& layout_pathway(int32_t w, int32_t h)
    {
        Layout& l = *layout_list.get(layout_list.add());
        l.width = w, l.height = h;
        return *pathways.get(pathways.add_pathway(0, l.number, 0));
    }

    // Cells of tile (tx, ty) to tile (tx2, ty2), as the cursor gives them.
    void lay(uint8_t kind, int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
    {
        p->show_preview_tiles(kind, 1, p->origin_x + 4 * tx1, p->origin_y + 4 * ty1,
                              p->origin_x + 4 * tx2 + 3, p->origin_y + 4 * ty2 + 3);
        p->commit_preview_tiles();
    }
    const PathTileModel* tile(int32_t tx, int32_t ty) const
    {
        return path_tile_list.get(p->tile_entry(tx, ty, false));
    }
    int32_t model_of(int32_t tx, int32_t ty) const
    {
        const PathTileModel* t = tile(tx, ty);
        const Item* it = t ? item_array.get(t->item) : nullptr;
        return it ? it->def_number : 0; // defs 1..23 are path0001..path0023
    }
};

TEST_F(PathwayTest, TheRasterCoversTheOwnerAndMovesOnlyWhileSimple)
{
    EXPECT_EQ(p->origin_x, 0);
    EXPECT_EQ(p->width, 12); // 50 cells, two left over
    EXPECT_EQ(p->height, 8);
    EXPECT_EQ(p->tiles.size(), 96u);
    p->move_to(3, 0);
    EXPECT_EQ(p->origin_x, 3);
    EXPECT_EQ(p->width, 11);
    EXPECT_EQ(p->tiles.size(), 88u);
    p->move_to(-4, 0);
    EXPECT_EQ(p->origin_x, 4); // a point before the owner moves in by a tile
    lay(2, 0, 0, 0, 0);
    p->move_to(1, 0);
    EXPECT_EQ(p->origin_x, 4);

    int32_t tx = 0, ty = 0;
    p->cell_to_tile(3, 5, tx, ty);
    EXPECT_EQ(tx, -1); // towards minus infinity left of the origin
    EXPECT_EQ(ty, 1);
    EXPECT_EQ(p->tile_entry(-1, 0, false), 0);
    EXPECT_EQ(p->tile_entry(0, 99, true), 0);
    EXPECT_EQ(p->tile_at(-1), 0);
    EXPECT_EQ(p->tile_at(p->slots()), 0);
}

TEST_F(PathwayTest, CommittedTilesArePaidOnEmptyPositionsOnlyAndRemovalRefundsNothing)
{
    lay(2, 0, 0, 1, 0);
    EXPECT_FLOAT_EQ(group->accounts[2], 400.0f);
    EXPECT_EQ(p->price(), 80);
    lay(2, 0, 0, 2, 1); // six tiles, two of them there already
    EXPECT_FLOAT_EQ(group->accounts[2], 1200.0f);
    EXPECT_FLOAT_EQ(group->accounts[0], -1200.0f);
    EXPECT_FLOAT_EQ(firm->accounts[2], 1200.0f);
    EXPECT_EQ(p->tile_count, 6);
    EXPECT_EQ(p->preview_count, 0);
    EXPECT_EQ(p->price(), 240);
    p->remove_tiles(0, 0, 7, 3);
    EXPECT_EQ(p->tile_count, 4);
    EXPECT_EQ(p->price(), 160);
    EXPECT_FLOAT_EQ(group->accounts[2], 1200.0f);
}

TEST_F(PathwayTest, APreviewReachingPastTheRasterDropsTheOldOneAndLaysNothing)
{
    p->show_preview_tiles(2, 1, 0, 0, 7, 3);
    EXPECT_EQ(p->preview_count, 2);
    const int32_t before = live_items();
    p->show_preview_tiles(2, 1, 40, 0, 48, 3); // one cell beyond the last tile
    EXPECT_EQ(p->preview_count, 0);
    EXPECT_EQ(p->preview_rect[0], -1);
    EXPECT_EQ(live_items(), before - 2);
    p->commit_preview_tiles();
    EXPECT_EQ(p->tile_count, 0);
    EXPECT_FLOAT_EQ(group->accounts[2], 0.0f);
}

TEST_F(PathwayTest, APreviewHidesTheBaseTilesAndClearingShowsThemForARefresh)
{
    lay(2, 0, 0, 0, 0);
    const PathTileModel* base = tile(0, 0);
    ASSERT_NE(base, nullptr);
    p->show_preview_tiles(3, 1, 0, 0, 3, 3);
    EXPECT_NE(item_array.get(base->item)->hidden, 0);
    EXPECT_NE(p->tile_at(0), p->tile_entry(0, 0, false));
    p->clear_preview_tiles(false);
    EXPECT_EQ(item_array.get(base->item)->hidden, 0);
    EXPECT_TRUE(base->has_refresh_mark());
    EXPECT_EQ(p->tile_at(0), p->tile_entry(0, 0, false));
    p->rebuild();
    EXPECT_FALSE(base->has_refresh_mark());
    EXPECT_FALSE(base->has_queued_mark());
}

TEST_F(PathwayTest, ATilesModelStandsInTheMiddleOfItsCells)
{
    floor->position = {1000.0f, 2000.0f, 40.0f};
    lay(2, 3, 1, 3, 1);
    float width = 0.0f;
    raster_test::expect_in_the_middle(*p, 3, 1, item_array.get(tile(3, 1)->item), 40.0f, &width);
    EXPECT_FLOAT_EQ(width, 128.0f);
}

TEST_F(PathwayTest, ActivatingPutsTheTilesIntoTheWorldAndDeactivatingTakesThemOut)
{
    World world;
    WorldSector sector;
    sector.world = &world;
    floor->world_sector = &sector;
    lay(2, 0, 0, 1, 0);
    const PathTileModel& a = *tile(0, 0);
    EXPECT_EQ(item_array.get(a.item)->world, nullptr) << "not yet shown";
    p->show_preview_tiles(3, 1, 0, 4, 3, 7);
    p->activate();
    EXPECT_EQ(p->shown, 1);
    EXPECT_EQ(p->models_built, 1);
    EXPECT_EQ(p->preview_count, 0) << "the preview goes first";
    EXPECT_EQ(+a.loaded, 1);
    EXPECT_EQ(item_array.get(a.item)->world, &world);
    lay(2, 3, 0, 3, 0);
    EXPECT_EQ(item_array.get(tile(3, 0)->item)->world, &world) << "laid on a shown pathway";

    p->deactivate();
    EXPECT_EQ(p->shown, 0);
    EXPECT_EQ(p->models_built, 1) << "kept for the next activation";
    EXPECT_EQ(item_array.get(a.item)->world, nullptr);
    EXPECT_NE(item_array.get(a.item)->hidden, 0);

    p->activate_async();
    const Item& it = *item_array.get(a.item);
    EXPECT_EQ(it.world, &world);
    EXPECT_EQ(it.hidden, 0);
    EXPECT_NE(it.model_job_state, 0) << "its model asked for";
    floor->world_sector = nullptr;
}

TEST_F(PathwayTest, ShapesComeFromTheNeighbours)
{
    lay(2, 2, 2, 2, 2);
    EXPECT_EQ(+tile(2, 2)->shape, 1);
    EXPECT_EQ(+tile(2, 2)->direction, 0);
    EXPECT_EQ(model_of(2, 2), 2);

    lay(2, 3, 2, 3, 2);
    EXPECT_EQ(+tile(2, 2)->shape, 2);
    EXPECT_EQ(+tile(2, 2)->direction, 0);
    EXPECT_EQ(+tile(3, 2)->shape, 2);
    EXPECT_EQ(+tile(3, 2)->direction, 180);
    EXPECT_EQ(model_of(2, 2), 4);
    EXPECT_EQ(model_of(3, 2), 4);

    // An L: (2, 2) - (3, 2) - (3, 3); its inner diagonal (2, 3) is empty.
    lay(2, 3, 3, 3, 3);
    const PathTileModel* corner = tile(3, 2);
    EXPECT_EQ(+corner->shape, 4);
    EXPECT_EQ(model_of(3, 2), 7);
    int flags = 0;
    for (uint8_t f : corner->corner_flags)
        flags += f;
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(+corner->corner_flags[0], 1); // next row and previous column
    EXPECT_EQ(+corner->corner_numbers[0], 20);
    EXPECT_NE(item_array.get(corner->corner_items[0]), nullptr);

    // Filling the notch makes a 2 x 2 block: four corners, no flags, no pieces.
    const int32_t piece = corner->corner_items[0];
    lay(2, 2, 3, 2, 3);
    for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) {
        EXPECT_EQ(+tile(x, y)->shape, 4);
        EXPECT_FALSE(tile(x, y)->has_corner_flags());
        EXPECT_EQ(+tile(x, y)->corner_items[0], 0);
    }
    EXPECT_EQ(item_array.get(piece), nullptr);
}

// A tile's items are stepped while the pathway's own 5 ms last: the
// pathway's clock is read between them, not only between tiles.
TEST_F(PathwayTest, ASlicedLoadStopsWithinATileWhenThePathwaysTimeIsOver)
{
    // An L whose elbow, the first tile of the raster, has a corner piece.
    lay(2, 2, 2, 3, 2);
    lay(2, 2, 3, 2, 3);
    const PathTileModel& elbow = *tile(2, 2);
    std::vector<Item*> items{item_array.get(elbow.item)};
    for (int32_t i = 0; i < 4; ++i)
        if (const int32_t c = elbow.corner_items[i])
            items.push_back(item_array.get(c));
    ASSERT_EQ(items.size(), 2u);
    for (Item* it : items)
        ASSERT_NE(it, nullptr);
    raster_test::SliceClock clock(items);
    p->load_sliced();
    EXPECT_NE(items[0]->model_job_state, 1) << "the main item first";
    EXPECT_EQ(items[1]->model_job_state, 1) << "the corner piece waits";
    clock.unhurried();
    p->load_sliced();
    EXPECT_NE(items[1]->model_job_state, 1);
}

TEST_F(PathwayTest, AnLOfKindThreeShowsItsOwnCorner)
{
    lay(3, 2, 2, 3, 2);
    lay(3, 3, 3, 3, 3);
    EXPECT_EQ(model_of(3, 2), 8);
    EXPECT_EQ(+tile(3, 2)->corner_numbers[0], 20);
}

TEST_F(PathwayTest, RemovingTheMiddleOfARowLeavesTwoSingles)
{
    lay(2, 1, 1, 3, 1);
    EXPECT_EQ(+tile(2, 1)->shape, 3);
    EXPECT_EQ(model_of(2, 1), 6);
    p->remove_tiles(8, 4, 11, 7);
    EXPECT_EQ(tile(2, 1), nullptr);
    for (int32_t x : {1, 3}) {
        EXPECT_EQ(+tile(x, 1)->shape, 1);
        EXPECT_EQ(model_of(x, 1), 2);
    }
}

TEST_F(PathwayTest, KindSixKeepsTileOneAndConnectsNothing)
{
    lay(6, 1, 1, 1, 1);
    lay(2, 2, 1, 2, 1);
    EXPECT_EQ(model_of(1, 1), 1);
    EXPECT_EQ(+tile(2, 1)->shape, 1);
    EXPECT_EQ(model_of(2, 1), 2);
}

// A raster border on a street connects like a tile: only through the
// flag of that border, and only with a land under the floor.
TEST_F(PathwayTest, ATileOnAStreetBorderConnectsToTheStreet)
{
    lay(2, 11, 5, 11, 5);
    EXPECT_EQ(+tile(11, 5)->shape, 1) << "no land, no street";
    streets(1, 0, 0, 0);
    lay(2, 11, 2, 11, 2);
    EXPECT_EQ(+tile(11, 2)->shape, 2);
    EXPECT_EQ(+tile(11, 2)->direction, 0);
    EXPECT_EQ(model_of(11, 2), 4);
    EXPECT_FALSE(tile(11, 2)->has_corner_flags());
    lay(2, 0, 2, 0, 2);
    EXPECT_EQ(+tile(0, 2)->shape, 1) << "the first column's border is no street";
    // Both ends of a row on streets: a straight piece at each end.
    streets(1, 1, 1, 1);
    lay(2, 0, 7, 0, 7);
    EXPECT_EQ(+tile(0, 7)->shape, 4) << "the first column and the last row";
    EXPECT_EQ(+tile(0, 7)->direction, 180);
    EXPECT_FALSE(tile(0, 7)->has_corner_flags()) << "open edges make no notch";
}

TEST_F(PathwayTest, GuestsArriveOnFreeStreetCellsOfTheBorderTiles)
{
    int32_t x = 0, y = 0, d = -1;
    lay(2, 0, 1, 0, 1); // cells 4..7 of the first column
    lay(2, 0, 3, 0, 3); // cells 12..15
    lay(2, 1, 1, 1, 1); // not at the border
    EXPECT_FALSE(p->find_free_cell(x, y, d, 1)) << "no land";
    streets(0, 0, 0, 0);
    EXPECT_FALSE(p->find_free_cell(x, y, d, 1)) << "no street";
    streets(0, 1, 0, 0);
    floor->get_grid_cell(0, 4)->set_kind(FloorGridCell::kind_obstacle);

    // Mode 1: the first free cell, the smallest row.
    ASSERT_TRUE(p->find_free_cell(x, y, d, 1));
    EXPECT_EQ(std::vector<int32_t>({x, y, d}), std::vector<int32_t>({0, 5, 0}));
    // Mode 2: the free cell nearest the target, or the target itself.
    x = 3, y = 9;
    ASSERT_TRUE(p->find_free_cell(x, y, d, 2));
    EXPECT_EQ(std::vector<int32_t>({x, y, d}), std::vector<int32_t>({0, 7, 0}));
    x = 0, y = 4;
    ASSERT_TRUE(p->find_free_cell(x, y, d, 2));
    EXPECT_EQ(std::vector<int32_t>({x, y}), std::vector<int32_t>({0, 4})) << "the blocked target";
    // Mode 0: one of the seven free cells, each time.
    for (int i = 0; i < 20; ++i) {
        x = y = -1;
        ASSERT_TRUE(p->find_free_cell(x, y, d, 0));
        EXPECT_EQ(x, 0);
        EXPECT_TRUE((y >= 5 && y <= 7) || (y >= 12 && y <= 15)) << y;
        EXPECT_EQ(d, 0);
    }

    // The last row's border: cells of the last cell row, facing back in.
    streets(0, 0, 1, 0);
    EXPECT_FALSE(p->find_free_cell(x, y, d, 1)) << "no tile in the last row";
    lay(2, 3, 7, 3, 7);
    ASSERT_TRUE(p->find_free_cell(x, y, d, 1));
    EXPECT_EQ(std::vector<int32_t>({x, y, d}), std::vector<int32_t>({12, 31, 270}));
}

TEST_F(PathwayTest, TheOpenEdgeIsTheStreetSideOfABaseTile)
{
    p->move_to(0, 2); // the first row's tiles start at cell row 2
    ASSERT_EQ(p->origin_y, 2);
    streets(0, 0, 0, 1);
    EXPECT_FALSE(p->at_open_edge(5, 2)) << "no tile there yet";
    lay(2, 1, 0, 1, 0);
    lay(2, 11, 3, 11, 3);
    EXPECT_TRUE(p->at_open_edge(5, 2));
    EXPECT_FALSE(p->at_open_edge(5, 3));
    EXPECT_FALSE(p->at_open_edge(1, 2)) << "an empty tile of the first row";
    EXPECT_FALSE(p->at_open_edge(5, 1)) << "outside the raster";
    EXPECT_FALSE(p->at_open_edge(47, 15)) << "the last column is no street";
    streets(1, 0, 0, 0);
    EXPECT_TRUE(p->at_open_edge(47, 15));
    EXPECT_FALSE(p->at_open_edge(46, 15));
    EXPECT_FALSE(p->at_open_edge(5, 2));
}

// Laying, turning and shifting without the cursor: nothing is paid and the
// tiles keep their looks.
TEST_F(PathwayTest, TilesAreAddedCopiedTurnedAndShiftedWithoutPay)
{
    p->show_preview_tiles(3, 1, 0, 0, 3, 3);
    p->add_tiles(2, 3, 4, 4, 11, 7);
    EXPECT_EQ(p->preview_count, 0) << "the preview goes first";
    EXPECT_EQ(p->tile_count, 2);
    EXPECT_EQ(+tile(1, 1)->option, 3);
    EXPECT_EQ(+tile(1, 1)->shape, 2);
    EXPECT_EQ(+tile(2, 1)->direction, 180);
    EXPECT_FLOAT_EQ(group->accounts[2], 0.0f);
    p->add_tiles(2, 3, 44, 0, 48, 3); // a cell past the raster
    EXPECT_EQ(p->tile_count, 2);

    // An L in a layout of 8 x 8 tiles, copied turned by a quarter: (i, j)
    // goes to (h - 1 - j, i) and every direction turns by 90.
    Pathway& source = layout_pathway(32, 32);
    source.add_tiles(3, 2, 4, 0, 11, 3); // (1, 0) and (2, 0)
    source.add_tiles(3, 2, 8, 4, 11, 7); // (2, 1): the corner at (2, 0)
    const PathTileModel& s = *path_tile_list.get(source.tile_entry(2, 0, false));
    ASSERT_EQ(+s.shape, 4);
    ASSERT_TRUE(s.has_corner_flags());
    Pathway& copy = layout_pathway(32, 32);
    copy.copy_rotated(source, 0, 0, 1);
    EXPECT_EQ(copy.tile_count, 3);
    const PathTileModel* c = path_tile_list.get(copy.tile_entry(7, 2, false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(+c->kind, 3);
    EXPECT_EQ(+c->shape, 4);
    EXPECT_EQ(+c->option, 2);
    EXPECT_EQ(+c->direction, (s.direction + 90) % 360);
    EXPECT_EQ(+c->tile_number, +s.tile_number);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(+c->corner_numbers[k], +s.corner_numbers[k]) << k;
    EXPECT_NE(copy.tile_entry(7, 1, false), 0);
    EXPECT_NE(copy.tile_entry(6, 2, false), 0);
    Pathway& other = layout_pathway(16, 16);
    other.copy_rotated(source, 0, 0, 0);
    EXPECT_EQ(other.tile_count, 0) << "rasters of another size";

    // Shifting by a tile keeps the cells of what stays inside; the tile on
    // the cells left behind goes with its item.
    const int32_t gone = path_tile_list.get(source.tile_entry(1, 0, false))->item;
    const int32_t kept = source.tile_entry(2, 1, false);
    source.shift(8, 0);
    EXPECT_EQ(source.origin_x, 8);
    EXPECT_EQ(source.width, 6);
    EXPECT_EQ(source.tile_count, 2);
    EXPECT_EQ(source.tile_entry(0, 1, false), kept);
    EXPECT_EQ(item_array.get(gone), nullptr);
    EXPECT_FLOAT_EQ(group->accounts[2], 0.0f);
}

// A fenced pathway (only saved records carry the switch) fences every side
// without a tile, bounded by the raster, except where a gate faces it.
TEST_F(PathwayTest, AFencedPathwayFencesOpenSidesButNotWhereAGateFacesIt)
{
    p->fenced = 1;
    lay(2, 11, 0, 11, 0); // the end of the first row
    lay(2, 0, 1, 0, 1);   // the next index, at the start of the second
    const PathTileModel& first = *tile(0, 1);
    EXPECT_EQ(+first.fences[2], 1) << "the -x side is open whatever ends the row before";
    for (int32_t side = 0; side < 4; ++side)
        EXPECT_NE(item_array.get(first.fence_items[side]), nullptr) << side;

    // A gate on tile (1, 1) turned to face -x stands before the tile's +x side.
    type(343, 89, 'F');
    Item& gate = *item_array.get(item_array.add_item(def(343)));
    gate.set_rect_fields(5, 4, 5, 4);
    gate.angle1 = 0.0f;
    EXPECT_TRUE(p->add_gate(gate.number));
    EXPECT_EQ(p->gate_count(), 1);
    EXPECT_EQ(p->gate_on_tile(1, 1), 1);
    EXPECT_EQ(+first.fences[3], 0);
    EXPECT_EQ(+first.fence_items[3], 0);
    EXPECT_EQ(+first.fences[2], 1);
    const Item& plain = *item_array.get(item_array.add_item(def(6)));
    EXPECT_FALSE(p->add_gate(plain.number));
    EXPECT_TRUE(p->remove_gate(gate.number));
    EXPECT_FALSE(p->remove_gate(gate.number));
    EXPECT_EQ(p->gate_count(), 0);
}

TEST_F(PathwayTest, TileObjectsOwnTheirItems)
{
    const int32_t n = path_tile_list.add_new(1);
    PathTileModel* t = path_tile_list.get(n);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(+t->kind, 2);
    EXPECT_EQ(+t->direction, 0);
    EXPECT_EQ(item_array.get(t->item)->def_number, 1);

    t->marks = 0;
    t->set_model(1);
    EXPECT_FALSE(t->has_refresh_mark());
    const int32_t old = t->item;
    t->set_model(4);
    EXPECT_TRUE(t->has_refresh_mark());
    EXPECT_EQ(item_array.get(old), nullptr);
    EXPECT_EQ(item_array.get(t->item)->def_number, 4);

    // A code the table lacks keeps the model.
    const int32_t kept = t->item;
    t->set_model(99);
    EXPECT_EQ(+t->item, kept);

    t->set_corner(1, 21);
    ASSERT_NE(item_array.get(t->corner_items[1]), nullptr);
    const int32_t piece = t->corner_items[1];
    t->marks = 0;
    t->set_corner(1, 0);
    EXPECT_TRUE(t->has_refresh_mark());
    EXPECT_EQ(item_array.get(piece), nullptr);
    EXPECT_EQ(+t->corner_items[1], 0);

    t->set_fence(3, true);
    EXPECT_EQ(live_items(), 2);
    path_tile_list.clear();
    EXPECT_EQ(live_items(), 0);
}

TEST_F(PathwayTest, AFenceOnATurnedFloorTurnsWithIt)
{
    floor->direction = floor_test::quarter;
    lay(2, 1, 1, 1, 1);
    PathTileModel* t = const_cast<PathTileModel*>(tile(1, 1));
    t->set_fence(2, true);
    const Item* fence = item_array.get(t->fence_items[2]);
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->def_number, fence_def);
    EXPECT_NEAR(fence->get_direction(), 3.1415927f + 1.5707964f, 1e-5f);
    t->set_fence(2, false);
    EXPECT_EQ(item_array.get(t->fence_items[2]), nullptr);
}

TEST_F(PathwayTest, TheNearestTileAndTheTilesInReach)
{
    lay(2, 0, 2, 9, 2);
    int32_t x = -1, y = -1;
    ASSERT_TRUE(p->nearest_tile(4, 2, x, y, 1));
    EXPECT_NE(std::pair(x, y), std::pair(4, 2));
    EXPECT_EQ(y, 2);
    ASSERT_TRUE(p->nearest_tile(4, 2, x, y, 0));
    EXPECT_EQ(std::pair(x, y), std::pair(4, 2));
    ASSERT_TRUE(p->nearest_tile(4, 6, x, y, 0));
    EXPECT_EQ(std::pair(x, y), std::pair(4, 2));
}

TEST_F(PathwayTest, ReachableTilesWalkTheLineNearestFirst)
{
    // A line of 20 tiles needs a raster 20 wide: a floor of 80 cells.
    pathways.free();
    floor->pathway = 0;
    floor_list.free();
    make_floor(new Floor(), 80, 8);
    floor->pathway = pathways.add_pathway(floor->number, 0, 0);
    p = pathways.get(floor->pathway);
    lay(2, 0, 0, 19, 0);
    int32_t xs[256], ys[256];
    ASSERT_EQ(p->reachable_tiles(0, 0, 8, 256, xs, ys), 8);
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_EQ(xs[k], k + 1);
    ASSERT_EQ(p->reachable_tiles(10, 0, 8, 256, xs, ys), 16);
    EXPECT_EQ(std::abs(xs[0] - 10), 1);
    EXPECT_EQ(std::abs(xs[15] - 10), 8);
    // Fewer wanted: the farthest found.
    ASSERT_EQ(p->reachable_tiles(0, 0, 8, 3, xs, ys), 3);
    EXPECT_EQ(xs[2], 8);
    EXPECT_EQ(p->reachable_tiles(-1, 0, 8, 256, xs, ys), 0);
}

TEST_F(PathwayTest, AFloorMakesItsPathwayOnceAndReleasingItTakesTheTilesAway)
{
    const int32_t first = floor->pathway;
    EXPECT_EQ(floor->get_or_create_pathway(), first);
    lay(2, 0, 0, 2, 0);
    EXPECT_EQ(live_items(), 3);
    floor->release_pathway();
    EXPECT_EQ(floor->pathway, 0);
    EXPECT_EQ(pathways.get(first), nullptr);
    EXPECT_EQ(live_items(), 0);
    for (int32_t n = 1; n <= path_tile_list.count(); ++n)
        EXPECT_EQ(path_tile_list.get(n), nullptr);
    // A new one takes the freed number.
    EXPECT_EQ(floor->get_or_create_pathway(), first);
    p = pathways.get(first);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->floor, floor->number);
    EXPECT_EQ(p->tile_count, 0);
}

// The cells a tile marks come from its model's bitmap, turned with the
// tile, with the corner pieces' own cells over it.
TEST_F(PathwayTest, TileCellsFollowTheBitmapTurnedWithTheTile)
{
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    // path0004 (an end): picture rows from the top; its stored first row is
    // the bottom one: path, edge, path, other.
    const char* rows[4] = {"....", "....", "....", "#0#."};
    auto colour = [&](int x, int y) -> uint32_t {
        switch (rows[y][x]) {
        case '#':
            return 0x0000FF;
        case '0':
            return 0x00FF00;
        default:
            return 0xFFFFFF;
        }
    };
    archive_bytes::Entries members;
    members.push_back({"path0004.BMP", image_files::bmp24(4, 4, colour)});
    dir.write("ITEM/pathbitmap.res", archive_bytes::reslx(members));
    build_and_reload({&pathway_tile_res});

    lay(2, 0, 0, 1, 0); // two ends: direction 0 at (0, 0), 180 at (1, 0)
    ASSERT_EQ(+tile(1, 0)->direction, 180);
    floor->mark_path_tiles(p->number, 0, 0, 7, 3);
    auto state = [&](int32_t x, int32_t y) {
        return floor->get_grid_cell(x, y)->get(FloorGridCell::path);
    };
    // Direction 0: cell row 0 is the kinds 2, 1, 2, 5 -> states 3, 2, 3, 4.
    EXPECT_EQ(state(0, 0), 3);
    EXPECT_EQ(state(1, 0), 2);
    EXPECT_EQ(state(2, 0), 3);
    EXPECT_EQ(state(3, 0), 4);
    EXPECT_EQ(state(0, 1), 4);
    // Direction 180 mirrors both ways: that row ends up last, reversed.
    EXPECT_EQ(state(7, 3), 3);
    EXPECT_EQ(state(6, 3), 2);
    EXPECT_EQ(state(4, 3), 4);
    EXPECT_EQ(state(4, 0), 4);

    // A rectangle off the raster or of a wrong size marks nothing.
    uint8_t buffer[16] = {9};
    p->cell_kinds(0, 0, 0, 0, buffer, 5, 4);
    EXPECT_EQ(buffer[0], 9);
    pathway_tile_res.unload();
    ObjectRes::destroy_registry();
}

std::string saved(const std::string& path)
{
    {
        File f;
        EXPECT_TRUE(f.create(path.c_str(), 0, 1));
        EXPECT_TRUE(path_tile_list.save(f));
        EXPECT_TRUE(pathways.save(f));
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool load_both(const std::string& path)
{
    File f;
    EXPECT_TRUE(f.open(path.c_str(), 0, 1));
    return path_tile_list.load(f) && pathways.load(f);
}

TEST_F(PathwayTest, BothListsRoundTripByteExactAndARefusedImageChangesNothing)
{
    lay(2, 0, 0, 2, 0);
    lay(2, 2, 1, 2, 1);
    p->show_preview_tiles(3, 2, 16, 16, 19, 19);
    pathways.add_pathway(floor->number, 0, 0);
    pathways.remove_pathway(2); // a free slot in the list
    TempDir dir;
    const std::string good = saved(dir / "good.sav");
    ASSERT_TRUE(load_both(dir / "good.sav"));
    p = pathways.get(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tile_count, 4);
    EXPECT_EQ(p->preview_count, 1);
    EXPECT_EQ(p->models_built, 0);
    EXPECT_EQ(+tile(1, 0)->shape, 3);
    EXPECT_EQ(saved(dir / "again.sav"), good);
    EXPECT_EQ(pathways.add_pathway(floor->number, 0, 0), 2); // the freed number

    // Images broken in memory and saved; each load is refused and leaves
    // the lists as the good image had them.
    struct Break
    {
        const char* what;
        void (*apply)(Pathway&);
    };
    const Break breaks[] = {
        {"count beside its layer", [](Pathway& w) { w.tile_count += 1; }},
        {"entry naming no object", [](Pathway& w) { w.tiles[0] = 999; }},
        {"slots beside the size", [](Pathway& w) { w.width = 13; }},
        {"preview rectangle outside", [](Pathway& w) { w.preview_rect[2] = 40; }},
        {"stack count past its capacity",
         [](Pathway& w) {
             w.stacks[2].assign(16, 0);
             w.stack_count[2] = 17;
         }},
        {"stack entry outside the raster",
         [](Pathway& w) {
             w.stacks[1].assign(16, 0);
             w.stacks[1][0] = 5000;
             w.stack_count[1] = 1;
         }},
    };
    for (const Break& b : breaks) {
        SCOPED_TRACE(b.what);
        ASSERT_TRUE(load_both(dir / "good.sav"));
        pathways.remove_pathway(2);
        b.apply(*pathways.get(1));
        saved(dir / "bad.sav");
        ASSERT_TRUE(load_both(dir / "good.sav"));
        EXPECT_FALSE(load_both(dir / "bad.sav"));
        EXPECT_EQ(saved(dir / "after.sav"), good);
    }
}

} // namespace
