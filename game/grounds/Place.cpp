#include "grounds/Place.h"

#include "grounds/Land.h"
#include "world/World.h"

#include "ilib/File.h"
#include "ilib/Misc.h"

#include <cstring>

PlaceList place_list;

int32_t place_kind_from_name(const char* name)
{
    if (!name) {
        return 0;
    }
    if (Misc::compare_nocase(name, "BUILDING") == 0) {
        return 1;
    }
    return Misc::compare_nocase(name, "BEACH") == 0 ? 2 : 0;
}

Place::~Place()
{
    free_land();
    if (sector_link.sector) {
        sector_link.sector->remove_place(this);
    }
}

void Place::init(int32_t v, int32_t k, const char* text)
{
    value = v;
    place_kind = k;
    std::memset(name, 0, sizeof(name));
    if (text) {
        std::strncpy(name, text, name_size);
    }
    create_land();
}

void Place::create_land()
{
    land = land_list.add_new(number);
}

void Place::free_land()
{
    land_list.remove(land);
    land = 0;
}

Land* Place::get_land() const
{
    return land_list.get(land);
}

void Place::attach(World* w)
{
    if (sector_link.sector) {
        sector_link.sector->remove_place(this);
    }
    world = w;
}

void Place::set_position(float x, float y, float z, const Box3& b)
{
    GameObject::set_position(x, y, z);
    box = b;
    if (!world) {
        return;
    }
    int32_t n = 0;
    WorldSector** found = world->sectors_at(b, n);
    if (n > 0) {
        found[0]->add_place(this);
    }
}

int32_t PlaceList::add_new()
{
    places_.push_back(std::make_unique<Place>());
    const int32_t n = count();
    places_.back()->number = n;
    return n;
}

Place* PlaceList::get(int32_t n) const
{
    return n >= 1 && n <= count() ? places_[static_cast<size_t>(n - 1)].get() : nullptr;
}

void PlaceList::clear()
{
    places_.clear();
}

int32_t RoadIntersectList::add_new()
{
    list_.push_back(std::make_unique<RoadIntersect>());
    list_.back()->number = count();
    return count();
}

RoadIntersect* RoadIntersectList::get(int32_t n) const
{
    return n >= 1 && n <= count() ? list_[static_cast<size_t>(n - 1)].get() : nullptr;
}

void RoadIntersectList::build(PathNodesp&) {}
void RoadIntersectList::bind_lights(WorldSector&) {}
void RoadIntersectList::reset_counters(WorldSector&) {}

// The stand-in holds no intersections: its record is a count of 0.
int RoadIntersectList::save(File& file) const
{
    return file.write_int(0) ? 1 : 0;
}

int RoadIntersectList::load(File& file)
{
    return file.read_int() == 0 ? 1 : 0;
}
