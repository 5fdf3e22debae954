// A hotel group: the company that owns firms and keeps the game's money:
// six accounts (0 cash, 1 land, 2 buildings, 3 loans, 4 unused, 5 equity)
// with cash and equity mirrored, the income and expense of money categories
// 0..8 for this and the last month and year (6 and 7 are never booked and
// are left out of every expense), month histories by the clock's month
// slot, a 101-day ring of booking counts, a 364-day ring of the loan, a
// credit limit and the awards granted for delighted guests. Bookings never
// refuse: cash may go below 0. Every group lives in group_list; the game
// makes only the player's.
//
// The record is listed once in GROUP_RECORD_FIELDS: the group holds it as
// GroupFields, the file as GroupImage (2835 bytes, the award list's slot
// written as 1 or 0), followed by the award list.
#pragma once

#include "ilib/PtrArray.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class Dynarr;
class File;

#pragma pack(push, 1)
// An award granted for a delighted guest (16 bytes).
struct GroupAward
{
    int32_t town;
    int32_t customer; // in the town's customer list
    int32_t firm;
    int32_t day;
};
static_assert(sizeof(GroupAward) == 16, "award entries are 16 bytes");

#pragma pack(pop)

// F(type, name, offset): a field of the record; A(type, name, [count]...,
// offset): an array. The offsets are those of the file's image.
#define GROUP_RECORD_FIELDS(F, A)                                                                  \
    F(int32_t, number, 0)                                                                          \
    F(uint8_t, player, 4)                                                                          \
    F(int32_t, group_row, 5) /* always 0 */                                                        \
    A(char, name, [31], 9)                                                                         \
    A(char, code, [9], 40)                                                                         \
    F(uint32_t, award_list_slot, 49)                                                               \
    F(int32_t, last_award_day, 53)                                                                 \
    F(float, cash, 57)   /* account 0's mirror */                                                  \
    F(float, equity, 61) /* account 5's mirror */                                                  \
    F(float, credit_limit, 65)                                                                     \
    A(float, this_month, [9], 69)                                                                  \
    A(float, last_month, [9], 105)                                                                 \
    A(float, this_year, [9], 141)                                                                  \
    A(float, last_year, [9], 177)                                                                  \
    A(float, accounts, [6], 213)                                                                   \
    A(int16_t, day_ring, [101][4], 237)                                                            \
    F(int16_t, day_ring_index, 1045) /* 0..100 */                                                  \
    A(float, cash_flow_by_month, [12], 1047)                                                       \
    A(float, net_by_month, [12], 1095)                                                             \
    A(float, income_by_month, [12], 1143)                                                          \
    A(float, expense_by_month, [12], 1191)                                                         \
    A(float, equity_by_month, [12], 1239)                                                          \
    A(float, cash_history, [11], 1287) /* oldest first */                                          \
    A(float, assets_history, [11], 1331)                                                           \
    A(float, loan_history, [364], 1375)  /* a ring */                                              \
    F(int32_t, loan_history_index, 2831) /* 0..363 */

// The fields as a group holds them (natural layout, a base of Group).
struct GroupFields
{
    static constexpr int32_t categories = 9;
    static constexpr int32_t account_count = 6;
    static constexpr int32_t months = 12;
    static constexpr int32_t history = 11;
    static constexpr int32_t ring_days = 101;
    static constexpr int32_t loan_days = 364;
    static constexpr int32_t name_size = 31;
    static constexpr int32_t code_size = 9;

#define GROUP_FIELD(type, name, at) type name{};
#define GROUP_ARRAY(type, name, dims, at) type name dims{};
    GROUP_RECORD_FIELDS(GROUP_FIELD, GROUP_ARRAY)
#undef GROUP_ARRAY
#undef GROUP_FIELD
};

// The record as the file holds it: 2835 bytes without gaps.
#pragma pack(push, 1)
struct GroupImage
{
#define GROUP_FIELD(type, name, at) type name;
#define GROUP_ARRAY(type, name, dims, at) type name dims;
    GROUP_RECORD_FIELDS(GROUP_FIELD, GROUP_ARRAY)
#undef GROUP_ARRAY
#undef GROUP_FIELD
};
#pragma pack(pop)
static_assert(sizeof(GroupImage) == 2835, "group records are 2835 bytes");
#define GROUP_AT_FIELD(type, name, at) static_assert(offsetof(GroupImage, name) == at, #name);
#define GROUP_AT_ARRAY(type, name, dims, at) GROUP_AT_FIELD(type, name, at)
GROUP_RECORD_FIELDS(GROUP_AT_FIELD, GROUP_AT_ARRAY)
#undef GROUP_AT_ARRAY
#undef GROUP_AT_FIELD

inline void fields_to_image(const GroupFields& f, GroupImage& r)
{
#define GROUP_COPY_F(type, name, at) r.name = f.name;
#define GROUP_COPY_A(type, name, dims, at) std::memcpy(r.name, f.name, sizeof r.name);
    GROUP_RECORD_FIELDS(GROUP_COPY_F, GROUP_COPY_A)
#undef GROUP_COPY_A
#undef GROUP_COPY_F
}

inline void fields_from_image(const GroupImage& r, GroupFields& f)
{
#define GROUP_COPY_F(type, name, at) f.name = r.name;
#define GROUP_COPY_A(type, name, dims, at) std::memcpy(f.name, r.name, sizeof f.name);
    GROUP_RECORD_FIELDS(GROUP_COPY_F, GROUP_COPY_A)
#undef GROUP_COPY_A
#undef GROUP_COPY_F
}

class Group : public GroupFields
{
public:
    static constexpr float start_credit_limit = 1000000.0f;
    static constexpr int32_t award_grow_step = 30;
    // Start money by difficulty 1..8, and of a game with a pre-built hotel.
    static const float start_money[16];

    std::unique_ptr<Dynarr> awards; // GroupAward entries

    Group();
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    // Code and name, credit limit, the money on cash and equity, the award list.
    void init(const char* name_text, const char* code_text, float money);
    // Every firm of the group leaves the firm list; the award list goes.
    void free();
    void set_code_and_name(const char* code_text, const char* name_text);

    // ---- booking and accounts
    void add_money(int32_t category, float x);
    void remove_money(int32_t category, float x);
    // Accounts outside 0..5 take nothing.
    void move_money(int32_t to, int32_t from, float x);
    void add_to_account(int32_t account, float x);
    float borrow(float x);
    float repay(float x);
    float interest_rate() const;
    float monthly_interest() const;

    // ---- queries
    float income_this_month() const { return this_month[0]; }
    float income_last_month() const { return last_month[0]; }
    float income_this_year() const { return this_year[0]; }
    float income_last_year() const { return last_year[0]; }
    float expense_this_month() const { return expense_of(this_month); }
    float expense_last_month() const { return expense_of(last_month); }
    float expense_this_year() const { return expense_of(this_year); }
    float expense_last_year() const { return expense_of(last_year); }
    float income_30_days() const;
    float expense_30_days() const;
    float income_365_days() const;
    float expense_365_days() const;
    void daily_stats(int32_t offset, int32_t& a, int32_t& b, int32_t& c, int32_t& d) const;
    int32_t count_firms() const;
    float best_layout_score(int32_t kind) const;
    int32_t kind_has_class97_item(int32_t kind) const;
    float best_kind7_outdoor_rating() const;
    int32_t has_award(int32_t town, int32_t customer) const;
    int32_t award_count() const;

    // ---- actions
    int32_t can_afford_plot(int32_t land, int32_t plot) const;
    int32_t buy_plot(int32_t land, int32_t plot);
    int32_t can_build_firm(int32_t town, int32_t row, int32_t land, int32_t x, int32_t y,
                           int32_t rotation) const;
    int32_t build_firm(int32_t town, int32_t row, int32_t land, int32_t x, int32_t y,
                       int32_t rotation);
    int32_t grant_award(int32_t town, int32_t customer, int32_t firm);
    void daily_close();
    // The award of the day: the game's award list, the award window, its
    // sound, and every firm's advertising rating again.
    void announce_award(int32_t type);
    void month_end();
    void year_end();

    // The record, then the award list. A refused read (a ring index out of
    // range, an award list that is not one) leaves the group as it was.
    int save(File& file) const;
    int load(File& file);

    // Categories 1..5 and 8.
    static float expense_of(const float (&c)[categories]);
};

class GroupList
{
public:
    static constexpr int32_t grow_step = 16;
    static constexpr uint32_t reuse_delay = 300000;

    int32_t player_group_number = 0;

    GroupList();
    ~GroupList();
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;

    // Game init: nothing to do.
    void init() {}
    int32_t add_new(const char* name, const char* code, float money);
    // The player's group, made on first use with the company name and code
    // and the start money of the settings' difficulty.
    int32_t player_group();
    void day_end();
    void month_end();
    void year_end();
    void frame_step() {}
    // Every group freed and deleted, from the last number down; the list
    // emptied. The player's group number stays.
    void clear();
    Group* get(int32_t n) const { return list_.get_as<Group>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

private:
    PtrArray list_;
};

extern GroupList group_list;
