// The graph of roads and walkways of one world sector: nodes are round
// areas where walkers and vehicles stand or turn, links straight corridors
// between two nodes. Read from a sector's ".roa" member or from the text
// form of CreatePathNode / CreatePathLink records; road objects add nodes
// and links at run time. Numbers and pointers stay valid until the graph is
// emptied. Directions, sides and ground distances ignore z.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <vector>

class BlockArray;
class Dynarr;
class Filemem;
class PathNodeList;
class RoutePointList;
class Filetxt;
struct PathLink;

struct PathNodeExtra
{
    float heading;
    float x, y, z;
};

// What a search of the graph keeps in a node.
struct PathNodeSearch
{
    int32_t search_id;
    struct PathNode* parent;
    struct PathNode** children;
    struct PathNode* next; // the open and closed lists' chain
    float position[3];
    int16_t child_count;
    int16_t child_capacity;
    uint8_t spare;
    uint8_t closed;
    int32_t g;
    int32_t f;
    int32_t h;
    int16_t level;
    int16_t highest_level;
};

struct PathNode
{
    int32_t number;
    D3DVECTOR position;
    D3DVECTOR box_min;
    D3DVECTOR box_max;
    int8_t type;
    uint8_t node_set;
    int16_t link_count;
    int16_t link_capacity;
    PathLink** links;
    PathNode** neighbours; // entry i: the node at the other end of links[i]
    PathNodeSearch search;
    float radius;
    int32_t* spawn; // 1 walkers, 2 vehicles; none
    PathNodeExtra* extra;

    void reset();
    void release();
    // Zeroes the search block; the children array is kept for the next search.
    void reset_search();

    // A search reaches the node.
    void begin_search(int32_t id, PathNode* parent);
    // Moves the node from its parent's children to the new parent's.
    void set_parent(PathNode* parent);
    // The costs of the node's search subtree from its own (g + h, or g - h
    // for a flee search).
    void propagate_costs();
    void propagate_flee_costs();
    bool not_worse_than(const PathNode& other) const;
    // The box: the position and radius on all three axes.
    void box_from_radius();
};

struct PathLink
{
    int32_t number;
    PathNode* a;
    PathNode* b;
    float length;
    float width;         // half-width of the corridor
    D3DVECTOR side;      // unit left normal in the ground plane
    D3DVECTOR direction; // unit, A to B, in the ground plane
    uint8_t extra_param;
    int8_t lane_class;
    uint8_t use_count;
    uint8_t intersection_kind;
    int32_t intersection_number;
    int32_t owner;
};

// A best candidate of a nearest-node query: d2 ranks it (to a node's
// position, or to a link's segment on the ground); gap is -1 inside the
// node's circle, 0 inside the link's corridor, else the distance to the
// circle's or the corridor's edge.
struct PathNodeQuery
{
    PathNode* node = nullptr;
    PathLink* link = nullptr;
    float d2 = 0.0f;
    float gap = 0.0f;
};

// A cell of the graph's binary tree of boxes; a leaf holds one node.
struct PathNodeTreeCell
{
    PathNodeTreeCell* parent;
    PathNodeTreeCell* first;
    PathNodeTreeCell* second;
    int32_t axis; // 0 x, 1 y, 2 z
    D3DVECTOR bounds_min;
    D3DVECTOR bounds_max;
    D3DVECTOR centre;
    PathNode* node;

    // A walker of radius r, within 60 of a node's height.
    void find_nearest(const class PathNodesp& graph, const D3DVECTOR& position, float r,
                      PathNodeQuery& query) const;
    // Nodes with spawn value key, at any height.
    void find_nearest_with_key(const class PathNodesp& graph, int32_t key,
                               const D3DVECTOR& position, PathNodeQuery& query) const;
    // Appends the nodes of enabled sets whose leaf's bounds touch the box.
    void collect_in_box(const class PathNodesp& graph, const D3DVECTOR& box_min,
                        const D3DVECTOR& box_max, Dynarr& out) const;
};

float box_distance_sq(const D3DVECTOR& point, const D3DVECTOR& box_min, const D3DVECTOR& box_max);
// In the ground plane; a link whose ends share x and y is as far as A.
float segment_distance_sq_2d(const D3DVECTOR& a, const D3DVECTOR& b, const D3DVECTOR& p);

// The integer ground distance of two positions, wide enough for any two
// and clamped to the 32-bit range.
int32_t ground_distance_int(const D3DVECTOR& a, const D3DVECTOR& b);
// Negative, zero or positive as entry a orders before, with or after b:
// the higher highest level later, then the lower f first.
int32_t compare_search_keys(int32_t f_a, int16_t highest_a, int32_t f_b, int16_t highest_b);

class PathNodesp
{
public:
    static constexpr int32_t node_sets = 20;
    static constexpr int32_t spawn_walker = 1;
    static constexpr int32_t spawn_vehicle = 2;
    static constexpr int32_t roa_node_bytes = 22;
    static constexpr int32_t roa_link_bytes = 27;

    Dynarr* nodes = nullptr;
    Dynarr* links = nullptr;
    BlockArray* tree = nullptr; // the spatial tree, built by the first query
    int32_t search_counter = 0;
    float longest_link = 0.0f;
    uint8_t* node_set_flags = nullptr;

    PathNodesp() = default;
    ~PathNodesp() { free(); }
    PathNodesp(const PathNodesp&) = delete;
    PathNodesp& operator=(const PathNodesp&) = delete;

    void construct();
    void init_lists();

    // 1 when the image was taken; 0 for a damaged one, which adds nothing.
    int read_roa(Filemem& in);
    // 1 when written; 0 after an error (reported through the base library).
    int write_roa(const char* name) const;
    // 1 when read; 0 when the text was refused, which adds nothing.
    int load(Filetxt& in);

    int32_t node_count() const;
    int32_t link_count() const;
    PathNode* get_node(int32_t number) const;
    PathLink* get_link(int32_t number) const;
    int32_t node_position(int32_t number, float& x, float& y, float& z) const;

    int32_t add_node();
    int32_t add_link(PathNode* a, PathNode* b);
    void connect(PathNode* a, PathNode* b, PathLink* link);
    PathLink* find_link(const PathNode* node, const PathNode* other) const;
    int32_t find_link_by_nodes(int32_t a, int32_t b) const;
    PathNode* next_spawn_node(int32_t n, int32_t key) const;
    void set_node_set_enabled(int32_t set, uint8_t flag);
    bool node_set_enabled(const PathNode& node) const
    {
        return node_set_flags && node.node_set < node_sets && node_set_flags[node.node_set] != 0;
    }
    // A walker or vehicle enters or leaves a link; the count stays in 0..255.
    static void use_link(PathLink* link);
    static void release_link(PathLink* link);

    void empty();
    void free();

    // A best-first search from start to goal for a walker of radius r,
    // expanding at most budget nodes: 1 and the whole path, or 0 and the
    // path toward the node nearest the goal (empty when that is the start).
    int search(PathNode* start, PathNode* goal, int32_t id, PathNodeList& list, float r,
               int32_t budget);
    // Attaches both positions to nodes and searches between them.
    int find_node_path(const D3DVECTOR& from, const D3DVECTOR& to, PathNodeList& list, float r,
                       int32_t budget, PathNode** goal);
    // A node at least `distance` farther from the threat than the position,
    // on its far side: 2 found, 1 the best found so far, 0 no start node.
    int find_flee_point(const D3DVECTOR& position, const D3DVECTOR& threat, D3DVECTOR& out,
                        float distance, float r, int32_t budget);
    // The id of a new search.
    int32_t next_search_id();

    // Appends route points from p toward q for a walker of radius r: 1 when
    // the route reaches q's node, 0 otherwise; out is the node it heads for.
    // The points after index first are straightened.
    int find_route(const D3DVECTOR& p, const D3DVECTOR& q, RoutePointList& points, float r,
                   int32_t budget, PathNode** out, int32_t first);
    // The points that keep the walker inside the node circles and link
    // corridors of a node path, on a lane drawn once for the walk.
    void make_route_points(const PathNodeList& path, RoutePointList& points, D3DVECTOR p,
                           D3DVECTOR q, float r, PathNode* start, PathLink* start_link,
                           PathNode* goal);
    // How far a walker gets from x0 along the unit direction d, at most
    // wanted; the width of the last link it followed.
    float free_travel_distance(const D3DVECTOR& x0, const D3DVECTOR& d, float wanted, float r,
                               float* width);

    // The node of the highest number whose ground offset from p, taken as
    // dx * dx + dy * dy in floats, is at most d2; none when there is none.
    // Inside a ground batch a grid of the nodes' ground positions answers,
    // taking in each node added since the last call once; outside one every
    // node is read.
    PathNode* last_node_within(const D3DVECTOR& p, float d2);
    // A ground batch: between begin and end no node moves, so the grid of
    // last_node_within stays true. Batches nest; the grid goes at the end of
    // the outermost one.
    void begin_ground_batch() { ++ground_batches_; }
    void end_ground_batch();

    // The spatial tree goes when nodes or links are added after it was
    // built; the next query builds it again.
    void drop_tree();
    void build_tree();
    void clear_tree();
    // The root cell, or none before the tree is built.
    const PathNodeTreeCell* tree_root() const;

    // The walker query from a start d2 and a gap of 1e9; 0 for none.
    int32_t nearest_node_number(const D3DVECTOR& position, float d2, float walker_radius);
    // The same from d2 1e6 and gap 1000, with the best link (none when the
    // best is a node).
    int32_t nearest_node_for_walker(const D3DVECTOR& position, float walker_radius,
                                    PathLink** link);
    // The spawn-key query over the caller's state, which it updates.
    void nearest_node(int32_t key, const D3DVECTOR& position, float& d2, float& gap,
                      PathNode*& best, PathLink** link);

    // An entry of a search's open list as the searches keep it: the node's
    // key when it went in (highest level, then f, as one unsigned number),
    // and its insertion number. The node's number is kept beside it, so
    // that moving an entry does not read the node.
    struct OpenEntry
    {
        uint64_t key;
        uint32_t order;
        int32_t number;
        PathNode* node;
    };

private:
    // Appends a link record with ends a and b, its direction and side from
    // the width it is given.
    PathLink* append_link(PathNode* a, PathNode* b, float width);
    PathNodeTreeCell* build_cell(PathNode** first, PathNode** end);
    // Drops the nodes and links past these counts (a refused read).
    void truncate(int32_t node_count, int32_t link_count);
    void drop_ground();

    struct GroundGrid;
    GroundGrid* ground_ = nullptr;
    int32_t ground_batches_ = 0;

    // The searches' open heap and each node's place in it (by node number),
    // kept from search to search so that a search allocates nothing.
    std::vector<OpenEntry> open_heap_;
    std::vector<int32_t> open_slots_;
};
