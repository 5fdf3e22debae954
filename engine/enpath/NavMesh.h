// Where units can walk in a world or world sector: convex walkable polygons
// ("triangles") sharing edges with their neighbours, over a height grid or
// their own planes. Read from and written to a ".pfd" member; it also holds
// the editing input a mesh is built from, the triangle tree of the point
// queries and the search fields of the path search.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class BlockArray;
class Dynarr;
class Filemem;
class NavMesh;
class PathPointList;
class Plasma;

struct NavPoint
{
    int32_t x, y, z;
};

struct NavLine
{
    NavPoint* from;
    NavPoint* to;
};

struct NavOutline
{
    int32_t count; // 0..4
    int32_t corners[4][3];
};

struct NavTriangle;

struct NavTriangleSearch
{
    int32_t search_id;
    NavTriangle* parent;
    NavTriangle** children;
    NavTriangle* next; // the open and closed lists' chain, and the region walk's
    int32_t centre_x;
    int32_t centre_y;
    int16_t centre_z;
    int16_t child_count;
    int16_t child_capacity;
    uint8_t spare;
    uint8_t closed;
    int32_t g;
    int32_t f;
    int32_t h;
    int16_t level;
    int16_t highest_level;
    int32_t level_sum;
};

struct NavTriangle
{
    static constexpr int32_t surface_grid = 0;
    static constexpr int32_t surface_plane = 1;
    static constexpr int32_t blocked = 1;
    static constexpr int32_t blocked_with_clearance = -1;

    int32_t number;
    int32_t surface;
    int32_t box[6]; // min x, y, z, max x, y, z
    int32_t block_state;
    int32_t corner_count;
    int32_t visit_stamp;
    NavPoint** corners;       // counterclockwise seen from above
    NavTriangle** neighbours; // across edge i, from corner i to corner i + 1
    NavTriangleSearch search;
    NavMesh* mesh;
    int32_t region; // -1 blocked

    void set_corners(NavPoint* const* points, int32_t count, int16_t level);
    void free();
    float height_at(float x, float y) const;
    NavPoint* corner(int32_t i) const { return corners[i - 1]; }
    bool has_corner(const NavPoint* point) const;
    NavTriangle* neighbour(int32_t i) const;
    int32_t edge_to(const NavTriangle* t) const;
    int link(int32_t i, NavTriangle* t, int32_t j);
};

class NavMesh
{
public:
    NavMesh();
    ~NavMesh() { clear(); }
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // 1 when read; 0 for a damaged member, which leaves the mesh empty and
    // is reported with the member's name.
    int load(Filemem& in);
    int load_file(const char* name);
    int save(const char* name) const;
    void clear();
    void empty();
    void reset();
    void detach_grids();

    int32_t triangle_count() const;
    int32_t point_count() const;
    NavTriangle* triangle(int32_t number) const;
    NavPoint* point(int32_t number) const;
    float height_at(int32_t triangle, float x, float y) const;
    int normal_at(const NavTriangle* triangle, D3DVECTOR& normal, int32_t x, int32_t y) const;
    void label_regions();
    int32_t triangle_level(int32_t number) const;
    int neighbour_level(int32_t number, int32_t edge, int32_t& level) const;

    int32_t grid_width() const;
    int32_t grid_height() const;

    BlockArray* points = nullptr;
    BlockArray* path_lines = nullptr;
    BlockArray* assist_lines = nullptr;
    BlockArray* secondary_lines = nullptr;
    BlockArray* outlines = nullptr;
    BlockArray* triangles = nullptr;
    BlockArray* tree = nullptr;
    Dynarr* candidates = nullptr;
    int32_t search_counter = 0;
    int32_t cell_width = 0;
    int32_t cell_height = 0;
    int32_t size_weight = 0;
    Plasma* grid = nullptr;
    Plasma** subgrids = nullptr; // grid width × grid height, each owned or none

private:
    bool read(Filemem& in);
    void free_grids();

public:
    // Search and building.

    // The route from start to goal over the triangles, smoothed for a mover
    // of the radius: 1 when the goal's triangle was reached within the
    // budget; otherwise 0 with a route toward the best triangle reached.
    int find_path(float sx, float sy, float sz, float gx, float gy, float gz, PathPointList& list,
                  float radius, int32_t start_triangle, int32_t budget, float lane_offset,
                  float lane_width, float unused);
    int search(NavTriangle* start, float sx, float sy, float gx, float gy, int32_t id,
               PathPointList& list, float radius, int32_t budget, int32_t weight);
    int32_t next_search_id();

    // Messages of the builder: a printf-style format with int arguments.
    using BuildLog = void (*)(const char* format, ...);
    // Fills the closed chains of the path lines (secondary lines when the
    // selector is not 0) and the outlines with triangles: 1, or 0 after an
    // error message.
    int build(int selector, BuildLog log);
    void link_new_triangles(int32_t n);
    int merge_convex(bool coplanar_only);

    int32_t add_point(int32_t x, int32_t y, int32_t z);
    int32_t find_point(int32_t x, int32_t y, int32_t radius) const;
    int32_t point_position(const NavPoint* point) const;
    int get_point(int32_t position, int32_t& x, int32_t& y, int32_t& z) const;
    void set_point(int32_t position, int32_t x, int32_t y, int32_t z);
    int point_is_free(int32_t position) const;
    void remove_point(int32_t position);
    // Lines by kind: path, assist, secondary.
    enum LineKind
    {
        path_kind,
        assist_kind,
        secondary_kind
    };
    int32_t add_line(LineKind kind, int32_t from, int32_t to);
    int32_t line_count(LineKind kind) const;
    void remove_line(LineKind kind, int32_t position);
    int line_points(LineKind kind, int32_t position, int32_t& from, int32_t& to) const;
    void reverse_line(LineKind kind, int32_t position);
    int32_t add_path_line(int32_t from, int32_t to) { return add_line(path_kind, from, to); }
    int32_t add_assist_line(int32_t from, int32_t to) { return add_line(assist_kind, from, to); }
    int32_t add_secondary_line(int32_t from, int32_t to)
    {
        return add_line(secondary_kind, from, to);
    }
    int32_t add_outline();
    int32_t add_outline_corner(int32_t position, int32_t x, int32_t y, int32_t z);
    int32_t outline_count() const;
    int32_t outline_corner_count(int32_t position) const;
    int outline_corner(int32_t position, int32_t i, int32_t& x, int32_t& y, int32_t& z) const;
    void remove_outline(int32_t position);
};
