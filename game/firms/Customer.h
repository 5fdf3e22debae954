// One guest party of a town seen from the business side: who leads it
// (origin, sex, age, job, goal, body, money), the room kinds and hobbies it
// cares about, who travels with it and what it plans (a stay of some nights
// or a day visit with a purpose). A town makes its customers once; the time
// steps wake them, and clearing a stay draws new wishes, so the same
// customer travels again. The order of every draw is part of the behaviour.
#pragma once

#include "firms/CustomerPackage.h"
#include "firms/Package.h"
#include "firms/TimedRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CustomerList;
class File;
class Firm;
class Layout;
struct TownRecord;

// What the customers' choice reads of a layout, gathered once per look.
struct LayoutFigures
{
    int32_t number = 0;
    int32_t firm = 0;
    int32_t kind = 0;
    // Its average price ratio; 100 minus it for the service kinds 11..14.
    float price_ratio = 0.0f;
    int32_t quality = 0;
    float total_rating = 0.0f;
    float impression = 0.0f;
    int32_t guest_score = 0; // guest rooms only
    int32_t doubles = 0;     // beds among its items of class 7
    int32_t singles = 0;

    static LayoutFigures of(const Layout& l);
};

#pragma pack(push, 1)
// The members travelling with a lead customer.
struct CustomerParty
{
    static constexpr int32_t max_members = 3;

    struct Member
    {
        int8_t kind;    // 1..8: how it was made
        int32_t number; // in the same customer list
    };

    int32_t count;
    Member members[max_members];
};
#pragma pack(pop)
static_assert(sizeof(CustomerParty) == 19, "a party block is 19 bytes");

#pragma pack(push, 1)
// The saved record; the pass (25 bytes), the party block (19) and the
// package copy follow it in that order when their slots are 1.
struct CustomerImage
{
    int32_t number;             // 0
    int32_t unit;               // 4
    int32_t town;               // 8
    int32_t country;            // 12
    char name[65];              // 16
    char sex;                   // 81
    int8_t customer_class;      // 82
    int16_t age;                // 83
    int32_t job;                // 85
    int32_t goal;               // 89
    int32_t income;             // 93
    int32_t daily_budget;       // 97
    int32_t travel_budget;      // 101
    int32_t first_day;          // 105
    int16_t nights;             // 109
    int32_t booked_firm;        // 111
    int32_t booked_layout;      // 115
    int32_t night_price;        // 119
    int32_t lodging_firm;       // 123
    int32_t lodging_layout;     // 127
    int32_t extra_charges;      // 131
    int32_t room_class;         // 135
    int32_t party_type;         // 139
    int8_t refusals[8];         // 143
    uint32_t pass;              // 151: 1 when the pass follows
    uint32_t package;           // 155: 1 when the package follows
    uint32_t party;             // 159: 1 when the party block follows
    int32_t leader;             // 163
    int8_t party_made;          // 167
    int8_t body_type;           // 168
    float bmi;                  // 169
    float height;               // 173
    float weight;               // 177
    float reference_bmi;        // 181
    float shape[4];             // 185
    int32_t clothes_part0[6];   // 201: the reserved bytes
    int8_t visit_wishes[14];    // 225
    int8_t stay_wishes[14];     // 239
    int32_t hobby_count;        // 253
    int32_t hobbies[4];         // 257
    int8_t visiting;            // 273
    int8_t visit_purpose;       // 274
    int8_t visit_taken;         // 275
    int8_t reasons[3];          // 276
    int16_t reason_count;       // 279
    int8_t visit_reasons[3];    // 281
    int16_t visit_reason_count; // 284
};
#pragma pack(pop)
static_assert(sizeof(CustomerImage) == 286, "a customer's record is 286 bytes");
static_assert(offsetof(CustomerImage, refusals) == 143);
static_assert(offsetof(CustomerImage, leader) == 163);
static_assert(offsetof(CustomerImage, visit_wishes) == 225);
static_assert(offsetof(CustomerImage, visit_purpose) == 274);

// The plain fields, in the order of the saved record.
struct CustomerFields
{
    static constexpr int32_t room_kinds = 14;
    static constexpr int32_t max_hobbies = 4;

    int32_t number = 0; // in its town's list
    int32_t unit = 0;   // its lead guest unit; 0 while it has none
    int32_t town = 0;
    int32_t country = 0; // 0 for members
    char name[65] = {};
    char sex = 'M';
    int8_t customer_class = 0; // 1..5
    int16_t age = 0;
    int32_t job = 0;
    int32_t goal = 0;
    int32_t income = 0;
    int32_t daily_budget = 0;
    int32_t travel_budget = 0;
    int32_t first_day = 0; // of the stay or visit
    int16_t nights = 0;
    int32_t booked_firm = 0;
    int32_t booked_layout = 0;
    int32_t night_price = 0;
    int32_t lodging_firm = 0; // set by the firm at check-in
    int32_t lodging_layout = 0;
    int32_t extra_charges = 0;
    int32_t room_class = 0; // 1..6, the guest room standard it asks for
    int32_t party_type = 0; // 1..8
    int8_t refusals[8] = {};
    int32_t leader = 0; // a member's lead customer; 0 for a lead
    int8_t party_made = 0;
    int8_t body_type = 0; // 1..4
    float bmi = 0.0f;
    float height = 0.0f;
    float weight = 0.0f;
    float reference_bmi = 0.0f;
    float shape[4] = {};
    // Its own part-0 clothes (unit model, variant, four texture variants),
    // which the guest unit keeps here.
    int32_t clothes_part0[6] = {};
    int8_t visit_wishes[room_kinds] = {};
    int8_t stay_wishes[room_kinds] = {};
    int32_t hobby_count = 0;
    int32_t hobbies[max_hobbies] = {};
    int8_t visiting = 0;
    int8_t visit_purpose = 0; // 0..15
    int8_t visit_taken = 0;
    int8_t reasons[3] = {};
    int16_t reason_count = 0;
    int8_t visit_reasons[3] = {};
    int16_t visit_reason_count = 0;
};

struct Customer : CustomerFields
{
    static constexpr int32_t max_members = CustomerParty::max_members;
    static constexpr int32_t purposes = 15;
    static constexpr int32_t max_list = 2000; // no party is made beyond it

    std::unique_ptr<TimedRecord> pass;
    std::unique_ptr<CustomerParty> party;
    std::unique_ptr<CustomerPackage> package; // bought, freed with the stay

    Customer() = default;
    ~Customer() { free(); }
    Customer(const Customer&) = delete;
    Customer& operator=(const Customer&) = delete;

    void free();
    void drop_pass() { pass.reset(); }
    // The record, then the pass, the party block and the package; 1 on
    // success.
    int save(File& file) const;
    // A refused image (a party of more than three, counts out of range)
    // leaves the customer as it was; 1 on success.
    int load(File& file);

    // ---- generation (Customer_generate.cpp)
    void generate_body();
    // Makes the travel party once, then the party type.
    void generate();
    // A member of the lead's list, with fresh wishes and hobbies.
    Customer* add_companion();
    int32_t choose_party_type();
    void choose_room_class(bool a, bool b);
    void choose_hobbies();
    void draw_wishes();

    // ---- plans
    // The visit and the stay cleared, the next trip prepared.
    void reset_stay();
    void reset_party();
    void choose_visit();
    void set_visit_reason();
    void clear_visit_taken() { visit_taken = 0; }
    // A copy of the firm's pass becomes the customer's from today, its
    // price paid to the firm and its group; 1. Only for one that holds none.
    int32_t take_pass(const TimedRecord& offered);
    // One of the firm's passes with equal chance; none when it offers none.
    static TimedRecord* random_firm_pass(int32_t firm);

    // ---- queries
    // 0 for a member whose lead is still listed; else the party's persons.
    int32_t person_count() const;
    // The lead customer of a member while it is listed; none for a lead.
    Customer* lead_customer() const;
    // Members in the party block, 0..3.
    int32_t party_size() const;
    // Member n (0-based) while listed; none outside.
    Customer* member(int32_t n) const;
    int32_t member_number(int32_t n) const;
    int32_t wealth() const { return travel_budget * 100 / 30000; }
    int32_t income_level() const { return income * 100 / 30000; }
    // Whole nights since the first day's noon, within 0..nights.
    int32_t nights_stayed() const;
    // The active wish flag of room kind k (1..14).
    bool wish_at(int32_t k) const;
    int32_t purpose_weight(int32_t purpose, int32_t hour) const;
    int32_t hobby_index(int32_t hobby) const;
    // Whether one of its hobbies is of the layout's room kind.
    bool has_hobby_for(const Layout& l) const;
    bool is_child() const { return age < 15; }
    // The first reason of its trip is business.
    bool travels_on_business() const { return first_reason() == 1; }
    bool is_waiting() const { return visiting == 1 && visit_taken == 0; }
    bool has_refusal() const;
    // -50..50, for a charge of the kind.
    int32_t price_modifier(int32_t kind) const;
    int32_t identity_key() const;
    void set_shape(int32_t n, float value);
    // ---- packages (Customer_package.cpp)
    // The share of the price of a service kind (1 full price) that the
    // bought package leaves for an amount; for kind 1 minus its nights.
    float price_factor(int32_t kind, int32_t amount);
    // The score in percent of the firm's best package for the layout, its
    // number to out (0 none); 0 when none qualifies or one is held.
    int32_t best_package(int32_t firm, int32_t layout, int32_t& out) const;
    // While one lives, the customer's room choice finds whether each
    // package is usable and what it is worth once: nothing changes them
    // during the choice.
    class PackageLooks
    {
    public:
        explicit PackageLooks(const Customer& c);
        ~PackageLooks();
        PackageLooks(const PackageLooks&) = delete;
        PackageLooks& operator=(const PackageLooks&) = delete;

    private:
        bool owner_ = false;
    };
    // The best package bought and paid to the firm and its group.
    void buy_package(int32_t firm);
    void take_package(int32_t firm, int32_t number);
    // The firm package the bought copy names in the booked firm; none.
    const Package* package_record() const;
    // The last usable entry of the item in that package; 0 when none.
    int32_t package_entry_for(int32_t item) const;
    // Units granted of entry n, at most what is left of it.
    int32_t use_package_units(int32_t n, int32_t amount);

    // ---- choice of firm and room (Customer_choice.cpp)
    // The booking modes of the firms' and layouts' calendars.
    static constexpr uint8_t booking_later = 1;
    static constexpr uint8_t booking_walk_in = 2;
    static constexpr uint8_t booking_today = 3;

    // The firm chosen (first day, nights, layout and night price set), or 0
    // to stay at home; the refusal bytes say why firms were left out.
    int32_t choose_destination();
    // Booking mode 1 or 3, the first day set.
    int32_t choose_start_day();
    // 1..10 nights, copied with the first day to every member.
    void choose_nights();
    // A layout of room kind k (firm kind or 0, in firm or 0; the firm found
    // goes back to it), or 0. c adds the stay-at-home entry and the price
    // and random tests.
    int32_t choose_room(int32_t k, int32_t firm_kind, int32_t mode, int32_t& firm,
                        int32_t& price_out, int32_t c);
    // 0 does not fit, 1 fits, 5 fits exactly.
    int32_t check_layout(const Layout& l) const;
    int32_t check_fit(const LayoutFigures& l) const;
    // 0 for refused.
    int32_t layout_score(const Layout& l, int32_t extra);
    int32_t score_figures(const LayoutFigures& l, int32_t extra);
    int32_t facility_score(const Firm& f);
    // 0 for refused; codes 55, 56 and 38 for the outdoor visit purposes.
    int32_t firm_attraction(const Firm& f, int32_t code) const;
    // Another hotel for the lead guest: its first floor, or 0.
    int32_t choose_duzav(int32_t firm_kind, int32_t& firm_out, int32_t& value_out);
    // An outdoor firm's first outdoor floor, or 0.
    int32_t choose_firm(int32_t firm_kind, int32_t firm, int32_t& value_out, int32_t code);
    int32_t book_walk_in(int32_t firm);
    int32_t book(int32_t firm);
    // One reservation less on each night of the booked layout from today.
    void cancel_booking();

    // ---- time steps (Customer_steps.cpp)
    // The noon step: 1 when the customer was activated.
    int32_t daily_step(int32_t flag);
    // 1 when the customer counts against the pass's quota.
    int32_t activate(int32_t flag, int32_t visit_wanted);
    // 1 when the party's units were made or the lead had a unit already.
    int32_t enter_firm(int32_t firm);
    // The new guest unit at the firm's entrance, or 0.
    int32_t spawn_guest(int32_t firm, int32_t layout);
    // The lodging firm's daily room step for the lead guest.
    void room_step();
    // A longer waiting list makes a new customer give up.
    static constexpr int32_t max_waiting = 30;
    // Units for a customer lodged at a firm without units, when the game
    // leaves its abstract mode.
    void realize();
    // A new guest unit inside the room (its key looked for in the fallback
    // room's layout first), or 0.
    int32_t spawn_in_room(int32_t room, int32_t fallback);

private:
    const int8_t* active_wishes() const { return visiting == 1 ? visit_wishes : stay_wishes; }
    // The first entry of the active reason list; 0 for an empty one.
    int8_t first_reason() const
    {
        return visiting == 1 ? (visit_reason_count ? visit_reasons[0] : 0)
                             : (reason_count ? reasons[0] : 0);
    }
    void add_member(int8_t kind, Customer& member);
};

// The generation of customers; holds no state of its own but the age
// tables, whose entry 0 is the total of the bands 1..20 (ages 5b-4..5b).
class CustomerSystem
{
public:
    int32_t male_ages[21] = {};
    int32_t female_ages[21] = {};

    CustomerSystem();
    ~CustomerSystem() { free(); }
    void init();
    void free() {}
    // n new customers of the town row in the list.
    void generate_many(int32_t n, CustomerList& list, int32_t town_row);
    Customer* generate_one(CustomerList& list, int32_t town_row);
};

extern CustomerSystem customer_system;

// The one table every choice empties, fills and draws from; choices never
// nest. Candidates beyond its size are left out.
struct CustomerCandidates
{
    static constexpr int32_t capacity = 64;

    struct Entry
    {
        int32_t firm;
        int32_t layout;
        int32_t weight;
        int32_t price; // a night
    };

    Entry entries[capacity] = {};
    int32_t count = 0;
    int32_t total = 0;

    void clear() { count = total = 0; }
    void add(int32_t firm, int32_t layout, int32_t weight, int32_t price);
    // The entry at which v = random_range(0, total) falls to 0 or below;
    // -1 for an empty table.
    int32_t draw() const;
    // The entry at which v = random_range(0, total - 1) falls below 0; -1
    // with nothing to draw.
    int32_t draw_integer() const;
};

extern CustomerCandidates customer_candidates;

// The open firms of the outdoor kinds that a customer of the town may visit
// (of firm kind k or any, firm f or the owner of its land, or any) with room
// to add a unit, put in the candidate table; their count.
int32_t customer_candidate_firms(int32_t town, int32_t kind, int32_t firm);
