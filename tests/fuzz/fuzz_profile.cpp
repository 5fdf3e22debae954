// "PROFILE.DAT" as the start-up reads it: whatever loads holds lists of the
// right element sizes with terminated codes of kind 0 or 1, and writes and
// reads back to the same counts, keys and codes.
#include "FuzzSupport.h"

#include "en/UserFolder.h"
#include "flow/Profile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns an unlock list into strings that compare in one step, in list order: a code "BED" of kind
// 1 becomes "BED1". List numbers start at 1.
std::vector<std::string> codes(const Dynarr& list)
{
    std::vector<std::string> out;
    for (int32_t i = 1; i <= list.count(); ++i) {
        const auto* e = static_cast<const UnlockEntry*>(list.element(i));
        // The terminator must be found inside the array first, because the string built from the
        // code below would otherwise read on past it. A kind of 0 or 1 also keeps the appended
        // character a single digit.
        if (!std::memchr(e->code, 0, sizeof e->code) || e->kind > 1)
            std::abort();
        out.push_back(std::string(e->code) + char('0' + e->kind));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
    fuzz::put("user/PROFILE.DAT", data, size);
    fuzz::guarded([&] {
        Profile p;
        p.init();
        // Refusing the input is a fair outcome and ends the run; once it has loaded, a failed save
        // or reload aborts.
        if (!p.load(Profile::file_name))
            return;
        if (p.award_keys.element_size() != 4 || p.unlocks.element_size() != 34 ||
            p.extra_unlocks.element_size() != 34)
            std::abort();
        const std::vector<std::string> u = codes(p.unlocks), x = codes(p.extra_unlocks);
        if (!p.save_default())
            std::abort();
        Profile back;
        back.init();
        if (!back.load(Profile::file_name) || back.medals != p.medals ||
            back.bonus_medals != p.bonus_medals || back.medals_used != p.medals_used ||
            back.campaign_start != p.campaign_start ||
            back.award_keys.count() != p.award_keys.count() || codes(back.unlocks) != u ||
            codes(back.extra_unlocks) != x)
            std::abort();
        // Equal counts don't prove equal keys, so each key of the first profile must already be
        // known to the reloaded one.
        for (int32_t i = 1; i <= p.award_keys.count(); ++i)
            if (back.is_new_award(*static_cast<const int32_t*>(p.award_keys.element(i))))
                std::abort();
    });
    return 0;
}
