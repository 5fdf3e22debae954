// Performance groups held in memory for the tests: groups with their prop
// and performer rows, lent to the "perfG" table and its sub-tables while
// the object lives.
#pragma once

#include "firms/Performance.h"

#include <cstdio>
#include <cstring>
#include <vector>

class PerfGRows
{
public:
    PerfGRows()
    {
        perf_g_res.perf_g_item = &items_;
        perf_g_res.perf_g_unit = &units_;
    }
    ~PerfGRows()
    {
        lend<PerfGRecord>(perf_g_res, nullptr, 0);
        lend<PerfGItemRecord>(items_, nullptr, 0);
        lend<PerfGUnitRecord>(units_, nullptr, 0);
        perf_g_res.perf_g_item = nullptr;
        perf_g_res.perf_g_unit = nullptr;
    }
    PerfGRows(const PerfGRows&) = delete;
    PerfGRows& operator=(const PerfGRows&) = delete;

    // A group for stages of that item type; its number.
    int32_t add_group(int32_t stage_type, float quality = 50.0f, float cost = 0.0f,
                      int16_t music = 0)
    {
        PerfGRecord r{};
        r.head.number = static_cast<uint16_t>(groups.size() + 1);
        std::snprintf(r.head.name, sizeof r.head.name, "G%d", r.head.number);
        r.stage_type = static_cast<uint16_t>(stage_type);
        r.quality = quality;
        r.cost_per_hour = cost;
        r.music = music;
        groups.push_back(r);
        lend(perf_g_res, groups.data(), groups.size());
        return r.head.number;
    }
    // A prop or performer row joined to the group; its number.
    int32_t add_prop(int32_t group, const PerfGItemRecord& row)
    {
        return join(props, items_, row, groups[static_cast<size_t>(group - 1)], true);
    }
    int32_t add_performer(int32_t group, const PerfGUnitRecord& row)
    {
        return join(performers, units_, row, groups[static_cast<size_t>(group - 1)], false);
    }

    std::vector<PerfGRecord> groups;
    std::vector<PerfGItemRecord> props;
    std::vector<PerfGUnitRecord> performers;

private:
    template <class T>
    static int32_t join(std::vector<T>& list, ObjectRes& table, const T& row, PerfGRecord& group,
                        bool prop)
    {
        list.push_back(row);
        T& r = list.back();
        r.head.number = static_cast<uint16_t>(list.size());
        lend(table, list.data(), list.size());
        PerfGRes::add_entry(group, prop, r.head.number);
        return r.head.number;
    }
    template <class T> static void lend(ObjectRes& t, T* rows, size_t n)
    {
        t.records = reinterpret_cast<uint8_t*>(rows);
        t.count = static_cast<int32_t>(n);
    }
    PerfGItemRes items_;
    PerfGUnitRes units_;
};

// A prop row: item definition, offsets, facing and where it shows.
inline PerfGItemRecord perf_prop(int32_t item, int16_t a, int16_t b, int16_t h, float facing,
                                 uint8_t idle, uint8_t running)
{
    PerfGItemRecord r{};
    r.item = static_cast<uint16_t>(item);
    r.a = a, r.b = b, r.h = h;
    r.facing = facing;
    r.shown_idle = idle, r.shown_running = running;
    return r;
}

inline PerfGUnitRecord perf_performer(int32_t unit_type, int16_t a, int16_t b, int16_t h,
                                      float facing, int32_t prop)
{
    PerfGUnitRecord r{};
    r.unit_type = static_cast<uint16_t>(unit_type);
    r.a = a, r.b = b, r.h = h;
    r.facing = facing;
    r.prop = static_cast<uint16_t>(prop);
    return r;
}
