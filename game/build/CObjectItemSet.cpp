/*
 * Does for a whole set what the item cursor does for one item: the ghost is an ItemSet whose
 * members live in item_array and are referred to by number. The inherited handle_click reaches
 * can_place and place here. validate snaps the set to the grid, asks can_place for the colour,
 * then draws the footprint. Carried copies hang on single members, and copy_members, parallel to
 * group, records which.
 */
#include "build/CObjectItemSet.h"

#include "build/BuildScene.h"

#include "dialog/DialogManager.h"
#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"

#include <algorithm>

CObjectItemSet::~CObjectItemSet()
{
    CObjectItemSet::deinit();
}

ItemSet* CObjectItemSet::ghost_set() const
{
    return dynamic_cast<ItemSet*>(ghost);
}

int32_t CObjectItemSet::next_set_on_key(int32_t room_kind) const
{
    const ItemSet* s = ghost_set();
    const int32_t from = s ? s->def_number : 0;
    return variant_on_key(from, [&](int32_t firm_type, int32_t step) {
        return item_set_res.next_set(from, firm_type, step, room_kind);
    });
}

void CObjectItemSet::deinit()
{
    Floor* f = floor_record();
    if (const ItemSet* moved = item_set_array.get(moved_set); moved && f) {
        Layout* l = layout_list.get(layout);
        auto put_back = [&](Item& it) {
            if (l)
                l->put_down_item(it);
            else
                f->put_down_item(it);
        };
        const ItemSetRow* row = item_set_res.row(moved->def_number);
        for (int32_t i = 0; row && i < row->members_held(); ++i)
            if (Item* it = item_array.get(moved->items[i]))
                put_back(*it);
        for (int32_t src : group_sources)
            if (Item* it = item_array.get(src))
                put_back(*it);
    }
    moved_set = 0;
    // Copies hang on the frames of the members, so they go before the members do.
    drop_copies();
    copy_members.clear();
    // The set holds only the numbers of its members, so they are removed from item_array one by
    // one before the set itself is deleted. ghost is then null, which keeps CObject::deinit off
    // the deleted set.
    if (ItemSet* s = ghost_set()) {
        for (int32_t n : s->items)
            if (item_array.get(n))
                item_array.remove_item(n);
        s->destroy();
        delete s;
        ghost = nullptr;
    }
    CObject::deinit();
}

// An entry of -1, an index past the end or a member that is gone gives null, and
// with_copies_in_world then passes over the copy.
const Item* CObjectItemSet::copy_anchor(size_t i) const
{
    const ItemSet* s = ghost_set();
    if (!s || i >= copy_members.size())
        return nullptr;
    const int32_t m = copy_members[i];
    return m >= 0 && m < ItemSet::max_members ? item_array.get(s->items[m]) : nullptr;
}

void CObjectItemSet::add_member_copy(int32_t i, Item& member, Item& carried, int32_t source)
{
    const ItemSet* s = ghost_set();
    const Item* anchor =
        s && i >= 0 && i < ItemSet::max_members ? item_array.get(s->items[i]) : nullptr;
    if (!add_copy(member, carried, source, anchor))
        return;
    // add_copy has already grown group here. With three copies in it, copy_members is brought to
    // two entries, any gap filled with -1, and i becomes the third, so both stay level by index.
    copy_members.resize(group.size() - 1, -1);
    copy_members.push_back(i);
    if (layout_list.get(layout))
        group.back()->room_area = area;
}

void CObjectItemSet::set_floor(int32_t f)
{
    floor = f;
    if (ItemSet* s = ghost_set())
        s->set_floor_all(f);
    for (auto& c : group)
        c->floor = f;
}

void CObjectItemSet::set_area(int32_t a)
{
    area = a;
    if (ItemSet* s = ghost_set())
        s->set_area_all(a);
    for (auto& c : group)
        c->room_area = a;
}

void CObjectItemSet::set_tag(int32_t tag)
{
    if (ItemSet* s = ghost_set())
        s->set_room_all(tag);
    for (auto& c : group)
        c->room = tag;
}

void CObjectItemSet::set_by_code(World* world, const char* code)
{
    deinit();
    // An unknown code makes no ghost: nothing can be placed.
    if (const int32_t row = code ? item_set_res.find(code) : 0)
        set_type(row, world);
}

void CObjectItemSet::set_type(int32_t row_number, World* world)
{
    const ItemSetRow* row = item_set_res.row(row_number);
    if (!row)
        return;
    auto* s = new ItemSet();
    s->init(row_number);
    for (int32_t i = 0; i < row->members_held(); ++i) {
        // Members are real entries of item_array marked with ghost, so deinit has to remove them.
        // A member that could not be made leaves its slot unset.
        const int32_t n = item_array.add_item(row->members[i].def);
        if (Item* it = item_array.get(n)) {
            it->ghost = 1;
            it->set_world(world);
            s->set_item(i, n);
        }
    }
    // Copies: the packed row's fields may lie off their alignment.
    const int32_t w = row->width, h = row->height;
    // Both sides are counted in cells: a set of 3 by 5 gives a footprint size of 2.5 cells.
    create_footprint(static_cast<float>(std::max(w, h)) * Floor::cell_size / 2.0f);
    set_ghost(s);
}

int32_t CObjectItemSet::follow_mouse()
{
    if (dialog_manager.world_dialog().left_held())
        return 0;
    const Floor* f = floor_record();
    D3DVECTOR p{};
    bool hit = false;
    // Indoors the ground is used, with no picking of walls as for single items; outdoors there is
    // no ground to fall back on.
    if (f)
        hit = f->is_indoor() ? pick_ground_point(p) : pick_scene_point(p) != 0;
    if (hit)
        move_to(p.x, p.y, p.z, 0);
    return hit ? 1 : 0;
}

void CObjectItemSet::move_to(float x, float y, float z, uint8_t)
{
    position = {x, y, z};
    if (ItemSet* s = ghost_set())
        s->set_position(x, y, z);
}

// The order matters: the set is snapped and moved before can_place, because copies_fit works from
// where the members stand, and the quads come last because they need the colour of that answer.
void CObjectItemSet::validate()
{
    ItemSet* s = ghost_set();
    if (!s)
        return;
    s->set_floor_all(floor);
    D3DVECTOR p = s->position;
    Floor* f = floor_record();
    const ItemSetRow* row = item_set_res.row(s->def_number);
    if (f && row) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        f->item_cell_rect(p, s->angle1, s->scale > 0.0f ? s->scale : 1.0f,
                          static_cast<float>(row->width) * Floor::cell_size,
                          static_cast<float>(row->height) * Floor::cell_size, x1, y1, x2, y2);
        // Pushes a rectangle that sticks out back onto the floor without changing its size. On a
        // floor 10 cells wide, 4 to 12 becomes 1 to 9. The near edges are handled last, so a set
        // wider than the floor starts at 0 and sticks out at the far side.
        if (x2 >= f->width)
            x1 -= x2 - (f->width - 1), x2 = f->width - 1;
        if (y2 >= f->height)
            y1 -= y2 - (f->height - 1), y2 = f->height - 1;
        if (x1 < 0)
            x2 -= x1, x1 = 0;
        if (y1 < 0)
            y2 -= y1, y1 = 0;
        // x2 and y2 are the last cells, so the far corner lies one further on: for 1 to 9 the grid
        // corners are 1 and 10 and the centre is 5.5.
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        f->grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
        f->grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
        p.x = (ax + bx) / 2.0f, p.y = (ay + by) / 2.0f;
        s->set_rect(x1, y1, x2, y2);
        s->load_models();
        set_rect(x1, y1, x2, y2);
    }
    move_to(p.x, p.y, p.z, 0);
    if (!actor)
        return;
    const bool allowed = can_place() != 0;
    const uint32_t colour = allowed ? colour_allowed : colour_refused;
    for (int32_t n : s->items)
        if (Item* it = item_array.get(n); it && it->actor)
            it->actor->set_alpha(allowed ? 255 : 128, 0);
    actor->set_position_xyz(p.x, p.y, height);
    bool first = true;
    // The first quad starts the footprint anew and the rest add to it, so the members share one
    // footprint.
    const auto quad = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const auto F = [](int32_t v) { return static_cast<float>(v); };
        if (first)
            set_footprint(F(x1), F(y1), F(x2), F(y2), colour);
        else
            add_footprint(F(x1), F(y1), F(x2), F(y2), colour, 0.0f);
        first = false;
    };
    for (int32_t n : s->items) {
        const Item* it = item_array.get(n);
        if (!it)
            continue;
        if (it->has_use_grid()) {
            // Only cells with both low bits set count: states 3 and 7 are drawn, 1 and 2 are not.
            for (int32_t x = it->rect_x1; x <= it->rect_x2; ++x)
                for (int32_t y = it->rect_y1; y <= it->rect_y2; ++y)
                    if ((it->use_state(x, y) & 3) == 3)
                        quad(x, y, x + 1, y + 1);
        } else {
            // The rectangle is inclusive, so 1 is added to reach the far edge of the last cell.
            quad(it->rect_x1, it->rect_y1, it->rect_x2 + 1, it->rect_y2 + 1);
        }
    }
    if (Floor* fl = floor_record())
        add_copy_interaction_quads(*fl);
    for (int32_t n : s->items)
        if (Item* it = item_array.get(n))
            build_scene::refresh_effects(*it);
    // The first member leads: the cursor's actor and the copies are moved to whatever sector it is
    // in. Without it this last part is skipped.
    Item* lead = item_array.get(s->items[0]);
    if (!lead)
        return;
    if (lead->actor && lead->actor->sector) {
        SceneSector* sector = lead->actor->sector;
        if (actor->sector != sector) {
            if (actor->sector)
                actor->sector->remove_actor(actor);
            sector->add_actor(actor);
        }
        screen_off(*lead);
        for (auto& c : group) {
            if (!c->actor)
                continue;
            if (c->actor->sector != sector) {
                if (c->actor->sector)
                    c->actor->sector->remove_actor(c->actor);
                sector->add_actor(c->actor);
            }
            screen_off(*c);
            c->release_light();
        }
    }
    lead->release_light();
}

int32_t CObjectItemSet::can_place()
{
    Floor* f = floor_record();
    ItemSet* s = ghost_set();
    if (!f || !s)
        return 0;
    const Group* g = build_scene::player_group();
    if (g && g->cash < 0.0f && !item_set_array.get(moved_set)) {
        set_build_help("NoCash");
        return 0;
    }
    const LayoutArea* la = layout_area_list.get(area);
    int32_t result = 0;
    if (!la && !layout_list.get(layout)) {
        result = f->check_item_set_position(s) ? 1 : 0;
        if (result && !copies_fit(*f, false, 0, 0, false))
            result = 0;
    } else {
        const int32_t l = la ? la->layout : layout;
        const int32_t a = la ? area : 0;
        result = f->check_item_set_with_room(s, l, a);
        if (result && !copies_fit(*f, true, l, a, false))
            result = 0;
    }
    if (result)
        game.show_add_object_help(2, s->def_number);
    return result;
}

int32_t CObjectItemSet::place(int32_t v)
{
    Floor* f = floor_record();
    ItemSet* s = ghost_set();
    if (!f || !s)
        return 0;
    ItemSet* moved = item_set_array.get(moved_set);
    const bool in_area = layout_area_list.get(area) != nullptr;
    if (in_area || layout_list.get(layout)) {
        if (moved) {
            // v, the answer of can_place, counts only in a room; the calls for the open floor do
            // without it.
            f->move_item_set_in_room(*moved, *s, v);
        } else {
            // Set on the members first, since add_item_set_in_room is given no area of its own;
            // with just a layout they get 0.
            s->set_area_all(in_area ? area : 0);
            f->add_item_set_in_room(*s, v);
        }
    } else if (moved) {
        f->move_item_set(*moved, *s);
    } else {
        f->add_item_set(*s);
    }
    return 1;
}
