// Scroll lists on a window made in the test: the arrows' auto-repeat on the
// frame clock, the wheel, the slider's and arrows' visibility, rows that
// take the slider's place, the selected row of ScrollListB, row widths,
// reused rows, and layouts that would divide by zero.
#include "MenuFixture.h"

#include "dialog/DialogSlider.h"
#include "menu/i_combobox.h"
#include "menu/i_listrecord.h"
#include "menu/i_scrolllist.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace menu_test;

// A table of the open boxes' size: 256 slots.
NamedRecord::TextSlot row_texts[NamedRecord::slot_count] = {"one", "two", "three", "four"};
// Counts the calls of make_row and is reset in SetUp, so a test can tell rows that were reused
// from rows made anew.
int rows_made = 0;

// Handed to init() as the row maker; the list calls it when it needs a row for a new place. The
// record takes its controls from the description "Row" and its text from the slot at its own
// index, so the third row reads "three".
ListRecord* make_row(Menu&)
{
    ++rows_made;
    auto* r = new NamedRecord;
    r->set_dialog_name("Row");
    r->set_user_data(row_texts);
    return r;
}

// Rows of a long list whose texts change under them.
NamedRecord::TextSlot long_texts[NamedRecord::slot_count] = {};

// The rows asked whether they are selected, with the owner they asked for.
std::vector<std::pair<int32_t, void*>> asked_rows;

// Notes which row asked and with which owner, and answers no, so that no row counts as selected.
bool ask_selected(void* owner, int32_t row)
{
    asked_rows.emplace_back(row, owner);
    return false;
}

// Differs from make_row in two ways: its texts are rewritten while the rows exist, and its rows
// ask ask_selected whether they are selected.
ListRecord* make_long_row(Menu&)
{
    auto* r = new NamedRecord;
    r->set_dialog_name("Row");
    r->set_user_data(long_texts);
    r->is_selected = ask_selected;
    return r;
}

// The drop-down boxes' row keeps the size it was made with.
ListRecord* make_combo_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("Row");
    r->set_user_data(combo_box_texts);
    return r;
}

// Puts two scroll lists side by side in one parent dialog, each with its own slider and arrows.
// Rows are 20 high in a window 100 high, so five rows just fit and the sixth overflows, the edge
// that several tests work at. A test sets the row count, then calls tick(), which fills rows and
// shows or hides the slider, or has process() run in the menu pass to handle input. Results are
// read from the slider's value and the position of the space, the control that holds the rows and
// moves inside the window.
class ScrollListTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        rows_made = 0;
        // A window with a list of rows 20 high in a 200 x 100 window.
        for (const char* w : {"ListA", "ListB"}) {
            const std::string n = w;
            names_.push_back(n + "Parent");
            names_.push_back(n + "Slider");
            names_.push_back(n + "Up");
            names_.push_back(n + "Down");
        }
        group("Lists", {"ListA", "ListB"}, 0, 0, 1024, 768);
        window("ListA", 100);
        window("ListB", 500);
        // The space starts without height and takes on that of its rows: 0 for none, 100 for five.
        // Scrolling moves it up behind the window.
        group("STD_Scroll_Space", {}, 0, 0, 200, 0);
        group("Row", {"RowTexture", "RowText"}, 0, 0, 200, 20);
        add(1, "RowTexture", 0, 0, 20, 20);
        add(3, "RowText", 20, 0, 180, 20);
        // Creates the controls from the descriptions, so every description has to be added before
        // this.
        owner = dialog_manager.create_from_desc("Lists", 0);
        ASSERT_NE(owner, 0u);
        a = bind(list_a, "ListA");
        b = bind(list_b, "ListB");
    }
    void TearDown() override
    {
        // The rows are dropped while the dialogs they belong to still exist; the base fixture goes
        // last.
        list_a.clear();
        list_b.clear();
        MenuTest::TearDown();
    }
    // Lays out a list 240 wide: the rows take the left 200, and a strip 20 wide at 210 holds the
    // slider between the two arrows.
    void window(const char* n, int32_t x)
    {
        const std::string s = n;
        group(n, {names(s + "Parent"), names(s + "Slider"), names(s + "Up"), names(s + "Down")}, x,
              100, 240, 100);
        group(names(s + "Parent"), {"STD_Scroll_Space"}, 0, 0, 200, 100);
        DialogDesc& slider = add(7, names(s + "Slider"), 210, 20, 20, 60);
        slider.size2 = {0, 0};
        add(1, names(s + "Up"), 210, 0, 20, 20);
        add(1, names(s + "Down"), 210, 80, 20, 20);
    }
    const char* names(const std::string& n)
    {
        for (const std::string& s : names_)
            if (s == n)
                return s.c_str();
        return names_.emplace_back(n).c_str();
    }
    uint32_t control(uint32_t in, const std::string& n) { return Menu::find_in(in, n.c_str()); }
    uint32_t bind(ScrollList& list, const std::string& n)
    {
        const uint32_t w = control(owner, n);
        // The controls are looked up inside this list's own window, and that window's handle is
        // returned for tests that need its place or its parts.
        list.init(make_row, control(w, n + "Parent"), control(w, n + "Slider"),
                  control(w, n + "Up"), control(w, n + "Down"), 0, 0, 0);
        list.set_style(ScrollList::style_vertical_bar);
        return w;
    }
    // -1 means that the slider was not found, a value no test expects.
    static float slider_y(uint32_t slider)
    {
        DialogSlider* s = nullptr;
        float x = 0.0f, y = -1.0f;
        if (dialog_manager.find_slider(slider, s))
            s->get_value(x, y);
        return y;
    }
    // 0 with the list at its top, and negative once it is scrolled down.
    static int32_t space_y(const ScrollList& list)
    {
        int32_t x = 0, y = 0;
        if (DialogObject* s = Menu::object_of(list.space))
            s->get_position(x, y);
        return y;
    }
    static bool shown(uint32_t control)
    {
        DialogObject* o = Menu::object_of(control);
        return o && o->has_flags(DialogObject::flag_shown);
    }
    // Both lists processed each frame in the menus' pass, A first.
    void drive()
    {
        // Only registers the calls; they run in each later frame, after the frame's input has been
        // taken in.
        in_menu_pass([this] {
            list_a.process();
            list_b.process();
        });
    }

    std::deque<std::string> names_;
    uint32_t owner = 0, a = 0, b = 0;
    ScrollList list_a, list_b;
};

TEST_F(ScrollListTest, AHeldArrowStepsOnThePressThenEvery50msAfter330)
{
    list_a.set_row_count(20);
    std::vector<uint32_t> steps;
    float last = slider_y(list_a.vslider);
    in_menu_pass([&] {
        // The slider is read straight after process() and the time is noted only on a change, so
        // steps holds the time of each frame in which the list scrolled.
        list_a.process();
        const float y = slider_y(list_a.vslider);
        if (y != last)
            steps.push_back(FrameDriver::now());
        last = y;
    });
    frames.frame();
    const uint32_t t = FrameDriver::now();
    ASSERT_TRUE(frames.hold("ListADown"));
    frames.frame(100); // 1000 ms held
    frames.release();
    // Further frames after the release, in which a step that came too late would still be
    // recorded.
    frames.frame(5);
    std::vector<uint32_t> expected = {t};
    // Frames are 10 ms apart, so the first repeat falls at t + 340, the first frame past 330 ms.
    // Steps of 50 up to t + 990 make 14 repeats; with the press that is 15 steps of one row, and
    // the slider ends at 15 * 20 = 300.
    for (uint32_t at = t + 340; at <= t + 990; at += 50)
        expected.push_back(at);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(slider_y(list_a.vslider), float(expected.size()) * 20.0f);

    // A frame late by more than 100 ms restarts the repeat from its time.
    steps.clear();
    ASSERT_TRUE(frames.hold("ListAUp"));
    // Holds for 400 ms, past the first delay, so that the arrow is already repeating when the gap
    // comes.
    frames.frame(40);
    steps.clear();
    frames.skip(150);
    const uint32_t late = FrameDriver::now();
    // These frames run from late to late + 50. The gap of 150 ms is not made up with three steps:
    // one falls at late and the next a full 50 ms after it.
    frames.frame(6);
    frames.release();
    frames.frame();
    EXPECT_EQ(steps, (std::vector<uint32_t>{late, late + 50}));
}

TEST_F(ScrollListTest, AWheelNotchScrollsTheListUnderThePointerByOneRowOnly)
{
    list_a.set_row_count(20);
    list_b.set_row_count(20);
    drive();
    // Both directions are needed because list_a is processed first: over A it must use the notch
    // up before list_b runs, and over B it must leave the notch alone.
    for (const auto& [over, moved, still] :
         {std::tuple{&a, &list_a, &list_b}, {&b, &list_b, &list_a}}) {
        SCOPED_TRACE(over == &a ? "over A" : "over B");
        DialogObject* w = Menu::object_of(*over);
        ASSERT_NE(w, nullptr);
        frames.move(w->rect.x1 + 50, w->rect.y1 + 50);
        // A frame passes between the move and the wheel, so the pointer is already over the window
        // when the notch arrives.
        frames.frame();
        const float before_moved = slider_y(moved->vslider);
        const float before_still = slider_y(still->vslider);
        // One notch towards the user, which scrolls down.
        frames.wheel(-120);
        frames.frame();
        EXPECT_EQ(slider_y(moved->vslider), before_moved + 20.0f);
        EXPECT_EQ(slider_y(still->vslider), before_still);
        // Only the sign is checked, as the slider's value and the space's offset are on different
        // scales.
        EXPECT_LT(space_y(*moved), 0);
        EXPECT_EQ(input.dz, 0);
    }
}

TEST_F(ScrollListTest, TheSliderAndArrowsShowOnlyWhileTheRowsOverflow)
{
    // Starts with rows and then takes them away, so the space has to shrink back to 0 and not
    // merely stay there.
    list_a.set_row_count(3);
    list_a.set_row_count(0);
    list_a.tick(nullptr);
    EXPECT_FALSE(shown(list_a.vslider)) << "no rows";
    EXPECT_FALSE(shown(list_a.up_button));
    EXPECT_FALSE(shown(list_a.down_button));
    // With no rows the slider is out of sight, but this mark stays 0; below, five rows that fit
    // set it to 1.
    EXPECT_EQ(list_a.vslider_hidden, 0);
    // h starts at 7, so that a call which writes nothing cannot pass for a height of 0.
    int32_t w = 0, h = 7;
    Menu::object_of(list_a.space)->get_size(w, h);
    EXPECT_EQ(h, 0);

    list_a.set_row_count(5); // exactly as tall as the window
    list_a.tick(nullptr);
    EXPECT_FALSE(shown(list_a.vslider));
    EXPECT_EQ(list_a.vslider_hidden, 1);
    EXPECT_EQ(list_a.vslider_width, 20);
    DialogSlider* bar = nullptr;
    ASSERT_TRUE(dialog_manager.find_slider(list_a.vslider, bar));
    // Gives the slider a value although nothing can scroll; relayout() must not move the space by
    // it.
    bar->set_value(0.0f, 60.0f);
    list_a.relayout();
    EXPECT_EQ(space_y(list_a), 0) << "a list that fits stays at the top";

    // Six rows are 120 high in a window of 100, the first count that overflows.
    list_a.set_row_count(6);
    list_a.tick(nullptr);
    EXPECT_TRUE(shown(list_a.vslider));
    EXPECT_TRUE(shown(list_a.up_button));
    EXPECT_TRUE(shown(list_a.down_button));
}

TEST_F(ScrollListTest, ComboRowsTakeTheHiddenSlidersPlaceOnceAndGiveItBack)
{
    // The combo box takes over this list's controls, so the list first gives up its own rows.
    list_a.clear();
    ComboBox box;
    const uint32_t w = a;
    // This init() takes its three numbers before the controls, the other way round from the one in
    // ScrollList.
    box.init(make_combo_row, 0, 0, 0, control(w, "ListAParent"), control(w, "ListASlider"),
             control(w, "ListAUp"), control(w, "ListADown"));
    auto widths = [&] {
        int32_t pw = 0, ph = 0, rw = 0, rh = 0;
        Menu::object_of(box.parent)->get_size(pw, ph);
        ListRecord* r = nullptr;
        if (box.get_row(0, r))
            r->get_size(rw, rh);
        return std::pair{pw, rw};
    };
    // Five rows fit, so the slider is hidden and its width of 20 goes to the window and the rows:
    // 200 + 20 = 220.
    for (int i = 0; i < 5; ++i)
        box.add_item("item");
    // On the second tick the slider is still hidden; adding its width again would give 240.
    for (int i = 0; i < 2; ++i) {
        box.tick(this);
        EXPECT_EQ(widths(), (std::pair{220, 220})) << "widened once, tick " << i;
    }
    // Eight rows are 160 high, so the slider returns and takes its 20 back.
    for (int i = 0; i < 3; ++i)
        box.add_item("more");
    for (int i = 0; i < 2; ++i) {
        box.tick(this);
        EXPECT_EQ(widths(), (std::pair{200, 200})) << "narrowed once, tick " << i;
    }
    box.clear();
}

TEST_F(ScrollListTest, RowsAreMadeOncePerPlaceAndReused)
{
    list_a.set_row_count(5);
    // A copy of the pointers, so that the comparison below is about the same record objects and
    // not about equal contents.
    std::vector<ListRecord*> first = list_a.rows;
    list_a.set_row_count(2);
    // Rows out of use stay in the vector and are only hidden, ready for the next larger count.
    ASSERT_EQ(list_a.rows.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list_a.rows[i]->is_visible(), i < 2);
    }
    list_a.set_row_count(5);
    EXPECT_EQ(list_a.rows, first);
    EXPECT_EQ(rows_made, 5);
    for (ListRecord* r : list_a.rows)
        EXPECT_TRUE(r->is_visible());
    // Each row fills itself from its slot at the owner's tick.
    int owner_context = 0;
    list_a.tick(&owner_context);
    auto* third = static_cast<NamedRecord*>(list_a.rows[2]);
    EXPECT_STREQ(third->get_text(), "three");
    EXPECT_EQ(third->owner, &owner_context);
    list_a.tick(nullptr);
    EXPECT_EQ(third->owner, &owner_context) << "a null context keeps the owner";
    // Rows below the window are hidden by the layout.
    list_a.set_row_count(12);
    // No tick is needed, as set_row_count() lays the rows out itself. Row 4 ends at 100, inside
    // the window; row 11 starts at 220, far below it.
    EXPECT_TRUE(shown(list_a.rows[4]->dialog));
    EXPECT_FALSE(shown(list_a.rows[11]->dialog));
}

TEST_F(ScrollListTest, RowsFillThemselvesWhenNewAndThenOnlyInsideTheWindowOrOnEnteringIt)
{
    // Changes only the shared slots. A row keeps the text it last took until it fills itself
    // again, and this is how the test tells which rows did.
    auto set_texts = [](const char* word) {
        for (int i = 0; i < 40; ++i)
            std::snprintf(long_texts[i], sizeof long_texts[i], "%s %d", word, i);
    };
    // Each row's text, "" for a hidden row when only the shown ones count.
    auto texts = [this](bool shown_only) {
        std::vector<std::string> out;
        for (ListRecord* r : list_a.rows) {
            const char* t = static_cast<NamedRecord*>(r)->get_text();
            out.push_back(shown_only && !shown(r->dialog) ? "" : t ? t : "");
        }
        return out;
    };
    // The texts rows first..last show of word, the others of other.
    auto expect = [](int first, int last, const char* word, const char* other,
                     bool others_blank = false) {
        std::vector<std::string> out;
        for (int i = 0; i < 40; ++i)
            out.push_back(i >= first && i <= last ? std::string(word) + " " + std::to_string(i)
                          : others_blank          ? ""
                                                  : std::string(other) + " " + std::to_string(i));
        return out;
    };
    list_a.init(make_long_row, control(a, "ListAParent"), control(a, "ListASlider"),
                control(a, "ListAUp"), control(a, "ListADown"), 0, 0, 0);
    list_a.set_style(ScrollList::style_vertical_bar);
    int owner_context = 0;
    set_texts("old");
    list_a.set_row_count(40);
    list_a.tick(&owner_context);
    EXPECT_EQ(texts(false), expect(0, 39, "old", "")) << "every new row fills itself";

    // Rows 20 high in a window 100 high: only rows 0..5 fill themselves.
    set_texts("mid");
    list_a.tick(&owner_context);
    // Row 5 starts at 100, right on the window's lower edge, and still counts as inside, so six
    // rows take the new word and not five.
    EXPECT_EQ(texts(false), expect(0, 5, "mid", "old"));

    // The texts change, then the list scrolls before its next tick: every
    // row now in the window shows the new text.
    set_texts("new");
    struct Step
    {
        int32_t top;
        int first, last;
    };
    // At row 20 the window covers 400 to 500. Row 19 ends at 400 and row 25 starts at 500, and
    // rows that touch an edge count, which makes 19 to 25. At the top there is no row above, so it
    // is 0 to 5.
    for (const Step& step : {Step{20, 19, 25}, Step{0, 0, 5}}) {
        SCOPED_TRACE(step.top);
        list_a.scroll_to_row(step.top);
        // No tick has run since the texts changed, so the scroll itself must fill the rows that
        // come into view.
        EXPECT_EQ(texts(true), expect(step.first, step.last, "new", "", true));
    }
    EXPECT_EQ(texts(false)[30], "old 30") << "never back in view";

    // Rows taken out of use and back fill themselves again wherever they lie.
    list_a.set_row_count(10);
    // Rows 10 to 39 leave and come back, so they fill themselves at the next tick even out of
    // view. Rows 0 to 9 stayed in use and follow the window rule.
    list_a.set_row_count(40);
    set_texts("again");
    list_a.tick(&owner_context);
    std::vector<std::string> want = expect(0, 5, "again", "");
    // In use throughout and never in view since the first tick, these four still hold its word.
    for (int i = 6; i <= 9; ++i)
        want[size_t(i)] = "old " + std::to_string(i);
    for (int i = 10; i < 40; ++i)
        want[size_t(i)] = "again " + std::to_string(i);
    EXPECT_EQ(texts(false), want);

    // Every row asked in the input pass knows its owner.
    asked_rows.clear();
    in_menu_pass([this] { list_a.process(); });
    frames.frame();
    // Hidden rows are asked as well, so the owner must have reached even the rows that the last
    // tick did not fill.
    ASSERT_EQ(asked_rows.size(), 40u);
    for (const auto& [row, owner] : asked_rows)
        EXPECT_EQ(owner, &owner_context) << row;
}

TEST_F(ScrollListTest, RowWidthsChangeByTheirRules)
{
    list_a.clear();
    list_a.init(make_combo_row, control(a, "ListAParent"), control(a, "ListASlider"),
                control(a, "ListAUp"), control(a, "ListADown"), 0, 0, 0);
    list_a.set_row_count(1);
    ListRecord* r = list_a.rows[0];
    // The row's picture and text follow the rule from their own widths.
    auto* row = static_cast<ComboBoxRecord*>(r);
    // Adds 40 to the row and to each part's own width: the text goes from 180 to 220 and the
    // picture from 20 to 60.
    r->set_width(40, true);
    int32_t w = 0, h = 0;
    Menu::object_of(row->text_control)->get_size(w, h);
    EXPECT_EQ(w, 220);
    Menu::object_of(row->texture_control)->get_size(w, h);
    EXPECT_EQ(w, 60);
    r->restore_width();
    // A relative value is added to the row's 200, so 30 gives 230, while 0 or less changes
    // nothing. An absolute value is the width itself, with -3 raised to 0. Both kinds are cut off
    // at 1024.
    const struct
    {
        int32_t value;
        bool relative;
        int32_t width;
    } cases[] = {{0, true, 200},      {-5, true, 200}, {30, true, 230},   {230, false, 230},
                 {2000, false, 1024}, {-3, false, 0},  {2000, true, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        r->set_width(c.value, c.relative);
        int32_t w = 0, h = 0;
        r->get_size(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, 20);
    }
    r->restore_width();
    r->get_size(w, h);
    EXPECT_EQ(w, 200) << "the width it was made with";
}

TEST_F(ScrollListTest, ScrollingAListThatFitsLeavesTheSliderAtZero)
{
    list_a.set_row_count(5); // space height = window height
    // The space is as high as the window, so the height left to scroll, 100 - 100, is 0 and cannot
    // be divided by.
    list_a.scroll_to_row(2);
    EXPECT_EQ(slider_y(list_a.vslider), 0.0f) << "not NaN";
    EXPECT_EQ(space_y(list_a), 0);
    list_a.set_row_count(10);
    list_a.scroll_to_row(2);
    // Row 2 lies 40 down. The slider's value is that offset times the space's height over the
    // height left to scroll, 200 - 100, so 40 becomes 80 while the space moves by 40.
    EXPECT_EQ(slider_y(list_a.vslider), 2.0f * 20.0f * 200.0f / 100.0f);
    EXPECT_EQ(space_y(list_a), -40);
}

// ---- ScrollListB

class ScrollListBTest : public ScrollListTest
{
protected:
    void SetUp() override
    {
        ScrollListTest::SetUp();
        // bl is bound to the same window and controls, so list_a gives up its rows first.
        list_a.clear();
        const uint32_t w = a;
        bl.init(make_row, control(w, "ListAParent"), control(w, "ListASlider"),
                control(w, "ListAUp"), control(w, "ListADown"));
    }
    void TearDown() override
    {
        bl.clear();
        ScrollListTest::TearDown();
    }
    ScrollListB bl;
};

TEST_F(ScrollListBTest, OneRowIsSelectedAndTheArrowsMoveIt)
{
    EXPECT_EQ(bl.get_selected(), -1);
    bl.add_row();
    EXPECT_EQ(bl.get_selected(), 0) << "the first row added is selected";
    EXPECT_EQ(slider_y(bl.slider), 0.0f) << "one row: no division by zero";
    bl.add_rows(4);
    bl.select(4);
    // Five rows become three, which leaves the selected index 4 past the end.
    bl.remove_rows(2);
    EXPECT_EQ(bl.get_selected(), 2) << "moved to the new last row";
    bl.select(99);
    EXPECT_EQ(bl.get_selected(), 2) << "past the end: the last row";

    // Runs in every frame from here on, so each click below is followed by a frame that handles
    // it.
    in_menu_pass([this] { bl.process(); });
    frames.click("ListADown");
    frames.frame();
    EXPECT_EQ(bl.get_selected(), 2) << "down on the last row";
    frames.click("ListAUp");
    frames.frame();
    EXPECT_EQ(bl.get_selected(), 1);
    // Written directly to get back to the state in which no row is selected.
    bl.selected = -1;
    frames.click("ListAUp");
    frames.frame();
    EXPECT_EQ(bl.get_selected(), 2) << "up with none selects the last";
    frames.click("RowTexture"); // the first row's picture
    frames.frame();
    EXPECT_EQ(bl.get_selected(), 0);
    ListRecord* r = nullptr;
    ASSERT_TRUE(bl.selected_row(r));
    EXPECT_EQ(r, bl.rows[0]);
}

TEST_F(ScrollListBTest, TheSelectedRowIsKeptInView)
{
    bl.set_row_count(12);
    // The order makes the list scroll down, on to the last row, back up and to the very top.
    for (int n : {9, 11, 3, 0}) {
        SCOPED_TRACE(n);
        bl.select(n);
        int32_t x = 0, y = 0;
        Menu::object_of(bl.space)->get_position(x, y);
        // n * 20 + y is the row's top within the window, and both its edges must lie between 0 and
        // 100. For row 9, at 180 to 200, this allows any y from -180 to -100.
        EXPECT_GE(n * 20 + y, 0);
        EXPECT_LE((n + 1) * 20 + y, 100);
        EXPECT_TRUE(shown(bl.rows[size_t(n)]->dialog));
    }
}

} // namespace
