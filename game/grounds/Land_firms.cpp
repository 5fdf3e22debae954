// Firms on a land: the footprint of a firm row at a direction, the fit
// tests (the player's, and over a list of plots), the position searches
// along the street sides and the booking of a firm's cells.
#include "build/CObjectAddFirm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "tables/FirmDefTables.h"

#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// i and j are the footprint's minimum corner on the land, direction one of the four whole-degree
// values.
struct Spot
{
    int32_t i, j, direction;
};

// The sides in the order the candidates are collected.
constexpr int32_t side_order[4] = {0, 180, 90, 270};

// Asked before get_cell in the fit tests, which then use the cell pointers without a null check.
bool inside(const Land& l, int32_t i, int32_t j, int32_t fw, int32_t fd)
{
    return i >= 0 && j >= 0 && i + fw <= l.width && j + fd <= l.height;
}

// The code reaches the player only while a firm cursor exists; without one firm_fits still
// answers, just silently.
void refuse(int32_t code, int32_t firm_row)
{
    if (add_firm_cursor) {
        add_firm_cursor->state = code;
        add_firm_cursor->place_help_text(firm_row);
    }
}

// The candidates along a side's edge in edge order, and the edge's length
// of positions minus one.
template <class Accept>
int32_t side_candidates(const Land& l, int32_t firm_row, int32_t direction, Accept accept,
                        std::vector<Spot>& out, size_t limit)
{
    int32_t fw = 0, fd = 0;
    if (!Land::footprint(firm_row, direction, fw, fd))
        return -1;
    // Footprints facing 0 or 180 degrees slide along j, the other two along i.
    const bool along_j = direction == 0 || direction == 180;
    // With a height of 8 and a footprint 3 deep, m is 5 and the positions are 0 to 5. A footprint
    // longer than the edge makes m negative: the loop does not run and find_firm_spot skips the
    // side.
    const int32_t m = along_j ? l.height - fd : l.width - fw;
    // The limit counts everything already in out, not just this side's spots, so callers that
    // share one list across sides share the limit too.
    for (int32_t p = 0; p <= m && out.size() < limit; ++p) {
        Spot s{0, 0, direction};
        // The coordinate across the edge is fixed so that the footprint touches the side
        // on_street_side tests for this direction. It can go negative on a land too narrow, which
        // the fit tests refuse through inside().
        if (direction == 0)
            s.i = l.width - fw, s.j = p;
        else if (direction == 180)
            s.i = 0, s.j = p;
        else if (direction == 90)
            s.i = p, s.j = l.height - fd;
        else
            s.i = p, s.j = 0;
        if (accept(s))
            out.push_back(s);
    }
    return m;
}

} // namespace

bool Land::footprint(int32_t firm_row, int32_t direction, int32_t& fw, int32_t& fd)
{
    const FirmDefRow* r = firm_res.row(firm_row);
    if (!r)
        return false;
    // A quarter turn swaps the sides: a row of 3 x 2 covers 3 x 2 cells at 0 and 180 degrees and 2
    // x 3 at 90 and 270. Other angles are refused with fw and fd untouched.
    if (direction == 0 || direction == 180) {
        fw = r->land_width;
        fd = r->land_height;
        return true;
    }
    if (direction == 90 || direction == 270) {
        fw = r->land_height;
        fd = r->land_width;
        return true;
    }
    return false;
}

bool Land::on_street_side(int32_t i, int32_t j, int32_t fw, int32_t fd, int32_t direction) const
{
    // Tests just the touching edge; the fit tests call inside() first. With a width of 10 and fw
    // 3, direction 0 accepts i = 7, as 7 + 3 - 1 is the last column 9.
    switch (direction) {
    case 0:
        return i + fw - 1 == width - 1;
    case 180:
        return i == 0;
    case 90:
        return j + fd - 1 == height - 1;
    case 270:
        return j == 0;
    default:
        return false;
    }
}

// The tests run from the land as a whole down to its floor cells, and the first to fail decides
// the code shown, so reordering them changes what the player is told. A group not on the land is
// refused without a code.
bool Land::firm_fits(int32_t group, int32_t firm_row, int32_t i, int32_t j, int32_t direction) const
{
    if (!has_group(group))
        return false;
    const FirmDefRow* r = firm_res.row(firm_row);
    const int32_t w = r ? r->land_width : 0;
    const int32_t d = r ? r->land_height : 0;
    // Code 2 means that neither orientation fits the land. A 5 x 3 row on a land 4 wide and 6 high
    // passes, because turned it needs just 3 x 5.
    if (!r || ((w > width || d > height) && (d > width || w > height))) {
        refuse(2, firm_row);
        return false;
    }
    const LandRecord* lr = row();
    int32_t fw = 0, fd = 0;
    // A side without a street gives the same code as a spot away from its side further down.
    if (!lr || !lr->street(direction) || !footprint(firm_row, direction, fw, fd)) {
        refuse(6, firm_row);
        return false;
    }
    if (!inside(*this, i, j, fw, fd)) {
        refuse(5, firm_row);
        return false;
    }
    if (!on_street_side(i, j, fw, fd, direction)) {
        refuse(6, firm_row);
        return false;
    }
    for (int32_t y = j; y < j + fd; ++y)
        for (int32_t x = i; x < i + fw; ++x) {
            const LandCell* c = get_cell(x, y);
            // The cell keeps the low 8 bits of the owner's number, so the group is cut to 8 bits
            // before comparing.
            if (c->group != static_cast<uint8_t>(group) || c->firm != 0) {
                refuse(5, firm_row);
                return false;
            }
        }
    if (firm_blocked(firm_row, i, j, direction)) {
        refuse(4, firm_row);
        return false;
    }
    return true;
}

// Looks at the floor under the footprint rather than at the land cells. Without a land floor or a
// valid footprint nothing can block, so the answer is false.
bool Land::firm_blocked(int32_t firm_row, int32_t i, int32_t j, int32_t direction) const
{
    const Floor* f = land_floor();
    int32_t fw = 0, fd = 0;
    if (!f || !footprint(firm_row, direction, fw, fd))
        return false;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The rectangle includes both ends, hence the - 1 on the far corner and the <= in the loops.
    cell_rect_to_grid(i, j, i + fw - 1, j + fd - 1, x0, y0, x1, y1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            const FloorGridCell* c = f->get_grid_cell(x, y);
            // A missing grid cell blocks as well; path values of 0 and 1 still let a firm stand.
            if (!c || !c->is_free() || c->get(FloorGridCell::path) > 1 ||
                c->kind() == FloorGridCell::kind_clear)
                return true;
        }
    return false;
}

// Books the cells without testing the fit and without reading the group, so the spot has to be
// settled before the call. remove_firm undoes all three steps: cells, floor marks and list entry.
bool Land::place_firm(int32_t, int32_t firm_number, int32_t i, int32_t j, int32_t direction)
{
    const Firm* f = firm_list.get(firm_number);
    int32_t fw = 0, fd = 0;
    if (!f || !footprint(f->firm_row, direction, fw, fd))
        return false;
    for (int32_t y = j; y < j + fd; ++y)
        for (int32_t x = i; x < i + fw; ++x)
            if (LandCell* c = get_cell(x, y))
                c->firm = static_cast<uint16_t>(firm_number);
    if (Floor* floor = land_floor()) {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cell_rect_to_grid(i, j, i + fw - 1, j + fd - 1, x0, y0, x1, y1);
        floor->mark_item_cells(x0, y0, x1, y1, 0);
    }
    add_firm(firm_number);
    return true;
}

// Reads the firm's row and direction from the firm list, so it must run while the firm is still
// there; otherwise it returns with the cells still booked.
void Land::remove_firm(int32_t firm_number)
{
    const Firm* f = firm_list.get(firm_number);
    if (!f)
        return;
    // The firm stores radians, while footprint takes exact quarter turns, so the product is
    // rounded, not cut: 1.5708 gives 90, and -1.5708 gives -90, which becomes 270 below.
    int32_t degrees = static_cast<int32_t>(std::lround(f->direction * 57.29578f)) % 360;
    if (degrees < 0)
        degrees += 360;
    // The corner is found again from the booked cells, starting past the far edge so that the
    // first match lowers it.
    int32_t i0 = width, j0 = height;
    bool any = false;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i)
            if (get_cell(i, j)->firm == firm_number) {
                i0 = std::min(i0, i);
                j0 = std::min(j0, j);
                any = true;
            }
    int32_t fw = 0, fd = 0;
    if (any && footprint(f->firm_row, degrees, fw, fd)) {
        for (int32_t y = j0; y < j0 + fd; ++y)
            for (int32_t x = i0; x < i0 + fw; ++x)
                if (LandCell* c = get_cell(x, y); c && c->firm == firm_number)
                    c->firm = 0;
        // The same rectangle that place_firm marked, provided the firm's direction and row have
        // not changed since.
        if (Floor* floor = land_floor()) {
            int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            cell_rect_to_grid(i0, j0, i0 + fw - 1, j0 + fd - 1, x0, y0, x1, y1);
            floor->unmark_item_cells(x0, y0, x1, y1, 0);
        }
    }
    // The list entry goes even when no cell carried the firm.
    remove_firm_number(firm_number);
}

// The same conditions as firm_fits, but for the player's group and without touching the cursor, so
// find_firm_spot can try many spots quietly.
bool Land::fits_for_player(int32_t firm_row, int32_t i, int32_t j, int32_t direction) const
{
    const LandRecord* lr = row();
    int32_t fw = 0, fd = 0;
    if (!lr || !lr->street(direction) || !footprint(firm_row, direction, fw, fd) ||
        !inside(*this, i, j, fw, fd) || !on_street_side(i, j, fw, fd, direction))
        return false;
    const auto player = static_cast<uint8_t>(group_list.player_group_number);
    for (int32_t y = j; y < j + fd; ++y)
        for (int32_t x = i; x < i + fw; ++x) {
            const LandCell* c = get_cell(x, y);
            if (c->group != player || c->firm != 0)
                return false;
        }
    return !firm_blocked(firm_row, i, j, direction);
}

// Judges by plot number alone: the owner, a firm on the cells and the state of the floor are not
// looked at. It can thus be asked for plots that are not bought yet.
bool Land::fits_on_plots(int32_t firm_row, int32_t i, int32_t j, int32_t direction,
                         const int32_t* plots_list, int32_t plot_list_count) const
{
    const LandRecord* lr = row();
    int32_t fw = 0, fd = 0;
    if (!lr || !lr->street(direction) || !footprint(firm_row, direction, fw, fd) ||
        !inside(*this, i, j, fw, fd) || !on_street_side(i, j, fw, fd, direction))
        return false;
    for (int32_t y = j; y < j + fd; ++y)
        for (int32_t x = i; x < i + fw; ++x) {
            const int32_t p = get_cell(x, y)->plot();
            // A null list refuses every spot, as does an empty one.
            if (!plots_list || std::find(plots_list, plots_list + plot_list_count, p) ==
                                   plots_list + plot_list_count)
                return false;
        }
    return true;
}

bool Land::plots_fit_firm(int32_t firm_row, const int32_t* plots_list,
                          int32_t plot_list_count) const
{
    // A limit of 1 ends the search of a side at its first fitting spot, and the sides after it are
    // not tried.
    std::vector<Spot> spots;
    for (int32_t direction : side_order) {
        side_candidates(
            *this, firm_row, direction,
            [&](const Spot& s) {
                return fits_on_plots(firm_row, s.i, s.j, s.direction, plots_list, plot_list_count);
            },
            spots, 1);
        if (!spots.empty())
            return true;
    }
    return false;
}

bool Land::random_firm_spot(int32_t firm_row, const int32_t* plots_list, int32_t plot_list_count,
                            int32_t& i, int32_t& j, int32_t& direction) const
{
    // One list for all four sides, so max_spots is the total: if side 0 alone yields 100 spots,
    // the other sides cannot be drawn.
    std::vector<Spot> spots;
    for (int32_t d : side_order)
        side_candidates(
            *this, firm_row, d,
            [&](const Spot& s) {
                return fits_on_plots(firm_row, s.i, s.j, s.direction, plots_list, plot_list_count);
            },
            spots, max_spots);
    if (spots.empty())
        return false;
    // The draw serves directly as an index, so it has to lie in 0 to size - 1; the empty list has
    // been turned away before.
    const Spot& s = spots[static_cast<size_t>(misc.random(static_cast<int32_t>(spots.size())))];
    i = s.i;
    j = s.j;
    direction = s.direction;
    return true;
}

// Collects the player's fitting spots side by side, then takes the one nearest the middle of the
// first side in try_order that has any. The outputs are written only on success.
bool Land::find_firm_spot(int32_t firm_row, int32_t& i, int32_t& j, int32_t& direction) const
{
    // Separate lists give each side its own limit of max_side_spots.
    std::vector<Spot> by_side[4];
    int32_t edge[4] = {-1, -1, -1, -1};
    bool any = false;
    for (int32_t k = 0; k < 4; ++k) {
        edge[k] = side_candidates(
            *this, firm_row, side_order[k],
            [&](const Spot& s) { return fits_for_player(firm_row, s.i, s.j, s.direction); },
            by_side[k], max_side_spots);
        any = any || !by_side[k].empty();
    }
    if (!any)
        return false;
    // The middle of an edge first, the higher neighbour before the lower.
    constexpr int32_t try_order[4] = {1, 2, 3, 0}; // 180, 90, 270, 0 degrees
    // These are indices into side_order, not angles; a later side is used only when the earlier
    // ones have no spot.
    for (int32_t k : try_order) {
        const int32_t m = edge[k];
        if (m < 0 || by_side[k].empty())
            continue;
        const int32_t c = m / 2;
        const bool along_j = side_order[k] == 0 || side_order[k] == 180;
        // Steps alternate outwards from the middle: with m = 5 the order is 2, 3, 1, 4, 0, 5. The
        // bound of 2m + 1 is generous enough to reach both ends, and positions off the edge are
        // skipped.
        for (int32_t step = 0; step <= 2 * m + 1; ++step) {
            const int32_t p = step % 2 == 1 ? c + (step + 1) / 2 : c - step / 2;
            if (p < 0 || p > m)
                continue;
            // Not every position has an accepted spot, so the lookup may find nothing and the next
            // step goes on.
            for (const Spot& s : by_side[k])
                if ((along_j ? s.j : s.i) == p) {
                    i = s.i;
                    j = s.j;
                    direction = s.direction;
                    return true;
                }
        }
    }
    return false;
}

// Compares whole land cells, so a rectangle that merely shares a land cell with a firm's bounds
// counts as a hit. At 32 floor cells each, floor cells 40 to 70 become land cells 1 to 2.
bool Land::rect_hits_firm(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    int32_t a0 = 0, b0 = 0, a1 = 0, b1 = 0;
    grid_to_cells(x0, y0, a0, b0);
    grid_to_cells(x1, y1, a1, b1);
    PtrArray& firms_of_game = firm_list.array();
    // Walks the firms of the whole game rather than the land's list; firm_bounds drops those
    // without cells here.
    for (int32_t n = firms_of_game.count(); n >= 1; --n) {
        if (!firm_list.get(n))
            continue;
        int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
        if (!firm_bounds(n, i0, j0, i1, j1))
            continue;
        if (a0 <= i1 && a1 >= i0 && b0 <= j1 && b1 >= j0)
            return true;
    }
    return false;
}
