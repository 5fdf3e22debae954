// The shape rebuild: every tile takes its shape, direction, variant, model,
// corner pieces and fences from its neighbours. Edits queue the positions
// they changed on stack 0; the passes spread from there through six work
// stacks, one per pass, and touch only the tiles whose look changed.
#include "grounds/Pathway.h"

#include "grounds/PathwayTileRes.h"
#include "grounds/Pathways.h"
#include "items/Item.h"
#include "items/ItemArray.h"

#include <cmath>

namespace {

// Side offsets by name, in raster steps.
struct Step
{
    int32_t dx, dy;
};
constexpr Step next_row{0, 1}, prev_row{0, -1}, prev_col{-1, 0}, next_col{1, 0};

} // namespace

// ---- queueing

void Pathway::queue_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx)
            if (in_raster(tx, ty))
                push(0, tx + ty * width, true);
}

void Pathway::queue_ring(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    for (int32_t ty = ty1; ty <= ty2; ++ty) {
        if (in_raster(tx1 - 1, ty))
            push(0, tx1 - 1 + ty * width, true);
        if (in_raster(tx2 + 1, ty))
            push(0, tx2 + 1 + ty * width, true);
    }
    for (int32_t tx = tx1; tx <= tx2; ++tx) {
        if (in_raster(tx, ty1 - 1))
            push(0, tx + (ty1 - 1) * width, true);
        if (in_raster(tx, ty2 + 1))
            push(0, tx + (ty2 + 1) * width, true);
    }
}

void Pathway::queue_neighbours(int32_t index)
{
    if (width <= 0)
        return;
    const int32_t tx = index % width, ty = index / width;
    for (Step s : {next_row, prev_row, prev_col, next_col})
        if (in_raster(tx + s.dx, ty + s.dy))
            push(0, tx + s.dx + (ty + s.dy) * width, true);
}

void Pathway::push(int32_t stack, int32_t index, bool mark)
{
    if (stack < 0 || stack > 5)
        return;
    PathTileModel* t = object_at(index);
    if (!t)
        return;
    if (mark) {
        if (t->has_queued_mark())
            return;
        t->marks |= PathTileModel::queued_mark;
    }
    std::vector<int32_t>& s = stacks[stack];
    if (stack_count[stack] >= static_cast<int32_t>(s.size()))
        s.resize(s.size() + 16, 0);
    s[size_t(stack_count[stack]++)] = index;
}

int32_t Pathway::pop(int32_t stack)
{
    if (stack < 0 || stack > 5 || stack_count[stack] <= 0)
        return -1;
    const int32_t index = stacks[stack][size_t(--stack_count[stack])];
    if (stack == 5)
        if (PathTileModel* t = object_at(index))
            t->marks &= PathTileModel::refresh_mark;
    return index;
}

// ---- supporting operations

int32_t Pathway::target_stack(int32_t index) const
{
    const PathTileModel* t = object_at(index);
    if (!t)
        return 7;
    if ((t->shape == 5 && PathwayTileRes::is_tile_kind_4_or_5(t->kind)) ||
        (t->shape == 4 && t->kind == 4))
        return 3;
    if (t->shape == 4 && t->kind == 5)
        return 2;
    return 1;
}

void Pathway::notify_neighbours(int32_t stack, int32_t index)
{
    if (stack < 0 || stack > 2 || width <= 0)
        return;
    const int32_t tx = index % width, ty = index / width;
    for (Step s : {next_row, prev_row, prev_col, next_col}) {
        if (!in_raster(tx + s.dx, ty + s.dy))
            continue;
        const int32_t n = tx + s.dx + (ty + s.dy) * width;
        const PathTileModel* t = object_at(n);
        if (!t)
            continue;
        const int32_t r = target_stack(n);
        if (r >= stack)
            push(r, n, true);
        else if (t->has_corner_flags())
            push(4, n, true);
    }
}

void Pathway::neighbour_shape(int32_t index, uint8_t& shape, int32_t& direction,
                              uint8_t corners[4]) const
{
    const int32_t tx = index % width, ty = index / width;
    uint8_t street[4] = {};
    street_flags(street);
    // Whether the side connects through a tile (1), through an open street
    // edge (2), or not (0).
    auto side = [&](Step s, uint8_t border_flag) -> int {
        const int32_t x = tx + s.dx, y = ty + s.dy;
        if (!in_raster(x, y))
            return border_flag ? 2 : 0;
        const PathTileModel* t = object_at(x + y * width);
        return t && PathwayTileRes::is_connecting(t->kind) ? 1 : 0;
    };
    const int nr = side(next_row, street[2]), pr = side(prev_row, street[3]);
    const int pc = side(prev_col, street[1]), nc = side(next_col, street[0]);
    auto diagonal_free = [&](int32_t dx, int32_t dy) {
        const int32_t x = tx + dx, y = ty + dy;
        if (!in_raster(x, y))
            return true;
        const PathTileModel* t = object_at(x + y * width);
        return !(t && PathwayTileRes::is_connecting(t->kind));
    };
    corners[0] = nr == 1 && pc == 1 && diagonal_free(-1, 1);
    corners[1] = nr == 1 && nc == 1 && diagonal_free(1, 1);
    corners[2] = pr == 1 && pc == 1 && diagonal_free(-1, -1);
    corners[3] = pr == 1 && nc == 1 && diagonal_free(1, -1);
    const bool n_r = nr != 0, p_r = pr != 0, p_c = pc != 0, n_c = nc != 0;
    const int count = n_r + p_r + p_c + n_c;
    direction = 0;
    switch (count) {
    case 0:
        shape = 1;
        break;
    case 1:
        shape = 2;
        direction = n_c ? 0 : n_r ? 90 : p_c ? 180 : 270;
        break;
    case 2:
        if ((p_c && n_c) || (p_r && n_r)) {
            shape = 3;
            direction = n_c ? 0 : 90;
        } else {
            shape = 4;
            direction = n_c && p_r ? 0 : n_c && n_r ? 90 : p_c && n_r ? 180 : 270;
        }
        break;
    case 3:
        shape = 5;
        direction = !p_c ? 0 : !p_r ? 90 : !n_c ? 180 : 270;
        break;
    default:
        shape = 6;
        break;
    }
}

bool Pathway::special_at(int32_t index) const
{
    const PathTileModel* t = object_at(index);
    return t && t->kind == 5 && t->shape == 4 && t->variant == 2;
}

void Pathway::finish_tile(int32_t index, uint8_t variant)
{
    PathTileModel* t = object_at(index);
    if (!t)
        return;
    if (t->has_refresh_mark()) {
        if (const int32_t n = PathwayTileRes::tile_model(t->kind, t->shape, variant))
            t->set_model(n);
        t->set_direction(t->direction, true);
    }
    if (!t->has_corner_flags()) {
        for (int32_t n = 0; n < 4; ++n)
            if (t->corner_numbers[n])
                t->set_corner(n, 0);
        push(5, index, false);
    } else {
        push(4, index, false);
    }
}

void Pathway::rebuild()
{
    if (width <= 0)
        return;
    // The position a step away, or -1 outside the raster.
    auto at = [this](int32_t index, int32_t dx, int32_t dy) {
        const int32_t x = index % width + dx, y = index / width + dy;
        return in_raster(x, y) ? x + y * width : -1;
    };
    auto tile = [this](int32_t index) { return index >= 0 ? object_at(index) : nullptr; };
    // The two arms and the diagonal of a corner by its direction.
    auto corner_arms = [&](int32_t i, int32_t direction, int32_t& a, int32_t& b, int32_t& d) {
        switch (direction) {
        case 0:
            a = at(i, 1, 0), b = at(i, 0, -1), d = at(i, 1, -1);
            break;
        case 90:
            a = at(i, 0, 1), b = at(i, 1, 0), d = at(i, 1, 1);
            break;
        case 180:
            a = at(i, -1, 0), b = at(i, 0, 1), d = at(i, -1, 1);
            break;
        default:
            a = at(i, 0, -1), b = at(i, -1, 0), d = at(i, -1, -1);
            break;
        }
    };
    auto special = [&](int32_t i) { return i >= 0 && special_at(i); };

    for (int32_t i; (i = pop(0)) >= 0;) {
        PathTileModel* t = object_at(i);
        if (!t)
            continue;
        if (PathwayTileRes::is_connecting(t->kind)) {
            uint8_t shape = 0, corners[4] = {};
            int32_t direction = 0;
            neighbour_shape(i, shape, direction, corners);
            if (shape != t->shape || direction != t->direction)
                queue_neighbours(i);
            t->set_shape(shape);
            for (int32_t n = 0; n < 4; ++n)
                t->set_corner_flag(n, corners[n]);
            t->set_direction(direction, false);
        } else if (t->shape == 0) {
            queue_neighbours(i);
        }
        push(target_stack(i), i, false);
    }
    for (int32_t i; (i = pop(1)) >= 0;) {
        PathTileModel* t = object_at(i);
        if (!t)
            continue;
        if (t->variant != 1)
            notify_neighbours(1, i);
        t->set_variant(1);
        finish_tile(i, 1);
    }
    for (int32_t i; (i = pop(2)) >= 0;) {
        PathTileModel* t = object_at(i);
        if (!t)
            continue;
        int32_t a = -1, b = -1, d = -1;
        corner_arms(i, t->direction, a, b, d);
        const PathTileModel *ta = tile(a), *tb = tile(b), *td = tile(d);
        auto arm_fits = [](const PathTileModel* m) {
            return m && PathwayTileRes::is_tile_kind_4_or_5(m->kind) && m->shape != 2 &&
                   m->shape != 3;
        };
        auto corner5 = [](const PathTileModel* m) { return m && m->kind == 5 && m->shape == 4; };
        uint8_t v = 1;
        if (arm_fits(ta) && arm_fits(tb) && td &&
            (PathwayTileRes::is_tile_kind_4_or_5(td->kind) ||
             (PathwayTileRes::is_tile_kind_2_or_3(td->kind) && !corner5(ta) && !corner5(tb))))
            v = 2;
        if (v != t->variant)
            notify_neighbours(2, i);
        t->set_variant(v);
        finish_tile(i, v);
    }
    for (int32_t i; (i = pop(3)) >= 0;) {
        PathTileModel* t = object_at(i);
        if (!t)
            continue;
        uint8_t v = 1;
        if (t->shape == 4) {
            int32_t a = -1, b = -1, d = -1;
            corner_arms(i, t->direction, a, b, d);
            v = special(a) ? (special(b) ? 2 : 3) : special(b) ? 4 : 1;
        } else if (t->shape == 5) {
            int32_t c = -1, d = -1;
            switch (t->direction) {
            case 0:
                c = at(i, 0, 1), d = at(i, 0, -1);
                break;
            case 90:
                c = at(i, -1, 0), d = at(i, 1, 0);
                break;
            case 180:
                c = at(i, 0, -1), d = at(i, 0, 1);
                break;
            default:
                c = at(i, 1, 0), d = at(i, -1, 0);
                break;
            }
            v = special(c) ? (special(d) ? 2 : 4) : special(d) ? 3 : 1;
        }
        t->set_variant(v);
        finish_tile(i, v);
    }
    for (int32_t i; (i = pop(4)) >= 0;) {
        PathTileModel* t = object_at(i);
        if (!t)
            continue;
        for (int32_t n = 0; n < 4; ++n) {
            if (!t->corner_flags[n]) {
                t->set_corner(n, 0);
                continue;
            }
            static const Step sides[4][2] = {{prev_col, next_row},
                                             {next_row, next_col},
                                             {prev_row, prev_col},
                                             {next_col, prev_row}};
            const int32_t p = at(i, sides[n][0].dx, sides[n][0].dy);
            const int32_t q = at(i, sides[n][1].dx, sides[n][1].dy);
            auto plain_corner3 = [&](int32_t k) {
                const PathTileModel* m = tile(k);
                return m && m->shape == 4 && m->kind == 3 && m->variant == 1;
            };
            int32_t code = 2;
            if (special(p) && special(q))
                code = 3;
            else if (special(p))
                code = 5;
            else if (special(q))
                code = 4;
            else if (plain_corner3(p) || plain_corner3(q))
                code = 1;
            if (const int32_t m = PathwayTileRes::corner_model(t->kind, code))
                t->set_corner(n, m);
        }
        push(5, i, false);
    }
    for (int32_t i; (i = pop(5)) >= 0;) {
        PathTileModel* t = object_at(i);
        if (!t)
            continue;
        if (fenced) {
            bool left = false, right = false, down = false, up = false;
            open_sides(i, left, right, down, up);
            t->set_fence(2, left);
            t->set_fence(3, right);
            t->set_fence(0, down);
            t->set_fence(1, up);
        }
        if (t->has_refresh_mark()) {
            t->marks &= PathTileModel::queued_mark;
            if (tiles[size_t(i)])
                mark_tile_cells(i);
        }
    }
}

void Pathway::open_sides(int32_t index, bool& left, bool& right, bool& down, bool& up) const
{
    const int32_t tx = index % width, ty = index / width;
    // Beyond the raster's border a side has no tile and is open.
    auto open = [&](Step s) {
        const int32_t x = tx + s.dx, y = ty + s.dy;
        if (!in_raster(x, y))
            return true;
        const int32_t n = x + y * width;
        return tile_at(n) == 0 && !gate_faces(index, n);
    };
    left = open(prev_col);
    right = open(next_col);
    down = open(next_row);
    up = open(prev_row);
}

// ---- gates

bool Pathway::add_gate(int32_t item)
{
    const Item* it = item_array.get(item);
    if (!it || it->type_id() != gate_type)
        return false;
    if (!gates)
        gates = std::make_unique<Dynarr>(4, 30);
    gates->add(&item);
    int32_t tx = 0, ty = 0;
    if (gate_front_tile(gates->count(), tx, ty)) {
        queue_rect(tx, ty, tx, ty);
        rebuild();
    }
    return true;
}

bool Pathway::remove_gate(int32_t item)
{
    const Item* it = item_array.get(item);
    if (!it || it->type_id() != gate_type || !gates)
        return false;
    for (int32_t n = gates->count(); n >= 1; --n)
        if (gate_item(n) == item) {
            gates->remove(n);
            return true;
        }
    return false;
}

int32_t Pathway::gate_item(int32_t n) const
{
    const void* e = gates ? gates->element(n) : nullptr;
    return e ? *static_cast<const int32_t*>(e) : 0;
}

bool Pathway::gate_tile(int32_t n, int32_t& tx, int32_t& ty) const
{
    const Item* it = item_array.get(gate_item(n));
    if (!it)
        return false;
    cell_to_tile(it->rect_x1, it->rect_y1, tx, ty);
    return true;
}

bool Pathway::gate_front_tile(int32_t n, int32_t& tx, int32_t& ty) const
{
    const Item* it = item_array.get(gate_item(n));
    if (!it || !gate_tile(n, tx, ty))
        return false;
    constexpr float turn = 6.2831855f;
    float a = std::fmod(it->get_direction(), turn);
    if (a < 0.0f)
        a += turn;
    const auto step = static_cast<uint8_t>(static_cast<int32_t>(std::lround(a / turn * 256.0f)));
    switch (step) {
    case 0:
        --tx;
        break;
    case 64:
        --ty;
        break;
    case 128:
        ++tx;
        break;
    case 192:
        ++ty;
        break;
    default:
        break;
    }
    return true;
}

int32_t Pathway::gate_on_tile(int32_t tx, int32_t ty) const
{
    for (int32_t n = gate_count(); n >= 1; --n) {
        int32_t x = 0, y = 0;
        if (gate_tile(n, x, y) && x == tx && y == ty)
            return n;
    }
    return 0;
}

bool Pathway::gate_faces(int32_t index, int32_t neighbour) const
{
    if (width <= 0 || neighbour < 0)
        return false;
    const int32_t n = gate_on_tile(neighbour % width, neighbour / width);
    int32_t fx = 0, fy = 0;
    return n && gate_front_tile(n, fx, fy) && fx + fy * width == index && in_raster(fx, fy);
}
