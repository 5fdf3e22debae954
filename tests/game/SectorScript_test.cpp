/*
 * Builds small sector scripts as text in memory, runs SectorScript over them and checks the
 * records it hands to a collecting handler. Builder functions write one record each, and a test
 * joins them into a script, opens it and either reads the scene sectors or makes a full run. The
 * script object has an origin of 1000, 2000, which scene sectors, lights and objects are expected
 * to have added, while water and particles keep the coordinates of the text. A record placed after
 * the one under test shows that the reader stopped at the right place.
 */
#include "world/SectorScript.h"

#include "WorldTestKit.h"

#include "ilib/Filetxt.h"
#include "support/RecordingScreenServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using world_test::crlf;

namespace {

// Pi / 180 as a float. Keys ending in D give degrees, so the expected angles are written as
// degrees times this.
constexpr float rad = 0.01745329238474369f;

// Keeps every record it is handed.
class Records : public SectorScriptHandler
{
public:
    std::vector<SceneSectorRecord> scene_sectors;
    std::vector<LightRecord> lights;
    std::vector<ObjectRecord> objects;
    std::vector<WaterRecord> waters;
    std::vector<ParticleRecord> particles;
    // All four record kinds that carry a flag share this list, so its length is also their total.
    // The flag is the second argument of run.
    std::vector<int32_t> creates; // the flag of each record, in order
    int32_t run_ends = 0;
    std::vector<SectorScriptHeader> headers;
    size_t scene_sectors_before_header = 0;

    void on_header(const SectorScriptHeader& h) override
    {
        headers.push_back(h);
        // Taken at the moment the header arrives: a box handed earlier would leave a count above
        // 0. Since 0 is also the starting value, a test must check that a header came at all.
        scene_sectors_before_header = scene_sectors.size();
    }

    void on_scene_sector(const SceneSectorRecord& r) override { scene_sectors.push_back(r); }
    void on_light(const LightRecord& r, int32_t c) override
    {
        lights.push_back(r);
        creates.push_back(c);
    }
    void on_object(const ObjectRecord& r, int32_t c) override
    {
        objects.push_back(r);
        creates.push_back(c);
    }
    void on_water(const WaterRecord& r, int32_t c) override
    {
        waters.push_back(r);
        creates.push_back(c);
    }
    void on_particle(const ParticleRecord& r, int32_t c) override
    {
        particles.push_back(r);
        creates.push_back(c);
    }
    void on_run_end(int32_t) override { run_ends++; }
};

std::string header(int rows = 64, int columns = 32, int block = 256)
{
    return crlf({"Sector 1 Rows " + std::to_string(rows), "Columns " + std::to_string(columns),
                 "BlockSize " + std::to_string(block), "Spare 0", "End"});
}

// The X and Y limits are written relative to the origin. Five filler lines stand between the last
// limit and the brace, so the reader has to get past text it has no use for.
std::string scene_sector(const std::string& name, int x1, int x2, int y1, int y2)
{
    return crlf({"CreateSceneSector 1 {", name + ";", "MinX " + std::to_string(x1),
                 "MaxX " + std::to_string(x2), "MinY " + std::to_string(y1),
                 "MaxY " + std::to_string(y2), "MinZ -10", "MaxZ 10", "a", "b", "c", "d", "e",
                 "}"});
}

// The two key names choose the unit: HD and VD give degrees, H and V radians. "Strange" is a key
// without a field here, put before ModifyRange so that a reader which stopped at it would lose the
// last value.
std::string light(const std::string& scene, const std::string& heading_key = "HD",
                  const std::string& pitch_key = "VD")
{
    return crlf({"CreateLight 1 {", scene + ";", "comment line", "Kind 2", "R 10 G 20 B 30 A 40",
                 heading_key + " 90", pitch_key + " 45", "X 1 Y 2 Z 3", "A0 0.5 A1 0.25 A2 0.125",
                 "Range 300", "Atten linear;", "Group 4", "ModifyRate 1.5", "Strange 9",
                 "ModifyRange 2.5", "}"});
}

// An object record whose angle keys after the heading are given.
std::string object(const std::string& angles, const std::string& tail = "Scale 2",
                   const std::string& item11 = "Kind x", const std::string& item12 = "Token")
{
    // The angles share a line with SX, so a reader that takes one token too many or too few there
    // spoils the extents. item11 and item12 are the two lines between the group and the tail of
    // free keys.
    return crlf({"CreateObject 1 {", "label;", "TexCtrl tc_water;", "Suffix _b;", "Name tree;",
                 "X 10 Y 20 Z 30", "HD 90", angles + " SX 100 SY 50 SZ 20", "Group none;", item11,
                 item12, tail, "}"});
}

// Wave2 has a semicolon but no name, and the record has no closing brace. The position is already
// in world coordinates.
std::string water(const std::string& sound)
{
    return crlf({"CreateWater 1 {", "label;", "Tex2 foam;", "Sound " + sound + ";",
                 "X 100 Y 200 Z 5", "U 1", "TexSize 128", "Tex1 water;", "U 2", "Kind 7",
                 "SizeX 40", "SizeY 20", "Wave1 waves;", "Wave2 ;", "rest of record"});
}

// Being short, this also serves as the record placed behind another to show that reading went on.
std::string particle()
{
    return crlf({"CreateParticle 1 {", "smoke;", "X 1 Y 2 Z 3", "H 1.5", "}"});
}

class SectorScriptTest : public ::testing::Test
{
protected:
    // The two offsets differ, so an X shifted by the Y origin would show up.
    SectorScript script{1000, 2000};
    Filetxt text;
    Records records;

    void open(const std::string& s) { text.open_memory(s.data(), static_cast<int32_t>(s.size())); }
};

TEST_F(SectorScriptTest, TheSceneSectorPassReadsTheHeaderAndEveryBoxWithTheOrigin)
{
    // The light in the middle must be passed over. The second sector is named like the record
    // keyword in lower case, so a search that ignores case must not take the name for a new
    // record. Its limits give 1000 - 5 = 995 and 2000 + 6 = 2006.
    open(header(64, 32, 256) + scene_sector("Ground", 0, 8192, 10, 20) + light("Ground") +
         scene_sector("createscenesector", -5, 5, -6, 6));
    const SectorScriptHeader h = script.read_scene_sectors(text, records);
    EXPECT_EQ(h.rows, 64);
    EXPECT_EQ(h.columns, 32);
    EXPECT_EQ(h.block_size, 256);
    ASSERT_EQ(records.headers.size(), 1u);
    EXPECT_EQ(records.headers[0].block_size, 256) << "handed before the records";
    EXPECT_EQ(records.scene_sectors_before_header, 0u);
    ASSERT_EQ(records.scene_sectors.size(), 2u) << "only scene-sector records";
    EXPECT_TRUE(records.lights.empty());
    const SceneSectorRecord& g = records.scene_sectors[0];
    EXPECT_STREQ(g.name, "Ground");
    EXPECT_EQ(g.min_x, 1000);
    EXPECT_EQ(g.max_x, 9192);
    EXPECT_EQ(g.min_y, 2010);
    EXPECT_EQ(g.max_y, 2020);
    EXPECT_STREQ(records.scene_sectors[1].name, "createscenesector");
    EXPECT_EQ(records.scene_sectors[1].min_x, 995);
    EXPECT_EQ(records.scene_sectors[1].max_y, 2006);
}

TEST_F(SectorScriptTest, LightsAreReadWhole)
{
    // The same light three times, with only the scene name and the angle keys changed: the first
    // and third differ in case alone, the second uses the radian keys.
    open(header() + light("Main scene") + light("Ground", "H", "V") + light("MAIN SCENE"));
    script.run(text, 0, records);
    ASSERT_EQ(records.lights.size(), 3u);
    const LightRecord& l = records.lights[0];
    EXPECT_TRUE(l.in_main_scene());
    EXPECT_TRUE(records.lights[2].in_main_scene()) << "any case";
    EXPECT_FALSE(records.lights[1].in_main_scene());
    EXPECT_STREQ(records.lights[1].scene_sector, "Ground");
    EXPECT_EQ(l.kind, 2);
    // The light type is not the number in the text: kind 2 becomes type 3.
    EXPECT_EQ(l.light_type(), 3);
    EXPECT_EQ(l.colour[0], 10);
    EXPECT_EQ(l.colour[3], 40);
    EXPECT_FLOAT_EQ(l.heading, 90 * rad);
    EXPECT_FLOAT_EQ(l.pitch, 45 * rad);
    // Without the degree keys the values are radians.
    EXPECT_FLOAT_EQ(records.lights[1].heading, 90.0f);
    EXPECT_FLOAT_EQ(records.lights[1].pitch, 45.0f);
    // X and Y get the origin, 1 + 1000 and 2 + 2000, but Z stays as written.
    EXPECT_FLOAT_EQ(l.position.x, 1001.0f);
    EXPECT_FLOAT_EQ(l.position.y, 2002.0f);
    EXPECT_FLOAT_EQ(l.position.z, 3.0f);
    EXPECT_FLOAT_EQ(l.attenuation[2], 0.125f);
    EXPECT_FLOAT_EQ(l.range, 300.0f);
    EXPECT_STREQ(l.attenuation_kind, "linear");
    EXPECT_EQ(l.group, 4);
    EXPECT_FLOAT_EQ(l.modify_rate, 1.5f);
    // Stands after the unknown key, so it is read only if that key and its value were skipped.
    EXPECT_FLOAT_EQ(l.modify_range, 2.5f);
    EXPECT_EQ(records.creates, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(records.run_ends, 1);
}

TEST_F(SectorScriptTest, ObjectAnglesAfterTheHeadingAreOptional)
{
    struct Case
    {
        const char* angles;
        float pitch, roll;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"V 0.5", 0.5f, 0},
        {"VD 90", 90 * rad, 0},
        {"R 0.25", 0, 0.25f},
        {"RD 180", 0, 180 * rad},
        {"VD 45 R 0.75", 45 * rad, 0.75f},
        {"V 1 RD 30", 1, 30 * rad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angles);
        // The cases share one fixture, so the records of the previous case have to go before the
        // counts are checked.
        records = {};
        open(header() + object(std::string(c.angles) + (c.angles[0] ? " " : "")) + particle());
        script.run(text, 1, records);
        ASSERT_EQ(records.objects.size(), 1u);
        const ObjectRecord& o = records.objects[0];
        EXPECT_FLOAT_EQ(o.pitch, c.pitch);
        EXPECT_FLOAT_EQ(o.roll, c.roll);
        EXPECT_FLOAT_EQ(o.heading, 90 * rad);
        // The extents follow the optional angles on the same line and must be the same in each
        // case, whichever angle keys were present.
        EXPECT_EQ(o.extents[0], 100);
        EXPECT_EQ(o.extents[1], 50);
        EXPECT_EQ(o.extents[2], 20);
        EXPECT_FLOAT_EQ(o.scale, 2.0f);
        EXPECT_EQ(o.scale_count, 1);
        // The record ends where it should: the next one is read.
        EXPECT_EQ(records.particles.size(), 1u);
    }
}

TEST_F(SectorScriptTest, ObjectsCarryTheirNamesPositionAndScales)
{
    // The first object sets the scale twice with two state keys in between. In the second, the
    // word Scale stands where the token after a treasure level is expected, so it must not count
    // as a key.
    open(header() + object("", "Scale 2 InitState 3 FinalState 4 Scale 0.5") +
         object("", "", "TreasureLevel 9", "Token Scale") + water("none"));
    script.run(text, 1, records);
    ASSERT_EQ(records.objects.size(), 2u);
    const ObjectRecord& o = records.objects[0];
    EXPECT_STREQ(o.texture_control, "tc_water");
    EXPECT_STREQ(o.suffix, "_b");
    EXPECT_STREQ(o.name, "tree");
    // The type name is the name with the suffix joined on: "tree" and "_b".
    EXPECT_STREQ(o.type_name, "tree_b");
    EXPECT_FLOAT_EQ(o.position.x, 1010.0f);
    EXPECT_FLOAT_EQ(o.position.y, 2020.0f);
    EXPECT_FLOAT_EQ(o.position.z, 30.0f);
    EXPECT_EQ(o.scale_count, 2);
    EXPECT_FLOAT_EQ(o.scale, 0.5f) << "each value sets the scale again";
    EXPECT_EQ(records.objects[1].scale_count, 0) << "the treasure level's extra token is consumed";
    // With no scale read, the record keeps its default of 1.
    EXPECT_FLOAT_EQ(records.objects[1].scale, 1.0f);
    EXPECT_EQ(records.waters.size(), 1u);
    // Two objects and one water, each handed the 1 that was given to run.
    EXPECT_EQ(records.creates, (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(SectorScriptTest, WaterAndParticlesAreInWorldCoordinates)
{
    open(header() + water("NONE") + water("splash") + particle());
    script.run(text, 1, records);
    ASSERT_EQ(records.waters.size(), 2u);
    const WaterRecord& w = records.waters[0];
    // The word NONE in place of a sound name means silence, while any other name here is kept as
    // text.
    EXPECT_FALSE(w.has_sound());
    EXPECT_TRUE(records.waters[1].has_sound());
    EXPECT_STREQ(records.waters[1].sound, "splash");
    EXPECT_STREQ(w.second_texture, "foam");
    EXPECT_STREQ(w.first_texture, "water");
    EXPECT_FLOAT_EQ(w.centre.x, 100.0f);
    EXPECT_FLOAT_EQ(w.centre.y, 200.0f);
    EXPECT_EQ(w.texture_size, 128);
    // The text says Kind 7, yet the record holds 1: the number is not carried over as written.
    EXPECT_EQ(w.kind, 1);
    EXPECT_STREQ(w.wave_table[0], "waves");
    EXPECT_STREQ(w.wave_table[1], "") << "empty: none";
    D3DVECTOR lo, hi;
    // The box is centred on the position and flat: X starts at 100 - 40 / 2 = 80, Y ends at 200 +
    // 20 / 2 = 210, and both Z limits are the position's 5.
    w.box(lo, hi);
    EXPECT_FLOAT_EQ(lo.x, 80.0f);
    EXPECT_FLOAT_EQ(hi.y, 210.0f);
    EXPECT_FLOAT_EQ(lo.z, 5.0f);
    EXPECT_FLOAT_EQ(hi.z, 5.0f);
    ASSERT_EQ(records.particles.size(), 1u);
    const ParticleRecord& p = records.particles[0];
    EXPECT_STREQ(p.name, "smoke");
    EXPECT_FLOAT_EQ(p.position.x, 1.0f) << "no origin";
    EXPECT_FLOAT_EQ(p.heading, 1.5f);
}

TEST_F(SectorScriptTest, TheCreatePassReadsRowsAndColumnsTheCheckPassNothing)
{
    const std::string s = header(12, 34) + particle();
    open(s);
    SectorScriptHeader h = script.run(text, 1, records);
    EXPECT_EQ(h.rows, 12);
    EXPECT_EQ(h.columns, 34);
    // The text has a block size of 256, but run leaves the field at 0; read_scene_sectors is what
    // fills it.
    EXPECT_EQ(h.block_size, 0);
    // Each pass starts on freshly opened text.
    open(s);
    h = script.run(text, 0, records);
    EXPECT_EQ(h.rows, 0);
    // The records were not cleared between the passes, so 2 means that each pass handed the
    // particle once, even the one that returned no header values.
    EXPECT_EQ(records.particles.size(), 2u);
}

TEST_F(SectorScriptTest, BadNumbersReadZeroAndLongTextsAreCut)
{
    const std::string long_name(300, 'n');
    // The name has no semicolon and the record ends after MaxY, yet it is still handed over. Text
    // without a number counts as 0, leaving just the origin (1000 and 2000), "12junk" counts as 12
    // and gives 2012, and the oversized MaxX stays at the limit instead of wrapping when the
    // origin is added.
    open(header() + crlf({"CreateSceneSector 1 {", long_name, "MinX abc", "MaxX 99999999999",
                          "MinY -x", "MaxY 12junk"}));
    script.read_scene_sectors(text, records);
    ASSERT_EQ(records.scene_sectors.size(), 1u);
    const SceneSectorRecord& r = records.scene_sectors[0];
    EXPECT_EQ(std::string(r.name), std::string(63, 'n')) << "64 kept, the last dropped";
    EXPECT_EQ(r.min_x, 1000);
    EXPECT_EQ(r.max_x, INT32_MAX) << "a huge value saturates";
    EXPECT_EQ(r.min_y, 2000);
    EXPECT_EQ(r.max_y, 2012);
}

TEST_F(SectorScriptTest, AScriptCutInsideARecordHandsWhatWasRead)
{
    const std::string whole = header() + light("Ground") + object("VD 10") + water("none");
    // Steps of 7 characters put the cuts inside keys, names and numbers alike. The first length is
    // 0, an empty script.
    for (size_t n = 0; n <= whole.size(); n += 7) {
        records = {};
        open(whole.substr(0, n));
        script.run(text, 1, records);
        // The end of the run is reported exactly once, however early the text breaks off.
        EXPECT_EQ(records.run_ends, 1);
        // Only an upper bound can hold for every cut: the whole text has one record of each of the
        // three kinds, and a cut must not make one appear twice.
        EXPECT_LE(records.lights.size() + records.objects.size() + records.waters.size(), 3u);
    }
}

TEST_F(SectorScriptTest, TheLoadingScreenAdvancesWithTheTextConsumed)
{
    RecordingScreenServices screen;
    screen.open_range(10, 50);
    std::string s = header();
    for (int i = 0; i < 40; i++)
        s += particle();
    open(s);
    script.run(text, 1, records);
    const std::vector<int32_t> p = screen.percents();
    ASSERT_FALSE(p.empty());
    int32_t last = 10;
    for (int32_t v : p) {
        // With the range starting at 10, the first percentage shown is at least 12.
        EXPECT_GT(v, last + 1) << "only growth of at least 2 is shown";
        last = v;
    }
    EXPECT_LE(last, 50);
    // A last growth of 1 is not shown, so the display may stop just short of the end of the range.
    EXPECT_GE(last, 48);
    EXPECT_TRUE(screen.calls.size() == p.size()) << "no ranges pushed";

    // Without an open range nothing is set.
    screen.ranges.clear();
    // Drops the percentages of the first run, so that what is recorded next comes from the run
    // without a range.
    screen.calls.clear();
    open(s);
    script.run(text, 1, records);
    EXPECT_TRUE(screen.calls.empty());
}

} // namespace
