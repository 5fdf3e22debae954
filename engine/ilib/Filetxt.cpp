/*
 * Holds a whole text in one owned block and scans it with a single cursor. The open methods drop
 * the old text first, fill a new block and hand it to take, which sets the end mark. That mark
 * stops the scans, so they need no length test. A null cursor means that no text is open, and the
 * scanning methods then give null, 0, false or an empty string. Tokens are copied to token_text,
 * so scanning leaves the text itself unchanged.
 */
#include "ilib/Filetxt.h"

#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr char cr = 13;
constexpr char lf = 10;
constexpr char vt = 11;

bool is_separator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '=';
}

char* new_text(int32_t n)
{
    return static_cast<char*>(MEM_GET(static_cast<uint32_t>(n) + 1));
}
} // namespace

// Owns bytes from here on. The block must have n + 1 bytes, as new_text gives, to hold the mark.
int Filetxt::take(char* bytes, int32_t n)
{
    text = bytes;
    text[n] = end_mark;
    length = n;
    cursor = text;
    return 1;
}

void Filetxt::free()
{
    if (text)
        MEM_DEL(text);
    text = nullptr;
    cursor = nullptr;
    length = 0;
    file.close();
}

int Filetxt::open(const char* name)
{
    free();
    file.open(name, 1, 0);
    int32_t n = file.size();
    if (n < 0)
        n = 0;
    char* bytes = new_text(n);
    int ok = file.read(bytes, n);
    file.close();
    if (!ok) {
        MEM_DEL(bytes);
        return 0;
    }
    return take(bytes, n);
}

int Filetxt::open_from_file(File* source, int32_t n)
{
    // The old text is gone even when the arguments are then refused.
    free();
    if (!source || n < 0)
        return 0;
    char* bytes = new_text(n);
    if (!source->read(bytes, n)) {
        MEM_DEL(bytes);
        return 0;
    }
    return take(bytes, n);
}

int Filetxt::open_memory(const void* buffer, int32_t n)
{
    // Released before the copy is made, so buffer must not point into the present text.
    free();
    if (!buffer || n < 0)
        return 0;
    char* bytes = new_text(n);
    std::memcpy(bytes, buffer, static_cast<size_t>(n));
    return take(bytes, n);
}

void Filetxt::skip_separators()
{
    while (is_separator(*cursor))
        ++cursor;
}

char* Filetxt::next_line()
{
    if (!cursor)
        return nullptr;
    while (*cursor != cr && *cursor != end_mark)
        ++cursor;
    if (*cursor == cr) {
        ++cursor;
        if (*cursor == lf)
            ++cursor;
    }
    skip_separators();
    return *cursor == end_mark ? nullptr : cursor;
}

char Filetxt::next_char(int consume)
{
    if (!cursor)
        return 0;
    char* from = cursor;
    // Passes empty lines too. next_line drops the leading separators of a new line, while
    // separators within the present line are returned as characters.
    while (*cursor == cr) {
        if (!next_line())
            break;
    }
    char c = *cursor;
    if (c == end_mark)
        c = 0;
    else if (consume)
        ++cursor;
    if (!consume)
        cursor = from;
    return c;
}

const char* Filetxt::cut_token(int consume, bool whole_line)
{
    if (!cursor)
        return nullptr;
    char* from = cursor;
    skip_separators();
    while (*cursor == cr) {
        if (!next_line()) {
            if (!consume)
                cursor = from;
            return nullptr;
        }
    }
    int kept = 0;
    for (char c = *cursor; c != cr && c != end_mark && (whole_line || !is_separator(c));
         c = *++cursor) {
        // Past token_size the loop goes on without storing, so the tail of a long token does not
        // turn up as another token.
        if (kept < token_size)
            token_text[kept++] = c;
    }
    if (kept == 0) {
        if (!consume)
            cursor = from;
        return nullptr;
    }
    token_text[kept] = 0;
    // Trailing separators go as well: after "a = b" has given "a", the cursor is on the b.
    skip_separators();
    if (!consume)
        cursor = from;
    return token_text;
}

const char* Filetxt::token(int consume)
{
    return cut_token(consume, false);
}

const char* Filetxt::line_token(int consume)
{
    return cut_token(consume, true);
}

double Filetxt::token_float()
{
    const char* t = token(1);
    // Text that is not a number gives 0.0, and the token is consumed all the same.
    return t ? std::strtod(t, nullptr) : 0.0;
}

bool Filetxt::peek_token(const char** out)
{
    *out = token(0);
    return *out != nullptr;
}

// The look-ahead overwrites token_text, so a pointer from an earlier token call then shows the new
// token.
bool Filetxt::has_token()
{
    return token(0) != nullptr;
}

bool Filetxt::skip_token()
{
    return token(1) != nullptr;
}

bool Filetxt::expect(const char* word)
{
    const char* t = token(0);
    if (!t || !Misc::text_equals_nocase(t, word))
        return false;
    // Consumed after the match, so a mismatch leaves the cursor in place for another word to be
    // tried.
    token(1);
    return true;
}

char* Filetxt::seek_text(const char* find)
{
    if (!cursor || !find || !*find)
        return nullptr;
    // A partial match resumes one character after where it began, so that
    // overlapping starts ("aab" holding "ab") are not passed over.
    for (; *cursor != end_mark; ++cursor) {
        size_t i = 0;
        while (find[i] && cursor[i] == find[i] && cursor[i] != end_mark)
            ++i;
        if (!find[i]) {
            cursor += i;
            skip_separators();
            return cursor;
        }
    }
    // A miss leaves the cursor on the end mark; rewind before searching for something else.
    return nullptr;
}

char* Filetxt::read_line(char* buffer, int32_t n)
{
    if (!cursor) {
        if (n >= 0)
            buffer[0] = 0;
        return nullptr;
    }
    skip_separators();
    if (*cursor == cr)
        next_line();
    int32_t kept = 0;
    while (*cursor != cr && *cursor != end_mark && kept < n)
        buffer[kept++] = *cursor++;
    buffer[kept] = 0;
    // The last line also comes with a null result, so the caller must use the buffer before taking
    // null as the end.
    return next_line();
}

int32_t Filetxt::read_text_line(char* buffer, int32_t n)
{
    if (n < 1)
        return 0;
    int32_t kept = 0;
    if (cursor) {
        skip_separators();
        if (*cursor == cr)
            next_line();
        while (*cursor != end_mark && kept < n - 1) {
            char c = *cursor;
            // Both characters are needed; a lone carriage return is stored as it is.
            if (c == cr && cursor[1] == lf) {
                // The text runs on across the line end.
                cursor += 2;
                buffer[kept++] = ' ';
            } else if (c == '~') {
                ++cursor;
                break;
            } else if (c == vt) {
                // A forced line break.
                ++cursor;
                if (*cursor == cr)
                    ++cursor;
                if (*cursor == lf)
                    ++cursor;
                buffer[kept++] = lf;
            } else {
                buffer[kept++] = c;
                ++cursor;
            }
        }
    }
    buffer[kept] = 0;
    // With n 10, "ab", a line end and "cd~" store "ab cd" and return 6. A full buffer leaves the
    // cursor in the middle of the text.
    return kept + 1;
}

int32_t Filetxt::count_lines(int32_t* offset)
{
    if (!cursor)
        return 0;
    int32_t here = static_cast<int32_t>(cursor - text);
    // An offset ahead of the cursor, as after rewind, counts nothing and is pulled back to the
    // cursor.
    int32_t from = *offset < 0 ? 0 : (*offset > here ? here : *offset);
    int32_t count = 0;
    for (int32_t i = from; i < here; ++i)
        if (text[i] == lf)
            ++count;
    *offset = here;
    return count;
}
