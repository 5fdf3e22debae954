// How a guest judges its hotel: a rating per category from the firm's rooms
// and floors, a mood per category that events push and that fades 15 % a
// day, and one satisfaction made of both, held below 100 while it has an
// open opinion and while the player's group gave its last award recently.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "units/UnitLog.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "ilib/Dynarr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// It is applied twice in update_ratings, to each category and again to the weighted mean, with a
// cut at 100 each time. A raw category of 80 is stored as 92, and a mean of 92 ends as 105.8, cut
// to 100.
constexpr float rating_boost = 1.15f;

const OpinionRecord* opinion_row(int32_t type)
{
    return type >= 1 && type <= opinion_res.count ? opinion_res.row(type) : nullptr;
}
constexpr int32_t wish_opinion = 18;

// A NaN passes both comparisons unchanged, so callers must keep it out, as adjust_mood does with
// its finite test.
float within(float v, float lo, float hi)
{
    return std::min(std::max(v, lo), hi);
}

// The mean rating of the firm's rooms of each layout kind 2..14, whole;
// none without such a room. One walk over the rooms serves every kind.
constexpr int32_t first_kind = 2, last_kind = 14;
using KindRatings = std::array<int32_t, last_kind + 1>;

// Every room counts, so a layout used by two rooms weighs twice: two rooms rated 80 and one rated
// 51 give 211 / 3, cut to 70.
KindRatings walk_rooms_of_kind(const Firm& f)
{
    // Rooms that share a layout share its rating: each layout is rated once
    // a walk. The memo is kept between walks, cleared where it was written.
    static std::vector<int32_t> memo;
    // The numbers whose memo slots were filled, so that the reset touches only those and not the
    // whole memo.
    static std::vector<int32_t> written;
    std::array<double, last_kind + 1> sum{};
    std::array<int32_t, last_kind + 1> count{};
    for (int32_t n = 1; n <= f.floor_count(); ++n) {
        const Floor* fl = f.get_floor(n);
        for (int32_t r = fl ? fl->room_count() : 0; r >= 1; --r) {
            const Room* room = fl->get_room(r);
            const Layout* l = room ? layout_list.get(room->layout) : nullptr;
            // This also guards the array indexes below: sum and count are indexed by the kind
            // itself, so slots 0 and 1 stay empty.
            if (!l || l->kind < first_kind || l->kind > last_kind)
                continue;
            const auto at = static_cast<size_t>(l->number);
            // The memo is indexed by layout number and grows on demand; -1 marks a layout not yet
            // rated in this walk.
            if (at >= memo.size())
                memo.resize(at + 1, -1);
            if (memo[at] < 0) {
                memo[at] = l->quality_rating();
                written.push_back(l->number);
            }
            sum[static_cast<size_t>(l->kind)] += static_cast<double>(memo[at]);
            ++count[static_cast<size_t>(l->kind)];
        }
    }
    // Without this reset the next walk would reuse old ratings after a layout had changed.
    for (int32_t at : written)
        memo[static_cast<size_t>(at)] = -1;
    written.clear();
    KindRatings out{};
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = count[k] ? static_cast<int32_t>(sum[k] / count[k]) : UnitGuest::no_rating;
    return out;
}

// The firms rated in the daily pass that is running, with their ratings.
int32_t pass_depth = 0;
std::vector<std::pair<int32_t, KindRatings>> pass_ratings;

// The result is a copy, so it stays valid when pass_ratings grows or is cleared. Outside a pass
// each call walks all the firm's rooms again.
KindRatings rooms_of_kind_ratings(const Firm& f)
{
    if (pass_depth == 0)
        return walk_rooms_of_kind(f);
    for (const auto& [firm, kinds] : pass_ratings)
        if (firm == f.number)
            return kinds;
    // The first guest of a firm in the pass pays for the walk; later guests find the entry by the
    // firm's number.
    pass_ratings.emplace_back(f.number, walk_rooms_of_kind(f));
    return pass_ratings.back().second;
}

// The category of a customer's purpose; 0 without one.
int32_t purpose_category(int32_t code)
{
    // Indexed by the purpose code: code 3 gives category 9, and codes 9 and 10 share category 6. A
    // 0 means that the purpose favours no category.
    static constexpr int32_t map[16] = {0, 5, 2, 9, 4, 11, 12, 13, 14, 6, 6, 0, 0, 0, 7, 8};
    return code >= 1 && code <= 15 ? map[code] : 0;
}

} // namespace

GuestDailyPass::GuestDailyPass()
{
    ++pass_depth;
}

GuestDailyPass::~GuestDailyPass()
{
    // Only the outermost pass drops the ratings. They must not outlive it, since rooms may change
    // before the next one.
    if (--pass_depth == 0)
        pass_ratings.clear();
}

// Without a home firm the answer is 0, while a category that cannot be rated gives no_rating.
// Categories 17 and 18 have no source here and end as no_rating.
int32_t UnitGuest::rate_category(int32_t k) const
{
    Firm* f = home();
    if (!f)
        return 0;
    // A firm outside this kind is rated by its first floor alone, under category 15; its other
    // categories stay unrated.
    if (!FirmType::is_duzav_kind(f->firm_row)) {
        if (k != 15 || FirmType::is_type7(f->firm_row))
            return no_rating;
        Floor* first = f->get_floor(1);
        return first ? first->rating() : no_rating;
    }
    // Category 1 is personal: it rates the guest's own booked room, so two guests of one firm can
    // differ here.
    if (k == 1) {
        const Room* r = room_list.get(block.room);
        return r ? static_cast<int32_t>(r->layout_rating()) : no_rating;
    }
    if (k >= first_kind && k <= last_kind)
        return rooms_of_kind_ratings(*f)[static_cast<size_t>(k)];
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
    const bool by_kind = FirmType::is_duzav_kind(f->firm_row);
    // Fetched once for all thirteen room kinds. Going through rate_category for each would walk
    // the rooms thirteen times when no daily pass is running.
    const KindRatings kinds = by_kind ? rooms_of_kind_ratings(*f) : KindRatings{};
    for (int32_t k = 1; k <= categories; ++k) {
        const bool kind = by_kind && k >= first_kind && k <= last_kind;
        const int32_t r = kind ? kinds[static_cast<size_t>(k)] : rate_category(k);
        // An unrated category, -5000, becomes -5750 and is cut to 0, so the block no longer tells
        // it from a rating of 0.
        block.ratings[k - 1] = within(static_cast<float>(r) * rating_boost, 0.0f, 100.0f);
    }
    // A customer on a visit with a purpose weighs that purpose's rooms.
    const Customer* c = get_customer();
    const int32_t purpose = c && c->visiting != 0 ? purpose_category(c->visit_purpose) : 0;
    // The block is packed and its ratings start at byte 94, so the averaging function gets an
    // ordinary aligned array and not a pointer into the block.
    float ratings[categories];
    for (int32_t k = 0; k < categories; ++k)
        ratings[k] = block.ratings[k];
    block.overall_rating = within(
        firm_kind_weighted_average(ratings, f->firm_row, purpose) * rating_boost, 0.0f, 100.0f);
}

// The total is held to -100..100: three moods of 60 make 180, stored as 100. Without a home firm
// the old sum stays.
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
    // A wish shared with another unit does not hold the guest back.
    for (int32_t n = opinions ? opinions->count() : 0; n >= 1; --n) {
        const Opinion* o = linked_record(n);
        if (!o || o->resolved())
            continue;
        // For this type the value is a unit number. The wish counts as open when it names this
        // guest or nobody (0).
        if (o->type == wish_opinion && o->value != unit_number && o->value != 0)
            continue;
        return true;
    }
    return false;
}

void UnitGuest::update_satisfaction()
{
    // Both parts are read as last stored, so update_ratings and sum_moods must have run before.
    // Moods shift the result by at most 40: a rating of 80 with a mood sum of -50 gives 60.
    const float s = 0.4f * block.mood_sum + block.overall_rating;
    float ceiling = 100.0f;
    if (has_open_opinion()) {
        // The ceiling only matters to a guest who would reach more than 99; a lower satisfaction
        // passes unchanged.
        ceiling = 99.0f;
    } else if (!block.satisfied) {
        // Awards come no more often than one a day, later one every
        // (awards + 10) days.
        const Group* g = group_list.get(group_list.player_group_number);
        if (g && g->last_award_day != 0) {
            const int32_t awards = g->award_count();
            // With 4 awards the gap is 1, so only the day of the award itself is held back. With
            // 12 it is 22: an award on day 50 holds guests at 99 through day 71.
            const int32_t gap = awards < 10 ? 1 : awards + 10;
            if (game_clock.day - g->last_award_day < gap)
                ceiling = 99.0f;
        }
    }
    block.satisfaction = within(s, 0.0f, ceiling);
}

void UnitGuest::decay_moods()
{
    // Each mood moves toward 0 from either side: 40 becomes 34, then 28.9. Empty slots are skipped
    // so that the no_mood marker keeps its exact value, which other loops compare against.
    for (int32_t k = 0; k < categories; ++k)
        if (const float m = block.moods[k]; m != no_mood)
            block.moods[k] = m - 0.15f * m;
    sum_moods();
}

void UnitGuest::adjust_mood(int32_t opinion_type, float delta, int32_t category)
{
    // The type's own category, unless it stands for the place of the event.
    const OpinionRecord* row = opinion_type != 0 ? opinion_row(opinion_type) : nullptr;
    // A type with a category other than 1 uses that one. Otherwise the caller's category counts,
    // and 15 stands in when that is 0: an event in a layout of kind 4 goes to category 4, one
    // without a layout to 15.
    const int32_t K = row && row->category != 1 ? row->category : category != 0 ? category : 15;
    // K indexes the moods array, and a non-finite delta would spread through mood_sum into the
    // satisfaction, so both are refused before anything is written.
    if (K < 1 || K > categories || !std::isfinite(delta)) {
        if (unit_log_first((uint64_t{0x4d} << 32) | static_cast<uint32_t>(K)))
            unit_log("guest %d: no mood of category %d", unit_number, K);
        return;
    }
    block.moods[K - 1] = within(block.moods[K - 1] + delta, -100.0f, 100.0f);
    sum_moods();
    // The home firm's own rating follows the event too, by a scaled delta. The scaling starts from
    // the full delta, even when the guest's mood was cut at its limit.
    if (Firm* f = home())
        f->adjust_rating(K, f->scale_rating_change(K, delta));
}

// ---- opinions

namespace {

constexpr int32_t area_kind_dropped = 16;
// A quarter turn a second; the sign goes after five turns.
constexpr float sign_turn_rate = 1.5707964f;
// Five turns are 10 pi radians, which at the rate above take 20 seconds of game time.
constexpr float sign_turns_end = 31.415926f;

const int32_t* entry_of(const Dynarr* list, int32_t n)
{
    return list ? static_cast<const int32_t*>(list->element(n)) : nullptr;
}

// The kind of the layout area, else of the layout: the place an item's
// importance is judged for.
int32_t place_kind(const LayoutArea* a, const Layout* l)
{
    return a ? a->kind : l ? l->kind : 0;
}

} // namespace

// The list holds numbers, not pointers, and each is looked up afresh. An opinion can be gone from
// OpinionList while its number is still here, so callers test for null.
Opinion* UnitGuest::linked_record(int32_t n) const
{
    const int32_t* e = entry_of(opinions.get(), n);
    return e ? OpinionList::get(*e) : nullptr;
}

// The answer is 1 whether or not there was an entry to remove.
int32_t UnitGuest::remove_opinion_entry(int32_t n)
{
    if (opinions && entry_of(opinions.get(), n))
        opinions->remove(n);
    return 1;
}

int32_t UnitGuest::add_opinion(int32_t type, int32_t layout, int32_t area, int32_t subject,
                               int32_t value)
{
    if (!OpinionList::is_relevant(type, subject, value, area, layout))
        return 0;
    // Done after the relevance test, which sees the real area, and before the opinion is built, so
    // that the comparison and the stored record both carry area 0.
    if (const LayoutArea* a = layout_area_list.get(area); a && a->kind == area_kind_dropped)
        area = 0;
    auto o = std::make_unique<Opinion>();
    o->set(type, firm, layout, area, subject, value);
    int32_t number = 0;
    for (int32_t n = opinions ? opinions->count() : 0; n >= 1 && !number; --n)
        if (const Opinion* e = linked_record(n); e && e->same_as(*o))
            number = e->number;
    // Read now because o is empty once it has been moved into merge, and the sign below still
    // needs the letter.
    const int32_t letter = o->category;
    if (!number) {
        // merge takes ownership and answers the number to keep. On 0 the function stops before any
        // mood, layout or sign is touched.
        number = OpinionList::merge(std::move(o));
        if (!number)
            return 0;
        if (opinions)
            opinions->add(&number);
    }
    const OpinionRecord* row = opinion_row(type);
    const float w = row ? row->weight : 0.0f;
    Layout* l = layout_list.get(layout);
    // This runs for a repeated opinion as well: a weight of 5 lowers the mood by 5 every time,
    // though the list keeps one entry. The layout's impression drops by the same weight.
    adjust_mood(type, -w, l ? l->kind : 0);
    if (l)
        l->add_impression(-w);
    // A sign already shown is kept, so a later 'N' opinion does not replace the sign of a 'C' one.
    if (extra_attachment_type == 0) {
        if (letter == 'C')
            extra_attachment_type = OpinionList::sign_a();
        else if (letter == 'N')
            extra_attachment_type = OpinionList::sign_b();
    }
    return number;
}

void UnitGuest::tidy_lists()
{
    int32_t open_c = 0, open_n = 0;
    // Counting down keeps the entries still to be visited in place when one is removed.
    for (int32_t n = opinions ? opinions->count() : 0; n >= 1; --n) {
        const Opinion* o = linked_record(n);
        if (!o || o->resolved()) {
            opinions->remove(n);
            continue;
        }
        open_c += o->category == 'C' ? 1 : 0;
        open_n += o->category == 'N' ? 1 : 0;
    }
    if (extra_attachment_type == 0)
        return;
    Item* sign = item_array.get(attachments[2].item);
    if (sign) {
        // The frame time is in milliseconds: a frame of 50 ms turns the sign by about 0.079
        // radians. The angle must run on past a full turn for the test below to be met.
        sign->set_direction(sign->angle1 + static_cast<float>(game_sys.frame_game_time) *
                                               sign_turn_rate / 1000.0f);
        if (sign->angle1 > sign_turns_end) {
            extra_attachment_type = 0;
            return;
        }
    }
    // Each sign depends on its own letter: open 'N' opinions do not keep the 'C' sign up.
    if ((extra_attachment_type == OpinionList::sign_a() && open_c == 0) ||
        (extra_attachment_type == OpinionList::sign_b() && open_n == 0))
        extra_attachment_type = 0;
}

int32_t UnitGuest::count_opinions(int32_t letter) const
{
    int32_t c = 0;
    for (int32_t n = opinions ? opinions->count() : 0; n >= 1; --n)
        if (const Opinion* o = linked_record(n); o && o->category == letter)
            ++c;
    return c;
}

int32_t UnitGuest::open_complaints(int32_t limit) const
{
    int32_t c = 0;
    // The walk stops once the limit is reached, so a caller that needs only "at least two" passes
    // 2.
    for (int32_t n = opinions ? opinions->count() : 0; n >= 1 && c < limit; --n)
        if (const Opinion* o = linked_record(n); o && !o->resolved() && o->category == 'C')
            ++c;
    return c;
}

namespace {

// The types counted together with a type.
int32_t type_family(int32_t type, int32_t (&out)[4])
{
    // Any member answers for the whole family: a type 51 item counts when type 63 is looked for.
    // The return value tells how many slots of out are filled.
    if (ItemRes::is_tv_type(type)) {
        out[0] = 63, out[1] = 51, out[2] = 61, out[3] = 339;
        return 4;
    }
    if (ItemRes::is_type_49_50(type)) {
        out[0] = 49, out[1] = 50;
        return 2;
    }
    if (ItemRes::is_type_110_111(type)) {
        out[0] = 110, out[1] = 111;
        return 2;
    }
    out[0] = type;
    return 1;
}

} // namespace

int32_t UnitGuest::opinion_item_class(int32_t item_class, int32_t area, int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    // The area is looked up only under a valid layout, so the branch for an area can use l without
    // a test of its own.
    const LayoutArea* a = l ? layout_area_list.get(area) : nullptr;
    int32_t found = 0, sets = 0, kind = 0;
    if (a) {
        found = l->count_items_of_class_in_area(item_class, area);
        sets = l->count_set_items_of_class_in_area(item_class, area);
        kind = a->kind;
    } else if (l) {
        if (item_class == 17) {
            found = l->count_items_of_class_in_area(item_class, 0);
            sets = l->count_set_items_of_class_in_area(item_class, 0);
        } else {
            found = l->count_usable_items_of_class(item_class);
            sets = l->count_set_items_of_class(item_class);
        }
        kind = l->kind;
    } else if (const Floor* f = floor_of()) {
        found = f->count_items_of_class(item_class);
        sets = f->count_set_items_of_class(item_class);
    }
    const int32_t level = item_res.class_requirement(item_class, kind);
    // With nothing found, a level of 3 records type 7, while a level of 1 is simply returned. The
    // result may thus be an opinion number or a level, and the two cannot be told apart by value.
    if (found <= 0 && sets <= 0)
        return level >= 2 ? add_opinion(7, layout, area, item_class, 0) : level;
    // Having some is enough below level 4. The value passed is one more than the count found: 2
    // items give 3, and sets alone give 1.
    return level >= 4 ? add_opinion(8, layout, area, item_class, found + 1) : level;
}

int32_t UnitGuest::opinion_item_type(int32_t type, int32_t area, int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    const LayoutArea* a = l ? layout_area_list.get(area) : nullptr;
    const Floor* f = floor_of();
    int32_t family[4] = {};
    const int32_t members = type_family(type, family);
    int32_t found = 0, sets = 0, kind = 0;
    // The counts are summed over the family, but the requirement and the opinion below use the
    // type that was asked for.
    for (int32_t i = 0; i < members; ++i) {
        const int32_t t = family[i];
        if (a) {
            found += l->count_items_of_type_in_area(t, area);
            sets += l->count_set_items_of_type_in_area(t, area);
        } else if (l) {
            found +=
                t == 17 ? l->count_items_of_type_in_area(t, 0) : l->count_usable_items_of_type(t);
            sets += l->count_set_items_of_type(t);
        } else if (f) {
            found += f->count_items_of_type(t);
            sets += f->count_set_items_of_type(t);
        }
    }
    kind = place_kind(a, l);
    const int32_t level = item_res.type_requirement(type, kind);
    if (found <= 0 && sets <= 0)
        return level >= 2 ? add_opinion(3, layout, area, type, 0) : level;
    // For this type one item is enough: it can be reported missing but not too few.
    if (type == 148)
        return level;
    return level >= 4 ? add_opinion(4, layout, area, type, found + 1) : level;
}

namespace {

struct UsedItem
{
    const ItemDef* row;
    int32_t kind;
};

UsedItem place_of_use(int32_t row, int32_t area, int32_t layout)
{
    // The area's kind wins over the layout's. The row can be null, so each caller tests it before
    // use.
    const Layout* l = layout_list.get(layout);
    return {item_res.row(row), place_kind(layout_area_list.get(area), l)};
}

} // namespace

void UnitGuest::opinion5(int32_t row, int32_t area, int32_t layout)
{
    const UsedItem u = place_of_use(row, area, layout);
    if (u.row && item_res.class_requirement(u.row->class_id, u.kind) > 0)
        add_opinion(5, layout, area, u.row->class_id, u.row->quality);
}

void UnitGuest::opinion6(int32_t row, int32_t area, int32_t layout)
{
    const UsedItem u = place_of_use(row, area, layout);
    // The bar is higher than in opinion5: a requirement of 1 is enough there, here it must be 7 or
    // more.
    if (u.row && item_res.class_requirement(u.row->class_id, u.kind) > 6)
        add_opinion(6, layout, area, u.row->class_id, u.row->quality);
}

void UnitGuest::opinion1(int32_t row, int32_t area, int32_t layout)
{
    const UsedItem u = place_of_use(row, area, layout);
    if (!u.row || item_res.type_requirement(u.row->type_id, u.kind) <= 0)
        return;
    const int32_t t = u.row->type_id;
    // The requirement was checked for the item's own type; only the record uses 63. Opinions about
    // these types thus share one subject and can match as the same opinion. opinion2 keeps the
    // item's own type.
    const int32_t code = t == 51 || t == 61 || t == 339 ? 63 : t;
    add_opinion(1, layout, area, code, u.row->quality);
}

void UnitGuest::opinion2(int32_t row, int32_t area, int32_t layout)
{
    const UsedItem u = place_of_use(row, area, layout);
    if (u.row && item_res.type_requirement(u.row->type_id, u.kind) > 6)
        add_opinion(2, layout, area, u.row->type_id, u.row->quality);
}

namespace {

// A running scenario that does not allow the room kind silences opinions
// about it.
bool scenario_forbids(int32_t room_kind)
{
    // Scenario 0 means that none is running, and then no room kind is silenced.
    return game.scenario != 0 && !scenario_res.allows_room_type(game.scenario, room_kind);
}

} // namespace

void UnitGuest::opinion_room_type_missing(int32_t room_kind)
{
    if (room_kind == 0 || scenario_forbids(room_kind))
        return;
    add_opinion(9, 0, 0, room_kind, 0);
}

void UnitGuest::opinion_wants_room_type(int32_t room_kind, int32_t layout)
{
    if (scenario_forbids(room_kind))
        return;
    add_opinion(11, layout, 0, room_kind, 0);
}

void UnitGuest::opinion13(int32_t subject, int32_t layout)
{
    if (subject != 0)
        add_opinion(13, layout, 0, subject, 0);
}

void UnitGuest::opinion_room_crowded(int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    // Compares floor cells with the layout's value index: a 6 by 5 layout has 30 cells and is
    // crowded from an index of 31 on.
    if (l && l->width * l->height < l->value_index())
        add_opinion(10, layout, 0, l->kind, 0);
}

void UnitGuest::opinion_room_small(int32_t area)
{
    const LayoutArea* a = layout_area_list.get(area);
    const RoomRow* r =
        a && a->kind >= 1 && a->kind <= room_res.count ? room_res.row(a->kind) : nullptr;
    if (!a || !r)
        return;
    // Both corners belong to the area, hence the + 1: x 2..5 and y 1..3 make 4 * 3 = 12 cells. A
    // min_size of 4 asks for 16, so the opinion is recorded; a min_size of 3 asks for 9 and it is
    // not.
    const auto cells = static_cast<int16_t>((a->x2 - a->x1 + 1) * (a->y2 - a->y1 + 1));
    const auto least = static_cast<int16_t>(r->min_size * r->min_size);
    if (cells < least)
        add_opinion(12, a->layout, area, a->kind, 0);
}

void UnitGuest::add_opinion15(int32_t subject, int32_t area, int32_t layout)
{
    add_opinion(15, layout, area, subject, 0);
}

void UnitGuest::opinion_room_light(int32_t layout)
{
    if (const Layout* l = layout_list.get(layout)) {
        // The light must reach one unit per cell: a 6 by 5 layout needs 30. A layout that is found
        // ends the check here, lit well or not.
        if (l->light_amount() < l->width * l->height)
            add_opinion(16, layout, 0, l->kind, 0);
        return;
    }
    // Without a layout the firm's first floor is judged: dark when its
    // light covers less than a third of its free cells.
    const Firm* f = current_firm();
    const Floor* first = f ? f->get_floor(1) : nullptr;
    // With 300 free cells, a lit area of 90 is dark and 100 is enough. The opinion carries no
    // layout, area or subject.
    if (first && static_cast<float>(first->lit_area()) <
                     static_cast<float>(first->count_free_cells()) / 3.0f)
        add_opinion(16, 0, 0, 0, 0);
}
