#include "grounds/Pathway.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/PathwayTileRes.h"
#include "grounds/Pathways.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "savegame/SaveLists.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t slice_ms = 5;

int32_t floor_div4(int32_t v)
{
    return v >= 0 ? v / 4 : -((-v + 3) / 4);
}

std::unique_ptr<Dynarr> new_list()
{
    return std::make_unique<Dynarr>(4, 30);
}

} // namespace

// ---- owner and raster

void Pathway::init(int32_t floor_number, int32_t layout_number, int32_t room_number)
{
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
    owner_bounds(ox, oy, ow, oh);
    move_to(ox, oy);
    new_layers();
    if (!spare_list)
        spare_list = new_list();
    if (!gates)
        gates = new_list();
}

void Pathway::new_layers()
{
    tiles.assign(static_cast<size_t>(std::max(0, slots())), 0);
    preview.assign(tiles.size(), 0);
    tile_count = preview_count = 0;
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

void Pathway::destroy()
{
    // Both layers own their objects; a preview left standing goes too.
    for (std::vector<int32_t>* layer : {&preview, &tiles})
        for (int32_t& t : *layer) {
            if (t)
                path_tile_list.remove(t);
            t = 0;
        }
    forget_tiles();
    spare_list.reset();
    gates.reset();
}

void Pathway::forget_tiles()
{
    tiles.clear();
    preview.clear();
    tile_count = preview_count = 0;
    for (int i = 0; i < 6; ++i) {
        stacks[i].clear();
        stacks[i].shrink_to_fit();
        stack_count[i] = 0;
    }
}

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
    return tile_count == 0 && preview_count <= 1 && gate_count() == 0;
}

void Pathway::move_to(int32_t a, int32_t b)
{
    if (!is_simple())
        return;
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    owner_bounds(ox, oy, ow, oh);
    auto align = [](int32_t v, int32_t o) { return o + (v - o) % 4 + (v < o ? 4 : 0); };
    origin_x = align(a, ox);
    origin_y = align(b, oy);
    width = static_cast<int16_t>(std::max(0, (ox + ow - origin_x) / 4));
    height = static_cast<int16_t>(std::max(0, (oy + oh - origin_y) / 4));
    // Empty layers follow the raster, so that they always hold width x height entries.
    if (tile_count == 0 && preview_count == 0)
        new_layers();
}

void Pathway::tile_to_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const
{
    x = origin_x + 4 * tx;
    y = origin_y + 4 * ty;
}

void Pathway::tile_cell_rect(int32_t tx, int32_t ty, int32_t& x1, int32_t& y1, int32_t& x2,
                             int32_t& y2) const
{
    tile_to_cell(tx, ty, x1, y1);
    x2 = x1 + 3;
    y2 = y1 + 3;
}

void Pathway::tile_centre_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const
{
    tile_to_cell(tx, ty, x, y);
    x += 2;
    y += 2;
}

void Pathway::cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty) const
{
    tx = floor_div4(x - origin_x);
    ty = floor_div4(y - origin_y);
}

Floor* Pathway::floor_of() const
{
    return floor ? floor_list.get(floor) : nullptr;
}

bool Pathway::tile_centre_world(int32_t tx, int32_t ty, float& wx, float& wy) const
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    int32_t x = 0, y = 0;
    tile_centre_cell(tx, ty, x, y);
    f->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    return true;
}

bool Pathway::tile_corner_world(int32_t tx, int32_t ty, float& wx, float& wy) const
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    int32_t x = 0, y = 0;
    tile_to_cell(tx, ty, x, y);
    f->grid_point_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    return true;
}

bool Pathway::tile_bounds(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2) const
{
    if (tile_count == 0)
        return false;
    tx1 = width, ty1 = height, tx2 = ty2 = -1;
    for (int32_t ty = 0; ty < height; ++ty)
        for (int32_t tx = 0; tx < width; ++tx)
            if (tiles[size_t(tx + ty * width)]) {
                tx1 = std::min(tx1, tx), ty1 = std::min(ty1, ty);
                tx2 = std::max(tx2, tx), ty2 = std::max(ty2, ty);
            }
    return tx2 >= 0;
}

bool Pathway::cell_bounds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_bounds(tx1, ty1, tx2, ty2))
        return false;
    tile_to_cell(tx1, ty1, x1, y1);
    tile_to_cell(tx2, ty2, x2, y2);
    x2 += 3;
    y2 += 3;
    return true;
}

int32_t Pathway::tile_at(int32_t index) const
{
    if (index < 0 || index >= slots() || size_t(index) >= tiles.size())
        return 0;
    return preview[size_t(index)] ? preview[size_t(index)] : tiles[size_t(index)];
}

int32_t Pathway::tile_entry(int32_t tx, int32_t ty, bool use_preview) const
{
    if (!in_raster(tx, ty))
        return 0;
    const size_t i = size_t(tx + ty * width);
    if (i >= tiles.size())
        return 0;
    return use_preview && preview[i] ? preview[i] : tiles[i];
}

PathTileModel* Pathway::object_at(int32_t index) const
{
    return path_tile_list.get(tile_at(index));
}

PathTileModel* Pathway::base_at(int32_t index) const
{
    if (index < 0 || size_t(index) >= tiles.size())
        return nullptr;
    return path_tile_list.get(tiles[size_t(index)]);
}

// ---- tiles

bool Pathway::tile_rect_of(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& tx1,
                           int32_t& ty1, int32_t& tx2, int32_t& ty2) const
{
    cell_to_tile(x1, y1, tx1, ty1);
    cell_to_tile(x2, y2, tx2, ty2);
    return tx1 >= 0 && ty1 >= 0 && tx2 < width && ty2 < height;
}

void Pathway::show_preview_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2,
                                 int32_t y2)
{
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    const bool inside = tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2);
    clear_preview_tiles(false);
    if (!inside)
        return;
    const Floor* f = floor_of();
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            const int32_t object = path_tile_list.add_new(1);
            float pos[3] = {0.0f, 0.0f, f ? f->position.z : 0.0f};
            tile_centre_world(tx, ty, pos[0], pos[1]);
            place_preview_object(object, tx + ty * width, pos, 0);
            if (PathTileModel* t = path_tile_list.get(object)) {
                t->set_kind(kind);
                t->set_option(option);
            }
        }
    queue_rect(tx1, ty1, tx2, ty2);
    rebuild();
    reserve_preview_cells(tx1, ty1, tx2, ty2);
    preview_rect[0] = tx1, preview_rect[1] = ty1, preview_rect[2] = tx2, preview_rect[3] = ty2;
}

void Pathway::place_preview_object(int32_t object, int32_t index, const float position[3],
                                   int32_t direction)
{
    if (index < 0 || size_t(index) >= preview.size())
        return;
    int32_t& entry = preview[size_t(index)];
    if (entry)
        path_tile_list.remove(entry);
    else
        ++preview_count;
    entry = object;
    PathTileModel* t = path_tile_list.get(object);
    if (!t)
        return;
    t->bind_to_pathway(number);
    if (models_built)
        t->activate();
    t->set_position(position[0], position[1], position[2]);
    t->set_direction(direction, true);
    if (PathTileModel* base = base_at(index)) {
        base->set_shown(false);
        if (base->has_queued_mark()) {
            base->marks &= PathTileModel::refresh_mark;
            t->marks |= PathTileModel::queued_mark;
        }
    }
}

void Pathway::clear_preview_tiles(bool rebuild_now)
{
    if (preview_rect[0] != -1) {
        const int32_t tx1 = preview_rect[0], ty1 = preview_rect[1];
        const int32_t tx2 = preview_rect[2], ty2 = preview_rect[3];
        for (int32_t ty = ty1; ty <= ty2; ++ty)
            for (int32_t tx = tx1; tx <= tx2; ++tx)
                clear_preview_tile(tx + ty * width);
        queue_rect(tx1, ty1, tx2, ty2);
        queue_ring(tx1, ty1, tx2, ty2);
        if (rebuild_now)
            rebuild();
        release_preview_cells(tx1, ty1, tx2, ty2);
    }
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

void Pathway::clear_preview_tile(int32_t index)
{
    if (index < 0 || size_t(index) >= preview.size())
        return;
    int32_t& entry = preview[size_t(index)];
    if (entry) {
        path_tile_list.remove(entry);
        entry = 0;
        --preview_count;
    }
    if (PathTileModel* base = base_at(index)) {
        base->mark_refresh();
        base->set_shown(true);
    }
}

void Pathway::commit_preview_tiles()
{
    if (preview_rect[0] != -1)
        for (int32_t ty = preview_rect[1]; ty <= preview_rect[3]; ++ty)
            for (int32_t tx = preview_rect[0]; tx <= preview_rect[2]; ++tx)
                commit_preview_tile(tx + ty * width);
    std::fill(std::begin(preview_rect), std::end(preview_rect), -1);
}

void Pathway::commit_preview_tile(int32_t index)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    const int32_t object = preview[size_t(index)];
    const int32_t cost = (object ? tile_price : 0) - (tiles[size_t(index)] ? tile_price : 0);
    if (cost > 0)
        pay(static_cast<float>(cost));
    clear_tile(index);
    if (!object)
        return;
    tiles[size_t(index)] = object;
    ++tile_count;
    --preview_count;
    preview[size_t(index)] = 0;
}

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
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx)
            clear_tile(tx + ty * width);
    queue_ring(tx1, ty1, tx2, ty2);
    rebuild();
}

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
    if (models_built)
        t->activate();
    t->set_position(position[0], position[1], position[2]);
    t->set_direction(direction, true);
    t->set_shown(preview[size_t(index)] == 0);
}

void Pathway::clear_tile(int32_t index)
{
    if (index < 0 || size_t(index) >= tiles.size())
        return;
    int32_t& entry = tiles[size_t(index)];
    if (!entry)
        return;
    path_tile_list.remove(entry);
    entry = 0;
    --tile_count;
}

void Pathway::add_tiles(uint8_t kind, uint8_t option, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2)
{
    clear_preview_tiles(true);
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    if (!tile_rect_of(x1, y1, x2, y2, tx1, ty1, tx2, ty2))
        return;
    const Floor* f = floor_of();
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            const int32_t index = tx + ty * width;
            if (!tiles[size_t(index)]) {
                float pos[3] = {0.0f, 0.0f, f ? f->position.z : 0.0f};
                tile_centre_world(tx, ty, pos[0], pos[1]);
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
    if (source.slots() != slots() || &source == this)
        return;
    clear_preview_tiles(true);
    move_to(placed_x1, placed_y1);
    const int32_t q = ((quarter_turns % 4) + 4) % 4;
    const Floor* f = floor_of();
    for (int32_t j = 0; j < source.height; ++j)
        for (int32_t i = 0; i < source.width; ++i) {
            const PathTileModel* s = source.base_at(i + j * source.width);
            if (!s)
                continue;
            // A quarter turn takes (i, j) to (h - 1 - j, i).
            int32_t x = i, y = j, w = source.width, h = source.height;
            for (int32_t n = 0; n < q; ++n) {
                const int32_t nx = h - 1 - y, ny = x;
                x = nx, y = ny;
                std::swap(w, h);
            }
            if (!in_raster(x, y))
                continue;
            const int32_t object = path_tile_list.add_new(s->tile_number);
            float pos[3] = {0.0f, 0.0f, f ? f->position.z : 0.0f};
            tile_centre_world(x, y, pos[0], pos[1]);
            place_tile_object(object, x + y * width, pos, (s->direction + 90 * q) % 360);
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

void Pathway::shift(int32_t dx, int32_t dy)
{
    const std::vector<int32_t> old = tiles;
    const int32_t old_w = width, old_h = height, old_x = origin_x, old_y = origin_y;
    clear_preview_tiles(true);
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    owner_bounds(ox, oy, ow, oh);
    origin_x += dx;
    origin_y += dy;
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
    tile_cell_rect(index % width, index / width, x1, y1, x2, y2);
    f->mark_path_tiles(number, x1, y1, x2, y2);
}

void Pathway::cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* buffer,
                         int32_t row_length, int32_t rows) const
{
    if (!buffer || row_length != (tx2 - tx1) * 4 + 4 || rows != (ty2 - ty1) * 4 + 4)
        return;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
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
                    const int32_t at[4] = {c + 4 * r, 3 - r + 4 * c, r + 12 - 4 * c,
                                           15 - c - 4 * r};
                    for (int32_t n = 0; n < 4; ++n)
                        if (corners[n] && corners[n][at[n]])
                            k = corners[n][at[n]];
                    buffer[(ty - ty1) * 4 * row_length + r * row_length + (tx - tx1) * 4 + c] = k;
                }
        }
}

void Pathway::reserve_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    Floor* f = floor_of();
    if (!f)
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    tile_to_cell(tx1, ty1, x1, y1);
    tile_to_cell(tx2 + 1, ty2 + 1, x2, y2);
    f->reserve_path_area(x1, y1, x2 - 1, y2 - 1);
    f->refresh_cell_flags(x1, y1, x2 - 1, y2 - 1);
}

void Pathway::release_preview_cells(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    Floor* f = floor_of();
    if (!f)
        return;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    tile_to_cell(tx1, ty1, x1, y1);
    tile_to_cell(tx2 + 1, ty2 + 1, x2, y2);
    f->release_path_area(x1, y1, x2 - 1, y2 - 1, room != 0);
    f->refresh_cell_flags(x1, y1, x2 - 1, y2 - 1);
}

// ---- lifecycle

void Pathway::activate()
{
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = object_at(i))
            t->activate();
    shown = 1;
    clear_preview_tiles(true);
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = base_at(i))
            t->set_shown(true);
    models_built = 1;
}

void Pathway::activate_async()
{
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = object_at(i))
            t->activate_async();
    shown = 1;
    clear_preview_tiles(true);
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = base_at(i))
            t->set_shown(true);
    models_built = 1;
}

void Pathway::load_sliced()
{
    const uint32_t start = Misc::get_ticks();
    for (int32_t i = 0; i < slots(); ++i) {
        if (Misc::get_ticks() - start > slice_ms)
            return;
        if (PathTileModel* t = object_at(i))
            t->load_sliced();
    }
}

void Pathway::deactivate()
{
    clear_preview_tiles(true);
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = object_at(i))
            t->deactivate();
    shown = 0;
    for (int32_t i = 0; i < slots(); ++i)
        if (PathTileModel* t = base_at(i))
            t->set_shown(false);
}

void Pathway::lights_on()
{
    if (!floor_of())
        return;
    for (const std::vector<int32_t>* layer : {&tiles, &preview})
        for (int32_t n : *layer)
            if (PathTileModel* t = path_tile_list.get(n))
                t->lights_on();
}

void Pathway::lights_off()
{
    if (!floor_of())
        return;
    for (const std::vector<int32_t>* layer : {&tiles, &preview})
        for (int32_t n : *layer)
            if (PathTileModel* t = path_tile_list.get(n))
                t->lights_off();
}

// ---- saved form

int Pathway::save(File& file) const
{
    PathwayImage r{};
    r.number = number, r.floor = floor, r.layout = layout, r.room = room;
    r.origin_x = origin_x, r.origin_y = origin_y, r.width = width, r.height = height;
    r.fenced = fenced, r.shown = shown, r.models_built = models_built;
    r.tiles = tiles.empty() ? 0 : 1;
    r.tile_slots = static_cast<int32_t>(tiles.size());
    r.tile_count = tile_count;
    r.preview = preview.empty() ? 0 : 1;
    r.preview_slots = static_cast<int32_t>(preview.size());
    r.preview_count = preview_count;
    std::memcpy(r.preview_rect, preview_rect, sizeof r.preview_rect);
    for (int i = 0; i < 6; ++i) {
        r.stacks[i] = stacks[i].empty() ? 0 : 1;
        r.stack_capacity[i] = static_cast<int32_t>(stacks[i].size());
        r.stack_count[i] = stack_count[i];
    }
    r.spare_list = spare_list ? 1 : 0;
    r.gates = gates ? 1 : 0;
    if (!file.write(&r, int32_t(sizeof r)))
        return 0;
    auto block = [&](const std::vector<int32_t>& v) {
        return v.empty() || file.write(v.data(), int32_t(v.size() * 4));
    };
    if (!block(tiles) || !block(preview))
        return 0;
    if ((spare_list && !spare_list->save(file)) || (gates && !gates->save(file)))
        return 0;
    for (const std::vector<int32_t>& s : stacks)
        if (!block(s))
            return 0;
    return 1;
}

int Pathway::load(File& file)
{
    PathwayImage r{};
    if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)))
        return 0;
    const int32_t n = int32_t(r.width) * int32_t(r.height);
    if (r.width < 0 || r.height < 0 || r.tile_slots != n || r.preview_slots != n ||
        (r.tiles != 0) != (n > 0) || (r.preview != 0) != (n > 0))
        return 0;
    auto block = [&](std::vector<int32_t>& v, int32_t count) {
        if (int64_t(count) * 4 > save_lists::bytes_left(file))
            return false;
        v.assign(size_t(count), 0);
        return count == 0 || file.read(v.data(), count * 4) != 0;
    };
    std::vector<int32_t> base, ghost;
    if (!block(base, r.tiles ? n : 0) || !block(ghost, r.preview ? n : 0))
        return 0;
    const auto filled = [](const std::vector<int32_t>& v) {
        return int32_t(std::count_if(v.begin(), v.end(), [](int32_t t) { return t != 0; }));
    };
    if (filled(base) != r.tile_count || filled(ghost) != r.preview_count)
        return 0;
    int32_t pr[4];
    std::memcpy(pr, r.preview_rect, sizeof pr);
    const bool no_rect = pr[0] == -1 && pr[1] == -1 && pr[2] == -1 && pr[3] == -1;
    if (!no_rect && !(pr[0] >= 0 && pr[1] >= 0 && pr[0] <= pr[2] && pr[1] <= pr[3] &&
                      pr[2] < r.width && pr[3] < r.height))
        return 0;
    std::unique_ptr<Dynarr> spare, gate_list;
    const uint32_t spare_word = r.spare_list, gates_word = r.gates;
    for (auto [word, list] : {std::pair{spare_word, &spare}, std::pair{gates_word, &gate_list}}) {
        if (!word)
            continue;
        *list = new_list();
        if (!(*list)->load(file) || (*list)->element_size() != 4)
            return 0;
    }
    std::vector<int32_t> work[6];
    for (int i = 0; i < 6; ++i) {
        const int32_t capacity = r.stack_capacity[i], filled_to = r.stack_count[i];
        if (capacity < 0 || filled_to < 0 || filled_to > capacity ||
            (r.stacks[i] != 0) != (capacity > 0))
            return 0;
        if (!block(work[i], r.stacks[i] ? capacity : 0))
            return 0;
        for (int32_t k = 0; k < filled_to; ++k)
            if (work[i][size_t(k)] < 0 || work[i][size_t(k)] >= n)
                return 0;
    }
    number = r.number, floor = r.floor, layout = r.layout, room = r.room;
    origin_x = r.origin_x, origin_y = r.origin_y, width = r.width, height = r.height;
    fenced = r.fenced, shown = r.shown, models_built = 0;
    tiles = std::move(base);
    preview = std::move(ghost);
    tile_count = r.tile_count;
    preview_count = r.preview_count;
    std::memcpy(preview_rect, r.preview_rect, sizeof preview_rect);
    for (int i = 0; i < 6; ++i) {
        stacks[i] = std::move(work[i]);
        stack_count[i] = r.stack_count[i];
    }
    spare_list = std::move(spare);
    gates = std::move(gate_list);
    return 1;
}
