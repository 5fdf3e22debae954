// Activity 62: a walk on a firm's outdoor floor from pathway tile to
// pathway tile, ahead of the guest at a pleasant distance and away from
// routes that cross other walkers', with a rest on a bench now and then.
// Its hook plans the next leg shortly before the current one ends, so that
// the walk goes on without a stop.
#include "activities/Stroll.h"
#include "activities/ActivityFrame.h"
#include "activities/AwaySteps.h"
#include "activities/GuestActivityTable.h"
#include "activities/RoomPastimes.h"
#include "floors/Floor.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameSys.h"
#include "ilib/Angle8.h"
#include "ilib/Misc.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int32_t bench_type = 225;
constexpr int32_t seat_type = 327;
constexpr int32_t walk_depth = 8;
constexpr int32_t fallback_tries = 100;
constexpr float good_enough = 0.95f;
constexpr float hook_reach = 16.0f;

bool cell_free(const Floor& f, int32_t x, int32_t y)
{
    const FloorGridCell* c = f.get_grid_cell(x, y);
    return c && c->is_free();
}

bool walking(const Unit& u)
{
    return u.order_queue && u.order_queue->current.type == ORDER_WALK;
}

bool walker_of(const Unit& u, const UnitGuest& g)
{
    return &u != &g && u.firm == g.firm && u.floor == g.floor && walking(u);
}

StrollLeg leg_of(const Unit& u, const Floor& f)
{
    StrollLeg l{u.cell_x, u.cell_y, 0, 0};
    f.world_to_grid(static_cast<float>(u.order_queue->current.p[0]),
                    static_cast<float>(u.order_queue->current.p[1]), l.x1, l.y1);
    return l;
}

// The walking units of each firm and floor, listed at the first stroll
// step of a tick: 100 strollers then read their floor's walkers instead of
// every unit each. Each entry keeps the cell of the walk target it last
// turned into a cell, with what that depended on.
struct Walker
{
    int32_t unit;
    int32_t p0 = 0, p1 = 0;
    const Floor* floor = nullptr;
    float floor_x = 0.0f, floor_y = 0.0f, floor_direction = 0.0f;
    int32_t x1 = 0, y1 = 0;

    StrollLeg leg(const Unit& u, const Floor& f)
    {
        const Order& o = u.order_queue->current;
        if (floor != &f || p0 != o.p[0] || p1 != o.p[1] || floor_x != f.position.x ||
            floor_y != f.position.y || floor_direction != f.direction) {
            const StrollLeg l = leg_of(u, f);
            floor = &f, p0 = o.p[0], p1 = o.p[1];
            floor_x = f.position.x, floor_y = f.position.y, floor_direction = f.direction;
            x1 = l.x1, y1 = l.y1;
        }
        return {u.cell_x, u.cell_y, x1, y1};
    }
};

} // namespace

// The listed walkers of one firm and floor as the first stroller of a tick
// that reads them through the squares found them, and for each square of
// the floor's cells the legs that a walk of at most reach cells through it
// can meet: a walk meets a leg, when it does not run along its line, where
// both are less than 4 apart, so within reach + 4 of the leg's start.
struct StrollSharedLegs
{
    static constexpr int32_t square = 8;
    static constexpr int32_t reach = 40;
    // Beyond 4 apart, with room for the rounding of the scores.
    static constexpr double apart = 4.5;
    static constexpr double hair = 1e-6;
    // Legs and walks within this many cells of the floor's first corner on
    // both axes take the squares, their products then fitting in 32 bits.
    static constexpr int32_t span = 8192;

    bool made = false;
    const Floor* floor = nullptr;
    float floor_x = 0.0f, floor_y = 0.0f, floor_direction = 0.0f;
    int32_t width = 0, height = 0;
    // Per listed walker: the unit and its leg when it walked then.
    std::vector<const Unit*> units;
    std::vector<StrollLeg> legs;
    // The walkers that walked then, laid out for the strollers' check of
    // what changed since: each read at once, not through the unit.
    struct Mark
    {
        const Unit* unit;
        const Order* order;
        // The unit's cell and walk target then, each pair of fields as one
        // word; its firm and floor are checked against the guest's.
        uint64_t cell, target;
        uint32_t index;
        // The leg is too far off for the squares.
        uint32_t far;
    };
    std::vector<Mark> marks;
    // Per mark its leg's start and way, none for a far one; eight marks of
    // padding follow the last.
    std::vector<int32_t> mark_x0, mark_y0, mark_way_x, mark_way_y;
    // The listed walkers that did not walk then.
    std::vector<uint32_t> idle;
    // Per mark, in the order of unit numbers: its walker's number, its leg
    // and the first of its squares' keys (square and band) in keys, which
    // end with the next mark's. Most walkers keep their cell from one tick
    // to the next: the next make takes the squares of a leg that stayed,
    // on a floor of the same size, instead of finding them again.
    std::vector<int32_t> mark_unit;
    std::vector<StrollLeg> mark_leg;
    std::vector<uint32_t> keys_begin, keys;
    // Per square its first lane and lane count; per lane the leg's start,
    // way, the way's length and its walker's mark. Eight
    // lanes of padding follow the last.
    int32_t cols = 0, rows = 0;
    std::vector<uint32_t> first, count;
    // A square's lanes come in bands by how far the leg's start lies from
    // the square. A leg crowds a walk only where both reach their crossing
    // less than 4 apart, so in the square of the crossing the leg's start
    // lies less than 4 farther from it than the walk's start: a walk reads
    // a square's bands only that far out. Per square and band the end of
    // its lanes.
    static constexpr int32_t bands = 12;
    static constexpr double band = 4.0;
    static constexpr double slack = 0.01;
    std::vector<uint32_t> band_end;
    // Cells and ways of at most twice the span fit 16 bits.
    std::vector<int16_t> start_x, start_y, way_x, way_y;
    std::vector<int32_t> leg;
    std::vector<float> way_len;

    bool fits(const Floor& f) const
    {
        return made && floor == &f && floor_x == f.position.x && floor_y == f.position.y &&
               floor_direction == f.direction && width == f.width && height == f.height;
    }
    bool on_grid(int32_t x, int32_t y) const
    {
        return cols > 0 && x >= 0 && y >= 0 && x < width && y < height;
    }
    // The box of the square in column c and row r, widened by a hair.
    static void box(int32_t c, int32_t r, double& x0, double& y0, double& x1, double& y1)
    {
        x0 = static_cast<double>(c) * square - hair;
        y0 = static_cast<double>(r) * square - hair;
        x1 = x0 + square + 2 * hair, y1 = y0 + square + 2 * hair;
    }
    // The distance from (x, y) to the nearest point of that square.
    static double nearest(int32_t c, int32_t r, double x, double y)
    {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        box(c, r, x0, y0, x1, y1);
        const double nx = std::max({x0 - x, x - x1, 0.0}), ny = std::max({y0 - y, y - y1, 0.0});
        // In floats: the bands' slack is far wider than their rounding.
        return std::sqrt(static_cast<float>(nx * nx + ny * ny));
    }
    // The last band a walk reads in a square, by the squared length of the
    // walk or the squared distance to the square's farthest point,
    // whichever is less: the lesser of the bands of the two.
    static size_t band_reached(double squared)
    {
        const float out = std::sqrt(static_cast<float>(squared)) + 4.0f + static_cast<float>(slack);
        return static_cast<size_t>(std::min(float(bands - 1), out / float(band)));
    }
    static double farthest(int32_t c, int32_t r, double x, double y)
    {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        box(c, r, x0, y0, x1, y1);
        const double fx = std::max(x - x0, x1 - x), fy = std::max(y - y0, y1 - y);
        return fx * fx + fy * fy;
    }
    // The lanes of square q up to the end of band b.
    uint32_t lanes_to(size_t q, size_t b) const { return band_end[q * bands + b] - first[q]; }
    // Every square whose closed cells the segment touches, and a few next to
    // them that it passes within a hair of, roughly in the order of the way
    // from (x0, y0), until visit (the square, its column and row) returns
    // false.
    template <class Visit>
    void squares(double x0, double y0, double x1, double y1, Visit visit) const
    {
        constexpr double side = square;
        // The squares of the floor's cells: a point before the first one
        // counts for the first, whichever way it is rounded.
        const auto at = [](double v, int32_t last) {
            return std::clamp(static_cast<int32_t>(std::clamp(v, -1.0, 1e9)), 0, last);
        };
        const double ylo = std::min(y0, y1), yhi = std::max(y0, y1);
        const int32_t r0 = at((ylo - hair) / side, rows - 1);
        const int32_t r1 = at((yhi + hair) / side, rows - 1);
        const bool up = y1 >= y0, right = x1 >= x0;
        const double k = y1 != y0 ? (x1 - x0) / (y1 - y0) : 0.0;
        for (int32_t n = 0; n <= r1 - r0; ++n) {
            const int32_t r = up ? r0 + n : r1 - n;
            double xa = x0, xb = x1;
            if (y1 != y0) {
                const double ya = std::max(ylo, r * side - hair);
                const double yb = std::min(yhi, (r + 1) * side + hair);
                xa = x0 + (ya - y0) * k, xb = x0 + (yb - y0) * k;
            }
            const double xlo = std::min(xa, xb), xhi = std::max(xa, xb);
            const int32_t c0 = at((xlo - hair) / side, cols - 1);
            const int32_t c1 = at((xhi + hair) / side, cols - 1);
            for (int32_t m = 0; m <= c1 - c0; ++m) {
                const int32_t c = right ? c0 + m : c1 - m;
                if (!visit(static_cast<size_t>(r) * static_cast<size_t>(cols) +
                               static_cast<size_t>(c),
                           c, r))
                    return;
            }
        }
    }
    // The part [t0, t1] of the way from (x, y) by (wx, wy) that lies in the
    // box from (bx0, by0) to (bx1, by1) widened by a hair; false when none.
    static bool clip(double x, double y, double wx, double wy, double bx0, double by0, double bx1,
                     double by1, double& t0, double& t1)
    {
        const double p[4] = {-wx, wx, -wy, wy};
        const double q[4] = {x - bx0 + hair, bx1 + hair - x, y - by0 + hair, by1 + hair - y};
        for (int32_t k = 0; k < 4; ++k) {
            if (p[k] == 0.0) {
                if (q[k] < 0.0)
                    return false;
                continue;
            }
            const double r = q[k] / p[k];
            if (p[k] < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
        return t0 <= t1;
    }
    // The part of the leg's way from its start where a walk can meet it,
    // cut to the floor's cells; false when none of it lies there.
    bool reach_of(const StrollLeg& l, double& x0, double& y0, double& x1, double& y1) const
    {
        const double wx = double(l.x1) - l.x0, wy = double(l.y1) - l.y0;
        const double way = std::sqrt(wx * wx + wy * wy);
        double t0 = 0.0, t1 = way > 0.0 ? (reach + apart) / way : 0.0;
        if (!clip(l.x0, l.y0, wx, wy, 0.0, 0.0, width - 1, height - 1, t0, t1))
            return false;
        x0 = l.x0 + t0 * wx, y0 = l.y0 + t0 * wy;
        x1 = l.x0 + t1 * wx, y1 = l.y0 + t1 * wy;
        return true;
    }
};

namespace {

struct WalkerLists
{
    bool made = false;
    uint32_t stamp = 0;
    int32_t unit_count = -1;
    std::unordered_map<uint64_t, std::vector<Walker>> lists;
    std::unordered_map<uint64_t, StrollSharedLegs> shared;

    static uint64_t key(int32_t firm, int32_t floor)
    {
        return (uint64_t(uint32_t(firm)) << 32) | uint32_t(floor);
    }
    void refresh()
    {
        const uint32_t now = game_sys.total_game_time;
        if (made && stamp == now && unit_count == unit_array.count())
            return;
        made = true;
        stamp = now;
        unit_count = unit_array.count();
        for (auto& [k, v] : lists)
            v.clear();
        for (auto& [k, v] : shared)
            v.made = false;
        // Units of one firm and floor tend to come together.
        uint64_t last_key = 0;
        std::vector<Walker>* last = nullptr;
        for (int32_t n = 1; n <= unit_count; ++n)
            if (const Unit* u = unit_array.get(n); u && walking(*u)) {
                const uint64_t k = key(u->firm, u->floor);
                if (!last || k != last_key)
                    last = &lists[k], last_key = k;
                last->push_back(Walker{n});
            }
    }
    std::vector<Walker>* find(int32_t firm, int32_t floor)
    {
        const auto it = lists.find(key(firm, floor));
        return it == lists.end() ? nullptr : &it->second;
    }
};

WalkerLists walker_lists;

// Two neighbouring 32-bit fields of a record, read as one word: the check
// of the listed walkers compares them a pair at a time.
uint64_t pair_at(const void* record, size_t offset)
{
    uint64_t v = 0;
    std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
    return v;
}

static_assert(offsetof(UnitFields, floor) == offsetof(UnitFields, firm) + 4);
static_assert(offsetof(UnitFields, cell_y) == offsetof(UnitFields, cell_x) + 4);

uint64_t place_of(const Unit& u)
{
    return pair_at(static_cast<const UnitFields*>(&u), offsetof(UnitFields, firm));
}
uint64_t cell_of(const Unit& u)
{
    return pair_at(static_cast<const UnitFields*>(&u), offsetof(UnitFields, cell_x));
}
uint64_t target_of(const Order& o)
{
    return pair_at(&o, offsetof(Order, p));
}

bool same_leg(const StrollLeg& a, const StrollLeg& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool near_floor(int64_t v)
{
    return v >= -StrollSharedLegs::span && v <= StrollSharedLegs::span;
}

void make_shared(StrollSharedLegs& s, std::vector<Walker>& walkers, const Floor& f)
{
    s.made = true;
    s.floor = &f;
    s.floor_x = f.position.x, s.floor_y = f.position.y, s.floor_direction = f.direction;
    // The last make's squares hold for this one on a floor of its size.
    const bool same_size = s.width == f.width && s.height == f.height;
    s.width = f.width, s.height = f.height;
    const size_t n = walkers.size();
    s.units.assign(n, nullptr);
    s.legs.assign(n, StrollLeg{});
    s.marks.clear();
    s.idle.clear();
    for (size_t i = 0; i < n; ++i) {
        const Unit* u = unit_array.get(walkers[i].unit);
        s.units[i] = u;
        if (!u || !walking(*u)) {
            s.idle.push_back(static_cast<uint32_t>(i));
            continue;
        }
        const Order& o = u->order_queue->current;
        const StrollLeg l = walkers[i].leg(*u, f);
        s.legs[i] = l;
        const bool far =
            !near_floor(l.x0) || !near_floor(l.y0) || !near_floor(l.x1) || !near_floor(l.y1);
        s.marks.push_back({u, &o, cell_of(*u), target_of(o), static_cast<uint32_t>(i), far});
    }
    const size_t marked = s.marks.size(), padded_marks = (marked + 7) / 8 * 8;
    for (std::vector<int32_t>* v : {&s.mark_x0, &s.mark_y0, &s.mark_way_x, &s.mark_way_y})
        v->assign(padded_marks, 0);
    for (size_t k = 0; k < marked; ++k)
        if (const StrollSharedLegs::Mark& m = s.marks[k]; !m.far) {
            const StrollLeg& l = s.legs[m.index];
            s.mark_x0[k] = l.x0, s.mark_y0[k] = l.y0;
            s.mark_way_x[k] = l.x1 - l.x0, s.mark_way_y[k] = l.y1 - l.y0;
        }
    const bool fits = f.width > 0 && f.height > 0 && f.width <= StrollSharedLegs::span &&
                      f.height <= StrollSharedLegs::span;
    s.cols = fits ? (f.width + StrollSharedLegs::square - 1) / StrollSharedLegs::square : 0;
    s.rows = fits ? (f.height + StrollSharedLegs::square - 1) / StrollSharedLegs::square : 0;
    const size_t squares = static_cast<size_t>(s.cols) * static_cast<size_t>(s.rows);
    s.first.assign(squares, 0);
    s.count.assign(squares, 0);
    s.band_end.assign(squares * StrollSharedLegs::bands, 0);
    // Each leg's squares, then the legs square by square.
    static std::vector<std::pair<uint32_t, uint32_t>> entries;
    entries.clear();
    static std::vector<float> way_lengths;
    way_lengths.assign(marked, 0.0f);
    static std::vector<int32_t> old_unit;
    static std::vector<StrollLeg> old_leg;
    static std::vector<uint32_t> old_begin, old_keys;
    old_unit.swap(s.mark_unit), old_leg.swap(s.mark_leg);
    old_begin.swap(s.keys_begin), old_keys.swap(s.keys);
    if (!same_size)
        old_unit.clear();
    s.mark_unit.clear(), s.mark_leg.clear(), s.keys_begin.clear(), s.keys.clear();
    size_t old = 0;
    for (size_t i = 0; i < marked; ++i) {
        const StrollSharedLegs::Mark& m = s.marks[i];
        const StrollLeg& l = s.legs[m.index];
        const int32_t unit = walkers[m.index].unit;
        s.mark_unit.push_back(unit);
        s.mark_leg.push_back(l);
        s.keys_begin.push_back(static_cast<uint32_t>(s.keys.size()));
        while (old < old_unit.size() && old_unit[old] < unit)
            ++old;
        if (old < old_unit.size() && old_unit[old] == unit && same_leg(old_leg[old], l)) {
            const uint32_t end = old + 1 < old_begin.size()
                                     ? old_begin[old + 1]
                                     : static_cast<uint32_t>(old_keys.size());
            s.keys.insert(s.keys.end(), old_keys.begin() + old_begin[old], old_keys.begin() + end);
        } else {
            double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
            if (m.far || !s.reach_of(l, x0, y0, x1, y1))
                continue;
            s.squares(x0, y0, x1, y1, [&](size_t q, int32_t c, int32_t r) {
                const auto b = static_cast<size_t>(
                    std::min<double>(StrollSharedLegs::bands - 1,
                                     s.nearest(c, r, l.x0, l.y0) / StrollSharedLegs::band));
                s.keys.push_back(static_cast<uint32_t>(q * StrollSharedLegs::bands + b));
                return true;
            });
        }
        const int64_t wx = int64_t(l.x1) - l.x0, wy = int64_t(l.y1) - l.y0;
        way_lengths[i] = std::sqrt(static_cast<float>(wx * wx + wy * wy));
        for (size_t k = s.keys_begin.back(); k < s.keys.size(); ++k) {
            const uint32_t key = s.keys[k];
            entries.emplace_back(key, static_cast<uint32_t>(i));
            ++s.band_end[key];
            ++s.count[key / StrollSharedLegs::bands];
        }
    }
    // Bands in order within each square.
    uint32_t lanes = 0;
    for (size_t q = 0; q < squares; ++q) {
        s.first[q] = lanes;
        for (size_t b = 0; b < StrollSharedLegs::bands; ++b) {
            const size_t key = q * StrollSharedLegs::bands + b;
            const uint32_t n = s.band_end[key];
            s.band_end[key] = lanes;
            lanes += n;
        }
    }
    // Every lane is written below; only the padding is cleared.
    const size_t padded = lanes + 8;
    for (std::vector<int16_t>* v : {&s.start_x, &s.start_y, &s.way_x, &s.way_y}) {
        v->resize(padded);
        std::fill(v->begin() + lanes, v->end(), int16_t{0});
    }
    s.leg.resize(padded);
    std::fill(s.leg.begin() + lanes, s.leg.end(), 0);
    s.way_len.resize(padded);
    std::fill(s.way_len.begin() + lanes, s.way_len.end(), 0.0f);
    // Each band's lanes, its end moving up from its start to its last.
    for (const auto& [key, i] : entries) {
        const size_t k = s.band_end[key]++;
        const StrollLeg& l = s.legs[s.marks[i].index];
        s.start_x[k] = static_cast<int16_t>(l.x0), s.start_y[k] = static_cast<int16_t>(l.y0);
        s.way_x[k] = static_cast<int16_t>(l.x1 - l.x0);
        s.way_y[k] = static_cast<int16_t>(l.y1 - l.y0);
        s.way_len[k] = way_lengths[i];
        s.leg[k] = static_cast<int32_t>(i);
    }
}

bool fully_occupied(const Item& it)
{
    for (int32_t n = it.interact_count(); n >= 1; --n)
        if (!it.interaction_occupied(n))
            return false;
    return true;
}

void sit_down(UnitGuest& g, const Floor& f)
{
    int32_t best = 0;
    float best_score = 0.0f;
    for (int32_t n = f.item_count(); n >= 1; --n) {
        Item* it = item_array.get(f.item_number(n));
        if (!it || (it->type_id() != seat_type && it->type_id() != bench_type) ||
            it->interact_count() < 1 || fully_occupied(*it))
            continue;
        if (g.cell_x >= it->rect_x1 - 2 && g.cell_x <= it->rect_x2 + 2 &&
            g.cell_y >= it->rect_y1 - 2 && g.cell_y <= it->rect_y2 + 2)
            continue;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!it->interact_rect(1, f.number, x1, y1, x2, y2) || (x1 == g.cell_x && y1 == g.cell_y))
            continue;
        const float s =
            stroll_ahead_score(x1 - g.cell_x, y1 - g.cell_y, g.angle1) - 0.05f * misc.random_unit();
        if (s > 0.0f && s > best_score) {
            best = it->number;
            best_score = s;
        }
    }
    if (Item* it = item_array.get(best); it && misc.random_unit() < best_score)
        g.use_item(best, it->type_id() == bench_type ? misc.random_range(20, 30) * 1000 : 0);
}

// The best of up to 100 random cells the pick gives; false when none.
template <class Pick> bool best_random_cell(const UnitGuest& g, Pick pick, int32_t& x, int32_t& y)
{
    bool found = false;
    float best = 0.0f;
    for (int32_t i = 0; i < fallback_tries; ++i) {
        int32_t cx = 0, cy = 0;
        if (!pick(cx, cy))
            continue;
        const float s = stroll_ahead_score(cx - g.cell_x, cy - g.cell_y, g.angle1);
        if (!found || s > best) {
            found = true;
            best = s, x = cx, y = cy;
        }
        if (best > good_enough)
            break;
    }
    return found;
}

// Near legs in lanes: start, way and the way's length; each span
// of lanes starts at a whole group of eight, and its last group is padded.
struct Lanes
{
    const int16_t *start_x, *start_y, *way_x, *way_y;
    const float* way_len;
};

// A walk from (ox, oy) by (dx, dy) in the lanes' frame: its length and its
// box from (x1, y1) to (x2, y2).
struct LaneWalk
{
    int32_t ox, oy, dx, dy;
    float len;
    int32_t x1, y1, x2, y2;
};

struct Span
{
    uint32_t first, count;
};

// The lanes of the spans whose legs can meet the walk, as the first tests
// of stroll_crossing_score decide it: boxes that overlap, and a crossing on
// the walk ahead of the walker that both reach less than about 4 apart, or
// parallel walks. They go to kept; their number.
size_t lanes_meeting(const Lanes& a, const LaneWalk& w, const Span* spans, size_t count,
                     uint32_t* kept)
{
    size_t n = 0;
    for (size_t k = 0; k < count; ++k)
        for (uint32_t i = spans[k].first, end = i + spans[k].count; i < end; ++i) {
            const int32_t bx = a.start_x[i], by = a.start_y[i];
            const int32_t wx = a.way_x[i], wy = a.way_y[i];
            const int32_t sx = bx - w.ox, sy = by - w.oy;
            const int32_t den = w.dy * wx - w.dx * wy;
            const int32_t u = w.dx * sy - w.dy * sx;
            const int32_t cross = sy * wx - sx * wy;
            const int32_t sign = den >> 31;
            const int32_t d = (den ^ sign) - sign, t = (cross ^ sign) - sign;
            const int32_t v = (u ^ sign) - sign;
            const int32_t ex = bx + wx, ey = by + wy;
            const bool overlap = std::max(bx, ex) >= w.x1 && std::min(bx, ex) <= w.x2 &&
                                 std::max(by, ey) >= w.y1 && std::min(by, ey) <= w.y2;
            // The walkers' distances to the crossing, t / d x len and v / d x
            // way_len, roughly within 4: the margin covers the rounding of
            // floats.
            const float apart =
                static_cast<float>(t) * w.len - static_cast<float>(v) * a.way_len[i];
            const bool close = std::fabs(apart) < 4.25f * static_cast<float>(d);
            const bool ahead = den == 0 || (t >= 0 && t <= d && v >= 0 && close);
            kept[n] = i;
            n += overlap && ahead;
        }
    return n;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

__attribute__((target("avx2"), always_inline)) inline __m256i eight(const int16_t* p)
{
    return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// For each set of kept lanes in a group of eight, their places from the
// lowest, three bits each: the kept lanes are packed without a branch on
// each.
struct KeptOrders
{
    uint32_t packed[256];

    constexpr KeptOrders() : packed{}
    {
        for (uint32_t bits = 0; bits < 256; ++bits) {
            uint32_t p = 0, n = 0;
            for (uint32_t lane = 0; lane < 8; ++lane)
                if (bits & (1u << lane))
                    p |= lane << (3 * n++);
            packed[bits] = p;
        }
    }
};

constexpr KeptOrders kept_orders;

// The same eight lanes at a time, whatever the compiler's own vectorising.
// Each group writes eight places to kept, of which its kept lanes count.
__attribute__((target("avx2"))) size_t lanes_meeting_avx2(const Lanes& a, const LaneWalk& w,
                                                          const Span* spans, size_t count,
                                                          uint32_t* kept)
{
    const __m256i dx = _mm256_set1_epi32(w.dx), dy = _mm256_set1_epi32(w.dy);
    const __m256i ox = _mm256_set1_epi32(w.ox), oy = _mm256_set1_epi32(w.oy);
    const __m256i x1 = _mm256_set1_epi32(w.x1), y1 = _mm256_set1_epi32(w.y1);
    const __m256i x2 = _mm256_set1_epi32(w.x2), y2 = _mm256_set1_epi32(w.y2);
    const __m256i zero = _mm256_setzero_si256();
    const __m256 len = _mm256_set1_ps(w.len), margin = _mm256_set1_ps(4.25f);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256i shifts = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
    const __m256i seven = _mm256_set1_epi32(7);
    size_t n = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint32_t end = spans[k].first + spans[k].count;
        for (uint32_t j = spans[k].first; j < end; j += 8) {
            const __m256i wx = eight(a.way_x + j), wy = eight(a.way_y + j);
            const __m256i bx = eight(a.start_x + j), by = eight(a.start_y + j);
            const __m256i ex = _mm256_add_epi32(bx, wx), ey = _mm256_add_epi32(by, wy);
            const __m256i sx = _mm256_sub_epi32(bx, ox);
            const __m256i sy = _mm256_sub_epi32(by, oy);
            const __m256i den =
                _mm256_sub_epi32(_mm256_mullo_epi32(dy, wx), _mm256_mullo_epi32(dx, wy));
            const __m256i u =
                _mm256_sub_epi32(_mm256_mullo_epi32(dx, sy), _mm256_mullo_epi32(dy, sx));
            const __m256i cross =
                _mm256_sub_epi32(_mm256_mullo_epi32(sy, wx), _mm256_mullo_epi32(sx, wy));
            const __m256i sign = _mm256_srai_epi32(den, 31);
            const __m256i d = _mm256_sub_epi32(_mm256_xor_si256(den, sign), sign);
            const __m256i t = _mm256_sub_epi32(_mm256_xor_si256(cross, sign), sign);
            const __m256i v = _mm256_sub_epi32(_mm256_xor_si256(u, sign), sign);
            __m256i apart_boxes = _mm256_or_si256(_mm256_cmpgt_epi32(x1, _mm256_max_epi32(bx, ex)),
                                                  _mm256_cmpgt_epi32(_mm256_min_epi32(bx, ex), x2));
            apart_boxes =
                _mm256_or_si256(apart_boxes, _mm256_cmpgt_epi32(y1, _mm256_max_epi32(by, ey)));
            apart_boxes =
                _mm256_or_si256(apart_boxes, _mm256_cmpgt_epi32(_mm256_min_epi32(by, ey), y2));
            const __m256 apart =
                _mm256_sub_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(t), len),
                              _mm256_mul_ps(_mm256_cvtepi32_ps(v), _mm256_loadu_ps(a.way_len + j)));
            const __m256 far =
                _mm256_cmp_ps(_mm256_and_ps(apart, magnitude),
                              _mm256_mul_ps(margin, _mm256_cvtepi32_ps(d)), _CMP_NLT_UQ);
            __m256i behind = _mm256_or_si256(_mm256_cmpgt_epi32(zero, t), _mm256_cmpgt_epi32(t, d));
            behind = _mm256_or_si256(behind, _mm256_cmpgt_epi32(zero, v));
            behind = _mm256_or_si256(behind, _mm256_castps_si256(far));
            const __m256i drop = _mm256_or_si256(
                apart_boxes, _mm256_andnot_si256(_mm256_cmpeq_epi32(den, zero), behind));
            uint32_t bits =
                ~static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(drop))) & 0xFFu;
            // The last group's lanes past the span are padding.
            if (end - j < 8)
                bits &= (1u << (end - j)) - 1;
            const __m256i places = _mm256_and_si256(
                _mm256_srlv_epi32(_mm256_set1_epi32(static_cast<int32_t>(kept_orders.packed[bits])),
                                  shifts),
                seven);
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(kept + n),
                _mm256_add_epi32(places, _mm256_set1_epi32(static_cast<int32_t>(j))));
            n += static_cast<size_t>(std::popcount(bits));
        }
    }
    return n;
}

int32_t detect_vectors()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? StrollCrowding::vectors_avx2
                                          : StrollCrowding::vectors_plain;
}

size_t near_lanes_meeting(const Lanes& a, const LaneWalk& w, const Span* spans, size_t count,
                          uint32_t* kept)
{
    return StrollCrowding::vectors >= StrollCrowding::vectors_avx2
               ? lanes_meeting_avx2(a, w, spans, count, kept)
               : lanes_meeting(a, w, spans, count, kept);
}

#else

int32_t detect_vectors()
{
    return StrollCrowding::vectors_plain;
}

size_t near_lanes_meeting(const Lanes& a, const LaneWalk& w, const Span* spans, size_t count,
                          uint32_t* kept)
{
    return lanes_meeting(a, w, spans, count, kept);
}

#endif

// The crowding of two walkers reaching their crossing dist apart, known
// within hair, both in units of unit: 1 within 2, 0 from 4, below 0 where
// only the full score tells.
float crowd_at(double dist, double hair, double unit = 1.0)
{
    if (dist + hair <= 2.0 * unit)
        return 1.0f;
    if (dist - hair < 4.0 * unit)
        return -1.0f;
    return 0.0f;
}

// Below 0 when only the full score tells: walks that run alike, or
// reaching the crossing within a hair of 2 or more apart.
float quick_score(int32_t ax, int32_t ay, int32_t tx, int32_t ty, const StrollLeg& l, int32_t sx,
                  int32_t sy, int32_t wx, int32_t wy)
{
    const int32_t dx = tx - ax, dy = ty - ay;
    const int32_t den = dy * wx - dx * wy;
    if (den == 0)
        return -1.0f;
    // Where the walks cross, by square roots in place of the full score's
    // hypot; only a distance within a hair of 2 or 4 takes the full score.
    const int32_t cross = sy * wx - sx * wy;
    const double k =
        static_cast<double>(den < 0 ? -cross : cross) / static_cast<double>(den < 0 ? -den : den);
    const double px = ax + dx * k, py = ay + dy * k;
    const double xa = px - ax, ya = py - ay, xe = px - l.x0, ye = py - l.y0;
    const double da = std::sqrt(xa * xa + ya * ya), de = std::sqrt(xe * xe + ye * ye);
    return crowd_at(std::fabs(da - de), 1e-9 * (1.0 + da + de));
}

// quick_score from the lengths of both ways, without a square root: for a
// walk by (dx, dy) of the length and a leg from (sx, sy) off the walk's
// start by (wx, wy) of length way_len, crossing it ahead of both, each
// walker's distance to the crossing is its share of its way. The hair is
// wide enough for the leg's length in a float.
float quick_score_of_ways(int32_t dx, int32_t dy, double length, int32_t sx, int32_t sy, int32_t wx,
                          int32_t wy, float way_len)
{
    int64_t den = int64_t(dy) * wx - int64_t(dx) * wy;
    if (den == 0)
        return -1.0f;
    int64_t t = int64_t(sy) * wx - int64_t(sx) * wy;
    int64_t v = int64_t(dx) * sy - int64_t(dy) * sx;
    if (den < 0)
        den = -den, t = -t, v = -v;
    if (t < 0 || t > den || v < 0)
        return 0.0f;
    // Both distances and their hair times den, tested against 2 and 4 times
    // den: no division is needed.
    const double d = static_cast<double>(den);
    const double da = static_cast<double>(t) * length;
    const double de = static_cast<double>(v) * static_cast<double>(way_len);
    return crowd_at(std::fabs(da - de), 1e-6 * (d + da + de), d);
}

// The crossing score of a leg that the cheap pass kept for the walk from
// (ax, ay) by (dx, dy) to (tx, ty); (sx, sy) is the leg's start from the
// walk's, (wx, wy) its way.
float kept_score(int32_t ax, int32_t ay, int32_t tx, int32_t ty, const StrollLeg& l, int32_t sx,
                 int32_t sy, int32_t wx, int32_t wy)
{
    const float quick = quick_score(ax, ay, tx, ty, l, sx, sy, wx, wy);
    return quick >= 0.0f ? quick : stroll_crossing_score(ax, ay, tx, ty, l.x0, l.y0, l.x1, l.y1, 1);
}

} // namespace

int32_t StrollCrowding::vectors = detect_vectors();

void StrollCrowding::set(const UnitGuest& g, const std::vector<StrollLeg>& from)
{
    ax = g.cell_x, ay = g.cell_y;
    legs = from;
    far.clear();
    const size_t count = from.size();
    for (std::vector<int16_t>* v : {&start_x, &start_y, &way_x, &way_y})
        v->resize(count);
    near.resize(count);
    way_len.resize(count);
    const auto within = [](int64_t v) { return v >= -near_cells && v <= near_cells; };
    size_t k = 0;
    for (size_t i = 0; i < count; ++i) {
        const StrollLeg& l = from[i];
        const int64_t e = int64_t(l.x0) - ax, f = int64_t(l.y0) - ay;
        const int64_t g1 = int64_t(l.x1) - ax, h = int64_t(l.y1) - ay;
        if (!within(e) || !within(f) || !within(g1) || !within(h)) {
            far.push_back(static_cast<int32_t>(i));
            continue;
        }
        start_x[k] = static_cast<int16_t>(e);
        start_y[k] = static_cast<int16_t>(f);
        way_x[k] = static_cast<int16_t>(g1 - e);
        way_y[k] = static_cast<int16_t>(h - f);
        way_len[k] = std::sqrt(static_cast<float>((g1 - e) * (g1 - e) + (h - f) * (h - f)));
        near[k] = static_cast<int32_t>(i);
        ++k;
    }
    near.resize(k);
    // Whole groups of eight for the filter; the padding's flags are dropped.
    const size_t padded = (k + 7) / 8 * 8;
    for (std::vector<int16_t>* v : {&start_x, &start_y, &way_x, &way_y}) {
        v->resize(k);
        v->resize(padded, int16_t{0});
    }
    way_len.resize(k);
    way_len.resize(padded, 0.0f);
}

float StrollCrowding::meet(const StrollLeg& l, int32_t tx, int32_t ty) const
{
    return stroll_crossing_score(ax, ay, tx, ty, l.x0, l.y0, l.x1, l.y1, 1);
}

bool StrollCrowding::any_full(const std::vector<int32_t>& which, int32_t tx, int32_t ty,
                              float& crowd) const
{
    for (const int32_t i : which) {
        crowd = std::max(crowd, meet(legs[static_cast<size_t>(i)], tx, ty));
        if (crowd >= 1.0f)
            return true;
    }
    return false;
}

float StrollCrowding::at(int32_t tx, int32_t ty)
{
    float crowd = 0.0f;
    if (any_full(far, tx, ty, crowd))
        return crowd;
    const int64_t dx64 = int64_t(tx) - ax, dy64 = int64_t(ty) - ay;
    if (dx64 < -near_cells || dx64 > near_cells || dy64 < -near_cells || dy64 > near_cells) {
        any_full(near, tx, ty, crowd);
        return crowd;
    }
    const int32_t dx = static_cast<int32_t>(dx64), dy = static_cast<int32_t>(dy64);
    const float len = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
    const Lanes lanes{start_x.data(), start_y.data(), way_x.data(), way_y.data(), way_len.data()};
    const LaneWalk walk{
        0, 0, dx, dy, len, std::min(0, dx), std::min(0, dy), std::max(0, dx), std::max(0, dy)};
    // Most legs cannot meet the walk: only the kept ones are scored, a block
    // at a time, so that a leg crowding the walk fully spares the rest.
    constexpr uint32_t block = 64;
    // The filter writes up to eight places past its last kept lane.
    kept.resize(block + 8);
    const auto count = static_cast<uint32_t>(near.size());
    for (uint32_t b = 0; b < count && crowd < 1.0f; b += block) {
        const Span span{b, std::min(block, count - b)};
        const size_t n = near_lanes_meeting(lanes, walk, &span, 1, kept.data());
        for (size_t k = 0; k < n && crowd < 1.0f; ++k) {
            const uint32_t i = kept[k];
            crowd = std::max(crowd, kept_score(ax, ay, tx, ty, legs[static_cast<size_t>(near[i])],
                                               start_x[i], start_y[i], way_x[i], way_y[i]));
        }
    }
    return crowd;
}

namespace {

// The length and the way of the offsets near the walker, each worked out
// once: a tick of strollers scores the same few offsets again and again.
struct NearOffsets
{
    static constexpr int32_t reach = 64;
    static constexpr int32_t side = 2 * reach + 1;
    // Lengths near the walker fit a byte; this one marks an entry not yet
    // worked out.
    static constexpr uint8_t unknown = 255;

    struct Entry
    {
        uint8_t length = unknown;
        uint8_t way = 0;
    };
    Entry entries[side * side];

    static bool near(int32_t dx, int32_t dy)
    {
        return dx >= -reach && dx <= reach && dy >= -reach && dy <= reach;
    }
    const Entry& at(int32_t dx, int32_t dy)
    {
        Entry& e = entries[(dy + reach) * side + dx + reach];
        if (e.length == unknown) {
            Angle8 way;
            way.from_vector(static_cast<float>(dx), static_cast<float>(dy));
            e = {static_cast<uint8_t>(Misc::int_length(dx, dy)), way.value()};
        }
        return e;
    }
};

NearOffsets near_offsets;

// stroll_ahead_score with the facing as an angle of the walker's.
float ahead_score(int32_t dx, int32_t dy, Angle8 facing)
{
    int32_t d = 0;
    Angle8 way;
    if (NearOffsets::near(dx, dy)) {
        const NearOffsets::Entry& e = near_offsets.at(dx, dy);
        d = e.length;
        way.set(e.way);
    } else {
        d = Misc::int_length(dx, dy);
        way.from_vector(static_cast<float>(dx), static_cast<float>(dy));
    }
    float s = 1.0f;
    if (d < 16)
        s = static_cast<float>(d) / 16.0f;
    else if (d > 32)
        s = 32.0f / static_cast<float>(d);
    const float off = Angle8(facing.distance(way)).to_degrees();
    if (off > 90.0f)
        s = s * (180.0f - off) / 90.0f;
    return s;
}

Angle8 facing_of(float angle)
{
    Angle8 facing;
    facing.from_radians(angle);
    return facing;
}

} // namespace

bool stroll_choose_on_pathway(const UnitGuest& g, const Floor& f, const Pathway& p, int32_t& x,
                              int32_t& y)
{
    int32_t tx = 0, ty = 0;
    p.cell_to_tile(g.cell_x, g.cell_y, tx, ty);
    StrollHeap h;
    h.count = p.reachable_tiles(tx, ty, walk_depth, StrollHeap::capacity, h.x, h.y);
    const Angle8 facing = facing_of(g.angle1);
    for (int32_t i = 0; i < h.count; ++i) {
        int32_t cx = 0, cy = 0;
        p.tile_centre_cell(h.x[i], h.y[i], cx, cy);
        h.score[i] = ahead_score(cx - g.cell_x, cy - g.cell_y, facing);
        h.evaluated[i] = 0;
    }
    stroll_heap_build(h);
    // Kept between calls for their room: a tick of strollers fills them again.
    static std::vector<StrollLeg> legs;
    static StrollCrowding crowding;
    static StrollSharedCrowding shared_crowding;
    const bool shares = stroll_shares_legs;
    bool legs_read = false;
    while (h.count > 0) {
        if (h.evaluated[0]) {
            x = h.x[0], y = h.y[0];
            return true;
        }
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        p.tile_cell_rect(h.x[0], h.y[0], x1, y1, x2, y2);
        const int32_t cx = misc.random_range(x1 + 1, x2 - 1);
        const int32_t cy = misc.random_range(y1 + 1, y2 - 1);
        if (cell_free(f, cx, cy)) {
            if (!legs_read) {
                if (shares) {
                    shared_crowding.set(g, f);
                } else {
                    stroll_walker_legs(g, f, legs);
                    crowding.set(g, legs);
                }
                legs_read = true;
            }
            const float crowd = shares ? shared_crowding.at(cx, cy) : crowding.at(cx, cy);
            h.score[0] *= 1.0f - crowd * 0.5f;
            h.evaluated[0] = 1;
            h.x[0] = cx, h.y[0] = cy;
            stroll_heap_sift_down(h);
        } else {
            stroll_heap_pop(h);
        }
    }
    int32_t nx = 0, ny = 0;
    if (p.nearest_tile(tx, ty, nx, ny, 1)) {
        p.tile_centre_cell(nx, ny, x, y);
        return true;
    }
    return best_random_cell(
        g,
        [&](int32_t& cx, int32_t& cy) {
            const int32_t rx = misc.random(p.width), ry = misc.random(p.height);
            if (!p.tile_entry(rx, ry, false))
                return false;
            p.tile_centre_cell(rx, ry, cx, cy);
            return cell_free(f, cx, cy);
        },
        x, y);
}

namespace {

void stroll_step(UnitGuest& g)
{
    UnitAction& a = g.action;
    if (a.start_ms == 0)
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
    if (activity_minutes_passed(a.start_ms, a.value)) {
        activity_report(g, 1);
        return;
    }
    Floor* f = away_floor(g);
    if (!f) {
        activity_report(g, 0);
        return;
    }
    const bool sit = misc.random(100) < 30;
    const bool walk = misc.random(100) < 90;
    if (sit)
        sit_down(g, *f);
    if (!walk)
        return;
    int32_t x = 0, y = 0;
    bool found = false;
    if (const Pathway* p = pathways.get(f->pathway))
        found = stroll_choose_on_pathway(g, *f, *p, x, y);
    if (!found)
        found = best_random_cell(
            g,
            [&](int32_t& cx, int32_t& cy) {
                cx = misc.random(f->width), cy = misc.random(f->height);
                return cell_free(*f, cx, cy);
            },
            x, y);
    if (!found)
        return;
    float wx = 0.0f, wy = 0.0f;
    f->grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
    pastime_walk_to(g, wx, wy);
}

} // namespace

void stroll_forget_walkers()
{
    walker_lists.made = false;
}

void stroll_walker_legs(const UnitGuest& g, const Floor& f, std::vector<StrollLeg>& legs)
{
    legs.clear();
    walker_lists.refresh();
    if (std::vector<Walker>* v = walker_lists.find(g.firm, g.floor))
        for (Walker& w : *v)
            if (const Unit* u = unit_array.get(w.unit); u && walker_of(*u, g))
                legs.push_back(w.leg(*u, f));
}

void stroll_walker_legs_of_all_units(const UnitGuest& g, const Floor& f,
                                     std::vector<StrollLeg>& legs)
{
    legs.clear();
    for (int32_t n = 1; n <= unit_array.count(); ++n)
        if (const Unit* u = unit_array.get(n); u && walker_of(*u, g))
            legs.push_back(leg_of(*u, f));
}

bool stroll_shares_legs = true;

void StrollSharedCrowding::set(const UnitGuest& g, const Floor& f)
{
    guest = &g;
    ax = g.cell_x, ay = g.cell_y;
    own_legs.clear();
    all_set = false;
    shared = nullptr;
    walker_lists.refresh();
    std::vector<Walker>* walkers = walker_lists.find(g.firm, g.floor);
    if (!walkers) {
        own.set(g, own_legs);
        return;
    }
    StrollSharedLegs& s = walker_lists.shared[WalkerLists::key(g.firm, g.floor)];
    if (!s.fits(f))
        make_shared(s, *walkers, f);
    shared = &s;
    const StrollSharedLegs::Mark* const marks = s.marks.data();
    const size_t count = s.marks.size(), padded = s.mark_x0.size();
    same.resize(padded);
    apart.assign(padded, 0);
    if (seen.size() < count)
        seen.resize(count, 0);
    const size_t squares = s.first.size();
    if (far_seen.size() < squares)
        far_seen.resize(squares, 0), far_band.resize(squares, 0);
    if (++far_stamp == 0) {
        std::fill(far_seen.begin(), far_seen.end(), 0u);
        far_stamp = 1;
    }
    // Each walker is looked at for every guest, most of them unchanged:
    // without a branch on each, so that the reads of many overlap.
    constexpr size_t ahead = 8;
    const uint64_t place = place_of(g);
    for (size_t k = 0; k < count; ++k) {
        // The units lie far apart: their lines are asked for a few walkers
        // ahead.
        if (k + ahead < count) {
            const StrollSharedLegs::Mark& next = marks[k + ahead];
            __builtin_prefetch(&next.unit->firm);
            __builtin_prefetch(&next.unit->cell_x);
            __builtin_prefetch(next.order);
        }
        const StrollSharedLegs::Mark& m = marks[k];
        const Unit& u = *m.unit;
        const Order& o = *m.order;
        const uint64_t at_place = place_of(u), at_cell = cell_of(u), to = target_of(o);
        same[k] = (&u != &g) & (at_place == place) & (o.type == ORDER_WALK) & (at_cell == m.cell) &
                  (to == m.target);
    }
    // A walk along the leg's line meets it anywhere, not only near its
    // start: those legs are tried apart, as are far ones, which have no
    // way, and changed ones. In 32 bits, many at a time, when the guest's
    // cell is near the floor as the near legs' are.
    const int32_t* __restrict x0 = s.mark_x0.data();
    const int32_t* __restrict y0 = s.mark_y0.data();
    const int32_t* __restrict wx = s.mark_way_x.data();
    const int32_t* __restrict wy = s.mark_way_y.data();
    const uint8_t* __restrict kept_leg = same.data();
    uint8_t* __restrict tried = apart.data();
    if (near_floor(ax) && near_floor(ay)) {
        const int32_t x = ax, y = ay;
        for (size_t k = 0; k < count; ++k)
            tried[k] = static_cast<uint8_t>((kept_leg[k] ^ 1) |
                                            ((y0[k] - y) * wx[k] == (x0[k] - x) * wy[k]));
    } else {
        for (size_t k = 0; k < count; ++k)
            tried[k] =
                static_cast<uint8_t>((kept_leg[k] ^ 1) | ((int64_t(y0[k]) - ay) * wx[k] ==
                                                          (int64_t(x0[k]) - ax) * int64_t(wy[k])));
    }
    // The few tried apart, eight marks at a time.
    for (size_t k0 = 0; k0 < count; k0 += 8) {
        uint64_t word = 0;
        std::memcpy(&word, apart.data() + k0, sizeof word);
        for (; word != 0; word &= word - 1) {
            const size_t k = k0 + static_cast<size_t>(std::countr_zero(word)) / 8;
            const StrollSharedLegs::Mark& m = marks[k];
            if (same[k])
                own_legs.push_back(s.legs[m.index]);
            else if (walker_of(*m.unit, g))
                // A leg that changed since the squares were made is tried apart.
                own_legs.push_back((*walkers)[m.index].leg(*m.unit, f));
        }
    }
    for (const uint32_t i : s.idle)
        if (const Unit* u = s.units[i]; u && walker_of(*u, g))
            own_legs.push_back((*walkers)[i].leg(*u, f));
    own.set(g, own_legs);
}

float StrollSharedCrowding::at(int32_t tx, int32_t ty)
{
    float crowd = own_legs.empty() ? 0.0f : own.at(tx, ty);
    if (crowd >= 1.0f || !shared)
        return crowd;
    const StrollSharedLegs& s = *shared;
    const int64_t dx64 = int64_t(tx) - ax, dy64 = int64_t(ty) - ay;
    if (!s.on_grid(ax, ay) || !s.on_grid(tx, ty) ||
        dx64 * dx64 + dy64 * dy64 > int64_t(StrollSharedLegs::reach) * StrollSharedLegs::reach) {
        // A walk the squares were not made for reads every leg.
        if (!all_set) {
            all_legs = own_legs;
            for (size_t k = 0; k < s.marks.size(); ++k)
                if (!apart[k])
                    all_legs.push_back(s.legs[s.marks[k].index]);
            all.set(*guest, all_legs);
            all_set = true;
        }
        return all.at(tx, ty);
    }
    if (++stamp == 0) {
        std::fill(seen.begin(), seen.end(), 0u);
        stamp = 1;
    }
    const int32_t dx = static_cast<int32_t>(dx64), dy = static_cast<int32_t>(dy64);
    const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
    const auto len = static_cast<float>(length);
    const Lanes lanes{s.start_x.data(), s.start_y.data(), s.way_x.data(), s.way_y.data(),
                      s.way_len.data()};
    const LaneWalk walk{ax,
                        ay,
                        dx,
                        dy,
                        len,
                        std::min(ax, tx),
                        std::min(ay, ty),
                        std::max(ax, tx),
                        std::max(ay, ty)};
    // The walk's squares from its start and their legs, until one crowds
    // the walk fully.
    const size_t walk_band = StrollSharedLegs::band_reached(length * length);
    later.clear();
    s.squares(ax, ay, tx, ty, [&](size_t q, int32_t c, int32_t r) {
        if (s.count[q] == 0)
            return true;
        // A square lies as far from every walk of the guest.
        if (far_seen[q] != far_stamp) {
            far_seen[q] = far_stamp;
            far_band[q] = static_cast<uint8_t>(
                StrollSharedLegs::band_reached(StrollSharedLegs::farthest(c, r, ax, ay)));
        }
        const Span span{s.first[q], s.lanes_to(q, std::min<size_t>(walk_band, far_band[q]))};
        if (span.count == 0)
            return true;
        if (kept.size() < span.count + 8)
            kept.resize(span.count + 8);
        const size_t n = near_lanes_meeting(lanes, walk, &span, 1, kept.data());
        for (size_t j = 0; j < n; ++j) {
            const uint32_t k = kept[j];
            const size_t i = static_cast<size_t>(s.leg[k]);
            // A leg passes through several squares of the walk.
            if (apart[i] || seen[i] == stamp)
                continue;
            seen[i] = stamp;
            const float quick =
                quick_score_of_ways(dx, dy, length, s.start_x[k] - ax, s.start_y[k] - ay,
                                    s.way_x[k], s.way_y[k], s.way_len[k]);
            if (quick < 0.0f)
                later.push_back(s.marks[i].index);
            crowd = std::max(crowd, quick);
            if (crowd >= 1.0f)
                return false;
        }
        return true;
    });
    // Most walks are crowded fully by some leg: the legs that only the full
    // score tells are scored when none was.
    for (size_t j = 0; j < later.size() && crowd < 1.0f; ++j) {
        const StrollLeg& l = s.legs[later[j]];
        crowd = std::max(crowd, stroll_crossing_score(ax, ay, tx, ty, l.x0, l.y0, l.x1, l.y1, 1));
    }
    return crowd;
}

float stroll_crowding(const UnitGuest& g, const std::vector<StrollLeg>& legs, int32_t tx,
                      int32_t ty)
{
    float crowd = 0.0f;
    for (const StrollLeg& l : legs) {
        crowd = std::max(
            crowd, stroll_crossing_score(g.cell_x, g.cell_y, tx, ty, l.x0, l.y0, l.x1, l.y1, 1));
        if (crowd >= 1.0f)
            break;
    }
    return crowd;
}

float stroll_ahead_score(int32_t dx, int32_t dy, float angle)
{
    return ahead_score(dx, dy, facing_of(angle));
}

float stroll_crossing_score(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                            int32_t g, int32_t h, int32_t l)
{
    auto apart = [](int32_t p0, int32_t p1, int32_t q0, int32_t q1) {
        return (q0 < p0 && q0 < p1 && q1 < p0 && q1 < p1) ||
               (q0 > p0 && q0 > p1 && q1 > p0 && q1 > p1);
    };
    if (apart(a, c, e, g) || apart(b, d, f, h))
        return 0.0f;
    // Wide: the far cells of a damaged save must not overflow.
    using Wide = __int128;
    const Wide ca = Wide(c) - a, db = Wide(d) - b, ge = Wide(g) - e, hf = Wide(h) - f;
    const Wide fb = Wide(f) - b, ea = Wide(e) - a;
    Wide den = db * ge - ca * hf;
    Wide t = fb * ge - ea * hf;
    Wide u = ca * fb - db * ea;
    if (den < 0)
        den = -den, t = -t, u = -u;
    if (den == 0)
        return t == 0 && u == 0 && ca * ge + db * hf < 1 ? 1.0f : 0.0f;
    if (t < 0 || t > den || u < 0)
        return 0.0f;
    const double k = static_cast<double>(t) / static_cast<double>(den);
    const double px = a + static_cast<double>(ca) * k, py = b + static_cast<double>(db) * k;
    const double da = std::hypot(px - a, py - b), de = std::hypot(px - e, py - f);
    const double dist = std::fabs(da - de) / (l != 0 ? l : 1);
    if (dist <= 2.0)
        return 1.0f;
    if (dist < 4.0)
        return static_cast<float>(1.0 - (dist - 2.0) / 2.0);
    return 0.0f;
}

// The entry that moves is held aside and put down once where it stops;
// the entries it passes move one place each.
void stroll_heap_build(StrollHeap& h)
{
    for (int32_t i = 1; i < h.count; ++i) {
        const float score = h.score[i];
        if (!(score > h.score[(i - 1) / 2]))
            continue;
        const int32_t x = h.x[i], y = h.y[i], evaluated = h.evaluated[i];
        int32_t k = i;
        while (k > 0) {
            const int32_t parent = (k - 1) / 2;
            if (!(score > h.score[parent]))
                break;
            h.score[k] = h.score[parent];
            h.x[k] = h.x[parent];
            h.y[k] = h.y[parent];
            h.evaluated[k] = h.evaluated[parent];
            k = parent;
        }
        h.score[k] = score;
        h.x[k] = x;
        h.y[k] = y;
        h.evaluated[k] = evaluated;
    }
}

void stroll_heap_sift_down(StrollHeap& h)
{
    const float score = h.score[0];
    const int32_t x = h.x[0], y = h.y[0], evaluated = h.evaluated[0];
    int32_t k = 0;
    for (;;) {
        const int32_t left = 2 * k + 1, right = left + 1;
        if (left >= h.count)
            break;
        const int32_t child = right < h.count && h.score[right] > h.score[left] ? right : left;
        if (score >= h.score[child])
            break;
        h.score[k] = h.score[child];
        h.x[k] = h.x[child];
        h.y[k] = h.y[child];
        h.evaluated[k] = h.evaluated[child];
        k = child;
    }
    if (k == 0)
        return;
    h.score[k] = score;
    h.x[k] = x;
    h.y[k] = y;
    h.evaluated[k] = evaluated;
}

void stroll_heap_pop(StrollHeap& h)
{
    if (h.count <= 0)
        return;
    --h.count;
    if (h.count == 0)
        return;
    h.score[0] = h.score[h.count];
    h.x[0] = h.x[h.count];
    h.y[0] = h.y[h.count];
    h.evaluated[0] = h.evaluated[h.count];
    stroll_heap_sift_down(h);
}

void activity_stroll_process(UnitGuest& g)
{
    switch (g.action.step) {
    case 1:
        activity_go_to_floor_firm_step(g);
        return;
    case 2:
        activity_away_own_firm_step(g, activity_leave_room_step);
        return;
    case 11:
        activity_report(g, 1);
        return;
    case 20:
        activity_walk_onto_pathway_step(g);
        return;
    case 21:
        stroll_step(g);
        return;
    case 39:
        activity_away_duration_step(g);
        return;
    default:
        activity_away_close_step(g, false, true);
        return;
    }
}

int32_t activity_stroll_finish(UnitGuest& g, int32_t result)
{
    UnitAction& a = g.action;
    switch (a.step) {
    case 1:
        return activity_away_into_firm(g, result);
    case 2:
        return activity_away_outside(g, result, 11);
    case 11:
    case 20:
        return pastime_next(g, result == 0 ? 40 : a.step == 11 ? 20 : 21);
    case 21:
    case 39:
        return pastime_next(g, 40);
    default:
        return activity_away_close_finish(g, result);
    }
}

void activity_stroll_hook(UnitGuest& g)
{
    if (g.action.step != 21 || !g.order_queue)
        return;
    const Order& o = g.order_queue->current;
    if (o.type == ORDER_WALK && std::fabs(g.position.x - static_cast<float>(o.p[0])) < hook_reach &&
        std::fabs(g.position.y - static_cast<float>(o.p[1])) < hook_reach)
        activity_stroll_process(g);
}
