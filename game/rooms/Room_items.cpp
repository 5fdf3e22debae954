// The items and item sets of a room: added, removed with their money,
// lifted and put down while moved, moved with what they carry, the removal
// check, and the room's walls lined with decoration.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomWork.h"

#include "en/GameClock.h"
#include "firms/FirmList.h"
#include "flow/Game.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "items/ItemLeisure.h"
#include "items/ItemSet.h"

#include "ilib/Dynarr.h"

#include <cmath>

using room_work::is_surface;
using room_work::letter_of;

namespace {

constexpr int32_t decoration_type = 101;
constexpr float full_turn = 6.2831855f;

bool is_door(const Item& it)
{
    return letter_of(it) == 'D';
}

bool dyes_with_room(const Item& it)
{
    const int32_t c = it.class_id(), t = it.type_id();
    return (c == 3 && t == 6) || (c == 49 && t == 170) || (c >= 61 && c <= 64);
}

int32_t cost_of(const Item& it)
{
    const ItemDef* d = it.def();
    return d ? d->cost : 0;
}

// The walls, the room's blocks and its area's walls after a door changed.
void refresh_after_door(Room& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t area)
{
    Floor* f = r.floor_of();
    if (f && f->shown)
        f->rebuild_area(x1, y1, x2, y2);
    if (r.shown)
        r.rebuild();
    if (layout_area_list.get(area))
        if (RoomArea* a = r.find_area(area); a && a->built)
            a->build_cells();
}

void close_door(Item& it)
{
    if (auto* door = dynamic_cast<ItemDoor*>(&it))
        door->set_state(ItemDoor::state_default);
}

} // namespace

int32_t Room::add_item(Item& templ)
{
    Floor* f = floor_of();
    const int32_t n = item_array.add_item(templ.def_number);
    Item* it = item_array.get(n);
    if (!it || !f)
        return 0;
    it->floor = floor;
    it->room = number;
    it->layout = layout;
    it->firm = f->firm;
    it->room_area = templ.room_area;
    it->set_direction(templ.angle1);
    it->set_rect_fields(templ.rect_x1, templ.rect_y1, templ.rect_x2, templ.rect_y2);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f->grid_point_to_world(static_cast<float>(it->rect_x1), static_cast<float>(it->rect_y1), ax,
                           ay);
    f->grid_point_to_world(static_cast<float>(it->rect_x2 + 1), static_cast<float>(it->rect_y2 + 1),
                           bx, by);
    it->set_position((ax + bx) / 2.0f, (ay + by) / 2.0f, templ.position.z);
    if (it->type_flag() && !it->cells_marked) {
        f->mark_item_cells(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, n);
        it->cells_marked = 1;
    }
    const int32_t type = it->type_id();
    const bool door = is_door(*it);
    if (door) {
        f->inc_door_count(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2);
        if (room_work::door_marks_cells(type))
            f->mark_item_cells(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, n);
    }
    const LayoutArea* la = layout_area_list.get(templ.room_area);
    if (room_work::door_marks_cells(type) && !la)
        if (auto* d = dynamic_cast<ItemDoor*>(it)) {
            d->set_style(f->level, false);
            d->set_texture(number_on_floor, true);
        }
    const int32_t item_dye = la ? la->dye : dye;
    if (item_dye != 0 && dyes_with_room(*it))
        it->itemdye_apply(item_dye);
    room_work::list_add(items, n);
    register_pool_item(*it);
    floor_work::item_world_sector(*it, world_sector);
    if (shown)
        it->request_model();
    if (door)
        refresh_after_door(*this, it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2,
                           it->room_area);
    // The placed hook: a staffed item hires its staff now.
    it->add_staff();
    const int32_t cost = cost_of(*it);
    Layout* l = layout_of();
    room_work::move_money(f->firm, room_work::buildings, room_work::cash, cost);
    if (l)
        l->item_value += static_cast<float>(cost);
    return n;
}

int32_t Room::add_item_set(ItemSet& templ)
{
    const int32_t s = item_set_array.add_set(templ.def_number);
    ItemSet* set = item_set_array.get(s);
    if (!set)
        return 0;
    set->layout = layout;
    set->set_floor_all(floor);
    set->set_area_all(templ.room_area);
    set->angle1 = templ.angle1;
    set->set_rect(templ.x1, templ.y1, templ.x2, templ.y2);
    room_work::list_add(item_sets, s);
    const ItemSetRow* row = item_set_res.row(templ.def_number);
    const int32_t slots = row ? row->members_held() : 0;
    for (int32_t i = 0; i < slots; ++i) {
        Item* t = item_array.get(templ.items[i]);
        if (!t)
            continue;
        const int32_t n = add_item(*t);
        if (Item* it = item_array.get(n)) {
            it->item_set = s;
            set->set_item(i, n);
        }
    }
    return s;
}

int32_t Room::remove_item(Item& item)
{
    Floor* f = floor_of();
    const int32_t n = item.number;
    const int32_t x1 = item.rect_x1, y1 = item.rect_y1, x2 = item.rect_x2, y2 = item.rect_y2;
    const int32_t area = item.room_area;
    const int32_t made = item.creation_day;
    const bool door = is_door(item);
    if (f && item.type_flag() && item.cells_marked) {
        f->unmark_item_cells(x1, y1, x2, y2, n);
        item.cells_marked = 0;
    }
    if (f && door) {
        f->dec_door_count(x1, y1, x2, y2);
        close_door(item);
        if (room_work::door_marks_cells(item.type_id()))
            f->unmark_item_cells(x1, y1, x2, y2, n);
    }
    unregister_pool_item(item);
    const int32_t cost = cost_of(item);
    item_array.remove_item(n);
    forget_item(n);
    if (door)
        refresh_after_door(*this, x1, y1, x2, y2, area);
    const int32_t firm = f ? f->firm : 0;
    room_work::move_money(firm, room_work::cash, room_work::buildings, cost);
    // Taken away on a later day than it was made, half its cost is lost.
    if (made < game_clock.day) {
        const int32_t loss = cost / 2;
        room_work::book_loss(firm, static_cast<float>(loss));
        add_to_statistic(stat_losses, static_cast<float>(loss), false);
    }
    if (Layout* l = layout_of())
        l->item_value -= static_cast<float>(cost);
    return 1;
}

int32_t Room::remove_item_set(ItemSet& set)
{
    const int32_t s = set.number;
    const ItemSetRow* row = item_set_res.row(set.def_number);
    const int32_t slots = row ? row->members_held() : 0;
    for (int32_t i = 0; i < slots; ++i)
        if (Item* it = item_array.get(set.items[i]))
            remove_item(*it);
    forget_item_set(s);
    item_set_array.remove_set(s);
    return 1;
}

bool Room::check_item_removal(Item& item)
{
    if (!item.is_available()) {
        game.show_in_use_help(6);
        return false;
    }
    if (!is_surface(item))
        return true;
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* o = get_item(n);
        if (o && o != &item && letter_of(*o) == 'O' && item.overlaps_item(*o) &&
            !o->is_available()) {
            game.show_in_use_help(10);
            return false;
        }
    }
    return true;
}

int32_t Room::pick_up_item(Item& item)
{
    if (item.picked_up)
        return 1;
    Floor* f = floor_of();
    item.on_firm_closed();
    if (f && item.type_flag() && item.cells_marked) {
        if (!item.cells_reserved) {
            f->occupy_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
            item.cells_reserved = 1;
        }
        f->unmark_item_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, item.number);
        item.cells_marked = 0;
    }
    if (f && is_door(item)) {
        f->dec_door_count(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
        close_door(item);
        if (room_work::door_marks_cells(item.type_id()))
            f->unmark_item_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2,
                                 item.number);
    }
    item.set_highlight(true);
    return 1;
}

int32_t Room::put_down_item(Item& item)
{
    if (!item.picked_up)
        return 1;
    Floor* f = floor_of();
    const Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    if (firm && firm->is_open())
        item.on_firm_opened();
    if (f && item.type_flag() && !item.cells_marked) {
        if (item.cells_reserved) {
            f->release_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
            item.cells_reserved = 0;
        }
        f->mark_item_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, item.number);
        item.cells_marked = 1;
    }
    if (f && is_door(item)) {
        f->inc_door_count(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
        if (room_work::door_marks_cells(item.type_id()))
            f->mark_item_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, item.number);
    }
    item.set_highlight(false);
    return 1;
}

int32_t Room::move_item(Item& item, Item& templ)
{
    Floor* f = floor_of();
    if (!f)
        return 0;
    const float r = templ.angle1 - item.angle1;
    const D3DVECTOR d{templ.position.x - item.position.x, templ.position.y - item.position.y,
                      templ.position.z - item.position.z};
    // A carrier takes the items linked to it along.
    const ItemTypeRow* t = room_work::type_of(item);
    auto* stage = t && t->class_id == 97 ? dynamic_cast<ItemStage*>(&item) : nullptr;
    for (int32_t k = stage && stage->props ? stage->props->count() : 0; k >= 1; --k) {
        Item* c = item_array.get(Floor::list_entry(stage->props.get(), k));
        if (!c || c == &item || item_set_array.get(c->item_set))
            continue;
        floor_work::TempItem temp(c->def_number);
        Item* moved = temp.get();
        if (!moved)
            continue;
        float dir = c->angle1 + r;
        if (dir < 0.0f)
            dir += full_turn;
        else if (dir > full_turn)
            dir -= full_turn;
        moved->angle1 = dir;
        moved->floor = floor;
        D3DVECTOR p = c->position;
        if (r == 0.0f) {
            p.x += d.x, p.y += d.y;
        } else {
            Angle8 a;
            a.from_radians(r);
            const float ox = c->position.x - item.position.x;
            const float oy = c->position.y - item.position.y;
            p.x = templ.position.x + ox * a.cos() - oy * a.sin();
            p.y = templ.position.y + ox * a.sin() + oy * a.cos();
        }
        p.z = c->position.z;
        const ItemDef* cd = c->def();
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        f->item_cell_rect(p, dir, c->scale, cd ? std::trunc(cd->box[3]) : 0.0f,
                          cd ? std::trunc(cd->box[4]) : 0.0f, x1, y1, x2, y2);
        moved->position = p;
        moved->set_rect_fields(x1, y1, x2, y2);
        f->move_item(*c, *moved);
    }
    pick_up_item(item);
    if (item.cells_reserved) {
        f->release_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
        item.cells_reserved = 0;
    }
    item.set_direction(templ.angle1);
    item.set_rect_fields(templ.rect_x1, templ.rect_y1, templ.rect_x2, templ.rect_y2);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f->grid_point_to_world(static_cast<float>(templ.rect_x1), static_cast<float>(templ.rect_y1), ax,
                           ay);
    f->grid_point_to_world(static_cast<float>(templ.rect_x2 + 1),
                           static_cast<float>(templ.rect_y2 + 1), bx, by);
    floor_work::item_world_sector(item, nullptr);
    item.set_position((ax + bx) / 2.0f, (ay + by) / 2.0f, templ.position.z);
    floor_work::item_world_sector(item, world_sector);
    if (shown)
        item.set_position((ax + bx) / 2.0f, (ay + by) / 2.0f, templ.position.z);
    item.room_area = templ.room_area;
    put_down_item(item);
    if (is_door(item))
        refresh_after_door(*this, templ.rect_x1, templ.rect_y1, templ.rect_x2, templ.rect_y2,
                           templ.room_area);
    return 1;
}

int32_t Room::move_item_set(ItemSet& set, const ItemSet& templ)
{
    set.angle1 = templ.angle1;
    set.x1 = templ.x1, set.y1 = templ.y1, set.x2 = templ.x2, set.y2 = templ.y2;
    return 1;
}

int32_t Room::apply_item_setting(Item& item, uint32_t value)
{
    item.apply_settings(value);
    return 1;
}

// ---- wall decoration

void Room::decorate_walls(int32_t def)
{
    Floor* f = floor_of();
    if (!f)
        return;
    if (def == 0) {
        for (int32_t n = item_count(); n >= 1; --n) {
            Item* it = get_item(n);
            if (it && it->type_id() == decoration_type && !layout_area_list.get(it->room_area))
                f->remove_item(*it);
            n = std::min(n, item_count() + 1);
        }
        return;
    }
    floor_work::TempItem temp(def);
    Item* t = temp.get();
    if (!t)
        return;
    t->floor = floor;
    struct Pass
    {
        int quarter;
        bool columns;
        int32_t side;
    };
    static const Pass passes[4] = {{0, true, 1}, {2, true, -1}, {1, false, 1}, {3, false, -1}};
    for (const Pass& p : passes) {
        t->angle1 =
            Angle8(room_work::steps_of(f->direction)).add(Angle8(p.quarter * 64)).to_radians();
        decorate_pass(*t, p.columns, p.side);
    }
}

void Room::decorate_pass(Item& templ, bool columns, int32_t side)
{
    Floor* f = floor_of();
    const float tall = templ.def() ? templ.def()->tall : 0.0f;
    // Tries one cell; true when the decoration was placed there.
    auto try_at = [&](int32_t line, int32_t p) {
        const int32_t cx = columns ? line : p;
        const int32_t cy = columns ? p : line;
        templ.set_rect_fields(cx, cy, cx, cy);
        float wx = 0.0f, wy = 0.0f;
        f->grid_to_world(static_cast<float>(cx), static_cast<float>(cy), wx, wy);
        templ.position = {wx, wy, f->position.z + tall};
        if (!f->check_item_with_room(templ, layout, 0, false, false))
            return false;
        f->place_item_checked(templ, number);
        return true;
    };
    auto qualifies = [&](int32_t line, int32_t p) {
        const int32_t cx = columns ? line : p;
        const int32_t cy = columns ? p : line;
        const FloorGridCell* c = f->get_grid_cell(cx, cy);
        const FloorGridCell* in =
            f->get_grid_cell(columns ? cx + side : cx, columns ? cy : cy + side);
        return c && c->is_wall() && in && !in->is_wall() && in->get(FloorGridCell::in_room) != 0 &&
               in->get(FloorGridCell::area_cover) == 0 && in->kind() != FloorGridCell::kind_void;
    };
    const int32_t first_line = columns ? x : y, last_line = columns ? last_column() : last_row();
    const int32_t first = columns ? y : x, last = columns ? last_row() : last_column();
    for (int32_t line = first_line; line <= last_line; ++line) {
        int32_t run = 0, start = 0;
        bool placed = false;
        for (int32_t p = first; p <= last; ++p) {
            if (qualifies(line, p)) {
                if (run++ == 0)
                    start = p;
                continue;
            }
            const int32_t n = run;
            run = 0;
            if (n >= 15) {
                const int32_t k = n / 15;
                const int32_t q = n / (k + 1);
                int32_t at = start + q;
                for (int32_t i = 0; i < k && at - start < n; ++i, at += q)
                    for (int32_t j = 0; j <= q - 4; ++j)
                        if (try_at(line, at + j)) {
                            placed = true;
                            break;
                        }
            } else if (n >= 8 && !placed) {
                for (int32_t j = n / 2; j <= n - 2; ++j)
                    if (try_at(line, start + j)) {
                        placed = true;
                        break;
                    }
            }
        }
    }
}
