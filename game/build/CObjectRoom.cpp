/*
 * Places or moves a whole room by keeping rect, a rectangle of floor cells, in step with the
 * cursor's position and heading. set_layout has to come first, since the layout number it stores
 * decides the size, the items and the checks. validate then works out rect, draws it and brings
 * the door arrows into line, while handle_click asks can_place once more and hands over to place,
 * which passes rect's lowest cell to the floor. A temporary Room filled by make_probe lets the
 * layout's item records be turned into positions on the floor.
 */
#include "build/CObjectRoom.h"

#include "build/BuildScene.h"

#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Angle8.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float pi = 3.14159265f;
constexpr uint32_t colour_room_allowed = 0x1E3C3CE6u;
constexpr uint32_t colour_room_refused = 0x1EE63C3Cu;

// The colour with alpha 128.
uint32_t half_alpha(uint32_t c)
{
    // Swaps the alpha and keeps the colour: 0x1E3C3CE6 becomes 0x803C3CE6, so the item footprints
    // stand out from the fainter room rectangle.
    return (c & 0x00FFFFFFu) | 0x80000000u;
}

} // namespace

CObjectRoom::~CObjectRoom()
{
    CObjectRoom::deinit();
}

void CObjectRoom::deinit()
{
    // A move cancelled: the carried room is shown on its floor again.
    if (Room* r = room_list.get(moved_room))
        if (Floor* f = floor_record())
            f->set_room_down(*r);
    moved_room = 0;
    arrows.clear();
    CObject::deinit();
}

void CObjectRoom::set_layout(int32_t layout_number, int32_t)
{
    layout_to_place = layout_number;
    create_sector();
    if (const Layout* l = layout_list.get(layout_number))
        create_footprint(static_cast<float>(std::max(l->width, l->height)) / 2.0f *
                         Floor::cell_size);
    set_ghost(nullptr);
}

void CObjectRoom::make_probe(Room& probe) const
{
    probe.set_layout(layout_to_place);
    probe.set_floor(floor);
    probe.set_direction(get_direction());
    // The corners in rect may come in either order, so the smaller of each pair gives the first
    // cell.
    probe.x = std::min(rect[0], rect[2]);
    probe.y = std::min(rect[1], rect[3]);
}

int32_t CObjectRoom::turn()
{
    if (CObject::turn()) {
        const Layout* l = layout_list.get(layout_to_place);
        if (!l)
            return 1;
        Room probe;
        make_probe(probe);
        for (int32_t n = 1; n <= l->item_count(); ++n) {
            const Item* it = l->get_item(n);
            if (!it || build_scene::placement_letter(*it) != 'D' || it->room_area != 0)
                continue;
            Item temp;
            temp.init_from_record(*it, probe);
            const float delta = temp.angle1;
            temp.deinit();
            // The first door faces away from the drag.
            Angle8 a;
            // Where a door turns with its room, a heading h with the door at h + d becomes h - d +
            // pi, which brings the door to h + pi. For h = 0 and d = pi/2 the room turns to pi/2
            // and the door to pi.
            a.from_radians(2.0f * get_direction() - delta + pi);
            set_angles(a.to_radians(), get_angle2(), get_angle3());
            break;
        }
        return 1;
    }
    return turn_by_keys();
}

Item* CObjectRoom::add_door_arrow(int32_t arrow_def, const Item& door)
{
    if (arrow_count() % arrow_grow == 0)
        arrows.reserve(arrows.size() + arrow_grow);
    Item* a = ItemArray::create_item(arrow_def);
    if (!a)
        return nullptr;
    // The list owns the arrow from here on. The returned pointer survives a growth of the list,
    // but not the arrow's removal from it.
    arrows.emplace_back(a);
    a->init(arrow_def);
    a->set_world(world_array.current);
    a->floor = floor;
    if (const Floor* f = floor_record())
        a->firm = f->firm;
    a->set_position(door.position.x, door.position.y, door.position.z);
    a->set_direction(door.angle1);
    a->load_model();
    return a;
}

void CObjectRoom::validate()
{
    const Layout* l = layout_list.get(layout_to_place);
    if (!l)
        return;
    if (Floor* f = floor_record()) {
        D3DVECTOR p = position;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        f->item_cell_rect(p, get_direction(), 1.0f, static_cast<float>(l->width) * Floor::cell_size,
                          static_cast<float>(l->height) * Floor::cell_size, x1, y1, x2, y2);
        set_rect(x1, y1, x2, y2);
    }
    move_to(position.x, position.y, position.z, 0);
    if (!actor)
        return;
    // can_place reads rect, so it has to follow the set_rect above.
    const uint32_t colour = can_place() ? colour_room_allowed : colour_room_refused;
    const auto F = [](int32_t v) { return static_cast<float>(v); };
    // rect holds its last cells inclusively, so the far edges lie one further: cells 3 to 5 are
    // drawn from 3 to 6.
    set_footprint(F(rect[0]), F(rect[1]), F(rect[2] + 1), F(rect[3] + 1), colour);
    Room probe;
    make_probe(probe);
    const bool none_before = arrows.empty();
    const int32_t arrow_def = item_res.find("RoomArrow");
    int32_t index = 0;
    // index counts the doors given an arrow so far, so arrows are matched to doors by order and
    // reused from one call to the next.
    for (int32_t n = l->item_count(); n >= 1; --n) {
        const Item* it = l->get_item(n);
        if (!it || build_scene::placement_letter(*it) == 'O')
            continue;
        Item temp;
        temp.init_from_record(*it, probe);
        add_footprint(F(temp.rect_x1), F(temp.rect_y1), F(temp.rect_x2 + 1), F(temp.rect_y2 + 1),
                      half_alpha(colour), 1.0f);
        if (arrow_def && build_scene::placement_letter(*it) == 'D' && it->room_area == 0) {
            if (none_before || index >= arrow_count())
                add_door_arrow(arrow_def, temp);
            // When no arrow could be created the door goes without one and index stays where it
            // is.
            if (index < arrow_count()) {
                Item& a = *arrows[static_cast<size_t>(index)];
                a.set_position(temp.position.x, temp.position.y, temp.position.z);
                a.set_direction(temp.angle1);
                if (sector && a.actor && a.actor->sector != sector)
                    sector->add_actor(a.actor);
                ++index;
            }
        }
        temp.deinit();
    }
    // Arrows beyond the doors found are destroyed: with three arrows and one door, two go. Without
    // an arrow definition index stays 0 and the list is emptied.
    while (arrow_count() > index)
        arrows.pop_back();
    actor->set_position_xyz(position.x, position.y, position.z);
    if (sector && actor->sector != sector)
        sector->add_actor(actor);
}

int32_t CObjectRoom::can_place()
{
    Floor* f = floor_record();
    if (!f || !layout_list.get(layout_to_place))
        return 0;
    const Group* g = build_scene::player_group();
    // Debt bars a new room but not the moving of an existing one, and cash of exactly 0 still
    // passes.
    if (g && g->cash < 0.0f && !room_list.get(moved_room)) {
        set_build_help("RoomNoCash");
        return 0;
    }
    return f->check_new_room(std::min(rect[0], rect[2]), std::min(rect[1], rect[3]),
                             get_direction(), layout_to_place);
}

int32_t CObjectRoom::handle_click()
{
    if (!dialog_manager.world_dialog().left_quick_click() || !can_place())
        return 0;
    return place(0);
}

// The rectangle is not tested here, so can_place has to have passed for the present rect and
// heading. The argument is unused.
int32_t CObjectRoom::place(int32_t)
{
    Floor* f = floor_record();
    if (!f)
        return 0;
    const int32_t x = std::min(rect[0], rect[2]), y = std::min(rect[1], rect[3]);
    if (Room* r = room_list.get(moved_room)) {
        f->move_room(*r, x, y, get_direction());
        // Cleared so that deinit does not put the same room down a second time.
        moved_room = 0;
        return 1;
    }
    f->add_room_from_layout(x, y, get_direction(), layout_to_place);
    const Layout* l = layout_list.get(layout_to_place);
    return l && l->kind == guest_room_type ? 1 : 2;
}
