/*
 * Feeds timed pointer and button events to dialog objects and checks the clicks, holds, drags and
 * sounds that come out. The fixture's tests mostly send whole frames through the shared
 * dialog_manager, which passes them to its objects and to the root, and then query the object. The
 * later tests call an object's handlers directly, so they must clear event bits themselves. Each
 * button has its own word of zone bits: 0x0F for the press, 0xF0 for the release and 0xF00 while
 * held. Times are in milliseconds and set by the tests, so no real clock is involved.
 */
#include "support/DialogStore.h"

#include "support/RecordingServices.h"

#include <gtest/gtest.h>

namespace {

// Packs x into the low half and y into the high half. The mask keeps the sign bits of a negative x
// out of y: pt(-100, 0) is 0x0000FF9C.
uint32_t pt(int32_t x, int32_t y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

// A mouse object at (100, 100), 100 x 80, under the root.
class DialogMouse : public ::testing::Test
{
protected:
    DialogStore store;
    // Looked up in the store by id and not owned here, so tests never delete it.
    DialogObject* o = nullptr;

    void SetUp() override
    {
        DialogDesc& d = store.add(1, "Target", 100, 100, 100, 80);
        o = store.object(dialog_manager.create_desc_in_root(d));
        ASSERT_NE(o, nullptr);
    }
    // One frame of the manager's input pass.
    void frame(std::initializer_list<KeyStateEvent> events)
    {
        // The key state is new for each frame, so nothing queued carries over; what lasts between
        // frames lives in the objects. An empty list still runs the pass, which is how tests let
        // one-frame bits expire.
        KeyState keys;
        for (const KeyStateEvent& e : events) {
            switch (e.kind) {
            case KeyState::ev_move:
                keys.push_move(e.x, e.y, e.time);
                break;
            case KeyState::ev_wheel:
                keys.push_wheel(KeyState::wheel_vertical, 120, e.time);
                break;
            default:
                // A move to the same point goes first, so the pointer is already over the right
                // object and zone when the button event arrives.
                keys.push_move(e.x, e.y, e.time);
                keys.push_button(e.button, e.kind == KeyState::ev_button_down, e.time);
                break;
            }
        }
        dialog_manager.process(keys);
    }
    void click(uint32_t down, uint32_t up, int button = 0)
    {
        // Press and release go in separate frames, so after a click the queries see the release
        // bits but no longer the press bits.
        frame({move_to(150, 140, down), press(button, 150, 140, down)});
        frame({release(button, 150, 140, up)});
    }
};

} // namespace

TEST_F(DialogMouse, ReleaseSetsAClickAndAQuickClickOnlyUnder230Ms)
{
    struct Case
    {
        // Release time for a press at 1000, so the cases hold the button for 200, 229 and 230 ms;
        // the loop shifts them to its own start time.
        uint32_t up;
        bool quick;
    } cases[] = {{1200, true}, {1229, true}, {1230, false}};
    uint32_t t = 1000;
    for (const Case& c : cases) {
        click(t, t + (c.up - 1000));
        EXPECT_TRUE(o->left_released()) << c.up;
        EXPECT_EQ(o->left_quick_click(), c.quick) << c.up;
        EXPECT_FALSE(o->left_held());
        EXPECT_EQ(o->buttons[0] & 0xF0, 0xF0u) << "all four zones inside a borderless object";
        // The gap keeps each press well outside the double-press time of the one before.
        t += 5000;
    }
    frame({});
    EXPECT_FALSE(o->left_released()) << "event bits hold for one frame";
}

TEST_F(DialogMouse, DoublePressesAndLongPresses)
{
    frame({move_to(150, 140, 1000), press(0, 150, 140, 1000), release(0, 150, 140, 1050)});
    // The gap is counted from press to press: 1000 to 1299 is 299 ms, just inside the limit.
    frame({press(0, 150, 140, 1299)});
    EXPECT_TRUE(o->left_double_press());
    frame({release(0, 150, 140, 1310), move_to(151, 140, 1700)});
    EXPECT_FALSE(o->left_long_press()) << "no long press after a double press";

    frame({press(0, 150, 140, 5000), release(0, 150, 140, 5010)});
    // 300 ms after the last press but only 290 ms after its release, so measuring from the release
    // would wrongly report a double press here.
    frame({press(0, 150, 140, 5300)});
    EXPECT_FALSE(o->left_double_press()) << "300 ms apart is no double press";
    frame({});
    EXPECT_FALSE(o->left_long_press()) << "held without moving";
    // A long press is noticed on a move, once 300 ms have passed since the press at 5300. The move
    // at 5599 comes after 299 ms and the one at 5600 after exactly 300.
    frame({move_to(152, 140, 5599)});
    EXPECT_FALSE(o->left_long_press());
    frame({move_to(153, 140, 5600)});
    EXPECT_TRUE(o->left_long_press());
    frame({move_to(154, 140, 6000)});
    EXPECT_FALSE(o->left_long_press()) << "once a press";
}

TEST_F(DialogMouse, AReleaseEndsThePendingLongPress)
{
    // Let go inside or outside the object: a move past the long press's
    // time is only a move.
    struct Case
    {
        int32_t up_x, up_y;
        const char* where;
    } cases[] = {{150, 140, "inside"}, {400, 400, "outside"}};
    uint32_t t = 1000;
    for (const Case& c : cases) {
        frame({move_to(150, 140, t), press(0, 150, 140, t), release(0, c.up_x, c.up_y, t + 50)});
        // 350 ms after the press would be enough for a long press had the button stayed down. A
        // start time of 0 means that none is pending.
        frame({move_to(151, 140, t + 350)});
        EXPECT_FALSE(o->left_long_press()) << "released " << c.where;
        EXPECT_EQ(o->long_press_start[0], 0u) << "released " << c.where;
        t += 5000;
    }
    // A press held still gives its long press as before.
    frame({move_to(150, 140, t), press(0, 150, 140, t)});
    frame({move_to(151, 140, t + 300)});
    EXPECT_TRUE(o->left_long_press());
    frame({release(0, 151, 140, t + 400)});
}

TEST_F(DialogMouse, AReleaseOutsideClearsTheHoldWithoutAClick)
{
    frame({move_to(150, 140, 1000), press(0, 150, 140, 1000)});
    EXPECT_TRUE(o->left_pressed());
    EXPECT_TRUE(o->left_held());
    EXPECT_TRUE(dialog_manager.root_left_held());
    // The root reports a release at any point, but the object needs the pointer over it; outside,
    // it loses its held state and gets no release bits.
    frame({move_to(400, 400, 1100), release(0, 400, 400, 1100)});
    EXPECT_FALSE(o->left_held());
    EXPECT_FALSE(o->left_released());
    EXPECT_TRUE(dialog_manager.root_left_released()) << "the root answers for anywhere";
}

TEST_F(DialogMouse, RightAndMiddleButtonsKeepTheirOwnWords)
{
    click(1000, 1100, 1);
    EXPECT_TRUE(o->right_released());
    EXPECT_FALSE(o->left_released());
    EXPECT_TRUE(dialog_manager.root_right_quick_click());
    // Held for 500 ms, so it is a release but not a quick click. Its frames also clear the right
    // button's release from the click before.
    click(3000, 3500, 2);
    EXPECT_TRUE(o->middle_released());
    EXPECT_FALSE(o->middle_quick_click());
    EXPECT_FALSE(o->right_released());
    EXPECT_EQ(o->middle_press_time(), 3000u);
}

TEST_F(DialogMouse, AnObjectWithoutTheMouseFlagTakesItAtTheFirstQuery)
{
    DialogDesc& d = store.add(1, "Quiet", 300, 300, 50, 50, 0x062002F6);
    DialogObject* q = store.object(dialog_manager.create_desc_in_root(d));
    ASSERT_NE(q, nullptr);
    frame({move_to(320, 320, 1000), press(0, 320, 320, 1000)});
    frame({release(0, 320, 320, 1100)});
    // This query is a step of the test as well as a check: it returns false for the click already
    // missed and switches the mouse flag on, so only the second click can be seen.
    EXPECT_FALSE(q->left_released());
    EXPECT_TRUE(q->has_flags(DialogObject::flag_mouse));
    frame({move_to(321, 320, 3000), press(0, 321, 320, 3000)});
    frame({release(0, 321, 320, 3100)});
    EXPECT_TRUE(q->left_released());
}

TEST_F(DialogMouse, WhileTheLeftButtonIsHeldOnlyItsObjectTracksThePointer)
{
    DialogDesc& d = store.add(1, "Other", 300, 100, 100, 80);
    DialogObject* other = store.object(dialog_manager.create_desc_in_root(d));
    ASSERT_NE(other, nullptr);
    frame({move_to(150, 140, 1000), press(0, 150, 140, 1000)});
    // The pointer is now over the other object, but the press at 1000 went to the target, which
    // keeps the tracking until the release. Hovering starts again with the first move after it.
    frame({move_to(350, 140, 1100)});
    EXPECT_FALSE(other->mouse_over());
    frame({release(0, 350, 140, 1200)});
    EXPECT_FALSE(other->left_released()) << "the press was not on it";
    frame({move_to(351, 140, 1300)});
    EXPECT_TRUE(other->mouse_over());
}

// The game world hears only the clicks no window took: those its backdrop
// behind every window received; the root hears them all.
TEST_F(DialogMouse, TheWorldHearsOnlyTheClicksThatNoWindowTook)
{
    EXPECT_EQ(&dialog_manager.world_dialog(), &dialog_manager.root) << "no backdrop yet";
    DialogDesc& d = store.add(1, "Backdrop", 0, 0, 1024, 768);
    const uint32_t backdrop = dialog_manager.create_desc_in_root(d);
    dialog_manager.world = store.object(backdrop);
    ASSERT_NE(dialog_manager.world, nullptr);
    // The backdrop covers both test points and was created after the target, so the target is
    // raised above it to receive the click at (150, 140).
    dialog_manager.bring_to_front(o->id);
    struct Case
    {
        int32_t x, y;
        bool world;
    };
    uint32_t t = 1000;
    for (const Case& c : {Case{150, 140, false}, Case{400, 400, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        frame({move_to(c.x, c.y, t), press(0, c.x, c.y, t)});
        frame({release(0, c.x, c.y, t + 50)});
        EXPECT_EQ(dialog_manager.world_dialog().left_quick_click(), c.world);
        EXPECT_EQ(o->left_quick_click(), !c.world);
        EXPECT_TRUE(dialog_manager.root.left_quick_click());
        t += 1000;
    }
    // The manager outlives this test, so its pointer to an object from this test's store is
    // dropped before the store goes.
    dialog_manager.world = nullptr;
}

TEST_F(DialogMouse, ABlockingObjectConsumesEventsAndAPlainOneDoesNot)
{
    // This object is never given to the manager; the handlers are called directly, and their
    // result says whether the event was consumed.
    DialogObject plain;
    plain.set_geometry(0x55, pt(0, 0), pt(640, 480), 10, 10, 20, 20, 0, 0);
    plain.clear_flags(DialogObject::flag_mouse | DialogObject::flag_keyboard);
    const KeyStateEvent outside = move_to(300, 300, 1000);
    EXPECT_FALSE(plain.on_mouse_move(outside));
    EXPECT_FALSE(plain.on_wheel(outside));
    EXPECT_FALSE(plain.on_mouse_down(press(0, 15, 15, 1000)));
    EXPECT_EQ(plain.buttons[0], 0u) << "not mouse-sensitive: no bits";
    // Blocking does not depend on the pointer's place: the events at (300, 300), far outside the
    // 20 x 20 object, are consumed too.
    plain.set_block_input(true);
    EXPECT_TRUE(plain.on_mouse_move(outside));
    EXPECT_TRUE(plain.on_wheel(outside));
    EXPECT_TRUE(plain.on_key_down(outside));
    EXPECT_TRUE(plain.on_char(outside));
    EXPECT_TRUE(plain.on_mouse_down(press(0, 300, 300, 1000)));
}

TEST(DialogMouseZones, BorderStripsSetTheZoneBitsAndDragResizesOrMoves)
{
    DialogStore store;
    DialogObject o;
    // The object spans x 100 to 200 and y 100 to 180, with borders 8 wide on every side.
    o.set_geometry(0x55, pt(0, 0), pt(640, 480), 100, 100, 100, 80, pt(8, 8), pt(8, 8));
    o.set_flags_on(0x8000 | 0x10000 | 0x2000 | 0x4000 | DialogObject::flag_mouse);
    struct Case
    {
        int32_t x, y;
        // All four bits are set in the middle, and each strip clears one: left 2, right 1, top 8,
        // bottom 4. The right strip starts at 200 - 8 = 192 and the bottom one at 180 - 8 = 172.
        uint32_t zones;
    } cases[] = {
        {108, 140, 0xD}, // left strip: x at most x1 + 8
        {109, 140, 0xF}, {191, 140, 0xF}, {192, 140, 0xE},
        {150, 108, 0x7}, {150, 171, 0xF}, {150, 172, 0xB},
    };
    for (const Case& c : cases) {
        o.on_mouse_move(move_to(c.x, c.y, 1000));
        EXPECT_EQ(o.zones, c.zones) << c.x << "," << c.y;
    }
    // A press in the left strip: dragging moves the left edge, not the object.
    o.on_mouse_move(move_to(104, 140, 1000));
    ASSERT_TRUE(o.on_mouse_down(press(0, 104, 140, 1000)));
    // The zones under the pointer at the press are stored in the held bits, and these decide what
    // the drag changes.
    EXPECT_EQ(o.buttons[0] & 0xF00, 0xD00u);
    // The last two arguments are the movement since the previous event, and the drag uses them:
    // the left edge goes from 100 to 90 while the right edge stays at 200.
    o.on_mouse_move(move_to(94, 145, 1050, -10, 5));
    EXPECT_EQ(o.rect.x1, 90);
    EXPECT_EQ(o.rect.x2, 200);
    EXPECT_EQ(o.rect.y1, 100) << "a left-strip press changes nothing vertically";
    o.on_mouse_up(release(0, 94, 145, 1100));

    // Pressed in the middle: the object moves both ways.
    o.on_mouse_move(move_to(150, 140, 2000));
    o.on_mouse_down(press(0, 150, 140, 2000));
    o.on_mouse_move(move_to(153, 144, 2050, 3, 4));
    // Carries on from the resized rectangle: 90 + 3 = 93 across and 100 + 4 = 104 down.
    EXPECT_EQ(o.rect.x1, 93);
    EXPECT_EQ(o.rect.y1, 104);
    o.on_mouse_up(release(0, 153, 144, 2100));
    EXPECT_FALSE(o.drag(5, 5)) << "no drag without the button";
}

TEST(DialogMouseZones, ResizingStopsAtTheMinimumAndACentredObjectGrowsBothWays)
{
    struct Case
    {
        uint32_t align;
        int16_t right_delta;
        // The x expected here is the aligned offset, not the left edge. That is why the centred
        // case keeps 100 although its left side moves out by 10.
        int32_t w, x;
    } cases[] = {
        {0x55, -100, 66, 100}, // left-aligned: width 8 + 8 + 50 at least
        {0x55, 10, 110, 100},
        {0x44, 10, 120, 100}, // centred in x: both sides grow
        {0x56, 10, 110, 110}, // extends left: the offset follows the right edge
    };
    for (const Case& c : cases) {
        DialogObject o;
        o.set_geometry(c.align, pt(0, 0), pt(640, 480), 100, 100, 100, 80, pt(8, 8), pt(8, 8));
        // The first argument moves the top-left corner and the second the bottom-right. A delta of
        // -100 would leave a width of 0, so the minimum of 66 applies.
        o.resize_by(0, pt(c.right_delta, 0));
        int32_t w, h, x, y;
        o.get_size(w, h);
        o.get_position(x, y);
        EXPECT_EQ(w, c.w) << std::hex << c.align;
        EXPECT_EQ(x, c.x) << std::hex << c.align;
        EXPECT_EQ(h, 80);
    }
}

TEST(DialogMouseSound, PressAndReleaseQueriesPlayTheGroupsSound)
{
    DialogStore store;
    RecordingServices recording;
    dialog_res_sets.sounds.add("CLICKS", 0x0F, "snd_down");
    dialog_res_sets.sounds.add("CLICKS", 0xF0, "snd_up");
    DialogDesc& d = store.add(1, "Loud", 0, 0, 50, 50);
    // Set before the object is created from the description. The lower-case name must find the
    // group added as CLICKS.
    d.soundGroup = dialog_res_sets.intern("clicks");
    DialogObject* o = store.object(dialog_manager.create_desc_in_root(d));
    ASSERT_NE(o, nullptr);

    o->on_mouse_move(move_to(10, 10, 1000));
    o->on_mouse_down(press(0, 10, 10, 1000));
    EXPECT_TRUE(o->left_pressed());
    EXPECT_TRUE(o->left_held());
    // No manager pass runs here, so the press bits are dropped by hand. The held bits stay, and
    // they match neither sound's mask.
    o->clear_all_events();
    EXPECT_FALSE(o->left_pressed()) << "held bits alone pick no sound";
    o->on_mouse_up(release(0, 10, 10, 1100));
    // The query is false for the right button, yet it still plays snd_up, because the release bits
    // in the left word match 0xF0.
    EXPECT_FALSE(o->right_released());
    EXPECT_EQ(recording.log.texts_of("sound.sound_play"),
              (std::vector<std::string>{"snd_down", "snd_up"}))
        << "the left word picks the sound for the right query too";

    recording.log.clear();
    o->clear_all_events();
    o->clear_flags(DialogObject::flag_sound);
    o->left_pressed();
    o->left_released();
    EXPECT_TRUE(recording.log.texts_of("sound.sound_play").empty());
}
