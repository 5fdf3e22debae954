// The camera limits: value texts of a section converted as the C library
// reads them, degree keys turned into radians, a default for every missing
// key with one line of log each, and the demo pack's own section.
#include "world/CamLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

using Section = std::map<std::string, std::string>;

class CamLimitsTest : public ::testing::Test
{
protected:
    // camera_limits is a global that each read overwrites. The copy is taken as the fixture is
    // built and put back by the destructor, which also runs when an ASSERT leaves a test early.
    CameraLimits saved = camera_limits;
    std::string log;

    ~CamLimitsTest() override { camera_limits = saved; }

    // Reads the section the way the loader looks its keys up.
    void read(const Section& section)
    {
        // A null text stands for a missing key, while an empty one counts as given. The pointers
        // lead into the section's own strings, which outlive the call.
        const char* texts[camera_limit_count] = {};
        for (int i = 0; i < camera_limit_count; ++i) {
            auto it = section.find(camera_limit_keys[i].key);
            if (it != section.end()) {
                texts[i] = it->second.c_str();
            }
        }
        // Captures just this read, so log holds the lines of the latest read() and none from an
        // earlier one.
        testing::internal::CaptureStderr();
        camera_limits_read(texts);
        log = testing::internal::GetCapturedStderr();
    }
    int mentions(const std::string& key) const
    {
        int n = 0;
        // The words and the semicolon around the key keep a longer key that begins with the same
        // letters from being counted.
        const std::string named = "key " + key + ";";
        for (size_t at = log.find(named); at != std::string::npos; at = log.find(named, at + 1)) {
            ++n;
        }
        return n;
    }
};

// Every key of the table with a text of its own.
Section full_section()
{
    Section s;
    for (int i = 0; i < camera_limit_count; ++i) {
        // Each text is its table index plus 100, so a value landing in the wrong field shows up.
        s[camera_limit_keys[i].key] = std::to_string(100 + i);
    }
    return s;
}

} // namespace

TEST_F(CamLimitsTest, TextsConvertAsTheyStandAndDegreesBecomeRadians)
{
    Section s = full_section();
    s["MF_MAXV"] = "85";
    s["MF_MINV"] = "10.5";
    s["FIXED_POS_ROTATING_CAM_H_DIR"] = "-90";
    s["MF_MAXZOOMD_EXT"] = "6000";
    s["MP_TOPDOWN_MIN_ZOOM"] = "0.2";
    // Blanks in front and words behind do not matter: this reads as 200.
    s["MF_ZOOMRATE_EXT"] = "  200 notches";
    s["FIXED_POS_ROTATING_CAM_DIST"] = "0";
    s["MF_MINZOOMD_INT"] = "lots";
    s["FIXED_POS_ROTATING_CAM_V_DIR"] = "";
    s["SHADOWMAXMOD1"] = "1e1";
    read(s);

    const CameraLimits& l = camera_limits;
    EXPECT_FLOAT_EQ(l.max_pitch, 1.4835298f);
    // The product is formed in double and then narrowed to float, with the same factor the
    // converted values are held to below. It differs from pi / 180 from the tenth decimal on.
    EXPECT_FLOAT_EQ(l.min_pitch, static_cast<float>(10.5 * 0.01745329238474369));
    EXPECT_FLOAT_EQ(l.rotating_yaw, static_cast<float>(-90 * 0.01745329238474369));
    EXPECT_FLOAT_EQ(l.max_zoom_ext, 6000.0f);
    EXPECT_FLOAT_EQ(l.topdown_min_zoom, 0.2f);
    EXPECT_FLOAT_EQ(l.zoom_rate_ext, 200.0f) << "the leading number counts";
    EXPECT_FLOAT_EQ(l.rotating_distance, 0.0f);
    EXPECT_FLOAT_EQ(l.min_zoom_int, 0.0f) << "no number reads 0";
    EXPECT_FLOAT_EQ(l.rotating_pitch, 0.0f) << "an empty text reads 0";
    EXPECT_FLOAT_EQ(l.shadow_max, 10.0f);
    EXPECT_TRUE(log.empty()) << log;

    // Each key lands in its own value, degree keys converted.
    read(full_section());
    for (int i = 0; i < camera_limit_count; ++i) {
        const CameraLimitKey& k = camera_limit_keys[i];
        SCOPED_TRACE(k.key);
        const double v = 100 + i;
        // Each table entry holds a pointer to its member, so the loop reaches every field without
        // naming it. Entry 3, for example, must read 103, or 103 times the factor if it is a
        // degree key.
        EXPECT_FLOAT_EQ(camera_limits.*k.value,
                        static_cast<float>(k.degrees ? v * 0.01745329238474369 : v));
    }
}

TEST_F(CamLimitsTest, AMissingKeyTakesItsDefaultAndIsLoggedOnce)
{
    Section s = full_section();
    s.erase("MF_MAXV");
    s.erase("MF_MINZOOMD_EXT");
    s.erase("FIXED_POS_ROTATING_CAM_H_DIR");
    read(s);
    // 85 degrees in radians: the default of a degree key arrives converted, just like a text.
    EXPECT_FLOAT_EQ(camera_limits.max_pitch, 1.4835298f);
    EXPECT_FLOAT_EQ(camera_limits.min_zoom_ext, 600.0f);
    EXPECT_FLOAT_EQ(camera_limits.rotating_yaw, static_cast<float>(45 * 0.01745329238474369));
    // The text full_section() gave to table entry 4, so the missing keys do not shift the others.
    EXPECT_FLOAT_EQ(camera_limits.max_zoom_ext, 104.0f) << "the keys given are read";
    EXPECT_EQ(mentions("MF_MAXV"), 1);
    EXPECT_EQ(mentions("MF_MINZOOMD_EXT"), 1);
    EXPECT_EQ(mentions("FIXED_POS_ROTATING_CAM_H_DIR"), 1);
    EXPECT_EQ(mentions("MF_MINV"), 0);

    // Settings without the section: every key at its default, each logged.
    testing::internal::CaptureStderr();
    camera_limits_load();
    log = testing::internal::GetCapturedStderr();
    for (const CameraLimitKey& k : camera_limit_keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(mentions(k.key), 1);
    }
    EXPECT_FLOAT_EQ(camera_limits.max_zoom_ext, 6000.0f);
}

TEST_F(CamLimitsTest, TheDemoPackGivesEveryKey)
{
    const std::string path = std::string(TAVRIN_SOURCE_DIR) + "/data/resource/gameplay/CAMERA.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    Section s;
    std::string line;
    // The section ends at a line holding just "~"; whatever follows is left unread.
    while (std::getline(in, line) && line != "~") {
        if (line.size() > 2 && line[0] == '[') {
            const size_t close = line.find(']');
            // A line "[MF_MAXV]85" has its bracket at index 8, so the key is the 7 characters from
            // index 1 and the text is "85".
            s[line.substr(1, close - 1)] = line.substr(close + 1);
        }
    }
    // The right number of keys, together with the empty log below, means that the pack names the
    // table's keys and no others.
    EXPECT_EQ(s.size(), static_cast<size_t>(camera_limit_count));
    read(s);
    EXPECT_TRUE(log.empty()) << log;

    // The demo world's limits, in the order the table reads them.
    const float degree = 0.017453292f;
    const CameraLimits& l = camera_limits;
    // Degree values are compared within 1e-6, because the factor used here is not quite the one
    // the reader multiplies by.
    EXPECT_NEAR(l.min_pitch, 10 * degree, 1e-6f);
    EXPECT_NEAR(l.max_pitch, 85 * degree, 1e-6f);
    EXPECT_FLOAT_EQ(l.min_zoom_ext, 600.0f);
    EXPECT_FLOAT_EQ(l.max_zoom_ext, 6000.0f);
    EXPECT_FLOAT_EQ(l.zoom_rate_ext, 200.0f);
    EXPECT_FLOAT_EQ(l.min_zoom_addfirm, 1500.0f);
    EXPECT_FLOAT_EQ(l.max_zoom_addfirm, 6000.0f);
    EXPECT_FLOAT_EQ(l.min_zoom_int, 400.0f);
    EXPECT_FLOAT_EQ(l.max_zoom_int, 2500.0f);
    EXPECT_FLOAT_EQ(l.zoom_rate_int, 100.0f);
    EXPECT_FLOAT_EQ(l.default_zoom_ext, 2500.0f);
    EXPECT_FLOAT_EQ(l.default_zoom_int, 1500.0f);
    EXPECT_FLOAT_EQ(l.topdown_min_zoom, 0.2f);
    EXPECT_FLOAT_EQ(l.topdown_max_zoom, 4.0f);
    EXPECT_FLOAT_EQ(l.topdown_zoom_rate, 0.1f);
    EXPECT_FLOAT_EQ(l.rotating_x, 4096.0f);
    EXPECT_FLOAT_EQ(l.rotating_y, 4096.0f);
    EXPECT_NEAR(l.rotating_pitch, 30 * degree, 1e-6f);
    EXPECT_NEAR(l.rotating_yaw, 45 * degree, 1e-6f);
    EXPECT_FLOAT_EQ(l.rotating_distance, 3000.0f);
    for (float f : {l.shadow_min, l.shadow_max, l.shadow_min_int, l.shadow_max_int,
                    l.topdown_shadow_min, l.topdown_shadow_max}) {
        EXPECT_FLOAT_EQ(f, 1.0f);
    }

    // The defaults are the pack's values: a section that lacks keys loses
    // nothing on the demo world.
    const CameraLimits from_pack = camera_limits;
    read({});
    // Compares the whole struct bit for bit, so a default that is merely close to the pack's value
    // fails.
    EXPECT_EQ(std::memcmp(&from_pack, &camera_limits, sizeof from_pack), 0);
}
