// A hotel group: the owner of firms, with its own accounts. The firms
// subsystem fills the rest.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>

class Group
{
public:
    static constexpr int32_t account_count = 8;

    int32_t number = 0;
    int64_t accounts[account_count] = {};

    // Amount moves from account `from` into `to`; accounts outside
    // 0..account_count - 1 take nothing.
    void move_money(int32_t to, int32_t from, int32_t amount);
    // An expense of a money category, paid from cash (account 0).
    static constexpr int32_t expense_categories = 16;
    int64_t month_expenses[expense_categories] = {};
    void remove_money(int32_t category, int32_t amount);
};

// Every hotel group, 1-based.
extern PtrArray group_array;
