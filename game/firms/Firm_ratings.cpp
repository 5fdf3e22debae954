// A firm's ratings in 18 categories: base ratings measured from its rooms
// by room kind (1..14), its first floor (15) and the outdoor firms nearby
// (16); adjustments that guests' impressions and the advertising move and
// that relax day by day; both combined into a rating per category and one
// overall rating, weighted by the firm type.
//
// Categories still at 0 or below are measured again every frame, so the
// rooms of each kind are kept in an index per firm, refreshed when rooms,
// layouts or floors change; the firms of type 7 are kept likewise.
#include "firms/Firm.h"

#include "en/GameClock.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "flow/FlowTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float category16_reach = 30720.0f;

// The firms of type 7, refreshed when the firm list changes.
struct Kind7Index
{
    // Starts with all bits set, so a firm list counter at any other value forces the first build.
    uint32_t changes = ~0u;
    std::vector<int32_t> firms;
};
Kind7Index kind7;

// Sums in 64 bits and drops the fraction: 7 over 2 gives 3. No entries give 0, which keeps the
// category due for measuring in update_ratings().
int32_t average(int64_t sum, int32_t count)
{
    return count > 0 ? static_cast<int32_t>(sum / count) : 0;
}

int32_t layout_rating_of(const Room& r)
{
    return static_cast<int32_t>(r.layout_rating());
}

} // namespace

// Makes the next rooms_by_kind() call rebuild. Without an index there is nothing to mark, as the
// first use builds one anyway.
void Firm::rooms_changed()
{
    if (room_index)
        room_index->room_changes = ~0u;
}

// Gets the average layout rating for a kind straight from the floors, without reading or
// refreshing the index that rate_category() uses.
int32_t Firm::rate_rooms_by_walk(int32_t c) const
{
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t n = floor_count(); n >= 1; --n) {
        const Floor* f = get_floor(n);
        for (int32_t k = f ? f->room_count() : 0; k >= 1; --k) {
            const Room* r = f->get_room(k);
            const Layout* l = r ? r->layout_of() : nullptr;
            if (l && l->kind == c) {
                sum += layout_rating_of(*r);
                ++count;
            }
        }
    }
    return average(sum, count);
}

// Averages the ratings of those firms' first outdoor floors, weighted by distance. The weight
// falls in a straight line from 1 at this firm's position to 0 at category16_reach, and below 0
// beyond it: a floor rated 80 at 15360 units adds 40. A firm without an outdoor floor adds nothing
// but still counts in the divisor.
int32_t Firm::rate_firms_of_kind7() const
{
    double sum = 0.0;
    int32_t count = 0;
    auto add = [&](const Firm& f) {
        const double dx = static_cast<double>(position.x) - f.position.x;
        const double dy = static_cast<double>(position.y) - f.position.y;
        const double dz = static_cast<double>(position.z) - f.position.z;
        const double w = 1.0 - std::sqrt(dx * dx + dy * dy + dz * dz) / category16_reach;
        if (Floor* o = f.get_outdoor_floor(1))
            sum += o->rating() * w;
        ++count;
    };
    // The list keeps firm numbers, not pointers, and is rebuilt only when the firm list's counter
    // differs from the stored one.
    if (kind7.changes != firm_list.changes) {
        kind7.firms.clear();
        for (int32_t n = 1; n <= firm_list.count(); ++n)
            if (const Firm* f = firm_list.get(n); f && f->type_id() == 7)
                kind7.firms.push_back(n);
        kind7.changes = firm_list.changes;
    }
    for (int32_t n : kind7.firms)
        if (const Firm* f = firm_list.get(n))
            add(*f);
    return count > 0 ? static_cast<int32_t>(sum / count) : 0;
}

int32_t Firm::rate_category(int32_t c) const
{
    if (c >= 1 && c <= 14) {
        // The index is a cache, so filling it from a const method leaves the firm's ratings and
        // rooms as they were.
        RoomIndex& ix = const_cast<Firm&>(*this).rooms_by_kind();
        int64_t sum = 0;
        int32_t count = 0;
        for (int32_t n : ix.rooms[c]) {
            const Room* r = room_list.get(n);
            const Layout* l = r ? r->layout_of() : nullptr;
            // The kind is checked again because the entry dates from the last rebuild; a room that
            // no longer matches is left out of both sum and count.
            if (l && l->kind == c) {
                sum += layout_rating_of(*r);
                ++count;
            }
        }
        return average(sum, count);
    }
    if (c == 15) {
        Floor* f = get_floor(1);
        return f ? f->rating() : 0;
    }
    if (c == 16)
        return rate_firms_of_kind7();
    return 0;
}

// Returns the index, rebuilt if the room change counter, the number of floors or the number of
// layouts differs from the values stored at the last build. A change that moves none of the three
// needs rooms_changed(), or the old lists stay in use.
Firm::RoomIndex& Firm::rooms_by_kind()
{
    if (!room_index)
        room_index = std::make_unique<RoomIndex>();
    RoomIndex& ix = *room_index;
    if (ix.room_changes == Floor::room_changes && ix.floors == floor_count() &&
        ix.layouts == layout_count())
        return ix;
    // Cleared first, or the rooms would be listed twice after a rebuild.
    for (std::vector<int32_t>& v : ix.rooms)
        v.clear();
    for (int32_t n = floor_count(); n >= 1; --n) {
        const Floor* f = get_floor(n);
        for (int32_t k = f ? f->room_count() : 0; k >= 1; --k) {
            const Room* r = f->get_room(k);
            const Layout* l = r ? r->layout_of() : nullptr;
            if (l && l->kind >= 1 && l->kind <= 14)
                ix.rooms[l->kind].push_back(r->number);
        }
    }
    ix.room_changes = Floor::room_changes;
    ix.floors = floor_count();
    ix.layouts = layout_count();
    return ix;
}

// Category 0 measures them all and refreshes the average. A single category leaves base_average as
// it was, so the caller has to follow up with update_base_average().
void Firm::recompute_rating(int32_t c)
{
    if (c == 0) {
        for (int32_t k = 1; k <= rating_categories; ++k)
            recompute_rating(k);
        update_base_average();
        return;
    }
    if (c < 1 || c > rating_categories)
        return;
    // Categories count from 1, the arrays from 0.
    base_ratings[c - 1] = std::clamp(static_cast<float>(rate_category(c)), 0.0f, 100.0f);
}

void Firm::update_base_average()
{
    base_average = std::clamp(firm_kind_weighted_average(base_ratings, firm_row, 0), 0.0f, 100.0f);
}

// Each adjustment may reach 100 either way, so the sum is clamped again to the same range.
void Firm::update_adjustment_sum()
{
    float sum = 0.0f;
    for (float a : adjustments)
        sum += a;
    adjustment_sum = std::clamp(sum, -100.0f, 100.0f);
}

// Needs current base ratings and adjustments. The last category takes its adjustment in full, the
// others 0.3 of it: a base of 50 with an adjustment of -40 gives 38.
void Firm::update_overall()
{
    for (int32_t c = 0; c < rating_categories; ++c) {
        const float scale = c == rating_categories - 1 ? 1.0f : 0.3f;
        combined_ratings[c] = std::clamp(base_ratings[c] + adjustments[c] * scale, 0.0f, 100.0f);
    }
    overall_rating =
        std::clamp(firm_kind_weighted_average(combined_ratings, firm_row, 0), 0.0f, 100.0f);
}

// Takes a fixed share off each adjustment per call, so it nears 0 without crossing it: 100 becomes
// 90, then 81, or 85 at once in the first category. The last category is left out and keeps its
// value.
void Firm::relax_adjustments()
{
    for (int32_t c = 0; c < rating_categories - 1; ++c)
        adjustments[c] += (0.0f - adjustments[c]) * (c == 0 ? 0.15f : 0.1f);
    update_adjustment_sum();
}

void Firm::adjust_rating(int32_t c, float delta)
{
    if (c < 1 || c > rating_categories)
        return;
    adjustments[c - 1] = std::clamp(adjustments[c - 1] + delta, -100.0f, 100.0f);
    update_adjustment_sum();
}

// Spreads one change over the size of what it concerns, so a single impression weighs less in a
// larger firm. With 4 rooms a value of 12 becomes 2 for kind 1 (12 / 6) and 0.3 for another room
// kind (12 / 40); with 3 floors, kind 15 gives 1. Kinds above 15 pass unchanged.
float Firm::scale_rating_change(int32_t kind, float value) const
{
    if (kind <= 14) {
        int32_t n = 0;
        for (int32_t i = 1; i <= layout_count(); ++i)
            if (const Layout* l = get_layout(i); l && l->kind == kind)
                n += l->room_count();
        if (n == 0)
            return 0.0f;
        return kind == 1 ? value / (static_cast<float>(n) * 1.5f)
                         : value / (static_cast<float>(n) * 10.0f);
    }
    if (kind == 15) {
        // Without floors the share is none, as for a kind without rooms.
        const int32_t floors_n = floor_count();
        return floors_n > 0 ? value / (static_cast<float>(floors_n) * 4.0f) : 0.0f;
    }
    return value;
}

// Estimates the guests of the last 30 days by filling the missing days from last month: on day 10,
// with 60 guests now and 90 last month, 60 + 90 * 20 / 30 = 120. In the game's first 30 days only
// the current count is used. The cap on the day keeps day 31 from subtracting.
int32_t Firm::popularity() const
{
    const int32_t now = guests_this_month;
    if (game_clock.day - game_clock.first_day < 30)
        return now;
    const int32_t d = std::min(game_clock.month_day, 30);
    return now + guests_last_month * (30 - d) / 30;
}

int32_t Firm::rating_class() const
{
    // Ratings read from a save may be anything: a figure out of range (or no
    // number) counts as the nearest end, 0 for none.
    auto whole = [](float f) {
        // Converting a float outside the int range is undefined in C++, and std::clamp doesn't
        // catch a NaN, hence both checks before the cast.
        return std::isnan(f) ? 0 : static_cast<int32_t>(std::clamp(f, -1.0e6f, 1.0e6f));
    };
    auto v = whole(overall_rating);
    // The staff cap the class: however good the rooms, the figure can't exceed their average skill
    // plus 10.
    if (staff_roster)
        v = std::min(v, whole(staff_roster->average_skill + 10.0f));
    static constexpr int32_t limits[] = {15, 30, 38, 45, 53, 60, 68, 75, 83, 90};
    int32_t cls = 0;
    for (int32_t limit : limits) {
        // Each limit reached is worth 10: a figure of 50 passes 15, 30, 38 and 45 and stops at 53,
        // giving 40. From 90 up the loop runs out and the class is 100.
        if (v < limit)
            return cls;
        cls += 10;
    }
    return 100;
}

// The order matters: the base ratings come first, as the average and the overall rating are
// computed from them. A positive base rating is kept until recompute_rating() is called for it.
void Firm::update_ratings()
{
    for (int32_t c = 1; c <= rating_categories; ++c)
        if (base_ratings[c - 1] <= 0.0f)
            recompute_rating(c);
    update_base_average();
    update_adjustment_sum();
    update_overall();
}
