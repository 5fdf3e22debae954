// The editing half of a text block: the owned buffer, insertion and
// deletion at the cursor, the byte and line limits with their overflow
// policies, and the cursor and selection.
#include "en2d/TextBlock.h"

#include "en2d/Font2D.h"
#include "ilib/CodePage.h"
#include "ilib/Mem.h"
#include "win32/Clock.h"

#include <cstring>

namespace {

// The text ends in one zero character of the code page's width, and `bytes` counts it, so an empty
// text has terminator_size() bytes and no characters.
uint32_t terminator_size()
{
    return uint32_t(code_page.char_width);
}

} // namespace

TextBlock::TextBlock()
{
    reset();
}

void TextBlock::reset()
{
    if (text_buf)
        MEM_DEL(text_buf);
    text_buf = nullptr;
    capacity = bytes = chars = 0;
    cursor_byte = cursor_index = anchor_byte = anchor_index = 0;
    flags = default_flags;
    limit_bytes = limit_lines = no_limit;
}

// Capacity moves in steps of 16 and follows n both ways: 17 gives 32, 10 gives 16, and 0 frees the
// buffer. A call that lands on the present step returns at once, so editing methods can call it
// after each change.
void TextBlock::reserve(uint32_t n)
{
    const uint32_t target = (n + 15) & ~15u;
    if (target == capacity)
        return;
    if (target == 0) {
        MEM_DEL(text_buf);
        text_buf = nullptr;
        capacity = 0;
        return;
    }
    if (!text_buf) {
        text_buf = static_cast<char*>(MEM_GET_CLEAR(target));
    } else {
        text_buf = static_cast<char*>(MEM_RESIZE(text_buf, target));
        // Growing clears the new tail. Shrinking zeroes the last character of the smaller block,
        // so a text cut by it still ends in a terminator.
        if (target > capacity)
            std::memset(text_buf + capacity, 0, target - capacity);
        else
            std::memset(text_buf + target - terminator_size(), 0, terminator_size());
    }
    capacity = target;
}

void TextBlock::clear(bool shrink)
{
    if (shrink || capacity < terminator_size())
        reserve(terminator_size());
    std::memset(text_buf, 0, terminator_size());
    bytes = terminator_size();
    chars = cursor_index = cursor_byte = anchor_index = anchor_byte = 0;
}

void TextBlock::set_text(const char* t)
{
    clear(false);
    insert(t);
}

// Puts characters in one at a time at the cursor. Cursor and anchor advance together, which holds
// because a selection is deleted first. Code 8 and the CR of a CR LF pair are dropped, so "a", CR,
// LF, "b" adds three characters.
void TextBlock::insert(const char* t)
{
    if (!t)
        return;
    if (has_selection())
        delete_selection();
    // Without a buffer, an empty text to insert into.
    if (!text_buf)
        clear(false);
    const uint32_t add = uint32_t(TextIter(t).byte_length());
    if (bytes + add > capacity)
        reserve(bytes + add);

    for (TextIter it(t); it.current();) {
        const uint32_t code = it.current();
        TextIter next = it.advanced(1);
        if (code == 8 || (code == 13 && next.current() == 10)) {
            it = next;
            continue;
        }
        const uint32_t n = uint32_t(next.ptr() - it.ptr());
        if (bytes + n > capacity)
            reserve(bytes + n);
        // The moved tail includes the terminator, so the text is whole again before the limits are
        // measured.
        std::memmove(text_buf + cursor_byte + n, text_buf + cursor_byte, bytes - cursor_byte);
        std::memcpy(text_buf + cursor_byte, it.ptr(), n);
        bytes += n;
        chars += 1;
        cursor_byte += n;
        cursor_index += 1;
        anchor_byte += n;
        anchor_index += 1;
        // Under this policy a character that breaks a limit is taken out again and the rest of the
        // input is dropped. With one-byte characters and limit_bytes 5, "abcdef" put into an empty
        // text leaves "abcd", as the terminator takes the fifth byte.
        if ((flags & flag_overflow_lifo) && (!within_byte_limit() || !within_line_limit())) {
            cursor_byte -= n;
            cursor_index -= 1;
            anchor_byte -= n;
            anchor_index -= 1;
            bytes -= n;
            chars -= 1;
            std::memmove(text_buf + cursor_byte, text_buf + cursor_byte + n, bytes - cursor_byte);
            reserve(bytes);
            return;
        }
        it = next;
    }
    trim_to_byte_limit();
    trim_to_line_limit();
}

// Writing "xy" at index 1 of "abcd" gives "axyd". A selection is replaced by insert alone, so
// nothing after it is removed.
void TextBlock::overwrite(const char* t)
{
    if (!t)
        return;
    if (!has_selection())
        delete_after(uint32_t(TextIter(t).length()));
    insert(t);
}

uint32_t TextBlock::byte_offset_of(uint32_t index) const
{
    if (!text_buf)
        return 0;
    return uint32_t(TextIter(text_buf).advanced(int32_t(index)).ptr() - text_buf);
}

// Takes the ends in either order and clamps both, so a value past the text means its end. Byte
// offsets are found before the bytes move, and the memmove carries the terminator along.
void TextBlock::delete_range(uint32_t from, uint32_t to)
{
    if (!text_buf)
        return;
    if (from > chars)
        from = chars;
    if (to > chars)
        to = chars;
    if (to < from) {
        const uint32_t t = from;
        from = to;
        to = t;
    }
    if (from == to)
        return;
    const uint32_t from_byte = byte_offset_of(from);
    const uint32_t to_byte = byte_offset_of(to);
    std::memmove(text_buf + from_byte, text_buf + to_byte, bytes - to_byte);
    const uint32_t removed_bytes = to_byte - from_byte;
    const uint32_t removed_chars = to - from;
    bytes -= removed_bytes;
    chars -= removed_chars;
    // Keeps a position on its character: past the cut it shifts back, inside the cut it falls to
    // the start. Deleting 1 to 3 of "abcdef" takes index 4 to 2 and index 2 to 1.
    auto follow = [&](uint32_t& index, uint32_t& byte) {
        if (index >= to) {
            index -= removed_chars;
            byte -= removed_bytes;
        } else if (index > from) {
            index = from;
            byte = from_byte;
        }
    };
    follow(cursor_index, cursor_byte);
    follow(anchor_index, anchor_byte);
    reserve(bytes);
}

void TextBlock::delete_before(uint32_t n)
{
    delete_range(n >= cursor_index ? 0 : cursor_index - n, cursor_index);
}

void TextBlock::delete_after(uint32_t n)
{
    // The 64-bit sum can't wrap, so n = 0xFFFFFFFF deletes up to the end.
    const uint64_t to = uint64_t(cursor_index) + n;
    delete_range(cursor_index, to > chars ? chars : uint32_t(to));
}

void TextBlock::move_cursor(uint32_t index)
{
    if (index == cursor_index)
        return;
    cursor_index = index > chars ? chars : index;
    cursor_byte = byte_offset_of(cursor_index);
}

void TextBlock::move_anchor(uint32_t index)
{
    if (index == anchor_index)
        return;
    anchor_index = index > chars ? chars : index;
    anchor_byte = byte_offset_of(anchor_index);
}

void TextBlock::set_cursor(uint32_t index, bool collapse)
{
    move_cursor(index);
    if (collapse)
        move_anchor(index);
}

void TextBlock::set_cursor_at(int32_t px, int32_t py, bool collapse)
{
    set_cursor(index_at(px, py), collapse);
}

void TextBlock::move_cursor_at(int32_t px, int32_t py)
{
    move_cursor(index_at(px, py));
}

void TextBlock::move_anchor_at(int32_t px, int32_t py)
{
    move_anchor(index_at(px, py));
}

void TextBlock::set_byte_limit(uint32_t n)
{
    limit_bytes = n;
    trim_to_byte_limit();
}

void TextBlock::set_line_limit(uint32_t n)
{
    limit_lines = n;
    trim_to_line_limit();
}

bool TextBlock::within_line_limit() const
{
    return limit_lines == no_limit || line_count() <= limit_lines;
}

void TextBlock::trim_to_byte_limit()
{
    if (within_byte_limit() || !text_buf)
        return;
    if (flags & flag_overflow_head) {
        // Whole characters go from the front until the excess is covered. With 11 bytes, a limit
        // of 8 and two-byte characters, the excess of 3 takes two characters, and 7 bytes remain.
        const uint32_t excess = bytes - limit_bytes;
        uint32_t n = 0;
        TextIter it(text_buf);
        while (it.current() && uint32_t(it.ptr() - text_buf) < excess) {
            it.advance();
            ++n;
        }
        delete_range(0, n);
        return;
    }
    // The longest head that fits with its terminator; a limit below the
    // terminator's size keeps no head and deletes nothing.
    uint32_t n = 0;
    TextIter it(text_buf);
    if (limit_bytes < terminator_size()) {
        n = chars + 1;
    } else {
        while (it.current()) {
            TextIter next = it.advanced(1);
            if (uint32_t(next.ptr() - text_buf) + terminator_size() > limit_bytes)
                break;
            it = next;
            ++n;
        }
    }
    if (n <= chars)
        delete_range(n, chars);
}

// Replays the layout to find the character where the cut falls. With 5 lines and a limit of 3, the
// head policy lays out 2 lines and deletes them; otherwise 3 lines are laid out and what follows
// them goes. Without a box or font there is no layout, so the text stays as it is.
void TextBlock::trim_to_line_limit()
{
    if (limit_lines == no_limit || !text_buf)
        return;
    TextLayoutParams p;
    if (!params(p))
        return;
    const uint32_t lines = line_count();
    if (lines <= limit_lines)
        return;
    TextLayoutCursor l;
    l.begin.set(text_buf);
    l.position.set(text_buf);
    const bool head = flags & flag_overflow_head;
    const uint32_t laid = head ? lines - limit_lines : limit_lines;
    for (uint32_t i = 0; i < laid && l.position.current(); ++i) {
        l.ellipsis = 0;
        layout_line(p, l);
    }
    if (head)
        delete_range(0, l.char_index);
    else
        delete_range(l.char_index, chars);
}

// The sum is unsigned 32-bit and may wrap, leaving timer_end below timer_start.
void TextBlock::set_timer(uint32_t ms)
{
    timer_start = plat::get_tick_count();
    timer_end = timer_start + ms;
}
