// The line-list family on a naming of the test's own: the list that fits a
// count and the scrolling list's rows, hidden buttons past the entries, the
// caption of the hovered entry falling back to the selected one, names in
// words where no picture exists, and clicks, hovers and leaving passed to
// the manager.
#include "LineListsTree.h"
#include "en2d/DialogText.h"
#include "menu/i_linelists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The prefix is the same text SetUp hands to LineListsTree, so the two must change together. Both
// members are static: every object of the line-list family built on this naming shares the one
// hover value.
struct TestNaming
{
    static constexpr const char* prefix = "Tst";
    static inline uint8_t hover = 0;
};

// Stands in for a real manager. Each callback appends one line of text to events, so a test can
// compare the calls and their order as plain strings.
class TestLists final : public LineLists<TestNaming>
{
public:
    std::vector<int32_t> values;
    std::vector<std::string> events;

    void fill() override
    {
        // The order matters: reset drops the old state, use_count picks the list for the count,
        // and only then do the entries go in. An entry set at or past the count is not kept, as
        // the last test shows with index 20 of 20.
        reset();
        use_count(static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            set_entry(static_cast<int32_t>(i), values[i]);
    }
    void on_click(int32_t index) override { events.push_back("click " + std::to_string(index)); }
    void on_leave() override { events.push_back("leave"); }
    void on_hover(int32_t index) override { events.push_back("hover " + std::to_string(index)); }
    void entry_name(int32_t value, char* out, int32_t size) override
    {
        // snprintf cuts the text at size and still ends it with a zero, so a short buffer gives a
        // shorter name, not an overrun.
        std::snprintf(out, static_cast<size_t>(size), "Entry %d", value);
    }
    void picture_key(int32_t value, char* out, int32_t size) override
    {
        // Value 101 gives Pic_101_Mod here and Pic_101 from fallback_key. The tests have a picture
        // under neither name, which is what makes the buttons show words.
        std::snprintf(out, static_cast<size_t>(size), "Pic_%d_Mod", value);
    }
    void fallback_key(int32_t value, char* out, int32_t size) override
    {
        std::snprintf(out, static_cast<size_t>(size), "Pic_%d", value);
    }
};

class LineListsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        LineListsTree tree(store, "Tst");
        const char* manager = tree.build();
        group("Host", {manager}, 100, 100, 400, 400);
        host = dialog_manager.create_from_desc("Host", 0);
        // A failed assertion here skips the test body, but TearDown still runs, so release must
        // cope with lists that were never initialised.
        ASSERT_NE(host, 0u);
        lists.init(nullptr, Menu::find_in(host, manager));
    }
    void TearDown() override
    {
        // The lists go before the base fixture takes down what its own SetUp made, the reverse of
        // the order above.
        lists.release();
        MenuTest::TearDown();
    }
    static bool shown(const DialogObject* o) { return o && o->has_flags(DialogObject::flag_shown); }
    static std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        // The question mark tells a missing text control from one that holds an empty text.
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    void fill_with(int32_t n)
    {
        lists.values.clear();
        // Values start at 101, so entry i holds 101 + i and an index can't pass for a value.
        for (int32_t i = 1; i <= n; ++i)
            lists.values.push_back(100 + i);
        lists.fill();
    }
    // Shown buttons of the current list.
    int32_t shown_buttons()
    {
        int32_t n = 0;
        LineList<TestNaming>* l = lists.current_list();
        // Goes over every place in the lines, filled or not, and counts none when there is no
        // current list.
        for (int32_t i = 0; l && i < l->line_count() * line_lists::columns; ++i)
            n += shown(l->button(i)) ? 1 : 0;
        return n;
    }

    uint32_t host = 0;
    TestLists lists;
};

TEST_F(LineListsTest, EachCountShowsTheListThatFitsIt)
{
    // Three entries fill a line, rounded up with at least one line: 4 entries need 2 lines, 16
    // need 6. From 16 on the last list serves any length, so 19 gives 7 lines in list 5. The final
    // row goes back from 19 to 2, to see that the long list is hidden again.
    const struct
    {
        int32_t count;
        int list;
        int32_t lines;
    } cases[] = {{0, 0, 1},  {3, 0, 1},  {4, 1, 2},  {6, 1, 2},  {9, 2, 3},
                 {12, 3, 4}, {15, 4, 5}, {16, 5, 6}, {19, 5, 7}, {2, 0, 1}};
    for (const auto& c : cases) {
        fill_with(c.count);
        ASSERT_EQ(lists.current, c.list) << c.count;
        // Checks every kind, so a list left showing from the previous case fails too.
        for (int k = 0; k < line_lists::list_kinds; ++k)
            EXPECT_EQ(shown(Menu::object_of(lists.list_controls[k])), k == c.list)
                << c.count << " list " << k;
        LineList<TestNaming>* l = lists.current_list();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->line_count(), c.lines) << c.count;
        // Buttons past the entries stay hidden: 16 leaves one on the last line.
        EXPECT_EQ(shown_buttons(), c.count) << c.count;
        for (int32_t i = 0; i < c.count; ++i)
            EXPECT_EQ(lists.entry(i), 101 + i) << c.count;
        EXPECT_EQ(text_of(l->caption), "") << c.count;
    }
}

TEST_F(LineListsTest, TheCaptionNamesTheHoveredEntryThenTheSelectedOne)
{
    fill_with(5);
    LineList<TestNaming>* l = lists.current_list();
    ASSERT_NE(l, nullptr);
    // Index 1 holds 102 and index 4 holds 105. The hover wins over the selection while it lasts,
    // and the selection is kept underneath.
    lists.select(1);
    EXPECT_EQ(text_of(l->caption), "Entry 102");
    l->hover(4);
    EXPECT_EQ(text_of(l->caption), "Entry 105");
    // A frame with the pointer over no button leaves the list.
    lists.events.clear();
    lists.process();
    EXPECT_EQ(lists.events, (std::vector<std::string>{"leave"}));
    EXPECT_EQ(text_of(l->caption), "Entry 102");
    lists.clear_selection();
    EXPECT_EQ(text_of(l->caption), "");
}

TEST_F(LineListsTest, WithoutAPictureTheButtonShowsTheNameInWords)
{
    fill_with(2);
    LineListLine<TestNaming>* line = nullptr;
    // The cast is unchecked and holds only because two entries choose list 0, which is a fixed
    // one. A null list stays null through it, so the check can follow.
    auto* fixed = static_cast<FixedLineList<TestNaming>*>(lists.current_list());
    ASSERT_NE(fixed, nullptr);
    line = fixed->lines[0].get();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(shown(Menu::object_of(line->pictures[0])));
    EXPECT_TRUE(shown(Menu::object_of(line->captions[0])));
    EXPECT_EQ(text_of(line->captions[0]), "Entry 101");
    EXPECT_EQ(text_of(line->captions[1]), "Entry 102");
    // The line has three places and two entries, so the third button is hidden.
    EXPECT_FALSE(shown(line->button(2)));
}

TEST_F(LineListsTest, AClickAndAHoverReachTheManagerWithTheEntryIndex)
{
    fill_with(20);
    // Twenty entries land in the last kind, the scrolling list.
    ASSERT_EQ(lists.current, line_lists::list_kinds - 1);
    DialogObject* b = lists.button(1);
    ASSERT_NE(b, nullptr);
    lists.events.clear();
    // Five pixels inside the corner puts the pointer on the button. Move, press and release each
    // get a frame of their own, so that each is seen as a separate step.
    frames.move(b->rect.x1 + 5, b->rect.y1 + 5);
    frames.frame();
    frames.press();
    frames.frame();
    frames.release();
    frames.frame();
    lists.process();
    // The click is searched for, since the frames may add hovers around it; only the last event
    // has a fixed place.
    EXPECT_NE(std::find(lists.events.begin(), lists.events.end(), "click 1"), lists.events.end());
    EXPECT_EQ(lists.events.back(), "hover 1");
    // Outside the scrolling list's count nothing answers.
    EXPECT_EQ(lists.button(20), nullptr);
    EXPECT_EQ(lists.entry(25), 0);
    // Index 20 is the first one past the end, so the value is dropped and can't be found
    // afterwards.
    lists.set_entry(20, 7);
    EXPECT_EQ(lists.index_of(7), -1);
}

} // namespace
