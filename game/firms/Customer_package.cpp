// A customer and the packages: the best one for a layout, the purchase, the
// units used during the stay and the share of a price that is left to pay.
#include "firms/Customer.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Package.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// Rates a firm's packages for a customer, sells the best one and then spends its units as the
// customer is charged. best_package compares worth with price, and buy_package acts on its answer
// and has take_package copy the units into the customer. From then on price_factor finds entries
// through package_record and draws on that copy, so the firm's package is not used up. A
// PackageLooks object held during a room choice lets repeated best_package calls share one look
// per package.
struct PackageLook
{
    bool usable = false;
    PackageWorth worth;
};

// The looks of the room choice that runs; none outside one.
struct LookTable
{
    const Customer* customer = nullptr;
    std::unordered_map<const Package*, PackageLook> looks;
};

std::unique_ptr<LookTable> look_table;

// The worth is worked out only for a usable package, so worth must not be read while usable is
// false.
PackageLook look_at(const Package& p, const Customer& c)
{
    PackageLook l;
    l.usable = p.active && p.first_failing_entry() == 0;
    if (l.usable)
        l.worth = p.worth(&c);
    return l;
}

} // namespace

// Looks are kept by package address and not refreshed, so entries must not change and packages
// must not be deleted while the owning object lives.
Customer::PackageLooks::PackageLooks(const Customer& c)
{
    // An outer table stays in force.
    if (!look_table) {
        look_table = std::make_unique<LookTable>(LookTable{&c, {}});
        owner_ = true;
    }
}

Customer::PackageLooks::~PackageLooks()
{
    if (!owner_)
        return;
    look_table.reset();
}

// Puts the best package's number in out and returns its score as a percentage of its worth. An
// early return leaves out untouched; when nothing is worth more than its price, out is 0. Scores
// contain a random part, so two calls may choose differently.
int32_t Customer::best_package(int32_t firm, int32_t layout, int32_t& out) const
{
    const Firm* f = firm_list.get(firm);
    if (package || !f || f->package_count() == 0 || !f->packages)
        return 0;
    int32_t best = 0, best_score = 0, best_value = 0;
    for (int32_t n = f->packages->count(); n >= 1; --n) {
        const Package* p = f->get_package(n);
        if (!p)
            continue;
        PackageLook fresh;
        const PackageLook* look = &fresh;
        // The table serves one customer only, as worth depends on who looks; others get a fresh
        // look.
        if (look_table && look_table->customer == this) {
            auto [at, made] = look_table->looks.try_emplace(p);
            if (made)
                at->second = look_at(*p, *this);
            look = &at->second;
        } else {
            fresh = look_at(*p, *this);
        }
        if (!look->usable)
            continue;
        const int32_t value = look->worth.at(layout);
        // Worth 150 at price 100 gives a gain of 50. With awareness 50 and a middle draw of 20 the
        // score is 1.5 * 1.0 * 50 = 75, and the result 75 * 100 / 150 = 50.
        const int64_t gain = int64_t(value) - p->price;
        if (gain <= 0)
            continue;
        // Kept whole: a 16-bit score would wrap for a large gain.
        const auto score = static_cast<int32_t>(
            (1.0f + static_cast<float>(p->awareness) / 100.0f) *
            (static_cast<float>(80 + misc.random(41)) / 100.0f) * static_cast<float>(gain));
        // On equal scores the higher number stays, since the walk runs downwards.
        if (best == 0 || score > best_score) {
            best = n;
            best_score = score;
            best_value = value;
        }
    }
    out = best;
    return best != 0 && best_value != 0
               ? static_cast<int32_t>(int64_t(best_score) * 100 / best_value)
               : 0;
}

void Customer::buy_package(int32_t firm)
{
    Firm* f = firm_list.get(firm);
    if (package || !f || f->package_count() == 0)
        return;
    int32_t n = 0;
    // A small gain can round to 0 and stop the sale: a score of 1 at a worth of 200 gives 100 /
    // 200 = 0.
    if (best_package(firm, booked_layout, n) <= 0)
        return;
    take_package(firm, n);
    Package* p = f->get_package(n);
    if (!p)
        return;
    p->on_sold();
    const auto price = static_cast<float>(p->price);
    if (Group* g = group_list.get(f->group))
        g->add_money(0, price);
    f->add_income(0, price);
}

// Replaces a package already held. An unknown firm or number leaves the customer as it was.
void Customer::take_package(int32_t firm, int32_t number)
{
    const Firm* f = firm_list.get(firm);
    const Package* p = f ? f->get_package(number) : nullptr;
    if (!p)
        return;
    package = std::make_unique<CustomerPackage>();
    package->package = static_cast<int16_t>(number);
    package->units.resize(static_cast<size_t>(p->entry_count()));
    for (int32_t i = 0; i < p->entry_count(); ++i)
        package->units[static_cast<size_t>(i)] = p->entries[static_cast<size_t>(i)].value1;
}

// The number is looked up in booked_firm, not in the firm of the purchase, so the package counts
// only while that booking stands.
const Package* Customer::package_record() const
{
    const Firm* f = package ? firm_list.get(booked_firm) : nullptr;
    const Package* p = f ? f->get_package(package->package) : nullptr;
    // A copy that no longer matches its package's entries counts as none.
    return p && p->entry_count() == package->count() ? p : nullptr;
}

// Returns an entry number counted from 1, or 0 for none; when several entries fit, the last one
// wins.
int32_t Customer::package_entry_for(int32_t item) const
{
    const Package* p = package_record();
    for (int32_t n = p ? p->entry_count() : 0; n >= 1; --n)
        if (p->entries[static_cast<size_t>(n - 1)].item == item && p->check_entry(n) == 0)
            return n;
    return 0;
}

// Grants what is left at most: with 3 units left, a request for 5 returns 3 and leaves 0.
int32_t Customer::use_package_units(int32_t n, int32_t amount)
{
    if (!package || n < 1 || n > package->count())
        return 0;
    int16_t& left = package->units[static_cast<size_t>(n - 1)];
    if (left <= 0 || amount <= 0)
        return 0;
    const int32_t granted = std::min<int32_t>(left, amount);
    left = static_cast<int16_t>(left - granted);
    return granted;
}

// Returns the factor for a price: 1 is full, 0 is free. Kind 1 instead returns the package's
// nights as a negative number. Some kinds use up units, so asking twice for one charge spends
// twice.
float Customer::price_factor(int32_t kind, int32_t amount)
{
    // A wish granted to the lead guest sets the price of its kind; kind 1
    // counts the package's nights off the bill, which no wish changes.
    if (auto* g = dynamic_cast<UnitGuest*>(unit_array.get(unit));
        g && kind != 1 && g->wish_granted_for(kind))
        return g->wish_need_factor(kind, static_cast<float>(amount));
    const Package* p = package_record();
    auto entry = [&](int32_t item) { return package_entry_for(item); };
    // Reads p without a test, so n must be an entry number from entry(), which is 0 when there is
    // no package.
    auto value = [&](int32_t n, bool second) {
        const PackageEntry& e = p->entries[static_cast<size_t>(n - 1)];
        return static_cast<float>(second ? e.value2 : e.value1);
    };
    // Free with a unit of the first item, else discounted by the second.
    auto free_or_discount = [&](int32_t free_item, int32_t discount_item) {
        if (const int32_t n = entry(free_item); n && use_package_units(n, 1) == 1)
            return 0.0f;
        // Reached also when the free entry has run out of units. A second value of 20 gives 0.8.
        if (const int32_t n = entry(discount_item); n && use_package_units(n, 1) == 1)
            return 1.0f - value(n, true) / 100.0f;
        return 1.0f;
    };
    auto service_discount = [&] {
        const int32_t n = entry(18);
        return n ? 1.0f - value(n, false) / 100.0f : 1.0f;
    };
    switch (kind) {
    case 1: {
        const int32_t n = entry(1);
        return n ? -value(n, false) : 0.0f;
    }
    case 2: {
        const float h = game_clock.minute / 60.0f;
        // The bounds belong to the earlier meal: 11:00 still takes item 2, 11:01 takes item 3.
        // Hours before 6 take item 4, like the evening.
        const int32_t meal = h >= 6.0f && h <= 11.0f ? 2 : h > 11.0f && h <= 18.0f ? 3 : 4;
        return free_or_discount(meal, 5);
    }
    case 3:
        return free_or_discount(8, 9);
    case 4:
        return free_or_discount(6, 7);
    case 5:
        return service_discount();
    case 7:
        return entry(21) ? 0.0f : 1.0f;
    case 8:
        return entry(22) ? 0.0f : 1.0f;
    case 9:
        return entry(20) ? 0.0f : 1.0f;
    case 10:
        return entry(19) ? 0.0f : 1.0f;
    case 31:
        return entry(23) ? 0.0f : 1.0f;
    case 24:
    case 25:
    case 27:
    case 28:
    case 29: {
        const int32_t item = kind == 24   ? 14
                             : kind == 25 ? 13
                             : kind == 27 ? 15
                             : kind == 28 ? 16
                                          : 17;
        return entry(item) ? 0.0f : service_discount();
    }
    case 22:
    case 23:
    case 26: {
        const int32_t n = entry(kind == 22 ? 12 : kind == 23 ? 10 : 11);
        const float s = n ? value(n, true) : 0.0f;
        if (n == 0 || s == 0.0f || amount <= 0)
            return 1.0f;
        // The units needed for the amount, as many as the entry grants.
        const int32_t needed = (amount - 1) / static_cast<int32_t>(s) + 1;
        const auto r = static_cast<float>(use_package_units(n, needed));
        return std::clamp(1.0f - r * s / static_cast<float>(amount), 0.0f, 1.0f);
    }
    default:
        return 1.0f;
    }
}
