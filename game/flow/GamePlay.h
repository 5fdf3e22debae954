// The game-play settings of "RESOURCE\GAMEPLAY.RES": named sections of
// entries whose value text follows a 33-character key field, kept sorted
// for binary search. The camera limits read their section "CAMERA". The
// same object scores the player: six rating categories and the star
// multipliers that scale a final score by difficulty.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct GamePlayEntry
{
    static constexpr int key_size = 33;
    static constexpr int value_size = 256;

    char key[key_size];
    char value[value_size];
};
static_assert(sizeof(GamePlayEntry) == 289);

struct GamePlaySection
{
    char name[33];
    std::vector<GamePlayEntry*> entries; // sorted by key
    std::vector<std::unique_ptr<GamePlayEntry>> owned;
};

class GamePlay
{
public:
    static constexpr int32_t max_line = 289;

    void clear() { free(); }
    // Every member of the archive, from the last to the first; indexed
    // picks the indexed archive form, else the older one.
    void load(const char* path, bool indexed);
    // One text: "{name}" opens a section, "[key]value" adds an entry, "~"
    // ends the text; blank, tab, "/" and empty lines are comments. An entry
    // before any section goes nowhere; another first character, or one
    // above 126, ends the text.
    void parse_text(const char* data, int32_t size);
    // None when the settings hold no such section.
    const GamePlaySection* find_section(const char* name) const;
    // None when the section (or none) holds no such key.
    const GamePlayEntry* find_entry(const GamePlaySection* section, const char* key) const;
    void free();
    int32_t section_count() const { return static_cast<int32_t>(sections_.size()); }

    // Category 0 the sum of 1..6 scaled; 1 hotel ratings, 2 star level,
    // 3 money, 4 profit, 5 goal points, 6 the time penalty; others 0.
    float rating(int32_t category, int32_t scaled) const;
    // 1.0 while a scenario is played, else by difficulty level 1..9 (0
    // outside).
    float star_multiplier(int32_t level) const;
    float scale_by_stars(float value, int32_t level) const
    {
        return value * star_multiplier(level);
    }

private:
    std::vector<std::unique_ptr<GamePlaySection>> sections_; // sorted by name
    void sort();
};

extern GamePlay game_play;
