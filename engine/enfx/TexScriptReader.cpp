/*
 * Reads script tokens one at a time and stops at the first error. Every reading call checks
 * failed() first, so after an error it hands back null, zero, false or an untouched buffer and
 * consumes nothing more. Callers can therefore read a run of fields and test failed() once at the
 * end. report() then shows the stored error, or does nothing when there is none.
 */
#include "enfx/TexScriptReader.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"

#include <cstdlib>
#include <cstring>

void TexScriptReader::open(const char* text, int32_t length)
{
    txt.open_memory(text, length < 0 ? 0 : length);
}

const char* TexScriptReader::next()
{
    if (failed())
        return nullptr;
    const char* t = txt.token(1);
    if (!t)
        fail("missing token");
    return t;
}

const char* TexScriptReader::peek()
{
    return failed() ? nullptr : txt.token(0);
}

const char* TexScriptReader::next_or_end()
{
    return failed() ? nullptr : txt.token(1);
}

int32_t TexScriptReader::integer()
{
    const char* t = next();
    if (!t)
        return 0;
    char* end = nullptr;
    const long v = std::strtol(t, &end, 10);
    // Only a token that does not start with a number fails here; trailing characters are ignored,
    // so "12px" reads as 12.
    if (end == t || v < INT32_MIN || v > INT32_MAX) {
        fail("bad number");
        return 0;
    }
    return static_cast<int32_t>(v);
}

float TexScriptReader::number()
{
    const char* t = next();
    if (!t)
        return 0.0f;
    char* end = nullptr;
    const float v = std::strtof(t, &end);
    if (end == t) {
        fail("bad number");
        return 0.0f;
    }
    return v;
}

bool TexScriptReader::boolean()
{
    const char* t = next();
    return t && std::strcmp(t, "true") == 0;
}

void TexScriptReader::name(char* dst, int32_t size)
{
    const char* t = next();
    if (!t)
        return;
    const size_t n = std::strlen(t);
    // The size counts the terminator, so a 33-byte field takes at most 32 characters.
    if (n >= static_cast<size_t>(size)) {
        fail("name too long");
        return;
    }
    std::memcpy(dst, t, n + 1);
}

void TexScriptReader::skip_comments()
{
    for (const char* t = peek(); t && t[0] == ';'; t = peek()) {
        if (!txt.next_line())
            return;
    }
}

bool TexScriptReader::seek(const char* text)
{
    if (failed())
        return false;
    txt.rewind();
    return txt.seek_text(text) != nullptr;
}

int32_t TexScriptReader::line_here()
{
    int32_t offset = 0;
    return txt.count_lines(&offset) + 1;
}

void TexScriptReader::fail(const char* what)
{
    if (error_)
        return;
    // The line is taken now, while the cursor still stands at the failing token.
    error_ = what;
    error_line_ = line_here();
}

void TexScriptReader::report() const
{
    if (error_)
        error_handler.error_box("%s in %s, line %d", error_, where_, error_line_);
}

int tex_name_compare(const char* a, const char* b)
{
    return Misc::compare_nocase(a, b);
}
