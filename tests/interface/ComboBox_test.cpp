// The combo boxes and the slider control on a window made in the test: item
// texts cut to their slots, the choice of a frame, the drop-down's opening
// and closing, rows that copy their texts at their own tick, a full table,
// and the slider read as a fraction of its track.
#include "MenuFixture.h"

#include "dialog/DialogSlider.h"
#include "en2d/DialogText.h"
#include "menu/i_combobox.h"
#include "menu/i_slider.h"

namespace {

using namespace menu_test;

// The box's owner: it records the rows' reports and marks row 2 as the
// current choice when asked to.
struct Owner
{
    // Filled in by bind. It must be set before a row is clicked, because chosen goes through it
    // without a check.
    ComboBox* box = nullptr;
    std::vector<int32_t> clicks;
    bool mark_two = false;
    // Rows are numbered from 1, so a click on the second row arrives as 2. Passing the row on to
    // select is what turns the click into the box's choice.
    void chosen(int32_t row)
    {
        clicks.push_back(row);
        box->select(row);
    }
    bool current(int32_t row) { return mark_two && row == 2; }
};

// The row finds its text in the shared table combo_box_texts. Both callbacks are instantiated for
// Owner, so the context given to tick has to be an Owner or null.
ListRecord* make_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("CRow");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<Owner, &Owner::chosen>;
    r->is_selected = row_selected<Owner, &Owner::current>;
    return r;
}

// Rows for the long box read the table of long texts and have no callbacks, so a selection has to
// be made by calling select.
ListRecord* make_long_row(Menu&)
{
    auto* r = new NamedRecord;
    r->set_dialog_name("LRow");
    r->set_user_data(combo_box_long_texts);
    return r;
}

// Two complete boxes stand side by side and fill the same text table, which lets a test see
// whether one disturbs the other. Each has its own owner, but drive runs box A alone.
class ComboBoxTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        for (const char* b : {"BoxA", "BoxB"}) {
            const std::string n = b;
            const char* open = intern(n + "Open");
            const char* text = intern(n + "Text");
            const char* drop = intern(n + "Drop");
            const char* parent = intern(n + "Parent");
            const char* slider = intern(n + "Slider");
            const char* up = intern(n + "Up");
            const char* down = intern(n + "Down");
            // Box A covers x 100 to 340 and box B 500 to 740. They don't overlap, so a click on
            // one is a click outside the other.
            group(b, {open, text, drop}, b[3] == 'A' ? 100 : 500, 100, 240, 300);
            add(1, open, 200, 0, 40, 20);
            add(3, text, 0, 0, 200, 20);
            group(drop, {parent, slider, up, down}, 0, 20, 240, 100);
            group(parent, {"STD_Scroll_Space"}, 0, 0, 200, 100);
            add(7, slider, 210, 20, 20, 60);
            add(1, up, 210, 0, 20, 20);
            add(1, down, 210, 80, 20, 20);
        }
        group("STD_Scroll_Space", {}, 0, 0, 200, 0);
        group("CRow", {"CRowTexture", "CRowText"}, 0, 0, 200, 20);
        add(1, "CRowTexture", 0, 0, 200, 20);
        // The text takes no pointer: clicks go to the row's picture.
        store.add(3, "CRowText", 20, 0, 180, 20, 0x062002F6);
        group("LRow", {"LRowText"}, 0, 0, 200, 20);
        add(3, "LRowText", 0, 0, 200, 20);
        // The windows are created from the descriptions above, so binding comes after the last
        // control has been added.
        bind(box_a, "BoxA", owner_a);
        bind(box_b, "BoxB", owner_b);
    }
    void TearDown() override
    {
        // The boxes are emptied before the base fixture is torn down, in the reverse order of
        // SetUp.
        box_a.clear();
        box_b.clear();
        MenuTest::TearDown();
    }
    // The pointer stays good because a deque doesn't move its elements when one is added at the
    // end. In a vector, growth would move the strings, and short ones carry their characters
    // inside themselves.
    const char* intern(const std::string& n) { return names_.emplace_back(n).c_str(); }
    void bind(ComboBox& box, const std::string& n, Owner& owner)
    {
        const uint32_t w = dialog_manager.create_from_desc(n.c_str(), 0);
        auto c = [&](const char* suffix, uint32_t in) {
            return Menu::find_in(in, (n + suffix).c_str());
        };
        // The drop-down is looked up first, since the row parent, the slider and the two arrows
        // are searched for inside it and not in the window.
        const uint32_t drop = c("Drop", w);
        box.init(make_row, drop, c("Open", w), c("Text", w), c("Parent", drop), c("Slider", drop),
                 c("Up", drop), c("Down", drop));
        owner.box = &box;
    }
    // Gives null when there is no row i, counted from 0. The cast relies on make_row, so it
    // doesn't suit rows of the long box.
    static const char* row_text(const ComboBox& box, int32_t i)
    {
        ListRecord* r = nullptr;
        return box.get_row(i, r) ? static_cast<ComboBoxRecord*>(r)->get_text() : nullptr;
    }
    // A control that doesn't exist counts as not shown.
    static bool shown(uint32_t control)
    {
        DialogObject* o = Menu::object_of(control);
        return o && o->has_flags(DialogObject::flag_shown);
    }
    // Box A's owner runs its process and update in the menus' pass.
    void drive()
    {
        in_menu_pass([this] {
            choices.push_back(box_a.process_choice());
            box_a.update();
        });
    }

    std::deque<std::string> names_;
    ComboBox box_a, box_b;
    Owner owner_a, owner_b;
    std::vector<int32_t> choices;
};

// Of 70 characters 64 are kept, and of 600 in the long box 512. Both the table and the row are
// checked for the short box, since the row holds its own copy.
TEST_F(ComboBoxTest, ItemTextsAreCutToTheirSlots)
{
    const std::string seventy(70, 'a');
    box_a.add_item(seventy.c_str());
    // The item is in the table after add_item, but the row that shows it is made by tick.
    box_a.tick(&owner_a);
    EXPECT_EQ(std::string(row_text(box_a, 0)), std::string(64, 'a'));
    // The length is given explicitly, so the comparison doesn't rely on a terminator inside the
    // first 64 characters.
    EXPECT_EQ(std::string(combo_box_texts[0], 64), std::string(64, 'a'));

    ComboBoxLong long_box;
    const std::string six_hundred(600, 'b');
    long_box.add_item(six_hundred.c_str());
    EXPECT_EQ(std::string(combo_box_long_texts[0], 512), std::string(512, 'b'));
    EXPECT_EQ(long_box.item_count, 1);
    long_box.clear();
}

TEST_F(ComboBoxTest, AChoiceLastsAFrameAndSelectZeroKeepsTheSelection)
{
    // The box has no items yet and still takes 3, so select doesn't check its argument against the
    // item count.
    box_a.select(3);
    EXPECT_EQ(box_a.selection, 3);
    EXPECT_EQ(box_a.changed, 3);
    box_a.select(0);
    EXPECT_EQ(box_a.selection, 3);
    EXPECT_EQ(box_a.changed, 0);

    for (const char* t : {"Lakeport", "Harbour", "Hill"})
        box_a.add_item(t);
    box_a.tick(&owner_a);
    drive();
    frames.click("BoxAOpen");
    frames.frame();
    ASSERT_TRUE(box_a.open);
    EXPECT_TRUE(shown(box_a.box_group));
    int32_t x = 0, y = 0;
    ASSERT_TRUE(frames.centre_of("CRowTexture", x, y));
    // The centre found is that of the first row. Rows are 20 high, so adding 20 to y lands on the
    // second.
    frames.move(x, y + 20); // the second row
    frames.press();
    frames.release();
    // The second frame is needed to see the report end: choices then finishes with 2, 0.
    frames.frame(2);
    EXPECT_EQ(owner_a.clicks, (std::vector<int32_t>{2}));
    EXPECT_EQ(choices.back(), 0);
    EXPECT_EQ(choices[choices.size() - 2], 2) << "reported in its frame only";
    EXPECT_EQ(box_a.selection, 2);
    EXPECT_FALSE(box_a.open);
    EXPECT_FALSE(shown(box_a.box_group));
    DialogText* t = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(box_a.selection_text, t));
    EXPECT_STREQ(t->get_text(), "Harbour");
    EXPECT_EQ(t->get_active_set(), 0u);

    // The row that is the current choice reports nothing, and shows it.
    owner_a.mark_two = true;
    // The click lands on row 2 again, but the owner now calls it current, so clicks keeps its
    // single entry from before.
    frames.click("BoxAOpen");
    frames.frame();
    frames.move(x, y + 20);
    frames.press();
    frames.release();
    frames.frame();
    EXPECT_EQ(owner_a.clicks, (std::vector<int32_t>{2}));
    EXPECT_EQ(t->get_active_set(), 1u);
}

// Covers three ways to close the drop-down: its own button, a click on some other control, and a
// tick.
TEST_F(ComboBoxTest, TheOpenButtonTogglesAndAClickElsewhereCloses)
{
    box_a.add_item("one");
    box_a.tick(&owner_a);
    drive();
    frames.click("BoxAOpen");
    frames.frame();
    EXPECT_TRUE(box_a.open);
    frames.click("BoxAOpen");
    frames.frame();
    EXPECT_FALSE(box_a.open) << "opened twice: closed";
    frames.click("BoxAOpen");
    frames.frame();
    ASSERT_TRUE(box_a.open);
    frames.click("BoxBText"); // anywhere else
    frames.frame();
    EXPECT_FALSE(box_a.open);
    frames.click("BoxAOpen");
    frames.frame();
    box_a.tick(&owner_a);
    EXPECT_FALSE(box_a.open) << "every tick closes it";
}

// Both boxes start filling at slot 0, so B1 overwrites A1 in the table. Box A still shows A1
// because its tick had copied the text into the row before box B was filled.
TEST_F(ComboBoxTest, RowsKeepTheTextsOfTheirOwnTick)
{
    for (const char* t : {"A1", "A2"})
        box_a.add_item(t);
    box_a.tick(&owner_a);
    for (const char* t : {"B1", "B2", "B3"})
        box_b.add_item(t);
    box_b.tick(&owner_b);
    EXPECT_STREQ(row_text(box_a, 0), "A1");
    EXPECT_STREQ(row_text(box_a, 1), "A2");
    EXPECT_STREQ(combo_box_texts[0], "B1") << "the table holds B's";
    // By now slot 0 holds B1. A tick that copied texts again would turn row 0 into B1, and one
    // that passed on its context would lose the owner.
    box_a.tick(nullptr);
    EXPECT_STREQ(row_text(box_a, 0), "A1") << "a null context fills nothing";
    EXPECT_EQ(static_cast<ComboBoxRecord*>(box_a.rows[0])->owner, &owner_a);
}

TEST_F(ComboBoxTest, ABoxTakes256ItemsAndSaysOnceWhenFull)
{
    // Only one capture of stderr can run at a time, so each one is ended by GetCapturedStderr
    // before the next begins.
    testing::internal::CaptureStderr();
    // Items 0 to 255 fit and the other 44 are refused, yet just one line is printed for all of
    // them. Slot 255 holding "255" shows that the refused items didn't overwrite the last one.
    for (int i = 0; i < 300; ++i)
        box_a.add_item(std::to_string(i).c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(box_a.item_count, 256);
    EXPECT_STREQ(combo_box_texts[255], "255");
    size_t lines = 0;
    for (char c : said)
        lines += c == '\n';
    EXPECT_EQ(lines, 1u);
    // A new fill may say it again.
    box_a.clear();
    testing::internal::CaptureStderr();
    // 257 is one more than fits, the smallest fill that brings the message.
    for (int i = 0; i < 257; ++i)
        box_a.add_item("x");
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());

    ComboBoxLong long_box;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 257; ++i)
        long_box.add_item("y");
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(long_box.item_count, 256);
    long_box.clear();
}

TEST_F(ComboBoxTest, TheLongBoxReportsTheRowItsOwnerSelects)
{
    ComboBoxLong long_box;
    DialogObject* b = named("BoxBDrop");
    ASSERT_NE(b, nullptr);
    // The long box borrows box B's drop-down controls. Its init takes no open button and no
    // selection text.
    long_box.init(make_long_row, Menu::find_in(b->id, "BoxBParent"),
                  Menu::find_in(b->id, "BoxBSlider"), Menu::find_in(b->id, "BoxBUp"),
                  Menu::find_in(b->id, "BoxBDown"));
    // One character below the limit of 512, so the text must come back whole.
    const std::string text(511, 'z');
    long_box.add_item(text.c_str());
    long_box.add_item("short");
    long_box.tick(&owner_b);
    ListRecord* r = nullptr;
    ASSERT_TRUE(long_box.get_row(0, r));
    EXPECT_EQ(std::string(static_cast<NamedRecord*>(r)->get_text()), text);
    long_box.select(2);
    // The selection was made before this call and not during it, so it isn't returned as a new
    // choice, while selection keeps the 2.
    EXPECT_EQ(long_box.process_choice(), 0) << "the choice lasts its frame";
    EXPECT_EQ(long_box.selection, 2);
    // release leaves the items in place. It takes clear to bring the count to 0.
    long_box.release();
    EXPECT_EQ(long_box.item_count, 2) << "its release keeps it bound";
    long_box.clear();
    EXPECT_EQ(long_box.item_count, 0);
}

// ---- the slider control

class SliderTest : public MenuTest
{
protected:
    // The bar starts 300 wide and the track is 200, so a bar that follows the thumb is easy to
    // tell from one left alone.
    void SetUp() override
    {
        MenuTest::SetUp();
        group("Volume", {"VolumeBar", "VolumeSlider"}, 100, 100, 300, 40);
        group("VolumeBar", {}, 0, 0, 300, 20);
        add(7, "VolumeSlider", 0, 20, 200, 20);
        window = dialog_manager.create_from_desc("Volume", 0);
        bar = Menu::find_in(window, "VolumeBar");
        slider = Menu::find_in(window, "VolumeSlider");
    }
    // The control must exist, as its object is used without a check.
    static int32_t width_of(uint32_t control)
    {
        int32_t w = 0, h = 0;
        Menu::object_of(control)->get_size(w, h);
        return w;
    }
    uint32_t window = 0, bar = 0, slider = 0;
};

// Half of the 200 wide track puts the thumb at 100, and process then gives the bar that width.
// Read back, 100 / 200 is 0.5 again. The last argument of init arrives as the slider's page of 10.
TEST_F(SliderTest, AHalfPutsTheThumbMidTrackAndTheBarFollows)
{
    SliderControl c;
    ASSERT_TRUE(c.init(bar, slider, SliderControl::kind_horizontal, 10));
    c.set_fraction(0.5f);
    DialogSlider* s = nullptr;
    ASSERT_TRUE(dialog_manager.find_slider(slider, s));
    float x = 0.0f, y = 0.0f;
    s->get_value(x, y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(width_of(bar), 300) << "the bar follows at the next process";
    c.process();
    EXPECT_EQ(width_of(bar), 100);
    EXPECT_FLOAT_EQ(c.get_fraction(), 0.5f);
    float px = 0.0f, py = 0.0f;
    s->get_page(px, py);
    EXPECT_EQ(px, 10.0f);
}

TEST_F(SliderTest, OtherKindsAndMissingControlsDoNothing)
{
    SliderControl other;
    // A kind other than horizontal is accepted by init, but setting has no effect, the fraction
    // reads 0 and process leaves the bar at 300.
    ASSERT_TRUE(other.init(bar, slider, 2, 10));
    other.set_fraction(0.5f);
    EXPECT_EQ(other.get_fraction(), 0.0f);
    other.process();
    EXPECT_EQ(width_of(bar), 300);

    SliderControl none;
    // Without a slider init fails, and the object can still be called: setting is ignored and the
    // fraction is 0.
    EXPECT_FALSE(none.init(bar, 0, SliderControl::kind_horizontal, 10));
    none.set_fraction(0.5f);
    EXPECT_EQ(none.get_fraction(), 0.0f);

    // A track of no width reads as 0, never as a division by zero.
    DialogSlider* s = nullptr;
    ASSERT_TRUE(dialog_manager.find_slider(slider, s));
    // The width is taken away before init, so that this control meets a track of 0 from the start.
    Menu::object_of(slider)->set_size(0, 20);
    SliderControl flat;
    ASSERT_TRUE(flat.init(bar, slider, SliderControl::kind_horizontal, 0));
    flat.set_fraction(0.7f);
    EXPECT_EQ(flat.get_fraction(), 0.0f);
}

} // namespace
