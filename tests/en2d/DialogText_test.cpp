// Dialog text objects: the two text styles, descriptions in and out, literal
// and resource texts, and editing through the dialog input events.
#include "en2d/DialogText.h"

#include "FontFixture.h"
#include "en2d/DialogDesc.h"
#include "en2d/Font2D.h"
#include "en2d/Layer2D.h"
#include "ilib/CodePage.h"
#include "support/CodePageMode.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace font_fixture;

// A new object does not have this flag, and editing needs it together with the enabled and
// parent-enabled flags, so the tests that type, or that look for a cursor, turn it on themselves.
constexpr uint32_t keyboard = DialogObject::flag_keyboard;

// Keeps one text object with two font entries that share one memory font. The tests set state
// straight on the object's public fields and then call a setter, because a plain field write does
// not reach the inner block by itself. The object is declared last and is therefore destroyed
// first, before the entries and the font it points to.
class DialogTextTest : public ::testing::Test
{
protected:
    Font2D font;
    DialogFontEntry entry;
    DialogFontEntry entry2;
    DialogText t;

    void SetUp() override
    {
        // The code page is shared by the whole program, so it is reset before and after each test;
        // a mode left behind would change how the next test reads its text.
        code_page.reset();
        make_memory_font(font, 1);
        entry.set("std", &font, 0, 0, nullptr, 0, 0);
        // Same font, different entry: checks on block.font tell the two styles apart by the
        // entry's address, not by how the text looks.
        entry2.set("alt", &font, 0, 0, nullptr, 0, 0);
    }
    void TearDown() override
    {
        // The text lets go of its state while the font still exists; releasing the font first
        // would leave the object pointing at a released one.
        t.reset();
        font.release();
        code_page.reset();
    }
    // An editable field at (20, 30), 100 x 60, left and top aligned.
    void make_field(const char* text, uint32_t extra_flags = 0)
    {
        // Writing the array skips the lookup by name, but the block sees the entry only once
        // set_active_set applies the set on the next line.
        t.fonts[0] = &entry;
        t.set_active_set(0);
        // Each corner is packed with x in the low 16 bits and y in the high 16. The second corner
        // is 20 + 100 = 120 and 30 + 60 = 90, so it has to change along with the width and height.
        t.set_geometry(0x55, 20 | 30 << 16, 120 | 90 << 16, 0, 0, 100, 60, 0, 0);
        // Turning all three editing flags on again lets a loop call this for every case, even
        // after the case before cleared one of them.
        t.set_flags_on(DialogObject::flag_enabled | DialogObject::flag_parent_enabled | keyboard |
                       extra_flags);
        // Without wrapping, only the line breaks in the text start new lines, so the indices
        // expected by the cursor tests do not depend on glyph widths.
        t.clear_flags(TextBlock::flag_word_wrap);
        t.block.set_align(TextBlock::align_left | TextBlock::align_top);
        t.set_text(text);
    }
    std::string text() const { return t.get_text() ? t.get_text() : "(none)"; }
    // The codes passed in are Windows virtual keys: 8 backspace, 35 end, 36 home, 37 to 40 left,
    // up, right and down, 46 delete, 65 the letter A. Fields not set here stay zero.
    static KeyStateEvent key(uint8_t vkey, uint32_t state = 0)
    {
        KeyStateEvent e{};
        e.kind = KeyState::ev_key_down;
        e.vkey = vkey;
        e.state = state;
        return e;
    }
    static KeyStateEvent chars(const char* s, uint32_t state = 0)
    {
        KeyStateEvent e{};
        e.kind = KeyState::ev_text;
        e.text = s;
        e.state = state;
        return e;
    }
};

TEST_F(DialogTextTest, ANewObjectIsResetAndTheDestructorLeavesNoBuffer)
{
    EXPECT_EQ(t.get_kind(), 3);
    EXPECT_EQ(t.get_active_set(), 0u);
    EXPECT_EQ(t.colour_at(0), 0xFF000000u);
    EXPECT_EQ(t.colour_at(1), 0xFF000000u);
    EXPECT_EQ(t.font_name(0), nullptr);
    EXPECT_EQ(t.font_name(1), nullptr);
    EXPECT_EQ(t.get_text(), nullptr);
    EXPECT_EQ(t.get_flags(), DialogObject::default_flags);

    {
        DialogText d;
        d.set_text("some text");
        EXPECT_STREQ(d.get_text(), "some text");
        // Dropping the buffer also takes the capacity to 0, so the set_text that follows has to
        // allocate afresh and gives the destructor something to free.
        d.reset();
        EXPECT_EQ(d.get_text(), nullptr);
        EXPECT_EQ(d.block.capacity, 0u);
        d.set_text("again");
    } // the destructor frees the second buffer (the sanitizer checks both)
}

TEST_F(DialogTextTest, ADescriptionsActiveSetIsStoredButTheStyleStaysUntilASetterRuns)
{
    DialogDesc d;
    d.activeFontSet = 1;
    // The second index is the font set. The two colours differ so that the block's colour shows
    // which set was applied last.
    d.fontColors[0][0] = 0xFF0000FF;
    d.fontColors[0][1] = 0xFFFF0000;
    d.fontColors[1][0] = 0x12345678; // the over colour is not this kind's
    d.text = "hello";
    d.lineLimit = 3;
    d.byteLimit = 40;
    // The resource flag is part of the defaults and has to go, because with it set a description's
    // literal text is ignored.
    d.flags = (DialogObject::default_flags & ~DialogObject::flag_text_res) | keyboard;
    d.align2 = TextBlock::align_right;
    d.spacing = {2, 3};
    t.set_desc(d);

    EXPECT_EQ(t.get_active_set(), 1u);
    EXPECT_EQ(t.block.colour, 0xFF0000FFu) << "set 0 stays applied";
    EXPECT_EQ(text(), "hello");
    EXPECT_FALSE(t.has_flags(DialogObject::flag_text_res));
    EXPECT_EQ(t.block.line_limit(), 3u);
    EXPECT_EQ(t.block.byte_limit(), 40u);
    EXPECT_EQ(t.block.get_flags(), d.flags);
    EXPECT_EQ(t.block.align(), TextBlock::align_right);
    EXPECT_EQ(t.spacing(), (TextBlockPoint{2, 3}));

    // The number is the one already stored, yet the call matters: it is the setter that carries
    // colour and font of the set into the block.
    t.set_active_set(1);
    EXPECT_EQ(t.block.colour, 0xFFFF0000u);

    DialogDesc out;
    // A marker value: if get_desc wrote the text field, the last check would no longer find it.
    out.text = "kept";
    t.fonts[0] = &entry;
    t.get_desc(out);
    EXPECT_EQ(out.activeFontSet, 1u);
    EXPECT_EQ(out.fontColors[0][0], 0xFF0000FFu);
    EXPECT_EQ(out.fontColors[0][1], 0xFFFF0000u);
    EXPECT_STREQ(out.fonts[0][0], "std");
    EXPECT_EQ(out.fonts[0][1], nullptr);
    EXPECT_EQ(out.lineLimit, 3u);
    EXPECT_EQ(out.byteLimit, 40u);
    EXPECT_EQ(out.align2, TextBlock::align_right);
    EXPECT_EQ(out.spacing.x, 2);
    EXPECT_EQ(out.spacing.y, 3);
    EXPECT_STREQ(out.text, "kept") << "the literal text is not written back";
}

TEST_F(DialogTextTest, AnActiveSetAboveOneShowsSetOne)
{
    t.fonts[1] = &entry2;
    // The setter limits the number before storing it, so 7 reads back as 1, whereas set_desc below
    // stores 5 as it is.
    t.set_active_set(7);
    EXPECT_EQ(t.get_active_set(), 1u);
    EXPECT_EQ(t.block.font, &entry2);

    // A description may store any number; setters then show set 1.
    DialogDesc d;
    d.activeFontSet = 5;
    t.set_desc(d);
    EXPECT_EQ(t.get_active_set(), 5u);
    t.fonts[1] = &entry2;
    // Active set 5 is shown as set 1, so changing colour 1 applies that set, and the font written
    // just above reaches the block with it.
    t.set_colour_at(1, 0xFF00FF00);
    EXPECT_EQ(t.block.font, &entry2);
    EXPECT_EQ(t.block.colour, 0xFF00FF00u);

    // Sets that do not exist change nothing and answer none.
    t.set_colour_at(2, 0xFFFFFFFF);
    t.set_font_name(9, "std");
    EXPECT_EQ(t.colour_at(2), 0u);
    EXPECT_EQ(t.font_name(9), nullptr);
    EXPECT_EQ(t.colours[0], 0xFF000000u);
    EXPECT_EQ(t.block.colour, 0xFF00FF00u);
}

TEST_F(DialogTextTest, SetColourChangesOnlySetZero)
{
    // A direct write changes only the stored colour; the next line applies it.
    t.colours[1] = 0xFF00FF00;
    t.set_active_set(1);
    // Set 1 is showing, so the new colour waits in set 0 and appears only when that set is made
    // active again.
    t.set_colour(0xFF0000FF);
    EXPECT_EQ(t.colour_at(0), 0xFF0000FFu);
    EXPECT_EQ(t.block.colour, 0xFF00FF00u);
    t.set_active_set(0);
    EXPECT_EQ(t.block.colour, 0xFF0000FFu);
}

TEST_F(DialogTextTest, AnUnknownFontLeavesTheSetWithoutAFont)
{
    t.fonts[0] = &entry;
    t.set_active_set(0);
    // A failed lookup replaces the old entry with null and applies that at once, rather than
    // keeping the font that was there.
    t.set_font_by_name("NoSuchFont");
    EXPECT_EQ(t.fonts[0], nullptr);
    EXPECT_EQ(t.block.font, nullptr);
    EXPECT_EQ(t.font_name(0), nullptr);
}

TEST_F(DialogTextTest, LiteralAndResourceTextsKeepTheFlagAndTheBlockFlagsInStep)
{
    // The flag records that the text comes from a resource even when the key is not found; the
    // entry is then null and the block is empty.
    t.set_text_res("HELPMESSAGE", "NoSuchKey");
    EXPECT_TRUE(t.has_flags(DialogObject::flag_text_res));
    EXPECT_EQ(t.text_entry, nullptr);
    EXPECT_EQ(t.block.char_count(), 0u);
    DialogDesc out;
    // Stale names go in so that the null checks prove get_desc overwrites both fields when there
    // is no entry.
    out.textGroup = "old";
    out.textLabel = "old";
    t.get_desc(out);
    EXPECT_EQ(out.textGroup, nullptr);
    EXPECT_EQ(out.textLabel, nullptr);

    t.set_text("plain");
    EXPECT_FALSE(t.has_flags(DialogObject::flag_text_res));
    EXPECT_EQ(t.block.get_flags(), t.get_flags()) << "the flag change reached the block";
    EXPECT_EQ(text(), "plain");

    DialogDesc d;
    d.flags = DialogObject::default_flags; // has textRes
    d.text = "ignored";
    t.set_desc(d);
    EXPECT_EQ(t.block.char_count(), 0u);
}

TEST_F(DialogTextTest, NumbersAndMoney)
{
    // Style 0 puts negative numbers in parentheses and style 5 uses a minus sign. Money shows two
    // decimals only when there is a fraction: 999.5 gives "999.50" but 1000 gives "1,000". Every
    // value is exact both as a double and in the type it is cast to.
    struct Case
    {
        bool money;
        double value;
        int style;
        const char* expected;
    } cases[] = {
        {false, -1234, 0, "(1,234)"},  {false, -1234, 5, "-1,234"}, {true, 999.5, 0, "999.50"},
        {true, -999.5, 0, "(999.50)"}, {true, 1000, 0, "1,000"},    {true, -1000, 1, "(1,000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Raises the resource flag again on each pass, so the check at the end shows that the
        // number setters clear it.
        t.set_text_res("s", "k");
        if (c.money)
            t.set_money(float(c.value), c.style);
        else
            t.set_int(int32_t(c.value), c.style);
        EXPECT_EQ(text(), c.expected);
        EXPECT_FALSE(t.has_flags(DialogObject::flag_text_res));
    }
}

TEST_F(DialogTextTest, KeysMoveTheCursorAndEdit)
{
    const uint32_t shift = KeyState::shift_held;
    // Without shift the anchor follows the cursor; with shift it stays and a selection grows. Up
    // and down keep the column: 5 is column 1 of the line starting at 4, so up gives 0 + 1 = 1 and
    // down gives 8 + 1 = 9. With a selection, backspace and delete still take one character at the
    // cursor: from cursor 3, backspace removes index 2 and delete removes the break at index 3.
    struct Case
    {
        const char* name;
        uint32_t start_anchor, start_cursor;
        uint8_t vkey;
        uint32_t state;
        const char* text;
        uint32_t anchor, cursor;
    } cases[] = {
        // "abc\ndef\nghi": lines start at 0, 4, 8.
        {"left", 5, 5, 37, 0, "abc\ndef\nghi", 4, 4},
        {"left at 0", 0, 0, 37, 0, "abc\ndef\nghi", 0, 0},
        {"shift left", 5, 5, 37, shift, "abc\ndef\nghi", 5, 4},
        {"right at end", 11, 11, 39, 0, "abc\ndef\nghi", 11, 11},
        {"right", 2, 2, 39, 0, "abc\ndef\nghi", 3, 3},
        {"home", 6, 6, 36, 0, "abc\ndef\nghi", 4, 4},
        {"end of a middle line", 5, 5, 35, 0, "abc\ndef\nghi", 8, 8},
        {"end of the last line", 9, 9, 35, 0, "abc\ndef\nghi", 11, 11},
        {"shift end", 5, 5, 35, shift, "abc\ndef\nghi", 5, 8},
        {"up", 5, 5, 38, 0, "abc\ndef\nghi", 1, 1},
        {"up on the first line", 2, 2, 38, 0, "abc\ndef\nghi", 2, 2},
        {"down", 5, 5, 40, 0, "abc\ndef\nghi", 9, 9},
        {"down on the last line", 9, 9, 40, 0, "abc\ndef\nghi", 9, 9},
        {"backspace with a selection", 1, 3, 8, 0, "ab\ndef\nghi", 1, 2},
        {"delete with a selection", 1, 3, 46, 0, "abcdef\nghi", 1, 3},
        {"a key without an action", 5, 5, 65, 0, "abc\ndef\nghi", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_field("abc\ndef\nghi");
        t.block.move_cursor(c.start_cursor);
        t.block.move_anchor(c.start_anchor);
        // The answer is true even when nothing moves, as with left at 0 or a key without an
        // action: an editable field consumes every key in this table.
        EXPECT_TRUE(t.on_key_down(key(c.vkey, c.state)));
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(t.anchor(), c.anchor);
        EXPECT_EQ(t.cursor(), c.cursor);
    }
}

TEST_F(DialogTextTest, UpKeepsItsLineWhenTheLineSpacingIsOneOrMore)
{
    make_field("abc\ndef\nghi");
    t.set_spacing(0, 1);
    t.block.move_cursor(5);
    t.block.move_anchor(5);
    t.on_key_down(key(38));
    EXPECT_EQ(t.cursor(), 5u);
    t.on_key_down(key(40));
    // Down still changes line with the same spacing, from column 1 of the line at 4 to column 1 of
    // the line at 8.
    EXPECT_EQ(t.cursor(), 9u);
}

TEST_F(DialogTextTest, AnObjectThatIsNotEditableLeavesTheEventsAlone)
{
    // Each case takes away just one of the three flags, which shows that each is needed on its
    // own.
    struct Case
    {
        const char* name;
        uint32_t clear;
    } cases[] = {
        {"no keyboard flag", keyboard},
        {"disabled", DialogObject::flag_enabled},
        {"parent disabled", DialogObject::flag_parent_enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_field("abc");
        t.clear_flags(c.clear);
        t.block.move_cursor(1);
        t.block.move_anchor(1);
        // Backspace at cursor 1 would remove the "a" if it were accepted, so the text check below
        // can really fail.
        EXPECT_FALSE(t.on_key_down(key(8)));
        EXPECT_FALSE(t.on_key_up(key(8)));
        EXPECT_FALSE(t.on_char(chars("x")));
        EXPECT_EQ(text(), "abc");
        EXPECT_EQ(t.cursor(), 1u);
    }
    make_field("abc");
    EXPECT_TRUE(t.on_key_up(key(65)));
}

TEST_F(DialogTextTest, CharactersInsertOrOverwriteAndEnterAddsNothingToAOneLineField)
{
    // The insert state means overwrite, and only for the text kind: at cursor 1 "xy" then replaces
    // "bc", while kind 7 with the same state still inserts. With a limit of one line, leading
    // breaks are dropped and the rest is typed, so "\n\nxy" adds just "xy".
    struct Case
    {
        const char* name;
        uint32_t line_limit;
        const char* typed;
        int kind;
        uint32_t state;
        const char* text;
    } cases[] = {
        {"insert", TextBlock::no_limit, "xy", KeyState::ev_text, 0, "axybc"},
        {"overwrite", TextBlock::no_limit, "xy", KeyState::ev_text, KeyState::insert_on, "axy"},
        {"insert from kind 7", TextBlock::no_limit, "xy", 7, KeyState::insert_on, "axybc"},
        {"enter on one line", 1, "\n", KeyState::ev_text, 0, "abc"},
        {"leading breaks on one line", 1, "\n\nxy", KeyState::ev_text, 0, "axybc"},
        {"enter on two lines", 2, "\n", KeyState::ev_text, 0, "a\nbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_field("abc");
        // make_field does not touch the limit, so every case sets its own, or it would inherit the
        // one before.
        t.set_line_limit(c.line_limit);
        t.block.move_cursor(1);
        t.block.move_anchor(1);
        KeyStateEvent e = chars(c.typed, c.state);
        e.kind = c.kind;
        EXPECT_TRUE(t.on_char(e));
        EXPECT_EQ(text(), c.text);
    }
    make_field("abc");
    // An event without text is consumed but changes nothing.
    EXPECT_TRUE(t.on_char(chars(nullptr)));
    EXPECT_EQ(text(), "abc");
}

TEST_F(DialogTextTest, RelayoutGivesTheBlockTheRectangleAndPointsAreBoxRelative)
{
    make_field("abc");
    EXPECT_EQ(t.block.x, 20);
    EXPECT_EQ(t.block.y, 30);
    EXPECT_EQ(t.block.w, 100);
    EXPECT_EQ(t.block.h, 60);
    // The first character is at 0, 0 although the box sits at 20, 30; callers that draw have to
    // add the box position, as the cursor check in the draw test does.
    EXPECT_EQ(t.point_of(0), (TextBlockPoint{0, 0}));
    EXPECT_EQ(t.index_at(t.point_of(2).x, 0), 2u);
    EXPECT_EQ(t.line_height(), t.block.line_height());
    EXPECT_EQ(t.get_text_extent(), t.block.extent());
}

TEST(DialogTextDraw, AnEditableObjectDrawsItsCursorAndAHiddenOneNothing)
{
    code_page.reset();
    Recording2D rec{0};
    ASSERT_TRUE(rec.started);
    Layer2D::set_top();
    Font2D font;
    make_memory_font(font, 1);
    DialogFontEntry entry;
    entry.set("std", &font, 0, 0, nullptr, 0, 0);
    {
        // The inner scope ends the object's life before the font is released below.
        DialogText t;
        t.fonts[0] = &entry;
        t.set_active_set(0);
        t.set_geometry(0x55, 20 | 30 << 16, 120 | 90 << 16, 0, 0, 100, 60, 0, 0);
        t.block.set_align(TextBlock::align_left | TextBlock::align_top);
        t.set_text("ab");
        t.block.move_cursor(2);

        t.draw();
        // Counted without a cursor, this is the baseline for the next draw. The total over all
        // layers must equal it, so nothing landed in another layer.
        const int text_vertices = rec.vertex_count(Layer2D::top_layer);
        EXPECT_EQ(rec.total_vertices(), text_vertices) << "no cursor without keyboard";

        rec.view.clear_layers();
        t.set_flags_on(keyboard);
        t.draw();
        // The cursor is one quad of four vertices added after the text, so its first corner sits
        // at index text_vertices.
        ASSERT_EQ(rec.vertex_count(Layer2D::top_layer), text_vertices + 4);
        const TextBlockPoint at = t.point_of(2);
        const Recording2D::Vertex corner = rec.vertices(Layer2D::top_layer)[size_t(text_vertices)];
        // Quads start half a pixel before their first pixel, so adding 0.5 gives the pixel back.
        // The cursor stands one pixel to the left of the point for its index.
        EXPECT_FLOAT_EQ(corner.x + 0.5f, float(20 + at.x - 1));
        EXPECT_FLOAT_EQ(corner.y + 0.5f, float(30 + at.y));

        rec.view.clear_layers();
        t.clear_flags(DialogObject::flag_shown);
        t.draw();
        EXPECT_EQ(rec.total_vertices(), 0);
    }
    font.release();
    code_page.reset();
}

} // namespace
