// Lands built from land rows and grids made here: cells take their plots
// from the grid, plots are bought and sold by groups (the first purchase
// builds the grounds firm once), firms fit only facing a street side and
// on the group's own free cells, the position searches try the middle of
// an edge first, and world points fall into cells below the origin too.
#include "FirmFixture.h"
#include "LandKit.h"

#include "build/CObjectAddFirm.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "world/World.h"

#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class LandTest : public FirmFixture
{
protected:
    CObjectAddFirm cursor;

    void SetUp() override
    {
        FirmFixture::SetUp();
        add_firm_cursor = &cursor;
    }
    void TearDown() override
    {
        add_firm_cursor = nullptr;
        land_list.clear();
        town_array.clear();
        FirmFixture::TearDown();
        land_res.unload();
        land_grid_res.unload();
        place_list.clear();
    }

    // A land of a grid (rows top first) with streets given as four digits
    // (0, 180, 90, 270 degrees), on a place whose box starts at (x, y).
    Land& land(int w, int h, const std::string& rows, const std::string& streets = "1111",
               float x = 0.0f, float y = 0.0f)
    {
        return *land_list.get(land_test::add_land("L", w, h, rows, streets, x, y).land);
    }
    // Every cell owned by the group, which joins the land.
    static void own_all(Land& l, int32_t g)
    {
        for (int32_t k = 0; k < l.cell_count; ++k)
            l.get_cell_by_index(k)->group = static_cast<uint8_t>(g);
        l.add_group(g);
    }
    int32_t firm_row(int w, int d)
    {
        FirmText t;
        t.floors = {};
        t.land_width = w;
        t.land_height = d;
        return add_row(t, ("F" + std::to_string(w) + "x" + std::to_string(d)).c_str());
    }
};

TEST_F(LandTest, CellsTakeTheirPlotsFromTheGrid)
{
    Land& l = land(3, 2, "1 1 2\r\n1 1 2");
    EXPECT_EQ(l.width, 3);
    EXPECT_EQ(l.height, 2);
    EXPECT_EQ(l.cell_count, 6);
    EXPECT_EQ(l.plot_count, 2);
    EXPECT_EQ(l.get_cell(0, 0)->plot_bits, 1 + 16);
    EXPECT_EQ(l.get_cell(2, 1)->plot_bits, 1 + 32);
    EXPECT_EQ(l.get_cell(3, 0), nullptr);
    EXPECT_EQ(l.get_cell(0, -1), nullptr);
    EXPECT_EQ(l.get_plot(0), nullptr);
    EXPECT_EQ(l.get_plot(3), nullptr);
    int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    ASSERT_TRUE(l.plot_bounds(2, i0, j0, i1, j1));
    EXPECT_EQ((std::vector<int32_t>{i0, j0, i1, j1}), (std::vector<int32_t>{2, 0, 2, 1}));
    EXPECT_EQ(l.price_per_cell(), 100u);
}

TEST_F(LandTest, APlotWithoutCellsHasTheStartingBounds)
{
    Land& l = land(2, 2, "1 1\r\n1 1");
    l.get_cell(0, 0)->plot_bits = 0;
    l.get_cell(1, 0)->plot_bits = 0;
    l.get_cell(0, 1)->plot_bits = 0;
    l.get_cell(1, 1)->plot_bits = 0;
    int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    l.plot_bounds(1, i0, j0, i1, j1);
    EXPECT_EQ((std::vector<int32_t>{i0, j0, i1, j1}), (std::vector<int32_t>{1, 1, 0, 0}));
    int32_t w = 7, d = 7;
    EXPECT_FALSE(l.plot_extent(1, w, d)) << "no cells, no size";
    EXPECT_EQ(w, 0);
    EXPECT_EQ(d, 0);
}

TEST_F(LandTest, APlotWithoutCellsHasNoSizeOnANarrowLandEither)
{
    // On one column (or one cell) the bounds' start values already look
    // like a rectangle of one cell, so the size must come from the cells.
    struct Case
    {
        int w, h;
        const char* rows;
    };
    for (const Case& c : {Case{1, 1, "1"}, Case{1, 3, "1\r\n1\r\n1"}, Case{3, 1, "1 1 1"}}) {
        Land& l = land(c.w, c.h, c.rows);
        for (int k = 0; k < l.cell_count; ++k)
            l.cells[static_cast<size_t>(k)].plot_bits = 0;
        int32_t w = 7, d = 7;
        EXPECT_FALSE(l.plot_extent(1, w, d)) << c.w << "x" << c.h;
        EXPECT_EQ(w + d, 0) << c.w << "x" << c.h;
    }
    Land empty;
    empty.plot_count = 1;
    empty.plots = std::make_unique<LandPlot[]>(1);
    int32_t w = 7, d = 7;
    EXPECT_FALSE(empty.plot_extent(1, w, d)) << "a land of no cells";
}

TEST_F(LandTest, APlotWithoutCellsCannotBeBoughtAndAddsNoMoney)
{
    // Plot 2 loses its cells to plot 1: its bounds stay empty, which priced
    // it below 0.
    Land& l = land(3, 1, "1 2 2");
    l.get_cell(1, 0)->plot_bits = l.get_cell(0, 0)->plot_bits;
    l.get_cell(2, 0)->plot_bits = l.get_cell(0, 0)->plot_bits;
    Group& g = *group_list.get(group);
    const float cash = g.cash;
    EXPECT_EQ(g.can_afford_plot(l.index, 2), 0);
    EXPECT_EQ(g.buy_plot(l.index, 2), 0);
    EXPECT_FLOAT_EQ(g.cash, cash);
    EXPECT_TRUE(l.plot_is_free(group, 2));
    // A plot with cells is still bought at its price.
    ASSERT_EQ(g.buy_plot(l.index, 1), 1);
    EXPECT_FLOAT_EQ(g.cash, cash - 300.0f);
}

TEST_F(LandTest, WorldPointsBelowTheOriginFallIntoNegativeCells)
{
    Land& l = land(2, 2, "1 1\r\n1 1", "1111", 1000.0f, 2000.0f);
    const struct
    {
        float x, y;
        int32_t i, j;
    } cases[] = {{1000.0f, 2000.0f, 0, 0},
                 {999.0f, 1999.0f, -1, -1},
                 {1000.0f - 1024.0f, 2000.0f + 1024.0f, -2, 1},
                 {3047.9f, 2000.0f, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        int32_t i = 0, j = 0;
        l.world_to_cell(c.x, c.y, i, j);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(j, c.j);
    }
    float x = 0.0f, y = 0.0f;
    l.cell_to_world(2, 1, x, y);
    EXPECT_FLOAT_EQ(x, 1000.0f + 2048.0f);
    EXPECT_FLOAT_EQ(y, 2000.0f + 1024.0f);
    EXPECT_EQ(l.plot_at(1500.0f, 2500.0f), 1);
    EXPECT_EQ(l.plot_at(500.0f, 2500.0f), 0);

    int32_t i = 0, j = 0;
    Land::grid_to_cells(-1, 31, i, j);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(j, 0);
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Land::cell_rect_to_grid(1, 0, 2, 1, x0, y0, x1, y1);
    EXPECT_EQ((std::vector<int32_t>{x0, y0, x1, y1}), (std::vector<int32_t>{32, 0, 95, 63}));
}

TEST_F(LandTest, TheFirstPlotBuildsTheGroundsFirmOnce)
{
    FirmText grounds;
    grounds.type = "KIND7";
    grounds.floors = {};
    grounds.land_width = 2;
    grounds.land_height = 2;
    add_row(grounds, "FIRMLAND");
    Town& t = *town_array.add_empty();
    town_array.current = t.index;
    Land& l = land(2, 2, "1 2\r\n1 2");
    const int32_t other = group_list.add_new("Other", "OT", 1000.0f);

    l.buy_plot(group, 1);
    ASSERT_TRUE(l.is_bought());
    const int32_t grounds_firm = l.owner_firm();
    const Firm& f = *firm_list.get(grounds_firm);
    EXPECT_EQ(f.firm_row, firm_res.find("FIRMLAND"));
    EXPECT_EQ(f.town, t.index);
    EXPECT_EQ(f.place, l.place);
    EXPECT_FLOAT_EQ(f.position.x, 1024.0f);
    EXPECT_FLOAT_EQ(f.position.y, 1024.0f);
    EXPECT_EQ(t.hotel_count(), 1);
    EXPECT_EQ(l.get_cell(0, 0)->group, group);
    EXPECT_EQ(l.get_cell(1, 0)->group, 0);
    EXPECT_TRUE(l.has_group(group));
    EXPECT_TRUE(l.has_free_plot());
    EXPECT_FALSE(l.plot_is_free(group, 1));
    EXPECT_FALSE(l.plot_taken_by_other(group, 1));

    l.buy_plot(other, 2);
    EXPECT_EQ(l.owner_firm(), grounds_firm);
    EXPECT_EQ(t.hotel_count(), 1);
    EXPECT_FALSE(l.has_free_plot());
    EXPECT_TRUE(l.plot_taken_by_other(group, 2));
    EXPECT_EQ(l.group_count(), 2);

    // Selling while the group keeps another plot keeps it on the land.
    l.buy_plot(group, 2);
    l.sell_plot(group, 2);
    EXPECT_TRUE(l.has_group(group));
    EXPECT_EQ(l.get_cell(1, 1)->group, 0);
    EXPECT_TRUE(l.plot_is_free(group, 2));
    l.sell_plot(group, 1);
    EXPECT_FALSE(l.has_group(group));
}

TEST_F(LandTest, AFootprintFitsOnlyWhereTheLandHoldsIt)
{
    const int32_t wide = firm_row(3, 2);
    Land& tall = land(2, 3, "1 1\r\n1 1\r\n1 1");
    own_all(tall, group);
    // 3 x 2 along i does not fit 2 wide; turned it does, facing a street.
    EXPECT_FALSE(tall.firm_fits(group, wide, 0, 0, 0));
    EXPECT_EQ(cursor.state, 5);
    cursor.state = 0;
    EXPECT_TRUE(tall.firm_fits(group, wide, 0, 0, 90));
    EXPECT_TRUE(tall.firm_fits(group, wide, 0, 0, 270));

    Land& square = land(2, 2, "1 1\r\n1 1");
    own_all(square, group);
    EXPECT_FALSE(square.firm_fits(group, wide, 0, 0, 90));
    EXPECT_EQ(cursor.state, 2);

    // A group with no plot here gets no code.
    cursor.state = 0;
    EXPECT_FALSE(square.firm_fits(group + 1, firm_row(1, 1), 0, 0, 0));
    EXPECT_EQ(cursor.state, 0);
}

TEST_F(LandTest, AFirmMustFaceAStreetAndTouchItsSide)
{
    const int32_t two = firm_row(2, 2);
    Land& l = land(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1");
    own_all(l, group);
    const struct
    {
        int32_t i, j, direction;
        bool fits;
        int32_t code;
    } cases[] = {
        {2, 0, 0, true, 0},    {2, 2, 0, true, 0},  {1, 0, 0, false, 6},    {0, 1, 180, true, 0},
        {1, 1, 180, false, 6}, {1, 2, 90, true, 0}, {1, 1, 90, false, 6},   {0, 0, 270, true, 0},
        {3, 0, 0, false, 5},   {2, 3, 0, false, 5}, {-1, 0, 180, false, 5}, {2, 0, 45, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j) + " " +
                     std::to_string(c.direction));
        cursor.state = 0;
        EXPECT_EQ(l.firm_fits(group, two, c.i, c.j, c.direction), c.fits);
        EXPECT_EQ(cursor.state, c.code);
    }

    // Without a street on a side nothing faces it.
    Land& west_only = land(4, 4, "1 1 1 1\r\n1 1 1 1\r\n1 1 1 1\r\n1 1 1 1", "0100");
    own_all(west_only, group);
    EXPECT_FALSE(west_only.firm_fits(group, two, 2, 0, 0));
    EXPECT_EQ(cursor.state, 6);
    EXPECT_TRUE(west_only.firm_fits(group, two, 0, 0, 180));
}

TEST_F(LandTest, AFirmNeedsTheGroupsOwnFreeCells)
{
    const int32_t two = firm_row(2, 2);
    Land& l = land(4, 4, "1 1 2 2\r\n1 1 2 2\r\n1 1 2 2\r\n1 1 2 2");
    own_all(l, group);
    l.get_cell(3, 3)->group = static_cast<uint8_t>(group + 1);
    EXPECT_FALSE(l.firm_fits(group, two, 2, 2, 0));
    EXPECT_EQ(cursor.state, 5);

    Firm& f = make(two);
    ASSERT_TRUE(l.place_firm(group, f.number, 2, 0, 0));
    EXPECT_EQ(l.get_cell(3, 1)->firm, f.number);
    EXPECT_TRUE(l.has_firm(f.number));
    cursor.state = 0;
    EXPECT_FALSE(l.firm_fits(group, two, 2, 1, 0));
    EXPECT_EQ(cursor.state, 5);
    int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    ASSERT_TRUE(l.firm_bounds(f.number, i0, j0, i1, j1));
    EXPECT_EQ((std::vector<int32_t>{i0, j0, i1, j1}), (std::vector<int32_t>{2, 0, 3, 1}));
    // Floor-grid rectangles over its cells hit it; beside them they do not.
    EXPECT_TRUE(l.rect_hits_firm(64, 0, 70, 10));
    EXPECT_TRUE(l.rect_hits_firm(0, 0, 64, 0));
    EXPECT_FALSE(l.rect_hits_firm(0, 0, 63, 127));

    l.remove_firm(f.number);
    EXPECT_EQ(l.get_cell(3, 1)->firm, 0);
    EXPECT_FALSE(l.has_firm(f.number));
    EXPECT_FALSE(l.rect_hits_firm(64, 0, 70, 10));
    EXPECT_FALSE(l.place_firm(group, 999, 0, 0, 180));
}

// The land floor decides last: a footprint whose floor cells are not free
// for an item, carry a laid pathway or are of the clear kind is occupied.
TEST_F(LandTest, AFootprintOverTakenLandFloorCellsIsOccupied)
{
    floor_rows.row(5).width = floor_rows.row(5).height = 64; // the 2 x 2 land
    FirmText grounds;
    grounds.type = "KIND7";
    grounds.floors = {};
    grounds.outdoors = {"LAND"};
    add_row(grounds, "FIRMLAND");
    town_array.current = town_array.add_empty()->index;
    Land& l = land(2, 2, "1 1\r\n1 1");
    l.buy_plot(group, 1);
    Floor* f = l.land_floor();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->alloc_grid());
    const int32_t one = firm_row(1, 1);
    // At 0 degrees the footprint of cell (1, 0) covers floor cells 32..63 x 0..31.
    ASSERT_TRUE(l.firm_fits(group, one, 1, 0, 0));
    struct Case
    {
        const char* what;
        void (*take)(FloorGridCell&);
        bool blocks;
    };
    const Case cases[] = {
        {"an item on it", [](FloorGridCell& c) { c.put(FloorGridCell::item_cover, 1); }, true},
        {"a wall", [](FloorGridCell& c) { c.set_kind(FloorGridCell::kind_wall); }, true},
        {"the clear kind", [](FloorGridCell& c) { c.set_kind(FloorGridCell::kind_clear); }, true},
        {"a laid pathway", [](FloorGridCell& c) { c.put(FloorGridCell::path, 2); }, true},
        {"a pathway being drawn", [](FloorGridCell& c) { c.put(FloorGridCell::path, 1); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FloorGridCell& c = *f->get_grid_cell(63, 31);
        const FloorGridCell before = c;
        k.take(c);
        cursor.state = 0;
        EXPECT_EQ(l.firm_fits(group, one, 1, 0, 0), !k.blocks);
        EXPECT_EQ(cursor.state, k.blocks ? 4 : 0);
        EXPECT_EQ(l.fits_for_player(one, 1, 0, 0), !k.blocks);
        // The cell beside the footprint takes nothing from it.
        EXPECT_TRUE(l.firm_fits(group, one, 1, 1, 0));
        c = before;
    }
}

TEST_F(LandTest, ThePlayersSpotIsSoughtFromTheMiddleOfTheEdge)
{
    // A footprint 1 along i and 2 along j at 180 degrees: the positions on
    // the first column are j = 0..4, tried 2, 3, 1, 4, 0; cells not owned
    // by the player make the earlier ones fail.
    const int32_t row = firm_row(1, 2);
    const struct
    {
        std::vector<int32_t> unowned;
        int32_t j;
    } cases[] = {{{}, 2}, {{2}, 3}, {{3}, 1}, {{2, 3}, 4}, {{2, 3, 4, 5}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.j);
        Land& l = land(2, 6, "1 1\r\n1 1\r\n1 1\r\n1 1\r\n1 1\r\n1 1", "0100");
        own_all(l, group);
        for (int32_t j : c.unowned)
            l.get_cell(0, j)->group = 0;
        int32_t i = -1, j = -1, d = -1;
        ASSERT_TRUE(l.find_firm_spot(row, i, j, d));
        EXPECT_EQ(i, 0);
        EXPECT_EQ(j, c.j);
        EXPECT_EQ(d, 180);
    }
    Land& none = land(2, 6, "1 1\r\n1 1\r\n1 1\r\n1 1\r\n1 1\r\n1 1", "0100");
    int32_t i = -1, j = -1, d = -1;
    EXPECT_FALSE(none.find_firm_spot(row, i, j, d));
}

TEST_F(LandTest, SpotsOnPlotsIgnoreOwnership)
{
    const int32_t two = firm_row(2, 2);
    Land& l = land(4, 2, "1 1 2 2\r\n1 1 2 2", "1100");
    const int32_t plot2[] = {2};
    const int32_t both[] = {1, 2};
    EXPECT_TRUE(l.fits_on_plots(two, 2, 0, 0, plot2, 1));
    EXPECT_FALSE(l.fits_on_plots(two, 0, 0, 180, plot2, 1));
    EXPECT_FALSE(l.fits_on_plots(two, 1, 0, 0, both, 2));
    EXPECT_TRUE(l.plots_fit_firm(two, plot2, 1));
    EXPECT_FALSE(l.plots_fit_firm(firm_row(3, 2), plot2, 1));
    misc.set_seed(5);
    int32_t i = -1, j = -1, d = -1;
    ASSERT_TRUE(l.random_firm_spot(two, both, 2, i, j, d));
    EXPECT_TRUE((i == 2 && d == 0) || (i == 0 && d == 180));
    EXPECT_EQ(j, 0);
    EXPECT_FALSE(l.random_firm_spot(firm_row(3, 2), plot2, 1, i, j, d));
}

TEST_F(LandTest, AGridNumberBeyondThePlotsGivesNoPlot)
{
    Land& l = land(2, 1, "1 1");
    // A cached grid is clamped on load; a grid changed after a land was
    // made is clamped by the land.
    const_cast<uint8_t*>(land_grid_res.values(land_grid_res.count))[1] = 5;
    l.init(l.land_row);
    EXPECT_EQ(l.get_cell(1, 0)->plot_bits, 0);
    EXPECT_EQ(l.get_cell(0, 0)->plot(), 1);
}

// The map's row r lies at buffer row h - r - 1, h the map's height (the
// world's in map units), so that its top row is the buffer's first; a
// bought plot is blue, a free one green, each from its lowest cell to one
// past its highest.
TEST_F(LandTest, TheMinimapPaintsPlotsWithItsRowsFlipped)
{
    Town& t = *town_array.add_empty();
    t.world = world_array.add_new();
    world_array.get(t.world)->bounds.max = {9000.0f, 9000.0f, 0.0f}; // 30 x 30 map units
    ASSERT_EQ(t.minimap_height(), 30);
    Land& l = land(2, 1, "1 2", "1111", 3000.0f, 6000.0f);
    l.get_place()->world = world_array.get(t.world);
    l.get_plot(2)->bought = 1;
    std::vector<uint32_t> pixels(256 * 256, 0);
    t.paint_minimap_lands(pixels.data(), 256 * 4);
    auto at = [&](int32_t c, int32_t r) {
        return pixels[static_cast<size_t>((30 - r - 1) * 256 + c)];
    };
    // Plot 1: x 3000..4024 -> columns 10..13; y 6000..7024 -> rows 20..23.
    EXPECT_EQ(at(10, 20), 0xFF80FF80u);
    EXPECT_EQ(at(12, 23), 0xFF80FF80u);
    EXPECT_EQ(at(9, 20), 0u);
    EXPECT_EQ(at(10, 24), 0u);
    // Plot 2 is bought: x 4024..5048 -> columns 13..16.
    EXPECT_EQ(at(14, 21), 0xFF8080FFu);
    EXPECT_EQ(at(16, 21), 0xFF8080FFu);
    EXPECT_EQ(at(17, 21), 0u);
    // Columns 10..16 of the map's rows 20..23: buffer rows 6..9, nothing else.
    int32_t painted = 0;
    for (size_t k = 0; k < pixels.size(); ++k)
        if (pixels[k] != 0) {
            ++painted;
            EXPECT_TRUE(k / 256 >= 6 && k / 256 <= 9) << k;
        }
    EXPECT_EQ(painted, 7 * 4);
    // A land above the map's top row has no rows of the buffer.
    Land& high = land(1, 1, "1", "1111", 3000.0f, 9300.0f);
    high.get_place()->world = world_array.get(t.world);
    std::vector<uint32_t> again(256 * 256, 0);
    t.paint_minimap_lands(again.data(), 256 * 4);
    for (size_t k = 0; k < again.size(); ++k)
        EXPECT_EQ(again[k], pixels[k]) << k;
    // Nothing is written where the map has no rows of the buffer.
    int32_t m[4] = {};
    Town::world_to_minimap({299.0f, 300.0f, -1.0f, 90000.0f}, m);
    EXPECT_EQ((std::vector<int32_t>{m[0], m[1], m[2], m[3]}), (std::vector<int32_t>{0, 1, 0, 300}));
    world_array.remove(t.world);
    t.world = 0;
}

// The background holds the world's items in grey, the hotels on lands are
// painted over it in light red by their footprint, turned with the firm;
// both with the map's top row first.
TEST_F(LandTest, TheMinimapPaintsItemsAndHotelsWithItsRowsFlipped)
{
    Town& t = *town_array.add_empty();
    t.world = world_array.add_new();
    World& w = *world_array.get(t.world);
    w.bounds.max = {9000.0f, 9000.0f, 0.0f}; // 30 x 30 map units
    ASSERT_EQ(w.add_sectors(1), 1);
    ItemDef& def = items.add_def("STATUE");
    def.box[0] = def.box[1] = -300.0f;
    def.box[3] = def.box[4] = 300.0f;
    std::unique_ptr<Item> statue(ItemArray::create_item(def.head.number));
    statue->init(def.head.number);
    statue->set_position(1500.0f, 2700.0f, 0.0f);
    w.get_sector(1)->add_object(statue.get());
    std::vector<uint32_t> pixels(256 * 256, 0);
    auto at = [&](int32_t c, int32_t r) {
        return pixels[static_cast<size_t>((30 - r - 1) * 256 + c)];
    };
    auto painted = [&](uint32_t colour) {
        int32_t n = 0;
        for (uint32_t p : pixels)
            n += p == colour;
        return n;
    };
    t.paint_minimap(pixels.data(), 256 * 4);
    // 1200..1800 by 2400..3000: columns 4..6, rows 8..10.
    EXPECT_EQ(at(4, 8), 0xFF808080u);
    EXPECT_EQ(at(6, 10), 0xFF808080u);
    EXPECT_EQ(at(7, 10), 0u);
    EXPECT_EQ(at(6, 11), 0u);
    EXPECT_EQ(painted(0xFF808080u), 9);
    w.get_sector(1)->remove_object(statue.get());

    // A hotel two cells wide and one deep on a 4 x 2 land at the origin, at
    // the middle of cells 1..2 of row 0.
    Land& l = land(4, 2, "1 1 1 1\r\n1 1 1 1");
    l.get_place()->world = &w;
    Firm& hotel = make(firm_row(2, 1));
    hotel.place = l.place;
    hotel.set_position(2048.0f, 512.0f, 0.0f);
    t.append_duzav(hotel.number);
    pixels.assign(pixels.size(), 0);
    t.paint_minimap_firms(pixels.data(), 256 * 4);
    // Cells 1..2 of row 0: 1024..3072 by 0..1024, columns 3..10, rows 0..3.
    EXPECT_EQ(at(3, 0), 0xFFFF8080u);
    EXPECT_EQ(at(10, 3), 0xFFFF8080u);
    EXPECT_EQ(painted(0xFFFF8080u), 8 * 4);
    // Turned a quarter it stands one cell wide and two deep, its middle on
    // the border of its cells: cell 2 of rows 0..1, 2048..3072 by 0..2048.
    hotel.set_direction(firm_test::quarter);
    hotel.set_position(2560.0f, 1024.0f, 0.0f);
    pixels.assign(pixels.size(), 0);
    t.paint_minimap_firms(pixels.data(), 256 * 4);
    EXPECT_EQ(at(6, 0), 0xFFFF8080u);
    EXPECT_EQ(at(10, 6), 0xFFFF8080u);
    EXPECT_EQ(painted(0xFFFF8080u), 5 * 7);
    world_array.remove(t.world);
    t.world = 0;
}

} // namespace
