// A firm's money: its bookings by category and month slot, its three
// accounts, a guest's payment and the 30-day figures. Whoever books for a
// firm books its group the same amount (Group.h).
#include "firms/Firm.h"

#include "firms/Group.h"
#include "firms/MoneyBooks.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

namespace {

using money_books::estimate_30;
using money_books::expense_of;
// month_slot() indexes this class's month arrays and expense_of() reads its category arrays, so
// the sizes must agree with those in money_books.
static_assert(FirmFields::months == money_books::months &&
              FirmFields::categories == money_books::categories);

int32_t slot()
{
    return money_books::month_slot();
}

bool category_ok(int32_t c)
{
    return c >= 0 && c < FirmFields::categories;
}

bool account_ok(int32_t a)
{
    return a >= 0 && a < FirmFields::accounts_count;
}

} // namespace

// The month's income and net are booked even for a category out of range; only the per-category
// figures are then left out.
void Firm::add_income(int32_t category, float amount)
{
    const int32_t s = slot();
    income_by_month[s] += amount;
    net_by_month[s] += amount;
    if (category_ok(category)) {
        this_month[category] += amount;
        total[category] += amount;
    }
}

// Takes the amount as a positive number: 50 raises the month's expense and the category by 50 and
// lowers the net by 50.
void Firm::add_expense(int32_t category, float amount)
{
    const int32_t s = slot();
    expense_by_month[s] += amount;
    net_by_month[s] -= amount;
    if (category_ok(category)) {
        this_month[category] += amount;
        total[category] += amount;
    }
}

// The destination comes first. Both accounts are checked before either changes, so a bad number
// can't take money from one without adding it to the other.
void Firm::move_between_accounts(int32_t to, int32_t from, float amount)
{
    if (!account_ok(to) || !account_ok(from))
        return;
    accounts[from] -= amount;
    accounts[to] += amount;
}

void Firm::add_to_account(int32_t account, float amount)
{
    if (account_ok(account))
        accounts[account] += amount;
}

// Books the payment as income in category 0 and a positive cost as expense in category 2, for the
// firm, then its group, then the room. The room is looked up last, so firm and group are booked
// even if it no longer exists.
void Firm::receive_payment(int32_t amount, int32_t cost, int32_t room)
{
    add_income(0, static_cast<float>(amount));
    if (cost > 0)
        add_expense(2, static_cast<float>(cost));
    if (Group* g = group_list.get(group)) {
        g->add_money(0, static_cast<float>(amount));
        if (cost > 0)
            g->remove_money(2, static_cast<float>(cost));
    }
    Room* r = room_list.get(room);
    if (!r)
        return;
    r->add_to_account(0, static_cast<float>(amount), false);
    if (cost >= 1) {
        const Layout* l = r->layout_of();
        // A room without a layout counts as kind 0, so its cost goes to stat_costs.
        const int32_t k = l ? l->kind : 0;
        const bool sold = k == 2 || k == 3 || k == 4 || (k >= 11 && k <= 14);
        r->add_to_statistic(sold ? Room::stat_sold_cost : Room::stat_costs,
                            static_cast<float>(cost), false);
    }
}

// Reads category 0 alone, the one receive_payment() books income to; income under another category
// shows in income_by_month but not here.
float Firm::month_income() const
{
    return this_month[0];
}

float Firm::month_expense() const
{
    return expense_of(this_month);
}

float Firm::last_month_income() const
{
    return last_month[0];
}

float Firm::last_month_expense() const
{
    return expense_of(last_month);
}

float Firm::income_30_days() const
{
    return estimate_30(month_income(), last_month_income());
}

float Firm::expense_30_days() const
{
    return estimate_30(month_expense(), last_month_expense());
}
