// The save-slot list's scan of the save folder: three files (cut as
// fuzz::split cuts three parts) in the folder, read through the read-ahead
// the scan gives their headers. It must list exactly the files whose header
// a plain read takes and marks loadable, with the same header, newest first
// and numbered, and leave no error text behind.
#include "FuzzSupport.h"

#include "en/UserFolder.h"
#include "ilib/File.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool same_header(const GameFile& a, const GameFile& b)
{
    const size_t items = size_t(a.item_code_count) * GameFile::item_code_size;
    const size_t sets = size_t(a.set_code_count) * GameFile::set_code_size;
    return a.flags == b.flags && a.save_time == b.save_time && a.local_time == b.local_time &&
           a.screen == b.screen && a.screen_byte2 == b.screen_byte2 &&
           std::memcmp(a.name, b.name, sizeof a.name) == 0 && a.scenario == b.scenario &&
           a.campaign_chapter == b.campaign_chapter && a.reserved == b.reserved &&
           a.game_day == b.game_day && std::memcmp(&a.game_minute, &b.game_minute, 4) == 0 &&
           std::memcmp(&a.rating, &b.rating, 4) == 0 && a.item_code_count == b.item_code_count &&
           a.set_code_count == b.set_code_count &&
           (items == 0 || std::memcmp(a.item_codes.get(), b.item_codes.get(), items) == 0) &&
           (sets == 0 || std::memcmp(a.set_codes.get(), b.set_codes.get(), sets) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const std::string folder = fuzz::root_dir() + "/user/SAVE/GAME/";
    static bool ready = false;
    if (!ready) {
        std::filesystem::create_directories(folder);
        std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
        ready = true;
    }
    const std::vector<std::string> parts = fuzz::split(data, size, 3);
    const char* names[] = {"A.SAV", "B.SAV", "C.SAV"};
    for (size_t i = 0; i < parts.size(); ++i)
        fuzz::put("user/SAVE/GAME/" + std::string(names[i]), parts[i]);
    fuzz::guarded([&] {
        // Each file's header as a plain read takes it.
        std::vector<std::unique_ptr<GameFile>> plain;
        for (const char* name : names) {
            auto e = std::make_unique<GameFile>();
            File f;
            const std::string p = std::string(user_folder) + "SAVE\\GAME\\" + name;
            e->set_path(p.c_str());
            if (f.try_open(p.c_str(), 1) && e->peek(f))
                plain.push_back(std::move(e));
        }
        game_file_list.clear_last_error();
        game_file_list.scan("SAVE\\GAME\\", false);
        if (game_file_list.last_error[0] || game_file_list.count() != int32_t(plain.size()))
            std::abort();
        for (int32_t n = 1; n <= game_file_list.count(); ++n) {
            const GameFile* e = game_file_list.entry(n);
            if (e->index != n)
                std::abort();
            if (n > 1 && game_file_list.entry(n - 1)->save_time < e->save_time)
                std::abort(); // newest first
            bool found = false;
            for (const auto& p : plain)
                found = found || (std::strcmp(p->path, e->path) == 0 && same_header(*p, *e));
            if (!found)
                std::abort();
        }
    });
    game_file_list.free_entries();
    return 0;
}
