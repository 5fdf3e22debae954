// The five surfaces of a room's cell blocks: floor, ceiling, the
// translucent overlay, the inner wall faces with their door and window
// openings, and the cover in the room kind's colour that stands for the
// room from afar. Each is one mesh of one material per block in the room's
// frame (a cell 32 units, the storey 160 high), refilled in place when the
// room is built again; textures, reflection, highlight, display mode and
// the cover switch change them without a rebuild.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomSector.h"
#include "rooms/RoomTables.h"

#include "build/FloorEdit.h"
#include "en/GameSettings.h"
#include "floors/Floor.h"
#include "floors/FloorDisplay.h"
#include "floors/SurfaceFill.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemTables.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cmath>

namespace {

using namespace surface_fill;

// Without a texture a floor, ceiling or cover texture spans 8 cells, a
// wall's 2.
constexpr int32_t flat_cells_without = 8;
constexpr int32_t wall_cells_without = 2;

// The coordinate of index i of a block whose first index is i0: the start
// the block's place gives, then one step per cell, so that a texture runs
// on across the ring and from block to block without a seam.
Coord block_coord(int32_t i0, int32_t i, int32_t size, int32_t cells_without)
{
    const Coord first = coord(i0, size, cells_without);
    return {first.start + static_cast<float>(i - i0) * first.step, first.step};
}

// The room's floor cells of one block and their frames.
class BlockBuilder
{
public:
    BlockBuilder(const Room& r, const RoomSector& b)
        : r_(r), x0_(b.first_x), y0_(b.first_y),
          xe_(std::min(b.first_x + Floor::tile_cells, r.width)),
          ye_(std::min(b.first_y + Floor::tile_cells, r.height))
    {}

    // Each cell (j, i) of the block, the ring included or not.
    template <class Each> void each_cell(bool ring, Each each) const
    {
        for (int32_t i = y0_; i < ye_; ++i)
            for (int32_t j = x0_; j < xe_; ++j) {
                if (!ring && (i == 0 || j == 0 || i == r_.height - 1 || j == r_.width - 1))
                    continue;
                each(j, i, frame(j, i));
            }
    }
    CellFrame frame(int32_t j, int32_t i) const
    {
        return {(static_cast<float>(j) - static_cast<float>(r_.width) / 2.0f) * cell,
                (static_cast<float>(i) - static_cast<float>(r_.height) / 2.0f) * cell};
    }

    void floor_tiles(QuadFill& fill, const SurfaceTexture& t) const
    {
        each_cell(false, [&](int32_t j, int32_t i, CellFrame fr) {
            if (!r_.cell_has_floor_tile(r_.x + j, r_.y + i))
                return;
            if (PlaneVertex1* v = fill.quad<PlaneVertex1>((i + j) % 2 == 0 ? tris_even : tris_odd))
                flat_quad(v, fr, 0.0f, {0.0f, 0.0f, 1.0f}, base_colour,
                          block_coord(x0_, j, t.w(), flat_cells_without),
                          block_coord(y0_, i, t.h(), flat_cells_without));
        });
    }
    void ceiling_tiles(QuadFill& fill, const SurfaceTexture& t) const
    {
        each_cell(false, [&](int32_t j, int32_t i, CellFrame fr) {
            if (!r_.cell_has_ceiling_tile(r_.x + j, r_.y + i))
                return;
            if (PlaneVertex1* v = fill.quad<PlaneVertex1>((i + j) % 2 == 0 ? tris_ceiling_even
                                                                           : tris_ceiling_odd))
                flat_quad(v, fr, storey, {0.0f, 0.0f, 1.0f}, base_colour,
                          block_coord(x0_, j, t.w(), flat_cells_without),
                          block_coord(y0_, i, t.h(), flat_cells_without));
        });
    }
    void cover(QuadFill& fill, uint32_t colour) const
    {
        each_cell(false, [&](int32_t j, int32_t i, CellFrame fr) {
            if (!r_.cell_has_cover_tile(r_.x + j, r_.y + i))
                return;
            if (PlaneVertex1* v = fill.quad<PlaneVertex1>((i + j) % 2 == 0 ? tris_even : tris_odd))
                flat_quad(v, fr, storey, {0.0f, 0.0f, 1.0f}, colour,
                          block_coord(x0_, j, 0, flat_cells_without),
                          block_coord(y0_, i, 0, flat_cells_without));
        });
    }
    void overlay(QuadFill& fill) const
    {
        // In step with the floor's own grid: the texture repeats every 10 floor cells.
        each_cell(false, [&](int32_t j, int32_t i, CellFrame fr) {
            if (!r_.cell_has_floor_tile(r_.x + j, r_.y + i))
                return;
            PlaneVertex4* v = fill.quad<PlaneVertex4>(tris_even);
            if (!v)
                return;
            const Coord u = block_coord(x0_ + r_.x, j + r_.x, 0, 10);
            const Coord w = block_coord(y0_ + r_.y, i + r_.y, 0, 10);
            const float xs[4] = {fr.X, fr.X + cell, fr.X + cell, fr.X};
            const float ys[4] = {fr.Y, fr.Y, fr.Y + cell, fr.Y + cell};
            const float us[4] = {u.start, u.start + u.step, u.start + u.step, u.start};
            const float vs[4] = {w.start, w.start, w.start + w.step, w.start + w.step};
            for (int k = 0; k < 4; ++k)
                v[k] = PlaneVertex4{{xs[k], ys[k], 1.0f}, overlay_colour, us[k], vs[k]};
        });
    }
    void wall_faces(QuadFill& fill, const SurfaceTexture& t) const
    {
        const Floor* f = r_.floor_of();
        each_cell(true, [&](int32_t j, int32_t i, CellFrame fr) {
            for (int32_t s = 0; s < 4; ++s) {
                const int32_t fx = r_.x + j, fy = r_.y + i;
                const int32_t k = r_.wall_face_kind(fx, fy, s);
                if (k == 0)
                    continue;
                const Side side = side_of(fr, s);
                const bool along_rows = s == 0 || s == 2;
                const Coord u = along_rows ? block_coord(y0_, i, t.w(), wall_cells_without)
                                           : block_coord(x0_, j, t.w(), wall_cells_without);
                float bottom = 0.0f, top = storey;
                if (k == 1 || !f || !wall_opening(*f, k, fx, fy, bottom, top)) {
                    // A plain wall: eight bands, so that light varies up the wall.
                    for (int b = 0; b < 8; ++b)
                        wall_quad(fill, side, b * 20.0f, (b + 1) * 20.0f, base_colour, u);
                    continue;
                }
                if (k == 2)
                    wall_quad(fill, side, 0.0f, bottom, base_colour, u);
                wall_quad(fill, side, top, storey, base_colour, u);
            }
        });
    }

private:
    const Room& r_;
    int32_t x0_, y0_, xe_, ye_;
};

// The layout's texture slot of a surface; -1 for the overlay and the cover.
int32_t slot_of(int n)
{
    switch (n) {
    case RoomSector::floor_tiles:
        return 0;
    case RoomSector::walls:
        return 1;
    case RoomSector::ceiling_tiles:
        return 4;
    default:
        return -1;
    }
}

// Opaque, in the room kind's colour.
uint32_t cover_colour(const Room& r)
{
    const Layout* l = r.layout_of();
    const RoomRow* row = l ? room_res.row(l->kind) : nullptr;
    if (!row)
        return 0xFF000000u;
    return 0xFF000000u | static_cast<uint32_t>(row->byte1) << 16 |
           static_cast<uint32_t>(row->byte2) << 8 | row->byte3;
}

template <class Each> void each_block(const Room& r, Each each)
{
    for (int32_t j = 0; j < r.rows; ++j)
        for (int32_t i = 0; i < r.columns; ++i)
            if (RoomSector* b = r.cell_entry(i, j))
                each(*b);
}

void show_actor(Actor* a, bool on)
{
    if (a)
        a->shown = on ? 1 : 0;
}

} // namespace

Actor* Room::create_surface(RoomSector& b, int n)
{
    const int32_t slot = slot_of(n);
    const Layout* l = layout_of();
    const SurfaceTexture tex = surface_texture(slot >= 0 && l ? l->texture_of(slot) : 0);
    b.local_position = {
        (static_cast<float>(b.first_x + 16) - static_cast<float>(width) / 2.0f) * cell,
        (static_cast<float>(b.first_y + 16) - static_cast<float>(height) / 2.0f) * cell, 0.0f};
    Plane* p = b.mesh(n);
    if (p) {
        p->clear();
    } else {
        const Floor* f = floor_of();
        const float sphere[4] = {b.local_position.x, b.local_position.y,
                                 n == RoomSector::ceiling_tiles ? storey : 0.0f, tile_radius};
        p = make_surface(b, b.actors[n], b.actor_defs[n], n == RoomSector::overlay ? 4 : 1, sphere,
                         tex.row ? tex.row->head.number : 0, f ? f->direction : 0.0f,
                         n == RoomSector::floor_tiles || n == RoomSector::walls);
    }
    if (!p) {
        b.release_surface(n);
        return nullptr;
    }
    set_surface_material(*p, n == RoomSector::overlay,
                         n == RoomSector::cover ? SurfaceTexture{} : tex);
    const BlockBuilder build(*this, b);
    QuadFill fill(*p);
    switch (n) {
    case RoomSector::floor_tiles:
        build.floor_tiles(fill, tex);
        break;
    case RoomSector::ceiling_tiles:
        build.ceiling_tiles(fill, tex);
        break;
    case RoomSector::overlay:
        build.overlay(fill);
        break;
    case RoomSector::walls:
        build.wall_faces(fill, tex);
        break;
    default:
        build.cover(fill, cover_colour(*this));
        break;
    }
    fill.finish();
    if (p->vertex_count == 0) {
        b.release_surface(n);
        return nullptr;
    }
    p->invalidate(0xFFFFFFFFu);
    p->update_alpha_flag();
    return b.actors[n];
}

Actor* Room::create_floor_mesh(RoomSector& b)
{
    return create_surface(b, RoomSector::floor_tiles);
}

Actor* Room::create_ceiling_mesh(RoomSector& b)
{
    return create_surface(b, RoomSector::ceiling_tiles);
}

Actor* Room::create_overlay_mesh(RoomSector& b)
{
    return create_surface(b, RoomSector::overlay);
}

Actor* Room::create_wall_mesh(RoomSector& b)
{
    return create_surface(b, RoomSector::walls);
}

Actor* Room::create_cover_mesh(RoomSector& b)
{
    return create_surface(b, RoomSector::cover);
}

// ---- textures

void Room::apply_texture(int surface, int32_t slot, int32_t t)
{
    const Layout* l = layout_of();
    if (!l)
        return;
    const TextureRow* old_row = texture_res.row(l->texture_of(slot));
    const TextureRow* new_row = texture_res.row(t ? t : default_room_texture(l->kind, slot));
    const float su =
        floor_display::size_ratio(old_row ? old_row->size_x : 0, new_row ? new_row->size_x : 0);
    const float sv =
        floor_display::size_ratio(old_row ? old_row->size_y : 0, new_row ? new_row->size_y : 0);
    Texture* tex =
        new_row ? texture_mgr.load(new_row->code, TextureMgr::load_plain, 0, 0) : nullptr;
    each_block(*this, [&](RoomSector& b) {
        floor_display::retexture_plane(b.mesh(surface), tex, su, sv, true);
    });
    if (tex)
        texture_mgr.release(tex);
}

void Room::apply_floor_texture(int32_t t)
{
    apply_texture(RoomSector::floor_tiles, 0, t);
}

void Room::apply_ceiling_texture(int32_t t)
{
    apply_texture(RoomSector::ceiling_tiles, 4, t);
}

void Room::apply_wall_texture(int32_t t)
{
    apply_texture(RoomSector::walls, 1, t);
}

// ---- reflection

float Room::gloss() const
{
    const Layout* l = layout_of();
    const TextureRow* row = l ? texture_res.row(l->texture_of(0)) : nullptr;
    return row ? row->scale : 0.0f;
}

void Room::refresh_reflection(int32_t rebuild)
{
    if (gloss() > 0.0f && floor_display::reflection_option() != 0) {
        if (rebuild)
            reflection_off();
        reflection_on();
    } else {
        reflection_off();
    }
}

void Room::set_reflected(bool on)
{
    const Floor* f = floor_of();
    const float g = gloss();
    each_block(*this, [&](RoomSector& b) {
        if (Plane* p = b.mesh(RoomSector::floor_tiles); p && p->material_count > 0) {
            PlaneMaterial& m = p->materials[0];
            if (on) {
                m.set_blend(floor_display::base_colour, g);
                m.set_texture(1, f ? f->reflection_texture : nullptr);
                m.shading_kind = floor_display::shading_reflecting;
                const auto alpha = static_cast<uint32_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
                m.set_color(alpha << 24 | 0x00FFFFFFu);
                p->set_part_value(1, 1, true);
            } else {
                m.set_blend(floor_display::base_colour, 0.0f);
                m.set_texture(1, nullptr);
                m.shading_kind = floor_display::shading_plain;
                m.set_color(0xFFFFFFFFu);
                p->set_part_value(1, 0, false);
            }
            p->invalidate(Plane::changed_materials);
        }
        for (int n : {RoomSector::overlay, RoomSector::walls})
            if (Actor* a = b.actors[n])
                a->set_part_value(1, on ? 1 : 0, false);
    });
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n); it && it->actor)
            it->actor->set_part_value(1, on ? 1 : 0, false);
    if (Pool* pl = pool_array.get_as<Pool>(pool)) {
        if (on)
            pl->refresh_water_height();
        else
            pl->refresh_light();
    }
}

void Room::reflection_on()
{
    Floor* f = floor_of();
    if (!f)
        return;
    if (floor_display::reflection_option() >= 0 && gloss() > 0.0f)
        f->make_reflection_texture();
    set_reflected(true);
}

void Room::reflection_off()
{
    if (!floor_of())
        return;
    set_reflected(false);
}

// ---- highlight, display mode and cover

void Room::show_highlight(bool on)
{
    Texture* tex = on ? texture_mgr.load("highlight", TextureMgr::load_plain, 0, 0) : nullptr;
    each_block(*this, [&](RoomSector& b) {
        Plane* p = b.mesh(RoomSector::overlay);
        if (!p || p->material_count == 0)
            return;
        p->materials[0].shading_kind =
            on ? floor_display::shading_highlight : floor_display::shading_overlay;
        p->materials[0].set_texture(0, tex);
        p->invalidate(Plane::changed_materials);
    });
    if (tex)
        texture_mgr.release(tex);
    if (on)
        set_highlight(true);
    for (int32_t i = area_count(); i >= 1; --i)
        if (RoomArea* a = get_area(i))
            a->show_highlight(on);
}

bool Room::edited_by_tool() const
{
    const FloorEdit* e = view_input.floor_edit;
    if (!e)
        return false;
    if (e->selected_room == number)
        return true;
    for (int32_t i = area_count(); i >= 1; --i)
        if (const RoomArea* a = get_area(i); a && e->selected_area == a->number)
            return true;
    return false;
}

void Room::set_display_mode(int32_t mode)
{
    if (const FloorEdit* e = view_input.floor_edit;
        e && (e->mode == 7 || e->mode == 8 || e->mode == 10) && mode != 2)
        return;
    if (world_view.is_far() && view_input.floor_edit_plain_mode() && edited_by_tool())
        mode = 0;
    for (int32_t i = area_count(); i >= 1; --i)
        if (RoomArea* a = get_area(i))
            a->set_display_mode(mode);
    if (lifted || mode < 0 || mode > 2)
        return;
    each_block(*this, [&](RoomSector& b) {
        show_actor(b.actors[RoomSector::floor_tiles], true);
        show_actor(b.actors[RoomSector::ceiling_tiles], true);
        show_actor(b.actors[RoomSector::walls], mode != 2);
    });
}

void Room::show_cover(bool on)
{
    each_block(*this, [&](RoomSector& b) { show_actor(b.actors[RoomSector::cover], on); });
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it || !it->actor)
            continue;
        const ItemTypeRow* t = item_res.type_row(it->type_id());
        if (t && t->placement == 'D')
            continue;
        it->actor->shown = on ? 0 : 1;
    }
}
