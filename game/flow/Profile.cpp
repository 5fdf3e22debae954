/*
 * Keeps the player's medals, rewarded award keys and unlock lists in memory and carries them to
 * and from a file in the user folder. Unlocks are stored by record code and kind, not by row
 * number, so they are matched against the item tables whenever they are used. Most changes end in
 * save(), which rewrites the whole file through write(); reading goes through read(), which
 * salvages the lists it can when one is damaged. Unlocking and check_lists() depend on the item
 * tables being loaded.
 */
#include "flow/Profile.h"

#include "en/UserFolder.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "services/DetailServices.h"
#include "win32/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

Profile profile;

namespace {

// The user folder's file of that name; empty without a user folder (tests, a
// shell not started), so that nothing lands in the current folder instead.
std::string user_path(const char* name)
{
    // Folder and name are joined with nothing between them, so user_folder has to end in its own
    // separator.
    if (!user_folder[0] || !name)
        return {};
    return std::string(user_folder) + name;
}

const char* row_code(int32_t n, bool item_set)
{
    return item_set ? item_set_res.record_name(n) : item_res.record_name(n);
}

// The gating flag of the row (NeedUnlock, or ExtraGuestRoomItem for the
// extra list); -1 for a number that names no row.
int flag_of(int32_t n, bool item_set, bool extra)
{
    // Callers test for a value above zero, which treats an unknown row and an unflagged row alike.
    if (item_set) {
        const ItemSetRow* r = item_set_res.row(n);
        return r ? (extra ? r->extra_guest_room : r->need_unlock) : -1;
    }
    const ItemDef* d = item_res.row(n);
    return d ? (extra ? d->extra_guest_room : d->need_unlock) : -1;
}

// Returns a 1-based position, with 0 for not found or for a null code. The kind must match too, so
// an item and an item set sharing one code are separate entries.
int32_t find_entry(const Dynarr& list, const char* code, uint8_t kind)
{
    if (!code)
        return 0;
    for (int32_t i = 1; i <= list.count(); ++i) {
        const auto* e = static_cast<const UnlockEntry*>(list.element(i));
        if (e->kind == kind && Misc::text_equals_nocase(e->code, code))
            return i;
    }
    return 0;
}

// A code as the case-blind comparison of entries sees it.
std::string folded(const char* code)
{
    std::string s(code);
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // plain char can give for codes outside ASCII.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Works on the live entries in place, so each forward pass has to be followed by a backward one
// before the codes are used again.
void scramble_all(Dynarr& list, bool forward)
{
    for (int32_t i = 1; i <= list.count(); ++i) {
        auto* e = static_cast<UnlockEntry*>(list.element(i));
        if (forward)
            profile_scramble(e->code, ProfileFormat::key_word);
        else
            profile_unscramble(e->code, ProfileFormat::key_word);
    }
}

// Must pass before a code read from a file is measured or unscrambled: without a NUL inside the 33
// bytes, both would run on past the entry.
bool entries_sound(const Dynarr& list)
{
    for (int32_t i = 1; i <= list.count(); ++i) {
        const auto* e = static_cast<const UnlockEntry*>(list.element(i));
        if (!e->code[0] || !std::memchr(e->code, 0, sizeof e->code) ||
            e->kind > UnlockEntry::kind_item_set)
            return false;
    }
    return true;
}

} // namespace

UnlockEntry UnlockEntry::make(const char* code, uint8_t kind)
{
    // The entry starts as all zeros and at most 32 characters are copied, so byte 32 remains the
    // terminator. A 40-character code keeps its first 32.
    UnlockEntry e{};
    if (code)
        std::strncpy(e.code, code, sizeof e.code - 1);
    e.kind = kind;
    return e;
}

void Profile::init()
{
    medals = 0;
    bonus_medals = 0;
    medals_used = 0;
    campaign_start = 0;
    award_keys.clear(1);
    unlocks.clear(1);
    extra_unlocks.clear(1);
}

namespace {

// The file's bytes copied beside it under the other name, whole or not at
// all; false when they could not be.
bool copy_aside(const std::string& from, const std::string& to)
{
    File in;
    if (!in.try_open(from.c_str(), 0))
        return false;
    // An empty file skips both the read and the write and still yields an empty copy. A negative
    // size is refused, after being raised to 0 only to size the buffer.
    const int32_t n = in.size();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(n, 0)));
    if (n < 0 || (n > 0 && !in.read(bytes.data(), n)))
        return false;
    in.close();
    File out;
    return out.try_create_safe(to.c_str(), 0) && (n == 0 || out.write(bytes.data(), n)) &&
           out.commit();
}

} // namespace

bool Profile::load(const char* name)
{
    const std::string path = user_path(name);
    // A missing file leaves the values in memory as they are; init() is not called on this path.
    if (path.empty() || !Misc::file_exists(path.c_str()))
        return false;
    File file;
    bool damaged = false;
    if (file.try_open(path.c_str(), 0) && read(file, &damaged)) {
        file.close();
        // The next write replaces the file with what was read of it: the
        // damaged one is kept for the player first.
        if (damaged && !copy_aside(path, path + ".bad"))
            error_handler.error_box("Error creating file %s", (path + ".bad").c_str());
        return true;
    }
    // Closed before the move, since an open handle can keep the file from being renamed.
    file.close();
    // Kept for the player to look at; the game goes on with a fresh profile.
    const std::string bad = path + ".bad";
    plat::file_move(path.c_str(), bad.c_str());
    error_handler.error_box("Error reading file %s", path.c_str());
    // read() fails before it changes anything, so values held from earlier would otherwise survive
    // the failed load.
    init();
    return false;
}

bool Profile::read_list(File& file, Dynarr& list, bool unlock_list)
{
    list.clear(1);
    const int32_t at = file.tell();
    const int32_t left = file.size() - at;
    // The header is examined before load() acts on its numbers. The entry size must be that of the
    // wanted list, the capacity a multiple of 30 no greater than 120000, and the entries must fit
    // in the rest of the file. For example, 31 unlock entries with capacity 60 pass only if at
    // least 31 * 34 = 1054 bytes follow the header.
    DynarrSavedHeader h{};
    if (at < 0 || left < int32_t(sizeof h) || !file.read_at(&h, sizeof h, at))
        return false;
    const int32_t size = unlock_list ? int32_t(sizeof(UnlockEntry)) : 4;
    if (h.element_size != size || h.count < 0 || h.count > h.capacity ||
        h.capacity > ProfileFormat::max_capacity || h.capacity % ProfileFormat::grow_step != 0 ||
        int64_t(h.count) * size > left - int32_t(sizeof h))
        return false;
    // Read apart and copied over, so that the list keeps its own grow step
    // and the next write the format's capacities, whatever the file said.
    Dynarr read(static_cast<uint32_t>(size), ProfileFormat::grow_step);
    if (!read.load(file) || (unlock_list && !entries_sound(read)))
        return false;
    for (int32_t i = 1; i <= read.count(); ++i)
        list.add(read.element(i));
    if (!unlock_list)
        return true;
    // A code our writer scrambled comes back just as long; a shorter one
    // was never written by it.
    for (int32_t i = 1; i <= list.count(); ++i) {
        auto* e = static_cast<UnlockEntry*>(list.element(i));
        const size_t len = std::strlen(e->code);
        profile_unscramble(e->code, ProfileFormat::key_word);
        if (std::strlen(e->code) != len) {
            list.clear(1);
            return false;
        }
    }
    return true;
}

bool Profile::find_list(File& file, int32_t from, int32_t behind, Dynarr& list, bool unlock_list)
{
    // The last offset at which a whole header still fits.
    const int32_t end = file.size() - int32_t(sizeof(DynarrSavedHeader));
    // The likeliest place is tried first. A behind of -1 fails the first test, as from is not
    // negative, and leads straight to the scan.
    if (behind >= from && behind <= end && file.seek(behind, 0) == behind &&
        read_list(file, list, unlock_list))
        return true;
    // Blocks carry no marker to search for, so every byte offset is tried and read_list's checks
    // decide. On success the file stands behind the list found, where the next one is expected.
    for (int32_t at = from; at <= end; ++at)
        if (at != behind && file.seek(at, 0) == at && read_list(file, list, unlock_list))
            return true;
    list.clear(1);
    return false;
}

// Only a missing 28-byte record makes this fail; refused lists still give true, with the counts
// from the record kept. A list marked as not present stays empty from init().
bool Profile::read(File& file, bool* damaged)
{
    ProfileRecord r{};
    if (!file.read(&r, sizeof r))
        return false;
    init();
    medals = r.medals;
    bonus_medals = r.bonus_medals;
    medals_used = r.medals_used;
    campaign_start = r.campaign_start;
    // A list refused leaves the place of the next one unknown: it is looked
    // for, first behind the entries the refused header counts, then at every
    // place after that header, so that the lists that read whole are kept.
    // The first refusal alone is reported.
    bool refused = false, lost = false;
    // These hold the search range after a refusal. If the award key header at offset 28 counts 10
    // keys, from is 28 plus the header size and behind lies 40 bytes further on, where the first
    // unlock list should start.
    int32_t from = 0, behind = 0;
    struct Block
    {
        int32_t present;
        Dynarr* list;
        bool unlock_list;
        const char* failure;
    };
    const Block blocks[] = {
        {r.award_keys_present, &award_keys, false, "Read award key array failed!"},
        {r.unlocks_present, &unlocks, true, "Read unlock item info array failed!"},
        {r.extra_unlocks_present, &extra_unlocks, true,
         "Read unlock extra guest room item array failed!"},
    };
    for (const Block& b : blocks) {
        if (!b.present)
            continue;
        const int32_t at = file.tell();
        if (!lost ? read_list(file, *b.list, b.unlock_list)
                  : find_list(file, from, behind, *b.list, b.unlock_list)) {
            // Finding a list fixes the position again, so the one after it is read directly from
            // there.
            lost = false;
            continue;
        }
        // When a search fails as well, lost is already set and the range stays unchanged, so the
        // next list is looked for from the same place.
        if (!lost) {
            lost = true;
            if (!refused)
                error_handler.error_box("%s", b.failure);
            refused = true;
            DynarrSavedHeader h{};
            // The count is used only within 0..max_capacity, which keeps the product small: at
            // most 120000 * 34 = 4080000.
            const bool counted = at >= 0 && file.read_at(&h, sizeof h, at) && h.count >= 0 &&
                                 h.count <= ProfileFormat::max_capacity;
            const int32_t size = b.unlock_list ? int32_t(sizeof(UnlockEntry)) : 4;
            from = at + int32_t(sizeof h);
            behind = counted ? from + h.count * size : -1;
        }
    }
    if (damaged)
        *damaged = refused;
    return true;
}

bool Profile::write(File& file)
{
    const ProfileRecord r{medals, bonus_medals, medals_used, campaign_start, 1, 1, 1};
    bool ok = file.write(&r, sizeof r) != 0 && award_keys.save(file) != 0;
    // The codes are scrambled inside the live lists for the length of each save. Failure is
    // carried along in ok instead of returning early, because the unscramble must run in any case;
    // leaving before it would keep scrambled codes in memory and has_item() would no longer find
    // them.
    scramble_all(unlocks, true);
    ok = ok && unlocks.save(file) != 0;
    scramble_all(unlocks, false);
    scramble_all(extra_unlocks, true);
    ok = ok && extra_unlocks.save(file) != 0;
    scramble_all(extra_unlocks, false);
    return ok;
}

bool Profile::save(const char* name)
{
    const std::string path = user_path(name);
    if (path.empty())
        return false;
    File file;
    if (!file.try_create_safe(path.c_str(), 0)) {
        error_handler.error_box("Error creating file %s", path.c_str());
        return false;
    }
    // commit() is reached only after the record and all three lists were written.
    if (!write(file) || !file.commit()) {
        error_handler.error_box("Error writing file %s", path.c_str());
        return false;
    }
    return true;
}

void Profile::destroy()
{
    // Has to come before the clears, or empty lists would be written over the player's unlocks.
    save_default();
    award_keys.clear(1);
    unlocks.clear(1);
    extra_unlocks.clear(1);
}

bool Profile::is_new_award(int32_t key) const
{
    for (int32_t i = 1; i <= award_keys.count(); ++i)
        if (*static_cast<const int32_t*>(award_keys.element(i)) == key)
            return false;
    return true;
}

bool Profile::add_award(int32_t key, int32_t n)
{
    if (!is_new_award(key))
        return false;
    // The key goes in before the write, so that a medal once written is never
    // earned a second time.
    award_keys.add(&key);
    // add_points() also saves, so the key and its medals reach the file in the same write.
    add_points(n);
    return true;
}

bool Profile::add_award2(int32_t key, int32_t n)
{
    if (!is_new_award(key))
        return false;
    // The change stays in memory until some later save, at the latest the one in destroy().
    bonus_medals += n;
    award_keys.add(&key);
    return true;
}

void Profile::add_points(int32_t n)
{
    medals += n;
    save_default();
}

// Shared by the four public unlock calls. The flag and the duplicate check come before payment, so
// a refused unlock costs nothing.
bool Profile::unlock(Dynarr& list, bool extra, Table table, int32_t n, bool notify, bool free,
                     bool write_now)
{
    const bool set = table == Table::item_sets;
    if (flag_of(n, set, extra) <= 0)
        return false;
    const uint8_t kind = set ? UnlockEntry::kind_item_set : UnlockEntry::kind_item;
    const char* code = row_code(n, set);
    if (find_entry(list, code, kind))
        return false;
    if (!free) {
        // With 3 medals, 1 bonus medal and 4 used the balance is 0 and the unlock is refused.
        // spend_points() changes memory only; the save below stores the cost together with the new
        // entry.
        if (balance() <= 0)
            return false;
        spend_points(1);
    }
    const UnlockEntry e = UnlockEntry::make(code, kind);
    list.add(&e);
    if (write_now)
        save_default();
    if (notify) {
        // row(n) cannot be null here: flag_of() returned more than zero, which it does only for an
        // existing row.
        if (set)
            detail_services().secret_item_note_unlocked_b(item_set_res.row(n)->head.number);
        else
            detail_services().secret_item_note_unlocked_a(item_res.row(n)->head.number);
    }
    return true;
}

bool Profile::unlock_item(int32_t type, bool notify, bool free)
{
    return unlock(unlocks, false, Table::items, type, notify, free, true);
}

bool Profile::unlock_item_set(int32_t set, bool notify, bool free)
{
    return unlock(unlocks, false, Table::item_sets, set, notify, free, true);
}

bool Profile::unlock_extra_item(int32_t type, bool notify, bool free)
{
    return unlock(extra_unlocks, true, Table::items, type, notify, free, true);
}

bool Profile::unlock_extra_item_set(int32_t set, bool notify, bool free)
{
    return unlock(extra_unlocks, true, Table::item_sets, set, notify, free, true);
}

// Neither spends medals nor notifies the secret-item menu, unlike unlock().
int32_t Profile::unlock_all(Dynarr& list, bool extra, Table table)
{
    const bool set = table == Table::item_sets;
    const int32_t rows = set ? item_set_res.count : item_res.count;
    const uint8_t kind = set ? UnlockEntry::kind_item_set : UnlockEntry::kind_item;
    // The held codes looked up by key: a search of the list per row would make
    // the pass quadratic in the rows.
    std::unordered_set<std::string> held;
    for (int32_t i = 1; i <= list.count(); ++i) {
        const auto* e = static_cast<const UnlockEntry*>(list.element(i));
        if (e->kind == kind)
            held.insert(folded(e->code));
    }
    int32_t added = 0;
    for (int32_t n = 1; n <= rows; ++n) {
        const char* code = flag_of(n, set, extra) > 0 ? row_code(n, set) : nullptr;
        // insert() tests and records in one step, so two rows whose codes differ only in case add
        // a single entry, in line with find_entry().
        if (!code || !held.insert(folded(code)).second)
            continue;
        const UnlockEntry e = UnlockEntry::make(code, kind);
        list.add(&e);
        ++added;
    }
    // One write for the whole pass.
    if (added)
        save_default();
    return added;
}

int32_t Profile::unlock_all_items()
{
    return unlock_all(unlocks, false, Table::items);
}

int32_t Profile::unlock_all_item_sets()
{
    return unlock_all(unlocks, false, Table::item_sets);
}

int32_t Profile::unlock_all_extra_items()
{
    return unlock_all(extra_unlocks, true, Table::items);
}

int32_t Profile::unlock_all_extra_item_sets()
{
    return unlock_all(extra_unlocks, true, Table::item_sets);
}

bool Profile::has_item(int32_t item_def) const
{
    return find_entry(unlocks, item_res.record_name(item_def), UnlockEntry::kind_item) != 0;
}

bool Profile::has_extra_item(int32_t item_def) const
{
    return find_entry(extra_unlocks, item_res.record_name(item_def), UnlockEntry::kind_item) != 0;
}

bool Profile::has_item_set(int32_t item_set) const
{
    return find_entry(unlocks, item_set_res.record_name(item_set), UnlockEntry::kind_item_set) != 0;
}

bool Profile::has_extra_item_set(int32_t item_set) const
{
    return find_entry(extra_unlocks, item_set_res.record_name(item_set),
                      UnlockEntry::kind_item_set) != 0;
}

const UnlockEntry* Profile::unlock_entry(int32_t n) const
{
    return static_cast<const UnlockEntry*>(unlocks.element(n));
}

const UnlockEntry* Profile::extra_unlock_entry(int32_t n) const
{
    return static_cast<const UnlockEntry*>(extra_unlocks.element(n));
}

// Run this only with the item tables loaded: against empty tables no code would be found and every
// entry would be dropped. The result is not saved here.
void Profile::check_lists()
{
    for (const bool extra : {false, true}) {
        Dynarr& list = extra ? extra_unlocks : unlocks;
        // Going from the last entry down, a removal shifts only entries already checked, so none
        // is skipped.
        for (int32_t i = list.count(); i >= 1; --i) {
            const auto* e = static_cast<const UnlockEntry*>(list.element(i));
            const bool set = e->kind == UnlockEntry::kind_item_set;
            // The row is looked up afresh by code, so an entry stays valid when its record has
            // moved to another row number.
            const int32_t n = set ? item_set_res.find(e->code) : item_res.find(e->code);
            if (n == 0 || flag_of(n, set, extra) <= 0)
                list.remove(i);
        }
    }
}
