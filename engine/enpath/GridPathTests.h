// The functions a grid path request may carry: estimates, step costs and
// the passable tests of each kind of walker. Every test reads cells through
// GridPath::current and answers false when no grid is current.
//
// A test looks at the square of half-size h = trunc(width / 2) around the
// cell stepped onto, clipped to the grid; cells within h of the request's
// src are exempt, so a walker's own footprint at its start never blocks it.
// The box tests (the "_free" ones) cover both the from and the to squares
// and refuse occupied cells.
#pragma once

#include "enpath/GridPath.h"

float gridpath_distance(const GridPathNode& from, const GridPathNode& to,
                        const GridPathRequest& request);
// 1.0 straight, 1.41 diagonal; doubled onto a PATH_STATE2 cell.
float gridpath_step_cost(const GridPathNode& from, const GridPathNode& to,
                         const GridPathRequest& request);
bool gridpath_region_any(const GridPathNode& from, const GridPathNode& to,
                         const GridPathRequest& request);

bool gridpath_walkable(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request);
bool gridpath_pool_rim(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request);
bool gridpath_outside_rooms(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request);
bool gridpath_inside_room(const GridPathNode& from, const GridPathNode& to,
                          const GridPathRequest& request);
bool gridpath_in_water(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request);
bool gridpath_dry(const GridPathNode& from, const GridPathNode& to, const GridPathRequest& request);
bool gridpath_dry_off_path(const GridPathNode& from, const GridPathNode& to,
                           const GridPathRequest& request);

bool gridpath_walkable_free(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request);
bool gridpath_outside_rooms_free(const GridPathNode& from, const GridPathNode& to,
                                 const GridPathRequest& request);
bool gridpath_inside_room_free(const GridPathNode& from, const GridPathNode& to,
                               const GridPathRequest& request);
bool gridpath_in_water_free(const GridPathNode& from, const GridPathNode& to,
                            const GridPathRequest& request);
bool gridpath_dry_free(const GridPathNode& from, const GridPathNode& to,
                       const GridPathRequest& request);
bool gridpath_dry_off_path_free(const GridPathNode& from, const GridPathNode& to,
                                const GridPathRequest& request);

// No request selects these.
bool gridpath_unoccupied(const GridPathNode& from, const GridPathNode& to,
                         const GridPathRequest& request);
// Keeps a search inside the 25-cell blocks of src and dst.
bool gridpath_same_blocks(const GridPathNode& from, const GridPathNode& to,
                          const GridPathRequest& request);
float gridpath_step_cost_wide(const GridPathNode& from, const GridPathNode& to,
                              const GridPathRequest& request);
float gridpath_clearance_cost(const GridPathNode& from, const GridPathNode& to,
                              const GridPathRequest& request);
// The compass angle of a step in 45-degree steps, 0 toward +x; equal cells 270.
int gridpath_direction_angle(GridCell from, GridCell to);

// True when a walker may go straight from a to b under the request's
// passable test; a diagonal step needs both cells beside the corner.
bool gridpath_line_clear(GridCell a, GridCell b, const GridPathRequest& request);
