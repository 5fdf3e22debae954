/*
 * Plays the game through its dialogs and 3D view with coroutine steps that send input and then let
 * frames pass. The free functions read the tree under dialog_manager.root: by name to find a
 * control, and by each group's hover to learn what the pointer is over. A click step finds its
 * target, checks it, moves the pointer, waits for the program to route that movement, and presses
 * only if the target is then under the pointer. Failures meet in Player::fail, which clears the
 * shared ok flag that scripts and nested steps test before going on.
 */
#include "Player.h"

#include "PlayInput.h"

#include "dialog/DialogGroup.h"
#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameClock.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "en3d/Camera.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace play {

FrameWait& frame_wait()
{
    static FrameWait w;
    return w;
}

// One instance serves the whole process, so state would carry over from test to test if
// PlayShell::SetUp did not assign a fresh Player.
Player& player()
{
    static Player p;
    return p;
}

namespace {

// The script runs in a frame's game step, before that frame takes its
// input: events given now are handled in the next frame, whose effects the
// script sees one frame later.
constexpr int settle = 2;
// Frames a step waits for its control to show before it gives up.
constexpr int appear_frames = 10;

// Walks the tree depth first, an object before its members, which is the order click_nth counts
// in. A hidden object ends the walk there, so members of a hidden group are not found even if they
// are shown themselves.
void collect(DialogObject* o, const char* name, std::vector<DialogObject*>& out)
{
    if (!o || !o->is_shown())
        return;
    if (o->name && std::strcmp(o->name, name) == 0)
        out.push_back(o);
    if (o->kind != DialogGroup::kind_group)
        return;
    auto* g = static_cast<DialogGroup*>(o);
    for (uint32_t i = 0; i < g->member_count(); ++i)
        collect(g->member_at(i), name, out);
}

bool in_chain(const DialogObject* o)
{
    for (const DialogObject* h : hover_chain())
        if (h == o)
            return true;
    return false;
}

// The deepest object under the pointer, when it is a control or a window
// rather than the full-screen backdrop the 3D view lies under.
const DialogObject* window_over_world()
{
    const std::vector<const DialogObject*> chain = hover_chain();
    if (chain.empty())
        return nullptr;
    const DialogObject* deepest = chain.back();
    int32_t w = 0, h = 0;
    screen_size(w, h);
    // Only a group that covers the whole screen counts as the backdrop. A control standing on it
    // is deeper in the chain and so still counts as covering the view.
    const bool backdrop = deepest->kind == DialogGroup::kind_group && deepest->rect.x1 <= 0 &&
                          deepest->rect.y1 <= 0 && deepest->rect.x2 >= w && deepest->rect.y2 >= h;
    return backdrop ? nullptr : deepest;
}

} // namespace

const DialogObject* parent_of(const DialogObject* o)
{
    DialogObject* p = nullptr;
    if (!o || o->get_parent_id() == 0 || !dialog_manager.find(o->get_parent_id(), p))
        return nullptr;
    return p;
}

std::vector<DialogObject*> shown_named(const char* name)
{
    std::vector<DialogObject*> out;
    auto& root = dialog_manager.root;
    for (uint32_t i = 0; i < root.member_count(); ++i)
        collect(root.member_at(i), name, out);
    return out;
}

DialogObject* shown_control(const char* name)
{
    const std::vector<DialogObject*> found = shown_named(name);
    // Two shown objects of one name give null just as none does, so an ambiguous name is not
    // settled by picking the first.
    return found.size() == 1 ? found.front() : nullptr;
}

bool shown(const char* name)
{
    return shown_control(name) != nullptr;
}

std::string text_of(const char* name)
{
    const DialogObject* o = shown_control(name);
    DialogText* t = nullptr;
    // A text block not yet given its text holds none.
    return o && dialog_manager.find_text(o->id, t) && t->get_text() ? t->get_text() : "";
}

// Gives the first reason that applies, in the order of the checks. Whether another window covers
// the object is not tested here; click_object learns that from hover_chain once the pointer is
// there.
std::string unclickable(const DialogObject& o)
{
    if (!o.is_shown())
        return "it is hidden";
    if (!o.is_enabled())
        return "it is disabled";
    int32_t w = 0, h = 0;
    screen_size(w, h);
    // The same point the click steps aim at, so the two must change together. The screen's far
    // edge is outside: at a width of 1024 a centre of 1023 passes and 1024 does not.
    const int32_t cx = (o.rect.x1 + o.rect.x2) / 2, cy = (o.rect.y1 + o.rect.y2) / 2;
    if (o.rect.x2 <= o.rect.x1 || o.rect.y2 <= o.rect.y1)
        return "it has no size";
    if (cx < 0 || cy < 0 || cx >= w || cy >= h)
        return "its centre is off the screen";
    return "";
}

// Follows hover from group to group until a member is no group or none is hovered. It shows the
// last routed movement, so after pointer_to it is current only once the settle frames have passed.
std::vector<const DialogObject*> hover_chain()
{
    std::vector<const DialogObject*> chain;
    const DialogGroup* g = &dialog_manager.root;
    while (g) {
        const DialogObject* m = g->member(g->hover);
        if (!m)
            break;
        chain.push_back(m);
        g = m->kind == DialogGroup::kind_group ? static_cast<const DialogGroup*>(m) : nullptr;
    }
    return chain;
}

std::string describe(const DialogObject* o)
{
    std::string s;
    for (; o; o = parent_of(o)) {
        const std::string n = o->name ? o->name : "(unnamed)";
        // Each parent goes in front of what is there, so the path reads from the outermost name to
        // the object's own.
        s = s.empty() ? n : n + "/" + s;
    }
    return s.empty() ? "(nothing)" : s;
}

bool screen_of(const D3DVECTOR& p, int32_t& x, int32_t& y)
{
    Camera* camera = world_view.camera3d;
    if (!camera)
        return false;
    float depth = 0.0f;
    // A point with no positive depth is refused even if it has screen coordinates. Use x and y
    // only when the result is true.
    if (!camera->world_to_screen(p, x, y, &depth) || depth <= 0.0f)
        return false;
    int32_t w = 0, h = 0;
    screen_size(w, h);
    return x >= 0 && y >= 0 && x < w && y < h;
}

bool screen_of_cell(const Floor& floor, float u, float v, int32_t& x, int32_t& y)
{
    D3DVECTOR p{0.0f, 0.0f, floor.position.z};
    floor.grid_point_to_world(u, v, p.x, p.y);
    return screen_of(p, x, y);
}

Floor* viewed_floor()
{
    return floor_list.get(world_view.focus_floor);
}

void screen_size(int32_t& w, int32_t& h)
{
    const DisplayMode& mode = display_modes.current();
    w = mode.width;
    h = mode.height;
}

// Only the first failure is kept or reported, since later ones find ok already false. In quiet
// mode the reason goes to refusal instead of to gtest.
void Player::fail(const std::string& why)
{
    if (quiet) {
        if (ok)
            refusal = why;
        ok = false;
        return;
    }
    if (ok)
        ADD_FAILURE() << "play-through, frame " << frame << ": " << why;
    ok = false;
}

void Player::note(const std::string& line) const
{
    // Minutes of the day: 605 prints as 10:05. The first day prints as day 1.
    const int32_t m = static_cast<int32_t>(game_clock.minute);
    std::printf("[play] day %d %02d:%02d  %s\n", game_clock.day - game_clock.first_day + 1, m / 60,
                m % 60, line.c_str());
    std::fflush(stdout);
}

Script Player::refused(Script step, std::string reason)
{
    // The earlier value is put back after the step, so a refusal check inside another one leaves
    // the outer one quiet.
    const bool was_quiet = quiet;
    quiet = true;
    refusal.clear();
    co_await step;
    quiet = was_quiet;
    if (ok) {
        fail("a step that should be refused (" + reason + ") was done");
        co_return;
    }
    // Set back before the reason is compared, because fail reports nothing while ok is false. This
    // relies on ok being true when the step began.
    ok = true;
    if (refusal.find(reason) == std::string::npos)
        fail("refused for another reason than \"" + reason + "\": " + refusal);
}

Script Player::click(std::string name, int button)
{
    // A person waits a moment for a control that is about to show or to
    // become usable.
    auto ready = [&name] {
        const std::vector<DialogObject*> found = shown_named(name.c_str());
        return found.size() == 1 && unclickable(*found.front()).empty();
    };
    for (int i = 0; i < appear_frames && !ready(); ++i)
        co_await frames(1);
    const std::vector<DialogObject*> found = shown_named(name.c_str());
    if (found.size() != 1) {
        fail("no single shown control \"" + name + "\" (" + std::to_string(found.size()) +
             " shown)");
        co_return;
    }
    // A single control that stayed unusable through the wait also comes here, and click_object
    // then fails with the exact reason.
    co_await click_object(found.front(), button);
}

Script Player::click_nth(std::string name, size_t n, int button)
{
    // Waits until there are more than n matches: n = 2 needs three shown. Unlike click, it does
    // not wait for the control to become usable.
    for (int i = 0; i < appear_frames && shown_named(name.c_str()).size() <= n; ++i)
        co_await frames(1);
    const std::vector<DialogObject*> found = shown_named(name.c_str());
    if (n >= found.size()) {
        fail("no shown control \"" + name + "\" number " + std::to_string(n + 1) + " (" +
             std::to_string(found.size()) + " shown)");
        co_return;
    }
    co_await click_object(found[n], button);
}

Script Player::click_object(const DialogObject* o, int button)
{
    if (!o) {
        fail("no control to click");
        co_return;
    }
    // Id and description are taken before the first wait, because the object may be gone
    // afterwards; it is then looked up again by id.
    const uint32_t id = o->id;
    const std::string what = describe(o);
    if (const std::string why = unclickable(*o); !why.empty()) {
        fail("cannot click " + what + ": " + why);
        co_return;
    }
    const int32_t x = (o->rect.x1 + o->rect.x2) / 2, y = (o->rect.y1 + o->rect.y2) / 2;
    if (!pointer_to(x, y)) {
        fail("no game window to click in");
        co_return;
    }
    co_await frames(settle);
    // The control may have gone while the pointer moved.
    DialogObject* now = nullptr;
    if (!dialog_manager.find(id, now)) {
        fail(what + " went away before the click");
        co_return;
    }
    // Being anywhere in the chain is enough, so a group can be clicked while one of its members
    // lies under its centre.
    if (!in_chain(now)) {
        const std::vector<const DialogObject*> chain = hover_chain();
        fail("cannot click " + what + ": the pointer there is over " +
             describe(chain.empty() ? nullptr : chain.back()));
        co_return;
    }
    // The qualifier is needed: the parameter named button hides the function.
    play::button(button, true);
    play::button(button, false);
    co_await frames(settle);
}

Script Player::double_click(std::string name)
{
    DialogObject* o = shown_control(name.c_str());
    if (!o || !unclickable(*o).empty()) {
        fail("cannot double-click \"" + name + "\"");
        co_return;
    }
    pointer_to((o->rect.x1 + o->rect.x2) / 2, (o->rect.y1 + o->rect.y2) / 2);
    co_await frames(settle);
    if (!in_chain(o)) {
        fail("cannot double-click " + describe(o) + ": it is covered");
        co_return;
    }
    // Both clicks are queued without a frame between them, with click counts 1 and 2, so the
    // second arrives marked as a double click's.
    for (int c = 1; c <= 2; ++c) {
        play::button(0, true, c);
        play::button(0, false, c);
    }
    co_await frames(settle);
}

Script Player::hover_world(int32_t x, int32_t y)
{
    pointer_to(x, y);
    co_await frames(settle);
    if (const DialogObject* over = window_over_world()) {
        fail("the 3D view at (" + std::to_string(x) + ", " + std::to_string(y) +
             ") is covered by " + describe(over));
        co_return;
    }
}

Script Player::click_world(int32_t x, int32_t y, int button, int clicks)
{
    co_await hover_world(x, y);
    // A failed inner step returns here like a finished one; without this test the click would go
    // to whatever covers the view.
    if (!ok)
        co_return;
    for (int c = 1; c <= clicks; ++c) {
        play::button(button, true, c);
        play::button(button, false, c);
    }
    co_await frames(settle);
}

Script Player::drag_world(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    co_await hover_world(x1, y1);
    if (!ok)
        co_return;
    play::button(0, true);
    // The press is handled at the starting point before the pointer moves on.
    co_await frames(settle);
    // The pointer moves in a few steps, as a hand does.
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on the end: from 100 to 200
        // the stops are 125, 150, 175 and 200. Only the starting point was checked for a covering
        // window.
        pointer_to(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
        co_await frames(settle);
    }
    play::button(0, false);
    co_await frames(settle);
}

Script Player::press(int sdl_scancode, bool shift)
{
    if (!key(sdl_scancode, shift)) {
        fail("no game window for the key");
        co_return;
    }
    co_await frames(settle);
}

Script Player::type(std::string text)
{
    for (char c : text) {
        // A character without a key ends the step, with those before it already typed.
        if (!type_char(c)) {
            fail(std::string("no key types '") + c + "'");
            co_return;
        }
        co_await frames(1);
    }
}

Script Player::wait_for(std::function<bool()> condition, int max_frames, std::string what)
{
    // The condition is tested before each wait, so one that already holds costs no frame. The test
    // after the loop covers the last frame waited, and with max_frames 0 it is the only one.
    for (int i = 0; i < max_frames; ++i) {
        if (condition())
            co_return;
        co_await frames(1);
    }
    if (!condition())
        fail("waited " + std::to_string(max_frames) + " frames for " + what);
}

} // namespace play
