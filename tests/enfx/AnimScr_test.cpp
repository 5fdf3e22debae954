// Animation parameter scripts written here: defaults and keys, the emitter
// block with and without the suffix, attached models, unknown tokens, and
// the scripts refused with an error box while the rest load.
#include "FxResFixture.h"

#include <cstring>

namespace {

using fxres_test::boxed;
using fxres_test::FxResTest;

class AnimScrTest : public FxResTest
{
protected:
    void SetUp() override
    {
        FxResTest::SetUp();
        write_set({});
        // Scripts with AttachModel register their model here, so the table has to be set up before
        // parsing.
        model_res.init();
    }

    bool parse(const std::string& text, AnimScript& s)
    {
        // The length is passed along with the text, and "test.txt" is the name that error boxes
        // show in front of the line number.
        return AnimScr::parse_script(text.data(), text.size(), "test.txt", s);
    }
};

TEST_F(AnimScrTest, KeysAndDefaults)
{
    AnimScript s;
    // The number belongs to the caller: parsing resets the other fields to their defaults but must
    // leave this one alone.
    s.number = 7;
    // The first two words are a header and are not read as keys. Keys match without regard to
    // case, as the small "range" shows. What follows END is ignored, so StartTime stays 100 and
    // does not become 1.
    ASSERT_TRUE(parse("ANIMSCRIPT v1\n"
                      "Code Kick StartTime 100 EndTime 900 range 40\n"
                      "StartForceTime 5 StartVerticalAngle -10 EndVerticalAngle 10\n"
                      "StartHorizontalAngle -20 EndHorizontalAngle 20\n"
                      "SoundScriptName kick_snd VerticalAttackForce 42\n"
                      "END StartTime 1\n",
                      s));
    EXPECT_EQ(s.number, 7);
    EXPECT_STREQ(s.code, "Kick");
    EXPECT_EQ(s.start_time, 100);
    EXPECT_EQ(s.end_time, 900);
    EXPECT_EQ(s.range, 40);
    EXPECT_EQ(s.start_force_time, 5);
    EXPECT_EQ(s.start_vertical_angle, -10);
    EXPECT_EQ(s.end_vertical_angle, 10);
    EXPECT_EQ(s.start_horizontal_angle, -20);
    EXPECT_EQ(s.end_horizontal_angle, 20);
    EXPECT_STREQ(s.sound_script, "kick_snd");
    EXPECT_EQ(s.vertical_attack_force, 42);
    // Not given: the defaults.
    EXPECT_EQ(s.gravity_level, 3.0f);
    EXPECT_EQ(s.attack_force, 3000);
    EXPECT_EQ(s.emitter_flag, 0);
    EXPECT_EQ(s.model_slot, 0);
    EXPECT_TRUE(fxres_test::boxes.empty());
}

TEST_F(AnimScrTest, UnknownTokensAndTextsLongerThanTheirField)
{
    AnimScript s;
    const std::string long_name(40, 'x');
    // "Colour" is unknown: it is skipped, and so is its value "red", which
    // is no key either; "7" after "Hue" likewise.
    ASSERT_TRUE(parse("a b Colour red Hue 7 GravityLevel 1.5 Code " + long_name, s));
    EXPECT_EQ(s.gravity_level, 1.5f);
    // Forty characters were given and the field keeps 32 of them.
    EXPECT_EQ(std::strlen(s.code), 32u);
    // The text ends before END: the script ends there.
    ASSERT_TRUE(parse("a b AttackForce 12", s));
    EXPECT_EQ(s.attack_force, 12);
    // An empty text is a valid script. The 12 read just before gives way to the default 3000,
    // which shows that each parse starts from a clean record.
    ASSERT_TRUE(parse("", s));
    EXPECT_EQ(s.attack_force, 3000);
}

TEST_F(AnimScrTest, EmitterBlocks)
{
    AnimScript s;
    // The block has two emitters, each with a name, its integers, a position and two small
    // numbers. Suffix 1 adds the integer C to each emitter and "_default" to the file name.
    ASSERT_TRUE(parse("h h EmitterFlag 1 Suffix 1\n"
                      "E1 smoke A 1 B 2 C 3 X 10 Y 20 Z 30 P 4 Q 5\n"
                      "E2 none A 6 B 7 C 8 X -1 Y -2 Z -3 P 9 Q 10\n"
                      "END",
                      s));
    EXPECT_EQ(s.emitter_flag, 1);
    EXPECT_EQ(s.emitter_suffix, 1);
    EXPECT_STREQ(s.emitters[0].name, "smoke");
    EXPECT_EQ(s.emitters[0].first, 1);
    EXPECT_EQ(s.emitters[0].second, 2);
    EXPECT_EQ(s.emitters[0].third, 3);
    EXPECT_EQ(s.emitters[0].position[2], 30.0f);
    EXPECT_EQ(s.emitters[0].byte2, 5);
    EXPECT_STREQ(s.emitters[1].name, "none");
    EXPECT_EQ(s.emitters[1].position[0], -1.0f);
    EXPECT_EQ(s.emitter_file(0), "smoke_default.TXT");

    // Without the suffix there is no third integer.
    ASSERT_TRUE(parse("h h EmitterFlag 1 Suffix 0\n"
                      "E1 fire A 1 B 2 X 10 Y 20 Z 30 P 4 Q 5\n"
                      "E2 none A 6 B 7 X 1 Y 2 Z 3 P 9 Q 10 END",
                      s));
    // The same record held 3 here after the first parse, so the 0 shows that old emitter values do
    // not linger.
    EXPECT_EQ(s.emitters[0].third, 0);
    EXPECT_EQ(s.emitters[0].position[0], 10.0f);
    EXPECT_EQ(s.emitter_file(0), "fire.TXT");

    // A flag other than 1 has no block.
    ASSERT_TRUE(parse("h h EmitterFlag 2 Range 3 END", s));
    EXPECT_EQ(s.emitter_flag, 2);
    EXPECT_EQ(s.range, 3);
}

TEST_F(AnimScrTest, AttachedModelsRegisterOnceAGoodScriptIsRead)
{
    AnimScript s;
    // The place after At may have several words and ends with its line. Of the word after L just
    // the first character is kept, so "x1" gives 'x'.
    ASSERT_TRUE(parse("h h AttachModel props\\sword.AM1 At right hand grip\nL x1 END", s));
    EXPECT_STREQ(s.attach_name, "right hand grip");
    EXPECT_EQ(s.attach_letter, 'x');
    const ModelSlot* m = model_res.get(s.model_slot);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "MODEL\\props\\sword");
    EXPECT_EQ(m->kind, 'A');
    EXPECT_EQ(m->group, 0);

    // The same model again: the same slot. A refused script registers nothing.
    AnimScript t;
    ASSERT_TRUE(parse("h h AttachModel props\\sword.AM1 At hand\nL y END", t));
    EXPECT_EQ(t.model_slot, s.model_slot);
    const int32_t slots = model_res.count();
    // The shield is named before the bad StartTime, so it must not be registered until the whole
    // text has been read without an error.
    EXPECT_FALSE(parse("h h AttachModel props\\shield.SMO At hand\nL y StartTime soon", t));
    EXPECT_EQ(model_res.count(), slots);
}

TEST_F(AnimScrTest, BadScriptsAreReportedWithTheirLine)
{
    struct Case
    {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"h h\nCode A\nStartTime soon\nEND", "test.txt line 3"},
        {"h h\nAttackForce 99999999999 END", "test.txt line 2"},
        {"h h\n\nGravityLevel heavy", "test.txt line 3"},
        {"h h EmitterFlag 1 Suffix 0\nE1 smoke A 1 B", "test.txt line 2"}, // cut short
        {"h h EmitterFlag", "test.txt line 1"},
        {"h h Code", "test.txt line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Several cases expect the same line number, so a box left over from an earlier case could
        // hide a missing one.
        fxres_test::boxes.clear();
        AnimScript s;
        s.number = 3;
        EXPECT_FALSE(parse(c.text, s));
        // The message looks at the first box only if there is one, since indexing an empty list is
        // undefined.
        EXPECT_TRUE(boxed(c.line)) << (fxres_test::boxes.empty() ? "" : fxres_test::boxes[0]);
        // What is left is an empty script under its number.
        EXPECT_EQ(s.number, 3);
        // The first case has already read "Code A" when it fails, so the code must be cleared
        // again and not merely left unset.
        EXPECT_STREQ(s.code, "");
        EXPECT_EQ(s.attack_force, 3000);
    }
}

TEST_F(AnimScrTest, TheArchiveLoadsSortedAndSkipsTheBadMember)
{
    // Must be written before init reads it. The members are out of order and in mixed case, so
    // that sorting shows, and the bad one stands second, so that the scripts after it show how
    // numbers are given.
    dir.write("RESOURCE/animscr.res",
              archive_bytes::reslx({{"WAVE.TXT", "s v Code wave StartTime 1 END"},
                                    {"BAD.TXT", "s v Code bad\nEndTime later END"},
                                    {"bow.TXT", "s v Code Bow StartTime 2 END"},
                                    {"CLAP.TXT", "s v Code clap StartTime 3 END"}}));
    anim_scr.init();
    EXPECT_TRUE(anim_scr.loaded());
    ASSERT_EQ(anim_scr.count(), 3);
    EXPECT_TRUE(boxed("BAD.TXT line 2"));
    // Positions after sorting by code, without regard to case.
    EXPECT_EQ(anim_scr.find("BOW"), 1);
    EXPECT_EQ(anim_scr.find("clap"), 2);
    EXPECT_EQ(anim_scr.find("Wave"), 3);
    // Positions start at 1, which leaves 0 to mean not found, both for a refused script and for an
    // empty name.
    EXPECT_EQ(anim_scr.find("bad"), 0);
    EXPECT_EQ(anim_scr.find(""), 0);
    // Numbers keep the archive order.
    EXPECT_EQ(anim_scr.get(1)->number, 3);
    EXPECT_EQ(anim_scr.get(3)->number, 1);
    EXPECT_EQ(anim_scr.get(4), nullptr);
    anim_scr.free();
    EXPECT_EQ(anim_scr.count(), 0);
    EXPECT_FALSE(anim_scr.loaded());
}

TEST_F(AnimScrTest, NoArchiveMeansNoScripts)
{
    anim_scr.init();
    // Loaded means that init has run, not that there are scripts. A missing archive is no error
    // and opens no box.
    EXPECT_TRUE(anim_scr.loaded());
    EXPECT_EQ(anim_scr.count(), 0);
    EXPECT_TRUE(fxres_test::boxes.empty());
}

} // namespace
