#include "activities/ActivityRecord.h"

#include "units/Unit.h"

#include "en/GameClock.h"
#include "ilib/File.h"

#include <cstring>

void ActivityRecord::clear()
{
    ActivityRecordFields& f = *this;
    std::memset(&f, 0, sizeof f);
    history.clear();
}

void ActivityRecord::init(int32_t unit_number, int16_t day_count)
{
    unit = unit_number;
    days = day_count;
    history.assign(static_cast<size_t>(day_count > 0 ? day_count : 0) * day_bytes, 0);
}

void ActivityRecord::set(int32_t activity_code)
{
    code = activity_code;
    keep_full_duration = 255;
    start_day = game_clock.day;
    start_minute = game_clock.minute;
    result = 0;
}

int ActivityRecord::save(File& file) const
{
    ActivityRecordFields image = *this;
    image.history_slot = history.empty() ? 0 : 1;
    if (!file.write(&image, sizeof image))
        return 0;
    return history.empty() || file.write(history.data(), static_cast<int32_t>(history.size())) ? 1
                                                                                               : 0;
}

int ActivityRecord::load(File& file)
{
    ActivityRecordFields read{};
    if (!file.read(&read, sizeof read))
        return 0;
    std::vector<uint8_t> h;
    if (read.history_slot) {
        // The day count sizes the history: a count the file cannot hold is
        // not one this game wrote.
        const int64_t bytes = static_cast<int64_t>(read.days) * day_bytes;
        const int64_t left = static_cast<int64_t>(file.size()) - file.tell();
        if (read.days < 0 || bytes > left)
            return 0;
        h.resize(static_cast<size_t>(bytes));
        if (bytes > 0 && !file.read(h.data(), static_cast<int32_t>(bytes)))
            return 0;
    }
    ActivityRecordFields& f = *this;
    f = read;
    history = std::move(h);
    return 1;
}

int32_t activity_target_kind(int32_t code)
{
    switch (code) {
    case 26:
        return 61;
    case 30:
        return 70;
    case 35:
        return 12;
    case 37:
        return 13;
    case 38:
        return 41;
    case 41:
        return 71;
    case 42:
        return 44;
    case 43:
        return 51;
    case 44:
        return 11;
    case 45:
        return 18;
    case 47:
        return 16;
    case 48:
        return 15;
    case 49:
        return 14;
    case 50:
        return 56;
    case 51:
        return 57;
    case 52:
        return 58;
    case 53:
        return 59;
    case 54:
        return 65;
    case 55:
        return 62;
    case 56:
        return 60;
    case 57:
        return 74;
    case 58:
        return 77;
    default:
        return 0;
    }
}

namespace {

// The scripts come with the activities; until then each kind's script is
// done at its first step, so that a guest moves on to its next choice.
void done_at_once(Unit& u)
{
    u.activity_finish(1);
}
int32_t end_action(Unit& u, int32_t result)
{
    return u.finish_action(static_cast<int8_t>(result));
}
void no_hook(Unit&) {}

struct Table
{
    GuestActivityEntry entries[79];
    Table()
    {
        for (int32_t k = 1; k <= 79; ++k)
            entries[k - 1] = k == 9 ? GuestActivityEntry{9, nullptr, nullptr, nullptr}
                                    : GuestActivityEntry{k, done_at_once, end_action,
                                                         k == 62 ? no_hook : nullptr};
    }
};

} // namespace

const GuestActivityEntry* guest_activity_entry(int32_t kind)
{
    static const Table table;
    if (kind < 1 || kind > 79 || kind == 9)
        return nullptr;
    return &table.entries[kind - 1];
}
