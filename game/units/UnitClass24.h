// The town walker: a unit that walks the road graph of its world sector
// from node to node along its links, at a lateral offset drawn once, counts
// itself in the use count of the link it walks, waits before a link of kind
// 0 or less that does not continue the group and extra value of the link it
// came along, and notes since when it is out of view for the road traffic.
#pragma once

#include "units/UnitWithBlock.h"

#include "d3d9/D3D9Types.h"

#include <cstdint>

class PathNodesp;
class SceneSector;
struct PathLink;

#pragma pack(push, 1)
struct UnitClass24Block
{
    int32_t previous_node;   // 0 none
    int32_t current_node;    // the node it stands at or walks from
    int32_t next_node;       // 0 none chosen
    int32_t link;            // from the current to the next node
    int32_t lateral_offset;  // -100..100: percent of the link's width off its centre line
    float out_of_view_since; // game time; 0 while drawn
    int16_t link_uses;       // link uses it holds
    uint8_t reclaim_pending; // the use must be registered again (after a load)
};
#pragma pack(pop)
static_assert(sizeof(UnitClass24Block) == 27, "walker blocks are 27 bytes");

class UnitClass24 final : public UnitWithBlock<UnitClass24Block>
{
public:
    ~UnitClass24() override { deinit(); }

    void deinit() override;
    void init(int32_t type, int32_t sql) override;
    int process() override { return 1; }
    // The road step in place of the path wait step.
    int path_wait_step() override { return walk_step(); }
    // The frame's draw: camera in the context.
    void update_held(void* context) override { frame_update(context); }
    // The block with no reclaim pending: a load sets it whatever the file
    // holds, so a walker saved just after a load writes what it did before.
    int save(File& file) override;
    // The block as stored; the link use is registered again at the next step.
    int load(File& file) override;

    int walk_step();
    void frame_update(void* camera);
    // n: 0 previous, 1 current, 2 next; n.
    int32_t set_part(int32_t n, int32_t node);
    void restart_route();
    void clear_route();
    void take_link_use();
    void release_link_use();
    void reclaim_link_use();
    // A link of kind k leaving the current node, not back to the previous
    // one, at random: its node, the link in *link; 0 for none.
    int32_t pick_link(int32_t previous, int32_t current, int32_t k, int32_t* link) const;
    D3DVECTOR link_point() const;
    int32_t nearest_node(const D3DVECTOR& point) const;
    bool holds_link_use() const { return block.link_uses > 0; }
    // The road graph of its world sector; none without.
    PathNodesp* road_graph() const;

private:
    // The link of two nodes of the graph, a to b; none.
    PathLink* link_between(int32_t a, int32_t b) const;
    void face(const D3DVECTOR& p);
};
