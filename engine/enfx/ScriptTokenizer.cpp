/*
 * Cuts script text into tokens with a four-state scanner and turns them into classified records
 * that a cursor walks. The scanner stores each token text before handing it to the virtual
 * add_token; the event tokenizer picks a kind from a sorted keyword table or the first character
 * and appends a record. Its readers share one cursor and one error, which stays until cleared.
 * Clearing leaves the cursor at 0, on no token, so it must be set or advanced before reading.
 */
#include "enfx/ScriptTokenizer.h"

#include "ilib/ErrorHandler.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum ScanState
{
    between_tokens = 1,
    in_word = 2,
    in_string = 3,
    in_comment = 4,
};

bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool is_break(char c)
{
    // strchr also finds the terminating NUL, so c is tested against 0 to keep it from counting as
    // a break.
    return std::strchr("(),\"{}/:", c) != nullptr && c != 0;
}

} // namespace

void ScriptTokenizer::report_long_word(const char* script, const char* word, int32_t length)
{
    // The box holds 255 characters: show the start of the script and of the
    // word, enough to find the place.
    constexpr int shown = 80;
    char text[ErrorHandler::text_size];
    std::snprintf(
        text, sizeof text,
        "Tokenize Error\nLength:%d MaxLength:%d\nOriginalText:%.*s%s\nToken String:%.*s%s",
        static_cast<int>(length), static_cast<int>(buffer_size), shown, script,
        std::strlen(script) > size_t(shown) ? "..." : "", shown, word,
        std::strlen(word) > size_t(shown) ? "..." : "");
    error_handler.error_box("%s", text);
}

// Makes one pass; a pending word is emitted when a blank, a break character, a comment or the end
// of the text closes it. XYZ(1,2) gives six tokens: XYZ, the parenthesis, 1, the comma, 2 and the
// closing parenthesis.
int32_t ScriptTokenizer::tokenize(const char* text)
{
    if (!text)
        return 0;
    // The extra element leaves room for the NUL when a string fills all 2048 characters.
    char buffer[buffer_size + 1];
    int32_t length = 0;
    int32_t line = 1;
    int32_t result = 0;
    bool reported = false; // the current word's over-length report is out
    ScanState state = between_tokens;

    // An empty buffer adds no token: after a break character the state stays in_word with length
    // 0, so two breaks in a row arrive here without a word.
    auto emit = [&]() {
        buffer[length] = 0;
        if (length > 0)
            result = add_token(store(buffer, length), line);
        length = 0;
        reported = false;
    };
    auto emit_char = [&](char c) {
        char one[2] = {c, 0};
        result = add_token(store(one, 1), line);
    };

    for (const char* p = text; *p; ++p) {
        char c = *p;
        switch (state) {
        case between_tokens:
            if (is_blank(c))
                break;
            length = 0;
            if (c == '/' && p[1] == '/') {
                state = in_comment;
                break;
            }
            // An opening quote stays in the text, since classify knows a string by it.
            buffer[length++] = c;
            state = c == '"' ? in_string : in_word;
            break;
        case in_word:
            if (is_blank(c)) {
                emit();
                state = between_tokens;
            } else if (c == '/' && p[1] == '/') {
                emit();
                state = in_comment;
            } else if (is_break(c)) {
                emit();
                if (c == '"') {
                    buffer[length++] = c;
                    state = in_string;
                } else {
                    emit_char(c);
                }
            } else if (length < buffer_size - 1) {
                buffer[length++] = c;
            } else if (!reported) {
                // Cut at the buffer; the rest of the word is dropped.
                buffer[length] = 0;
                report_long_word(text, buffer, length + 1);
                reported = true;
            }
            break;
        case in_string:
            if (length < buffer_size)
                buffer[length++] = c;
            // A line break also ends a string and is kept as its last character, so classify finds
            // no closing quote there.
            if (c == '"' || c == '\r' || c == '\n') {
                emit();
                state = between_tokens;
            }
            break;
        case in_comment:
            if (c == '\n')
                state = between_tokens;
            break;
        }
        // Counted after the switch, so a token closed by this line break still carries the line it
        // stood on.
        if (c == '\n')
            ++line;
    }
    if (state != in_comment)
        emit();
    return result;
}

const char* ScriptTokenizer::store(const char* text, int32_t length)
{
    return strings_.store(text, length);
}

void ScriptTokenizer::clear_tokens()
{
    // Stored texts are given up for reuse here, so token records that point at them must be
    // dropped as well.
    strings_.reuse();
}

// ---- the event-script tokenizer

namespace {

struct Keyword
{
    const char* symbol;
    int32_t kind;
};

// Sorted once, case-insensitively, for binary search.
const std::vector<Keyword>& event_keywords()
{
    // Built on the first call and kept. The sort and the search in classify must use the same
    // comparison, or lower_bound would miss entries.
    static const std::vector<Keyword> table = [] {
        std::vector<Keyword> t = {
            {"+", -50},     {"-", -49},
            {"*", -48},     {"/", -47},
            {"^", -46},     {"<", -45},
            {">", -44},     {"<=", -43},
            {">=", -42},    {"==", -41},
            {"!=", -40},    {"&&", -39},
            {"||", -38},    {"(", -37},
            {")", -36},     {"{", 4},
            {"}", 5},       {"=", 6},
            {",", 7},       {":", 8},
            {"\n", 9},      {"EVENTSYSTEM", 10},
            {"ID", 11},     {"INIT", 12},
            {"RESET", 13},  {"WAIT", 14},
            {"CHOICE", 15}, {"IF", 16},
            {"ELSE", 17},   {"SPEAKER", 18},
            {"UNIT", 19},   {"OBJECT", 20},
            {"GOTO", 21},   {"EXIT", 22},
            {"FUNC", 23},   {"DIALOG", 24},
            {"CAMERA", 25}, {"ACTION", 26},
            {"XYZ", 27},    {"SCRIPT", 28},
            {"INT", 29},    {"FLOAT", 30},
            {"STRING", 31}, {"VECTOR", 32},
        };
        std::sort(t.begin(), t.end(), [](const Keyword& a, const Keyword& b) {
            return Misc::compare_nocase(a.symbol, b.symbol) < 0;
        });
        return t;
    }();
    return table;
}

bool is_word_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

EventScriptTokenizer::EventScriptTokenizer() : tokens_(sizeof(EventSystemToken), 30, 0) {}

// Tries the keyword table first, which is why a lone minus is an operator while -5 is an integer
// and -5.0 a float. Otherwise the first character decides. Keywords ignore case, so xyz and XYZ
// get the same kind.
int32_t EventScriptTokenizer::classify(const char* text, bool& unclosed)
{
    unclosed = false;
    const auto& table = event_keywords();
    auto it =
        std::lower_bound(table.begin(), table.end(), text, [](const Keyword& k, const char* t) {
            return Misc::compare_nocase(k.symbol, t) < 0;
        });
    if (it != table.end() && Misc::compare_nocase(it->symbol, text) == 0)
        return it->kind;
    char first = text[0];
    if (std::isdigit(static_cast<unsigned char>(first)) || first == '-')
        return std::strchr(text, '.') ? kind_float : kind_integer;
    if (first == '"') {
        size_t n = std::strlen(text);
        // A lone quote is both first and last character, so the length test is needed to call it
        // unclosed.
        unclosed = n < 2 || text[n - 1] != '"';
        return kind_string;
    }
    if (std::isalpha(static_cast<unsigned char>(first)) || first == '_') {
        for (const char* p = text; *p; ++p)
            if (!is_word_char(*p))
                return kind_other;
        return kind_identifier;
    }
    return kind_other;
}

// Except for strings, the record keeps the given pointer, so the text must live as long as the
// token; tokenize sees to that by storing it first.
int32_t EventScriptTokenizer::add_token(const char* text, int32_t line)
{
    if (!text || !*text)
        return 0;
    bool unclosed = false;
    EventSystemToken t{text, classify(text, unclosed), line};
    if (t.kind == kind_string) {
        // Without its quotes; an unclosed string keeps what follows its quote.
        int32_t n = static_cast<int32_t>(std::strlen(text));
        // A closed "abc" has n 5 and stores 3 characters; an unclosed "abc has n 4 and also stores
        // 3.
        t.text = store(text + 1, unclosed ? n - 1 : n - 2);
    }
    int32_t index = tokens_.add(&t);
    // The token is appended either way, but a later unclosed string does not replace an earlier
    // error.
    if (unclosed && !failed())
        bad_token_ = index;
    return index;
}

void EventScriptTokenizer::clear_tokens()
{
    tokens_.clear(0);
    cursor_ = 0;
    newline_count_ = 0;
    clear_error();
    ScriptTokenizer::clear_tokens();
}

const EventSystemToken* EventScriptTokenizer::token(int32_t n) const
{
    return static_cast<const EventSystemToken*>(tokens_.element(n));
}

void EventScriptTokenizer::set_cursor(int32_t n)
{
    // Anything outside 1 to count() becomes 0; the next advance then moves to token 1.
    cursor_ = n >= 1 && n <= count() ? n : 0;
}

// Keeps the first message by pointer, so it must stay alive; the callers here pass string
// literals. The result is false so that readers can return it directly.
bool EventScriptTokenizer::fail(const char* message)
{
    if (!failed())
        error_ = message;
    return false;
}

void EventScriptTokenizer::clear_error()
{
    error_ = nullptr;
    bad_token_ = 0;
}

// Stays on the last token and fails there, so a value must be followed by another token for its
// reader to succeed.
bool EventScriptTokenizer::advance()
{
    if (cursor_ < count()) {
        ++cursor_;
        return true;
    }
    return fail("Unexpected end-of-file.");
}

void EventScriptTokenizer::skip_line_breaks()
{
    while (here() && here()->kind == kind_line_break) {
        ++newline_count_;
        if (cursor_ >= count())
            return;
        ++cursor_;
    }
}

bool EventScriptTokenizer::read_int(int32_t& out)
{
    skip_line_breaks();
    const EventSystemToken* t = here();
    if (!t || t->kind != kind_integer)
        return fail("Expecting int.");
    // out is already written if the advance below fails, so callers must go by the return value.
    out = std::atoi(t->text);
    if (!advance())
        return false;
    skip_line_breaks();
    return true;
}

bool EventScriptTokenizer::read_float(float& out)
{
    skip_line_breaks();
    const EventSystemToken* t = here();
    if (!t || t->kind != kind_float)
        return fail("Expecting float.");
    out = static_cast<float>(std::atof(t->text));
    if (!advance())
        return false;
    skip_line_breaks();
    return true;
}

bool EventScriptTokenizer::read_component(float& out)
{
    skip_line_breaks();
    const EventSystemToken* t = here();
    // Whole numbers are accepted here, unlike in read_float, so XYZ(1, 2.5, 3) is valid.
    if (t && t->kind == kind_integer) {
        out = static_cast<float>(std::atoi(t->text));
    } else if (t && t->kind == kind_float) {
        out = static_cast<float>(std::atof(t->text));
    } else {
        return fail("Expecting float.");
    }
    if (!advance())
        return false;
    skip_line_breaks();
    return true;
}

// Components collect in v and reach out only after the closing parenthesis has been passed, so a
// failed read leaves out unchanged. The cursor is not moved back on failure.
const EventSystemToken* EventScriptTokenizer::read_vector(D3DVECTOR& out)
{
    skip_line_breaks();
    const EventSystemToken* t = here();
    if (!t || t->kind != kind_xyz)
        return fail("Expecting XYZ(...)!"), nullptr;
    if (!advance())
        return nullptr;
    skip_line_breaks();
    t = here();
    if (!t || t->kind != kind_open_paren)
        return fail("Expecting ( after XYZ!"), nullptr;
    if (!advance())
        return nullptr;
    float v[3];
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            t = here();
            if (!t || t->kind != kind_comma)
                return fail("Vector components must be seperated by a comma."), nullptr;
            if (!advance())
                return nullptr;
        }
        if (!read_component(v[i]))
            return nullptr;
    }
    t = here();
    if (!t || t->kind != kind_close_paren)
        return fail("Expecting ) to close vector."), nullptr;
    if (!advance())
        return nullptr;
    out = {v[0], v[1], v[2]};
    skip_line_breaks();
    return here();
}

const EventSystemToken* EventScriptTokenizer::peek()
{
    skip_line_breaks();
    return here();
}

const EventSystemToken* EventScriptTokenizer::next()
{
    if (!advance())
        return nullptr;
    return peek();
}
