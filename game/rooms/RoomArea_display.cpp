// A room area's display: its scene sector with two lights, and the floor,
// ceiling, overlay and wall planes of each of its sector cells, with their
// textures, reflection, highlight, brightness and display mode.
#include "flow/Game.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomAreaSector.h"
#include "rooms/RoomTables.h"

#include "build/BuildScene.h"
#include "build/FloorEdit.h"
#include "en3d/Color.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorDisplay.h"
#include "floors/SurfaceFill.h"
#include "world/ViewInput.h"
#include "world/WorldSector.h"

namespace {

using namespace surface_fill;

// Gives the layout area's texture slot for a surface. The overlay has none and gets -1, which
// build_cell turns into texture number 0.
int32_t slot_of(int n)
{
    switch (n) {
    case RoomAreaSector::floor_tiles:
        return 0;
    case RoomAreaSector::walls:
        return 1;
    case RoomAreaSector::ceiling_tiles:
        return 4;
    default:
        return -1;
    }
}

void show_actor(Actor* a, bool on)
{
    if (a)
        a->shown = on ? 1 : 0;
}

} // namespace

// ---- geometry

bool RoomArea::centre(float& wx, float& wy, float& wz) const
{
    const Floor* f = floor_of();
    if (!f)
        return false;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f->grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
    f->grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
    wx = (ax + bx) * 0.5f, wy = (ay + by) * 0.5f, wz = f->position.z;
    return true;
}

// A face belongs to a wall cell and looks towards its neighbour in the direction. It is there only
// if that neighbour lies in the area's rectangle and on the floor, is covered by an area, is no
// area wall and has kind 0. Walls are thus seen from inside the area only.
int32_t RoomArea::wall_face_kind(int32_t x, int32_t y, int32_t direction) const
{
    const Floor* f = floor_of();
    const FloorGridCell* c = f ? f->get_grid_cell(x, y) : nullptr;
    if (!c || (c->get(FloorGridCell::room_wall) == 0 && c->get(FloorGridCell::area_wall) == 0))
        return 0;
    int32_t nx = x, ny = y;
    switch (direction) {
    case 0:
        if (x + 1 > x2 || x + 1 >= f->width)
            return 0;
        ++nx;
        break;
    case 1:
        if (y + 1 > y2 || y + 1 >= f->height)
            return 0;
        ++ny;
        break;
    case 2:
        if (x - 1 < x1)
            return 0;
        --nx;
        break;
    default:
        if (y - 1 < y1)
            return 0;
        --ny;
        break;
    }
    const FloorGridCell* n = f->get_grid_cell(nx, ny);
    if (!n || n->get(FloorGridCell::area_wall) != 0 || n->get(FloorGridCell::area_cover) == 0 ||
        n->kind() != 0)
        return 0;
    // No face towards a neighbour whose rooms and areas are all open: with one room and one area
    // on it, an open count of 2 drops the face, while 1 keeps it.
    const int32_t open = n->get(FloorGridCell::open_rooms);
    if (open != 0 && open == n->get(FloorGridCell::in_room) + n->get(FloorGridCell::area_cover))
        return 0;
    // The door is tested before the window, so a cell that is both gives 3. A window cell with
    // window_mark set counts as plain wall.
    if (c->get(FloorGridCell::door) != 0)
        return 3;
    if (c->is_window() && c->get(FloorGridCell::window_mark) == 0)
        return 2;
    return 1;
}

// ---- sector and lights

void RoomArea::build_sector()
{
    const Floor* f = floor_of();
    if (!f)
        return;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f->grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
    f->grid_point_to_world(static_cast<float>(x2 + 1), static_cast<float>(y2 + 1), bx, by);
    floor_display::own_sector(world_sector ? world_sector->world_scene() : nullptr,
                              floor_display::storey_box(ax, ay, bx, by, f->position.z), sector,
                              grey_light, spot_light);
}

// The sector has to come before the cells, because place_in_scene prefers the area's own sector
// and would otherwise look for one of the world sector. Further calls do nothing until
// release_display clears the built mark.
void RoomArea::build_all()
{
    if (built)
        return;
    build_sector();
    build_cells();
    refresh_cells();
    built = 1;
}

// Sets the same mark as build_all, which then returns at once; the cells are left to build_cells
// or refresh_models.
void RoomArea::build_sector_once()
{
    if (built)
        return;
    build_sector();
    built = 1;
}

// ---- sector cells

void RoomArea::build_cell(RoomAreaSector& c, int32_t column, int32_t row_index)
{
    const Floor* f = floor_of();
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    if (!f || !centre(cx, cy, cz))
        return;
    c.first_x = Floor::sector_origin(column);
    c.first_y = Floor::sector_origin(row_index);
    float wx = 0.0f, wy = 0.0f;
    f->grid_point_to_world(static_cast<float>(x1 + c.first_x + 16),
                           static_cast<float>(y1 + c.first_y + 16), wx, wy);
    c.local_position = {wx - cx, wy - cy, 0.0f};
    c.set_position(cx, cy, cz);
    const LayoutArea* la = layout_area_of();
    const BlockCells cells(c.first_x, c.first_y, x2 - x1 + 1, y2 - y1 + 1, x1, y1);
    const auto every = [](int32_t, int32_t) { return true; };
    for (int n : {RoomAreaSector::floor_tiles, RoomAreaSector::ceiling_tiles,
                  RoomAreaSector::overlay, RoomAreaSector::walls}) {
        const int32_t slot = slot_of(n);
        const SurfaceTexture tex = surface_texture(slot >= 0 && la ? la->texture_of(slot) : 0);
        Plane* p = c.mesh(n);
        // A mesh that already exists is emptied and filled again, keeping its actor; only a
        // missing one is made.
        if (p) {
            p->clear();
        } else {
            const float sphere[4] = {c.local_position.x, c.local_position.y,
                                     n == RoomAreaSector::ceiling_tiles ? storey : 0.0f,
                                     tile_radius};
            p = make_surface(c, c.actors[n], c.actor_defs[n], n == RoomAreaSector::overlay ? 4 : 1,
                             sphere, tex.row ? tex.row->head.number : 0, f->direction,
                             n == RoomAreaSector::floor_tiles || n == RoomAreaSector::walls);
        }
        if (!p) {
            c.release_surface(n);
            continue;
        }
        set_surface_material(*p, n == RoomAreaSector::overlay, tex);
        QuadFill fill(*p);
        switch (n) {
        case RoomAreaSector::floor_tiles:
            cells.flat(fill, every, 0.0f, {0.0f, 0.0f, 1.0f}, base_colour, false, tex.w(), tex.h());
            break;
        case RoomAreaSector::ceiling_tiles:
            cells.flat(fill, every, storey, {0.0f, 0.0f, -1.0f}, base_colour, true, tex.w(),
                       tex.h());
            break;
        case RoomAreaSector::overlay:
            cells.overlay(fill, every);
            break;
        default:
            // The filler asks wall_face_kind about each face, in floor coordinates, to choose
            // between nothing, wall, window and door.
            cells.walls(
                fill, f,
                [this](int32_t x, int32_t y, int32_t d) { return wall_face_kind(x, y, d); },
                tex.w());
            break;
        }
        fill.finish();
        // A surface without vertices, such as the walls of a cell in the middle of a large area,
        // is given up. This is why mesh(n) and actors[n] are tested for null wherever they are
        // used.
        if (p->vertex_count == 0) {
            c.release_surface(n);
            continue;
        }
        p->invalidate(0xFFFFFFFFu);
        p->update_alpha_flag();
    }
    // This runs over all cells of the area, not just this one; build_cells and refresh_models
    // settle the final state with refresh_reflection(1).
    if (f->reflection_texture)
        reflection_on();
    c.place_in_scene();
    c.built = 1;
}

template <class Each> void RoomArea::each_cell(Each each) const
{
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i)
            if (RoomAreaSector* c = cell_entry(i, j))
                each(*c, i, j);
}

// Builds every cell again, built or not. Surfaces may be new afterwards, so reflection and the
// stored highlight are put on them once more.
void RoomArea::build_cells()
{
    each_cell([&](RoomAreaSector& c, int32_t i, int32_t j) { build_cell(c, i, j); });
    refresh_reflection(1);
    set_highlight(highlight != 0);
}

// Builds only the cells not yet built. When there are none, or no table at all, it returns before
// the costlier reflection pass.
void RoomArea::refresh_models()
{
    bool all = true;
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) { all = all && c.built; });
    if (all)
        return;
    each_cell([&](RoomAreaSector& c, int32_t i, int32_t j) {
        if (!c.built)
            build_cell(c, i, j);
    });
    refresh_reflection(1);
    set_highlight(highlight != 0);
}

void RoomArea::refresh_cells()
{
    each_cell([](RoomAreaSector& c, int32_t, int32_t) { c.place_in_scene(); });
}

// The cells must be out of the sector before it is deleted, and the build scene has to let go of
// it first as well. The light pointers are cleared together with the sector, after which
// set_brightness does nothing. The cell table itself stays, with its cells marked unbuilt.
void RoomArea::release_display()
{
    if (!built)
        return;
    each_cell([](RoomAreaSector& c, int32_t, int32_t) { c.leave_scene(nullptr); });
    each_cell([](RoomAreaSector& c, int32_t, int32_t) { c.hide(); });
    if (sector && world_sector)
        if (Scene* scene = world_sector->world_scene()) {
            build_scene::let_go_of_sector(sector);
            scene->delete_sector(sector);
            sector = nullptr;
            grey_light = spot_light = nullptr;
        }
    built = 0;
}

// ---- light, highlight and display mode

void RoomArea::set_brightness(float b)
{
    if (!grey_light)
        return;
    const uint32_t g = floor_display::grey_level(b);
    // The multiplication copies the grey level into red, green and blue below a full alpha: level
    // 0x80 gives 0xFF808080.
    color_from_u32(grey_light->colour, 0xFF000000u + g * 0x010101u);
    grey_light->mark_dirty();
}

void RoomArea::add_cells_to_scene()
{
    if (!sector)
        return;
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) {
        for (int n :
             {RoomAreaSector::floor_tiles, RoomAreaSector::ceiling_tiles, RoomAreaSector::walls})
            if (Plane* p = c.mesh(n))
                sector->light_plane(p, floor_display::light_base);
    });
}

// The state is kept in the field even when there are no cells, so that a later build can apply it.
void RoomArea::set_highlight(bool on)
{
    highlight = on ? 1 : 0;
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) {
        show_actor(c.actors[RoomAreaSector::overlay], on);
    });
}

// Gives the overlay its highlight texture or takes it away. Switching on also shows the overlay;
// switching off does not call set_highlight, so the highlight field keeps its value.
void RoomArea::show_highlight(bool on)
{
    Texture* tex = on ? texture_mgr.load("highlight", TextureMgr::load_plain, 0, 0) : nullptr;
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) {
        floor_display::highlight_plane(c.mesh(RoomAreaSector::overlay), tex, on);
    });
    // One load serves all cells, so it is given back only after the last of them.
    if (tex)
        texture_mgr.release(tex);
    if (on)
        set_highlight(true);
}

void RoomArea::set_display_mode(int32_t mode)
{
    // While the floor editor is in one of these modes, only display mode 2 is accepted; any other
    // is dropped without being stored.
    if (const FloorEdit* e = view_input.floor_edit;
        e && (e->mode == 7 || e->mode == 8 || e->mode == 10) && mode != 2)
        return;
    display_mode = mode;
    // The mode is already stored here, so a lifted area remembers it although its planes are not
    // touched. A mode outside 0 to 2 is stored too, but shows and hides nothing.
    if (lifted || mode < 0 || mode > 2)
        return;
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) {
        show_actor(c.actors[RoomAreaSector::floor_tiles], true);
        show_actor(c.actors[RoomAreaSector::ceiling_tiles], true);
        // Mode 2 hides the walls; modes 0 and 1 look the same here.
        show_actor(c.actors[RoomAreaSector::walls], mode != 2);
    });
}

void RoomArea::apply_display_mode()
{
    set_display_mode(game.floor_display_mode);
}

void RoomArea::show_planes(bool on)
{
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) {
        for (int n :
             {RoomAreaSector::floor_tiles, RoomAreaSector::ceiling_tiles, RoomAreaSector::walls})
            show_actor(c.actors[n], on);
    });
}

// ---- textures

void RoomArea::set_texture(int surface, int32_t slot, int32_t t)
{
    const LayoutArea* la = layout_area_of();
    if (!la)
        return;
    float su = 1.0f, sv = 1.0f;
    Texture* tex = floor_display::load_retexture(la->texture_of(slot),
                                                 t ? t : default_room_texture(kind, slot), su, sv);
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) {
        floor_display::retexture_plane(c.mesh(surface), tex, su, sv, true);
    });
    if (tex)
        texture_mgr.release(tex);
}

// The slot numbers here and in the two methods below must agree with slot_of; otherwise a rebuilt
// cell would take its texture from another slot than the one changed.
void RoomArea::set_floor_texture(int32_t t)
{
    set_texture(RoomAreaSector::floor_tiles, 0, t);
}

void RoomArea::set_ceiling_texture(int32_t t)
{
    set_texture(RoomAreaSector::ceiling_tiles, 4, t);
}

void RoomArea::set_wall_texture(int32_t t)
{
    set_texture(RoomAreaSector::walls, 1, t);
}

// ---- reflection

float RoomArea::gloss() const
{
    const LayoutArea* la = layout_area_of();
    const TextureRow* row = la ? texture_res.row(la->texture_of(0)) : nullptr;
    return row ? row->scale : 0.0f;
}

// Reflection needs both a floor texture with gloss and the option switched on; if either is
// missing it is taken off. With force it is taken off first, so that it is applied afresh to every
// cell.
void RoomArea::refresh_reflection(int32_t force)
{
    if (gloss() <= 0.0f || floor_display::reflection_option() == 0) {
        reflection_off();
        return;
    }
    if (force)
        reflection_off();
    reflection_on();
}

void RoomArea::set_reflected(bool on)
{
    const Floor* f = floor_of();
    const float g = gloss();
    each_cell([&](RoomAreaSector& c, int32_t, int32_t) {
        if (Plane* p = c.mesh(RoomAreaSector::floor_tiles)) {
            floor_display::reflect_plane(*p, f ? f->reflection_texture : nullptr, g, on);
            // A translucent floor is drawn after the mirror pass of its sector.
            p->update_alpha_flag();
            if (on && p->has_alpha())
                p->sector_attach();
            else if (!on && !p->has_alpha())
                p->sector_detach();
        }
        for (int n : {RoomAreaSector::overlay, RoomAreaSector::walls})
            if (Actor* a = c.actors[n])
                a->set_part_value(1, on ? 1 : 0, false);
    });
}

// The floor's texture is made before set_reflected, which reads it from the floor. With no gloss
// none is made here, but the cells are still passed whatever texture the floor has.
void RoomArea::reflection_on()
{
    Floor* f = floor_of();
    if (!f || !room_of())
        return;
    if (floor_display::reflection_option() >= 0 && gloss() > 0.0f)
        f->make_reflection_texture();
    set_reflected(true);
}

void RoomArea::reflection_off()
{
    set_reflected(false);
}
