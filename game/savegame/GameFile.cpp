/*
 * Saves and loads whole games: a header describing the game, then the body with its sections.
 * Saving collects the header from the running game into a separate object, writes it and the body,
 * and moves it into the entry only once the file or memory image is complete. Loading brings the
 * file into memory, reads the header, refuses entries flagged as not loadable, and then lets the
 * body replace the live game state. The header also lists the codes of user-made items and item
 * sets, so that check_user_data can tell from the header alone which of them are not installed.
 */
#include "savegame/GameFile.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "flow/Game.h"
#include "flow/GamePlay.h"
#include "ilib/File.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "savegame/GameFileList.h"
#include "win32/Clock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Bytes the file holds past its present position.
int64_t bytes_left(File& file)
{
    const int32_t pos = file.tell();
    const int32_t end = file.size();
    // A failed tell, or a position past the end, counts as nothing left.
    return pos < 0 || end < pos ? 0 : int64_t(end) - pos;
}

// Compares without regard to case. The casts are needed because tolower is undefined for negative
// char values.
bool same_text(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop ends when either text ends, so they match only if both ended together: "abc" and
    // "ABCD" differ here.
    return *a == *b;
}

// A code list: count x size bytes, each entry ending in NUL.
bool read_codes(File& file, int32_t count, int32_t size, std::unique_ptr<char[]>& out)
{
    // The count comes from the file, so it is checked against the bytes really left before memory
    // is taken for it. Dividing avoids the overflow that count * size could have: with 100 bytes
    // left and entries of 32, at most 3 are accepted.
    if (count < 0 || count > bytes_left(file) / size)
        return false;
    if (count == 0)
        return true;
    // Every byte is read over: the list is not cleared first.
    auto codes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(count) * size);
    if (!file.read(codes.get(), count * size))
        return false;
    // The code getters hand out pointers into this block as C strings, so an entry without its
    // closing NUL would be read on into the next one or past the end.
    for (int32_t i = 0; i < count; ++i)
        if (codes[static_cast<size_t>(i) * size + size - 1] != 0)
            return false;
    out = std::move(codes);
    return true;
}

} // namespace

void set_last_error(const char* message)
{
    game_file_list.set_last_error(message);
}

void GameFile::set_path(const char* text)
{
    std::snprintf(path, sizeof path, "%s", text ? text : "");
}

// Clearing the whole field first keeps bytes of an older, longer name out of the file, since
// write_header writes all name_size bytes. It also leaves the byte behind them as terminator when
// the text fills the field.
void GameFile::set_name(const char* text)
{
    std::memset(name, 0, sizeof name);
    if (text)
        std::strncpy(name, text, name_size);
}

// Lists and counts are cleared together, because the getters and write_header use the counts to
// reach into the lists.
void GameFile::free_code_lists()
{
    item_codes.reset();
    set_codes.reset();
    item_code_count = set_code_count = 0;
}

// Takes numbers from 1 and returns an empty text for any other. The pointer leads into the entry's
// own list and dies with it, for instance at the next load_header.
const char* GameFile::item_type_code(int32_t n) const
{
    if (n < 1 || n > item_code_count || !item_codes)
        return "";
    return item_codes.get() + static_cast<size_t>(n - 1) * item_code_size;
}

const char* GameFile::item_set_code(int32_t n) const
{
    if (n < 1 || n > set_code_count || !set_codes)
        return "";
    return set_codes.get() + static_cast<size_t>(n - 1) * set_code_size;
}

// Takes the header's values from the running game. Path and name are not touched, so save and
// save_image copy those in beforehand.
void GameFile::fill_header()
{
    save_time = plat::file_time_utc();
    local_time = plat::file_time_to_local(save_time);
    screen = game_sys.screen;
    screen_byte2 = game_sys.key_pause;
    game_day = game_clock.day;
    game_minute = game_clock.minute;
    scenario = game.scenario;
    campaign_chapter = game.campaign_chapter;
    rating = game_play.rating(0, 1);
    flags = 0;
    reserved = 0;
    free_code_lists();
    // One entry per item of a user pack's type: the check after loading
    // counts each code once.
    std::vector<char> items;
    for (int32_t n = item_array.count(); n >= 1; --n) {
        // Ghost items and items whose definition belongs to no user pack are left out.
        const Item* item = item_array.get(n);
        const ItemDef* def = item && !item->ghost ? item->def() : nullptr;
        if (!def || def->user_pack == 0)
            continue;
        const size_t at = items.size();
        // The new entry is zero-filled and the copy stops one byte short, so a long name is cut
        // and the last byte stays NUL, as read_codes demands.
        items.resize(at + item_code_size, 0);
        std::strncpy(items.data() + at, def->head.name, item_code_size - 1);
    }
    if (!items.empty()) {
        item_code_count = static_cast<int32_t>(items.size() / item_code_size);
        item_codes = std::make_unique<char[]>(items.size());
        std::memcpy(item_codes.get(), items.data(), items.size());
    }
    std::vector<char> sets;
    for (int32_t n = item_set_array.count(); n >= 1; --n) {
        const ItemSet* set = item_set_array.get(n);
        const ItemSetRow* row = set ? item_set_res.row(set->def_number) : nullptr;
        // Only sets with a type_id of 10000 or more are listed; 9999 is still left out.
        if (!row || row->type_id <= 9999)
            continue;
        const size_t at = sets.size();
        sets.resize(at + set_code_size, 0);
        std::strncpy(sets.data() + at, row->head.name, set_code_size - 1);
    }
    if (!sets.empty()) {
        set_code_count = static_cast<int32_t>(sets.size() / set_code_size);
        set_codes = std::make_unique<char[]>(sets.size());
        std::memcpy(set_codes.get(), sets.data(), sets.size());
    }
}

bool GameFile::write_header(File& file) const
{
    const uint32_t m = magic;
    // The flags record carries the first three characters of the path, as
    // the entry holds them behind its flags byte.
    uint8_t flag_bytes[4] = {flags, uint8_t(path[0]), uint8_t(path[1]), uint8_t(path[2])};
    const uint8_t cut_name_reserved = reserved;
    // The chain stops at the first failed write. An empty code list is written as its count of 0
    // with no codes behind it.
    return file.write(&m, 4) && file.write(flag_bytes, 4) && file.write(&save_time, 8) &&
           file.write(&local_time, 8) && file.write(&screen, 1) && file.write(&screen_byte2, 1) &&
           file.write(&game_day, 4) && file.write(&game_minute, 4) && file.write(&rating, 4) &&
           file.write(name, name_size) && file.write(&scenario, 4) &&
           file.write(&campaign_chapter, 4) && file.write(&cut_name_reserved, 1) &&
           file.write(&item_code_count, 4) &&
           (item_code_count == 0 ||
            file.write(item_codes.get(), item_code_count * item_code_size)) &&
           file.write(&set_code_count, 4) &&
           (set_code_count == 0 || file.write(set_codes.get(), set_code_count * set_code_size));
}

// Reads the header into this entry. The plain fields are overwritten as they are read, so after a
// failure the entry may hold a mixture of old and new values, but its code lists are then empty
// and their counts 0.
bool GameFile::load_header(File& file)
{
    uint32_t m = 0;
    if (!file.read(&m, 4))
        return false;
    if (m != magic) {
        set_last_error("Invalid file format.");
        return false;
    }
    free_code_lists();
    int32_t items = 0;
    int32_t sets = 0;
    // The name is read aside, so a header that breaks off early leaves the entry's old name whole.
    char read_name[name_size] = {};
    if (!file.read(&flags, 1) || !file.read(&save_time, 8) || !file.read(&local_time, 8) ||
        !file.read(&screen, 1) || !file.read(&screen_byte2, 1) || !file.read(&game_day, 4) ||
        !file.read(&game_minute, 4) || !file.read(&rating, 4) || !file.read(read_name, name_size) ||
        !file.read(&scenario, 4) || !file.read(&campaign_chapter, 4) || !file.read(&reserved, 1) ||
        !file.read(&items, 4))
        return false;
    std::memcpy(name, read_name, name_size);
    // A name that fills the field comes from the file without a terminator.
    name[name_size] = 0;
    std::unique_ptr<char[]> item_list;
    if (!read_codes(file, items, item_code_size, item_list) || !file.read(&sets, 4))
        return false;
    std::unique_ptr<char[]> set_list;
    if (!read_codes(file, sets, set_code_size, set_list))
        return false;
    // Counts and lists are set only after both lists have been read completely, so a count never
    // speaks for a list that is absent.
    item_code_count = items;
    item_codes = std::move(item_list);
    set_code_count = sets;
    set_codes = std::move(set_list);
    return true;
}

// Reads the header only and leaves the game state alone. An entry flagged not loadable gives false
// without an error message, although its header fields are filled in.
bool GameFile::peek(File& file)
{
    if (!load_header(file)) {
        set_last_error("Error loading file.");
        return false;
    }
    return !(flags & not_loadable);
}

bool GameFile::load()
{
    File file;
    if (!file.try_open(path, 0)) {
        set_last_error("Error opening file.");
        return false;
    }
    // The whole file in memory once: every read is bounded by what is left,
    // and the sections' look-backs cost no reads of the disk.
    const int32_t size = file.size();
    // A negative size becomes an empty buffer. An empty file is not rejected here but fails in
    // load_header, where the first four bytes cannot be read.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    if (size > 0 && !file.read(bytes.data(), size)) {
        set_last_error("Error loading file.");
        return false;
    }
    file.close();
    return load_image(std::move(bytes));
}

bool GameFile::load_image(std::vector<uint8_t> bytes)
{
    File file;
    file.open_memory(std::move(bytes), 1);
    return load_from(file);
}

// The common end of load and load_image. False can come before or after the live game was changed:
// a bad header or the not loadable flag leaves it alone, while a failing section or surplus bytes
// are noticed after sections have been loaded.
bool GameFile::load_from(File& file)
{
    if (!load_header(file)) {
        set_last_error("Error loading file.");
        return false;
    }
    if (flags & not_loadable)
        return false;
    // Set before the body is loaded, and it stays set if the body then fails.
    game.scenario = scenario;
    if (!game_body_load(file)) {
        set_last_error("Error loading file.");
        return false;
    }
    // Bytes after the last section are no part of a saved game.
    if (file.tell() != file.size()) {
        set_last_error("Error loading file.");
        return false;
    }
    return true;
}

bool GameFile::save()
{
    // The header is made aside: a failed save leaves the entry as it was.
    GameFile fresh;
    std::memcpy(fresh.path, path, sizeof path);
    std::memcpy(fresh.name, name, sizeof name);
    fresh.fill_header();
    File file;
    if (!file.try_create_safe(path, 1)) {
        set_last_error("Error creating file.");
        return false;
    }
    // The commit comes last, after header and body have both been written in full.
    if (!fresh.write_header(file) || !game_body_save(file) || !file.commit()) {
        if (file.replaced()) {
            // The new file stands in the old one's place and loads; only the
            // disk did not confirm the rename.
            take_header(fresh);
            set_last_error(unconfirmed_text);
            return true;
        }
        set_last_error("Error saving file.");
        return false;
    }
    take_header(fresh);
    return true;
}

// Does the same as save but into memory. On failure both out and the entry keep what they held.
bool GameFile::save_image(std::vector<uint8_t>& out)
{
    GameFile fresh;
    std::memcpy(fresh.path, path, sizeof path);
    std::memcpy(fresh.name, name, sizeof name);
    fresh.fill_header();
    File file;
    file.create_memory(1);
    if (!fresh.write_header(file) || !game_body_save(file)) {
        set_last_error("Error saving file.");
        return false;
    }
    out = file.take_bytes();
    take_header(fresh);
    return true;
}

// Moves the code lists instead of copying them, and sets the source's counts to 0 so that they
// agree with its emptied lists. Path and name stay those of this entry.
void GameFile::take_header(GameFile& from)
{
    flags = from.flags;
    save_time = from.save_time;
    local_time = from.local_time;
    screen = from.screen;
    screen_byte2 = from.screen_byte2;
    scenario = from.scenario;
    campaign_chapter = from.campaign_chapter;
    reserved = from.reserved;
    game_day = from.game_day;
    game_minute = from.game_minute;
    rating = from.rating;
    item_code_count = from.item_code_count;
    item_codes = std::move(from.item_codes);
    set_code_count = from.set_code_count;
    set_codes = std::move(from.set_codes);
    from.item_code_count = from.set_code_count = 0;
}

// Returns true when every listed code is known. The arrays receive positions in the code lists,
// counted from 1, to be turned into text with item_type_code and item_set_code. An entry flagged
// not loadable gives false with both counts at 0, so false alone does not mean that something is
// missing.
bool GameFile::check_user_data(int32_t (&missing_items)[5], int32_t& missing_item_count,
                               int32_t (&missing_sets)[5], int32_t& missing_set_count) const
{
    missing_item_count = 0;
    missing_set_count = 0;
    if (flags & not_loadable)
        return false;
    // One pass serves both lists; the member pointer selects the getter and known looks the code
    // up in the matching table.
    auto pass = [](int32_t count, const char* (GameFile::*code)(int32_t) const, const GameFile& f,
                   auto known, int32_t(&missing)[5], int32_t& n) {
        for (int32_t i = 1; i <= count; ++i) {
            const char* c = (f.*code)(i);
            if (known(c))
                continue;
            bool listed = false;
            // Each missing code is reported once, at its first position. If codes 1 to 3 are "A",
            // "B" and "a" and none is known, missing holds 1 and 2, because the third equals the
            // first when case is ignored.
            for (int32_t k = 0; k < n && !listed; ++k)
                listed = same_text((f.*code)(missing[k]), c);
            if (listed)
                continue;
            missing[n++] = i;
            // The arrays have five places, so the pass ends at the fifth find and further missing
            // codes go unreported.
            if (n == 5)
                return;
        }
    };
    pass(
        item_code_count, &GameFile::item_type_code, *this,
        [](const char* c) { return item_res.find(c) != 0; }, missing_items, missing_item_count);
    // Sets are looked at only when no item is missing, so at most one of the two counts is above
    // 0.
    if (missing_item_count > 0)
        return false;
    pass(
        set_code_count, &GameFile::item_set_code, *this,
        [](const char* c) { return item_set_res.find(c) != 0; }, missing_sets, missing_set_count);
    return missing_set_count == 0;
}
