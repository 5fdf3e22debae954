/*
 * Turns a left-button drag into a rectangle of cells and, on release, into a new layout with a
 * room made from it. follow_mouse keeps the anchor in rect[0..1] and the moving corner in
 * rect[2..3], with rect[0] at -1 while nothing is drawn. handle_click acts once the button is up:
 * it asks the tutorial and can_place, calls place and clears the rectangle. can_place and place
 * both start from the widened rectangle, so the room made is the one checked. validate only draws,
 * using a remembered check result.
 */
#include "build/CObjectNewLayout.h"

#include "build/BuildScene.h"

#include "en/Input.h"
#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Tutorial.h"
#include "rooms/Layout.h"

#include <algorithm>

namespace {

constexpr float drawing_radius = 10000.0f;

} // namespace

CObjectRectDraw::~CObjectRectDraw()
{
    CObjectRectDraw::deinit();
}

void CObjectRectDraw::deinit()
{
    // Dropped before the base cleans up, so CObject::deinit doesn't find the object given to
    // set_ghost.
    ghost = nullptr;
    CObject::deinit();
}

void CObjectRectDraw::set_ghost(GameObject* g)
{
    create_sector();
    create_footprint(drawing_radius);
    set_rect(-1, -1, -1, -1);
    ghost = g;
    press_before_start = input.button_down(0) != 0;
}

// A drag from (7, 3) to (4, 9) comes out as 4, 3 to 7, 9. On false the outputs are left untouched,
// which validate relies on.
bool CObjectRectDraw::normalised(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    if (rect[0] == -1)
        return false;
    x1 = std::min(rect[0], rect[2]), x2 = std::max(rect[0], rect[2]);
    y1 = std::min(rect[1], rect[3]), y2 = std::max(rect[1], rect[3]);
    return true;
}

bool CObjectRectDraw::widened(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    if (!normalised(x1, y1, x2, y2))
        return false;
    // Without a floor the plain rectangle is returned, still with true.
    if (const Floor* f = floor_record())
        f->extend_rect_over_walls(x1, y1, x2, y2);
    return true;
}

void CObjectRectDraw::centre_on(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f.grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
    f.grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
    move_to((ax + bx) / 2.0f, (ay + by) / 2.0f, height, 0);
}

int32_t CObjectRectDraw::follow_mouse()
{
    const Floor* f = floor_record();
    if (!f)
        return 0;
    const bool down = input.button_down(0) != 0;
    // Done before the ground pick, so letting go counts even when the mouse is off the ground.
    if (!down)
        press_before_start = false;
    D3DVECTOR p{};
    if (!pick_ground_point(p))
        return 0;
    int32_t cx = 0, cy = 0;
    f->world_to_grid(p.x, p.y, cx, cy);
    if (down && !press_before_start) {
        // The first pressed frame sets both corners to one cell; later frames move only the
        // second.
        if (rect[0] == -1)
            set_rect(cx, cy, cx, cy);
        else
            set_rect(rect[0], rect[1], cx, cy);
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (normalised(x1, y1, x2, y2))
        centre_on(*f, x1, y1, x2, y2);
    return 1;
}

int32_t CObjectRectDraw::handle_click()
{
    D3DVECTOR p{};
    // Off the ground this returns before the reset below, so the rectangle stays drawn.
    if (input.button_down(0) || !pick_ground_point(p))
        return 0;
    int32_t result = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (normalised(x1, y1, x2, y2) && passes_tutorial(rect[0], rect[1], rect[2], rect[3]))
        if (const int32_t v = can_place())
            result = place(v);
    // Cleared after a refusal too, so the next press starts a new anchor.
    set_rect(-1, -1, -1, -1);
    return result;
}

void CObjectRectDraw::shown_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    widened(x1, y1, x2, y2);
}

// checked_rect starts at -2, which differs from the cleared -1, so the first call fills it.
// Changes other than the rectangle, such as cash, don't renew the result; handle_click therefore
// asks can_place itself.
int32_t CObjectRectDraw::cached_check()
{
    if (!std::equal(rect, rect + 4, checked_rect)) {
        std::copy(rect, rect + 4, checked_rect);
        // Nothing drawn is nothing to check.
        checked_value = rect[0] == -1 ? 0 : can_place();
    }
    return checked_value;
}

void CObjectRectDraw::validate()
{
    if (!actor)
        return;
    const Floor* f = floor_record();
    const uint32_t colour = cached_check() ? colour_allowed : colour_refused;
    // With nothing drawn these stay -1 and the actor is hidden below.
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    shown_rect(x1, y1, x2, y2);
    if (f && rect[0] != -1)
        centre_on(*f, x1, y1, x2, y2);
    set_footprint(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 + 1),
                  static_cast<float>(y2 + 1), colour);
    actor->set_position_xyz(position.x, position.y, position.z);
    actor->shown = rect[0] != -1 ? 1 : 0;
    if (sector && actor->sector != sector)
        sector->add_actor(actor);
}

bool CObjectNewLayout::passes_tutorial(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    // Step 0 of the tutorial sets no size limit.
    if (tutorial.is_active() && tutorial.step != 0)
        return tutorial.check_room_size(x1, y1, x2, y2);
    return true;
}

int32_t CObjectNewLayout::can_place()
{
    Floor* f = floor_record();
    if (!f)
        return 0;
    // A balance of exactly 0 still passes, and without a player group the test is skipped.
    if (const Group* g = build_scene::player_group(); g && g->cash < 0.0f) {
        set_build_help("RoomNoCash");
        return 0;
    }
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!widened(x1, y1, x2, y2))
        return 0;
    // A scratch layout in no list: the list, its numbers and the opinions
    // about removed layouts never see the check.
    Layout scratch;
    scratch.init(room_type);
    scratch.firm = f->firm;
    // Corner differences, not cell counts: cells 4..7 give 3. place must pass the same values, or
    // the check would be for another size.
    scratch.resize(0, 0, x2 - x1, y2 - y1);
    const int32_t result = f->check_new_room(x1, y1, f->direction, scratch);
    scratch.clear();
    return result;
}

// Doesn't check again; handle_click calls it only after can_place succeeded. The layout must exist
// first, because the room is built from its number.
int32_t CObjectNewLayout::place(int32_t)
{
    Floor* f = floor_record();
    Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !firm || !widened(x1, y1, x2, y2))
        return 0;
    const int32_t n = firm->new_layout(room_type);
    Layout* l = layout_list.get(n);
    if (!l)
        return 0;
    l->resize(0, 0, x2 - x1, y2 - y1);
    return f->add_room_from_layout(x1, y1, f->direction, n);
}
