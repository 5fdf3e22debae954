// A log file of time-stamped lines whose name carries the date: daily
// ("<prefix>YYYYMMDD.log"), every ten minutes ("<prefix>YYYYMMDD\HHMM.log")
// or one plain name. The file is switched at most once a minute, when a
// line is written. Several threads may write: rotation and each write run
// under the log's lock.
//
// Line flags: the low byte gives leading spaces, 0x100 adds the date
// "yy-mm-dd ", 0x200 the time "hh:mm:ss ", 0x1000 leaves out the line end.
// A line is at most 511 bytes; a longer text is cut, never split.
#pragma once

#include "ilib/File.h"

#include "win32/Clock.h"
#include "win32/Sync.h"

#include <cstdint>

class LogFile : public File
{
public:
    static constexpr int prefix_size = 32;
    static constexpr int line_size = 512;
    static constexpr uint32_t reopen_ms = 60000;

    int32_t active = 0;
    int32_t daily = 0;
    int32_t ten_minute = 0;
    char prefix[prefix_size] = {};
    char day_folder[prefix_size + 10] = {}; // prefix, eight date digits, "\"
    uint32_t opened_at = 0;                 // tick of the last opening

    // The clocks the names and stamps are read from; tests set their own.
    plat::LocalTime (*now)() = plat::local_time;
    uint32_t (*ticks)() = plat::get_tick_count;

    LogFile() = default;
    ~LogFile() { close(); }

    // Each returns the open result; failing to open is fatal, as for File.
    int open(const char* name, int show_errors, int block_mode);
    int open_daily(const char* prefix, int show_errors, int block_mode);
    int open_ten_minute(const char* prefix, int show_errors, int block_mode);

    // 0 when not active, 1 for an empty line, else the write's result.
    int write_line(const char* text, uint32_t flags);
    int printf(uint32_t flags, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Copies the current log to name (never over an existing file).
    int copy_to(const char* name);
    void close();

    // Switches to the file of the current date or period when due.
    void rotate();

    // The names and the line stamp, for a given local time.
    static void daily_name(char* out, size_t size, const char* prefix, const plat::LocalTime& t);
    static void day_folder_name(char* out, size_t size, const char* prefix,
                                const plat::LocalTime& t);
    static void ten_minute_name(char* out, size_t size, const char* folder,
                                const plat::LocalTime& t);
    // Parts before the text: spaces, date and time; the length written.
    static int stamp(char* out, size_t size, uint32_t flags, const plat::LocalTime& t);

private:
    int open_named(int show_errors, int block_mode);
    int reopen();
    int finish_line(char* line, int length, uint32_t flags);

    char name_[File::path_size] = {}; // the file open now
    int open_show_errors_ = 0;
    int open_block_mode_ = 0;
    plat::CriticalSection lock_;
};
