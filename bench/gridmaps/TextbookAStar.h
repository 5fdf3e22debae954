// A textbook A* over a benchmark floor, for comparison with the game's grid
// search: a binary heap with indexed decrease-key, 4 neighbours, the same
// estimate weights and step costs, and no budget.
#pragma once

#include "gridmaps/GridMaps.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace gridmaps {

// Numbers cells as y * width + x and uses that number to index per-cell arrays that are sized once
// and reused by each search. A search pushes the start, then pops the cell with the lowest f until
// the goal comes out or the heap is empty. The heap methods keep where_ in step with heap_, so a
// cheaper route can move a queued cell up in place.
class TextbookAStar
{
public:
    struct Answer
    {
        double cost = -1.0; // -1 when unreachable
        int64_t expansions = 0;
    };

    explicit TextbookAStar(const Map& map)
        : map_(map), g_(cells()), f_(cells()), where_(cells(), -1), stamp_(cells(), 0)
    {}

    // weight 1.001 (1.002 at the start) as the game's search; 1.0 for the
    // plain, admissible search.
    Answer search(int sx, int sy, int gx, int gy, double weight = 1.001)
    {
        // Stamps start at 0 and the first search runs as 1, so a new search sees no cell as
        // touched without clearing the arrays.
        ++search_stamp_;
        heap_.clear();
        const double start_weight = weight == 1.0 ? 1.0 : weight + 0.001;
        const int start = sy * map_.width + sx;
        const int goal = gy * map_.width + gx;
        touch(start);
        g_[start] = 0.0;
        f_[start] = estimate(sx, sy, gx, gy) * start_weight;
        push(start);
        Answer answer;
        while (!heap_.empty()) {
            const int cur = pop();
            // Tested on popping, not on first reaching the goal, because a cheaper route may turn
            // up while it is queued.
            if (cur == goal) {
                answer.cost = g_[cur];
                return answer;
            }
            ++answer.expansions;
            const int x = cur % map_.width, y = cur / map_.width;
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx4[k], ny = y + dy4[k];
                if (nx < 0 || ny < 0 || nx >= map_.width || ny >= map_.height ||
                    !map_.walkable(nx, ny))
                    continue;
                const int n = ny * map_.width + nx;
                const double g = g_[cur] + map_.step_onto(nx, ny);
                const bool seen = touch(n);
                // On a first touch g_[n] still holds an earlier search's value, so it counts only
                // when seen.
                if (seen && g >= g_[n])
                    continue;
                g_[n] = g;
                f_[n] = g + estimate(nx, ny, gx, gy) * weight;
                // A new cell (-1) is pushed, and so is a closed one (-2), which reopens it at its
                // lower cost.
                if (where_[n] >= 0)
                    up(where_[n]);
                else
                    push(n);
            }
        }
        return answer;
    }

private:
    int cells() const { return map_.width * map_.height; }
    static double estimate(int x, int y, int gx, int gy)
    {
        const double dx = x - gx, dy = y - gy;
        return std::sqrt(dx * dx + dy * dy);
    }
    // True when the cell was already seen in this search.
    bool touch(int n)
    {
        if (stamp_[n] == search_stamp_)
            return true;
        stamp_[n] = search_stamp_;
        where_[n] = -1;
        return false;
    }
    void push(int n)
    {
        heap_.push_back(n);
        up(static_cast<int>(heap_.size()) - 1);
    }
    // Moves an entry only towards the root, so f_ must be set before the call and may only have
    // dropped for a queued cell. From slot 5 the parents are 2, then 0.
    void up(int i)
    {
        const int n = heap_[i];
        while (i > 0) {
            const int parent = (i - 1) / 2;
            if (f_[heap_[parent]] <= f_[n])
                break;
            heap_[i] = heap_[parent];
            where_[heap_[i]] = i;
            i = parent;
        }
        heap_[i] = n;
        where_[n] = i;
    }
    int pop()
    {
        const int top = heap_.front();
        where_[top] = -2; // closed
        const int last = heap_.back();
        heap_.pop_back();
        // If top was the only entry, last is top itself, and skipping this keeps its closed mark.
        if (!heap_.empty()) {
            int i = 0;
            const int size = static_cast<int>(heap_.size());
            for (;;) {
                int child = 2 * i + 1;
                if (child >= size)
                    break;
                if (child + 1 < size && f_[heap_[child + 1]] < f_[heap_[child]])
                    ++child;
                if (f_[last] <= f_[heap_[child]])
                    break;
                heap_[i] = heap_[child];
                where_[heap_[i]] = i;
                i = child;
            }
            heap_[i] = last;
            where_[last] = i;
        }
        return top;
    }

    // Must stay declared before the arrays, since cells() reads it while they are sized; the map
    // has to outlive this object.
    const Map& map_;
    std::vector<double> g_;
    std::vector<double> f_;
    std::vector<int> where_; // heap position, -1 not in the heap, -2 closed
    std::vector<uint32_t> stamp_;
    std::vector<int> heap_;
    uint32_t search_stamp_ = 0;
};

} // namespace gridmaps
