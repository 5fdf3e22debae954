// Dialog descriptions: the record's defaults, copies and ownership, and
// the entry reader field by field, with the malformed entries it refuses.
#include "en2d/DialogDesc.h"
#include "support/CrLf.h"

#include "en2d/DialogDescReader.h"
#include "en2d/DialogResSets.h"
#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// gtest builds a new fixture for each test, so every test starts with an empty name pool and
// store. Records made in a test body are destroyed before sets, and this order matters because the
// names they hold point into its pool.
class DialogDescTest : public ::testing::Test
{
protected:
    DialogResSets sets;

    void SetUp() override { sets.init(); }

    // Reads one entry of the text into d.
    bool read(const std::string& text, DialogDesc& d)
    {
        Filetxt f;
        // The converted text gets a name so that it lives until read_from has returned; data() of
        // a temporary would dangle right after the open_memory call.
        const std::string bytes = crlf(text);
        f.open_memory(bytes.data(), int32_t(bytes.size()));
        return d.read_from(f, sets);
    }
    // Loads every entry into the store; the store's answer.
    bool load(const std::string& text)
    {
        const std::string bytes = crlf(text);
        return sets.load_desc_memory(bytes.data(), int32_t(bytes.size()));
    }
    // Looks a stored description up by name, in any case, and gives nullptr when the store has
    // none. The pointer is to the store's own record, so the caller must not destroy it.
    const DialogDesc* desc(const char* name)
    {
        DialogDesc* d = nullptr;
        return sets.find_desc(name, d) ? d : nullptr;
    }
};

TEST_F(DialogDescTest, DefaultsOfAFreshRecordAndOfInitDefaults)
{
    DialogDesc d;
    // The record is dirtied first, with no flags, one child and an extra, so that the checks below
    // prove a reset and not just the values a new record starts with.
    d.flags = 0;
    d.add_child(sets.intern("a"));
    d.make_extra();
    d.init_defaults();
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.flags, 0x062002F6u);
    // Both halves of the byte are 5, left (1) plus top (4): the high half holds the attach side
    // and the low half the align side.
    EXPECT_EQ(d.align, 0x55u);
    EXPECT_EQ(d.lineLimit, 0xFFFFFFFFu);
    EXPECT_EQ(d.byteLimit, 0xFFFFFFFFu);
    EXPECT_EQ(d.fontColors[2][1], 0xFF000000u);
    EXPECT_EQ(d.children, nullptr);
    EXPECT_EQ(d.child_count, 0);
    EXPECT_EQ(d.extra, nullptr);
    // destroy leaves the record zeroed, not back at its defaults: the flags and the colours that
    // init_defaults had set are all 0 afterwards.
    d.destroy();
    EXPECT_EQ(d.flags, 0u);
    EXPECT_EQ(d.fontColors[0][0], 0u);
}

TEST_F(DialogDescTest, ACopyOwnsItsChildListAndExtra)
{
    DialogDesc a;
    a.init_defaults();
    a.add_child(sets.intern("one"));
    a.add_child(sets.intern("two"));
    a.make_extra().ex_names[0][0] = sets.intern("pic");
    DialogDesc b(a);
    ASSERT_NE(b.children, a.children);
    ASSERT_NE(b.extra, a.extra);
    // With the source destroyed before the copy is read, a list or extra shared between the two
    // would show up below as freed memory.
    a.destroy();
    ASSERT_EQ(b.child_count, 2);
    EXPECT_STREQ(b.children[0], "one");
    EXPECT_STREQ(b.children[1], "two");
    // The list ends with a null entry behind the last name, so it has to hold child_count + 1
    // pointers.
    EXPECT_EQ(b.children[2], nullptr);
    EXPECT_STREQ(b.extra->ex_names[0][0], "pic");
    // Assigning through a second reference to b reaches the operator with source and target the
    // same object. Freeing the target's list before copying the source's would lose both names
    // here.
    DialogDesc& same = b;
    b = same; // self-assignment keeps the lists
    EXPECT_EQ(b.child_count, 2);
    EXPECT_STREQ(b.children[1], "two");
}

TEST_F(DialogDescTest, TypeNamesSelectTheirKindInAnyCase)
{
    // Three type names share kind 1, and the letter case does not matter. The last two rows pin a
    // match on the whole word: "DialogTexts" is longer than a known name, "Dialog" is only the
    // start of one, and both give 0.
    const struct
    {
        const char* type;
        int32_t kind;
    } cases[] = {
        {"DialogObject", 1},     {"dialogtexture", 1},   {"DIALOGFRAME", 1},
        {"DialogGroup", 2},      {"DialogText", 3},      {"DialogTextScroll", 4},
        {"DialogModel", 5},      {"DialogTrace", 6},     {"DialogSlider", 7},
        {"DialogProgress", 8},   {"DialogPieChart", 9},  {"DialogBarChartH", 10},
        {"DialogBarChartV", 11}, {"DialogBarGraph", 12}, {"DialogLineGraph", 13},
        {"DialogLine", 14},      {"dialogQUAD", 15},     {"DialogTexts", 0},
        {"Dialog", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(DialogDesc::kind_of(c.type), c.kind);
        DialogDesc d;
        // A type of kind 0 is still tried as the name of a stored description. The store is empty
        // in this test, so such an entry must fail.
        EXPECT_EQ(read(std::string(c.type) + " X { }\n", d), c.kind != 0);
        if (c.kind) {
            EXPECT_EQ(d.kind, c.kind);
        }
    }
}

TEST_F(DialogDescTest, EveryPropertyReachesItsField)
{
    DialogDesc d;
    // A property ends with its last value and not with the line, so several may share one line,
    // and "=" and "," separate like blanks.
    ASSERT_TRUE(read("DialogText Label\n"
                     "{\n"
                     "  offset 10 -20\n"
                     "  size= 30, 40\n"
                     "  border 1 2 3 4\n"
                     "  offset2 5 6\n"
                     "  size2 7 8\n"
                     "  border2 -1 -2 -3 -4\n"
                     "  spacing 2 3\n"
                     "  activeTextureSet 1\n"
                     "  texture a0 textureOver a1 textureHold a2 textureDisable a3\n"
                     "  texture2 b0 textureOver2 b1 textureHold2 b2 textureDisable2 b3\n"
                     "  frame c0 frameOver c1 frameHold c2 frameDisable c3\n"
                     "  frame2 d0 frameOver2 d1 frameHold2 d2 frameDisable2 d3\n"
                     "  activeFontSet 1\n"
                     "  fontColor 255 0 0 255\n"
                     "  fontColorOver 1 2 3 4\n"
                     "  fontColorHold2 0x7 256 511 -1\n"
                     "  font f0 fontOver f1 fontHold f2 font2 g0 fontOver2 g1 fontHold2 g2\n"
                     "  text Hello\n"
                     "  textGroup MENU textLabel Title\n"
                     "  lineLimit 3 byteLimit -1\n"
                     "  helptextGroup HELP\n"
                     "  helpTextTitleLabel t helpTextDescLabel u\n"
                     "  helpDisabledTextTitleLabel v helpDisabledTextDescLabel w\n"
                     "  actorModel BOX actorAnim SPIN\n"
                     "  actorPos 1.5 -2 3e1 actorDir 0 0.25 1\n"
                     "  actorScale 2.5\n"
                     "  soundGroup CLICKS\n"
                     "}\n",
                     d));
    EXPECT_EQ(d.kind, 3);
    EXPECT_STREQ(d.name, "Label");
    EXPECT_EQ(d.offset.x, 10);
    EXPECT_EQ(d.offset.y, -20);
    EXPECT_EQ(d.size.x, 30);
    EXPECT_EQ(d.size.y, 40);
    EXPECT_EQ(d.border.left, 1);
    EXPECT_EQ(d.border.bottom, 4);
    EXPECT_EQ(d.offset2.y, 6);
    EXPECT_EQ(d.size2.x, 7);
    EXPECT_EQ(d.border2.top, -2);
    EXPECT_EQ(d.spacing.y, 3);
    EXPECT_EQ(d.activeTextureSet, 1u);
    const char* names[2][4] = {{"a", "b"}, {"c", "d"}};
    // The first index is the state and the second the set, while the keys spell the set as a
    // trailing 2. For state 2 and set 1, textureHold2 gives "b2" and frameHold2 gives "d2".
    for (int set = 0; set < 2; ++set) {
        for (int state = 0; state < 4; ++state) {
            EXPECT_EQ(std::string(d.textures[state][set]),
                      std::string(names[0][set]) + char('0' + state));
            EXPECT_EQ(std::string(d.frames[state][set]),
                      std::string(names[1][set]) + char('0' + state));
        }
        // Fonts have three states, one fewer than textures and frames, as there is no disabled
        // font.
        for (int state = 0; state < 3; ++state)
            EXPECT_EQ(std::string(d.fonts[state][set]),
                      std::string(set ? "g" : "f") + char('0' + state));
    }
    EXPECT_EQ(d.activeFontSet, 1u);
    EXPECT_EQ(d.fontColors[0][0], 0xFF0000FFu); // opaque red as drawn
    // The first number lands in the lowest byte, so 1 2 3 4 packs to 0x04030201. In the same way
    // 0x7 256 511 -1 below is cut to 0, 0, 255 and 255.
    EXPECT_EQ(d.fontColors[1][0], 0x04030201u);
    // Only the low 8 bits of each number; "0x7" is no number past its 0.
    EXPECT_EQ(d.fontColors[2][1], 0xFFFF0000u);
    EXPECT_EQ(d.fontColors[0][1], 0xFF000000u); // untouched default
    EXPECT_STREQ(d.text, "Hello");
    EXPECT_STREQ(d.textGroup, "MENU");
    EXPECT_STREQ(d.textLabel, "Title");
    EXPECT_EQ(d.lineLimit, 3u);
    // The text's -1 is stored as the largest unsigned value, which is also what init_defaults puts
    // there.
    EXPECT_EQ(d.byteLimit, 0xFFFFFFFFu);
    EXPECT_STREQ(d.helptextGroup, "HELP");
    EXPECT_STREQ(d.helpTextTitleLabel, "t");
    EXPECT_STREQ(d.helpTextDescLabel, "u");
    EXPECT_STREQ(d.helpDisabledTextTitleLabel, "v");
    EXPECT_STREQ(d.helpDisabledTextDescLabel, "w");
    EXPECT_STREQ(d.actorModel, "BOX");
    EXPECT_STREQ(d.actorAnim, "SPIN");
    EXPECT_FLOAT_EQ(d.actorPos[0], 1.5f);
    EXPECT_FLOAT_EQ(d.actorPos[2], 30.0f);
    EXPECT_FLOAT_EQ(d.actorDir[1], 0.25f);
    EXPECT_FLOAT_EQ(d.actorScale, 2.5f);
    EXPECT_STREQ(d.soundGroup, "CLICKS");
    // Names are the store's pooled copies.
    EXPECT_EQ(d.textGroup, sets.find_name("menu"));
}

TEST_F(DialogDescTest, WordListsForFlagsAttachAndAlign)
{
    // The align byte adds up sides, left 1, right 2, top 4 and bottom 8, with center as 0; attach
    // fills the high half and align the low one. So top_bottom_right is 2 + 4 + 8 = 0xE and
    // bottom_right is 2 + 8 = 0xA, together 0xEA. A half that is not named keeps its default of 5,
    // as "attach all" shows with 0xF5.
    const struct
    {
        const char* props;
        // The flag words change single bits of the defaults instead of replacing them. In the last
        // row 0x20000 is not among the default bits, so clearing it has no effect.
        uint32_t flags, align, align2;
    } cases[] = {
        {"flagUp Help sound flagDown display", (0x062002F6 | 0x3000000u) & ~0x2u, 0x55, 0},
        {"attach leftRight align left", 0x062002F6, 0x31, 0},
        {"attach all", 0x062002F6, 0xF5, 0},
        {"attach center align center", 0x062002F6, 0x00, 0},
        {"attach top_bottom_right align bottom_right", 0x062002F6, 0xEA, 0},
        {"attach2 bottom align2 top", 0x062002F6, 0x55, 0x84},
        // The list takes every word; an empty list changes only its bits.
        {"attach left top", 0x062002F6, 0x55, 0},
        {"flagDown", 0x062002F6, 0x55, 0},
        {"flagUp mouseMove mouse_size block_input", 0x062002F6 | 0x1E800, 0x55, 0},
        {"flagDown enable keyboard", 0x062002F6 & ~0x20006u, 0x55, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.props);
        DialogDesc d;
        ASSERT_TRUE(read(std::string("DialogObject X { ") + c.props + " }\n", d));
        EXPECT_EQ(d.flags, c.flags);
        EXPECT_EQ(d.align, c.align);
        EXPECT_EQ(d.align2, c.align2);
    }
}

TEST_F(DialogDescTest, TheTokenAfterAWordListIsTheNextKey)
{
    // A word list has no end mark: the reader stops at the first word that does not belong to it
    // and must hand that word on as a key. If "size" were swallowed here, the 4 behind it would be
    // taken for a key and the entry would be refused.
    DialogDesc d;
    ASSERT_TRUE(
        read("DialogObject X\n{\n  flagUp sound size 4 5\n  align right offset 1 2\n}\n", d));
    EXPECT_EQ(d.flags & 0x2000000u, 0x2000000u);
    EXPECT_EQ(d.size.x, 4);
    // Only the low half changes, from 5 to 2 for right; the attach half keeps its default.
    EXPECT_EQ(d.align, 0x52u);
    EXPECT_EQ(d.offset.y, 2);
}

TEST_F(DialogDescTest, SeparatorsCommentsAndNumbers)
{
    DialogDesc d;
    ASSERT_TRUE(read("# a file comment\n"
                     "DialogObject # after the type\n"
                     "  X\n"
                     "# before the brace\n"
                     "{\n"
                     "  offset 7,8\n"
                     "# between properties\n"
                     "  size=9:x\n"
                     "  child { a # b }\n"
                     "}\n",
                     d));
    EXPECT_EQ(d.offset.x, 7);
    EXPECT_EQ(d.offset.y, 8);
    // "size=9:x" splits at "=" and ":" into the key and two values, of which only the first is a
    // number.
    EXPECT_EQ(d.size.x, 9);
    EXPECT_EQ(d.size.y, 0); // no number reads as 0
    // Inside a child list a comment is read as names.
    ASSERT_EQ(d.child_count, 3);
    EXPECT_STREQ(d.children[1], "#");
    EXPECT_STREQ(d.children[2], "b");
}

TEST_F(DialogDescTest, ExtraKeysWithAndWithoutTheSetDigit)
{
    DialogDesc d;
    // Two extra blocks fill one record, so the second adds to the first and drops nothing. The
    // digit behind a key counts sets from 1 and the index from 0; a key without a digit means set
    // 1.
    ASSERT_TRUE(read("DialogSlider S\n{\n"
                     "  extra { textureEx one textureEx1 two frameDisableEx8 last\n"
                     "          textureOverEx3 three borderEx 1 2 3 4 borderEx8 -5 6 7 8 }\n"
                     "  extra { frameEx2 more }\n"
                     "}\n",
                     d));
    ASSERT_NE(d.extra, nullptr);
    EXPECT_STREQ(d.extra->ex_names[0][0], "two"); // the same slot, the last wins
    // The rows of the frame states follow the four texture rows: frameEx is row 4 and
    // frameDisableEx row 7. Set 8 is index 7.
    EXPECT_STREQ(d.extra->ex_names[7][7], "last");
    EXPECT_STREQ(d.extra->ex_names[1][2], "three");
    EXPECT_STREQ(d.extra->ex_names[4][1], "more");
    // Borders have no state, so they are indexed by set alone.
    EXPECT_EQ(d.extra->ex_borders[0].left, 1);
    EXPECT_EQ(d.extra->ex_borders[0].bottom, 4);
    EXPECT_EQ(d.extra->ex_borders[7].left, -5);
}

TEST_F(DialogDescTest, MalformedEntriesFail)
{
    // A value that is no number reads as 0 and does not fail by itself. "offset 1 }" fails because
    // the brace is used up as the second value, after which the text ends with the entry still
    // open. An extra key takes exactly one digit, so 12 is no set either.
    const char* cases[] = {
        "",                                          // no head
        "Unknown X { }",                             // neither a type nor a description
        "DialogObject X offset 1 2 }",               // no "{"
        "DialogObject X { offset 1 2",               // the text ends before "}"
        "DialogObject X { offset 1 }",               // a value missing: "}" read as a number
        "DialogObject X { colour 1 2 3 4 }",         // no such key
        "DialogObject X { child a b }",              // a child list without "{"
        "DialogObject X { child { a b",              // nor its "}"
        "DialogObject X { extra { textureEx0 a } }", // sets are 1..8
        "DialogObject X { extra { textureEx9 a } }",
        "DialogObject X { extra { textureEx12 a } }",
        "DialogObject X { extra { offset 1 2 } }",
        "DialogObject X { extra { borderEx3 1 2 3 } }",
        "DialogObject X { fontColor 1 2 3 }",
        "DialogObject X { actorPos 1 2 }",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        DialogDesc d;
        EXPECT_FALSE(read(std::string(c) + "\n", d));
    }
}

TEST_F(DialogDescTest, ABaseDescriptionIsCopiedThenItsOwnPropertiesApply)
{
    // The head "base" is no type name but, in any case, the name of a stored description. The copy
    // is made while the second entry is read, so the base has to come earlier in the text.
    ASSERT_TRUE(load("DialogGroup Base\n{\n  flagUp sound\n  size 100 50\n  texture pic\n"
                     "  child { A B }\n  extra { textureEx2 x }\n}\n"
                     "base Derived\n{\n  size 10 5\n  child { C }\n}\n"));
    const DialogDesc* base = desc("Base");
    const DialogDesc* derived = desc("DERIVED");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->kind, 2);
    EXPECT_STREQ(derived->name, "Derived");
    EXPECT_EQ(derived->flags & 0x2000000u, 0x2000000u);
    EXPECT_EQ(derived->size.x, 10);
    EXPECT_STREQ(derived->textures[0][0], "pic");
    // A child list adds to the inherited one, A B plus C, while a plain property such as size
    // replaces the base's value.
    ASSERT_EQ(derived->child_count, 3);
    EXPECT_STREQ(derived->children[2], "C");
    // The base keeps its own two children and its own extra.
    EXPECT_EQ(base->child_count, 2);
    // Both lists are held by records in the store at once; a shared one would have given the base
    // the third child too.
    EXPECT_NE(base->children, derived->children);
    EXPECT_NE(base->extra, derived->extra);
    EXPECT_STREQ(derived->extra->ex_names[0][1], "x");
}

TEST_F(DialogDescTest, EqualInlineTextsShareOneCopyAndAnEmptyOneHasNone)
{
    ASSERT_TRUE(load("DialogText A { text Same }\nDialogText B { text Same }\n"
                     "DialogText C { text Other }\n"));
    EXPECT_EQ(desc("A")->text, desc("B")->text);
    EXPECT_NE(desc("A")->text, desc("C")->text);
    EXPECT_EQ(sets.add_unnamed_text("", 0), nullptr);
    TextCollection::Entry* e = nullptr;
    // "Other" has the key 2 as the second distinct text: the repeat of "Same" in B used up no
    // number.
    ASSERT_TRUE(sets.texts.find("Unnammed", "2", e));
    EXPECT_STREQ(e->text, "Other");
}

TEST_F(DialogDescTest, AVeryLongChildListIsRefused)
{
    std::string text = "DialogGroup G { child {";
    // The loop runs to max_children inclusive and so writes one name more than the reader takes.
    for (int i = 0; i <= DialogDescReader::max_children; ++i)
        text += " c";
    text += " } }\n";
    DialogDesc d;
    EXPECT_FALSE(read(text, d));
    // The names up to the limit stay in the record after the refusal, so a failed read may leave
    // it partly filled.
    EXPECT_EQ(d.child_count, DialogDescReader::max_children);
}

} // namespace
