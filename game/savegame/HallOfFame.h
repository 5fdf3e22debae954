// The five best won free games and the five best won scenario games, and
// which tutorial chapters and scenarios the player finished and may start:
// one 903-byte record in "HallFame.dat" in the user folder, kept by the
// save-slot list for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct HallOfFameEntry
{
    char name[64]; // the player's group name, zero-padded
    uint8_t end;   // 0
    int32_t play_seconds;
    float score;
    int16_t firms;
    int16_t rooms; // of room kind 1
    float value;   // breaks ties of equal whole scores
    int16_t difficulty;
    uint8_t scenario;
    uint8_t chapter;
};

struct HallOfFameRecord
{
    static constexpr int32_t table_size = 5;
    static constexpr int32_t flag_count = 38;
    HallOfFameEntry free_games[table_size];
    int32_t free_count;
    HallOfFameEntry scenario_games[table_size];
    int32_t scenario_count;
    int16_t open_chapters;  // chapters 1..this may start
    int16_t open_scenarios; // scenarios 10..this may start
    uint8_t finished[flag_count];
    int16_t reserved1;
    uint8_t reserved2;
};
#pragma pack(pop)

static_assert(sizeof(HallOfFameEntry) == 85 && offsetof(HallOfFameEntry, play_seconds) == 65 &&
              offsetof(HallOfFameEntry, score) == 69 && offsetof(HallOfFameEntry, firms) == 73 &&
              offsetof(HallOfFameEntry, value) == 77 &&
              offsetof(HallOfFameEntry, difficulty) == 81 &&
              offsetof(HallOfFameEntry, chapter) == 84);
static_assert(sizeof(HallOfFameRecord) == 903 && offsetof(HallOfFameRecord, free_count) == 425 &&
              offsetof(HallOfFameRecord, scenario_games) == 429 &&
              offsetof(HallOfFameRecord, scenario_count) == 854 &&
              offsetof(HallOfFameRecord, open_chapters) == 858 &&
              offsetof(HallOfFameRecord, finished) == 862 &&
              offsetof(HallOfFameRecord, reserved1) == 900);

class HallOfFame
{
public:
    static constexpr const char* file_name = "HallFame.dat";
    static constexpr int16_t first_scenario = 10;
    static constexpr int16_t default_open_scenarios = 14;

    HallOfFameRecord record{};

    HallOfFame() { reset(); }

    // Both tables empty, chapter 1 and scenarios 10..14 open.
    void reset();
    // False when the file is missing or unreadable (the record then as it
    // was); counts, open chapters and open scenarios out of range are put
    // back to their defaults.
    bool read();
    // The record as one block, replacing the file only once complete.
    bool write();
    // The won game of the running game; the 0-based place it took in its
    // table, -1 for none. A failed write keeps the record, and the next
    // change writes it.
    int32_t add_entry();
    // The same for an entry built elsewhere (tests, the final score).
    int32_t add_entry(const HallOfFameEntry& entry, int32_t scenario, int32_t scenario_records);
    // The entry of the running game's player.
    static HallOfFameEntry make_entry();

    bool write_pending = false;
};
