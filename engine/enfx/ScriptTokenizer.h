// The tokenizers of the engine's small script languages. The base cuts a
// text into words, one-character break tokens, quoted strings and // comments
// and keeps the token texts in a block store that later compiles reuse; a
// derived tokenizer gives each token its kind and keeps the token records,
// whose array's current index is the parser's cursor.
#pragma once

#include "d3d9/D3D9Types.h"
#include "ilib/Dynarr.h"
#include "ilib/StringBlocks.h"

#include <cstdint>

// One token: its stored text, its kind and the 1-based line of its last
// character.
struct EventSystemToken
{
    const char* text;
    int32_t kind;
    int32_t line;
};

class ScriptTokenizer
{
public:
    // Room of the word buffer; longer words are reported and cut.
    static constexpr int32_t buffer_size = 2048;

    ScriptTokenizer() = default;
    virtual ~ScriptTokenizer() = default;
    ScriptTokenizer(const ScriptTokenizer&) = delete;
    ScriptTokenizer& operator=(const ScriptTokenizer&) = delete;

    // Scans a NUL-terminated text, calling add_token once per token; returns
    // what the last call returned (0 when there was none).
    int32_t tokenize(const char* text);
    // A stored copy of length characters of text.
    const char* store(const char* text, int32_t length);

    // Appends a token; an empty text is ignored.
    virtual int32_t add_token(const char* text, int32_t line) = 0;
    // Empties the string store, keeping its memory.
    virtual void clear_tokens();

private:
    // The over-long word's report, shortened to fit one error box.
    static void report_long_word(const char* script, const char* word, int32_t length);

    StringBlocks strings_;
};

// The tokenizer of the event-script language, with its readers of integers,
// floats and XYZ(...) vectors. Readers skip line-break tokens first and keep
// the first error (a message, or the unclosed string token that raised it).
class EventScriptTokenizer : public ScriptTokenizer
{
public:
    enum Kind : int32_t
    {
        kind_integer = 1,
        kind_float = 2,
        kind_string = 3,
        kind_open_brace = 4,
        kind_close_brace = 5,
        kind_equals = 6,
        kind_comma = 7,
        kind_colon = 8,
        kind_line_break = 9,
        kind_xyz = 27,
        kind_identifier = 33,
        kind_other = 34,
        kind_open_paren = -37,
        kind_close_paren = -36,
    };

    EventScriptTokenizer();

    int32_t add_token(const char* text, int32_t line) override;
    void clear_tokens() override;

    // The kind of a token text; unclosed is set for a string without its
    // closing quote.
    static int32_t classify(const char* text, bool& unclosed);

    int32_t count() const { return tokens_.count(); }
    // Token n (1-based), or none.
    const EventSystemToken* token(int32_t n) const;
    int32_t cursor() const { return cursor_; }
    void set_cursor(int32_t n);
    int32_t newlines() const { return newline_count_; }

    bool read_int(int32_t& out);
    bool read_float(float& out);
    // On success the token after ")" (line breaks skipped), else none.
    const EventSystemToken* read_vector(D3DVECTOR& out);
    // The current token after skipping line breaks.
    const EventSystemToken* peek();
    // Advances, then peek; none at the end (an error).
    const EventSystemToken* next();

    bool failed() const { return error_ != nullptr || bad_token_ != 0; }
    const char* error() const { return error_; }
    // The string token without its closing quote, when that was the error.
    const EventSystemToken* bad_token() const { return token(bad_token_); }
    void clear_error();

private:
    const EventSystemToken* here() const { return token(cursor()); }
    bool fail(const char* message);
    bool advance();
    void skip_line_breaks();
    bool read_component(float& out);

    Dynarr tokens_;
    int32_t cursor_ = 0;
    int32_t newline_count_ = 0;
    const char* error_ = nullptr;
    int32_t bad_token_ = 0; // its index
};
