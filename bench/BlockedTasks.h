// Every task row, 79 of them, in one group and each waiting an hour after
// its last end, so that a draw over the group finds none it may repeat.
#pragma once

#include "en/GameClock.h"
#include "tables/TaskRes.h"
#include "units/Unit.h"
#include "units/UnitAction.h"

#include <cstdint>

struct BlockedTasks
{
    explicit BlockedTasks(int32_t group)
    {
        task_res.loaded = 1;
        task_res.before_load();
        TaskGroup& g = task_res.summary[group - 1];
        for (int32_t n = 1; n <= UnitAction::max_kind; ++n) {
            task_res.append(nullptr, 0, 0);
            TaskRow& r = *task_res.row(n);
            r.max_uses = 9999;
            r.min_interval = 60;
            r.weight = 1 + n % 5;
            r.group = group;
            if (g.count < TaskRes::group_rows) {
                g.rows[g.count++] = n;
                g.weight_sum += r.weight;
            }
        }
    }
    ~BlockedTasks() { task_res.unload(); }
    BlockedTasks(const BlockedTasks&) = delete;
    BlockedTasks& operator=(const BlockedTasks&) = delete;

    // Every row ended just now.
    static void block_all(Unit& u)
    {
        for (int32_t n = 1; n <= UnitAction::max_kind; ++n) {
            u.last_finish_day[n - 1] = game_clock.day;
            u.last_finish_minute[n - 1] = static_cast<int32_t>(game_clock.minute);
        }
    }
};
