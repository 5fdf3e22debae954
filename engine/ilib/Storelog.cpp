/*
 * Formats each line in a fixed stack buffer and appends it to one growing text. A mark is a saved
 * length of that text, so dropping a nested part only sets the length back. File output and the
 * line callback both start from the innermost mark.
 */
#include "ilib/Storelog.h"

#include "ilib/File.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void Storelog::free()
{
    depth = 0;
    used = 0;
    marks.clear();
    if (text)
        MEM_DEL(text);
    text = nullptr;
    capacity = 0;
}

int Storelog::printf(uint32_t flags, const char* format, ...)
{
    char line[line_size];
    int n = 0;
    plat::LocalTime t{};
    if (flags & 0x300)
        t = now();
    if (flags & 0x100)
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%02d-%02d-%02d ",
                           t.year % 100, t.month, t.day);
    if (flags & 0x200)
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%02d:%02d:%02d.%03d ",
                           t.hour, t.minute, t.second, t.millisecond);
    // Spaces stop short of the room the text and line end need.
    int spaces = ((flags & 0x300) ? depth : 0) + static_cast<int>(flags & 0xFF);
    // Stamp and spaces end at 508 at the latest, so room is at least 1 and vsnprintf can place its
    // NUL.
    spaces = std::min(spaces, line_size - 4 - n);
    std::memset(line + n, ' ', static_cast<size_t>(spaces));
    n += spaces;
    int room = line_size - 3 - n;
    va_list args;
    va_start(args, format);
    int wanted = std::vsnprintf(line + n, static_cast<size_t>(room), format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, or a negative value on error. With a room of 100 and
    // 250 wanted, 99 characters are kept; an error keeps none.
    n += std::clamp(wanted, 0, room - 1);
    if (!(flags & 0x1000)) {
        line[n++] = '\r';
        line[n++] = '\n';
    }
    line[n] = 0;
    if (used + n + 1 > capacity) {
        capacity = used + n + 4000;
        text = static_cast<char*>(MEM_RESIZE(text, static_cast<uint32_t>(capacity)));
    }
    std::memcpy(text + used, line, static_cast<size_t>(n) + 1);
    used += n;
    return 0;
}

int32_t Storelog::push_mark()
{
    int32_t before = depth;
    // Cut to depth entries first, so the new mark lands at the index mark_in_force reads after the
    // increment.
    marks.resize(static_cast<size_t>(depth));
    marks.push_back(used);
    ++depth;
    return before;
}

int32_t Storelog::pop_mark(bool keep)
{
    if (depth > 0) {
        if (!keep) {
            used = marks[depth - 1];
            if (text)
                text[used] = 0;
        }
        --depth;
        marks.resize(static_cast<size_t>(depth));
    }
    return depth;
}

int Storelog::write_to(File& file)
{
    int32_t from = mark_in_force();
    // Nothing to write counts as success and never touches a null text.
    if (used <= from)
        return 1;
    return file.write(text + from, used - from);
}

void Storelog::for_each_line(bool with_line_ends, LineFn fn, void* user)
{
    if (depth <= 0 || !text)
        return;
    int32_t pos = mark_in_force();
    while (pos < used) {
        int32_t end = pos;
        // Only a carriage return ends a line, so text added with 0x1000 is joined to what follows
        // it.
        while (end < used && text[end] != '\r')
            ++end;
        int32_t next = end;
        if (next < used) {
            ++next; // the carriage return
            if (next < used && text[next] == '\n')
                ++next;
        }
        int32_t stop = with_line_ends ? next : end;
        // The line is ended in place and the character put back afterwards. fn must not append to
        // this log: where stop equals used, putting the NUL back would cut off the new text.
        char kept = text[stop];
        text[stop] = 0;
        fn(text + pos, stop - pos, user);
        text[stop] = kept;
        pos = next;
    }
}
