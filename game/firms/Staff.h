// The staff: every member's employment record (Staff) in the one staff
// list, and each firm's roster (StaffRoster): its pay level and training
// money and its staff records filed under 23 job kinds (StaffJob), with the
// kinds' average skills. The roster pays the day's wages and training.
// A staff record's unit walks and works in the firm; deleting the record
// deletes its unit.
//
// Saved images: Staff 29 bytes; StaffRoster 242 bytes (its kinds' list
// slots written as 1 or 0), followed by each kind's list of staff numbers.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <memory>

class Dynarr;
class File;

#pragma pack(push, 1)
// The record as the file holds it.
struct StaffImage
{
    int32_t number;    // 0: in staff_list
    int32_t unit;      // 4
    int32_t firm;      // 8
    int32_t salary;    // 12: a month, whole money units
    int32_t hire_day;  // 16
    int32_t birth_day; // 20
    char gender;       // 24: 'M', or a woman for any other letter
    float skill;       // 25: 0..100
};
#pragma pack(pop)
static_assert(sizeof(StaffImage) == 29, "staff records are 29 bytes");

class Staff
{
public:
    static constexpr int32_t year_days = 360;
    static constexpr int32_t provisional_wage = 575;

    int32_t number = 0;
    int32_t unit = 0;
    int32_t firm = 0;
    int32_t salary = 0;
    int32_t hire_day = 0;
    int32_t birth_day = 0;
    char gender = 0;
    float skill = 0.0f;

    Staff() = default;
    ~Staff() { free(); }
    Staff(const Staff&) = delete;
    Staff& operator=(const Staff&) = delete;

    // Age and birth day drawn by gender; hire day, provisional salary and
    // skill from the level (the pay level, percent).
    void init(float level, char g);
    int32_t age_years() const;
    // The staff unit leaves the unit list and its firm.
    void free();

    // A short read leaves the record as it was.
    int save(File& file) const;
    int load(File& file);
};

class StaffList
{
public:
    static constexpr int32_t grow_step = 16;
    static constexpr uint32_t reuse_delay = 300000;

    StaffList();
    ~StaffList();
    StaffList(const StaffList&) = delete;
    StaffList& operator=(const StaffList&) = delete;

    // Game init: nothing to do.
    void init() {}
    int32_t add_new(float level, char gender);
    // Lists a record made elsewhere (the save game's loader); 0 for none.
    int32_t append(Staff* staff);
    void remove(int32_t n);
    void clear();
    Staff* get(int32_t n) const { return list_.get_as<Staff>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

private:
    PtrArray list_;
};

extern StaffList staff_list;

#pragma pack(push, 1)
struct StaffJobImage
{
    int16_t kind;        // 0: 1..23
    float average_skill; // 2
    uint32_t staff_slot; // 6
};

struct StaffRosterImage
{
    static constexpr int32_t kinds = 23;

    int16_t firm;              // 0
    float average_skill;       // 2
    int16_t pay_level;         // 6: percent, 50..200
    int32_t training_amount;   // 8: a month, 0..1000
    StaffJobImage jobs[kinds]; // 12
};
#pragma pack(pop)
static_assert(sizeof(StaffJobImage) == 10, "job kinds are 10 bytes");
static_assert(sizeof(StaffRosterImage) == 242, "staff rosters are 242 bytes");

class StaffJob
{
public:
    static constexpr int32_t grow_step = 10;

    int16_t kind = 0;
    float average_skill = 0.0f;
    std::unique_ptr<Dynarr> staff; // 16-bit staff numbers

    StaffJob();
    ~StaffJob();

    int32_t count() const;
    int32_t number_at(int32_t n) const;
    // The n-th staff record; none when its number no longer exists.
    Staff* get(int32_t n) const;
    int32_t add(int16_t level, char gender);
    void remove_at(int32_t n);
    void train(float gain, int32_t amount);
    void update_average();
    int32_t wages() const;
};

class StaffRoster
{
public:
    static constexpr int32_t kinds = StaffRosterImage::kinds;
    static constexpr int16_t min_pay_level = 50;
    static constexpr int16_t max_pay_level = 200;
    static constexpr int32_t max_training = 1000;

    int16_t firm = 0;
    float average_skill = 0.0f;
    int16_t pay_level = 0;
    int32_t training_amount = 0;
    StaffJob jobs[kinds];

    // Firm, pay level 100, the 23 kinds at average 50.
    void init(int32_t firm_number);
    int32_t total() const;
    // Kind 1..23; none outside.
    StaffJob* get_kind(int32_t kind);
    const StaffJob* get_kind(int32_t kind) const;
    // Unit job types 2..9, 11..23, 25, 26 to kinds 1..23 and back; the
    // others map to themselves.
    static int32_t kind_of_job(int32_t job_type);
    static int32_t job_of_kind(int32_t kind);
    int32_t hire(int32_t job_type, char gender);
    void dismiss(int32_t staff);
    void update_averages(int32_t kind);
    void train(int32_t training_kind, int32_t amount, int32_t kind);
    int32_t pay_wages();
    float average_salary() const;
    int16_t set_pay_level(int32_t value);
    int32_t set_training_budget(int32_t value);

    // The 242 bytes, then each kind's list. A refused read (a pay level,
    // training amount or kind out of range, a list of staff numbers that is
    // not one) leaves the roster as it was.
    int save(File& file) const;
    int load(File& file);
};
