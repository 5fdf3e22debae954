/*
 * Owns the nodes and links of a path graph and ties them together: a link points at its two end
 * nodes, and connect enters it on both ends beside the neighbour it leads to. Numbers are places
 * in the two lists, counted from 1, with 0 for none. The lists must exist before add_node and
 * add_link, which otherwise return 0. Adding a node or link drops the spatial tree, which
 * describes the graph as it was before. empty deletes the contents but keeps the lists and set
 * flags; free gives those up too.
 */
#include "enpath/PathNodesp.h"

#include "enpath/BlockArray.h"
#include "ilib/Dynarr.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A ground-plane vector made unit length; a zero one stays zero.
D3DVECTOR unit_2d(float x, float y)
{
    const float len = std::sqrt(x * x + y * y);
    // Two nodes at the same ground point give length zero, and dividing by it would spread NaN
    // into directions and sides.
    if (len == 0.0f)
        return {0.0f, 0.0f, 0.0f};
    return {x / len, y / len, 0.0f};
}

// Room for one more entry, doubling: road objects add a sector's nodes and
// links one at a time, thousands of them.
void make_room(Dynarr& list)
{
    // Doubling alone would stay at a capacity of 0, so the step sets a minimum: with a step of 20,
    // 0 grows to 20 and 200 grows to 400.
    if (list.count() >= list.capacity())
        list.set_capacity(std::max(2 * list.capacity(), list.capacity() + list.grow_step()));
}

template <class T> T* entry(const Dynarr* list, int32_t number)
{
    if (!list)
        return nullptr;
    void* slot = list->element(number);
    return slot ? *static_cast<T**>(slot) : nullptr;
}

} // namespace

// Clears the pointers without freeing them, so it suits only a new node or one already released.
void PathNode::reset()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

void PathNode::release()
{
    mem_free(links);
    mem_free(neighbours);
    mem_free(search.children);
    delete spawn;
    spawn = nullptr;
    delete extra;
    extra = nullptr;
}

void PathNode::reset_search()
{
    PathNode** children = search.children;
    const int16_t capacity = search.child_capacity;
    search = {};
    search.children = children;
    search.child_capacity = capacity;
}

void PathNode::box_from_radius()
{
    box_min = {position.x - radius, position.y - radius, position.z - radius};
    box_max = {position.x + radius, position.y + radius, position.z + radius};
}

// Overwrites the pointers without freeing what they held, so the graph must hold nothing when this
// runs.
void PathNodesp::construct()
{
    nodes = nullptr;
    links = nullptr;
    tree = nullptr;
    search_counter = 0;
    longest_link = 0.0f;
    node_set_flags = nullptr;
}

void PathNodesp::init_lists()
{
    // Each piece is made only when absent, so a second call keeps the graph. Flags of 1 start
    // every set enabled.
    if (!node_set_flags) {
        node_set_flags = static_cast<uint8_t*>(MEM_GET(node_sets));
        std::memset(node_set_flags, 1, node_sets);
    }
    if (!nodes)
        nodes = new Dynarr(sizeof(PathNode*), 20, 200);
    if (!links)
        links = new Dynarr(sizeof(PathLink*), 20, 200);
}

int32_t PathNodesp::node_count() const
{
    return nodes ? nodes->count() : 0;
}

int32_t PathNodesp::link_count() const
{
    return links ? links->count() : 0;
}

PathNode* PathNodesp::get_node(int32_t number) const
{
    return entry<PathNode>(nodes, number);
}

PathLink* PathNodesp::get_link(int32_t number) const
{
    return entry<PathLink>(links, number);
}

int32_t PathNodesp::node_position(int32_t number, float& x, float& y, float& z) const
{
    const PathNode* n = get_node(number);
    if (!n)
        return 0;
    x = n->position.x;
    y = n->position.y;
    z = n->position.z;
    return number;
}

// The node is zeroed apart from its number; the caller fills in position and radius and then the
// box.
int32_t PathNodesp::add_node()
{
    if (!nodes)
        return 0;
    auto* node = new PathNode;
    node->reset();
    make_room(*nodes);
    const int32_t number = nodes->add(&node);
    node->number = number;
    drop_tree();
    return number;
}

PathLink* PathNodesp::append_link(PathNode* a, PathNode* b, float width)
{
    auto* link = new PathLink{};
    make_room(*links);
    link->number = links->add(&link);
    link->a = a;
    link->b = b;
    link->width = width;
    link->direction = unit_2d(b->position.x - a->position.x, b->position.y - a->position.y);
    // The left normal is normalised again, so the width's size drops out: from (0, 0) to (3, 4)
    // the direction is (0.6, 0.8) and, for a positive width, the side is (-0.8, 0.6). A zero width
    // leaves a zero side.
    link->side = unit_2d(-link->direction.y * width, link->direction.x * width);
    drop_tree();
    return link;
}

int32_t PathNodesp::add_link(PathNode* a, PathNode* b)
{
    if (!links || !a || !b)
        return 0;
    PathLink* link = append_link(a, b, std::min(a->radius, b->radius));
    const float dx = a->position.x - b->position.x;
    const float dy = a->position.y - b->position.y;
    const float dz = a->position.z - b->position.z;
    link->length = std::sqrt(dx * dx + dy * dy + dz * dz);
    link->lane_class = 1;
    connect(a, b, link);
    return link->number;
}

void PathNodesp::connect(PathNode* a, PathNode* b, PathLink* link)
{
    auto attach = [link](PathNode* node, PathNode* other) {
        // Both arrays share one capacity and one index, so they must grow and fill together.
        if (node->link_count >= node->link_capacity) {
            node->link_capacity = static_cast<int16_t>(node->link_capacity + 8);
            node->links = mem_resize(node->links, node->link_capacity);
            node->neighbours = mem_resize(node->neighbours, node->link_capacity);
        }
        node->links[node->link_count] = link;
        node->neighbours[node->link_count] = other;
        ++node->link_count;
    };
    attach(a, b);
    attach(b, a);
}

// Matches only a link that runs from node to other; find_link_by_nodes takes either direction.
PathLink* PathNodesp::find_link(const PathNode* node, const PathNode* other) const
{
    if (!node)
        return nullptr;
    for (int16_t i = 0; i < node->link_count; ++i) {
        PathLink* l = node->links[i];
        if (l && l->a == node && l->b == other)
            return l;
    }
    return nullptr;
}

int32_t PathNodesp::find_link_by_nodes(int32_t a, int32_t b) const
{
    for (int32_t i = 1; i <= link_count(); ++i) {
        const PathLink* l = get_link(i);
        const int32_t na = l->a ? l->a->number : 0;
        const int32_t nb = l->b ? l->b->number : 0;
        if ((na == a && nb == b) || (na == b && nb == a))
            return i;
    }
    return 0;
}

// Searches round from the entry after n, and n itself is not tested: with n 3 of 5 nodes the order
// is 4, 5, 1, 2. An n of 0 goes through the whole list once.
PathNode* PathNodesp::next_spawn_node(int32_t n, int32_t key) const
{
    const int32_t count = node_count();
    auto matches = [&](int32_t i) {
        const PathNode* node = get_node(i);
        return node && node->spawn && *node->spawn == key && node_set_enabled(*node);
    };
    for (int32_t i = std::max(1, n + 1); i <= count; ++i)
        if (matches(i))
            return get_node(i);
    for (int32_t i = 1; i < n && i <= count; ++i)
        if (matches(i))
            return get_node(i);
    return nullptr;
}

// set counts from 1 here while a node's node_set counts from 0: set 3 switches the nodes whose
// node_set is 2.
void PathNodesp::set_node_set_enabled(int32_t set, uint8_t flag)
{
    if (node_set_flags && set >= 1 && set <= node_sets)
        node_set_flags[set - 1] = flag;
}

void PathNodesp::use_link(PathLink* link)
{
    if (link && link->use_count < 255)
        ++link->use_count;
}

void PathNodesp::release_link(PathLink* link)
{
    if (link && link->use_count > 0)
        --link->use_count;
}

// Links go before nodes because each link still reads its end nodes, and newest first so that the
// link being removed is the last on both ends.
void PathNodesp::truncate(int32_t keep_nodes, int32_t keep_links)
{
    while (link_count() > keep_links) {
        PathLink* l = get_link(link_count());
        // A refused read appended its links last on both ends.
        for (PathNode* end : {l->a, l->b})
            if (end && end->link_count > 0 && end->links[end->link_count - 1] == l)
                --end->link_count;
        delete l;
        links->remove(link_count());
    }
    while (node_count() > keep_nodes) {
        PathNode* n = get_node(node_count());
        n->release();
        delete n;
        nodes->remove(node_count());
    }
    drop_ground();
}

void PathNodesp::drop_tree()
{
    if (!tree)
        return;
    tree->free();
    delete tree;
    tree = nullptr;
}

void PathNodesp::empty()
{
    for (int32_t i = node_count(); i >= 1; --i) {
        PathNode* n = get_node(i);
        n->release();
        delete n;
    }
    // A link stands in the arrays of both its ends, so links are deleted from the graph's list,
    // where each stands once.
    for (int32_t i = 1; i <= link_count(); ++i)
        delete get_link(i);
    if (nodes)
        nodes->clear(1);
    if (links)
        links->clear(1);
    drop_tree();
    drop_ground();
}

void PathNodesp::free()
{
    empty();
    delete nodes;
    nodes = nullptr;
    delete links;
    links = nullptr;
    mem_free(node_set_flags);
}
