#include "firms/Performance.h"

#include "en/GameClock.h"
#include "firms/FirmList.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

std::vector<PerfGRow> perf_g_rows;
PerformanceGList performance_list;

const PerfGItemRow* PerfGRow::item_row(int32_t n) const
{
    return n >= 1 && n <= item_count() ? &items[static_cast<size_t>(n - 1)] : nullptr;
}

bool PerfGRow::matches_class(int32_t type_id) const
{
    switch (code) {
    case 365:
        return type_id == 364 || type_id == 365;
    case 366:
        return type_id >= 364 && type_id <= 366;
    default:
        return type_id == code;
    }
}

const PerfGRow* perf_g_row(int32_t k)
{
    return k >= 1 && k <= static_cast<int32_t>(perf_g_rows.size())
               ? &perf_g_rows[static_cast<size_t>(k - 1)]
               : nullptr;
}

bool PerformanceG::is_running() const
{
    if (stopped) {
        return false;
    }
    const float now = game_clock.minute;
    if (now < static_cast<float>(start_minute) || now >= static_cast<float>(end_minute)) {
        return false;
    }
    if (firm != 0) {
        const Firm* f = firm_list.get(firm);
        return f && f->is_open();
    }
    return true;
}

void PerformanceG::stop_if_running()
{
    if (is_running()) {
        stopped = 1;
    }
}

Unit* PerformanceG::get_performer(int32_t n) const
{
    if (n < 1 || n > static_cast<int32_t>(performers.size())) {
        return nullptr;
    }
    return unit_array.get_as<Unit>(performers[static_cast<size_t>(n - 1)]);
}

PerformanceGList::PerformanceGList() : list_(20, 0, PtrArray::kind_of<PerformanceG>()) {}
