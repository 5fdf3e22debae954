// The action table "task": the actions units perform, each with a duration
// range, a weight and a group (0 none, 1 or 2). The table keeps, per group,
// its actions' record numbers and their total weight; that summary is the
// cache's header block. Beside it the game texts ("RESOURCE\T_GAME.TXR").
#pragma once

#include "tables/RecordTable.h"

#include "ilib/TxtRes.h"

#include <cstdint>

#pragma pack(push, 1)
struct TaskRow
{
    RecordHeader head;
    int32_t max_uses;     // 35: a unit starts it again only below this count
    int32_t min_duration; // 39
    int32_t max_duration; // 43
    int32_t min_interval; // 47: game minutes before a unit starts it again
    int32_t weight;       // 51
    int32_t group;        // 55: 0 none, 1 or 2
    char text[193];       // 59
};
static_assert(sizeof(TaskRow) == 252, "task records are 252 bytes");

#pragma pack(pop)

// A group's summary; plain int32 fields, so no packing is needed.
struct TaskGroup
{
    int32_t rows[79]; // record numbers, in row order
    int32_t count;
    int32_t weight_sum;
};
static_assert(sizeof(TaskGroup) == 324, "a task group summary is 324 bytes");

class TaskRes final : public RecordTable<TaskRow, ObjectResSet>
{
public:
    static constexpr int groups = 2;
    static constexpr int group_rows = 79;

    TaskGroup summary[groups] = {}; // groups 1 and 2

    const char* table_name() override { return "task"; }
    void before_load() override;
    bool io_header(File& file, bool writing) override;
    bool header_matches_records() const override;
    void parse_row(const char* row, TaskRow& r) override;

    // The summary of group 1 or 2; null for any other.
    const TaskGroup* group(int32_t g) const
    {
        return g >= 1 && g <= groups ? &summary[g - 1] : nullptr;
    }
};

extern TaskRes task_res;

// A random duration between the row's bounds.
int32_t random_between_row_bounds(const TaskRow& row);
// The action a guest activity corresponds to; 0 for none.
int32_t action_for_activity(uint32_t activity);

// The game's texts.
extern TxtRes game_texts;
void load_game_texts();
// A person's full name from the two names, by the text "CUSTOMER" 1.
const char* format_customer_name(const char* first, const char* last);
