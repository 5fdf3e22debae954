// Where units can walk in a world or world sector: convex walkable polygons
// ("triangles") sharing edges with their neighbours, over a height grid or
// their own planes. Read from and written to a ".pfd" member; it also holds
// the editing input a mesh is built from, the triangle tree of the point
// queries and the search fields of the path search.
#pragma once

#include "d3d9/D3D9Types.h"
#include "enpath/MeshGeometry.h"

#include <cstdint>

class BlockArray;
class Dynarr;
class Filemem;
class NavMesh;
class PathPointList;
class Plasma;
struct NavMeshSlot;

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

    // True when (x, y) lies in the triangle and a disc of the radius around it
    // stays on walkable ground; blocked triangles hold nothing unless included.
    bool contains(float x, float y, float radius, uint8_t include_blocked);
    // The disc test beyond the first triangle; stamps mark triangles already passed.
    bool clearance_ok(float x, float y, int32_t stamp, float radius);
    // Smallest squared distance to an edge; 1e10 without corners.
    float edge_distance_sq(float x, float y) const;
    // 1 when the disc around (x, y) is clear; 0 with the wall that blocks it,
    // turned away from (x0, y0).
    int clearance_wall(float x0, float y0, float x, float y, FloatVec2& wall_start,
                       FloatVec2& wall_end, float radius, uint8_t include_blocked);
    int clearance_wall_step(float x0, float y0, float x, float y, FloatVec2& wall_start,
                            FloatVec2& wall_end, int32_t stamp, float radius);
};

// A node of the triangle tree: a box over the triangles below it, split on
// the axis where their centres spread most; leaves hold one triangle.
struct NavTreeNode
{
    NavTreeNode* parent;
    NavTreeNode* left;
    NavTreeNode* right;
    int32_t axis; // 0 x, 1 y, 2 z
    int32_t box[6];
    int32_t centre[3];
    NavTriangle* triangle;

    // Appends the triangles whose boxes meet the closed box (x and y only).
    void collect_in_box(const int32_t lo[2], const int32_t hi[2], Dynarr& list) const;
    void collect_in_box_3d(const int32_t lo[3], const int32_t hi[3], Dynarr& list) const;
    // Lowers best (squared edge distance) and its triangle below this node.
    void nearest(IntVec2 p, int32_t& best, NavTriangle*& best_triangle) const;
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

    // Triangle queries, in the mesh's own coordinates. The tree is built on
    // first use and kept until the mesh is emptied.
    void build_tree();
    NavTreeNode* tree_root() const;
    // The open triangle holding the point, the one collected last; 0 when none.
    int32_t triangle_at(float x, float y, float radius);
    // The holding triangle whose surface lies within 16 of z, else the last
    // grid-surface one; 0 when none.
    int32_t triangle_at_height(float x, float y, float z, float radius);
    // Of the triangles holding the point: the lowest above z and the highest
    // at or below it (0 when none), with their surface heights.
    void find_triangle_near(float x, float y, float z, float radius, int32_t& above,
                            float& above_height, int32_t& below, float& below_height,
                            uint8_t include_blocked);
    // The triangle nearest by edge distance; 0 without triangles.
    int32_t nearest_triangle(int32_t x, int32_t y);
    // The same among squared distances below the bound; 0 when none.
    int32_t nearest_triangle_within(int32_t x, int32_t y, int32_t bound);
    // 0: the segment ends inside; 1: it leaves at the exit point, into the
    // neighbour (0 at a border); 2: it lies before or after the triangle.
    int segment_exit(int32_t& neighbour, int32_t& exit_x, int32_t& exit_y, int32_t number,
                     int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    int segment_exit_3d(int32_t& neighbour, D3DVECTOR& exit, int32_t number, const D3DVECTOR& start,
                        const D3DVECTOR& end) const;
    // Walks from start toward the target over open triangles: 0 stuck at
    // the start, 1 the target moved to where the walk stops, 2 reached.
    int walk_probe(float x, float y, float z, float& target_x, float& target_y, float& target_z,
                   float radius, int32_t start_number);
    // 1 with a triangle exactly `wanted` neighbour steps away holding the point.
    int find_at_depth(int32_t& out, int32_t number, float x, float y, float radius, int32_t depth,
                      int32_t wanted);
    // Lowers best (edge distance) over the triangles within `wanted` steps.
    void nearest_within_depth(int32_t& out, int32_t number, float x, float y, int32_t depth,
                              int32_t wanted, float& best);

    // Unit placement over a slot table (world coordinates; usually the
    // global one, navmesh_slots::table()). 1 when a mover at start on the
    // given triangle can stand at the target; then mesh and triangle are
    // those at the target. 0 keeps them.
    static int locate_nearest(const NavMeshSlot* slots, int32_t count, NavMesh*& mesh,
                              int32_t& number, int16_t selector, const D3DVECTOR& start,
                              const D3DVECTOR& target, float radius);
    // Height and normal at the target on the current triangle, searching
    // first when forced or unplaced; none: height 0, normal (0, 0, 1).
    static void locate(const NavMeshSlot* slots, int32_t count, D3DVECTOR& normal, float& height,
                       NavMesh*& mesh, int32_t& number, int16_t selector, const D3DVECTOR& start,
                       const D3DVECTOR& target, float radius, uint8_t force);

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
    // The candidates whose boxes touch the 2 × 2 box around the point;
    // false when the mesh has none.
    bool collect_candidates(float x, float y);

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
    // A route in world coordinates over the mesh of a registered slot, with
    // its length: 1 when it is at least 10 long. The list must be empty.
    static int find_world_path(NavMesh* mesh, const D3DVECTOR& start, const D3DVECTOR& destination,
                               float radius, int32_t start_triangle, PathPointList& list,
                               float& length);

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
    int path_line_is_free(int32_t position) const;
    int line_coords(LineKind kind, int32_t position, int32_t& x1, int32_t& y1, int32_t& z1,
                    int32_t& x2, int32_t& y2, int32_t& z2) const;
    // Pick kinds, tried in this order.
    static constexpr int pick_points = 1, pick_path_lines = 2, pick_assist_lines = 4,
                         pick_secondary_lines = 8;
    // The first point or line of the kinds within the radius: its kind's bit
    // and its position, or 0.
    int pick(float radius, float x, float y, int32_t& position, int kinds) const;

    // Lays the points of `in`, moved by the offset, over the triangles from
    // the start triangle: every place a segment crosses an edge becomes a
    // point of `out`, with the surface height there.
    void drape_route(PathPointList& out, const PathPointList& in, int32_t dx, int32_t dy,
                     int32_t start_triangle) const;
    // Walks the points of `in` (moved by the offset into the slot's
    // coordinates) from where they pass the start, on the first mesh of the
    // slot and on into neighbouring slots; each stop (a point reached, a
    // wall met) goes after the destination of `out`, in world coordinates.
    static void follow_route_across_slots(const NavMeshSlot* slots, int32_t count,
                                          int32_t slot_index, int32_t start_triangle,
                                          PathPointList& out, const PathPointList& in, int32_t dx,
                                          int32_t dy, const D3DVECTOR& start, float radius);
};
