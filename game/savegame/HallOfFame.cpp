/*
 * Keeps the tables of best games and the progress through chapters and scenarios in one record,
 * mirrored to a file in the user folder. read takes over a file only when it is complete, and
 * reset gives a fresh record. add_entry ranks a game in one of the two tables, marks its scenario
 * finished, may open a further one, and writes the whole record out. write_pending carries a
 * failed write over to the next add_entry.
 */
#include "savegame/HallOfFame.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/GamePlay.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "savegame/GameFile.h"
#include "win32/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool path_of(char (&out)[GameFile::path_size + 1])
{
    // No user folder (tests, a shell not started): nothing is written in the
    // current folder instead.
    if (!user_folder[0])
        return false;
    // snprintf returns the length it needed, so a path that was cut counts as a failure.
    return std::snprintf(out, sizeof out, "%s%s", user_folder, HallOfFame::file_name) <
           static_cast<int>(sizeof out);
}

} // namespace

void HallOfFame::reset()
{
    std::memset(&record, 0, sizeof record);
    record.open_chapters = 1;
    record.open_scenarios = default_open_scenarios;
}

bool HallOfFame::read()
{
    char path[GameFile::path_size + 1];
    File file;
    if (!path_of(path) || !file.try_open(path, 1))
        return false;
    // Read into a local first, so a short or missing file leaves the present record as it is.
    HallOfFameRecord r{};
    if (!file.read(&r, sizeof r))
        return false;
    // A damaged record keeps what it can: every field out of its range goes
    // back to what a fresh record holds.
    if (r.free_count < 0 || r.free_count > HallOfFameRecord::table_size)
        r.free_count = 0;
    if (r.scenario_count < 0 || r.scenario_count > HallOfFameRecord::table_size)
        r.scenario_count = 0;
    if (r.open_chapters < 1 || r.open_chapters > 9)
        r.open_chapters = 1;
    if (r.open_scenarios < first_scenario)
        r.open_scenarios = default_open_scenarios;
    for (HallOfFameEntry* table : {r.free_games, r.scenario_games})
        for (int32_t i = 0; i < HallOfFameRecord::table_size; ++i)
            table[i].end = 0;
    record = r;
    return true;
}

bool HallOfFame::write()
{
    char path[GameFile::path_size + 1];
    File file;
    // Set before the first step that can fail and cleared only after the commit, so each early
    // return leaves the write owed.
    write_pending = true;
    if (!path_of(path) || !file.try_create_safe(path, 1))
        return false;
    if (!file.write(&record, sizeof record) || !file.commit())
        return false;
    write_pending = false;
    return true;
}

HallOfFameEntry HallOfFame::make_entry()
{
    // Zeroed, so without a player's group the name, firms, rooms and value stay empty.
    HallOfFameEntry e{};
    const int32_t player = group_list.player_group_number;
    if (const Group* g = group_list.get(player)) {
        std::strncpy(e.name, g->name, sizeof e.name);
        e.firms = static_cast<int16_t>(g->count_firms());
        int32_t rooms = 0;
        for (int32_t n = 1; n <= firm_list.count(); ++n)
            if (const Firm* f = firm_list.get(n); f && f->group == player)
                rooms += f->count_rooms_of_kind(1);
        e.rooms = static_cast<int16_t>(rooms);
        // The year's income breaks ties of equal whole scores.
        e.value = g->income_365_days();
    }
    e.end = 0;
    // Summed in 64 bits. With the clock at 5000, real_stamp 4400 and play_time 300 the result is
    // 900; a result of 0 is stored as 1.
    const int64_t seconds =
        int64_t(plat::calendar_time()) + game_clock.play_time - game_clock.real_stamp;
    e.play_seconds = seconds == 0 ? 1 : static_cast<int32_t>(seconds);
    const int32_t level = static_cast<int8_t>(game_settings.cfg.difficulty);
    e.score = game_play.scale_by_stars(game_play.rating(0, 1), level);
    e.difficulty = static_cast<int16_t>(level);
    e.scenario = static_cast<uint8_t>(game.scenario);
    e.chapter = static_cast<uint8_t>(game.campaign_chapter);
    return e;
}

int32_t HallOfFame::add_entry()
{
    return add_entry(make_entry(), game.scenario, scenario_res.count);
}

// Returns the 0-based place in the table, or -1 when the game got none. Scenarios 1 and 2 are
// never ranked but still count as finished and can open chapters.
int32_t HallOfFame::add_entry(const HallOfFameEntry& entry, int32_t scenario,
                              int32_t scenario_records)
{
    HallOfFameEntry* table = scenario == 0 ? record.free_games : record.scenario_games;
    // The record is packed: its count is read and written back, not bound.
    int32_t count = scenario == 0 ? record.free_count : record.scenario_count;
    int32_t result = -1;
    bool changed = false;
    if (scenario != 1 && scenario != 2) {
        // Whole scores compared as reals: a score read from the file may lie
        // past every integer type.
        const double c = std::trunc(double(entry.score));
        for (int32_t i = 0; i < count; ++i) {
            const double d = std::trunc(double(table[i].score));
            const bool ahead = c < d || (c == d && table[i].value > entry.value);
            // Fractions do not count: 80.9 against 80.2 is a tie, which the greater value wins.
            // When the values are equal too, the new entry goes in front.
            if (ahead)
                continue;
            // Moves from the end so that nothing is overwritten before it is copied; in a full
            // table the last entry drops out.
            for (int32_t j = HallOfFameRecord::table_size - 1; j > i; --j)
                table[j] = table[j - 1];
            table[i] = entry;
            count = std::min(count + 1, HallOfFameRecord::table_size);
            result = i;
            break;
        }
        // Every present entry is ahead, so the new one goes last if there is room.
        if (result < 0 && count < HallOfFameRecord::table_size) {
            table[count] = entry;
            result = count++;
        }
        changed = result >= 0;
        (scenario == 0 ? record.free_count : record.scenario_count) = count;
    }
    // The flags reach scenario 37; a higher one has no flag to set.
    if (scenario >= 1 && scenario <= 9 && !record.finished[scenario]) {
        record.finished[scenario] = 1;
        bool open_unfinished = false;
        // The next chapter opens only when all open ones are finished: with 3 open and 2
        // unfinished, finishing 3 opens nothing.
        for (int32_t s = 1; s <= record.open_chapters && s < HallOfFameRecord::flag_count; ++s)
            open_unfinished = open_unfinished || !record.finished[s];
        if (!open_unfinished && record.open_chapters < 9)
            ++record.open_chapters;
        changed = true;
    } else if (scenario >= first_scenario && scenario < HallOfFameRecord::flag_count &&
               !record.finished[scenario]) {
        record.finished[scenario] = 1;
        int32_t unfinished = 0;
        for (int32_t s = first_scenario;
             s <= record.open_scenarios && s < HallOfFameRecord::flag_count; ++s)
            unfinished += !record.finished[s];
        // Tops up the choice by one: with five open and unfinished, finishing one leaves four, and
        // a new one opens. The limit below keeps the number within the scenarios that exist.
        if (unfinished < 5)
            ++record.open_scenarios;
        if (record.open_scenarios > scenario_records)
            record.open_scenarios = static_cast<int16_t>(scenario_records);
        changed = true;
    }
    // An unchanged record is written too when an earlier write failed. A failure here does not
    // alter the returned place.
    if (changed || write_pending) {
        if (!write()) {
            error_handler.error_box("Error writing to the hall of fame!");
        }
    }
    return result;
}
