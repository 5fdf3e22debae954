// The token reader of the texture-effect, texture-control and UV-animation
// scripts: Filetxt tokens with the first error kept (what and on which
// line), so that a reader can stop, report it once in an error box naming
// the script and the line, and skip the entry.
#pragma once

#include "ilib/Filetxt.h"

#include <cstdint>

class TexScriptReader
{
public:
    explicit TexScriptReader(const char* where) : where_(where ? where : "") {}

    void open(const char* text, int32_t length);

    // The next token, consumed; null at the end (which counts as an error).
    const char* next();
    // The next token without consuming it; null at the end (no error).
    const char* peek();
    // The next token when there is one, consumed; no error at the end.
    const char* next_or_end();
    void skip() { next(); }
    int32_t integer();
    float number();
    // "true" exactly.
    bool boolean();
    // Copies the next token into dst of size bytes; too long is an error.
    void name(char* dst, int32_t size);
    // Past a line whose first token begins with ";".
    void skip_comments();
    // Puts the cursor after the first occurrence of a text from the start;
    // false when absent.
    bool seek(const char* text);

    // Keeps only the first error.
    void fail(const char* what);
    bool failed() const { return error_ != nullptr; }
    const char* error() const { return error_; }
    int32_t error_line() const { return error_line_; }
    // The error box for the first error, when there is one.
    void report() const;

    Filetxt txt;

private:
    int32_t line_here();

    const char* where_;
    const char* error_ = nullptr;
    int32_t error_line_ = 0;
};

// Case-insensitive comparison of two names, as the tables sort them.
int tex_name_compare(const char* a, const char* b);
