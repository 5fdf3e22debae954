// The customer list and its time steps: the noon pass, the hourly pass and
// the frame pass, each walking the slots from a start shared by every town.
#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/SavedImage.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "ilib/File.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

int32_t CustomerList::daily_start = 1;
int32_t CustomerList::hourly_start = 1;

namespace {

PtrArray::Kind customer_kind()
{
    return PtrArray::kind_of<Customer>();
}

} // namespace

CustomerList::CustomerList() : list_(grow_step, reuse_delay, customer_kind()) {}

int32_t CustomerList::add()
{
    return list_.add_new();
}

int32_t CustomerList::add(const CustomerFields& c)
{
    const int32_t n = list_.add_new();
    if (Customer* made = get(n)) {
        static_cast<CustomerFields&>(*made) = c;
        made->number = n;
    }
    return n;
}

void CustomerList::remove(int32_t n)
{
    if (get(n))
        list_.remove(n);
}

void CustomerList::clear()
{
    list_.free();
}

int CustomerList::save(File& file) const
{
    const int32_t slots = count();
    if (!file.write(&last_minute, sizeof last_minute) || !file.write(&slots, sizeof slots))
        return 0;
    for (int32_t n = 1; n <= slots; ++n) {
        const Customer* c = get(n);
        const uint8_t present = c ? 1 : 0;
        if (!file.write(&present, 1) || (c && !c->save(file)))
            return 0;
    }
    return 1;
}

int CustomerList::load(File& file)
{
    constexpr const char* name = "customer list";
    int32_t minute = 0, slots = 0;
    if (!saved_image::read(file, &minute, sizeof minute, name) ||
        !saved_image::read(file, &slots, sizeof slots, name) ||
        !saved_image::check(slots, 0, 32767, name, "count"))
        return 0;
    std::vector<std::unique_ptr<Customer>> read(static_cast<size_t>(slots));
    for (auto& c : read) {
        uint8_t present = 0;
        if (!saved_image::read(file, &present, 1, name) ||
            !saved_image::check(present, 0, 1, name, "slot"))
            return 0;
        if (present) {
            c = std::make_unique<Customer>();
            if (!c->load(file))
                return 0;
        }
    }
    // Party members are customers of this list.
    for (const auto& c : read)
        for (int32_t m = 0; c && m < c->party_size(); ++m) {
            const int32_t k = c->member_number(m);
            if (k < 1 || k > slots || !read[static_cast<size_t>(k - 1)])
                return saved_image::refuse(name, "party member");
        }
    clear();
    last_minute = minute;
    for (int32_t n = 1; n <= slots; ++n) {
        Customer* c = get(add());
        Customer* from = read[static_cast<size_t>(n - 1)].get();
        if (!c || !from)
            continue;
        static_cast<CustomerFields&>(*c) = *from;
        c->pass = std::move(from->pass);
        c->party = std::move(from->party);
    }
    // Freed slots last, so that the numbers before them stay.
    for (int32_t n = slots; n >= 1; --n)
        if (!read[static_cast<size_t>(n - 1)])
            remove(n);
    return 1;
}

int32_t CustomerList::slot_of(int32_t i) const
{
    const int32_t n = count();
    return i <= n ? i : (n > 0 ? i % n : 0);
}

void CustomerList::daily_update(int32_t n)
{
    const int32_t slots = count();
    const int32_t s = daily_start;
    bool open = true;
    int32_t sum = 0;
    int32_t next = s;
    for (int32_t i = s; i < s + slots; ++i) {
        const int32_t j = slot_of(i);
        Customer* c = get(j);
        if (!c)
            continue;
        sum += c->daily_step(open ? 1 : 0);
        if (sum >= n && open) {
            next = j + 1;
            open = false;
        }
    }
    daily_start = next;
}

void CustomerList::hourly_step(int32_t n)
{
    const auto m = static_cast<uint32_t>(static_cast<int32_t>(game_clock.minute));
    const auto last = static_cast<uint32_t>(last_minute);
    if (!game_sys.fast_forward && m >= last && m < last + 60)
        return;
    const float hour = game_clock.minute / 60.0f;
    if (hour < 7.0f || hour > 23.0f)
        return;
    const int32_t quota =
        std::max(static_cast<int32_t>(std::ceil(static_cast<float>(n) / 17.0f)), 1);
    const int32_t slots = count();
    const int32_t s = hourly_start;
    int32_t sum = 0;
    for (int32_t i = s; i < s + slots; ++i) {
        const int32_t j = slot_of(i);
        Customer* c = get(j);
        if (!c)
            continue;
        sum += c->activate(1, 1);
        if (sum >= quota) {
            hourly_start = j + 1;
            break;
        }
    }
    last_minute = static_cast<int32_t>(game_clock.minute);
}

void CustomerList::frame_step()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Customer* c = get(n))
            c->realize();
}

int32_t Customer::daily_step(int32_t)
{
    return 0;
}

int32_t Customer::activate(int32_t, int32_t)
{
    return 0;
}
