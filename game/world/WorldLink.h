// The link record by which a unit, item or place stands in its world
// sector's list, and the list's two ends; kept apart from the sector so
// that the objects can hold it without the sector's own types.
#pragma once

class WorldSector;

// Where a unit, item or place stands in its sector's list.
template <class T> struct WorldLink
{
    WorldSector* sector = nullptr;
    T* previous = nullptr;
    T* next = nullptr;
};

template <class T> struct WorldList
{
    T* head = nullptr;
    T* tail = nullptr;
};
