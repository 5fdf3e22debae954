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
