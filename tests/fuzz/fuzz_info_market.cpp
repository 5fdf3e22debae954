// The hotel comparison and the market research over firms and towns whose
// saved fields come from the input: firm groups, towns, types, ratings and
// month figures; customers with any sex, party block, leader, bookings,
// wishes, dates, purpose and hobby counts and reason bytes. Frames pick
// towns, filters and selections, sort by any category and free customers
// between frames. No page may read past a list; a sort keeps every firm.
#include "FuzzSupport.h"

#include "detail/i_infosubmenuduzavcomparison.h"
#include "detail/i_infosubmenumarketresearch.h"
#include "en/Input.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "grounds/Town.h"

#include "support/TestFirm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// pick() reads a byte first. If any of its low three bits is set, which holds for seven values in
// eight, the next byte is reduced to 0 up to small - 1; otherwise a full 32-bit number is drawn.
// With small = 4, the bytes 9 and 14 give 14 % 4 = 2, while a first byte of 8 gives any number.
// small must not be zero.
struct Bytes : fuzz::Bytes
{
    using fuzz::Bytes::Bytes;
    // Mostly small, now and then anything.
    int32_t pick(int32_t small) { return (u8() & 7) ? u8() % small : s32(); }
};

// Unlike assert, this still checks in a build that defines NDEBUG.
void require(bool ok)
{
    if (!ok)
        std::abort();
}

// Towns come before customers because each customer is added to a town's own list. Numbers that
// refer to a town, firm or group come mostly from small ranges, so many hit a real one and others
// name nothing.
void build(Bytes& b)
{
    group_list.player_group_number = b.pick(4);
    for (int t = 1 + b.u8() % 3; t > 0; --t) {
        Town* town = town_array.add_empty();
        town->town_row = b.pick(3);
    }
    town_array.set_current(b.pick(5));
    for (int f = b.u8() % 8; f > 0; --f) {
        Firm* firm = firm_list.get(firm_list.append(new Firm()));
        firm->group = b.pick(4);
        firm->town = b.pick(5);
        firm->firm_row = (b.u8() & 1) ? add_test_firm_row(b.u8() % 9) : b.pick(20);
        // Any rating the firm's grading takes (it truncates to an integer itself).
        firm->overall_rating = static_cast<float>(b.s16()) / 100.0f;
        for (float& v : firm->last_month)
            v = (b.u8() & 3) ? static_cast<float>(b.s16()) : b.f32();
        // Three characters in four are lower-case letters and the rest any byte. No terminator is
        // written, so a name may fill its whole slot.
        for (char& c : firm->name)
            c = static_cast<char>(b.u8() % 4 ? 'a' + b.u8() % 26 : b.u8());
    }
    for (int32_t t = 1; t <= town_array.count(); ++t) {
        Town& town = *town_array.get(t);
        for (int c = b.u8() % 24; c > 0; --c) {
            Customer& k = *town.customers.get(town.customers.add());
            // Seven customers in eight name the town whose list holds them; the others may name a
            // different town or none.
            k.town = (b.u8() & 7) ? t : b.pick(5);
            k.sex = static_cast<char>(b.u8());
            // Three in four have no leader. The rest may name a missing customer, themselves or
            // one who has a leader too, so chains and loops can arise.
            k.leader = (b.u8() & 3) ? 0 : b.pick(30);
            if (b.u8() & 1) {
                k.party = std::make_unique<CustomerParty>();
                k.party->count = b.u8() % 4;
                // All member slots are filled whatever the count of 0 to 3 says, so those beyond
                // it hold values too.
                for (auto& m : k.party->members)
                    m = {static_cast<int8_t>(b.u8()), b.pick(30)};
            }
            k.booked_firm = b.pick(10);
            k.lodging_firm = b.pick(10);
            k.room_class = b.s32();
            k.party_type = b.s32();
            k.first_day = (b.u8() & 1) ? 0 : b.s32();
            k.nights = b.s16();
            // The count is drawn apart from the array, so it may be negative or larger than the
            // number of reasons stored; hobby_count below is just as free.
            k.reason_count = b.s16();
            for (int8_t& r : k.reasons)
                r = static_cast<int8_t>(b.u8());
            k.hobby_count = b.s32();
            for (int32_t& h : k.hobbies)
                h = b.pick(40);
            for (int8_t& r : k.refusals)
                r = static_cast<int8_t>((b.u8() & 1) ? b.u8() : 0);
        }
    }
}

void frames(Bytes& b)
{
    static InfoSubMenuMarketResearch research;
    static InfoSubMenuDuzavComparison comparison;
    research.show();
    comparison.show();
    for (int f = 0; f < 12; ++f) {
        const uint8_t what = b.u8();
        if (what & 1)
            research.selected_town = b.pick(6);
        if (what & 2)
            research.party_filter = b.pick(4);
        if (what & 4)
            research.selected_customer = b.pick(30);
        if (what & 8)
            research.select_page(static_cast<int8_t>(b.u8() % 3), b.u8() & 1);
        input.ev_char = (b.u8() & 15) == 0 ? 27 : 0;
        research.show();
        research.update();
        research.process();
        // Customers may have been removed in an earlier frame, yet each number listed must still
        // lead to a customer, and to one without a lead customer.
        for (int32_t n : research.customer_list) {
            const Customer* c = research.town_customer_of(n);
            require(c && !c->lead_customer());
        }
        std::vector<int32_t> before = comparison.firms;
        comparison.set_sort(static_cast<int8_t>(b.u8() % 14) - 1);
        std::vector<int32_t> after = comparison.firms;
        // Sorting both copies compares their contents regardless of order: {3, 1, 2} and {2, 3, 1}
        // agree, but a lost or doubled firm, as in {2, 2, 1}, does not.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        require(before == after);
        std::string cell;
        // n runs from 0 to the size inclusive, so at least one index lies outside the list,
        // whether counting starts at 0 or 1.
        for (int32_t n = 0; n <= static_cast<int32_t>(comparison.firms.size()); ++n)
            InfoSubMenuDuzavComparison::cell_text(b.pick(13), comparison.firm_at(n), cell);
        // Removals come last, so the next frame starts with selections and references that may
        // point to something gone. The count tests also keep the remainder from dividing by zero.
        if ((b.u8() & 3) == 0) {
            Town* t = town_array.get(b.pick(4));
            if (t && t->customers.count() > 0)
                t->customers.remove(1 + b.u8() % t->customers.count());
        }
        if ((b.u8() & 7) == 0 && firm_list.count() > 0)
            firm_list.remove(1 + b.u8() % firm_list.count());
    }
    // input is global, so a character left from the last frame would reach the next run.
    input.ev_char = 0;
}

void drop()
{
    town_array.clear();
    firm_list.clear();
    group_list.player_group_number = 0;
    clear_test_firm_rows();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    Bytes b(data, size);
    fuzz::guarded([&] {
        build(b);
        frames(b);
    });
    drop();
    return 0;
}
