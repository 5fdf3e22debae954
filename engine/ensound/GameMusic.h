// The game's music: a MusicPlayer that chooses its pieces from the music
// table "gmusic" by the current town and the firm type of the firm whose
// floor the view shows. A restart asks for a new choice; the next update
// picks at random among up to ten matching entries, the most specific
// first, and cross-fades to it unless the same file already plays.
#pragma once

#include "ensound/MusicPlayer.h"

#include <cstdint>
#include <vector>

struct MusicEntry
{
    int32_t number = 0; // 1-based, in the sorted playlist
    char file_name[33] = {};
    int32_t loop = 0;
    int32_t track_slot = 0; // -1 once stopped
    int32_t conditions = 0;
    int16_t town = 0;
    int16_t firm_type = 0;
};

struct MusicSituation
{
    int32_t flags = 0; // bit 0 a town is current, bit 1 a firm type is known
    int16_t town = 0;
    int16_t firm_type = 0;

    bool operator==(const MusicSituation&) const = default;
};

class GameMusic : public MusicPlayer
{
public:
    static constexpr int max_choices = 10;

    MusicSituation state;
    uint8_t reselect = 0;
    int32_t current = 0; // entry playing now, 0 none
    std::vector<MusicEntry>* playlist = nullptr;

    GameMusic() = default;
    ~GameMusic() override;

    void init() override;
    void shutdown() override;
    void update() override;

    void restart();
    void stop_track(int32_t entry);
    void start_entry(int32_t entry);
    int32_t choose(const MusicSituation& situation);
    static bool matches(const MusicEntry& entry, const MusicSituation& situation);
    int32_t find_last_match(const MusicSituation& situation) const;
    // The situation of the view now, from the town, world, floor and firm services.
    static MusicSituation situation_now();

private:
    void build_playlist();
    void free_playlist();
    MusicEntry* entry(int32_t number) const;
};

extern GameMusic game_music;
