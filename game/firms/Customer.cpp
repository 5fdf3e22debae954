#include "firms/Customer.h"

#include "en/GameClock.h"
#include "units/UnitArray.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t max_towns = 10;
std::array<CustomerList, max_towns> lists;

} // namespace

void Customer::reset_stay()
{
    first_day = 0;
    nights = 0;
    booked_firm = 0;
    booked_layout = 0;
    night_price = 0;
    lodging_firm = 0;
    lodging_layout = 0;
    extra_charges = 0;
}

int32_t Customer::enter_firm(int32_t)
{
    return unit_array.get(unit) ? 1 : 0;
}

int32_t Customer::person_count() const
{
    if (leader != 0 && lead_customer())
        return 0;
    return std::clamp(member_count, 0, max_members) + 1;
}

Customer* Customer::lead_customer() const
{
    return leader != 0 ? town_customer(town, leader) : nullptr;
}

Customer* Customer::member(int32_t n) const
{
    return n >= 0 && n < std::min(member_count, max_members) ? town_customer(town, members[n])
                                                             : nullptr;
}

int32_t Customer::nights_stayed() const
{
    const float days = static_cast<float>(game_clock.day - first_day) +
                       (game_clock.minute / 60.0f - 12.0f) / 24.0f;
    return std::clamp(static_cast<int32_t>(days), 0, static_cast<int32_t>(nights));
}

int32_t Customer::identity_key() const
{
    // 32-bit arithmetic that wraps, as the awards keep it.
    const uint32_t key = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(name[0]))) +
                         uint32_t{gender} * 10u + static_cast<uint32_t>(customer_class) * 100u +
                         static_cast<uint32_t>(age) * 1000u + static_cast<uint32_t>(job) * 10000u +
                         static_cast<uint32_t>(goal) * 100000u;
    return static_cast<int32_t>(key);
}

int32_t CustomerList::add(const Customer& c)
{
    list_.push_back(std::make_unique<Customer>(c));
    const auto n = static_cast<int32_t>(list_.size());
    list_.back()->number = n;
    return n;
}

Customer* CustomerList::get(int32_t n) const
{
    return n >= 1 && n <= count() ? list_[static_cast<size_t>(n - 1)].get() : nullptr;
}

CustomerList* town_customers(int32_t town)
{
    return town >= 1 && town <= max_towns ? &lists[static_cast<size_t>(town - 1)] : nullptr;
}

Customer* town_customer(int32_t town, int32_t n)
{
    const CustomerList* l = town_customers(town);
    return l ? l->get(n) : nullptr;
}

void clear_town_customers()
{
    for (CustomerList& l : lists)
        l.clear();
}
