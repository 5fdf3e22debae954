// The activity record in a saved game: the 48-byte image, then, when its
// history slot is set, the history in whole days of 720 bytes.
#include "activities/ActivityRecord.h"

#include "ilib/File.h"

#include <algorithm>
#include <cstring>

int ActivityRecord::save(File& file) const
{
    ActivityRecordFields image = *this;
    const bool has_history = history_slot != 0 || !history.empty() || history_count > 0;
    image.history_slot = has_history ? 1 : 0;
    // A history that grew past its days goes out in as many days as it fills,
    // so that a load finds every entry inside the bytes it reads.
    // The record is packed: its fields are read by value.
    const int32_t logged = history_count;
    const int32_t day_count = days;
    const int32_t count = std::clamp(logged, 0, max_history);
    const int32_t days_out =
        std::max(std::max(day_count, 0), (count + day_entries - 1) / day_entries);
    image.days = static_cast<int16_t>(days_out);
    image.history_count = count;
    if (!file.write(&image, sizeof image))
        return 0;
    if (!has_history)
        return 1;
    // The entries held, then zero entries up to the whole days.
    const size_t total = static_cast<size_t>(days_out) * day_entries;
    const size_t held = std::min(total, history.size());
    if (held > 0 && !file.write(history.data(), static_cast<int32_t>(held * entry_bytes)))
        return 0;
    if (held == total)
        return 1;
    const std::vector<ActivityHistoryEntry> zeros(total - held, ActivityHistoryEntry{});
    return file.write(zeros.data(), static_cast<int32_t>(zeros.size() * entry_bytes)) ? 1 : 0;
}

int ActivityRecord::load(File& file, int32_t unit_number)
{
    ActivityRecordFields read{};
    if (!file.read(&read, sizeof read))
        return 0;
    const bool keep_ok = read.keep_full_duration == 0 || read.keep_full_duration == 1 ||
                         read.keep_full_duration == 255;
    if (read.code < 0 || read.code > activity_codes || read.pending_code < 0 ||
        read.pending_code > activity_codes || read.result > 2 || !keep_ok || read.days < 0 ||
        read.history_count < 0 || read.history_count > max_history)
        return 0;
    std::vector<ActivityHistoryEntry> h(static_cast<size_t>(read.days) * day_entries);
    if (read.history_slot) {
        const int64_t bytes = static_cast<int64_t>(read.days) * day_bytes;
        const int64_t left = static_cast<int64_t>(file.size()) - file.tell();
        if (bytes > left)
            return 0;
        if (bytes > 0 && !file.read(h.data(), static_cast<int32_t>(bytes)))
            return 0;
        const int32_t logged = read.history_count;
        read.history_count = std::min(logged, read.days * day_entries);
    } else {
        read.history_count = 0;
    }
    ActivityRecordFields& f = *this;
    f = read;
    unit = unit_number;
    history_slot = read.history_slot ? 1 : 0;
    history = std::move(h);
    return 1;
}
