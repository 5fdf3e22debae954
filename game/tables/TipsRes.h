// The tips tables: "tipstype" (14 tip types, each with a title, a number of
// tips and the room type a scenario must allow for it) and "tips" (one row
// per tip), which owns the first as its sub-table. Which tips were shown is
// kept in the game settings, one flag per tip.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TipsTypeRow
{
    RecordHeader head;       // 0: name = the type's code
    char title[32];          // 35
    int32_t tip_count;       // 67: at most 30
    uint32_t room_type_name; // 71: kept by the table; 0 in caches
    int32_t room_type;       // 75: above 0, a room type the scenario must allow

    void clear_slots();
};
static_assert(sizeof(TipsTypeRow) == 79, "tip type records are 79 bytes");

struct TipRow
{
    RecordHeader head;  // 0: no name
    uint32_t type_name; // 35: kept by the table; 0 in caches
    int32_t type;       // 39: record of "tipstype"
    int32_t tip_number; // 43: from 1 within its type
    int32_t value_a;    // 47
    int32_t value_b;    // 51
    char text[201];     // 55
    uint8_t rest[55];   // 256: not read from the rows

    void clear_slots();
};
static_assert(sizeof(TipRow) == 311, "tip records are 311 bytes");
#pragma pack(pop)

class TipsTypeRes final : public RecordTable<TipsTypeRow, ObjectResSet>
{
public:
    static constexpr int32_t max_tips = 30;

    const char* table_name() override { return "tipstype"; }
    void before_load() override { words_.clear(); }
    void parse_row(const char* row, TipsTypeRow& r) override;
    void link_row2(TipsTypeRow& r) override;
    bool io_row(File& file, TipsTypeRow& r, bool writing) override;

private:
    std::vector<const char*> words_; // room-type words by record number
};

class TipsRes : public RecordTable<TipRow, ObjectResSet>
{
public:
    static constexpr int32_t types = 14;

    TipsTypeRes* tips_type = nullptr;

    const char* table_name() override { return "tips"; }
    void open() override;
    void unload() override;
    ~TipsRes() override;
    void before_load() override { words_.clear(); }
    void parse_row(const char* row, TipRow& r) override;
    void link_row2(TipRow& r) override;
    bool io_row(File& file, TipRow& r, bool writing) override;

    // The last tip of the type with that number; null when none.
    const TipRow* find_tip(int32_t type, int32_t number) const;
    // The first tip of the type not shown yet; 0 when every one was.
    int32_t first_unshown_tip(int32_t type) const;
    // The tip of the type to show now; 0 when the type yields none.
    int32_t tip_for_type(int32_t type) const;
    // The first tip to show of the types 1 to 14; 0 when none.
    int32_t check_tip() const;
    bool has_next_tip(int32_t record) const;
    bool has_previous_tip(int32_t record) const;

private:
    int32_t tip_count(int32_t type) const;
    int32_t record_of(const TipRow* tip) const;

    std::vector<const char*> words_; // type codes by record number
};

extern TipsRes tips_res;

// Whether the settings mark tip n of the type shown.
bool tip_shown(int32_t type, int32_t number);

namespace Tips {
// True when one of the types 1 to 14 has a tip not shown yet.
bool any_tip_due();
} // namespace Tips
