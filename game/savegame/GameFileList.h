// The save-slot list: one entry per readable save in the save folder below
// the user folder, newest first. It makes the names of new saves, keeps the
// save-game code's last-error text and holds the hall of fame.
#pragma once

#include "savegame/GameFile.h"
#include "savegame/HallOfFame.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameFileList
{
public:
    static constexpr const char* save_folder = "SAVE\\GAME\\";
    static constexpr int32_t last_error_size = 256;
    static constexpr int32_t max_number = 9999;

    char folder[GameFile::path_size + 1] = {};
    char last_error[last_error_size] = {};
    uint8_t started = 0;
    HallOfFame hall_of_fame;

    GameFileList() = default;
    GameFileList(const GameFileList&) = delete;
    GameFileList& operator=(const GameFileList&) = delete;

    // Game init: the save folders made, the list scanned; at the first start
    // of the run the hall of fame read, or written fresh.
    void start();
    // Game deinit: every entry freed.
    void free_entries();
    // The saves of a folder below the user folder; with relative set the
    // folder is taken against the present one (".\", "..\" or a subfolder),
    // never above the user folder.
    void scan(const char* folder_text, bool relative);
    // A new entry, with a path peeked from file (open in block mode at its
    // start); its index, negated when the peek failed.
    int16_t add_entry(const char* entry_path, File* file);
    // Deletes entry n's file and the entry; false for an n outside the list.
    bool delete_file(int32_t n);
    // The entry of that path (any case), or, for a name without a
    // backslash, of that file name; none otherwise.
    GameFile* find_by_path(const char* text) const;
    // The first free "<prefix>NNNN.SAV" in the save folder, the user folder
    // in front; false when all 10000 are taken. Characters of the prefix
    // other than letters, digits, blank, '-' and '_' become '_'.
    bool next_file_name(const char* prefix, char (&out)[GameFile::path_size + 1]) const;
    // Saves the running game into entry n, or into a new file for n = 0;
    // the entry's index after the sort, -1 when nothing was saved (the
    // last-error text says why; the old file and the list are unchanged).
    int16_t save_game(int32_t n, const char* prefix, const char* name);
    // Newest first, equal times in their present order; indexes renumbered.
    void sort_by_time();

    // The first failure of a series, cut to 255 characters.
    void set_last_error(const char* text);
    void clear_last_error() { last_error[0] = 0; }

    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    // Entry n (1-based); none outside.
    GameFile* entry(int32_t n) const
    {
        return n >= 1 && n <= count() ? entries_[static_cast<size_t>(n - 1)].get() : nullptr;
    }
    // The path of entry n; empty outside the list.
    const char* path(int32_t n) const
    {
        const GameFile* e = entry(n);
        return e ? e->path : "";
    }

private:
    void renumber();
    std::vector<std::unique_ptr<GameFile>> entries_;
};

extern GameFileList game_file_list;
