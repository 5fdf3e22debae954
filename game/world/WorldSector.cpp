#include "world/WorldSector.h"

#include "en3d/SceneSector.h"
#include "enpath/NavMesh.h"
#include "enpath/PathNodesp.h"
#include "grounds/Place.h"
#include "items/Item.h"
#include "units/Unit.h"
#include "world/World.h"

#include <cstring>
#include <strings.h>

namespace {

// Head insertion and unlinking over any object with a sector link.
template <class T> void link_at_head(WorldList<T>& list, T* object, WorldSector* sector)
{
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
    link = {};
}

} // namespace

WorldSector::WorldSector() = default;

WorldSector::~WorldSector()
{
    release();
}

void WorldSector::init(const char* text, const Box3& b, int32_t ox, int32_t oy)
{
    std::memset(name, 0, sizeof(name));
    if (text) {
        std::strncpy(name, text, name_size);
    }
    box = b;
    origin_x = ox;
    origin_y = oy;
}

void WorldSector::release() {}

int WorldSector::load_models()
{
    return stream_stage;
}

int WorldSector::load_content()
{
    return 1;
}

WorldSector* WorldSector::activate(const Box3*, int)
{
    if (load_state == inactive) {
        load_state = active;
    }
    return this;
}

void WorldSector::deactivate()
{
    if (load_state != inactive) {
        load_state = inactive;
    }
}

void WorldSector::unload_content() {}

void WorldSector::step_roads() {}

int WorldSector::add_scene_sector()
{
    return 0;
}

int WorldSector::remove_scene_sector(int)
{
    return 0;
}

SceneSector* WorldSector::get_scene_sector(int i) const
{
    return i >= 1 && i <= scene_sector_count() ? scene_sectors[static_cast<size_t>(i - 1)]
                                               : nullptr;
}

void WorldSector::set_scene_sector_name(int, const char*) {}

const char* WorldSector::get_scene_sector_name(int) const
{
    return nullptr;
}

SceneSector* WorldSector::find_scene_sector(const char*) const
{
    return nullptr;
}

SceneSector* WorldSector::scene_sector_holding(const D3DVECTOR& p) const
{
    for (SceneSector* s : scene_sectors) {
        const Box3& b = s->pick_box;
        if (p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y &&
            p.z >= b.min.z && p.z <= b.max.z) {
            return s;
        }
    }
    return nullptr;
}

void WorldSector::move_unit(Unit* unit, WorldSector* to)
{
    WorldSector* from = unit->sector_link.sector;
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
    if (unit->actor && unit->scene) {
        unit->scene->remove_actor(unit->actor);
    }
    if (WorldSector* from = unit->sector_link.sector) {
        unlink(from->units, unit);
    }
}

void WorldSector::remove_all_units()
{
    while (units.head) {
        remove_unit(units.head);
    }
    units = {};
}

void WorldSector::add_object(Item* item)
{
    const int32_t list = item->is_saveable() ? saveable_list : scenery_list;
    if (item->sector_link.sector == this && item->sector_list == list) {
        return;
    }
    if (item->sector_link.sector) {
        item->sector_link.sector->remove_object(item);
    }
    link_at_head(objects[list - 1], item, this);
    item->sector_list = list;
}

void WorldSector::remove_object(Item* item)
{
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
    if (place->sector_link.sector == this) {
        unlink(places, place);
    }
}
