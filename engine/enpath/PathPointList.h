// The route a unit follows: a start point and the points to pass, the last
// of them the destination. A point is a target and two ends: a plain point
// has both ends at its target, a crossed edge (a portal) its two corners.
// get(0) is the start, get(1) the next point, get(count()) the destination.
#pragma once

#include <cstdint>

class Dynarr;
class File;

struct PathPoint
{
    float target[3];
    int32_t left[3];
    int32_t right[3];
};
static_assert(sizeof(PathPoint) == 36);

class PathPointList
{
public:
    static constexpr int32_t packed_head = 4;

    PathPointList();
    ~PathPointList();
    PathPointList(const PathPointList&) = delete;
    PathPointList& operator=(const PathPointList&) = delete;

    void copy(const PathPointList& other);
    void assign(const PathPointList& other);
    void set_route(float sx, float sy, float sz, float dx, float dy, float dz);
    void set_route_int(int32_t sx, int32_t sy, int32_t sz, int32_t dx, int32_t dy, int32_t dz);
    void set_destination_int(int32_t x, int32_t y, int32_t z);
    // The new next point; its array index.
    int32_t add(const PathPoint& point);
    int32_t add_edge(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);
    // The new destination, reached after the old one.
    void push_final(const PathPoint& point);
    int32_t count() const;
    PathPoint* get(int32_t index) const;
    PathPoint* destination() const;
    void translate(float dx, float dy, float dz);
    void scale(float xy, float z);

    // The packed form: int16 count, int16 point size (36), the start, then
    // the points destination first. Writes nothing without a block; returns
    // the size either way, 0 for a list of more points than the count holds.
    int32_t pack(void* block) const;
    // Reads a packed block of `size` bytes: the bytes consumed, or 0 for a
    // block that does not hold what it says (the list is left as it was).
    int32_t unpack(const void* block, int32_t size);

    // The saved form: the points' array image (Dynarr::save), then the
    // start point as a 36-byte block. load refuses (0) an image of other
    // elements or one the file cannot hold; a refused list may be left half
    // read, so loads read into a new one.
    int save(File& file) const;
    int load(File& file);

    // Moves the portals' targets so that the route keeps `radius` from the
    // walls, on the lane given by offset and width.
    void smooth(float radius, float lane_offset, float lane_width, float unused);

private:
    PathPoint* element(int32_t n) const;

    Dynarr* points_;
    PathPoint start_{};
};
