// The player profile, as the item queries use it: the codes of the items
// and item sets the player has unlocked and of the extra ones. The profile
// subsystem fills the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Profile
{
public:
    std::vector<std::string> unlocked_items; // item definition codes
    std::vector<std::string> extra_items;
    std::vector<std::string> unlocked_item_sets; // item set codes
    std::vector<std::string> extra_item_sets;

    // Whether the list holds the code of that "item" record, without
    // regard to case; false for a number that names no record.
    bool has_item(int32_t item_def) const;
    bool has_extra_item(int32_t item_def) const;
    // The same for an "itemset" record.
    bool has_item_set(int32_t item_set) const;
    bool has_extra_item_set(int32_t item_set) const;

    // Adds the medals when the award key is new; true then. The profile
    // subsystem keeps the keys; until then none is new.
    bool add_award(int32_t, int32_t) { return false; }
    // Drops unlock entries the loaded tables no longer allow; the profile
    // subsystem fills it.
    void check_lists() {}
    // The profile of the user folder; false when not read. The profile
    // subsystem reads and writes it; until then none is read.
    bool load(const char* name)
    {
        (void)name;
        return false;
    }
    void init() {}
    // Saves the profile and frees it.
    void destroy() {}
};

extern Profile profile;
