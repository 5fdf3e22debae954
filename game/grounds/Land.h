// A land place of the town map: its ground cut into land cells of 1024
// world units (32 x 32 floor cells), grouped into plots that groups buy one
// by one. The first purchase builds the land's own firm ("FIRMLAND"), whose
// first outdoor floor carries what stands on the land. A cell knows its
// plot, the group owning it, the firm on it and how many place items cover
// it; the land answers where a firm may stand facing a street. Cell (i, j)
// lies at index i + j x width; the origin is the place box's minimum corner.
#pragma once

#include "ilib/Dynarr.h"
#include "ilib/PtrArray.h"

#include <cstdint>
#include <memory>

class File;
class Floor;
class Item;
class Place;
struct LandRecord;

#pragma pack(push, 1)
struct LandCell
{
    uint8_t plot_bits; // bit 0 in a plot, bits 4..7 the plot number
    uint8_t group;     // low 8 bits of the owner's number; 0 none
    uint16_t firm;     // standing on the cell; 0 none
    uint16_t items;    // place items covering it

    int32_t plot() const { return plot_bits >> 4; }
};
static_assert(sizeof(LandCell) == 6);

struct LandPlot
{
    uint8_t bought;
    uint16_t group;
};
static_assert(sizeof(LandPlot) == 3);

// The saved record; its cells, its plots and its lists (when their slot is
// 1) follow it.
struct LandImage
{
    int32_t land_row;   // 0
    int32_t index;      // 4
    int32_t place;      // 8
    int32_t firm;       // 12
    uint32_t groups;    // 16: 1 while the list exists
    uint32_t firms;     // 20
    uint8_t width;      // 24
    uint8_t height;     // 25
    uint8_t cell_count; // 26
    uint8_t plot_count; // 27
    uint32_t cells;     // 28: slot, 0
    uint32_t plots;     // 32: slot, 0
};
static_assert(sizeof(LandImage) == 36, "a land's record is 36 bytes");
#pragma pack(pop)

class Land
{
public:
    static constexpr int32_t cell_units = 1024;
    static constexpr int32_t grid_cells = 32; // floor cells along a land cell
    static constexpr int32_t list_entry = 32; // bytes of a group or firm entry
    static constexpr int32_t max_spots = 100; // random_firm_spot's candidates
    static constexpr int32_t max_side_spots = 50;

    int32_t land_row = 0;
    int32_t index = 0; // in the land list
    int32_t place = 0;
    int32_t firm = 0; // the land's own firm; 0 while not bought
    std::unique_ptr<Dynarr> groups;
    std::unique_ptr<Dynarr> firms;
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t cell_count = 0;
    uint8_t plot_count = 0;
    std::unique_ptr<LandCell[]> cells;
    std::unique_ptr<LandPlot[]> plots;

    Land() = default;
    ~Land() { destroy(); }
    Land(const Land&) = delete;
    Land& operator=(const Land&) = delete;

    // The cells and plots from the row's grid; false without a grid.
    bool init(int32_t row);
    void destroy();
    // The record, its cells and plots, then its lists; 1 on success.
    int save(File& file) const;
    // A refused image (cells not width x height, a plot number beyond the
    // plots is read as none) leaves the land as it was; 1 on success.
    int load(File& file);
    const LandRecord* row() const;

    // ---- queries and conversions
    Place* get_place() const;
    int32_t owner_firm() const { return firm; }
    Floor* land_floor() const;
    bool is_bought() const { return firm != 0; }
    bool is_land_firm(int32_t n) const { return is_bought() && n == firm; }
    bool owns_floor(int32_t floor) const;
    LandCell* get_cell(int32_t i, int32_t j) const;
    LandCell* get_cell_by_index(int32_t k) const;
    LandPlot* get_plot(int32_t n) const;
    bool has_free_plot() const;
    uint32_t price_per_cell() const;
    // The land's origin: the place box's minimum corner (0, 0 without one).
    void origin(float& x, float& y) const;
    void world_to_cell(float x, float y, int32_t& i, int32_t& j) const;
    void cell_to_world(int32_t i, int32_t j, float& x, float& y) const;
    static void grid_to_cells(int32_t x, int32_t y, int32_t& i, int32_t& j);
    static void cells_to_grid(int32_t i, int32_t j, int32_t& x, int32_t& y);
    static void cell_rect_to_grid(int32_t i0, int32_t j0, int32_t i1, int32_t j1, int32_t& x0,
                                  int32_t& y0, int32_t& x1, int32_t& y1);
    // The smallest rectangle of the plot's or the firm's cells, from
    // (width - 1, height - 1, 0, 0); false for a plot or firm it lacks.
    bool plot_bounds(int32_t plot, int32_t& i0, int32_t& j0, int32_t& i1, int32_t& j1) const;
    bool firm_bounds(int32_t n, int32_t& i0, int32_t& j0, int32_t& i1, int32_t& j1) const;
    // The width and depth in cells of the plot's rectangle; false for a plot
    // the land lacks or one without cells, which has no size or price.
    bool plot_extent(int32_t plot, int32_t& width, int32_t& depth) const;
    int32_t plot_at(float x, float y) const;

    // ---- the groups and firms on the land
    void add_group(int32_t n) { add_to(groups, n); }
    void remove_group(int32_t n) { remove_from(groups.get(), n); }
    bool has_group(int32_t n) const { return find_in(groups.get(), n) != 0; }
    int32_t group_count() const { return groups ? groups->count() : 0; }
    int32_t group_at(int32_t n) const { return entry_at(groups.get(), n); }
    void add_firm(int32_t n) { add_to(firms, n); }
    void remove_firm_number(int32_t n) { remove_from(firms.get(), n); }
    bool has_firm(int32_t n) const { return find_in(firms.get(), n) != 0; }
    int32_t firm_count() const { return firms ? firms->count() : 0; }
    int32_t firm_at(int32_t n) const { return entry_at(firms.get(), n); }

    // ---- plots
    bool plot_is_free(int32_t group, int32_t plot) const;
    void buy();
    void buy_plot(int32_t group, int32_t plot);
    void sell_plot(int32_t group, int32_t plot);
    bool plot_taken_by_other(int32_t group, int32_t plot) const;

    // ---- firms (Land_firms.cpp); directions in whole degrees
    // The footprint of the firm row at the direction: cells along i and j;
    // false for a row it lacks or another direction.
    static bool footprint(int32_t firm_row, int32_t direction, int32_t& fw, int32_t& fd);
    bool firm_fits(int32_t group, int32_t firm_row, int32_t i, int32_t j, int32_t direction) const;
    bool place_firm(int32_t group, int32_t firm_number, int32_t i, int32_t j, int32_t direction);
    void remove_firm(int32_t firm_number);
    bool firm_blocked(int32_t firm_row, int32_t i, int32_t j, int32_t direction) const;
    bool fits_for_player(int32_t firm_row, int32_t i, int32_t j, int32_t direction) const;
    bool fits_on_plots(int32_t firm_row, int32_t i, int32_t j, int32_t direction,
                       const int32_t* plots_list, int32_t plot_list_count) const;
    bool plots_fit_firm(int32_t firm_row, const int32_t* plots_list, int32_t plot_list_count) const;
    bool random_firm_spot(int32_t firm_row, const int32_t* plots_list, int32_t plot_list_count,
                          int32_t& i, int32_t& j, int32_t& direction) const;
    bool find_firm_spot(int32_t firm_row, int32_t& i, int32_t& j, int32_t& direction) const;
    // Whether a rectangle of floor-grid cells overlaps a firm on the land.
    bool rect_hits_firm(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;

    // ---- place items (Land_items.cpp): counted on the cells they cover
    bool can_place_item(int32_t group, const Item& item, const Item* ignored) const;
    bool place_item(int32_t group, const Item& item, const Item* ignored);
    bool item_owner_ok(int32_t group, const Item& item) const;
    void remove_item(int32_t group, const Item& item);

private:
    // The footprint inside the land and touching the direction's side.
    bool on_street_side(int32_t i, int32_t j, int32_t fw, int32_t fd, int32_t direction) const;
    void set_plot_floor_kind(int32_t plot, uint8_t kind) const;
    static void add_to(std::unique_ptr<Dynarr>& list, int32_t n);
    static void remove_from(Dynarr* list, int32_t n);
    static int32_t find_in(const Dynarr* list, int32_t n);
    static int32_t entry_at(const Dynarr* list, int32_t n);
};

// Every land, 1-based; a freed number is taken again at once.
class LandList
{
public:
    LandList();
    ~LandList()
    {
        clear();
        gone = true;
    }
    LandList(const LandList&) = delete;
    LandList& operator=(const LandList&) = delete;

    void init() {}
    // Every land destroyed, the last first.
    void clear();
    // The land of a place whose name is a land row; 0 for none.
    int32_t add_new(int32_t place);
    void remove(int32_t n);
    Land* get(int32_t n) const { return list_.get_as<Land>(n); }
    int32_t count() const { return list_.count(); }
    // A land of the row for the place, without looking the name up (the
    // save game, tests); its number, 0 when the row has no grid.
    int32_t add_for_row(int32_t place, int32_t row);
    // The lands' section of a saved game (LandList_save.cpp); a load
    // empties the list first. 1 on success.
    int save(File& file) const;
    int load(File& file);

private:
    // Places may outlive the list at the program's end; they then have
    // nothing to remove.
    static inline bool gone = false;
    PtrArray list_;
};

extern LandList land_list;
