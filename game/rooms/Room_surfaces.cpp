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
    // A room without a layout, or whose layout kind has no table row, gets opaque black.
    if (!row)
        return 0xFF000000u;
    // The bytes go into bits 16 to 23, 8 to 15 and 0 to 7 under a full alpha byte: 0x10, 0x20 and
    // 0x30 give 0xFF102030.
    return 0xFF000000u | static_cast<uint32_t>(row->byte1) << 16 |
           static_cast<uint32_t>(row->byte2) << 8 | row->byte3;
}

// Calls each for the blocks that exist, row by row. An entry of the grid may be null and is passed
// over, so a callback can take its block as present, though not the block's meshes or actors.
template <class Each> void each_block(const Room& r, Each each)
{
    for (int32_t j = 0; j < r.rows; ++j)
        for (int32_t i = 0; i < r.columns; ++i)
            if (RoomSector* b = r.cell_entry(i, j))
                each(*b);
}

// A null actor is normal here: create_surface releases a surface that has no faces.
void show_actor(Actor* a, bool on)
{
    if (a)
        a->shown = on ? 1 : 0;
}

} // namespace

// Builds or refills one surface of one block and returns its actor, or null when the mesh could
// not be made or no cell needs a face. In both null cases the block's surface is released, so
// nothing stale from an earlier build stays visible.
Actor* Room::create_surface(RoomSector& b, int n)
{
    // The overlay and the cover have slot -1 and ask for texture 0, as does a room without a
    // layout.
    const int32_t slot = slot_of(n);
    const Layout* l = layout_of();
    const SurfaceTexture tex = surface_texture(slot >= 0 && l ? l->texture_of(slot) : 0);
    // The block's origin is 16 cells past its first cell, measured from the middle of the room.
    // With first_x 0, width 64 and cells of 32 units, x is (16 - 32) * 32 = -512.
    b.local_position = {
        (static_cast<float>(b.first_x + 16) - static_cast<float>(width) / 2.0f) * cell,
        (static_cast<float>(b.first_y + 16) - static_cast<float>(height) / 2.0f) * cell, 0.0f};
    // A mesh left from an earlier build is emptied and filled again in place, so its actor
    // survives the rebuild. Only a block without this surface goes through make_surface.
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
    // This runs for refilled meshes as well as new ones, so a texture changed in the layout since
    // the last build is picked up here. The cover is given an empty texture.
    set_surface_material(*p, n == RoomSector::overlay,
                         n == RoomSector::cover ? SurfaceTexture{} : tex);
    const BlockCells cells(b.first_x, b.first_y, width, height, x, y);
    // Floor and overlay share this test, so the overlay lies over the same cells that have a floor
    // tile.
    const auto floor_tile = [this](int32_t cx, int32_t cy) { return cell_has_floor_tile(cx, cy); };
    const D3DVECTOR up{0.0f, 0.0f, 1.0f};
    QuadFill fill(*p);
    switch (n) {
    case RoomSector::floor_tiles:
        cells.flat(fill, floor_tile, 0.0f, up, base_colour, false, tex.w(), tex.h());
        break;
    case RoomSector::ceiling_tiles:
        cells.flat(
            fill, [this](int32_t cx, int32_t cy) { return cell_has_ceiling_tile(cx, cy); }, storey,
            up, base_colour, true, tex.w(), tex.h());
        break;
    case RoomSector::overlay:
        cells.overlay(fill, floor_tile);
        break;
    case RoomSector::walls:
        // The callback is asked per cell and side which kind of face stands there, which is how
        // door and window openings reach the fill.
        cells.walls(
            fill, floor_of(),
            [this](int32_t cx, int32_t cy, int32_t s) { return wall_face_kind(cx, cy, s); },
            tex.w());
        break;
    default:
        // The cover keeps the untextured coordinates.
        cells.flat(
            fill, [this](int32_t cx, int32_t cy) { return cell_has_cover_tile(cx, cy); }, storey,
            up, cover_colour(*this), false, 0, 0);
        break;
    }
    fill.finish();
    // The count is read only after the fill is finished. A surface with no vertices is dropped
    // instead of kept as an empty mesh, for example the ceiling of a block where no cell has a
    // ceiling tile.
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
    float su = 1.0f, sv = 1.0f;
    // A t of 0 selects the default texture for this layout kind and slot. The number is not stored
    // in the layout here, and create_surface reads the layout, so a choice that must outlive a
    // rebuild has to be stored there by other means.
    Texture* tex = floor_display::load_retexture(
        l->texture_of(slot), t ? t : default_room_texture(l->kind, slot), su, sv);
    each_block(*this, [&](RoomSector& b) {
        floor_display::retexture_plane(b.mesh(surface), tex, su, sv, true);
    });
    // The reference taken by the load is given back only once every block's plane has been handed
    // the texture.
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
    // Slot 0 is the floor's texture, so the floor alone decides how glossy the room is. A missing
    // layout or texture row gives 0, which refresh_reflection treats as no reflection.
    const Layout* l = layout_of();
    const TextureRow* row = l ? texture_res.row(l->texture_of(0)) : nullptr;
    return row ? row->scale : 0.0f;
}

void Room::refresh_reflection(int32_t rebuild)
{
    if (gloss() > 0.0f && floor_display::reflection_option() != 0) {
        // With rebuild set, the reflection is taken off first, so that reflection_on applies it
        // afresh.
        if (rebuild)
            reflection_off();
        reflection_on();
    } else {
        reflection_off();
    }
}

// Switches the reflection for everything in the room: floor planes get the floor's reflection
// texture and the gloss, while overlay, walls and items only have their part value 1 set to 1 or
// 0. The room's pool, if it has one, turns its lights on or off along with them.
void Room::set_reflected(bool on)
{
    const Floor* f = floor_of();
    const float g = gloss();
    each_block(*this, [&](RoomSector& b) {
        if (Plane* p = b.mesh(RoomSector::floor_tiles))
            floor_display::reflect_plane(*p, f ? f->reflection_texture : nullptr, g, on);
        for (int n : {RoomSector::overlay, RoomSector::walls})
            if (Actor* a = b.actors[n])
                a->set_part_value(1, on ? 1 : 0, false);
    });
    // Items are numbered from 1, and an entry may be null or have no actor yet.
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n); it && it->actor)
            it->actor->set_part_value(1, on ? 1 : 0, false);
    if (Pool* pl = pool_sys.get(pool)) {
        if (on)
            pl->lights_on();
        else
            pl->lights_off();
    }
}

void Room::reflection_on()
{
    Floor* f = floor_of();
    if (!f)
        return;
    // The texture has to be made before set_reflected, which reads it from the floor and hands it
    // to the planes.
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
    // The texture is loaded only for switching on; switching off passes null to the overlay
    // planes.
    Texture* tex = on ? texture_mgr.load("highlight", TextureMgr::load_plain, 0, 0) : nullptr;
    each_block(*this, [&](RoomSector& b) {
        floor_display::highlight_plane(b.mesh(RoomSector::overlay), tex, on);
    });
    if (tex)
        texture_mgr.release(tex);
    if (on)
        set_highlight(true);
    for (int32_t i = area_count(); i >= 1; --i)
        if (RoomArea* a = get_area(i))
            a->show_highlight(on);
}

// True when the floor editing tool has this room selected, or one of the room's areas.
bool Room::edited_by_tool() const
{
    const FloorEdit* e = view_input.floor_edit;
    if (!e)
        return false;
    if (e->selected_room == number)
        return true;
    for (int32_t i = area_count(); i >= 1; --i)
        if (const RoomArea* a = get_area(i); a && e->selected_room_area == a->number)
            return true;
    return false;
}

void Room::set_display_mode(int32_t mode)
{
    // While the editing tool is in mode 7, 8 or 10, any request other than mode 2 is dropped
    // before it reaches the areas or the surfaces.
    if (const FloorEdit* e = view_input.floor_edit;
        e && (e->mode == 7 || e->mode == 8 || e->mode == 10) && mode != 2)
        return;
    // Seen from afar in the tool's plain mode, the room being edited is put in mode 0 whatever was
    // asked for.
    if (world_view.is_far() && view_input.floor_edit_plain_mode() && edited_by_tool())
        mode = 0;
    // The areas get the mode before the checks below, so they receive it even when the room is
    // lifted or the mode lies outside 0 to 2.
    for (int32_t i = area_count(); i >= 1; --i)
        if (RoomArea* a = get_area(i))
            a->set_display_mode(mode);
    if (lifted || mode < 0 || mode > 2)
        return;
    // Floor and ceiling are shown in all three modes; the walls are shown in modes 0 and 1 and
    // hidden in mode 2.
    each_block(*this, [&](RoomSector& b) {
        show_actor(b.actors[RoomSector::floor_tiles], true);
        show_actor(b.actors[RoomSector::ceiling_tiles], true);
        show_actor(b.actors[RoomSector::walls], mode != 2);
    });
}

// The cover and the items take turns: showing the cover hides the items, and hiding it brings them
// back.
void Room::show_cover(bool on)
{
    each_block(*this, [&](RoomSector& b) { show_actor(b.actors[RoomSector::cover], on); });
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it || !it->actor)
            continue;
        const ItemTypeRow* t = item_res.type_row(it->type_id());
        // Items with placement 'D' keep whatever visibility they have. An item whose type has no
        // row is switched like the rest.
        if (t && t->placement == 'D')
            continue;
        it->actor->shown = on ? 0 : 1;
    }
}
