// Packages: their entries with the checks that keep them usable, their
// regular value for a customer, and the saved image; the customer's copy.
#include "firms/Package.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/SavedImage.h"
#include "grounds/Town.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomTables.h"
#include "units/Unit.h"

#include "ilib/File.h"

#include <algorithm>
#include <cstring>

namespace {

// Checked by load() before it allocates, so a damaged count cannot ask for a huge vector.
constexpr int32_t max_entries = 1000;

const PackItemRecord* item_row(int32_t item)
{
    return item >= 1 && item <= pack_item_res.count ? pack_item_res.row(item) : nullptr;
}

bool has_rooms(const Layout& l)
{
    return l.room_count() > 0;
}

// The firm's layouts of the room kind that have rooms, each given to f.
template <class F> void for_layouts_of_kind(const Firm& firm, int32_t kind, F f)
{
    // Layouts without rooms are left out, so their price does not shift the averages in worth().
    for (int32_t n = firm.layout_count(); n >= 1; --n)
        if (const Layout* l = firm.get_layout(n); l && l->kind == kind && has_rooms(*l))
            f(*l);
}

// The areas of the kind in the firm's layouts that have rooms.
template <class F> void for_areas_of_kind(const Firm& firm, int32_t kind, F f)
{
    for (int32_t n = firm.layout_count(); n >= 1; --n) {
        const Layout* l = firm.get_layout(n);
        if (!l || !has_rooms(*l))
            continue;
        for (int32_t a = l->area_count(); a >= 1; --a)
            if (const LayoutArea* area = l->get_area(a); area && area->kind == kind)
                f(*area);
    }
}

// The price of a meal in a dining layout.
int32_t meal_price(const Layout& l)
{
    // A layout price of 4 makes a meal 60; worth() uses this for the items that deal in meals.
    return l.price * 15;
}

// A customer with no visit, or one visiting for the purpose.
bool for_purpose(const Customer* c, int32_t purpose)
{
    return !c || c->visiting != 1 || c->visit_purpose == purpose;
}

} // namespace

// A new package starts at the default price of the first room row, or at 0 when the table is
// empty.
Package::Package()
{
    const RoomRow* guest = room_res.count >= 1 ? room_res.row(1) : nullptr;
    price = guest ? guest->default_price : 0;
}

void Package::set_name(const char* text)
{
    // The whole buffer is zeroed first, so the copy is terminated and no rest of a longer name
    // reaches the saved image. The text must not point into name itself.
    std::memset(name, 0, sizeof name);
    if (text)
        std::strncpy(name, text, name_size - 1);
}

// Ignored while a customer holds the package; a negative value becomes 0.
void Package::set_price(int32_t value)
{
    // Stored whole: a 16-bit price would turn a dear package negative.
    if (not_in_use())
        price = std::max(0, value);
}

void Package::set_active(bool on)
{
    // Switching off is unconditional. Switching on needs a 0 from first_failing_entry(), so an
    // empty package, which gives -1, keeps its present state and the caller gets no notice.
    if (!on)
        active = 0;
    else if (first_failing_entry() == 0)
        active = 1;
}

int32_t Package::not_in_use() const
{
    return customer_count() == 0 ? 1 : 0;
}

// With in_firm, counts the holders among that firm's own units. Without it, counts the customers
// of the town of the package's firm who are booked with that firm, which is what not_in_use()
// relies on.
int32_t Package::customer_count(int32_t in_firm) const
{
    auto holds = [&](const Customer* c) {
        return c && c->package && c->package->package == number;
    };
    if (in_firm != 0) {
        const Firm* f = firm_list.get(in_firm);
        int32_t n = 0;
        for (int32_t i = f ? f->unit_count() : 0; i >= 1; --i)
            if (const Unit* u = f->get_unit(i); u && u->class_id() == 1 && holds(u->get_customer()))
                ++n;
        return n;
    }
    const Firm* f = firm_list.get(firm);
    const Town* t = f ? town_array.get(f->town) : nullptr;
    int32_t n = 0;
    for (int32_t i = t ? t->customers.count() : 0; i >= 1; --i) {
        const Customer* c = t->customers.get(i);
        n += c && c->booked_firm == firm && holds(c);
    }
    return n;
}

void Package::assign(const Package& other)
{
    // Needed because the entries are cleared before they are copied; assigning a package to itself
    // would empty it.
    if (&other == this)
        return;
    number = other.number;
    firm = other.firm;
    std::memcpy(name, other.name, sizeof name);
    price = other.price;
    active = other.active;
    awareness = other.awareness;
    entries.clear();
    for (const PackageEntry& e : other.entries)
        append_entry(e);
}

void Package::sort_entries()
{
    // The stable sort keeps entries of the same item in their order. Entry numbers are positions,
    // so numbers taken before the sort no longer hold.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PackageEntry& a, const PackageEntry& b) { return a.item < b.item; });
}

int32_t Package::add_entry(int32_t item, int32_t firm_number, int32_t layout, int32_t value1,
                           int32_t value2)
{
    const PackItemRecord* t = item_row(item);
    // A value of 0 means not given and is filled with the record's minimum, unless its limits are
    // reversed: with limits 1 to 14 a 0 becomes 1. Values other than 0 are stored unchecked and
    // judged later by check_entry().
    if (t && value1 == 0 && t->max1 >= t->min1)
        value1 = t->min1;
    if (t && value2 == 0 && t->max2 >= t->min2)
        value2 = t->min2;
    const Firm* f = firm_list.get(firm_number);
    // An item that needs a layout gets one the firm finds for its room kind; if none is given and
    // none is found, check_entry() reports it.
    if (layout == 0 && f && t && t->needs_layout && t->room_kind != 0)
        layout = f->find_layout(t->room_kind, nullptr, 1);
    return append_entry({static_cast<int16_t>(item), static_cast<int16_t>(value1),
                         static_cast<int16_t>(value2), static_cast<int16_t>(layout)});
}

int32_t Package::append_entry(const PackageEntry& e)
{
    entries.push_back(e);
    return entry_count();
}

void Package::remove_entry(int32_t n)
{
    // The entries behind the removed one move down by one number, so a loop that removes should
    // run from the last to the first.
    if (n >= 1 && n <= entry_count())
        entries.erase(entries.begin() + (n - 1));
}

const PackageEntry* Package::get_entry(int32_t n) const
{
    return n >= 1 && n <= entry_count() ? &entries[static_cast<size_t>(n - 1)] : nullptr;
}

int32_t Package::find_entry(int32_t item) const
{
    // Of several entries for one item the last is found, and that is the one the nights checks go
    // by.
    for (int32_t n = entry_count(); n >= 1; --n)
        if (entries[static_cast<size_t>(n - 1)].item == item)
            return n;
    return 0;
}

// Returns 0 for a usable entry, else the number of the first rule it breaks. The tests run from
// the firm's rooms to the layout to the values, so an entry with several faults reports the
// earliest one.
int32_t Package::check_entry(int32_t n) const
{
    const PackageEntry* e = get_entry(n);
    if (!e)
        return 1;
    const PackItemRecord* t = item_row(e->item);
    const int32_t k = t ? t->room_kind : 0;
    const Firm* f = firm_list.get(firm);
    if (k != 0 && (!f || f->count_rooms_of_kind(k) == 0))
        return 4;
    // A layout that was given is checked even when the item does not need one, so it must belong
    // to this firm, be of the item's room kind and have rooms.
    if (e->layout != 0 || (t && t->needs_layout)) {
        const Layout* l = layout_list.get(e->layout);
        if (!l)
            return 1;
        if (l->firm != firm)
            return 2;
        if (l->kind != k)
            return 24;
        if (!has_rooms(*l))
            return 3;
    }
    const int32_t min1 = t ? t->min1 : 0, max1 = t ? t->max1 : 0;
    const int32_t min2 = t ? t->min2 : 0, max2 = t ? t->max2 : 0;
    // Items that depend on nights need an entry of item 1 that passes its own check. The recursion
    // ends there, as item 1 does not ask for nights itself.
    auto nights_entry = [&] {
        const int32_t m = find_entry(1);
        return m == 0 ? 7 : check_entry(m) != 0 ? 8 : 0;
    };
    switch (e->item) {
    case 1:
        return e->value1 < min1 ? 5 : e->value1 > max1 ? 6 : 0;
    case 2:
    case 3:
    case 4: {
        if (const int32_t r = nights_entry())
            return r;
        if (e->value1 < min1)
            return 9;
        // The meals may not run for more nights than the package holds: with 3 nights a value of 4
        // gives 10. The lookup cannot be null, because nights_entry() has just found that entry.
        if (e->value1 > get_entry(find_entry(1))->value1)
            return 10;
        return e->value2 < min2 ? 11 : 0;
    }
    case 5:
    case 7:
        return e->value1 < min1   ? 15
               : e->value1 > max1 ? 16
               : e->value2 < min2 ? 17
               : e->value2 > max2 ? 18
                                  : 0;
    case 6:
    case 8:
        return e->value1 < min1 ? 13 : e->value1 > max1 ? 14 : 0;
    case 10:
    case 11:
    case 12:
        return e->value1 < min1   ? 19
               : e->value1 > max1 ? 20
               : e->value2 < min2 ? 21
               : e->value2 > max2 ? 22
                                  : 0;
    case 18:
        return e->value1 < min1 ? 17 : e->value1 > max1 ? 18 : 0;
    case 19:
    case 20:
    case 21:
    case 22:
    case 23: {
        if (const int32_t r = nights_entry())
            return r;
        for (int32_t i = f ? f->layout_count() : 0; i >= 1; --i) {
            const Layout* l = f->get_layout(i);
            if (!l || !has_rooms(*l))
                continue;
            // One suitable layout is enough. A layout of the item's own kind must have a price
            // above 0; another kind of layout passes by containing an area of that kind.
            if (l->kind == k ? l->price > 0 : l->has_area_kind(k))
                return 0;
        }
        return 23;
    }
    default:
        return 0;
    }
}

int32_t Package::first_failing_entry() const
{
    if (entries.empty())
        return -1;
    if (name[0] == 0)
        return 0;
    // The walk runs from the end, so with several failing entries the highest number is returned;
    // -1 above is kept apart as the answer for no entries.
    for (int32_t n = entry_count(); n >= 1; --n)
        if (check_entry(n) != 0)
            return n;
    return 0;
}

int32_t PackageWorth::at(int32_t layout) const
{
    // For a customer, a package with nights has a value only in the one layout its nights are in:
    // with nights in layout 7, at(7) gives the sum and at(8) gives 0. Nights spread over several
    // layouts, or a customer who is visiting, give 0 as well. Without a customer the plain sum is
    // returned.
    if (customer && nights && (visiting || mixed || nights_layout != layout))
        return 0;
    // The sum is kept in 64 bits and limited here, so a very dear package does not wrap to a
    // negative value.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Adds up what the entries would cost at the firm's present prices. Failing entries add nothing,
// and the flags for nights are collected on the way for at() to judge a layout by.
PackageWorth Package::worth(const Customer* c) const
{
    PackageWorth w;
    w.customer = c != nullptr;
    w.visiting = c && c->visiting == 1;
    const Firm* f = firm_list.get(firm);
    if (!f)
        return w;
    int64_t& sum = w.sum;
    // The average over some layouts or areas; nothing over none.
    struct Average
    {
        int64_t total = 0;
        int32_t count = 0;
        void add(int64_t v) { total += v, ++count; }
        int64_t value() const { return count ? total / count : 0; }
    };
    for (int32_t n = entry_count(); n >= 1; --n) {
        if (check_entry(n) != 0)
            continue;
        const PackageEntry& e = entries[static_cast<size_t>(n - 1)];
        const PackItemRecord* t = item_row(e.item);
        const int32_t k = t ? t->room_kind : 0;
        const Layout* own = layout_list.get(e.layout);
        const float v1 = e.value1, v2 = e.value2;
        switch (e.item) {
        case 1: {
            // Must come before nights_layout is overwritten. Nights in layouts 3 and 3 are not
            // mixed, in 3 and 5 they are, and once set the flag stays.
            w.mixed = w.mixed || (w.nights && w.nights_layout != e.layout);
            w.nights = true;
            w.nights_layout = e.layout;
            // A customer staying 2 nights counts only 2 of a package's 5, so the comparison is
            // with what this stay would cost.
            const int32_t nights = c ? std::min<int32_t>(e.value1, c->nights) : e.value1;
            if (own)
                sum += int64_t(nights) * own->price;
            break;
        }
        case 2:
        case 3:
        case 4:
            if (for_purpose(c, 2) && own && own->kind == 2 && has_rooms(*own))
                sum += int64_t(e.value1) * e.value2 * meal_price(*own);
            break;
        case 5:
            if (for_purpose(c, 2)) {
                Average a;
                for_layouts_of_kind(*f, 2, [&](const Layout& l) {
                    // The second value is a percentage: 50 percent on 4 meals at 60 gives 120.
                    // Each layout's amount is cut to a whole number before the average is taken.
                    a.add(static_cast<int64_t>(v2 / 100.0f * v1 * float(meal_price(l))));
                });
                sum += a.value();
            }
            break;
        case 6:
        case 7:
        case 8:
        case 9: {
            // Items 6 and 7 look at layouts of kind 4 and visits of purpose 4, items 8 and 9 at
            // kind 3 and purpose 11. In each pair the first counts whole prices and the second a
            // percentage of them.
            const bool discount = e.item == 7 || e.item == 9;
            const int32_t kind = e.item <= 7 ? 4 : 3;
            if (!for_purpose(c, kind == 4 ? 4 : 11))
                break;
            Average a;
            for_layouts_of_kind(*f, kind, [&](const Layout& l) {
                a.add(discount ? static_cast<int64_t>(v2 / 100.0f * v1 * float(l.price))
                               : int64_t(e.value1) * l.price);
            });
            sum += a.value();
            break;
        }
        case 18:
            if (for_purpose(c, 1)) {
                int64_t total = 0;
                int32_t layouts = 0;
                // The area prices are summed over all layouts of kind 5 and then divided by the
                // number of layouts, not of areas: totals of 300 and 100 at 50 percent give 100.
                for_layouts_of_kind(*f, 5, [&](const Layout& l) {
                    for (int32_t a = l.area_count(); a >= 1; --a)
                        if (const LayoutArea* area = l.get_area(a))
                            total += area->price;
                    ++layouts;
                });
                if (layouts)
                    sum += static_cast<int64_t>(v1 / 100.0f * float(total) / float(layouts));
            }
            break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
            if (for_purpose(c, 1)) {
                // Items 10 to 12 multiply by both of their values; items 13 to 17 count the
                // average area price once.
                const int64_t V = e.item <= 12 ? e.value2 : 1;
                const int64_t W = e.item <= 12 ? e.value1 : 1;
                Average a;
                for_areas_of_kind(*f, k, [&](const LayoutArea& area) { a.add(area.price * V); });
                // Multiplies before dividing to lose less to rounding: 3 times a total of 10 over
                // 4 areas gives 7, while 3 times the rounded average would give 6.
                if (a.count)
                    sum += W * a.total / a.count;
            }
            break;
        case 19:
        case 20:
        case 21:
        case 22:
            // These items come with a stay, so they add nothing for a customer who is only
            // visiting.
            if (!c || c->visiting != 1) {
                Average a;
                for_layouts_of_kind(*f, k, [&](const Layout& l) { a.add(l.price); });
                sum += a.value();
            }
            break;
        case 23:
            if (!c || c->visiting != 1) {
                Average a;
                for_areas_of_kind(*f, 31, [&](const LayoutArea& area) { a.add(area.price); });
                sum += a.value();
            }
            break;
        default:
            break;
        }
    }
    return w;
}

int Package::save(File& file) const
{
    // Starts zeroed, so that no undefined bytes are written to the file.
    PackageImage image{};
    image.number = number;
    image.firm = firm;
    std::memcpy(image.name, name, sizeof image.name);
    image.price = price;
    image.active = active;
    image.awareness = awareness;
    image.entry_count = entry_count();
    if (!file.write(&image, sizeof image))
        return 0;
    // The entries follow the image as one raw block, so the layout of PackageEntry is part of the
    // save format; load() reads them in the same order.
    return entries.empty() || file.write(entries.data(), entries.size() * sizeof(PackageEntry)) ? 1
                                                                                                : 0;
}

int Package::load(File& file)
{
    constexpr const char* what = "package";
    PackageImage image{};
    if (!saved_image::read(file, &image, sizeof image, what) ||
        !saved_image::check(image.entry_count, 0, max_entries, what, "entry count"))
        return 0;
    // Everything is read into locals and the members are set only after both reads succeed, so a
    // failed load leaves the package as it was.
    std::vector<PackageEntry> read(static_cast<size_t>(image.entry_count));
    if (!read.empty() &&
        !saved_image::read(file, read.data(), read.size() * sizeof(PackageEntry), what))
        return 0;
    number = image.number;
    firm = image.firm;
    std::memcpy(name, image.name, sizeof name);
    // The name from the file may lack its end, so it is terminated here.
    name[name_size - 1] = 0;
    price = image.price;
    active = image.active;
    awareness = image.awareness;
    entries = std::move(read);
    return 1;
}
