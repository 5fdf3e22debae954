/*
 * Tracks a rectangle of pool or path tiles under the mouse and removes it when the drag ends.
 * follow_mouse keeps the rectangle up to date and, once track_drag reports the end, asks can_place
 * and only then calls place. What differs between the two kinds of tile goes through side, which
 * is asked for the rules and makes the changes.
 */
#include "build/CObjectDelTile.h"

#include "floors/Floor.h"

int32_t CObjectDelTile::follow_mouse()
{
    int32_t x = 0, y = 0;
    bool held = false;
    if (!mouse_cell(true, x, y, held) || !side.exists(tile_owner))
        return 0;
    // Unlike adding, the drag plays no part here.
    if (side.is_simple(tile_owner))
        free_position(x, y);
    else
        clamp_to_raster(x, y);
    if (track_drag(x, y, held)) {
        if (can_place())
            place(0);
        // Nothing marked until the next movement.
        set_rect(-1, -1, -1, -1);
        return 1;
    }
    centre();
    return 1;
}

int32_t CObjectDelTile::can_place()
{
    Floor* f = floor_record();
    if (!f)
        return 0;
    int32_t r[4];
    // Cells count inclusively: on a grid 20 wide, an r[2] of 19 passes and 20 is refused.
    tile_rect(r);
    // Pool tiles outside the grid are refused without a word.
    if (side.checks_grid() && (r[0] < 0 || r[1] < 0 || r[2] >= f->width || r[3] >= f->height))
        return 0;
    // Stays 0 when there is a layout but the tile owner is gone.
    int32_t result = 0;
    if (!has_layout())
        result = side.can_delete(*f, r, 0);
    else if (side.exists(tile_owner))
        result = side.can_delete(*f, r, side.room_of(tile_owner));
    if (result) {
        set_build_help(side.can_delete_key());
        return result;
    }
    if (side.has_busy_test() && busy())
        set_build_help(busy_key);
    return result;
}

int32_t CObjectDelTile::place(int32_t)
{
    Floor* f = floor_record();
    if (!f || !side.exists(tile_owner))
        return 0;
    int32_t r[4];
    tile_rect(r);
    side.remove_tiles(tile_owner, r);
    side.remove(*f, r, has_layout() ? side.room_of(tile_owner) : 0);
    side.after_change(tile_owner);
    return 1;
}

void CObjectDelTile::validate()
{
    if (!actor || !side.exists(tile_owner))
        return;
    show_mark();
}
