/*
 * Checks texture effect scripts from their text to the values the device asks for. Builders make
 * version-1 and version-2 scripts, the global table parses them into numbered records, and the
 * tests read these directly, through the device view or through EffectServicesFx. Script errors
 * show up through a message box hook that collects the texts, so an empty list means nothing was
 * complained about. The tables, the hook and the game clock are global, so the fixture resets them
 * before a test runs.
 */
#include "enfx/EffectServicesFx.h"
#include "enfx/TexEffect.h"
#include "enfx/TextCtrl.h"
#include "support/CrLf.h"

#include "en/GameSys.h"
#include "ilib/ArchiveBytes.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> boxes;

int record_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text);
    return plat::default_answer(style);
}

// One version-1 stage: the keyword texts are free, only their places count.
std::string v1_stage(const std::string& waves, const std::string& frames = "0",
                     const std::string& custom = "")
{
    // Nothing is put between custom, waves and the Bump line, so both arguments must bring their
    // own CR LF. The frame count is text, so a bad one such as -2 can be passed.
    return "AA1 texture AA2 current AlphaArg3 diffuse AOp modulate\r\n"
           "CA1 texture CA2 diffuse COp modulate2 ResultArg temp SV disable\r\n"
           "SPF 40 FC " +
           frames + " Tex water\r\n" + custom + waves +
           "Bump false Refl true Proj false\r\n"
           "UO 0.25 VO 0.5 US 1 VS 2\r\n";
}

std::string v1_effect(const std::string& name, const std::string& stage)
{
    return "Version 1.0\r\nLayers 1 Name " + name + "\r\nMat 2 Stages 1 Alpha 200 Val 0.5\r\n" +
           stage;
}

// The same script with another layer count.
std::string with_layers(std::string text, const char* count)
{
    // "Layers " is seven characters, so at + 7 is the digit of the count. The text must contain
    // "Layers 1".
    const size_t at = text.find("Layers 1");
    return text.replace(at + 7, 1, count);
}

const std::string still_waves =
    "UShiftType Linear USpeed 0 UClamp true\r\nVShiftType Linear VSpeed 0 VClamp false\r\n";

// Frees the tables before as well as after a test, so records left by other code in the same
// program cannot shift the numbers, which have to start at 1.
class TexEffectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(record_box);
        texture_effect_res.free();
        text_ctrl_res.free();
        game_sys.total_game_time = 0;
    }
    void TearDown() override
    {
        plat::set_box_answer_hook(nullptr);
        texture_effect_res.free();
        text_ctrl_res.free();
    }
    const TextureEffectRecord& add(const std::string& text)
    {
        const int32_t n =
            texture_effect_res.add(text.data(), static_cast<int32_t>(text.size()), "test");
        return *texture_effect_res.get(n);
    }
};

// Names match whole and without regard to case: "cOs" is 2, while "Sine" and "Cos^22" match
// nothing despite their beginnings. An unknown or null name gives 0, the same as Linear.
TEST_F(TexEffectTest, WaveNamesAndStageValues)
{
    const std::pair<const char*, int32_t> waves[] = {
        {"Linear", 0}, {"sin", 1},   {"COS", 2},   {"cOs", 2},  {"Tan", 3},
        {"SIN^2", 4},  {"Cos^2", 5}, {"1/x^2", 6}, {"Sine", 0}, {"Cos^22", 0},
    };
    for (const auto& [name, kind] : waves)
        EXPECT_EQ(TextureEffectRes::wave_kind(name), kind) << name;
    EXPECT_EQ(TextureEffectRes::wave_kind(nullptr), 0);
    const std::pair<const char*, int32_t> values[] = {
        {"disable", 1},     {"MODULATE", 4},        {"lerp", 26}, {"current", 1},
        {"complement", 18}, {"alphareplicate", 32}, {"temp", 5},  {"force_dword", 0x7fffffff},
        {"bogus", 0},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(TextureEffectRes::stage_value_of(name), value) << name;
}

// A frequency f makes a period of 1000 / f ms, and the place within it decides the value: rate 4
// has 250 ms, so t = 125 is halfway, 0.5, and t = 250 is back at 0. The ramp is not scaled by the
// amplitude, which is 0 in those rows. Sin^2 makes half a turn in a period, so it is 0 at the
// start and 3 at 500 ms; cos^2 makes a full turn and is back at 3 after half of it.
TEST_F(TexEffectTest, WaveValuesOverAPeriod)
{
    struct Case
    {
        int32_t kind;
        float a, f;
        uint32_t t;
        float want;
    };
    const Case cases[] = {
        // Rate 4 ramps 0 to 1 every 250 ms; rate 0 stays 0.
        {0, 0, 4, 0, 0.0f},
        {0, 0, 4, 125, 0.5f},
        {0, 0, 4, 249, 0.996f},
        {0, 0, 4, 250, 0.0f},
        {0, 0, 0, 100, 0.0f},
        {1, 2, 1, 250, 2.0f},
        {2, 2, 1, 500, -2.0f},
        {4, 3, 1, 500, 3.0f}, // sin^2 peaks once a period
        {4, 3, 1, 0, 0.0f},
        {5, 3, 1, 0, 3.0f}, // cos^2 peaks twice
        {5, 3, 1, 500, 3.0f},
        {5, 3, 1, 250, 0.0f},
        {6, 2, 1, 500, 2.0f},
        {6, 2, 1, 0, 0.0f},
        {1, 2, 0, 250, 0.0f}, // no frequency
        {9, 2, 1, 250, 0.0f}, // no such kind
        // Past 1000 a second there is no whole-millisecond period.
        {0, 0, 1500, 7, 0.0f},
        {1, 1, 2000, 7, 0.0f},
        // A negative frequency keeps its period and runs backwards.
        {0, 0, -4, 125, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " f=" << c.f << " t=" << c.t);
        EXPECT_NEAR(TextureEffectRes::wave(c.kind, c.a, c.f, c.t), c.want, 1e-3f);
    }
}

TEST_F(TexEffectTest, Version1StageReadsEveryField)
{
    // VShiftType is missing, so v_wave has to stay 0. The alpha wave is a sine of height 12.9 and
    // frequency 1, which puts its crest at 250 ms.
    const std::string waves =
        "AlphaChangeType Sin AlphaChangePara1 12.9 AlphaChangePara2 1 "
        "AlphaChangePara3 7\r\n"
        "UShiftType Cos UShiftPara1 0.5 UShiftPara2 2 USpeed 3 UClamp true\r\n"
        "VSpeed 4 VClamp false\r\n";
    const TextureEffectRecord& e = add(v1_effect("Pool", v1_stage(waves)));
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(e.name, "Pool");
    EXPECT_EQ(e.layer_count, 1);
    EXPECT_EQ(e.layer_material[0], 2);
    EXPECT_EQ(e.layer_stage_count[0], 1);
    EXPECT_EQ(e.layer_alpha[0], 200);
    // The grids are indexed by layer, then stage, both from 0. The words are held as Direct3D
    // numbers: texture is 2, current 1, modulate 4.
    EXPECT_EQ(e.alpha_arg1[0][0], 2);
    EXPECT_EQ(e.alpha_arg2[0][0], 1);
    EXPECT_EQ(e.alpha_arg0[0][0], 0);
    EXPECT_EQ(e.alpha_op[0][0], 4);
    EXPECT_EQ(e.color_op[0][0], 5);
    EXPECT_EQ(e.result_arg[0][0], 5);
    EXPECT_EQ(e.stage_value[0][0], 1);
    EXPECT_STREQ(e.texture[0][0], "water");
    EXPECT_EQ(e.alpha_wave[0][0], 1);
    EXPECT_FLOAT_EQ(e.alpha_param[0][0][0], 12.9f);
    EXPECT_FLOAT_EQ(e.alpha_param[0][0][2], 7.0f);
    EXPECT_EQ(e.u_wave[0][0], 2);
    EXPECT_FLOAT_EQ(e.u_param[0][0][1], 2.0f);
    EXPECT_FLOAT_EQ(e.u_speed[0][0], 3.0f);
    EXPECT_EQ(e.u_address[0][0], 1);
    EXPECT_EQ(e.v_wave[0][0], 0);
    EXPECT_FLOAT_EQ(e.v_speed[0][0], 4.0f);
    EXPECT_EQ(e.v_address[0][0], 3);
    EXPECT_EQ(e.reflect[0][0], 1);
    EXPECT_FLOAT_EQ(e.v_scale[0][0], 2.0f);
    // The alpha wave at its crest, 12.9, comes back truncated.
    EXPECT_EQ(texture_effect_res.eval_wave_table3(e, 250, 0, 0), 12);
    EXPECT_NEAR(texture_effect_res.eval_wave_table1(e, 0, 0, 0), 0.5f, 1e-5f);
    // The device's view carries the same values.
    const TextureEffect* v = texture_effect_res.device_view(1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->variants[0].stage_count, 1);
    EXPECT_EQ(v->variants[0].base_alpha, 200);
    EXPECT_EQ(v->variants[0].stages[0].colorop, 5u);
    EXPECT_EQ(v->variants[0].stages[0].addressv, 3u);
    EXPECT_EQ(v->variants[0].stages[0].reflection, 1);
    EXPECT_FLOAT_EQ(v->variants[0].stages[0].u_offset, 0.25f);
    EXPECT_STREQ(v->variants[0].textures[0], "water");
}

TEST_F(TexEffectTest, Version1OptionalKeywordsAndFrames)
{
    // No ResultArg, no third arguments: result "current"; three frames
    // without a custom list take seconds_per_frame each.
    std::string stage = "AA1 texture AA2 current AOp modulate\r\n"
                        "CA1 texture CA2 diffuse COp add SV disable\r\n"
                        "SPF 40 FC 3 Tex fire\r\n" +
                        still_waves +
                        "Bump true M0 1 M1 2 M2 3 M3 4 LS 5 LO 6\r\n"
                        "Refl false Proj true\r\nUO 0 VO 0 US 1 VS 1\r\n";
    const TextureEffectRecord& e = add(v1_effect("Fire", stage));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(e.result_arg[0][0], 1);
    EXPECT_EQ(e.color_op[0][0], 7);
    // SPF 40 with FC 3 becomes one time for each frame, the same form that a custom list takes.
    EXPECT_EQ(e.frame_times[0][0], (std::vector<float>{40, 40, 40}));
    EXPECT_EQ(e.bump[0][0], 1);
    // Bump values are indexed by value first, then layer and stage: 5 is LO, the sixth after M0 to
    // M3 and LS.
    EXPECT_FLOAT_EQ(e.bump_values[5][0][0], 6.0f);
    EXPECT_EQ(e.project[0][0], 1);

    const std::string custom = "LayerSecondsPerFrameCustomBegin 10 20 30 End\r\n";
    const TextureEffectRecord& c = add(v1_effect("Custom", v1_stage(still_waves, "3", custom)));
    EXPECT_EQ(c.frame_times[0][0], (std::vector<float>{10, 20, 30}));
    EffectServicesFx fx;
    // Effects are numbered from 1 but layers and stages from 0. Layer 1 of this one-layer effect,
    // layer 9 and the absent effect 3 all answer 0 stages.
    EXPECT_EQ(fx.effect_stage_count(2, 0), 1);
    EXPECT_EQ(fx.effect_stage_count(2, 1), 0);
    EXPECT_EQ(fx.effect_frame_count(2, 0, 0), 3);
    EXPECT_STREQ(fx.effect_base_name(2, 0, 0), "water");
    EXPECT_EQ(fx.effect_base_name(2, 0, 1), nullptr);
    // Frames count from 1 here: frame 2 is the second time, 20, and frame 4 of three gives 0.
    EXPECT_FLOAT_EQ(fx.effect_frame_duration(2, 0, 0, 2), 20.0f);
    EXPECT_FLOAT_EQ(fx.effect_frame_duration(2, 0, 0, 4), 0.0f);
    EXPECT_EQ(fx.effect_stage_count(3, 0), 0);
    EXPECT_EQ(fx.effect_stage_count(2, 9), 0);
}

// The stage number in a version-2 script counts from 1 and chooses the slot, so Stage 2 lands in
// index 1 and slot 0 stays empty although Stages says 1. This script names no operations, so
// color_op keeps its 0.
TEST_F(TexEffectTest, Version2GrammarFillsTheNamedStageSlot)
{
    const std::string text =
        crlf({"Version 2.0", "Layers 1 Name Scroll", "Mat 1 Stages 1", "Stage 2 Tex sand",
              "UShiftType Sin UShiftPara1 1", "UShiftPara2 2 USpeed 0 UClamp true",
              "VSpeed 0.5 VClamp true", "UO 0 VO 0 US 1 VS 1"});
    const TextureEffectRecord& e = add(text);
    EXPECT_TRUE(boxes.empty());
    EXPECT_STREQ(e.texture[0][1], "sand");
    EXPECT_EQ(e.u_wave[0][1], 1);
    EXPECT_FLOAT_EQ(e.v_speed[0][1], 0.5f);
    EXPECT_EQ(e.color_op[0][1], 0);
    EXPECT_STREQ(e.texture[0][0], "");
}

TEST_F(TexEffectTest, BadScriptsGiveABoxAndAnEmptyRecord)
{
    // In order: too many layers, too many stages, a negative frame count, a text cut off within
    // its stage, a name that is too long, a stage number out of range and a word where a number
    // belongs.
    const std::string cases[] = {
        with_layers(v1_effect("Six", v1_stage(still_waves)), "6"),
        "Version 1.0\r\nLayers 1 Name X\r\nMat 1 Stages 9 Alpha 0 Val 0\r\n",
        v1_effect("Frames", v1_stage(still_waves, "-2")),
        v1_effect("Truncated", v1_stage(still_waves)).substr(0, 120),
        v1_effect("ANameMuchLongerThanThirtyTwoCharacters", v1_stage(still_waves)),
        "Version 2.0\r\nLayers 1 Name Y\r\nMat 1 Stages 1\r\nStage 6 Tex a\r\n",
        "Version 1.0\r\nLayers one Name Z\r\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        boxes.clear();
        const TextureEffectRecord& e = add(text);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("test, line "), std::string::npos) << boxes[0];
        // A refused script leaves nothing half-read, yet its record still takes the next number,
        // so id equals the count and the effects after it are numbered as usual.
        EXPECT_EQ(e.layer_count, 0);
        EXPECT_STREQ(e.name, "");
        EXPECT_EQ(e.id, texture_effect_res.count());
    }
    // An unknown version is not an error: the record is just empty.
    boxes.clear();
    EXPECT_EQ(add("Version 3.0\r\nLayers 1 Name W\r\n").layer_count, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TexEffectTest, ArchiveLoadNumbersFindAndVisibility)
{
    TempDir dir;
    ScopedChdir cd(dir.path());
    const std::string scroll =
        crlf({"Version 2.0", "Layers 1 Name Scroll", "Mat 1 Stages 1", "Stage 1 Tex sand",
              "USpeed 4 UClamp true", "VSpeed 0 VClamp true", "UO 0 VO 0 US 1 VS 1"});
    // Numbers follow the order in the archive, not the member names: b.tef becomes 1 and a.tef 2.
    // The garbage member still takes 3.
    dir.write("RESOURCE/texteff.res",
              archive_bytes::reslx({{"b.tef", v1_effect("Pool", v1_stage(still_waves))},
                                    {"a.tef", scroll},
                                    {"c.tef", "garbage"}}));
    dir.write("RESOURCE/textctrl.res",
              archive_bytes::reslx({{"lamp.txt", "Name lamp Cycle 1000 Offset 250\r\n"},
                                    {"zero.txt", "Name zero Cycle 0 Offset 50\r\n"},
                                    {"lamp2.txt", "Name LAMP Cycle 7 Offset 1\r\n"},
                                    {"cut.txt", "Name cut Cycle\r\n"}}));
    texture_effect_res.init();
    text_ctrl_res.init();
    EXPECT_EQ(texture_effect_res.count(), 3);
    EXPECT_EQ(texture_effect_res.find("pool"), 1);
    EXPECT_EQ(texture_effect_res.find("SCROLL"), 2);
    EXPECT_EQ(texture_effect_res.find("none"), 0);
    EXPECT_EQ(texture_effect_res.find(""), 0);
    // The member with no version and the truncated control.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("texteff.res(c.tef), line 1"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("textctrl.res(cut.txt), line 2"), std::string::npos) << boxes[1];
    EXPECT_EQ(texture_effect_res.get(3)->layer_count, 0);

    EXPECT_EQ(text_ctrl_res.find("Lamp"), 1);
    const TextCtrlRecord* lamp = text_ctrl_res.get(1);
    EXPECT_EQ(lamp->cycle, 1000);
    EXPECT_EQ(lamp->offset, 250);
    EXPECT_EQ(text_ctrl_res.count(), 4);
    EXPECT_EQ(text_ctrl_res.get(4)->cycle, 0);
    // The device is never handed a cycle of 0 to divide by.
    EffectServicesFx fx;
    EXPECT_EQ(fx.texture_control(1)->period, 1000u);
    EXPECT_EQ(fx.texture_control(2)->period, 0u);
    EXPECT_EQ(fx.texture_control(2)->offset, 0u);
    EXPECT_EQ(fx.texture_control(5), nullptr);

    // Effect 2 scrolls at 4 a second: shown while (now + 250) mod 1000 is
    // at most its 250 ms period.
    struct Case
    {
        uint32_t now;
        int control;
        int shown;
    };
    // With control 1, now = 0 gives 250 and is just shown, 1 gives 251 and is hidden, and 750
    // wraps to 0 and is shown again. Control 2 has no cycle to wrap by: 100 is within the 250 ms
    // and 300 is past it.
    const Case cases[] = {
        {0, 1, 1},    {1, 1, 0},   {700, 1, 0}, {750, 1, 1}, {999, 1, 1},
        {1750, 1, 1}, {100, 2, 1}, {300, 2, 0}, {300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " control " << c.control);
        game_sys.total_game_time = c.now;
        EXPECT_EQ(fx.texture_control_is_shown(c.control, 2), c.shown);
    }
    // A still effect is always shown; without the table nothing is.
    game_sys.total_game_time = 5000;
    EXPECT_EQ(fx.texture_control_is_shown(1, 1), 1);
    texture_effect_res.free();
    EXPECT_EQ(fx.texture_control_is_shown(1, 1), 0);
}

// The eval calls name no effect: texture_effect remembers the record it found and they use that
// one, table1 for U and table2 for V. A miss also replaces what was remembered, so look up the
// effect before evaluating it.
TEST_F(TexEffectTest, ServicesEvaluateTheEffectLookedUpLast)
{
    const std::string a = v1_effect("A", v1_stage("UShiftType Linear USpeed 2 UClamp true\r\n"
                                                  "VShiftType Linear VSpeed 0 VClamp true\r\n"));
    const std::string b = v1_effect("B", v1_stage("UShiftType Linear USpeed 4 UClamp true\r\n"
                                                  "VShiftType Linear VSpeed 1 VClamp true\r\n"));
    add(a);
    add(b);
    EffectServicesFx fx;
    ASSERT_NE(fx.texture_effect(1), nullptr);
    EXPECT_NEAR(fx.eval_wave_table1(125, 0, 0), 0.25f, 1e-5f);
    ASSERT_NE(fx.texture_effect(2), nullptr);
    // 125 ms is half of this effect's 250 ms period but a quarter of the first one's 500 ms.
    EXPECT_NEAR(fx.eval_wave_table1(125, 0, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(fx.eval_wave_table2(500, 0, 0), 0.5f, 1e-5f);
    // Outside the record's grid and after a miss: still.
    EXPECT_EQ(fx.eval_wave_table1(125, 7, 0), 0.0f);
    EXPECT_EQ(fx.texture_effect(9), nullptr);
    EXPECT_EQ(fx.eval_wave_table1(125, 0, 0), 0.0f);
}

} // namespace
