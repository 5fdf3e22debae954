// Staff records and the firm's roster: a new record's age, salary and skill,
// the kinds' averages, the day's wages and training open and closed,
// hiring by job type (none for a job without a kind), dismissing with and
// without the staff unit, and the clamps of pay level and training.
#include "FirmFixture.h"

#include "ilib/File.h"
#include "ilib/Misc.h"
#include "support/TempDir.h"

#include <string>
#include <utility>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// A seed whose first n draws of random(1000) are above 10: no skill drifts.
uint32_t seed_without_drift(int n)
{
    // Tries seeds on a generator of its own, so the shared one is untouched until the caller seeds
    // it with the result. There is no upper limit to the search, so n should stay small.
    for (uint32_t seed = 1;; ++seed) {
        Misc m;
        m.set_seed(seed);
        bool drifts = false;
        // After a low draw the || skips the remaining draws, which is harmless because that seed
        // is rejected anyway.
        for (int i = 0; i < n; ++i)
            drifts = drifts || m.random(1000) <= 10;
        if (!drifts)
            return seed;
    }
}

class StaffTest : public FirmFixture
{
protected:
    Firm* firm = nullptr;
    int32_t clerk = 0; // a unit row of job type 2, salary 1000

    void SetUp() override
    {
        FirmFixture::SetUp();
        firm = &make(FirmText{});
        // Row numbers start at 1, so the row about to be added gets the count plus one. This must
        // be read before the row is added.
        clerk = unit_res.count + 1;
        add_test_unit_row("CLERK", 2).gender = 'M';
        // The value of the unit type is the salary at a pay level of 100.
        test_unit_type(2).value = 1000;
    }
    StaffRoster& roster() { return *firm->staff_roster; }
    // The number must belong to a record that still exists, because the result is dereferenced
    // unchecked.
    Staff& hired(int32_t n) { return *staff_list.get(n); }
};

TEST_F(StaffTest, ANewRosterAndItsFirstHire)
{
    StaffRoster& r = roster();
    EXPECT_EQ(r.pay_level, 100);
    EXPECT_EQ(r.training_amount, 0);
    EXPECT_FLOAT_EQ(r.average_skill, 0.0f);
    // Kinds run from 1 to 23 and start at an average of 50 with nobody in them; numbers outside
    // give null.
    for (int32_t k = 1; k <= 23; ++k)
        EXPECT_FLOAT_EQ(r.get_kind(k)->average_skill, 50.0f) << k;
    EXPECT_EQ(r.get_kind(0), nullptr);
    EXPECT_EQ(r.get_kind(24), nullptr);
    const int32_t s = firm->hire_staff(clerk);
    ASSERT_NE(s, 0);
    EXPECT_FLOAT_EQ(r.get_kind(1)->average_skill, 50.0f);
    // Hiring works out the averages anew, so a kind without staff drops from its initial 50 to 0.
    // The roster's average still equals the clerk's 50, so empty kinds do not pull it down.
    EXPECT_FLOAT_EQ(r.get_kind(2)->average_skill, 0.0f);
    EXPECT_FLOAT_EQ(r.average_skill, 50.0f);
}

TEST_F(StaffTest, HiringAtAPayLevelSetsSalarySkillAndTheLinks)
{
    // The level is a percentage: 1000 * 150 / 100 = 1500 in salary, and half the level, 75, in
    // skill.
    roster().set_pay_level(150);
    const int32_t s = firm->hire_staff(clerk);
    const Staff& st = hired(s);
    EXPECT_EQ(st.salary, 1500);
    EXPECT_FLOAT_EQ(st.skill, 75.0f);
    EXPECT_EQ(st.firm, firm->number);
    EXPECT_EQ(st.gender, 'M');
    EXPECT_EQ(st.hire_day, 100);
    const Unit* u = unit_array.get(st.unit);
    ASSERT_NE(u, nullptr);
    // The link runs both ways: the record names its unit and the unit names its record.
    EXPECT_EQ(u->staff_record, s);
    EXPECT_EQ(firm->staff_record_count(), 1);
    EXPECT_EQ(firm->get_staff_record(1), &st);
    EXPECT_EQ(firm->unit_count(), 1);
}

TEST_F(StaffTest, ANewRecordsAgeAndProvisionalFigures)
{
    for (float level : {50.0f, 100.0f, 200.0f}) {
        SCOPED_TRACE(level);
        for (char g : {'M', 'F', 'X'}) {
            // The age is random, so each combination is tried many times to probe both ends of the
            // range.
            for (int i = 0; i < 40; ++i) {
                Staff s;
                s.init(level, g);
                EXPECT_GE(s.age_years(), 20);
                EXPECT_LE(s.age_years(), 39);
                // A fresh record knows no job yet and starts from 575. Level 50 gives 287.5, cut
                // to 287; level 200 gives 1150.
                EXPECT_EQ(s.salary, static_cast<int32_t>(575 * level / 100));
                EXPECT_FLOAT_EQ(s.skill, level / 2);
            }
        }
    }
}

TEST_F(StaffTest, AKindsAverageTruncatesItsRunningSum)
{
    StaffJob& j = *roster().get_kind(1);
    const int32_t a = j.add(100, 'M');
    const int32_t b = j.add(100, 'F');
    // The sum loses its fraction on the way: 10.9 becomes 10, adding 20.9 gives 30, and 30 / 2 is
    // 15, where the exact mean would be 15.9.
    staff_list.get(a)->skill = 10.9f;
    staff_list.get(b)->skill = 20.9f;
    j.update_average();
    EXPECT_FLOAT_EQ(j.average_skill, 15.0f);
    roster().update_averages(0);
    EXPECT_FLOAT_EQ(roster().average_skill, 15.0f);
    StaffJob& empty = *roster().get_kind(5);
    // A kind with no records must give 0 and not divide by its count.
    empty.update_average();
    EXPECT_FLOAT_EQ(empty.average_skill, 0.0f);
}

TEST_F(StaffTest, WagesAreAThirtiethOfTheSalaryAndOnlyAnOpenFirmPaysThem)
{
    const int32_t s = firm->hire_staff(clerk);
    ASSERT_EQ(hired(s).salary, 1000);
    const float cash = player().cash;
    // 1000 / 30 is 33 in whole numbers. The amount is returned even by a closed firm, but cash and
    // the month's total move only once it is open.
    EXPECT_EQ(roster().pay_wages(), 33);
    EXPECT_FLOAT_EQ(player().cash, cash);
    EXPECT_FLOAT_EQ(firm->this_month[1], 0.0f);
    firm->state = Firm::state_open;
    EXPECT_EQ(roster().pay_wages(), 33);
    EXPECT_FLOAT_EQ(player().cash, cash - 33.0f);
    EXPECT_FLOAT_EQ(firm->this_month[1], 33.0f);
}

TEST_F(StaffTest, TrainingIsPaidEvenClosedAndRaisesSkill)
{
    firm->hire_staff(clerk);
    firm->hire_staff(clerk);
    roster().set_training_budget(1000);
    struct Case
    {
        int32_t budget;
        float gain, cost;
    };
    // A budget of 1000 is 33 a day for each clerk, so two cost 66, and the skill gained is a
    // hundredth of the 33. A budget of 29 comes to 0 a day and does nothing.
    const Case cases[] = {{1000, 0.33f, 66.0f}, {29, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        roster().set_training_budget(c.budget);
        const float before = hired(1).skill;
        // The totals and skills carry over from case to case, so only differences are compared.
        const float cat4 = firm->this_month[4];
        // Random drift would blur a gain as small as 0.33, so the seed keeps the first two draws,
        // for two clerks, free of it.
        misc.set_seed(seed_without_drift(2));
        firm->spend_training();
        EXPECT_FLOAT_EQ(firm->this_month[4] - cat4, c.cost);
        EXPECT_NEAR(hired(1).skill - before, c.gain, 0.011f);
    }
}

TEST_F(StaffTest, PayLevelAndTrainingAreClamped)
{
    // The limits are 50 and 200. The last value is cut to 16 bits before the limits apply, so
    // 65596 becomes 60 and not 200.
    const std::pair<int32_t, int16_t> levels[] = {
        {10, 50}, {120, 120}, {300, 200}, {65536 + 60, 60}};
    for (const auto& [v, expected] : levels)
        EXPECT_EQ(roster().set_pay_level(v), expected) << v;
    const std::pair<int32_t, int32_t> budgets[] = {{-5, 0}, {500, 500}, {5000, 1000}};
    for (const auto& [v, expected] : budgets)
        EXPECT_EQ(roster().set_training_budget(v), expected) << v;
}

TEST_F(StaffTest, JobTypesMapToKindsAndAJobWithoutAKindHiresNobody)
{
    // Jobs 1, 10 and 24 have no kind, so kinds lag behind jobs by one, then two, then three: job 9
    // is kind 8, job 11 is kind 9, job 25 is kind 22. A job without a kind comes back unchanged.
    const std::pair<int32_t, int32_t> map[] = {{2, 1},   {9, 8}, {11, 9},  {23, 21}, {25, 22},
                                               {26, 23}, {1, 1}, {10, 10}, {24, 24}, {30, 30}};
    for (const auto& [job, kind] : map) {
        EXPECT_EQ(StaffRoster::kind_of_job(job), kind) << job;
        // For jobs 1 and 10 the unchanged number looks like a kind, but that kind belongs to
        // another job, so the way back is not checked.
        if (kind >= 1 && kind <= 23 && job != 1 && job != 10)
            EXPECT_EQ(StaffRoster::job_of_kind(kind), job) << kind;
    }
    for (int32_t job : {1, 10, 24, 27, 40}) {
        SCOPED_TRACE(job);
        EXPECT_EQ(roster().hire(job, 'M'), 0);
        EXPECT_EQ(roster().total(), 0);
    }
    // The firm makes no unit for such a hire either.
    const int32_t odd = unit_res.count + 1;
    add_test_unit_row("ODD", 24);
    EXPECT_EQ(firm->hire_staff(odd), 0);
    EXPECT_EQ(firm->unit_count(), 0);
    // The unit array may be empty, so it is asked for its first unit only when it holds something.
    EXPECT_EQ(unit_array.count() > 0 ? unit_array.get(1) : nullptr, nullptr);
}

TEST_F(StaffTest, DismissingTakesTheRecordAndItsUnit)
{
    const int32_t a = firm->hire_staff(clerk);
    const int32_t b = firm->hire_staff(clerk);
    // The unit's number must be fetched before the dismissal, since the record is gone afterwards.
    const int32_t unit_a = hired(a).unit;
    firm->dismiss_staff(a);
    EXPECT_EQ(staff_list.get(a), nullptr);
    EXPECT_EQ(unit_array.get(unit_a), nullptr);
    EXPECT_EQ(firm->unit_count(), 1);
    EXPECT_EQ(firm->staff_record_count(), 1);
    EXPECT_EQ(roster().total(), 1);
    // A record whose unit is gone is still found, in whichever kind.
    StaffJob& other = *roster().get_kind(7);
    // Added to the kind directly, so this record gets no unit from the firm, and the dismissal
    // below does not say which kind holds it.
    const int32_t c = other.add(100, 'F');
    unit_array.remove_unit(hired(b).unit);
    firm->dismiss_staff(b);
    EXPECT_EQ(staff_list.get(b), nullptr);
    roster().dismiss(c);
    EXPECT_EQ(staff_list.get(c), nullptr);
    EXPECT_EQ(roster().total(), 0);
}

TEST_F(StaffTest, TheAverageSalaryOfTheRoster)
{
    EXPECT_FLOAT_EQ(roster().average_salary(), 0.0f);
    firm->hire_staff(clerk);
    roster().set_pay_level(200);
    firm->hire_staff(clerk);
    // The first salary stays at 1000 when the pay level changes and the second is 2000, so the
    // mean is 1500. A raise for both would give 2000.
    EXPECT_FLOAT_EQ(roster().average_salary(), 1500.0f);
}

TEST_F(StaffTest, ASavedRecordLoadsOnlyWithASkillOfZeroToAHundred)
{
    TempDir tmp;
    const std::string path = tmp / "staff.bin";
    auto load_with = [&](float skill) {
        {
            // Only the skill varies between calls, so it alone decides whether the load succeeds.
            // The inner block ends the writing File before the same path is opened for reading.
            const StaffImage image{1, 0, 0, 1000, 0, 0, 'M', skill};
            File f;
            f.create(path.c_str(), 0, 1);
            f.write(&image, sizeof image);
        }
        // A level of 50 gives a skill of 25, which is the value a refused load must leave in
        // place.
        Staff& s = hired(staff_list.add_new(50.0f, 'F'));
        File f;
        f.open(path.c_str(), 0, 1);
        const bool loaded = s.load(f) != 0;
        // Copied before the record is removed, because s refers to it.
        const float kept = s.skill;
        staff_list.remove(s.number);
        return std::pair{loaded, kept};
    };
    // What the averages would cast to a whole number is refused, and the
    // record keeps what it had.
    for (const float bad : {__builtin_nanf(""), -1.8e38f, -0.5f, 100.5f, __builtin_inff()}) {
        SCOPED_TRACE(bad);
        // NaN compares false with everything, so a check that only looks for values below 0 or
        // above 100 would let it through.
        const auto [loaded, kept] = load_with(bad);
        EXPECT_FALSE(loaded);
        EXPECT_FLOAT_EQ(kept, 25.0f);
    }
    // Both ends of the range, 0 and 100, are accepted.
    for (const float good : {0.0f, 42.5f, 100.0f}) {
        SCOPED_TRACE(good);
        const auto [loaded, kept] = load_with(good);
        EXPECT_TRUE(loaded);
        EXPECT_FLOAT_EQ(kept, good);
    }
}

} // namespace
