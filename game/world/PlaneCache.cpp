#include "world/PlaneCache.h"

namespace plane_cache {

std::string path_for(const char*, const char*)
{
    return {};
}

void make_folders(const std::string&) {}

int is_fresh(const char*, const char*)
{
    return 0;
}

int read(const char*, const GroundSite&)
{
    return 0;
}

} // namespace plane_cache

bool PlaneCacheWriter::open(const char*, int32_t, int32_t)
{
    return false;
}

int PlaneCacheWriter::write_plane_entry(const char*, int16_t, Plane&)
{
    return 0;
}

bool PlaneCacheWriter::finish()
{
    return false;
}

void PlaneCacheWriter::abandon() {}
