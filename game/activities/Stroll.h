// The stroll's scores and its candidate heap: how attractive a point is for
// a walker facing a way, how closely two walks meet where they cross, and a
// binary max-heap over four parallel arrays in which a child rises above
// its parent only with a strictly greater score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Floor;
class Pathway;
class UnitGuest;

// 0..1: 1 from 16 to 32 cells straight ahead, less nearer, farther or
// more than 90 degrees off the facing (radians).
float stroll_ahead_score(int32_t dx, int32_t dy, float angle);
// 0..1 for walk (a, b) -> (c, d) against walk (e, f) -> (g, h): 1 when both
// reach their crossing within 2 units of each other (l the unit), 0 from 4.
float stroll_crossing_score(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                            int32_t g, int32_t h, int32_t l);

struct StrollHeap
{
    static constexpr int32_t capacity = 256;

    float score[capacity];
    int32_t x[capacity];
    int32_t y[capacity];
    int32_t evaluated[capacity];
    int32_t count = 0;
};

void stroll_heap_build(StrollHeap& h);
void stroll_heap_sift_down(StrollHeap& h);
// The last entry replaces the root; one entry fewer.
void stroll_heap_pop(StrollHeap& h);

// A leg of another walker: from its cell to its walk target's cell.
struct StrollLeg
{
    int32_t x0, y0, x1, y1;
};

// The legs of the firm's other walkers on the guest's floor, from a list of
// each floor's walkers made once a tick: a walker that stopped since is
// left out, one that set off since waits for the next tick.
void stroll_walker_legs(const UnitGuest& g, const Floor& f, std::vector<StrollLeg>& legs);
// The walker lists are made again at the next stroll step: each tick, and
// when the units are gone.
void stroll_forget_walkers();
// The same legs read from every unit.
void stroll_walker_legs_of_all_units(const UnitGuest& g, const Floor& f,
                                     std::vector<StrollLeg>& legs);
// The highest crossing score of the guest's leg to (tx, ty) against the legs.
float stroll_crowding(const UnitGuest& g, const std::vector<StrollLeg>& legs, int32_t tx,
                      int32_t ty);
// stroll_crowding for many targets of one guest against the same legs: the
// legs are seen from the guest's cell once, and for each target a cheap
// pass over many legs at a time leaves only those whose walk can meet the
// guest's, which are then scored in full.
class StrollCrowding
{
public:
    // The widest vector unit the cheap pass may use; it starts at the widest
    // the processor has, and tests narrow it to check every path.
    enum Vectors : int32_t
    {
        vectors_plain = 0,
        vectors_avx2 = 1,
    };
    static int32_t vectors;

    void set(const UnitGuest& g, const std::vector<StrollLeg>& legs);
    float at(int32_t tx, int32_t ty);

private:
    // Legs whose ends lie within this many cells of the guest on both axes
    // take the cheap pass, whose products then fit in 32 bits.
    static constexpr int64_t near_cells = 8192;

    float meet(const StrollLeg& l, int32_t tx, int32_t ty) const;
    bool any_full(const std::vector<int32_t>& legs, int32_t tx, int32_t ty, float& crowd) const;

    int32_t ax = 0, ay = 0;
    std::vector<StrollLeg> legs;
    // The near legs from the guest's cell: their start, way and the way's
    // length; cells and ways within twice near_cells fit 16 bits.
    std::vector<int16_t> start_x, start_y, way_x, way_y;
    std::vector<float> way_len;
    std::vector<int32_t> near, far;
    std::vector<uint32_t> kept;
};

// Whether the choice reads its legs through the squares that the walker
// list keeps for all the strollers of a tick, or reads every listed
// walker's leg itself; both give the same crowding.
extern bool stroll_shares_legs;

struct StrollSharedLegs;

// stroll_crowding for many targets of one guest against the legs of
// stroll_walker_legs, read through the walker list's squares: made once a
// tick, they hold each leg where a walk of the stroll can meet it, so that
// a target's walk is tried only against the legs of the squares it passes.
// The guest's set checks every listed walker; one whose leg changed since
// the squares were made is tried against every walk.
class StrollSharedCrowding
{
public:
    void set(const UnitGuest& g, const Floor& f);
    float at(int32_t tx, int32_t ty);

private:
    const UnitGuest* guest = nullptr;
    StrollSharedLegs* shared = nullptr;
    int32_t ax = 0, ay = 0;
    // Per mark of the squares' walkers: the walker is as it was then, and
    // it is tried apart from the squares, or not at all.
    std::vector<uint8_t> same, apart;
    std::vector<uint32_t> seen, kept, later;
    uint32_t stamp = 0;
    // Per square the farthest band of it that any walk of the guest
    // reaches, found at the first walk through it.
    std::vector<uint32_t> far_seen;
    std::vector<uint8_t> far_band;
    uint32_t far_stamp = 0;
    std::vector<StrollLeg> own_legs, all_legs;
    StrollCrowding own, all;
    bool all_set = false;
};

// The next leg's target cell over the pathway's tiles within 8 steps: the
// best ahead, scored down by crowding once drawn; its fallbacks when no
// tile's drawn cell is free. False when nothing was found.
bool stroll_choose_on_pathway(const UnitGuest& g, const Floor& f, const Pathway& p, int32_t& x,
                              int32_t& y);
