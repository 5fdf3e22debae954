// A room's display: its scene sector with two lights, building its cell
// blocks and putting them into the scene, the immediate and the sliced
// showing of its blocks, areas, items and pool, the light and highlight,
// and taking it all down again.
#include "rooms/Room_display.h"
#include "flow/Game.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomSector.h"

#include "build/BuildScene.h"
#include "en3d/Actor.h"
#include "en3d/Color.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorDisplay.h"
#include "floors/FloorWork.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "world/ViewInput.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

namespace {

// Goes row by row and passes over grid places without a block, so the callbacks can take a
// reference.
template <class Each> void each_block(const Room& r, Each each)
{
    for (int32_t j = 0; j < r.rows; ++j)
        for (int32_t i = 0; i < r.columns; ++i)
            if (RoomSector* b = r.cell_entry(i, j))
                each(*b, i, j);
}

template <class Each> void each_area(const Room& r, Each each)
{
    for (int32_t i = r.area_count(); i >= 1; --i)
        if (RoomArea* a = r.get_area(i))
            each(*a);
}

template <class Each> void each_item(const Room& r, Each each)
{
    for (int32_t n = r.item_count(); n >= 1; --n)
        if (Item* it = r.get_item(n))
            each(*it);
}

// The item in the world sector's lists and its world, or out of them.
void give_world_sector(Item& it, WorldSector* s)
{
    if (s)
        it.set_world(s->world);
    floor_work::item_world_sector(it, s);
}

// The world points of the room's first grid point and of the one past its last.
void corners(const Floor& f, const Room& r, float& ax, float& ay, float& bx, float& by)
{
    f.grid_point_to_world(static_cast<float>(r.x), static_cast<float>(r.y), ax, ay);
    f.grid_point_to_world(static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height), bx,
                          by);
}

void show_actor(Actor* a, bool on)
{
    if (a)
        a->shown = on ? 1 : 0;
}

} // namespace

// ---- sector and lights

void Room::build_sector()
{
    // Without a floor there is no position or height to build from, so the sector is left as it
    // is.
    const Floor* f = floor_of();
    if (!f)
        return;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    corners(*f, *this, ax, ay, bx, by);
    floor_display::own_sector(world_sector ? world_sector->world_scene() : nullptr,
                              floor_display::storey_box(ax, ay, bx, by, f->position.z), sector,
                              grey_light, spot_light);
}

void Room::create_lights()
{
    // The grey light stands for the pair: once it exists, another call makes no second set.
    if (sector && !grey_light)
        floor_display::make_lights(*sector, grey_light, spot_light);
}

void Room::set_brightness(float b)
{
    if (grey_light) {
        const uint32_t g = floor_display::grey_level(b);
        // Multiplying by 0x010101 copies the level into the three low bytes: 0x80 gives
        // 0xFF808080. The level must not exceed 0xFF, or it would carry into the next byte.
        color_from_u32(grey_light->colour, 0xFF000000u + g * 0x010101u);
        grey_light->mark_dirty();
    }
    // Runs even when the room has no light yet, so the areas still receive the value.
    each_area(*this, [b](RoomArea& a) { a.set_brightness(b); });
}

void Room::light_cell_planes()
{
    if (!sector)
        return;
    each_block(*this, [&](RoomSector& blk, int32_t, int32_t) {
        // The overlay and cover meshes are not lit here.
        for (int n : {RoomSector::floor_tiles, RoomSector::ceiling_tiles, RoomSector::walls})
            if (Plane* p = blk.mesh(n))
                sector->light_plane(p, floor_display::light_base);
    });
}

// ---- building the blocks

void Room::build_block(RoomSector& b, int32_t column, int32_t row_index)
{
    const Floor* f = floor_of();
    if (!f)
        return;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    corners(*f, *this, ax, ay, bx, by);
    const float cx = (ax + bx) * 0.5f, cy = (ay + by) * 0.5f;
    b.first_x = Floor::sector_origin(column);
    b.first_y = Floor::sector_origin(row_index);
    b.set_position(cx, cy, f->position.z);
    create_floor_mesh(b);
    create_ceiling_mesh(b);
    create_overlay_mesh(b);
    create_wall_mesh(b);
    create_cover_mesh(b);
    if (f->reflection_texture)
        reflection_on();
    float wx = 0.0f, wy = 0.0f;
    f->grid_point_to_world(static_cast<float>(b.first_x + x + 16),
                           static_cast<float>(b.first_y + y + 16), wx, wy);
    // The offset is taken from the room's centre, which was also passed to set_position. A point
    // at world x 120 in a room centred on 100 gives 20.
    b.local_position = {wx - cx, wy - cy, 0.0f};
    b.place_in_scene();
    b.built = 1;
}

// Builds every block again, whatever its built flag says. The highlight is applied afterwards
// because the overlay actors may be new and must take up the stored state.
void Room::rebuild()
{
    each_block(*this, [&](RoomSector& b, int32_t i, int32_t j) { build_block(b, i, j); });
    refresh_reflection(1);
    set_highlight(highlight != 0);
}

void Room::build_missing_cells()
{
    // This first pass lets a finished room return without refreshing reflection and highlight on
    // each refresh_models call. A room without blocks returns here too.
    bool all = true;
    each_block(*this, [&](RoomSector& b, int32_t, int32_t) { all = all && b.built; });
    if (all)
        return;
    each_block(*this, [&](RoomSector& b, int32_t i, int32_t j) {
        if (!b.built)
            build_block(b, i, j);
    });
    refresh_reflection(1);
    set_highlight(highlight != 0);
    // Blocks built late missed any earlier show_cover call, so the cover is switched on again for
    // this view and mode.
    if (world_view.is_far() && view_input.floor_edit_plain_mode())
        show_cover(true);
}

void Room::refresh_cells()
{
    each_block(*this, [](RoomSector& b, int32_t, int32_t) { b.place_in_scene(); });
}

void Room::detach_cells()
{
    each_block(*this, [](RoomSector& b, int32_t, int32_t) { b.hide(); });
}

// ---- showing and taking down

void Room::rebuild_all()
{
    if (shown)
        return;
    build_sector();
    rebuild();
    refresh_cells();
    each_area(*this, [](RoomArea& a) { a.build_all(); });
    each_item(*this, [&](Item& it) {
        give_world_sector(it, world_sector);
        it.refresh_scene_pos();
        if (it.model_loaded)
            it.load_model();
    });
    if (Pool* p = pool_sys.get(pool))
        p->activate();
    shown = 1;
}

// The sliced way: no cell blocks are built here and item models are only requested. The repeated
// calls of refresh_models then bring in the rest.
void Room::show()
{
    if (shown)
        return;
    build_sector();
    each_area(*this, [](RoomArea& a) { a.build_sector_once(); });
    each_item(*this, [&](Item& it) {
        // The world sector is given first, so the item has its world when its scene position is
        // refreshed.
        give_world_sector(it, world_sector);
        it.refresh_scene_pos();
        it.request_model();
    });
    if (Pool* p = pool_sys.get(pool))
        p->activate_async();
    // Set while blocks and models may still be pending, so shown means that showing has begun, not
    // that it is complete.
    shown = 1;
}

// One slice of the work begun by show(). Missing blocks are all built in the first call that finds
// any, while an item advances by one model step per call until it is idle.
void Room::refresh_models()
{
    build_missing_cells();
    each_area(*this, [](RoomArea& a) { a.refresh_models(); });
    each_item(*this, [](Item& it) {
        if (!it.model_idle())
            it.model_step();
    });
    if (Pool* p = pool_sys.get(pool))
        p->load_sliced();
}

// Takes the display down from the contents to the container: items, pool, areas and blocks go
// before the scene sector is deleted.
void Room::detach_items()
{
    if (!shown)
        return;
    each_item(*this, [](Item& it) {
        give_world_sector(it, nullptr);
        it.unload_model();
    });
    if (Pool* p = pool_sys.get(pool))
        p->deactivate();
    each_area(*this, [](RoomArea& a) { a.release_display(); });
    each_block(*this, [](RoomSector& b, int32_t, int32_t) { b.leave_scene(nullptr); });
    detach_cells();
    if (sector && world_sector)
        if (Scene* scene = world_sector->world_scene()) {
            // The build scene must drop the sector before it is deleted, or it would be left
            // holding a dead pointer.
            build_scene::let_go_of_sector(sector);
            scene->delete_sector(sector);
            sector = nullptr;
            // Clearing the light pointers matters because create_lights makes new ones only when
            // grey_light is null.
            grey_light = spot_light = nullptr;
        }
    shown = 0;
}

void Room::set_highlight(bool on)
{
    // The flag is stored even if no overlay exists yet; rebuild and build_missing_cells read it
    // back after making the actors.
    highlight = on ? 1 : 0;
    each_block(*this, [on](RoomSector& b, int32_t, int32_t) {
        show_actor(b.actors[RoomSector::overlay], on);
    });
    // The areas' own highlights go off in both cases, also when the room's is switched on.
    each_area(*this, [](RoomArea& a) { a.set_highlight(false); });
}

void Room::free_pool_water()
{
    if (Pool* p = pool_sys.get(pool))
        p->free_water();
}

void Room::apply_display_mode()
{
    set_display_mode(game.floor_display_mode);
}

// The overlay is left out, so hiding the surfaces doesn't change the highlight.
void Room::show_surfaces(bool on)
{
    each_block(*this, [on](RoomSector& b, int32_t, int32_t) {
        for (int n : {RoomSector::floor_tiles, RoomSector::ceiling_tiles, RoomSector::walls,
                      RoomSector::cover})
            show_actor(b.actors[n], on);
    });
}

// The floor's display calls, in its order.
namespace room_display {

void rebuild_all(Room& room)
{
    room.rebuild_all();
}

void show(Room& room)
{
    room.show();
}

// The second argument is ignored: the size of a slice is not set by the caller.
void refresh_models(Room& room, uint32_t)
{
    room.refresh_models();
}

void detach_items(Room& room)
{
    room.detach_items();
}

void free_pool_water(Room& room)
{
    room.free_pool_water();
}

void show_highlight(Room& room, bool on)
{
    room.show_highlight(on);
}

void set_display_mode(Room& room, int32_t mode)
{
    room.set_display_mode(mode);
}

void set_brightness(Room& room, float b)
{
    room.set_brightness(b);
}

void light_cell_planes(Room& room)
{
    room.light_cell_planes();
}

void show_cover(Room& room, bool on)
{
    room.show_cover(on);
}

void add_cells_to_scene(RoomArea& area)
{
    area.add_cells_to_scene();
}

} // namespace room_display
