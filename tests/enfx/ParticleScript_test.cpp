/*
 * Feeds small scripts to the particle script compiler and checks the message it leaves, the fields
 * it sets and the sequences and events it builds. The builders wrap a few items in valid outer
 * blocks, so a case shows little besides the part under test. The fixture gives each test an
 * initialised emitter, a fixed seed and a hook that records message boxes. A test may compile many
 * scripts on its one emitter, so what it reads back belongs to the latest compile. The last tests
 * run script files from the data directory and from the packed archive.
 */
#include "enfx/ParticleTemplate.h"

#include "en3d/Plane.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Success leaves a text too, so a non-empty last_message() does not mean failure; the result of
// compile() tells that.
const char* const ok_message = "0 error(s), you're good to go!";

// The items go in as they are, so a case can put broken text inside a header that is known to be
// good.
std::string system_block(const std::string& items)
{
    return "ParticleSystem \"Test\" 1.00\n{\n" + items + "\n}\n";
}

// The name is passed with its own quotes, as in "\"a\"", which lets a case control the quoting and
// the blanks inside it.
std::string sequence_block(const std::string& items, const std::string& name = "\"S\"")
{
    return "EventSequence " + name + "\n{\n" + items + "\n}\n";
}

// For example, "Size = 1" becomes ParticleSystem "Test" 1.00 { EventSequence "S" { Size = 1 } },
// with line breaks round the braces.
std::string one_sequence(const std::string& items)
{
    return system_block(sequence_block(items));
}

// The hook is a plain function with no place for a context pointer, so the texts are gathered
// here. The list outlives each test, which is why SetUp empties it.
std::vector<std::string> boxes;

// Records the text and answers at once from the box's style, so a test does not wait for a user.
int record_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text);
    return plat::default_answer(style);
}

class ParticleScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(record_box);
        // Whatever is drawn from misc then comes out the same on each run, whichever tests ran
        // before.
        misc.set_seed(1);
        emitter.init();
    }
    // The hook is a free function that outlives the fixture; left in place, it would go on
    // collecting the boxes of later tests in the same program.
    void TearDown() override { plat::set_box_answer_hook(nullptr); }

    ParticleEmitter emitter;
};

// The messages are compared whole, so a change of wording, spacing or punctuation in the compiler
// has to be made in this table too.
TEST_F(ParticleScriptTest, EachFaultGivesItsMessageAndNoSequences)
{
    struct Case
    {
        // The struct owns the script, because many are built by the helpers and a pointer into
        // such a temporary string would dangle. The messages are literals and can stay pointers.
        std::string script;
        const char* message;
    };
    // A complete sequence to stand ahead of a system property, so that only the order of the two
    // is at fault.
    const std::string seq_ok = sequence_block("LifeTime = 1");
    // Some rows fix the order of the checks. "ParticleSystem" alone is too small before its first
    // word matters. Versions 1.0 and 1.000 fail although they equal 1.00 as numbers, so the
    // spelling counts. In the system block LifeTime is an unknown property while Size is
    // unexpected, so the two words are told apart before either is refused.
    const Case cases[] = {
        {"", "This script is too small to be valid."},
        {"ParticleSystem", "This script is too small to be valid."},
        {"Particles \"x\" 1.00 { }", "First word must be ParticleSystem."},
        {"ParticleSystem x 1.00 { }", "Must name particle system."},
        {"ParticleSystem \"x\" v1 { }", "Must have version number."},
        {"ParticleSystem \"x\" 1.0 { }",
         "Version number mismatched.  The program currently supports version 1.00."},
        {"ParticleSystem \"x\" 1.000 { }",
         "Version number mismatched.  The program currently supports version 1.00."},
        {"ParticleSystem \"x\" 1.00 ( }", "Missing opening brace for ParticleSystem block."},
        {"ParticleSystem \"x\" 1.00", "Unexpected end-of-file."},
        {"ParticleSystem \"x\" 1.00 {", "Unexpected end-of-file."},
        // system block
        {system_block("LifeTime = 1"), "Unknown particle system property!"},
        {system_block("Position XYZ(1, 2, 3)"), "Expected equals sign!"},
        {system_block("Size = 1"), "Unexpected \"Size\" in Particle System Block!"},
        {system_block(seq_ok + "Position = XYZ(0, 0, 0)"),
         "Cannot specify any particle system properties after specifying sequences."},
        {system_block(seq_ok + "SourceBlending = 2"),
         "Cannot specify any particle system properties after specifying sequences."},
        {system_block("EventSequence x { }"), "Must name particle sequence block!"},
        {system_block("EventSequence \"s\" ( }"),
         "Expected opening brace for particle sequence block!"},
        // A sequence's close brace may not end the text.
        {"ParticleSystem \"x\" 1.00 { EventSequence \"s\" { }", "Unexpected end-of-file."},
        // sequence properties
        {one_sequence("Size = 1"), "Unexpected \"Size\" in Sequence Block!"},
        {one_sequence("so"), "Unexpected \"so\" in Sequence Block!"},
        {one_sequence("\"loose\""), "Unexpected \"\"loose\"\" in Sequence Block!"},
        {one_sequence("initial Size = 1 LifeTime = 2"),
         "Cannot specify any sequence properties after specifying events."},
        {one_sequence("LifeTime 2"), "Expected equals sign!"},
        {one_sequence("SourceBlending = 2"), "Unknown sequence numeric property!"},
        {one_sequence("Texture = fire"), "Expected filename after texture sequence property."},
        {one_sequence("Model = 3"), "Expected filename after texture sequence property."},
        {one_sequence("ColorOp = 1"),
         "Expecting color op mode (COLOR_MODULATE, COLOR_VERTEX or COLOR_TEXTURE)."},
        {one_sequence("ColorOp = Color_Blend"), "Invalid color op mode!"},
        {one_sequence("AlphaOp = COLOR_VERTEX"),
         "Expecting alpha op mode (ALPHA_MODULATE, ALPHA_VERTEX or ALPHA_TEXTURE)."},
        {one_sequence("AlphaOp = alpha_x"), "Invalid alpha op mode!"},
        // number, vector and colour values
        {one_sequence("EmitRate = x"), "Expecting either Random(...) or a number value."},
        {one_sequence("EmitRate = Random 1"), "Expecting opening paren after Random keyword."},
        {one_sequence("EmitRate = Random(a, 2)"), "Expecting first number within Random(...)."},
        {one_sequence("EmitRate = Random(1 2)"), "Expecting comma within Random(...)."},
        {one_sequence("EmitRate = Random(1,)"), "Expecting second number within Random(...)."},
        {one_sequence("EmitRate = Random(1, 2 3)"), "Missing close paren on Random(...)."},
        {one_sequence("SpawnDir = 1"), "Expecting XYZ(...)!"},
        {one_sequence("SpawnDir = XYZ 1"), "Expecting ( after XYZ!"},
        {one_sequence("SpawnDir = XYZ(1, 2 3)"), "Vector components must be seperated by a comma."},
        {one_sequence("SpawnDir = XYZ(1, 2, 3 }"), "Expecting ) to close vector."},
        {one_sequence("initial Color = 1"), "Expecting RGBA(...)!"},
        {one_sequence("initial Color = RGBA 1"), "Expecting ( after RGBA!"},
        {one_sequence("initial Color = RGBA(1, 2, 3 4)"),
         "Color components must be seperated by a comma."},
        {one_sequence("initial Color = RGBA(1, 2, 3, 4, 5)"), "Expecting ) to close vector."},
        // times and events
        {one_sequence("fade at 1 Size = 1"), "Expecting \"so\" after \"fade\"."},
        {one_sequence("fade so initial Size = 1"),
         "Cannot use \"fade so\" modifier on \"initial\" times."},
        {one_sequence("fade so Size = 1"),
         "Expected time specifier: \"[fade so] at\", \"initial\", or \"[fade so] final\""},
        {one_sequence("initial LifeTime = 1"), "Expecting particle property after time specifier!"},
        {one_sequence("fade so at 1 EventTimer = 0"), "Fading is not supported on this event."},
        {one_sequence("at 1 Size 1"), "Expecting = after Size."},
        {one_sequence("at 1 VelocityZ = XYZ(1, 2, 3)"),
         "Expecting either Random(...) or a number value."},
        {one_sequence("at 1 Velocity = 1"), "Expecting XYZ(...)!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each failure follows a good compile: nothing of it may stay.
        ASSERT_TRUE(emitter.compile(one_sequence("initial Size = 1").c_str()));
        // Without a sequence here, the zero count after the failure would also hold for an emitter
        // that never had one.
        ASSERT_EQ(emitter.sequence_count(), 1);
        EXPECT_FALSE(emitter.compile(c.script.c_str()));
        EXPECT_STREQ(ParticleEmitter::last_message(), c.message);
        EXPECT_EQ(emitter.sequence_count(), 0);
    }
    // Checked once for the whole table: script faults are reported by the return value and the
    // message, not by a box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ParticleScriptTest, GoodScriptsSayTheyAreGoodToGo)
{
    // Empty system and sequence blocks are valid. The last script has an open brace and an open
    // quote after the system's closing brace, which would be faults if they were read.
    const std::string cases[] = {
        system_block(""),
        system_block("Position = XYZ(1, 2, 3) SourceBlending = 5"),
        one_sequence(""),
        system_block(sequence_block("LifeTime = 1", "\"a\"") + sequence_block("", "\"b\"")),
        // Anything after the system's brace is not read.
        system_block("") + "garbage { \"",
    };
    for (const std::string& s : cases) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(emitter.compile(s.c_str()));
        EXPECT_STREQ(ParticleEmitter::last_message(), ok_message);
    }
    // The script before the last left two sequences and the last has none, so zero shows that a
    // successful compile also drops what the one before it built.
    EXPECT_EQ(emitter.sequence_count(), 0);
}

TEST_F(ParticleScriptTest, SystemItemsSetTheTemplate)
{
    // The first word is in upper case here, so its case does not matter. Random(2, 2) has equal
    // ends and gives 2 however a value is picked from it.
    ASSERT_TRUE(emitter.compile("PARTICLESYSTEM \"Camp fire\" 1.00 {\n"
                                "  Position = XYZ(1, Random(2, 2), -3)\n"
                                "  SourceBlending = 5.9  DestBlending = Random(2, 9)\n"
                                "  EventSequence \"one\" { }\n"
                                "  EventSequence \"two\" { }\n"
                                "}"));
    EXPECT_STREQ(emitter.name, "Camp fire");
    // The fraction is cut off, not rounded: 5.9 becomes 5.
    EXPECT_EQ(emitter.source_blend, 5);
    // The field holds one number, so the range Random(2, 9) comes down to its lower end.
    EXPECT_EQ(emitter.dest_blend, 2);
    EXPECT_FLOAT_EQ(emitter.current_position.x, 1.0f);
    EXPECT_FLOAT_EQ(emitter.current_position.y, 2.0f);
    EXPECT_FLOAT_EQ(emitter.current_position.z, -3.0f);
    ASSERT_EQ(emitter.sequence_count(), 2);
    // Sequences are numbered from 1, in the order of the script.
    EXPECT_STREQ(emitter.sequence(1)->name, "one");
    EXPECT_STREQ(emitter.sequence(2)->name, "two");
    EXPECT_EQ(emitter.sequence(1)->initialised, 1);
}

TEST_F(ParticleScriptTest, SequencePropertiesStoreTheirValues)
{
    // Sets the properties in one sequence, mixing plain numbers with ranges. Loop is given twice
    // on purpose, first as a range and then as 3.
    ASSERT_TRUE(emitter.compile(
        one_sequence(
            "LifeTime = Random(1.5, 2)  EmitRate = 20  NumParticles = Random(10, 20)\n"
            "Loop = Random(1, 0)  TimeDelay = 2  FollowCamera = 3.7  SelfRotation = 1\n"
            "SelfRotSpeed = Random(-0.5, 0.5)  Has_Rotation = 1  Rotation_Speed = Random(1, 2)\n"
            "IsSmo = 1  TextureNumber = 4  TexturePeriod = 0.25  RChange = 1  OriR = 45.5\n"
            "SpawnDir = XYZ(Random(-0.2, 0.2), 1, Random(3, -3))  EmitRadius = XYZ(1, 2, 3)\n"
            "Gravity = XYZ(0, 0, -1)  Orientation = XYZ(Random(1, 5), 0, 1)\n"
            "SelfRotAxis = XYZ(0, 1, 0)  Rotation_Center = XYZ(1, 1, 1)  Rotation_Axis = XYZ(0, 0, "
            "1)\n"
            "Offset = XYZ(0, 0, 0.5)  ColorOp = COLOR_TEXTURE  AlphaOp = alpha_vertex\n"
            "Model = \"BOX.SMO\"  Loop = 3")
            .c_str()));
    // This refers into the emitter's own sequence, so it must not be read after the second compile
    // at the end of the test, which builds the sequences anew.
    const EventSequence& s = *emitter.sequence(1);
    EXPECT_FLOAT_EQ(s.lifetime.min, 1.5f);
    EXPECT_FLOAT_EQ(s.lifetime.max, 2.0f);
    // A plain number is stored as a range. The minimum is read here; for XYZ(1, 2, 3) in
    // EmitRadius the maximum is read below, and its z is 3.
    EXPECT_FLOAT_EQ(s.emit_rate.min, 20.0f);
    EXPECT_EQ(s.particle_limit, 20); // the maximum
    EXPECT_EQ(s.loop, 3);            // the last one given
    // The script's value is multiplied by 1000 here, 2 becoming 2000, while LifeTime above keeps
    // its 1.5 unscaled.
    EXPECT_FLOAT_EQ(s.time_delay, 2000.0f);
    // Whole-number fields cut the fraction here as well: 3.7 becomes 3.
    EXPECT_EQ(s.follow_camera, 3);
    EXPECT_EQ(s.self_rotation, 1);
    EXPECT_FLOAT_EQ(s.self_rotation_speed.min, -0.5f);
    EXPECT_FLOAT_EQ(s.self_rotation_speed.max, 0.5f);
    EXPECT_EQ(s.has_rotation, 1);
    EXPECT_FLOAT_EQ(s.rotation_speed.max, 2.0f);
    EXPECT_EQ(s.model_particles, 1);
    EXPECT_EQ(s.texture_frames, 4);
    EXPECT_FLOAT_EQ(s.texture_period, 0.25f);
    EXPECT_EQ(s.random_texture_change, 1);
    EXPECT_FLOAT_EQ(s.model_roll, 45.5f);
    EXPECT_FLOAT_EQ(s.spawn_dir.min.x, -0.2f);
    EXPECT_FLOAT_EQ(s.spawn_dir.max.x, 0.2f);
    EXPECT_FLOAT_EQ(s.spawn_dir.min.y, 1.0f);
    // The ends stay in the order written. Random(3, -3) gives a min of 3 and a max of -3, so code
    // that uses a range cannot count on min being the smaller.
    EXPECT_FLOAT_EQ(s.spawn_dir.min.z, 3.0f);
    EXPECT_FLOAT_EQ(s.spawn_dir.max.z, -3.0f);
    EXPECT_FLOAT_EQ(s.emit_radius.max.z, 3.0f);
    EXPECT_FLOAT_EQ(s.gravity.min.z, -1.0f);
    EXPECT_FLOAT_EQ(s.orientation.x, 1.0f); // the minimum
    EXPECT_FLOAT_EQ(s.self_rotation_axis.y, 1.0f);
    EXPECT_FLOAT_EQ(s.rotation_center.z, 1.0f);
    EXPECT_FLOAT_EQ(s.rotation_axis.z, 1.0f);
    EXPECT_FLOAT_EQ(s.offset.z, 0.5f);
    EXPECT_EQ(s.color_op, 2);
    // The script spells this mode in lower case and COLOR_TEXTURE in upper case; both are
    // recognised.
    EXPECT_EQ(s.alpha_op, 16);
    EXPECT_STREQ(s.model_name, "BOX.SMO");

    // Loop from a range by itself, since the later Loop = 3 hid it above. Of 1 and 0 the stored
    // value is 1, although it is written first.
    ASSERT_TRUE(emitter.compile(one_sequence("Loop = Random(1, 0)").c_str()));
    EXPECT_EQ(emitter.sequence(1)->loop, 1);
}

// Each written form goes into three names at once: the sequence's, the model's and the texture's.
TEST_F(ParticleScriptTest, NamesLoseTheirQuotesAndBlanksAndAreCutToTheirFields)
{
    struct Case
    {
        std::string written;
        const char* sequence;
        const char* texture;
    };
    // Forty characters overrun the sequence and model names but fit the texture name; eighty
    // overrun all three.
    const std::string long40(40, 'n');
    const std::string long80(80, 't');
    const Case cases[] = {
        {"\" name \"", "name", "name"},
        {"\"a\"", "a", "a"},
        {"\"\"", "", ""},
        {"\"" + long40 + "\"", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
        {"\"" + long80 + "\"", "tttttttttttttttttttttttttttttttt",
         "tttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_TRUE(emitter.compile(
            system_block(
                sequence_block("Texture = " + c.written + " Model = " + c.written, c.written))
                .c_str()));
        const EventSequence& s = *emitter.sequence(1);
        EXPECT_STREQ(s.name, c.sequence);
        // The model name is trimmed and cut just like the sequence name, so one expected text
        // serves for both.
        EXPECT_STREQ(s.model_name, c.sequence);
        EXPECT_STREQ(s.texture_name, c.texture);
    }
    // The system name keeps its blanks, only cut to its field.
    ASSERT_TRUE(emitter.compile(("ParticleSystem \" " + long40 + "\" 1.00 { }").c_str()));
    // The leading blank counts towards the length: one blank and 31 letters make the 32 characters
    // that are kept.
    EXPECT_EQ(std::string(emitter.name), " " + long40.substr(0, 31));
}

TEST_F(ParticleScriptTest, EventsAreSortedByTimeAndLinkedToTheirFadeTargets)
{
    // The events are written out of time order, with two Size events at time 0, so sorting, ties
    // and links are all put to use. Random(4, 4) fixes the last time at 4.
    ASSERT_TRUE(emitter.compile(one_sequence("at 1 Size = 2\n"
                                             "final Size = 9\n" // before LifeTime: time 0
                                             "initial Size = 1\n"
                                             "fade so at 2 Size = 3\n"
                                             "initial Color = RGBA(1, 2, 3, 4)\n"
                                             "fade so at 3 Color = RGBA(5, 6, 7, 8)\n"
                                             "at 0.5 VelocityZ = 1\n"
                                             "fade so at Random(4, 4) Size = 0\n")
                                    .c_str()));
    const EventSequence& s = *emitter.sequence(1);
    struct Expect
    {
        int32_t kind;
        float time;
        uint8_t fade;
    };
    using T = ParticleTrack;
    // Equal times keep the script's order.
    const Expect expected[] = {
        {T::kind_size, 0.0f, 0},       // final before LifeTime
        {T::kind_size, 0.0f, 0},       // initial
        {T::kind_color, 0.0f, 0},      //
        {T::kind_velocity_z, 0.5f, 0}, //
        {T::kind_size, 1.0f, 0},       //
        {T::kind_size, 2.0f, 1},       //
        {T::kind_color, 3.0f, 1},      //
        {T::kind_size, 4.0f, 1},       //
    };
    // Stops the test on a wrong count, since the checks below read events 1 to 8 and would
    // otherwise use ones that do not exist.
    ASSERT_EQ(s.event_count(), 8);
    for (int32_t i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const ParticleTrack* e = s.event(i);
        // Events count from 1 and the table from 0.
        const Expect& x = expected[i - 1];
        EXPECT_EQ(e->kind, x.kind);
        EXPECT_FLOAT_EQ(e->time, x.time);
        EXPECT_EQ(e->fade, x.fade);
        EXPECT_EQ(e->owner, &s);
    }
    // next_fade is the number of the next later event of the same kind that fades, or 0 if there
    // is none. Event 1 passes over the Size events 2 and 5, which do not fade, and links to 6;
    // event 6 links on to 8. The only VelocityZ event has nothing to link to.
    EXPECT_EQ(s.event(1)->next_fade, 6);
    EXPECT_EQ(s.event(2)->next_fade, 6);
    EXPECT_EQ(s.event(3)->next_fade, 7);
    EXPECT_EQ(s.event(4)->next_fade, 0);
    EXPECT_EQ(s.event(5)->next_fade, 6);
    EXPECT_EQ(s.event(6)->next_fade, 8);
    EXPECT_EQ(s.event(7)->next_fade, 0);
    EXPECT_EQ(s.event(8)->next_fade, 0);
    // Kind and time are the same for the first two events, so only the value shows that the one
    // written first, with 9, stayed first. The cast is unchecked and relies on the kind tested
    // above.
    EXPECT_FLOAT_EQ(static_cast<const ScalarTrack*>(s.event(1))->value.min, 9.0f);
    EXPECT_FLOAT_EQ(static_cast<const ScalarTrack*>(s.event(2))->value.min, 1.0f);
}

TEST_F(ParticleScriptTest, FinalMeansTheLifetimeMaximumReadSoFar)
{
    // The ends differ so that the test can tell which one "final" takes: the time is 2.5, not 1.5.
    // It is fixed when the event is read, so a LifeTime written after it comes too late.
    ASSERT_TRUE(
        emitter.compile(one_sequence("LifeTime = Random(1.5, 2.5) final Size = 1").c_str()));
    EXPECT_FLOAT_EQ(emitter.sequence(1)->event(1)->time, 2.5f);
    EXPECT_FLOAT_EQ(emitter.sequence(1)->event(1)->time_range.min, 2.5f);
}

TEST_F(ParticleScriptTest, ColourValuesKeepTheLowByteOfEachChannel)
{
    ASSERT_TRUE(emitter.compile(
        one_sequence("initial Color = RGBA(300, Random(10, 20), -1, 255.9)").c_str()));
    const auto* c = static_cast<const ColorTrack*>(emitter.sequence(1)->event(1));
    // 300 is 256 + 44, so its low byte is 44; -1 gives 255, and 255.9 is first cut to 255. Only
    // the second channel was written as a range, so only there do the two arrays differ.
    const uint8_t min[4] = {44, 10, 255, 255};
    const uint8_t max[4] = {44, 20, 255, 255};
    EXPECT_EQ(std::memcmp(c->value.min, min, 4), 0);
    EXPECT_EQ(std::memcmp(c->value.max, max, 4), 0);
}

TEST_F(ParticleScriptTest, OutOfRangeNumbersAreStoredWithoutOverflow)
{
    // Converting a floating value outside the range of int32_t is undefined in C++, so such
    // numbers have to be limited first. 1e39 and 1e40 are also beyond the largest float, about
    // 3.4e38. The colour only has to compile; its bytes are not checked.
    ASSERT_TRUE(emitter.compile(one_sequence("NumParticles = 1e30 Loop = -1e30 TextureNumber = "
                                             "Random(1e40, 0) initial Color = RGBA(1e39, 0, 0, 0)")
                                    .c_str()));
    const EventSequence& s = *emitter.sequence(1);
    EXPECT_EQ(s.particle_limit, INT32_MAX);
    EXPECT_EQ(s.loop, INT32_MIN);
    EXPECT_EQ(s.texture_frames, INT32_MAX);
}

TEST_F(ParticleScriptTest, CreateTrackMatchesKeywordsInItsOrder)
{
    struct Case
    {
        const char* keyword;
        int32_t kind; // -1: none
    };
    using T = ParticleTrack;
    // HALFSIZE gives a size track, so that keyword need not be the whole word, whereas COLORS and
    // VELOCITYW give none.
    const Case cases[] = {
        {"size", T::kind_size},
        {"Color", T::kind_color},
        {"COLORRED", T::kind_color_red},
        {"colorgreen", T::kind_color_green},
        {"ColorBlue", T::kind_color_blue},
        {"ColorAlpha", T::kind_color_alpha},
        {"VELOCITY", T::kind_velocity},
        {"velocityx", T::kind_velocity_x},
        {"VelocityY", T::kind_velocity_y},
        {"VELOCITYZ", T::kind_velocity_z},
        {"EventTimer", T::kind_event_timer},
        {"HALFSIZE", T::kind_size},
        {"COLORS", -1},
        {"VELOCITYW", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // The caller owns the new track, hence the delete at the end of the loop.
        ParticleTrack* t = ParticleEmitter::create_track(c.keyword);
        if (c.kind < 0) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->kind, c.kind);
        // The event timer is the one kind here that cannot fade, which is what lets the compiler
        // refuse "fade so" on it.
        EXPECT_EQ(t->can_fade(), c.kind != T::kind_event_timer);
        EXPECT_EQ(t->fade, 0);
        EXPECT_EQ(t->next_fade, 0);
        // A new track belongs to no sequence; the events of a compiled script point to theirs.
        EXPECT_EQ(t->owner, nullptr);
        delete t;
    }
}

TEST_F(ParticleScriptTest, TheTemplateStartsWithAPlaneAndAnOwnedList)
{
    EXPECT_EQ(emitter.initialised, 1);
    EXPECT_EQ(emitter.follow_mode, 1);
    EXPECT_EQ(emitter.owns_sequences, 1);
    EXPECT_EQ(emitter.idle_countdown, 100000);
    ASSERT_NE(emitter.plane, nullptr);
    EXPECT_EQ(emitter.plane->vertex_format, 4);
    EXPECT_EQ(emitter.plane->frame_mode, 7);
    ASSERT_NE(emitter.sequences, nullptr);
    // SetUp has already called init(). The pointer is kept to show that a second call does not put
    // another plane in its place.
    Plane* plane = emitter.plane;
    emitter.init(); // only once
    EXPECT_EQ(emitter.plane, plane);
}

// Our own scripts, from the sources and as packed into the demo pack.
std::string read_text(const std::filesystem::path& p)
{
    // Binary mode leaves the line ends as they are in the file. A file that cannot be opened gives
    // an empty string, which the compiler refuses as too small, so a missing script fails its
    // test.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ParticleScriptTest, OurScriptsCompile)
{
    const std::filesystem::path dir = std::filesystem::path(TAVRIN_DATA_DIR) / "resource" / "psys";
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().string());
        ++n;
        EXPECT_TRUE(emitter.compile(read_text(e.path()).c_str()))
            << ParticleEmitter::last_message();
        EXPECT_GE(emitter.sequence_count(), 1);
    }
    // The loop alone would pass on an empty directory; the lower bound prevents that and still
    // lets scripts be added.
    EXPECT_GE(n, 4);
}

TEST_F(ParticleScriptTest, TheDemoPackHoldsOurScriptsUnderUpperCaseNames)
{
    // The archive is opened by a relative path, so the working directory has to be the pack's by
    // then.
    ScopedChdir in_pack{TAVRIN_DEMO_PACK_DIR};
    Reslx archive;
    ASSERT_EQ(archive.open("RESOURCE\\PSCRIPT.RES", 0, 0), 1);
    for (const char* name : {"FIRE.TXT", "FOUNTAIN.TXT", "SPARKLES.TXT", "BOXES.TXT"}) {
        SCOPED_TRACE(name);
        const int32_t n = archive.find(name);
        ASSERT_GT(n, 0);
        const uint8_t* bytes = archive.read_entry(n);
        ASSERT_NE(bytes, nullptr);
        // The length comes from the archive and not from a terminator, so a closing zero byte
        // becomes part of the string and can be checked.
        const std::string text(reinterpret_cast<const char*>(bytes), size_t(archive.size_of(n)));
        EXPECT_NE(text.find("\r\n"), std::string::npos); // packed as the game's texts are
        // Has to come before back(), which is undefined on an empty string.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\0'); // read as it stands
        EXPECT_TRUE(emitter.compile(text.c_str())) << ParticleEmitter::last_message();
    }
}

TEST_F(ParticleScriptTest, TheSparklesUseTextureFramesAndTheBoxesAModel)
{
    const std::filesystem::path dir = std::filesystem::path(TAVRIN_DATA_DIR) / "resource" / "psys";
    // On disk the extension is in lower case, unlike the names in the pack, and this matters where
    // file names are case-sensitive.
    ASSERT_TRUE(emitter.compile(read_text(dir / "SPARKLES.txt").c_str()));
    EXPECT_EQ(emitter.sequence(1)->texture_frames, 4);
    // The same emitter is used again, so sequence(1) from here on is the one from the boxes
    // script.
    ASSERT_TRUE(emitter.compile(read_text(dir / "BOXES.txt").c_str()));
    EXPECT_EQ(emitter.sequence(1)->model_particles, 1);
    EXPECT_STREQ(emitter.sequence(1)->model_name, "BOX.SMO");
}

} // namespace
