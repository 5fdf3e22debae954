// "PROFILE.DAT" read at start-up and its unlock lists checked against the
// demo pack's tables, as game init does: what the check keeps is known to
// its table and flagged for its list, the check drops nothing the second
// time, and the lists write and read back as they were.
//
// With TAVRIN_FUZZ_SEED_OUT set the target writes its seed there instead: a
// profile holding every row the pack flags for either list, beside codes
// the pack does not know.
#include "FuzzPack.h"

#include "en/UserFolder.h"
#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> codes(const Dynarr& list)
{
    std::vector<std::string> out;
    for (int32_t i = 1; i <= list.count(); ++i) {
        const auto* e = static_cast<const UnlockEntry*>(list.element(i));
        out.push_back(std::string(e->code) + char('0' + e->kind));
    }
    return out;
}

// Every entry names a row of its kind's table whose flag for the list is set.
bool all_known(const Dynarr& list, bool extra)
{
    for (int32_t i = 1; i <= list.count(); ++i) {
        const auto* e = static_cast<const UnlockEntry*>(list.element(i));
        const bool set = e->kind == UnlockEntry::kind_item_set;
        const int32_t n = set ? item_set_res.find(e->code) : item_res.find(e->code);
        if (n == 0)
            return false;
        const int flag =
            set ? (extra ? item_set_res.row(n)->extra_guest_room : item_set_res.row(n)->need_unlock)
                : (extra ? item_res.row(n)->extra_guest_room : item_res.row(n)->need_unlock);
        if (flag <= 0)
            return false;
    }
    return true;
}

void start()
{
    fuzz::set_up();
    fuzz::load_pack_tables();
    std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* out = std::getenv("TAVRIN_FUZZ_SEED_OUT");
    if (!out || !*out)
        return 0;
    start();
    Profile p;
    p.init();
    p.medals = 3;
    const int32_t key = 4242;
    p.award_keys.add(&key);
    p.unlock_all_items();
    p.unlock_all_item_sets();
    p.unlock_all_extra_items();
    p.unlock_all_extra_item_sets();
    for (const char* unknown : {"NOSUCH\\ITEM", "GONE"}) {
        const UnlockEntry e = UnlockEntry::make(unknown, UnlockEntry::kind_item);
        p.unlocks.add(&e);
        p.extra_unlocks.add(&e);
    }
    if (!p.save_default())
        std::abort();
    std::filesystem::copy_file(std::string(user_folder) + Profile::file_name, out,
                               std::filesystem::copy_options::overwrite_existing);
    std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    start();
    fuzz::put("user/PROFILE.DAT", data, size);
    fuzz::guarded([&] {
        Profile p;
        p.init();
        if (!p.load(Profile::file_name))
            return;
        p.check_lists();
        if (!all_known(p.unlocks, false) || !all_known(p.extra_unlocks, true))
            std::abort();
        const std::vector<std::string> u = codes(p.unlocks), x = codes(p.extra_unlocks);
        p.check_lists();
        if (codes(p.unlocks) != u || codes(p.extra_unlocks) != x)
            std::abort(); // a second check dropped what the first kept
        if (!p.save_default())
            std::abort();
        Profile back;
        back.init();
        if (!back.load(Profile::file_name))
            std::abort();
        back.check_lists();
        if (codes(back.unlocks) != u || codes(back.extra_unlocks) != x)
            std::abort();
    });
    return 0;
}
