// A guest's wish: once a day from the afternoon on it may wish for a kind of
// room its hobbies name and its hotel offers; the player may grant it, and
// the customer's need for that room then uses it up.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "flow/Game.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "tables/PersonTables.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t wish_opinion = 18;
constexpr int32_t room_kind_32 = 32;

// The three numbers of a wish row: the room kind, the price mode and the
// figure (at 165, 169 and 173 of the record).
struct WishRow
{
    int32_t room_kind = 0;
    int32_t mode = 0;
    int32_t value = 0;
};

// On a number outside the table it returns false and leaves the output as it was.
bool wish_row(int32_t n, WishRow& out)
{
    if (n < 1 || n > s_opinion_res.count)
        return false;
    const uint8_t* r = reinterpret_cast<const uint8_t*>(s_opinion_res.row(n));
    // The fields sit at odd offsets, so they are copied bytewise instead of read through an
    // int32_t pointer.
    std::memcpy(&out.room_kind, r + 165, 4);
    std::memcpy(&out.mode, r + 169, 4);
    std::memcpy(&out.value, r + 173, 4);
    return true;
}

// A hobby can name two room kinds and either one matches. Hobby numbers outside the table are
// skipped.
bool hobby_names(const Customer& c, int32_t kind)
{
    for (int32_t i = 0; i < std::min(c.hobby_count, Customer::max_hobbies); ++i) {
        const int32_t h = c.hobbies[i];
        const HobbyRow* r = h >= 1 && h <= hobby_res.count ? hobby_res.row(h) : nullptr;
        if (r && (static_cast<int32_t>(r->room) == kind || static_cast<int32_t>(r->room2) == kind))
            return true;
    }
    return false;
}

} // namespace

// Force skips the hour and the chance, but not the checks for a wish already held, a wish day
// already used or a missing room.
void UnitGuest::choose_wish(int32_t force)
{
    const Customer* c = get_customer();
    const Room* room = room_list.get(block.room);
    if (block.wish != 0 || block.wish_day == game_clock.day || !c || c->visiting != 0 || !room)
        return;
    // The unit number spreads guests over the hours 14 to 21: unit 13 gives 13 % 8 + 14 = 19, so
    // it waits until minute 1140.
    const int32_t hour = (unit_number & 0xFFFF) % 8 + 14;
    if (!force && game_clock.minute < static_cast<float>(hour * 60))
        return;
    // The day is marked before the roll, so a guest that fails it doesn't roll again at its next
    // finished task that day.
    block.wish_day = game_clock.day;
    if (!force && misc.random(100) >= 11)
        return;
    const Layout* booked = layout_list.get(room->layout);
    const Firm* f = firm_list.get(booked ? booked->firm : 0);
    if (!f)
        return;
    int32_t candidates[64];
    int32_t n = 0;
    // Rows are taken from the last down and at most 64 are kept; beyond that, the lowest-numbered
    // matches drop out.
    for (int32_t w = s_opinion_res.count; w >= 1 && n < 64; --w) {
        WishRow r;
        if (!wish_row(w, r) || f->count_layouts_of_kind(r.room_kind) == 0)
            continue;
        // Customers keep no room-kind-32 flag: such wishes fit nobody.
        if (r.room_kind != room_kind_32 && hobby_names(*c, r.room_kind))
            candidates[n++] = w;
    }
    if (!n)
        return;
    block.wish = candidates[misc.random(n)];
    // The state runs from 0 (open) through 1 (granted) to 2 (used up).
    block.wish_state = 0;
    add_opinion(wish_opinion, room->layout, 0, block.wish, unit_number);
}

// Returns 0 when there is no open wish, 1 for a plain grant and 2 when the grant also counted
// toward the goal.
int32_t UnitGuest::grant_wish()
{
    if (block.wish == 0 || block.wish_state != 0)
        return 0;
    block.wish_state = 1;
    OpinionList::wish_granted(block.wish, unit_number);
    adjust_mood(0, misc.random_frange(100.0f, 300.0f) / 100.0f, 1);
    // Draws of 0 to 30 go on to the counter, about 31 in 100.
    if (misc.random(100) > 30)
        return 1;
    // The delighted guests a goal counts.
    ++game.wishes_granted;
    return 2;
}

int32_t UnitGuest::wish_fits_code(char code) const
{
    WishRow r;
    if (block.wish == 0 || !wish_row(block.wish, r))
        return 0;
    int32_t kind = 0;
    switch (code) {
    case '#':
        kind = 2;
        break;
    case '%':
        kind = 4;
        break;
    case '&':
        kind = 9;
        break;
    case ')':
        kind = 31;
        break;
    case '0':
        kind = 10;
        break;
    case '1':
        kind = 7;
        break;
    case '6':
        kind = 8;
        break;
    case '9':
        kind = 32;
        break;
    case ':':
        kind = 3;
        break;
    case '*':
    case '+':
    case ',':
        // These three codes share one group of kinds, 5 and 22 to 29. The wish's own kind is taken
        // over, so the comparison below holds for them.
        if (r.room_kind != 5 && (r.room_kind < 22 || r.room_kind > 29))
            return 0;
        kind = r.room_kind;
        break;
    default:
        return 0;
    }
    if (r.room_kind != kind)
        return 0;
    const Customer* c = get_customer();
    const Firm* booked = c ? firm_list.get(c->booked_firm) : nullptr;
    // The kind must also exist on the site of the firm the customer booked, not just match the
    // wish.
    return booked && booked->count_room_kind_on_site(kind) > 0 ? 1 : 0;
}

int32_t UnitGuest::wish_granted_for(int32_t room_kind) const
{
    WishRow r;
    return block.wish != 0 && block.wish_state == 1 && wish_row(block.wish, r) &&
                   r.room_kind == room_kind
               ? 1
               : 0;
}

// Marks the wish as used whatever its row says, so wish_granted_for must be asked first;
// afterwards it answers 0. Unknown rows and modes give 1, which leaves a need multiplied by it
// unchanged.
float UnitGuest::wish_need_factor(int32_t, float n)
{
    block.wish_state = 2;
    WishRow r;
    if (!wish_row(block.wish, r))
        return 1.0f;
    switch (r.mode) {
    case 1:
        // Without an amount the figure weighs all or nothing.
        if (n == 0.0f)
            return r.value > 0 ? 0.0f : 1.0f;
        // A figure of 30 against an amount of 40 leaves 0.25; a figure of 50 would go below zero
        // and is clamped to 0.
        return std::clamp(1.0f - static_cast<float>(r.value) / n, 0.0f, 1.0f);
    case 2:
        return 0.0f;
    case 3:
        return static_cast<float>(r.value) / 100.0f;
    default:
        return 1.0f;
    }
}
