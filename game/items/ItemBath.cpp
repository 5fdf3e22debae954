// The bath's water: an 11 x 11 grid mesh built here, hung under the item's
// actor, whose heights ripple in rings from the centre while it is in view.
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Frame.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/SceneSector.h"
#include "ilib/File.h"
#include "items/ItemLeisure.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float two_pi = 6.2831855f;
// The mesh is centred on its own origin: columns 0, 5 and 10 land at -half, 0 and +half, so a
// vertex's distance from the centre is just the length of its x and y.
constexpr float half = ItemBath::span / 2.0f;

// Gives the plane's vertex array as PlaneVertex1 records, the layout create_water fills and
// wave_step reads back.
PlaneVertex1* vertices_of(Plane& p)
{
    return static_cast<PlaneVertex1*>(p.vertex_array(1));
}

} // namespace

ItemBath::~ItemBath()
{
    // Named with its class, so the call does not depend on virtual dispatch during destruction.
    // drop_water nulls its pointers, so water that was already dropped is not freed twice.
    ItemBath::deinit();
}

void ItemBath::init(int32_t def)
{
    Item::init(def);
    // Other types of this class get 0 here, and create_water and on_model_placed then return
    // without building anything.
    has_water = type_id() == water_type ? 1 : 0;
}

void ItemBath::deinit()
{
    drop_water();
    Item::deinit();
}

void ItemBath::refresh_children()
{
    Item::refresh_children();
}

// Builds plane, definition and actor in that order, since each one is made from the one before.
// Placing the actor under the item's frame and in a sector is left to on_model_placed.
void ItemBath::create_water()
{
    if (!has_water) {
        return;
    }
    // Water from an earlier placement goes first; otherwise the pointers set below would overwrite
    // it and leak it.
    drop_water();
    // The mesh is finished before the actor copies its materials.
    auto* plane = new Plane(1, 0);
    plane->init(0, 0, 0, 1);
    const int32_t m = plane->add_materials(1);
    PlaneMaterial& mat = plane->materials[m];
    mat.init();
    mat.pass = 2; // translucent, untextured
    const int32_t first = plane->add_vertices(vertex_count, 31);
    // Vertices are laid out row by row, so row r, column c sits at r * grid + c; the triangles
    // below and wave_step rely on the same order.
    PlaneVertex1* v = vertices_of(*plane) + first;
    for (int32_t r = 0; r < grid; ++r) {
        for (int32_t c = 0; c < grid; ++c) {
            PlaneVertex1& p = v[r * grid + c];
            p.pos = {static_cast<float>(c) * span / 10.0f - half,
                     static_cast<float>(r) * span / 10.0f - half, height};
            p.normal = {0.0f, 0.0f, 1.0f};
            p.color = water_colour;
            p.u = static_cast<float>(r) / 10.0f;
            p.v = static_cast<float>(c) / 10.0f;
        }
    }
    const int32_t t0 = plane->add_triangles(triangle_count, 7);
    int32_t t = t0;
    for (int32_t r = 0; r < grid - 1; ++r) {
        for (int32_t c = 0; c < grid - 1; ++c) {
            // Each cell gives two triangles that wind the same way. With first 0 and grid 11, cell
            // (0, 0) gives 0, 1, 11 and then 11, 1, 12, sharing the diagonal from 1 to 11.
            const auto i = static_cast<uint16_t>(first + r * grid + c);
            plane->set_triangle(t++, static_cast<uint16_t>(m), i, static_cast<uint16_t>(i + 1),
                                static_cast<uint16_t>(i + grid));
            plane->set_triangle(t++, static_cast<uint16_t>(m), static_cast<uint16_t>(i + grid),
                                static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + grid + 1));
        }
    }
    plane->invalidate(0xFFFFFFFFu);
    plane->sort_by_material(false);
    plane->update_alpha_flag();

    water_def = new ActorDef();
    const float sphere[4] = {0.0f, 0.0f, 0.0f, sphere_radius};
    water_def->create_from_plane(plane, sphere);
    // A model here means the definition holds the plane, and water_plane reaches it through that
    // model. Without one the plane is still ours to free, and wave_step finds nothing to move.
    if (water_def->model) {
        std::snprintf(water_def->model->name, sizeof water_def->model->name, "%s", water_name);
    } else {
        delete plane; // the definition did not take it
    }
    water_actor = new Actor();
    water_actor->def = water_def;
    water_actor->owner = this;
    water_actor->build_parts();
}

// Takes the water apart in the reverse order of its making. It may be called at any time, also
// with no water or only part of it there.
void ItemBath::drop_water()
{
    if (water_actor) {
        if (water_actor->sector) {
            water_actor->sector->remove_actor(water_actor);
        }
        // The frame is unhooked from the item's frame before its actor is deleted, so the parent
        // keeps no link to it.
        if (Frame* f = water_actor->get_frame()) {
            f->set_parent(nullptr);
        }
        water_actor->deinit();
        delete water_actor;
        water_actor = nullptr;
    }
    // The definition goes last because the actor's def pointer refers to it.
    if (water_def) {
        water_def->destroy();
        delete water_def;
        water_def = nullptr;
    }
}

Plane* ItemBath::water_plane() const
{
    return water_def && water_def->model ? water_def->model->plane : nullptr;
}

// Builds the water anew each time the model is placed, then hangs it under the item's frame and
// puts it in the item's sector. If the item has no actor, the water is built but stays unattached.
void ItemBath::on_model_placed()
{
    if (!has_water) {
        return;
    }
    create_water();
    if (!water_actor) {
        return;
    }
    if (actor) {
        if (Frame* f = water_actor->get_frame()) {
            f->set_parent(actor->get_frame());
        }
        if (actor->sector) {
            actor->sector->add_actor(water_actor);
        }
    }
    // Starts the wave clock now, so the first ripple step comes step_ms after placing.
    last_wave_time = game_sys.total_game_time;
}

void ItemBath::on_model_unload()
{
    drop_water();
}

// Moves the water along with the item: out of a sector it no longer belongs to, then into the new
// one. A null sector only takes it out.
void ItemBath::on_scene_changed(SceneSector* s)
{
    if (!water_actor) {
        return;
    }
    if (water_actor->sector && water_actor->sector != s) {
        water_actor->sector->remove_actor(water_actor);
    }
    if (s) {
        s->add_actor(water_actor);
    }
}

int ItemBath::on_culled(int visible)
{
    // The base class decides the result; the waves only make use of it. Heights come from the
    // clock and not from the previous heights, so after a time out of view the ripple resumes at
    // the right phase.
    const int result = Item::on_culled(visible);
    if (result != 0) {
        wave_step(game_sys.total_game_time);
    }
    return result;
}

void ItemBath::wave_step(uint32_t now)
{
    Plane* plane = water_plane();
    // The unsigned difference stays correct when the millisecond clock wraps past its maximum. A
    // plane with fewer vertices than the grid is refused, as the loops below index all of them.
    if (!water_actor || !plane || now - last_wave_time < step_ms ||
        plane->vertex_count < vertex_count) {
        return;
    }
    PlaneVertex1* v = vertices_of(*plane);
    // The phase in turns, from 0 up to but not including 1. The cosine repeats every whole turn,
    // so the jump back to 0 does not show.
    const float t = static_cast<float>(now % period_ms) / static_cast<float>(period_ms);
    for (int32_t i = 0; i < vertex_count; ++i) {
        // A crest lies where d / wavelength equals t: at the centre for t = 0 and a quarter
        // wavelength out for t = 0.25, so the rings travel outwards.
        const float d = std::sqrt(v[i].pos.x * v[i].pos.x + v[i].pos.y * v[i].pos.y);
        v[i].pos.z = amplitude * std::cos((t - d / wavelength) * two_pi) + height;
    }
    // At the border the vertex stands in for its missing neighbour.
    auto at = [&](int32_t r, int32_t c) -> const PlaneVertex1& { return v[r * grid + c]; };
    // Normals need a second pass, because each one reads neighbours on both sides whose heights
    // must already be the new ones. Only normals are written here, so the order of the cells does
    // not matter.
    for (int32_t r = 0; r < grid; ++r) {
        for (int32_t c = 0; c < grid; ++c) {
            const PlaneVertex1& left = at(r, c > 0 ? c - 1 : c);
            const PlaneVertex1& right = at(r, c < grid - 1 ? c + 1 : c);
            const PlaneVertex1& down = at(r > 0 ? r - 1 : r, c);
            const PlaneVertex1& up = at(r < grid - 1 ? r + 1 : r, c);
            // Height difference over the real distance: two cells wide inside the grid and one
            // cell wide at the border, where the vertex is its own neighbour. The distance is not
            // zero, as at least one side is another column.
            const float sx = (right.pos.z - left.pos.z) / (right.pos.x - left.pos.x);
            const float sy = (up.pos.z - down.pos.z) / (up.pos.y - down.pos.y);
            const float len = std::sqrt(sx * sx + sy * sy + 1.0f);
            // For a surface with slopes sx and sy the upward normal is (-sx, -sy, 1) made unit
            // length; flat water gives (0, 0, 1).
            v[r * grid + c].normal = {-sx / len, -sy / len, 1.0f / len};
        }
    }
    plane->invalidate(Plane::changed_vertices);
    // The actor's own plane is marked as well as the definition's, as the new heights were written
    // to the latter.
    if (water_actor->main_plane) {
        water_actor->main_plane->invalidate(Plane::changed_vertices);
    }
    last_wave_time = now;
}

int ItemBath::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // The definition, actor and wave time words are written empty.
    uint8_t block[block_size] = {};
    // Only the flag is kept, in the first four bytes; the mesh can be rebuilt from it by
    // on_model_placed.
    std::memcpy(block, &has_water, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemBath::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    int32_t w = 0;
    std::memcpy(&w, block, 4);
    // Whatever non-zero value was stored becomes 1, so the flag holds only 0 or 1 after a load.
    has_water = w != 0 ? 1 : 0;
    // The saved game's water, actor and clock name nothing here.
    last_wave_time = 0;
    return 1;
}
