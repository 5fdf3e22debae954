// The activity tables of the benchmarks: every activity code, of the one
// purpose given, drawn at every hour and age (weights 1 + code % 7 by hour,
// 1 + code % 5 by age band). Given back at the end.
#pragma once

#include "activities/ActivityTables.h"

#include <cstdint>

struct ActivityBenchTables
{
    ActiTimeRes times;
    ActiAgeRes ages;

    explicit ActivityBenchTables(int32_t purpose)
    {
        activity_res.loaded = times.loaded = ages.loaded = 1;
        for (int32_t n = 1; n <= ActivityRes::codes; ++n) {
            activity_res.append(nullptr, 0, 0);
            times.append(nullptr, 0, 0);
            ages.append(nullptr, 0, 0);
            ActivityRow& r = *activity_res.row(n);
            r.time_row = r.age_row = static_cast<uint16_t>(n);
            r.purposes[0] = static_cast<int16_t>(purpose);
            for (int32_t h = 0; h < 24; ++h)
                times.row(n)->weights[h] = static_cast<int16_t>(1 + n % 7);
            for (int32_t b = 0; b < 7; ++b)
                ages.row(n)->weights[b] = static_cast<int16_t>(1 + n % 5);
        }
        activity_res.acti_time = &times;
        activity_res.acti_age = &ages;
    }
    ~ActivityBenchTables()
    {
        activity_res.acti_time = nullptr;
        activity_res.acti_age = nullptr;
        activity_res.unload();
    }
    ActivityBenchTables(const ActivityBenchTables&) = delete;
    ActivityBenchTables& operator=(const ActivityBenchTables&) = delete;
};
