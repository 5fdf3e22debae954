/*
 * Loads the action table from fixed-column rows and builds a summary of each group while doing so.
 * before_load empties the summary, parse_row adds one row at a time, and io_header saves or
 * restores it as a single block. header_matches_records then compares the summary with the records
 * themselves. The functions at the end draw a duration, map activities to actions and serve the
 * game texts.
 */
#include "tables/TaskRes.h"

#include "tables/SaveBlock.h"

#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstring>

TaskRes task_res;
TxtRes game_texts;

// parse_row only appends, so counts and sums left from an earlier load would be added to again.
void TaskRes::before_load()
{
    std::memset(summary, 0, sizeof summary);
}

bool TaskRes::io_header(File& file, bool writing)
{
    if (writing)
        return SaveBlock::write(file, summary, sizeof summary) != 0;
    if (!SaveBlock::read_exact(file, summary, sizeof summary))
        return false;
    // A group walked by its count must stay inside its 79 places.
    for (const TaskGroup& g : summary)
        if (g.count < 0 || g.count > group_rows)
            return false;
    return true;
}

bool TaskRes::header_matches_records() const
{
    // The draws walk a group by its rows' weights down from its sum.
    for (const TaskGroup& g : summary) {
        int64_t sum = 0;
        for (int32_t k = 0; k < g.count; ++k) {
            // row gives null for a number outside 1..count, so a summary that does not fit the
            // records fails here. The weight column is three characters wide, hence 999.
            const TaskRow* r = row(g.rows[k]);
            if (!r || r->weight < 0 || r->weight > 999)
                return false;
            sum += r->weight;
        }
        // Rows weighing 10, 20 and 5 need a stored sum of exactly 35.
        if (sum != g.weight_sum)
            return false;
    }
    return true;
}

void TaskRes::parse_row(const char* row, TaskRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    r.max_uses = misc.field_to_int(row + 32, 4);
    r.min_duration = misc.field_to_int(row + 36, 4);
    r.max_duration = misc.field_to_int(row + 40, 4);
    r.min_interval = misc.field_to_int(row + 44, 4);
    r.weight = misc.field_to_int(row + 48, 3);
    r.group = misc.field_to_int(row + 51, 2);
    Misc::field_copy(r.text, row + 53, 192);
    map_high_chars(r.text, static_cast<int32_t>(std::strlen(r.text)));
    if (r.group == 0)
        return;
    // The summary holds groups 1 and 2 of 79 rows each.
    if (r.group < 0 || r.group > groups)
        report("Group %d is not 0, 1 or 2.", r.group);
    TaskGroup& g = summary[r.group - 1];
    if (g.count == group_rows)
        report("Exceed %d actions in group %d.", group_rows, r.group);
    // Keeps the record number, not a pointer, so the entry still holds after a trip through the
    // cache.
    g.rows[g.count++] = r.head.number;
    g.weight_sum += r.weight;
}

int32_t random_between_row_bounds(const TaskRow& row)
{
    return misc.random_range(row.min_duration, row.max_duration);
}

int32_t action_for_activity(uint32_t activity)
{
    // The pairs follow no formula: 60 gives 56 but 61 gives 26, and 41 and 42 share 38.
    switch (activity) {
    case 12:
        return 35;
    case 13:
        return 37;
    case 16:
        return 47;
    case 18:
        return 45;
    case 41:
    case 42:
        return 38;
    case 60:
        return 56;
    case 61:
        return 26;
    case 62:
        return 55;
    case 65:
        return 54;
    case 70:
        return 30;
    case 71:
        return 41;
    case 74:
        return 57;
    case 77:
        return 58;
    default:
        return 0;
    }
}

void load_game_texts()
{
    game_texts.load("RESOURCE\\T_GAME.TXR");
}

const char* format_customer_name(const char* first, const char* last)
{
    return game_texts.get("CUSTOMER", 1, first, last);
}
