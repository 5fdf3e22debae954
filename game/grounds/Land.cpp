/*
 * Keeps lands as grids of cells grouped into numbered plots that groups buy and sell. init builds
 * the grid from a land row and load restores it from a saved image; get_cell and get_plot then
 * return null for anything out of range. Buying a plot marks the plot and its cells and then opens
 * the floor of the land's own firm, which buy creates if the land has none yet. Plots, firms and
 * list positions count from 1 with 0 for none, while cell coordinates count from 0. Land cells are
 * the unit between world positions and the finer floor grid.
 */
#include "grounds/Land.h"

#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/SavedImage.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/GroundTables.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "tables/FirmDefTables.h"

#include "ilib/File.h"

#include <algorithm>
#include <cstring>

LandList land_list;

namespace {

PtrArray::Kind land_kind()
{
    // The third callback writes the array's number into the land, which is how a Land knows its
    // own index.
    return PtrArray::Kind{[]() -> void* { return new Land(); },
                          [](void* l) { delete static_cast<Land*>(l); },
                          [](void* l, int32_t n) { static_cast<Land*>(l)->index = n; }};
}

// Below the origin a cell number goes one further down.
int32_t floor_div(float d, float size)
{
    // The cast truncates toward zero, so half a cell below the origin would give 0 and pass for
    // the first cell. One less makes it -1, which get_cell refuses.
    const auto i = static_cast<int32_t>(d / size);
    return d < 0.0f ? i - 1 : i;
}

} // namespace

// ---- set-up

bool Land::init(int32_t r)
{
    // The old grid goes first, so a row without a grid leaves a land of zero cells and plots, not
    // the previous one. land_row is set even then. Place and firm are not touched.
    destroy();
    land_row = r;
    const LandRecord* lr = land_res.row(r);
    const LandGridRecord* g = lr ? land_grid_res.row(lr->land_grid) : nullptr;
    if (!g)
        return false;
    width = g->width;
    height = g->height;
    cell_count = g->area;
    plot_count = g->group_count;
    cells = std::make_unique<LandCell[]>(cell_count);
    plots = std::make_unique<LandPlot[]>(plot_count);
    std::memset(cells.get(), 0, sizeof(LandCell) * cell_count);
    std::memset(plots.get(), 0, sizeof(LandPlot) * plot_count);
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            int32_t v = land_grid_res.value_at(lr->land_grid, i, j);
            // A number no plot has would index past the plots.
            if (v > plot_count)
                v = 0;
            // The plot number sits in the upper four bits, with bit 0 set for a cell that belongs
            // to a plot: plot 3 gives 1 + 48 = 49, no plot gives 0.
            if (LandCell* c = get_cell(i, j))
                c->plot_bits = static_cast<uint8_t>((v != 0 ? 1 : 0) + 16 * v);
        }
    return true;
}

// The counts go to 0 together with the arrays, since loops here run up to the counts and index
// without a null test.
void Land::destroy()
{
    cells.reset();
    plots.reset();
    groups.reset();
    firms.reset();
    width = height = cell_count = plot_count = 0;
}

const LandRecord* Land::row() const
{
    return land_res.row(land_row);
}

// ---- the saved image

int Land::save(File& file) const
{
    // The two lists are written as 1 or 0 for present or absent. Cells, plots, groups and firms
    // follow in the order load reads them.
    const LandImage image{land_row,         index,           place, firm,
                          groups ? 1u : 0u, firms ? 1u : 0u, width, height,
                          cell_count,       plot_count,      0u,    0u};
    if (!file.write(&image, sizeof image))
        return 0;
    if (cell_count && !file.write(cells.get(), static_cast<int32_t>(sizeof(LandCell)) * cell_count))
        return 0;
    if (plot_count && !file.write(plots.get(), static_cast<int32_t>(sizeof(LandPlot)) * plot_count))
        return 0;
    if (groups && !saved_image::save_list(file, *groups))
        return 0;
    if (firms && !saved_image::save_list(file, *firms))
        return 0;
    return 1;
}

int Land::load(File& file)
{
    constexpr const char* name = "land";
    LandImage image{};
    if (!saved_image::read(file, &image, sizeof image, name))
        return 0;
    // get_cell computes i + j * width and checks it against the cell count, so the two must agree
    // for each coordinate to have a cell.
    if (image.cell_count != int32_t(image.width) * image.height)
        return saved_image::refuse(name, "cell count");
    // A plot number has four bits in a cell, so 15 is the highest that fits: 16 * 15 + 1 = 241.
    if (!saved_image::check(image.groups, 0, 1, name, "group list") ||
        !saved_image::check(image.firms, 0, 1, name, "firm list") ||
        !saved_image::check(image.plot_count, 0, 15, name, "plot count"))
        return 0;
    auto new_cells = std::make_unique<LandCell[]>(image.cell_count);
    auto new_plots = std::make_unique<LandPlot[]>(image.plot_count);
    if (image.cell_count &&
        !saved_image::read(file, new_cells.get(),
                           static_cast<int32_t>(sizeof(LandCell)) * image.cell_count, name))
        return 0;
    if (image.plot_count &&
        !saved_image::read(file, new_plots.get(),
                           static_cast<int32_t>(sizeof(LandPlot)) * image.plot_count, name))
        return 0;
    std::unique_ptr<Dynarr> new_groups, new_firms;
    if (image.groups) {
        new_groups = std::make_unique<Dynarr>(list_entry, 30);
        if (!saved_image::read_list(file, *new_groups, list_entry, 0, name))
            return 0;
    }
    if (image.firms) {
        new_firms = std::make_unique<Dynarr>(list_entry, 30);
        if (!saved_image::read_list(file, *new_firms, list_entry, 0, name))
            return 0;
    }
    // A plot number no plot has would index past the plots.
    for (int32_t k = 0; k < image.cell_count; ++k)
        if (new_cells[static_cast<size_t>(k)].plot() > image.plot_count)
            new_cells[static_cast<size_t>(k)].plot_bits = 0;
    // Everything has been read and checked into locals by now. A failure further up returns with
    // the land unchanged, so keep new reads above this point.
    land_row = image.land_row;
    index = image.index;
    place = image.place;
    firm = image.firm;
    width = image.width;
    height = image.height;
    cell_count = image.cell_count;
    plot_count = image.plot_count;
    cells = std::move(new_cells);
    plots = std::move(new_plots);
    groups = std::move(new_groups);
    firms = std::move(new_firms);
    return 1;
}

// ---- queries

Place* Land::get_place() const
{
    return place_list.get(place);
}

// Null until the land is bought, because the floor belongs to the firm that buy creates.
Floor* Land::land_floor() const
{
    const Firm* f = is_bought() ? firm_list.get(firm) : nullptr;
    return f ? f->get_outdoor_floor(1) : nullptr;
}

// The bought test comes first so that a floor without a firm does not match a land without one.
bool Land::owns_floor(int32_t n) const
{
    const Floor* f = floor_list.get(n);
    return is_bought() && f && f->firm == firm;
}

LandCell* Land::get_cell(int32_t i, int32_t j) const
{
    if (i < 0 || j < 0 || i >= width || j >= height)
        return nullptr;
    // The coordinates are tested separately above because an i beyond the width would otherwise
    // give a valid index in the next row.
    return get_cell_by_index(i + j * width);
}

LandCell* Land::get_cell_by_index(int32_t k) const
{
    return cells && k >= 0 && k < cell_count ? &cells[static_cast<size_t>(k)] : nullptr;
}

LandPlot* Land::get_plot(int32_t n) const
{
    return plots && n >= 1 && n <= plot_count ? &plots[static_cast<size_t>(n - 1)] : nullptr;
}

bool Land::has_free_plot() const
{
    for (int32_t n = 1; n <= plot_count; ++n)
        if (!get_plot(n)->bought)
            return true;
    return false;
}

uint32_t Land::price_per_cell() const
{
    const LandRecord* r = row();
    return r ? r->price_per_cell : 0;
}

void Land::origin(float& x, float& y) const
{
    const Place* p = get_place();
    x = p ? p->box_min.x : 0.0f;
    y = p ? p->box_min.y : 0.0f;
}

void Land::world_to_cell(float x, float y, int32_t& i, int32_t& j) const
{
    float ox = 0.0f, oy = 0.0f;
    origin(ox, oy);
    i = floor_div(x - ox, static_cast<float>(cell_units));
    j = floor_div(y - oy, static_cast<float>(cell_units));
}

void Land::cell_to_world(int32_t i, int32_t j, float& x, float& y) const
{
    float ox = 0.0f, oy = 0.0f;
    origin(ox, oy);
    x = static_cast<float>(i * cell_units) + ox;
    y = static_cast<float>(j * cell_units) + oy;
}

void Land::grid_to_cells(int32_t x, int32_t y, int32_t& i, int32_t& j)
{
    // Division truncates toward zero, so a small negative x gives 0 and needs the extra step down
    // to stay off cell 0.
    i = x / grid_cells - (x < 0 ? 1 : 0);
    j = y / grid_cells - (y < 0 ? 1 : 0);
}

void Land::cells_to_grid(int32_t i, int32_t j, int32_t& x, int32_t& y)
{
    x = i * grid_cells;
    y = j * grid_cells;
}

void Land::cell_rect_to_grid(int32_t i0, int32_t j0, int32_t i1, int32_t j1, int32_t& x0,
                             int32_t& y0, int32_t& x1, int32_t& y1)
{
    x0 = i0 * grid_cells;
    y0 = j0 * grid_cells;
    // Both ends are inclusive: the far edge is the start of the next land cell less one, so
    // neighbouring rectangles do not overlap.
    x1 = (i1 + 1) * grid_cells - 1;
    y1 = (j1 + 1) * grid_cells - 1;
}

namespace {

// Widens the bounds by every cell the test takes; the number of cells taken.
template <typename Takes>
int32_t widen_to_cells(const Land& l, Takes takes, int32_t& i0, int32_t& j0, int32_t& i1,
                       int32_t& j1)
{
    // The caller's start values are widened, not reset, so the caller decides what the bounds look
    // like when no cell matches. The returned count tells that case apart for certain.
    int32_t n = 0;
    for (int32_t j = 0; j < l.height; ++j)
        for (int32_t i = 0; i < l.width; ++i)
            if (takes(*l.get_cell(i, j))) {
                i0 = std::min(i0, i);
                j0 = std::min(j0, j);
                i1 = std::max(i1, i);
                j1 = std::max(j1, j);
                ++n;
            }
    return n;
}

auto of_plot(int32_t plot)
{
    return [plot](const LandCell& c) { return c.plot() == plot; };
}

} // namespace

// True means the plot number exists, not that it has cells. A plot without cells on a land four
// columns wide leaves i0 = 3 and i1 = 0, which set_plot_floor_kind checks for.
bool Land::plot_bounds(int32_t plot, int32_t& i0, int32_t& j0, int32_t& i1, int32_t& j1) const
{
    i0 = width - 1;
    j0 = height - 1;
    i1 = j1 = 0;
    if (!get_plot(plot))
        return false;
    widen_to_cells(*this, of_plot(plot), i0, j0, i1, j1);
    return true;
}

bool Land::plot_extent(int32_t plot, int32_t& w, int32_t& d) const
{
    w = d = 0;
    if (!get_plot(plot))
        return false;
    // The bounds' start values cannot tell an empty plot on a land of one
    // column (or none) from a plot of one cell, so the cells are counted.
    int32_t i0 = width, j0 = height, i1 = -1, j1 = -1;
    if (widen_to_cells(*this, of_plot(plot), i0, j0, i1, j1) == 0)
        return false;
    // Bounds are inclusive, so columns 1 to 3 make a width of 3 and a single cell makes 1.
    w = i1 - i0 + 1;
    d = j1 - j0 + 1;
    return true;
}

bool Land::firm_bounds(int32_t n, int32_t& i0, int32_t& j0, int32_t& i1, int32_t& j1) const
{
    i0 = width - 1;
    j0 = height - 1;
    i1 = j1 = 0;
    // 0 marks a cell without a firm; letting it through would return the bounds of the unbuilt
    // cells.
    if (n == 0 || !has_firm(n))
        return false;
    widen_to_cells(
        *this, [n](const LandCell& c) { return c.firm == n; }, i0, j0, i1, j1);
    return true;
}

int32_t Land::plot_at(float x, float y) const
{
    int32_t i = 0, j = 0;
    world_to_cell(x, y, i, j);
    const LandCell* c = get_cell(i, j);
    return c ? c->plot() : 0;
}

// ---- group and firm lists

void Land::add_to(std::unique_ptr<Dynarr>& list, int32_t n)
{
    if (!list)
        list = std::make_unique<Dynarr>(list_entry, 30);
    // A number is kept once, so a single remove_from takes it out completely.
    if (find_in(list.get(), n))
        return;
    uint8_t entry[list_entry] = {};
    std::memcpy(entry, &n, sizeof n);
    list->add(entry);
}

void Land::remove_from(Dynarr* list, int32_t n)
{
    if (const int32_t k = find_in(list, n))
        list->remove(k);
}

// Returns the position counted from 1, so 0 can mean not found and remove_from can test the result
// directly.
int32_t Land::find_in(const Dynarr* list, int32_t n)
{
    if (!list)
        return 0;
    for (int32_t k = list->count(); k >= 1; --k)
        if (entry_at(list, k) == n)
            return k;
    return 0;
}

int32_t Land::entry_at(const Dynarr* list, int32_t n)
{
    const void* e = list ? list->element(n) : nullptr;
    int32_t v = 0;
    if (e)
        std::memcpy(&v, e, sizeof v);
    return v;
}

// ---- plots

bool Land::plot_is_free(int32_t, int32_t plot) const
{
    const LandPlot* p = get_plot(plot);
    return p && !p->bought;
}

// Does nothing on a land already bought. The firm number is stored only after firm_list returns a
// firm for it, so the earlier returns leave the land unbought.
void Land::buy()
{
    if (is_bought())
        return;
    Town* t = town_array.current_town();
    const Place* p = get_place();
    if (!t || !p)
        return;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    cell_to_world(0, 0, x0, y0);
    // Cell (width, height) is one past the last, so its low corner is the land's far corner.
    // Halving the sums puts the firm in the middle: for four columns, two cells from the edge.
    cell_to_world(width, height, x1, y1);
    const int32_t n = t->add_duzav(firm_res.find("FIRMLAND"), group_list.player_group(), place,
                                   (x0 + x1) / 2.0f, (y0 + y1) / 2.0f, p->get_position().z, 0.0f);
    Firm* f = firm_list.get(n);
    if (!f)
        return;
    firm = n;
    f->rebuild_entrances();
    f->activate();
}

// Changes the whole bounding rectangle, not just cells with the plot's number, so it depends on
// plots being rectangular. Without a land firm there is no floor and nothing happens. The flags
// are refreshed once, after the last cell has its new kind.
void Land::set_plot_floor_kind(int32_t plot, uint8_t kind) const
{
    Floor* f = land_floor();
    int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    if (!f || !plot_bounds(plot, i0, j0, i1, j1) || i0 > i1 || j0 > j1)
        return;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cell_rect_to_grid(i0, j0, i1, j1, x0, y0, x1, y1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (FloorGridCell* c = f->get_grid_cell(x, y))
                c->set_kind(kind);
    f->refresh_cell_flags(x0, y0, x1, y1);
}

// The land itself must be bought before the floor step, since land_floor returns null without a
// firm. Buying any plot therefore buys the land, and a later plot reuses the same firm.
void Land::buy_plot(int32_t group, int32_t plot)
{
    LandPlot* p = get_plot(plot);
    if (!p)
        return;
    p->bought = 1;
    p->group = static_cast<uint16_t>(group);
    if (!is_bought())
        buy();
    for (int32_t k = 0; k < cell_count; ++k)
        if (cells[static_cast<size_t>(k)].plot() == plot)
            cells[static_cast<size_t>(k)].group = static_cast<uint8_t>(group);
    set_plot_floor_kind(plot, FloorGridCell::kind_open);
    add_group(group);
}

void Land::sell_plot(int32_t group, int32_t plot)
{
    LandPlot* p = get_plot(plot);
    if (!p)
        return;
    p->bought = 0;
    p->group = 0;
    for (int32_t k = 0; k < cell_count; ++k)
        if (cells[static_cast<size_t>(k)].plot() == plot)
            cells[static_cast<size_t>(k)].group = 0;
    set_plot_floor_kind(plot, FloorGridCell::kind_void);
    // The group stays listed while it still holds another plot. The sold plot was cleared above,
    // so it does not count: a group with plots 1 and 2 stays after selling 1 and leaves after
    // selling 2.
    for (int32_t n = 1; n <= plot_count; ++n)
        if (get_plot(n)->bought && get_plot(n)->group == group)
            return;
    remove_group(group);
}

// True only when the asking group is itself listed on this land. A group without a plot here gets
// false even for a plot someone else owns.
bool Land::plot_taken_by_other(int32_t group, int32_t plot) const
{
    const LandPlot* p = get_plot(plot);
    return has_group(group) && p && p->bought && p->group != group;
}

// ---- the list

LandList::LandList() : list_(30, 0, land_kind()) {}

void LandList::clear()
{
    list_.free();
}

// The land row is found by the place's name. A place without a matching row gets no land and the
// result is 0.
int32_t LandList::add_new(int32_t place)
{
    const Place* p = place_list.get(place);
    const int32_t row = p ? land_res.find(p->name) : 0;
    return row ? add_for_row(place, row) : 0;
}

int32_t LandList::add_for_row(int32_t place, int32_t row)
{
    const int32_t n = list_.add_new();
    Land* l = get(n);
    if (!l)
        return 0;
    // init keeps the place, so it can be set first. The result of init is not passed on: a row
    // without a grid still takes a number in the list, with zero cells.
    l->place = place;
    l->init(row);
    return n;
}

void LandList::remove(int32_t n)
{
    // The get test makes removing an unknown number a no-op, and nothing is removed once gone is
    // set.
    if (!gone && get(n))
        list_.remove(n);
}
