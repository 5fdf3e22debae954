/*
 * Plans a customer's day visits, answers questions about its party, wishes and prices, and saves
 * and loads its record. A visit is drawn from hour weights per purpose, filtered by the customer's
 * wishes, and then copied from the lead to its members. Members are held as numbers and looked up
 * in the town at each use, so every lookup may find nobody. The visiting flag decides whether the
 * visit or the stay wishes count, so it has to be set before anything that reads them. Loading
 * builds everything in local objects and changes the customer only at the end.
 */
#include "firms/Customer.h"

#include "firms/CustomerList.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/SavedImage.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "tables/PersonTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "en/GameClock.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The hour weights of the visit purposes 1..15 (hours 0..23).
struct PurposeHours
{
    // Relative weights, not percentages: they count only against the other purposes' weights of
    // the same hour.
    int16_t w[24];
};

// Both ends are included and the other hours stay 0. The hours have to lie within 0..23, as
// nothing here checks them.
PurposeHours flat(int32_t from, int32_t to, int16_t weight)
{
    PurposeHours p{};
    for (int32_t h = from; h <= to; ++h)
        p.w[h] = weight;
    return p;
}

// Built on the first call and kept. Entry p - 1 belongs to purpose p. Before hour 7 and at hour 23
// every purpose weighs 0, so no visit can be drawn then, whatever the wishes.
const PurposeHours* purpose_hours()
{
    static PurposeHours table[Customer::purposes];
    static bool made = false;
    if (made)
        return table;
    made = true;
    table[0] = flat(7, 20, 55);
    table[0].w[21] = 45;
    // Copied after hour 21 was set, so purpose 3 gets the 45 as well.
    table[2] = table[0];
    // Purpose 2 peaks at hours 12 and 13 and again at 18 and 19.
    const int16_t meals[24] = {0,   0,   0,  0,  0,  0,  0,   50,  50, 20, 20, 50,
                               200, 150, 50, 20, 10, 10, 200, 200, 50, 20, 10, 0};
    std::copy(meals, meals + 24, table[1].w);
    table[3] = flat(12, 17, 50);
    for (int32_t h = 18; h <= 19; ++h)
        table[3].w[h] = 80;
    for (int32_t h = 20; h <= 22; ++h)
        table[3].w[h] = 200;
    for (int32_t p = 4; p <= 8; ++p)
        table[p] = flat(7, 22, 12);
    table[9] = flat(7, 22, 17);
    table[10] = flat(10, 22, 70);
    // Only hours 0..17 are listed here and for purpose 13; the rest are zero-filled, so neither is
    // drawn from 18 on.
    const int16_t p12[24] = {0, 0, 0, 0, 0, 0, 0, 60, 60, 50, 60, 60, 30, 30, 60, 50, 50, 30};
    std::copy(p12, p12 + 24, table[11].w);
    const int16_t p13[24] = {0, 0, 0, 0, 0, 0, 0, 50, 50, 60, 50, 50, 50, 50, 50, 60, 50, 30};
    std::copy(p13, p13 + 24, table[12].w);
    table[13] = flat(7, 22, 30);
    table[14] = flat(7, 22, 30);
    return table;
}

// The room kind whose wish a purpose needs; 0 for none.
constexpr int8_t purpose_wish[Customer::purposes] = {5, 2, 9, 4, 11, 12, 13, 14,
                                                     6, 6, 3, 0, 0,  7,  8};

} // namespace

// Leaves all three slots null, so the destructor can run it again after an explicit call.
void Customer::free()
{
    party.reset();
    package.reset();
    drop_pass();
}

// ---- plans

void Customer::reset_stay()
{
    // With visiting at 0 the stay wishes and stay reasons become the active ones again. The pass
    // and the party block outlive the stay; the package does not.
    visiting = visit_purpose = visit_taken = 0;
    first_day = 0;
    nights = 0;
    booked_firm = 0;
    booked_layout = 0;
    night_price = 0;
    lodging_firm = 0;
    lodging_layout = 0;
    extra_charges = 0;
    package.reset();
    choose_party_type();
    draw_wishes();
    choose_hobbies();
    // What its guest was about to pick up is free for others again.
    if (const Unit* u = unit_array.get(unit))
        if (Item* target = item_array.get(u->target_item))
            target->itempick_clear_first_two();
}

// The lead is reset first, then its members from the last to the first; a member no longer listed
// is skipped. For a customer without a party block this is just its own reset.
void Customer::reset_party()
{
    reset_stay();
    for (int32_t n = party_size() - 1; n >= 0; --n)
        if (Customer* m = member(n))
            m->reset_stay();
}

// Translates the purpose into at most one reason. Purposes 9 and 10 give reason 1, the one
// travels_on_business looks for, and purpose 0 gives none. The count tells whether the entry is
// valid; an old value may remain behind a count of 0.
void Customer::set_visit_reason()
{
    visit_reason_count = 0;
    int8_t reason = 0;
    switch (visit_purpose) {
    case 5:
        reason = 3;
        break;
    case 6:
        reason = 4;
        break;
    case 7:
        reason = 5;
        break;
    case 8:
        reason = 6;
        break;
    case 9:
    case 10:
        reason = 1;
        break;
    default:
        if ((visit_purpose >= 1 && visit_purpose <= 4) ||
            (visit_purpose >= 11 && visit_purpose <= 15))
            reason = 10;
        break;
    }
    if (reason) {
        visit_reasons[0] = reason;
        visit_reason_count = 1;
    }
}

// A pass held for a living firm gets the first chance, then the customer's own reasons, then the
// hour weights. A pass that leads to no visit does not end the search: the general draw still
// follows.
void Customer::choose_visit()
{
    visiting = 0;
    if (pass) {
        const Firm* f = firm_list.get(pass->owner);
        if (!f || pass->is_expired()) {
            // The later branches read the pass, so they have to stay in this else chain, out of
            // reach once it is dropped.
            drop_pass();
        } else if (pass->last_use_day != 0 && game_clock.day - pass->last_use_day >= 3 &&
                   misc.random(100) < 66) {
            visiting = 1;
            visit_purpose = pass->is_kind7_firm() ? 1 : 0;
        }
    }
    if (!visiting && misc.random(100) < 66) {
        // Reason 1 of the stay list favours two purposes whatever the hour: a draw up to 15 gives
        // purpose 9, 16 to 40 gives purpose 10, and a higher one goes on to the weighted draw.
        if (reason_count > 0 && reasons[0] == 1) {
            const int32_t r = misc.random(100);
            if (r <= 15)
                visiting = 1, visit_purpose = 9;
            else if (r <= 40)
                visiting = 1, visit_purpose = 10;
        }
        if (!visiting) {
            // Set before the weights are summed, because purpose_weight reads the active wishes
            // and would otherwise look at the stay wishes. It is taken back below when no purpose
            // has any weight.
            visiting = 1;
            const int32_t hour = static_cast<int32_t>(game_clock.minute / 60.0f);
            int32_t w[purposes] = {};
            int32_t total = 0;
            for (int32_t p = 1; p <= purposes; ++p)
                total += w[p - 1] = purpose_weight(p, hour);
            if (total > 0) {
                // Each weight is subtracted in turn until v reaches 0 or less. With weights 55 and
                // 200 for the first two purposes, v = 55 ends at purpose 1 and v = 56 at purpose
                // 2. As v starts at 1 or more, a purpose of weight 0 is never chosen.
                int32_t v = misc.random_range(1, total);
                for (int32_t p = 1; p <= purposes; ++p) {
                    v -= w[p - 1];
                    if (v <= 0) {
                        visit_purpose = static_cast<int8_t>(p);
                        break;
                    }
                }
            } else {
                visiting = 0;
            }
        }
    }
    // Runs without a visit too, from the purpose left over from before; first_reason ignores that
    // list unless visiting is 1.
    set_visit_reason();
    clear_visit_taken();
    // Members take over the lead's decision and draw nothing themselves, so a pass of their own
    // plays no part here.
    for (int32_t n = 0; n < party_size(); ++n)
        if (Customer* m = member(n)) {
            m->visiting = visiting;
            m->visit_purpose = visit_purpose;
            m->set_visit_reason();
            m->clear_visit_taken();
        }
}

// Payment is skipped when the owner is no longer listed, yet the copy is still taken.
int32_t Customer::take_pass(const TimedRecord& offered)
{
    if (Firm* f = firm_list.get(offered.owner))
        f->sell_pass(offered);
    pass = std::make_unique<TimedRecord>(offered);
    // Today counts as a use, so choose_visit waits three days before the pass can prompt a visit:
    // one taken on day 10 can do so from day 13.
    pass->last_use_day = pass->start_day = game_clock.day;
    return 1;
}

TimedRecord* Customer::random_firm_pass(int32_t firm)
{
    const Firm* f = firm_list.get(firm);
    if (!f || f->pass_count <= 0)
        return nullptr;
    // Passes are numbered from 1, hence the added 1.
    return f->get_pass(misc.random(std::min(f->pass_count, Firm::max_passes)) + 1);
}

// ---- queries

int32_t Customer::person_count() const
{
    // A member with a listed lead is already counted there, so adding up all customers counts each
    // person once. A lead with two members gives 3 and the members 0; a member whose lead is gone
    // counts for itself.
    if (leader != 0 && lead_customer())
        return 0;
    return party_size() + 1;
}

Customer* Customer::lead_customer() const
{
    return leader != 0 ? town_customer(town, leader) : nullptr;
}

// The loops over members rely on this clamp to stay inside the block's three entries.
int32_t Customer::party_size() const
{
    return party ? std::clamp(party->count, 0, max_members) : 0;
}

int32_t Customer::member_number(int32_t n) const
{
    return n >= 0 && n < party_size() ? party->members[n].number : 0;
}

Customer* Customer::member(int32_t n) const
{
    const int32_t k = member_number(n);
    // 0 stands for no member, which is why load refuses member numbers below 1.
    return k ? town_customer(town, k) : nullptr;
}

// Counts from noon to noon. With first day 10, day 12 at 11:00 gives 2 - 1/24, cut to 1, and noon
// gives 2. Before the first noon the value is negative and becomes 0.
int32_t Customer::nights_stayed() const
{
    const float days = static_cast<float>(game_clock.day - first_day) +
                       (game_clock.minute / 60.0f - 12.0f) / 24.0f;
    return std::clamp(static_cast<int32_t>(days), 0, static_cast<int32_t>(nights));
}

bool Customer::wish_at(int32_t k) const
{
    return k >= 1 && k <= room_kinds && active_wishes()[k - 1] != 0;
}

// Purposes 12 and 13 need no wish. Purpose 2 at hour 12 weighs 200 when the active wish for room
// kind 2 is set and 0 when it is not. A purpose or hour out of range also weighs 0.
int32_t Customer::purpose_weight(int32_t p, int32_t hour) const
{
    if (p < 1 || p > purposes || hour < 0 || hour > 23)
        return 0;
    const int8_t kind = purpose_wish[p - 1];
    if (kind != 0 && !wish_at(kind))
        return 0;
    return purpose_hours()[p - 1].w[hour];
}

// Returns the position counted from 1, so that 0 can mean the hobby is not among them.
int32_t Customer::hobby_index(int32_t hobby) const
{
    for (int32_t i = 0; i < std::min(hobby_count, max_hobbies); ++i)
        if (hobbies[i] == hobby)
            return i + 1;
    return 0;
}

bool Customer::has_hobby_for(const Layout& l) const
{
    // A hobby without a table row is passed over.
    for (int32_t i = 0; i < std::min(hobby_count, max_hobbies); ++i)
        if (const HobbyRow* r = hobby_res.row(hobbies[i]);
            r && static_cast<int32_t>(r->room) == l.kind)
            return true;
    return false;
}

bool Customer::has_refusal() const
{
    return std::any_of(refusals, refusals + 8, [](int8_t r) { return r != 0; });
}

// Kind 2 depends on the time of day, changing at 11:00, 15:00 and 17:00, and on the person; kinds
// 3 and 4 vary by up to 5 either way, and other kinds give 0. Each call draws anew, so asking
// twice may give two values; keep the result if one charge needs it more than once.
int32_t Customer::price_modifier(int32_t kind) const
{
    int32_t v = 0;
    if (kind == 2) {
        const float m = game_clock.minute;
        v = m < 660.0f ? -30 : m < 900.0f ? 0 : m < 1020.0f ? -40 : 10;
        if (is_child())
            v -= misc.random(10) + 1;
        if (body_type == 1)
            v += misc.random(10) + 1;
        if (sex == 'F')
            v -= misc.random(5) + 1;
    } else if (kind == 3 || kind == 4) {
        v = misc.random(11) - 5;
    }
    // The lower bound can be reached: a girl at 16:00 with the largest draws has -40 - 10 - 5 =
    // -55, which becomes -50.
    return std::clamp(v, -50, 50);
}

// A sum of weighted fields, not a unique number: the terms overlap, so age 30 adds as much as job
// 3. Name initial A (65), sex M (770), class 2, age 30, job 3 and goal 1 give 161035. The casts
// fix the signedness of both characters, so the key does not depend on the platform's char.
int32_t Customer::identity_key() const
{
    // 32-bit arithmetic that wraps, kept in unsigned so the wrap is defined.
    const uint32_t key = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(name[0]))) +
                         static_cast<uint32_t>(static_cast<uint8_t>(sex)) * 10u +
                         static_cast<uint32_t>(static_cast<int32_t>(customer_class)) * 100u +
                         static_cast<uint32_t>(static_cast<int32_t>(age)) * 1000u +
                         static_cast<uint32_t>(job) * 10000u +
                         static_cast<uint32_t>(goal) * 100000u;
    return static_cast<int32_t>(key);
}

// For a man values 1 to 3 lie in 40..80 and value 4 in 30..70; for any other sex the two ranges
// are swapped. Other numbers are ignored.
void Customer::set_shape(int32_t n, float value)
{
    if (n < 1 || n > 4)
        return;
    const bool male = sex == 'M';
    const bool first_three = n <= 3;
    const float low = first_three == male ? 40.0f : 30.0f;
    shape[n - 1] = std::clamp(value, low, low + 40.0f);
}

// ---- the saved image

namespace {

// Every field but the slots, in one list for both directions.
#define CUSTOMER_SCALARS(X)                                                                        \
    X(number)                                                                                      \
    X(unit)                                                                                        \
    X(town)                                                                                        \
    X(country)                                                                                     \
    X(sex)                                                                                         \
    X(customer_class)                                                                              \
    X(age)                                                                                         \
    X(job)                                                                                         \
    X(goal)                                                                                        \
    X(income)                                                                                      \
    X(daily_budget)                                                                                \
    X(travel_budget)                                                                               \
    X(first_day)                                                                                   \
    X(nights)                                                                                      \
    X(booked_firm)                                                                                 \
    X(booked_layout)                                                                               \
    X(night_price)                                                                                 \
    X(lodging_firm)                                                                                \
    X(lodging_layout)                                                                              \
    X(extra_charges)                                                                               \
    X(room_class)                                                                                  \
    X(party_type)                                                                                  \
    X(leader)                                                                                      \
    X(party_made)                                                                                  \
    X(body_type)                                                                                   \
    X(bmi)                                                                                         \
    X(height)                                                                                      \
    X(weight)                                                                                      \
    X(reference_bmi)                                                                               \
    X(hobby_count)                                                                                 \
    X(visiting)                                                                                    \
    X(visit_purpose)                                                                               \
    X(visit_taken)                                                                                 \
    X(reason_count)                                                                                \
    X(visit_reason_count)
// Arrays cannot be assigned, so they have a list of their own, copied as bytes. A plain field
// added to the record has to enter one of the two lists, or it is saved as 0 and not restored. The
// order in the file comes from CustomerImage, not from these lists.
#define CUSTOMER_ARRAYS(X)                                                                         \
    X(name)                                                                                        \
    X(refusals)                                                                                    \
    X(shape)                                                                                       \
    X(clothes_part0)                                                                               \
    X(visit_wishes)                                                                                \
    X(stay_wishes)                                                                                 \
    X(hobbies)                                                                                     \
    X(reasons)                                                                                     \
    X(visit_reasons)

// The pass, package and party slots are left to the caller.
void to_image(const CustomerFields& c, CustomerImage& i)
{
#define COPY_SCALAR(f) i.f = c.f;
#define COPY_ARRAY(f) std::memcpy(i.f, c.f, sizeof i.f);
    CUSTOMER_SCALARS(COPY_SCALAR)
    CUSTOMER_ARRAYS(COPY_ARRAY)
#undef COPY_ARRAY
#undef COPY_SCALAR
}

// Overwrites every listed field without checks, so the image's counts have to be checked first.
void from_image(const CustomerImage& i, CustomerFields& c)
{
#define COPY_SCALAR(f) c.f = i.f;
#define COPY_ARRAY(f) std::memcpy(c.f, i.f, sizeof i.f);
    CUSTOMER_SCALARS(COPY_SCALAR)
    CUSTOMER_ARRAYS(COPY_ARRAY)
#undef COPY_ARRAY
#undef COPY_SCALAR
}

} // namespace

// The slots only say what follows. The order of the blocks is pass, party, package, unlike the
// order of the slots in the record, and load depends on it. A failed write leaves the part already
// written in the file.
int Customer::save(File& file) const
{
    CustomerImage image{};
    to_image(*this, image);
    image.pass = pass ? 1 : 0;
    image.package = package ? 1 : 0;
    image.party = party ? 1 : 0;
    if (!file.write(&image, sizeof image))
        return 0;
    if (pass && !pass->save(file))
        return 0;
    if (party && !file.write(party.get(), sizeof(CustomerParty)))
        return 0;
    if (package && !package->save(file))
        return 0;
    return 1;
}

int Customer::load(File& file)
{
    // Hides the member of the same name; here it is only the label for the checks.
    constexpr const char* name = "customer";
    CustomerImage image{};
    if (!saved_image::read(file, &image, sizeof image, name))
        return 0;
    // The counts are used as bounds for arrays of four hobbies and three reasons, so they are
    // checked before anything is taken over.
    if (!saved_image::check(image.pass, 0, 1, name, "pass") ||
        !saved_image::check(image.package, 0, 1, name, "package") ||
        !saved_image::check(image.party, 0, 1, name, "party") ||
        !saved_image::check(image.hobby_count, 0, max_hobbies, name, "hobby count") ||
        !saved_image::check(image.reason_count, 0, 3, name, "reason count") ||
        !saved_image::check(image.visit_reason_count, 0, 3, name, "visit reason count"))
        return 0;
    std::unique_ptr<TimedRecord> new_pass;
    if (image.pass) {
        new_pass = std::make_unique<TimedRecord>();
        if (!new_pass->load(file))
            return saved_image::refuse(name, "pass");
    }
    std::unique_ptr<CustomerParty> new_party;
    if (image.party) {
        new_party = std::make_unique<CustomerParty>();
        // The count is checked before the loop below uses it to index the members.
        if (!saved_image::read(file, new_party.get(), sizeof(CustomerParty), name) ||
            !saved_image::check(new_party->count, 0, max_members, name, "party count"))
            return 0;
        for (int32_t m = 0; m < new_party->count; ++m)
            if (!saved_image::check(new_party->members[m].number, 1, INT32_MAX, name, "member"))
                return 0;
    }
    std::unique_ptr<CustomerPackage> new_package;
    if (image.package) {
        new_package = std::make_unique<CustomerPackage>();
        if (!new_package->load(file))
            return 0;
    }
    // Nothing can fail from here on. Moving the new pointers in frees the old objects, and an
    // empty slot in the image clears the customer's own.
    from_image(image, *this);
    pass = std::move(new_pass);
    package = std::move(new_package);
    party = std::move(new_party);
    return 1;
}
