/*
 * Keeps the player's awards as a gap-free, 1-based list of records beside one won flag per award
 * type, and works out which award a day brings. award_check tries three stages in turn and stops
 * at the first that names a type. It returns that type without adding a record, though it may set
 * a rated100 flag and draw from the shared generator. init must run before add, pick_unwon or
 * load, because type_count() is the size it gave the won flags.
 */
#include "flow/AwardList.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/SavedImage.h"
#include "flow/FlowTables.h"
#include "items/Item.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include "en/GameClock.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AwardList award_list;

void AwardList::init()
{
    std::memset(rated100, 0, sizeof rated100);
    won_.assign(static_cast<size_t>(std::max(award_res.count, 0)), 0);
    records_.reserve(grow_step);
}

void AwardList::free()
{
    // Taking the last record each time means no other record has to be shifted or renumbered.
    while (count() > 0)
        remove(count());
    records_.clear();
    std::memset(rated100, 0, sizeof rated100);
    won_.clear();
    won_.shrink_to_fit();
}

int32_t AwardList::add(int32_t type)
{
    // The won flags hold only the award rows.
    if (type < 1 || type > type_count())
        return 0;
    // The number is taken before the push, so the first award gets 1 and get(n) finds it at index
    // n - 1.
    const auto n = static_cast<int16_t>(count() + 1);
    records_.push_back(AwardRecord{n, static_cast<uint8_t>(type), game_clock.day});
    won_[static_cast<size_t>(type - 1)] = 1;
    return n;
}

void AwardList::remove(int32_t n)
{
    if (n < 1 || n > count())
        return;
    // The type is read before the erase destroys the record; clearing its flag lets pick_unwon
    // draw that type again.
    const int32_t type = records_[static_cast<size_t>(n - 1)].type;
    if (type >= 1 && type <= type_count())
        won_[static_cast<size_t>(type - 1)] = 0;
    records_.erase(records_.begin() + (n - 1));
    // Closes the gap in the numbering: after removing 2 from 1, 2, 3, 4, the old 3 and 4 become 2
    // and 3.
    for (size_t i = static_cast<size_t>(n - 1); i < records_.size(); ++i)
        records_[i].number = static_cast<int16_t>(i + 1);
}

bool AwardList::has_award_of_type(int32_t type) const
{
    return std::any_of(records_.begin(), records_.end(),
                       [type](const AwardRecord& r) { return r.type == type; });
}

int32_t AwardList::pick_unwon()
{
    // Type 1 is left out because restaurant_stage awards it. The record count stands for the
    // number of won types, which needs at most one record per type.
    const int32_t types = type_count();
    const auto w = static_cast<int32_t>(std::count_if(
        records_.begin(), records_.end(), [](const AwardRecord& r) { return r.type > 1; }));
    // Without a type above 1 left there is nothing to draw from.
    if (types - w - 1 <= 0)
        return 0;
    // r counts the unwon types to pass over. With 6 types and only type 3 won there are 4
    // candidates; r = 2 passes 2 and 4 and returns 5.
    int32_t r = misc.random(types - w - 1);
    for (int32_t t = 2; t <= types; ++t) {
        if (won(t))
            continue;
        if (r == 0)
            return t;
        --r;
    }
    return 0;
}

int AwardList::save(File& file) const
{
    if (!file.write_int(count()) || !file.write(rated100, room_kinds))
        return 0;
    // An empty vector's data() may be null, so the zero-length write gets a real address instead.
    const uint8_t none = 0;
    if (!file.write(won_.empty() ? &none : won_.data(), type_count()))
        return 0;
    // Records go out as raw memory, so the packed 7-byte layout of AwardRecord is the file format.
    for (const AwardRecord& r : records_)
        if (!file.write(&r, sizeof r))
            return 0;
    return 1;
}

int AwardList::load(File& file)
{
    const char* what = "award list";
    const int32_t n = file.read_int();
    // 32767 is the largest number an AwardRecord's 16-bit number field can hold.
    if (!saved_image::check(n, 0, 32767, what, "count"))
        return 0;
    uint8_t flags[room_kinds] = {};
    if (!saved_image::read(file, flags, room_kinds, what))
        return 0;
    // The won flags go into the flags the list holds, one per award row.
    std::vector<uint8_t> won(won_.size() + 1, 0);
    if (!saved_image::read(file, won.data(), type_count(), what))
        return 0;
    // Grown as the records come; a type past the won flags would index
    // beyond them.
    std::vector<AwardRecord> records;
    for (int32_t i = 0; i < n; ++i) {
        AwardRecord r{};
        if (!saved_image::read(file, &r, sizeof r, what) ||
            !saved_image::check(r.type, 1, type_count(), what, "award type"))
            return 0;
        records.push_back(r);
    }
    // Members change only from here on, after the last check that can fail.
    records_ = std::move(records);
    std::memcpy(rated100, flags, sizeof rated100);
    // Drops the spare element that kept the read buffer non-empty with no award rows, so
    // type_count() stays the same.
    won.pop_back();
    won_ = std::move(won);
    return 1;
}

namespace {

constexpr int32_t restaurant_award = 1;
constexpr int32_t restaurant_kind = 2;

bool firm_is_active(int32_t firm)
{
    const Firm* f = firm_list.get(firm);
    return f && f->is_open();
}

bool restaurant_qualifies(const Room& room)
{
    const Layout* l = layout_list.get(room.layout);
    if (!l || l->kind != restaurant_kind || !firm_is_active(l->firm))
        return false;
    int32_t tables = 0;
    for (int32_t i = l->item_count(); i >= 1; --i)
        if (const Item* item = l->get_item(i)) {
            const int32_t c = item->class_id();
            tables += c == 48 || c == 14;
        }
    // Rating and monthly profit are rounded before the comparison, so a rating of 69.5 passes as
    // 70.
    return std::lround(l->rating) >= 70 &&
           std::lround(l->month_revenue() - l->month_costs()) >= 10000 &&
           l->count_opinions(67) <= 2 && l->count_opinions(78) <= 5 && tables >= 6 &&
           l->average_daily_uses() >= 30;
}

int32_t restaurant_stage()
{
    // Goes through rooms rather than layouts, so a layout that no room uses cannot qualify.
    for (int32_t n = room_list.count(); n >= 1; --n)
        if (const Room* r = room_list.get(n); r && restaurant_qualifies(*r))
            return restaurant_award;
    return 0;
}

int32_t chance_stage()
{
    int32_t s = 0, m = 0, p = 0, k = 0;
    const int32_t player = group_list.player_group_number;
    for (int32_t n = firm_list.count(); n >= 1; --n) {
        const Firm* f = firm_list.get(n);
        if (!f || !f->is_open() || player == 0 || f->group != player)
            continue;
        const int32_t grade = f->rating_class();
        s += grade;
        m = std::max(m, grade);
        p += f->popularity();
        ++k;
    }
    // No active firm draws nothing.
    if (k == 0)
        return 0;
    // With an average grade of 80 the first draw gives 0..79, and 20 of those 80 values pass. An
    // average of 60 or less can never pass. A failed draw ends the test, so the number of draws
    // varies.
    if (misc.random(s / k) >= 60 && misc.random(m) >= 80 && misc.random(p / k) >= 150)
        return award_list.pick_unwon();
    return 0;
}

int32_t perfect_layout_stage()
{
    for (int32_t n = layout_list.count(); n >= 1; --n) {
        const Layout* l = layout_list.get(n);
        if (!l || l->room_count() == 0 || !firm_is_active(l->firm))
            continue;
        const bool flagged_kind = l->kind >= 1 && l->kind <= AwardList::room_kinds;
        if (flagged_kind && award_list.rated100[l->kind - 1])
            continue;
        if (l->rating >= 100.0f) {
            // The flag is set before the draw, so the kind is used up even when pick_unwon has no
            // type left.
            if (flagged_kind)
                award_list.rated100[l->kind - 1] = 1;
            return award_list.pick_unwon();
        }
    }
    return 0;
}

} // namespace

int32_t award_check()
{
    int32_t type = restaurant_stage();
    if (type == 0)
        type = chance_stage();
    if (type == 0)
        type = perfect_layout_stage();
    // This matters for type 1, which restaurant_stage names again as long as a room qualifies;
    // pick_unwon skips won types itself.
    return type != 0 && award_list.has_award_of_type(type) ? 0 : type;
}
