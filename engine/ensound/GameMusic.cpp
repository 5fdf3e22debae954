/*
 * Picks music to suit the current town and the type of the firm that owns the viewed floor. update
 * drives it: it runs the player, builds the playlist from the table when there is none and, when
 * reselect is set, compares the situation with the last one and chooses again if it differs.
 * Entries go by a 1-based number equal to their place in the sorted playlist; current holds such a
 * number, so it means nothing for a playlist built anew.
 */
#include "ensound/GameMusic.h"

#include "ensound/GameMusicRecord.h"

#include "en/services/FirmServices.h"
#include "en/services/FloorServices.h"
#include "en/services/TableServices.h"
#include "en/services/TownServices.h"
#include "en/services/WorldServices.h"
#include "ilib/Misc.h"

#include <algorithm>

GameMusic game_music;

namespace {
// Code -1 wants nothing there, 0 anything, else exactly that record.
bool code_matches(int16_t code, int16_t value)
{
    if (code == -1)
        return value == 0;
    if (code == 0)
        return value != 0;
    return value == code;
}
} // namespace

GameMusic::~GameMusic()
{
    GameMusic::shutdown();
}

void GameMusic::init()
{
    MusicPlayer::init();
}

void GameMusic::shutdown()
{
    MusicPlayer::shutdown();
    free_playlist();
    current = 0;
    reselect = 0;
    state = MusicSituation{};
}

void GameMusic::free_playlist()
{
    delete playlist;
    playlist = nullptr;
}

MusicEntry* GameMusic::entry(int32_t number) const
{
    if (!playlist || number < 1 || number > int32_t(playlist->size()))
        return nullptr;
    return &(*playlist)[size_t(number - 1)];
}

void GameMusic::build_playlist()
{
    free_playlist();
    TableServices& table = table_services();
    const int32_t n = table.game_music_count();
    // With no records playlist stays null, so the next update tries again.
    if (n <= 0)
        return;
    auto* list = new std::vector<MusicEntry>;
    list->reserve(size_t(n));
    for (int32_t r = 1; r <= n; ++r) {
        const GameMusicRecord* rec = table.game_music_record(r);
        if (!rec)
            continue;
        MusicEntry e;
        Misc::field_copy(e.file_name, rec->file_name, int(sizeof rec->file_name));
        e.loop = rec->loop;
        e.conditions = int32_t(rec->conditions);
        e.town = rec->town;
        e.firm_type = rec->firm_type;
        list->push_back(e);
        list->back().number = int32_t(list->size());
    }
    if (list->size() >= 2) {
        // Stable, so equal entries keep the table's order. The searches run from the end and so
        // meet the higher conditions values first.
        std::stable_sort(list->begin(), list->end(), [](const MusicEntry& a, const MusicEntry& b) {
            if (a.conditions != b.conditions)
                return a.conditions < b.conditions;
            if (a.town != b.town)
                return a.town < b.town;
            return a.firm_type < b.firm_type;
        });
        // Numbers given before sorting no longer match the places, and entry looks up by place.
        for (size_t i = 0; i < list->size(); ++i)
            (*list)[i].number = int32_t(i + 1);
    }
    playlist = list;
}

// Clearing state makes the next update see a change when a town or firm type is known, even if the
// situation is the same as before.
void GameMusic::restart()
{
    reselect = 1;
    state = MusicSituation{};
}

void GameMusic::stop_track(int32_t number)
{
    MusicEntry* e = entry(number);
    if (!e || e->track_slot == -1)
        return;
    MusicPlayer::stop(e->track_slot, false);
    // -1 marks the entry as having no track, so a second stop does nothing.
    e->track_slot = -1;
}

void GameMusic::start_entry(int32_t number)
{
    MusicEntry* e = entry(number);
    if (!e)
        return;
    e->track_slot = pick_slot(e->file_name, e->loop);
    current = e->number;
}

// An entry with neither condition fits every situation; with both set, both have to fit.
bool GameMusic::matches(const MusicEntry& e, const MusicSituation& s)
{
    if ((e.conditions & GameMusicRecord::town_applies) && !code_matches(e.town, s.town))
        return false;
    if ((e.conditions & GameMusicRecord::firm_type_applies) &&
        !code_matches(e.firm_type, s.firm_type))
        return false;
    return true;
}

int32_t GameMusic::find_last_match(const MusicSituation& s) const
{
    if (!playlist)
        return 0;
    for (size_t i = playlist->size(); i-- > 0;)
        if (matches((*playlist)[i], s))
            return (*playlist)[i].number;
    return 0;
}

int32_t GameMusic::choose(const MusicSituation& s)
{
    if (!playlist)
        return 0;
    int32_t found[max_choices];
    int n = 0;
    // When more than max_choices entries fit, those nearest the start of the list are left out.
    for (size_t i = playlist->size(); i-- > 0 && n < max_choices;)
        if (matches((*playlist)[i], s))
            found[n++] = (*playlist)[i].number;
    if (n == 0)
        return 0;
    return found[misc.random_range(0, n - 1)];
}

// A part that is unknown stays 0 with its flag clear, and 0 is what code -1 matches. The firm type
// needs the whole chain of viewed floor, owner and type.
MusicSituation GameMusic::situation_now()
{
    MusicSituation s;
    if (const int32_t town = town_services().current_town(); town > 0) {
        s.flags |= 1;
        s.town = static_cast<int16_t>(town);
    }
    if (const int32_t floor = world_services().viewed_floor(); floor > 0) {
        if (const int32_t firm = floor_services().floor_owner(floor); firm > 0) {
            if (const int32_t type = firm_services().firm_type(firm); type > 0) {
                s.flags |= 2;
                s.firm_type = static_cast<int16_t>(type);
            }
        }
    }
    return s;
}

void GameMusic::update()
{
    MusicPlayer::update();
    if (!playlist)
        build_playlist();
    if (!reselect)
        return;
    const MusicSituation now = situation_now();
    if (!(now == state)) {
        const int32_t chosen = choose(now);
        if (chosen == 0) {
            stop_track(current);
        } else {
            const MusicEntry* playing = entry(current);
            // Not null: choose returns only 0 or the number of an entry in this playlist.
            const MusicEntry* next = entry(chosen);
            if (!playing || Misc::compare_nocase(playing->file_name, next->file_name) != 0) {
                stop_track(current);
                start_entry(chosen);
            }
        }
        state = now;
    }
    // One request gives one comparison; until reselect is set again, update does not ask for the
    // situation.
    reselect = 0;
}
