// The pathway's rules of the shared shape rebuild (TileRaster.cpp), and its
// gates: items of type 343 at the pathway's edge, for which no fence stands.
#include "grounds/Pathway.h"

#include "grounds/PathwayTileRes.h"
#include "grounds/Pathways.h"
#include "items/Item.h"
#include "items/ItemArray.h"

#include <cmath>
#include <memory>

bool Pathway::connects(uint8_t kind)
{
    return PathwayTileRes::is_connecting(kind);
}

int32_t Pathway::model_number(int32_t kind, int32_t shape, int32_t variant)
{
    return PathwayTileRes::tile_model(kind, shape, variant);
}

int32_t Pathway::corner_model(int32_t kind, int32_t corner_kind)
{
    return PathwayTileRes::corner_model(kind, corner_kind);
}

// ---- gates

bool Pathway::add_gate(int32_t item)
{
    // The new entry stores only the item's number, so the gate's type is checked again here, and
    // an item of another type never enters the list.
    const Item* it = item_array.get(item);
    if (!it || it->type_id() != gate_type)
        return false;
    if (!gates)
        gates = std::make_unique<Dynarr>(4, 30);
    gates->add(&item);
    int32_t tx = 0, ty = 0;
    // The entry just added is the last one, so count() is its number. The tile it faces is queued
    // as a one-tile rectangle and rebuilt at once, since its edge now meets a gate.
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
    // Searching from the end removes the newest entry of the item and stops there; a duplicate
    // entry would stay.
    for (int32_t n = gates->count(); n >= 1; --n)
        if (gate_item(n) == item) {
            gates->remove(n);
            return true;
        }
    return false;
}

int32_t Pathway::gate_item(int32_t n) const
{
    // 0 stands for no gate, given both before the first gate creates the list and when the list
    // has no entry n.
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
    // fmod keeps the sign, so negative directions get a full turn added before being cut into 256
    // steps. A quarter turn, 1.5708, gives 64 and moves one tile up in ty. An angle just under a
    // full turn, 6.28, rounds to 256, which the uint8_t cast wraps to 0.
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
    // For a direction off the four quarter steps, the result is the gate's own tile, still
    // reported as success.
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
    // Raster indexes run x + y * width: with width 10, neighbour 23 is tile (3, 2), and a gate
    // there at step 64 faces index 13.
    const int32_t n = gate_on_tile(neighbour % width, neighbour / width);
    int32_t fx = 0, fy = 0;
    // in_raster is needed besides the index test: with width 10, a gate on (0, 2) at step 0 faces
    // (-1, 2), which computes to 19, the index of tile (9, 1).
    return n && gate_front_tile(n, fx, fy) && fx + fy * width == index && in_raster(fx, fy);
}
