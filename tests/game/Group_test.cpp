// The player's group and its money: the start money by difficulty,
// bookings and account moves, borrowing and repaying, the daily close with
// interest, the booking ring, the award and the loan ring, the month and
// year ends with the credit limit and the histories, the estimates, awards
// for guests and freeing a group with its firms.
#include "FirmFixture.h"

#include "en/GameSettings.h"
#include "flow/Game.h"
#include "support/RecordingServices.h"

#include <cstring>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

class GroupTest : public FirmFixture
{
protected:
    Group& g() { return player(); }
};

// The loop runs from 0 to 9, one step past the valid difficulties at either end.
TEST_F(GroupTest, ThePlayersGroupStartsWithTheMoneyOfItsDifficulty)
{
    const float expected[] = {10000000.0f, 9600000.0f, 9200000.0f, 8800000.0f,
                              8400000.0f,  8000000.0f, 7800000.0f, 7400000.0f};
    std::strcpy(Game::company_name, "Harbour Hotels");
    std::strcpy(Game::company_code, "HH");
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        // player_group() returns an existing player's group unchanged, so the list is emptied for
        // each difficulty to get a new one.
        group_list.clear();
        game_settings.cfg.difficulty = static_cast<uint8_t>(d);
        const int32_t n = group_list.player_group();
        ASSERT_NE(n, 0);
        const Group& p = *group_list.get(n);
        // A difficulty outside 1..8 takes the nearest of them.
        const float money = expected[std::clamp(d, 1, 8) - 1];
        EXPECT_FLOAT_EQ(p.cash, money);
        EXPECT_FLOAT_EQ(p.equity, money);
        EXPECT_FLOAT_EQ(p.accounts[0], money);
        EXPECT_FLOAT_EQ(p.accounts[5], money);
        EXPECT_FLOAT_EQ(p.credit_limit, 1000000.0f);
        EXPECT_EQ(p.player, 1);
        EXPECT_STREQ(p.name, "Harbour Hotels");
        EXPECT_STREQ(p.code, "HH");
        EXPECT_EQ(group_list.player_group(), n); // made once
    }
    // The table of start money goes on past the eight values that a difficulty can reach.
    EXPECT_FLOAT_EQ(Group::start_money[8], 5000000.0f);
    EXPECT_FLOAT_EQ(Group::start_money[15], 2400000.0f);
    // The names and the difficulty are globals and are put back for the tests that follow.
    Game::company_name[0] = Game::company_code[0] = 0;
    game_settings.cfg.difficulty = 1;
}

// The texts have 11 and more than 30 letters; both are cut to the limit, 8 for the code and 30 for
// the name.
TEST_F(GroupTest, NameAndCodeKeepTheirLimits)
{
    g().set_code_and_name("ABCDEFGHIJK", "A company name of more than thirty letters");
    EXPECT_EQ(std::strlen(g().code), 8u);
    EXPECT_EQ(std::strlen(g().name), 30u);
}

TEST_F(GroupTest, IncomeAndExpenseMoveCashEquityAndTheMonthSlot)
{
    Group& p = g();
    // Selects the slot of the by-month arrays that the bookings below go to.
    game_clock.month_mod12 = 3;
    p.add_money(0, 500.0f);
    p.remove_money(2, 200.0f);
    p.remove_money(8, 10.0f);
    // 1000000 + 500 - 200 - 10. Account 0 mirrors cash and account 5 mirrors equity, so each
    // booking has to move all four alike.
    EXPECT_FLOAT_EQ(p.cash, 1000290.0f);
    EXPECT_FLOAT_EQ(p.equity, 1000290.0f);
    EXPECT_FLOAT_EQ(p.accounts[0], 1000290.0f);
    EXPECT_FLOAT_EQ(p.accounts[5], 1000290.0f);
    EXPECT_FLOAT_EQ(p.this_month[0], 500.0f);
    EXPECT_FLOAT_EQ(p.this_month[2], 200.0f);
    EXPECT_FLOAT_EQ(p.this_year[8], 10.0f);
    EXPECT_FLOAT_EQ(p.income_by_month[3], 500.0f);
    EXPECT_FLOAT_EQ(p.expense_by_month[3], 210.0f);
    EXPECT_FLOAT_EQ(p.net_by_month[3], 290.0f);
    EXPECT_FLOAT_EQ(p.cash_flow_by_month[3], 290.0f);
    EXPECT_FLOAT_EQ(p.expense_this_month(), 210.0f);
    // Categories 6 and 7 are left out of every expense; one outside 0..8
    // moves only the money and the cash flow.
    p.remove_money(6, 1.0f);
    p.remove_money(7, 1.0f);
    EXPECT_FLOAT_EQ(p.expense_this_month(), 210.0f);
    p.remove_money(9, 5.0f);
    EXPECT_FLOAT_EQ(p.cash, 1000283.0f);
    // 210 plus the two bookings of 1 in categories 6 and 7: the month's slot counts them although
    // expense_this_month() does not. The 5 of category 9 is missing here, but it did leave the
    // cash.
    EXPECT_FLOAT_EQ(p.expense_by_month[3], 212.0f);
}

TEST_F(GroupTest, RemovingABuildingPartGivesBackHalfItsPrice)
{
    Group& p = g();
    // The first argument is the account that receives, the second the one that pays: 1000 goes
    // from cash into account 2.
    p.move_money(2, 0, 1000.0f);
    const float cash = p.cash;
    const float equity = p.equity;
    p.move_money(0, 2, 1000.0f);
    p.remove_money(5, 500.0f);
    // Undoing the purchase brings 1000 back and the loss takes 500, so cash ends 500 higher than
    // after the purchase. Equity, which the move left alone, falls by the 500.
    EXPECT_FLOAT_EQ(p.cash, cash + 500.0f);
    EXPECT_FLOAT_EQ(p.equity, equity - 500.0f);
    EXPECT_FLOAT_EQ(p.accounts[2], 0.0f);
    // Moves keep the mirrors; an account outside 0..5 takes nothing.
    p.move_money(5, 0, 100.0f);
    EXPECT_FLOAT_EQ(p.cash, cash + 400.0f);
    EXPECT_FLOAT_EQ(p.equity, equity - 400.0f);
    // The whole move is dropped when one of its accounts does not exist; account 0 is not charged
    // for money that would arrive nowhere.
    p.move_money(6, 0, 100.0f);
    p.add_to_account(-1, 100.0f);
    EXPECT_FLOAT_EQ(p.cash, cash + 400.0f);
}

TEST_F(GroupTest, BorrowingStopsAtTheCreditLimit)
{
    Group& p = g();
    EXPECT_FLOAT_EQ(p.borrow(500000.0f), 500000.0f);
    // The limit is 1000000 and 500000 is already owed, so of the 800000 asked for only the
    // remaining 500000 is lent. The return value is the sum really lent.
    EXPECT_FLOAT_EQ(p.borrow(800000.0f), 500000.0f);
    const float cash = p.cash;
    EXPECT_FLOAT_EQ(p.borrow(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(p.cash, cash);
    EXPECT_FLOAT_EQ(p.accounts[3], 1000000.0f);
    EXPECT_FLOAT_EQ(p.borrow(-5.0f), 0.0f);
    // The loan leaves equity as it was.
    EXPECT_FLOAT_EQ(p.equity, 1000000.0f);
}

TEST_F(GroupTest, RepayingTakesTheSmallestOfAmountCashAndLoan)
{
    Group& p = g();
    struct Case
    {
        float cash, loan, ask, repaid;
    };
    // In turn: cash below zero repays nothing, cash of 200 caps a request for 300, a loan of 1000
    // caps one for 3000, and a request for 0 does nothing.
    const Case cases[] = {{-10.0f, 1000.0f, 100.0f, 0.0f},
                          {200.0f, 1000.0f, 300.0f, 200.0f},
                          {5000.0f, 1000.0f, 3000.0f, 1000.0f},
                          {5000.0f, 1000.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ask);
        // Cash and its mirror, account 0, are set together, since a test that writes the fields
        // directly goes past the methods that keep them equal.
        p.cash = p.accounts[0] = c.cash;
        p.accounts[3] = c.loan;
        EXPECT_FLOAT_EQ(p.repay(c.ask), c.repaid);
        EXPECT_FLOAT_EQ(p.cash, c.cash - c.repaid);
        EXPECT_FLOAT_EQ(p.accounts[3], c.loan - c.repaid);
    }
}

TEST_F(GroupTest, TheDailyCloseBooksTheDaysInterestAndResetsEquity)
{
    Group& p = g();
    // Chosen for a round day's interest: 10 percent of 365000 is 36500 a year, or 100 a day.
    p.accounts[3] = 365000.0f;
    p.accounts[1] = 20.0f;
    economy_index.index = 10.0f;
    EXPECT_FLOAT_EQ(p.monthly_interest(), 365000.0f * 10 / 1200);
    p.daily_close();
    EXPECT_FLOAT_EQ(p.this_month[8], 100.0f);
    EXPECT_FLOAT_EQ(p.cash, 999900.0f);
    // Equity is worked out anew from the accounts, with the loan taken off: 999900 + 20 - 365000 =
    // 634920. The direct writes above had not touched it.
    EXPECT_FLOAT_EQ(p.equity, 999900.0f + 20.0f - 365000.0f);
    EXPECT_FLOAT_EQ(p.loan_history[0], 365000.0f);
    EXPECT_EQ(p.loan_history_index, 1);
    EXPECT_EQ(p.day_ring_index, 1);
    // Without a loan no interest.
    p.accounts[3] = 0.0f;
    p.daily_close();
    EXPECT_FLOAT_EQ(p.this_month[8], 100.0f);
}

TEST_F(GroupTest, TheRingsWrapAndTheBookingCountsReadBack)
{
    Group& p = g();
    Firm& f = make(FirmText{});
    // Four rooms with one of them booked: the counts that daily_stats must give back in a and c.
    Layout& rooms = layout(f, 1, 4);
    rooms.book(0, 1);
    p.daily_close();
    int32_t a = 0, b = 0, c = 0, d = 0;
    // Offset -1 asks for the day closed last, read from the ring.
    p.daily_stats(-1, a, b, c, d);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(c, 1);
    p.daily_stats(0, a, b, c, d); // live, today
    EXPECT_EQ(a, 4);
    // The last slots of both rings: the booking ring has 101 entries and the loan ring 364, so the
    // close must bring both indices back to 0.
    p.day_ring_index = 100;
    p.loan_history_index = 363;
    p.daily_close();
    EXPECT_EQ(p.day_ring_index, 0);
    EXPECT_EQ(p.loan_history_index, 0);
    // The index now stands at 0, so one day back has to wrap to slot 100.
    p.daily_stats(-1, a, b, c, d);
    EXPECT_EQ(a, 4);
}

TEST_F(GroupTest, TheMonthEndSetsTheCreditLimitFromTheLast30Days)
{
    Group& p = g();
    p.add_money(0, 60000.0f);
    game_clock.day = 200;
    game_clock.month_day = 1;
    game_clock.month_mod12 = 1;
    p.month_end();
    EXPECT_FLOAT_EQ(p.last_month[0], 60000.0f);
    EXPECT_FLOAT_EQ(p.this_month[0], 0.0f);
    // 60000 * 29 / 60 is 29000: the closed month counts for 29 of the 30 days and half of that
    // goes on top of the base of 1000000.
    EXPECT_FLOAT_EQ(p.credit_limit, 60000.0f * 29 / 60 + 1000000.0f);
    EXPECT_FLOAT_EQ(p.equity_by_month[1], p.equity);
    EXPECT_FLOAT_EQ(p.cash_history[10], p.cash);
    EXPECT_FLOAT_EQ(p.cash_history[9], 0.0f);
    // Within the game's first 30 days only this month counts.
    game_clock.day = 20;
    p.add_money(0, 60000.0f);
    p.month_end();
    // The month was closed before the limit was worked out, so this month is empty and only the
    // base is left.
    EXPECT_FLOAT_EQ(p.credit_limit, 1000000.0f);
    // The second month end moved the first entry from slot 10 to slot 9.
    EXPECT_FLOAT_EQ(p.cash_history[9], 1060000.0f);
    // A loss below the limit's base leaves no credit.
    game_clock.day = 200;
    // -3000000 * 29 / 60 is -1450000, which would put the limit at -450000; it stops at 0.
    p.this_month[0] = -3000000.0f;
    p.month_end();
    EXPECT_FLOAT_EQ(p.credit_limit, 0.0f);
}

TEST_F(GroupTest, ElevenMonthEndsFillTheHistoryAndTheTwelfthDropsTheOldest)
{
    Group& p = g();
    for (int m = 1; m <= 12; ++m) {
        p.cash = static_cast<float>(m);
        p.month_end();
    }
    // The newest entry sits in slot 10. Twelve month ends leave the values 2 to 12 in the eleven
    // slots, and the 1 is gone.
    for (int i = 0; i < 11; ++i)
        EXPECT_FLOAT_EQ(p.cash_history[i], static_cast<float>(i + 2)) << i;
}

TEST_F(GroupTest, TheYearEndRollsTheYear)
{
    Group& p = g();
    p.add_money(0, 10.0f);
    group_list.year_end();
    EXPECT_FLOAT_EQ(p.last_year[0], 10.0f);
    EXPECT_FLOAT_EQ(p.this_year[0], 0.0f);
}

TEST_F(GroupTest, YearEstimatesBlendLastYearAfterTheFirst365Days)
{
    Group& p = g();
    p.this_year[0] = 100.0f;
    p.last_year[0] = 3650.0f;
    p.last_year[4] = 365.0f;
    game_clock.day = 300;
    // During the first 365 days last year's figure is ignored, though it is set here.
    EXPECT_FLOAT_EQ(p.income_365_days(), 100.0f);
    game_clock.day = 1000;
    game_clock.year_day = 65;
    // With 65 days of this year gone, last year fills the other 300: 3650 * 300 / 365 is 3000,
    // plus this year's 100.
    EXPECT_FLOAT_EQ(p.income_365_days(), 100.0f + 3650.0f * 300 / 365);
    EXPECT_FLOAT_EQ(p.expense_365_days(), 300.0f);
}

TEST_F(GroupTest, TheDaysAwardIsShownWithItsSoundAndRefreshesTheAdvertising)
{
    ServiceLog log;
    RecordingMenuServices menus(log, menu_services());
    install_menu_services(&menus);
    Firm& f = make(FirmText{});
    f.awareness[0] = 10;
    g().announce_award(4);
    // The recorder is a local object, so it is taken out before the first assertion that can leave
    // the test; otherwise the services would keep a pointer to it after its end.
    install_menu_services(nullptr);
    EXPECT_EQ(award_list.count(), 1);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0].first, "menu.show_award");
    EXPECT_EQ(log.texts[0].second, "4");
    // The awareness step ran again: general awareness fell by one and the
    // rating counts the award.
    EXPECT_EQ(f.awareness[0], 9);
    EXPECT_FLOAT_EQ(f.adjustments[17], 9.0f / 11.0f * 4.0f + 8.0f);
}

TEST_F(GroupTest, AnAwardIsGrantedOncePerGuest)
{
    Firm& f = make(FirmText{});
    const int32_t c = customer(f.number);
    EXPECT_EQ(g().grant_award(1, c, f.number), 1);
    EXPECT_EQ(g().award_count(), 1);
    EXPECT_EQ(g().last_award_day, 100);
    EXPECT_EQ(g().has_award(1, c), 1);
    // The same award for the same guest is refused with 0, as are an unknown customer and an
    // unknown firm below; the count at the end shows that refusals record nothing.
    EXPECT_EQ(g().grant_award(1, c, f.number), 0);
    EXPECT_EQ(g().grant_award(1, 99, f.number), 0); // no such customer
    EXPECT_EQ(g().grant_award(1, customer(f.number), 77), 0);
    EXPECT_EQ(g().grant_award(4, c, f.number), 0); // no such town's customer
    EXPECT_EQ(g().award_count(), 1);
}

TEST_F(GroupTest, FreeingAGroupRemovesItsFirms)
{
    const int32_t other = group_list.add_new("Other", "O", 0.0f);
    Firm& mine = make(FirmText{});
    Firm& theirs = make(FirmText{});
    theirs.group = other;
    // The numbers are copied first because the Firm references may no longer be used once free()
    // has removed their firms.
    const int32_t kept = theirs.number;
    const int32_t gone = mine.number;
    g().free();
    EXPECT_EQ(firm_list.get(gone), nullptr);
    EXPECT_NE(firm_list.get(kept), nullptr);
}

TEST_F(GroupTest, GoalQueriesCountTheGroupsHotelsAndTheirBestLayouts)
{
    FirmText seven;
    seven.type = "KIND7";
    Firm& hotel = make(FirmText{});
    make(seven);
    Firm& other = make(FirmText{});
    other.group = group_list.add_new("Other", "O", 0.0f);
    // Three firms exist, but the KIND7 one and the one of the other group are not counted.
    EXPECT_EQ(g().count_firms(), 1);
    Layout& a = layout(hotel, 1, 1);
    Layout& b = layout(hotel, 1, 2, 1, 8, 8);
    layout(hotel, 1, 0); // no rooms: not counted
    // Each layout's rating is brought up to date before its total rating.
    a.update_rating();
    a.update_total_rating();
    b.update_rating();
    b.update_total_rating();
    EXPECT_FLOAT_EQ(g().best_layout_score(1), std::max(+a.total_rating, +b.total_rating));
    // The group has no layout of kind 2, and a query that finds nothing gives 0.
    EXPECT_FLOAT_EQ(g().best_layout_score(2), 0.0f);
    EXPECT_FLOAT_EQ(g().best_kind7_outdoor_rating(), 0.0f);
    EXPECT_EQ(g().kind_has_class97_item(1), 0);
}

} // namespace
