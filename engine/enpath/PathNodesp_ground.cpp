// The grid of the nodes' ground positions behind PathNodesp::last_node_within
// in a ground batch: cells of 16 x 16 units in an open-addressed table, each
// the head of a chain through the nodes it holds, newest (highest number)
// first.
#include "enpath/PathNodesp.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double cell_size = 16.0;
constexpr double cell_limit = 1e9; // cells beyond share the border ones
// The most cells a query looks at before it reads every node instead.
constexpr double most_cells = 64.0;

int64_t cell_of(double v)
{
    return static_cast<int64_t>(std::clamp(std::floor(v / cell_size), -cell_limit, cell_limit));
}

uint64_t key_of(int64_t cx, int64_t cy)
{
    return static_cast<uint64_t>(cx) << 32 ^ static_cast<uint32_t>(cy);
}

bool within(float x, float y, const D3DVECTOR& p, float d2)
{
    const float dx = x - p.x, dy = y - p.y;
    return dx * dx + dy * dy <= d2;
}

} // namespace

struct PathNodesp::GroundGrid
{
    struct Entry
    {
        int32_t number;
        float x; // the node's ground position when taken in
        float y;
        int32_t next; // the cell's older entry, -1 none
    };
    struct Slot
    {
        uint64_t key;
        int32_t head; // newest entry, -1 an empty slot
    };

    std::vector<Entry> entries;
    std::vector<Slot> slots{16, Slot{0, -1}};
    size_t used = 0;
    int32_t taken = 0;

    static size_t hash(uint64_t key)
    {
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key ^ key >> 29);
    }
    Slot& slot_of(uint64_t key)
    {
        const size_t mask = slots.size() - 1;
        for (size_t i = hash(key) & mask;; i = (i + 1) & mask)
            if (slots[i].head < 0 || slots[i].key == key)
                return slots[i];
    }
    int32_t head_of(uint64_t key) { return slot_of(key).head; }
    void add(int32_t number, float x, float y)
    {
        if (2 * (used + 1) > slots.size()) {
            std::vector<Slot> old(slots.size() * 2, Slot{0, -1});
            old.swap(slots);
            for (const Slot& s : old)
                if (s.head >= 0)
                    slot_of(s.key) = s;
        }
        Slot& s = slot_of(key_of(cell_of(x), cell_of(y)));
        if (s.head < 0) {
            s.key = key_of(cell_of(x), cell_of(y));
            ++used;
        }
        entries.push_back({number, x, y, s.head});
        s.head = static_cast<int32_t>(entries.size() - 1);
    }
};

void PathNodesp::drop_ground()
{
    delete ground_;
    ground_ = nullptr;
}

void PathNodesp::end_ground_batch()
{
    if (ground_batches_ > 0 && --ground_batches_ == 0)
        drop_ground();
}

PathNode* PathNodesp::last_node_within(const D3DVECTOR& p, float d2)
{
    const int32_t count = node_count();
    auto every_node = [&]() -> PathNode* {
        for (int32_t n = count; n >= 1; --n)
            if (PathNode* node = get_node(n);
                node && within(node->position.x, node->position.y, p, d2))
                return node;
        return nullptr;
    };
    // Only a finite point and distance bound the cells a match can lie in,
    // and only in a batch do the nodes stay where the grid has them.
    if (ground_batches_ == 0 || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(d2))
        return every_node();
    if (!(d2 >= 0.0f))
        return nullptr;
    if (ground_ && ground_->taken > count)
        drop_ground();
    if (!ground_)
        ground_ = new GroundGrid;
    for (int32_t n = ground_->taken + 1; n <= count; ++n) {
        const PathNode* node = get_node(n);
        // A node off the finite plane is within no finite distance.
        if (node && std::isfinite(node->position.x) && std::isfinite(node->position.y))
            ground_->add(n, node->position.x, node->position.y);
    }
    ground_->taken = count;

    // Float rounding of the offsets reaches past the root by far less than
    // this margin.
    const double reach = std::sqrt(static_cast<double>(d2)) * 1.001 + 0.01;
    const int64_t x0 = cell_of(p.x - reach), x1 = cell_of(p.x + reach);
    const int64_t y0 = cell_of(p.y - reach), y1 = cell_of(p.y + reach);
    if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) > most_cells)
        return every_node();
    int32_t best = 0;
    for (int64_t cy = y0; cy <= y1; ++cy)
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int32_t e = ground_->head_of(key_of(cx, cy)); e >= 0;) {
                const GroundGrid::Entry& entry = ground_->entries[static_cast<size_t>(e)];
                if (entry.number <= best)
                    break;
                if (within(entry.x, entry.y, p, d2)) {
                    best = entry.number;
                    break;
                }
                e = entry.next;
            }
    return best ? get_node(best) : nullptr;
}
