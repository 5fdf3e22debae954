// The player profile: what the player earns across games (medals, the medals
// spent, the learning-campaign start choice, the award keys already
// rewarded) and the two unlock lists of item definitions and item sets.
// It lives in "PROFILE.DAT" in the user folder, read once at start-up and
// written after every change; the codes of the unlock lists are scrambled in
// the file only, plain in memory.
#pragma once

#include "ilib/Dynarr.h"

#include <cstdint>

class File;

#pragma pack(push, 1)
struct UnlockEntry
{
    char code[33]; // 0: NUL-terminated and NUL-padded; byte 32 is always 0
    uint8_t kind;  // 33: kind_item or kind_item_set

    static constexpr uint8_t kind_item = 0;
    static constexpr uint8_t kind_item_set = 1;

    // An entry for that code (cut at 32 characters) and kind.
    static UnlockEntry make(const char* code, uint8_t kind);
};
static_assert(sizeof(UnlockEntry) == 34, "an unlock entry is 34 bytes");

// The file's first 28 bytes.
struct ProfileRecord
{
    int32_t medals;                // 0
    int32_t bonus_medals;          // 4
    int32_t medals_used;           // 8
    int32_t campaign_start;        // 12
    int32_t award_keys_present;    // 16: non-zero when the block follows
    int32_t unlocks_present;       // 20
    int32_t extra_unlocks_present; // 24
};
static_assert(sizeof(ProfileRecord) == 28, "the profile record is 28 bytes");
#pragma pack(pop)

// The profile file's format constants: the key word and the scrambler's
// masks, addends and key schedule. Changing any of them makes every stored
// profile's unlock codes unreadable.
namespace ProfileFormat {
inline constexpr char key_word[] = "quorbex";
inline constexpr uint8_t mask1 = 0x5a;
inline constexpr uint8_t mask2 = 0xc3;
inline constexpr uint8_t addend1 = 0x1d;
inline constexpr uint8_t addend2 = 0x6b;
inline constexpr uint8_t key_step = 0x25;
inline constexpr uint8_t key_cycle = 3;
inline constexpr int32_t grow_step = 30;
// A list holds at most one entry per table row; anything far larger is a
// damaged header.
inline constexpr int32_t max_capacity = grow_step * 4000;
} // namespace ProfileFormat

// Scrambles a NUL-terminated text in place with the key word; its length
// stays and no byte becomes zero. profile_unscramble undoes it.
void profile_scramble(char* text, const char* key);
void profile_unscramble(char* text, const char* key);

class Profile
{
public:
    static constexpr const char* file_name = "PROFILE.DAT";

    int32_t medals = 0;         // one per newly rewarded award key, plus the medal cheat
    int32_t bonus_medals = 0;   // raised only by add_award2
    int32_t medals_used = 0;    // spent on paid unlocks
    int32_t campaign_start = 0; // 0 until the campaign menu's first question, then 1 or 8
    Dynarr award_keys{4, ProfileFormat::grow_step};
    Dynarr unlocks{sizeof(UnlockEntry), ProfileFormat::grow_step};
    Dynarr extra_unlocks{sizeof(UnlockEntry), ProfileFormat::grow_step};

    // Counts to 0 and three empty lists.
    void init();
    // Reads the named file of the user folder; false, reading nothing, when
    // it does not exist. A file unreadable as a profile is kept beside it as
    // name + ".bad", reported, and a fresh profile starts (false then too).
    // A file with a damaged list is kept as name + ".bad" as well, before
    // anything writes the profile again.
    bool load(const char* name);
    // The record and the lists; false when not even the record is there. A
    // list that fails its checks loads empty, the lists after it that read
    // whole are kept, and the first refusal alone is reported; damaged (when
    // given) tells whether a list was refused.
    bool read(File& file, bool* damaged = nullptr);
    // Writes the named file of the user folder; false (reported) when it
    // could not be written, the profile staying as it is in memory. Without
    // a user folder nothing is written.
    bool save(const char* name);
    bool save_default() { return save(file_name); }
    // The record and all three lists; the codes are plain again on return.
    bool write(File& file);
    // Saves, then empties the lists.
    void destroy();

    int32_t balance() const { return medals + bonus_medals - medals_used; }

    bool is_new_award(int32_t key) const;
    // When the key is new: adds the medals, keeps the key and writes the
    // file; true then. False for a key already rewarded.
    bool add_award(int32_t key, int32_t medals);
    // The same into bonus_medals, without a write.
    bool add_award2(int32_t key, int32_t medals);
    // Adds to medals and writes the file.
    void add_points(int32_t n);
    void spend_points(int32_t n) { medals_used += n; }

    // Unlocks "item" record (or "itemset" record) n whose NeedUnlock flag is
    // set (ExtraGuestRoomItem for the extra ones); unless free it costs one
    // medal. notify tells the secret-item menu. True when newly unlocked.
    bool unlock_item(int32_t type, bool notify, bool free);
    bool unlock_item_set(int32_t set, bool notify, bool free);
    bool unlock_extra_item(int32_t type, bool notify, bool free);
    bool unlock_extra_item_set(int32_t set, bool notify, bool free);
    // Free unlocks of every row carrying the flag; the number newly added.
    // The file is written once after the pass, and only when one was added.
    int32_t unlock_all_items();
    int32_t unlock_all_item_sets();
    int32_t unlock_all_extra_items();
    int32_t unlock_all_extra_item_sets();

    // Whether the list holds the code of that "item" record, without
    // regard to case; false for a number that names no record.
    bool has_item(int32_t item_def) const;
    bool has_extra_item(int32_t item_def) const;
    // The same for an "itemset" record.
    bool has_item_set(int32_t item_set) const;
    bool has_extra_item_set(int32_t item_set) const;

    // Entry n (1-based) or null.
    const UnlockEntry* unlock_entry(int32_t n) const;
    const UnlockEntry* extra_unlock_entry(int32_t n) const;
    int32_t unlock_count() const { return unlocks.count(); }
    int32_t extra_unlock_count() const { return extra_unlocks.count(); }

    // Drops the entries the loaded tables no longer know or no longer flag.
    void check_lists();

private:
    enum class Table
    {
        items,
        item_sets
    };
    bool unlock(Dynarr& list, bool extra, Table table, int32_t n, bool notify, bool free,
                bool write_now);
    int32_t unlock_all(Dynarr& list, bool extra, Table table);
    bool read_list(File& file, Dynarr& list, bool unlock_list);
    // The list read at behind, else at the first place from `from` on where
    // one reads whole; false, the list empty, when none does.
    bool find_list(File& file, int32_t from, int32_t behind, Dynarr& list, bool unlock_list);
};

extern Profile profile;
