// The starts' helpers: the plot combinations in order and counted in 64
// bits, the hotel site search over the current town's lands (the fewest
// plots that fit, never more), and the starts from a save that refuse
// without changing the game.
#include "FirmFixture.h"
#include "LandKit.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

TEST(PlotCombinations, EveryCombinationOnceInOrderThenTheFirstAgain)
{
    struct Case
    {
        int32_t n, k;
        uint64_t count;
        std::vector<std::vector<int32_t>> first; // the first ones listed
    } cases[] = {
        {4, 2, 6, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}, {1, 2}}},
        {4, 4, 1, {{1, 2, 3, 4}, {1, 2, 3, 4}}},
        {5, 1, 5, {{1}, {2}, {3}, {4}, {5}, {1}}},
        {5, 3, 10, {{1, 2, 3}, {1, 2, 4}, {1, 2, 5}, {1, 3, 4}}},
        // Beyond what a product in 32 bits keeps.
        {20, 10, 184756, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}}},
        {3, 0, 1, {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.k));
        combination_start(c.n, c.k);
        EXPECT_EQ(combination_count(), c.count);
        for (const auto& want : c.first) {
            std::vector<int32_t> got(static_cast<size_t>(c.k));
            combination_copy(got.data());
            EXPECT_EQ(got, want);
            if (c.k > 0)
                EXPECT_EQ(combination_get(0), want[0]);
            combination_next();
        }
        EXPECT_EQ(combination_get(-1), 0);
        EXPECT_EQ(combination_get(c.k), 0);
    }
}

class DuzavSite : public FirmFixture
{
protected:
    void SetUp() override
    {
        FirmFixture::SetUp();
        Town& t = *town_array.add_empty();
        t.world = world_array.add_new();
        town_array.current = 1;
    }
    void TearDown() override
    {
        if (Town* t = town_array.get(1)) {
            world_array.remove(t->world);
            t->world = 0;
        }
        town_array.current = 0;
        land_list.clear();
        town_array.clear();
        FirmFixture::TearDown();
        land_res.unload();
        land_grid_res.unload();
        place_list.clear();
    }

    // A land of a grid (rows top first) with streets on every side, on a
    // place of the current town's world unless told otherwise.
    Land& land(int w, int h, const std::string& rows, bool in_town = true)
    {
        Place& p = land_test::add_land("L", w, h, rows);
        p.world = in_town ? world_array.get(town_array.get(1)->world) : nullptr;
        return *land_list.get(p.land);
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

TEST_F(DuzavSite, TheFewestPlotsThatFitAndNeverMore)
{
    // Four plots in a row: a firm two cells wide fits on two neighbours.
    land(4, 1, "1 2 3 4");
    const int32_t two = firm_row(2, 1);
    std::set<std::vector<int32_t>> seen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        misc.set_seed(seed);
        int32_t place = 0, count = 0;
        std::array<int32_t, Game::max_site_plots> plots{};
        ASSERT_TRUE(game.find_duzav_site(two, place, plots.data(), count));
        EXPECT_EQ(place, 1);
        ASSERT_EQ(count, 2);
        seen.insert({plots[0], plots[1]});
    }
    // Of the six pairs only those at an end of the row fit: a firm stands
    // on the street side of its land. Each is drawn.
    EXPECT_EQ(seen, (std::set<std::vector<int32_t>>{{1, 2}, {3, 4}}));
}

TEST_F(DuzavSite, TheFirstHotelsMoneyIsStartMoneyAndNoSiteGivesTheAllowanceBack)
{
    land(4, 1, "1 2 3 4");
    Group& g = player();
    const float cash = g.cash;
    const float equity = g.equity;
    // Too wide for the land: nothing is built and the allowance goes back.
    EXPECT_EQ(game.build_first_hotel(firm_row(5, 1), 5), nullptr);
    EXPECT_EQ(g.cash, cash);
    EXPECT_EQ(g.equity, equity);
    EXPECT_EQ(firm_list.count(), 0);
    // On two plots: built, the money made the start money of level 5, the
    // plots and the building paid from the allowance.
    Firm* f = game.build_first_hotel(firm_row(2, 1), 5);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(g.cash, Game::start_money(5));
    EXPECT_EQ(f->group, group);
    // None of it is income or expense: the game opens with no profit.
    for (int32_t c = 0; c < GroupFields::categories; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(g.this_month[c], 0.0f);
        EXPECT_EQ(g.this_year[c], 0.0f);
        EXPECT_EQ(f->this_month[c], 0.0f);
    }
    EXPECT_EQ(g.income_30_days() - g.expense_30_days(), 0.0f);
    EXPECT_EQ(f->income_30_days(), 0.0f);
    // The equity is the accounts' sum the daily close makes of it.
    EXPECT_FLOAT_EQ(g.equity, g.accounts[0] + g.accounts[1] + g.accounts[2] - g.accounts[3]);
}

TEST_F(DuzavSite, NoSiteOutsideTheTownOrWhereNothingFits)
{
    const int32_t one = firm_row(1, 1);
    const int32_t wide = firm_row(5, 1);
    int32_t place = 7, count = 7;
    int32_t plots[Game::max_site_plots] = {};
    // A land of another world is not the town's.
    land(2, 1, "1 2", false);
    EXPECT_FALSE(game.find_duzav_site(one, place, plots, count));
    // Too wide for every set of plots of the town's land.
    land(4, 1, "1 2 3 4");
    EXPECT_FALSE(game.find_duzav_site(wide, place, plots, count));
    EXPECT_EQ(place, 7);
    EXPECT_EQ(count, 7);
    // Enough cells, but the land is one row deep.
    EXPECT_FALSE(game.find_duzav_site(firm_row(2, 2), place, plots, count));
    // One plot suffices for a one-cell firm: the town's land, one plot.
    ASSERT_TRUE(game.find_duzav_site(one, place, plots, count));
    EXPECT_EQ(place, 2);
    EXPECT_EQ(count, 1);
    // Without a current town nothing is searched.
    town_array.current = 0;
    EXPECT_FALSE(game.find_duzav_site(one, place, plots, count));
}

TEST(StartFromSave, RefusedStartsLeaveTheGameAsItWas)
{
    const Game saved = game;
    game = Game();
    game.reset();
    game.scenario = 3;
    game.sandbox_row = 0;
    std::vector<SandboxRow> rows(3, SandboxRow{});
    std::strcpy(rows[0].save, "../up.sav");
    std::strcpy(rows[1].save, "SAVE\\inner.sav");
    std::strcpy(rows[2].save, "plain.sav");
    sandbox_res.records = reinterpret_cast<uint8_t*>(rows.data());
    sandbox_res.count = 3;
    GameImage before{};
    game.save_image(before);
    // Row 0, names that are no plain file name, a row the table lacks, and
    // (until saved games load) a plain name.
    for (int32_t row : {0, 1, 2, 4, 3}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(game.start_sandbox(row));
    }
    EXPECT_FALSE(game.load_saved(nullptr));
    EXPECT_FALSE(game.load_saved("SAVE\\GAME\\start.sav"));
    GameImage after{};
    game.save_image(after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    sandbox_res.records = nullptr;
    sandbox_res.count = 0;
    game = saved;
}

} // namespace
