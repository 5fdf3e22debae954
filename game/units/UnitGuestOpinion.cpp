// How a guest judges its hotel: a rating per category from the firm's rooms
// and floors, a mood per category that events push and that fades 15 % a
// day, and one satisfaction made of both, held below 100 while it has an
// open opinion and while the player's group gave its last award recently.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "firms/OpinionList.h"
#include "floors/Floor.h"
#include "flow/FlowTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "units/UnitLog.h"

#include "en/GameClock.h"
#include "ilib/Dynarr.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float rating_boost = 1.15f;
constexpr int32_t wish_opinion = 18;

float within(float v, float lo, float hi)
{
    return std::min(std::max(v, lo), hi);
}

// The mean rating of the firm's rooms of a layout kind, whole; none
// without such a room.
int32_t rooms_of_kind_rating(const Firm& f, int32_t kind)
{
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t n = 1; n <= f.floor_count(); ++n) {
        const Floor* fl = f.get_floor(n);
        for (int32_t r = fl ? fl->room_count() : 0; r >= 1; --r) {
            const Room* room = fl->get_room(r);
            const Layout* l = room ? layout_list.get(room->layout) : nullptr;
            if (l && l->kind == kind) {
                sum += static_cast<double>(room->layout_rating());
                ++count;
            }
        }
    }
    return count ? static_cast<int32_t>(sum / count) : UnitGuest::no_rating;
}

// The category of a customer's purpose; 0 without one.
int32_t purpose_category(int32_t code)
{
    static constexpr int32_t map[16] = {0, 5, 2, 9, 4, 11, 12, 13, 14, 6, 6, 0, 0, 0, 7, 8};
    return code >= 1 && code <= 15 ? map[code] : 0;
}

} // namespace

int32_t UnitGuest::rate_category(int32_t k) const
{
    Firm* f = home();
    if (!f)
        return 0;
    if (!FirmType::is_duzav_kind(f->firm_row)) {
        if (k != 15 || FirmType::is_type7(f->firm_row))
            return no_rating;
        Floor* first = f->get_floor(1);
        return first ? first->rating() : no_rating;
    }
    if (k == 1) {
        const Room* r = room_list.get(block.room);
        return r ? static_cast<int32_t>(r->layout_rating()) : no_rating;
    }
    if (k >= 2 && k <= 14)
        return rooms_of_kind_rating(*f, k);
    if (k == 15) {
        Floor* first = f->get_floor(1);
        return first ? first->rating() : no_rating;
    }
    if (k == 16)
        return f->rate_category(16);
    return no_rating;
}

void UnitGuest::update_ratings()
{
    const Firm* f = home();
    if (!f)
        return;
    for (int32_t k = 1; k <= categories; ++k)
        block.ratings[k - 1] =
            within(static_cast<float>(rate_category(k)) * rating_boost, 0.0f, 100.0f);
    // Customers carry no purpose yet: every category counts.
    const int32_t purpose = purpose_category(0);
    float ratings[categories];
    for (int32_t k = 0; k < categories; ++k)
        ratings[k] = block.ratings[k];
    block.overall_rating = within(
        firm_kind_weighted_average(ratings, f->firm_row, purpose) * rating_boost, 0.0f, 100.0f);
}

void UnitGuest::sum_moods()
{
    if (!home())
        return;
    float sum = 0.0f;
    for (int32_t k = 0; k < categories; ++k)
        if (block.moods[k] != no_mood)
            sum += block.moods[k];
    block.mood_sum = within(sum, -100.0f, 100.0f);
}

bool UnitGuest::has_open_opinion() const
{
    // Resolved opinions leave the list; a wish shared with another unit
    // does not hold the guest back.
    for (int32_t n = opinions ? opinions->count() : 0; n >= 1; --n) {
        const int32_t number = *static_cast<const int32_t*>(opinions->element(n));
        if (OpinionList::kind_of(number) == wish_opinion &&
            OpinionList::unit_of(number) != unit_number && OpinionList::unit_of(number) != 0)
            continue;
        return true;
    }
    return false;
}

void UnitGuest::update_satisfaction()
{
    const float s = 0.4f * block.mood_sum + block.overall_rating;
    float ceiling = 100.0f;
    if (has_open_opinion()) {
        ceiling = 99.0f;
    } else if (!block.satisfied) {
        // Awards come no more often than one a day, later one every
        // (awards + 10) days.
        const Group* g = group_list.get(group_list.player_group_number);
        if (g && g->last_award_day != 0) {
            const int32_t awards = g->award_count();
            const int32_t gap = awards < 10 ? 1 : awards + 10;
            if (game_clock.day - g->last_award_day < gap)
                ceiling = 99.0f;
        }
    }
    block.satisfaction = within(s, 0.0f, ceiling);
}

void UnitGuest::decay_moods()
{
    for (int32_t k = 0; k < categories; ++k)
        if (const float m = block.moods[k]; m != no_mood)
            block.moods[k] = m - 0.15f * m;
    sum_moods();
}

void UnitGuest::adjust_mood(int32_t opinion_type, float delta, int32_t category)
{
    // The opinion rows give their own category once they are read; until
    // then the place's category holds.
    (void)opinion_type;
    const int32_t K = category != 0 ? category : 15;
    if (K < 1 || K > categories || !std::isfinite(delta)) {
        if (unit_log_first((uint64_t{0x4d} << 32) | static_cast<uint32_t>(K)))
            unit_log("guest %d: no mood of category %d", unit_number, K);
        return;
    }
    block.moods[K - 1] = within(block.moods[K - 1] + delta, -100.0f, 100.0f);
    sum_moods();
    if (Firm* f = home())
        f->adjust_rating(K, f->scale_rating_change(K, delta));
}

// ---- opinions

int32_t UnitGuest::add_opinion(int32_t type, int32_t layout, int32_t area, int32_t subject,
                               int32_t value)
{
    // The firm-wide opinion list records and merges them once it is built.
    (void)type, (void)layout, (void)area, (void)subject, (void)value;
    return 0;
}

void UnitGuest::opinion_item_class(int32_t item_class, int32_t area, int32_t layout)
{
    add_opinion(11, layout, area, item_class, 0);
}

void UnitGuest::opinion_room_type_missing(int32_t room_kind)
{
    add_opinion(9, 0, 0, room_kind, 0);
}

int32_t UnitGuest::open_complaints(int32_t limit) const
{
    // The opinions' class letters come with the opinion list; until then
    // none is known to be a complaint.
    (void)limit;
    return 0;
}
