// The demo pack's towns and lands through the game's own path: the demo
// town and the main menu's backdrop on the demo world with their weather
// and country, and the demo land of two plots in the demo town.
#include "PackTablesTest.h"
#include "firms/FirmTables.h"
#include "grounds/GroundTables.h"
#include "rooms/RoomTables.h"
#include "tables/ObjectRes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TownPackTest : public pack_tables::PackLevelsTest
{
protected:
    void SetUp() override
    {
        load({}, {&room_res, &country_res, &town_res, &land_res, &land_grid_res, &pack_item_res});
    }
};

TEST_F(TownPackTest, TheDemoTownIsTheOnePlayableRow)
{
    ASSERT_EQ(town_res.count, 2);
    const TownRecord& lakeport = *town_res.row(1);
    EXPECT_STREQ(lakeport.head.name, "Lakeport");
    EXPECT_STREQ(lakeport.world_name, "DEMOW");
    EXPECT_STREQ(town_res.row(2)->head.name, "MainMenuWorld1");
    EXPECT_EQ(town_res.next_playable(0), 1);
    EXPECT_EQ(town_res.next_playable(1), 1);
    EXPECT_FALSE(town_res.is_playable(2));
    // Enough visitors that the player's inn beside the land's firm gets a
    // base demand of 20 stays and visits: trunc(5.4e6 / 400000 x 1.5).
    EXPECT_FLOAT_EQ(+lakeport.visitor_volume, 5400000.0f);
    EXPECT_GT(town_res.demand_total(1), 0);
    EXPECT_GT(+lakeport.camera_distance, 0.0f);
    for (int32_t n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const TownRecord& t = *town_res.row(n);
        ASSERT_NE(+t.weather, 0);
        EXPECT_STREQ(town_res.weather->row(t.weather)->head.name, t.head.name);
        EXPECT_EQ(+t.country, country_res.find_code("NORDLAND"));
    }
    const CountryRecord& nordland = *country_res.row(1);
    EXPECT_EQ(+nordland.income, 15000);
    int32_t classes = 0;
    for (int k = 0; k < 5; ++k)
        classes += nordland.class_shares[k];
    EXPECT_EQ(classes, 100);
    EXPECT_GT(country_res.total_share, 0.0f);
}

TEST_F(TownPackTest, TheDemoLandHasTwoPlotsInTheDemoTown)
{
    const int32_t n = land_res.find("DEMOLAND1");
    ASSERT_NE(n, 0);
    const LandRecord& l = *land_res.row(n);
    EXPECT_EQ(+l.town, 1);
    EXPECT_EQ(+l.street(0), 1);
    EXPECT_EQ(+l.street(180), 1);
    EXPECT_GT(+l.price_per_cell, 0u);
    ASSERT_NE(+l.land_grid, 0);
    const LandGridRecord& g = *land_grid_res.row(l.land_grid);
    EXPECT_EQ(+g.width, 4);
    EXPECT_EQ(+g.height, 4);
    EXPECT_EQ(+g.group_count, 2);
}

TEST_F(TownPackTest, ThePackageItemsAreTheTwentyThreeInTheirOrder)
{
    ASSERT_EQ(pack_item_res.count, 23);
    ASSERT_NE(pack_item_res.pack_class, nullptr);
    EXPECT_EQ(pack_item_res.pack_class->count, 6);
    const PackItemRecord& nights = *pack_item_res.row(1);
    EXPECT_EQ(+nights.room_kind, 1);
    EXPECT_EQ(+nights.needs_layout, 1);
    for (int32_t n = 1; n <= 23; ++n) {
        SCOPED_TRACE(n);
        const PackItemRecord& r = *pack_item_res.row(n);
        EXPECT_NE(+r.item_class, 0);
        EXPECT_LE(+r.min1, +r.max1);
        if (n >= 2 && n <= 5)
            EXPECT_EQ(+r.room_kind, 2);
        if (n != 23)
            EXPECT_NE(+r.room_kind, 0);
    }
    EXPECT_EQ(+pack_item_res.row(23)->room_kind, 0);
}

} // namespace
