// The unit tables from texts and dump rows written here, through their
// caches: the keys in their order, the shapes and their scale, the detail
// bits, the links to the type and class rows with the type's first rows, the
// look-ups by type and gender, the model ring, caches that come back byte for
// byte and cache blocks that do not fit.
#include "TableBuild.h"

#include "tables/UnitModelTables.h"
#include "units/UnitModel.h"
#include "units/UnitTables.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include "support/TestUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using test_tables::pad;

// The scale test relies on these sizes: at Scale 2 the radius 10 becomes 20 and the height 100
// becomes 200, while the centre at 50 stays put.
const std::string cylinder = "CollisionType Cylinder\r\nCylinderCenterX 0 CylinderCenterY 0 "
                             "CylinderCenterZ 50\r\nCylinderRadius 10 CylinderHeight 100\r\n";

// A row in the keys' order, then the shape, the gender and the optional tail.
std::string unit_text(const std::string& code, const std::string& type,
                      const std::string& shape = cylinder, const std::string& gender = "M",
                      const std::string& tail = "")
{
    // The order of the keys is part of the format: a row with UnitClass and UnitType swapped is
    // refused. The title is exactly 32 characters, the most its field holds, and the tail goes
    // between Gender and END, where the optional keys are read.
    return "VERSION 1\r\nUnitClass HUMAN\r\nUnitType " + type + "\r\nCode " + code +
           "\r\nModel guest.AM1\r\nAnimation HUMAN\r\nName Guest_of_the_house\r\n"
           "ShortName Guest\r\nHeight 170\r\nSpecial MAIN\r\nScriptFile NONE\r\n"
           "ScriptDuration 12\r\nTitle " +
           std::string(32, 'T') +
           "\r\nRaceId 7\r\nWalkSpeed 60\r\nRunSpeed 120\r\nPWeaponId NONE\r\n"
           "SWeaponId NONE\r\nPRangeWeaponId NONE\r\nSRangeWeaponId NONE\r\n" +
           shape + "Gender " + gender + "\r\n" + tail + "END\r\n";
}

// Reads in binary mode so that no line-end translation hides a difference between two caches. A
// file that cannot be opened gives an empty string, so a caller comparing two results should first
// check that one of them is not empty.
std::string bytes_of(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class UnitTablesTest : public test_tables::BoxRecordingTest
{
protected:
    // Type rows: the class code (8), the name (20), the text (20), two cell
    // sizes (2 each) and a value (6).
    static std::string type_row(const std::string& cls, const std::string& name)
    {
        // Fixed columns without separators: 8 + 20 + 20 + 2 + 2 + 6 makes the 58 given for
        // UNITTYPE in write_set. The digits at the end split into 02, 03 and 000042, read back as
        // 2 cells by 3 and the value 42.
        return pad(cls, 8) + pad(name, 20) + pad(name + " text", 20) + "0203000042";
    }
    void write_set()
    {
        // Links are row numbers counted from 1 in this order, so HUMAN is class 1, GUEST type 1
        // and CLERK type 2. CLERK has a blank class code, which must come out as class 0.
        write_standard_set({{"UNITCLAS",
                             28,
                             {pad("HUMAN", 8) + pad("People", 20), pad("ANIMAL", 8) + pad("", 20)}},
                            {"UNITTYPE", 58, {type_row("HUMAN", "GUEST"), type_row("", "CLERK")}},
                            {"ITEM", 32, {}},
                            {"BONESCALE", 32, {}}});
    }
    void build(const std::vector<std::string>& rows)
    {
        // The type and class tables have to be on disk before the units are built, since the codes
        // in the unit texts are resolved against them. Each text becomes its own archive member,
        // and its place in the list gives its row number, from 1.
        write_set();
        archive_bytes::Entries members;
        for (size_t i = 0; i < rows.size(); ++i)
            members.push_back({"U" + std::to_string(i) + ".TXT", rows[i]});
        dir.write("UNIT/unit.res", archive_bytes::reslx(members));
        build_and_reload({&unit_res});
    }
    void TearDown() override
    {
        // The table is a global that outlives the fixture, so each test has to give up its rows
        // before the next one builds its own.
        unit_res.unload();
        BoxRecordingTest::TearDown();
    }
    // For codes the test has built itself: the row pointer is dereferenced without a check.
    static const UnitRow& row(const char* code) { return *unit_res.row(unit_res.find(code)); }
};

using UnitTablesDeathTest = UnitTablesTest;

TEST_F(UnitTablesTest, RowsComeBackWithTheirFieldsShapesAndLinks)
{
    // The four rows differ on purpose. The tail has LoadLod before Scale in one and after it in
    // the next, so the optional keys are free in order, and the key Something is passed over. The
    // last row names a shape that is not matched and gives no shape keys, so reading must go
    // straight on to Gender.
    build({unit_text("GUEST_M", "GUEST", cylinder, "M",
                     "Description A guest who pays.\r\nLoadLod S35\r\nScale 2\r\nSomething 4\r\n"
                     "HasEmitter 1 EmitterName SMOKE EmitterX 1 EmitterY 2 EmitterZ 3 "
                     "EmitterModelRecno 4 EmitterDirection 90 EmitterLockType 1\r\n"),
           unit_text("GUEST_F", "GUEST",
                     "CollisionType Sphere\r\nSphereCenterX 1 SphereCenterY 2 SphereCenterZ 3 "
                     "SphereRadius 7\r\n",
                     "F", "Scale 2\r\nLoadLod all\r\nHasEmitter 0\r\n"),
           unit_text("CLERK_M", "CLERK",
                     "CollisionType Box3d\r\nBox3dInfX -3 Box3dInfY -4 Box3dInfZ 0 Box3dSupX 3 "
                     "Box3dSupY 4 Box3dSupZ 9\r\n",
                     "x"),
           unit_text("ODD", "NOSUCH", "CollisionType cylinder\r\n", "F")});

    const UnitRow& m = row("GUEST_M");
    EXPECT_EQ(+m.unit_type, 1);
    EXPECT_EQ(+m.unit_class, 1);
    EXPECT_STREQ(m.model, "guest.AM1");
    EXPECT_STREQ(m.name, "Guest_of_the_house");
    EXPECT_EQ(+m.height, 170);
    EXPECT_EQ(+m.special, 1);
    EXPECT_EQ(+m.script_duration, 12);
    // Compared by size and not as a C string, because 32 characters fill the field and leave no
    // room for a terminating zero.
    EXPECT_EQ(std::string(m.title, sizeof m.title), std::string(32, 'T')) << "32 characters";
    EXPECT_EQ(+m.race_id, 0) << "read, not kept";
    EXPECT_FLOAT_EQ(+m.walk_speed, 60.0f);
    EXPECT_FLOAT_EQ(+m.run_speed, 120.0f);
    // S gives 0x100, 3 gives 0x2 and 5 gives 0x8, together 0x10A.
    EXPECT_EQ(+m.load_lod, 0x10A);
    EXPECT_EQ(+m.collision_type, UnitRow::collision_cylinder);
    EXPECT_FLOAT_EQ(+m.cylinder_radius, 20.0f) << "the cylinder grows with the scale";
    EXPECT_FLOAT_EQ(+m.cylinder_height, 200.0f);
    EXPECT_FLOAT_EQ(+m.collision_radius, 20.0f);
    // The scale does not move the centre: it is still 50 as written, although radius and height
    // have doubled.
    EXPECT_FLOAT_EQ(+m.cylinder_centre[2], 50.0f);
    EXPECT_FLOAT_EQ(+m.scale, 2.0f);
    EXPECT_EQ(+m.gender, 'M');
    EXPECT_STREQ(unit_res.description_of(m.head.number), "A guest who pays.");
    EXPECT_STREQ(unit_res.emitter_name_of(m.head.number), "SMOKE");
    EXPECT_FLOAT_EQ(+m.emitter_offset[1], 2.0f);
    EXPECT_EQ(+m.emitter_model, 4);
    EXPECT_FLOAT_EQ(+m.emitter_direction, 90.0f);
    EXPECT_EQ(+m.emitter_lock, 1);
    EXPECT_EQ(+m.weapons[0], 0) << "NONE names no item";
    EXPECT_EQ(+m.type_code, 0u) << "code slots mean nothing after the links";
    EXPECT_EQ(+m.model_users, 0);
    EXPECT_NE(+m.model_slot, 0) << "the model is registered";
    EXPECT_NE(+m.shadow_slot, 0);

    const UnitRow& f = row("GUEST_F");
    EXPECT_EQ(+f.collision_type, UnitRow::collision_sphere);
    EXPECT_FLOAT_EQ(+f.sphere_radius, 7.0f) << "a sphere keeps its size";
    EXPECT_FLOAT_EQ(+f.collision_radius, 7.0f);
    EXPECT_FLOAT_EQ(+f.scale, 2.0f);
    EXPECT_EQ(+f.load_lod, 4095);
    EXPECT_EQ(+f.gender, 'F');
    EXPECT_STREQ(unit_res.emitter_name_of(f.head.number), "");

    const UnitRow& c = row("CLERK_M");
    EXPECT_EQ(+c.unit_type, 2);
    // The full extents count, not the halves: from -3 to 3 is 6 and from -4 to 4 is 8, so the root
    // of 36 + 64 is 10. The height of 9 plays no part.
    EXPECT_FLOAT_EQ(+c.collision_radius, 10.0f) << "the root of 6 squared and 8 squared";
    EXPECT_EQ(+c.load_lod, 0) << "none given";
    EXPECT_EQ(+c.gender, 0);

    const UnitRow& odd = row("ODD");
    EXPECT_EQ(+odd.collision_type, UnitRow::collision_none) << "shape names are exact";
    EXPECT_EQ(+odd.unit_type, 0) << "an unknown type";
    EXPECT_EQ(unit_res.type_of(odd.head.number), nullptr);

    const UnitTypeRow& guest = *unit_res.unit_type->row(1);
    EXPECT_EQ(+guest.unit_class, 1);
    EXPECT_STREQ(guest.head.name, "GUEST");
    EXPECT_EQ(+guest.cells_x, 2);
    EXPECT_EQ(+guest.cells_y, 3);
    EXPECT_EQ(+guest.value, 42);
    // The first rows follow the order of the texts: GUEST_M comes before GUEST_F, so it is both
    // the first row of the type and its first male one.
    EXPECT_EQ(+guest.first_row, m.head.number);
    EXPECT_EQ(+guest.first_male, m.head.number);
    EXPECT_EQ(+guest.first_female, f.head.number);
    const UnitTypeRow& clerk = *unit_res.unit_type->row(2);
    EXPECT_EQ(+clerk.unit_class, 0) << "no class code";
    EXPECT_EQ(+clerk.first_row, c.head.number);
    // The clerk's gender was given as x and stored as 0, yet the row still counts as the type's
    // first male row and leaves the female link at 0.
    EXPECT_EQ(+clerk.first_male, c.head.number);
    EXPECT_EQ(+clerk.first_female, 0);
    EXPECT_STREQ(unit_res.unit_class->row(1)->text, "People");
}

TEST_F(UnitTablesTest, DetailLevelsByCharacter)
{
    const struct
    {
        const char* text;
        int32_t bits;
    } cases[] = {{"S35", 0x10A}, {"all", 4095}, {"ALL", 4095}, {"none", 0}, {"Default", 0},
                 {"2345", 0xF},  {"sv", 0x300}, {"19x", 0},    {"", 0}};
    // The digits 2 to 5 set bits 0 to 3, S sets 0x100 and V 0x200, in either case. The word all
    // sets the twelve low bits at once, and characters without a meaning, as in 19x, add nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnitRes::parse_load_lod(c.text), c.bits);
    }
}

TEST_F(UnitTablesTest, RowsByTypeAndGender)
{
    build({unit_text("GUEST_M", "GUEST"), unit_text("CLERK_M", "CLERK"),
           unit_text("GUEST_F", "GUEST", cylinder, "F"),
           unit_text("GUEST_X", "GUEST", cylinder, "F")});
    // Rows 3 and 4 are both female guests, and the lower number wins. Row 2 is the only clerk and
    // is male, so asking for a female one gives 0.
    EXPECT_EQ(unit_res.find_row_of_type_and_gender(1, 'F'), 3) << "the first of them";
    EXPECT_EQ(unit_res.find_row_of_type_and_gender(2, 'F'), 0);
    EXPECT_EQ(unit_res.find_row_of_type_and_gender(3, 'M'), 0);
    EXPECT_EQ(unit_res.random_row_of_type(3), 0) << "a type without rows";
    EXPECT_EQ(unit_res.random_row_of_type(0), 0);

    // One row of the type: that row, with no number drawn.
    misc.set_seed(77);
    EXPECT_EQ(unit_res.random_row_of_type(2), 2);
    // Had the call above drawn a number, this would be the second of the sequence for seed 77 and
    // would not match the first one, drawn below after seeding again.
    const int32_t next = misc.random(1000);
    misc.set_seed(77);
    EXPECT_EQ(misc.random(1000), next);

    // Several: each of them about as often, nothing else.
    std::map<int32_t, int> seen;
    misc.set_seed(5);
    // Three rows share 3000 draws, so about 1000 each with a spread near 26. The limits of 150
    // either way are wide, and the fixed seed makes the outcome repeat from run to run.
    for (int i = 0; i < 3000; ++i)
        ++seen[unit_res.random_row_of_type(1)];
    ASSERT_EQ(seen.size(), 3u);
    // Row 2 belongs to the clerk and must not turn up. The size of exactly 3 checked above also
    // rules out a 0 among the results.
    for (int32_t r : {1, 3, 4}) {
        SCOPED_TRACE(r);
        EXPECT_GT(seen[r], 850);
        EXPECT_LT(seen[r], 1150);
    }
}

TEST_F(UnitTablesTest, TheCacheComesBackByteForByte)
{
    build({unit_text("GUEST_M", "GUEST", cylinder, "M",
                     "Description Long enough.\r\nHasEmitter 1 EmitterName SMOKE EmitterX 1 "
                     "EmitterY 2 EmitterZ 3 EmitterDirection 90 EmitterLockType 1\r\n"),
           unit_text("CLERK_M", "CLERK")});
    const std::string first = bytes_of("UNIT/unit.bin");
    ASSERT_FALSE(first.empty());
    // What the game does to a row at run time is not in its cache.
    UnitRow& r = *unit_res.row(1);
    // A user count and a loading state are set by hand here, so a save that wrote either of them
    // as it stands would change the bytes.
    r.model_users = 3;
    r.model_state = UnitRow::model_loading;
    ASSERT_TRUE(unit_res.save_bin());
    EXPECT_EQ(bytes_of("UNIT/unit.bin"), first);
    // No model was really loaded for these values, so they are put back before the tear-down
    // unloads the table.
    r.model_users = 0;
    r.model_state = UnitRow::model_idle;
    EXPECT_STREQ(unit_res.emitter_name_of(1), "SMOKE");
    EXPECT_STREQ(unit_res.description_of(1), "Long enough.");
    EXPECT_EQ(+unit_res.row(1)->emitter_model, 0) << "EmitterModelRecno is optional";
}

TEST_F(UnitTablesTest, CacheBlocksThatDoNotFitFail)
{
    build({unit_text("GUEST_M", "GUEST", cylinder, "M", "Description Hi\r\n")});
    UnitRow r = *unit_res.row(1);
    {
        File out;
        out.create("row.bin", 1, 0);
        ASSERT_TRUE(unit_res.io_row(out, r, true));
    }
    const std::string good = bytes_of("row.bin");
    // A row is a 2-byte size, then a block of at least 382 bytes.
    ASSERT_GE(good.size(), 2 + 382u);
    std::string bad = good;
    // The size is stored low byte first: 381 is 0x17D, so the bytes are 0x7D and 0x01. That is one
    // less than the row's fixed part needs.
    bad[0] = static_cast<char>(381 & 0xFF); // a block of 381 bytes
    bad[1] = static_cast<char>(381 >> 8);
    // Three ways to be wrong: a size that is too small, a file whose last byte is missing, and one
    // that stops in the middle of the block. Each must make io_row return false.
    for (const std::string& b : {bad, good.substr(0, good.size() - 1), good.substr(0, 100)}) {
        SCOPED_TRACE(b.size());
        dir.write("bad.bin", b);
        File in;
        in.open("bad.bin", 1, 0);
        UnitRow back{};
        EXPECT_FALSE(unit_res.io_row(in, back, false));
    }
}

TEST_F(UnitTablesTest, LinksOutsideTheirTablesReadNothing)
{
    build({unit_text("GUEST_M", "GUEST")});
    UnitRow& r = *unit_res.row(1);
    // Only one type-link value is changed at a time: first past the end of the type table, then
    // negative. After that the unit number itself is out of range, 0 and 2 where the table has
    // just row 1. The text look-ups answer with an empty string instead of null.
    r.unit_type = 99;
    EXPECT_EQ(unit_res.type_of(1), nullptr);
    r.unit_type = -1;
    EXPECT_EQ(unit_res.type_of(1), nullptr);
    EXPECT_EQ(unit_res.type_of(0), nullptr);
    EXPECT_EQ(unit_res.type_of(2), nullptr);
    EXPECT_STREQ(unit_res.emitter_name_of(5), "");
    EXPECT_STREQ(unit_res.description_of(-1), "");
}

TEST_F(UnitTablesDeathTest, EachMalformedRowIsReported)
{
    // Keys are searched for in their fixed order, so with these two lines exchanged the reader
    // reports UnitClass as missing.
    std::string swapped = unit_text("X", "GUEST");
    swapped.replace(swapped.find("UnitClass HUMAN\r\nUnitType GUEST"),
                    std::string("UnitClass HUMAN\r\nUnitType GUEST").size(),
                    "UnitType GUEST\r\nUnitClass HUMAN");
    std::string cut = unit_text("X", "GUEST");
    // The text now stops just after the RaceId line, so the reader runs out of input while
    // required keys are still to come.
    cut.resize(cut.find("WalkSpeed"));
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {swapped, "Cannot find string \"UnitClass\"\\."},
        {cut, "Invalid end of file\\."},
        {unit_text(std::string(33, 'C'), "GUEST"), "exceeds 32 characters\\."},
        {unit_text("X", "GUEST", cylinder, "M", "Description " + std::string(401, 'd') + "\r\n"),
         "Error : dddddddddddddddddddddddddddddddddddddddd"},
        {unit_text("X", "GUEST", "CollisionType Sphere\r\nSphereCenterX 1\r\n"),
         "Cannot find string \"SphereCenterY\"\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The build runs in a child process, which must end with code 254 and print the message,
        // so the failure leaves this process alone. The message is matched as a regular
        // expression, which is why its full stops are escaped.
        EXPECT_EXIT(build({c.text}), testing::ExitedWithCode(254), c.message);
    }
}

// ---- the model ring

class UnitRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ring has 128 slots and the tests go up to row 129, so 140 rows are enough to
        // overwrite its first entries.
        for (int i = 0; i < 140; ++i)
            add_test_unit_row(("ROW" + std::to_string(i)).c_str(), 1);
    }
    void TearDown() override { clear_test_units(); }
};

TEST_F(UnitRingTest, ALastUserGoesIntoTheRingAndOutAfter128More)
{
    UnitRow& r = *unit_res.row(1);
    EXPECT_EQ(UnitModel::load_async(1), 1);
    EXPECT_EQ(UnitModel::load_async(1), 2);
    // With a user left, the release only lowers the count and takes no slot.
    unit_res.release_model(1); // two users: one leaves
    EXPECT_EQ(+r.model_users, 1);
    EXPECT_EQ(unit_res.ring_next, 0);
    unit_res.release_model(1); // the last: kept in the ring, still counted
    EXPECT_EQ(+r.model_users, 1);
    EXPECT_EQ(unit_res.model_ring[0], 1);
    EXPECT_EQ(unit_res.ring_next, 1);
    // Row 1 sits in slot 0, and these 127 rows fill slots 1 to 127, after which the next slot is 0
    // again. Nothing has been overwritten yet.
    for (int32_t n = 2; n <= 128; ++n) {
        UnitModel::load_async(n);
        unit_res.release_model(n);
    }
    EXPECT_EQ(unit_res.ring_next, 0) << "wrapped";
    EXPECT_EQ(+r.model_users, 1) << "128 rows after it: still in the ring";
    // This row goes into slot 0 and pushes row 1 out. Only then is the count that the ring had
    // kept for row 1 given back.
    UnitModel::load_async(129);
    unit_res.release_model(129);
    EXPECT_EQ(+r.model_users, 0) << "overwritten: released";
    EXPECT_EQ(unit_res.model_ring[0], 129);
}

TEST_F(UnitRingTest, ADoubleReleaseTakesTwoSlotsAndNeverCountsBelowNothing)
{
    UnitRow& r = *unit_res.row(1);
    UnitModel::load_async(1);
    unit_res.release_model(1);
    // The count is still 1 because the ring holds it, so this second release looks like a last
    // user again and takes another slot.
    unit_res.release_model(1);
    EXPECT_EQ(unit_res.model_ring[0], 1);
    EXPECT_EQ(unit_res.model_ring[1], 1);
    EXPECT_EQ(unit_res.ring_next, 2);
    // Rows 2 to 127 fill the slots with their own numbers, then 128 and 129 overwrite slots 0 and
    // 1, both holding row 1. The first overwrite brings its count to 0, and the second must leave
    // it there.
    for (int32_t n = 2; n <= 129; ++n) {
        UnitModel::load_async(n);
        unit_res.release_model(n);
    }
    EXPECT_EQ(unit_res.model_ring[0], 128);
    EXPECT_EQ(unit_res.model_ring[1], 129);
    EXPECT_EQ(+r.model_users, 0) << "released twice, counted once";
    EXPECT_EQ(UnitModel::release(1), 0);
    EXPECT_EQ(+r.model_users, 0);
}

TEST_F(UnitRingTest, UnloadingReleasesTheRing)
{
    UnitModel::load_async(5);
    unit_res.release_model(5);
    ASSERT_EQ(unit_res.model_ring[0], 5);
    UnitRow& r = *unit_res.row(5);
    // The ring has to be emptied with the table, or its row numbers would later be applied to
    // whatever rows are loaded next.
    unit_res.unload();
    EXPECT_EQ(unit_res.ring_next, 0);
    for (int32_t v : unit_res.model_ring)
        ASSERT_EQ(v, 0);
    (void)r;
}

// ---- the dump's "unit" and "unitanim"

class SqlUnitTest : public test_tables::BoxRecordingTest
{
protected:
    void build(const std::string& units, const std::string& anims)
    {
        // Motion names become row numbers of this table, so Stand is 1 and Walk is 2. It has to be
        // built before the animation rows that name them.
        write_standard_set({{"M_TYPE", 33, {pad("Stand", 32) + "A", pad("Walk", 32) + "A"}}});
        dir.write("RESOURCE/sql.res",
                  archive_bytes::reslx(
                      {{"UNIT", "INSERT INTO `unit` VALUES\r\n" + units + "UNLOCK TABLES;\r\n"},
                       {"UNITANIM",
                        "INSERT INTO `unitanim` VALUES\r\n" + anims + "UNLOCK TABLES;\r\n"}}));
        m_type_res.build_from_source();
        m_type_res.loaded = 1; // so that the tear-down frees it
        sql_unit_res.open();
        // The level matches the one at which each test registers sql_unit_res before calling
        // build.
        build_level_caches(2, {sql_unit_res.unit_anim});
    }
    void TearDown() override
    {
        sql_unit_res.unload();
        m_type_res.unload();
        BoxRecordingTest::TearDown();
    }
};

TEST_F(SqlUnitTest, UnitsCollectTheirAnimationRowsInOrder)
{
    ObjectRes::register_table(&sql_unit_res, 2);
    build("('GUEST_M',1.5,2,3),\r\n('CLERK_M',0,0,0),\r\n('NOBODY',0,0,0)\r\n",
          "('guest_m','Walk','ST','DR','D',4,5,0.25),\r\n('CLERK_M','Stand','J','F','X',0,0,1),"
          "\r\n('GUEST_M','Nothing','SWIM2','B','D',0,0,2)\r\n");
    const int32_t g = sql_unit_res.find("GUEST_M");
    ASSERT_GT(g, 0);
    EXPECT_FLOAT_EQ(sql_unit_res.row(g)->values[0], 1.5f);
    EXPECT_EQ(+sql_unit_res.row(g)->anim_count, 2);
    // Animation rows 1 and 3 belong to GUEST_M and row 2 to the clerk, so the guest's list is 1,
    // 3. An index past its end or below 0 gives 0, as does a unit without a list or an unknown
    // unit number.
    EXPECT_EQ(sql_unit_res.anim_row(g, 0), 1) << "names match in any case";
    EXPECT_EQ(sql_unit_res.anim_row(g, 1), 3);
    EXPECT_EQ(sql_unit_res.anim_row(g, 2), 0);
    EXPECT_EQ(sql_unit_res.anim_row(g, -1), 0);
    EXPECT_EQ(sql_unit_res.anim_row(sql_unit_res.find("NOBODY"), 0), 0);
    EXPECT_EQ(sql_unit_res.anim_row(99, 0), 0);

    const UnitAnimRow& walk = *sql_unit_res.unit_anim->row(1);
    // The texts turn into codes: Walk is motion 2, ST is set 0, DR is hand 6 and D is flag 0. In
    // the other rows J is set 2, SWIM2 is set 4 and X is flag -1.
    EXPECT_EQ(+walk.motion_type, 2);
    EXPECT_EQ(+walk.anim_set, 0);
    EXPECT_EQ(+walk.hand, 6);
    EXPECT_EQ(+walk.flag, 0);
    EXPECT_EQ(+walk.values[1], 5);
    EXPECT_FLOAT_EQ(+walk.weight, 0.25f);
    const UnitAnimRow& stand = *sql_unit_res.unit_anim->row(2);
    EXPECT_EQ(+stand.anim_set, 2);
    EXPECT_EQ(+stand.flag, -1);
    EXPECT_EQ(+sql_unit_res.unit_anim->row(3)->motion_type, 0) << "an unknown motion";
    EXPECT_EQ(+sql_unit_res.unit_anim->row(3)->anim_set, 4);

    // The cache holds each row's list; read back, the lists are the same.
    const std::string first = bytes_of("RESOURCE/unit.bin");
    ASSERT_FALSE(first.empty());
    sql_unit_res.unload();
    sql_unit_res.open();
    // Only the units' own cache is read here, not that of the animation rows. The lists are back,
    // but the numbers in them lead nowhere.
    ASSERT_TRUE(sql_unit_res.load_bin());
    EXPECT_EQ(sql_unit_res.anim_row(sql_unit_res.find("GUEST_M"), 1), 0)
        << "no animation rows loaded, so none is followed";
    // Since anim_row cannot show the lists at this point, saving them again and comparing the
    // bytes proves that they were read whole.
    ASSERT_TRUE(sql_unit_res.save_bin());
    EXPECT_EQ(bytes_of("RESOURCE/unit.bin"), first);
}

TEST_F(SqlUnitTest, AListCountThatItsBlockDoesNotHoldFails)
{
    ObjectRes::register_table(&sql_unit_res, 2);
    build("('GUEST_M',1,2,3)\r\n", "('GUEST_M','Walk','ST','DR','D',4,5,0.25),\r\n"
                                   "('GUEST_M','Walk','ST','DR','D',4,5,0.25)\r\n");
    SqlUnitRow r = *sql_unit_res.row(1);
    {
        File out;
        out.create("row.bin", 1, 0);
        ASSERT_TRUE(sql_unit_res.io_row(out, r, true));
    }
    const std::string good = bytes_of("row.bin");
    {
        File in;
        in.open("row.bin", 1, 0);
        SqlUnitRow back{};
        // The unchanged block must read back first, so that the failures below can only come from
        // the altered count.
        ASSERT_TRUE(sql_unit_res.io_row(in, back, false));
        EXPECT_EQ(+back.anim_count, 2);
    }
    // The row's own count at 51 of its block, after the 2-byte size.
    for (int32_t count : {3, -1, 100000}) {
        SCOPED_TRACE(count);
        std::string bad = good;
        // Copied byte by byte because offset 53 is not aligned for a 4-byte integer. The block
        // holds two list entries, so 3 is one too many, -1 is negative and 100000 is far beyond
        // its end.
        std::memcpy(bad.data() + 2 + 51, &count, 4);
        dir.write("bad.bin", bad);
        File in;
        in.open("bad.bin", 1, 0);
        SqlUnitRow back{};
        EXPECT_FALSE(sql_unit_res.io_row(in, back, false));
    }
}

} // namespace
