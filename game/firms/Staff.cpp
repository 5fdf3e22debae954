/*
 * Hires, trains, pays and dismisses a firm's staff. The records live in the global staff_list;
 * each of a roster's 23 job kinds holds only their 16-bit numbers, so hiring and dismissing must
 * change both places. Average skills are stored, not computed on demand, and update_averages
 * refreshes them after a change. Wages and training are booked to the firm and its group, and also
 * to the statistics of the room where each unit stands.
 */
#include "firms/Staff.h"

#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "firms/SavedImage.h"
#include "rooms/Room.h"
#include "services/DetailServices.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include "en/GameClock.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>

StaffList staff_list;

namespace {

// Weights of the 5-year age bands 1..20 (entry 0 their sum): only 20..39.
constexpr int32_t male_bands[21] = {3961, 0, 0, 0, 0, 913, 925, 995, 1128};
constexpr int32_t female_bands[21] = {3921, 0, 0, 0, 0, 867, 922, 1001, 1131};

// Unit job types 2..9, 11..23, 25 and 26 are the roster's kinds 1..23.
constexpr int16_t job_types[StaffRoster::kinds] = {2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14,
                                                   15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26};

// Gives null without a unit and may find no room at the unit's position, so callers test the
// result.
Room* room_of_unit(const Unit* u)
{
    return u ? room_list.get(u->room_at_position()) : nullptr;
}

void book_expense(int32_t firm_number, int32_t category, float amount)
{
    Firm* f = firm_list.get(firm_number);
    if (!f)
        return;
    if (Group* g = group_list.get(f->group))
        g->remove_money(category, amount);
    f->add_expense(category, amount);
}

} // namespace

// ---- the record

void Staff::init(float level, char g)
{
    hire_day = game_clock.day;
    const int32_t* bands = g == 'M' ? male_bands : female_bands;
    // Draws from 1 to the sum of the weights and subtracts band by band until nothing is left. For
    // a man, a draw of 1000 passes the empty bands 1 to 4 unchanged, leaves 87 after band 5 (913)
    // and ends in band 6 (925), which gives an age of 25 to 29. Entry 0 must stay the exact sum of
    // the others, or the odds shift.
    int32_t r = misc.random_range(1, bands[0]);
    int32_t band = 1;
    while (band < 20) {
        r -= bands[band];
        if (r <= 0)
            break;
        ++band;
    }
    const int32_t age = misc.random_range(5 * (band - 1), 5 * band - 1);
    // The extra days beyond the whole years keep people of one age from sharing a birthday.
    birth_day = game_clock.day - age * year_days - misc.random(year_days);
    // The level is a percentage: at 100 the record gets the full provisional wage and a skill of
    // 50, at 80 it gets 80 percent of the wage and a skill of 40.
    salary = static_cast<int32_t>(provisional_wage * level / 100.0f);
    gender = g;
    skill = level * 50.0f / 100.0f;
}

int32_t Staff::age_years() const
{
    return (game_clock.day - birth_day) / year_days;
}

// Does nothing unless both the unit and the firm exist. The record's unit is cleared before the
// firm deletes it, so during that call the record no longer names a unit that is going away; u
// keeps the number for the call.
void Staff::free()
{
    if (!unit_array.get(unit))
        return;
    Firm* f = firm_list.get(firm);
    if (!f)
        return;
    const int32_t u = unit;
    unit = 0;
    f->delete_unit(u);
}

int Staff::save(File& file) const
{
    const StaffImage image{number, unit, firm, salary, hire_day, birth_day, gender, skill};
    return file.write(&image, sizeof image) ? 1 : 0;
}

// A record already in a slot accepts only an image with its own number; one with number 0 takes
// the number from the image. The skill test is written so that NaN fails it too.
int Staff::load(File& file)
{
    StaffImage image{};
    if (!saved_image::read(file, &image, sizeof image, "staff"))
        return 0;
    // A record of another slot, or a skill outside what training and the
    // monthly drift keep it in, is no record this game wrote.
    if ((number && image.number != number) || !(image.skill >= 0.0f && image.skill <= 100.0f))
        return 0;
    number = number ? number : image.number;
    unit = image.unit, firm = image.firm, salary = image.salary;
    hire_day = image.hire_day, birth_day = image.birth_day;
    gender = image.gender, skill = image.skill;
    return 1;
}

// ---- the list

StaffList::StaffList() : list_(grow_step, reuse_delay, PtrArray::kind_of<Staff>()) {}

StaffList::~StaffList()
{
    clear();
}

int32_t StaffList::add_new(float level, char gender)
{
    const int32_t n = list_.add_new();
    if (Staff* s = get(n))
        s->init(level, gender);
    return n;
}

// Puts an existing record in the list and gives it the slot as its number, replacing the one it
// had. Null returns 0.
int32_t StaffList::append(Staff* staff)
{
    if (!staff)
        return 0;
    const int32_t n = list_.add(&staff);
    staff->number = n;
    return n;
}

void StaffList::remove(int32_t n)
{
    list_.remove(n);
}

void StaffList::clear()
{
    list_.free();
}

// ---- a job kind

StaffJob::StaffJob() : staff(std::make_unique<Dynarr>(2, grow_step)) {}

StaffJob::~StaffJob() = default;

int32_t StaffJob::count() const
{
    return staff ? staff->count() : 0;
}

int32_t StaffJob::number_at(int32_t n) const
{
    if (n < 1 || n > count())
        return 0;
    int16_t v = 0;
    std::memcpy(&v, staff->element(n), sizeof v);
    return v;
}

Staff* StaffJob::get(int32_t n) const
{
    return staff_list.get(number_at(n));
}

// Creates the record in staff_list first, since the job's list stores the number that it returns.
int32_t StaffJob::add(int16_t level, char gender)
{
    const int32_t n = staff_list.add_new(static_cast<float>(level), gender);
    if (n == 0)
        return 0;
    const auto v = static_cast<int16_t>(n);
    if (!staff)
        staff = std::make_unique<Dynarr>(2, grow_step);
    staff->add(&v);
    return n;
}

void StaffJob::remove_at(int32_t n)
{
    if (n < 1 || n > count())
        return;
    // The record goes first: its number is read from the entry that the next line removes.
    staff_list.remove(number_at(n));
    staff->remove(n);
}

// Raises each skill by gain, held within 0 to 100. The amount is counted once per person in the
// room where the unit stands, and people without a room are trained all the same.
void StaffJob::train(float gain, int32_t amount)
{
    for (int32_t n = count(); n >= 1; --n) {
        Staff* s = get(n);
        if (!s)
            continue;
        s->skill = std::clamp(s->skill + gain, 0.0f, 100.0f);
        if (Room* r = room_of_unit(unit_array.get(s->unit)))
            r->add_to_statistic(Room::stat_training, static_cast<float>(amount), false);
    }
}

void StaffJob::update_average()
{
    const int32_t c = count();
    if (c == 0) {
        average_skill = 0.0f;
        return;
    }
    // The running sum is kept whole after each addition.
    int32_t sum = 0;
    // Fractions are dropped at each step: skills 50.5 and 51.7 give 50, then 101, and the
    // whole-number division by 2 makes the average 50.
    for (int32_t n = 1; n <= c; ++n)
        if (const Staff* s = get(n))
            sum = static_cast<int32_t>(static_cast<float>(sum) + s->skill);
    average_skill = static_cast<float>(sum / c);
}

// Returns the day's wages of this kind even while the firm is closed; only the room statistics
// need an open firm.
int32_t StaffJob::wages() const
{
    int32_t sum = 0;
    for (int32_t n = count(); n >= 1; --n) {
        const Staff* s = get(n);
        if (!s)
            continue;
        // Rounded down per person, so a salary of 1000 counts 33 a day and the total can be below
        // a thirtieth of all salaries.
        const int32_t wage = s->salary / 30;
        sum += wage;
        const Firm* f = firm_list.get(s->firm);
        Room* r = room_of_unit(unit_array.get(s->unit));
        if (r && f && f->is_open())
            r->add_to_statistic(Room::stat_wages, static_cast<float>(wage), false);
    }
    return sum;
}

// ---- the roster

void StaffRoster::init(int32_t firm_number)
{
    firm = static_cast<int16_t>(firm_number);
    pay_level = 100;
    for (int32_t k = 0; k < kinds; ++k) {
        jobs[k].kind = static_cast<int16_t>(k + 1);
        jobs[k].average_skill = 50.0f;
        jobs[k].staff = std::make_unique<Dynarr>(2, StaffJob::grow_step);
    }
    // With no staff yet this sets the roster's average to 0 and returns before reaching the kinds,
    // which keep the 50 set above.
    update_averages(0);
}

int32_t StaffRoster::total() const
{
    int32_t n = 0;
    for (const StaffJob& j : jobs)
        n += j.count();
    return n;
}

StaffJob* StaffRoster::get_kind(int32_t kind)
{
    return kind >= 1 && kind <= kinds ? &jobs[kind - 1] : nullptr;
}

const StaffJob* StaffRoster::get_kind(int32_t kind) const
{
    return kind >= 1 && kind <= kinds ? &jobs[kind - 1] : nullptr;
}

// Gives the position in job_types counted from 1: job 11 is the ninth entry, so kind 9. A job not
// in the table comes back unchanged, so the result alone does not prove that the job has a kind.
int32_t StaffRoster::kind_of_job(int32_t job_type)
{
    for (int32_t k = 0; k < kinds; ++k)
        if (job_types[k] == job_type)
            return k + 1;
    return job_type;
}

int32_t StaffRoster::job_of_kind(int32_t kind)
{
    return kind >= 1 && kind <= kinds ? job_types[kind - 1] : kind;
}

int32_t StaffRoster::hire(int32_t job_type, char gender)
{
    // A job type without a kind (1, 10, 24 and above 26) would file the
    // record under another job's kind or past the 23: none is made.
    const int32_t kind = kind_of_job(job_type);
    // Mapping back exposes jobs outside the table: job 10 stays 10, but kind 10 is job 12, so it
    // is refused. Job 24 survives the round trip and is stopped by get_kind, which ends at 23.
    StaffJob* j = job_of_kind(kind) == job_type ? get_kind(kind) : nullptr;
    const int32_t n = j ? j->add(pay_level, gender) : 0;
    detail_services().unit_detail_show_staff(firm, detail_services().unit_detail_current_staff());
    if (n == 0)
        return 0;
    update_averages(0);
    return n;
}

void StaffRoster::dismiss(int32_t staff)
{
    const Staff* s = staff_list.get(staff);
    const Unit* u = s ? unit_array.get(s->unit) : nullptr;
    const UnitRow* row = u ? u->type_row() : nullptr;
    // Without its unit the record's job is not known: every kind is searched.
    const int32_t only = row ? kind_of_job(row->unit_type) : 0;
    // An unknown staff number skips the search, yet the averages and the unit detail are still
    // refreshed.
    for (int32_t k = 1; k <= kinds && s; ++k) {
        if (only != 0 && k != only)
            continue;
        StaffJob& j = jobs[k - 1];
        bool found = false;
        for (int32_t n = j.count(); n >= 1; --n) {
            if (j.number_at(n) == staff) {
                j.remove_at(n);
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    update_averages(0);
    detail_services().unit_detail_show_staff(firm, detail_services().unit_detail_current_staff());
}

// Recomputes one kind, or all of them for 0, then weights each kind's average by its head count.
// Three people at 50 and one at 90 give (150 + 90) / 4 = 60. Kinds not recomputed enter with their
// stored average.
void StaffRoster::update_averages(int32_t kind)
{
    const int32_t all = total();
    if (all == 0) {
        average_skill = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (StaffJob& j : jobs) {
        if (kind == 0 || j.kind == kind)
            j.update_average();
        sum += static_cast<float>(j.count()) * j.average_skill;
    }
    average_skill = sum / static_cast<float>(all);
}

void StaffRoster::train(int32_t training_kind, int32_t amount, int32_t kind)
{
    // A thirtieth of a monthly amount, by the training kind's factor (only
    // kind 1, factor 10, is used): a / 100.
    const float factor = training_kind == 1 ? 10.0f : 0.0f;
    // For training kind 1, an amount of 200 gives 200 * 30 / 1000 * (10 / 30) = 2 skill points.
    // Another kind gives 0.
    const float gain = static_cast<float>(amount) * 30.0f / 1000.0f * (factor / 30.0f);
    for (int32_t k = 1; k <= kinds; ++k) {
        if (kind != 0 && k != kind)
            continue;
        StaffJob& j = jobs[k - 1];
        j.train(gain, amount);
        // The kind's average has to be fresh here, because the opinion call below takes it.
        update_averages(k);
        OpinionList::on_training(k, j.average_skill);
    }
    book_expense(firm, 4, static_cast<float>(amount * total()));
    // A small share of the staff then drifts by 1 or 2 points up or down. This comes after the
    // averages were taken, so they show the drift only from their next update.
    for (StaffJob& j : jobs) {
        for (int32_t n = 1; n <= j.count(); ++n) {
            Staff* s = j.get(n);
            if (!s || misc.random(1000) > 10)
                continue;
            const float step = misc.random(2) == 0 ? 1.0f : 2.0f;
            s->skill = std::clamp(s->skill + (misc.random(2) == 0 ? step : -step), 0.0f, 100.0f);
        }
    }
}

// The kinds are summed in any case, because that also fills the room statistics and gives the
// return value; the expense is booked only for an open firm.
int32_t StaffRoster::pay_wages()
{
    int32_t sum = 0;
    for (const StaffJob& j : jobs)
        sum += j.wages();
    const Firm* f = firm_list.get(firm);
    if (f && f->is_open())
        book_expense(firm, 1, static_cast<float>(sum));
    return sum;
}

float StaffRoster::average_salary() const
{
    // The sum is 64 bits wide so that many large salaries cannot overflow it.
    int64_t sum = 0;
    int32_t n = 0;
    for (const StaffJob& j : jobs)
        for (int32_t i = 1; i <= j.count(); ++i)
            if (const Staff* s = j.get(i)) {
                sum += s->salary;
                ++n;
            }
    return n > 0 ? static_cast<float>(sum) / static_cast<float>(n) : 0.0f;
}

// The level counts at hiring, where it sets salary and skill; changing it leaves the records
// already hired as they are. Returns the level after clamping.
int16_t StaffRoster::set_pay_level(int32_t value)
{
    pay_level = std::clamp(static_cast<int16_t>(value), min_pay_level, max_pay_level);
    return pay_level;
}

int32_t StaffRoster::set_training_budget(int32_t value)
{
    training_amount = std::clamp(value, 0, max_training);
    return training_amount;
}

int StaffRoster::save(File& file) const
{
    StaffRosterImage image{};
    image.firm = firm;
    image.average_skill = average_skill;
    image.pay_level = pay_level;
    image.training_amount = training_amount;
    for (int32_t k = 0; k < kinds; ++k) {
        image.jobs[k].kind = jobs[k].kind;
        image.jobs[k].average_skill = jobs[k].average_skill;
        // Tells load whether a list for this kind follows the record. The lists are written in the
        // order of the kinds, so both sides must walk them alike.
        image.jobs[k].staff_slot = jobs[k].staff ? 1 : 0;
    }
    if (!file.write(&image, sizeof image))
        return 0;
    for (const StaffJob& j : jobs)
        if (j.staff && !saved_image::save_list(file, *j.staff))
            return 0;
    return 1;
}

int StaffRoster::load(File& file)
{
    const char* what = "staff roster";
    StaffRosterImage image{};
    if (!saved_image::read(file, &image, sizeof image, what) ||
        !saved_image::check(image.pay_level, min_pay_level, max_pay_level, what, "pay level") ||
        !saved_image::check(image.training_amount, 0, max_training, what, "training amount"))
        return 0;
    // Lists are gathered here so that a failure at a later kind leaves the whole roster, including
    // its earlier kinds, untouched.
    std::unique_ptr<Dynarr> lists[kinds];
    for (int32_t k = 0; k < kinds; ++k) {
        if (!saved_image::check(image.jobs[k].kind, 1, kinds, what, "job kind"))
            return 0;
        if (!image.jobs[k].staff_slot)
            continue;
        // The element size of 2 matches the 16-bit staff numbers that number_at copies out; a list
        // of another size is refused.
        lists[k] = std::make_unique<Dynarr>(2, StaffJob::grow_step);
        if (!saved_image::read_list(file, *lists[k], 2, 0, what))
            return 0;
    }
    firm = image.firm;
    average_skill = image.average_skill;
    pay_level = image.pay_level;
    training_amount = image.training_amount;
    for (int32_t k = 0; k < kinds; ++k) {
        jobs[k].kind = image.jobs[k].kind;
        jobs[k].average_skill = image.jobs[k].average_skill;
        // A kind saved without a list gets none: count then gives 0, and add makes a new list when
        // needed.
        jobs[k].staff = std::move(lists[k]);
    }
    return 1;
}
