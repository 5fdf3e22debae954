// Animation groups from member tables written here: the code conversions,
// the member fields and their look-ups, the stepwise load with its cursor,
// and what a release in the middle gives back.
#include "FxResFixture.h"

#include "enfx/AnimGrp.h"

namespace {

using fxres_test::FxResTest;
using fxres_test::pad;

// One row of a member table, in the order of its columns except for the unnamed first one, which
// row() leaves blank.
struct Member
{
    std::string state, type, prop, def;
    int v1, v2, v3;
    std::string file, anim, script, sound1;
    int v4;
    std::string sound2;
    int v5;
    char flag;
};

std::string num(int v)
{
    // The text must fit four characters, so v may run from -999 to 9999. A longer one would make
    // the unsigned 4 - size wrap round to a huge padding length.
    const std::string s = std::to_string(v);
    return std::string(4 - s.size(), ' ') + s;
}

std::string row(const Member& m)
{
    // The columns have fixed widths and no separators: 32 + 8 + 32 + 8 + 8 + 3 * 4 + 3 * 32 + 8 +
    // 4 + 8 + 4 + 1 = 221, the row width that write_groups declares. Changing one width here means
    // changing that number too.
    return pad("", 32) + pad(m.state, 8) + pad(m.type, 32) + pad(m.prop, 8) + pad(m.def, 8) +
           num(m.v1) + num(m.v2) + num(m.v3) + pad(m.file, 32) + pad(m.anim, 32) +
           pad(m.script, 32) + pad(m.sound1, 8) + num(m.v4) + pad(m.sound2, 8) + num(m.v5) +
           std::string(1, m.flag);
}

class AnimGrpTest : public FxResTest
{
protected:
    void SetUp() override
    {
        FxResTest::SetUp();
        // The names that member rows can resolve: a sound STEP with answer 4 and a model type MAN
        // with answer 2. Other names count as unknown.
        sounds.rows["STEP"] = 4;
        model_types.types["MAN"] = 2;
    }

    void write_groups(const std::vector<Member>& human, const std::vector<Member>& dog = {})
    {
        std::vector<std::string> h, d;
        for (const Member& m : human) {
            h.push_back(row(m));
        }
        for (const Member& m : dog) {
            d.push_back(row(m));
        }
        // A group row is 32 characters of name, 8 of member table and 4 extra, 44 in all. Call
        // this before anim_res.init, which reads the tables.
        write_set({{"ANIMATE",
                    44,
                    {pad("human", 32) + pad("HUM", 8) + "abcd",
                     pad("Dog", 32) + pad("DOGS", 8) + "    "}},
                   {"HUM", 221, h},
                   {"DOGS", 221, d}});
    }
};

TEST(AnimGrpCodes, Conversions)
{
    struct Case
    {
        const char* text;
        int32_t state, prop, def;
    };
    // Each text goes through all three parsers, which judge it separately. STANDX has no state but
    // still property 7, as even ST does. After a D the second letter decides: DR is 6, DA and a
    // plain D are 5, DE is 0. Capitals matter, so stand2 gives nothing.
    const Case cases[] = {
        {"J", 2, 0, -1},      {"STAND2", 1, 7, -1}, {"STANDX", 0, 7, -1}, {"ST", 0, 7, -1},
        {"SWIM3", 5, 7, -1},  {"SWIM1", 3, 7, -1},  {"SWIM4", 6, 7, -1},  {"SWIM5", 0, 7, -1},
        {"stand2", 0, 0, -1}, {"DR", 0, 6, 0},      {"DE", 0, 0, 0},      {"DA", 0, 5, 0},
        {"D", 0, 5, 0},       {"F", 0, 1, -1},      {"C", 0, 2, -1},      {"B", 0, 3, -1},
        {"L", 0, 4, -1},      {"", 0, 0, -1},       {"x", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AnimGrp::parse_state_code(c.text), c.state);
        EXPECT_EQ(AnimGrp::parse_prop_code(c.text), c.prop);
        EXPECT_EQ(AnimGrp::parse_default_code(c.text), c.def);
    }
}

TEST_F(AnimGrpTest, MembersAndTheirLookUps)
{
    write_groups(
        {{"J", "man", "DR", "D", 1, -2, 3, "WALK", "Walk1", "", "STEP", 5, "ts_Hit", 6, ' '},
         {"SWIM2", "WOMAN", "", "", 0, 0, 0, "walk", "Walk2", "", "", 0, "NOPE", 0, '0'},
         {"", "", "", "", 0, 0, 0, "", "", "", "", 0, "", 0, 'x'}});
    anim_res.init();
    ASSERT_EQ(anim_res.group_count(), 2);
    // Sorted by name; numbers stay the rows'.
    EXPECT_EQ(anim_res.find_name("DOG"), 1);
    EXPECT_EQ(anim_res.find_name("Human"), 2);
    EXPECT_EQ(anim_res.find_name("cat"), 0);
    // Position 2 after sorting, because Dog comes before human, yet number 1, because human is the
    // first row.
    AnimGrp& g = *anim_res.group(2);
    EXPECT_EQ(g.number, 1);
    EXPECT_STREQ(g.table, "HUM");
    EXPECT_STREQ(g.extra, "abcd");
    ASSERT_EQ(g.members.size(), 3u);

    const AnimMember& a = g.members[0];
    EXPECT_EQ(a.state_code, 2);
    EXPECT_EQ(a.model_type, 2);
    EXPECT_EQ(a.prop_code, 6);
    EXPECT_EQ(a.default_code, 0);
    EXPECT_EQ(a.value2, -2);
    EXPECT_STREQ(a.anim, "Walk1");
    EXPECT_EQ(a.sound1, 4);
    EXPECT_STREQ(a.sound1_name, "STEP");
    EXPECT_EQ(a.value4, 5);
    // A name such as ts_Hit gets a fixed code of its own instead of an answer from the sound
    // table.
    EXPECT_EQ(a.sound2, AnimGrp::ts_sound);
    EXPECT_EQ(a.value5, 6);
    EXPECT_EQ(a.flag, 0);

    const AnimMember& b = g.members[1];
    EXPECT_EQ(b.model_type, 0); // unknown type
    EXPECT_EQ(b.sound2, -1);    // unknown sound: the table's answer
    // Both a blank and '0' mean unset, while the 'x' of the third member gives 1.
    EXPECT_EQ(b.flag, 0);
    // Two members of one file share one entry of folder ANIM\.
    EXPECT_EQ(a.entry, b.entry);
    ASSERT_NE(a.entry, 0);
    EXPECT_STREQ(anim_res.get_slot(a.entry)->folder, "ANIM\\");
    // A member without a file has no entry, and 0 says so. The count of 1 below confirms that it
    // registered nothing.
    EXPECT_EQ(g.members[2].entry, 0);
    EXPECT_EQ(g.members[2].flag, 1);
    EXPECT_EQ(anim_res.count(), 1);
}

TEST_F(AnimGrpTest, AnEmptyGroupIsReadyInThreeSteps)
{
    write_groups({});
    anim_res.init();
    AnimGrp& g = *anim_res.group(anim_res.find_name("human"));
    EXPECT_EQ(g.add_ref(), 1);
    EXPECT_FALSE(g.is_ready());
    // The stages are walked even with no members to take, so two steps are not enough and the
    // third one makes the group ready.
    g.load_step();
    g.load_step();
    EXPECT_FALSE(g.is_ready());
    g.load_step();
    EXPECT_TRUE(g.is_ready());
    EXPECT_EQ(g.release(), 0);
}

TEST_F(AnimGrpTest, ReleasingWhileTakingGivesBackWhatWasTaken)
{
    write_groups({{"", "", "", "", 0, 0, 0, "A1", "", "", "", 0, "", 0, ' '},
                  {"", "", "", "", 0, 0, 0, "A2", "", "", "", 0, "", 0, ' '},
                  {"", "", "", "", 0, 0, 0, "A3", "", "", "", 0, "", 0, ' '}});
    anim_res.init();
    AnimGrp& g = *anim_res.group(anim_res.find_name("human"));
    // A clock that spends the budget on every member: one member a step.
    static uint32_t now;
    now = 0;
    const auto clock = AnimGrp::clock;
    AnimGrp::clock = [] { return now += 6; };
    g.add_ref();
    g.load_step(); // wanted -> taking
    g.load_step(); // takes A1
    g.load_step(); // takes A2
    ASSERT_EQ(g.state, AnimGrp::taking);
    EXPECT_EQ(anim_res.get_slot(g.members[0].entry)->refs, 1);
    EXPECT_EQ(anim_res.get_slot(g.members[1].entry)->refs, 1);
    // A3 has not been reached. The release below must give back two references and leave this
    // count at 0, not lower it.
    EXPECT_EQ(anim_res.get_slot(g.members[2].entry)->refs, 0);
    EXPECT_EQ(g.release(), 0);
    for (const AnimMember& m : g.members) {
        const AnimEntry& e = *anim_res.get_slot(m.entry);
        EXPECT_EQ(e.refs, 0) << m.file;
        EXPECT_EQ(e.state, AnimEntry::idle) << m.file;
        EXPECT_FALSE(e.def) << m.file;
    }
    // A group that nobody holds counts as ready. The cursor is back at 0, so a later load begins
    // with the first member again.
    EXPECT_TRUE(g.is_ready());
    EXPECT_EQ(g.next, 0);
    AnimGrp::clock = clock;
}

TEST_F(AnimGrpTest, NarrowMemberRowsAreRefused)
{
    // The table declares rows of 100 characters where a member needs 221. The group itself stays,
    // without members, and the error box names the table.
    write_set({{"ANIMATE", 44, {pad("human", 32) + pad("HUM", 8) + "    "}},
               {"HUM", 100, {pad("x", 100)}}});
    anim_res.init();
    ASSERT_EQ(anim_res.group_count(), 1);
    EXPECT_TRUE(anim_res.group(1)->members.empty());
    EXPECT_TRUE(fxres_test::boxed("HUM"));
}

} // namespace
