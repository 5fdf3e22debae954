// The firm definitions from sources written here, through their caches:
// a definition with its lifts, doors, entrances and path; firm types with
// their style and weights; footprint bitmaps reduced to masks, and each
// bitmap that cannot be read refused; a type code not found is shown.
#include "TableBuild.h"

#include "FirmBitmapBytes.h"

#include "floors/FloorTables.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"

#include "ilib/ArchiveBytes.h"

#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_tables::pad;

// Each counted section has at least one row here, and each count stands before the rows it
// announces. Neighbouring fields hold different numbers (the lift has 1 to 8, the path points 1 to
// 6), so a reader that swaps two of them is caught by the checks below.
const std::string inn = "FIRMVERSION 1\r\n"
                        "Code DEMOINN\r\n"
                        "Type HOTEL\r\n"
                        "Name The Demo Inn\r\n"
                        "SetupCost 50000 DailyExpense 120.5 LandWidth 20 LandHeight 12\r\n"
                        "FirmMap FIRM\\INNMAP.FIR\r\n"
                        "FirmBase DEMO\\INNBASE\r\n"
                        "FirmTop DEMO\\INNTOP\r\n"
                        "FloorCount 2\r\n"
                        "Floor INNLOBBY\r\n"
                        "Floor INNFLOOR\r\n"
                        "LiftCount 1\r\n"
                        "LiftX1 1 LiftY1 2 LiftX2 3 LiftY2 4\r\n"
                        "LiftBodyX1 5 LiftBodyY1 6 LiftBodyX2 7 LiftBodyY2 8\r\n"
                        "LiftDegree 90\r\n"
                        "LiftBody DEMO\\LIFT\r\n"
                        "LiftDoor DEMO\\LIFTDOOR\r\n"
                        "LiftStartFloor 0 LiftEndFloor -1\r\n"
                        "OutDoorCount 1\r\n"
                        "OutDoorFloor INNLOBBY\r\n"
                        "OutDoorOffsetX 1.5 OutDoorOffsetY -2\r\n"
                        "FirmEntranceCount 1\r\n"
                        "FirmEntranceCode DEMO\\DOOR\r\n"
                        "FirmEntranceOffsetX 1 FirmEntranceOffsetY 2 FirmEntranceOffsetZ 3\r\n"
                        "FirmEntranceDegree 180\r\n"
                        "UnitPathPointCount 2\r\n"
                        "( 1 2 3 ) ( 4 5 6 )\r\n"
                        "EnterFirmPathIndex 1\r\n";

// Every count is 0, which makes this the shortest definition in use here. The malformed cases at
// the end cut it off in front of a keyword and add their own ending, so the order of the keywords
// matters to them.
const std::string land = "FIRMVERSION 1 Code FIRMLAND Type NOTYPE\r\nName Land\r\n"
                         "SetupCost 0 DailyExpense 0 LandWidth 1 LandHeight 1 FirmMap NONE\r\n"
                         "FirmBase NONE\r\nFirmTop NONE\r\nFloorCount 0 LiftCount 0 OutDoorCount 0 "
                         "FirmEntranceCount 0 UnitPathPointCount 0\r\n";

// One fixed-width record: 32 for the code, four fields of 3, 8 for the room and 18 weights of 3,
// so 32 + 12 + 8 + 54 = 106 characters. That must stay equal to the width build() gives for
// FIRMTYPE, and styles must be exactly three characters long.
std::string firm_type(const std::string& code, const std::string& styles, const std::string& room,
                      int weight)
{
    std::string weights;
    // Only the odd positions get the weight. Nine of the eighteen are odd, so a weight of 5 adds
    // up to 45.
    for (int i = 0; i < 18; ++i)
        weights += pad(std::to_string(i % 2 ? weight : 0), 3);
    return pad(code, 32) + " 12" + "  7" + "100" + styles + pad(room, 8) + weights;
}

class FirmDefTest : public test_tables::BoxRecordingTest
{
protected:
    // Writes all sources and then loads them, so a refused source shows up inside this call. The
    // death tests wrap the whole call for that reason.
    void build(const std::vector<std::string>& firms, const std::vector<std::string>& types,
               const archive_bytes::Entries& bitmaps)
    {
        // The room and item tables get no rows, so codes that name a room or a model resolve to 0.
        // The tests can then expect 0 without needing any such content.
        write_standard_set({{"FIRMTYPE", 106, types},
                            {"ROOM", 32, {}},
                            {"ITEMITYP", 32, {}},
                            {"ITEMCLAS", 32, {}},
                            {"ITEMTYPE", 32, {}}});
        archive_bytes::Entries members;
        // The members are named F0.TXT, F1.TXT and so on, in the order given. Their names have
        // nothing to do with the codes inside, which are what the tests look up.
        for (size_t i = 0; i < firms.size(); ++i)
            members.push_back({"F" + std::to_string(i) + ".TXT", firms[i]});
        dir.write("FIRM/firm.res", archive_bytes::reslx(members));
        dir.write("FIRM/firmbitmap.res", archive_bytes::reslx(bitmaps));
        // The firm table stands last, after the tables whose codes its definitions name.
        build_and_reload({&room_res, &item_res, &floor_res, &firm_res});
    }
};

using FirmDefDeathTest = FirmDefTest;

TEST_F(FirmDefTest, ADefinitionComesBackWholeFromItsCache)
{
    const std::vector<std::string> rows = {"...", "..#",
                                           "#.#"}; // the first row is the file's first
    build({inn, land},
          {firm_type("HOTEL", "011", "DEFAULT", 5), firm_type("BAR", "100", "default", 0)},
          {{"INNMAP.FIR", firm_bitmap_bytes(rows)}});
    // The source writes DEMOINN in capitals, so this also shows that the lookup ignores case.
    const int32_t n = firm_res.find("demoinn");
    const FirmDefRow& r = *firm_res.row(n);
    const FirmParts& p = *firm_res.parts(n);
    // Rows count from 1 and 0 means not found. HOTEL is the first type written and INNMAP.FIR the
    // only bitmap, so both references are 1.
    EXPECT_EQ(+r.firm_type, 1u);
    EXPECT_EQ(+r.bitmap, 1u);
    EXPECT_STREQ(p.display_name, "The Demo Inn");
    EXPECT_FLOAT_EQ(r.daily_expense, 120.5f);
    EXPECT_EQ(+r.land_width, 20);
    EXPECT_EQ(+r.land_height, 12);
    ASSERT_EQ(+r.floor_count, 2u);
    EXPECT_EQ(p.floors[0], 0u); // no floor table rows: not found
    ASSERT_EQ(+r.lift_count, 1u);
    const FirmLift& lift = p.lifts[0];
    EXPECT_EQ(lift.shaft[2], 3);
    EXPECT_EQ(lift.body[3], 8);
    // Degrees in the source become radians in the row, so 90 is kept as about 1.5708.
    EXPECT_FLOAT_EQ(lift.angle, 90 * 0.017453292f);
    EXPECT_EQ(lift.first_floor, 0);
    EXPECT_EQ(lift.last_floor, -1);
    EXPECT_EQ(lift.body_code, 0u);
    ASSERT_EQ(+r.outdoor_count, 1u);
    EXPECT_FLOAT_EQ(p.outdoors[0].y, -2.0f);
    ASSERT_EQ(+r.entrance_count, 1u);
    EXPECT_FLOAT_EQ(p.entrances[0].z, 3.0f);
    EXPECT_FLOAT_EQ(p.entrances[0].angle, 180 * 0.017453292f);
    ASSERT_EQ(+r.path_count, 2u);
    EXPECT_FLOAT_EQ(p.path[1].y, 5.0f);
    EXPECT_EQ(+r.enter_path_index, 1u);

    // A type code not found is shown and leaves the rest unresolved.
    const FirmDefRow& l = *firm_res.row(firm_res.find("FIRMLAND"));
    // The path and the entry index are 0 in the source as well, so the type is the reference that
    // failed here.
    EXPECT_EQ(+l.firm_type, 0u);
    EXPECT_EQ(+l.path_count, 0u);
    EXPECT_EQ(+l.enter_path_index, 0u);
    // The whole list is compared, so this is the only box of the entire load. The inn's missing
    // floors and lift models also resolve to 0 but show none, and neither does the NONE given for
    // the bitmap and models.
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Cannot find firm type_id, invalid type code: NOTYPE"}));

    const FirmTypeRow& hotel = *firm_res.firm_type->row(1);
    // The styles "011" leave bit 0 clear and set bits 1 and 2, which makes 0x6. That value gives
    // _Mod while 0x4 alone gives _Cla, so bit 1 takes precedence over bit 2 when both are set.
    EXPECT_EQ(+hotel.style_flags, 0x6u);
    EXPECT_STREQ(FirmTypeRes::style_suffix(hotel.style_flags), "_Mod");
    EXPECT_STREQ(FirmTypeRes::style_suffix(firm_res.firm_type->row(2)->style_flags), "_Com");
    EXPECT_STREQ(FirmTypeRes::style_suffix(0x4), "_Cla");
    EXPECT_EQ(+hotel.weight_sum, 45u);
    EXPECT_EQ(+hotel.weights[1], 5u);
    EXPECT_EQ(+hotel.setup_value, 12u);
    EXPECT_EQ(+hotel.reference, 100u);
    EXPECT_STREQ(hotel.code, "HOTEL");
    EXPECT_EQ(+hotel.room, 0);
    EXPECT_EQ(+firm_res.firm_type->row(2)->weight_sum, 0u);

    const FirmBitmapRow& b = *firm_res.firm_bitmap->row(1);
    // The record name carries the folder although the archive member is plain INNMAP.FIR. The
    // definition's FirmMap is written with the folder too, and the two must agree for the bitmap
    // to be found.
    EXPECT_STREQ(b.head.head.name, "FIRM\\INNMAP.FIR");
    EXPECT_EQ(+b.width, 3);
    EXPECT_EQ(+b.height, 3);
    EXPECT_EQ(+b.size, 9);
    const uint8_t* mask = firm_res.firm_bitmap->mask(1);
    ASSERT_NE(mask, nullptr);
    // One byte for each pixel, with the rows in file order and the padding left out: "...", "..#"
    // and "#.#" become 0 0 0, 0 0 1 and 1 0 1.
    EXPECT_EQ(std::vector<uint8_t>(mask, mask + 9),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 1, 0, 1}));
}

TEST_F(FirmDefTest, OnlyPureWhiteMarksTheFootprint)
{
    // Rows of 3 pixels are 12 bytes in the file (9 rounded up).
    std::string bytes = firm_bitmap_bytes({"###", "###"});
    EXPECT_EQ(bytes.size(), 54u + 24u);
    // The offset is 54 for the headers, 12 for row 0, 3 for column 0 and 2 for the third colour
    // byte, so 71. A single colour byte one below 0xFF is enough to clear mask entry 1 * 3 + 1 =
    // 4.
    bytes[54 + 12 + 3 * 1 + 2] = static_cast<char>(0xFE); // row 1, column 1 not quite white
    // B.TXT is passed over and not refused, which is why the count stays at 1.
    build({}, {}, {{"A.FIR", bytes}, {"B.TXT", "not a bitmap"}});
    ASSERT_EQ(firm_res.firm_bitmap->count, 1);
    const uint8_t* mask = firm_res.firm_bitmap->mask(1);
    EXPECT_EQ(std::vector<uint8_t>(mask, mask + 6), (std::vector<uint8_t>{1, 1, 1, 1, 0, 1}));
}

// A cached mask whose size is not the whole of its width x height (which
// two 16-bit sides can make past any int), or that is larger than one cache
// block holds, refuses the cache and leaves no record behind.
TEST_F(FirmDefTest, ACachedMaskOfAnotherSizeThanItsSidesIsRefused)
{
    build({}, {}, {{"A.FIR", firm_bitmap_bytes({"##", "##"})}});
    // The registry is emptied before the test makes a bitmap table of its own, which then reads
    // the cache that build() wrote.
    ObjectRes::destroy_registry();
    FirmBitmapRes table;
    std::string path = table.cache_path();
    // The cache path comes with backslashes, but the file helpers here work on paths with forward
    // slashes.
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string good = contents(path);
    // The record image, after its block length: width at 43, height at 45,
    // size at 47.
    const size_t record = good.find("FIRM\\A.FIR");
    ASSERT_NE(record, std::string::npos);
    auto with = [&](uint16_t width, uint16_t height, uint16_t size) {
        std::string b = good;
        const std::pair<size_t, uint16_t> fields[] = {{43, width}, {45, height}, {47, size}};
        for (const auto& [at, v] : fields) {
            // The fields are stored low byte first. The offsets count from two bytes before the
            // name, so the width lies 41 bytes after the name's first character.
            b[record - 2 + at] = char(v & 0xFF);
            b[record - 2 + at + 1] = char(v >> 8);
        }
        return b;
    };
    // Writing the true values back must give the same file. This proves the three offsets, since
    // otherwise the cases below could be refused for damage done to some other field.
    ASSERT_EQ(good, with(2, 2, 4));
    const struct
    {
        // Several sizes match a product cut to 16 bits: 65535 x 65535 = 4294836225 leaves 1, and
        // 256 x 256 = 65536 leaves 0. 200 x 200 = 40000 is the true product but too large for a
        // block. The last two simply disagree with their sides, 4 against 5 and 0 against 4.
        uint16_t width, height, size;
    } cases[] = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 1}, {256, 256, 0},
                 {200, 200, 40000},        {2, 2, 5},           {0, 2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " = " << c.size);
        dir.write(path, with(c.width, c.height, c.size));
        table.before_load();
        EXPECT_FALSE(table.load_bin());
        EXPECT_EQ(table.count, 0);
        EXPECT_EQ(table.mask(1), nullptr);
    }
    // The same table object takes the good file after six refusals, so a refused cache leaves
    // nothing behind that would block a later load.
    dir.write(path, good);
    table.before_load();
    ASSERT_TRUE(table.load_bin());
    ASSERT_NE(table.mask(1), nullptr);
    EXPECT_EQ(table.mask(1)[3], 1);
    // load_bin() was called directly, so the test sets the flag itself before it unloads.
    table.loaded = 1;
    table.unload();
}

TEST_F(FirmDefDeathTest, EachBitmapThatCannotBeReadIsRefused)
{
    // Overwrites width bytes at the offset, low byte first, which is how the bitmap headers store
    // their numbers.
    auto with = [](std::string bytes, size_t at, uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    const std::string good = firm_bitmap_bytes({"##", "##"});
    // The offsets are the standard header fields: 10 pixel start, 18 width, 22 height, 28 bits per
    // pixel, 30 compression. The good file is 54 + 2 * 8 = 70 bytes. With sides of 200 x 200 it is
    // also far too short, yet the message is about the pixel count, so that check comes before the
    // length check.
    const struct
    {
        std::string bytes;
        const char* message;
    } cases[] = {
        {with(good, 28, 8, 2), "The firm bitmap is not in 24bits format"},
        {with(good, 30, 1, 4), "The firm bitmap must be in uncompressed format\\."},
        {with(good, 22, 0xFFFFFFFE, 4), "must have a positive width and height"}, // top-down
        {with(good, 22, 0, 4), "must have a positive width and height"},
        {with(with(good, 18, 200, 4), 22, 200, 4), "The firm bitmap exceeds 32767 pixels\\."},
        {with(good, 18, 40000, 4), "exceeds 32767 pixels"},
        {good.substr(0, good.size() - 1), "The firm bitmap is shorter than its pixel rows\\."},
        {with(good, 10, 0x7FFFFFFF, 4), "shorter than its pixel rows"},
        {good.substr(0, 40), "The firm bitmap is shorter than its headers\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The build runs in a child process that must end with code 254, so the fixture here stays
        // unloaded for the next case. The message is a regular expression, hence the escaped full
        // stops.
        EXPECT_EXIT(build({}, {}, {{"X.FIR", c.bytes}}), testing::ExitedWithCode(254), c.message);
    }
}

TEST_F(FirmDefDeathTest, EachMalformedDefinitionIsRefused)
{
    // Each text stops at or just after the value that is wrong, so nothing later in it can be the
    // cause of the refusal. The counts lie one outside their ranges: -1 below 0, and 607 above
    // 606. The path point has a fourth number where its closing bracket must stand.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {"FIRMVERSION 1 Code X Type T\r\nName n\r\nSetupCost 0 DailyExpense 0 LandWidth 70000",
         "70000 is not in range between 0 and 65535\\."},
        {"FIRMVERSION 1 Code X Type T\r\nName n\r\nSetupCost 0 DailyCost 0",
         "Cannot find string \"DailyExpense\"\\."},
        {land.substr(0, land.find("FloorCount")) + "FloorCount -1",
         "-1 is not in range between 0 and 8191\\."},
        {land.substr(0, land.find("FloorCount")) + "FloorCount 0 LiftCount 607",
         "607 is not in range between 0 and 606\\."},
        {land.substr(0, land.find("UnitPathPointCount")) + "UnitPathPointCount 1 ( 1 2 3 4 )",
         "Cannot find string \"\\)\"\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EXIT(build({c.text}, {}, {}), testing::ExitedWithCode(254), c.message);
    }
}

} // namespace
