// Detours for a walking unit whose next cell is taken: a short new path
// from its cell to a free point farther along its walk, planned with tests
// that refuse occupied cells. The caller sets `grid` to its floor's path
// grid around its calls.
#pragma once

#include "enpath/GridPath.h"

class DetourPlanner
{
public:
    // What plan_detour did.
    enum : int
    {
        detour_none = 0,     // nothing to detour to
        detour_refused = 3,  // no acceptable detour
        detour_replaced = 5, // the path is now the detour
    };

    static DetourPlanner& instance();
    static void free();

    GridPath* grid = nullptr;

    // The walker's disc of radius r around a, leaving out the disc around c
    // where it stands: mode 0 needs walkable, unoccupied cells; 1 to 4 pool
    // rims; any other mode accepts every cell.
    bool disc_free(GridCell a, GridCell c, int32_t r, int32_t mode) const;
    bool cell_occupied(GridCell cell, int32_t mode) const;
    // 2 clear, 3 the next cell itself is occupied, 0 (modes 1 to 4) or 1 the
    // floor blocks the step.
    int classify_segment(GridCell next, GridCell current, int32_t r, int32_t mode) const;
    int plan_detour(GridCell at, int32_t r, int32_t mode, GridPathResult& path);

private:
    DetourPlanner() = default;
};
