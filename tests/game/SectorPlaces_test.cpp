// The place member and the water-wave member of a sector.
#include "world/SectorPlaces.h"

#include "WorldSectorFixture.h"

#include "grounds/Place.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "tables/FirmDefTables.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace world_sector_test;

namespace {

// The numbers are fixed so the tests can work out the box by hand: Width 400 and Depth 200 about X
// 3000, Y 5000, and Height 30 above Z 12. Only the keyword, name, kind and firm type vary.
std::string place_record(const std::string& keyword, const std::string& name,
                         const std::string& kind, const std::string& firm_type)
{
    return lines({keyword + " Place 1 {", "PlaceName " + name + ";", "Kind " + kind + ";", "X 3000",
                  "Y 5000", "Z 12", "Heading 90", "Width 400", "Depth 200", "Height 30",
                  "Firm Type Name " + firm_type + ";", "}"});
}

// Sets up a firm-type table of two rows and one sector whose origin is not zero, so a test can
// tell whether a reader adds that origin to the coordinates it reads.
class SectorPlacesTest : public SectorFixture
{
protected:
    FirmTypeRes firm_types;
    std::vector<FirmTypeRow> firm_rows;
    WorldSector* sector = nullptr;

    void SetUp() override
    {
        SectorFixture::SetUp();
        for (const char* n : {"HOTEL", "BEACH"}) {
            FirmTypeRow r{};
            // The size is taken before the push, so HOTEL gets 1 and BEACH gets 2; 0 stays free to
            // mean no firm type.
            r.head.number = static_cast<uint16_t>(firm_rows.size() + 1);
            std::strcpy(r.head.name, n);
            firm_rows.push_back(r);
        }
        // Taken only after the last push_back, since a growing vector may move its rows and leave
        // this pointer stale.
        firm_types.records = reinterpret_cast<uint8_t*>(firm_rows.data());
        firm_types.count = static_cast<int32_t>(firm_rows.size());
        firm_res.firm_type = &firm_types;
        sector = &add_sector("S1", 2048, 4096, 6144, 8192);
        // Messages raised during set-up are dropped here, so later checks on boxes see only what
        // the test itself caused.
        boxes.clear(); // the sector has no archive
    }
    void TearDown() override
    {
        // The shared table must not keep a pointer into this fixture. The rows belong to
        // firm_rows, which is destroyed before firm_types, so the pointer to them is cleared
        // first.
        firm_res.firm_type = nullptr;
        firm_types.records = nullptr;
        firm_types.count = 0;
        SectorFixture::TearDown();
    }
};

TEST_F(SectorPlacesTest, PlaceRecordsGiveNameKindBoxHeadingAndTheFirmTypeOfBeaches)
{
    struct Case
    {
        const char* keyword;
        const char* kind;
        const char* firm_type;
        int32_t want_kind;
        int32_t want_firm_type;
    };
    const Case cases[] = {
        {"CreatePlace", "BUILDING", "HOTEL", 1, 0}, // a building has no firm type
        {"createplace", "beach", "BEACH", 2, 2},    // both names in any case
        {"CREATEPLACE", "BEACH", "NOSUCH", 2, 0},
        {"CreatePlace", "GARDEN", "BEACH", 0, 0},
    };
    std::string text = "header line\r\n";
    for (const Case& c : cases) {
        // The stray tokens after each record check that the reader finds the next keyword whatever
        // lies between.
        text += place_record(c.keyword, "LOT", c.kind, c.firm_type) + lines({"noise tokens"});
    }
    Text t(text);
    // The result is 1 although four places are made, so it is no count of places.
    EXPECT_EQ(sector->read_places(t.text), 1);
    ASSERT_EQ(place_list.count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Place& p = *place_list.get(i + 1);
        EXPECT_STREQ(p.name, "LOT");
        EXPECT_EQ(p.kind, cases[i].want_kind);
        EXPECT_EQ(p.firm_type, cases[i].want_firm_type);
        // World coordinates: the sector origin is not added.
        EXPECT_EQ(p.position.x, 3000.0f);
        EXPECT_EQ(p.position.z, 12.0f);
        // Half of Width each way: 3000 - 200 = 2800 and 3000 + 200 = 3200. Heading is 90 here, yet
        // Width still runs along x, so the box is not turned with the place.
        EXPECT_EQ(p.box_min.x, 2800.0f);
        EXPECT_EQ(p.box_max.x, 3200.0f);
        EXPECT_EQ(p.box_min.y, 4900.0f);
        EXPECT_EQ(p.box_max.y, 5100.0f);
        EXPECT_EQ(p.box_min.z, 12.0f);
        EXPECT_EQ(p.box_max.z, 42.0f);
        // Heading is given in degrees and kept in radians: 90 becomes half of pi.
        EXPECT_NEAR(p.angle1, 1.5707963f, 1e-6f);
        EXPECT_EQ(p.world, &world);
        EXPECT_EQ(p.sector_link.sector, sector);
    }
}

TEST_F(SectorPlacesTest, ThePlaceBoxRunsHalfTheSizeEachWayAndTheHeightUp)
{
    // No header line comes first here, so a record may open the text.
    Text t(
        lines({"CreatePlace Place 1 {", "PlaceName LOT;", "Kind beach;", "X 1000", "Y 2000", "Z 0",
               "Heading 0", "Width 400", "Depth 200", "Height 50", "Firm Type Name none;", "}"}));
    EXPECT_EQ(sector->read_places(t.text), 1);
    ASSERT_EQ(place_list.count(), 1);
    const Place& p = *place_list.get(1);
    EXPECT_EQ(p.kind, 2);
    EXPECT_EQ((std::vector<float>{p.box_min.x, p.box_min.y, p.box_min.z, p.box_max.x, p.box_max.y,
                                  p.box_max.z}),
              (std::vector<float>{800, 1900, 0, 1200, 2100, 50}));
}

TEST_F(SectorPlacesTest, ACutPlaceRecordIsMadeWithWhatItHas)
{
    // The text ends right after the value of X, with no closing brace. Fields read up to there are
    // kept, and the firm type stays 0 because its line is never reached.
    Text t("header\r\nCreatePlace Place 1 {\r\nPlaceName HALF;\r\nKind BEACH;\r\nX 9");
    EXPECT_EQ(sector->read_places(t.text), 1);
    ASSERT_EQ(place_list.count(), 1);
    EXPECT_STREQ(place_list.get(1)->name, "HALF");
    EXPECT_EQ(place_list.get(1)->position.x, 9.0f);
    EXPECT_EQ(place_list.get(1)->firm_type, 0);
}

// ---- water-wave lines

std::string point(int flag, const std::string& object, const std::string& text_ctrl)
{
    // The flag after Object tells whether an object line follows. An empty object name leaves out
    // WwavePath but keeps the position, and the text-control line does not depend on the flag.
    std::string s = "X 1 Y 2 Z 3 A 4 B 5 Object " + std::to_string(flag) + "\r\n";
    if (flag) {
        s += "ObjX 10.5 ObjY 20 ObjZ 3 ObjHD 0.5" + (object.empty() ? "" : " WwavePath " + object) +
             "\r\n";
    }
    if (!text_ctrl.empty()) {
        s += "WwaveTextCtrl " + text_ctrl + "\r\n";
    }
    return s;
}

class WaterLinesTest : public SectorPlacesTest
{
protected:
    int32_t buoy = 0;
    void SetUp() override
    {
        SectorPlacesTest::SetUp();
        buoy = tables.add_def("BUOY", 56, 190).head.number;
    }
    std::string record(const std::string& keyword, const std::vector<std::string>& points)
    {
        // The count written always matches the points given; the test of a wrong count builds its
        // own text.
        std::string s = keyword + " Line 1 { Points " + std::to_string(points.size()) + "\r\n";
        for (const std::string& p : points) {
            s += p;
        }
        return s + "}\r\n";
    }
};

TEST_F(WaterLinesTest, PointsWithAnObjectMakeItsItemAtTheOriginOffset)
{
    // Two of the three points carry an object, the second in lower case, which still finds BUOY.
    // Type names match in any case, but this keyword does not, unlike that of a place.
    Text t(record("CreateWaterWaveLineList",
                  {point(1, "BUOY", "WAVES"), point(0, "", "FOAM"), point(1, "buoy", "")}) +
           record("createwaterwavelinelist", {point(1, "BUOY", "")}));
    EXPECT_EQ(sector->read_water_lines(t.text, 1), 1);
    EXPECT_TRUE(boxes.empty());
    std::vector<Item*> made;
    for (Item* i = sector->objects[1].head; i; i = i->sector_link.next) {
        made.push_back(i);
    }
    ASSERT_EQ(made.size(), 2u) << "the keyword in lower case starts no record";
    for (Item* i : made) {
        EXPECT_EQ(i->def_number, buoy);
        // Unlike a place, the object is relative to the sector: 2048 + 10.5 = 2058.5 in x and 4096
        // + 20 = 4116 in y. Z is taken as written, and so is ObjHD, with no change from degrees.
        EXPECT_FLOAT_EQ(i->position.x, 2048.0f + 10.5f);
        EXPECT_FLOAT_EQ(i->position.y, 4096.0f + 20.0f);
        EXPECT_FLOAT_EQ(i->position.z, 3.0f);
        EXPECT_FLOAT_EQ(i->angle1, 0.5f);
        EXPECT_EQ(i->world, &world);
        EXPECT_EQ(i->sector_list, WorldSector::scenery_list);
    }
}

TEST_F(WaterLinesTest, AnUnknownTypeIsNamedAndSkippedInBothPasses)
{
    const std::string text = record("CreateWaterWaveLineList",
                                    {point(1, "NOPE", ""), point(1, "", ""), point(1, "BUOY", "")});
    {
        SCOPED_TRACE("check pass");
        Text t(text);
        // With 0 as second argument the reader reports unknown types but makes nothing, not even
        // for the valid third point.
        sector->read_water_lines(t.text, 0);
        // A point without WwavePath is reported too, with three blanks where the name would stand.
        EXPECT_EQ(boxes,
                  (std::vector<std::string>{"object NOPE not found!", "object   not found!"}));
        EXPECT_EQ(item_array.count(), 0);
    }
    // Emptied so that the two messages counted below come from the create pass alone.
    boxes.clear();
    {
        SCOPED_TRACE("create pass");
        Text t(text);
        sector->read_water_lines(t.text, 1);
        EXPECT_EQ(boxes.size(), 2u);
        ASSERT_EQ(item_array.count(), 1) << "no item of type 0";
        EXPECT_EQ(item_array.get(1)->def_number, buoy);
    }
}

// Calls the field reader directly, without a sector or tables. Its text starts after the keyword,
// at Line.
TEST(WaterLineFieldsTest, ACountBeyondTheTextStopsAtItsEnd)
{
    // Two thousand million points are announced but one is present, so the loop has to end with
    // the text and not with the count.
    Text t("Line 1 { Points 2000000000\r\nX 1 Y 2 Z 3 A 4 B 5 Object 1\r\nObjX 1 ObjY 2 ObjZ 3 "
           "ObjHD 4 WwavePath BUOY\r\n");
    int objects = 0;
    read_water_line_fields(t.text, [&](const WaterLineObject& o) {
        ++objects;
        EXPECT_STREQ(o.type_name, "BUOY");
        EXPECT_FLOAT_EQ(o.heading, 4.0f);
    });
    // Also proves that the callback ran, since the checks inside it would otherwise pass unseen.
    EXPECT_EQ(objects, 1);
}

} // namespace
