// The town, weather, country, land and land grid tables from rows and
// members written here, through their caches: columns land in their
// fields, links resolve by name (unknown names give 0), the playable towns
// are walked with wrap, the country total survives the cache, and a grid's
// source errors are reported with their messages.
#include "TableBuild.h"

#include "firms/FirmTables.h"
#include "grounds/GroundTables.h"
#include "rooms/RoomTables.h"

#include "ilib/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using test_tables::pad;

// Fills with blanks on the left up to n characters. A longer text is not cut, and would push every
// later column of its row out of place.
std::string right(const std::string& s, size_t n)
{
    return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
}

// One row of the town table with defaults that form a valid town, so a test sets only the columns
// it is about.
struct TownRow
{
    std::string name = "Town";
    std::string country = "NORDLAND";
    std::string population = "0.8";
    std::string visitors = "1.0";
    int local = 60;
    int lon = 10;
    int lat = 55;
    std::string angle1 = "45";
    int reasons[6] = {30, 20, 10, 10, 10, 10};

    std::string text() const
    {
        // The pieces add up to 174 characters, the row length write_towns declares: 141 up to the
        // camera distance, then six shares and five extra values of 3 each. A changed width here
        // needs the same change there.
        std::string r = pad(name, 20) + pad(name + " shown", 20) + pad("DEMOW", 16) +
                        pad(country, 20) + right(population, 6) + right("30000", 5) +
                        right("20", 3) + right(visitors, 6) + right(std::to_string(local), 2) +
                        right("20", 2) + right(std::to_string(lon), 4) +
                        right(std::to_string(lat), 4) + right("4096", 6) + right("5120", 6) +
                        right("-16", 6) + right(angle1, 5) + right("50", 5) + right("5000", 5);
        for (int v : reasons)
            r += right(std::to_string(v), 3);
        for (int v = 1; v <= 5; ++v)
            r += right(std::to_string(v), 3);
        return r;
    }
};

// A 20 character name and twelve values of 3 make the 56 characters of a weather row. The values
// count up from first, so 4 gives 4 to 15 and each month can be told from the others.
std::string weather_row(const std::string& name, int first)
{
    std::string r = pad(name, 20);
    for (int m = 0; m < 12; ++m)
        r += right(std::to_string(first + m), 3);
    return r;
}

// Forty characters of names, 7 and 4 for population and percent, 4, 4 and 5 for the next three
// values and five shares of 3 make the 79 of a country row.
std::string country_row(const std::string& name, const std::string& population,
                        const std::string& percent, int income)
{
    return pad(name, 20) + pad(name + " too", 20) + right(population, 7) + right(percent, 4) +
           right("1", 4) + right("2", 4) + right(std::to_string(income), 5) + right("30", 3) +
           right("30", 3) + right("20", 3) + right("15", 3) + right("5", 3);
}

// The streets text goes in unpadded and must be exactly four characters, or the price column
// shifts; with it the row is 96 long.
std::string land_row(const std::string& name, const std::string& town, const std::string& streets,
                     int price)
{
    return pad(name, 32) + pad(name + " land", 32) + pad(town, 20) + streets +
           right(std::to_string(price), 8);
}

// The lines of values come in reading order, topmost first, joined by \r\n without a trailing one,
// which is added here.
std::string grid(const std::string& code, int w, int h, const std::string& values)
{
    return "Code " + code + "\r\nLandGridWidth " + std::to_string(w) + "\r\nLandGridHeight " +
           std::to_string(h) + "\r\n" + values + "\r\n";
}

class GroundTablesTest : public test_tables::InstallFolderTest
{
protected:
    void TearDown() override
    {
        // The tables are globals, so what a test loaded is unloaded here or the next test would
        // start with it. The package item table is not among them: its test unloads it itself.
        InstallFolderTest::TearDown();
        town_res.unload();
        country_res.unload();
        land_res.unload();
        land_grid_res.unload();
    }

    // Rows are numbered from 1 in the order of texts: the first text becomes row 1. A row takes
    // its name from the Code line, not from the member name made here.
    void write_grids(const std::vector<std::string>& texts)
    {
        archive_bytes::Entries members;
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"G" + std::to_string(i) + ".TXT", texts[i]});
        std::filesystem::create_directories("LAND");
        dir.write("LAND/landgrid.res", archive_bytes::reslx(members));
    }

    void write_towns(const std::vector<std::string>& towns,
                     const std::vector<std::string>& weather = {},
                     const std::vector<std::string>& countries = {},
                     const std::vector<std::string>& lands = {})
    {
        // Tables without rows are written too, so a town test can leave out countries or weather
        // and still find their files.
        write_standard_set({{"TOWN", 174, towns},
                            {"WEATHER", 56, weather},
                            {"COUNTRY", 79, countries},
                            {"LAND", 96, lands}});
    }
};

using GroundTablesDeathTest = GroundTablesTest;

// The second town has a country and a name that no other table holds, so its two links must come
// out as 0 while the first town's resolve.
TEST_F(GroundTablesTest, ATownRowsColumnsLandInTheirFieldsAndLinkByName)
{
    TownRow a;
    a.name = "Lakeport";
    a.population = "2.5";
    a.angle1 = "90";
    TownRow b;
    b.name = "Elsewhere";
    b.country = "NOWHERE";
    write_towns({a.text(), b.text()}, {weather_row("lakeport", 4)},
                {country_row("NORDLAND", "5.0", "10", 30000)});
    // Countries are listed before the towns, whose rows refer to them by name.
    build_and_reload({&country_res, &town_res});
    ASSERT_EQ(town_res.count, 2);
    const TownRecord& t = *town_res.row(1);
    EXPECT_STREQ(t.head.name, "Lakeport");
    EXPECT_STREQ(t.display_name, "Lakeport shown");
    EXPECT_STREQ(t.world_name, "DEMOW");
    // Population and visitors are written in millions: "2.5" becomes 2500000. The unary plus hands
    // the macro a copied value, not a reference to the record's field, and shows a char-sized
    // field as a number.
    EXPECT_FLOAT_EQ(+t.population, 2500000.0f);
    EXPECT_FLOAT_EQ(+t.visitor_volume, 1000000.0f);
    EXPECT_EQ(+t.income, 30000);
    EXPECT_EQ(+t.upper_share, 20);
    EXPECT_EQ(+t.local_share, 60);
    EXPECT_EQ(+t.reason1_share, 20);
    EXPECT_EQ(+t.longitude, 10);
    EXPECT_EQ(+t.latitude, 55);
    EXPECT_FLOAT_EQ(+t.camera_x, 4096.0f);
    EXPECT_FLOAT_EQ(+t.camera_y, 5120.0f);
    EXPECT_FLOAT_EQ(+t.camera_z, -16.0f);
    // Angles are written in degrees and kept in radians: 90 gives half of pi, and 50 is multiplied
    // by pi / 180.
    EXPECT_NEAR(+t.camera_angle_1, 1.5707963f, 1e-6f);
    EXPECT_NEAR(+t.camera_angle_2, 50.0f * 0.017453292f, 1e-6f);
    EXPECT_FLOAT_EQ(+t.camera_distance, 5000.0f);
    EXPECT_EQ(+t.reason_shares[0], 30);
    EXPECT_EQ(+t.reason_shares[5], 10);
    EXPECT_EQ(+t.extra_values[4], 5);
    // The six reason shares add up: 30 + 20 + 10 + 10 + 10 + 10 = 90. There are only two towns, so
    // row 3 has no total and gives 0.
    EXPECT_EQ(town_res.demand_total(1), 90);
    EXPECT_EQ(town_res.demand_total(3), 0);
    // The country and the weather row of the same name (any case); none
    // for names nothing has.
    EXPECT_EQ(+t.country, country_res.find_code("NORDLAND"));
    EXPECT_NE(+t.country, 0);
    ASSERT_NE(town_res.weather, nullptr);
    ASSERT_NE(+t.weather, 0);
    EXPECT_EQ(+town_res.weather->row(t.weather)->season[0], 4);
    EXPECT_EQ(+town_res.weather->row(t.weather)->season[11], 15);
    EXPECT_EQ(+town_res.row(2)->country, 0);
    EXPECT_EQ(+town_res.row(2)->weather, 0);
    EXPECT_EQ(country_res.find_code("NOWHERE"), 0);
    EXPECT_EQ(country_res.find_code(""), 0);
    // The town cache is usable only while its weather table came from its
    // own cache.
    EXPECT_TRUE(town_res.cache_usable());
    town_res.weather->cache_loaded = 0;
    EXPECT_FALSE(town_res.cache_usable());
}

TEST_F(GroundTablesTest, PlayableTownsAreWalkedWithWrap)
{
    // The menu worlds are matched by the start of the name and the two excluded towns by the whole
    // of it, all in any case: "MainMenuWorld1" is refused for its beginning, while "Viennas"
    // passes.
    EXPECT_FALSE(TownRes::playable_name("MainMenuWorld1"));
    EXPECT_FALSE(TownRes::playable_name("mainmenuworld"));
    EXPECT_FALSE(TownRes::playable_name("VIENNA"));
    EXPECT_FALSE(TownRes::playable_name("puket"));
    EXPECT_TRUE(TownRes::playable_name("Viennas"));
    EXPECT_TRUE(TownRes::playable_name("Lakeport"));

    const auto rows = [](std::vector<std::string> names) {
        std::vector<std::string> out;
        for (const std::string& n : names) {
            TownRow r;
            r.name = n;
            out.push_back(r.text());
        }
        return out;
    };
    write_towns(rows({"Lakeport", "MainMenuWorld1"}));
    build_and_reload({&town_res});
    // One playable row: from nothing it is found, from itself it comes back.
    EXPECT_EQ(town_res.next_playable(0), 1);
    EXPECT_EQ(town_res.next_playable(1), 1);
    EXPECT_EQ(town_res.prev_playable(0), 1);
    EXPECT_EQ(town_res.prev_playable(1), 1);
    // The search from the last row runs past the end and goes on at row 1.
    EXPECT_EQ(town_res.next_playable(2), 1);

    // The first set must be gone before the second is written and loaded under the same names: the
    // registry, the table's rows and the open game set each hold part of it.
    ObjectRes::destroy_registry();
    town_res.unload();
    gameset.free();
    ObjectRes::create_registry();
    write_towns(rows({"Vienna", "A", "MainMenuWorld2", "B", "Puket"}));
    build_and_reload({&town_res});
    // Only rows 2 (A) and 4 (B) are playable. From 2, prev passes 1 and wraps over 5 to 4; from 4,
    // next passes 5 and wraps over 1 to 2. Start 0 stands before the first row, so prev begins at
    // the end and finds 4.
    const struct
    {
        int32_t start, next, prev;
    } cases[] = {{0, 2, 4}, {1, 2, 4}, {2, 4, 4}, {4, 2, 2}, {5, 2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(town_res.next_playable(c.start), c.next);
        EXPECT_EQ(town_res.prev_playable(c.start), c.prev);
    }
}

// A country's share is its population times its percentage: 10 percent of 5000000 is 500000, 50
// percent of 2000000 is 1000000, and the total is 1500000.
TEST_F(GroundTablesTest, TheCountryTotalOfSharesComesBackFromTheCache)
{
    write_towns(
        {}, {},
        {country_row("NORDLAND", "5.0", "10", 30000), country_row("SUDLAND", "2.0", "50", 100)});
    build_and_reload({&country_res});
    ASSERT_EQ(country_res.count, 2);
    const CountryRecord& n = *country_res.row(1);
    EXPECT_STREQ(n.name, "NORDLAND");
    EXPECT_STREQ(n.second_name, "NORDLAND too");
    EXPECT_FLOAT_EQ(+n.population, 5000000.0f);
    EXPECT_FLOAT_EQ(+n.share, 500000.0f);
    EXPECT_EQ(+n.value_a, 1);
    EXPECT_EQ(+n.value_b, 2);
    EXPECT_EQ(+n.income, 30000);
    EXPECT_EQ(+n.class_shares[0], 30);
    EXPECT_EQ(+n.class_shares[4], 5);
    // Read from the cache, not summed again from its rows.
    EXPECT_FLOAT_EQ(country_res.total_share, 1500000.0f);
}

TEST_F(GroundTablesTest, LandRowsLinkTheirTownAndGridAndKeepTheirDisplayName)
{
    TownRow t;
    t.name = "Lakeport";
    // In the four street digits the first pair stands for the sides at 0 and 180 degrees, the
    // second for 90 and 270. Any digit but 0 counts as a street and reads back as 1, as the 7 in
    // "0017" does.
    write_towns({t.text()}, {}, {},
                {land_row("DEMOLAND1", "Lakeport", "1100", 1000),
                 land_row("LOST", "Atlantis", "0017", 99999999)});
    // The code in lower case must still be found for the land DEMOLAND1; the land LOST has no grid
    // of its name.
    write_grids({grid("demoland1", 2, 1, "1 1")});
    // A land row looks up its town and its grid, so both tables are listed before the lands.
    build_and_reload({&town_res, &land_grid_res, &land_res});
    ASSERT_EQ(land_res.count, 2);
    const LandRecord& l = *land_res.row(1);
    EXPECT_STREQ(l.head.name, "DEMOLAND1");
    EXPECT_STREQ(land_res.display_name(1), "DEMOLAND1 land");
    EXPECT_EQ(+l.town, 1);
    EXPECT_EQ(+l.land_grid, 1);
    EXPECT_EQ(+l.street(0), 1);
    EXPECT_EQ(+l.street(180), 1);
    EXPECT_EQ(+l.street(90), 0);
    EXPECT_EQ(+l.street(270), 0);
    // An angle that is none of the four sides has no street.
    EXPECT_EQ(+l.street(45), 0);
    EXPECT_EQ(+l.price_per_cell, 1000u);
    const LandRecord& lost = *land_res.row(2);
    EXPECT_EQ(+lost.town, 0);
    EXPECT_EQ(+lost.land_grid, 0);
    EXPECT_EQ(+lost.street(90), 1);
    EXPECT_EQ(+lost.street(270), 1);
    // The largest number that the eight character price column can hold.
    EXPECT_EQ(+lost.price_per_cell, 99999999u);
    // A row past the last answers with an empty text, not a null pointer.
    EXPECT_STREQ(land_res.display_name(3), "");
}

TEST_F(GroundTablesTest, AGridsFirstLineIsItsTopRow)
{
    write_grids({grid("A", 3, 2, "1 1 2\r\n1 1 2"), grid("B", 2, 3, "1 2\r\n1 2\r\n3 3")});
    build_and_reload({&land_grid_res});
    ASSERT_EQ(land_grid_res.count, 2);
    const LandGridRecord& a = *land_grid_res.row(1);
    EXPECT_EQ(+a.width, 3);
    EXPECT_EQ(+a.height, 2);
    EXPECT_EQ(+a.area, 6);
    EXPECT_EQ(+a.group_count, 2);
    const uint8_t* v = land_grid_res.values(1);
    ASSERT_NE(v, nullptr);
    // The values are stored row after row, width values to each: three for one line, then three
    // for the next.
    EXPECT_EQ(std::vector<uint8_t>(v, v + 6), (std::vector<uint8_t>{1, 1, 2, 1, 1, 2}));
    // B's last line is its bottom row (j = 0).
    EXPECT_EQ(land_grid_res.value_at(2, 0, 0), 3);
    EXPECT_EQ(land_grid_res.value_at(2, 1, 2), 2);
    // Column 2 lies just past B's width of 2 and row -1 just below its bottom; both give 0, the
    // value of an empty cell.
    EXPECT_EQ(land_grid_res.value_at(2, 2, 0), 0);
    EXPECT_EQ(land_grid_res.value_at(2, 0, -1), 0);
    int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    // Returns the number of cells and sets inclusive bounds: the 2s stand in column 1 on rows 1
    // and 2, so the corners are (1, 1) and (1, 2).
    EXPECT_EQ(land_grid_res.group_bounds(2, 2, i0, j0, i1, j1), 2);
    EXPECT_EQ((std::vector<int32_t>{i0, j0, i1, j1}), (std::vector<int32_t>{1, 1, 1, 2}));
    land_grid_res.group_bounds(2, 7, i0, j0, i1, j1);
    // For a group without cells the bounds keep their start values, width and height as the
    // minimum and 0 as the maximum, so a minimum above its maximum marks an empty group.
    EXPECT_EQ((std::vector<int32_t>{i0, j0, i1, j1}), (std::vector<int32_t>{2, 3, 0, 0}));
}

// Each message is matched as a regular expression, hence the escaped full stops. The two grids
// that are too large carry no values, so their area has to be refused before the values are looked
// at.
TEST_F(GroundTablesDeathTest, AGridBreakingItsRulesIsReportedWithItsMessage)
{
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        // 256 cells would not fit the area byte.
        {grid("G", 16, 16, ""), "The total land grid area is larger than 255\\."},
        {grid("G", 17, 16, ""), "The total land grid area is larger than 255\\."},
        {grid("G", 2, 1, "1 9"), "Land Grid '9' cannot be larger than 8\\."},
        {grid("G", 2, 1, "1 3"), "Land Grid Groups must be consecutive numbers start from 1\\."},
        {grid("G", 2, 1, "0 0"), "There is no Land Grid Group\\."},
        // An L: the empty corner of its rectangle.
        {grid("G", 2, 2, "1 0\r\n1 1"), "Land Grid Group 1 is not rectangular\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_grids({c.text});
        // The statement runs in a child process that must end with code 254, so the failed build
        // leaves this process's tables untouched for the next case.
        EXPECT_EXIT(build_and_reload({&land_grid_res}), testing::ExitedWithCode(254), c.message);
    }
}

TEST_F(GroundTablesTest, SideBySideGroupsAndTheLargestAreaPass)
{
    std::string ones;
    // The blank goes before every value but the first, which gives 255 values in one line: the
    // largest area one byte can hold.
    for (int k = 0; k < 255; ++k)
        ones += k ? " 1" : "1";
    // The rectangles of crossed groups overlap, and each holds no empty cell.
    write_grids({grid("G", 3, 2, "1 1 2\r\n1 1 2"), grid("H", 255, 1, ones),
                 grid("I", 2, 2, "1 2\r\n2 1")});
    build_and_reload({&land_grid_res});
    EXPECT_EQ(+land_grid_res.row(1)->group_count, 2);
    EXPECT_EQ(+land_grid_res.row(2)->area, 255);
    EXPECT_EQ(+land_grid_res.row(3)->group_count, 2);
}

// A cache whose plot numbers exceed its plot count, or whose area is not
// its rectangle, must not reach the lands.
TEST_F(GroundTablesTest, ACachedGridIsCheckedBeforeUse)
{
    write_grids({grid("ODD", 2, 2, "1 2\r\n1 2")});
    build_and_reload({&land_grid_res});
    // The table is emptied and taken off the registry so that the next load has to read the cache
    // file changed below.
    ObjectRes::destroy_registry();
    land_grid_res.unload();
    const std::string path = "LAND/landgrid.bin";
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The length 4 keeps the terminating zero in the search text. The name starts two bytes into
    // the record. If it is not found, npos - 2 is a huge number, which the assertion below stops.
    const size_t record = good.find(std::string("ODD\0", 4)) - 2;
    ASSERT_LT(record, good.size());

    // The values follow the 43-byte record: a 16-bit total, a 16-bit
    // count, then the bytes.
    const size_t first_value = record + 43 + 4;
    std::string high = good;
    // The grid has two groups, so 7 is beyond its count and must read as an empty cell, while its
    // neighbour keeps its 2. The first stored value is cell (0, 0), in the bottom row.
    high[first_value] = 7;
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the table is loaded.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << high;
    ObjectRes::create_registry();
    ObjectRes::register_table(&land_grid_res, 2);
    ObjectRes::load_level(2);
    EXPECT_EQ(land_grid_res.value_at(1, 0, 0), 0);
    EXPECT_EQ(land_grid_res.value_at(1, 1, 0), 2);
    ObjectRes::destroy_registry();
    land_grid_res.unload();

    std::string wide = good;
    // With a 3 here the rectangle has six cells while the record still gives an area of four.
    wide[record + 35] = 3;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << wide;
    ObjectRes::create_registry();
    ObjectRes::register_table(&land_grid_res, 2);
    EXPECT_EXIT(ObjectRes::load_level(2), testing::ExitedWithCode(254), "landgrid");
}

// The values text must be six columns of 3 characters; with the two codes, the name and the layout
// character the row is then 67 long.
std::string pack_item_row(const std::string& cls, const std::string& name,
                          const std::string& values, char layout, const std::string& room)
{
    return pad(cls, 8) + pad(name, 32) + values + layout + pad(room, 8);
}

TEST_F(GroundTablesTest, PackageItemsLinkTheirClassAndKeepTheirBounds)
{
    write_standard_set(
        {{"PACKITEM",
          67,
          {pack_item_row("stay", "Nights", "  1 14  1  0  0  0", '1', ""),
           pack_item_row("MEALS", "Meals", "  1127  1 -5 50 10", '0', "NOWHERE"),
           pack_item_row("NONE", "Other", "  0  0  0  0  0  0", 'x', "")}},
         {"PACKCLAS", 40, {pad("STAY", 8) + pad("Stay", 32), pad("MEALS", 8) + pad("Meals", 32)}}});
    // Only the item table is listed; it opens the class table itself and holds it in pack_class.
    build_and_reload({&pack_item_res});
    ASSERT_EQ(pack_item_res.count, 3);
    ASSERT_NE(pack_item_res.pack_class, nullptr);
    EXPECT_STREQ(pack_item_res.pack_class->row(2)->name, "Meals");
    const PackItemRecord& nights = *pack_item_res.row(1);
    EXPECT_STREQ(nights.head.name, "Nights");
    EXPECT_EQ(+nights.item_class, 1) << "class codes match in any case";
    EXPECT_EQ(+nights.min1, 1);
    EXPECT_EQ(+nights.max1, 14);
    EXPECT_EQ(+nights.max2, 0);
    EXPECT_EQ(+nights.needs_layout, 1);
    EXPECT_EQ(+nights.room_kind, 0) << "a blank room code";
    const PackItemRecord& meals = *pack_item_res.row(2);
    EXPECT_EQ(+meals.item_class, 2);
    EXPECT_EQ(+meals.max1, 127);
    EXPECT_EQ(+meals.min2, -5);
    EXPECT_EQ(+meals.step2, 10);
    EXPECT_EQ(+meals.needs_layout, 0);
    EXPECT_EQ(+meals.room_kind, 0) << "an unknown room code";
    EXPECT_EQ(+pack_item_res.row(3)->item_class, 0);
    EXPECT_EQ(+pack_item_res.row(3)->needs_layout, 1) << "any character but '0'";
    // Its rows name room kinds: its cache needs the room table's.
    room_res.cache_loaded = 1;
    EXPECT_TRUE(pack_item_res.cache_usable());
    room_res.cache_loaded = 0;
    EXPECT_FALSE(pack_item_res.cache_usable());

    // Opening an open table makes no second class table; closing twice is
    // closing once.
    PackClassRes* classes = pack_item_res.pack_class;
    pack_item_res.open();
    EXPECT_EQ(pack_item_res.pack_class, classes);
    pack_item_res.unload();
    EXPECT_EQ(pack_item_res.pack_class, nullptr);
    pack_item_res.unload();
    EXPECT_EQ(pack_item_res.count, 0);
}

// The second column holds 128, one more than a signed byte can, and must stop the build, not wrap
// to -128.
TEST_F(GroundTablesDeathTest, APackageItemValueBeyondASignedByteIsARowError)
{
    write_standard_set(
        {{"PACKITEM", 67, {pack_item_row("STAY", "Nights", "  1128  1  0  0  0", '1', "")}},
         {"PACKCLAS", 40, {}}});
    EXPECT_EXIT(build_and_reload({&pack_item_res}), testing::ExitedWithCode(254),
                "128 is not in range between -128 and 127\\.");
}

} // namespace
