/*
 * Lets the player resize a room or room area by dragging one of its corner cells. own_rect gives
 * the stored rectangle, while rect holds just the edges being dragged, with -1 for the others;
 * current_rect merges the two. follow_mouse runs the whole drag: it grabs a corner, moves its
 * edges and on release calls can_place and then apply. The subclasses supply own_rect, check and
 * apply for their kind of target, which is looked up by number at each use.
 */
#include "build/CObjectResizeRoom.h"

#include "dialog/DialogManager.h"
#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"

#include <algorithm>

namespace {

constexpr float resize_radius = 10000.0f;

} // namespace

CObjectResizeBase::~CObjectResizeBase()
{
    CObjectResizeBase::deinit();
}

void CObjectResizeBase::deinit()
{
    // Let go before the base cleans up, so CObject::deinit doesn't find the object given to
    // set_ghost.
    ghost = nullptr;
    CObject::deinit();
}

void CObjectResizeBase::set_ghost(GameObject* g)
{
    create_sector();
    create_footprint(resize_radius);
    set_rect(-1, -1, -1, -1);
    ghost = g;
}

// With a stored rectangle of 4, 4 to 9, 8 and rect at -1, -1, 12, 10 the result is 4, 4 to 12, 10.
// Fails, leaving the outputs alone, when the target no longer exists.
bool CObjectResizeBase::current_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    int32_t ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
    if (!own_rect(ox1, oy1, ox2, oy2))
        return false;
    x1 = rect[0] != -1 ? rect[0] : ox1;
    y1 = rect[1] != -1 ? rect[1] : oy1;
    x2 = rect[2] != -1 ? rect[2] : ox2;
    y2 = rect[3] != -1 ? rect[3] : oy2;
    return true;
}

int32_t CObjectResizeBase::follow_mouse()
{
    const Floor* f = floor_record();
    if (!f)
        return 0;
    const bool held = dialog_manager.world_dialog().left_held();
    D3DVECTOR p{};
    if (!pick_ground_point(p))
        return 0;
    int32_t ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
    if (!own_rect(ox1, oy1, ox2, oy2))
        return 0;
    int32_t cx = 0, cy = 0;
    f->world_to_grid(p.x, p.y, cx, cy);
    // A grabbed corner leaves two entries of rect set, so any entry other than -1 means a drag is
    // under way.
    const bool grabbed = rect[0] != -1 || rect[1] != -1 || rect[2] != -1 || rect[3] != -1;
    if (held && !grabbed) {
        // Only a press on exactly a corner cell grabs, and it sets just the two edges that meet
        // there. If corners coincide in a rectangle one cell wide, the first match wins.
        if (cx == ox1 && cy == oy1)
            set_rect(cx, cy, -1, -1);
        else if (cx == ox1 && cy == oy2)
            set_rect(cx, -1, -1, cy);
        else if (cx == ox2 && cy == oy1)
            set_rect(-1, cy, cx, -1);
        else if (cx == ox2 && cy == oy2)
            set_rect(-1, -1, cx, cy);
        return 1;
    }
    if (held) {
        // A dragged edge stops short of the opposite one.
        if (cx >= 0 && cx < f->width) {
            if (rect[0] != -1 && cx < ox2)
                rect[0] = cx;
            else if (rect[2] != -1 && cx > ox1)
                rect[2] = cx;
        }
        if (cy >= 0 && cy < f->height) {
            if (rect[1] != -1 && cy < oy2)
                rect[1] = cy;
            else if (rect[3] != -1 && cy > oy1)
                rect[3] = cy;
        }
        return 1;
    }
    // Button up with nothing grabbed is plain hovering.
    if (!grabbed)
        return 1;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Read before rect is cleared, since apply needs the dragged edges.
    current_rect(x1, y1, x2, y2);
    const int32_t result = can_place();
    if (result)
        apply(x1, y1, x2, y2);
    // Cleared whether accepted or refused; after a refusal the cursor shows the stored rectangle
    // again.
    set_rect(-1, -1, -1, -1);
    return result;
}

// With nothing grabbed this checks the target's stored rectangle.
int32_t CObjectResizeBase::can_place()
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!floor_record() || !current_rect(x1, y1, x2, y2))
        return 0;
    return check(x1, y1, x2, y2);
}

// The change itself is made on release in follow_mouse, so there is nothing left to do here.
int32_t CObjectResizeBase::place(int32_t)
{
    return floor_record() ? 1 : 0;
}

void CObjectResizeBase::validate()
{
    if (!actor)
        return;
    const Floor* f = floor_record();
    // These starting values stand if the target is gone; x1 at -1 then hides the actor below.
    int32_t x1 = rect[0], y1 = rect[1], x2 = rect[2], y2 = rect[3];
    const bool target = current_rect(x1, y1, x2, y2);
    if (target && f) {
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        f->grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
        f->grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
        move_to((ax + bx) / 2.0f, (ay + by) / 2.0f, f->position.z, 0);
    }
    // Asked on each call, so the colour also follows changes on the floor during a drag.
    const uint32_t colour = can_place() ? colour_allowed : colour_refused;
    const auto F = [](int32_t v) { return static_cast<float>(v); };
    const int32_t lx = std::min(x1, x2), hx = std::max(x1, x2);
    const int32_t ly = std::min(y1, y2), hy = std::max(y1, y2);
    set_footprint(F(lx), F(ly), F(hx + 1), F(hy + 1), colour);
    // One handle cell per corner, the same cells follow_mouse accepts for a grab while nothing is
    // dragged.
    const int32_t corners[4][2] = {{x1, y1}, {x1, y2}, {x2, y1}, {x2, y2}};
    for (const auto& c : corners)
        add_footprint(F(c[0]), F(c[1]), F(c[0] + 1), F(c[1] + 1), colour_handle, 1.0f);
    actor->set_position_xyz(position.x, position.y, position.z);
    actor->shown = x1 != -1 ? 1 : 0;
    if (sector && actor->sector != sector)
        sector->add_actor(actor);
}

bool CObjectResizeRoom::own_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    const Room* r = room_list.get(target_room);
    if (!r)
        return false;
    // The far corner is inclusive: x 4 with width 6 ends at 9.
    x1 = r->x, y1 = r->y, x2 = r->x + r->width - 1, y2 = r->y + r->height - 1;
    return true;
}

int32_t CObjectResizeRoom::check(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Room* r = room_list.get(target_room);
    Floor* f = floor_record();
    // A missing room or floor counts as a refusal, so follow_mouse never reaches apply for it.
    return r && f ? f->check_room_resize(x1, y1, x2, y2, *r) : 0;
}

void CObjectResizeRoom::apply(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Room* r = room_list.get(target_room);
    if (Floor* f = floor_record(); r && f)
        f->resize_room(x1, y1, x2, y2, *r);
}

bool CObjectResizeRoomArea::own_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    const RoomArea* a = room_area_list.get(target_area);
    if (!a)
        return false;
    // An area keeps its corners themselves, so no size has to be converted as for a room.
    x1 = a->x1, y1 = a->y1, x2 = a->x2, y2 = a->y2;
    return true;
}

int32_t CObjectResizeRoomArea::check(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    RoomArea* a = room_area_list.get(target_area);
    Floor* f = floor_record();
    return a && f ? f->check_room_area_rect(x1, y1, x2, y2, *a) : 0;
}

// Takes the rectangle that check has just accepted in the same follow_mouse call.
void CObjectResizeRoomArea::apply(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    RoomArea* a = room_area_list.get(target_area);
    if (Floor* f = floor_record(); a && f)
        f->move_room_area(x1, y1, x2, y2, *a);
}
