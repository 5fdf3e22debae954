// A pathway of the grounds, as the floors use it: its tile grid of 4 x 4
// cells and its price. The grounds subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class Pathway
{
public:
    int32_t number = 0;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<uint8_t> cell_kinds_grid; // one pathway cell kind per cell of its tiles
    int32_t tile_count = 0;

    // Tiles x 40.
    int32_t price() const { return tile_count * 40; }
    void cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty, int32_t& tile_columns,
                      int32_t& tile_rows) const;
    // The pathway in the floor's scene, as the pool's twins; its surface
    // rebuilt for the floor's reflection. The grounds subsystem fills them.
    void activate() {}
    void activate_other() {}
    void load_sliced() {}
    void deactivate() {}
    void refresh_height() {}
    // A free arrival cell on its street edge with the direction into the
    // ground (degrees), and whether a cell lies on that edge; the grounds
    // subsystem fills them, until then there is none.
    bool find_free_cell(int32_t&, int32_t&, int32_t&, int32_t) const { return false; }
    bool at_open_edge(int32_t, int32_t) const { return false; }
    void cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* out, int32_t width,
                    int32_t height) const;
};

// Every pathway, 1-based.
extern PtrArray pathway_array;
