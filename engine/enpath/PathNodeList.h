// A node path over a road graph, handed from the searches to the walkers.
// Position 0 is the start; positions 1..count run from the step after the
// start to the goal end. The list does not own its nodes: it is invalid
// once the graph is emptied.
#pragma once

#include <cstdint>

class Dynarr;
struct PathNode;

class PathNodeList
{
public:
    PathNodeList() { init(); }
    ~PathNodeList() { release(); }
    PathNodeList(const PathNodeList&) = delete;
    PathNodeList& operator=(const PathNodeList&) = delete;

    void init();
    void release();
    // The start, and the goal as the only stored node.
    void set_ends(PathNode* start, PathNode* goal);
    // Stores the node as position 1; the others move up by one.
    void append(PathNode* node);
    void set_goal(PathNode* node);
    void remove_at(int32_t position);
    // Removes every stored node; the start and the storage stay.
    void clear_stored();
    int32_t count() const;
    PathNode* node_at(int32_t position) const;
    PathNode* start() const { return start_; }

private:
    Dynarr* stored_ = nullptr; // goal end first
    PathNode* start_ = nullptr;
};
