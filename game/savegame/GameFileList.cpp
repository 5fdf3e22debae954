#include "savegame/GameFileList.h"

#include "en/UserFolder.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "win32/Clock.h"
#include "win32/Dir.h"
#include "win32/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

GameFileList game_file_list;

namespace {

bool same_text(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

constexpr uint32_t header_read_ahead = 4096;

// Whether the file holds nothing but the start of a saved game: a save cut
// off in its commit writes its bytes from the first on.
bool starts_as_a_save(const std::string& path)
{
    static constexpr uint8_t head[] = {4, 0, 'R', 'S', 'a', 'v'};
    File f;
    if (!f.try_open(path.c_str(), 0))
        return false;
    const int32_t n = std::min<int32_t>(f.size(), int32_t(sizeof head));
    uint8_t got[sizeof head] = {};
    return n >= 0 && (n == 0 || f.read_at(got, n, 0)) && std::memcmp(got, head, size_t(n)) == 0;
}

// The names of the files (not folders) that match the pattern, unsorted.
std::vector<std::string> files_matching(const std::string& pattern)
{
    std::vector<std::string> names;
    plat::FindData data;
    if (plat::FindHandle h = plat::find_first_file(pattern.c_str(), &data)) {
        do {
            if (!(data.attributes & plat::file_attribute_directory))
                names.emplace_back(data.name);
        } while (plat::find_next_file(h, &data));
        plat::find_close(h);
    }
    return names;
}

// The temporary files of saves the program was killed in the middle of
// (NAME.SAV.tmp, beside the save it was to replace) go; a file of that name
// that holds anything else is not ours and stays.
void remove_cut_saves(const std::string& folder)
{
    for (const std::string& name : files_matching(folder + "*.SAV.tmp"))
        if (starts_as_a_save(folder + name))
            plat::file_delete((folder + name).c_str());
}

const char* file_name_of(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

} // namespace

void GameFileList::set_last_error(const char* text)
{
    if (last_error[0] || !text || !text[0])
        return;
    std::snprintf(last_error, sizeof last_error, "%s", text);
}

void GameFileList::start()
{
    std::snprintf(folder, sizeof folder, "%s", save_folder);
    if (user_folder[0]) {
        plat::create_folder((std::string(user_folder) + "SAVE\\").c_str());
        plat::create_folder((std::string(user_folder) + save_folder).c_str());
    }
    scan(save_folder, false);
    if (started)
        return;
    if (!hall_of_fame.read()) {
        hall_of_fame.reset();
        // Without a user folder there is nowhere to keep it: the record
        // lives in memory for this run.
        if (user_folder[0] && !hall_of_fame.write())
            error_handler.error_box("Error writing to the hall of fame!");
    }
    started = 1;
}

void GameFileList::free_entries()
{
    while (!entries_.empty()) {
        entries_.back()->free_code_lists();
        entries_.pop_back();
    }
    entries_.shrink_to_fit();
}

void GameFileList::scan(const char* folder_text, bool relative)
{
    if (relative) {
        std::string base = folder;
        const std::string arg = folder_text ? folder_text : "";
        if (arg == ".\\") {
        } else if (arg == "..\\") {
            // The user folder is the top: "..\" from it stays there.
            if (!base.empty() && base.back() == '\\')
                base.pop_back();
            const size_t slash = base.rfind('\\');
            base = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
        } else {
            base += arg;
        }
        scan(base.c_str(), false);
        return;
    }
    const std::string arg = folder_text ? folder_text : "";
    const std::string full = std::string(user_folder) + arg;
    free_entries();
    remove_cut_saves(full);
    const std::vector<std::string> names = files_matching(full + "*.SAV");
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const std::string p = full + *it;
        File file;
        if (!file.try_open(p.c_str(), 1))
            continue;
        // The header's many small fields from one buffer, its code lists
        // straight into their own: the sections after it are never read.
        file.read_ahead(header_read_ahead);
        if (add_entry(p.c_str(), &file) < 0) {
            entries_.back()->free_code_lists();
            entries_.pop_back();
            clear_last_error();
        }
    }
    std::snprintf(folder, sizeof folder, "%s", arg.c_str());
    sort_by_time();
}

int16_t GameFileList::add_entry(const char* entry_path, File* file)
{
    auto e = std::make_unique<GameFile>();
    bool ok = true;
    if (entry_path) {
        e->set_path(entry_path);
        ok = file && e->peek(*file);
    }
    entries_.push_back(std::move(e));
    const auto n = static_cast<int16_t>(entries_.size());
    entries_.back()->index = n;
    return ok ? n : static_cast<int16_t>(-n);
}

bool GameFileList::delete_file(int32_t n)
{
    GameFile* e = entry(n);
    if (!e)
        return false;
    File::remove(e->path);
    e->free_code_lists();
    entries_.erase(entries_.begin() + (n - 1));
    return true;
}

GameFile* GameFileList::find_by_path(const char* text) const
{
    if (!text)
        return nullptr;
    for (int32_t n = count(); n >= 1; --n)
        if (same_text(entry(n)->path, text))
            return entry(n);
    if (std::strchr(text, '\\'))
        return nullptr;
    for (int32_t n = count(); n >= 1; --n)
        if (same_text(file_name_of(entry(n)->path), text))
            return entry(n);
    return nullptr;
}

bool GameFileList::next_file_name(const char* prefix, char (&out)[GameFile::path_size + 1]) const
{
    // The prefix is what the player typed: it must not reach the path as
    // folders or anything the file system reads specially.
    std::string clean;
    for (const char* p = prefix ? prefix : ""; *p && clean.size() < 64; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        clean += std::isalnum(c) || c == ' ' || c == '-' || c == '_' ? char(c) : '_';
    }
    for (int32_t n = 0; n <= max_number; ++n) {
        const int written = std::snprintf(out, sizeof out, "%s%s%s%04d.SAV", user_folder,
                                          save_folder, clean.c_str(), n);
        if (written < 0 || written >= static_cast<int>(sizeof out))
            return false;
        if (!plat::file_exists(out))
            return true;
    }
    out[0] = 0;
    return false;
}

int16_t GameFileList::save_game(int32_t n, const char* prefix, const char* name)
{
    GameFile* e = nullptr;
    std::unique_ptr<GameFile> fresh;
    if (n != 0) {
        e = entry(n);
        if (!e) {
            set_last_error("Error saving file.");
            return -1;
        }
    } else {
        char p[GameFile::path_size + 1];
        if (!next_file_name(prefix, p)) {
            set_last_error("Error creating file.");
            return -1;
        }
        fresh = std::make_unique<GameFile>();
        fresh->set_path(p);
        e = fresh.get();
    }
    // The entry keeps its old name while its old file stands.
    char old_name[GameFile::name_size + 1];
    std::memcpy(old_name, e->name, sizeof old_name);
    e->set_name(name);
    clear_last_error();
    if (!e->save()) {
        // The old file stands; a failed new save leaves no entry behind.
        std::memcpy(e->name, old_name, sizeof old_name);
        error_handler.error_box("%s", last_error[0] ? last_error : "Error saving file.");
        return -1;
    }
    // Saved, but not known to be on the disk: the player is told so.
    if (std::strcmp(last_error, GameFile::unconfirmed_text) == 0)
        error_handler.error_box("%s", last_error);
    if (fresh)
        entries_.push_back(std::move(fresh));
    sort_by_time();
    return e->index;
}

void GameFileList::sort_by_time()
{
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        return plat::compare_file_times(a->save_time, b->save_time) > 0;
    });
    renumber();
}

void GameFileList::renumber()
{
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->index = static_cast<int16_t>(i + 1);
}
