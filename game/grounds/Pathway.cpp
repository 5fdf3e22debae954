/*
 * Keeps a raster of path tiles, each 4 x 4 floor cells, for a floor, a room on it or a layout. Two
 * layers of equal size hold numbers from path_tile_list: the standing tiles and a preview over
 * them. A preview is shown, then either cleared or committed, and preview_rect remembers its
 * tiles, with -1 for none. Edits of a rectangle change the layer entries, queue the tiles affected
 * and then rebuild. Save and load go through the record, the layers, the two lists and the stacks
 * in the same order.
 */
#include "grounds/Pathway.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/GroundSlice.h"
#include "grounds/PathwayTileRes.h"
#include "grounds/Pathways.h"
#include "grounds/TileRaster_image.h"
#include "ilib/File.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "savegame/SaveLists.h"

#include <algorithm>
#include <cstring>

namespace {

// Elements of 4 bytes, the size load insists on when it reads such a list back.
std::unique_ptr<Dynarr> new_list()
{
    return std::make_unique<Dynarr>(4, 30);
}

} // namespace

// ---- owner and raster

void Pathway::init(int32_t floor_number, int32_t layout_number, int32_t room_number)
{
    // The owner is either a floor, optionally narrowed to a room, or a layout without a room. Any
    // other mix, or a number that resolves to nothing, leaves the pathway unchanged.
    if (floor_number && layout_number)
        return;
    if (floor_number) {
        if (!floor_list.get(floor_number) || (room_number && !room_list.get(room_number)))
            return;
    } else if (!layout_number || room_number || !layout_list.get(layout_number)) {
        return;
    }
    floor = floor_number;
    layout = layout_number;
    room = room_number;
    if (floor)
        fenced = 0;
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    // Reads the floor, layout and room fields, so they have to be set first.
    owner_bounds(ox, oy, ow, oh);
    move_to(ox, oy);
    new_layers();
    if (!spare_list)
        spare_list = new_list();
    if (!gates)
        gates = new_list();
}

void Pathway::destroy()
{
    // Both layers own their objects; a preview left standing goes too.
    delete_tiles();
    forget_tiles();
    spare_list.reset();
    gates.reset();
}

// A layout comes before a room and a room before the whole floor. Only a room has an origin of its
// own; an owner that is gone gives all zeros, and thus an empty area.
void Pathway::owner_bounds(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const
{
    x = y = w = h = 0;
    if (layout) {
        if (const Layout* l = layout_list.get(layout))
            w = l->width, h = l->height;
    } else if (room) {
        if (const Room* r = room_list.get(room))
            x = r->x, y = r->y, w = r->width, h = r->height;
    } else if (const Floor* f = floor_of()) {
        w = f->width, h = f->height;
    }
}

bool Pathway::is_simple() const
{
    // A single preview tile is still allowed; a second one, a standing tile or a gate is not.
    return tile_count == 0 && preview_count <= 1 && gate_count() == 0;
}

Floor* Pathway::floor_of() const
{
    return floor ? floor_list.get(floor) : nullptr;
}

// ---- tiles

void Pathway::show_preview_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2,
                                 int32_t y2)
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    const bool inside = tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2);
    // The old preview goes even when the new rectangle misses the raster. It is only queued here,
    // so that the rebuild below handles the old and new tiles together.
    clear_preview_tiles(false);
    if (!inside)
        return;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            const int32_t object = path_tile_list.add_new(1);
            float pos[3];
            tile_position(tx, ty, pos);
            place_preview_object(object, tx + ty * width, pos, 0);
            if (PathTileModel* t = path_tile_list.get(object)) {
                t->set_kind(kind);
                t->set_option(option);
            }
        }
    queue_rect(tx1, ty1, tx2, ty2);
    rebuild();
    reserve_preview_cells(tx1, ty1, tx2, ty2);
    // Remembered for clear_preview_tiles and commit_preview_tiles, which know the preview only by
    // this rectangle.
    preview_rect[0] = tx1, preview_rect[1] = ty1, preview_rect[2] = tx2, preview_rect[3] = ty2;
}

void Pathway::clear_preview_tiles(bool rebuild_now)
{
    // The first entry alone tells whether a preview stands.
    if (preview_rect[0] != -1) {
        const int32_t tx1 = preview_rect[0], ty1 = preview_rect[1];
        const int32_t tx2 = preview_rect[2], ty2 = preview_rect[3];
        each_in_rect(tx1, ty1, tx2, ty2, [this](int32_t i) { clear_preview_tile(i); });
        queue_rect(tx1, ty1, tx2, ty2);
        // The ring around the rectangle is queued as well, so the tiles bordering the removed
        // preview are rebuilt with it.
        queue_ring(tx1, ty1, tx2, ty2);
        if (rebuild_now)
            rebuild();
        // Gives back the cells that show_preview_tiles reserved for this rectangle.
        release_preview_cells(tx1, ty1, tx2, ty2);
    }
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

void Pathway::commit_preview_tiles()
{
    if (preview_rect[0] != -1)
        each_in_rect(preview_rect[0], preview_rect[1], preview_rect[2], preview_rect[3],
                     [this](int32_t i) { commit_preview_tile(i); });
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

// Moves one preview object into the standing layer. An index without a preview object still has
// its standing tile cleared.
void Pathway::commit_preview_tile(int32_t index)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    const int32_t object = preview[size_t(index)];
    // A new tile on empty ground costs tile_price, and one replacing a standing tile costs 0.
    // Where nothing replaces a standing tile the sum is negative, and nothing is paid back.
    const int32_t cost = (object ? tile_price : 0) - (tiles[size_t(index)] ? tile_price : 0);
    if (cost > 0)
        pay(static_cast<float>(cost));
    // Has to come before the entry is written, or it would clear the tile just moved in.
    clear_tile(index);
    if (!object)
        return;
    tiles[size_t(index)] = object;
    ++tile_count;
    --preview_count;
    // The number must not stay in both layers, since each owns its objects and the next clearing
    // of the preview would delete a standing tile.
    preview[size_t(index)] = 0;
}

// Books the amount with the floor's firm and, if it has one, with the firm's group. A layout has
// no floor and a floor may have no firm; tiles there cost nothing.
void Pathway::pay(float amount) const
{
    const Floor* f = floor_of();
    Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    if (!firm)
        return;
    if (Group* g = group_list.get(firm->group))
        g->move_money(2, 0, amount);
    firm->move_between_accounts(2, 0, amount);
}

void Pathway::remove_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2))
        return;
    each_in_rect(tx1, ty1, tx2, ty2, [this](int32_t i) { clear_tile(i); });
    // Just the ring is queued: the rectangle itself is empty now, but the tiles around it remain.
    queue_ring(tx1, ty1, tx2, ty2);
    rebuild();
}

// Takes over the object for the standing layer. An object already there is deleted and the count
// stays; only an empty slot raises it.
void Pathway::place_tile_object(int32_t object, int32_t index, const float position[3],
                                int32_t direction)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    int32_t& entry = tiles[size_t(index)];
    if (entry)
        path_tile_list.remove(entry);
    else
        ++tile_count;
    entry = object;
    PathTileModel* t = path_tile_list.get(object);
    if (!t)
        return;
    t->bind_to_pathway(number);
    // Before activate_with has run, the tile is left inactive, and that method activates it
    // together with the rest.
    if (models_built)
        t->activate();
    t->set_position(position[0], position[1], position[2]);
    t->set_direction(direction, true);
    // Hidden while a preview object covers the same slot.
    t->set_shown(preview[size_t(index)] == 0);
}

void Pathway::add_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2)
{
    clear_preview_tiles(true);
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2))
        return;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            const int32_t index = tx + ty * width;
            // A standing tile keeps its object and merely gets the new kind and option; unlike a
            // commit, nothing is paid here.
            if (!tiles[size_t(index)]) {
                float pos[3];
                tile_position(tx, ty, pos);
                place_tile_object(path_tile_list.add_new(1), index, pos, 0);
            }
            if (PathTileModel* t = base_at(index)) {
                t->set_kind(kind);
                t->set_option(option);
            }
        }
    queue_rect(tx1, ty1, tx2, ty2);
    queue_ring(tx1, ty1, tx2, ty2);
    rebuild();
}

void Pathway::copy_rotated(const Pathway& source, int32_t placed_x1, int32_t placed_y1,
                           int32_t quarter_turns)
{
    // Only the number of slots has to match, so the rasters may differ in shape, such as 3 x 4 and
    // 4 x 3. Copying onto itself is refused.
    if (source.slots() != slots() || &source == this)
        return;
    clear_preview_tiles(true);
    move_to(placed_x1, placed_y1);
    // Brings negative turns into 0 to 3: -1 becomes 3.
    const int32_t q = ((quarter_turns % 4) + 4) % 4;
    for (int32_t j = 0; j < source.height; ++j)
        for (int32_t i = 0; i < source.width; ++i) {
            const PathTileModel* s = source.base_at(i + j * source.width);
            if (!s)
                continue;
            // A quarter turn takes (i, j) to (h - 1 - j, i).
            int32_t x = i, y = j, w = source.width, h = source.height;
            // Width and height swap after each turn because the next one needs the turned size. In
            // a source 3 wide and 2 high, tile (2, 0) goes to (1, 2) after one turn.
            for (int32_t n = 0; n < q; ++n) {
                const int32_t nx = h - 1 - y, ny = x;
                x = nx, y = ny;
                std::swap(w, h);
            }
            // An equal slot count does not prove an equal shape, so a turned tile may still fall
            // outside.
            if (!in_raster(x, y))
                continue;
            const int32_t object = path_tile_list.add_new(s->tile_number);
            float pos[3];
            tile_position(x, y, pos);
            // The tile turns along with the raster: 270 degrees plus one turn wraps to 0.
            place_tile_object(object, x + y * width, pos, (s->direction + 90 * q) % 360);
            // Shape, variant and corners are copied as they stand, as no rebuild is queued here to
            // work them out.
            if (PathTileModel* t = path_tile_list.get(object)) {
                t->set_kind(s->kind);
                t->set_shape(s->shape);
                t->set_variant(s->variant);
                t->set_option(s->option);
                for (int32_t c = 0; c < 4; ++c)
                    t->set_corner(c, s->corner_numbers[c]);
            }
        }
}

// Moves the raster's origin while the tiles stay where they are on the floor, so each surviving
// tile just gets another index. The far edge stays with the owner, which changes the size.
void Pathway::shift(int32_t dx, int32_t dy)
{
    const std::vector<int32_t> old = tiles;
    const int32_t old_w = width, old_h = height, old_x = origin_x, old_y = origin_y;
    // Must run while the old width still holds, because the preview's indices depend on it.
    clear_preview_tiles(true);
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    owner_bounds(ox, oy, ow, oh);
    origin_x += dx;
    origin_y += dy;
    // An owner 40 cells wide from 0, with the origin moved to 8, leaves (40 - 8) / 4 = 8 tiles.
    // Cells short of a full tile are dropped, and an origin past the far edge gives 0.
    width = static_cast<int16_t>(std::max(0, (ox + ow - origin_x) / 4));
    height = static_cast<int16_t>(std::max(0, (oy + oh - origin_y) / 4));
    tiles.assign(size_t(std::max(0, slots())), 0);
    preview.assign(tiles.size(), 0);
    tile_count = preview_count = 0;
    for (int i = 0; i < 6; ++i)
        stack_count[i] = 0;
    for (int32_t j = 0; j < old_h; ++j)
        for (int32_t i = 0; i < old_w; ++i) {
            const int32_t t = old[size_t(i + j * old_w)];
            if (!t)
                continue;
            // Offset of the old tile from the new origin, in cells. After a shift by 8, column 3
            // lies at 12 - 8 = 4 and becomes column 1. A shift by 6 gives 6, which is no multiple
            // of 4, so the tile is deleted.
            const int32_t cx = old_x + 4 * i - origin_x, cy = old_y + 4 * j - origin_y;
            const int32_t tx = cx / 4, ty = cy / 4;
            // Tiles whose cells leave the raster are deleted, not carried along.
            if (cx < 0 || cy < 0 || cx % 4 || cy % 4 || !in_raster(tx, ty)) {
                path_tile_list.remove(t);
                continue;
            }
            tiles[size_t(tx + ty * width)] = t;
            ++tile_count;
        }
}

// ---- floor cells

void Pathway::mark_tile_cells(int32_t index)
{
    Floor* f = floor_of();
    if (!f || index < 0 || index >= slots())
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The index splits into column (remainder) and row (quotient) of the raster.
    tile_cell_rect(index % width, index / width, x1, y1, x2, y2);
    f->mark_path_tiles(number, x1, y1, x2, y2);
}

void Pathway::cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* buffer,
                         int32_t row_length, int32_t rows) const
{
    // The buffer must fit the rectangle exactly: tiles 2 to 4 need a row length of (4 - 2) * 4 + 4
    // = 12.
    if (!buffer || row_length != (tx2 - tx1) * 4 + 4 || rows != (ty2 - ty1) * 4 + 4)
        return;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            // Tiles outside the raster, missing ones and those without a kind map leave their
            // cells unwritten, so the caller has to fill the buffer beforehand.
            if (!in_raster(tx, ty))
                continue;
            const PathTileModel* t = object_at(tx + ty * width);
            const uint8_t* m = t ? pathway_tile_res.kind_map(t->bitmap_of_tile()) : nullptr;
            if (!m)
                continue;
            const uint8_t* corners[4] = {};
            for (int32_t n = 0; n < 4; ++n)
                corners[n] = pathway_tile_res.kind_map(t->bitmap_of_corner(n));
            for (int32_t r = 0; r < 4; ++r)
                for (int32_t c = 0; c < 4; ++c) {
                    uint8_t k = 0;
                    // Turns the 4 x 4 map by reading it through another index. At 90 degrees the
                    // cell c = 0, r = 0 reads entry 12 and c = 3, r = 0 reads entry 0. A direction
                    // that is no quarter turn gives 0.
                    switch (t->direction) {
                    case 0:
                        k = m[c + 4 * r];
                        break;
                    case 90:
                        k = m[r + 12 - 4 * c];
                        break;
                    case 180:
                        k = m[15 - c - 4 * r];
                        break;
                    case 270:
                        k = m[3 - r + 4 * c];
                        break;
                    default:
                        break;
                    }
                    // One index per corner, each with its own fixed turn, whatever the direction
                    // of the tile.
                    const int32_t at[4] = {c + 4 * r, 3 - r + 4 * c, r + 12 - 4 * c,
                                           15 - c - 4 * r};
                    for (int32_t n = 0; n < 4; ++n)
                        if (corners[n] && corners[n][at[n]])
                            k = corners[n][at[n]];
                    // With rows of 12, the tile one right and one down, at r = 2 and c = 3, writes
                    // to 48 + 24 + 4 + 3 = 79.
                    buffer[(ty - ty1) * 4 * row_length + r * row_length + (tx - tx1) * 4 + c] = k;
                }
        }
}

void Pathway::reserve_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    set_cells_reserved(tx1, ty1, tx2, ty2, true);
}

void Pathway::release_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    set_cells_reserved(tx1, ty1, tx2, ty2, false);
}

void Pathway::set_cells_reserved(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, bool reserve)
{
    Floor* f = floor_of();
    if (!f)
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    tile_to_cell(tx1, ty1, x1, y1);
    // The start of the tile after the last, so the calls below subtract 1 to get the last cell
    // included.
    tile_to_cell(tx2 + 1, ty2 + 1, x2, y2);
    if (reserve)
        f->reserve_path_area(x1, y1, x2 - 1, y2 - 1);
    else
        f->release_path_area(x1, y1, x2 - 1, y2 - 1, room != 0);
    // Runs after both cases, since each has changed the cells the flags are taken from.
    f->refresh_cell_flags(x1, y1, x2 - 1, y2 - 1);
}

// ---- lifecycle

void Pathway::activate_with(bool async)
{
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = object_at(i))
            async ? t->activate_async() : t->activate();
    shown = 1;
    clear_preview_tiles(true);
    // Standing tiles that were hidden beneath a preview are shown again.
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = base_at(i))
            t->set_shown(true);
    // From here on place_tile_object activates new tiles itself.
    models_built = 1;
}

// Does as much as one time slice allows and returns in the middle of the raster when it is used
// up. The next call begins at slot 0 again, so it has to be called repeatedly.
void Pathway::load_sliced()
{
    const uint32_t start = ground_slice::start();
    for (int32_t i = 0; i < slots(); ++i) {
        if (ground_slice::over(start))
            return;
        if (PathTileModel* t = object_at(i))
            t->load_sliced_since(start);
    }
}

void Pathway::deactivate()
{
    // Done first, so that only standing tiles are left to deactivate and hide.
    clear_preview_tiles(true);
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = object_at(i))
            t->deactivate();
    shown = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = base_at(i))
            t->set_shown(false);
}

void Pathway::set_lights(bool on)
{
    if (!floor_of())
        return;
    // Walks both layers, so a standing tile hidden by a preview is switched too and is right when
    // it shows again.
    for (const std::vector<int32_t>* layer : {&tiles, &preview})
        for (int32_t n : *layer)
            if (PathTileModel* t = path_tile_list.get(n))
                on ? t->lights_on() : t->lights_off();
}

// ---- saved form

int Pathway::save(File& file) const
{
    PathwayImage r{};
    put_image(r);
    r.fenced = fenced, r.shown = shown;
    // Each mark tells load whether that list follows; load accepts no value but 0 and 1.
    r.spare_list = spare_list ? 1 : 0;
    r.gates = gates ? 1 : 0;
    if (!file.write(&r, int32_t(sizeof r)) || !write_layers(file))
        return 0;
    if ((spare_list && !spare_list->save(file)) || (gates && !gates->save(file)))
        return 0;
    return write_stacks(file) ? 1 : 0;
}

int Pathway::load(File& file)
{
    PathwayImage r{};
    if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)))
        return 0;
    // Everything is read into locals first. The lists and flags are taken over only after the last
    // read has succeeded, so a refused load leaves them as they were.
    Loaded in;
    if (!check_image(r) || !read_layers(file, r, in))
        return 0;
    std::unique_ptr<Dynarr> spare, gate_list;
    const uint32_t spare_word = r.spare_list, gates_word = r.gates;
    for (auto [word, list] : {std::pair{spare_word, &spare}, std::pair{gates_word, &gate_list}}) {
        if (!word)
            continue;
        *list = new_list();
        // Elements of another size would be misread as numbers, so such a list refuses the whole
        // load.
        if (word != 1 || !(*list)->load(file) || (*list)->element_size() != 4)
            return 0;
    }
    if (!read_stacks(file, r, in))
        return 0;
    take_image(r, in);
    fenced = r.fenced, shown = r.shown;
    spare_list = std::move(spare);
    gates = std::move(gate_list);
    return 1;
}
