// Customer generation: origin, person, reasons, class, body, money, name
// and goal of a lead customer, its travel party, the party type and room
// class, the wishes and hobbies. Every draw comes from the one generator in
// the order given here.
#include "firms/Customer.h"

#include "firms/CustomerList.h"
#include "firms/FirmTables.h"
#include "flow/FlowTables.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "tables/PersonTables.h"

#include "ilib/Misc.h"

#include <algorithm>

// Turns weighted tables and random draws into customers. generate_one fills a lead customer in a
// town's list. Companions come later, when generate() runs on that lead and add_companion puts
// them in the list of the lead's town, tied to the lead by number. choose_party_type then reads
// the finished party and picks the room class from it. The steps share the generator misc, so a
// draw that is added, dropped or moved changes the results after it.
CustomerSystem customer_system;

namespace {

// The reason codes of the town row's shares 2..6.
constexpr int8_t leisure_codes[5] = {2, 3, 7, 8, 9};

const Town* town_of(const Customer& c)
{
    return town_array.get(c.town);
}

// Picks a five-year band in proportion to its weight, then an age inside it. table[0] must hold
// the sum of the bands. With 913 in band 5, 925 in band 6 and nothing before them, a draw of 1000
// leaves 87 after band 5 and drops below zero in band 6, which gives an age from 26 to 30.
int32_t drawn_age(const int32_t (&table)[21])
{
    int32_t v = misc.random_range(1, table[0]);
    for (int32_t b = 1; b <= 20; ++b) {
        v -= table[b];
        if (v <= 0)
            return misc.random_range(5 * b - 4, 5 * b);
    }
    // Reached only when table[0] is larger than the sum of the bands.
    return 0;
}

void full_name(Customer& c)
{
    names.make_full_name(c.sex, c.name, static_cast<int>(sizeof c.name));
}

} // namespace

// ---- the system

CustomerSystem::CustomerSystem()
{
    // Weights are set here for bands 5 to 8, ages 21 to 40. The totals in entry 0 wait for init(),
    // which generate_one calls while the male total is 0, so weights changed later need another
    // init().
    male_ages[5] = 913;
    male_ages[6] = 925;
    male_ages[7] = 995;
    male_ages[8] = 1128;
    female_ages[5] = 867;
    female_ages[6] = 922;
    female_ages[7] = 1001;
    female_ages[8] = 1131;
}

void CustomerSystem::init()
{
    // Starts again from zero, so that a repeated call does not double the totals.
    male_ages[0] = female_ages[0] = 0;
    for (int32_t b = 1; b <= 20; ++b) {
        male_ages[0] += male_ages[b];
        female_ages[0] += female_ages[b];
    }
}

void CustomerSystem::generate_many(int32_t n, CustomerList& list, int32_t town_row)
{
    for (int32_t k = 0; k < n; ++k)
        generate_one(list, town_row);
}

// Returns null when the list yields no customer. Without a town row the own country is 0 and the
// local draw is skipped.
Customer* CustomerSystem::generate_one(CustomerList& list, int32_t town_row)
{
    Customer* c = list.get(list.add());
    if (!c)
        return nullptr;
    const TownRecord* r = town_res.row(town_row);
    const int32_t own_country = r ? r->country : 0;
    // Origin.
    if (r && misc.random(100) < r->local_share) {
        c->country = own_country;
    } else {
        // The own country takes part in this draw too, so local_share is the least share of
        // locals, not the exact one.
        float x = misc.random_frange(1.0f, country_res.total_share);
        for (int32_t n = 1; n <= country_res.count; ++n) {
            x -= country_res.row(n)->share;
            if (x <= 0.0f) {
                c->country = n;
                break;
            }
        }
    }
    c->sex = misc.random(100) < 50 ? 'M' : 'F';
    if (male_ages[0] == 0)
        init();
    c->age = static_cast<int16_t>(drawn_age(c->sex == 'M' ? male_ages : female_ages));
    c->job = job_res.random_for(c->sex, c->age);
    // Reasons.
    c->reason_count = 0;
    if (c->age >= 22 && r && misc.random(100) < r->reason1_share) {
        c->reasons[0] = 1;
        c->reason_count = 1;
    } else {
        // The first share is taken out because the walk below covers only the five others; left
        // in, it would let draws run past them.
        const int32_t total = town_res.demand_total(town_row) - (r ? r->reason_shares[0] : 0);
        // Three draws with repeats dropped leave one to three reasons. With shares of 30 and 20
        // first, v = 40 leaves 10 after the first and ends in the second, code 3.
        for (int t = 0; t < 3; ++t) {
            int32_t v = misc.random(total) + 1;
            int8_t code = 0;
            for (int s = 0; s < 5 && r; ++s) {
                v -= r->reason_shares[s + 1];
                if (v <= 0) {
                    code = leisure_codes[s];
                    break;
                }
            }
            if (std::find(c->reasons, c->reasons + c->reason_count, code) ==
                c->reasons + c->reason_count)
                c->reasons[c->reason_count++] = code;
        }
    }
    // Must come before the body and the name, which both depend on the sex.
    if (c->reason_count > 0 && c->reasons[0] == 1)
        c->sex = misc.random(100) < 80 ? 'M' : 'F';
    // Class and money from the town's own country.
    const CountryRecord* home = country_res.row(own_country);
    int32_t v = misc.random(100) + 1;
    // Class 5 also stands when the shares add up to less than the draw or the country is missing.
    c->customer_class = 5;
    for (int k = 0; k < 5 && home; ++k) {
        v -= home->class_shares[k];
        if (v <= 0) {
            c->customer_class = static_cast<int8_t>(k + 1);
            break;
        }
    }
    c->generate_body();
    const int32_t income = home ? home->income : 0;
    // Income is 60 to 129 percent of the country's, the travel budget 30 to 69 percent of that,
    // the daily budget 60 to 79 percent of the travel budget. Multiplying first keeps the
    // percentage from being cut to 0, but the product must fit 32 bits.
    c->income = (misc.random(70) + 60) * income / 100;
    c->travel_budget = (misc.random(40) + 30) * c->income / 100;
    c->daily_budget = (misc.random(20) + 60) * c->travel_budget / 100;
    full_name(*c);
    // Goal: a few goals do not suit every body.
    c->goal = 0;
    // An unsuitable goal costs a try; after ten of them the goal stays 0.
    for (int t = 0; t < 10; ++t) {
        int32_t g = misc.random(goal_res.count) + 1;
        if ((g == 1 && c->body_type == 3) || (g == 3 && c->body_type == 1) ||
            (g == 4 && c->sex == 'M'))
            g = 0;
        c->goal = g;
        if (g)
            break;
    }
    return c;
}

// ---- the body

void Customer::generate_body()
{
    body_type = static_cast<int8_t>(misc.random(4) + 1);
    height = static_cast<float>(misc.random_range(150, 180));
    if (body_type == 1)
        bmi = misc.random_frange(25.0f, 35.0f);
    else if (body_type == 3)
        bmi = misc.random_frange(14.0f, 18.4f);
    else
        bmi = misc.random_frange(18.5f, 24.9f);
    reference_bmi = bmi;
    // Height is in centimetres: a bmi of 20 at 170 gives 20 * 1.7 * 1.7 = 57.8.
    weight = bmi * height / 100.0f * height / 100.0f;
    const bool male = sex == 'M';
    for (int32_t n = 1; n <= 3; ++n)
        set_shape(n,
                  static_cast<float>(male ? misc.random_range(40, 80) : misc.random_range(30, 70)));
    set_shape(4, static_cast<float>(male ? misc.random_range(30, 70) : misc.random_range(40, 80)));
}

// ---- wishes and hobbies

void Customer::draw_wishes()
{
    // Wishes are only set here, not cleared. Without a town both draws still happen but cannot
    // succeed.
    const Town* t = town_of(*this);
    for (int32_t k = 0; k < room_kinds; ++k) {
        if (misc.random(100) < (t ? t->wish_table_a[k].wish : 0))
            visit_wishes[k] = 1;
        if (misc.random(100) < (t ? t->wish_table_b[k].wish : 0))
            stay_wishes[k] = 1;
    }
}

// Wants two or three hobbies, with ten tries for each. Only a hobby whose room is wished for is
// taken, so draw_wishes() must have run, and a customer with few wishes may end up with fewer
// hobbies or none.
void Customer::choose_hobbies()
{
    hobby_count = 0;
    const int32_t n = misc.random(2) + 2;
    for (int32_t i = 0; i < n; ++i)
        for (int t = 0; t < 10; ++t) {
            const int32_t h = misc.random(23) + 1;
            if (hobby_index(h))
                continue;
            const HobbyRow* row = hobby_res.row(h);
            if (row && wish_at(static_cast<int32_t>(row->room))) {
                hobbies[hobby_count++] = h;
                break;
            }
        }
}

// ---- the party

void Customer::add_member(int8_t kind, Customer& m)
{
    // Needs an existing party with a free slot. The member is kept by number, since the town's
    // list owns it.
    CustomerParty::Member& slot = party->members[party->count++];
    slot.kind = kind;
    slot.number = m.number;
}

Customer* Customer::add_companion()
{
    Town* t = town_array.get(town);
    if (!t)
        return nullptr;
    Customer* m = t->customers.get(t->customers.add());
    if (!m)
        return nullptr;
    m->town = town;
    m->leader = number;
    m->draw_wishes();
    m->choose_hobbies();
    return m;
}

// Makes the party once: party_made is set before anything else, so later calls return at once. A
// lead stays alone when the town's list lacks room for three more, or else in 20 of 100 cases.
void Customer::generate()
{
    if (party_made)
        return;
    party_made = 1;
    if (party)
        return;
    const Town* t = town_of(*this);
    const int32_t listed = t ? t->customers.count() : 0;
    if (listed + 3 > max_list || misc.random(100) < 20) {
        choose_party_type();
        return;
    }
    party = std::make_unique<CustomerParty>();
    *party = CustomerParty{};
    const int8_t lead_reason = first_reason();
    const char opposite = sex == 'M' ? 'F' : 'M';
    // A member is made first; its sex is drawn after its wishes, then its
    // age from the bounds (an age drawn beforehand, >= 0, is kept).
    auto make = [&](int8_t kind, auto member_sex, int32_t age_low, int32_t age_high,
                    int32_t drawn = -1) {
        Customer* m = add_companion();
        if (!m)
            return;
        m->sex = member_sex();
        const int32_t a = drawn >= 0 ? drawn : misc.random_range(age_low, age_high);
        // Clamped before the job draw, which depends on the age. A lead of 38 draws from 33 to 43,
        // and a 42 is stored as 40.
        m->age = static_cast<int16_t>(std::clamp(a, 20, 40));
        full_name(*m);
        m->job = job_res.random_for(m->sex, m->age);
        m->generate_body();
        add_member(kind, *m);
    };
    auto fixed = [](char s) { return [s] { return s; }; };
    if (lead_reason == 1) {
        const int32_t n = misc.random(3) + 1;
        for (int32_t i = 0; i < n; ++i)
            make(
                8, [&] { return misc.random(100) < 80 ? sex : opposite; }, age - 10, age + 10);
    } else {
        const int32_t d = misc.random(100);
        if (d < 30) {
            make(7, fixed(opposite), age - 5, age + 5);
        } else if (d < 70) {
            make(
                6, [&] { return misc.random(2) == 0 ? opposite : sex; }, age - 5, age + 5);
        } else {
            const int32_t tries = misc.random(3) + 1;
            for (int32_t i = 0; i < tries && party->count < max_members; ++i) {
                // Only the first try can give kind 1, two times in three; otherwise kinds 2 to 6
                // are equally likely. A try whose age test fails adds nobody, so the party can
                // stay empty.
                const int8_t kind =
                    i == 0 && misc.random(3) < 2 ? 1 : static_cast<int8_t>(misc.random(5) + 2);
                switch (kind) {
                case 1:
                    make(1, fixed(opposite), age - 5, age + 5);
                    break;
                case 2:
                case 3: {
                    // A child only of a lead at least 20 years older.
                    const int32_t a = misc.random_range(7, 14);
                    if (age - a >= 20)
                        make(kind, fixed(kind == 2 ? 'M' : 'F'), 0, 0, a);
                    break;
                }
                case 4:
                case 5: {
                    const int32_t a = misc.random_range(age + 20, age + 39);
                    if (a <= 70)
                        make(kind, fixed(kind == 4 ? 'M' : 'F'), 0, 0, a);
                    break;
                }
                default:
                    make(
                        6, [] { return misc.random(2) == 0 ? 'M' : 'F'; }, age - 5, age + 5);
                    break;
                }
            }
        }
    }
    choose_party_type();
}

// Returns 0 and changes nothing for a companion whose lead exists, or before generate() has marked
// the party as made.
int32_t Customer::choose_party_type()
{
    if ((leader != 0 && lead_customer()) || !party_made)
        return 0;
    const int32_t persons = person_count();
    const int8_t lead_reason = first_reason();
    if (persons == 1) {
        party_type = misc.random(2) == 0 ? 1 : misc.random(3) + 5;
        if (party_type == 5 || party_type == 7) {
            choose_room_class(true, false);
        } else if (party_type == 6) {
            choose_room_class(true, true);
        } else {
            choose_room_class(false, false);
            // For party type 1 the class is 1 up to a wealth of 40 and 2 above it, whatever was
            // drawn.
            if (room_class != 1)
                room_class = 2;
        }
    } else if (lead_reason == 1) {
        if (persons >= 2 && persons <= 4)
            party_type = persons;
        choose_room_class(false, false);
    } else if (party_size() == 1 && party->members[0].kind == 6) {
        party_type = 2;
        choose_room_class(false, false);
    } else if (party_size() == 1) {
        party_type = misc.random(3) + 5;
        choose_room_class(true, party_type == 6);
    } else {
        party_type = 8;
        choose_room_class(true, true);
    }
    return party_type;
}

// Wealth sets the class; a opens class 5 from 51 to 90 and b opens class 6 above 90, each on an
// even draw. At 65 with a set, the result is 5 or 3. The draw is made even when the flag is off.
void Customer::choose_room_class(bool a, bool b)
{
    const int32_t w = wealth();
    if (w <= 40) {
        room_class = 1;
    } else if (w <= 50) {
        room_class = 2;
    } else if (w <= 70) {
        room_class = misc.random(2) != 0 && a ? 5 : 3;
    } else if (w <= 90) {
        room_class = misc.random(2) != 0 && a ? 5 : 4;
    } else {
        room_class = misc.random(2) != 0 && b ? 6 : 4;
    }
}
