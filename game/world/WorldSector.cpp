#include "world/WorldSector.h"

#include "items/Item.h"

void WorldSector::add_object(Item* item)
{
    const int32_t list = item->is_saveable() ? 1 : 2;
    if (item->sector_link.sector == this && item->sector_list == list) {
        return;
    }
    if (item->sector_link.sector) {
        item->sector_link.sector->remove_object(item);
    }
    Item*& head = first[list - 1];
    item->sector_link = {this, nullptr, head};
    if (head) {
        head->sector_link.previous = item;
    }
    head = item;
    item->sector_list = list;
}

void WorldSector::remove_object(Item* item)
{
    WorldLink& link = item->sector_link;
    if (link.sector != this || item->sector_list == 0) {
        return;
    }
    if (link.previous) {
        link.previous->sector_link.next = link.next;
    } else {
        first[item->sector_list - 1] = link.next;
    }
    if (link.next) {
        link.next->sector_link.previous = link.previous;
    }
    link = {};
    item->sector_list = 0;
}

// Stand-in bodies of the world's calls.

#include "en3d/SceneSector.h"
#include "ilib/File.h"

#include <cstdio>

void WorldSector::init(const char* n, const Box3& b, int32_t ox, int32_t oy)
{
    std::snprintf(name, sizeof name, "%s", n);
    box = b;
    origin_x = ox;
    origin_y = oy;
}

WorldSector* WorldSector::activate(const Box3*, int)
{
    if (load_state == inactive)
        load_state = active_state;
    return this;
}

void WorldSector::deactivate()
{
    load_state = inactive;
}

int WorldSector::save(File&) const
{
    return 1;
}

int WorldSector::load(File&)
{
    return 1;
}

SceneSector* WorldSector::scene_sector_holding(const D3DVECTOR& p) const
{
    for (SceneSector* s : scene_sectors)
        if (box_contains(s->pick_box, p))
            return s;
    return nullptr;
}
