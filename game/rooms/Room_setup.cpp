// A room's life on its floor: the set-up from its layout with the copy of
// its areas, item sets, items and pool and the payment of its shell, the
// undoing of it, the wall marks in the floor grid, walled or open, lifting,
// putting down, moving, and the test whether it is free to be changed.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomWork.h"

#include "firms/FirmList.h"
#include "flow/Game.h"
#include "grounds/Pool.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "units/Unit.h"

#include <algorithm>

using room_work::steps_of;

// Layout, floor, position and direction are stored before build_from_layout(), which looks up the
// layout and the floor and places the contents. The room enters its number in the layout here;
// release_base() takes it out again.
void Room::setup(int32_t at_x, int32_t at_y, float dir, int32_t floor_number, int32_t layout_number)
{
    reset();
    layout = layout_number;
    floor = floor_number;
    x = at_x;
    y = at_y;
    set_direction(dir);
    if (Layout* l = layout_of())
        l->add_room_number(number);
    build_from_layout();
    build_cell_table();
}

// Turns the layout's templates into the room's own contents. A second call returns at once because
// built is set, so the shell is not paid for twice. Without a layout nothing is built and built
// stays unset.
void Room::build_from_layout()
{
    Layout* l = layout_of();
    if (built || !l)
        return;
    for (int32_t n = l->area_count(); n >= 1; --n) {
        const LayoutArea* a = l->get_area(n);
        if (!a)
            continue;
        std::unique_ptr<RoomArea> temp(RoomArea::create(a->kind));
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float unused = 0.0f;
        if (!layout_to_floor(a->x1, a->y1, a->x2, a->y2, 0.0f, x1, y1, x2, y2, unused))
            continue;
        temp->kind = a->kind;
        temp->layout_area = a->number;
        temp->set_rect(x1, y1, x2, y2);
        add_area(*temp);
    }
    // A lifted room stays out of the floor's counts; put_down() counts its walls later.
    if (!lifted)
        count_walls();
    const Floor* f = floor_of();
    const uint8_t floor_steps = steps_of(f ? f->direction : 0.0f);
    for (int32_t n = l->item_set_count(); n >= 1; --n) {
        ItemSet* s = l->get_item_set(n);
        if (!s)
            continue;
        // The template set itself is changed to floor terms, handed to add_item_set() and then put
        // back. Without the saved rectangle and angle the next room built from this layout would
        // start from this room's position.
        const int32_t sx1 = s->x1, sy1 = s->y1, sx2 = s->x2, sy2 = s->y2;
        const float sdir = s->angle1;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float turned = 0.0f;
        if (!layout_to_floor(sx1, sy1, sx2, sy2, sdir, x1, y1, x2, y2, turned))
            continue;
        // The set's turned angle and the floor's direction are added in whole steps: 2 steps and 1
        // step give 3.
        s->angle1 = Angle8(steps_of(turned)).add(Angle8(floor_steps)).to_radians();
        s->set_floor_all(floor);
        s->layout = 0;
        s->set_rect(x1, y1, x2, y2);
        ItemSet* copy = item_set_array.get(add_item_set(*s));
        // Template and copy are matched slot by slot, so that a copied item remembers its
        // template. A slot that is empty on either side is passed over.
        if (copy) {
            copy->layout_source = s->number;
            const ItemSetRow* row = item_set_res.row(s->def_number);
            const int32_t slots = row ? row->members_held() : 0;
            for (int32_t i = 0; i < slots; ++i) {
                Item* a = item_array.get(copy->items[i]);
                if (a && item_array.get(s->items[i]))
                    a->layout_placed = s->items[i];
            }
        }
        s->angle1 = sdir;
        s->set_floor_all(0);
        s->layout = l->number;
        s->set_rect(sx1, sy1, sx2, sy2);
    }
    for (int32_t n = l->item_count(); n >= 1; --n) {
        Item* t = l->get_item(n);
        // Members of a live set came with their set above; taking them again would put them in the
        // room twice.
        if (!t || item_set_array.get(t->item_set))
            continue;
        room_work::ItemInRoom temp(*t, *this);
        if (!temp.get())
            continue;
        if (Item* real = item_array.get(add_item(*temp.get()))) {
            real->layout_placed = t->number;
            real->copy_settings_from(t, ~0u);
        }
    }
    if (l->pool && pool_sys.get(l->pool)) {
        if (pool == 0)
            get_or_create_pool();
        rebuild_pool_from_layout();
    }
    // The shell is priced by floor space: a layout of 4 by 5 cells costs 20 times
    // shell_cost_per_cell.
    const int32_t shell = l->width * l->height * room_work::shell_cost_per_cell;
    room_work::move_money(l->firm, room_work::buildings, room_work::cash, shell);
    l->item_value += static_cast<float>(shell);
    built = 1;
}

// Undoes build_from_layout(). A lifted room has no wall marks left to take off, since lift() has
// already done that.
void Room::unbuild()
{
    if (!built)
        return;
    room_work::remove_contents(*this);
    if (!lifted)
        uncount_walls();
    // Taking a room down loses half its shell.
    const int32_t shell = width * height * room_work::shell_cost_per_cell;
    const Floor* f = floor_of();
    const int32_t firm = f ? f->firm : 0;
    // The accounts are swapped against the payment in build_from_layout(): a shell of 1000 moves
    // back in full, and 500 is then booked as a loss.
    room_work::move_money(firm, room_work::cash, room_work::buildings, shell);
    room_work::book_loss(firm, static_cast<float>(shell) / 2.0f);
    if (Layout* l = layout_of())
        l->item_value -= static_cast<float>(l->width * l->height * room_work::shell_cost_per_cell);
    built = 0;
}

// unbuild() works on the contents, the floor and the layout, so it runs before the lists are
// emptied. For a room that is not built it does nothing, and the rest is still released.
void Room::release_base()
{
    detach_items();
    free_cell_table();
    unbuild();
    if (Layout* l = layout_of())
        l->drop_room_number(number);
    items.reset();
    item_sets.reset();
    areas.reset();
    release_pool();
    // The sector goes with the display (the 3D view of rooms).
    sector = nullptr;
    grey_light = spot_light = nullptr;
}

namespace {

// The four wall lines of a rectangle, each cell once: the two columns, then
// the rows between them.
template <class F> void wall_lines(int32_t x1, int32_t y1, int32_t x2, int32_t y2, F step)
{
    // The corners belong to the columns, so the rows run from x1 + 1 to x2 - 1. A rectangle from
    // (0, 0) to (3, 2) gives two columns of 3 cells and two rows of 2, 10 cells in total. A width
    // of one gives a single column, and a width of two needs no rows.
    step(x1, y1, x1, y2);
    if (x2 != x1)
        step(x2, y1, x2, y2);
    if (x2 - x1 >= 2) {
        step(x1 + 1, y1, x2 - 1, y1);
        if (y2 != y1)
            step(x1 + 1, y2, x2 - 1, y2);
    }
}

} // namespace

// The floor keeps counts and not flags, so counting a room twice would leave marks behind after it
// is gone. walls_counted prevents that and pairs this with uncount_walls().
void Room::count_walls()
{
    Floor* f = floor_of();
    if (walls_counted || !f)
        return;
    const int32_t x2 = last_column(), y2 = last_row();
    wall_lines(x, y, x2, y2, [f](int32_t a, int32_t b, int32_t c, int32_t d) {
        f->inc_room_wall_count(a, b, c, d);
    });
    f->inc_in_room_count(x, y, x2, y2);
    if (is_open())
        f->inc_open_room_count(x, y, x2, y2);
    f->mark_window_run(x, y);
    f->mark_window_run(x, y2);
    f->mark_window_run(x2, y);
    f->mark_window_run(x2, y2);
    walls_counted = 1;
}

// Must run while position, size and enclosure are those that were counted, or other cells would be
// decremented. For this reason move() lifts the room before it changes x and y.
void Room::uncount_walls()
{
    Floor* f = floor_of();
    if (!walls_counted || !f)
        return;
    const int32_t x2 = last_column(), y2 = last_row();
    wall_lines(x, y, x2, y2, [f](int32_t a, int32_t b, int32_t c, int32_t d) {
        f->dec_room_wall_count(a, b, c, d);
    });
    f->dec_in_room_count(x, y, x2, y2);
    if (is_open())
        f->dec_open_room_count(x, y, x2, y2);
    f->unmark_window_run(x, y);
    f->unmark_window_run(x, y2);
    f->unmark_window_run(x2, y);
    f->unmark_window_run(x2, y2);
    walls_counted = 0;
}

bool Room::is_open() const
{
    const Layout* l = layout_of();
    return l && l->enclosure == Layout::open;
}

// Carries a changed enclosure into the floor's open count. The former state is not looked at, so
// two calls with the same mode would count twice. If the walls are not counted there is nothing to
// correct, as count_walls() reads the enclosure itself.
void Room::set_open(int32_t mode)
{
    Floor* f = floor_of();
    if (!walls_counted || !f)
        return;
    if (mode == Layout::walled)
        f->dec_open_room_count(x, y, last_column(), last_row());
    else
        f->inc_open_room_count(x, y, last_column(), last_row());
    if (!shown)
        return;
    rebuild();
    refresh_cells();
    apply_display_mode();
    if (f->shown)
        f->rebuild_area(x, y, last_column(), last_row());
    for (int32_t n = area_count(); n >= 1; --n)
        if (RoomArea* a = get_area(n)) {
            a->build_cells();
            a->refresh_cells();
            a->apply_display_mode();
        }
}

// Takes the room off the floor's counts but keeps its border cells occupied. A second call changes
// nothing.
int32_t Room::lift()
{
    if (lifted)
        return 1;
    on_firm_closed();
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n))
            pick_up_item(*it);
    reserve_pool_cells();
    Floor* f = floor_of();
    // border_reserved tells put_down() and move() that there are cells to release. The test needs
    // walls_counted, so this comes before uncount_walls().
    if (walls_counted && f && !border_reserved) {
        border_reserved = 1;
        wall_lines(
            x, y, last_column(), last_row(),
            [f](int32_t a, int32_t b, int32_t c, int32_t d) { f->occupy_cells(a, b, c, d); });
    }
    uncount_walls();
    for (int32_t n = area_count(); n >= 1; --n)
        if (RoomArea* a = get_area(n))
            a->lift();
    show_surfaces(false);
    lifted = 1;
    return 1;
}

int32_t Room::put_down()
{
    if (!lifted)
        return 1;
    Floor* f = floor_of();
    const Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    // Under a closed firm the hook is not called, and the staff that lift() hid stay hidden.
    if (firm && firm->is_open())
        on_firm_opened();
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n))
            put_down_item(*it);
    mark_pool_cells();
    // After move() the border is already released and border_reserved is 0, so nothing is released
    // at the new place, where nothing was occupied.
    if (!walls_counted && f && border_reserved) {
        wall_lines(
            x, y, last_column(), last_row(),
            [f](int32_t a, int32_t b, int32_t c, int32_t d) { f->release_cells(a, b, c, d); });
        border_reserved = 0;
    }
    count_walls();
    for (int32_t n = area_count(); n >= 1; --n)
        if (RoomArea* a = get_area(n))
            a->put_down();
    show_surfaces(true);
    lifted = 0;
    return 1;
}

// The new positions come from the layout's templates and not from an offset to the old ones, so a
// turn needs no separate treatment.
int32_t Room::move(int32_t to_x, int32_t to_y, float dir)
{
    lift();
    Floor* f = floor_of();
    // The old border must be released before x and y change, or last_column() and last_row() would
    // lead to the wrong cells.
    if (border_reserved && f) {
        wall_lines(
            x, y, last_column(), last_row(),
            [f](int32_t a, int32_t b, int32_t c, int32_t d) { f->release_cells(a, b, c, d); });
        border_reserved = 0;
    }
    for (int32_t n = area_count(); n >= 1; --n)
        if (RoomArea* a = get_area(n))
            a->release_border();
    const int32_t ox1 = x, oy1 = y, ox2 = last_column(), oy2 = last_row();
    x = to_x;
    y = to_y;
    set_direction(dir);
    Layout* l = layout_of();
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        Item* t = it && l ? item_array.get(l->source_item_of(*it)) : nullptr;
        if (!t)
            continue;
        room_work::ItemInRoom temp(*t, *this);
        if (!temp.get())
            continue;
        move_item(*it, *temp.get());
    }
    const uint8_t floor_steps = steps_of(f ? f->direction : 0.0f);
    for (int32_t n = item_set_count(); n >= 1; --n) {
        ItemSet* s = get_item_set(n);
        ItemSet* t = s && l ? item_set_array.get(l->source_set_of(*s)) : nullptr;
        if (!t)
            continue;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float turned = 0.0f;
        if (!layout_to_floor(t->x1, t->y1, t->x2, t->y2, t->angle1, x1, y1, x2, y2, turned))
            continue;
        s->angle1 = Angle8(steps_of(turned)).add(Angle8(floor_steps)).to_radians();
        s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2;
    }
    if (pool && pool_sys.get(pool)) {
        release_pool();
        get_or_create_pool();
        rebuild_pool_from_layout();
    }
    for (int32_t n = area_count(); n >= 1; --n) {
        RoomArea* a = get_area(n);
        const LayoutArea* la = a ? layout_area_list.get(a->layout_area) : nullptr;
        if (!la)
            continue;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float unused = 0.0f;
        if (layout_to_floor(la->x1, la->y1, la->x2, la->y2, 0.0f, x1, y1, x2, y2, unused))
            a->set_rect(x1, y1, x2, y2);
    }
    free_cell_table();
    build_cell_table();
    for (int32_t n = area_count(); n >= 1; --n)
        if (RoomArea* a = get_area(n)) {
            a->free_cell_table();
            a->build_cell_table();
        }
    // In staffed kinds this hook places the staff in the new rectangle while they are still
    // hidden; put_down() shows them if the firm is open.
    after_move();
    put_down();
    set_world_sector(world_sector);
    if (!shown)
        return 1;
    build_sector();
    rebuild();
    refresh_cells();
    apply_display_mode();
    // The box around both places is rebuilt, so that the old one is redrawn too: columns 2 to 5
    // moved to 8 to 11 rebuild 2 to 11.
    if (f && f->shown)
        f->rebuild_area(std::min(ox1, x), std::min(oy1, y), std::max(ox2, last_column()),
                        std::max(oy2, last_row()));
    for (int32_t n = area_count(); n >= 1; --n)
        if (RoomArea* a = get_area(n)) {
            a->build_sector();
            a->build_cells();
            a->refresh_cells();
            a->apply_display_mode();
        }
    return 1;
}

// A room is in use through its occupied flag, an item that is not available, or a guest of the
// floor's firm who stands in it. The loops end at the first hit, and without a firm no guests are
// looked at. A refusal also shows a help message.
bool Room::check_delete()
{
    bool free_now = !occupied;
    for (int32_t n = item_count(); n >= 1 && free_now; --n)
        if (Item* it = get_item(n); it && !it->is_available())
            free_now = false;
    const Floor* f = floor_of();
    const Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    for (int32_t n = firm ? firm->unit_count() : 0; n >= 1 && free_now; --n) {
        const Unit* u = firm->get_unit(n);
        if (u && u->floor == floor && room_work::unit_is_guest(*u) &&
            u->room_at_position() == number)
            free_now = false;
    }
    if (free_now)
        return true;
    game.show_in_use_help(7);
    return false;
}
