// Chapter 3's second page on a floor of placed items: it turns at exactly
// two items of class 20 on the focused floor, hides the menus and puts the
// floor editor back in its select mode.
#include "FloorFixture.h"

#include "build/FloorEdit.h"
#include "flow/Tutorial.h"
#include "support/RecordingServices.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

namespace {

using namespace floor_test;

// The tutorial, game, view_input and world_view objects are globals, so SetUp points them at this
// fixture and TearDown undoes it before the base class tears down the floor.
class TutorialFloorTest : public FloorFixture
{
public:
    RecordingServices rec;
    FloorEdit editor;

    void SetUp() override
    {
        FloorFixture::SetUp();
        view_input.floor_edit = &editor;
        world_view.focus_floor = floor->number;
        tutorial.init();
        game.scenario = 3;
        // Three pages, so that a turn from page 2 lands on page 3 instead of running past the end,
        // which would set the step to 0.
        const std::string text = "Position: 1, 1\nWidth: 300\nA\n~end~\n"
                                 "Position: 1, 1\nWidth: 300\nB\n~end~\n"
                                 "Position: 1, 1\nWidth: 300\nC\n~end~\n~EOF~\n";
        parse_tutorial_text(text.data(), text.size(), tutorial.pages);
        tutorial.step = 1;
        tutorial.next_page();
    }
    void TearDown() override
    {
        tutorial.init();
        game.scenario = 0;
        view_input.floor_edit = nullptr;
        world_view.focus_floor = 0;
        FloorFixture::TearDown();
    }
    // Returns the step after one input pass with that many lamps: 2 means the page stood, 3 that
    // it turned. Needs lamp set first.
    int16_t step_with(int32_t items)
    {
        tutorial.step = 1;
        tutorial.next_page();
        for (Item* it : placed)
            floor->remove_item(*it);
        placed.clear();
        // Three items start at 2, 4 and 6, so no two share a place.
        for (int32_t i = 0; i < items; ++i)
            placed.push_back(&put(lamp, 2 + 2 * i, 2, 2 + 2 * i, 2));
        // Starting from another mode makes a switch to select visible.
        editor.mode = FloorEdit::mode_place_item;
        rec.log.clear();
        tutorial.process_input();
        return tutorial.step;
    }
    int32_t lamp = 0;
    std::vector<Item*> placed;
};

TEST_F(TutorialFloorTest, ChapterThreePageTwoTurnsAtExactlyTwoItemsOfClassTwenty)
{
    type(2, 20, 'X');
    type(3, 21, 'X');
    lamp = def(2);
    put(def(3), 20, 20, 20, 20); // another class counts for nothing
    // Three items must fail too, which rules out an "at least two" check.
    for (int32_t n : {0, 1, 3}) {
        EXPECT_EQ(step_with(n), 2) << n;
        EXPECT_EQ(editor.mode, FloorEdit::mode_place_item) << n;
    }
    EXPECT_EQ(step_with(2), 3);
    EXPECT_EQ(floor->count_items_of_class(20), 2);
    EXPECT_EQ(rec.log.count("menu.hide_all_menus"), 1);
    EXPECT_EQ(editor.mode, FloorEdit::mode_select);
}

} // namespace
