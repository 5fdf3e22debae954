// Keeping a floor's picture up to date: new textures rescaled in place, the
// texture sets, the floor reflection with what is drawn into it, the floor
// editor's highlight, the display modes that cut the walls away, and the
// brightness that relights the tiles.
#include "floors/Floor.h"
#include "floors/FloorDisplay.h"
#include "floors/FloorList.h"
#include "floors/FloorSector.h"
#include "floors/FloorTables.h"
#include "floors/Lift.h"

#include "build/FloorEdit.h"
#include "en/GameSettings.h"
#include "en3d/Actor.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/TextureMgr.h"
#include "flow/Game.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDoors.h"
#include "items/ItemSet.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/Room_display.h"
#include "tables/TextureRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>

namespace floor_display {

// A negative result makes reflection_on() and make_reflection_texture() give up, while 0 makes
// refresh_reflection() switch the reflection off.
int8_t reflection_option()
{
    return static_cast<int8_t>(game_settings.gs.room_shading);
}

// Edge length in pixels of the square render target. Options other than 1 and 3 fall to 512.
int32_t reflection_size(int8_t option)
{
    return option == 1 ? 256 : option == 3 ? 1024 : 512;
}

// Scales light by the room brightness setting. The result climbs faster towards the top: setting 0
// gives 0.3, 0.5 gives 0.4 and 1 gives 0.6.
float brightness_factor()
{
    // Held within the setting's range: 2 would divide by zero and above 1
    // the grey level would wrap its byte.
    const float s = game_settings.gs.room_brightness;
    // NaN has to be caught first, because std::clamp compares with it, finds both tests false and
    // hands it back unchanged.
    const float held = std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
    return 0.6f / (2.0f - held);
}

// The fraction is cut off, not rounded: 0.3 becomes 76. Fed from brightness_factor(), the grey
// runs from 76 to 153.
uint8_t grey_level(float b)
{
    return static_cast<uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
}

// Switches the first material between reflecting and plain. Both branches write the same set of
// states, so the off branch undoes what the on branch did; a state added to one needs its
// counterpart in the other.
void reflect_plane(Plane& p, Texture* reflection, float gloss, bool on)
{
    if (p.material_count == 0)
        return;
    PlaneMaterial& m = p.materials[0];
    if (on) {
        m.set_blend(base_colour, gloss);
        m.set_texture(1, reflection);
        m.shading_kind = shading_reflecting;
        // The gloss travels as the alpha of a white tint: 0.5 gives 127, so the colour becomes
        // 0x7FFFFFFF. The clamp keeps a gloss above 1 from spilling past the top byte.
        const auto alpha = static_cast<uint32_t>(std::clamp(gloss, 0.0f, 1.0f) * 255.0f);
        m.set_color(alpha << 24 | 0x00FFFFFFu);
        // The reflection is read from the second stage, the gloss from the tint.
        p.texture_matrix_stages[0] = 1;
        p.flags |= Plane::flag_tint;
        p.set_part_value(1, 1, true);
    } else {
        m.set_blend(base_colour, 0.0f);
        m.set_texture(1, nullptr);
        m.shading_kind = shading_plain;
        m.set_color(0xFFFFFFFFu);
        p.texture_matrix_stages[0] = -1;
        p.flags &= static_cast<uint8_t>(~Plane::flag_tint);
        p.set_part_value(1, 0, false);
    }
    p.invalidate(Plane::changed_materials);
}

// Swaps texture and shading kind of the overlay's first material. When switching off,
// show_highlight() passes a null texture, which replaces the highlight picture.
void highlight_plane(Plane* p, Texture* tex, bool on)
{
    if (!p || p->material_count == 0)
        return;
    PlaneMaterial& m = p->materials[0];
    m.shading_kind = on ? shading_highlight : shading_overlay;
    m.set_texture(0, tex);
    p->invalidate(Plane::changed_materials);
}

void reflect_tile(const Floor& floor, FloorSector& tile, bool on, float gloss)
{
    // The floor plane is the mirror itself: its material is set up first, then it is attached to
    // its sector, or detached when the reflection goes.
    if (Plane* p = tile.mesh(FloorSector::floor_tiles); p && p->material_count > 0) {
        reflect_plane(*p, floor.reflection_texture, gloss, on);
        if (on)
            p->sector_attach();
        else
            p->sector_detach();
    }
    // These surfaces are what the mirror shows, so their materials stay as they are and just part
    // value 1 is switched. A tile may lack some of the actors.
    for (int n : {FloorSector::highlight_overlay, FloorSector::wall_faces,
                  FloorSector::outer_wall_faces, FloorSector::wall_tops})
        if (Actor* a = tile.actors[n])
            a->set_part_value(1, on ? 1 : 0, false);
}

// Gives the texture to each material of the plane, null included. The coordinates are multiplied
// in place, so changes add up over time and the factors must be relative to the texture in use
// until now, not to the first one.
void retexture_plane(Plane* p, Texture* tex, float fu, float fv, bool rescale)
{
    if (!p)
        return;
    for (int32_t m = 0; m < p->material_count; ++m)
        p->materials[m].set_texture(0, tex);
    if (rescale && (fu != 1.0f || fv != 1.0f)) {
        auto* v = static_cast<PlaneVertex1*>(p->vertex_array(p->vertex_format));
        for (int32_t i = 0; v && i < p->vertex_count; ++i) {
            v[i].u *= fu;
            v[i].v *= fv;
        }
        // The next draw refills the device buffer.
        p->invalidate(Plane::changed_vertices);
    }
    p->invalidate(Plane::changed_materials);
}

// Old size over new size keeps the picture's scale on the tile. Going from 256 to 512 gives 0.5: a
// u of 2 (512 texels) becomes 1, again 512 texels. An unknown or zero size gives 1 and leaves the
// coordinates alone.
float size_ratio(int32_t old_size, int32_t new_size)
{
    return old_size > 0 && new_size > 0
               ? static_cast<float>(old_size) / static_cast<float>(new_size)
               : 1.0f;
}

// Writes both factors in all cases. An unknown new record yields a null texture with factors of 1;
// otherwise the caller owns the returned reference and has to release it.
Texture* load_retexture(int32_t old_record, int32_t new_record, float& su, float& sv)
{
    const TextureRow* old_row = texture_res.row(old_record);
    const TextureRow* new_row = texture_res.row(new_record);
    su = size_ratio(old_row ? old_row->size_x : 0, new_row ? new_row->size_x : 0);
    sv = size_ratio(old_row ? old_row->size_y : 0, new_row ? new_row->size_y : 0);
    return new_row ? texture_mgr.load(new_row->code, TextureMgr::load_plain, 0, 0) : nullptr;
}

} // namespace floor_display

namespace {

using namespace floor_display;

// Accepts null and items without an actor, so callers can pass the result of a lookup unchecked.
void mark_reflected(Item* it, bool on)
{
    if (it && it->actor)
        it->actor->set_part_value(1, on ? 1 : 0, false);
}

// The part flag of every actor the floor's reflection shows: its items,
// units, item-set members, window items and the lifts' cars and doors of
// this level (switching off, only the cars standing on this floor).
void mark_reflected_actors(const Floor& f, bool on)
{
    for (int32_t n = f.item_count(); n >= 1; --n)
        mark_reflected(f.get_item(n), on);
    // The unit array is not per floor, hence the test of the floor number.
    for (int32_t n = unit_array.count(); n >= 1; --n)
        if (Unit* u = unit_array.get_as<Unit>(n); u && u->floor == f.number && u->actor)
            u->actor->set_part_value(1, on ? 1 : 0, false);
    for (int32_t n = f.item_set_count(); n >= 1; --n)
        if (const ItemSet* s = f.get_item_set(n))
            for (int32_t member : s->items)
                mark_reflected(item_array.get(member), on);
    for (int32_t n = 0; n < f.window_count; ++n)
        mark_reflected(item_array.get(f.windows[n].item), on);
    for (int32_t n = lift_list.count(); n >= 1; --n) {
        const Lift* l = lift_list.get(n);
        // Lifts belong to a firm, not to a floor. Firm 0 is excluded, or a floor without a firm
        // would match lifts that have none either.
        if (!l || l->firm != f.firm || f.firm == 0)
            continue;
        // Switching on flags the car wherever it stands. Switching off leaves a car at another
        // floor flagged; the door of this level follows the switch both ways.
        if (on || l->floor_at(l->current_floor) == &f)
            mark_reflected(item_array.get(l->car_item), on);
        mark_reflected(l->door_at(f.level), on);
    }
}

// The switch matters to the pool's lights alone; the pathway refreshes its height in both cases.
void refresh_grounds(const Floor& f, bool lit)
{
    if (Pool* p = pool_sys.get(f.pool))
        lit ? p->lights_on() : p->lights_off();
    if (Pathway* w = pathways.get(f.pathway))
        w->refresh_height();
}

// Every material of the surface's meshes on every tile takes the texture;
// with a scale the texture coordinates follow the new texel size.
void retexture(Floor& f, int surface, Texture* tex, float fu, float fv, bool rescale)
{
    f.for_each_tile(
        [&](FloorSector& t) { retexture_plane(t.mesh(surface), tex, fu, fv, rescale); });
}

// Steps 1 to 5 of a texture setter: nothing for the same choice; the
// choice stored; the new image on every tile's surface.
void set_surface_texture(Floor& f, int32_t& choice, int32_t t, int surface, int32_t current,
                         int32_t row_default, bool rescale)
{
    if (t == choice)
        return;
    float fu = 1.0f, fv = 1.0f;
    // The new size is compared with the current texture, whose number the caller worked out before
    // the choice is overwritten on the next line. A choice of 0 means the default of the floor's
    // row.
    Texture* tex = load_retexture(current, t ? t : row_default, fu, fv);
    choice = t;
    retexture(f, surface, tex, fu, fv, rescale);
    // Gives back the reference from load_retexture() once the tiles have been handed the texture.
    if (tex)
        texture_mgr.release(tex);
}

} // namespace

// ---- textures

void Floor::set_floor_texture(int32_t t)
{
    const FloorRow* r = row_record();
    // set_surface_texture() does not report whether it changed anything, so the old choice is kept
    // for comparison and the reflection is rebuilt just for a real change.
    const int32_t before = floor_texture;
    set_surface_texture(*this, floor_texture, t, FloorSector::floor_tiles, texture_id(0),
                        r ? r->floor_texture : 0, true);
    if (floor_texture != before)
        refresh_reflection(1); // the gloss may have changed
}

void Floor::set_ceiling_texture(int32_t t)
{
    const FloorRow* r = row_record();
    set_surface_texture(*this, ceiling_texture, t, FloorSector::ceiling_tiles, texture_id(4),
                        r ? r->ceiling_texture : 0, true);
}

void Floor::set_inner_wall_texture(int32_t t)
{
    const FloorRow* r = row_record();
    set_surface_texture(*this, inner_wall_texture, t, FloorSector::wall_faces, texture_id(1),
                        r ? r->inner_wall_texture : 0, true);
}

void Floor::set_outer_wall_texture(int32_t t)
{
    const FloorRow* r = row_record();
    // The last argument turns rescaling off: outer walls keep their texture coordinates whatever
    // the new image size, as do the wall tops.
    set_surface_texture(*this, outer_wall_texture, t, FloorSector::outer_wall_faces,
                        outer_wall_texture_id(), r ? r->outer_wall_texture : 0, false);
}

void Floor::set_wall_top_texture(int32_t t)
{
    const FloorRow* r = row_record();
    set_surface_texture(*this, wall_top_texture, t, FloorSector::wall_tops, wall_top_texture_id(),
                        r ? r->wall_top_texture : 0, false);
}

void Floor::apply_texture_set(int32_t set_row)
{
    // Set 0 or an unknown row leaves the floor as it is. Each setter skips a texture already
    // chosen, and a 0 inside the set falls back to the default of the floor's row.
    const SetTRow* s = set_row ? set_t_res.row(set_row) : nullptr;
    if (!s)
        return;
    set_floor_texture(s->floor_texture);
    set_ceiling_texture(s->ceiling_texture);
    set_inner_wall_texture(s->wall_texture);
}

int32_t Floor::texture_set_row() const
{
    // Compares the textures in effect rather than the stored choices, so a floor showing its
    // defaults can match a set too. The search runs downwards, so of several equal sets the
    // highest number wins; 0 means no set matches.
    const int32_t wall = texture_id(1), floor_tex = texture_id(0), ceiling = texture_id(4);
    for (int32_t n = set_t_res.count; n >= 1; --n) {
        const SetTRow* s = set_t_res.row(n);
        if (s && s->wall_texture == wall && s->floor_texture == floor_tex &&
            s->ceiling_texture == ceiling)
            return n;
    }
    return 0;
}

float Floor::gloss() const
{
    // The gloss comes from the scale column of the floor texture's row. A missing row gives 0,
    // which keeps the reflection off.
    const TextureRow* r = texture_res.row(texture_id(0));
    return r ? r->scale : 0.0f;
}

// ---- reflection

void Floor::refresh_reflection(int32_t rebuild)
{
    // Written as a negated comparison so that a NaN gloss also counts as no gloss.
    if (!(gloss() > 0.0f) || reflection_option() == 0) {
        free_reflection();
        return;
    }
    // Resets materials and flags before reflection_on() applies them with the current gloss. The
    // render target itself is kept, since free_reflection() does not release it.
    if (rebuild)
        free_reflection();
    reflection_on();
}

void Floor::make_reflection_texture()
{
    // An existing target is reused, which lets reflection_on() call this each time.
    if (reflection_texture)
        return;
    const int8_t option = reflection_option();
    // Render targets need the device.
    if (option < 0 || !sys3d.device)
        return;
    TextureTarget* t = texture_mgr.create_target();
    const int32_t size = reflection_size(option);
    // A target that cannot be created is released and the pointer stays null; reflection_on() then
    // stops before touching any tile.
    if (t && !t->create(size, size, 1, 0)) {
        texture_mgr.release(t);
        t = nullptr;
    }
    reflection_texture = t;
}

void Floor::reflection_on()
{
    const float g = gloss();
    if (reflection_option() < 0 || !(g > 0.0f))
        return;
    // The target must exist before the tiles are visited, because reflect_tile() puts it into
    // their materials.
    make_reflection_texture();
    if (!reflection_texture)
        return;
    for_each_tile([&](FloorSector& t) { reflect_tile(*this, t, true, g); });
    mark_reflected_actors(*this, true);
    refresh_grounds(*this, true);
}

void Floor::free_reflection()
{
    // Does not ask whether the reflection was on; it simply writes the plain state, so calling it
    // twice does no harm.
    for_each_tile([&](FloorSector& t) { reflect_tile(*this, t, false, 0.0f); });
    mark_reflected_actors(*this, false);
    refresh_grounds(*this, false);
}

void Floor::free_reflection_texture()
{
    if (reflection_texture)
        texture_mgr.release(reflection_texture);
    reflection_texture = nullptr;
}

// ---- highlight and display modes

void Floor::show_highlight(bool on)
{
    // Without a highlight the texture stays null and is passed on as such to clear the overlays.
    Texture* tex = on ? texture_mgr.load("floorhighlight", TextureMgr::load_plain, 0, 0) : nullptr;
    for_each_tile(
        [&](FloorSector& t) { highlight_plane(t.mesh(FloorSector::highlight_overlay), tex, on); });
    if (tex)
        texture_mgr.release(tex);
    // Switching on also makes the overlays visible. Switching off changes their look but not the
    // highlighted flag; hiding them takes set_highlighted(0).
    if (on)
        set_highlighted(1);
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            room_display::show_highlight(*r, on);
}

void Floor::set_highlighted(uint8_t flag)
{
    highlighted = flag;
    for_each_tile([&](FloorSector& t) {
        if (Actor* a = t.actors[FloorSector::highlight_overlay])
            a->shown = flag ? 1 : 0;
    });
}

void Floor::set_display_mode(int32_t mode)
{
    // In these three editor modes just display mode 2 is accepted. Other requests end here, before
    // the remembered mode changes.
    const FloorEdit* edit = view_input.floor_edit;
    if (edit && (edit->mode == 7 || edit->mode == 8 || edit->mode == 10) && mode != 2)
        return;
    // Remembers the requested mode, even if the tiles get 0 from afar, so that apply_brightness()
    // can apply it again later.
    game.floor_display_mode = mode;
    // From afar with a plain editor mode the whole building shows.
    const int32_t tile_mode = world_view.is_far() && view_input.floor_edit_plain_mode() ? 0 : mode;
    for_each_tile([&](FloorSector& t) { t.set_display_mode(tile_mode); });
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            room_display::set_display_mode(*r, mode);
    // The floor's own item is attached just in mode 0, where the walls are not cut; a hidden floor
    // leaves it alone.
    if (shown) {
        if (mode == 0)
            attach_own_item();
        else
            detach_own_item();
    }
}

// ---- brightness

void Floor::apply_brightness()
{
    if (row_kind() != FloorRow::kind_floor)
        return;
    const float b = brightness_factor();
    // Ambient light and rooms follow the setting on each floor of this kind; the costlier
    // relighting further down is left to the floor in focus.
    if (ambient_light) {
        const uint8_t g = grey_level(b);
        ambient_light->colour = Color{g, g, g, 0xFF};
        ambient_light->mark_dirty();
    }
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            room_display::set_brightness(*r, b);
    // Focus 0 means no floor, and is tested separately so that a floor numbered 0 cannot match it.
    if (world_view.focus_floor == 0 || world_view.focus_floor != number)
        return;
    if (sector_lights_dirty) {
        if (sector)
            for_each_tile([&](FloorSector& t) {
                // These tile meshes are lit from the sector's lights starting at light_base, and
                // again only after the dirty flag has been raised.
                for (int n : {FloorSector::floor_tiles, FloorSector::ceiling_tiles,
                              FloorSector::wall_faces}) {
                    if (Plane* p = t.mesh(n))
                        sector->light_plane(p, light_base);
                }
            });
        sector_lights_dirty = 0;
    }
    set_display_mode(game.floor_display_mode);
    const FloorEdit* edit = view_input.floor_edit;
    const bool far = world_view.is_far() && view_input.floor_edit_plain_mode();
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        if (!r)
            continue;
        if (r->relight) {
            room_display::light_cell_planes(*r);
            r->relight = 0;
        }
        // A room counts as edited when it is selected itself or when one of its areas is, which
        // the loop below finds out.
        bool edited = edit && edit->selected_room == r->number;
        for (int32_t i = 1; i <= r->area_count(); ++i) {
            RoomArea* a = r->get_area(i);
            if (!a)
                continue;
            if (a->needs_relight) {
                room_display::add_cells_to_scene(*a);
                a->needs_relight = 0;
            }
            if (edit && edit->selected_room_area != 0 && a->number == edit->selected_room_area)
                edited = true;
        }
        // Comes after the relighting and the adding of cells, so the mode also reaches what those
        // steps brought in.
        room_display::set_display_mode(*r, game.floor_display_mode);
        // From afar a room gets its cover, except the one being edited, which has to stay visible.
        room_display::show_cover(*r, far && !edited);
    }
}
