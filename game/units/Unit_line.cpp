// Waiting lines: the units of one firm on one floor that hold a place at
// the same head cell. Place k lies k - 1 cells behind the head along the
// line's direction; a unit takes the next free place (or the one it stands
// on), walks there and moves up while the place ahead is free.
#include "units/Unit.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "units/OrderQueue.h"

#include "en/GameSys.h"
#include "ilib/Angle8.h"

namespace {

// The line's direction as a byte angle on the floor: 0, 64, 128 or 192.
uint8_t line_way(const Floor& f, int32_t degrees)
{
    Angle8 a;
    a.set_degrees(static_cast<float>(degrees));
    Angle8 turn;
    turn.from_radians(f.direction);
    return a.sub(turn).value();
}

// The cell of place k; false for a direction off the four.
bool place_cell(uint8_t way, int32_t hx, int32_t hy, int32_t k, int32_t& x, int32_t& y)
{
    switch (way) {
    case 0:
        x = hx - k + 1, y = hy;
        return true;
    case 64:
        x = hx, y = hy - k + 1;
        return true;
    case 128:
        x = hx + k - 1, y = hy;
        return true;
    case 192:
        x = hx, y = hy + k - 1;
        return true;
    default:
        return false;
    }
}

// The unit's place along the line where it stands; 0 off the line's row.
int32_t own_place(const Unit& u, uint8_t way, int32_t hx, int32_t hy)
{
    switch (way) {
    case 0:
        return u.cell_y == hy ? hx - u.cell_x + 1 : 0;
    case 64:
        return u.cell_x == hx ? hy - u.cell_y + 1 : 0;
    case 128:
        return u.cell_y == hy ? u.cell_x - hx + 1 : 0;
    case 192:
        return u.cell_x == hx ? u.cell_y - hy + 1 : 0;
    default:
        return 0;
    }
}

// Each other unit of the unit's firm on its floor.
template <class Visit> void for_each_other(const Unit& u, Visit visit)
{
    const Firm* firm = firm_list.get(u.firm);
    if (!firm)
        return;
    for (int32_t i = 1; i <= firm->unit_count(); ++i) {
        const Unit* o = firm->get_unit(i);
        if (o && o != &u && o->floor == u.floor && !visit(*o))
            return;
    }
}

// The place a newcomer at the head gets: one past the last one held, and
// not the first while a unit stands on the head cell.
int32_t next_free_place(const Unit& u, int32_t hx, int32_t hy)
{
    int32_t r = 1;
    for_each_other(u, [&](const Unit& o) {
        if (o.cell_x == hx && o.cell_y == hy && r < 2)
            r = 2;
        if (o.line_head_x == hx && o.line_head_y == hy && o.line_place >= r)
            r = o.line_place + 1;
        return true;
    });
    return r;
}

D3DVECTOR centre(const Floor& f, int32_t x, int32_t y)
{
    D3DVECTOR p{0.0f, 0.0f, 0.0f};
    f.grid_to_world(static_cast<float>(x), static_cast<float>(y), p.x, p.y);
    return p;
}

// The cell exists and may be walked on.
bool open_cell(const Floor& f, int32_t x, int32_t y)
{
    const FloorGridCell* c = f.get_grid_cell(x, y);
    return c && !c->blocks_walking();
}

} // namespace

int32_t Unit::line_target_cell(int32_t hx, int32_t hy, D3DVECTOR& out, int32_t degrees) const
{
    const Floor* f = floor_of();
    if (!f)
        return 0;
    const uint8_t way = line_way(*f, degrees);
    const int32_t r = next_free_place(*this, hx, hy);
    const int32_t s = own_place(*this, way, hx, hy);
    if (s >= 1 && s <= r) {
        out = centre(*f, cell_x, cell_y);
        return 1;
    }
    int32_t x = 0, y = 0;
    if (!place_cell(way, hx, hy, r, x, y) || !open_cell(*f, x, y))
        return 0;
    out = centre(*f, x, y);
    return 1;
}

int32_t Unit::line_take_place(int32_t hx, int32_t hy, D3DVECTOR& out, int32_t degrees)
{
    const Floor* f = floor_of();
    if (!f)
        return 0;
    const uint8_t way = line_way(*f, degrees);
    if (line_place == 0) {
        const int32_t r = next_free_place(*this, hx, hy);
        const int32_t s = own_place(*this, way, hx, hy);
        line_head_x = static_cast<int16_t>(hx);
        line_head_y = static_cast<int16_t>(hy);
        if (s >= 1 && s <= r) {
            line_place = line_reserved_place = static_cast<int16_t>(s);
            out = centre(*f, cell_x, cell_y);
            return 1;
        }
        line_place = line_reserved_place = static_cast<int16_t>(r);
    }
    int32_t x = 0, y = 0;
    if (!place_cell(way, hx, hy, line_reserved_place, x, y) || !open_cell(*f, x, y)) {
        leave_line();
        return 0;
    }
    out = centre(*f, x, y);
    return 1;
}

void Unit::line_advance()
{
    if (line_place == 1)
        return;
    const int32_t hx = line_head_x, hy = line_head_y;
    bool blocked = false;
    int32_t ahead_place = 0, ahead_reserved = 0;
    for_each_other(*this, [&](const Unit& o) {
        const bool same_line = o.line_head_x == hx && o.line_head_y == hy && o.line_place != 0;
        if ((o.cell_x == hx && o.cell_y == hy && line_place == 2) ||
            (same_line && o.line_place == line_place - 1)) {
            blocked = true;
            return false;
        }
        if (same_line && o.line_place < line_place && o.line_place > ahead_place) {
            ahead_place = o.line_place;
            ahead_reserved = o.line_reserved_place;
        }
        return true;
    });
    if (blocked)
        return;
    if (line_place == 2) {
        const Floor* f = floor_of();
        const FloorGridCell* c = f ? f->get_grid_cell(hx, hy) : nullptr;
        if (!c || c->get(FloorGridCell::units) != 0)
            return;
    }
    line_reserved_place = static_cast<int16_t>(ahead_reserved + 1);
}

void Unit::line_move_up()
{
    line_place = line_reserved_place;
    line_moved = 1;
}

void Unit::leave_line()
{
    line_reserved_place = 0;
    line_place = 0;
    line_head_x = 0;
    line_head_y = 0;
    line_moved = 0;
}

void OrderQueue::step_join_queue(Unit& u)
{
    if (current.progress == 0) {
        u.line_move_up();
        if (u.line_is_first()) {
            current.progress = 1;
            return;
        }
        const uint32_t now = game_sys.total_game_time;
        if (current.wait_start == 0)
            current.wait_start = unit_time_stamp(now);
        if (now - current.wait_start <= line_give_up_ms) {
            u.line_advance();
        } else {
            end_current(u);
            completed = 0;
        }
    } else if (current.progress == 1) {
        current.progress = 2;
    } else {
        end_if_interruptible(u);
    }
}
