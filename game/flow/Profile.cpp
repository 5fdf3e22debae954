#include "flow/Profile.h"

#include "ilib/Misc.h"
#include "items/ItemTables.h"

Profile profile;

namespace {

bool holds(const std::vector<std::string>& codes, const char* name)
{
    if (!name) {
        return false;
    }
    for (const std::string& c : codes) {
        if (Misc::text_equals_nocase(c.c_str(), name)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool Profile::has_item(int32_t item_def) const
{
    return holds(unlocked_items, item_res.record_name(item_def));
}

bool Profile::has_extra_item(int32_t item_def) const
{
    return holds(extra_items, item_res.record_name(item_def));
}

bool Profile::has_item_set(int32_t item_set) const
{
    return holds(unlocked_item_sets, item_set_res.record_name(item_set));
}

bool Profile::has_extra_item_set(int32_t item_set) const
{
    return holds(extra_item_sets, item_set_res.record_name(item_set));
}
