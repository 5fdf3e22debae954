/*
 * Builds a world sector from its archive, loads and unloads what it shows, and keeps the lists of
 * what stands on it. init needs world to be set and runs the script's check pass; activate then
 * loads files first, item models next and unit models last. Script records come back through
 * SectorScriptMaker, which turns them into calls on the sector. deactivate drops the scene content
 * but leaves units, saveable items, places and roads with the sector; release empties those as
 * well. The lists run through the sector_link inside the objects, so an object must be unlinked
 * from its old list before it enters another.
 */
#include "world/WorldSector.h"

#include "grounds/Place.h"
#include "grounds/RoadIntersect.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "services/ScreenServices.h"
#include "units/Unit.h"
#include "world/SectorScript.h"
#include "world/World.h"
#include "world/WorldArchive.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/ParticleEmitterList.h"
#include "enfx/Water.h"
#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"
#include "enpath/PathNodesp.h"
#include "ensound/GameMusic.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Head insertion and unlinking over any object with a sector link.
template <class T> void link_at_head(WorldList<T>& list, T* object, WorldSector* sector)
{
    // Overwrites the whole link without looking at it: an object still standing in another list
    // would leave its old neighbours pointing at it, so callers unlink first.
    object->sector_link = {sector, nullptr, list.head};
    if (list.head) {
        list.head->sector_link.previous = object;
    } else {
        list.tail = object;
    }
    list.head = object;
}

template <class T> void unlink(WorldList<T>& list, T* object)
{
    // The object must belong to the list passed in. The head and tail are changed only when they
    // really are this object, so a link without neighbours that is not in the list leaves both
    // ends alone.
    WorldLink<T>& link = object->sector_link;
    if (link.previous) {
        link.previous->sector_link.next = link.next;
    } else if (list.head == object) {
        list.head = link.next;
    }
    if (link.next) {
        link.next->sector_link.previous = link.previous;
    } else if (list.tail == object) {
        list.tail = link.previous;
    }
    // Also clears the sector pointer, which is how the callers tell that an object stands nowhere.
    // A loop over the list must therefore fetch next before unlinking.
    link = {};
}

// Fills the buffer with zeros and copies at most size - 1 characters, so the result is terminated
// even when the text is cut. A null text gives an empty name; size must be at least 1.
void copy_name(char* out, const char* text, size_t size)
{
    std::memset(out, 0, size);
    if (text) {
        std::strncpy(out, text, size - 1);
    }
}

// The loading screen's progress inside the open range, if any.
struct Progress
{
    // Copied once at construction, so a range pushed later does not move the values that at()
    // returns.
    int32_t lo = 0, hi = 0;
    bool open = false;

    Progress() { open = screen_services().loading_get_range(lo, hi); }
    // Multiplies before dividing to keep the integer fraction: for lo 20 and hi 60, at(5, 10) is
    // 20 + 400 / 20 * 2 / 2 = 40 and at(9, 10) is 20 + 360 / 10 = 56.
    int32_t at(int32_t num, int32_t den) const { return lo + (hi - lo) * num / den; }
    void set(int32_t p) const
    {
        if (open) {
            screen_services().loading_set_percent(p, 0);
        }
    }
};

} // namespace

// What the token script's records make in this sector.
class SectorScriptMaker : public SectorScriptHandler
{
public:
    explicit SectorScriptMaker(WorldSector& s) : sector(s) {}

    // Before the scene sectors, which widen by the block size.
    void on_header(const SectorScriptHeader& h) override
    {
        sector.grid_rows = static_cast<int16_t>(h.rows);
        sector.grid_columns = static_cast<int16_t>(h.columns);
        // The block size belongs to the world, not to the sector, so the last header read sets it
        // for every sector that asks. A zero leaves the former size standing.
        if (h.block_size && sector.world) {
            sector.world->block_size = static_cast<uint16_t>(h.block_size);
        }
    }
    void on_scene_sector(const SceneSectorRecord& r) override { sector.create_scene_sector(r); }
    void on_light(const LightRecord& r, int32_t create) override
    {
        if (create) {
            sector.create_light(r);
        }
    }
    void on_object(const ObjectRecord& r, int32_t create) override
    {
        // The type is looked up in the check pass too, so an unknown name is reported there
        // although no item is made. Type 0 makes nothing in either pass.
        if (const int32_t type = sector.find_object_type(r.type_name); type && create) {
            if (const int32_t taken = sector.create_object(r, type)) {
                models.push_back(taken);
            }
        }
    }
    void on_water(const WaterRecord& r, int32_t create) override
    {
        if (create) {
            sector.create_water(r);
        }
    }
    void on_particle(const ParticleRecord& r, int32_t create) override
    {
        if (create) {
            sector.create_particle(r);
        }
    }
    void on_run_end(int32_t) override
    {
        // One release for each model taken, in reverse order; a type taken three times stands in
        // the list three times and is given back three times.
        for (auto m = models.rbegin(); m != models.rend(); ++m) {
            sector.release_object_model(*m);
        }
        models.clear();
    }

private:
    WorldSector& sector;
    std::vector<int32_t> models; // item types whose model a record took
};

WorldSector::WorldSector() = default;

WorldSector::~WorldSector()
{
    // A virtual call made in a destructor stays at this class's level, so a derived class's
    // release is not reached from here.
    release();
}

Scene* WorldSector::world_scene() const
{
    return world && world->has_scene ? world->scene : nullptr;
}

std::string WorldSector::archive_path() const
{
    return WorldArchive::archive_path(world ? world->name : "", name);
}

// ---- creation

void WorldSector::init(const char* text, const Box3& b, int32_t ox, int32_t oy)
{
    copy_name(name, text, sizeof name);
    box = b;
    origin_x = ox;
    origin_y = oy;
    WorldArchive archive;
    // Without a world the archive stays closed, and the members below and the roads are skipped;
    // the name, box and origin are set all the same.
    if (world && archive.open(world->name, name, true)) {
        Filetxt text_member;
        if (archive.open_text(name, ".stg", text_member, true)) {
            SectorScriptMaker maker(*this);
            SectorScript{origin_x, origin_y}.run(text_member, 0, maker);
        }
        if (archive.open_text(name, ".wwv", text_member, false)) {
            read_water_lines(text_member, 0);
        }
        if (archive.open_text(name, ".pla", text_member, false)) {
            read_places(text_member);
        }
    }
    // Made even when the archive did not open, and before read_roads, which calls build on it
    // without a check.
    if (!intersections) {
        intersections = std::make_unique<RoadIntersectList>();
        intersections->on_load();
    }
    road_items.clear();
    read_roads(archive);
    archive.close();
}

void WorldSector::read_roads(WorldArchive& archive)
{
    // Called from init and again at activation; once a graph exists, read or built from items, the
    // second call changes nothing.
    if (roads || !archive.is_open()) {
        return;
    }
    int32_t size = 0;
    const uint8_t* data = archive.read(name, ".roa", size, false);
    if (!data) {
        return;
    }
    roads = std::make_unique<PathNodesp>();
    roads->construct();
    roads->init_lists();
    Filemem in;
    // The bytes belong to the archive and last only until its next read, so the graph is parsed
    // before anything else is fetched.
    in.attach_memory(data, size, 0, 0);
    roads->read_roa(in);
    intersections->build(*roads);
}

// ---- activation

WorldSector* WorldSector::activate(const Box3*, int)
{
    if (load_state != inactive) {
        return this;
    }
    // Set before the loading starts, so a call to activate from inside it returns at once and
    // is_active already answers true.
    load_state = active;
    const Progress range;
    // Files take the first half of the range, item models go up to nine tenths and unit models
    // take the rest: 40, 56 and 60 for a range of 20 to 60.
    const int32_t mid = range.at(5, 10);
    if (range.open) {
        screen_services().loading_push_range(mid);
    }
    load_content();
    if (range.open) {
        screen_services().loading_pop_range();
    }
    game_music.update();
    range.set(mid);
    load_object_models(mid, range.at(9, 10));
    range.set(range.at(9, 10));
    load_unit_models(range.at(9, 10), range.hi);
    range.set(range.hi);
    if (intersections) {
        intersections->on_sector_step(*this);
    }
    return this;
}

void WorldSector::load_object_models(int32_t start, int32_t end)
{
    const Progress range;
    std::set<int32_t> all, done;
    for (const WorldList<Item>& list : objects) {
        for (Item* i = list.head; i; i = i->sector_link.next) {
            all.insert(i->def_number);
        }
    }
    if (all.empty()) {
        all.insert(0);
    }
    int32_t shown = start;
    // The scenery first, then the saveable items, each from its tail.
    for (int k : {1, 0}) {
        // New items enter at the head, so walking from the tail loads them in the order they were
        // added.
        for (Item* i = objects[k].tail; i; i = i->sector_link.previous) {
            if (i->model_loaded) {
                continue;
            }
            i->load_model();
            if (k == 1) {
                game_sys.refresh();
            } else {
                game_music.update();
            }
            done.insert(i->def_number);
            // Progress counts distinct definitions, not items. From 40 to 56 with 4 definitions,
            // the first gives 40 + 16 * 1 / 4 = 44; another item of the same definition gives 44
            // again and the bar is not touched. Items skipped as loaded do not count as done, so
            // the bar may end below the end value.
            const int32_t p = start + (end - start) * static_cast<int32_t>(done.size()) /
                                          static_cast<int32_t>(all.size());
            if (p > shown) {
                shown = p;
                range.set(p);
            }
        }
    }
}

void WorldSector::load_unit_models(int32_t start, int32_t end)
{
    const Progress range;
    int32_t total = 0;
    for (Unit* u = units.head; u; u = u->sector_link.next) {
        ++total;
    }
    int32_t done = 0;
    for (Unit* u = units.tail; u; u = u->sector_link.previous) {
        u->load_model_now();
        game_music.update();
        ++done;
        // total is at least 1 here, since an empty list never enters the loop. With two units from
        // 56 to 60 the bar shows 58, then 60.
        range.set(start + (end - start) * done / total);
    }
}

int WorldSector::load_content()
{
    WorldArchive archive;
    // A missing archive or script returns 1 just as a full load does, so the result does not tell
    // them apart and the sector stays active.
    if (!world || !archive.open(world->name, name, true)) {
        return 1;
    }
    load_mesh(archive);
    game_sys.refresh();
    read_roads(archive);
    Filetxt script;
    if (!archive.open_text(name, ".stg", script, true)) {
        return 1;
    }
    SectorScriptMaker maker(*this);
    const SectorScript reader{origin_x, origin_y};
    // The scene sectors come before the ground, because ground_site passes on their list, the grid
    // size and the block size.
    reader.read_scene_sectors(script, maker);
    game_sys.refresh();
    ground.load_ground(archive.res, archive.path.c_str(), ground_site());
    // The scene-sector pass has moved the read position; the create pass needs the script from its
    // start.
    script.rewind();
    reader.run(script, 1, maker);
    Filetxt text;
    if (archive.open_text(name, ".wwv", text, false)) {
        read_water_lines(text, 1);
    }
    ground.end_load();
    game_sys.refresh();
    if (archive.open_text(name, ".por", text, false)) {
        read_portals(text);
    }
    // Walks the scenery list for road items, so it has to follow the create pass.
    link_roads();
    game_sys.refresh();
    archive.close();
    return 1;
}

void WorldSector::load_mesh(WorldArchive& archive)
{
    int32_t size = 0;
    const uint8_t* data = archive.read(name, ".pfd", size, false);
    if (!data) {
        return;
    }
    // The member as the archive reader found it.
    mesh = std::make_unique<NavMesh>();
    // A plain second pointer to the same mesh, not a second owner; drop_mesh compares the two
    // before deleting.
    mesh_2 = mesh.get();
    Filemem in;
    in.attach_memory(data, size, 0, 0);
    mesh->load(in); // a damaged mesh is reported and left empty, still placed
    const float b[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
    mesh_registered =
        static_cast<uint8_t>(navmesh_slots::add(mesh.get(), mesh_2, origin_x, origin_y, b));
}

void WorldSector::drop_mesh()
{
    if (mesh || mesh_2) {
        // Taken out of the slot table before the memory goes, so the table keeps no pointer to a
        // freed mesh.
        navmesh_slots::remove(mesh.get(), mesh_2);
    }
    mesh_registered = 0;
    // Must be tested before mesh.reset(): while both pointers are equal the unique_ptr alone frees
    // the mesh, and a delete here would free it twice.
    if (mesh_2 != mesh.get()) {
        delete mesh_2;
    }
    mesh_2 = nullptr;
    mesh.reset();
}

void WorldSector::link_roads()
{
    // A graph can come from the archive or from an earlier activation, since deactivation keeps
    // it. Only the item list is then gathered again and tied to the graph; the graph itself is not
    // rebuilt.
    if (roads) {
        if (road_items.empty()) {
            for (Item* i = objects[1].head; i; i = i->sector_link.next) {
                if (i->type_id() == road_item_type) {
                    add_road_item(i->number);
                }
            }
        }
        intersections->bind_lights(*this);
        link_road_items();
        return;
    }
    roads = std::make_unique<PathNodesp>();
    roads->construct();
    roads->init_lists();
    // The roads only add nodes: their merging looks up a grid of them.
    roads->begin_ground_batch();
    for (Item* i = objects[1].head; i; i = i->sector_link.next) {
        if (i->type_id() == road_item_type) {
            // The position returned by add_road_item is what the road builds its part of the graph
            // under, so the item is entered first.
            const int n = add_road_item(i->number);
            if (auto* road = dynamic_cast<ItemRoad*>(i)) {
                road->build_path_graph(n);
            }
        }
    }
    roads->end_ground_batch();
}

// ---- deactivation

void WorldSector::deactivate()
{
    if (load_state == inactive) {
        return;
    }
    stop_models();
    release_hook();
    // Units lose only their models; they stay in the list and are found there by the next
    // activation.
    for (Unit* u = units.head; u; u = u->sector_link.next) {
        u->drop_model();
    }
    if (intersections) {
        intersections->unbind_lights();
    }
    unload_content();
    // The scenery items behind these numbers are gone by now, and link_roads gathers new ones only
    // when the list is empty.
    road_items.clear();
    road_items.shrink_to_fit();
    load_state = inactive;
}

void WorldSector::unload_content()
{
    remove_waters();
    stop_models();
    while (Item* i = objects[1].head) {
        remove_object(i);
        // Items with a number are taken out of item_array by it; an item numbered 0 is only
        // unlinked. The loop ends because remove_object moves the head on.
        if (i->number) {
            item_array.remove_item(i->number);
        } else {
            i->sector_link = {};
        }
    }
    // Saveable items outlive the unloading: they keep their place in the list and give up only the
    // model.
    for (Item* i = objects[0].head; i; i = i->sector_link.next) {
        i->unload_model();
    }
    // Every occluder record of the sector: one per anti-portal.
    if (Scene* scene = world_scene()) {
        // Walks downward so that a removal which closes the gap cannot make the loop skip a
        // record.
        for (int n = scene->item_count() - 1; n >= 0; --n) {
            const SceneOccluder* r = scene->get_item_record(n);
            if (occluder_owner(*r) == this && r->world_words_2[0] == occluder_kind) {
                scene->remove_item(n);
            }
        }
    }
    anti_portals.clear();
    // Goes from the last number to the first, as each removal renumbers the ones above it.
    // Emitters go first because they are recognised by the scene sector their actor is in.
    for (int i = scene_sector_count(); i >= 1; --i) {
        remove_emitters_in(get_scene_sector(i));
        remove_scene_sector(i);
    }
    drop_mesh();
}

void WorldSector::remove_waters()
{
    for (int32_t n = 1; n <= water_array.count(); ++n) {
        if (const Water* w = water_array.get(n); w && w->owner == this) {
            water_array.remove(n);
        }
    }
}

void WorldSector::remove_emitters_in(SceneSector* scene)
{
    if (!scene) {
        return;
    }
    // Live emitters hold the lowest slots' share: stop once all were seen.
    const int32_t total = particle_emitter_list.emitter_count();
    // total was counted before any removal and seen includes the removed ones. With live emitters
    // in slots 1, 2 and 5 the loop passes the empty slots 3 and 4 and stops after 5.
    for (int32_t n = 1, seen = 0; seen < total; ++n) {
        const ActiveEmitter* e = particle_emitter_list.get(n);
        if (!e) {
            continue;
        }
        ++seen;
        if (e->system.actor && e->system.actor->sector == scene) {
            particle_emitter_list.remove(n);
        }
    }
}

void WorldSector::release()
{
    deactivate();
    // deactivate returns early on an inactive sector, so the content is unloaded here as well;
    // after a real deactivation this second pass finds the lists already empty.
    unload_content();
    remove_all_units();
    // Nothing that outlives the sector may point at it.
    while (Item* i = objects[0].head) {
        // Only unlinked: unlike the scenery, these items are not removed from item_array here.
        remove_object(i);
    }
    while (Place* p = places.head) {
        remove_place(p);
    }
    roads.reset();
    road_lanes.clear();
    if (intersections) {
        intersections->free();
        intersections.reset();
    }
    road_items.clear();
    scene_sectors.clear();
    scene_sector_names.clear();
    ground.release();
    remove_waters();
}

void WorldSector::step_roads()
{
    if (intersections) {
        intersections->step();
    }
}

// ---- scene sectors

int WorldSector::add_scene_sector()
{
    Scene* scene = world_scene();
    if (!scene) {
        return 0;
    }
    SceneSector* s = scene->new_sector();
    s->owner = this;
    scene_sectors.push_back(s);
    // The names run parallel to scene_sectors, entry for entry, and a new one starts empty. Both
    // vectors must grow and shrink together or names slip to the wrong sector.
    scene_sector_names.emplace_back();
    return scene_sector_count();
}

int WorldSector::remove_scene_sector(int i)
{
    if (i < 1 || i > scene_sector_count()) {
        return 0;
    }
    SceneSector* s = scene_sectors[static_cast<size_t>(i - 1)];
    // Deleted only if it belongs to the world's present scene; otherwise just the entries below
    // are dropped.
    if (Scene* scene = world_scene(); scene && s && s->scene == scene) {
        // The scene sector deletes its batch actor without taking its
        // planes down first.
        if (s->sector_actor) {
            s->sector_actor->deinit();
        }
        scene->delete_sector(s);
    }
    // Numbers above i move down by one, so a number kept by a caller no longer fits after a
    // removal.
    scene_sectors.erase(scene_sectors.begin() + (i - 1));
    if (static_cast<size_t>(i - 1) < scene_sector_names.size()) {
        scene_sector_names.erase(scene_sector_names.begin() + (i - 1));
    }
    return 1;
}

SceneSector* WorldSector::get_scene_sector(int i) const
{
    return i >= 1 && i <= scene_sector_count() ? scene_sectors[static_cast<size_t>(i - 1)]
                                               : nullptr;
}

void WorldSector::set_scene_sector_name(int i, const char* text)
{
    if (!text || i < 1 || i > static_cast<int>(scene_sector_names.size())) {
        return;
    }
    copy_name(scene_sector_names[static_cast<size_t>(i - 1)].data(), text, name_size + 1);
}

const char* WorldSector::get_scene_sector_name(int i) const
{
    return i >= 1 && i <= static_cast<int>(scene_sector_names.size())
               ? scene_sector_names[static_cast<size_t>(i - 1)].data()
               : nullptr;
}

SceneSector* WorldSector::find_scene_sector(const char* text) const
{
    // Stored names are cut to 32 characters, so a longer text finds nothing even if it was the one
    // given when naming.
    for (size_t i = 0; text && i < scene_sector_names.size() && i < scene_sectors.size(); ++i) {
        if (Misc::compare_nocase(scene_sector_names[i].data(), text) == 0) {
            return scene_sectors[i];
        }
    }
    return nullptr;
}

SceneSector* WorldSector::scene_sector_holding(const D3DVECTOR& p) const
{
    for (SceneSector* s : scene_sectors) {
        if (s && box_contains(s->pick_box, p)) {
            return s;
        }
    }
    return nullptr;
}

GroundSite WorldSector::ground_site() const
{
    GroundSite site;
    site.world_name = world ? world->name : "";
    site.sector_name = name;
    site.owner = const_cast<WorldSector*>(this);
    site.origin_x = origin_x;
    site.origin_y = origin_y;
    site.box_min_x = box.min.x;
    site.box_min_y = box.min.y;
    // The script header may have changed the world's block size, so this is right only after the
    // header was read.
    site.cell_size = world ? world->block_size : World::default_block_size;
    site.rows = grid_rows;
    site.columns = grid_columns;
    for (int i = 1; i <= scene_sector_count(); ++i) {
        const char* n = get_scene_sector_name(i);
        site.scene_sectors.push_back({get_scene_sector(i), n ? n : ""});
    }
    return site;
}

// ---- the lists

void WorldSector::move_unit(Unit* unit, WorldSector* to)
{
    WorldSector* from = unit->sector_link.sector;
    // A unit already here keeps its position in the list. Two null sectors pass this test, but
    // then neither step below does anything.
    if (from == to && to) {
        return;
    }
    if (from) {
        unlink(from->units, unit);
    }
    if (to) {
        link_at_head(to->units, unit, to);
    }
}

void WorldSector::remove_unit(Unit* unit)
{
    // The actor leaves the scene here and not in move_unit, which changes list membership alone.
    if (unit->actor && unit->scene_sector) {
        unit->scene_sector->remove_actor(unit->actor);
    }
    if (WorldSector* from = unit->sector_link.sector) {
        unlink(from->units, unit);
    }
}

void WorldSector::remove_all_units()
{
    // Ends only because each call unlinks the head, which relies on every listed unit's link
    // naming this sector.
    while (units.head) {
        remove_unit(units.head);
    }
    units = {};
}

void WorldSector::add_object(Item* item)
{
    const int32_t list = item->is_saveable() ? saveable_list : scenery_list;
    // Both sector and list are compared, so an item whose saveable state has changed moves to the
    // other list of the same sector.
    if (item->sector_link.sector == this && item->sector_list == list) {
        return;
    }
    if (item->sector_link.sector) {
        item->sector_link.sector->remove_object(item);
    }
    // List codes start at 1 and the array at 0: saveable items, code 1, are in objects[0] and
    // scenery, code 2, in objects[1].
    link_at_head(objects[list - 1], item, this);
    // Set last, because remove_object above resets the code to 0.
    item->sector_list = list;
}

void WorldSector::remove_object(Item* item)
{
    // The code is checked first, since code 0 would index entry -1.
    if (item->sector_link.sector == this && item->sector_list != no_list) {
        unlink(objects[item->sector_list - 1], item);
    }
    item->sector_list = no_list;
}

void WorldSector::add_place(Place* place)
{
    if (place->sector_link.sector == this) {
        return;
    }
    if (WorldSector* from = place->sector_link.sector) {
        from->remove_place(place);
    }
    link_at_head(places, place, this);
}

void WorldSector::remove_place(Place* place)
{
    // A place of another sector is left alone; unlinking it here would work on the wrong list's
    // ends.
    if (place->sector_link.sector == this) {
        unlink(places, place);
    }
}
