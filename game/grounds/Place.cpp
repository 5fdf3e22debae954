/*
 * Runs the life of a place on the map, from its creation with land and an item list to its saved
 * form and its lookup by name or position. A place gets its world through attach and then joins a
 * sector in set_position, so the world has to come first. Two ways lead out: deinit gives back
 * items, land and scene sector, while forget drops the references without touching what they name.
 * Buildings and items load in small time slices, spread over repeated calls of load_step.
 */
#include "grounds/Place.h"

#include "en3d/Scene.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "grounds/GroundSlice.h"
#include "grounds/Land.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "savegame/SaveLists.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <cstring>
#include <vector>

PlaceList place_list;

namespace {} // namespace

int32_t place_kind_from_name(const char* name)
{
    if (!name)
        return 0;
    if (Misc::compare_nocase(name, "BUILDING") == 0)
        return 1;
    return Misc::compare_nocase(name, "BEACH") == 0 ? 2 : 0;
}

// ---- life

Place::~Place()
{
    deinit();
}

void Place::init(int32_t value, int32_t k, const char* text)
{
    init_value = value;
    kind = static_cast<uint8_t>(k);
    // The array has 33 bytes and at most 32 are copied, so the last one stays 0 and a longer name
    // is cut. load refuses a record without that closing 0.
    std::memset(name, 0, sizeof name);
    if (text)
        std::strncpy(name, text, name_size);
    create_items();
    create_land();
}

void Place::deinit()
{
    free_actor();
    // Items go before the land, because remove_item takes each of them off the land through
    // get_land.
    free_items();
    free_land();
    // The scene is reached through world, so the sector must be deleted before attach(nullptr)
    // clears that pointer.
    if (sector && world && world->scene)
        world->scene->delete_sector(sector);
    sector = nullptr;
    attach(nullptr);
}

void Place::forget()
{
    // With land 0 and no item list, the deinit run later by the destructor finds no land row or
    // items to remove.
    land = 0;
    items.reset();
    actor = nullptr;
    actor_def = nullptr;
    sector = nullptr;
    attach(nullptr);
}

int Place::view_distance(const Camera*, float& distance)
{
    distance = view_range;
    return 1;
}

// ---- the map

void Place::attach(World* w)
{
    if (w == world)
        return;
    // The place leaves its sector while world still names the old world. No new sector is chosen
    // here; that waits for the next set_position.
    if (WorldSector* s = sector_link.sector)
        s->remove_place(this);
    world = w;
}

void Place::set_position(float x, float y, float z, const Box3& b)
{
    box_min = b.min, box_max = b.max;
    GameObject::set_position(x, y, z);
    // Only x and y decide, edges included, so a change of height or a move within the sector keeps
    // the membership.
    const WorldSector* s = sector_link.sector;
    if (s && s->box.min.x <= x && x <= s->box.max.x && s->box.min.y <= y && y <= s->box.max.y)
        return;
    if (!world)
        return;
    int32_t n = 0;
    // A box with both corners at box_min asks for the sectors at a single point, so a place
    // stretching over several sectors joins just one.
    const Box3 corner{box_min, box_min};
    WorldSector** found = world->sectors_at(corner, n);
    if (n > 0 && found && found[0])
        found[0]->add_place(this);
}

bool Place::contains(const D3DVECTOR& p) const
{
    return box_min.x <= p.x && p.x <= box_max.x && box_min.y <= p.y && p.y <= box_max.y &&
           box_min.z <= p.z && p.z <= box_max.z;
}

// ---- land

void Place::create_land()
{
    // The land row is made for the place's number, so take_number has to come before init.
    land = land_list.add_new(number);
}

void Place::free_land()
{
    if (land)
        land_list.remove(land);
    land = 0;
}

Land* Place::get_land() const
{
    return land_list.get(land);
}

bool Place::has_free_plot() const
{
    const Land* l = get_land();
    return l && l->has_free_plot();
}

int32_t Place::firm_outdoor_floor() const
{
    const Land* l = get_land();
    const Firm* f = l ? firm_list.get(l->owner_firm()) : nullptr;
    const Floor* o = f ? f->get_outdoor_floor(1) : nullptr;
    return o ? o->number : 0;
}

// ---- loading the ground

void Place::load_step()
{
    const Land* l = get_land();
    if (!l)
        return;
    bool ready = true;
    // One firm whose structure is not ready holds back the whole step, items included; the next
    // call tries again. Numbers without a firm are passed over.
    for (int32_t n = 1; n <= l->firm_count() && ready; ++n)
        if (Firm* f = firm_list.get(l->firm_at(n)))
            ready = f->structure_ready();
    if (!ready)
        return;
    uint32_t start = ground_slice::start();
    if (l->firm_count() > 0 || l->is_bought()) {
        // The owner's floors come first, then the listed firms from last to first for as long as
        // the slice lasts.
        if (Firm* own = firm_list.get(l->owner_firm()); own && !ground_slice::over(start))
            own->load_floors_sliced();
        for (int32_t n = l->firm_count(); n >= 1 && !ground_slice::over(start); --n)
            if (Firm* f = firm_list.get(l->firm_at(n)))
                f->load_floors_sliced();
    }
    // The items get a fresh slice, so that long floor loading cannot use up their share.
    start = ground_slice::start();
    for (int32_t n = item_count(); n >= 1 && !ground_slice::over(start); --n) {
        Item* it = item_at(n);
        // Items with an idle model are skipped, and each other item advances by one job step per
        // call, so a heavy model is spread over several calls.
        if (!it || it->model_idle())
            continue;
        it->refresh_scene_pos();
        it->model_job_step();
    }
}

// ---- saved form

int Place::save(File& file) const
{
    // Zeroing the record writes the run-time pointer words as 0. Only the items word carries
    // meaning: 1 tells load that an item list follows the world number.
    PlaceImage r{};
    r.object_kind = GameObject::kind;
    r.position[0] = position.x, r.position[1] = position.y, r.position[2] = position.z;
    r.angles[0] = angle1, r.angles[1] = angle2, r.angles[2] = angle3;
    r.scale = scale;
    r.number = number, r.land = land, r.init_value = init_value, r.kind = kind;
    std::memcpy(r.name, name, sizeof r.name);
    r.box_min[0] = box_min.x, r.box_min[1] = box_min.y, r.box_min[2] = box_min.z;
    r.box_max[0] = box_max.x, r.box_max[1] = box_max.y, r.box_max[2] = box_max.z;
    r.firm_type = firm_type;
    r.items = items ? 1 : 0;
    const int32_t w = world ? world->number : 0;
    if (!file.write(&r, int32_t(sizeof r)) || !file.write(&w, 4))
        return 0;
    return !items || items->save(file) ? 1 : 0;
}

int Place::load(File& file)
{
    PlaceImage r{};
    int32_t w = 0;
    if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)) ||
        !file.read(&w, 4))
        return 0;
    // All refusals come before the first member is written, and the item list is read into a
    // local, so a failed load leaves the place as it was.
    if (r.items > 1 || r.kind > 2 || r.land < 0 || r.name[name_size] != 0)
        return 0;
    std::unique_ptr<Dynarr> list;
    if (r.items) {
        list = std::make_unique<Dynarr>(4, 30);
        // Entries are read back as int32_t, so a list with another element size cannot be used.
        if (!list->load(file) || list->element_size() != 4)
            return 0;
    }
    GameObject::kind = r.object_kind;
    angle1 = r.angles[0], angle2 = r.angles[1], angle3 = r.angles[2];
    scale = r.scale;
    number = r.number, land = r.land, init_value = r.init_value, kind = r.kind;
    std::memcpy(name, r.name, sizeof r.name);
    firm_type = r.firm_type;
    sector = nullptr, actor = nullptr, actor_def = nullptr;
    runtime[0] = runtime[1] = 0;
    items = std::move(list);
    // The world must be attached before set_position, which searches that world for a sector. A
    // number outside 1 to 32767, or an empty slot, attaches nothing.
    if (w > 0 && w < 32768 && !world_array.is_empty_slot(w))
        attach(world_array.get(w));
    set_position(r.position[0], r.position[1], r.position[2],
                 Box3{{r.box_min[0], r.box_min[1], r.box_min[2]},
                      {r.box_max[0], r.box_max[1], r.box_max[2]}});
    return 1;
}

// ---- the list

PlaceList::~PlaceList()
{
    for (int32_t n = 1; n <= count(); ++n)
        if (Place* p = get(n))
            p->forget();
    clear();
}

void PlaceList::frame_step()
{
    for (int32_t n = 1; n <= count(); ++n)
        if (Place* p = get(n))
            p->frame_hook();
}

void PlaceList::load_step()
{
    for (int32_t n = 1; n <= count(); ++n)
        if (Place* p = get(n))
            p->load_step();
}

int32_t PlaceList::find_by_name(const char* text) const
{
    // A null text ends the loop before its first pass and gives 0. If names repeat, the lowest
    // number wins.
    for (int32_t n = 1; text && n <= count(); ++n)
        if (const Place* p = get(n); p && Misc::compare_nocase(p->name, text) == 0)
            return n;
    return 0;
}

int32_t PlaceList::find_at(const World* w, const D3DVECTOR& at) const
{
    for (int32_t n = 1; n <= count(); ++n) {
        const Place* p = get(n);
        // Height is not compared, unlike in contains, and edges count as inside. Where boxes
        // overlap, the lowest number is returned.
        if (p && p->world == w && p->box_min.x <= at.x && at.x <= p->box_max.x &&
            p->box_min.y <= at.y && at.y <= p->box_max.y)
            return n;
    }
    return 0;
}

int32_t PlaceList::find_free(const World* w, int32_t k) const
{
    for (int32_t n = count(); n >= 1; --n)
        if (const Place* p = get(n); p && p->world == w && p->kind == k && p->has_free_plot())
            return n;
    return 0;
}

int PlaceList::load(File& file)
{
    Read read;
    // Declared after read, this guard is destroyed first, so on a refusal the places already read
    // let go of their lands and items before read itself goes. Without it their destructors would
    // remove land rows and items still used by the current list.
    struct Forget
    {
        Read& read;
        ~Forget()
        {
            for (auto& p : read)
                if (p)
                    p->forget();
        }
    } forget{read};
    if (!read_slots(file, read))
        return 0;
    // A place's number must match its slot: the first slot has to hold number 1. This is checked
    // while the old list is still intact.
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i] && read[i]->number != int32_t(i + 1))
            return 0;
    clear();
    const int ok = install(file, read);
    return ok;
}
