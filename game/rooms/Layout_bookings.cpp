// A layout's booking ring of 201 days (100 past days, today and 100 days
// ahead) and its daily step.
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomWork.h"

#include "firms/FirmList.h"

#include <algorithm>

namespace {

// The ring holds no day outside -100..100: such an offset would land on
// another day's entry.
constexpr int32_t first_day = -100;
constexpr int32_t last_day = 100;

bool bookable_day(int32_t d)
{
    return d >= 0 && d <= last_day;
}

void lower(int16_t& count)
{
    if (count > 0)
        --count;
}

void raise(int16_t& count)
{
    if (count < INT16_MAX)
        ++count;
}

} // namespace

BookingDay& Layout::day_entry(int32_t d)
{
    return bookings[((today + d) % ring_days + ring_days) % ring_days];
}

const BookingDay& Layout::day_entry(int32_t d) const
{
    return bookings[((today + d) % ring_days + ring_days) % ring_days];
}

bool Layout::can_book(int32_t first, int8_t days, uint8_t overbooking) const
{
    if (kind != guest_room)
        return true;
    int32_t capacity = room_count();
    if (overbooking == 1) {
        const Firm* f = firm_list.get(firm);
        const int32_t percent = f ? f->overbooking_markup : 0;
        capacity = capacity * (100 + percent) / 100;
    }
    for (int32_t d = first; d < first + days; ++d) {
        if (!bookable_day(d))
            return false;
        const BookingDay& e = day_entry(d);
        if (e.occupied + e.reserved >= capacity)
            return false;
    }
    return true;
}

int32_t Layout::book(int32_t first, int32_t days)
{
    if (kind != guest_room)
        return 1;
    for (int32_t d = first; d < first + days; ++d)
        if (bookable_day(d))
            raise(day_entry(d).reserved);
    return 1;
}

void Layout::cancel_booking(int32_t first, int32_t days)
{
    for (int32_t d = first; d < first + days; ++d)
        if (bookable_day(d))
            lower(day_entry(d).reserved);
}

int32_t Layout::check_in()
{
    BookingDay& e = day_entry(0);
    lower(e.reserved);
    raise(e.occupied);
    return 1;
}

void Layout::occupy(uint8_t arrival)
{
    BookingDay& e = day_entry(0);
    raise(e.occupied);
    if (arrival)
        lower(e.reserved);
}

void Layout::clear_future_bookings()
{
    for (int32_t d = 0; d <= last_day; ++d) {
        BookingDay& e = day_entry(d);
        e.occupied = e.reserved = e.spare_count = 0;
    }
}

void Layout::booking_counts(int32_t d, int32_t& rooms_out, int32_t& occupied_out,
                            int32_t& reserved_out, int32_t& spare_out) const
{
    d = std::clamp(d, first_day, last_day);
    const BookingDay& e = day_entry(d);
    reserved_out = e.reserved;
    spare_out = e.spare_count;
    occupied_out = d != 0 ? e.occupied : occupied_rooms();
    rooms_out = d < 0 ? e.rooms : room_count();
    reserved_out = std::min(reserved_out, rooms_out);
    spare_out = std::min(spare_out, rooms_out);
    occupied_out = std::min(occupied_out, rooms_out);
}

int32_t Layout::occupied_rooms() const
{
    int32_t n = 0;
    for (int32_t i = room_count(); i >= 1; --i)
        if (const Room* r = get_room(i); r && r->occupied == 1)
            ++n;
    return n;
}

float Layout::occupied_share() const
{
    const int32_t rooms_now = room_count();
    return rooms_now ? static_cast<float>(occupied_rooms()) / static_cast<float>(rooms_now) : 0.0f;
}

void Layout::daily_step()
{
    day_entry(0).rooms = static_cast<int16_t>(std::min<int32_t>(room_count(), INT16_MAX));
    today = static_cast<int16_t>((today + 1) % ring_days);
    day_entry(last_day) = BookingDay{};
    // The records are packed: their entries move one by one.
    for (int i = day_count - 1; i >= 1; --i)
        daily_uses[i] = daily_uses[i - 1];
    daily_uses[0] = 0;
    for (int32_t n = area_count(); n >= 1; --n)
        if (LayoutArea* a = get_area(n)) {
            for (int i = LayoutArea::day_count - 1; i >= 1; --i)
                a->daily_uses[i] = a->daily_uses[i - 1];
            a->daily_uses[0] = 0;
        }
    const float c = daily_cost();
    const Firm* f = firm_list.get(firm);
    for (int32_t n = room_count(); n >= 1 && f && f->is_open(); --n) {
        Room* r = get_room(n);
        if (!r)
            continue;
        r->add_to_statistic(Room::stat_costs, c, false);
        room_work::book_expense(firm, room_work::daily_costs, c);
    }
    update_rating();
    decay_impression();
    update_total_rating();
}
