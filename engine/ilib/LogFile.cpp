/*
 * Writes stamped lines to a file whose name is rebuilt from the clock as time passes. Each write
 * first lets rotate switch files if due, then builds the line in a local buffer, and finish_line
 * ends it and writes it under the lock. The open functions record the name, prefix and open
 * settings that rotate and copy_to need to reopen the file later. reopen takes no lock itself, so
 * its callers hold it.
 */
#include "ilib/LogFile.h"

#include "ilib/ErrorHandler.h"

#include "win32/Dir.h"
#include "win32/MsgBox.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Makes every folder on the path of a file name.
void create_folders(const char* name)
{
    char part[File::path_size];
    // Each separator ends one folder to create, so parents come before children:
    // "LOGS\20300102\1430.log" makes "LOGS", then "LOGS\20300102". The part after the last
    // separator is taken as the file name and not created.
    for (int i = 0; name[i] && i < File::path_size - 1; ++i) {
        if (name[i] != '\\' && name[i] != '/')
            continue;
        std::memcpy(part, name, static_cast<size_t>(i));
        part[i] = 0;
        if (i > 0)
            plat::create_folder(part);
    }
}

} // namespace

void LogFile::daily_name(char* out, size_t size, const char* pre, const plat::LocalTime& t)
{
    std::snprintf(out, size, "%s%04d%02d%02d.log", pre, t.year, t.month, t.day);
}

void LogFile::day_folder_name(char* out, size_t size, const char* pre, const plat::LocalTime& t)
{
    std::snprintf(out, size, "%s%04d%02d%02d\\", pre, t.year, t.month, t.day);
}

void LogFile::ten_minute_name(char* out, size_t size, const char* folder, const plat::LocalTime& t)
{
    // Integer division rounds the minute down to its period: 37 / 10 * 10 is 30, so 14:37 gives
    // "1430.log".
    std::snprintf(out, size, "%s%02d%02d.log", folder, t.hour, t.minute / 10 * 10);
}

int LogFile::stamp(char* out, size_t size, uint32_t flags, const plat::LocalTime& t)
{
    int n = 0;
    // At most 255 spaces and 18 characters of date and time come before the text, 273 in all,
    // which leaves room in a 512-byte line. Flags 0x302 give two spaces and both stamps, 20
    // characters.
    int spaces = static_cast<int>(flags & 0xFF);
    for (int i = 0; i < spaces && n + 1 < static_cast<int>(size); ++i)
        out[n++] = ' ';
    out[n] = 0;
    if (flags & 0x100)
        n += std::snprintf(out + n, size - static_cast<size_t>(n), "%02d-%02d-%02d ", t.year % 100,
                           t.month, t.day);
    if (flags & 0x200)
        n += std::snprintf(out + n, size - static_cast<size_t>(n), "%02d:%02d:%02d ", t.hour,
                           t.minute, t.second);
    return n;
}

int LogFile::open_named(int show_errors_setting, int block_mode_setting)
{
    open_show_errors_ = show_errors_setting;
    open_block_mode_ = block_mode_setting;
    opened_at = ticks();
    int result = File::append(name_, show_errors_setting, block_mode_setting);
    // Lines are accepted only after a successful open; until then the write functions return 0.
    if (result)
        active = 1;
    return result;
}

int LogFile::open(const char* name, int show_errors_setting, int block_mode_setting)
{
    daily = 0;
    ten_minute = 0;
    std::snprintf(name_, sizeof name_, "%s", name);
    return open_named(show_errors_setting, block_mode_setting);
}

int LogFile::open_daily(const char* pre, int show_errors_setting, int block_mode_setting)
{
    daily = 1;
    ten_minute = 0;
    // The prefix may have at most 31 characters. day_folder is sized for that: 31, eight digits,
    // the backslash and the NUL make 41 of its 42 bytes.
    if (std::strlen(pre) >= prefix_size)
        error_handler.fatal("log file prefix too long");
    std::snprintf(prefix, sizeof prefix, "%s", pre);
    daily_name(name_, sizeof name_, prefix, now());
    create_folders(name_);
    return open_named(show_errors_setting, block_mode_setting);
}

int LogFile::open_ten_minute(const char* pre, int show_errors_setting, int block_mode_setting)
{
    ten_minute = 1;
    daily = 0;
    if (std::strlen(pre) >= prefix_size)
        error_handler.fatal("log file prefix too long");
    std::snprintf(prefix, sizeof prefix, "%s", pre);
    plat::LocalTime t = now();
    day_folder_name(day_folder, sizeof day_folder, prefix, t);
    ten_minute_name(name_, sizeof name_, day_folder, t);
    create_folders(name_);
    return open_named(show_errors_setting, block_mode_setting);
}

int LogFile::reopen()
{
    opened_at = ticks();
    return File::append(name_, open_show_errors_, open_block_mode_);
}

void LogFile::rotate()
{
    if (!active || (!daily && !ten_minute))
        return;
    plat::CsLock hold(lock_);
    // The time is tested under the lock, so a thread that waited while another one switched sees
    // the new opened_at and leaves. The unsigned difference stays right when the tick count wraps:
    // from 0xFFFFFF00 to 0x100 is 512 ms.
    if (ticks() - opened_at <= reopen_ms)
        return;
    File::close();
    plat::LocalTime t = now();
    if (daily) {
        daily_name(name_, sizeof name_, prefix, t);
    } else {
        char folder[sizeof day_folder];
        day_folder_name(folder, sizeof folder, prefix, t);
        if (std::strcmp(folder, day_folder) != 0) {
            std::memcpy(day_folder, folder, sizeof day_folder);
            // The folder name ends in a backslash, which makes create_folders create the day
            // folder itself as well.
            create_folders(day_folder);
        }
        ten_minute_name(name_, sizeof name_, day_folder, t);
    }
    // The name may be unchanged, for example when a daily log is reopened on the same day;
    // appending then carries on in the same file.
    reopen();
}

int LogFile::finish_line(char* line, int length, uint32_t flags)
{
    // The caller must leave three bytes free behind length, for the line end and the NUL.
    if (!(flags & 0x1000)) {
        line[length++] = '\r';
        line[length++] = '\n';
    }
    line[length] = 0;
    if (length == 0)
        return 1;
    int result;
    {
        plat::CsLock hold(lock_);
        result = File::write(line, length);
    }
    // The line is the caller's own buffer, so this output needs no lock.
    plat::debug_output(line);
    return result;
}

int LogFile::write_line(const char* text, uint32_t flags)
{
    if (!active)
        return 0;
    rotate();
    char line[line_size];
    int n = stamp(line, sizeof line, flags, now());
    int text_length = static_cast<int>(std::strlen(text));
    // The text is cut so that the line end and NUL still fit. After an 18-character stamp up to
    // 490 characters are taken: 18 + 490 + 3 is 511, below 512.
    int take = 0;
    if (n + text_length + 3 < line_size)
        take = text_length;
    else if (text_length > 3)
        take = line_size - 4 - n;
    std::memcpy(line + n, text, static_cast<size_t>(take));
    return finish_line(line, n + take, flags);
}

int LogFile::printf(uint32_t flags, const char* format, ...)
{
    if (!active)
        return 0;
    rotate();
    char line[line_size];
    int n = stamp(line, sizeof line, flags, now());
    int room = line_size - 3 - n;
    va_list args;
    va_start(args, format);
    int wanted = std::vsnprintf(line + n, static_cast<size_t>(room), format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, not what it stored, so the length is capped at room
    // - 1. With an 18-character stamp room is 491, and a 600-character result counts as 490.
    if (wanted < 0)
        wanted = 0;
    return finish_line(line, n + (wanted < room ? wanted : room - 1), flags);
}

int LogFile::copy_to(const char* name)
{
    if (!active)
        return 0;
    // The lock is held from closing to reopening, so no line is written while the file is closed.
    // The log is reopened whether or not the copy succeeded.
    plat::CsLock hold(lock_);
    File::close();
    bool copied = plat::file_copy(name_, name, true);
    reopen();
    return copied ? 1 : 0;
}

void LogFile::close()
{
    if (active) {
        active = 0;
        File::close();
    }
}
