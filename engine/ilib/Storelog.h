// Time-stamped lines collected in memory, with nested marks: the text
// written since a mark can be dropped or kept when the mark is popped, and
// the text after the mark in force (position 0 with no mark) can be
// written to a file or handed out line by line. One thread only.
//
// Line flags: 0x100 adds the date "yy-mm-dd ", 0x200 the time
// "hh:mm:ss.mmm "; with either, one space per mark follows; then the low
// byte's count of spaces, the text, and a line end unless 0x1000.
#pragma once

#include "win32/Clock.h"

#include <cstdint>
#include <vector>

class File;

class Storelog
{
public:
    static constexpr int line_size = 512;

    char* text = nullptr; // from mem, owned; NUL behind the used text
    int32_t capacity = 0;
    int32_t used = 0;
    int32_t depth = 0;
    std::vector<int32_t> marks; // used lengths, mark 1 first

    // The clock the stamps are read from; tests set their own.
    plat::LocalTime (*now)() = plat::local_time;

    using LineFn = void (*)(const char* line, int32_t length, void* user);

    Storelog() = default;
    ~Storelog() { free(); }
    Storelog(const Storelog&) = delete;
    Storelog& operator=(const Storelog&) = delete;

    void free();
    // Appends one line; 0.
    int printf(uint32_t flags, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The depth before the push.
    int32_t push_mark();
    // Unless keep, drops the text since the last mark; the new depth.
    int32_t pop_mark(bool keep);
    // Writes the text after the mark in force; the write's result.
    int write_to(File& file);
    // Calls fn for each line after the mark in force, with its carriage
    // return and line feed or without; nothing with no mark pushed.
    void for_each_line(bool with_line_ends, LineFn fn, void* user);

private:
    int32_t mark_in_force() const { return depth > 0 ? marks[depth - 1] : 0; }
};
