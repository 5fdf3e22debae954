// A firm's building in the scene: from outside its floors stand as their own
// models under a top model, with a base model and an entrance in the firm's
// exterior sector; cut open at a viewed floor, the floors below stand as
// models, the viewed floor is open with its lifts and the floors above are
// gone. The floors, items and lifts draw themselves; the firm picks them.
#include "firms/Firm.h"

#include "floors/Floor.h"
#include "floors/Lift.h"
#include "flow/Game.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/World.h"

#include "en3d/Actor.h"
#include "en3d/Math3D.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "ilib/ErrorHandler.h"

namespace {

// Compared with the class of the entrance's item definition when place_exterior makes the door.
constexpr int32_t lobby_door_class = 26;

// An exterior model into the firm's world and sector, its model asked for
// when it needs one.
void show_model(Item& it, World* world, SceneSector* sector)
{
    it.set_world(world);
    it.refresh_scene_pos();
    // place_exterior calls this again on each rebuild, so a model that should_load() no longer
    // asks for is not loaded twice.
    if (it.should_load())
        it.load_model();
    // The sector is null when the world has no scene; the model is then set up without one.
    it.set_scene(sector);
}

// Takes the item out of the world and frees its model, but leaves it in item_array. Its number
// stays valid, so a later show_model brings the same item back. A number without an item is
// ignored.
void hide_model(int32_t n)
{
    if (Item* it = item_array.get(n)) {
        it->set_world(nullptr);
        it->unload_model();
    }
}

// A missing item counts as ready, so a firm without, say, an entrance does not hold
// structure_ready() back for good. An item that exists but has no actor yet is not ready.
bool model_ready(int32_t n)
{
    const Item* it = item_array.get(n);
    return !it || (it->actor && const_cast<Item*>(it)->model_idle());
}

// A new exterior item of the definition, owned by the firm, turned and
// placed; 0 for none.
int32_t new_model(const Firm& f, int32_t def, float direction, const D3DVECTOR& at)
{
    Item* it = def > 0 ? item_array.get(item_array.add_item(def)) : nullptr;
    if (!it)
        return 0;
    it->firm = f.number;
    it->set_direction(direction);
    it->set_position(at.x, at.y, at.z);
    it->set_world(f.world);
    // The caller keeps this number; as long as it finds an item, place_exterior reuses that item
    // and makes no second one.
    return it->number;
}

} // namespace

// Only records the choice; the scene follows when the exterior and floors are placed again. Asking
// for the same floor changes nothing, so the previous floor is always a different one: after 0, 2,
// 2 it is still 0.
void Firm::set_viewed_floor(int32_t n)
{
    if (n == viewed_floor)
        return;
    previous_viewed_floor = viewed_floor;
    viewed_floor = n;
}

// Kept apart from the indoor choice. show_floors judges the outdoor floors by viewed_floor, not by
// this value.
void Firm::set_viewed_outdoor_floor(int32_t n)
{
    if (n == viewed_outdoor_floor)
        return;
    previous_viewed_outdoor_floor = viewed_outdoor_floor;
    viewed_outdoor_floor = n;
}

// Brings the whole building up to date, not just the entrance. The exterior goes first, then the
// floors and lifts.
void Firm::rebuild_entrances()
{
    place_exterior();
    show_floors();
}

// Can be called repeatedly: an existing sector is kept, and without a world or scene nothing is
// made.
void Firm::create_exterior_sector()
{
    if (exterior_sector || !world || !world->scene)
        return;
    exterior_sector = world->scene->new_sector();
    if (!exterior_sector)
        return;
    // The box is 8000 units square around the firm. A firm at (1000, 2000, 0) gets x from -3000 to
    // 5000, y from -2000 to 6000 and z from -50 to 10000.
    const D3DVECTOR& p = position;
    exterior_sector->set_box(Box3{{p.x - 4000.0f, p.y - 4000.0f, p.z - 50.0f},
                                  {p.x + 4000.0f, p.y + 4000.0f, p.z + 10000.0f}});
    exterior_sector->set_enabled(1);
}

void Firm::place_exterior()
{
    if (!world || floor_count() == 0)
        return;
    create_exterior_sector();
    const FirmDefRow* r = row_record();
    // Made once and then found by its number. Without a definition row no new item is made, but an
    // existing one is still shown.
    if (!item_array.get(base_model) && r)
        base_model = new_model(*this, static_cast<int32_t>(r->base), direction, position);
    if (Item* base = item_array.get(base_model))
        show_model(*base, world, exterior_sector);
    // Cut open at a floor, the building has no top; the item is kept hidden for the next view from
    // outside.
    if (viewed_floor != 0) {
        hide_model(top_model);
    } else {
        if (!item_array.get(top_model) && r) {
            // The top sits above the stacked floors, 160 units each, plus 18: three floors put it
            // 498 above the firm's position.
            const D3DVECTOR at{position.x, position.y,
                               position.z + static_cast<float>(floor_count()) * 160.0f + 18.0f};
            top_model = new_model(*this, static_cast<int32_t>(r->top), direction, at);
        }
        if (Item* top = item_array.get(top_model))
            show_model(*top, world, exterior_sector);
    }
    const FirmParts* p = row_parts();
    if (!item_array.get(entrance) && r && p && p->entrances && r->entrance_count > 0) {
        // Only the last entrance of the row stands.
        const FirmEntrance& e = p->entrances[r->entrance_count - 1];
        const auto def = static_cast<int32_t>(e.item);
        // A definition of another class is reported, and the entrance is still made from it.
        const ItemDef* d = item_res.row(def);
        if (d && d->class_id != lobby_door_class)
            error_handler.error_box("entrance %s is not itemclass LOBBDOOR", d->head.name);
        // The row's angle and offsets are relative to the firm, so the door turns and moves with
        // the building.
        entrance = new_model(*this, def, direction + e.angle, offset_to_world(e.x, e.y, e.z));
    }
    if (Item* door = item_array.get(entrance))
        show_model(*door, world, exterior_sector);
}

void Firm::show_floors()
{
    // Zero means the firm is seen from outside.
    const int32_t v = viewed_floor;
    // The floors below the viewed one (all without one) carry their items.
    const auto bring_in = [v](Floor& f, int32_t n, bool shown) {
        if (shown) {
            f.show();
            f.set_display_mode(game.floor_display_mode);
        }
        // With floor 3 viewed, floors 1 and 2 get their own item here; with none viewed, every
        // floor does.
        if (v == 0 || n < v)
            f.attach_own_item();
        // Hidden floors get a sector too.
        if (!f.sector)
            f.create_sector();
    };
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            bring_in(*f, n, n == v);
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            bring_in(*f, n, true);
    if (v != 0)
        show_lifts();
    else
        hide_lifts();
    // A second pass, after all floors are brought in. With floor 2 of 4 viewed, floors 1, 3 and 4
    // are hidden, and 3 and 4 also lose their own item.
    for (int32_t n = floor_count(); n >= 1; --n) {
        Floor* f = get_floor(n);
        if (!f)
            continue;
        if (n != v)
            f->hide();
        if (v != 0 && n > v)
            f->detach_own_item();
    }
    // Outdoor floors above the viewed number lose their item but are not hidden.
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n); f && v != 0 && n > v)
            f->detach_own_item();
}

void Firm::show_lifts()
{
    // A lift whose car has no item is passed over; the lift is refreshed only after its car stands
    // in the world.
    for (int32_t n = lift_count(); n >= 1; --n) {
        Lift* l = get_lift(n);
        Item* body = l ? item_array.get(l->car_item) : nullptr;
        if (!body)
            continue;
        body->set_world(world);
        body->refresh_scene_pos();
        if (body->should_load())
            body->load_model();
        l->refresh();
    }
}

void Firm::hide_lifts()
{
    for (int32_t n = lift_count(); n >= 1; --n)
        if (const Lift* l = get_lift(n))
            hide_model(l->car_item);
}

void Firm::leave_scene()
{
    if (exterior_sector && world && world->scene) {
        // Units of any firm may stand in this sector, so the whole unit array is searched. They
        // must let go before the sector is deleted, or they would keep a pointer to it.
        for (int32_t n = unit_array.count(); n >= 1; --n)
            if (Unit* u = unit_array.get(n); u && u->scene_sector == exterior_sector)
                u->set_scene(nullptr);
        world->scene->delete_sector(exterior_sector);
        // Cleared so that create_exterior_sector makes a new one next time.
        exterior_sector = nullptr;
    }
    for (int32_t n = floor_count(); n >= 1; --n)
        if (Floor* f = get_floor(n))
            f->leave_scene();
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            f->leave_scene();
}

// Takes the whole building out of the scene. The exterior goes last, because remove_exterior also
// makes every floor leave the scene.
void Firm::deactivate_floors()
{
    for (int32_t n = floor_count(); n >= 1; --n) {
        if (Floor* f = get_floor(n)) {
            f->hide();
            f->detach_own_item();
        }
    }
    for (int32_t n = outdoor_floor_count(); n >= 1; --n) {
        if (Floor* f = get_outdoor_floor(n)) {
            f->hide();
            f->detach_own_item();
        }
    }
    stop_unit_paths();
    hide_lifts();
    remove_exterior();
}

void Firm::remove_exterior()
{
    for (int32_t n : {base_model, top_model, entrance})
        hide_model(n);
    leave_scene();
    // The models are unloaded, so readiness must be tested afresh.
    structure_ready_flag = 0;
}

void Firm::stop_unit_paths()
{
    for (int32_t n = unit_count(); n >= 1; --n)
        if (Unit* u = get_unit(n))
            u->stop_path_search();
}

// Once all parts are ready the answer is remembered, and later calls skip the tests until
// remove_exterior clears the flag.
bool Firm::structure_ready()
{
    if (structure_ready_flag)
        return true;
    if (!world || floor_count() == 0)
        return false;
    if (!model_ready(base_model))
        return false;
    if (viewed_floor == 0) {
        if (!model_ready(top_model))
            return false;
    } else {
        // The top is hidden in this view, so the floors up to and including the viewed one are
        // tested in its place.
        for (int32_t n = 1; n <= viewed_floor && n <= floor_count(); ++n)
            if (const Floor* f = get_floor(n); f && !f->own_item_ready())
                return false;
    }
    if (!model_ready(entrance))
        return false;
    structure_ready_flag = 1;
    return true;
}

void Firm::load_floors_sliced()
{
    // Of the indoor floors only the viewed one is loaded here; the outdoor floors are all loaded,
    // whatever the view.
    if (viewed_floor != 0) {
        if (Floor* f = get_floor(viewed_floor)) {
            f->load_sliced();
            f->apply_brightness();
        }
    }
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (Floor* f = get_outdoor_floor(n))
            f->load_sliced();
}

// Tests the ground plan only: the height is ignored, and a point inside the outline of any indoor
// or outdoor floor counts as a hit.
bool Firm::floor_hit(float x, float y, float z) const
{
    (void)z;
    for (int32_t n = floor_count(); n >= 1; --n)
        if (const Floor* f = get_floor(n); f && f->contains_point(x, y))
            return true;
    for (int32_t n = outdoor_floor_count(); n >= 1; --n)
        if (const Floor* f = get_outdoor_floor(n); f && f->contains_point(x, y))
            return true;
    return false;
}
