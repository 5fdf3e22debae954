// The floor's grid of cells: made from the floor bitmap, its counters
// raised and lowered by what stands on it, and the cell predicates of the
// tile and wall builders.
#include "floors/Floor.h"
#include "floors/FloorTables.h"

#include "en/services/MenuServices.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "win32/MsgBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int minimap_menu = 2;

#pragma pack(push, 1)
// Packed because load_bitmap reads the file's bytes straight into the two header structs. With
// natural alignment the size would move from offset 2 to offset 4 and every later field would be
// read from the wrong place.
struct BitmapFileHeader
{
    uint16_t type;
    uint32_t size;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t pixel_offset;
};
struct BitmapInfoHeader
{
    uint32_t size;
    int32_t width;
    // A bitmap with its top row first has a negative height. load_bitmap wants exactly the floor's
    // height, so only the usual order, bottom row first, is accepted.
    int32_t height;
    uint16_t planes;
    uint16_t bit_count;
    uint32_t compression;
    uint32_t image_size;
    int32_t x_ppm;
    int32_t y_ppm;
    uint32_t colours_used;
    uint32_t colours_important;
};
#pragma pack(pop)
static_assert(sizeof(BitmapFileHeader) == 14 && sizeof(BitmapInfoHeader) == 40);

// The kind of a bitmap colour (red << 16 | green << 8 | blue); 0 for any other.
uint8_t kind_of_colour(uint32_t c)
{
    switch (c) {
    case 0xFFFFFF:
        return FloorGridCell::kind_open;
    case 0x0000FF:
        return FloorGridCell::kind_wall;
    case 0x000000:
        return FloorGridCell::kind_void;
    case 0xFF0000:
        return FloorGridCell::kind_obstacle;
    case 0xFF00FF:
        return FloorGridCell::kind_clear;
    case 0xFFFF00:
        return FloorGridCell::kind_ledge;
    default:
        // Eight neighbouring greens give eight consecutive window kinds: 0x00FF03 becomes
        // kind_window_first + 3. A green outside this range, like any other unlisted colour,
        // silently counts as open.
        if (c >= 0x00FF00 && c <= 0x00FF07)
            return static_cast<uint8_t>(FloorGridCell::kind_window_first + (c - 0x00FF00));
        return FloorGridCell::kind_open;
    }
}

// The rectangle clipped to the grid; false when nothing of it lies inside.
bool clip(const Floor& f, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    // The corners are inclusive and are changed in place: on a grid 100 wide, x from -3 to 120
    // becomes 0 to 99.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, f.width - 1);
    y2 = std::min(y2, f.height - 1);
    // The test for cells is part of the answer, so after true the callers use the cell pointers of
    // the rectangle without testing them again.
    return f.cells && x1 <= x2 && y1 <= y2;
}

// Fields are told apart by their byte and shift. The pool and path states are missing because they
// are written with put and never stepped as counters. The names are string literals, so the
// pointer stays valid after the return.
const char* field_name(FloorGridCell::Field f)
{
    using C = FloorGridCell;
    const struct
    {
        C::Field field;
        const char* name;
    } names[] = {{C::item_cover, "item_cover"},
                 {C::item_block, "item_block"},
                 {C::room_wall, "room_wall"},
                 {C::in_room, "in_room"},
                 {C::door, "door"},
                 {C::window_mark, "window_mark"},
                 {C::lift_door, "lift_door"},
                 {C::area_wall, "area_wall"},
                 {C::area_cover, "area_cover"},
                 {C::units, "units"},
                 {C::reserved, "reserved"},
                 {C::open_rooms, "open_rooms"}};
    for (const auto& n : names)
        if (n.field.byte == f.byte && n.field.shift == f.shift)
            return n.name;
    return "?";
}

// Counter steps of one operation. A raise of a full counter leaves it at
// its maximum, so its twin will later lower it short of what still stands
// on the cell: the operation says so on the debug output, once, naming the
// first such cell.
class CounterSteps
{
public:
    explicit CounterSteps(const Floor& f) : floor_(f) {}
    void step(FloorGridCell& c, FloorGridCell::Field f, bool up, int32_t x, int32_t y)
    {
        // Lowering is never reported; only a raise that finds the counter full is.
        if (!up) {
            c.lower(f);
            return;
        }
        // The raise is tried for every cell, but only the first failure is recorded, so a large
        // rectangle gives one line of output and not one per cell.
        if (!c.raise(f) && !full_) {
            full_ = field_name(f);
            max_ = f.max();
            x_ = x;
            y_ = y;
        }
    }
    void report() const
    {
        if (!full_)
            return;
        char line[160];
        std::snprintf(line, sizeof line,
                      "Floor %d: the %s counter of cell (%d, %d) is full at %d and stays there\n",
                      floor_.number, full_, x_, y_, max_);
        plat::debug_output(line);
    }

private:
    // Held by reference for the message only; the object is a local of a single operation and must
    // not outlive the floor.
    const Floor& floor_;
    // Doubles as the flag that a full counter was met: null means there is nothing to report.
    const char* full_ = nullptr;
    int max_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

// With inside, the cells that lie in at least one room; without it, the cells that lie in none.
// The clear and release methods choose their cells by this.
bool inside_rule(const FloorGridCell& c, bool inside)
{
    return inside ? c.get(FloorGridCell::in_room) != 0 : c.get(FloorGridCell::in_room) == 0;
}

} // namespace

void Floor::request_minimap_redraw()
{
    menu_services().set_refresh(minimap_menu);
}

// The old grid goes first, even when the size is then refused, so after false the floor has no
// grid at all. A side may be 1 to max_side cells long.
bool Floor::alloc_grid()
{
    free_grid();
    if (width <= 0 || height <= 0 || width > max_side || height > max_side)
        return false;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    cells = new FloorGridCell[n];
    // Every counter, state and kind must start at 0: new alone does not promise that, and the
    // flags refreshed next are taken from these cells.
    std::memset(cells, 0, n * sizeof(FloorGridCell));
    refresh_all_cell_flags();
    return true;
}

// May be called without a grid, as alloc_grid does for a new floor. The flags are refreshed after
// cells is null, so they no longer describe the freed grid.
void Floor::free_grid()
{
    delete[] cells;
    cells = nullptr;
    refresh_all_cell_flags();
}

// Makes a fresh grid and gives each cell its kind from one pixel. Once alloc_grid has run the
// previous grid is lost, so any later failure leaves a zeroed grid of the floor's size, not the
// old one. Format failures show a message; a missing or refused size returns false silently.
bool Floor::load_bitmap(Filemem& reader, const char* name)
{
    if (width == 0 || height == 0)
        return false;
    if (!alloc_grid())
        return false;
    const char* shown = name ? name : "";
    BitmapFileHeader fh{};
    BitmapInfoHeader ih{};
    const int32_t member = reader.size();
    if (member < static_cast<int32_t>(sizeof fh + sizeof ih) || !reader.read(&fh, sizeof fh) ||
        !reader.read(&ih, sizeof ih)) {
        error_handler.error_box("The floor bitmap %s is not in 24bits format", shown);
        return false;
    }
    if (ih.bit_count != 24) {
        error_handler.error_box("The floor bitmap %s is not in 24bits format", shown);
        return false;
    }
    if (ih.compression != 0) {
        error_handler.error_box("The floor bitmap %s must be in uncompressed format.", shown);
        return false;
    }
    if (ih.width != width || ih.height != height) {
        error_handler.error_box("The floor bitmap %s does not match with the size of building",
                                shown);
        return false;
    }
    // Every pixel row must lie inside the member.
    const int64_t stride = (static_cast<int64_t>(width) * 3 + 3) / 4 * 4;
    // Rows are padded to a multiple of four bytes: 5 pixels are 15 bytes and take a stride of 16.
    // The sum is done in 64 bits because pixel_offset is any 32-bit value from the file and must
    // not wrap past the test.
    const int64_t end = static_cast<int64_t>(fh.pixel_offset) + stride * height;
    if (end > member) {
        error_handler.error_box("The floor bitmap %s does not match with the size of building",
                                shown);
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(stride * height));
    // The test above bounds the offset and the pixel size by the member's 32-bit size, so neither
    // cast here can lose anything.
    reader.seek(static_cast<int32_t>(fh.pixel_offset), 0);
    if (!reader.read(pixels.data(), static_cast<int32_t>(pixels.size()))) {
        error_handler.error_box("The floor bitmap %s does not match with the size of building",
                                shown);
        return false;
    }
    for (int32_t i = 0; i < height; ++i) {
        // Row i of the file becomes grid row i without a flip. As the file stores its bottom row
        // first, y = 0 is the bottom of the picture.
        const uint8_t* p = pixels.data() + static_cast<size_t>(stride) * static_cast<size_t>(i);
        for (int32_t j = 0; j < width; ++j, p += 3) {
            // A 24-bit pixel is stored blue, green, red, so the bytes 0, 0, 255 make 0xFF0000, an
            // obstacle.
            const uint32_t colour = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            get_grid_cell(j, i)->set_kind(kind_of_colour(colour));
        }
    }
    // The flags are refreshed only when all kinds are set, and after_grid_loaded comes last so
    // that it finds finished cells and flags.
    refresh_all_cell_flags();
    request_minimap_redraw();
    after_grid_loaded();
    return true;
}

// ---- counters

void Floor::step_field(FloorGridCell::Field f, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       bool up)
{
    // A rectangle partly outside steps only its inner cells. A later lowering with the same
    // rectangle clips the same way, so the two stay balanced while the grid keeps its size.
    if (!clip(*this, x1, y1, x2, y2))
        return;
    CounterSteps steps(*this);
    for (int32_t y = y1; y <= y2; ++y) {
        // The cells of a row are adjacent in memory, so one lookup per row is enough and the
        // pointer walks on from there.
        FloorGridCell* c = get_grid_cell(x1, y);
        for (int32_t x = x1; x <= x2; ++x, ++c)
            steps.step(*c, f, up, x, y);
    }
    steps.report();
    refresh_cell_flags(x1, y1, x2, y2);
}

namespace {

// The item's cell flags step item_cover (bit 0) and item_block (bit 1); an
// item without a cell grid, or none, blocks every cell.
void step_item_marks(Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item,
                     bool up)
{
    const Item* it = item_array.get(item);
    CounterSteps steps(f);
    // Here the loops hold the rectangle within the grid themselves, and item_cover is left alone:
    // only item_block is stepped.
    if (!it || !it->has_use_grid()) {
        for (int32_t y = std::max(y1, 0); y <= std::min(y2, f.height - 1); ++y)
            for (int32_t x = std::max(x1, 0); x <= std::min(x2, f.width - 1); ++x)
                steps.step(*f.get_grid_cell(x, y), FloorGridCell::item_block, up, x, y);
        steps.report();
        f.refresh_cell_flags(x1, y1, x2, y2);
        return;
    }
    if (!clip(f, x1, y1, x2, y2))
        return;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            // The state is asked for by floor cell, not by a position within the item. A state of
            // 3 steps both counters, 2 only item_block, and 0 leaves the cell as it is.
            const int v = it->use_state(x, y);
            FloorGridCell* c = f.get_grid_cell(x, y);
            for (const auto& [bit, field] :
                 {std::pair{1, FloorGridCell::item_cover}, std::pair{2, FloorGridCell::item_block}})
                if (v & bit)
                    steps.step(*c, field, up, x, y);
        }
    steps.report();
    f.refresh_cell_flags(x1, y1, x2, y2);
}

} // namespace

void Floor::mark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item)
{
    step_item_marks(*this, x1, y1, x2, y2, item, true);
    request_minimap_redraw();
}

// Reads the item's cell flags anew, so it must run while the item still exists and gives the same
// states as when it was marked. Otherwise other counters are lowered than were raised, and marks
// stay behind.
void Floor::unmark_item_cells(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t item)
{
    step_item_marks(*this, x1, y1, x2, y2, item, false);
    request_minimap_redraw();
}

// Each use defines a raising method and its lowering twin over an inclusive rectangle. These are
// counts, not flags: a cell under two rooms holds 2, and removing one room leaves 1. Every raise
// therefore needs one lowering with the same rectangle.
#define FLOOR_COUNTER_PAIR(inc, dec, field, redraw)                                                \
    void Floor::inc(int32_t x1, int32_t y1, int32_t x2, int32_t y2)                                \
    {                                                                                              \
        step_field(FloorGridCell::field, x1, y1, x2, y2, true);                                    \
        if (redraw)                                                                                \
            request_minimap_redraw();                                                              \
    }                                                                                              \
    void Floor::dec(int32_t x1, int32_t y1, int32_t x2, int32_t y2)                                \
    {                                                                                              \
        step_field(FloorGridCell::field, x1, y1, x2, y2, false);                                   \
        if (redraw)                                                                                \
            request_minimap_redraw();                                                              \
    }

// The walls and doors ask for a new minimap; the room, area and reservation counts below do not.
FLOOR_COUNTER_PAIR(inc_room_wall_count, dec_room_wall_count, room_wall, true)
FLOOR_COUNTER_PAIR(inc_area_wall_count, dec_area_wall_count, area_wall, true)
FLOOR_COUNTER_PAIR(inc_door_count, dec_door_count, door, true)
FLOOR_COUNTER_PAIR(inc_lift_door_count, dec_lift_door_count, lift_door, true)
FLOOR_COUNTER_PAIR(inc_in_room_count, dec_in_room_count, in_room, false)
FLOOR_COUNTER_PAIR(inc_open_room_count, dec_open_room_count, open_rooms, false)
FLOOR_COUNTER_PAIR(inc_area_cover_count, dec_area_cover_count, area_cover, false)
FLOOR_COUNTER_PAIR(occupy_cells, release_cells, reserved, false)

#undef FLOOR_COUNTER_PAIR

namespace {

// window_mark along the window runs through (x, y), one step of d.
void step_window_run(Floor& f, int32_t x, int32_t y, bool up)
{
    // A start that is outside the grid or is not a window changes nothing and asks for no redraw.
    const FloorGridCell* start = f.get_grid_cell(x, y);
    if (!start || !start->is_window())
        return;
    CounterSteps steps(f);
    // Steps one cell and says whether the run goes on; the grid's edge or the first cell that is
    // no window ends it.
    auto step = [&](int32_t cx, int32_t cy) {
        FloorGridCell* c = f.get_grid_cell(cx, cy);
        if (!c || !c->is_window())
            return false;
        steps.step(*c, FloorGridCell::window_mark, up, cx, cy);
        f.refresh_cell_flag(cx, cy);
        return true;
    };
    // The start cell belongs to both the horizontal and the vertical run and takes two steps, the
    // others one. For windows at x = 3 to 6 marked from 4, cell 4 rises by 2 and cells 3, 5 and 6
    // by 1.
    for (int32_t i = x; step(i, y); ++i) {
    }
    for (int32_t i = x - 1; i >= 0 && step(i, y); --i) {
    }
    for (int32_t j = y; step(x, j); ++j) {
    }
    for (int32_t j = y - 1; j >= 0 && step(x, j); --j) {
    }
    steps.report();
    Floor::request_minimap_redraw();
}

} // namespace

void Floor::mark_window_run(int32_t x, int32_t y)
{
    step_window_run(*this, x, y, true);
}

// Must be given the same start cell as the marking, since that cell was stepped twice; from
// another cell of the run the counts would not cancel out.
void Floor::unmark_window_run(int32_t x, int32_t y)
{
    step_window_run(*this, x, y, false);
}

// ---- unit footprints: a unit's footprint radius is 0, so its own cell

void Floor::mark_unit_footprint(int32_t unit)
{
    Unit* u = unit_array.get_as<Unit>(unit);
    if (!u)
        return;
    int32_t cx = 0;
    int32_t cy = 0;
    world_to_grid(u->position.x, u->position.y, cx, cy);
    CounterSteps steps(*this);
    if (FloorGridCell* c = get_grid_cell(cx, cy))
        steps.step(*c, FloorGridCell::units, true, cx, cy);
    steps.report();
    refresh_cell_flag(cx, cy);
    // The cell is kept on the unit even when it lies outside the grid. The unmarking and moving
    // methods rely on this record, not on the world position.
    u->set_grid_pos(cx, cy);
}

// Lowers the recorded cell, so it is right even if the unit's world position has changed since.
// The record is not reset: a second call would lower the same cell again.
void Floor::unmark_unit_footprint(int32_t unit)
{
    const Unit* u = unit_array.get_as<Unit>(unit);
    if (!u)
        return;
    if (FloorGridCell* c = get_grid_cell(u->cell_x, u->cell_y))
        c->lower(FloorGridCell::units);
    refresh_cell_flag(u->cell_x, u->cell_y);
}

void Floor::move_unit_footprint(int32_t unit, int32_t x, int32_t y)
{
    Unit* u = unit_array.get_as<Unit>(unit);
    if (!u || u->off_floor_cells)
        return;
    // A move within the same cell must not touch the counters; the position is still handed to the
    // unit below.
    if (u->cell_x != x || u->cell_y != y) {
        if (FloorGridCell* c = get_grid_cell(u->cell_x, u->cell_y))
            c->lower(FloorGridCell::units);
        CounterSteps steps(*this);
        if (FloorGridCell* c = get_grid_cell(x, y))
            steps.step(*c, FloorGridCell::units, true, x, y);
        steps.report();
        // The unit still holds its old cell here. Both refreshes have to come before set_grid_pos,
        // or the old cell would keep stale flags.
        refresh_cell_flag(u->cell_x, u->cell_y);
        refresh_cell_flag(x, y);
    }
    u->set_grid_pos(x, y);
}

// ---- pool and pathway states

void Floor::mark_pool_tiles(int32_t pool_number, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Pool* p = pool_sys.get(pool_number);
    const int32_t w = x2 - x1 + 1;
    const int32_t h = y2 - y1 + 1;
    // A pool tile is 8 by 8 cells, and a rectangle that is not whole tiles is refused entirely: x
    // from 16 to 31 is 16 cells, two tiles, while 16 to 30 does nothing.
    if (!p || w <= 0 || h <= 0 || w % 8 != 0 || h % 8 != 0 || !cells)
        return;
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    p->cell_to_tile(x1, y1, tx1, ty1);
    p->cell_to_tile(x2, y2, tx2, ty2);
    // Checking two opposite corners is enough to keep the whole rectangle within the pool's
    // raster.
    if (!p->in_raster(tx1, ty1) || !p->in_raster(tx2, ty2))
        return;
    std::vector<uint8_t> kinds(static_cast<size_t>(w) * static_cast<size_t>(h));
    p->cell_kinds(tx1, ty1, tx2, ty2, kinds.data(), w, h);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            // The pool's raster may reach beyond the floor's grid; such cells are skipped while
            // the others are still written.
            FloorGridCell* c = get_grid_cell(x1 + i, y1 + j);
            if (!c)
                continue;
            const uint8_t k = kinds[static_cast<size_t>(j) * static_cast<size_t>(w) + i];
            // This is a state that replaces the former one, not a count, so marking twice does no
            // harm and the earlier value cannot be brought back.
            c->put(FloorGridCell::pool, k == 2 || k == 3 ? FloorGridCell::pool_deck
                                        : k == 1         ? FloorGridCell::pool_basin
                                                         : FloorGridCell::pool_other);
        }
    refresh_cell_flags(x1, y1, x2, y2);
    request_minimap_redraw();
}

void Floor::mark_path_tiles(int32_t pathway_number, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Pathway* p = pathways.get(pathway_number);
    const int32_t w = x2 - x1 + 1;
    const int32_t h = y2 - y1 + 1;
    // As for pools, but a pathway tile is 4 by 4 cells.
    if (!p || w <= 0 || h <= 0 || w % 4 != 0 || h % 4 != 0 || !cells)
        return;
    int32_t tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
    p->cell_to_tile(x1, y1, tx1, ty1);
    p->cell_to_tile(x2, y2, tx2, ty2);
    if (tx1 < 0 || ty1 < 0 || tx2 >= p->width || ty2 >= p->height)
        return;
    std::vector<uint8_t> kinds(static_cast<size_t>(w) * static_cast<size_t>(h));
    p->cell_kinds(tx1, ty1, tx2, ty2, kinds.data(), w, h);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            FloorGridCell* c = get_grid_cell(x1 + i, y1 + j);
            if (!c)
                continue;
            const uint8_t k = kinds[static_cast<size_t>(j) * static_cast<size_t>(w) + i];
            // Kinds 2 and 3 give state 3, kinds 1 and 4 give state 2. Kind 5 gives state 4, the
            // one state besides 0 with which cell_has_floor_tile still lets the cell keep its
            // floor tile.
            c->put(FloorGridCell::path, k == 2 || k == 3   ? 3u
                                        : k == 1 || k == 4 ? 2u
                                        : k == 5           ? 4u
                                                           : 0u);
        }
    refresh_cell_flags(x1, y1, x2, y2);
    request_minimap_redraw();
}

namespace {

// Writes a state to the cells that pass the room rule. A negative only_from takes any present
// state; otherwise only cells holding exactly that state change.
void set_matching(Floor& f, FloorGridCell::Field field, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2, bool inside, int only_from, uint8_t to)
{
    if (!clip(f, x1, y1, x2, y2))
        return;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            FloorGridCell* c = f.get_grid_cell(x, y);
            if (inside_rule(*c, inside) && (only_from < 0 || c->get(field) == only_from))
                c->put(field, to);
        }
    f.refresh_cell_flags(x1, y1, x2, y2);
}

void reserve_area(Floor& f, FloorGridCell::Field field, int32_t tile, int32_t x1, int32_t y1,
                  int32_t x2, int32_t y2)
{
    const int32_t w = x2 - x1 + 1;
    const int32_t h = y2 - y1 + 1;
    // The size is tested before clip shortens the rectangle. An area 16 wide starting at x = -4 is
    // thus still whole tiles and marks the 12 columns inside the grid.
    if (w <= 0 || h <= 0 || w % tile != 0 || h % tile != 0 || !clip(f, x1, y1, x2, y2))
        return;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            FloorGridCell* c = f.get_grid_cell(x, y);
            // State 1 is the mere reservation. Higher states stay, so reserving over a laid path,
            // with state 2, 3 or 4, does not erase it.
            if (c->get(field) <= 1)
                c->put(field, 1);
        }
    f.refresh_cell_flags(x1, y1, x2, y2);
}

} // namespace

// Resets every pool state of the chosen cells, laid or reserved; release_pool_area takes back only
// reservations.
void Floor::clear_pool_state(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside)
{
    set_matching(*this, FloorGridCell::pool, x1, y1, x2, y2, inside, -1, 0);
    request_minimap_redraw();
}

void Floor::clear_path_state(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside)
{
    set_matching(*this, FloorGridCell::path, x1, y1, x2, y2, inside, -1, 0);
    request_minimap_redraw();
}

void Floor::reserve_pool_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    reserve_area(*this, FloorGridCell::pool, 8, x1, y1, x2, y2);
}

void Floor::reserve_path_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    reserve_area(*this, FloorGridCell::path, 4, x1, y1, x2, y2);
}

// Only cells still at state 1 go back to 0, so whatever was laid on the reserved area in the
// meantime survives.
void Floor::release_pool_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside)
{
    set_matching(*this, FloorGridCell::pool, x1, y1, x2, y2, inside, 1, 0);
}

void Floor::release_path_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool inside)
{
    set_matching(*this, FloorGridCell::path, x1, y1, x2, y2, inside, 1, 0);
}

// ---- predicates of the tile and wall builders

namespace {

// Level 1 keeps its arrival rectangle clear of tiles and walls.
bool in_arrival(const Floor& f, int32_t x, int32_t y)
{
    // On other levels the rectangle is not even looked up, and a floor without a record has none.
    if (f.level != 1)
        return false;
    const FloorRow* r = f.row_record();
    return r && rect_holds(r->arrival_x1, r->arrival_y1, r->arrival_x2, r->arrival_y2, x, y);
}

// True when the open count equals all rooms and areas over the cell: one room and one area need
// open_rooms = 2. A cell under none also matches, 0 = 0, which is why the callers test open_rooms
// for 0 separately.
bool open_rooms_match(const FloorGridCell& c)
{
    const uint8_t open = c.get(FloorGridCell::open_rooms);
    return open == c.get(FloorGridCell::in_room) + c.get(FloorGridCell::area_cover);
}

} // namespace

bool Floor::cell_has_floor_tile(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || in_arrival(*this, x, y) || c->is_window())
        return false;
    if (c->kind() == FloorGridCell::kind_void || c->kind() == FloorGridCell::kind_ledge)
        return false;
    // The inside of a room gets no tile from the floor, but a cell that carries a room wall keeps
    // its tile.
    if (c->get(FloorGridCell::in_room) != 0 && c->get(FloorGridCell::room_wall) == 0)
        return false;
    const uint8_t path = c->get(FloorGridCell::path);
    // Any pool state removes the tile, even a mere reservation; so does any path state but 4.
    return c->get(FloorGridCell::pool) == 0 && (path == 0 || path == 4);
}

// Shares the void, ledge and room rules with the floor tile, but windows, pools, paths and the
// arrival rectangle do not remove a ceiling tile.
bool Floor::cell_has_ceiling_tile(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || c->kind() == FloorGridCell::kind_void || c->kind() == FloorGridCell::kind_ledge)
        return false;
    return !(c->get(FloorGridCell::in_room) != 0 && c->get(FloorGridCell::room_wall) == 0);
}

bool Floor::cell_has_wall_top(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c)
        return false;
    if (c->is_wall() || c->is_window() || c->kind() == FloorGridCell::kind_ledge) {
        // Walls of the bitmap and windows always keep their top. Any other wall cell, or a ledge,
        // loses it once every room and area over it is open, and keeps it while one of several is
        // still closed.
        if (c->get(FloorGridCell::open_rooms) != 0 && c->kind() != FloorGridCell::kind_wall &&
            !c->is_window())
            return !open_rooms_match(*c);
        return true;
    }
    return c->get(FloorGridCell::lift_door) != 0;
}

namespace {

// The side numbers used by both face methods: 0 is +x, 1 is +y, 2 is -x, 3 is -y.
const int32_t side_dx[4] = {1, 0, -1, 0};
const int32_t side_dy[4] = {0, 1, 0, -1};

} // namespace

// The face a cell shows to its neighbour on one side: 0 none, 1 wall, 2 window without a mark, 3
// door, 4 lift door. The order of the tests decides where several apply.
int32_t Floor::wall_face_kind(int32_t x, int32_t y, int32_t side) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || side < 0 || side > 3)
        return 0;
    const int32_t nx = x + side_dx[side];
    const int32_t ny = y + side_dy[side];
    const FloorGridCell* n = get_grid_cell(nx, ny);
    if (!c->is_wall() && !c->is_window()) {
        // Between two lift door cells there is no face; only the side towards a floor cell without
        // a lift door gets one.
        if (c->get(FloorGridCell::lift_door) != 0 && n && n->get(FloorGridCell::lift_door) == 0 &&
            n->is_floor_side())
            return 4;
        return 0;
    }
    // The grid's edge and the arrival rectangle have no face of this sort; cell_has_outer_face
    // answers for them.
    if (!n || in_arrival(*this, nx, ny))
        return 0;
    const bool plain_window = c->is_window() && c->get(FloorGridCell::window_mark) == 0;
    if (n->get(FloorGridCell::in_room) == 0 && n->is_floor_side()) {
        if (c->kind() != FloorGridCell::kind_wall && c->get(FloorGridCell::open_rooms) != 0 &&
            open_rooms_match(*c))
            return 0;
        // Tested before the window, so a cell with a door gives 3 even where it is also a window.
        if (c->get(FloorGridCell::door) != 0)
            return 3;
        return plain_window ? 2 : 1;
    }
    // Past this point the neighbour needs to be open in all its rooms and areas; towards a closed
    // room there is no face.
    if (n->get(FloorGridCell::open_rooms) == 0 || !open_rooms_match(*n))
        return 0;
    if (n->is_floor_side()) {
        if (plain_window)
            return 2;
        if (c->kind() == FloorGridCell::kind_wall || c->get(FloorGridCell::window_mark) != 0 ||
            c->get(FloorGridCell::open_rooms) == 0)
            return 1;
        // The neighbour is fully open; the cell itself decides. With one room and one area over
        // it, open_rooms = 1 still shows a wall, and 2 shows none.
        return open_rooms_match(*c) ? 0 : 1;
    }
    return 0;
}

// Only wall and window cells have an outer face, and only towards the grid's edge, the arrival
// rectangle, a void or a ledge. A lift door alone does not give one.
bool Floor::cell_has_outer_face(int32_t x, int32_t y, int32_t side) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || side < 0 || side > 3 || (!c->is_wall() && !c->is_window()))
        return false;
    const int32_t nx = x + side_dx[side];
    const int32_t ny = y + side_dy[side];
    const FloorGridCell* n = get_grid_cell(nx, ny);
    return !n || in_arrival(*this, nx, ny) || n->kind() == FloorGridCell::kind_void ||
           n->kind() == FloorGridCell::kind_ledge;
}
