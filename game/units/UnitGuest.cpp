#include "units/UnitGuest.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <cstring>

namespace {

constexpr int32_t route_grow = 16;
constexpr int32_t opinion_grow = 30;
constexpr int32_t history_slot_at = 38;
constexpr int32_t day_count_at = 46;

bool history_of(const std::vector<uint8_t>& record, uint32_t& slot, int16_t& days)
{
    if (record.size() < static_cast<size_t>(UnitGuest::activity_record_size))
        return false;
    std::memcpy(&slot, record.data() + history_slot_at, sizeof slot);
    std::memcpy(&days, record.data() + day_count_at, sizeof days);
    return true;
}

} // namespace

UnitGuest::UnitGuest() = default;

UnitGuest::~UnitGuest()
{
    deinit();
}

void UnitGuest::complain_missing_class(int32_t, int32_t, int32_t) {}

int UnitGuest::save(File& file)
{
    if (!Unit::save(file))
        return 0;
    UnitGuestBlock image = block;
    image.route_slot = route_nodes ? 1 : 0;
    image.activity_slot = activity.empty() ? 0 : 1;
    image.opinions_slot = opinions ? 1 : 0;
    if (!save_block(file, &image, sizeof image))
        return 0;
    if (route_nodes && !route_nodes->save(file))
        return 0;
    if (!activity.empty()) {
        if (!file.write(activity.data(), activity_record_size))
            return 0;
        uint32_t slot = 0;
        int16_t days = 0;
        if (history_of(activity, slot, days) && slot &&
            !file.write(activity.data() + activity_record_size,
                        static_cast<int32_t>(activity.size()) - activity_record_size))
            return 0;
    }
    return !opinions || opinions->save(file) ? 1 : 0;
}

int UnitGuest::load(File& file)
{
    SavedUnit saved;
    UnitGuestBlock read{};
    if (!read_saved(file, saved) || !load_block(file, &read, sizeof read))
        return 0;
    std::unique_ptr<Dynarr> route;
    if (read.route_slot) {
        route = std::make_unique<Dynarr>(4, route_grow);
        if (!route->load(file))
            return 0;
    }
    std::vector<uint8_t> record;
    if (read.activity_slot) {
        record.resize(activity_record_size);
        if (!file.read(record.data(), activity_record_size))
            return 0;
        uint32_t slot = 0;
        int16_t days = 0;
        history_of(record, slot, days);
        if (slot) {
            // The day count sizes the history: a count the file cannot hold
            // is not one this game wrote.
            const int64_t bytes = static_cast<int64_t>(days) * history_day_size;
            const int32_t left = file.size() - file.tell();
            if (days < 0 || bytes > left)
                return 0;
            record.resize(static_cast<size_t>(activity_record_size + bytes));
            if (!file.read(record.data() + activity_record_size, static_cast<int32_t>(bytes)))
                return 0;
        }
    }
    std::unique_ptr<Dynarr> list;
    if (read.opinions_slot) {
        list = std::make_unique<Dynarr>(4, opinion_grow);
        if (!list->load(file))
            return 0;
    }
    take_saved(saved);
    block = read;
    route_nodes = std::move(route);
    activity = std::move(record);
    opinions = std::move(list);
    return 1;
}
