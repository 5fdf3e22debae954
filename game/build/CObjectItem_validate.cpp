// The item cursor's per-frame snapping: onto the grid, against the walls
// for wall and back-to-wall items, away from the floor's edge, inside the
// floor, up to the height its type hangs at; then the footprint preview.
#include "build/CObjectItem.h"

#include "build/BuildScene.h"

#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "grounds/Pool.h"
#include "ilib/Angle8.h"
#include "items/Item.h"
#include "items/ItemDecor.h"
#include "items/ItemDef.h"
#include "items/ItemLeisure.h"
#include "items/ItemLights.h"
#include "items/ItemTables.h"
#include "world/CamMan.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>

namespace {

// Height above the floor's own z at which validate puts items of letter 'C'.
constexpr float ceiling_hang = 160.0f;
constexpr float quarter_step = 90.0f * 0.017453292f;
constexpr int32_t edge_turning_type = 343;
constexpr int32_t light_class = 25;
constexpr int32_t pool_piece_types[2] = {344, 345};
constexpr float right_angles[4] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};

// Equipment whose interaction positions must lie on fitting cells.
bool needs_fitting_cells(int32_t type)
{
    return type == 297 || type == 298 || type == 299 || type == 302 || type == 304;
}

// Angle as a byte, a quarter turn being 64 steps, so directions can be compared exactly and
// differences wrap round a full turn.
uint8_t steps(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

void shift_inside(int32_t& a1, int32_t& a2, int32_t size)
{
    if (a2 >= size) {
        a1 -= a2 - (size - 1);
        a2 = size - 1;
    }
    if (a1 < 0) {
        a2 -= a1;
        a1 = 0;
    }
}

// The same slide for half-cell spans. With size 10 an end of 9.5 is left alone, since the half
// cell that starts there still ends on the floor's edge.
void shift_inside(float& a1, float& a2, int32_t size)
{
    if (a2 >= static_cast<float>(size)) {
        a1 -= a2 - static_cast<float>(size - 1);
        a2 = static_cast<float>(size - 1);
    }
    if (a1 < 0.0f) {
        a2 -= a1;
        a1 = 0.0f;
    }
}

} // namespace

// Snaps the item to whole cells: its box and angle give a cell rectangle, and the item moves to
// the middle of it at height z. The rect fields written here are what the fit tests and face_wall
// read, so this must run again after each change of direction. An item without a definition is
// left as it was.
void CObjectItem::recompute(Item& g, Floor& fl, float z)
{
    const ItemDef* d = g.def();
    if (!d)
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    D3DVECTOR p = g.position;
    // Fractions of the box sizes are dropped here, while the open-kind branch of validate passes
    // them whole.
    fl.item_cell_rect(p, g.angle1, g.scale, static_cast<float>(static_cast<int32_t>(d->box[3])),
                      static_cast<float>(static_cast<int32_t>(d->box[4])), x1, y1, x2, y2);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    fl.grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
    // The last cell is inclusive, so its far edge is one grid point on: cells 3..4 reach from
    // point 3 to 5, with the centre at 4.
    fl.grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
    g.set_position((ax + bx) / 2.0f, (ay + by) / 2.0f, z);
    g.set_rect_fields(x1, y1, x2, y2);
}

// True when the whole footprint lies on walkable cells of the floor and every cell of the strip
// behind it is wall. Reads g's rect fields, so they must match its present angle.
bool CObjectItem::back_to_wall_ok(const Item& g, const Floor& fl) const
{
    const int32_t x1 = g.rect_x1, y1 = g.rect_y1, x2 = g.rect_x2, y2 = g.rect_y2;
    if (x1 < 0 || y1 < 0 || x2 >= fl.width || y2 >= fl.height)
        return false;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            const FloorGridCell* c = fl.get_grid_cell(x, y);
            if (!c || !c->is_walkable())
                return false;
        }
    // The strip of cells right behind the item.
    int32_t sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2;
    // The item's direction relative to the floor's picks the side that counts as the back. The
    // byte wraps: item at 0 on a floor at 64 gives 192, the row past y2.
    switch (static_cast<uint8_t>(steps(g.angle1) - steps(fl.direction))) {
    case 0:
        sx1 = sx2 = x1 - 1;
        break;
    case 64:
        sy1 = sy2 = y1 - 1;
        break;
    case 128:
        sx1 = sx2 = x2 + 1;
        break;
    case 192:
        sy1 = sy2 = y2 + 1;
        break;
    // Off the right angles there is no single row or column behind the item, so it can't fit.
    default:
        return false;
    }
    for (int32_t y = sy1; y <= sy2; ++y)
        for (int32_t x = sx1; x <= sx2; ++x) {
            // The strip may lie outside the floor when the item touches the edge; a null cell
            // counts as no wall.
            const FloorGridCell* c = fl.get_grid_cell(x, y);
            if (!c || !c->is_wall())
                return false;
        }
    return true;
}

// True when each cell of each interaction rectangle exists, is open or clear and is not blocked,
// and also meets the pool rule of its interaction kind. An item with no interactions fits
// anywhere.
bool CObjectItem::interactions_fit(const Item& g, const Floor& fl) const
{
    const ItemDef* d = g.def();
    for (int32_t n = g.interact_count(); n >= 1; --n) {
        // Starts as an empty rectangle, so an interaction whose rectangle is not filled in has no
        // cells to test and passes.
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        g.interact_rect(n, fl.number, x1, y1, x2, y2);
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x) {
                const FloorGridCell* c = fl.get_grid_cell(x, y);
                if (!c ||
                    (c->kind() != FloorGridCell::kind_open &&
                     c->kind() != FloorGridCell::kind_clear) ||
                    c->is_blocked())
                    return false;
                const uint8_t pool = c->get(FloorGridCell::pool);
                // Kind 4 needs a pool value above 1 that is not deck; kinds 5 and 6 below need
                // basin and deck.
                if (d && d->interaction_is_kind(n, 4) && (pool <= 1 || c->is_pool_deck()))
                    return false;
                if (d && d->interaction_is_kind(n, 5) && !c->is_pool_basin())
                    return false;
                if (d && d->interaction_is_kind(n, 6) && !c->is_pool_deck())
                    return false;
            }
    }
    return true;
}

// Keeps the present direction if it fits; otherwise tries 0, 90, 180 and 270 degrees, as absolute
// angles, and takes the first that fits. A hit turns and moves the cursor along with the ghost.
// With no hit the ghost gets its old position and angle back, so it doesn't spin while over
// unsuitable ground.
void CObjectItem::search_directions(Item& g, Floor& fl, float z0, Fits fits)
{
    if (!(this->*fits)(g, fl)) {
        const D3DVECTOR kept = g.position;
        const float kept_dir = g.angle1;
        bool found = false;
        for (int i = 0; i < 4 && !found; ++i) {
            const float a = static_cast<float>(i) * quarter_step;
            g.set_direction(a);
            // Turning can swap the footprint's sides, so the rect must be renewed before the test
            // reads it.
            recompute(g, fl, g.position.z);
            if ((this->*fits)(g, fl)) {
                move_to(g.position.x, g.position.y, g.position.z, 0);
                set_direction(a);
                found = true;
            }
        }
        if (!found) {
            g.set_position(kept.x, kept.y, kept.z);
            g.set_direction(kept_dir);
        }
    }
    // Needed after a failed search too: the rect fields still belong to the last angle tried. It
    // also puts the height back to z0.
    recompute(g, fl, z0);
}

// Turns the cursor to a wall under the footprint, the first match winning and the other two angles
// kept. Where several facings are possible the camera's heading goes into the choice. Without a
// match the angles stay as they are.
void CObjectItem::face_wall(Item& g, Floor& fl, char letter)
{
    // Doors look for the room side of the wall first.
    for (int32_t y = g.rect_y1; letter == 'D' && y <= g.rect_y2; ++y)
        for (int32_t x = g.rect_x1; x <= g.rect_x2; ++x) {
            float facing = 0.0f;
            if (fl.wall_facing_open_side(x, y, facing)) {
                set_angles(facing, get_angle2(), get_angle3());
                return;
            }
        }
    int32_t cx = 0, cy = 0;
    fl.world_to_grid(g.position.x, g.position.y, cx, cy);
    float heading = 0.0f;
    // Without a camera the heading stays 0.
    if (const CamMan* cam = world_view.camera(world_view.current_view()))
        heading = cam->target.heading;
    float facing = 0.0f;
    // A door that found no open side looks only at its centre cell; the other letters go on to
    // scan the whole footprint.
    if (letter == 'D') {
        if (fl.wall_facing_for_angle(cx, cy, heading, facing))
            set_angles(facing, get_angle2(), get_angle3());
        return;
    }
    for (int32_t y = g.rect_y1; y <= g.rect_y2; ++y)
        for (int32_t x = g.rect_x1; x <= g.rect_x2; ++x)
            if (fl.wall_facing_for_angle(x, y, heading, facing)) {
                set_angles(facing, get_angle2(), get_angle3());
                return;
            }
}

// Moves the ghost's rect onto the pool's tiles and turns the piece towards a neighbouring tile.
// Apart from the direction it changes only the rect; for items that are not open-kind, validate
// works out the world position from that rect afterwards.
void CObjectItem::snap_to_pool(Item& g, Floor& fl)
{
    int32_t sx = g.rect_x1, sy = g.rect_y1;
    if (fl.is_open_air())
        sx &= ~3, sy &= ~3;
    Pool* p = pool_sys.get(fl.get_or_create_pool());
    if (!p)
        return;
    int32_t tx = 0, ty = 0;
    if (!p->is_simple()) {
        // Going to tile numbers, clamping and coming back puts the corner on the start of an
        // existing tile, even with the mouse outside the pool.
        p->cell_to_tile(sx, sy, tx, ty);
        tx = std::max(0, std::min(tx, p->width - 1));
        ty = std::max(0, std::min(ty, p->height - 1));
        p->tile_to_cell(tx, ty, sx, sy);
    } else {
        int32_t ox = 0, oy = 0, w = 0, h = 0;
        p->owner_bounds(ox, oy, w, h);
        // Keeps eight cells inside the owner's bounds: with ox 10 and w 20 the corner stops at 22,
        // leaving 22..29. If w is below 8, the corner stays at ox.
        sx = std::max(ox, std::min(sx, ox + w - 1 - 7));
        sy = std::max(oy, std::min(sy, oy + h - 1 - 7));
        // A simple pool follows the piece, so hovering moves the pool itself and not just the
        // ghost.
        p->move_to(sx, sy);
    }
    g.set_rect_fields(sx, sy, sx + g.rect_x2 - g.rect_x1, sy + g.rect_y2 - g.rect_y1);
    // The piece faces a neighbouring tile of the pool.
    p->cell_to_tile(sx, sy, tx, ty);
    // Entry i is the neighbour faced after i quarter turns, in step with right_angles and with dir
    // / 64 below.
    const int32_t dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
    const auto tile_there = [&](int i) {
        const int32_t x = tx + dx[i], y = ty + dy[i];
        return x >= 0 && x < p->width && y >= 0 && y < p->height && p->tile_at_xy(x, y) != 0;
    };
    const uint8_t dir = steps(g.angle1);
    // A direction that already faces a tile is kept, so the player's own turn is not overridden.
    // Otherwise the first neighbour found decides, and a piece with no neighbour keeps its angle.
    if (dir % 64 == 0 && tile_there(dir / 64))
        return;
    for (int i = 0; i < 4; ++i)
        if (tile_there(i)) {
            g.set_direction(right_angles[i]);
            return;
        }
}

// The order matters: footprint first, then direction, which can change the footprint, then the
// pool snap and the shift inside the floor, and last the height, which is read at the final cells.
// The cursor moves once at the end, and the preview then judges that final place.
void CObjectItem::validate()
{
    Item* g = ghost_item();
    if (!g)
        return;
    const float x = g->position.x, y = g->position.y, z0 = g->position.z;
    Floor* fl = floor_record();
    // Off every floor there is no grid to snap to, so the cursor just takes the ghost's position.
    if (!fl) {
        move_to(x, y, z0, 0);
        return;
    }
    const ItemDef* d = g->def();
    const char letter = build_scene::placement_letter(*g);
    const bool open_kind = letter == 'O' && d && d->is_open_kind();
    float fr[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Open-kind items keep two footprints: whole cells in the rect fields for the cell tests, and
    // half cells in fr for the final position, which can so lie between cells.
    if (open_kind) {
        D3DVECTOR p = g->position;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        fl->item_cell_rect(p, g->angle1, g->scale, d->box[3], d->box[4], x1, y1, x2, y2);
        g->set_rect_fields(x1, y1, x2, y2);
        // Taken afresh, so the second call doesn't depend on what the first did to p.
        p = g->position;
        fl->item_half_cell_rect(p, g->angle1, g->scale, d->box[3], d->box[4], fr[0], fr[1], fr[2],
                                fr[3]);
    } else {
        recompute(*g, *fl, z0);
    }

    const int32_t type = g->type_id();
    // The letter outranks the type: the type rules below apply only to items whose letter is none
    // of these four.
    if (letter == 'W' || letter == 'I' || letter == 'D')
        face_wall(*g, *fl, letter);
    else if (letter == 'S')
        search_directions(*g, *fl, z0, &CObjectItem::back_to_wall_ok);
    else if (needs_fitting_cells(type))
        search_directions(*g, *fl, z0, &CObjectItem::interactions_fit);
    else if (type == edge_turning_type) {
        // The cursor's rect, set at the end of an earlier pass, gives the longer side less one.
        // Six cells give m = 5 and half = 3.
        const int32_t m = std::max(rect[2] - rect[0], rect[3] - rect[1]);
        const int32_t half = (m + 2) / 2;
        const int32_t W = fl->width, H = fl->height;
        float dir = g->angle1;
        // Only the first edge touched counts, even if its clearance test fails, so in a corner the
        // item keeps its direction. On a floor 20 high with half = 3, y1 must be at least 4 and y2
        // at most 15.
        if (g->rect_x2 >= W - 1) {
            if (g->rect_y1 > half && (H - 1) - g->rect_y2 > half)
                dir = 0.0f;
        } else if (g->rect_y2 >= H - 1) {
            if (g->rect_x1 > half && (W - 1) - g->rect_x2 > half)
                dir = right_angles[1];
        } else if (g->rect_x1 < 1) {
            if (g->rect_y1 > half && (H - 1) - g->rect_y2 > half)
                dir = right_angles[2];
        } else if (g->rect_y1 < 1) {
            if (g->rect_x1 > half && (W - 1) - g->rect_x2 > half)
                dir = right_angles[3];
        }
        // Ghost and cursor must turn together, and the turned footprint has to be centred again.
        if (dir != g->angle1) {
            g->set_direction(dir);
            set_direction(dir);
            recompute(*g, *fl, z0);
        }
    }
    if (type == pool_piece_types[0] || type == pool_piece_types[1])
        snap_to_pool(*g, *fl);

    // Inside the floor, the size kept.
    float cx = 0.0f, cy = 0.0f;
    if (!open_kind) {
        int32_t x1 = g->rect_x1, y1 = g->rect_y1, x2 = g->rect_x2, y2 = g->rect_y2;
        shift_inside(x1, x2, fl->width);
        shift_inside(y1, y2, fl->height);
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        fl->grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
        fl->grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
        cx = (ax + bx) / 2.0f, cy = (ay + by) / 2.0f;
        g->set_rect_fields(x1, y1, x2, y2);
        // The cursor's own rect is kept equal to the ghost's.
        set_rect(x1, y1, x2, y2);
    } else {
        shift_inside(fr[0], fr[2], fl->width);
        shift_inside(fr[1], fr[3], fl->height);
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        fl->grid_point_to_world(fr[0], fr[1], ax, ay);
        // fr[2] and fr[3] are where the last half cell starts, so half a cell more gives the outer
        // edge: 2.0..3.5 covers 2.0 to 4.0, centre 3.0.
        fl->grid_point_to_world(fr[2] + 0.5f, fr[3] + 0.5f, bx, by);
        cx = (ax + bx) / 2.0f, cy = (ay + by) / 2.0f;
        const auto t = [](float v) { return static_cast<int32_t>(v); };
        g->set_rect_fields(t(fr[0]), t(fr[1]), t(fr[2]), t(fr[3]));
        set_rect(t(fr[0]), t(fr[1]), t(fr[2]), t(fr[3]));
    }

    // The height the type stands or hangs at.
    float z = z0;
    // Outdoors the probe may replace z0; the rules below can still override it.
    if (!fl->is_indoor())
        probe_height(cx, cy, z);
    const int32_t class_id = g->class_id();
    if (letter == 'O') {
        // Surface height at the middle cell, rounded down for even sizes: cells 4..7 use cell 5.
        z = fl->surface_height_at((g->rect_x1 + g->rect_x2) / 2, (g->rect_y1 + g->rect_y2) / 2);
    } else if (type == 42 || type == 45) {
        if (auto* p = dynamic_cast<ItemPainting*>(g)) {
            // Setting the offset to its own value and then reading position.z lets the item work
            // out its height; lights below do the same.
            p->set_vertical_offset(p->vertical_offset);
            z = g->position.z;
        }
    } else if (class_id == light_class && item_res.is_light_type(type) && letter == 'W') {
        if (auto* l = dynamic_cast<ItemLight*>(g)) {
            l->set_vertical_offset(l->vertical_offset);
            z = g->position.z;
        }
    } else if (letter == 'W' || type == 302 || type == 236) {
        z = fl->position.z + (d ? d->box[2] : 0.0f);
    } else if (letter == 'C') {
        z = fl->position.z + ceiling_hang;
    }
    // keep_height is 0, so the z worked out above is the one passed on.
    move_to(cx, cy, z, 0);
    if (actor)
        preview(*g, *fl, cx, cy, open_kind, fr);
}

// Shows whether the ghost could be placed now, by colour and by opacity, and rebuilds the
// footprint. Needs the cursor's actor, which validate checks before the call, and the final rect,
// since can_place is asked here.
void CObjectItem::preview(Item& g, Floor& fl, float cx, float cy, bool open_kind, const float* fr)
{
    const bool allowed = can_place() != 0;
    const uint32_t colour = allowed ? colour_allowed : colour_refused;
    const uint8_t alpha = allowed ? 255 : 128;
    if (g.actor)
        g.actor->set_alpha(alpha, 0);
    for (auto& c : group)
        if (c->actor)
            c->actor->set_alpha(alpha, 0);
    const auto x1 = static_cast<float>(g.rect_x1), y1 = static_cast<float>(g.rect_y1);
    const auto x2 = static_cast<float>(g.rect_x2), y2 = static_cast<float>(g.rect_y2);
    // The footprint is relative to the actor, which stands at (cx, cy).
    position.x = cx, position.y = cy;
    bool drawn = false;
    if (g.has_use_grid()) {
        for (int32_t x = g.rect_x1; x <= g.rect_x2; ++x)
            for (int32_t y = g.rect_y1; y <= g.rect_y2; ++y) {
                // Both low bits must be set: states 1 and 2 are skipped, 3 and 7 are drawn.
                if ((g.use_state(x, y) & 3) != 3)
                    continue;
                const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
                // The first cell starts the footprint and later ones add to it, so nothing of the
                // previous frame remains.
                if (!drawn)
                    set_footprint(fx, fy, fx + 1.0f, fy + 1.0f, colour);
                else
                    add_footprint(fx, fy, fx + 1.0f, fy + 1.0f, colour, 0.0f);
                drawn = true;
            }
    }
    // Without a use grid, or when no cell of it qualifies, the whole footprint is shown as one
    // rectangle.
    if (!drawn) {
        if (open_kind)
            set_footprint(fr[0], fr[1], fr[2] + 0.5f, fr[3] + 0.5f, colour);
        else
            set_footprint(x1, y1, x2 + 1.0f, y2 + 1.0f, colour);
    }
    if (actor)
        actor->set_position_xyz(cx, cy, fl.position.z);
    add_interaction_quads(g, fl);
    add_copy_interaction_quads(fl);
    if (g.actor && g.actor->sector && actor) {
        SceneSector* s = g.actor->sector;
        // Cursor and copies follow the ghost into its sector, leaving their old one first so that
        // they are not listed in both.
        if (actor->sector != s) {
            if (actor->sector)
                actor->sector->remove_actor(actor);
            s->add_actor(actor);
        }
        // A ghost's screen stays dark.
        screen_off(g);
        for (auto& c : group) {
            if (!c->actor)
                continue;
            screen_off(*c);
            if (c->actor->sector != s) {
                if (c->actor->sector)
                    c->actor->sector->remove_actor(c->actor);
                s->add_actor(c->actor);
            }
        }
    }
    build_scene::refresh_effects(g);
}

// Adds one quad per interaction rectangle, leaving out kind 4 and empty rectangles. It only adds,
// so the footprint must have been started before.
void CObjectItem::add_interaction_quads(const Item& it, const Floor& fl)
{
    const ItemDef* d = it.def();
    for (int32_t n = it.interact_count(); n >= 1; --n) {
        if (!d || !d->interaction_not_kind4(n))
            continue;
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        if (it.interact_rect(n, fl.number, x1, y1, x2, y2) && x2 >= x1)
            add_footprint(static_cast<float>(x1), static_cast<float>(y1),
                          static_cast<float>(x2 + 1), static_cast<float>(y2 + 1),
                          colour_interaction, 0.0f);
    }
}
