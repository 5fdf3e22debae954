// The drop-down list: setup and layout, entries added and read from entry
// files (bad counts refused), opening, picking and closing with the mouse
// and the keys, wheel and page scrolling, leaving the focus ring, and the
// list box as drawn.
#include "en2d/DDList2D.h"

#include "FontFixture.h"
#include "WidgetSprites.h"
#include "en2d/Button2D.h"
#include "en2d/Font2D.h"
#include "en2d/ScrollBar2D.h"
#include "ilib/Filetxt.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the key data of a Windows key-down message for an extended key such as an arrow: the scan
// code from bit 16 and the extended flag in bit 24. Scan code 0x50 gives 0x01500000.
constexpr intptr_t ext(int scan)
{
    return (intptr_t(scan) << 16) | (intptr_t(1) << 24);
}

// Sets up a list with recorded drawing and logged services. Input, the system font and the focus
// chain are global, so they are prepared before each test and put back after it.
class DDList2DTest : public testing::Test
{
protected:
    Recording2D rec{0};
    RecordingServices services;
    WidgetSprites sheet{
        rec, {{"OPEN", 16, 16}, {"CLOSE", 16, 16}, {"THUMB", 10, 20}, {"TRACK", 16, 40}}};
    uint32_t clock = 1000;

    void SetUp() override
    {
        reset_input();
        font_fixture::make_memory_font(system_font);
        key_focus_chain.set_focus(nullptr);
    }
    void TearDown() override
    {
        reset_input();
        // Wheel movement is cleared separately, so that a test ending with some left over cannot
        // scroll the next test's list.
        input.dz = 0;
        key_focus_chain.set_focus(nullptr);
        system_font.release();
    }

    Button2D* button(const char* name)
    {
        // The caller hands the new button to a list through set_open_button or set_close_button
        // and does not delete it; the list holds it from then on.
        auto* b = new Button2D;
        b->setup(0, 0, &sheet.res, name, nullptr, nullptr, nullptr, 1, 0, 0, 1, 1, 0);
        return b;
    }
    // Header 100..220 x 50..70, four rows of 20 under it (70..150), ten
    // slots, arrow buttons (16 wide) on the right at x 205.
    void make(DDList2D& l, int16_t rows = 4, int16_t slots = 10, bool bar = true)
    {
        l.setup(100, 50, 120, 20, rows, slots, 0, 0, 0, 0, 0, nullptr, nullptr, 0xFF0000FF,
                0xFFFFFFFF, 1, -1, -1, -1, -1, nullptr, nullptr);
        l.set_close_button(button("CLOSE"));
        l.set_open_button(button("OPEN"));
        if (bar)
            l.create_scroll_bar(&sheet.res, "TRACK", &sheet.res, "THUMB", nullptr, nullptr,
                                nullptr);
        l.close();
        for (int i = 0; i < slots; ++i)
            l.add_item(("entry" + std::to_string(i)).c_str());
        // The buttons inside the list ignore the mouse until drawn, so a list must be drawn once
        // before a test can press its arrows.
        frame_draw(l);
    }
    void frame_draw(DDList2D& l)
    {
        l.draw(3, 7);
        l.draw_list(3, 7);
        // The close button shows only while the list is open, so it is drawn here only then.
        if (l.is_open && l.close_button)
            l.close_button->draw(3, 7);
        rec.view.clear_layers();
    }
    int frame(DDList2D& l) { return l.handle_mouse(0, 0, -1, 0, 0, 0, 0); }
    void press(int x, int y)
    {
        clock += 1000;
        mouse_event(input_left_press, x, y, clock);
    }
    void release(int x, int y)
    {
        clock += 10;
        mouse_event(input_left_release, x, y, clock);
    }
    static int load(DDList2D& l, const std::string& text, bool append, uint8_t check = 1)
    {
        Filetxt f;
        f.open_memory(text.data(), int32_t(text.size()));
        return append ? l.append_items(f, check) : l.load_items(f, check);
    }
    static std::vector<std::string> entries(const DDList2D& l)
    {
        std::vector<std::string> out;
        // Walks the whole capacity and not just item_count, so empty slots appear as empty strings
        // and the comparisons also cover what lies behind the last entry.
        for (int i = 0; i < l.capacity; ++i)
            out.push_back(l.item(i));
        return out;
    }
};

TEST_F(DDList2DTest, SetupAndLayoutPlaceHeaderListAndButtons)
{
    DDList2D l;
    make(l);
    EXPECT_EQ(l.ready, 1);
    // The width is the distance between the inclusive edges of a 16 wide sprite, 15. The text gets
    // the rest, 120 - 15 = 105, and the buttons start at 220 - 15 = 205.
    EXPECT_EQ(l.button_width, 15);
    EXPECT_EQ(l.text_width, 105);
    EXPECT_EQ(l.list_box.left, 100);
    EXPECT_EQ(l.list_box.right, 220);
    EXPECT_EQ(l.list_box.top, 70);
    EXPECT_EQ(l.list_box.bottom, 150);
    EXPECT_EQ(l.close_button->rect.x0, 205);
    EXPECT_EQ(l.open_button->rect.y0, 50);
    EXPECT_EQ(l.scroll_bar->rect.x0, 205);
    // The bar's value is the first visible entry: ten slots less four visible rows leaves 6 as the
    // last position.
    EXPECT_EQ(l.scroll_bar->max, 6.0f);
    EXPECT_EQ(l.scroll_bar->thumb_offset_x, 2);
    // More visible rows than slots leaves both as they were: no slots.
    DDList2D bad;
    // Five visible rows cannot be filled from three slots, so the pair is refused and adding an
    // entry fails as well.
    bad.setup(0, 0, 50, 10, 5, 3, 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, -1, -1, -1, -1, nullptr,
              nullptr);
    EXPECT_EQ(bad.capacity, 0);
    EXPECT_EQ(bad.visible_rows, 0);
    EXPECT_EQ(bad.add_item("x"), 0);
    // Set up again with more slots: every one of them can be filled.
    DDList2D again;
    for (int16_t slots : {3, 6}) {
        again.setup(0, 0, 50, 10, 2, slots, 0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, -1, -1, -1,
                    -1, nullptr, nullptr);
        // add_item continues at item_count, so it goes back to 0 to fill from the first slot in
        // each round.
        again.item_count = 0;
        for (int i = 0; i < slots; ++i)
            EXPECT_EQ(again.add_item("entry"), 1);
    }
    EXPECT_STREQ(again.item(5), "entry");
}

TEST_F(DDList2DTest, EntriesFillTheSlotsAndAreCut)
{
    DDList2D l;
    make(l, 2, 3, false);
    EXPECT_EQ(l.item_count, 3);
    EXPECT_EQ(l.add_item("more"), 0) << "full";
    l.item_count = 0;
    // There is room again, so it is the empty text itself that is refused. Longer entries are cut
    // to 32 characters instead.
    EXPECT_EQ(l.add_item(""), 0);
    EXPECT_EQ(l.add_item(std::string(40, 'x').c_str()), 1);
    EXPECT_EQ(std::string(l.item(0)), std::string(32, 'x'));
    EXPECT_EQ(l.set_key(""), 0);
    EXPECT_EQ(l.set_key(std::string(40, 'k').c_str()), 1);
    EXPECT_EQ(std::string(l.key), std::string(32, 'k'));
    l.clear_items();
    EXPECT_EQ(entries(l), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(l.item_count, 1) << "the next slot stays";
    // Null goes back to entry 0. Any other text is shown in place of an entry, which selected
    // marks with -1.
    l.set_text(nullptr);
    EXPECT_EQ(l.selected, 0);
    l.set_text("custom");
    EXPECT_EQ(l.selected, -1);
    EXPECT_STREQ(l.custom_text, "custom");
}

TEST_F(DDList2DTest, EntryFilesLoadAppendAndRefuseBadHeads)
{
    DDList2D l;
    make(l, 2, 3, false);
    l.set_key("COLOURS");
    // Copied before the loop, so that every refused file can be shown to have left the entries as
    // they were.
    const std::vector<std::string> before = entries(l);
    struct Bad
    {
        const char* text;
        bool append;
    };
    // An entry file holds the key on its first line, the count on the second and then the entries.
    // The flag picks between appending and loading.
    const Bad bad[] = {
        {"OTHER\r\n3\r\nred\r\ngreen\r\nblue\r\n", false}, // not the key
        {"COLOURS\r\n-2\r\nred\r\n", false},               // a negative count
        {"COLOURS\r\nmany\r\nred\r\n", false},             // no number
        {"COLOURS\r\n99999\r\nred\r\n", false},            // beyond a list
        {"COLOURS\r\n-1\r\n", true},
        {"COLOURS\r\n1\r\nred\r\n", true}, // the slots are full
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(load(l, b.text, b.append), 0);
        EXPECT_EQ(entries(l), before);
        EXPECT_EQ(l.capacity, 3);
        EXPECT_EQ(l.visible_rows, 2);
    }
    // A load re-makes the slots for its count; empty lines take no slot.
    EXPECT_EQ(load(l, "COLOURS\r\n4\r\nred\r\ngreen\r\n\r\nblue\r\n", false), 1);
    EXPECT_EQ(l.capacity, 4);
    EXPECT_EQ(l.visible_rows, 2) << "at most the rows set up";
    // Four lines are read for the count of 4, one of them empty. Three entries are stored without
    // a gap and the last slot stays empty.
    EXPECT_EQ(entries(l), (std::vector<std::string>{"red", "green", "blue", ""}));
    // A load leaves item_count at 0 even though slots are filled, so an append straight after it
    // would start at the first slot. The test sets 3 to go on behind "blue".
    EXPECT_EQ(l.item_count, 0);
    EXPECT_EQ(l.selected, 0);
    // Without the key check any first line passes; appending fills on.
    l.item_count = 3;
    EXPECT_EQ(load(l, "anything\r\n1\r\ncyan\r\n", true, 0), 1);
    EXPECT_EQ(std::string(l.item(3)), "cyan");
    EXPECT_EQ(load(l, "anything\r\n0\r\n", true, 0), 1);
    // A load of zero leaves no slots.
    EXPECT_EQ(load(l, "COLOURS\r\n0\r\n", false), 1);
    // Zero is a valid count, unlike a negative one: the load succeeds and the slot array is gone.
    EXPECT_EQ(l.capacity, 0);
    EXPECT_EQ(l.items, nullptr);
}

TEST_F(DDList2DTest, HeaderPressOpensArrowOpensOnReleaseAndARowPicks)
{
    DDList2D l;
    make(l);
    press(120, 60); // the header's text
    EXPECT_EQ(frame(l), 1);
    EXPECT_EQ(l.focused, 1);
    EXPECT_EQ(l.is_open, 1);
    // While open, the list's own rectangle reaches down over the rows, from 70 to 150, and the two
    // arrow buttons change places.
    EXPECT_EQ(l.rect.y1, 150);
    EXPECT_EQ(l.close_button->shown, 1);
    EXPECT_EQ(l.open_button->shown, 0);
    release(120, 60);
    // The close button has only just been shown; drawing it makes it take part in the mouse
    // handling of the next frame.
    frame_draw(l);
    frame(l);
    // A press on the second row picks entry 1 and closes in the same frame.
    press(120, 95);
    EXPECT_EQ(frame(l), 1);
    // The rows begin at 70 and are 20 high, so y 95 is (95 - 70) / 20 = row 1. Nothing is
    // scrolled, so row 1 is entry 1.
    EXPECT_EQ(l.selected, 1);
    EXPECT_EQ(l.is_open, 0);
    EXPECT_EQ(l.rect.y1, 70);
    release(120, 95);
    frame_draw(l);
    frame(l);
    // The arrow reports on its release.
    press(210, 55);
    // The arrow buttons are set up in press mode, which reports a click only when the mouse button
    // is let go inside.
    EXPECT_EQ(frame(l), 0);
    EXPECT_EQ(l.is_open, 0);
    release(210, 55);
    EXPECT_EQ(frame(l), 1);
    EXPECT_EQ(l.is_open, 1);
    frame_draw(l);
    // The mouse over a row marks it; a press elsewhere drops the focus and closes.
    mouse_move(150, 135);
    frame(l);
    // (135 - 70) / 20 gives row 3, the last visible one.
    EXPECT_EQ(l.hover_row, 3);
    press(400, 400);
    EXPECT_EQ(frame(l), 0);
    EXPECT_EQ(l.focused, 0);
    EXPECT_EQ(l.is_open, 0);
}

TEST_F(DDList2DTest, WheelAndPageKeysScrollOneRowWithinTheBar)
{
    DDList2D l;
    make(l);
    l.set_rows(4, 10); // scrolling on: the bar runs 0..6
    for (int i = 0; i < 10; ++i)
        l.add_item(("entry" + std::to_string(i)).c_str());
    ASSERT_EQ(l.scroll_bar->enabled, 1);
    press(120, 60);
    frame(l);
    release(120, 60);
    frame(l);
    ASSERT_EQ(l.is_open, 1);
    mouse_move(150, 100);
    // Eight notches down are two more than the six positions of the bar, so the value has to stop
    // at 6.
    for (int i = 0; i < 8; ++i) {
        input.dz = -120;
        frame(l);
        EXPECT_EQ(input.dz, 0) << "the wheel is consumed";
    }
    EXPECT_FLOAT_EQ(l.scroll_bar->value, 6.0f);
    input.dz = 2; // within 3 steps: nothing
    frame(l);
    EXPECT_FLOAT_EQ(l.scroll_bar->value, 6.0f);
    input.dz = 120;
    frame(l);
    // One notch up moves one row, although the wheel value is 120.
    EXPECT_FLOAT_EQ(l.scroll_bar->value, 5.0f);
    // Page Down, then a pick from the scrolled rows.
    clock += 100;
    input.push_event(input_key_press, clock, 0xD1);
    input.process();
    frame(l);
    EXPECT_FLOAT_EQ(l.scroll_bar->value, 6.0f);
    press(120, 75);
    EXPECT_EQ(frame(l), 1);
    // Row 0 is pressed while the bar stands at 6, so the pick is 0 + 6 = 6.
    EXPECT_EQ(l.selected, 6);
}

TEST_F(DDList2DTest, DraggingTheBarPlaysTheSliderSound)
{
    DDList2D l;
    make(l);
    l.set_rows(4, 10);
    press(120, 60);
    frame(l);
    release(120, 60);
    frame(l);
    frame_draw(l);
    // The thumb's position is read right after this draw, so the press below lands on the thumb
    // wherever the bar has placed it.
    l.scroll_bar->draw(3, 7);
    const int16_t ty = l.scroll_bar->thumb->rect.y0;
    press(210, ty + 5);
    EXPECT_EQ(frame(l), 1);
    EXPECT_EQ(services.log.count("sound.sound_play"), 1);
    EXPECT_EQ(services.log.texts_of("sound.sound_play").at(0), "Interf_SliderClicked");
}

TEST_F(DDList2DTest, KeysOpenCloseAndEscapeDropsTheFocus)
{
    DDList2D l;
    make(l);
    l.take_focus();
    ASSERT_EQ(l.focused, 1);
    // Keys are passed straight to the focus handler, with the list as the first argument, so no
    // window or message loop is needed.
    DDList2D::on_focus_event(&l, kf_key_down, 0, ext(0x50)); // Down
    EXPECT_EQ(l.is_open, 1);
    DDList2D::on_focus_event(&l, kf_key_down, 229, ext(0x48)); // the input method's
    // The scan code is the one that closes the list just below. Only the key value 229 differs,
    // and it makes the handler ignore the key.
    EXPECT_EQ(l.is_open, 1);
    DDList2D::on_focus_event(&l, kf_key_down, 0, ext(0x48)); // Up
    EXPECT_EQ(l.is_open, 0);
    DDList2D::on_focus_event(&l, kf_key_down, 0, ext(0x50));
    DDList2D::on_focus_event(&l, kf_key_down, 0, intptr_t(0x01) << 16); // Escape
    EXPECT_EQ(l.focused, 0);
    EXPECT_EQ(l.is_open, 0) << "losing the focus closes the list";
    EXPECT_EQ(key_focus_chain.focused(), nullptr);
}

TEST_F(DDList2DTest, DestroyLeavesTheFocusRing)
{
    // A second receiver stays in the chain, so the test can tell a list that removed itself from a
    // chain that was merely emptied.
    KeyFocusReceiver other;
    other.init(nullptr, nullptr);
    key_focus_chain.add(&other);
    {
        DDList2D l;
        make(l);
        l.set_focus_listed(1);
        // Listing twice must count once: had the list a second entry, the chain would not end with
        // other after the list is gone.
        l.set_focus_listed(1);
        l.take_focus();
        EXPECT_EQ(key_focus_chain.last(), &l.focus_receiver);
    }
    EXPECT_EQ(key_focus_chain.first(), &other);
    EXPECT_EQ(key_focus_chain.last(), &other);
    // The list held the focus when it was destroyed, and the focus passes to the receiver that
    // remains.
    EXPECT_EQ(key_focus_chain.focused(), &other);
    // other is a local object while the chain is global, so it has to leave the chain before the
    // test ends.
    key_focus_chain.remove(&other);
    DDList2D l;
    make(l);
    l.destroy();
    EXPECT_EQ(l.ready, 0);
    EXPECT_EQ(l.items, nullptr);
    EXPECT_EQ(l.close_button, nullptr);
    EXPECT_EQ(l.scroll_bar, nullptr);
    // A destroyed list can still be called: with ready at 0, both the mouse handling and the
    // drawing just return 0.
    EXPECT_EQ(frame(l), 0);
    EXPECT_EQ(l.draw(3, 7), 0);
}

TEST_F(DDList2DTest, TheOpenListDrawsItsBoxHoverRowAndEntries)
{
    DDList2D l;
    make(l, 4, 10, false);
    // draw_list needs the focus: without it the result is 0, as the last check shows. With it a
    // closed list returns 1 even though it draws nothing.
    l.take_focus();
    EXPECT_EQ(l.draw_list(3, 7), 1) << "closed: nothing";
    EXPECT_EQ(rec.primitive_count(3), 0);
    l.open();
    l.hover_row = 1;
    EXPECT_EQ(l.draw_list(3, 7), 1);
    const auto v = rec.vertices(3);
    ASSERT_GE(v.size(), 8u);
    // The box, 10 narrower without scrolling, translucent white.
    EXPECT_EQ(v[0].colour, 0xC8FFFFFFu);
    float right = 0.0f, hover_top = 1e9f, hover_bottom = 0.0f;
    // The box is drawn first, so the first four vertices are its corners. The largest x among them
    // is its right edge, near 220 - 10 = 210.
    for (int i = 0; i < 4; ++i)
        right = std::max(right, v[size_t(i)].x);
    EXPECT_NEAR(right, 210.5f, 0.6f);
    // The hover row: the highlight colour over row 1 (90..110).
    int highlighted = 0;
    for (const auto& vx : v)
        if (vx.colour == 0xFF0000FFu) {
            ++highlighted;
            hover_top = std::min(hover_top, vx.y);
            hover_bottom = std::max(hover_bottom, vx.y);
        }
    // Exactly one rectangle carries the highlight colour. Row 1 spans 70 + 20 = 90 to 110.
    EXPECT_EQ(highlighted, 4);
    EXPECT_NEAR(hover_top, 90.0f, 0.6f);
    EXPECT_NEAR(hover_bottom, 110.0f, 0.6f);
    // Four entries of six glyphs each, two triangles a glyph: box, hover, texts.
    EXPECT_EQ(rec.primitive_count(3), 2 + 2 + 4 * 6 * 2);
    l.drop_focus();
    EXPECT_EQ(l.draw_list(3, 7), 0);
}

TEST_F(DDList2DTest, AnAbsoluteMovePutsTheListUnderTheHeader)
{
    DDList2D l;
    make(l);
    // With the last argument 0 the position is absolute. The header, 20 high, covers 20 to 40, the
    // list starts at 40, and the buttons stand at 10 + 120 - 15 = 115.
    l.move(10, 20, 0, 0, 0);
    EXPECT_EQ(l.header.left, 10);
    EXPECT_EQ(l.header.bottom, 40);
    EXPECT_EQ(l.list_box.top, 40);
    EXPECT_EQ(l.list_box.right, 130);
    EXPECT_EQ(l.close_button->rect.x0, 115);
    EXPECT_EQ(l.scroll_bar->rect.x0, 115) << "the bar moves by the header's distance";
    // The header went up by 30, from 50 to 20, so the bar goes from 70 to 40 and stays level with
    // the list.
    EXPECT_EQ(l.scroll_bar->rect.y0, 40);
    // With the last argument 1 the numbers are distances: the list goes from 40 to 45 and the open
    // button from 20 to 25.
    l.move(5, 5, 0, 0, 1);
    EXPECT_EQ(l.list_box.top, 45);
    EXPECT_EQ(l.open_button->rect.y0, 25);
}

} // namespace
