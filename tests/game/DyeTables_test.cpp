// The dye colours and light-time programmes from sources written here,
// through their caches: dye components keep their low byte; a day's zones
// are found and interpolated, across midnight too.
#include "TableBuild.h"

#include "tables/DyeTables.h"

#include "ilib/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test_tables::pad;

// Fixture for tables read back from files written under dir. Each test writes its sources first,
// then calls build_and_reload with the tables it needs, and only then queries them.
class DyeTablesTest : public test_tables::InstallFolderTest
{
protected:
    void write_light_times(const std::vector<std::string>& texts)
    {
        // One text per programme, stored as L0.TXT, L1.TXT and so on. The lookup key is the Code
        // inside the text, not this name.
        archive_bytes::Entries members;
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"L" + std::to_string(i) + ".TXT", texts[i]});
        dir.write("RESOURCE/lighttime.res", archive_bytes::reslx(members));
    }
};

using DyeTablesDeathTest = DyeTablesTest;

// Builds one fixed-width record: 32 + 32 + 3 * 4 = 76 characters, the record length given to
// write_standard_set. A component wider than four characters would break that length.
std::string dye(const std::string& code, const std::string& text, int r, int g, int b)
{
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, "%4d%4d%4d", r, g, b);
    return pad(code, 32) + pad(text, 32) + numbers;
}

TEST_F(DyeTablesTest, DyesComeBackWithTheirTextsAndComponents)
{
    write_standard_set(
        {{"DYECOLOR",
          76,
          {dye("RED", "Deep red", 300, 0, 20), dye("SKY", "Sky blue", 90, 160, 255)}}});
    build_and_reload({&dye_color_res});
    ASSERT_EQ(dye_color_res.count, 2);
    const DyeColorRow& red = *dye_color_res.row(dye_color_res.find("red"));
    // 300 - 256 = 44: the high part is dropped, not clamped to 255.
    EXPECT_EQ(red.red, 44); // 300 kept in one byte
    EXPECT_EQ(red.blue, 20);
    EXPECT_EQ(+red.text, 0u);
    // Rows count from 1, so 0 and 3 both fall outside this two-row table and give null.
    EXPECT_STREQ(dye_color_res.text(1), "Deep red");
    EXPECT_STREQ(dye_color_res.text(2), "Sky blue");
    EXPECT_EQ(dye_color_res.row(2)->green, 160);
    EXPECT_EQ(dye_color_res.text(3), nullptr);
    EXPECT_EQ(dye_color_res.text(0), nullptr);
}

// Times are written as HHMM and stored as minutes of the day: 2230 becomes 22 * 60 + 30 = 1350,
// and 630 becomes 390. The first zone therefore ends before it starts, which makes it run across
// midnight.
const std::string street = "Code STREET ZoneCount 3\r\n"
                           "ZoneStartTime 2230 ZoneStartColor 200 100 0\r\n"
                           "ZoneEndTime 630 ZoneEndColor 0 100 200\r\n"
                           "ZoneStartTime 1000 ZoneStartColor 0 0 0\r\n"
                           "ZoneEndTime 1200 ZoneEndColor 200 100 50\r\n"
                           "ZoneStartTime 1500 ZoneStartColor 30 60 90\r\n"
                           "ZoneEndTime 1500 ZoneEndColor 255 255 255\r\n";

TEST_F(DyeTablesTest, ZonesAreFoundAndInterpolatedAcrossMidnight)
{
    write_light_times({street, "Code DARK ZoneCount 0\r\n"});
    build_and_reload({&light_time_res});
    const int32_t n = light_time_res.find("street");
    ASSERT_EQ(+light_time_res.row(n)->zone_count, 3);
    const LightTimeZone& night = light_time_res.zones(n)[0];
    EXPECT_EQ(+night.start, 1350);
    EXPECT_EQ(+night.end, 390);
    // The wrapping zone lasts 1440 - 1350 + 390 = 480 minutes. At minute 0, red is 200 - 200 * 90
    // / 480 = 162.5, cut to 162. Zones within one day include both ends, as 600 and 720 show.
    const struct
    {
        int32_t minute;
        int32_t zone;
        uint8_t r, g, b;
    } cases[] = {
        {1351, 0, 199, 100, 0}, {0, 0, 162, 100, 37}, // f = 90 / 480
        {30, 0, 150, 100, 50},                        // f = 120 / 480
        {389, 0, 0, 100, 199},  {390, -1, 0, 0, 0},   // a wrapping zone's ends are not in it
        {1350, -1, 0, 0, 0},    {600, 1, 0, 0, 0},    {660, 1, 100, 50, 25},
        {720, 1, 200, 100, 50}, {900, 2, 30, 60, 90}, // one minute: its start colour
        {901, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minute);
        EXPECT_EQ(LightTimeZone::find(n, c.minute), c.zone);
        // Starting at 1 shows that a minute outside the zones sets the colour to 0 and does not
        // leave it as it was.
        uint8_t r = 1, g = 1, b = 1;
        EXPECT_EQ(LightTimeZone::colour_at(n, c.minute, &r, &g, &b), c.zone >= 0);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
    const int32_t dark = light_time_res.find("DARK");
    EXPECT_EQ(+light_time_res.row(dark)->zone_count, 0);
    EXPECT_EQ(LightTimeZone::find(dark, 0), -1);
    EXPECT_EQ(LightTimeZone::find(99, 0), -1);
}

TEST_F(DyeTablesDeathTest, AMalformedProgrammeIsRefused)
{
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {"Code X ZoneCount 1 ZoneStartTime 0 ZoneStartColor 1 2 300",
         "300 is not in range between 0 and 255\\."},
        {"Code X ZoneCount 1 ZoneStart 0", "Cannot find string \"ZoneStartTime\"\\."},
        {"Code X ZoneCount 40000", "40000 is not in range"},
        {"Code X ZoneCount 2 ZoneStartTime 0 ZoneStartColor 1 2 3 ZoneEndTime 5 ZoneEndColor 1 2 3",
         "Invalid end of file\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_light_times({c.text});
        // The load runs in a child process, so its exit with 254 does not end the loop. The
        // message is matched as a regular expression, hence the escaped dots.
        EXPECT_EXIT(build_and_reload({&light_time_res}), testing::ExitedWithCode(254), c.message);
    }
}

} // namespace
