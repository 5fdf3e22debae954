// Money moved between the accounts of firms and hotel groups.
#include "firms/Firm.h"
#include "firms/Group.h"

PtrArray group_array(10, 0, PtrArray::kind_of<Group>());

namespace {

template <int N> void move(int64_t (&accounts)[N], int32_t to, int32_t from, int32_t amount)
{
    if (to < 0 || to >= N || from < 0 || from >= N) {
        return;
    }
    accounts[to] += amount;
    accounts[from] -= amount;
}

} // namespace

void Firm::move_between_accounts(int32_t to, int32_t from, int32_t amount)
{
    move(accounts, to, from, amount);
}

void Group::move_money(int32_t to, int32_t from, int32_t amount)
{
    move(accounts, to, from, amount);
}

void Firm::add_expense(int32_t category, int32_t amount)
{
    if (category >= 0 && category < expense_categories)
        month_expenses[category] += amount;
}

void Group::remove_money(int32_t category, int32_t amount)
{
    if (category < 0 || category >= expense_categories)
        return;
    month_expenses[category] += amount;
    accounts[0] -= amount;
}
