// A walker's route over a road graph as points to walk to in turn, each with
// a kind: a node type where the route keeps to a typed line, else 0.
// Indexes count from 0, except insert_point's, which counts from 1.
#pragma once

#include <cstdint>

class Dynarr;
class File;
class PathNodesp;

struct RoutePoint
{
    float x, y, z;
    int32_t kind;
    void* reference; // none here
    uint8_t spare[8];
};
static_assert(sizeof(RoutePoint) == 32);

class RoutePointList
{
public:
    RoutePointList() { init(); }
    ~RoutePointList();
    RoutePointList(const RoutePointList&) = delete;
    RoutePointList& operator=(const RoutePointList&) = delete;

    void init();
    void init_copy(const RoutePointList& other);
    void assign(const RoutePointList& other);
    void add_point(float x, float y, float z, int32_t kind, void* reference);
    void insert_point(float x, float y, float z, int32_t kind, int32_t index, void* reference);
    RoutePoint* get(int32_t index) const;
    RoutePoint* last() const;
    int32_t last_index() const;
    int32_t count() const;
    void remove(int32_t index);
    // Only with at least two points.
    void set_last(float x, float y, float z, int32_t kind);
    int save(File& file) const;
    // 1 when read; a refused block leaves the list as it was.
    int load(File& file);
    // Removes the points after index first that a straight walk makes
    // unnecessary; points of a nonzero kind stay.
    void straighten(PathNodesp& graph, float r, int32_t first);

private:
    Dynarr* points_ = nullptr;
};
