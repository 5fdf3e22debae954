// The guest parties of a town as the units and the firms read them: a
// customer's lead unit, its booked stay or visit, its lodging and its
// party. The towns and the customers' own code (generation, choices,
// arrival) fill the rest and keep each town's list in the town; until then
// every town's list starts empty and holds what a caller adds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct Customer
{
    static constexpr int32_t max_members = 3;

    int32_t number = 0; // in its town's list
    int32_t unit = 0;   // its lead guest unit; 0 while it has none
    int32_t town = 0;
    char name[65] = {};
    uint8_t gender = 'M'; // 'M' or 'F'
    int8_t customer_class = 0;
    int16_t age = 0;
    int32_t job = 0;
    int32_t goal = 0;
    uint8_t kind = 0;
    float body_mass_index = 0.0f;
    // Its own part-0 clothes: unit model, model variant, four texture variants.
    int32_t clothes_part0[6] = {};
    int32_t first_day = 0; // of the stay or visit
    int16_t nights = 0;
    int32_t booked_firm = 0;
    int32_t booked_layout = 0;
    int32_t night_price = 0;
    int32_t lodging_firm = 0;
    int32_t lodging_layout = 0;
    int32_t extra_charges = 0;
    int32_t leader = 0; // a member's lead customer; 0 for a lead
    int32_t member_count = 0;
    int32_t members[max_members] = {};

    // The stay and the visit cleared.
    void reset_stay();
    // 1 when the party's units were made or the lead had a unit already;
    // the customers' arrival makes them, until then only the second holds.
    int32_t enter_firm(int32_t firm);
    // 0 for a member whose lead is still listed; else the party's persons.
    int32_t person_count() const;
    // The lead customer of a member while it is listed; none for a lead.
    Customer* lead_customer() const;
    // Member n (0-based) while listed; none outside.
    Customer* member(int32_t n) const;
    // Whole nights since the first day's noon, within 0..nights.
    int32_t nights_stayed() const;
    // The package's factor for a service kind; no package is bought yet.
    float price_factor(int32_t, int32_t) const { return 0.0f; }
    int32_t identity_key() const;
};

// A town's customers by 1-based number.
class CustomerList
{
public:
    // Lists a copy and numbers it; its number.
    int32_t add(const Customer& c);
    // None for a number out of range.
    Customer* get(int32_t n) const;
    int32_t count() const { return static_cast<int32_t>(list_.size()); }
    void clear() { list_.clear(); }

private:
    std::vector<std::unique_ptr<Customer>> list_;
};

// Town t's customer list (towns 1..10); none outside.
CustomerList* town_customers(int32_t town);
// Entry n of town t's customer list; none when either is missing.
Customer* town_customer(int32_t town, int32_t n);
// Every town's customers dropped.
void clear_town_customers();

// The firms of the outdoor kinds that a customer of the town may visit (of
// firm kind k or any, firm f or any); their count. The customers' choice
// fills the table; until then there is none.
inline int32_t customer_candidate_firms(int32_t town, int32_t kind, int32_t firm)
{
    (void)town, (void)kind, (void)firm;
    return 0;
}
