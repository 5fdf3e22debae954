/*
 * Builds small trees of dialog objects from stored descriptions, sends them pointer, key and wheel
 * events and checks ids, flags, rectangles, focus and draw state. Descriptions go into the store
 * first; creating one then makes its named children too, and a test keeps ids and fetches pointers
 * from them. Events go either straight to the root or, packed in a KeyState, through the manager's
 * own pass, which also clears the events of the pass before. Event positions are screen positions,
 * while a member's offset counts from its group, so Deep at 10, 10 in Inner lies at 110, 170.
 * Tests that draw start a Recording2D first.
 */
#include "support/DialogStore.h"

#include "en2d/DialogText.h"
#include "en2d/Layer2D.h"
#include "ilib/Mem.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bit 0x1000 on top of the default flags makes an object take the mouse. "Shade" below is
// added without it and lets the pointer through.
constexpr uint32_t mouse_flags = 0x062002F6 | 0x1000;

class DialogManagerTest : public ::testing::Test
{
protected:
    DialogStore store;

    // "Window" (a group at 100, 100, 200 x 150) holding "Left" and "Right",
    // which overlap at x 150..159, and "Inner", a group holding "Deep".
    uint32_t make_window(uint32_t window_flags = mouse_flags)
    {
        // The children are named before their own descriptions are added. That works because the
        // names are looked up only when create_from_desc runs, at the end.
        store.add(2, "Window", 100, 100, 200, 150, window_flags, {"Left", "Right", "Inner"});
        store.add(1, "Left", 0, 0, 60, 50);
        store.add(3, "Right", 50, 0, 60, 50, mouse_flags | DialogObject::flag_keyboard);
        store.add(2, "Inner", 0, 60, 100, 80, mouse_flags, {"Deep"});
        store.add(1, "Deep", 10, 10, 20, 20);
        // The second argument is the parent's id, and 0 stands for the root. The lower-case name
        // finds "Window" as well.
        return dialog_manager.create_from_desc("window", 0);
    }
    uint32_t child(uint32_t parent, const char* name)
    {
        return dialog_manager.find_child(name, parent);
    }
    // Hands the events to the root in the order given, without the manager's process pass and its
    // clearing of older events. Kinds other than move, button down and button up are dropped.
    void frame(std::initializer_list<KeyStateEvent> events)
    {
        for (const KeyStateEvent& e : events) {
            switch (e.kind) {
            case KeyState::ev_move:
                dialog_manager.root.on_mouse_move(e);
                break;
            case KeyState::ev_button_down:
                dialog_manager.root.on_mouse_down(e);
                break;
            case KeyState::ev_button_up:
                dialog_manager.root.on_mouse_up(e);
                break;
            default:
                break;
            }
        }
    }
    static KeyStateEvent key(uint8_t vkey)
    {
        // The place and time of a key event do not matter to these tests, so they are 0; only the
        // key is filled in.
        KeyStateEvent e = mouse_event(KeyState::ev_key_down, 0, 0, 0);
        e.vkey = vkey;
        return e;
    }
};

} // namespace

TEST_F(DialogManagerTest, ADescriptionMakesItsTreeAndNamesFindDirectChildrenOnly)
{
    const uint32_t window = make_window();
    ASSERT_NE(window, 0u);
    // Window, Left, Right, Inner and Deep; the root itself is not counted.
    EXPECT_EQ(dialog_manager.object_count(), 5u);
    const uint32_t left = child(window, "LEFT");
    const uint32_t right = child(window, "right");
    const uint32_t inner = child(window, "Inner");
    EXPECT_NE(left, 0u);
    EXPECT_NE(right, 0u);
    EXPECT_EQ(child(window, "Deep"), 0u) << "a grandchild is not a child";
    EXPECT_NE(child(inner, "Deep"), 0u);
    EXPECT_EQ(dialog_manager.find_root_child("Window"), window);
    // No description uses this name, so the name pool does not hold it, and the search has to
    // answer 0 for it like for any missing child.
    EXPECT_EQ(child(window, "never pooled"), 0u);

    DialogObject* o = nullptr;
    ASSERT_TRUE(dialog_manager.find(left, o));
    EXPECT_EQ(o->get_parent_id(), window);
    EXPECT_EQ(o->rect.x1, 100);
    EXPECT_EQ(o->rect.y1, 100) << "placed in the group's rectangle";
    DialogText* text = nullptr;
    EXPECT_TRUE(dialog_manager.find_text(right, text));
    EXPECT_NE(text, nullptr);
    // The find before has left a valid pointer in text. A find of the wrong kind must both fail
    // and reset it, or a caller could go on using the old object.
    EXPECT_FALSE(dialog_manager.find_text(window, text));
    EXPECT_EQ(text, nullptr);
    DialogGroup* group = nullptr;
    EXPECT_TRUE(dialog_manager.find_group(window, group));
    // As a parent 0 means the root, but the typed find does not give the root out under that id.
    EXPECT_FALSE(dialog_manager.find_group(0, group));
    EXPECT_EQ(group, nullptr);
}

TEST_F(DialogManagerTest, CreationRefusesWhatItCannotMakeAndFallsBackToTheRoot)
{
    store.add(1, "Plain", 5, 5, 10, 10);
    // The kinds run from 1 to 15, so 16 and 0 are the nearest numbers on either side that make no
    // object.
    store.add(16, "Bad", 5, 5, 10, 10);
    store.add(0, "None", 5, 5, 10, 10);
    EXPECT_EQ(dialog_manager.create_from_desc("missing", 0), 0u);
    EXPECT_EQ(dialog_manager.create_from_desc("bad", 0), 0u);
    EXPECT_EQ(dialog_manager.create_from_desc("none", 0), 0u);
    // A refused description leaves no half-made object behind.
    EXPECT_EQ(dialog_manager.object_count(), 0u);

    const uint32_t plain = dialog_manager.create_in_root("plain");
    ASSERT_NE(plain, 0u);
    // A parent that is no group, or no object at all: the root.
    for (uint32_t parent : {plain, 0x12345u}) {
        // A parent that cannot hold members does not make the creation fail: the object is still
        // made, as a member of the root, whose id is 0.
        const uint32_t id = dialog_manager.create_from_desc("plain", parent);
        DialogObject* o = nullptr;
        ASSERT_TRUE(dialog_manager.find(id, o));
        EXPECT_EQ(o->get_parent_id(), 0u);
    }
    // Two of one name: the first created is found.
    EXPECT_EQ(dialog_manager.find_root_child("plain"), plain);
}

TEST_F(DialogManagerTest, RemovingAGroupRemovesItsTreeLastFirstAndGivesBackItsMemory)
{
    dialog_manager.remove(make_window()); // the slot tables grow once
    // The count is taken after one tree has come and gone. Tables that grew for it stay allocated,
    // and counted earlier they would look like a leak.
    const int32_t blocks = mem.block_count();
    const uint32_t window = make_window();
    const uint32_t right = child(window, "Right");
    const uint32_t inner = child(window, "Inner");
    const uint32_t deep = child(inner, "Deep");
    DialogText* text = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(right, text));
    // The text now owns a buffer besides the object itself, which only the destructor of its own
    // kind gives back.
    text->set_text("a text with a buffer");

    dialog_manager.remove(window);
    EXPECT_EQ(dialog_manager.object_count(), 0u);
    DialogObject* o = nullptr;
    for (uint32_t id : {window, right, inner, deep})
        EXPECT_FALSE(dialog_manager.find(id, o));
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(dialog_manager.root.member_count(), 0u);
    EXPECT_EQ(mem.block_count(), blocks) << "every kind's destructor ran";

    dialog_manager.remove(window); // stale: nothing happens
    dialog_manager.remove(0);
    // An id kept after a removal must stay dead. If the new window took the old number, a stale id
    // would silently reach the wrong object.
    const uint32_t again = make_window();
    EXPECT_NE(again, window) << "a new object never takes an old id";
}

TEST_F(DialogManagerTest, TheTopmostMemberTakesThePointerAndLeftPressesMoveTheFocus)
{
    const uint32_t window = make_window();
    DialogObject* left = store.object(child(window, "Left"));
    DialogObject* right = store.object(child(window, "Right"));
    DialogGroup* group = store.object<DialogGroup>(window);
    ASSERT_TRUE(left && right && group);

    // Left covers x 100 to 159 and Right 150 to 209, so both contain 155. Members are stacked in
    // creation order, and Right came later.
    frame({move_to(155, 120, 1000)}); // where both lie
    EXPECT_TRUE(right->mouse_over());
    EXPECT_FALSE(left->mouse_over()) << "the later member covers the earlier one";
    frame({move_to(120, 120, 1100)});
    EXPECT_TRUE(left->mouse_over());
    EXPECT_FALSE(right->mouse_over()) << "the old hover member's zones are cleared";

    // The first argument of press is the button: 0 is left and 1 is right.
    frame({press(1, 120, 120, 1200), release(1, 120, 120, 1250)});
    EXPECT_TRUE(left->right_released());
    EXPECT_EQ(group->focus, 0u) << "a right press moves no focus";
    frame({move_to(165, 120, 2000), press(0, 165, 120, 2000), release(0, 165, 120, 2050)});
    EXPECT_TRUE(right->has_flags(DialogObject::flag_focus));
    // focus holds the member's slot in the group and not its object id; 0 means that no member has
    // it.
    EXPECT_EQ(group->focus, right->get_child_slot());
    // make_window gives only Right the keyboard flag, so the answer depends on which member has
    // the focus.
    EXPECT_TRUE(dialog_manager.wants_keyboard());
    frame({move_to(120, 120, 3000), press(0, 120, 120, 3000), release(0, 120, 120, 3050)});
    EXPECT_FALSE(right->has_flags(DialogObject::flag_focus));
    EXPECT_TRUE(left->has_flags(DialogObject::flag_focus));
    EXPECT_FALSE(dialog_manager.wants_keyboard()) << "the root's own flag does not count";
    EXPECT_TRUE(dialog_manager.root.has_flags(DialogObject::flag_keyboard));

    // A key the focus member leaves takes the focus from it.
    EXPECT_FALSE(dialog_manager.root.on_key_down(key(0x41)));
    EXPECT_FALSE(left->has_flags(DialogObject::flag_focus));
    EXPECT_EQ(group->focus, 0u);
}

TEST_F(DialogManagerTest, HidingAGroupHidesItsSubtreeAndShowingRestoresIt)
{
    const uint32_t window = make_window();
    DialogObject* w = store.object(window);
    DialogObject* left = store.object(child(window, "Left"));
    DialogObject* right = store.object(child(window, "Right"));
    DialogObject* deep = store.object(child(child(window, "Inner"), "Deep"));
    // Right is hidden by itself before the window is. The two causes must stay apart, or showing
    // the window again would bring Right back too.
    right->clear_shown_only();
    w->clear_shown_only();
    for (DialogObject* o : {left, right, deep}) {
        EXPECT_FALSE(o->is_shown());
        // Left and Right are members of the hidden window, so they must have lost the flag. Deep
        // is left out of this check because its parent is Inner; for it only is_shown counts.
        EXPECT_FALSE(o->has_flags(DialogObject::flag_parent_shown) && o != deep);
    }
    EXPECT_TRUE(left->has_flags(DialogObject::flag_shown)) << "own flags untouched";
    // Showing the group gives each member back what its own flag says: Left and Deep appear again,
    // Right does not.
    w->set_shown_only();
    EXPECT_TRUE(left->is_shown());
    EXPECT_TRUE(deep->is_shown());
    EXPECT_FALSE(right->is_shown()) << "hidden by its own flag";
    w->disable();
    EXPECT_FALSE(deep->is_enabled());
    EXPECT_FALSE(w->on_mouse_move(move_to(120, 120, 1000))) << "a disabled group takes nothing";
}

TEST_F(DialogManagerTest, ACroppingGroupPassesOnMovesOutsideOnlyWhileItsButtonIsHeld)
{
    store.add(2, "Crop", 100, 100, 100, 100, mouse_flags | DialogObject::flag_crop_child, {"Wide"});
    // Wide reaches from x 100 to 399, but its group ends at 199. So 250 is inside the member and
    // outside the group, and only the cropping can keep the move away.
    store.add(1, "Wide", 0, 0, 300, 50);
    const uint32_t crop = dialog_manager.create_from_desc("crop", 0);
    DialogObject* wide = store.object(child(crop, "Wide"));
    ASSERT_NE(wide, nullptr);
    frame({move_to(250, 120, 1000)});
    EXPECT_FALSE(wide->mouse_over()) << "outside the group";
    frame({move_to(150, 120, 1100)});
    EXPECT_TRUE(wide->mouse_over());
    // The press lies inside the group. After it the member goes on receiving moves beyond the
    // edge, which a drag out of the group depends on.
    frame({press(0, 150, 120, 1200), move_to(250, 120, 1300)});
    EXPECT_TRUE(wide->mouse_over()) << "the group's left button is held";
}

TEST_F(DialogManagerTest, TheDrawHookRunsOncePerShownFrameAfterTheMembers)
{
    Recording2D rec{0};
    ASSERT_TRUE(rec.started);
    const uint32_t window = make_window();
    DialogGroup* group = store.object<DialogGroup>(window);
    // The hook's lambda captures nothing and can reach seen only because it is static. A static
    // also keeps its content when the test is repeated in one process, hence the clear.
    static std::vector<int> seen;
    seen.clear();
    group->draw_hook = [](DialogGroup&) { seen.push_back(Layer2D::current()); };
    dialog_manager.draw();
    dialog_manager.draw();
    // One entry per draw call, and both times layer 10: the second pass starts at the top layer
    // again instead of going on below the first.
    EXPECT_EQ(seen, (std::vector<int>{10, 10}));
    group->hide();
    dialog_manager.draw();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DialogManagerTest, BringToFrontMovesTheObjectAndEachGroupAbove)
{
    const uint32_t first = make_window();
    const uint32_t second = make_window();
    const uint32_t inner = child(first, "Inner");
    DialogGroup* window = store.object<DialogGroup>(first);
    const uint32_t deep = child(inner, "Deep");
    store.add(1, "Deep2", 0, 0, 5, 5);
    // Deep2 is not in Inner's description; it joins as a later member and so lies in front of
    // Deep.
    dialog_manager.create_from_desc("deep2", inner);
    DialogGroup* inner_group = store.object<DialogGroup>(inner);
    ASSERT_EQ(inner_group->member_count(), 2u);

    // Member lists run from back to front, so the front is the last index. The call turns Deep,
    // Deep2 into Deep2, Deep in Inner and first, second into second, first in the root. Inner was
    // already the last of the window's three members and stays at 2.
    store.object(deep)->bring_to_front();
    EXPECT_EQ(inner_group->member_at(1)->get_id(), deep);
    EXPECT_EQ(window->member_at(2)->get_id(), inner);
    EXPECT_EQ(dialog_manager.root.member_at(1)->get_id(), first);
    EXPECT_EQ(dialog_manager.root.member_at(0)->get_id(), second);
    EXPECT_EQ(dialog_manager.find_root_child("Window"), second) << "searched from the back";
}

TEST_F(DialogManagerTest, HelpGoesToTheTopmostHelpedObjectUnderThePointer)
{
    make_window();
    store.add(1, "Tip", 0, 0, 50, 50, mouse_flags | DialogObject::flag_help);
    const uint32_t tip = dialog_manager.create_from_desc("tip", 0);
    // Until a pointer move has arrived no object is under the pointer, so there is no target.
    EXPECT_EQ(dialog_manager.help_target(), 0u);
    frame({move_to(20, 20, 1000)});
    EXPECT_EQ(dialog_manager.help_target(), tip);
    // This point lies on Left, outside the tip, and Left has no help flag.
    frame({move_to(120, 120, 1100)});
    EXPECT_EQ(dialog_manager.help_target(), 0u) << "no help there";
}

// A window's helped member under the pointer is the target only while the
// window is shown; hidden, neither it nor a member made in the hidden
// window is, and shown again the front one of them is.
TEST_F(DialogManagerTest, AHiddenWindowsMembersAreNoHelpTarget)
{
    const uint32_t window = make_window();
    store.add(1, "Tip", 0, 0, 50, 50, mouse_flags | DialogObject::flag_help);
    const uint32_t tip = dialog_manager.create_from_desc("tip", window);
    ASSERT_NE(tip, 0u);
    const DialogRect& at = store.object(tip)->rect;
    // The edges are copied as plain numbers, since at refers to the live rectangle of the tip. The
    // tip covers 100 to 150 both ways, so the pointer goes to 125, 125. Left lies there too, but
    // the tip was made later and is in front.
    const int32_t l = at.x1, t = at.y1, r = at.x2, b = at.y2;
    frame({move_to((l + r) / 2, (t + b) / 2, 1000)});
    ASSERT_EQ(dialog_manager.help_target(), tip);

    DialogGroup* group = store.object<DialogGroup>(window);
    group->hide();
    EXPECT_EQ(dialog_manager.help_target(), 0u);
    // One pixel to the side makes this a real change of position. The hidden window must not
    // regain a target through it.
    frame({move_to((l + r) / 2 + 1, (t + b) / 2, 1100)});
    EXPECT_EQ(dialog_manager.help_target(), 0u);
    const uint32_t later = dialog_manager.create_from_desc("tip", window);
    ASSERT_NE(later, 0u);
    frame({move_to((l + r) / 2, (t + b) / 2, 1200)});
    EXPECT_EQ(dialog_manager.help_target(), 0u) << "made in the hidden window";

    group->show();
    // Showing the window is followed by a fresh move, so that both tips learn of the pointer; the
    // later one wins as the last member.
    frame({move_to((l + r) / 2 + 1, (t + b) / 2, 1300)});
    EXPECT_EQ(dialog_manager.help_target(), later) << "the front member";
}

// The target is kept between walks: each change the walk reads shows at once,
// with the pointer resting.
TEST_F(DialogManagerTest, TheHelpTargetFollowsEachChangeItReadsWithThePointerResting)
{
    store.add(1, "Tip", 0, 0, 50, 50, mouse_flags | DialogObject::flag_help);
    // Not mouse-sensitive at first: the pointer's move reaches the tip behind it too.
    store.add(1, "Pass", 0, 0, 50, 50, DialogObject::default_flags | DialogObject::flag_help);
    const uint32_t back = dialog_manager.create_from_desc("tip", 0);
    const uint32_t front = dialog_manager.create_from_desc("pass", 0);
    // This is the only move before the last step. Each answer in between has to change without any
    // new pointer event.
    frame({move_to(20, 20, 1000)});
    ASSERT_EQ(dialog_manager.help_target(), front);
    store.object(back)->bring_to_front();
    EXPECT_EQ(dialog_manager.help_target(), back) << "brought to the front";
    store.object(back)->hide();
    EXPECT_EQ(dialog_manager.help_target(), front) << "the one in front hidden";
    // The back object is still hidden at this point, so with the front one's zones gone no
    // candidate is left.
    store.object(front)->clear_zones();
    EXPECT_EQ(dialog_manager.help_target(), 0u) << "its zones cleared";
    store.object(back)->show();
    EXPECT_EQ(dialog_manager.help_target(), back) << "shown again";
    // The front object is still shown but has had no zones since clear_zones, so it does not step
    // in for the removed one until the pointer moves again.
    dialog_manager.remove(back);
    EXPECT_EQ(dialog_manager.help_target(), 0u) << "removed";
    frame({move_to(21, 20, 1100)});
    EXPECT_EQ(dialog_manager.help_target(), front) << "the pointer moved";
}

TEST_F(DialogManagerTest, ADescriptionNamingItselfAsAChildIsCutOffWithABox)
{
    store.add(2, "Loop", 0, 0, 10, 10, mouse_flags, {"Loop"});
    const uint32_t id = dialog_manager.create_from_desc("loop", 0);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(DialogStore::boxes(), 1);
    // Naming itself once gives a chain with one object per level, so the depth limit alone keeps
    // it small: at most 33 objects, and a single box for the cut.
    EXPECT_LE(dialog_manager.object_count(), 33u);
    dialog_manager.remove(id);
    EXPECT_EQ(dialog_manager.object_count(), 0u);

    // Twice below itself: cut off at once, not a tree that doubles with
    // each level down to the cap.
    store.add(2, "Fork", 0, 0, 10, 10, mouse_flags, {"Fork", "Fork"});
    // boxes() returns a reference to the running count, so it is set back here to count the boxes
    // of the second description alone.
    DialogStore::boxes() = 0;
    const uint32_t fork = dialog_manager.create_from_desc("Fork", 0);
    EXPECT_NE(fork, 0u);
    // Neither of the two children is made, and each refusal shows its own box. Two children on
    // each of 33 levels would be 2^33 - 1 objects, more than eight billion, so the depth limit
    // alone would not do.
    EXPECT_EQ(dialog_manager.object_count(), 1u);
    EXPECT_EQ(DialogStore::boxes(), 2);
    dialog_manager.remove(fork);
}

TEST_F(DialogManagerTest, ClearDeletesEverythingAndInitMakesTheRootAgain)
{
    const uint32_t window = make_window();
    dialog_manager.clear();
    DialogObject* o = nullptr;
    // An id from before the clear must fail to find anything and must not reach freed memory.
    EXPECT_FALSE(dialog_manager.find(window, o));
    // init has to run again before anything new is created, as it sets up the root, here with the
    // whole screen as its rectangle and without the sound flag.
    dialog_manager.init();
    EXPECT_EQ(dialog_manager.root.rect.x2, View2D::screen_width());
    EXPECT_EQ(dialog_manager.root.rect.y2, View2D::screen_height());
    EXPECT_FALSE(dialog_manager.root.has_flags(DialogObject::flag_sound));
    EXPECT_NE(make_window(), 0u);
}

TEST(Layer2DChoice, FullLayersArePassedOverUntilTheNextPass)
{
    Recording2D rec{0};
    ASSERT_TRUE(rec.started);
    Color white{255, 255, 255, 255};
    // Draws small quads into one layer until its vertices are used up. The ASSERT needs a function
    // returning void and leaves only this lambda, but that is enough to stop the loop if a quad is
    // refused.
    auto fill = [&](int layer) {
        while (rec.vertex_count(layer) < Layer2D::max_vertices)
            ASSERT_EQ(rec.view.draw_quad(0, 0, 3, 3, layer, white), 1);
    };
    Layer2D::set_top();
    EXPECT_EQ(Layer2D::find_free_layer(), 10);
    fill(10);
    EXPECT_FALSE(Layer2D::has_room(10));
    EXPECT_EQ(Layer2D::find_free_layer(), 9);
    // Emptying the layers does not move the current one back from 9 to 10; only set_top does, at
    // the start of a pass. Going back up in mid-pass would put later drawing on top of what was
    // drawn before it.
    rec.view.clear_layers();
    EXPECT_EQ(Layer2D::find_free_layer(), 9) << "no way back up within a pass";
    Layer2D::set_top();
    EXPECT_EQ(Layer2D::find_free_layer(), 10);
    for (int l = 10; l >= 1; --l)
        fill(l);
    EXPECT_EQ(Layer2D::find_free_layer(), 1) << "layer 1 when all are full";
    // The choice of layer is kept outside rec and lasts beyond this test, so it is put back to
    // empty layers and the top for the tests that follow.
    rec.view.clear_layers();
    Layer2D::set_top();
}

TEST_F(DialogManagerTest, AModalObjectOnTopTakesWheelsAndPressesMeantForWhatLiesBehind)
{
    const uint32_t window = make_window();
    DialogObject* left = store.object(child(window, "Left"));
    // The object covers the whole 640 x 480 screen and is created after the window, so it lies in
    // front of all its members. Shade is only described here and made further down.
    store.add(1, "Modal", 0, 0, 640, 480, mouse_flags | DialogObject::flag_block_input);
    store.add(1, "Shade", 0, 0, 640, 480, 0x062002F6);
    DialogObject* modal = store.object(dialog_manager.create_from_desc("modal", 0));
    ASSERT_TRUE(left && modal);
    const KeyStateEvent wheel = mouse_event(KeyState::ev_wheel, 120, 120, 1000);
    // The wheel comes before this test's first pointer move and is taken all the same.
    EXPECT_TRUE(dialog_manager.root.on_wheel(wheel));
    frame({move_to(120, 120, 1000), press(0, 120, 120, 1000), release(0, 120, 120, 1050)});
    EXPECT_TRUE(modal->left_released());
    EXPECT_FALSE(left->left_released());
    EXPECT_FALSE(left->mouse_over());

    // Without it the wheel reaches no base object: none takes it.
    dialog_manager.remove(modal->get_id());
    // The removal has deleted the object behind modal, so the pointer is not used from here on.
    EXPECT_FALSE(dialog_manager.root.on_wheel(wheel));
    // A shade that does not take the mouse lets the pointer through.
    dialog_manager.create_from_desc("shade", 0);
    frame({move_to(121, 120, 2000), press(0, 121, 120, 2000), release(0, 121, 120, 2050)});
    EXPECT_TRUE(left->left_released());
}

TEST_F(DialogManagerTest, DraggingMovesTheMemberButNotTheGroupItIsHeldIn)
{
    constexpr uint32_t movable =
        mouse_flags | DialogObject::flag_move_x | DialogObject::flag_move_y;
    store.add(2, "Frame", 100, 100, 200, 150, movable, {"Knob"});
    store.add(1, "Knob", 10, 10, 20, 20, movable);
    const uint32_t frame_id = dialog_manager.create_from_desc("frame", 0);
    DialogObject* group = store.object(frame_id);
    DialogObject* knob = store.object(child(frame_id, "Knob"));
    ASSERT_TRUE(group && knob);
    // The knob lies at 10, 10 in the group, on screen at 110 to 129, so the press is on it and on
    // the group at once.
    frame({move_to(115, 115, 1000), press(0, 115, 115, 1000)});
    // The last two numbers are the step from the position before, 125 - 115 = 10 and 120 - 115 =
    // 5. The knob goes by that step from 110, 110 to 120, 115.
    frame({move_to(125, 120, 1050, 10, 5)});
    EXPECT_EQ(knob->rect.x1, 120);
    EXPECT_EQ(knob->rect.y1, 115);
    EXPECT_EQ(group->rect.x1, 100) << "a member holds the button";
    // The button has to come up here, or the knob would still hold it when the next press starts
    // the drag of the group.
    frame({release(0, 125, 120, 1100)});
    // Pressed on the group itself, the group moves and takes its members along.
    frame({move_to(250, 200, 2000), press(0, 250, 200, 2000)});
    frame({move_to(240, 190, 2050, -10, -10)});
    // Both have moved by -10, -10: the group from 100 to 90, and the knob from 120, 115 to 110,
    // 105, so its place within the group is the same.
    EXPECT_EQ(group->rect.x1, 90);
    EXPECT_EQ(knob->rect.x1, 110);
    EXPECT_EQ(knob->rect.y1, 105);
}

TEST_F(DialogManagerTest, ACroppingGroupDrawsItsMembersInsideItsRectangleOnly)
{
    Recording2D rec{0};
    ASSERT_TRUE(rec.started);
    // From x 600 and 100 wide, the group would end at 699, beyond the 640 columns of the screen,
    // so its clip area has to be cut on two grounds.
    store.add(2, "Clip", 600, 100, 100, 50, mouse_flags | DialogObject::flag_crop_child, {"Sub"});
    // Sub is a group because the draw hook belongs to groups. Its hook runs while Clip draws its
    // members and so sees the viewport they get.
    store.add(2, "Sub", 0, 0, 10, 10);
    const uint32_t clip = dialog_manager.create_from_desc("clip", 0);
    DialogGroup* sub = store.object<DialogGroup>(child(clip, "Sub"));
    ASSERT_NE(sub, nullptr);
    static int seen[4];
    // No viewport edge expected here is -1, so a hook that did not run shows up as a mismatch.
    seen[0] = seen[1] = seen[2] = seen[3] = -1;
    sub->draw_hook = [](DialogGroup&) { view2d.get_viewport(seen[0], seen[1], seen[2], seen[3]); };
    dialog_manager.draw();
    // The screen's right edge cuts the group: 600..639 by 100..149.
    EXPECT_EQ(seen[0], 600);
    // The viewport's edges are inclusive, so a height of 50 from 100 ends at 149.
    EXPECT_EQ(seen[1], 100);
    EXPECT_EQ(seen[2], 639);
    EXPECT_EQ(seen[3], 149);
    int v[4];
    view2d.get_viewport(v[0], v[1], v[2], v[3]);
    EXPECT_EQ(v[2], 639) << "the whole screen again after the members";
    EXPECT_EQ(v[3], 479);
}

TEST_F(DialogManagerTest, AMemberRemovedWhileItHoldsTheButtonLeavesTheGroupSound)
{
    const uint32_t window = make_window();
    const uint32_t left = child(window, "Left");
    DialogGroup* group = store.object<DialogGroup>(window);
    frame({move_to(120, 120, 1000), press(0, 120, 120, 1000)});
    // pressed holds, per button, the slot of the member that took the press, 0 meaning none. With
    // left as index 0, it names Left before the removal.
    ASSERT_EQ(group->pressed[0], store.object(left)->get_child_slot());
    dialog_manager.remove(left);
    // The move and the release arrive with no member left to take them. The group must not follow
    // the old slot, and must still finish its own press, or the button would count as held for
    // good.
    frame({move_to(125, 120, 1050, 5, 0), release(0, 125, 120, 1100)});
    EXPECT_TRUE(group->left_released());
    EXPECT_EQ(group->pressed[0], 0u);
    EXPECT_EQ(group->member_count(), 2u);
    EXPECT_FALSE(dialog_manager.root_left_held());
}

TEST_F(DialogManagerTest, TheKeyboardGoesToTheInputChildOfTheFocusedDialog)
{
    const uint32_t window = make_window();
    store.add(3, "Field", 0, 0, 40, 20, mouse_flags | DialogObject::flag_keyboard);
    const uint32_t other = dialog_manager.create_from_desc("Field", 0);
    DialogGroup* group = store.object<DialogGroup>(window);
    DialogObject* right = store.object(child(window, "Right"));
    DialogObject* left = store.object(child(window, "Left"));
    DialogObject* deep = store.object(child(child(window, "Inner"), "Deep"));
    ASSERT_TRUE(group && right && left && deep && store.object(other));

    // The focus is a chain: the root's focus names the dialog, and the dialog's focus names its
    // input child. wants_keyboard becomes true only when the object at its end takes the keyboard.
    dialog_manager.focus_dialog(group);
    group->set_input_child(right);
    EXPECT_EQ(dialog_manager.root.focus, group->get_child_slot());
    EXPECT_EQ(group->focus, right->get_child_slot());
    EXPECT_TRUE(right->has_flags(DialogObject::flag_focus));
    EXPECT_TRUE(dialog_manager.wants_keyboard());

    // The focus moves from one member to the next; an object that is no
    // member of the group leaves it where it is.
    group->set_input_child(left);
    EXPECT_FALSE(right->has_flags(DialogObject::flag_focus));
    EXPECT_EQ(group->focus, left->get_child_slot());
    // Deep is inside the window but a member of Inner, so it counts as a stranger here, just like
    // an object of the root or a null pointer.
    group->set_input_child(deep);
    group->set_input_child(store.object(other));
    group->set_input_child(nullptr);
    EXPECT_EQ(group->focus, left->get_child_slot());
    EXPECT_FALSE(deep->has_flags(DialogObject::flag_focus));

    // The root's own input child moves the same way.
    dialog_manager.focus_dialog(store.object(other));
    EXPECT_EQ(dialog_manager.root.focus, store.object(other)->get_child_slot());
    // Moving the root's focus takes the flag from the dialog that had it, as happened between two
    // members above.
    EXPECT_FALSE(group->has_flags(DialogObject::flag_focus));
}

// The manager's pass clears the events of the frame before, however deep
// the object that took them, and of no object that has gone since.
TEST_F(DialogManagerTest, TheNextPassClearsEventsAtEveryDepthAndForgetsRemovedObjects)
{
    const uint32_t window = make_window();
    const uint32_t inner = child(window, "Inner");
    DialogObject* deep = store.object(child(inner, "Deep"));
    DialogObject* left = store.object(child(window, "Left"));
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(left, nullptr);
    auto pass = [](std::initializer_list<KeyStateEvent> events) {
        // Each pass gets a fresh KeyState, so an empty event list really is a frame in which
        // nothing happened.
        KeyState keys;
        for (const KeyStateEvent& e : events) {
            // The position goes in first for button events too, since push_button carries none and
            // the press counts where the pointer was last put.
            keys.push_move(e.x, e.y, e.time);
            if (e.kind != KeyState::ev_move)
                keys.push_button(e.button, e.kind == KeyState::ev_button_down, e.time);
        }
        dialog_manager.process(keys);
    };
    // Deep sits at (110, 170) in Inner at (100, 160).
    pass({move_to(115, 175, 1000), press(0, 115, 175, 1000)});
    // The release comes in a pass of its own, 50 after the press, and is quick enough to make a
    // click.
    pass({release(0, 115, 175, 1050)});
    EXPECT_TRUE(deep->left_quick_click());
    // The groups on the way down to Deep report the click as well, so the next pass has to clear
    // each level and not just the object that took it.
    EXPECT_TRUE(store.object(inner)->left_quick_click());
    EXPECT_TRUE(dialog_manager.root.left_quick_click());
    pass({});
    EXPECT_FALSE(deep->has_any_button_events()) << "four levels down";
    EXPECT_FALSE(store.object(inner)->has_any_button_events());
    EXPECT_FALSE(dialog_manager.root.has_any_button_events());

    // Left takes a click and goes before the pass that would clear it.
    pass({move_to(120, 120, 2000), press(0, 120, 120, 2000)});
    pass({release(0, 120, 120, 2050)});
    ASSERT_TRUE(left->left_quick_click());
    // Left goes while its click still waits to be cleared. The pass after this must leave it out,
    // as its memory is gone; the pointer left must not be used any more either.
    dialog_manager.remove(child(window, "Left"));
    pass({});
    EXPECT_FALSE(store.object(window)->has_any_button_events());
    pass({move_to(115, 175, 3000), press(0, 115, 175, 3000)});
    EXPECT_TRUE(deep->left_pressed()) << "the objects that stayed still take events";
}
