// The awards the player earns in a game, and the daily check that finds
// today's award for the groups' daily close. The game flow gives them their
// records, won flags and the check; until then the list keeps the award
// types it was given and no award is due.
#pragma once

#include <cstdint>
#include <vector>

class AwardList
{
public:
    void init() {}
    void free() { types_.clear(); }
    // The new award's number.
    int32_t add(int32_t type)
    {
        types_.push_back(type);
        return static_cast<int32_t>(types_.size());
    }
    void remove(int32_t n)
    {
        if (n >= 1 && n <= count())
            types_.erase(types_.begin() + (n - 1));
    }
    int32_t pick_unwon() { return 0; }
    // The number of awards earned.
    int32_t count() const { return static_cast<int32_t>(types_.size()); }

private:
    std::vector<int32_t> types_;
};

extern AwardList award_list;

// The award type earned today; 0 when none.
inline int32_t award_check()
{
    return 0;
}
