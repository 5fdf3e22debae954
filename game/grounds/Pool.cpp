#include "grounds/Pool.h"

PoolList pool_list;

int32_t PoolList::add_new()
{
    pools_.push_back(std::make_unique<Pool>());
    const int32_t n = count();
    pools_.back()->number = n;
    return n;
}

Pool* PoolList::get(int32_t n) const
{
    return n >= 1 && n <= count() ? pools_[static_cast<size_t>(n - 1)].get() : nullptr;
}
